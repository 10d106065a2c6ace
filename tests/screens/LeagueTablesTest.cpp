// The league and home-and-away tables: the ranking rule, and the screens on
// a game some weeks into the season, checked against the division's own
// table and history.
#include "ListCells.h"
#include "ScreenInPlay.h"

#include "screens/CClientTablesStaticsLeague.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXSurface.h"

#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Tables = CClientTablesStaticsLeague;

// All goals scored go into slot 0 and all conceded into slot 1, so the ranking comes out right
// only if it adds up both slots of each array. The figures must fit a byte, 0 to 255.
Tables::STANDING Standing(const char* pszName, int nPoints, int nFor, int nAgainst)
{
    Tables::STANDING s;
    s.name = pszName;
    s.row.byPoints = static_cast<uint8_t>(nPoints);
    s.row.abyGoalsFor[0] = static_cast<uint8_t>(nFor);
    s.row.abyGoalsAgainst[1] = static_cast<uint8_t>(nAgainst);
    return s;
}

// Takes the standings by value, so a caller can rank one const table under both rules from the
// same starting order. The names are joined from first to last: "DCBAEF" means D on top.
std::string Order(std::vector<Tables::STANDING> standings, bool bGoalDifference)
{
    Tables::SortStandings(standings, bGoalDifference);
    std::string order;
    for (const auto& s : standings)
        order += s.name;
    return order;
}

// D leads on 14 points in spite of a difference of -8, so points come before goals. With goal
// difference C (+4) passes B (+1); without it B's 9 goals beat C's 6. F is listed ahead of E, so a
// sort that merely kept the order of level clubs would fail.
TEST(LeagueTableRanking, PointsThenGoalsThenName)
{
    // B and C level on points; C has the better difference, B more goals.
    const std::vector<Tables::STANDING> table = {
        Standing("A", 10, 5, 5), Standing("B", 12, 9, 8), Standing("C", 12, 6, 2), Standing("D", 14, 1, 9),
        // E and F level on everything: by name.
        Standing("F", 3, 2, 2), Standing("E", 3, 2, 2),
    };
    EXPECT_EQ(Order(table, true), "DCBAEF");
    EXPECT_EQ(Order(table, false), "DBCAEF");
}

