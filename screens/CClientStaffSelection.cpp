/*
 * Runs the screen on which a human manager arranges his club's staff in boxes, one per kind, and
 * sacks members. Rows carry staff ids as item data, and the boxes are the working copy of the
 * hierarchy: Fill loads them from the club, drags change them, and StoreHierarchy writes them
 * back. Changes to the scouts' box also move scouting slots in the human's scout manager. Sacking
 * asks first and acts when the message box closes. The human and club pointers are kept from
 * OnInitDialog to OnDestroy, and IsShowingCurrentClub tells whether they still belong to the
 * loaded game.
 */
#include "screens/CClientStaffSelection.h"
#include "screens/ScreenLook.h"

#include "popups/CPopupManagerDetails.h"
#include "popups/CPopupStaffDetails.h"
#include "popups/StaffRows.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "platform/DeviceContext.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScoutManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Shared by the lists' rows, the row drawn under the mouse, and the gap left for the staff list's
// header line below its caption tab.
constexpr int kRowHeight = 16;
constexpr COLORREF kText = plat::RGB(242, 242, 234);
constexpr COLORREF kDragFill = plat::RGB(42, 74, 104);
constexpr COLORREF kDragFrame = plat::RGB(232, 184, 64);
constexpr COLORREF kRemovalFill = plat::RGB(16, 34, 50);
constexpr COLORREF kRemovalFrame = plat::RGB(58, 106, 144);
constexpr COLORREF kNoClubColour = 0x9D37;
constexpr int kCaptionSet = 195;
// Follows the tabs' captions in the same text set: 0 for the manager, 1 to 6 for the boxes, 7 for
// the staff list.
constexpr int kRemovalItem = 8;
constexpr int kSackCompensationCategory = 78;
// A sacked member is paid a month's wage of his yearly wage.
constexpr int kSackCompensationDivisor = 12;
// The delegation the assistant and the commercial manager carry: the team
// picking and the two bytes after it, and the three after those.
constexpr int kAssistantDelegations[] = {1, 2, 3};
constexpr int kCommercialDelegations[] = {4, 5, 6};
constexpr int kScoutAlert = 1;

// nKind indexes both g_anClubStaffPlaces and the club's m_awStaffSlots, so it must stay within
// those arrays. The height follows from the number of places: kind 0 is 217 - 121 = 96 high, six
// rows of 16, and kind 3 is 48 high, three rows. A change to the places needs a change to the
// rectangle.
struct BOX {
    uint32_t dwID;
    int nKind;
    int nLeft, nTop, nRight, nBottom;
};
// The boxes by control id: the places of each kind, one row per place.
constexpr BOX kBoxes[] = {
    {246, 0, 39, 121, 205, 217}, {247, 3, 39, 270, 205, 318}, {248, 1, 235, 121, 401, 185},
    {249, 2, 432, 121, 598, 185}, {250, 4, 235, 270, 401, 318}, {251, 5, 432, 270, 598, 318},
};
constexpr int kManagerLeft = 235, kManagerTop = 36, kManagerRight = 401, kManagerBottom = 52;
constexpr int kListLeft = 8, kListTop = 360, kListRight = 624, kListBottom = 472;

// Null means that the control is not a hierarchy box, as for the manager's list and the full staff
// list. BoxKind turns that into -1, which the drag handlers use to refuse such targets.
const BOX* FindBox(uint32_t dwID)
{
    for (const BOX& box : kBoxes)
        if (box.dwID == dwID)
            return &box;
    return nullptr;
}

// The two columns together are 166 wide, the width of a box (205 - 39).
const LISTCOLUMN kBoxColumns[] = {
    {.nLeft = 0, .nRight = 126, .nTextMargin = 4},
    {.nLeft = 126, .nRight = 166, .nTextMargin = 4, .byAlignment = LISTALIGN_VALUE_BAR},
    LISTCOLUMN_END_ROW,
};
// Name, rating, age, rating at the last review, post, qualifications, wage:
// the text columns as wide as the bars and the age allow (the post takes the
// qualifications' margin, so that "Commercial Manager" fits), the wage clear
// of the scroll bar and wide enough for it in every currency (121.088k).
const LISTCOLUMN kStaffColumns[] = {
    {.nLeft = 0, .nRight = 104, .nTextMargin = 4, .wHeaderID = TXT_NAME_STAFF, .bySortType = LISTSORT_TEXT},
    {.nLeft = 104,
     .nRight = 130,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_VALUE_BAR,
     .wHeaderID = TXT_RATING_STAFF,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 130,
     .nRight = 160,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_AGE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 160,
     .nRight = 194,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_VALUE_BAR,
     .wHeaderID = TXT_PREVIOUS_RATING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 194, .nRight = 327, .nTextMargin = 4, .wHeaderID = TXT_POST, .bySortType = LISTSORT_TEXT},
    {.nLeft = 327, .nRight = 546, .wHeaderID = TXT_QUALIFICATIONS, .bySortType = LISTSORT_TEXT},
    {.nLeft = 546,
     .nRight = 605,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_WAGE_STAFF,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};
// One column over the full width of the manager's list, 401 - 235 = 166.
const LISTCOLUMN kManagerColumns[] = {
    {.nLeft = 0, .nRight = 166, .nTextMargin = 4},
    LISTCOLUMN_END_ROW,
};

}  // namespace

