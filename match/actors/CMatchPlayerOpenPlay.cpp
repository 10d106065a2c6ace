// The outfield footballer in open play. The club's support chaser covers a
// step in front of his goal, its ball chaser goes for a loose ball or
// closes down the opponent who has it, the man on the ball dribbles forward
// unless a kick rates higher, and everyone else marks his man (near his own
// goal the two men nearest the way of a shot step into it), takes his
// place by the zone he stands in or, in defence, steps up and out as one
// line with the last defender, and up together as the ball goes away from
// his goal.
#include "match/actors/CMatchPlayerOpenPlay.h"
#include "match/actors/CMatchPlayer.h"

#include "world/people/CPlayerDatabase.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CAnimationLibrary.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerPositioning.h"
#include "match/actors/CMatchPlayerSetPieces.h"
#include "match/actors/CMatchPlayerTouches.h"
#include "match/actors/CMatchPlayerTackles.h"
#include "match/CMatchEngineRules.h"

#include <algorithm>
#include <cmath>

namespace {

// The wall's covering jump when a shot comes.
constexpr uint8_t kActionWallJump = 55;
// The support chaser stands this far from the ball towards his goal.
constexpr double kSupportDepth = 1000.0;
// A place he is sent to in open play lies at least this far inside the
// lines: worked out from the ball or from where he stands (the support's
// cover with the ball near his goal, a step up along the touchline after
// his own throw-in) it would otherwise leave him off the pitch.
constexpr int32_t kPlaceInsideLines = 100;
// A dribble keeps its point this long, and the next one lies up to 700
// ahead and 700 to either side.
constexpr uint32_t kDribbleMs = 3000;
constexpr int kDribbleAhead = 700;
constexpr int kDribbleAcross = 700;
// A wide man in the last third carries the ball on towards the goal line,
// at least this far ahead and no more than this to either side.
constexpr int kWideCarryAhead = 400;
constexpr int kWideCarryAcross = 250;
// The dribble stands unless a kick rates above this.
constexpr float kDribbleRating = 1.2f;
// With nobody within 11 m he carries the ball on into the room he has: only
// a pass nearly as safe as it is useful (the pass weight 4 at a safety of
// 85) is worth giving the ball away for.
constexpr float kCarryRating = 3.4f;
// A run in the attacking centre is reported after 1500 of running: into
// the box, or through the middle short of it.
constexpr int64_t kRunReportSquared = 2250000;
constexpr uint8_t kEventRun = 26;
constexpr uint8_t kRunIntoTheBox = 0, kRunThroughTheMiddle = 1;
// The line moves only when its leader stands off it by more than this.
constexpr int32_t kLineSlack = 100;
// The back line steps up this far beyond its offside line at a time.
constexpr int32_t kLineStepUp = 500;
// With a man on the ball within this of his goal, the defenders within it
// who stand nearest the way to the goal's centre step into it, this far at
// least from the ball and the goal line.
constexpr int32_t kShotLaneRange = 2500;
constexpr int kShotLaneMen = 2;
constexpr int32_t kShotLaneGap = 300;
// A forward this near the opponents' line runs in behind it while a
// team-mate with time on the ball, this far behind the line at least, may
// play it through; he runs for a point this far beyond it.
constexpr int32_t kRunFromLine = 800;
// A half chance is no shot while a pass at least this safe, and no
// shorter than the last, finds a team-mate no more than this much (cm)
// farther from the goal: the pass keeps the ball near the goal and the
// chance after it is the better one. What he takes for a half chance grows
// with his vision: a man who reads the game sees the better chance a pass
// away, a poor one shoots at whatever he gets.
constexpr int kHalfChanceBase = 50;
constexpr int kHalfChanceVisionPercent = 75;
constexpr uint8_t kSafeLayOff = 80;
constexpr int32_t kLayOffBack = 1000;
constexpr int32_t kShortestLayOff = 500;
// Nearer the line than this a sprint would carry him beyond it before a
// pass could be struck: a sharp forward holds his run there until the ball
// comes, a poor one sets off all the same.
constexpr int32_t kRunLeeway = 600;
constexpr int32_t kRunBallBehind = 1500;
constexpr int32_t kRunBeyond = 1000;
// ... but never nearer the goal line than the penalty spot: run on past
// it, he stood in the keeper's way of every shot.
constexpr int32_t kRunNearestGoalLine = 1100;
// An opponent within 3 m (pressure level 3) leaves the passer no time.
constexpr uint8_t kNoTimeToPass = 3;
constexpr double kPi = 3.14159265358979323846;
// A passer facing within this of straight upfield is looking to play it through.
constexpr double kLookingUpfield = kPi / 3;
// A tackling player's assessment holds this long against the same man.
constexpr uint32_t kTackleAssessmentMs = 500;
constexpr int kFewestForFoulIntent = 8;
// A closer challenging place stands in the way of the pass the man is
// shaping to play, and the ball strikes the presser within a stride of the
// foot: he stands off this far at least, to see the pass and close it down.
constexpr int kClosestPress = 250;

bool OnPitch(const CVector& p)
{
    return p.x >= 0 && p.x <= PITCH_LENGTH && p.y >= 0 && p.y <= PITCH_WIDTH;
}

CVector InsideLines(int32_t x, int32_t y)
{
    return CVector(std::clamp(x, kPlaceInsideLines, PITCH_LENGTH - kPlaceInsideLines),
                   std::clamp(y, kPlaceInsideLines, PITCH_WIDTH - kPlaceInsideLines), 0);
}

bool IsHoldingMoveType(uint8_t byMoveType)
{
    return byMoveType == MOVETYPE_HOLD_STAND || byMoveType == MOVETYPE_HOLD_WALK;
}

// The share of a gap that the radius about his base covers: all of it
// when the gap lies inside the radius.
double GapWeight(int32_t r, int32_t nGap)
{
    if (r > std::abs(nGap))
        return 1.0;
    return r == 0 || nGap == 0 ? 0.0 : double(r) / nGap;
}

}  // namespace

