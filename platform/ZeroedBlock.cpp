#include "platform/ZeroedBlock.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace plat {

namespace {

constexpr size_t kLargePageBytes = size_t{2} << 20;
constexpr uintptr_t kSmallPageBytes = 4096;
// Blocks small enough to come from the heap, taken to make it grow.
constexpr size_t kHeapProbeBytes = size_t{64} << 10;
constexpr int kHeapProbes = 8;

uintptr_t roundUpToLargePage(uintptr_t n) { return (n + kLargePageBytes - 1) & ~(kLargePageBytes - 1); }

// Gives advice for the whole pages of a size that lie inside the range; a
// range holding none is left alone.
[[maybe_unused]] void adviseWholePages(void* pStart, size_t nBytes, uintptr_t nPageBytes, int nAdvice)
{
    const uintptr_t nFirst = (reinterpret_cast<uintptr_t>(pStart) + nPageBytes - 1) & ~(nPageBytes - 1);
    const uintptr_t nEnd = (reinterpret_cast<uintptr_t>(pStart) + nBytes) & ~(nPageBytes - 1);
    if (nEnd > nFirst)
        ::madvise(reinterpret_cast<void*>(nFirst), nEnd - nFirst, nAdvice);
}

}  // namespace

void adviseLargePages(void* pStart, size_t nBytes)
{
#ifdef MADV_HUGEPAGE
    // Only advice: a system without large pages serves the range as before.
    adviseWholePages(pStart, nBytes, kLargePageBytes, MADV_HUGEPAGE);
#else
    (void)pStart;
    (void)nBytes;
#endif
}

void prefaultPages(void* pStart, size_t nBytes)
{
#ifdef MADV_POPULATE_WRITE
    adviseWholePages(pStart, nBytes, kSmallPageBytes, MADV_POPULATE_WRITE);
#else
    (void)pStart;
    (void)nBytes;
#endif
}

void* mapLargePages(size_t nBytes)
{
    // Mapped with a large page to spare, then trimmed to start on a large page.
    const size_t nLength = roundUpToLargePage(nBytes);
    void* pMapped =
        ::mmap(nullptr, nLength + kLargePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pMapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t nMapped = reinterpret_cast<uintptr_t>(pMapped);
    const uintptr_t nStart = roundUpToLargePage(nMapped);
    if (nStart > nMapped)
        ::munmap(pMapped, nStart - nMapped);
    ::munmap(reinterpret_cast<void*>(nStart + nLength), nMapped + kLargePageBytes - nStart);
    void* pStart = reinterpret_cast<void*>(nStart);
    adviseLargePages(pStart, nLength);
    return pStart;
}

void unmapLargePages(void* pStart, size_t nBytes)
{
    if (pStart)
        ::munmap(pStart, roundUpToLargePage(nBytes));
}

void reserveHeapInLargePages(size_t nBytes)
{
#if defined(__GLIBC__) && defined(M_TOP_PAD)
    // glibc grows its heap by moving the program break, by this pad beyond
    // what a request needs, and keeps as much when it gives memory back.
    // The pad is an int to glibc; a gigabyte is already far more than any world needs.
    constexpr size_t kMostReserveBytes = size_t{1} << 30;
    if (::mallopt(M_TOP_PAD, static_cast<int>(std::min(nBytes, kMostReserveBytes))) == 0)
        return;
    char* const pBefore = static_cast<char*>(::sbrk(0));
    void* apTaken[kHeapProbes] = {};
    int nTaken = 0;
    while (nTaken < kHeapProbes && ::sbrk(0) == pBefore)
        apTaken[nTaken++] = std::malloc(kHeapProbeBytes);
    for (int i = 0; i < nTaken; ++i)
        std::free(apTaken[i]);
    char* const pAfter = static_cast<char*>(::sbrk(0));
    if (pBefore == reinterpret_cast<char*>(-1) || pAfter <= pBefore)
        return;
    adviseLargePages(pBefore, static_cast<size_t>(pAfter - pBefore));
    // The heap's free top starts below the first whole large page, where
    // only small pages can be had, and a large block carved from there (a
    // world file read whole) would take hundreds of them. A block that is
    // never freed fills that stretch; room never touched costs no memory.
    // A block of the probes' size comes from the top's start, the heap
    // holding no free block as large this early.
    void* const pTopStart = std::malloc(kHeapProbeBytes);
    const uintptr_t nTopStart = reinterpret_cast<uintptr_t>(pTopStart);
    std::free(pTopStart);
    const uintptr_t nFirstLargePage = roundUpToLargePage(reinterpret_cast<uintptr_t>(pBefore));
    static void* s_pBelowLargePages = nullptr;
    if (pTopStart && !s_pBelowLargePages && nFirstLargePage > nTopStart &&
        nFirstLargePage < nTopStart + kLargePageBytes)
        s_pBelowLargePages = std::malloc(nFirstLargePage - nTopStart);
#endif
}

ZeroedBlock::ZeroedBlock(size_t nBytes, PageSize pages) : m_nBytes(nBytes)
{
    if (nBytes < kLargePageBytes) {
        m_pBytes = static_cast<uint8_t*>(std::calloc(nBytes == 0 ? 1 : nBytes, 1));
        if (!m_pBytes)
            throw std::bad_alloc();
        return;
    }
    if (pages == PageSize::kSmall) {
        const size_t nLength = (nBytes + kSmallPageBytes - 1) & ~(kSmallPageBytes - 1);
        void* pMapped = ::mmap(nullptr, nLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pMapped == MAP_FAILED)
            throw std::bad_alloc();
        m_pBytes = static_cast<uint8_t*>(pMapped);
        m_nMapped = nLength;
#ifdef MADV_NOHUGEPAGE
        // A system that gives large pages unasked would give them here too.
        ::madvise(m_pBytes, m_nMapped, MADV_NOHUGEPAGE);
#endif
        return;
    }
    m_pBytes = static_cast<uint8_t*>(mapLargePages(nBytes));
    m_nMapped = roundUpToLargePage(nBytes);
}

ZeroedBlock::~ZeroedBlock() { release(); }

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : m_pBytes(std::exchange(other.m_pBytes, nullptr)),
      m_nBytes(std::exchange(other.m_nBytes, 0)),
      m_nMapped(std::exchange(other.m_nMapped, 0))
{
}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept
{
    if (this != &other) {
        release();
        m_pBytes = std::exchange(other.m_pBytes, nullptr);
        m_nBytes = std::exchange(other.m_nBytes, 0);
        m_nMapped = std::exchange(other.m_nMapped, 0);
    }
    return *this;
}

void ZeroedBlock::release()
{
    if (m_nMapped > 0)
        ::munmap(m_pBytes, m_nMapped);
    else
        std::free(m_pBytes);
    m_pBytes = nullptr;
    m_nBytes = 0;
    m_nMapped = 0;
}

}  // namespace plat
