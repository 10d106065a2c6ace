#pragma once
// The outfield footballer in open play. The club's support chaser covers a
// step in front of his goal, its ball chaser goes for a loose ball or
// closes down the opponent who has it, the man on the ball dribbles forward
// unless a kick rates higher, and everyone else marks his man (near his own
// goal the two men nearest the way of a shot step into it), takes his
// place by the zone he stands in or, in defence, steps up and out as one
// line with the last defender, and up together as the ball goes away from
// his goal.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerOpenPlay {
public:
    explicit CMatchPlayerOpenPlay(CMatchPlayer& player) : m_Player(player) {}

    // Open play of an outfield player: the
    // support chaser covers in front of his goal, the chaser goes for a
    // loose ball or closes down its holder, the man on the ball dribbles
    // unless a kick rates higher, and everyone else marks, takes his place
    // by zone or steps up and out with the defensive line.
    void MakeOpenPlayDecision();
    void MakeWithBallDecision();
    // The shot in front of goal, taken as his decision only when it would
    // go now (its safety beats its trigger); else what he had stands and,
    // were that the dribble, he carries the ball on towards the shot's aim.
    // True when the shot became his decision.
    bool ChooseShotWhenReady();
    // The team-mate whom the safest pass finds, when it is safe enough and
    // he stands near the opponents' goal: it keeps the ball there and the
    // chance after it is the better one. Null when none.
    CMatchPlayer* FindLayOff() const;
    // 0, or 1 when he holds the defensive line.
    uint32_t PositionOffBall();
    bool TryStepWithLine();
    // A defender steps up with the back line as a ball goes away from his
    // goal (cleared or played long by his side, passed back by theirs).
    bool TryStepUpWithLine();
    // Near his own goal, the two defenders nearest the way from a man on the
    // ball in shooting range to the goal's centre step into it.
    bool TryBlockShotLane();
    // A forward near the opponents' line runs in behind it while a
    // team-mate on the ball has time to play it through.
    bool TryRunInBehind();
    bool StepOutWithLine(uint8_t byPosition, int32_t nBaseX);
    // The share (0..100) of a gap to the line that he closes: his tackling,
    // twice his rating for the position and his intelligence.
    int GetLineRating(uint8_t byPosition) const;
    // Challenges the ball's holder: at once when he can, else from a place
    // goal-side of him, nearer the more team-mates cover behind.
    bool TryTackle(CMatchPlayer& opponent);
    // The place goal-side of a man that a marker pulled q percent towards
    // him takes: 100 goal-side of him, up to 1000 off towards his base.
    CVector GetMarkingPlace(const CMatchPlayer& opponent, int q) const;

private:
    CMatchPlayer& m_Player;
};
