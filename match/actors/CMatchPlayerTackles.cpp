// The footballer's tackles: whether he goes in and would win, his tackle
// force, the standing tackle that resolves once he reaches his man, the
// tackle resolved where he meets the ball, and a loose ball or a ball
// played to somebody else that he gets to first. A tackle that comes only
// from intent to foul (not from in front of his man), or a challenge from
// beside him that meets the man rather than the ball, is reported to the
// rules as a tackle from behind; every tackle is reported as aggressive
// play by its force. A tackle may knock (and injure) the tackled player,
// and is kept in the tackler's records.
#include "match/actors/CMatchPlayerTackles.h"
#include "match/actors/CMatchPlayer.h"

#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayerTouches.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/CMatchEngineRules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kStandingTackleReach = 70;
constexpr int32_t kLooseBallHeight = 200;
constexpr uint8_t kKindTackle = 4;
// The tackled player's fall after a standing tackle, and the match event of a knock.
constexpr uint32_t kStandingFallTime = 1000;
constexpr uint8_t kEventKnocked = 27;
// Tackle animations: the lunge, the block, the shoulder challenge and the slide.
constexpr uint8_t kAnimationLunge = 30;
constexpr uint8_t kAnimationBlock = 31;
constexpr uint8_t kAnimationShoulder = 32;
constexpr uint8_t kAnimationSlide = 33;

// How readily he goes in: by his temper and the tackling order, and by how
// far he stands from his own goal line.
constexpr int kGoInByTemper[10] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 30};
constexpr int kGoInByDepth[10] = {70, 60, 50, 40, 30, 20, 10, 0, 0, 0};
// Tackle force by Tackling / 10 and by anger / 100.
// A poor tackler goes in harder, a good one softer: at 30 for the poorest a
// side of poor tacklers gave away some 32 fouls a match.
constexpr int kForceBySkill[10] = {10, 6, 2, 0, -2, -4, -6, -9, -13, -18};
constexpr int kForceByAnger[10] = {30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
// A ball poked off his man's foot runs on some 6 to 20 m: at walking pace it
// stopped between the two of them and one of them simply had it again.
constexpr int32_t kPokedBallSlowest = 700;
constexpr int32_t kPokedBallFastest = 1300;
// The poke leaves his foot within this angle of the line from him to the ball.
constexpr double kPokeSpread = 2.0 * 3.14159265358979323846 / 3.0;
// A ball struck this long ago he has seen coming: he may control it, and
// near his goal at least turn it away.
constexpr float kLooseBallReaction = 0.3f;
// The steps of the turns tried for a touch away from goal, up to a quarter turn.
constexpr int kAwayTurnSteps = 8;
// A challenge lands with this force beside half the tackler's strength and
// his tackle force; the man rides it with half his own strength. Ratings
// are judged within their own level, so two weak men collide as hard as two
// strong ones: by the tackler's whole strength two fourth-tier men were
// never knocked hard enough to be treated.
constexpr int32_t kChallengeBase = 37;
// A stronger man rides the challenge better and lands his own harder, but
// only by so much: by the whole gap of strength a top side's men knocked a
// fourth-tier side's off two or three times as often as either level's
// men knock their own.
constexpr int32_t kMostStrengthEdge = 5;
// A challenge from beside the man on the ball: off his facing by no more
// than this. Squarely from behind only a man who means to foul goes in.
constexpr double kSideChallengeAngle = 3.0 * kPi / 4.0;

int32_t Distance2D(const CVector& a, const CVector& b)
{
    return IntegerRoot(a.SquaredDistance2D(b));
}

bool IsLooseBallAction(uint8_t byAction)
{
    switch (byAction) {
    case ACTION_NOTHING:
    case ACTION_MOVING:
    case ACTION_HAS_KICKED:
    case ACTION_STOPPING:
    case ACTION_TURNING:
    case ACTION_STEPPING:
    case ACTION_TRANSITION:
        return true;
    default:
        return false;
    }
}

}  // namespace

