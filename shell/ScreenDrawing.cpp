/*
 * Keeps one background surface with its name and one colour swatch for the whole program, and
 * draws shading, kit colours, kit pictures and caption tabs onto surfaces the caller passes in.
 * Caption lists run from DrawCaptionTabs, which works out each tab's place, through
 * DrawCaptionTab, which fits the pieces to the width, to CopyPiece, which clips and copies them.
 * Boxes and text are drawn through a device context borrowed from the target surface and handed
 * back afterwards. The drawing functions return without drawing when a surface they need is null.
 */
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "xframework/CXClient.h"
#include "xframework/CXListBox.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr float kShadeFactor = 0.8f;
constexpr int kSwatchWidth = 64;
constexpr int kSwatchHeight = 17;

std::unique_ptr<CXSurface> g_pBackground;
std::string g_BackgroundName;

// A colour light enough to need a black frame.
bool IsLight(COLORREF crColour)
{
    return (plat::GetGValue(crColour) + plat::GetBValue(crColour)) / 3 > 127;
}

void DrawFramedBox(HDC hDC, int nLeft, COLORREF crColour)
{
    const COLORREF crFrame = IsLight(crColour) ? plat::RGB(0, 0, 0) : plat::RGB(255, 255, 255);
    // The whole 31 x 15 box is filled in the frame colour first; the 27 x 11 field painted over it
    // leaves a border two pixels wide on each side.
    DrawFilledRect(hDC, nLeft, 1, nLeft + 31, 16, crFrame);
    DrawFilledRect(hDC, nLeft + 2, 3, nLeft + 29, 14, crColour);
}

}  // namespace

bool SetBackgroundBitmap(const char* pszName)
{
    if (!pszName)
        return false;
    // The name is compared exactly, so the same bitmap in other letter case is loaded again.
    if (g_pBackground && g_BackgroundName == pszName)
        return true;
    // Loaded into a local first, so that a failed load leaves both the old surface and its name
    // untouched.
    std::unique_ptr<CXSurface> pSurface(LoadMainArchiveBitmap(pszName, false));
    if (!pSurface) {
        DebugLog(1, "[SetBackgroundBitmap] '%s' could not be loaded; the background stays '%s'", pszName,
                 g_BackgroundName.c_str());
        return false;
    }
    // This destroys the previous surface: a pointer taken earlier from GetBackgroundSurface must
    // not be used after a change of background.
    g_pBackground = std::move(pSurface);
    g_BackgroundName = pszName;
    return true;
}

// The surface stays owned here. The pointer holds until another bitmap is set or
// FreeBackgroundBitmap is called, so callers fetch it again rather than keep it.
CXSurface* GetBackgroundSurface()
{
    return g_pBackground.get();
}

const char* GetBackgroundName()
{
    return g_BackgroundName.c_str();
}

void FreeBackgroundBitmap()
{
    g_pBackground.reset();
    g_BackgroundName.clear();
}

void ShadeRectangle(CXSurface* pScreen, CXSurface* pShading, int x1, int y1, int x2, int y2)
{
    // A shading surface of zero width or height would give the loops below a step of 0, and they
    // would never end.
    if (!pScreen || !pShading || pShading->GetWidth() <= 0 || pShading->GetHeight() <= 0)
        return;
    const int nStepX = pShading->GetWidth();
    const int nStepY = pShading->GetHeight();
    // The last piece in each direction is cut to what remains. With a shading surface 64 wide, x
    // from 10 to 110 is covered by a piece of 64 at 10 and one of 36 at 74.
    for (int y = y1; y < y2; y += nStepY)
        for (int x = x1; x < x2; x += nStepX)
            pScreen->BlendBlt(pShading, pScreen, 0, 0, x, y, x, y, std::min(nStepX, x2 - x), std::min(nStepY, y2 - y),
                              kShadeFactor);
}

