// The shell's saved games: a game saved and loaded again is the same game;
// a refused save keeps the earlier set and the continue mark; a refused load
// keeps the running game and its working files.
#include "GameInPlay.h"

#include "world/root/CDatabaseHandler.h"
#include "world/files/CWorldFile.h"
#include "shell/CGame.h"
#include "shell/UserFolders.h"
#include "platform/WorkingFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

using namespace shell_test;

// The working files of the game: everything in the working folder but Data,
// those a loaded set holds in memory written out first.
std::map<std::string, std::string> WorkingFiles()
{
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // the map.
    EXPECT_TRUE(plat::writeHeldWorkingFiles());
    return FolderFiles(fs::current_path());
}

// Each test starts with a running game of its own inside a GameFolder. SetUp hands the world to
// m_game, and a fatal failure there skips the test body, so World() is not called without a
// database.
class SavedGames : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto handler = StartGameInPlay(9);
        ASSERT_NE(handler, nullptr) << "the generated starting world did not load";
        m_game.SetDatabase(std::move(handler));
    }
    // Asks the game afresh on each call, so that after LoadGame the date and the world come from
    // the database the game holds then.
    CDatabaseHandler& World() { return *m_game.GetDatabase(); }

    // Declared before the game, so it is built first and destroyed last; the game still has its
    // folder while it is torn down.
    GameFolder m_folder;
    CGame m_game;
};

TEST_F(SavedGames, SavesLiveInTheUsersDataFolder)
{
    EXPECT_EQ(GetSavesFolder(), (m_folder.Path() / "data" / "brellox" / "saves").string());
    ASSERT_TRUE(m_game.SaveGame("Spring")) << m_game.GetFileError();
    EXPECT_TRUE(fs::exists(m_folder.Saves() / "Spring.bin"));
    EXPECT_TRUE(fs::exists(m_folder.Saves() / "Spring.sav"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "Spring.bin"));
}

// Without HOME the home is the password database's; a saves folder another
// user could plant or change is refused with what to set, and a save writes
// nothing there.
TEST_F(SavedGames, TheSavesFolderIsTheUsersOwnOrRefused)
{
    // Kept as a string, since the pointer from getenv may not outlast unsetenv. The variable must
    // be set here, as a string cannot be built from null.
    const std::string data = std::getenv("XDG_DATA_HOME");
    const char* pszHome = std::getenv("HOME");
    const std::string home = pszHome ? pszHome : "";
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const passwd* pEntry = getpwuid(geteuid());
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(GetSavesFolder(), std::string(pEntry->pw_dir) + "/.local/share/brellox/saves");
    if (pszHome)
        setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);

    // The folder is accepted before its permissions are widened, so the refusal below comes from
    // them alone.
    EXPECT_EQ(GetSavesFolderProblem(), "");
    fs::create_directories(data);
    fs::permissions(data, fs::perms::all);
    const std::string problem = "the saved games cannot be kept in " + GetSavesFolder() + ": " + data +
                                " can be written by other users; set XDG_DATA_HOME (or HOME) to a folder of your own";
    EXPECT_EQ(GetSavesFolderProblem(), problem);
    EXPECT_FALSE(m_game.SaveGame("Planted"));
    EXPECT_EQ(m_game.GetFileError(), problem);
    // The refused save has not even made the subfolders on the way to the saves.
    EXPECT_TRUE(fs::is_empty(data));
    fs::permissions(data, fs::perms::owner_all);
}

TEST_F(SavedGames, SaveAndLoadGiveTheSameWorldBytesAndWorkingFiles)
{
    ASSERT_TRUE(m_game.SaveGame("First")) << m_game.GetFileError();
    const auto workingBefore = WorkingFiles();
    // Two empty maps would compare equal and prove nothing.
    ASSERT_FALSE(workingBefore.empty());
    const CDate dateBefore = World().GetGameDate();

    ASSERT_TRUE(m_game.LoadGame("First", false)) << m_game.GetFileError();
    EXPECT_EQ(World().GetGameDate().GetValue(), dateBefore.GetValue());
    EXPECT_EQ(WorkingFiles(), workingBefore);

    ASSERT_TRUE(m_game.SaveGame("Second")) << m_game.GetFileError();
    const auto saves = FolderFiles(m_folder.Saves());
    for (const auto& [name, bytes] : saves) {
        if (name.rfind("First", 0) != 0)
            continue;
        // Swaps the five letters of First for the other name: First.bin is compared with
        // Second.bin.
        const std::string second = "Second" + name.substr(5);
        ASSERT_TRUE(saves.count(second)) << second;
        EXPECT_TRUE(saves.at(second) == bytes) << name << " and " << second << " differ";
    }
    // The mark follows the latest save, not the set loaded in between.
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "Second");
}

