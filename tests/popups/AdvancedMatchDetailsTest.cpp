// The match details: the figures and event lists a record gives, the three
// pages of a played match with its money button for the human's home
// match, a match without a record, and the fixtures screen opening it and
// stepping through its rows.
#include "MatchesPlayed.h"

#include "popups/CPopupAdvancedMatchDetails.h"
#include "popups/CPopupPlayerDetails.h"
#include "screens/CClientTablesStaticsFixtures.h"
#include "screens/FixtureKitRow.h"
#include "shell/ScreenIDs.h"

#include "world/people/CPlayerDatabase.h"
#include "world/matches/CClub.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using Details = CPopupAdvancedMatchDetails;

// Checks match details first as bare data, by filling a header and a body by hand and reading back
// the figures and the two event lists, and then through the popup over matches that have been
// played. The popup tests take their expected values from the stored record and from the same
// GetFigures and GetListedEvents that the hand-made record checks. Text and Shown read the popup's
// controls by ID. The popup is one shared object, which the fixtures screen also opens, so each
// popup test closes it before it ends.
MATCHEVENT Event(ID_PLAYER idPlayer, uint8_t byKind, uint8_t byMinute)
{
    MATCHEVENT event;
    event.idPlayer = idPlayer;
    event.byKind = byKind;
    event.byMinute = byMinute;
    return event;
}

// The record is made by hand, so the expected values can be worked out from the numbers below
// without a played match.
TEST(MatchDetailsRecord, AnOwnGoalIsListedForTheOtherSideAndTheFiguresComeFromTheSidesBlocks)
{
    MATCHHISTORYHEADER header;
    header.byHomeGoals = 2;
    header.byAwayGoals = 1;
    // Only the home share is set; the away share expected below is the rest of 100, so 58 gives
    // 42.
    header.Result.byHomePossession = 58;
    // Shots, on target, offsides, free kicks won, corners, bookings,
    // sendings-off, penalties.
    const uint8_t home[] = {2, 11, 5, 3, 9, 7, 1, 0, 1, 1};
    // The first value of both arrays repeats the side's goals, 2 and 1, and has no row among the
    // expected figures.
    const uint8_t away[] = {1, 6, 2, 1, 4, 2, 2, 1, 0, 0};
    std::copy(std::begin(home), std::end(home), header.abySideStatistics[0]);
    std::copy(std::begin(away), std::end(away), header.abySideStatistics[1]);
    MATCHRECORDBODY body;
    // The own goal is stored with the side of the player who scored it, here home player 2 in
    // minute 30.
    body.HomeEvents = {Event(1, MATCHEVENT_GOAL, 10), Event(2, MATCHEVENT_OWN_GOAL, 30),
                       Event(3, MATCHEVENT_BOOKED, 44), Event(1, MATCHEVENT_PENALTY_SCORED, 80)};
    body.AwayEvents = {Event(7, MATCHEVENT_BOOKED, 5), Event(8, MATCHEVENT_BOOKED, 60),
                       Event(9, MATCHEVENT_SUBSTITUTED_ON, 70)};

    const std::vector<MATCHEVENT> homeEvents = Details::GetListedEvents(body, true);
    const std::vector<MATCHEVENT> awayEvents = Details::GetListedEvents(body, false);
    // Four home events less the own goal leave 3. The three away events and that own goal make 4,
    // merged by minute as 5, 30, 60, 70.
    ASSERT_EQ(homeEvents.size(), 3u);
    ASSERT_EQ(awayEvents.size(), 4u);
    for (const MATCHEVENT& e : homeEvents)
        EXPECT_NE(e.byKind, MATCHEVENT_OWN_GOAL) << "the home side's own goal counts for the away side";
    EXPECT_EQ(awayEvents[1].idPlayer, 2u) << "by minute: the own goal of minute 30 after the booking of minute 5";
    EXPECT_EQ(awayEvents[1].byKind, MATCHEVENT_OWN_GOAL);

    // Row by row from the top: its title and the two sides' values. A
    // side's fouls are the free kicks the other won less its offsides.
    struct Expected {
        int nTitle, nHome, nAway;
    } const expected[] = {{0, 58, 42}, {2, 11, 6}, {3, 5, 2}, {4, 4 - 3, 9 - 1}, {5, 3, 1},
                          {6, 9, 4},   {7, 7, 2},  {8, 1, 2}, {9, 0, 1},         {10, 1, 0}};
    const std::vector<Details::FIGURE> figures = Details::GetFigures(header);
    ASSERT_EQ(figures.size(), std::size(expected));
    for (size_t i = 0; i < figures.size(); ++i) {
        // A title number is not a row index: title 1 has no row, so row 1 carries title 2 and the
        // later rows stay one ahead.
        EXPECT_EQ(figures[i].nTitle, expected[i].nTitle) << "row " << i;
        EXPECT_EQ(figures[i].nHome, expected[i].nHome) << "row " << i;
        EXPECT_EQ(figures[i].nAway, expected[i].nAway) << "row " << i;
        EXPECT_EQ(figures[i].bPercent, i == 0);
    }

    // More offsides than the other side's free kicks never make fouls below 0.
    header.abySideStatistics[0][MATCHSTAT_OFFSIDES] = 6;
    // Row 3 holds the fouls. The away side won 4 free kicks, and 4 less 6 offsides would give -2
    // without the floor.
    EXPECT_EQ(Details::GetFigures(header)[3].nHome, 0);
}

