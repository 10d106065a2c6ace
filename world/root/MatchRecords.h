#pragma once
// What one quickly played match hands over: the parameter block the caller
// fills, the 52-byte header of its match history record, the line-up entries
// and the match events. The quick result engine fills the goals, the events
// and the result record; the caller everything else.
#include "common/CXList.h"
#include "common/Identifiers.h"
#include "world/root/MatchStatistics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CClubDatabase;
class CPlayerDatabase;
struct ITEMCUPMATCHRULES;

// Match kinds. Each is also the block of a player's season record that
// counts the match and the competition whose disciplinary rules judge its
// cards: the league and the country's cups share the country's rules and
// its bans, the European cups have their own.
enum {
    MATCHKIND_LEAGUE = 0,
    MATCHKIND_DOMESTIC_CUP = 1,
    MATCHKIND_EUROPEAN_CUP = 2,
    MATCHKIND_FRIENDLY = 3,
};

// The kind a cup fixture is played as, from its cup number: a friendly
// without a cup, a European cup's (country 0) apart from a country's own.
constexpr int GetCupMatchKind(CUP_NUMBER byCup)
{
    return byCup == CUP_NUMBER_NONE ? MATCHKIND_FRIENDLY
           : byCup % 20 == 0        ? MATCHKIND_EUROPEAN_CUP
                                    : MATCHKIND_DOMESTIC_CUP;
}

constexpr bool IsCupMatchKind(int nKind) { return nKind == MATCHKIND_DOMESTIC_CUP || nKind == MATCHKIND_EUROPEAN_CUP; }

// Kinds of match event.
enum {
    MATCHEVENT_BOOKED = 0,
    MATCHEVENT_SENT_OFF = 1,
    MATCHEVENT_GOAL = 2,
    MATCHEVENT_OWN_GOAL = 3,
    MATCHEVENT_FOUL = 4,
    MATCHEVENT_INJURED = 5,
    MATCHEVENT_SUBSTITUTED_OFF = 6,
    MATCHEVENT_SUBSTITUTED_ON = 7,
    MATCHEVENT_PENALTY_SCORED = 8,
    MATCHEVENT_PENALTY_MISSED = 9,
};

constexpr int MATCH_EVENT_BYTES = 8;
constexpr int MATCH_ENTRY_BYTES = 8;

// One event, 8 bytes on file: player (0 none), kind, minute, match kind, 0.
struct MATCHEVENT {
    ID_PLAYER idPlayer = 0;
    uint8_t byKind = 0;
    uint8_t byMinute = 0;
    uint8_t byCompetition = 0;
    // Its bytes as on file at p; answers the byte after them.
    uint8_t* Store(uint8_t* p) const;
    bool Write(CBinaryWriter& writer) const;
    bool Read(CBinaryReader& reader);
    // A match's events live from the whistle to its record: they come from a
    // pool of their own rather than the heap.
    static void* operator new(size_t nBytes);
    static void operator delete(void* pEvent, size_t nBytes);
};

// One line-up place, 8 bytes on file: player, slot code (his role), rating, 0.
struct MATCHPLAYERENTRY {
    ID_PLAYER idPlayer = 0;
    uint8_t bySlotCode = 0;
    uint8_t byRating = 0;
    // Its bytes as on file at p; answers the byte after them.
    uint8_t* Store(uint8_t* p) const;
    bool Write(CBinaryWriter& writer) const;
    bool Read(CBinaryReader& reader);
};

// Result codes left by the engine.
enum {
    MATCHRESULT_HOME = 0,
    MATCHRESULT_HOME_SHOOT_OUT = 1,
    MATCHRESULT_HOME_AWAY_GOALS = 3,
    MATCHRESULT_HOME_GOLDEN_GOAL = 4,
    MATCHRESULT_HOME_TWO_LEGS = 5,
    MATCHRESULT_AWAY = 6,
    MATCHRESULT_AWAY_SHOOT_OUT = 7,
    MATCHRESULT_AWAY_AWAY_GOALS = 9,
    MATCHRESULT_AWAY_GOLDEN_GOAL = 10,
    MATCHRESULT_AWAY_TWO_LEGS = 11,
};

// What a match block's result byte holds before play: the leg of the tie
// (the engine then leaves a MATCHRESULT_* there).
enum {
    MATCHLEG_FRIENDLY = 0,
    MATCHLEG_LEAGUE = 1,
    MATCHLEG_SECOND_UNPLAYED = 2,  // its first leg not played
    MATCHLEG_SECOND_PLAYED = 4,
    MATCHLEG_SINGLE = 8,  // a cup tie of one match, or a first leg
};

