/*
 * Runs 3-D drawing in two layers: one device shared through static members, and engine objects
 * holding cameras, lights, mesh managers and face managers. SetupStatics must succeed before an
 * engine is constructed for it to get its material and texture managers. Render moves the camera,
 * passes on its matrices, draws the meshes and then the face lists, and copies the frame to the
 * target surface. The state setters used by DrawMesh remember the last value and act on a change.
 * The transforms at the end use the same matrices on the processor and share one set of scratch
 * arrays.
 */
#include "render3d/C3DEngine.h"

#include "common/DebugLog.h"
#include "platform/Clock.h"
#include "platform/Device3D.h"
#include "render3d/CCamera.h"
#include "render3d/CFaceManager.h"
#include "render3d/CMaterialManager.h"
#include "render3d/CMeshBuilder.h"
#include "render3d/CMeshManager.h"
#include "render3d/CObjectData.h"
#include "render3d/CTextureManager.h"
#include "render3d/RendererModules.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

// Points at the device that s_Device owns, and is null while there is none. Code using it must not
// delete it.
plat::Device3D* g_pD3DDevice = nullptr;
C3DEngine* g_p3DEngine = nullptr;
CTextureManager* g_pTextureManager = nullptr;
CMaterialManager* g_pMaterialManager = nullptr;

bool C3DEngine::s_b3DAvailable = false;
uint8_t C3DEngine::s_ucRenderType = 0;
uint32_t C3DEngine::s_dwCapabilities = 0;
plat::Surface* C3DEngine::s_pTarget = nullptr;
int32_t C3DEngine::s_nTargetWidth = 0;
int32_t C3DEngine::s_nTargetHeight = 0;
// Height divided by width, as for 800 x 600; SetupStatics replaces it with the real target's
// ratio.
float C3DEngine::s_fAspect = 0.75f;
// While this is false SetBlendMode returns at once, and the blend modes of the meshes have no
// effect.
bool C3DEngine::s_bBlendModesEnabled = false;
uint32_t C3DEngine::s_dwClearColour = 0xFF0000FF;

namespace {

// At the program's end the device may go before a match engine that still
// holds its 3-D engine; its going takes the published pointer with it, so
// that engine's teardown leaves the device alone.
struct ProgramDevice {
    std::unique_ptr<plat::Device3D> p;
    ~ProgramDevice()
    {
        p.reset();
        g_pD3DDevice = nullptr;
    }
};
ProgramDevice s_Device;

// Owns its description. bLive tells whether the device has been given the light: ReleaseDevice
// clears it, and RestoreDevice applies the lights that are not live.
struct LightRecord {
    D3DLIGHT2* pDescription;
    bool bLive;
};

plat::Matrix4 IdentityOr(const D3DMATRIX* pMatrix)
{
    return pMatrix ? *pMatrix : IdentityMatrix();
}

plat::LightSettings ToSettings(const D3DLIGHT2& d)
{
    plat::LightSettings s;
    s.type = static_cast<int>(d.dltType);
    s.color = {d.dcvColor.r, d.dcvColor.g, d.dcvColor.b, d.dcvColor.a};
    s.position[0] = d.dvPosition.x;
    s.position[1] = d.dvPosition.y;
    s.position[2] = d.dvPosition.z;
    s.direction[0] = d.dvDirection.x;
    s.direction[1] = d.dvDirection.y;
    s.direction[2] = d.dvDirection.z;
    s.range = d.dvRange;
    s.attenuation[0] = d.dvAttenuation0;
    s.attenuation[1] = d.dvAttenuation1;
    s.attenuation[2] = d.dvAttenuation2;
    s.theta = d.dvTheta;
    s.phi = d.dvPhi;
    return s;
}

// Keeps the matrix (the identity for null) in place of the one kept; false,
// keeping nothing, when they are the same and the device need not hear of it.
bool KeepChangedMatrix(const D3DMATRIX* pMatrix, D3DMATRIX& kept)
{
    const D3DMATRIX m = IdentityOr(pMatrix);
    // Comparing bits treats 0.0 and -0.0 as different, which costs one needless device call but
    // never misses a change.
    if (std::memcmp(&m, &kept, sizeof m) == 0)  // NOLINT(bugprone-suspicious-memory-comparison): the same bits
        return false;
    kept = m;
    return true;
}

// The clip bits all nCount points share (0 for none), the points transformed
// nPerBatch at a time (the scratch buffer's room) by transformBatch(first, count).
template <typename TransformBatch>
uint32_t SharedOverBatches(size_t nCount, size_t nPerBatch, TransformBatch transformBatch)
{
    // Starts with all bits set, the neutral value for the AND below. A bit that survives was set
    // for every point, so all of them lie outside the same clip plane. With room for 100 points,
    // 250 go in batches of 100, 100 and 50.
    uint32_t dwShared = 0xFFFFFFFFu;
    for (size_t nDone = 0; nDone < nCount; nDone += nPerBatch) {
        const size_t nBatch = nCount - nDone < nPerBatch ? nCount - nDone : nPerBatch;
        dwShared &= transformBatch(nDone, nBatch);
    }
    return nCount ? dwShared : 0;
}

// The engine's numbered arrays (cameras, face managers): made anew at a new
// count, each item found by index or null outside it.
template <typename T>
void RemakeArray(T*& pItems, uint8_t& ucCount, uint8_t ucNewCount)
{
    // The old items are destroyed, so pointers from GetCamera or GetFaceManager are no longer
    // valid after a new count is set. Nothing is carried over to the new array.
    delete[] pItems;
    pItems = ucNewCount ? new T[ucNewCount] : nullptr;
    ucCount = ucNewCount;
}

template <typename T>
T* ArrayItem(T* pItems, uint8_t ucCount, int nIndex)
{
    return nIndex >= 0 && nIndex < ucCount ? &pItems[nIndex] : nullptr;
}

}  // namespace

