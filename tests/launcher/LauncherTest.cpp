// The launcher run as a program: a copy of it beside a stand-in game that
// leaves a mark in the folder it was started in.
#include "launcher/CLauncher.h"

#include "platform/InstanceLock.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened gives an empty string, not an error. A test that
// searches the log or the error text then fails on its find and prints an empty text.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char szTemplate[] = "/tmp/brellox_launcher_XXXXXX";
        m_root = mkdtemp(szTemplate);
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "game");
        fs::copy_file(fs::path(BRELLOX_BIN_DIR) / "launcher", m_root / "bin" / "launcher");
        // The temporary stream closes at the end of this statement, so the script is complete
        // before anything runs it. touch takes a relative name, which makes the mark show the
        // folder the game was started in.
        std::ofstream(m_root / "bin" / "Brellox") << "#!/bin/sh\ntouch started\n";
        fs::permissions(m_root / "bin" / "Brellox", fs::perms::owner_all);
        // Unset and set-but-empty are both kept as an empty string; TearDown unsets the variable
        // in either case.
        m_previousData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        // The child process inherits this, so the lock folder falls under m_root (brellox/run) and
        // not in the user's own data folder.
        setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_previousData.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_previousData.c_str(), 1);
        fs::remove_all(m_root);
    }

    // The launcher's exit code; -1 when it did not end. What it writes to
    // standard error lands in m_root/stderr.txt.
    int RunLauncher() const
    {
        const pid_t pid = fork();
        // The child must leave by execl or _exit. Returning from here would run the rest of the
        // test a second time in the copied process. Codes 89 to 91 tell a failed preparation step
        // from the launcher's own 0 and 1.
        if (pid == 0) {
            // Mode "w" empties the file, so Errors holds the latest run only, even when a test
            // runs the launcher for several cases.
            if (FILE* pErrors = std::freopen((m_root / "stderr.txt").c_str(), "w", stderr); !pErrors)
                _exit(89);
            if (chdir((m_root / "game").c_str()) != 0)
                _exit(90);
            const std::string program = (m_root / "bin" / "launcher").string();
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(91);
        }
        int status = 0;
        // An end by a signal also gives -1. The wait has no time limit: a launcher that hangs
        // holds up the test.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    // The stand-in game runs apart from the launcher: its mark is awaited.
    bool GameStarted() const
    {
        // Up to 500 waits of 10 ms, so about five seconds before a missing mark counts as a game
        // that did not start.
        for (int i = 0; i < 500 && !fs::exists(m_root / "game" / "started"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(m_root / "game" / "started");
    }
    std::string Log() const { return ReadText(m_root / "game" / "LOGS" / "Framework.txt"); }
    std::string Errors() const { return ReadText(m_root / "stderr.txt"); }

    fs::path m_root;
    std::string m_previousData;
};

TEST_F(LauncherTest, TheGameStartsAfterTheMovieOrAtOnceWithoutOne)
{
    const std::string movie = ReadText(fs::path(BRELLOX_GAME_DIR) / "Movies" / "intro.avi");
    ASSERT_FALSE(movie.empty()) << "the intro movie was not generated";
    const struct {
        const char* pszCase;
        std::string file;  // empty: no movie
        const char* pszLogged;
    } cases[] = {
        {"the generated movie", movie, "Played 30 of 30 frames"},
        {"no movie", "", "There is no Movies\\intro.avi"},
        {"not a movie", "not a movie", "Movies\\intro.avi cannot be played"},
        {"a movie cut short", movie.substr(0, movie.size() / 2), "Movies\\intro.avi cannot be played"},
    };
    for (const auto& test : cases) {
        // The mark and the log of the case before must go, or GameStarted would be true at once
        // and Log could match old text.
        fs::remove_all(m_root / "game");
        fs::create_directories(m_root / "game");
        if (!test.file.empty()) {
            fs::create_directories(m_root / "game" / "Movies");
            std::ofstream(m_root / "game" / "Movies" / "intro.avi", std::ios::binary) << test.file;
        }
        EXPECT_EQ(RunLauncher(), 0) << test.pszCase;
        EXPECT_TRUE(GameStarted()) << test.pszCase;
        EXPECT_NE(Log().find(test.pszLogged), std::string::npos) << test.pszCase << ": " << Log();
    }
}

TEST_F(LauncherTest, AGameThatCannotBeStartedIsToldAndTheLauncherEndsWithoutOne)
{
    const fs::path game = m_root / "bin" / "Brellox";
    const struct {
        const char* pszCase;
        void (*pfnBreak)(const fs::path& game);
    } cases[] = {
        {"no game beside the launcher", [](const fs::path& path) { fs::remove(path); }},
        {"a game that may not be run", [](const fs::path& path) { fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write); }},
        {"a folder in the game's place", [](const fs::path& path) {
             fs::remove(path);
             fs::create_directories(path);
         }},
    };
    for (const auto& test : cases) {
        // remove_all and not remove, since a case may leave a folder here, and the script could
        // not be written over it.
        fs::remove_all(game);
        std::ofstream(game) << "#!/bin/sh\ntouch started\n";
        fs::permissions(game, fs::perms::owner_all);
        test.pfnBreak(game);
        fs::remove_all(m_root / "game");
        fs::create_directories(m_root / "game");
        EXPECT_EQ(RunLauncher(), 1) << test.pszCase;
        EXPECT_NE(Errors().find("launcher: cannot start the game " + game.string()), std::string::npos)
            << test.pszCase << ": " << Errors();
        EXPECT_NE(Log().find("Cannot start " + game.string()), std::string::npos) << test.pszCase << ": " << Log();
        EXPECT_FALSE(fs::exists(m_root / "game" / "started")) << test.pszCase;
    }
}

// Without its lock a second game could not be kept out: the launcher starts
// none, says why and fails.
TEST_F(LauncherTest, ALockFolderThatIsNotThisUsersOwnStartsNoGameAndFails)
{
    const fs::path lockFolder = m_root / "brellox" / "run";
    const struct {
        const char* pszCase;
        void (*pfnBreak)(const fs::path& folder);
        const char* pszWhy;
    } cases[] = {
        {"a file in the lock folder's place", [](const fs::path& folder) { std::ofstream(folder) << "x"; },
         "is not a folder"},
        {"a link in the lock folder's place",
         [](const fs::path& folder) {
             // The link gets a real folder to point to, so what is refused is the link itself and
             // not a missing target.
             fs::create_directories(folder.parent_path() / "elsewhere");
             fs::create_directory_symlink(folder.parent_path() / "elsewhere", folder);
         },
         "is a symbolic link"},
    };
    for (const auto& test : cases) {
        fs::remove_all(m_root / "brellox");
        // Only the parent is made; the lock folder's own place stays free for what pfnBreak puts
        // there.
        fs::create_directories(lockFolder.parent_path());
        test.pfnBreak(lockFolder);
        fs::remove_all(m_root / "game");
        fs::create_directories(m_root / "game");
        EXPECT_EQ(RunLauncher(), 1) << test.pszCase;
        // rfind from position 0 can match only at the very start, so this checks that the error
        // text begins with the message.
        EXPECT_EQ(Errors().rfind("launcher: the game was not started: No lock could be made", 0), 0u)
            << test.pszCase << ": " << Errors();
        EXPECT_NE(Errors().find(test.pszWhy), std::string::npos) << test.pszCase << ": " << Errors();
        EXPECT_NE(Log().find(test.pszWhy), std::string::npos) << test.pszCase << ": " << Log();
        // A game started by mistake would run apart from the launcher and leave its mark a little
        // later; without the pause the next check could pass too early.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(fs::exists(m_root / "game" / "started")) << test.pszCase;
    }
}

TEST_F(LauncherTest, ALogThatCannotBeWrittenIsSkippedAndTheGameStillStarts)
{
    // A file where the log's folder should be, or a log file that is a
    // folder: nothing can be logged.
    for (const char* pszBlocked : {"LOGS", "LOGS/Framework.txt"}) {
        fs::remove_all(m_root / "game");
        // For "LOGS/Framework.txt" this makes the log file's own name a folder. For "LOGS" the
        // new, empty folder is then replaced by a file.
        fs::create_directories(m_root / "game" / pszBlocked);
        if (std::string(pszBlocked) == "LOGS") {
            fs::remove(m_root / "game" / "LOGS");
            std::ofstream(m_root / "game" / "LOGS") << "not a folder";
        }
        EXPECT_EQ(RunLauncher(), 0) << pszBlocked;
        EXPECT_TRUE(GameStarted()) << pszBlocked;
    }
}

TEST_F(LauncherTest, EscapeEndsTheMovieAndTheGameStarts)
{
    fs::create_directories(m_root / "game" / "Movies");
    fs::copy_file(fs::path(BRELLOX_GAME_DIR) / "Movies" / "intro.avi", m_root / "game" / "Movies" / "intro.avi");
    const fs::path previous = fs::current_path();
    // Here the launcher runs inside the test process, so the process itself must stand in the game
    // folder. The old folder is restored before TearDown deletes this one.
    fs::current_path(m_root / "game");
    // Escape released as soon as the movie's window takes input.
    std::atomic<bool> bRunning{true};
    // Run does not return until the launcher is done, so the key has to come from a second thread,
    // which tries again each millisecond until the message is accepted.
    std::thread keys([&bRunning] {
        // The flags of a key release: repeat count 1, bit 30 for a key that was down, bit 31 for
        // the release. The shifts are done in LPARAM because bit 31 is the sign bit of a 32-bit
        // int.
        const plat::LPARAM lUp = 1 | (plat::LPARAM{1} << 30) | (plat::LPARAM{1} << 31);
        while (bRunning && !plat::postMessage(plat::WM_KEYUP, plat::VK_ESCAPE, lUp))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const int nResult = CLauncher((m_root / "bin" / "Brellox").string()).Run();
    // Ends the thread's loop even if no message was ever accepted; otherwise join would wait
    // forever.
    bRunning = false;
    keys.join();
    fs::current_path(previous);

    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(GameStarted());
    const std::string log = Log();
    EXPECT_NE(log.find("Played "), std::string::npos) << log;
    // Both checks are needed: the movie was played, but not to its last frame, so it was Escape
    // that ended it.
    EXPECT_EQ(log.find("Played 30 of 30 frames"), std::string::npos) << log;
}

TEST_F(LauncherTest, WithTheGameRunningNoSecondGameStartsAndTheRunningOneIsCalledForward)
{
    bool bOtherCopy = false;
    std::string problem;
    // The test itself plays the running game: it holds the lock until pGame goes at the end of the
    // test, so the launcher finds it taken.
    std::unique_ptr<plat::InstanceLock> pGame(plat::InstanceLock::acquire("Corravin", bOtherCopy, problem));
    ASSERT_NE(pGame, nullptr);
    ASSERT_FALSE(bOtherCopy);
    // Drops a request that may already be waiting, so that the one seen below comes from this run.
    plat::InstanceLock::takeFrontRequest();

    // Giving way to a running game counts as success, unlike a lock that cannot be made, which
    // ends with 1.
    EXPECT_EQ(RunLauncher(), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("Another instance of this app is already running."), std::string::npos) << log;
    EXPECT_EQ(log.find("starting the game"), std::string::npos) << log;
    bool bCalled = false;
    for (int i = 0; i < 500 && !bCalled; ++i) {
        bCalled = plat::InstanceLock::takeFrontRequest();
        if (!bCalled)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(bCalled);
    EXPECT_FALSE(fs::exists(m_root / "game" / "started"));
}

}  // namespace