void CMatchPlayerOpenPlay::MakeOpenPlayDecision()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return;
    if (m_Player.m_byMoveType == MOVETYPE_COVER && pBall->GetLastCause() == BALLCAUSE_SHOT) {
        m_Player.SelectRandomAction(kActionWallJump);
        PositionOffBall();
        return;
    }
    if (m_Player.m_pClub->GetSupportChaser() == (&m_Player)) {
        CVector goal;
        m_Player.m_pClub->GetGoalPosition(goal);
        const CVector& ball = pBall->GetPosition();
        const double a = ball.GetAngleTo(goal);
        m_Player.SetTarget(InsideLines(ball.x + TruncateToInt(kSupportDepth * std::sin(a)),
                                       ball.y + TruncateToInt(kSupportDepth * std::cos(a))),
                           CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_BASE);
        return;
    }
    CMatchPerson* pHolder = pBall->GetHolder();
    if (!pHolder) {
        const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
        const CMatchClub* pRestartClub = pReferee ? pReferee->GetRestartClub() : nullptr;
        // After a corner everyone in the defending side's box goes for a loose ball.
        const bool bCornerScramble = pReferee && pReferee->GetLastRestart() == MATCHEVENT_CORNER && pRestartClub &&
                                     pRestartClub->GetOpponent() &&
                                     pRestartClub->GetOpponent()->IsInPenaltyArea(m_Player.m_vPosition, false);
        if ((m_Player.m_bBallChaser || bCornerScramble) && !m_Player.Decisions().IsBarredFromBall())
            m_Player.Decisions().GoForBall(false);
        else
            PositionOffBall();
        return;
    }
    if (!pBall->IsHeldInHands() && !IsHoldingMoveType(pHolder->GetNextMoveType())) {
        if (m_Player.m_bHasBall && pHolder == (&m_Player)) {
            MakeWithBallDecision();
            return;
        }
        CMatchPlayer* pOpponent = CMatchPlayerTackles::AsFootballer(pHolder);
        if (m_Player.m_bBallChaser && pOpponent && pOpponent->GetClub() == m_Player.m_pOpponentClub) {
            TryTackle(*pOpponent);
            return;
        }
    }
    PositionOffBall();
}

