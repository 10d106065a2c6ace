// The player's options file, read as the game reads it at start, every
// stored value checked before use.
#include "fuzz/FuzzInput.h"
#include "shell/COptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool bConfigured = [] {
        return ::setenv("XDG_CONFIG_HOME", (fuzz::ScratchFolder() + "/config").c_str(), 1) == 0;
    }();
    if (!bConfigured)
        std::abort();
    fuzz::WriteScratchFile("config/brellox/KAVO/Options.cfg", pData, nSize);
    COptions options;
    options.LoadOptions(true);
    return 0;
}
