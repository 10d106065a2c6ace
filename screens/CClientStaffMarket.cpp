/*
 * Shows the staff on the market, narrowed by a filter, and below them the current human's staff
 * negotiations. Both lists are filled through AddStaffRow, which keeps the staff id as the row's
 * item data. The filter popup's answer comes back in OnEndPopup, which passes it to SetFilter to
 * refill the market; closing the details popup refills the negotiations. A double click opens the
 * details and remembers its list in m_pLastList, and StepLastList then moves through that same
 * list.
 */
#include "screens/CClientStaffMarket.h"

#include "shell/ControlTextIds.h"
#include "shell/FilterButton.h"
#include "popups/StaffRows.h"

#include "popups/CPopupListFilter.h"
#include "popups/CPopupStaffDetails.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CSaveGame.h"
#include "world/people/CPeoplePools.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRowHeight = 16;
constexpr COLORREF kText = plat::RGB(242, 242, 234);
constexpr COLORREF kNoClubColour = 0x9D37;
constexpr int kCaptionSet = 194;
constexpr int kNegotiationStateSet = 23;
// Both heights are whole numbers of rows: 348 - 60 = 288 is 18 rows of 16 pixels, 500 - 388 = 112
// is 7. The 40 pixels between the lists hold the lower caption tab.
constexpr int kMarketTop = 60, kMarketBottom = 348;
constexpr int kNegotiationsTop = 388, kNegotiationsBottom = 500;
constexpr int kListLeft = 8, kListRight = 624;
// The lists' columns: the date, then the staff member's name.
constexpr int kNameColumn = 1;
// The filter bit of each staff kind.
constexpr uint8_t kKindBits[STAFF_KINDS] = {128, 8, 64, 4, 32, 16};

// Free since (or offered on), name, rating, age, rating at the last review,
// post, and qualifications (or the negotiation's state): the text columns as
// wide as the bars and the age allow. The date and the post take the next
// column's margin, so that a whole date and "Commercial Manager" fit.
constexpr LISTCOLUMN kStaffMember[] = {
    {.nLeft = 62, .nRight = 162, .wHeaderID = TXT_NAME_STAFF, .bySortType = LISTSORT_TEXT},
    {.nLeft = 162, .nRight = 188, .nTextMargin = 4, .byAlignment = LISTALIGN_VALUE_BAR, .wHeaderID = TXT_RATING_STAFF,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 188, .nRight = 218, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_AGE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 218, .nRight = 252, .nTextMargin = 4, .byAlignment = LISTALIGN_VALUE_BAR,
     .wHeaderID = TXT_PREVIOUS_RATING, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 252, .nRight = 385, .nTextMargin = 4, .wHeaderID = TXT_POST, .bySortType = LISTSORT_TEXT},
};
// One date column, the five shared ones and one closing column make seven, the number of fields
// AddStaffRow writes. Edges count from the list's left side, so the last is 624 - 8 = 616.
constexpr auto kMarketColumns = JoinColumns(
    {{.nLeft = 0, .nRight = 62, .nTextMargin = 4, .wHeaderID = TXT_FREE_SINCE, .bySortType = LISTSORT_DATE}},
    kStaffMember,
    {{.nLeft = 385, .nRight = 616, .wHeaderID = TXT_QUALIFICATIONS, .bySortType = LISTSORT_TEXT}});
// Differs from the market's columns only in the headings of the first and last, which is why one
// row writer serves both lists.
constexpr auto kNegotiationColumns = JoinColumns(
    {{.nLeft = 0, .nRight = 62, .nTextMargin = 4, .wHeaderID = TXT_OFFERED, .bySortType = LISTSORT_DATE}},
    kStaffMember,
    {{.nLeft = 385, .nRight = 616, .wHeaderID = TXT_STATE_NEGOTIATION, .bySortType = LISTSORT_TEXT}});

}  // namespace

// One screen object serves every visit, so whatever must start afresh is reset in OnInitDialog or
// OnDestroy.
CClientStaffMarket& GetStaffMarketScreen()
{
    static CClientStaffMarket s_Screen;
    return s_Screen;
}

