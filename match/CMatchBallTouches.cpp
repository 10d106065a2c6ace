// The ball's touch records: every pass, cross, shot, long ball, clearance,
// control and deflection opens one; the next touch (or the referee's
// decision) closes it, judges how it came out and hands it to the player
// who made it. A goal is credited to the last player of the scoring side
// who played the ball, and the passes just before it become assists.
#include "match/CMatchBall.h"

#include "common/DebugLog.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchAssistantReferee.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Random.h"
#include "world/people/CPlayerDatabase.h"
#include "match/actors/CMatchPlayerTouches.h"
#include "match/CMatchEngineRules.h"

namespace {

// A shot whose way leaves the pitch between these y values low enough is on target.
constexpr int32_t kOnTargetLow = 3334;
constexpr int32_t kOnTargetHigh = 4166;
constexpr int32_t kOnTargetHeight = 284;
// How many records before a goal may be assists.
constexpr int kAssistRecords = 3;

// The match events the touches raise, and their details.
enum : uint8_t {
    EVENT_PASS = 5,
    EVENT_WHISTLE = 10,
    EVENT_HAT_TRICK = 13,
    EVENT_SHOT = 14,
    EVENT_PENALTY = 17,
    EVENT_BALL_CLOSED = 21,
    EVENT_PASSING_MOVE = 25,
    EVENT_GOOD_MOVE = 26,
    EVENT_SAVE = 28,
    EVENT_GOAL_MOUTH = 29
};
enum : uint8_t { PASS_LONG_KEPT = 0, PASS_LOST = 1, PASS_VERY_LONG_KEPT = 2, PASS_LONG_LOST = 3 };
// The passing moves told: 9, 12 and 15 touches in a row; the first two only
// now and then, the last always.
constexpr uint8_t kPassingMoveShort = 9, kPassingMoveLong = 12, kPassingMoveFull = 15;
constexpr int kPassingMoveChance = 50;  // told when a draw of 0..99 is above this
constexpr int kLostPassChance = 80;     // a lost pass is told when a draw of 0..99 is above this
constexpr int kSaveChance = 30;         // a save is told as a save, not a stop, above this
// Squared planar distances (cm) from which a pass is told: 20 m and 25 m.
constexpr int64_t kLongPass = 4000000, kVeryLongPass = 6250000;
// The goals a scorer had before this one that make it a hat-trick.
constexpr int kHatTrickBefore = 2;
// Pressure from which a shot is told as snatched at the keeper.
constexpr uint8_t kHurriedPressure = 2;
// A shot that reached the keeper is told this long after at the latest,
// unless the ball is still flying at his goal.
constexpr uint32_t kHeldShotMs = 1000;
// The goal area, from the centre of the goal line.
constexpr int32_t kGoalAreaDepth = 550, kGoalAreaHalfWidth = 916;

// The footballer behind a person; none for anybody else.
CMatchPlayer* FootballerOf(CMatchPerson* pPerson)
{
    return dynamic_cast<CMatchPlayer*>(pPerson);
}

bool IsPassCause(uint8_t byCause)
{
    return byCause == BALLCAUSE_PASS || byCause == BALLCAUSE_CROSS || byCause == BALLCAUSE_LONGBALL;
}

const CMatchClub* ClubOf(CMatchPerson* pPerson)
{
    const CMatchPlayer* p = FootballerOf(pPerson);
    return p ? p->GetClub() : nullptr;
}

void HandTo(BALLTOUCHRECORD& touch)
{
    if (CMatchPlayer* p = FootballerOf(touch.pPlayer))
        p->Touches().AddBallInfo(touch);
}

void TakeBack(BALLTOUCHRECORD& touch)
{
    if (CMatchPlayer* p = FootballerOf(touch.pPlayer))
        p->Touches().RemoveBallInfo(touch);
}

// The goalkeeper of a side: its first player on the pitch.
CMatchPlayer* KeeperOf(const CMatchClub* pClub)
{
    return pClub ? pClub->GetSlot(0) : nullptr;
}

CMatchPlayer* OpposingKeeper(CMatchPerson* pPerson)
{
    const CMatchClub* pClub = ClubOf(pPerson);
    return KeeperOf(pClub ? pClub->GetOpponent() : nullptr);
}

// How a touch was struck: 0 first time at a moving ball, 1 a header, 2 any other.
uint8_t KindOfTouch(const CMatchPerson* pPlayer)
{
    const auto* p = dynamic_cast<const CMatchPlayer*>(pPlayer);
    if (!p)
        return BALLKIND_OTHER;
    if (p->IsMovingTarget())
        return BALLKIND_FIRST_TIME;
    return p->GetKickKind() == CMatchPlayer::KICKKIND_HEADER ? BALLKIND_HEADER : BALLKIND_OTHER;
}

// A pass is rated only when it was played in the opponents' half.
bool IsInAttackingHalf(const CMatchPerson* pPasser, const CVector& at)
{
    const auto* p = dynamic_cast<const CMatchPlayer*>(pPasser);
    const CMatchClub* pClub = p ? p->GetClub() : nullptr;
    if (!pClub)
        return false;
    return pClub->AttacksHighEnd() ? at.x > PITCH_LENGTH / 2 : at.x < PITCH_LENGTH / 2;
}

// A scorer who has played for his club this season, from the start or as a
// substitute: his goal is told as a move of his side's, the goal itself by
// the referee; a newcomer's by how he struck it.
bool HasPlayedThisSeason(const CMatchPerson* pScorer)
{
    const auto* p = dynamic_cast<const CMatchPlayer*>(pScorer);
    const CPlayerDatabase* pRecord = p ? p->GetRecord() : nullptr;
    return pRecord && (pRecord->GetSeasonStarts() > 0 || pRecord->GetSeasonSubstituteAppearances() > 0);
}

}  // namespace

