/*
 * Holds the fixed definitions of nineteen cups and answers questions about them: the rounds, their
 * dates, match rules and prize money. Each cup joins a calendar, an entry rule array of equal
 * length and a prize row into one record of a table that ends at a null owner name. Callers find a
 * record by kind and owner or by country and index, then pass it or one of its rounds to the date,
 * leg and prize functions. The tables are constant and static, so returned pointers stay valid and
 * no setup call is needed.
 */
#include "world/cups/CupStructureTable.h"

#include <cstdlib>
#include <cstring>

#include "common/DebugLog.h"

namespace {

enum { SUN = 0, MON, TUE, WED, THU, FRI, SAT };

// HasDate turns this down on its month and weekday of 255, so a round without a second leg yields
// an empty date.
constexpr CUPROUNDDATE NO_DATE = {255, 255, 255, 0};
// The European super cup leaves its second-leg bytes zero; with one leg they are never read.
constexpr CUPROUNDDATE ZERO_DATE = {0, 0, 0, 0};

// ROUND picks a record by its position, 0 to 10, and GetCupMatchRules uses the same numbers. A
// record put in the middle would shift the rules of the rounds that name a later one.
const ITEMCUPMATCHRULES s_aMatchRules[CUP_MATCH_RULES_COUNT] = {
    {0x75, 5, 7, 5, CUP_VENUE_HOME},
    {0x5D, 5, 7, 5, CUP_VENUE_HOME},
    {0x00, 5, 7, 5, CUP_VENUE_HOME},
    {0x31, 5, 7, 5, CUP_VENUE_THIRD_COUNTRY},
    {0x71, 5, 7, 5, CUP_VENUE_THIRD_COUNTRY},
    {0x11, 3, 5, 5, CUP_VENUE_HOME},
    {0x75, 3, 5, 5, CUP_VENUE_HOME},
    {0x11, 3, 5, 5, CUP_VENUE_HOME_COUNTRY_CHOICE},
    {0x11, 3, 7, 5, CUP_VENUE_HOME_COUNTRY_CHOICE},
    {0x55, 3, 5, 5, CUP_VENUE_HOME},
    {0x11, 5, 7, 7, CUP_VENUE_NATIONAL_GROUND},
};

constexpr const ITEMCUPMATCHRULES* MR(int n) { return &s_aMatchRules[n]; }

// One round: stage, legs, ties, first match, second match, match rules.
#define ROUND(stage, legs, ties, first, second, rules) {stage, legs, ties, first, second, 0, MR(rules)}
// Weekday, which one of the month, month, and years after the season year: DATE(SAT, 3, 11, 0) for
// season year 2000 is the third Saturday of November 2000, the 18th, and a last value of 1 moves a
// date into 2001.
#define DATE(wd, n, month, year) CUPROUNDDATE{wd, n, month, year}
// One entry rule: entry bytes 0, 1, clubs, entry bytes 4, 5, 6, per-division array, replay days.
#define ENTRY(b0, b1, clubs, b4, b5, b6, arr, replay) \
    {b0, b1, clubs, b4, b5, b6, 0, arr, static_cast<uint8_t>(sizeof(arr)), 0, replay}
#define ENTRYN(b0, b1, clubs, b4, b5, b6, replay) {b0, b1, clubs, b4, b5, b6, 0, nullptr, 0, 0, replay}
// The same for a round whose level ties of the round before go to a replay
// that many days after their match.
#define ENTRYR(b0, b1, clubs, b4, b5, b6, replay) {b0, b1, clubs, b4, b5, b6, 0, nullptr, 0, 1, replay}

// --- Row 0: European kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds0[] = {
    ROUND(0, 1, 38, DATE(THU, 2, 8, 0), DATE(THU, 1, 9, 0), 0),
    ROUND(1, 1, 48, DATE(THU, 2, 9, 0), DATE(THU, 4, 9, 0), 0),
    ROUND(1, 1, 24, DATE(THU, 3, 10, 0), DATE(THU, 2, 11, 0), 0),
    ROUND(1, 1, 16, DATE(THU, 4, 11, 0), DATE(THU, 1, 12, 0), 0),
    ROUND(1, 1, 8, DATE(THU, 1, 3, 1), DATE(THU, 2, 3, 1), 0),
    ROUND(1, 1, 4, DATE(THU, 3, 3, 1), DATE(THU, 4, 3, 1), 0),
    ROUND(1, 1, 2, DATE(THU, 1, 4, 1), DATE(THU, 3, 4, 1), 0),
    ROUND(1, 0, 1, DATE(THU, 3, 5, 1), NO_DATE, 4),
};
// ENTRY takes the size of such an array with sizeof, which is the element count only while the
// elements are single bytes and the argument is an array, not a pointer.
const uint8_t s_aEuro0Round1[] = {26};
const uint8_t s_aEuro0Round2[] = {16};
// The clubs of an entry rule are twice the ties of the same round in the calendar, here 76 for 38
// and 96 for 48. This holds in every row, so the two numbers change together.
const ITEMCUPENTRYRULE s_aEntries0[] = {
    ENTRY(6, 6, 76, 0, 2, 10, s_aEuro0Round1, 7), ENTRY(6, 6, 96, 0, 3, 1, s_aEuro0Round2, 7),
    ENTRYN(6, 6, 48, 0, 4, 10, 7),                ENTRYN(6, 6, 32, 0, 4, 1, 7),
    ENTRYN(6, 6, 16, 0, 4, 1, 7),                 ENTRYN(6, 6, 8, 0, 4, 1, 7),
    ENTRYN(6, 6, 4, 0, 4, 1, 7),                  ENTRYN(6, 6, 2, 0, 4, 1, 7),
};