// ---- device layer ----

bool C3DEngine::SetupStatics(plat::Surface* pTarget, uint32_t dwFlags)
{
    // A second call replaces the device; the old one goes before the new one is made.
    if (s_b3DAvailable)
        DestroyStatics();
    if (!pTarget) {
        DebugLog(6, "3-D not available: no render target");
        return false;
    }
    std::string why;
    // The two DEVICE_NO_ flags forbid a kind, so flags of 0 allow both hardware and software,
    // without a depth buffer.
    s_Device.p = plat::Device3D::create(pTarget->width(), pTarget->height(), (dwFlags & DEVICE_ZBUFFER) != 0,
                                      !(dwFlags & DEVICE_NO_HARDWARE), !(dwFlags & DEVICE_NO_SOFTWARE), &why);
    if (!s_Device.p) {
        DebugLog(6, "3-D not available: %s", why.c_str());
        DestroyStatics();
        return false;
    }
    s_pTarget = pTarget;
    s_nTargetWidth = pTarget->width();
    s_nTargetHeight = pTarget->height();
    s_fAspect = static_cast<float>(s_nTargetHeight) / static_cast<float>(s_nTargetWidth);
    if (s_Device.p->kind() == plat::DeviceKind::Hardware) {
        s_ucRenderType = RENDER_HARDWARE;
        DebugLog(6, "[C3DEngine::SetupD3DDevice] : Hardware successfully created");
    } else {
        s_ucRenderType = RENDER_SOFTWARE;
        DebugLog(6, "[C3DEngine::SetupD3DDevice] : RGB successfully created");
    }
    // Every capability is part of OpenGL 2.1; filtering and sub-pixel accuracy
    // are used on hardware only, where they cost nothing.
    s_dwCapabilities = CAPS_TRANSPARENCY | CAPS_BLEND_INVSRCCOLOR | CAPS_BLEND_SRCCOLOR | CAPS_BLEND_ZERO |
                       CAPS_BORDER_ADDRESS | CAPS_FOG_TABLE | CAPS_W_FOG | CAPS_PERSPECTIVE | CAPS_DITHER;
    if (s_ucRenderType == RENDER_HARDWARE)
        s_dwCapabilities |= CAPS_LINEAR_FILTER | CAPS_SUBPIXEL;
    // Published last, once the target, its size and the capabilities are set, because the engine
    // methods take s_b3DAvailable as leave to use g_pD3DDevice without a further test.
    g_pD3DDevice = s_Device.p.get();
    s_b3DAvailable = true;
    DebugLog(6, "[C3DEngine::SetupStatics] renderer %s, %d x %d", s_Device.p->rendererName().c_str(), s_nTargetWidth,
             s_nTargetHeight);
    return true;
}

bool C3DEngine::CanSetupStatics(plat::Surface* pTarget, uint32_t dwFlags)
{
    // A device already in use answers the question and is left alone. Otherwise one is made for
    // the trial and destroyed again, so the caller still has to call SetupStatics.
    if (s_b3DAvailable)
        return true;
    if (!SetupStatics(pTarget, dwFlags))
        return false;
    DestroyStatics();
    return true;
}

void C3DEngine::DestroyStatics()
{
    DebugLog(6, "[C3DEngine::DestroyStatics] : Started");
    // Withdrawn before the device is destroyed, so that the global never points at a dead one.
    g_pD3DDevice = nullptr;
    s_Device.p.reset();
    s_pTarget = nullptr;
    s_b3DAvailable = false;
    s_ucRenderType = 0;
    s_dwCapabilities = 0;
    DebugLog(6, "[C3DEngine::DestroyStatics] : Ended");
}

bool C3DEngine::SetRenderTarget(plat::Surface* pTarget)
{
    // Without a device the surface is just noted. With one it must be of the device's size,
    // because Render reads the frame back into it; a refused surface leaves the former target in
    // place.
    if (!s_pTarget || !s_Device.p) {
        s_pTarget = pTarget;
        return true;
    }
    if (!pTarget || pTarget->width() != s_Device.p->width() || pTarget->height() != s_Device.p->height()) {
        DebugLog(6, "[C3DEngine::SetRenderTarget] a target of another size needs a new device");
        return false;
    }
    s_pTarget = pTarget;
    return true;
}

