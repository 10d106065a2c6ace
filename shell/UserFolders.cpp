/*
 * Works out the folders anew on each call from environment variables, user-dirs.dirs and the home
 * folder. A source with nothing usable yields an empty string, which sends the caller on to the
 * next one.
 */
#include "shell/UserFolders.h"

#include "platform/OwnFolder.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string EnvironmentFolder(const char* pszName)
{
    // Relative values are invalid under the base-directory rules and ignored.
    const char* pszValue = std::getenv(pszName);
    return pszValue && pszValue[0] == '/' ? pszValue : "";
}

// The DOCUMENTS line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string UserDirsDocuments()
{
    std::string config = EnvironmentFolder("XDG_CONFIG_HOME");
    if (config.empty() && !plat::homeFolder().empty())
        config = plat::homeFolder() + "/.config";
    if (config.empty())
        return "";
    std::ifstream in(config + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // A file that cannot be opened ends the loop at once and gives an empty result. The key must
    // start the line, so commented or indented entries are passed over.
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With the home /home/u, the value $HOME/Papers becomes /home/u/Papers.
        if (value.compare(0, 5, "$HOME") == 0)
            value = plat::homeFolder().empty() ? "" : plat::homeFolder() + value.substr(5);
        // The first matching line decides: if its path is not absolute, later lines are not tried.
        return value.empty() || value[0] != '/' ? "" : value;
    }
    return "";
}

}  // namespace

std::string GetSavesFolder()
{
    std::string data = EnvironmentFolder("XDG_DATA_HOME");
    if (data.empty() && !plat::homeFolder().empty())
        data = plat::homeFolder() + "/.local/share";
    // An empty base stays empty, as adding the suffix would name a folder at the file system's
    // root.
    return data.empty() ? "" : data + "/brellox/saves";
}

std::string GetSavesFolderProblem()
{
    const std::string folder = GetSavesFolder();
    if (folder.empty())
        return "no home folder is known for the saved games; set HOME or XDG_DATA_HOME";
    const std::string problem = plat::foreignFolderProblem(folder);
    return problem.empty() ? ""
                           : "the saved games cannot be kept in " + folder + ": " + problem +
                                 "; set XDG_DATA_HOME (or HOME) to a folder of your own";
}

std::string GetDocumentsFolder()
{
    std::string documents = EnvironmentFolder("XDG_DOCUMENTS_DIR");
    if (documents.empty())
        documents = UserDirsDocuments();
    if (documents.empty() && !plat::homeFolder().empty())
        documents = plat::homeFolder() + "/Documents";
    return documents;
}