// The screen is built on the first call and the same object is handed out from then on, so state
// from an earlier visit survives until OnInitDialog resets it.
CClientStaffSelection& GetStaffSelectionScreen()
{
    static CClientStaffSelection s_Screen;
    return s_Screen;
}

CClientStaffSelection::CClientStaffSelection() { m_wScreenID = SCREEN_STAFF_SELECTION; }

CClientStaffSelection::~CClientStaffSelection() = default;

// Kinds do not run in step with the control ids: 247 is kind 3 while 248 is kind 1. The kind
// therefore has to be looked up and cannot be computed from the id.
int CClientStaffSelection::BoxKind(uint32_t dwID)
{
    const BOX* pBox = FindBox(dwID);
    return pBox ? pBox->nKind : -1;
}

// The reverse of BoxKind. Each kind has exactly one box in the table, so the first match is the
// right one; 0 stands for a kind without a box.
uint32_t CClientStaffSelection::KindBox(int nKind)
{
    for (const BOX& box : kBoxes)
        if (box.nKind == nKind)
            return box.dwID;
    return 0;
}

// An id that is no box has 0 places, so the array is not indexed with -1.
int CClientStaffSelection::BoxPlaces(uint32_t dwID)
{
    const int nKind = BoxKind(dwID);
    return nKind >= 0 ? g_anClubStaffPlaces[nKind] : 0;
}

// A member counts in full in the box of his own kind and for a quarter elsewhere, rounded down: a
// rating of 83 shows as 83 at home and as 20 in another box.
int CClientStaffSelection::BoxRating(const CStaffDatabase& staff, int nBoxKind)
{
    return staff.m_byKind == nBoxKind ? staff.m_byRating : staff.m_byRating / 4;
}

// Gives null both for a control that does not exist and for one of another type, so callers test
// the result before using it.
CXListBoxEx* CClientStaffSelection::GetList(uint32_t dwID) const
{
    return dynamic_cast<CXListBoxEx*>(FindControl(dwID));
}

// Turns a list row into a staff record by the id in its item data, not by its position, so it
// holds however the list is sorted. The manager's list is refused because its row carries no staff
// id. A row of -1, meaning no selection, gives null as well.
CStaffDatabase* CClientStaffSelection::GetRowStaff(uint32_t dwListID, int nRow) const
{
    const CXListBoxEx* pList = GetList(dwListID);
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (dwListID == ID_MANAGER || !pList || !pDatabase || nRow < 0 || nRow >= pList->GetCount())
        return nullptr;
    CStaffDatabase* pStaff = pDatabase->GetStaffFromID(static_cast<ID_STAFF>(pList->GetItemData(nRow)));
    // Only the club's own staff are shown and moved.
    return pStaff && m_pClub && m_pClub->HasStaff(pStaff->GetId()) ? pStaff : nullptr;
}

CStaffDatabase* CClientStaffSelection::GetSelectedStaff() const
{
    const CXListBoxEx* pList = GetList(ID_ALL_STAFF);
    return pList ? GetRowStaff(ID_ALL_STAFF, pList->GetSelection()) : nullptr;
}

// On failure the present selection is left as it was.
bool CClientStaffSelection::SelectStaff(ID_STAFF idStaff)
{
    CXListBoxEx* pList = GetList(ID_ALL_STAFF);
    if (!pList)
        return false;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
        if (static_cast<ID_STAFF>(pList->GetItemData(nRow)) == idStaff) {
            pList->SetSelection(nRow);
            return true;
        }
    return false;
}

// ---- entry and exit ----

bool CClientStaffSelection::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // The human and the club must be known before Fill, which reads both. With no database they
    // stay null and the lists come up empty.
    m_pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    m_pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
    m_bDragging = false;
    m_pDragged = nullptr;
    m_dwActiveList = ID_ALL_STAFF;
    m_idAskedToSack = 0;
    const bool bResult = screen_look::OpenBars(*this, "bgStaff.bmp");
    // The lists have to exist before Fill can put rows into them.
    BuildControls();
    Fill();
    UpdateBars();
    return bResult;
}

bool CClientStaffSelection::IsShowingCurrentClub() const
{
    // A game loaded over the screen took the records it showed away.
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // The stored pointers are only compared here, not followed, because they may point at records
    // that are gone. GetClub is called on the human just fetched from the database.
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    return m_pHuman && m_pClub && pHuman == m_pHuman && pHuman->GetClub() == m_pClub;
}

