/*
 * Ranks a division's clubs from its stored history as of a view date and lists them under
 * selectors on the title bar. OnInitDialog picks the division and date and OnSelChange changes
 * them later; both end in FillTable, which ranks through RankDivision and adds its rows between
 * StartTable and ShowTable. RankDivision also corrects m_dateView, so the date is final only after
 * it has run. m_bFilling silences OnSelChange while the code itself sets the selectors. The zone
 * boxes are drawn apart from the rows, from OnSort.
 */
#include "screens/CClientTablesStaticsLeague.h"
#include "screens/ScreenLook.h"

#include "popups/CPopupGeneralMatchDetails.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "platform/DeviceContext.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Shared by the list's rows, the height asked for in StartTable and the steps of the zone boxes,
// which keeps the boxes level with the rows.
constexpr int kRowHeight = 16;
constexpr COLORREF kText = plat::RGB(242, 242, 234);
constexpr int kLeagueCaptionSet = 160;
constexpr int kHomeAndAwayCaptionSet = 161;
// The points stand clear of the scroll bar that follows the last column.
constexpr int8_t kLastMargin = 10;

// Every table opens with the place and the club, goes on with the games
// and goals (at home and away apart in the home-and-away table) and ends with
// the goal difference, or the goals for where they rank, and the points.
constexpr LISTCOLUMN kPlaceAndClub[] = {
    {.nLeft = 0, .nRight = 36, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = CClientTablesStaticsLeague::ID_RANK_HEADER, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 36, .nRight = 188, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT},
};
constexpr LISTCOLUMN kLeagueRecord[] = {
    {.nLeft = 188, .nRight = 218, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PLAYED,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 218, .nRight = 248, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_WON,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 248, .nRight = 278, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DRAWN,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 278, .nRight = 308, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_LOST,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 308, .nRight = 338, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_FOR,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 338, .nRight = 368, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_AGAINST,
     .bySortType = LISTSORT_NUMBER},
};
constexpr LISTCOLUMN kHomeAndAwayRecord[] = {
    {.nLeft = 188, .nRight = 218, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_PLAYED_HOME_AND_AWAY, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 218, .nRight = 248, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_WON_HOME,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 248, .nRight = 278, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DRAWN_HOME,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 278, .nRight = 308, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_LOST_HOME,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 308, .nRight = 338, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_FOR_HOME,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 338, .nRight = 368, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_AGAINST_HOME,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 368, .nRight = 398, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_WON_AWAY,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 398, .nRight = 428, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DRAWN_AWAY,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 428, .nRight = 458, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_LOST_AWAY,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 458, .nRight = 488, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_FOR_AWAY,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 488, .nRight = 518, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_AGAINST_AWAY,
     .bySortType = LISTSORT_NUMBER},
};
// Ten columns; the league rows in FillTable must have as many tab-separated fields, in this order.
// The record ends at 368, where the last two columns take over.
constexpr auto kLeagueColumns = JoinColumns(kPlaceAndClub, kLeagueRecord, {
    {.nLeft = 368, .nRight = 398, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOAL_DIFFERENCE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 398, .nRight = 428, .nTextMargin = kLastMargin, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_POINTS,
     .bySortType = LISTSORT_NUMBER},
});
constexpr auto kLeagueGoalsColumns = JoinColumns(kPlaceAndClub, kLeagueRecord, {
    {.nLeft = 368, .nRight = 398, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 398, .nRight = 428, .nTextMargin = kLastMargin, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_POINTS,
     .bySortType = LISTSORT_NUMBER},
});
constexpr auto kHomeAndAwayColumns = JoinColumns(kPlaceAndClub, kHomeAndAwayRecord, {
    {.nLeft = 518, .nRight = 548, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_GOAL_DIFFERENCE_HOME_AND_AWAY, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 548, .nRight = 578, .nTextMargin = kLastMargin, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_POINTS_HOME_AND_AWAY, .bySortType = LISTSORT_NUMBER},
});
constexpr auto kHomeAndAwayGoalsColumns = JoinColumns(kPlaceAndClub, kHomeAndAwayRecord, {
    {.nLeft = 518, .nRight = 548, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 548, .nRight = 578, .nTextMargin = kLastMargin, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_POINTS_HOME_AND_AWAY, .bySortType = LISTSORT_NUMBER},
});