CMatchPerson* CMatchBall::GetCreditedScorer() const
{
    const CMatchPlayer* pToucher = FootballerOf(m_pLastToucher);
    const CMatchPlayer* pKicker = FootballerOf(m_pLastKicker);
    if (!pToucher || !pKicker)
        return m_pLastToucher;
    const bool bDeflectedShot = pKicker->GetClub() != pToucher->GetClub() && m_byLastKickCause == BALLCAUSE_SHOT &&
                                m_byLastCause == BALLCAUSE_DEFLECTION;
    return pToucher->GetSquadPosition() == 0 || bDeflectedShot ? m_pLastKicker : m_pLastToucher;
}

void CMatchBall::Tell(uint8_t byCode, uint8_t byDetail)
{
    ITEMMATCHEVENTINFORMATION& event = m_Engine.GetEventRecord();
    event.dwMatchTime = m_Engine.GetEngineClock();
    event.dwGameTime = m_Engine.GetMatchTime();
    event.byEvent = byCode;
    event.byDetail = byDetail;
    m_Engine.SendMatchEvent();
}

void CMatchBall::Tell(uint8_t byCode, uint8_t byDetail, CMatchPerson* pPerson, CMatchPerson* pSecond)
{
    ITEMMATCHEVENTINFORMATION& event = m_Engine.GetEventRecord();
    event.pPerson = pPerson;
    event.pSecondPerson = pSecond;
    Tell(byCode, byDetail);
}

void CMatchBall::CountPassingMove(const BALLTOUCHRECORD& touch, CMatchPerson* pNewToucher)
{
    const CMatchClub* pClub = ClubOf(touch.pPlayer);
    if (!pClub || pClub != ClubOf(pNewToucher) || m_Engine.GetMatchEvent() != MATCHEVENT_NONE) {
        m_byPassingMove = 0;
        return;
    }
    // A move is one side's: a count kept through advantage is the fouled
    // side's, and starts again when the other side plays on with the ball.
    if (pClub != m_pPassingMoveClub) {
        m_byPassingMove = 0;
        m_pPassingMoveClub = pClub;
    }
    // A move counts the passes that reach a team-mate, from the moment the
    // side won the ball; a man's own touches on it are no passes.
    if (!IsPassCause(touch.byCause) || pNewToucher == touch.pPlayer)
        return;
    if (m_byPassingMove < UINT8_MAX)
        ++m_byPassingMove;
    if (m_Engine.Rules().IsPlayCalledDead())
        return;  // counted, but a move after the call is no move to tell
    // The draw is the telling's own, so that it never moves the play. The
    // move is told with its last pass, so that the crowd and the commentary
    // know whose move it is.
    if (m_byPassingMove == kPassingMoveShort || m_byPassingMove == kPassingMoveLong) {
        if (plat::tellRand() % 100 > kPassingMoveChance)
            Tell(EVENT_PASSING_MOVE, m_byPassingMove == kPassingMoveShort ? 0 : 1, touch.pPlayer, pNewToucher);
    } else if (m_byPassingMove == kPassingMoveFull) {
        Tell(EVENT_PASSING_MOVE, 2, touch.pPlayer, pNewToucher);
    }
}