// Leaving saves the boxes, then draws the consequences of the saved chart. The order matters:
// stale pointers are dropped first, the chart is stored next, and the delegations are checked
// against what was stored.
void CClientStaffSelection::OnDestroy()
{
    // With the club cleared, StoreHierarchy returns at once and nothing is written into a record
    // of a game that was replaced.
    if (!IsShowingCurrentClub()) {
        m_pHuman = nullptr;
        m_pClub = nullptr;
    }
    // Writes 0 into the first place of an empty box, which is what the delegation checks below
    // look for. An empty assistants' box, for example, switches off delegations 1, 2 and 3.
    StoreHierarchy();
    if (m_pHuman && m_pClub) {
        // Without an assistant nobody picks the team for the manager, and
        // without a commercial manager nobody carries his business.
        if (m_pClub->m_awStaffSlots[0][0] == 0)
            for (int n : kAssistantDelegations)
                m_pHuman->SetDelegation(n, 0);
        if (m_pClub->m_awStaffSlots[3][0] == 0)
            for (int n : kCommercialDelegations)
                m_pHuman->SetDelegation(n, 0);
        m_pHuman->GetNotices().ClearResolvedNotices();
    }
    if (g_pNavigationBar)
        g_pNavigationBar->UpdateButtons();
    m_bDragging = false;
    m_pDragged = nullptr;
    // The screen object outlives the visit, so the pointers are cleared and cannot be used until
    // the next OnInitDialog sets them.
    m_pHuman = nullptr;
    m_pClub = nullptr;
    CGameClient::OnDestroy();
}

void CClientStaffSelection::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
    // One caption tab over the manager, each box and the staff list.
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // The manager, six boxes and the staff list fill eight entries; the ninth stays zeroed.
        // Each tab starts 17 above its list, and a box of kind 0 to 5 uses caption 1 to 6.
        CAPTIONTAB tabs[9] = {};
        int n = 0;
        tabs[n++] = {2, 0, 0, kManagerLeft, kManagerTop - 17, kManagerRight - kManagerLeft};
        for (const BOX& box : kBoxes)
            tabs[n++] = {2, 1 + box.nKind, 0, box.nLeft, box.nTop - 17, box.nRight - box.nLeft};
        // Raised by one more row than the others to clear the column headers: 360 - 16 - 17 = 327.
        tabs[n++] = {2, 7, 0, kListLeft, kListTop - kRowHeight - 17, 300};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionSet, tabs);
    }
    // The removal area: a framed panel that says what a drop there does.
    if (m_pBackground && m_pBackground->m_pSurface) {
        plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
        DrawFilledRectFramedRect(pDC, plat::Rect{kRemovalLeft, kRemovalTop, kRemovalRight, kRemovalBottom},
                                 kRemovalFill, kRemovalFrame);
        pDC->setBkMode(plat::TRANSPARENT);
        pDC->selectFont(g_hSmallFont);
        pDC->setTextColor(kText);
        plat::Rect rc{kRemovalLeft + 4, kRemovalTop, kRemovalRight - 4, kRemovalBottom};
        pDC->drawText(GetTableTextOrEmpty(kCaptionSet, kRemovalItem), -1, &rc,
                      plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        // Every getDC here needs its releaseDC on the same surface.
        m_pBackground->m_pSurface->releaseDC(pDC);
    }
    if (m_pClub)
        DrawColourBoxes(CGameTitlebar::GetKitColour(m_pClub->m_abyAttributes[0]),
                        CGameTitlebar::GetKitColour(m_pClub->m_abyAttributes[1]));
    else
        DrawColourBoxes(kNoClubColour, 0xFFFFFF);
}

