#pragma once
// The footballer at a stoppage and with a special role: who fetches the
// ball, how the taker plays the restart (or his manager's routine), where
// the second player and the others stand, marking at a set piece, the bench,
// the walk off at half time and full time, and his formation places.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerSetPieces {
public:
    explicit CMatchPlayerSetPieces(CMatchPlayer& player) : m_Player(player) {}

    void MakeDecision();

    // Special roles and set pieces: who fetches
    // the ball, who takes the restart and how, where the others stand, the
    // bench, half time and full time, and a human's set-piece routine.
    void MakeSpecialRoleDecision();
    void MakeEventDecision();
    void MakeEventPlayerDecision();
    void MakeBenchDecision();
    void MakeGoalkeeperEventDecision();
    // The goalkeeper's place at a stoppage: his place in goal for the ball
    // at the spot of an opponents' set piece, else his base position.
    CVector GetRestartPlace() const;
    // True when he is sent for the loose ball (his club's ball chaser).
    bool GetBallForEventPlayer();
    // Gives the ball he holds at a stoppage to the restart's taker.
    void PassToEventPlayer();
    void PositionForEvent();
    // Marks him as holding the restart back while he is short of his target.
    void HoldRestartUntilInPlace();
    void PositionForThrowIn();
    // His places for a formation zone (0-29) from his layout entry: without
    // the ball (the start point) and with it, turned for the end his club
    // attacks; a place p percent of the way is start + p x delta.
    void SetFormationPosition(const MATCHLAYOUTENTRY& table, int nZone);
    CVector GetFormationPlace(int nPercent) const;
    // The current step of his club's live routine; true when it chose a kick
    // of safety 2 or more.
    bool TakeSetPieceRoutine();
    // When he kicks: the routine moves on to its next pass or ends.
    void AdvanceSetPieceRoutine();
    // Marks his opponent at a stoppage; false when he has nobody to mark.
    bool MarkAtStoppage();
    // At half time and full time: heads for the place and leaves the match
    // update once he stands there; false while he is on his way.
    bool WalkOffForBreak(const CVector& place);
    // Asks for a standing move type while he stands or already holds it.
    void ChooseStandingMoveType(uint8_t byMoveType);
    void OnPossessionGained();
    void CheckSetPieceRoutine();

private:
    CMatchPlayer& m_Player;
};