// --- Row 1: European kind 1 ---
const ITEMCUPROUNDINFORMATION s_aRounds1[] = {
    ROUND(0, 1, 9, DATE(WED, 2, 7, 0), DATE(WED, 3, 7, 0), 1),
    ROUND(0, 1, 14, DATE(WED, 4, 7, 0), DATE(WED, 1, 8, 0), 1),
    ROUND(0, 1, 16, DATE(WED, 2, 8, 0), DATE(WED, 4, 8, 0), 1),
    ROUND(2, 2, 16, DATE(WED, 2, 9, 0), NO_DATE, 2),
    ROUND(2, 2, 16, DATE(WED, 3, 9, 0), NO_DATE, 2),
    ROUND(2, 2, 16, DATE(WED, 4, 9, 0), NO_DATE, 2),
    ROUND(2, 2, 16, DATE(WED, 3, 10, 0), NO_DATE, 2),
    ROUND(2, 2, 16, DATE(WED, 4, 10, 0), NO_DATE, 2),
    ROUND(2, 2, 16, DATE(WED, 1, 11, 0), NO_DATE, 2),
    ROUND(2, 2, 8, DATE(WED, 4, 11, 0), NO_DATE, 2),
    ROUND(2, 2, 8, DATE(WED, 1, 12, 0), NO_DATE, 2),
    ROUND(2, 2, 8, DATE(WED, 1, 3, 1), NO_DATE, 2),
    ROUND(2, 2, 8, DATE(WED, 2, 3, 1), NO_DATE, 2),
    ROUND(2, 2, 8, DATE(WED, 3, 3, 1), NO_DATE, 2),
    ROUND(2, 2, 8, DATE(WED, 4, 3, 1), NO_DATE, 2),
    ROUND(1, 1, 4, DATE(WED, 1, 4, 1), DATE(WED, 3, 4, 1), 1),
    ROUND(1, 1, 2, DATE(WED, 1, 5, 1), DATE(WED, 2, 5, 1), 1),
    ROUND(1, 0, 1, DATE(WED, 4, 5, 1), NO_DATE, 3),
};
// The three arrays add up to 52, the entrant count of this cup in the structure table: 18, 18 and
// 16. The byte after the clubs counts them down, 52, 34, 16 and then 0, so a change in one round
// shifts the values of the rounds after it.
const uint8_t s_aEuro1Round1[] = {18};
const uint8_t s_aEuro1Round2[] = {18};
const uint8_t s_aEuro1Round3[] = {16};
// Shared by the twelve group match days. They run as two sets of six rounds, 32 clubs in 16
// matches and then 16 clubs in 8; six days is what a group of four needs for each club to meet the
// other three twice.
const uint8_t s_aGroupOfFour[] = {4};
const ITEMCUPENTRYRULE s_aEntries1[] = {
    ENTRY(6, 6, 18, 52, 2, 10, s_aEuro1Round1, 7), ENTRY(6, 6, 28, 34, 2, 2, s_aEuro1Round2, 7),
    ENTRY(6, 6, 32, 16, 2, 2, s_aEuro1Round3, 7),  ENTRY(6, 6, 32, 0, 4, 2, s_aGroupOfFour, 7),
    ENTRY(6, 6, 32, 0, 4, 0, s_aGroupOfFour, 7),   ENTRY(6, 6, 32, 0, 4, 0, s_aGroupOfFour, 7),
    ENTRY(6, 6, 32, 0, 4, 0, s_aGroupOfFour, 7),   ENTRY(6, 6, 32, 0, 4, 0, s_aGroupOfFour, 7),
    ENTRY(6, 6, 32, 0, 4, 0, s_aGroupOfFour, 7),   ENTRY(6, 6, 16, 0, 4, 0, s_aGroupOfFour, 7),
    ENTRY(6, 6, 16, 0, 4, 0, s_aGroupOfFour, 7),   ENTRY(6, 6, 16, 0, 4, 0, s_aGroupOfFour, 7),
    ENTRY(6, 6, 16, 0, 4, 0, s_aGroupOfFour, 7),   ENTRY(6, 6, 16, 0, 4, 0, s_aGroupOfFour, 7),
    ENTRY(6, 6, 16, 0, 4, 0, s_aGroupOfFour, 7),   ENTRYN(6, 6, 8, 0, 4, 2, 7),
    ENTRYN(6, 6, 4, 0, 4, 2, 7),                   ENTRYN(6, 6, 2, 0, 4, 2, 7),
};

// --- Row 2: European super cup ---
const ITEMCUPROUNDINFORMATION s_aRounds2[] = {
    ROUND(1, 0, 1, DATE(FRI, 4, 8, 0), ZERO_DATE, 3),
};
const ITEMCUPENTRYRULE s_aEntries2[] = {ENTRYN(0, 0, 2, 0, 4, 45, 7)};

// --- Row 3: England kind 1 ---
const ITEMCUPROUNDINFORMATION s_aRounds3[] = {
    ROUND(1, 0, 40, DATE(SAT, 3, 11, 0), NO_DATE, 5), ROUND(1, 0, 20, DATE(SAT, 2, 12, 0), NO_DATE, 5),
    ROUND(1, 0, 32, DATE(SAT, 1, 1, 1), NO_DATE, 5),  ROUND(1, 0, 16, DATE(SAT, 4, 1, 1), NO_DATE, 5),
    ROUND(1, 0, 8, DATE(SAT, 2, 2, 1), NO_DATE, 5),   ROUND(1, 0, 4, DATE(SAT, 2, 3, 1), NO_DATE, 5),
    ROUND(1, 0, 2, DATE(SAT, 1, 4, 1), NO_DATE, 7),   ROUND(1, 0, 1, DATE(SAT, 3, 5, 1), NO_DATE, 10),
};
// Clubs per division, 24 + 24 + 19 + 13, which makes the 80 of round 1. Rounds 1 and 2 bring these
// down to 20 winners, and as round 3 has 64 clubs, 44 more come in there.
const uint8_t s_aEnglandKind1Round1[] = {24, 24, 19, 13};
// A level tie of rounds 1 to 6 is replayed at the other ground ten days on
// (the Tuesday after next); the semi-finals and the final are settled on the day.
const ITEMCUPENTRYRULE s_aEntries3[] = {
    ENTRY(2, 5, 80, 0, 4, 14, s_aEnglandKind1Round1, 7),
    ENTRYR(2, 5, 40, 0, 4, 2, 10), ENTRYR(6, 5, 64, 0, 4, 2, 10), ENTRYR(6, 5, 32, 0, 4, 2, 10),
    ENTRYR(6, 5, 16, 0, 4, 2, 10), ENTRYR(6, 5, 8, 0, 4, 2, 10),  ENTRYR(6, 5, 4, 0, 4, 2, 10),
    ENTRYN(6, 5, 2, 0, 4, 2, 7),
};

