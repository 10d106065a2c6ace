/*
 * Implements drop-down boxes that show one row when closed and open a shared popup, either a list
 * of the rows or a calendar of their dates. A press on the box or its arrow reaches OpenDropDown,
 * which works out a size, and OpenPopup places the popup, hands it the box and opens it.
 * OnInitDialog then builds the inner control from the box's rows. A choice goes back through
 * SetCurSel, which also notifies the box's owner, while the popup itself closes at a later paint.
 * Because each popup object is reused by every box, its state has to be set again before each
 * opening.
 */
#include "xframework/CXComboBox.h"

#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/DrawingFunctions.h"

#include "common/DebugLog.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cstring>

namespace {
// Also the width OpenDropDown adds for a scroll bar, so the bar built in OnInitDialog must keep
// this same size.
constexpr int kArrowSize = 16;
constexpr uint32_t kPopupBarUpID = 1000001;
constexpr uint32_t kPopupBarDownID = 1000002;
constexpr int kCalendarLeft = 2;
constexpr int kCalendarTop = 19;
// The popup's list draws its rows this high, whatever the box's own rows.
constexpr int kPopupRowHeight = 16;
// Used both to draw the open list and to measure its text in OpenedColumnExtras and FitsOpened;
// the two must agree or text measured as fitting would be cut.
constexpr int kPopupTextIndent = 6;
// The display's width: an open list widens no further than its edge.
constexpr int kScreenRight = 800;
// The day names are control texts 1 (Sunday) to 7.
constexpr CALENDARDAYNAME kDayNames[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                                         {6, 0, 0}, {7, 0, 0}, {CALENDAR_DAY_NAMES_END, 0, 0}};
}  // namespace

CXComboPopup& ComboPopup()
{
    // Built on first use and kept until the program ends, so one opening's members are still there
    // at the next.
    static CXComboPopup s_Popup;
    return s_Popup;
}

CXComboListPopup& ComboListPopup()
{
    static CXComboListPopup s_Popup;
    return s_Popup;
}

// ---- the popups ----

CXComboPopupBase::CXComboPopupBase() { m_wScreenID = COMBO_POPUP_SCREEN_ID; }

// Both OnInitDialog overrides call this before adding controls, and stop if it fails. The colours
// come from the box, so m_pBox must already be set. If the surface can't be created, the popup
// still opens, just without the painted panel.
bool CXComboPopupBase::BuildFace()
{
    m_wScreenID = COMBO_POPUP_SCREEN_ID;
    if (!m_pBox) {
        DebugLog(0, "[CXComboPopup::ConstructScreen] Cannot continue, no combo box has been passed");
        return false;
    }
    m_bCloseRequested = 0;
    delete m_pBackground;
    m_pBackground = new CXSurface;
    if (m_pBackground->Create(Width(), Height(), false, false)) {
        m_pBackground->Fill(m_pBox->m_crCellDark);
        plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
        DrawRectOutline(pDC, 0, 0, Width(), Height(), m_pBox->m_crCellLight, 1);
        m_pBackground->m_pSurface->releaseDC(pDC);
    }
    return CXClient::OnInitDialog();
}

void CXComboPopupBase::OnDestroy()
{
    CXClient::OnDestroy();
    // The popup outlives this opening, so the link to the box is dropped here; the input handlers
    // check for null before using it.
    m_pBox = nullptr;
}

void CXComboPopupBase::OnPaint()
{
    CXClient::OnPaint();
    // Input handlers only set the flag, so the popup is not torn down while one of its controls is
    // still handling the click. The flag is cleared before Close so that one request closes once.
    if (m_bCloseRequested && IsOnStack()) {
        m_bCloseRequested = 0;
        Close();
    }
}

void CXComboPopupBase::OnMouseMove(uint32_t flags, int x, int y)
{
    CXPopup::OnMouseMove(flags, x, y);
    // The margin is widened on the side where the closed box lies, so the pointer can rest on it.
    // With a row height of 20 and a popup opened downwards, y from -20 to Height() + 15 counts as
    // inside; opened upwards, it is -16 to Height() + 19.
    const int nRowHeight = m_pBox ? m_pBox->m_nRowHeight : 0;
    const bool bInsideX = x >= -10 && x < Width() + 16;
    const bool bInsideY = m_bOpensUpwards ? y >= -16 && y < Height() + nRowHeight
                                          : y >= -nRowHeight && y < Height() + 16;
    if (!bInsideX || !bInsideY)
        m_bCloseRequested = 1;
}