void CMatchBall::TellPassClosed(const BALLTOUCHRECORD& touch, CMatchPerson* pNewToucher, bool bKept)
{
    if (!touch.pPlayer || m_Engine.GetMatchEvent() != MATCHEVENT_NONE || m_Engine.Rules().IsPlayCalledDead())
        return;
    // A corner or a throw-in is told as its restart, kept or lost, not as a pass.
    const uint8_t byRestart = m_Engine.GetFollowedRestart();
    if ((byRestart == MATCHEVENT_CORNER || byRestart == MATCHEVENT_THROWIN) &&
        touch.pPlayer == m_Engine.GetRestartTaker())
        return;
    const bool bRated = IsInAttackingHalf(touch.pPlayer, touch.vStart);
    if (bKept) {
        // Met first time or headed on, it is told by what he does with it.
        if (!bRated || !pNewToucher || pNewToucher == touch.pPlayer || KindOfTouch(pNewToucher) != BALLKIND_OTHER)
            return;
        const int64_t d = int64_t(touch.vStart.SquaredDistance2D(pNewToucher->GetPosition()));
        if (d > kVeryLongPass)
            Tell(EVENT_PASS, PASS_VERY_LONG_KEPT, touch.pPlayer, pNewToucher);
        else if (d > kLongPass)
            Tell(EVENT_PASS, PASS_LONG_KEPT, touch.pPlayer, pNewToucher);
        return;
    }
    if (bRated && int64_t(touch.vStart.SquaredDistance2D(m_vPosition)) > kVeryLongPass)
        Tell(EVENT_PASS, PASS_LONG_LOST, touch.pPlayer, nullptr);
    else if (plat::tellRand() % 100 > kLostPassChance)
        Tell(EVENT_PASS, PASS_LOST, touch.pPlayer, pNewToucher);
}

void CMatchBall::TellShotReached(const BALLTOUCHRECORD& touch, CMatchPerson* pKeeper)
{
    CMatchPerson* pShooter = touch.pPlayer;
    CMatchPlayer* pFaced = OpposingKeeper(pShooter);
    const uint8_t byAction = pKeeper->GetAction();
    const bool bHeader = touch.byKind == BALLKIND_HEADER;
    if (byAction != ACTION_CONTROLLING && byAction != ACTION_CATCHING) {
        // Off the keeper without his holding it.
        if (bHeader)
            HoldShotLine(EVENT_SHOT, 2, pShooter, pFaced);
        else
            HoldShotLine(EVENT_BALL_CLOSED, 2, pShooter, pFaced);
        return;
    }
    const auto* pFootballer = dynamic_cast<const CMatchPlayer*>(pShooter);
    if (bHeader)
        HoldShotLine(EVENT_SHOT, 2, pShooter, pFaced);
    else if (pFootballer && pFootballer->GetPressureLevel() >= kHurriedPressure)
        HoldShotLine(EVENT_SAVE, 1, pShooter, pFaced);
    else if (plat::tellRand() % 100 > kSaveChance)
        HoldShotLine(EVENT_SAVE, 0, pShooter, pFaced);
    else
        HoldShotLine(EVENT_WHISTLE, 3, pShooter, pFaced);
}

void CMatchBall::HoldShotLine(uint8_t byCode, uint8_t byDetail, CMatchPerson* pShooter, CMatchPerson* pKeeper)
{
    TellHeldShotNow();
    m_HeldShot = {byCode, byDetail, pShooter, pKeeper, m_Engine.GetEngineClock()};
}

void CMatchBall::TellHeldShotNow()
{
    if (!m_HeldShot.byCode)
        return;
    const HELDSHOTLINE held = m_HeldShot;
    m_HeldShot = HELDSHOTLINE{};
    Tell(held.byCode, held.byDetail, held.pShooter, held.pKeeper);
}