CMatchPlayer* CMatchPlayerTackles::AsFootballer(CMatchPerson* pPerson)
{
    return pPerson && pPerson->GetPersonType() == PERSONTYPE_FOOTBALLER ? static_cast<CMatchPlayer*>(pPerson)
                                                                          : nullptr;
}

bool CMatchPlayerTackles::RollTackle(const CMatchPlayer& target, bool* pbGoesIn) const
{
    *pbGoesIn = false;
    if (target.GetSquadPosition() == 0)
        return false;  // nobody goes in on the goalkeeper
    const int s = std::min((m_Player.m_wTemper / 10 + m_Player.m_abyTeamOrders[ORDER_TACKLING_STRENGTH]) / 20, 9);
    const int32_t d =
        m_Player.m_pClub->AttacksHighEnd() ? m_Player.m_vPosition.x : PITCH_LENGTH - m_Player.m_vPosition.x;
    const int nBand = std::clamp(d / 1000, 0, 9);
    if (plat::rand() % 100 > kGoInByTemper[s] + kGoInByDepth[nBand])
        return false;
    *pbGoesIn = true;
    // Whether he would win is the ordinary challenge of tackling against dribbling.
    return m_Player.Decisions().WinsChallenge(target);
}

bool CMatchPlayerTackles::RollKeeperTackle(const CMatchPlayer& target) const
{
    const int f =
        std::max(1, int(((m_Player.m_abyRatings[RATING_TACKLING] + m_Player.m_abyRatings[RATING_HANDLING]) / 2) * 2.0));
    const int b = std::max<int>(target.GetRating(RATING_DRIBBLING), 1);
    const int nMine = plat::rand() % f;
    return nMine > plat::rand() % b;
}

bool CMatchPlayerTackles::IsInFrontOfPartner() const
{
    return m_Player.m_pDecisionPartner && AngleOffFacingOf(*m_Player.m_pDecisionPartner) < kPi / 2;
}

double CMatchPlayerTackles::AngleOffFacingOf(const CMatchPlayer& man) const
{
    return std::fabs(WrapAngle(man.GetPosition().GetAngleTo(m_Player.m_vPosition) - man.GetFacing()));
}

bool CMatchPlayerTackles::MayChallengeFromSide() const
{
    return m_Player.m_pDecisionPartner && m_Player.m_bySquadPosition != 0 &&
           m_Player.m_pClub->IsInPenaltyArea(m_Player.m_pDecisionPartner->GetPosition(), false) &&
           AngleOffFacingOf(*m_Player.m_pDecisionPartner) <= kSideChallengeAngle;
}

bool CMatchPlayerTackles::ReachesRoundMan(const CMatchPlayer& man) const
{
    const double a = AngleOffFacingOf(man);
    if (a < kPi / 2)
        return true;  // from in front nothing stands between him and the ball
    // The farther round behind the man he comes, the more of the man's body
    // stands between his foot and the ball; the man's strength holds him off.
    const double fBehind = (a - kPi / 2) / (kPi / 2);
    const int nReach = std::max(1, TruncateToInt(m_Player.m_abyRatings[RATING_TACKLING] * (1.0 - fBehind / 2)));
    return plat::rand() % nReach > plat::rand() % std::max<int>(man.GetRating(RATING_STRENGTH), 1);
}

bool CMatchPlayerTackles::CanTackle()
{
    m_Player.m_bFoulTackle = m_Player.m_bSideChallenge = false;
    if (!IsInFrontOfPartner()) {
        if (m_Player.m_bFoulIntent)
            m_Player.m_bFoulTackle = true;
        else if (MayChallengeFromSide())
            m_Player.m_bSideChallenge = true;
        else
            return false;
    }
    // A booked man holds back: going in as hard as before sent nearly one
    // player a match off for a second booking.
    const int nForce = (kForceBySkill[std::min(m_Player.m_abyRatings[RATING_TACKLING] / 10, 9)] +
                        kForceByAnger[std::clamp(m_Player.m_nAnger / 100, 0, 9)]) *
                       m_Player.GetTacticsTacklingStrength() / 100 / (m_Player.m_byYellowCards > 0 ? 2 : 1);
    m_Player.m_nTackleForce = nForce >= 1 ? plat::rand() % nForce : 0;
    return true;
}

