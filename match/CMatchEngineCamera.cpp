// What the viewer sees of the match: the two cameras and what they aim at,
// the keys and the mouse of the match view, the labels over the players, and
// the code of the match conditions.
#include "match/CMatchEngineCamera.h"
#include "common/DebugLog.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "platform/DeviceContext.h"
#include "render3d/C3DEngine.h"
#include "render3d/CCamera.h"
#include "match/CMatchEnginePlan.h"
#include "match/CMatchEngineReplay.h"
#include "match/CMatchEngineShadows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>

namespace {

// Turns the state of the match into a picture and the viewer's input into camera motion. The
// engine holds the target, yaw, pitch and view mode; the methods here change those and copy them
// into whichever camera is current. SetupCameras has to run first, because the view modes in 3-D
// are offered only once two cameras exist. After that UpdateCameraTarget moves the target with the
// elapsed time, while key and mouse handlers set the flags and rates it reads. DrawOverlay ends
// the path: scene first, then the labels, which are projected, fitted to the view, spread apart
// and written on top.
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
// The follow view's pitch is held between 0.2 and about 1.47 radians, so it stays short of looking
// straight up or down, where a heading loses its meaning.
constexpr float kLowestFollowPitch = 0.2f;
constexpr float kHighestFollowPitch = kPi / 2 - 0.1f;
// The orbit camera never leaves the stadium's bowl.
constexpr float kOrbitLimitBox[4] = {-700.0f, -700.0f, 10700.0f, 8200.0f};
// The fixed place the follow camera looks from: halfway along the pitch's length, beyond the y =
// 7000 limit that the orbit target keeps to.
constexpr float kFollowPoint[3] = {5000.0f, 8000.0f, 2000.0f};
// Windows virtual-key numbers; those of the letters equal their capital ASCII codes, so C is 67.
constexpr uint32_t VK_END = 35, VK_INSERT = 45, VK_DELETE = 46, VK_C = 67, VK_L = 76, VK_O = 79, VK_P = 80,
                   VK_R = 82, VK_U = 85, VK_ADD = 107, VK_SUBTRACT = 109, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115;

// Brings an angle back into -pi to pi with a single turn added or taken off, so the input must lie
// less than one full turn outside that range. For example 3.3 becomes about -2.98.
float WrapPi(float f)
{
    if (f > kPi)
        f -= kTwoPi;
    else if (f < -kPi)
        f += kTwoPi;
    return f;
}

}  // namespace

// The eight view points run round the pitch, corners and side middles in turn, at height 2000.
// Stepping the index by one therefore moves to the neighbouring side, and index 7 lies next to
// index 0.
const float CMatchEngine::kaViewPoints[kViewPoints][3] = {
    {-500, -500, 2000}, {5000, -500, 2000}, {10500, -500, 2000}, {10500, 3750, 2000},
    {10500, 8000, 2000}, {5000, 8000, 2000}, {-500, 8000, 2000}, {-500, 3750, 2000}};

void CMatchEngineCamera::SetupCameras()
{
    // Without an engine or 3-D nothing is set up, and the camera fields keep what they had.
    if (!m_Engine.m_p3DEngine || !C3DEngine::Is3DAvailable())
        return;
    // The height of the target is set here to 0 and left alone by UpdateCameraTarget, which writes
    // x and y only.
    m_Engine.m_afCameraTarget[0] = 5000.0f, m_Engine.m_afCameraTarget[1] = 3750.0f, m_Engine.m_afCameraTarget[2] = 0.0f;
    m_Engine.m_fCameraYaw = -kPi / 2;
    m_Engine.m_fCameraPitch = kPi / 4;
    m_Engine.m_bySelectedView = 0;
    m_Engine.m_p3DEngine->SetNumberOfCameras(2);
    CCamera* pOrbit = m_Engine.m_p3DEngine->GetCamera(0);
    pOrbit->SetupOrbit(2000, m_Engine.m_fCameraYaw, m_Engine.m_fCameraPitch, m_Engine.m_afCameraTarget, 7, 200.0f,
                       50000.0f);
    pOrbit->m_bLimitBox = true;
    pOrbit->m_pLimitBox = kOrbitLimitBox;
    // The orbit camera keeps pointers to the engine's target and yaw, not copies. Later writes to
    // those fields reach it without another call, and the engine must outlive the camera's use of
    // them.
    pOrbit->m_pTracked = m_Engine.m_afCameraTarget;
    pOrbit->m_pYawSource = &m_Engine.m_fCameraYaw;
    // The view setting the zoom keys read: the frame width that keeps the distance.
    pOrbit->m_fFrameWidth = 2000.0f * std::tan(pOrbit->m_fFieldOfView);
    CCamera* pFollow = m_Engine.m_p3DEngine->GetCamera(1);
    pFollow->SetTrackingTarget(kFollowPoint, m_Engine.m_afCameraTarget, 2000.0f, 3, 1500.0f, 50000.0f);
    // Camera 0 is the orbit view and camera 1 the follow view; the mode constants rely on the same
    // numbering.
    m_Engine.m_p3DEngine->m_ucCurrentCamera = 0;
}