void CMatchPlayerOpenPlay::MakeWithBallDecision()
{
    m_Player.KickChoice().SetKickTarget(m_Player.m_vPosition);
    if (m_Player.m_byDecision != DECISION_POSITION_SPACE || m_Player.GetTimeSinceMoment() > kDribbleMs) {
        const int nForward = m_Player.m_pClub->AttacksHighEnd() ? 1 : -1;
        const bool bWide = m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y) == 4;
        const int nAhead = bWide ? kWideCarryAhead + plat::rand() % (kDribbleAhead - kWideCarryAhead)
                                 : plat::rand() % kDribbleAhead;
        const int nAcross = bWide ? kWideCarryAcross : kDribbleAcross;
        const int32_t x = m_Player.m_vPosition.x + nForward * nAhead;
        const int32_t y = m_Player.m_vPosition.y + plat::rand() % (2 * nAcross) - nAcross;
        m_Player.m_vDribblePoint = CVector(std::clamp(x, 0, PITCH_LENGTH), std::clamp(y, 0, PITCH_WIDTH), 0);
        m_Player.SetStoredMoment(m_Player.m_Engine.GetMatchTime());
    }
    // The step towards his base at the start of each decision does not end the dribble.
    m_Player.SetHoldTarget(m_Player.m_vDribblePoint);
    m_Player.m_fBestKickRating = m_Player.m_byOnBallPressure == 0 ? kCarryRating : kDribbleRating;
    m_Player.SetDecision(DECISION_POSITION_SPACE);
    if (!m_Player.SetPieces().TakeSetPieceRoutine()) {
        m_Player.KickChoice().TryPassToTeamMates();
        switch (m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y)) {
        case 1:
            m_Player.KickChoice().TryClear();
            m_Player.KickChoice().TryLongBall();
            break;
        case 2:
            m_Player.KickChoice().TryLongBall();
            m_Player.KickChoice().TryClear();
            m_Player.KickChoice().TryMakeRun();
            break;
        case 4:
            m_Player.KickChoice().TryCross();
            break;
        case 5:
            ChooseShotWhenReady();
            break;
        default:
            break;
        }
    }
    // A pass that cannot get there: he carries the ball that way instead.
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (m_Player.m_byDecision == DECISION_PASS && pBall &&
        pBall->IsPathObstructed(m_Player.m_vPosition, m_Player.m_vTarget)) {
        m_Player.SetTarget(m_Player.m_vTarget, CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_BASE);
    }
    if (m_Player.m_vPosition.SquaredDistance2D(m_Player.m_vRunPoint) > kRunReportSquared &&
        m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y) == 5) {
        m_Player.m_vRunPoint = m_Player.m_vPosition;
        if (m_Player.m_Engine.Rules().IsPlayCalledDead())
            return;  // a run after the call is not told as live
        ITEMMATCHEVENTINFORMATION& record = m_Player.m_Engine.GetEventRecord();
        // The run is his: the persons of an earlier event would name
        // somebody else and move the crowd for the wrong side.
        record.pPerson = (&m_Player);
        record.pSecondPerson = nullptr;
        record.byEvent = kEventRun;
        record.byDetail =
            m_Player.m_pClub->IsInAttackedPenaltyArea(m_Player.m_vPosition) ? kRunIntoTheBox : kRunThroughTheMiddle;
        record.dwMatchTime = m_Player.m_Engine.GetEngineClock();
        record.dwGameTime = m_Player.m_Engine.GetMatchTime();
        m_Player.m_Engine.SendMatchEvent();
    }
}

