// The load and save popup over a small played world in a private working
// folder with private user folders: what it lists and shows, a save and a
// load through it, a refused save, the names it refuses, deleting after the
// question, and the navigation bar's commands that open it and the
// message box.
#include "PopupGame.h"

#include "../shell/GameInPlay.h"

#include "popups/CPopupLoadSaveGame.h"
#include "popups/CPopupMessageBox.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CScreenRegistry.h"
#include "shell/FormattingFunctions.h"
#include "shell/SavedGameProblem.h"
#include "shell/ScreenIDs.h"

#include "common/Checksum.h"
#include "common/ShellServices.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Messages.h"
#include "platform/Surface.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <array>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace popups_test;
using namespace shell_test;

class LoadSaveGame : public PopupGame {
protected:
    void SetUp() override
    {
        PopupGame::SetUp();
        // The game plays in the private folder, its saves in its data folder.
        fs::current_path(m_folder.Path() / "play");
        setenv("XDG_DATA_HOME", (m_folder.Path() / "data").c_str(), 1);
        // One world at a time: the started game's empty one goes first.
        m_game.SetDatabase(nullptr);
        auto handler = StartGameInPlay(9);
        ASSERT_NE(handler, nullptr) << "the generated starting world did not load";
        m_game.SetDatabase(std::move(handler));
        // The game's own popups come back afterwards for the tests that follow.
        for (size_t i = 0; i < kOwnIDs.size(); ++i)
            m_apBefore[i] = GetPopupObject(kOwnIDs[i]);
        RegisterPopup(SCREEN_LOAD_GAME_POPUP, &m_popup);
        RegisterPopup(SCREEN_SAVE_GAME_POPUP, &m_popup);
        RegisterPopup(CPopupMessageBox::kScreenID, &m_box);
    }
    void TearDown() override
    {
        PopupGame::TearDown();
        for (size_t i = 0; i < kOwnIDs.size(); ++i)
            RegisterPopup(kOwnIDs[i], m_apBefore[i]);
    }
    static constexpr std::array<int, 3> kOwnIDs = {SCREEN_LOAD_GAME_POPUP, SCREEN_SAVE_GAME_POPUP,
                                                   CPopupMessageBox::kScreenID};
    std::array<CXPopup*, 3> m_apBefore{};
    CDatabaseHandler& World() { return *m_game.GetDatabase(); }
    void PlayDays(int nDays)
    {
        for (int i = 0; i < nDays; ++i) {
            World().ProcessDay();
            World().DoMatchDay(World().GetGameDate());
        }
    }
    CXEdit& NameEdit() { return *static_cast<CXEdit*>(m_popup.FindControl(CPopupLoadSaveGame::ID_NAME)); }
    CXListBox& List() { return *static_cast<CXListBox*>(m_popup.FindControl(CPopupLoadSaveGame::ID_LIST)); }
    bool IsInUse(uint32_t dwID)
    {
        const auto* pButton = dynamic_cast<const CXButton*>(m_popup.FindControl(dwID));
        return pButton && !pButton->m_bDisabled;
    }
    std::string Label(uint32_t dwID)
    {
        const auto* pLabel = dynamic_cast<const CXStatic*>(m_popup.FindControl(dwID));
        return pLabel ? pLabel->Text() : "";
    }
    void Type(const char* pszText)
    {
        for (const char* p = pszText; *p; ++p)
            NameEdit().OnChar(static_cast<unsigned char>(*p), 1, 0);
    }
    // Saves the running game under the name through the save popup.
    void SaveThroughPopup(const char* pszName)
    {
        ASSERT_TRUE(m_popup.Show(false));
        NameEdit().SetText("%s", pszName);
        m_popup.OnClicked(CGamePopup::kOkButtonID);
        // A save that went through says so, under the name it took, and
        // the player closes the notice.
        if (CXPopup::TopPopup() == &m_box && m_box.GetText().rfind("Game saved as ", 0) == 0) {
            EXPECT_EQ(m_box.GetText(), "Game saved as " + std::string(pszName));
            m_box.OnKeyUp(plat::VK_RETURN, 1, 0);
        }
    }

    GameFolder m_folder;
    CPopupMessageBox m_box;
    CPopupLoadSaveGame m_popup;
};

