// Files written with their zero blocks left as holes read back exactly as
// written, whether the zeros fall on block edges or not, and a stream that
// cannot seek is given the zeros themselves.
#include "platform/SparseFileWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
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

        std::ifstream in(path, std::ios::binary);
        const Bytes back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, Joined(c.pieces));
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

}  // namespace
