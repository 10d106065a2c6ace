// Saved-game sets: a world played from the starting database is saved and
// loaded on the way through a season, each load writing the same set again
// byte for byte and playing on; sets that lack or damage a member, or carry
// files of another game, are refused whole.
#include "../days/DayLoopSupport.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CNameDictionary.h"
#include "world/people/PersonNames.h"
#include "world/people/PersonOwners.h"
#include "platform/FileEvents.h"
#include "platform/Files.h"
#include "platform/WorkingFolder.h"
#include "world/files/CSavedGameSet.h"
#include "world/days/CWorkingFiles.h"
#include "common/Checksum.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dayloop_test;

namespace {

const char* const kMembers[] = {".bin", ".sav", ".chs", ".dhs", ".phs", ".mhs", ".fty", ".fhs", ".pfn",
                                ".shs", ".ths", ".lhs", ".eml", ".rtp", ".rtm", ".rts", ".wmh", ".hhs", ".sum"};

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every member of a set by extension; a missing one reads as "missing".
std::map<std::string, std::string> ReadSet(const std::string& stem)
{
    std::map<std::string, std::string> set;
    for (const char* pszExtension : kMembers) {
        const fs::path path = stem + pszExtension;
        set[pszExtension] = fs::exists(path) ? ReadBytes(path) : "missing";
    }
    return set;
}

// The members in which two sets differ.
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b)
{
    std::vector<std::string> differences;
    for (const auto& [extension, bytes] : a)
        if (b.at(extension) != bytes)
            differences.push_back(extension);
    return differences;
}

bool SaveSet(CDatabaseHandler& handler, const std::string& path, std::string& error)
{
    return CSavedGameSet(path).Save(handler, error);
}

bool LoadSet(CDatabaseHandler& handler, const std::string& path, std::string& error)
{
    return CSavedGameSet(path).Load(handler, error);
}

// The step of a save at which the child that saves kills itself.
int g_nKillAtStep = 0;
int g_nStepsTaken = 0;

void KillAtStep(const char*)
{
    if (++g_nStepsTaken == g_nKillAtStep)
        ::raise(SIGKILL);
}

// Replaces the set of the stem with a copy of another.
void PlaceSet(const std::string& stem, const std::map<std::string, std::string>& set)
{
    for (const std::string& name : plat::listFiles(fs::path(stem).parent_path().string(), fs::path(stem).filename().string() + ".*"))
        fs::remove(fs::path(stem).parent_path() / name);
    for (const auto& [extension, bytes] : set)
        if (bytes != "missing")
            WriteBytes(stem + extension, bytes);
}

class SavedGameSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeRoot(m_handler));
        fs::create_directory("Saves");
    }
    // A new game from the starting database, which loads without a set.
    void NewGame(unsigned nSeed)
    {
        std::string error;
        ASSERT_TRUE(LoadSet(H(), "Data/Data.bin", error)) << error;
        plat::srand(nSeed);
        ASSERT_TRUE(H().SetUpNewGameRecords());
    }
    void PlayUntil(int nDay)
    {
        for (; m_nDay < nDay; ++m_nDay) {
            ASSERT_EQ(H().ProcessDay(), 1);
            H().DoMatchDay(H().GetGameDate());
        }
    }
    CDatabaseHandler& H() { return *m_handler; }

    WorkFolder m_folder;
    std::unique_ptr<CDatabaseHandler> m_handler;
    int m_nDay = 0;
};

