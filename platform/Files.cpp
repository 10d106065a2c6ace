#include "platform/Files.h"

#include "platform/FileEvents.h"
#include "platform/SafeFile.h"
#include "platform/WorkingFolder.h"
#include "platform/ZeroedBlock.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace plat {
namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& base, const std::string& name)
{
    if (base.empty())
        return name;
    if (base == "/")
        return "/" + name;
    return base + "/" + name;
}

// The entry of folder whose name equals component without regard to case.
bool findWithoutCase(const std::string& folder, const std::string& component, std::string& found)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool ok = false;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, component.c_str()) == 0) {
            found = entry->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

std::string g_workingFolder;

constexpr char kWorkingFilePrefix[] = "temp";

std::string workingPathOf(const std::string& name)
{
    return g_workingFolder.empty() ? name : g_workingFolder + "/" + name;
}

// Writes nBytes to a file opened with the flags; false, with the file
// removed, when it cannot be written whole.
bool writeFileWhole(const std::string& path, int nFlags, const void* pData, size_t nBytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | nFlags, 0666);
    if (fd < 0)
        return false;
    const auto* p = static_cast<const uint8_t*>(pData);
    bool ok = true;
    for (size_t nLeft = nBytes; ok && nLeft > 0;) {
        const ssize_t n = ::write(fd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            nLeft -= static_cast<size_t>(n);
        }
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

// The working files held in memory, by their names in lower case (the
// folder's names are found in any spelling). The count lets every path
// that names no held file pass without the lock.
struct HeldWorkingFile {
    std::string name;  // as it was given, the spelling it is written in
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};
std::mutex g_heldLock;
std::unordered_map<std::string, HeldWorkingFile> g_heldFiles;
std::atomic<size_t> g_nHeldFiles{0};

std::string heldKey(const std::string& name)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// Writes a held file into the working folder and lets it go; one that cannot
// be written stays held.
bool writeHeld(std::unordered_map<std::string, HeldWorkingFile>::iterator held)
{
    const std::vector<uint8_t>& bytes = *held->second.bytes;
    if (!writeFileWhole(workingPathOf(held->second.name), O_TRUNC, bytes.data(), bytes.size()))
        return false;
    g_heldFiles.erase(held);
    g_nHeldFiles.store(g_heldFiles.size(), std::memory_order_relaxed);
    return true;
}

// The held file of a working file's name goes to the folder before the name
// is used.
void writeHeldBeforeUse(const std::string& gamePath)
{
    if (g_nHeldFiles.load(std::memory_order_relaxed) == 0 || !isWorkingFileName(gamePath))
        return;
    const std::lock_guard<std::mutex> lock(g_heldLock);
    const auto held = g_heldFiles.find(heldKey(gamePath));
    if (held != g_heldFiles.end())
        writeHeld(held);
}

// Whether the game folder is the working folder, which holds the held files.
bool isWorkingFolder(const std::string& folder)
{
    struct stat given {};
    struct stat working {};
    return ::stat(folder.c_str(), &given) == 0 && ::stat(workingPathOf(".").c_str(), &working) == 0 &&
           given.st_dev == working.st_dev && given.st_ino == working.st_ino;
}

// A working file's name as a path in the working folder; any other path as
// given. A held file of the name is written there first.
std::string inWorkingFolder(const std::string& gamePath)
{
    writeHeldBeforeUse(gamePath);
    return !g_workingFolder.empty() && isWorkingFileName(gamePath) ? g_workingFolder + "/" + gamePath : gamePath;
}

}  // namespace

bool isWorkingFileName(const std::string& gamePath)
{
    return gamePath.find_first_of("/\\") == std::string::npos &&
           ::strncasecmp(gamePath.c_str(), kWorkingFilePrefix, sizeof(kWorkingFilePrefix) - 1) == 0;
}

bool holdWorkingFile(const std::string& name, std::vector<uint8_t> bytes)
{
    if (!isWorkingFileName(name))
        return false;
    const std::lock_guard<std::mutex> lock(g_heldLock);
    g_heldFiles[heldKey(name)] = {name, std::make_shared<const std::vector<uint8_t>>(std::move(bytes))};
    g_nHeldFiles.store(g_heldFiles.size(), std::memory_order_relaxed);
    return true;
}

std::shared_ptr<const std::vector<uint8_t>> heldWorkingFile(const std::string& name)
{
    if (g_nHeldFiles.load(std::memory_order_relaxed) == 0)
        return nullptr;
    const std::lock_guard<std::mutex> lock(g_heldLock);
    const auto held = g_heldFiles.find(heldKey(name));
    return held == g_heldFiles.end() ? nullptr : held->second.bytes;
}

bool writeHeldWorkingFiles()
{
    const std::lock_guard<std::mutex> lock(g_heldLock);
    bool ok = true;
    for (auto held = g_heldFiles.begin(); held != g_heldFiles.end();) {
        const auto next = std::next(held);
        ok = writeHeld(held) && ok;
        held = next;
    }
    return ok;
}

void setWorkingFolder(const std::string& folder)
{
    g_workingFolder = folder;
}

std::string workingFolder()
{
    return g_workingFolder.empty() ? std::string(".") : g_workingFolder;
}

std::string resolvePath(const std::string& gamePath)
{
    std::string path = inWorkingFolder(gamePath);
    std::replace(path.begin(), path.end(), '\\', '/');

    // The path as given, without empty or "." components; ends[i] is where
    // its first i components end.
    std::vector<std::string> components;
    std::string given = (!path.empty() && path[0] == '/') ? "/" : "";
    std::vector<size_t> ends = {given.size()};
    for (size_t pos = 0; pos <= path.size();) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        std::string component = path.substr(pos, next - pos);
        pos = next + 1;
        if (component.empty() || component == ".")
            continue;
        given = join(given, component);
        ends.push_back(given.size());
        components.push_back(std::move(component));
    }
    // The system walks every folder of a path it finds, so the longest part
    // that exists as given needs no search, and one look tells it: most
    // paths exist as given, or lack only their last component.
    size_t nKnown = components.size();
    while (nKnown > 0 && !exists(given.substr(0, ends[nKnown])))
        --nKnown;
    if (nKnown == components.size())
        return given.empty() ? std::string(".") : given;

    // The rest, component by component, each found in its folder without
    // regard to case.
    std::string result = given.substr(0, ends[nKnown]);
    bool resolving = true;
    for (size_t i = nKnown; i < components.size(); ++i) {
        const std::string& component = components[i];
        if (component == "..") {
            result = join(result, component);
            continue;
        }
        std::string spelled = component;
        // The first component past the known part was looked for above.
        if (resolving && (i == nKnown || !exists(join(result, component)))) {
            std::string found;
            if (findWithoutCase(result, component, found))
                spelled = found;
            else
                resolving = false;  // nothing below a missing folder can exist
        }
        result = join(result, spelled);
    }
    return result.empty() ? std::string(".") : result;
}