// The bytes are added as int, so 200 and 100 give 300 instead of wrapping at 256.
int Sum(const uint8_t (&aby)[2]) { return aby[0] + aby[1]; }

}  // namespace

// The league table stops at the day after the season's end, while the home-and-away one may show
// later dates up to today. Both have the date selector through the default of m_bDateChoice.
CClientTablesStaticsLeague::CClientTablesStaticsLeague(bool bHomeAndAway)
    : m_bHomeAndAway(bHomeAndAway), m_bClampToSeasonEnd(!bHomeAndAway)
{
    m_wScreenID = bHomeAndAway ? SCREEN_TABLES_HOME_AND_AWAY : SCREEN_TABLES_LEAGUE;
}

// m_bHomeAndAway keeps its default of false here, so a derived screen that does not override
// FillTable gets the plain league columns.
CClientTablesStaticsLeague::CClientTablesStaticsLeague(uint16_t wScreenID, bool bDateChoice, bool bClampToSeasonEnd)
    : m_bDateChoice(bDateChoice), m_bClampToSeasonEnd(bClampToSeasonEnd)
{
    m_wScreenID = wScreenID;
}

// Defined here because the header only forward-declares CXAnimation, and unique_ptr needs the full
// type to delete it. The icons are declared after the surfaces they draw from, so they are
// destroyed first.
CClientTablesStaticsLeague::~CClientTablesStaticsLeague() = default;

// ---- ranking ----

bool CClientTablesStaticsLeague::CompareStandings(const STANDING& first, const STANDING& second, int nGoalRule)
{
    // The key borrows the name's characters from the standing, so the lambda must take it by
    // reference; a copy would be gone before RanksAbove reads them.
    auto key = [nGoalRule](const STANDING& s) {
        return LEAGUEROWKEY{s.Points(), CDivisionDatabase::GoalValueByRule(nGoalRule, s.GoalsFor(), s.GoalsAgainst()),
                            s.name.c_str()};
    };
    // The second standing goes in first, so true means that the pair is in the wrong order and
    // SortStandings swaps it.
    return CDivisionDatabase::RanksAbove(key(second), key(first));
}

void CClientTablesStaticsLeague::SortStandings(std::vector<STANDING>& standings, int nGoalRule)
{
    // Each pass carries the lowest-ranked standing of the unsorted part to nEnd - 1. With one
    // standing or none the outer loop never starts.
    for (size_t nEnd = standings.size(); nEnd > 1; --nEnd)
        for (size_t i = 0; i + 1 < nEnd; ++i)
            if (CompareStandings(standings[i], standings[i + 1], nGoalRule))
                std::swap(standings[i], standings[i + 1]);
}

// ---- entry and exit ----

