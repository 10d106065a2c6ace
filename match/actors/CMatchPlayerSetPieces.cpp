// The footballer at a stoppage and with a special role: who fetches the
// ball, how the taker plays the restart (or his manager's routine), where
// the second player and the others stand, marking at a set piece, the bench,
// the walk off at half time and full time, and his formation places.
#include "match/actors/CMatchPlayerSetPieces.h"
#include "match/actors/CMatchPlayer.h"

#include "common/DebugLog.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchReferee.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerReactions.h"
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayerOpenPlay.h"

#include <algorithm>
#include <cmath>

namespace {

// A routine step whose x word is this passes to the line-up number in its y word.
constexpr uint16_t kPassStep = 0xFFFF;
// Within this of his place a standing player is there.
constexpr int32_t kInPlace = 70;
// A player going to his place at a throw-in keeps this far from the ball.
constexpr int32_t kThrowInClearance = 1000;
// Within this of his place at a set piece a player is ready for it; a
// marker, whose place moves with his man and who keeps off him, within more.
constexpr int32_t kRestartPlaceReach = 200;
constexpr int32_t kMarkingPlaceReach = 500;
// How far off his goal line a goalkeeper waits for the opponents' corner.
constexpr int32_t kCornerDepth = 100;

bool OnPitch(const CVector& p)
{
    return p.x >= 0 && p.x <= PITCH_LENGTH && p.y >= 0 && p.y <= PITCH_WIDTH;
}

int32_t Distance2D(const CVector& a, const CVector& b)
{
    return IntegerRoot(a.SquaredDistance2D(b));
}

}  // namespace

void CMatchPlayerSetPieces::MakeDecision()
{
    m_Player.m_bMovingTarget = false;
    m_Player.m_bGoingForBall = false;
    m_Player.m_bIllegalPosition = false;
    m_Player.m_bStandReady = false;
    m_Player.UpdateBasePosition();
    if (m_Player.m_bySpecialRole != ROLE_BENCH)
        m_Player.Decisions().UpdatePressure();
    if (!m_Player.KickChoice().MakeAimOverrideDecision() && !m_Player.Reactions().MakeReactionDecision()) {
        const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
        if (m_Player.m_bySpecialRole != ROLE_NONE) {
            MakeSpecialRoleDecision();
        } else if (m_Player.m_Engine.GetMatchPeriod() == MATCHPERIOD_SHOOTOUT) {
            if (m_Player.m_bHasBall) {
                PassToEventPlayer();
            } else if (!GetBallForEventPlayer()) {
                m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
                m_Player.SetDecision(DECISION_POSITION_BASE);
            }
        } else if (byEvent != MATCHEVENT_NONE) {
            if (m_Player.m_bySquadPosition == 0)
                MakeGoalkeeperEventDecision();
            else
                MakeEventDecision();
        } else if (m_Player.m_bySquadPosition == 0) {
            m_Player.Goalkeeper().MakeGoalkeeperDecision();
        } else {
            m_Player.OpenPlay().MakeOpenPlayDecision();
        }
    }
    if (m_Player.m_bHasBall && m_Player.Decisions().CanHandleBall())
        ChooseStandingMoveType(MOVETYPE_HOLD_STAND);
    m_Player.UpdateWalkOut();
}

void CMatchPlayerSetPieces::ChooseStandingMoveType(uint8_t byMoveType)
{
    if (m_Player.m_byMoveType != MOVETYPE_STAND && m_Player.m_byMoveType != byMoveType)
        return;
    m_Player.m_byIntendedMoveType = byMoveType;
    m_Player.m_wIntendedFrameTime = CMatchPlayer::kDefaultFrameTime;
    m_Player.m_bMoveChosen = true;
}

