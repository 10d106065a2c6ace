#pragma once
// The world's fixtures asked across its countries: where a cup, play-off or
// friendly match is played, whether a club or a ground is free on a date, a
// club's fixture round a date. Made for the question, handed the world.
#include "common/CDate.h"
#include "common/Identifiers.h"

#include <cstdint>

class CDatabaseHandler;
class CClubDatabase;

class CWorldFixtures {
public:
    explicit CWorldFixtures(const CDatabaseHandler& handler) : m_Handler(handler) {}

    // By the venue byte of the match rules (0 home ground, 1 the home
    // country's choice, 2 the national ground, 3 a third country); 0
    // (logged) for another venue.
    ID_GROUND GenerateFixtureGround(uint8_t byVenue, ID_CLUB idHome, ID_CLUB idAway) const;
    // A ground in one of the first nine countries that is neither club's;
    // without such a country the home country chooses (logged).
    ID_GROUND GetNeutralCountryGround(ID_CLUB idHome, ID_CLUB idAway) const;
    // No cup or friendly fixture of the root's list on the ground that day.
    bool IsGroundFreeOnDate(const CDate& date, ID_GROUND idGround) const;
    // No home league match from the day before to the day after, and its
    // ground free of cup and friendly fixtures on the date.
    bool CanClubHostOnDate(const CDate& date, const CClubDatabase* pClub) const;
    // The club's fixture in the window round the date (see
    // CDatabaseHandler::GetFixtureOpponent); null when there is none.
    CClubDatabase* GetFixtureOpponent(ID_CLUB idClub, const CDate& date, int nDays, int nWindow, void** ppFixture,
                                      int* pnKind) const;

private:
    const CDatabaseHandler& m_Handler;
};
