// A held file copied by the system into another reads the same over any
// range, its holes staying holes; a range not all there is refused, and any
// write into the file since it was held shows as a change.
#include "platform/HeldFile.h"
#include "platform/SparseFileWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kBlock = plat::SparseFileWriter::kBlockBytes;

Bytes Marked(size_t nBytes, uint8_t bySeed)
{
    Bytes bytes(nBytes);
    for (size_t i = 0; i < nBytes; ++i)
        bytes[i] = static_cast<uint8_t>(bySeed + i * 7 + 1) | 1;
    return bytes;
}

Bytes ReadPath(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Waits until a write into the file would be stamped later than its last
// change: on a system that stamps files from a clock of coarse ticks, a
// write in the same tick as the last change looks like none.
void WaitPastLastChange(const std::string& path)
{
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    timespec now{};
    do
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    while (now.tv_sec < info.st_ctim.tv_sec ||
           (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec <= info.st_ctim.tv_nsec));
}

class HeldFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brellox-held-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_source = m_root + "/source.bin";
    }
    void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

    // The source written with its zero blocks left as holes, and held.
    plat::HeldFile WriteAndHold(const Bytes& bytes) const
    {
        FILE* pFile = std::fopen(m_source.c_str(), "wb");
        EXPECT_NE(pFile, nullptr);
        if (!pFile)
            return {};
        plat::SparseFileWriter writer(pFile);
        EXPECT_TRUE(writer.write(bytes.data(), bytes.size()) && writer.finish());
        EXPECT_EQ(std::fclose(pFile), 0);
        pFile = std::fopen(m_source.c_str(), "rb");
        EXPECT_NE(pFile, nullptr);
        plat::HeldFile held(pFile);
        std::fclose(pFile);
        return held;
    }

    std::string m_root, m_source;
};

TEST_F(HeldFileTest, ARangeCopiedByTheSystemReadsTheSameAndKeepsItsHoles)
{
    // Data, a long hole, data off a block edge, and a hole to the end.
    Bytes file = Marked(3 * kBlock + 10, 1);
    file.resize(file.size() + 200 * kBlock, 0);
    const Bytes middle = Marked(kBlock + 3, 2);
    file.insert(file.end(), middle.begin(), middle.end());
    file.resize(file.size() + 300 * kBlock, 0);
    const plat::HeldFile held = WriteAndHold(file);
    ASSERT_TRUE(held.IsOpen());

    struct Range {
        const char* pszWhat;
        size_t nOffset, nBytes;
        bool bMostlyHoles;  // the copy must take far less room on the disk than its length
    };
    const Range ranges[] = {
        {"the whole file", 0, file.size(), true},
        {"from within the first data into the hole", 5, 3 * kBlock + 400, false},
        {"from within the long hole to the end", 5 * kBlock + 7, file.size() - 5 * kBlock - 7, true},
        {"only the hole at the end", file.size() - 100 * kBlock, 100 * kBlock, true},
        {"nothing", 17, 0, false},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.pszWhat);
        const std::string path = m_root + "/copy.bin";
        FILE* pCopy = std::fopen(path.c_str(), "wb");
        ASSERT_NE(pCopy, nullptr);
        EXPECT_TRUE(held.CopyTo(::fileno(pCopy), range.nOffset, range.nBytes));
        // A range that ends in a hole leaves the copy short of it; its length
        // is set as the writer of what follows would.
        EXPECT_EQ(::ftruncate(::fileno(pCopy), static_cast<off_t>(range.nBytes)), 0);
        ASSERT_EQ(std::fclose(pCopy), 0);
        const auto first = file.begin() + static_cast<std::ptrdiff_t>(range.nOffset);
        EXPECT_EQ(ReadPath(path), Bytes(first, first + static_cast<std::ptrdiff_t>(range.nBytes)));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        if (range.bMostlyHoles) {
            EXPECT_LT(static_cast<uint64_t>(info.st_blocks) * 512, static_cast<uint64_t>(info.st_size) / 4);
        }
    }

    // Bytes past the file's end are not there to copy.
    FILE* pCopy = std::fopen((m_root + "/past.bin").c_str(), "wb");
    ASSERT_NE(pCopy, nullptr);
    EXPECT_FALSE(held.CopyTo(::fileno(pCopy), file.size() - 10, 20));
    std::fclose(pCopy);
}

TEST_F(HeldFileTest, AnyWriteIntoTheFileSinceItWasHeldShowsAsAChange)
{
    const Bytes file = Marked(2 * kBlock + 5, 3);
    struct Change {
        const char* pszWhat;
        const char* pszMode;  // how the file is opened to change it; null for no change
        long nAt;
        int nByte;
    };
    const Change changes[] = {
        {"none", nullptr, 0, 0},
        {"one byte in place", "r+b", 100, file[100] ^ 0xFF},
        {"the same byte written again", "r+b", 100, file[100]},
        {"a byte added", "ab", 0, 1},
        {"the file cut and written again", "wb", 0, file[0]},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.pszWhat);
        const plat::HeldFile held = WriteAndHold(file);
        ASSERT_TRUE(held.IsOpen());
        if (change.pszMode) {
            WaitPastLastChange(m_source);
            FILE* pFile = std::fopen(m_source.c_str(), change.pszMode);
            ASSERT_NE(pFile, nullptr);
            ASSERT_EQ(std::fseek(pFile, change.nAt, SEEK_SET), 0);
            std::fputc(change.nByte, pFile);
            ASSERT_EQ(std::fclose(pFile), 0);
        }
        EXPECT_EQ(held.IsUnchanged(), change.pszMode == nullptr);
    }
}

}  // namespace