TEST_F(SavedGameSet, ASeasonSavedAndLoadedOnTheWayWritesTheSameSetAgainAndPlaysOn)
{
    // Seeds whose season retires managers, whose records live only in the set.
    for (unsigned nSeed : {3u, 42u}) {
        SCOPED_TRACE(nSeed);
        m_nDay = 0;
        NewGame(nSeed);
        for (int nDay : {40, 200, 365}) {
            SCOPED_TRACE(nDay);
            PlayUntil(nDay);
            const std::string first = "Saves/s" + std::to_string(nSeed) + "d" + std::to_string(nDay);
            std::string error;
            ASSERT_TRUE(SaveSet(H(), first + ".bin", error)) << error;
            const CDate date = H().GetGameDate();

            // The game goes on from the world loaded back, as after a load screen.
            ASSERT_TRUE(LoadSet(H(), first + ".bin", error)) << error;
            EXPECT_EQ(H().GetGameDate(), date);
            const auto saved = ReadSet(first);
            // Saved over itself first: what the loaded game still reads from
            // its members is read from them after they were replaced.
            ASSERT_TRUE(SaveSet(H(), first + ".bin", error)) << error;
            ASSERT_TRUE(SaveSet(H(), "Saves/again.bin", error)) << error;
            EXPECT_EQ(Differences(ReadSet(first), saved), std::vector<std::string>{});
            EXPECT_EQ(Differences(ReadSet("Saves/again"), saved), std::vector<std::string>{})
                << "the loaded set is written again byte for byte";
            for (const char* pszMember : {".bin", ".sav", ".chs", ".dhs", ".phs", ".mhs"})
                EXPECT_GT(saved.at(pszMember).size(), pszMember == std::string(".sav") ? 0u : 1000u) << pszMember;
            if (nDay == 365) {
                EXPECT_GT(saved.at(".rtm").size(), 0u) << "managers retired during the season";
            }
        }
        PlayUntil(365 + 21);
        std::string error;
        const CDate later = H().GetGameDate();
        ASSERT_TRUE(SaveSet(H(), "Saves/later.bin", error)) << error;
        ASSERT_TRUE(LoadSet(H(), "Saves/later.bin", error)) << error;
        EXPECT_EQ(H().GetGameDate(), later);
    }
}

TEST_F(SavedGameSet, MatchRecordsHeldInMemoryAreSavedAsTheirFilesHoldThem)
{
    NewGame(7);
    const auto gathered = [this]() {
        size_t nBytes = 0;
        for (const auto& file : H().WorkingFiles().GatheredMatchRecords())
            nBytes += file.second->size();
        return nBytes;
    };
    std::map<std::string, std::string> previous;
    // At day 60 every record is in memory; at day 90 the first 60 days' are
    // in the files and the rest in memory.
    for (int nDay : {60, 90}) {
        SCOPED_TRACE(nDay);
        PlayUntil(nDay);
        const size_t nGathered = gathered();
        ASSERT_GT(nGathered, 0u) << "the days played left match records in memory";
        std::string error;
        ASSERT_TRUE(SaveSet(H(), "Saves/held.bin", error)) << error;
        EXPECT_EQ(gathered(), 0u) << "the save wrote them to their files";
        // Saved again from the files alone: the records are neither lost nor
        // taken twice, and in the order they were played.
        ASSERT_TRUE(SaveSet(H(), "Saves/written.bin", error)) << error;
        const auto held = ReadSet("Saves/held");
        EXPECT_EQ(Differences(ReadSet("Saves/written"), held), std::vector<std::string>{});
        EXPECT_GE(held.at(".mhs").size(), previous[".mhs"].size() + nGathered);
        previous = held;
    }
}

// A loaded set's working files wait in memory, not in the working folder,
// until a reader wants them; the next load drops them, so that nothing of
// one game is packed into the next.
TEST_F(SavedGameSet, ALoadedSetsWorkingFilesWaitInMemoryAndGoWithTheGame)
{
    NewGame(5);
    PlayUntil(30);
    std::string error;
    ASSERT_TRUE(SaveSet(H(), "Saves/w.bin", error)) << error;
    ASSERT_TRUE(LoadSet(H(), "Saves/w.bin", error)) << error;
    const CDivisionDatabase* pDivision =
        *(*H().GetCountries().Items<CCountryDatabase>().begin())->GetDivisions().Items<CDivisionDatabase>().begin();
    const std::string history = pDivision->GetHistoryFileName();
    const auto pHeld = plat::heldWorkingFile(history);
    ASSERT_NE(pHeld, nullptr);
    EXPECT_FALSE(fs::exists(m_folder.Path() / history));
    EXPECT_EQ(plat::fileSize(history), static_cast<int64_t>(pHeld->size())) << "a reader finds it in the folder";
    EXPECT_EQ(plat::heldWorkingFile(history), nullptr);

    ASSERT_TRUE(LoadSet(H(), "Saves/w.bin", error)) << error;
    ASSERT_NE(plat::heldWorkingFile(history), nullptr);
    ASSERT_TRUE(LoadSet(H(), "Data/Data.bin", error)) << error;
    EXPECT_EQ(plat::heldWorkingFile(history), nullptr);
    EXPECT_FALSE(plat::fileExists(history));
}