TEST_F(LoadSaveGame, SavesListsAndLoadsAPlayedWorld)
{
    // An empty folder: nothing to list, delete or load.
    ASSERT_TRUE(m_popup.Show(true));
    EXPECT_EQ(m_popup.m_wScreenID, SCREEN_LOAD_GAME_POPUP);
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_FALSE(IsInUse(CPopupLoadSaveGame::ID_DELETE));
    EXPECT_FALSE(IsInUse(CGamePopup::kOkButtonID));
    Shoot("load_empty.png");
    m_popup.Close();

    const CDate savedDate = World().GetGameDate();
    const std::string club = World().GetCurrentSaveGame()->GetClub()->GetName();
    SaveThroughPopup("Spring");
    EXPECT_FALSE(m_popup.IsOnStack());
    ASSERT_TRUE(fs::exists(m_folder.Saves() / "!Spring.sav"));
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "!Spring");
    // Named with a full stop, the game is saved under the whole name.
    SaveThroughPopup("Autumn.old");
    EXPECT_TRUE(fs::exists(m_folder.Saves() / "!Autumn.old.sav"));
    EXPECT_FALSE(fs::exists(m_folder.Saves() / "!Autumn.sav"));

    PlayDays(1);
    ASSERT_NE(World().GetGameDate().GetValue(), savedDate.GetValue());
    ASSERT_TRUE(m_popup.Show(true));
    ASSERT_EQ(List().GetCount(), 2);
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    List().GetColumnText(0, 1, szCell);
    EXPECT_STREQ(szCell, "Autumn.old");
    List().GetColumnText(1, 1, szCell);
    EXPECT_STREQ(szCell, "Spring");
    // The first row is taken, and its summary shown.
    EXPECT_STREQ(NameEdit().Text(), "Autumn.old");
    List().OnKeyDown(plat::VK_DOWN, 1, 0);
    EXPECT_STREQ(NameEdit().Text(), "Spring");
    ASSERT_EQ(m_popup.GetSummaries().size(), 1u);
    EXPECT_EQ(m_popup.GetSummaries()[0].manager, "A. Lovell");
    EXPECT_EQ(Label(CPopupLoadSaveGame::ID_CLUB), club);
    EXPECT_EQ(Label(CPopupLoadSaveGame::ID_GAME_DATE),
              FormatDate(savedDate));
    EXPECT_TRUE(IsInUse(CGamePopup::kOkButtonID));
    Shoot("load_list.png");

    // The load gives back the world as it was saved, telling its progress
    // while the set unpacks; the read-out goes when it is done.
    ProgressCallback(60, 17, 1, 0);
    Shoot("load_progress.png");
    double dLastUnpacked = -1;
    SetProgressHandler([&dLastUnpacked](double dDone, int nStage, int, int) {
        if (nStage == 17)
            dLastUnpacked = dDone;
        if (auto* pGame = dynamic_cast<CGame*>(g_pGame))
            pGame->ShowProgress(dDone, nStage, true, false);
    });
    m_popup.OnKeyUp(plat::VK_RETURN, 1, 0);
    EXPECT_DOUBLE_EQ(dLastUnpacked, 100.0);
    EXPECT_EQ(g_pNavigationBar->GetLastProgress(), -1);
    EXPECT_EQ(g_pNavigationBar->GetMessage(), "");
    EXPECT_FALSE(m_popup.IsOnStack());
    EXPECT_EQ(World().GetGameDate().GetValue(), savedDate.GetValue());
    EXPECT_EQ(World().GetCurrentSaveGame()->GetClub()->GetName(), club);
    EXPECT_EQ(CXPopup::TopPopup(), nullptr) << "a load that worked says nothing";
}

