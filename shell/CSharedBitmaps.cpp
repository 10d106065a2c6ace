/*
 * Loads the shared pictures from the archive, keeps them in owning pointers and hands out plain
 * pointers to them. LoadAnimation builds on LoadSurface, and a failure in either clears
 * m_bComplete and yields null, while LoadBitmaps carries on with the rest. Pointers given out by
 * the getters are good only until the next LoadBitmaps or FreeBitmaps, since loading starts by
 * freeing everything. The mouse pointer is a chosen kind plus a hot spot, which SetMousePointer
 * stores and DrawMousePointer applies.
 */
#include "shell/CSharedBitmaps.h"

#include "common/DebugLog.h"

namespace {

struct SharedBitmap {
    const char* pszName;
    bool bColourKey;
};

// In load order; the empty shading strip follows "icnPos.bmp".
const SharedBitmap kBitmapsBeforeStrip[] = {
    {"btnTree.bmp", true},  {"btnPTab.bmp", true}, {"btnTog.bmp", true},   {"btnTog2.bmp", true},
    {"btnYesNo.bmp", true}, {"btnSort.bmp", true}, {"btnASort.bmp", true}, {"bgPopup.bmp", false},
    {"bgGraph.bmp", true},  {"ShdPitch.bmp", true}, {"btnNP2.bmp", true},  {"Flags.bmp", true},
    {"Role.bmp", true},     {"icnPos.bmp", true}};
const SharedBitmap kBitmapsAfterStrip[] = {
    {"SBButton.bmp", true}, {"SBHouse2.bmp", true}, {"SBThumb.bmp", true}, {"SBAThmb.bmp", true}, {"btnRate.bmp", true}, {"btnPopTab.bmp", true}};

struct SpriteImage {
    const char* pszName;
    int nFrameWidth;
    int nFrameHeight;
};
// The list icons are 12 x 13; each image holds as many frames as fit in a row.
const SpriteImage kSprites[] = {
    {"sldTrain.bmp", 8, 18}, {"icnRtrd.bmp", 12, 13},  {"icnTick.bmp", 12, 13},  {"icnCross.bmp", 12, 13},
    {"icnCupS.bmp", 12, 13}, {"icnCupG.bmp", 12, 13},  {"icnFrien.bmp", 12, 13}, {"icnPOff.bmp", 12, 13},
    {"icnFAid.bmp", 12, 13}, {"icnInj.bmp", 12, 13},   {"icnYelow.bmp", 12, 13}, {"icnRed.bmp", 12, 13},
    {"icnStar.bmp", 12, 13}, {"icnEC.bmp", 12, 13},    {"icnPermt.bmp", 12, 13}, {"icnScout.bmp", 12, 13},
    {"icnFax.bmp", 12, 13},  {"icnTranb.bmp", 12, 13}, {"icnTranL.bmp", 12, 13}, {"icnLoanI.bmp", 12, 13},
    {"icnLoanO.bmp", 12, 13}, {"icnFree.bmp", 12, 13}, {"icnPend.bmp", 12, 13},
    // The team value's marker of the match orders.
    {"icnTVal.bmp", 9, 16}};

struct CursorImage {
    const char* pszName;
    int nFrameWidth;
    int nFrameHeight;
    int nFrames;
    int nPerRow;
};
// The index here is the kind that SetMousePointer takes, so the order of the entries must not
// change.
const CursorImage kCursors[CSharedBitmaps::kCursorKinds] = {
    {"curX1.bmp", 12, 20, 1, 1},    {"curX2.bmp", 20, 27, 4, 4},    {"curEdit2.bmp", 28, 28, 16, 4},
    {"curGrab.bmp", 24, 29, 1, 1},  {"curDGrab.bmp", 30, 36, 4, 4}, {"curSpin.bmp", 26, 22, 1, 1}};
const CursorImage kCaret = {"curEdit.bmp", 3, 14, 2, 1};

constexpr int kShadingWidth = 640;
constexpr int kShadingHeight = 42;

}  // namespace

std::unique_ptr<CXSurface> CSharedBitmaps::LoadSurface(CFileManager& archive, const char* pszName, bool bColourKey)
{
    long nSize = 0;
    bool bFound = false;
    FILE* pFile = archive.Get(pszName, &nSize, &bFound);
    auto pSurface = std::make_unique<CXSurface>();
    if (!bFound || !pFile || !pSurface->CreateFromBitmap(pFile, true, bColourKey, nSize)) {
        DebugLog(1, "[CSharedBitmaps::LoadBitmaps] '%s' could not be loaded", pszName);
        m_bComplete = false;
        return nullptr;
    }
    return pSurface;
}

std::unique_ptr<CXAnimation> CSharedBitmaps::LoadAnimation(CFileManager& archive, const char* pszName,
                                                           int nFrameWidth, int nFrameHeight, int nFrames, int nPerRow)
{
    std::unique_ptr<CXSurface> pSurface = LoadSurface(archive, pszName, true);
    if (!pSurface)
        return nullptr;
    // The row count is rounded up: the caret's 2 frames at 1 per row need 2 rows, so 3 x 28
    // pixels. A smaller picture is refused because its last frames would lie outside it.
    if (pSurface->GetWidth() < nFrameWidth * nPerRow ||
        pSurface->GetHeight() < nFrameHeight * ((nFrames + nPerRow - 1) / nPerRow)) {
        DebugLog(1, "[CSharedBitmaps::LoadBitmaps] '%s' is %dx%d, too small for its frames", pszName,
                 pSurface->GetWidth(), pSurface->GetHeight());
        m_bComplete = false;
        return nullptr;
    }
    auto pAnimation = std::make_unique<CXAnimation>();
    // release gives up the surface here, and the owner flag set next marks the animation as
    // holding it from then on.
    pAnimation->Setup(pSurface.release(), nFrameWidth, nFrameHeight, 0, 0, nFrames, nPerRow);
    pAnimation->m_bOwnsSource = 1;
    return pAnimation;
}