// A set saved straight after its load has its weekly history copied across
// from the member it was loaded from, holes and all. A member changed in
// place since the load (its length kept) fails the save instead of reaching
// the new set under the sum taken at the load, and the set there stays.
TEST_F(SavedGameSet, ALoadedHistoryIsCopiedIntoTheNextSaveOnlyWhileItsMemberStands)
{
    NewGame(5);
    PlayUntil(10);
    std::string error;
    ASSERT_TRUE(SaveSet(H(), "Saves/w.bin", error)) << error;
    const auto saved = ReadSet("Saves/w");
    ASSERT_TRUE(LoadSet(H(), "Saves/w.bin", error)) << error;
    ASSERT_TRUE(SaveSet(H(), "Saves/copy.bin", error)) << error;
    EXPECT_EQ(ReadSet("Saves/copy"), saved);
    struct stat loaded {};
    struct stat copied {};
    ASSERT_EQ(::stat("Saves/w.phs", &loaded), 0);
    ASSERT_EQ(::stat("Saves/copy.phs", &copied), 0);
    EXPECT_LE(copied.st_blocks, loaded.st_blocks) << "the history's holes stay holes";

    ASSERT_TRUE(LoadSet(H(), "Saves/w.bin", error)) << error;
    std::string history = saved.at(".phs");
    const size_t nAt = history.size() / 3;
    history[nAt] = static_cast<char>(history[nAt] ^ 0x5A);
    {
        std::fstream member("Saves/w.phs", std::ios::binary | std::ios::in | std::ios::out);
        member.seekp(static_cast<std::streamoff>(nAt));
        member.put(history[nAt]);
    }
    EXPECT_FALSE(SaveSet(H(), "Saves/copy.bin", error));
    EXPECT_EQ(ReadSet("Saves/copy"), saved);
}