TEST_F(LoadSaveGame, AnotherGamesSummaryWipesTheValuesShownBefore)
{
    SaveThroughPopup("Spring");
    PlayDays(40);
    SaveThroughPopup("Autumn");
    ASSERT_TRUE(m_popup.Show(true));
    ASSERT_EQ(List().GetCount(), 2);
    // The pixels of the values that differ between the two games.
    auto values = [this] {
        std::vector<uint16_t> pixels;
        for (uint32_t dwID : {CPopupLoadSaveGame::ID_BALANCE, CPopupLoadSaveGame::ID_GAME_DATE}) {
            const CXControl* p = m_popup.FindControl(dwID);
            const plat::Surface* pSurface = p && p->m_pDrawingSurface ? p->m_pDrawingSurface->m_pSurface : nullptr;
            if (!pSurface)
                return std::vector<uint16_t>{};
            for (int y = p->m_nTop; y < p->m_nTop + p->Height(); ++y)
                for (int x = p->m_nLeft; x < p->m_nLeft + p->Width(); ++x)
                    pixels.push_back(pSurface->pixel(x, y));
        }
        return pixels;
    };
    const std::string firstDate = Label(CPopupLoadSaveGame::ID_GAME_DATE);
    const std::vector<uint16_t> first = values();
    ASSERT_FALSE(first.empty());
    List().OnKeyDown(plat::VK_DOWN, 1, 0);
    ASSERT_NE(Label(CPopupLoadSaveGame::ID_GAME_DATE), firstDate);
    List().OnKeyDown(plat::VK_UP, 1, 0);
    ASSERT_EQ(Label(CPopupLoadSaveGame::ID_GAME_DATE), firstDate);
    EXPECT_EQ(values(), first) << "the other game's values are left under these";
}

TEST_F(LoadSaveGame, ARefusedSaveSaysSoAndKeepsTheOldSet)
{
    SaveThroughPopup("Kept");
    ASSERT_TRUE(fs::exists(m_folder.Saves() / "!Kept.sav"));
    const auto setBefore = FolderFiles(m_folder.Saves());
    PlayDays(3);
    {
        ReadOnlyFolder readOnly(m_folder.Path(), m_folder.Saves());
        SaveThroughPopup("Kept");
        // The name exists: the save asks first.
        ASSERT_EQ(CXPopup::TopPopup(), &m_box);
        EXPECT_EQ(m_box.GetTextItem(), CPopupLoadSaveGame::kOverwriteQuestion);
        Shoot("save_overwrite.png");
        m_box.OnKeyUp(plat::VK_RETURN, 1, 0);
        // The refusal is told in the message box.
        ASSERT_EQ(CXPopup::TopPopup(), &m_box);
        EXPECT_EQ(m_box.GetText().rfind("The game was not saved: ", 0), 0u) << m_box.GetText();
        EXPECT_NE(m_box.GetText().find("!Kept"), std::string::npos) << "the reason names the file";
        EXPECT_EQ(m_box.GetText().find('/'), std::string::npos) << "a path cannot wrap in the box";
        Shoot("save_refused.png");
        m_box.OnKeyUp(plat::VK_RETURN, 1, 0);
    }
    EXPECT_EQ(CXPopup::TopPopup(), nullptr);
    EXPECT_EQ(FolderFiles(m_folder.Saves()), setBefore);
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "!Kept");
}