void CClientStaffSelection::BuildControls()
{
    // Sets up one list with the options all of them share; the caller chooses the columns, headers
    // and scroll bar. A control that could not be added is skipped, and GetList then gives null
    // for it.
    auto addList = [this](uint32_t dwID, int nLeft, int nTop, int nRight, int nBottom, const LISTCOLUMN* pColumns,
                          bool bHeaders, CXScrollBar* pBar) {
        auto* pList =
            static_cast<CXListBoxEx*>(AddControl(XCONTROL_LISTBOXEX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
        if (!pList)
            return;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true, pBar,
                     true, nullptr, bHeaders, 0, false, false, true);
        pList->SetUpColumns(nLeft, nTop, nRight, nBottom, pColumns, false, false, nBottom - nTop, false);
        // The screen decides what every drop means; rows are not reordered.
        pList->m_bReportOnlyOutside = 1;
        pList->m_bReportOnlyInside = 1;
        pList->m_bDragWithin = 0;
        // The manager's own row cannot be dragged out; rows of the boxes and of the staff list
        // can.
        pList->m_bDragOut = dwID == ID_MANAGER ? 0 : 1;
    };
    addList(ID_MANAGER, kManagerLeft, kManagerTop, kManagerRight, kManagerBottom, kManagerColumns, false, nullptr);
    for (const BOX& box : kBoxes)
        addList(box.dwID, box.nLeft, box.nTop, box.nRight, box.nBottom, kBoxColumns, false, nullptr);
    // Made before the staff list, because SetUp takes the scroll bar as an argument.
    auto* pBar = AddScrollBar(0, 0, 16, 100, ID_SCROLLBAR);
    addList(ID_ALL_STAFF, kListLeft, kListTop, kListRight, kListBottom, kStaffColumns, true, pBar);
    AddBottomButton(ID_SACK);
}

// ---- filling ----

void CClientStaffSelection::Fill()
{
    if (CXListBoxEx* pManager = GetList(ID_MANAGER)) {
        pManager->ResetContent();
        // The club's manager, or the human who runs it.
        const CManagerDatabase* pManagerRecord = m_pClub ? m_pClub->GetManager() : nullptr;
        CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
        // Used when the club has no manager record. If the human's record is not found either, the
        // list stays empty.
        if (!pManagerRecord && m_pHuman && pDatabase)
            pManagerRecord = pDatabase->GetManagerFromID(m_pHuman->GetManagerID());
        if (pManagerRecord)
            pManager->AddString(kText, "%s", pManagerRecord->GetShortName());
        pManager->SetSelection(-1);
        pManager->SetAutoRedraw(true);
        pManager->Redraw();
    }
    for (const BOX& box : kBoxes)
        FillBox(box.dwID);
    FillStaffList();
}

// The id in the item data is what StoreHierarchy later writes to the club; the text is for display
// only.
void CClientStaffSelection::AddBoxRow(CXListBoxEx* pBox, const CStaffDatabase& staff)
{
    const int nRow = pBox->AddString(kText, "%s\t%d", staff.GetShortName(), BoxRating(staff, BoxKind(pBox->m_dwID)));
    if (nRow >= 0)
        pBox->SetItemData(nRow, staff.GetId());
}

// Loads one box from the club's places. Stopping at the first empty place relies on the places
// being closed up: with ids 12, 0, 15 only 12 would show, and the next StoreHierarchy would write
// 0 over the 15.
void CClientStaffSelection::FillBox(uint32_t dwBox)
{
    CXListBoxEx* pBox = GetList(dwBox);
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const int nKind = BoxKind(dwBox);
    if (!pBox || nKind < 0)
        return;
    pBox->StartRefill();
    // The places in order, up to the first empty one.
    for (int p = 0; m_pClub && pDatabase && p < g_anClubStaffPlaces[nKind]; ++p) {
        const ID_STAFF idStaff = m_pClub->m_awStaffSlots[nKind][p];
        const CStaffDatabase* pStaff = idStaff ? pDatabase->GetStaffFromID(idStaff) : nullptr;
        if (!pStaff)
            break;
        AddBoxRow(pBox, *pStaff);
    }
    // Boxes start without a selection, unlike the staff list.
    pBox->SetSelection(-1);
    pBox->SetAutoRedraw(true);
    pBox->Redraw();
}

void CClientStaffSelection::FillStaffList()
{
    CXListBoxEx* pList = GetList(ID_ALL_STAFF);
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pList)
        return;
    pList->StartRefill();
    if (m_pClub && pDatabase)
        for (const void* pValue : m_pClub->m_lstStaff.Items<void>()) {
            // The list stores the id itself in the pointer value, so it is converted back and must
            // not be dereferenced.
            const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
            const CStaffDatabase* pStaff = pDatabase->GetStaffFromID(idStaff);
            // An id without a record is left out rather than ending the list, as an empty place
            // does in FillBox.
            if (!pStaff)
                continue;
            const std::string qualifications = StaffQualifications(*pStaff);
            const std::string wage = FormatMoney(pStaff->m_dwWage, 0, 0, MONEY_AS_STORED, 0, 1);
            const int nRow = pList->AddString(kText, "%s\t%d\t%d\t%d\t%s\t%s\t%s", pStaff->GetShortName(),
                                              pStaff->m_byRating, pStaff->GetAge(), pStaff->m_byPreviousRating,
                                              StaffPostName(pStaff->m_byKind), qualifications.c_str(), wage.c_str());
            if (nRow >= 0)
                pList->SetItemData(nRow, idStaff);
        }
    // Sorting comes before the colouring, which works row by row, and before the selection, so
    // that row 0 is the first one in the sorted order.
    pList->Sort(0, true, LISTSORT_TEXT, 0);
    RecolourStaffList();
    // A filled list has a chosen member from the start, so sacking and browsing have someone to
    // work on.
    pList->SetSelection(pList->GetCount() > 0 ? 0 : -1);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    pList->Redraw();
    ApplyRatingsOption(pList);
}

