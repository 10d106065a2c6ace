/*
 * Shows one finished season from the archives, either of a division or, when no division is
 * chosen, of a whole country. The opening parameter is unpacked into country, division and season;
 * the title bar is then filled, which may still change the season, and only after that is the
 * archive record looked up. Both views draw on one set of lists, which are hidden, emptied and
 * laid out to suit. A choice in the title bar does not refill the lists in place: it packs a new
 * parameter and reopens the screen with it.
 */
#include "screens/CClientArchivesEndOfSeason.h"

#include "screens/ScreenLook.h"
#include "screens/CClientClubRecords.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/CompetitionNames.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/CDate.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/ClientText.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace {

using Screen = CClientArchivesEndOfSeason;

constexpr int kRowHeight = 16;
constexpr int kTabHeight = 17;
constexpr int kTabWidth = 232;
// The sets are table numbers for the text lookups and the caption tabs; the constants ending in
// Word are items within kWordsSet.
constexpr int kRecordLabelSet = 26;
constexpr int kDivisionTabSet = 7;
constexpr int kCountryTabSet = 204;
constexpr int kWordsSet = 114;
constexpr int kNoneWord = 6;
constexpr int kNothingWord = 26;
constexpr int kNoteTop = 240;
constexpr int kPlayerAwardWord = 33;
constexpr int kManagerAwardWord = 34;
constexpr uint32_t kPrintButton = 1058;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kShadow = 0x000000;
constexpr COLORREF kDefaultClubColour = 0x9D37;
const COLORREF kClubNameColour = plat::RGB(255, 217, 90);

// The awards pitch and where the eleven stand on it (goalkeeper at the top,
// then four defenders, four midfielders and two attackers), each the centre
// of a shirt with the names under it.
constexpr int kPitchX = 178, kPitchY = 288;  // under the awards, above the corner mark
// Offset from the pitch bitmap's corner to the origin of kElevenPlaces. On the screen the
// goalkeeper's centre is x = 178 + 19 + 220 = 417, y = 288 + 20 + 0 = 308.
constexpr int kTeamX = 19, kTeamY = 20;
constexpr int kNameHeight = 12;
constexpr int kShirtSize = 24;
constexpr int kNameWidth = 100;
// Neighbours in a line are 100 apart, just kNameWidth, so their names touch but do not overlap.
// Lines are 50 apart: the names end 29 below a centre and the next line's shirts start 30 below
// it. Changing a name or shirt size means checking both distances.
constexpr struct {
    int dx, dy;
} kElevenPlaces[division_archive::kElevenPlaces] = {
    {220, 0}, {60, 50}, {160, 50}, {260, 50}, {360, 50}, {60, 100},
    {160, 100}, {260, 100}, {360, 100}, {160, 150}, {260, 150},
};

// Where each list stands: its rows' rectangle (the heading row above it).
struct LISTPLACE {
    uint32_t dwID;
    int nLeft, nTop, nRight, nBottom;
    // True for a list of the division view, false for one of the country view. PlaceLists lays out
    // only the lists whose flag matches the view.
    bool bDivision;
};
// Each height is a whole number of 16-pixel rows, for example 213 - 53 = 160 for ten records.
// SetUpList and DrawTabs use the entry they find without testing for the end of the table, so an
// ID passed to either must have an entry here.
constexpr LISTPLACE kPlaces[] = {
    {Screen::ID_RECORDS, 0, 53, 624, 213, true},
    {Screen::ID_PROMOTED, 8, 237, 168, 301, true},
    {Screen::ID_RELEGATED, 8, 327, 168, 391, true},
    {Screen::ID_AWARDS, 184, 253, 632, 285, true},
    {Screen::ID_COMPETITIONS, 0, 53, 624, 165, false},
    {Screen::ID_FIRST_CUP_CLUBS, 8, 192, 200, 272, false},
    {Screen::ID_SECOND_CUP_CLUBS, 8, 297, 200, 361, false},
    {Screen::ID_TOP_SCORERS, 216, 208, 632, 288, false},
    {Screen::ID_FEES_PAID, 0, 401, 300, 481, false},
    {Screen::ID_FEES_RECEIVED, 316, 401, 616, 481, false},
};

