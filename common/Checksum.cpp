#include "common/Checksum.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
// The intrinsics leave their unused lanes undefined on purpose; lightly
// optimised builds take that for an uninitialised read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#define CHECKSUM_HAS_FOLDING 1
#endif

namespace {

#ifdef CHECKSUM_HAS_FOLDING
// Runs shorter than one 64-byte block are left to the table.
constexpr size_t kFoldBlockBytes = 64;
constexpr size_t kFoldLaneBytes = 16;

#define CHECKSUM_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

// What carries a 128-bit lane N bits on: x^(N-32) and x^(N+32) modulo the
// polynomial, bit-reflected, the first for the lane's high half.
struct Carry {
    long long llHigh;
    long long llLow;
};
constexpr Carry kCarry16Bytes = {0x00ccaa009e, 0x01751997d0};
constexpr Carry kCarry32Bytes = {0x015a546366, 0x00f1da05aa};
constexpr Carry kCarry48Bytes = {0x0174359406, 0x003db1ecdc};
constexpr Carry kCarry64Bytes = {0x01c6e41596, 0x0154442bd4};
constexpr Carry kCarry256Bytes = {0x01322d1430, 0x011542778a};

CHECKSUM_FOLDING_TARGET inline __m128i CarryLane(Carry carry)
{
    return _mm_set_epi64x(carry.llHigh, carry.llLow);
}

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

// The 16-byte lanes left after the blocks folded into x, then 128 bits to
// 64, then to the 32-bit register by Barrett's reduction.
CHECKSUM_FOLDING_TARGET uint32_t FinishFold(__m128i x, const uint8_t* p, size_t nBytes)
{
    const __m128i kOneLane = CarryLane(kCarry16Bytes);
    const __m128i kToSixtyFour = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i kBarrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i kLow32 = _mm_setr_epi32(~0, 0, ~0, 0);
    for (; nBytes >= kFoldLaneBytes; p += kFoldLaneBytes, nBytes -= kFoldLaneBytes)
        x = FoldLane(x, kOneLane, LoadLane(p));
    __m128i t = _mm_clmulepi64_si128(x, kOneLane, 0x10);
    x = _mm_xor_si128(_mm_srli_si128(x, 8), t);
    t = _mm_srli_si128(x, 4);
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, kLow32), kToSixtyFour, 0x00), t);
    t = _mm_clmulepi64_si128(_mm_and_si128(x, kLow32), kBarrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, kLow32), kBarrett, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// The CRC folded 64 bytes a step with the carry-less multiply: four 128-bit
// lanes are each carried 64 bytes on by multiplying with powers of x modulo
// the polynomial, then fold into one lane. dwState is the running register
// (the CRC inverted); nBytes is a multiple of 16 and at least 64.
CHECKSUM_FOLDING_TARGET uint32_t FoldCrc32(const uint8_t* p, size_t nBytes, uint32_t dwState)
{
    const __m128i kFourLanes = CarryLane(kCarry64Bytes);
    const __m128i kOneLane = CarryLane(kCarry16Bytes);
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
    return FinishFold(x1, p, nBytes);
}

// The same folding four times as wide where the processor multiplies four
// lanes in one instruction: sixteen 128-bit lanes in four registers, carried
// 256 bytes a step. Runs of many megabytes are summed at every save and load.
constexpr size_t kWideBlockBytes = 256;
constexpr size_t kWideRegisterBytes = 64;

#define CHECKSUM_WIDE_TARGET __attribute__((target("avx512f,avx512vl,vpclmulqdq,pclmul,sse4.1")))

CHECKSUM_WIDE_TARGET inline __m512i LoadWide(const uint8_t* p)
{
    return _mm512_loadu_si512(p);
}

CHECKSUM_WIDE_TARGET inline __m512i FoldWide(__m512i x, __m512i k, __m512i next)
{
    constexpr int kXorOfThree = 0x96;
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x11), _mm512_clmulepi64_epi128(x, k, 0x00), next,
                                     kXorOfThree);
}