// Turns the current camera if the button is held, then chooses the point to aim at: the person
// selected in debug mode first, otherwise the camera subject, which is the ball or a person. With
// no ball the old target stays.
void CMatchEngineCamera::UpdateCameraTarget(uint32_t dwElapsed)
{
    CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    const uint8_t byCamera = m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->m_ucCurrentCamera : 0;
    if (m_Engine.m_bTurning && pCamera) {
        // The turn rate is the pointer's offset from the view's centre in pixels, and 70 pixels
        // give one radian a second. An offset of 140 over 50 ms turns the camera by 140 * 0.05 /
        // 70 = 0.1 radian.
        m_Engine.m_fCameraYaw =
            WrapPi(m_Engine.m_fCameraYaw + float(m_Engine.m_nTurnRateX) * float(dwElapsed) / 1000.0f / 70.0f);
        pCamera->m_fYaw = pCamera->m_fPreferredYaw = m_Engine.m_fCameraYaw;
        // Pitch starts from the camera's own value, not the engine's copy, so a pitch set directly
        // on the camera, as SelectCameraView does, is carried on from. No wrap is needed for the
        // follow view, which is clamped at the end.
        m_Engine.m_fCameraPitch = pCamera->m_fPitch + float(m_Engine.m_nTurnRateY) * float(dwElapsed) / 1000.0f / 70.0f;
        pCamera->m_fPitch = m_Engine.m_fCameraPitch;
    }
    // While the view is dragged with Ctrl the target stands still, so the picture does not slide
    // away under the viewer's hand.
    if (m_Engine.m_bCameraDrag && !m_Engine.m_bTurning)
        return;

    float x = m_Engine.m_afCameraTarget[0], y = m_Engine.m_afCameraTarget[1];
    const CMatchPerson* pSelected = m_Engine.m_bDebugSelection ? m_Engine.GetSelectedPerson() : nullptr;
    // The selected person outranks the camera subject, but only while debug selection is on.
    if (pSelected) {
        x = float(pSelected->GetPosition().x), y = float(pSelected->GetPosition().y);
    } else if (m_Engine.m_CameraSubject.byFlag == 0) {
        if (m_Engine.m_pBall) {
            CVector at = m_Engine.m_pBall->GetPosition();
            // The orbit view leads the ball by half a second.
            if (byCamera == 0)
                at = at + CVector(m_Engine.m_pBall->GetVelocity().x / 2, m_Engine.m_pBall->GetVelocity().y / 2, 0);
            x = float(at.x), y = float(at.y);
        }
    } else if (m_Engine.m_CameraSubject.byFlag == 1 && m_Engine.m_CameraSubject.pPerson) {
        x = float(m_Engine.m_CameraSubject.pPerson->GetPosition().x),
        y = float(m_Engine.m_CameraSubject.pPerson->GetPosition().y);
    } else {
        // Also reached when the subject is a person but the pointer is null. Only x is replaced; y
        // keeps the previous target's value.
        DebugLog(6, "[CMatchEngine::UpdateCameraTarget] Invalid Target Type");
        x = 500.0f;
    }
    // The orbit camera keeps its target inside the play so that it stays in
    // the bowl; the follow view looks from its fixed point at the ball itself,
    // which near its own touch line would otherwise drop out of its frame.
    if (byCamera == 0) {
        // A ball at x = 9400 moving at 600 leads to 9700 and is held at 9500. The limit works on
        // the led point, not on the ball's own place.
        x = std::fmin(std::fmax(x, 500.0f), 9500.0f);
        y = std::fmin(std::fmax(y, 500.0f), 7000.0f);
    }
    m_Engine.m_afCameraTarget[0] = x;
    m_Engine.m_afCameraTarget[1] = y;

    if (byCamera != 0 && pCamera) {
        // Runs on each update of the follow view that gets this far, so a pitch pushed out of
        // range by the keys or by SetCameraPitch is pulled back here, in the engine and the camera
        // alike.
        m_Engine.m_fCameraPitch =
            std::fmin(std::fmax(m_Engine.m_fCameraPitch, kLowestFollowPitch), kHighestFollowPitch);
        pCamera->m_fPitch = m_Engine.m_fCameraPitch;
    }
}

