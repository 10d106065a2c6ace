// Every language's texts fit their controls: the game started in each
// language that the runtime tree holds, every screen the game has opened,
// and every popup reached as a player reaches it (a screen's buttons, the
// navigation bar's, a list's details) with each of its pages; every label,
// list cell, column header and button caption drawn in its control's font
// must be whole (CutTexts.h). The figures (texts checked, texts cut) are
// printed and recorded for each language.
#include "CutTexts.h"
#include "../popups/PopupInPlay.h"

#include "popups/CPopupAdvancedMatchDetails.h"
#include "popups/CPopupBosman.h"
#include "popups/CPopupClubDetails.h"
#include "popups/CPopupDebugPlayer.h"
#include "popups/CPopupExtendLoan.h"
#include "popups/CPopupGeneralMatchDetails.h"
#include "popups/CPopupLoadSaveGame.h"
#include "popups/CPopupManagerDetails.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/CPopupPlayerMatchOrders.h"
#include "popups/CPopupPlayerRole.h"
#include "popups/CPopupSackPlayer.h"
#include "popups/CPopupSelectPlayer.h"
#include "popups/CPopupStaffDetails.h"
#include "popups/CPopupYouthDetails.h"
#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "common/LanguageFiles.h"
#include "match/CCommentary.h"
#include "match/CMatchEngine.h"
#include "screens/CClientClubPlayers.h"
#include "screens/CClientClubSchedule.h"
#include "screens/CPopupArrangeFriendly.h"
#include "screens/CClientMatch.h"
#include "shell/CGameDay.h"
#include "screens/CClientFinanceSponsorAndAdvert.h"
#include "screens/CClientScout.h"
#include "screens/CClientStaffMarket.h"
#include "screens/CClientStartup.h"
#include "screens/CClientTrainingIndividual.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "xframework/CXComboBox.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/CTextDescription.h"
#include "xframework/CXListBox.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/countries/CCountryDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/files/CSaveGameChecks.h"
#include "world/days/CWorkingFiles.h"
#include "world/money/CSponsorManager.h"
#include "world/news/CNewspaperManager.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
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
        // Caption tabs are painted on the screens' pictures; the drawing
        // says when one's caption runs over its end.
        SetDebugLogSink([this](int, const std::string& line) {
            if (line.rfind("[DrawCaptionTab]", 0) == 0)
                m_cutTabs.insert(line);
        });
        PopupInPlay::SetUp();
        // The text descriptions each popup asks for while it is on top are
        // the labels it paints on its picture.
        ASSERT_TRUE(m_descriptions.LoadLanguage(GetParam()));
        SetTextDescriptionHandler([this](int nIndex) {
            if (const CXPopup* pTop = CXPopup::TopPopup())
                m_asked[pTop].insert(nIndex);
            return m_descriptions.GetTextDescription(nIndex);
        });
    }
    void TearDown() override
    {
        PopupInPlay::TearDown();
        SetTextDescriptionHandler(nullptr);
        SetDebugLogSink(nullptr);
    }

    // The cut texts of a shown screen or popup (with the navigation bar's
    // when bBar). A cut cell that holds only a figure is the money format's
    // (the currency follows the language), not a text of the language:
    // counted apart, and as wrong, for a figure cut short reads as another
    // sum.
    void Walk(const CXClient& shown, const std::string& where, bool bBar = true)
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
        sort(CutComboRows(shown));
        if (bBar && g_pNavigationBar)
            sort(CutTexts(*g_pNavigationBar, &m_nChecked));
        if (bBar && g_pTitlebar) {
            sort(CutTexts(*g_pTitlebar, &m_nChecked));
            sort(CutComboRows(*g_pTitlebar));
        }
    }
    // The rows of the shown drop-downs of a screen, popup or the title bar,
    // every one of them: on the closed box (which shows any row once chosen)
    // and in the list the box drops, opened as a click opens it.
    std::vector<std::string> CutComboRows(const CXClient& client)
    {
        std::vector<std::string> cut;
        for (int i = 0; i < client.GetControlCount(); ++i) {
            auto* pBox = dynamic_cast<CXComboBox*>(client.GetControl(i));
            if (!pBox || !pBox->m_bVisible)
                continue;
            const std::string name = "drop-down " + std::to_string(pBox->m_dwID) + " ";
            m_nChecked += pBox->GetCount();
            for (const std::string& cell : CutCells(*pBox))
                cut.push_back(name + "closed " + cell);
            // The date drop-down drops a calendar, not its rows.
            if (dynamic_cast<CXComboList*>(pBox) || !pBox->OpenDropDown())
                continue;
            if (const CXListBox* pList = ComboPopup().m_pList) {
                m_nChecked += pList->GetCount();
                for (const std::string& cell : CutCells(*pList))
                    cut.push_back(name + "opened " + cell);
            }
            ComboPopup().Close();
        }
        return cut;
    }

    // A popup's class name: popups have no common screen id to tell them by.
    static std::string ClassName(const CXClient& client)
    {
        int nStatus = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(client).name(), nullptr, nullptr, &nStatus), std::free);
        return nStatus == 0 && name ? name.get() : typeid(client).name();
    }

    // The shown, enabled buttons of a client, by id: the presses a player
    // can make.
    static std::vector<uint32_t> Presses(const CXClient& client)
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < client.GetControlCount(); ++i) {
            auto* pButton = dynamic_cast<CXButton*>(client.GetControl(i));
            if (pButton && pButton->m_bVisible && !pButton->m_bDisabled)
                ids.push_back(pButton->m_dwID);
        }
        return ids;
    }

    // Walks the popup on top, then presses each of its buttons in turn that
    // neither answers nor closes it (and each that a press reveals, as a
    // page's own), walking what shows after each press: its other pages, and
    // (while nDepth lasts) the popups it opens over itself.
    void CrawlPopup(CXPopup& popup, const std::string& where, int nDepth)
    {
        const std::string name = ClassName(popup);
        m_popups.insert(name);
        Walk(popup, where + " > " + name, false);
        CheckAskedLabels(popup, where + " > " + name);
        std::vector<uint32_t> presses = Presses(popup);
        std::set<uint32_t> seen(presses.begin(), presses.end());
        for (size_t i = 0; i < presses.size(); ++i) {
            const uint32_t dwID = presses[i];
            if (dwID == CGamePopup::kOkButtonID || dwID == CGamePopup::kCancelButtonID ||
                dwID == POPUP_CLOSE_BUTTON_ID || dwID == POPUP_HELP_BUTTON_ID)
                continue;
            if (CXPopup::TopPopup() != &popup)
                break;
            m_asked.clear();
            popup.OnClicked(dwID);
            m_game.Update();
            if (!popup.IsOnStack())
                break;
            CXPopup* pTop = CXPopup::TopPopup();
            if (pTop == &popup) {
                Walk(popup, where + " > " + name + " after " + std::to_string(dwID), false);
                CheckAskedLabels(popup, where + " > " + name + " after " + std::to_string(dwID));
                for (uint32_t dwMore : Presses(popup))
                    if (seen.insert(dwMore).second)
                        presses.push_back(dwMore);
                continue;
            }
            if (nDepth > 0 && pTop)
                CrawlPopup(*pTop, where + " > " + name, nDepth - 1);
            while ((pTop = CXPopup::TopPopup()) && pTop != &popup && popup.IsOnStack())
                pTop->Close();
        }
    }
    // Opens a popup its own way and crawls it.
    template <typename Open>
    void CrawlOpened(CXPopup& popup, const std::string& where, Open open)
    {
        CloseAll();
        m_asked.clear();
        if (!open()) {
            m_unopened.push_back(where);
            return;
        }
        CrawlPopup(popup, where, 1);
        CloseAll();
    }

    // Presses each button of a screen in turn, reopening the screen when a
    // press leaves it, and crawls each popup a press opens.
    void CrawlScreen(int nScreen)
    {
        CGameClient* pScreen = GetScreenObject(nScreen);
        if (!Reopen(nScreen))
            return;
        for (uint32_t dwID : Presses(*pScreen)) {
            if (g_pCurrentClient != pScreen && !Reopen(nScreen))
                return;
            m_asked.clear();
            pScreen->OnClicked(dwID);
            m_game.Update();
            if (CXPopup* pTop = CXPopup::TopPopup())
                CrawlPopup(*pTop, GetScreenName(nScreen), 1);
            CloseAll();
        }
    }
    static void CloseAll()
    {
        while (CXPopup* pTop = CXPopup::TopPopup())
            pTop->Close();
    }
    // Opens a screen as the navigation bar does; false when the screen does
    // not take it (a screen that needs a match or a season's end).
    bool Reopen(int nScreen)
    {
        CloseAll();
        g_pNavigationBar->OnClientChange(nScreen, true);
        m_game.Update();
        m_game.Update();
        return g_pCurrentClient == GetScreenObject(nScreen);
    }
    // Every screen the game registers that is built.
    static std::vector<int> BuiltScreens()
    {
        std::vector<int> screens;
        for (int nScreen = 0; nScreen < MAX_SCREENID; ++nScreen)
            if (IsScreenBuilt(nScreen))
                screens.push_back(nScreen);
        return screens;
    }

    // Walks every built screen, and the club's players in each view
    // (overview, statistics, skills, youths); returns the screens that would
    // not open.
    std::vector<std::string> WalkEveryScreen()
    {
        std::vector<std::string> unreached;
        for (int nScreen : BuiltScreens()) {
            if (Reopen(nScreen))
                Walk(*g_pCurrentClient, GetScreenName(nScreen));
            else
                unreached.push_back(GetScreenName(nScreen));
        }
        for (int nMode = 0; nMode < CClientClubPlayers::MODE_COUNT; ++nMode) {
            g_pNavigationBar->SetNextClient(&GetClubPlayersScreen(),
                                            CClientClubPlayers::MakeParameter(m_pClub->m_wClubId, nMode));
            m_game.Update();
            m_game.Update();
            Walk(*g_pCurrentClient, "club players view " + std::to_string(nMode));
        }
        return unreached;
    }

    // Every popup class the sources declare (popups/ and the screens' own),
    // so that a popup added later is missed by the walk only loudly.
    static std::set<std::string> DeclaredPopups()
    {
        static const std::regex declaration(R"(^class (CPopup\w+)\s*(final\s*)?:\s*public)");
        const fs::path root = fs::path(BRELLOX_TEST_FIXTURES).parent_path().parent_path();
        std::set<std::string> names;
        for (const char* pszFolder : {"popups", "screens"})
            for (const auto& entry : fs::directory_iterator(root / pszFolder)) {
                if (entry.path().extension() != ".h")
                    continue;
                std::ifstream header(entry.path());
                std::smatch match;
                for (std::string line; std::getline(header, line);)
                    if (std::regex_search(line, match, declaration))
                        names.insert(match[1]);
            }
        return names;
    }

    // A text a screen paints on its own picture, where no control cuts it:
    // each of its lines (split at tabs) must fit nRoom in the font.
    void CheckPainted(const std::string& where, plat::Font* pFont, const char* pszText, int nRoom)
    {
        ASSERT_NE(pFont, nullptr) << where;
        const std::string text = pszText ? pszText : "";
        for (size_t nStart = 0; nStart <= text.size();) {
            const size_t nTab = std::min(text.find('\t', nStart), text.size());
            const std::string line = text.substr(nStart, nTab - nStart);
            ++m_nChecked;
            const int nWidth = pFont->textWidth(line.c_str(), static_cast<int>(line.size()));
            if (nWidth > nRoom)
                m_cut.push_back(where + ": " + line + " (needs " + std::to_string(nWidth) + " of " +
                                std::to_string(nRoom) + ")");
            nStart = nTab + 1;
        }
    }
    // Every text record of a text description (alignment records aside).
    void CheckPaintedDescription(const std::string& where, plat::Font* pFont, int nDescription, int nRoom)
    {
        const TEXTDESCRIPTIONRECORD* pRecord = GetTextDescription(nDescription);
        ASSERT_NE(pRecord, nullptr) << where << " has no text description " << nDescription;
        constexpr int16_t kEnd = -1;
        constexpr int16_t kFirstAlignment = 9993;
        for (; pRecord->x != kEnd; ++pRecord)
            if (pRecord->x < kFirstAlignment)
                CheckPainted(where, pFont, pRecord->pszText, nRoom);
    }

    // The labels a popup paints on its picture (in the labels' font, as
    // aligned) end before every control that starts to their right on
    // their row.
    void CheckLabelsClear(const CXClient& popup, const std::string& where, int nDescription)
    {
        const TEXTDESCRIPTIONRECORD* pRecord = GetTextDescription(nDescription);
        ASSERT_NE(pRecord, nullptr) << where << " has no text description " << nDescription;
        ASSERT_NE(g_hMediumFont, nullptr);
        constexpr int16_t kCentre = 9993, kRight = 9997, kLeft = 9999;
        const int nLineStep = std::max(16, g_hMediumFont->cellHeight());
        int16_t nAlign = kLeft;
        for (; pRecord->x != -1; ++pRecord) {
            if (pRecord->x == kCentre || pRecord->x == kRight || pRecord->x == kLeft) {
                nAlign = pRecord->x;
                continue;
            }
            if (!pRecord->pszText)
                continue;
            const std::string text = pRecord->pszText;
            size_t nStart = 0;
            for (int nLine = 0; nStart <= text.size(); ++nLine) {
                const size_t nTab = text.find('\t', nStart);
                const std::string label =
                    text.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart);
                nStart = nTab == std::string::npos ? text.size() + 1 : nTab + 1;
                if (label.empty())
                    continue;
                ++m_nChecked;
                const int nWidth = g_hMediumFont->textWidth(label.c_str(), static_cast<int>(label.size()));
                const int nLabelLeft = nAlign == kRight    ? pRecord->x - nWidth
                                       : nAlign == kCentre ? pRecord->x - nWidth / 2
                                                           : pRecord->x;
                const int nLabelRight = nLabelLeft + nWidth;
                const int nMiddle = pRecord->y + nLine * nLineStep + g_hMediumFont->cellHeight() / 2;
                for (int i = 0; i < popup.GetControlCount(); ++i) {
                    const CXControl* pControl = popup.GetControl(i);
                    if (!pControl || !pControl->m_bVisible || nMiddle < pControl->m_nTop ||
                        nMiddle >= pControl->m_nBottom)
                        continue;
                    if (pControl->m_nLeft <= nLabelLeft || pControl->m_nLeft >= nLabelRight)
                        continue;
                    const std::string cut = where + ": label " + label + " runs " +
                                            std::to_string(nLabelRight - pControl->m_nLeft) + " into control " +
                                            std::to_string(pControl->m_dwID);
                    if (m_labelCuts.insert(cut).second)
                        m_cut.push_back(cut);
                }
            }
        }
    }
    // Every description the popup asked for since it opened or was last
    // pressed: the labels it painted for what it shows now.
    void CheckAskedLabels(const CXPopup& popup, const std::string& where)
    {
        const auto found = m_asked.find(&popup);
        if (found == m_asked.end())
            return;
        const std::set<int> descriptions = found->second;
        for (int nDescription : descriptions) {
            ++m_nLabelSets;
            CheckLabelsClear(popup, where + " labels " + std::to_string(nDescription), nDescription);
        }
    }

    void Report(const char* pszWhat)
    {
        for (const std::string& tab : m_cutTabs)
            m_cut.push_back(tab);
        m_cutTabs.clear();
        std::cout << GetParam() << " " << pszWhat << ": " << m_nChecked << " texts checked, " << m_cut.size()
                  << " cut; " << m_figures.size() << " money figures too wide for their cells\n";
        for (const std::string& figure : m_figures)
            std::cout << "  " << figure << "\n";
        for (const std::string& cut : m_cut)
            std::cout << "  cut " << cut << "\n";
        RecordProperty("texts_checked", m_nChecked);
        RecordProperty("texts_cut", static_cast<int>(m_cut.size()));
        RecordProperty("figures_cut", static_cast<int>(m_figures.size()));
    }

    int m_nChecked = 0;
    int m_nLabelSets = 0;
    std::vector<std::string> m_cut;
    std::set<std::string> m_labelCuts;
    CTextDescription m_descriptions;
    std::map<const CXPopup*, std::set<int>> m_asked;
    std::vector<std::string> m_figures;
    std::set<std::string> m_popups;
    std::vector<std::string> m_unopened;
    std::set<std::string> m_cutTabs;
};

