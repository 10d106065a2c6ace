#pragma once
// The command line shared by the kits that compile one folder of sources per
// language (SOURCES/<language>) into the runtime tree.
#include <functional>
#include <string>

namespace tools {

using LanguageCompiler = std::function<bool(const std::string& sourceFolder, const std::string& gameFolder,
                                            const std::string& language, std::string& error)>;

// The whole run of `kit GAME_FOLDER SOURCES_FOLDER`: every language folder is
// compiled, and the run stops at the first that fails. What is compiled is
// named in the progress lines ("<language> <what> compiled"); sourcesName
// names the second argument in the usage line. Answers the exit code: 2 for
// a wrong command line, 1 for a failure or no language folder at all.
int compileLanguageFolders(int argc, char** argv, const char* kit, const char* sourcesName, const char* what,
                           const LanguageCompiler& compile);

}  // namespace tools
