// The footballer meets the ball through his animations. A kick, a control
// or a catch is an animation whose prop track names the frame at which the
// foot or the hands reach the ball: the model reports that frame (mid
// animation) and the last one, and the footballer then touches, catches or
// strikes the ball there. Between contacts the ball he holds is carried:
// in his hands with a holding move type, else just in front of his feet.
#include "match/actors/CMatchPlayerBallContact.h"
#include "match/actors/CMatchPlayer.h"

#include "match/CCrowdSounds.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CAnimationLibrary.h"
#include "match/actors/CMatchReferee.h"
#include "render3d/CModel.h"
#include "match/actors/CMatchPlayerKicking.h"
#include "match/CMatchEngineCrowd.h"
#include "match/CMatchEngineRules.h"

#include <cmath>
#include <cstdlib>

namespace {

// The model's frame states (CModel::GetCurrentFrameMatrix).
constexpr uint8_t kFrameNone = 0;
constexpr uint8_t kFrameMiddle = 2;
constexpr uint8_t kFrameLast = 3;
// The ball sits this much below the contact point (its radius).
constexpr int32_t kContactDrop = 13;
// How far in front of a dribbler the ball runs.
constexpr int32_t kDribbleReach = 30;
constexpr uint8_t kMoveClassHolding = 2;
constexpr uint8_t kEventKnocked = 27;
constexpr uint8_t kEventHeader = 14;
// The contact report of the volleys and headers (actions 26-29).
constexpr uint8_t kEventKindStrike = 3;
constexpr uint8_t kKickKindHeader = 2;
constexpr uint8_t ACTION_PICKING_UP = 10;
constexpr uint8_t ACTION_PUTTING_DOWN = 11;
constexpr uint8_t kIdleWaiting = 17;

}  // namespace

void CMatchPlayerBallContact::OnAnimationStep()
{
    // Most steps of most players neither strike nor hold the ball: they take
    // this test alone, without the registers the contact needs.
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (pBall && m_Player.m_pModel &&
        (m_Player.m_byBallReleaseState == 1 ||
         (m_Player.m_byBallReleaseState == 2 && pBall->GetHolder() == (&m_Player))))
        MeetBallAtStep();
}

void CMatchPlayerBallContact::MeetBallAtStep()
{
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || !m_Player.m_pModel)
        return;
    // Most steps of most players neither strike nor hold the ball.
    if (m_Player.m_byBallReleaseState != 1 && (m_Player.m_byBallReleaseState != 2 || pBall->GetHolder() != (&m_Player)))
        return;
    if (IsMatchBreak(m_Player.m_Engine.GetMatchEvent()) && !m_Player.m_bReplaying) {
        LeaveBallForBreak();
        return;
    }
    D3DMATRIX frame;
    const uint8_t byFrame = m_Player.m_pModel->GetCurrentFrameMatrix(&frame);
    const CVector contact(TruncateToInt(frame.m[3][0]), TruncateToInt(frame.m[3][1]),
                          TruncateToInt(frame.m[3][2]) - kContactDrop);
    if (m_Player.m_byBallReleaseState == 1) {
        if (byFrame != kFrameMiddle && byFrame != kFrameLast)
            return;
        CVector at = contact;
        if (pBall->GetHolder() == (&m_Player))
            KeepHeldBallInFrontOfGoalLine(at);
        pBall->SetPosition(at.x, at.y, std::max(at.z, 0), true);
        pBall->SetPreviousPosition(at.x, at.y, std::max(at.z, 0));
        TouchBall();
        // A volley or a header strikes the ball as it meets it; a kick from
        // the feet once the foot reaches it, or at the animation's last frame.
        if (byFrame == kFrameLast ||
            (m_Player.m_byAction == ACTION_KICKING && m_Player.m_byRequestEventKind == kEventKindStrike) ||
            IsPastKickContact())
            StrikeBall();
        return;
    }
    if (byFrame == kFrameNone) {
        if (CAnimationLibrary::GetMoveClass(m_Player.m_byMoveType) != kMoveClassHolding) {
            double dSin, dCos;
            m_Player.GetFacingSinCos(&dSin, &dCos);
            CVector ahead(m_Player.m_vPosition.x + TruncateToInt(kDribbleReach * dSin),
                          m_Player.m_vPosition.y + TruncateToInt(kDribbleReach * dCos), 0);
            KeepHeldBallInFrontOfGoalLine(ahead);
            pBall->SetPosition(ahead.x, ahead.y, 0, true);
        }
    } else if (byFrame == kFrameLast || (byFrame == kFrameMiddle && IsPastKickContact())) {
        StrikeBall();
    } else if (byFrame == kFrameMiddle) {
        CVector held = contact;
        KeepHeldBallInFrontOfGoalLine(held);
        pBall->SetModelInHand(frame, held.x, held.y, std::max(held.z, 0), true);
        CatchBallAtContact();
    }
}

