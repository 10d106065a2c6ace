#include "platform/InstanceLock.h"
#include "platform/OptionStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// A scratch folder standing in for the user's runtime and configuration folders.
class UserFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brellox-user-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        chmod(m_root.c_str(), 0700);
        std::system(("rm -rf '" + m_root + "'").c_str());
    }
    std::string m_root;
};

TEST_F(UserFolders, ASecondLockRefusesAndAsksTheFirstToComeForward)
{
    while (plat::InstanceLock::takeFrontRequest()) {
    }
    bool otherCopy = true;
    std::string problem;
    std::unique_ptr<plat::InstanceLock> first(plat::InstanceLock::acquire("Corravin", otherCopy, problem));
    ASSERT_NE(first, nullptr) << problem;
    EXPECT_FALSE(otherCopy);
    EXPECT_EQ(plat::InstanceLock::privateFolder(problem), m_root + "/data/brellox/run");

    // Another runtime folder (another desktop session) meets the same lock.
    setenv("XDG_RUNTIME_DIR", (m_root + "/other-session").c_str(), 1);
    std::unique_ptr<plat::InstanceLock> second(plat::InstanceLock::acquire("Corravin", otherCopy, problem));
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(otherCopy);
    bool asked = false;
    for (int i = 0; i < 200 && !asked; ++i) {
        asked = plat::InstanceLock::takeFrontRequest();
        if (!asked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(asked);
    EXPECT_FALSE(plat::InstanceLock::takeFrontRequest());  // once per request

    // Another name is another program.
    std::unique_ptr<plat::InstanceLock> other(plat::InstanceLock::acquire("Launcher", otherCopy, problem));
    EXPECT_NE(other, nullptr);
    first.reset();
    std::unique_ptr<plat::InstanceLock> third(plat::InstanceLock::acquire("Corravin", otherCopy, problem));
    EXPECT_NE(third, nullptr);
    EXPECT_FALSE(otherCopy);
}

// The lock's folder must be the user's alone: whatever another user or a link
// could have put in its place refuses the lock with a reason, and a folder of
// the user's own that others may enter is closed to them.
TEST_F(UserFolders, ALockFolderNotTheUsersAloneIsRefusedWithTheReason)
{
    const std::string folder = m_root + "/data/brellox/run";
    ASSERT_EQ(std::system(("mkdir -p '" + m_root + "/data/brellox' '" + m_root + "/elsewhere'").c_str()), 0);
    struct Case {
        const char* what;
        std::string setup;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"a link", "ln -s '" + m_root + "/elsewhere' '" + folder + "'", "is a symbolic link"},
        {"a plain file", "touch '" + folder + "'", "is not a folder"},
    };
    if (geteuid() == 0)
        cases.push_back(
            {"another user's", "mkdir '" + folder + "' && chown 65534 '" + folder + "'", "belongs to another user"});
    for (const Case& c : cases) {
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && " + c.setup).c_str()), 0) << c.what;
        bool otherCopy = true;
        std::string problem;
        std::unique_ptr<plat::InstanceLock> lock(plat::InstanceLock::acquire("Corravin", otherCopy, problem));
        EXPECT_EQ(lock, nullptr) << c.what;
        EXPECT_FALSE(otherCopy) << c.what;
        EXPECT_NE(problem.find(folder + " " + c.reason), std::string::npos) << c.what << ": " << problem;
    }
    EXPECT_FALSE(std::ifstream(m_root + "/elsewhere/Corravin.lock").good()) << "nothing made through the link";

    // A lock file that is a link is not followed.
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -m 755 '" + folder + "' && ln -s '" + m_root +
                           "/elsewhere/x' '" + folder + "/Corravin.lock'")
                              .c_str()),
              0);
    bool otherCopy = true;
    std::string problem;
    EXPECT_EQ(std::unique_ptr<plat::InstanceLock>(plat::InstanceLock::acquire("Corravin", otherCopy, problem)),
              nullptr);
    EXPECT_NE(problem.find("Corravin.lock"), std::string::npos) << problem;
    EXPECT_FALSE(std::ifstream(m_root + "/elsewhere/x").good());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the user's own folder is closed to others";
}

// Each running copy's working files get a folder of their own beside the
// lock; one left by a copy that no longer runs is removed, and the copy's
// own goes with its lock.
TEST_F(UserFolders, EachCopyHasItsOwnWorkingFolder)
{
    const std::string folder = m_root + "/data/brellox/run";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/work999999999_abcdef'").c_str()), 0);
    bool otherCopy = true;
    std::string problem;
    std::unique_ptr<plat::InstanceLock> lock(plat::InstanceLock::acquire("Corravin", otherCopy, problem));
    ASSERT_NE(lock, nullptr) << problem;
    const std::string working = lock->makeWorkingFolder();
    EXPECT_EQ(working.rfind(folder + "/work" + std::to_string(getpid()) + "_", 0), 0u) << working;
    EXPECT_EQ(lock->makeWorkingFolder(), working);
    struct stat st {};
    EXPECT_NE(stat((folder + "/work999999999_abcdef").c_str(), &st), 0);
    ASSERT_EQ(stat(working.c_str(), &st), 0);
    lock.reset();
    EXPECT_NE(stat(working.c_str(), &st), 0);
}

TEST_F(UserFolders, OptionsAreKeptAsKeyValueLines)
{
    {
        plat::OptionStore store("KAVO\\Options");
        std::string value;
        EXPECT_FALSE(store.getString("MssVolMusic", value));
        EXPECT_TRUE(store.setString("MssVolMusic", "127"));
        EXPECT_TRUE(store.setString("Currency", "4"));
        EXPECT_TRUE(store.setString("MssVolMusic", "96"));
        EXPECT_TRUE(store.setString("LastSaveGame", "Data\\Saves\\Season 2"));
        EXPECT_FALSE(store.setString("Bad\nName", "1"));
        EXPECT_EQ(store.path(), m_root + "/brellox/KAVO/Options.cfg");
    }
    std::ifstream in(m_root + "/brellox/KAVO/Options.cfg");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Currency=4\nLastSaveGame=Data\\Saves\\Season 2\nMssVolMusic=96\n");
    plat::OptionStore again("KAVO\\Options");
    std::string value;
    ASSERT_TRUE(again.getString("MssVolMusic", value));
    EXPECT_EQ(value, "96");
    ASSERT_TRUE(again.getString("LastSaveGame", value));
    EXPECT_EQ(value, "Data\\Saves\\Season 2");
}

TEST_F(UserFolders, AnUnwritableFolderFailsSilently)
{
    // A plain file where the configuration folder should be: no folder can be made.
    std::ofstream(m_root + "/brellox") << "in the way";
    plat::OptionStore store("KAVO\\Options");
    EXPECT_FALSE(store.setString("Date", "1"));
    std::string value;
    EXPECT_TRUE(store.getString("Date", value));  // kept in memory for this run
}

}  // namespace