TEST_P(LanguageFit, EveryTextOfEveryScreenFitsItsControl)
{
    ASSERT_STRCASEEQ(m_game.GetOptions().GetLanguage(), GetParam());
    // Every notice a manager can be given, so that the home screen's diary
    // shows each of them to the walk.
    for (int nCode = 0; nCode < CNoticeList::CODE_COUNT; ++nCode)
        m_pHuman->GetNotices().AddNotice(static_cast<uint8_t>(nCode));
    const std::vector<std::string> unreached = WalkEveryScreen();
    // The texts painted on the screens' pictures: the start-up screen's
    // subtitle and welcome panel, the individual training's skill names,
    // the sponsor screen's board places.
    CheckPaintedDescription("start-up subtitle", g_hLargeBoldFont, CClientStartup::kSubtitleDescription,
                            CClientStartup::kWelcomePanelWidth);
    CheckPaintedDescription("start-up welcome", g_hLargeFont, CClientStartup::kWelcomeDescription,
                            CClientStartup::kWelcomePanelWidth);
    for (int nArea = 0; nArea < TRAINING_AREAS; ++nArea)
        CheckPainted("individual training skill", g_hSmallFont,
                     GetTableTextOrEmpty(CClientTrainingIndividual::kSkillNameSet, nArea),
                     CClientTrainingIndividual::kSkillNameRoom);
    // The scout's skill names, left of their sliders' shading (the totals'
    // labels stand below them, at the foot).
    for (const TEXTDESCRIPTIONRECORD* pRecord = GetTextDescription(CClientScout::kPanelLabels);
         pRecord && pRecord->x != -1; ++pRecord) {
        constexpr int kFirstAlignment = 9993, kShadingGap = 2, kSkillColumn = 300, kFoot = 400;
        if (pRecord->x < kFirstAlignment && pRecord->x > kSkillColumn && pRecord->x < CClientScout::kSliderLeft &&
            pRecord->y < kFoot)
            CheckPainted("scout skill", g_hSmallFont, pRecord->pszText,
                         CClientScout::kSliderLeft - kShadingGap - pRecord->x);
    }
    CheckPaintedDescription("sponsor board names", g_hSmallBoldFont,
                            CClientFinanceSponsorAndAdvert::kBoardNameDescription,
                            CClientFinanceSponsorAndAdvert::kBoardNameRoom);
    std::cout << BuiltScreens().size() << " screens opened\n";
    Report("screens");
    EXPECT_EQ(unreached, std::vector<std::string>{}) << "screens the walk could not open";
    EXPECT_GT(m_nChecked, 1000) << "the walk reached too few controls to mean anything";
    EXPECT_EQ(m_cut, std::vector<std::string>{});
    EXPECT_EQ(m_figures, std::vector<std::string>{});
}

