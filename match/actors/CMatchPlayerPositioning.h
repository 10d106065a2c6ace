#pragma once
// Where a footballer wants to stand and how: the score of a candidate point
// for his current decision, the speed grade he moves at, the way he faces,
// and the path measures that the scores and the kick candidates share.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerPositioning {
public:
    explicit CMatchPlayerPositioning(CMatchPlayer& player) : m_Player(player) {}

    float AssessPosition(const CVector& point);
    float TryAssessPosition(const CVector& point);
    void ChooseSpeedGrade();
    void SetFacingTarget();
    bool IsUrgentMove() const;
    void SetFacingTargetByDecision();
    void SetFacingTargetEvent();
    void SetFacingTargetSpecialRole();
    float GetEvasionFacing() const;
    static uint8_t GetFitnessLimitedGrade(int nIntent, int32_t nFitness);
    static float GetDistanceCurve(int32_t d, bool bLong);
    static float GetPathDanger(const CMatchClub& club, const CVector& from, const CVector& to, int32_t nSpeed);
    static float GetPathSafety(const CMatchClub& club, const CVector& from, const CVector& to, int32_t nSpeed);
    int32_t GetDistanceOutsideBase(const CVector& point) const;
    float GetShotPositionRating(const CVector& point) const;
    float GetGoalCloseness(const CVector& point) const;
    static CVector ProjectOntoPath(const CVector& point, const CVector& from, const CVector& to);
    uint8_t GetSetPieceDistanceRating(const CVector& point) const;
    bool IsOffPitchInPlay() const;

private:
    CMatchPlayer& m_Player;
};