bool CMatchPlayerOpenPlay::ChooseShotWhenReady()
{
    // A shot outrates every pass; chosen while it may not go yet, it would
    // keep him on the ball past every free team-mate until the time on the
    // ball forces it from wherever he then stands.
    const float fBest = m_Player.m_fBestKickRating;
    const uint8_t byDecision = m_Player.m_byDecision, bySafety = m_Player.m_byKickSafety;
    CMatchPlayer* const pPartner = m_Player.m_pDecisionPartner;
    const float fFlight = m_Player.m_fFlightTime;
    const CVector target = m_Player.m_vTarget;
    if (!m_Player.KickChoice().ChooseShotTarget())
        return false;
    const bool bGoes =
        m_Player.m_byKickSafety > m_Player.Touches().GetKickTriggerRating(DECISION_SHOOT, m_Player.m_byOnBallPressure);
    const int nHalfChance =
        kHalfChanceBase + m_Player.m_abyRatings[RATING_SHOT_VISION_IN_PLAY] * kHalfChanceVisionPercent / 100;
    CMatchPlayer* const pLayOff = bGoes && m_Player.m_byKickSafety < nHalfChance ? FindLayOff() : nullptr;
    if (bGoes && !pLayOff)
        return true;
    const CVector aim = m_Player.m_vTarget;
    m_Player.m_fBestKickRating = fBest;
    m_Player.SetDecision(byDecision);
    m_Player.m_byKickSafety = bySafety;
    m_Player.m_pDecisionPartner = pPartner;
    m_Player.m_fFlightTime = fFlight;
    if (pLayOff) {
        // The lay-off wins whatever he had in mind.
        m_Player.m_fBestKickRating = 0.0f;
        if (m_Player.KickChoice().TryPassTo(*pLayOff))
            return false;
        m_Player.m_fBestKickRating = fBest;
    }
    if (byDecision == DECISION_POSITION_SPACE) {
        m_Player.m_vDribblePoint = aim;
        m_Player.SetHoldTarget(aim);
    } else {
        m_Player.SetHoldTarget(target);
    }
    return false;
}

CMatchPlayer* CMatchPlayerOpenPlay::FindLayOff() const
{
    if (!m_Player.m_pOpponentClub)
        return nullptr;
    CVector goal;
    m_Player.m_pOpponentClub->GetGoalPosition(goal);
    const int32_t nFarthest = IntegerRoot(m_Player.m_vKickPoint.SquaredDistance2D(goal)) + kLayOffBack;
    CMatchPlayer* pBest = nullptr;
    int nBestSafety = kSafeLayOff - 1;
    for (int i = 0; i < m_Player.m_pClub->GetOnPitchCount(); ++i) {
        CMatchPlayer* p = m_Player.m_pClub->GetSlot(i);
        if (!p || p == (&m_Player) || p->GetSquadPosition() == 0 || m_Player.KickChoice().SeesOffside(*p))
            continue;
        const CVector lead = m_Player.Decisions().GetPassLeadPoint(*p, 1.0f);
        const int32_t d = IntegerRoot(lead.SquaredDistance2D(m_Player.m_vKickPoint));
        if (IntegerRoot(lead.SquaredDistance2D(goal)) > nFarthest || d < kShortestLayOff)
            continue;
        const float fFlight = float(d) / float(std::max(1, m_Player.m_nCurrentKickSpeed)) + 1.0f;
        const int nSafety =
            m_Player.KickChoice().InterceptSafety(m_Player.m_vKickPoint, lead, std::max(1, TruncateToInt(d / fFlight)));
        if (nSafety > nBestSafety)
            nBestSafety = nSafety, pBest = p;
    }
    return pBest;
}