void CMatchPlayerSetPieces::MakeSpecialRoleDecision()
{
    switch (m_Player.m_bySpecialRole) {
    case ROLE_NONE:
        DebugLog(6, "Match Error : CMatchPlayer::MakeSpecialRoleDecision - Special role = NONE ???");
        break;
    case ROLE_FETCHER:
        if (m_Player.m_bHasBall) {
            PassToEventPlayer();
        } else if (!GetBallForEventPlayer()) {
            m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
            m_Player.SetDecision(DECISION_POSITION_BASE);
            HoldRestartUntilInPlace();  // the wall is set before the kick
            // He braces himself once he stands in the wall, not before:
            // the stance is a standing one and would hold him where he is.
            if (!m_Player.m_bNotInPlace)
                ChooseStandingMoveType(MOVETYPE_COVER);
        }
        break;
    case ROLE_EVENT_PLAYER:
        MakeEventPlayerDecision();
        break;
    case ROLE_SECOND_EVENT_PLAYER:
        if (m_Player.m_bHasBall) {
            PassToEventPlayer();
        } else if (!GetBallForEventPlayer()) {
            const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
            m_Player.SetTarget(pReferee ? pReferee->GetSecondEventPosition() : m_Player.m_vBasePosition,
                               CMatchPlayer::kNoFacing);
            m_Player.SetDecision(DECISION_POSITION_BASE);
            if (m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_PENALTY)
                ChooseStandingMoveType(MOVETYPE_CROUCH);
            HoldRestartUntilInPlace();
        }
        break;
    case ROLE_BENCH:
        MakeBenchDecision();
        break;
    default:
        DebugLog(6, "Match Error : CMatchPlayer::MakeSpecialRoleDecision - Default error");
        break;
    }
}

bool CMatchPlayerSetPieces::GetBallForEventPlayer()
{
    const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    if (!pReferee || !pReferee->GetEventPlayer()) {
        DebugLog(6, "Match Error : GetBallForEventPlayer - No event player");
        return false;
    }
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!m_Player.m_bBallChaser || !pBall || pBall->GetHolder())
        return false;
    m_Player.Decisions().GoForBall(false);
    m_Player.m_bNotInPlace = true;
    return true;
}

void CMatchPlayerSetPieces::PassToEventPlayer()
{
    const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    CMatchPlayer* pTaker = pReferee ? pReferee->GetEventPlayer() : nullptr;
    if (!pTaker)
        return;
    m_Player.KickChoice().SetKickTarget(m_Player.m_vPosition);
    if (pTaker == (&m_Player) || !m_Player.KickChoice().TryPassTo(*pTaker)) {
        // Nobody to give it to: he lets it go where he stands.
        if (CMatchBall* pBall = m_Player.m_Engine.GetBall(); pBall && pBall->GetHolder() == (&m_Player)) {
            pBall->SetPossessor(nullptr);
            pBall->RecordTrajectory(m_Player.m_Engine.GetEngineClock(), (&m_Player));
        }
        m_Player.SetDecision(DECISION_POSITION_BASE);
        m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
        return;
    }
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (pBall && pBall->IsPathObstructed(m_Player.m_vPosition, m_Player.GetTarget())) {
        m_Player.SetTarget(m_Player.GetTarget(), CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_BASE);
    }
}

void CMatchPlayerSetPieces::MakeEventDecision()
{
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    if (IsMatchBreak(byEvent)) {
        m_Player.SetDecision(DECISION_POSITION_BASE);
        if (!WalkOffForBreak(m_Player.m_vBasePosition) && !m_Player.m_bHasBall)
            m_Player.m_bNotInPlace = true;
        return;
    }
    if (m_Player.m_bHasBall) {
        switch (byEvent) {
        case MATCHEVENT_NONE:
            DebugLog(6, "Match Error : MakeEventDecision - EVENT_NONE");
            break;
        case MATCHEVENT_KICKOFF: case MATCHEVENT_THROWIN: case MATCHEVENT_GOALKICK: case MATCHEVENT_CORNER:
        case MATCHEVENT_FREEKICK: case MATCHEVENT_DIRECTFREEKICK: case MATCHEVENT_PENALTY:
            PassToEventPlayer();
            break;
        case MATCHEVENT_INJURY:
            // His on-ball pressure is nil while play is stopped, so he takes
            // his place like everyone else.
            PositionForEvent();
            break;
        default:
            DebugLog(6, "Match Error - MakeEventDecision - Defaulted event ?");
            break;
        }
        return;
    }
    switch (byEvent) {
    case MATCHEVENT_NONE:
        DebugLog(6, "Match Error - MakeEventDecision - EVENT_NONE");
        break;
    case MATCHEVENT_KICKOFF:
    case MATCHEVENT_PENALTY:
        if (!GetBallForEventPlayer()) {
            m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
            m_Player.SetDecision(DECISION_POSITION_BASE);
            // A kick-off waits for every man in his own half, a penalty for
            // everyone out of the area.
            HoldRestartUntilInPlace();
        }
        break;
    case MATCHEVENT_THROWIN:
        if (!GetBallForEventPlayer())
            PositionForThrowIn();
        break;
    case MATCHEVENT_GOALKICK: case MATCHEVENT_CORNER: case MATCHEVENT_FREEKICK: case MATCHEVENT_DIRECTFREEKICK:
        if (!GetBallForEventPlayer())
            PositionForEvent();
        break;
    case MATCHEVENT_INJURY:
        PositionForEvent();
        break;
    default:
        DebugLog(6, "Match Error - MakeEventDecision - Defaulted event ?");
        break;
    }
}

