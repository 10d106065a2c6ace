#pragma once
// The footballer's condition through the match: fitness and stamina that
// running wears down and rest restores, an anger that provocation raises
// and time cools, a temper that anger wears away, a morale that good and
// bad moments move and that drifts back to the middle; the knock a
// challenge gives him (perhaps an injury that takes him off); and the team
// orders turned into the values his decisions read.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerCondition {
public:
    explicit CMatchPlayerCondition(CMatchPlayer& player) : m_Player(player) {}

    // Through the order's tactics setter, then the instruction weights.
    void SetTeamOrder(TEAMORDER byOrder, uint8_t byValue);

    // Condition, morale and tactics settings.
    // Once a second his club calls UpdateFitness, CoolAnger, UpdateMorale.
    void UpdateFitness();
    void AddFitness(int32_t nAmount);
    void AddStamina(int32_t nAmount);
    void CoolAnger();
    void UpdateMorale();
    // Good and bad moments of kinds 0..9 (9 the largest).
    void ApplyPositiveEvent(int nKind);
    void ApplyNegativeEvent(int nKind);
    void Provoke(int nKind, CMatchPerson* pProvoker);
    void AdjustAnger(int16_t nAmount);
    void AddTemper(int16_t nAmount);
    // A substitute sent to warm up at the point; the clock of his warm-up
    // starts unless he is warming up already.
    void StartWarmUp(const CVector& point);
    // A substitute coming on: the less he warmed up, the more injury-prone.
    void ApplyWarmUpBonus();
    uint32_t GetWarmUpTime() const;
    // The knock check of a challenge (force against his strength): fitness
    // and stamina lost and perhaps an injury that may take him off, his
    // fall fitted to the fall time; true only when he was injured. A knock
    // that does not injure him makes him stumble or fall, on the move
    // turned by the blow (its angle from his facing). The injury is told
    // by TellInjury, once the challenge that caused it has been told.
    bool TakeChallenge(int32_t nForce, float fBlowAngle, uint32_t dwFallTime);
    // Tells the injury of the last challenge he took, if it is still untold.
    void TellInjury();
    // Down after a knock: play is stopped for the physio to see to him.
    void CallForTreatment();
    void Stumble(int nInjuryChance, float fBlowAngle, uint32_t dwFallTime);
    // The eight team orders (0..100; a larger value is logged and kept)
    // turned into the values the decisions read, then the instruction
    // weights. StoreTeamOrder keeps the raw order and its value for any one.
    void StoreTeamOrder(TEAMORDER byOrder, uint8_t v);
    void ApplyTeamInstructions();

private:
    CMatchPlayer& m_Player;
    // The injury event's detail still to tell: 1 he plays on, 2 he is taken off.
    uint8_t m_byUntoldInjury = 0;
};
