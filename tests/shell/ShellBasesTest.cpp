// The game's screen and popup bases, the screen names and the navigation
// bar's refusals, on a started game object with its bars.
#include "LogCapture.h"

#include "shell/CGame.h"
#include "shell/CGameClient.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"
#include "shell/CTableText.h"
#include "shell/CFormScript.h"
#include "tools/scriptkit/ScriptCompiler.h"
#include "xframework/CXListBox.h"

#include "common/ShellServices.h"

#include "platform/DeviceContext.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "xframework/CXButton.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"
#include "xframework/CXTreeView.h"

#include "StartedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A start screen of the shell alone: the bars in their start-up modes.
class BareStartScreen : public CGameClient {
public:
    // The names test expects GetScreenObject(1) to be null, so this screen shares its number with
    // no registered screen.
    BareStartScreen() { m_wScreenID = 1; }
    bool OnInitDialog() override
    {
        // Mode 0 set here on both bars is what the first fixture test reads back once the game has
        // started.
        g_pNavigationBar->SetMode(0);
        g_pTitlebar->SetMode(0);
        return CGameClient::OnInitDialog();
    }
};

class ShellBases : public StartedGame {
protected:
    ShellBases() : StartedGame(m_start) {}

    // Lives as long as the fixture, so tests that moved to another screen put g_pCurrentClient
    // back to it before TearDown ends the game.
    BareStartScreen m_start;
};

class PlainPopup : public CGamePopup {
public:
    // The number must be set before Open: the log line on entering names the popup by it, and the
    // help popup's F1 rule is tested through it.
    PlainPopup(uint16_t wID)
    {
        m_wScreenID = wID;
        SetClientRect(200, 150, 300, 200);
    }
};

TEST(ScreenNames, EveryIdHasItsName)
{
    // The cases sit on the edges: 94 and 98 lie inside the table but name no screen, 99 is the
    // last name, and 100, -1 and 65535 fall outside. 65535 is what -1 becomes in a 16-bit number,
    // so it has to be refused as well.
    const std::pair<int, const char*> cases[] = {
        {0, "Client Footballtoday"},       {41, "Client Archives Endofseason"}, {58, "Pop Loadgame"},
        {84, "Client Titlebar"},           {85, "Client Navigationbar"},        {88, "Pop Select Penalty Takers,"},
        {94, "Not Valid Screen"},          {98, "Not Valid Screen"},            {99, "Client General"},
        {100, "Error - MAX_SCREENID"},     {-1, "Error - MAX_SCREENID"},        {65535, "Error - MAX_SCREENID"},
    };
    for (const auto& [nID, pszName] : cases)
        EXPECT_STREQ(GetScreenName(nID), pszName) << nID;
    // A number can be in range and still have no screen object; callers have to expect null.
    EXPECT_EQ(GetScreenObject(1), nullptr);
    EXPECT_EQ(GetScreenObject(42), nullptr);
    // Each object must carry the number it is looked up by, or the bar and the log would take it
    // for another screen.
    for (int nID : {0, 2, 41, 93})
        EXPECT_EQ(GetScreenObject(nID)->m_wScreenID, nID);
}

TEST(ScreenNames, FunctionKeysOpenTheirScreens)
{
    // The codes of F1 to F12 follow one another, so VK_F1 + 5 is F6 and VK_F1 + 10 is F11. F1, F11
    // and F12 open no main screen and give -1, which leaves F2 to F10, the nine keys shown on the
    // tree's top rows.
    const std::pair<uint32_t, int> cases[] = {{plat::VK_F1, -1},     {plat::VK_F1 + 1, 0}, {plat::VK_F1 + 2, 4},
                                              {plat::VK_F1 + 5, 21}, {plat::VK_F10, 38},   {plat::VK_F1 + 10, -1},
                                              {plat::VK_F12, -1}};
    for (const auto& [key, nScreen] : cases)
        EXPECT_EQ(GetFunctionKeyScreen(key), nScreen) << key;
}

