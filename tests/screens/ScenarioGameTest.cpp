// A scenario game as a player plays it: the scenario chosen from the
// start-up menu, the game set up as the scenario says, the goal judged when
// its season ends and the outcome shown on the scenario's own page, then
// back to the start. Also the help and credits popups opened from the bar.
#include "../popups/GameOnScreen.h"
#include "../popups/PopupTabs.h"

#include "popups/CPopupCredits.h"
#include "popups/CPopupHelp.h"
#include "popups/CPopupMessageBox.h"
#include "popups/CPopupScenario.h"
#include "screens/CClientClubGeneral.h"
#include "screens/CClientFootballToday.h"
#include "screens/CClientStartup.h"
#include "screens/GameScreens.h"
#include "shell/CGameDay.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CScreenRegistry.h"
#include "shell/COptions.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Messages.h"
#include "platform/PngWriter.h"
#include "world/humans/CSaveGame.h"
#include "world/files/CSaveGameChecks.h"
#include "world/humans/CHumanSlots.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "xframework/CXTreeView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Plays scenario games from the start-up menu to their end and checks the help, quit question and
// credits reached from the navigation bar. OpenFromMenu clicks the bar, and Start pages to a
// scenario, names the manager and runs the frames in which the game is set up and the screen
// changes. Tests then read the database, the current client and the popup stack, which are shared
// global state, so popups have to be closed before the next step. Screen changes, restarts and the
// passing of a day take effect in later frames, hence the Frame() calls before the checks. Tests
// that play several cases return to the start screen between them, since Start can begin nowhere
// else.
class ScenarioGame : public GameOnScreen {
protected:
    // The member m_start is constructed after the base, so at this point the base may keep its
    // address but must not use it.
    ScenarioGame() : GameOnScreen(m_start) {}
    void SetUp() override
    {
        // Registered before the base sets the game up, so that the screens can be found from the
        // first frame on.
        RegisterGameScreens();
        GameOnScreen::SetUp();
        Frame();
    }

    CPopupScenario& Scenario() { return *dynamic_cast<CPopupScenario*>(GetPopupObject(SCREEN_SCENARIO_POPUP)); }
    // A missing label gives a visible text instead of a null access, so a failed comparison shows
    // what was wrong.
    static std::string LabelText(CXPopup& popup, uint32_t dwID)
    {
        auto* pLabel = dynamic_cast<CXStatic*>(popup.FindControl(dwID));
        return pLabel ? pLabel->Text() : "(none)";
    }
    // Joins the rows with spaces, so rows "raise the" and "money" give "raise the money " and a
    // phrase can be found across a line break. A missing list gives no text at all.
    static std::string ListText(CXPopup& popup, uint32_t dwID)
    {
        auto* pList = dynamic_cast<CXListBox*>(popup.FindControl(dwID));
        std::string text;
        for (int i = 0; pList && i < pList->GetCount(); ++i)
            text += std::string(pList->GetRow(i)->szText) + " ";
        return text;
    }
    // The scenario popup opened from the start-up menu, as a click opens it.
    CPopupScenario& OpenFromMenu()
    {
        g_pNavigationBar->OnClicked(CGameNavigationBar::ID_SCENARIO);
        EXPECT_EQ(CXPopup::TopPopup(), &Scenario());
        return Scenario();
    }
    // Pages to the scenario, types the name and confirms; then the frames
    // that change the screen.
    void Start(int nScenario, const char* pszName)
    {
        CPopupScenario& popup = OpenFromMenu();
        for (int i = 0; i < nScenario; ++i)
            popup.OnClicked(CPopupScenario::ID_NEXT);
        // Counting clicks works only if the popup opens on scenario 0, and this check catches it
        // if it does not.
        ASSERT_EQ(popup.GetShownScenario(), nScenario);
        auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(CPopupScenario::ID_NAME));
        ASSERT_NE(pEdit, nullptr);
        // The name is passed through "%s", so a percent sign in it would not be read as a format.
        pEdit->SetText("%s", pszName);
        popup.OnClicked(CGamePopup::kOkButtonID);
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    // Draws a frame first, so the picture shows the present state. It goes to the folder named in
    // BRELLOX_SHOTS or, without that variable, to the test's own folder.
    void Shoot(const std::string& name)
    {
        Frame();
        const char* pszFolder = std::getenv("BRELLOX_SHOTS");
        const std::string path =
            (pszFolder ? std::string(pszFolder) : m_pFolder->Path().string()) + "/" + name + ".png";
        const CXSurface* pFront = m_game.GetFrontSurface();
        EXPECT_TRUE(pFront && pFront->m_pSurface && plat::writePng(*pFront->m_pSurface, path)) << path;
    }

