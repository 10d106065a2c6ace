// The footballer's kick candidates: passes, shots, crosses, clearances, long
// balls and runs. Each rates itself and replaces the decision only when it
// beats the best kick rating so far, so that the order the candidates are
// tried in never decides between two of equal worth.
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayer.h"

#include "common/DebugLog.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerPositioning.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kNoKickRating = -9999999.0f;
// From the choice of a kick to the ball leaving the foot.
constexpr float kKickWindUpSeconds = 0.25f;
// A shot loses a point of quality per shooting order point over the first
// of these distances, and beyond the depth of the penalty area also over the
// second.
constexpr double kShotQualityDistance = 2000.0;
constexpr int32_t kShotPacePercent = 120;
constexpr int32_t kPenaltyAreaDepth = 1650;
// Beyond this from the goal no footballer's shot has the reach to trouble a keeper.
constexpr int32_t kLongestShot = 3500;
// A team-mate within this of the ball is no one to pass to: two men
// handing it to each other at a stride stood the defenders off for minutes.
constexpr int64_t kShortestPassSquared = 500 * 500;
// The kick kind of a throw.
constexpr int kThrowKickKind = 3;
// A restart put into play for want of anything better goes at least this far inside the lines.
constexpr int32_t kRestartAnywayMargin = 300;
// Beyond the penalty area his chance falls the faster the weaker his
// shooting: over this distance for a shooter rated 50, some 15 % further
// for one rated 100 and shorter for one rated 0.
constexpr double kLongShotQualityDistance = 1200.0;
double LongShotReach(int nShooting)
{
    return kLongShotQualityDistance * (0.85 + nShooting / 333.0);
}
// From well off to the side he sees little of the goal and does better to
// square the ball: beyond this sine of his angle off its axis his chance
// falls by the excess times this share of the shooting order.
constexpr double kShotOpenAngle = 0.35;
constexpr double kShotAngleLoss = 4.0;
// A man unpressed with nobody in his shot's way carries the ball nearer:
// from beyond the area his chance falls faster still.
constexpr double kOpenLongShotQualityDistance = 1000.0;
// A lone man in the shot's way has yet to read it and get a leg to it; a
// crowd of them surely blocks it. Whether the shot goes now, the shooter
// counts the block rating against it by its square (a rating of 50 counts
// 25, one of 100 all of it). Counted whole, he held his shot until nobody
// stood in its way, and hardly a shot was blocked.
int WeighShotBlock(int nBlockRating)
{
    return nBlockRating * nBlockRating / 100;
}

int32_t Distance2D(const CVector& a, const CVector& b)
{
    return IntegerRoot(a.SquaredDistance2D(b));
}

bool OnPitch(const CVector& p)
{
    return p.x >= 0 && p.x <= PITCH_LENGTH && p.y >= 0 && p.y <= PITCH_WIDTH;
}

// Position values of the 8 x 4 cells of the pitch seen from the attacking
// club: x band, then y band.
constexpr uint8_t kPositionValues[8][4] = {{25, 0, 0, 25},   {30, 20, 20, 30}, {70, 50, 50, 70}, {80, 70, 70, 80},
                                           {80, 80, 80, 80}, {85, 80, 80, 85}, {92, 90, 90, 92}, {95, 100, 100, 95}};
// A ball ending in front of the own goal.
constexpr int8_t kOwnGoalDanger[3][4] = {{-10, -50, -50, -10}, {0, -30, -30, 0}, {0, -10, -10, 0}};

// A cross is worth most from near the goal line, where the ball comes
// across the keeper and the defenders face their own goal; from this depth
// in, or with a man on him nearer than kClosedDownCrossDepth, a wide player
// crosses at once.
constexpr int32_t kBylineDepth = 1400;
// From this depth out a free wide player carries the ball on: the cross is
// then worth a tenth, below the dribble's own worth.
constexpr int32_t kDeepCrossDepth = 3000;
constexpr float kDeepCrossWorth = 0.1f;
constexpr uint8_t kCrossNowPressure = 2;
// Closed down that deep he still gets the cross in at once; further out a
// hurried cross sails through the box and out over the goal line, so he
// keeps the ball or plays it inside as when free. From 22 m the top sides
// still put some five such crosses a match behind.
constexpr int32_t kClosedDownCrossDepth = 1900;
// An open-play cross drops into the box: not nearer the goal line than the
// edge of the goal area, where the keeper takes it, nor further out than
// the penalty spot while the defenders stand higher than that; across the
// mouth, no more than 10 m to either side of the middle of the goal.
constexpr int32_t kCrossNearestDepth = 550;
constexpr int32_t kCrossFurthestDepth = 1100;
constexpr int32_t kCrossHalfWidth = 1000;
// An opponent within 6 m (pressure level 2) makes a clearance into touch as
// good as one upfield, and in his own box one over his own goal line too.
constexpr uint8_t kClearIntoTouchPressure = 2;
// A clearance behind goes over the goal line this far outside the goal
// mouth, and lands this far beyond the line.
constexpr int32_t kClearBehindPostMargin = 300;
constexpr int32_t kClearBehindOverLine = 100;

// A passer misjudges the offside line by up to this much (cm) for each
// point his sight of the man falls short of 100.
constexpr int32_t kLineDoubtPerSightPoint = 10;

// The crowd factor of a target: none without a team-mate near it, full
// without an opponent, else the share of team-mates against twice the
// opponents.
float CrowdFactor(int nOwn, int nOpponents)
{
    if (nOwn == 0)
        return 0.0f;
    if (nOpponents == 0)
        return 1.0f;
    return float(nOwn) / float(2 * nOpponents);
}

}  // namespace

