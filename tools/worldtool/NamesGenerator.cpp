/*
 * Checks all name sources before it writes anything, then turns them into the game's dictionaries.
 * readPools() loads one pool per numbered file, checkNames() converts its names in place to single
 * bytes and refuses bad ones, and the pools must match the game's own list of numbers exactly.
 * generate() then writes two files for each pool and merges all pools into two sorted
 * dictionaries.
 */
#include "tools/worldtool/NamesGenerator.h"

#include "common/NameOrder.h"
#include "world/people/CNameDictionary.h"
#include "world/people/NationalityTable.h"
#include "tools/worldtool/SourceFile.h"
#include "platform/Files.h"
#include "platform/Font.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace tools {
namespace {

// Sources are UTF-8; the dictionaries hold the game's single-byte names. A
// letter with a mark the game lacks takes its plain letter; a name with any
// other letter is refused by name, as the game could not show it.
bool checkNames(const std::string& path, const char* section, std::vector<std::string>& names)
{
    if (names.empty()) {
        std::fprintf(stderr, "worldtool: %s has no [%s] names\n", path.c_str(), section);
        return false;
    }
    std::set<std::string> seen;
    for (std::string& name : names) {
        std::string unshown;
        std::string converted = plat::utf8ToAnsi(name.c_str(), &unshown);
        if (!unshown.empty()) {
            std::fprintf(stderr, "worldtool: %s: \"%s\" has letters the game cannot show: %s\n", path.c_str(),
                         name.c_str(), unshown.c_str());
            return false;
        }
        name = std::move(converted);
        // The length counts converted single bytes, so an accented letter that takes two bytes in
        // UTF-8 counts once.
        if (name.size() > CNameDictionary::kMaxNameLength) {
            std::fprintf(stderr, "worldtool: %s: \"%s\" is longer than %zu characters\n", path.c_str(), name.c_str(),
                         CNameDictionary::kMaxNameLength);
            return false;
        }
        // Duplicates are looked for after conversion, so two names that differ only by a mark the
        // game lacks clash here. The check covers one section of one file; pools may share names.
        if (!seen.insert(name).second) {
            std::fprintf(stderr, "worldtool: %s: \"%s\" appears twice in [%s]\n", path.c_str(), name.c_str(), section);
            return false;
        }
    }
    return true;
}

}  // namespace

bool NamesGenerator::readPools(const std::string& sourceDir, std::map<int, Pool>& pools)
{
    pools.clear();
    const fs::path folder = fs::path(sourceDir) / "names";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // Only names like 12-word.txt count as sources, giving pool 12; a file without a dash, or
        // starting with one, is passed over.
        const size_t dash = file.find('-');
        if (entry.path().extension() != ".txt" || dash == std::string::npos || dash == 0)
            continue;
        const int number = std::atoi(file.substr(0, dash).c_str());
        SourceFile source;
        if (!source.load(entry.path().string()))
            return false;
        Pool pool{source.lines("first"), source.lines("last")};
        if (!checkNames(source.path(), "first", pool.firstNames) || !checkNames(source.path(), "last", pool.lastNames))
            return false;
        // The number is the key, not the file name: 7-a.txt and 07-b.txt both mean pool 7, and the
        // second is refused.
        if (!pools.emplace(number, std::move(pool)).second) {
            std::fprintf(stderr, "worldtool: two sources for name pool %d\n", number);
            return false;
        }
    }
    // A folder that cannot be opened gives a loop with no passes, so the error is looked at only
    // here.
    if (error) {
        std::fprintf(stderr, "worldtool: cannot list %s\n", folder.string().c_str());
        return false;
    }
    int count = 0;
    const int* numbers = GetNamePoolNumbers(count);
    for (int i = 0; i < count; ++i) {
        if (!pools.count(numbers[i])) {
            std::fprintf(stderr, "worldtool: no source for name pool %d in %s\n", numbers[i], folder.string().c_str());
            return false;
        }
    }
    // Each number the game asks for is present by now, so a different count means a pool outside
    // its list.
    if (static_cast<int>(pools.size()) != count) {
        std::fprintf(stderr, "worldtool: %s holds pools the game does not use\n", folder.string().c_str());
        return false;
    }
    return true;
}

bool NamesGenerator::generate(const GeneratorContext& context)
{
    std::map<int, Pool> pools;
    if (!readPools(context.sourceDir, pools))
        return false;
    const fs::path outDir = fs::path(context.outputDir) / "Data" / "Names";
    if (!plat::makeDirectories(outDir.string())) {
        std::fprintf(stderr, "worldtool: cannot create %s\n", outDir.string().c_str());
        return false;
    }

    // Sets, because a name found in several pools goes only once into the merged dictionaries.
    std::set<std::string> firstNames;
    std::set<std::string> lastNames;
    for (const auto& [number, pool] : pools) {
        firstNames.insert(pool.firstNames.begin(), pool.firstNames.end());
        lastNames.insert(pool.lastNames.begin(), pool.lastNames.end());
        // Pool 7 gives 7FN.dat and 7LN.dat, with the names in the order of the source.
        const std::string prefix = (outDir / std::to_string(number)).string();
        if (!CNameDictionary::Write((prefix + "FN.dat").c_str(), pool.firstNames) ||
            !CNameDictionary::Write((prefix + "LN.dat").c_str(), pool.lastNames)) {
            std::fprintf(stderr, "worldtool: cannot write name pool %d\n", number);
            return false;
        }
    }
    // The dictionaries go in the order the game's halving search expects.
    auto sorted = [](const std::set<std::string>& names) {
        std::vector<std::string> order(names.begin(), names.end());
        // The set's own string order need not match CompareNameBytes(), so the names are sorted
        // again with it.
        std::sort(order.begin(), order.end(),
                  [](const std::string& a, const std::string& b) { return CompareNameBytes(a.c_str(), b.c_str()) < 0; });
        return order;
    };
    const std::vector<std::string> sortedFirst = sorted(firstNames);
    const std::vector<std::string> sortedLast = sorted(lastNames);
    if (!CNameDictionary::Write((outDir / "FirstNames.dat").string().c_str(), sortedFirst) ||
        !CNameDictionary::Write((outDir / "LastNames.dat").string().c_str(), sortedLast)) {
        std::fprintf(stderr, "worldtool: cannot write the name dictionaries\n");
        return false;
    }
    return true;
}

}  // namespace tools
