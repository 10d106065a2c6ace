#pragma once
// When a shown match's 3-D view is drawn again. On a machine that rasterises
// on the processor, drawing the view is most of what a shown match costs, so
// it is drawn only when the match or the camera has moved since the last
// picture, and at a steady rate that shows play as motion rather than once
// for every frame the program composes.
#include "render3d/RenderTypes.h"

#include <cstdint>

class C3DEngine;

class CMatchViewPacer {
public:
    // Real milliseconds between pictures of the view: 25 a second.
    static constexpr uint32_t kIntervalMs = 40;

    // Whether the view is to be drawn at real time dwNow, the match standing
    // at dwMatchMoment (its engine clock plus the unfinished tick) and the
    // camera seeing through rCamera (its view and projection). A yes counts
    // as drawn. The first call after a reset is always due.
    bool IsDue(uint32_t dwNow, uint32_t dwMatchMoment, const D3DMATRIX& rCamera);
    // The same for the current camera of a view's engine (none: no camera).
    bool IsDue(uint32_t dwNow, uint32_t dwMatchMoment, const C3DEngine* pEngine);
    // The next call is due whatever the time, the match and the camera (the
    // picture was lost or another view was chosen).
    void Reset() { m_bDrawn = false; }

private:
    bool m_bDrawn = false;
    uint32_t m_dwNextDue = 0;
    uint32_t m_dwLastMoment = 0;
    D3DMATRIX m_LastCamera{};
};