float CMatchPlayerKickChoice::GetInstructionWeight(int nWeight) const
{
    return nWeight >= 0 && nWeight < INSTRUCTION_WEIGHTS ? float(m_Player.m_abyInstructionWeights[nWeight]) : 0.0f;
}

void CMatchPlayerKickChoice::SetKickTarget(const CVector& point)
{
    m_Player.m_bMovingTarget = false;
    m_Player.m_vKickPoint = point;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const bool bInHands = pBall && pBall->GetHolder() == (&m_Player) && pBall->IsHeldInHands();
    m_Player.m_byKickKind = !bInHands ? 0 : m_Player.m_bySquadPosition == 0 ? 4 : 3;
    m_Player.m_nCurrentKickSpeed = std::max(1, m_Player.m_aKicks[m_Player.m_byKickKind].nKickSpeed);
    m_Player.m_fBestKickRating = kNoKickRating;
}

uint8_t CMatchPlayerKickChoice::GetPositionValue(const CVector& point) const
{
    const int32_t x = m_Player.m_pClub->AttacksHighEnd() ? point.x : PITCH_LENGTH - point.x;
    const int32_t y = m_Player.m_pClub->AttacksHighEnd() ? point.y : PITCH_WIDTH - point.y;
    return kPositionValues[std::clamp(x / 1250, 0, 7)][std::clamp(y / 1875, 0, 3)];
}

int8_t CMatchPlayerKickChoice::GetOwnGoalDangerRating(const CVector& from, const CVector& to) const
{
    auto cell = [this](const CVector& p, int& cx, int& cy) {
        const int32_t x = m_Player.m_pClub->AttacksHighEnd() ? p.x : PITCH_LENGTH - p.x;
        const int32_t y = m_Player.m_pClub->AttacksHighEnd() ? p.y : PITCH_WIDTH - p.y;
        cx = std::clamp(x / 1250, 0, 7), cy = std::clamp(y / 1875, 0, 3);
    };
    auto value = [](int cx, int cy) { return cx < 3 ? kOwnGoalDanger[cx][cy] : 0; };
    int x0, y0, x1, y1;
    cell(to, x0, y0);
    cell(from, x1, y1);
    // A short grid line from the end of the kick back towards its start.
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const bool bAlongX = dx >= dy;
    const int nMain = bAlongX ? dx : dy, nSide = bAlongX ? dy : dx;
    int nSum = 0, nError = nMain / 2, x = x0, y = y0;
    for (int n = 0; n < 2; ++n) {
        nSum += value(x, y);
        if ((bAlongX ? x : y) == (bAlongX ? x1 : y1))
            break;
        if (bAlongX)
            x += sx;
        else
            y += sy;
        nError -= nSide;
        if (nError < 0) {
            nError += nMain;
            if (bAlongX)
                y += sy;
            else
                x += sx;
        }
    }
    return int8_t(nSum);
}

float CMatchPlayerKickChoice::GetSpaceFactor(const CVector& point) const
{
    const int32_t d = m_Player.m_pOpponentClub ? m_Player.m_pOpponentClub->GetNearestPlayerDistance(point) : 999999999;
    // A factor on the scale of a position's score: open space counts as a
    // whole one, or a free man rates his spot above reaching any target.
    if (d >= 800)
        return 1.0f;
    return float(100 - (800 - d) * 60 / 800) * 0.01f;
}

bool CMatchPlayerKickChoice::IsBeyondOffsideLine(int32_t* pnDistance) const
{
    if (!m_Player.m_pOpponentClub)
        return false;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    auto inOpponentsHalf = [bHigh](int32_t x) { return bHigh ? x > 5000 : x < 5000; };
    if (!pBall || !inOpponentsHalf(m_Player.m_vPosition.x) || !inOpponentsHalf(pBall->GetPosition().x))
        return false;
    const int32_t nLine = m_Player.m_pOpponentClub->GetOffsideLine();
    const int32_t d = bHigh ? m_Player.m_vPosition.x - nLine : nLine - m_Player.m_vPosition.x;
    if (pnDistance)
        *pnDistance = d;
    return d > 0;
}

bool CMatchPlayerKickChoice::SeesOffside(const CMatchPlayer& mate) const
{
    int32_t d = 0;
    if (!mate.KickChoice().IsBeyondOffsideLine(&d))
        return false;
    // He judges the line from across the pitch: the less he sees of the man
    // and the less he reads the game, the farther beyond it a man may stand
    // and still look level to him.
    const int nSight =
        (m_Player.m_abyRatings[RATING_PASS_VISION_IN_PLAY] + m_Player.GetViewRating(mate.GetPosition())) / 2;
    const int32_t nDoubt = std::max(0, 100 - nSight) * kLineDoubtPerSightPoint;
    return nDoubt <= 0 || d > plat::rand() % nDoubt;
}

int32_t CMatchPlayerKickChoice::GetMaximumVerticalKickSpeed(uint8_t byDecision) const
{
    switch (byDecision) {
    case DECISION_PASS: return 1000;
    case DECISION_CROSS: return 2000;
    case DECISION_SHOOT: return 100000;
    case DECISION_CLEAR: return 1000;
    case DECISION_LONG_BALL: return 2000;
    default: DebugLog(6, "CMatchPlayer::GetMaximumVerticalKickSpeed: Invalid Aim %d", byDecision); return 0;
    }
}

