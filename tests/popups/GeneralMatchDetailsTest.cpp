// The list of matches behind a figure: a club's results by type, its form,
// a player's and a referee's matches, the list that does not open, the
// details it opens and steps through, and the tables that open it.
#include "MatchesPlayed.h"
#include "../screens/CutTexts.h"

#include "popups/CPopupGeneralMatchDetails.h"
#include "screens/CClientClubPlayers.h"
#include "screens/CClientTablesStaticsLeague.h"
#include "screens/CClientTablesStaticsPlayers.h"
#include "shell/CGameNavigationBar.h"
#include "shell/ScreenIDs.h"

#include "world/countries/CCountryDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXListBox.h"

#include <map>
#include <string>

namespace {

using General = CPopupGeneralMatchDetails;

// Compares the rows the match list popup builds with counts taken straight from the fixtures,
// match records and player statistics that MatchesPlayed gives access to. A test first sets the
// subject (club, person or referee) and the reference date, then calls Show, which returns false
// and opens nothing when no match fits. The tests and the game's screens share one popup object,
// so a subject set earlier stays in force, and a list left open would spoil the next IsOnStack
// check. The later tests go through the real screens and the details popup instead of calling Show
// directly.
class MatchLists : public MatchesPlayed {
protected:
    // The rows of a type for the human's club as of today.
    std::vector<General::ROW> Rows(int nType, uint32_t dwMask = 1)
    {
        // Only the club and date are set here; a person or referee must be set by the caller
        // before the call.
        m_popup.SetClub(m_pClub->m_wClubId);
        m_popup.SetReferenceDate(Database()->GetGameDate());
        // Show may fail only when there is nothing to list, so a false result with rows left over
        // from an earlier call counts as an error.
        EXPECT_TRUE(m_popup.Show(nType, dwMask, General::kRunningSeason) || m_popup.GetRows().empty());
        // Copied before the popup closes, so callers can hold one result while asking for the
        // next.
        std::vector<General::ROW> rows = m_popup.GetRows();
        if (m_popup.IsOnStack())
            m_popup.Close();
        return rows;
    }
    // A reference to the game's own popup, not a copy: the tables' double-click handlers open this
    // same object, which is how the last test sees their effect.
    CPopupGeneralMatchDetails& m_popup = GetGeneralMatchDetailsPopup();
};

TEST_F(MatchLists, AClubsResultsSplitByTypeAsItsFixturesWereDecided)
{
    int nPlayed = 0, nWon = 0, nDrawn = 0, nScored = 0, nHomeWon = 0, nAwayLost = 0;
    for (const CDivisionFixturesDatabase* p : m_pClub->m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        if (!p->IsPlayed() || !p->IsClubInvolved(m_pClub->m_wClubId))
            continue;
        const bool bHome = p->GetHomeClubID() == m_pClub->m_wClubId;
        // Goals are turned to the club's point of view before counting. An away match that ended
        // 2:1 gives nOwn 1 and nOther 2, which adds to nScored and nAwayLost but not to nWon or
        // nDrawn.
        const int nOwn = bHome ? p->GetHomeGoals() : p->GetAwayGoals();
        const int nOther = bHome ? p->GetAwayGoals() : p->GetHomeGoals();
        ++nPlayed;
        nWon += nOwn > nOther;
        nDrawn += nOwn == nOther;
        nScored += nOwn > 0;
        nHomeWon += bHome && nOwn > nOther;
        nAwayLost += !bHome && nOwn < nOther;
    }
    // Two matches are the least that give the date order check below a pair to compare.
    ASSERT_GE(nPlayed, 2);
    const std::vector<General::ROW> all = Rows(General::TYPE_CLUB_PLAYED);
    ASSERT_EQ(static_cast<int>(all.size()), nPlayed);
    // Written as "not earlier" so that two matches on the same day pass.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_FALSE(all[i].date < all[i - 1].date) << "in date order";
    for (const General::ROW& row : all) {
        MATCHHISTORYHEADER header;
        Record(row.dwMatchID, header);
        EXPECT_TRUE(row.bAttendance);
        EXPECT_EQ(row.dwAttendance, header.dwAttendance);
        EXPECT_FALSE(row.word.empty());
    }
    // Losses are what remains after wins and draws: 10 played, 5 won and 2 drawn expect 3 rows for
    // type 3, and 5 + 2 = 7 for type 6, the unbeaten matches.
    const struct {
        int nType, nRows;
    } cases[] = {{1, nWon}, {2, nDrawn}, {3, nPlayed - nWon - nDrawn}, {4, nScored}, {6, nWon + nDrawn},
                 {7, nHomeWon}, {14, nAwayLost}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(Rows(c.nType).size()), c.nRows) << "type " << c.nType;

    // The form: earlier home matches only, at most six, none on the day.
    m_popup.SetClub(m_pClub->m_wClubId);
    m_popup.SetReferenceDate(m_pAwayMatch->GetDate());
    // The club may have had no home match before this day; Show then returns false and there is
    // nothing to check.
    if (m_popup.Show(General::TYPE_HOME_FORM, 1, General::kRunningSeason)) {
        EXPECT_LE(m_popup.GetRows().size(), 6u);
        for (const General::ROW& row : m_popup.GetRows()) {
            EXPECT_EQ(row.idHome, m_pClub->m_wClubId);
            EXPECT_TRUE(row.date < m_pAwayMatch->GetDate());
        }
        m_popup.Close();
    }
    // A day without a match day of the division has no form: nothing opens.
    m_popup.SetReferenceDate(CDate(m_pAwayMatch->GetDate().GetValue(), 1));
    EXPECT_FALSE(m_popup.Show(General::TYPE_AWAY_FORM, 1, General::kRunningSeason));
    EXPECT_FALSE(m_popup.IsOnStack());
}

TEST_F(MatchLists, AnotherSeasonIsReadFromTheDivisionsHistoryAndOpensNoDetails)
{
    // The game starts in its first season: the season so far goes into the
    // history file as the next one's, which any season but the running one
    // is read the same way as.
    CDivisionDatabase* pDivision = m_pClub->m_pDivision;
    // Keeps each fixture with its true date, because the loop changes the live fixtures in place.
    std::vector<std::pair<CDivisionFixturesDatabase*, CDate>> moved;
    for (CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        moved.emplace_back(p, p->GetDate());
        p->SetDate(CDate(p->GetDate().GetYear() + 1, p->GetDate().GetMonth(), p->GetDate().GetDay()));
    }
    ASSERT_TRUE(pDivision->WriteScheduleHistory(1, 5));
    // The true dates must be back before the running season is listed, or both lists would carry
    // the same year and the one-year difference checked below would vanish.
    for (auto& [p, date] : moved)
        p->SetDate(date);

    const std::vector<General::ROW> running = Rows(General::TYPE_CLUB_PLAYED);
    ASSERT_FALSE(running.empty());
    // The season is passed as a number counted from 1999: a start in 2001 gives 2001 - 1999 + 1 =
    // 3, one above the running season's 2.
    const int nOtherSeason = m_pClub->GetCountry()->GetSeasonStartDate().GetYear() - 1999 + 1;
    m_popup.SetClub(m_pClub->m_wClubId);
    ASSERT_TRUE(m_popup.Show(General::TYPE_CLUB_PLAYED, 1, static_cast<uint8_t>(nOtherSeason)));
    EXPECT_FALSE(m_popup.IsRunningSeason());
    // Fatal on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(m_popup.GetRows().size(), running.size());
    for (size_t i = 0; i < running.size(); ++i) {
        EXPECT_EQ(m_popup.GetRows()[i].dwMatchID, running[i].dwMatchID);
        EXPECT_EQ(m_popup.GetRows()[i].date.GetYear(), running[i].date.GetYear() + 1);
        EXPECT_FALSE(m_popup.GetRows()[i].bAttendance) << "only the running season keeps its records";
    }
    Shoot("match_list_other_season.png");
    // The same double-click opens the details for a running season row; here it must do nothing.
    m_popup.OnDoubleClicked(General::ID_LIST);
    EXPECT_FALSE(GetAdvancedMatchDetailsPopup().IsOnStack());
    m_popup.Close();
    // A season the file does not hold: nothing opens.
    EXPECT_FALSE(m_popup.Show(General::TYPE_CLUB_PLAYED, 1, static_cast<uint8_t>(nOtherSeason + 1)));
}

TEST_F(MatchLists, APlayersListsMatchTheFiguresTheTablesCount)
{
    // Every squad player's lists against his league figures.
    int nChecked = 0;
    for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        // The 1 is the same mask that Rows uses by default, so both sides count the same kinds of
        // match.
        const CClientClubPlayers::STATISTICS s = CClientClubPlayers::CountStatistics(*pPlayer, 1);
        m_popup.SetPerson(pPlayer->m_idPerson);
        SCOPED_TRACE(pPlayer->GetShortName());
        // Starts and substitute appearances share one list: 8 starts and 3 times as substitute
        // need 11 rows.
        EXPECT_EQ(static_cast<int>(Rows(General::TYPE_PLAYER_APPEARANCES).size()), s.nStarts + s.nSubstitute);
        // The row count is held against goals, not matches, so two goals counted from one match
        // need two rows.
        EXPECT_EQ(static_cast<int>(Rows(General::TYPE_PLAYER_GOALS).size()), s.nGoals);
        EXPECT_EQ(static_cast<int>(Rows(General::TYPE_PLAYER_BOOKINGS).size()), s.nBookings);
        EXPECT_EQ(static_cast<int>(Rows(General::TYPE_PLAYER_AWARDS).size()), s.nAwards);
        nChecked += s.nStarts > 0;
    }
    // Without this the test could pass on a squad that never played, comparing empty lists with
    // zeros.
    EXPECT_GT(nChecked, 10);
    // Only the kinds the mask admits: no friendly is a league match.
    m_popup.SetPerson(static_cast<const CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData)->m_idPerson);
    for (const General::ROW& row : Rows(General::TYPE_PLAYER_APPEARANCES, 1))
        EXPECT_EQ(row.byKind, MATCHKIND_LEAGUE);
}