TEST_F(LoadSaveGame, ARefusedLoadSaysSoAndKeepsTheRunningGame)
{
    SaveThroughPopup("Broken");
    // A set that lacks a member is out of use, and says why, before any load.
    const fs::path chs = m_folder.Saves() / "!Broken.chs";
    const fs::path aside = m_folder.Saves() / "aside";
    fs::rename(chs, aside);
    ASSERT_TRUE(m_popup.Show(true));
    EXPECT_FALSE(IsInUse(CGamePopup::kOkButtonID));
    EXPECT_EQ(m_popup.GetNameProblem(), "Incomplete: a file of this game is missing");
    m_popup.Close();
    fs::rename(aside, chs);
    // Damage its length does not show is found by the load, which says so.
    {
        std::fstream file(chs, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(2);
        file.put('\x5A');
    }
    PlayDays(1);
    const uint32_t dwToday = World().GetGameDate().GetValue();
    ASSERT_TRUE(m_popup.Show(true));
    ASSERT_STREQ(NameEdit().Text(), "Broken");
    EXPECT_TRUE(IsInUse(CGamePopup::kOkButtonID));
    m_popup.OnClicked(CGamePopup::kOkButtonID);
    ASSERT_EQ(CXPopup::TopPopup(), &m_box);
    EXPECT_EQ(m_box.GetText().rfind("The game was not loaded: ", 0), 0u) << m_box.GetText();
    m_box.OnKeyUp(plat::VK_RETURN, 1, 0);
    EXPECT_EQ(CXPopup::TopPopup(), nullptr);
    // The running game's return reports its progress too; none is left on the bar.
    ASSERT_NE(g_pNavigationBar, nullptr);
    EXPECT_LT(g_pNavigationBar->GetLastProgress(), 0);
    EXPECT_EQ(World().GetGameDate().GetValue(), dwToday);
    EXPECT_NE(World().GetCurrentSaveGame(), nullptr);
}

// A greyed "Continue Last Game" says why under the menu, in the words the
// load list gives for the same set.
TEST_F(LoadSaveGame, AGreyedContinueSaysWhyAsTheLoadListDoes)
{
    using Nav = CGameNavigationBar;
    SaveThroughPopup("Last");
    const fs::path saves = m_folder.Saves();
    const auto whole = FolderFiles(saves);
    const auto put = [&saves](const char* pszName, const std::string& bytes) {
        std::ofstream(saves / pszName, std::ios::binary | std::ios::trunc) << bytes;
    };
    std::string olderSums = whole.at("!Last.sum");
    olderSums[7] = '3';
    const uint32_t dwCrc = Crc32(olderSums.data(), olderSums.size() - 4);
    for (int i = 0; i < 4; ++i)
        olderSums[olderSums.size() - 4 + i] = static_cast<char>(dwCrc >> (8 * i));
    std::string unmarked = whole.at("!Last.sav");
    unmarked[3] = 0;
    const char* const kDamaged = "Damaged: this game cannot be loaded";
    const struct {
        const char* pszCase;
        std::function<void()> damage;
        const char* pszWhy;
    } cases[] = {
        {"a whole set", [] {}, ""},
        {"a damaged checksums member", [&] { put("!Last.sum", "not the checksums"); }, kDamaged},
        {"an emptied .sav", [&] { put("!Last.sav", ""); }, kDamaged},
        {"a .sav without its human's mark", [&] { put("!Last.sav", unmarked); }, kDamaged},
        {"a missing member", [&] { fs::remove(saves / "!Last.chs"); }, "Incomplete: a file of this game is missing"},
        {"checksums an older version wrote", [&] { put("!Last.sum", olderSums); },
         "Saved by another version of the game"},
    };
    for (const auto& test : cases) {
        for (const auto& [name, bytes] : whole)
            put(name.c_str(), bytes);
        test.damage();
        g_pNavigationBar->SetMode(1);
        g_pNavigationBar->SetMode(0);
        EXPECT_EQ(CGame::GetUsableLastSaveGame(), *test.pszWhy ? "" : "!Last") << test.pszCase;
        EXPECT_EQ(GetLastSaveGameProblem(), test.pszWhy) << test.pszCase;
        EXPECT_EQ(g_pNavigationBar->GetContinueProblem(), test.pszWhy) << test.pszCase;
        const auto* pContinue =
            dynamic_cast<const CXButton*>(g_pNavigationBar->FindControl(Nav::ID_CONTINUE_LAST_SAVE));
        ASSERT_NE(pContinue, nullptr);
        EXPECT_EQ(pContinue->m_bDisabled, *test.pszWhy != 0) << test.pszCase;
        ASSERT_TRUE(m_popup.Show(true));
        NameEdit().SetText("%s", "Last");
        EXPECT_EQ(m_popup.GetNameProblem(), test.pszWhy) << test.pszCase;
        EXPECT_EQ(IsInUse(CGamePopup::kOkButtonID), *test.pszWhy == 0) << test.pszCase;
        m_popup.Close();
    }
    // A game deleted since leaves nothing to continue and nothing to explain.
    m_game.DeleteSaveGame("!Last");
    g_pNavigationBar->SetMode(1);
    g_pNavigationBar->SetMode(0);
    EXPECT_EQ(g_pNavigationBar->GetContinueProblem(), "");
}

// A world worldtool played and saved is whole but has no manager: the list
// says so instead of calling it damaged, and it is not offered to load.
TEST_F(LoadSaveGame, AWorldSavedWithoutAManagerIsNotCalledDamaged)
{
    const fs::path world = m_folder.Saves() / "!Nobody.bin";
    const std::string command = std::string("'") + WORLDTOOL + "' run --data '" + BRELLOX_GAME_DIR +
                                "' --days 2 --seed 31 --out '" + world.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string stem = (m_folder.Saves() / "!Nobody").string();
    EXPECT_FALSE(IsSavedGameLoadable(stem));
    const char* const kNoManager = "No manager: a world saved without one cannot be played";
    EXPECT_EQ(GetSavedGameProblem(stem), kNoManager);
    ASSERT_TRUE(m_popup.Show(true));
    NameEdit().SetText("%s", "Nobody");
    EXPECT_EQ(m_popup.GetNameProblem(), kNoManager);
    // The reason is read whole, not cut at the OK button.
    for (uint32_t dwID : {CPopupLoadSaveGame::ID_NAME_PROBLEM, CPopupLoadSaveGame::ID_NAME_PROBLEM_MORE}) {
        const auto* pLine = dynamic_cast<const CXStatic*>(m_popup.FindControl(dwID));
        ASSERT_NE(pLine, nullptr) << dwID;
        EXPECT_EQ(pLine->m_bCut, 0) << pLine->Text();
    }
    EXPECT_FALSE(IsInUse(CGamePopup::kOkButtonID));
    m_popup.Close();
}

// A save committed but not put in place is continued and listed from where
// its members wait, and in a folder that cannot be written it loads from
// there.
TEST_F(LoadSaveGame, ACommittedSaveNotYetInPlaceIsContinued)
{
    SaveThroughPopup("Fresh");
    const uint32_t dwSaved = World().GetGameDate().GetValue();
    for (const auto& [name, bytes] : FolderFiles(m_folder.Saves()))
        if (fs::path(name).extension() != ".sum")
            fs::rename(m_folder.Saves() / name, m_folder.Saves() / (name + ".next"));
    PlayDays(2);
    ASSERT_NE(World().GetGameDate().GetValue(), dwSaved);
    const auto setBefore = FolderFiles(m_folder.Saves());
    g_pNavigationBar->SetMode(1);
    g_pNavigationBar->SetMode(0);
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "!Fresh") << GetLastSaveGameProblem();
    EXPECT_EQ(g_pNavigationBar->GetContinueProblem(), "");
    ASSERT_TRUE(m_popup.Show(true));
    NameEdit().SetText("%s", "Fresh");
    EXPECT_EQ(m_popup.GetNameProblem(), "");
    EXPECT_TRUE(IsInUse(CGamePopup::kOkButtonID));
    EXPECT_FALSE(m_popup.GetSummaries().empty());
    m_popup.Close();
    EXPECT_EQ(FolderFiles(m_folder.Saves()), setBefore) << "looking put nothing in place";
    {
        ReadOnlyFolder readOnly(m_folder.Path(), m_folder.Saves());
        ASSERT_TRUE(m_game.LoadGame("!Fresh", false)) << m_game.GetFileError();
        EXPECT_EQ(World().GetGameDate().GetValue(), dwSaved);
    }
    EXPECT_EQ(FolderFiles(m_folder.Saves()), setBefore) << "nothing was written where it could not be";
}