// Asks the club, not the boxes, who is placed. It therefore shows a drag's result only after
// StoreHierarchy has written the boxes back, which is why that method ends by calling this one.
void CClientStaffSelection::RecolourStaffList()
{
    CXListBoxEx* pList = GetList(ID_ALL_STAFF);
    if (!pList || !m_pClub || !m_pHuman)
        return;
    // Staff on the chart in the manager's colour.
    const COLORREF crPlaced = m_pHuman->GetColourForClub();
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
        pList->SetRowColour(nRow, m_pClub->IsStaffPlaced(static_cast<ID_STAFF>(pList->GetItemData(nRow))) ? crPlaced
                                                                                                            : kText);
    pList->Redraw();
}

// ---- the hierarchy ----

bool CClientStaffSelection::BoxHolds(uint32_t dwBox, ID_STAFF idStaff) const
{
    // Looks in this one box only; the same member may also stand in another. A missing box holds
    // nobody.
    const CXListBoxEx* pBox = GetList(dwBox);
    for (int nRow = 0; pBox && nRow < pBox->GetCount(); ++nRow)
        if (static_cast<ID_STAFF>(pBox->GetItemData(nRow)) == idStaff)
            return true;
    return false;
}

// Refuses a member already in the box and a box whose places are all taken, and then changes
// nothing. On success only the box and the scouting slot have changed: the caller has to run
// StoreHierarchy for the club to follow.
bool CClientStaffSelection::AddStaffToHierarchyListBox(uint32_t dwBox, CStaffDatabase* pStaff)
{
    CXListBoxEx* pBox = GetList(dwBox);
    if (!pBox || !pStaff || BoxKind(dwBox) < 0 || BoxHolds(dwBox, pStaff->GetId()) ||
        pBox->GetCount() >= BoxPlaces(dwBox))
        return false;
    AddBoxRow(pBox, *pStaff);
    if (BoxKind(dwBox) == kScoutKind)
        TakeScoutSlot(*pStaff);
    pBox->Redraw();
    return true;
}

// Puts a member on an occupied row, so a full box can still take him. The caller has already made
// sure that dwBox is a hierarchy box. As with adding, the club is not updated here.
bool CClientStaffSelection::ReplaceStaffInHierarchyListBox(uint32_t dwBox, int nRow, CStaffDatabase* pStaff)
{
    CXListBoxEx* pBox = GetList(dwBox);
    // Looked up before the row is deleted, as the id of the leaving member is found only there. It
    // can be null for a valid row, and the newcomer then takes a free scouting slot instead of an
    // inherited one.
    const CStaffDatabase* pLeaving = GetRowStaff(dwBox, nRow);
    if (!pBox || !pStaff || nRow < 0 || nRow >= pBox->GetCount() || BoxHolds(dwBox, pStaff->GetId()))
        return false;
    if (BoxKind(dwBox) == kScoutKind) {
        if (pLeaving)
            HandScoutSlot(*pLeaving, *pStaff);
        else
            TakeScoutSlot(*pStaff);
    }
    // The row is rebuilt in place: the box keeps its order.
    pBox->DeleteString(nRow);
    pBox->AddString(kText, "%s\t%d", pStaff->GetShortName(), BoxRating(*pStaff, BoxKind(dwBox)));
    // The new row lands at the end and is swapped upwards to its place. Replacing row 1 of A B C D
    // with X gives A C D, then A C D X, A C X D and A X C D.
    const int nLast = pBox->GetCount() - 1;
    pBox->SetItemData(nLast, pStaff->GetId());
    for (int r = nLast; r > nRow; --r)
        pBox->ExchangeRows(r, r - 1, false);
    pBox->Redraw();
    return true;
}

// Takes a row out of a box and, for the scouts' box, frees the scouting slot. The rows below move
// up, so the stored places stay closed up.
bool CClientStaffSelection::RemoveStaffFromHierarchyListBox(uint32_t dwBox, int nRow)
{
    CXListBoxEx* pBox = GetList(dwBox);
    if (!pBox || BoxKind(dwBox) < 0 || nRow < 0 || nRow >= pBox->GetCount())
        return false;
    // Read before the row goes, since afterwards the index belongs to the next row or to none.
    const auto idStaff = static_cast<ID_STAFF>(pBox->GetItemData(nRow));
    pBox->DeleteString(nRow);
    if (BoxKind(dwBox) == kScoutKind)
        ReleaseScoutSlot(idStaff);
    pBox->SetSelection(-1);
    pBox->Redraw();
    return true;
}

// Writes each box to the club row by row, the row number being the place. Places beyond the last
// row get 0, which clears those who left: a box with four places and two rows stores two ids and
// two zeros.
void CClientStaffSelection::StoreHierarchy()
{
    if (!m_pClub)
        return;
    for (const BOX& box : kBoxes) {
        const CXListBoxEx* pBox = GetList(box.dwID);
        if (!pBox)
            continue;
        for (int p = 0; p < g_anClubStaffPlaces[box.nKind]; ++p)
            m_pClub->SetStaffPlace(box.nKind, p,
                                   p < pBox->GetCount() ? static_cast<ID_STAFF>(pBox->GetItemData(p)) : 0);
    }
    // The club's places have just changed, and the row colours depend on them.
    RecolourStaffList();
}

