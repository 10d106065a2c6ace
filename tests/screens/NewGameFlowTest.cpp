// A new game as a person begins it: the game program from its start-up
// screen through the managers' names, each manager's club and the run to
// the start date, read from the game's log; and the new-game screen itself,
// which never hands one club to two managers.
#include "../popups/GameOnScreen.h"
#include "../popups/PopupTabs.h"
#include "../shell/ScriptedProgram.h"
#include "CutTexts.h"

#include "popups/CPopupClubDetails.h"
#include "popups/CPopupMessageBox.h"
#include "popups/CPopupSelectPlayer.h"
#include "screens/CClientNewGame.h"
#include "screens/ScreenLook.h"
#include "screens/CClientStartup.h"
#include "screens/GameScreens.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CGamePopup.h"
#include "shell/CScreenRegistry.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"
#include "shell/CTableText.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "xframework/CXEdit.h"
#include "platform/PngWriter.h"
#include "world/files/CWorldFile.h"
#include "world/humans/CHumanSlots.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXButton.h"
#include "xframework/CXScrollBar.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "xframework/CXStatic.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace shell_test;

// The clubs of the first division of the first country, in the order the
// new-game screen lists them.
std::vector<std::string> FirstDivisionClubs(const std::string& worldPath)
{
    CDatabaseHandler handler;
    std::vector<std::string> names;
    if (!handler.AreFixedTablesLoaded() || !handler.WorldFile().LoadFile(worldPath))
        return names;
    handler.SetupPointers();
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>()) {
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                names.emplace_back(pClub->GetName());
            break;
        }
        break;
    }
    return names;
}

TEST(NewGameFlow, TwoManagersChooseTheirClubsAndTheGameBeginsOnTheHomeScreen)
{
    GameFolder folder;
    const std::string dir = folder.Path().string();
    const std::vector<std::string> clubs = FirstDivisionClubs((folder.Path() / "play" / "Data" / "Data.bin").string());
    ASSERT_GE(clubs.size(), 4u) << "the generated starting world did not load";
    // The menu's "New Game"; the two names, Tab between them; OK. On the new-game screen the
    // bar's start command (120, 581) takes the selected club: the first
    // manager takes the first club, the message of the second one's turn is
    // answered, and he clicks the first club's row (out of his reach) and
    // then the fourth row, and takes that.
    const std::string script = "wait 100\nclick 80 161\ntype Ada Lovell\nkey Tab\ntype Bo Kerr\n"
                               "click 669 411\nwait 200\nclick 120 581\nwait 200\nshot " + dir + "/turn.png\n"
                               "key Return\nclick 300 139\nclick 300 223\nclick 120 581\nwait 500\nshot " + dir +
                               "/home.png\nquit\n";
    setenv("BRELLOX_LOG", "1", 1);
    const ScriptedRun run = RunScriptedProgram("Brellox", dir, script, false, 600, (folder.Path() / "play").string());
    unsetenv("BRELLOX_LOG");
    ASSERT_EQ(run.nExitCode, 0) << run.output;

    const std::regex entering("Entering (Client [A-Za-z ]+)");
    const std::regex begins(R"(The game begins on (\d{4}-\d{2}-\d{2}))");
    const std::regex manager(R"(Manager (\d): (.+)$)");
    std::vector<std::string> screens, managers;
    std::string startDate;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, entering))
            screens.push_back(match[1]);
        else if (std::regex_search(line, match, begins))
            startDate = match[1];
        else if (std::regex_search(line, match, manager))
            managers.push_back(match[1].str() + " " + match[2].str());
    }
    const std::vector<std::string> expectedScreens = {"Client Startup", "Client Newgame", "Client Footballtoday"};
    EXPECT_EQ(screens, expectedScreens) << run.output;
    EXPECT_EQ(startDate, "1999-07-01") << run.output;
    const std::vector<std::string> expectedManagers = {"1 " + clubs[0], "2 " + clubs[3]};
    EXPECT_EQ(managers, expectedManagers) << run.output;
}

