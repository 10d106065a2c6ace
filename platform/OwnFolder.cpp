#include "platform/OwnFolder.h"

#include "platform/Files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace plat {

namespace {

// Links followed on one path before it is given up as a loop.
constexpr int kMaxLinksFollowed = 40;

// Whether someone other than this user (or the system) can change the
// folder's entries. A group that is this user's own group counts as the
// user's.
bool othersCanWrite(const struct stat& st)
{
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return true;
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getegid());
}

// Whether an entry of this folder can be removed or renamed only by its own
// owner: a folder nobody else can write, or a sticky one of this user or the
// system.
bool keepsEntriesApart(const struct stat& st)
{
    return !othersCanWrite(st) || ((st.st_mode & S_ISVTX) != 0 && (st.st_uid == 0 || st.st_uid == ::geteuid()));
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

std::string homeFolder()
{
    const char* pszHome = std::getenv("HOME");
    if (pszHome && pszHome[0] == '/')
        return pszHome;
    long nBuffer = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(nBuffer > 0 ? static_cast<size_t>(nBuffer) : 16384);
    for (;;) {
        struct passwd entry {};
        struct passwd* pFound = nullptr;
        const int nError = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &pFound);
        if (nError == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return nError == 0 && pFound && pFound->pw_dir && pFound->pw_dir[0] == '/' ? pFound->pw_dir : "";
    }
}

std::string foreignFolderProblem(const std::string& given)
{
    if (given.empty() || given[0] != '/')
        return "\"" + given + "\" is not a full path";
    std::string path = std::filesystem::path(given).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    for (int nLinks = 0; nLinks <= kMaxLinksFollowed; ++nLinks) {
        struct stat parent {};
        if (::stat("/", &parent) != 0)
            return "/ cannot be examined";
        std::string current = "/";
        bool bExposed = false;
        bool bFollowed = false;
        for (size_t nAt = 1; nAt < path.size() && !bFollowed;) {
            size_t nNext = path.find('/', nAt);
            if (nNext == std::string::npos)
                nNext = path.size();
            const std::string name = path.substr(nAt, nNext - nAt);
            nAt = nNext + 1;
            if (name.empty())
                continue;
            const std::string child = joined(current, name);
            bExposed = bExposed || othersCanWrite(parent);
            struct stat st {};
            if (::lstat(child.c_str(), &st) != 0)
                return errno == ENOENT ? "" : child + " cannot be examined (" + std::strerror(errno) + ")";
            if (S_ISLNK(st.st_mode)) {
                if (bExposed)
                    return child + " is a symbolic link where other users can write";
                // A link in the user's or the system's own folders is theirs:
                // the folder it leads to is checked instead.
                char szReal[PATH_MAX];
                if (!::realpath(child.c_str(), szReal))
                    return errno == ENOENT ? "" : child + " cannot be followed (" + std::strerror(errno) + ")";
                path = nAt < path.size() ? joined(szReal, path.substr(nAt)) : std::string(szReal);
                bFollowed = true;
                continue;
            }
            if (!S_ISDIR(st.st_mode))
                return child + " is not a folder";
            if (bExposed) {
                if (st.st_uid != ::geteuid())
                    return child + " belongs to another user";
                if (othersCanWrite(st))
                    return child + " can be written by other users";
                if (!keepsEntriesApart(parent))
                    return child + " lies in " + current + ", where other users can replace it";
            }
            parent = st;
            current = child;
        }
        // The folder itself, when it is there, is closed to others' writes.
        if (!bFollowed)
            return current == path && othersCanWrite(parent) ? path + " can be written by other users" : "";
    }
    return given + " leads through too many symbolic links";
}

bool makeOwnFolder(const std::string& path, std::string& problem)
{
    problem = foreignFolderProblem(path);
    if (!problem.empty())
        return false;
    if (!makeDirectories(path)) {
        problem = path + " cannot be made (" + std::strerror(errno) + ")";
        return false;
    }
    problem = foreignFolderProblem(path);
    return problem.empty();
}

}  // namespace plat
