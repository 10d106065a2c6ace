/*
 * Presents frames by copying a back surface, where drawing happens, to a front surface of equal
 * size and handing that to the window. SetUp is the way in: m_hWnd must be set before it,
 * CreateDirectDraw publishes that window in g_pDisplay, and CreateBuffers refuses to run without
 * it. From then on Present is called per frame, and ReleaseDirectDraw undoes the surfaces and the
 * published window. The instance check is separate, static state: a lock held by this process and
 * a working folder that is set only while the lock is held.
 */
#include "xframework/CXManager.h"

#include "common/DebugLog.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/InstanceLock.h"
#include "platform/WorkingFolder.h"

#include <cstdio>
#include <memory>
#include <string>

uint8_t g_bFullScreen = 1;
uint8_t g_bProgramActive = 0;
HWND g_pDisplay = nullptr;
// These start as the 5-6-5 layout, with red 0xF800 | blue 0x001F giving 0xF81F, and CreateBuffers
// replaces them with the masks of the chosen format.
uint32_t g_dwGBitMask = 0x07E0;
uint32_t g_dwRBBitMask = 0xF81F;
int32_t g_nMouseX = 0;
int32_t g_nMouseY = 0;

namespace {
// Held for the program's life; its release at exit lets the next start run.
std::unique_ptr<plat::InstanceLock> s_pInstanceLock;
}  // namespace

CXManager::CXManager()
{
    // These belong to the whole program rather than to one object, so constructing a manager also
    // drops a display published earlier.
    g_bFullScreen = 1;
    g_bProgramActive = 0;
    g_pDisplay = nullptr;
}

CXManager::~CXManager()
{
    delete m_hFPSFont;
    m_hFPSFont = nullptr;
    delete m_pBackSurface;
    delete m_pFrontSurface;
}

bool CXManager::SetUp(uint32_t dwWidth, uint32_t dwHeight, uint32_t dwBitDepth, uint32_t dwFlags)
{
    // Because zero means keep, SetUp(0, 0, 0, 0) rebuilds the display with the stored settings,
    // and stored flags can be replaced here but not cleared.
    if (dwWidth)
        m_dwWidth = dwWidth;
    if (dwHeight)
        m_dwHeight = dwHeight;
    if (dwBitDepth)
        m_dwBitDepth = dwBitDepth;
    if (dwFlags)
        m_dwModeFlags = dwFlags;
    if (!CreateDirectDraw(nullptr, m_dwModeFlags))
        return false;
    if (!CreateBuffers(m_dwModeFlags))
        return false;
    // Made once and kept over later SetUp calls; the destructor deletes it.
    if (!m_hFPSFont)
        m_hFPSFont = plat::Font::create(14, 400, "Arial");
    // The game draws its own pointer in full screen.
    m_hWnd->showCursor(!(g_bFullScreen && (m_dwModeFlags & XMODE_FULLSCREEN)));
    // Starts the first counting interval now, so that it does not reach back to the clock's zero.
    m_dwFPSTime = plat::milliseconds();
    return true;
}

// Creates nothing and reads neither argument: it only checks that a window was supplied and
// publishes it.
bool CXManager::CreateDirectDraw(const void* /*pGuid*/, uint32_t /*dwFlags*/)
{
    if (!m_hWnd) {
        DebugLog(0, "[CXManager::CreateDirectDraw] Could not create DirectDraw");
        return false;
    }
    g_pDisplay = m_hWnd;
    return true;
}