class NewGameScreenTest : public GameOnScreen {
protected:
    NewGameScreenTest() : GameOnScreen(m_start) {}
    void SetUp() override
    {
        RegisterGameScreens();
        GameOnScreen::SetUp();
    }
    // Two managers named through the popup over the start-up screen.
    void NameTwoManagers()
    {
        g_pNavigationBar->OnClicked(CGameNavigationBar::ID_NEW_GAME);
        auto* pPopup = dynamic_cast<CPopupSelectPlayer*>(CXPopup::TopPopup());
        ASSERT_NE(pPopup, nullptr);
        const char* names[] = {"Ada Lovell", "Bo Kerr"};
        for (int i = 0; i < 2; ++i) {
            auto* pEdit = dynamic_cast<CXEdit*>(pPopup->FindControl(CPopupSelectPlayer::ID_FIRST_NAME_EDIT + i));
            ASSERT_NE(pEdit, nullptr);
            pEdit->SetText("%s", names[i]);
            pPopup->OnEditChange(pEdit);
        }
        pPopup->OnClicked(884);
        Frame();
    }
    // Composes a frame and, when BRELLOX_SHOTS names a folder, writes it there.
    void Shoot(const char* pszName)
    {
        Frame();
        if (const char* pszFolder = std::getenv("BRELLOX_SHOTS"); pszFolder && GetScreenSurface())
            plat::writePng(*GetScreenSurface()->m_pSurface, std::string(pszFolder) + "/" + pszName);
    }

    CClientStartup m_start;
};

TEST_F(NewGameScreenTest, AClubTakenByOneManagerIsOutOfTheNextOnesReach)
{
    NameTwoManagers();
    CClientNewGame& screen = NewGameScreen();
    ASSERT_EQ(g_pCurrentClient, &screen);
    ASSERT_EQ(screen.GetHumanIndex(), 0);
    EXPECT_EQ(g_pNavigationBar->GetContinueLook(), CGameNavigationBar::LOOK_NEXT_MANAGER);
    CClubDatabase* pTaken = screen.GetSelectedClub();
    ASSERT_NE(pTaken, nullptr);
    EXPECT_FALSE(screen.ConfirmClub()) << "the second manager is still to choose";
    ASSERT_EQ(screen.GetHumanIndex(), 1);
    // The message names him, and the start command now begins the game.
    ASSERT_NE(GetGameMessageBox(), nullptr);
    EXPECT_TRUE(GetGameMessageBox()->IsOnStack());
    if (auto* pBox = dynamic_cast<CPopupMessageBox*>(GetGameMessageBox())) {
        EXPECT_NE(pBox->GetText().find("B. Kerr"), std::string::npos) << pBox->GetText();
    }
    EXPECT_EQ(g_pNavigationBar->GetContinueLook(), CGameNavigationBar::LOOK_MATCH_GOES_ON);
    GetGameMessageBox()->Close();

    auto* pList = dynamic_cast<CXListBox*>(screen.FindControl(CClientNewGame::ID_CLUB_LIST));
    ASSERT_NE(pList, nullptr);
    const int nTakenRow = pList->FindItemData(pTaken->m_wClubId);
    ASSERT_GE(nTakenRow, 0);
    EXPECT_FALSE(pList->IsRowEnabled(nTakenRow));
    EXPECT_NE(screen.GetSelectedClub(), pTaken) << "the default choice passes over a taken club";
    EXPECT_FALSE(screen.SelectClub(pTaken));
    // A click on the taken row reaches the screen without choosing it.
    pList->SetSelection(nTakenRow);
    screen.OnClicked(CClientNewGame::ID_CLUB_LIST);
    EXPECT_NE(screen.GetSelectedClub(), pTaken);

    CClubDatabase* pSecond = screen.GetSelectedClub();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(screen.ConfirmClub()) << "every manager has a club";
    CDatabaseHandler* pDatabase = m_game.GetDatabase();
    EXPECT_EQ(pDatabase->GetHumanSlot(0)->GetClub(), pTaken);
    EXPECT_EQ(pDatabase->GetHumanSlot(1)->GetClub(), pSecond);
    EXPECT_EQ(pTaken->GetManager()->GetId(), pDatabase->GetHumanSlot(0)->GetManagerID());
    EXPECT_EQ(pSecond->GetManager()->GetId(), pDatabase->GetHumanSlot(1)->GetManagerID());
}

