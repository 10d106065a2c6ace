#pragma once
// The news item types the game's own code posts to a human, read from its
// sources: every constant named as a news type (kNews..., ...News, NEWS_...)
// and the first argument of every PostNews and AddNewsItem call, taken as
// the literals and constants it can be (each branch of a choice, a constant
// of its file or of any other, a variable followed to what is assigned to
// it). An argument the reading cannot follow is kept, so that a test can
// refuse it rather than miss a type.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace shell_test {

struct POSTEDLETTERTYPES {
    std::map<uint16_t, std::string> types;  // type -> a file that posts it
    std::vector<std::string> unread;        // "file: argument"
};

class PostedLetterTypeReader {
public:
    explicit PostedLetterTypeReader(const std::filesystem::path& root)
    {
        // The programs' own code; tests and tools post nothing to a human.
        static const std::set<std::string> kSkipped = {"build", "tests",   "tools", "bench", "data",
                                                       "docs",  "scripts", "cmake", ".git"};
        for (auto it = std::filesystem::recursive_directory_iterator(root);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            const std::string name = it->path().filename().string();
            if (it->is_directory() && it.depth() == 0 && (kSkipped.count(name) || name.rfind("build", 0) == 0)) {
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream file(it->path());
            std::stringstream text;
            text << file.rdbuf();
            m_files[std::filesystem::relative(it->path(), root).string()] = text.str();
        }
        static const std::regex kConstant(R"(constexpr\s+\w+\s+(\w+)\s*(?:\[\s*\d*\s*\])?\s*=\s*(\{[^}]*\}|\d+)\s*;)");
        static const std::regex kNumber(R"(\d+)");
        for (const auto& [path, text] : m_files)
            for (size_t nAt = text.find("constexpr"); nAt != std::string::npos; nAt = text.find("constexpr", nAt + 1)) {
                const std::string statement = text.substr(nAt, text.find(';', nAt) - nAt + 1);
                std::smatch m;
                if (!std::regex_match(statement, m, kConstant))
                    continue;
                std::vector<int>& values = m_constants[path][m[1]];
                const std::string body = m[2];
                for (std::sregex_iterator n(body.begin(), body.end(), kNumber), end; n != end; ++n)
                    values.push_back(std::stoi(n->str()));
                m_anyFileConstants.emplace(m[1], values);
            }
    }

    POSTEDLETTERTYPES Read() const
    {
        POSTEDLETTERTYPES result;
        auto add = [&](int nType, const std::string& path) {
            // 0 is a variable's "no letter" before it is chosen.
            if (nType > 0 && nType <= 0xFFFF)
                result.types.emplace(static_cast<uint16_t>(nType), path);
        };
        static const std::regex kNewsName(R"(kNews[A-Z0-9]\w*|\w+News|NEWS_\w+)");
        for (const auto& [path, constants] : m_constants)
            for (const auto& [name, values] : constants)
                if (std::regex_match(name, kNewsName))
                    for (int nValue : values)
                        add(nValue, path);
        for (const auto& [path, text] : m_files)
            for (const std::string call : {"PostNews(", "AddNewsItem("})
                for (size_t nAt = text.find(call); nAt != std::string::npos; nAt = text.find(call, nAt + 1)) {
                    if (nAt > 0 && (std::isalnum(static_cast<unsigned char>(text[nAt - 1])) || text[nAt - 1] == '_'))
                        continue;
                    const std::string argument = Trim(FirstArgument(text, nAt + call.size()));
                    // The functions' own declarations and definitions.
                    static const std::regex kDeclared(R"((const\s+)?(u?int\d*_t|int|unsigned)\b.*)");
                    if (argument.empty() || std::regex_match(argument, kDeclared))
                        continue;
                    std::vector<int> values;
                    if (!Values(argument, path, 0, values))
                        result.unread.push_back(path + ": " + argument);
                    for (int nValue : values)
                        add(nValue, path);
                }
        return result;
    }

private:
    static std::string Trim(const std::string& text)
    {
        const size_t first = text.find_first_not_of(" \t\r\n");
        const size_t last = text.find_last_not_of(" \t\r\n");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    }

    static std::string FirstArgument(const std::string& text, size_t nStart)
    {
        int nDepth = 0;
        for (size_t i = nStart; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '(' || c == '[' || c == '{')
                ++nDepth;
            else if ((c == ')' || c == ']' || c == '}') && nDepth-- == 0)
                return text.substr(nStart, i - nStart);
            else if (c == ',' && nDepth == 0)
                return text.substr(nStart, i - nStart);
        }
        return {};
    }

