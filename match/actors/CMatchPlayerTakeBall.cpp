// The footballer meets a moving ball. Once he knows where and when he can
// reach it, he tries in turn: the goalkeeper's save, a first-time kick (a
// pass, shot or clearance struck as the ball arrives, with the foot or the
// head), a header that sends it on, control on the move and, with the ball
// all but at his feet, the plain control. Each is a contact animation chosen
// to meet the ball; it stands only when the ball is his to play (nobody it
// was played to gets there first), and the ball is then played to the
// contact point, where the contact step touches, strikes or deflects it.
#include "match/actors/CMatchPlayerTakeBall.h"
#include "match/actors/CMatchPlayer.h"

#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayerKicking.h"
#include "match/actors/CMatchPlayerTackles.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerSetPieces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Library actions of the contact animations.
constexpr uint8_t kActionControl = 6;
constexpr uint8_t kActionControlTurn = 7;
constexpr uint8_t kActionControlOnMove = 8;
constexpr uint8_t kActionStrikeShort = 26;
constexpr uint8_t kActionStrikeLong = 27;
constexpr uint8_t kActionRunningStrikeShort = 28;
constexpr uint8_t kActionRunningStrikeLong = 29;

// A first-time kick this far or more is struck with the harder animations.
constexpr int32_t kLongStrike = 1500;
// Whatever his skill, a strike animation has this chance to be tried.
constexpr int kMinimumStrikeChance = 10;
// The kick kinds a contact gives: the foot, the head.
constexpr uint8_t kKickKindFoot = 1;
constexpr uint8_t kKickKindHeader = 2;
// A moving ball adds this share of its speed to the kick or header.
constexpr double kMovingBallShare = 0.3;
// The rating a first-time kick must beat by his pressure level 0..3: a
// player left alone does better to control the ball first.
constexpr float kMovingKickRatings[4] = {1.5f, 1.0f, 0.5f, 0.2f};
constexpr float kAnyKick = -9999999.0f;
// A header is laid off to the team-mate nearest the ball when he meets it
// this close to where he stands.
constexpr int32_t kLayOffReach = 200;
// An opponent nearer the control point than this makes him turn away.
constexpr int32_t kControlThreshold = 500;
// With the ball he keeps this far inside the lines.
constexpr int32_t kBallEdgeMargin = 400;
// A keeper diving along his line may end this far (cm) behind it, between
// the posts' inner faces (this far from the goal's middle), and no nearer
// the net than a person keeps from anything in his way.
constexpr int32_t kDiveBehindLine = 100;
constexpr int32_t kInsidePostsHalfWidth = 416;
constexpr int32_t kNetMargin = 25;

int32_t Distance2D(const CVector& a, const CVector& b)
{
    return IntegerRoot(a.SquaredDistance2D(b));
}

bool InsidePitch(const CVector& p, int32_t nMargin)
{
    return p.x > nMargin && p.x < PITCH_LENGTH - nMargin && p.y > nMargin && p.y < PITCH_WIDTH - nMargin;
}

bool OnPitch(const CVector& p)
{
    return p.x >= 0 && p.x <= PITCH_LENGTH && p.y >= 0 && p.y <= PITCH_WIDTH;
}

CVector Along(const CVector& from, double fAngle, int32_t nLength)
{
    return CVector(from.x + TruncateToInt(std::sin(fAngle) * nLength),
                   from.y + TruncateToInt(std::cos(fAngle) * nLength), 0);
}

}  // namespace

bool CMatchPlayerTakeBall::IsBallComingTowards() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return false;
    const CVector toMe = m_Player.m_vPosition - pBall->GetPosition();
    const CVector& v = pBall->GetVelocity();
    return int64_t(v.x) * toMe.x + int64_t(v.y) * toMe.y >= 1;
}

bool CMatchPlayerTakeBall::TryTakeBall(int32_t nReach, bool bImmediate)
{
    // Every way of meeting the ball is an animation: without a body to play
    // it there is nothing to weigh up.
    if (!m_Player.m_pModel)
        return false;
    const uint8_t byAction = m_Player.m_byAction;
    if (nReach < 400 && m_Player.Kicking().TrySavingBall(nReach))
        return m_Player.m_byAction == ACTION_DIVING || KeepContact(byAction);
    if (!bImmediate) {
        if (nReach < 450 && TryFirstTimeKick())
            return true;
        if (TryHeader() || TryBodyControl())
            return true;
    }
    return nReach < 100 && TryControlBall();
}