bool CXManager::CreateBuffers(uint32_t dwFlags)
{
    // Stays 0 until the display mode is set, then becomes 1 for a window or 2 for full screen;
    // Present chooses its path by it.
    m_dwSurfaceMode = 0;
    if (!g_pDisplay || m_dwWidth == 0 || m_dwHeight == 0)
        return false;
    const int w = static_cast<int>(m_dwWidth), h = static_cast<int>(m_dwHeight);
    // Full screen needs both the global switch and the mode flag; either one missing gives a
    // window.
    const bool bFull = g_bFullScreen && (dwFlags & XMODE_FULLSCREEN);
    // Without a back buffer there is nothing for the screens to draw into.
    if (!(dwFlags & XMODE_BACKBUFFER)) {
        DebugLog(0, "Couldn't create the backbuffer");
        return false;
    }
    if (!g_pDisplay->setDisplayMode(w, h, bFull)) {
        DebugLog(0, "Can't set display mode");
        return false;
    }
    m_rcClient = {0, 0, w, h};
    m_rcDestination = m_rcClient;
    m_rcScreen = m_rcClient;
    m_dwSurfaceMode = bFull ? 2 : 1;

    const plat::PixelFormat format = m_dwBitDepth == 15 ? plat::PixelFormat::Rgb555 : plat::PixelFormat::Rgb565;
    const plat::PixelMasks masks = plat::pixelMasks(format);
    // The layout globals decide the format of every surface made from now on.
    g_dwGBitMask = masks.green;
    g_dwRBBitMask = masks.red | masks.blue;

    // A repeated SetUp arrives here with surfaces of the old size. They go only after the new
    // display mode was accepted, so an earlier failure leaves them in place.
    delete m_pBackSurface;
    delete m_pFrontSurface;
    m_pFrontSurface = new CXSurface;
    m_pBackSurface = new CXSurface;
    // On failure the CXSurface objects remain, so code using them has to test m_pSurface as well
    // as the pointer.
    if (!m_pFrontSurface->Create(w, h, false, false)) {
        DebugLog(0, "Can't create primary surface");
        return false;
    }
    if (!m_pBackSurface->Create(w, h, false, false)) {
        DebugLog(0, "Can't get/create the backbuffer");
        return false;
    }
    return true;
}

void CXManager::Present()
{
    // Must come before the copy, since the read-out is drawn on the back surface and travels with
    // the frame.
    DrawFPS();
    if (g_bFullScreen && m_bPageFlipping == 1 && m_dwSurfaceMode != 1) {
        Flip();
        return;
    }
    if (!m_pFrontSurface || !m_pBackSurface || !m_pFrontSurface->m_pSurface || !m_pBackSurface->m_pSurface)
        return;
    m_pFrontSurface->m_pSurface->blt(nullptr, m_pBackSurface->m_pSurface, nullptr, plat::BLT_WAIT);
    if (g_pDisplay)
        g_pDisplay->present(*m_pFrontSurface->m_pSurface);
}

// Copies instead of swapping the two pointers, so the back surface remains the same object with
// its picture intact. A missing surface or display leaves bShown false and is logged like a failed
// present.
void CXManager::Flip()
{
    bool bShown = false;
    if (g_pDisplay && m_pBackSurface && m_pFrontSurface && m_pBackSurface->m_pSurface &&
        m_pFrontSurface->m_pSurface) {
        // The front surface keeps the frame that is on the screen.
        m_pFrontSurface->m_pSurface->bltFast(0, 0, *m_pBackSurface->m_pSurface, nullptr, plat::BLTFAST_WAIT);
        bShown = g_pDisplay->present(*m_pFrontSurface->m_pSurface);
    }
    if (!bShown)
        DebugLog(0, "[CXManager::Flip] Flip Failed!");
}

