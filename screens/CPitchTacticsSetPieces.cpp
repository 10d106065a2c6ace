/*
 * Keeps which corner side, free-kick area and routine is being edited, and finds the routine, ball
 * spot and taker that go with them. The Start, Choose and Unpack methods set this choice and the
 * getters read it. The path functions work on a routine passed in, whose points are either pitch
 * pixels or a reference to one of the own players.
 */
#include "screens/CPitchTacticsSetPieces.h"

#include "world/humans/CSaveGame.h"

#include <algorithm>

using B = CPitchTacticsBoard;

namespace {

// The team sheet's takers: corners from the top and the bottom, free kicks
// from far out, from the middle distance and from close in.
enum SHEETTAKER {
    TAKER_FAR_FREE_KICK = 1,
    TAKER_MIDDLE_FREE_KICK = 2,
    TAKER_NEAR_FREE_KICK = 3,
    TAKER_TOP_CORNER = 4,
    TAKER_BOTTOM_CORNER = 5
};
// Areas 0 to 9 cover the first 40 percent of the pitch, 10 to 14 run on to 60 percent, and the
// rest lie nearer the far goal.
constexpr int kFarAreas = 10, kMiddleAreas = 15;

}  // namespace

void CPitchTacticsSetPieces::StartCorners()
{
    m_nCornerSide = 0;
    m_nRoutine = 0;
}

void CPitchTacticsSetPieces::StartFreeKicks()
{
    m_nFreeKickArea = kCentralFreeKickArea;
    m_nRoutine = 0;
}

void CPitchTacticsSetPieces::ChooseFreeKick(int nArea, int nRoutine)
{
    m_nFreeKickArea = nArea;
    m_nRoutine = nRoutine;
}

void CPitchTacticsSetPieces::ChooseCorner(int nSide, int nRoutine)
{
    m_nCornerSide = nSide;
    m_nRoutine = nRoutine;
}

void CPitchTacticsSetPieces::UnpackFreeKick(int32_t nPacked)
{
    // The upper 16 bits hold the area and the lower 16 the routine, so 7 << 16 means area 7,
    // routine 0. Clamping keeps both usable as indices whatever number comes in.
    m_nFreeKickArea = std::clamp(nPacked >> 16, 0, B::kFreeKickAreas - 1);
    m_nRoutine = std::clamp(nPacked & 0xFFFF, 0, SETPIECE_ROUTINES - 1);
}

void CPitchTacticsSetPieces::UnpackCorner(int32_t nPacked)
{
    m_nCornerSide = std::clamp(nPacked >> 16, 0, 1);
    m_nRoutine = std::clamp(nPacked & 0xFFFF, 0, SETPIECE_ROUTINES - 1);
}

SETPIECEROUTINE* CPitchTacticsSetPieces::GetRoutine(CSaveGame& human, bool bCorners, int nSet) const
{
    if (bCorners)
        return &human.CornerRoutine(m_nCornerSide, nSet, m_nRoutine);
    // Free-kick routines are not kept per set, so nSet matters for corners only.
    if (m_nFreeKickArea >= 0 && m_nFreeKickArea < B::kFreeKickAreas)
        return &human.FreeKickRoutine(m_nFreeKickArea, m_nRoutine);
    return nullptr;
}

BOARDPOINT CPitchTacticsSetPieces::GetSpot(bool bCorners, int nSet) const
{
    if (bCorners)
        return B::GetCornerPoint(nSet, m_nCornerSide);
    // Area 12 spans 259 to 339 and 123 to 183, which puts the ball at (299, 153). An area out of
    // range gives an empty rectangle.
    const plat::Rect rc = B::GetFreeKickAreaRect(m_nFreeKickArea);
    return BOARDPOINT{static_cast<int16_t>((rc.left + rc.right) / 2), static_cast<int16_t>((rc.top + rc.bottom) / 2)};
}

CPlayerDatabase* CPitchTacticsSetPieces::GetSheetTaker(const CSaveGame& human, bool bCorners) const
{
    if (bCorners)
        return human.GetSetPiecePlayer(m_nCornerSide == 0 ? TAKER_TOP_CORNER : TAKER_BOTTOM_CORNER);
    return human.GetSetPiecePlayer(m_nFreeKickArea < kFarAreas      ? TAKER_FAR_FREE_KICK
                                   : m_nFreeKickArea < kMiddleAreas ? TAKER_MIDDLE_FREE_KICK
                                                                    : TAKER_NEAR_FREE_KICK);
}

BOARDPOINT CPitchTacticsSetPieces::GetPathPoint(const SETPIECEROUTINE& routine, int n, const BOARDPOINT* pOwnShown)
{
    // With kPassToPlayer in x, y holds a player's index, so the point follows that player's marker
    // wherever it is shown. The index is capped at the last of the eleven.
    if (routine.awTargetX[n] == kPassToPlayer)
        return pOwnShown[std::min<size_t>(routine.awTargetY[n], B::kPlayers - 1)];
    return BOARDPOINT{static_cast<int16_t>(routine.awTargetX[n]), static_cast<int16_t>(routine.awTargetY[n])};
}

int CPitchTacticsSetPieces::HitPathPoint(const SETPIECEROUTINE& routine, const BOARDPOINT* pOwnShown, int x, int y)
{
    // Where points overlap, the earliest on the path is the one hit.
    for (int n = 0; n < routine.byTargetCount && n < SETPIECE_TARGETS; ++n)
        if (B::IsMarkerHit(GetPathPoint(routine, n, pOwnShown), x, y))
            return n;
    return -1;
}

void CPitchTacticsSetPieces::CutPath(SETPIECEROUTINE& routine, int n, BOARDPOINT spot)
{
    // An empty path has no point to cut back to, so the ball's spot becomes its first; with n = 0
    // the path is then just that spot.
    if (routine.byTargetCount == 0) {
        routine.awTargetX[0] = static_cast<uint16_t>(spot.x);
        routine.awTargetY[0] = static_cast<uint16_t>(spot.y);
    }
    routine.byTargetCount = static_cast<uint8_t>(n + 1);
}

void CPitchTacticsSetPieces::AddPathPoint(SETPIECEROUTINE& routine, int x, int y, int nOwnMarker)
{
    // The new point goes after the last one, so the count must be below SETPIECE_TARGETS on entry.
    // A marker index of 0 or more makes it a pass and x and y are ignored.
    const int n = routine.byTargetCount;
    if (nOwnMarker >= 0) {
        routine.awTargetX[n] = kPassToPlayer;
        routine.awTargetY[n] = static_cast<uint16_t>(nOwnMarker);
    } else {
        routine.awTargetX[n] = static_cast<uint16_t>(x);
        routine.awTargetY[n] = static_cast<uint16_t>(y);
    }
    routine.byTargetCount = static_cast<uint8_t>(n + 1);
}