TEST_P(LanguageFit, EveryTextOfEveryPopupFitsItsControl)
{
    ASSERT_STRCASEEQ(m_game.GetOptions().GetLanguage(), GetParam());
    // What a screen's buttons open, and the popups of the navigation bar.
    // The new game's and the end of a career's are left out: their buttons
    // begin another game or end this one (their popups are opened below).
    for (int nScreen : BuiltScreens())
        if (nScreen != SCREEN_NEW_GAME && nScreen != SCREEN_END_OF_CAREER)
            CrawlScreen(nScreen);
    ASSERT_TRUE(Reopen(SCREEN_CLUB_PLAYERS));
    for (uint32_t dwID : Presses(*g_pNavigationBar)) {
        if (dwID == CGameNavigationBar::ID_QUIT || dwID == CGameNavigationBar::ID_CONTINUE)
            continue;
        m_asked.clear();
        g_pNavigationBar->OnClicked(dwID);
        m_game.Update();
        if (CXPopup* pTop = CXPopup::TopPopup())
            CrawlPopup(*pTop, "navigation bar", 1);
        if (!Reopen(SCREEN_CLUB_PLAYERS))
            break;
    }
    // What a double click on a list row opens: a player of the club and of
    // another, a youth, a member of staff, a manager, a club.
    ASSERT_TRUE(Reopen(SCREEN_CLUB_PLAYERS));
    ASSERT_FALSE(m_pClub->m_lstPlayers.IsEmpty());
    auto* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    CPopupPlayerDetails& player = GetPlayerDetailsPopup();
    CrawlOpened(player, "club player", [&] { return player.Show(pPlayer, 0, true); });
    CClubDatabase* pOther = Database()->GetClubFromID(m_pClub->m_wClubId == 2 ? 3 : 2);
    ASSERT_TRUE(pOther && !pOther->m_lstPlayers.IsEmpty());
    auto* pOtherPlayer = static_cast<CPlayerDatabase*>(pOther->m_lstPlayers.GetHead()->pData);
    CrawlOpened(player, "another club's player", [&] { return player.Show(pOtherPlayer, 0, true); });
    if (!m_pClub->m_lstYouths.IsEmpty()) {
        auto* pYouth = static_cast<CYouthDatabase*>(m_pClub->m_lstYouths.GetHead()->pData);
        CrawlOpened(GetYouthDetailsPopup(), "club youth", [&] { return GetYouthDetailsPopup().Show(pYouth); });
    }
    ASSERT_FALSE(m_pClub->m_lstStaff.IsEmpty());
    const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(m_pClub->m_lstStaff.GetHead()->pData));
    CrawlOpened(GetStaffDetailsPopup(), "club staff", [&] { return ShowStaffDetails(idStaff); });
    ASSERT_TRUE(ShowStaffDetails(idStaff));
    CheckLabelsClear(GetStaffDetailsPopup(), "club staff", CPopupStaffDetails::kLabelsDescription);
    CloseAll();
    ASSERT_NE(m_pClub->GetManager(), nullptr);
    CrawlOpened(GetManagerDetailsPopup(), "manager",
                [&] { return GetManagerDetailsPopup().Show(m_pClub->GetManager()); });
    ASSERT_TRUE(GetManagerDetailsPopup().Show(m_pClub->GetManager()));
    CheckLabelsClear(GetManagerDetailsPopup(), "manager", CPopupManagerDetails::kGeneralLabelsDescription);
    CloseAll();
    CPopupClubDetails club;
    CrawlOpened(club, "club", [&] { return club.Show(m_pClub); });

    // The transfer and contract questions on one player, opened as his
    // details page and the transfer screens open them.
    CPopupBosman bosman;
    CPopupExtendLoan extendLoan;
    CPopupSackPlayer sack;
    CPopupDebugPlayer debug;
    const std::pair<CDecisionPopup*, CPlayerDatabase*> questions[] = {
        {&bosman, pOtherPlayer}, {&extendLoan, pPlayer}, {&sack, pPlayer}};
    for (const auto& [pQuestion, pWhom] : questions) {
        CDecisionPopup* pPopup = pQuestion;
        pPopup->SetPlayer(pWhom);
        CrawlOpened(*pPopup, "player question", [pPopup] { return pPopup->Open(); });
    }
    debug.SetPlayer(pPlayer);
    CrawlOpened(debug, "player diagnostics", [&] { return debug.Open(); });
    // A player's place on the team sheet: his role and his own orders.
    CPopupPlayerRole role;
    CrawlOpened(role, "team selection", [&] { return role.Show(1, pPlayer, 0); });
    CPopupPlayerMatchOrders orders;
    std::array<int8_t, SAVEGAME_TEAM_ORDERS> values{};
    CrawlOpened(orders, "team selection", [&] { return orders.Show(values.data()); });
    // A played home match: its details and its money, and the matches behind
    // a figure of the tables.
    const CDivisionFixturesDatabase* pPlayed = nullptr;
    for (int nDay = 0; nDay < 90 && !pPlayed; ++nDay) {
        PlayDay();
        for (const CDivisionFixturesDatabase* p : m_pClub->m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->IsPlayed() && p->GetHomeClubID() == m_pClub->m_wClubId)
                pPlayed = p;
    }
    ASSERT_NE(pPlayed, nullptr) << "no home match in three months";
    ASSERT_TRUE(Database()->WorkingFiles().Flush());
    ASSERT_TRUE(Reopen(SCREEN_TABLES_LEAGUE));
    CrawlOpened(GetAdvancedMatchDetailsPopup(), "results",
                [&] { return GetAdvancedMatchDetailsPopup().Show(pPlayed->GetFixtureID(), false); });
    GetGeneralMatchDetailsPopup().SetClub(m_pClub->m_wClubId);
    CrawlOpened(GetGeneralMatchDetailsPopup(), "league table", [] {
        return GetGeneralMatchDetailsPopup().Show(CPopupGeneralMatchDetails::TYPE_CLUB_PLAYED, 0xFF,
                                                  CPopupGeneralMatchDetails::kRunningSeason);
    });

    // Last, as their buttons may start another game: what the start-up
    // screen's buttons open, a new game's managers (and its settings), the
    // scenarios, the credits.
    CrawlOpened(*GetPopupObject(SCREEN_SELECT_PLAYER_POPUP), "start-up",
                [] { return GetPopupObject(SCREEN_SELECT_PLAYER_POPUP)->Open(); });
    auto* pScenario = dynamic_cast<CGameScenarioPopup*>(GetPopupObject(SCREEN_SCENARIO_POPUP));
    ASSERT_NE(pScenario, nullptr);
    CrawlOpened(*pScenario, "start-up", [&] { return pScenario->Show(CGameScenarioPopup::kChoosing, 0); });
    CrawlOpened(*GetPopupObject(SCREEN_CREDITS_POPUP), "start-up",
                [] { return GetPopupObject(SCREEN_CREDITS_POPUP)->Open(); });

    Report("popups");
    std::vector<std::string> missed;
    for (const std::string& name : DeclaredPopups())
        if (!m_popups.count(name))
            missed.push_back(name);
    std::cout << m_popups.size() << " popups reached, " << m_nLabelSets << " painted label sets checked\n";
    EXPECT_GT(m_popups.size(), 40u) << "the walk found too few popups to trust the list of declared ones";
    EXPECT_GT(m_nLabelSets, 30) << "too few painted labels were seen to trust their check";
    EXPECT_EQ(missed, std::vector<std::string>{}) << "popups the walk did not reach";
    EXPECT_EQ(m_unopened, std::vector<std::string>{}) << "popups that would not open";
    EXPECT_EQ(m_cut, std::vector<std::string>{});
    EXPECT_EQ(m_figures, std::vector<std::string>{});
}