bool CSharedBitmaps::LoadBitmaps(CFileManager& archive)
{
    // Freeing first makes a second load start empty; m_Flags would otherwise grow by another full
    // row of cells.
    FreeBitmaps();
    m_bComplete = true;
    for (int nKind = 0; nKind < kCursorKinds; ++nKind) {
        const CursorImage& c = kCursors[nKind];
        m_Cursors[nKind] = LoadAnimation(archive, c.pszName, c.nFrameWidth, c.nFrameHeight, c.nFrames, c.nPerRow);
    }
    for (const SharedBitmap& b : kBitmapsBeforeStrip)
        if (auto pSurface = LoadSurface(archive, b.pszName, b.bColourKey))
            m_Bitmaps[b.pszName] = std::move(pSurface);
    // One flag is cut for each whole 16-pixel cell, counted from the picture's width: 1632 pixels
    // give cells 0 to 101. A picture that is missing or lower than 11 pixels gives none.
    if (CXSurface* pFlags = GetBitmap("Flags.bmp"))
        for (int n = 0; (n + 1) * kFlagWidth <= pFlags->GetWidth() && pFlags->GetHeight() >= kFlagHeight; ++n) {
            // These animations all point to the one surface held by m_Bitmaps, so the owner flag
            // is not set for them.
            m_Flags.push_back(std::make_unique<CXAnimation>());
            m_Flags.back()->Setup(pFlags, kFlagWidth, kFlagHeight, n * kFlagWidth, 0, 1, 1);
        }
    m_pShading = std::make_unique<CXSurface>();
    if (!m_pShading->Create(kShadingWidth, kShadingHeight, true, false))
        m_bComplete = false;
    for (const SharedBitmap& b : kBitmapsAfterStrip)
        if (auto pSurface = LoadSurface(archive, b.pszName, b.bColourKey))
            m_Bitmaps[b.pszName] = std::move(pSurface);
    for (const SpriteImage& s : kSprites) {
        // Frames per row from the image's own width, found once it is read.
        auto pAnimation = LoadAnimation(archive, s.pszName, s.nFrameWidth, s.nFrameHeight, 1, 1);
        if (!pAnimation)
            continue;
        // The size check for a single frame has passed, so at least one fits. A 60 x 26 picture of
        // 12 x 13 frames has 5 per row and 2 rows, 10 frames in all.
        const int nPerRow = pAnimation->m_pSource->GetWidth() / s.nFrameWidth;
        pAnimation->m_nFramesPerRow = nPerRow;
        pAnimation->m_nFrameCount = nPerRow * (pAnimation->m_pSource->GetHeight() / s.nFrameHeight);
        m_Sprites[s.pszName] = std::move(pAnimation);
    }
    m_pCaret = LoadAnimation(archive, kCaret.pszName, kCaret.nFrameWidth, kCaret.nFrameHeight, kCaret.nFrames,
                             kCaret.nPerRow);
    return m_bComplete;
}

void CSharedBitmaps::FreeBitmaps()
{
    // The flags go first because they point to the surface of "Flags.bmp", which the next line
    // frees.
    m_Flags.clear();
    m_Bitmaps.clear();
    m_Sprites.clear();
    m_pShading.reset();
    for (auto& pCursor : m_Cursors)
        pCursor.reset();
    m_pCaret.reset();
    m_nCursorKind = 0;
}

CXSurface* CSharedBitmaps::GetBitmap(const char* pszName) const
{
    const auto found = m_Bitmaps.find(pszName);
    return found == m_Bitmaps.end() ? nullptr : found->second.get();
}

CXAnimation* CSharedBitmaps::GetNationFlag(int nNationality) const
{
    // Cell 0 is cut with the others but not given out, as nationalities start at 1.
    return nNationality >= 1 && static_cast<size_t>(nNationality) < m_Flags.size()
               ? m_Flags[static_cast<size_t>(nNationality)].get()
               : nullptr;
}

CXAnimation* CSharedBitmaps::GetSprite(const char* pszName) const
{
    const auto found = m_Sprites.find(pszName);
    return found == m_Sprites.end() ? nullptr : found->second.get();
}

void CSharedBitmaps::SetMousePointer(int nKind, int nHotX, int nHotY)
{
    // GetMousePointer indexes m_Cursors without a check, so m_nCursorKind must stay from 0 to 5.
    if (nKind < 0 || nKind >= kCursorKinds) {
        DebugLog(1, "[CGame::SetMousePointer] Unknown Stock Mouse Object!");
        return;
    }
    m_nCursorKind = nKind;
    m_nHotX = nHotX;
    m_nHotY = nHotY;
}

void CSharedBitmaps::DrawMousePointer(CXSurface* pTarget, int nMouseX, int nMouseY)
{
    // A pointer picture that did not load is null here, and nothing is drawn.
    if (CXAnimation* pCursor = GetMousePointer())
        pCursor->Draw(pTarget, nMouseX - m_nHotX, nMouseY - m_nHotY, true);
}
