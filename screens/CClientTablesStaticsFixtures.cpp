/*
 * Lists one league division's matches for one date, with both clubs' shirts and a score text per
 * row. The state that matters is the division and the view date: opening the screen, a selector
 * change and ShowDate set one or both and then call FillTable, which rebuilds the list from the
 * database. The title bar's selectors are the input, and SelectViewDate writes the date back to
 * them so that the two agree. Double clicks and stepping between fixtures go through the kit rows
 * that FillTable stored, so they work on what was filled last.
 */
#include "screens/CClientTablesStaticsFixtures.h"

#include "screens/ScreenLook.h"
#include "screens/FixtureScreenParts.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/matches/MatchHistory.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sixteen rows of 28 make 448, exactly the list's height from 40 to 488, so a change here has to
// go with kMaxRows and those coordinates.
constexpr int kRowHeight = 28;
constexpr int kCaptionSet = 163;

// Names stand clear of the shirts at the columns' outer edges.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 182, .nTextMargin = 30, .wHeaderID = CClientTablesStaticsFixtures::ID_HOME_HEADER,
     .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 182, .nRight = 272, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED,
     .wHeaderID = CClientTablesStaticsFixtures::ID_SCORE_HEADER, .bHot = 1},
    {.nLeft = 272, .nRight = 454, .nTextMargin = 30, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = CClientTablesStaticsFixtures::ID_AWAY_HEADER, .bySortType = LISTSORT_TEXT, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

std::string Score(int nFirst, int nSecond)
{
    char szScore[32];
    FormatScore(szScore, sizeof(szScore), nFirst, nSecond);
    return szScore;
}

}  // namespace

CClientTablesStaticsFixtures::CClientTablesStaticsFixtures() { m_wScreenID = SCREEN_TABLES_FIXTURES; }

CClientTablesStaticsFixtures::~CClientTablesStaticsFixtures() = default;

CDate CClientTablesStaticsFixtures::DefaultViewDate(const CDatabaseHandler& database, const CDivisionDatabase& division)
{
    // The search starts one day back so that matches on today's date are still found, and a match
    // day opens on its own results.
    const CDate today = database.GetGameDate();
    CDate next;
    if (division.GetNextMatchDate(CDate(today.GetValue(), -1), database.GetCupFixtures(), next))
        return next;
    const CCountryDatabase* pCountry = division.m_pCountry;
    // The last fixture's date is used just while the season end is still ahead and its year is
    // after 1999. With no country, a season end already reached or no last fixture, the season
    // start is returned instead.
    if (pCountry && today < pCountry->GetSeasonEndDate() && pCountry->GetSeasonEndDate().GetYear() > 1999) {
        CDate last;
        if (division.GetLastFixtureDate(last))
            return last;
    }
    return division.m_SeasonStart;
}

std::string CClientTablesStaticsFixtures::LeagueScore(CDatabaseHandler& database, const CDivisionDatabase& division,
                                                      const CDivisionFixturesDatabase& fixture)
{
    if (!fixture.IsPlayed())
        return "-";
    if (fixture.GetRound() != DIVISION_FIXTURE_PLAYOFF)
        return Score(fixture.GetHomeGoals(), fixture.GetAwayGoals());
    // A play-off tie is played twice with the clubs swapped, so the reverse fixture is the other
    // leg. It counts as the first leg if it was played on an earlier date. For the first leg
    // itself, or a tie without a reverse fixture, the test fails and the match's own score is
    // worded below.
    const CDivisionFixturesDatabase* pFirstLeg = division.GetReverseFixture(&fixture);
    if (pFirstLeg && pFirstLeg->IsPlayed() && pFirstLeg->GetDate() < fixture.GetDate()) {
        char szText[64];
        // Goals are added crosswise because the home club here was the away club in the first leg.
        // If the first leg ended 1-0 and this one 2-1, the home total is 2 + 0 = 2 and the away
        // total 1 + 1 = 2, giving (2) before the score and (2) after it.
        std::snprintf(szText, sizeof(szText), "(%d) %s (%d)", fixture.GetHomeGoals() + pFirstLeg->GetAwayGoals(),
                      Score(fixture.GetHomeGoals(), fixture.GetAwayGoals()).c_str(),
                      fixture.GetAwayGoals() + pFirstLeg->GetHomeGoals());
        return szText;
    }
    // The wording of extra time or penalties comes from the match's record.
    MATCHHISTORYHEADER header;
    // Without a match record, the result value kept in the fixture itself chooses the wording.
    const uint8_t byKind = database.FindMatchRecord(header, nullptr, fixture.GetFixtureID())
                               ? header.Result.byResult
                               : static_cast<uint8_t>(fixture.GetResultValue());
    char szScore[64];
    FormatFixtureScore(0, szScore, sizeof(szScore), static_cast<int8_t>(fixture.GetHomeGoals()),
                       static_cast<int8_t>(fixture.GetAwayGoals()), byKind);
    return szScore;
}