void CMatchPlayerKickChoice::GetKickErrorRange(int32_t* pnFirst, int32_t* pnSecond) const
{
    static constexpr int32_t kShotRange[10] = {-12, -8, -4, 0, 4, 8, 12, 16, 20, 24};
    static constexpr int32_t kPassRange[10] = {-16, -12, -8, -4, 0, 4, 8, 12, 16, 20};
    const bool bShot = m_Player.m_byDecision == DECISION_SHOOT;
    const int32_t* pRange = bShot ? kShotRange : kPassRange;
    const int nSkill = m_Player.m_abyRatings[bShot ? RATING_SHOOTING : RATING_PASSING];
    auto band = [](int nRating) { return std::min(nRating / 10, 9); };
    if (pnFirst)
        *pnFirst = pRange[band(nSkill)];
    if (pnSecond)
        *pnSecond = pRange[band(nSkill + m_Player.m_abyRatings[RATING_HEADING])];
}

void CMatchPlayerKickChoice::TakeKickCandidate(float fRating, const CVector& aim, uint8_t byDecision,
                                               CMatchPlayer* pPartner, float fFlightTime, uint8_t bySafety)
{
    m_Player.m_fBestKickRating = fRating;
    m_Player.SetHoldTarget(aim);
    m_Player.SetDecision(byDecision);
    m_Player.m_pDecisionPartner = pPartner;
    m_Player.m_fFlightTime = fFlightTime;
    m_Player.m_byKickSafety = bySafety;
    m_Player.m_bCurl = false;
}

float CMatchPlayerKickChoice::GetWindUpLookAhead() const
{
    // Choosing a ball to a team-mate, he reads where the opponents are
    // running: it leaves his foot only once the kick's wind-up is through.
    // At the strike it goes as things stand.
    return m_Player.m_byAction == ACTION_KICKING ? 0.0f : kKickWindUpSeconds;
}

int CMatchPlayerKickChoice::InterceptSafety(const CVector& from, const CVector& to, int32_t nSpeed,
                                            float fLookAhead) const
{
    return 100 - (m_Player.m_pOpponentClub
                      ? m_Player.m_pOpponentClub->GetPassInterceptRating(from, to, nSpeed, fLookAhead)
                      : 0);
}

uint8_t CMatchPlayerKickChoice::GetAdvanceRating(const CVector& point) const
{
    int32_t nReference = m_Player.m_vPosition.x;
    if (m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE && m_Player.m_Engine.GetBall())
        nReference = m_Player.m_Engine.GetBall()->GetPosition().x;  // the ball lies on the spot
    int32_t nProgress;
    if (m_Player.m_pClub->AttacksHighEnd())
        nProgress = point.x - std::max(nReference, 3000);
    else
        nProgress = std::min(nReference, 7000) - point.x;
    const int nAdvance = m_Player.GetTacticsAdvance();
    if (nProgress > 2500)
        return uint8_t(100 + nAdvance);
    const int n = 100 + TruncateToInt(double(nAdvance) * nProgress / 2500.0);
    return uint8_t(n < 100 - 79 ? 20 : n);
}

int CMatchPlayerKickChoice::GetPassRating(const CVector& point) const
{
    return std::clamp(GetOwnGoalDangerRating(m_Player.m_vKickPoint, point) + GetAdvanceRating(point), 0, 100);
}

bool CMatchPlayerKickChoice::TryPassTo(CMatchPlayer& mate)
{
    const CVector target = m_Player.Decisions().GetPassLeadPoint(mate, 1.0f);
    const int32_t d = Distance2D(m_Player.m_vKickPoint, target);
    if (d == 0)
        return false;
    if (d < 500 && Distance2D(mate.GetPosition(), target) > d)
        return false;  // a short pass he would have to run back for
    // Back towards his own goal and into his own half only along the
    // ground: a longer pass is lofted, and one that bounced past its man
    // and his goalkeeper from the halfway line went in.
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    const bool bBack = bHigh ? target.x < m_Player.m_vKickPoint.x : target.x > m_Player.m_vKickPoint.x;
    const bool bOwnHalf = bHigh ? target.x < PITCH_LENGTH / 2 : target.x > PITCH_LENGTH / 2;
    if (bBack && bOwnHalf && d >= CMatchPlayer::kLongestGroundKick)
        return false;
    const float fPreference = GetInstructionWeight(WEIGHT_PASS) * float(GetPassRating(target)) * 0.01f;
    if (!(fPreference > m_Player.m_fBestKickRating))
        return false;
    const float fFlight = float(d) / float(m_Player.m_nCurrentKickSpeed) + 1.0f;
    const int s =
        InterceptSafety(m_Player.m_vKickPoint, target, std::max(1, TruncateToInt(d / fFlight)), GetWindUpLookAhead());
    float fRating = float(s) * fPreference * 0.01f;
    if (m_Player.m_bMovingTarget)
        fRating *= 0.5f;
    if (!(fRating > m_Player.m_fBestKickRating))
        return false;
    TakeKickCandidate(fRating, target, DECISION_PASS, &mate, fFlight, uint8_t(s));
    return true;
}

