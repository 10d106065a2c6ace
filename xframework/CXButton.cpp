/*
 * Draws a button in one of several modes and turns mouse input into reports. The setters choose
 * the mode, the face and the caption and redraw; Draw picks the picture from the pressed and
 * highlighted flags. A press captures the mouse and starts the repeat clock, Paint sends repeated
 * reports while the button stays pressed, and the release settles the toggle state, informs linked
 * controls and reports the click. Coordinates given to the mouse methods are relative to the
 * button.
 */
#include "xframework/CXButton.h"

#include "xframework/CXClient.h"
#include "xframework/CXEdit.h"
#include "xframework/CXGraph.h"
#include "xframework/CXScrollBar.h"
#include "xframework/ClientText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr COLORREF kCaptionColour = 0x00FFFFFF;
constexpr COLORREF kPressedCaptionColour = 0x00A0A0A0;
// Room the icon takes at the caption's left.
constexpr int kIconIndent = 16;
}  // namespace

bool CXButton::Create(uint32_t dwID, int nLeft, int nTop, int nRight, int nBottom, CXClient* pOwner,
                      const char* pszBitmapName, CXSurface* pDrawingSurface)
{
    if (!CXControl::Create(dwID, nLeft, nTop, nRight, nBottom, pOwner, pszBitmapName, pDrawingSurface))
        return false;
    m_hFont = g_hButtonFont;
    // The mode alone shows nothing: outside MODE_PLAIN, Draw returns until m_pFace is set.
    m_byMode = pszBitmapName ? MODE_BITMAP : MODE_PLAIN;
    return true;
}

void CXButton::TakeCaption()
{
    m_szCaption[0] = '\0';
    m_pszSecondLine = nullptr;
    m_bHasCaption = 0;
    m_bTwoLineCaption = 0;
    const char* pszText = g_pfnControlCaptionText ? g_pfnControlCaptionText(m_dwID) : nullptr;
    if (!pszText || !*pszText)
        return;
    // A longer text is cut to fit the buffer.
    std::snprintf(m_szCaption, sizeof m_szCaption, "%s", pszText);
    m_bHasCaption = 1;
    // The tab splits the caption in place: "Save\tgame" becomes "Save" and "game". m_pszSecondLine
    // points into m_szCaption, so code that rewrites the buffer must reset it, as SetText does.
    if (char* pTab = std::strchr(m_szCaption, '\t')) {
        *pTab = '\0';
        m_pszSecondLine = pTab + 1;
        m_bTwoLineCaption = 1;
    }
}

void CXButton::SetTextID(CXSurface* pFace, int nSourceY)
{
    m_byMode = MODE_TEXT;
    m_pFace = pFace;
    m_nSourceY = nSourceY;
    TakeCaption();
    Draw();
}

void CXButton::SetToggleTextID(CXSurface* pFace, int nSourceY, uint8_t byRadioGroup)
{
    m_byMode = MODE_TOGGLE;
    m_pFace = pFace;
    m_nSourceY = nSourceY;
    m_byRadioGroup = byRadioGroup;
    TakeCaption();
    Draw();
}

void CXButton::SetToggleTextID(CXSurface* pFace, int nSourceY, CXGraph* pGraph, int nGraphLine,
                               uint8_t byRadioGroup)
{
    // The link is stored first, then the other overload does the rest. Each click then shows or
    // hides this line of the graph.
    m_pLinkedGraph = pGraph;
    m_nGraphLine = nGraphLine;
    SetToggleTextID(pFace, nSourceY, byRadioGroup);
}

// Replaces the caption but not the mode. A tab is not split here, so the caption is one line; an
// empty result counts as no caption.
void CXButton::SetText(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(m_szCaption, sizeof m_szCaption, pszFormat, args);
    va_end(args);
    m_pszSecondLine = nullptr;
    m_bTwoLineCaption = 0;
    m_bHasCaption = m_szCaption[0] != '\0' ? 1 : 0;
    Draw();
}

void CXButton::SetBitmap(CXSurface* pFace, int nSourceX, int nSourceY, bool bHasHighlight, bool bHasPressed)
{
    m_byMode = MODE_BITMAP;
    m_pFace = pFace;
    m_nSourceX = nSourceX;
    m_nSourceY = nSourceY;
    m_bHasHighlightFrame = bHasHighlight ? 1 : 0;
    m_bHasPressedFrame = bHasPressed ? 1 : 0;
    Draw();
}

