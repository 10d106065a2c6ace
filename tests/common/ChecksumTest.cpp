#include "common/Checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (const uint8_t by : bytes) {
        c ^= by;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

} // namespace

// The standard check values, and every length and split point of a run
// against the plain bit-by-bit remainder: the wide 256-byte blocks (where
// the processor has them), the folded 64-byte blocks, the 16-byte lanes and
// the byte-by-byte tail must agree however a file is cut into pieces, from
// any alignment.
TEST(Checksum, MatchesTheBitwiseRemainderForEveryLengthAndSplit)
{
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(check.data(), check.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);

    std::vector<uint8_t> bytes;
    uint32_t dwSeed = 12345;
    for (size_t nLength = 0; nLength < 600; ++nLength) {
        const std::vector<uint8_t> run(bytes);
        const uint32_t dwExpected = BitwiseCrc32(run);
        EXPECT_EQ(Crc32(run.data(), run.size()), dwExpected) << "length " << nLength;
        for (size_t nSplit = 0; nSplit <= run.size(); ++nSplit)
            EXPECT_EQ(Crc32(run.data() + nSplit, run.size() - nSplit, Crc32(run.data(), nSplit)), dwExpected)
                << "length " << nLength << " split " << nSplit;
        dwSeed = dwSeed * 1103515245u + 12345u;
        bytes.push_back(static_cast<uint8_t>(dwSeed >> 16));
    }
}

// A long run folds many blocks: a fault in carrying the lanes on shows only
// there.
TEST(Checksum, LongRunMatchesTheBitwiseRemainder)
{
    std::vector<uint8_t> bytes(100003);
    uint32_t dwSeed = 777;
    for (uint8_t& by : bytes) {
        dwSeed = dwSeed * 1103515245u + 12345u;
        by = static_cast<uint8_t>(dwSeed >> 16);
    }
    const uint32_t dwExpected = BitwiseCrc32(bytes);
    EXPECT_EQ(Crc32(bytes.data(), bytes.size()), dwExpected);
    EXPECT_EQ(Crc32(bytes.data() + 1, bytes.size() - 1, Crc32(bytes.data(), 1)), dwExpected);
}

// A run of zeros summed by its length alone: the same as summing the zeros,
// from any earlier sum, around the block sizes of a file's holes.
TEST(Checksum, ZerosSummedByTheirLengthMatchTheZerosSummed)
{
    const std::vector<uint8_t> before = {0x31, 0x00, 0xFF, 0x7A, 0x05};
    for (const size_t nZeros : {size_t{0}, size_t{1}, size_t{7}, size_t{4095}, size_t{4096}, size_t{4097},
                                size_t{65536 * 3 + 11}, size_t{1} << 22}) {
        for (const size_t nBefore : {size_t{0}, size_t{1}, before.size()}) {
            SCOPED_TRACE("zeros " + std::to_string(nZeros) + " after " + std::to_string(nBefore) + " bytes");
            std::vector<uint8_t> run(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(nBefore));
            run.resize(nBefore + nZeros, 0);
            const uint32_t dwExpected = nZeros < 5000 ? BitwiseCrc32(run) : Crc32(run.data(), run.size());
            EXPECT_EQ(Crc32OfZeros(nZeros, Crc32(before.data(), nBefore)), dwExpected);
        }
    }
}
