// The goalkeeper in open play. Without the ball he keeps a place on the
// line from the ball to the centre of his goal, deeper while the opponents
// have it, comes for a loose ball he is clearly first to, closes down an
// attacker who comes near and covers the goal when the ball is close; in
// the middle of a step or a turn he breaks off for a ball he can meet. With
// the ball he rates the same kicks as everyone, a shot from far out, a long
// ball or a clearance from his own end, and holding on while opponents
// crowd him (never into the last second before the six are up).
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayer.h"

#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerSetPieces.h"
#include "match/actors/CMatchPlayerKicking.h"
#include "match/actors/CMatchPlayerTackles.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerPositioning.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Within 2800 of the goal (or of him) the ball is close.
constexpr int32_t kCloseSquared = 7840000;
// Opponents within 1932 press a goalkeeper holding the ball.
constexpr int32_t kPressSquared = 3732625;
constexpr float kHoldSeconds = 5.0f;
constexpr int32_t kCloseDownTackle = 600;
// Within these of the attacker he sets himself in the ready stance, and
// keeps it while the attacker stays within the second.
constexpr int32_t kReadyStance = 250;
constexpr int32_t kKeepReadyStance = 400;
// The depth of his place at the ball's distance of 5000 from his goal.
constexpr double kDepthOwnBall = 1650.0;
constexpr double kDepthOpponentsBall = 550.0;
// His place when the ball is in the other half, and the y band he keeps
// within (just inside the posts).
constexpr int32_t kDeepPlace = 825;
constexpr int32_t kPlaceTop = 4016;
constexpr int32_t kPlaceBottom = 3484;
// Own players between the holder and the goal line beyond which he stays.
constexpr int kMaxCoverToCloseDown = 2;
constexpr int32_t kClearLength = 2000;
// A clearance over his own goal line goes at least this far wide of the
// goal mouth, beyond what a kick's error turns it by.
constexpr int32_t kClearWideOfGoal = 500;
// A high ball of the opponents dropping this near his goal line and this
// near the middle of his goal (his goal area and a stride round it) is his
// to come for.
constexpr int32_t kClaimDepth = 750;
// The keeper's positioning steps: sidesteps and short steps standing or
// crouched at a shuffle of some 2 m/s, and the jog back facing the play.
// Beyond kStepReach of his place he turns and runs.
constexpr CMatchPerson::POSITIONINGSTEP kKeeperSteps[] = {{1, 20}, {2, 20}, {5, 30}};
constexpr int32_t kStepReach = 400;
constexpr int32_t kClaimHalfWidth = 1300;
// A shot he reads as passing a ball's breadth clear of his posts
// (GOAL_MOUTH_HALF_WIDTH) or of his bar he leaves; he misreads where it
// passes by up to kMisreadPerPoint either way for each point his handling
// falls short of 100.
constexpr int32_t kMisreadPerPoint = 1;
// The ball's way is followed to 20 short of the goal line; he reads a shot
// due there within kReadSeconds. The top of the bar with a ball's breadth.
constexpr int32_t kKeeperExitMargin = 20;
constexpr float kReadSeconds = 3.0f;
constexpr int32_t kBarTop = 310;
// An opponents' ball other than a shot that runs out over his goal line
// this far wide of a post he leaves for the goal kick, as a keeper does: a
// keeper answering the play at once came for every overhit cross.
constexpr int32_t kRunOutMargin = 100;

// Whether a loose ball on its way towards the goal line at that end leaves
// the pitch soon, fast enough to get there even rolling all the way.
bool LeavesSoonTowards(const CMatchBall& ball, bool bHighGoal)
{
    const float t = ball.GetExitTime();
    const int32_t vx = ball.GetVelocity().x;
    return t <= kReadSeconds && ball.GetHorizontalSpeed() > CMatchBall::kRollingFriction * t &&
           (bHighGoal ? vx > 0 : vx < 0);
}

bool IsOverGoalLine(const CVector& exit, bool bHighGoal)
{
    return bHighGoal ? exit.x >= PITCH_LENGTH - kKeeperExitMargin : exit.x <= kKeeperExitMargin;
}

// The point nearest him on the line from a point to his goal, no farther
// than the goal: past it the line runs on behind his goal line.
CVector NearestOnWayToGoal(const CVector& keeper, const CVector& from, const CVector& goal)
{
    const CVector point = CMatchPlayerPositioning::ProjectOntoPath(keeper, from, goal);
    const int64_t nAlong =
        int64_t(point.x - from.x) * (goal.x - from.x) + int64_t(point.y - from.y) * (goal.y - from.y);
    const int64_t nWhole = int64_t(goal.x - from.x) * (goal.x - from.x) + int64_t(goal.y - from.y) * (goal.y - from.y);
    return nAlong > nWhole ? goal : point;
}