void CMatchBall::TellHeldShot()
{
    if (!m_HeldShot.byCode || m_Engine.GetEngineClock() - m_HeldShot.dwReached < kHeldShotMs)
        return;
    const auto* pKeeper = dynamic_cast<const CMatchPlayer*>(m_HeldShot.pKeeper);
    const CMatchClub* pKeepers = pKeeper ? pKeeper->GetClub() : nullptr;
    if (pKeepers && pKeepers->HasShotAlarm())
        return;  // still flying at his goal
    if (pKeepers && m_pHolder != pKeeper) {
        // Loose in his goal area (fumbled, or rolling along the line) it
        // may yet go in.
        CVector goal;
        pKeepers->GetGoalPosition(goal);
        if (std::abs(m_vPosition.x - goal.x) <= kGoalAreaDepth &&
            std::abs(m_vPosition.y - goal.y) <= kGoalAreaHalfWidth)
            return;
    }
    TellHeldShotNow();
}

void CMatchBall::TellShotOut(const BALLTOUCHRECORD& touch)
{
    CMatchPerson* pShooter = touch.pPlayer;
    CMatchPlayer* pFaced = OpposingKeeper(pShooter);
    if (touch.byKind == BALLKIND_HEADER) {
        Tell(EVENT_SHOT, 6, pShooter, pFaced);
    } else if (m_Engine.GetFollowedRestart() == MATCHEVENT_PENALTY && m_Engine.GetRestartTaker()) {
        // A penalty gone wide or over: the taker and the keeper he faced.
        CMatchPlayer* pTaker = m_Engine.GetRestartTaker();
        Tell(EVENT_PENALTY, 6, pTaker, OpposingKeeper(pTaker));
    } else {
        Tell(EVENT_BALL_CLOSED, 1, pShooter, pFaced);
    }
}

void CMatchBall::TellGoal(const BALLTOUCHRECORD& touch, const CMatchClub* pRestartClub)
{
    CMatchPerson* pScorer = touch.pPlayer;
    // A shot into his own net is told as the own goal it is, with the call.
    if (ClubOf(pScorer) == pRestartClub)
        return;
    const auto* pFootballer = dynamic_cast<const CMatchPlayer*>(pScorer);
    CMatchPlayer* pFaced = KeeperOf(pRestartClub);
    // His goals before this one: it is handed to him when the record closes.
    if (pFootballer && pFootballer->GetGoals() == kHatTrickBefore) {
        Tell(EVENT_HAT_TRICK, 0, pScorer, pFaced);
        return;
    }
    // Only a goal struck in the box, in open play, is told as the run into it.
    const uint8_t byRestart = m_Engine.GetFollowedRestart();
    const bool bFromRestart = byRestart == MATCHEVENT_DIRECTFREEKICK || byRestart == MATCHEVENT_PENALTY;
    const CMatchClub* pScorers = ClubOf(pScorer);
    if (HasPlayedThisSeason(pScorer) && !bFromRestart && pScorers && pScorers->IsInAttackedPenaltyArea(touch.vStart)) {
        Tell(EVENT_GOOD_MOVE, 0, pScorer, pFaced);
        return;
    }
    switch (touch.byKind) {
    case BALLKIND_FIRST_TIME:
        Tell(EVENT_GOAL_MOUTH, 0, pScorer, pFaced);
        return;
    case BALLKIND_HEADER:
        Tell(EVENT_SHOT, 1, pScorer, pFaced);
        return;
    default:
        break;
    }
    // Straight from the restart that is still being followed.
    CMatchPlayer* pTaker = m_Engine.GetRestartTaker();
    if (m_Engine.GetFollowedRestart() == MATCHEVENT_DIRECTFREEKICK && pTaker)
        Tell(EVENT_WHISTLE, 2, pTaker, pFaced);
    else if (m_Engine.GetFollowedRestart() == MATCHEVENT_PENALTY && pTaker)
        Tell(EVENT_PENALTY, 4, pTaker, pFaced);
    else
        Tell(EVENT_BALL_CLOSED, 0, pScorer, pFaced);
}

void CMatchBall::ClearBallInfo()
{
    for (BALLTOUCHRECORD& touch : m_aTouches)
        touch = BALLTOUCHRECORD{};
    m_nCurrentTouch = -1;
}

BALLTOUCHRECORD& CMatchBall::OpenTouch()
{
    m_nCurrentTouch = (m_nCurrentTouch + 1) % kTouchSlots;
    BALLTOUCHRECORD& touch = m_aTouches[m_nCurrentTouch];
    touch = BALLTOUCHRECORD{};
    return touch;
}

void CMatchBall::CloseTouch()
{
    if (m_nCurrentTouch >= 0)
        HandTo(m_aTouches[m_nCurrentTouch]);
    ClearBallInfo();
}

