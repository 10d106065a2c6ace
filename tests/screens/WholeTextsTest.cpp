// The screens a manager meets in his first weeks, each opened on a game in
// play: no label and no list cell cuts its text. A label or cell draws whole
// characters only while they fit, so a figure too wide for its place loses
// its last digits without any other sign.
#include "CutCells.h"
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

#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

class WholeTexts : public PopupInPlay {
protected:
    WholeTexts() : PopupInPlay(20) {}
};

// The letters and digits of a text: a header that sheds only its full stop
// ("No" for "No.") still reads whole.
std::string Letters(const std::string& text)
{
    std::string letters;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            letters += c;
    return letters;
}

// "header C: caption" for each header caption a list shortens by a letter.
std::vector<std::string> CutHeaders(const CXListBox& list)
{
    std::vector<std::string> cut;
    const LISTCOLUMN* pColumns = list.GetColumns();
    if (!pColumns || !list.m_bColumnsWithHeaders || !g_pfnControlCaptionText)
        return cut;
    for (int nColumn = 0; nColumn < list.GetColumnCount(); ++nColumn) {
        const LISTCOLUMN& column = pColumns[nColumn];
        const char* pszCaption = column.wHeaderID ? g_pfnControlCaptionText(column.wHeaderID) : nullptr;
        const int nWidth = column.nRight - column.nLeft;
        if (!pszCaption || nWidth < 4)
            continue;
        int nMargin = 0;
        if (Letters(HeaderCaption(g_hButtonFont, pszCaption, nWidth, &nMargin)) != Letters(pszCaption))
            cut.push_back("header " + std::to_string(nColumn) + ": " + pszCaption);
    }
    return cut;
}

// "control ID: text" for each shown label that cuts its text, and the cut
// cells of each shown list.
std::vector<std::string> CutTexts(const CXClient& screen)
{
    std::vector<std::string> cut;
    for (int i = 0; i < screen.GetControlCount(); ++i) {
        CXControl* pControl = screen.GetControl(i);
        if (!pControl || !pControl->m_bVisible)
            continue;
        if (auto* pLabel = dynamic_cast<CXStatic*>(pControl)) {
            if (pLabel->m_bCut)
                cut.push_back("label " + std::to_string(pLabel->m_dwID) + ": " + pLabel->Text());
        } else if (auto* pList = dynamic_cast<CXListBox*>(pControl); pList && !dynamic_cast<CXComboBox*>(pControl)) {
            for (const std::string& cell : CutCells(*pList))
                cut.push_back("list " + std::to_string(pList->m_dwID) + " " + cell);
            for (const std::string& header : CutHeaders(*pList))
                cut.push_back("list " + std::to_string(pList->m_dwID) + " " + header);
        }
    }
    return cut;
}

TEST_F(WholeTexts, NoScreenOfTheFirstWeeksCutsALabelOrACell)
{
    const int anScreens[] = {
        SCREEN_FOOTBALL_TODAY,     SCREEN_TEAM_SELECTION,     SCREEN_PITCH_TACTICS,       SCREEN_TRAINING_INDIVIDUAL,
        SCREEN_TRAINING_TEAM,      SCREEN_TABLES_LEAGUE,      SCREEN_TABLES_HOME_AND_AWAY, SCREEN_TABLES_FORM,
        SCREEN_TABLES_FIXTURES,    SCREEN_TABLES_MANAGERS,    SCREEN_TABLES_PLAYERS,      SCREEN_TABLES_REFEREES,
        SCREEN_TABLES_CUP,         SCREEN_TRANSFER_MARKET,    SCREEN_TRANSFER_OFFERS,     SCREEN_TRANSFER_HISTORY,
        SCREEN_TRANSFER_SCOUT,     SCREEN_STAFF_MARKET,       SCREEN_STAFF_SELECTION,     SCREEN_STAFF_MANAGER_MARKET,
        SCREEN_CLUB_GENERAL,       SCREEN_CLUB_RATINGS,       SCREEN_CLUB_RECORDS,        SCREEN_CLUB_PLAYERS,
        SCREEN_FINANCE_GENERAL,    SCREEN_FINANCE_CURRENT,    SCREEN_FINANCE_DEPOSIT,     SCREEN_FINANCE_PROJECTED,
        SCREEN_FINANCE_MERCHANDISE, SCREEN_FINANCE_SPONSORS,  SCREEN_GROUND_GENERAL,      SCREEN_GROUND_DEVELOPMENT,
        SCREEN_TICKET_PRICES,      SCREEN_GROUND_HOARDINGS,   SCREEN_ARCHIVES_MAIL,       SCREEN_ARCHIVES_NEWSPAPER,
        SCREEN_ARCHIVES_SCRAPBOOK,
    };
    for (int nScreen : anScreens) {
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
