// The club overview on a game in play: the current season's facts of the
// human's club and of another, the cup runs entered, the seasons offered and
// a finished season read from the division's season summaries, the graph of
// points and place, and the job and board questions of the bottom bar.
#include "CutCells.h"
#include "../popups/PopupInPlay.h"

#include "popups/GamePopups.h"
#include "screens/CClientClubGeneral.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXPopup.h"
#include "world/money/CClubBooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Screen = CClientClubGeneral;

// The compensation payments (finance category 77) as "club +income" or
// "club -expense".
struct CompensationBook : CClubBooks::FINANCEOBSERVER {
    // One entry per transaction of category 77; other categories pass without a trace. A nonzero
    // income decides the sign: income 50000 with expense 0 appends "Name +50000", while income 0
    // with expense 50000 appends "Name -50000".
    void OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t nExpense) override
    {
        if (nCategory == 77)
            entries.push_back(std::string(club.GetName()) + (nIncome ? " +" + std::to_string(nIncome)
                                                                     : " -" + std::to_string(nExpense)));
    }
    // Balances and banking leave no entry, so a test can compare the whole list with the payments
    // it expects.
    void OnBalanceSet(const CClubDatabase&, int32_t, int32_t) override {}
    void OnBanked(const CClubDatabase&) override {}
    // In the order the transactions were booked, which the test on taking a job relies on.
    std::vector<std::string> entries;
};

// Fixture for the club screen: it opens the screen with a change parameter, reads back its rows
// and bottom buttons and answers its questions. The game, the human and his club come from the
// base class.
class ClubGeneral : public PopupInPlay {
protected:
    ClubGeneral() : PopupInPlay(20) {}
    // Names the screen and its parameter to the navigation bar, then lets the game run two updates
    // before reading the current client. The parameter is a plain club ID or a club and season
    // packed by MakeParameter. The result is null when some other screen is current, so callers
    // assert it first.
    Screen* Open(uint32_t dwParameter)
    {
        g_pNavigationBar->SetNextClient(&GetClubGeneralScreen(), dwParameter);
        m_game.Update();
        m_game.Update();
        return dynamic_cast<Screen*>(g_pCurrentClient);
    }
    // The whole row as one string, its cells still separated by tabs. GetString is given no size,
    // so the buffer must have the full LISTBOX_ROW_TEXT_SIZE.
    static std::string Row(const CXListBox* pList, int nRow)
    {
        char szText[LISTBOX_ROW_TEXT_SIZE];
        pList->GetString(nRow, szText);
        return szText;
    }
    // The IDs come back in the order of the list below, not by their place on the screen, and the
    // tests compare whole vectors. A button the screen does not have counts as hidden.
    static std::vector<uint32_t> ShownButtons(const Screen& screen)
    {
        std::vector<uint32_t> shown;
        for (uint32_t dwID : {Screen::ID_RESIGN, Screen::ID_BOARD_DECISION, Screen::ID_APPLY, Screen::ID_WITHDRAW,
                              Screen::ID_ACCEPT})
            if (const CXControl* pButton = screen.FindControl(dwID); pButton && pButton->m_bVisible)
                shown.push_back(dwID);
        return shown;
    }
    // Answers the open message box with OK.
    static void AnswerYes(Screen& screen, int nMessage)
    {
        // A failed ASSERT here leaves only this helper; the calling test runs on with the question
        // unanswered, and its later expectations then fail too.
        CGameMessageBox* pBox = GetGameMessageBox();
        ASSERT_NE(pBox, nullptr);
        ASSERT_TRUE(pBox->IsOnStack());
        // Checked before the click, so that OK is never given to a different question.
        ASSERT_EQ(pBox->GetTextItem(), nMessage);
        pBox->OnClicked(CGamePopup::kOkButtonID);
        (void)screen;
    }
    // The first club in table order that is not the human's, or null when the division has no
    // other.
    CClubDatabase* OtherClubOfDivision()
    {
        for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            if (pClub != m_pClub)
                return pClub;
        return nullptr;
    }
};

