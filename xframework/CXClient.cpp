/*
 * Runs one screen: it owns the controls, passes input to them and puts the finished picture on the
 * display. Mouse messages come in display coordinates and are shifted to the client and then to
 * the control; a captured control comes before the one under the pointer, and keys go to the
 * focused one. Controls are created on the drawing surface, so OnInitDialog must run before they
 * are added. The background holds the picture beneath them, and BlitToScreen copies the drawing
 * surface out. Hot, focused and captured controls are plain pointers that RemoveControl clears. A
 * change of screen is queued in globals.
 */
#include "xframework/CXClient.h"

#include "xframework/CXButton.h"
#include "xframework/CXCalendar.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXManager.h"
#include "xframework/CXPopup.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"
#include "xframework/CXTreeView.h"

#include "xframework/ClientText.h"

#include "common/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <string>

CXClient* g_pCurrentClient = nullptr;
// Not null means a change is waiting, and WindowProc then ignores its messages, so this must be
// cleared before the new client can receive WM_INITDIALOG through it.
CXClient* g_pNextClient = nullptr;
CXClient* g_pPreviousClient = nullptr;
uint32_t g_dwChangeParameter = 0;
CXSurface* g_pScreenSurface = nullptr;
RECT g_rcReserved;
uint8_t g_bReservedValid = 0;
// Screens waiting their turn, first one next; the entries point to clients and do not own them.
std::vector<CLIENTLISTENTRY> g_ClientList;
MousePointerReset g_pfnResetMousePointer = nullptr;

CXSurface* GetScreenSurface() { return g_pScreenSurface; }

namespace {
void ResetMousePointer()
{
    if (g_pfnResetMousePointer)
        g_pfnResetMousePointer();
}
}  // namespace

CXClient::CXClient() = default;

CXClient::~CXClient()
{
    // Controls are deleted directly here, without the leave and focus calls that RemoveControl
    // makes, and before the surface they were created on.
    for (ControlEntry& entry : m_Controls)
        delete entry.pControl;
    m_Controls.clear();
    delete m_pThirdSurface;
    delete m_pBackground;
    delete m_pDrawingSurface;
}

intptr_t CXClient::WindowProc(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // A queued screen change drops every message until the frame makes it.
    if (g_pNextClient)
        return 0;
    // The low word is x for mouse messages and the repeat count for key messages, which is why it
    // is read twice under two names.
    const int x = plat::loWord(static_cast<uint64_t>(lParam));
    const int y = plat::hiWord(static_cast<uint64_t>(lParam));
    const auto flags = static_cast<uint32_t>(wParam);
    const auto repeat = static_cast<uint32_t>(plat::loWord(static_cast<uint64_t>(lParam)));
    switch (message) {
    case plat::WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case plat::WM_MOUSEMOVE:
        // Kept in display coordinates, before the client's origin is taken off; code that reads
        // these must subtract that origin itself, as the calendar's tooltip does.
        g_nMouseX = x;
        g_nMouseY = y;
        OnMouseMove(flags, x - m_nLeft, y - m_nTop);
        break;
    case plat::WM_LBUTTONDOWN:
        OnLButtonDown(flags, x - m_nLeft, y - m_nTop);
        break;
    case plat::WM_LBUTTONUP:
        OnLButtonUp(flags, x - m_nLeft, y - m_nTop);
        break;
    case plat::WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, x - m_nLeft, y - m_nTop);
        break;
    case plat::WM_RBUTTONDOWN:
        OnRButtonDown(flags, x - m_nLeft, y - m_nTop);
        break;
    case plat::WM_RBUTTONUP:
        OnRButtonUp(flags, x - m_nLeft, y - m_nTop);
        break;
    case plat::WM_KEYDOWN:
        OnKeyDown(static_cast<uint32_t>(wParam), repeat, 0);
        break;
    case plat::WM_KEYUP:
        OnKeyUp(static_cast<uint32_t>(wParam), repeat, 0);
        break;
    case plat::WM_CHAR:
        OnChar(static_cast<uint32_t>(wParam), repeat, 0);
        break;
    case plat::WM_MOUSEWHEEL:
        OnMouseWheel(plat::wheelDelta(wParam));
        break;
    default:
        break;
    }
    return 0;
}