bool CClientTablesStaticsFixtures::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // Opened from the match-day queue: the home screen still waits in it.
    m_bMatchDay = !g_ClientList.empty();
    // The screen parameter is taken as a division number. If it gives no division, or one that is
    // not a league, the current human's club decides; without a club the division stays null and
    // the table is left empty.
    m_pDivision = pDatabase ? pDatabase->GetDivisionFromID(static_cast<uint8_t>(m_dwChangeParameter)) : nullptr;
    if (m_pDivision && m_pDivision->m_byKind != DIVISION_KIND_LEAGUE)
        m_pDivision = nullptr;
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (!m_pDivision && pHuman && pHuman->GetClub())
        m_pDivision = pHuman->GetClub()->m_pDivision;
    m_pCountry = m_pDivision ? m_pDivision->m_pCountry : nullptr;

    fixture_screens::SetUpNavigation(this, m_bMatchDay, SCREEN_TABLES_CUP, "CClientTablesStaticsFixtures");
    SetBackgroundBitmap("bgMain.bmp");
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();
    if (g_pTitlebar) {
        g_pTitlebar->SetMode(2);
        // The selectors are set up and the division chosen before SelectViewDate runs, because
        // that looks the date up in the match-day selector.
        g_pTitlebar->SetSelectors({CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION,
                                   CGameTitlebar::SELECTOR_MATCH_DAY});
        g_pTitlebar->SelectDivision(m_pDivision);
    }
    m_dateView = pDatabase && m_pDivision ? DefaultViewDate(*pDatabase, *m_pDivision) : CDate();
    SelectViewDate();

    // The scroll bar is created first since the list's SetUp takes it, and the list must exist
    // before FillTable, which finds it by its ID.
    auto* pBar = AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR);
    auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 40, 640, 448, ID_LIST, nullptr));
    if (pList)
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, false, false);
    FillTable();
    UpdateBars();
    return bResult;
}

void CClientTablesStaticsFixtures::OnDestroy()
{
    CGameClient::OnDestroy();
    // List rows refer to these kit rows through their item data, so they are released last.
    m_Rows.Clear();
}

void CClientTablesStaticsFixtures::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
}

CXListBox* CClientTablesStaticsFixtures::GetList() const { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

const FixtureKitRow* CClientTablesStaticsFixtures::GetRow(int nListRow) const { return m_Rows.Get(GetList(), nListRow); }

void CClientTablesStaticsFixtures::SelectViewDate()
{
    CXComboBox* pDates = screen_look::TitleSelector(CGameTitlebar::SELECTOR_MATCH_DAY);
    // Selector entries carry the date's value as item data. A date without an entry leaves the
    // selector as it was, while the table still shows m_dateView.
    const int nRow = pDates ? pDates->FindItemData(m_dateView.GetValue()) : -1;
    if (nRow < 0)
        return;
    pDates->SetSelection(nRow);
    pDates->Scroll(LISTSCROLL_TO_ROW, nRow);
    pDates->Redraw();
}

void CClientTablesStaticsFixtures::TakeSelectedDivision()
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CDivisionDatabase* pSelected = g_pTitlebar ? g_pTitlebar->GetSelectedDivision() : nullptr;
    if (!pSelected || !pDatabase)
        return;
    // The title bar hands out a const division, so the database is asked for the same one by ID to
    // get a pointer that can be stored. With no selection, the previous division stays.
    m_pDivision = pDatabase->GetDivisionFromID(pSelected->m_byDivisionId);
    m_pCountry = m_pDivision ? m_pDivision->m_pCountry : nullptr;
}

