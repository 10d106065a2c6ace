/*
 * Shows the player moves of one country's divisions in one season, either transfers or loans, as a
 * sortable list. Country, kind and season come from the title bar's selectors or from the
 * parameter the screen is opened with, and every accepted change ends in DrawPanel, which lays out
 * the columns again and reloads the records. The loaders gather the season's records from each
 * division, drop repeats, apply the filter mask of the shown kind and add one row for each record
 * that passes. A row carries the index of its record in m_Transfers or m_Loans, and double clicks
 * and selection steps find the player or club through it, so m_nKind, the two vectors and the rows
 * must change together.
 */
#include "screens/CClientTransferHistory.h"

#include "popups/CPopupPlayerDetails.h"

#include "screens/ScreenLook.h"
#include "screens/CClientTransferMarket.h"
#include "shell/ControlTextIds.h"
#include "shell/FilterButton.h"
#include "screens/ClubScreenLink.h"
#include "screens/ListRows.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "popups/CPopupListFilter.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

constexpr int kRowHeight = 16;
constexpr int kListLeft = 0, kListTop = 60, kListRight = 624, kListBottom = 476;
constexpr COLORREF kText = 0xFFFFFF;
constexpr int kKindSet = 150;
constexpr int kTransferCaptionSet = 173;
constexpr int kLoanCaptionSet = 174;
constexpr int kWordsSet = 114;
constexpr int kNoClubItem = 13;
constexpr int kSelectorKind = 21;
constexpr int kSelectorSeason = 6;
// Bits forced on in a mask before it reaches the transfer market's filters: 8 and 9 for transfers,
// 6 and 7 for loans. The popup offers no choice for them here.
constexpr uint32_t kNotCountedTransferBits = 0x300;
constexpr uint32_t kNotCountedLoanBits = 0xC0;
// Positions in the tab-separated row text, counted from 0: date, player, club joined, club left.
// The column table and both AddString formats must keep this order, or the colours and double
// clicks go to the wrong column.
constexpr int kBuyerColumn = 2, kSellerColumn = 3;