// --- Row 4: England kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds4[] = {
    ROUND(1, 1, 34, DATE(TUE, 2, 8, 0), DATE(TUE, 3, 8, 0), 6),
    ROUND(1, 1, 26, DATE(TUE, 2, 9, 0), DATE(TUE, 3, 9, 0), 6),
    ROUND(1, 0, 16, DATE(TUE, 4, 10, 0), NO_DATE, 5),
    ROUND(1, 0, 8, DATE(TUE, 2, 11, 0), NO_DATE, 5),
    ROUND(1, 0, 4, DATE(TUE, 1, 12, 0), NO_DATE, 5),
    ROUND(1, 1, 2, DATE(TUE, 2, 1, 1), DATE(TUE, 4, 1, 1), 6),
    ROUND(1, 0, 1, DATE(SUN, 3, 2, 1), NO_DATE, 10),
};
// Round 2 leaves 26 winners, and the 6 in its byte after the clubs, also the entrant count of this
// cup, fill round 3 up to 32.
const ITEMCUPENTRYRULE s_aEntries4[] = {
    ENTRYN(1, 3, 68, 4, 0, 21, 7), ENTRYN(6, 3, 52, 6, 1, 2, 7), ENTRYN(6, 3, 32, 0, 4, 2, 7),
    ENTRYN(6, 3, 16, 0, 4, 2, 7),  ENTRYN(6, 3, 8, 0, 4, 2, 7),  ENTRYN(6, 3, 4, 0, 4, 2, 7),
    ENTRYN(6, 3, 2, 0, 4, 2, 7),
};

// --- Row 5: England kind 5 ---
const ITEMCUPROUNDINFORMATION s_aRounds5[] = {
    ROUND(1, 0, 16, DATE(TUE, 2, 12, 0), NO_DATE, 5),
    // Round 2 keeps clear of the other cup's semi-final first legs (second Tuesday of January).
    ROUND(1, 0, 16, DATE(TUE, 3, 1, 1), NO_DATE, 5),
    ROUND(1, 0, 8, DATE(TUE, 1, 2, 1), NO_DATE, 5),
    ROUND(1, 0, 4, DATE(TUE, 1, 3, 1), NO_DATE, 5),
    ROUND(1, 1, 2, DATE(TUE, 2, 3, 1), DATE(TUE, 3, 3, 1), 6),
    ROUND(1, 0, 1, DATE(SUN, 3, 4, 1), NO_DATE, 10),
};
const ITEMCUPENTRYRULE s_aEntries5[] = {
    ENTRYN(2, 3, 32, 16, 0, 21, 7), ENTRYN(2, 3, 32, 0, 4, 2, 7), ENTRYN(2, 3, 16, 0, 4, 2, 7),
    ENTRYN(2, 3, 8, 0, 4, 2, 7),    ENTRYN(2, 3, 4, 0, 4, 2, 7),  ENTRYN(2, 3, 2, 0, 4, 2, 7),
};

// --- Row 6: England super cup ---
const ITEMCUPROUNDINFORMATION s_aRounds6[] = {ROUND(1, 0, 1, DATE(SAT, 1, 8, 0), NO_DATE, 10)};
const ITEMCUPENTRYRULE s_aEntries6[] = {ENTRYN(0, 0, 2, 0, 4, 45, 7)};

// --- Row 7: Scotland kind 1 ---
const ITEMCUPROUNDINFORMATION s_aRounds7[] = {
    ROUND(1, 0, 16, DATE(SAT, 4, 1, 1), NO_DATE, 5), ROUND(1, 0, 8, DATE(SAT, 3, 2, 1), NO_DATE, 5),
    ROUND(1, 0, 4, DATE(SAT, 2, 3, 1), NO_DATE, 5),  ROUND(1, 0, 2, DATE(SAT, 2, 4, 1), NO_DATE, 5),
    ROUND(1, 0, 1, DATE(SAT, 4, 5, 1), NO_DATE, 10),
};
const ITEMCUPENTRYRULE s_aEntries7[] = {
    ENTRYN(0, 2, 32, 0, 4, 21, 7), ENTRYN(0, 2, 16, 0, 4, 2, 7), ENTRYN(0, 2, 8, 0, 4, 2, 7),
    ENTRYN(0, 2, 4, 0, 4, 2, 7),   ENTRYN(0, 2, 2, 0, 4, 2, 0),
};

