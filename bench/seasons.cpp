// CPU seconds of each of five seasons of a new game, every fixture played by
// the quick result engine, with the kernel's part of them (the working
// files): of the starting world and, when it has been built (target
// `world4x`), of the world four times its size. A season runs from the day
// after one season turn to the day of the next, so that each holds one turn,
// the close of its own season (the first from the new game's first day).
// Run on one core (`taskset -c 0`) in the runtime data tree; each repetition
// plays a new game from the same seed, and the median of every season is
// reported, with its days and the players at clubs at its end. The game's
// working files go to a temporary folder.
// A world's squads grow by the game's own transfer and upkeep rules, so each
// season's cost is also given per player at a club (the mean of the season's
// start and end), and the two season targets are judged on that figure: the
// later seasons of the larger world cost no more per player than its first,
// and a season of it at most 4.5 / 4 times the starting world's per player.
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/grounds/CStadiumTables.h"
#include "world/markets/CMarketBook.h"
#include "platform/Random.h"
#include "tools/worldtool/WorkFolder.h"
#include "tools/worldtool/WorldCounts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Five seasons unless BRELLOX_BENCH_SEASONS asks for up to twelve, to see
// where a long game's cost settles.
constexpr int kMostSeasons = 12;
int SeasonsToRun()
{
    const char* psz = std::getenv("BRELLOX_BENCH_SEASONS");
    const int n = psz ? std::atoi(psz) : 5;
    return n >= 1 && n <= kMostSeasons ? n : 5;
}
// Three repetitions unless BRELLOX_BENCH_REPEATS asks for another number, so
// that one run under a simulator (callgrind) need not play each season thrice.
constexpr int kMostRepeats = 9;
int RepeatsToRun()
{
    const char* psz = std::getenv("BRELLOX_BENCH_REPEATS");
    const int n = psz ? std::atoi(psz) : 3;
    return n >= 1 && n <= kMostRepeats ? n : 3;
}
// A season that never turns is a fault of the game, not a long season.
constexpr int kMostSeasonDays = 400;
constexpr unsigned kSeed = 7;
// The larger world's season may cost this much more per player at a club
// than the starting world's: 4.5 times the cost for four times the world.
constexpr double kLargerWorldPerPlayerLimit = 4.5 / 4.0;

// Microseconds per player at a club of each season, the median over the
// repetitions, by benchmark name: what the summary at the end compares.
std::map<std::string, std::vector<std::vector<double>>> g_perPlayer;

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The part of the thread's CPU time spent in the kernel (file work, and
// memory touched for the first time), and the page faults behind the latter.
double ThreadSystemSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
}

long ThreadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

