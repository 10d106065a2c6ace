// The message box: its buttons by mode, the answer by button and key, the
// owner it reports to, its text, and the screens' and popups' handling of
// the answers.
#include "PopupGame.h"

#include "popups/CPopupMessageBox.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

#include "platform/Messages.h"
#include "shell/CGamePopup.h"
#include "shell/CTableText.h"
#include "xframework/CPrintJob.h"
#include "xframework/CXButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

using namespace popups_test;

// Drives a message box by calling its click and key handlers directly and checks who hears the
// answer. The fixture's screen collects answers in a list, each with a result and the number of
// the text item shown; the result is the id of the answering button, or zero when a key affirms
// nothing. Later tests put a popup or another screen in the fixture screen's place and look at
// what the answer makes them do. One test reads the drawn pixels back to check the layout of the
// text, and one calls the printing hooks.
class MessageBox : public PopupGame {
protected:
    // The visible buttons, by id, with their left edges.
    std::vector<std::pair<uint32_t, int>> Buttons() const
    {
        std::vector<std::pair<uint32_t, int>> buttons;
        // Controls that are not buttons and buttons that are hidden do not count, so the box may
        // hold more than a mode shows.
        for (int i = 0; i < m_box.GetControlCount(); ++i)
            if (const auto* pButton = dynamic_cast<const CXButton*>(m_box.GetControl(i)); pButton && pButton->m_bVisible)
                buttons.emplace_back(pButton->m_dwID, pButton->m_nLeft);
        return buttons;
    }

    CPopupMessageBox m_box;
};

// One opening of the box with a single answer to it, and what must be seen before and after.
struct Case {
    const char* pszName;
    int nMode;
    // Ids of additional buttons, handed over before the box opens.
    std::vector<uint32_t> extras;
    std::vector<std::pair<uint32_t, int>> buttons;
    // A click on this id, else a key.
    uint32_t dwClick;
    uint32_t key;
    // Zero stands for an answer that affirms nothing, such as Escape.
    uint32_t dwResult;
};