void CMatchPlayerSetPieces::MakeEventPlayerDecision()
{
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (byEvent == MATCHEVENT_THROWIN && m_Player.m_bHasBall)
        ChooseStandingMoveType(MOVETYPE_HOLD_STAND);
    if (!pReferee || !pReferee->IsSetupComplete()) {
        const bool bLoose = pBall && !pBall->GetHolder();
        const bool bRestartPending = byEvent != MATCHEVENT_NONE;
        // A keeper does not leave his goal to fetch a ball lying far up the
        // pitch: he is handed a spare at his spot, as for one gone off it.
        const bool bBeyondKeeper =
            bLoose && m_Player.m_bySquadPosition == 0 &&
            m_Player.m_pClub->DistanceFromOwnGoal(pBall->GetPosition().x) > CMatchPlayer::kKeeperRange;
        if (bLoose && !bBeyondKeeper &&
            (m_Player.m_bBallChaser || (bRestartPending && OnPitch(pBall->GetPosition())))) {
            // A ball still on the pitch he fetches himself for his restart.
            m_Player.Decisions().GoForBall(false);
        } else {
            m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
            m_Player.SetDecision(DECISION_POSITION_BASE);
            // One gone off the pitch (into the crowd, the net), or left by the
            // keeper, is replaced: a spare is handed to him once he stands at the spot.
            if (bLoose && m_Player.GetDistanceToTarget() <= kRestartPlaceReach)
                pBall->SetPossessor((&m_Player));
        }
        // The restart is not ready before its taker stands at the spot with the ball.
        m_Player.m_bNotInPlace = !m_Player.m_bHasBall || m_Player.GetDistanceToTarget() > kRestartPlaceReach;
        return;
    }
    m_Player.m_bNotInPlace = false;
    m_Player.KickChoice().SetKickTarget(m_Player.m_vPosition);
    if (TakeSetPieceRoutine())
        return;
    CMatchPlayer* pSecond = pReferee->GetSecondEventPlayer();
    if (pSecond && pSecond->GetClub() != m_Player.m_pClub)
        pSecond = nullptr;  // only a team-mate receives the restart
    const int nZone = m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y);
    switch (byEvent) {
    case MATCHEVENT_NONE:
        DebugLog(6, "Match Error - MakeEventPlayerDecision - EVENT_NONE");
        return;
    case MATCHEVENT_HALFTIME: case MATCHEVENT_FULLTIME: case MATCHEVENT_INJURY:
        DebugLog(6, "Match Error : MakeEventPlayerDecision - EventPlayer set on none event player event");
        return;
    case MATCHEVENT_KICKOFF:
        if (pSecond)
            m_Player.KickChoice().TryPassTo(*pSecond);
        break;
    case MATCHEVENT_THROWIN:
        m_Player.KickChoice().TryPass();
        break;
    case MATCHEVENT_GOALKICK:
        m_Player.KickChoice().TryLongBall();
        m_Player.KickChoice().TryPassToTeamMates();
        break;
    case MATCHEVENT_CORNER:
        if (pSecond)
            m_Player.KickChoice().TryPassTo(*pSecond);
        else
            m_Player.KickChoice().TryCross();
        break;
    case MATCHEVENT_FREEKICK:
        if (nZone <= 3)
            m_Player.KickChoice().TryLongBall();
        else
            m_Player.KickChoice().TryCross();
        m_Player.KickChoice().TryPassToTeamMates();
        break;
    case MATCHEVENT_DIRECTFREEKICK:
        if (nZone == 4)
            m_Player.KickChoice().TryCross();
        else if (nZone == 5)
            m_Player.KickChoice().ChooseShotTarget();
        m_Player.KickChoice().TryPassToTeamMates();
        break;
    case MATCHEVENT_PENALTY:
        m_Player.KickChoice().ChooseShotTarget();
        break;
    default:
        DebugLog(6, "Match Error : MakeEventPlayerDecision - Default event");
        return;
    }
    // Once the referee's patience is gone he takes it whatever is on: a
    // taker who never found a kick he liked held the match up for good.
    if (pReferee->GetRestartPatience() == 0)
        m_Player.KickChoice().TakeRestartAnyway();
}

