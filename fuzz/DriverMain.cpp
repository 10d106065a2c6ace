// The entry of a harness without libFuzzer, in the test tree:
//
//   HARNESS CORPUS...
//     runs the harness once on every file named, or in the folders named;
//   HARNESS --mutate CPU_SECONDS [--seed N] [--crashes FOLDER] CORPUS...
//     feeds it inputs mutated from those files until it has spent that much
//     CPU time. The harness runs in a child process that leaves each input
//     in shared memory before running it, so that whatever ends the child (a
//     sanitizer's report, a signal, an exit, a hang) the input that did it is
//     written to the crashes folder and can be replayed by the first form.
#include "fuzz/CMutator.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

constexpr uint64_t kDefaultSeed = 1;
// An input that runs this long without an end has hung the harness.
constexpr auto kHangTime = std::chrono::seconds(30);
constexpr auto kWatchInterval = std::chrono::milliseconds(20);

// What the child shares with the watching parent, followed by the bytes of
// the input being run.
struct SharedRun {
    std::atomic<uint64_t> qwRunsDone;
    std::atomic<bool> bRunning;
    size_t nSize;
};

struct Options {
    bool bMutate = false;
    double fCpuSeconds = 0;
    uint64_t qwSeed = kDefaultSeed;
    std::string crashes = "crashes";
    std::vector<std::string> corpus;
};

int Usage(const char* pszName)
{
    std::fprintf(stderr,
                 "usage: %s CORPUS...\n"
                 "       %s --mutate CPU_SECONDS [--seed N] [--crashes FOLDER] CORPUS...\n",
                 pszName, pszName);
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool bHasValue = i + 1 < argc;
        char* pszEnd = nullptr;
        if (arg == "--mutate" && bHasValue) {
            options.bMutate = true;
            options.fCpuSeconds = std::strtod(argv[++i], &pszEnd);
            if (*pszEnd != '\0' || !(options.fCpuSeconds > 0))
                return false;
        } else if (arg == "--seed" && bHasValue) {
            options.qwSeed = std::strtoull(argv[++i], &pszEnd, 10);
            if (*pszEnd != '\0')
                return false;
        } else if (arg == "--crashes" && bHasValue) {
            options.crashes = argv[++i];
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            options.corpus.push_back(arg);
        }
    }
    return !options.corpus.empty();
}

// Every file first, before any run: a harness may change the current folder.
bool ReadCorpus(const std::vector<std::string>& names, std::vector<std::vector<uint8_t>>& inputs)
{
    for (const std::string& name : names) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        if (std::filesystem::is_directory(name, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(name, error))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.emplace_back(name);
        }
        // The folder's order is the file system's; a seed's run must not be.
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return false;
            }
            inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (inputs.empty())
        std::fprintf(stderr, "no input in the corpus named\n");
    return !inputs.empty();
}

// A copy of exactly the input's size, as libFuzzer passes it, so that a read
// past its end is one the sanitizer sees.
void RunOne(const std::vector<uint8_t>& input)
{
    const std::unique_ptr<uint8_t[]> pCopy(new uint8_t[input.size()]);
    std::copy(input.begin(), input.end(), pCopy.get());
    LLVMFuzzerTestOneInput(pCopy.get(), input.size());
}

double CpuSecondsUsed()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The child's loop: never returns; its exit runs the leak check.
[[noreturn]] void MutateInChild(fuzz::CMutator& mutator, SharedRun& shared, uint8_t* pShared, double fCpuSeconds)
{
    std::vector<uint8_t> input;
    while (CpuSecondsUsed() < fCpuSeconds) {
        mutator.Next(input);
        std::copy(input.begin(), input.end(), pShared);
        shared.nSize = input.size();
        shared.bRunning.store(true);
        RunOne(input);
        shared.bRunning.store(false);
        shared.qwRunsDone.fetch_add(1);
    }
    std::exit(0);
}

