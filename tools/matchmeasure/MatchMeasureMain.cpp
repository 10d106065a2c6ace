// matchmeasure [--seeds N] [--first S] [--club ID] [--away ID]
// Plays N whole 3-D matches headless (run from the runtime data tree) and
// prints per side the passes tried and completed, where the lost ones went,
// shots, goals and how far out the goalkeeper went; then the averages, with
// what became of the shots and what put the ball out for each restart, and
// where each kick and deflection would have gone and what it met instead.
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/CMatchEventReceiver.h"
#include "match/actors/CMatchPlayer.h"
#include "platform/PngWriter.h"
#include "render3d/C3DEngine.h"
#include "tools/sceneview/MatchView.h"
#include "tools/sceneview/NumberArgument.h"
#include "tools/sceneview/SceneView.h"
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayerTackles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Frames of 20 ms, as a screen at 50 a second draws them: a pass and the
// touch that ends it seldom fall into one frame.
constexpr uint32_t kFrameMs = 40;
constexpr int32_t kFarOut = 2000;  // a goalkeeper this far from his line is out of his goal
constexpr int32_t kFarFromHome = 3500;  // and this far, well away from his box
// The events a match sends that the figures count.
constexpr uint8_t kEventSubstitution = 30;
constexpr uint8_t kEventInjury = 31;
// The injury event's detail: treated and up again, plays on hurt, taken off.
enum : uint8_t { kInjuryTreated = 0, kInjuryPlaysOn = 1, kInjuryTakenOff = 2 };
constexpr uint32_t kHalfMs = 2700000;
constexpr uint8_t kIncidentOwnGoal = 3;
constexpr uint8_t kIncidentSubstitution = 6;
// Substitutions counted by five minutes of match time, the last band
// holding everything from 90 minutes on.
constexpr int kSubBands = 19;
// Shots and goals are counted by quarter of an hour of match time, the
// last quarter holding everything from 75 minutes on.
constexpr int kQuarters = 6;
constexpr uint32_t kQuarterMs = 15u * 60000u;

int Quarter(uint32_t dwMatchTime)
{
    return std::min(int(dwMatchTime / kQuarterMs), kQuarters - 1);
}
// Changes of one side this close together (engine time) were made at one stoppage.
constexpr uint32_t kSameStoppageMs = 5000;
constexpr int kMostAtOnce = 4;
// Bands of the interceptor's distance from the kicker at the strike, in cm.
constexpr int32_t kBands[] = {300, 600, 1000, 2000};
constexpr int kBandCount = 5;
// Bands of the kicker's time on the ball before a pass, in ms; a pass
// struck first time, without holding the ball, goes in a band of its own.
constexpr uint32_t kHeldBands[] = {500, 1000, 2000, 4000, 6000};
constexpr int kHeldBandCount = 7;

constexpr int kKickKinds = 5;
constexpr int kKickEndCount = 6;
const char* const kKickKindNames[kKickKinds] = {"crosses", "long balls", "clearances", "keeper deflections",
                                                "outfield deflections"};
const char* const kKickEnds[kKickEndCount] = {"a team-mate", "the opposing keeper", "another opponent",
                                              "over the goal line", "over a touchline", "other"};

// A shot's distance from the goal centre at the strike, in cm: the six-yard
// box, the penalty spot, the edge of the area, 25 m.
constexpr int32_t kShotBands[] = {600, 1100, 1650, 2500};
constexpr int kShotBandCount = 5;
const char* const kShotBandNames[kShotBandCount] = {"under 6 m", "6-11 m", "11-16.5 m", "16.5-25 m", "beyond 25 m"};
// Where a shot was struck: the goal area (5.5 m deep, 9.16 m either side
// of the goal's centre), the rest of the penalty area, or outside it.
constexpr int32_t kGoalAreaDepth = 550;
constexpr int32_t kGoalAreaHalfWidth = 916;
constexpr int kShotAreaCount = 3;
const char* const kShotAreaNames[kShotAreaCount] = {"in the goal area", "elsewhere in the penalty area", "outside it"};
// What came before a shot: the shooter's own touch, or first time off a
// team-mate's pass, cross, long ball or other touch (a header on), off an
// opponent's touch (a block, a parry, a clearance), or nothing.
constexpr int kShotLeadCount = 7;
const char* const kShotLeadNames[kShotLeadCount] = {"on the ball", "a pass", "a cross", "a long ball",
                                                    "a team-mate's header or deflection", "off an opponent",
                                                    "other"};
// The goalkeeper's distance at the strike from the line from the ball to
// the goal centre, in cm.
constexpr int32_t kKeeperOffsets[] = {100, 200, 400};
constexpr int kKeeperOffsetCount = 4;
const char* const kKeeperOffsetNames[kKeeperOffsetCount] = {"under 1 m", "1-2 m", "2-4 m", "beyond 4 m"};
constexpr int kShotEndCount = 8;
// What the keeper was doing at the strike: his decision (in his place,
// covering the goal, closing down, going for the ball, other) and his move
// (standing, stepping, turning, a transition, walking, jogging or running,
// anything else: a save, a kick, a fall).
constexpr int kKeeperDecisionCount = 5;
const char* const kKeeperDecisionNames[kKeeperDecisionCount] = {"in place", "covering", "closing down", "for the ball",
                                                                "other"};
constexpr int kKeeperMoveCount = 7;
const char* const kKeeperMoveNames[kKeeperMoveCount] = {"standing", "stepping",           "turning", "transition",
                                                        "walking",  "jogging or running", "other"};
// Where a kick, header or deflection would go untouched, by the ball's own
// flight and roll: over a goal line wide of or over the goal, into the
// goal, over a touchline, or to rest on the pitch.
constexpr int kCourseCount = 4;
const char* const kCourseNames[kCourseCount] = {"behind", "at goal", "to a touchline", "dying in play"};
// What the ball touched or ran into next.
constexpr int kFateCount = 9;
const char* const kFateNames[kFateCount] = {"a team-mate", "held by the keeper", "off the keeper", "an opponent takes it",
                                            "off an opponent", "behind", "a goal", "a throw-in", "at rest untouched"};
constexpr int kFateKinds = 6;
const char* const kFateKindNames[kFateKinds] = {"shots", "crosses", "long balls", "clearances", "outfield deflections",
                                                "keeper deflections"};
// How far a deflection off a player turned the ball from its way.
constexpr int kTurnBandCount = 4;
const char* const kTurnBandNames[kTurnBandCount] = {"under 30 deg", "30-90", "90-150", "back (over 150)"};

int Band(int32_t d, const int32_t* pBounds, int nCount)
{
    int b = 0;
    while (b < nCount - 1 && d >= pBounds[b])
        ++b;
    return b;
}

// The largest of a figure seen, and the seed and match second it came at.
struct Extreme {
    int32_t value = 0;
    uint32_t seed = 0, second = 0;
    void Offer(const Extreme& seen)
    {
        if (seen.value > value)
            *this = seen;
    }
};

struct SideFigures {
    int passes = 0, completed = 0, shots = 0, onTarget = 0, goals = 0;
    int lostToOpponent = 0, lostOut = 0, lostOther = 0;
    int abyBand[kBandCount] = {};
    int lostBehind = 0;  // the interceptor stood behind the kicker at the strike
    // The interceptor stood nearer the aim than the receiver at the strike.
    int lostNearerAim = 0;
    // By kind (pass, cross, long ball): tried and lost to an opponent.
    int aTried[3] = {}, aLost[3] = {};
    // The pass's safety as the kicker chose it and as it stood at the strike,
    // summed for the kept passes [0] and those lost to an opponent [1].
    int64_t aChosenSafety[2] = {}, aStruckSafety[2] = {};
    int64_t strikeDelayMs = 0;  // from the choice of the pass to its strike
    // Passes by the kicker's time on the ball: first time, then kHeldBands.
    int aHeld[kHeldBandCount] = {};
    int64_t heldMs = 0;  // summed over the passes not struck first time
    int64_t keptLength = 0;
    int kept = 0;
    int32_t keeperFarthest = 0;
    // Match sides whose keeper went beyond kFarFromHome in open play.
    int keeperFarFromHome = 0;
    // Injuries told (played on, taken off), treatments ended, substitutions
    // made; the time each half ran past its 45 minutes (kept on the home
    // side only); the most passes the side tried in one minute of match
    // time; the farthest shot (from the goal centre) and the fastest kick.
    int injuries = 0, injuredOff = 0, treatments = 0, substitutions = 0;
    // Substitutions by five minutes, those for an injured man, and the
    // stoppages at which the side made 1, 2, 3 or more changes at once.
    int aSubsByFive[kSubBands] = {};
    // Shots struck and shots that went in, by quarter of an hour of match
    // time (the last from 75 minutes on, added time with it).
    int aShotsByQuarter[kQuarters] = {}, aGoalsByQuarter[kQuarters] = {};
    int forcedSubs = 0;
    int secondBookings = 0;  // sendings-off for a second booking
    int aChangesAtOnce[kMostAtOnce] = {};
    double aAddedSeconds[2] = {};
    int mostPassesAMinute = 0;
    // With the seed and match time (s) of each, to find them again.
    Extreme farthestShot, fastestKick;
    // Shots seen struck at half time or full time, when nobody plays the ball.
    int breakShots = 0;
    // The side's men who stood more than a stride beyond a line in open play
    // for over OffPitchSpells::kTooLongMs (each spell once), and the longest
    // such spell (ms) with the second it began.
    int menOffTooLong = 0;
    Extreme longestOff;
    // Matches without a goal, kept on the home side only.
    int goalless = 0;
    // Tackles made, fouls given against the side, players booked, players
    // sent off, penalties awarded to it and offsides given against it.
    int tackles = 0, fouls = 0, bookings = 0, sendingsOff = 0, penalties = 0, offsides = 0;
    // The side's share of the possession (percent), with the lowest and
    // highest share of any one match once summed.
    int possession = 0, possessionLow = 100, possessionHigh = 0;
    double keeperFarSeconds = 0, keeperLongestFar = 0;
    // Of the whole match, kept on the home side only: the match time in open
    // play and the restarts (throw-ins, goal kicks, corners, free kicks).
    double openPlaySeconds = 0;
    // With the side on the ball in the opponents' half: how far its most
    // advanced man stood goal-side of the opponents' offside line (cm,
    // summed over the frames), and the frames he stood beyond it.
    double lineGapSum = 0;
    int lineFrames = 0, beyondFrames = 0;
    int aRestarts[4] = {};
    double aRestartSeconds[4] = {};  // the match time each kind of restart took
    // What became of the side's shots: a goal, held by the keeper, touched
    // by the keeper, by another opponent or a team-mate first, or out over
    // the goal line, over a touchline, or anything else.
    int aShotEnds[kShotEndCount] = {};
    // The same ends by the shot's distance, what led to it and where the
    // keeper stood at the strike.
    int aByBand[kShotBandCount][kShotEndCount] = {};
    int aByLead[kShotLeadCount][kShotEndCount] = {};
    int aByArea[kShotAreaCount][kShotEndCount] = {};
    int aByKeeper[kKeeperOffsetCount][kShotEndCount] = {};
    // The keeper facing the side's shots at the strike, by his offset band:
    // his target's own distance off the line, his distance from his target
    // and from the place the ball at the strike gives him, how long his
    // animation still had to run and his target had stood (cm and ms,
    // summed), his decision and his move.
    struct KeeperAtStrike {
        int shots = 0;
        int64_t targetOffset = 0, toTarget = 0, toPlace = 0, timeLeft = 0, targetAge = 0;
        int aDecision[kKeeperDecisionCount] = {}, aMove[kKeeperMoveCount] = {};
    } aKeeperAt[kKeeperOffsetCount];
    // The side's goals straight from a shot by the keeper's save assessment
    // of it: none made, made and beaten, made to save and still beaten;
    // and those he went down or reached out for.
    int aGoalSave[3] = {}, goalsKeeperMoved = 0;
    // The side's shots that the opposing keeper assessed, and those it gave him.
    int keeperAssessed = 0, keeperToSave = 0;
    // The ball's last cause (BALLCAUSE_) before a throw-in, goal kick or
    // corner awarded against the side, and as it crossed into a goal (by the
    // side whose player touched it last), with the balls it put into its own net.
    int aOutBy[4][8] = {};
    // Goals credited as own goals, and balls last touched by the defending side.
    int ownGoals = 0, intoOwnNet = 0;
    // Corners won by the side with no touch of its own since its open-play
    // cross: the cross blocked, headed or turned behind by the defenders.
    int cornersAfterCross = 0;
    // After a shot of the side touched first by the keeper [0] or another
    // opponent [1] without their keeping it: a goal, a corner, a goal kick,
    // a throw-in, the defending side's next touch, the shooting side's.
    int aAfterBlock[2][6] = {};
    // What ended the side's crosses, long balls, clearances and the
    // deflections off its keeper and its outfield players (headers, blocks,
    // tackles, parries): see kKickEnds ("a team-mate" takes in the kicker
    // himself). With the distances from the goal line nearer the aim (for a
    // deflection, the ball) of the kick, its aim, the opponents' offside
    // line at the kick and the ball where the kick ended, summed.
    int aKickEnds[kKickKinds][kKickEndCount] = {};
    int64_t aStartDepth[kKickKinds] = {}, aAimDepth[kKickKinds] = {}, aLineDepth[kKickKinds] = {},
            aEndDepth[kKickKinds] = {};
    // Tackles made inside the side's own penalty area.
    int boxTackles = 0;
    // The side's kicks and the deflections off its players: where each
    // would have gone untouched and what it met; those struck or deflected
    // within 25 m of a goal line on their own.
    int aFates[kFateKinds][kCourseCount][kFateCount] = {};
    int aNearFates[kFateKinds][kFateCount] = {};
    // Deflections off the side's outfield players of the opponents' kicks:
    // how far each turned the ball, with the ball's pace summed before and after.
    int aTurns[kTurnBandCount] = {};
    int64_t deflectedIn = 0, deflectedOut = 0;
    int deflected = 0;
    // The side's clearances struck within 16.5 m of its own goal line:
    // across, forward or back; and those under pressure.
    int aBoxClearances[3] = {}, boxClearancesPressed = 0;
};