TEST_F(NewGameScreenTest, TheDivisionChosenInItsBoxIsTheOneOnTheBoxsFace)
{
    NameTwoManagers();
    CClientNewGame& screen = NewGameScreen();
    auto* pBox = dynamic_cast<CXComboBox*>(screen.FindControl(CClientNewGame::ID_DIVISION_BOX));
    ASSERT_NE(pBox, nullptr);
    ASSERT_GE(pBox->GetCount(), 2);
    // As a click on the drop-down's second row chooses it.
    pBox->SetCurSel(1);
    ASSERT_NE(screen.GetDivision(), nullptr);
    EXPECT_EQ(pBox->GetItemData(pBox->GetSelection()), screen.GetDivision()->m_byDivisionId);
    EXPECT_EQ(pBox->GetSelection(), 1);
    EXPECT_EQ(pBox->GetFirstVisible(), 1) << "the box filled again shows its first row, not the choice";
    Shoot("newgame-second-division.png");
}

// The club list runs into the area's bottom right corner: the backdrop's
// name mark, which stands there on other screens, is wiped from under it,
// each of its rows one colour as the backdrop round it.
TEST_F(NewGameScreenTest, NoNameMarkStandsUnderTheClubListsCorner)
{
    NameTwoManagers();
    CClientNewGame& screen = NewGameScreen();
    ASSERT_NE(screen.m_pBackground, nullptr);
    const plat::Surface& background = *screen.m_pBackground->m_pSurface;
    using namespace screen_look;
    for (int y = kNameMarkTop; y < kNameMarkBottom; ++y)
        for (int x = kNameMarkLeft; x < kNameMarkRight; ++x)
            ASSERT_EQ(background.pixel(x, y), background.pixel(kNameMarkLeft - 1, y)) << x << "," << y;
    // The shared backdrop itself keeps its mark for the other screens.
    std::unique_ptr<CXSurface> pShared(LoadMainArchiveBitmap("bgMain.bmp", false));
    ASSERT_NE(pShared, nullptr);
    bool bMarked = false;
    for (int y = kNameMarkTop; y < kNameMarkBottom && !bMarked; ++y)
        for (int x = kNameMarkLeft; x < kNameMarkRight && !bMarked; ++x)
            bMarked = pShared->m_pSurface->pixel(x, y) != pShared->m_pSurface->pixel(kNameMarkLeft - 1, y);
    EXPECT_TRUE(bMarked) << "the mark stands where it is wiped";
}

// The countries to choose from read in the game's language, not as the
// world file names them.
TEST_F(NewGameScreenTest, TheCountriesAreNamedInTheGamesLanguage)
{
    CTableText german;
    ASSERT_TRUE(german.Load("German"));
    german.Install();
    NameTwoManagers();
    auto* pBox = dynamic_cast<CXComboBox*>(NewGameScreen().FindControl(CClientNewGame::ID_COUNTRY_BOX));
    ASSERT_NE(pBox, nullptr);
    ASSERT_GT(pBox->GetCount(), 1);
    int nRenamed = 0;
    for (int nRow = 0; nRow < pBox->GetCount(); ++nRow) {
        const auto idCountry = static_cast<ID_COUNTRY>(pBox->GetItemData(nRow));
        const CCountryDatabase* pCountry = m_game.GetDatabase()->GetCountryFromID(idCountry);
        ASSERT_NE(pCountry, nullptr);
        const char* pszGerman = GetTableText(92, idCountry);
        ASSERT_NE(pszGerman, nullptr);
        char szRow[LISTBOX_ROW_TEXT_SIZE] = {};
        pBox->GetString(nRow, szRow);
        EXPECT_STREQ(szRow, pszGerman);
        nRenamed += std::string(pszGerman) != pCountry->GetName();
    }
    EXPECT_GT(nRenamed, 0) << "the German names are the world file's: the test shows nothing";
    german.Free();
}