int32_t CMatchPlayerTackles::GetChallengeForce(const CMatchPlayer& man) const
{
    const int32_t nHis = man.GetRating(RATING_STRENGTH) / 2;
    const int32_t nEdge =
        std::clamp(m_Player.m_abyRatings[RATING_STRENGTH] / 2 - nHis, -kMostStrengthEdge, kMostStrengthEdge);
    return kChallengeBase + nHis + nEdge + m_Player.m_nTackleForce;
}

void CMatchPlayerTackles::KeepTackleRecord(const TACKLERECORD& record)
{
    m_Player.m_LastTackle = record;
}

void CMatchPlayerTackles::UpdateWhileBusy()
{
    if (m_Player.m_byAction == ACTION_TACKLING)
        UpdateTackle();
    else if (m_Player.m_bySquadPosition == 0)
        m_Player.Goalkeeper().UpdateGoalkeeperWhileBusy();
}

void CMatchPlayerTackles::PreUpdate()
{
    if (m_Player.m_byAction != ACTION_TACKLING)
        return;
    TACKLERECORD record;
    record.vStart = record.vEnd = m_Player.m_vPosition;
    record.byResult = 1;
    m_Player.Touches().AddTackleInfo(record);
    m_Player.SetAction(ACTION_HAS_TACKLED);
}

void CMatchPlayerTackles::UpdateTackle()
{
    CMatchPlayer* pPartner = m_Player.m_pDecisionPartner;
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pPartner || !pBall) {
        m_Player.SetAction(ACTION_MOVING);  // nobody left to tackle
        return;
    }
    if (Distance2D(m_Player.m_vPosition, pPartner->GetPosition()) > kStandingTackleReach)
        return;
    m_Player.SetAction(ACTION_MOVING);
    TACKLERECORD record;
    record.vStart = record.vEnd = m_Player.m_vPosition;
    // From beside or behind, a foot that does not get round the man goes
    // through him: a tackle from behind whatever he meant.
    const bool bBlocked = m_Player.m_bSideChallenge && !ReachesRoundMan(*pPartner);
    if (m_Player.m_bFoulTackle || bBlocked)
        m_Player.m_Engine.Rules().ReportTackle((&m_Player), pPartner, m_Player.m_nTackleForce);
    const bool bHitsMan = bBlocked || pPartner->GetRating(RATING_AGILITY) < m_Player.m_nTackleForce;
    const bool bWinsBall =
        !bBlocked && pBall->GetHolder() == pPartner &&
        pPartner->GetRating(RATING_DRIBBLING) < plat::rand() % 100 + m_Player.m_abyRatings[RATING_TACKLING];
    // The referee judges the challenge by what it met: one that wins the
    // ball counts a third of its force, one that goes through the man and
    // misses the ball its whole force.
    m_Player.m_Engine.Rules().ReportAggressivePlay(
        (&m_Player), m_Player.m_vPosition,
        bHitsMan && !bWinsBall ? m_Player.m_nTackleForce : m_Player.m_nTackleForce / 3);
    if (bHitsMan) {
        const double fBlow =
            WrapAngle(pPartner->GetPosition().GetAngleTo(m_Player.m_vPosition) - pPartner->GetFacing());
        pPartner->Condition().TakeChallenge(GetChallengeForce(*pPartner), float(fBlow), kStandingFallTime);
        pPartner->Condition().TellInjury();
    }
    if (bWinsBall && pBall->GetHolder() == pPartner) {
        record.byResult = 0;
        if (plat::rand() % 100 < m_Player.m_abyRatings[RATING_DRIBBLING]) {
            pBall->SetPossessor((&m_Player));
        } else {
            // Knocked loose: his foot sends it on from where he met it,
            // off to one side or the other of straight on.
            pBall->SetPossessor(nullptr);
            const double fSpread = (plat::rand() % 1000 - 500) * 0.001 * kPokeSpread;
            const double a = m_Player.m_vPosition.GetAngleTo(pBall->GetPosition()) + fSpread;
            const int32_t nPace = kPokedBallSlowest + plat::rand() % (kPokedBallFastest - kPokedBallSlowest + 1);
            pBall->SetVelocity(CVector(TruncateToInt(nPace * std::sin(a)), TruncateToInt(nPace * std::cos(a)), 0));
            pBall->RecordTrajectory(m_Player.m_Engine.GetEngineClock(), nullptr);
            pBall->StartBallInfo(BALLCAUSE_DEFLECTION, plat::rand() % 100 > 50 ? pPartner : (&m_Player));
        }
    } else {
        record.byResult = 1;
    }
    m_Player.Touches().AddTackleInfo(record);
}

