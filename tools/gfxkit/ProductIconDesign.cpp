#include "tools/gfxkit/ProductIconDesign.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace tools {

namespace {

constexpr int kCell = kProductIconSize;
constexpr int kSheetWidth = kCell * kProductIconFrames;
// Merchandise bobs gently: the glyph's lift in each frame.
constexpr int kBob[kProductIconFrames] = {0, -1, -2, -1};

// Draws into one 32 x 32 cell of a sheet. The club's colours are named
// "club1" and "club2": on the icon sheets they stand in neutral greys (the
// screen paints the club's colours over them), on the mask sheet they are
// white and red and every other colour is the transparent key, so that
// whatever the icon draws over a club-coloured part keeps its own colour.
class Pen {
public:
    Pen(DrawingSheet& sheet, int nIcon, int nFrame, bool bMask, int dy = 0)
        : m_sheet(sheet), m_ox(nFrame * kCell), m_oy(nIcon * kCell + dy), m_bMask(bMask)
    {
    }

    void rect(int x, int y, int w, int h, const char* colour)
    {
        add("rect %d %d %d %d %s", m_ox + x, m_oy + y, w, h, c(colour));
    }
    void frame(int x, int y, int w, int h, const char* colour)
    {
        add("frame %d %d %d %d %s", m_ox + x, m_oy + y, w, h, c(colour));
    }
    void line(int x0, int y0, int x1, int y1, const char* colour, int t = 1)
    {
        add("line %d %d %d %d %s %d", m_ox + x0, m_oy + y0, m_ox + x1, m_oy + y1, c(colour), t);
    }
    void ellipse(int x, int y, int w, int h, const char* colour)
    {
        add("ellipse %d %d %d %d %s", m_ox + x, m_oy + y, w, h, c(colour));
    }
    void ring(int x, int y, int w, int h, const char* colour, int t = 1)
    {
        add("ring %d %d %d %d %s %d", m_ox + x, m_oy + y, w, h, c(colour), t);
    }
    void bands(int x, int y, int w, int h, int size, const char* first, const char* second)
    {
        // Two names in one line: the mapping hands back one of three fixed
        // texts, so both are copied before the line is made.
        const std::string a = c(first), b = c(second);
        add("bands %d %d %d %d %d %s %s vertical", m_ox + x, m_oy + y, w, h, size, a.c_str(), b.c_str());
    }
    // A filled polygon with its one-pixel dark outline.
    void shape(const char* colour, std::initializer_list<int> xy)
    {
        std::string command = std::string("poly ") + c(colour);
        for (auto it = xy.begin(); it != xy.end(); it += 2)
            command += " " + std::to_string(m_ox + *it) + " " + std::to_string(m_oy + *(it + 1));
        m_sheet.commands.push_back(command);
        const int n = static_cast<int>(xy.size() / 2);
        const int* p = xy.begin();
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            line(p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1], "outline");
        }
    }

private:
    const char* c(const char* colour) const
    {
        if (std::strcmp(colour, "club1") == 0)
            return m_bMask ? "#ffffff" : "silver";
        if (std::strcmp(colour, "club2") == 0)
            return m_bMask ? "#ff0000" : "grey_dark";
        return m_bMask ? "key" : colour;
    }
    __attribute__((format(printf, 2, 3))) void add(const char* format, ...)
    {
        char text[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_sheet.commands.emplace_back(text);
    }

    DrawingSheet& m_sheet;
    int m_ox;
    int m_oy;
    bool m_bMask;
};

// Two wisps of steam rising from about y and fading out at the top.
void steam(Pen& p, int x, int y, int nFrame)
{
    for (int k = 0; k < 2; ++k) {
        const int rise = (2 * nFrame + 4 * k) % 8;
        const int sx = x + 5 * k + (nFrame + k) % 2;
        p.line(sx, y - rise, sx + 1, y - rise - 2, "silver");
        p.line(sx + 1, y - rise - 2, sx, y - rise - 4, "silver");
    }
}

// ---- merchandise, drawn the same on the icon and the mask sheets ----

void shirt(Pen& p)
{
    p.shape("club1", {9, 5, 13, 3, 19, 3, 23, 5, 30, 10, 27, 16, 23, 13, 23, 29, 9, 29, 9, 13, 5, 16, 2, 10});
    p.shape("club2", {13, 3, 19, 3, 16, 8});
    p.line(27, 16, 30, 10, "club2", 2);
    p.line(2, 10, 5, 16, "club2", 2);
    p.rect(18, 10, 3, 3, "gold");
}

void shorts(Pen& p)
{
    p.shape("club1", {6, 8, 26, 8, 28, 27, 18, 27, 16, 17, 14, 27, 4, 27});
    p.rect(7, 9, 19, 3, "club2");
    p.line(6, 12, 26, 12, "outline");
}

void scarf(Pen& p, int nFrame)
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

void hat(Pen& p)
{
    p.shape("club1", {7, 22, 8, 15, 12, 10, 16, 9, 20, 10, 24, 15, 25, 22});
    p.rect(6, 21, 21, 5, "club2");
    p.frame(6, 21, 21, 5, "outline");
    p.ellipse(13, 3, 7, 7, "club2");
    p.ring(13, 3, 7, 7, "outline");
}

void mug(Pen& p)
{
    p.ring(18, 13, 10, 10, "outline", 3);
    p.ring(19, 14, 8, 8, "grey", 1);
    p.rect(7, 9, 15, 19, "club1");
    p.rect(7, 15, 15, 4, "club2");
    p.frame(7, 9, 15, 19, "outline");
    p.rect(8, 10, 13, 2, "silver");
}