// A control that is missing or is no CXStatic gives "(no label)", so a comparison fails with
// readable text instead of reading through null.
std::string Text(CXClient& client, uint32_t dwID)
{
    const auto* pLabel = dynamic_cast<const CXStatic*>(client.FindControl(dwID));
    return pLabel ? pLabel->Text() : "(no label)";
}

// False means hidden or not there at all; the two cases are not told apart.
bool Shown(CXClient& client, uint32_t dwID)
{
    const CXControl* pControl = client.FindControl(dwID);
    return pControl && pControl->m_bVisible;
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class MatchDetails : public MatchesPlayed {};

// Walks one popup through its three pages and then its money view, holding what the controls show
// against the stored record of the same fixture.
TEST_F(MatchDetails, AHomeMatchShowsItsLineUpsFiguresEventsAndMoney)
{
    MATCHHISTORYHEADER header;
    // Record returns the body and fills the header, so both must come from this call before
    // anything is compared.
    const MATCHRECORDBODY body = Record(m_pHomeMatch->GetFixtureID(), header);
    Details& popup = GetAdvancedMatchDetailsPopup();
    ASSERT_TRUE(popup.Show(m_pHomeMatch->GetFixtureID(), false));
    ASSERT_TRUE(popup.IsRecordFound());
    Shoot("match_details_lineups.png");

    const std::string title = Text(popup, Details::ID_TITLE);
    EXPECT_NE(title.find(m_pClub->GetName()), std::string::npos) << title;
    EXPECT_NE(title.find(std::to_string(header.byHomeGoals) + " - " + std::to_string(header.byAwayGoals)),
              std::string::npos)
        << title;
    EXPECT_FALSE(Shown(popup, Details::ID_PREVIOUS)) << "not opened from a list";
    EXPECT_FALSE(Shown(popup, Details::ID_NEXT));
    EXPECT_TRUE(Shown(popup, Details::ID_FINANCE)) << "the human's home match keeps its money";

    // The starting elevens, each row a player of the record's line-up.
    for (const auto& [dwID, pLineUp] : {std::pair{Details::ID_HOME_ELEVEN, &body.HomeLineUp},
                                         {Details::ID_AWAY_ELEVEN, &body.AwayLineUp}}) {
        const auto* pList = dynamic_cast<const CXListBox*>(popup.FindControl(dwID));
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(pList->GetCount(), QUICKMATCH_STARTERS);
        // A row's item data is the player's ID, and the rows follow the order of the line-up's
        // first entries.
        for (int i = 0; i < QUICKMATCH_STARTERS; ++i)
            EXPECT_EQ(pList->GetItemData(i), (*pLineUp)[static_cast<size_t>(i)].idPlayer);
    }

    popup.OnClicked(Details::ID_STATISTICS_PAGE);
    EXPECT_EQ(popup.GetPage(), Details::PAGE_STATISTICS);
    Shoot("match_details_statistics.png");
    // The ten rows of the quick engine's figures, both sides.
    const std::vector<Details::FIGURE> figures = Details::GetFigures(header);
    ASSERT_EQ(figures.size(), 10u);
    for (size_t i = 0; i < figures.size(); ++i)
        for (int nSide = 0; nSide < 2; ++nSide) {
            const int nValue = nSide ? figures[i].nAway : figures[i].nHome;
            // The labels run in pairs, home then away, row after row: row 3 on the away side is
            // ID_FIRST_FIGURE + 2 * 3 + 1, the eighth label.
            const uint32_t dwLabel = Details::ID_FIRST_FIGURE + 2 * static_cast<uint32_t>(i) + static_cast<uint32_t>(nSide);
            EXPECT_EQ(Text(popup, dwLabel), std::to_string(nValue) + (i == 0 ? "%" : "")) << "row " << i;
            EXPECT_TRUE(Shown(popup, dwLabel));
        }
    EXPECT_GT(figures[1].nHome + figures[1].nAway, 0) << "a played match has its shots";
    // Changing the page must also hide the controls of the page that was left.
    EXPECT_FALSE(Shown(popup, Details::ID_HOME_ELEVEN));

    popup.OnClicked(Details::ID_EVENTS_PAGE);
    Shoot("match_details_events.png");
    const auto* pHomeEvents = dynamic_cast<const CXListBox*>(popup.FindControl(Details::ID_HOME_EVENTS));
    const auto* pAwayEvents = dynamic_cast<const CXListBox*>(popup.FindControl(Details::ID_AWAY_EVENTS));
    ASSERT_NE(pHomeEvents, nullptr);
    EXPECT_EQ(pHomeEvents->GetCount(), static_cast<int>(Details::GetListedEvents(body, true).size()));
    EXPECT_EQ(pAwayEvents->GetCount(), static_cast<int>(Details::GetListedEvents(body, false).size()));
    EXPECT_FALSE(Text(popup, Details::ID_REFEREE).empty());
    EXPECT_FALSE(Text(popup, Details::ID_GROUND_NAME).empty());
    // The award label shows a name while the record holds only an ID, so the player is looked up
    // first.
    const CPlayerDatabase* pAward = Database()->GetPlayerFromID(header.Result.idManOfTheMatch);
    ASSERT_NE(pAward, nullptr);
    EXPECT_EQ(Text(popup, Details::ID_AWARD), pAward->GetShortName());
    EXPECT_EQ(Text(popup, Details::ID_SHARE_OF_PLAY), std::to_string(header.Result.byWinnerPercentage) + "%");
    EXPECT_EQ(Text(popup, Details::ID_PITCH), std::to_string(header.byPitchCondition));
    EXPECT_GT(header.byPitchCondition, 0) << "a home ground's pitch is known";
    const auto* pWeather = dynamic_cast<const CXStatic*>(popup.FindControl(Details::ID_WEATHER));
    ASSERT_NE(pWeather, nullptr);
    EXPECT_TRUE(pWeather->m_bVisible);
    // Bits 5 and 6 of the weather byte decide on the third image: 0x20 gives 1 and so three
    // images, 0x1F gives 0 and so two.
    EXPECT_EQ(pWeather->Images().size(), (header.byWeather >> 5) & 3 ? 3u : 2u) << "sky, rain and any wind";

    // A player's row opens his details.
    auto* pEvents = dynamic_cast<CXListBox*>(popup.FindControl(Details::ID_HOME_EVENTS));
    // The home side may have no listed events in the match played, and then there is no row to
    // double-click.
    if (pEvents->GetCount() > 0) {
        pEvents->SetSelection(0);
        popup.OnDoubleClicked(Details::ID_HOME_EVENTS);
        EXPECT_TRUE(GetPlayerDetailsPopup().IsOnStack());
        GetPlayerDetailsPopup().Close();
    }

    popup.OnClicked(Details::ID_FINANCE);
    EXPECT_TRUE(popup.GetFinancePopup().IsOnStack());
    EXPECT_EQ(popup.GetFinancePopup().GetMatchID(), m_pHomeMatch->GetFixtureID());
    Shoot("match_details_money.png");
    // The money popup was opened from the details, so it is closed before them.
    popup.GetFinancePopup().Close();
    popup.Close();
}

TEST_F(MatchDetails, AnAwayMatchHasNoMoneyAndAMatchWithoutARecordSaysSo)
{
    Details& popup = GetAdvancedMatchDetailsPopup();
    ASSERT_TRUE(popup.Show(m_pAwayMatch->GetFixtureID(), false));
    EXPECT_TRUE(popup.IsRecordFound());
    EXPECT_FALSE(Shown(popup, Details::ID_FINANCE)) << "the record keeps no money of another club's ground";
    // The click is sent although the button is hidden, so the handler itself has to refuse it.
    popup.OnClicked(Details::ID_FINANCE);
    EXPECT_FALSE(popup.GetFinancePopup().IsOnStack());
    popup.Close();

    // For a match without a record Show still succeeds and the popup opens; only IsRecordFound
    // tells the difference.
    ASSERT_TRUE(popup.Show(0x7FFFFFF0u, false));
    EXPECT_FALSE(popup.IsRecordFound());
    EXPECT_FALSE(Text(popup, Details::ID_TITLE).empty());
    // Each page is asked for in turn, because showing a page must not bring its lists back when
    // there is no record to fill them.
    for (int nPage : {Details::PAGE_LINEUPS, Details::PAGE_STATISTICS, Details::PAGE_EVENTS}) {
        popup.ShowPage(nPage);
        EXPECT_FALSE(Shown(popup, Details::ID_HOME_ELEVEN));
        EXPECT_FALSE(Shown(popup, Details::ID_HOME_EVENTS));
    }
    Shoot("match_details_no_record.png");
    popup.Close();
}

// Goes through the screen's own list, so the popup is tied to its rows and the arrows have
// somewhere to step.
TEST_F(MatchDetails, TheFixturesScreenOpensAPlayedMatchAndItsArrowsStepThroughTheRows)
{
    OpenScreen(SCREEN_TABLES_FIXTURES);
    auto* pScreen = dynamic_cast<CClientTablesStaticsFixtures*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    pScreen->ShowDate(m_pHomeMatch->GetDate());
    CXListBox* pList = pScreen->GetList();
    // Stepping to the next match needs a second row on that date.
    ASSERT_GT(pList->GetCount(), 1);
    // Double clicks on the first row as the mouse gives them: a club's
    // column opens no details, the score's opens the match.
    const int nRowY = pList->m_nRowHeight / 2;
    pList->OnLButtonDblClk(0, pList->GetColumns()[0].nLeft + 40, nRowY);
    Details& popup = GetAdvancedMatchDetailsPopup();
    EXPECT_FALSE(popup.IsOnStack());

    // The column decides what opens: the same row and height as before, but now inside column 1.
    pList->OnLButtonDblClk(0, pList->GetColumns()[1].nLeft + 10, nRowY);
    ASSERT_TRUE(popup.IsOnStack());
    EXPECT_EQ(popup.GetMatchID(), pScreen->GetRow(0)->GetMatchID());
    EXPECT_TRUE(Shown(popup, Details::ID_PREVIOUS));
    EXPECT_TRUE(Shown(popup, Details::ID_NEXT));
    Shoot("match_details_from_fixtures.png");

    popup.OnClicked(Details::ID_NEXT);
    // The arrow moves the list's selection along with the popup, so both stay on the same match.
    EXPECT_EQ(pList->GetSelection(), 1);
    EXPECT_EQ(popup.GetMatchID(), pScreen->GetRow(1)->GetMatchID());
    EXPECT_TRUE(popup.IsRecordFound());
    popup.OnClicked(Details::ID_PREVIOUS);
    EXPECT_EQ(popup.GetMatchID(), pScreen->GetRow(0)->GetMatchID());
    // Past the first row nothing changes.
    popup.OnClicked(Details::ID_PREVIOUS);
    EXPECT_EQ(popup.GetMatchID(), pScreen->GetRow(0)->GetMatchID());
    popup.Close();
}

}  // namespace
