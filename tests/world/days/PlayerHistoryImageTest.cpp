// The weekly player history in memory: whatever room it keeps, the file it
// reads and writes is the directory and the 52 weekly blocks of its count.
#include "world/days/CPlayerHistoryImage.h"

#include "ResidentBytes.h"
#include "common/Checksum.h"
#include "platform/SparseFileWriter.h"
#include "tests/FileChanges.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kRecord = CPlayerHistoryImage::kRecordBytes;
constexpr size_t kWeeks = CPlayerHistoryImage::kWeeks;

class PlayerHistoryImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() /
                   ("history-image-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_name = (m_folder / "temp.phs").string();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    Bytes ReadFile() const { return ReadFile(m_name); }
    static Bytes ReadFile(const std::string& name)
    {
        Bytes bytes(static_cast<size_t>(fs::file_size(name)));
        FILE* pFile = std::fopen(name.c_str(), "rb");
        EXPECT_NE(pFile, nullptr);
        if (pFile) {
            if (!bytes.empty()) {
                EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), pFile), bytes.size());
            }
            std::fclose(pFile);
        }
        return bytes;
    }
    void WriteFile(const Bytes& bytes) const
    {
        FILE* pFile = std::fopen(m_name.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), pFile), bytes.size());
        }
        std::fclose(pFile);
    }
    // Every live entry and record byte set through the image, different for
    // each slot, week and round.
    static void Fill(CPlayerHistoryImage& image, int nRound)
    {
        const size_t nSlots = static_cast<size_t>(image.GetSlots());
        for (size_t i = 0; i < 2 * nSlots; ++i)
            image.GetDirectory()[i] = static_cast<uint8_t>(1 + (i * 7 + static_cast<size_t>(nRound)) % 250);
        for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock)
            for (size_t i = 0; i < kRecord * nSlots; ++i)
                image.GetBlock(nBlock)[i] =
                    static_cast<uint8_t>(1 + (i * 3 + nBlock * 11 + static_cast<size_t>(nRound)) % 251);
        image.MarkChanged();
    }
    // The file of nOld slots laid out for nNew: each region's entries kept,
    // the new ones zero.
    static Bytes LaidOut(const Bytes& file, size_t nOld, size_t nNew)
    {
        Bytes out(CPlayerHistoryImage::kSlotBytes * nNew, 0);
        std::copy_n(file.begin(), 2 * nOld, out.begin());
        for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock)
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(2 * nOld + kRecord * nOld * nBlock), kRecord * nOld,
                        out.begin() + static_cast<std::ptrdiff_t>(2 * nNew + kRecord * nNew * nBlock));
        return out;
    }
    static Bytes ReadAll(const CPlayerHistoryImage& image)
    {
        Bytes bytes(image.GetSize());
        EXPECT_TRUE(image.Read(0, bytes.data(), bytes.size()));
        return bytes;
    }

    fs::path m_folder;
    std::string m_name;
};