// Months into the season the lists are full, the tables and histories filled
// and the money grown: every screen, and what its buttons open, still fits.
TEST_P(LanguageFit, EveryScreenFitsMonthsIntoTheSeason)
{
    constexpr int kDaysOfPlay = 150;
    for (int nDay = 0; nDay < kDaysOfPlay; ++nDay)
        PlayDay();
    // The accountant's letter for each sponsor's place left empty: the
    // longest subjects of a season's mail.
    constexpr NEWSTYPE kSponsorPlaceEmpty = NEWS_SPONSOR_PLACE_EMPTY;
    for (uint32_t nPlace = 0; nPlace < CSponsorManager::TYPES; ++nPlace)
        if (CNewsItem* pItem = m_pHuman->PostNews(kSponsorPlaceEmpty))
            pItem->SetSlot(NEWS_SLOT_SUBTYPE, nPlace);
    ASSERT_GE(CGameDay::ProcessDailyNews(*Database()), static_cast<int>(CSponsorManager::TYPES));
    ASSERT_TRUE(Database()->WorkingFiles().Flush());
    const std::vector<std::string> unreached = WalkEveryScreen();
    for (int nScreen : BuiltScreens())
        if (nScreen != SCREEN_NEW_GAME && nScreen != SCREEN_END_OF_CAREER)
            CrawlScreen(nScreen);
    // A rich club's balance, one deep in debt and one of wide digits, in the
    // language's currency and separators, read whole on the title bar.
    constexpr uint32_t kBankLabel = 1101;
    for (int32_t nBalance : {45'000'000, -9'999'999, 31'974'420}) {
        m_pClub->m_nBankBalance = nBalance;
        g_pTitlebar->Update();
        const CXStatic* pBank = g_pTitlebar->GetLabel(kBankLabel);
        ASSERT_NE(pBank, nullptr);
        EXPECT_FALSE(pBank->m_bCut) << pBank->Text();
    }
    // A man on the staff market may hold several qualifications; the list
    // gives the cell's whole text in its tooltip, so only his first must be
    // read whole in the cell.
    const std::string qualifications = std::string(GetScreenName(SCREEN_STAFF_MARKET)) + ": list " +
                                       std::to_string(CClientStaffMarket::ID_MARKET_LIST) + " row ";
    std::erase_if(m_cut, [&qualifications](const std::string& cut) {
        return cut.rfind(qualifications, 0) == 0 && cut.find(" column 6: ") != std::string::npos &&
               cut.find(", ") != std::string::npos;
    });
    Report("months into the season");
    EXPECT_EQ(unreached, std::vector<std::string>{}) << "screens the walk could not open";
    EXPECT_EQ(m_cut, std::vector<std::string>{});
    EXPECT_EQ(m_figures, std::vector<std::string>{});
}

