#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "common/ShellServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// How a reader takes its bytes.
enum class Access { STREAM, MEMORY, WINDOW };

// The window of a reader through a window: three bytes, so that most fields
// straddle its end, refilled two bytes at a time at most.
constexpr size_t kTestWindowBytes = 3;
constexpr size_t kTestSourceBytesAtOnce = 2;

// A source handing out bytes at most nAtOnce at a time, noting an ask for
// nothing or for more than it has left.
CBinaryReader::Source SourceOf(const std::vector<uint8_t>& bytes, size_t nAtOnce, bool* pbAskedAmiss = nullptr)
{
    return [&bytes, nAtOnce, pbAskedAmiss, nAt = size_t{0}](uint8_t* pDest, size_t nMax, size_t& nRead) mutable {
        if (pbAskedAmiss && (nMax == 0 || nMax > bytes.size() - nAt))
            *pbAskedAmiss = true;
        nRead = std::min({nMax, nAtOnce, bytes.size() - nAt});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(nAt), nRead, pDest);
        nAt += nRead;
        return true;
    };
}

// The same bytes behind a reader over a stream, over memory or through a
// window: every test of the reader runs on all three.
class BinarySource {
public:
    BinarySource(std::vector<uint8_t> bytes, Access access) : m_bytes(std::move(bytes)), m_access(access)
    {
        if (access != Access::STREAM)
            return;
        m_pFile = std::tmpfile();
        if (m_pFile) {
            std::fwrite(m_bytes.data(), 1, m_bytes.size(), m_pFile);
            std::rewind(m_pFile);
        }
    }
    ~BinarySource()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    BinarySource(const BinarySource&) = delete;
    BinarySource& operator=(const BinarySource&) = delete;
    CBinaryReader Reader() const
    {
        switch (m_access) {
        case Access::STREAM:
            return CBinaryReader(m_pFile);
        case Access::MEMORY:
            return CBinaryReader(m_bytes);
        case Access::WINDOW:
            break;
        }
        return CBinaryReader(m_bytes.size(), SourceOf(m_bytes, kTestSourceBytesAtOnce), kTestWindowBytes);
    }

private:
    std::vector<uint8_t> m_bytes;
    Access m_access;
    FILE* m_pFile = nullptr;
};

void WriteSample(CBinaryWriter& writer)
{
    writer.WriteU8(0xAB);
    writer.WriteI16(-2);
    writer.WriteU32(0x01020304);
    writer.WriteZeros(3);
    writer.WriteFloat(1.5f);
}

class CBinaryFileTest : public ::testing::TestWithParam<Access> {
protected:
    Access Way() const { return GetParam(); }
};

TEST_P(CBinaryFileTest, RoundTripIsLittleEndian)
{
    // A writer into memory gives the bytes a writer into a stream gives.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    CBinaryWriter fileWriter(file);
    WriteSample(fileWriter);
    ASSERT_FALSE(fileWriter.Failed());
    std::rewind(file);
    std::vector<uint8_t> fromFile(32);
    fromFile.resize(std::fread(fromFile.data(), 1, fromFile.size(), file));
    std::fclose(file);
    std::vector<uint8_t> bytes;
    CBinaryWriter memoryWriter(bytes);
    WriteSample(memoryWriter);
    ASSERT_FALSE(memoryWriter.Failed());
    ASSERT_EQ(bytes, fromFile);
    ASSERT_EQ(bytes.size(), 14u);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0x04);
    EXPECT_EQ(bytes[6], 0x01);

    BinarySource source(bytes, Way());
    CBinaryReader reader = source.Reader();
    EXPECT_EQ(reader.Remaining(), 14);
    uint8_t u8;
    int16_t i16;
    uint32_t u32;
    float f;
    uint8_t peeked[2] = {};
    EXPECT_TRUE(reader.ReadU8(u8));
    EXPECT_TRUE(reader.Peek(1, peeked, 2));  // looks ahead without moving on
    EXPECT_TRUE(reader.ReadI16(i16));
    EXPECT_TRUE(reader.ReadU32(u32));
    EXPECT_TRUE(reader.Skip(3));
    EXPECT_EQ(reader.Consumed(), 10);
    EXPECT_TRUE(reader.ReadFloat(f));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(peeked[0], 0xFF);
    EXPECT_EQ(peeked[1], 0x04);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(reader.Remaining(), 0);
    EXPECT_FALSE(reader.Failed());
}