TEST_F(SavedGameSet, AnIncompleteDamagedOrForeignSetIsRefusedWholeAndNamed)
{
    NewGame(5);
    PlayUntil(10);
    std::string error;
    ASSERT_TRUE(SaveSet(H(), "Saves/w.bin", error)) << error;
    const auto saved = ReadSet("Saves/w");
    // A living manager's record, as a retired-record file of another game would hold it.
    ASSERT_NE(H().Identifiers().GetManagerState(1), MANAGERSTATE_RETIRED);
    std::string living;
    {
        FILE* pFile = std::tmpfile();
        CBinaryWriter writer(pFile);
        ASSERT_TRUE(H().GetManagerFromID(1)->Save(writer));
        std::rewind(pFile);
        int c;
        while ((c = std::fgetc(pFile)) != EOF)
            living += static_cast<char>(c);
        std::fclose(pFile);
    }
    // The same game four days on, whose members belong to another set.
    PlayUntil(14);
    ASSERT_TRUE(SaveSet(H(), "Saves/later.bin", error)) << error;
    const auto later = ReadSet("Saves/later");
    // The checksums as builds before set identities wrote them.
    std::string oldFormatSums;
    {
        std::vector<uint8_t> sums;
        auto append = [&sums](uint32_t dwValue) {
            for (int i = 0; i < 4; ++i)
                sums.push_back(static_cast<uint8_t>(dwValue >> (8 * i)));
        };
        for (const char* pszMember : {".bin", ".sav", ".chs", ".dhs", ".phs", ".mhs", ".fty", ".fhs", ".pfn", ".shs",
                                      ".ths", ".lhs", ".eml", ".rtp", ".rtm", ".rts", ".wmh", ".hhs"}) {
            const std::string& bytes = saved.at(pszMember);
            append(static_cast<uint32_t>(bytes.size()));
            append(Crc32(bytes.data(), bytes.size()));
        }
        append(Crc32(sums.data(), sums.size()));
        oldFormatSums.assign(sums.begin(), sums.end());
    }
    // The checksums of a set saved while the name dictionaries folded accents:
    // the same form under the earlier mark, its CRC made again.
    // The checksums of a set an older version wrote, told by their mark's last character.
    auto olderSums = [&saved](char chMark) {
        std::string sums = saved.at(".sum");
        sums[7] = chMark;
        const uint32_t dwCrc = Crc32(sums.data(), sums.size() - 4);
        for (int i = 0; i < 4; ++i)
            sums[sums.size() - 4 + i] = static_cast<char>(dwCrc >> (8 * i));
        return sums;
    };

    struct Case {
        const char* pszWhat;
        const char* pszMember;  // changed or removed
        std::string bytes;      // "" removes the member
        const char* pszNamed;   // what the message must name
        bool bSummed = false;   // the checksums made again, so the checks behind them are reached
    };
    for (const char* pszMember : {".mhs", ".phs", ".sav", ".sum"})
        ASSERT_GT(saved.at(pszMember).size(), 0u) << pszMember;
    auto flipped = [&saved](const char* pszMember, size_t nAt) {
        std::string bytes = saved.at(pszMember);
        bytes[nAt % bytes.size()] ^= 0x10;
        return bytes;
    };
    // The world's first half and its identity: whole as far as the sums can
    // tell once they are made again, but no world.
    auto worldCutShort = [&saved]() {
        const std::string& world = saved.at(".bin");
        constexpr size_t kIdentityBytes = 16;
        return world.substr(0, world.size() / 2) + world.substr(world.size() - kIdentityBytes);
    };
    // Bytes put in before a member's identity: its records end before it does.
    auto junkBeforeIdentity = [&saved](const char* pszMember) {
        const std::string& bytes = saved.at(pszMember);
        constexpr size_t kIdentityBytes = 16;
        return bytes.substr(0, bytes.size() - kIdentityBytes) + std::string(40, '\x5A') +
               bytes.substr(bytes.size() - kIdentityBytes);
    };
    auto overwritten = [&saved](const char* pszMember) {
        std::string bytes = saved.at(pszMember);
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3),
                    std::min<size_t>(512, bytes.size() / 3), '\xA5');
        return bytes;
    };
    const Case cases[] = {
        {"a missing member", ".dhs", "", "v.dhs"},
        {"a missing retired-record file", ".rtm", "", "v.rtm"},
        {"missing checksums", ".sum", "", "v.sum"},
        {"a member one byte too long", ".chs", saved.at(".chs") + '\0', "v.chs"},
        {"a member cut short", ".mhs", saved.at(".mhs").substr(0, saved.at(".mhs").size() - 1), "v.mhs"},
        {"a member copied whole, cut short", ".phs", saved.at(".phs").substr(0, saved.at(".phs").size() / 2), "v.phs"},
        {"a flipped bit in the world file", ".bin", flipped(".bin", 1234567), "v.bin"},
        {"a flipped bit in the world file's last bytes", ".bin", flipped(".bin", saved.at(".bin").size() - 17),
         "v.bin is damaged"},
        {"a flipped bit in the world's identity", ".bin", flipped(".bin", saved.at(".bin").size() - 1),
         "v.bin is damaged"},
        {"a world file cut short", ".bin", saved.at(".bin").substr(0, saved.at(".bin").size() - 1), "v.bin"},
        {"a world cut short before its identity, summed again", ".bin", worldCutShort(), "v.bin is refused", true},
        {"a world with bytes put in before its identity, summed again", ".bin", junkBeforeIdentity(".bin"),
         "v.bin is refused", true},
        {"a flipped bit in the humans", ".sav", flipped(".sav", 333), "v.sav"},
        {"humans with bytes put in before their identity, summed again", ".sav", junkBeforeIdentity(".sav"),
         "v.sav is damaged", true},
        {"a block overwritten in the match history", ".mhs", overwritten(".mhs"), "v.mhs"},
        {"a block overwritten in the player history", ".phs", overwritten(".phs"), "v.phs"},
        {"a player history one byte too long", ".phs", saved.at(".phs") + '\0', "v.phs"},
        {"damaged checksums", ".sum", flipped(".sum", 20), "v.sum"},
        {"a retired record without the set's identity", ".rtm", living, "v.rtm belongs to another saved game", true},
        {"a member of the same game saved later", ".mhs", later.at(".mhs"), "v.mhs belongs to another saved game",
         true},
        {"a player history of the same game saved later", ".phs", later.at(".phs"),
         "v.phs belongs to another saved game", true},
        {"a world saved later", ".bin", later.at(".bin"), "belongs to another saved game than v.bin", true},
        {"checksums without a set identity", ".sum", oldFormatSums, "saved by an older version"},
        {"a set saved before the dictionaries were in byte order", ".sum", olderSums('2'), "saved by an older version"},
        {"a set saved before the match records kept the sides' figures", ".sum", olderSums('3'),
         "saved by an older version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        for (const auto& [extension, bytes] : saved)
            WriteBytes("Saves/v" + extension, bytes);
        if (c.bytes.empty())
            fs::remove(std::string("Saves/v") + c.pszMember);
        else
            WriteBytes(std::string("Saves/v") + c.pszMember, c.bytes);
        if (c.bSummed) {
            ASSERT_TRUE(CSavedGameSet("Saves/v.bin").WriteChecksums(error)) << error;
        }
        EXPECT_FALSE(LoadSet(H(), "Saves/v.bin", error));
        EXPECT_NE(error.find(c.pszNamed), std::string::npos) << error;
        EXPECT_FALSE(H().IsDatabaseLoaded()) << "nothing of a refused set stays in memory";
        EXPECT_TRUE(plat::listFiles(".", "Temp*").empty()) << "nor in the working files";
    }

    // A game in play saved without its set, as worldtool once wrote it.
    fs::copy_file("Saves/w.bin", "Saves/alone.bin");
    EXPECT_FALSE(LoadSet(H(), "Saves/alone.bin", error));
    EXPECT_NE(error.find("alone.rtm"), std::string::npos) << error;
    EXPECT_FALSE(H().IsDatabaseLoaded());

    // Working files left by another game never reach the loaded one.
    WriteBytes("temp.rtm", living);
    WriteBytes("TempDivision1.chs", std::string(50, '\x7F'));
    WriteBytes("temp.mhs", std::string(64, '\x01'));
    // So do the temporaries of writers a power cut stopped, which the load sweeps.
    const char* const abandoned[] = {"Saves/w.sum.~999999999.a1B2c3", "Saves/.worldtool.~999999999.Xy12Zw"};
    for (const char* pszPath : abandoned)
        WriteBytes(pszPath, "cut short");
    ASSERT_TRUE(LoadSet(H(), "Saves/w.bin", error)) << error;
    for (const char* pszPath : abandoned)
        EXPECT_FALSE(fs::exists(pszPath)) << pszPath;
    ASSERT_TRUE(SaveSet(H(), "Saves/x.bin", error)) << error;
    EXPECT_EQ(Differences(ReadSet("Saves/x"), saved), std::vector<std::string>{});

    // A save that fails midway keeps the set that was there, and no temporary.
    const CCountryDatabase* pCountry = GetFirstCountry(&H());
    ASSERT_NE(pCountry, nullptr);
    const std::string history =
        static_cast<const CDivisionDatabase*>(pCountry->GetDivisions().GetHead()->pData)->GetClubHistoryFileName();
    WriteBytes(history, "abc");
    EXPECT_FALSE(SaveSet(H(), "Saves/x.bin", error));
    EXPECT_NE(error.find(history), std::string::npos) << error;
    EXPECT_EQ(Differences(ReadSet("Saves/x"), saved), std::vector<std::string>{});
    EXPECT_EQ(plat::listFiles("Saves", "x.*").size(), std::size(kMembers));
}

