#include "tools/gfxkit/ProductIconDesign.h"

#include "tools/gfxkit/SheetPen.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace tools {

namespace {

constexpr int kCell = kProductIconSize;
constexpr int kSheetWidth = kCell * kProductIconFrames;
// Merchandise bobs gently: the glyph's lift in each frame.
constexpr int kBob[kProductIconFrames] = {0, -1, -2, -1};

// The club's colours are named "club1" and "club2": on the icon sheets they
// stand in neutral greys (the screen paints the club's colours over them), on
// the mask sheet they are white and red and every other colour is the
// transparent key, so that whatever the icon draws over a club-coloured part
// keeps its own colour.
std::string iconColour(const char* colour, bool bMask)
{
    if (std::strcmp(colour, "club1") == 0)
        return bMask ? "#ffffff" : "silver";
    if (std::strcmp(colour, "club2") == 0)
        return bMask ? "#ff0000" : "grey_dark";
    return bMask ? "key" : colour;
}

// A pen on one 32 x 32 cell of a sheet: icon nIcon's row, frame nFrame's
// column, lifted by dy.
SheetPen iconPen(DrawingSheet& sheet, int nIcon, int nFrame, bool bMask, int dy = 0)
{
    return SheetPen(sheet, nFrame * kCell, nIcon * kCell + dy,
                    [bMask](const char* colour) { return iconColour(colour, bMask); });
}

// A filled polygon with its one-pixel dark outline.
void shape(SheetPen& p, const char* colour, std::initializer_list<int> xy)
{
    p.poly(colour, xy);
    const int n = static_cast<int>(xy.size() / 2);
    const int* v = xy.begin();
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        p.line(v[2 * i], v[2 * i + 1], v[2 * j], v[2 * j + 1], "outline");
    }
}

// Two wisps of steam rising from about y and fading out at the top.
void steam(SheetPen& p, int x, int y, int nFrame)
{
    for (int k = 0; k < 2; ++k) {
        const int rise = (2 * nFrame + 4 * k) % 8;
        const int sx = x + 5 * k + (nFrame + k) % 2;
        p.line(sx, y - rise, sx + 1, y - rise - 2, "silver");
        p.line(sx + 1, y - rise - 2, sx, y - rise - 4, "silver");
    }
}

// ---- merchandise, drawn the same on the icon and the mask sheets ----

void shirt(SheetPen& p)
{
    shape(p, "club1", {9, 5, 13, 3, 19, 3, 23, 5, 30, 10, 27, 16, 23, 13, 23, 29, 9, 29, 9, 13, 5, 16, 2, 10});
    shape(p, "club2", {13, 3, 19, 3, 16, 8});
    p.line(27, 16, 30, 10, "club2", 2);
    p.line(2, 10, 5, 16, "club2", 2);
    p.rect(18, 10, 3, 3, "gold");
}

void shorts(SheetPen& p)
{
    shape(p, "club1", {6, 8, 26, 8, 28, 27, 18, 27, 16, 17, 14, 27, 4, 27});
    p.rect(7, 9, 19, 3, "club2");
    p.line(6, 12, 26, 12, "outline");
}

void scarf(SheetPen& p, int nFrame)
{
    p.bands(3, 11, 26, 10, 4, "club1", "club2");
    p.frame(3, 11, 26, 10, "outline");
    // The fringes sway.
    const int sway = nFrame % 2 == 0 ? 0 : (nFrame == 1 ? 1 : -1);
    for (int x : {4, 7, 10})
        p.line(x, 21, x + sway, 26, "outline");
    for (int x : {22, 25, 28})
        p.line(x, 21, x + sway, 26, "outline");
}

void hat(SheetPen& p)
{
    shape(p, "club1", {7, 22, 8, 15, 12, 10, 16, 9, 20, 10, 24, 15, 25, 22});
    p.box(6, 21, 21, 5, "club2", "outline");
    p.ellipse(13, 3, 7, 7, "club2");
    p.ring(13, 3, 7, 7, "outline");
}