TEST_P(CBinaryFileTest, ShortReadFailsAndStaysFailed)
{
    BinarySource source({1, 2}, Way());
    CBinaryReader reader = source.Reader();
    uint8_t peeked[4] = {};
    EXPECT_TRUE(reader.Peek(0, peeked, 2));
    uint32_t value = 77;
    EXPECT_FALSE(reader.ReadU32(value));
    EXPECT_EQ(value, 0u);  // a failed read never leaves stale bytes
    EXPECT_TRUE(reader.Failed());
    uint8_t byte;
    EXPECT_FALSE(reader.ReadU8(byte));  // sticky, though a byte is there
    EXPECT_FALSE(reader.Skip(1));
    uint8_t run[2] = {9, 9};
    EXPECT_FALSE(reader.ReadBytes(run, 0));  // even an empty run
    EXPECT_FALSE(reader.ReadBytes(run, 1));
    EXPECT_EQ(run[0], 0);

    // A run longer than what is left fails whole, zeroed, and moves nowhere.
    BinarySource longRun({1, 2, 3}, Way());
    CBinaryReader runReader = longRun.Reader();
    EXPECT_TRUE(runReader.ReadBytes(run, 0));
    EXPECT_FALSE(runReader.ReadBytes(peeked, 4));
    EXPECT_EQ(peeked[0], 0);
    EXPECT_EQ(peeked[2], 0);
    EXPECT_EQ(runReader.Consumed(), 0);
    EXPECT_TRUE(runReader.Failed());

    BinarySource shortPeek({1, 2}, Way());
    CBinaryReader peeker = shortPeek.Reader();
    EXPECT_FALSE(peeker.Peek(1, peeked, 2));  // one byte short
    EXPECT_TRUE(peeker.Failed());
}

TEST_P(CBinaryFileTest, CheckCountRefusesCountsLargerThanTheFile)
{
    std::vector<uint8_t> bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    BinarySource source(bytes, Way());
    CBinaryReader reader = source.Reader();
    EXPECT_TRUE(reader.CheckCount(10, 4));
    EXPECT_FALSE(reader.CheckCount(0xFFFFFFFFu, 4));
    EXPECT_TRUE(reader.Failed());
}

INSTANTIATE_TEST_SUITE_P(StreamMemoryAndWindow, CBinaryFileTest,
                         ::testing::Values(Access::STREAM, Access::MEMORY, Access::WINDOW),
                         [](const ::testing::TestParamInfo<Access>& info) {
                             return info.param == Access::STREAM   ? "Stream"
                                    : info.param == Access::MEMORY ? "Memory"
                                                                   : "Window";
                         });

// Through windows of every size from one byte to more than the bytes, with
// sources that give one byte or many at a time: fields and runs that end or
// straddle a window's end, looks ahead past it, runs and skips longer than
// it read what memory reads, and the source is never asked past its end.
TEST(CBinaryReaderWindowTest, ReadsWhatMemoryReadsThroughAnyWindow)
{
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    // Reads the same fields, runs, skips and looks ahead, noting what each gave.
    auto readAll = [](CBinaryReader& reader) {
        std::vector<int64_t> seen;
        uint8_t u8 = 0;
        uint16_t u16 = 0;
        uint32_t u32 = 0;
        uint8_t run[40] = {};
        uint8_t peeked[9] = {};
        for (int nRound = 0; nRound < 3; ++nRound) {
            seen.push_back(reader.ReadU8(u8) ? u8 : -1);
            seen.push_back(reader.ReadU16(u16) ? u16 : -1);
            seen.push_back(reader.Peek(5, peeked, sizeof(peeked)) ? peeked[0] + peeked[8] * 256 : -1);
            seen.push_back(reader.ReadU32(u32) ? u32 : -1);
            seen.push_back(reader.ReadBytes(run, sizeof(run)) ? run[0] + run[39] * 256 : -1);
            seen.push_back(reader.Skip(33) ? reader.Consumed() : -1);
            seen.push_back(reader.Remaining());
        }
        seen.push_back(reader.Skip(static_cast<size_t>(reader.Remaining()) - 1) ? reader.Consumed() : -1);
        seen.push_back(reader.ReadU8(u8) ? u8 : -1);
        seen.push_back(reader.Remaining());
        seen.push_back(reader.Failed());
        return seen;
    };
    CBinaryReader memory(bytes);
    const std::vector<int64_t> expected = readAll(memory);
    ASSERT_FALSE(memory.Failed());
    for (const size_t nWindow : {1, 2, 3, 4, 7, 8, 9, 40, 41, 64, 299, 300, 4096}) {
        for (const size_t nAtOnce : {1, 3, 1000}) {
            SCOPED_TRACE(::testing::Message() << "window " << nWindow << ", source " << nAtOnce << " at once");
            bool bAskedAmiss = false;
            CBinaryReader window(bytes.size(), SourceOf(bytes, nAtOnce, &bAskedAmiss), nWindow);
            EXPECT_EQ(readAll(window), expected);
            EXPECT_FALSE(bAskedAmiss) << "the source is asked for something, and never past the end";
        }
    }
}