bool C3DEngine::HasZBuffer()
{
    return s_Device.p && s_Device.p->hasDepthBuffer();
}

// ---- engine object ----

C3DEngine::C3DEngine()
    : m_WorldMatrix(IdentityMatrix()), m_ViewMatrix(IdentityMatrix()), m_ProjectionMatrix(IdentityMatrix()),
      m_CameraMatrix(IdentityMatrix())
{
    m_Lights.SetSize(0, 1);
    m_MeshManagers.SetSize(0, 10);
    // Render takes the bit of value 2 as the order to clear depth, so 3 clears colour and depth,
    // and 1 colour alone.
    m_dwClearFlags = HasZBuffer() ? 3 : 1;
    // The managers are made only with a device; AddMaterial and DrawMesh test for them.
    if (s_b3DAvailable) {
        m_pMaterialManager = new CMaterialManager(30);
        m_pTextureManager = new CTextureManager();
        m_pMeshBuilder = new CMeshBuilder();
        g_pTextureManager = m_pTextureManager;
        g_pMaterialManager = m_pMaterialManager;
        CreateViewport(0, 0, s_nTargetWidth, s_nTargetHeight);
        // Neither on nor off, so the first SetZEnable(0) or SetZEnable(1) differs from the kept
        // value and reaches the device.
        m_ucZEnable = 2;
        SetDefaultRenderStates();
        m_dwAmbient = 0xFFFFFFFF;
        g_pD3DDevice->setAmbient(m_dwAmbient);
        m_dwMipFilter = 3;
        // Starts the camera's clock, so that the first UpdateCamera measures from here.
        m_dwLastCameraUpdate = plat::milliseconds();
        m_bFogSet = false;
    }
    // The newest engine becomes the published one, even when an older one still exists.
    g_p3DEngine = this;
    m_pObjectData = new CObjectData(10);
}

C3DEngine::~C3DEngine()
{
    delete m_pObjectData;
    delete m_pMaterialManager;
    delete m_pTextureManager;
    delete m_pMeshBuilder;
    for (int i = 0; i < m_ucMeshManagerCount; ++i)
        delete static_cast<CMeshManager*>(m_MeshManagers.GetAt(i));
    m_ucMeshManagerCount = 0;
    delete[] m_pCameras;
    m_pCameras = nullptr;
    m_ucCameraCount = 0;
    SetNumberOfFaceManagers(0);
    for (int i = 0; i < m_ucLightCount; ++i) {
        // The array returns untyped pointers. The cast restores the type, and the record and its
        // description are deleted separately.
        auto* pLight = static_cast<LightRecord*>(m_Lights.GetAt(i));
        if (g_pD3DDevice && i < plat::Device3D::kMaxLights)
            g_pD3DDevice->enableLight(i, false);
        delete pLight->pDescription;
        delete pLight;
    }
    m_ucLightCount = 0;
    if (s_b3DAvailable && g_pD3DDevice && HasZBuffer())
        g_pD3DDevice->setDepthTest(false);
    DeleteViewport();
    // A later engine may have published itself since; its pointers must survive this teardown.
    if (g_p3DEngine == this) {
        g_p3DEngine = nullptr;
        g_pTextureManager = nullptr;
        g_pMaterialManager = nullptr;
    }
}

void C3DEngine::SetDefaultRenderStates()
{
    // Needs a device, which both callers have checked. The kept values are written directly,
    // because the setters skip a value they already hold: with m_ucViewMode at 0, SetViewMode(1)
    // is sure to reach the device.
    m_bPerspective = false;
    m_ucViewMode = 0;
    m_ucBlendMode = 0;
    g_pD3DDevice->setBlend(plat::BlendFactor::One, plat::BlendFactor::Zero);
    SetViewMode(1);
    m_dwZFunc = D3DCMP_LESS;
    m_bFogEnabled = false;
    g_pD3DDevice->setFog(false, 0, 0, 0);
}

bool C3DEngine::CreateViewport(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight)
{
    if (!s_b3DAvailable)
        return false;
    // The rectangle may touch the target's edge but not pass it: on a target 800 wide, x 100 with
    // width 700 fits and 701 does not. A refused rectangle leaves the former viewport as it was.
    if (x < 0 || y < 0 || nWidth <= 0 || nHeight <= 0 || x + nWidth > s_nTargetWidth ||
        y + nHeight > s_nTargetHeight) {
        DebugLog(6, "[C3DEngine::CreateViewport] %d, %d, %d x %d is outside the target", x, y, nWidth, nHeight);
        return false;
    }
    m_ViewportRect = plat::Rect{x, y, x + nWidth, y + nHeight};
    m_bViewport = true;
    g_pD3DDevice->setViewport(m_ViewportRect, s_fAspect);
    return true;
}

void C3DEngine::DeleteViewport()
{
    // The rectangle itself is kept, and CurrentViewport goes on using it. Render does not clear
    // the frame while the flag is off.
    m_bViewport = false;
}

void C3DEngine::SetNumberOfCameras(uint8_t ucCount)
{
    RemakeArray(m_pCameras, m_ucCameraCount, ucCount);
}

