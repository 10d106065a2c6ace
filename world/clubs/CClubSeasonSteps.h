#pragma once
// The steps every club of the world takes each day, each quarter, at the
// season's turn and at a new game's start, club after club in the countries'
// order, division by division in table order (the order the world's random
// draws follow).
#include "common/CXList.h"

#include <cstdint>
#include <functional>

class CClubDatabase;
class CComponentScheduleDatabase;
class CIdentifierTables;

class CClubSeasonSteps {
public:
    explicit CClubSeasonSteps(const CXList& countries) : m_Countries(countries) {}

    // A later topic's step, club after club in the same order.
    void ForEachClub(const std::function<void(CClubDatabase&)>& step) const;
    // Whatever the day took from a squad, no computer club ends it short.
    void HoldSquadMinimums();
    void TakeQuarterlyStep(bool bFlag);
    // Empties the club table and enters every club again, the table as
    // large as the clubs or their highest identifier.
    void EnterInClubTable(CIdentifierTables& identifiers) const;
    // The building schedule with that identifier on a club's ground, the
    // first club's in the same order; null when none.
    CComponentScheduleDatabase* FindGroundSchedule(uint32_t dwScheduleID) const;

    // Each club's records of the season, while the season's tables and
    // figures still stand.
    void CloseSeason();
    // The players marked retiring leave; a club that lost any fills the gaps
    // at once. Answers how many clubs lost players.
    int ReleaseRetiredPlayers();
    void StartNewSeason();
    void TellOfBalanceRaise();
    // A club the start data left without a standing gets its start ratings.
    void GenerateMissingRatings();

private:
    const CXList& m_Countries;  // CCountryDatabase
};