// A source that ends before the reader's length, or fails, fails the
// reader at the read that needs what it lacks, and the reader stays failed.
TEST(CBinaryReaderWindowTest, ASourceThatEndsShortOrFailsFailsTheReader)
{
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    CBinaryReader shortReader(bytes.size() + 1, SourceOf(bytes, 4), 4);
    uint8_t run[10] = {};
    EXPECT_TRUE(shortReader.ReadBytes(run, 9));
    EXPECT_EQ(run[8], 9);
    uint16_t u16 = 77;
    EXPECT_FALSE(shortReader.ReadU16(u16));  // the tenth byte is there, the eleventh not
    EXPECT_EQ(u16, 0);
    EXPECT_TRUE(shortReader.Failed());
    uint8_t u8 = 0;
    EXPECT_FALSE(shortReader.ReadU8(u8));

    int nCalls = 0;
    CBinaryReader failing(
        bytes.size(),
        [&nCalls](uint8_t* pDest, size_t nMax, size_t& nRead) {
            if (++nCalls > 1)
                return false;
            nRead = std::min<size_t>(nMax, 3);
            std::fill_n(pDest, nRead, uint8_t{5});
            return true;
        },
        3);
    uint32_t u32 = 77;
    EXPECT_TRUE(failing.ReadU16(u16));
    EXPECT_FALSE(failing.ReadU32(u32));
    EXPECT_EQ(u32, 0u);
    EXPECT_TRUE(failing.Failed());
    uint8_t peeked = 0;
    EXPECT_FALSE(failing.Peek(0, &peeked, 1));
    EXPECT_EQ(nCalls, 2);
}

TEST(CBinaryWriterTest, StagedWriterGivesTheDirectWritersBytesAcrossBlocks)
{
    // Fields, a run longer than a staging block and zeros, so that blocks
    // fill and flush at every kind of write; the order must survive.
    const std::vector<uint8_t> run(100000, 0x5A);
    auto writeAll = [&run](CBinaryWriter& writer) {
        for (int i = 0; i < 30000; ++i) {
            WriteSample(writer);
            if (i == 7000)
                writer.WriteBytes(run.data(), run.size());
            if (i % 997 == 0)
                writer.WriteZeros(70000);
        }
    };
    std::vector<uint8_t> direct;
    CBinaryWriter directWriter(direct);
    writeAll(directWriter);
    std::vector<uint8_t> staged;
    {
        CBinaryWriter stagedWriter(staged, CBinaryWriter::Staged::Yes);
        writeAll(stagedWriter);
        stagedWriter.Flush();
        EXPECT_EQ(staged.size(), direct.size());
        WriteSample(stagedWriter);  // the writer's end flushes the rest
    }
    WriteSample(directWriter);
    EXPECT_TRUE(staged == direct);

    // A writer into a sink hands on the same bytes in order, a block at a
    // time but for a run longer than a block.
    std::vector<uint8_t> sunk;
    size_t nLongestHanded = 0;
    {
        CBinaryWriter sinkWriter([&sunk, &nLongestHanded](const uint8_t* p, size_t nBytes) {
            sunk.insert(sunk.end(), p, p + nBytes);
            nLongestHanded = std::max(nLongestHanded, nBytes);
            return true;
        });
        writeAll(sinkWriter);
        WriteSample(sinkWriter);
        EXPECT_FALSE(sinkWriter.Failed());
    }
    EXPECT_TRUE(sunk == direct);
    EXPECT_EQ(nLongestHanded, run.size());
}

// A record whose one field list, over either stream, reads what it wrote.
struct FieldRecord {
    uint8_t by = 0;
    int8_t ch = 0;
    uint16_t w = 0;
    int16_t sh = 0;
    uint32_t dw = 0;
    int32_t n = 0;
    uint8_t aby[3] = {};