// Puts the orbit camera on the side of one of the eight view points, at once rather than over
// several updates. Without 3-D or a second camera it falls back to the flat plan mode and leaves
// the selected view as it was.
void CMatchEngineCamera::SelectCameraView(uint8_t byView)
{
    if (!C3DEngine::Is3DAvailable() || !m_Engine.m_p3DEngine || m_Engine.m_p3DEngine->GetCameraCount() < 2) {
        m_Engine.m_byCameraMode = CMatchEngine::CAMERA_NO_3D;
        return;
    }
    m_Engine.m_byCameraMode = CMatchEngine::CAMERA_ORBIT;
    // The remainder keeps the table index in range for whatever number is passed: 9 selects view
    // 1.
    m_Engine.m_bySelectedView = uint8_t(byView % CMatchEngine::kViewPoints);
    m_Engine.m_p3DEngine->m_ucCurrentCamera = 0;
    CCamera* pCamera = m_Engine.m_p3DEngine->GetCamera(0);
    const float* pPoint = CMatchEngine::kaViewPoints[m_Engine.m_bySelectedView];
    pCamera->m_FixedTarget = D3DVECTOR{pPoint[0], pPoint[1], pPoint[2]};
    // The camera swings round the play to the side of its view point and
    // looks down from that point's height, a little steeper so that the view
    // holds more of the pitch than of the stands.
    const float dx = pPoint[0] - m_Engine.m_afCameraTarget[0], dy = pPoint[1] - m_Engine.m_afCameraTarget[1];
    // The arguments are x then y, so yaw is measured from the y axis. View 3 at (10500, 3750) seen
    // from the target (5000, 3750) gives dx = 5500, dy = 0 and a yaw of pi / 2; its pitch is
    // atan2(2000, 5501) + 0.2, about 0.55.
    m_Engine.m_fCameraYaw = std::atan2(dx, dy);
    pCamera->m_fYaw = pCamera->m_fPreferredYaw = m_Engine.m_fCameraYaw;
    pCamera->m_fPitch = std::atan2(pPoint[2], std::sqrt(dx * dx + dy * dy) + 1.0f) + 0.2f;
    pCamera->EaseDistance(1.0f);
    // Position and matrix follow the new angles in this order, since the matrix has to be built
    // from the final position.
    pCamera->UpdateOrbitPosition();
    pCamera->BuildViewMatrix();
}

void CMatchEngineCamera::SetCameraPitch(float fPitch)
{
    m_Engine.m_fCameraPitch = fPitch;
    if (CCamera* pCamera =
            m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr)
        pCamera->m_fPitch = fPitch;
}

// Yaw lives in three places: the engine, the camera's current yaw and its preferred yaw. They are
// written together here and elsewhere, so that none of them still holds the old heading.
void CMatchEngineCamera::SetCameraYaw(float fYaw)
{
    m_Engine.m_fCameraYaw = fYaw;
    if (CCamera* pCamera =
            m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr)
        pCamera->m_fYaw = pCamera->m_fPreferredYaw = fYaw;
}

// Zoom means different things by mode: in orbit the frame width in units of 1500, in follow the
// camera's factor. A larger orbit zoom shows more, a larger follow factor shows less. Without a
// camera or in plan mode it is 1.
float CMatchEngineCamera::GetZoom() const
{
    const CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    if (!pCamera || m_Engine.m_byCameraMode == CMatchEngine::CAMERA_NO_3D)
        return 1.0f;
    return m_Engine.m_byCameraMode == CMatchEngine::CAMERA_ORBIT ? pCamera->m_fFrameWidth / 1500.0f
                                                                 : pCamera->m_fFactor;
}

void CMatchEngineCamera::SetZoom(float fZoom)
{
    CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    if (!pCamera || m_Engine.m_byCameraMode == CMatchEngine::CAMERA_NO_3D)
        return;
    // This lower limit holds for both modes; the follow view then has its own range of 0.05 to 3
    // on top.
    fZoom = std::fmax(fZoom, CMatchEngine::kNarrowestZoom);
    if (m_Engine.m_byCameraMode == CMatchEngine::CAMERA_ORBIT) {
        // The 1500 must match the divisor in GetZoom, or a step of the zoom keys would jump: zoom
        // 1.2 hands over 1800.
        pCamera->SetFieldOfView(fZoom * 1500.0f);
    } else {
        const float fOld = pCamera->m_fFactor;
        const float fNew = std::fmin(std::fmax(fZoom, 0.05f), 3.0f);
        pCamera->m_fFactor = fNew;
        // A larger zoom factor narrows the frame the follow view keeps in sight.
        pCamera->m_fFrameWidth = pCamera->m_fFrameWidth * fOld / fNew;
    }
}

// Steps from the zoom currently in force, so the step has the unit of the current mode. The view
// is told even if a limit left the zoom unchanged.
void CMatchEngineCamera::ChangeZoom(float fStep)
{
    if (m_Engine.m_byCameraMode == CMatchEngine::CAMERA_NO_3D)
        return;
    SetZoom(GetZoom() + fStep);
    m_Engine.TellViewChanged();
}