bool CMatchPlayerTackles::ResolveTackle(bool bFlag)
{
    m_Player.SetAction(ACTION_HAS_TACKLED);
    CMatchPlayer* pPartner = m_Player.m_pDecisionPartner;
    TACKLERECORD record;
    record.vStart = record.vEnd = m_Player.m_vInterceptPoint;
    if (pPartner && pPartner->GetAction() == ACTION_KICKING) {
        // He got the ball away first, and the tackle comes in late. Planted
        // on his standing foot, the man rides only half of what he could on
        // the run: harder than that, the tackle goes through him, and the
        // referee judges it by what it met, as a standing tackle.
        record.byResult = 1;
        m_Player.Touches().AddTackleInfo(record);
        ReportChallenge(*pPartner, m_Player.m_vInterceptPoint,
                        pPartner->GetRating(RATING_AGILITY) / 2 < m_Player.m_nTackleForce);
        return false;
    }
    if (pPartner && m_Player.m_bSideChallenge && !ReachesRoundMan(*pPartner)) {
        // From beside or behind his foot meets the man, not the ball: the
        // man keeps it, and the referee sees a tackle from behind.
        record.byResult = 1;
        m_Player.Touches().AddTackleInfo(record);
        m_Player.m_Engine.Rules().ReportTackle((&m_Player), pPartner, m_Player.m_nTackleForce);
        ReportChallenge(*pPartner, m_Player.m_vInterceptPoint, true);
        return false;
    }
    m_Player.SetBallControl(1);
    const bool bOwnArea = m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vInterceptPoint, false);
    record.byResult = bOwnArea ? 2 : 0;
    m_Player.Touches().AddTackleInfo(record);
    if (pPartner)
        ReportChallenge(*pPartner, m_Player.m_vInterceptPoint, true);
    else
        m_Player.m_Engine.Rules().ReportAggressivePlay((&m_Player), m_Player.m_vInterceptPoint,
                                                       m_Player.m_nTackleForce);
    if (m_Player.m_bySquadPosition == 0)
        return true;
    const int t = bOwnArea ? (bFlag ? 100 : 70) : (bFlag ? 170 : 100);
    if (plat::rand() % t < m_Player.m_abyRatings[RATING_DRIBBLING])
        return true;  // he keeps it cleanly
    // It comes off him.
    m_Player.SetAction(ACTION_PARRYING);
    const double a = (plat::rand() % 628) * 0.01;
    m_Player.m_vDeflection.Set(TruncateToInt(800 * std::sin(a)), TruncateToInt(800 * std::cos(a)), plat::rand() % 700);
    if (CMatchBall* pBall = m_Player.m_Engine.GetBall()) {
        pBall->Deflect((&m_Player));
        pBall->SetVelocity(m_Player.m_vDeflection);
        pBall->RecordTrajectory(m_Player.m_Engine.GetEngineClock(), nullptr);
    }
    m_Player.SetBallControl(0);
    return true;
}