FILE* openFile(const std::string& gamePath, const char* mode)
{
    return std::fopen(resolvePath(gamePath).c_str(), mode);
}

bool fileExists(const std::string& gamePath) { return isRegularFile(resolvePath(gamePath)); }

bool directoryExists(const std::string& gamePath) { return isDirectory(resolvePath(gamePath)); }

int64_t fileSize(const std::string& gamePath)
{
    struct stat st {};
    if (::stat(resolvePath(gamePath).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool removeFile(const std::string& gamePath)
{
    // A held file is dropped, never written only to be removed.
    bool bDropped = false;
    if (g_nHeldFiles.load(std::memory_order_relaxed) != 0 && isWorkingFileName(gamePath)) {
        const std::lock_guard<std::mutex> lock(g_heldLock);
        bDropped = g_heldFiles.erase(heldKey(gamePath)) != 0;
        g_nHeldFiles.store(g_heldFiles.size(), std::memory_order_relaxed);
    }
    const std::string path = resolvePath(gamePath);
    if (::unlink(path.c_str()) != 0)
        return bDropped;
    noteFileEvent(FileEvent::REMOVED, path);
    return true;
}

bool renameFile(const std::string& fromGamePath, const std::string& toGamePath)
{
    const std::string from = resolvePath(fromGamePath);
    return renameFoundFile(from, resolvePath(toGamePath));
}

bool renameFoundFile(const std::string& fromPath, const std::string& toPath)
{
    if (::rename(fromPath.c_str(), toPath.c_str()) != 0)
        return false;
    noteFileEvent(FileEvent::RENAMED, fromPath, toPath);
    return true;
}

bool copyFile(const std::string& fromGamePath, const std::string& toGamePath)
{
    FILE* in = openFile(fromGamePath, "rb");
    if (!in)
        return false;
    const bool ok = writeFileSafely(toGamePath, [in](FILE* out) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            if (std::fwrite(buffer, 1, n, out) != n)
                return false;
        return !std::ferror(in);
    });
    std::fclose(in);
    return ok;
}

bool makeDirectories(const std::string& gamePath)
{
    const std::string path = resolvePath(gamePath);
    std::string partial;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        partial = path.substr(0, next);
        pos = next + 1;
        if (partial.empty() || partial == "." || partial == "..")
            continue;
        if (::mkdir(partial.c_str(), 0755) == 0) {
            // The new entry reaches the disk before anything is committed
            // inside: a power cut must not leave a flushed file in a folder
            // that is gone.
            const size_t nSlash = partial.rfind('/');
            if (!syncFolder(nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : partial.substr(0, nSlash)))
                return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return isDirectory(path);
}

bool wildcardMatch(const std::string& pattern, const std::string& name)
{
    // Iterative matcher with one back-track point for the last '*'.
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace {

// Whether a listed entry is of the kind (S_IFREG or S_IFDIR) as stat sees it,
// following links: the listing's own type answers unless it is a link or
// unknown, which saves a look at every entry of a large folder.
bool isEntryOfKind(const std::string& folder, const dirent& entry, mode_t kind)
{
    if (entry.d_type == DT_DIR || entry.d_type == DT_REG)
        return (entry.d_type == DT_DIR ? S_IFDIR : S_IFREG) == kind;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return false;
    struct stat st {};
    return ::stat(join(folder, entry.d_name).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// The names in a folder that pass the test, sorted.
template <typename Keep>
std::vector<std::string> listEntries(const std::string& gameFolder, Keep keep)
{
    std::vector<std::string> names;
    const std::string folder = resolvePath(gameFolder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        if (keep(folder, *entry))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> listFiles(const std::string& gameFolder, const std::string& pattern)
{
    if (g_nHeldFiles.load(std::memory_order_relaxed) != 0 && isWorkingFolder(resolvePath(gameFolder)))
        writeHeldWorkingFiles();
    return listEntries(gameFolder, [&](const std::string& folder, const dirent& entry) {
        return wildcardMatch(pattern, entry.d_name) && isEntryOfKind(folder, entry, S_IFREG);
    });
}

std::vector<std::string> listFolders(const std::string& gameFolder)
{
    return listEntries(gameFolder, [](const std::string& folder, const dirent& entry) {
        const std::string name = entry.d_name;
        return name != "." && name != ".." && isEntryOfKind(folder, entry, S_IFDIR);
    });
}

int removeFiles(const std::string& gameFolder, const std::string& pattern)
{
    return removeFiles(gameFolder, std::vector<std::string>{pattern});
}

int removeFiles(const std::string& gameFolder, const std::vector<std::string>& patterns)
{
    const std::string folder = resolvePath(gameFolder);
    int removed = 0;
    const auto matchesName = [&patterns](const std::string& name) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&name](const std::string& pattern) { return wildcardMatch(pattern, name); });
    };
    if (g_nHeldFiles.load(std::memory_order_relaxed) != 0 && isWorkingFolder(folder)) {
        const std::lock_guard<std::mutex> lock(g_heldLock);
        for (auto held = g_heldFiles.begin(); held != g_heldFiles.end();) {
            const bool bMatches = matchesName(held->second.name);
            removed += bMatches;
            held = bMatches ? g_heldFiles.erase(held) : std::next(held);
        }
        g_nHeldFiles.store(g_heldFiles.size(), std::memory_order_relaxed);
    }
    const auto matches = [&matchesName](const std::string& folderPath, const dirent& entry) {
        return matchesName(entry.d_name) && isEntryOfKind(folderPath, entry, S_IFREG);
    };
    for (const std::string& name : listEntries(gameFolder, matches))
        if (::unlink(join(folder, name).c_str()) == 0)
            ++removed;
    return removed;
}

int64_t freeDiskBytes(const std::string& gamePath)
{
    struct statvfs vfs {};
    if (::statvfs(resolvePath(gamePath).c_str(), &vfs) != 0)
        return -1;
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

bool readWholeFile(const std::string& gamePath, std::vector<uint8_t>& bytes, unsigned nSpareEighths)
{
    bytes.clear();
    // Straight system calls: a stream would look at the file and seek in it
    // again, and many small working files are read at every save.
    // Most paths name a file as given: opening it so first spares the look
    // at the disk that resolving the path starts with.
    writeHeldBeforeUse(gamePath);
    std::string given = gamePath;
    std::replace(given.begin(), given.end(), '\\', '/');
    int fd = ::open(given.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(resolvePath(gamePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Room for the size measured, so that a large file is not copied as the
    // vector grows; filled a block at a time rather than zeroed first and
    // read over, which would write every fresh page twice.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        const size_t nSize = static_cast<size_t>(info.st_size);
        const size_t nCapacity = bytes.capacity();
        bytes.reserve(nSize + nSize / 8 * nSpareEighths);
        if (bytes.capacity() != nCapacity)
            adviseLargePages(bytes.data(), bytes.capacity());
    }
    uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return ok;
}

bool writeNewFile(const std::string& gamePath, const void* pData, size_t nBytes)
{
    std::string path = inWorkingFolder(gamePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t nSlash = path.rfind('/');
    if (nSlash != std::string::npos)
        path = join(resolvePath(nSlash == 0 ? std::string("/") : path.substr(0, nSlash)), path.substr(nSlash + 1));
    return writeFileWhole(path, O_EXCL, pData, nBytes);
}

}  // namespace plat
