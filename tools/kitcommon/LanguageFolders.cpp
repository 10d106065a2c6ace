/*
 * Runs the given compiler on the subfolders of the sources folder in turn until one fails, taking
 * each folder's name as the language, and turns the outcome into an exit code.
 */
#include "tools/kitcommon/LanguageFolders.h"

#include <cstdio>
#include <filesystem>

namespace tools {

int compileLanguageFolders(int argc, char** argv, const char* kit, const char* sourcesName, const char* what,
                           const LanguageCompiler& compile)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER %s\n", kit, sourcesName);
        return 2;
    }
    std::error_code code;
    int languages = 0;
    // Given an error code, a folder that cannot be opened makes the loop empty instead of
    // throwing; the check after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(argv[2], code)) {
        if (!entry.is_directory())
            continue;
        const std::string language = entry.path().filename().string();
        std::string error;
        if (!compile(entry.path().string(), argv[1], language, error)) {
            std::fprintf(stderr, "%s: %s\n", kit, error.c_str());
            return 1;
        }
        std::printf("%s: %s %s compiled\n", kit, language.c_str(), what);
        ++languages;
    }
    if (code || languages == 0) {
        std::fprintf(stderr, "%s: no language folder in %s\n", kit, argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace tools