bool CMatchPlayerTakeBall::KeepContact(uint8_t byAction)
{
    if (m_Player.Tackles().ContestBall(true))
        return true;
    m_Player.CancelPendingAnimation();
    m_Player.SetAction(byAction);
    return false;
}

void CMatchPlayerTakeBall::TakeKickContact()
{
    m_Player.m_vKickPoint = m_Player.m_vReleaseTarget;
    m_Player.m_byKickKind = m_Player.m_byHeaderCode ? kKickKindHeader : kKickKindFoot;
}

void CMatchPlayerTakeBall::SetMovingKickTarget(const CVector& point, uint8_t byKind, const CVector& velocity)
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    m_Player.m_bMovingTarget = true;
    m_Player.m_vKickPoint = point;
    m_Player.m_byKickKind = 0;
    const double fSpeed = std::sqrt(double(velocity.x) * velocity.x + double(velocity.y) * velocity.y +
                                    double(velocity.z) * velocity.z);
    m_Player.m_nCurrentKickSpeed = std::max(1, TruncateToInt(double(TruncateToInt(fSpeed)) * kMovingBallShare) +
                                                   m_Player.m_aKicks[std::min<int>(byKind, KICK_KINDS - 1)].nKickSpeed);
    const bool bAnyKick = (pBall && pBall->IsHighBall()) || m_Player.m_pClub->IsInPenaltyArea(point, false) ||
                          (m_Player.m_pOpponentClub && m_Player.m_pOpponentClub->IsInPenaltyArea(point, false));
    m_Player.m_fBestKickRating = bAnyKick ? kAnyKick : kMovingKickRatings[std::min<int>(m_Player.m_byPressureLevel, 3)];
}

bool CMatchPlayerTakeBall::TryKickOnMove(const CVector& point, uint8_t byKind, const CVector& velocity)
{
    SetMovingKickTarget(point, byKind, velocity);
    const float fBefore = m_Player.m_fBestKickRating;
    if (!m_Player.SetPieces().TakeSetPieceRoutine()) {
        m_Player.KickChoice().TryPassToTeamMates();
        switch (m_Player.m_pClub->GetZone(point.x, point.y)) {
        case 1:
            m_Player.KickChoice().TryClear();
            m_Player.KickChoice().TryLongBall();
            break;
        case 4:
            m_Player.KickChoice().TryCross();
            break;
        case 5:
            m_Player.KickChoice().ChooseShotTarget();
            break;
        default:
            m_Player.KickChoice().TryLongBall();
            break;
        }
    }
    return m_Player.m_fBestKickRating != fBefore;
}

bool CMatchPlayerTakeBall::TryFirstTimeKick()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE || m_Player.m_bySquadPosition == 0 ||
        !IsBallComingTowards())
        return false;
    // What the kick candidates change, put back when no kick comes of them.
    const CVector target = m_Player.m_vTarget;
    const bool bRunning = m_Player.m_bRunningToTarget, bFacingWanted = m_Player.m_bFacingAtTargetWanted;
    const float fFacingAtTarget = m_Player.m_fFacingAtTarget;
    const int32_t nDistance = m_Player.m_nDistanceToTarget;
    const uint8_t bySpeedGrade = m_Player.m_bySpeedGrade, byDecision = m_Player.m_byDecision,
                  byAction = m_Player.m_byAction;
    const CVector movement = m_Player.m_vMovement;
    CMatchPlayer* pPartner = m_Player.m_pDecisionPartner;
    if (TryKickOnMove(m_Player.m_vInterceptPoint, 0, pBall->GetVelocity()) &&
        StartFirstTimeKick(m_Player.m_vInterceptPoint, m_Player.m_fInterceptTimeFactor) && KeepContact(byAction))
        return true;
    m_Player.m_vTarget = target;
    m_Player.m_bRunningToTarget = bRunning, m_Player.m_bFacingAtTargetWanted = bFacingWanted;
    m_Player.m_fFacingAtTarget = fFacingAtTarget;
    m_Player.m_nDistanceToTarget = nDistance;
    m_Player.m_bySpeedGrade = bySpeedGrade;
    m_Player.m_byDecision = byDecision;
    m_Player.m_vMovement = movement;
    m_Player.m_pDecisionPartner = pPartner;
    m_Player.m_bMovingTarget = false;
    return false;
}

