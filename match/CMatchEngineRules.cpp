// The engine's rule checks: offside at a kick, the ball over a goal line or
// a touchline, fouls in tackles, the goalkeeper's six seconds and handball.
#include "match/CMatchEngineRules.h"
#include "common/DebugLog.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchAssistantReferee.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerDecisions.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint8_t kActionCatchingBall = 8;

// The footballer a person is, or null for an official or the physio.
CMatchPlayer* AsFootballer(CMatchPerson* pPerson)
{
    return pPerson && pPerson->GetPersonType() == PERSONTYPE_FOOTBALLER ? static_cast<CMatchPlayer*>(pPerson)
                                                                          : nullptr;
}

constexpr int32_t kAggressiveBase = 18;

// The events of the officials' verdicts, and their details.
enum : uint8_t {
    EVENT_FOUL = 9,
    EVENT_WHISTLE = 10,
    EVENT_HANDBALL = 12,
    EVENT_OFFSIDE = 16,
    EVENT_PENALTY = 17,
    EVENT_GOAL_MOUTH = 29
};
enum : uint8_t { GOAL_NOT_GIVEN = 2, GOAL_OWN = 3, GOAL_GIVEN = 4, GOAL_OWN_SCORER = 5 };
constexpr uint8_t kHighestCall = 3;
// A foul or an offside by the call: given rightly 0, missed 2, given wrongly 1.
constexpr uint8_t kFoulCallDetail[3] = {0, 2, 1};

uint8_t ClampLikelihood(int32_t nValue)
{
    return uint8_t(nValue < 0 ? 0 : nValue > 100 ? 100 : nValue);
}

uint8_t ClampSeverity(int32_t nValue)
{
    return uint8_t(std::clamp<int32_t>(nValue, 0, 255));
}

}  // namespace

CMatchClub* CMatchEngineRules::GetClubAttackingHighEnd() const
{
    if (m_Engine.m_pHomeClub && m_Engine.m_pHomeClub->AttacksHighEnd())
        return m_Engine.m_pHomeClub.get();
    return m_Engine.m_pAwayClub && m_Engine.m_pAwayClub->AttacksHighEnd() ? m_Engine.m_pAwayClub.get() : nullptr;
}

CMatchClub* CMatchEngineRules::GetClubAttackingLowEnd() const
{
    if (m_Engine.m_pHomeClub && !m_Engine.m_pHomeClub->AttacksHighEnd())
        return m_Engine.m_pHomeClub.get();
    return m_Engine.m_pAwayClub && !m_Engine.m_pAwayClub->AttacksHighEnd() ? m_Engine.m_pAwayClub.get() : nullptr;
}

void CMatchEngineRules::SetFollowedRestart(uint8_t byEvent, CMatchPlayer* pTaker)
{
    m_Engine.m_byFollowedRestart = byEvent;
    m_Engine.m_pRestartTaker = pTaker;
}

CMatchAssistantReferee* CMatchEngineRules::GetJudgingOfficial() const
{
    // Only the officials' kinds derive from the assistant referee.
    if (!m_Engine.m_pReferee)
        return nullptr;
    const uint8_t byType = m_Engine.m_pReferee->GetPersonType();
    return byType == PERSONTYPE_REFEREE || byType == PERSONTYPE_ASSISTANTREFEREE
               ? static_cast<CMatchAssistantReferee*>(m_Engine.m_pReferee)
               : nullptr;
}

void CMatchEngineRules::HandToReferee(const MatchCauseRecord& record) const
{
    if (CMatchAssistantReferee* pReferee = GetJudgingOfficial())
        pReferee->CheckForCause(record);
}

