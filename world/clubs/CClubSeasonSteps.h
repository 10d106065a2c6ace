#pragma once
// The steps every club of the world takes at the season's turn and at a new
// game's start, club after club in the countries' order, division by
// division in table order (the order the world's random draws follow).
#include "common/CXList.h"

class CClubSeasonSteps {
public:
    explicit CClubSeasonSteps(const CXList& countries) : m_Countries(countries) {}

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
