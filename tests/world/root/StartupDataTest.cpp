// Damaged or missing start-up files: a log line naming the file and a root
// that reports its fixed tables as not loaded, never a crash.
#include "GameTree.h"

#include "common/CBinaryFile.h"
#include "world/root/CDatabaseHandler.h"
#include "world/grounds/CStadiumTables.h"
#include "world/grounds/StadiumTables.h"
#include "world/people/CNameGenerator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A names file with the given header count and raw name bytes.
std::string NamesFile(uint32_t dwCount, const std::string& names)
{
    // The count goes into bytes 4 to 7 of a twelve-byte header, low byte first; the other header
    // bytes stay zero. A count of 1000 (0x3E8) is written as E8 03 00 00.
    std::string bytes(12, '\0');
    for (int b = 0; b < 4; ++b)
        bytes[4 + b] = static_cast<char>((dwCount >> (8 * b)) & 0xFF);
    return bytes + names;
}

// One way to spoil a Data tree: apply changes the private copy before anything is loaded from it,
// and pszExpectedInLog is a part of some log line the failed start has to leave behind.
struct DAMAGE {
    const char* pszName;
    std::function<void(const GameTreeCopy&)> apply;
    const char* pszExpectedInLog;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as a dump of the struct's bytes instead of its name.
void PrintTo(const DAMAGE& damage, std::ostream* pStream) { *pStream << damage.pszName; }

class StartupDataTest : public testing::TestWithParam<DAMAGE> {};

// The order of the locals matters. The damage is done first, then the folder is entered and the
// log sink set, because the root reads its files and writes its log lines while it is constructed.
// Leaving runs backwards: the root goes first, the old folder is restored, and only then is the
// temporary tree removed.
TEST_P(StartupDataTest, DamagedFileFailsStartCleanly)
{
    GameTreeCopy tree;
    GetParam().apply(tree);
    CurrentFolder folder(tree.Root());
    LogCapture log;
    CDatabaseHandler root;
    EXPECT_FALSE(root.AreFixedTablesLoaded());
    EXPECT_TRUE(log.Contains(GetParam().pszExpectedInLog)) << "log had " << log.Lines().size() << " lines";
}

std::string ReplaceLine(const std::string& text, int nLine, const std::string& replacement)
{
    size_t nStart = 0;
    for (int i = 0; i < nLine; ++i)
        nStart = text.find('\n', nStart) + 1;
    const size_t nEnd = text.find('\n', nStart);
    return text.substr(0, nStart) + replacement + text.substr(nEnd);
}

// Name bytes are given with an explicit length because they hold zero bytes: "Abel" and "Bo" with
// their terminators make 5 + 3 = 8. Counted as 3 they are too few, counted as 1 too many, and cut
// to 7 bytes the last name has no end.
const DAMAGE kDamages[] = {
    {"MissingDictionary", [](const GameTreeCopy& t) { std::filesystem::remove(t.File("Data/Names/FirstNames.dat")); },
     "FirstNames.dat"},
    {"TruncatedHeader", [](const GameTreeCopy& t) { t.Write("Data/Names/LastNames.dat", std::string(7, '\0')); },
     "LastNames.dat: bad header"},
    {"CountBeyondTheBytes", [](const GameTreeCopy& t) { t.Write("Data/Names/LastNames.dat", NamesFile(1000, std::string("Abel\0Bo\0", 8))); },
     "LastNames.dat: bad header"},
    {"FewerNamesThanCounted", [](const GameTreeCopy& t) { t.Write("Data/Names/LastNames.dat", NamesFile(3, std::string("Abel\0Bo\0", 8))); },
     "fewer names than counted"},
    {"MoreBytesThanCounted", [](const GameTreeCopy& t) { t.Write("Data/Names/LastNames.dat", NamesFile(1, std::string("Abel\0Bo\0", 8))); },
     "more bytes than counted names"},
    {"UnterminatedName", [](const GameTreeCopy& t) { t.Write("Data/Names/LastNames.dat", NamesFile(2, std::string("Abel\0Bo", 7))); },
     "fewer names than counted"},
    {"UnsortedDictionary", [](const GameTreeCopy& t) { t.Write("Data/Names/FirstNames.dat", NamesFile(2, std::string("Bo\0Abel\0", 8))); },
     "not in ascending order"},
    // Sorted as a reader sorts, É with E: out of the files' byte order.
    {"ReaderOrderedDictionary", [](const GameTreeCopy& t) { t.Write("Data/Names/LastNames.dat", NamesFile(3, std::string("Abel\0\xc9mile\0Zola\0", 16))); },
     "not in ascending order"},
    {"EmptyPool", [](const GameTreeCopy& t) { t.Write("Data/Names/16FN.dat", NamesFile(0, "")); },
     "16FN.dat: bad header"},
    {"MissingPool", [](const GameTreeCopy& t) { std::filesystem::remove(t.File("Data/Names/55LN.dat")); },
     "55LN.dat"},
    {"MissingTable", [](const GameTreeCopy& t) { std::filesystem::remove(t.File("Data/Tables/Features.txt")); },
     "Cannot open Data\\Tables\\Features.txt"},
    {"TooFewLines", [](const GameTreeCopy& t) {
         std::string text = t.Read("Data/Tables/Stadiums.txt");
         // Drops the last line: the search starts before the file's final newline and finds the
         // one that ends the line above. In "a\nb\n" it starts at index 2, finds index 1 and keeps
         // "a\n". This relies on the file ending in a newline.
         t.Write("Data/Tables/Stadiums.txt", text.substr(0, text.rfind('\n', text.size() - 2) + 1));
     }, "Stadiums.txt: 89 lines where 90 are needed"},
    {"TooManyLines", [](const GameTreeCopy& t) { t.Write("Data/Tables/StadAlloc.txt", t.Read("Data/Tables/StadAlloc.txt") + "1,0,0,0,5\n"); },
     "StadAlloc.txt: more lines than the table holds (line 31)"},
    {"NotANumber", [](const GameTreeCopy& t) { t.Write("Data/Tables/Roofing.txt", ReplaceLine(t.Read("Data/Tables/Roofing.txt"), 4, "0,0,1,x,3,0,0,-5,24000\r")); },
     "Roofing.txt: not a number (line 5)"},
    {"TooFewValues", [](const GameTreeCopy& t) { t.Write("Data/Tables/Facilities.txt", ReplaceLine(t.Read("Data/Tables/Facilities.txt"), 0, "4,0,60000,4")); },
     "Facilities.txt: too few values (line 1)"},
    {"TooManyValues", [](const GameTreeCopy& t) { t.Write("Data/Tables/Facilities.txt", ReplaceLine(t.Read("Data/Tables/Facilities.txt"), 0, "4,0,60000,4,6000,1")); },
     "Facilities.txt: too many values (line 1)"},
    {"ByteOutOfRange", [](const GameTreeCopy& t) { t.Write("Data/Tables/StaExtra.txt", ReplaceLine(t.Read("Data/Tables/StaExtra.txt"), 2, "0,0,0,2,10,0,900,2,400")); },
     "StaExtra.txt: value out of range (line 3)"},
    {"NegativeMoney", [](const GameTreeCopy& t) { t.Write("Data/Tables/Stadiums.txt", ReplaceLine(t.Read("Data/Tables/Stadiums.txt"), 0, "0,0,0,0,3,-54000,1200,3600,8,2,5000")); },
     "Stadiums.txt: value out of range (line 1)"},
    {"LineTooLong", [](const GameTreeCopy& t) { t.Write("Data/Tables/Features.txt", ReplaceLine(t.Read("Data/Tables/Features.txt"), 0, "12,0," + std::string(80, '4') + ",8,24000")); },
     "Features.txt: line too long (line 1)"},
    {"SpaceInLine", [](const GameTreeCopy& t) { t.Write("Data/Tables/Features.txt", ReplaceLine(t.Read("Data/Tables/Features.txt"), 0, "12, 0,400000,8,24000")); },
     "Features.txt: not a number (line 1)"},
};

// The name becomes the last part of the test's name, so each pszName must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Damages, StartupDataTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DAMAGE>& info) { return std::string(info.param.pszName); });

// 25 a year is 2.08 a month and 35 is 2.92. Both must give 2, and the second tells truncation from
// rounding, which would give 3.
TEST(StartupDataTest, YearlyFiguresBecomeMonthlyTruncated)
{
    GameTreeCopy tree;
    tree.Write("Data/Tables/Stadiums.txt",
               ReplaceLine(tree.Read("Data/Tables/Stadiums.txt"), 0, "0,0,0,0,3,54000,1200,25,8,2,5000"));
    tree.Write("Data/Tables/Facilities.txt",
               ReplaceLine(tree.Read("Data/Tables/Facilities.txt"), 0, "4,0,60000,4,35"));
    CurrentFolder folder(tree.Root());
    CDatabaseHandler root;
    ASSERT_TRUE(root.AreFixedTablesLoaded());
    EXPECT_EQ(root.GetStandTableRecord(0, 0, 0, 0)->dwMonthlyMaintenance, 2u);
    EXPECT_EQ(root.GetFacilityTableRecord(4, 0)->dwMonthlyMaintenance, 2u);
}

TEST(StartupDataTest, StadiumSizeRowsAreSortedAndFoundByBound)
{
    // Key (1, 2) gets bounds 300, 100, 200 out of order; key (1, 0) and (1, 1) one row each.
    std::string text;
    // These 27 rows of key (2, 0) fill the table up to the 30 lines it takes, together with the
    // three rows below.
    for (int i = 0; i < 27; ++i)
        text += "2,0,0,0," + std::to_string(i + 1) + "\n";
    // The fourth value is the second part of the key. These rows end in a carriage return and
    // newline, the ones above in a bare newline, and both kinds must load.
    text += "1,3,5,2,300\r\n1,1,1,2,100\r\n1,2,3,2,200\r\n";
    GameTreeCopy tree;
    tree.Write("Data/Tables/StadAlloc.txt", text);
    CurrentFolder folder(tree.Root());
    CDatabaseHandler root;
    ASSERT_TRUE(root.AreFixedTablesLoaded());
    // The rows of key 1 were written last but sort to the front, with their bounds rising from 100
    // to 300 over rows 0 to 2.
    EXPECT_EQ(root.Stadium().GetStadiumSizeTableRow(0)->byKey1, 1);
    EXPECT_EQ(root.Stadium().GetStadiumSizeTableRow(0)->dwBound, 100u);
    EXPECT_EQ(root.Stadium().GetStadiumSizeTableRow(2)->dwBound, 300u);
    // The answer is the last row whose bound lies strictly below the value, or the key's first row
    // when none does: 200 still gives 100, while 201 gives 200.
    const struct {
        uint32_t dwValue;
        uint32_t dwBound;
    } cases[] = {{0, 100}, {100, 100}, {150, 100}, {200, 100}, {201, 200}, {300, 200}, {301, 300}, {90000, 300}};
    for (const auto& c : cases) {
        const STADIUMSIZETABLERECORD* pRow = root.GetStadiumSizeTableRecord(1, 2, c.dwValue);
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->dwBound, c.dwBound) << c.dwValue;
    }
    // The walk ends at the last row of the table too.
    EXPECT_EQ(root.GetStadiumSizeTableRecord(2, 0, 100)->dwBound, 27u);
    // No row has the key (1, 0), so there is no first row to fall back on and the answer is null.
    EXPECT_EQ(root.GetStadiumSizeTableRecord(1, 0, 100), nullptr);
}