void CMatchPlayerSetPieces::MakeBenchDecision()
{
    if (IsMatchBreak(m_Player.m_Engine.GetMatchEvent())) {
        WalkOffForBreak(CMatchEngine::kPhysioPoint);
        return;
    }
    m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
    if (m_Player.m_byDecision == DECISION_SUBSTITUTE_BENCH)
        ChooseStandingMoveType(MOVETYPE_SEATED);
}

bool CMatchPlayerSetPieces::WalkOffForBreak(const CVector& place)
{
    m_Player.SetTarget(place, CMatchPlayer::kNoFacing);
    // The way round the tunnel may end short of the place itself.
    const bool bThere = m_Player.GetDistanceToTarget() < kInPlace ||
                        m_Player.m_vPosition.SquaredDistance2D(place) < kInPlace * kInPlace;
    if (!bThere || !CAnimationLibrary::IsStandingMoveType(m_Player.m_byMoveType))
        return false;
    m_Player.SetActive(false);
    return true;
}

void CMatchPlayerSetPieces::MakeGoalkeeperEventDecision()
{
    if (IsMatchBreak(m_Player.m_Engine.GetMatchEvent())) {
        m_Player.SetDecision(DECISION_POSITION_BASE);
        WalkOffForBreak(m_Player.m_vBasePosition);
        return;
    }
    if (m_Player.m_bHasBall) {
        PassToEventPlayer();
    } else if (!GetBallForEventPlayer()) {
        m_Player.SetTarget(GetRestartPlace(), CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_BASE);
        HoldRestartUntilInPlace();
    }
}

CVector CMatchPlayerSetPieces::GetRestartPlace() const
{
    // Against a corner, free kick or throw-in he stands where open play
    // would put him with the ball at the spot. The layout's restart places
    // are drawn for his own side's set pieces (at a corner some 19 m up the
    // pitch), and a keeper left there was far off his line when the ball
    // came in.
    const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    const bool bSetPiece = byEvent == MATCHEVENT_CORNER || byEvent == MATCHEVENT_FREEKICK ||
                           byEvent == MATCHEVENT_DIRECTFREEKICK || byEvent == MATCHEVENT_THROWIN;
    if (!pReferee || !bSetPiece || pReferee->GetRestartClub() != m_Player.m_pClub->GetOpponent())
        return m_Player.m_vBasePosition;
    // At a corner the ball comes from his goal line: he waits a stride off
    // it in the middle of his goal, where both posts and the cross are in
    // reach, rather than at the near post where open play would put him.
    if (byEvent == MATCHEVENT_CORNER)
        return CVector(m_Player.m_pClub->AttacksHighEnd() ? kCornerDepth : PITCH_LENGTH - kCornerDepth, GOAL_CENTRE_Y,
                       0);
    return m_Player.Goalkeeper().GetPlaceInGoal(pReferee->GetEventPosition(), true);
}