bool CMatchPlayerTakeBall::StartFirstTimeKick(const CVector& point, float fTimeFactor)
{
    const CVector aim = m_Player.GetTarget();
    const bool bLong = Distance2D(m_Player.m_vKickPoint, aim) >= kLongStrike;
    const int nFoot =
        m_Player
            .m_abyRatings[m_Player.m_byDecision == DECISION_SHOOT ? RATING_SHOOTING_IN_PLAY : RATING_PASSING_IN_PLAY];
    const int nHead = m_Player.m_abyRatings[RATING_HEADING_IN_PLAY];
    const float fLeaving = float(point.GetAngleTo(aim));
    if (!m_Player.SelectStrikingAnimation(bLong ? kActionStrikeLong : kActionStrikeShort, aim, false, nFoot, nHead,
                                          kMinimumStrikeChance) &&
        !m_Player.SelectAnimationToPoint(bLong ? kActionRunningStrikeLong : kActionRunningStrikeShort, point,
                                         fTimeFactor, fLeaving))
        return false;
    m_Player.SetAction(ACTION_KICKING);
    TakeKickContact();
    m_Player.m_dwLastKickTime = m_Player.m_Engine.GetMatchTime();
    if (m_Player.m_pDecisionPartner)
        m_Player.m_pDecisionPartner->SetAimOverride(AIMOVERRIDE_AWAIT_PASS, (&m_Player));
    return true;
}

bool CMatchPlayerTakeBall::TryHeader()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE || !pBall->IsHighBall() ||
        m_Player.m_bySquadPosition == 0)
        return false;
    double fAngle = m_Player.m_pClub->AttacksHighEnd() ? kPi / 2 : -kPi / 2;
    if (m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false)) {
        CVector goal;
        m_Player.m_pClub->GetGoalPosition(goal);
        fAngle = goal.GetAngleTo(m_Player.m_vInterceptPoint);  // away from his own goal
    } else if (Distance2D(m_Player.m_vPosition, m_Player.m_vInterceptPoint) <= kLayOffReach) {
        if (const CMatchPlayer* pMate =
                m_Player.m_pClub->GetNearestPlayerExcept(m_Player.m_vInterceptPoint, (&m_Player), nullptr))
            fAngle = m_Player.m_vInterceptPoint.GetAngleTo(pMate->GetPosition());
    }
    const CVector target = Along(m_Player.m_vPosition, fAngle, 1000);
    const uint8_t byAction = m_Player.m_byAction;
    const int nHead = m_Player.m_abyRatings[RATING_HEADING_IN_PLAY];
    // Standing he jumps or dives to it; on the run he heads it in his stride.
    if (!m_Player.SelectStrikingAnimation(kActionStrikeShort, target, false, 0, nHead, kMinimumStrikeChance, true) &&
        !m_Player.SelectStrikingAnimation(kActionRunningStrikeShort, target, false, 0, nHead, kMinimumStrikeChance,
                                          true))
        return false;
    m_Player.SetAction(ACTION_PARRYING);
    TakeKickContact();
    // A header goes off its aim as much as his heading and the men round
    // him allow.
    if (m_Player.m_byKickKind == kKickKindHeader)
        fAngle = WrapAngle(fAngle + CMatchPlayerKicking::DrawAngleError(m_Player.Kicking().GetKickError()));
    const CVector& v = pBall->GetVelocity();
    const double fIncoming = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    const int32_t nSpeed = m_Player.m_aKicks[kKickKindHeader].nKickSpeed + TruncateToInt(fIncoming * kMovingBallShare);
    m_Player.m_vDeflection =
        CVector(TruncateToInt(std::sin(fAngle) * nSpeed), TruncateToInt(std::cos(fAngle) * nSpeed), 0);
    return KeepContact(byAction);
}