void CXComboPopupBase::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags)
{
    // Closed at once: the key is spent here, and the frame that follows
    // shows what lies beneath.
    if (key == plat::VK_ESCAPE && IsOnStack()) {
        m_bCloseRequested = 0;
        Close();
        return;
    }
    CXPopup::OnKeyUp(key, repeat, flags);
}

bool CXComboPopup::OnInitDialog()
{
    // Pointers from the previous opening are cleared first, so a failure below leaves null rather
    // than stale controls.
    m_pList = nullptr;
    m_pScrollBar = nullptr;
    if (!BuildFace())
        return false;
    CXComboBox& box = *m_pBox;
    int nListWidth = Width();
    // With a height of 96, six rows fit, so a seventh brings in the bar. It starts 16 down and is
    // 64 high, leaving 16 free at each end. OpenDropDown has already added the bar's width, so
    // taking it off here leaves the list its full column width.
    if (box.GetCount() > Height() / kPopupRowHeight) {
        m_pScrollBar = static_cast<CXScrollBar*>(
            AddControlXYWH(XCONTROL_SCROLLBAR, Width() - kArrowSize, kArrowSize, kArrowSize, Height() - 2 * kArrowSize,
                           kPopupBarUpID, nullptr));
        if (m_pScrollBar)
            m_pScrollBar->Create(kPopupBarUpID, kPopupBarDownID, kArrowSize, false, 0);
        nListWidth -= kArrowSize;
    }
    // The list takes the box's own ID, and OnClicked compares against it to tell row clicks from
    // those of other controls.
    m_pList = static_cast<CXListBox*>(AddControlXYWH(XCONTROL_LISTBOX, 0, 0, nListWidth, Height(), box.m_dwID, nullptr));
    if (!m_pList)
        return false;
    m_pList->SetUp(kPopupRowHeight, kPopupTextIndent, g_hButtonFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true, m_pScrollBar,
                   true, nullptr, true, 2, false, false, box.m_bWholeRowHover);
    m_pList->m_crCellFill = box.m_crCellFill;
    m_pList->m_crCellLight = box.m_crCellLight;
    m_pList->m_crCellDark = box.m_crCellDark;
    // A box that always shows its selection (its closed face cannot: it is
    // not selectable) marks its choice in the open list with its selection
    // picture, as a dialog's drop-down does (the editor's); the game's open
    // lists mark nothing.
    if (box.m_bAlwaysShowSelection && box.m_pSelectionImage) {
        m_pList->m_pSelectionImage = box.m_pSelectionImage;
        m_pList->m_bAlwaysShowSelection = 1;
    }
    // Each column widens by its own extra and moves along by the extras of
    // those before it.
    m_Columns.clear();
    // For example, columns 0 to 60 and 60 to 100 with extras 10 and 5 become 0 to 70 and 70 to
    // 115, with shifts 0 and 10. The end marker is copied too, before the loop stops, because the
    // list needs a terminated array.
    std::vector<int> shifts;
    int nShift = 0;
    for (const LISTCOLUMN* pColumn = box.Columns(); pColumn; ++pColumn) {
        m_Columns.push_back(*pColumn);
        if (pColumn->nLeft == LISTCOLUMN_END)
            break;
        const size_t nColumn = m_Columns.size() - 1;
        const int nExtra = nColumn < m_ColumnExtras.size() ? m_ColumnExtras[nColumn] : 0;
        m_Columns.back().nLeft = static_cast<int16_t>(m_Columns.back().nLeft + nShift);
        m_Columns.back().nRight = static_cast<int16_t>(m_Columns.back().nRight + nShift + nExtra);
        shifts.push_back(nShift);
        nShift += nExtra;
    }
    m_pList->CreateColumnHeaders(m_Columns.empty() ? nullptr : m_Columns.data(), false);
    m_pList->SetAutoRedraw(false);
    for (int i = 0; i < box.GetCount(); ++i) {
        // A picture past its column's text (a flag at its end) keeps its
        // place at the column's end; one before it moves with the column.
        CXListBox::Row row = *box.GetRow(i);
        // Works on a copy of the row, so the box's own pictures stay put. In a column at 60 with
        // margin 2, text starts at 68; given shift 10 and widening 5, a picture at 62 moves to 72
        // and one at 90 to 105. Pictures with no matching column are left alone.
        for (CXListBox::Row::Graphic& graphic : row.Graphics) {
            const auto nColumn = static_cast<size_t>(graphic.nColumn);
            if (graphic.nColumn < 0 || nColumn >= shifts.size())
                continue;
            const LISTCOLUMN& column = box.Columns()[nColumn];
            const bool bAtEnd = graphic.x > column.nLeft + column.nTextMargin + kPopupTextIndent;
            const int nWidening = m_Columns[nColumn].nRight - m_Columns[nColumn].nLeft - (column.nRight - column.nLeft);
            graphic.x += shifts[nColumn] + (bAtEnd ? nWidening : 0);
        }
        m_pList->AppendRowLike(row);
    }
    // The box's choice shows until another enabled row is clicked.
    if (box.GetSelection() >= 0) {
        // This sets the list's selection directly rather than through SetCurSel, so opening the
        // popup doesn't report a change to the box's owner. Scrolling is needed only when the row
        // lies beyond the first view.
        m_pList->SetSelection(box.GetSelection());
        if (box.GetSelection() >= m_pList->RowsPerView())
            m_pList->Scroll(LISTSCROLL_TO_ROW, box.GetSelection());
    }
    m_pList->SetAutoRedraw(true);
    m_pList->UpdateScrollBar();
    ShowAllControls(true);
    m_pList->Redraw();
    return true;
}