void CMatchEngineRules::CheckOffside(CMatchPlayer* pKicker)
{
    // Playing the ball on is being involved: a man caught offside by the
    // last kick who plays it first time is judged before this kick's watch.
    if (pKicker && pKicker != m_Engine.m_pOffsideKicker)
        ReportOffsideIfWatched(pKicker);
    m_Engine.m_pOffsideKicker = nullptr;
    m_Engine.m_nOffsideWatched = 0;
    if ((m_Engine.m_byMatchEvent != MATCHEVENT_NONE && m_Engine.m_byMatchEvent != MATCHEVENT_FREEKICK) || !pKicker ||
        !m_Engine.m_pBall)
        return;
    CMatchClub* pClub = pKicker->GetClub();
    CMatchClub* pOpponent = pClub ? pClub->GetOpponent() : nullptr;
    if (!pOpponent)
        return;
    // Where each team-mate stands at the moment of the kick is what counts;
    // the line already lies no deeper than the ball and never in his own half.
    const int32_t nLine = pOpponent->GetOffsideLine();
    const bool bHigh = pClub->AttacksHighEnd();
    for (int i = 0; i < pClub->GetOnPitchCount() && m_Engine.m_nOffsideWatched < CMatchEngine::kOffsideWatchSize; ++i) {
        CMatchPlayer* p = pClub->GetSlot(i);
        if (!p || p == pKicker)
            continue;
        const int32_t x = p->GetPosition().x;
        const bool bOwnHalf = bHigh ? x <= 5000 : x >= 5000;
        const int32_t nBeyond = bHigh ? x - nLine : nLine - x;
        if (bOwnHalf || nBeyond <= 0)
            continue;
        m_Engine.m_apOffsideWatched[m_Engine.m_nOffsideWatched] = p;
        m_Engine.m_anOffsideBeyond[m_Engine.m_nOffsideWatched] = nBeyond;
        ++m_Engine.m_nOffsideWatched;
    }
    if (m_Engine.m_nOffsideWatched > 0)
        m_Engine.m_pOffsideKicker = pKicker;
}

void CMatchEngineRules::CheckOffsideInvolvement()
{
    if (!m_Engine.m_pOffsideKicker || !m_Engine.m_pBall)
        return;
    CMatchPlayer* pToucher = AsFootballer(m_Engine.m_pBall->GetLastToucher());
    if (!pToucher || pToucher == m_Engine.m_pOffsideKicker)
        return;
    // The next man to play the ball ends the watch, whoever he is.
    ReportOffsideIfWatched(pToucher);
    m_Engine.m_pOffsideKicker = nullptr;
    m_Engine.m_nOffsideWatched = 0;
}

void CMatchEngineRules::ReportOffsideIfWatched(CMatchPlayer* pPlayer)
{
    CMatchPlayer* const* pBegin = m_Engine.m_apOffsideWatched;
    CMatchPlayer* const* pEnd = pBegin + m_Engine.m_nOffsideWatched;
    CMatchPlayer* const* pFound = std::find(pBegin, pEnd, pPlayer);
    if (!pPlayer || pFound == pEnd || !m_Engine.m_pOffsideKicker)
        return;
    CMatchClub* pClub = pPlayer->GetClub();
    // Level is onside; the farther beyond he stood, the plainer the offence.
    const int32_t nBeyond = m_Engine.m_anOffsideBeyond[pFound - pBegin];
    MatchCauseRecord record;
    record.byCause = CAUSE_OFFSIDE;
    record.byLikelihood = ClampLikelihood(50 + nBeyond / 10);
    record.pPlayer = pPlayer;
    record.pPlayerClub = pClub;
    record.pSecondPlayer = m_Engine.m_pOffsideKicker;
    record.pClubAwarded = pClub ? pClub->GetOpponent() : nullptr;
    record.vPosition = pPlayer->GetPosition();
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    m_Engine.m_pOffsideKicker = nullptr;
    m_Engine.m_nOffsideWatched = 0;
    HandToReferee(record);
}

bool CMatchEngineRules::IsLineDecisionPending() const
{
    // A ball left out is reported again every tick until the referee has
    // taken up a goal or a ball out; after that once is enough.
    const CMatchAssistantReferee* pReferee = GetJudgingOfficial();
    const uint8_t byCause = pReferee ? pReferee->GetResolvedCause() : static_cast<uint8_t>(CAUSE_NONE);
    return byCause == CAUSE_GOAL || byCause == CAUSE_BALL_OFF_END || byCause == CAUSE_BALL_OFF_SIDE;
}

bool CMatchEngineRules::IsPlayCalledDead() const
{
    // Advantage is play on; only a call that waits for its whistle stops it.
    const CMatchReferee* pReferee = m_Engine.m_pMatchReferee.get();
    return pReferee && pReferee->IsCausePending() && !pReferee->IsAdvantagePending();
}