TEST_F(ShellBases, TheStartScreenShowsTheBarsInTheirStartUpModes)
{
    EXPECT_EQ(g_pNavigationBar->GetMode(), 0);
    EXPECT_EQ(g_pTitlebar->GetMode(), 0);
    // Without a saved game to continue the menu's continue is out of use.
    const auto* pContinue = dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_CONTINUE_LAST_SAVE));
    // The cast gives null both for a missing control and for one of another kind, so this stops
    // the test before either is read.
    ASSERT_NE(pContinue, nullptr);
    EXPECT_EQ(pContinue->m_bDisabled, 1);
    EXPECT_EQ(pContinue->m_bVisible, 0);
}

TEST_F(ShellBases, BottomButtonsRunRightToLeftAndAnEighthStartsAgain)
{
    LogCapture log;
    CGameClient* pScreen = GetScreenObject(SCREEN_CLUB_GENERAL);
    // Called directly and not through a change of screen, so the test itself has to pair it with
    // OnDestroy below.
    pScreen->OnInitDialog();
    // Each button stands 90 pixels left of the one before: 548, 458 and so on down to 548 - 6 * 90
    // = 8. An eighth would start at -82, off the screen, so the row begins again at 548 and the
    // log says so.
    for (int nExpected : {548, 458, 368, 278, 188, 98, 8})
        EXPECT_EQ(pScreen->AddBottomButton(884)->m_nLeft, nExpected);
    // Checked before the eighth button is added, as the log keeps what it has caught and could not
    // tell later which button caused the message.
    EXPECT_FALSE(log.Contains("Too Many Bottom Buttons"));
    EXPECT_EQ(pScreen->AddBottomButton(884)->m_nLeft, 548);
    EXPECT_TRUE(log.Contains("[CGameClient::AddBottomButton] Too Many Bottom Buttons Added!"));
    EXPECT_TRUE(log.Contains("Entering Client Club General"));
    pScreen->OnDestroy();
    EXPECT_TRUE(log.Contains("Leaving Client Club General"));
}

TEST_F(ShellBases, PopupKeysAndButtons)
{
    LogCapture log;
    PlainPopup popup(SCREEN_HELP_POPUP);
    ASSERT_TRUE(popup.Open());
    EXPECT_TRUE(log.Contains("Entering Popup Pop Help"));
    // A popup's buttons run the other way from a screen's: from 8 to the right in steps of 90,
    // with their tops 32 pixels above the popup's lower edge.
    for (int nExpected : {8, 98, 188}) {
        CXButton* pButton = popup.AddButton(1000);
        EXPECT_EQ(pButton->m_nLeft, nExpected);
        EXPECT_EQ(pButton->m_nTop, popup.Height() - 32);
    }
    // F1 in the help popup opens nothing over it.
    popup.OnKeyUp(plat::VK_F1, 1, 0);
    // A second help popup would have become the top one, so comparing the top with this popup
    // shows that nothing was opened.
    EXPECT_EQ(CXPopup::TopPopup(), &popup);
    // Return without an OK button closes it.
    popup.OnKeyUp(plat::VK_RETURN, 1, 0);
    // The popup is a local object, so it has to leave the popup stack before the function ends, or
    // the stack would keep a pointer to a dead object.
    EXPECT_FALSE(popup.IsOnStack());

    PlainPopup withOk(SCREEN_OPTIONS_POPUP);
    ASSERT_TRUE(withOk.Open());
    withOk.AddButton(CGamePopup::kOkButtonID)->Show(true, false);
    withOk.OnKeyUp(plat::VK_RETURN, 1, 0);
    // With an OK button present, Return counts as pressing it and leaves its number as the result.
    // Whether the popup is still open at this point is not checked, only that it is gone after
    // Escape.
    EXPECT_EQ(withOk.m_dwResultID, CGamePopup::kOkButtonID);
    withOk.OnKeyUp(plat::VK_ESCAPE, 1, 0);
    EXPECT_FALSE(withOk.IsOnStack());
}

