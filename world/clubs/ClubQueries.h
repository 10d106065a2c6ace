#pragma once
// What the screens ask of a club beside its record: the colour its rows and
// labels are shown in, the kind of its next match and its shirt designs.
#include <cstdint>

class CClubDatabase;

// Its human manager's colour; white for a club no human runs.
uint32_t GetClubColour(const CClubDatabase& club);
// The kind of the club's next match: 0 a league match or none, 1 a cup of
// its country, 2 any other (a European cup or a friendly).
int GetNextMatchCompetitionType(const CClubDatabase& club);

// The shirt design of the home or away kit: 0 sleeves in the second colour,
// 1 plain, 2 hoops, 3 stripes, 4 checks, 5 halves; the cell of the screens'
// kit strips and the pattern of the 3-D match's kit (0 and 1 count as plain
// where kits are told apart). The kit colours are attribute bytes 0 and 1
// (home) and 2 and 3 (away); the designs bytes 4 and 5.
constexpr int KIT_HOME_DESIGN = 4;
constexpr int KIT_AWAY_DESIGN = 5;
constexpr int KIT_DESIGN_COUNT = 6;
uint8_t GetKitDesign(const CClubDatabase& club, bool bAway);