// Date, player, the club he joined, the club he left, position, fee or days.
constexpr LISTCOLUMN kMovedPlayer[] = {
    {.nLeft = 0, .nRight = 68, .nTextMargin = 4, .wHeaderID = TXT_DATE_MOVE, .bySortType = LISTSORT_DATE, .bHot = 1},
    {.nLeft = 68, .nRight = 194, .nTextMargin = 4, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_AFTER_BLANK,
     .bHot = 1},
    {.nLeft = 194, .nRight = 346, .nTextMargin = 4, .wHeaderID = TXT_TO, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 346, .nRight = 498, .nTextMargin = 4, .wHeaderID = TXT_FROM, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 498, .nRight = 528, .nTextMargin = 4, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
};
// Only the sixth column differs between the kinds: a fee sorted as currency, or a number of days
// in a narrower column. The position before it is a plain number in the row text, so it sorts as a
// number, while FinishRow adds its picture.
constexpr auto kTransferColumns = JoinColumns(kMovedPlayer, {
    {.nLeft = 528, .nRight = 608, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FEE,
     .bySortType = LISTSORT_CURRENCY, .bHot = 1},
});
constexpr auto kLoanColumns = JoinColumns(kMovedPlayer, {
    {.nLeft = 528, .nRight = 578, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DAYS,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
});

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// A club run by a human is written in that human's colour; a null club or one without a save game
// gets the normal text colour.
COLORREF ClubColour(CDatabaseHandler& database, const CClubDatabase* pClub)
{
    const CSaveGame* pOwner = pClub ? database.GetSaveGameForClub(pClub) : nullptr;
    return pOwner ? pOwner->GetColourForClub() : kText;
}

// With no current human the result is -1 in place of a country's nationality.
int HomeNationality(const CDatabaseHandler& database)
{
    const CSaveGame* pHuman = database.GetCurrentSaveGame();
    return pHuman ? GetCountryNationality(pHuman->GetCountry()) : -1;
}

// The row pictures go before the rows they stand in.
void EmptyList(CXListBox& list)
{
    // Redrawing stays off when this returns, so rows can be added without a repaint for each; the
    // loaders finish through list_rows::FinishInDateOrder.
    list.SetAutoRedraw(false);
    for (int nRow = 0; nRow < list.GetCount(); ++nRow)
        list.RemoveRowGraphics(nRow);
    list.ResetContent();
}

// A null club, from an ID the database does not resolve, still gets a text, so the row keeps its
// column.
const char* ClubName(const CClubDatabase* pClub) { return pClub ? pClub->GetName() : Text(kWordsSet, kNoClubItem); }

// A move between two divisions of the country is in both divisions' records.
template <typename V, typename Key>
void AddOnce(std::vector<V>& into, const std::vector<V>& records, Key key)
{
    // Each record is compared with everything kept so far, so a repeat within one division's
    // records is dropped as well. The first copy stays, and fields outside the key, such as the
    // fee, are taken from it.
    for (const V& record : records)
        if (std::none_of(into.begin(), into.end(), [&](const V& kept) { return key(kept) == key(record); }))
            into.push_back(record);
}

}  // namespace

CClientTransferHistory::CClientTransferHistory() { m_wScreenID = SCREEN_TRANSFER_HISTORY; }

CClientTransferHistory::~CClientTransferHistory() = default;

bool CClientTransferHistory::PassesTransferMask(uint32_t dwMask, uint8_t byListingType, bool bHomeNationality,
                                                int nPosition)
{
    // Every listing type other than leaving is judged as listed, so a record with some other value
    // still falls into one of the two groups.
    const uint8_t byGroup = byListingType == PLAYER_TRANSFER_LEAVING ? PLAYER_TRANSFER_LEAVING : PLAYER_TRANSFER_LISTED;
    return CClientTransferMarket::PassesTransferFilter(dwMask | kNotCountedTransferBits, byGroup, bHomeNationality,
                                                       nPosition, false);
}

bool CClientTransferHistory::PassesLoanMask(uint32_t dwMask, bool bHomeNationality, int nPosition)
{
    return CClientTransferMarket::PassesLoanFilter(dwMask | kNotCountedLoanBits, bHomeNationality, nPosition, false);
}

// Null until OnInitDialog has added the list, so callers check the result before they use it.
CXListBox* CClientTransferHistory::GetList() const { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

void CClientTransferHistory::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
}

// Reads m_pCountry, so the country has to be set before a season range is worked out; without a
// country it is 0.
int CClientTransferHistory::SeasonsKept() const { return m_pCountry ? m_pCountry->GetSeasonsKept() : 0; }

bool CClientTransferHistory::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // The division's country, else the human's, else the first.
    const CDivisionDatabase* pDivision =
        pDatabase ? pDatabase->GetDivisionFromID(static_cast<uint8_t>(m_dwChangeParameter & 0xFF)) : nullptr;
    m_pCountry = pDivision ? pDivision->m_pCountry : nullptr;
    if (!m_pCountry && pHuman)
        m_pCountry = pHuman->GetCountry();
    if (!m_pCountry && pDatabase)
        m_pCountry = GetFirstCountry(pDatabase);
    // The opening parameter packs three values: division ID in the low byte, kind in the next,
    // season index plus one in the upper 16 bits. For 0x00030005 the division is 5, the kind byte
    // 0 and the season index 3 - 1 = 2. A kind byte other than KIND_LOANS means transfers.
    m_nKind = (m_dwChangeParameter >> 8 & 0xFF) == KIND_LOANS ? KIND_LOANS : KIND_TRANSFERS;
    m_nTransferFilter = CClientTransferMarket::kAllTransferFilters;
    m_nLoanFilter = CClientTransferMarket::kAllLoanFilters;
    // Seasons are handled as indexes counted from kFirstSeasonYear; the year is added back for the
    // labels and for the division records.
    m_nCurrentSeason = m_pCountry ? m_pCountry->GetSeasonYear() - kFirstSeasonYear : 0;
    // An upper half of zero gives -1 here. An index outside the seasons kept falls back to the
    // current season.
    const int nAsked = static_cast<int>(m_dwChangeParameter >> 16) - 1;
    m_nSeason = nAsked >= FirstSeason(m_nCurrentSeason, SeasonsKept()) && nAsked <= m_nCurrentSeason
                    ? nAsked
                    : m_nCurrentSeason;

    const bool bResult = screen_look::OpenBars(*this, "bgMain.bmp");
    m_RowIcons.Load();

    // Filling the selectors must not be taken for a choice by the user: OnSelChange returns at
    // once while this flag is set. The list does not exist yet at this point either.
    m_bFilling = true;
    if (g_pTitlebar) {
        g_pTitlebar->SetSelectors({CGameTitlebar::SELECTOR_COUNTRY, kSelectorKind, kSelectorSeason});
        if (m_pCountry)
            ShowChoice(CGameTitlebar::SELECTOR_COUNTRY, m_pCountry->GetID());
    }
    FillKindSelector();
    FillSeasonSelector();
    m_bFilling = false;

    // The scroll bar is made before the list because the list's SetUp is given it.
    auto* pBar = AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR);
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, kListBottom, ID_LIST, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, false, false);
        // The date column is sorted from text, so the list is told the date order of the game
        // options before DrawPanel adds the first rows.
        if (const CGame* pGame = GetRunningGame())
            pList->SetDateOrder(pGame->GetOptions().m_nDate);
    }
    AddFilterButton(*this, ID_FILTER, kListRight - 16, kListTop - 16, m_pFilterFace);
    DrawPanel();
    if (pList)
        SetFocus(pList);
    UpdateBars();
    return bResult;
}

