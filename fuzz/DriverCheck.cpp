// A harness with a fault of its own, for the test that a mutation run finds a
// fault and hands back the input that shows it: an input whose first byte is
// 0xff is read one byte past its end (what the sanitizers report), and
// aborts where there are none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    constexpr uint8_t kFaultyFirstByte = 0xff;
    if (nSize > 0 && pData[0] == kFaultyFirstByte) {
        [[maybe_unused]] volatile uint8_t byte = pData[nSize];
        std::abort();
    }
    return 0;
}