void CXComboPopup::OnLButtonDown(uint32_t flags, int x, int y)
{
    // OnClicked receives only a control ID, so the position is kept here for its hit test, and
    // stored before the base class handles the press.
    m_nPressX = x;
    m_nPressY = y;
    CXComboPopupBase::OnLButtonDown(flags, x, y);
}

void CXComboPopup::OnMouseWheel(int delta)
{
    if (m_pList)
        m_pList->OnMouseWheel(delta);
}

void CXComboPopup::OnClicked(uint32_t dwID)
{
    CXPopup::OnClicked(dwID);
    if (!m_pList || !m_pBox || dwID != m_pList->m_dwID)
        return;
    // Set whether or not a row is chosen: a click on a disabled row closes the popup and leaves
    // the box's selection as it was.
    m_bCloseRequested = 1;
    // The row clicked, not the selection a disabled row left standing.
    int nRow = -1;
    if (m_pList->HitTestRow(m_nPressX, m_nPressY, &nRow, nullptr) && m_pList->IsRowEnabled(nRow))
        m_pBox->SetCurSel(nRow);
}

bool CXComboListPopup::OnInitDialog()
{
    m_pCalendar = nullptr;
    if (!BuildFace())
        return false;
    CXComboBox& box = *m_pBox;
    m_pCalendar = static_cast<CXCalendar*>(
        AddControl(XCONTROL_CALENDAR, kCalendarLeft, kCalendarTop, Width(), Height(), COMBO_CALENDAR_ID, nullptr));
    if (!m_pCalendar)
        return false;
    // The selected row's item data is its packed date. Zero or a negative value can't be used as
    // one, so the calendar then starts at 1 April of its first year.
    const int64_t nDate = box.GetItemData(box.GetSelection());
    m_pCalendar->SetDate(nDate > 0 ? static_cast<uint32_t>(nDate) : CDate(CALENDAR_FIRST_YEAR, 4, 1).GetValue());
    m_pCalendar->m_crDayNames = 0x00FFFFFF;
    m_pCalendar->SetDayNames(kDayNames);
    // Read after SetDate, which decides the month shown. MarkDay takes only a day number, so rows
    // from other months must be skipped: a row for 3 May would otherwise mark 3 April.
    const CDate& shown = m_pCalendar->m_ShownMonth;
    for (int i = 0; i < box.GetCount(); ++i) {
        const CDate date(static_cast<uint32_t>(box.GetItemData(i)));
        if (date.GetYear() == shown.GetYear() && date.GetMonth() == shown.GetMonth())
            m_pCalendar->MarkDay(date.GetDay());
    }
    m_pCalendar->Show(true, true);
    return true;
}