CClientStaffMarket::CClientStaffMarket() { m_wScreenID = SCREEN_STAFF_MARKET; }

CClientStaffMarket::~CClientStaffMarket() = default;

// Kind 2, for example, gives 64. A kind outside the table gives 0, a bit that no filter contains,
// so PassesFilter turns such a person away whatever is ticked.
uint8_t CClientStaffMarket::KindFilterBit(int nKind)
{
    return nKind >= 0 && nKind < STAFF_KINDS ? kKindBits[nKind] : 0;
}

// One bit from each group must be set: nationality and kind. A filter of FILTER_HOME and 64 lets
// through only home staff of kind 2, and a filter with neither nationality bit lets through
// nobody.
bool CClientStaffMarket::PassesFilter(uint8_t byFilter, bool bHomeNationality, int nKind)
{
    const uint8_t byNationality = bHomeNationality ? FILTER_HOME : FILTER_FOREIGN;
    return (byFilter & byNationality) != 0 && (byFilter & KindFilterBit(nKind)) != 0;
}

// Null when there is no database or it has no current human; callers check for both at once.
CSaveGame* CClientStaffMarket::Human() const
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

// Looked up by id on each call instead of being kept, so there is no pointer to go stale; null
// when the control does not exist.
CXListBox* CClientStaffMarket::GetMarketList() const { return dynamic_cast<CXListBox*>(FindControl(ID_MARKET_LIST)); }
CXListBox* CClientStaffMarket::GetNegotiationList() const
{
    return dynamic_cast<CXListBox*>(FindControl(ID_NEGOTIATIONS));
}

// ---- entry and exit ----

bool CClientStaffMarket::OnInitDialog()
{
    // Each visit begins with everyone shown, whatever filter the last visit ended with. It must be
    // set before the market is filled below.
    m_byFilter = kWholeFilter;
    m_pLastList = nullptr;
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar) {
        g_pTitlebar->SetMode(2);
        g_pTitlebar->SetSelectors({});
    }
    SetBackgroundBitmap("bgMain.bmp");
    // Draws on the background named just above, so the bitmap has to be set first.
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();

    auto addList = [this](uint32_t dwID, const LISTCOLUMN* pColumns, uint32_t dwBarID, uint32_t dwUp, uint32_t dwDown,
                          int nTop, int nBottom) {
        // Made before the list, whose SetUp takes the bar as an argument.
        auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 100, dwBarID, nullptr));
        if (pBar)
            pBar->Create(dwUp, dwDown, 16, false, 0);
        auto* pList =
            static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, kListLeft, nTop, kListRight, nBottom, dwID, nullptr));
        if (!pList)
            return;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true, pBar,
                     true, nullptr, true, 0, false, false, true);
        pList->SetUpColumns(kListLeft, nTop, kListRight, nBottom, pColumns, false, false, nBottom - nTop, false);
        // Set before any row is added; without a running game the list keeps the date order it
        // already has.
        if (const CGame* pGame = GetRunningGame())
            pList->SetDateOrder(pGame->GetOptions().m_nDate);
    };
    addList(ID_MARKET_LIST, kMarketColumns, ID_MARKET_BAR, 885, 886, kMarketTop, kMarketBottom);
    addList(ID_NEGOTIATIONS, kNegotiationColumns, ID_NEGOTIATIONS_BAR, 887, 888, kNegotiationsTop,
            kNegotiationsBottom);
    // The height works out as 60 - 16 - 16 = 28, level with the upper caption tab at 27. The
    // button's face is held by this screen and released in OnDestroy.
    AddFilterButton(*this, ID_FILTER, kListRight, kMarketTop - kRowHeight - 16, m_pFilterFace);
    AddMarketToListBox();
    FillNegotiations();
    UpdateBars();
    return bResult;
}

void CClientStaffMarket::OnDestroy()
{
    CGameClient::OnDestroy();
    // The pointer refers to a list of the visit now ending, and the screen object lives on, so
    // StepLastList must not find it later.
    m_pLastList = nullptr;
    m_pFilterFace.reset();
}

