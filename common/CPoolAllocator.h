#pragma once
// An allocator for the nodes of a standard container that comes and goes
// one element at a time (a map, a list): single elements come from the pool
// of their type (RecordPoolOf), so that an element added and removed again
// costs no trip to the general heap and the nodes lie side by side. Arrays
// of more than one go to the general heap.
#include <cstddef>
#include <new>

#include "common/CRecordPool.h"

template <typename T>
class CPoolAllocator {
public:
    using value_type = T;

    CPoolAllocator() noexcept = default;
    template <typename U>
    CPoolAllocator(const CPoolAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t nCount)
    {
        if (nCount == 1)
            return static_cast<T*>(RecordPoolOf<T, kPerChunk>().Allocate());
        return static_cast<T*>(::operator new(nCount * sizeof(T)));
    }
    void deallocate(T* p, size_t nCount) noexcept
    {
        if (nCount == 1)
            RecordPoolOf<T, kPerChunk>().Free(p);
        else
            ::operator delete(p);
    }

    // Every allocator of a type draws on the same pool.
    template <typename U>
    bool operator==(const CPoolAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const CPoolAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    // Chunks of 64 KiB: a thousand nodes or more each.
    static constexpr size_t kPerChunk = (size_t{64} << 10) / sizeof(T);
};