// A pass, cross or long ball on its way: the opponents where they stood
// when it was struck.
struct PassWatch {
    const BALLTOUCHRECORD* pRecord = nullptr;
    const CMatchPlayer* pKicker = nullptr;
    CVector vKick, vDirection, vAim;
    int32_t nReceiverToAim = -1;
    int kind = 0;
    int chosenSafety = 0, struckSafety = 0;
    std::vector<std::pair<const CMatchPerson*, CVector>> opponents;
};

struct TouchSignature {
    const BALLTOUCHRECORD* pRecord = nullptr;
    const CMatchPerson* pPlayer = nullptr;
    uint8_t byCause = BALLCAUSE_NONE;
    CVector vStart;
    bool operator==(const TouchSignature& o) const
    {
        return pRecord == o.pRecord && pPlayer == o.pPlayer && byCause == o.byCause && vStart.x == o.vStart.x &&
               vStart.y == o.vStart.y;
    }
};

// The kick kind watched to its end, or -1.
int KickKind(const BALLTOUCHRECORD& touch)
{
    const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(touch.pPlayer);
    switch (touch.byCause) {
    case BALLCAUSE_CROSS: return 0;
    case BALLCAUSE_LONGBALL: return 1;
    case BALLCAUSE_CLEARANCE: return 2;
    case BALLCAUSE_DEFLECTION: return p && p->GetSquadPosition() == 0 ? 3 : 4;
    default: return -1;
    }
}

int32_t GoalLineDepth(const CVector& v)
{
    return std::min(std::abs(v.x), std::abs(PITCH_LENGTH - v.x));
}

bool IsPass(uint8_t byCause)
{
    return byCause == BALLCAUSE_PASS || byCause == BALLCAUSE_CROSS || byCause == BALLCAUSE_LONGBALL;
}

int32_t Distance(const CVector& a, const CVector& b)
{
    return int32_t(std::sqrt(double(a.SquaredDistance2D(b))));
}

int32_t FromOwnGoal(const CMatchClub& club, int32_t x)
{
    return club.AttacksHighEnd() ? x : PITCH_LENGTH - x;
}

// The ball's own course from here if nobody touched it: flight with drag
// and gravity, ground bounces, then the roll (see kCourseNames).
int Course(const CVector& at, const CVector& v0, float fBounce)
{
    double x = at.x, y = at.y, z = at.z, vx = v0.x, vy = v0.y, vz = v0.z;
    constexpr double dt = 0.01;
    for (int step = 0; step < 3000; ++step) {
        const double sp = std::sqrt(vx * vx + vy * vy + vz * vz);
        if (sp < 1.0)
            return 3;
        const bool bAir = z >= 1.0 || vz > 0.0;
        const double drag = bAir ? CMatchBall::kAirDrag : CMatchBall::kRollingFriction;
        vx -= vx / sp * drag * dt, vy -= vy / sp * drag * dt;
        vz -= (bAir ? vz / sp * drag + CMatchBall::kGravity : 0.0) * dt;
        x += vx * dt, y += vy * dt, z += vz * dt;
        if (z < 0.0) {
            z = 0.0;
            vz = -vz * fBounce;
            vx *= (fBounce + 1) * 0.5, vy *= (fBounce + 1) * 0.5;
            if (std::fabs(vz) < CMatchBall::kRestSpeed)
                vz = 0.0;
        }
        if (x < 0.0 || x > PITCH_LENGTH)
            return y >= 3334 && y <= 4166 && z <= 284 ? 1 : 0;
        if (y < 0.0 || y > PITCH_WIDTH)
            return 2;
    }
    return 3;
}

class Measure : public CMatchEventReceiver {
public:
    Measure(CMatchEngine& engine, uint32_t dwSeed) : m_Engine(engine), m_dwSeed(dwSeed) {}

    void OnMatchEvent(const ITEMMATCHEVENTINFORMATION& event) override
    {
        const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(event.pPerson);
        if (!p)
            return;
        SideFigures& side = m_aSides[SideOf(p)];
        if (event.byEvent == kEventInjury) {
            side.injuries += event.byDetail != kInjuryTreated;
            side.injuredOff += event.byDetail == kInjuryTakenOff;
            side.treatments += event.byDetail == kInjuryTreated;
        }
    }
    // The incident lists credit each goal as the referee gave it.
    void AddPendingEvent(const ITEMMATCHEVENTINFORMATION& event) override
    {
        if (const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(event.pPerson);
            p && event.byEvent == kIncidentOwnGoal)
            ++m_aSides[SideOf(p)].ownGoals;
        if (const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(event.pPerson);
            p && event.byEvent == kIncidentSubstitution)
            Substituted(SideOf(p), CMatchPlayerTackles::AsFootballer(event.pSecondPerson));
    }

    void AfterTick()
    {
        const CMatchBall& ball = *m_Engine.GetBall();
        if (ball.GetHolder() && ball.GetHolder() != m_pHolder) {
            m_pHolder = ball.GetHolder();
            m_dwHeldSince = m_Engine.GetMatchTime();
        }
        const BALLTOUCHRECORD* pTouch = ball.GetCurrentTouch();
        TouchSignature now;
        if (pTouch)
            now = {pTouch, pTouch->pPlayer, pTouch->byCause, pTouch->vStart};
        if (!(now == m_Last)) {
            if (m_Watch.pRecord)
                Resolve(pTouch);
            if (m_pBlocked && pTouch)
                AfterBlock(pTouch, MATCHEVENT_NONE);
            if (m_pShooter)
                ShotTouched(pTouch);
            if (m_pKicked)
                KickEnded(pTouch ? CMatchPlayerTackles::AsFootballer(pTouch->pPlayer) : nullptr, MATCHEVENT_NONE);
            if (m_Fate.pKicker && pTouch)
                FateTouched(pTouch, ball);
            if (pTouch)
                FateStarted(*pTouch, ball);
            if (pTouch)
                CrossTouched(*pTouch);
            if (pTouch && KickKind(*pTouch) >= 0 && CMatchPlayerTackles::AsFootballer(pTouch->pPlayer)) {
                m_pKicked = CMatchPlayerTackles::AsFootballer(pTouch->pPlayer);
                m_nKickKind = KickKind(*pTouch);
                m_vKickAim = pTouch->byCause == BALLCAUSE_DEFLECTION ? ball.GetPosition() : m_pKicked->GetTarget();
                m_vKickStart = ball.GetPosition();
                m_nKickLine = m_pKicked->GetClub()->GetOpponent()->GetOffsideLine();
            }
            if (pTouch && IsPass(pTouch->byCause))
                Watch(*pTouch, ball);
            if (const CMatchPlayer* pKicker = pTouch ? CMatchPlayerTackles::AsFootballer(pTouch->pPlayer) : nullptr;
                pKicker && pTouch->byCause != BALLCAUSE_CONTROLLED && pTouch->byCause != BALLCAUSE_NONE) {
                SideFigures& side = m_aSides[SideOf(pKicker)];
                side.fastestKick.Offer({ball.GetSpeed(), m_dwSeed, m_Engine.GetMatchTime() / 1000});
            }
            if (pTouch && pTouch->byCause == BALLCAUSE_SHOT) {
                m_pShooter = CMatchPlayerTackles::AsFootballer(pTouch->pPlayer);
                if (m_pShooter)
                    ShotStruck(*m_pShooter, ball);
            }
            m_Last = now;
        }
        InGoal(ball);
        const CVector& ballAt = ball.GetPosition();
        // A ball played to a contact waits there for it.
        if (m_Fate.pKicker && !ball.GetHolder() && !ball.IsPlayTo() && ball.GetVelocity() == CVector() &&
            m_Engine.GetMatchEvent() == MATCHEVENT_NONE && ballAt.x >= 0 && ballAt.x <= PITCH_LENGTH &&
            ballAt.y >= 0 && ballAt.y <= PITCH_WIDTH)
            FateEnd(8);
        m_vLastVelocity = ball.GetHolder() ? CVector() : ball.GetVelocity();
        if (m_pShooter)
            ShotFlying();
        Keepers();
        Restarts();
        BoxTackles();
        Clock();
        MenOffThePitch();
    }