bool CMatchPlayerKickChoice::TryPass()
{
    const int64_t nRange = m_Player.m_aKicks[kThrowKickKind].nMaxRange;
    const int64_t nRadiusSquared = nRange * nRange + 250000;
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    const int c = std::clamp(bHigh ? m_Player.m_vPosition.x / 1000 : 9 - m_Player.m_vPosition.x / 1000, 0, 9);
    const int k = int(CMatchPlayer::GetLongBallColumnWeight(c) * m_Player.m_pClub->GetTeamOrder(ORDER_ADVANCE));
    // In open play the man at his feet is no pass, not even the one left when none is better.
    const bool bOpenPlay = m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE;
    const auto atHisFeet = [&](const CMatchPlayer& p) {
        return bOpenPlay && p.GetPosition().SquaredDistance2D(m_Player.m_vPosition) < kShortestPassSquared;
    };
    // A man off the pitch (fetching the ball, say) or beyond a throw's
    // reach is nobody to throw to.
    CMatchPlayer* pReceiver = m_Player.m_pClub->GetNearestPlayerExcept(m_Player.m_vPosition, (&m_Player), nullptr);
    if (pReceiver && (atHisFeet(*pReceiver) || !OnPitch(pReceiver->GetPosition()) ||
                      pReceiver->GetPosition().SquaredDistance2D(m_Player.m_vPosition) > nRadiusSquared))
        pReceiver = nullptr;
    int32_t nBestDepth = 0, nBestSpace = 0;
    bool bBestBlocked = false;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    for (int i = 0; i < m_Player.m_pClub->GetOnPitchCount(); ++i) {
        CMatchPlayer* p = m_Player.m_pClub->GetSlot(i);
        if (!p || p == (&m_Player) || p->GetSquadPosition() == 0 || !OnPitch(p->GetPosition()) || atHisFeet(*p))
            continue;
        const int64_t dx = int64_t(p->GetPosition().x) - m_Player.m_vPosition.x,
                      dy = int64_t(p->GetPosition().y) - m_Player.m_vPosition.y;
        if (dx * dx + dy * dy > nRadiusSquared)
            continue;
        const bool bBlocked = pBall && pBall->IsPathObstructed(m_Player.m_vPosition, p->GetPosition());
        const int32_t nSpace =
            m_Player.m_pOpponentClub ? m_Player.m_pOpponentClub->GetNearestPlayerDistance(p->GetPosition()) : 999999999;
        const int32_t nDepth = bHigh ? PITCH_LENGTH - p->GetPosition().x : p->GetPosition().x;
        if (k > 50) {
            if (nDepth > nBestDepth && !(bBlocked && !bBestBlocked)) {
                nBestDepth = nDepth, bBestBlocked = bBlocked, nBestSpace = nSpace, pReceiver = p;
            } else if (int32_t(nDepth * 1.5) > nBestDepth && nSpace > int32_t(nBestSpace * 1.5)) {
                nBestDepth = nDepth, bBestBlocked = bBlocked, pReceiver = p;
            }
        } else if (!bBlocked && bBestBlocked) {
            nBestDepth = nDepth, bBestBlocked = bBlocked, pReceiver = p;
        } else if (bBlocked == bBestBlocked && nSpace > nBestSpace) {
            nBestDepth = nDepth, bBestBlocked = bBlocked, pReceiver = p;
        }
    }
    SetKickTarget(m_Player.m_vPosition);
    return pReceiver && TryPassTo(*pReceiver);
}

bool CMatchPlayerKickChoice::TakeRestartAnyway()
{
    if (m_Player.m_fBestKickRating != kNoKickRating)
        return false;
    // The team-mate on the pitch within his reach (a throw's at a throw-in)
    // whom the ball reaches most safely.
    const int32_t nRange =
        m_Player
            .m_aKicks[m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_THROWIN ? kThrowKickKind : m_Player.m_byKickKind]
            .nMaxRange;
    CMatchPlayer* pBest = nullptr;
    int nBestSafety = -1;
    for (int i = 0; i < m_Player.m_pClub->GetOnPitchCount(); ++i) {
        CMatchPlayer* p = m_Player.m_pClub->GetSlot(i);
        if (!p || p == (&m_Player) || !OnPitch(p->GetPosition()))
            continue;
        const int32_t d = Distance2D(m_Player.m_vKickPoint, p->GetPosition());
        if (d == 0 || d > nRange)
            continue;
        const int s = InterceptSafety(m_Player.m_vKickPoint, p->GetPosition(), m_Player.m_nCurrentKickSpeed);
        if (s > nBestSafety)
            nBestSafety = s, pBest = p;
    }
    if (pBest) {
        const float fFlight =
            float(Distance2D(m_Player.m_vKickPoint, pBest->GetPosition())) / float(m_Player.m_nCurrentKickSpeed) + 1.0f;
        TakeKickCandidate(0.0f, pBest->GetPosition(), DECISION_PASS, pBest, fFlight, uint8_t(nBestSafety));
        return true;
    }
    // Nobody in reach: into the space ahead of him, on the pitch.
    const int32_t nAhead = m_Player.m_pClub->AttacksHighEnd() ? nRange / 2 : -nRange / 2;
    const CVector point(
        std::clamp(m_Player.m_vKickPoint.x + nAhead, kRestartAnywayMargin, PITCH_LENGTH - kRestartAnywayMargin),
        std::clamp(m_Player.m_vKickPoint.y, kRestartAnywayMargin, PITCH_WIDTH - kRestartAnywayMargin), 0);
    const int32_t d = std::max(1, Distance2D(m_Player.m_vKickPoint, point));
    TakeKickCandidate(0.0f, point, DECISION_LONG_BALL, m_Player.m_pClub->GetNearestPlayer(point, nullptr),
                      std::max(2.2f, float(d) / float(m_Player.m_nCurrentKickSpeed)), 0);
    return true;
}