TEST_F(LoadSaveGame, RefusesNamesThatAreEmptyTooLongOrLeaveTheFolder)
{
    ASSERT_TRUE(m_popup.Show(false));
    EXPECT_EQ(m_popup.m_wScreenID, SCREEN_SAVE_GAME_POPUP);
    EXPECT_FALSE(IsInUse(CGamePopup::kOkButtonID));
    m_popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_TRUE(m_popup.IsOnStack());
    Type("ElevenChars");
    EXPECT_STREQ(NameEdit().Text(), "ElevenChar");
    EXPECT_TRUE(IsInUse(CGamePopup::kOkButtonID));
    Shoot("save_named.png");
    EXPECT_EQ(m_popup.GetNameProblem(), "");
    // OK out of use says why, on the popup, so that the name can be mended.
    NameEdit().SetText("%s", "");
    EXPECT_FALSE(IsInUse(CGamePopup::kOkButtonID));
    EXPECT_EQ(m_popup.GetNameProblem(), "Type a name to save under");
    m_popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_TRUE(m_popup.IsOnStack());
    // Return, in the edit as the player presses it, keeps the popup and the reason.
    NameEdit().OnKeyDown(plat::VK_RETURN, 1, 0);
    m_popup.OnKeyUp(plat::VK_RETURN, 1, 0);
    EXPECT_TRUE(m_popup.IsOnStack());
    EXPECT_EQ(m_popup.GetNameProblem(), "Type a name to save under");
    // A character a name may not hold is taken out as it comes, and the
    // reason shown.
    for (const char* pszName : {"a/b", "a\\b", "a?b", "a*b"}) {
        NameEdit().SetText("%s", pszName);
        EXPECT_STREQ(NameEdit().Text(), "ab") << pszName;
        EXPECT_EQ(m_popup.GetNameProblem(), "A name cannot hold / \\ ? or *") << pszName;
    }
    Shoot("save_refused.png");
    NameEdit().SetText("%s", "mended");
    EXPECT_EQ(m_popup.GetNameProblem(), "") << "a good name clears the reason";
    m_popup.Close();
    EXPECT_TRUE(!fs::exists(m_folder.Saves()) || FolderFiles(m_folder.Saves()).empty());
}