void CMatchEngineRules::CheckBallOffPitchEnd()
{
    if (m_Engine.m_byMatchEvent != MATCHEVENT_NONE || !m_Engine.m_pBall ||
        !(m_Engine.m_pBall->IsInPlayArea() || m_Engine.m_pBall->IsOutOfPlay()))
        return;
    const CMatchAssistantReferee* pReferee = GetJudgingOfficial();
    if (IsLineDecisionPending())
        return;
    const CVector& ball = m_Engine.m_pBall->GetPosition();
    const bool bHighEnd = ball.x >= 5000;
    if ((bHighEnd ? ball.x - 10031 : -31 - ball.x) <= 0 || RetakeThrowInNeverIn())
        return;
    CMatchPlayer* pToucher = AsFootballer(m_Engine.m_pBall->GetLastToucher());
    if (!pToucher) {
        // Nobody to hold it against: the side defending that end restarts
        // with a goal kick rather than play going on with the ball out.
        DebugLog(6, "[CMatchEngine::CheckBallOffPitchEnd] Ball has no last player");
        MatchCauseRecord record;
        record.byCause = CAUSE_BALL_OFF_END;
        record.byLikelihood = 100;
        record.pClubAwarded = bHighEnd ? GetClubAttackingLowEnd() : GetClubAttackingHighEnd();
        record.vPosition = ball;
        record.dwMatchTime = m_Engine.m_dwEngineClock;
        HandToReferee(record);
        return;
    }
    MatchCauseRecord record;
    record.byLikelihood = 100;
    record.pPlayer = pToucher;
    record.pPlayerClub = pToucher->GetClub();
    record.vPosition = ball;
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    const bool bOutsideMouth = ball.y < 3335 || ball.y > 4165 || ball.z > 283;
    const bool bBehindGoal = ball.x > 10200 || ball.x < -200;
    // Straight in from an indirect free kick without another touch is no
    // goal. A corner may be scored directly.
    const bool bIndirectStraightIn =
        m_Engine.m_byFollowedRestart == MATCHEVENT_FREEKICK && m_Engine.m_pRestartTaker == pToucher;
    if (bOutsideMouth || bBehindGoal || bIndirectStraightIn) {
        record.byCause = CAUSE_BALL_OFF_END;
        record.pClubAwarded = record.pPlayerClub ? record.pPlayerClub->GetOpponent() : nullptr;
    } else {
        record.byCause = CAUSE_GOAL;
        if (CMatchPlayer* pScorer = AsFootballer(m_Engine.m_pBall->GetCreditedScorer())) {
            record.pPlayer = pScorer;
            record.pPlayerClub = pScorer->GetClub();
        }
        if (m_Engine.m_byMatchPeriod == MATCHPERIOD_SHOOTOUT)
            record.pClubAwarded =
                pReferee && pReferee->GetRestartClub() ? pReferee->GetRestartClub()->GetOpponent() : nullptr;
        else
            record.pClubAwarded = bHighEnd ? GetClubAttackingLowEnd() : GetClubAttackingHighEnd();
    }
    HandToReferee(record);
}

void CMatchEngineRules::CheckBallOffPitchSide()
{
    if (m_Engine.m_byMatchEvent != MATCHEVENT_NONE || !m_Engine.m_pBall ||
        !((m_Engine.m_pBall->IsInPlayArea() && m_Engine.m_pBall->HasEnteredPlay()) || m_Engine.m_pBall->IsOutOfPlay()))
        return;
    if (IsLineDecisionPending())
        return;
    const CVector& ball = m_Engine.m_pBall->GetPosition();
    if ((ball.y < GOAL_CENTRE_Y ? -31 - ball.y : ball.y - 7531) <= 0 || RetakeThrowInNeverIn())
        return;
    CMatchPlayer* pToucher = AsFootballer(m_Engine.m_pBall->GetLastToucher());
    MatchCauseRecord record;
    record.byCause = CAUSE_BALL_OFF_SIDE;
    record.byLikelihood = 100;
    record.pPlayer = pToucher;
    record.pPlayerClub = pToucher ? pToucher->GetClub() : nullptr;
    if (record.pPlayerClub)
        record.pClubAwarded = record.pPlayerClub->GetOpponent();
    else  // nobody touched it: the throw goes to the side defending that half
        record.pClubAwarded = ball.x < 5000 ? GetClubAttackingHighEnd() : GetClubAttackingLowEnd();
    record.vPosition = ball;
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    HandToReferee(record);
}

