// A BFS archive: its directory, then every member it names read whole.
#include "fuzz/FuzzInput.h"
#include "shell/CFileManager.h"

#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The name is the same at each run, so the file is overwritten rather than piling up.
    const std::string path = fuzz::WriteScratchFile("fuzz.bfs", pData, nSize);
    CFileManager archive;
    if (!archive.Open(path.c_str()))
        return 0;
    for (int i = 0; i < archive.GetCount(); ++i) {
        const char* pszName = archive.GetEntryName(i);
        long nMemberSize = 0;
        bool bFound = false;
        FILE* pFile = pszName ? archive.Get(pszName, &nMemberSize, &bFound) : nullptr;
        // The member's size comes from the fuzzed archive: one above the whole input's size is
        // skipped, so the buffer below never outgrows the input.
        if (!pFile || !bFound || nMemberSize <= 0 || static_cast<size_t>(nMemberSize) > nSize)
            continue;
        std::vector<uint8_t> member(static_cast<size_t>(nMemberSize));
        // A short read is accepted.
        [[maybe_unused]] const size_t nRead = std::fread(member.data(), 1, member.size(), pFile);
    }
    return 0;
}