TEST_F(SavedGames, RefusedSaveKeepsTheEarlierSetAndTheContinueMark)
{
    ASSERT_TRUE(m_game.SaveGame("Kept")) << m_game.GetFileError();
    const auto setBefore = FolderFiles(m_folder.Saves());
    // Three days change the world, so a save that got through would alter the bytes of Kept.
    for (int i = 0; i < 3; ++i) {
        World().ProcessDay();
        World().DoMatchDay(World().GetGameDate());
    }
    {
        ReadOnlyFolder readOnly(m_folder.Path(), m_folder.Saves());
        EXPECT_FALSE(m_game.SaveGame("Kept"));
        EXPECT_FALSE(m_game.GetFileError().empty());
        EXPECT_FALSE(m_game.SaveGame("Other"));
    }
    EXPECT_EQ(FolderFiles(m_folder.Saves()), setBefore);
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "Kept");
}

TEST_F(SavedGames, RefusedLoadKeepsTheRunningGameAndItsWorkingFiles)
{
    ASSERT_TRUE(m_game.SaveGame("Good")) << m_game.GetFileError();
    const auto good = FolderFiles(m_folder.Saves());
    // Damaged copies of the good set, one fault each.
    struct Damage {
        const char* pszName;
        const char* pszMember;  // the member changed; null for none
        int nKeepBytes;         // bytes kept of it; -1 removes it
        int nFirstByte;         // the first byte written over, -1 for none
    };
    // An nKeepBytes of -2 leaves the member out, -1 keeps its full length, and zero or more cuts
    // it to that many bytes. Short thus has a .bin of 64 bytes, and Crowded a full .sav whose
    // first byte is 5.
    const Damage damages[] = {
        {"Cut", ".shs", 9, -1},         {"Crowded", ".sav", -1, 5}, {"Lacking", ".eml", -2, -1},
        {"NoWorld", ".bin", -2, -1},    {"Short", ".bin", 64, -1},
    };
    for (const Damage& damage : damages) {
        for (const auto& [name, bytes] : good) {
            const std::string extension = name.substr(name.rfind('.'));
            std::string copy = bytes;
            if (extension == damage.pszMember) {
                if (damage.nKeepBytes == -2)
                    continue;
                if (damage.nKeepBytes >= 0)
                    copy.resize(static_cast<size_t>(damage.nKeepBytes));
                if (damage.nFirstByte >= 0)
                    copy[0] = static_cast<char>(damage.nFirstByte);
            }
            // Members without damage are copied unchanged, so each set has a single cause for its
            // refusal.
            std::ofstream(m_folder.Saves() / (std::string(damage.pszName) + extension), std::ios::binary) << copy;
        }
    }
    // The running game moves on from the saved one.
    for (int i = 0; i < 4; ++i) {
        // After four days the date and the world differ from those in the damaged sets, so a load
        // that replaced them would show below.
        World().ProcessDay();
        World().DoMatchDay(World().GetGameDate());
    }
    // Saved as the reference for After: equal members show that the five refusals left the world
    // in memory as it was.
    ASSERT_TRUE(m_game.SaveGame("Before")) << m_game.GetFileError();
    const auto workingBefore = WorkingFiles();
    const CDate dateBefore = World().GetGameDate();

    for (const Damage& damage : damages) {
        EXPECT_FALSE(m_game.LoadGame(damage.pszName, false)) << damage.pszName;
        EXPECT_FALSE(m_game.GetFileError().empty()) << damage.pszName;
        EXPECT_EQ(World().GetGameDate().GetValue(), dateBefore.GetValue()) << damage.pszName;
        EXPECT_TRUE(WorkingFiles() == workingBefore) << damage.pszName;
    }
    ASSERT_TRUE(m_game.SaveGame("After")) << m_game.GetFileError();
    const auto saves = FolderFiles(m_folder.Saves());
    for (const char* pszExtension : {".bin", ".sav", ".shs", ".mhs", ".fty"})
        EXPECT_TRUE(saves.at(std::string("Before") + pszExtension) == saves.at(std::string("After") + pszExtension))
            << pszExtension;
}

TEST_F(SavedGames, NamesThatLeaveTheSavesFolderAreRefused)
{
    // The names cover empty, parent and nested paths, a backslash, and one of 42 characters, past
    // the thirty-nine it speaks of.
    for (const char* pszName : {"", "../Escape", "a/b", "..", "Name\\Other", "A name far longer than thirty-nine letters"}) {
        EXPECT_FALSE(m_game.SaveGame(pszName)) << pszName;
        EXPECT_FALSE(m_game.LoadGame(pszName, false)) << pszName;
    }
    // From the saves folder ../Escape would land one level up, which is where a leaked file is
    // looked for.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "data" / "brellox" / "Escape.bin"));
}