// Column edges count from the list's left edge. The cells are filled from tab-separated text, so
// the column order must match the rows built for the list: this table goes with FORM_LABELLED,
// kAwardColumns with FORM_NO_FIGURE, and kPlayerColumns and kFeeColumns with FORM_PLAIN.
constexpr auto kRecordColumns = MakeColumnTable<4>({
    {.nLeft = 0, .nRight = 200, .wHeaderID = TXT_RECORD},
    {.nLeft = 200, .nRight = 352, .wHeaderID = TXT_PLAYER},
    {.nLeft = 352, .nRight = 440, .nTextMargin = 10, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FIGURE},
    {.nLeft = 440, .nRight = 620, .nTextMargin = 12, .wHeaderID = TXT_CLUB},
});
constexpr auto kAwardColumns = MakeColumnTable<3>({
    {.nLeft = 0, .nRight = 160, .wHeaderID = TXT_RECORD},
    {.nLeft = 160, .nRight = 296, .wHeaderID = TXT_PLAYER},
    {.nLeft = 296, .nRight = 448, .wHeaderID = TXT_CLUB},
});
constexpr auto kCompetitionColumns = MakeColumnTable<3>({
    {.nLeft = 0, .nRight = 220, .wHeaderID = TXT_COMPETITION},
    {.nLeft = 220, .nRight = 430, .wHeaderID = TXT_WINNERS},
    {.nLeft = 430, .nRight = 624, .wHeaderID = TXT_RUNNERS_UP},
});
constexpr auto kPlayerColumns = MakeColumnTable<3>({
    {.nLeft = 0, .nRight = 150, .wHeaderID = TXT_PLAYER},
    {.nLeft = 150, .nRight = 240, .nTextMargin = 10, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FIGURE},
    {.nLeft = 240, .nRight = 416, .nTextMargin = 12, .wHeaderID = TXT_CLUB},
});
constexpr auto kFeeColumns = MakeColumnTable<3>({
    {.nLeft = 0, .nRight = 96, .wHeaderID = TXT_PLAYER},
    {.nLeft = 96, .nRight = 164, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FIGURE},
    {.nLeft = 164, .nRight = 300, .nTextMargin = 6, .wHeaderID = TXT_CLUB},
});
constexpr auto kClubColumns = MakeColumnTable<1>({
    {.nLeft = 0, .nRight = 192},
});

// The default serves the four plain club lists: promoted, relegated and the two cup lists.
const LISTCOLUMN* ColumnsOf(uint32_t dwID)
{
    switch (dwID) {
    case Screen::ID_RECORDS: return kRecordColumns;
    case Screen::ID_AWARDS: return kAwardColumns;
    case Screen::ID_COMPETITIONS: return kCompetitionColumns;
    case Screen::ID_TOP_SCORERS: return kPlayerColumns;
    case Screen::ID_FEES_PAID:
    case Screen::ID_FEES_RECEIVED: return kFeeColumns;
    default: return kClubColumns;
    }
}

// Compares table addresses, not header texts: a list has a heading row unless it uses
// kClubColumns. A second table without headings would have to be added to this test.
bool HasHeadings(uint32_t dwID) { return ColumnsOf(dwID) != kClubColumns.aColumns; }

const char* None() { return GetTableTextOrEmpty(kWordsSet, kNoneWord); }

// ID 0 marks an empty archive slot and gives null without a lookup, as does a missing database;
// callers then leave the entry out or print the word for none.
const CClubDatabase* ClubOf(uint32_t idClub)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase && idClub ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(idClub)) : nullptr;
}

std::string ClubName(uint32_t idClub)
{
    const CClubDatabase* pClub = ClubOf(idClub);
    return pClub ? pClub->GetName() : None();
}

// A club's short name, its name when it has none.
std::string ClubShortName(const CClubDatabase* pClub)
{
    if (!pClub)
        return None();
    return *pClub->GetShortName() ? pClub->GetShortName() : pClub->GetName();
}

std::string PlayerName(uint32_t idPlayer)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CPlayerDatabase* pPlayer = pDatabase ? pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(idPlayer)) : nullptr;
    return pPlayer ? pPlayer->GetShortName() : None();
}

bool HasSeasonRecords(const CCountryDatabase* pCountry) { return pCountry && pCountry->GetSeasonRecordCount() > 0; }

}  // namespace

CClientArchivesEndOfSeason& GetArchivesEndOfSeasonScreen()
{
    static CClientArchivesEndOfSeason s_Screen;
    return s_Screen;
}

CClientArchivesEndOfSeason::CClientArchivesEndOfSeason() { m_wScreenID = SCREEN_LAST_MAIN; }

CClientArchivesEndOfSeason::~CClientArchivesEndOfSeason() = default;

CXListBox* CClientArchivesEndOfSeason::GetList(uint32_t dwID) const
{
    return dynamic_cast<CXListBox*>(FindControl(dwID));
}