int32_t ClampPlaceY(int32_t y)
{
    if (y >= kPlaceTop)
        return kPlaceTop;
    return y < kPlaceBottom + 1 ? kPlaceBottom : y;
}

}  // namespace

void CMatchPlayerGoalkeeper::MakeGoalkeeperDecision()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return;
    m_Player.m_bStandReady = pBall->GetHolder() != (&m_Player);
    if (CMatchPerson* pHolder = pBall->GetHolder()) {
        if (pHolder == (&m_Player)) {
            MakeKeeperBallDecision();
            return;
        }
        CMatchPlayer* pAttacker = CMatchPlayerTackles::AsFootballer(pHolder);
        if (pAttacker && pAttacker->GetClub() == m_Player.m_pClub->GetOpponent()) {
            CVector goal;
            m_Player.m_pClub->GetGoalPosition(goal);
            bool bClose = m_Player.m_bBallChaser || pAttacker->GetPosition().SquaredDistance2D(goal) < kCloseSquared;
            if (!bClose) {
                // Far out he goes only as the nearest man with little cover
                // between the attacker and his goal.
                const int32_t x = pAttacker->GetPosition().x;
                int nCover = 0;
                for (int i = 1; i < m_Player.m_pClub->GetOnPitchCount(); ++i)
                    if (const CMatchPlayer* p = m_Player.m_pClub->GetSlot(i); p && p != (&m_Player))
                        nCover += m_Player.m_pClub->AttacksHighEnd() ? p->GetPosition().x < x : p->GetPosition().x > x;
                bClose = nCover <= kMaxCoverToCloseDown &&
                         m_Player.m_pClub->GetNearestReadyPlayer(pAttacker->GetPosition(), nullptr) == (&m_Player);
            }
            if (bClose)
                CloseDownAttacker(*pAttacker);
            else
                PositionInGoal(pAttacker->GetPosition());
            return;
        }
        PositionInGoal(pBall->GetPosition());
        return;
    }
    if (!LetsShotGo() && !LetsBallRunOut() && ShouldKeeperGoForBall()) {
        m_Player.Decisions().GoForBall(false);
        return;
    }
    // Covering the goal from where he stands holds him there: only with the
    // ball near his goal too, or a goalkeeper caught up the pitch stayed out
    // of it while the ball was near him.
    const CVector predicted = pBall->PredictPosition(1.0f, true);
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    if (predicted.SquaredDistance2D(m_Player.m_vPosition) < kCloseSquared &&
        predicted.SquaredDistance2D(goal) < kCloseSquared)
        ProtectGoal();
    else
        PositionInGoal(predicted);
}

bool CMatchPlayerGoalkeeper::ShouldKeeperGoForBall() const
{
    if (m_Player.m_pClub->HasShotAlarm() || IsKeepersHighBall())
        return true;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (pBall &&
        m_Player.m_pClub->DistanceFromOwnGoal(pBall->PredictPosition(1.0f, true).x) > CMatchPlayer::kKeeperRange)
        return false;
    if (m_Player.m_bBallChaser)
        return true;
    if (m_Player.m_nBallDistance > m_Player.m_pClub->GetLowestBallDistance(m_Player.m_byLineIndex))
        return false;
    const int32_t nOpponents =
        m_Player.m_pClub->GetOpponent() ? m_Player.m_pClub->GetOpponent()->GetLowestBallDistance(-1) : 999999999;
    if (nOpponents == 0)
        return false;
    return int64_t(m_Player.m_nBallDistance) * 100 / nOpponents < 80;
}

bool CMatchPlayerGoalkeeper::IsKeepersHighBall() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || pBall->GetHolder() || !pBall->IsHighBall() || m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
        return false;
    const CMatchPlayer* pLast = CMatchPlayerTackles::AsFootballer(pBall->GetLastToucher());
    if (!pLast || pLast->GetClub() == m_Player.m_pClub)
        return false;
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    const CVector& land = pBall->GetLandingPoint();
    return std::abs(land.x - goal.x) <= kClaimDepth && std::abs(land.y - goal.y) <= kClaimHalfWidth;
}