void CXComboListPopup::OnSelChange(uint32_t dwID)
{
    if (dwID != COMBO_CALENDAR_ID || !m_pCalendar || !m_pBox)
        return;
    // A day without a row is no choice; the popup stays.
    if (!m_pCalendar->IsDayMarked(m_pCalendar->m_nChosenDay))
        return;
    // The row is found by exact match of the packed date, so item data must hold the same form
    // GetValue returns. SetCurSel ignores a negative row.
    m_pBox->SetCurSel(m_pBox->FindItemData(m_pCalendar->m_Chosen.GetValue()));
    m_bCloseRequested = 1;
}

// ---- the boxes ----

void CXComboBox::SetUp(int nRowHeight, int nTextIndent, plat::Font* hFont, uint8_t byStyle, bool bSelectable,
                       CXScrollBar* pScrollBar, bool bColumnsWithHeaders, CXSurface* pSelectionImage,
                       bool bHeaderStrip, uint8_t byBackgroundStyle, bool bAutoScroll, bool bAlwaysShowSelection,
                       bool bWholeRowHover)
{
    CXListBox::SetUp(nRowHeight, nTextIndent, hFont, byStyle, bSelectable, pScrollBar, bColumnsWithHeaders,
                     pSelectionImage, bHeaderStrip, byBackgroundStyle, bAutoScroll, bAlwaysShowSelection,
                     bWholeRowHover);
    // Overrides the bSelectable value just passed to the list box: a press on the closed box opens
    // the popup instead of picking a row.
    m_bSelectable = 0;
    m_pBoxScrollBar = pScrollBar;
    // The full rectangle is saved before Move shrinks the control to one row; reading it
    // afterwards would leave a drop-down area only one row high.
    m_rcDropDown = {m_nLeft, m_nTop, m_nRight, m_nBottom};
    // Created once, so a repeated SetUp reuses the arrow and the Move below puts it in place.
    // Every box's arrow has the same ID; the linked control is what ties it to this one.
    if (!m_pArrow && m_pOwner) {
        m_pArrow = static_cast<CXButton*>(
            m_pOwner->AddControlXYWH(XCONTROL_BUTTON, m_nRight, m_nTop, kArrowSize, kArrowSize, COMBO_ARROW_ID, nullptr));
        if (m_pArrow) {
            m_pArrow->SetBitmap(g_pfnSharedBitmap ? g_pfnSharedBitmap("SBButton.bmp") : nullptr, 0, kArrowSize, false,
                                true);
            m_pArrow->m_pLinkedControl = this;
        }
    }
    Move(m_rcDropDown.left, m_rcDropDown.top, m_rcDropDown.right - m_rcDropDown.left, m_nRowHeight, false);
    if (m_pBoxScrollBar)
        m_pBoxScrollBar->Show(false, false);
}

void CXComboBox::SetUpColumns(int nLeft, int nTop, int nRight, int nBottom, const LISTCOLUMN* pColumns, bool bCentreX,
                              bool bCentreY, int nVisibleHeight, bool bHeaderOption)
{
    // Relies on m_nRowHeight, so SetUp has to come first. The list box gets a single row's height,
    // while the bottom passed in survives only in m_rcDropDown.
    CXListBox::SetUpColumns(nLeft, nTop, nRight, nTop + m_nRowHeight, pColumns, bCentreX, bCentreY, nVisibleHeight,
                            bHeaderOption);
    m_rcDropDown = {nLeft, nTop, nRight, nBottom};
}

void CXComboBox::Move(int x, int y, int nWidth, int nHeight, bool bRedraw)
{
    CXListBox::Move(x, y, nWidth, nHeight, bRedraw);
    // Top and bottom are left unchanged: only their difference is used, as the height limit, and
    // OpenPopup takes the vertical position from m_nTop. The arrow sits just outside the box's
    // right edge.
    m_rcDropDown.left = x;
    m_rcDropDown.right = x + nWidth;
    if (m_pArrow)
        m_pArrow->Move(x + nWidth, y, kArrowSize, kArrowSize, bRedraw);
}

void CXComboBox::Show(bool bVisible, bool bRedraw)
{
    CXListBox::Show(bVisible, bRedraw);
    // The box's own bar never shows: an open list too long for its area
    // makes its own.
    if (m_pBoxScrollBar)
        m_pBoxScrollBar->Show(false, false);
    if (m_pArrow)
        m_pArrow->Show(bVisible, bRedraw);
}