bool CMatchPlayerKickChoice::TryPassToTeamMates()
{
    const int nVision = m_Player.m_abyRatings[RATING_PASS_VISION_IN_PLAY];
    const int nPressure = m_Player.Decisions().GetKickerPressure();
    const int nSpread = std::max(1, nVision / 4);
    bool bTried = false, bTaken = false;
    int nBestScore = 0;
    CMatchPlayer* pBest = nullptr;
    for (int i = m_Player.m_pClub->GetOnPitchCount() - 1; i >= 0; --i) {
        CMatchPlayer* p = m_Player.m_pClub->GetSlot(i);
        if (!p || p == (&m_Player) || !OnPitch(p->GetPosition()) || SeesOffside(*p) ||
            p->GetPosition().SquaredDistance2D(m_Player.m_vKickPoint) < kShortestPassSquared)
            continue;
        const int s = (nVision + m_Player.GetViewRating(p->GetPosition())) / 2;
        const int r = plat::rand() % nSpread;
        if (nPressure - r < s) {
            bTaken = TryPassTo(*p) || bTaken;
            bTried = true;
        } else if (s > nBestScore) {
            nBestScore = s, pBest = p;
        }
    }
    if (!bTried && pBest)
        bTaken = TryPassTo(*pBest);
    return bTaken;
}