// ---- scouting slots ----

void CClientStaffSelection::TakeScoutSlot(const CStaffDatabase& staff)
{
    if (!m_pHuman)
        return;
    // Safe to repeat: a scout who already has a slot keeps it and takes no second one. When no
    // slot is free the scout still stays in the box, and only the log tells of it.
    CScoutManager& scouts = m_pHuman->GetScoutManager();
    if (scouts.FindScoutSlot(staff.GetId()))
        return;
    if (SCOUTSLOT* pSlot = scouts.GetFreeScoutSlot())
        pSlot->wStaffId = staff.GetId();
    else
        DebugLog(0, "[CClientStaffSelection::TakeScoutSlot] No free scout slot for staff %u", staff.GetId());
}

// Passes a scouting slot straight from one scout to another when one is replaced in the box.
void CClientStaffSelection::HandScoutSlot(const CStaffDatabase& leaving, const CStaffDatabase& joining)
{
    if (!m_pHuman)
        return;
    CScoutManager& scouts = m_pHuman->GetScoutManager();
    SCOUTSLOT* pSlot = scouts.FindScoutSlot(leaving.GetId());
    // A newcomer who has a slot already keeps his: the leaving scout's is freed.
    if (!pSlot || scouts.FindScoutSlot(joining.GetId())) {
        // Releasing comes before taking, so the freed slot can be used. For a newcomer with a
        // slot, TakeScoutSlot does nothing.
        ReleaseScoutSlot(leaving.GetId());
        TakeScoutSlot(joining);
        return;
    }
    // Only the staff id changes; whatever else the slot holds passes to the newcomer.
    pSlot->wStaffId = joining.GetId();
    ForgetScoutReports(leaving.GetId());
}

// Frees the slot by setting its staff id to 0. The reports are forgotten even when no slot was
// found.
void CClientStaffSelection::ReleaseScoutSlot(ID_STAFF idStaff)
{
    if (!m_pHuman || idStaff == 0)
        return;
    if (SCOUTSLOT* pSlot = m_pHuman->GetScoutManager().FindScoutSlot(idStaff))
        pSlot->wStaffId = 0;
    else
        DebugLog(0, "[CClientStaffSelection::ReleaseScoutSlot] Scout %u has no slot", idStaff);
    ForgetScoutReports(idStaff);
}

void CClientStaffSelection::ForgetScoutReports(ID_STAFF idStaff)
{
    // The reports the manager follows were his: nobody's now.
    if (m_pHuman && m_pHuman->GetScoutReportStaff() == idStaff) {
        // Done only if the reports followed were this scout's; those of another scout remain.
        m_pHuman->SetScoutReport(0, 0);
        m_pHuman->SetNavigationAlert(kScoutAlert, 0);
        if (g_pNavigationBar)
            g_pNavigationBar->UpdateStatusLights();
    }
}

// ---- dragging ----

void CClientStaffSelection::UserSlot24(uint32_t dwID, uint32_t x, uint32_t y)
{
    // A list reports the mouse while one of its rows is dragged.
    if (!m_bDragging) {
        const CXListBoxEx* pList = GetList(dwID);
        if (dwID == ID_MANAGER || !pList)
            return;
        // The first report starts the drag and fixes the dragged member; later reports only move
        // the point. If the row gives no staff member, m_pDragged is null and nothing is drawn.
        m_bDragging = true;
        m_pDragged = GetRowStaff(dwID, pList->SourceRow());
    }
    // Turned back into signed values, so a point left of or above the origin stays negative.
    m_nDragX = static_cast<int32_t>(x);
    m_nDragY = static_cast<int32_t>(y);
}

// Ends the drag also when the button is released where no drop is reported.
void CClientStaffSelection::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    m_bDragging = false;
    m_pDragged = nullptr;
}

void CClientStaffSelection::OnDragNotify(uint32_t dwSourceID, uint32_t dwTargetID, uint32_t dwTargetRow,
                                         uint32_t dwSourceRow)
{
    m_bDragging = false;
    m_pDragged = nullptr;
    // The member is taken from the source list by row, before any box is altered. He is not
    // removed from that list: someone dragged from one box to another keeps his row in the first.
    CStaffDatabase* pStaff = GetRowStaff(dwSourceID, static_cast<int>(dwSourceRow));
    if (!pStaff || BoxKind(dwTargetID) < 0 || BoxHolds(dwTargetID, pStaff->GetId()))
        return;
    // Below the box's rows he joins it; onto a row he takes its place.
    const int nTargetRow = static_cast<int>(dwTargetRow);
    const bool bChanged = nTargetRow < 0 ? AddStaffToHierarchyListBox(dwTargetID, pStaff)
                                         : ReplaceStaffInHierarchyListBox(dwTargetID, nTargetRow, pStaff);
    if (bChanged)
        StoreHierarchy();
}