// What the engine writes into the header's free bytes.
struct MATCHRESULTRECORD {
    ID_PLAYER idManOfTheMatch = 0;          // header offset 8
    uint8_t byHomePossession = 0;           // 42
    uint8_t byWinnerPercentage = 0;         // 45: the home side's share of the play
    // Bookings, sendings-off, fouls, penalties of both sides. Not kept as
    // such: a record read back works them out from the sides' figures.
    uint8_t abyRefereeStatistics[4] = {};
    uint8_t byResult = 0;                   // 49
    uint8_t abyShootOutGoals[2] = {};       // 50: home, away
};

// A side's figures of a match (MatchStatistics.h) lie in the header, home
// at 22, away at 32.
// 22 bytes before the sides' figures, 10 after them: 52 with ten figures.
constexpr int MATCH_HEADER_BYTES = 22 + 2 * MATCHSTAT_BYTES + 10;

// Bits of the optional parts behind a record's body.
enum {
    MATCHPART_CLUB_MATCH = 0x1,     // 204 bytes
    MATCHPART_CLUB_SEVEN = 0x2,     // 28 bytes
    MATCHPART_VALUE = 0x4,          // 4 bytes
    MATCHPART_ATTENDANCE = 0x8,     // 256 bytes
    // Not a part: the match was played under the golden-goal rule.
    MATCHFLAG_GOLDEN_GOAL_RULE = 0x10,
};

struct MATCHHISTORYHEADER {
    uint32_t dwAttendance = 0;
    uint32_t dwMatchID = 0;
    uint16_t wRefereeID = 0;
    ID_CLUB wHomeClub = 0;
    ID_CLUB wAwayClub = 0;
    uint8_t byMatchKind = 0;
    uint8_t byRulesByte1 = 0;
    uint8_t bySubstitutesNamed = 0;
    uint8_t byAttendancePercentage = 0;
    uint8_t byHomeGoals = 0;
    uint8_t byAwayGoals = 0;
    uint8_t byHomeEvents = 0;
    uint8_t byAwayEvents = 0;
    uint8_t byOptionalParts = 0;
    // Home side's figures, then the away side's; byte 0 of each mirrors
    // the goals above.
    uint8_t abySideStatistics[2][MATCHSTAT_BYTES] = {};
    uint8_t byWeather = 0;           // 46: the day's weather byte at the ground
    uint8_t byPitchCondition = 0;    // 47: 0-100 at kick-off, 0 when not known
    MATCHRESULTRECORD Result;

    // Its MATCH_HEADER_BYTES as on file at p; answers the byte after them.
    uint8_t* Store(uint8_t* p) const;
    bool Write(CBinaryWriter& writer) const;
    bool Read(CBinaryReader& reader);
    // Bytes of the record behind the header.
    uint32_t GetBodyBytes() const;
};

// The parameter block of one match. The caller fills the clubs, the event
// lists, the header, the rules (none: 3 substitutions from 5 named, no
// tie-break), the match kind, the incoming goals of a first leg (255, 255
// without one) and the leg state; the engine leaves this match's goals and
// the result code in it.
struct MATCHPARAMETERS {
    CClubDatabase* pHomeClub = nullptr;
    CClubDatabase* pAwayClub = nullptr;
    CXList* pHomeEvents = nullptr;  // MATCHEVENT, freed by the caller
    CXList* pAwayEvents = nullptr;
    MATCHHISTORYHEADER* pHeader = nullptr;
    const ITEMCUPMATCHRULES* pRules = nullptr;
    uint32_t dwMatchID = 0;
    uint32_t dwAttendance = 0;
    uint16_t wRefereeID = 0;
    uint8_t byMatchKind = 0;
    uint8_t byHomeGoals = 255;
    uint8_t byAwayGoals = 255;
    uint8_t byResult = 0;
    // The weather byte the match was played in; below 0, the day's weather
    // of the home club's country.
    int nWeather = -1;
    // When given, every player who took part (starters and those who came
    // on, both sides) is added.
    std::vector<CPlayerDatabase*>* pTookPart = nullptr;
};

// A count as a record byte keeps it: 0-255.
constexpr uint8_t MatchRecordByte(int n) { return static_cast<uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n); }

// Frees the events of a list and empties it.
void FreeMatchEvents(CXList& list);