void CXManager::DrawFPS()
{
    if (!m_bShowFPS)
        return;
    ++m_dwFPSFrames;
    const uint32_t dwNow = plat::milliseconds();
    // Unsigned subtraction gives the right interval even when the 32-bit millisecond count wraps
    // between the two readings.
    const uint32_t dwElapsed = dwNow - m_dwFPSTime;
    if (dwElapsed > 1000) {
        // The real interval is used, not a nominal second: 61 frames in 1016 ms give 61000 / 1016
        // = 60. It is above 1000 here, so the division cannot be by zero.
        m_dwFPS = m_dwFPSFrames * 1000 / dwElapsed;
        m_dwFPSTime = dwNow;
        m_dwFPSFrames = 0;
    }
    if (!m_pBackSurface || !m_pBackSurface->m_pSurface)
        return;
    plat::DeviceContext* pDC = m_pBackSurface->m_pSurface->getDC();
    if (!pDC)
        return;
    pDC->selectFont(m_hFPSFont);
    pDC->setTextColor(m_crFPSColour);
    pDC->setBkMode(plat::TRANSPARENT);
    // Right alignment makes the x passed to textOut the text's right edge, 5 pixels in from the
    // side, however many digits there are.
    pDC->setTextAlign(plat::TA_RIGHT);
    char szText[64];
    std::snprintf(szText, sizeof szText, "FPS %02u %03d:%03d", m_dwFPS, g_nMouseX, g_nMouseY);
    pDC->textOut(static_cast<int>(m_dwWidth) - 5, 0, szText);
    m_pBackSurface->m_pSurface->releaseDC(pDC);
}

void CXManager::OnActivate(bool bActive)
{
    if (!bActive)
        return;
    if (m_pFrontSurface && m_pFrontSurface->m_pSurface)
        m_pFrontSurface->m_pSurface->restore();
    if (m_pBackSurface && m_pBackSurface->m_pSurface)
        m_pBackSurface->m_pSurface->restore();
}

// Nulling the pointers lets the destructor or a new CreateBuffers delete them again without harm.
// m_hWnd is kept, so SetUp can run again.
void CXManager::ReleaseDirectDraw()
{
    delete m_pBackSurface;
    m_pBackSurface = nullptr;
    delete m_pFrontSurface;
    m_pFrontSurface = nullptr;
    g_pDisplay = nullptr;
}

namespace {
std::string g_instanceCheckFailure;
}

// The pointer is into a string that the next CheckForAnotherInstance clears, so copy the text if
// it must last longer.
const char* CXManager::InstanceCheckFailure()
{
    return g_instanceCheckFailure.empty() ? nullptr : g_instanceCheckFailure.c_str();
}

bool CXManager::CheckForAnotherInstance()
{
    g_instanceCheckFailure.clear();
    // This process already holds the lock, so a repeated call succeeds without acquiring a second
    // one.
    if (s_pInstanceLock)
        return true;
    bool bOtherCopy = false;
    std::string problem;
    s_pInstanceLock.reset(plat::InstanceLock::acquire("Corravin", bOtherCopy, problem));
    // No failure text is set here: false together with a null InstanceCheckFailure is how the
    // caller recognises a running copy.
    if (bOtherCopy) {
        DebugLog(0, "[CXManager::CheckForAnotherInstance] Another instance of this app is already running.");
        return false;
    }
    // Without a lock another copy could run on the same saved games.
    if (!s_pInstanceLock) {
        g_instanceCheckFailure = "No lock could be made (" + problem +
                                 "), so a second copy could not be kept out; make that folder this user's own.";
        DebugLog(0, "[CXManager::CheckForAnotherInstance] %s", g_instanceCheckFailure.c_str());
        return false;
    }
    const std::string& working = s_pInstanceLock->makeWorkingFolder();
    if (working.empty()) {
        g_instanceCheckFailure = "No folder for the game's working files could be made beside its lock.";
        DebugLog(0, "[CXManager::CheckForAnotherInstance] %s", g_instanceCheckFailure.c_str());
        // Without this a later call would find the lock held and return true although no working
        // folder was set.
        s_pInstanceLock.reset();
        return false;
    }
    plat::setWorkingFolder(working);
    return true;
}

void CXManager::ReleaseInstanceCheck()
{
    // The folder setting goes first, while the lock that the folder belongs to is still held.
    plat::setWorkingFolder("");
    s_pInstanceLock.reset();
}