// The low byte is the ID, kCountryBit tells whether it names a country or a division, and the
// season index sits in the eight bits from bit 9 up. A value of 1541 (0x605) gives ID 5 and season
// 1541 >> 9 = 3. An unknown division leaves both pointers null and so leads to the fallback below.
void CClientArchivesEndOfSeason::TakeParameter()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const auto byID = static_cast<uint8_t>(m_dwChangeParameter & 0xFF);
    m_pDivision = nullptr;
    m_pCountry = nullptr;
    if (pDatabase && (m_dwChangeParameter & kCountryBit))
        m_pCountry = pDatabase->GetCountryFromID(byID);
    else if (pDatabase && (m_pDivision = pDatabase->GetDivisionFromID(byID)) != nullptr)
        m_pCountry = m_pDivision->m_pCountry;
    m_nSeason = static_cast<int>((m_dwChangeParameter >> 9) & 0xFF);
    if (HasSeasonRecords(m_pCountry) || !pDatabase)
        return;
    // A country without a finished season is never shown: the first that has one instead.
    m_pDivision = nullptr;
    m_pCountry = nullptr;
    // The loop runs on to the end, but the test for a null m_pCountry keeps the first match. When
    // no country qualifies it stays null, and the screen later shows the note in place of an
    // archive.
    for (CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>())
        if (!m_pCountry && HasSeasonRecords(pCountry) && !pCountry->GetDivisions().IsEmpty())
            m_pCountry = pCountry;
}

bool CClientArchivesEndOfSeason::OnInitDialog()
{
    TakeParameter();
    // Index of the season now being played, counted from kFirstSeasonYear and held at 0 or above.
    // Archived seasons lie below it: at index 3 the selector can offer 0, 1 and 2.
    m_nCurrentSeason = m_pCountry ? std::max(0, m_pCountry->GetSeasonYear() - kFirstSeasonYear) : 0;
    m_bHasArchive = false;

    const bool bResult = screen_look::OpenBars(*this);

    // The archive of the last season closes the career.
    if (CDatabaseHandler* pDatabase = GetLoadedDatabase()) {
        const CDate today = pDatabase->GetGameDate();
        CXClient* pEnd = GetScreenObject(SCREEN_END_OF_CAREER);
        // This screen is opened again for each title bar choice, so the list is searched first to
        // keep the end-of-career screen from being queued twice.
        const bool bQueued = std::any_of(g_ClientList.begin(), g_ClientList.end(),
                                         [pEnd](const CLIENTLISTENTRY& entry) { return entry.pClient == pEnd; });
        if (today.GetYear() == kLastYear && today.GetMonth() == kLastMonth && pEnd && !bQueued)
            CXClient::AddClientToList(pEnd, 0, nullptr);
    }

    // While the flag is set OnSelChange only passes the event on. Without it, a selection made by
    // the filling code could be taken for a user's choice and reopen the screen.
    m_bFilling = true;
    SetUpTitlebar();
    m_bFilling = false;
    // The lists of both views are created here whichever one is shown. Only these two get a scroll
    // bar; the others are added without one.
    SetUpList(ID_RECORDS, ID_RECORDS_BAR, 885);
    SetUpList(ID_COMPETITIONS, ID_COMPETITIONS_BAR, 887);
    for (const LISTPLACE& place : kPlaces)
        if (place.dwID != ID_RECORDS && place.dwID != ID_COMPETITIONS)
            SetUpList(place.dwID, 0, 0);
    // Has to follow SetUpTitlebar, because FillSeasonSelector there may replace m_nSeason, which
    // both functions use to find their record.
    if (m_pDivision)
        ShowDivisionArchive();
    else
        ShowCountryArchive();
    if (auto* pPrint = g_pNavigationBar ? dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(kPrintButton)) : nullptr) {
        pPrint->Enable(false);
        pPrint->Show(true, true);
    }
    return bResult;
}

// Draws the colour boxes only when the screen got a background of its own; PlaceLists renews that
// background and draws the boxes again.
void CClientArchivesEndOfSeason::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    if (MakeOwnBackground())
        DrawColourBoxes(kDefaultClubColour, kWhite);
}

