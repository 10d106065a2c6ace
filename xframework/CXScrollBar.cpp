/*
 * Converts between a target's first visible line and the place of a thumb on a track, in both
 * directions. The target reports through SetRange and SetPos, which work out the thumb's edges and
 * pass them to DrawThumb, and that redraws when they changed. Mouse input runs the other way: a
 * drag calls ScrollToLine, an arrow ScrollByLine, and a held track sends page keys to the linked
 * control from Paint. Thumb and track edges are in the owner's client coordinates, while mouse y
 * values arrive relative to the bar.
 */
#include "xframework/CXScrollBar.h"

#include "xframework/CXButton.h"
#include "xframework/CXClient.h"

#include "common/DebugLog.h"

#include <algorithm>
#include <vector>

namespace {
constexpr uint32_t kArrowRepeatDelay = 250;
constexpr uint32_t kArrowRepeatStep = 20;
// The track bitmap: a top piece, one middle row repeated, a bottom piece.
constexpr int kTrackTopRows = 8;
constexpr int kTrackMiddleRow = 8;
constexpr int kTrackBottomRows = 8;
// The thumb bitmap: 12 pixels a look, released at x 0 and pressed at x 12,
// a cap of 4 rows, one middle row repeated, a cap of 4 rows.
constexpr int kThumbWidth = 12;
constexpr int kThumbCapRows = 4;
constexpr int kThumbMiddleRow = 4;
constexpr int kThumbInset = 2;

// Returns null alike for no lookup function, no bitmap and a bitmap without a surface, so callers
// can use m_pSurface after a single test.
CXSurface* SharedBitmap(const char* pszName)
{
    CXSurface* pSurface = g_pfnSharedBitmap ? g_pfnSharedBitmap(pszName) : nullptr;
    return pSurface && pSurface->m_pSurface ? pSurface : nullptr;
}

// Lays a strip bitmap down a column: caps from its top and bottom, the
// middle row repeated between them.
void DrawStrip(plat::Surface& dest, const plat::Surface& strip, int nSourceX, int nWidth, int x, int nTop,
               int nHeight, int nCapRows, int nMiddleRow, int nBottomCapTop)
{
    if (nHeight <= 0)
        return;
    // Short strips give up cap rows before anything overlaps: with caps of 4, a height of 12 is
    // drawn as 4 + 4 middle + 4, and a height of 5 as 2 + 0 + 3.
    const int nTopRows = std::min(nCapRows, nHeight / 2);
    const int nBottomRows = std::min(nCapRows, nHeight - nTopRows);
    const uint32_t dwFlags = plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT;
    const plat::Rect rcTop{nSourceX, 0, nSourceX + nWidth, nTopRows};
    dest.bltFast(x, nTop, strip, &rcTop, dwFlags);
    const plat::Rect rcMiddle{nSourceX, nMiddleRow, nSourceX + nWidth, nMiddleRow + 1};
    for (int y = nTop + nTopRows; y < nTop + nHeight - nBottomRows; ++y)
        dest.bltFast(x, y, strip, &rcMiddle, dwFlags);
    // A shortened bottom cap keeps its last rows, so the strip's closing edge is still drawn: with
    // the cap at rows 5 to 8 and 3 rows to draw, rows 6 to 8 are used.
    const plat::Rect rcBottom{nSourceX, nBottomCapTop + nCapRows - nBottomRows, nSourceX + nWidth,
                              nBottomCapTop + nCapRows};
    dest.bltFast(x, nTop + nHeight - nBottomRows, strip, &rcBottom, dwFlags);
}
}  // namespace

// Arrows() asks the owner, so an owner that is set must still be alive when the bar is destroyed.
CXScrollBar::~CXScrollBar()
{
    // The arrows belong to the owner and outlive the bar when it goes first.
    for (CXButton* pButton : Arrows())
        pButton->m_pLinkedScrollBar = nullptr;
}

std::vector<CXButton*> CXScrollBar::Arrows() const
{
    // The owner may have removed an arrow on its own.
    std::vector<CXButton*> arrows;
    for (CXButton* pButton : {m_pUpButton, m_pDownButton})
        if (pButton && m_pOwner && m_pOwner->ControlType(pButton) == XCONTROL_BUTTON)
            arrows.push_back(pButton);
    return arrows;
}