std::string DescribeEnd(int status, bool bHung)
{
    if (bHung)
        return "hung (no end in " + std::to_string(kHangTime.count()) + " s)";
    if (WIFSIGNALED(status))
        return std::string("was killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

int Mutate(const char* pszProgram, const char* pszName, const Options& options, std::vector<std::vector<uint8_t>> seeds)
{
    fuzz::CMutator mutator(std::move(seeds), options.qwSeed);
    const size_t nMapped = sizeof(SharedRun) + mutator.GetMaxSize();
    void* pMapped = ::mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (pMapped == MAP_FAILED) {
        std::perror("mmap");
        return 2;
    }
    auto& shared = *new (pMapped) SharedRun{};
    uint8_t* pInput = static_cast<uint8_t*>(pMapped) + sizeof(SharedRun);
    // Made here, so that the parent's exit removes it even when the child
    // dies without running its exit handlers.
    fuzz::ScratchFolder();
    std::fflush(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0)
        MutateInChild(mutator, shared, pInput, options.fCpuSeconds);

    int status = 0;
    bool bHung = false;
    uint64_t qwLastRuns = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    rusage usage{};
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        std::this_thread::sleep_for(kWatchInterval);
        const auto now = std::chrono::steady_clock::now();
        if (const uint64_t qwRuns = shared.qwRunsDone.load(); qwRuns != qwLastRuns) {
            qwLastRuns = qwRuns;
            lastProgress = now;
        } else if (now - lastProgress > kHangTime) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            bHung = true;
            break;
        }
    }
    const uint64_t qwRuns = shared.qwRunsDone.load();
    const double fCpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    const bool bFailed = bHung || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || shared.bRunning.load();
    if (!bFailed) {
        std::printf("%s: %" PRIu64 " runs in %.1f s of CPU, %.0f runs a second (seed %" PRIu64 ")\n", pszName, qwRuns,
                    fCpu, fCpu > 0 ? static_cast<double>(qwRuns) / fCpu : 0.0, options.qwSeed);
        return 0;
    }
    if (!shared.bRunning.load()) {
        // Between inputs: the leak check at exit, or an exit handler.
        std::fprintf(stderr,
                     "%s: the harness %s after its %" PRIu64 " runs of seed %" PRIu64
                     ", with no input running, so none is written; the same seed runs the same inputs again\n",
                     pszName, DescribeEnd(status, bHung).c_str(), qwRuns, options.qwSeed);
        return 1;
    }
    const uint64_t qwFailedRun = qwRuns + 1;
    std::fprintf(stderr, "%s: the harness %s at run %" PRIu64 " of seed %" PRIu64 "\n", pszName,
                 DescribeEnd(status, bHung).c_str(), qwFailedRun, options.qwSeed);
    std::error_code error;
    std::filesystem::create_directories(options.crashes, error);
    const std::filesystem::path path =
        std::filesystem::absolute(options.crashes, error) /
        (std::string(pszName) + "-seed" + std::to_string(options.qwSeed) + "-run" + std::to_string(qwFailedRun));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pInput), static_cast<std::streamsize>(shared.nSize));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: the failing input (%zu bytes) could not be written to %s\n", pszName, shared.nSize,
                     path.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: the failing input (%zu bytes) is written to %s\n  replay: %s %s\n", pszName, shared.nSize,
                 path.c_str(), pszProgram, path.c_str());
    return 1;
}

}  // namespace

// Freed memory is kept from reuse in a smaller quarantine than the default
// 256 MB, which a run of a few seconds hardly fills: nearly every allocation
// then takes fresh pages, and the harnesses made half to a third of the runs.
// 64 MB still holds many runs' worth. The environment's options still apply.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the runtime looks for.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64";
}

int main(int argc, char** argv)
{
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage(name.c_str());
    std::vector<std::vector<uint8_t>> inputs;
    if (!ReadCorpus(options.corpus, inputs))
        return 2;
    if (options.bMutate)
        return Mutate(argv[0], name.c_str(), options, std::move(inputs));
    for (const std::vector<uint8_t>& input : inputs)
        RunOne(input);
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
