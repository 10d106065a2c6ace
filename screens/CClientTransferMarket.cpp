/*
 * Runs the market screen: one list on top with players up for transfer or on offer for loan, and
 * the current human's shortlist below it. OnInitDialog unpacks the change parameter, makes the
 * controls and draws; afterwards a new kind goes through ShowList to a full DrawPanel, while a new
 * country or filter refills just the market list. Both market fills share the FillMarketList
 * template, and market and shortlist rows alike are written by AddPlayerRow. A row carries its
 * player's person ID as item data, from which double clicks and StepLastList find the player
 * again. OnDestroy records the visit date that the next visit measures new listings against.
 */
#include "screens/CClientTransferMarket.h"
#include "screens/ClubScreenLink.h"
#include "screens/ListRows.h"
#include "screens/TransferScreenLists.h"
#include "shell/CompetitionNames.h"
#include "shell/ControlTextIds.h"
#include "shell/FilterButton.h"

#include "popups/CPopupListFilter.h"

#include "popups/CPopupPlayerDetails.h"
#include "shell/CGame.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CGamePopup.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CShortlistEntry.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CMarketBook.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr COLORREF kText = plat::RGB(242, 242, 234);
constexpr int kTransferCaptionSet = 169;
constexpr int kLoanCaptionSet = 170;
constexpr int kWordsSet = 114;
constexpr int kNoClubItem = 13;
constexpr int kAllItem = 15;
constexpr int kMarketTop = 60, kMarketBottom = 348;
constexpr int kShortlistTop = 388, kShortlistBottom = 480;
// Both lists span the same columns, the scroll bars to their right.
constexpr int kListLeft = 8, kListRight = 624;

// Date, player (a long name and the flag of a foreign player side by side),
// club (wide enough for the longest club names), position, age, fitness,
// rating, contract, price.
constexpr LISTCOLUMN kListedPlayer[] = {
    {.nLeft = 0, .nRight = 60, .nTextMargin = 4, .wHeaderID = TXT_DATE, .bySortType = LISTSORT_DATE},
    {.nLeft = 60, .nRight = 193, .nTextMargin = 4, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_TEXT},
    {.nLeft = 193, .nRight = 346, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 346, .nRight = 376, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 376, .nRight = 406, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_AGE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 406, .nRight = 436, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FITNESS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 436, .nRight = 466, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
};
constexpr LISTCOLUMN kContract[] = {
    {.nLeft = 466, .nRight = 526, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_CONTRACT_TRANSFERS,
     .bySortType = LISTSORT_NUMBER},
};
// Wide enough for a star's price in every currency (83,400,000k); the
// shortlist's stands where the market's contract does.
constexpr int kPriceWidth = 78;
// The width is fixed and the left edge varies: 526 gives a column from 526 to 604, 466 one from
// 466 to 544.
constexpr LISTCOLUMN PriceColumn(int nLeft)
{
    return {.nLeft = static_cast<int16_t>(nLeft),
            .nRight = static_cast<int16_t>(nLeft + kPriceWidth),
            .nTextMargin = 4,
            .byAlignment = LISTALIGN_RIGHT,
            .wHeaderID = TXT_PRICE,
            .bySortType = LISTSORT_NUMBER};
}
constexpr LISTCOLUMN kPrice[] = {PriceColumn(526)};
constexpr LISTCOLUMN kShortlistPrice[] = {PriceColumn(466)};
// The joined order is the field order of AddPlayerRow's tab-separated text: seven common columns,
// then contract and price (9), contract alone (8) or price alone (8). A change here needs the same
// change there.
constexpr auto kTransferColumns = JoinColumns(kListedPlayer, kContract, kPrice);
constexpr auto kLoanColumns = JoinColumns(kListedPlayer, kContract);
constexpr auto kShortlistColumns = JoinColumns(kListedPlayer, kShortlistPrice);
// Counted from 0 in kListedPlayer (date 0, player 1, club 2), and valid for both lists because
// their columns start with that table. AddPlayerRow relies on the same numbering for the flag (1)
// and the position icon (3).
constexpr int kClubColumn = 2;

// Null when the control is missing or is no combo box, so callers test the result before use.
CXComboBox* Choice(const CXClient* pClient, uint32_t dwID) { return dynamic_cast<CXComboBox*>(pClient->FindControl(dwID)); }

// Any set bit of the group's bits [nFirst, nFirst + nCount) at the index.
bool GroupAllows(uint32_t dwMask, int nFirst, int nIndex) { return (dwMask >> (nFirst + nIndex) & 1u) != 0; }

// A position beyond the last one is filtered as the last one; unclamped, the range checks of the
// two filters would drop the player whatever the mask.
int ClampedPosition(const CPlayerDatabase& player)
{
    return std::min<int>(player.m_byPosition, PLAYER_POSITION_COUNT - 1);
}

// A language text, empty where the language has none.
const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// A player without a club gets a language text instead, which keeps the club field of the row
// filled.
const char* ClubName(const CPlayerDatabase& player)
{
    return player.m_pClub ? player.m_pClub->GetName() : Text(kWordsSet, kNoClubItem);
}

}  // namespace