CVector CMatchPlayerOpenPlay::GetMarkingPlace(const CMatchPlayer& opponent, int q) const
{
    CVector mark = opponent.GetPosition();
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    const double a1 = mark.GetAngleTo(goal);
    const double a2 = mark.GetAngleTo(m_Player.m_vBasePosition);
    mark.x += TruncateToInt(std::sin(a1) * 100);
    mark.y += TruncateToInt(std::cos(a1) * 100);
    mark.z = 0;
    return mark + CVector(TruncateToInt(std::sin(a2) * 1000) / 100 * (100 - q),
                          TruncateToInt(std::cos(a2) * 1000) / 100 * (100 - q), 0);
}

bool CMatchPlayerOpenPlay::TryStepUpWithLine()
{
    if (m_Player.m_bySelectedPosition < PLAYER_ROLE_FIRST_DEFENDER ||
        m_Player.m_bySelectedPosition >= PLAYER_ROLE_FIRST_MIDFIELDER)
        return false;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || pBall->GetHolder())
        return false;
    const CMatchPlayer* pToucher = CMatchPlayerTackles::AsFootballer(pBall->GetLastToucher());
    if (!pToucher)
        return false;
    // A ball going away from his goal, cleared or played long by his own
    // side or passed back by the opponents, leaves nobody to run in behind
    // him: the back line steps up together and leaves their forwards behind it.
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    const int32_t vx = pBall->GetVelocity().x;
    if (bHigh ? vx <= 0 : vx >= 0)
        return false;
    const uint8_t byCause = pBall->GetLastCause();
    const bool bOurs = pToucher->GetClub() == m_Player.m_pClub;
    if (bOurs ? byCause != BALLCAUSE_CLEARANCE && byCause != BALLCAUSE_LONGBALL : byCause != BALLCAUSE_PASS)
        return false;
    // Never past the ball, nor out of his own half.
    const int32_t nLine = m_Player.m_pClub->GetOffsideLine();
    const int32_t nBall = pBall->GetPosition().x;
    const int32_t x = bHigh ? std::min({nLine + kLineStepUp, nBall, PITCH_LENGTH / 2})
                            : std::max({nLine - kLineStepUp, nBall, PITCH_LENGTH / 2});
    if (bHigh ? x <= m_Player.m_vPosition.x : x >= m_Player.m_vPosition.x)
        return false;
    m_Player.SetTarget(InsideLines(x, m_Player.m_vPosition.y), CMatchPlayer::kNoFacing);
    m_Player.SetDecision(DECISION_POSITION_BASE);
    return true;
}

bool CMatchPlayerOpenPlay::TryBlockShotLane()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const CMatchPlayer* pHolder = pBall ? CMatchPlayerTackles::AsFootballer(pBall->GetHolder()) : nullptr;
    if (m_Player.m_bySquadPosition == 0 || m_Player.m_bBallChaser ||
        m_Player.m_pClub->GetSupportChaser() == (&m_Player) || !pHolder ||
        pHolder->GetClub() != m_Player.m_pOpponentClub || pBall->IsHeldInHands())
        return false;
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    const CVector& ball = pBall->GetPosition();
    const int32_t nBall = IntegerRoot(ball.SquaredDistance2D(goal));
    if (nBall > kShotLaneRange || IntegerRoot(m_Player.m_vPosition.SquaredDistance2D(goal)) > kShotLaneRange)
        return false;
    // Of those near the goal, the chasers aside, only the men nearest the
    // way from the ball to the goal's centre step into it.
    const int32_t nMine = CMatchEngine::GetDistanceToPath(m_Player.m_vPosition, ball, goal);
    int nNearer = 0;
    for (int i = 0; i < m_Player.m_pClub->GetOnPitchCount(); ++i) {
        const CMatchPlayer* p = m_Player.m_pClub->GetSlot(i);
        if (!p || p == (&m_Player) || p->GetSquadPosition() == 0 || p->IsBallChaser() ||
            p == m_Player.m_pClub->GetSupportChaser() ||
            IntegerRoot(p->GetPosition().SquaredDistance2D(goal)) > kShotLaneRange)
            continue;
        if (CMatchEngine::GetDistanceToPath(p->GetPosition(), ball, goal) < nMine && ++nNearer >= kShotLaneMen)
            return false;
    }
    // Across to the way from where he stands, off the shooter's foot and
    // in front of the goal line.
    const int64_t nFromBall = ball.SquaredDistance2D(m_Player.m_vPosition);
    const int32_t nAlong = IntegerRoot(std::max<int64_t>(0, nFromBall - int64_t(nMine) * nMine));
    const int32_t nAt = std::clamp(nAlong, std::min(kShotLaneGap, nBall / 2), std::max(nBall / 2, nBall - kShotLaneGap));
    const double a = ball.GetAngleTo(goal);
    m_Player.SetTarget(CVector(ball.x + TruncateToInt(nAt * std::sin(a)), ball.y + TruncateToInt(nAt * std::cos(a)), 0),
                       CMatchPlayer::kNoFacing);
    m_Player.SetDecision(DECISION_POSITION_BASE);
    return true;
}

