// Files written with their zero blocks left as holes read back exactly as
// written, whether the zeros fall on block edges or not, and a stream that
// cannot seek is given the zeros themselves. A held file copied by the
// system into another reads the same over any range, its holes staying
// holes; a range not all there is refused, and any write into the file since
// it was held shows as a change.
#include "platform/HeldFile.h"
#include "platform/SparseFileWriter.h"
#include "tests/FileChanges.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kBlock = plat::SparseFileWriter::kBlockBytes;

Bytes Zeros(size_t nBytes) { return Bytes(nBytes, 0); }

Bytes Marked(size_t nBytes, uint8_t bySeed)
{
    Bytes bytes(nBytes);
    for (size_t i = 0; i < nBytes; ++i)
        bytes[i] = static_cast<uint8_t>(bySeed + i * 7 + 1) | 1;
    return bytes;
}

Bytes Joined(const std::vector<Bytes>& pieces)
{
    Bytes all;
    for (const Bytes& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

Bytes ReadPath(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteAll(FILE* pFile, const std::vector<Bytes>& pieces)
{
    plat::SparseFileWriter writer(pFile);
    for (const Bytes& piece : pieces)
        if (!writer.write(piece.data(), piece.size()))
            return false;
    return writer.finish() && writer.size() == Joined(pieces).size();
}

struct Case {
    const char* pszWhat;
    std::vector<Bytes> pieces;
    bool bMostlyHoles;  // the file must take far less room on the disk than its length
};

std::vector<Case> Cases()
{
    Bytes oneByteSet = Zeros(5 * kBlock);
    oneByteSet[2 * kBlock + 17] = 9;
    Bytes lastByteSet = Zeros(64 * kBlock);
    lastByteSet.back() = 1;
    return {
        {"nothing", {}, false},
        {"only zeros, ending in a hole", {Zeros(256 * kBlock)}, true},
        {"zeros, one byte set in the middle block", {oneByteSet}, false},
        {"zeros up to the last byte", {lastByteSet}, true},
        {"zeros that end off a block edge", {Zeros(3 * kBlock + 100)}, false},
        {"data, zeros and data, split across block edges",
         {Marked(1000, 1), Zeros(9000), Zeros(4 * kBlock), Marked(7, 2), Zeros(kBlock), Marked(kBlock + 3, 3)},
         false},
        {"a zero block written in two halves, then whole ones",
         {Zeros(kBlock / 2), Zeros(kBlock / 2), Zeros(200 * kBlock), Marked(5, 4)},
         true},
    };
}

class SparseFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brellox-sparse-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

    std::string m_root;
};

TEST_F(SparseFileWriterTest, AFileReadsBackAsWrittenAndItsZeroBlocksTakeNoRoom)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.pszWhat);
        const std::string path = m_root + "/member.bin";
        FILE* pFile = std::fopen(path.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        EXPECT_TRUE(WriteAll(pFile, c.pieces));
        ASSERT_EQ(std::fclose(pFile), 0);

        EXPECT_EQ(ReadPath(path), Joined(c.pieces));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        if (c.bMostlyHoles) {
            EXPECT_LT(static_cast<uint64_t>(info.st_blocks) * 512, static_cast<uint64_t>(info.st_size) / 4);
        }
    }
}

TEST_F(SparseFileWriterTest, AStreamThatCannotSeekIsGivenTheZeros)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.pszWhat);
        int anPipe[2];
        ASSERT_EQ(::pipe(anPipe), 0);
        Bytes back;
        std::thread reader([&back, nRead = anPipe[0]]() {
            uint8_t aby[4096];
            ssize_t n;
            while ((n = ::read(nRead, aby, sizeof(aby))) > 0)
                back.insert(back.end(), aby, aby + n);
            ::close(nRead);
        });
        // The reader is joined whatever happens, so no failure leaves it running.
        if (FILE* pFile = ::fdopen(anPipe[1], "wb")) {
            EXPECT_TRUE(WriteAll(pFile, c.pieces));
            EXPECT_EQ(std::fclose(pFile), 0);
        }
        else {
            ADD_FAILURE() << "the pipe cannot be written as a stream";
            ::close(anPipe[1]);
        }
        reader.join();
        EXPECT_EQ(back, Joined(c.pieces));
    }
}

