// The footballer's decision measures: pressure from the nearest opponent,
// the pressure on a kicker, players near a point, the closeness of the own
// goal, where a pass should lead its receiver, the challenge roll, the cost
// of reaching the ball and going for it.
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayer.h"

#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerTakeBall.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The farthest a pass is turned aside from an opponent near its line, at its end.
constexpr double kLeadShift = 300.0;
constexpr uint8_t kActionKicked = 3;
constexpr int32_t kSlowBall = 500;

int32_t Distance2D(const CVector& a, const CVector& b)
{
    return IntegerRoot(a.SquaredDistance2D(b));
}

}  // namespace

int32_t CMatchPlayerDecisions::GetNearestOpponentDistance() const
{
    const CMatchClub* pOpponents = m_Player.m_pClub->GetOpponent();
    if (!pOpponents || m_Player.m_byLineIndex >= 11)
        return 999999999;
    int32_t nNearest = 999999999;
    for (int o = 0; o < pOpponents->GetOnPitchCount() && o < 11; ++o) {
        const int32_t d = m_Player.m_pClub->IsHome() ? m_Player.m_Engine.GetPlayerDistance(m_Player.m_byLineIndex, o)
                                                     : m_Player.m_Engine.GetPlayerDistance(o, m_Player.m_byLineIndex);
        nNearest = std::min(nNearest, d);
    }
    return nNearest;
}

void CMatchPlayerDecisions::UpdatePressure()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const bool bInHands = pBall && pBall->GetHolder() == (&m_Player) && pBall->IsHeldInHands();
    m_Player.m_byPressureLevel = 0;
    if (!bInHands) {
        const int32_t d = GetNearestOpponentDistance();
        m_Player.m_byPressureLevel = d < 300 ? 3 : d < 600 ? 2 : d < 1100 ? 1 : 0;
    }
    m_Player.m_byOnBallPressure =
        m_Player.m_bHasBall && !bInHands && m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE
            ? m_Player.m_byPressureLevel
            : 0;
}

int CMatchPlayerDecisions::GetKickerPressure() const
{
    const int nDribbling = m_Player.m_abyRatings[RATING_DRIBBLING];
    const double fReach = nDribbling > 1 ? 10000.0 / (nDribbling / 2) : 10000.0;
    const int32_t d = GetNearestOpponentDistance();
    if (d > fReach)
        return 0;
    return 100 - int(d / fReach * 100.0);
}

int CMatchPlayerDecisions::CountPlayersNear(const CMatchClub& club, const CVector& point, int32_t nRadius)
{
    const int64_t nLimit = int64_t(nRadius) * nRadius;
    int nCount = 0;
    for (int i = 0; i < club.GetOnPitchCount(); ++i)
        if (const CMatchPlayer* p = club.GetSlot(i); p && point.SquaredDistance2D(p->GetPosition()) <= nLimit)
            ++nCount;
    return nCount;
}

float CMatchPlayerDecisions::GetOwnGoalCloseness(const CMatchClub& club, const CVector& point)
{
    CVector goal;
    club.GetGoalPosition(goal);
    return std::max(0.0f, 1.0f - float(Distance2D(goal, point)) * 0.0002f);
}

CVector CMatchPlayerDecisions::GetPassLeadPoint(const CMatchPlayer& receiver, float fFactor) const
{
    CVector lead = receiver.GetPosition();
    if (receiver.GetSpeed() != 0) {
        const CVector& v = receiver.GetVelocity();
        lead.x += TruncateToInt(0.75 * fFactor * v.x);
        lead.y += TruncateToInt(0.75 * fFactor * v.y);
    }
    const CMatchClub* pOpponents = m_Player.m_pClub->GetOpponent();
    if (pOpponents &&
        (m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE || m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER)) {
        // Away from the nearest opponent within 400 of the pass line.
        const CMatchPlayer* pNear = nullptr;
        int32_t nNearest = 401;
        for (int i = 0; i < pOpponents->GetOnPitchCount(); ++i) {
            const CMatchPlayer* p = pOpponents->GetSlot(i);
            if (!p)
                continue;
            const int32_t d = CMatchEngine::GetDistanceToPath(p->GetPosition(), m_Player.m_vKickPoint, lead);
            if (d < nNearest)
                pNear = p, nNearest = d;
        }
        if (pNear) {
            const double dx = double(lead.x) - m_Player.m_vKickPoint.x, dy = double(lead.y) - m_Player.m_vKickPoint.y;
            const double ox = double(pNear->GetPosition().x) - m_Player.m_vKickPoint.x;
            const double oy = double(pNear->GetPosition().y) - m_Player.m_vKickPoint.y;
            // Headings grow clockwise: an opponent clockwise of the line
            // turns the pass the other way. The turn moves the ball to his
            // side by no more than a stride or two: turned by the whole
            // eighth, a long pass would go where the receiver cannot get.
            const double fLength = std::sqrt(dx * dx + dy * dy);
            const double fAngle = fLength > 0.0 ? std::min(kPi / 8, kLeadShift / fLength) : 0.0;
            const double fTurn = dx * oy - dy * ox < 0.0 ? -fAngle : fAngle;
            const double a = std::atan2(dx, dy) + fTurn;
            lead.x = m_Player.m_vKickPoint.x + TruncateToInt(std::sin(a) * fLength);
            lead.y = m_Player.m_vKickPoint.y + TruncateToInt(std::cos(a) * fLength);
        }
    }
    lead.x = std::clamp(lead.x, 200, PITCH_LENGTH - 200);
    lead.y = std::clamp(lead.y, 200, PITCH_WIDTH - 200);
    return lead;
}

