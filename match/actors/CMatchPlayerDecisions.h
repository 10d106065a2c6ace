#pragma once
// The footballer's decision measures: pressure from the nearest opponent,
// the pressure on a kicker, players near a point, the closeness of the own
// goal, where a pass should lead its receiver, the challenge roll, the cost
// of reaching the ball and going for it.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerDecisions {
public:
    explicit CMatchPlayerDecisions(CMatchPlayer& player) : m_Player(player) {}

    // Decision measures. Pressure: 3 with an opponent under 300 away, 2
    // under 600, 1 under 1100, else 0 (0 with the ball in his hands); the
    // on-ball pressure is the same while he has the ball at his feet in
    // open play.
    void UpdatePressure();
    // 0..100: how near the nearest opponent is within the reach his
    // dribbling gives him.
    int GetKickerPressure() const;
    // Planar distance to the nearest opponent on the pitch, from the
    // engine's table; 999999999 without one.
    int32_t GetNearestOpponentDistance() const;
    // The club's players on the pitch within the radius of the point.
    static int CountPlayersNear(const CMatchClub& club, const CVector& point, int32_t nRadius);
    // 1 at the club's own goal falling to 0 at 5000 away.
    static float GetOwnGoalCloseness(const CMatchClub& club, const CVector& point);
    // Where to play a pass to a team-mate: ahead of him by his movement,
    // turned a sixteenth of a turn away from an opponent near the line in
    // open play, kept 200 inside the pitch.
    CVector GetPassLeadPoint(const CMatchPlayer& receiver, float fFactor) const;
    // His tackling against the opponent's dribbling, one draw each.
    bool WinsChallenge(const CMatchPlayer& opponent) const;
    // Whether he may take the ball in his hands: the event player at a
    // throw-in, the goalkeeper in his own penalty area (not from a
    // team-mate's touch in open play).
    bool CanHandleBall() const;
    // The taker of the restart just taken while nobody else has touched the
    // ball: a second touch of his would be a foul, so he leaves it alone.
    bool IsBarredFromBall() const;
    // What it costs him to reach the ball, for the club's choice of who goes.
    float GetBallInterceptCost() const;
    // Heads for where he can meet the ball (decision 0, going for it); with
    // bTestOnly only the intercept point and time factor are worked out.
    void GoForBall(bool bTestOnly);

private:
    CMatchPlayer& m_Player;
};
