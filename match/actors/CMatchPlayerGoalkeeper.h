#pragma once
// The goalkeeper in open play. Without the ball he keeps a place on the
// line from the ball to the centre of his goal, deeper while the opponents
// have it, comes for a loose ball he is clearly first to, closes down an
// attacker who comes near and covers the goal when the ball is close; in
// the middle of a step or a turn he breaks off for a ball he can meet. With
// the ball he rates the same kicks as everyone, a shot from far out, a long
// ball or a clearance from his own end, and holding on while opponents
// crowd him (never into the last second before the six are up).
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerGoalkeeper {
public:
    explicit CMatchPlayerGoalkeeper(CMatchPlayer& player) : m_Player(player) {}

    // The goalkeeper in open play: his place on
    // the line from the ball to his goal, coming for a ball he reaches
    // first, closing down an attacker and what he does with the ball.
    void MakeGoalkeeperDecision();
    void MakeKeeperBallDecision();
    bool ShouldKeeperGoForBall() const;
    // An opponents' high ball dropping into his goal area, which he comes for.
    bool IsKeepersHighBall() const;
    // An opponents' shot he reads as passing clear of his posts or over his
    // bar, which he lets go. He reads each shot once, the worse his
    // handling the further off.
    bool LetsShotGo();
    // An opponents' ball other than a shot running out over his goal line
    // well wide of his goal, which he leaves.
    bool LetsBallRunOut() const;
    void PositionInGoal(const CVector& reference);
    CVector GetPlaceInGoal(const CVector& reference, bool bOpponentsBall) const;
    // In open play, the step of his table that takes him to his target
    // facing the ball, when he is near enough to step.
    void StepIntoPlace();
    void ProtectGoal();
    void TryHoldBall();
    void CloseDownAttacker(CMatchPlayer& attacker);
    // Each tick while his animation runs: with the ball loose and coming his
    // way (the shot alarm, his chase, the ball in his area) and no save or
    // kick under way, whether he can meet it at once from where he stands.
    void UpdateGoalkeeperWhileBusy();

private:
    CMatchPlayer& m_Player;
};