TEST_F(NewGameScreenTest, ADoubleClickShowsTheClubsDetailsAndTheArrowsStepThroughTheList)
{
    NameTwoManagers();
    CClientNewGame& screen = NewGameScreen();
    auto* pList = dynamic_cast<CXListBox*>(screen.FindControl(CClientNewGame::ID_CLUB_LIST));
    ASSERT_TRUE(pList && pList->GetCount() >= 3);
    CDatabaseHandler* pDatabase = m_game.GetDatabase();
    auto rowClub = [&](int nRow) { return pDatabase->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(nRow))); };
    auto shoot = [this](const char* pszName) { Shoot(pszName); };

    pList->SetSelection(1);
    // The start data holds a ground's capacity only.
    ASSERT_NE(rowClub(1)->GetGround(), nullptr);
    ASSERT_EQ(rowClub(1)->GetGround()->GetComponentCount(), 0);
    screen.OnDoubleClicked(CClientNewGame::ID_CLUB_LIST);
    CPopupClubDetails* pPopup = screen.GetClubDetailsPopup();
    ASSERT_TRUE(pPopup && pPopup->IsOnStack());
    EXPECT_EQ(pPopup->GetClub(), rowClub(1));
    EXPECT_EQ(screen.GetSelectedClub(), rowClub(1));
    auto text = [&](uint32_t dwID) {
        const auto* pLabel = dynamic_cast<const CXStatic*>(pPopup->FindControl(dwID));
        return pLabel ? std::string(pLabel->Text()) : std::string("(none)");
    };
    const CManagerDatabase* pManager = rowClub(1)->GetManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(text(CPopupClubDetails::ID_MANAGER), pManager->GetShortName());
    EXPECT_EQ(text(CPopupClubDetails::ID_TITLE), rowClub(1)->GetName());
    // The ground shown is built out now, as the game's start would build it
    // (which leaves a built ground as it is): its stands, facilities and
    // features show their worth.
    const CGroundDatabase* pGround = rowClub(1)->GetGround();
    EXPECT_GT(pGround->GetComponentCount(), 0);
    EXPECT_GT(pGround->GetTotal(0), 0) << "a ground has stands";
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(text(CPopupClubDetails::ID_FIRST_GROUND_VALUE + i),
                  FormatMoney(pGround->GetTotal(static_cast<int>(i)), 0, 1, MONEY_AS_STORED, 0, 1))
            << "ground value " << i;
    EXPECT_NE(text(CPopupClubDetails::ID_SQUAD_VALUE), "-");
    ExpectTabOpen(*pPopup, {CPopupClubDetails::ID_PAGE_DETAILS, CPopupClubDetails::ID_PAGE_SQUAD},
                  CPopupClubDetails::ID_PAGE_DETAILS);
    shoot("club_details.png");

    // The arrows move the screen's selection with the popup, and stop at the ends.
    pPopup->OnClicked(CPopupClubDetails::ID_NEXT);
    EXPECT_EQ(pPopup->GetClub(), rowClub(2));
    EXPECT_EQ(screen.GetSelectedClub(), rowClub(2));
    EXPECT_EQ(text(CPopupClubDetails::ID_TITLE), rowClub(2)->GetName());
    for (int i = 0; i < 3; ++i)
        pPopup->OnClicked(CPopupClubDetails::ID_PREVIOUS);
    EXPECT_EQ(pPopup->GetClub(), rowClub(0)) << "past the first club it stays on it";

    // The squad page: the squad and the youths, each list with its own filter.
    pPopup->OnClicked(CPopupClubDetails::ID_PAGE_SQUAD);
    EXPECT_EQ(pPopup->GetPage(), CPopupClubDetails::ID_PAGE_SQUAD);
    const CClubDatabase* pClub = rowClub(0);
    CXListBox* pSquad = pPopup->List(CPopupClubDetails::ID_SQUAD_LIST);
    CXListBox* pYouths = pPopup->List(CPopupClubDetails::ID_YOUTH_LIST);
    ASSERT_TRUE(pSquad && pYouths);
    EXPECT_EQ(pSquad->GetCount(), pClub->m_lstPlayers.GetCount());
    EXPECT_EQ(pYouths->GetCount(), pClub->m_lstYouths.GetCount());
    shoot("club_details_squad.png");
    int nKeepers = 0;
    for (const CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        nKeepers += p->m_byPosition == 0;
    ASSERT_GT(nKeepers, 0);
    const struct {
        uint32_t dwMask;
        int nExpected;
    } kFilters[] = {
        {CPopupClubDetails::FILTER_ALL & ~uint32_t(CPopupClubDetails::FILTER_FIRST_POSITION),
         pClub->m_lstPlayers.GetCount() - nKeepers},
        {CPopupClubDetails::FILTER_OWN_NATIONALITY | CPopupClubDetails::FILTER_OTHER_NATIONALITY, 0},
        {CPopupClubDetails::FILTER_ALL & ~uint32_t(3), 0},
        {CPopupClubDetails::FILTER_ALL, pClub->m_lstPlayers.GetCount()},
    };
    for (const auto& f : kFilters) {
        pPopup->SetFilter(CPopupClubDetails::ID_SQUAD_LIST, f.dwMask);
        EXPECT_EQ(pSquad->GetCount(), f.nExpected) << "mask " << f.dwMask;
    }
    EXPECT_EQ(pYouths->GetCount(), pClub->m_lstYouths.GetCount()) << "the other list keeps its filter";

    // A club without a manager says so.
    pPopup->OnClicked(CPopupClubDetails::ID_PAGE_DETAILS);
    CClubDatabase* pNext = rowClub(1);
    const auto idManager = pNext->m_wManagerId;
    pNext->m_wManagerId = 0;
    pPopup->OnClicked(CPopupClubDetails::ID_NEXT);
    EXPECT_EQ(text(CPopupClubDetails::ID_MANAGER), "-");
    pNext->m_wManagerId = idManager;
    pPopup->OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(pPopup->IsOnStack());
}