CClientTransferMarket::CClientTransferMarket() { m_wScreenID = SCREEN_TRANSFER_MARKET; }

CClientTransferMarket::~CClientTransferMarket() = default;

// The mask has four groups, and a player needs his bit set in all of them: bits 0-1 listed or
// leaving, 2-3 home or other nationality, from bit 4 the position, 8-9 old or new since the last
// visit. A listed home player at position 2 who is new needs bits 0, 2, 6 and 9, that is 1 + 4 +
// 64 + 512 = 581. A group with no bit set lets nobody through.
bool CClientTransferMarket::PassesTransferFilter(uint32_t dwMask, uint8_t byListingType, bool bHomeNationality,
                                                 int nPosition, bool bNewSinceVisit)
{
    // Other listing types must go here, since the choice below would take them for leaving
    // players.
    if (byListingType != PLAYER_TRANSFER_LISTED && byListingType != PLAYER_TRANSFER_LEAVING)
        return false;
    // The position is range-checked before it is used as a bit index; a position of -1 would
    // otherwise read bit 3, which belongs to the nationality group.
    return GroupAllows(dwMask, 0, byListingType == PLAYER_TRANSFER_LISTED ? 0 : 1) &&
           GroupAllows(dwMask, 2, bHomeNationality ? 0 : 1) && nPosition >= 0 && nPosition < PLAYER_POSITION_COUNT &&
           GroupAllows(dwMask, 4, nPosition) && GroupAllows(dwMask, 8, bNewSinceVisit ? 1 : 0);
}

// Works like the transfer filter without the listing type, so the groups move down: bits 0-1 home
// or other country, from bit 2 the position, 6-7 old or new. An old entry abroad at position 0
// needs bits 1, 2 and 6, that is 2 + 4 + 64 = 70.
bool CClientTransferMarket::PassesLoanFilter(uint32_t dwMask, bool bHomeCountry, int nPosition, bool bNewSinceVisit)
{
    return GroupAllows(dwMask, 0, bHomeCountry ? 0 : 1) && nPosition >= 0 && nPosition < PLAYER_POSITION_COUNT &&
           GroupAllows(dwMask, 2, nPosition) && GroupAllows(dwMask, 6, bNewSinceVisit ? 1 : 0);
}

// The player holds a count of days, not a date, so the date is worked out backwards from today: 5
// days listed gives the date five days ago, 0 gives today.
CDate CClientTransferMarket::ListingDate(const CDate& today, const CPlayerDatabase& player)
{
    return CDate(today.GetValue(), -static_cast<int>(player.m_wDaysListed));
}

CXListBox* CClientTransferMarket::GetMarketList() const { return dynamic_cast<CXListBox*>(FindControl(ID_MARKET_LIST)); }
CXListBox* CClientTransferMarket::GetShortlist() const { return dynamic_cast<CXListBox*>(FindControl(ID_SHORTLIST)); }

// ---- entry and exit ----

