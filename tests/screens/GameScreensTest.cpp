// Every registered game screen answers to its own id: the help topic, the
// automatic help and the navigation bar find a screen by it. The club's
// colour boxes stay off the screens' faces.
#include "ScreenGame.h"

#include "screens/GameScreens.h"
#include "shell/ScreenDrawing.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSurface.h"
#include "shell/CGameClient.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

#include <gtest/gtest.h>

namespace {

TEST(GameScreens, EachBuiltScreenCarriesTheIdItIsRegisteredUnder)
{
    RegisterGameScreens();
    int nBuilt = 0;
    for (int nID = 0; nID < MAX_SCREENID; ++nID) {
        if (!IsScreenBuilt(nID))
            continue;
        ++nBuilt;
        EXPECT_EQ(GetScreenObject(nID)->m_wScreenID, nID) << GetScreenName(nID);
    }
    EXPECT_GT(nBuilt, 40) << "the game's screens were registered";
}

class ScreensOfTheClub : public ScreenGame {};

// The screens keep the club's two colour boxes on the shared swatch: drawn
// on their own background they stood unlabelled in its top left corner.
TEST_F(ScreensOfTheClub, TheClubsColourBoxesStayOffTheScreen)
{
    for (int nScreen : {SCREEN_FINANCE_GENERAL, SCREEN_FINANCE_PROJECTED, SCREEN_CLUB_RATINGS, SCREEN_CLUB_GENERAL,
                        SCREEN_GROUND_GENERAL, SCREEN_GROUND_DEVELOPMENT, SCREEN_TICKET_PRICES}) {
        CXSurface* pSwatch = GetColourSwatch();
        ASSERT_NE(pSwatch, nullptr);
        pSwatch->Fill(plat::RGB(255, 0, 255));
        g_pNavigationBar->OnClientChange(nScreen, true);
        m_game.Update();
        m_game.Update();
        ASSERT_EQ(g_pCurrentClient->m_wScreenID, nScreen);
        const plat::Surface& swatch = *pSwatch->m_pSurface;
        const plat::Surface& face = *g_pCurrentClient->m_pBackground->m_pSurface;
        // Frame and field of both boxes.
        const std::pair<int, int> points[] = {{1, 1}, {3, 3}, {31, 15}, {33, 1}, {35, 3}, {63, 15}};
        int nSame = 0;
        for (const auto& [x, y] : points) {
            EXPECT_NE(swatch.pixel(x, y), swatch.pixel(0, 0)) << GetScreenName(nScreen) << ": the boxes were drawn";
            nSame += face.pixel(x, y) == swatch.pixel(x, y);
        }
        EXPECT_LT(nSame, 6) << GetScreenName(nScreen) << " shows the boxes in its corner";
    }
}

// A list set across the whole 640-pixel width puts its scroll bar beyond the
// screen's right edge, where it cannot be reached: every list screen keeps
// each of its scroll bars inside.
TEST_F(ScreensOfTheClub, EveryScrollBarStaysOnTheScreen)
{
    int nScreens = 0;
    for (int nScreen = SCREEN_FOOTBALL_TODAY; nScreen <= SCREEN_LAST_MAIN; ++nScreen) {
        // The start-up, new-game and match screens are not reached from a game in play.
        if (!IsScreenBuilt(nScreen) || nScreen == SCREEN_STARTUP || nScreen == SCREEN_NEW_GAME || nScreen == SCREEN_MATCH)
            continue;
        g_pNavigationBar->OnClientChange(nScreen, true);
        m_game.Update();
        m_game.Update();
        if (!g_pCurrentClient || g_pCurrentClient->m_wScreenID != nScreen)
            continue;
        ++nScreens;
        const CXClient& screen = *g_pCurrentClient;
        for (int i = 0; i < screen.GetControlCount(); ++i)
            if (const auto* pBar = dynamic_cast<const CXScrollBar*>(screen.GetControl(i))) {
                EXPECT_LE(pBar->m_nRight, screen.Width())
                    << GetScreenName(nScreen) << ": scroll bar " << pBar->m_dwID << " from x " << pBar->m_nLeft;
            }
    }
    EXPECT_GT(nScreens, 30);
}

}  // namespace