void CClientArchivesEndOfSeason::SetUpTitlebar()
{
    if (!g_pTitlebar)
        return;
    g_pTitlebar->m_bDivisionAddAll = 1;
    g_pTitlebar->SetSelectors({CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION, kSeasonSelector});
    if (m_pDivision) {
        g_pTitlebar->SelectDivision(m_pDivision);
    } else if (CXComboBox* pCountries = g_pTitlebar->GetSelector(CGameTitlebar::SELECTOR_COUNTRY); pCountries && m_pCountry) {
        // The selector's rows carry country IDs as item data, so the row is searched by ID; a
        // country not listed gives a negative row and the selection stays as it was.
        const int nRow = pCountries->FindItemData(m_pCountry->GetID());
        if (nRow >= 0) {
            pCountries->SetSelection(nRow);
            pCountries->Scroll(LISTSCROLL_TO_ROW, nRow);
            pCountries->Redraw();
        }
        g_pTitlebar->FillDivisionSelector(true);
        g_pTitlebar->SelectDivision(nullptr);
    }
    // Countries without a finished season cannot be chosen.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (CXComboBox* pCountries = g_pTitlebar->GetSelector(CGameTitlebar::SELECTOR_COUNTRY); pCountries && pDatabase)
        for (int nRow = 0; nRow < pCountries->GetCount(); ++nRow)
            pCountries->EnableRow(nRow, HasSeasonRecords(pDatabase->GetCountryFromID(
                                            static_cast<ID_COUNTRY>(pCountries->GetItemData(nRow)))));
    FillSeasonSelector();
}

// Also settles which season is shown: m_nSeason is overwritten when the season asked for has no
// row. That is how 0xFF, sent by OnSelChange, comes to mean the latest one. If the box stays
// empty, m_nSeason is left alone.
void CClientArchivesEndOfSeason::FillSeasonSelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kSeasonSelector);
    if (!pBox)
        return;
    pBox->StartRefill();
    // Offers the last KeptSeasons() seasons, at least one. With 12 as the current index and 5
    // kept, nFirst is 7 and the seasons tried are 7 to 11.
    const int nFirst = std::max(0, m_nCurrentSeason - std::max(screen_look::KeptSeasons(), 1));
    // Seasons without a record are passed over, so a row number is not a season index; the index
    // has to be read from the row's item data.
    for (int i = nFirst; i < m_nCurrentSeason && m_pCountry; ++i)
        if (m_pCountry->FindSeasonRecord(static_cast<uint8_t>(i)))
            screen_look::AddSeasonRow(*pBox, i);
    pBox->SetAutoRedraw(true);
    pBox->UpdateScrollBar();
    // The season asked for, else the latest.
    int nRow = pBox->FindItemData(static_cast<uint32_t>(m_nSeason));
    if (nRow < 0 && pBox->GetCount() > 0) {
        nRow = pBox->GetCount() - 1;
        m_nSeason = static_cast<int>(pBox->GetItemData(nRow));
    }
    if (nRow >= 0)
        pBox->ShowSelection(nRow);
    pBox->Redraw();
}

// Adds one list with its optional scroll bar; dwBar = 0 means no bar. The bar is made first
// because the list's SetUp takes it. dwUp is the first of two consecutive numbers given to the
// bar, so 885 stands for 885 and 886.
void CClientArchivesEndOfSeason::SetUpList(uint32_t dwID, uint32_t dwBar, uint32_t dwUp)
{
    CXScrollBar* pBar = nullptr;
    if (dwBar) {
        pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 10, 20, 24, 50, dwBar, nullptr));
        if (pBar)
            pBar->Create(dwUp, dwUp + 1, kRowHeight, false, 0);
    }
    const LISTPLACE* pPlace =
        std::find_if(std::begin(kPlaces), std::end(kPlaces), [dwID](const LISTPLACE& place) { return place.dwID == dwID; });
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, pPlace->nLeft, pPlace->nTop, pPlace->nRight, pPlace->nBottom, dwID, nullptr));
    if (pList)
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 0, false, pBar, HasHeadings(dwID), nullptr, HasHeadings(dwID), 0,
                     false, false, false);
}

// Clears the screen for either view: hides the controls, renews the background and empties the
// lists of both views, so nothing of an earlier filling remains. The lists stay hidden, and the
// caller shows its own ones after filling them. Returns bWithRecord, so that a caller can stop at
// once when there is nothing to show.
bool CClientArchivesEndOfSeason::PlaceLists(bool bDivision, bool bWithRecord)
{
    ShowAllControls(false);
    ResetOwnBackground();
    DrawColourBoxes(kDefaultClubColour, kWhite);
    for (const LISTPLACE& place : kPlaces)
        if (CXListBox* pList = GetList(place.dwID)) {
            pList->ResetContent();
            // Headings only over the lists of a season that is shown.
            if (bWithRecord && place.bDivision == bDivision)
                pList->SetUpColumns(place.nLeft, place.nTop, place.nRight, place.nBottom, ColumnsOf(place.dwID),
                                    false, false, place.nBottom - place.nTop, false);
        }
    m_bHasArchive = bWithRecord;
    // Without a record a centred note goes into the background itself, so it must be drawn before
    // RestoreBackground is called for the whole screen area.
    if (!bWithRecord && m_pBackground && m_pBackground->m_pSurface) {
        plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
        pDC->selectFont(g_hNormalFont);
        pDC->setBkMode(plat::TRANSPARENT);
        DrawShadowTextCentredF(pDC, 0, kNoteTop, Width(), kNoteTop + 24, 1, kWhite, kShadow, "%s",
                               GetTableTextOrEmpty(kWordsSet, kNothingWord));
        m_pBackground->m_pSurface->releaseDC(pDC);
    }
    RestoreBackground(0, 0, Width(), Height());
    return bWithRecord;
}

