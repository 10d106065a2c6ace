/*
 * Keeps the open popups in one static stack and gives each of them opening, closing, dragging and
 * a drawn frame. Open notifies the client below, pushes the popup, then initialises and paints it;
 * Close notifies the client below, destroys, takes the popup off the stack and calls OnClosed
 * last. The lowest popup has g_pCurrentClient as the client below it. Mouse handlers let CXClient
 * act first and drag only with what it left unhandled.
 */
#include "xframework/CXPopup.h"

#include "xframework/CXButton.h"

#include "platform/DeviceContext.h"

#include "common/DebugLog.h"

#include <algorithm>

CXPopup* g_pMessageBoxPopup = nullptr;
CXPopup* g_pHelpPopup = nullptr;

namespace {
// Slots 0 to s_nTop hold the open popups and those above are null; s_nTop is -1 when none is open.
CXPopup* s_Stack[POPUP_STACK_SIZE] = {};
int s_nTop = -1;
}  // namespace

CXPopup::CXPopup() { m_dwPopup = 1; }

CXPopup* CXPopup::TopPopup() { return s_nTop >= 0 ? s_Stack[s_nTop] : nullptr; }

CXPopup* CXPopup::StackEntry(int nIndex) { return nIndex >= 0 && nIndex <= s_nTop ? s_Stack[nIndex] : nullptr; }

int CXPopup::StackTop() { return s_nTop; }

void CXPopup::PopTop()
{
    if (s_nTop < 0)
        return;
    s_Stack[s_nTop] = nullptr;
    --s_nTop;
}

void CXPopup::ResetStack()
{
    for (CXPopup*& pEntry : s_Stack)
        pEntry = nullptr;
    s_nTop = -1;
}

bool CXPopup::IsOnStack() const
{
    for (int i = 0; i <= s_nTop; ++i)
        if (s_Stack[i] == this)
            return true;
    return false;
}

bool CXPopup::Open()
{
    if (IsOnStack()) {
        DebugLog(0, "[CXPopup::Open] Screen %d is open already", m_wScreenID);
        return false;
    }
    if (s_nTop >= POPUP_STACK_SIZE - 1) {
        DebugLog(0, "[CXPopup::Open] The popup stack is full; screen %d not opened", m_wScreenID);
        return false;
    }
    // Told before the push, so during OnPopupOpened the stack does not yet contain the new popup.
    CXClient* pBelow = s_nTop >= 0 ? s_Stack[s_nTop] : g_pCurrentClient;
    if (pBelow)
        pBelow->OnPopupOpened(this);
    m_dwResultID = 0;
    m_bOpenPopup = 1;
    m_nWidth = m_nRight - m_nLeft;
    m_nHeight = m_nBottom - m_nTop;
    // Pushed before OnInitDialog and OnPaint, so both already find this popup on the stack.
    s_Stack[++s_nTop] = this;
    OnInitDialog();
    OnPaint();
    return true;
}

bool CXPopup::Close()
{
    int nIndex = -1;
    for (int i = 0; i <= s_nTop; ++i) {
        if (s_Stack[i] == this) {
            nIndex = i;
            break;
        }
    }
    if (nIndex < 0) {
        DebugLog(0, "[CXPopup::Close] Screen %d is not open", m_wScreenID);
        return false;
    }
    // Goes by this popup's own index, not the top, because a popup may be closed while others are
    // open above it.
    CXClient* pBelow = nIndex > 0 ? s_Stack[nIndex - 1] : g_pCurrentClient;
    // The popup is still on the stack during these calls, so trying to reopen it from them is
    // refused; OnClosed is the first point where Open can succeed.
    if (pBelow) {
        if (this == g_pMessageBoxPopup)
            pBelow->OnEndMessageBoxPopup();
        else
            pBelow->OnEndPopup(this);
    }
    OnDestroy();
    // The caller below may have opened or closed popups; find this one again.
    for (int i = 0; i <= s_nTop; ++i) {
        if (s_Stack[i] == this) {
            // Closes the gap and keeps the order: with three open, closing index 1 moves entry 2
            // down to 1, nulls slot 2 and leaves s_nTop at 1.
            for (int j = i; j < s_nTop; ++j)
                s_Stack[j] = s_Stack[j + 1];
            s_Stack[s_nTop--] = nullptr;
            break;
        }
    }
    m_bOpenPopup = 0;
    OnClosed();
    return true;
}