bool CClientTablesStaticsLeague::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // The division asked for, else the human's, else his country's first.
    m_pDivision = pDatabase ? pDatabase->GetDivisionFromID(static_cast<uint8_t>(m_dwChangeParameter)) : nullptr;
    // A parameter of 0 asks for no division, and a division that is not a league is dropped; both
    // cases fall back on the human's club.
    if (m_dwChangeParameter == 0 || (m_pDivision && m_pDivision->m_byKind != DIVISION_KIND_LEAGUE))
        m_pDivision = nullptr;
    if (!m_pDivision && pHuman && pHuman->GetClub())
        m_pDivision = pHuman->GetClub()->m_pDivision;
    // Reached when the human has no club, or a club without a division. A country with no
    // divisions leaves m_pDivision null, and FillTable then does nothing.
    if (!m_pDivision && pHuman && pHuman->GetCountry())
        m_pDivision = pHuman->GetCountry()->GetDivisions().GetHead()
                          ? static_cast<CDivisionDatabase*>(pHuman->GetCountry()->GetDivisions().GetHead()->pData)
                          : nullptr;
    m_pCountry = m_pDivision ? m_pDivision->m_pCountry : nullptr;
    m_dateView = pDatabase ? pDatabase->GetGameDate() : CDate();
    const bool bResult = screen_look::OpenBars(*this, "bgMain.bmp");

    // The movement arrows.
    const struct {
        const char* pszName;
        int nWidth, nHeight;
        std::unique_ptr<CXAnimation>* ppIcon;
    } arrows[] = {{"icnUp.bmp", 8, 4, &m_pIconUp}, {"icnDown.bmp", 8, 4, &m_pIconDown}, {"icnSame.bmp", 10, 8, &m_pIconSame}};
    for (size_t i = 0; i < 3; ++i) {
        m_pArrowSurfaces[i].reset(LoadMainArchiveBitmap(arrows[i].pszName, true));
        arrows[i].ppIcon->reset();
        // A missing bitmap is logged and leaves its icon null; AddMoveArrow then records the move
        // without a picture.
        if (!m_pArrowSurfaces[i])
            DebugLog(0, "[CClientTablesStaticsLeague::OnInitDialog] '%s' could not be loaded", arrows[i].pszName);
        if (m_pArrowSurfaces[i]) {
            *arrows[i].ppIcon = std::make_unique<CXAnimation>();
            (*arrows[i].ppIcon)->Setup(m_pArrowSurfaces[i].get(), arrows[i].nWidth, arrows[i].nHeight, 0, 0, 1, 1);
        }
    }

    // The scroll bar has to exist before the list is set up, since SetUp takes a pointer to it.
    auto* pBar = AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR);
    auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 60, 640, 444, ID_TABLE, nullptr));
    if (pList)
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, false, false);
    ShowChoices();
    FillTable();
    UpdateBars();
    return bResult;
}

void CClientTablesStaticsLeague::OnDestroy()
{
    CGameClient::OnDestroy();
    // The icons were set up with raw pointers to the surfaces, so they go first.
    m_pIconUp.reset();
    m_pIconDown.reset();
    m_pIconSame.reset();
    for (auto& pSurface : m_pArrowSurfaces)
        pSurface.reset();
}

void CClientTablesStaticsLeague::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
}

CXListBox* CClientTablesStaticsLeague::GetTable() const { return dynamic_cast<CXListBox*>(FindControl(ID_TABLE)); }

// ---- the choices ----

CXComboBox* CClientTablesStaticsLeague::DateChoice() const
{
    return m_bDateChoice ? screen_look::TitleSelector(CGameTitlebar::SELECTOR_DATE) : nullptr;
}

void CClientTablesStaticsLeague::ShowChoices()
{
    if (!g_pTitlebar)
        return;
    // Should setting the selectors reach OnSelChange, it returns at once instead of refilling the
    // table halfway through.
    m_bFilling = true;
    if (m_bDateChoice)
        g_pTitlebar->SetSelectors({CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION,
                                   CGameTitlebar::SELECTOR_DATE});
    else
        g_pTitlebar->SetSelectors({CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION});
    g_pTitlebar->SelectDivision(m_pDivision);
    SelectLastPastDate();
    m_bFilling = false;
}

// Only moves the selector; m_dateView stays at the game date, which both callers have set
// beforehand. They also hold m_bFilling while this runs.
void CClientTablesStaticsLeague::SelectLastPastDate()
{
    CXComboBox* pDates = DateChoice();
    if (!pDates)
        return;
    // Searches from the bottom for the first enabled row: with five rows of which 3 and 4 are
    // disabled, it takes row 2. If none is enabled, the selection stays as it was.
    for (int nRow = pDates->GetCount() - 1; nRow >= 0; --nRow)
        if (pDates->IsRowEnabled(nRow)) {
            pDates->SetSelection(nRow);
            pDates->Scroll(LISTSCROLL_TO_ROW, nRow);
            pDates->Redraw();
            return;
        }
}

// Only sets the selector's row. The view date and the table change in the date branch of
// OnSelChange, so m_bFilling is left alone here.
bool CClientTablesStaticsLeague::ChooseDateRow(int nRow)
{
    CXComboBox* pDates = DateChoice();
    if (!pDates || nRow < 0 || nRow >= pDates->GetCount() || !pDates->IsRowEnabled(nRow))
        return false;
    pDates->SetCurSel(nRow);
    return true;
}