CCamera* C3DEngine::GetCamera(int nIndex) const
{
    return ArrayItem(m_pCameras, m_ucCameraCount, nIndex);
}

void C3DEngine::UpdateCamera()
{
    const uint32_t dwNow = plat::milliseconds();
    // Milliseconds to seconds: 20 ms pass as 0.02.
    const float fElapsed = static_cast<float>(dwNow - m_dwLastCameraUpdate) * 0.001f;
    m_dwLastCameraUpdate = dwNow;
    UpdateCamera(fElapsed);
}

void C3DEngine::UpdateCamera(float fElapsed)
{
    // An index written past the array selects no camera.
    CCamera* pCamera = GetCamera(m_ucCurrentCamera);
    // Modes above MODE_TRACK leave the camera still, so the default case below serves the
    // remaining modes up to MODE_TRACK.
    if (!pCamera || pCamera->m_ucMode > CCamera::MODE_TRACK)
        return;
    switch (pCamera->m_ucMode) {
    // Target and yaw are taken straight from their sources. The same order holds in the next two
    // modes: target, yaw and distance first, then the position that depends on them, and the view
    // matrix last.
    case CCamera::MODE_ORBIT:
        if (pCamera->m_pTracked)
            pCamera->m_Target = D3DVECTOR{pCamera->m_pTracked[0], pCamera->m_pTracked[1], pCamera->m_pTracked[2]};
        if (pCamera->m_pYawSource)
            pCamera->m_fYaw = *pCamera->m_pYawSource;
        pCamera->EaseDistance(fElapsed);
        pCamera->UpdateOrbitPosition();
        pCamera->BuildViewMatrix();
        break;
    case CCamera::MODE_FOLLOW:
        pCamera->UpdateTargetFromTracked();
        // Here the source sets the preferred yaw, and UpdateYaw changes the real one with the
        // elapsed time; the orbit mode copies it at once.
        if (pCamera->m_pYawSource)
            pCamera->m_fPreferredYaw = *pCamera->m_pYawSource;
        pCamera->EaseDistance(fElapsed);
        pCamera->UpdateYaw(fElapsed);
        pCamera->UpdateOrbitPosition();
        pCamera->BuildViewMatrix();
        break;
    case CCamera::MODE_TURNING: {
        pCamera->UpdateTargetFromTracked();
        // 0.8 radians a second, a full turn in about 7.9 seconds. The yaw is brought back into the
        // range from -pi up to pi: 3.10 after 0.1 seconds becomes 3.18, which wraps to about
        // -3.10.
        float fYaw = pCamera->m_fYaw + 0.8f * fElapsed;
        if (fYaw < -3.14159265f)
            fYaw += 6.2831853f;
        else if (fYaw >= 3.14159265f)
            fYaw -= 6.2831853f;
        pCamera->m_fYaw = fYaw;
        pCamera->EaseDistance(fElapsed);
        pCamera->UpdateOrbitPosition();
        pCamera->BuildViewMatrix();
        break;
    }
    default:
        // The position is not computed from an orbit here; the camera turns and zooms towards its
        // target.
        pCamera->UpdateTargetFromTracked();
        pCamera->UpdateDirectionAndZoom(fElapsed);
        pCamera->BuildViewMatrix();
        break;
    }
}

void C3DEngine::ConvertScreenToWorld(float* pX, float* pY, float* pZ, int32_t nScreenX, int32_t nScreenY)
{
    // Turns the pixel into a ray from the camera and finds where it meets the ground, z = 0.
    // Without a camera, or with a viewport less than 2 pixels wide or high, the outputs are left
    // untouched.
    const CCamera* pCamera = GetCamera(m_ucCurrentCamera);
    const int32_t nHalfWidth = m_ViewportRect.width() / 2;
    const int32_t nHalfHeight = m_ViewportRect.height() / 2;
    if (!pCamera || nHalfWidth == 0 || nHalfHeight == 0)
        return;
    // Both run from -1 to 1, with y pointing up: in an 800 x 600 viewport the pixel 600, 150 gives
    // 0.5 and 0.5.
    const float fX = static_cast<float>(nScreenX - nHalfWidth) / static_cast<float>(nHalfWidth);
    const float fY = static_cast<float>(nScreenY - nHalfHeight) / static_cast<float>(-nHalfHeight);
    D3DVECTOR origin, direction;
    // The distance t along the ray is chosen to make z 0: an origin at z 50 with a direction z of
    // -0.5 gives t = 100.
    pCamera->GetPickRay(fX, fY, &origin, &direction);
    // A ray parallel to the ground never meets it; it stays at the camera.
    const float t = direction.z != 0.0f ? -origin.z / direction.z : 0.0f;
    if (pX)
        *pX = origin.x + direction.x * t;
    if (pY)
        *pY = origin.y + direction.y * t;
    if (pZ)
        *pZ = origin.z + direction.z * t;
}

void C3DEngine::SetNumberOfFaceManagers(uint8_t ucCount)
{
    RemakeArray(m_pFaceManagers, m_ucFaceManagerCount, ucCount);
}

