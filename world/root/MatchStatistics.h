#pragma once
// Every figure a match reports of each side, in one list: whether a saved
// match keeps it (the saved ones first, in the order of their bytes in the
// record's header), the quick result engine's count that gives it, and its
// caption on the match screen (a row of text set 96, in caption order) and
// in the match details (set 116). The engines count; the saved match, the
// recording of a shown match, the screens and the measuring tool read here
// what each figure is.
#include <cstdint>

// The quick result engine's counts of a side (a played side's record keeps
// them all).
enum {
    QUICKSTAT_PASSES = 0,
    QUICKSTAT_PASSES_COMPLETED,
    QUICKSTAT_SHOTS,
    QUICKSTAT_SHOTS_ON_TARGET,
    QUICKSTAT_GOALS,
    QUICKSTAT_SAVES,
    QUICKSTAT_CORNERS,
    QUICKSTAT_FREE_KICKS,
    QUICKSTAT_ATTACKING_FREE_KICKS,
    QUICKSTAT_OFFSIDES,
    QUICKSTAT_GOAL_KICKS,
    QUICKSTAT_GOAL_KICKS_SHORT,
    QUICKSTAT_GOAL_KICKS_LONG,
    QUICKSTAT_HEADERS,
    QUICKSTAT_TACKLES_WON,
    QUICKSTAT_FOULS,
    QUICKSTAT_BOOKINGS,
    QUICKSTAT_SENDINGS_OFF,
    QUICKSTAT_PENALTIES,
    QUICKSTAT_PENALTIES_SCORED,
    QUICKSTAT_THROW_INS,
    QUICKSTAT_COUNT
};

// X(name, saved, quick count, screen caption, details caption); -1 where a
// figure has none. Fouls are not saved: the free kicks a side won less the
// offsides of the other side are the other side's fouls.
#define MATCH_STATISTIC_ROWS(X)                                        \
    X(GOALS, true, QUICKSTAT_GOALS, -1, -1)                            \
    X(SHOTS, true, QUICKSTAT_SHOTS, 2, 2)                              \
    X(SHOTS_ON_TARGET, true, QUICKSTAT_SHOTS_ON_TARGET, 3, 3)          \
    X(OFFSIDES, true, QUICKSTAT_OFFSIDES, 5, 5)                        \
    /* won: for the other side's fouls and offsides */                 \
    X(FREE_KICKS, true, QUICKSTAT_FREE_KICKS, -1, 6)                   \
    X(CORNERS, true, QUICKSTAT_CORNERS, 7, 7)                          \
    /* the side's events of kind MATCHEVENT_BOOKED, and _SENT_OFF */   \
    X(BOOKINGS, true, QUICKSTAT_BOOKINGS, 8, 8)                        \
    X(SENDINGS_OFF, true, QUICKSTAT_SENDINGS_OFF, -1, 9)               \
    X(PENALTIES, true, QUICKSTAT_PENALTIES, -1, 10)                    \
    X(PENALTY_GOALS, true, QUICKSTAT_PENALTIES_SCORED, 10, -1)         \
    X(POSSESSION, false, -1, 0, 0)                                     \
    X(TERRITORY, false, -1, 1, -1)                                     \
    X(FOULS, false, -1, 4, 4)                                          \
    /* players who left the pitch for good, the sent-off among them */ \
    X(SUBSTITUTIONS, false, -1, 9, -1)                                 \
    /* indirect and direct free kicks taken */                         \
    X(FREE_KICKS_TAKEN, false, -1, 6, -1)

enum MATCHSTATISTIC : int {
#define MATCH_STATISTIC_ENUM(name, saved, quick, screen, details) MATCHSTAT_##name,
    MATCH_STATISTIC_ROWS(MATCH_STATISTIC_ENUM)
#undef MATCH_STATISTIC_ENUM
        MATCHSTAT_COUNT
};

struct MATCHSTATISTICROW {
    MATCHSTATISTIC eStatistic;
    const char* pszName;
    bool bSaved;
    int nQuickCount;
    int nScreenCaption;
    int nDetailsCaption;
};

inline constexpr MATCHSTATISTICROW kMatchStatistics[MATCHSTAT_COUNT] = {
#define MATCH_STATISTIC_ROW(name, saved, quick, screen, details) \
    {MATCHSTAT_##name, #name, saved, quick, screen, details},
    MATCH_STATISTIC_ROWS(MATCH_STATISTIC_ROW)
#undef MATCH_STATISTIC_ROW
};

constexpr int CountSavedMatchStatistics()
{
    int nSaved = 0;
    for (const MATCHSTATISTICROW& row : kMatchStatistics) {
        if (row.bSaved && row.eStatistic != nSaved)
            return -1;  // a saved figure after one that is not
        nSaved += row.bSaved ? 1 : 0;
    }
    return nSaved;
}

// A side's figures take this many bytes in a saved match's header, one a
// saved figure, by MATCHSTATISTIC.
constexpr int MATCHSTAT_BYTES = CountSavedMatchStatistics();
static_assert(MATCHSTAT_BYTES > 0, "the saved figures come first");

// The figure a caption names (a row of the match screen is its caption's
// item), MATCHSTAT_COUNT for none: pCaption is &MATCHSTATISTICROW::
// nScreenCaption or nDetailsCaption.
constexpr MATCHSTATISTIC FindMatchStatisticByCaption(int MATCHSTATISTICROW::*pCaption, int nCaption)
{
    for (const MATCHSTATISTICROW& row : kMatchStatistics)
        if (row.*pCaption == nCaption)
            return row.eStatistic;
    return MATCHSTAT_COUNT;
}

// How many figures have a caption of the kind; they are numbered from 0.
constexpr int CountCaptionedMatchStatistics(int MATCHSTATISTICROW::*pCaption)
{
    int nCount = 0;
    for (const MATCHSTATISTICROW& row : kMatchStatistics)
        nCount += row.*pCaption >= 0 ? 1 : 0;
    return nCount;
}
