#pragma once
// Which set piece the tactics board shows: the free-kick area or the corner
// side, and which of its routines, with the routine's ball path as a list of
// points on the board (a point may be a pass to one of the eleven).
#include "screens/CPitchTacticsBoard.h"

#include <cstdint>

class CPlayerDatabase;
class CSaveGame;
struct SETPIECEROUTINE;

class CPitchTacticsSetPieces {
public:
    // The area in front of the goal a visit to the free kicks starts with.
    static constexpr int kCentralFreeKickArea = 12;
    // A path point that is a pass: its x holds this, its y the player.
    static constexpr uint16_t kPassToPlayer = 0xFFFF;

    int GetFreeKickArea() const { return m_nFreeKickArea; }
    int GetCornerSide() const { return m_nCornerSide; }
    int GetRoutine() const { return m_nRoutine; }

    void StartCorners();
    void StartFreeKicks();
    void ChooseFreeKick(int nArea, int nRoutine);
    void ChooseCorner(int nSide, int nRoutine);
    // The choice as one value for an undo step, and back (clamped).
    int32_t PackFreeKick() const { return m_nFreeKickArea << 16 | m_nRoutine; }
    int32_t PackCorner() const { return m_nCornerSide << 16 | m_nRoutine; }
    void UnpackFreeKick(int32_t nPacked);
    void UnpackCorner(int32_t nPacked);

    // The routine of the corner side for the set, or of the free-kick area;
    // null for an area off the list.
    SETPIECEROUTINE* GetRoutine(CSaveGame& human, bool bCorners, int nSet) const;
    // Where the ball lies: the corner spot, or the free-kick area's centre.
    BOARDPOINT GetSpot(bool bCorners, int nSet) const;
    // The taker the team sheet names for the corner side or the free-kick
    // area (the sheet has one for each side and for three bands of areas).
    CPlayerDatabase* GetSheetTaker(const CSaveGame& human, bool bCorners) const;

    // ---- the ball path ----
    // Point n of the path; a pass goes to where its player is shown.
    static BOARDPOINT GetPathPoint(const SETPIECEROUTINE& routine, int n, const BOARDPOINT* pOwnShown);
    // The path point under (x, y), -1 for none.
    static int HitPathPoint(const SETPIECEROUTINE& routine, const BOARDPOINT* pOwnShown, int x, int y);
    // The path goes on from point n, the points after it dropped; an empty
    // path starts at the ball.
    static void CutPath(SETPIECEROUTINE& routine, int n, BOARDPOINT spot);
    // A point added to the path: a pass to the own player nOwnMarker, or the
    // free point (x, y) when it is -1.
    static void AddPathPoint(SETPIECEROUTINE& routine, int x, int y, int nOwnMarker);

private:
    int m_nFreeKickArea = kCentralFreeKickArea;
    int m_nCornerSide = 0;
    int m_nRoutine = 0;
};