CFaceManager* C3DEngine::GetFaceManager(int nIndex) const
{
    return ArrayItem(m_pFaceManagers, m_ucFaceManagerCount, nIndex);
}

void C3DEngine::AddMeshManager()
{
    // The engine owns the manager and deletes it in the destructor. The index is the old count, so
    // the managers are numbered in the order they were added.
    m_MeshManagers.SetAtGrow(m_ucMeshManagerCount, new CMeshManager());
    ++m_ucMeshManagerCount;
}

CMeshManager* C3DEngine::GetMeshManager(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_ucMeshManagerCount ? static_cast<CMeshManager*>(m_MeshManagers.GetAt(nIndex))
                                                         : nullptr;
}

void C3DEngine::ApplyLight(int nIndex)
{
    auto* pLight = static_cast<LightRecord*>(m_Lights.GetAt(nIndex));
    // A light past the device's slots keeps its record with bLive false, so RestoreDevice comes to
    // it again and logs it again.
    if (nIndex >= plat::Device3D::kMaxLights) {
        DebugLog(6, "[C3DEngine::AddLight] the device lights at most %d lights", plat::Device3D::kMaxLights);
        return;
    }
    g_pD3DDevice->setLight(nIndex, ToSettings(*pLight->pDescription));
    g_pD3DDevice->enableLight(nIndex, true);
    pLight->bLive = true;
}

void C3DEngine::AddLight(const D3DLIGHT2* pLight)
{
    if (!s_b3DAvailable || !pLight)
        return;
    // Copied, so the caller's light need not outlive the call. The record must be in the array
    // before ApplyLight, which finds it by index.
    m_Lights.SetAtGrow(m_ucLightCount, new LightRecord{new D3DLIGHT2(*pLight), false});
    ApplyLight(m_ucLightCount);
    ++m_ucLightCount;
}

void C3DEngine::SetAmbientLight(uint32_t dwColour)
{
    if (!s_b3DAvailable || dwColour == m_dwAmbient)
        return;
    m_dwAmbient = dwColour;
    g_pD3DDevice->setAmbient(dwColour);
}

uint16_t C3DEngine::AddMaterial(const D3DMATERIAL* pMaterial)
{
    if (!m_pMaterialManager || !pMaterial)
        return NO_MATERIAL;
    return m_pMaterialManager->AddMaterial(pMaterial);
}

void C3DEngine::SetFog(float fStart, float fEnd, uint32_t dwColour)
{
    if (!s_b3DAvailable)
        return;
    // Kept so that SetFogEnable can switch the same fog on and off, and RestoreDevice can send it
    // again.
    m_fFogStart = fStart;
    m_fFogEnd = fEnd;
    m_dwFogColour = dwColour;
    m_bFogSet = true;
    m_bFogEnabled = true;
    g_pD3DDevice->setFog(true, fStart, fEnd, dwColour);
}

void C3DEngine::SetFogEnable(bool bOn)
{
    // Until SetFog has given a range and colour there is nothing to switch. DrawMesh comes here
    // for each mesh, so an unchanged state skips the device.
    if (!s_b3DAvailable || !m_bFogSet || bOn == m_bFogEnabled)
        return;
    m_bFogEnabled = bOn;
    g_pD3DDevice->setFog(bOn, m_fFogStart, m_fFogEnd, m_dwFogColour);
}

void C3DEngine::SetViewMode(uint8_t ucMode)
{
    if (!s_b3DAvailable || ucMode == m_ucViewMode)
        return;
    m_ucViewMode = ucMode;
    // Mode 1 draws through the camera's view matrix with modulation on. Other modes use the
    // identity, so their vertices pass from the world matrix straight to the projection.
    if (ucMode == 1) {
        g_pD3DDevice->setView(m_ViewMatrix);
        g_pD3DDevice->setModulate(true);
    } else {
        g_pD3DDevice->setView(IdentityMatrix());
        g_pD3DDevice->setModulate(false);
    }
}

void C3DEngine::SetPerspectiveCorrection(bool bOn)
{
    // GL always corrects for perspective; the state is only kept.
    if ((s_dwCapabilities & CAPS_PERSPECTIVE) && bOn != m_bPerspective)
        m_bPerspective = bOn;
}

void C3DEngine::SetWorldMatrix(const D3DMATRIX* pMatrix)
{
    // The device is tested first, since KeepChangedMatrix also stores the matrix: without a device
    // nothing must be recorded as sent.
    if (!s_b3DAvailable || !KeepChangedMatrix(pMatrix, m_WorldMatrix))
        return;
    g_pD3DDevice->setWorld(m_WorldMatrix);
}

void C3DEngine::SetViewMatrix(const D3DMATRIX* pMatrix)
{
    if (!s_b3DAvailable || !KeepChangedMatrix(pMatrix, m_ViewMatrix))
        return;
    // In another view mode the matrix is just kept, and SetViewMode(1) sends it later.
    if (m_ucViewMode == 1)
        g_pD3DDevice->setView(m_ViewMatrix);
}