bool CClientTransferMarket::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // The low 16 bits are the country ID, with 0 for all countries, and the high 16 bits the list
    // kind. A kind other than LIST_LOAN falls back to the transfer list.
    const int nCountry = static_cast<int>(m_dwChangeParameter & 0xFFFF);
    m_pCountry = pDatabase && nCountry ? pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(nCountry)) : nullptr;
    m_nListKind = (m_dwChangeParameter >> 16) == LIST_LOAN ? LIST_LOAN : LIST_TRANSFER;
    m_nShortlistSel = -1;
    // Both masks start full, so a filter set on an earlier visit hides nothing now.
    m_dwTransferFilter = kAllTransferFilters;
    m_dwLoanFilter = kAllLoanFilters;
    m_pLastList = nullptr;
    const bool bResult = transfer_lists::OpenScreen(
        *this, m_RowIcons, {ID_MARKET_LIST, ID_MARKET_BAR, kMarketTop, kMarketBottom},
        {ID_SHORTLIST, ID_SHORTLIST_BAR, kShortlistTop, kShortlistBottom}, kListLeft, kListRight);
    // Stands at 608, 44, just above the right end of the market list. The member keeps the
    // button's face until OnDestroy releases it.
    AddFilterButton(*this, ID_FILTER, kListRight - 16, kMarketTop - 16, m_pFilterFace);
    int x = 16;
    for (uint32_t dwID : {ID_COUNTRY_CHOICE, ID_KIND_CHOICE}) {
        transfer_lists::AddChoice(*this, dwID, x);
        x += transfer_lists::kChoiceWidth + 10;
    }
    // The controls must exist by now: FillChoices skips a combo box it cannot find, and DrawPanel
    // returns without drawing if a list is missing.
    FillChoices();
    DrawPanel();
    UpdateBars();
    return bResult;
}

void CClientTransferMarket::OnDestroy()
{
    CGameClient::OnDestroy();
    if (CSaveGame* pHuman = GetCurrentHuman()) {
        const CDate today = GetDatabaseLoadedOrNot()->GetGameDate();
        // Both kinds are stamped, even if just one was looked at, so on the next visit the old and
        // new groups of both filters count from today.
        pHuman->SetLastMarketVisit(LIST_TRANSFER, today);
        pHuman->SetLastMarketVisit(LIST_LOAN, today);
    }
    m_nListKind = LIST_TRANSFER;
    // The pointer refers to a list of the screen being closed and must not be kept for
    // StepLastList.
    m_pLastList = nullptr;
    m_RowIcons.Clear();
    m_pFilterFace.reset();
}

void CClientTransferMarket::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
}

// ---- the choices ----

void CClientTransferMarket::FillChoices()
{
    // While this is set OnSelChange returns at once, so a selection made by the code below is not
    // taken for the user's and does not refill the lists.
    m_bFilling = true;
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (CXComboBox* pCountries = Choice(this, ID_COUNTRY_CHOICE); pCountries && pDatabase) {
        pCountries->StartRefill();
        pCountries->AddString(kText, "%s", Text(kWordsSet, kAllItem));
        // Row 0 stands for all countries. Its data 0 is what OnSelChange turns into a null
        // country, and it stays selected when m_pCountry is null or not among the rows.
        pCountries->SetItemData(0, 0);
        int nRow = 1, nCurrent = 0;
        for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>()) {
            pCountries->AddString(kText, "%s", ShownCountryName(*pCountry));
            // nRow is counted by hand from 1 and has to keep in step with the AddString calls, or
            // a row would carry another country's ID.
            pCountries->SetItemData(nRow, pCountry->GetID());
            if (pCountry == m_pCountry)
                nCurrent = nRow;
            ++nRow;
        }
        pCountries->SetAutoRedraw(true);
        pCountries->SetCurSel(nCurrent);
    }
    if (CXComboBox* pKinds = Choice(this, ID_KIND_CHOICE)) {
        transfer_lists::FillKindChoice(pKinds);
        // The kind serves as a row number here and in ShowList, so the rows of FillKindChoice must
        // stand in the order of the LIST_ values.
        pKinds->SetCurSel(m_nListKind);
    }
    m_bFilling = false;
}

void CClientTransferMarket::OnSelChange(uint32_t dwID)
{
    if (m_bFilling)
        return;
    if (dwID == ID_COUNTRY_CHOICE) {
        const CXComboBox* pCountries = Choice(this, ID_COUNTRY_CHOICE);
        const int nRow = pCountries ? pCountries->GetSelection() : -1;
        const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
        if (nRow < 0 || !pDatabase)
            return;
        // ID 0 is the row for all countries; the null passed on switches off the country test in
        // ShownPlayer.
        const auto idCountry = static_cast<ID_COUNTRY>(pCountries->GetItemData(nRow));
        ShowCountry(idCountry ? pDatabase->GetCountryFromID(idCountry) : nullptr);
    } else if (dwID == ID_KIND_CHOICE) {
        const CXComboBox* pKinds = Choice(this, ID_KIND_CHOICE);
        const int nRow = pKinds ? pKinds->GetSelection() : -1;
        if (nRow >= 0)
            ShowList(static_cast<int>(pKinds->GetItemData(nRow)));
    }
}

