/*
 * Reads the tools' two forms of text source. SourceFile::load() sorts a file's lines into sections
 * held in memory, which lines() hands out and integerRows() parses into checked numbers.
 * readNamedBlocks() holds no blocks: it streams rows and block ends to the caller's callbacks.
 */
#include "tools/worldtool/SourceFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tools {

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool readNamedBlocks(std::istream& in, const std::string& path, const std::string& keyword,
                     const std::function<bool(const std::string& line)>& row,
                     const std::function<bool(const std::string& name)>& end)
{
    const std::string header = keyword + " ";
    std::string line, name;
    bool bInBlock = false;
    while (std::getline(in, line)) {
        // Lines are taken as read, untrimmed, so the callbacks get any trailing blanks or carriage
        // return.
        if (line.empty() || line[0] == '#')
            continue;
        // The space in header keeps a longer word that begins with the keyword from opening a
        // block.
        if (line.rfind(header, 0) == 0) {
            // A block ends when the next one opens; the last is ended by the return below.
            if (bInBlock && !end(name))
                return false;
            name = line.substr(header.size());
            bInBlock = true;
            continue;
        }
        if (!bInBlock || !row(line)) {
            std::fprintf(stderr, "worldtool: %s: bad line \"%s\"\n", path.c_str(), line.c_str());
            return false;
        }
    }
    return bInBlock && end(name);
}

bool SourceFile::load(const std::string& path)
{
    path_ = path;
    sections_.clear();
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "worldtool: cannot read %s\n", path.c_str());
        return false;
    }
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Creates the section even if no lines follow. A repeated header continues the earlier
            // section.
            sections_[section];
            continue;
        }
        sections_[section].push_back(line);
    }
    return true;
}

const std::vector<std::string>& SourceFile::lines(const std::string& section) const
{
    // Static, so the returned reference outlives the call. A reference to a real section holds
    // until the next load().
    static const std::vector<std::string> empty;
    const auto it = sections_.find(section);
    return it == sections_.end() ? empty : it->second;
}

bool SourceFile::integerRows(const std::string& section, size_t columns,
                             std::vector<std::vector<int64_t>>& rows) const
{
    // An absent section gives no rows and still succeeds, so callers check the row count
    // themselves.
    rows.clear();
    for (const std::string& line : lines(section)) {
        std::vector<int64_t> row;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, ',')) {
            cell = trim(cell);
            char* end = nullptr;
            const long long value = std::strtoll(cell.c_str(), &end, 10);
            // strtoll accepts an empty cell as 0, hence the separate test; *end catches text after
            // the digits, as in "12x".
            if (cell.empty() || *end != '\0') {
                std::fprintf(stderr, "worldtool: %s [%s]: \"%s\" is not a number\n", path_.c_str(), section.c_str(),
                             cell.c_str());
                return false;
            }
            row.push_back(value);
        }
        if (row.size() != columns) {
            std::fprintf(stderr, "worldtool: %s [%s]: \"%s\" has %zu values, %zu expected\n", path_.c_str(),
                         section.c_str(), line.c_str(), row.size(), columns);
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace tools