// nBytes is a multiple of 16 and at least 256.
CHECKSUM_WIDE_TARGET uint32_t FoldCrc32Wide(const uint8_t* p, size_t nBytes, uint32_t dwState)
{
    const __m512i kFourRegisters = _mm512_broadcast_i32x4(CarryLane(kCarry256Bytes));
    const __m512i kOneRegister = _mm512_broadcast_i32x4(CarryLane(kCarry64Bytes));
    // The register's four lanes carried 48, 32, 16 and 0 bytes on.
    const __m512i kLanesToLast = _mm512_set_epi64(0, 0, kCarry16Bytes.llHigh, kCarry16Bytes.llLow, kCarry32Bytes.llHigh,
                                                  kCarry32Bytes.llLow, kCarry48Bytes.llHigh, kCarry48Bytes.llLow);
    __m512i x1 = _mm512_xor_si512(LoadWide(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(dwState))));
    __m512i x2 = LoadWide(p + 64), x3 = LoadWide(p + 128), x4 = LoadWide(p + 192);
    p += kWideBlockBytes;
    nBytes -= kWideBlockBytes;
    for (; nBytes >= kWideBlockBytes; p += kWideBlockBytes, nBytes -= kWideBlockBytes) {
        x1 = FoldWide(x1, kFourRegisters, LoadWide(p));
        x2 = FoldWide(x2, kFourRegisters, LoadWide(p + 64));
        x3 = FoldWide(x3, kFourRegisters, LoadWide(p + 128));
        x4 = FoldWide(x4, kFourRegisters, LoadWide(p + 192));
    }
    x1 = FoldWide(x1, kOneRegister, x2);
    x1 = FoldWide(x1, kOneRegister, x3);
    x1 = FoldWide(x1, kOneRegister, x4);
    for (; nBytes >= kWideRegisterBytes; p += kWideRegisterBytes, nBytes -= kWideRegisterBytes)
        x1 = FoldWide(x1, kOneRegister, LoadWide(p));
    // The first three lanes carried onto the last and added to it.
    const __m512i t = _mm512_xor_si512(_mm512_clmulepi64_epi128(x1, kLanesToLast, 0x11),
                                       _mm512_clmulepi64_epi128(x1, kLanesToLast, 0x00));
    const __m128i x = _mm_xor_si128(_mm_xor_si128(_mm512_extracti32x4_epi32(t, 0), _mm512_extracti32x4_epi32(t, 1)),
                                    _mm_xor_si128(_mm512_extracti32x4_epi32(t, 2), _mm512_extracti32x4_epi32(x1, 3)));
    return FinishFold(x, p, nBytes);
}

bool CanFoldWide()
{
    static const bool bCan = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                             __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("pclmul");
    return bCan;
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
// (some twenty times the table's pace), or 256 where it multiplies four
// lanes at once (four times faster again), and zlib's table takes the rest.
uint32_t Crc32(const void* pData, size_t nBytes, uint32_t dwPrevious)
{
    if (nBytes == 0)
        return dwPrevious;
    const auto* p = static_cast<const uint8_t*>(pData);
#ifdef CHECKSUM_HAS_FOLDING
    if (nBytes >= kFoldBlockBytes && CanFold()) {
        const size_t nFolded = nBytes & ~(kFoldLaneBytes - 1);
        dwPrevious = ~(nFolded >= kWideBlockBytes && CanFoldWide() ? FoldCrc32Wide(p, nFolded, ~dwPrevious)
                                                                   : FoldCrc32(p, nFolded, ~dwPrevious));
        p += nFolded;
        nBytes -= nFolded;
        if (nBytes == 0)
            return dwPrevious;
    }
#endif
    return static_cast<uint32_t>(crc32_z(dwPrevious, p, nBytes));
}

uint32_t Crc32OfZeros(uint64_t nBytes, uint32_t dwPrevious)
{
    // Without its inversions the remainder of zeros is the earlier one times
    // x to the power of their bits, which zlib's combining of two sums (the
    // second here 0, of nothing) works out by the length alone.
    return nBytes == 0 ? dwPrevious
                       : ~static_cast<uint32_t>(crc32_combine(~dwPrevious, 0, static_cast<z_off_t>(nBytes)));
}
