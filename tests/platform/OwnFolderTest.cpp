// The user's own folders: the home found without HOME, folders within other
// users' reach refused with the reason (for the options and the lock too),
// and what a power cut needs on the disk before a commit: each new folder's
// entry, and a whole file's bytes before its rename.
#include "platform/FileEvents.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/OptionStore.h"
#include "platform/OwnFolder.h"
#include "platform/SafeFile.h"
#include "platform/WorkingFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A private scratch folder in the build tree; "shared" in it stands for /tmp
// (sticky, open to all), "open" for a shared folder without the sticky bit.
class OwnFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Not under /tmp: a folder there is already within others' reach.
        std::string pattern = std::string(test_paths::BuildDir()) + "/own-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        ASSERT_EQ(Run("mkdir -m 1777 '" + m_root + "/shared' && mkdir -m 777 '" + m_root + "/open'"), 0);
        // mkdir's mode passes through the umask.
        ::chmod((m_root + "/shared").c_str(), 01777);
        ::chmod((m_root + "/open").c_str(), 0777);
        const char* home = std::getenv("HOME");
        m_home = home ? home : "";
        m_bHadHome = home != nullptr;
    }
    void TearDown() override
    {
        plat::setFileEventObserver(nullptr);
        if (m_bHadHome)
            setenv("HOME", m_home.c_str(), 1);
        else
            unsetenv("HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        Run("rm -rf '" + m_root + "'");
    }
    static int Run(const std::string& command) { return std::system(command.c_str()); }
    // The events of the safe writes and folder flushes, as "KIND path".
    void Record()
    {
        plat::setFileEventObserver([this](plat::FileEvent event, const std::string& path, const std::string&) {
            static const char* const kNames[] = {"written", "synced", "renamed", "removed", "folder"};
            m_events.push_back(std::string(kNames[static_cast<int>(event)]) + " " + path);
        });
    }
    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const std::string& event : m_events)
            n += event.rfind(kind + " ", 0) == 0;
        return n;
    }

    std::string m_root;
    std::string m_home;
    bool m_bHadHome = false;
    std::vector<std::string> m_events;
};

TEST_F(OwnFolderTest, WithoutHomeTheHomeIsThePasswordDatabases)
{
    const passwd* pEntry = getpwuid(geteuid());
    ASSERT_NE(pEntry, nullptr);
    unsetenv("HOME");
    EXPECT_EQ(plat::homeFolder(), pEntry->pw_dir);
    setenv("HOME", "relative/home", 1);
    EXPECT_EQ(plat::homeFolder(), pEntry->pw_dir) << "a relative HOME names no folder";
    setenv("HOME", m_root.c_str(), 1);
    EXPECT_EQ(plat::homeFolder(), m_root);
}

// Each kind of folder another user could have placed or can change is
// refused with what is wrong with it; a folder of the user's own in a shared
// folder, made or found, passes.
TEST_F(OwnFolderTest, AFolderWithinOtherUsersReachIsRefusedWithTheReason)
{
    const std::string shared = m_root + "/shared";
    struct Case {
        const char* what;
        std::string setup;
        std::string folder;
        std::string reason;  // empty: the folder passes
    };
    std::vector<Case> cases = {
        {"not made yet", "true", shared + "/.local/share/brellox/saves", ""},
        {"the user's own", "mkdir -p -m 755 '" + shared + "/mine/saves'", shared + "/mine/saves", ""},
        {"open to all", "mkdir -m 755 '" + shared + "/wide' && chmod 777 '" + shared + "/wide'", shared + "/wide/saves",
         shared + "/wide can be written by other users"},
        {"the folder itself open to all", "mkdir -p '" + shared + "/b/saves' && chmod 777 '" + shared + "/b/saves'",
         shared + "/b/saves", shared + "/b/saves can be written by other users"},
        {"a link", "mkdir '" + m_root + "/elsewhere' && ln -s '" + m_root + "/elsewhere' '" + shared + "/link'",
         shared + "/link/saves", shared + "/link is a symbolic link where other users can write"},
        {"a plain file", "touch '" + shared + "/file'", shared + "/file/saves", shared + "/file is not a folder"},
        {"in a shared folder without the sticky bit", "mkdir -m 700 '" + m_root + "/open/mine'", m_root + "/open/mine",
         m_root + "/open/mine lies in " + m_root + "/open, where other users can replace it"},
    };
    if (geteuid() == 0) {
        cases.push_back({"another user's",
                         "mkdir -p '" + shared + "/.local/share' && chown -R 65534 '" + shared + "/.local'",
                         shared + "/.local/share/brellox/saves", shared + "/.local belongs to another user"});
        cases.push_back({"in another user's folder",
                         "mkdir -p '" + m_root + "/theirs/mine' && chown 65534 '" + m_root + "/theirs'",
                         m_root + "/theirs/mine",
                         m_root + "/theirs/mine lies in " + m_root + "/theirs, where other users can replace it"});
    }
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.setup), 0) << c.what;
        EXPECT_EQ(plat::foreignFolderProblem(c.folder), c.reason) << c.what;
        std::string problem;
        EXPECT_EQ(plat::makeOwnFolder(c.folder, problem), c.reason.empty()) << c.what;
        EXPECT_EQ(problem, c.reason) << c.what;
    }
    EXPECT_EQ(Run("test -d '" + shared + "/.local/share/brellox/saves'"), 0) << "the folder that passed was made";
    // A link in the user's own folders is followed and its target checked.
    ASSERT_EQ(Run("ln -s '" + shared + "/wide' '" + m_root + "/to-wide'"), 0);
    EXPECT_EQ(plat::foreignFolderProblem(m_root + "/to-wide/saves"), shared + "/wide can be written by other users");
}