    void Finish(SideFigures (&sides)[2])
    {
        // The figures of the match statistics' table, as the engine reports them.
        uint8_t abyFigures[MATCHSTAT_COUNT][2] = {};
        for (const MATCHSTATISTICROW& row : kMatchStatistics)
            m_Engine.GetStatistic(row.eStatistic, abyFigures[row.eStatistic][0], abyFigures[row.eStatistic][1]);
        for (int s = 0; s < 2; ++s) {
            if (m_anChangesAtOnce[s] > 0)
                ++m_aSides[s].aChangesAtOnce[std::min(m_anChangesAtOnce[s], kMostAtOnce) - 1];
            const CMatchClub* pClub = s == 0 ? m_Engine.GetHomeClub() : m_Engine.GetAwayClub();
            m_aSides[s].passes = pClub->GetCounters().wPasses;
            m_aSides[s].completed = pClub->GetCounters().wPassesCompleted;
            m_aSides[s].onTarget = abyFigures[MATCHSTAT_SHOTS_ON_TARGET][s];
            m_aSides[s].goals = abyFigures[MATCHSTAT_GOALS][s];
            m_aSides[s].fouls = abyFigures[MATCHSTAT_FOULS][s];
            m_aSides[s].bookings = abyFigures[MATCHSTAT_BOOKINGS][s];
            m_aSides[s].penalties = abyFigures[MATCHSTAT_PENALTIES][s];
            m_aSides[s].offsides = abyFigures[MATCHSTAT_OFFSIDES][s];
            m_aSides[s].substitutions = pClub->GetSubstitutions();
            const int nHome = m_Engine.GetPossessionPercent();
            m_aSides[s].possession = m_aSides[s].possessionLow = m_aSides[s].possessionHigh = s == 0 ? nHome : 100 - nHome;
            // GetSlot ends at the squad's last player, the bench included.
            for (int i = 0; const CMatchPlayer* p = pClub->GetSlot(i); ++i) {
                m_aSides[s].tackles += p->GetTackleCount();
                m_aSides[s].sendingsOff += p->GetRedCards();
                m_aSides[s].secondBookings += p->GetYellowCards() >= 2 && p->GetRedCards() > 0;
            }
            sides[s] = m_aSides[s];
        }
        sides[0].shots = abyFigures[MATCHSTAT_SHOTS][0];
        sides[1].shots = abyFigures[MATCHSTAT_SHOTS][1];
        sides[0].goalless = sides[0].goals + sides[1].goals == 0;
    }

private:
    int SideOf(const CMatchPlayer* p) const { return p->GetClub() == m_Engine.GetHomeClub() ? 0 : 1; }

    void Substituted(int nSide, const CMatchPlayer* pOff)
    {
        SideFigures& side = m_aSides[nSide];
        ++side.aSubsByFive[std::min<int>(static_cast<int>(m_Engine.GetMatchTime() / 300000), kSubBands - 1)];
        side.forcedSubs += pOff && pOff->IsInjured();
        const uint32_t dwNow = m_Engine.GetEngineClock();
        if (m_anChangesAtOnce[nSide] > 0 && dwNow - m_adwLastChange[nSide] < kSameStoppageMs) {
            ++m_anChangesAtOnce[nSide];
        } else {
            if (m_anChangesAtOnce[nSide] > 0)
                ++side.aChangesAtOnce[std::min(m_anChangesAtOnce[nSide], kMostAtOnce) - 1];
            m_anChangesAtOnce[nSide] = 1;
        }
        m_adwLastChange[nSide] = dwNow;
    }

    // How far each half ran past its 45 minutes, and each side's busiest
    // minute of passing.
    void Clock()
    {
        const uint32_t dwNow = m_Engine.GetMatchTime();
        const uint8_t byPeriod = m_Engine.GetMatchPeriod();
        if ((byPeriod == MATCHPERIOD_FIRSTHALF || byPeriod == MATCHPERIOD_SECONDHALF) &&
            m_Engine.GetMatchEvent() != MATCHEVENT_HALFTIME) {
            const int nHalf = byPeriod == MATCHPERIOD_FIRSTHALF ? 0 : 1;
            const uint32_t dwEnd = kHalfMs * uint32_t(nHalf + 1);
            if (dwNow > dwEnd)
                m_aSides[0].aAddedSeconds[nHalf] = std::max(m_aSides[0].aAddedSeconds[nHalf], (dwNow - dwEnd) / 1000.0);
        }
        const uint32_t dwMinute = dwNow / 60000;
        for (int s = 0; s < 2; ++s) {
            const CMatchClub* pClub = s == 0 ? m_Engine.GetHomeClub() : m_Engine.GetAwayClub();
            const int nPasses = pClub->GetCounters().wPasses;
            // The second half's clock starts again at 45:00, so a minute is
            // told apart by its period too.
            if (dwMinute != m_adwPassMinute[s] || byPeriod != m_abyPassPeriod[s]) {
                m_adwPassMinute[s] = dwMinute;
                m_abyPassPeriod[s] = byPeriod;
                m_anPassesAtMinute[s] = nPasses;
            }
            m_aSides[s].mostPassesAMinute = std::max(m_aSides[s].mostPassesAMinute, nPasses - m_anPassesAtMinute[s]);
        }
    }

    void Watch(const BALLTOUCHRECORD& touch, const CMatchBall& ball)
    {
        const CMatchPlayer* pKicker = CMatchPlayerTackles::AsFootballer(touch.pPlayer);
        if (!pKicker)
            return;
        m_Watch = {};
        m_Watch.pRecord = &touch;
        m_Watch.pKicker = pKicker;
        m_Watch.vKick = touch.vStart;
        m_Watch.vDirection = ball.GetVelocity();
        m_Watch.vAim = pKicker->GetTarget();
        m_Watch.kind = touch.byCause == BALLCAUSE_PASS ? 0 : touch.byCause == BALLCAUSE_CROSS ? 1 : 2;
        if (const CMatchPlayer* pReceiver = pKicker->GetDecisionPartner())
            m_Watch.nReceiverToAim = Distance(pReceiver->GetPosition(), m_Watch.vAim);
        ++m_aSides[SideOf(pKicker)].aTried[m_Watch.kind];
        m_Watch.chosenSafety = pKicker->GetKickSafety();
        m_aSides[SideOf(pKicker)].strikeDelayMs += m_Engine.GetMatchTime() - pKicker->GetLastKickTime();
        HeldBeforePass(*pKicker);
        const int32_t d = Distance(m_Watch.vKick, m_Watch.vAim);
        const float fFlight = std::max(0.1f, pKicker->GetFlightTime());
        m_Watch.struckSafety =
            100 - pKicker->GetClub()->GetOpponent()->GetPassInterceptRating(m_Watch.vKick, m_Watch.vAim,
                                                                              std::max(1, int32_t(d / fFlight)));
        const CMatchClub* pOpponents = pKicker->GetClub()->GetOpponent();
        for (int i = 0; i < pOpponents->GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = pOpponents->GetSlot(i))
                m_Watch.opponents.emplace_back(p, p->GetPosition());
    }

    // The last holder struck the pass after holding the ball; anyone else
    // met it first time.
    void HeldBeforePass(const CMatchPlayer& kicker)
    {
        SideFigures& side = m_aSides[SideOf(&kicker)];
        if (m_pHolder != &kicker || kicker.GetLastKickTime() < m_dwHeldSince) {
            ++side.aHeld[0];
            return;
        }
        const uint32_t dwHeld = kicker.GetLastKickTime() - m_dwHeldSince;
        int band = 1;
        while (band < kHeldBandCount - 1 && dwHeld >= kHeldBands[band - 1])
            ++band;
        ++side.aHeld[band];
        side.heldMs += dwHeld;
        m_pHolder = nullptr;
    }

    void Resolve(const BALLTOUCHRECORD* pNext)
    {
        SideFigures& side = m_aSides[SideOf(m_Watch.pKicker)];
        const CMatchPlayer* pNew = pNext ? CMatchPlayerTackles::AsFootballer(pNext->pPlayer) : nullptr;
        if (pNew && pNew->GetClub() == m_Watch.pKicker->GetClub()) {
            ++side.kept;
            side.keptLength += Distance(m_Watch.vKick, pNext->vStart);
            side.aChosenSafety[0] += m_Watch.chosenSafety, side.aStruckSafety[0] += m_Watch.struckSafety;
        } else if (pNew) {
            ++side.lostToOpponent;
            ++side.aLost[m_Watch.kind];
            side.aChosenSafety[1] += m_Watch.chosenSafety, side.aStruckSafety[1] += m_Watch.struckSafety;
            for (const auto& [pOpponent, at] : m_Watch.opponents) {
                if (pOpponent != pNew)
                    continue;
                const int32_t d = Distance(at, m_Watch.vKick);
                int band = 0;
                while (band < kBandCount - 1 && d >= kBands[band])
                    ++band;
                ++side.abyBand[band];
                const int64_t dot = int64_t(at.x - m_Watch.vKick.x) * m_Watch.vDirection.x +
                                    int64_t(at.y - m_Watch.vKick.y) * m_Watch.vDirection.y;
                side.lostBehind += dot < 0;
                side.lostNearerAim += m_Watch.nReceiverToAim >= 0 && Distance(at, m_Watch.vAim) < m_Watch.nReceiverToAim;
            }
        } else {
            const CVector& at = m_Engine.GetBall()->GetPosition();
            if (at.x < 0 || at.x > PITCH_LENGTH || at.y < 0 || at.y > PITCH_WIDTH)
                ++side.lostOut;
            else
                ++side.lostOther;
        }
        m_Watch = {};
    }

    // The shot's next touch decides what became of it.
    void ShotTouched(const BALLTOUCHRECORD* pTouch)
    {
        const CMatchPlayer* p = pTouch ? CMatchPlayerTackles::AsFootballer(pTouch->pPlayer) : nullptr;
        if (!p)
            return;
        if (p->GetClub() == m_pShooter->GetClub())
            ShotEnd(4);
        else if (p->GetSquadPosition() != 0)
            ShotEnd(3);
        else
            ShotEnd(m_Engine.GetBall()->GetHolder() == p ? 1 : 2);
        if (p->GetClub() != m_pShooter->GetClub() && m_Engine.GetBall()->GetHolder() != p) {
            m_pBlocked = m_pShooter;
            m_nBlocker = p->GetSquadPosition() == 0 ? 0 : 1;
        }
        m_pShooter = nullptr;
    }

    void AfterBlock(const BALLTOUCHRECORD* pTouch, uint8_t byEvent)
    {
        int k = -1;
        if (pTouch) {
            const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(pTouch->pPlayer);
            if (!p)
                return;
            k = p->GetClub() == m_pBlocked->GetClub() ? 5 : 4;
        } else {
            switch (byEvent) {
            case MATCHEVENT_KICKOFF: k = 0; break;
            case MATCHEVENT_CORNER: k = 1; break;
            case MATCHEVENT_GOALKICK: k = 2; break;
            case MATCHEVENT_THROWIN: k = 3; break;
            default: break;
            }
        }
        if (k >= 0)
            ++m_aSides[SideOf(m_pBlocked)].aAfterBlock[m_nBlocker][k];
        m_pBlocked = nullptr;
    }