// A save killed at any moment over an older set of the same name leaves the
// older set or the new one, whole, and a load finds it: the save is killed at
// every step that changes the disk, then after delays spread over a save.
TEST_F(SavedGameSet, ASaveKilledAtAnyMomentLeavesTheOldSetOrTheNewOneWhole)
{
    NewGame(11);
    PlayUntil(8);
    std::string error;
    ASSERT_TRUE(SaveSet(H(), "Saves/old.bin", error)) << error;
    const CDate oldDate = H().GetGameDate();
    PlayUntil(12);
    const CDate newDate = H().GetGameDate();
    // The new set as an uninterrupted save writes it, and the steps it takes.
    g_nStepsTaken = 0;
    CSavedGameSet::SetStepHook(KillAtStep);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveSet(H(), "Saves/new.bin", error)) << error;
    const auto nSaveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    const int nSteps = g_nStepsTaken;
    CSavedGameSet::SetStepHook(nullptr);
    ASSERT_GT(nSteps, 30);
    const auto oldSet = ReadSet("Saves/old");
    const auto newSet = ReadSet("Saves/new");
    ASSERT_EQ(Differences(oldSet, newSet).size(), std::size(kMembers)) << "every member changed in four days";
    fs::create_directory("check");
    fs::create_directory_symlink(fs::path(BRELLOX_GAME_DIR) / "Data", "check/Data");
    const std::string world = fs::absolute("Saves/k.bin").string();

    int nOld = 0, nNew = 0;
    // Kills at each step (nStep > 0), then after a delay (nDelay) from the
    // moment the child begins to save.
    auto killedSave = [&](int nStep, long nDelay) {
        PlaceSet("Saves/k", oldSet);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_nStepsTaken = 0;
            g_nKillAtStep = nStep;
            CSavedGameSet::SetStepHook(nStep > 0 ? KillAtStep : nullptr);
            [[maybe_unused]] const ssize_t n = ::write(fds[1], "s", 1);
            std::string childError;
            ::_exit(CSavedGameSet(world).Save(H(), childError) ? 0 : 1);
        }
        char c;
        [[maybe_unused]] const ssize_t n = ::read(fds[0], &c, 1);
        ::close(fds[0]);
        ::close(fds[1]);
        if (nStep == 0) {
            ::usleep(static_cast<useconds_t>(nDelay));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);

        // A load in a folder of its own, told by its exit which game it found.
        const pid_t loader = ::fork();
        ASSERT_GE(loader, 0);
        if (loader == 0) {
            ::chdir("check");
            std::string loadError;
            if (!CSavedGameSet(world).Load(H(), loadError))
                ::_exit(3);
            ::_exit(H().GetGameDate() == oldDate ? 1 : H().GetGameDate() == newDate ? 2 : 4);
        }
        ::waitpid(loader, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const int nFound = WEXITSTATUS(status);
        ASSERT_TRUE(nFound == 1 || nFound == 2) << "the load found " << nFound;
        (nFound == 1 ? nOld : nNew)++;
        EXPECT_EQ(Differences(ReadSet("Saves/k"), nFound == 1 ? oldSet : newSet), std::vector<std::string>{});
        CSavedGameSet::SweepFolder("Saves");
        EXPECT_EQ(plat::listFiles("Saves", "k.*").size(), std::size(kMembers)) << "nothing else is left";
    };
    for (int nStep = 1; nStep <= nSteps; ++nStep) {
        SCOPED_TRACE("killed at step " + std::to_string(nStep));
        killedSave(nStep, 0);
        if (HasFatalFailure())
            return;
    }
    const int nTimedKills = 8;
    for (int i = 0; i < nTimedKills; ++i) {
        const long nDelay = nSaveMicroseconds * i / (nTimedKills - 1);
        SCOPED_TRACE("killed after " + std::to_string(nDelay) + " microseconds");
        killedSave(0, nDelay);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(nOld, 0);
    EXPECT_GT(nNew, 0);
}

