#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FolderListing.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"
#include "platform/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace {

// A scratch folder under the system temporary folder, removed afterwards.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brellox-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }
    void Write(const std::string& relative, const std::string& text)
    {
        std::ofstream(m_root + "/" + relative) << text;
    }
    std::string m_root;
};

TEST_F(ScratchFolder, ResolvesBackslashesAndCaseOfEveryComponent)
{
    ASSERT_TRUE(plat::makeDirectories(m_root + "/data/tables"));
    Write("data/tables/hoard.txt", "x");
    const std::string found = plat::resolvePath(m_root + "\\Data\\Tables\\Hoard.TXT");
    EXPECT_EQ(found, m_root + "/data/tables/hoard.txt");
    EXPECT_TRUE(plat::fileExists(m_root + "\\DATA\\TABLES\\HOARD.TXT"));
    // A new file keeps the spelling given, inside the folders as they exist.
    EXPECT_EQ(plat::resolvePath(m_root + "\\Data\\Tables\\New.bin"), m_root + "/data/tables/New.bin");
    EXPECT_FALSE(plat::fileExists(m_root + "\\Data\\Missing\\x.txt"));
}

// Paths with "." and ".." parts, links and parts that do not exist: each
// part that exists is spelled as on disk, the rest as given.
TEST_F(ScratchFolder, ResolvesPathsThroughDotsLinksAndMissingParts)
{
    ASSERT_TRUE(plat::makeDirectories(m_root + "/data/tables"));
    Write("data/tables/hoard.txt", "x");
    std::filesystem::create_directory_symlink("tables", m_root + "/data/link");
    const struct {
        const char* pszGiven;
        const char* pszFound;
    } cases[] = {
        {"/data/./tables//hoard.txt", "/data/tables/hoard.txt"},
        {"/DATA/../data/tables/HOARD.txt", "/data/../data/tables/hoard.txt"},
        {"/data/tables/../Tables/hoard.TXT", "/data/tables/../tables/hoard.txt"},
        {"\\Data\\Link\\HOARD.TXT", "/data/link/hoard.txt"},
        {"/Missing/../data/x", "/Missing/../data/x"},
        {"/data/Tables/new/y.bin", "/data/tables/new/y.bin"},
        {"/data/tables/hoard.txt/x", "/data/tables/hoard.txt/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::resolvePath(m_root + c.pszGiven), m_root + c.pszFound) << c.pszGiven;
    // A link to a folder is listed as the folder it leads to.
    EXPECT_EQ(plat::listFolders(m_root + "/data"), (std::vector<std::string>{"link", "tables"}));
}

TEST_F(ScratchFolder, ListsAndRemovesByWildcardWithoutCase)
{
    Write("temp1.ths", "a");
    Write("Temp2.THS", "b");
    Write("temp.mhs", "c");
    ASSERT_TRUE(plat::makeDirectories(m_root + "/temp9.ths"));  // folders are not listed
    const auto names = plat::listFiles(m_root, "Temp*.ths");
    EXPECT_EQ(names, (std::vector<std::string>{"Temp2.THS", "temp1.ths"}));
    EXPECT_EQ(plat::removeFiles(m_root, "TEMP*.THS"), 2);
    EXPECT_EQ(plat::listFiles(m_root, "*"), (std::vector<std::string>{"temp.mhs"}));
}

// One listing removes files of several patterns; a folder of a matching name stays.
TEST_F(ScratchFolder, RemovesFilesOfAnyOfSeveralPatterns)
{
    Write("temp1.ths", "a");
    Write("TempDivision2.CHS", "b");
    Write("temp.mhs", "c");
    Write("keep.ths", "d");
    ASSERT_TRUE(plat::makeDirectories(m_root + "/temp9.chs"));
    EXPECT_EQ(plat::removeFiles(m_root, std::vector<std::string>{"Temp*.ths", "Temp*.chs", "Temp*.mhs"}), 3);
    EXPECT_EQ(plat::listFiles(m_root, "*"), (std::vector<std::string>{"keep.ths"}));
    EXPECT_TRUE(plat::directoryExists(m_root + "/temp9.chs"));
}

// A listing finds files in any spelling, and names a missing one as given,
// in the folder's own spelling; folders and a listing of no folder hold none.
TEST_F(ScratchFolder, FolderListingFindsEverySpellingOnce)
{
    ASSERT_TRUE(plat::makeDirectories(m_root + "/Saves/sub"));
    Write("Saves/Game.BIN", "a");
    const plat::FolderListing listing(m_root + "\\SAVES");
    EXPECT_TRUE(listing.isListed());
    EXPECT_TRUE(listing.contains("game.bin"));
    EXPECT_FALSE(listing.contains("sub"));
    EXPECT_FALSE(listing.contains("game.sav"));
    EXPECT_EQ(listing.pathOf("GAME.bin"), m_root + "/Saves/Game.BIN");
    EXPECT_EQ(listing.pathOf("Game.sav"), m_root + "/Saves/Game.sav");
    // A file made after the listing is not in it.
    Write("Saves/late.txt", "b");
    EXPECT_FALSE(listing.contains("late.txt"));

    const plat::FolderListing missing(m_root + "/none");
    EXPECT_FALSE(missing.isListed());
    EXPECT_FALSE(missing.contains("game.bin"));
}

// A new file is written whole under the name as given; one already there
// (in that spelling) is left as it was and the write refused.
TEST_F(ScratchFolder, WriteNewFileMakesOnlyNewFiles)
{
    ASSERT_TRUE(plat::makeDirectories(m_root + "/Work"));
    const std::string text = "working bytes";
    EXPECT_TRUE(plat::writeNewFile(m_root + "\\work\\TempDivision1.chs", text.data(), text.size()));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::readWholeFile(m_root + "/Work/TempDivision1.chs", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_FALSE(plat::writeNewFile(m_root + "/Work/TempDivision1.chs", "x", 1));
    ASSERT_TRUE(plat::readWholeFile(m_root + "/Work/TempDivision1.chs", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_TRUE(plat::writeNewFile(m_root + "/Work/empty.chs", nullptr, 0));
    EXPECT_EQ(plat::fileSize(m_root + "/Work/empty.chs"), 0);
    EXPECT_FALSE(plat::writeNewFile(m_root + "/missing/a.chs", "x", 1));
}

// With a working folder set, a bare working-file name in any spelling is found
// there and nowhere else; other names keep their own folders.
TEST_F(ScratchFolder, WorkingFileNamesLiveInTheWorkingFolder)
{
    ASSERT_TRUE(plat::makeDirectories(m_root + "/work"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    plat::setWorkingFolder(m_root + "/work");
    EXPECT_EQ(plat::workingFolder(), m_root + "/work");
    EXPECT_TRUE(plat::writeNewFile("TempDivision1.chs", "a", 1));
    EXPECT_TRUE(plat::writeWholeFile("temp.phs", "b", 1));
    EXPECT_TRUE(plat::fileExists("TEMP.PHS"));
    const std::vector<std::string> made = {"TempDivision1.chs", "temp.phs"};
    EXPECT_EQ(plat::listFiles(m_root + "/work", "*"), made);
    for (const char* other : {"Data\\Temp.txt", "template.bin/x", "atemp.phs"})
        EXPECT_EQ(plat::resolvePath(other).rfind(m_root, 0), std::string::npos) << other;
    plat::setWorkingFolder("");
    EXPECT_EQ(plat::workingFolder(), ".");
    EXPECT_FALSE(plat::fileExists("TempDivision1.chs"));
    EXPECT_EQ(plat::resolvePath("TempDivision1.chs"), "TempDivision1.chs");
    std::filesystem::current_path(previous);
}

// A working file held in memory is in no folder until its name is used: the
// first use writes it, byte for byte, where the working folder is; removing
// it drops it unwritten; a listing of the folder shows it.
TEST_F(ScratchFolder, HeldWorkingFilesReachTheFolderWhenTheirNameIsUsed)
{
    ASSERT_TRUE(plat::makeDirectories(m_root + "/work"));
    plat::setWorkingFolder(m_root + "/work");
    const std::string work = m_root + "/work/";
    const auto held = [](const char* name, const std::string& text) {
        return plat::holdWorkingFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    EXPECT_FALSE(held("Data.chs", "x"));
    EXPECT_EQ(plat::heldWorkingFile("Data.chs"), nullptr);

    // Each way a reader or writer meets the name finds the held bytes there.
    const std::vector<std::pair<const char*, std::function<void()>>> uses = {
        {"open", [] { std::fclose(plat::openFile("TEMPDIVISION1.DHS", "rb")); }},
        {"append", [] { std::fclose(plat::openFile("TempDivision1.dhs", "ab")); }},
        {"size", [] { EXPECT_EQ(plat::fileSize("tempdivision1.dhs"), 9); }},
        {"read",
         [] {
             std::vector<uint8_t> bytes;
             EXPECT_TRUE(plat::readWholeFile("TempDivision1.dhs", bytes));
         }},
        {"list", [this] { EXPECT_EQ(plat::listFiles(m_root + "/work", "*.dhs").size(), 1u); }},
    };
    for (const auto& [what, use] : uses) {
        ASSERT_TRUE(held("TempDivision1.dhs", "held once"));
        ASSERT_NE(plat::heldWorkingFile("tempdivision1.DHS"), nullptr) << what;
        EXPECT_FALSE(std::filesystem::exists(work + "TempDivision1.dhs")) << what;
        use();
        EXPECT_EQ(plat::heldWorkingFile("TempDivision1.dhs"), nullptr) << what;
        std::ifstream file(work + "TempDivision1.dhs");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "held once") << what;
        ASSERT_TRUE(plat::removeFile("TempDivision1.dhs")) << what;
    }
    // A safe write over a held file replaces it; a new file of its name is refused.
    ASSERT_TRUE(held("temp.rtp", "older"));
    EXPECT_FALSE(plat::writeNewFile("temp.rtp", "new", 3));
    EXPECT_EQ(plat::fileSize("temp.rtp"), 5);
    ASSERT_TRUE(plat::removeFile("temp.rtp"));
    ASSERT_TRUE(held("temp.rtp", "older"));
    EXPECT_TRUE(plat::writeWholeFile("temp.rtp", "new", 3));
    EXPECT_EQ(plat::fileSize("temp.rtp"), 3);
    EXPECT_EQ(plat::heldWorkingFile("temp.rtp"), nullptr);

    // Removals drop held files unwritten, by name or by pattern.
    ASSERT_TRUE(held("temp3.ths", "a"));
    ASSERT_TRUE(held("temp4.ths", "b"));
    ASSERT_TRUE(held("Temp9.wmh", "c"));
    EXPECT_TRUE(plat::removeFile("TEMP3.THS"));
    EXPECT_FALSE(plat::removeFile("temp3.ths"));
    EXPECT_EQ(plat::removeFiles(m_root + "/work", std::vector<std::string>{"Temp*.ths", "Temp*.rtp"}), 2);
    EXPECT_EQ(plat::heldWorkingFile("temp4.ths"), nullptr);
    EXPECT_NE(plat::heldWorkingFile("temp9.wmh"), nullptr);
    EXPECT_TRUE(plat::writeHeldWorkingFiles());
    EXPECT_EQ(plat::listFiles(m_root + "/work", "*"), std::vector<std::string>{"Temp9.wmh"});
    plat::setWorkingFolder("");
}

TEST_F(ScratchFolder, ListsSubFoldersOnly)
{
    Write("notes.txt", "a");
    ASSERT_TRUE(plat::makeDirectories(m_root + "/Saves/inner"));
    ASSERT_TRUE(plat::makeDirectories(m_root + "/data"));
    EXPECT_EQ(plat::listFolders(m_root), (std::vector<std::string>{"Saves", "data"}));
    EXPECT_TRUE(plat::listFolders(m_root + "/missing").empty());
}

TEST(WildcardTest, Patterns)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.mp3", "Track1.MP3", true}, {"*.mp3", "track.mp3.bak", false}, {"Temp?.fty", "temp3.fty", true},
        {"Temp?.fty", "temp12.fty", false}, {"*", "", true}, {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(ScratchFolder, CopyReadAndSize)
{
    Write("a.bin", "hello");
    EXPECT_EQ(plat::fileSize(m_root + "\\A.BIN"), 5);
    EXPECT_TRUE(plat::copyFile(m_root + "/a.bin", m_root + "/b.bin"));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::readWholeFile(m_root + "/b.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    EXPECT_FALSE(plat::copyFile(m_root + "/missing", m_root + "/c.bin"));
    EXPECT_FALSE(plat::fileExists(m_root + "/c.bin"));
    EXPECT_EQ(plat::fileSize(m_root + "/missing"), -1);
    EXPECT_GT(plat::freeDiskBytes(m_root), 0);
}

// Files larger than one read block and of odd lengths come back whole and in
// order, replacing whatever the vector held; an empty file reads as empty.
TEST_F(ScratchFolder, ReadWholeFileKeepsEveryByteOfLargeAndEmptyFiles)
{
    for (const size_t nLength : {size_t{0}, size_t{1}, size_t{65536}, size_t{200001}}) {
        std::string text(nLength, '\0');
        for (size_t i = 0; i < nLength; ++i)
            text[i] = static_cast<char>((i * 7919u) >> 3);
        Write("big.bin", text);
        std::vector<uint8_t> bytes(5, 0xAB);
        ASSERT_TRUE(plat::readWholeFile(m_root + "/big.bin", bytes)) << nLength;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << nLength;
    }
    std::vector<uint8_t> bytes(3, 1);
    EXPECT_FALSE(plat::readWholeFile(m_root + "/missing.bin", bytes));
}

TEST(RandomTest, SameSeedSameSequenceWithinRange)
{
    plat::srand(42);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(plat::rand());
    plat::srand(42);
    std::set<int> distinct;
    for (int i = 0; i < 1000; ++i) {
        const int v = plat::rand();
        EXPECT_EQ(v, first[i]);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, plat::kRandMax);
        distinct.insert(v);
    }
    EXPECT_GT(distinct.size(), 900u);
    plat::srand(43);
    EXPECT_NE(plat::rand(), first[0]);
}

// The game's saved worlds depend on the exact sequence: the first draws of
// seed 1 are pinned, and the state that srand sets, rand moves and randState
// reports is one and the same.
TEST(RandomTest, KnownSequenceAndStateAgree)
{
    plat::srand(1);
    EXPECT_EQ(plat::randState(), 1u);
    for (const int nExpected : {41, 18467, 6334, 26500})
        EXPECT_EQ(plat::rand(), nExpected);
    const unsigned nState = plat::randState();
    const int nNext = plat::rand();
    plat::srand(nState);
    EXPECT_EQ(plat::rand(), nNext);
}

TEST(ClockTest, MillisecondsDoNotGoBackwards)
{
    const uint32_t a = plat::milliseconds();
    const uint32_t b = plat::milliseconds();
    EXPECT_GE(b - a, 0u);
    EXPECT_LT(b - a, 1000u);
}

}  // namespace