void CClientTransferMarket::ShowList(int nListKind)
{
    // Together with the fallback in OnInitDialog this keeps m_nListKind to the two known kinds,
    // which the other methods rely on when they treat anything but LIST_LOAN as transfers.
    if (nListKind != LIST_TRANSFER && nListKind != LIST_LOAN)
        return;
    m_nListKind = nListKind;
    // Brings the combo box into line when the call did not come from it. The flag keeps this from
    // coming back through OnSelChange.
    if (CXComboBox* pKinds = Choice(this, ID_KIND_CHOICE); pKinds && pKinds->GetSelection() != nListKind) {
        m_bFilling = true;
        pKinds->SetCurSel(nListKind);
        m_bFilling = false;
    }
    // A refill would not be enough, because the two kinds differ in columns and captions.
    DrawPanel();
}

// The columns stay as they are, so the market list is refilled without a redraw of the panel. The
// shortlist does not depend on the country. Null shows all countries.
void CClientTransferMarket::ShowCountry(CCountryDatabase* pCountry)
{
    m_pCountry = pCountry;
    if (m_nListKind == LIST_LOAN)
        FillLoanList();
    else
        FillTransferList();
}

void CClientTransferMarket::SetFilter(uint32_t dwMask)
{
    // A reference, so that the assignment below reaches the shown kind's own mask. The other
    // kind's mask is untouched and applies again when the user switches back.
    uint32_t& dwCurrent = m_nListKind == LIST_LOAN ? m_dwLoanFilter : m_dwTransferFilter;
    // Bits outside the kind's groups are dropped before the comparison, so a mask that differs
    // just in those causes no refill.
    dwMask &= m_nListKind == LIST_LOAN ? kAllLoanFilters : kAllTransferFilters;
    if (dwMask == dwCurrent)
        return;
    dwCurrent = dwMask;
    if (m_nListKind == LIST_LOAN)
        FillLoanList();
    else
        FillTransferList();
}

// ---- the lists ----

void CClientTransferMarket::DrawPanel()
{
    CXListBox* pMarket = GetMarketList();
    CXListBox* pShortlist = GetShortlist();
    if (!pMarket || !pShortlist)
        return;
    // The controls are hidden while the background is restored and the lists are rebuilt, and
    // shown again as the last step. The test for missing lists stands before this, so that an
    // early return cannot leave them hidden.
    ShowAllControls(false);
    RestoreBackground(0, 0, Width(), Height());
    pShortlist->SetUpColumns(kListLeft, kShortlistTop, kListRight, kShortlistBottom, kShortlistColumns, false, false,
                             kShortlistBottom - kShortlistTop, false);
    FillShortlist();
    const bool bLoan = m_nListKind == LIST_LOAN;
    const LISTCOLUMN* pColumns = bLoan ? kLoanColumns.aColumns : kTransferColumns.aColumns;
    // Set up on each draw because the transfer list has a price column and the loan list has none.
    // This has to come before the fill, whose rows carry one field per column.
    pMarket->SetUpColumns(kListLeft, kMarketTop, kListRight, kMarketBottom, pColumns, false, false,
                          kMarketBottom - kMarketTop, false);
    if (bLoan)
        FillLoanList();
    else
        FillTransferList();
    transfer_lists::DrawCaptions(*this, bLoan ? kLoanCaptionSet : kTransferCaptionSet, kListLeft, *pMarket,
                                 *pShortlist);
    ShowAllControls(true);
}