// Rebuilds the right and bottom edges from m_nWidth and m_nHeight, which Open derives from the
// edges, so those two must be set before this is called.
void CXPopup::SetPosition(int x, int y)
{
    m_nLeft = x;
    m_nTop = y;
    m_nRight = x + m_nWidth;
    m_nBottom = y + m_nHeight;
}

void CXPopup::AddCloseButton(bool bEnableClose, bool bEnableHelp)
{
    // The title buttons' looks in the shared title bitmap.
    constexpr int kSize = 16, kHelpSourceX = 32, kCloseSourceX = 48;
    CXSurface* pFace = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnNP2.bmp") : nullptr;
    const int y = m_bKeyedTitleStrip ? 34 : 9;
    // The x values leave a 2-pixel gap between the buttons and 10 pixels at the right: in a popup
    // 300 wide, close covers 256 to 271 and help 274 to 289.
    const struct {
        uint32_t dwID;
        int x;
        int nSourceX;
        bool bEnable;
    } buttons[] = {{POPUP_HELP_BUTTON_ID, Width() - 26, kHelpSourceX, bEnableHelp},
                   {POPUP_CLOSE_BUTTON_ID, Width() - 44, kCloseSourceX, bEnableClose}};
    for (const auto& button : buttons) {
        auto* pButton =
            static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, button.x, y, kSize, kSize, button.dwID, nullptr));
        if (!pButton)
            continue;
        pButton->SetBitmap(pFace, button.nSourceX, 0, false, false);
        if (!button.bEnable)
            pButton->Enable(true);
    }
}

void CXPopup::OnLButtonDown(uint32_t flags, int x, int y)
{
    CXClient::OnLButtonDown(flags, x, y);
    // The base call may have run code that closed this popup, and a closed one must not begin a
    // drag.
    if (m_bInputHandled || !IsOnStack())
        return;
    if (x >= m_rcTitle.left && x < m_rcTitle.right && y >= m_rcTitle.top && y < m_rcTitle.bottom) {
        m_bDragging = 1;
        BeginMouseHold();
        // The anchor includes the popup's own position, because x and y are relative to a popup
        // that moves during the drag.
        m_nDragAnchorX = x + m_nLeft;
        m_nDragAnchorY = y + m_nTop;
    }
}

void CXPopup::OnMouseMove(uint32_t flags, int x, int y)
{
    CXClient::OnMouseMove(flags, x, y);
    if (m_bInputHandled || !m_bDragging)
        return;
    // With left at 100 and a press at x 20 the anchor is 120. A move to x 25 gives 125, so dx is 5
    // and left becomes 105; the same pointer then arrives as x 20, again 125, and nothing moves.
    const int nPointerX = x + m_nLeft, nPointerY = y + m_nTop;
    const int dx = nPointerX - m_nDragAnchorX, dy = nPointerY - m_nDragAnchorY;
    m_nLeft += dx;
    m_nRight += dx;
    m_nTop += dy;
    m_nBottom += dy;
    m_nDragAnchorX = nPointerX;
    m_nDragAnchorY = nPointerY;
}

void CXPopup::OnLButtonUp(uint32_t flags, int x, int y)
{
    CXClient::OnLButtonUp(flags, x, y);
    if (m_bInputHandled || !m_bDragging)
        return;
    m_bDragging = 0;
    EndMouseHold();
}

