#pragma once
// How much of a stretch of memory the system holds pages for: what a block
// kept with room costs once some of it is written.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace residency_test {

// Bytes of the pages from pBegin to pEnd the system holds memory for.
inline size_t ResidentBytes(const uint8_t* pBegin, const uint8_t* pEnd)
{
    const auto nPage = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t nFirst = reinterpret_cast<uintptr_t>(pBegin) & ~(nPage - 1);
    const size_t nPages = (reinterpret_cast<uintptr_t>(pEnd) - nFirst + nPage - 1) / nPage;
    std::vector<unsigned char> resident(nPages);
    EXPECT_EQ(::mincore(reinterpret_cast<void*>(nFirst), nPages * nPage, resident.data()), 0);
    size_t nResident = 0;
    for (const unsigned char by : resident)
        nResident += by & 1;
    return nResident * nPage;
}

}  // namespace residency_test
