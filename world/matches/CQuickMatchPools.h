#pragma once
// The two fixed-size pools of the quick result engine: its sides and its
// player records, taken in chunks as the pools grow and reused match after
// match. The chunks hang on the pools object the database root owns and go
// with it; without one they hang on a list that lives as long as the program.
#include "common/CXList.h"

#include <cstddef>

class CQuickMatchPools {
public:
    // The pools take their chunks onto this object's list from now on.
    CQuickMatchPools();
    // Frees the chunks; the free lists are forgotten with them.
    ~CQuickMatchPools();
    CQuickMatchPools(const CQuickMatchPools&) = delete;
    CQuickMatchPools& operator=(const CQuickMatchPools&) = delete;

    int GetChunkCount() const { return m_lstChunks.GetCount(); }

    // The allocators of a quick side and a quick-player record; an object
    // of another size than the pool's goes to the heap.
    static void* AllocateSide(size_t nBytes);
    static void ReleaseSide(void* pObject, size_t nBytes);
    static void* AllocatePlayer(size_t nBytes);
    static void ReleasePlayer(void* pObject, size_t nBytes);
    static int GetFreeSides();
    static int GetFreePlayers();

private:
    CXList m_lstChunks;
};