// pIDs and pItems run in parallel: list pIDs[i] gets the caption pItems[i] of the table set.
// Nothing is drawn when the tab bitmap is absent.
void CClientArchivesEndOfSeason::DrawTabs(int nTableSet, const uint32_t* pIDs, const int* pItems, int nCount)
{
    CXSurface* pTabs = GetCaptionTabBitmap();
    if (!pTabs)
        return;
    std::vector<CAPTIONTAB> tabs;
    for (int i = 0; i < nCount; ++i) {
        const CXListBox* pList = GetList(pIDs[i]);
        const LISTPLACE* pPlace = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                               [&](const LISTPLACE& place) { return place.dwID == pIDs[i]; });
        const int nHeader = pList && HasHeadings(pIDs[i]) ? pList->m_nHeaderHeight : 0;
        // The tab sits directly above the list, or above its heading row if it has one, and is
        // never wider than the list. The promoted clubs have no headings, so their tab starts at
        // 237 - 0 - 17 = 220 and is min(232, 160) = 160 wide.
        tabs.push_back({2, pItems[i], 0, pPlace->nLeft, pPlace->nTop - nHeader - kTabHeight,
                        std::min(kTabWidth, pPlace->nRight - pPlace->nLeft)});
    }
    // DrawCaptionTabs gets no count; this all-zero entry ends the array and must stay last.
    tabs.push_back({0, 0, 0, 0, 0, 0});
    DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, nTableSet, tabs.data());
}

void CClientArchivesEndOfSeason::ShowDivisionArchive()
{
    const DIVISIONARCHIVERECORD* pRecord =
        m_pDivision ? m_pDivision->GetSeasonArchiveRecord(static_cast<uint8_t>(m_nSeason)) : nullptr;
    // A record can only be found through a division, so m_pDivision is not null below this return
    // and is used without another test.
    if (!PlaceLists(true, pRecord != nullptr))
        return;
    const DIVISIONSEASONARCHIVE archive = DIVISIONSEASONARCHIVE::Read(*pRecord);
    FillDivisionRecords(archive);
    FillAwards(archive);
    FillFirstClubList(archive);
    FillSecondClubList(archive);
    for (uint32_t dwID : {ID_RECORDS, ID_PROMOTED, ID_RELEGATED, ID_AWARDS})
        if (CXListBox* pList = GetList(dwID)) {
            pList->SetAutoRedraw(true);
            pList->Show(true, false);
        }
    // The top division's first list holds its champions.
    const uint32_t aTabs[] = {ID_RECORDS, ID_PROMOTED, ID_RELEGATED, ID_AWARDS};
    const int aItems[] = {0, m_pDivision->GetNeighbourDivision(-1) ? 1 : 4, 2, 3};
    DrawTabs(kDivisionTabSet, aTabs, aItems, 4);
    // The bitmap is needed only for the copy and is freed at the end of this block. When it cannot
    // be loaded the eleven are not drawn either.
    if (std::unique_ptr<CXSurface> pPitch{LoadMainArchiveBitmap("PTAwards.bmp", false)}) {
        CXSurface::Blit(m_pDrawingSurface, pPitch.get(), kPitchX, kPitchY);
        DrawSeasonEleven(m_pDrawingSurface, kPitchX, kPitchY, archive);
    }
    // The lists are redrawn last, once the tabs and the pitch are on the drawing surface.
    for (uint32_t dwID : {ID_RECORDS, ID_PROMOTED, ID_RELEGATED, ID_AWARDS})
        if (CXListBox* pList = GetList(dwID))
            pList->Redraw();
}