bool CXClient::OnInitDialog()
{
    m_bInputHandled = 0;
    m_bLeftButtonDown = 0;
    // The pointers are dropped before the controls they may point to are deleted further down, so
    // no leave or focus call goes to an old control.
    m_pFocused = nullptr;
    m_pHot = nullptr;
    m_pHoverListBox = nullptr;
    m_pUnfocusedListBox = nullptr;
    delete m_pDrawingSurface;
    m_pDrawingSurface = new CXSurface;
    // The new surface starts as a copy of the background, so a background loaded later does not
    // appear until it is copied in by RestoreBackground.
    if (m_pDrawingSurface->Create(Width(), Height(), false, true) && m_pBackground && m_pBackground->m_pSurface)
        m_pDrawingSurface->m_pSurface->bltFast(0, 0, *m_pBackground->m_pSurface, nullptr, plat::BLTFAST_WAIT);
    m_pThirdSurface = nullptr;
    // This empties the list, so a screen has to add its controls after this method has run, not
    // before.
    for (ControlEntry& entry : m_Controls)
        delete entry.pControl;
    m_Controls.clear();
    m_pCaptured = nullptr;
    ResetMousePointer();
    return true;
}

void CXClient::OnDestroy()
{
    // RemoveControl leaves out the leave call during a capture or a mouse hold, so it is made here
    // in any case.
    if (m_pHot)
        m_pHot->OnMouseLeave();
    // Going through RemoveControl also ends focus and capture, and it happens while the surfaces
    // still exist. Index 0 is right each time because the list moves up after a removal.
    while (!m_Controls.empty())
        RemoveControl(0);
    delete m_pThirdSurface;
    m_pThirdSurface = nullptr;
    delete m_pBackground;
    m_pBackground = nullptr;
    delete m_pDrawingSurface;
    m_pDrawingSurface = nullptr;
    ResetMousePointer();
}

void CXClient::OnPaint()
{
    // A control's Paint may remove controls (a tooltip text that closes the
    // screen is not expected, but the walk stays within the list).
    for (size_t i = 0; i < m_Controls.size(); ++i)
        m_Controls[i].pControl->Paint();
}

void CXClient::DrawControlAnimations()
{
    // The size is read again at each step, so a control removed during the walk may make its
    // successor miss this round, but nothing past the end is read.
    for (size_t i = 0; i < m_Controls.size(); ++i)
        m_Controls[i].pControl->DrawAnimations();
}

void CXClient::OnLButtonDown(uint32_t flags, int x, int y)
{
    m_bLeftButtonDown = 1;
    if (!m_bInputEnabled) {
        m_bInputHandled = 0;
        SetFocus(nullptr);
        return;
    }
    // The captured control gets the press wherever the pointer is, and neither the focus nor
    // m_bInputHandled changes.
    if (m_pCaptured) {
        m_pCaptured->OnLButtonDown(flags, x - m_pCaptured->m_nLeft, y - m_pCaptured->m_nTop);
        return;
    }
    CXControl* pControl = m_bMouseHeld ? nullptr : ControlFromPoint(x, y);
    // A press on empty ground takes the focus away from whatever had it.
    if (!pControl) {
        m_bInputHandled = 0;
        SetFocus(nullptr);
        return;
    }
    // The control reacts before it gets the focus. Its pointer may be stale afterwards, but
    // ControlType merely compares addresses and returns 0 for one that has left the list, so it is
    // not read.
    pControl->OnLButtonDown(flags, x - pControl->m_nLeft, y - pControl->m_nTop);
    // The press may have removed controls; focus only one that is still there.
    if (pControl != m_pFocused && ControlType(pControl) != 0)
        SetFocus(pControl);
    m_bInputHandled = 1;
}

void CXClient::OnLButtonUp(uint32_t flags, int x, int y)
{
    m_bLeftButtonDown = 0;
    RouteToControl(&CXControl::OnLButtonUp, flags, x, y);
}

void CXClient::OnRButtonDown(uint32_t flags, int x, int y) { RouteToControl(&CXControl::OnRButtonDown, flags, x, y); }

void CXClient::OnRButtonUp(uint32_t flags, int x, int y) { RouteToControl(&CXControl::OnRButtonUp, flags, x, y); }

// pfnSlot names a virtual method, so the call still reaches the override of the control's own
// class. With the client at 100 and a control at 30 inside it, a pointer at 150 on the display
// arrives here as 50 and reaches the control as 20.
void CXClient::RouteToControl(void (CXControl::*pfnSlot)(uint32_t, int, int), uint32_t flags, int x, int y)
{
    // A captured control takes it wherever the pointer is, and input handled
    // stays as it was.
    if (m_pCaptured) {
        (m_pCaptured->*pfnSlot)(flags, x - m_pCaptured->m_nLeft, y - m_pCaptured->m_nTop);
        return;
    }
    CXControl* pControl = m_bMouseHeld ? nullptr : ControlFromPoint(x, y);
    // Set before the call, and the control is not touched after it, because a button's click may
    // lead the owner to remove that button.
    m_bInputHandled = pControl ? 1 : 0;
    if (pControl)
        (pControl->*pfnSlot)(flags, x - pControl->m_nLeft, y - pControl->m_nTop);
}