void CClientTablesStaticsLeague::OnSelChange(uint32_t dwID)
{
    if (m_bFilling)
        return;
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pDatabase || !g_pTitlebar)
        return;
    if (dwID == ID_COUNTRY_CHOICE || dwID == ID_DIVISION_CHOICE) {
        const CDivisionDatabase* pSelected = g_pTitlebar->GetSelectedDivision();
        CDivisionDatabase* pDivision = pSelected ? pDatabase->GetDivisionFromID(pSelected->m_byDivisionId) : nullptr;
        if (!pDivision)
            return;
        m_pDivision = pDivision;
        m_pCountry = pDivision->m_pCountry;
        // Another division starts again at today's date, not at the date viewed before.
        m_dateView = pDatabase->GetGameDate();
        m_bFilling = true;
        SelectLastPastDate();
        m_bFilling = false;
        FillTable();
    } else if (dwID == ID_DATE_CHOICE && m_bDateChoice) {
        const CXComboBox* pDates = DateChoice();
        const int nRow = pDates ? pDates->GetSelection() : -1;
        if (nRow < 0)
            return;
        m_dateView = CDate(static_cast<uint32_t>(pDates->GetItemData(nRow)));
        FillTable();
    }
}

// ---- the table ----

void CClientTablesStaticsLeague::AdjustViewDate()
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CDate today = pDatabase ? pDatabase->GetGameDate() : m_dateView;
    // The order matters. Before the season opens, a view date of 1 July is first raised to a start
    // of 10 August and then lowered to today, 1 July, so today wins. The caller must make sure
    // that m_pDivision is set.
    if (m_pDivision->m_SeasonStart.IsValid() && !(m_dateView > m_pDivision->m_SeasonStart))
        m_dateView = m_pDivision->m_SeasonStart;
    if (m_dateView > today)
        m_dateView = today;
    // With the end on 15 May, a view date of 20 May becomes 16 May. The old date was past the end
    // and no later than today, so the new one cannot pass today either.
    if (m_bClampToSeasonEnd && m_pDivision->m_SeasonEnd.IsValid() && m_dateView > m_pDivision->m_SeasonEnd)
        m_dateView = CDate(m_pDivision->m_SeasonEnd.GetValue(), 1);
}

CClientTablesStaticsLeague::RANKING CClientTablesStaticsLeague::RankDivision()
{
    RANKING ranking;
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!m_pDivision || !pDatabase)
        return ranking;
    AdjustViewDate();
    const bool bToday = m_dateView == pDatabase->GetGameDate();
    const int nRecords = m_pDivision->GetHistoryRecordsPerClub();
    for (const CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
        // Capped at the number of records kept per club, so that no row beyond them is asked for.
        const int nMatchDays = std::min(
            m_pDivision->CountClubMatchDays(m_dateView, pClub->m_wClubId, bToday ? 1 : 0, false), nRecords);
        ranking.nMostMatchDays = std::max(ranking.nMostMatchDays, nMatchDays);
        // A club with ten counted match days gets row 10 now and row 9 before; with one, its
        // earlier standing stays blank, and with none both do. The count is each club's own, so a
        // club with games in hand is set against its own previous match day.
        STANDING now{pClub, pClub->GetName(), {}}, before{pClub, pClub->GetName(), {}};
        if (nMatchDays >= 1)
            now.row = m_pDivision->GetClubHistoryRow(pClub->m_wClubId, nMatchDays);
        if (nMatchDays >= 2)
            before.row = m_pDivision->GetClubHistoryRow(pClub->m_wClubId, nMatchDays - 1);
        ranking.current.push_back(now);
        ranking.previous.push_back(before);
    }
    ranking.bGoalDifference = m_pDivision->m_byGoalValueRule == 1;
    SortStandings(ranking.current, m_pDivision->m_byGoalValueRule);
    SortStandings(ranking.previous, m_pDivision->m_byGoalValueRule);
    return ranking;
}

