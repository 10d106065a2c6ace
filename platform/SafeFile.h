#pragma once
// Whole files written safely: the bytes go to a temporary name in the
// target's folder, and only a file that was written, flushed and closed
// without error is renamed over the target. On any failure the temporary is
// removed and the target keeps what it held before. A temporary's name
// carries the writing process's id, so that what a killed writer left can be
// told from what a living one is still writing.
#include <cstdio>
#include <functional>
#include <string>

namespace plat {

class SafeFile {
public:
    // Opens the temporary beside the game path's target; file() is null when
    // that cannot be done.
    explicit SafeFile(const std::string& gamePath);
    // A file neither committed nor abandoned is abandoned.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    FILE* file() const { return m_pFile; }
    // Flushes the temporary to the disk (a working file's only to the system),
    // closes it and renames it over the target; false, with the target
    // untouched and the temporary gone, when any step fails or a write to the
    // file failed before. A power cut then leaves the old file or the new one
    // whole. A durable commit also waits until the folder entry is on the
    // disk, so that a power cut after it returns keeps the new file.
    bool commit(bool bDurable = false);
    // Closes and removes the temporary; the target is untouched.
    void abandon();

private:
    std::string m_target;
    std::string m_temporary;
    FILE* m_pFile = nullptr;
    bool m_bScratch = false;  // a working file's
};

// Writes the whole file through writeContents, which is handed the open
// temporary; true only when writeContents returned true and the file is in
// place whole.
bool writeFileSafely(const std::string& gamePath, const std::function<bool(FILE*)>& writeContents);

// Writes nBytes from pData as the whole file, safely; durably when asked.
bool writeWholeFile(const std::string& gamePath, const void* pData, size_t nBytes, bool bDurable = false);

// Waits until the folder's entries (files made, renamed or removed in it) are
// on the disk.
bool syncFolder(const std::string& gamePath);

// True when the name is a temporary of a safe write ("NAME.~PID.XXXXXX") whose
// writing process no longer runs.
bool isAbandonedTemporary(const std::string& fileName);

// Removes the temporaries that writers killed midway left in the folder; the
// count removed.
int removeAbandonedTemporaries(const std::string& gameFolder);

// A new private folder "PARENT/PREFIXPID_XXXXXX" for this process's
// scratch files; empty when it cannot be made.
std::string makeProcessFolder(const std::string& parent, const std::string& prefix);

// Removes, with all they hold, the folders makeProcessFolder made under the
// parent with that prefix for processes that no longer run; the count removed.
int removeAbandonedFolders(const std::string& parent, const std::string& prefix);

// False only when no process of that id runs (one of another user's counts
// as running).
bool isProcessRunning(long nProcessId);

}  // namespace plat
