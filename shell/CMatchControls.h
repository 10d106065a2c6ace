#pragma once
// What the navigation bar's match controls ask of the match on the screen:
// the camera, its zoom and the turn of the camera disc, the speed of play,
// pause and resume, the next highlight and the replay. The match screen
// provides it while a match runs; without it the controls do nothing.
#include <cstdint>

class CMatchControls {
public:
    virtual ~CMatchControls() = default;

    // Cameras 0 to 7 (2 is the plan without a 3-D view).
    virtual void SelectCamera(uint8_t byCamera) = 0;
    // The frame the current TV camera keeps in sight (0.4 the narrowest).
    virtual void SetCameraZoom(float fZoom) = 0;
    // Engine time per real time, 1.2 to 10.0; above 2.2 the match is silent.
    virtual void SetMatchSpeed(float fSpeed) = 0;
    virtual void SetMatchPaused(bool bPaused) = 0;
    virtual bool IsMatchPaused() const = 0;
    virtual void SkipToNextHighlight() = 0;
    virtual void ReplayLast(uint32_t dwMilliseconds) = 0;
    // Yaw from the +y axis and pitch above the ground, in radians.
    virtual void TurnCamera(float fYaw, float fPitch) = 0;
};

// Set by the match's side: a match under way is marked ended before the
// program quits on the quit question's answer.
extern void (*g_pfnEndRunningMatch)();