void CMatchPlayerKickChoice::ChoosePassAgainAtStrike()
{
    // The pass was chosen as the kick began, some half a second before the
    // foot meets the ball: by then the receiver has run on and the
    // opponents have closed in. He picks his pass again from where everyone
    // stands now, within the quarter turn the kick allows, and keeps the
    // first one when no pass there is the better for it.
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (m_Player.m_byDecision != DECISION_PASS || !m_Player.m_pDecisionPartner || m_Player.m_bMovingTarget || !pBall ||
        pBall->GetHolder() != (&m_Player) || pBall->IsHeldInHands() ||
        m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
        return;
    const CVector vAim = m_Player.GetTarget();
    CMatchPlayer* const pPartner = m_Player.m_pDecisionPartner;
    const float fFlight = m_Player.m_fFlightTime, fBest = m_Player.m_fBestKickRating;
    const uint8_t bySafety = m_Player.m_byKickSafety;
    m_Player.m_vKickPoint = pBall->GetPosition();
    const int32_t d = Distance2D(m_Player.m_vKickPoint, vAim);
    const int nSafetyNow =
        InterceptSafety(m_Player.m_vKickPoint, vAim, std::max(1, TruncateToInt(d / std::max(fFlight, 0.1f))));
    m_Player.m_fBestKickRating = kNoKickRating;
    const bool bChosen = TryPassToTeamMates();
    const double fTurn = WrapAngle(m_Player.m_vPosition.GetAngleTo(m_Player.GetTarget()) - double(m_Player.m_fFacing));
    if (bChosen && m_Player.m_byKickSafety > nSafetyNow && std::fabs(fTurn) <= kPi / 4)
        return;
    TakeKickCandidate(fBest, vAim, DECISION_PASS, pPartner, fFlight, bySafety);
}

bool CMatchPlayerKickChoice::TryShootAt(const CVector& point, int nAccuracy)
{
    const int32_t d = Distance2D(m_Player.m_vKickPoint, point);
    if (d > kLongestShot)
        return false;
    // A shot is struck harder than a pass of the same kick: the keeper and
    // the men in its way have that much less time to reach it.
    const int32_t nShotSpeed = std::max(1, m_Player.m_nCurrentKickSpeed * kShotPacePercent / 100);
    // How clear he judges the shot's way when he lets it go (see
    // WeighShotBlock); its rating against other kicks counts the block whole.
    int nClearWay = nAccuracy;
    if (nAccuracy == -1) {
        const int nBlock = m_Player.m_pOpponentClub
                               ? m_Player.m_pOpponentClub->GetShotBlockRating(m_Player.m_vKickPoint, point, nShotSpeed)
                               : 0;
        nAccuracy = 100 - nBlock;
        nClearWay = 100 - WeighShotBlock(nBlock);
    }
    const float fRating = float(nAccuracy) * GetInstructionWeight(WEIGHT_SHOOTING) * 0.01f;
    if (!(fRating > m_Player.m_fBestKickRating))
        return false;
    // The chance worsens with distance, and from beyond the penalty area
    // quickly when he is free to carry the ball nearer: then it waits.
    const double fShooting = m_Player.GetTacticsShooting();
    const bool bOpen = m_Player.m_byOnBallPressure == 0 && nClearWay >= 100;
    const double fOffAxis =
        d > 0 ? std::max(0.0, std::abs(point.y - m_Player.m_vKickPoint.y) / double(d) - kShotOpenAngle) : 0.0;
    const int nLoss = TruncateToInt(
        fShooting * d / kShotQualityDistance + fShooting * kShotAngleLoss * fOffAxis +
        fShooting * std::max(0, d - kPenaltyAreaDepth) /
            (bOpen ? kOpenLongShotQualityDistance : LongShotReach(m_Player.m_abyRatings[RATING_SHOOTING_IN_PLAY])));
    const uint8_t byQuality = uint8_t(std::clamp(100 - nLoss, 0, 100));
    TakeKickCandidate(fRating, point, DECISION_SHOOT, nullptr, float(d) / float(nShotSpeed),
                      uint8_t(byQuality * nClearWay / 100));
    return true;
}

bool CMatchPlayerKickChoice::ChooseShotTarget()
{
    if (!m_Player.m_pOpponentClub)
        return false;
    CVector goal;
    m_Player.m_pOpponentClub->GetGoalPosition(goal);
    switch (m_Player.m_Engine.GetMatchEvent()) {
    case MATCHEVENT_DIRECTFREEKICK: {
        bool bTaken = false;
        for (int nTry = 0; nTry < 2; ++nTry) {
            const CVector aim = goal + CMatchPlayer::kShotAimOffsets[plat::rand() % 3];
            const int nAccuracy = plat::rand() % 60 + 40;
            if (TryShootAt(aim, nAccuracy)) {
                bTaken = true;
                if (nTry == 1) {
                    m_Player.m_bCurl = true;
                    m_Player.m_vCurl = CVector(1000, 0, 0);
                }
            }
        }
        return bTaken;
    }
    case MATCHEVENT_PENALTY: {
        const bool bTaken = TryShootAt(goal + CMatchPlayer::kShotAimOffsets[plat::rand() % 3], -1);
        m_Player.m_byKickSafety = uint8_t(plat::rand() % 100);
        return bTaken;
    }
    default: {
        bool bTaken = false;
        for (const CVector& offset : CMatchPlayer::kShotAimOffsets)
            bTaken = TryShootAt(goal + offset, -1) || bTaken;
        return bTaken;
    }
    }
}

bool CMatchPlayerKickChoice::TryClearTo(const CVector& point)
{
    // Closed down, a defender makes safe by putting the ball out: the
    // throw-in or corner he gives away is worth as much to him as a ball
    // upfield that the man on him may block. Left time, he looks for the length.
    const bool bIntoTouch = point.y <= 0 || point.y >= PITCH_WIDTH || point.x < 0 || point.x > PITCH_LENGTH;
    const int nAdvance = bIntoTouch && m_Player.m_byPressureLevel >= kClearIntoTouchPressure
                             ? 100 + m_Player.GetTacticsAdvance()
                             : GetAdvanceRating(point);
    const float fPreference = float(nAdvance) * 0.01f *
                              CMatchPlayerDecisions::GetOwnGoalCloseness(*m_Player.m_pClub, m_Player.m_vKickPoint) *
                              GetInstructionWeight(WEIGHT_CLEARANCE);
    if (!(fPreference > m_Player.m_fBestKickRating))
        return false;
    const int s = InterceptSafety(m_Player.m_vKickPoint, point, m_Player.m_nCurrentKickSpeed);
    const float fRating = float(s) * fPreference * 0.01f;
    if (!(fRating > m_Player.m_fBestKickRating))
        return false;
    const int32_t d = Distance2D(m_Player.m_vKickPoint, point);
    TakeKickCandidate(fRating, point, DECISION_CLEAR, nullptr, float(d) / float(m_Player.m_nCurrentKickSpeed),
                      uint8_t(s));
    return true;
}

bool CMatchPlayerKickChoice::TryClear()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (pBall && pBall->GetHolder() == (&m_Player) && pBall->IsHeldInHands())
        return false;
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    if (bHigh ? m_Player.m_vKickPoint.x >= 5000 : m_Player.m_vKickPoint.x <= 5000)
        return false;
    bool bTaken = TryClearTo(CVector(m_Player.m_vKickPoint.x, m_Player.m_vKickPoint.y > 3749 ? PITCH_WIDTH : 0, 0));
    // Closed down in his own box, most often on a cross, or level with it
    // out wide with a winger on him, he may put the ball behind rather than
    // turn it back across his goal: over his own goal line wide of the
    // posts on his side, where it cannot go in. In front of his goal he
    // aims where it crosses the line, not beyond it: aimed past his post
    // from there it crossed the line beside it, and a little error put it
    // in his own net.
    if (m_Player.m_byPressureLevel >= kClearIntoTouchPressure &&
        m_Player.m_pClub->DistanceFromOwnGoal(m_Player.m_vKickPoint.x) <= kPenaltyAreaDepth) {
        const int32_t nWide = GOAL_MOUTH_HALF_WIDTH + kClearBehindPostMargin;
        const int32_t y = m_Player.m_vKickPoint.y < GOAL_CENTRE_Y
                              ? std::min(m_Player.m_vKickPoint.y, GOAL_CENTRE_Y - nWide)
                              : std::max(m_Player.m_vKickPoint.y, GOAL_CENTRE_Y + nWide);
        const int32_t nLine = bHigh ? 0 : PITCH_LENGTH;
        const int32_t nDepth = std::max(kClearBehindOverLine, std::abs(m_Player.m_vKickPoint.x - nLine));
        const CVector aim(nLine + (bHigh ? -kClearBehindOverLine : kClearBehindOverLine),
                          y + int32_t(int64_t(y - m_Player.m_vKickPoint.y) * kClearBehindOverLine / nDepth), 0);
        bTaken = TryClearTo(aim) || bTaken;
    }
    const double fForward = bHigh ? kPi / 2 : -kPi / 2;
    const int32_t nRange = m_Player.m_aKicks[m_Player.m_byKickKind].nMaxRange;
    for (const double fTurn : {0.0, kPi / 8, -kPi / 8, kPi / 4, -kPi / 4, 3 * kPi / 8, -3 * kPi / 8}) {
        const double a = fForward + fTurn;
        const CVector point(m_Player.m_vKickPoint.x + TruncateToInt(std::sin(a) * nRange),
                            m_Player.m_vKickPoint.y + TruncateToInt(std::cos(a) * nRange), 0);
        bTaken = TryClearTo(point) || bTaken;
    }
    return bTaken;
}