TEST_F(ClubGeneral, TheCurrentSeasonShowsTheClubsFactsRecordAndCupRuns)
{
    ASSERT_NE(m_pClub, nullptr);
    // A few league match days played.
    for (int nDay = 0; nDay < 90 && m_pClub->m_HomeRow.byPlayed + m_pClub->m_AwayRow.byPlayed < 3; ++nDay)
        PlayDay();
    // The day's end writes the table's history, as the game does before the
    // manager sees the screen again.
    m_pClub->m_pDivision->WriteDivisionHistory();
    // Entered in competitions 0 and 4 only.
    for (CLUBCUPSTATUS& status : m_pClub->m_aCupStatus)
        status.byRound = 255;
    // The loop above has wiped whatever the played days left, 255 standing for a competition not
    // entered. These two rounds are therefore the only ones the cup list can show.
    m_pClub->m_aCupStatus[0].byRound = 2;
    m_pClub->m_aCupStatus[4].byRound = 1;
    // A bare club ID, without a season packed into it, opens the current season.
    Screen* pScreen = Open(m_pClub->GetID());
    ASSERT_NE(pScreen, nullptr);
    Shoot("club_general.png");
    EXPECT_EQ(pScreen->GetSelectedSeason(), pScreen->GetCurrentSeason());

    const CManagerDatabase* pManager = m_pClub->GetManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(pScreen->LabelText(Screen::ID_MANAGER), pManager->GetShortName());
    EXPECT_EQ(pScreen->LabelText(Screen::ID_DIVISION), m_pClub->m_pDivision->GetName());
    EXPECT_EQ(pScreen->LabelText(Screen::ID_EXPECTATION), GetTableTextOrEmpty(93, m_pClub->m_byTargetKind));
    ASSERT_NE(m_pClub->GetGround(), nullptr);
    EXPECT_EQ(pScreen->LabelText(Screen::ID_GROUND), m_pClub->GetGround()->GetName());
    // The figure labels have consecutive IDs: the first shows the present place, and the one after
    // it the best place, which the test of finished seasons reads.
    EXPECT_EQ(pScreen->LabelText(Screen::ID_FIRST_FIGURE), std::to_string(m_pClub->m_byLeaguePosition));

    const CLUBLEAGUEROW& h = m_pClub->m_HomeRow;
    const CLUBLEAGUEROW& a = m_pClub->m_AwayRow;
    char szExpected[80];
    // The screen adds the home and away rows. The padding matters because the row is compared as
    // one string: 2 home wins and 1 away win must read " 3" in the second cell.
    std::snprintf(szExpected, sizeof szExpected, "%2d\t%2d\t%2d\t%2d\t%3d\t%3d\t%2d", h.byPlayed + a.byPlayed,
                  h.byWon + a.byWon, h.byDrawn + a.byDrawn, h.byLost + a.byLost, m_pClub->GetGoalsFor(),
                  m_pClub->GetGoalsAgainst(), m_pClub->m_byPoints);
    ASSERT_EQ(pScreen->GetRecordList()->GetCount(), 1);
    EXPECT_EQ(Row(pScreen->GetRecordList(), 0), szExpected);
    // Without a match played, every sum would be zero and the comparison above would prove little.
    EXPECT_GT(h.byPlayed + a.byPlayed, 0) << "the game in play has had no match day";

    // A row per competition entered (when the competition exists), none for the others.
    const CXListBox* pCups = pScreen->GetCupList();
    // Two competitions were entered, but either may not exist in this game, hence one or two rows
    // rather than exactly two.
    EXPECT_GE(pCups->GetCount(), 1);
    EXPECT_LE(pCups->GetCount(), 2);

    // The graph has a point per match day played on both lines.
    const CXGraph* pGraph = pScreen->GetGraph();
    ASSERT_NE(pGraph, nullptr);
    // The answer has a count per club ID passed in; with one ID given, played[0] is this club's.
    const std::vector<int> played =
        m_pClub->m_pDivision->CountPlayedMatchDays(Database()->GetGameDate(), {m_pClub->GetID()});
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(pGraph->GetSeries(Screen::LINE_POINTS).values.size(), static_cast<size_t>(played[0]));
    EXPECT_EQ(pGraph->GetSeries(Screen::LINE_POSITION).values.size(), static_cast<size_t>(played[0]));
    // back() on an empty series is undefined, so the last value is read only after a match day. It
    // equals the present total, which means the line carries the points added up, not those of
    // each match.
    if (played[0] > 0) {
        EXPECT_EQ(pGraph->GetSeries(Screen::LINE_POINTS).values.back(), m_pClub->m_byPoints);
    }

    EXPECT_EQ(ShownButtons(*pScreen), (std::vector<uint32_t>{Screen::ID_RESIGN, Screen::ID_BOARD_DECISION}));
}