uint32_t CMatchPlayerOpenPlay::PositionOffBall()
{
    if (TryStepUpWithLine())
        return 1;
    if (TryBlockShotLane())
        return 0;
    const CMatchPlayer* pMan = m_Player.m_pMarkedOpponent;
    if (pMan && m_Player.m_Engine.GetClubInPossession() != m_Player.m_pClub) {
        // Tighter the more dangerous the man, the firmer the orders and the
        // better he reads the game; never beyond his man.
        const int nThreat = pMan->GetClub()->GetThreatRating(pMan->GetSquadPosition());
        const int q = (nThreat + m_Player.m_abyTeamOrders[ORDER_MARKING]) / 2 *
                      (m_Player.m_abyRatings[RATING_DEFENSIVE_READING] / 4 + 75) / 100;
        CVector target = GetMarkingPlace(*pMan, q);
        const int32_t x = pMan->GetPosition().x;
        target.x = m_Player.m_pClub->AttacksHighEnd() ? std::min(target.x, x) : std::max(target.x, x);
        m_Player.SetTarget(target, CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_MARK);
        return 0;
    }
    if (!OnPitch(m_Player.m_vPosition)) {
        m_Player.SetTarget(m_Player.m_vBasePosition, CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_BASE);
        return 0;
    }
    if (TryRunInBehind())
        return 0;
    const int nZone = m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y);
    if ((nZone == 4 || nZone == 5) && m_Player.m_pOpponentClub) {
        CVector goal;
        m_Player.m_pOpponentClub->GetGoalPosition(goal);
        m_Player.SetHoldTarget(goal);
        const CMatchBall* pBall = m_Player.m_Engine.GetBall();
        const bool bInHands = pBall && pBall->GetHolder() && pBall->IsHeldInHands();
        m_Player.SetDecision(nZone == 4 ? DECISION_POSITION_CROSS
                             : bInHands ? DECISION_POSITION_SPACE
                                        : DECISION_POSITION_SHOT);
        return 0;
    }
    if (TryStepWithLine())
        return 1;
    m_Player.SetHoldTarget(m_Player.m_vBasePosition);
    m_Player.SetDecision(DECISION_POSITION_SPACE);
    return 0;
}