float CMatchPlayerKickChoice::GetCrossWorth() const
{
    if (m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
        return 1.0f;
    const int32_t nFullDepth = m_Player.m_byOnBallPressure >= kCrossNowPressure ? kClosedDownCrossDepth : kBylineDepth;
    const int32_t nDepth =
        m_Player.m_pClub->AttacksHighEnd() ? PITCH_LENGTH - m_Player.m_vKickPoint.x : m_Player.m_vKickPoint.x;
    if (nDepth <= nFullDepth)
        return 1.0f;
    if (nDepth >= kDeepCrossDepth)
        return kDeepCrossWorth;
    return 1.0f - (1.0f - kDeepCrossWorth) * float(nDepth - nFullDepth) / float(kDeepCrossDepth - nFullDepth);
}

CVector CMatchPlayerKickChoice::GetOpenPlayCrossAim(const CVector& aimed) const
{
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    const int32_t nLine =
        m_Player.m_pOpponentClub ? m_Player.m_pOpponentClub->GetOffsideLine() : (bHigh ? PITCH_LENGTH : 0);
    const int32_t nLineDepth = bHigh ? PITCH_LENGTH - nLine : nLine;
    const int32_t nDepth = std::clamp(nLineDepth, kCrossNearestDepth, kCrossFurthestDepth);
    return CVector(bHigh ? PITCH_LENGTH - nDepth : nDepth,
                   std::clamp(aimed.y, GOAL_CENTRE_Y - kCrossHalfWidth, GOAL_CENTRE_Y + kCrossHalfWidth), 0);
}

bool CMatchPlayerKickChoice::TryCrossTo(const CVector& point)
{
    const int32_t d = Distance2D(m_Player.m_vKickPoint, point);
    const int nOwn = CMatchPlayerDecisions::CountPlayersNear(*m_Player.m_pClub, point, 200);
    const int nOpponents =
        m_Player.m_pOpponentClub ? CMatchPlayerDecisions::CountPlayersNear(*m_Player.m_pOpponentClub, point, 200) : 0;
    const float fPreference = GetInstructionWeight(WEIGHT_CROSS) * CrowdFactor(nOwn, nOpponents) * GetCrossWorth();
    const float fFlight = std::max(2.0f, float(d) / float(m_Player.m_nCurrentKickSpeed));
    const int32_t nSpeed = std::max(1, TruncateToInt(d / fFlight));
    CVector near = m_Player.m_vKickPoint;
    if (d > 0) {
        near.x += int32_t(int64_t(point.x - m_Player.m_vKickPoint.x) * 400 / d);
        near.y += int32_t(int64_t(point.y - m_Player.m_vKickPoint.y) * 400 / d);
    }
    const int s = InterceptSafety(m_Player.m_vKickPoint, near, nSpeed, GetWindUpLookAhead());
    if (!(fPreference > m_Player.m_fBestKickRating))
        return false;
    TakeKickCandidate(fPreference, point, DECISION_CROSS, nullptr, fFlight, uint8_t(s));
    return true;
}

bool CMatchPlayerKickChoice::TryCross()
{
    if (!m_Player.m_pOpponentClub)
        return false;
    CVector goal;
    m_Player.m_pOpponentClub->GetGoalPosition(goal);
    CMatchPlayer* pAimed = m_Player.m_pClub->GetNearestPlayerExcept(goal, (&m_Player), nullptr);
    if (!pAimed)
        return false;
    // With time he crosses only when he sees a man to pick out; closed down
    // in open play he gets the ball into the box before the man on him can
    // block it. Held back for want of sight, a pressed wide man of a weak
    // side turned back inside, and his side won few corners.
    const bool bClosedDown =
        m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE && m_Player.m_byOnBallPressure >= kCrossNowPressure;
    const int nLimit =
        (m_Player.m_abyRatings[RATING_PASS_VISION_IN_PLAY] + m_Player.GetViewRating(pAimed->GetPosition()) + 15) / 2;
    if (!bClosedDown && plat::rand() % 20 + m_Player.Decisions().GetKickerPressure() > nLimit)
        return false;
    if (!TryCrossTo(pAimed->GetPosition()))
        return false;
    if (m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE) {
        // In open play the cross goes into the box in front of him, for him
        // to run on to: aimed where he stood, well outside it, it was a ball
        // played back that never reached the goal mouth.
        const CVector aim = GetOpenPlayCrossAim(m_Player.GetTarget());
        m_Player.SetHoldTarget(aim);
        m_Player.m_fFlightTime =
            std::max(2.0f, float(Distance2D(m_Player.m_vKickPoint, aim)) / float(m_Player.m_nCurrentKickSpeed));
    }
    m_Player.m_pDecisionPartner = pAimed;
    if (m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER && m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_CORNER) {
        // A corner bends in towards the goal.
        const double a = m_Player.m_vPosition.GetAngleTo(m_Player.GetTarget());
        const double fBent =
            WrapAngle((m_Player.m_vPosition.y < 5000) == (m_Player.m_vPosition.x < 5000) ? a - kPi / 2 : a + kPi / 2);
        const int m = plat::rand() % 500;
        m_Player.m_vCurl = CVector(TruncateToInt(std::sin(fBent) * m), TruncateToInt(std::cos(fBent) * m), 0);
        m_Player.m_bCurl = true;
    }
    return true;
}

CVector CMatchPlayerKickChoice::GetLongBallGridPoint(int nLane, int nColumn)
{
    return CVector(1000 * (nColumn + 1), 1250 + 2500 * nLane, 0);
}

bool CMatchPlayerKickChoice::TryLongBall()
{
    const bool bHigh = m_Player.m_pClub->AttacksHighEnd();
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    const int32_t nFromOwnLine = bHigh ? m_Player.m_vKickPoint.x : PITCH_LENGTH - m_Player.m_vKickPoint.x;
    const bool bRestart =
        byEvent == MATCHEVENT_GOALKICK || byEvent == MATCHEVENT_FREEKICK || byEvent == MATCHEVENT_DIRECTFREEKICK;
    const int nStart = std::max(0, nFromOwnLine / 1000 + (bRestart ? 2 : 1));
    const int32_t nRange = m_Player.m_aKicks[m_Player.m_byKickKind].nMaxRange;
    bool bTaken = false;
    for (int nLane = 0; nLane < 3; ++nLane) {
        for (int c = nStart; c <= 8; ++c) {
            CVector point = GetLongBallGridPoint(nLane, c);
            if (!bHigh)
                point.x = PITCH_LENGTH - point.x;
            if (Distance2D(m_Player.m_vPosition, point) > nRange)
                break;
            const float fPlace =
                CMatchPlayer::GetLongBallColumnWeight(c - nStart) * CMatchPlayer::GetLongBallLaneWeight(nLane);
            bTaken = TryLongBallTo(point, fPlace) || bTaken;
        }
    }
    return bTaken;
}

bool CMatchPlayerKickChoice::TryLongBallTo(const CVector& point, float fPlaceWeight)
{
    const int32_t D = Distance2D(m_Player.m_vPosition, point);
    if (D <= 20 || D > m_Player.m_aKicks[m_Player.m_byKickKind].nMaxRange)
        return false;
    const int nOwn = CMatchPlayerDecisions::CountPlayersNear(*m_Player.m_pClub, point, 1500);
    const int nOpponents =
        m_Player.m_pOpponentClub ? CMatchPlayerDecisions::CountPlayersNear(*m_Player.m_pOpponentClub, point, 1500) : 0;
    const float fPreference =
        GetInstructionWeight(WEIGHT_LONG_BALL) * fPlaceWeight * CrowdFactor(nOwn, nOpponents);
    const CVector near(m_Player.m_vKickPoint.x + int32_t(int64_t(point.x - m_Player.m_vKickPoint.x) * 500 / D),
                       m_Player.m_vKickPoint.y + int32_t(int64_t(point.y - m_Player.m_vKickPoint.y) * 500 / D), 0);
    const int s =
        InterceptSafety(m_Player.m_vKickPoint, near, m_Player.m_nCurrentKickSpeed * 3 / 4, GetWindUpLookAhead());
    const float fRating = float(s) * fPreference * 0.01f;
    if (!(fRating > m_Player.m_fBestKickRating))
        return false;
    TakeKickCandidate(fRating, point, DECISION_LONG_BALL, m_Player.m_pClub->GetNearestPlayer(point, nullptr),
                      std::max(2.2f, float(D) / float(m_Player.m_nCurrentKickSpeed)), uint8_t(s));
    return true;
}

bool CMatchPlayerKickChoice::TryMakeRun()
{
    const CVector candidate(m_Player.m_vKickPoint.x + (m_Player.m_pClub->AttacksHighEnd() ? 500 : -500),
                            m_Player.m_vKickPoint.y, 0);
    const float fClearance =
        float(m_Player.m_pOpponentClub ? m_Player.m_pOpponentClub->GetPathClearance(m_Player.m_vKickPoint, candidate)
                                       : 100) *
        0.01f;
    static constexpr float kGreed[10] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.1f, 1.2f, 1.4f};
    const float fPreference = GetInstructionWeight(WEIGHT_RUN) * fClearance *
                              m_Player.Positioning().GetGoalCloseness(m_Player.m_vBasePosition) *
                              kGreed[std::min(m_Player.m_abyRatings[RATING_GREED] / 10, 9)];
    const int nDribbling = m_Player.m_abyRatings[RATING_DRIBBLING];
    int k = 10 - nDribbling / 10;
    k = k == 0 ? 1 : k;
    const int nLeft = plat::rand() % 20 + m_Player.Decisions().GetKickerPressure() - 10;
    const int nRight = (plat::rand() % k - k / 2) + nDribbling;
    if (nLeft > nRight || !(fPreference > m_Player.m_fBestKickRating))
        return false;
    m_Player.m_fBestKickRating = fPreference;
    m_Player.SetHoldTarget(m_Player.m_vBasePosition);
    m_Player.SetDecision(DECISION_MAKE_RUN);
    m_Player.m_pDecisionPartner = nullptr;
    return true;
}

bool CMatchPlayerKickChoice::MakeAimOverrideDecision()
{
    switch (m_Player.m_byAimOverride) {
    case AIMOVERRIDE_NONE:
        return false;
    case AIMOVERRIDE_REFEREE:
        // Called over while the referee shows a card; nobody shows one now.
        m_Player.m_byAimOverride = AIMOVERRIDE_NONE;
        return false;
    case AIMOVERRIDE_AWAIT_PASS:
        if (m_Player.m_pAimSource && m_Player.m_pAimSource->GetAction() == ACTION_KICKING) {
            m_Player.SetTarget(m_Player.m_pAimSource->GetTarget(), CMatchPlayer::kNoFacing);
            m_Player.SetDecision(DECISION_POSITION_BASE);
            return true;
        }
        m_Player.m_byAimOverride = AIMOVERRIDE_NONE;
        m_Player.m_pAimSource = nullptr;
        return false;
    default:
        DebugLog(0, "[CMatchPlayer::MakeAimOverrideDecision] Invalid override: %d", m_Player.m_byAimOverride);
        return false;
    }
}