void CClientTablesStaticsFixtures::OnSelChange(uint32_t dwID)
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pDatabase)
        return;
    if (dwID == ID_COUNTRY_CHOICE || dwID == ID_DIVISION_CHOICE) {
        TakeSelectedDivision();
        if (!m_pDivision)
            return;
        // Another division has other match dates, so the old view date is dropped for the new
        // division's default.
        m_dateView = DefaultViewDate(*pDatabase, *m_pDivision);
        SelectViewDate();
        FillTable();
    } else if (dwID == ID_DATE_CHOICE) {
        TakeSelectedDivision();
        const CXComboBox* pDates = screen_look::TitleSelector(CGameTitlebar::SELECTOR_MATCH_DAY);
        const int nRow = pDates ? pDates->GetSelection() : -1;
        if (nRow < 0)
            return;
        m_dateView = CDate(static_cast<uint32_t>(pDates->GetItemData(nRow)));
        FillTable();
    }
}

void CClientTablesStaticsFixtures::ShowDate(const CDate& date)
{
    m_dateView = date;
    SelectViewDate();
    FillTable();
}

void CClientTablesStaticsFixtures::FillTable()
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pList)
        return;
    pList->Show(false, true);
    pList->SetAutoRedraw(false);
    // Row graphics are removed by row index, which works just while the rows exist, hence before
    // ResetContent. The kit rows are cleared after it, once no list row refers to them.
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
        pList->RemoveRowGraphics(nRow);
    pList->ResetContent();
    m_Rows.Clear();
    RestoreBackground(0, 0, Width(), Height());
    pList->SetUpColumns(0, 40, 640, 488, kColumns, true, true, kRowHeight, false);
    if (m_pDivision && pDatabase) {
        auto addRow = [&](uint32_t dwMatchID, ID_CLUB idHome, ID_CLUB idAway, const std::string& score, bool bPlayed) {
            m_Rows.Add(*pList, *pDatabase, dwMatchID, pDatabase->GetClubFromID(idHome), pDatabase->GetClubFromID(idAway),
                       bPlayed, score.c_str());
        };
        for (const CDivisionFixturesDatabase* p : m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->GetDate() == m_dateView)
                addRow(p->GetFixtureID(), p->GetHomeClubID(), p->GetAwayClubID(),
                       LeagueScore(*pDatabase, *m_pDivision, *p), p->IsPlayed());
        for (const CCupFixturesDatabase* p : pDatabase->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            if (p->GetKind() != CCupFixturesDatabase::KIND_FRIENDLY || p->GetDate() != m_dateView)
                continue;
            // Friendlies sit among the cup fixtures and belong to no division, so one club from
            // this division is enough to list the match.
            if (!m_pDivision->GetClubFromID(p->GetHomeClubID()) && !m_pDivision->GetClubFromID(p->GetAwayClubID()))
                continue;
            addRow(p->GetFixtureID(), p->GetHomeClubID(), p->GetAwayClubID(),
                   p->IsPlayed() ? Score(p->GetHomeGoals(), p->GetAwayGoals()) : std::string("-"), p->IsPlayed());
        }
    }
    // The column height follows the number of rows, which is known just now: an empty list still
    // gets one row (28), 10 rows get 280, and 20 are held to 16 (448), with the scroll bar
    // reaching the rest.
    const int nRows = std::clamp(pList->GetCount(), 1, kMaxRows);
    pList->SetUpColumns(0, 40, 640, 488, kColumns, true, true, kRowHeight * nRows, false);
    // Sorting on the home club column mixes league matches and friendlies, so a row's position no
    // longer tells the order of adding; GetRow therefore goes through the list to find its kit
    // row.
    pList->Sort(0, true, LISTSORT_TEXT, 0);
    fixture_screens::DrawListCaption(*this, *pList, kCaptionSet);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    pList->Redraw();
    pList->Show(true, true);
}

void CClientTablesStaticsFixtures::OnDoubleClicked(uint32_t dwID)
{
    if (dwID == ID_LIST)
        m_Rows.OnDoubleClick(GetList(), m_bMatchDay);
}

int32_t CClientTablesStaticsFixtures::GetPreviousFixture()
{
    return m_Rows.Step(GetList(), false);
}

int32_t CClientTablesStaticsFixtures::GetNextFixture()
{
    return m_Rows.Step(GetList(), true);
}

void CClientTablesStaticsFixtures::OnPrint() { PrintControl(ID_LIST); }