// A popup's report list: each text of the script whose conditions hold, as
// white rows wrapped to the list's width, seven texts at most.
TEST_F(ShellBases, APopupListsItsScriptedTextsWrappedAndAtMostSeven)
{
    // Only kHeld is given to the script as an event below, so entries asking for kNotHeld have a
    // condition that fails.
    constexpr uint16_t kHeld = 93, kNotHeld = 94;
    const std::string words = "a report long enough to take more than one row of a narrow list";
    std::string source = "script Report.fmc\n";
    // Nine entries, of which entry 1 fails: eight hold, one more than the list takes. Each text
    // starts with its own number, so the rows can be traced back to their entries.
    for (int i = 0; i < 9; ++i)
        source +=
            "entry " + std::to_string(i == 1 ? kNotHeld : kHeld) + "\ntext " + std::to_string(i) + " " + words + "\n";
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "brellox_report_script.txt";
    // The stream is a temporary, closed at the end of this statement, so the compiler below reads
    // a complete file.
    std::ofstream(path) << source;
    std::string name, error;
    std::vector<uint8_t> bytes;
    // Compiles the source into bytes in memory; the file is no longer needed after this and is
    // removed before the script is loaded.
    ASSERT_TRUE(tools::compileFormScript(path.string(), name, bytes, error)) << error;
    std::filesystem::remove(path);
    CFormScript script;
    ASSERT_TRUE(script.LoadFromBytes(bytes, true, error)) << error;
    script.SetEventToken(kHeld);

    PlainPopup popup(SCREEN_OPTIONS_POPUP);
    ASSERT_TRUE(popup.Open());
    // The static cast is not checked at run time; it holds because the control is asked for as
    // XCONTROL_LISTBOX.
    auto* pList = static_cast<CXListBox*>(popup.AddControl(XCONTROL_LISTBOX, 10, 10, 160, 190, 900, nullptr));
    ASSERT_NE(pList, nullptr);
    pList->SetUp(12, 2, g_hSmallFont, 0, true, nullptr, false, nullptr, false, 0, false, false, false);
    // The result counts texts, not rows: seven here, while the list holds more rows because the
    // long texts wrap.
    EXPECT_EQ(popup.AddScriptedTextsToList(pList, script, ITEMTEXTPARAMETERS{}, 0), CGamePopup::kMaxScriptedTexts);
    EXPECT_GT(pList->GetCount(), CGamePopup::kMaxScriptedTexts) << "long texts take several rows";
    std::string text;
    for (int i = 0; i < pList->GetCount(); ++i) {
        char szRow[LISTBOX_ROW_TEXT_SIZE] = {};
        pList->GetString(i, szRow);
        // Rows are joined with a space, so a number that ends a row is still followed by one and
        // the searches for "* 0 " and the like work wherever the wrapping falls.
        text += std::string(szRow) + " ";
        EXPECT_EQ(pList->GetRowColour(i), 0xFFFFFFu);
    }
    // Texts 0 and 2 to 7: the one whose condition fails and the eighth held are left out.
    for (const char* pszFirst : {"* 0 ", "* 2 ", "* 7 "})
        EXPECT_NE(text.find(pszFirst), std::string::npos) << text;
    for (const char* pszLeft : {"* 1 ", "* 8 "})
        EXPECT_EQ(text.find(pszLeft), std::string::npos) << text;
    // Without a list nothing is added and the count is 0.
    EXPECT_EQ(popup.AddScriptedTextsToList(nullptr, script, ITEMTEXTPARAMETERS{}, 0), 0);
    popup.Close();
}