void CXScrollBar::Create(uint32_t dwUpID, uint32_t dwDownID, int nButtonSize, bool bExtraTop, uint8_t byOption)
{
    m_dwUpID = dwUpID;
    m_dwDownID = dwDownID;
    m_nButtonSize = nButtonSize;
    m_bExtraTop = bExtraTop ? 1 : 0;
    m_byOption = byOption;
    m_bVisible = 0;
    // The buttons stand outside the track: for a track from 40 to 200 and size 16, the upper one
    // covers 24 to 40 and the lower one 200 to 216. The track must therefore have its rectangle
    // before this call.
    if (nButtonSize > 0 && m_pOwner) {
        CXSurface* pArrows = SharedBitmap("SBButton.bmp");
        const struct {
            CXButton** ppButton;
            uint32_t dwID;
            int nTop;
            int nSourceY;
        } arrows[] = {{&m_pUpButton, dwUpID, m_nTop - nButtonSize, 0},
                      {&m_pDownButton, dwDownID, m_nBottom, nButtonSize}};
        for (const auto& arrow : arrows) {
            auto* pButton = static_cast<CXButton*>(
                m_pOwner->AddControlXYWH(XCONTROL_BUTTON, m_nLeft, arrow.nTop, kTrackWidth, nButtonSize,
                                         arrow.dwID, nullptr));
            if (!pButton)
                continue;
            // Hidden like the bar itself; Show brings the arrows and the bar up together.
            pButton->m_bVisible = 0;
            pButton->SetBitmap(pArrows, 0, arrow.nSourceY, false, true);
            pButton->m_dwRepeatDelay = kArrowRepeatDelay;
            pButton->m_dwRepeatStep = kArrowRepeatStep;
            // The button keeps a plain pointer to the bar, which the destructor has to clear.
            pButton->m_pLinkedScrollBar = this;
            *arrow.ppButton = pButton;
        }
    }
    m_nThumbTop = m_nTop;
    m_nThumbBottom = m_nBottom;
    m_nMinimum = 0;
    m_nMaximum = 100;
    m_nRange = 100;
    if (m_pBitmap && m_pBitmap->m_pSurface)
        m_pBitmap->m_pSurface->setColorKey(static_cast<uint16_t>(m_pBitmap->ColorMatch(0x00FF00FF)));
    m_nPosition = 0;
}

void CXScrollBar::SetLinkedControl(CXControl* pControl, CXScrollTarget* pTarget)
{
    m_pLinkedControl = pControl;
    m_pTarget = pTarget;
}

void CXScrollBar::SetRange(int nMinimum, int nMaximum)
{
    m_nMinimum = nMinimum;
    // A maximum below the minimum is raised to it, which keeps the bounds valid for std::clamp in
    // SetPos.
    m_nMaximum = std::max(nMinimum, nMaximum);
    m_nRange = m_nMaximum - m_nMinimum;
    // Only a position that fell outside is corrected and drawn: at position 40, a new range of 0
    // to 30 moves it to 30, while 0 to 60 leaves the thumb as it is.
    if (m_nPosition < m_nMinimum || m_nPosition > m_nMaximum)
        SetPos(m_nPosition, true);
}

// The comparison is strict, so some track remains: with arrows 16 high, a target of 32 does not
// fit and one of 33 does. Without an upper arrow, every height fits.
bool CXScrollBar::FitsBeside(int nTargetHeight) const
{
    return !m_pUpButton || nTargetHeight > 2 * m_pUpButton->Height();
}

// True without a target too, which makes the thumb fill the whole track.
bool CXScrollBar::AllInView() const
{
    return !m_pTarget || m_pTarget->ScrollLineCount() <= m_pTarget->ScrollVisibleLines();
}

// With 100 lines and 20 visible this is 80, the first line that brings the last one to the bottom
// of the view.
int CXScrollBar::LargestFirstLine() const
{
    return m_pTarget ? std::max(0, m_pTarget->ScrollLineCount() - m_pTarget->ScrollVisibleLines()) : 0;
}

int CXScrollBar::ThumbHeight() const
{
    const int nTrack = Height();
    // Past this test there is a target with more lines than it shows, so the division below has a
    // target to ask and a divisor above zero for a visible count of zero or more.
    if (AllInView())
        return nTrack;
    // As much of the track as the view shows of the lines.
    const int nThumb = static_cast<int>(static_cast<int64_t>(nTrack) * m_pTarget->ScrollVisibleLines() /
                                        m_pTarget->ScrollLineCount());
    // On a track of 200, 20 of 100 lines give a thumb of 40; 5 of 1000 give 1, raised to 16. A
    // track shorter than 16 limits the thumb to its own height.
    return std::min(nTrack, std::max(kMinimumThumb, nThumb));
}

int CXScrollBar::TrackLength() const { return Height() - ThumbHeight(); }