void CClientArchivesEndOfSeason::FillDivisionRecords(const DIVISIONSEASONARCHIVE& archive)
{
    CXListBox* pList = GetList(ID_RECORDS);
    if (!pList)
        return;
    pList->SetAutoRedraw(false);
    using Shown = CClientClubRecords::Shown;
    // The row number picks both the label and the entry of kPlayerRows, so the text table and that
    // array must keep the same order. The first missing label ends the loop.
    for (int nRow = 0;; ++nRow) {
        const char* pszLabel = GetTableText(kRecordLabelSet, nRow);
        if (!pszLabel)
            break;
        // A label beyond the array is logged and skipped, which keeps the index below within
        // kPlayerRows.
        if (nRow >= CClientClubRecords::kPlayerRowCount) {
            DebugLog(0, "Club Details : [tabDisplayRecords] Unrecognised Record.");
            continue;
        }
        const CClientClubRecords::PLAYERROW& row = CClientClubRecords::kPlayerRows[nRow];
        // The youngest and oldest of a whole division tell little: no row.
        if (row.shown == Shown::Age)
            continue;
        // The two fee records are not part of aRecords but have fields of their own, so their
        // slots are tested before the range check. A slot that is neither a fee nor within
        // kRecordSlots gives no row.
        if (row.nSlot == CClientClubRecords::kFeeReceived || row.nSlot == CClientClubRecords::kFeePaid)
            AddAmountRecordRow(pList, row.nSlot == CClientClubRecords::kFeePaid ? archive.FeePaid : archive.FeeReceived,
                               pszLabel, FORM_LABELLED);
        else if (row.nSlot >= 0 && row.nSlot < division_archive::kRecordSlots)
            AddPlayerRecordRow(pList, archive.aRecords[row.nSlot], pszLabel, row.shown == Shown::Money, FORM_LABELLED);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
}

// For these entries dwFirst is the club, dwSecond the player and nValue the figure. An entry
// without a player adds no row, so callers can pass every slot of an archive unchecked. The form
// decides which cells are written and must suit the list's column table.
void CClientArchivesEndOfSeason::AddPlayerRecordRow(CXListBox* pList, const PERSONREFERENCE& entry,
                                                    const char* pszLabel, bool bMoney, RowForm form)
{
    if (!pList || entry.dwSecond == 0)
        return;
    const std::string player = PlayerName(entry.dwSecond);
    const std::string club = ClubName(entry.dwFirst);
    const std::string figure =
        bMoney ? FormatMoney(entry.nValue, 0, 0, MONEY_AS_STORED, 0, 1) : std::to_string(entry.nValue);
    int nRow = -1;
    switch (form) {
    case FORM_LABELLED:
        nRow = pList->AddString(kWhite, "%s\t%s\t%s\t%s", pszLabel ? pszLabel : "", player.c_str(), figure.c_str(),
                                club.c_str());
        break;
    case FORM_PLAIN:
        nRow = pList->AddString(kWhite, "%s\t%s\t%s", player.c_str(), figure.c_str(), club.c_str());
        break;
    case FORM_NO_FIGURE:
        nRow = pList->AddString(kWhite, "%s\t%s\t%s", pszLabel ? pszLabel : "", player.c_str(), club.c_str());
        break;
    }
    // The row keeps the player's ID as item data, so the player can be told from the row without
    // reading its text.
    if (nRow >= 0)
        pList->SetItemData(nRow, entry.dwSecond);
}

// Amount entries hold the player first and the club second, the reverse of what AddPlayerRecordRow
// expects. An entry {812, 45, n} is passed on as {45, 812, n}: club 45, player 812. The test for
// an empty entry thus falls on the original dwFirst.
void CClientArchivesEndOfSeason::AddAmountRecordRow(CXListBox* pList, const PERSONREFERENCE& entry,
                                                    const char* pszLabel, RowForm form)
{
    AddPlayerRecordRow(pList, PERSONREFERENCE{entry.dwSecond, entry.dwFirst, entry.nValue}, pszLabel, true, form);
}

void CClientArchivesEndOfSeason::FillAwards(const DIVISIONSEASONARCHIVE& archive)
{
    CXListBox* pList = GetList(ID_AWARDS);
    if (!pList)
        return;
    pList->SetAutoRedraw(false);
    AddPlayerRecordRow(pList, archive.TopScorer, GetTableTextOrEmpty(kWordsSet, kPlayerAwardWord), false,
                       FORM_NO_FIGURE);
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // Here dwFirst is the manager and dwSecond the club. The row is built by hand because
    // AddPlayerRecordRow would look the ID up among the players; it gets no item data.
    const CManagerDatabase* pManager =
        pDatabase && archive.Manager.dwFirst
            ? pDatabase->GetManagerFromID(static_cast<ID_MANAGER>(archive.Manager.dwFirst))
            : nullptr;
    if (pManager)
        pList->AddString(kWhite, "%s\t%s\t%s", GetTableTextOrEmpty(kWordsSet, kManagerAwardWord),
                         pManager->GetShortName(), ClubName(archive.Manager.dwSecond).c_str());
    pList->SetAutoRedraw(true);
}

// Fills a list from a fixed array of club slots; empty slots and unknown clubs are passed over
// wherever they stand.
void CClientArchivesEndOfSeason::FillClubList(CXListBox* pList, const uint16_t* pwClubs, int nCount)
{
    if (!pList)
        return;
    pList->SetAutoRedraw(false);
    for (int i = 0; i < nCount; ++i)
        if (const CClubDatabase* pClub = ClubOf(pwClubs[i]))
            pList->SetItemData(pList->AddString(kWhite, "%s", pClub->GetName()), pClub->GetID());
    // Relies on PlaceLists having emptied the list: a count of 0 then means that no slot held a
    // known club, and one row with the word for none is added.
    if (pList->GetCount() == 0)
        pList->AddString(kWhite, "%s", None());
    pList->SetAutoRedraw(true);
}

void CClientArchivesEndOfSeason::FillFirstClubList(const DIVISIONSEASONARCHIVE& archive)
{
    FillClubList(GetList(ID_PROMOTED), archive.awPromoted, division_archive::kClubSlots);
}

void CClientArchivesEndOfSeason::FillSecondClubList(const DIVISIONSEASONARCHIVE& archive)
{
    FillClubList(GetList(ID_RELEGATED), archive.awRelegated, division_archive::kClubSlots);
}

// x and y are the pitch's top left corner on the given surface. The order of aEleven must follow
// kElevenPlaces, as the index alone decides where a player stands.
void CClientArchivesEndOfSeason::DrawSeasonEleven(CXSurface* pSurface, int x, int y,
                                                  const DIVISIONSEASONARCHIVE& archive)
{
    if (!pSurface || !pSurface->m_pSurface)
        return;
    for (int i = 0; i < division_archive::kElevenPlaces; ++i) {
        const PERSONREFERENCE& entry = archive.aEleven[i];
        const CClubDatabase* pClub = ClubOf(entry.dwFirst);
        const int nX = x + kTeamX + kElevenPlaces[i].dx, nY = y + kTeamY + kElevenPlaces[i].dy;
        // The shirt needs only a known club, the names only a player ID. A player whose club is
        // unknown therefore appears without a shirt and with the word for none as the club.
        if (pClub)
            CGameTitlebar::DrawIcon(pSurface, GetKitDesign(*pClub, false), nX - kShirtSize / 2, nY - 20,
                                    CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]),
                                    CGameTitlebar::GetKitColour(pClub->m_abyAttributes[1]), true);
        if (entry.dwSecond == 0)
            continue;
        // The device context is taken after the shirt is drawn and released before the next one,
        // so it is never held while DrawIcon works on the same surface.
        plat::DeviceContext* pDC = pSurface->m_pSurface->getDC();
        pDC->selectFont(g_hSmallFont);
        pDC->setBkMode(plat::TRANSPARENT);
        const int nTop = nY + 4;
        DrawShadowTextCentredF(pDC, nX - kNameWidth / 2, nTop, nX + kNameWidth / 2, nTop + kNameHeight, 1, kWhite,
                               kShadow, "%s", PlayerName(entry.dwSecond).c_str());
        DrawShadowTextCentredF(pDC, nX - kNameWidth / 2, nTop + kNameHeight + 1, nX + kNameWidth / 2,
                               nTop + 2 * kNameHeight + 1, 1, kClubNameColour, kShadow, "%s",
                               ClubShortName(pClub).c_str());
        pSurface->m_pSurface->releaseDC(pDC);
    }
}