void CXComboBox::SetCurSel(int nRow)
{
    // An out-of-range row, including -1 for no match, changes nothing and sends no notice.
    // Choosing the row already selected still notifies the owner.
    if (nRow < 0 || nRow >= GetCount())
        return;
    SetSelection(nRow);
    Scroll(LISTSCROLL_TO_ROW, nRow);
    Redraw();
    if (m_pOwner)
        m_pOwner->OnSelChange(m_dwID);
}

void CXComboBox::ShowSelection(int nRow)
{
    if (nRow < 0 || nRow >= GetCount())
        return;
    SetSelection(nRow);
    Scroll(LISTSCROLL_TO_ROW, nRow);
    Redraw();
}

void CXComboBox::OnLButtonDown(uint32_t flags, int x, int y)
{
    CXListBox::OnLButtonDown(flags, x, y);
    if (m_bVisible)
        OpenDropDown();
}

void CXComboBox::OnLinkedButtonClicked(uint32_t dwID)
{
    CXListBox::OnLinkedButtonClicked(dwID);
    // Like a press on the box, this goes through the virtual OpenDropDown, so a CXComboList gets
    // its calendar from either route.
    if (dwID == COMBO_ARROW_ID && m_bVisible)
        OpenDropDown();
}

bool CXComboBox::OpenPopup(CXComboPopupBase& popup, int nWidth, int nHeight)
{
    // A single row offers no choice. The stack check is needed because the popup is shared:
    // reopening it would change its box and rectangle while in use.
    if (GetCount() < 2 || m_bNoDropDown || popup.IsOnStack())
        return false;
    // The box's position is relative to its owner and the popup's to the display, so the owner's
    // offset is added.
    const int nOwnerX = m_pOwner ? m_pOwner->m_nLeft : 0, nOwnerY = m_pOwner ? m_pOwner->m_nTop : 0;
    int nTop = nOwnerY + m_nTop + m_nRowHeight;
    popup.m_bOpensUpwards = 0;
    // With the owner at 300, the box at 200 and rows of 16, the popup would start at 516; a height
    // of 96 ends at 612, past 600, so it starts at 404 instead and ends at the box's top.
    if (nTop + nHeight > COMBO_SCREEN_BOTTOM) {
        nTop = nOwnerY + m_nTop - nHeight;
        popup.m_bOpensUpwards = 1;
    }
    // A list opened wider than the box shifts left rather than leave the display.
    const int nLeft = std::max(0, std::min(m_rcDropDown.left + nOwnerX, kScreenRight - nWidth));
    popup.SetClientRect(nLeft, nTop, nWidth, nHeight);
    popup.m_pBox = this;
    // The box, rectangle and direction must be set before this call, since building the popup's
    // contents reads them.
    return popup.Open();
}

bool CXComboBox::OpenDropDown()
{
    int nWidth = m_rcDropDown.right - m_rcDropDown.left;
    // The drop-down area is the most the list may take: a short list is
    // only as tall as its rows.
    const int nArea = m_rcDropDown.bottom - m_rcDropDown.top;
    // With an area of 120, four rows give a height of 64, while ten rows are held to 120 and
    // scroll.
    const int nHeight = std::min(nArea, std::max(GetCount(), 1) * kPopupRowHeight);
    if (OpensWithScrollBar())
        nWidth += kArrowSize;
    // Stored before OpenPopup because OnInitDialog widens the columns by these values; the same
    // extras are added to the width so the columns fill the list.
    ComboPopup().m_ColumnExtras = OpenedColumnExtras();
    for (int nExtra : ComboPopup().m_ColumnExtras)
        nWidth += nExtra;
    return OpenPopup(ComboPopup(), nWidth, nHeight);
}

bool CXComboBox::OpensWithScrollBar() const
{
    // Must agree with the test in CXComboPopup::OnInitDialog. It does, because an overflowing list
    // gets the whole area as its height and a shorter one exactly its rows' height; otherwise
    // width would be reserved for a bar that isn't made.
    return GetCount() > (m_rcDropDown.bottom - m_rcDropDown.top) / kPopupRowHeight;
}