TEST_F(ShellBases, TheNavigationBarRefusesScreensWithoutAMainObject)
{
    LogCapture log;
    // Both calls are forced, which shows that forcing does not get past the check for a screen
    // object.
    g_pNavigationBar->OnClientChange(SCREEN_STARTUP, true);
    g_pNavigationBar->OnClientChange(SCREEN_LOAD_GAME_POPUP, true);
    EXPECT_EQ(g_pNextClient, nullptr);
    EXPECT_TRUE(log.Contains("CGameNavigationBar::OnClientChange - Unhandled Screen"));

    // Back and forward with nothing behind or ahead do nothing.
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_BACK);
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_FORWARD);
    EXPECT_EQ(g_pNextClient, nullptr);

    // A change is written into the history, and back returns to it.
    g_pNavigationBar->OnClientChange(SCREEN_FINANCE_GENERAL, false);
    // OnClientChange only notes the wanted screen in g_pNextClient; the switch itself happens in
    // the next Update, which also clears the note.
    ASSERT_EQ(g_pNextClient, GetScreenObject(SCREEN_FINANCE_GENERAL));
    m_game.Update();
    g_pNavigationBar->OnClientChange(SCREEN_GROUND_GENERAL, false);
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_GROUND_GENERAL));
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_BACK);
    // The history now holds the finances followed by the ground, and back moves the place in it
    // without dropping the ground, so forward can still reach it.
    EXPECT_EQ(g_pNextClient, GetScreenObject(SCREEN_FINANCE_GENERAL));
    m_game.Update();
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_FORWARD);
    EXPECT_EQ(g_pNextClient, GetScreenObject(SCREEN_GROUND_GENERAL));
    m_game.Update();
    // The same screen again changes nothing unless forced.
    g_pNavigationBar->OnClientChange(SCREEN_GROUND_GENERAL, false);
    // The Update before this cleared the pending screen, so null means the call asked for no
    // change.
    EXPECT_EQ(g_pNextClient, nullptr);
    // The test closes the screen it leaves open and puts the fixture's own back, without going
    // through the bar and its history.
    g_pCurrentClient->OnDestroy();
    g_pCurrentClient = &m_start;
}

}  // namespace

namespace {

TEST_F(ShellBases, KitsTakeTheirColoursAndACellBeyondTheStripDrawsTheFirst)
{
    // Draws one cell on a fresh black surface and returns its pixels row by row, so the pixel at
    // x, y is found at y * 24 + x. Colours are COLORREFs with red in the lowest byte: 0xC04000 is
    // a blue, 0x0000FF red, 0x00FFFF yellow and 0x00A000 green.
    auto draw = [](int nCell, COLORREF crFirst, COLORREF crSecond) {
        auto pSurface = std::make_unique<CXSurface>();
        // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and this
        // lambda returns one.
        EXPECT_NE(pSurface->Create(24, 24, true, false), nullptr);
        // Starting from 0 makes pixels the icon leaves alone read 0, which the corner check relies
        // on.
        pSurface->Fill(0);
        CGameTitlebar::DrawIcon(pSurface.get(), nCell, 0, 0, crFirst, crSecond, true);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                pixels.push_back(pSurface->m_pSurface->pixel(x, y));
        return pixels;
    };
    const auto blue = draw(0, 0xC04000, 0x0000FF);
    EXPECT_EQ(draw(7, 0xC04000, 0x0000FF), blue);
    EXPECT_EQ(draw(-1, 0xC04000, 0x0000FF), blue);
    // The shirt's body takes the first colour, its sleeves the second; the
    // ground around it stays as it was.
    const auto yellow = draw(0, 0x00FFFF, 0x0000FF);
    // The points are x 12, y 15 for the body, x 3, y 6 for a sleeve and x 0, y 23 for the lower
    // left corner.
    const size_t nBody = 15 * 24 + 12, nSleeve = 6 * 24 + 3, nCorner = 23 * 24 + 0;
    // Only the first colour differs between these two drawings, so the body has to change and the
    // sleeve has to stay. The drawing with a green second colour then proves the reverse for the
    // sleeve.
    EXPECT_NE(yellow[nBody], blue[nBody]);
    EXPECT_EQ(yellow[nSleeve], blue[nSleeve]);
    EXPECT_NE(draw(0, 0x00FFFF, 0x00A000)[nSleeve], yellow[nSleeve]);
    EXPECT_EQ(blue[nCorner], 0);
}

TEST_F(ShellBases, TheTreesTopRowsShowTheirFunctionKeys)
{
    const auto* pTree = dynamic_cast<CXTreeView*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_TREE));
    ASSERT_NE(pTree, nullptr);
    int nTopRow = 0;
    for (int i = 0; i < pTree->GetCount(); ++i) {
        const CXTreeView::Item* pItem = pTree->GetItemAt(i);
        // Rows below the top level carry no picture; only headings have a function key.
        if (pItem->byLevel != 0) {
            EXPECT_TRUE(pItem->Images.empty()) << pItem->szText;
            continue;
        }
        // F2 is the first cell of the key strip, F3 the second, and so on.
        ASSERT_EQ(pItem->Images.size(), 1u) << pItem->szText;
        ASSERT_NE(pItem->Images[0].pImage, nullptr);
        // The cells are 14 pixels wide, so the third heading, for F4, starts at 28 in the strip.
        EXPECT_EQ(pItem->Images[0].pImage->m_nFirstX, 14 * nTopRow) << pItem->szText;
        EXPECT_EQ(pItem->Images[0].pImage->m_nFrameWidth, 14);
        EXPECT_EQ(pItem->Images[0].wX, 0x80);
        ++nTopRow;
    }
    // Nine headings for F2 to F10. The count also keeps an empty tree from passing, as the loop
    // would then check nothing.
    EXPECT_EQ(nTopRow, 9);
}