// A dot is part of a name like any other character: "v1.2" is saved as
// itself, and names of dots alone (a set's files are "!NAME.EXT") are plain
// names too, listed, offered for loading and deleted as typed.
TEST_F(LoadSaveGame, ADotIsPartOfTheName)
{
    const std::vector<std::string> names = {".", "..", "..K", "v1.2"};
    for (const std::string& name : names) {
        SaveThroughPopup(name.c_str());
        EXPECT_TRUE(fs::exists(m_folder.Saves() / ("!" + name + ".sav"))) << name;
    }
    EXPECT_FALSE(fs::exists(m_folder.Saves() / "!v1.sav"));
    ASSERT_TRUE(m_popup.Show(true));
    std::vector<std::string> listed;
    char szName[LISTBOX_ROW_TEXT_SIZE] = {};
    for (int i = 0; i < List().GetCount(); ++i)
        if (List().GetColumnText(i, 1, szName); szName[0])
            listed.emplace_back(szName);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, names);
    for (const std::string& name : names) {
        NameEdit().SetText("%s", name.c_str());
        EXPECT_TRUE(IsInUse(CGamePopup::kOkButtonID)) << name << " can be loaded";
        EXPECT_EQ(m_popup.GetSummaries().size(), 1u) << name;
    }
    NameEdit().SetText("%s", ".");
    m_popup.OnClicked(CPopupLoadSaveGame::ID_DELETE);
    ASSERT_EQ(CXPopup::TopPopup(), &m_box);
    m_box.OnKeyUp(plat::VK_RETURN, 1, 0);
    EXPECT_FALSE(fs::exists(m_folder.Saves() / "!..sav"));
    EXPECT_TRUE(fs::exists(m_folder.Saves() / "!...sav")) << "only the set named \".\" is deleted";
    EXPECT_EQ(List().GetCount(), 3);
    m_popup.Close();
}

// The save popup offers the first saved game's name chosen: typing a name
// replaces it, and a caret key keeps it to be added to.
TEST_F(LoadSaveGame, TheOfferedNameGivesWayToTheNameTyped)
{
    SaveThroughPopup("match");
    ASSERT_TRUE(m_popup.Show(false));
    EXPECT_STREQ(NameEdit().Text(), "match");
    EXPECT_TRUE(NameEdit().IsAllChosen());
    EXPECT_EQ(m_popup.GetSummaries().size(), 1u) << "the offered game's summary";
    Type("late1");
    EXPECT_STREQ(NameEdit().Text(), "late1");
    EXPECT_TRUE(m_popup.GetSummaries().empty()) << "no game of the new name";
    EXPECT_TRUE(IsInUse(CGamePopup::kOkButtonID));
    Shoot("save_name_replaced.png");
    m_popup.Close();

    ASSERT_TRUE(m_popup.Show(false));
    NameEdit().OnKeyDown(plat::VK_END, 1, 0);
    Type("2");
    EXPECT_STREQ(NameEdit().Text(), "match2");
    m_popup.Close();
}