void C3DEngine::SetProjectionMatrix(const D3DMATRIX* pMatrix)
{
    if (!s_b3DAvailable || !KeepChangedMatrix(pMatrix, m_ProjectionMatrix))
        return;
    g_pD3DDevice->setProjection(m_ProjectionMatrix);
}

void C3DEngine::SetCameraMatrix(const D3DMATRIX* pMatrix)
{
    // Kept for readers of the engine; the device is not told. Null leaves the last matrix, unlike
    // the setters above, which take it as the identity.
    if (pMatrix)
        m_CameraMatrix = *pMatrix;
}

void C3DEngine::SetBlendMode(uint8_t ucMode)
{
    if (!s_b3DAvailable || !s_bBlendModesEnabled || ucMode == m_ucBlendMode)
        return;
    using plat::BlendFactor;
    // Source and destination factors by mode. Mode 0 overwrites. Mode 2 multiplies: 0.5 drawn over
    // 0.8 leaves 0.4. Mode 3 adds that product twice and leaves 0.8.
    static const BlendFactor factors[5][2] = {{BlendFactor::One, BlendFactor::Zero},
                                              {BlendFactor::SrcColor, BlendFactor::DestColor},
                                              {BlendFactor::Zero, BlendFactor::SrcColor},
                                              {BlendFactor::DestColor, BlendFactor::SrcColor},
                                              {BlendFactor::SrcAlpha, BlendFactor::SrcColor}};
    m_ucBlendMode = ucMode;
    if (ucMode < 5)
        g_pD3DDevice->setBlend(factors[ucMode][0], factors[ucMode][1]);
}

void C3DEngine::SetZEnable(uint8_t ucMode)
{
    if (!s_b3DAvailable)
        return;
    // A value above 1 is kept without a device call, which makes the next 0 or 1 count as a
    // change.
    if (ucMode != m_ucZEnable && ucMode <= 1)
        g_pD3DDevice->setDepthTest(ucMode == 1);
    m_ucZEnable = ucMode;
}

void C3DEngine::SetZFunc(uint32_t dwFunc)
{
    if (!s_b3DAvailable || dwFunc == m_dwZFunc)
        return;
    m_dwZFunc = dwFunc;
    // The number is passed on unchanged, so plat::CompareFunc must use the numbering of the D3DCMP
    // values.
    g_pD3DDevice->setDepthFunc(static_cast<plat::CompareFunc>(dwFunc));
}

void C3DEngine::DrawMesh(const ITEMMESHINFORMATION* pMesh)
{
    if (!s_b3DAvailable || !pMesh)
        return;
    // An empty mesh is logged and left before any state is touched.
    if (pMesh->indexCount == 0 || pMesh->vertexCount == 0) {
        DebugLog(6, "[C3DEngine::DrawMesh] Invalid Mesh: Index Num: %u, Vertex Num: %u", pMesh->indexCount,
                 pMesh->vertexCount);
        return;
    }
    // Material, texture and states are set for every mesh, so a mesh does not depend on what was
    // drawn before it. The setters compare with the kept values, which makes a run of similar
    // meshes cheap.
    if (m_pMaterialManager)
        m_pMaterialManager->SetCurrentMaterial(pMesh->materialIndex);
    if (m_pTextureManager)
        m_pTextureManager->SetCurrentTexture(pMesh->textureIndex);
    SetBlendMode(pMesh->blendMode);
    SetViewMode((pMesh->flags & MESH_SCENE_VIEW) ? 1 : 0);
    SetWorldMatrix(pMesh->pMatrix);
    SetFogEnable(!(pMesh->flags & MESH_NO_FOG));
    SetPerspectiveCorrection(!(pMesh->flags & MESH_NO_PERSPECTIVE));
    SetZFunc(pMesh->zCompare);
    SetZEnable((pMesh->flags & MESH_NO_ZENABLE) ? 0 : 1);
    if (!g_pD3DDevice->drawIndexed(static_cast<plat::Primitive>(pMesh->primitiveType), pMesh->vertexFormat,
                                   pMesh->pVertices, pMesh->vertexCount, pMesh->pIndices, pMesh->indexCount,
                                   !(pMesh->drawFlags & D3DDP_DONOTLIGHT)))
        DebugLog(6, "[C3DEngine::DrawMesh] Draw Failed: hRes: %d", -1);
}

bool C3DEngine::DrawFan(const void* pVertices, uint32_t dwCount, uint32_t dwFlags)
{
    if (!s_b3DAvailable)
        return false;
    // Outside the scene view, and in the multiplying blend mode, a fan is drawn unlit whatever the
    // caller asked for.
    if (m_ucViewMode == 0 || m_ucBlendMode == 2)
        dwFlags |= D3DDP_DONOTLIGHT;
    return g_pD3DDevice->draw(plat::Primitive::TriangleFan, D3DFVF_VERTEX, pVertices, dwCount,
                       !(dwFlags & D3DDP_DONOTLIGHT));
}