// Never scrolls the target, so a target can call it while scrolling without starting a loop.
// Without bRedraw the position is only stored, and the thumb catches up at a later SetPos or Show.
bool CXScrollBar::SetPos(int nPosition, bool bRedraw)
{
    m_nPosition = std::clamp(nPosition, m_nMinimum, m_nMaximum);
    if (!bRedraw)
        return true;
    // A linked view's last first line puts the thumb at the bottom.
    const int nSpan = m_pTarget ? LargestFirstLine() : m_nRange;
    if (AllInView() || nSpan <= 0) {
        DrawThumb(m_nTop, m_nBottom, false);
        return true;
    }
    // With 80 as the last first line, a track of 200 and a thumb of 40, position 40 gives 0.5 of
    // the 160 pixels of travel, so the thumb starts 80 below the track's top. The cap at 1.0 holds
    // it at the bottom for larger positions.
    const float fPlace =
        std::min(1.0f, static_cast<float>(m_nPosition - m_nMinimum) / static_cast<float>(nSpan));
    const int nTop = m_nTop + static_cast<int>(fPlace * static_cast<float>(TrackLength()));
    DrawThumb(nTop, nTop + ThumbHeight(), false);
    return true;
}

void CXScrollBar::DrawThumb(int nTop, int nBottom, bool bForce)
{
    // A hidden bar does not record the new edges either, which is why Show calls SetPos again.
    if (!m_bVisible)
        return;
    // Enforces the minimum height, then slides a thumb that overshoots back up: on a track from 0
    // to 100, a request for 95 to 100 becomes 95 to 111 and then 84 to 100.
    nBottom = std::max(nBottom, nTop + kMinimumThumb);
    if (nBottom > m_nBottom) {
        nTop -= nBottom - m_nBottom;
        nBottom = m_nBottom;
    }
    nTop = std::max(nTop, m_nTop);
    // bForce serves the press and the release, where the thumb's look changes but its place does
    // not.
    if (!bForce && nTop == m_nThumbTop && nBottom == m_nThumbBottom)
        return;
    m_nThumbTop = nTop;
    m_nThumbBottom = nBottom;
    Draw();
}