// The shown match speaks the game's language: its commentary bank is the
// language's, and the commentary lines fit the panel that lists them.
TEST_P(LanguageFit, TheShownMatchCommentatesInTheLanguage)
{
    CDate match;
    ASSERT_GE(Database()->GetNextFixture(m_pClub, nullptr, nullptr, &match), 0);
    Database()->SetMatchType(1);
    Database()->SetContinueMode(0);
    while (Database()->GetGameDate() < match)
        CGameDay::ProcessDay(*Database());
    if (CSaveGameChecks::CheckNextMatchSheet(*m_pHuman) != 0)
        m_pHuman->PickTeam();
    ASSERT_TRUE(Reopen(SCREEN_FOOTBALL_TODAY));
    g_pNavigationBar->ContinueGame();
    m_game.Update();
    m_game.Update();
    CClientMatch& screen = GetMatchScreen();
    ASSERT_EQ(g_pCurrentClient, &screen) << "the match day opens the match screen";
    const CCommentary* pBank = g_MatchEngine.GetCommentary();
    ASSERT_NE(pBank, nullptr) << "the match has no commentary bank";
    auto load = [](CCommentary& bank, const char* pszLanguage) {
        return bank.Load(LanguageFile("Data\\Tables", pszLanguage, "commentary.frm").c_str(),
                         LanguageFile("Sounds", pszLanguage, "comment1.bfs").c_str(),
                         LanguageFile("Sounds", pszLanguage, "comment2.bfs").c_str(), nullptr);
    };
    CCommentary own, english;
    ASSERT_TRUE(load(own, GetParam()));
    ASSERT_TRUE(load(english, "English"));
    ASSERT_NE(own.GetEntry(1), nullptr);
    EXPECT_STREQ(pBank->GetEntry(1), own.GetEntry(1));
    if (std::string(GetParam()) != "English") {
        EXPECT_STRNE(pBank->GetEntry(1), english.GetEntry(1)) << "the bank is the English one";
    }

    screen.SetDisplayMode(CClientMatch::MODE_COMMENTARY);
    // The match clock follows real time, and a frame that shows nothing new
    // costs little, so the match is given time rather than a number of
    // frames, at its top speed; a dozen lines show the language and the width.
    constexpr size_t kLines = 12;
    g_MatchEngine.SetSpeedFactor(CMatchEngine::kMaxSpeed);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (screen.GetCommentator()->GetLines().size() < kLines && std::chrono::steady_clock::now() < giveUp)
        m_game.Update();
    EXPECT_GE(screen.GetCommentator()->GetLines().size(), kLines) << "the match said too little to judge";
    Shoot((std::string(GetParam()) + "-commentary.png").c_str());
    Walk(screen, "match commentary", false);
    Report("commentary");
    EXPECT_EQ(m_cut, std::vector<std::string>{});
    EXPECT_EQ(m_figures, std::vector<std::string>{});

    // The navigation bar names the match's period in the language, and every
    // period's name fits its read-out.
    auto* pPeriod = dynamic_cast<CXStatic*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_PROGRESS_TEXT));
    ASSERT_NE(pPeriod, nullptr);
    EXPECT_STREQ(pPeriod->Text(), GetTableTextOrEmpty(CClientMatch::kPeriodTextSet, g_MatchEngine.GetMatchPeriod()));
    for (int nPeriod = MATCHPERIOD_BEFOREKICKOFF; nPeriod <= MATCHPERIOD_SHOOTOUT; ++nPeriod) {
        const char* pszName = GetTableTextOrEmpty(CClientMatch::kPeriodTextSet, nPeriod);
        EXPECT_STRNE(pszName, "") << "period " << nPeriod;
        g_pNavigationBar->ShowProgress(pszName, 50.0, true);
        pPeriod->Draw();
        EXPECT_FALSE(pPeriod->m_bCut) << pszName;
    }
}