void CXPopup::OnClicked(uint32_t dwID)
{
    CXClient::OnClicked(dwID);
    // Keeps the last clicked id until Open resets it to 0, so it can still be read when the client
    // below hears of the closing.
    m_dwResultID = dwID;
    if (dwID == POPUP_HELP_BUTTON_ID && g_pHelpPopup)
        g_pHelpPopup->Open();
}

void CXPopup::DrawFrame(int, int y, const uint32_t* pTabIDs, int nSelected)
{
    const int nWidth = Width(), nHeight = Height();
    // Made once and drawn over by later calls. A failed creation puts the pointer back to null, so
    // the next call tries again.
    if (!m_pBackground) {
        m_pBackground = new CXSurface;
        if (!m_pBackground->Create(nWidth, nHeight, false, true)) {
            delete m_pBackground;
            m_pBackground = nullptr;
            DebugLog(0, "[CXPopup::DrawFrame] No background of %d x %d for screen %d", nWidth, nHeight, m_wScreenID);
            return;
        }
        m_pBackground->Fill(0xFF00FF);
    }
    const CXSurface* pFrame = m_pFrameBitmap;
    if (!pFrame && g_pfnSharedBitmap)
        pFrame = g_pfnSharedBitmap("bgPopup.bmp");
    if (pFrame && pFrame->m_pSurface && m_pBackground->m_pSurface) {
        // Source and destination share the same coordinates, and the copy is cut to the smaller of
        // popup and picture: a 300 x 200 popup with a 640 x 150 picture receives rows 24 to 149,
        // 300 pixels wide.
        const plat::Rect rcBody{0, POPUP_FRAME_TOP, std::min(nWidth, pFrame->GetWidth()),
                                std::min(nHeight, pFrame->GetHeight())};
        if (rcBody.right > 0 && rcBody.bottom > rcBody.top)
            m_pBackground->m_pSurface->bltFast(0, POPUP_FRAME_TOP, *pFrame->m_pSurface, &rcBody,
                                               plat::BLTFAST_NOCOLORKEY);
    }
    // Returns the x at which the light top edge has to stop, so that the line does not run on
    // under the tabs.
    const int nTopEdgeEnd = DrawTabRow(nWidth, y, pTabIDs, nSelected, pFrame);
    if (!m_pBackground->m_pSurface)
        return;
    if (plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC()) {
        constexpr COLORREF kDarkEdge = 0x00080808, kLightEdge = 0x00FFFFFF;
        {
            // The inner block ends this pen's life early; the previous pen must be selected back
            // first, or the device context would keep a destroyed one.
            plat::Pen dark(plat::PS_SOLID, 1, kDarkEdge);
            plat::Pen* pOld = pDC->selectPen(&dark);
            pDC->moveTo(nWidth - 1, POPUP_FRAME_TOP);
            pDC->lineTo(nWidth - 1, nHeight);
            pDC->moveTo(0, nHeight - 1);
            pDC->lineTo(nWidth - 1, nHeight - 1);
            pDC->selectPen(pOld);
        }
        plat::Pen light(plat::PS_SOLID, 1, kLightEdge);
        plat::Pen* pOld = pDC->selectPen(&light);
        pDC->moveTo(0, POPUP_FRAME_TOP);
        pDC->lineTo(0, nHeight);
        pDC->moveTo(0, POPUP_FRAME_TOP);
        pDC->lineTo(nTopEdgeEnd, POPUP_FRAME_TOP);
        pDC->selectPen(pOld);
        m_pBackground->m_pSurface->releaseDC(pDC);
    }
    // The id list ends with a zero, and a null list counts as no tabs. For ids 11, 12, 0 a
    // selection of 1 stores 12, while -1 or 2 stores 0.
    int nTabs = 0;
    while (pTabIDs && pTabIDs[nTabs])
        ++nTabs;
    m_dwCurrentTabID = nSelected >= 0 && nSelected < nTabs ? pTabIDs[nSelected] : 0;
}
