// The human managers' member of a saved set (".sav"), read into a world
// root, and the summaries that the lists of saved games read from its head.
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzWorld.h"
#include "world/files/SaveGameSummary.h"
#include "world/root/CDatabaseHandler.h"
#include "world/humans/CHumanSlots.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CDatabaseHandler& handler = fuzz::WorldRoot();
    std::vector<uint8_t> bytes(pData, pData + nSize);
    if (FILE* pFile = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb")) {
        handler.Humans().Load(pFile);
        std::fclose(pFile);
    }
    handler.UnloadWorld();
    std::vector<SAVEGAMESUMMARY> summaries;
    ReadSaveGameSummaries(fuzz::WriteScratchFile("g.sav", pData, nSize), summaries);
    return 0;
}