// The players panel of the shown match heads its columns with words drawn
// over the lists ("Morale", "Goles"): for every kind of figures each heading
// ends before the next begins and stays within the list.
TEST_P(LanguageFit, TheMatchPlayersHeadingsStandApart)
{
    ASSERT_NE(g_hTinyFont, nullptr);
    constexpr int kListRoom = 260;  // the list less its scroll bar
    for (uint8_t byFigures = 0; byFigures < CClientMatch::FIGURES_COUNT; ++byFigures) {
        const auto spans = CClientMatch::PlayerHeadingSpans(byFigures, g_hTinyFont);
        for (size_t c = 0; c < spans.size(); ++c) {
            EXPECT_LT(spans[c].first, spans[c].second) << "figures " << int(byFigures) << " heading " << c;
            EXPECT_GE(spans[c].first, 0) << "figures " << int(byFigures) << " heading " << c;
            EXPECT_LE(spans[c].second, kListRoom) << "figures " << int(byFigures) << " heading " << c;
            if (c > 0) {
                EXPECT_LT(spans[c - 1].second, spans[c].first)
                    << "figures " << int(byFigures) << ": heading " << c - 1 << " runs into heading " << c;
            }
        }
    }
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

// A list of matches behind a figure names it and the day it runs to on its
// caption bar: a language's long words give way, the date never does.
TEST_P(LanguageFit, AMatchListsTitleKeepsItsWholeDate)
{
    const CPopupGeneralMatchDetails& popup = GetGeneralMatchDetailsPopup();
    const int nRoom = popup.TitleRoom();
    ASSERT_GT(nRoom, 0);
    const std::string tail = std::string(" ") + GetTableTextOrEmpty(114, 5) + " " + FormatDate(CDate(2000, 8, 16));
    for (int nItem = 0; nItem <= 15; ++nItem) {
        const std::string words = GetTableTextOrEmpty(113, nItem);
        ASSERT_FALSE(words.empty()) << nItem;
        const std::string title = CPopupGeneralMatchDetails::FitTitle(g_hSmallBoldFont, words, tail, nRoom);
        EXPECT_LE(g_hSmallBoldFont->textWidth(title.c_str(), static_cast<int>(title.size())), nRoom) << title;
        ASSERT_GE(title.size(), tail.size());
        EXPECT_EQ(title.substr(title.size() - tail.size()), tail) << title;
        // Shortened only where the whole does not fit.
        const std::string whole = words + tail;
        if (g_hSmallBoldFont->textWidth(whole.c_str(), static_cast<int>(whole.size())) <= nRoom) {
            EXPECT_EQ(title, whole);
        }
    }
    // The texts are single-byte: a letter such as "\xB0" is one character,
    // given up alone, not with the letters before it.
    const auto width = [](const std::string& text) {
        return g_hSmallBoldFont->textWidth(text.c_str(), static_cast<int>(text.size()));
    };
    const std::string kept = "Matches \xB0...";
    const std::string words = "Matches " + std::string(8, '\xB0');
    ASSERT_GT(width("Matches \xB0\xB0..."), width(kept)) << "the letter has no width in this font";
    ASSERT_GT(width(words), width(kept));
    EXPECT_EQ(CPopupGeneralMatchDetails::FitTitle(g_hSmallBoldFont, words, "", width(kept)), kept);
}

// Every reason the saved games' list gives for a refused name or game is
// read whole between its Delete and OK buttons.
TEST_P(LanguageFit, ASavedGamesRefusalIsReadWhole)
{
    auto* pPopup = dynamic_cast<CPopupLoadSaveGame*>(GetPopupObject(SCREEN_LOAD_GAME_POPUP));
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->Show(false));
    for (int nItem : {40, 41, 42, 44, 45, 46, 47}) {
        std::string why = GetTableTextOrEmpty(114, nItem);
        ASSERT_FALSE(why.empty()) << nItem;
        if (const size_t nAt = why.find("%d"); nAt != std::string::npos)
            why.replace(nAt, 2, std::to_string(CPopupLoadSaveGame::kMaxNameLength));
        pPopup->ShowProblem(why);
        EXPECT_EQ(pPopup->GetNameProblem(), why) << nItem;
        for (uint32_t dwID : {CPopupLoadSaveGame::ID_NAME_PROBLEM, CPopupLoadSaveGame::ID_NAME_PROBLEM_MORE}) {
            const auto* pLine = dynamic_cast<const CXStatic*>(pPopup->FindControl(dwID));
            ASSERT_NE(pLine, nullptr) << dwID;
            EXPECT_EQ(pLine->m_bCut, 0) << why;
        }
    }
    pPopup->Close();
}