bool CMatchPlayerDecisions::WinsChallenge(const CMatchPlayer& opponent) const
{
    int a = int(m_Player.m_abyRatings[RATING_TACKLING] * 1.6);
    if (m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false))
        a += 20;
    else if (m_Player.m_pOpponentClub && m_Player.m_pOpponentClub->IsInPenaltyArea(m_Player.m_vPosition, false))
        a -= 20;
    a = std::max(a, 1);
    const int b = std::max<int>(opponent.GetRating(RATING_DRIBBLING), 1);
    const int nMine = plat::rand() % a;
    return nMine > plat::rand() % b;
}

bool CMatchPlayerDecisions::CanHandleBall() const
{
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    if (m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER)
        return byEvent == MATCHEVENT_THROWIN;
    if (m_Player.m_bySquadPosition != 0 || !m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false))
        return false;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || (pBall->GetHolder() == (&m_Player) && pBall->IsHeldInHands()))
        return true;
    const CMatchPerson* pToucher = pBall->GetLastToucher();
    if (!pToucher || pToucher == (&m_Player) || pToucher->GetPersonType() != PERSONTYPE_FOOTBALLER ||
        static_cast<const CMatchPlayer*>(pToucher)->GetClub() != m_Player.m_pClub)
        return true;
    // No back pass into the hands in open play. The rule is about a ball a
    // team-mate played to him: one that came off a team-mate's body or head
    // he may gather, or every shot or cross that glanced off a defender ran
    // past a keeper not allowed to touch it.
    return byEvent != MATCHEVENT_NONE || pBall->GetLastCause() == BALLCAUSE_DEFLECTION;
}

bool CMatchPlayerDecisions::IsBarredFromBall() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    return pBall && m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE &&
           pBall->GetTakerBeforeAnotherTouch() == (&m_Player);
}

float CMatchPlayerDecisions::GetBallInterceptCost() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || IsBarredFromBall())
        return 999999.0f;
    if ((m_Player.GetAction() == kActionKicked && pBall->GetLastKicker() == (&m_Player)) ||
        (m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER && m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE))
        return 999999.0f;
    if (const CMatchPerson* pHolder = pBall->GetHolder()) {
        const int32_t x = pHolder->GetPosition().x;
        const bool bAhead =
            m_Player.m_pClub->AttacksHighEnd() ? m_Player.m_vPosition.x > x : m_Player.m_vPosition.x <= x;
        return float(Distance2D(m_Player.m_vPosition, pHolder->GetPosition())) * 0.002f + (bAhead ? 1.0f : 0.0f);
    }
    // The goalkeeper is his side's man for the ball only when it comes his
    // way: as the chaser of a ball lying loose he was sent anywhere, out to
    // the wing or up the pitch, and left his goal empty when an opponent
    // got there first.
    const bool bKeeper = m_Player.m_bySquadPosition == 0;
    if (pBall->GetSpeed() < kSlowBall) {
        const float c = float(Distance2D(m_Player.m_vPosition, pBall->PredictPosition(1.0f, false))) * 0.002f;
        return bKeeper && c > 0.5f ? 100.0f : c;
    }
    float fTime = 0.0f;
    const float c = float(pBall->GetInterceptPoint((&m_Player), bKeeper, nullptr, &fTime)) * 0.002f;
    if (c <= fTime)
        return fTime;
    return bKeeper && c > 0.5f ? 100.0f : c + 1.0f;
}