    CClientStartup m_start;
};

// Walks through all the pages and compares the labels with the records they come from, then tries
// the arrow beyond the last page and cancels.
TEST_F(ScenarioGame, TheArrowsStopAtBothEndsAndEachPageShowsItsScenario)
{
    CPopupScenario& popup = OpenFromMenu();
    ASSERT_TRUE(popup.IsOnStack());
    Shoot("scenario-choose-0");
    popup.OnClicked(CPopupScenario::ID_PREVIOUS);
    EXPECT_EQ(popup.GetShownScenario(), 0) << "nothing before the first";
    std::string lastTitle;
    for (int s = 0; s < CPopupScenario::kScenarios; ++s) {
        SCOPED_TRACE(s);
        if (s > 0)
            popup.OnClicked(CPopupScenario::ID_NEXT);
        ASSERT_EQ(popup.GetShownScenario(), s);
        const SCENARIORECORD& record = *CPopupScenario::GetScenario(s);
        // Pages count from 0 and the label from 1, so page 0 reads "1/8".
        EXPECT_EQ(LabelText(popup, CPopupScenario::ID_NUMBER), std::to_string(s + 1) + "/8");
        EXPECT_EQ(LabelText(popup, CPopupScenario::ID_MONEY), FormatMoney(record.nMoney, 0, 0, MONEY_AS_STORED, 0, 1));
        const std::string title = LabelText(popup, CPopupScenario::ID_TITLE);
        EXPECT_FALSE(title.empty());
        // Compared with the page before, which shows that the arrow renewed the page and did not
        // merely change the number.
        EXPECT_NE(title, lastTitle);
        lastTitle = title;
        EXPECT_NE(ListText(popup, CPopupScenario::ID_DESCRIPTION).find("Goal:"), std::string::npos);
        EXPECT_FALSE(ListText(popup, CPopupScenario::ID_OUTCOME_TEXT).empty());
        // Goal kind 1 is measured in seasons, so a value of 2 must read "2 seasons".
        if (record.byGoalKind == 1) {
            EXPECT_EQ(LabelText(popup, CPopupScenario::ID_GOAL_TIME), std::to_string(record.byGoalValue) + " seasons");
        }
    }
    // The bankrupt club's description names the money to raise.
    popup.OnClicked(CPopupScenario::ID_PREVIOUS);
    // The loop ended on page 7, and three steps back lead to page 4.
    popup.OnClicked(CPopupScenario::ID_PREVIOUS);
    popup.OnClicked(CPopupScenario::ID_PREVIOUS);
    ASSERT_EQ(popup.GetShownScenario(), 4);
    EXPECT_NE(ListText(popup, CPopupScenario::ID_DESCRIPTION).find(FormatMoney(15000000, 0, 0, MONEY_AS_STORED, 0, 1)),
              std::string::npos);
    Shoot("scenario-choose-4");
    // Three of the five clicks reach page 7, and the other two must do nothing.
    for (int i = 0; i < 5; ++i)
        popup.OnClicked(CPopupScenario::ID_NEXT);
    EXPECT_EQ(popup.GetShownScenario(), 7) << "nothing after the last";
    Shoot("scenario-choose-7");
    popup.OnClicked(CGamePopup::kCancelButtonID);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_EQ(g_pCurrentClient, &m_start);
    // After Cancel there may be no database loaded or a loaded one without managers. The humans
    // are counted only when it is loaded.
    EXPECT_FALSE(m_game.GetDatabase()->IsDatabaseLoaded() && m_game.GetDatabase()->Humans().GetCount() > 0);
}

// Start presses OK on a name of blanks, which must leave the popup open and create nobody. Escape
// afterwards has to count as a cancel and not as a late OK.
TEST_F(ScenarioGame, ANameOfBlanksStartsNothingEvenWhenEscapeFollows)
{
    Start(0, "    ");
    EXPECT_TRUE(Scenario().IsOnStack());
    EXPECT_FALSE(Scenario().HasCreatedManager());
    EXPECT_EQ(g_pCurrentClient, &m_start);
    // The refused OK is not the popup's answer when Escape closes it.
    Scenario().OnKeyUp(plat::VK_ESCAPE, 1, 0);
    EXPECT_FALSE(Scenario().IsOnStack());
    // As many frames as a real start is given, so a game that began by mistake would have time to
    // show.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(g_pCurrentClient, &m_start);
    EXPECT_TRUE(g_pNavigationBar->GetMessage().empty()) << g_pNavigationBar->GetMessage();
}