void CClientStaffMarket::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // Heights follow from the lists' tops: 60 - 16 - 17 = 27 and 388 - 16 - 17 = 355, the
        // latter 7 pixels below the market's last row. The all-zero entry ends the table.
        static const CAPTIONTAB kTabs[] = {{2, 0, 0, kListLeft, kMarketTop - kRowHeight - 17, 300},
                                           {2, 1, 0, kListLeft, kNegotiationsTop - kRowHeight - 17, 300},
                                           {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionSet, kTabs);
    }
    const CSaveGame* pHuman = Human();
    // The boxes take the colours of the human's club, from its first two attributes; with no human
    // or no club they fall back to fixed ones.
    if (const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr)
        DrawColourBoxes(CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]),
                        CGameTitlebar::GetKitColour(pClub->m_abyAttributes[1]));
    else
        DrawColourBoxes(kNoClubColour, 0xFFFFFF);
}

// ---- the lists ----

void CClientStaffMarket::AddStaffRow(CXListBox* pList, const CStaffDatabase& staff, uint32_t dwDate,
                                     const char* pszLast)
{
    const char* pszDate = FormatDate(CDate(dwDate));
    const char* pszPost = StaffPostName(staff.m_byKind);
    // The fields follow the order of the column tables, with pszLast as qualifications or
    // negotiation state. The shortened row below writes all seven again, so both formats must be
    // changed together.
    const int nRow = pList->AddString(kText, "%s\t%s\t%d\t%d\t%d\t%s\t%s", pszDate, staff.GetShortName(),
                                      staff.m_byRating, staff.GetAge(), staff.m_byPreviousRating, pszPost, pszLast);
    if (nRow < 0)
        return;
    // Every column of this list is at its last pixel: a name too long for its
    // cell ("A. van der Linden") drops the initial rather than lose letters.
    if (!pList->CellTextFits(nRow, kNameColumn))
        pList->SetString(nRow, "%s\t%s\t%d\t%d\t%d\t%s\t%s", pszDate, staff.GetLastName(), staff.m_byRating,
                         staff.GetAge(), staff.m_byPreviousRating, pszPost, pszLast);
    // OnDoubleClicked and StepLastList turn a row back into a staff member through this id.
    pList->SetItemData(nRow, staff.GetId());
}

void CClientStaffMarket::AddMarketToListBox()
{
    DebugLog(1, "[CClientStaffMarket::AddMarketToListBox] Adding to Market List Box");
    CXListBox* pList = GetMarketList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pList || !pDatabase)
        return;
    const CSaveGame* pHuman = Human();
    // Without a human this is -1, so nobody whose nationality number is zero or more counts as
    // home, and such staff need the foreign bit to be listed.
    const int nHomeNationality = pHuman ? GetCountryNationality(pHuman->GetCountry()) : -1;
    pList->StartRefill();
    // The pool's own order: the market is not sorted.
    for (const void* pValue : pDatabase->Pools().GetStaffPool().Items<void>()) {
        // The pool's entries are ids stored in pointer-sized slots, not addresses: they are cast
        // back to an id and must not be dereferenced. An id that finds nobody is passed over.
        const CStaffDatabase* pStaff =
            pDatabase->GetStaffFromID(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue)));
        if (!pStaff || !PassesFilter(m_byFilter, pStaff->m_byNationality == nHomeNationality, pStaff->m_byKind))
            continue;
        // For staff on the market the joining date is what appears under the "free since" heading.
        // It is packed into one number because AddStaffRow takes dates in that form, as the
        // negotiations' GetValue supplies them.
        const DATERECORD& freeSince = pStaff->m_DateJoined;
        AddStaffRow(pList, *pStaff, CDate::Pack(freeSince.wYear, freeSince.byMonth, freeSince.byDay), StaffQualifications(*pStaff).c_str());
    }
    ApplyRatingsOption(pList);
    // The first row is selected after each refill, or none (-1) when the filter leaves the list
    // empty.
    pList->SetSelection(pList->GetCount() > 0 ? 0 : -1);
    pList->UpdateScrollBar();
    // Turned on only when rows, selection and scroll bar are settled, so that one redraw shows the
    // finished list.
    pList->SetAutoRedraw(true);
    pList->Redraw();
    DebugLog(1, "[CClientStaffMarket::AddMarketToListBox] Adding to Market List Box END!");
}