TEST_F(MatchLists, ARefereesMatchesAndTheDetailsSteppingThroughThem)
{
    MATCHHISTORYHEADER header;
    // Taking the referee from a match already played guarantees that his list holds at least that
    // one.
    Record(m_pHomeMatch->GetFixtureID(), header);
    ASSERT_NE(header.wRefereeID, 0);
    m_popup.SetReferee(header.wRefereeID);
    m_popup.SetClub(m_pClub->m_wClubId);
    m_popup.SetReferenceDate(Database()->GetGameDate());
    // Sets the low eight mask bits, so the list is not limited to the league matches that mask 1
    // gives.
    ASSERT_TRUE(m_popup.Show(General::TYPE_REFEREE_MATCHES, 0xFF, General::kRunningSeason));
    Shoot("match_list_referee.png");
    bool bHomeMatch = false;
    for (const General::ROW& row : m_popup.GetRows()) {
        MATCHHISTORYHEADER other;
        Record(row.dwMatchID, other);
        EXPECT_EQ(other.wRefereeID, header.wRefereeID);
        bHomeMatch = bHomeMatch || row.dwMatchID == m_pHomeMatch->GetFixtureID();
    }
    EXPECT_TRUE(bHomeMatch);

    // The first row opens its details; their arrows step through this list.
    CXListBox* pList = m_popup.GetList();
    ASSERT_NE(pList, nullptr);
    // Show selects the first row itself, so the double-click below needs no selection made first.
    ASSERT_EQ(pList->GetSelection(), 0);
    m_popup.OnDoubleClicked(General::ID_LIST);
    CPopupAdvancedMatchDetails& details = GetAdvancedMatchDetailsPopup();
    ASSERT_TRUE(details.IsOnStack());
    EXPECT_EQ(details.GetMatchID(), m_popup.GetRows()[0].dwMatchID);
    // With a single row there is no next match to step to. With more, the position goes 0, 1, 0
    // and then stays at 0.
    if (m_popup.GetRows().size() > 1) {
        details.OnClicked(CPopupAdvancedMatchDetails::ID_NEXT);
        EXPECT_EQ(details.GetMatchID(), m_popup.GetRows()[1].dwMatchID);
    }
    details.OnClicked(CPopupAdvancedMatchDetails::ID_PREVIOUS);
    EXPECT_EQ(details.GetMatchID(), m_popup.GetRows()[0].dwMatchID);
    details.OnClicked(CPopupAdvancedMatchDetails::ID_PREVIOUS);
    EXPECT_EQ(details.GetMatchID(), m_popup.GetRows()[0].dwMatchID) << "nothing before the first row";
    details.Close();
    m_popup.Close();

    // A referee who took charge of nothing: nothing opens.
    m_popup.SetReferee(0xFFFF);
    EXPECT_FALSE(m_popup.Show(General::TYPE_REFEREE_MATCHES, 0xFF, General::kRunningSeason));
}