bool CMatchPlayerSetPieces::MarkAtStoppage()
{
    const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    const CMatchPlayer* pOpponent = m_Player.m_pMarkedOpponent;
    if (!pOpponent || !pReferee || pOpponent == pReferee->GetEventPlayer() ||
        pReferee->GetRestartClub() == m_Player.m_pClub)
        return false;
    // The more dangerous the man and the tighter the orders, the closer he stands.
    const int nThreat = pOpponent->GetClub()->GetThreatRating(pOpponent->GetSquadPosition());
    const int q = (nThreat + m_Player.m_abyTeamOrders[ORDER_MARKING]) / 2;
    m_Player.SetTarget(m_Player.OpenPlay().GetMarkingPlace(*pOpponent, q), CMatchPlayer::kNoFacing);
    m_Player.SetDecision(DECISION_POSITION_MARK);
    // Only at a set piece does a marker hold the kick back; a throw-in is
    // taken as soon as the thrower is ready.
    m_Player.m_bNotInPlace =
        m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_THROWIN && m_Player.GetDistanceToTarget() > kMarkingPlaceReach;
    return true;
}

void CMatchPlayerSetPieces::PositionForEvent()
{
    if (MarkAtStoppage())
        return;
    if (!OnPitch(m_Player.m_vPosition)) {
        m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_BASE);
        HoldRestartUntilInPlace();
        return;
    }
    const int nZone = m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y);
    if ((nZone == 4 || nZone == 5) && m_Player.m_pOpponentClub) {
        // In front of goal already: he waits there for the ball.
        CVector goal;
        m_Player.m_pOpponentClub->GetGoalPosition(goal);
        m_Player.SetHoldTarget(goal);
        m_Player.SetDecision(nZone == 4 ? DECISION_POSITION_CROSS : DECISION_POSITION_SHOT);
        m_Player.m_bNotInPlace = false;
    } else if (m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_INJURY) {
        m_Player.SetHoldTarget(m_Player.m_vBasePosition);
        m_Player.SetDecision(DECISION_POSITION_SPACE);
    } else {
        // He walks to his side's place for the set piece (the tall men up
        // for a corner, the defence out for a goal kick); the kick waits
        // for him.
        m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_SPACE);
        HoldRestartUntilInPlace();
    }
}

void CMatchPlayerSetPieces::HoldRestartUntilInPlace()
{
    m_Player.m_bNotInPlace = m_Player.GetDistanceToTarget() > kRestartPlaceReach;
}

void CMatchPlayerSetPieces::PositionForThrowIn()
{
    if (MarkAtStoppage())
        return;
    // He comes towards the throw-in as far as his roaming reach allows, but
    // never closer than the clearance from the ball.
    const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    const CVector ball = pReferee ? pReferee->GetEventPosition() : m_Player.m_vBasePosition;
    const int32_t d = Distance2D(m_Player.m_vBasePosition, ball);
    CVector target = m_Player.m_vBasePosition;
    if (d > 0) {
        const int32_t nTowards = std::min(m_Player.m_nRoamingRadius, std::max(0, d - kThrowInClearance));
        target.x += int32_t(int64_t(ball.x - m_Player.m_vBasePosition.x) * nTowards / d);
        target.y += int32_t(int64_t(ball.y - m_Player.m_vBasePosition.y) * nTowards / d);
    }
    m_Player.SetTarget(target, CMatchPlayer::kNoFacing);
    m_Player.SetDecision(DECISION_POSITION_BASE);
    m_Player.m_bNotInPlace = false;
}

void CMatchPlayerSetPieces::SetFormationPosition(const MATCHLAYOUTENTRY& table, int nZone)
{
    if (nZone < 0 || nZone >= FORMATION_ZONES) {
        DebugLog(6, "Match Error : CMatchPlayer::SetFormationPosition - zone %d", nZone);
        return;
    }
    m_Player.m_vFormationStart.Set(table.anSecond[nZone][0], table.anSecond[nZone][1], 0);
    m_Player.m_vFormationSecond.Set(table.anFirst[nZone][0], table.anFirst[nZone][1], 0);
    if (!m_Player.m_pClub->AttacksHighEnd()) {
        m_Player.m_vFormationStart.Set(PITCH_LENGTH - m_Player.m_vFormationStart.x,
                                       PITCH_WIDTH - m_Player.m_vFormationStart.y, 0);
        m_Player.m_vFormationSecond.Set(PITCH_LENGTH - m_Player.m_vFormationSecond.x,
                                        PITCH_WIDTH - m_Player.m_vFormationSecond.y, 0);
    }
    m_Player.m_vFormationDelta.Set((m_Player.m_vFormationSecond.x - m_Player.m_vFormationStart.x) / 100,
                                   (m_Player.m_vFormationSecond.y - m_Player.m_vFormationStart.y) / 100, 0);
    m_Player.m_bFormationInterpolated = true;
}

