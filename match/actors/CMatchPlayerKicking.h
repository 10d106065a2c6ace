#pragma once
// The footballer's contact with the ball: the strike that sends it towards
// his aim with the error his skill and the pressure on him allow, and the
// goalkeeper's save: how hard the shot is to stop and whether he catches,
// parries or dives.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerKicking {
public:
    explicit CMatchPlayerKicking(CMatchPlayer& player) : m_Player(player) {}

    // Kicking and saving. The kick error in percent of his decision; the
    // ball is struck with the velocity that carries it to the aim point in
    // the flight time, spoilt by that error.
    // Starts the kick animation for the decision, turned towards the aim;
    // false when none fits.
    bool StartKick();
    int GetKickError() const;
    // A draw of the way a kick or header with this error percentage goes off its aim.
    static double DrawAngleError(int nError);
    // The velocity that carries the ball to his aim point in the flight
    // time, before the error.
    CVector GetKickVelocity() const;
    void KickBall();
    // The save assessment against the ball's last kicker, kept for 500 ms.
    const SAVEASSESSMENT& AssessSave(int32_t nReach);
    // Whether the ball in flight is a shot struck from close in at his goal.
    bool IsCloseShot() const;
    bool TrySavingBall(int32_t nReach);
    // Whether he breaks off what he is doing for a save: standing, moving,
    // turning or stepping he does; a kick, save, tackle or fall runs on.
    static bool MayBreakOffForSave(uint8_t byAction);
    // The catch, parry or dive the assessment leads to.
    bool StartSave(const SAVEASSESSMENT& save);
    bool CatchBall();
    bool ParryBall();
    // The ball's velocity off his hands when he parries a ball of this
    // velocity at the point.
    CVector GetParryDeflection(const CVector& velocity, const CVector& point) const;
    // Whether a ball pushed from point, nTowards of its pace towards the goal
    // line, passes wide of the posts or over the bar.
    static bool ClearsGoalMouth(const CVector& push, const CVector& point, int32_t nTowards, const CVector& goal);
    // The ball's place, height included, when he meets it on its way.
    CVector GetSavePoint() const;
    // Whether the kick he chose may go now: safe enough for the moment, or
    // held long enough that it must.
    bool IsKickAllowed() const;
    bool IsReadyToKick();
    // The match event of a restart's kick: a long throw, the corner swung in
    // or played short, the kick-off that starts a period.
    void RaiseSetPieceEvent(int32_t nKickLength);

private:
    CMatchPlayer& m_Player;
};