    // The watched kick's next toucher, or the restart it ran into.
    void KickEnded(const CMatchPlayer* pNext, uint8_t byEvent)
    {
        SideFigures& side = m_aSides[SideOf(m_pKicked)];
        int k = 5;
        if (pNext)
            k = pNext->GetClub() == m_pKicked->GetClub() ? 0 : pNext->GetSquadPosition() == 0 ? 1 : 2;
        else if (byEvent == MATCHEVENT_GOALKICK || byEvent == MATCHEVENT_CORNER || byEvent == MATCHEVENT_KICKOFF)
            k = 3;
        else if (byEvent == MATCHEVENT_THROWIN)
            k = 4;
        if (!pNext && byEvent == MATCHEVENT_NONE)
            return;
        ++side.aKickEnds[m_nKickKind][k];
        // Depths are from the goal line nearer the aim, so that a ball
        // carried past it counts as negative.
        const CVector& end = m_Engine.GetBall()->GetPosition();
        const bool bLowEnd = m_vKickAim.x < PITCH_LENGTH / 2;
        side.aStartDepth[m_nKickKind] += bLowEnd ? m_vKickStart.x : PITCH_LENGTH - m_vKickStart.x;
        side.aAimDepth[m_nKickKind] += GoalLineDepth(m_vKickAim);
        side.aLineDepth[m_nKickKind] += bLowEnd ? m_nKickLine : PITCH_LENGTH - m_nKickLine;
        side.aEndDepth[m_nKickKind] += bLowEnd ? end.x : PITCH_LENGTH - end.x;
        m_pKicked = nullptr;
    }

    // The ball crossing into a goal ends the shot on its way there and
    // then, before anyone can touch it in the net while the officials
    // take the goal up.
    void InGoal(const CMatchBall& ball)
    {
        const CVector& at = ball.GetPosition();
        // Where the officials judge the line.
        const bool bIn = ((at.x < -31 && at.x >= -200) || (at.x > PITCH_LENGTH + 31 && at.x <= PITCH_LENGTH + 200)) &&
                         at.y >= 3335 && at.y <= 4165 && at.z <= 283 &&
                         m_Engine.GetMatchEvent() == MATCHEVENT_NONE;
        if (bIn && !m_bInGoal) {
            // Counted by its last touch once the referee gives it (the score
            // rises as the kick-off is set up): a ball already judged out
            // may still roll in behind the line.
            m_Crossing = {};
            if (const CMatchPlayer* pLast = CMatchPlayerTackles::AsFootballer(ball.GetLastToucher())) {
                m_Crossing.pLast = pLast;
                m_Crossing.byCause = std::min<int>(ball.GetLastCause(), 7);
                // Into the goal at x = 0 is into the net of the side attacking the high end.
                m_Crossing.bOwn = pLast->GetClub()->AttacksHighEnd() == (at.x < 0);
                if (m_Crossing.bOwn)
                    OwnGoal(ball, *pLast, m_Crossing.line, sizeof m_Crossing.line);
            }
            m_Crossing.nScore = Score();
            if (m_pShooter) {
                ShotEnd(0);
                m_pShooter = nullptr;
            }
        }
        // Latched while the ball stays beyond the line: it bounces about in the net.
        m_bInGoal = bIn || (m_bInGoal && (at.x < 0 || at.x > PITCH_LENGTH));
    }

    int Score() const
    {
        uint8_t byHome = 0, byAway = 0;
        m_Engine.GetScore(byHome, byAway);
        return byHome + byAway;
    }

    // Each own goal on a line of its own: the last touch, who made it,
    // where it began and how the ball left it, to tell the kinds apart.
    void OwnGoal(const CMatchBall& ball, const CMatchPlayer& last, char* pLine, size_t nSize) const
    {
        const BALLTOUCHRECORD* pTouch = ball.GetCurrentTouch();
        const char* const aCauses[8] = {"none", "deflection", "pass", "cross", "shot", "long ball", "clearance",
                                        "controlled"};
        std::snprintf(pLine, nSize,
                      "seed %u own goal at %u s: %s by %s (decision %d, action %d)%s from (%d, %d), the ball at (%d, %d, "
                      "%d) with speed %d at the line",
                      m_dwSeed, m_Engine.GetMatchTime() / 1000, aCauses[std::min<int>(ball.GetLastCause(), 7)],
                      last.GetSquadPosition() == 0 ? "the keeper" : "an outfield player", int(last.GetDecision()),
                      int(last.GetAction()), ball.GetHolder() == &last ? " holding it" : "",
                      pTouch ? pTouch->vStart.x : -1, pTouch ? pTouch->vStart.y : -1, ball.GetPosition().x,
                      ball.GetPosition().y, ball.GetPosition().z, ball.GetSpeed());
        if (m_Watch.pRecord && m_Watch.pKicker == &last) {
            const CMatchPlayer* pReceiver = last.GetDecisionPartner();
            const size_t n = std::strlen(pLine);
            std::snprintf(pLine + n, nSize - n, "; aimed at (%d, %d, %d) for %s", m_Watch.vAim.x, m_Watch.vAim.y,
                          m_Watch.vAim.z, !pReceiver ? "nobody" : pReceiver->GetSquadPosition() == 0 ? "the keeper"
                                                                                                    : "a team-mate");
        }
    }

    // The crossing into a goal, counted when the score rises.
    void GoalGiven()
    {
        if (!m_Crossing.pLast)
            return;
        SideFigures& side = m_aSides[SideOf(m_Crossing.pLast)];
        ++side.aOutBy[3][m_Crossing.byCause];
        side.intoOwnNet += m_Crossing.bOwn;
        if (m_Crossing.bOwn)
            std::printf("%s\n", m_Crossing.line);
        m_Crossing = {};
    }

    void ShotStopped(uint8_t byEvent)
    {
        switch (byEvent) {
        case MATCHEVENT_KICKOFF: ShotEnd(0); break;
        case MATCHEVENT_GOALKICK: case MATCHEVENT_CORNER: ShotEnd(5); break;
        case MATCHEVENT_THROWIN: ShotEnd(6); break;
        default: ShotEnd(7); break;
        }
        m_pShooter = nullptr;
    }

    static const CMatchPlayer* Keeper(const CMatchClub& club)
    {
        for (int i = 0; i < club.GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = club.GetSlot(i); p && p->GetSquadPosition() == 0)
                return p;
        return nullptr;
    }

    // The shot just struck: how far out, after what, and where the keeper stood.
    void ShotStruck(const CMatchPlayer& shooter, const CMatchBall& ball)
    {
        const CMatchClub& opponents = *shooter.GetClub()->GetOpponent();
        CVector goal;
        opponents.GetGoalPosition(goal);
        const int32_t nOut = Distance(ball.GetPosition(), goal);
        m_nShotBand = Band(nOut, kShotBands, kShotBandCount);
        SideFigures& side = m_aSides[SideOf(&shooter)];
        side.farthestShot.Offer({nOut, m_dwSeed, m_Engine.GetMatchTime() / 1000});
        side.breakShots += IsMatchBreak(m_Engine.GetMatchEvent());
        const CVector& at = ball.GetPosition();
        const bool bGoalArea =
            std::abs(at.x - goal.x) <= kGoalAreaDepth && std::abs(at.y - goal.y) <= kGoalAreaHalfWidth;
        m_nShotArea = bGoalArea ? 0 : opponents.IsInPenaltyArea(at, false) ? 1 : 2;
        const CMatchPlayer* pBefore = m_Last.pPlayer && m_Last.pPlayer->GetPersonType() == PERSONTYPE_FOOTBALLER
                                          ? static_cast<const CMatchPlayer*>(m_Last.pPlayer)
                                          : nullptr;
        if (!pBefore)
            m_nShotLead = 6;
        else if (pBefore == &shooter)
            m_nShotLead = 0;
        else if (pBefore->GetClub() != shooter.GetClub())
            m_nShotLead = 5;
        else
            m_nShotLead = m_Last.byCause == BALLCAUSE_PASS ? 1 : m_Last.byCause == BALLCAUSE_CROSS ? 2
                        : m_Last.byCause == BALLCAUSE_LONGBALL ? 3 : 4;
        m_pShotKeeper = Keeper(opponents);
        m_nKeeperOffset = m_pShotKeeper ? Band(CMatchBall::GetSegmentDistance(m_pShotKeeper->GetPosition(),
                                                                              ball.GetPosition(), goal, nullptr),
                                               kKeeperOffsets, kKeeperOffsetCount)
                                        : kKeeperOffsetCount - 1;
        m_dwShotTime = m_Engine.GetMatchTime();
        ++side.aShotsByQuarter[Quarter(m_dwShotTime)];
        m_bKeeperMoved = false;
        if (m_pShotKeeper)
            KeeperAtShot(*m_pShotKeeper, m_aSides[SideOf(&shooter)].aKeeperAt[m_nKeeperOffset], ball, goal);
    }

