#pragma once
// The footballer's kick candidates: passes, shots, crosses, clearances, long
// balls and runs. Each rates itself and replaces the decision only when it
// beats the best kick rating so far, so that the order the candidates are
// tried in never decides between two of equal worth.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerKickChoice {
public:
    explicit CMatchPlayerKickChoice(CMatchPlayer& player) : m_Player(player) {}

    float GetInstructionWeight(int nWeight) const;

    // Kick preparation: the point he kicks from (his kick kind by the ball
    // in his hands) with the best kick rating reset, so that the candidates
    // compete afresh.
    void SetKickTarget(const CVector& point);
    // 0..100: how valuable a point is for his club's attack.
    uint8_t GetPositionValue(const CVector& point) const;
    // The penalty of a kick whose way ends in front of his own goal (0 or less).
    int8_t GetOwnGoalDangerRating(const CVector& from, const CVector& to) const;
    // 100.0 with no opponent within 800 of the point, else 0.40 .. 1.0.
    float GetSpaceFactor(const CVector& point) const;
    bool IsBeyondOffsideLine(int32_t* pnDistance) const;
    // Whether, judging the line from where he stands, he takes a team-mate
    // beyond it for offside: one just beyond may look level to him.
    bool SeesOffside(const CMatchPlayer& mate) const;
    int32_t GetMaximumVerticalKickSpeed(uint8_t byDecision) const;
    // The spread of his kick for the decision he holds, by his shooting
    // (a shot) or passing, alone and together with his heading.
    void GetKickErrorRange(int32_t* pnFirst, int32_t* pnSecond) const;

    // The kick candidates: each rates itself and becomes the decision when
    // it beats the best kick rating so far.
    bool TryPassTo(CMatchPlayer& mate);
    bool TryPass();
    bool TryPassToTeamMates();
    // A restart's taker with no kick chosen puts the ball into play all the
    // same: to the team-mate it reaches most safely, or into the space ahead.
    // False when a kick is chosen already.
    bool TakeRestartAnyway();
    // The pass looked at again as the foot meets the ball.
    void ChoosePassAgainAtStrike();
    bool TryShootAt(const CVector& point, int nAccuracy);
    bool ChooseShotTarget();
    bool TryCrossTo(const CVector& point);
    // How much a cross is worth from where he stands: all of it near the
    // goal line or under pressure, little from far out in open play.
    float GetCrossWorth() const;
    // Where an open-play cross to a team-mate standing at the given point drops.
    CVector GetOpenPlayCrossAim(const CVector& aimed) const;
    bool TryCross();
    bool TryClearTo(const CVector& point);
    bool TryClear();
    bool TryLongBall();
    // A long ball at one point, its preference scaled by the weight of the place.
    bool TryLongBallTo(const CVector& point, float fPlaceWeight);
    bool TryMakeRun();
    // 0..100: the advance rating and the turn away from the own goal.
    int GetPassRating(const CVector& point) const;
    uint8_t GetAdvanceRating(const CVector& point) const;
    // The point of the long-ball grid in a lane (0..2) and column (0..8),
    // seen from the club attacking the high end.
    static CVector GetLongBallGridPoint(int nLane, int nColumn);
    // Overrides of his own aim: true when one decided for him.
    bool MakeAimOverrideDecision();

    // Takes a candidate that beat the best kick rating.
    void TakeKickCandidate(float fRating, const CVector& aim, uint8_t byDecision, CMatchPlayer* pPartner,
                           float fFlightTime, uint8_t bySafety);
    int InterceptSafety(const CVector& from, const CVector& to, int32_t nSpeed, float fLookAhead = 0.0f) const;
    float GetWindUpLookAhead() const;

private:
    CMatchPlayer& m_Player;
};