// Grown in its room, past it, and from the file after a close: every record
// is kept where the larger count puts it, in what Read answers and in the
// file written.
TEST_F(PlayerHistoryImage, GrowthKeepsEveryRecordWhereTheNewCountPutsIt)
{
    struct Step {
        int nSlots;
        bool bCloseFirst;
    };
    const struct {
        const char* pszName;
        int nStart;
        std::vector<Step> steps;
    } cases[] = {
        {"in the room", 3, {{4, false}, {6, false}}},
        {"past the room", 3, {{7, false}, {40, false}}},
        {"from the file", 5, {{6, true}, {30, true}}},
        {"from none", 0, {{2, false}, {9, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CPlayerHistoryImage image;
        image.Reset(m_name, c.nStart);
        ASSERT_EQ(image.GetSize(), CPlayerHistoryImage::kSlotBytes * static_cast<size_t>(c.nStart));
        Fill(image, 1);
        ASSERT_TRUE(image.Flush());
        Bytes before = ReadFile();
        ASSERT_EQ(ReadAll(image), before);
        int nRound = 1;
        for (const Step& step : c.steps) {
            const size_t nOld = static_cast<size_t>(image.GetSlots());
            if (step.bCloseFirst)
                image.Close();
            ASSERT_TRUE(image.Open(m_name, step.nSlots));
            ASSERT_EQ(image.GetSlots(), step.nSlots);
            const Bytes expected = LaidOut(before, nOld, static_cast<size_t>(step.nSlots));
            EXPECT_EQ(ReadAll(image), expected);
            ASSERT_TRUE(image.Flush());
            EXPECT_EQ(ReadFile(), expected);
            // The new slots take records like the old ones.
            Fill(image, ++nRound);
            ASSERT_TRUE(image.Flush());
            before = ReadFile();
            EXPECT_EQ(ReadAll(image), before);
        }
    }
}

// Reads across the directory, the blocks and a longer file's tail answer the
// file's own bytes; a read past the end answers nothing.
TEST_F(PlayerHistoryImage, AReadAnswersTheFilesBytesAcrossItsRegions)
{
    const size_t nSlots = 4;
    Bytes file(CPlayerHistoryImage::kSlotBytes * nSlots + 9);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 13 + 5);
    WriteFile(file);
    CPlayerHistoryImage image;
    ASSERT_TRUE(image.Open(m_name, static_cast<int>(nSlots)));
    ASSERT_EQ(image.GetSize(), file.size());
    const size_t nBlocks = 2 * nSlots;
    const size_t nTail = CPlayerHistoryImage::kSlotBytes * nSlots;
    const struct {
        size_t nOffset, nBytes;
    } reads[] = {{0, 2}, {nBlocks - 1, 3}, {nBlocks + kRecord * nSlots - 4, 10}, {nTail - 2, 6}, {nTail, 9},
                 {0, file.size()}, {5, 0}};
    for (const auto& r : reads) {
        Bytes got(r.nBytes, 0xEE);
        ASSERT_TRUE(image.Read(r.nOffset, got.data(), got.size())) << r.nOffset;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), file.begin() + static_cast<std::ptrdiff_t>(r.nOffset)))
            << r.nOffset << "+" << r.nBytes;
    }
    uint8_t by = 0;
    EXPECT_FALSE(image.Read(file.size(), &by, 1));
    EXPECT_FALSE(image.Read(file.size() - 1, &by, 2));
    EXPECT_FALSE(image.Read(~uint64_t{0}, &by, 1));
}

// A longer file is kept whole, tail and all, and read as the count asked
// for, even as that count changes; a file that is neither long enough nor
// whole slots is made again zero-filled.
TEST_F(PlayerHistoryImage, ALongerFileIsKeptWholeAndAnOddShortOneMadeAgain)
{
    Bytes file(CPlayerHistoryImage::kSlotBytes * 5 + 7);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 31 + 1);
    WriteFile(file);
    CPlayerHistoryImage image;
    for (int nSlots : {3, 4, 5}) {
        SCOPED_TRACE(nSlots);
        ASSERT_TRUE(image.Open(m_name, nSlots));
        const size_t n = static_cast<size_t>(nSlots);
        // Block 7, slot 2 and directory entry 1, written where nSlots puts them.
        image.GetBlock(7)[kRecord] = static_cast<uint8_t>(200 + nSlots);
        image.GetDirectory()[2] = static_cast<uint8_t>(100 + nSlots);
        image.MarkChanged();
        file[2 * n + kRecord * n * 7 + kRecord] = static_cast<uint8_t>(200 + nSlots);
        file[2] = static_cast<uint8_t>(100 + nSlots);
        EXPECT_EQ(ReadAll(image), file);
        ASSERT_TRUE(image.Flush());
        EXPECT_EQ(ReadFile(), file);
    }
    // Six slots need more than the file holds, and it is not whole slots.
    EXPECT_FALSE(image.Open(m_name, 6));
    EXPECT_EQ(ReadAll(image), Bytes(CPlayerHistoryImage::kSlotBytes * 6, 0));
    // The same read fresh from the file, and a missing file.
    for (bool bRemove : {false, true}) {
        image.Close();
        WriteFile(file);
        if (bRemove)
            fs::remove(m_name);
        EXPECT_FALSE(image.Open(m_name, 6));
        EXPECT_EQ(ReadAll(image), Bytes(CPlayerHistoryImage::kSlotBytes * 6, 0));
        ASSERT_TRUE(image.Flush());
        EXPECT_EQ(ReadFile().size(), CPlayerHistoryImage::kSlotBytes * 6);
    }
}

