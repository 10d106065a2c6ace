// When the shown match's view is drawn again: only once the match or the
// camera moved, at a steady 25 pictures a second however the frames fall,
// and at once after a reset.
#include "matchday/CMatchViewPacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

D3DMATRIX PacerCamera(float fX)
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    m.m[3][0] = fX;
    return m;
}

struct PACERSTEP {
    uint32_t dwNow;
    uint32_t dwMoment;
    float fCameraX;
    bool bReset;  // before the call
    bool bDue;
};

void ExpectSteps(const std::vector<PACERSTEP>& steps)
{
    CMatchViewPacer pacer;
    for (size_t i = 0; i < steps.size(); ++i) {
        const PACERSTEP& s = steps[i];
        if (s.bReset)
            pacer.Reset();
        EXPECT_EQ(pacer.IsDue(s.dwNow, s.dwMoment, PacerCamera(s.fCameraX)), s.bDue) << "step " << i;
    }
}

}  // namespace

TEST(MatchViewPacer, AMovingMatchIsDrawnTwentyFiveTimesASecondWhateverTheFrameRate)
{
    // Frames every 16 ms for one second, the match moving in each.
    CMatchViewPacer pacer;
    int nDrawn = 0;
    for (uint32_t t = 1000; t < 2000; t += 16)
        nDrawn += pacer.IsDue(t, t, PacerCamera(0)) ? 1 : 0;
    EXPECT_EQ(nDrawn, 25);
    // Frames every 50 ms are each drawn: the cadence never holds one back
    // that comes after its time.
    CMatchViewPacer slow;
    nDrawn = 0;
    for (uint32_t t = 1000; t < 2000; t += 50)
        nDrawn += slow.IsDue(t, t, PacerCamera(0)) ? 1 : 0;
    EXPECT_EQ(nDrawn, 20);
}

TEST(MatchViewPacer, OnlyAMoveOfTheMatchOrTheCameraOrAResetDrawsAgain)
{
    ExpectSteps({
        {1000, 500, 0, false, true},   // the first call
        {1016, 519, 0, false, false},  // moved, but too soon
        {1040, 500, 0, false, false},  // time, but the match stands where it was drawn
        {1056, 500, 0, false, false},
        {1072, 500, 2, false, true},  // the camera moved
        {1120, 500, 2, false, false},
        {1136, 500, 2, true, true},   // reset: drawn whatever stands still
        {1140, 500, 2, true, true},   // and at once
        {1184, 570, 2, false, true},  // the match moved
    });
}

TEST(MatchViewPacer, AStallRestartsTheCadenceAndTheClockWrappingKeepsIt)
{
    ExpectSteps({
        {1000, 1, 0, false, true},
        {1040, 2, 0, false, true},
        // A frame a second late is drawn, and the next picture waits its
        // full interval after it rather than catching up.
        {2040, 3, 0, false, true},
        {2056, 4, 0, false, false},
        {2080, 5, 0, false, true},
    });
    ExpectSteps({
        {0xFFFFFFF0u, 1, 0, false, true},
        {0x00000008u, 2, 0, false, false},  // 24 ms later, across the wrap
        {0x00000018u, 3, 0, false, true},   // 40 ms later
    });
}