void DrawColourBoxes(CXSurface* pTarget, COLORREF crColour, COLORREF crSecond)
{
    if (!pTarget || !pTarget->GetSurface())
        return;
    std::unique_ptr<plat::DeviceContext> dc(pTarget->GetSurface()->getDC());
    if (!dc)
        return;
    DrawFramedBox(dc.get(), 1, crColour);
    DrawFramedBox(dc.get(), 33, crSecond);
    // The pointer is let go as the context is handed back, so that its destructor does not delete
    // the context as well.
    pTarget->GetSurface()->releaseDC(dc.release());
}

// A failed Create drops the surface again, so the call returns null and the next call makes a new
// attempt. DrawColourBoxes accepts that null and draws nothing.
CXSurface* GetColourSwatch()
{
    static std::unique_ptr<CXSurface> s_pSwatch;
    if (!s_pSwatch) {
        s_pSwatch = std::make_unique<CXSurface>();
        if (!s_pSwatch->Create(kSwatchWidth, kSwatchHeight, true, false))
            s_pSwatch.reset();
    }
    return s_pSwatch.get();
}

void DrawColourBoxes(COLORREF crColour, COLORREF crSecond)
{
    DrawColourBoxes(GetColourSwatch(), crColour, crSecond);
}

void DrawKitPicture(CXSurface* pTarget, CXSurface* pStrip, CXSurface* pMask, int nCell, int nWidth, int nHeight, int x,
                    int y, COLORREF crFirst, COLORREF crSecond, bool bKeyed)
{
    if (!pTarget || !pStrip || !pStrip->m_pSurface || nWidth <= 0 || nHeight <= 0)
        return;
    // The cell must fit the strip completely. In a strip 200 wide with cells of 64, cell 2 ends at
    // 192 and is used, while cell 3 would end at 256 and becomes cell 0.
    if (nCell < 0 || (nCell + 1) * nWidth > pStrip->m_nWidth)
        nCell = 0;
    // The recolouring works on a copy of the cell, so the strip keeps its white and red for the
    // next pair of colours.
    CXSurface kit;
    if (!kit.Create(nWidth, nHeight, true, true))
        return;
    const plat::Rect rcCell{nCell * nWidth, 0, (nCell + 1) * nWidth, nHeight};
    kit.m_pSurface->bltFast(0, 0, *pStrip->m_pSurface, &rcCell, plat::BLTFAST_WAIT);
    // ColorMatch turns the colours into the copy's own pixel values, which is what pixel and
    // setPixel work with. A COLORREF holds red in its low byte, so 0x0000FF is red.
    const auto wFirst = static_cast<uint16_t>(kit.ColorMatch(crFirst));
    const auto wSecond = static_cast<uint16_t>(kit.ColorMatch(crSecond));
    const auto wWhite = static_cast<uint16_t>(kit.ColorMatch(0xFFFFFF));
    const auto wRed = static_cast<uint16_t>(kit.ColorMatch(0x0000FF));
    for (int j = 0; j < nHeight; ++j)
        for (int i = 0; i < nWidth; ++i) {
            // Both tests use the value read before any change, so a first colour that is itself
            // red is not replaced by the second.
            const uint16_t wPixel = kit.m_pSurface->pixel(i, j);
            if (wPixel == wWhite)
                kit.m_pSurface->setPixel(i, j, wFirst);
            else if (wPixel == wRed)
                kit.m_pSurface->setPixel(i, j, wSecond);
        }
    // Shading comes after the recolouring: a shaded white or red would no longer equal the exact
    // values searched for above.
    if (pMask)
        kit.BltModulated(pMask, 0, 0);
    if (bKeyed)
        CXSurface::BlitKeyed(pTarget, &kit, x, y);
    else
        CXSurface::Blit(pTarget, &kit, x, y);
}