void CMatchPlayerTackles::ReportChallenge(CMatchPlayer& partner, const CVector& at, bool bMeetsMan)
{
    const int32_t nSeverity = bMeetsMan ? m_Player.m_nTackleForce : m_Player.m_nTackleForce / 3;
    if (m_Player.m_bFoulTackle)
        m_Player.m_Engine.Rules().ReportTackle((&m_Player), &partner, nSeverity);
    m_Player.m_Engine.Rules().ReportAggressivePlay((&m_Player), at, nSeverity);
    if (!bMeetsMan)
        return;
    partner.Condition().Provoke(std::min(m_Player.m_nTackleForce / 10, 9), (&m_Player));
    const uint32_t dwFall = uint32_t(TruncateToInt(double(m_Player.m_fInterceptTimeFactor) * 1000.0));
    const auto fBlow = float(at.GetAngleTo(m_Player.m_vPosition));
    if (partner.Condition().TakeChallenge(GetChallengeForce(partner), fBlow, dwFall)) {
        ITEMMATCHEVENTINFORMATION& event = m_Player.m_Engine.GetEventRecord();
        event.pPerson = (&m_Player);
        event.pSecondPerson = &partner;
        event.dwMatchTime = m_Player.m_Engine.GetEngineClock();
        event.dwGameTime = m_Player.m_Engine.GetMatchTime();
        event.byEvent = kEventKnocked;
        event.byDetail = 0;
        m_Player.m_Engine.SendMatchEvent();
        partner.Condition().TellInjury();
    }
}

bool CMatchPlayerTackles::TryTackleNow()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || !pBall->GetHolder() || !m_Player.m_pDecisionPartner || !CanTackle())
        return false;
    const float h = m_Player.m_pDecisionPartner->GetFacing();
    const CVector point = m_Player.m_pDecisionPartner->GetPosition() +
                          CVector(TruncateToInt(50 * std::sin(h)), TruncateToInt(50 * std::cos(h)), 0);
    m_Player.m_vInterceptPoint = point;
    m_Player.m_fInterceptTimeFactor = 0.0f;
    if (StartStandingTackle())
        return true;
    if (!m_Player.m_bGoesIn || !m_Player.SelectSaveAnimationAtPoint(kAnimationLunge, point, kKindTackle, -1.0f, false))
        return false;
    m_Player.SetAction(ACTION_TACKLING);
    m_Player.m_nTackleForce += 15;
    if (m_Player.m_bTackleRoll)
        ResolveTackle(true);
    return true;
}

bool CMatchPlayerTackles::StartStandingTackle()
{
    if (m_Player.m_nBallDistance > 600)
        return false;
    if (m_Player.m_bKeeperTackleRoll) {
        if (m_Player.SelectSaveAnimationAtPoint(kAnimationSlide, m_Player.m_vInterceptPoint, kKindTackle, -1.0f,
                                                false)) {
            ResolveTackle(false);
            return true;
        }
        return false;  // no standing challenge after a slide that did not fit
    }
    if (m_Player.m_bChallengeWon &&
        m_Player.SelectSaveAnimationAtPoint(kAnimationBlock, m_Player.m_vInterceptPoint, kKindTackle, -1.0f, false)) {
        ResolveTackle(false);
        return true;
    }
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (m_Player.m_nBallDistance >= 250 || !pBall)
        return false;
    float fRest = 0.0f;
    if (!m_Player.SelectActionByHeadingChange(kAnimationShoulder,
                                              float(m_Player.m_vPosition.GetAngleTo(pBall->GetPosition())), &fRest) ||
        std::fabs(fRest) >= kPi / 4) {
        if (m_Player.m_bRequestPending)
            m_Player.CancelPendingAnimation();
        return false;
    }
    m_Player.SetAction(ACTION_HAS_TACKLED);
    return true;
}