void mug(SheetPen& p)
{
    p.ring(18, 13, 10, 10, "outline", 3);
    p.ring(19, 14, 8, 8, "grey", 1);
    p.rect(7, 9, 15, 19, "club1");
    p.rect(7, 15, 15, 4, "club2");
    p.frame(7, 9, 15, 19, "outline");
    p.rect(8, 10, 13, 2, "silver");
}

void poster(SheetPen& p)
{
    p.rect(6, 3, 20, 26, "text_light");
    p.rect(8, 5, 16, 14, "club1");
    shape(p, "club2", {8, 15, 23, 5, 23, 9, 8, 19});
    p.frame(6, 3, 20, 26, "outline");
    p.line(9, 22, 22, 22, "grey_dark");
    p.line(9, 25, 18, 25, "grey_dark");
}

void pennant(SheetPen& p, int nFrame)
{
    const int wave = kBob[nFrame];
    p.line(6, 3, 6, 29, "grey_dark", 2);
    shape(p, "gold", {8, 4, 28, 11 - wave, 8, 17});
    shape(p, "navy", {8, 8, 18, 11 - wave / 2, 8, 13});
}

void video(SheetPen& p, int nFrame)
{
    p.box(3, 8, 26, 17, "grey_dark", "outline");
    p.rect(6, 10, 20, 5, "text_light");
    p.rect(13, 17, 6, 4, "navy");
    // The reels turn: one spoke each, a quarter turn a frame.
    static const int kSpoke[kProductIconFrames][4] = {{-2, 0, 2, 0}, {-1, -1, 1, 1}, {0, -2, 0, 2}, {1, -1, -1, 1}};
    for (int cx : {10, 22}) {
        p.ellipse(cx - 3, 16, 7, 7, "silver");
        p.ring(cx - 3, 16, 7, 7, "outline");
        const int* s = kSpoke[nFrame];
        p.line(cx + s[0], 19 + s[1], cx + s[2], 19 + s[3], "outline");
    }
}

void ball(SheetPen& p, int nFrame)
{
    p.ellipse(5, 5, 22, 22, "white");
    p.ring(5, 5, 22, 22, "outline");
    // The ball turns: its patches move across.
    const int dx = kBob[nFrame] + 1;
    shape(p, "text_dark", {16 + dx, 11, 21 + dx, 14, 19 + dx, 20, 13 + dx, 20, 11 + dx, 14});
    p.rect(7, 14, 2, 4, "text_dark");
    p.rect(24, 14, 2, 4, "text_dark");
    p.rect(14, 6, 4, 2, "text_dark");
}

// ---- catering ----

void pie(SheetPen& p, int nFrame)
{
    shape(p, "gold_dark", {5, 18, 27, 18, 24, 28, 8, 28});
    p.ellipse(5, 12, 22, 10, "gold");
    p.ring(5, 12, 22, 10, "outline");
    p.line(11, 17, 13, 15, "gold_dark");
    p.line(19, 15, 21, 17, "gold_dark");
    steam(p, 11, 10, nFrame);
}

void burger(SheetPen& p, int nFrame)
{
    p.box(6, 23, 20, 5, "gold_dark", "outline");
    p.box(5, 19, 22, 4, "brown", "outline");
    p.line(5, 18, 26, 18, "pitch_light", 2);
    shape(p, "gold", {6, 17, 7, 13, 10, 10, 16, 9, 22, 10, 25, 13, 26, 17});
    p.rect(11, 12, 1, 1, "text_light");
    p.rect(16, 11, 1, 1, "text_light");
    p.rect(20, 13, 1, 1, "text_light");
    steam(p, 12, 7, nFrame);
}

void hotDrink(SheetPen& p, int nFrame)
{
    shape(p, "text_light", {8, 12, 24, 12, 22, 29, 10, 29});
    p.rect(9, 17, 14, 5, "slate");
    p.box(7, 10, 18, 3, "grey_dark", "outline");
    steam(p, 12, 8, nFrame);
}

