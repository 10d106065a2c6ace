#pragma once
// A text broken into lines that fit a width, for controls that show it on
// more than one line.
#include "platform/Font.h"

#include <string>
#include <vector>

// The text broken at blanks into lines no wider than nRoom pixels in the
// font (a word wider than that stands alone on its line); control
// characters are dropped.
std::vector<std::string> WrapWords(const char* pszText, plat::Font* pFont, int nRoom);