bool CMatchPlayerTackles::CanReachLooseBall(int32_t* pnDistance) const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || !IsLooseBallAction(m_Player.m_byAction) || m_Player.Decisions().IsBarredFromBall())
        return false;
    if (m_Player.m_byAction == ACTION_HAS_KICKED && pBall->GetLastToucher() == (&m_Player))
        return false;
    // A team-mate's kick meant for another man he meets only once it is on
    // its way: standing at the kicker's feet he took every pass off them,
    // and the two handed the ball to and fro unchallenged for many minutes.
    const CMatchPlayer* pKicker = AsFootballer(pBall->GetLastKicker());
    if (pKicker && pKicker != (&m_Player) && pKicker->GetClub() == m_Player.m_pClub &&
        pKicker->GetDecisionPartner() != (&m_Player) && pBall->GetSecondsSinceMark() <= kLooseBallReaction)
        return false;
    if (pBall->GetPosition().z > kLooseBallHeight)
        return false;
    const int32_t nReach = m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE ? 70 : 90;
    int32_t nAlong = 0;
    if (pBall->GetDistanceToPath(m_Player.m_vPosition, &nAlong) > nReach)
        return false;
    *pnDistance = nAlong;
    return true;
}

void CMatchPlayerTackles::TakeLooseBall()
{
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return;
    // A goalkeeper gathers it in his hands where he may handle it; that is
    // judged before the touch makes him the last toucher.
    const bool bInHands = m_Player.m_bySquadPosition == 0 && m_Player.Decisions().CanHandleBall();
    auto take = [&] {
        pBall->SetPossessor((&m_Player));
        if (bInHands)
            pBall->SetHeld(true);
    };
    const CMatchPlayer* pLast = AsFootballer(pBall->GetLastToucher());
    if (pLast && pLast->GetClub() == m_Player.m_pClub) {
        take();
        return;
    }
    const bool bSeen = pBall->GetSecondsSinceMark() > kLooseBallReaction;
    if (bSeen) {
        const double d = WrapAngle(double(m_Player.m_fFacing) - m_Player.m_fRestFacing);
        // A goalkeeper who may handle it takes it in his hands: his handling,
        // not his feet, decides whether he holds it.
        const int nSkill = m_Player.m_abyRatings[bInHands ? RATING_HANDLING : RATING_DRIBBLING];
        const int nChance =
            nSkill - pBall->GetSpeed() / 50 - m_Player.m_nSpeed / 32 - TruncateToInt(47 * std::fabs(d)) + 100;
        if (plat::rand() % 100 < nChance) {
            CMatchPlayer* pKeeper = pBall->IsPlayTo() ? AsFootballer(pBall->GetIntendedReceiver()) : nullptr;
            const bool bKeeperReceiving =
                pKeeper && pKeeper != (&m_Player) && pKeeper->GetClub() != m_Player.m_pClub &&
                pKeeper->GetSquadPosition() == 0 &&
                (pKeeper->GetAction() == ACTION_CONTROLLING || pKeeper->GetAction() == ACTION_CATCHING ||
                 pKeeper->GetAction() == ACTION_PARRYING);
            if (!bKeeperReceiving) {
                take();
            } else if (Distance2D(m_Player.m_vPosition, pBall->GetTarget()) <= 100) {
                // He and the goalkeeper meet at the ball: the goalkeeper's challenge.
                const CVector target = pBall->GetTarget();
                take();
                pKeeper->SetDecisionPartner((&m_Player));
                pKeeper->SetInterceptPoint(target, 0.0f);
                pKeeper->Tackles().CanTackle();
                pKeeper->Tackles().ResolveTackle(false);
            } else {
                pKeeper->CancelPendingAnimation();
                m_Player.m_Engine.SetKeeperChallenge(true);
                take();
            }
            return;
        }
    }
    pBall->Deflect((&m_Player));
    // Near his goal a man who saw the ball coming but cannot hold it sticks
    // out a foot to send it wide rather than in: off his body as it came, a
    // cross or a shot glancing off a defender turning on his line went on
    // into his net about five times as often as in football.
    if (bSeen && m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false) &&
        IsHeadingIntoOwnGoal(pBall->GetPosition(), pBall->GetVelocity())) {
        pBall->SetVelocity(TurnAwayFromOwnGoal(pBall->GetPosition(), pBall->GetVelocity()));
        pBall->RecordTrajectory(m_Player.m_Engine.GetEngineClock(), nullptr);
    }
}

