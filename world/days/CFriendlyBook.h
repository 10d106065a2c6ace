#pragma once
// Friendlies: a club asks another for a match on a free date; the fixture is
// entered at once in the root's cup and friendly list, and the next day the
// other club answers (event 46). A refused friendly leaves the list again.
#include <cstdint>

class CDatabaseHandler;
class CClubDatabase;
class CCupFixturesDatabase;
class CDate;

class CFriendlyBook {
public:
    explicit CFriendlyBook(CDatabaseHandler& handler) : m_Handler(handler) {}
    CFriendlyBook(const CFriendlyBook&) = delete;
    CFriendlyBook& operator=(const CFriendlyBook&) = delete;

    // The friendly of the two clubs on the date (club 2 at home when
    // swapped), with a free referee of the home country; null (logged)
    // without two clubs and a date.
    CCupFixturesDatabase* Organise(CClubDatabase* pClub1, CClubDatabase* pClub2, const CDate& date, bool bSwap);
    // Takes a friendly out of the list and deletes it; false for a fixture
    // that is not a friendly of the list.
    bool Remove(CCupFixturesDatabase* pFixture);
    // Event 46: the asked club accepts the friendly or it is removed.
    void AnswerRequest(uint32_t dwFixtureID);
    // No league, cup or friendly fixture of the club on the date (the given
    // fixture aside).
    bool IsClubFreeOnDate(const CClubDatabase* pClub, const CDate& date,
                          const CCupFixturesDatabase* pExcept = nullptr) const;

private:
    // The asked club's answer: refused against a club of its own division,
    // a second friendly between the two, or a day either already plays; a
    // human who asked hears the answer.
    bool AcceptRequest(const CClubDatabase& asked, const CCupFixturesDatabase& fixture,
                       const CClubDatabase& requesting) const;

    CDatabaseHandler& m_Handler;
};