    // The values an expression can take; false when a branch is neither a
    // number nor a name.
    bool Values(std::string expression, const std::string& path, int nDepth, std::vector<int>& values) const
    {
        for (size_t i = expression.find("::"); i != std::string::npos; i = expression.find("::"))
            expression.replace(i, 2, "##");
        // Of "a ? b : c ? d : e" only b, d and e are values.
        std::vector<std::string> branches;
        std::string current;
        for (const char c : expression) {
            if (c == '?') {
                current.clear();
            } else if (c == ':') {
                branches.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        branches.push_back(current);
        bool bRead = true;
        static const std::regex kCast(R"(static_cast<\w+>\((.*)\))");
        static const std::regex kIndexed(R"((.*\w)\s*\[[^\]]*\])");
        static const std::regex kName(R"((?:[\w#]+(?:->|\.))*(\w+))");
        for (std::string branch : branches) {
            branch = Trim(branch);
            std::smatch m;
            if (std::regex_match(branch, m, kCast))
                branch = Trim(m[1]);
            if (std::regex_match(branch, m, kIndexed))
                branch = Trim(m[1]);
            if (!branch.empty() && std::all_of(branch.begin(), branch.end(), [](char c) { return std::isdigit(c); }))
                values.push_back(std::stoi(branch));
            else if (std::regex_match(branch, m, kName))
                NameValues(m[1], path, nDepth, values);
            else
                bRead = false;
        }
        return bRead;
    }

    void NameValues(const std::string& name, const std::string& path, int nDepth, std::vector<int>& values) const
    {
        if (const auto file = m_constants.find(path); file != m_constants.end())
            if (const auto it = file->second.find(name); it != file->second.end()) {
                values.insert(values.end(), it->second.begin(), it->second.end());
                return;
            }
        if (const auto it = m_anyFileConstants.find(name); it != m_anyFileConstants.end()) {
            values.insert(values.end(), it->second.begin(), it->second.end());
            return;
        }
        // A variable: what is assigned to it anywhere. A parameter has nothing
        // assigned; its callers pass the named constants read above.
        if (nDepth >= 3)
            return;
        for (const auto& [other, text] : m_files)
            for (size_t nAt = text.find(name); nAt != std::string::npos; nAt = text.find(name, nAt + 1)) {
                const size_t nEnd = nAt + name.size();
                const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
                if ((nAt > 0 && isWord(text[nAt - 1])) || (nEnd < text.size() && isWord(text[nEnd])))
                    continue;
                const size_t nEquals = text.find_first_not_of(" \t", nEnd);
                if (nEquals == std::string::npos || text[nEquals] != '=' || text.compare(nEquals, 2, "==") == 0)
                    continue;
                const size_t nStop = text.find_first_of(";{}", nEquals);
                if (nStop != std::string::npos && text[nStop] == ';')
                    Values(text.substr(nEquals + 1, nStop - nEquals - 1), other, nDepth + 1, values);
            }
    }

    std::map<std::string, std::string> m_files;
    std::map<std::string, std::map<std::string, std::vector<int>>> m_constants;
    std::map<std::string, std::vector<int>> m_anyFileConstants;
};

}  // namespace shell_test
