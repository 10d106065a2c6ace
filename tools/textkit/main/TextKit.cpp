// textkit GAME_FOLDER TEXT_SOURCES_FOLDER
// Compiles every language folder of the text sources (data/text/<language>)
// into the runtime tree's three text scripts.
#include "tools/kitcommon/LanguageFolders.h"
#include "tools/textkit/TextCompiler.h"

int main(int argc, char** argv)
{
    return tools::compileLanguageFolders(argc, argv, "textkit", "TEXT_SOURCES_FOLDER", "texts",
                                         tools::compileLanguage);
}
