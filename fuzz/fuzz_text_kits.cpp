// The compiled text kits of a language: the table texts, the control texts
// and the text descriptions, each reader given the same bytes.
#include "shell/CControlText.h"
#include "shell/CTableText.h"
#include "shell/CTextDescription.h"

#include <cstdio>
#include <vector>

namespace {

template <class Kit>
void Read(std::vector<uint8_t>& bytes)
{
    FILE* pFile = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
    if (!pFile)
        return;
    Kit kit;
    kit.LoadStream(pFile);
    std::fclose(pFile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::vector<uint8_t> bytes(pData, pData + nSize);
    Read<CTableText>(bytes);
    Read<CControlText>(bytes);
    Read<CTextDescription>(bytes);
    return 0;
}
