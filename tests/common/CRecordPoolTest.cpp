#include "common/CRecordPool.h"

#include "platform/ZeroedBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include <unistd.h>

// Records across several chunks: each is whole, aligned, apart from every
// other, and records made one after another within a chunk are neighbours.
TEST(RecordPool, RecordsAreWholeAlignedAndSideBySide)
{
    constexpr size_t kBytes = 24;
    constexpr size_t kPerChunk = 5;
    CRecordPool pool(kBytes, kPerChunk);
    ASSERT_GE(pool.GetRecordBytes(), kBytes);
    std::vector<unsigned char*> records;
    for (int i = 0; i < 23; ++i) {
        auto* p = static_cast<unsigned char*>(pool.Allocate());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, i + 1, kBytes);
        records.push_back(p);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        for (size_t j = 0; j < kBytes; ++j)
            ASSERT_EQ(records[i][j], i + 1) << "record " << i << " byte " << j;
        if (i % kPerChunk != 0) {
            EXPECT_EQ(records[i], records[i - 1] + pool.GetRecordBytes()) << "record " << i;
        }
    }
    EXPECT_EQ(std::set<unsigned char*>(records.begin(), records.end()).size(), records.size());
}

// A freed place is handed out again before the chunk's unused ones, last
// freed first; freeing null does nothing.
TEST(RecordPool, FreedPlacesAreReusedLastFirst)
{
    CRecordPool pool(32, 8);
    void* pFirst = pool.Allocate();
    void* pSecond = pool.Allocate();
    void* pThird = pool.Allocate();
    pool.Free(nullptr);
    pool.Free(pFirst);
    pool.Free(pThird);
    EXPECT_EQ(pool.Allocate(), pThird);
    EXPECT_EQ(pool.Allocate(), pFirst);
    void* pFresh = pool.Allocate();
    EXPECT_EQ(static_cast<char*>(pFresh), static_cast<char*>(pThird) + pool.GetRecordBytes());
    EXPECT_NE(pFresh, pSecond);
}

// Once every record is back, the pool starts over at its first chunk and
// hands records out in order again, through the chunks it already has.
TEST(RecordPool, AnEmptiedPoolStartsOverInOrder)
{
    CRecordPool pool(16, 2);
    std::vector<void*> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(pool.Allocate());
    for (int i : {3, 0, 4, 1, 2})
        pool.Free(first[static_cast<size_t>(i)]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pool.Allocate(), first[static_cast<size_t>(i)]) << "record " << i;
}

namespace {

struct PooledRecord {
    char abyData[40];
    static void* operator new(size_t nBytes) { return NewPooledRecord<PooledRecord, 4>(nBytes); }
    static void operator delete(void* p, size_t nBytes) { DeletePooledRecord<PooledRecord, 4>(p, nBytes); }
};

struct LargerRecord : PooledRecord {
    char abyMore[200];
};

}  // namespace

// A class's records come from its own pool, side by side; a larger derived
// record is made and freed on the general heap, leaving the pool's order.
TEST(RecordPool, PooledClassesTakeTheirPoolAndLeaveLargerRecordsToTheHeap)
{
    const size_t nStep = RecordPoolOf<PooledRecord, 4>().GetRecordBytes();
    auto* pFirst = new PooledRecord;
    auto* pLarger = new LargerRecord;
    std::memset(pLarger, 0x5A, sizeof(LargerRecord));
    auto* pSecond = new PooledRecord;
    EXPECT_EQ(reinterpret_cast<char*>(pSecond), reinterpret_cast<char*>(pFirst) + nStep);
    delete pLarger;
    auto* pThird = new PooledRecord;
    EXPECT_EQ(reinterpret_cast<char*>(pThird), reinterpret_cast<char*>(pSecond) + nStep);
    delete pSecond;
    auto* pReused = new PooledRecord;
    EXPECT_EQ(pReused, pSecond);
    delete pReused;
    delete pThird;
    delete pFirst;
}

// A pool asked for chunks of a large page's worth of records first hands out
// 31 chunks of 64 KB; then come chunks of full size, each starting on a large
// page and running side by side for the whole page. Records rounded up (24
// bytes to 32, 200 to 208) still keep a full chunk to its page.
TEST(RecordPool, ALargePagePoolGrowsItsChunksToWholeLargePages)
{
    constexpr size_t kLargePage = size_t{2} << 20;
    constexpr size_t kSmallChunkBytes = size_t{64} << 10;
    constexpr size_t kSmallChunks = kLargePage / kSmallChunkBytes - 1;
    for (const size_t nAskedBytes : {size_t{24}, size_t{200}, size_t{512}}) {
        SCOPED_TRACE(nAskedBytes);
        CRecordPool pool(nAskedBytes, kLargePage / nAskedBytes);
        const size_t nStep = pool.GetRecordBytes();
        const size_t nPerLargePage = kLargePage / nStep;
        const size_t nInSmallChunks = kSmallChunks * (kSmallChunkBytes / nStep);
        std::vector<char*> records;
        for (size_t i = 0; i < nInSmallChunks + 2 * nPerLargePage; ++i)
            records.push_back(static_cast<char*>(pool.Allocate()));
        for (const size_t nFirst : {nInSmallChunks, nInSmallChunks + nPerLargePage}) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(records[nFirst]) % kLargePage, 0u) << "record " << nFirst;
            for (size_t i = nFirst + 1; i < nFirst + nPerLargePage; ++i)
                ASSERT_EQ(records[i], records[i - 1] + nStep) << "record " << i;
        }
    }
}