// A player clicks an arrow and presses Escape with the pointer still on it:
// the lit arrow is let go as the popup closes, with its face still there.
TEST_F(ScenarioGame, EscapeWithThePointerOnAnArrowClosesThePopupWhole)
{
    for (const uint32_t dwArrow : {CPopupScenario::ID_PREVIOUS, CPopupScenario::ID_NEXT}) {
        SCOPED_TRACE(dwArrow);
        CPopupScenario& popup = OpenFromMenu();
        const CXControl* pArrow = popup.FindControl(dwArrow);
        ASSERT_NE(pArrow, nullptr);
        // Four pixels inside the arrow's corner, enough to light it before Escape is pressed.
        popup.OnMouseMove(0, pArrow->m_nLeft + 4, pArrow->m_nTop + 4);
        popup.OnKeyUp(plat::VK_ESCAPE, 1, 0);
        EXPECT_FALSE(popup.IsOnStack());
        // Draws once more after the closing, when the popup and its lit arrow are no longer on the
        // stack.
        Frame();
        EXPECT_EQ(g_pCurrentClient, &m_start);
    }
}

// Each scenario's club, money, board and goal as the game sets them up.
TEST_F(ScenarioGame, AChosenScenarioStartsTheGameItDescribes)
{
    // The division and objective are written out here and not taken from the scenario records, so
    // a wrong record is noticed. The number of seasons is checked twice, as the objective's
    // countdown and as the scenario's value.
    const struct {
        int nScenario;
        int nDivision;  // 0: the lowest league division
        uint8_t byObjective;
        uint8_t bySeasons;
    } cases[] = {{0, 1, 0, 1}, {1, 1, 1, 1}, {2, 0, 0, 1}, {3, 1, 2, 2},
                 {4, 1, 4, 1}, {5, 1, 3, 1}, {6, 2, 6, 2}, {7, 1, 0, 3}};
    // All cases run in one fixture, so each has to end on the start screen before the next can
    // open the menu.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nScenario);
        Start(c.nScenario, "Ada Lovell");
        ASSERT_FALSE(Scenario().IsOnStack());
        ASSERT_EQ(g_pCurrentClient, &GetFootballTodayScreen()) << "the game began on the home screen";
        CDatabaseHandler* pDatabase = m_game.GetDatabase();
        ASSERT_EQ(pDatabase->Humans().GetCount(), 1);
        const CSaveGame* pHuman = pDatabase->GetHumanSlot(0);
        const CClubDatabase* pClub = pHuman->GetClub();
        ASSERT_NE(pClub, nullptr);
        const SCENARIORECORD& record = *CPopupScenario::GetScenario(c.nScenario);
        EXPECT_EQ(pHuman->GetScenario(), c.nScenario);
        EXPECT_EQ(pClub->m_nBankBalance, record.nMoney);
        EXPECT_EQ(pClub->m_nBoardConfidence, 80);
        EXPECT_EQ(pHuman->GetObjectiveType(), c.byObjective);
        EXPECT_EQ(pHuman->GetObjectiveCountdown(), c.bySeasons);
        EXPECT_EQ(pHuman->GetScenarioValue(), c.bySeasons);
        const CDivisionDatabase* pDivision = pClub->m_pDivision;
        ASSERT_NE(pDivision, nullptr);
        if (c.nDivision > 0) {
            EXPECT_EQ(pDivision->m_byDivisionNumber, c.nDivision);
        } else {
            // The lowest division is the league with the highest number. With leagues numbered 1
            // to 4 this gives 4, and divisions of other kinds are passed over.
            int nLowest = 0;
            for (const CDivisionDatabase* p : pHuman->GetCountry()->GetDivisions().Items<CDivisionDatabase>())
                if (p->m_byKind == DIVISION_KIND_LEAGUE)
                    nLowest = std::max<int>(nLowest, p->m_byDivisionNumber);
            EXPECT_EQ(pDivision->m_byDivisionNumber, nLowest);
        }
        if (c.nScenario == 3) {
            for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                EXPECT_GE(pPlayer->GetAge(), 31) << "a squad of veterans";
        }
        // The club's overview offers the scenario's page again.
        g_pNavigationBar->OnClientChange(SCREEN_CLUB_GENERAL, true);
        // The change of screen is carried out in the frames that follow the request, so
        // g_pCurrentClient is read after them.
        Frame();
        Frame();
        ASSERT_NE(g_pCurrentClient->FindControl(CClientClubGeneral::ID_SCENARIO), nullptr);
        g_pCurrentClient->OnClicked(CClientClubGeneral::ID_SCENARIO);
        ASSERT_TRUE(Scenario().IsOnStack());
        // Opened from a running game the popup is there to be read, so it has no arrows and shows
        // the scenario being played.
        EXPECT_FALSE(Scenario().IsChoosing());
        EXPECT_EQ(Scenario().GetShownScenario(), c.nScenario);
        EXPECT_EQ(Scenario().FindControl(CPopupScenario::ID_NEXT), nullptr) << "a running scenario is not changed";
        EXPECT_NE(LabelText(Scenario(), CPopupScenario::ID_NAME).find("Lovell"), std::string::npos);
        if (c.nScenario == 3)
            Shoot("scenario-running-3");
        // In this state OK just closes the page. It must not start a game a second time, which the
        // club checked below would betray.
        Scenario().OnClicked(CGamePopup::kOkButtonID);
        EXPECT_FALSE(Scenario().IsOnStack());
        EXPECT_EQ(pHuman->GetClub(), pClub) << "showing the scenario changes nothing";
        // Back to the start for the next case.
        m_game.m_bRestartRequest = 1;
        // The restart happens during these frames. The pointers to the human, club and division
        // belong to the game that ends here and must not be used after it.
        Frame();
        Frame();
        ASSERT_EQ(g_pCurrentClient, &m_start);
    }
}

