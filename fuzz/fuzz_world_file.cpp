// The whole-database file, as a saved set's world member or the starting database.
#include "fuzz/FuzzWorld.h"
#include "world/files/CWorldFile.h"
#include "world/root/CDatabaseHandler.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CDatabaseHandler& handler = fuzz::WorldRoot();
    const std::vector<uint8_t> bytes(pData, pData + nSize);
    if (handler.WorldFile().LoadFromBytes(bytes))
        handler.SetupPointers();
    handler.UnloadWorld();
    return 0;
}
