// The launcher's intro movie: its header and frame table, then the first
// frames drawn.
#include "fuzz/FuzzInput.h"
#include "launcher/CMovieFile.h"
#include "platform/Surface.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string path = fuzz::WriteScratchFile("fuzz.mov", pData, nSize);
    CMovieFile movie;
    std::string error;
    if (!movie.Load(path, error))
        return 0;
    // A frame as large as the header claims is drawn only when it is small.
    constexpr int kLargestSide = 1024;
    if (movie.GetWidth() <= 0 || movie.GetHeight() <= 0 || movie.GetWidth() > kLargestSide ||
        movie.GetHeight() > kLargestSide)
        return 0;
    plat::Surface target(movie.GetWidth(), movie.GetHeight());
    for (int i = 0; i < std::min(movie.GetFrameCount(), 4); ++i)
        movie.DrawFrame(i, target);
    return 0;
}