int CClientTablesStaticsLeague::MoveOf(const RANKING& ranking, int nRank)
{
    // Until some club has two counted match days there is no earlier table to compare with, so no
    // row gets an arrow.
    if (ranking.nMostMatchDays <= 1 || nRank < 0 || nRank >= static_cast<int>(ranking.current.size()))
        return 2;
    const CClubDatabase* pClub = ranking.current[static_cast<size_t>(nRank)].pClub;
    int nBefore = 0;
    const int nClubs = static_cast<int>(ranking.previous.size());
    while (nBefore < nClubs && ranking.previous[static_cast<size_t>(nBefore)].pClub != pClub)
        ++nBefore;
    // Places count from 0 at the top, so a smaller number is better: 2 now against 4 before gives
    // 1, a move up.
    return nRank < nBefore ? 1 : nRank > nBefore ? -1 : 0;
}

void CClientTablesStaticsLeague::AddMoveArrow(CXListBox& list, int nRow, int nMove)
{
    // Recorded even when no arrow is drawn, so that m_Moves keeps one entry for each row added, in
    // rank order.
    m_Moves.push_back(nMove);
    if (nMove == 2)
        return;
    CXAnimation* pArrow = nMove > 0 ? m_pIconUp.get() : nMove < 0 ? m_pIconDown.get() : m_pIconSame.get();
    if (pArrow)
        list.AddColumnGraphic(nRow, pArrow, 6, 0, true);
}

COLORREF CClientTablesStaticsLeague::ClubColour(const CClubDatabase& club) const
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetSaveGameForClub(&club) : nullptr;
    return pHuman ? pHuman->GetColourForClub() : kText;
}

void CClientTablesStaticsLeague::StartTable(CXListBox& list, const LISTCOLUMN* pColumns, int nRows)
{
    m_ZoneColours.clear();
    m_Moves.clear();
    // Redrawing stays off until ShowTable turns it on again, so a call of StartTable must be
    // followed by one of ShowTable.
    list.SetAutoRedraw(false);
    // The graphics go while the rows still exist; after ResetContent the loop would find none to
    // clear.
    for (int nRow = 0; nRow < list.GetCount(); ++nRow)
        list.RemoveRowGraphics(nRow);
    list.ResetContent();
    list.SetUpColumns(0, 60, 640, 444, pColumns, true, true, kRowHeight * std::max(1, nRows), false);
}

void CClientTablesStaticsLeague::ShowTable(CXListBox& list, int nCaptionSet)
{
    CXSurface* pTabs = GetCaptionTabBitmap();
    const int nTabTop = list.m_nTop - list.m_nHeaderHeight - 17;
    const CAPTIONTAB tabs[] = {{2, 0, 0, list.m_nLeft, nTabTop, list.Width()}, {0, 0, 0, 0, 0, 0}};
    // The background is restored first, since this area includes the tab's place and would wipe it
    // out.
    RestoreBackground(0, 20, Width(), list.m_nTop - 20);
    DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, nCaptionSet, tabs);
    list.Sort(0, true, LISTSORT_NUMBER, 0);
    list.UpdateScrollBar();
    list.SetAutoRedraw(true);
    list.Redraw();
    list.Show(true, true);
}