void CMatchEngineCamera::HandleKey(uint32_t dwKey)
{
    // The keys that change to a 3-D mode need both cameras; otherwise C and F3 end in plan mode.
    const bool b3D = C3DEngine::Is3DAvailable() && m_Engine.m_p3DEngine && m_Engine.m_p3DEngine->GetCameraCount() >= 2;
    CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    switch (dwKey) {
    case VK_END:
        if (m_Engine.m_p3DEngine) {
            const uint32_t dwFilter = m_Engine.m_p3DEngine->GetTextureFilter();
            // Cycles the texture filter 1, 2, 3 and back to 1; a value outside these starts again
            // at 2.
            m_Engine.m_p3DEngine->SetTextureFilter(dwFilter == 1 ? 2 : dwFilter == 2 ? 3 : dwFilter == 3 ? 1 : 2);
        }
        break;
    case VK_INSERT: ChangeZoom(-0.1f); break;
    case VK_DELETE: ChangeZoom(0.1f); break;
    case VK_C:
        // Goes from orbit to follow to plan and round again. The first two mode values double as
        // camera indices, which is why the mode can be assigned to the current camera below; in
        // plan mode the last camera stays current.
        m_Engine.m_byCameraMode =
            b3D ? uint8_t((m_Engine.m_byCameraMode + 1) % 3) : uint8_t(CMatchEngine::CAMERA_NO_3D);
        if (b3D && m_Engine.m_byCameraMode != CMatchEngine::CAMERA_NO_3D)
            m_Engine.m_p3DEngine->m_ucCurrentCamera = m_Engine.m_byCameraMode;
        m_Engine.UpdateFog();
        m_Engine.TellViewChanged();
        break;
    case VK_L:
    case VK_O:
        // Only the follow view is tilted by keys, 0.1 radian a press. The limits are applied at
        // the next UpdateCameraTarget.
        if (pCamera && m_Engine.m_p3DEngine->m_ucCurrentCamera != 0) {
            m_Engine.m_fCameraPitch = WrapPi(pCamera->m_fPitch + (dwKey == VK_L ? -0.1f : 0.1f));
            pCamera->m_fPitch = m_Engine.m_fCameraPitch;
        }
        break;
    case VK_P:
        m_Engine.m_bPaused = !m_Engine.m_bPaused;
        m_Engine.TellViewChanged();
        break;
    case VK_R:
        m_Engine.Replay().SeekReplay(1000);
        break;
    case VK_U:
        m_Engine.Replay().SkipToHighlight();
        break;
    case VK_ADD:
        m_Engine.ChangeSpeedFactor(0.2f);
        m_Engine.TellViewChanged();
        break;
    case VK_SUBTRACT:
        m_Engine.ChangeSpeedFactor(-0.2f);
        m_Engine.TellViewChanged();
        break;
    case VK_F2:
        // Coming from another mode, the first press only returns to the view chosen last; further
        // presses in orbit step on, from 7 back to 0.
        if (m_Engine.m_byCameraMode == CMatchEngine::CAMERA_ORBIT)
            m_Engine.m_bySelectedView = uint8_t((m_Engine.m_bySelectedView + 1) % CMatchEngine::kViewPoints);
        SelectCameraView(m_Engine.m_bySelectedView);
        m_Engine.TellViewChanged();
        break;
    case VK_F3:
        m_Engine.m_byCameraMode = b3D ? uint8_t(CMatchEngine::CAMERA_FOLLOW) : uint8_t(CMatchEngine::CAMERA_NO_3D);
        if (b3D)
            m_Engine.m_p3DEngine->m_ucCurrentCamera = 1;
        m_Engine.UpdateFog();
        m_Engine.TellViewChanged();
        break;
    case VK_F4:
        m_Engine.m_byCameraMode = CMatchEngine::CAMERA_NO_3D;
        m_Engine.UpdateFog();
        m_Engine.TellViewChanged();
        break;
    default: break;
    }
}

