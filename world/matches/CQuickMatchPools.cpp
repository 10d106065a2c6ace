// The quick engine's two pools: chunks of objects, a free object holding the
// next free one in its last word.
#include "world/matches/CQuickMatchPools.h"

#include <new>

#include "world/matches/CClub.h"

namespace {

// One fixed-size pool: chunks of a number of objects; a free object holds the
// next free one in its last word.
struct POOL {
    size_t nObjectBytes;
    int nPerChunk;
    void* pFree;
    int nFree;
};

POOL s_Sides = {sizeof(CClub), 2, nullptr, 0};
POOL s_Players = {sizeof(CQuickPlayer), 18, nullptr, 0};

// Chunks taken while no root exists; freed when the program ends.
struct FALLBACKCHUNKS {
    CXList lstChunks;
    ~FALLBACKCHUNKS()
    {
        while (!lstChunks.IsEmpty())
            ::operator delete(lstChunks.RemoveHead());
    }
};
FALLBACKCHUNKS s_Fallback;
// The list of the pools object that holds the chunks now; null for none.
CXList* s_pChunkList = nullptr;

void*& NextFree(void* pObject, size_t nBytes)
{
    return *reinterpret_cast<void**>(static_cast<char*>(pObject) + nBytes - sizeof(void*));
}

void* Allocate(POOL& pool, size_t nBytes)
{
    if (nBytes != pool.nObjectBytes)
        return ::operator new(nBytes);
    if (!pool.pFree) {
        char* pChunk = static_cast<char*>(::operator new(pool.nObjectBytes* pool.nPerChunk));
        (s_pChunkList ? *s_pChunkList : s_Fallback.lstChunks).AddTail(pChunk);
        for (int i = pool.nPerChunk - 1; i >= 0; --i) {
            void* pObject = pChunk + i * pool.nObjectBytes;
            NextFree(pObject, pool.nObjectBytes) = pool.pFree;
            pool.pFree = pObject;
            ++pool.nFree;
        }
    }
    void* pObject = pool.pFree;
    pool.pFree = NextFree(pObject, pool.nObjectBytes);
    --pool.nFree;
    return pObject;
}

void Release(POOL& pool, void* pObject, size_t nBytes)
{
    if (!pObject)
        return;
    if (nBytes != pool.nObjectBytes) {
        ::operator delete(pObject);
        return;
    }
    NextFree(pObject, pool.nObjectBytes) = pool.pFree;
    pool.pFree = pObject;
    ++pool.nFree;
}

}  // namespace

CQuickMatchPools::CQuickMatchPools()
{
    s_pChunkList = &m_lstChunks;
}

CQuickMatchPools::~CQuickMatchPools()
{
    if (s_pChunkList == &m_lstChunks) {
        s_Sides.pFree = s_Players.pFree = nullptr;
        s_Sides.nFree = s_Players.nFree = 0;
        s_pChunkList = nullptr;
    }
    while (!m_lstChunks.IsEmpty())
        ::operator delete(m_lstChunks.RemoveHead());
}

void* CQuickMatchPools::AllocateSide(size_t nBytes)
{
    return Allocate(s_Sides, nBytes);
}

void CQuickMatchPools::ReleaseSide(void* pObject, size_t nBytes)
{
    Release(s_Sides, pObject, nBytes);
}

void* CQuickMatchPools::AllocatePlayer(size_t nBytes)
{
    return Allocate(s_Players, nBytes);
}

void CQuickMatchPools::ReleasePlayer(void* pObject, size_t nBytes)
{
    Release(s_Players, pObject, nBytes);
}

int CQuickMatchPools::GetFreeSides()
{
    return s_Sides.nFree;
}

int CQuickMatchPools::GetFreePlayers()
{
    return s_Players.nFree;
}
