// A text .x model file.
#include "render3d/CXFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    XFileData data;
    CXFileReader().ReadText(reinterpret_cast<const char*>(pData), nSize, "fuzz.x", data);
    return 0;
}