// One click has one meaning, tested in order: Shift in debug mode picks up the ball, Ctrl starts a
// camera drag, and a plain click starts steering and, in the follow view, turning.
void CMatchEngineCamera::OnLButtonDown(uint32_t dwFlags, int32_t x, int32_t y)
{
    CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    if (m_Engine.m_bDebugMode && (dwFlags & plat::MK_SHIFT) && m_Engine.m_pBall && m_Engine.m_p3DEngine) {
        float fx = 0, fy = 0, fz = 0;
        m_Engine.m_p3DEngine->ConvertScreenToWorld(&fx, &fy, &fz, x - m_Engine.m_ViewRect.nLeft,
                                                   y - m_Engine.m_ViewRect.nTop);
        // The ball moves only if the clicked spot is within the play bounds, but a Shift click in
        // debug mode is used up either way and never starts a drag or a turn.
        if (fx >= CMatchEngine::kPlayBounds.nLeft && fx <= CMatchEngine::kPlayBounds.nRight &&
            fy >= CMatchEngine::kPlayBounds.nTop && fy <= CMatchEngine::kPlayBounds.nBottom) {
            m_Engine.m_pBall->SetPosition(int32_t(fx), int32_t(fy), 0, true);
            m_Engine.m_bBallPicked = true;
            // The last-drag fields hold pitch coordinates here but pointer coordinates in the two
            // kinds of drag, so their meaning depends on which flag is set.
            m_Engine.m_nLastDragX = int32_t(fx), m_Engine.m_nLastDragY = int32_t(fy);
            m_Engine.m_bTickStop = true;
        }
        return;
    }
    if ((dwFlags & plat::MK_CONTROL) && pCamera) {
        m_Engine.m_bCameraDrag = true;
        m_Engine.m_nLastDragX = x, m_Engine.m_nLastDragY = y;
        // The camera is forced into orbit mode for the length of the drag; OnLButtonUp restores
        // the mode saved here.
        m_Engine.m_dwSavedCameraMode = pCamera->m_ucMode;
        pCamera->m_ucMode = CCamera::MODE_ORBIT;
        return;
    }
    const MATCHRECT& r = m_Engine.m_ViewRect;
    m_Engine.m_nPointerX = x, m_Engine.m_nPointerY = y;
    // The right and bottom edges are outside, as in the other tests against the view. Steering
    // becomes active in whatever camera mode is set.
    m_Engine.m_bInputActive = x >= r.nLeft && x < r.nRight && y >= r.nTop && y < r.nBottom;
    if (m_Engine.m_byCameraMode == CMatchEngine::CAMERA_FOLLOW && x >= r.nLeft && x < r.nRight && y >= r.nTop &&
        y < r.nBottom) {
        m_Engine.m_bTurning = true;
        // The rates are offsets from the centre with y counted upwards. In a view from 0 to 800 a
        // click at x = 540 gives 140.
        m_Engine.m_nTurnRateX = x - (r.nLeft + r.nRight) / 2;
        m_Engine.m_nTurnRateY = (r.nTop + r.nBottom) / 2 - y;
    }
}

// Ends whatever the press began. Flags are cleared without asking where the pointer is, so a
// release outside the view also stops turning and steering.
void CMatchEngineCamera::OnLButtonUp(uint32_t, int32_t x, int32_t y)
{
    m_Engine.m_bTurning = false;
    m_Engine.m_bInputActive = false;
    if (m_Engine.m_bCameraDrag) {
        m_Engine.m_bCameraDrag = false;
        if (CCamera* pCamera = m_Engine.m_p3DEngine
                                   ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera)
                                   : nullptr)
            pCamera->m_ucMode = uint8_t(m_Engine.m_dwSavedCameraMode);
    }
    if (m_Engine.m_bBallPicked && m_Engine.m_pBall && m_Engine.m_p3DEngine) {
        m_Engine.m_bBallPicked = false;
        // The tick is let go before the release point is tested, so the match runs on even if the
        // ball is not thrown.
        m_Engine.m_bTickStop = false;
        float fx = 0, fy = 0, fz = 0;
        m_Engine.m_p3DEngine->ConvertScreenToWorld(&fx, &fy, &fz, x - m_Engine.m_ViewRect.nLeft,
                                                   y - m_Engine.m_ViewRect.nTop);
        if (fx >= CMatchEngine::kPlayBounds.nLeft && fx <= CMatchEngine::kPlayBounds.nRight &&
            fy >= CMatchEngine::kPlayBounds.nTop && fy <= CMatchEngine::kPlayBounds.nBottom)
            m_Engine.m_pBall->SetVelocity(
                CVector(4 * (int32_t(fx) - m_Engine.m_nLastDragX), 4 * (int32_t(fy) - m_Engine.m_nLastDragY), 0));
    }
}

bool CMatchEngineCamera::GetInputSteering(int32_t* pnDx, int32_t* pnDy) const
{
    // The offsets are written even when the result is false, from the last pointer position
    // recorded; callers must test the result before using them.
    const MATCHRECT& r = m_Engine.m_ViewRect;
    const int32_t nWidth = r.nRight - r.nLeft, nHeight = r.nBottom - r.nTop;
    *pnDx = m_Engine.m_nPointerX - nWidth / 2 - r.nLeft;
    *pnDy = r.nTop + nHeight / 2 - m_Engine.m_nPointerY;
    return m_Engine.m_bInputActive;
}

float CMatchEngineCamera::GetViewHeading() const
{
    const CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    return pCamera ? pCamera->m_fYaw : m_Engine.m_fCameraYaw;
}