// --- Row 8: Scotland kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds8[] = {
    ROUND(1, 0, 12, DATE(SAT, 4, 7, 0), NO_DATE, 5), ROUND(1, 0, 8, DATE(WED, 3, 8, 0), NO_DATE, 5),
    ROUND(1, 0, 4, DATE(SAT, 1, 9, 0), NO_DATE, 5),  ROUND(1, 0, 2, DATE(WED, 2, 10, 0), NO_DATE, 5),
    ROUND(1, 0, 1, DATE(SUN, 4, 11, 0), NO_DATE, 10),
};
// The numbers add up to 28, which is the 24 clubs of round 1 plus the 4 in the byte after them.
// Those 4 and the 12 winners make the 16 clubs of round 2.
const uint8_t s_aScotlandKind0Round1[] = {10, 10, 8};
const ITEMCUPENTRYRULE s_aEntries8[] = {
    ENTRY(6, 6, 24, 4, 1, 21, s_aScotlandKind0Round1, 7),
    ENTRYN(6, 6, 16, 0, 4, 2, 7), ENTRYN(6, 6, 8, 0, 4, 2, 7), ENTRYN(6, 6, 4, 0, 4, 2, 7),
    ENTRYN(6, 6, 2, 0, 4, 2, 7),
};

// --- Row 9: France kind 1 ---
const ITEMCUPROUNDINFORMATION s_aRounds9[] = {
    ROUND(1, 0, 32, DATE(SAT, 4, 1, 1), NO_DATE, 5), ROUND(1, 0, 16, DATE(SAT, 2, 2, 1), NO_DATE, 5),
    ROUND(1, 0, 8, DATE(SAT, 1, 3, 1), NO_DATE, 5),  ROUND(1, 0, 4, DATE(SAT, 3, 3, 1), NO_DATE, 5),
    ROUND(1, 0, 2, DATE(WED, 2, 4, 1), NO_DATE, 5),  ROUND(1, 0, 1, DATE(SAT, 1, 5, 1), NO_DATE, 10),
};
const ITEMCUPENTRYRULE s_aEntries9[] = {
    ENTRYN(6, 2, 64, 0, 4, 21, 7), ENTRYN(6, 2, 32, 0, 4, 2, 7), ENTRYN(6, 2, 16, 0, 4, 2, 7),
    ENTRYN(6, 2, 8, 0, 4, 2, 7),   ENTRYN(6, 2, 4, 0, 4, 2, 7),  ENTRYN(6, 2, 2, 0, 4, 2, 0),
};

// --- Row 10: France kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds10[] = {
    ROUND(1, 0, 14, DATE(SAT, 1, 11, 0), NO_DATE, 5), ROUND(1, 0, 16, DATE(SAT, 2, 1, 1), NO_DATE, 5),
    // Round 3 is played midweek: the second cup's first round has the fourth Saturday of January.
    ROUND(1, 0, 8, DATE(WED, 4, 1, 1), NO_DATE, 5),   ROUND(1, 0, 4, DATE(SAT, 3, 2, 1), NO_DATE, 5),
    ROUND(1, 0, 2, DATE(SAT, 1, 4, 1), NO_DATE, 5),   ROUND(1, 0, 1, DATE(SAT, 3, 4, 1), NO_DATE, 10),
};
// 20 + 8 gives the 28 clubs of round 1; its 14 winners leave 18 places in round 2 for clubs that
// start there.
const uint8_t s_aFranceKind0Round1[] = {20, 8};
const ITEMCUPENTRYRULE s_aEntries10[] = {
    ENTRY(1, 2, 28, 0, 4, 21, s_aFranceKind0Round1, 7),
    ENTRYN(0, 2, 32, 0, 4, 2, 7), ENTRYN(0, 2, 16, 0, 4, 2, 7), ENTRYN(0, 2, 8, 0, 4, 2, 7),
    ENTRYN(0, 2, 4, 0, 4, 2, 7),  ENTRYN(0, 2, 2, 0, 4, 2, 7),
};

// --- Row 11: Italy kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds11[] = {
    ROUND(1, 1, 14, DATE(SUN, 3, 8, 0), DATE(WED, 1, 9, 0), 6),
    ROUND(1, 1, 16, DATE(SUN, 1, 10, 0), DATE(WED, 2, 10, 0), 6),
    ROUND(1, 0, 8, DATE(SUN, 4, 11, 0), NO_DATE, 6),
    ROUND(1, 0, 4, DATE(WED, 4, 1, 1), NO_DATE, 5),
    ROUND(1, 0, 2, DATE(WED, 2, 2, 1), NO_DATE, 5),
    ROUND(1, 0, 1, DATE(SUN, 2, 4, 1), NO_DATE, 8),
};
const uint8_t s_aItalyKind0Round1[] = {18, 10};
const ITEMCUPENTRYRULE s_aEntries11[] = {
    ENTRY(1, 2, 28, 0, 4, 21, s_aItalyKind0Round1, 7),
    ENTRYN(6, 2, 32, 0, 4, 2, 7), ENTRYN(6, 2, 16, 0, 4, 2, 7), ENTRYN(6, 2, 8, 0, 4, 2, 7),
    ENTRYN(6, 2, 4, 0, 4, 2, 7),  ENTRYN(6, 2, 2, 0, 4, 2, 7),
};

// --- Row 12: Italy super cup ---
const ITEMCUPROUNDINFORMATION s_aRounds12[] = {ROUND(1, 0, 1, DATE(SUN, 1, 8, 0), NO_DATE, 8)};
const ITEMCUPENTRYRULE s_aEntries12[] = {ENTRYN(0, 0, 2, 0, 4, 45, 7)};

