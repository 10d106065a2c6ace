// A .pa animation file. The first byte gives the bone count the skeleton
// has; name ids below 64 name bones, each its own slot.
#include "render3d/CPaFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    constexpr uint16_t kNamedBones = 64;
    const uint16_t wBoneCount = pData[0] % kNamedBones;
    const CPaFile::SlotOfName slotOf = [](uint16_t nameId, uint8_t* pSlot) {
        if (nameId >= kNamedBones)
            return false;
        *pSlot = static_cast<uint8_t>(nameId);
        return true;
    };
    PaFileData data;
    std::string error;
    CPaFile::Read(pData + 1, nSize - 1, wBoneCount, slotOf, &data, &error);
    return 0;
}