void CMatchEngineCamera::OnRButtonDown(uint32_t, int32_t x, int32_t y)
{
    if (!m_Engine.m_bDebugMode)
        return;
    // Right drag exists only in debug mode; it holds the start point from which OnMouseMove
    // measures its steps.
    m_Engine.m_bRightDrag = true;
    m_Engine.m_nLastDragX = x, m_Engine.m_nLastDragY = y;
}

void CMatchEngineCamera::OnRButtonUp(uint32_t, int32_t, int32_t)
{
    // Cleared without asking for debug mode, so a drag cannot outlast the button if that mode was
    // switched off meanwhile.
    m_Engine.m_bRightDrag = false;
}

void CMatchEngineCamera::OnMouseMove(uint32_t, int32_t x, int32_t y)
{
    CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    if (m_Engine.m_bCameraDrag) {
        // One pixel turns the view by 0.01 radian, and moving right lowers the yaw. The last point
        // is renewed after each move, so every step counts only the way since the previous one.
        m_Engine.m_fCameraYaw = WrapPi(m_Engine.m_fCameraYaw - 0.01f * float(x - m_Engine.m_nLastDragX));
        if (pCamera)
            pCamera->m_fYaw = pCamera->m_fPreferredYaw = m_Engine.m_fCameraYaw;
        m_Engine.m_nLastDragX = x, m_Engine.m_nLastDragY = y;
        return;
    }
    const MATCHRECT& r = m_Engine.m_ViewRect;
    m_Engine.m_nPointerX = x, m_Engine.m_nPointerY = y;
    // When the pointer leaves the view during a turn, the last rates stay in force and the camera
    // keeps turning until the button is released.
    if (m_Engine.m_bTurning && x >= r.nLeft && x < r.nRight && y >= r.nTop && y < r.nBottom) {
        m_Engine.m_nTurnRateX = x - (r.nLeft + r.nRight) / 2;
        m_Engine.m_nTurnRateY = (r.nTop + r.nBottom) / 2 - y;
    }
    if (m_Engine.m_bRightDrag && m_Engine.m_bDebugMode && pCamera) {
        // Vertical movement changes the zoom by 0.01 a pixel, horizontal movement the field of
        // view, kept within 0.1 to 3. That field is written directly, so the projection matrix
        // must be rebuilt afterwards.
        ChangeZoom(0.01f * float(y - m_Engine.m_nLastDragY));
        pCamera->m_fFieldOfView =
            std::fmin(std::fmax(pCamera->m_fFieldOfView + 0.01f * float(x - m_Engine.m_nLastDragX), 0.1f), 3.0f);
        pCamera->BuildProjectionMatrix();
        m_Engine.m_nLastDragX = x, m_Engine.m_nLastDragY = y;
    }
}

// Carries a pitch point through the current camera's combined matrix to a pixel. True only means
// the point is in front of the camera: it may still lie beyond the view's edges, which
// FitPlayerLabels sorts out. On false x and y are untouched.
bool CMatchEngineCamera::ProjectToView(const CVector& point, int32_t& x, int32_t& y) const
{
    const CCamera* pCamera =
        m_Engine.m_p3DEngine ? m_Engine.m_p3DEngine->GetCamera(m_Engine.m_p3DEngine->m_ucCurrentCamera) : nullptr;
    if (!pCamera || m_Engine.m_byCameraMode == CMatchEngine::CAMERA_NO_3D)
        return false;
    const D3DMATRIX& m = pCamera->m_ViewProjectionMatrix;
    const float px = float(point.x), py = float(point.y), pz = float(point.z);
    // The point is a row vector with w = 1, multiplied from the left. The depth column is left out
    // because only x, y and w are used.
    const float cx = px * m.m[0][0] + py * m.m[1][0] + pz * m.m[2][0] + m.m[3][0];
    const float cy = px * m.m[0][1] + py * m.m[1][1] + pz * m.m[2][1] + m.m[3][1];
    const float cw = px * m.m[0][3] + py * m.m[1][3] + pz * m.m[2][3] + m.m[3][3];
    // Points nearer than the near plane or behind the camera are refused before the division,
    // where they would come out mirrored.
    if (cw <= pCamera->m_fNear)
        return false;
    const float fAspect = C3DEngine::GetClipHalfHeight();
    const float fWidth = float(m_Engine.m_ViewRect.nRight - m_Engine.m_ViewRect.nLeft);
    const float fHeight = float(m_Engine.m_ViewRect.nBottom - m_Engine.m_ViewRect.nTop);
    // Clip x runs from -1 to 1 across the width: 0.5 in a view 800 wide gives 600. Clip y runs
    // from the half height at the top to its negative at the bottom, so 0 falls on the middle row.
    x = m_Engine.m_ViewRect.nLeft + int32_t((cx / cw + 1.0f) / 2.0f * fWidth);
    y = m_Engine.m_ViewRect.nTop + int32_t((fAspect - cy / cw) / (2.0f * fAspect) * fHeight);
    return true;
}