    template <class STREAM, class RECORD>
    static void Fields(STREAM& stream, RECORD& record)
    {
        stream.Field(record.by);
        stream.Field(record.ch);
        stream.Pad(1);
        stream.Field(record.w);
        stream.Field(record.sh);
        stream.Field(record.dw);
        stream.Field(record.n);
        stream.Bytes(record.aby, sizeof(record.aby));
    }
};

TEST(CBinaryWriterTest, OneFieldListServesBothDirections)
{
    const FieldRecord written{0xA1, -2, 0xB2C3, -3, 0xD4E5F607, -4, {7, 8, 9}};
    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    FieldRecord::Fields(writer, written);
    // Each field at its own width, the pad as a zero.
    const std::vector<uint8_t> expected = {0xA1, 0xFE, 0x00, 0xC3, 0xB2, 0xFD, 0xFF, 0x07, 0xF6,
                                           0xE5, 0xD4, 0xFC, 0xFF, 0xFF, 0xFF, 7,    8,    9};
    EXPECT_EQ(bytes, expected);

    FieldRecord read;
    CBinaryReader reader(bytes);
    FieldRecord::Fields(reader, read);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.Remaining(), 0);
    EXPECT_EQ(read.by, written.by);
    EXPECT_EQ(read.ch, written.ch);
    EXPECT_EQ(read.w, written.w);
    EXPECT_EQ(read.sh, written.sh);
    EXPECT_EQ(read.dw, written.dw);
    EXPECT_EQ(read.n, written.n);
    EXPECT_TRUE(std::equal(std::begin(read.aby), std::end(read.aby), std::begin(written.aby)));
}

TEST(CBinaryWriterTest, ASinkThatRefusesFailsTheWriter)
{
    int nCalls = 0;
    CBinaryWriter writer([&nCalls](const uint8_t*, size_t) { return ++nCalls < 3; });
    const std::vector<uint8_t> block(100000, 1);
    EXPECT_TRUE(writer.WriteU32(7));
    EXPECT_TRUE(writer.WriteBytes(block.data(), block.size()));  // the staged field, then the run
    EXPECT_FALSE(writer.Failed());
    EXPECT_FALSE(writer.WriteBytes(block.data(), block.size()));
    EXPECT_TRUE(writer.Failed());
    writer.WriteU32(8);
    writer.Flush();
    EXPECT_EQ(nCalls, 3) << "nothing more is handed to a sink that refused";
}

TEST(DebugLogTest, SinkSeesFormattedLines)
{
    std::vector<std::string> lines;
    SetDebugLogSink([&](int, const std::string& line) { lines.push_back(line); });
    DebugLog(0, "[CTest::Run] %d of %s", 3, "four");
    LogElapsedTime("Load");
    SetDebugLogSink(nullptr);
    DebugLog(0, "not seen");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[CTest::Run] 3 of four");
    EXPECT_NE(lines[1].find("Load: "), std::string::npos);
    EXPECT_NE(lines[1].find(" milliseconds"), std::string::npos);
}

// The question a busy caller asks before formatting follows the sink as it
// is set and removed.
TEST(DebugLogTest, OnWhileASinkListens)
{
    const bool bToStderr = std::getenv("BRELLOX_LOG") != nullptr;
    EXPECT_EQ(IsDebugLogOn(), bToStderr);
    SetDebugLogSink([](int, const std::string&) {});
    EXPECT_TRUE(IsDebugLogOn());
    SetDebugLogSink(nullptr);
    EXPECT_EQ(IsDebugLogOn(), bToStderr);
}

TEST(ShellServicesTest, TableSetsComeFromTheInstalledHandler)
{
    int nCount = -1;
    EXPECT_EQ(GetTableTextSet(17, &nCount), nullptr);
    EXPECT_EQ(nCount, 0);
    static const char* const kTexts[] = {"Light", "Heavy"};
    SetTableTextHandler([](int nTable, int* pnCount) -> const char* const* {
        if (nTable != 17)
            return nullptr;
        if (pnCount)
            *pnCount = 2;
        return kTexts;
    });
    EXPECT_EQ(GetTableTextSet(17, &nCount), kTexts);
    EXPECT_EQ(nCount, 2);
    SetTableTextHandler(nullptr);
}

}  // namespace