// --- Row 13: Germany kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds13[] = {
    ROUND(1, 0, 32, DATE(SAT, 1, 8, 0), NO_DATE, 5), ROUND(1, 0, 16, DATE(WED, 2, 10, 0), NO_DATE, 5),
    ROUND(1, 0, 8, DATE(WED, 2, 11, 0), NO_DATE, 5), ROUND(1, 0, 4, DATE(WED, 4, 12, 0), NO_DATE, 5),
    ROUND(1, 0, 2, DATE(WED, 2, 2, 1), NO_DATE, 5),  ROUND(1, 0, 1, DATE(SAT, 4, 5, 1), NO_DATE, 10),
};
const ITEMCUPENTRYRULE s_aEntries13[] = {
    ENTRYN(0, 2, 64, 0, 4, 21, 7), ENTRYN(0, 2, 32, 0, 4, 12, 7), ENTRYN(0, 2, 16, 0, 4, 12, 7),
    ENTRYN(0, 2, 8, 0, 4, 12, 7),  ENTRYN(0, 2, 4, 0, 4, 12, 7),  ENTRYN(0, 2, 2, 0, 4, 2, 7),
};

// --- Row 14: Spain kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds14[] = {
    ROUND(1, 1, 20, DATE(WED, 3, 8, 0), DATE(WED, 1, 9, 0), 9),
    ROUND(1, 1, 32, DATE(WED, 1, 10, 0), DATE(WED, 2, 10, 0), 9),
    ROUND(1, 1, 16, DATE(WED, 2, 12, 0), DATE(WED, 4, 12, 0), 9),
    ROUND(1, 1, 8, DATE(WED, 3, 1, 1), DATE(WED, 2, 2, 1), 9),
    ROUND(1, 1, 4, DATE(SAT, 4, 2, 1), DATE(SAT, 2, 3, 1), 9),
    ROUND(1, 1, 2, DATE(WED, 2, 4, 1), DATE(WED, 4, 4, 1), 9),
    ROUND(1, 0, 1, DATE(WED, 3, 5, 1), NO_DATE, 10),
};
const ITEMCUPENTRYRULE s_aEntries14[] = {
    ENTRYN(2, 2, 40, 2, 0, 21, 7), ENTRYN(0, 1, 64, 0, 4, 2, 7), ENTRYN(0, 1, 32, 0, 4, 2, 7),
    ENTRYN(0, 1, 16, 0, 4, 2, 7),  ENTRYN(0, 1, 8, 0, 4, 2, 7),  ENTRYN(0, 1, 4, 0, 4, 2, 7),
    ENTRYN(0, 1, 2, 0, 4, 2, 7),
};

// --- Row 15: Holland kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds15[] = {
    ROUND(1, 0, 16, DATE(SAT, 1, 8, 0), NO_DATE, 5), ROUND(1, 0, 8, DATE(SAT, 2, 9, 0), NO_DATE, 5),
    ROUND(1, 0, 4, DATE(SAT, 2, 11, 0), NO_DATE, 5), ROUND(1, 0, 2, DATE(SAT, 1, 2, 1), NO_DATE, 5),
    ROUND(1, 0, 1, DATE(SAT, 1, 3, 1), NO_DATE, 10),
};
const ITEMCUPENTRYRULE s_aEntries15[] = {
    ENTRYN(6, 1, 32, 0, 4, 21, 7), ENTRYN(6, 1, 16, 0, 4, 2, 7), ENTRYN(6, 1, 8, 0, 4, 2, 7),
    ENTRYN(6, 1, 4, 0, 4, 2, 7),   ENTRYN(6, 1, 2, 0, 4, 2, 7),
};

// --- Row 16: Holland super cup ---
const ITEMCUPROUNDINFORMATION s_aRounds16[] = {ROUND(1, 0, 1, DATE(SAT, 2, 8, 0), NO_DATE, 8)};
const ITEMCUPENTRYRULE s_aEntries16[] = {ENTRYN(6, 6, 2, 0, 4, 45, 7)};

// --- Row 17: Belgium kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds17[] = {
    ROUND(1, 0, 12, DATE(SUN, 4, 8, 0), NO_DATE, 5),
    ROUND(1, 0, 16, DATE(SUN, 3, 10, 0), NO_DATE, 5),
    ROUND(1, 0, 8, DATE(SUN, 3, 12, 0), NO_DATE, 5),
    ROUND(1, 0, 4, DATE(SUN, 4, 2, 1), NO_DATE, 5),
    ROUND(1, 1, 2, DATE(WED, 2, 4, 1), DATE(SUN, 4, 4, 1), 6),
    ROUND(1, 0, 1, DATE(SUN, 3, 5, 1), NO_DATE, 10),
};
// 18 + 8 is 26: the 24 clubs of round 1 and the 2 in the byte after them, which is also the
// entrant count of this cup.
const uint8_t s_aBelgiumKind0Round1[] = {18, 8};
const ITEMCUPENTRYRULE s_aEntries17[] = {
    ENTRY(1, 2, 24, 2, 0, 21, s_aBelgiumKind0Round1, 7),
    ENTRYN(0, 2, 32, 0, 4, 2, 7), ENTRYN(0, 2, 16, 0, 4, 2, 7), ENTRYN(0, 2, 8, 0, 4, 2, 7),
    ENTRYN(0, 2, 4, 0, 4, 2, 7),  ENTRYN(0, 2, 2, 0, 4, 2, 7),
};

// --- Row 18: Portugal kind 0 ---
const ITEMCUPROUNDINFORMATION s_aRounds18[] = {
    ROUND(1, 0, 4, DATE(SAT, 1, 9, 0), NO_DATE, 5),  ROUND(1, 0, 16, DATE(SAT, 3, 10, 0), NO_DATE, 5),
    ROUND(1, 0, 8, DATE(SAT, 2, 11, 0), NO_DATE, 5), ROUND(1, 0, 4, DATE(SAT, 1, 2, 1), NO_DATE, 5),
    ROUND(1, 0, 2, DATE(SAT, 1, 3, 1), NO_DATE, 5),  ROUND(1, 0, 1, DATE(SAT, 1, 4, 1), NO_DATE, 10),
};
// The first round is smaller than the second: 8 clubs play for 4 places and 28 others make up the
// 32 of round 2.
const ITEMCUPENTRYRULE s_aEntries18[] = {
    ENTRYN(1, 1, 8, 10, 0, 21, 7), ENTRYN(6, 1, 32, 0, 4, 2, 7), ENTRYN(6, 1, 16, 0, 4, 2, 7),
    ENTRYN(6, 1, 8, 0, 4, 2, 7),   ENTRYN(6, 1, 4, 0, 4, 2, 7),  ENTRYN(6, 1, 2, 0, 4, 2, 7),
};