TEST_F(ClubGeneral, EveryCompetitionAndRoundNameShowsWholeInTheCupList)
{
    // Entered everywhere, at each round in turn up to the replays past the
    // last: the longest names meet in one list.
    for (int nRound = 1; nRound <= 12; ++nRound) {
        // All competitions get the same round, so one list shows that round's name beside each
        // competition the club can be in.
        for (CLUBCUPSTATUS& status : m_pClub->m_aCupStatus)
            status.byRound = static_cast<uint8_t>(nRound);
        Screen* pScreen = Open(m_pClub->GetID());
        ASSERT_NE(pScreen, nullptr);
        // An empty or short list would have no cut cells either; this keeps the next check from
        // passing for that reason.
        ASSERT_GE(pScreen->GetCupList()->GetCount(), 5) << "the country's cups and the European ones";
        EXPECT_EQ(CutCells(*pScreen->GetCupList()), std::vector<std::string>{}) << "round " << nRound;
    }
    Shoot("club_general_all_cups.png");
}

TEST_F(ClubGeneral, FinishedSeasonsComeFromTheDivisionsSummaries)
{
    CDivisionDatabase* pDivision = m_pClub->m_pDivision;
    CCountryDatabase* pCountry = m_pClub->GetCountry();
    ASSERT_NE(pCountry, nullptr);
    // Two finished seasons in the file: 30 points, then 42.
    const int nPoints = m_pClub->m_byPoints;
    // The summary is taken from the club's live fields, so points and best place are set before
    // each write. What is written with 1 is read back as season 0, and what is written with 2 as
    // season 1.
    m_pClub->m_byPoints = 30;
    m_pClub->m_byBestPosition = 3;
    ASSERT_TRUE(pDivision->WriteScheduleHistory(1, 5));
    m_pClub->m_byPoints = 42;
    m_pClub->m_byBestPosition = 1;
    ASSERT_TRUE(pDivision->WriteScheduleHistory(2, 5));
    // Only the points are restored. The best place stays 1, and the last check of this test reads
    // the field itself instead of a fixed number.
    m_pClub->m_byPoints = static_cast<uint8_t>(nPoints);
    // Seasons are counted in years from kSeasonBase: a start in base + 2 makes the current season
    // 2, so 0, 1 and 2 are on offer.
    pCountry->SetSeasonStartDate(CDate(Screen::kSeasonBase + 2, 7, 1));

    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->GetID(), 0));
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(pScreen->GetCurrentSeason(), 2);
    // The seasons on offer, oldest first.
    const CXComboBox* pSeasons = g_pTitlebar->GetSelector(Screen::kSeasonSelector);
    ASSERT_NE(pSeasons, nullptr);
    ASSERT_EQ(pSeasons->GetCount(), 3);
    char szRow[LISTBOX_ROW_TEXT_SIZE];
    pSeasons->GetString(0, szRow);
    EXPECT_STREQ(szRow, "1999 / 2000");
    // The item data of a row is the season's index, so the selected row must carry the season that
    // was asked for.
    EXPECT_EQ(pSeasons->GetItemData(pSeasons->GetSelection()), 0);
    // Entry 6 of the record holds the points, here the 30 written for the first season.
    EXPECT_EQ(pScreen->GetSeasonSummary().abyRecord[6], 30);
    EXPECT_EQ(pScreen->LabelText(Screen::ID_FIRST_FIGURE + 1), "3");
    Shoot("club_general_finished.png");

    pScreen = Open(Screen::MakeParameter(m_pClub->GetID(), 1));
    EXPECT_EQ(pScreen->GetSeasonSummary().abyRecord[6], 42);
    EXPECT_EQ(pScreen->LabelText(Screen::ID_FIRST_FIGURE + 1), "1");
    EXPECT_EQ(pScreen->GetRecordList()->GetCount(), 1);

    // A season asked for beyond the current one is the current one.
    pScreen = Open(Screen::MakeParameter(m_pClub->GetID(), 9));
    EXPECT_EQ(pScreen->GetSelectedSeason(), 2);
    // A best place of 0 means there is none yet and is shown as "-".
    EXPECT_EQ(pScreen->LabelText(Screen::ID_FIRST_FIGURE + 1),
              m_pClub->m_byBestPosition ? std::to_string(m_pClub->m_byBestPosition) : "-");
}