// The kind goes back to transfers together with the records, so PlayerOfRecord finds empty vectors
// and answers 0 until the screen is filled again.
void CClientTransferHistory::OnDestroy()
{
    CGameClient::OnDestroy();
    FreeRecords();
    m_nKind = KIND_TRANSFERS;
    m_RowIcons.Clear();
    m_pFilterFace.reset();
}

void CClientTransferHistory::FreeRecords()
{
    m_Transfers.clear();
    m_Loans.clear();
}

// ---- the title bar's choices ----

void CClientTransferHistory::FillKindSelector()
{
    CXComboBox* pKinds = screen_look::TitleSelector(kSelectorKind);
    if (!pKinds)
        return;
    pKinds->StartRefill();
    // The kind's number serves both as the text's item in the set and as the row's data, which
    // OnSelChange passes to ShowKind.
    for (int i = KIND_TRANSFERS; i <= KIND_LOANS; ++i)
        pKinds->SetItemData(pKinds->AddString(kText, "%s", Text(kKindSet, i)), static_cast<uint32_t>(i));
    pKinds->SetAutoRedraw(true);
    ShowChoice(kSelectorKind, static_cast<uint32_t>(m_nKind));
}

void CClientTransferHistory::FillSeasonSelector()
{
    CXComboBox* pSeasons = screen_look::TitleSelector(kSelectorSeason);
    if (!pSeasons)
        return;
    pSeasons->StartRefill();
    // Runs from the oldest season kept to the current one, both included. The row's data is the
    // season index, while the label shows two years: index 2 reads kFirstSeasonYear + 2 /
    // kFirstSeasonYear + 3.
    for (int i = FirstSeason(m_nCurrentSeason, SeasonsKept()); i <= m_nCurrentSeason; ++i)
        pSeasons->SetItemData(
            pSeasons->AddString(kText, "%d / %d", kFirstSeasonYear + i, kFirstSeasonYear + i + 1),
            static_cast<uint32_t>(i));
    pSeasons->SetAutoRedraw(true);
    ShowChoice(kSelectorSeason, static_cast<uint32_t>(m_nSeason));
}

void CClientTransferHistory::ShowChoice(int nSelector, uint32_t dwData)
{
    CXComboBox* pBox = screen_look::TitleSelector(nSelector);
    // Looked up by data and not by row number, since the two differ: if the oldest season kept has
    // index 3, index 5 stands in row 2. A value that is not listed leaves the selection as it is.
    const int nRow = pBox ? pBox->FindItemData(dwData) : -1;
    if (nRow < 0)
        return;
    pBox->ShowSelection(nRow);
}

void CClientTransferHistory::OnSelChange(uint32_t dwID)
{
    if (m_bFilling || !g_pTitlebar)
        return;
    // Gives the data of the selected row, or -1 if the selector is absent or nothing is selected.
    // The 64-bit result keeps -1 apart from every 32-bit item value.
    auto chosen = [](int nSelector) -> int64_t {
        const CXComboBox* pBox = g_pTitlebar->GetSelector(nSelector);
        const int nRow = pBox ? pBox->GetSelection() : -1;
        return nRow >= 0 ? pBox->GetItemData(nRow) : -1;
    };
    if (dwID == ID_COUNTRY_CHOICE) {
        CDatabaseHandler* pDatabase = GetLoadedDatabase();
        // Unlike kind and season, where 0 is a valid choice, a country needs an ID above 0.
        const int64_t nCountry = chosen(CGameTitlebar::SELECTOR_COUNTRY);
        if (CCountryDatabase* pCountry =
                pDatabase && nCountry > 0 ? pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(nCountry)) : nullptr)
            ShowCountry(pCountry);
    } else if (dwID == ID_KIND_CHOICE) {
        if (const int64_t nKind = chosen(kSelectorKind); nKind >= 0)
            ShowKind(static_cast<int>(nKind));
    } else if (dwID == ID_SEASON_CHOICE) {
        if (const int64_t nSeason = chosen(kSelectorSeason); nSeason >= 0)
            ShowSeason(static_cast<int>(nSeason));
    }
}