void CXClient::OnLButtonDblClk(uint32_t flags, int x, int y)
{
    // Unlike the single clicks, a double click goes by the pointer alone and takes no account of
    // capture or mouse hold.
    CXControl* pControl = ControlFromPoint(x, y);
    m_bInputHandled = pControl ? 1 : 0;
    if (pControl)
        pControl->OnLButtonDblClk(flags, x - pControl->m_nLeft, y - pControl->m_nTop);
}

void CXClient::OnMouseMove(uint32_t flags, int x, int y)
{
    CXControl* pControl = m_bMouseHeld ? nullptr : ControlFromPoint(x, y);
    if (m_pHoverListBox && m_pHoverListBox != pControl)
        SetHoverListBox(nullptr);
    // During a capture m_pHot stays as it was, so the pointer can cross other controls without
    // leave calls; the first move after the release sorts it out.
    if (m_pCaptured) {
        m_pCaptured->OnMouseMove(flags, x - m_pCaptured->m_nLeft, y - m_pCaptured->m_nTop);
        m_bInputHandled = 1;
        return;
    }
    // The old control is told to leave before the new one gets its first move. Under a mouse hold
    // pControl is null, and the hot control is let go without a leave call.
    if (pControl != m_pHot) {
        if (m_pHot && !m_bMouseHeld)
            m_pHot->OnMouseLeave();
        m_pHot = pControl;
    }
    m_bInputHandled = pControl ? 1 : 0;
    if (pControl)
        pControl->OnMouseMove(flags, x - pControl->m_nLeft, y - pControl->m_nTop);
}

void CXClient::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t)
{
    if (m_pFocused)
        m_pFocused->OnKeyDown(key, repeat, 0);
}

void CXClient::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t)
{
    if (m_pFocused)
        m_pFocused->OnKeyUp(key, repeat, 0);
}

void CXClient::OnChar(uint32_t key, uint32_t repeat, uint32_t)
{
    if (m_pFocused)
        m_pFocused->OnChar(key, repeat, 0);
}

void CXClient::OnMouseWheel(int delta)
{
    // The wheel follows the focus, not the pointer, so a list has to be focused before it scrolls
    // this way.
    if (m_pFocused)
        m_pFocused->OnMouseWheel(delta);
}

void CXClient::OnClicked(uint32_t dwID)
{
    // A click in a radio group releases the group's other buttons.
    auto* pClicked = dynamic_cast<CXButton*>(FindControl(dwID));
    // Group 0 means that the button belongs to no group. An id that is not found, or belongs to
    // another kind of control, gives null and ends here too.
    if (!pClicked || pClicked->m_byRadioGroup == 0)
        return;
    for (const ControlEntry& entry : m_Controls) {
        auto* pButton = dynamic_cast<CXButton*>(entry.pControl);
        if (pButton && pButton != pClicked && pButton->m_byRadioGroup == pClicked->m_byRadioGroup) {
            pButton->SetChecked(0);
            pButton->SetPressed(0);
        }
    }
}

bool CXClient::IsListBox(const CXControl* pControl) const
{
    // The type comes from the list, so null or a control that has already been taken out counts as
    // no list box.
    const uint8_t byType = ControlType(pControl);
    return byType == XCONTROL_LISTBOX || byType == XCONTROL_LISTBOXEX;
}

// At most one list box at a time carries the unfocused look. If list A loses the focus to an edit,
// A is marked and remembered; when list B, or A again, gets the focus, A's mark is taken off.
// Going straight from A to B marks A and clears it in the same call.
void CXClient::SetFocus(CXControl* pControl)
{
    if (pControl == m_pFocused)
        return;
    if (CXControl* pOld = m_pFocused) {
        if (IsListBox(pOld)) {
            m_pUnfocusedListBox = pOld;
            MarkListBoxUnfocused(pOld, true);
        }
        pOld->OnKillFocus();
    }
    if (pControl) {
        if (IsListBox(pControl) && m_pUnfocusedListBox) {
            MarkListBoxUnfocused(m_pUnfocusedListBox, false);
            m_pUnfocusedListBox = nullptr;
        }
        pControl->OnSetFocus();
    }
    // Assigned last, so during OnKillFocus and OnSetFocus the member still names the old control.
    m_pFocused = pControl;
}

void CXClient::MarkListBoxUnfocused(CXControl* pListBox, bool bUnfocused)
{
    if (auto* pList = dynamic_cast<CXListBox*>(pListBox))
        pList->ShowSelectionUnfocused(bUnfocused);
}