// Pools that hold a few records each share large pages rather than take one
// apiece, which the system would zero whole at the first record.
TEST(RecordPool, SmallLargePagePoolsShareTheirPages)
{
    constexpr size_t kLargePage = size_t{2} << 20;
    constexpr size_t kPools = 8;
    std::vector<std::unique_ptr<CRecordPool>> pools;
    std::set<uintptr_t> pages;
    for (size_t i = 0; i < kPools; ++i) {
        const size_t nBytes = 16 * (i + 1);
        pools.push_back(std::make_unique<CRecordPool>(nBytes, kLargePage / nBytes));
        pages.insert(reinterpret_cast<uintptr_t>(pools.back()->Allocate()) / kLargePage);
    }
    // The small chunks of the eight fill less than a large page, which may
    // begin in one shared page and end in the next.
    EXPECT_LE(pages.size(), 2u);
}

// A pool that goes gives its small chunks back: worlds loaded one after
// another reuse the same shared pages instead of taking new ones each time.
TEST(RecordPool, SmallChunksOfAPoolGoneServeTheNextPools)
{
    constexpr size_t kLargePage = size_t{2} << 20;
    constexpr size_t kRecordBytes = 64;
    constexpr size_t kRecordsHeld = 10000;  // some 640 KB: small chunks only
    constexpr int kRounds = 50;
    std::set<uintptr_t> pages;
    for (int round = 0; round < kRounds; ++round) {
        CRecordPool pool(kRecordBytes, kLargePage / kRecordBytes);
        for (size_t i = 0; i < kRecordsHeld; ++i)
            pages.insert(reinterpret_cast<uintptr_t>(pool.Allocate()) / kLargePage);
    }
    // One round's chunks may straddle two shared pages, and other pools of
    // the program may hold part of a page: a few pages, not one a round.
    EXPECT_LE(pages.size(), 3u);
}

namespace {

// What the whole process holds in memory, from the system's count of its pages.
size_t ProcessResidentBytes()
{
    FILE* pFile = std::fopen("/proc/self/statm", "r");
    unsigned long nSize = 0;
    unsigned long nResident = 0;
    const bool bRead = pFile && std::fscanf(pFile, "%lu %lu", &nSize, &nResident) == 2;
    if (pFile)
        std::fclose(pFile);
    EXPECT_TRUE(bRead);
    return nResident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

// A pool's full chunks cost their own large pages and no more, with small
// blocks of the heap made between them as a world's load makes them. Taken
// from a heap kept in large pages, a chunk aligned to one left nearly a
// large page free before it, which the next small blocks touched and the
// system then zeroed whole: twice the memory for every chunk.
TEST(RecordPool, FullChunksTakeNoLargePageBesideThem)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' chunks stay on their heap";
#endif
    constexpr size_t kLargePage = size_t{2} << 20;
    constexpr size_t kRecordBytes = 256;
    constexpr size_t kFullChunks = 4;
    constexpr size_t kBlocksBetween = 64;
    constexpr size_t kBlockBytes = 1024;
    plat::reserveHeapInLargePages(size_t{64} << 20);
    const size_t nBefore = ProcessResidentBytes();
    CRecordPool pool(kRecordBytes, kLargePage / kRecordBytes);
    std::vector<std::unique_ptr<char[]>> blocks;
    // The small chunks first (some 2 MB in the shared pages), then the full ones.
    const size_t nRecords = (kFullChunks + 1) * (kLargePage / pool.GetRecordBytes());
    for (size_t i = 0; i < nRecords; ++i) {
        std::memset(pool.Allocate(), 1, kRecordBytes);
        if (i % (kLargePage / pool.GetRecordBytes()) == 0) {
            for (size_t j = 0; j < kBlocksBetween; ++j) {
                blocks.emplace_back(new char[kBlockBytes]);
                std::memset(blocks.back().get(), 1, kBlockBytes);
            }
        }
    }
    // The records' large pages, a shared page more that the small chunks
    // may reach into, and a large page of the heap for the small blocks.
    EXPECT_LE(ProcessResidentBytes() - nBefore, (kFullChunks + 3) * kLargePage);
}