// Writes one row for either list. Contract and price are optional, and a field left out takes its
// tab with it, so the price lands in the ninth column of the transfer list but in the eighth of
// the shortlist, where no contract precedes it. A null price means no price field.
void CClientTransferMarket::AddPlayerRow(CXListBox* pList, COLORREF crRow, const CPlayerDatabase& player,
                                         const CDate& date, bool bContract, const char* pszPrice)
{
    const int nUnit = GetContractUnit();
    // Fitness is stored in hundredths and cut to whole points: 8750 shows as 87.
    const int nFitness = player.m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] / 100;
    const int nRating = player.GetRatingForPosition(-1);
    char szContract[24] = "";
    // A text of more than 23 characters is cut to fit the buffer.
    if (bContract)
        std::snprintf(szContract, sizeof szContract, "%s",
                      FormatContractTime(player.GetContractTimeLeft(nUnit), player.GetContractLength(nUnit)));
    // Contract and price where the list shows them.
    const int nRow = pList->AddString(crRow, "%s\t%s\t%s\t%d\t%d\t%d\t%d%s%s%s%s", FormatDate(date),
                                      player.GetShortName(), ClubName(player), player.m_byPosition, player.GetAge(),
                                      nFitness, nRating, bContract ? "\t" : "", szContract, pszPrice ? "\t" : "",
                                      pszPrice ? pszPrice : "");
    // No row was added, so there is nothing to hang the ID and the icons on.
    if (nRow < 0)
        return;
    // The ID, not an index into some list, so the player can be looked up whatever order the rows
    // are in.
    pList->SetItemData(nRow, player.m_idPerson);
    PlayerRowIcons::AddForeignFlag(*pList, nRow, player.m_byNationality, 1);
    // The number in this column is hidden and serves sorting; the icon is what the user sees.
    m_RowIcons.AddPosition(*pList, nRow, player.m_byPosition, 3);
}

// Decides whether a market entry's player may be shown at all, before the filter is asked. Null
// for an ID without a player, for a player who is retiring and, when a country is chosen, for a
// player of another one. The shortlist does not go through here, so such players stay visible
// there.
const CPlayerDatabase* CClientTransferMarket::ShownPlayer(CDatabaseHandler& database, ID_PLAYER idPlayer) const
{
    const CPlayerDatabase* pPlayer = database.GetPlayerFromID(idPlayer);
    if (!pPlayer || (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) || (m_pCountry && pPlayer->m_pCountry != m_pCountry))
        return nullptr;
    return pPlayer;
}

// A player whose club is run by a human is written in that human's club colour, the rest in the
// normal text colour.
void CClientTransferMarket::AddMarketRow(CXListBox* pList, CDatabaseHandler& database, const CPlayerDatabase& player,
                                         const CDate& listed, const char* pszPrice)
{
    const CSaveGame* pOwner = database.GetSaveGameForClub(player.m_pClub);
    AddPlayerRow(pList, pOwner ? pOwner->GetColourForClub() : kText, player, listed, true, pszPrice);
}

// The common fill of both markets. Entry is the market's entry type; keep gets the entry, its
// player and whether the listing is new, and tells whether the row is wanted; price gives the
// row's price text, or null for a list without a price column.
template <class Entry, class Keep, class Price>
void CClientTransferMarket::FillMarketList(int nList, const CXList& entries, Keep keep, Price price)
{
    CXListBox* pList = GetMarketList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = GetCurrentHuman();
    if (!pList || !pDatabase)
        return;
    const CDate today = pDatabase->GetGameDate();
    const CDate lastVisit = pHuman ? pHuman->GetLastMarketVisit(nList) : CDate();
    pList->StartRefill();
    for (const Entry* pEntry : entries.Items<Entry>()) {
        const CPlayerDatabase* pPlayer = ShownPlayer(*pDatabase, pEntry->GetPlayerID());
        if (!pPlayer)
            continue;
        const CDate listed = ListingDate(today, *pPlayer);
        // A player listed on the very day of the last visit still counts as new. With the last
        // visit on day 100 and today day 103, 3 days listed gives day 100 and is new, 4 days gives
        // day 99 and is old.
        if (keep(*pEntry, *pPlayer, listed >= lastVisit))
            AddMarketRow(pList, *pDatabase, *pPlayer, listed, price(*pEntry));
    }
    list_rows::FinishInDateOrder(*pList);
}

void CClientTransferMarket::FillTransferList()
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = GetCurrentHuman();
    if (!pDatabase)
        return;
    // Without a human the value is -1, which no player's nationality equals, so all players pass
    // as foreign.
    const int nHomeNationality = pHuman ? GetCountryNationality(pHuman->GetCountry()) : -1;
    FillMarketList<CListMarketEntry>(
        LIST_TRANSFER, pDatabase->Markets().GetListMarket(),
        [&](const CListMarketEntry& entry, const CPlayerDatabase& player, bool bNew) {
            // The listing type and the asking price come from the market entry, nationality and
            // position from the player.
            return PassesTransferFilter(m_dwTransferFilter, entry.GetKind(), player.m_byNationality == nHomeNationality,
                                        ClampedPosition(player), bNew);
        },
        [](const CListMarketEntry& entry) {
            return FormatMoney(static_cast<double>(entry.GetAskingPrice()), 0, 0, MONEY_AS_STORED, 0, 1);
        });
}