const char* GetHoardingBitmapName(const char* pszLanguage)
{
    // A null language becomes an empty string, which matches no entry and so ends in null.
    std::string upper(pszLanguage ? pszLanguage : "");
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented letters can be in a plain char.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::pair<const char*, const char*> names[] = {{"ENGLISH", "EHord.bmp"},
                                                         {"FRENCH", "FHord.bmp"},
                                                         {"GERMAN", "GHord.bmp"},
                                                         {"ITALIAN", "IHord.bmp"},
                                                         {"SPANISH", "SHord.bmp"}};
    for (const auto& [pszLanguageName, pszBitmap] : names)
        if (upper == pszLanguageName)
            return pszBitmap;
    return nullptr;
}

CXSurface* GetHoardingBitmap(const char* pszLanguage)
{
    const char* pszName = GetHoardingBitmapName(pszLanguage);
    // The caller gets null, with the same log line, for an unknown language and for a bitmap that
    // fails to load.
    CXSurface* pSurface = pszName ? LoadMainArchiveBitmap(pszName, false) : nullptr;
    if (!pSurface)
        DebugLog(1, "[GetHoardingBitmap] no hoarding bitmap for '%s'", pszLanguage ? pszLanguage : "");
    return pSurface;
}

namespace {

constexpr int kTabHeight = 16;
constexpr int kTabLeftColumn = 32;
// The left piece takes at most columns 32 to 58, which are 27, and so stops short of the stretched
// column 59.
constexpr int kTabLeftMost = 27;
constexpr int kTabMiddleColumn = 59;
constexpr int kTabRightColumn = 60;
constexpr int kTabRightWidth = 4;
// The caption starts this far into its tab.
constexpr int kTabCaptionIndent = 5;
// The tab is dark navy: its caption needs the off-white of text on dark panels.
constexpr COLORREF kTabCaptionColour = plat::RGB(242, 242, 234);

// Copies a column range of the source onto the target, keyed, cut to both.
void CopyPiece(CXSurface* pTarget, CXSurface* pSource, int nSourceX, int nWidth, int x, int y)
{
    plat::Rect source{nSourceX, 0, nSourceX + nWidth, std::min(kTabHeight, pSource->GetHeight())};
    if (!CXSurface::ClipToArea(source, x, y, pTarget->GetWidth(), pTarget->GetHeight()))
        return;
    pTarget->GetSurface()->bltFast(x, y, *pSource->GetSurface(), &source, plat::BLTFAST_SRCCOLORKEY);
}

CXControl* FindControl(CXClient* pClient, uint32_t dwID)
{
    for (int i = 0; i < pClient->GetControlCount(); ++i)
        if (CXControl* pControl = pClient->GetControl(i); pControl && pControl->GetID() == dwID)
            return pControl;
    return nullptr;
}

}  // namespace

