#include "common/CRecordPool.h"

#include "platform/ZeroedBlock.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RECORDPOOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RECORDPOOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RECORDPOOL_POISON(p, n) ((void)(p), (void)(n))
#define RECORDPOOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Chunks start on a cache line, so that a record whose size is a whole
// number of lines never straddles one more line than it fills. A chunk of
// half a large page or more is taken as whole large pages, starts on one and
// asks for large pages, so that a walk over records spread through it misses
// the address cache (TLB) far less often; a chunk a few bytes short of a
// large page would otherwise take a small page's fault for every 4 KB.
constexpr size_t kCacheLine = 64;
constexpr size_t kLargePage = size_t{2} << 20;

bool InLargePages(size_t nChunkBytes)
{
    return nChunkBytes >= kLargePage / 2;
}

size_t ChunkRoom(size_t nChunkBytes)
{
    return InLargePages(nChunkBytes) ? (nChunkBytes + kLargePage - 1) / kLargePage * kLargePage : nChunkBytes;
}

std::align_val_t ChunkAlignment(size_t nChunkBytes)
{
    return std::align_val_t{InLargePages(nChunkBytes) ? kLargePage : kCacheLine};
}

// A chunk in large pages is mapped on its own: the heap, asked for a block
// aligned to a large page, leaves nearly a large page free before each,
// which the next small blocks touch and the system then zeroes whole (some
// 8 MB of a loaded world's 30). The sanitizers' leak checker looks for
// pointers only in what the allocator handed out, so there the chunks stay
// on the heap.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kLargeChunksMapped = true;
#else
constexpr bool kLargeChunksMapped = false;
#endif

char* NewChunk(size_t nChunkBytes)
{
    const size_t nRoom = ChunkRoom(nChunkBytes);
    if (kLargeChunksMapped && InLargePages(nChunkBytes))
        return static_cast<char*>(plat::mapLargePages(nRoom));
    char* pChunk = static_cast<char*>(::operator new(nRoom, ChunkAlignment(nChunkBytes)));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (InLargePages(nChunkBytes))
        madvise(pChunk, nRoom, MADV_HUGEPAGE);  // a hint: refused, small pages serve
#endif
    return pChunk;
}

void DeleteChunk(char* pChunk, size_t nChunkBytes)
{
    if (kLargeChunksMapped && InLargePages(nChunkBytes))
        plat::unmapLargePages(pChunk, ChunkRoom(nChunkBytes));
    else
        ::operator delete(pChunk, ChunkAlignment(nChunkBytes));
}

// A pool of large-page chunks hands out chunks of 64 KB until it holds just
// short of one full chunk, and full chunks after: most pools hold a few
// hundred KB, and a large page of its own for each, which the system zeroes
// whole at its first touch, was some 13 MB of a loaded world's 48.
constexpr size_t kSmallChunkBytes = size_t{64} << 10;

// The small chunks of every pool lie side by side in large pages shared by
// all pools, so that a pool holding little takes little of them. Each is a
// 64 KB slot; a pool that goes gives its slots back for the next pools (a
// game loads and starts worlds again and again), and the pages themselves
// are never given back. Each page begins with the address of the one
// before, so that every page stays held from the newest, also once the
// pools in it are gone (no leak for a leak checker). Asked for seldom, from
// any thread.
struct SharedSmallChunks {
    std::mutex mutex;
    char* pNewestPage = nullptr;
    char* pNext = nullptr;
    char* pEnd = nullptr;
    char* pFreeSlots = nullptr;  // each given-back slot begins with the next's address
};
SharedSmallChunks g_smallChunks;

char* NewSmallChunk()
{
    SharedSmallChunks& shared = g_smallChunks;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    if (char* pSlot = shared.pFreeSlots) {
        std::memcpy(&shared.pFreeSlots, pSlot, sizeof(shared.pFreeSlots));
        return pSlot;
    }
    if (static_cast<size_t>(shared.pEnd - shared.pNext) < kSmallChunkBytes) {
        char* pPage = NewChunk(kLargePage);
        std::memcpy(pPage, &shared.pNewestPage, sizeof(shared.pNewestPage));
        shared.pNewestPage = pPage;
        shared.pNext = pPage + kCacheLine;
        shared.pEnd = pPage + kLargePage;
    }
    char* pChunk = shared.pNext;
    shared.pNext += kSmallChunkBytes;
    return pChunk;
}

void GiveBackSmallChunk(char* pSlot)
{
    SharedSmallChunks& shared = g_smallChunks;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    std::memcpy(pSlot, &shared.pFreeSlots, sizeof(shared.pFreeSlots));
    shared.pFreeSlots = pSlot;
}