void CXClient::OnPopupOpened(CXPopup* pPopup)
{
    // Stopping the counters keeps controls beneath the popup from bringing up a tooltip, and a
    // tooltip already showing is freed below.
    for (ControlEntry& entry : m_Controls)
        entry.pControl->m_wToolTipCounter = TOOLTIP_STOPPED;
    FreeToolTip();
    if (pPopup)
        pPopup->m_pParent = this;
}

void CXClient::OnEndPopup(CXPopup* /*pPopup*/) { KillToolTip(); }

void CXClient::RestoreSurfaces()
{
    // PopTop is what moves the loop on, so it must follow OnDestroy for each popup; the topmost
    // goes first.
    while (CXPopup* pTop = CXPopup::TopPopup()) {
        pTop->OnDestroy();
        CXPopup::PopTop();
    }
    if (m_pBackground && m_pBackground->m_pSurface)
        m_pBackground->m_pSurface->restore();
    OnDestroy();
    OnInitDialog();
}

void CXClient::SetNextClient(CXClient* pClient, uint32_t dwParameter)
{
    // This merely notes the change. A second call before the change is made replaces the first,
    // and a null client lets messages through again.
    g_dwChangeParameter = dwParameter;
    g_pPreviousClient = g_pCurrentClient;
    g_pNextClient = pClient;
}

// nRight and nBottom are edges, not sizes. The client owns the control it returns, and the caller
// must be ready for null.
CXControl* CXClient::AddControl(uint8_t byType, int nLeft, int nTop, int nRight, int nBottom, uint32_t dwID,
                                const char* pszBitmapName)
{
    // The types without a control class yet are refused.
    CXControl* pControl = nullptr;
    switch (byType) {
    case XCONTROL_BUTTON:
        pControl = new CXButton;
        break;
    case XCONTROL_LISTBOX:
        pControl = new CXListBox;
        break;
    case XCONTROL_LISTBOXEX:
        pControl = new CXListBoxEx;
        break;
    case XCONTROL_COMBOBOX:
        pControl = new CXComboBox;
        break;
    case XCONTROL_COMBOLIST:
        pControl = new CXComboList;
        break;
    case XCONTROL_CALENDAR:
        pControl = new CXCalendar;
        break;
    case XCONTROL_SLIDER:
        pControl = new CXSlider;
        break;
    case XCONTROL_SCROLLBAR:
        pControl = new CXScrollBar;
        break;
    case XCONTROL_STATIC:
        pControl = new CXStatic;
        break;
    case XCONTROL_EDIT:
        pControl = new CXEdit;
        break;
    case XCONTROL_GRAPH:
        pControl = new CXGraph;
        break;
    case XCONTROL_TREEVIEW:
        pControl = new CXTreeView;
        break;
    default:
        break;
    }
    if (!pControl) {
        DebugLog(0, "[CXClient::AddControl] Failed to create window control!");
        return nullptr;
    }
    return AddControl(pControl, byType, nLeft, nTop, nRight, nBottom, dwID, pszBitmapName);
}

CXControl* CXClient::AddControl(CXControl* pControl, uint8_t byType, int nLeft, int nTop, int nRight, int nBottom,
                                uint32_t dwID, const char* pszBitmapName)
{
    // Ownership passes in with the call: when Create fails the control is deleted here, so the
    // caller must not use or delete its pointer after a null result.
    if (!pControl) {
        DebugLog(0, "[CXClient::AddControl] Failed to create window control!");
        return nullptr;
    }
    // The control joins the list once Create has succeeded. Until then FindControl cannot see it,
    // and a control that Create itself adds to this client stands earlier in the list and is hit
    // first.
    if (!pControl->Create(dwID, nLeft, nTop, nRight, nBottom, this, pszBitmapName, m_pDrawingSurface)) {
        DebugLog(0, "[CXClient::AddControl] Failed to create window control!");
        delete pControl;
        return nullptr;
    }
    m_Controls.push_back({byType, pControl});
    return pControl;
}

CXControl* CXClient::AddControlXYWH(uint8_t byType, int x, int y, int nWidth, int nHeight, uint32_t dwID,
                                    const char* pszBitmapName)
{
    return AddControl(byType, x, y, x + nWidth, y + nHeight, dwID, pszBitmapName);
}

void CXClient::RemoveControl(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Controls.size()) {
        DebugLog(0, "[CXClient::RemoveControl] No control at index %d", nIndex);
        return;
    }
    CXControl* pControl = m_Controls[static_cast<size_t>(nIndex)].pControl;
    if (pControl == m_pHot) {
        if (!m_pCaptured && !m_bMouseHeld)
            pControl->OnMouseLeave();
        m_pHot = nullptr;
    }
    // This must come before the erase, because SetFocus looks up the control's type in the list.
    if (pControl == m_pFocused)
        SetFocus(nullptr);
    if (pControl == m_pCaptured)
        m_pCaptured = nullptr;
    if (pControl == m_pHoverListBox)
        m_pHoverListBox = nullptr;
    // This test has to stay below the SetFocus call, which may just have stored this very control
    // here as the list box that lost the focus.
    if (pControl == m_pUnfocusedListBox)
        m_pUnfocusedListBox = nullptr;
    // Controls behind this one move down by one, so indexes kept by a caller are no longer valid.
    m_Controls.erase(m_Controls.begin() + nIndex);
    delete pControl;
}