void DrawCaptionTab(CXSurface* pTarget, CXSurface* pTabBitmap, plat::Font* pFont, int x, int y, int nWidth,
                    const char* pszText)
{
    // A width below the right end's 4 pixels is refused, which keeps the left piece's width from
    // going negative.
    if (!pTarget || !pTarget->GetSurface() || !pTabBitmap || !pTabBitmap->GetSurface() ||
        pTabBitmap->GetWidth() < kTabRightColumn + kTabRightWidth || nWidth < kTabRightWidth)
        return;
    // A tab 100 wide gets 27 pixels of left piece, 69 copies of the middle column and 4 of right
    // end; one 20 wide gets 16, none and 4.
    const int nLeftPiece = std::min(nWidth - kTabRightWidth, kTabLeftMost);
    CopyPiece(pTarget, pTabBitmap, kTabLeftColumn, nLeftPiece, x, y);
    for (int nColumn = x + nLeftPiece; nColumn < x + nWidth - kTabRightWidth; ++nColumn)
        CopyPiece(pTarget, pTabBitmap, kTabMiddleColumn, 1, nColumn, y);
    CopyPiece(pTarget, pTabBitmap, kTabRightColumn, kTabRightWidth, x + nWidth - kTabRightWidth, y);
    // An empty caption still leaves its tab drawn.
    if (!pszText || !*pszText)
        return;
    // A caption longer than its tab runs over the tab's end, where the next
    // drawing cuts it: said, so that a language's text can be made to fit.
    if (pFont && IsDebugLogOn()) {
        const int nRoom = nWidth - kTabCaptionIndent - kTabRightWidth;
        const int nNeeds = pFont->textWidth(pszText, static_cast<int>(std::strlen(pszText)));
        if (nNeeds > nRoom)
            DebugLog(1, "[DrawCaptionTab] caption tab '%s' needs %d of %d pixels", pszText, nNeeds, nRoom);
    }
    std::unique_ptr<plat::DeviceContext> dc(pTarget->GetSurface()->getDC());
    if (!dc)
        return;
    // The font, background mode and text colour found here are put back before the context is
    // returned.
    plat::Font* pOldFont = dc->selectFont(pFont);
    const int nOldMode = dc->setBkMode(plat::TRANSPARENT);
    const COLORREF crOldColour = dc->setTextColor(kTabCaptionColour);
    dc->textOut(x + kTabCaptionIndent, y + 1, pszText);
    dc->setTextColor(crOldColour);
    dc->setBkMode(nOldMode);
    dc->selectFont(pOldFont);
    pTarget->GetSurface()->releaseDC(dc.release());
}

void DrawCaptionTabs(CXClient* pClient, CXSurface* pTarget, CXSurface* pTabBitmap, plat::Font* pFont, int nTableSet,
                     const CAPTIONTAB* pEntries)
{
    if (!pEntries)
        return;
    for (const CAPTIONTAB* pEntry = pEntries; pEntry->nKind != 0; ++pEntry) {
        int x = pEntry->x;
        int y = pEntry->y;
        int nWidth = pEntry->nWidth;
        if (pEntry->nKind == 1) {
            CXControl* pControl = pClient ? FindControl(pClient, pEntry->dwControlID) : nullptr;
            // A missing control costs only its own tab; the rest of the list is still drawn.
            if (!pControl) {
                DebugLog(1, "[DrawCaptionTabs] no control %u for a caption tab", pEntry->dwControlID);
                continue;
            }
            x = pControl->m_nLeft;
            nWidth = pControl->Width();
            // A control with its top at 100 gets its 16-pixel tab at 83, leaving row 99 free; a
            // tree view's tab goes to 67 and a calendar's to 65.
            y = pControl->m_nTop - 17;
            if (pControl->m_dwType == XCONTROL_TREEVIEW)
                y -= 16;
            else if (pControl->m_dwType == XCONTROL_CALENDAR)
                y -= 18;
        } else if (pEntry->nKind != 2) {
            DebugLog(1, "[DrawCaptionTabs] caption tab of unknown kind %d ends the list", pEntry->nKind);
            return;
        }
        DrawCaptionTab(pTarget, pTabBitmap, pFont, x, y, nWidth, GetTableText(nTableSet, pEntry->nItem));
    }
}

CXSurface* GetCaptionTabBitmap()
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetBitmap("btnPTab.bmp") : nullptr;
}

void ApplyRatingsOption(CXListBox* pList)
{
    const auto* pGame = GetRunningGame();
    if (!pList || !pGame)
        return;
    const int nRatings = pGame->GetOptions().m_nRatings;
    // Any value other than 0 and 1 shows both number and bar.
    const uint8_t byWanted = nRatings == 0   ? VALUEBAR_DRAW_BAR
                             : nRatings == 1 ? VALUEBAR_DRAW_NUMBER
                                             : VALUEBAR_DRAW_NUMBER | VALUEBAR_DRAW_BAR;
    // Redrawing only on a change lets screens call this repeatedly at little cost.
    if (pList->m_byValueBarOptions != byWanted) {
        pList->m_byValueBarOptions = byWanted;
        pList->Redraw();
    }
}
