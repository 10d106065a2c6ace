// The editor's message box over a started game: a text longer than the box,
// a deep path among it, is shown whole, in lines that fit, in a box grown to
// hold them with its button inside.
#include "../shell/StartedGame.h"

#include "editor/CEditorMessageBox.h"

#include "shell/CGameClient.h"
#include "xframework/ClientText.h"

#include "platform/Font.h"
#include "platform/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

class MessageBoxTest : public StartedGame {
protected:
    MessageBoxTest() : StartedGame(m_screen) {}

    CGameClient m_screen;
};

// The text without its blanks and line ends: what a reader must find whole.
std::string Letters(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

TEST_F(MessageBoxTest, ALongTextIsShownWholeInLinesThatFit)
{
    ASSERT_NE(g_hSmallFont, nullptr);
    const std::string deepPath = "/home/manager/Documents/Brellox/Databases_edited_for_the_season_to_come/"
                                 "Names_and_more_names/FirstNames_of_every_player_of_the_world.dat";
    const struct {
        const char* pszCase;
        std::string text;
    } cases[] = {
        {"a deep path", "Impossible d'\xe9" "crire '" + deepPath + "' : le dossier ou le fichier est prot\xe9g\xe9."},
        {"a word without separator", std::string(150, 'W') + " fin"},
        {"paragraphs", "Une ligne.\n\nUne autre ligne apr\xe8s un blanc, assez longue pour passer \xe0 la suivante "
                       "dans une bo\xeete de quatre cents pixels."},
    };
    constexpr int kRoom = 408;
    for (const auto& test : cases) {
        const std::string lines = CEditorMessageBox::FitLines(test.text, g_hSmallFont, kRoom);
        EXPECT_EQ(Letters(lines), Letters(test.text)) << test.pszCase;
        std::istringstream in(lines);
        std::string line;
        int nLines = 0;
        while (std::getline(in, line)) {
            ++nLines;
            EXPECT_LE(g_hSmallFont->textWidth(line.c_str(), static_cast<int>(line.size())), kRoom)
                << test.pszCase << ": " << line;
        }
        EXPECT_GT(nLines, 1) << test.pszCase;
    }
    // A path is broken after a separator, so each piece still reads as one.
    const std::string pathLines = CEditorMessageBox::FitLines(deepPath, g_hSmallFont, kRoom);
    const size_t nBreak = pathLines.find('\n');
    ASSERT_NE(nBreak, std::string::npos) << pathLines;
    EXPECT_EQ(pathLines[nBreak - 1], '/') << pathLines;

    // Enough lines for two boxes of the usual height: the box grows to hold
    // them all.
    CEditorMessageBox box;
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += deepPath + "\n";
    const std::string shown = CEditorMessageBox::FitLines(text, g_hSmallFont, kRoom);
    const int nLines = static_cast<int>(std::count(shown.begin(), shown.end(), '\n')) + 1;
    const int nNeeded = 38 + nLines * g_hSmallFont->cellHeight() + 44;
    ASSERT_GT(nNeeded, 2 * 170) << nLines << " lines";
    ASSERT_LT(nNeeded, 600) << nLines << " lines";
    ASSERT_TRUE(box.Ask("Erreur", text, false, 0));
    m_game.Update();
    EXPECT_GE(box.Height(), nNeeded);
    if (const char* pszFolder = std::getenv("BRELLOX_SHOTS"))
        if (g_pScreenSurface && g_pScreenSurface->m_pSurface)
            plat::writePng(*g_pScreenSurface->m_pSurface, std::string(pszFolder) + "/editor-long-message.png");
    box.Close();
}

}  // namespace