void coldDrink(SheetPen& p, int nFrame)
{
    shape(p, "steel", {9, 10, 23, 10, 21, 29, 11, 29});
    shape(p, "gold", {10, 14, 22, 14, 21, 28, 11, 28});
    p.line(18, 3, 16, 13, "text_light", 2);
    // Bubbles rise through the drink.
    for (int k = 0; k < 2; ++k) {
        const int y = 26 - (4 * nFrame + 6 * k) % 12;
        p.rect(13 + 5 * k, y, 2, 2, "text_light");
    }
}

void programme(SheetPen& p, int nFrame)
{
    p.box(7, 4, 18, 24, "navy", "outline");
    p.rect(9, 7, 14, 4, "gold");
    for (int y : {14, 17, 20})
        p.line(9, y, 22, y, "text_light");
    // The corner of the cover lifts and falls.
    const int fold = -2 * kBob[nFrame];
    if (fold > 0)
        shape(p, "text_light", {24 - fold, 27, 24, 27 - fold, 24, 27});
}

void parking(SheetPen& p, int nFrame)
{
    p.line(16, 23, 16, 29, "grey_dark", 2);
    p.box(5, 3, 22, 20, "slate", "outline");
    // The sign's inner border blinks.
    if (nFrame < 2)
        p.frame(7, 5, 18, 16, "gold");
    p.rect(12, 7, 3, 12, "text_light");
    p.rect(15, 7, 4, 2, "text_light");
    p.rect(18, 9, 2, 3, "text_light");
    p.rect(15, 12, 4, 2, "text_light");
}

void meal(SheetPen& p, int nFrame)
{
    p.ellipse(6, 12, 20, 14, "text_light");
    p.ring(6, 12, 20, 14, "outline");
    p.ring(10, 15, 12, 8, "silver");
    p.ellipse(12, 16, 8, 6, "brown");
    p.line(3, 10, 3, 27, "silver", 2);
    p.line(2, 10, 2, 14, "silver");
    p.line(4, 10, 4, 14, "silver");
    p.line(29, 10, 29, 27, "silver", 2);
    steam(p, 13, 14, nFrame);
}

void merchandise(SheetPen& p, int nIcon, int nFrame)
{
    switch (nIcon) {
    case 0:
    case 1:
        shirt(p);
        break;
    case 2:
        shorts(p);
        break;
    case 3:
        scarf(p, nFrame);
        break;
    case 4:
        hat(p);
        break;
    case 5:
        mug(p);
        break;
    case 6:
        poster(p);
        break;
    case 7:
        pennant(p, nFrame);
        break;
    case 8:
        video(p, nFrame);
        break;
    default:
        ball(p, nFrame);
        break;
    }
}

void catering(SheetPen& p, int nIcon, int nFrame)
{
    using Draw = void (*)(SheetPen&, int);
    static const Draw kDraw[kCateringIcons] = {pie, burger, hotDrink, coldDrink, programme, parking, meal};
    kDraw[nIcon](p, nFrame);
}

DrawingSheet makeSheet(const char* pszName, int nIcons)
{
    DrawingSheet sheet;
    sheet.name = pszName;
    sheet.width = kSheetWidth;
    sheet.height = nIcons * kCell;
    sheet.commands.emplace_back("fill key");
    return sheet;
}

}  // namespace

std::vector<DrawingSheet> productIconSheets()
{
    DrawingSheet merch = makeSheet("MCMerch.bmp", kMerchandiseIcons);
    DrawingSheet masks = makeSheet("MCMasks.bmp", kMaskedIcons);
    DrawingSheet cater = makeSheet("MCCater.bmp", kCateringIcons);
    for (int f = 0; f < kProductIconFrames; ++f) {
        for (int i = 0; i < kMerchandiseIcons; ++i) {
            // The pennant, the video and the ball move in their own way.
            const int dy = i < 7 ? kBob[f] : 0;
            SheetPen icon = iconPen(merch, i, f, false, dy);
            merchandise(icon, i, f);
            if (i < kMaskedIcons) {
                SheetPen mask = iconPen(masks, i, f, true, dy);
                merchandise(mask, i, f);
            }
        }
        for (int i = 0; i < kCateringIcons; ++i) {
            SheetPen icon = iconPen(cater, i, f, false);
            catering(icon, i, f);
        }
    }
    return {merch, cater, masks};
}

}  // namespace tools
