#include "tools/worldtool/WorkFolder.h"

#include "platform/SafeFile.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tools {

namespace {
// The working files are scratch, made anew and removed by every command: a
// folder in memory makes them cheap, where a disk's file system may search
// its tables at every file made once many were removed. The system's
// temporary folder serves when there is none.
constexpr const char* kMemoryParent = "/dev/shm";
constexpr const char* kDiskParent = "/tmp";
constexpr const char* kPrefix = "worldtool_run_";
}  // namespace

WorkFolder::~WorkFolder()
{
    std::error_code error;
    if (!m_previous.empty())
        fs::current_path(m_previous, error);
    if (!m_path.empty())
        fs::remove_all(m_path, error);
}

bool WorkFolder::enter(const fs::path& dataDir)
{
    std::error_code error;
    // Folders of runs that were killed go first; a living run's stay. Only
    // the parent used is swept: the system's temporary folder may hold
    // thousands of names, and runs use it only where memory serves none.
    for (const char* parent : {kMemoryParent, kDiskParent}) {
        plat::removeAbandonedFolders(parent, kPrefix);
        m_path = plat::makeProcessFolder(parent, kPrefix);
        if (!m_path.empty())
            break;
    }
    if (m_path.empty())
        return false;
    m_previous = fs::current_path(error);
    fs::create_directory_symlink(dataDir / "Data", m_path / "Data", error);
    if (error)
        return false;
    fs::current_path(m_path, error);
    return !error;
}

}  // namespace tools