bool CMatchPlayerTakeBall::TryControlBall()
{
    if (!IsBallComingTowards())
        return false;
    const uint8_t byAction = m_Player.m_byAction;
    if (!m_Player.SelectReceivingAnimation(kActionControlTurn, false, false) &&
        !m_Player.SelectReceivingAnimation(kActionControl, false, false))
        return false;
    m_Player.SetAction(ACTION_CONTROLLING);
    TakeKickContact();
    return KeepContact(byAction);
}

bool CMatchPlayerTakeBall::TryBodyControl()
{
    if (m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE || !OnPitch(m_Player.m_vInterceptPoint) ||
        !IsBallComingTowards())
        return false;
    const uint8_t byAction = m_Player.m_byAction;
    if (!m_Player.SelectAnimationToPoint(kActionControlOnMove, m_Player.m_vInterceptPoint,
                                         m_Player.m_fInterceptTimeFactor,
                                         GetControlDirection(m_Player.m_vInterceptPoint)))
        return false;
    m_Player.SetAction(ACTION_CONTROLLING);
    TakeKickContact();
    return KeepContact(byAction);
}

float CMatchPlayerTakeBall::GetControlDirection(const CVector& point) const
{
    int32_t nDistance = 0;
    const CMatchPlayer* pNearest =
        m_Player.m_pOpponentClub ? m_Player.m_pOpponentClub->GetNearestPlayer(point, &nDistance) : nullptr;
    if (pNearest && nDistance < kControlThreshold)
        return float(pNearest->GetPosition().GetAngleTo(point));
    CVector goal(m_Player.m_pClub->AttacksHighEnd() ? PITCH_LENGTH : 0, GOAL_CENTRE_Y, 0);
    if (m_Player.m_pOpponentClub)
        m_Player.m_pOpponentClub->GetGoalPosition(goal);
    return float(point.GetAngleTo(goal));
}

bool CMatchPlayerTakeBall::GetFacingOverride(float* pfAngle)
{
    if (m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE || !m_Player.m_bFacingOverrideWanted)
        return false;
    if (pfAngle)
        *pfAngle = float(m_Player.m_vPosition.GetAngleTo(m_Player.m_vFacingPoint));
    return true;
}

void CMatchPlayerTakeBall::SetFacingOverride(const CVector& point)
{
    m_Player.m_vFacingPoint = point;
    m_Player.m_bFacingOverrideWanted = true;
}

bool CMatchPlayerTakeBall::IsPositionFree(const CVector& point, bool bInPenaltyArea)
{
    const bool bOpenPlay = m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE;
    // A move that must stay in his own penalty area (a goalkeeper's handling).
    if (bInPenaltyArea && bOpenPlay && !m_Player.m_pClub->IsInPenaltyArea(point, true))
        return false;
    if (bOpenPlay) {
        const int32_t nMargin = m_Player.m_bHasBall ? kBallEdgeMargin : 0;
        const bool bPointInside = m_Player.m_bHasBall ? InsidePitch(point, nMargin)
                                                      : OnPitch(point) || (bInPenaltyArea && IsInsideOwnGoal(point));
        const bool bSelfInside =
            m_Player.m_bHasBall ? InsidePitch(m_Player.m_vPosition, nMargin) : OnPitch(m_Player.m_vPosition);
        if (!bPointInside && bSelfInside)
            return false;
    }
    return m_Player.CMatchPerson::IsPositionFree(point, bInPenaltyArea);
}

bool CMatchPlayerTakeBall::IsInsideOwnGoal(const CVector& point) const
{
    if (m_Player.m_bySquadPosition != 0)
        return false;
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    const int32_t nBehind = m_Player.m_pClub->AttacksHighEnd() ? goal.x - point.x : point.x - goal.x;
    return nBehind >= 0 && nBehind <= kDiveBehindLine && std::abs(point.y - goal.y) < kInsidePostsHalfWidth &&
           !m_Player.m_Engine.IsPathBlocked(m_Player.m_vPosition, point, kNetMargin, true);
}