// Each manager's club opens the game with the balance its row showed, in
// the title bar's own words.
TEST_F(NewGameScreenTest, TheListsBalanceIsTheOneTheTitleBarOpensWith)
{
    // The title bar's bank label.
    constexpr uint32_t kBankLabel = 1101;
    NameTwoManagers();
    CClientNewGame& screen = NewGameScreen();
    auto* pList = dynamic_cast<CXListBox*>(screen.FindControl(CClientNewGame::ID_CLUB_LIST));
    ASSERT_NE(pList, nullptr);
    std::vector<std::string> cells;
    for (int nHuman = 0; nHuman < 2; ++nHuman) {
        const CClubDatabase* pClub = screen.GetSelectedClub();
        ASSERT_NE(pClub, nullptr);
        char szCell[LISTBOX_ROW_TEXT_SIZE] = {};
        pList->GetColumnText(pList->FindItemData(pClub->m_wClubId), 3, szCell);
        cells.emplace_back(szCell);
        // The bar's start command: the next manager's turn, then the game.
        g_pNavigationBar->OnClicked(CGameNavigationBar::ID_START_NEW_GAME);
        if (nHuman == 0) {
            ASSERT_EQ(screen.GetHumanIndex(), 1);
            GetGameMessageBox()->Close();
        }
    }
    Frame();
    ASSERT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_FOOTBALL_TODAY));
    // The bar shows the manager whose turn it is.
    const int nCurrent = m_game.GetDatabase()->GetCurrentHumanIndex();
    ASSERT_TRUE(nCurrent == 0 || nCurrent == 1);
    const CXStatic* pBank = g_pTitlebar->GetLabel(kBankLabel);
    ASSERT_NE(pBank, nullptr);
    EXPECT_STRNE(pBank->Text(), "");
    EXPECT_EQ(cells[static_cast<size_t>(nCurrent)], pBank->Text());
}

