// ansicopy SOURCE OUTPUT
// Copies one readable UTF-8 text into the runtime tree in the game's
// single-byte character set (help topics and commentary tables are read as
// they stand).
#include "tools/textkit/TextCompiler.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ansicopy SOURCE OUTPUT\n");
        return 2;
    }
    std::string error;
    if (!tools::copyAsAnsi(argv[1], argv[2], error)) {
        std::fprintf(stderr, "ansicopy: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