void CMatchPlayerDecisions::GoForBall(bool bTestOnly)
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    // A goalkeeper too leaves the ball he has just restarted play with.
    if (!pBall || IsBarredFromBall())
        return;
    if (!bTestOnly) {
        m_Player.m_bGoingForBall = true;
        m_Player.SetDecision(DECISION_POSITION_BASE);
    }
    float f = -1.0f;
    const CVector& ball = pBall->GetPosition();
    const CVector& v = pBall->GetVelocity();
    CVector intercept, target;
    int32_t nReach = -1;  // none for a ball at rest
    if (v == CVector()) {
        intercept = target = ball;
    } else {
        const bool bKeeper = m_Player.m_bySquadPosition == 0;
        nReach = pBall->GetInterceptPoint((&m_Player), bKeeper, &intercept, &f);
        bool bContested = false;
        if (pBall->IsHighBall() && m_Player.m_pOpponentClub) {
            const BALLREACHWINDOW& window = pBall->GetReachWindow(bKeeper);
            bContested = m_Player.m_pOpponentClub->GetNearestPlayerDistance(window.vEnd) < 500;
            if (bContested) {
                intercept = window.vEnd;
                f = window.fEndTime;
                nReach = Distance2D(m_Player.m_vPosition, intercept);
            }
        }
        const int32_t nSpeed = pBall->GetSpeed();
        if (pBall->IsHighBall() && !bContested) {
            const bool bNearPitch = intercept.x >= -200 && intercept.x <= PITCH_LENGTH + 200 && intercept.y >= -200 &&
                                    intercept.y <= PITCH_WIDTH + 200;
            if (nSpeed > 0 && bNearPitch)
                target = CVector(intercept.x + int32_t(int64_t(v.x) * 200 / nSpeed),
                                 intercept.y + int32_t(int64_t(v.y) * 200 / nSpeed), intercept.z);
            else
                target = CVector(intercept.x + 30, intercept.y, intercept.z);
        } else if (pBall->IsHighBall()) {
            target = intercept;
        } else if (nSpeed < kSlowBall) {
            const CVector toMe = m_Player.m_vPosition - ball;
            const int64_t nTowards = int64_t(toMe.x) * v.x + int64_t(toMe.y) * v.y;
            if (nReach < 100 && nTowards > 0) {
                intercept = target = ball;
                f = -1.0f;
            } else {
                intercept = target = ball + v;
                f = 1.0f;
            }
        } else {
            target = intercept;
        }
    }
    if (f == -1.0f) {
        const double d = Distance2D(ball, intercept);
        const double k = ball.z != 0 ? 0.01 : 0.2;
        const double fSpeed = pBall->GetHorizontalSpeed() - d * k * 0.5;
        f = d == 0.0 ? 0.0f : fSpeed > 0.0 ? float(d / fSpeed) : CMatchBall::kNoExit;
    }
    m_Player.m_vInterceptPoint = intercept;
    m_Player.m_fInterceptTimeFactor = f;
    if (!bTestOnly) {
        m_Player.SetTarget(target, CMatchPlayer::kNoFacing);
        if (nReach < 0)
            nReach = m_Player.m_nDistanceToTarget;
    } else if (nReach < 0) {
        return;
    }
    if (ball.x < 0 || ball.x > PITCH_LENGTH || ball.y < 0 || ball.y > PITCH_WIDTH)
        return;
    if (!bTestOnly) {
        m_Player.TakeBall().TryTakeBall(nReach, false);
        return;
    }
    // Only whether he could meet it at once, from where he stands: his
    // model is put back where it was if not.
    if (!m_Player.m_pModel)
        return;
    const CModel::Placement placement = m_Player.m_pModel->GetPlacement();
    m_Player.m_pModel->SetPositionAndHeading(float(m_Player.m_vPosition.x), float(m_Player.m_vPosition.y),
                                             placement.fHeading);
    if (m_Player.TakeBall().TryTakeBall(nReach, true))
        m_Player.m_pModel->SetPositionAndHeading(float(m_Player.m_vPosition.x), float(m_Player.m_vPosition.y),
                                                 m_Player.m_fFacing);
    else
        m_Player.m_pModel->SetPlacement(placement);
}
