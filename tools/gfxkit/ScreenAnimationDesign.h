#pragma once
// The screens' animated icons beside the title bar's date: one bitmap a
// section of the game, its frames of 104 x 56 four to a row, each frame a
// navy panel with one plain moving picture of the section (a bouncing ball
// at home, rising bars for the money, a turning stopwatch for the staff).
// Every animation loops without a jump from its last frame to its first.
// Each bitmap is a list of the painter's drawing commands over the named
// colours of Palette.gfx.
#include <string>
#include <vector>

#include "tools/gfxkit/DrawingSheet.h"

namespace tools {

constexpr int kAnimationFrameWidth = 104;
constexpr int kAnimationFrameHeight = 56;
constexpr int kAnimationFramesPerRow = 4;

// Every screen animation, with its bitmap's size.
std::vector<DrawingSheet> screenAnimationDrawings();

}  // namespace tools