TEST_F(NewGameScreenTest, AQuickStartBeginsWithTheManagersOutOfWorkInTheLanguagesCountry)
{
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_UNEMPLOYED_START);
    auto* pPopup = dynamic_cast<CPopupSelectPlayer*>(CXPopup::TopPopup());
    ASSERT_NE(pPopup, nullptr);
    auto* pEdit = dynamic_cast<CXEdit*>(pPopup->FindControl(CPopupSelectPlayer::ID_FIRST_NAME_EDIT + 2));
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetText("Ada Lovell");
    pPopup->OnEditChange(pEdit);
    pPopup->OnClicked(884);
    Frame();
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_FOOTBALL_TODAY));
    const CDatabaseHandler* pDatabase = m_game.GetDatabase();
    EXPECT_EQ(pDatabase->GetGameDate(), CDate(1999, 7, 1));
    ASSERT_EQ(pDatabase->Humans().GetCount(), 1);
    const CSaveGame* pHuman = pDatabase->GetHumanSlot(0);
    ASSERT_NE(pHuman, nullptr);
    EXPECT_EQ(pHuman->GetClub(), nullptr);
    const CCountryDatabase* pFirst = nullptr;
    for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>()) {
        pFirst = pCountry;
        break;
    }
    EXPECT_EQ(pHuman->GetCountry(), pFirst) << "English is the first country's language";
}

// A popup over the start-up screen that closes without beginning a game
// leaves the bar as the screen first showed it, with its icon block: the
// starting world loaded for the managers' names takes its progress read-out
// down, so that none of it shows round the block.
TEST_F(NewGameScreenTest, APopupClosedWithoutAGameLeavesTheBarAsItFirstWas)
{
    struct Case {
        const char* pszWhat;
        uint32_t dwMenuButton;
        bool bLoadsTheWorld;
    };
    const Case cases[] = {{"the credits closed", CGameNavigationBar::ID_CREDITS, false},
                          {"a new game cancelled", CGameNavigationBar::ID_NEW_GAME, true},
                          {"an unemployed start cancelled", CGameNavigationBar::ID_UNEMPLOYED_START, true}};
    Frame();
    ASSERT_TRUE(g_pNavigationBar->m_pDrawingSurface && g_pNavigationBar->m_pDrawingSurface->m_pSurface);
    const plat::Surface& bar = *g_pNavigationBar->m_pDrawingSurface->m_pSurface;
    std::vector<uint16_t> first;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            first.push_back(bar.pixel(x, y));
    Shoot("startup-first.png");
    const auto differing = [&] {
        int nDiffering = 0, i = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                nDiffering += bar.pixel(x, y) != first[i++];
        return nDiffering;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        g_pNavigationBar->OnClicked(c.dwMenuButton);
        CXPopup* pPopup = CXPopup::TopPopup();
        ASSERT_NE(pPopup, nullptr);
        Frame();
        if (c.bLoadsTheWorld) {
            ASSERT_TRUE(m_game.GetDatabase()->IsDatabaseLoaded()) << m_game.GetFileError();
        }
        EXPECT_LT(g_pNavigationBar->GetLastProgress(), 0) << "the loaded world's progress read-out is down";
        EXPECT_EQ(differing(), 0) << "under the open popup";
        pPopup->OnClicked(CGamePopup::kCancelButtonID);
        if (CXPopup::TopPopup() == pPopup)
            pPopup->Close();
        Frame();
        Shoot((std::string("startup-after-") + std::to_string(c.dwMenuButton) + ".png").c_str());
        ASSERT_EQ(CXPopup::TopPopup(), nullptr);
        EXPECT_EQ(g_pCurrentClient, &m_start);
        EXPECT_EQ(differing(), 0) << "after the popup closed";
    }
}