void CMatchBall::StartBallInfo(uint8_t byCause, CMatchPerson* pPlayer)
{
    // A shot off the keeper is clear of going in once another man plays the
    // ball; one that only comes off him may still go in, the shooter's goal.
    if (pPlayer != m_HeldShot.pKeeper && byCause != BALLCAUSE_DEFLECTION)
        TellHeldShotNow();
    EndBallInfo(pPlayer);
    if (!pPlayer) {
        if (byCause != BALLCAUSE_DEFLECTION) {
            DebugLog(0, "CMatchBall::StartBallInfo - Player is null, but not a delfelction");
            return;
        }
        BALLTOUCHRECORD& touch = OpenTouch();
        touch.byCause = byCause;
        touch.vStart = m_vPosition;
        m_byLastCause = byCause;
        return;
    }
    const bool bOpenPlay = m_Engine.GetMatchEvent() == MATCHEVENT_NONE;
    // A restart's taker is the kicker too: a penalty parried in is his goal.
    const CMatchPlayer* pKicker = FootballerOf(pPlayer);
    const bool bTaker = pKicker && pKicker->GetSpecialRole() == ROLE_EVENT_PLAYER;
    // A restart starts a new move: the passes before the stoppage, kept
    // through an advantage that came to nothing, are no part of it.
    if (bTaker && !bOpenPlay)
        m_byPassingMove = 0;
    if (byCause >= BALLCAUSE_PASS && byCause <= BALLCAUSE_CLEARANCE && (bOpenPlay || bTaker)) {
        m_pLastKicker = pPlayer;
        m_byLastKickCause = byCause;
        m_dwLastKickTime = m_Engine.GetEngineClock();
    }
    if (byCause >= BALLCAUSE_DEFLECTION && byCause <= BALLCAUSE_CONTROLLED) {
        m_pLastToucher = pPlayer;
        if (pPlayer != m_pTakerBeforeAnotherTouch)
            m_pTakerBeforeAnotherTouch = nullptr;
        const CMatchPlayer* pFootballer = FootballerOf(pPlayer);
        if (bOpenPlay || (pFootballer && pFootballer->GetSpecialRole() == ROLE_EVENT_PLAYER)) {
            BALLTOUCHRECORD& touch = OpenTouch();
            touch.byCause = byCause;
            touch.vStart = pPlayer->GetPosition();
            touch.pPlayer = pPlayer;
            touch.byKind = KindOfTouch(pPlayer);
        }
    }
    m_byLastCause = byCause;
}

void CMatchBall::EndBallInfo(CMatchPerson* pNewToucher)
{
    if (m_nCurrentTouch < 0)
        return;
    BALLTOUCHRECORD& touch = m_aTouches[m_nCurrentTouch];
    if (touch.dwLink != 0)
        return;  // closed already; no touch was opened after it
    if (!touch.pPlayer && touch.byCause != BALLCAUSE_DEFLECTION)
        DebugLog(0, "EndBallInfo Player is NULL");
    CountPassingMove(touch, pNewToucher);
    touch.vEnd = m_vPosition;
    if (touch.byCause == BALLCAUSE_SHOT) {
        const bool bOnTarget = m_vExitPoint.y >= kOnTargetLow && m_vExitPoint.y <= kOnTargetHigh &&
                               m_vExitPoint.z <= kOnTargetHeight;
        touch.byResult = bOnTarget ? 0 : 1;
        const auto* pKeeper = dynamic_cast<const CMatchPlayer*>(pNewToucher);
        // Reached after a call or its whistle, the shot is no shot: play was dead.
        const bool bLive = m_Engine.GetMatchEvent() == MATCHEVENT_NONE && !m_Engine.Rules().IsPlayCalledDead();
        if (touch.pPlayer && pKeeper && pKeeper->GetSquadPosition() == 0 &&
            ClubOf(pNewToucher) != ClubOf(touch.pPlayer) && bLive)
            TellShotReached(touch, pNewToucher);
    } else if (IsPassCause(touch.byCause)) {
        const bool bKept = !touch.pPlayer || (pNewToucher && ClubOf(pNewToucher) == ClubOf(touch.pPlayer));
        touch.byResult = bKept ? 0 : 1;
        TellPassClosed(touch, pNewToucher, bKept);
    }
    if (touch.pPlayer)
        HandTo(touch);
}