bool CMatchEngineRules::RetakeThrowInNeverIn()
{
    CMatchPlayer* pThrower = m_Engine.m_byFollowedRestart == MATCHEVENT_THROWIN ? m_Engine.m_pRestartTaker : nullptr;
    if (!pThrower || m_Engine.m_pBall->HasEnteredPlay())
        return false;
    MatchCauseRecord record;
    record.byCause = CAUSE_BALL_OFF_SIDE;
    record.byLikelihood = 100;
    record.pPlayer = pThrower;
    record.pPlayerClub = pThrower->GetClub();
    record.pClubAwarded = record.pPlayerClub;
    record.vPosition = m_Engine.m_pBall->GetRestartSpot();
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    HandToReferee(record);
    return true;
}

void CMatchEngineRules::ReportTackle(CMatchPlayer* pTackler, CMatchPlayer* pFouled, int32_t nSeverity)
{
    if (!pTackler || !pFouled)
        return;
    MatchCauseRecord record;
    record.byCause = CAUSE_TACKLE_FROM_BEHIND;
    record.byLikelihood = uint8_t(plat::rand() % 100);
    record.pPlayer = pTackler;
    record.pPlayerClub = pTackler->GetClub();
    record.pSecondPlayer = pFouled;
    record.pClubAwarded = pFouled->GetClub();
    record.vPosition = pFouled->GetPosition();
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    record.bySeverity = ClampSeverity(nSeverity);
    HandToReferee(record);
}

void CMatchEngineRules::ReportAggressivePlay(CMatchPlayer* pOffender, const CVector& position, int32_t nSeverity)
{
    if (!pOffender || nSeverity <= 0)
        return;
    const bool bInPenaltyArea = (m_Engine.m_pHomeClub && m_Engine.m_pHomeClub->IsInPenaltyArea(position, false)) ||
                                (m_Engine.m_pAwayClub && m_Engine.m_pAwayClub->IsInPenaltyArea(position, false));
    // Any tackle that hits its man starts at kAggressiveBase and its
    // severity counts in full: on a third of it no ordinary tackle came near
    // the referee's line of 50 and fouls went unseen. A box tackle is judged
    // by three quarters, as a penalty asks more.
    const int32_t nLikelihood = nSeverity + kAggressiveBase;
    MatchCauseRecord record;
    record.byCause = CAUSE_AGGRESSIVE_PLAY;
    record.byLikelihood = ClampLikelihood(bInPenaltyArea ? nLikelihood * 3 / 4 : nLikelihood);
    record.pPlayer = pOffender;
    record.pPlayerClub = pOffender->GetClub();
    record.pSecondPlayer = pOffender->GetDecisionPartner();
    record.pClubAwarded = pOffender->GetClub() ? pOffender->GetClub()->GetOpponent() : nullptr;
    record.vPosition = position;
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    record.bySeverity = ClampSeverity(nSeverity);
    HandToReferee(record);
}

void CMatchEngineRules::CheckSixSecondRule()
{
    if (m_Engine.m_byMatchEvent != MATCHEVENT_NONE || !m_Engine.m_pBall || !m_Engine.m_pBall->IsHeldInHands())
        return;
    CMatchPlayer* pHolder = AsFootballer(m_Engine.m_pBall->GetHolder());
    const float fHeld = m_Engine.m_pBall->GetHeldSeconds();
    if (!pHolder || fHeld < 6.0f)
        return;
    MatchCauseRecord record;
    record.byCause = CAUSE_SIX_SECOND_RULE;
    record.byLikelihood = ClampLikelihood(TruncateToInt((fHeld - 6.0f) / 6.0f * 50.0f));
    record.pPlayer = pHolder;
    record.pPlayerClub = pHolder->GetClub();
    record.pClubAwarded = pHolder->GetClub() ? pHolder->GetClub()->GetOpponent() : nullptr;
    record.vPosition = m_Engine.m_pBall->GetPosition();
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    HandToReferee(record);
}

