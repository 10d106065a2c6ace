/*
 * Fills a league table variant in which a row joins a club with its manager and the fans'
 * confidence. FillTable takes the order from RankDivision and stores the club's id as the row's
 * item data. Double clicks and the popup's browsing read that id back to find the club and,
 * through it, the manager, so neither depends on a row's number matching the club's place.
 */
#include "screens/CClientTablesStaticsManagers.h"

#include "screens/ClubScreenLink.h"

#include "popups/CPopupManagerDetails.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "xframework/CXAnimation.h"

namespace {

constexpr int kCaptionSet = 164;
constexpr int kWordsSet = 114;
constexpr int kNoManagerItem = 18;
// The Windows virtual-key codes of the up and down arrows, with which MoveSelection steps the
// list.
constexpr int kKeyUp = 38, kKeyDown = 40;

// The order must match the tab-separated fields that FillTable writes, and each column starts
// where the one before it ends.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 36, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_TABLE_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 36, .nRight = 188, .nTextMargin = 4, .wHeaderID = CClientTablesStaticsManagers::ID_CLUB_HEADER,
     .bySortType = LISTSORT_TEXT},
    {.nLeft = 188, .nRight = 364, .nTextMargin = 4, .wHeaderID = CClientTablesStaticsManagers::ID_MANAGER_HEADER,
     .bySortType = LISTSORT_TEXT},
    {.nLeft = 364, .nRight = 394, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 394, .nRight = 430, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_ABILITY,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 430, .nRight = 470, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FANS,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};
// Counted from 0 in kColumns: position, club, manager, rating, ability. It has to follow if a
// column is added before ability.
constexpr int kAbilityColumn = 4;

}  // namespace

CClientTablesStaticsManagers::CClientTablesStaticsManagers()
    : CClientTablesStaticsLeague(SCREEN_TABLES_MANAGERS, false, false)
{
}

int CClientTablesStaticsManagers::MoveFromPositions(int nPrevious, int nCurrent)
{
    // Zero is tested first because it would otherwise compare as a better place and read as a
    // fall. Lower numbers are better: from 5 to 3 gives 1, from 3 to 5 gives -1.
    if (nPrevious == 0)
        return 2;
    return nPrevious > nCurrent ? 1 : nPrevious < nCurrent ? -1 : 0;
}

void CClientTablesStaticsManagers::FillTable()
{
    CXListBox* pList = GetTable();
    CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    if (!pList || !m_pDivision || !pDatabase)
        return;
    // The clubs in the league table's own order, so that each club's place
    // here is its row there.
    const RANKING ranking = RankDivision();
    const int nClubs = static_cast<int>(ranking.current.size());
    StartTable(*pList, kColumns, nClubs);
    CXAnimation* pStar = pGame->GetSharedBitmaps().GetSprite("icnStar.bmp");
    const char* pszNoManager = GetTableText(kWordsSet, kNoManagerItem);
    int nPlace = 0;
    m_nStarredRow = -1;
    for (const STANDING& standing : ranking.current) {
        const CClubDatabase* pClub = standing.pClub;
        // Counted before the row is added, so a row the list refuses still uses up its place and
        // the clubs after it keep theirs.
        ++nPlace;
        const CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr;
        int nRow;
        // Both formats must yield six fields. A club without a manager gets dashes for rating and
        // ability but still shows its fan confidence.
        if (pManager)
            nRow = pList->AddString(ClubColour(*pClub), "%2d\t%s\t%s\t%d\t%d\t%d", nPlace, pClub->GetName(),
                                    pManager->GetShortName(), pManager->m_byRating, pManager->m_byAbility,
                                    pClub->m_nFanConfidence);
        else
            nRow = pList->AddString(ClubColour(*pClub), "%2d\t%s\t%s\t-\t-\t%d", nPlace, pClub->GetName(),
                                    pszNoManager ? pszNoManager : "", pClub->m_nFanConfidence);
        if (nRow < 0)
            continue;
        pList->SetItemData(nRow, pClub->m_wClubId);
        // The test for a non-zero id keeps an award field of 0 from matching. The row is
        // remembered even when the star picture is missing.
        if (pManager && pManager->GetId() != 0 &&
            static_cast<int32_t>(pManager->GetId()) == m_pDivision->m_nManagerOfPeriod) {
            m_nStarredRow = nRow;
            if (pStar)
                pList->AddAlignedColumnGraphic(nRow, pStar, LISTALIGN_LEFT, kAbilityColumn, true);
        }
        AddMoveArrow(*pList, nRow, MoveFromPositions(pClub->m_byPreviousPosition, pClub->m_byLeaguePosition));
    }
    ShowTable(*pList, kCaptionSet);
}

void CClientTablesStaticsManagers::OnDoubleClicked(uint32_t dwID)
{
    const CXListBox* pList = GetTable();
    CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    const int nRow = pList ? pList->GetSelection() : -1;
    const int nColumn = pList ? pList->m_nClickedColumn : -1;
    // Anything that cannot be tied to a row and a column of this table is left to the league
    // table's handling.
    if (dwID != ID_TABLE || !pDatabase || nRow < 0 || !pList->GetColumns() || nColumn < 0 ||
        nColumn >= pList->GetColumnCount()) {
        CClientTablesStaticsLeague::OnDoubleClicked(dwID);
        return;
    }
    const CClubDatabase* pClub = pDatabase->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(nRow)));
    // The column is recognised by its header id, not its index, so reordering kColumns does not
    // affect this switch.
    switch (pList->GetColumns()[nColumn].wHeaderID) {
    case ID_MANAGER_HEADER:
        // A club without a manager ends here with nothing opened; it does not fall back to the
        // league table's action.
        if (pClub && pClub->m_wManagerId)
            ShowManagerDetails(pClub->m_wManagerId);
        break;
    case ID_CLUB_HEADER:
        OpenClubScreenOrSay(pClub);
        break;
    default:
        CClientTablesStaticsLeague::OnDoubleClicked(dwID);
        break;
    }
}

uint32_t CClientTablesStaticsManagers::MoveSelection(int nStep)
{
    CXListBox* pList = GetTable();
    CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    if (!pList || !pDatabase)
        return 0;
    // The step goes through the list's own key handling, so the selection moves as it would for an
    // arrow key.
    pList->OnKeyDown(nStep < 0 ? kKeyUp : kKeyDown, 1, 0);
    const int nRow = pList->GetSelection();
    if (nRow < 0)
        return 0;
    const CClubDatabase* pClub = pDatabase->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(nRow)));
    const CManagerDatabase* pManager = pClub && pClub->m_wManagerId ? pClub->GetManager() : nullptr;
    // A 0 can also mean that the newly selected club has no manager; the selection has moved all
    // the same.
    return pManager ? pManager->GetId() : 0;
}