void CClientArchivesEndOfSeason::ShowCountryArchive()
{
    const uint8_t* pRecord = m_pCountry ? m_pCountry->FindSeasonRecord(static_cast<uint8_t>(m_nSeason)) : nullptr;
    // A null country also ends here, since it gives no record; PlaceLists has by then put up the
    // note.
    if (!PlaceLists(false, pRecord != nullptr))
        return;
    const COUNTRYSEASONARCHIVE archive = COUNTRYSEASONARCHIVE::Read(pRecord);
    CDatabaseHandler* pDatabase = GetLoadedDatabase();

    if (CXListBox* pList = GetList(ID_COMPETITIONS)) {
        pList->SetAutoRedraw(false);
        for (int i = 0; i < country_archive::kCompetitions; ++i) {
            // A competition is left out only when both finalists are unknown. If one is known the
            // row is added, with the word for none in the other's place.
            if (!ClubOf(archive.awWinners[i]) && !ClubOf(archive.awRunnersUp[i]))
                continue;
            char szName[128] = "";
            FormatCompetitionName(pDatabase ? pDatabase->GetCupByCompetitionIndex(i, m_pCountry) : nullptr, pDatabase,
                                  szName, sizeof szName);
            // Since competitions can be skipped, the row number may differ from the index i, which
            // is therefore stored as item data. If 0 and 1 are skipped, competition 2 stands in
            // row 0.
            pList->SetItemData(pList->AddString(kWhite, "%s\t%s\t%s", szName, ClubName(archive.awWinners[i]).c_str(),
                                                ClubName(archive.awRunnersUp[i]).c_str()),
                               static_cast<uint32_t>(i));
        }
        pList->SetAutoRedraw(true);
        pList->UpdateScrollBar();
    }
    FillClubList(GetList(ID_FIRST_CUP_CLUBS), archive.awFirstCupEntrants, country_archive::kFirstCupSlots);
    FillClubList(GetList(ID_SECOND_CUP_CLUBS), archive.awSecondCupEntrants, country_archive::kSecondCupSlots);
    // One pass fills all three lists, as they have the same number of places. The scorers are
    // stored club first and the fees player first, hence the two different calls. No label is
    // passed because FORM_PLAIN has no cell for one.
    for (int i = 0; i < country_archive::kListPlaces; ++i) {
        AddPlayerRecordRow(GetList(ID_TOP_SCORERS), archive.aTopScorers[i], nullptr, false, FORM_PLAIN);
        AddAmountRecordRow(GetList(ID_FEES_PAID), archive.aFeesPaid[i], nullptr, FORM_PLAIN);
        AddAmountRecordRow(GetList(ID_FEES_RECEIVED), archive.aFeesReceived[i], nullptr, FORM_PLAIN);
    }
    const uint32_t aTabs[] = {ID_COMPETITIONS, ID_FIRST_CUP_CLUBS, ID_SECOND_CUP_CLUBS,
                              ID_TOP_SCORERS,  ID_FEES_PAID,       ID_FEES_RECEIVED};
    for (uint32_t dwID : aTabs)
        if (CXListBox* pList = GetList(dwID)) {
            pList->SetAutoRedraw(true);
            pList->Show(true, false);
        }
    // Caption items in the order of aTabs; a list moved in one array must be moved in the other.
    const int aItems[] = {0, 1, 2, 3, 4, 5};
    DrawTabs(kCountryTabSet, aTabs, aItems, 6);
    for (uint32_t dwID : aTabs)
        if (CXListBox* pList = GetList(dwID))
            pList->Redraw();
}