// The cup screen's last selector names how the chosen round is played: a
// one-match round's stage, a two-legged round's legs, a group round's
// groups. Which of them the screen shows depends on the cups' progress, so
// each is tried against the box itself, closed and opened.
TEST_P(LanguageFit, EveryCupStageFitsItsSelector)
{
    constexpr int kLegSelector = 25;
    constexpr int kStageSet = 145;
    const CXComboBox* pBox = g_pTitlebar->GetSelector(kLegSelector);
    ASSERT_NE(pBox, nullptr);
    const std::string stages[] = {
        GetTableTextOrEmpty(kStageSet, 0),
        FormatTableText(GetTableText(kStageSet, 1), "%d", 2),
        FormatTableText(GetTableText(kStageSet, 3), "%c", 'H'),
    };
    for (const std::string& stage : stages) {
        ASSERT_FALSE(stage.empty());
        EXPECT_TRUE(pBox->FitsClosed(stage.c_str())) << stage;
        EXPECT_TRUE(pBox->FitsOpened(stage.c_str())) << stage;
    }
}

// The scout's search choices (region, availability, position) read whole on
// their closed boxes and in the lists they open.
TEST_P(LanguageFit, TheScoutsChoicesReadWhole)
{
    ASSERT_TRUE(Reopen(SCREEN_TRANSFER_SCOUT));
    int nRows = 0;
    for (uint32_t dwID : {CClientScout::ID_REGION, CClientScout::ID_AVAILABILITY, CClientScout::ID_POSITION}) {
        const auto* pBox = dynamic_cast<const CXComboBox*>(g_pCurrentClient->FindControl(dwID));
        ASSERT_NE(pBox, nullptr) << dwID;
        for (int nRow = 0; nRow < pBox->GetCount(); ++nRow, ++nRows) {
            char szText[LISTBOX_ROW_TEXT_SIZE] = {};
            pBox->GetColumnText(nRow, 0, szText);
            EXPECT_TRUE(pBox->FitsClosed(szText)) << szText;
            EXPECT_TRUE(pBox->FitsOpened(szText)) << szText;
        }
    }
    EXPECT_GT(nRows, 8) << "the boxes hold too few choices to judge";
}

