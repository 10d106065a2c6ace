#include "common/Checksum.h"

#include <zlib.h>

// zlib's CRC-32 is the same reflected remainder, and folds many bytes a step
// with the processor's carry-less multiply where it has one: a saved game
// sums tens of megabytes on every save and load.
uint32_t Crc32(const void* pData, size_t nBytes, uint32_t dwPrevious)
{
    if (nBytes == 0)
        return dwPrevious;
    return static_cast<uint32_t>(crc32_z(dwPrevious, static_cast<const Bytef*>(pData), nBytes));
}