// The goal judged when the season ends: the scenario's own page says how
// it went, and closing it ends the game.
TEST_F(ScenarioGame, TheSeasonsEndShowsTheOutcomeAndTheGameStartsAgain)
{
    // For scenario 0 a fourth place meets the goal and a twelfth does not.
    const struct {
        int nPosition;
        uint8_t byTextKind;
    } cases[] = {{4, CPopupScenario::TEXT_ACHIEVED}, {12, CPopupScenario::TEXT_FAILED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPosition);
        Start(0, "Bo Kerr");
        ASSERT_EQ(g_pCurrentClient, &GetFootballTodayScreen());
        CDatabaseHandler* pDatabase = m_game.GetDatabase();
        CSaveGame* pHuman = pDatabase->GetCurrentSaveGame();
        ASSERT_NE(pHuman, nullptr);
        pDatabase->SetContinueMode(0);
        // Brings the season's end up to the game's present date, so one press of continue reaches
        // it without playing a season.
        pHuman->GetCountry()->SetSeasonEndDate(CDate(pDatabase->GetGameDate().GetValue(), 1));
        // The position is written straight into the club, so the verdict does not depend on any
        // results.
        pHuman->GetClub()->m_byLeaguePosition = static_cast<uint8_t>(c.nPosition);
        g_pNavigationBar->ContinueGame();
        // Stops at the first frame that shows the popup and gives up after four. The assert below
        // tells the two apart.
        for (int i = 0; i < 4 && !Scenario().IsOnStack(); ++i)
            Frame();
        ASSERT_TRUE(Scenario().IsOnStack());
        EXPECT_EQ(Scenario().GetTextKind(), c.byTextKind);
        // The opening twelve characters are enough to tell text 83, the success, from text 85, the
        // failure, and they do not depend on how the rest is broken into rows.
        EXPECT_EQ(ListText(Scenario(), CPopupScenario::ID_OUTCOME_TEXT).substr(0, 12),
                  std::string(GetTableTextOrEmpty(c.byTextKind == CPopupScenario::TEXT_ACHIEVED ? 83 : 85, 0))
                      .substr(0, 12));
        Shoot(c.byTextKind == CPopupScenario::TEXT_ACHIEVED ? "scenario-achieved" : "scenario-failed");
        Scenario().OnClicked(CGamePopup::kOkButtonID);
        // Closing the page asks for the restart, which these frames carry out. The second case
        // needs the start screen back.
        for (int i = 0; i < 4; ++i)
            Frame();
        EXPECT_EQ(g_pCurrentClient, &m_start) << "the game went back to its start";
    }
}