TEST_F(ClubGeneral, ApplyingForAnotherClubsJobWithdrawingAndTakingIt)
{
    CClubDatabase* pOther = OtherClubOfDivision();
    ASSERT_NE(pOther, nullptr);
    Screen* pScreen = Open(pOther->GetID());
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(ShownButtons(*pScreen), std::vector<uint32_t>{Screen::ID_APPLY});
    Shoot("club_general_other.png");

    // Cancel changes nothing.
    pScreen->OnClicked(Screen::ID_APPLY);
    // Cancel goes straight to the box, since AnswerYes can only give OK.
    GetGameMessageBox()->OnClicked(CGamePopup::kCancelButtonID);
    EXPECT_EQ(m_pHuman->FindJobApplication(pOther), nullptr);

    pScreen->OnClicked(Screen::ID_APPLY);
    AnswerYes(*pScreen, Screen::MESSAGE_APPLY);
    ASSERT_NE(m_pHuman->FindJobApplication(pOther), nullptr);
    // Read without opening the screen again: the answer itself must have refreshed the buttons.
    EXPECT_EQ(ShownButtons(*pScreen), std::vector<uint32_t>{Screen::ID_WITHDRAW});

    pScreen->OnClicked(Screen::ID_WITHDRAW);
    AnswerYes(*pScreen, Screen::MESSAGE_WITHDRAW);
    EXPECT_EQ(m_pHuman->FindJobApplication(pOther), nullptr);
    EXPECT_EQ(ShownButtons(*pScreen), std::vector<uint32_t>{Screen::ID_APPLY});

    // The club offers the job: he takes it, and his old club receives the
    // compensation the new one pays.
    m_pHuman->ApplyForJob(pOther)->dwStatus = 3;
    // The status was changed directly on the application, so the screen is opened again before its
    // buttons are read.
    pScreen = Open(pOther->GetID());
    EXPECT_EQ(ShownButtons(*pScreen), (std::vector<uint32_t>{Screen::ID_WITHDRAW, Screen::ID_ACCEPT}));
    CClubDatabase* pOld = m_pClub;
    // The one sum must turn up twice in the book, as income of the old club and as expense of the
    // new one.
    m_pHuman->m_nCompensation = 50000;
    CompensationBook book;
    // The observer is a static pointer to a local object, so it must be cleared before the test
    // ends. A failed ASSERT inside AnswerYes does not skip the reset, because it returns only from
    // the helper.
    CClubBooks::s_pFinanceObserver = &book;
    pScreen->OnClicked(Screen::ID_ACCEPT);
    AnswerYes(*pScreen, Screen::MESSAGE_ACCEPT);
    CClubBooks::s_pFinanceObserver = nullptr;
    EXPECT_EQ(m_pHuman->GetClub(), pOther);
    EXPECT_EQ(pOther->m_wManagerId, m_pHuman->GetManagerID());
    EXPECT_NE(pOld->m_wManagerId, m_pHuman->GetManagerID());
    // His career goes on at the new club, and his time in the job starts again.
    const CManagerDatabase* pManager = Database()->GetManagerFromID(m_pHuman->GetManagerID());
    ASSERT_NE(pManager, nullptr);
    // Index -1 addresses the latest entry of the career.
    ASSERT_NE(pManager->GetCareerEntry(-1), nullptr);
    EXPECT_EQ(pManager->GetCareerEntry(-1)->wClubId, pOther->GetID());
    EXPECT_EQ(pManager->GetDaysInJob(), 0);
    // The order counts as well: the old club's receipt is booked before the new club's payment.
    EXPECT_EQ(book.entries, (std::vector<std::string>{std::string(pOld->GetName()) + " +50000",
                                                      std::string(pOther->GetName()) + " -50000"}));
    // Taking the job also leaves this screen; one update is enough to reach the next one.
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient->m_wScreenID, SCREEN_FOOTBALL_TODAY);
}

