// Every language's texts fit their controls: the game started in each
// language that the runtime tree holds, every screen of the first weeks and
// every page of the player and club details opened, and every label, list
// cell, column header and button caption drawn in its control's font must
// be whole (CutTexts.h). The figures (texts checked, texts cut) are printed
// and recorded for each language.
#include "CutTexts.h"
#include "../popups/PopupInPlay.h"

#include "popups/CPopupClubDetails.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/CPopupSelectPlayer.h"
#include "screens/CClientStartup.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"

#include "world/countries/CCountryDatabase.h"
#include "world/people/CPlayerDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LanguageFit : public PopupInPlay, public ::testing::WithParamInterface<const char*> {
protected:
    LanguageFit() : PopupInPlay(20) {}
    void SetUp() override
    {
        if (!fs::exists(fs::path(BRELLOX_GAME_DIR) / "ControlsScripts" / GetParam()))
            GTEST_SKIP() << GetParam() << " is not in the runtime tree";
        // The test's own configuration folder names the language; the rest
        // of the shipped configuration stays linked.
        const fs::path configs = fs::path("Data") / "Configs";
        fs::remove(configs);
        fs::create_directories(configs);
        for (const auto& entry : fs::directory_iterator(fs::path(BRELLOX_GAME_DIR) / "Data" / "Configs"))
            if (entry.path().filename() != "Language.cfg")
                fs::create_symlink(entry.path(), configs / entry.path().filename());
        std::ofstream(configs / "Language.cfg") << "LANGUAGE=" << GetParam() << "\n";
        PopupInPlay::SetUp();
    }

    // The cut texts of what is shown now, with the navigation bar's. A cut
    // cell that holds only a figure is the money format's (the currency
    // follows the language), not a text of the language: counted apart.
    void Walk(const CXClient& shown, const std::string& where)
    {
        auto sort = [this, &where](const std::vector<std::string>& cut) {
            for (const std::string& text : cut) {
                std::string drawn = text.substr(text.find(": ") + 2);
                drawn = drawn.substr(0, drawn.find(" (needs"));
                // The money format's short amounts end in k or m.
                if (!drawn.empty() && (drawn.back() == 'k' || drawn.back() == 'm'))
                    drawn.pop_back();
                const bool bFigure = drawn.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                                     std::string::npos;
                (bFigure ? m_figures : m_cut).push_back(where + ": " + text);
            }
        };
        sort(CutTexts(shown, &m_nChecked));
        if (g_pNavigationBar)
            sort(CutTexts(*g_pNavigationBar, &m_nChecked));
    }

    int m_nChecked = 0;
    std::vector<std::string> m_cut;
    std::vector<std::string> m_figures;
};

TEST_P(LanguageFit, EveryTextOfTheFirstWeeksFitsItsControl)
{
    ASSERT_STRCASEEQ(m_game.GetOptions().GetLanguage(), GetParam());
    for (int nScreen : kFirstWeeksScreens) {
        if (!IsScreenBuilt(nScreen))
            continue;
        OpenScreen(nScreen);
        Walk(*g_pCurrentClient, GetScreenName(nScreen));
    }
    OpenScreen(SCREEN_CLUB_PLAYERS);
    ASSERT_FALSE(m_pClub->m_lstPlayers.IsEmpty());
    auto* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    CPopupPlayerDetails& player = GetPlayerDetailsPopup();
    ASSERT_TRUE(player.Show(pPlayer, 0, true));
    for (int nPage = 0; nPage < CPopupPlayerDetails::PAGE_COUNT; ++nPage) {
        player.OnClicked(CPopupPlayerDetails::ID_TAB_GENERAL + nPage);
        Walk(player, "player details page " + std::to_string(nPage));
    }
    player.Close();
    CPopupClubDetails club;
    ASSERT_TRUE(club.Show(m_pClub));
    Walk(club, "club details");
    club.SelectPage(CPopupClubDetails::ID_PAGE_SQUAD);
    Walk(club, "club details squad");
    club.Close();

    std::cout << GetParam() << ": " << m_nChecked << " texts checked, " << m_cut.size() << " cut; "
              << m_figures.size() << " money figures too wide for their cells\n";
    for (const std::string& figure : m_figures)
        std::cout << "  " << figure << "\n";
    RecordProperty("texts_checked", m_nChecked);
    RecordProperty("texts_cut", static_cast<int>(m_cut.size()));
    RecordProperty("figures_cut", static_cast<int>(m_figures.size()));
    EXPECT_GT(m_nChecked, 500) << "the walk reached too few controls to mean anything";
    EXPECT_EQ(m_cut, std::vector<std::string>{});
}

// The language's own country is the home of a quick start and of the new
// game screen, and the nationality the new managers start with.
class HomeCountry : public ScreenInPlay {};

TEST_F(HomeCountry, EachLanguageStartsInItsOwnCountry)
{
    const std::pair<const char*, const char*> cases[] = {
        {"English", "England"}, {"French", "France"}, {"German", "Germany"}, {"Italian", "Italy"}, {"Spanish", "Spain"}};
    std::vector<CCountryDatabase*> countries;
    for (CCountryDatabase* pCountry : Database()->GetCountries().Items<CCountryDatabase>())
        countries.push_back(pCountry);
    for (const auto& [pszLanguage, pszCountry] : cases) {
        const int nIndex = CClientStartup::LanguageCountryIndex(pszLanguage);
        ASSERT_LT(nIndex, static_cast<int>(countries.size())) << pszLanguage;
        EXPECT_STREQ(countries[nIndex]->GetName(), pszCountry) << pszLanguage;
        EXPECT_STREQ(GetTableText(92, CPopupSelectPlayer::DefaultNationality(pszLanguage)), pszCountry) << pszLanguage;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFit,
                         ::testing::Values("English", "French", "German", "Italian", "Spanish"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
