#include "platform/TextEncoding.h"

#include <cstdint>

// Kept apart from the fonts, so that a program that only converts text
// does not link (and load at start) the font and display libraries.
namespace plat {

namespace {

// The code points of 0x80..0x9F in Windows-1252 (0 where undefined).
constexpr uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The plain letters of U+0100..U+017F (Latin Extended-A), for the letters
// Windows-1252 lacks; '-' where Windows-1252 has the letter itself or no one
// letter stands for it.
constexpr char kLatinExtendedA[] = "AaAaAaCcCcCcCcDd"
                                   "DdEeEeEeEeEeGgGg"
                                   "GgGgHhHhIiIiIiIi"
                                   "Ii--JjKkkLlLlLlL"
                                   "lLlNnNnNnnNnOoOo"
                                   "Oo--RrRrRrSsSsSs"
                                   "--TtTtTtUuUuUuUu"
                                   "UuUuWwYy-ZzZz--s";
static_assert(sizeof kLatinExtendedA == 0x80 + 1);

// One code point in Windows-1252, or 0 when it has no form there.
char ansiForm(uint32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    if (c >= 0x100 && c < 0x180 && kLatinExtendedA[c - 0x100] != '-')
        return kLatinExtendedA[c - 0x100];
    // The comma-below letters of Romanian.
    switch (c) {
    case 0x218:
        return 'S';
    case 0x219:
        return 's';
    case 0x21A:
        return 'T';
    case 0x21B:
        return 't';
    default:
        return 0;
    }
}

}  // namespace

bool isShownAnsi(uint8_t code)
{
    constexpr uint8_t kDelete = 127;
    return code >= 32 && code != kDelete && (code < 0x80 || code >= 0xA0 || kCp1252High[code - 0x80] != 0);
}

std::string ansiToUtf8(const char* text, int length)
{
    std::string out;
    for (int i = 0; i < length; ++i) {
        uint32_t c = static_cast<uint8_t>(text[i]);
        if (c >= 0x80 && c < 0xA0)
            c = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : '?';
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8ToAnsi(const char* text, std::string* unshown)
{
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p) {
        uint32_t c;
        int extra;
        if (*p < 0x80) {
            c = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            c = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            c = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            c = *p & 0x07;
            extra = 3;
        } else {
            ++p;
            out += '?';
            if (unshown)
                *unshown += '?';
            continue;
        }
        const auto* start = p;
        ++p;
        bool bad = false;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
            ++p;
        }
        const char ch = bad ? '\0' : static_cast<char>(ansiForm(c));
        out += ch ? ch : '?';
        if (!ch && unshown) {
            if (bad)
                *unshown += '?';
            else
                unshown->append(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
        }
    }
    return out;
}

}  // namespace plat
