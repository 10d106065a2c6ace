#include "common/Checksum.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CHECKSUM_HAS_FOLDING 1
#endif

namespace {

#ifdef CHECKSUM_HAS_FOLDING
// Runs shorter than one 64-byte block are left to the table.
constexpr size_t kFoldBlockBytes = 64;
constexpr size_t kFoldLaneBytes = 16;

#define CHECKSUM_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

CHECKSUM_FOLDING_TARGET inline __m128i LoadLane(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// A lane's two halves times the two powers of x in k, added to the lane that
// follows it in the file.
CHECKSUM_FOLDING_TARGET inline __m128i FoldLane(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)), next);
}

// The CRC folded 64 bytes a step with the carry-less multiply: four 128-bit
// lanes are each carried 64 bytes on by multiplying with powers of x modulo
// the polynomial, then fold into one lane, into 64 bits, and Barrett's
// reduction leaves the 32-bit remainder. dwState is the running register
// (the CRC inverted); nBytes is a multiple of 16 and at least 64.
CHECKSUM_FOLDING_TARGET uint32_t FoldCrc32(const uint8_t* p, size_t nBytes, uint32_t dwState)
{
    const __m128i kFourLanes = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i kOneLane = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i kToSixtyFour = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i kBarrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i kLow32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x1 = _mm_xor_si128(LoadLane(p), _mm_cvtsi32_si128(static_cast<int>(dwState)));
    __m128i x2 = LoadLane(p + 16), x3 = LoadLane(p + 32), x4 = LoadLane(p + 48);
    p += kFoldBlockBytes;
    nBytes -= kFoldBlockBytes;
    for (; nBytes >= kFoldBlockBytes; p += kFoldBlockBytes, nBytes -= kFoldBlockBytes) {
        x1 = FoldLane(x1, kFourLanes, LoadLane(p));
        x2 = FoldLane(x2, kFourLanes, LoadLane(p + 16));
        x3 = FoldLane(x3, kFourLanes, LoadLane(p + 32));
        x4 = FoldLane(x4, kFourLanes, LoadLane(p + 48));
    }
    x1 = FoldLane(x1, kOneLane, x2);
    x1 = FoldLane(x1, kOneLane, x3);
    x1 = FoldLane(x1, kOneLane, x4);
    for (; nBytes >= kFoldLaneBytes; p += kFoldLaneBytes, nBytes -= kFoldLaneBytes)
        x1 = FoldLane(x1, kOneLane, LoadLane(p));

    // 128 bits to 64, then to 32 by Barrett's reduction.
    __m128i t = _mm_clmulepi64_si128(x1, kOneLane, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    t = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, kLow32), kToSixtyFour, 0x00), t);
    t = _mm_clmulepi64_si128(_mm_and_si128(x1, kLow32), kBarrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, kLow32), kBarrett, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

bool CanFold()
{
    static const bool bCan = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return bCan;
}
#endif

} // namespace

// A saved game sums tens of megabytes on every save and load: where the
// processor has a carry-less multiply the bulk is folded 64 bytes a step
// (some twenty times the table's pace), and zlib's table takes the rest.
uint32_t Crc32(const void* pData, size_t nBytes, uint32_t dwPrevious)
{
    if (nBytes == 0)
        return dwPrevious;
    const auto* p = static_cast<const uint8_t*>(pData);
#ifdef CHECKSUM_HAS_FOLDING
    if (nBytes >= kFoldBlockBytes && CanFold()) {
        const size_t nFolded = nBytes & ~(kFoldLaneBytes - 1);
        dwPrevious = ~FoldCrc32(p, nFolded, ~dwPrevious);
        p += nFolded;
        nBytes -= nFolded;
        if (nBytes == 0)
            return dwPrevious;
    }
#endif
    return static_cast<uint32_t>(crc32_z(dwPrevious, p, nBytes));
}