#undef ROUND
#undef DATE
#undef ENTRY
#undef ENTRYN
#undef ENTRYR

// --- Prize money, one row per definition row ---
const uint32_t s_aPrize0[] = {2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000};
// This table is read in pairs, payment type 5: round n uses element 2 * (n - 1) and the one after
// it. Round 3, for example, pays 854000 and 65000.
const uint32_t s_aPrize1[] = {0,      65000,  0,      65000,  854000, 65000,  213540, 427000, 213540, 427000,
                              213540, 427000, 213540, 427000, 213540, 427000, 213540, 427000, 213540};
const uint32_t s_aPrize2[] = {125000};
// One amount a round, as in the other tables of types 0 and 1: round 8, the final, reads element
// 7, 1000000.
const uint32_t s_aPrize3[] = {2000, 3000, 5000, 15000, 25000, 40000, 75000, 1000000};
// Payment type 2 uses the two amounts for the last round alone, so this seven-round cup pays
// 100000 and 75000 in round 7 and nothing before.
const uint32_t s_aPrize4[] = {100000, 75000};
const uint32_t s_aPrize5[] = {75000, 0};
const uint32_t s_aPrize6[] = {75000};
const uint32_t s_aPrize7[] = {1000, 2000, 6000, 10000, 50000};
const uint32_t s_aPrize8[] = {1000, 2000, 4000, 6000, 12000};
const uint32_t s_aPrize9[] = {5000, 10000, 15000, 30000, 100000, 250000};
const uint32_t s_aPrize10[] = {2000, 5000, 10000, 17500, 50000, 175000};
const uint32_t s_aPrize11[] = {1200, 5000, 25000, 75000, 100000, 500000};
const uint32_t s_aPrize12[] = {50000};
const uint32_t s_aPrize13[] = {2500, 7000, 10000, 25000, 55000, 100000};
const uint32_t s_aPrize14[] = {1000, 2000, 5000, 10000, 25000, 50000, 150000};
const uint32_t s_aPrize15[] = {1000, 2500, 4000, 10000, 50000};
const uint32_t s_aPrize16[] = {50000};
const uint32_t s_aPrize17[] = {500, 1000, 2000, 5000, 10000, 25000};
const uint32_t s_aPrize18[] = {500, 1000, 3000, 9000, 12000, 50000};

// clang-format would spread the braces over four lines.
// clang-format off
#define PRIZE(type, arr) {type, arr, static_cast<uint8_t>(sizeof(arr) / sizeof((arr)[0]))}
// clang-format on
const ITEMCUPPRIZEINFORMATION s_aPrizes[CUP_STRUCTURE_ROWS] = {
    PRIZE(1, s_aPrize0),  PRIZE(5, s_aPrize1),  PRIZE(1, s_aPrize2),  PRIZE(0, s_aPrize3),  PRIZE(2, s_aPrize4),
    PRIZE(2, s_aPrize5),  PRIZE(1, s_aPrize6),  PRIZE(1, s_aPrize7),  PRIZE(1, s_aPrize8),  PRIZE(0, s_aPrize9),
    PRIZE(0, s_aPrize10), PRIZE(1, s_aPrize11), PRIZE(1, s_aPrize12), PRIZE(0, s_aPrize13), PRIZE(0, s_aPrize14),
    PRIZE(0, s_aPrize15), PRIZE(1, s_aPrize16), PRIZE(0, s_aPrize17), PRIZE(0, s_aPrize18),
};
#undef PRIZE

// A definition's round count; its entry rules must run alongside the
// calendar, round for round.
template <size_t N, size_t M>
constexpr uint8_t RoundCount(const ITEMCUPROUNDINFORMATION (&)[N], const ITEMCUPENTRYRULE (&)[M])
{
    // The array lengths are deduced from the arguments, so a row with a missing rule fails to
    // compile instead of pairing the later rounds with the wrong rules.
    static_assert(N == M, "a cup needs one entry rule a round");
    return static_cast<uint8_t>(N);
}