// Clubs level on points, ranked twice: by the division's own table, which
// gives the places stored and shown everywhere, and by the league table
// screen from the same figures. Both must agree row for row.
TEST(LeagueTableRanking, TheStoredPlaceIsTheScreensRow)
{
    // Goals scored are split over the home and away rows, while all those conceded go into the
    // away row.
    struct Club {
        const char* pszName;
        int nPoints, nHomeFor, nAwayFor, nAgainst;
    };
    // The differences in the first case are +3, +10 and -5, giving Birch, Ash, Cedar. In the
    // second Ash has 0 + 1 - 131 = -130, which a signed byte would turn into +126 and rank first.
    // In the third Birch's 70 + 60 = 130 goals would turn into -126 and rank last. In the fourth
    // all have 4 scored and 4 conceded, split differently between home and away and listed against
    // the alphabet.
    const struct {
        const char* pszWhat;
        int nGoalRule;
        std::vector<Club> clubs;
    } cases[] = {
        {"goal difference decides", 1, {{"Ash", 20, 10, 5, 12}, {"Birch", 20, 8, 8, 6}, {"Cedar", 20, 2, 2, 9}}},
        {"a difference beyond a byte's range ranks last", 1, {{"Ash", 9, 0, 1, 131}, {"Birch", 9, 3, 0, 3}}},
        {"goals scored decide, past a byte's range too",
         0,
         {{"Ash", 60, 20, 0, 0}, {"Birch", 60, 70, 60, 90}, {"Cedar", 60, 30, 10, 5}}},
        {"level on every figure: the name", 1, {{"Elm", 7, 4, 0, 4}, {"Dogwood", 7, 2, 2, 4}, {"Alder", 7, 1, 3, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CDivisionDatabase division;
        division.m_byGoalValueRule = static_cast<uint8_t>(c.nGoalRule);
        std::vector<Tables::STANDING> standings;
        ID_CLUB wId = 0;
        for (const Club& figures : c.clubs) {
            auto* pClub = new CClubDatabase;
            // Ids run from 1 within each case.
            pClub->m_wClubId = ++wId;
            pClub->SetName(figures.pszName);
            pClub->m_byPoints = static_cast<uint8_t>(figures.nPoints);
            pClub->m_HomeRow.byGoalsFor = static_cast<uint8_t>(figures.nHomeFor);
            pClub->m_AwayRow.byGoalsFor = static_cast<uint8_t>(figures.nAwayFor);
            pClub->m_AwayRow.byGoalsAgainst = static_cast<uint8_t>(figures.nAgainst);
            division.AppendClub(pClub);
            Tables::STANDING s;
            // The club pointer ties the two rankings together: after the screen's sort, each row
            // can still reach the place the division stored in its club.
            s.pClub = pClub;
            s.name = figures.pszName;
            s.row.byPoints = pClub->m_byPoints;
            s.row.abyGoalsFor[0] = pClub->m_HomeRow.byGoalsFor;
            s.row.abyGoalsFor[1] = pClub->m_AwayRow.byGoalsFor;
            s.row.abyGoalsAgainst[1] = pClub->m_AwayRow.byGoalsAgainst;
            standings.push_back(s);
        }
        // With true the sort also writes each club's place into m_byLeaguePosition, so it has to
        // run before the comparison below.
        division.SortLeagueTable(true);
        // The rule converts to bool here: 1 ranks by goal difference, 0 by goals scored.
        Tables::SortStandings(standings, c.nGoalRule);
        for (size_t nRow = 0; nRow < standings.size(); ++nRow)
            EXPECT_EQ(static_cast<size_t>(standings[nRow].pClub->m_byLeaguePosition), nRow + 1) << standings[nRow].name;
    }
}

class LeagueTables : public ScreenInPlay {
protected:
    LeagueTables() : ScreenInPlay(1) {}
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would go on to use a club that may not be there.
        if (HasFatalFailure())
            return;
        // Some weeks of the season, ending on a day without league matches
        // in the human's division.
        m_pDivision = m_pClub->m_pDivision;
        ASSERT_NE(m_pDivision, nullptr);
        // Plays 45 days at least, then goes on one day at a time while the division has a match on
        // the current date. PlaysToday is asked only once i has reached 45.
        for (int i = 0; i < 45 || PlaysToday(); ++i)
            PlayDay();
    }
    // True if at least one entry of the division's fixture list carries the current game date.
    bool PlaysToday()
    {
        for (const CDivisionFixturesDatabase* p : m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->GetDate() == Database()->GetGameDate())
                return true;
        return false;
    }
    // std::stoi skips leading blanks, so the padding of right-aligned cells needs no trimming. A
    // cell without a number throws, which fails the test.
    static int Number(const std::string& cell) { return std::stoi(cell); }

    CDivisionDatabase* m_pDivision = nullptr;
};

// The steps build on one open screen and their order matters: arrows and zones are checked before
// the list is sorted and before another date or division is chosen. In GetMoves the value 2 stands
// for a row with no arrow to show.
TEST_F(LeagueTables, TheLeagueTableIsTheDivisionsOwnWithMovesAndZones)
{
    OpenScreen(SCREEN_TABLES_LEAGUE);
    auto* pScreen = dynamic_cast<Tables*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(pScreen->GetDivision(), m_pDivision) << "the human's division by default";
    Shoot("tables_league.png");
    const CXListBox* pList = pScreen->GetTable();
    ASSERT_NE(pList, nullptr);
    {
        // The points keep a gap to the scroll bar beside them: no figure's
        // pixel in the last columns before the bar.
        const CXControl* pBar = pScreen->FindControl(Tables::ID_SCROLLBAR);
        const CXSurface* pFrame = GetScreenSurface();
        ASSERT_TRUE(pBar && pFrame && pFrame->m_pSurface);
        // The colour is converted to the surface's own pixel format, because the loop compares raw
        // pixel values.
        const uint16_t wFigure = plat::colorToPixel(plat::RGB(242, 242, 234), pFrame->m_pSurface->format());
        int nNearBar = 0, nInList = 0;
        for (int y = pList->m_nTop; y < pList->m_nBottom; ++y)
            for (int x = pList->m_nLeft; x < pBar->m_nLeft; ++x) {
                // List and bar share one coordinate system; 160 and 85 shift it to that of the
                // whole frame.
                const bool bFigure = pFrame->m_pSurface->pixel(x + 160, y + 85) == wFigure;
                nInList += bFigure;
                // Counts the four columns just left of the bar: for a bar at x = 400 these are 396
                // to 399.
                nNearBar += bFigure && x >= pBar->m_nLeft - 4;
            }
        // Without this check a wrong colour or shift would find no figure at all, and the gap
        // check below would pass for nothing.
        EXPECT_GT(nInList, 0) << "the figures are found where the list stands";
        EXPECT_EQ(nNearBar, 0);
    }
    ASSERT_EQ(pList->GetCount(), m_pDivision->GetClubCount());
    // Row by row the clubs of the division's table with their figures.
    int nRank = 0;
    // The order of the division's list is the expected ranking, so nRank serves both as row number
    // and, plus one, as place.
    for (const CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
        SCOPED_TRACE(pClub->GetName());
        const auto cells = Cells(pList, nRank);
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(Number(cells[0]), nRank + 1);
        EXPECT_EQ(cells[1], pClub->GetName());
        const CLUBLEAGUEROW& h = pClub->m_HomeRow;
        const CLUBLEAGUEROW& a = pClub->m_AwayRow;
        EXPECT_EQ(Number(cells[2]), h.byPlayed + a.byPlayed);
        EXPECT_EQ(Number(cells[3]), h.byWon + a.byWon);
        EXPECT_EQ(Number(cells[4]), h.byDrawn + a.byDrawn);
        EXPECT_EQ(Number(cells[5]), h.byLost + a.byLost);
        EXPECT_EQ(Number(cells[6]), pClub->GetGoalsFor());
        EXPECT_EQ(Number(cells[7]), pClub->GetGoalsAgainst());
        EXPECT_EQ(Number(cells[8]), pClub->GetGoalValue());
        EXPECT_EQ(Number(cells[9]), pClub->m_byPoints);
        // The item data of a row is its club's id; the other checks rely on it to get from a row
        // back to the club.
        EXPECT_EQ(pList->GetItemData(nRank), pClub->m_wClubId);
        ++nRank;
    }
    // Several match days in: every row has its arrow.
    for (int nMove : pScreen->GetMoves())
        EXPECT_NE(nMove, 2);
    // The promotion places on top, the relegation places at the bottom.
    const auto& zones = pScreen->GetZoneColours();
    // The loops below index from both ends of this vector, so its size has to be certain first.
    ASSERT_EQ(static_cast<int>(zones.size()), m_pDivision->GetClubCount());
    for (int i = 0; i < m_pDivision->m_byPromotionZone; ++i)
        EXPECT_EQ(zones[static_cast<size_t>(i)], Tables::kPromotionColour) << "row " << i;
    // Counts upwards from the last row: with 20 clubs, i = 0 is row 19 and i = 1 is row 18.
    for (int i = 0; i < m_pDivision->m_byRelegationZone; ++i)
        EXPECT_EQ(zones[zones.size() - 1 - static_cast<size_t>(i)], Tables::kRelegationColour) << "row from the bottom " << i;
    // Sorted by another column the places are no longer marked.
    pScreen->GetTable()->Sort(9, false, LISTSORT_NUMBER, 0);
    // The sort was made on the list itself, and the screen's colours must follow it; 0 is an
    // unmarked row.
    for (COLORREF cr : pScreen->GetZoneColours())
        EXPECT_EQ(cr, 0u);

    // The first match date: one match each at most, and no moves to show.
    ASSERT_TRUE(pScreen->ChooseDateRow(0));
    const CXListBox* pFirst = pScreen->GetTable();
    for (int nRow = 0; nRow < pFirst->GetCount(); ++nRow)
        EXPECT_LE(Number(Cells(pFirst, nRow)[2]), 1);
    for (int nMove : pScreen->GetMoves())
        EXPECT_EQ(nMove, 2);
    // Four times the number of clubs, row 80 for 20 clubs, is a row the season has not reached,
    // and the screen must refuse it.
    EXPECT_FALSE(pScreen->ChooseDateRow(pScreen->GetTable()->GetCount() * 4)) << "a date to come";

    // Another division of the country from its drop-down: its own clubs.
    CXComboBox* pDivisions = g_pTitlebar->GetSelector(CGameTitlebar::SELECTOR_DIVISION);
    ASSERT_NE(pDivisions, nullptr);
    ASSERT_GT(pDivisions->GetCount(), 1);
    // Picks an entry other than the current one, which takes the two entries asserted above.
    const int nOther = pDivisions->GetSelection() == 0 ? 1 : 0;
    // No other call follows, so the selection alone must switch the screen to the new division.
    pDivisions->SetCurSel(nOther);
    const CDivisionDatabase* pOther = pScreen->GetDivision();
    ASSERT_NE(pOther, m_pDivision);
    EXPECT_EQ(pOther, g_pTitlebar->GetSelectedDivision());
    ASSERT_EQ(pScreen->GetTable()->GetCount(), pOther->GetClubCount());
    for (int nRow = 0; nRow < pScreen->GetTable()->GetCount(); ++nRow) {
        const CClubDatabase* pClub = Database()->GetClubFromID(static_cast<ID_CLUB>(pScreen->GetTable()->GetItemData(nRow)));
        ASSERT_NE(pClub, nullptr);
        EXPECT_EQ(pClub->m_pDivision, pOther);
    }
}

TEST_F(LeagueTables, EveryPlaceShownIsTheLeagueTablesRow)
{
    // Reads the club ids in row order. A missing list gives an empty vector, so the comparison
    // fails instead of crashing.
    auto rowClubs = [](const CXListBox* pList) {
        std::vector<uint32_t> clubs;
        for (int nRow = 0; pList && nRow < pList->GetCount(); ++nRow)
            clubs.push_back(pList->GetItemData(nRow));
        return clubs;
    };
    OpenScreen(SCREEN_TABLES_LEAGUE);
    auto* pLeague = dynamic_cast<Tables*>(g_pCurrentClient);
    ASSERT_NE(pLeague, nullptr);
    const std::vector<uint32_t> table = rowClubs(pLeague->GetTable());
    ASSERT_EQ(static_cast<int>(table.size()), m_pDivision->GetClubCount());
    for (size_t nRow = 0; nRow < table.size(); ++nRow) {
        const CClubDatabase* pClub = Database()->GetClubFromID(static_cast<ID_CLUB>(table[nRow]));
        ASSERT_NE(pClub, nullptr);
        EXPECT_EQ(static_cast<size_t>(pClub->m_byLeaguePosition), nRow + 1) << pClub->GetName();
    }

    // The division's club list in another order, as a sort without new
    // places leaves it: the managers table still ranks as the table does.
    std::vector<CClubDatabase*> clubs;
    // Inserting at the front reverses the order. The clubs are gathered in a vector first, so that
    // the list is not changed while it is being walked.
    for (CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        clubs.insert(clubs.begin(), pClub);
    m_pDivision->m_lstClubsByTable.RemoveAll();
    for (CClubDatabase* pClub : clubs)
        m_pDivision->m_lstClubsByTable.AddTail(pClub);
    OpenScreen(SCREEN_TABLES_MANAGERS);
    auto* pManagers = dynamic_cast<Tables*>(g_pCurrentClient);
    ASSERT_NE(pManagers, nullptr);
    // The places stored in the clubs are untouched by the reversal, so a screen that ranks by them
    // gives the same ids, while one that follows the list would show them upside down.
    EXPECT_EQ(rowClubs(pManagers->GetTable()), table);
    // Puts the reversed list back in table order.
    m_pDivision->SortLeagueTable(false);
}

TEST_F(LeagueTables, ManagersCareersHoldTheTablesPlaceTheDayAfterAMatch)
{
    // A match day of the division that is not a Sunday, so that no weekly
    // step comes between it and the next day; then that next day.
    constexpr int kSunday = 0;
    // The loop tests after playing, since SetUp stops on a day without a match and at least one
    // more day is always needed.
    do {
        PlayDay();
    } while (!PlaysToday() || Database()->GetGameDate().GetDayOfWeek() == kSunday);
    Database()->ProcessDay();

    OpenScreen(SCREEN_TABLES_LEAGUE);
    const auto* pScreen = dynamic_cast<Tables*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    const CXListBox* pList = pScreen->GetTable();
    ASSERT_NE(pList, nullptr);
    int nManagers = 0;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const CClubDatabase* pClub = Database()->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(nRow)));
        ASSERT_NE(pClub, nullptr);
        // A manager id of 0 means the club has no manager, so no lookup is made.
        const CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr;
        const MANAGERCAREERENTRY* pEntry = pManager ? pManager->GetCareerEntry(-1) : nullptr;
        // Clubs without a manager or a career entry are passed over; the count below makes sure
        // that some were compared.
        if (!pEntry)
            continue;
        ++nManagers;
        EXPECT_EQ(pEntry->byLeaguePosition, nRow + 1) << pClub->GetName();
    }
    EXPECT_GT(nManagers, 0);
}

