// Zeroed blocks, small and large: every byte starts at zero and can be
// written, a large block starts on a large page, and a block handed on by a
// move leaves the old holder empty.
#include "platform/ZeroedBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr size_t kLargePage = size_t{2} << 20;

TEST(ZeroedBlockTest, BlocksOfEverySizeStartZeroAndHoldWhatIsWritten)
{
    for (const size_t nBytes : {size_t{0}, size_t{1}, size_t{4096}, kLargePage - 1, kLargePage, 3 * kLargePage + 5}) {
        SCOPED_TRACE(nBytes);
        plat::ZeroedBlock block(nBytes);
        ASSERT_NE(block.data(), nullptr);
        EXPECT_EQ(block.size(), nBytes);
        EXPECT_TRUE(std::all_of(block.data(), block.data() + nBytes, [](uint8_t b) { return b == 0; }));
        if (nBytes >= kLargePage) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % kLargePage, 0u);
        }
        for (size_t i = 0; i < nBytes; i += 997)
            block.data()[i] = static_cast<uint8_t>(i | 1);
        if (nBytes > 0)
            block.data()[nBytes - 1] = 0x5A;

        plat::ZeroedBlock moved(std::move(block));
        EXPECT_EQ(block.data(), nullptr);  // NOLINT(bugprone-use-after-move): the emptied source is tested
        EXPECT_EQ(block.size(), 0u);
        ASSERT_EQ(moved.size(), nBytes);
        for (size_t i = 0; i + 1 < nBytes; i += 997)
            EXPECT_EQ(moved.data()[i], static_cast<uint8_t>(i | 1)) << i;
        if (nBytes > 0) {
            EXPECT_EQ(moved.data()[nBytes - 1], 0x5A);
        }

        // A block given a new one frees the old and takes the new whole.
        moved = plat::ZeroedBlock(nBytes / 2);
        EXPECT_EQ(moved.size(), nBytes / 2);
        EXPECT_TRUE(std::all_of(moved.data(), moved.data() + nBytes / 2, [](uint8_t b) { return b == 0; }));
    }
}

}  // namespace