void CClientTransferHistory::ShowCountry(CCountryDatabase* pCountry)
{
    if (!pCountry)
        return;
    // Set before the season range is worked out, because SeasonsKept reads it.
    m_pCountry = pCountry;
    // Countries turn their seasons on their own dates.
    m_nCurrentSeason = pCountry->GetSeasonYear() - kFirstSeasonYear;
    // The shown season is kept where the new country has it, else moved to the nearest end of its
    // range: index 12 becomes 11 when the new country's current season is 11.
    m_nSeason = std::clamp(m_nSeason, FirstSeason(m_nCurrentSeason, SeasonsKept()), m_nCurrentSeason);
    // The season list is rebuilt for the new range with the flag set, so the refill does not come
    // back through OnSelChange and load the list a second time.
    m_bFilling = true;
    FillSeasonSelector();
    m_bFilling = false;
    DrawPanel();
}

void CClientTransferHistory::ShowKind(int nKind)
{
    // An unknown kind is refused before anything changes, since m_nKind selects the filter, the
    // columns and the record vector.
    if (nKind != KIND_TRANSFERS && nKind != KIND_LOANS)
        return;
    m_nKind = nKind;
    ShowChoice(kSelectorKind, static_cast<uint32_t>(nKind));
    DrawPanel();
}

void CClientTransferHistory::ShowSeason(int nSeasonIndex)
{
    // The same range that FillSeasonSelector lists; an index outside it changes nothing.
    if (nSeasonIndex < FirstSeason(m_nCurrentSeason, SeasonsKept()) || nSeasonIndex > m_nCurrentSeason)
        return;
    m_nSeason = nSeasonIndex;
    ShowChoice(kSelectorSeason, static_cast<uint32_t>(nSeasonIndex));
    DrawPanel();
}

// Searches backwards for the last entry starting with a quotation mark, which marks a heading, and
// cuts the list there. Heading A, one criterion, heading B, two criteria: the cut comes at index 2
// and leaves A with its criterion. Without a heading the entries stay complete.
std::vector<std::string> CClientTransferHistory::FilterEntries(int nKind)
{
    std::vector<std::string> entries = CPopupListFilter::TableEntries(
        nKind == KIND_LOANS ? CClientTransferMarket::kLoanFilterTextSet : CClientTransferMarket::kTransferFilterTextSet);
    // The listing group is the last: its heading and criteria go.
    for (size_t n = entries.size(); n-- > 0;)
        if (!entries[n].empty() && entries[n][0] == '"') {
            entries.resize(n);
            break;
        }
    return entries;
}

void CClientTransferHistory::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    if (dwID == ID_FILTER)
        GetListFilterPopup().ShowBesideControl(FilterEntries(m_nKind), FindControl(ID_FILTER), GetFilter());
}

void CClientTransferHistory::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // The popup was shown without the listing group, so the bits it could not offer are set again
    // before the mask is stored.
    if (pPopup == &GetListFilterPopup())
        SetFilter(GetListFilterPopup().GetMask() | (m_nKind == KIND_LOANS ? kNotCountedLoanBits : kNotCountedTransferBits));
}

void CClientTransferHistory::SetFilter(uint32_t dwMask)
{
    // A reference, so the assignment below writes to the mask of the kind on show. Each kind keeps
    // its own mask when the user switches between them.
    uint32_t& dwCurrent = m_nKind == KIND_LOANS ? m_nLoanFilter : m_nTransferFilter;
    dwMask &= m_nKind == KIND_LOANS ? CClientTransferMarket::kAllLoanFilters
                                    : CClientTransferMarket::kAllTransferFilters;
    // Closing the popup with the same choices ends here and saves reloading the list.
    if (dwMask == dwCurrent)
        return;
    dwCurrent = dwMask;
    DrawPanel();
}

// ---- the list ----