void CMatchPlayerBallContact::LeaveBallForBreak()
{
    // The whistle for the interval or the end stops his play: a kick, control
    // or catch begun before it never meets the ball, and one at his feet or in
    // his hands is left there. Struck in the interval, a kick flew at the goal
    // his side had attacked before the change of ends.
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (pBall->GetHolder() == (&m_Player)) {
        pBall->SetPossessor(nullptr);
        pBall->RecordTrajectory(m_Player.m_Engine.GetEngineClock(), (&m_Player));
    }
    m_Player.SetBallControl(0);
}

void CMatchPlayerBallContact::KeepHeldBallInFrontOfGoalLine(CVector& ball)
{
    // A goalkeeper's catches, his falls with the ball and his kicks out of
    // the hands swing it a stride behind him, and anyone turns with it at
    // his feet: standing on his line, a keeper, or a defender who had just
    // stopped the ball in his goal mouth, carried it into his own net. He
    // takes the animation's way out by what would put the ball over the
    // line instead. Beside the goal a defender may still run it out for a
    // corner, as defenders do.
    if (m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE || !m_Player.m_pModel)
        return;
    if (m_Player.m_bySquadPosition != 0 && std::abs(ball.y - GOAL_CENTRE_Y) > GOAL_MOUTH_HALF_WIDTH)
        return;
    const bool bLowGoal = m_Player.m_pClub->AttacksHighEnd();
    const int32_t nOver = bLowGoal ? -ball.x : ball.x - PITCH_LENGTH;
    if (nOver <= 0)
        return;
    const int32_t dx = bLowGoal ? nOver : -nOver;
    CModel::Placement placement = m_Player.m_pModel->GetPlacement();
    placement.x += float(dx);
    placement.fEndX += float(dx);
    m_Player.m_pModel->SetPlacement(placement);
    m_Player.m_vPosition.x += dx;
    ball.x += dx;
}

bool CMatchPlayerBallContact::IsPastKickContact() const
{
    // The ball's track of a kick animation flies on from the foot after the
    // contact; struck only at the last frame it would set off from there,
    // late, high and short of its aim.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint16_t wContact = 0;
    return m_Player.m_byAction == ACTION_KICKING && !m_Player.m_bRequestPending && m_Player.m_pModel &&
           m_Player.m_pModel->GetAnimationFirstKey(m_Player.m_wInstalledAnimation, &x, &y, &z, &wContact) &&
           wContact > 0 && m_Player.m_pModel->GetCurrentFrame() >= wContact;
}

void CMatchPlayerBallContact::TouchBall()
{
    if (m_Player.m_bReplaying)
        return;
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    pBall->ClearExtraVelocity();
    if (pBall->GetHolder() != (&m_Player))
        pBall->RecordTrajectory(m_Player.m_Engine.GetEngineClock(), (&m_Player));
    m_Player.SetBallControl(2);
    switch (m_Player.m_byAction) {
    case ACTION_HAS_TACKLED: TakeTackledBall(); break;
    case ACTION_CONTROLLING:
        pBall->SetPossessor((&m_Player));
        break;
    case ACTION_CATCHING:
        pBall->SetPossessor((&m_Player));
        pBall->SetHeld(true);
        break;
    case ACTION_PARRYING: DeflectBall(); break;
    case ACTION_PICKING_UP:
        if (!pBall->IsHeldInHands())
            pBall->SetHeld(true);
        break;
    default: break;
    }
}

void CMatchPlayerBallContact::CatchBallAtContact()
{
    if (m_Player.m_bReplaying)
        return;
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    switch (m_Player.m_byAction) {
    case ACTION_HAS_TACKLED: TakeTackledBall(); break;
    case ACTION_CATCHING:
        if (!pBall->IsHeldInHands())
            pBall->SetPossessor((&m_Player));
        pBall->SetHeld(true);
        break;
    case ACTION_PICKING_UP:
        if (!pBall->IsHeldInHands())
            pBall->SetHeld(true);
        break;
    case ACTION_PUTTING_DOWN:
        if (pBall->IsHeldInHands())
            pBall->SetHeld(false);
        break;
    default: break;
    }
}

