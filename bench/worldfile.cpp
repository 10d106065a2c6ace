// Loading and saving the starting database, from and to real files, beside a
// plain copy of the same bytes; and the same for the whole set of a game
// played into its first season. Runs in the runtime data tree, whose
// Data/Data.bin, names and tables it reads.
#include "world/files/CSavedGameSet.h"
#include "world/files/CWorldFile.h"
#include "world/grounds/CStadiumTables.h"
#include "world/people/CPlayerDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"
#include "tools/worldtool/WorkFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char kStartingDatabase[] = "Data/Data.bin";

// A file name of this process in the temporary folder, removed at exit.
class ScratchFile {
public:
    explicit ScratchFile(const char* pszWhat)
        : m_path("/tmp/bench_worldfile_" + std::to_string(::getpid()) + "_" + pszWhat + ".bin")
    {
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

int64_t StartingDatabaseBytes() { return plat::fileSize(kStartingDatabase); }

// As a saved game writes its world: under a temporary name, renamed when whole.
bool SaveWorld(CDatabaseHandler& handler, const std::string& path)
{
    return plat::writeFileSafely(path, [&handler](FILE* pFile) { return handler.Save(pFile); });
}

void CopyWorldFile(benchmark::State& state)
{
    ScratchFile copy("copy");
    for (auto _ : state) {
        if (!plat::copyFile(kStartingDatabase, copy.Path())) {
            state.SkipWithError("Data/Data.bin cannot be copied");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * StartingDatabaseBytes());
}

void LoadWorldFile(benchmark::State& state)
{
    CDatabaseHandler handler;
    for (auto _ : state) {
        if (!handler.WorldFile().LoadFile(kStartingDatabase)) {
            state.SkipWithError("Data/Data.bin does not load");
            break;
        }
        handler.SetupPointers();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * StartingDatabaseBytes());
}

void SaveWorldFile(benchmark::State& state)
{
    CDatabaseHandler handler;
    if (!handler.WorldFile().LoadFile(kStartingDatabase)) {
        state.SkipWithError("Data/Data.bin does not load");
        return;
    }
    handler.SetupPointers();
    ScratchFile saved("save");
    for (auto _ : state) {
        if (!SaveWorld(handler, saved.Path())) {
            state.SkipWithError("saving failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * StartingDatabaseBytes());
}

// One load and one save of the same world, to set beside one copy.
void LoadAndSaveWorldFile(benchmark::State& state)
{
    CDatabaseHandler handler;
    ScratchFile saved("loadsave");
    for (auto _ : state) {
        if (!handler.WorldFile().LoadFile(kStartingDatabase)) {
            state.SkipWithError("Data/Data.bin does not load");
            break;
        }
        handler.SetupPointers();
        if (!SaveWorld(handler, saved.Path())) {
            state.SkipWithError("saving failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * StartingDatabaseBytes());
    state.counters["file_bytes"] = static_cast<double>(StartingDatabaseBytes());
}

// The days the played game runs before it is saved: into the season, so that
// its histories and records hold something.
constexpr int kPlayedDays = 120;
constexpr unsigned kPlayedSeed = 5;

// A game played kPlayedDays from the starting database and saved as a set,
// in a working folder of its own that the benchmarks of the set run in.
class PlayedSet {
public:
    bool Make()
    {
        const std::filesystem::path data = std::filesystem::absolute("Data");
        if (!m_folder.enter(data.parent_path()))
            return false;
        CStadiumTables::BuildAttendanceCurve();
        CPlayerDatabase::InitialisePlayerValueTables();
        CDatabaseHandler handler;
        std::string error;
        if (!CSavedGameSet("Data/Data.bin").Load(handler, error))
            return false;
        plat::srand(kPlayedSeed);
        if (!handler.SetUpNewGameRecords())
            return false;
        handler.SetContinueMode(0);
        for (int nDay = 0; nDay < kPlayedDays; ++nDay) {
            handler.ProcessDay();
            handler.DoMatchDay(handler.GetGameDate());
        }
        return CSavedGameSet(Path()).Save(handler, error);
    }
    static std::string Path() { return "played.bin"; }
    // Every file of the set, the checksums among them.
    static std::vector<std::string> Members() { return plat::listFiles(".", "played.*"); }
    static int64_t Bytes()
    {
        int64_t nBytes = 0;
        for (const std::string& member : Members())
            nBytes += plat::fileSize(member);
        return nBytes;
    }

private:
    tools::WorkFolder m_folder;
};

std::unique_ptr<PlayedSet> g_pPlayed;

bool HavePlayedSet(benchmark::State& state)
{
    if (!g_pPlayed) {
        g_pPlayed = std::make_unique<PlayedSet>();
        if (!g_pPlayed->Make()) {
            state.SkipWithError("no played game could be made and saved");
            return false;
        }
    }
    return true;
}

void CopyPlayedSet(benchmark::State& state)
{
    if (!HavePlayedSet(state))
        return;
    for (auto _ : state)
        for (const std::string& member : PlayedSet::Members())
            if (!plat::copyFile(member, "copy" + member.substr(member.find('.')))) {
                state.SkipWithError(("cannot copy " + member).c_str());
                return;
            }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlayedSet::Bytes());
}

// The set loaded into the game and saved again under another name.
void LoadAndSavePlayedSet(benchmark::State& state)
{
    if (!HavePlayedSet(state))
        return;
    CDatabaseHandler handler;
    for (auto _ : state) {
        std::string error;
        if (!CSavedGameSet(PlayedSet::Path()).Load(handler, error) ||
            !CSavedGameSet("again.bin").Save(handler, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlayedSet::Bytes());
    state.counters["set_bytes"] = static_cast<double>(PlayedSet::Bytes());
}

}  // namespace

BENCHMARK(CopyWorldFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWorldFile)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWorldFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSaveWorldFile)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyPlayedSet)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSavePlayedSet)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