TEST_F(SavedGames, DeletingASetRemovesEveryMemberAndTheScenarioFile)
{
    ASSERT_TRUE(m_game.SaveGame("Gone")) << m_game.GetFileError();
    // Written by hand, so the test does not depend on a save making a scenario file.
    std::ofstream(m_folder.Saves() / "Gone.sc") << "scenario";
    ASSERT_TRUE(m_game.SaveGame("Stays")) << m_game.GetFileError();
    m_game.DeleteSaveGame("Gone");
    for (const auto& [name, bytes] : FolderFiles(m_folder.Saves()))
        EXPECT_EQ(name.rfind("Stays", 0), 0u) << name;
    EXPECT_FALSE(m_game.LoadGame("Gone", false));
}

TEST_F(SavedGames, TheContinueMarkNeedsASetWithAHuman)
{
    // With no save made there is no mark, and an empty name stands for that.
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "");
    ASSERT_TRUE(m_game.SaveGame("Marked")) << m_game.GetFileError();
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "Marked");
    std::string sav = ReadBytes(m_folder.Saves() / "Marked.sav");
    // Clearing this one byte leaves the file in place and of the same length, so the mark is
    // refused for what the set holds, not for a missing member.
    sav[3] = 0;
    std::ofstream(m_folder.Saves() / "Marked.sav", std::ios::binary) << sav;
    EXPECT_EQ(CGame::GetUsableLastSaveGame(), "");
}

}  // namespace

namespace {

// Stands outside the SavedGames fixture, which would start a game before the stale files could be
// laid down.
TEST(NewGame, StartsWithoutTheWorkingFilesOfAnEarlierGame)
{
    shell_test::GameFolder folder;
    // An earlier game's histories lie in the working folder.
    const std::string stale = "left over from an earlier game";
    for (const char* pszName : {"TempDivision1.chs", "temp.phs", "TempEuroCup.shs", "Temp7.fty"})
        std::ofstream(shell_test::fs::current_path() / pszName) << stale;
    auto handler = std::make_unique<CDatabaseHandler>();
    ASSERT_TRUE(handler->AreFixedTablesLoaded());
    ASSERT_TRUE(handler->WorldFile().LoadFile("Data/Data.bin"));
    handler->SetupPointers();
    CGame game;
    game.SetDatabase(std::move(handler));
    ASSERT_TRUE(game.SetUpNewGame());
    // The new game may create files under the same names; what must not survive is the old text.
    for (const auto& [name, bytes] : shell_test::FolderFiles(shell_test::fs::current_path()))
        EXPECT_NE(bytes, stale) << name;
}

}  // namespace

namespace {

using namespace shell_test;

// Two managers of clubs in different countries, played a month into the
// season with their turns taken and their matches settled: the set loaded
// and saved again is the same set, byte for byte, with each manager at his
// club and the same manager's turn.
TEST(SavedGamesOfTwoManagers, SaveAndLoadGiveTheSameSetAndTheSameTurn)
{
    GameFolder folder;
    CGame game;
    auto handler = StartGameInPlay(40, true);
    ASSERT_NE(handler, nullptr) << "the generated starting world did not load";
    // The second manager has the turn, so a load that fell back to index 0 would show.
    handler->SetCurrentHumanIndex(1);
    game.SetDatabase(std::move(handler));
    // Lists the club of each filled slot in slot order, with 0 for a manager without one, so a
    // lost club changes the list and not its length.
    auto clubs = [&game] {
        std::vector<ID_CLUB> ids;
        for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
            if (const CSaveGame* pHuman = game.GetDatabase()->GetHumanSlot(nSlot))
                ids.push_back(pHuman->GetClub() ? pHuman->GetClub()->GetID() : 0);
        return ids;
    };
    const std::vector<ID_CLUB> before = clubs();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(game.GetDatabase()->GetClubFromID(before[0])->m_pCountry,
              game.GetDatabase()->GetClubFromID(before[1])->m_pCountry);

    ASSERT_TRUE(game.SaveGame("Pair")) << game.GetFileError();
    ASSERT_TRUE(game.LoadGame("Pair", false)) << game.GetFileError();
    EXPECT_EQ(clubs(), before);
    EXPECT_EQ(game.GetDatabase()->GetCurrentHumanIndex(), 1);
    ASSERT_TRUE(game.SaveGame("Again")) << game.GetFileError();
    const auto saves = FolderFiles(folder.Saves());
    int nMembers = 0;
    for (const auto& [name, bytes] : saves) {
        if (name.rfind("Pair", 0) != 0)
            continue;
        const std::string again = "Again" + name.substr(4);
        ASSERT_TRUE(saves.count(again)) << again;
        EXPECT_TRUE(saves.at(again) == bytes) << name << " and " << again << " differ";
        ++nMembers;
    }
    // Guards against a loop that matched no names and so compared nothing.
    EXPECT_GT(nMembers, 2);
}

}  // namespace
