#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzz {

const std::string& ScratchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after
    // the function statics made before it are gone.
    static const std::string& folder = *new std::string([] {
        // A folder in memory keeps a million writes off the disk.
        const std::string parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = parent + "/brellox-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return pattern;
    }());
    return folder;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* pData, size_t nSize)
{
    const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / name;
    std::filesystem::create_directories(path.parent_path());
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile || (nSize > 0 && std::fwrite(pData, 1, nSize, pFile) != nSize))
        std::abort();
    std::fclose(pFile);
    return path.string();
}

}  // namespace fuzz