    void KeeperAtShot(const CMatchPlayer& keeper, SideFigures::KeeperAtStrike& at, const CMatchBall& ball,
                      const CVector& goal)
    {
        ++at.shots;
        const CVector& target = keeper.GetTarget();
        at.targetOffset += CMatchBall::GetSegmentDistance(target, ball.GetPosition(), goal, nullptr);
        at.toTarget += Distance(keeper.GetPosition(), target);
        at.toPlace += Distance(target, keeper.Goalkeeper().GetPlaceInGoal(ball.GetPosition(), true));
        at.timeLeft += keeper.GetModel() ? keeper.GetModel()->GetAnimationTimeLeft() : 0;
        at.targetAge += m_Engine.GetMatchTime() - m_adwKeeperTargetSince[SideOf(&keeper)];
        const uint8_t byDecision = keeper.GetDecision();
        at.aDecision[keeper.IsGoingForBall()                ? 3
                     : byDecision == DECISION_POSITION_BASE ? 0
                     : byDecision == DECISION_PROTECT_GOAL  ? 1
                     : byDecision == DECISION_TACKLE        ? 2
                                                            : 4]++;
        int move = 6;
        switch (keeper.GetAction()) {
        case ACTION_STEPPING:
            move = 1;
            break;
        case ACTION_TURNING:
            move = 2;
            break;
        case ACTION_TRANSITION:
        case ACTION_STOPPING:
            move = 3;
            break;
        case ACTION_NOTHING:
        case ACTION_MOVING:
            switch (keeper.GetMoveType()) {
            case MOVETYPE_STAND:
            case MOVETYPE_CROUCH:
            case MOVETYPE_HOLD_STAND:
                move = 0;
                break;
            case MOVETYPE_WALK:
                move = 4;
                break;
            case MOVETYPE_JOG:
            case MOVETYPE_RUN:
                move = 5;
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
        ++at.aMove[move];
    }

    // While the shot flies: whether the keeper goes for it.
    void ShotFlying()
    {
        if (!m_pShotKeeper)
            return;
        switch (m_pShotKeeper->GetAction()) {
        case ACTION_CATCHING: case ACTION_PARRYING: case ACTION_DIVING: case ACTION_CONTROLLING:
            m_bKeeperMoved = true;
            break;
        default:
            break;
        }
    }

    void ShotEnd(int k)
    {
        SideFigures& side = m_aSides[SideOf(m_pShooter)];
        ++side.aShotEnds[k];
        ++side.aByBand[m_nShotBand][k];
        ++side.aByLead[m_nShotLead][k];
        ++side.aByArea[m_nShotArea][k];
        ++side.aByKeeper[m_nKeeperOffset][k];
        // An assessment stands for half a second, so one made just before
        // the strike may be the one he uses for the shot.
        const uint32_t dwAssessed = m_pShotKeeper ? m_pShotKeeper->GetSaveAssessedAt() : 0;
        const bool bAssessed = dwAssessed != 0 && dwAssessed + 500 >= m_dwShotTime;
        const bool bToSave = bAssessed && m_pShotKeeper->GetSaveAssessment().bSucceeds;
        side.keeperAssessed += bAssessed;
        side.keeperToSave += bToSave;
        if (k == 0) {
            ++side.aGoalsByQuarter[Quarter(m_dwShotTime)];
            ++side.aGoalSave[!bAssessed ? 0 : bToSave ? 2 : 1];
            side.goalsKeeperMoved += m_bKeeperMoved;
        }
    }

    // The last open-play cross stands until the crossing side touches the
    // ball again or play stops.
    void CrossTouched(const BALLTOUCHRECORD& touch)
    {
        const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(touch.pPlayer);
        if (!p || m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
            return;
        if (touch.byCause == BALLCAUSE_CROSS)
            m_pCrossing = p;
        else if (m_pCrossing && p->GetClub() == m_pCrossing->GetClub())
            m_pCrossing = nullptr;
    }

    // A new touch: a kick, header or deflection to follow to its end.
    void FateStarted(const BALLTOUCHRECORD& touch, const CMatchBall& ball)
    {
        const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(touch.pPlayer);
        if (!p || m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
            return;
        if (touch.byCause == BALLCAUSE_PASS)
            m_pLastKickClub = p->GetClub();
        int kind = -1;
        switch (touch.byCause) {
        case BALLCAUSE_SHOT: kind = 0; break;
        case BALLCAUSE_CROSS: kind = 1; break;
        case BALLCAUSE_LONGBALL: kind = 2; break;
        case BALLCAUSE_CLEARANCE: kind = 3; break;
        case BALLCAUSE_DEFLECTION: kind = p->GetSquadPosition() == 0 ? 5 : 4; break;
        default: break;
        }
        if (kind < 0)
            return;
        SideFigures& side = m_aSides[SideOf(p)];
        if (kind == 4 && m_pLastKickClub && m_pLastKickClub != p->GetClub()) {
            // Off him from the opponents' kick: how far it turned and its pace.
            const CVector& out = ball.GetVelocity();
            const double in = std::hypot(double(m_vLastVelocity.x), double(m_vLastVelocity.y));
            const double after = std::hypot(double(out.x), double(out.y));
            if (in > 0.0) {
                if (after > 0.0) {
                    const double c =
                        (double(m_vLastVelocity.x) * out.x + double(m_vLastVelocity.y) * out.y) / (in * after);
                    const double deg = std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / 3.14159265358979;
                    ++side.aTurns[deg < 30 ? 0 : deg < 90 ? 1 : deg < 150 ? 2 : 3];
                }
                side.deflectedIn += int64_t(in), side.deflectedOut += int64_t(after);
                ++side.deflected;
            }
        }
        if (kind == 3 && FromOwnGoal(*p->GetClub(), ball.GetPosition().x) < 1650) {
            // By the way the ball left his foot: within 45 degrees of
            // straight up the pitch, across it, or back.
            const CVector& v = ball.GetVelocity();
            const int32_t nForward = p->GetClub()->AttacksHighEnd() ? v.x : -v.x;
            ++side.aBoxClearances[nForward >= std::abs(v.y) ? 1 : -nForward >= std::abs(v.y) ? 2 : 0];
            side.boxClearancesPressed += p->GetPressureLevel() >= 2;
        }
        if (kind <= 3)
            m_pLastKickClub = p->GetClub();
        m_Fate.pKicker = p;
        m_Fate.kind = kind;
        m_Fate.course = Course(ball.GetPosition(), ball.GetVelocity(), ball.GetBounceFactor());
        m_Fate.bNear = GoalLineDepth(ball.GetPosition()) < 2500;
    }

    void FateTouched(const BALLTOUCHRECORD* pTouch, const CMatchBall& ball)
    {
        const CMatchPlayer* p = CMatchPlayerTackles::AsFootballer(pTouch->pPlayer);
        if (!p)
            return;
        if (p->GetClub() == m_Fate.pKicker->GetClub())
            FateEnd(0);
        else if (p->GetSquadPosition() == 0)
            FateEnd(ball.GetHolder() == p ? 1 : 2);
        else
            FateEnd(ball.GetHolder() == p ? 3 : 4);
    }

    void FateEnd(int fate)
    {
        if (fate >= 0) {
            SideFigures& side = m_aSides[SideOf(m_Fate.pKicker)];
            ++side.aFates[m_Fate.kind][m_Fate.course][fate];
            if (m_Fate.bNear)
                ++side.aNearFates[m_Fate.kind][fate];
        }
        m_Fate = {};
    }

    void Restarts()
    {
        const uint8_t byEvent = m_Engine.GetMatchEvent();
        if (byEvent != m_byEvent && m_byEvent == MATCHEVENT_NONE) {
            if (byEvent == MATCHEVENT_KICKOFF && m_Crossing.pLast && Score() > m_Crossing.nScore)
                GoalGiven();
            m_Crossing = {};
            if (m_pShooter)
                ShotStopped(byEvent);
            if (m_pBlocked)
                AfterBlock(nullptr, byEvent);
            if (m_pKicked)
                KickEnded(nullptr, byEvent);
            if (m_Fate.pKicker)
                FateEnd(byEvent == MATCHEVENT_KICKOFF ? 6 : byEvent == MATCHEVENT_THROWIN ? 7
                        : byEvent == MATCHEVENT_GOALKICK || byEvent == MATCHEVENT_CORNER ? 5 : -1);
            const CMatchPlayer* pLast = CMatchPlayerTackles::AsFootballer(m_Engine.GetBall()->GetLastToucher());
            const int k = byEvent == MATCHEVENT_THROWIN ? 0 : byEvent == MATCHEVENT_GOALKICK ? 1
                        : byEvent == MATCHEVENT_CORNER ? 2 : -1;
            if (pLast && k >= 0)
                ++m_aSides[SideOf(pLast)].aOutBy[k][std::min<int>(m_Engine.GetBall()->GetLastCause(), 7)];
            if (byEvent == MATCHEVENT_CORNER && m_pCrossing)
                ++m_aSides[SideOf(m_pCrossing)].cornersAfterCross;
            m_pCrossing = nullptr;
        }
        const uint32_t dwNow = m_Engine.GetMatchTime();
        auto kind = [](uint8_t by) {
            switch (by) {
            case MATCHEVENT_THROWIN: return 0;
            case MATCHEVENT_GOALKICK: return 1;
            case MATCHEVENT_CORNER: return 2;
            case MATCHEVENT_FREEKICK:
            case MATCHEVENT_DIRECTFREEKICK: return 3;
            default: return -1;
            }
        };
        const double fStep = (dwNow - m_dwMatchTime) / 1000.0;
        // A ball gone out waits for the officials' call: it is not in play.
        if (byEvent == MATCHEVENT_NONE && m_byEvent == MATCHEVENT_NONE && !m_Engine.GetBall()->IsOutOfPlay()) {
            m_aSides[0].openPlaySeconds += fStep;
            LineGap();
        }
        if (m_byEvent != MATCHEVENT_NONE && kind(m_byEvent) >= 0)
            m_aSides[0].aRestartSeconds[kind(m_byEvent)] += fStep;
        if (byEvent != m_byEvent && kind(byEvent) >= 0)
            ++m_aSides[0].aRestarts[kind(byEvent)];
        m_byEvent = byEvent;
        m_dwMatchTime = dwNow;
    }

    void LineGap()
    {
        const CMatchBall& ball = *m_Engine.GetBall();
        const CMatchPlayer* pHolder = CMatchPlayerTackles::AsFootballer(ball.GetHolder());
        if (!pHolder)
            return;
        const CMatchClub* pClub = pHolder->GetClub();
        const CMatchPlayer* pAhead = pClub->GetMostAdvancedPlayer();
        const bool bHigh = pClub->AttacksHighEnd();
        if (!pAhead || (bHigh ? ball.GetPosition().x <= 5000 : ball.GetPosition().x >= 5000))
            return;
        const int32_t nLine = pClub->GetOpponent()->GetOffsideLine();
        const int32_t nGap = bHigh ? nLine - pAhead->GetPosition().x : pAhead->GetPosition().x - nLine;
        SideFigures& side = m_aSides[SideOf(pHolder)];
        side.lineGapSum += nGap;
        ++side.lineFrames;
        side.beyondFrames += nGap < 0;
    }

    // A tackle shows as a rise of the tackler's count; its record says where.
    void BoxTackles()
    {
        for (const CMatchClub* pClub : {m_Engine.GetHomeClub(), m_Engine.GetAwayClub()})
            for (int i = 0; i < pClub->GetOnPitchCount(); ++i) {
                const CMatchPlayer* p = pClub->GetSlot(i);
                if (!p)
                    continue;
                auto known = std::find_if(m_aTackleCounts.begin(), m_aTackleCounts.end(),
                                          [p](const auto& entry) { return entry.first == p; });
                if (known == m_aTackleCounts.end())
                    known = m_aTackleCounts.insert(m_aTackleCounts.end(), {p, 0});
                if (p->GetTackleCount() > known->second &&
                    pClub->IsInPenaltyArea(p->GetLastTackle().vStart, false))
                    ++m_aSides[SideOf(p)].boxTackles;
                known->second = p->GetTackleCount();
            }
    }

    void Keepers()
    {
        const bool bOpenPlay = m_Engine.GetMatchEvent() == MATCHEVENT_NONE;
        for (int s = 0; s < 2; ++s) {
            int32_t d = 0;
            const CMatchPlayer* pKeeper = tools::SideKeeper(m_Engine, s, d);
            if (!pKeeper)
                continue;
            if (Distance(pKeeper->GetTarget(), m_avKeeperTarget[s]) > kTargetMoved) {
                m_avKeeperTarget[s] = pKeeper->GetTarget();
                m_adwKeeperTargetSince[s] = m_Engine.GetMatchTime();
            }
            SideFigures& side = m_aSides[s];
            if (bOpenPlay)
                side.keeperFarthest = std::max(side.keeperFarthest, d);
            // The first time in a match he goes well away from his box: what he was doing.
            if (bOpenPlay && d > kFarFromHome && !side.keeperFarFromHome) {
                const CMatchPerson* pHolder = m_Engine.GetBall()->GetHolder();
                std::printf("seed %u: the %s keeper %.0f m out at %u s, %.0f m a frame before (number %d, decision %d, "
                            "action %d, role %d, %s)\n",
                            m_dwSeed, s == 0 ? "home" : "away", d / 100.0, m_Engine.GetMatchTime() / 1000,
                            m_anKeeperLast[s] / 100.0, int(pKeeper->GetSquadPosition()), int(pKeeper->GetDecision()),
                            int(pKeeper->GetAction()), int(pKeeper->GetSpecialRole()),
                            pHolder == pKeeper ? "on the ball"
                            : pHolder          ? "another has the ball"
                                               : "the ball loose");
            }
            side.keeperFarFromHome = side.keeperFarthest > kFarFromHome;
            m_anKeeperLast[s] = d;
            if (bOpenPlay && d > kFarOut) {
                side.keeperFarSeconds += kFrameMs / 1000.0;
                m_adFarStretch[s] += kFrameMs / 1000.0;
                side.keeperLongestFar = std::max(side.keeperLongestFar, m_adFarStretch[s]);
            } else {
                m_adFarStretch[s] = 0;
            }
        }
    }

    // Each man on the pitch's roll standing beyond a line by more than a
    // stride while play goes on: how long he has stood there.
    void MenOffThePitch()
    {
        m_OffPitch.Update(m_Engine, [this](const CMatchPlayer& p, uint32_t dwSince, uint32_t dwFor, bool bPassed) {
            SideFigures& side = m_aSides[SideOf(&p)];
            side.longestOff.Offer({int32_t(dwFor), m_dwSeed, dwSince / 1000});
            side.menOffTooLong += bPassed;
        });
    }

    CMatchEngine& m_Engine;
    uint32_t m_dwSeed = 0;
    SideFigures m_aSides[2];
    tools::OffPitchSpells m_OffPitch;
    // The changes of the stoppage each side is making them at, and its engine time.
    int m_anChangesAtOnce[2] = {};
    uint32_t m_adwLastChange[2] = {};
    PassWatch m_Watch;
    TouchSignature m_Last;
    const CMatchPerson* m_pHolder = nullptr;  // the ball's latest holder
    uint32_t m_dwHeldSince = 0;
    uint8_t m_byEvent = MATCHEVENT_NONE;
    uint32_t m_dwMatchTime = 0;
    double m_adFarStretch[2] = {};
    // Each keeper's target, and since when it stood within kTargetMoved.
    static constexpr int32_t kTargetMoved = 50;
    CVector m_avKeeperTarget[2];
    uint32_t m_adwKeeperTargetSince[2] = {};
    const CMatchPlayer* m_pShooter = nullptr;  // the shot on its way
    const CMatchPlayer* m_pShotKeeper = nullptr;  // the keeper it goes at
    int m_nShotBand = 0, m_nShotLead = 0, m_nKeeperOffset = 0, m_nShotArea = 2;
    uint32_t m_dwShotTime = 0;
    bool m_bKeeperMoved = false;
    bool m_bInGoal = false;
    // The ball's latest crossing into a goal, until the referee gives it.
    struct Crossing {
        const CMatchPlayer* pLast = nullptr;
        int byCause = 0;
        bool bOwn = false;
        int nScore = 0;
        char line[256] = {};
    } m_Crossing;
    const CMatchPlayer* m_pBlocked = nullptr;  // the shooter whose shot came off an opponent
    int m_nBlocker = 0;
    const CMatchPlayer* m_pKicked = nullptr;  // the cross, long ball, clearance or deflection on its way
    int m_nKickKind = 0;
    CVector m_vKickAim, m_vKickStart;
    int32_t m_nKickLine = 0;
    std::vector<std::pair<const CMatchPlayer*, int>> m_aTackleCounts;
    // The kick or deflection followed to its end.
    struct Fate {
        const CMatchPlayer* pKicker = nullptr;
        int kind = 0, course = 0;
        bool bNear = false;
    } m_Fate;
    CVector m_vLastVelocity;  // the loose ball's at the frame before
    const CMatchClub* m_pLastKickClub = nullptr;  // whose kick the ball was last on
    const CMatchPlayer* m_pCrossing = nullptr;     // the side's cross the defenders have not yet cleared
    uint32_t m_adwPassMinute[2] = {};
    uint8_t m_abyPassPeriod[2] = {};
    int32_t m_anKeeperLast[2] = {};
    int m_anPassesAtMinute[2] = {};
};

void Print(const char* name, const SideFigures& f)
{
    const int lost = f.passes - f.completed;
    std::printf(
        "  %s: passes %d, completed %d (%.0f%%), lost %d: to an opponent %d (within 3 m %d, 3-6 m %d, 6-10 m %d, "
        "10-20 m %d, beyond %d; behind the kicker %d), out %d, other %d; kept pass %.1f m; shots %d (on target "
        "%d), goals %d; possession %d%%; tackles %d, fouls %d, booked %d, sent off %d, penalties %d, offside %d; "
        "injured %d (off %d), treated %d; keeper farthest %.1f m, %.0f s beyond 20 m (longest %.0f s)\n",
        name, f.passes, f.completed, f.passes ? 100.0 * f.completed / f.passes : 0.0, lost, f.lostToOpponent,
        f.abyBand[0], f.abyBand[1], f.abyBand[2], f.abyBand[3], f.abyBand[4], f.lostBehind, f.lostOut, f.lostOther,
        f.kept ? f.keptLength / 100.0 / f.kept : 0.0, f.shots, f.onTarget, f.goals, f.possession, f.tackles, f.fouls,
        f.bookings, f.sendingsOff, f.penalties, f.offsides, f.injuries, f.injuredOff, f.treatments,
        f.keeperFarthest / 100.0, f.keeperFarSeconds, f.keeperLongestFar);
}

constexpr size_t kParallel = 2;

bool ReadAll(int fd, void* pData, size_t nSize)
{
    char* p = static_cast<char*>(pData);
    while (nSize > 0) {
        const ssize_t n = read(fd, p, nSize);
        if (n <= 0)
            return false;
        p += n;
        nSize -= size_t(n);
    }
    return true;
}

void Add(SideFigures& total, const SideFigures& f)
{
    total.passes += f.passes, total.completed += f.completed, total.shots += f.shots, total.onTarget += f.onTarget;
    total.lostToOpponent += f.lostToOpponent, total.lostOut += f.lostOut, total.lostOther += f.lostOther;
    for (int b = 0; b < kBandCount; ++b)
        total.abyBand[b] += f.abyBand[b];
    total.lostNearerAim += f.lostNearerAim;
    for (int k = 0; k < 3; ++k)
        total.aTried[k] += f.aTried[k], total.aLost[k] += f.aLost[k];
    total.strikeDelayMs += f.strikeDelayMs;
    for (int b = 0; b < kHeldBandCount; ++b)
        total.aHeld[b] += f.aHeld[b];
    total.heldMs += f.heldMs;
    total.openPlaySeconds += f.openPlaySeconds;
    total.lineGapSum += f.lineGapSum, total.lineFrames += f.lineFrames, total.beyondFrames += f.beyondFrames;
    for (int k = 0; k < 4; ++k)
        total.aRestarts[k] += f.aRestarts[k], total.aRestartSeconds[k] += f.aRestartSeconds[k];
    for (int k = 0; k < 2; ++k)
        total.aChosenSafety[k] += f.aChosenSafety[k], total.aStruckSafety[k] += f.aStruckSafety[k];
    total.tackles += f.tackles, total.fouls += f.fouls, total.bookings += f.bookings;
    total.sendingsOff += f.sendingsOff, total.penalties += f.penalties, total.offsides += f.offsides;
    total.possession += f.possession;
    total.possessionLow = std::min(total.possessionLow, f.possessionLow);
    total.possessionHigh = std::max(total.possessionHigh, f.possessionHigh);
    total.lostBehind += f.lostBehind, total.keptLength += f.keptLength, total.kept += f.kept;
    total.keeperFarthest = std::max(total.keeperFarthest, f.keeperFarthest);
    total.keeperFarSeconds += f.keeperFarSeconds;
    total.keeperLongestFar = std::max(total.keeperLongestFar, f.keeperLongestFar);
    total.keeperFarFromHome += f.keeperFarFromHome;
    total.injuries += f.injuries, total.injuredOff += f.injuredOff, total.treatments += f.treatments;
    total.substitutions += f.substitutions, total.goalless += f.goalless;
    total.forcedSubs += f.forcedSubs, total.secondBookings += f.secondBookings;
    for (int k = 0; k < kSubBands; ++k)
        total.aSubsByFive[k] += f.aSubsByFive[k];
    for (int q = 0; q < kQuarters; ++q)
        total.aShotsByQuarter[q] += f.aShotsByQuarter[q], total.aGoalsByQuarter[q] += f.aGoalsByQuarter[q];
    for (int k = 0; k < kMostAtOnce; ++k)
        total.aChangesAtOnce[k] += f.aChangesAtOnce[k];
    for (int h = 0; h < 2; ++h)
        total.aAddedSeconds[h] += f.aAddedSeconds[h];
    total.mostPassesAMinute = std::max(total.mostPassesAMinute, f.mostPassesAMinute);
    total.farthestShot.Offer(f.farthestShot);
    total.fastestKick.Offer(f.fastestKick);
    total.breakShots += f.breakShots;
    total.menOffTooLong += f.menOffTooLong;
    total.longestOff.Offer(f.longestOff);
    for (int k = 0; k < 8; ++k) {
        total.aShotEnds[k] += f.aShotEnds[k];
        for (int r = 0; r < 4; ++r)
            total.aOutBy[r][k] += f.aOutBy[r][k];
        for (int b = 0; b < kShotBandCount; ++b)
            total.aByBand[b][k] += f.aByBand[b][k];
        for (int l = 0; l < kShotLeadCount; ++l)
            total.aByLead[l][k] += f.aByLead[l][k];
        for (int a = 0; a < kShotAreaCount; ++a)
            total.aByArea[a][k] += f.aByArea[a][k];
        for (int o = 0; o < kKeeperOffsetCount; ++o)
            total.aByKeeper[o][k] += f.aByKeeper[o][k];
    }
    for (int o = 0; o < kKeeperOffsetCount; ++o) {
        SideFigures::KeeperAtStrike& t = total.aKeeperAt[o];
        const SideFigures::KeeperAtStrike& a = f.aKeeperAt[o];
        t.shots += a.shots, t.targetOffset += a.targetOffset, t.toTarget += a.toTarget, t.toPlace += a.toPlace;
        t.timeLeft += a.timeLeft, t.targetAge += a.targetAge;
        for (int k = 0; k < kKeeperDecisionCount; ++k)
            t.aDecision[k] += a.aDecision[k];
        for (int k = 0; k < kKeeperMoveCount; ++k)
            t.aMove[k] += a.aMove[k];
    }
    for (int g = 0; g < 3; ++g)
        total.aGoalSave[g] += f.aGoalSave[g];
    total.goalsKeeperMoved += f.goalsKeeperMoved;
    total.keeperAssessed += f.keeperAssessed, total.keeperToSave += f.keeperToSave;
    for (int b = 0; b < 2; ++b)
        for (int k = 0; k < 6; ++k)
            total.aAfterBlock[b][k] += f.aAfterBlock[b][k];
    for (int k = 0; k < kKickKinds; ++k) {
        for (int e = 0; e < kKickEndCount; ++e)
            total.aKickEnds[k][e] += f.aKickEnds[k][e];
        total.aStartDepth[k] += f.aStartDepth[k];
        total.aAimDepth[k] += f.aAimDepth[k], total.aEndDepth[k] += f.aEndDepth[k];
        total.aLineDepth[k] += f.aLineDepth[k];
    }
    total.boxTackles += f.boxTackles;
    total.ownGoals += f.ownGoals, total.intoOwnNet += f.intoOwnNet;
    total.cornersAfterCross += f.cornersAfterCross;
    for (int k = 0; k < kFateKinds; ++k)
        for (int e = 0; e < kFateCount; ++e) {
            for (int c = 0; c < kCourseCount; ++c)
                total.aFates[k][c][e] += f.aFates[k][c][e];
            total.aNearFates[k][e] += f.aNearFates[k][e];
        }
    for (int b = 0; b < kTurnBandCount; ++b)
        total.aTurns[b] += f.aTurns[b];
    total.deflectedIn += f.deflectedIn, total.deflectedOut += f.deflectedOut, total.deflected += f.deflected;
    for (int k = 0; k < 3; ++k)
        total.aBoxClearances[k] += f.aBoxClearances[k];
    total.boxClearancesPressed += f.boxClearancesPressed;
}


int PlayMatch(uint32_t dwSeed, int club, int away, SideFigures (&sides)[2])
{
    tools::SceneOptions options = tools::MatchSceneOptions(dwSeed, club, away);
    options.width = options.height = 64;
    options.device = false;
    tools::SceneView view;
    if (!view.Setup(options)) {
        std::fprintf(stderr, "matchmeasure: %s\n", view.GetError().c_str());
        return 1;
    }
    CMatchEngine& engine = *view.GetMatch();
    Measure measure(engine, dwSeed);
    engine.SetEventReceiver(&measure);
    const bool bFinished = tools::PlayMatchToFullTime(engine, [&] { measure.AfterTick(); });
    engine.SetEventReceiver(nullptr);
    measure.Finish(sides);
    std::printf("seed %u: %d-%d%s, match time %u s\n", dwSeed, sides[0].goals, sides[1].goals,
                bFinished ? "" : " (not finished)", engine.GetMatchTime() / 1000);
    Print("home", sides[0]);
    Print("away", sides[1]);
    std::fflush(stdout);
    return bFinished ? 0 : 1;
}

// The match of one seed drawn as a player sees it: the first corner and the
// first goal kick as the taker strikes the ball, and the first offside as
// it is given, each to a PNG picture in the folder.
int WriteFrames(uint32_t dwSeed, int club, int away, const std::string& folder)
{
    const tools::SceneOptions options = tools::MatchSceneOptions(dwSeed, club, away);
    tools::SceneView view;
    if (!view.Setup(options)) {
        std::fprintf(stderr, "matchmeasure: %s\n", view.GetError().c_str());
        return 1;
    }
    tools::MatchView match(view);
    tools::MatchViewOptions matchOptions;
    matchOptions.camera = 0;
    if (!match.Setup(matchOptions)) {
        std::fprintf(stderr, "matchmeasure: %s\n", match.GetError().c_str());
        return 1;
    }
    CMatchEngine& engine = match.GetEngine();
    uint32_t dwClock = tools::kMatchClockStart;
    tools::StartMatchClock(engine, dwClock);
    struct Frame {
        const char* name;
        bool written;
    } frames[3] = {{"corner", false}, {"goalkick", false}, {"offside", false}};
    auto write = [&](Frame& frame) {
        if (frame.written)
            return true;
        frame.written = true;
        match.Draw();
        const std::string path = folder + "/" + frame.name + ".png";
        if (!plat::writePng(view.GetTarget(), path)) {
            std::fprintf(stderr, "matchmeasure: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf("%s at %u s: %s\n", frame.name, engine.GetMatchTime() / 1000, path.c_str());
        return true;
    };
    auto offsides = [&engine] {
        int n = 0;
        for (CMatchClub* pClub : {engine.GetHomeClub(), engine.GetAwayClub()})
            n += pClub ? pClub->GetCounters().byOffsides : 0;
        return n;
    };
    uint8_t byLastEvent = engine.GetMatchEvent();
    int nOffsides = offsides();
    for (int t = 0; t < 3 * 3600 * 1000 / int(kFrameMs) && engine.GetMatchEvent() != MATCHEVENT_FULLTIME; ++t) {
        dwClock += kFrameMs;
        engine.UpdateAt(dwClock);
        engine.Get3DEngine()->UpdateCamera(float(kFrameMs) / 1000.0f);
        const uint8_t byEvent = engine.GetMatchEvent();
        bool bWritten = true;
        // The restart is over once the taker has struck the ball.
        if (byLastEvent == MATCHEVENT_CORNER && byEvent == MATCHEVENT_NONE)
            bWritten = write(frames[0]);
        else if (byLastEvent == MATCHEVENT_GOALKICK && byEvent == MATCHEVENT_NONE)
            bWritten = write(frames[1]);
        if (offsides() != nOffsides)
            bWritten = write(frames[2]) && bWritten;
        if (!bWritten)
            return 1;
        byLastEvent = byEvent;
        nOffsides = offsides();
        if (frames[0].written && frames[1].written && frames[2].written)
            return 0;
    }
    for (const Frame& frame : frames)
        if (!frame.written)
            std::printf("no %s in the match of seed %u\n", frame.name, dwSeed);
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: matchmeasure [--seeds N] [--first S] [--club ID] [--away ID] [--frames DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int seeds = 8, first = 1, club = 1, away = 0;
    std::string frames;
    const bool bRead = tools::ParseOptionPairs(argc, argv,
                                               {{"--seeds", 1, 1000, &seeds},
                                                {"--first", 0, 1000000, &first},
                                                {"--club", 1, 65535, &club},
                                                {"--away", 1, 65535, &away}},
                                               [&](const std::string& name, const char* value) {
                                                   if (name != "--frames")
                                                       return false;
                                                   frames = value;
                                                   return !frames.empty();
                                               });
    if (!bRead)
        return Usage();
    if (!frames.empty())
        return WriteFrames(uint32_t(first), club, away, frames);
    // Each match is played in a child process of its own (a second match in
    // one process is not set up afresh), up to two at once; each sends
    // its figures back through a pipe and prints its own lines.
    SideFigures total;
    int matches = 0, goals = 0;
    int homePossession = 0, majorPossession = 0;  // summed over the matches
    int results[3] = {};                          // home wins, draws, away wins
    int quarterShots[2][kQuarters] = {}, quarterGoals[2][kQuarters] = {};
    std::vector<std::pair<pid_t, int>> running;
    auto collect = [&](std::pair<pid_t, int> child) {
        SideFigures sides[2];
        const bool bRead = ReadAll(child.second, sides, sizeof sides);
        close(child.second);
        int status = 0;
        waitpid(child.first, &status, 0);
        if (!bRead || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
        ++matches;
        homePossession += sides[0].possession;
        majorPossession += std::max(sides[0].possession, sides[1].possession);
        ++results[sides[0].goals > sides[1].goals ? 0 : sides[0].goals == sides[1].goals ? 1 : 2];
        for (int s = 0; s < 2; ++s)
            for (int q = 0; q < kQuarters; ++q)
                quarterShots[s][q] += sides[s].aShotsByQuarter[q], quarterGoals[s][q] += sides[s].aGoalsByQuarter[q];
        for (const SideFigures& f : sides) {
            goals += f.goals;
            Add(total, f);
        }
        return true;
    };
    bool bAllPlayed = true;
    for (int n = 0; n < seeds; ++n) {
        if (running.size() == kParallel) {
            bAllPlayed = collect(running.front()) && bAllPlayed;
            running.erase(running.begin());
        }
        int fds[2];
        if (pipe(fds) != 0)
            return 1;
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0)
            return 1;
        if (pid == 0) {
            close(fds[0]);
            SideFigures sides[2];
            const int rc = PlayMatch(uint32_t(first + n), club, away, sides);
            const bool bWritten = rc == 0 && write(fds[1], sides, sizeof sides) == ssize_t(sizeof sides);
            _exit(bWritten ? 0 : 1);
        }
        close(fds[1]);
        running.emplace_back(pid, fds[0]);
    }
    for (const auto& child : running)
        bAllPlayed = collect(child) && bAllPlayed;
    if (matches == 0)
        return 1;
    const double sides = 2.0 * matches;
    std::printf("over %d matches: %.2f goals a match; a side: %.0f passes, %.1f%% completed, %.1f shots (on target "
                "%.1f); lost to an opponent %.0f (within 3 m %.0f, 3-6 m %.0f, behind the kicker %.0f, nearer the aim than the receiver %.0f), "
                "out %.0f, other %.0f; by kind tried/lost to an opponent: passes %.0f/%.0f, crosses %.0f/%.0f, long balls "
                "%.0f/%.0f; kept pass %.1f m; keeper farthest %.1f m, %.0f s beyond 20 m a match, longest %.0f s\n",
                matches, goals / double(matches), total.passes / sides,
                total.passes ? 100.0 * total.completed / total.passes : 0.0, total.shots / sides, total.onTarget / sides,
                total.lostToOpponent / sides, total.abyBand[0] / sides, total.abyBand[1] / sides,
                total.lostBehind / sides, total.lostNearerAim / sides, total.lostOut / sides, total.lostOther / sides,
                total.aTried[0] / sides, total.aLost[0] / sides, total.aTried[1] / sides, total.aLost[1] / sides,
                total.aTried[2] / sides, total.aLost[2] / sides, total.kept ? total.keptLength / 100.0 / total.kept : 0.0, total.keeperFarthest / 100.0,
                total.keeperFarSeconds / sides, total.keeperLongestFar);
    std::printf("possession: the home side %.1f%% on average, the side with more of the ball %.1f%%; a side's share "
                "from %d%% to %d%%\n",
                double(homePossession) / matches, double(majorPossession) / matches, total.possessionLow,
                total.possessionHigh);
    std::printf("kick safety as chosen / at the strike: kept passes %.0f / %.0f, passes lost to an opponent %.0f / %.0f; struck %.0f ms after the choice\n",
                double(total.aChosenSafety[0]) / std::max(1, total.kept), double(total.aStruckSafety[0]) / std::max(1, total.kept),
                double(total.aChosenSafety[1]) / std::max(1, total.lostToOpponent),
                double(total.aStruckSafety[1]) / std::max(1, total.lostToOpponent),
                double(total.strikeDelayMs) / std::max(1, total.aTried[0] + total.aTried[1] + total.aTried[2]));
    int nHeld = 0;
    for (int b = 1; b < kHeldBandCount; ++b)
        nHeld += total.aHeld[b];
    std::printf("time on the ball before a pass, a side: first time %.0f; held under 0.5 s %.0f, 0.5-1 s %.0f, 1-2 s %.0f, "
                "2-4 s %.0f, 4-6 s %.0f, longer %.0f; held %.2f s on average\n",
                total.aHeld[0] / sides, total.aHeld[1] / sides, total.aHeld[2] / sides, total.aHeld[3] / sides,
                total.aHeld[4] / sides, total.aHeld[5] / sides, total.aHeld[6] / sides,
                double(total.heldMs) / 1000.0 / std::max(1, nHeld));
    std::printf("a match: %.1f minutes of open play; restarts (seconds each): throw-ins %.1f (%.0f), goal kicks %.1f "
                "(%.0f), corners %.1f (%.0f), free kicks %.1f (%.0f)\n",
                total.openPlaySeconds / 60.0 / matches, total.aRestarts[0] / double(matches),
                total.aRestartSeconds[0] / std::max(1, total.aRestarts[0]), total.aRestarts[1] / double(matches),
                total.aRestartSeconds[1] / std::max(1, total.aRestarts[1]), total.aRestarts[2] / double(matches),
                total.aRestartSeconds[2] / std::max(1, total.aRestarts[2]), total.aRestarts[3] / double(matches),
                total.aRestartSeconds[3] / std::max(1, total.aRestarts[3]));
    std::printf("on the ball in the opponents' half, a side's most advanced man stood %.1f m onside of their line "
                "on average, beyond it %.0f%% of the time\n",
                total.lineGapSum / std::max(1, total.lineFrames) / 100.0,
                100.0 * total.beyondFrames / std::max(1, total.lineFrames));
    std::printf("a match: %.1f tackles (%.1f in a penalty area), %.1f fouls, %.1f booked, %.2f sent off, %.2f penalties, "
                "%.1f offside\n",
                total.tackles / double(matches), total.boxTackles / double(matches), total.fouls / double(matches), total.bookings / double(matches),
                total.sendingsOff / double(matches), total.penalties / double(matches),
                total.offsides / double(matches));
    std::printf("a side's shots: goal %.1f, held by the keeper %.1f, touched by the keeper %.1f, by another opponent "
                "%.1f, by a team-mate %.1f; out over the goal line %.1f, over a touchline %.1f, other %.1f\n",
                total.aShotEnds[0] / sides, total.aShotEnds[1] / sides, total.aShotEnds[2] / sides,
                total.aShotEnds[3] / sides, total.aShotEnds[4] / sides, total.aShotEnds[5] / sides,
                total.aShotEnds[6] / sides, total.aShotEnds[7] / sides);
    // Each class of shot: how many a side, and the goals, the keeper's
    // touches (held or not), the blocks and the misses over a line.
    auto shotClass = [sides](const char* name, const int (&ends)[kShotEndCount]) {
        int n = 0;
        for (int k = 0; k < kShotEndCount; ++k)
            n += ends[k];
        std::printf(" %s %.2f (goal %.2f, keeper %.2f, blocked %.2f, out %.2f);", name, n / sides, ends[0] / sides,
                    (ends[1] + ends[2]) / sides, ends[3] / sides, (ends[5] + ends[6]) / sides);
    };
    std::printf("a side's shots by distance:");
    for (int b = 0; b < kShotBandCount; ++b)
        shotClass(kShotBandNames[b], total.aByBand[b]);
    std::printf("\na side's shots by where struck:");
    for (int a = 0; a < kShotAreaCount; ++a)
        shotClass(kShotAreaNames[a], total.aByArea[a]);
    std::printf("\na side's shots by what came before:");
    for (int l = 0; l < kShotLeadCount; ++l)
        shotClass(kShotLeadNames[l], total.aByLead[l]);
    std::printf("\na side's shots by the keeper's distance off the line from the ball to the goal:");
    for (int o = 0; o < kKeeperOffsetCount; ++o)
        shotClass(kKeeperOffsetNames[o], total.aByKeeper[o]);
    std::printf("\n");
    for (int o = 0; o < kKeeperOffsetCount; ++o) {
        const SideFigures::KeeperAtStrike& a = total.aKeeperAt[o];
        const double n = std::max(1, a.shots);
        std::printf("the keeper %s off at the strike (%.2f a side): his target %.2f m off the line, he %.2f m from "
                    "it, it %.2f m from his place for the ball; his animation %.0f ms to run, his target standing "
                    "%.0f ms;",
                    kKeeperOffsetNames[o], a.shots / sides, a.targetOffset / n / 100.0, a.toTarget / n / 100.0,
                    a.toPlace / n / 100.0, a.timeLeft / n, a.targetAge / n);
        for (int k = 0; k < kKeeperDecisionCount; ++k)
            std::printf(" %s %.0f%%%s", kKeeperDecisionNames[k], 100.0 * a.aDecision[k] / n,
                        k + 1 < kKeeperDecisionCount ? "," : ";");
        for (int k = 0; k < kKeeperMoveCount; ++k)
            std::printf(" %s %.0f%%%s", kKeeperMoveNames[k], 100.0 * a.aMove[k] / n,
                        k + 1 < kKeeperMoveCount ? "," : "\n");
    }
    std::printf("a side's goals from a shot by the keeper's save assessment: none %.2f, beaten %.2f, to save and "
                "still beaten %.2f; he went for %.2f of them; shots he assessed %.2f, of them to save %.2f\n",
                total.aGoalSave[0] / sides, total.aGoalSave[1] / sides, total.aGoalSave[2] / sides,
                total.goalsKeeperMoved / sides, total.keeperAssessed / sides, total.keeperToSave / sides);
    for (int b = 0; b < 2; ++b)
        std::printf("a side's shots off %s: then a goal %.2f, a corner %.2f, a goal kick %.2f, a throw-in %.2f, "
                    "the defenders' touch %.2f, the attackers' %.2f\n", b == 0 ? "the keeper" : "another opponent",
                    total.aAfterBlock[b][0] / sides, total.aAfterBlock[b][1] / sides, total.aAfterBlock[b][2] / sides,
                    total.aAfterBlock[b][3] / sides, total.aAfterBlock[b][4] / sides, total.aAfterBlock[b][5] / sides);
    for (int k = 0; k < kKickKinds; ++k) {
        int n = 0;
        std::printf("a side's %s ended by:", kKickKindNames[k]);
        for (int e = 0; e < kKickEndCount; ++e) {
            std::printf(" %s %.1f", kKickEnds[e], total.aKickEnds[k][e] / sides);
            n += total.aKickEnds[k][e];
        }
        const double fScale = 100.0 * std::max(1, n);
        std::printf("; from the goal line: struck %.1f m, aimed %.1f m, the opponents' line %.1f m, ended %.1f m\n",
                    double(total.aStartDepth[k]) / fScale, double(total.aAimDepth[k]) / fScale,
                    double(total.aLineDepth[k]) / fScale, double(total.aEndDepth[k]) / fScale);
    }
    const char* const aCauses[8] = {"none", "deflection", "pass", "cross", "shot", "long ball", "clearance", "controlled"};
    const char* const aKinds[4] = {"throw-ins", "goal kicks", "corners", "goals"};
    for (int r = 0; r < 4; ++r) {
        std::printf("a match's %s by the ball's last cause:", aKinds[r]);
        for (int k = 0; k < 8; ++k)
            std::printf(" %s %.2f", aCauses[k], total.aOutBy[r][k] / double(matches));
        if (r == 2)
            std::printf("; after a cross %.2f", total.cornersAfterCross / double(matches));
        if (r == 3)
            std::printf("; last touched by the defending side %.2f", total.intoOwnNet / double(matches));
        std::printf("\n");
    }
    for (int k = 0; k < kFateKinds; ++k) {
        std::printf("a side's open-play %s, by where each would go untouched, then what it met:\n", kFateKindNames[k]);
        for (int c = 0; c < kCourseCount + 1; ++c) {
            const int* pRow = c < kCourseCount ? total.aFates[k][c] : total.aNearFates[k];
            int n = 0;
            for (int e = 0; e < kFateCount; ++e)
                n += pRow[e];
            std::printf("  %s %.2f:", c < kCourseCount ? kCourseNames[c] : "(struck within 25 m of a goal line)",
                        n / sides);
            for (int e = 0; e < kFateCount; ++e)
                std::printf(" %s %.2f%s", kFateNames[e], pRow[e] / sides, e + 1 < kFateCount ? "," : "\n");
        }
    }
    std::printf("a side's deflections of the opponents' kicks off its outfield players: %.2f, turned",
                total.deflected / sides);
    for (int b = 0; b < kTurnBandCount; ++b)
        std::printf(" %s %.2f%s", kTurnBandNames[b], total.aTurns[b] / sides, b + 1 < kTurnBandCount ? "," : ";");
    std::printf(" pace %.0f cm/s before, %.0f after\n", double(total.deflectedIn) / std::max(1, total.deflected),
                double(total.deflectedOut) / std::max(1, total.deflected));
    std::printf("a side's clearances within 16.5 m of its own goal line: across %.2f, forward %.2f, "
                "back %.2f; under pressure %.2f\n",
                total.aBoxClearances[0] / sides, total.aBoxClearances[1] / sides, total.aBoxClearances[2] / sides,
                total.boxClearancesPressed / sides);
    // The counts of a match hang on how long the ball is in play: these
    // compare the play itself with other football whatever its stoppages.
    const double fOpenMinutes = std::max(1.0, total.openPlaySeconds / 60.0);
    int nOutside = 0, nShotsStruck = 0;
    for (int k = 0; k < kShotEndCount; ++k) {
        nOutside += total.aByArea[2][k];
        for (int a = 0; a < kShotAreaCount; ++a)
            nShotsStruck += total.aByArea[a][k];
    }
    const double m = matches;
    std::printf(
        "the match's figures: goals %.2f (goalless %.0f%%), corners %.1f, offsides %.1f, fouls %.1f, booked %.1f, "
        "sent off %.2f, shots a side %.1f (%.0f%% from outside the box), own goals %.2f, goal kicks %.1f, "
        "ball in play %.1f min, added time %.1f + %.1f min, injuries %.2f (taken off %.2f, treated %.2f), "
        "substitutions %.1f; keeper farthest %.1f m, beyond 35 m in %d of %d match sides; farthest shot "
        "%.1f m, fastest kick %.1f m/s, most passes by a side in a minute %d\n",
        goals / m, 100.0 * total.goalless / m, total.aRestarts[2] / m, total.offsides / m, total.fouls / m,
        total.bookings / m, total.sendingsOff / m, total.shots / sides, 100.0 * nOutside / std::max(1, nShotsStruck),
        total.ownGoals / m, total.aRestarts[1] / m, total.openPlaySeconds / 60.0 / m, total.aAddedSeconds[0] / 60.0 / m,
        total.aAddedSeconds[1] / 60.0 / m, total.injuries / m, total.injuredOff / m, total.treatments / m,
        total.substitutions / m, total.keeperFarthest / 100.0, total.keeperFarFromHome, 2 * matches,
        total.farthestShot.value / 100.0, total.fastestKick.value / 100.0, total.mostPassesAMinute);
    std::printf("sent off for a second booking %.2f a match\n", total.secondBookings / m);
    std::printf("the longest shot %.1f m (seed %u at %u s), the fastest kick %.1f m/s (seed %u at %u s); shots "
                "struck at half time or full time %d\n",
                total.farthestShot.value / 100.0, total.farthestShot.seed, total.farthestShot.second,
                total.fastestKick.value / 100.0, total.fastestKick.seed, total.fastestKick.second, total.breakShots);
    std::printf("men beyond a line over %u s of open play %d, the longest %.1f s (seed %u from %u s)\n",
                tools::OffPitchSpells::kTooLongMs / 1000, total.menOffTooLong, total.longestOff.value / 1000.0,
                total.longestOff.seed, total.longestOff.second);
    std::printf("substitutions by five minutes (from 0, the last from 90):");
    for (int k = 0; k < kSubBands; ++k)
        std::printf(" %d", total.aSubsByFive[k]);
    std::printf("; for an injured man %d; stoppages with 1, 2, 3, 4+ changes of a side: %d %d %d %d\n",
                total.forcedSubs, total.aChangesAtOnce[0], total.aChangesAtOnce[1], total.aChangesAtOnce[2],
                total.aChangesAtOnce[3]);
    std::printf("results: home wins %d, draws %d (%.1f%%), away wins %d\n", results[0], results[1],
                100.0 * results[1] / m, results[2]);
    std::printf("a match's shots (goals from them) by quarter hour, home / away:");
    for (int q = 0; q < kQuarters; ++q)
        std::printf(" %d-: %.2f (%.2f) / %.2f (%.2f)%s", q * 15, quarterShots[0][q] / m, quarterGoals[0][q] / m,
                    quarterShots[1][q] / m, quarterGoals[1][q] / m, q + 1 < kQuarters ? ";" : "\n");
    std::printf("a minute of open play: a side %.2f passes, %.3f shots; %.3f goals\n",
                total.passes / 2.0 / fOpenMinutes, total.shots / 2.0 / fOpenMinutes, goals / fOpenMinutes);
    return bAllPlayed ? 0 : 1;
}
