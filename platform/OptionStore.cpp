/*
 * Keeps named string options in memory and in one text file per key. The constructor turns the key
 * into a path and loads the file if its folder passes the ownership check; reads are then answered
 * from the map. The setters check entries, change the map and write the whole file again through
 * save.
 */
#include "platform/OptionStore.h"

#include "platform/Files.h"
#include "platform/OwnFolder.h"
#include "platform/SafeFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace plat {

std::string OptionStore::configFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/brellox";
    const std::string home = homeFolder();
    return home.empty() ? "" : home + "/.config/brellox";
}

std::string OptionStore::configFolderProblem()
{
    const std::string folder = configFolder();
    if (folder.empty())
        return "no home folder is known for the options; set HOME or XDG_CONFIG_HOME";
    const std::string problem = foreignFolderProblem(folder);
    return problem.empty() ? ""
                           : "the options cannot be kept in " + folder + ": " + problem +
                                 "; set XDG_CONFIG_HOME (or HOME) to a folder of your own";
}

OptionStore::OptionStore(const std::string& key)
{
    std::string relative;
    for (char c : key)
        relative += (c == '\\') ? '/' : c;
    const std::string folder = configFolder();
    m_path = folder + "/" + relative + ".cfg";
    // A file another user could have placed is never read.
    m_bUsable = !folder.empty() && foreignFolderProblem(m_path.substr(0, m_path.rfind('/'))).empty();
    if (m_bUsable)
        load();
}

void OptionStore::load()
{
    std::ifstream in(m_path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first equals sign splits the line, so "a=b=c" is name "a" with value "b=c". Lines
        // without a name or a sign are skipped, and the next save leaves them out.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        // emplace keeps an existing entry, so the first of two lines with the same name wins.
        m_values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
}

bool OptionStore::save() const
{
    std::string problem;
    if (!m_bUsable || !makeOwnFolder(m_path.substr(0, m_path.rfind('/')), problem))
        return false;
    // Replaced whole, so that a failed write never loses the old options.
    return writeFileSafely(m_path, [this](FILE* pFile) {
        for (const auto& [name, value] : m_values)
            if (std::fprintf(pFile, "%s=%s\n", name.c_str(), value.c_str()) < 0)
                return false;
        return true;
    });
}

// Leaves value untouched when the name is missing, so a default put there beforehand stays.
bool OptionStore::getString(const std::string& name, std::string& value) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return false;
    value = it->second;
    return true;
}

bool OptionStore::isValidEntry(const std::string& name, const std::string& value)
{
    // Names and values are single lines; a line break would split the entry.
    return !name.empty() && name.find_first_of("=\r\n") == std::string::npos &&
           value.find_first_of("\r\n") == std::string::npos;
}

bool OptionStore::setString(const std::string& name, const std::string& value)
{
    if (!isValidEntry(name, value))
        return false;
    // The map keeps the new value even when the write fails.
    m_values[name] = value;
    return save();
}

bool OptionStore::setStrings(const std::map<std::string, std::string>& values)
{
    bool bChanged = false;
    for (const auto& [name, value] : values) {
        // All entries are checked before the first is stored, so one bad entry leaves the map as
        // it was.
        if (!isValidEntry(name, value))
            return false;
    }
    for (const auto& [name, value] : values) {
        auto [it, bNew] = m_values.emplace(name, value);
        // Compared before the assignment below, which would hide the difference.
        bChanged = bChanged || bNew || it->second != value;
        it->second = value;
    }
    return !bChanged || save();
}

}  // namespace plat
