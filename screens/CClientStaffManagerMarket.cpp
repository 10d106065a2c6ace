/*
 * Shows two lists of clubs, one above the other: clubs with a vacant manager's post, and clubs the
 * current human has applied to. OnInitDialog creates both lists with their scroll bars and then
 * fills them. Both fills go through AddClubRow, which writes the same five columns and keeps the
 * club's id as the row's item data. A double click in either list reads that id back, finds the
 * club in the loaded database and opens its screen.
 */
#include "screens/CClientStaffManagerMarket.h"

#include "screens/ClubScreenLink.h"
#include "screens/ScreenLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <string>

namespace {

// The list leaves room at the screen's right edge for its scroll bar.
constexpr int kListRight = 624;

// These four number whole sets of texts, not single texts: the caption set goes to
// DrawCaptionTabs, the others to GetTableTextOrEmpty together with an entry number.
constexpr int kCaptionSet = 193;
constexpr int kCountrySet = 92;
constexpr int kApplicationStateSet = 23;
constexpr int kVacancyStateSet = 24;
constexpr int kRowHeight = 16;
constexpr COLORREF kRowColour = plat::RGB(242, 242, 234);

// Both lists use this table, and its order must match the tab-separated fields written in
// AddClubRow. The last column ends at kListRight, and the closing entry marks the end, since no
// count is passed.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 90, .nTextMargin = 6, .wHeaderID = TXT_DATE_JOB_MARKET, .bySortType = LISTSORT_DATE},
    {.nLeft = 90, .nRight = 270, .nTextMargin = 6, .wHeaderID = TXT_CLUB_JOB_MARKET, .bySortType = LISTSORT_TEXT},
    {.nLeft = 270, .nRight = 380, .nTextMargin = 6, .wHeaderID = TXT_COUNTRY_JOB_MARKET, .bySortType = LISTSORT_TEXT},
    {.nLeft = 380, .nRight = 520, .nTextMargin = 6, .wHeaderID = TXT_DIVISION_JOB_MARKET, .bySortType = LISTSORT_TEXT},
    {.nLeft = 520, .nRight = 624, .nTextMargin = 6, .wHeaderID = TXT_STATE_JOB_MARKET, .bySortType = LISTSORT_TEXT},
    LISTCOLUMN_END_ROW,
};

// One row: date, club, its country, its division, the entry's state.
void AddClubRow(CXListBox* pList, const CDate& date, const CClubDatabase& club, int nStateSet, int nState)
{
    // A club without a country looks up entry 0, and one without a division gets an empty cell, so
    // neither null pointer is followed.
    const ID_COUNTRY byCountry = club.m_pCountry ? club.m_pCountry->GetID() : 0;
    const int nRow = pList->AddString(kRowColour, "%s\t%s\t%s\t%s\t%s",
                                      FormatDate(date), club.GetName(),
                                      GetTableTextOrEmpty(kCountrySet, byCountry),
                                      club.m_pDivision ? club.m_pDivision->GetName() : "",
                                      GetTableTextOrEmpty(nStateSet, nState));
    // Sorting moves rows about, so the club is found again by this id and not by its row number.
    pList->SetItemData(nRow, club.GetID());
}

}  // namespace

// The screen is built on the first call and then lives as long as the program, so its members
// carry over from one visit to the next.
CClientStaffManagerMarket& GetStaffManagerMarketScreen()
{
    static CClientStaffManagerMarket s_Screen;
    return s_Screen;
}

CClientStaffManagerMarket::CClientStaffManagerMarket() { m_wScreenID = SCREEN_STAFF_MANAGER_MARKET; }

void CClientStaffManagerMarket::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    // The tabs and boxes are drawn only once the screen has a background of its own.
    if (!MakeOwnBackground())
        return;
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // The all-zero entry ends the table. The tabs lie at heights 26 and 290, each 34 pixels
        // above its list's top (60 and 324), so a tab and its list must be moved together.
        static const CAPTIONTAB kTabs[] = {{2, 0, 0, 0, 26, 200}, {2, 1, 0, 0, 290, 200}, {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, kTabs);
    }
    DrawColourBoxes(0x9d37, 0xffffff);
}