void CXScrollBar::Draw()
{
    // Track and thumb go on the drawing surface only: the owner's background
    // keeps what lies under the bar, which hiding it brings back.
    if (!m_bVisible || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    // The strips are drawn with a colour key, so the old thumb would remain visible through their
    // keyed pixels unless the background were restored first.
    if (m_pOwner)
        m_pOwner->RestoreBackground(m_nLeft, m_nTop, Width(), Height());
    plat::Surface& dest = *m_pDrawingSurface->m_pSurface;
    if (CXSurface* pTrack = SharedBitmap("SBHouse2.bmp"))
        DrawStrip(dest, *pTrack->m_pSurface, 0, std::min(kTrackWidth, Width()), m_nLeft, m_nTop, Height(),
                  kTrackTopRows, kTrackMiddleRow, kTrackMiddleRow + 1);
    // The inset applies at both ends, so a thumb of the minimum 16 is drawn 12 rows tall, while
    // the area that accepts a press keeps all 16.
    if (CXSurface* pThumb = SharedBitmap("SBThumb.bmp"))
        DrawStrip(dest, *pThumb->m_pSurface, m_bThumbDragging ? kThumbWidth : 0, kThumbWidth, m_nLeft + kThumbInset,
                  m_nThumbTop + kThumbInset, m_nThumbBottom - m_nThumbTop - 2 * kThumbInset, kThumbCapRows,
                  kThumbMiddleRow, kThumbMiddleRow + 1);
    m_bAnimationRedrawPending = 1;
}

void CXScrollBar::OnScrollButton(uint32_t dwID)
{
    if (dwID != m_dwUpID && dwID != m_dwDownID) {
        DebugLog(0, "Unknown scroll button clicked!");
        return;
    }
    if (m_pTarget)
        m_pTarget->ScrollByLine(dwID == m_dwUpID ? -1 : 1);
}

void CXScrollBar::Show(bool bVisible, bool bRedraw)
{
    for (CXButton* pButton : Arrows())
        pButton->Show(bVisible, bRedraw);
    // Has to precede SetPos, because DrawThumb does nothing while m_bVisible is 0.
    CXControl::Show(bVisible, bRedraw);
    // The thumb where the position puts it now; drawn again only if it moved.
    if (bVisible)
        SetPos(m_nPosition, true);
}

void CXScrollBar::Paint()
{
    CXControl::Paint();
    // Paging ends by itself once the thumb covers the pressed point, since neither branch below
    // then applies; releasing the button ends it sooner.
    if (!m_bTrackPressed || !m_pLinkedControl)
        return;
    // Holding the track pages towards the press on every frame.
    if (m_nTrackPressY < m_nThumbTop)
        m_pLinkedControl->OnKeyDown(plat::VK_PRIOR, 1, 0);
    else if (m_nTrackPressY >= m_nThumbBottom)
        m_pLinkedControl->OnKeyDown(plat::VK_NEXT, 1, 0);
}

void CXScrollBar::OnLButtonDown(uint32_t flags, int x, int y)
{
    Capture();
    const int nClientY = y + m_nTop;
    if (nClientY >= m_nThumbTop && nClientY < m_nThumbBottom) {
        m_bThumbDragging = 1;
        if (m_pOwner)
            m_pOwner->OnBeginScroll(m_dwID);
        // Remembers where within the thumb it was taken, so it does not jump to the pointer: a
        // press at 58 on a thumb starting at 50 keeps 8 pixels throughout the drag.
        m_nGrabOffset = nClientY - m_nThumbTop;
        DrawThumb(m_nThumbTop, m_nThumbBottom, true);
    } else {
        m_bTrackPressed = 1;
        m_nTrackPressY = nClientY;
    }
    CXControl::OnLButtonDown(flags, x, y);
}

void CXScrollBar::OnMouseMove(uint32_t flags, int x, int y)
{
    if (!m_bThumbDragging) {
        CXControl::OnMouseMove(flags, x, y);
        return;
    }
    const int nThumb = ThumbHeight(), nLength = TrackLength();
    const int nTop = std::clamp(y + m_nTop - m_nGrabOffset, m_nTop, m_nBottom - nThumb);
    // Also keeps a thumb that fills the track, with no travel, from causing a division by zero
    // below.
    if (nTop == m_nThumbTop || nLength <= 0)
        return;
    const float fPlace = static_cast<float>(nTop - m_nTop) / static_cast<float>(nLength);
    const int nSpan = m_pTarget ? LargestFirstLine() : m_nRange;
    const float fPosition = std::min(fPlace * static_cast<float>(nSpan) + static_cast<float>(m_nMinimum),
                                     static_cast<float>(LargestFirstLine()));
    const int nPosition = static_cast<int>(fPosition);
    const bool bChanged = nPosition != m_nPosition;
    if (bChanged) {
        // Stored before the target hears of it. If the target answers with SetPos, the thumb jumps
        // to the place of the whole line, and the DrawThumb below puts it back under the pointer.
        m_nPosition = nPosition;
        if (m_pTarget)
            m_pTarget->ScrollToLine(nPosition);
        m_bThumbMoved = 1;
    }
    // The thumb follows the pointer, not the rounded line.
    DrawThumb(nTop, nTop + nThumb, false);
    if (bChanged && m_pOwner)
        m_pOwner->OnScroll(m_dwID);
}

void CXScrollBar::OnLButtonUp(uint32_t /*flags*/, int /*x*/, int /*y*/)
{
    if (m_bThumbDragging) {
        // Cleared before the forced draw, which then picks the released look.
        m_bThumbDragging = 0;
        m_bThumbMoved = 0;
        if (m_pOwner)
            m_pOwner->OnEndScroll(m_dwID);
        DrawThumb(m_nThumbTop, m_nThumbBottom, true);
    }
    m_bTrackPressed = 0;
    // Runs after a press on the track as well as after a drag, so the keyboard goes back to the
    // scrolled control.
    if (m_pOwner && m_pLinkedControl)
        m_pOwner->SetFocus(m_pLinkedControl);
    Release();
}

void CXScrollBar::Move(int x, int y, int nWidth, int nHeight, bool bRedraw)
{
    CXControl::Move(x, y, nWidth, nHeight, bRedraw);
    for (CXButton* pButton : Arrows())
        pButton->Move(x, pButton == m_pUpButton ? y - m_nButtonSize : y + nHeight, kTrackWidth, m_nButtonSize,
                      bRedraw);
    // An empty thumb matches no real one, so the next DrawThumb on a visible bar draws even if the
    // thumb returns to its former place.
    m_nThumbTop = m_nThumbBottom = m_nTop;
}

void CXScrollBar::MoveBeside(int x, int nTop, int nBottom, bool bRedraw)
{
    const int nButton = m_pUpButton ? m_pUpButton->Height() : 0;
    // For a target from 0 to 200 with arrows of 16, the track runs from 16 to 184; the extra top
    // moves its start to 32 and leaves the lower end at 184.
    const int nTrackTop = nTop + nButton * (m_bExtraTop ? 2 : 1);
    Move(x, nTrackTop, kTrackWidth, nBottom - nButton - nTrackTop, bRedraw);
}
