/*
 * Turns a Windows-style font request into an open SDL_ttf font and uses it to measure and plot
 * text. The face name and weight choose a Liberation file, and the requested height is converted
 * to the em size that SDL_ttf wants, with cell height and ascent computed apart from it. Text
 * passes through ansiToUtf8 before SDL_ttf sees it, both for measuring and for drawing.
 */
#include "platform/Font.h"
#include "platform/TextEncoding.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace plat {

namespace {

// Liberation Sans: units per em and the Windows ascent and descent.
constexpr double kUnitsPerEm = 2048.0;
constexpr double kWinAscent = 1854.0;
constexpr double kWinDescent = 434.0;

bool ensureTtf()
{
    if (TTF_WasInit() > 0)
        return true;
    return TTF_Init() == 0;
}

}  // namespace

std::string fontFile(const char* face, bool bold)
{
    std::string family = "Sans";
    // Only the start of the name counts, in either case, so "Times New Roman" gets the serif
    // family; a null or unrecognised name stays with the sans one.
    if (face && (strncasecmp(face, "Times", 5) == 0))
        family = "Serif";
    else if (face && strncasecmp(face, "Courier", 7) == 0)
        family = "Mono";
    const std::string name = "Liberation" + family + (bold ? "-Bold.ttf" : "-Regular.ttf");
    for (const char* folder : {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"}) {
        const std::string path = folder + name;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return path;
        }
    }
    return {};
}


Font* Font::create(int height, int weight, const char* face)
{
    if (!ensureTtf())
        return nullptr;
    const bool bold = weight > 550;
    const std::string path = fontFile(face, bold);
    if (path.empty())
        return nullptr;
    if (height == 0)
        height = 16;
    int em;
    int cell;
    int ascent;
    if (height > 0) {
        cell = height;
        // A height of 16 gives em 16 * 2048 / 2288 = 14 and ascent 16 * 1854 / 2288 = 13, both
        // rounded.
        em = std::max(1, static_cast<int>(std::lround(height * kUnitsPerEm / (kWinAscent + kWinDescent))));
        ascent = static_cast<int>(std::lround(height * kWinAscent / (kWinAscent + kWinDescent)));
    } else {
        // A height of -16 gives em 16, ascent 14 and descent 3, so the cell is 17 high.
        em = -height;
        ascent = static_cast<int>(std::lround(em * kWinAscent / kUnitsPerEm));
        cell = ascent + static_cast<int>(std::lround(em * kWinDescent / kUnitsPerEm));
    }
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), em);
    if (!ttf)
        return nullptr;
    TTF_SetFontKerning(ttf, 0);
    TTF_SetFontHinting(ttf, TTF_HINTING_MONO);
    Font* font = new Font;
    font->m_font = ttf;
    font->m_cellHeight = cell;
    font->m_ascent = ascent;
    font->m_glyphAscent = TTF_FontAscent(ttf);
    font->m_bold = bold;
    return font;
}

Font::~Font()
{
    // After TTF_Quit the library that owns the font is gone, so the font must not be closed then.
    if (m_font && TTF_WasInit() > 0)
        TTF_CloseFont(static_cast<TTF_Font*>(m_font));
}

int Font::textWidth(const char* text, int length) const
{
    if (length <= 0)
        return 0;
    const std::string utf8 = ansiToUtf8(text, length);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(m_font), utf8.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

void Font::render(const char* text, int length, const std::function<void(int, int)>& plot) const
{
    if (length <= 0)
        return;
    const std::string utf8 = ansiToUtf8(text, length);
    SDL_Surface* glyphs = TTF_RenderUTF8_Solid(static_cast<TTF_Font*>(m_font), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs)
        return;
    // The rendering puts the baseline at the font's own ascent; the cell puts it
    // at the cell's ascent.
    const int shift = m_ascent - m_glyphAscent;
    SDL_LockSurface(glyphs);
    for (int y = 0; y < glyphs->h; ++y) {
        // Rows are pitch bytes apart, which may be more than the width. Each byte is a palette
        // index, and 0 is the background.
        const auto* row = static_cast<const uint8_t*>(glyphs->pixels) + static_cast<size_t>(y) * glyphs->pitch;
        for (int x = 0; x < glyphs->w; ++x)
            if (row[x] != 0)
                plot(x, y + shift);
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}

}  // namespace plat
