#pragma once
// The icons of the club's match-day products on the merchandise and catering
// screen: one row of 32 x 32 animation frames per product, in the products'
// order, on three sheets. "MCMerch.bmp" holds the ten merchandise products,
// "MCCater.bmp" the seven catering ones, and "MCMasks.bmp" a mask row for
// each of the first seven merchandise icons: white where the club's first
// colour goes, red where its second goes, magenta where the icon stays as it
// is. Each sheet is a list of the painter's drawing commands over the named
// colours of Palette.gfx.
#include <string>
#include <vector>

#include "tools/gfxkit/DrawingSheet.h"

namespace tools {

constexpr int kProductIconSize = 32;
constexpr int kProductIconFrames = 4;
constexpr int kMerchandiseIcons = 10;
constexpr int kCateringIcons = 7;
constexpr int kMaskedIcons = 7;

// The merchandise sheet, the catering sheet and the mask sheet.
std::vector<DrawingSheet> productIconSheets();

}  // namespace tools