int CXComboBox::OpenedWidthLimit() const
{
    int nWidth = m_rcDropDown.right - m_rcDropDown.left;
    if (OpensWithScrollBar())
        nWidth += kArrowSize;
    return std::max(0, kScreenRight - nWidth);
}

std::vector<int> CXComboBox::OpenedColumnExtras() const
{
    // One entry per column, in column order, starting at zero so a column never opens narrower
    // than in the box. Without columns or a font the zeros are returned as they are.
    std::vector<int> extras(static_cast<size_t>(std::max(GetColumnCount(), 0)), 0);
    if (!GetColumns() || !g_hButtonFont)
        return extras;
    for (int nColumn = 0; nColumn < GetColumnCount(); ++nColumn) {
        const LISTCOLUMN& column = GetColumns()[nColumn];
        const int nTextLeft = column.nLeft + column.nTextMargin + kPopupTextIndent;
        for (int nRow = 0; nRow < GetCount(); ++nRow) {
            // As the list measures a row: a picture past the text's start
            // (the row's flag) ends its room.
            int nRoom = CellTextRoom(column, kPopupTextIndent);
            // Graphic positions share the columns' origin, so the text's start is subtracted, with
            // 2 px kept clear. Text starting at 8 with a flag at 80 has 70 px of room.
            if (const Row* pRow = GetRow(nRow); pRow && column.byAlignment == LISTALIGN_LEFT)
                for (const Row::Graphic& graphic : pRow->Graphics)
                    if (graphic.nColumn == nColumn && graphic.x > nTextLeft)
                        nRoom = std::min(nRoom, graphic.x - nTextLeft - 2);
            char szCell[LISTBOX_ROW_TEXT_SIZE] = {};
            GetColumnText(nRow, nColumn, szCell);
            const int nNeed = g_hButtonFont->textWidth(szCell, static_cast<int>(std::strlen(szCell)));
            // Keeps the largest shortfall among the rows: text 90 wide in 70 px of room asks for
            // 20.
            extras[nColumn] = std::max(extras[nColumn], nNeed - nRoom);
        }
    }
    // No wider than the display: the last columns give way first.
    int nOver = -OpenedWidthLimit();
    // Starting from minus the limit, the sum is the excess over the display. Extras of 30 and 20
    // against a limit of 40 exceed it by 10, so the last column drops to 10 and the first keeps
    // 30.
    for (int nExtra : extras)
        nOver += nExtra;
    for (auto it = extras.rbegin(); it != extras.rend() && nOver > 0; ++it) {
        const int nCut = std::min(*it, nOver);
        *it -= nCut;
        nOver -= nCut;
    }
    return extras;
}

namespace {

// A row's text stops 3 px short of the list's right edge.
bool FitsRow(const char* pszText, const plat::Font* pFont, int nRoom)
{
    // Without a font nothing can be measured, and the text counts as fitting.
    return !pFont || pFont->textWidth(pszText, static_cast<int>(std::strlen(pszText))) <= nRoom - 3;
}

}  // namespace

bool CXComboBox::FitsClosed(const char* pszText) const
{
    // The closed box draws its row in the first column's text room, which
    // keeps the column's margin clear as well as the indent.
    if (GetColumns() && pszText && m_hFont)
        return m_hFont->textWidth(pszText, static_cast<int>(std::strlen(pszText))) <=
               CellTextRoom(GetColumns()[0], m_nTextIndent);
    return FitsRow(pszText, m_hFont, Width() - m_nTextIndent);
}

bool CXComboBox::FitsOpened(const char* pszText) const
{
    // Measures against the widest the list could open, not its present width: a box 200 wide
    // without a scroll bar gives 200 + 600 - 6, less the 3 px in FitsRow, so 791 px.
    return FitsRow(pszText, g_hButtonFont, Width() + OpenedWidthLimit() - kPopupTextIndent);
}

bool CXComboList::OpenDropDown()
{
    // A calendar's height doesn't depend on the number of rows, so the whole drop-down height is
    // used and no column extras are worked out.
    return OpenPopup(ComboListPopup(), m_rcDropDown.right - m_rcDropDown.left + COMBO_CALENDAR_EXTRA_WIDTH,
                     m_rcDropDown.bottom - m_rcDropDown.top);
}