void CClientArchivesEndOfSeason::OnSelChange(uint32_t dwID)
{
    // Only the three title bar selectors are handled here, and only outside filling; anything else
    // goes to the base class.
    if (m_bFilling || !g_pTitlebar ||
        (dwID != ID_COUNTRY_CHOICE && dwID != ID_DIVISION_CHOICE && dwID != ID_SEASON_CHOICE)) {
        CGameClient::OnSelChange(dwID);
        return;
    }
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CXComboBox* pCountries = g_pTitlebar->GetSelector(CGameTitlebar::SELECTOR_COUNTRY);
    const CXComboBox* pSeasons = g_pTitlebar->GetSelector(kSeasonSelector);
    const int nCountryRow = pCountries ? pCountries->GetSelection() : -1;
    const CCountryDatabase* pCountry =
        pDatabase && nCountryRow >= 0
            ? pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(pCountries->GetItemData(nCountryRow)))
            : nullptr;
    // The same test that enables the selector's rows. It also covers a missing database or
    // selection, and past it pCountry is not null.
    if (!HasSeasonRecords(pCountry))
        return;
    // A season keeps its index in every country; another country opens on its latest.
    const int nSeasonRow = pSeasons ? pSeasons->GetSelection() : -1;
    // 0xFF asks for the latest season. It is sent after a change of country or when no season is
    // selected; otherwise the chosen row's item data is the season index.
    const int nSeason = dwID == ID_COUNTRY_CHOICE || nSeasonRow < 0 ? 0xFF : static_cast<int>(pSeasons->GetItemData(nSeasonRow));
    // A new country drops the division, which may belong to the old one, and opens on the country
    // view. The same view results when the division selector yields no division.
    const CDivisionDatabase* pDivision = dwID == ID_COUNTRY_CHOICE ? nullptr : g_pTitlebar->GetSelectedDivision();
    const uint32_t dwParameter = pDivision ? MakeDivisionParameter(pDivision->m_byDivisionId, nSeason)
                                           : MakeCountryParameter(pCountry->GetID(), nSeason);
    if (g_pNavigationBar)
        g_pNavigationBar->SetNextClient(this, dwParameter);
}

void CClientArchivesEndOfSeason::OnPrint() { PrintAllControls(); }