std::unique_ptr<CDatabaseHandler> NewGame()
{
    auto pHandler = std::make_unique<CDatabaseHandler>();
    FILE* pFile = std::fopen("Data/Data.bin", "rb");
    const bool bLoaded = pFile && pHandler->AreFixedTablesLoaded() && pHandler->Load(pFile);
    if (pFile)
        std::fclose(pFile);
    if (!bLoaded)
        return nullptr;
    pHandler->SetupPointers();
    plat::srand(kSeed);
    if (!pHandler->SetUpNewGameRecords())
        return nullptr;
    pHandler->SetContinueMode(0);
    return pHandler;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void FiveSeasons(benchmark::State& state, const fs::path& data, const std::string& name)
{
    tools::WorkFolder folder;
    if (!folder.enter(data.parent_path())) {
        state.SkipWithError("no working folder");
        return;
    }
    CStadiumTables::BuildAttendanceCurve();
    CPlayerDatabase::InitialisePlayerValueTables();
    // Under `perf record --switch-output=signal`, a signal to the parent at
    // each season turn leaves one profile per season, to compare the seasons
    // function by function.
    const bool bSignalTurns = std::getenv("BRELLOX_BENCH_SIGNAL_TURNS") != nullptr;
    const int kSeasons = SeasonsToRun();
    double adSeconds[kMostSeasons] = {};
    double adSystemSeconds[kMostSeasons] = {};
    long anFaults[kMostSeasons] = {};
    int anDays[kMostSeasons] = {};
    int anPlayers[kMostSeasons] = {};
    int nListed = 0;
    for (auto _ : state) {
        std::unique_ptr<CDatabaseHandler> pHandler = NewGame();
        if (!pHandler) {
            state.SkipWithError(("no world loads from " + data.string()).c_str());
            return;
        }
        int nPlayersBefore = static_cast<int>(tools::countPlayersAtClubs(*pHandler));
        std::vector<double>& perPlayer = g_perPlayer[name].emplace_back();
        double dTotal = 0;
        // A day's matches follow its step, the turn's day's in the next season.
        bool bMatchDayDue = false;
        for (int nSeason = 0; nSeason < kSeasons; ++nSeason) {
            const double dStart = ThreadSeconds();
            const double dSystemStart = ThreadSystemSeconds();
            const long nFaultsStart = ThreadPageFaults();
            int nDays = 0;
            bool bTurned = false;
            do {
                if (bMatchDayDue)
                    pHandler->DoMatchDay(pHandler->GetGameDate());
                nDays += pHandler->ProcessDay(&bTurned);
                bMatchDayDue = true;
            } while (!bTurned && nDays < kMostSeasonDays);
            adSeconds[nSeason] = ThreadSeconds() - dStart;
            adSystemSeconds[nSeason] = ThreadSystemSeconds() - dSystemStart;
            anFaults[nSeason] = ThreadPageFaults() - nFaultsStart;
            anDays[nSeason] = nDays;
            if (bSignalTurns)
                kill(getppid(), SIGUSR2);
            anPlayers[nSeason] = static_cast<int>(tools::countPlayersAtClubs(*pHandler));
            const double dMeanPlayers = (nPlayersBefore + anPlayers[nSeason]) / 2.0;
            perPlayer.push_back(dMeanPlayers > 0 ? adSeconds[nSeason] * 1e6 / dMeanPlayers : 0);
            nPlayersBefore = anPlayers[nSeason];
            dTotal += adSeconds[nSeason];
            if (!bTurned) {
                state.SkipWithError("a season did not turn");
                return;
            }
        }
        state.SetIterationTime(dTotal);
        // What the later seasons carry: the transfer list after the last.
        nListed = pHandler->Markets().GetListMarket().GetCount();
    }
    for (int i = 0; i < kSeasons; ++i) {
        state.counters["season" + std::to_string(i + 1)] = adSeconds[i];
        state.counters["kernel" + std::to_string(i + 1)] = adSystemSeconds[i];
        state.counters["faults" + std::to_string(i + 1)] = static_cast<double>(anFaults[i]);
        state.counters["days" + std::to_string(i + 1)] = anDays[i];
        state.counters["players" + std::to_string(i + 1)] = anPlayers[i];
        state.counters["us_per_player" + std::to_string(i + 1)] = g_perPlayer[name].back()[i];
    }
    state.counters["listed_end"] = nListed;
    state.counters["last_over_first"] = adSeconds[0] > 0 ? adSeconds[kSeasons - 1] / adSeconds[0] : 0;
}

// Each season's median cost per player at a club, over the repetitions.
std::vector<double> MedianPerPlayer(const std::string& name)
{
    std::vector<double> medians;
    const std::vector<std::vector<double>>& runs = g_perPlayer[name];
    for (size_t nSeason = 0; !runs.empty() && nSeason < runs.front().size(); ++nSeason) {
        std::vector<double> values;
        for (const std::vector<double>& run : runs)
            if (nSeason < run.size())
                values.push_back(run[nSeason]);
        medians.push_back(Median(values));
    }
    return medians;
}

// The season targets stated per player at a club, with whether each is met.
void PrintPerPlayerTargets()
{
    const std::vector<double> start = MedianPerPlayer("Seasons/start");
    const std::vector<double> large = MedianPerPlayer("Seasons/world4x");
    if (start.empty())
        return;
    std::printf("\nmicroseconds per player at a club, median of each season\n%-8s", "season");
    for (size_t i = 0; i < start.size(); ++i)
        std::printf(" %8zu", i + 1);
    std::printf("\n%-8s", "start");
    for (const double d : start)
        std::printf(" %8.2f", d);
    if (large.size() != start.size() || large.front() <= 0) {
        std::printf("\n(no larger world: the targets per player need it)\n");
        return;
    }
    std::printf("\n%-8s", "world4x");
    for (const double d : large)
        std::printf(" %8.2f", d);
    std::printf("\n%-8s", "4x/start");
    double dWorstRatio = 0;
    double dWorstGrowth = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        const double dRatio = start[i] > 0 ? large[i] / start[i] : 0;
        dWorstRatio = std::max(dWorstRatio, dRatio);
        dWorstGrowth = std::max(dWorstGrowth, large[i] / large.front());
        std::printf(" %8.3f", dRatio);
    }
    std::printf("\nlarger world per player, at most %.3f times the starting world's: worst %.3f, %s\n",
                kLargerWorldPerPlayerLimit, dWorstRatio, dWorstRatio <= kLargerWorldPerPlayerLimit ? "met" : "NOT met");
    std::printf("larger world's later seasons per player, at most its first's: worst %.3f times, %s\n", dWorstGrowth,
                dWorstGrowth <= 1.0 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The larger world is looked for beside the runtime tree unless named.
    const char* pszLarge = std::getenv("BRELLOX_WORLD4X");
    const fs::path large = pszLarge ? fs::path(pszLarge) : fs::absolute("../world4x/game/Data");
    const fs::path start = fs::absolute("Data");
    auto add = [](const char* pszName, const fs::path& data) {
        const std::string name = pszName;
        benchmark::RegisterBenchmark(pszName, [data, name](benchmark::State& state) { FiveSeasons(state, data, name); })
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(RepeatsToRun())
            ->ReportAggregatesOnly(true);
    };
    add("Seasons/start", start);
    if (fs::is_regular_file(large / "Data.bin"))
        add("Seasons/world4x", large);
    else
        std::fprintf(stderr, "bench_seasons: no larger world at %s (build the target world4x)\n", large.c_str());
    benchmark::RunSpecifiedBenchmarks();
    PrintPerPlayerTargets();
    benchmark::Shutdown();
    return 0;
}