bool CClientStaffManagerMarket::OnInitDialog()
{
    // Pointers left from an earlier visit are dropped first; the fill methods take null to mean
    // that there is no list.
    m_pMarket = m_pApplications = nullptr;
    const bool bResult = screen_look::Open(*this, {});
    // The bar is made before its list because SetUp takes it as an argument. If the list can't be
    // made the result is null, and that list stays unfilled.
    auto addList = [this](uint32_t dwID, uint32_t dwBarID, uint32_t dwUp, uint32_t dwDown, int nTop, int nBottom) {
        auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 100, dwBarID, nullptr));
        if (pBar)
            pBar->Create(dwUp, dwDown, 16, false, 0);
        auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, nTop, kListRight, nBottom, dwID, nullptr));
        if (!pList)
            return pList;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, true, false);
        pList->SetUpColumns(0, nTop, kListRight, nBottom, kColumns, false, false, nBottom - nTop, false);
        pList->SetAutoRedraw(true);
        return pList;
    };
    // Both heights are whole numbers of 16-pixel rows: 284 - 60 = 224 is 14 rows, 500 - 324 = 176
    // is 11.
    m_pMarket = addList(ID_JOB_MARKET, ID_MARKET_BAR, 885, 886, 60, 284);
    m_pApplications = addList(ID_APPLICATIONS, ID_APPLICATIONS_BAR, 887, 888, 324, 500);
    FillJobMarket();
    FillJobApplications();
    ShowAllControls(true);
    return bResult;
}

void CClientStaffManagerMarket::FillJobMarket()
{
    if (!m_pMarket)
        return;
    // Emptied before the database is looked for, so that with none loaded the list shows no old
    // rows.
    m_pMarket->ResetContent();
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>())
        for (const CCountryDatabase::MANAGERVACANCY& vacancy : pCountry->GetManagerVacancies()) {
            // A club with no division at all stays on the market; the test drops only a missing
            // club or one whose division is of the excluded kind.
            const CClubDatabase* pClub = vacancy.pClub;
            // Clubs outside the leagues proper are not on the market.
            if (!pClub || (pClub->m_pDivision && pClub->m_pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER))
                continue;
            // The club's search is running: the post is vacant.
            AddClubRow(m_pMarket, vacancy.date, *pClub, kVacancyStateSet, 0);
        }
    // Rows were gathered country by country; sorting on column 0 puts them in date order across
    // countries.
    m_pMarket->Sort(0, true, LISTSORT_DATE, 0);
}

void CClientStaffManagerMarket::FillJobApplications()
{
    if (!m_pApplications)
        return;
    m_pApplications->ResetContent();
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (!pHuman)
        return;
    // An application holds only the club's id, so the club is looked up each time, and an
    // application whose id finds no club is left out.
    for (const JOBAPPLICATION* pApplication : pHuman->GetJobApplications().Items<JOBAPPLICATION>())
        if (const CClubDatabase* pClub = pDatabase->GetClubFromID(static_cast<ID_CLUB>(pApplication->dwClubId)))
            AddClubRow(m_pApplications, pApplication->Applied, *pClub, kApplicationStateSet,
                       static_cast<int>(pApplication->dwStatus));
    m_pApplications->Sort(0, true, LISTSORT_DATE, 0);
}

void CClientStaffManagerMarket::OnDoubleClicked(uint32_t dwID)
{
    // Any other control gives a null list and so row -1, the same as no selection; past the test
    // below, pList is therefore set.
    CXListBox* pList = dwID == ID_JOB_MARKET ? m_pMarket : dwID == ID_APPLICATIONS ? m_pApplications : nullptr;
    const int nRow = pList ? pList->GetSelection() : -1;
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (nRow < 0 || !pDatabase)
        return;
    OpenClubScreenOrSay(pDatabase->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(nRow))));
}

// Only the vacancies are printed, not the applications.
void CClientStaffManagerMarket::OnPrint() { PrintControl(ID_JOB_MARKET); }
