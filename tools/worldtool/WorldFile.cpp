#include "tools/worldtool/WorldFile.h"

#include "world/root/CDatabaseHandler.h"
#include "world/files/CSavedGameSet.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "platform/ZeroedBlock.h"
#include "world/grounds/CStadiumTables.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tools {

namespace {

// The heap a loaded world takes, by the bytes of its file: its records, the
// working buffers of a load and a save, and room for the days played on.
constexpr size_t kHeapBytesPerWorldByte = 6;

// The write probe of a world's folder, and the names it had before it was
// named as a safe write's temporary.
constexpr char kProbeName[] = ".worldtool";
constexpr char kOldProbePattern[] = ".worldtool-??????";

}  // namespace

std::unique_ptr<CDatabaseHandler> loadWorld(const std::string& dataDir, const std::string& worldFile)
{
    std::error_code error;
    const fs::path world = fs::absolute(worldFile, error);
    // Made before anything else is, the world's records fill large pages:
    // a fault every 2 MB of them rather than every 4 KB.
    const uintmax_t nWorldBytes = fs::file_size(world, error);
    plat::reserveHeapInLargePages(
        error ? plat::kDefaultHeapReserveBytes
              : std::max<size_t>(plat::kDefaultHeapReserveBytes, kHeapBytesPerWorldByte * nWorldBytes));
    const fs::path previous = fs::current_path(error);
    // The handler reads its fixed files from the current folder.
    fs::current_path(dataDir, error);
    if (error) {
        std::fprintf(stderr, "worldtool: cannot enter the data folder %s\n", dataDir.c_str());
        return nullptr;
    }
    auto handler = std::make_unique<CDatabaseHandler>();
    fs::current_path(previous, error);
    if (!handler->AreFixedTablesLoaded()) {
        std::fprintf(stderr,
                     "worldtool: the start-up data files under %s are missing or damaged "
                     "(--data names the folder that holds Data/Names and Data/Tables)\n",
                     dataDir.c_str());
        return nullptr;
    }
    // The players' value curves are made when first asked for, which a load
    // and a save never do.
    CStadiumTables::BuildAttendanceCurve();
    // The load sweeps what stopped writers left beside the set; write probes
    // of the older name, which carry no process id, are swept here.
    plat::removeFiles(world.parent_path().string(), kOldProbePattern);
    std::string reason;
    if (!CSavedGameSet(world.string()).Load(*handler, reason)) {
        std::fprintf(stderr, "worldtool: %s\n", reason.c_str());
        return nullptr;
    }
    return handler;
}

bool saveWorld(CDatabaseHandler& handler, const std::string& worldFile)
{
    std::string reason;
    if (!CSavedGameSet(worldFile).Save(handler, reason)) {
        std::fprintf(stderr, "worldtool: %s\n", reason.c_str());
        return false;
    }
    return true;
}

bool prepareWorldFolder(const std::string& worldFile)
{
    std::error_code error;
    // The world file is renamed into place last, after its set's checksums:
    // a folder of that name would leave a set without its world.
    if (fs::is_directory(worldFile, error)) {
        std::fprintf(stderr, "worldtool: %s is a folder; the world wants a file's name\n", worldFile.c_str());
        return false;
    }
    const fs::path folder = fs::absolute(worldFile, error).parent_path();
    if (error || !plat::makeDirectories(folder.string())) {
        std::fprintf(stderr, "worldtool: cannot make the folder %s for %s: %s\n", folder.c_str(), worldFile.c_str(),
                     error ? error.message().c_str() : std::strerror(errno));
        return false;
    }
    // A temporary made and removed again: the only sure test that the set can
    // be written there (permissions alone miss a read-only file system). It
    // is named as a safe write's, so that one a power cut leaves is swept
    // with theirs.
    plat::SafeFile probe((folder / kProbeName).string());
    if (!probe.file()) {
        std::fprintf(stderr, "worldtool: cannot write into the folder %s for %s: %s\n", folder.c_str(),
                     worldFile.c_str(), std::strerror(errno));
        return false;
    }
    probe.abandon();
    return true;
}

void OpenWorld::leaveToExit()
{
    // A raw pointer, never destroyed: a holder with a destructor would take
    // the world apart at exit after all.
    static CDatabaseHandler* s_pLeft = nullptr;
    delete s_pLeft;
    s_pLeft = m_pHandler.release();
}

bool OpenWorld::load(const std::string& dataDir, const std::string& worldFile)
{
    std::error_code error;
    const fs::path data = fs::absolute(dataDir, error);
    const fs::path world = fs::absolute(worldFile, error);
    if (!m_folder.enter(data)) {
        std::fprintf(stderr, "worldtool: cannot make a working folder\n");
        return false;
    }
    m_pHandler = loadWorld(data.string(), world.string());
    return m_pHandler != nullptr;
}

}  // namespace tools