bool CMatchPlayerOpenPlay::TryRunInBehind()
{
    if (m_Player.m_bySelectedPosition < PLAYER_ROLE_FIRST_ATTACKER || !m_Player.m_pOpponentClub)
        return false;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const CMatchPlayer* pPasser = pBall ? CMatchPlayerTackles::AsFootballer(pBall->GetHolder()) : nullptr;
    if (!pPasser || pPasser == (&m_Player) || pPasser->GetClub() != m_Player.m_pClub || pBall->IsHeldInHands() ||
        pPasser->m_byOnBallPressure >= kNoTimeToPass)
        return false;
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    const int32_t nLine = m_Player.m_pOpponentClub->GetOffsideLine();
    const int32_t nOnside = bHigh ? nLine - m_Player.m_vPosition.x : m_Player.m_vPosition.x - nLine;
    const int32_t nBallBehind = bHigh ? nLine - pBall->GetPosition().x : pBall->GetPosition().x - nLine;
    if (nOnside < 0 || nOnside > kRunFromLine || nBallBehind < kRunBallBehind ||
        nOnside < kRunLeeway * m_Player.m_abyRatings[RATING_INTELLIGENCE] / 100)
        return false;
    // He goes as he reads the passer: a sharp forward once the man on the
    // ball looks upfield, a poor one whenever the line tempts him, and
    // then he is often beyond it before the ball can come.
    const double fUpfield = bHigh ? kPi / 2 : -kPi / 2;
    const bool bLooksUp = std::fabs(WrapAngle(double(pPasser->GetFacing()) - fUpfield)) <= kLookingUpfield;
    if (!bLooksUp && int(plat::rand() % 100) < m_Player.m_abyRatings[RATING_INTELLIGENCE])
        return false;
    const int32_t x = bHigh ? std::min(nLine + kRunBeyond, PITCH_LENGTH - kRunNearestGoalLine)
                            : std::max(nLine - kRunBeyond, kRunNearestGoalLine);
    if (bHigh ? x <= nLine : x >= nLine)
        return false;
    m_Player.SetTarget(InsideLines(x, m_Player.m_vPosition.y), CMatchPlayer::kNoFacing);
    m_Player.SetDecision(DECISION_POSITION_BASE);
    return true;
}

int CMatchPlayerOpenPlay::GetLineRating(uint8_t byPosition) const
{
    const int nForPosition = m_Player.m_pRecord ? m_Player.m_pRecord->GetRatingForPosition(byPosition) : 0;
    return (m_Player.m_abyRatings[RATING_TACKLING] + 2 * nForPosition + m_Player.m_abyRatings[RATING_INTELLIGENCE]) >>
           2;
}

bool CMatchPlayerOpenPlay::TryStepWithLine()
{
    const uint8_t byPosition = m_Player.m_bySelectedPosition;
    if (byPosition == 0)
        return false;
    const int32_t L = m_Player.m_pClub->GetOffsideLine();
    const int32_t bx = m_Player.m_vBasePosition.x;
    const int32_t r = m_Player.m_nRoamingRadius;
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    const CMatchPlayer* pLast = m_Player.m_pClub->GetLastDefender();
    if (!pLast)
        return false;
    if (pLast == (&m_Player)) {
        const CMatchBall* pBall = m_Player.m_Engine.GetBall();
        const CMatchPlayer* pHolder = pBall ? CMatchPlayerTackles::AsFootballer(pBall->GetHolder()) : nullptr;
        if (pHolder && pHolder->GetClub() == m_Player.m_pClub)
            return StepOutWithLine(byPosition, bx);
        const CMatchPlayer* pMost =
            m_Player.m_pOpponentClub ? m_Player.m_pOpponentClub->GetMostAdvancedPlayer() : nullptr;
        if (!pMost)
            return false;
        const int32_t ox = pMost->GetPosition().x;
        // A man already beyond the line is left offside.
        if (bHigh ? ox < L : ox > L)
            return false;
        const int32_t nGap = ox - bx;
        double w = GapWeight(r, nGap) - 0.5;
        if (w < 0.0)
            w = 0.05;
        const int nRating = GetLineRating(byPosition);
        m_Player.SetTarget(CVector(bx + TruncateToInt(nRating * 0.01 * nGap * w), m_Player.m_vBasePosition.y, 0),
                           CMatchPlayer::kNoFacing);
        m_Player.SetDecision(DECISION_POSITION_BASE);
        return true;
    }
    if (byPosition < 1 || byPosition > 6 || std::abs(pLast->GetPosition().x - L) <= kLineSlack)
        return false;
    // Level with the line's leader, by his judgement and his own.
    const int32_t nGap = pLast->GetPosition().x - bx;
    const int nRating = (pLast->OpenPlay().GetLineRating(pLast->GetSelectedPosition()) + GetLineRating(byPosition)) / 2;
    const double w = GapWeight(r, nGap);
    m_Player.SetTarget(CVector(bx + TruncateToInt(nRating * 0.01 * nGap * w), m_Player.m_vBasePosition.y, 0),
                       CMatchPlayer::kNoFacing);
    m_Player.SetDecision(DECISION_POSITION_BASE);
    return true;
}