// Every record is aligned as operator new aligns, and can hold the free link.
size_t RecordSize(size_t nBytes)
{
    constexpr size_t kAlign = alignof(std::max_align_t);
    nBytes = std::max(nBytes, sizeof(void*));
    return (nBytes + kAlign - 1) / kAlign * kAlign;
}

// Records per chunk, so that a chunk asked for as some whole large pages'
// worth of records still fits them once each record is rounded up: a chunk
// running a little past its last large page took that stretch in small
// pages, a fault for each.
size_t RecordsPerChunk(size_t nAskedBytes, size_t nRecordBytes, size_t nRecordsPerChunk)
{
    nRecordsPerChunk = std::max<size_t>(nRecordsPerChunk, 1);
    const size_t nAskedChunk = std::max(nAskedBytes, size_t{1}) * nRecordsPerChunk;
    if (!InLargePages(nAskedChunk) || nRecordBytes > kLargePage)
        return nRecordsPerChunk;
    const size_t nPages = (nAskedChunk + kLargePage - 1) / kLargePage;
    return std::min(nRecordsPerChunk, nPages * kLargePage / nRecordBytes);
}

}  // namespace

CRecordPool::CRecordPool(size_t nRecordBytes, size_t nRecordsPerChunk)
    : m_nRecordBytes(RecordSize(nRecordBytes)),
      m_nRecordsPerChunk(RecordsPerChunk(nRecordBytes, m_nRecordBytes, nRecordsPerChunk))
{
}

CRecordPool::~CRecordPool()
{
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        const size_t nChunkBytes = ChunkBytes(i);
        RECORDPOOL_UNPOISON(m_chunks[i], nChunkBytes);
        // A small chunk goes back to the large pages it shares.
        if (IsSmallChunk(i)) {
            GiveBackSmallChunk(m_chunks[i]);
            continue;
        }
        DeleteChunk(m_chunks[i], nChunkBytes);
    }
}

bool CRecordPool::IsSmallChunk(size_t nChunk) const
{
    const size_t nFullChunkBytes = m_nRecordBytes * m_nRecordsPerChunk;
    return InLargePages(nFullChunkBytes) && m_nRecordBytes <= kSmallChunkBytes &&
           (nChunk + 1) * kSmallChunkBytes < nFullChunkBytes;
}

size_t CRecordPool::ChunkBytes(size_t nChunk) const
{
    if (!IsSmallChunk(nChunk))
        return m_nRecordBytes * m_nRecordsPerChunk;
    return kSmallChunkBytes / m_nRecordBytes * m_nRecordBytes;
}

void* CRecordPool::Allocate()
{
    if (m_pFree) {
        FreeRecord* pRecord = m_pFree;
        RECORDPOOL_UNPOISON(pRecord, m_nRecordBytes);
        m_pFree = pRecord->pNext;
        ++m_nLive;
        return pRecord;
    }
    if (m_pUnused == m_pChunkEnd) {
        // The next chunk kept from before, or a new one.
        if (m_pChunkEnd)
            ++m_nChunk;
        const size_t nChunkBytes = ChunkBytes(m_nChunk);
        if (m_nChunk == m_chunks.size()) {
            m_chunks.reserve(m_chunks.size() + 1);
            char* pChunk = IsSmallChunk(m_nChunk) ? NewSmallChunk() : NewChunk(nChunkBytes);
            m_chunks.push_back(pChunk);
            RECORDPOOL_POISON(pChunk, nChunkBytes);
        }
        m_pUnused = m_chunks[m_nChunk];
        m_pChunkEnd = m_pUnused + nChunkBytes;
    }
    ++m_nLive;
    void* pRecord = m_pUnused;
    m_pUnused += m_nRecordBytes;
    RECORDPOOL_UNPOISON(pRecord, m_nRecordBytes);
    return pRecord;
}

void CRecordPool::Free(void* pRecord)
{
    if (!pRecord)
        return;
    RECORDPOOL_POISON(pRecord, m_nRecordBytes);
    if (--m_nLive == 0) {
        // Everything is back: start over at the first chunk, in order.
        m_pFree = nullptr;
        m_nChunk = 0;
        m_pUnused = m_chunks.empty() ? nullptr : m_chunks[0];
        m_pChunkEnd = m_pUnused ? m_pUnused + ChunkBytes(0) : nullptr;
        return;
    }
    auto* pFree = static_cast<FreeRecord*>(pRecord);
    RECORDPOOL_UNPOISON(pRecord, sizeof(FreeRecord));
    pFree->pNext = m_pFree;
    m_pFree = pFree;
    RECORDPOOL_POISON(pRecord, m_nRecordBytes);
}
