#pragma once
// A club's next fixture: its league's (through its country), its country's
// cups' and the root's cup and friendly list's, the first of them; and the
// rules of that match. Made for the question, handed the world it reads.
#include "common/CDate.h"

#include <cstdint>

class CDatabaseHandler;
class CClubDatabase;
struct ITEMCUPMATCHRULES;

class CClubFixtures {
public:
    explicit CClubFixtures(const CDatabaseHandler& handler) : m_Handler(handler) {}

    // The club's next unplayed fixture from today: the opponent's id or -1;
    // competition 255 league, 200 friendly, else the cup type.
    int GetNextFixture(const CClubDatabase* pClub, uint8_t* pbyHome, uint8_t* pbyCompetition, CDate* pDate) const;
    // Whether the club has a match after the date, and its date.
    bool GetNextMatchDate(const CClubDatabase* pClub, const CDate& date, CDate& next) const;
    // The rules of the club's next match (its division's for a league
    // match, its cup round's for a cup match, the friendly rules for a
    // friendly or without a fixture) and its match kind (MATCHKIND_*,
    // league without a fixture). False without a fixture.
    bool GetNextMatchRules(const CClubDatabase* pClub, ITEMCUPMATCHRULES& rules, int* pnMatchKind) const;

private:
    const CDatabaseHandler& m_Handler;
};