bool CMatchPlayerGoalkeeper::LetsBallRunOut() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || pBall->GetHolder() || m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE ||
        pBall->GetLastCause() == BALLCAUSE_SHOT)
        return false;
    const CMatchPlayer* pLast = CMatchPlayerTackles::AsFootballer(pBall->GetLastToucher());
    if (!pLast || pLast->GetClub() == m_Player.m_pClub)
        return false;
    const bool bHighGoal = !m_Player.m_pClub->AttacksHighEnd();
    const CVector& exit = pBall->GetExitPoint();
    return LeavesSoonTowards(*pBall, bHighGoal) && IsOverGoalLine(exit, bHighGoal) &&
           std::abs(exit.y - GOAL_CENTRE_Y) > GOAL_MOUTH_HALF_WIDTH + kRunOutMargin;
}

bool CMatchPlayerGoalkeeper::LetsShotGo()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const bool bShot = m_Player.m_bySquadPosition == 0 && pBall && !pBall->GetHolder() &&
                       m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE && pBall->GetLastCause() == BALLCAUSE_SHOT;
    const CMatchPlayer* pShooter = bShot ? CMatchPlayerTackles::AsFootballer(pBall->GetLastKicker()) : nullptr;
    if (!pShooter || pShooter->GetClub() == m_Player.m_pClub) {
        m_Player.m_pShotRead = nullptr;  // the next shot is read afresh
        return false;
    }
    // Only a ball on its way towards his own goal line that leaves the pitch
    // soon, fast enough to get there even rolling all the way: over his goal
    // line, or wide of it over a touch line.
    const bool bHighGoal = !m_Player.m_pClub->AttacksHighEnd();
    const CVector& exit = pBall->GetExitPoint();
    const bool bOverTouchLine = exit.y <= kKeeperExitMargin || exit.y >= PITCH_WIDTH - kKeeperExitMargin;
    if (!LeavesSoonTowards(*pBall, bHighGoal) || !(bOverTouchLine || IsOverGoalLine(exit, bHighGoal)))
        return false;
    // How far outside the frame it passes: wide of a post or over the bar.
    const int32_t nOutside = std::max(std::abs(exit.y - GOAL_CENTRE_Y) - GOAL_MOUTH_HALF_WIDTH, exit.z - kBarTop);
    // Beyond what he could misread it by, there is nothing to weigh up.
    const int m = std::max(0, 100 - int(m_Player.m_abyRatings[RATING_HANDLING_IN_PLAY])) * kMisreadPerPoint;
    if (nOutside + m <= 0 || nOutside - m > 0)
        return nOutside > 0;
    if (pShooter != m_Player.m_pShotRead || pShooter->GetLastKickTime() != m_Player.m_dwShotReadAt) {
        m_Player.m_pShotRead = pShooter;
        m_Player.m_dwShotReadAt = pShooter->GetLastKickTime();
        m_Player.m_nShotMisread = plat::rand() % (2 * m + 1) - m;
    }
    return nOutside + m_Player.m_nShotMisread > 0;
}

void CMatchPlayerGoalkeeper::PositionInGoal(const CVector& r)
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const bool bOpponentsBall = pBall && m_Player.m_Engine.GetClubInPossession() &&
                                m_Player.m_Engine.GetClubInPossession() == m_Player.m_pClub->GetOpponent();
    m_Player.SetDecision(DECISION_POSITION_BASE);
    m_Player.SetTarget(GetPlaceInGoal(r, bOpponentsBall), CMatchPlayer::kNoFacing);
    StepIntoPlace();
}

