// The pictures the game reads and the text it draws: a bitmap read onto a
// surface, a texture (recoloured through a kit's colour record when the
// choice byte is odd, the record then the first bytes of the file), the title
// bar's animation (the bitmap as a member of the animation archive, cut into
// its frames and each frame drawn) and a text laid out and drawn in a font
// (the choice byte its height and weight). The first byte picks the kind.
#include "fuzz/FuzzInput.h"
#include "platform/Font.h"
#include "render3d/CTextureManager.h"
#include "shell/CFileManager.h"
#include "shell/CGame.h"
#include "shell/ScreenAnimation.h"
#include "tools/gfxkit/BfsWriter.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXSurface.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Kind : uint8_t { BITMAP, TEXTURE, TITLE_ANIMATION, FONT_TEXT, KINDS };

// More frames than any screen's animation asks for.
constexpr int kMostFrames = 16;
// Font heights up to this many pixels either way (negative: the em).
constexpr int kLargestFontHeight = 48;
const char* const kFaces[] = {"Arial", "Times New Roman", "Courier New"};

void ReadBitmap(std::vector<uint8_t>& bytes, bool bColorKey)
{
    FILE* pFile = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
    if (!pFile)
        return;
    CXSurface surface;
    surface.CreateFromBitmap(pFile, true, bColorKey, static_cast<int64_t>(bytes.size()));
    std::fclose(pFile);
}

void ReadTexture(const uint8_t* pFile, size_t nFile, bool bRecoloured)
{
    ColourRecord colours = {};
    if (bRecoloured) {
        if (nFile < sizeof colours)
            return;
        std::memcpy(&colours, pFile, sizeof colours);
        pFile += sizeof colours;
        nFile -= sizeof colours;
    }
    const std::string path = fuzz::WriteScratchFile("Fuzz.bmp", pFile, nFile);
    CTextureManager textures;
    textures.LoadTexture(path.c_str(), 1, bRecoloured ? &colours : nullptr);
}

void ReadTitleAnimation(const uint8_t* pFile, size_t nFile, int nFrames)
{
    std::vector<uint8_t> archive;
    std::string error;
    if (!tools::encodeBfs({{"Fuzz.bmp", std::vector<uint8_t>(pFile, pFile + nFile)}}, archive, error))
        return;
    CFileManager anims;
    if (!anims.Open(fuzz::WriteScratchFile("Anim.BFS", archive.data(), archive.size()).c_str()))
        return;
    g_pAnimArchive = &anims;
    if (SetScreenAnimation("Fuzz.bmp", nFrames)) {
        CXSurface target;
        target.Create(kScreenAnimationFrameWidth, kScreenAnimationFrameHeight, true, false);
        for (int nFrame = 0; nFrame < nFrames; ++nFrame)
            GetScreenAnimation()->DrawFrame(&target, 0, 0, nFrame, true);
    }
    FreeScreenAnimation();
    g_pAnimArchive = nullptr;
}

void DrawText(const uint8_t* pText, size_t nText, uint8_t byChoice)
{
    const int nHeight = static_cast<int8_t>(byChoice) % (kLargestFontHeight + 1);
    const int nWeight = (byChoice & 0x80) ? 700 : 400;
    static std::unique_ptr<plat::Font> fonts[std::size(kFaces)][2][2 * kLargestFontHeight + 1];
    std::unique_ptr<plat::Font>& font =
        fonts[byChoice % std::size(kFaces)][nWeight > 550][nHeight + kLargestFontHeight];
    if (!font)
        font.reset(plat::Font::create(nHeight, nWeight, kFaces[byChoice % std::size(kFaces)]));
    if (!font)
        return;
    const std::string text(reinterpret_cast<const char*>(pText), nText);
    font->textWidth(text.data(), static_cast<int>(text.size()));
    long nPixels = 0;
    font->render(text.data(), static_cast<int>(text.size()), [&nPixels](int, int) { ++nPixels; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2)
        return 0;
    const Kind kind = static_cast<Kind>(pData[0] % KINDS);
    const uint8_t byChoice = pData[1];
    const uint8_t* pFile = pData + 2;
    const size_t nFile = nSize - 2;
    switch (kind) {
    case BITMAP: {
        std::vector<uint8_t> bytes(pFile, pFile + nFile);
        ReadBitmap(bytes, (byChoice & 1) != 0);
        break;
    }
    case TEXTURE:
        ReadTexture(pFile, nFile, (byChoice & 1) != 0);
        break;
    case TITLE_ANIMATION:
        ReadTitleAnimation(pFile, nFile, byChoice % (kMostFrames + 1));
        break;
    case FONT_TEXT:
        DrawText(pFile, nFile, byChoice);
        break;
    case KINDS:
        break;
    }
    return 0;
}