// Owner, kind, identifier, rounds, calendar, flag, extra flag, tie slots, entrant count, prizes, entry rules.
// A cup with replays (extra flag) keeps a table of its pending replays.
#define CUPX(row, owner, kind, id, flag, extra, slots, entrants)                                                    \
    {                                                                                                               \
        owner, kind, id, RoundCount(s_aRounds##row, s_aEntries##row), s_aRounds##row, flag, extra, slots, entrants, \
            &s_aPrizes[row], s_aEntries##row                                                                        \
    }
// For cups without replays. A cup whose entry rules use ENTRYR needs CUPX with the extra flag set,
// as row 3 does.
#define CUP(row, owner, kind, id, flag, slots, entrants) CUPX(row, owner, kind, id, flag, 0, slots, entrants)
// The identifier does not follow the row number: England's super cup is row 6 with identifier 4.
// The tie slots are no fewer than the ties of a cup's largest round, 42 for the 40 of row 3. The
// closing record with the null owner stops the searches below, so it has to stay last.
const ITEMCUPSTRUCTUREINFORMATION s_aCupStructure[CUP_STRUCTURE_ROWS + 1] = {
    CUP(0, "European", 0, 1, 1, 96, 0),  CUP(1, "European", 1, 2, 1, 32, 52), CUP(2, "European", 3, 3, 0, 1, 0),
    CUPX(3, "England", 1, 5, 1, 1, 42, 0),   CUP(4, "England", 0, 6, 1, 36, 6),   CUP(5, "England", 5, 7, 1, 32, 16),
    CUP(6, "England", 3, 4, 0, 1, 0),    CUP(7, "Scotland", 1, 8, 1, 32, 0),  CUP(8, "Scotland", 0, 9, 1, 24, 4),
    CUP(9, "France", 1, 10, 1, 64, 0),   CUP(10, "France", 0, 11, 1, 32, 0),  CUP(11, "Italy", 0, 13, 1, 32, 0),
    CUP(12, "Italy", 3, 12, 0, 2, 0),    CUP(13, "Germany", 0, 14, 1, 64, 0), CUP(14, "Spain", 0, 15, 1, 64, 2),
    CUP(15, "Holland", 0, 16, 0, 32, 0), CUP(16, "Holland", 3, 17, 0, 1, 0),  CUP(17, "Belgium", 0, 18, 1, 32, 2),
    CUP(18, "Portugal", 0, 19, 1, 32, 10),
    {nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr, nullptr},
};
#undef CUP
#undef CUPX

// Turns a stored date into a calendar day by adding the year offset to the season year, so one
// table serves any season. It does not check for an empty date; its callers test HasDate first.
CDate NthWeekday(const CUPROUNDDATE& date, int nSeasonYear)
{
    CDate result;
    result.SetNthWeekday(date.byMonth, nSeasonYear + date.byYearOffset, date.byWeekday, date.byNth);
    return result;
}

// Rejects both ways of writing no date: 255 fails the month and weekday limits, and the all-zero
// form fails because months and week numbers start at 1. A weekday of 0 cannot be the sign, since
// that is Sunday.
bool HasDate(const CUPROUNDDATE& date)
{
    return date.byMonth >= 1 && date.byMonth <= 12 && date.byWeekday <= 6 && date.byNth >= 1;
}

} // namespace

// The shorter names are padded with spaces to the 25 characters of the longest, so an exact
// comparison has to include the spaces.
const char* const g_apszCountryByesNames[COUNTRY_BYES_MAX + 1] = {
    "COUNTRY_BYES_EUROPEANCUP4", "COUNTRY_BYES_EUROPEANCUP3", "COUNTRY_BYES_EUROPEANCUP2",
    "COUNTRY_BYES_EUROPEANCUP1", "COUNTRY_BYES_KAVOCUP2    ", "COUNTRY_BYES_KAVOCUP1    ",
    "COUNTRY_BYES_KAVOCUP1C   ", "COUNTRY_BYES_KAVOCUP2C   ", "COUNTRY_BYES_MAX         ",
};

const ITEMCUPSTRUCTUREINFORMATION* GetCupStructureTable()
{
    return s_aCupStructure;
}

// Walks the table and returns the first record with this kind and exactly this owner name, case
// included. No two rows share both, so their order does not decide the result. A null country
// means the European cups, and a pair without a row, such as Germany with kind 1, gives null.
const ITEMCUPSTRUCTUREINFORMATION* GetCupStructureRecord(int nKind, const char* pszCountryName)
{
    const char* pszOwner = pszCountryName ? pszCountryName : CUP_OWNER_EUROPEAN;
    for (const ITEMCUPSTRUCTUREINFORMATION* p = s_aCupStructure; p->pszOwnerName; ++p) {
        if (p->byKind == nKind && std::strcmp(p->pszOwnerName, pszOwner) == 0)
            return p;
    }
    return nullptr;
}

namespace {

// Countries with more than one knock-out cup besides a super cup keep a
// table of them; entry 0 is empty and entry i is the country's i-th cup
// definition (super cups left out).
struct COUNTRYCUPENTRIES {
    const char* pszCountry;
    // Counts the empty entry 0 as well, so 4 means that indices 1 to 3 are valid.
    int nCount;
};
// Holds the countries GetCountryCupEntryByName answers for; others get null even when the
// structure table has cups for them, as it does for France.
constexpr COUNTRYCUPENTRIES s_aCountryCups[] = {
    {"England", 4},
    {"Spain", 2},
    {"Holland", 2},
    {"Belgium", 2},
};

}  // namespace

// Finds the nIndex-th cup of a country by counting its rows in table order, without the super cup.
// England gives row 3 for index 1, row 4 for 2 and row 5 for 3, so moving rows in the structure
// table changes what an index means.
const ITEMCUPSTRUCTUREINFORMATION* GetCountryCupEntryByName(const char* pszCountry, int nIndex)
{
    if (!pszCountry || nIndex <= 0)
        return nullptr;
    for (const COUNTRYCUPENTRIES& row : s_aCountryCups) {
        if (std::strcmp(row.pszCountry, pszCountry) != 0)
            continue;
        if (nIndex >= row.nCount)
            return nullptr;
        int nSeen = 0;
        // The increment stands last in the condition so that only rows of this country that are
        // not super cups are counted.
        for (const ITEMCUPSTRUCTUREINFORMATION* p = s_aCupStructure; p->pszOwnerName; ++p)
            if (p->byKind != CUP_KIND_SUPER && std::strcmp(p->pszOwnerName, pszCountry) == 0 && ++nSeen == nIndex)
                return p;
        return nullptr;
    }
    return nullptr;
}

const ITEMCUPMATCHRULES* GetCupMatchRules(int nRecord)
{
    if (nRecord < 0 || nRecord >= CUP_MATCH_RULES_COUNT)
        return nullptr;
    return &s_aMatchRules[nRecord];
}