void CXClient::RemoveControlByID(uint32_t dwID)
{
    for (size_t i = 0; i < m_Controls.size(); ++i) {
        if (m_Controls[i].pControl->m_dwID == dwID) {
            RemoveControl(static_cast<int>(i));
            // Leaving at once matters, since the list has changed under the loop; a second control
            // with the same id would stay.
            return;
        }
    }
}

CXControl* CXClient::FindControl(uint32_t dwID) const
{
    // If an id is used twice, the control added first is the one found.
    for (const ControlEntry& entry : m_Controls)
        if (entry.pControl->m_dwID == dwID)
            return entry.pControl;
    return nullptr;
}

uint8_t CXClient::ControlType(const CXControl* pControl) const
{
    for (const ControlEntry& entry : m_Controls)
        if (entry.pControl == pControl)
            return entry.byType;
    // No listed control can be meant by 0, which lets callers use it as the test for a control
    // that is gone.
    return 0;
}

CXControl* CXClient::ControlFromPoint(int x, int y) const
{
    // Takes client coordinates. Where visible controls overlap, the one added first gets the
    // mouse, so the order of adding decides.
    for (const ControlEntry& entry : m_Controls)
        if (entry.pControl->m_bVisible && entry.pControl->HitTest(x, y))
            return entry.pControl;
    return nullptr;
}

void CXClient::SetCapture(CXControl* pControl)
{
    // The request is dropped silently if another control has the capture or the mouse is held; a
    // control that needs to know must look at m_pCaptured.
    if (!m_pCaptured && !m_bMouseHeld)
        m_pCaptured = pControl;
}

void CXClient::ReleaseCapture(CXControl* pControl)
{
    // A control can end its own capture but not that of another.
    if (m_pCaptured == pControl)
        m_pCaptured = nullptr;
}

void CXClient::BeginMouseHold()
{
    // Mirrors the test in SetCapture, so that these methods keep capture and mouse hold from being
    // on together.
    if (!m_pCaptured)
        m_bMouseHeld = 1;
}

void CXClient::EndMouseHold() { m_bMouseHeld = 0; }

void CXClient::SetHoverListBox(CXControl* pListBox)
{
    if (pListBox == m_pHoverListBox)
        return;
    // The old list loses its highlight before the new one gains it, so two lists are not lit at
    // once. Null simply turns the old one off.
    if (auto* pOld = dynamic_cast<CXListBox*>(m_pHoverListBox))
        pOld->SetHoverHighlight(false);
    m_pHoverListBox = pListBox;
    if (auto* pNew = dynamic_cast<CXListBox*>(pListBox))
        pNew->SetHoverHighlight(true);
}