// Home here means the player's country is the human's, not that the nationalities match as in the
// transfer list. The price function returns null, which fits kLoanColumns having no price column.
void CClientTransferMarket::FillLoanList()
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = GetCurrentHuman();
    if (!pDatabase)
        return;
    const CCountryDatabase* pHomeCountry = pHuman ? pHuman->GetCountry() : nullptr;
    FillMarketList<CLoanMarketEntry>(
        LIST_LOAN, pDatabase->Markets().GetLoanMarket(),
        [&](const CLoanMarketEntry&, const CPlayerDatabase& player, bool bNew) {
            return PassesLoanFilter(m_dwLoanFilter, player.m_pCountry == pHomeCountry, ClampedPosition(player), bNew);
        },
        [](const CLoanMarketEntry&) -> const char* { return nullptr; });
}

void CClientTransferMarket::FillShortlist()
{
    CXListBox* pList = GetShortlist();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = GetCurrentHuman();
    if (!pList || !pDatabase)
        return;
    // The sort the list had stays.
    const transfer_lists::KeptSort sort = transfer_lists::StartList(*pList);
    // Without a human the list is still emptied and finished, just with no rows.
    if (pHuman)
        for (const CShortlistEntry* pEntry : pHuman->GetShortlist().Items<CShortlistEntry>()) {
            ID_PLAYER idPlayer = 0;
            CDate added;
            uint8_t byFlag = 0;
            pEntry->Get(idPlayer, added, byFlag);
            const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(idPlayer);
            if (!pPlayer)
                continue;
            // The date shown is the one stored with the shortlist entry, not the listing date, and
            // the price is the player's own asking price. An entry with its flag set appears in
            // the human's club colour.
            AddPlayerRow(pList, byFlag ? pHuman->GetColourForClub() : kText, *pPlayer, added, false,
                         FormatMoney(static_cast<double>(pPlayer->m_dwAskingPrice), 0, 0, MONEY_AS_STORED, 0, 1));
        }
    // m_nShortlistSel is the row last opened for details, or -1; passing it on lets the selection
    // outlast the refill that follows the details popup.
    transfer_lists::FinishList(*pList, sort, m_nShortlistSel);
}

// ---- rows opened ----

void CClientTransferMarket::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    // Text set and mask both belong to the shown kind. The answer arrives later, in OnEndPopup.
    if (dwID == ID_FILTER)
        GetListFilterPopup().ShowBesideControl(
            m_nListKind == LIST_LOAN ? kLoanFilterTextSet : kTransferFilterTextSet, FindControl(ID_FILTER), GetFilter());
}

void CClientTransferMarket::OnDoubleClicked(uint32_t dwID)
{
    if (dwID != ID_MARKET_LIST && dwID != ID_SHORTLIST)
        return;
    CXListBox* pList = dwID == ID_MARKET_LIST ? GetMarketList() : GetShortlist();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const int nRow = pList ? pList->GetSelection() : -1;
    if (nRow < 0 || !pDatabase)
        return;
    // Remembered so that StepLastList walks the list the player was opened from.
    m_pLastList = pList;
    const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)));
    if (!pPlayer)
        return;
    // The column under the mouse decides: the club column leads to the club, any other to the
    // player's details.
    if (pList->HoverColumn() == kClubColumn) {
        OpenClubScreenOrSay(pPlayer->m_pClub);
        return;
    }
    // The player's details: where he is bid for, borrowed or shortlisted.
    if (dwID == ID_SHORTLIST)
        m_nShortlistSel = nRow;
    ShowPlayerDetails(pPlayer->m_idPerson);
}

void CClientTransferMarket::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // SetFilter ignores an unchanged mask, so closing the filter without a change costs no refill.
    // After the player's details the whole panel is drawn again, because a bid or a shortlist
    // change made there can alter both lists.
    if (pPopup == &GetListFilterPopup())
        SetFilter(GetListFilterPopup().GetMask());
    else if (pPopup == &GetPlayerDetailsPopup())
        DrawPanel();
}

uint32_t CClientTransferMarket::StepLastList(int nStep)
{
    // The list is null until a row has been opened. It is read below just when a row was found;
    // otherwise 0 stands for no player.
    const int nRow = transfer_lists::StepSelection(m_pLastList, nStep);
    return nRow < 0 ? 0 : static_cast<uint32_t>(m_pLastList->GetItemData(nRow));
}