// A friendly is arranged with any club of the world: every country's
// every league, chosen as a player chooses them, shows each club's name
// whole on the closed box and in the list it drops (the walk sees only the
// human's own league).
TEST_P(LanguageFit, EveryClubOfTheWorldReadsWholeForAFriendly)
{
    ASSERT_TRUE(Reopen(CClientClubSchedule::kScreenID));
    g_pCurrentClient->OnClicked(CClientClubSchedule::ID_ARRANGE_FRIENDLY);
    m_game.Update();
    CPopupArrangeFriendly& popup = GetClubScheduleScreen().GetFriendlyPopup();
    ASSERT_TRUE(popup.IsOnStack());
    CXComboBox* pCountries = popup.Box(CPopupArrangeFriendly::ID_COUNTRY);
    CXComboBox* pDivisions = popup.Box(CPopupArrangeFriendly::ID_DIVISION);
    const CXComboBox* pClubs = popup.Box(CPopupArrangeFriendly::ID_CLUB);
    ASSERT_TRUE(pCountries && pDivisions && pClubs);
    std::set<std::string> cut;
    int nClubs = 0;
    for (int nCountry = 0; nCountry < pCountries->GetCount(); ++nCountry) {
        pCountries->SetCurSel(nCountry);
        for (int nDivision = 0; nDivision < pDivisions->GetCount(); ++nDivision) {
            pDivisions->SetCurSel(nDivision);
            nClubs += pClubs->GetCount();
            for (const std::string& text : CutComboRows(popup))
                cut.insert(text);
        }
    }
    EXPECT_GT(nClubs, 300) << "the world's leagues hold too few clubs to judge";
    EXPECT_EQ(cut, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFit,
                         ::testing::Values("English", "French", "German", "Italian", "Spanish"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
