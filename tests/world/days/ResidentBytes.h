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

// Which pages from pBegin to pEnd the system holds memory for, one flag a page.
inline std::vector<bool> ResidentPages(const uint8_t* pBegin, const uint8_t* pEnd)
{
    const auto nPage = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t nFirst = reinterpret_cast<uintptr_t>(pBegin) & ~(nPage - 1);
    const size_t nPages = (reinterpret_cast<uintptr_t>(pEnd) - nFirst + nPage - 1) / nPage;
    std::vector<unsigned char> resident(nPages);
    EXPECT_EQ(::mincore(reinterpret_cast<void*>(nFirst), nPages * nPage, resident.data()), 0);
    std::vector<bool> pages(nPages);
    for (size_t i = 0; i < nPages; ++i)
        pages[i] = (resident[i] & 1) != 0;
    return pages;
}

// Bytes of the pages from pBegin to pEnd the system holds memory for.
inline size_t ResidentBytes(const uint8_t* pBegin, const uint8_t* pEnd)
{
    size_t nResident = 0;
    for (const bool bResident : ResidentPages(pBegin, pEnd))
        nResident += bResident ? 1 : 0;
    return nResident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Bytes of the pages the system holds now that it did not hold in before.
inline size_t NewlyResidentBytes(const uint8_t* pBegin, const uint8_t* pEnd, const std::vector<bool>& before)
{
    const std::vector<bool> now = ResidentPages(pBegin, pEnd);
    size_t nNew = 0;
    for (size_t i = 0; i < now.size(); ++i)
        nNew += now[i] && !(i < before.size() && before[i]) ? 1 : 0;
    return nNew * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace residency_test