// Handles a drop outside the lists. Only a drop in the removal area counts, and only from a box:
// members dragged there from the staff list are not affected.
void CClientStaffSelection::OnDragExternally(uint32_t dwID, int x, int y)
{
    m_bDragging = false;
    m_pDragged = nullptr;
    const CXListBoxEx* pBox = GetList(dwID);
    // The point is on the display; the removal area is in the screen's frame.
    const int nX = x - m_nLeft, nY = y - m_nTop;
    if (!pBox || BoxKind(dwID) < 0 || nX < kRemovalLeft || nX >= kRemovalRight || nY < kRemovalTop ||
        nY >= kRemovalBottom)
        return;
    // The source row is the one the drag began on, which need not be the selected one.
    if (RemoveStaffFromHierarchyListBox(dwID, pBox->SourceRow()))
        StoreHierarchy();
}

// Draws the dragged member beside the mouse straight onto the screen surface. Nothing is drawn
// without a drag or a member.
void CClientStaffSelection::DrawDraggedRow()
{
    CXSurface* pScreen = GetScreenSurface();
    if (!m_bDragging || !m_pDragged || !pScreen || !pScreen->m_pSurface)
        return;
    // Over the staff list the row looks like one of its rows, elsewhere like
    // a box row.
    const bool bOverList =
        m_nDragX >= kListLeft && m_nDragX < kListRight && m_nDragY >= kListTop && m_nDragY < kListBottom;
    // 166 is the width of a box, so the row looks as it will once dropped there.
    const int nWidth = bOverList ? 382 : 166;
    // The stored point is relative to the screen, so the screen's corner is added to draw on the
    // display. With the corner at 0, 0 and the mouse at 100, 200 the row starts at 102, 216.
    const int x = m_nDragX + m_nLeft + 2, y = m_nDragY + m_nTop + 16;
    char szRow[160];
    if (bOverList)
        std::snprintf(szRow, sizeof szRow, "%s   %d   %s", m_pDragged->GetShortName(), m_pDragged->m_byRating,
                      StaffPostName(m_pDragged->m_byKind));
    else
        std::snprintf(szRow, sizeof szRow, "%s   %d", m_pDragged->GetShortName(), m_pDragged->m_byRating);
    plat::DeviceContext* pDC = pScreen->m_pSurface->getDC();
    DrawFilledRectFramedRect(pDC, plat::Rect{x, y, x + nWidth, y + kRowHeight}, kDragFill, kDragFrame);
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallFont);
    pDC->setTextColor(kText);
    plat::Rect rc{x + 4, y, x + nWidth - 4, y + kRowHeight};
    pDC->drawText(szRow, -1, &rc, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    pScreen->m_pSurface->releaseDC(pDC);
}

void CClientStaffSelection::OnPaint()
{
    // The base class paints first, so that the dragged row lies on top. The check that follows
    // keeps a member of a replaced game from being read.
    CGameClient::OnPaint();
    if (IsShowingCurrentClub())
        DrawDraggedRow();
}

// ---- choosing, opening and sacking ----

void CClientStaffSelection::OnSelChange(uint32_t dwID)
{
    if (dwID >= ID_MANAGER && dwID <= ID_ALL_STAFF)
        m_dwActiveList = dwID;
}

void CClientStaffSelection::OnDoubleClicked(uint32_t dwID)
{
    const CXListBoxEx* pList = GetList(dwID);
    if (!pList)
        return;
    if (dwID == ID_MANAGER) {
        // The human is read only while he still belongs to the loaded game.
        if (m_pHuman && IsShowingCurrentClub())
            ShowManagerDetails(m_pHuman->GetManagerID());
        return;
    }
    // The member is chosen in the staff list, which the popup steps through.
    if (const CStaffDatabase* pStaff = GetRowStaff(dwID, pList->GetSelection()))
        if (SelectStaff(pStaff->GetId()))
            ShowStaffDetails(pStaff->GetId(), 1);
}

void CClientStaffSelection::OnEndPopup(CXPopup* pPopup)
{
    // Fill selects the first row again, so the chosen member's id is noted before it and selected
    // after it. If he has gone, the first row stays chosen.
    CGameClient::OnEndPopup(pPopup);
    // A new wage shows in the list; a sacking has filled it again already.
    if (pPopup == &GetStaffDetailsPopup() && IsShowingCurrentClub()) {
        const CStaffDatabase* pSelected = GetSelectedStaff();
        const ID_STAFF idSelected = pSelected ? pSelected->GetId() : 0;
        Fill();
        if (idSelected)
            SelectStaff(idSelected);
    }
}

void CClientStaffSelection::OnClicked(uint32_t dwID)
{
    if (dwID == ID_SACK) {
        AskToSackSelectedStaff();
        return;
    }
    CGameClient::OnClicked(dwID);
}