TEST_F(ShellBases, TheTreeShowsEveryScreenOfTheGroupItOpens)
{
    auto* pTree = dynamic_cast<CXTreeView*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_TREE));
    ASSERT_NE(pTree, nullptr);
    // The screens outlive the test: the screen history keeps pointers to them.
    static BareStartScreen s_table, s_endOfSeason;
    // The two screens take the numbers of real ones, so the bar opens the matching groups without
    // the real screens being initialised.
    s_table.m_wScreenID = SCREEN_TABLES_LEAGUE;
    s_endOfSeason.m_wScreenID = SCREEN_LAST_MAIN;
    auto shownTexts = [&] {
        std::vector<std::string> texts;
        // RowIDs lists the rows on show from the top down, so a row that is closed away or
        // scrolled out is missing from the texts.
        for (int nID : pTree->RowIDs())
            texts.emplace_back(pTree->FindItem(nID)->szText);
        return texts;
    };
    // The largest group open, then the last group's last screen, as the
    // continue that turns the season does.
    g_pNavigationBar->SetNextClient(&s_table, 0);
    g_pNavigationBar->SetNextClient(&s_endOfSeason, 0);
    const std::vector<std::string> shown = shownTexts();
    for (const char* pszScreen : {"Mail", "Newspaper", "Scrapbook", "End of Season"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), pszScreen), shown.end()) << pszScreen;
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "League Table"), shown.end()) << "the earlier group stays open";
    EXPECT_EQ(shown.front(), "Football Today");
    // Replaces the pending screen with the fixture's own, so no later step switches to the last
    // stand-alone one.
    g_pNextClient = &m_start;
}