void CXClient::RestoreBackground(int x, int y, int nWidth, int nHeight)
{
    if (!m_pBackground || !m_pBackground->m_pSurface || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    // Clipped to the client, so that an area reaching past an edge restores
    // what lies inside.
    const plat::Rect rc{std::max(x, 0), std::max(y, 0), std::min(x + nWidth, Width()), std::min(y + nHeight, Height())};
    // An x of -5 with a width of 20 has become 0 to 15 here; an area wholly outside has its edges
    // crossed and is dropped.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    m_pDrawingSurface->m_pSurface->bltFast(rc.left, rc.top, *m_pBackground->m_pSurface, &rc, plat::BLTFAST_WAIT);
}

void CXClient::ShadeRect(int x, int y, int nWidth, int nHeight)
{
    // This changes the background itself, so later restores bring back the shaded picture. The
    // drawing surface stays as it is until RestoreBackground is called for the area.
    if (m_pBackground)
        m_pBackground->ShadeRect(x, y, nWidth, nHeight, 2);
}

void CXClient::EnableBatch(const uint32_t* pIDs, bool bVisible)
{
    // The list ends with an id of 0, and a null list counts as empty. An unknown id is logged and
    // the remaining ones are still handled.
    for (; pIDs && *pIDs; ++pIDs) {
        CXControl* pControl = FindControl(*pIDs);
        if (!pControl) {
            DebugLog(0, "CXClient::EnableBatch found an Invalid Control.  ID is %d", static_cast<int>(*pIDs));
            continue;
        }
        pControl->Show(bVisible, true);
    }
}

void CXClient::ShowAllControls(bool bVisible)
{
    // Disabled buttons stay as they are; sub-controls are shown by the
    // controls that own them.
    for (size_t i = 0; i < m_Controls.size(); ++i) {
        CXControl* pControl = m_Controls[i].pControl;
        if (const auto* pButton = dynamic_cast<const CXButton*>(pControl);
            pButton && (pButton->m_bHeldHidden || pButton->m_pLinkedScrollBar || pButton->m_pLinkedControl ||
                         pButton->m_pLinkedEdit))
            continue;
        if (const auto* pBar = dynamic_cast<const CXScrollBar*>(pControl); pBar && pBar->IsLinked())
            continue;
        pControl->Show(bVisible, true);
    }
}

void CXClient::KillToolTip() { FreeToolTip(); }

void CXClient::SetClientRect(int x, int y, int nWidth, int nHeight)
{
    // The surfaces are not resized here; OnInitDialog takes the size of the drawing surface from
    // this rectangle, so set it before that runs.
    m_nLeft = x;
    m_nTop = y;
    m_nRight = x + nWidth;
    m_nBottom = y + nHeight;
}

namespace {

void CopyPiece(plat::Surface& dest, const plat::Surface& source, int nDestX, int nDestY, const plat::Rect& rcSource,
               uint32_t dwFlags)
{
    // Empty or crossed pieces are dropped here, which lets BlitToScreen pass its pieces on without
    // testing them.
    if (rcSource.right > rcSource.left && rcSource.bottom > rcSource.top)
        dest.bltFast(nDestX, nDestY, source, &rcSource, dwFlags | plat::BLTFAST_WAIT);
}

}  // namespace

void CXClient::BlitToScreen(const RECT* pExcluded)
{
    CXSurface* pScreen = GetScreenSurface();
    if (!pScreen || !pScreen->m_pSurface || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    plat::Surface& dest = *pScreen->m_pSurface;
    const plat::Surface& source = *m_pDrawingSurface->m_pSurface;
    // The visible part of the client in display coordinates; every client is
    // cut to the display and its own surface, so no blit ever fails whole.
    const int nLeft = std::max(m_nLeft, 0), nTop = std::max(m_nTop, 0);
    // A client at 700 with a width of 200 on a display 800 wide ends at 800, so 100 columns are
    // copied.
    const int nRight = std::min({m_nRight, dest.width(), m_nLeft + source.width()});
    const int nBottom = std::min({m_nBottom, dest.height(), m_nTop + source.height()});
    if (nRight <= nLeft || nBottom <= nTop)
        return;
    // Takes display coordinates and subtracts the client's origin to find the same pixels in the
    // drawing surface.
    auto piece = [&](int l, int t, int r, int b, uint32_t dwFlags) {
        CopyPiece(dest, source, l, t, {l - m_nLeft, t - m_nTop, r - m_nLeft, b - m_nTop}, dwFlags);
    };
    // The excluded area is in display coordinates. One that merely touches an edge does not count
    // as overlapping.
    const bool bIntersects = pExcluded && pExcluded->left < nRight && pExcluded->right > nLeft &&
                             pExcluded->top < nBottom && pExcluded->bottom > nTop;
    if (!bIntersects) {
        if (m_bKeyedTitleStrip) {
            // The strip is counted from the client's real top, not the visible one: with the top
            // at -10 it ends at row 14, and with the top at -30 it is empty and the body starts at
            // row 0.
            const int nStrip = std::min(nBottom, m_nTop + 24);
            piece(nLeft, nTop, nRight, nStrip, plat::BLTFAST_SRCCOLORKEY);
            piece(nLeft, std::max(nStrip, nTop), nRight, nBottom, plat::BLTFAST_NOCOLORKEY);
        } else {
            piece(nLeft, nTop, nRight, nBottom, plat::BLTFAST_NOCOLORKEY);
        }
        return;
    }
    const int nExLeft = std::max(pExcluded->left, nLeft), nExRight = std::min(pExcluded->right, nRight);
    const int nExTop = std::max(pExcluded->top, nTop), nExBottom = std::min(pExcluded->bottom, nBottom);
    // Four pieces go round the hole without overlapping. For a visible area of 800 by 600 and a
    // hole from 200 to 300 across and 100 to 150 down, the sides cover columns 0 to 200 and 300 to
    // 800 at full height, and the last two fill columns 200 to 300 above row 100 and below row
    // 150.
    piece(nLeft, nTop, nExLeft, nBottom, plat::BLTFAST_NOCOLORKEY);
    piece(nExRight, nTop, nRight, nBottom, plat::BLTFAST_NOCOLORKEY);
    piece(nExLeft, nTop, nExRight, nExTop, plat::BLTFAST_NOCOLORKEY);
    piece(nExLeft, nExBottom, nExRight, nBottom, plat::BLTFAST_NOCOLORKEY);
}

void CXClient::AddClientToList(CXClient* pClient, uint32_t dwParameter, CXClient* pBefore)
{
    if (!pClient) {
        DebugLog(0, "[CXClient::AddClientToList] Attempting to add a NULL client!");
        return;
    }
    if (pBefore) {
        auto it = std::find_if(g_ClientList.begin(), g_ClientList.end(),
                               [pBefore](const CLIENTLISTENTRY& entry) { return entry.pClient == pBefore; });
        if (it != g_ClientList.end()) {
            g_ClientList.insert(it, {pClient, dwParameter});
            return;
        }
        // A missing pBefore is not fatal: the client is still queued, at the end.
        DebugLog(0, "[CXClient::AddClientToList] Before screen not found!");
    }
    g_ClientList.push_back({pClient, dwParameter});
}

void CXClient::ChangeNextClient()
{
    if (g_ClientList.empty() || !g_ClientList.front().pClient) {
        DebugLog(0, "[CXClient::ChangeNextClient] No next client to change to!");
        return;
    }
    // Copied out because the erase that follows destroys the entry at the front.
    const CLIENTLISTENTRY entry = g_ClientList.front();
    g_ClientList.erase(g_ClientList.begin());
    SetNextClient(entry.pClient, entry.dwParameter);
}

void CXClient::AddButtonRow(int nRightX, int y, const uint32_t* pIDs)
{
    // The buttons are 2 pixels narrower than the tabs they lie under, so a
    // press on the overlap goes to the tab in front.
    constexpr int kButtonWidth = POPUP_TAB_WIDTH - 2;
    int nCount = 0;
    while (pIDs && pIDs[nCount])
        ++nCount;
    // Places the last button one full tab width left of nRightX and the others in steps before it,
    // the same places DrawTabRow computes when nRightX equals its nWidth.
    int x = nRightX - (POPUP_TAB_WIDTH - POPUP_TAB_STEP) - POPUP_TAB_STEP * nCount;
    for (int i = 0; i < nCount; ++i, x += POPUP_TAB_STEP)
        AddControlXYWH(XCONTROL_BUTTON, x, y, kButtonWidth, POPUP_TAB_HEIGHT, pIDs[i], nullptr);
}

CXScrollBar* CXClient::AddScrollBar(int nLeft, int nTop, int nRight, int nBottom, uint32_t dwID, int nButtonSize)
{
    // The ids of the arrow buttons of a client's one bar.
    constexpr uint32_t kUpArrowID = 885, kDownArrowID = 886;
    auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    // The second Create makes the bar's arrow buttons under the fixed ids, so it is called after
    // the bar has joined the client. With a bar that could not be added it is skipped and null is
    // returned.
    if (pBar)
        pBar->Create(kUpArrowID, kDownArrowID, nButtonSize, false, 0);
    return pBar;
}

CXListBox* CXClient::AddDefaultListBox(int nLeft, int nTop, int nRight, int nBottom, uint32_t dwID, CXControl* pLinked)
{
    constexpr int kRowHeight = 16, kTextIndent = 2;
    auto* pList = dynamic_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (!pList)
        return nullptr;
    // pLinked may be null or something other than a scroll bar; the cast then gives null and the
    // list is set up without one. A bar that is wanted has to exist before this call.
    pList->SetUp(kRowHeight, kTextIndent, g_hListFont, 0, true, dynamic_cast<CXScrollBar*>(pLinked), false, nullptr,
                 false, 0, false, false, false);
    return pList;
}

// Paints the tabs into the background, so they survive RestoreBackground but show up only once the
// background is copied to the drawing surface. The result is the left edge of the first tab, or
// nWidth when there are no tabs.
int CXClient::DrawTabRow(int nWidth, int y, const uint32_t* pTabIDs, int nSelected, const CXSurface* pFrame)
{
    int nTabs = 0;
    while (pTabIDs && pTabIDs[nTabs])
        ++nTabs;
    if (nTabs == 0)
        return nWidth;
    if (nSelected < 0 || nSelected >= nTabs) {
        DebugLog(1, "[CXClient::DrawTabRow] Tab %d of %d; the first is shown selected", nSelected, nTabs);
        nSelected = 0;
    }
    // The last tab ends exactly at nWidth and the others step leftwards from it. Steps smaller
    // than the tab width make neighbours overlap, hence the drawing order below.
    const auto tabX = [&](int k) { return nWidth - POPUP_TAB_WIDTH - POPUP_TAB_STEP * (nTabs - 1) + POPUP_TAB_STEP * k; };
    if (m_pBackground && m_pBackground->m_pSurface) {
        plat::Surface& target = *m_pBackground->m_pSurface;
        const CXSurface* pSheet = g_pfnSharedBitmap ? g_pfnSharedBitmap(POPUP_TAB_SHEET) : nullptr;
        const bool bSheet = pSheet && pSheet->m_pSurface;
        const plat::Rect rcOther{POPUP_TAB_WIDTH, 0, 2 * POPUP_TAB_WIDTH, POPUP_TAB_HEIGHT};
        const plat::Rect rcSelected{0, 0, POPUP_TAB_WIDTH, POPUP_TAB_HEIGHT};
        // From both ends towards the selected tab, so that nearer tabs lie on top.
        for (int k = nTabs - 1; bSheet && k > nSelected; --k)
            target.bltFast(tabX(k), y, *pSheet->m_pSurface, &rcOther, plat::BLTFAST_SRCCOLORKEY);
        // With five tabs and the third selected, the loop above draws 4 and 3, this one draws 0
        // and 1, and tab 2 comes after the body strips.
        for (int k = 0; bSheet && k < nSelected; ++k)
            target.bltFast(tabX(k), y, *pSheet->m_pSurface, &rcOther, plat::BLTFAST_SRCCOLORKEY);
        // The body again under the selected tab, widening downwards, so that
        // the tab opens into it over its neighbours' lower corners.
        if (pFrame && pFrame->m_pSurface) {
            // Strips of two rows each cover 26 rows. The first runs from 12 to 88 pixels right of
            // the tab's left edge, the last from 0 to 112.
            constexpr int kStrips = 13;
            const int xSelected = tabX(nSelected);
            for (int k = 0; k < kStrips; ++k) {
                const plat::Rect rcStrip{std::max(xSelected + 12 - k, 0), y + 2 * k,
                                         std::min(xSelected + 88 + 2 * k, pFrame->GetWidth()), y + 2 * k + 2};
                // Source and target share the same coordinates, so the frame must lie at the
                // background's origin. A strip that reaches past the frame's top or bottom is left
                // out whole.
                if (rcStrip.right > rcStrip.left && rcStrip.top >= 0 && rcStrip.bottom <= pFrame->GetHeight())
                    target.bltFast(rcStrip.left, rcStrip.top, *pFrame->m_pSurface, &rcStrip, plat::BLTFAST_NOCOLORKEY);
            }
        }
        if (bSheet)
            target.bltFast(tabX(nSelected), y, *pSheet->m_pSurface, &rcSelected, plat::BLTFAST_SRCCOLORKEY);
        // Captions come after all the bitmaps, since a later tab would otherwise cover its
        // neighbour's text.
        if (plat::DeviceContext* pDC = target.getDC()) {
            constexpr COLORREF kSelectedCaption = 0x0000FFFF, kOtherCaption = 0x0000BEBE, kShadow = 0;
            pDC->selectFont(g_hTabFont);
            pDC->setBkMode(plat::TRANSPARENT);
            for (int k = 0; k < nTabs; ++k) {
                const char* pszCaption = g_pfnControlCaptionText ? g_pfnControlCaptionText(pTabIDs[k]) : nullptr;
                if (!pszCaption)
                    continue;
                const COLORREF crText = k == nSelected ? kSelectedCaption : kOtherCaption;
                const int x = tabX(k);
                if (const char* pszTab = std::strchr(pszCaption, '\t')) {
                    // A tab character parts the two lines. The first needs a copy because it has
                    // no terminator of its own inside the caption; the second can be used in
                    // place.
                    const std::string first(pszCaption, pszTab);
                    DrawShadowTextCentredF(pDC, x, y, x + POPUP_TAB_WIDTH, y + 10, 1, crText, kShadow, "%s",
                                           first.c_str());
                    DrawShadowTextCentredF(pDC, x, y + 12, x + POPUP_TAB_WIDTH, y + 22, 1, crText, kShadow, "%s",
                                           pszTab + 1);
                } else {
                    // One line sits in the middle of both.
                    DrawShadowTextCentredF(pDC, x, y, x + POPUP_TAB_WIDTH, y + 22, 1, crText, kShadow, "%s",
                                           pszCaption);
                }
            }
            target.releaseDC(pDC);
        }
    }
    // The selected tab's button is hidden so that it cannot be pressed again, and the others are
    // shown. The buttons have to be added beforehand; ids without a control are passed over.
    for (int k = 0; k < nTabs; ++k)
        if (CXControl* pButton = FindControl(pTabIDs[k]))
            pButton->Show(k != nSelected, true);
    return tabX(0);
}
