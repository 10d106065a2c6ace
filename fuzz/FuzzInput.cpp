#include "fuzz/FuzzInput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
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
    const std::string path = ScratchFolder() + "/" + name;
    // Written straight through: a stream's buffer would be memory the
    // sanitizer hands out afresh at every run.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        std::abort();
    for (size_t nDone = 0; nDone < nSize;) {
        const ssize_t nWritten = ::write(fd, pData + nDone, nSize - nDone);
        if (nWritten <= 0)
            std::abort();
        nDone += static_cast<size_t>(nWritten);
    }
    ::close(fd);
    return path;
}

}  // namespace fuzz