CVector CMatchPlayerSetPieces::GetFormationPlace(int nPercent) const
{
    return CVector(m_Player.m_vFormationStart.x + nPercent * m_Player.m_vFormationDelta.x,
                   m_Player.m_vFormationStart.y + nPercent * m_Player.m_vFormationDelta.y, 0);
}

bool CMatchPlayerSetPieces::TakeSetPieceRoutine()
{
    if (!m_Player.m_pClub->IsRoutineLive())
        return false;
    const MATCHSETPIECE& routine = m_Player.m_pClub->GetRoutine();
    const int n = m_Player.m_pClub->GetRoutineStep();
    if (n < 0 || n >= std::min<int>(routine.byTargetCount, SETPIECE_TARGETS))
        return false;
    if (routine.awTargetX[n] == kPassStep) {
        CMatchPlayer* pReceiver = m_Player.m_pClub->GetPlayer(routine.awTargetY[n], true);
        if (!pReceiver || pReceiver == (&m_Player))
            return false;
        const bool bPassed = m_Player.KickChoice().TryPassTo(*pReceiver) && m_Player.m_byKickSafety > 0;
        if (!bPassed && !m_Player.KickChoice().TryCrossTo(pReceiver->GetPosition()))
            return false;
        m_Player.m_pDecisionPartner = pReceiver;
    } else {
        // Points are drawn for the club attacking the high end; the words
        // carry signed values, so a point just off the pitch stays on its side.
        CVector point(std::clamp<int32_t>(int16_t(routine.awTargetX[n]), 0, PITCH_LENGTH),
                      std::clamp<int32_t>(int16_t(routine.awTargetY[n]), 0, PITCH_WIDTH), 0);
        if (!m_Player.m_pClub->AttacksHighEnd())
            point.Set(PITCH_LENGTH - point.x, PITCH_WIDTH - point.y, 0);
        bool bTaken;
        switch (m_Player.m_pClub->GetShootingZone(point.x, point.y)) {
        case 0:
            bTaken = m_Player.KickChoice().ChooseShotTarget();
            break;
        case 1:
            bTaken = m_Player.KickChoice().TryCrossTo(point);
            break;
        default:
            bTaken = m_Player.KickChoice().TryLongBallTo(point, 1.0f);
            break;
        }
        if (!bTaken)
            return false;
    }
    return m_Player.m_byKickSafety >= 2;
}

void CMatchPlayerSetPieces::AdvanceSetPieceRoutine()
{
    if (!m_Player.m_pClub->IsRoutineLive())
        return;
    if (m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE && m_Player.m_bySpecialRole != ROLE_EVENT_PLAYER)
        return;
    const MATCHSETPIECE& routine = m_Player.m_pClub->GetRoutine();
    const int n = m_Player.m_pClub->GetRoutineStep();
    const bool bPassStep = n >= 0 && n < SETPIECE_TARGETS && routine.awTargetX[n] == kPassStep;
    if (bPassStep && m_Player.m_pDecisionPartner &&
        m_Player.m_pDecisionPartner->GetSquadPosition() == routine.awTargetY[n])
        m_Player.m_pClub->AdvanceRoutineStep();
    else
        m_Player.m_pClub->EndRoutine();
}

void CMatchPlayerSetPieces::OnPossessionGained()
{
    CheckSetPieceRoutine();
}

void CMatchPlayerSetPieces::CheckSetPieceRoutine()
{
    if (!m_Player.m_pClub->IsRoutineLive() || m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
        return;
    const MATCHSETPIECE& routine = m_Player.m_pClub->GetRoutine();
    const int n = m_Player.m_pClub->GetRoutineStep() - 1;
    const bool bReceiver = n >= 0 && n < SETPIECE_TARGETS && routine.awTargetX[n] == kPassStep &&
                           routine.awTargetY[n] == m_Player.m_bySquadPosition;
    if (!bReceiver)
        m_Player.m_pClub->EndRoutine();
}