// Only asks the question; the sacking follows in OnEndMessageBoxPopup. The result tells whether
// the question is on display, not whether anyone was sacked.
bool CClientStaffSelection::AskToSackSelectedStaff()
{
    const CStaffDatabase* pStaff = GetSelectedStaff();
    CGameMessageBox* pBox = GetGameMessageBox();
    if (!pStaff || !pBox)
        return false;
    const std::string compensation =
        FormatMoney(pStaff->m_dwWage / kSackCompensationDivisor, 0, 0, MONEY_AS_STORED, 0, 1);
    const std::string text =
        FormatTableText(GetTableText(95, MESSAGE_SACK), "%s (%s)", pStaff->GetShortName(), compensation.c_str());
    pBox->SetText(text.c_str());
    // Remembered before the box is shown, so that the closing handler can recognise the question,
    // and taken back if the box does not open.
    m_idAskedToSack = pStaff->GetId();
    if (!ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, 0)) {
        m_idAskedToSack = 0;
        return false;
    }
    return true;
}

void CClientStaffSelection::OnEndMessageBoxPopup()
{
    // The message box is shared, so without an open sacking question its closing is left to the
    // base class.
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!m_idAskedToSack || !pBox || pBox->GetTextItem() != 0) {
        CGameClient::OnEndMessageBoxPopup();
        return;
    }
    const ID_STAFF idAsked = m_idAskedToSack;
    // Cleared before acting, so the next message box to close is not taken for an answer to this
    // question.
    m_idAskedToSack = 0;
    // The answer holds for the one he was asked about, still chosen.
    const CStaffDatabase* pSelected = GetSelectedStaff();
    if (pBox->m_dwResultID == 884 && pSelected && pSelected->GetId() == idAsked)
        SackSelectedStaff();
}

// The compensation for the chosen member: a yearly wage of 30000 gives 2500, with any remainder
// dropped. -1 means that nobody is chosen, which sets it apart from a cost of 0.
int32_t CClientStaffSelection::GetCurrentStaffSackCost()
{
    const CStaffDatabase* pStaff = GetSelectedStaff();
    return pStaff ? static_cast<int32_t>(pStaff->m_dwWage / kSackCompensationDivisor) : -1;
}

// Books the compensation, frees a scouting slot, sacks the member and fills the lists anew. The
// result says whether any staff are left in the list; it does not tell whether a sacking took
// place. The slot is looked up before its release, so that members without one leave no log entry.
bool CClientStaffSelection::SackSelectedStaff()
{
    CStaffDatabase* pStaff = GetSelectedStaff();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CXListBoxEx* pList = GetList(ID_ALL_STAFF);
    if (!pStaff || !pDatabase || !m_pClub)
        return pList && pList->GetCount() > 0;
    // The id and the wage are read before SackStaff; the record is not used after it.
    const ID_STAFF idStaff = pStaff->GetId();
    m_pClub->AddFinanceTransaction(kSackCompensationCategory, 0,
                                   static_cast<int32_t>(pStaff->m_dwWage / kSackCompensationDivisor), idStaff);
    // His chart places are his club's to close up; a scouting slot is ours.
    if (m_pHuman && m_pHuman->GetScoutManager().FindScoutSlot(idStaff))
        ReleaseScoutSlot(idStaff);
    pDatabase->SackStaff(idStaff);
    // Boxes and list are read again from the club, so the scouts checked next are those who hold
    // places now.
    Fill();
    // A scout moved up into the scouts' box takes a slot.
    if (const CXListBoxEx* pScouts = GetList(KindBox(kScoutKind)))
        for (int nRow = 0; nRow < pScouts->GetCount(); ++nRow)
            if (const CStaffDatabase* pScout = GetRowStaff(pScouts->m_dwID, nRow))
                TakeScoutSlot(*pScout);
    return pList && pList->GetCount() > 0;
}

void CClientStaffSelection::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    // The hovered cell has the first say, and the base class is asked only if the text is still
    // empty. The caller must hand over a terminated string, since its first character is read.
    if (dwID == ID_ALL_STAFF)
        HoveredCellToolTip(GetList(dwID), pszText);
    if (!pszText[0])
        CGameClient::OnGetToolTipText(dwID, pszText);
}

// ---- bars and browsing ----

void CClientStaffSelection::UpdateBars()
{
    CGameClient::UpdateBars();
    ApplyRatingsOption(GetList(ID_ALL_STAFF));
}

// Moves the selection and returns the id of the member it lands on, or 0 for an empty list. A step
// of 0 gives the current one.
uint32_t CClientStaffSelection::StepStaffList(int nStep)
{
    CXListBoxEx* pList = GetList(ID_ALL_STAFF);
    if (!pList || pList->GetCount() == 0)
        return 0;
    // The ends hold rather than wrap: with five rows, a step of 1 from row 4 stays on row 4.
    // Without a selection, counting starts at row 0.
    const int nRow = std::clamp(std::max(pList->GetSelection(), 0) + nStep, 0, pList->GetCount() - 1);
    pList->SetSelection(nRow);
    return static_cast<uint32_t>(pList->GetItemData(nRow));
}