std::vector<CMatchEngine::PLAYERLABEL> CMatchEngineCamera::GetPlayerLabels() const
{
    std::vector<CMatchEngine::PLAYERLABEL> labels;
    if (!m_Engine.m_bShowNames && !m_Engine.m_bShowNumbers)
        return labels;
    // Home players come before away players, an order that decides ties later in
    // SpreadPlayerLabels.
    for (const CMatchClub* pClub : {m_Engine.m_pHomeClub.get(), m_Engine.m_pAwayClub.get()}) {
        if (!pClub)
            continue;
        for (int i = 0; i < pClub->GetOnPitchCount(); ++i) {
            const CMatchPlayer* p = pClub->GetSlot(i);
            if (!p || !p->GetRecord())
                continue;
            CMatchEngine::PLAYERLABEL label{};
            label.pPerson = p;
            // Over the head of a standing man.
            if (!ProjectToView(p->GetPosition() + CVector(0, 0, 200), label.x, label.y))
                continue;
            const CPlayerDatabase* pRecord = p->GetRecord();
            // A squad number of 0 means none is set; the player's place in the squad, counted from
            // 1, stands in for it.
            const int nNumber = pRecord->m_bySquadNumber ? pRecord->m_bySquadNumber : p->GetSquadPosition() + 1;
            if (m_Engine.m_bShowNames && m_Engine.m_bShowNumbers)
                std::snprintf(label.szText, sizeof label.szText, "(%d) %s", nNumber, pRecord->GetShortName());
            else if (m_Engine.m_bShowNames)
                std::snprintf(label.szText, sizeof label.szText, "%s", pRecord->GetShortName());
            else
                std::snprintf(label.szText, sizeof label.szText, "%d", nNumber);
            labels.push_back(label);
        }
    }
    return labels;
}

void CMatchEngineCamera::DrawOverlay(plat::Surface* pSurface)
{
    if (m_Engine.m_byCameraMode == CMatchEngine::CAMERA_NO_3D) {
        m_Engine.Plan().DrawPlanView(pSurface);
        return;
    }
    if (!m_Engine.m_p3DEngine)
        return;
    // Shadows are prepared before the render that needs them, and labels follow it, or the scene
    // would cover them.
    m_Engine.Shadows().PrepareScene();
    m_Engine.m_p3DEngine->Render();
    DrawPlayerLabels(pSurface);
    if (m_Engine.m_bDebugMode)
        m_Engine.Plan().DrawPersonDebug(pSurface);
}

void CMatchEngineCamera::FitPlayerLabels(std::vector<CMatchEngine::PLAYERLABEL>& labels,
                                         int (*nWidth)(const char*, const void*), const void* pMeasure, int nHeight,
                                         const MATCHRECT& view)
{
    // A label above the top edge is not removed here; it is slid down into the view below.
    std::erase_if(labels, [&view](const CMatchEngine::PLAYERLABEL& label) {
        return label.x < view.nLeft || label.x >= view.nRight || label.y >= view.nBottom;
    });
    // The outline takes a pixel each side of the text, and a centred text
    // of odd width may start or end a pixel further out.
    constexpr int kOutline = 1, kRounding = 1;
    for (CMatchEngine::PLAYERLABEL& label : labels) {
        const int nText = nWidth(label.szText, pMeasure);
        // An odd width is split unevenly: 41 pixels give 20 + 2 = 22 on the left and 21 + 2 = 23
        // on the right. In a view from 0 to 800 the centre is then held between 22 and 777.
        const int nLeftHalf = nText / 2 + kOutline + kRounding, nRightHalf = (nText + 1) / 2 + kOutline + kRounding;
        label.x = std::max(view.nLeft + nLeftHalf, std::min(label.x, view.nRight - nRightHalf));
        // y is the foot of the text, so the top limit adds the text height. If the view is too
        // small for both limits, the top or left one wins, being applied last.
        label.y = std::max(view.nTop + nHeight + kOutline, std::min(label.y, view.nBottom - kOutline - kRounding));
    }
}