// The tree on screen is the tree as it stands after each change of screen:
// drawing it again changes no pixel.
TEST_F(ShellBases, TheTreeIsDrawnOpenAtTheNewScreensRow)
{
    auto* pTree = dynamic_cast<CXTreeView*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_TREE));
    ASSERT_NE(pTree, nullptr);
    // A reference to the bar's own surface, so each call of treePixels reads what is drawn at that
    // moment.
    const plat::Surface& surface = *g_pNavigationBar->m_pDrawingSurface->m_pSurface;
    auto treePixels = [&] {
        std::vector<uint16_t> pixels;
        for (int y = pTree->m_nTop; y < pTree->m_nBottom; ++y)
            for (int x = pTree->m_nLeft; x < pTree->m_nRight; ++x)
                pixels.push_back(surface.pixel(x, y));
        return pixels;
    };
    // Each step depends on the one before: back needs the league table and the finances in the
    // history, and forward needs the step back.
    const struct {
        const char* pszStep;
        std::function<void()> step;
        int nScreen;
    } steps[] = {
        {"the league table", [] { g_pNavigationBar->OnClientChange(SCREEN_TABLES_LEAGUE, false); }, SCREEN_TABLES_LEAGUE},
        {"the finances", [] { g_pNavigationBar->OnClientChange(SCREEN_FINANCE_GENERAL, false); }, SCREEN_FINANCE_GENERAL},
        {"back", [] { g_pNavigationBar->OnClicked(CGameNavigationBar::ID_BACK); }, SCREEN_TABLES_LEAGUE},
        {"forward", [] { g_pNavigationBar->OnClicked(CGameNavigationBar::ID_FORWARD); }, SCREEN_FINANCE_GENERAL},
    };
    for (const auto& s : steps) {
        s.step();
        m_game.Update();
        // Turns a screen number into the tree's item number, which is not the row's position on
        // the screen.
        const int nRow = g_pNavigationBar->FindItemByData(s.nScreen);
        EXPECT_EQ(pTree->GetCurrentID(), nRow) << s.pszStep;
        EXPECT_EQ(pTree->IsItemVisible(nRow), 1) << s.pszStep;
        // The pixels have to be taken before Redraw, which would cover up any difference left by
        // the change of screen.
        const std::vector<uint16_t> shown = treePixels();
        pTree->Redraw();
        // Compared inside EXPECT_TRUE, so a failure names the step and does not print pixel
        // values.
        EXPECT_TRUE(shown == treePixels()) << s.pszStep << ": the tree was not drawn as it stands";
    }
    g_pCurrentClient->OnDestroy();
    g_pCurrentClient = &m_start;
}

// A click on a heading's text opens the heading's own screen, as the help
// says, whichever group was open before; a click on its mark only opens or
// closes the group.
TEST_F(ShellBases, AClickOnAHeadingOpensItsScreen)
{
    auto* pTree = dynamic_cast<CXTreeView*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_TREE));
    ASSERT_NE(pTree, nullptr);
    // Clicks the row of a screen as a person would and then lets the game act on it. A failing
    // ASSERT in here leaves only the lambda, not the whole test.
    auto clickRow = [&](int nScreen, bool bOnMark) {
        const int nItem = g_pNavigationBar->FindItemByData(nScreen);
        const std::vector<int> rows = pTree->RowIDs();
        const auto it = std::find(rows.begin(), rows.end(), nItem);
        ASSERT_NE(it, rows.end()) << nScreen << " is not on the tree";
        // The row's place among those on show gives its height on the bar: the third row starts
        // two row heights below the tree's top, and 4 more pixels land inside it.
        const int y = pTree->m_nTop + static_cast<int>(it - rows.begin()) * pTree->m_nRowHeight + 4;
        // The mark is hit 4 pixels from the tree's left edge, the text 6 pixels after its own
        // start, which depends on the item.
        const int x = pTree->m_nLeft + (bOnMark ? 4 : pTree->TextLeft(pTree->FindItem(nItem)) + 6);
        // The button goes down and up at the same point, which makes a full click; Update then
        // carries out any change of screen.
        g_pNavigationBar->OnLButtonDown(0, x, y);
        g_pNavigationBar->OnLButtonUp(0, x, y);
        m_game.Update();
    };
    g_pNavigationBar->OnClientChange(SCREEN_TABLES_LEAGUE, false);
    m_game.Update();
    ASSERT_EQ(g_pCurrentClient->m_wScreenID, SCREEN_TABLES_LEAGUE);
    const int nClub = g_pNavigationBar->FindItemByData(SCREEN_CLUB_GENERAL);
    clickRow(SCREEN_CLUB_GENERAL, true);
    EXPECT_EQ(g_pCurrentClient->m_wScreenID, SCREEN_TABLES_LEAGUE) << "the mark opens the group only";
    // Together with the check before it: the group opened, yet the current screen stayed.
    EXPECT_EQ(pTree->FindItem(nClub)->bExpanded, 1);
    // The second heading is clicked while the first one's group is open, so opening must not
    // depend on the group left behind.
    for (int nScreen : {SCREEN_CLUB_GENERAL, SCREEN_TRANSFER_MARKET}) {
        clickRow(nScreen, false);
        EXPECT_EQ(g_pCurrentClient->m_wScreenID, nScreen);
        EXPECT_EQ(pTree->IsItemVisible(pTree->GetCurrentID()), 1) << nScreen;
    }
    g_pCurrentClient->OnDestroy();
    g_pCurrentClient = &m_start;
}