// Uses the calendar as written, with no regard to the day the season starts, and gives a default
// CDate when the leg has no date, as for the second leg of a one-match round.
CDate GetCupRoundDate(const ITEMCUPROUNDINFORMATION& round, bool bSecondLeg, int nSeasonYear)
{
    const CUPROUNDDATE& date = bSecondLeg ? round.second : round.first;
    if (!HasDate(date))
        return CDate();
    return NthWeekday(date, nSeasonYear);
}

// The season year comes from the season date itself. Only the first leg is worked out relative to
// that date; the second leg is the plain nth weekday, as in GetCupRoundDate.
CDate GetEuropeanCupRoundDate(const ITEMCUPROUNDINFORMATION& round, bool bSecondLeg, const CDate& seasonDate)
{
    const CUPROUNDDATE& date = bSecondLeg ? round.second : round.first;
    if (!HasDate(date))
        return CDate();
    if (bSecondLeg)
        return NthWeekday(date, seasonDate.GetYear());
    CDate result;
    // This call takes weekday and number before month and year, the reverse of SetNthWeekday in
    // NthWeekday.
    result.SetNthWeekdayFrom(date.byWeekday, date.byNth, date.byMonth, seasonDate.GetYear() + date.byYearOffset,
                             seasonDate, 1);
    return result;
}

// Only the first leg of a super cup is worked out from the season start. Other kinds and second
// legs take the fixed nth weekday, so seasonStart has no effect on them.
CDate GetDomesticCupRoundDate(const ITEMCUPROUNDINFORMATION& round, bool bSecondLeg, int nKind, int nSeasonYear,
                              const CDate& seasonStart)
{
    const CUPROUNDDATE& date = bSecondLeg ? round.second : round.first;
    if (!HasDate(date))
        return CDate();
    if (bSecondLeg || nKind != CUP_KIND_SUPER)
        return NthWeekday(date, nSeasonYear);
    CDate result;
    result.SetNthWeekdayFrom(date.byWeekday, date.byNth, date.byMonth, nSeasonYear + date.byYearOffset, seasonStart,
                             0);
    return result;
}

// Tells which leg of a round a date belongs to: 0 for the first, 1 for the second, and 2 when
// bFlag is set and the date is near neither. Without the flag a date near neither falls back to 0
// in a one-match round and to 1 in a two-legged one.
int GetCupRoundLegState(const CDate& date, const ITEMCUPROUNDINFORMATION& round, bool bFlag, int nSeasonYear)
{
    // "Less than two days from the date" on either side: the day before, the day itself or the day after.
    auto isNear = [&date](const CDate& matchDay) { return std::abs(matchDay.DaysBetween(date)) < 2; };
    if (isNear(GetCupRoundDate(round, false, nSeasonYear)))
        return 0;
    // A round without a second leg stops here, before its empty second date could be compared.
    if (round.byLegs != CUP_LEGS_TWO)
        return bFlag ? 2 : 0;
    if (isNear(GetCupRoundDate(round, true, nSeasonYear)))
        return 1;
    return bFlag ? 2 : 1;
}

// Packs round, kind, leg and competition into one number. Round 3 of kind 1 gives 3 * 32 + 1 = 97,
// or 0x61; as a European second leg it becomes 0x18061.
uint32_t GetCupRoundEventKey(int nRound, int nKind, bool bSecondLeg, bool bEuropean)
{
    // The kind has five bits, so it must stay below 32, and the round below 1024, or the key runs
    // into the neighbouring fields.
    uint32_t dwKey = static_cast<uint32_t>(nRound * 32 + nKind);
    if (bSecondLeg)
        dwKey += 0x10000;
    if (bEuropean)
        dwKey += 0x8000;
    return dwKey;
}

// Works out the two amounts a cup pays for a round, counted from 1. The return value says whether
// the payment type was understood, not whether there is money: true can come with both amounts
// zero, as for an earlier round under type 2.
bool GetCupPrizeAmounts(const ITEMCUPSTRUCTUREINFORMATION& cup, int nRound, bool bGroupDay, bool bDrawn,
                        uint32_t& dwFirst, uint32_t& dwSecond)
{
    // Cleared before the first return, so a caller that ignores a false result still reads zeros.
    dwFirst = 0;
    dwSecond = 0;
    const ITEMCUPPRIZEINFORMATION* pPrize = cup.pPrizes;
    if (!pPrize || nRound < 1)
        return false;
    // Amounts past the end of a cup's table pay nothing rather than whatever lies beyond it.
    auto amount = [pPrize](int nIndex) -> uint32_t {
        if (nIndex < 0 || nIndex >= pPrize->byAmountCount) {
            DebugLog(2, "[GetCupPrizeAmounts] No prize amount %d in a table of %d", nIndex, pPrize->byAmountCount);
            return 0;
        }
        return pPrize->pAmounts[nIndex];
    };
    switch (pPrize->dwPaymentType) {
    case 0:
        // Type 0 pays the first amount alone; the second stays zero.
        dwFirst = amount(nRound - 1);
        return true;
    case 1:
        dwFirst = dwSecond = amount(nRound - 1);
        return true;
    case 2:
        if (nRound == cup.byRounds) {
            dwFirst = amount(0);
            dwSecond = amount(1);
        }
        return true;
    case 3:
    case 4:
        return true;
    case 5: {
        // Each round owns two elements, so round 4 starts at element 6.
        const int i = 2 * (nRound - 1);
        // On a group day the first element of the pair goes to both in a draw, and the second to
        // one side alone otherwise: in round 4 that is 213540 each, or 427000 and 0.
        if (bGroupDay) {
            if (bDrawn)
                dwFirst = dwSecond = amount(i);
            else
                dwFirst = amount(i + 1);
        } else {
            dwFirst = amount(i);
            dwSecond = amount(i + 1);
        }
        return true;
    }
    default:
        DebugLog(2, "Unknown Cup Payment type");
        return false;
    }
}