void CMatchEngineCamera::SpreadPlayerLabels(std::vector<CMatchEngine::PLAYERLABEL>& labels,
                                            int (*nWidth)(const char*, const void*), const void* pMeasure, int nHeight,
                                            int nTop)
{
    // The outline drawn round each text needs a pixel of its own each side.
    constexpr int kGap = 2;
    // Labels lowest in the view are placed first and keep their spot; those higher up give way.
    // The stable sort keeps the order of equal heights, so labels do not swap from frame to frame.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const CMatchEngine::PLAYERLABEL& a, const CMatchEngine::PLAYERLABEL& b) { return a.y > b.y; });
    struct Box {
        int nLeft, nTop, nRight, nBottom;
    };
    std::vector<Box> placed;
    std::vector<CMatchEngine::PLAYERLABEL> kept;
    for (CMatchEngine::PLAYERLABEL label : labels) {
        const int nHalf = nWidth(label.szText, pMeasure) / 2 + kGap;
        bool bFree = false;
        // The first pass tries the label's own place, the others up to kLabelLifts raised ones. A
        // label still crossing another after the last try is dropped.
        for (int nLift = 0; nLift <= CMatchEngine::kLabelLifts && !bFree; ++nLift) {
            const Box box{label.x - nHalf, label.y - nHeight - kGap, label.x + nHalf, label.y + kGap};
            // Lifted out of the view's top, it would be cut.
            if (label.y - nHeight < nTop)
                break;
            const auto crossed = std::find_if(placed.begin(), placed.end(), [&](const Box& other) {
                // Strict comparisons let boxes touch along an edge, which a lifted label relies
                // on.
                return box.nLeft < other.nRight && other.nLeft < box.nRight && box.nTop < other.nBottom &&
                       other.nTop < box.nBottom;
            });
            if (crossed == placed.end()) {
                placed.push_back(box);
                kept.push_back(label);
                bFree = true;
            } else {
                // With height 14, a label at 300 occupies 284 to 302. One at 295 crosses it and is
                // lifted to 282, where its box ends exactly at 284. It may now cross another
                // label, hence the loop.
                label.y = crossed->nTop - kGap;
            }
        }
    }
    labels = std::move(kept);
}

void CMatchEngineCamera::DrawPlayerLabels(plat::Surface* pSurface) const
{
    if (!pSurface)
        return;
    // Created once at the first call and shared from then on; if that fails, no labels are drawn
    // for the rest of the run.
    static std::unique_ptr<plat::Font> s_pFont(plat::Font::create(13, plat::FW_BOLD, "Arial"));
    if (!s_pFont)
        return;
    plat::DeviceContext dc(pSurface);
    dc.selectFont(s_pFont.get());
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextAlign(plat::TA_CENTER | plat::TA_BOTTOM);
    std::vector<CMatchEngine::PLAYERLABEL> labels = GetPlayerLabels();
    // Captures nothing, so that it converts to the plain function pointer the label helpers take;
    // the font travels in the second argument. It is the font selected above, so the measured
    // widths match the drawn text.
    auto measure = [](const char* pszText, const void* pFont) {
        return static_cast<const plat::Font*>(pFont)->textWidth(pszText, static_cast<int>(std::strlen(pszText)));
    };
    // A player out of the view has no label; one by the view's edge has
    // his label slid inside rather than cut.
    const int nHeight = s_pFont->cellHeight();
    FitPlayerLabels(labels, measure, s_pFont.get(), nHeight, m_Engine.m_ViewRect);
    // The extra pixel is the outline's, and agrees with FitPlayerLabels: with height 14 and top 0
    // its highest foot is 15, and 15 - 14 just passes the test against 1.
    SpreadPlayerLabels(labels, measure, s_pFont.get(), nHeight, m_Engine.m_ViewRect.nTop + 1);
    for (const CMatchEngine::PLAYERLABEL& label : labels) {
        // A dark edge keeps the light text readable on grass and on stands.
        dc.setTextColor(plat::RGB(16, 20, 40));
        // The dark text is drawn four times, one pixel to each side, and the light text last so
        // that it lies over them.
        for (const int d : {-1, 1}) {
            dc.textOut(label.x + d, label.y, label.szText);
            dc.textOut(label.x, label.y + d, label.szText);
        }
        dc.setTextColor(plat::RGB(244, 242, 230));
        dc.textOut(label.x, label.y, label.szText);
    }
}

uint8_t CMatchEngineCamera::GetConditionsCode(const CClubDatabase*) const
{
    // With no ground set, the pitch counts as not protected from snow.
    return MakeConditionsCode(m_Engine.m_Weather,
                              m_Engine.m_pGround && m_Engine.m_pGround->GetPitchConditionComponent(1));
}

// Fog outranks the category. Otherwise 0 stays 0, 1 and 2 give 2, 3 and 4 give 3, or 4 on a
// protected pitch, and higher ones give 5. Evening changes only a code of 0, to 5; category 3 in
// the evening on a protected pitch stays 4.
uint8_t CMatchEngineCamera::MakeConditionsCode(const MATCHWEATHER& weather, bool bSnowProtectedPitch)
{
    uint8_t byCode = 0;
    if (weather.bFog)
        byCode = 1;
    else if (weather.byCategory == 0)
        byCode = 0;
    else if (weather.byCategory <= 2)
        byCode = 2;
    else if (weather.byCategory <= 4)
        byCode = bSnowProtectedPitch ? 4 : 3;
    else
        byCode = 5;
    if (weather.bEvening && byCode == 0)
        byCode = 5;
    return byCode;
}
