#pragma once
// A readable source of the data kit: lines grouped under [section] headers,
// '#' starting a comment, blank lines ignored.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace tools {

// The text without the blanks, tabs and carriage returns at its ends.
std::string trim(const std::string& text);

// A source of named blocks instead: each opens with a line "<keyword> <name>"
// and holds the rows below it, '#' lines and blank ones skipped. Each row
// goes to row (false: a bad line, reported against path), and each block's
// end to end with its name, in file order. False when a row comes before the
// first block, when there is no block, or when either call answers false.
bool readNamedBlocks(std::istream& in, const std::string& path, const std::string& keyword,
                     const std::function<bool(const std::string& line)>& row,
                     const std::function<bool(const std::string& name)>& end);

class SourceFile {
public:
    // False (with a message on standard error) when the file cannot be read.
    bool load(const std::string& path);

    const std::string& path() const { return path_; }
    // The lines of a section (trimmed), empty when it is absent.
    const std::vector<std::string>& lines(const std::string& section) const;
    // The section's lines as rows of comma-separated integers, each with
    // exactly `columns` values; false with a message otherwise.
    bool integerRows(const std::string& section, size_t columns, std::vector<std::vector<int64_t>>& rows) const;

private:
    std::string path_;
    std::map<std::string, std::vector<std::string>> sections_;
};

}  // namespace tools