// A saved game's history handed over in memory, or read from a stream
// straight into its image, is held as the file would be read: its runs give
// the file's bytes as they stand, an Open for any count then answers as one
// from the disk would, and a flush writes the file whole.
TEST_F(PlayerHistoryImage, AnAdoptedFileIsHeldAsTheSameFileOnDiskWouldBe)
{
    constexpr size_t kSlot = CPlayerHistoryImage::kSlotBytes;
    for (const size_t nBytes : {kSlot * 3, kSlot * 3 + 7, size_t{200}}) {
        Bytes file(nBytes);
        for (size_t i = 0; i < file.size(); ++i)
            file[i] = static_cast<uint8_t>(i * 13 + 5);
        for (const auto& [nSlots, bFromStream] :
             {std::pair{2, false}, {3, false}, {5, false}, {2, true}, {3, true}, {5, true}}) {
            SCOPED_TRACE(std::to_string(nBytes) + " bytes, " + std::to_string(nSlots) + " slots" +
                         (bFromStream ? ", read from a stream" : ""));
            CPlayerHistoryImage adopted;
            if (bFromStream) {
                // The stream goes on past the history: only its bytes are taken.
                Bytes stream = file;
                stream.push_back(0xEE);
                WriteFile(stream);
                FILE* pFile = std::fopen(m_name.c_str(), "rb");
                ASSERT_NE(pFile, nullptr);
                CPlayerHistoryImage read;
                EXPECT_TRUE(read.ReadFrom(pFile, file.size()));
                EXPECT_EQ(std::fgetc(pFile), 0xEE);
                uint32_t dwKnown = 0;
                EXPECT_TRUE(read.GetKnownSum(dwKnown)) << "summed as it was read";
                EXPECT_EQ(dwKnown, Crc32(file.data(), file.size()));
                std::fclose(pFile);
                fs::remove(m_name);
                adopted.Adopt(m_name, std::move(read));
                // NOLINTNEXTLINE(bugprone-use-after-move): the emptied source is tested
                EXPECT_EQ(read.GetSize(), 0u) << "the image read from is left empty";
            }
            else
                adopted.Adopt(m_name, file);
            Bytes runs;
            EXPECT_TRUE(adopted.ForEachRun([&runs](const uint8_t* p, size_t n) {
                runs.insert(runs.end(), p, p + n);
                return true;
            }));
            EXPECT_EQ(runs, file);

            WriteFile(file);
            CPlayerHistoryImage fromDisk;
            const bool bWhole = fromDisk.Open(m_name, nSlots);
            fs::remove(m_name);
            EXPECT_EQ(adopted.Open(m_name, nSlots), bWhole);
            EXPECT_EQ(ReadAll(adopted), ReadAll(fromDisk));
            ASSERT_TRUE(adopted.Flush());
            EXPECT_EQ(ReadFile(), ReadAll(fromDisk));
        }
    }
    // A stream that ends before the history does gives nothing to hold.
    WriteFile(Bytes(kSlot * 2 - 1, 3));
    FILE* pFile = std::fopen(m_name.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    CPlayerHistoryImage cut;
    EXPECT_FALSE(cut.ReadFrom(pFile, kSlot * 2));
    std::fclose(pFile);
    EXPECT_EQ(cut.GetSize(), 0u);
}

// A history read from a stream stays in its file until it is written into:
// a week written then lands on the bytes the file held, while a file changed
// in place before that is neither copied into a save by the system nor
// passes the runs a save writes (the set keeps its old history), and is
// brought in zero-filled rather than trusted. A file whose zero blocks are
// holes is summed, handed out and copied as the same bytes.
TEST_F(PlayerHistoryImage, AHistoryLeftInItsFileIsTrustedOnlyWhileItsBytesStand)
{
    const auto runsOf = [](const CPlayerHistoryImage& image, Bytes& runs) {
        runs.clear();
        return image.ForEachRun([&runs](const uint8_t* p, size_t n) {
            runs.insert(runs.end(), p, p + n);
            return true;
        });
    };
    constexpr size_t kHoleBlock = plat::SparseFileWriter::kBlockBytes;
    struct Layout {
        const char* pszWhat;
        size_t nSlots;
        bool bHoles;  // its zero blocks are left as holes
    };
    for (const Layout& layout : {Layout{"every byte written", 3, false}, Layout{"zero blocks as holes", 40, true}}) {
        const size_t kSlots = layout.nSlots;
        Bytes file(CPlayerHistoryImage::kSlotBytes * kSlots + 5);
        for (size_t i = 0; i < file.size(); ++i)
            file[i] = static_cast<uint8_t>(i * 29 + 1);
        if (layout.bHoles)
            std::fill(file.begin() + kHoleBlock, file.begin() + 4 * kHoleBlock, 0);
        for (const bool bChangedOnDisk : {false, true}) {
            SCOPED_TRACE(std::string(layout.pszWhat) + (bChangedOnDisk ? ", changed in place" : ", as it was"));
            if (layout.bHoles) {
                FILE* pSparse = std::fopen(m_name.c_str(), "wb");
                ASSERT_NE(pSparse, nullptr);
                plat::SparseFileWriter writer(pSparse);
                EXPECT_TRUE(writer.write(file.data(), file.size()) && writer.finish());
                ASSERT_EQ(std::fclose(pSparse), 0);
            } else
                WriteFile(file);
            FILE* pFile = std::fopen(m_name.c_str(), "rb");
            ASSERT_NE(pFile, nullptr);
            CPlayerHistoryImage read;
            ASSERT_TRUE(read.ReadFrom(pFile, file.size()));
            std::fclose(pFile);
            uint32_t dwSum = 0;
            EXPECT_TRUE(read.GetKnownSum(dwSum));
            EXPECT_EQ(dwSum, Crc32(file.data(), file.size()));
            CPlayerHistoryImage image;
            image.Adopt(m_name, std::move(read));
            if (bChangedOnDisk) {
                ASSERT_TRUE(WaitPastLastChange(m_name));
                FILE* pChange = std::fopen(m_name.c_str(), "r+b");
                ASSERT_NE(pChange, nullptr);
                ASSERT_EQ(std::fseek(pChange, 40, SEEK_SET), 0);
                std::fputc(file[40] ^ 0xFF, pChange);
                std::fclose(pChange);
            }
            const std::string copy = (m_folder / "copy.phs").string();
            FILE* pCopy = std::fopen(copy.c_str(), "wb");
            ASSERT_NE(pCopy, nullptr);
            EXPECT_EQ(image.CopyUnchangedTo(::fileno(pCopy)), !bChangedOnDisk);
            std::fclose(pCopy);
            if (!bChangedOnDisk) {
                EXPECT_EQ(ReadFile(copy), file);
            }
            Bytes runs;
            EXPECT_EQ(runsOf(image, runs), !bChangedOnDisk);
            if (!bChangedOnDisk) {
                EXPECT_EQ(runs, file);
            }
            image.GetBlock(1)[0] = 0xAB;
            Bytes expected = bChangedOnDisk ? Bytes(CPlayerHistoryImage::kSlotBytes * kSlots, 0) : file;
            expected[2 * kSlots + kRecord * kSlots] = 0xAB;
            EXPECT_EQ(ReadAll(image), expected);
            EXPECT_TRUE(runsOf(image, runs));
            EXPECT_EQ(runs, expected);
        }
    }
}

// A new game's history is all zero however many slots it has, and stays the
// bytes held once a record is written into it or it grows: the runs, Read
// and the flushed file always agree.
TEST_F(PlayerHistoryImage, ANewHistoryGivesTheBytesItHoldsBeforeAndAfterWrites)
{
    auto runsOf = [](const CPlayerHistoryImage& image) {
        Bytes runs;
        EXPECT_TRUE(image.ForEachRun([&runs](const uint8_t* p, size_t n) {
            runs.insert(runs.end(), p, p + n);
            return true;
        }));
        return runs;
    };
    for (const int nSlots : {1, 300}) {
        SCOPED_TRACE(std::to_string(nSlots) + " slots");
        CPlayerHistoryImage image;
        image.Reset(m_name, nSlots);
        EXPECT_EQ(runsOf(image), Bytes(CPlayerHistoryImage::kSlotBytes * static_cast<size_t>(nSlots), 0));

        ASSERT_TRUE(image.Open(m_name, nSlots + 2));
        EXPECT_EQ(runsOf(image), ReadAll(image));
        EXPECT_EQ(runsOf(image), Bytes(image.GetSize(), 0));

        image.GetBlock(kWeeks - 1)[kRecord * static_cast<size_t>(nSlots)] = 9;
        image.GetDirectory()[1] = 4;
        const Bytes held = ReadAll(image);
        EXPECT_EQ(runsOf(image), held);
        EXPECT_EQ(held[1], 4);
        EXPECT_EQ(held.end()[-static_cast<std::ptrdiff_t>(2 * kRecord)], 9);
        ASSERT_TRUE(image.Flush());
        EXPECT_EQ(ReadFile(), held);
    }
}

// A sum taken once is answered again only while the bytes stand as they were:
// a save trusts it in place of summing the history, so a stale one would
// write a set that its own load refuses.
TEST_F(PlayerHistoryImage, ARememberedSumLastsOnlyWhileNoByteChanges)
{
    using Action = void (*)(CPlayerHistoryImage&, const std::string&);
    const struct {
        const char* pszAction;
        Action act;
        bool bKept;
    } kCases[] = {
        {"a flush", [](CPlayerHistoryImage& image, const std::string&) { EXPECT_TRUE(image.Flush()); }, true},
        {"an open of the same count",
         [](CPlayerHistoryImage& image, const std::string& name) { EXPECT_TRUE(image.Open(name, 3)); }, true},
        {"a week handed out", [](CPlayerHistoryImage& image, const std::string&) { image.GetBlock(5)[0] = 1; }, false},
        {"the directory handed out",
         [](CPlayerHistoryImage& image, const std::string&) { image.GetDirectory()[0] = 1; }, false},
        {"growth", [](CPlayerHistoryImage& image, const std::string& name) { EXPECT_TRUE(image.Open(name, 4)); },
         false},
        {"a reset", [](CPlayerHistoryImage& image, const std::string& name) { image.Reset(name, 3); }, false},
        {"a file adopted",
         [](CPlayerHistoryImage& image, const std::string& name) {
             image.Adopt(name, Bytes(CPlayerHistoryImage::kSlotBytes * 3, 0));
         },
         false},
        {"a close", [](CPlayerHistoryImage& image, const std::string&) { image.Close(); }, false},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pszAction);
        CPlayerHistoryImage image;
        image.Reset(m_name, 3);
        Fill(image, 1);
        uint32_t dwCrc = 0;
        EXPECT_FALSE(image.GetKnownSum(dwCrc)) << "no sum is known before one is taken";
        image.NoteSum(0x1234);
        // Another image taking this one's bytes takes its sum with them.
        CPlayerHistoryImage moved;
        moved.Adopt(m_name, std::move(image));
        ASSERT_TRUE(moved.GetKnownSum(dwCrc));
        EXPECT_EQ(dwCrc, 0x1234u);
        EXPECT_FALSE(image.GetKnownSum(dwCrc));  // NOLINT(bugprone-use-after-move): the emptied source is tested
        testCase.act(moved, m_name);
        EXPECT_EQ(moved.GetKnownSum(dwCrc), testCase.bKept);
    }
}

