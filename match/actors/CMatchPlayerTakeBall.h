#pragma once
// The footballer meets a moving ball. Once he knows where and when he can
// reach it, he tries in turn: the goalkeeper's save, a first-time kick (a
// pass, shot or clearance struck as the ball arrives, with the foot or the
// head), a header that sends it on, control on the move and, with the ball
// all but at his feet, the plain control. Each is a contact animation chosen
// to meet the ball; it stands only when the ball is his to play (nobody it
// was played to gets there first), and the ball is then played to the
// contact point, where the contact step touches, strikes or deflects it.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerTakeBall {
public:
    explicit CMatchPlayerTakeBall(CMatchPlayer& player) : m_Player(player) {}

    // Tried in that order once he knows where he meets the ball (reach: his
    // distance from its path); immediate leaves out all but the save and the
    // plain control. True when one started and the ball is his to play.
    bool TryTakeBall(int32_t nReach, bool bImmediate);
    bool TryFirstTimeKick();
    bool StartFirstTimeKick(const CVector& point, float fTimeFactor);
    bool TryHeader();
    bool TryControlBall();
    bool TryBodyControl();
    // The kick candidates for a ball still moving towards the point; true
    // when one of them beat the rating the moment demands.
    bool TryKickOnMove(const CVector& point, uint8_t byKind, const CVector& velocity);
    // Kick preparation for a ball met on the move: a kick faster by a third
    // of the ball's speed, which must beat the rating his pressure demands
    // (any rating in either penalty area or for a dropping high ball).
    void SetMovingKickTarget(const CVector& point, uint8_t byKind, const CVector& velocity);
    // The way to turn with the ball at a point: away from an opponent close
    // to it, else towards the goal his club attacks.
    float GetControlDirection(const CVector& point) const;
    // Whether the ball's horizontal way brings it towards him.
    bool IsBallComingTowards() const;
    bool GetFacingOverride(float* pfAngle);
    void SetFacingOverride(const CVector& point);
    bool IsPositionFree(const CVector& point, bool bInPenaltyArea);
    // A goalkeeper's point on or just behind his own goal line, between the
    // posts and clear of the net, reached from where he stands.
    bool IsInsideOwnGoal(const CVector& point) const;
    // The chosen contact animation decides where he meets the ball and with
    // what: the head (kick kind 2) or the foot (kind 1).
    void TakeKickContact();
    // The contact animation that was just chosen stands only when the ball
    // is his to meet; otherwise it is dropped and the action restored.
    bool KeepContact(uint8_t byAction);

private:
    CMatchPlayer& m_Player;
};