TEST_F(ClubGeneral, TheHumansOwnClubAsksTheBoardAndResigns)
{
    Screen* pScreen = Open(m_pClub->GetID());
    ASSERT_NE(pScreen, nullptr);
    pScreen->OnClicked(Screen::ID_BOARD_DECISION);
    AnswerYes(*pScreen, Screen::MESSAGE_BOARD_DECISION);
    // The answer only sets a mark on the human. With the request pending, its button goes while
    // resigning stays possible.
    EXPECT_EQ(m_pHuman->m_byBoardRequest, 1);
    EXPECT_EQ(ShownButtons(*pScreen), std::vector<uint32_t>{Screen::ID_RESIGN});
    pScreen->OnClicked(Screen::ID_RESIGN);
    AnswerYes(*pScreen, Screen::MESSAGE_RESIGN);
    EXPECT_EQ(m_pHuman->m_byResign, 1);
    EXPECT_TRUE(ShownButtons(*pScreen).empty());
    // Both wait for the day's update; the club is still his.
    EXPECT_EQ(m_pHuman->GetClub(), m_pClub);
}

TEST_F(ClubGeneral, TheTitleBarsSeasonChoiceReopensTheScreenWithTheLinesAsTheyWere)
{
    // A start in base + 1 makes the current season 1 and leaves season 0 as an earlier one to
    // choose.
    m_pClub->GetCountry()->SetSeasonStartDate(CDate(Screen::kSeasonBase + 1, 7, 1));
    // From the navigation tree: the human's club, this season.
    OpenScreen(SCREEN_CLUB_GENERAL);
    auto* pScreen = dynamic_cast<Screen*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(pScreen->GetClub(), m_pClub);
    EXPECT_EQ(pScreen->GetSelectedSeason(), 1);
    // The place line hidden by its button.
    auto* pButton = dynamic_cast<CXButton*>(pScreen->FindControl(Screen::ID_POSITION_LINE));
    ASSERT_NE(pButton, nullptr);
    // Press and release at the same point inside the button make one click, which turns its check
    // off and hides the line.
    pButton->OnLButtonDown(0, 2, 2);
    pButton->OnLButtonUp(0, 2, 2);
    ASSERT_EQ(pButton->m_bChecked, 0);
    EXPECT_TRUE(pScreen->GetGraph()->GetSeries(Screen::LINE_POSITION).bHidden);

    CXComboBox* pSeasons = g_pTitlebar->GetSelector(Screen::kSeasonSelector);
    ASSERT_NE(pSeasons, nullptr);
    // SetCurSel takes a row, so the row that carries season 0 is looked up first.
    pSeasons->SetCurSel(pSeasons->FindItemData(0));
    // The selection was made from code, so the test passes on the notice of the change itself,
    // under the selector's control ID.
    pScreen->OnSelChange(CGameTitlebar::GetSelectorControlID(Screen::kSeasonSelector));
    m_game.Update();
    m_game.Update();
    pScreen = dynamic_cast<Screen*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(pScreen->GetSelectedSeason(), 0);
    EXPECT_EQ(pScreen->GetClub(), m_pClub);
    // Looked up afresh, because the screen has been opened again since the button was clicked.
    pButton = dynamic_cast<CXButton*>(pScreen->FindControl(Screen::ID_POSITION_LINE));
    EXPECT_EQ(pButton->m_bChecked, 0);
    EXPECT_TRUE(pScreen->GetGraph()->GetSeries(Screen::LINE_POSITION).bHidden);
    // The points line was never switched off, so the state must have been kept for each line
    // separately.
    EXPECT_FALSE(pScreen->GetGraph()->GetSeries(Screen::LINE_POINTS).bHidden);
}

}  // namespace