// The room kept past each week's records is memory only once slots take it:
// a season writes every week, so room backed with them would be a quarter
// more memory than the history holds.
TEST_F(PlayerHistoryImage, OnlyTheRecordsWrittenTakeMemory)
{
    constexpr size_t kSlots = 10000;
    constexpr size_t kLastWeek = 40;
    const auto nPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // A week's records on whole pages, and one page more where they start and end inside one.
    const size_t nWeekMost = (kRecord * kSlots + nPage - 1) / nPage * nPage + nPage;
    const struct {
        const char* pszHow;
        void (*make)(CPlayerHistoryImage&, const std::string&);
        size_t nWeeksWritten;  // of the weeks 0 .. kLastWeek
    } kCases[] = {
        {"a new history with two weeks written",
         [](CPlayerHistoryImage& image, const std::string& name) { image.Reset(name, static_cast<int>(kSlots)); }, 2},
        {"a file adopted whole",
         [](CPlayerHistoryImage& image, const std::string& name) {
             image.Adopt(name, Bytes(CPlayerHistoryImage::kSlotBytes * kSlots, 0));
         },
         kLastWeek + 1},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pszHow);
        CPlayerHistoryImage image;
        testCase.make(image, m_name);
        ASSERT_EQ(image.GetSlots(), static_cast<int>(kSlots));
        uint8_t* const pFirst = image.GetBlock(0);
        std::memset(pFirst, 7, kRecord * kSlots);
        uint8_t* const pLast = image.GetBlock(kLastWeek);
        std::memset(pLast, 9, kRecord * kSlots);
        EXPECT_LE(residency_test::ResidentBytes(pFirst, pLast + kRecord * kSlots), testCase.nWeeksWritten * nWeekMost);
        EXPECT_EQ(pLast[kRecord * kSlots - 1], 9);
    }
}

}  // namespace