// The disk as a power cut leaves it. A file's bytes reach the disk only when
// flushed and a folder's entries only when the folder is flushed; until then
// either may be lost, or (bytes) land torn.
class CutDisk {
public:
    using Bytes = std::shared_ptr<const std::string>;
    explicit CutDisk(const std::map<std::string, std::string>& files)
    {
        for (const auto& [name, bytes] : files) {
            const Bytes shared = std::make_shared<const std::string>(bytes);
            m_names[name] = static_cast<int>(m_files.size());
            m_files.push_back({shared, shared});
        }
        m_durableNames = m_names;
    }
    void Apply(plat::FileEvent event, const std::string& name, const std::string& to, const Bytes& bytes)
    {
        switch (event) {
        case plat::FileEvent::WRITTEN:
            if (!m_names.count(name)) {
                m_names[name] = static_cast<int>(m_files.size());
                m_files.push_back({std::make_shared<const std::string>(), nullptr});
            }
            m_files[m_names[name]].written = bytes;
            break;
        case plat::FileEvent::SYNCED:
            m_files[m_names.at(name)].durable = m_files[m_names.at(name)].written;
            break;
        case plat::FileEvent::RENAMED:
            m_names[to] = m_names.at(name);
            m_names.erase(name);
            break;
        case plat::FileEvent::REMOVED:
            m_names.erase(name);
            break;
        case plat::FileEvent::FOLDER_SYNCED:
            m_durableNames = m_names;
            break;
        }
    }
    enum class Names { FLUSHED, ALL };
    enum class Contents { FLUSHED, TORN, ALL };
    // The folder after a cut now: the entries and bytes that were flushed,
    // or more of them. A torn file holds the first half of what was written.
    std::map<std::string, Bytes> After(Names names, Contents contents)
    {
        std::map<std::string, Bytes> folder;
        for (const auto& [name, nFile] : names == Names::ALL ? m_names : m_durableNames) {
            const File& file = m_files[nFile];
            if (contents == Contents::ALL || *file.durable == *file.written)
                folder[name] = contents == Contents::ALL ? file.written : file.durable;
            else if (contents == Contents::FLUSHED)
                folder[name] = file.durable;
            else
                folder[name] = Torn(file.written);
        }
        return folder;
    }

private:
    struct File {
        Bytes durable, written;
    };
    Bytes Torn(const Bytes& written)
    {
        Bytes& torn = m_torn[written.get()];
        if (!torn)
            torn = std::make_shared<const std::string>(written->substr(0, written->size() / 2));
        return torn;
    }
    std::map<const std::string*, Bytes> m_torn;
    std::vector<File> m_files;
    std::map<std::string, int> m_names, m_durableNames;
};