// The sinking ship is played in a world of its own, half a season on: the
// manager takes over one of the two clubs at the foot of the top division.
TEST_F(ScenarioGame, TheSinkingShipStartsInItsOwnWorldAtTheFootOfTheTable)
{
    // Scenario 1 is the one with a world of its own. The checks below look at its club, table and
    // date as they stand on the first day.
    Start(1, "Di Orme");
    ASSERT_EQ(g_pCurrentClient, &GetFootballTodayScreen());
    CDatabaseHandler* pDatabase = m_game.GetDatabase();
    const CSaveGame* pHuman = pDatabase->GetHumanSlot(0);
    ASSERT_NE(pHuman, nullptr);
    const CClubDatabase* pClub = pHuman->GetClub();
    ASSERT_NE(pClub, nullptr);
    EXPECT_EQ(pClub->m_nBankBalance, 4000000);
    EXPECT_EQ(pHuman->GetScenario(), 1);
    ASSERT_NE(pClub->m_pDivision, nullptr);
    EXPECT_EQ(pClub->m_pDivision->m_byDivisionNumber, 1);
    const int nClubs = pClub->m_pDivision->m_lstClubsByTable.GetCount();
    // Positions count from 1, so in a division of 20 this allows places 19 and 20.
    EXPECT_GE(pClub->m_byLeaguePosition, nClubs - 1) << "one of the two bottom clubs";
    // The season is well on: the clubs have played most of their matches.
    const int nPlayed = pClub->m_HomeRow.byPlayed + pClub->m_AwayRow.byPlayed;
    // Home and away matches are added up. In a division of 20 a season has 2 x 19 = 38 matches, so
    // between 21 and 37 must have been played.
    EXPECT_GT(nPlayed, nClubs) << "more than half the season is played";
    EXPECT_LT(nPlayed, 2 * (nClubs - 1)) << "and matches are left";
    EXPECT_GE(pDatabase->GetGameDate().GetYear(), 2000);
    Shoot("scenario-sinking-ship");
    // The world goes on from there: a day is played.
    const CDate before = pDatabase->GetGameDate();
    pDatabase->SetContinueMode(0);
    g_pNavigationBar->ContinueGame();
    // The day is played in these frames, so the date is compared after them.
    for (int i = 0; i < 3; ++i)
        Frame();
    // A player of his sheet may have been hurt on the way to the start: the
    // day then waits, with a message, for the manager to mend the sheet.
    // The world itself still goes on.
    CSaveGame* pManager = pDatabase->GetCurrentSaveGame();
    // The way round is taken only when the date stood still and the sheet check really objects. A
    // day that stops for another reason falls through to the last check on the date and fails
    // there.
    if (pDatabase->GetGameDate().GetValue() == before.GetValue() && pManager &&
        CSaveGameChecks::CheckNextMatchSheet(*pManager) != 0) {
        EXPECT_NE(dynamic_cast<CPopupMessageBox*>(CXPopup::TopPopup()), nullptr) << "the day waits without a word";
        // Plays the day directly, past the check of the sheet that held up the continue button.
        CGameDay::ProcessDay(*pDatabase);
    }
    EXPECT_GT(pDatabase->GetGameDate().GetValue(), before.GetValue());
    EXPECT_EQ(pHuman->GetClub(), pClub);
}