bool CMatchPlayerTackles::IsHeadingIntoOwnGoal(const CVector& from, const CVector& velocity) const
{
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    const int32_t nTowards = goal.x < PITCH_LENGTH / 2 ? -velocity.x : velocity.x;
    if (nTowards <= 0)
        return false;
    const double t = double(std::abs(goal.x - from.x)) / nTowards;
    return std::fabs(from.y + velocity.y * t - goal.y) <= GOAL_MOUTH_HALF_WIDTH;
}

CVector CMatchPlayerTackles::TurnAwayFromOwnGoal(const CVector& from, const CVector& velocity) const
{
    // Of the two quarter turns one points along or away from his goal line,
    // so the last pair of tries always clears.
    for (int n = 1; n <= kAwayTurnSteps; ++n) {
        for (const double a : {n * kPi / (2 * kAwayTurnSteps), -n * kPi / (2 * kAwayTurnSteps)}) {
            const double c = std::cos(a), s = std::sin(a);
            const CVector turned(TruncateToInt(velocity.x * c - velocity.y * s),
                                 TruncateToInt(velocity.x * s + velocity.y * c), velocity.z);
            if (!IsHeadingIntoOwnGoal(from, turned))
                return turned;
        }
    }
    return velocity;
}

bool CMatchPlayerTackles::ContestBall(bool bCheckPath)
{
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return false;
    const CVector& ball = pBall->GetPosition();
    if (bCheckPath && m_Player.m_vInterceptPoint.z < 200 &&
        m_Player.m_Engine.IsPathBlockedByPerson(ball, m_Player.m_vInterceptPoint,
                                                m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE ? 70 : 90,
                                                (&m_Player)))
        return false;
    if (!pBall->IsPlayTo()) {
        m_Player.ReleaseBall();
        return true;
    }
    const CVector& playTo = pBall->GetTarget();
    if (playTo.z - 50 > m_Player.m_vInterceptPoint.z)
        return false;
    const int64_t tMe = TruncateToInt(double(m_Player.m_fInterceptTimeFactor) * 1000.0);
    const int64_t tBall = int64_t(pBall->GetPlayToTime()) - int64_t(m_Player.m_Engine.GetEngineClock());
    const int64_t dMe = ball.SquaredDistance2D(m_Player.m_vInterceptPoint);
    const int64_t dBall = ball.SquaredDistance2D(playTo);
    if (tBall < tMe - 400 || dBall < dMe - 100)
        return false;  // it reaches its receiver first
    CMatchPlayer* pReceiver = AsFootballer(pBall->GetIntendedReceiver());
    if (pReceiver == (&m_Player))
        pReceiver = nullptr;
    if (pReceiver && tMe >= tBall - 400 && dMe >= dBall - 100) {
        bool bWins;
        if (pReceiver->GetClub() != m_Player.m_pClub) {
            if (pReceiver->GetSquadPosition() == 0)
                bWins = false;
            else if (m_Player.m_bySquadPosition == 0)
                bWins = true;
            else
                bWins = plat::rand() % std::max<int>(m_Player.m_abyRatings[RATING_TACKLING], 1) >
                        plat::rand() % std::max<int>(pReceiver->GetRating(RATING_TACKLING), 1);
        } else {
            bWins = dMe < dBall;
        }
        if (!bWins)
            return false;
    }
    if (pReceiver) {
        if (pReceiver->GetSquadPosition() == 0 &&
            (pReceiver->GetAction() == ACTION_CATCHING || pReceiver->GetAction() == ACTION_PARRYING))
            pReceiver->CancelPendingAnimation();
        pReceiver->SetBallControl(0);
    }
    m_Player.ReleaseBall();
    return true;
}