TEST_F(LoadSaveGame, DeletingAsksFirstAndTheLastGoneLeavesNothingToLoad)
{
    SaveThroughPopup("Old");
    ASSERT_TRUE(m_popup.Show(true));
    ASSERT_STREQ(NameEdit().Text(), "Old");
    m_popup.OnClicked(CPopupLoadSaveGame::ID_DELETE);
    ASSERT_EQ(CXPopup::TopPopup(), &m_box);
    EXPECT_EQ(m_box.GetTextItem(), CPopupLoadSaveGame::kDeleteQuestion);
    Shoot("load_delete.png");
    m_box.OnKeyUp(plat::VK_ESCAPE, 1, 0);
    EXPECT_TRUE(fs::exists(m_folder.Saves() / "!Old.sav"));

    m_popup.OnClicked(CPopupLoadSaveGame::ID_DELETE);
    m_box.OnKeyUp(plat::VK_RETURN, 1, 0);
    EXPECT_TRUE(FolderFiles(m_folder.Saves()).empty());
    // Nothing is left to load: the popup stays, with nothing in use.
    EXPECT_EQ(CXPopup::TopPopup(), &m_popup);
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_FALSE(IsInUse(CPopupLoadSaveGame::ID_DELETE));
    EXPECT_FALSE(IsInUse(CGamePopup::kOkButtonID));
    // Deleting a name that is not saved asks nothing.
    NameEdit().SetText("Missing");
    m_popup.OnClicked(CPopupLoadSaveGame::ID_DELETE);
    EXPECT_EQ(CXPopup::TopPopup(), &m_popup);
}

TEST_F(LoadSaveGame, TheNavigationBarsCommandsOpenThePopupsAndQuestions)
{
    using Nav = CGameNavigationBar;
    auto inUse = [](uint32_t dwID) {
        const auto* pButton = dynamic_cast<const CXButton*>(g_pNavigationBar->FindControl(dwID));
        return pButton && !pButton->m_bDisabled;
    };
    // At the start: no saved game to load yet.
    g_pNavigationBar->SetMode(1);
    g_pNavigationBar->SetMode(0);
    EXPECT_FALSE(inUse(Nav::ID_LOAD_GAME));
    SaveThroughPopup("Start");
    g_pNavigationBar->SetMode(1);
    g_pNavigationBar->SetMode(0);
    EXPECT_TRUE(inUse(Nav::ID_LOAD_GAME));
    g_pNavigationBar->OnClicked(Nav::ID_LOAD_GAME);
    ASSERT_EQ(CXPopup::TopPopup(), &m_popup);
    EXPECT_TRUE(m_popup.IsLoad());
    m_popup.OnKeyUp(plat::VK_ESCAPE, 1, 0);

    g_pNavigationBar->SetMode(2);
    for (uint32_t dwID : {Nav::ID_SAVE, Nav::ID_QUIT, Nav::ID_SECOND_QUESTION, Nav::ID_PRINT})
        EXPECT_TRUE(inUse(dwID)) << dwID;
    g_pNavigationBar->OnClicked(Nav::ID_SAVE);
    ASSERT_EQ(CXPopup::TopPopup(), &m_popup);
    EXPECT_FALSE(m_popup.IsLoad());
    Shoot("save_from_bar.png");
    m_popup.OnKeyUp(plat::VK_ESCAPE, 1, 0);
    const std::pair<uint32_t, int> questions[] = {{Nav::ID_QUIT, 38}, {Nav::ID_SECOND_QUESTION, 1}, {Nav::ID_PRINT, 2}};
    for (const auto& [dwID, nItem] : questions) {
        g_pNavigationBar->OnClicked(dwID);
        ASSERT_EQ(CXPopup::TopPopup(), &m_box) << dwID;
        EXPECT_EQ(m_box.GetTextItem(), nItem);
        EXPECT_EQ(m_box.GetMode(), CGameMessageBox::MODE_OK_CANCEL);
        if (dwID == Nav::ID_SECOND_QUESTION)
            Shoot("quit_question.png");
        m_box.OnKeyUp(plat::VK_ESCAPE, 1, 0);
    }
    // Without their popups the commands are out of use.
    for (int nID : {int(SCREEN_LOAD_GAME_POPUP), int(SCREEN_SAVE_GAME_POPUP), int(CPopupMessageBox::kScreenID)})
        RegisterPopup(nID, nullptr);
    g_pNavigationBar->SetMode(1);
    g_pNavigationBar->SetMode(2);
    for (uint32_t dwID : {Nav::ID_SAVE, Nav::ID_QUIT, Nav::ID_SECOND_QUESTION})
        EXPECT_FALSE(inUse(dwID)) << dwID;
}

}  // namespace