// The width of a text in a font, as the controls measure it.
int TextWidth(plat::Font* pFont, const char* pszText)
{
    // A missing font or text gives -1, a width no real text has.
    return pFont && pszText ? pFont->textWidth(pszText, static_cast<int>(std::strlen(pszText))) : -1;
}

TEST_F(ShellBases, TheBarsTextsFitTheirPlaces)
{
    using Nav = CGameNavigationBar;
    for (uint32_t dwID : {Nav::ID_QUIT, Nav::ID_SAVE, Nav::ID_COMPARE, Nav::ID_OPTIONS, Nav::ID_PRINT, Nav::ID_HELP,
                          Nav::ID_SECOND_QUESTION, Nav::ID_BACK, Nav::ID_FORWARD}) {
        const auto* pButton = dynamic_cast<const CXButton*>(g_pNavigationBar->FindControl(dwID));
        ASSERT_NE(pButton, nullptr) << dwID;
        ASSERT_TRUE(pButton->Caption()[0]) << dwID;
        // Leaves at least 4 pixels of the button's width free beside the caption.
        EXPECT_LE(TextWidth(pButton->m_hFont, pButton->Caption()), pButton->Width() - 4) << pButton->Caption();
    }
    // Every progress text in the read-out under the lights.
    const auto* pText = dynamic_cast<const CXStatic*>(g_pNavigationBar->FindControl(Nav::ID_PROGRESS_TEXT));
    ASSERT_NE(pText, nullptr);
    int nCount = 0;
    const char* const* ppszTexts = GetTableTextSet(140, &nCount);
    // Without this an empty set would pass, as the loop would measure nothing.
    ASSERT_GT(nCount, 0);
    for (int i = 0; i < nCount; ++i) {
        // The set may have gaps, null or empty, which have no width to check.
        if (ppszTexts[i] && ppszTexts[i][0]) {
            EXPECT_LE(TextWidth(pText->m_hFont, ppszTexts[i]), pText->Width() - 2 * pText->m_nLeftMargin) << ppszTexts[i];
        }
    }
    // The tree's top rows end before their function keys' icons, the rows
    // under them inside the tree.
    const auto* pTree = dynamic_cast<CXTreeView*>(g_pNavigationBar->FindControl(Nav::ID_TREE));
    ASSERT_NE(pTree, nullptr);
    for (int i = 0; i < pTree->GetCount(); ++i) {
        const CXTreeView::Item* pItem = pTree->GetItemAt(i);
        // An item's own font goes before the tree's, so a heading is measured in the font it is
        // given.
        const int nRight = pTree->TextLeft(pItem) + TextWidth(pItem->hFont ? pItem->hFont : pTree->m_hFont, pItem->szText);
        // With an icon at 128 the text may end at 126 at the latest; rows without an icon may use
        // the tree's width less its last pixels.
        EXPECT_LT(nRight, pItem->Images.empty() ? pTree->Width() - 2 : pItem->Images[0].wX - 1) << pItem->szText;
    }
}