bool CMatchPlayerOpenPlay::StepOutWithLine(uint8_t byPosition, int32_t nBaseX)
{
    const int32_t r = m_Player.m_nRoamingRadius;
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    // Only from his own half, out towards halfway.
    if ((bHigh ? nBaseX > PITCH_LENGTH / 2 : nBaseX < PITCH_LENGTH / 2) || r < 1)
        return false;
    double w = r * 0.0002 - 0.5;
    if (w < 0.0)
        w = 0.05;
    const int32_t nStep = TruncateToInt(GetLineRating(byPosition) * 0.01 * r * w);
    m_Player.m_vBasePosition.x = nBaseX + (bHigh ? nStep : -nStep);
    m_Player.SetHoldTarget(m_Player.m_vBasePosition);
    m_Player.SetDecision(DECISION_POSITION_SPACE);
    return true;
}

bool CMatchPlayerOpenPlay::TryTackle(CMatchPlayer& opponent)
{
    const uint32_t dwNow = m_Player.m_Engine.GetMatchTime();
    if (m_Player.m_byDecision != DECISION_TACKLE || m_Player.m_pDecisionPartner != &opponent ||
        dwNow - m_Player.m_dwTackleAssessedAt > kTackleAssessmentMs) {
        m_Player.m_bChallengeWon = m_Player.Decisions().WinsChallenge(opponent);
        m_Player.m_bTackleRoll = m_Player.Tackles().RollTackle(opponent, &m_Player.m_bGoesIn);
        m_Player.m_bKeeperTackleRoll = false;
        m_Player.m_bFoulIntent = m_Player.m_pClub->GetOnPitchCount() >= kFewestForFoulIntent &&
                                 plat::rand() % 100 <= m_Player.m_nAnger / 500;
        m_Player.m_dwTackleAssessedAt = dwNow;
    }
    m_Player.SetDecision(DECISION_TACKLE);
    m_Player.m_pDecisionPartner = &opponent;
    if (m_Player.Tackles().TryTackleNow())
        return true;
    // A challenging place goal-side of his man, tighter the more team-mates
    // cover behind him, but never right at his feet.
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    int nCover = 0;
    for (int i = 0; i < m_Player.m_pClub->GetOnPitchCount(); ++i)
        if (const CMatchPlayer* p = m_Player.m_pClub->GetSlot(i); p && p != (&m_Player))
            nCover += bHigh ? p->GetPosition().x < m_Player.m_vPosition.x : p->GetPosition().x > m_Player.m_vPosition.x;
    const int nPercent = std::min(100, nCover * 100 / 3);
    const int nDistance = std::max(kClosestPress, 200 - m_Player.GetTacticsTacklingStrength() / 2 - nPercent);
    const CVector& at = opponent.GetPosition();
    const double a = at.GetAngleTo(goal);
    const int nTowardsGoal = 100 + plat::rand() % 50;
    CVector target(at.x + TruncateToInt(nDistance * std::sin(a)) + (bHigh ? -nTowardsGoal : nTowardsGoal),
                   at.y + TruncateToInt(nDistance * std::cos(a)), 0);
    // Onto the way he is running.
    if (opponent.GetSpeed() != 0)
        target = CMatchPlayerPositioning::ProjectOntoPath(target, at, at + opponent.GetVelocity());
    target.z = 0;
    m_Player.SetTarget(target, CMatchPlayer::kNoFacing);
    return true;
}