// With the AutoHelp option on, the help opens by itself the first time the
// manager enters each screen, on that screen's topic, and never again there;
// what he has seen goes with his saved game.
TEST_F(ScenarioGame, HelpOpensByItselfOnAManagersFirstVisitToEachScreen)
{
    // The help popup is one shared object, so this pointer serves for the whole test, across the
    // loading of the game as well.
    CPopupHelp* pHelp = dynamic_cast<CPopupHelp*>(g_pHelpPopup);
    ASSERT_NE(pHelp, nullptr);
    EXPECT_FALSE(pHelp->IsOnStack()) << "no manager, no help of its own accord";
    // Switched on before the game starts, because the first visit to the home screen takes place
    // inside Start.
    m_game.SetAutoHelp(true);
    Start(0, "Cy Dunn");
    ASSERT_EQ(g_pCurrentClient, &GetFootballTodayScreen());
    CSaveGame* pHuman = m_game.GetDatabase()->GetCurrentSaveGame();
    ASSERT_NE(pHuman, nullptr);
    ASSERT_TRUE(pHelp->IsOnStack()) << "the first visit home";
    ASSERT_NE(pHelp->GetSelectedTopic(), nullptr);
    EXPECT_EQ(pHelp->GetSelectedTopic()->nItem, 0);
    // What was seen is kept for each screen on its own, so the visit home must not mark the club
    // screen.
    EXPECT_TRUE(pHuman->IsHelpSeen(SCREEN_FOOTBALL_TODAY));
    EXPECT_FALSE(pHuman->IsHelpSeen(SCREEN_CLUB_GENERAL));
    Shoot("help-automatic");
    // Closed before the next visit, since the checks there ask whether the help is on the stack.
    pHelp->OnKeyUp(plat::VK_ESCAPE, 1, 0);

    // Asks for a screen as the navigation bar does, then runs the frames in which the change and
    // the automatic help take place.
    const auto visit = [this](int nScreen) {
        g_pNavigationBar->OnClientChange(nScreen, true);
        Frame();
        Frame();
    };
    visit(SCREEN_CLUB_GENERAL);
    ASSERT_TRUE(pHelp->IsOnStack()) << "the first visit to the club";
    EXPECT_EQ(pHelp->GetSelectedTopic()->nItem, 30);
    pHelp->OnKeyUp(plat::VK_ESCAPE, 1, 0);
    // The club screen is open now, so going home first makes both visits real changes of screen.
    for (int nScreen : {SCREEN_FOOTBALL_TODAY, SCREEN_CLUB_GENERAL}) {
        visit(nScreen);
        EXPECT_FALSE(pHelp->IsOnStack()) << "seen already: " << nScreen;
    }

    // The saved game keeps what was seen.
    ASSERT_TRUE(m_game.SaveGame("autohelp")) << m_game.GetFileError();
    ASSERT_TRUE(m_game.LoadGame("autohelp", false)) << m_game.GetFileError();
    // Fetched again, because the pointer from before belongs to the game that the loading
    // replaced.
    pHuman = m_game.GetDatabase()->GetCurrentSaveGame();
    ASSERT_NE(pHuman, nullptr);
    EXPECT_TRUE(pHuman->IsHelpSeen(SCREEN_FOOTBALL_TODAY));
    EXPECT_TRUE(pHuman->IsHelpSeen(SCREEN_CLUB_GENERAL));
    EXPECT_FALSE(pHuman->IsHelpSeen(SCREEN_TICKET_PRICES));
    visit(SCREEN_CLUB_GENERAL);
    EXPECT_FALSE(pHelp->IsOnStack());

    // Switched off, a screen not seen yet opens without it.
    m_game.SetAutoHelp(false);
    visit(SCREEN_TICKET_PRICES);
    EXPECT_FALSE(pHelp->IsOnStack());
    // A visit with the option off is not counted as seen, so the help still opens on this screen
    // once the option is on again.
    EXPECT_FALSE(pHuman->IsHelpSeen(SCREEN_TICKET_PRICES));
    m_game.SetAutoHelp(true);
    // Leaves the ticket prices first, so that the next visit enters that screen anew.
    visit(SCREEN_FOOTBALL_TODAY);
    visit(SCREEN_TICKET_PRICES);
    EXPECT_TRUE(pHelp->IsOnStack());
    EXPECT_TRUE(pHuman->IsHelpSeen(SCREEN_TICKET_PRICES));
    pHelp->OnKeyUp(plat::VK_ESCAPE, 1, 0);
}

// Quit warns of unsaved play only while a game is in play.
TEST_F(ScenarioGame, QuitWarnsOfUnsavedPlayOnlyWithAGameInPlay)
{
    // Gives the number of the question asked and answers it with Escape, so that the game does not
    // quit. Without a box the result is -1.
    const auto askedOnQuit = [] {
        g_pNavigationBar->OnClicked(CGameNavigationBar::ID_SECOND_QUESTION);
        CGameMessageBox* pBox = GetGameMessageBox();
        EXPECT_EQ(CXPopup::TopPopup(), pBox);
        const int nItem = pBox ? pBox->GetTextItem() : -1;
        if (pBox)
            pBox->OnKeyUp(plat::VK_ESCAPE, 1, 0);
        return nItem;
    };
    const int nIdle = askedOnQuit();
    // Compares the wording and not just the number, so the idle question must not contain the
    // warning, text 1, in any part.
    EXPECT_EQ(std::string(GetTableText(95, nIdle)).find(GetTableText(95, 1)), std::string::npos)
        << "the start-up screen's question, without a game: " << GetTableText(95, nIdle);
    Start(0, "Cy Dunn");
    ASSERT_EQ(g_pCurrentClient, &GetFootballTodayScreen());
    EXPECT_EQ(askedOnQuit(), 1) << "with a game in play the question warns of what is not saved";
}