// Every prefix of a save's file operations, cut by a power failure with what
// was not flushed dropped or torn: the set found afterwards is the old one or
// the new one, byte for byte, and it loads.
TEST_F(SavedGameSet, APowerCutAnywhereInASaveLeavesTheOldSetOrTheNewOne)
{
    NewGame(17);
    PlayUntil(6);
    std::string error;
    ASSERT_TRUE(SaveSet(H(), "Saves/old.bin", error)) << error;
    const auto oldSet = ReadSet("Saves/old");
    PlayUntil(9);

    // The save over the old set, recorded as it happens.
    fs::create_directory("Cut");
    PlaceSet("Cut/g", oldSet);
    std::map<std::string, std::string> before;
    for (const std::string& name : plat::listFiles("Cut", "*"))
        before[name] = ReadBytes(fs::path("Cut") / name);
    struct Operation {
        plat::FileEvent event;
        std::string name, to;
        CutDisk::Bytes bytes;
    };
    std::vector<Operation> operations;
    const fs::path folder = fs::absolute("Cut").lexically_normal();
    plat::setFileEventObserver([&](plat::FileEvent event, const std::string& path, const std::string& to) {
        const fs::path at = fs::absolute(path).lexically_normal();
        if (event == plat::FileEvent::FOLDER_SYNCED ? at != folder : at.parent_path() != folder)
            return;
        operations.push_back(
            {event, at.filename().string(), fs::path(to).filename().string(),
             event == plat::FileEvent::WRITTEN ? std::make_shared<const std::string>(ReadBytes(at)) : nullptr});
    });
    const bool bSaved = SaveSet(H(), "Cut/g.bin", error);
    plat::setFileEventObserver(nullptr);
    ASSERT_TRUE(bSaved) << error;
    const auto newSet = ReadSet("Cut/g");
    ASSERT_EQ(Differences(oldSet, newSet).size(), std::size(kMembers)) << "every member changed in three days";
    ASSERT_GT(operations.size(), std::size(kMembers) * 2);

    // Each distinct content is written once and linked into every folder
    // that holds it; after the recovery each member is known by its file.
    fs::create_directory("blobs");
    std::map<const std::string*, fs::path> blobs;
    std::map<ino_t, const std::string*> blobOfFile;
    const auto fileOf = [](const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const auto blobPath = [&](const CutDisk::Bytes& bytes) {
        fs::path& path = blobs[bytes.get()];
        if (path.empty()) {
            path = fs::path("blobs") / std::to_string(blobs.size());
            WriteBytes(path, *bytes);
            blobOfFile[fileOf(path)] = bytes.get();
        }
        return path;
    };
    int nTried = 0, nLost = 0, nOld = 0, nNew = 0;
    std::set<std::string> tried;
    CutDisk disk(before);
    for (size_t nDone = 0; nDone <= operations.size(); ++nDone) {
        if (nDone > 0) {
            const Operation& op = operations[nDone - 1];
            disk.Apply(op.event, op.name, op.to, op.bytes);
        }
        for (const auto names : {CutDisk::Names::FLUSHED, CutDisk::Names::ALL})
            for (const auto contents : {CutDisk::Contents::FLUSHED, CutDisk::Contents::TORN, CutDisk::Contents::ALL}) {
                const auto files = disk.After(names, contents);
                std::string key;
                for (const auto& [name, bytes] : files)
                    key += name + ":" + std::to_string(reinterpret_cast<uintptr_t>(bytes.get())) + ";";
                if (!tried.insert(key).second)
                    continue;
                ++nTried;
                fs::remove_all("Cut");
                fs::create_directory("Cut");
                for (const auto& [name, bytes] : files)
                    fs::create_hard_link(blobPath(bytes), fs::path("Cut") / name);
                std::string recoverError;
                EXPECT_TRUE(CSavedGameSet("Cut/g.bin").Recover(recoverError)) << recoverError;
                std::vector<std::string> notOld, notNew;
                for (const char* pszExtension : kMembers) {
                    const fs::path path = std::string("Cut/g") + pszExtension;
                    const std::string* pFound = fs::exists(path) ? blobOfFile.at(fileOf(path)) : nullptr;
                    const auto differs = [pFound](const std::string& expected) {
                        return pFound ? *pFound != expected : expected != "missing";
                    };
                    if (differs(oldSet.at(pszExtension)))
                        notOld.push_back(pszExtension);
                    if (differs(newSet.at(pszExtension)))
                        notNew.push_back(pszExtension);
                }
                const bool bOld = notOld.empty(), bNew = notNew.empty();
                (bOld ? nOld : bNew ? nNew : nLost)++;
                EXPECT_TRUE(bOld || bNew) << "cut after " << nDone << " of " << operations.size()
                                          << " operations; members not new: " << ::testing::PrintToString(notNew);
            }
    }
    std::printf("power cuts: %zu operations, %d distinct folders tried, %d found the old set, %d the new, %d lost\n",
                operations.size(), nTried, nOld, nNew, nLost);
    EXPECT_EQ(nLost, 0);
    EXPECT_GT(nOld, 0);
    EXPECT_GT(nNew, 0);
    // The sets found load: the new one as a game in play.
    PlaceSet("Cut/g", newSet);
    ASSERT_TRUE(LoadSet(H(), "Cut/g.bin", error)) << error;
    PlaceSet("Cut/g", oldSet);
    ASSERT_TRUE(LoadSet(H(), "Cut/g.bin", error)) << error;
}

TEST_F(SavedGameSet, TheStartingDatabaseLoadsAndSavesAlone)
{
    // A new game begins from a clean working folder, whatever an earlier game left.
    for (const char* pszStale : {"temp.rtm", "TempDivision3.chs", "temp4.ths", "TempDomCup2.shs", "Temp0.fty"})
        WriteBytes(pszStale, "stale");
    std::string error;
    ASSERT_TRUE(LoadSet(H(), "Data/Data.bin", error)) << error;
    EXPECT_EQ(plat::listFiles(".", "Temp*"), std::vector<std::string>{});
    // A world that stands alone leaves no members of an earlier set beside it.
    WriteBytes("Saves/start.rtm", "stale");
    ASSERT_TRUE(SaveSet(H(), "Saves/start.bin", error)) << error;
    EXPECT_EQ(ReadBytes("Saves/start.bin"), ReadBytes("Data/Data.bin"));
    EXPECT_EQ(plat::listFiles("Saves", "start.*"), std::vector<std::string>{"start.bin"});
}

// The game loading a world beside name dictionaries it was not saved with (a
// name taken out of them): the people whose offsets no longer start a name
// would play on nameless, so the world is refused with a message.
TEST(SavedGameSetNames, AWorldWhoseNamesAreNotInItsDictionariesIsRefused)
{
    const struct {
        const char* pszFile;
        int nDictionary;
        bool bFirstTakenOut;  // else the one in the middle
    } cases[] = {
        {"Data/Names/FirstNames.dat", NAMEDICTIONARY_FIRST, true},
        {"Data/Names/LastNames.dat", NAMEDICTIONARY_LAST, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFile);
        GameTreeCopy tree;
        CurrentFolder folder(tree.Root());
        // The offsets the people hold, read with the intact dictionaries.
        std::vector<uint32_t> offsets;
        {
            std::unique_ptr<CDatabaseHandler> pHandler;
            ASSERT_TRUE(MakeRoot(pHandler));
            std::string error;
            ASSERT_TRUE(CSavedGameSet("Data/Data.bin").Load(*pHandler, error)) << error;
            ForEachPersonName(*pHandler, c.nDictionary,
                              [&](const char*&, uint32_t& dwOffset) { offsets.push_back(dwOffset); });
        }
        CNameDictionary dictionary;
        ASSERT_TRUE(dictionary.Load(c.pszFile, true));
        std::vector<std::string> names;
        for (int i = 0; i < dictionary.GetCount(); ++i)
            names.emplace_back(dictionary.GetName(i));
        names.erase(names.begin() + (c.bFirstTakenOut ? 0 : static_cast<long>(names.size() / 2)));
        ASSERT_TRUE(CNameDictionary::Write(c.pszFile, names));
        ASSERT_TRUE(dictionary.Load(c.pszFile, true));
        int nMissing = 0;
        for (uint32_t dwOffset : offsets)
            nMissing += dictionary.GetNameAtOffset(dwOffset) == nullptr;
        ASSERT_GT(nMissing, 0);

        std::unique_ptr<CDatabaseHandler> pHandler;
        ASSERT_TRUE(MakeRoot(pHandler));
        std::string error;
        EXPECT_FALSE(CSavedGameSet("Data/Data.bin").Load(*pHandler, error));
        EXPECT_NE(error.find("Data/Data.bin does not match the name dictionaries"), std::string::npos) << error;
        EXPECT_NE(error.find(" " + std::to_string(nMissing) + " of its people's names"), std::string::npos) << error;
        EXPECT_FALSE(pHandler->IsDatabaseLoaded()) << "nothing of the refused world stays in memory";
    }
}

}  // namespace