class HeldFileTest : public SparseFileWriterTest {
protected:
    void SetUp() override
    {
        SparseFileWriterTest::SetUp();
        m_source = m_root + "/source.bin";
    }
    // The source written with its zero blocks left as holes, and held.
    plat::HeldFile WriteAndHold(const Bytes& bytes) const
    {
        FILE* pFile = std::fopen(m_source.c_str(), "wb");
        EXPECT_NE(pFile, nullptr);
        if (!pFile)
            return {};
        EXPECT_TRUE(WriteAll(pFile, {bytes}));
        EXPECT_EQ(std::fclose(pFile), 0);
        pFile = std::fopen(m_source.c_str(), "rb");
        EXPECT_NE(pFile, nullptr);
        plat::HeldFile held(pFile);
        std::fclose(pFile);
        return held;
    }

    std::string m_source;
};

TEST_F(HeldFileTest, ARangeCopiedByTheSystemReadsTheSameAndKeepsItsHoles)
{
    // Data, a long hole, data off a block edge, and a hole to the end.
    const Bytes file =
        Joined({Marked(3 * kBlock + 10, 1), Zeros(200 * kBlock), Marked(kBlock + 3, 2), Zeros(300 * kBlock)});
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

TEST_F(HeldFileTest, ItsStretchesOfDataAreWalkedAgainAsTheFileNowStands)
{
    // Data, a hole, data: the hole is filled after the first walks.
    const Bytes file = Joined({Marked(kBlock, 4), Zeros(64 * kBlock), Marked(kBlock, 5)});
    const plat::HeldFile held = WriteAndHold(file);
    ASSERT_TRUE(held.IsOpen());
    using Stretches = std::vector<std::pair<uint64_t, uint64_t>>;
    const auto walk = [&held](uint64_t nOffset, uint64_t nBytes) {
        Stretches stretches;
        EXPECT_TRUE(held.ForEachDataStretch(nOffset, nBytes, [&stretches](uint64_t nStart, uint64_t nEnd) {
            stretches.emplace_back(nStart, nEnd);
            return true;
        }));
        return stretches;
    };
    const Stretches first = walk(0, file.size());
    ASSERT_EQ(first.size(), 2u) << "the system tells no holes here";
    EXPECT_EQ(first.front(), std::make_pair(uint64_t{0}, uint64_t{kBlock}));
    EXPECT_EQ(first.back(), std::make_pair(uint64_t{65 * kBlock}, uint64_t{file.size()}));
    EXPECT_EQ(walk(0, file.size()), first);
    // Another range after the first asks anew, and the first again after it.
    EXPECT_EQ(walk(kBlock / 2, kBlock), (Stretches{{kBlock / 2, kBlock}}));
    EXPECT_EQ(walk(0, file.size()), first);
    // A walk that its caller stops gives the rest on the next.
    int nCalls = 0;
    EXPECT_FALSE(held.ForEachDataStretch(0, file.size(), [&nCalls](uint64_t, uint64_t) { return ++nCalls > 1; }));
    EXPECT_EQ(walk(0, file.size()), first);

    // A block written into the hole is data from then on, and is copied.
    ASSERT_TRUE(WaitPastLastChange(m_source));
    FILE* pFile = std::fopen(m_source.c_str(), "r+b");
    ASSERT_NE(pFile, nullptr);
    const Bytes block = Marked(kBlock, 6);
    ASSERT_EQ(std::fseek(pFile, static_cast<long>(30 * kBlock), SEEK_SET), 0);
    ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), pFile), block.size());
    ASSERT_EQ(std::fclose(pFile), 0);
    const Stretches now = walk(0, file.size());
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[1], std::make_pair(uint64_t{30 * kBlock}, uint64_t{31 * kBlock}));
    Bytes changed = file;
    std::copy(block.begin(), block.end(), changed.begin() + static_cast<std::ptrdiff_t>(30 * kBlock));
    const std::string path = m_root + "/copy.bin";
    FILE* pCopy = std::fopen(path.c_str(), "wb");
    ASSERT_NE(pCopy, nullptr);
    EXPECT_TRUE(held.CopyTo(::fileno(pCopy), 0, file.size()));
    ASSERT_EQ(std::fclose(pCopy), 0);
    EXPECT_EQ(ReadPath(path), changed);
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
            ASSERT_TRUE(WaitPastLastChange(m_source));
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
