// Language.cfg (and General.cfg, read by the same reader), and the language
// it names checked against the languages the game has.
#include "fuzz/FuzzInput.h"
#include "shell/CConfigFile.h"
#include "shell/COptions.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool bInFolder = [] {
        std::filesystem::create_directories(fuzz::ScratchFolder() + "/Data/Tables/English");
        return ::chdir(fuzz::ScratchFolder().c_str()) == 0;
    }();
    if (!bInFolder)
        std::abort();
    fuzz::WriteScratchFile("Data/Configs/Language.cfg", pData, nSize);
    COptions options;
    options.LoadLanguageConfig();
    const CConfigFile config("Data\\Configs\\Language.cfg");
    config.GetValue("LANGUAGE", "English");
    return 0;
}