void CClientTransferHistory::DrawPanel()
{
    CXListBox* pList = GetList();
    if (!pList)
        return;
    ShowAllControls(false);
    ResetOwnBackground();
    RestoreBackground(0, 0, Width(), Height());
    const bool bLoans = m_nKind == KIND_LOANS;
    pList->SetUpColumns(kListLeft, kListTop, kListRight, kListBottom, bLoans ? kLoanColumns : kTransferColumns, false,
                        false, kListBottom - kListTop, false);
    if (bLoans)
        LoadLoans();
    else
        LoadTransfers();
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // The caption stands above the column header: with a header 16 pixels high its top is 60 -
        // 16 - 17 = 27. The row of zeros ends the table.
        const CAPTIONTAB tabs[] = {{2, 0, 0, kListLeft, kListTop - pList->m_nHeaderHeight - 17, 300},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, bLoans ? kLoanCaptionSet : kTransferCaptionSet,
                        tabs);
    }
    ShowAllControls(true);
}

// Completes a row of either kind after its text was added; a negative row number means there is no
// row to complete.
void CClientTransferHistory::FinishRow(CXListBox& list, int nRow, CDatabaseHandler& database,
                                       const CPlayerDatabase& player, const CClubDatabase* pTo,
                                       const CClubDatabase* pFrom, size_t nRecord)
{
    if (nRow < 0)
        return;
    list.AddColumnColour(nRow, kBuyerColumn, ClubColour(database, pTo));
    list.AddColumnColour(nRow, kSellerColumn, ClubColour(database, pFrom));
    m_RowIcons.AddPosition(list, nRow, player.m_byPosition, 4);
    // The record's index is stored because it differs from the row number: filtered records leave
    // gaps and sorting moves rows. If record 0 is filtered out, the first row added carries 1.
    list.SetItemData(nRow, static_cast<int64_t>(nRecord));
}

// Does the work both loaders share before their rows: checks what is needed, collects the season's
// records without repeats and empties the list. An empty result means that list, database or
// country is absent; records and rows are then untouched, and the loader must stop.
template <typename V, typename Key>
CClientTransferHistory::LISTSTART CClientTransferHistory::StartList(
    std::vector<V>& records, std::vector<V> (CDivisionDatabase::*pSeasonRecords)(int) const, Key key)
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pList || !pDatabase || !m_pCountry)
        return {};
    FreeRecords();
    // The divisions are asked by calendar year, not by season index.
    const int nYear = kFirstSeasonYear + m_nSeason;
    for (const CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>())
        AddOnce(records, (pDivision->*pSeasonRecords)(nYear), key);
    const int nHomeNationality = HomeNationality(*pDatabase);
    EmptyList(*pList);
    return {pList, pDatabase, nHomeNationality};
}

void CClientTransferHistory::LoadTransfers()
{
    const auto [pList, pDatabase, nHomeNationality] =
        StartList(m_Transfers, &CDivisionDatabase::GetSeasonTransfers, [](const TRANSFERHISTORYVALUES& v) {
            // Player, club left, club joined and date identify a transfer; the fee and the listing
            // type are not compared.
            return std::make_tuple(v.dwValue0, v.wValue0, v.wValue1, v.date.GetValue());
        });
    if (!pList)
        return;
    for (size_t i = 0; i < m_Transfers.size(); ++i) {
        const TRANSFERHISTORYVALUES& record = m_Transfers[i];
        const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(record.dwValue0));
        // A record whose player the database no longer finds gets no row, but stays in
        // m_Transfers, so the indexes of the others hold.
        if (!pPlayer || !PassesTransferMask(m_nTransferFilter, record.byValue,
                                            pPlayer->m_byNationality == nHomeNationality, pPlayer->m_byPosition))
            continue;
        // The record stores the club left first, while the row shows the club joined first.
        const CClubDatabase* pSeller = pDatabase->GetClubFromID(record.wValue0);
        const CClubDatabase* pBuyer = pDatabase->GetClubFromID(record.wValue1);
        const std::string fee = FormatMoney(static_cast<double>(record.dwValue1), 0, 0, MONEY_AS_STORED, 0, 1);
        const int nRow = pList->AddString(kText, "%s\t%s\t%s\t%s\t%d\t%s", FormatDate(record.date),
                                          pPlayer->GetShortName(), ClubName(pBuyer), ClubName(pSeller),
                                          pPlayer->m_byPosition, fee.c_str());
        FinishRow(*pList, nRow, *pDatabase, *pPlayer, pBuyer, pSeller, i);
    }
    list_rows::FinishInDateOrder(*pList);
}

