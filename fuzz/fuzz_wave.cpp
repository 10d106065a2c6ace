// A wave sound's RIFF chunks, as the sound managers find its format and data.
#include "sound/CWaveManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const uint8_t* pFormat = nullptr;
    const uint8_t* pSamples = nullptr;
    uint32_t dwLength = 0;
    CWaveManager::ParseWaveChunks(pData, nSize, &pFormat, &pSamples, &dwLength);
    return 0;
}