TEST_F(MatchLists, TheLeagueAndPlayersTablesOpenTheMatchesBehindAFigure)
{
    OpenScreen(SCREEN_TABLES_LEAGUE);
    auto* pLeague = dynamic_cast<CClientTablesStaticsLeague*>(g_pCurrentClient);
    ASSERT_NE(pLeague, nullptr);
    CXListBox* pTable = pLeague->GetTable();
    // The rows carry the club ID as item data, so the club is found wherever it stands in the
    // table.
    const int nRow = pTable->FindItemData(m_pClub->m_wClubId);
    ASSERT_GE(nRow, 0);
    pTable->SetSelection(nRow);
    // The handler is called directly, without a mouse click, so the column it reads has to be set
    // by hand.
    pTable->m_nClickedColumn = 2;  // played
    pLeague->OnDoubleClicked(CClientTablesStaticsLeague::ID_TABLE);
    ASSERT_TRUE(m_popup.IsOnStack());
    EXPECT_EQ(m_popup.GetType(), General::TYPE_CLUB_PLAYED);
    Shoot("match_list_league_played.png");
    // Every date, score and crowd whole in its column.
    EXPECT_EQ(CutTexts(m_popup), std::vector<std::string>{});
    m_popup.Close();
    pTable->m_nClickedColumn = 1;  // the club's name: no figure
    pLeague->OnDoubleClicked(CClientTablesStaticsLeague::ID_TABLE);
    EXPECT_FALSE(m_popup.IsOnStack());
    // Pairs of a column's header ID and the list type it opens; -1 marks a column without a match
    // list.
    const struct {
        uint16_t wHeader;
        int nType;
    } columns[] = {{145, 0}, {148, 1}, {150, 3}, {147, 6}, {154, 7}, {163, 16}, {166, 17}, {976, 24}, {938, -1}};
    for (const auto& c : columns)
        EXPECT_EQ(CClientTablesStaticsLeague::MatchListOfColumn(c.wHeader), c.nType) << c.wHeader;

    OpenScreen(SCREEN_TABLES_PLAYERS);
    auto* pPlayers = dynamic_cast<CClientTablesStaticsPlayers*>(g_pCurrentClient);
    ASSERT_NE(pPlayers, nullptr);
    CXListBox* pList = pPlayers->GetList();
    ASSERT_NE(pList, nullptr);
    // The column is looked up by its header ID, so the test does not depend on the column order;
    // -1 left over means it is missing.
    int nColumn = -1;
    for (int i = 0; i < pList->GetColumnCount(); ++i)
        if (pList->GetColumns()[i].wHeaderID == 970)
            nColumn = i;
    ASSERT_GE(nColumn, 0);
    // The first player with an appearance.
    for (int r = 0; r < pList->GetCount() && !m_popup.IsOnStack(); ++r) {
        // A player without appearances opens nothing, so the loop moves on and stops at the first
        // row that brings up the popup.
        pList->SetSelection(r);
        pList->m_nClickedColumn = nColumn;
        pPlayers->OnDoubleClicked(CClientTablesStaticsPlayers::ID_LIST);
    }
    ASSERT_TRUE(m_popup.IsOnStack());
    EXPECT_EQ(m_popup.GetType(), General::TYPE_PLAYER_APPEARANCES);
    Shoot("match_list_player_appearances.png");
    m_popup.Close();

    // The club players' season statistics: the goals of the club's scorer.
    // The first matches may have brought the club no goal of its own
    // players: it plays on until one of them scores.
    const auto openScorersGoals = [this] {
        // This only queues the screen. It becomes the current client while the game's frames run,
        // so g_pCurrentClient is read after the updates.
        g_pNavigationBar->SetNextClient(
            &GetClubPlayersScreen(),
            CClientClubPlayers::MakeParameter(m_pClub->m_wClubId, CClientClubPlayers::MODE_SQUAD_STATISTICS));
        m_game.Update();
        m_game.Update();
        auto* pSquad = dynamic_cast<CClientClubPlayers*>(g_pCurrentClient);
        EXPECT_NE(pSquad, nullptr);
        // The lambda returns a bool, where the fatal ASSERT macros cannot be used; it reports the
        // failure and leaves by hand.
        if (!pSquad)
            return false;
        CXListBox* pSquadList = pSquad->GetList();
        int nGoals = -1;
        for (int i = 0; i < pSquadList->GetColumnCount(); ++i)
            if (pSquadList->GetColumns()[i].wHeaderID == 971)
                nGoals = i;
        EXPECT_GE(nGoals, 0);
        // A missing goals column skips the loop, so the handler never sees column -1.
        for (int r = 0; nGoals >= 0 && r < pSquadList->GetCount() && !m_popup.IsOnStack(); ++r) {
            pSquadList->SetSelection(r);
            pSquadList->m_nClickedColumn = nGoals;
            pSquad->OnDoubleClicked(CClientClubPlayers::ID_LIST);
        }
        return m_popup.IsOnStack();
    };
    // The screen is opened afresh on each try, so its figures can include the day just played. The
    // loop ends at the first list that opens, or after 60 days.
    for (int i = 0; i < 60 && !openScorersGoals(); ++i) {
        Database()->ProcessDay();
        // The date is read after ProcessDay, so the matches played are those of the date the game
        // then stands at.
        Database()->DoMatchDay(Database()->GetGameDate());
        ASSERT_TRUE(Database()->WorkingFiles().Flush());
    }
    ASSERT_TRUE(m_popup.IsOnStack()) << "the club has a scorer";
    EXPECT_EQ(m_popup.GetType(), General::TYPE_PLAYER_GOALS);
    Shoot("match_list_player_goals.png");
    m_popup.Close();
}

}  // namespace