TEST(StartupDataTest, NamesFileRoundTrip)
{
    GameTreeCopy tree;
    const std::string path = tree.File("names.dat").string();
    ASSERT_TRUE(CNameDictionary::Write(path.c_str(), {"Ada", "Bo", "Cy"}));
    CNameDictionary names;
    ASSERT_TRUE(names.Load(path.c_str(), true));
    EXPECT_EQ(names.GetCount(), 3);
    // Each name takes its letters and a terminator: 4 + 3 + 3 = 10 bytes, so "Bo" starts at offset
    // 4.
    EXPECT_EQ(names.GetTextSize(), 10u);
    EXPECT_STREQ(names.GetNameAtOffset(4), "Bo");
    EXPECT_EQ(names.GetName(3), nullptr);
    // An empty list, a name of 27 letters and an empty name are each refused.
    EXPECT_FALSE(CNameDictionary::Write(path.c_str(), {}));
    EXPECT_FALSE(CNameDictionary::Write(path.c_str(), {std::string(27, 'a')}));
    EXPECT_FALSE(CNameDictionary::Write(path.c_str(), {""}));
    // The refused writes left the earlier file untouched.
    ASSERT_TRUE(names.Load(path.c_str(), true));
    EXPECT_EQ(names.GetCount(), 3);
}