void CClientTablesStaticsLeague::FillTable()
{
    CXListBox* pList = GetTable();
    if (!pList || !m_pDivision || !GetDatabaseLoadedOrNot())
        return;
    const RANKING ranking = RankDivision();
    const bool bGoalDifference = ranking.bGoalDifference;
    // Both layouts of a pair have the same type, so the conditional yields one of the static
    // tables itself, not a temporary, and the pointer stays valid.
    const LISTCOLUMN* pColumns = m_bHomeAndAway
                                     ? (bGoalDifference ? kHomeAndAwayColumns : kHomeAndAwayGoalsColumns).aColumns
                                     : (bGoalDifference ? kLeagueColumns : kLeagueGoalsColumns).aColumns;
    const int nClubs = static_cast<int>(ranking.current.size());
    StartTable(*pList, pColumns, nClubs);
    for (int nRank = 0; nRank < nClubs; ++nRank) {
        const STANDING& s = ranking.current[static_cast<size_t>(nRank)];
        const DIVISIONHISTORYROW& r = s.row;
        // With 45 goals for and 30 against, this is 15, shown as +15, under goal difference and 45
        // otherwise.
        const int nGoals = bGoalDifference ? s.GoalsFor() - s.GoalsAgainst() : s.GoalsFor();
        const COLORREF crRow = ClubColour(*s.pClub);
        int nRow;
        // Index 0 of the row's arrays is home and 1 is away. Each format string must keep to the
        // column layout chosen above; within a pair only the goals field differs, as a difference
        // carries its sign.
        if (m_bHomeAndAway)
            nRow = pList->AddString(crRow, bGoalDifference ? "%2d\t%s\t%2d\t%2d\t%2d\t%2d\t%3d\t%3d\t%2d\t%2d\t%2d\t%3d\t%3d\t%+2d\t%2d"
                                                           : "%2d\t%s\t%2d\t%2d\t%2d\t%2d\t%3d\t%3d\t%2d\t%2d\t%2d\t%3d\t%3d\t%2d\t%2d",
                                    nRank + 1, s.name.c_str(), Sum(r.abyPlayed), r.abyWon[0], r.abyDrawn[0], r.abyLost[0],
                                    r.abyGoalsFor[0], r.abyGoalsAgainst[0], r.abyWon[1], r.abyDrawn[1], r.abyLost[1],
                                    r.abyGoalsFor[1], r.abyGoalsAgainst[1], nGoals, s.Points());
        else
            nRow = pList->AddString(crRow, bGoalDifference ? "%2d\t%s\t%2d\t%2d\t%2d\t%2d\t%3d\t%3d\t%+2d\t%2d"
                                                           : "%2d\t%s\t%2d\t%2d\t%2d\t%2d\t%3d\t%3d\t%2d\t%2d",
                                    nRank + 1, s.name.c_str(), Sum(r.abyPlayed), Sum(r.abyWon), Sum(r.abyDrawn),
                                    Sum(r.abyLost), s.GoalsFor(), s.GoalsAgainst(), nGoals, s.Points());
        if (nRow < 0)
            continue;
        // OnDoubleClicked reads the club back from here, so it needs no link between row number
        // and rank.
        pList->SetItemData(nRow, s.pClub->m_wClubId);
        AddMoveArrow(*pList, nRow, MoveOf(ranking, nRank));
    }
    ShowTable(*pList, m_bHomeAndAway ? kHomeAndAwayCaptionSet : kLeagueCaptionSet);
}

// Colours the ranks from the top, then from the bottom. For 20 clubs with two promotion, four
// play-off and three relegation places, rows 0-1, 2-5 and 17-19 are coloured; lower play-offs add
// rows 15 and 16.
std::vector<COLORREF> CClientTablesStaticsLeague::ComputeZones() const
{
    const int nClubs = m_pDivision ? m_pDivision->GetClubCount() : 0;
    std::vector<COLORREF> zones(static_cast<size_t>(nClubs), 0);
    if (!m_pDivision)
        return zones;
    int nRow = 0;
    auto mark = [&](int nCount, COLORREF cr) {
        for (int i = 0; i < nCount && nRow < nClubs; ++i)
            zones[static_cast<size_t>(nRow++)] = cr;
    };
    mark(m_pDivision->m_byPromotionZone, kPromotionColour);
    if (m_pDivision->HasPlayOffTemplate())
        mark(m_pDivision->m_byPlayOffPlaces, kPlayOffColour);
    const int nRelegated = std::min<int>(m_pDivision->m_byRelegationZone, nClubs);
    // The test against nRow keeps the upper zones' colours and also shuts out negative rows: with
    // three clubs, all relegated, i starts at -2.
    if (m_pDivision->m_byLowerPlayOffPlaces > 0)
        for (int i = nClubs - nRelegated - 2; i < nClubs - nRelegated; ++i)
            if (i >= nRow)
                zones[static_cast<size_t>(i)] = kLowerPlayOffColour;
    // In a small division the upper zones win: with four clubs, three promoted and two relegated,
    // only row 3 is marked for relegation.
    for (int i = std::max(nRow, nClubs - nRelegated); i < nClubs; ++i)
        zones[static_cast<size_t>(i)] = kRelegationColour;
    return zones;
}