void poster(Pen& p)
{
    p.rect(6, 3, 20, 26, "text_light");
    p.rect(8, 5, 16, 14, "club1");
    p.shape("club2", {8, 15, 23, 5, 23, 9, 8, 19});
    p.frame(6, 3, 20, 26, "outline");
    p.line(9, 22, 22, 22, "grey_dark");
    p.line(9, 25, 18, 25, "grey_dark");
}

void pennant(Pen& p, int nFrame)
{
    const int wave = kBob[nFrame];
    p.line(6, 3, 6, 29, "grey_dark", 2);
    p.shape("gold", {8, 4, 28, 11 - wave, 8, 17});
    p.shape("navy", {8, 8, 18, 11 - wave / 2, 8, 13});
}

void video(Pen& p, int nFrame)
{
    p.rect(3, 8, 26, 17, "grey_dark");
    p.frame(3, 8, 26, 17, "outline");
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

void ball(Pen& p, int nFrame)
{
    p.ellipse(5, 5, 22, 22, "white");
    p.ring(5, 5, 22, 22, "outline");
    // The ball turns: its patches move across.
    const int dx = kBob[nFrame] + 1;
    p.shape("text_dark", {16 + dx, 11, 21 + dx, 14, 19 + dx, 20, 13 + dx, 20, 11 + dx, 14});
    p.rect(7, 14, 2, 4, "text_dark");
    p.rect(24, 14, 2, 4, "text_dark");
    p.rect(14, 6, 4, 2, "text_dark");
}

// ---- catering ----

void pie(Pen& p, int nFrame)
{
    p.shape("gold_dark", {5, 18, 27, 18, 24, 28, 8, 28});
    p.ellipse(5, 12, 22, 10, "gold");
    p.ring(5, 12, 22, 10, "outline");
    p.line(11, 17, 13, 15, "gold_dark");
    p.line(19, 15, 21, 17, "gold_dark");
    steam(p, 11, 10, nFrame);
}

void burger(Pen& p, int nFrame)
{
    p.rect(6, 23, 20, 5, "gold_dark");
    p.frame(6, 23, 20, 5, "outline");
    p.rect(5, 19, 22, 4, "brown");
    p.frame(5, 19, 22, 4, "outline");
    p.line(5, 18, 26, 18, "pitch_light", 2);
    p.shape("gold", {6, 17, 7, 13, 10, 10, 16, 9, 22, 10, 25, 13, 26, 17});
    p.rect(11, 12, 1, 1, "text_light");
    p.rect(16, 11, 1, 1, "text_light");
    p.rect(20, 13, 1, 1, "text_light");
    steam(p, 12, 7, nFrame);
}

void hotDrink(Pen& p, int nFrame)
{
    p.shape("text_light", {8, 12, 24, 12, 22, 29, 10, 29});
    p.rect(9, 17, 14, 5, "slate");
    p.rect(7, 10, 18, 3, "grey_dark");
    p.frame(7, 10, 18, 3, "outline");
    steam(p, 12, 8, nFrame);
}

void coldDrink(Pen& p, int nFrame)
{
    p.shape("steel", {9, 10, 23, 10, 21, 29, 11, 29});
    p.shape("gold", {10, 14, 22, 14, 21, 28, 11, 28});
    p.line(18, 3, 16, 13, "text_light", 2);
    // Bubbles rise through the drink.
    for (int k = 0; k < 2; ++k) {
        const int y = 26 - (4 * nFrame + 6 * k) % 12;
        p.rect(13 + 5 * k, y, 2, 2, "text_light");
    }
}

void programme(Pen& p, int nFrame)
{
    p.rect(7, 4, 18, 24, "navy");
    p.frame(7, 4, 18, 24, "outline");
    p.rect(9, 7, 14, 4, "gold");
    for (int y : {14, 17, 20})
        p.line(9, y, 22, y, "text_light");
    // The corner of the cover lifts and falls.
    const int fold = -2 * kBob[nFrame];
    if (fold > 0)
        p.shape("text_light", {24 - fold, 27, 24, 27 - fold, 24, 27});
}

void parking(Pen& p, int nFrame)
{
    p.line(16, 23, 16, 29, "grey_dark", 2);
    p.rect(5, 3, 22, 20, "slate");
    p.frame(5, 3, 22, 20, "outline");
    // The sign's inner border blinks.
    if (nFrame < 2)
        p.frame(7, 5, 18, 16, "gold");
    p.rect(12, 7, 3, 12, "text_light");
    p.rect(15, 7, 4, 2, "text_light");
    p.rect(18, 9, 2, 3, "text_light");
    p.rect(15, 12, 4, 2, "text_light");
}

void meal(Pen& p, int nFrame)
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

void merchandise(Pen& p, int nIcon, int nFrame)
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

void catering(Pen& p, int nIcon, int nFrame)
{
    using Draw = void (*)(Pen&, int);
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
            Pen icon(merch, i, f, false, dy);
            merchandise(icon, i, f);
            if (i < kMaskedIcons) {
                Pen mask(masks, i, f, true, dy);
                merchandise(mask, i, f);
            }
        }
        for (int i = 0; i < kCateringIcons; ++i) {
            Pen icon(cater, i, f, false);
            catering(icon, i, f);
        }
    }
    return {merch, cater, masks};
}

}  // namespace tools