// A copy holds the same names, offsets and header in text of its own: it
// stays whole when its source is freed, and copying nothing empties it.
TEST(StartupDataTest, NamesCopyOutlivesItsSource)
{
    GameTreeCopy tree;
    const std::string path = tree.File("names.dat").string();
    ASSERT_TRUE(CNameDictionary::Write(path.c_str(), {"Ada", "Bo", "Cy"}));
    auto source = std::make_unique<CNameDictionary>();
    ASSERT_TRUE(source->Load(path.c_str(), true));
    CNameDictionary copy;
    copy.CopyFrom(*source);
    // Different addresses show that the text was duplicated; a shared buffer would leave the reads
    // after the reset pointing into freed memory.
    EXPECT_NE(copy.GetText(), source->GetText());
    EXPECT_EQ(std::memcmp(copy.GetHeader(), source->GetHeader(), 12), 0);
    source.reset();
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetTextSize(), 10u);
    EXPECT_STREQ(copy.GetName(0), "Ada");
    EXPECT_STREQ(copy.GetName(2), "Cy");
    EXPECT_STREQ(copy.GetNameAtOffset(4), "Bo");
    uint32_t dwOffset = 0;
    EXPECT_TRUE(copy.FindName("Cy", dwOffset));
    // "Cy" follows "Ada" and "Bo" with their terminators, 4 + 3 = 7.
    EXPECT_EQ(dwOffset, 7u);
    copy.CopyFrom(CNameDictionary());
    EXPECT_FALSE(copy.IsLoaded());
    EXPECT_EQ(copy.GetCount(), 0);
}