void C3DEngine::Render()
{
    if (!s_b3DAvailable)
        return;
    m_dwBillboardsDrawn = 0;
    const uint32_t dwStart = plat::milliseconds();
    // Comes before the matrices are read, so that the frame shows the camera's new place. With no
    // valid camera selected, the matrices of the last one stay in force.
    UpdateCamera();
    if (const CCamera* pCamera = GetCamera(m_ucCurrentCamera)) {
        SetProjectionMatrix(&pCamera->m_ProjectionMatrix);
        SetViewMatrix(&pCamera->m_ViewMatrix);
        SetCameraMatrix(&pCamera->m_ViewProjectionMatrix);
    }
    // Clearing needs a viewport; between ReleaseDevice and RestoreDevice it is skipped.
    if (m_dwClearFlags && m_bViewport)
        g_pD3DDevice->clear(s_dwClearColour, (m_dwClearFlags & 2) != 0);
    for (int i = 0; i < m_ucMeshManagerCount; ++i)
        GetMeshManager(i)->Draw();
    // Only the last face list is depth-tested against what is drawn; the
    // others lie over it in list order. The cache follows, so that the next
    // mesh sets its own compare again.
    for (int i = 0; i < m_ucFaceManagerCount; ++i) {
        // With three lists, lists 0 and 1 always pass and list 2 is tested; a single list is
        // tested.
        if (HasZBuffer())
            SetZFunc(i == m_ucFaceManagerCount - 1 ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
        m_pFaceManagers[i].Draw();
    }
    // After the last draw, because this copy is what puts the frame on the target surface. The
    // frame time below includes it.
    if (s_pTarget && !g_pD3DDevice->readBack(*s_pTarget))
        DebugLog(6, "[C3DEngine::Render] the frame could not be read back");
    m_dwLastFrameTime = plat::milliseconds() - dwStart;
}

void C3DEngine::ReleaseDevice()
{
    if (!s_b3DAvailable)
        return;
    // The device itself stays; the engine gives up what it has placed there. The light records are
    // kept and marked as not live, so that RestoreDevice can apply them again.
    for (int i = 0; i < m_ucLightCount; ++i) {
        static_cast<LightRecord*>(m_Lights.GetAt(i))->bLive = false;
        if (i < plat::Device3D::kMaxLights)
            g_pD3DDevice->enableLight(i, false);
    }
    DeleteViewport();
    if (m_pTextureManager)
        m_pTextureManager->ReleaseTextures();
    if (m_pMaterialManager)
        m_pMaterialManager->ReleaseMaterials();
}

void C3DEngine::RestoreDevice()
{
    if (!s_b3DAvailable)
        return;
    // The whole target becomes the viewport, whatever smaller rectangle was set before the
    // release.
    CreateViewport(0, 0, s_nTargetWidth, s_nTargetHeight);
    for (int i = 0; i < m_ucLightCount; ++i)
        if (!static_cast<LightRecord*>(m_Lights.GetAt(i))->bLive)
            ApplyLight(i);
    g_pD3DDevice->setAmbient(m_dwAmbient);
    // Leaves the view mode at 1 and the fog off, so the matrices and the fog must be sent after
    // it.
    SetDefaultRenderStates();
    if (m_pTextureManager) {
        m_pTextureManager->ResetCurrent();
        m_pTextureManager->RestoreTextures();
    }
    if (m_pMaterialManager) {
        m_pMaterialManager->ResetCurrent();
        m_pMaterialManager->RestoreMaterials();
    }
    // Sent directly, because SetWorldMatrix and its fellows would compare with the kept matrices,
    // find no change and send nothing.
    g_pD3DDevice->setWorld(m_WorldMatrix);
    g_pD3DDevice->setView(m_ucViewMode == 1 ? m_ViewMatrix : IdentityMatrix());
    g_pD3DDevice->setProjection(m_ProjectionMatrix);
    // SetFog does not compare, so it always reaches the device. It also switches the fog on, even
    // if SetFogEnable had turned it off.
    if (m_bFogSet)
        SetFog(m_fFogStart, m_fFogEnd, m_dwFogColour);
}

// ---- transforms on the processor ----

ViewportTransform C3DEngine::CurrentViewport() const
{
    ViewportTransform vp;
    vp.left = m_ViewportRect.left;
    vp.top = m_ViewportRect.top;
    vp.width = m_ViewportRect.width();
    vp.height = m_ViewportRect.height();
    // The clip area is 2 wide and twice the aspect high, with its top at clipY. At 800 x 600 that
    // is 2 by 1.5, so a unit is 400 pixels on both axes and shapes keep their proportions.
    vp.clipX = -1.0f;
    vp.clipWidth = 2.0f;
    vp.clipY = s_fAspect;
    vp.clipHeight = 2.0f * s_fAspect;
    return vp;
}

D3DMATRIX C3DEngine::CurrentCombined() const
{
    // The view follows the rule of SetViewMode, so points land where the device would draw them.
    // The product runs world, view, projection; another order gives other positions.
    const D3DMATRIX view = m_ucViewMode == 1 ? m_ViewMatrix : IdentityMatrix();
    return MultiplyMatrices(MultiplyMatrices(m_WorldMatrix, view), m_ProjectionMatrix);
}

uint32_t C3DEngine::TransformScratch(const float* pPoints, size_t nStride, size_t nCount, bool bClipped,
                                     D3DRECT* pExtent)
{
    // Copies the points into the scratch input and transforms them there. nCount must not exceed
    // kScratchVertices, which the callers see to by a single point, a cap or batches. The results
    // last until the next transform overwrites them.
    const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(pPoints);
    for (size_t i = 0; i < nCount; ++i) {
        // The position must be the first three floats of a vertex; the stride steps over whatever
        // follows it.
        std::memcpy(m_ScratchIn[i], pBytes + i * nStride, 3 * sizeof(float));
        m_ScratchIn[i][3] = 0.0f;
        // Without clipping both outputs start from fixed values, so nothing of an earlier
        // transform is left in them.
        if (!bClipped) {
            m_ScratchOut[i] = D3DTLVERTEX{};
            m_ScratchClip[i] = D3DHVERTEX{0, 1.0f, 1.0f, 1.0f};
        }
    }
    return TransformVertices(CurrentCombined(), CurrentViewport(), m_ScratchIn, sizeof m_ScratchIn[0], nCount,
                             m_ScratchOut, m_ScratchClip, pExtent);
}

void C3DEngine::TransformToScreen(const float* pWorld, int32_t* pX, int32_t* pY)
{
    if (!s_b3DAvailable || !pWorld)
        return;
    // This and the next call change the engine's real state, not a copy: the scene view and an
    // identity world matrix stay set on the device afterwards.
    SetViewMode(1);
    SetWorldMatrix(nullptr);
    TransformScratch(pWorld, 3 * sizeof(float), 1, false, nullptr);
    if (pX)
        *pX = ToScreenInt(m_ScratchOut[0].sx);
    if (pY)
        *pY = ToScreenInt(m_ScratchOut[0].sy);
}

uint32_t C3DEngine::ConvertWorldToScreen(const ITEMMESHINFORMATION* pMesh, D3DTLVERTEX** ppOut, int32_t* pExtent)
{
    if (!s_b3DAvailable || !pMesh || !pMesh->pVertices)
        return 0;
    // Vertices beyond the scratch room are left out of the result, the extent and the returned
    // clip bits.
    const size_t nCount = pMesh->vertexCount < kScratchVertices ? pMesh->vertexCount : kScratchVertices;
    if (pMesh->vertexFormat != D3DFVF_VERTEX)
        DebugLog(6, "[C3DEngine::ConvertWorldToScreen] Invalid vertex type: %u", pMesh->vertexFormat);
    // Another vertex format is logged but still transformed, as long as its stride is known; a
    // stride of 0 ends the call.
    const int nStride = plat::vertexStride(pMesh->vertexFormat);
    if (nStride == 0)
        return 0;
    SetViewMode((pMesh->flags & MESH_SCENE_VIEW) ? 1 : 0);
    SetWorldMatrix(pMesh->pMatrix);
    D3DRECT extent{};
    const uint32_t dwFlags =
        TransformScratch(static_cast<const float*>(pMesh->pVertices), static_cast<size_t>(nStride), nCount, true,
                         &extent);
    // The caller gets the engine's own scratch array: it must not free it, and must use it before
    // the next transform.
    if (ppOut)
        *ppOut = m_ScratchOut;
    if (pExtent) {
        pExtent[0] = extent.x1;
        pExtent[1] = extent.y1;
        pExtent[2] = extent.x2;
        pExtent[3] = extent.y2;
    }
    return dwFlags;
}

uint32_t C3DEngine::TransformPoints(const float* pPoints, uint16_t wCount, const D3DMATRIX* pWorld,
                                    D3DTLVERTEX** ppOut)
{
    // Cleared first, so that the early return below does not leave the caller with an old pointer.
    if (ppOut)
        *ppOut = nullptr;
    if (!s_b3DAvailable || !pPoints)
        return 0;
    SetViewMode(1);
    SetWorldMatrix(pWorld);
    // A point is three packed floats, hence nFirst * 3. The clip bits are combined over all
    // batches.
    const uint32_t dwShared = SharedOverBatches(wCount, kScratchVertices, [&](size_t nFirst, size_t nBatch) {
        return TransformScratch(pPoints + nFirst * 3, 3 * sizeof(float), nBatch, false, nullptr);
    });
    // After several batches the scratch holds just the last one, so a longer list gets its clip
    // bits but a null output.
    if (ppOut && wCount <= kScratchVertices)
        *ppOut = m_ScratchOut;
    return dwShared;
}

uint32_t C3DEngine::TransformPointsClipped(const float* pPoints, uint32_t dwCount, const D3DMATRIX* pWorld)
{
    if (!s_b3DAvailable || !pPoints)
        return 0;
    SetViewMode(1);
    SetWorldMatrix(pWorld);
    // Returns the shared clip bits alone. A result other than 0 means that all the points lie
    // beyond one side of the view, and 0 does not prove that any is visible.
    return SharedOverBatches(dwCount, kScratchVertices, [&](size_t nFirst, size_t nBatch) {
        return TransformScratch(pPoints + nFirst * 3, 3 * sizeof(float), nBatch, true, nullptr);
    });
}