// Besides the look, this names the control that is told of a click and then gets the focus.
void CXButton::SetLinkedButton(CXControl* pLinked, CXSurface* pFace, int nHeaderSourceX, int nSourceY)
{
    m_byMode = MODE_LINKED;
    m_pLinkedControl = pLinked;
    m_pFace = pFace;
    m_nHeaderSourceX = nHeaderSourceX;
    m_nSourceY = nSourceY;
    Draw();
}

void CXButton::SetPressed(uint8_t bPressed)
{
    // An unchanged state costs no redraw; the next two setters work alike.
    if (bPressed == m_bPressed)
        return;
    m_bPressed = bPressed;
    Draw();
}

void CXButton::SetHighlighted(uint8_t bHighlighted)
{
    if (bHighlighted == m_bHighlighted)
        return;
    m_bHighlighted = bHighlighted;
    Draw();
}

void CXButton::SetChecked(uint8_t bChecked)
{
    if (bChecked == m_bChecked)
        return;
    m_bChecked = bChecked;
    Draw();
}

// The argument works against the name: true disables and hides the button, false enables and shows
// it. When disabling, Draw has to come before Show, because it draws nothing for a hidden button.
void CXButton::Enable(bool bDisable)
{
    const uint8_t byFlag = bDisable ? 1 : 0;
    m_bDisabled = byFlag;
    m_bPressed = byFlag;
    m_bHeldHidden = byFlag;
    Draw();
    // Hidden without a redraw: the pressed picture stays on the surface.
    Show(!bDisable, false);
}

// Copies a piece of the button's own size, unscaled, from the given corner of the face.
void CXButton::BlitLook(int nSourceX, int nSourceY, uint32_t dwFlags)
{
    const plat::Rect rc{nSourceX, nSourceY, nSourceX + Width(), nSourceY + Height()};
    m_pDrawingSurface->m_pSurface->bltFast(m_nLeft, m_nTop, *m_pFace->m_pSurface, &rc, dwFlags | plat::BLTFAST_WAIT);
}