void CClientStaffMarket::FillNegotiations()
{
    CXListBox* pList = GetNegotiationList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = Human();
    if (!pList || !pDatabase)
        return;
    pList->StartRefill();
    // Without a human no rows are added, but the steps after the loop still run and the list is
    // redrawn. A negotiation whose staff id finds nobody is left out.
    if (pHuman)
        for (const STAFFNEGOTIATION* pNegotiation : pHuman->GetStaffNegotiations().Items<STAFFNEGOTIATION>())
            if (const CStaffDatabase* pStaff = pDatabase->GetStaffFromID(pNegotiation->wStaffId))
                AddStaffRow(pList, *pStaff, pNegotiation->Made.GetValue(),
                            GetTableTextOrEmpty(kNegotiationStateSet, pNegotiation->byStatus));
    ApplyRatingsOption(pList);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    pList->Redraw();
}

void CClientStaffMarket::SetFilter(uint8_t byFilter)
{
    // Closing the popup with the filter unchanged ends here; a refill would move the selection
    // back to the first row.
    if (byFilter == m_byFilter)
        return;
    m_byFilter = byFilter;
    AddMarketToListBox();
}

// ---- rows opened ----

void CClientStaffMarket::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    // The current filter is handed over as the popup's starting mask; the choice is read in
    // OnEndPopup, not here.
    if (dwID == ID_FILTER)
        GetListFilterPopup().ShowBesideControl(kFilterTextSet, FindControl(ID_FILTER), m_byFilter);
}

void CClientStaffMarket::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // The popup is recognised by its address, which works because the getter returns the same
    // object that OnClicked opened.
    if (pPopup == &GetListFilterPopup())
        SetFilter(static_cast<uint8_t>(GetListFilterPopup().GetMask()));
    // An offer made, withdrawn or agreed to in the details shows at once.
    if (pPopup == &GetStaffDetailsPopup())
        FillNegotiations();
}

void CClientStaffMarket::OnDoubleClicked(uint32_t dwID)
{
    // Other controls give null and leave m_pLastList as it was.
    CXListBox* pList = dwID == ID_MARKET_LIST ? GetMarketList() : dwID == ID_NEGOTIATIONS ? GetNegotiationList() : nullptr;
    if (!pList)
        return;
    // The list the details popup steps through.
    m_pLastList = pList;
    // The row may be -1 with nothing selected, so it is checked at both ends before its id is
    // read.
    const int nRow = pList->GetSelection();
    if (nRow >= 0 && nRow < pList->GetCount())
        ShowStaffDetails(static_cast<ID_STAFF>(pList->GetItemData(nRow)), 1);
}

void CClientStaffMarket::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    if (dwID == ID_MARKET_LIST || dwID == ID_NEGOTIATIONS)
        HoveredCellToolTip(dynamic_cast<const CXListBox*>(FindControl(dwID)), pszText);
    // The base class is asked only if no cell text was written. For other controls the buffer is
    // tested as it came in, so the caller must pass it holding a terminated string.
    if (!pszText[0])
        CGameClient::OnGetToolTipText(dwID, pszText);
}

void CClientStaffMarket::UpdateBars()
{
    CGameClient::UpdateBars();
    ApplyRatingsOption(GetMarketList());
}

// Moves the selection by nStep and returns the new row's staff id, or 0 when no list was opened
// from or it is empty. The row stops at either end: in a list of 3, a step of 1 from row 2 gives
// 3, is held at 2 and returns the same person again. No selection counts as row 0, so a step of 1
// then leads to row 1.
uint32_t CClientStaffMarket::StepLastList(int nStep)
{
    if (!m_pLastList || m_pLastList->GetCount() == 0)
        return 0;
    const int nRow = std::clamp(std::max(m_pLastList->GetSelection(), 0) + nStep, 0, m_pLastList->GetCount() - 1);
    m_pLastList->SetSelection(nRow);
    return static_cast<uint32_t>(m_pLastList->GetItemData(nRow));
}