// Opens the help over the start screen, over two pages of a popup, by key and by button, and
// checks the topic each time. It ends by showing every topic in the tree.
TEST_F(ScenarioGame, HelpOpensOnTheTopicOfWhatItWasOpenedOver)
{
    CPopupHelp* pHelp = dynamic_cast<CPopupHelp*>(g_pHelpPopup);
    ASSERT_NE(pHelp, nullptr);
    // Over the start-up screen, by F1 on the screen itself.
    ASSERT_NE(g_pCurrentClient, nullptr);
    // The key is sent to the screen itself, which has to pass it on to the help.
    g_pCurrentClient->OnKeyUp(plat::VK_F1, 1, 0);
    ASSERT_TRUE(pHelp->IsOnStack());
    ASSERT_NE(pHelp->GetSelectedTopic(), nullptr);
    EXPECT_EQ(pHelp->GetSelectedTopic()->nItem, 57) << "the deepest and last topic of screen 1";
    auto* pText = dynamic_cast<CXListBox*>(pHelp->FindControl(CPopupHelp::ID_TEXT));
    ASSERT_NE(pText, nullptr);
    ASSERT_GT(pText->GetCount(), 0);
    // The popup writes this sentence into the list when a topic has no file, so a filled list
    // alone would prove nothing.
    EXPECT_NE(std::string(pText->GetRow(0)->szText), "File not found!");
    Shoot("help-startup");
    // A toggled AutoHelp is in force and stored at once, so closing the
    // help with Escape keeps it as surely as its button does.
    const uint8_t byWas = m_game.GetOptions().m_nAutoHelp;
    // Clicked once, then compared with the value from before, so the test works whichever way the
    // option was set.
    pHelp->OnClicked(CPopupHelp::ID_AUTO_HELP);
    EXPECT_NE(m_game.GetOptions().m_nAutoHelp, byWas);
    pHelp->OnKeyUp(plat::VK_ESCAPE, 1, 0);
    EXPECT_FALSE(pHelp->IsOnStack());
    EXPECT_NE(m_game.GetOptions().m_nAutoHelp, byWas);
    {
        auto pKey = GetRegistryKey(COptions::kOptionsKey);
        char szValue[255] = {};
        ASSERT_TRUE(GetRegistryString(*pKey, "AutoHelp", szValue));
        // The flag is stored as text, so an option that was 0 must now read "1", and one that was
        // on must read "0".
        EXPECT_EQ(std::string(szValue), std::to_string(byWas ? 0 : 1)) << "stored";
    }
    // The option is stored outside the game, so the old value is put back to keep it from reaching
    // other tests.
    m_game.SetAutoHelp(byWas);

    // Over a popup, by F1: the options on their sound page.
    CXPopup* pOptions = GetPopupObject(SCREEN_OPTIONS_POPUP);
    ASSERT_TRUE(pOptions->Open());
    pOptions->OnClicked(648);
    pOptions->OnKeyUp(plat::VK_F1, 1, 0);
    ASSERT_TRUE(pHelp->IsOnStack());
    // The two pages of the options have topics of their own, 96 here and 95 below, so the topic
    // follows the open page and not just the popup.
    EXPECT_EQ(pHelp->GetSelectedTopic()->nItem, 96);
    // The help is closed before the other page is chosen, so that opening it again has to pick the
    // topic afresh.
    pHelp->OnClicked(CGamePopup::kOkButtonID);
    pOptions->OnClicked(647);
    pOptions->OnClicked(POPUP_HELP_BUTTON_ID);
    ASSERT_TRUE(pHelp->IsOnStack());
    EXPECT_EQ(pHelp->GetSelectedTopic()->nItem, 95);
    // Every topic has its help file in the data.
    auto* pTree = dynamic_cast<CXTreeView*>(pHelp->FindControl(CPopupHelp::ID_TOPICS));
    ASSERT_NE(pTree, nullptr);
    ASSERT_EQ(pTree->GetCount(), 140);
    pText = dynamic_cast<CXListBox*>(pHelp->FindControl(CPopupHelp::ID_TEXT));
    ASSERT_NE(pText, nullptr);
    for (int i = 0; i < pTree->GetCount(); ++i) {
        // Selecting a row in code is followed by the notice a click would cause, because the popup
        // loads the topic's text in answer to it.
        pTree->SelectItem(pTree->GetItemAt(i)->nID);
        pHelp->OnSelChange(CPopupHelp::ID_TOPICS);
        // Row 0 is read next, so an empty list has to stop the test here.
        ASSERT_GT(pText->GetCount(), 0);
        EXPECT_NE(std::string(pText->GetRow(0)->szText), "File not found!") << pTree->GetItemAt(i)->szText;
        EXPECT_NE(std::string(pText->GetRow(0)->szText), "No Help Found!") << pTree->GetItemAt(i)->szText;
    }
    pHelp->OnClicked(CGamePopup::kOkButtonID);
    // The options lay under the help, so they are closed last.
    pOptions->Close();
}

