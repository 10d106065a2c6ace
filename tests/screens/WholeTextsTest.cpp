// The screens a manager meets in his first weeks, each opened on a game in
// play: no label, list cell or button caption cuts its text (CutTexts.h).
#include "CutTexts.h"
#include "../popups/PopupInPlay.h"

#include "popups/CPopupClubDetails.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/GamePopups.h"
#include "screens/CClientClubPlayers.h"
#include "screens/CClientTablesStaticsPlayers.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WholeTexts : public PopupInPlay {
protected:
    WholeTexts() : PopupInPlay(20) {}
};

TEST_F(WholeTexts, NoScreenOfTheFirstWeeksCutsALabelOrACell)
{
    for (int nScreen : kFirstWeeksScreens) {
        if (!IsScreenBuilt(nScreen))
            continue;
        OpenScreen(nScreen);
        Shoot((std::string(GetScreenName(nScreen)) + ".png").c_str());
        EXPECT_EQ(CutTexts(*g_pCurrentClient), std::vector<std::string>{}) << GetScreenName(nScreen);
    }
}

// The club's worth and its ground's figures run to hundreds of millions.
TEST_F(WholeTexts, TheClubDetailsPopupShowsEveryFigureWhole)
{
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    CPopupClubDetails popup;
    ASSERT_TRUE(popup.Show(m_pClub));
    Shoot("club_details.png");
    ASSERT_GT(m_pClub->m_nSquadValue, 100000000) << "a squad worth nine figures shows the fault";
    EXPECT_EQ(CutTexts(popup), std::vector<std::string>{});
    popup.SelectPage(CPopupClubDetails::ID_PAGE_SQUAD);
    Shoot("club_details_squad.png");
    EXPECT_EQ(CutTexts(popup), std::vector<std::string>{});
    popup.Close();
}

// Each view of the club's players: its overview, statistics and skills, and
// its youths'.
TEST_F(WholeTexts, EachViewOfTheClubsPlayersShowsItsCellsWhole)
{
    for (int nMode = 0; nMode < CClientClubPlayers::MODE_COUNT; ++nMode) {
        g_pNavigationBar->SetNextClient(&GetClubPlayersScreen(),
                                        CClientClubPlayers::MakeParameter(m_pClub->m_wClubId, nMode));
        m_game.Update();
        m_game.Update();
        ASSERT_EQ(g_pCurrentClient, &GetClubPlayersScreen());
        ASSERT_EQ(GetClubPlayersScreen().GetMode(), nMode);
        Shoot(("club_players_" + std::to_string(nMode) + ".png").c_str());
        EXPECT_EQ(CutTexts(*g_pCurrentClient), std::vector<std::string>{}) << "view " << nMode;
    }
}

// Each page of a player's details: his particulars, skills, career and
// contract.
TEST_F(WholeTexts, EveryPageOfAPlayersDetailsShowsItsTextsWhole)
{
    OpenScreen(SCREEN_CLUB_PLAYERS);
    ASSERT_FALSE(m_pClub->m_lstPlayers.IsEmpty());
    auto* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    CPopupPlayerDetails& popup = GetPlayerDetailsPopup();
    ASSERT_TRUE(popup.Show(pPlayer, 0, true));
    for (int nPage = 0; nPage < CPopupPlayerDetails::PAGE_COUNT; ++nPage) {
        popup.OnClicked(CPopupPlayerDetails::ID_TAB_GENERAL + nPage);
        ASSERT_EQ(popup.GetPage(), nPage);
        Shoot(("player_details_" + std::to_string(nPage) + ".png").c_str());
        EXPECT_EQ(CutTexts(popup), std::vector<std::string>{}) << "page " << nPage;
    }
}

// The players table's second kind: every player's contract, wage and value.
TEST_F(WholeTexts, ThePlayersTableOfContractsShowsItsCellsWhole)
{
    ASSERT_NE(m_pClub->m_pDivision, nullptr);
    CGameClient* pScreen = GetScreenObject(SCREEN_TABLES_PLAYERS);
    g_pNavigationBar->SetNextClient(pScreen, CClientTablesStaticsPlayers::MakeParameter(
                                                 m_pClub->m_pDivision->m_byDivisionId,
                                                 CClientTablesStaticsPlayers::KIND_CONTRACTS));
    m_game.Update();
    m_game.Update();
    ASSERT_EQ(g_pCurrentClient, pScreen);
    ASSERT_EQ(dynamic_cast<CClientTablesStaticsPlayers*>(pScreen)->GetKind(), CClientTablesStaticsPlayers::KIND_CONTRACTS);
    Shoot("players_contracts.png");
    EXPECT_EQ(CutTexts(*g_pCurrentClient), std::vector<std::string>{});
}

}  // namespace
