// ansicopy SOURCE OUTPUT [SOURCE OUTPUT ...]
// Copies readable UTF-8 texts into the runtime tree in the game's
// single-byte character set (help topics and commentary tables are read as
// they stand). A language's help topics go in one run: a run per file cost
// more to start than to copy.
#include "tools/textkit/TextCompiler.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: ansicopy SOURCE OUTPUT [SOURCE OUTPUT ...]\n");
        return 2;
    }
    for (int i = 1; i < argc; i += 2) {
        std::string error;
        if (!tools::copyAsAnsi(argv[i], argv[i + 1], error)) {
            std::fprintf(stderr, "ansicopy: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