void CMatchPlayerBallContact::StrikeBall()
{
    if (m_Player.m_bReplaying)
        return;
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    switch (m_Player.m_byAction) {
    case ACTION_KICKING:
        if (m_Player.m_byKickKind == kKickKindHeader)
            RaiseHeaderEvent();
        m_Player.Kicking().KickBall();
        break;
    case ACTION_PARRYING: DeflectBall(); break;
    case ACTION_PUTTING_DOWN:
        if (pBall->IsHeldInHands())
            pBall->SetHeld(false);
        break;
    default: break;
    }
}

void CMatchPlayerBallContact::TakeTackledBall()
{
    // His action stays "has tackled" while he runs on with the ball, and each
    // touch of his stride comes here: only winning it is an event.
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (pBall->GetHolder() != (&m_Player))
        RaiseKnockedEvent(m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false) ? 2 : 1);
    pBall->SetPossessor((&m_Player));
}

void CMatchPlayerBallContact::RaiseHeaderEvent()
{
    if (m_Player.m_Engine.Rules().IsPlayCalledDead())
        return;  // play after the call is not told as live
    ITEMMATCHEVENTINFORMATION& event = m_Player.m_Engine.GetEventRecord();
    event.pPerson = (&m_Player);
    event.pSecondPerson = nullptr;  // the header is his alone
    event.dwMatchTime = m_Player.m_Engine.GetEngineClock();
    event.dwGameTime = m_Player.m_Engine.GetMatchTime();
    event.byEvent = kEventHeader;
    event.byDetail = m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false) ? 5 : 4;
    m_Player.m_Engine.SendMatchEvent();
}

void CMatchPlayerBallContact::RaiseKnockedEvent(uint8_t byDetail)
{
    if (m_Player.m_Engine.Rules().IsPlayCalledDead())
        return;
    // The tackle is his, against the opponent he went for: the persons of an
    // earlier event would name somebody else, even him against himself.
    ITEMMATCHEVENTINFORMATION& event = m_Player.m_Engine.GetEventRecord();
    event.pPerson = (&m_Player);
    event.pSecondPerson = m_Player.m_pDecisionPartner && m_Player.m_pDecisionPartner->GetClub() != m_Player.m_pClub
                              ? m_Player.m_pDecisionPartner
                              : nullptr;
    event.dwMatchTime = m_Player.m_Engine.GetEngineClock();
    event.dwGameTime = m_Player.m_Engine.GetMatchTime();
    event.byEvent = kEventKnocked;
    event.byDetail = byDetail;
    m_Player.m_Engine.SendMatchEvent();
}

void CMatchPlayerBallContact::DeflectBall()
{
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return;
    if (m_Player.m_byDecision == DECISION_TACKLE && m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false))
        RaiseKnockedEvent(3);
    // Also ends a ball played to him, which would otherwise be put back on
    // its play-to point.
    pBall->SetPossessor(nullptr);
    pBall->SetVelocity(m_Player.m_vDeflection);
    pBall->RecordTrajectory(m_Player.m_Engine.GetEngineClock(), (&m_Player));
    m_Player.SetBallControl(0);
    m_Player.m_Engine.Crowd().PlayCrowdSound(CROWDSOUND_BALLBOUNCE);
    pBall->StartBallInfo(BALLCAUSE_DEFLECTION, (&m_Player));
    pBall->SetDeflected(true);
    m_Player.SetAction(ACTION_HAS_KICKED);
}

bool CMatchPlayerBallContact::IsBusy()
{
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (m_Player.m_bHasBall && pBall && pBall->GetHolder() == (&m_Player)) {
        const bool bHoldingMove =
            m_Player.m_byMoveType == MOVETYPE_HOLD_STAND || m_Player.m_byMoveType == MOVETYPE_HOLD_WALK;
        if (bHoldingMove && !pBall->IsHeldInHands())
            pBall->SetHeld(true);
        else if (!bHoldingMove && pBall->IsHeldInHands())
            pBall->SetHeld(false);
    }
    return m_Player.CMatchPerson::IsBusy();
}

void CMatchPlayerBallContact::UpdateIdle()
{
    if (m_Player.m_byMoveType == MOVETYPE_POORLY && m_Player.m_bHeldForReferee)
        m_Player.SelectRandomAction(kIdleWaiting);
}

bool CMatchPlayerBallContact::HasReachedTarget(const CVector& point)
{
    const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    if (m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER && pReferee && pReferee->IsSetupComplete())
        return true;
    return m_Player.CMatchPerson::HasReachedTarget(point);
}

int32_t CMatchPlayerBallContact::GetMoveSpeed(uint8_t byStepDirection)
{
    if (m_Player.m_bySquadPosition == 0)
        return byStepDirection <= CMatchPlayer::STEP_BACKWARD ? 300 : 400;
    return m_Player.CMatchPerson::GetMoveSpeed(byStepDirection);
}