void CMatchPlayerGoalkeeper::StepIntoPlace()
{
    if (m_Player.m_bHasBall || m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
        return;
    // Going down into the ready stance comes first.
    if (m_Player.m_bMoveChosen && m_Player.m_byIntendedMoveType != m_Player.m_byMoveType)
        return;
    m_Player.TakePositioningStep(kKeeperSteps, std::size(kKeeperSteps), m_Player.GetBallAngle(), kStepReach);
}

CVector CMatchPlayerGoalkeeper::GetPlaceInGoal(const CVector& r, bool bOpponentsBall) const
{
    const double fFactor = bOpponentsBall ? kDepthOpponentsBall : kDepthOwnBall;
    const bool bLowGoal = m_Player.m_pClub->AttacksHighEnd();
    const int32_t nGoalX = bLowGoal ? 0 : PITCH_LENGTH;
    CVector place(bLowGoal ? kDeepPlace : PITCH_LENGTH - kDeepPlace, GOAL_CENTRE_Y, 0);
    const int32_t nFromGoal = bLowGoal ? r.x : PITCH_LENGTH - r.x;
    if (bLowGoal ? r.x < 5001 : r.x >= 5000) {
        const double t = std::clamp(nFromGoal * 0.0002, 0.0, 1.0);
        const int32_t nDepth = TruncateToInt(t * fFactor);
        place.x = bLowGoal ? nDepth : PITCH_LENGTH - nDepth;
        // On the line from the ball to the goal centre at that depth; a ball
        // on the goal line itself has no line to follow, and he stands level
        // with it.
        const double dx = double(nGoalX) - r.x, dy = double(GOAL_CENTRE_Y) - r.y;
        place.y = dx == 0.0 ? r.y : r.y + TruncateToInt(dy * (double(place.x) - r.x) / dx);
    }
    place.y = ClampPlaceY(place.y);
    return place;
}

void CMatchPlayerGoalkeeper::ProtectGoal()
{
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    // The man coming for the ball, else the ball itself.
    CVector from = m_Player.m_Engine.GetBall() ? m_Player.m_Engine.GetBall()->GetPosition() : goal;
    if (const CMatchClub* pOpponents = m_Player.m_pClub->GetOpponent())
        for (int i = 0; i < pOpponents->GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = pOpponents->GetSlot(i); p && p->IsBallChaser()) {
                from = p->GetPosition();
                break;
            }
    // A step goal-side of him.
    const int32_t d = IntegerRoot(from.SquaredDistance2D(goal));
    if (d > 200)
        from = CVector(from.x + int32_t(int64_t(goal.x - from.x) * 200 / d),
                       from.y + int32_t(int64_t(goal.y - from.y) * 200 / d), 0);
    m_Player.SetDecision(DECISION_PROTECT_GOAL);
    m_Player.SetTarget(NearestOnWayToGoal(m_Player.m_vPosition, from, goal), CMatchPlayer::kNoFacing);
    StepIntoPlace();
}

void CMatchPlayerGoalkeeper::CloseDownAttacker(CMatchPlayer& attacker)
{
    if (m_Player.m_byDecision != DECISION_TACKLE || m_Player.m_pDecisionPartner != &attacker) {
        m_Player.m_bChallengeWon = m_Player.Decisions().WinsChallenge(attacker);
        m_Player.m_bKeeperTackleRoll = m_Player.Tackles().RollKeeperTackle(attacker);
        m_Player.m_bTackleRoll = m_Player.Tackles().RollTackle(attacker, &m_Player.m_bGoesIn);
        m_Player.m_bFoulIntent = plat::rand() % 100 <= m_Player.m_nAnger / 500;
    }
    m_Player.SetDecision(DECISION_TACKLE);
    m_Player.m_pDecisionPartner = &attacker;
    const CVector& at = attacker.GetPosition();
    if (attacker.GetAction() != ACTION_KICKING &&
        IntegerRoot(at.SquaredDistance2D(m_Player.m_vPosition)) < kCloseDownTackle && m_Player.Tackles().TryTackleNow())
        return;
    // Onto the attacker's line to goal, between him and the goal.
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    CVector point = NearestOnWayToGoal(m_Player.m_vPosition, at, goal);
    // Caught up the pitch (his side had the ball), he falls back to his
    // place in goal rather than holding his depth: standing ten metres out
    // as the attacker came on, he was beaten by any shot he could not get to
    // in the little time it gave him. Deeper than his place he keeps the
    // depth he has.
    const CVector place = GetPlaceInGoal(at, true);
    if (std::abs(point.x - goal.x) > std::abs(place.x - goal.x))
        point = place;
    point.y = ClampPlaceY(point.y);
    point.z = 0;
    // Face to face with him he sets himself for the shot.
    const int32_t nApart = IntegerRoot(at.SquaredDistance2D(m_Player.m_vPosition));
    const bool bReady = m_Player.m_byMoveType == MOVETYPE_CROUCH;
    const bool bFacing = std::fabs(WrapAngle(m_Player.m_vPosition.GetAngleTo(at) - m_Player.m_fFacing)) < kPi / 4;
    if (nApart < kReadyStance ? bReady || (bFacing && m_Player.m_byMoveType == MOVETYPE_STAND)
                              : bReady && nApart < kKeepReadyStance)
        m_Player.SetPieces().ChooseStandingMoveType(MOVETYPE_CROUCH);
    m_Player.SetTarget(point, CMatchPlayer::kNoFacing);
    StepIntoPlace();
}

void CMatchPlayerGoalkeeper::UpdateGoalkeeperWhileBusy()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || pBall->GetHolder())
        return;
    if (!m_Player.m_bFacingOverrideWanted && !m_Player.m_pClub->HasShotAlarm() && !m_Player.m_bBallChaser &&
        !m_Player.m_pClub->IsInPenaltyArea(pBall->GetPosition(), false))
        return;
    if (!CMatchPlayerKicking::MayBreakOffForSave(m_Player.m_byAction) || LetsBallRunOut())
        return;
    m_Player.m_bSavingWhileBusy = true;
    m_Player.Decisions().GoForBall(true);
    m_Player.m_bSavingWhileBusy = false;
}