// A name field hidden on the popup gives back what lay under its frame: the
// frame is drawn on the popup's face only, never into the background it is
// restored from.
TEST_F(NewGameScreenTest, AHiddenNameFieldLeavesNothingOfItsFrame)
{
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_NEW_GAME);
    auto* pPopup = dynamic_cast<CPopupSelectPlayer*>(CXPopup::TopPopup());
    ASSERT_NE(pPopup, nullptr);
    auto* pEdit = dynamic_cast<CXEdit*>(pPopup->FindControl(CPopupSelectPlayer::ID_FIRST_NAME_EDIT + 3));
    ASSERT_NE(pEdit, nullptr);
    ASSERT_TRUE(pPopup->m_pBackground && pPopup->m_pBackground->m_pSurface);
    const plat::Surface& face = *pPopup->m_pDrawingSurface->m_pSurface;
    const plat::Surface& background = *pPopup->m_pBackground->m_pSurface;
    const auto wFrame = static_cast<uint16_t>(pPopup->m_pDrawingSurface->ColorMatch(0x0000FFFF));
    ASSERT_EQ(face.pixel(pEdit->m_nLeft, pEdit->m_nTop), wFrame) << "the shown field is framed";
    Shoot("name-field-shown.png");

    pEdit->Show(false, true);
    Shoot("name-field-hidden.png");
    EXPECT_NE(background.pixel(pEdit->m_nLeft, pEdit->m_nTop), wFrame);
    int nDiffering = 0;
    for (int y = pEdit->m_nTop; y <= pEdit->m_nBottom; ++y)
        for (int x = pEdit->m_nLeft; x <= pEdit->m_nRight; ++x)
            nDiffering += face.pixel(x, y) != background.pixel(x, y);
    EXPECT_EQ(nDiffering, 0);

    pEdit->Show(true, true);
    EXPECT_EQ(face.pixel(pEdit->m_nRight, pEdit->m_nBottom), wFrame) << "shown again, framed again";
}

// A division of 24 clubs shows 16 rows under their column headers; the bar
// beside the list stands on the screen and its arrow brings the last clubs
// into view.
TEST_F(NewGameScreenTest, EveryClubOfALargeDivisionCanBeReached)
{
    NameTwoManagers();
    CClientNewGame& screen = NewGameScreen();
    auto* pList = dynamic_cast<CXListBox*>(screen.FindControl(CClientNewGame::ID_CLUB_LIST));
    auto* pBar = dynamic_cast<CXScrollBar*>(screen.FindControl(CClientNewGame::ID_SCROLL_BAR));
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(pBar, nullptr);
    ASSERT_GT(pList->GetCount(), CClientNewGame::kMaxRows) << "the first division holds more clubs than rows";
    EXPECT_EQ(pList->Height(), CClientNewGame::kMaxRows * CClientNewGame::kRowHeight);
    for (uint16_t wHeader : {TXT_CLUB, TXT_MANAGER_OF_CLUB, TXT_CLUB_TARGET, TXT_CLUB_BALANCE}) {
        const CXControl* pHeader = screen.FindControl(wHeader);
        ASSERT_NE(pHeader, nullptr) << wHeader;
        EXPECT_TRUE(pHeader->m_bVisible) << wHeader;
        EXPECT_LE(pHeader->m_nBottom, pList->m_nTop) << "a header stands above its column";
    }
    // Each club's balance is the whole sum the title bar will show.
    for (int i = 0; i < pList->GetCount(); ++i) {
        const CClubDatabase* pClub = m_game.GetDatabase()->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(i)));
        ASSERT_NE(pClub, nullptr);
        char szCell[LISTBOX_ROW_TEXT_SIZE] = {};
        pList->GetColumnText(i, 3, szCell);
        EXPECT_EQ(std::string(szCell), FormatMoney(pClub->m_nBankBalance, 0, 0, MONEY_AS_STORED, 0, 1));
    }
    EXPECT_TRUE(pBar->m_bVisible);
    EXPECT_LE(pBar->m_nRight, 640) << "the bar is inside the screen";
    ASSERT_NE(pBar->DownButton(), nullptr);
    EXPECT_TRUE(pBar->DownButton()->m_bVisible);
    const CXButton* pDown = pBar->DownButton();
    for (int i = 0; i < pList->GetCount(); ++i) {
        const int x = (pDown->m_nLeft + pDown->m_nRight) / 2, y = (pDown->m_nTop + pDown->m_nBottom) / 2;
        screen.OnLButtonDown(0, x, y);
        screen.OnLButtonUp(0, x, y);
    }
    EXPECT_EQ(pList->GetFirstVisible(), pList->GetCount() - CClientNewGame::kMaxRows) << "the last club came into view";
    Shoot("newgame-scrolled.png");
}

