#pragma once
// One running copy of a program per user and data folder: a lock file in a
// folder private to the user (under the data folder, so that copies started
// from different desktop sessions or runtime folders still meet there), and
// beside it a local socket on which the running copy listens, so that a second
// start can ask it to come to the front before giving up. The running copy
// keeps its working files in a folder of its own in that private folder.
#include <atomic>
#include <string>
#include <thread>

namespace plat {

class InstanceLock {
public:
    // Takes the lock of that name. When another copy holds it, that copy is
    // asked to come to the front, otherCopy is set and the result is null.
    // Null with otherCopy clear: no lock could be made, and problem says why.
    static InstanceLock* acquire(const std::string& name, bool& otherCopy, std::string& problem);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True once for each request of a later start since the last call.
    static bool takeFrontRequest();
    // "$XDG_DATA_HOME/brellox/run", else "~/.local/share/brellox/run" (the
    // home as homeFolder finds it), else "$XDG_RUNTIME_DIR/brellox/run" when
    // that folder is the user's alone; made when missing. Empty, with problem
    // saying why and what to set, when there is none of these, when a folder
    // on the way is within other users' reach (OwnFolder.h), or when the run
    // folder is not the user's alone: a symbolic link, not a folder, another
    // user's, or one that others may enter that cannot be closed to them.
    static std::string privateFolder(std::string& problem);

    // A new folder for this copy's working files in the private folder, made
    // once (those left by copies no longer running are removed first) and
    // removed with the lock; empty when it cannot be made.
    const std::string& makeWorkingFolder();

private:
    InstanceLock() = default;
    void listen();

    int m_lockFd = -1;
    int m_socketFd = -1;
    std::string m_folder;
    std::string m_socketPath;
    std::string m_workingFolder;
    std::thread m_listener;
    std::atomic<bool> m_stopping{false};
};

}  // namespace plat
