// The least a load or a save of a set can cost as a whole process: every
// member read and summed (its holes passed by their length, as the game
// does), and for a save also written under a staged name, flushed, committed
// by the rename of a checksums file and put in place. No world is parsed or
// built. Built by bench/saveload-floor.sh; timed beside `worldtool` there.
//   saveload-floor read SET_DIR
//   saveload-floor save SET_DIR OUT_DIR fsync|fdatasync|batched|none
// (each member flushed as it is written, with fsync or fdatasync; "batched":
// every member's writing begun, then each flushed; "none" flushes nothing:
// what the flushes of a commit cost.)
#include "common/Checksum.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockBytes = size_t{64} << 10;

struct Member {
    std::string name;
    uint64_t nLength = 0;
    uint32_t dwCrc = 0;
};

enum class Flushing { FSYNC, FDATASYNC, BATCHED, NONE };
Flushing g_flushing = Flushing::FSYNC;

bool Flush(int nFd)
{
    return g_flushing == Flushing::NONE || (g_flushing == Flushing::FDATASYNC ? ::fdatasync(nFd) : ::fsync(nFd)) == 0;
}

// Sums the file's stretches of data and its holes; with nOut >= 0 writes
// the data there at the same places.
bool ReadMember(const std::string& path, Member& member, int nOut, std::vector<uint8_t>& block)
{
    const int nFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (nFd < 0 || ::fstat(nFd, &info) != 0)
        return false;
    member.nLength = static_cast<uint64_t>(info.st_size);
    off_t nAt = 0;
    while (nAt < info.st_size) {
        off_t nData = ::lseek(nFd, nAt, SEEK_DATA);
        if (nData < 0)
            nData = info.st_size;
        member.dwCrc = Crc32OfZeros(static_cast<uint64_t>(nData - nAt), member.dwCrc);
        nAt = nData;
        const off_t nHole = nAt < info.st_size ? ::lseek(nFd, nAt, SEEK_HOLE) : info.st_size;
        while (nAt < nHole) {
            const ssize_t nRead = ::pread(nFd, block.data(), std::min<off_t>(block.size(), nHole - nAt), nAt);
            if (nRead <= 0)
                return false;
            member.dwCrc = Crc32(block.data(), static_cast<size_t>(nRead), member.dwCrc);
            if (nOut >= 0 && ::pwrite(nOut, block.data(), static_cast<size_t>(nRead), nAt) != nRead)
                return false;
            nAt += nRead;
        }
    }
    ::close(nFd);
    return nOut < 0 || ::ftruncate(nOut, info.st_size) == 0;
}

std::vector<std::string> ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* pDir = ::opendir(folder.c_str())) {
        while (const dirent* pEntry = ::readdir(pDir))
            if (pEntry->d_type == DT_REG)
                names.emplace_back(pEntry->d_name);
        ::closedir(pDir);
    }
    return names;
}

bool SyncFolder(const std::string& folder)
{
    const int nFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool bOk = nFd >= 0 && (g_flushing == Flushing::NONE || ::fsync(nFd) == 0);
    if (nFd >= 0)
        ::close(nFd);
    return bOk;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool bSave = argc == 5 && std::strcmp(argv[1], "save") == 0;
    if (!bSave && !(argc == 3 && std::strcmp(argv[1], "read") == 0)) {
        std::fprintf(stderr,
                     "usage: saveload-floor read SET_DIR | save SET_DIR OUT_DIR fsync|fdatasync|batched|none\n");
        return 2;
    }
    const std::string in = argv[2], out = bSave ? argv[3] : "";
    if (bSave)
        g_flushing = std::strcmp(argv[4], "fdatasync") == 0 ? Flushing::FDATASYNC
                     : std::strcmp(argv[4], "batched") == 0 ? Flushing::BATCHED
                     : std::strcmp(argv[4], "none") == 0    ? Flushing::NONE
                                                            : Flushing::FSYNC;
    if (bSave)
        ::mkdir(out.c_str(), 0755);
    std::vector<uint8_t> block(kBlockBytes);
    std::vector<Member> members;
    std::vector<int> begun;
    for (const std::string& name : ListFiles(in)) {
        Member& member = members.emplace_back();
        member.name = name;
        int nOut = -1;
        const std::string staged = out + "/" + name + ".next";
        if (bSave && (nOut = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) < 0)
            return 1;
        if (!ReadMember(in + "/" + name, member, nOut, block))
            return 1;
        if (nOut >= 0 && g_flushing == Flushing::BATCHED) {
            ::sync_file_range(nOut, 0, 0, SYNC_FILE_RANGE_WRITE);
            begun.push_back(nOut);
        } else if (nOut >= 0 && (!Flush(nOut) || ::close(nOut) != 0)) {
            return 1;
        }
    }
    for (const int nOut : begun)
        if (::fsync(nOut) != 0 || ::close(nOut) != 0)
            return 1;
    if (!bSave)
        return members.empty() ? 1 : 0;
    // The commit: the staged names on the disk, then the checksums file by
    // one rename, then each member put in place.
    std::string sums;
    for (const Member& member : members)
        sums += member.name + " " + std::to_string(member.nLength) + " " + std::to_string(member.dwCrc) + "\n";
    const std::string sumsPath = out + "/commit.sums", sumsStaged = sumsPath + ".next";
    const int nSums = ::open(sumsStaged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!SyncFolder(out) || nSums < 0 ||
        ::write(nSums, sums.data(), sums.size()) != static_cast<ssize_t>(sums.size()) || !Flush(nSums) ||
        ::close(nSums) != 0 || ::rename(sumsStaged.c_str(), sumsPath.c_str()) != 0 || !SyncFolder(out))
        return 1;
    for (const Member& member : members) {
        const std::string path = out + "/" + member.name;
        if (::rename((path + ".next").c_str(), path.c_str()) != 0)
            return 1;
    }
    return SyncFolder(out) ? 0 : 1;
}