// The balances stand before any other money of the game: their header names
// the currency they are written in, whole, whichever the options choose.
TEST_F(NewGameScreenTest, TheBalancesHeaderNamesTheirCurrency)
{
    NameTwoManagers();
    CClientNewGame& screen = NewGameScreen();
    auto* pList = dynamic_cast<CXListBox*>(screen.FindControl(CClientNewGame::ID_CLUB_LIST));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->ColumnCaption(3), "Balance (Pounds)");
    Shoot("newgame-balance-header.png");
    const std::pair<uint8_t, const char*> named[] = {
        {1, "Balance (Lire)"}, {2, "Balance (Francs)"}, {4, "Balance (Pesetas)"}};
    OptionValues values = m_game.GetOptions();
    for (const auto& [nCurrency, pszCaption] : named) {
        values.m_nCurrency = nCurrency;
        ASSERT_TRUE(m_game.ApplyOptions(values));
        screen.FillClubList();
        EXPECT_EQ(pList->ColumnCaption(3), pszCaption);
        EXPECT_EQ(CutHeaders(*pList), std::vector<std::string>{}) << pszCaption;
    }
    // The other columns keep their own captions.
    EXPECT_EQ(pList->ColumnCaption(0), "Club");
}

// When the turn passes to the second manager, his home screen's first-visit
// help waits until he has answered the message that names him: opened over
// the message it would hide it and take its answer.
TEST_F(NewGameScreenTest, TheNextManagersHelpWaitsForTheMessageThatNamesHim)
{
    NameTwoManagers();
    for (int nManager = 0; nManager < 2; ++nManager) {
        g_pNavigationBar->OnClicked(CGameNavigationBar::ID_START_NEW_GAME);
        if (GetGameMessageBox() && GetGameMessageBox()->IsOnStack())
            GetGameMessageBox()->Close();
    }
    Frame();
    ASSERT_EQ(g_pCurrentClient->m_wScreenID, SCREEN_FOOTBALL_TODAY);
    ASSERT_EQ(CXPopup::TopPopup(), nullptr);
    m_game.SetAutoHelp(true);
    ASSERT_NE(g_pHelpPopup, nullptr);

    g_pNavigationBar->ContinueGame();
    ASSERT_EQ(m_game.GetDatabase()->GetCurrentHumanIndex(), 1) << "the turn passed to the second manager";
    Frame();
    ASSERT_EQ(g_pCurrentClient->m_wScreenID, SCREEN_FOOTBALL_TODAY);
    Frame();
    EXPECT_EQ(CXPopup::TopPopup(), GetGameMessageBox()) << "the message naming him is on top";
    EXPECT_FALSE(g_pHelpPopup->IsOnStack());
    GetGameMessageBox()->Close();
    Frame();
    EXPECT_TRUE(g_pHelpPopup->IsOnStack()) << "the help opens once the message is answered";
    EXPECT_EQ(CXPopup::TopPopup(), g_pHelpPopup);
}

TEST(StartupLanguage, TheLanguagesCountryIsFoundInItsName)
{
    const std::pair<const char*, int> cases[] = {
        {"English", 0}, {"french", 2}, {"GERMAN", 4}, {"Italian", 3}, {"Spanish", 5}, {"Gaelic", 0}, {"", 0},
        {"GERMAN-FRENCH", 2},
    };
    for (const auto& [pszLanguage, nIndex] : cases)
        EXPECT_EQ(CClientStartup::LanguageCountryIndex(pszLanguage), nIndex) << pszLanguage;
}

}  // namespace
