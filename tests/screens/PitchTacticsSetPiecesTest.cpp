// The set piece the tactics board shows: the choice kept through an undo
// step's packed value, and a routine's ball path built point by point, with
// passes following the player they go to.
#include "screens/CPitchTacticsSetPieces.h"

#include "world/humans/CSaveGame.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using S = CPitchTacticsSetPieces;
using B = CPitchTacticsBoard;

TEST(PitchTacticsSetPieces, AChoiceComesBackFromItsPackedValueClampedToTheLists)
{
    S pieces;
    pieces.ChooseFreeKick(17, 2);
    const int32_t nFreeKick = pieces.PackFreeKick();
    pieces.ChooseCorner(1, 1);
    const int32_t nCorner = pieces.PackCorner();
    pieces.StartFreeKicks();
    pieces.UnpackFreeKick(nFreeKick);
    EXPECT_EQ(pieces.GetFreeKickArea(), 17);
    EXPECT_EQ(pieces.GetRoutine(), 2);
    pieces.StartCorners();
    pieces.UnpackCorner(nCorner);
    EXPECT_EQ(pieces.GetCornerSide(), 1);
    EXPECT_EQ(pieces.GetRoutine(), 1);
    pieces.UnpackFreeKick(99 << 16 | 9);
    EXPECT_EQ(pieces.GetFreeKickArea(), B::kFreeKickAreas - 1);
    EXPECT_EQ(pieces.GetRoutine(), SETPIECE_ROUTINES - 1);
}

TEST(PitchTacticsSetPieces, APathStartsAtTheBallAndAPassFollowsItsPlayer)
{
    std::array<BOARDPOINT, B::kPlayers> shown{};
    shown[7] = BOARDPOINT{420, 150};
    SETPIECEROUTINE routine;
    const BOARDPOINT spot{480, 60};
    S::CutPath(routine, 0, spot);
    ASSERT_EQ(routine.byTargetCount, 1);
    EXPECT_EQ(S::GetPathPoint(routine, 0, shown.data()), spot);
    S::AddPathPoint(routine, 0, 0, 7);
    S::AddPathPoint(routine, 300, 200, -1);
    ASSERT_EQ(routine.byTargetCount, 3);
    EXPECT_EQ(S::GetPathPoint(routine, 1, shown.data()), shown[7]);
    EXPECT_EQ(S::GetPathPoint(routine, 2, shown.data()), (BOARDPOINT{300, 200}));
    // The pass moves with the player's marker; the free point stays.
    shown[7] = BOARDPOINT{440, 170};
    EXPECT_EQ(S::HitPathPoint(routine, shown.data(), 441, 171), 1);
    EXPECT_EQ(S::HitPathPoint(routine, shown.data(), 420, 150), -1);
    EXPECT_EQ(S::HitPathPoint(routine, shown.data(), 300, 200), 2);
    // Going on from the ball drops the rest of the path and keeps its start.
    S::CutPath(routine, 0, BOARDPOINT{100, 4});
    EXPECT_EQ(routine.byTargetCount, 1);
    EXPECT_EQ(S::GetPathPoint(routine, 0, shown.data()), spot);
}

}  // namespace
