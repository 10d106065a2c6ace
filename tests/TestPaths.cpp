/*
 * Resolves test paths at run time from the running program's own location. The first call of any
 * accessor finds the build tree and reads the checkout from its CMake cache; later calls reuse
 * both. Joined paths are cached, so the returned C strings stay valid. A failed lookup ends the
 * program.
 */
#include "TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

namespace fs = std::filesystem;

namespace test_paths {

namespace {

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "test paths: %s\n", message.c_str());
    std::abort();
}

// The checkout as CMake's cache of the tree records it (a moved checkout's
// tree has it rewritten by scripts/move-build-tree.py).
std::string ReadSourceDir(const fs::path& build)
{
    const fs::path cache = build / "CMakeCache.txt";
    std::ifstream in(cache);
    if (!in)
        Fail("cannot read " + cache.string() + ": a test program runs from the bin/ folder of its build tree");
    // An entry with nothing after the equals sign counts as missing.
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size())
            return line.substr(key.size());
    Fail(cache.string() + " does not name the checkout");
}

// The lock guards only joined; build and source are set before Get first returns and don't change
// after.
struct Paths {
    std::string build;
    std::string source;
    std::map<std::string, std::string> joined;
    std::mutex lock;
};

Paths& Get()
{
    // Never deleted, so pointers handed out still hold while other statics are destroyed at exit.
    static Paths* const pPaths = [] {
        std::error_code ec;
        const fs::path program = fs::read_symlink("/proc/self/exe", ec);
        if (ec)
            Fail("cannot find the test program: " + ec.message());
        auto* p = new Paths;
        // Two steps up: /b/bin/some_test gives /b.
        const fs::path build = program.parent_path().parent_path();
        p->build = build.string();
        p->source = ReadSourceDir(build);
        return p;
    }();
    return *pPaths;
}

// Joined paths live as long as the program, as the literals they replace did.
const char* Join(const std::string& base, const char* pszPath)
{
    Paths& paths = Get();
    std::lock_guard<std::mutex> guard(paths.lock);
    // The newline keeps base and path apart: without it "/a" with "bc" and "/ab" with "c" would
    // share a key.
    const std::string key = base + '\n' + pszPath;
    auto it = paths.joined.find(key);
    if (it == paths.joined.end())
        it = paths.joined.emplace(key, (fs::path(base) / pszPath).string()).first;
    // Map nodes don't move on insertion and none is erased, so the pointer outlasts the lock.
    return it->second.c_str();
}

}  // namespace

const char* BuildDir()
{
    return Get().build.c_str();
}

const char* SourceDir()
{
    return Get().source.c_str();
}

const char* InBuild(const char* pszPath)
{
    return Join(Get().build, pszPath);
}

const char* InSource(const char* pszPath)
{
    return Join(Get().source, pszPath);
}

}  // namespace test_paths