// A dictionary is in the ascending order of its bytes (Windows-1252, read
// unsigned: small letters after capitals, accented capitals after both), and
// the halving search finds every name in that order and nothing between.
TEST(StartupDataTest, NamesAreSortedAndFoundInByteOrder)
{
    GameTreeCopy tree;
    const std::string path = tree.File("names.dat").string();
    // Two names use octal escapes because a hexadecimal one would swallow the "be" after it as
    // further digits. Read as signed, the accented capitals would be negative and sort before
    // "Aalto".
    const std::vector<std::string> sorted = {"Aalto",    "Berg",          "Dekker", "Engel",    "Ohm",
                                             "Pohl",     "Uhl",           "Zola",   "de Bruyn", "\305berg",
                                             "\xc9mile", "\xd8stergaard", "\334ber"};
    ASSERT_TRUE(CNameDictionary::Write(path.c_str(), sorted));
    CNameDictionary names;
    ASSERT_TRUE(names.Load(path.c_str(), true));
    for (const std::string& name : sorted) {
        uint32_t dwOffset = 0;
        ASSERT_TRUE(names.FindName(name.c_str(), dwOffset)) << name;
        EXPECT_EQ(names.GetNameAtOffset(dwOffset), name) << name;
    }
    // Each absent name would fall at a different spot: "Emma" between "Dekker" and "Engel", "Zz"
    // just before "de Bruyn", and the one starting with \xdc past the last entry, so the search
    // must also stop at the end. The split literals end the hexadecimal escape before a letter
    // that could be a digit.
    for (const char* pszAbsent : {"\xc9" "der", "Emma", "\xd8" "berg", "\xdc" "lm", "Zz", "de Vries"}) {
        uint32_t dwOffset = 0;
        EXPECT_FALSE(names.FindName(pszAbsent, dwOffset)) << pszAbsent;
    }
}

}  // namespace