// A planted folder of options is neither read nor written; the lock is
// refused in a planted data folder, and says what to set.
TEST_F(OwnFolderTest, PlantedOptionsAreNotReadAndAPlantedLockFolderIsRefused)
{
    const std::string shared = m_root + "/shared";
    ASSERT_EQ(Run("mkdir -p '" + shared + "/config/brellox/KAVO' '" + shared + "/data' && chmod 777 '" + shared +
                  "/config/brellox' '" + shared + "/data' && echo LastSaveGame=planted > '" + shared +
                  "/config/brellox/KAVO/Options.cfg'"),
              0);
    setenv("XDG_CONFIG_HOME", (shared + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (shared + "/data").c_str(), 1);
    plat::OptionStore store("KAVO\\Options");
    std::string value;
    EXPECT_FALSE(store.getString("LastSaveGame", value)) << value;
    EXPECT_FALSE(store.setString("Date", "1"));
    std::ifstream in(shared + "/config/brellox/KAVO/Options.cfg");
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && line == "LastSaveGame=planted") << "nothing written there";
    EXPECT_EQ(
        plat::OptionStore::configFolderProblem(),
        "the options cannot be kept in " + shared + "/config/brellox: " + shared +
            "/config/brellox can be written by other users; set XDG_CONFIG_HOME (or HOME) to a folder of your own");

    bool otherCopy = true;
    std::string problem;
    EXPECT_EQ(std::unique_ptr<plat::InstanceLock>(plat::InstanceLock::acquire("Corravin", otherCopy, problem)),
              nullptr);
    EXPECT_FALSE(otherCopy);
    EXPECT_EQ(problem, shared + "/data can be written by other users; set XDG_DATA_HOME to a folder of your own");
}

// Each folder made has its entry flushed into its parent, parents first;
// folders already there cost no flush.
TEST_F(OwnFolderTest, EachNewFolderIsFlushedIntoItsParent)
{
    Record();
    ASSERT_TRUE(plat::makeDirectories(m_root + "/a/b/c"));
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"folder " + m_root, "folder " + m_root + "/a", "folder " + m_root + "/a/b"}));
    m_events.clear();
    ASSERT_TRUE(plat::makeDirectories(m_root + "/a/b/c"));
    EXPECT_TRUE(m_events.empty());
}

// A whole file's bytes are on the disk before its name is, durable or not;
// a working file (scratch no later start reads) is only handed over. The
// options are written once for many values, and not at all when none changed.
TEST_F(OwnFolderTest, AWholeFileIsFlushedBeforeItsRenameAndOptionsOnceForMany)
{
    Record();
    ASSERT_TRUE(plat::writeWholeFile(m_root + "/Options.cfg", "a=1\n", 4));
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[0].rfind("written " + m_root + "/Options.cfg.~", 0), 0u) << m_events[0];
    EXPECT_EQ(m_events[1].rfind("synced " + m_root + "/Options.cfg.~", 0), 0u) << m_events[1];
    EXPECT_EQ(m_events[2].rfind("renamed ", 0), 0u) << m_events[2];

    m_events.clear();
    const std::string previous = plat::workingFolder();
    plat::setWorkingFolder(m_root);
    ASSERT_TRUE(plat::writeWholeFile("tempPlayer.dat", "x", 1));
    plat::setWorkingFolder(previous == "." ? "" : previous);
    EXPECT_EQ(Count("written"), 1);
    EXPECT_EQ(Count("synced"), 0);

    setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    m_events.clear();
    plat::OptionStore store("KAVO\\Options");
    EXPECT_TRUE(store.setStrings({{"Date", "0"}, {"Currency", "2"}, {"AutoHelp", "1"}}));
    EXPECT_EQ(Count("renamed"), 1);
    EXPECT_EQ(Count("synced"), 1);
    EXPECT_TRUE(store.setStrings({{"Date", "0"}, {"Currency", "2"}}));
    EXPECT_EQ(Count("renamed"), 1) << "nothing changed, nothing written";
    EXPECT_FALSE(store.setStrings({{"Date", "1"}, {"Bad\nName", "1"}}));
    std::string value;
    EXPECT_TRUE(store.getString("Date", value) && value == "0") << "a refused batch changes nothing";
    plat::OptionStore again("KAVO\\Options");
    EXPECT_TRUE(again.getString("Currency", value) && value == "2");
}

}  // namespace