void CXButton::BlitCaptionLook(bool bPressed)
{
    // The face holds the released look and the pressed one side by side.
    const int nLook = m_pFace->GetWidth() / 2, nWidth = Width();
    if (nWidth <= nLook) {
        BlitLook(bPressed ? nWidth : 0, m_nSourceY, plat::BLTFAST_SRCCOLORKEY);
        return;
    }
    // The edge, the bevel and a toggle's accent lie within the look's ends.
    constexpr int kEnd = 4;
    const int nFrom = bPressed ? nLook : 0;
    const auto piece = [&](int nSourceX, int nPieceWidth, int x) {
        const plat::Rect rc{nSourceX, m_nSourceY, nSourceX + nPieceWidth, m_nSourceY + Height()};
        m_pDrawingSurface->m_pSurface->bltFast(m_nLeft + x, m_nTop, *m_pFace->m_pSurface, &rc,
                                               plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
    };
    piece(nFrom, kEnd, 0);
    // A wide button keeps both ends and repeats the middle. With looks 100 wide and a button of
    // 250, middle pieces go to 4, 96 and 188, the last cut to 58, and the right end to 246. A look
    // must be wider than 8, or x would never move on.
    const int nMiddle = nLook - 2 * kEnd;
    for (int x = kEnd; x < nWidth - kEnd; x += nMiddle)
        piece(nFrom + kEnd, std::min(nMiddle, nWidth - kEnd - x), x);
    piece(nFrom + nLook - kEnd, kEnd, nWidth - kEnd);
}

void CXButton::DrawIcon()
{
    if (!m_pIcon || !m_pIcon->m_pSurface)
        return;
    const plat::Rect& r = m_rcIconSource;
    // m_rcIconSource keeps a width and height in right and bottom: {32, 0, 16, 16} means the
    // pixels from 32 to 48 across.
    const plat::Rect rc{r.left, r.top, r.left + r.right, r.top + r.bottom};
    m_pDrawingSurface->m_pSurface->bltFast(m_nLeft + m_nIconX, m_nTop + m_nIconY, *m_pIcon->m_pSurface, &rc,
                                           plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
}

void CXButton::Draw()
{
    if (!m_bVisible || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    if (m_byMode == MODE_PLAIN) {
        DrawIcon();
        m_bAnimationRedrawPending = 1;
        return;
    }
    // A button whose face was never given draws nothing.
    if (!m_pFace || !m_pFace->m_pSurface)
        return;
    const int nWidth = Width();
    switch (m_byMode) {
    case MODE_BITMAP: {
        // The colour key leaves parts of the old picture standing, so the background is put back
        // first.
        if (m_pOwner)
            m_pOwner->RestoreBackground(m_nLeft, m_nTop, nWidth, Height());
        // Frames lie side by side: normal, pressed, highlighted. At width 40 the highlight is 80
        // to the right, or 40 when there is no pressed frame. Pressed wins over highlighted.
        int nLookX = m_nSourceX;
        if (m_bPressed && m_bHasPressedFrame)
            nLookX += nWidth;
        else if (m_bHighlighted && m_bHasHighlightFrame)
            nLookX += m_bHasPressedFrame ? 2 * nWidth : nWidth;
        BlitLook(nLookX, m_nSourceY, plat::BLTFAST_SRCCOLORKEY);
        break;
    }
    case MODE_TEXT:
    case MODE_TOGGLE: {
        if (m_pOwner) {
            // The toggle look sits one pixel lower and further right when
            // released, so the background goes two pixels further.
            const int nGrow = m_byMode == MODE_TOGGLE && !m_bPressed ? 2 : 0;
            m_pOwner->RestoreBackground(m_nLeft, m_nTop, nWidth + nGrow, Height() + nGrow);
        }
        BlitCaptionLook(m_bPressed != 0);
        DrawIcon();
        if (m_bHasCaption)
            DrawCaption(m_pDrawingSurface, {m_nLeft, m_nTop, m_nRight, m_nBottom},
                        m_bPressed ? kPressedCaptionColour : kCaptionColour);
        break;
    }
    case MODE_LINKED:
        // Here the two looks lie one above the other, the released one at row 0. Without a colour
        // key the copy covers everything, so no background is restored.
        BlitLook(m_nHeaderSourceX, m_bPressed ? m_nSourceY : 0, plat::BLTFAST_NOCOLORKEY);
        break;
    default:
        break;
    }
    m_bAnimationRedrawPending = 1;
}

int CXButton::CaptionRoom() const { return Width() - (m_pIcon ? kIconIndent : 0); }

void CXButton::DrawCaption(CXSurface* pSurface, const plat::Rect& rc, COLORREF crColour)
{
    if (!pSurface || !pSurface->m_pSurface)
        return;
    plat::DeviceContext* pDC = pSurface->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    if (m_hFont)
        pDC->selectFont(m_hFont);
    // A pressed caption moves one pixel right and down with the look.
    const int nShift = m_bPressed ? 1 : 0;
    const int nIndent = m_pIcon ? kIconIndent : 0;
    plat::Size size{0, 0};
    pDC->getTextExtentPoint(m_szCaption, static_cast<int>(std::strlen(m_szCaption)), &size);
    const int nHeight = rc.bottom - rc.top;
    // With a height of 40 and text 12 high, one line starts at 13; of two lines the first starts
    // at 4 and the second at 24.
    const int nTextTop = m_bTwoLineCaption ? ((nHeight / 2) - size.cy) / 2 + rc.top : (nHeight - size.cy) / 2 + rc.top - 1;
    DrawTextCentredF(pDC, rc.left + nShift + nIndent, nTextTop + nShift, rc.right + nShift, nTextTop + size.cy + nShift,
                     crColour, "%s", m_szCaption);
    // The second line in the lower half as the first is in the upper one,
    // so that the two do not run into each other.
    if (m_bTwoLineCaption && m_pszSecondLine)
        DrawTextCentredF(pDC, rc.left + nShift + nIndent, nTextTop + nHeight / 2 + nShift, rc.right + nShift,
                         nTextTop + nHeight / 2 + size.cy + nShift, crColour, "%s", m_pszSecondLine);
    // Pairs with getDC above; a return added between them would keep the context held.
    pSurface->m_pSurface->releaseDC(pDC);
}

// The owner is told last because it may remove the button, so nothing may touch a member after
// that call.
void CXButton::Report(uint32_t dwID)
{
    if (m_pLinkedScrollBar)
        m_pLinkedScrollBar->OnScrollButton(dwID);
    if (m_pLinkedEdit)
        m_pLinkedEdit->OnClicked(dwID);
    if (m_pOwner)
        m_pOwner->OnClicked(dwID);
}

void CXButton::OnLButtonUp(uint32_t /*flags*/, int x, int y)
{
    if (m_bDisabled)
        return;
    // The click sounds on every release, inside or outside.
    if (m_bClickSound && g_pfnPlayButtonClick)
        g_pfnPlayButtonClick();
    // A click needs a press that began on this button and a release inside it; the right and
    // bottom edges lie outside.
    const bool bClick = m_bHeld && x >= 0 && y >= 0 && x < Width() && y < Height();
    if (bClick) {
        // In a radio group a click can only switch on; a free toggle flips. This comes before the
        // graph step, which reads the new state.
        if (m_byMode == MODE_TOGGLE)
            m_bChecked = m_byRadioGroup ? 1 : (m_bChecked ? 0 : 1);
        if (m_pLinkedControl) {
            m_pLinkedControl->OnLinkedButtonClicked(m_dwID);
            if (m_pOwner)
                m_pOwner->SetFocus(m_pLinkedControl);
        }
        if (m_pLinkedGraph) {
            m_pLinkedGraph->SetSeriesHidden(m_nGraphLine, !m_bChecked);
            m_pLinkedGraph->Draw();
        }
    }
    // A checked toggle stays down; every other mode comes up, even after a release outside.
    m_bPressed = m_byMode == MODE_TOGGLE ? m_bChecked : 0;
    Draw();
    if (m_bHeld) {
        m_bHeld = 0;
        Release();
    }
    if (!bClick)
        return;
    uint32_t dwReportID = m_dwID;
    // Two buttons can share one place: this one hides, its sibling appears and becomes the hot
    // control, and the report carries the sibling's number. If no sibling is found, the button
    // reports its own.
    if (m_dwSwapID && m_pOwner) {
        if (CXControl* pSibling = m_pOwner->FindControl(m_dwSwapID)) {
            Show(false, true);
            pSibling->Show(true, true);
            m_pOwner->m_pHot = pSibling;
            dwReportID = m_dwSwapID;
        }
    }
    Report(dwReportID);
}

void CXButton::OnLButtonDblClk(uint32_t /*flags*/, int /*x*/, int /*y*/)
{
    if (m_pOwner)
        m_pOwner->OnDoubleClicked(m_dwID);
}

void CXButton::Paint()
{
    if (m_bVisible)
        DrawAnimation(m_nAnimationX + (m_bPressed ? m_byPressedShiftX : 0),
                      m_nAnimationY + (m_bPressed ? m_byPressedShiftY : 0), false);
    CXControl::Paint();
    // Repeats last: the owner may remove the button when told.
    if (!m_bVisible || !m_bPressed || m_bDisabled || m_dwRepeatDelay == 0)
        return;
    const uint32_t dwNow = g_pfnControlClock();
    // The wait must be exceeded, not just reached; the unsigned difference survives a wrap of the
    // clock.
    if (dwNow - m_dwLastFireTime <= m_dwCurrentDelay)
        return;
    // Repeats speed up, by a little less each time: a delay of 400 with step 50 gives waits of
    // 400, 350, 301 and 253. The tests stop both values at 0, where unsigned subtraction would
    // wrap.
    m_dwCurrentDelay = m_dwCurrentDelay > m_dwCurrentStep ? m_dwCurrentDelay - m_dwCurrentStep : 0;
    m_dwCurrentStep = m_dwCurrentStep > 0 ? m_dwCurrentStep - 1 : 0;
    // Stored before Report, since the button may be gone afterwards.
    m_dwLastFireTime = dwNow;
    Report(m_dwID);
}

void CXButton::DrawAnimations()
{
    DrawAnimation(m_nAnimationX + (m_bPressed ? m_byPressedShiftX : 0),
                  m_nAnimationY + (m_bPressed ? m_byPressedShiftY : 0), true);
}

void CXButton::OnLButtonDown(uint32_t flags, int x, int y)
{
    CXControl::OnLButtonDown(flags, x, y);
    if (m_bDisabled)
        return;
    m_bHeld = 1;
    // With the mouse captured, a release outside the button still arrives here.
    Capture();
    SetPressed(1);
    m_dwLastFireTime = g_pfnControlClock();
    // The first repeat waits the full delay from the press; a delay of 0 means no repeats.
    m_dwCurrentDelay = m_dwRepeatDelay;
    m_dwCurrentStep = m_dwRepeatStep;
}

void CXButton::OnMouseMove(uint32_t flags, int x, int y)
{
    SetHighlighted(1);
    // Dragging off lifts the button, which also halts the repeats in Paint, and coming back
    // presses it again. A toggle keeps its look until the release.
    if (m_bHeld && m_byMode != MODE_TOGGLE)
        SetPressed(x >= 0 && y >= 0 && x < Width() && y < Height() ? 1 : 0);
    CXControl::OnMouseMove(flags, x, y);
}

void CXButton::OnMouseLeave()
{
    // The highlight look ends with the pointer's visit.
    SetHighlighted(0);
    CXControl::OnMouseLeave();
}