TEST_F(LeagueTables, HomeAndAwaySplitTheSameFigures)
{
    OpenScreen(SCREEN_TABLES_HOME_AND_AWAY);
    auto* pScreen = dynamic_cast<Tables*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    Shoot("tables_home_away.png");
    const CXListBox* pList = pScreen->GetTable();
    ASSERT_EQ(pList->GetCount(), m_pDivision->GetClubCount());
    int nRank = 0;
    for (const CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
        SCOPED_TRACE(pClub->GetName());
        const auto cells = Cells(pList, nRank++);
        ASSERT_EQ(cells.size(), 15u);
        const CLUBLEAGUEROW& h = pClub->m_HomeRow;
        const CLUBLEAGUEROW& a = pClub->m_AwayRow;
        EXPECT_EQ(cells[1], pClub->GetName());
        EXPECT_EQ(Number(cells[2]), h.byPlayed + a.byPlayed);
        // In column order, the five home figures and then the five away ones. They fill cells 3 to
        // 12: i = 0 is home wins in cell 3, i = 5 away wins in cell 8.
        const int anExpected[10] = {h.byWon, h.byDrawn, h.byLost, h.byGoalsFor, h.byGoalsAgainst,
                                    a.byWon, a.byDrawn, a.byLost, a.byGoalsFor, a.byGoalsAgainst};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Number(cells[static_cast<size_t>(3 + i)]), anExpected[i]) << "column " << 3 + i;
        EXPECT_EQ(Number(cells[14]), pClub->m_byPoints);
    }
}

}  // namespace
