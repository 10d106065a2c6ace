/*
 * Fills each line greedily, measuring it with the next word before adding that word.
 */
#include "xframework/WrapWords.h"

std::vector<std::string> WrapWords(const char* pszText, plat::Font* pFont, int nRoom)
{
    std::vector<std::string> lines;
    auto width = [pFont](const std::string& text) {
        // Without a font all text measures 0, so a non-negative nRoom never breaks it.
        return pFont ? pFont->textWidth(text.c_str(), static_cast<int>(text.size())) : 0;
    };
    std::string line;
    for (const char* p = pszText ? pszText : ""; *p;) {
        // A word runs up to and including the next blank.
        std::string word;
        while (*p && *p != ' ') {
            // Where char is signed, bytes from 0x80 up would compare negative and be dropped
            // without the cast.
            if (static_cast<unsigned char>(*p) >= 0x20)
                word += *p;
            ++p;
        }
        if (*p == ' ') {
            word += ' ';
            ++p;
        }
        // An overlong first word must not push an empty line.
        if (!line.empty() && width(line + word) > nRoom) {
            lines.push_back(line);
            line.clear();
        }
        line += word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
