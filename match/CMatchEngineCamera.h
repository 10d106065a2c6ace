#pragma once
// What the viewer sees of the match: the two cameras and what they aim at,
// the keys and the mouse of the match view, the labels over the players, and
// the code of the match conditions.
#include "match/CMatchEngine.h"

#include <limits>
#include <vector>

class CMatchEngineCamera {
public:
    explicit CMatchEngineCamera(CMatchEngine& engine) : m_Engine(engine) {}

    void SetupCameras();
    void UpdateCameraTarget(uint32_t dwElapsed);
    void SelectCameraView(uint8_t byView);
    void SetCameraPitch(float fPitch);
    void SetCameraYaw(float fYaw);
    float GetZoom() const;
    void SetZoom(float fZoom);
    void HandleKey(uint32_t dwKey);
    // Mouse in view coordinates; the flags are the MK_ bits of the message.
    void OnLButtonDown(uint32_t dwFlags, int32_t x, int32_t y);
    void OnLButtonUp(uint32_t dwFlags, int32_t x, int32_t y);
    void OnRButtonDown(uint32_t dwFlags, int32_t x, int32_t y);
    void OnRButtonUp(uint32_t dwFlags, int32_t x, int32_t y);
    void OnMouseMove(uint32_t dwFlags, int32_t x, int32_t y);
    // The pointer steering a person handed to the input: true while the
    // left button is held in the 3-D view, with the pointer's offset from
    // the view's centre (x to the right, y upwards).
    bool GetInputSteering(int32_t* pnDx, int32_t* pnDy) const;
    // The heading the current camera looks along (the engine's yaw without
    // a camera).
    float GetViewHeading() const;
    std::vector<CMatchEngine::PLAYERLABEL> GetPlayerLabels() const;
    // Labels (x centred, y their foot) within the view: one whose player
    // stands beyond its left or right edge, or whose head is below its
    // bottom, is left out; the others are slid inside every edge with the
    // outline round their text.
    static void FitPlayerLabels(std::vector<CMatchEngine::PLAYERLABEL>& labels, int (*nWidth)(const char*, const void*),
                                const void* pMeasure, int nHeight, const MATCHRECT& view);
    // A label lifted above nTop (the view's top) is left out rather than cut.
    static void SpreadPlayerLabels(std::vector<CMatchEngine::PLAYERLABEL>& labels,
                                   int (*nWidth)(const char*, const void*), const void* pMeasure, int nHeight,
                                   int nTop = std::numeric_limits<int>::min());
    // Renders the view through the current camera and writes the labels
    // over it; nothing in camera mode 2.
    void DrawOverlay(plat::Surface* pSurface);
    void DrawPlayerLabels(plat::Surface* pSurface) const;
    // Where a pitch point falls in the view (false behind the camera).
    bool ProjectToView(const CVector& point, int32_t& x, int32_t& y) const;
    // The code of the match conditions the match screen reports at kick-off,
    // from the fog, the weather category, the ground and the evening.
    uint8_t GetConditionsCode(const CClubDatabase* pClub) const;
    static uint8_t MakeConditionsCode(const MATCHWEATHER& weather, bool bSnowProtectedPitch);
    void ChangeZoom(float fStep);

private:
    CMatchEngine& m_Engine;
};
