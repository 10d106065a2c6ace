/*
 * Keeps one running copy per user and lock name through an exclusive flock on a file in a private
 * folder. The copy that gets the lock starts a thread that accepts connections on a socket beside
 * it, counts requests in g_frontRequests and wakes the message queue; takeFrontRequest empties the
 * count. A copy that finds the lock taken connects to that socket, sends its request and gets
 * null. The destructor stops the thread and clears up before it gives up the lock.
 */
#include "platform/InstanceLock.h"

#include "platform/Files.h"
#include "platform/OwnFolder.h"
#include "platform/SafeFile.h"
#include "platform/Window.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

// Raised by the listener thread and emptied by takeFrontRequest, which is static and so has no
// InstanceLock to ask.
std::atomic<int> g_frontRequests{0};

constexpr char kWorkingFolderPrefix[] = "work";

// False when the path with its closing null does not fit sun_path: with the 108 bytes Linux gives
// it, 107 characters pass and 108 do not.
bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Tells the copy that listens on the socket to come forward.
void askToComeForward(const std::string& socketPath)
{
    sockaddr_un address;
    if (!fillAddress(socketPath, address))
        return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const char request[] = "front\n";
        [[maybe_unused]] const ssize_t n = write(fd, request, sizeof request - 1);
    }
    close(fd);
}

// Makes the folder when missing and checks that it is this user's alone, so
// that no one else can take, move or read the lock and the working files.
bool ensurePrivateFolder(const std::string& path, std::string& problem)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = path + " cannot be made (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // lstat looks at the entry itself, so a link is seen as one. The mode is changed last, once
    // the entry is known to be this user's folder: 0755 leaves 055 under the mask and is cut to
    // 0700.
    if (::lstat(path.c_str(), &st) != 0)
        problem = path + " cannot be examined (" + std::strerror(errno) + ")";
    else if (S_ISLNK(st.st_mode))
        problem = path + " is a symbolic link";
    else if (!S_ISDIR(st.st_mode))
        problem = path + " is not a folder";
    else if (st.st_uid != ::geteuid())
        problem = path + " belongs to another user";
    else if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        problem = path + " is open to other users and cannot be closed to them";
    else
        return true;
    return false;
}

}  // namespace

std::string InstanceLock::privateFolder(std::string& problem)
{
    problem.clear();
    const char* data = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid under the base-directory rules and ignored.
    std::string base = data && data[0] == '/' ? std::string(data) + "/brellox" : "";
    if (base.empty() && !homeFolder().empty())
        base = homeFolder() + "/.local/share/brellox";
    // Without a home, the session's runtime folder serves when it is the
    // user's alone; never a name in a shared folder that another user could
    // take first.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (base.empty() && runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 && foreignFolderProblem(runtime).empty())
        base = std::string(runtime) + "/brellox";
    if (base.empty()) {
        problem = "no home folder is known for the lock; set HOME or XDG_DATA_HOME";
        return "";
    }
    if (!makeOwnFolder(base, problem)) {
        problem += "; set XDG_DATA_HOME to a folder of your own";
        return "";
    }
    const std::string folder = base + "/run";
    return ensurePrivateFolder(folder, problem) ? folder : "";
}

InstanceLock* InstanceLock::acquire(const std::string& name, bool& otherCopy, std::string& problem)
{
    otherCopy = false;
    const std::string folder = privateFolder(problem);
    if (folder.empty())
        return nullptr;
    const std::string lockPath = folder + "/" + name + ".lock";
    // O_NOFOLLOW refuses a symbolic link under the lock's name. O_CLOEXEC keeps the descriptor
    // from programs started later, which could otherwise hold the lock after this copy ends.
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st {};
    if (lockFd < 0 || ::fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        problem = lockPath + " cannot be opened as a plain file of this user" +
                  (lockFd < 0 ? " (" + std::string(std::strerror(errno)) + ")" : "");
        if (lockFd >= 0)
            close(lockFd);
        return nullptr;
    }
    const std::string socketPath = folder + "/" + name + ".sock";
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        otherCopy = true;
        askToComeForward(socketPath);
        return nullptr;
    }
    auto* lock = new InstanceLock;
    lock->m_lockFd = lockFd;
    lock->m_folder = folder;
    lock->m_socketPath = socketPath;
    // A socket left by a copy that crashed is stale: the lock is ours now.
    unlink(socketPath.c_str());
    sockaddr_un address;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The lock counts without the socket: when a step here fails, m_socketFd stays -1, no thread
    // starts and the lock is still returned.
    if (fd >= 0 && fillAddress(socketPath, address) &&
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 4) == 0) {
        // Set before the thread starts, since listen reads it.
        lock->m_socketFd = fd;
        lock->m_listener = std::thread([lock] { lock->listen(); });
    } else if (fd >= 0) {
        close(fd);
    }
    return lock;
}

void InstanceLock::listen()
{
    while (!m_stopping) {
        const int client = accept(m_socketFd, nullptr, nullptr);
        if (client < 0) {
            // A signal only interrupts accept; another error ends the thread.
            if (errno == EINTR)
                continue;
            return;
        }
        char buffer[16];
        const ssize_t n = read(client, buffer, sizeof buffer);
        close(client);
        // The connection that wakes accept at shutdown carries the same request, so it is dropped
        // here before it can be counted.
        if (m_stopping)
            return;
        if (n > 0 && std::strncmp(buffer, "front", 5) == 0) {
            ++g_frontRequests;
            wakeMessageQueue();
        }
    }
}

// The socket's name is removed while the lock is still held: once the lock is free, a new copy may
// bind its own socket at that path, and the unlink would take that one away. The descriptor is
// closed only after the join, because listen uses it until then.
InstanceLock::~InstanceLock()
{
    m_stopping = true;
    if (m_socketFd >= 0) {
        shutdown(m_socketFd, SHUT_RDWR);
        // accept may not return on shutdown of a listening socket everywhere:
        // a connection of our own wakes it.
        askToComeForward(m_socketPath);
        if (m_listener.joinable())
            m_listener.join();
        close(m_socketFd);
        unlink(m_socketPath.c_str());
    }
    if (!m_workingFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_workingFolder, error);
    }
    if (m_lockFd >= 0) {
        // Frees the lock even when a forked child still holds a copy of the descriptor.
        flock(m_lockFd, LOCK_UN);
        close(m_lockFd);
    }
}

const std::string& InstanceLock::makeWorkingFolder()
{
    if (m_workingFolder.empty()) {
        removeAbandonedFolders(m_folder, kWorkingFolderPrefix);
        m_workingFolder = makeProcessFolder(m_folder, kWorkingFolderPrefix);
    }
    return m_workingFolder;
}

// Several requests since the last call give one true: with 3 pending, the exchange sets 0 and the
// next call answers false. A request that arrives between load and exchange makes the exchange
// fail and reload pending, so it is not lost.
bool InstanceLock::takeFrontRequest()
{
    int pending = g_frontRequests.load();
    while (pending > 0) {
        if (g_frontRequests.compare_exchange_weak(pending, 0))
            return true;
    }
    return false;
}

}  // namespace plat