void CMatchEngineRules::CheckHandball(CMatchPlayer* pPlayer)
{
    if (m_Engine.m_byMatchEvent != MATCHEVENT_NONE || !pPlayer || !m_Engine.m_pBall ||
        pPlayer->Decisions().CanHandleBall())
        return;
    if (pPlayer->GetAction() != kActionCatchingBall) {
        // An ordinary touch is a handball only now and then, and never low down.
        if (m_Engine.m_pBall->GetPosition().z < 50 || plat::rand() % 100 > 1)
            return;
    }
    MatchCauseRecord record;
    record.byCause = CAUSE_HAND_BALL;
    record.byLikelihood = uint8_t(plat::rand() % 100);
    record.pPlayer = pPlayer;
    record.pPlayerClub = pPlayer->GetClub();
    record.pClubAwarded = pPlayer->GetOpponentClub();
    record.vPosition = pPlayer->GetPosition();
    record.dwMatchTime = m_Engine.m_dwEngineClock;
    HandToReferee(record);
}

void CMatchEngineRules::AnnounceRestart(const MatchCauseRecord& record, uint8_t byCallQuality, bool bGoalNotGiven)
{
    ITEMMATCHEVENTINFORMATION& event = m_Engine.m_EventInfo;
    event.pPerson = record.pPlayer;
    event.pSecondPerson = record.pSecondPlayer;
    event.byCallQuality = byCallQuality;
    auto tell = [this, &event](uint8_t byCode, uint8_t byDetail) {
        event.dwMatchTime = m_Engine.m_dwEngineClock;
        event.dwGameTime = m_Engine.m_dwMatchTime;
        event.byEvent = byCode;
        event.byDetail = byDetail;
        m_Engine.SendMatchEvent();
    };
    if (bGoalNotGiven) {
        if (record.byCause == CAUSE_GOAL)
            tell(EVENT_GOAL_MOUTH, GOAL_NOT_GIVEN);
        return;
    }
    const uint8_t byFoulDetail = kFoulCallDetail[byCallQuality < std::size(kFoulCallDetail) ? byCallQuality : 0];
    switch (record.byCause) {
    case CAUSE_AGGRESSIVE_PLAY:
    case CAUSE_TACKLE_FROM_BEHIND:
        // A penalty that is given is told as the referee sets it up; here
        // only the one he missed. A foul in the fouled side's own area is
        // a free kick like any other.
        if (record.pClubAwarded && record.pClubAwarded->IsInAttackedPenaltyArea(record.vPosition)) {
            if (byCallQuality == 1)
                tell(EVENT_PENALTY, uint8_t(byCallQuality + 1));
        } else {
            tell(EVENT_FOUL, byFoulDetail);
        }
        break;
    case CAUSE_GOAL: {
        const CMatchReferee* pReferee = m_Engine.m_pMatchReferee.get();
        if (pReferee && pReferee->GetLastRestart() == MATCHEVENT_PENALTY)
            break;  // the ball tells a penalty's goal
        if (record.pPlayerClub && record.pPlayerClub == record.pClubAwarded) {
            tell(EVENT_GOAL_MOUTH, GOAL_OWN);
            tell(EVENT_GOAL_MOUTH, GOAL_OWN_SCORER);
        } else {
            tell(EVENT_GOAL_MOUTH, GOAL_GIVEN);
        }
        break;
    }
    case CAUSE_OFFSIDE:
        tell(EVENT_OFFSIDE, byFoulDetail);
        break;
    case CAUSE_HAND_BALL:
        tell(EVENT_HANDBALL, std::min(byCallQuality, kHighestCall));
        break;
    case CAUSE_SIX_SECOND_RULE:
        // The free kick it gives is not told at its restart.
        if (byCallQuality != CMatchReferee::CALL_MISSED)
            tell(EVENT_WHISTLE, CMatchReferee::WHISTLE_HELD_TOO_LONG);
        break;
    default:
        break;  // the ball out: the restart tells it
    }
}