TEST_F(MessageBox, AnswersByButtonAndKey)
{
    using B = std::vector<std::pair<uint32_t, int>>;
    const std::vector<uint32_t> choices = {1163, 1164, 1165};
    // The choices stand 90 apart from 8 on, and 883 keeps the place at 290 that it has in a
    // question.
    const B three = {{883, 290}, {1163, 8}, {1164, 98}, {1165, 188}};
    // Escape and the Cancel button are told apart: the key reports 0, the button its own id 883.
    // Return reports 884 only where that button is offered, so with choices alone it gives 0.
    const Case cases[] = {
        {"notice, OK", 1, {}, {{884, 290}}, 884, 0, 884},
        {"notice, Return", 1, {}, {{884, 290}}, 0, plat::VK_RETURN, 884},
        {"notice, Escape", 1, {}, {{884, 290}}, 0, plat::VK_ESCAPE, 0},
        {"question, OK", 2, {}, {{884, 240}, {883, 290}}, 884, 0, 884},
        {"question, Cancel", 2, {}, {{884, 240}, {883, 290}}, 883, 0, 883},
        {"question, Return", 2, {}, {{884, 240}, {883, 290}}, 0, plat::VK_RETURN, 884},
        {"question, Escape", 2, {}, {{884, 240}, {883, 290}}, 0, plat::VK_ESCAPE, 0},
        {"choices, second", 3, choices, three, 1164, 0, 1164},
        {"choices, Cancel", 3, choices, three, 883, 0, 883},
        {"choices, Return without OK", 3, choices, three, 0, plat::VK_RETURN, 0},
        {"only the keys", 0, {}, {}, 0, plat::VK_ESCAPE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Emptied for each case, so that the count of one below proves this opening was answered
        // exactly once.
        m_screen.answers.clear();
        m_box.SetExtraButtons(c.extras);
        ASSERT_TRUE(m_box.Show(c.nMode, 2));
        EXPECT_EQ(CXPopup::TopPopup(), &m_box);
        auto buttons = Buttons();
        auto expected = c.buttons;
        // Both lists are sorted because the order in which the box holds its controls does not
        // matter here.
        std::sort(buttons.begin(), buttons.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected);
        for (const auto& [dwID, x] : buttons)
            EXPECT_EQ(m_box.FindControl(dwID)->m_nTop, CPopupMessageBox::kHeight - 32) << dwID;
        if (c.dwClick)
            m_box.OnClicked(c.dwClick);
        else
            m_box.OnKeyUp(c.key, 1, 0);
        EXPECT_FALSE(m_box.IsOnStack());
        ASSERT_EQ(m_screen.answers.size(), 1u);
        EXPECT_EQ(m_screen.answers[0].dwResult, c.dwResult);
        EXPECT_EQ(m_screen.answers[0].nTextItem, 2);
    }
    // The choices were for that opening only.
    ASSERT_TRUE(m_box.Show(2, 2));
    EXPECT_EQ(Buttons().size(), 2u);
    // A click elsewhere in a question leaves it open.
    m_box.OnClicked(1057 + 1000);
    EXPECT_TRUE(m_box.IsOnStack());
}

TEST_F(MessageBox, ShowsTheMessageOrTheCallersTextCentredInItsPanel)
{
    ASSERT_TRUE(m_box.Show(1, 39));
    EXPECT_EQ(m_box.GetText(), GetTableText(95, 39));
    EXPECT_FALSE(m_box.GetText().empty());
    m_box.Close();

    // A long text of the caller's wraps inside the box and sits in its middle.
    m_box.SetText("This is a long notice of the caller's own, long enough to need three lines in the box.");
    // The caller's text is set before the opening, and item 0 goes with it in place of a table
    // entry.
    ASSERT_TRUE(m_box.Show(1, 0));
    EXPECT_EQ(m_box.GetTextItem(), 0);
    Shoot("messagebox.png");
    CXSurface* pBack = m_box.m_pBackground;
    ASSERT_NE(pBack, nullptr);
    // The text colour is turned into the surface's own 16-bit value, so pixels can be compared for
    // equality.
    const uint16_t wText = static_cast<uint16_t>(pBack->ColorMatch(plat::RGB(255, 253, 173)));
    int nPitchBytes = 0;
    const uint16_t* pPixels = pBack->m_pSurface->lock(&nPitchBytes);
    ASSERT_NE(pPixels, nullptr);
    // The lock reports the row length in bytes, while the pointer steps in pixels of two bytes:
    // 640 bytes are 320 pixels.
    const int nPitch = nPitchBytes / 2;
    // The bounds start beyond any hit, so the first text pixel replaces all four; a right edge
    // still at -1 means that none was found.
    int nLeft = 9999, nRight = -1, nTop = 9999, nBottom = -1;
    for (int y = 30; y < pBack->GetHeight(); ++y)
        for (int x = 0; x < pBack->GetWidth(); ++x)
            if (pPixels[y * nPitch + x] == wText) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
    // Unlocked before the assertion, which leaves the test when it fails and would keep the
    // surface locked.
    pBack->m_pSurface->unlock();
    ASSERT_GE(nRight, 0) << "no text drawn";
    EXPECT_GE(nLeft, 11);
    EXPECT_LE(nRight, CPopupMessageBox::kWidth - 12);
    EXPECT_GT(nBottom - nTop, 20) << "the text did not wrap";
    // The middle of the text's rows may lie up to 4 pixels off the middle of the box.
    EXPECT_NEAR((nTop + nBottom) / 2.0, CPopupMessageBox::kHeight / 2.0, 4.0);
}

// A finished printing is told in the game's words, naming the file and its
// folder; the printed footer counts the pages in them too.
TEST_F(MessageBox, APrintingIsToldInTheGamesWordsWithItsFileAndFolder)
{
    ASSERT_NE(g_pfnPrinted, nullptr);
    // The hook gets one full path; the message must name the file and the folder separately.
    g_pfnPrinted("/home/ada/Documents/Corravin 3.pdf");
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_TRUE(pBox && pBox->IsOnStack());
    const std::string text = pBox->GetText();
    EXPECT_EQ(text, GameMessageWords(453, {"Corravin 3.pdf", "/home/ada/Documents"}));
    EXPECT_EQ(text.find("Printed to"), std::string::npos) << text;
    for (const char* pszPart : {"Corravin 3.pdf", "/home/ada/Documents"})
        EXPECT_NE(text.find(pszPart), std::string::npos) << pszPart << " in: " << text;
    pBox->Close();
    ASSERT_NE(g_pfnPrintPageText, nullptr);
    std::string words = GetTableText(95, 452);
    // Each pass fills the first "%s" still left, so the page goes in before the page count. The
    // single digit is expected padded to two places, " 1" beside "12".
    for (const char* pszNumber : {" 1", "12"})
        words.replace(words.find("%s"), 2, pszNumber);
    EXPECT_EQ(g_pfnPrintPageText(1, 12), words);
}

// A popup with the print button, counting its printing.
class PrintingPopup : public CGamePopup {
public:
    PrintingPopup()
    {
        m_wScreenID = SCREEN_OPTIONS_POPUP;
        SetPopupRect(200, 150, 400, 300);
    }
    bool OnInitDialog() override
    {
        DrawCaptionFrame(18);
        return CGamePopup::OnInitDialog();
    }
    void OnPrint() override { ++nPrinted; }
    int nPrinted = 0;
};

TEST_F(MessageBox, ThePrintQuestionOverAPopupAnswersThatPopup)
{
    PrintingPopup popup;
    ASSERT_TRUE(popup.Open());
    // The popup stays open through both rounds and its counter runs on: Escape leaves it at 0,
    // Return brings it to 1.
    for (const auto& [key, nPrinted] : {std::pair{plat::VK_ESCAPE, 0}, std::pair{plat::VK_RETURN, 1}}) {
        popup.OnClicked(CGamePopup::kPrintButtonID);
        ASSERT_EQ(CXPopup::TopPopup(), &m_box);
        EXPECT_EQ(m_box.GetTextItem(), CGamePopup::kPrintQuestion);
        if (key == plat::VK_RETURN)
            Shoot("print_question.png");
        m_box.OnKeyUp(key, 1, 0);
        EXPECT_EQ(CXPopup::TopPopup(), &popup);
        EXPECT_EQ(popup.nPrinted, nPrinted);
    }
    // The screen below heard nothing of the box.
    EXPECT_TRUE(m_screen.answers.empty());
    popup.Close();
}

// A screen that counts its printing, with the standard answers.
class PrintingScreen : public CGameClient {
public:
    void OnPrint() override { ++nPrinted; }
    int nPrinted = 0;
};

TEST_F(MessageBox, ScreensActOnlyOnTheAffirmativeAnswer)
{
    PrintingScreen screen;
    screen.m_wScreenID = SCREEN_CLUB_GENERAL;
    // The box's answers must reach this screen, so it takes the fixture screen's place as the
    // current one.
    g_pCurrentClient = &screen;
    struct Step {
        int nItem;
        uint32_t key;
        // A running total over the steps: it stays at 1 after the one confirmed print question.
        int nPrinted;
        bool bRestart;
        bool bTeamSelection;
    };
    // The text item decides what Return does: 2 prints, 38 asks for a restart and 67 leads to the
    // team selection.
    const Step steps[] = {
        {2, plat::VK_ESCAPE, 0, false, false}, {2, plat::VK_RETURN, 1, false, false},
        {38, plat::VK_ESCAPE, 1, false, false}, {38, plat::VK_RETURN, 1, true, false},
        {67, plat::VK_RETURN, 1, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nItem);
        // Cleared before each step, or the restart asked for by the fourth step would still be set
        // in the fifth, which expects none.
        m_game.m_bRestartRequest = 0;
        g_pNextClient = nullptr;
        ASSERT_TRUE(m_box.Show(2, step.nItem));
        m_box.OnKeyUp(step.key, 1, 0);
        EXPECT_EQ(screen.nPrinted, step.nPrinted);
        EXPECT_EQ(m_game.m_bRestartRequest != 0, step.bRestart);
        EXPECT_EQ(g_pNextClient == GetScreenObject(SCREEN_TEAM_SELECTION), step.bTeamSelection);
    }
    g_pNextClient = nullptr;
    m_game.m_bRestartRequest = 0;
    // The local screen ends with this test, so the global pointer goes back to the fixture's
    // screen.
    g_pCurrentClient = &m_screen;
}

}  // namespace
