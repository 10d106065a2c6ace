/*
 * Lists the players of one division, or of all the league divisions of a country, with either
 * match statistics or contract terms. The kind comes from the change parameter at opening and
 * later from a title-bar selector of the screen's own. When a choice changes, the base class
 * refreshes, asking Columns for the layout and FillTable for the rows; both go by m_nLaidOutKind,
 * so headers and fields agree. The squad filter and the counting of statistics are shared with the
 * club's player screen and use the same mask, m_nFilter.
 */
#include "screens/CClientTablesStaticsPlayers.h"

#include "screens/ScreenLook.h"
#include "popups/CPopupPlayerDetails.h"
#include "screens/CClientClubPlayers.h"
#include "screens/ListRows.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <string>

namespace {

constexpr int kKindSet = 18;
constexpr int kCaptionSet = 165;
// White, used for the selector's entries and for the players of clubs that no save game owns.
constexpr COLORREF kText = 0xFFFFFF;

// Both views open with the player, his club, his position and his role.
constexpr LISTCOLUMN kPlayerFront[] = {
    {.nLeft = 0, .nRight = 170, .nTextMargin = 4, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_AFTER_BLANK,
     .bHot = 1},
    {.nLeft = 170, .nRight = 322, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 322, .nRight = 352, .nTextMargin = 4, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 352, .nRight = 386, .nTextMargin = 4, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_ROLE,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
};
// JoinColumns puts the four shared columns in front, making eleven with these seven. The
// statistics format in AddPlayerRow must supply its fields in the same order.
constexpr auto kStatisticsColumns = JoinColumns(kPlayerFront, {
    {.nLeft = 386, .nRight = 422, .nTextMargin = 4, .byAlignment = LISTALIGN_VALUE_BAR,
     .wHeaderID = TXT_RATING_STATISTICS, .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 422, .nRight = 464, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_APPEARANCES,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 464, .nRight = 494, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_GOALS,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 494, .nRight = 530, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_BEST,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 530, .nRight = 554, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_BOOKINGS,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 554, .nRight = 578, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_SENDINGS_OFF,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 578, .nRight = 616, .nTextMargin = 4, .byAlignment = LISTALIGN_VALUE_BAR, .wHeaderID = TXT_FORM,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
});
// Seven columns with the four shared ones, matched by the contract format in AddPlayerRow.
constexpr auto kContractColumns = JoinColumns(kPlayerFront, {
    {.nLeft = 386, .nRight = 416, .nTextMargin = 4, .byAlignment = LISTALIGN_VALUE_BAR, .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 416, .nRight = 476, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_CONTRACT,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 476, .nRight = 546, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_WAGE,
     .bySortType = LISTSORT_CURRENCY, .bHot = 1},
});

}  // namespace

CClientTablesStaticsPlayers::CClientTablesStaticsPlayers() { m_wScreenID = SCREEN_TABLES_PLAYERS; }

bool CClientTablesStaticsPlayers::OnInitDialog()
{
    // The kind sits in bit 9 and above, while ParameterDivision reads the low byte. A parameter of
    // 0x0205 therefore means kind 1 and division 5. A kind other than contracts is turned into
    // statistics.
    m_nKind = static_cast<int>(m_dwChangeParameter >> 9);
    if (m_nKind != KIND_CONTRACTS)
        m_nKind = KIND_STATISTICS;
    // The kind, the layout and the icons must all be ready before OpenList, which fills the
    // selector and the table before it returns.
    m_nLaidOutKind = m_nKind;
    m_RowIcons.Load();
    // The division list offers all the country's leagues at once.
    return OpenList({CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION, 14}, ParameterDivision(), true,
                    kInitialFilter);
}

void CClientTablesStaticsPlayers::OnDestroy()
{
    CClientTablesStaticsList::OnDestroy();
    // The icons are cleared after the base class's teardown because the list's rows were given
    // theirs through m_RowIcons.
    m_RowIcons.Clear();
}

void CClientTablesStaticsPlayers::FillOwnSelectors()
{
    // OpenList calls this with m_bFilling set, so choosing the row below does not start a refresh.
    CXComboBox* pKinds = screen_look::TitleSelector(14);
    if (!pKinds)
        return;
    pKinds->StartRefill();
    int nCount = 0;
    const char* const* ppszKinds = GetTableTextSet(kKindSet, &nCount);
    // The index of a text becomes its item data and is later read back as the kind, so the order
    // of the text set must agree with the KIND_ values. A null entry ends the loop early.
    for (int i = 0; ppszKinds && i < nCount && ppszKinds[i]; ++i)
        pKinds->SetItemData(pKinds->AddString(kText, "%s", ppszKinds[i]), static_cast<uint32_t>(i));
    pKinds->SetAutoRedraw(true);
    // The row is looked up by its data; if the kind has no entry, the selector keeps the selection
    // it has.
    const int nRow = pKinds->FindItemData(static_cast<uint32_t>(m_nKind));
    if (nRow >= 0) {
        pKinds->SetSelection(nRow);
        pKinds->Scroll(LISTSCROLL_TO_ROW, nRow);
    }
    pKinds->Redraw();
}

bool CClientTablesStaticsPlayers::TakeSelectors(uint32_t dwID)
{
    if (dwID != ID_KIND_CHOICE)
        return CClientTablesStaticsList::TakeSelectors(dwID);
    const CXComboBox* pKinds = screen_look::TitleSelector(14);
    const int nKindRow = pKinds ? pKinds->GetSelection() : -1;
    // Without a selected row the previous kind stays.
    if (nKindRow >= 0)
        m_nKind = static_cast<int>(pKinds->GetItemData(nKindRow));
    // Another kind keeps the last layout.
    if (m_nKind == KIND_STATISTICS || m_nKind == KIND_CONTRACTS)
        m_nLaidOutKind = m_nKind;
    // Answers true even if the kind is the same as before, so choosing it again still refills the
    // list.
    return true;
}

const LISTCOLUMN* CClientTablesStaticsPlayers::Columns() const
{
    return m_nLaidOutKind == KIND_CONTRACTS ? kContractColumns.aColumns : kStatisticsColumns.aColumns;
}

void CClientTablesStaticsPlayers::FillTable()
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pList || !pDatabase)
        return;
    // The early return stands before this call because ClearList stops the redrawing and only
    // EndFill at the bottom resumes it.
    ClearList(*pList);
    const CSaveGame* pHuman = pDatabase->GetCurrentSaveGame();
    // Without a current save game this is -1, which the cast in AddPlayerRow turns into 255 for
    // the squad filter.
    const int nHumanNationality = pHuman ? GetCountryNationality(pHuman->GetCountry()) : -1;
    auto addDivision = [&](const CDivisionDatabase& division) {
        for (const CClubDatabase* pClub : division.m_lstClubsByTable.Items<CClubDatabase>()) {
            // A club run by a human gives all its players' rows that human's club colour.
            const CSaveGame* pOwner = pDatabase->GetSaveGameForClub(pClub);
            const COLORREF crClub = pOwner ? pOwner->GetColourForClub() : kText;
            for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                AddPlayerRow(*pList, crClub, *pPlayer, nHumanNationality);
        }
    };
    // A chosen division is listed whatever its kind, while the country-wide list takes only league
    // divisions. With neither set the table is simply empty.
    if (m_pDivision)
        addDivision(*m_pDivision);
    else if (m_pCountry)
        for (const CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
                addDivision(*pDivision);
    // Applied while the redrawing is still off, so the list is drawn once, in EndFill.
    ApplyRatingsOption(pList);
    EndFill(*pList, kCaptionSet);
}

void CClientTablesStaticsPlayers::AddPlayerRow(CXListBox& list, COLORREF crClub, const CPlayerDatabase& player,
                                               int nHumanNationality)
{
    // The club screen's squad filter has the same bits: one rule for both.
    if (!CClientClubPlayers::PassesSquadFilter(player, m_nFilter, static_cast<uint8_t>(nHumanNationality)))
        return;
    const char* pszClub = player.m_pClub ? player.m_pClub->GetName() : "";
    const int nRating = player.GetRatingForPosition(-1);
    int nRow;
    if (m_nLaidOutKind == KIND_CONTRACTS) {
        // The time left and the full length are asked for in the same unit, so that
        // FormatContractTime gets two comparable numbers.
        const int nUnit = GetContractUnit();
        // The text is held in a string so that its characters can be passed to the %s below, and
        // it lives until the row has been added.
        const std::string wage = FormatMoney(player.m_Contract.dwYearlyWage, 0, 0, GetWagePeriod(), 0, 1);
        nRow = list.AddString(crClub, "%s\t%s\t%d\t%d\t%2d\t%s\t%s", player.GetShortName(), pszClub,
                              player.m_byPosition, player.m_byRole, nRating,
                              FormatContractTime(player.GetContractTimeLeft(nUnit), player.GetContractLength(nUnit)),
                              wage.c_str());
    } else {
        // The mask works twice: it decided above whether the player is listed, and here it is
        // passed on to the counting of his figures.
        const CClientClubPlayers::STATISTICS s = CClientClubPlayers::CountStatistics(player, m_nFilter);
        // Starts and substitute appearances share one field: 12 and 3 are shown as "12 (3)". The
        // rating column takes nRating, while the form column at the end takes m_byRating.
        nRow = list.AddString(crClub, "%s\t%s\t%d\t%d\t%2d\t%d (%d)\t%2d\t%2d\t%2d\t%2d\t%2d", player.GetShortName(),
                              pszClub, player.m_byPosition, player.m_byRole, nRating, s.nStarts, s.nSubstitute,
                              s.nGoals, s.nAwards, s.nBookings, s.nSecondCards, player.m_byRating);
    }
    // A refused row has no index to attach the id and icons to.
    if (nRow < 0)
        return;
    // This id is what a double click passes to the details popup.
    list.SetItemData(nRow, player.m_idPerson);
    m_RowIcons.Add(list, nRow, player, &player, 0, 2);
}

uint32_t CClientTablesStaticsPlayers::MoveSelection(int nStep) { return list_rows::StepSelection(GetList(), nStep); }

// The item data behind a row is the person's id that AddPlayerRow stored.
uint32_t CClientTablesStaticsPlayers::GetCurrentListPlayer() { return list_rows::SelectedData(GetList()); }

void CClientTablesStaticsPlayers::UpdateBars()
{
    CGameClient::UpdateBars();
    // OpenList calls this after the first filling, and the rating display is applied again here
    // without refilling the rows. The list may not exist, hence the test.
    if (CXListBox* pList = GetList())
        ApplyRatingsOption(pList);
}

void CClientTablesStaticsPlayers::OnDoubleClicked(uint32_t dwID)
{
    CGameClient::OnDoubleClicked(dwID);
    const CXListBox* pList = GetList();
    // Without a selected row there is no id to read. Otherwise the player's matches are tried
    // first, and the details popup is shown only when OpenPlayerMatches answers false.
    if (dwID != ID_LIST || !pList || pList->GetSelection() < 0)
        return;
    // The competitions the table counts are the filter's.
    if (!CClientClubPlayers::OpenPlayerMatches(*pList, m_nFilter))
        ShowPlayerDetails(static_cast<uint32_t>(pList->GetItemData(pList->GetSelection())));
}