void CMatchBall::EndBallInfoForCause(uint8_t byRefereeCause, const CMatchClub* pRestartClub)
{
    // A shot the keeper touched on its way in is told as the goal alone.
    if (byRefereeCause == CAUSE_GOAL)
        m_HeldShot = HELDSHOTLINE{};
    else
        TellHeldShotNow();
    if (m_nCurrentTouch < 0)
        return;
    BALLTOUCHRECORD& touch = m_aTouches[m_nCurrentTouch];
    // A record handed over already is judged again: its earlier count gives way.
    if (touch.dwLink != 0 && (IsPassCause(touch.byCause) || touch.byCause == BALLCAUSE_SHOT))
        TakeBack(touch);
    touch.dwLink = 0;
    touch.vEnd = m_vPosition;
    // Advantage played to the side on the ball: its move goes on.
    const CMatchReferee* pReferee = m_Engine.GetReferee();
    if (!pReferee || !pReferee->IsAdvantagePending() || ClubOf(touch.pPlayer) != pRestartClub)
        m_byPassingMove = 0;
    switch (byRefereeCause) {
    case CAUSE_BALL_OFF_END:
    case CAUSE_BALL_OFF_SIDE:
        if (IsPassCause(touch.byCause) || touch.byCause == BALLCAUSE_SHOT)
            touch.byResult = 1;
        if (touch.byCause == BALLCAUSE_SHOT && touch.pPlayer)
            TellShotOut(touch);
        else if (touch.byCause == BALLCAUSE_DEFLECTION && !touch.pPlayer)
            Tell(touch.byKind == BALLKIND_HEADER ? EVENT_SHOT : EVENT_BALL_CLOSED,
                 touch.byKind == BALLKIND_HEADER ? 3 : 5, nullptr, nullptr);
        break;
    case CAUSE_GOAL: {
        const bool bOfRestartClub = ClubOf(touch.pPlayer) == pRestartClub;
        if (touch.byCause == BALLCAUSE_SHOT) {
            touch.byResult = 2;
            if (touch.pPlayer)
                TellGoal(touch, pRestartClub);
            // The passes of the scorer's side just before the shot are assists.
            const CMatchClub* pScorers = ClubOf(touch.pPlayer);
            for (int k = 1; k <= kAssistRecords; ++k) {
                BALLTOUCHRECORD& before = m_aTouches[(m_nCurrentTouch - k + kTouchSlots) % kTouchSlots];
                if (!IsPassCause(before.byCause) || !before.pPlayer || ClubOf(before.pPlayer) != pScorers)
                    continue;
                TakeBack(before);
                before.byCause = BALLCAUSE_PASS;
                before.byResult = 2;
                before.dwLink = 0;
                HandTo(before);
            }
        } else if (touch.byCause >= BALLCAUSE_PASS && touch.pPlayer) {
            // A ball played into the goal by the scoring side is his goal;
            // one played in by the defending side is an own goal, not a shot.
            touch.byCause = bOfRestartClub ? BALLCAUSE_PASS : BALLCAUSE_SHOT;
            touch.byResult = bOfRestartClub ? 1 : 2;
        } else if (bOfRestartClub || !touch.pPlayer) {
            // Touched in last by a defender: the last shot or pass of the
            // scoring side before it is credited with the goal.
            for (int k = 0; k < kTouchSlots - 1; ++k) {
                BALLTOUCHRECORD& before = m_aTouches[(m_nCurrentTouch - k + kTouchSlots) % kTouchSlots];
                if (before.byCause < BALLCAUSE_PASS || before.byCause > BALLCAUSE_LONGBALL || !before.pPlayer ||
                    ClubOf(before.pPlayer) == pRestartClub)
                    continue;
                TakeBack(before);
                before.byCause = BALLCAUSE_SHOT;
                before.byResult = 2;
                before.dwLink = 0;
                before.vEnd = m_vPosition;
                HandTo(before);
                ClearBallInfo();
                return;
            }
            DebugLog(0, "[CMatchBall::EndBallInfoForCause - Cant credit any player with goal!");
            ClearBallInfo();
            return;
        } else {
            touch.byCause = BALLCAUSE_SHOT;
            touch.byResult = 2;
        }
        break;
    }
    default:
        if (byRefereeCause >= CAUSE_COUNT)
            DebugLog(0, "[MatchBall::EndBallInfoForCause] - Default Cause: %d", int(byRefereeCause));
        break;
    }
    CloseTouch();
}