void CClientTransferHistory::LoadLoans()
{
    const auto [pList, pDatabase, nHomeNationality] =
        StartList(m_Loans, &CDivisionDatabase::GetSeasonLoans, [](const LOANHISTORYVALUES& v) {
            // Player, lender, borrower and the three parts of the date identify a loan. The number
            // of days, awValues[2], is left out of the comparison.
            return std::make_tuple(v.dwValue, v.awValues[0], v.awValues[1], v.awValues[3], v.abyValues[0],
                                   v.abyValues[1]);
        });
    if (!pList)
        return;
    for (size_t i = 0; i < m_Loans.size(); ++i) {
        const LOANHISTORYVALUES& record = m_Loans[i];
        const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(record.dwValue));
        if (!pPlayer ||
            !PassesLoanMask(m_nLoanFilter, pPlayer->m_byNationality == nHomeNationality, pPlayer->m_byPosition))
            continue;
        const CClubDatabase* pLender = pDatabase->GetClubFromID(record.awValues[0]);
        const CClubDatabase* pBorrower = pDatabase->GetClubFromID(record.awValues[1]);
        const CDate date(record.awValues[3], record.abyValues[1], record.abyValues[0]);
        const int nRow =
            pList->AddString(kText, "%s\t%s\t%s\t%s\t%d\t%d", FormatDate(date),
                             pPlayer->GetShortName(), ClubName(pBorrower), ClubName(pLender), pPlayer->m_byPosition,
                             record.awValues[2]);
        FinishRow(*pList, nRow, *pDatabase, *pPlayer, pBorrower, pLender, i);
    }
    // Sorted once, after all rows are in; the item data still leads each row to its record.
    list_rows::FinishInDateOrder(*pList);
}

// ---- rows opened ----

void CClientTransferHistory::OnDoubleClicked(uint32_t dwID)
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const int nRow = pList && dwID == ID_LIST ? pList->GetSelection() : -1;
    if (nRow < 0 || !pDatabase)
        return;
    const auto nRecord = static_cast<size_t>(pList->GetItemData(nRow));
    // The column under the pointer decides what opens: the club joined, the club left, or the
    // player for any other column.
    const int nColumn = pList->HoverColumn();
    if (nColumn != kBuyerColumn && nColumn != kSellerColumn) {
        if (const uint32_t idPlayer = PlayerOfRecord(nRecord))
            ShowPlayerDetails(idPlayer);
        return;
    }
    // Stays 0 if the index lies outside the vector of the kind on show.
    ID_CLUB idClub = 0;
    if (m_nKind == KIND_LOANS && nRecord < m_Loans.size())
        idClub = m_Loans[nRecord].awValues[nColumn == kBuyerColumn ? 1 : 0];
    else if (m_nKind == KIND_TRANSFERS && nRecord < m_Transfers.size())
        idClub = nColumn == kBuyerColumn ? m_Transfers[nRecord].wValue1 : m_Transfers[nRecord].wValue0;
    OpenClubScreenOrSay(pDatabase->GetClubFromID(idClub));
}

uint32_t CClientTransferHistory::MoveSelection(int nStep)
{
    CXListBox* pList = GetList();
    if (!pList || pList->GetCount() == 0)
        return 0;
    // With nothing selected the step counts from row 0, so a step of 1 selects row 1. Steps past
    // an end stop there: from row 8 of 10, a step of 5 ends on row 9.
    const int nRow = std::clamp(std::max(pList->GetSelection(), 0) + nStep, 0, pList->GetCount() - 1);
    pList->SetSelection(nRow);
    pList->Scroll(LISTSCROLL_TO_ROW_TOO, nRow);
    return PlayerOfRecord(static_cast<size_t>(pList->GetItemData(nRow)));
}

// Reads only the vector of the kind on show and answers 0 for an index beyond it, which
// OnDoubleClicked takes as no player.
uint32_t CClientTransferHistory::PlayerOfRecord(size_t nRecord) const
{
    if (m_nKind == KIND_LOANS)
        return nRecord < m_Loans.size() ? m_Loans[nRecord].dwValue : 0;
    return nRecord < m_Transfers.size() ? m_Transfers[nRecord].dwValue0 : 0;
}

void CClientTransferHistory::OnPrint() { PrintControl(ID_LIST); }

void CClientTransferHistory::UpdateBars()
{
    CGameClient::UpdateBars();
    if (CXListBox* pList = GetList())
        pList->Redraw();
}
