#pragma once
// The footballer meets the ball through his animations. A kick, a control
// or a catch is an animation whose prop track names the frame at which the
// foot or the hands reach the ball: the model reports that frame (mid
// animation) and the last one, and the footballer then touches, catches or
// strikes the ball there. Between contacts the ball he holds is carried:
// in his hands with a holding move type, else just in front of his feet.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerBallContact {
public:
    explicit CMatchPlayerBallContact(CMatchPlayer& player) : m_Player(player) {}

    void OnAnimationStep();
    // The ball at a step that strikes or holds it.
    [[gnu::noinline]] void MeetBallAtStep();
    bool IsBusy();
    void UpdateIdle();
    bool HasReachedTarget(const CVector& point);
    int32_t GetMoveSpeed(uint8_t byStepDirection);
    // The ball leaves him with his deflection vector (a header or parry).
    void DeflectBall();
    // A kick from the feet whose animation has reached the foot's contact.
    bool IsPastKickContact() const;
    void TouchBall();
    void CatchBallAtContact();
    // At half time or full time he drops the contact he was making and the ball he held.
    void LeaveBallForBreak();
    // A footballer holding the ball steps out so that it stays in front of his own goal line.
    void KeepHeldBallInFrontOfGoalLine(CVector& ball);
    void StrikeBall();
    // The shoulder challenge that won the ball: reported, and the ball is his.
    void TakeTackledBall();
    void RaiseKnockedEvent(uint8_t byDetail);
    // The match event of a headed kick, raised as the head strikes the ball.
    void RaiseHeaderEvent();

private:
    CMatchPlayer& m_Player;
};