void CMatchPlayerGoalkeeper::MakeKeeperBallDecision()
{
    m_Player.KickChoice().SetKickTarget(m_Player.m_vPosition);
    m_Player.KickChoice().TryPassToTeamMates();
    switch (m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y)) {
    case 4:
    case 5:
        m_Player.KickChoice().ChooseShotTarget();
        break;
    case 1:
        TryHoldBall();
        [[fallthrough]];
    case 2:
        m_Player.KickChoice().TryLongBall();
        m_Player.KickChoice().TryClear();
        break;
    default:
        break;
    }
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || !pBall->IsPathObstructed(m_Player.m_vPosition, m_Player.m_vTarget))
        return;
    if (m_Player.m_byDecision == DECISION_CLEAR) {
        // Over the obstacle is no clearance: the freest of a few directions
        // about his facing, the farther from the opponents the better.
        const CMatchClub* pOpponents = m_Player.m_pClub->GetOpponent();
        int nBest = -1;
        CVector best;
        for (double fTurn : {-kPi / 4, -kPi / 8, 0.0, kPi / 8}) {
            const double a = m_Player.m_fFacing + fTurn;
            const CVector point(m_Player.m_vPosition.x + TruncateToInt(kClearLength * std::sin(a)),
                                m_Player.m_vPosition.y + TruncateToInt(kClearLength * std::cos(a)), 0);
            // Never over his own goal line in front of his goal: turned
            // towards it after the ball, he put it in his own net.
            const bool bOverOwnLine = m_Player.m_pClub->AttacksHighEnd() ? point.x < 0 : point.x > PITCH_LENGTH;
            if (pBall->IsPathObstructed(m_Player.m_vPosition, point) ||
                (bOverOwnLine && std::abs(point.y - GOAL_CENTRE_Y) <= GOAL_MOUTH_HALF_WIDTH + kClearWideOfGoal))
                continue;
            int nScore = 0;
            if (point.x < 0 || point.x > PITCH_LENGTH)
                nScore += 10;
            if (point.y < 0 || point.y > PITCH_WIDTH)
                nScore += 25;
            if (nScore == 0 && pOpponents)
                nScore = pOpponents->GetNearestPlayerDistance(point) / 5000 * 100;
            if (nScore > nBest)
                nBest = nScore, best = point;
        }
        if (nBest >= 0)
            m_Player.SetHoldTarget(best);
    } else if (m_Player.m_byDecision == DECISION_PASS) {
        // The pass cannot get there: he carries the ball that way instead.
        m_Player.SetDecision(DECISION_POSITION_BASE);
        m_Player.SetTarget(m_Player.m_vTarget, CMatchPlayer::kNoFacing);
    }
}

void CMatchPlayerGoalkeeper::TryHoldBall()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || pBall->GetHolder() != (&m_Player) || !pBall->IsHeldInHands() ||
        pBall->GetHeldSeconds() >= kHoldSeconds)
        return;
    int n = 0;
    if (const CMatchClub* pOpponents = m_Player.m_pClub->GetOpponent())
        for (int i = 0; i < pOpponents->GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = pOpponents->GetSlot(i);
                p && p->GetPosition().SquaredDistance2D(m_Player.m_vPosition) < kPressSquared)
                ++n;
    const float fRating =
        (1.0f -
         float((m_Player.m_abyRatings[RATING_CONFIDENCE] + m_Player.m_abyRatings[RATING_INTELLIGENCE]) / 2) * 0.01f) *
        float(n);
    if (fRating <= m_Player.m_fBestKickRating)
        return;
    m_Player.m_fBestKickRating = fRating;
    m_Player.m_pDecisionPartner = nullptr;
    m_Player.SetDecision(DECISION_POSITION_BASE);
    m_Player.SetTarget(m_Player.m_vPosition, CMatchPlayer::kNoFacing);
}