TEST_F(ShellBases, TheProgressReadOutDrawsOnlyOnAChangeAndTheGameAtMostOnceAnInterval)
{
    CGameNavigationBar& bar = *g_pNavigationBar;
    auto pixel = [&](int x, int y) { return bar.m_pDrawingSurface->m_pSurface->pixel(x, y); };
    // The lambda above reads the surface only when called, so this check still comes before the
    // first pixel is read.
    ASSERT_TRUE(bar.m_pDrawingSurface && bar.m_pDrawingSurface->m_pSurface);

    // Kept from before anything is drawn, to prove at the end that taking the bar away restores
    // the ground under it.
    const uint16_t wBeforeLeft = pixel(24, 109);
    EXPECT_FALSE(bar.ShowProgress("Loading", 40, false)) << "not shown";
    EXPECT_TRUE(bar.ShowProgress("Loading", 0, true));
    // The two points lie near either end of the bar. At 40 per cent the fill is about 47 of 118
    // pixels wide, so it passes x 24 and stops well short of x 136.
    const uint16_t wEmptyLeft = pixel(24, 109), wEmptyRight = pixel(136, 109);
    EXPECT_TRUE(bar.ShowProgress("Loading", 40, true));
    EXPECT_EQ(bar.GetLastProgress(), 40);
    EXPECT_EQ(bar.GetMessage(), "Loading");
    // The bar covers 40 per cent of its 118 pixels from the left.
    EXPECT_NE(pixel(24, 109), wEmptyLeft);
    EXPECT_EQ(pixel(136, 109), wEmptyRight);

    // 40.3 rounds to the 40 already shown, so nothing is drawn; 40.6 rounds to 41 and is. A new
    // text alone is also enough to draw again.
    EXPECT_FALSE(bar.ShowProgress("Loading", 40.3, true)) << "the same rounded share and text";
    EXPECT_TRUE(bar.ShowProgress("Loading", 40.6, true));
    EXPECT_TRUE(bar.ShowProgress("Saving", 40.6, true));
    EXPECT_EQ(bar.GetMessage(), "Saving");
    // Shares above 100 are held at 100, and one that is not a number counts as 0.
    EXPECT_TRUE(bar.ShowProgress("Saving", 250, true));
    EXPECT_EQ(bar.GetLastProgress(), 100);
    EXPECT_NE(pixel(136, 109), wEmptyRight);
    EXPECT_TRUE(bar.ShowProgress("Saving", std::nan(""), true));
    EXPECT_EQ(bar.GetLastProgress(), 0);

    // The game's read-out takes its text from table set 140 by the low byte.
    const auto beforeDrawn = std::chrono::steady_clock::now();
    // 256 + 17 is 273, whose low byte is 17, so the text is number 17 of the set.
    m_game.ShowProgress(50, 256 + 17, true, false);
    ASSERT_NE(GetTableText(140, 17), nullptr);
    EXPECT_EQ(bar.GetMessage(), GetTableText(140, 17));
    EXPECT_EQ(bar.GetLastProgress(), 50);
    // The world's long steps report through the same read-out: a new figure
    // is drawn once the interval has passed, a step done at once.
    ProgressCallback(75, 17, 1, 0);
    // The clock was read before the first drawing, so the time measured is never shorter than the
    // real gap. On a slow machine the interval may have passed, and the check is then skipped
    // instead of failing.
    if (std::chrono::steady_clock::now() - beforeDrawn < CGame::kProgressShowInterval) {
        EXPECT_EQ(bar.GetLastProgress(), 50) << "drawn again within the interval";
    }
    ProgressCallback(100, 17, 1, 0);
    EXPECT_EQ(bar.GetLastProgress(), 100) << "a step done is drawn whole";
    // The 10 milliseconds on top put the next report clearly past the interval. It is also lower
    // than the last one, which shows that figures may go down.
    std::this_thread::sleep_for(CGame::kProgressShowInterval + std::chrono::milliseconds(10));
    ProgressCallback(75, 17, 1, 0);
    EXPECT_EQ(bar.GetLastProgress(), 75);
    // The step's last report takes the read-out away at once; the next
    // step's first report puts it up at once.
    ProgressCallback(100, 17, 0, 0);
    // -1 stands for no read-out on show, which tells it apart from a step at 0 per cent.
    EXPECT_EQ(bar.GetLastProgress(), -1);
    ProgressCallback(30, 18, 1, 0);
    // No wait comes before this report: the interval holds back only a read-out that is already
    // up.
    EXPECT_EQ(bar.GetLastProgress(), 30);
    EXPECT_EQ(bar.GetMessage(), GetTableText(140, 18));
    // Taken away, bar and text.
    EXPECT_FALSE(bar.ShowProgress("", 100, false));
    EXPECT_EQ(bar.GetLastProgress(), -1);
    EXPECT_EQ(bar.GetMessage(), "");
    EXPECT_EQ(pixel(24, 109), wBeforeLeft);
}

}  // namespace
