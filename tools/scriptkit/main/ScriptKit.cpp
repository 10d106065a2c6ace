// scriptkit GAME_FOLDER SCRIPT_SOURCES_FOLDER
// Compiles the form script sources of every language folder
// (data/scripts/<language>) into the runtime tree's Scripts/<language>.
#include "tools/kitcommon/LanguageFolders.h"
#include "tools/scriptkit/ScriptCompiler.h"

int main(int argc, char** argv)
{
    return tools::compileLanguageFolders(argc, argv, "scriptkit", "SCRIPT_SOURCES_FOLDER", "form scripts",
                                         tools::compileFormScripts);
}
