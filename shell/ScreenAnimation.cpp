/*
 * Keeps the one animated icon shown on the title bar and loads bitmaps from an archive.
 * SetScreenAnimation drops the old icon, clears its place, then loads and checks the new strip
 * before installing it and drawing its first frame. The current animation is held in a single
 * static pointer that the other functions share.
 */
#include "shell/ScreenAnimation.h"

#include "shell/CFileManager.h"
#include "shell/CGame.h"
#include "shell/CGameTitlebar.h"

#include "common/DebugLog.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXSurface.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<CXAnimation> s_pScreenAnimation;

// The icon's place on the title bar: its background, then the icon's first
// frame when there is one.
void RedrawScreenAnimationPlace()
{
    if (!g_pTitlebar)
        return;
    // The background comes first, so that nothing of the former icon stays behind the new frame.
    g_pTitlebar->RestoreBackground(kScreenAnimationX, kScreenAnimationY, kScreenAnimationFrameWidth,
                                   kScreenAnimationFrameHeight);
    if (s_pScreenAnimation)
        s_pScreenAnimation->DrawFrame(g_pTitlebar->m_pDrawingSurface, kScreenAnimationX, kScreenAnimationY, 0, true);
}
}  // namespace

CXSurface* LoadArchiveBitmap(CFileManager* pArchive, const char* pszName, bool bColorKey)
{
    if (!pArchive || !pArchive->m_pFile)
        return nullptr;
    bool bFound = false;
    long nSize = 0;
    FILE* pFile = pArchive->Get(pszName, &nSize, &bFound);
    if (!bFound || !pFile)
        return nullptr;
    // The caller owns the returned surface and must delete it or pass it on.
    auto* pSurface = new CXSurface;
    if (!pSurface->CreateFromBitmap(pFile, true, bColorKey, nSize)) {
        delete pSurface;
        return nullptr;
    }
    return pSurface;
}

bool SetScreenAnimation(const char* pszBitmap, int nFrameCount)
{
    // Removed before any check, so every failure below leaves an empty place rather than the
    // previous icon. A null name just removes the icon, and also returns false.
    s_pScreenAnimation.reset();
    RedrawScreenAnimationPlace();
    if (!pszBitmap)
        return false;
    if (!g_pAnimArchive || !g_pAnimArchive->m_pFile) {
        DebugLog(0, "[SetScreenAnimation] The animation archive is not open: %s is not shown", pszBitmap);
        return false;
    }
    std::unique_ptr<CXSurface> pSource(LoadArchiveBitmap(g_pAnimArchive, pszBitmap, true));
    if (!pSource) {
        DebugLog(0, "[SetScreenAnimation] %s is missing from the animation archive or is no bitmap", pszBitmap);
        return false;
    }
    const int nColumns = std::min(nFrameCount, kScreenAnimationFramesPerRow);
    // Rounds up to count a part-filled last row: if a row held 10 frames, 25 would need (25 + 9) /
    // 10 = 3 rows.
    const int nRows = (nFrameCount + kScreenAnimationFramesPerRow - 1) / kScreenAnimationFramesPerRow;
    if (nFrameCount <= 0 || pSource->m_nWidth < nColumns * kScreenAnimationFrameWidth ||
        pSource->m_nHeight < nRows * kScreenAnimationFrameHeight) {
        DebugLog(0, "[SetScreenAnimation] %s (%d x %d) does not hold %d frames of %d x %d", pszBitmap,
                 pSource->m_nWidth, pSource->m_nHeight, nFrameCount, kScreenAnimationFrameWidth,
                 kScreenAnimationFrameHeight);
        return false;
    }
    s_pScreenAnimation = std::make_unique<CXAnimation>();
    // Until here an early return frees the surface through pSource; release hands it over, and
    // m_bOwnsSource below makes the animation responsible for it.
    s_pScreenAnimation->Setup(pSource.release(), kScreenAnimationFrameWidth, kScreenAnimationFrameHeight, 0, 0,
                              nFrameCount, kScreenAnimationFramesPerRow);
    s_pScreenAnimation->m_bOwnsSource = 1;
    s_pScreenAnimation->m_dwPeriod = kScreenAnimationFramePeriod;
    RedrawScreenAnimationPlace();
    return true;
}

// The pointer is only borrowed: the next SetScreenAnimation or FreeScreenAnimation destroys the
// animation behind it.
CXAnimation* GetScreenAnimation() { return s_pScreenAnimation.get(); }

// Does not touch the title bar; SetScreenAnimation with a null name also restores the background.
void FreeScreenAnimation() { s_pScreenAnimation.reset(); }