void CClientTablesStaticsLeague::DrawZones(bool bShow)
{
    CXListBox* pList = GetTable();
    if (!pList || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    // Clears the strip left of the list that holds the boxes, so hiding them needs no further
    // drawing and a new drawing leaves no old ones behind.
    RestoreBackground(pList->m_nLeft - 8, pList->m_nTop, 8, pList->Height());
    m_ZoneColours = bShow ? ComputeZones() : std::vector<COLORREF>(static_cast<size_t>(pList->GetCount()), 0);
    if (!bShow)
        return;
    // Taken only after the last early return, as it must be given back by releaseDC below.
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    const int nVisible = std::min<int>(pList->RowsPerView(), static_cast<int>(m_ZoneColours.size()));
    for (int i = 0; i < nVisible; ++i) {
        // Row i on screen is rank i plus the rows scrolled past: scrolled by 3, the top box uses
        // entry 3.
        const COLORREF cr = m_ZoneColours[static_cast<size_t>(i + pList->GetFirstVisible())];
        if (cr == 0)
            continue;
        // For i = 2 the box runs from 33 to 46 below the list's top, leaving a gap before the next
        // one at 49.
        const int nTop = pList->m_nTop + i * kRowHeight + 1;
        DrawColourBox(pDC, pList->m_nLeft - 7, nTop, pList->m_nLeft - 2, nTop + 13, cr, true);
    }
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
}

// The zones belong to ranks, not to clubs, so they fit only while the list is sorted by place with
// mark 1; any other sorting removes them.
void CClientTablesStaticsLeague::OnSort(uint32_t dwHeaderID)
{
    const CXListBox* pList = GetTable();
    DrawZones(pList && dwHeaderID == ID_RANK_HEADER && pList->SortMark(0) == 1);
}

void CClientTablesStaticsLeague::OnPrint() { PrintControl(ID_TABLE); }

// Works from the header ID instead of the column's position, so one method serves the league,
// home-and-away and form tables.
int CClientTablesStaticsLeague::MatchListOfColumn(uint16_t wHeaderID)
{
    using Popup = CPopupGeneralMatchDetails;
    switch (wHeaderID) {
    case TXT_PLAYED: case TXT_PLAYED_HOME_AND_AWAY: return Popup::TYPE_CLUB_PLAYED;
    case TXT_WON: return 1;
    case TXT_DRAWN: return 2;
    case TXT_LOST: return 3;
    case TXT_GOALS_FOR: case TXT_GOALS: return 4;
    case TXT_GOALS_AGAINST: return 5;
    case TXT_POINTS: case TXT_POINTS_HOME_AND_AWAY: return 6;
    case TXT_HOME_FORM: return Popup::TYPE_HOME_FORM;
    case TXT_AWAY_FORM: return Popup::TYPE_AWAY_FORM;
    case TXT_BOOKINGS_LEAGUE: return Popup::TYPE_CLUB_BOOKINGS;
    // The range test relies on the text IDs running in the same order as the popup's types,
    // without gaps; a column outside it gives -1.
    default:
        // Home won to away against: the home and the away lists in turn.
        if (wHeaderID >= TXT_WON_HOME && wHeaderID <= TXT_GOALS_AGAINST_AWAY)
            return Popup::TYPE_CLUB_HOME_WON + (wHeaderID - TXT_WON_HOME);
        return -1;
    }
}

void CClientTablesStaticsLeague::OnDoubleClicked(uint32_t dwID)
{
    CGameClient::OnDoubleClicked(dwID);
    const CXListBox* pList = GetTable();
    // Also turns away a double click with no row selected or outside the columns, before either
    // number is used as an index.
    if (dwID != ID_TABLE || !pList || pList->GetSelection() < 0 || !pList->GetColumns() ||
        pList->m_nClickedColumn < 0 || pList->m_nClickedColumn >= pList->GetColumnCount())
        return;
    const int nType = MatchListOfColumn(pList->GetColumns()[pList->m_nClickedColumn].wHeaderID);
    if (nType < 0)
        return;
    CPopupGeneralMatchDetails& popup = GetGeneralMatchDetailsPopup();
    popup.SetClub(static_cast<ID_CLUB>(pList->GetItemData(pList->GetSelection())));
    // This is the adjusted date for which RankDivision ranked the table, not necessarily the one
    // picked in the selector.
    popup.SetReferenceDate(m_dateView);
    // The table counts league matches only.
    popup.Show(nType, 1, CPopupGeneralMatchDetails::kRunningSeason);
}
