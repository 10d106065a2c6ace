/*
 * Replaces files by writing a temporary beside the target and renaming it over, and clears away
 * what dead processes left. A SafeFile opens its temporary on construction, lends out the FILE
 * pointer, and ends in commit or abandon, after which it holds no file; writeFileSafely and
 * writeWholeFile run that sequence for a caller. The process id put into temporary and folder
 * names is read back by the removal functions, which delete only what belongs to a process no
 * longer running.
 */
#include "platform/SafeFile.h"

#include "platform/FileEvents.h"
#include "platform/Files.h"
#include "platform/WorkingFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace plat {

namespace {

// The mode a new file of this process would get, or the target's own when it
// exists, so that replacing a file keeps who may read it.
mode_t ModeFor(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    // umask tells the old mask only while setting a new one, so it is put back at once. A mask of
    // 022 gives a new file 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A temporary is "TARGET.~PID.XXXXXX": mkstemp fills the six places.
constexpr char kTemporaryMark[] = ".~";
constexpr size_t kTemporaryRandomChars = 6;

// A rename changes the folder, not the file, so the folder itself is opened and synced. The path
// must already be resolved.
bool syncFolderEntries(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    ::close(fd);
    if (bSynced)
        noteFileEvent(FileEvent::FOLDER_SYNCED, path);
    return bSynced;
}

std::string folderOf(const std::string& path)
{
    const size_t nSlash = path.rfind('/');
    return nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : path.substr(0, nSlash);
}

}  // namespace

bool isProcessRunning(long nProcessId)
{
    // kill treats ids of 0 and below as process groups, so they are answered as running and
    // nothing is removed on their account. Signal 0 below only tests for existence.
    if (nProcessId <= 0)
        return true;
    return ::kill(static_cast<pid_t>(nProcessId), 0) == 0 || errno != ESRCH;
}

bool syncFolder(const std::string& gamePath)
{
    return syncFolderEntries(resolvePath(gamePath));
}

// Reads the name from its end, since the target's own name may hold dots. In
// "save.dat.~1234.aB3xY9" the random part starts at 15, the mark is at 8, and the four characters
// from 10 are the id 1234.
bool isAbandonedTemporary(const std::string& fileName)
{
    const size_t nRandom = fileName.size() < kTemporaryRandomChars + 1 ? std::string::npos
                                                                        : fileName.size() - kTemporaryRandomChars;
    if (nRandom == std::string::npos || fileName[nRandom - 1] != '.')
        return false;
    const size_t nMark = fileName.rfind(kTemporaryMark, nRandom - 1);
    if (nMark == std::string::npos || nMark == 0)
        return false;
    const std::string digits = fileName.substr(nMark + 2, nRandom - 1 - (nMark + 2));
    // Nine digits fit even a 32-bit long, so std::stol cannot overflow.
    if (digits.empty() || digits.size() > 9)
        return false;
    for (const char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    for (size_t i = nRandom; i < fileName.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(fileName[i])))
            return false;
    return !isProcessRunning(std::stol(digits));
}

int removeAbandonedTemporaries(const std::string& gameFolder)
{
    int nRemoved = 0;
    for (const std::string& name : listFiles(gameFolder, std::string("*") + kTemporaryMark + "*"))
        if (isAbandonedTemporary(name) && removeFile(gameFolder + "/" + name))
            ++nRemoved;
    return nRemoved;
}

std::string makeProcessFolder(const std::string& parent, const std::string& prefix)
{
    std::string pattern = parent + "/" + prefix + std::to_string(static_cast<long>(::getpid())) + "_XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

int removeAbandonedFolders(const std::string& parent, const std::string& prefix)
{
    int nRemoved = 0;
    std::error_code error;
    for (const std::string& name : listFolders(parent)) {
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const size_t nEnd = name.find('_', prefix.size());
        // With the prefix "run_", "run_1234_aB3xY9" gives nEnd = 8 and the digits "1234". Without
        // a closing underscore the digits stay empty and the folder is kept.
        const std::string digits = name.substr(prefix.size(), nEnd == std::string::npos ? 0 : nEnd - prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos || isProcessRunning(std::stol(digits)))
            continue;
        // On failure remove_all returns the largest count, not 0, so the error must be tested too.
        if (std::filesystem::remove_all(parent + "/" + name, error) > 0 && !error)
            ++nRemoved;
    }
    return nRemoved;
}

SafeFile::SafeFile(const std::string& gamePath)
    : m_target(resolvePath(gamePath)), m_bScratch(isWorkingFileName(gamePath))
{
    std::string pattern = m_target + kTemporaryMark + std::to_string(static_cast<long>(::getpid())) + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return;
    // Set only once the file exists, so abandon never unlinks a name that was not made. mkstemp
    // lets only the owner in, hence the mode change that follows.
    m_temporary = pattern;
    ::fchmod(fd, ModeFor(m_target));
    m_pFile = ::fdopen(fd, "wb");
    if (!m_pFile) {
        ::close(fd);
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

SafeFile::~SafeFile() { abandon(); }

bool SafeFile::commit(bool bDurable)
{
    if (!m_pFile)
        return false;
    // The bytes reach the disk before the name does, so that a power cut
    // leaves the old file or the new one, never one empty or cut short. A
    // working file is scratch that no later start reads: handing it to the
    // system is enough.
    const bool bFlushed = bDurable || !m_bScratch;
    bool bOk = !std::ferror(m_pFile) && (bFlushed ? flushToDisk(m_pFile, m_temporary) : std::fflush(m_pFile) == 0);
    if (bOk && !bFlushed)
        noteFileEvent(FileEvent::WRITTEN, m_temporary);
    // fclose stands first so that the file is closed even after an earlier failure; it can also
    // report a late write error.
    bOk = std::fclose(m_pFile) == 0 && bOk;
    m_pFile = nullptr;
    if (bOk)
        bOk = ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (bOk)
        noteFileEvent(FileEvent::RENAMED, m_temporary, m_target);
    else
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    if (bOk && bDurable)
        bOk = syncFolderEntries(folderOf(m_target));
    return bOk;
}

void SafeFile::abandon()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool writeFileSafely(const std::string& gamePath, const std::function<bool(FILE*)>& writeContents)
{
    SafeFile file(gamePath);
    if (!file.file())
        return false;
    if (!writeContents(file.file())) {
        file.abandon();
        return false;
    }
    return file.commit();
}

bool writeWholeFile(const std::string& gamePath, const void* pData, size_t nBytes, bool bDurable)
{
    SafeFile file(gamePath);
    if (!file.file())
        return false;
    // An empty file skips fwrite, so pData may then be null.
    if (nBytes != 0 && std::fwrite(pData, 1, nBytes, file.file()) != nBytes) {
        file.abandon();
        return false;
    }
    return file.commit(bDurable);
}

}  // namespace plat