// Goes through the credits page by page and checks the open tab, the list that is shown and the
// start of its text.
TEST_F(ScenarioGame, CreditsPagesShowTheTeamToolsNoticesAndThanks)
{
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_CREDITS);
    auto* pCredits = dynamic_cast<CPopupCredits*>(CXPopup::TopPopup());
    ASSERT_NE(pCredits, nullptr);
    EXPECT_EQ(pCredits->GetPage(), 0);
    // The tab ids follow one another, so page n belongs to ID_FIRST_PAGE + n.
    const std::initializer_list<uint32_t> tabs = {CPopupCredits::ID_FIRST_PAGE, CPopupCredits::ID_FIRST_PAGE + 1,
                                                  CPopupCredits::ID_FIRST_PAGE + 2, CPopupCredits::ID_FIRST_PAGE + 3};
    ExpectTabOpen(*pCredits, tabs, CPopupCredits::ID_FIRST_PAGE);
    EXPECT_STREQ(pCredits->GetShownPicture(), CPopupCredits::GetCredits(0)[0].pszFirst) << "the first row's picture";
    auto* pList = dynamic_cast<CXListBox*>(pCredits->FindControl(CPopupCredits::ID_LIST));
    ASSERT_NE(pList, nullptr);
    // Row 2 is chosen in code and the popup told of it by hand, after which the picture must be
    // the one of that row.
    pList->SetSelection(2);
    pCredits->OnSelChange(CPopupCredits::ID_LIST);
    EXPECT_STREQ(pCredits->GetShownPicture(), CPopupCredits::GetCredits(0)[2].pszFirst);
    Shoot("credits-0");
    // Indexed by page. A null means that no first row is compared, for page 0 because it was
    // checked above and for page 2 because its icons are checked instead.
    const char* expectedFirstRow[] = {nullptr, CPopupCredits::GetCredits(1)[0].pszFirst, nullptr, "Thank you for playing."};
    for (int nPage = 1; nPage < CPopupCredits::kPages; ++nPage) {
        SCOPED_TRACE(nPage);
        pCredits->OnClicked(CPopupCredits::ID_FIRST_PAGE + nPage);
        EXPECT_EQ(pCredits->GetPage(), nPage);
        ExpectTabOpen(*pCredits, tabs, CPopupCredits::ID_FIRST_PAGE + nPage);
        Shoot("credits-" + std::to_string(nPage));
        // Page 1 uses the same list as page 0, while the notices and the free text have lists of
        // their own.
        const uint32_t dwList = nPage == 1 ? CPopupCredits::ID_LIST
                                : nPage == 2 ? CPopupCredits::ID_NOTICES
                                             : CPopupCredits::ID_FREE_TEXT;
        auto* pShown = dynamic_cast<CXListBox*>(pCredits->FindControl(dwList));
        ASSERT_NE(pShown, nullptr);
        EXPECT_TRUE(pShown->m_bVisible);
        ASSERT_GT(pShown->GetCount(), 0);
        if (nPage == 2) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(pShown->GetRow(i)->Graphics.size(), 1u) << "each notice has its icon";
        }
        if (expectedFirstRow[nPage]) {
            // A search with rfind from position 0 can match nowhere but at the start, so a result
            // of 0 means that the row begins with the expected text. More text may follow it.
            EXPECT_EQ(std::string(pShown->GetRow(0)->szText).rfind(expectedFirstRow[nPage], 0), 0u)
                << pShown->GetRow(0)->szText;
        }
    }
    pCredits->OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(pCredits->IsOnStack());
}

}  // namespace
