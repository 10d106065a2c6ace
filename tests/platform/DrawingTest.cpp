/*
 * Checks, pixel by pixel, what lines, shapes, text and bitmap copies leave on a surface, and how
 * UTF-8 text turns into a single-byte set. The drawing tests share a fixture of one small black
 * surface with a device context over it: a test selects pens, brushes or fonts into the context,
 * draws, and reads pixels back. Selections and modes last from one step to the next, so a test
 * that draws again wipes the surface or moves to unused pixels, and sets the modes it relies on.
 * The conversion test needs no surface and compares strings from a table.
 */
#include "platform/DeviceContext.h"
#include "platform/Font.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <string>

namespace {

// White drawn on the fixture's surface does not read back as this value. Red and blue keep five
// bits and green six, so 255 comes back as 31 * 8 = 248 or 63 * 4 = 252, and the checks expect
// (248, 252, 248).
constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);
constexpr plat::COLORREF kBlack = plat::RGB(0, 0, 0);

// GoogleTest builds a new fixture for each test, so pixels, selected objects and modes never pass
// from one test to another.
class Drawing : public ::testing::Test {
protected:
    // The null rectangle fills the whole surface, which gives Lit its black starting point.
    Drawing() : m_surface(64, 48), m_dc(&m_surface) { m_surface.fill(nullptr, 0); }
    // Anything but pure black counts as lit, so a coloured background is lit too. Tests that look
    // for gaps need a transparent background or must compare colours.
    bool Lit(int x, int y) { return m_dc.getPixel(x, y) != kBlack; }
    // Must stay declared before m_dc, which is constructed with its address and has to be
    // destroyed first.
    plat::Surface m_surface;
    plat::DeviceContext m_dc;
};

TEST_F(Drawing, LinesLeaveOutTheirEndPixel)
{
    // A line from (2, 2) to (6, 2) lights x = 2 to 5. The current position still moves on to (6,
    // 2), so the next lineTo starts there and lights the pixel the first one left out.
    plat::Pen pen(plat::PS_SOLID, 1, kWhite);
    m_dc.selectPen(&pen);
    m_dc.moveTo(2, 2);
    m_dc.lineTo(6, 2);
    EXPECT_TRUE(Lit(2, 2));
    EXPECT_TRUE(Lit(5, 2));
    EXPECT_FALSE(Lit(6, 2));
    m_dc.lineTo(6, 6);  // joined lines draw the corner once
    EXPECT_TRUE(Lit(6, 2));
    EXPECT_FALSE(Lit(6, 6));
    m_dc.moveTo(10, 10);
    m_dc.lineTo(14, 14);
    EXPECT_TRUE(Lit(13, 13));
    EXPECT_FALSE(Lit(14, 14));
}

TEST_F(Drawing, StyledPensDrawTheirPatterns)
{
    struct Case {
        int style;
        // Also the length of the first dash: with 3, pixels 0 to 2 are lit and pixel 3 is dark.
        int firstGap;  // the first unlit pixel along the line
    };
    for (const Case c : {Case{plat::PS_DASH, 18}, Case{plat::PS_DOT, 3}, Case{plat::PS_DASHDOT, 9}}) {
        m_surface.fill(nullptr, 0);
        plat::Pen pen(c.style, 1, kWhite);
        m_dc.selectPen(&pen);
        // With an opaque background the gaps would be painted, and Lit could not tell them from
        // dashes.
        m_dc.setBkMode(plat::TRANSPARENT);
        m_dc.moveTo(0, 5);
        m_dc.lineTo(60, 5);
        for (int x = 0; x < c.firstGap; ++x)
            EXPECT_TRUE(Lit(x, 5)) << c.style << " at " << x;
        EXPECT_FALSE(Lit(c.firstGap, 5)) << c.style;
        // The pen ends with this pass of the loop, so the context has to let go of it first.
        m_dc.selectPen(nullptr);
    }
    // Opaque background fills the gaps with the background colour.
    plat::Pen dot(plat::PS_DOT, 1, kWhite);
    m_dc.selectPen(&dot);
    m_dc.setBkMode(plat::OPAQUE);
    m_dc.setBkColor(plat::RGB(255, 0, 0));
    m_dc.moveTo(0, 9);
    m_dc.lineTo(10, 9);
    // x = 3 is the dotted pen's first gap, as in the table above, and now shows the background
    // red, cut to five bits.
    EXPECT_EQ(m_dc.getPixel(3, 9), plat::RGB(248, 0, 0));
}

TEST_F(Drawing, RectanglesAndEllipsesStayInsideLeftToRightMinusOne)
{
    std::unique_ptr<plat::Brush> red(plat::Brush::createSolid(plat::RGB(255, 0, 0)));
    plat::Pen white(plat::PS_SOLID, 1, kWhite);
    m_dc.selectBrush(red.get());
    m_dc.selectPen(&white);
    // The right and bottom edges are exclusive: (2, 2, 8, 6) covers columns 2 to 7 and rows 2 to
    // 5, with the white outline on the outermost of these and the red fill inside.
    m_dc.rectangle(2, 2, 8, 6);
    EXPECT_EQ(m_dc.getPixel(2, 2), plat::RGB(248, 252, 248));
    EXPECT_EQ(m_dc.getPixel(7, 5), plat::RGB(248, 252, 248));
    EXPECT_EQ(m_dc.getPixel(4, 4), plat::RGB(248, 0, 0));
    EXPECT_FALSE(Lit(8, 4));
    EXPECT_FALSE(Lit(4, 6));
    // Without a pen the fill stops one pixel short.
    m_dc.selectPen(plat::Pen::null());
    // The same size of box as before, 6 x 4, now fills only columns 20 to 24 and rows 2 to 4.
    m_dc.rectangle(20, 2, 26, 6);
    EXPECT_TRUE(Lit(24, 4));
    EXPECT_FALSE(Lit(25, 4));
    EXPECT_FALSE(Lit(24, 5));
    // A box of 7 x 5: the ellipse reaches each edge at its middle, not the corners.
    m_dc.selectPen(&white);
    // Columns 30 to 36 and rows 10 to 14, so the middle is (33, 12).
    m_dc.ellipse(30, 10, 37, 15);
    EXPECT_TRUE(Lit(30, 12));
    EXPECT_TRUE(Lit(36, 12));
    EXPECT_TRUE(Lit(33, 10));
    EXPECT_TRUE(Lit(33, 14));
    EXPECT_FALSE(Lit(30, 10));
    EXPECT_FALSE(Lit(37, 12));
    EXPECT_FALSE(Lit(33, 15));
    EXPECT_EQ(m_dc.getPixel(33, 12), plat::RGB(248, 0, 0));
    // Hollow brush: only the outline.
    m_dc.selectBrush(plat::Brush::hollow());
    m_dc.rectangle(40, 20, 50, 30);
    EXPECT_FALSE(Lit(45, 25));
    EXPECT_TRUE(Lit(49, 29));
}

TEST_F(Drawing, HatchedBrushesDrawLinesAndRespectTheBackgroundMode)
{
    std::unique_ptr<plat::Brush> cross(plat::Brush::createHatch(plat::HS_CROSS, kWhite));
    m_dc.setBkMode(plat::TRANSPARENT);
    m_dc.fillRect(plat::Rect{0, 0, 16, 16}, cross.get());
    // Column 0 and row 8 carry hatch lines, while (3, 3) lies between lines and stays black
    // because the mode is transparent.
    EXPECT_TRUE(Lit(0, 3));
    EXPECT_TRUE(Lit(3, 8));
    EXPECT_FALSE(Lit(3, 3));
    std::unique_ptr<plat::Brush> diagonal(plat::Brush::createHatch(plat::HS_DIAGCROSS, kWhite));
    m_dc.setBkMode(plat::OPAQUE);
    m_dc.setBkColor(plat::RGB(0, 0, 255));
    m_dc.fillRect(plat::Rect{16, 0, 32, 16}, diagonal.get());
    // Counted from the rectangle's left edge at 16, this is pixel (1, 1), on a diagonal. Its
    // neighbour (2, 1) is on neither diagonal and takes the background colour.
    EXPECT_EQ(m_dc.getPixel(17, 1), plat::RGB(248, 252, 248));
    EXPECT_EQ(m_dc.getPixel(18, 1), plat::RGB(0, 0, 248));
}

TEST_F(Drawing, FontsFollowHeightAndWeightRules)
{
    // A positive height asks for the whole cell, a negative one for the em alone, which leaves the
    // cell to come out taller.
    std::unique_ptr<plat::Font> cell(plat::Font::create(18, 400, "Arial"));
    std::unique_ptr<plat::Font> em(plat::Font::create(-18, 400, "Arial"));
    // Weights 550 and 551 sit on either side of the step to bold. There is nothing between: 550
    // measures exactly like 400.
    std::unique_ptr<plat::Font> light(plat::Font::create(18, 550, "Arial"));
    std::unique_ptr<plat::Font> heavy(plat::Font::create(18, 551, "Arial"));
    ASSERT_TRUE(cell && em && light && heavy);
    EXPECT_EQ(cell->cellHeight(), 18);
    EXPECT_GT(em->cellHeight(), 18);  // the em is 18: the cell is taller
    EXPECT_FALSE(light->bold());
    EXPECT_TRUE(heavy->bold());
    const char* text = "Corravin United";
    EXPECT_GT(heavy->textWidth(text, 15), light->textWidth(text, 15));
    EXPECT_EQ(light->textWidth(text, 15), cell->textWidth(text, 15));
    // Widths simply add up, with no kerning between the pair.
    EXPECT_EQ(cell->textWidth("ab", 2), cell->textWidth("a", 1) + cell->textWidth("b", 1));
}

TEST_F(Drawing, TextIsPlacedByItsCellAndDrawnWithoutBlending)
{
    std::unique_ptr<plat::Font> font(plat::Font::create(16, 700, "Arial"));
    m_dc.selectFont(font.get());
    m_dc.setTextColor(kWhite);
    m_dc.setBkMode(plat::TRANSPARENT);
    plat::Size size;
    ASSERT_TRUE(m_dc.getTextExtentPoint("Go", 2, &size));
    EXPECT_EQ(size.cy, 16);
    m_dc.setTextAlign(plat::TA_RIGHT);
    // With right alignment x = 60 is the exclusive right edge, so the cell spans 60 - size.cx to
    // 59 across and rows 20 to 35 down.
    m_dc.textOut(60, 20, "Go");
    int lit = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const plat::COLORREF c = m_dc.getPixel(x, y);
            if (c == kBlack)
                continue;
            EXPECT_EQ(c, plat::RGB(248, 252, 248)) << "blended pixel at " << x << "," << y;
            EXPECT_TRUE(x >= 60 - size.cx && x < 60 && y >= 20 && y < 36) << x << "," << y;
            ++lit;
        }
    // Keeps the loop from passing on an empty picture.
    EXPECT_GT(lit, 20);
    // Opaque text fills its cell with the background colour.
    m_surface.fill(nullptr, 0);
    m_dc.setTextAlign(plat::TA_LEFT | plat::TA_TOP);
    m_dc.setBkMode(plat::OPAQUE);
    m_dc.setBkColor(plat::RGB(0, 0, 255));
    m_dc.textOut(2, 2, "Go");
    EXPECT_EQ(m_dc.getPixel(2, 2), plat::RGB(0, 0, 248));
    // The last pixel of the cell, right and bottom: row 2 + 15 = 17. One column further must still
    // be black.
    EXPECT_EQ(m_dc.getPixel(2 + size.cx - 1, 2 + 15), plat::RGB(0, 0, 248));
    EXPECT_FALSE(Lit(2 + size.cx, 2));
}

TEST_F(Drawing, RotatedTextTurnsEachPixelOfTheFlatTextAboutItsPoint)
{
    std::unique_ptr<plat::Font> font(plat::Font::create(12, 300, "Arial"));
    m_dc.selectFont(font.get());
    m_dc.setTextColor(kWhite);
    m_dc.setBkMode(plat::TRANSPARENT);
    // This flat copy at the origin is the reference: its lit pixels are collected, and each must
    // turn up again at its turned place.
    m_dc.textOut(0, 0, "Pg");
    plat::Size size;
    ASSERT_TRUE(m_dc.getTextExtentPoint("Pg", 2, &size));
    std::vector<std::pair<int, int>> flat;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (Lit(x, y))
                flat.emplace_back(x, y);
    ASSERT_GT(flat.size(), 10u);
    struct Case {
        int degrees;
        uint32_t align;
        // Where the flat pixel (x, y) lands.
        std::function<std::pair<int, int>(int, int)> turned;
    };
    // At 90 degrees the text runs upwards from (20, 30), so flat pixel (3, 2) lands on (22, 27).
    // Right alignment moves it size.cx down, so that the text ends at the point. At 270 degrees it
    // runs downwards from (40, 10), and (3, 2) lands on (38, 13).
    const Case cases[] = {
        {90, plat::TA_LEFT, [](int x, int y) { return std::make_pair(20 + y, 30 - x); }},
        {90, plat::TA_RIGHT, [&](int x, int y) { return std::make_pair(20 + y, 30 + size.cx - x); }},
        {270, plat::TA_LEFT, [](int x, int y) { return std::make_pair(40 - y, 10 + x); }},
    };
    for (const Case& c : cases) {
        m_surface.fill(nullptr, 0);
        m_dc.setTextAlign(c.align);
        const bool bRightAngle = c.degrees == 270;
        // These points must agree with the ones written into the table's functions: (40, 10) for
        // 270 degrees, (20, 30) otherwise.
        ASSERT_TRUE(m_dc.textOutRotated(bRightAngle ? 40 : 20, bRightAngle ? 10 : 30, c.degrees, "Pg"));
        int lit = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                lit += Lit(x, y);
        // Equal counts, together with every flat pixel found at its own target below, leave no
        // room for stray or missing pixels.
        EXPECT_EQ(lit, static_cast<int>(flat.size())) << c.degrees << " " << c.align;
        for (const auto& [x, y] : flat) {
            const auto [tx, ty] = c.turned(x, y);
            EXPECT_TRUE(Lit(tx, ty)) << c.degrees << " " << c.align << ": " << x << "," << y;
        }
    }
    // An angle of 45 degrees is refused with false.
    EXPECT_FALSE(m_dc.textOutRotated(20, 20, 45, "Pg"));
}

TEST_F(Drawing, DrawTextMeasuresWrapsAndCentres)
{
    std::unique_ptr<plat::Font> font(plat::Font::create(15, 400, "Arial"));
    m_dc.selectFont(font.get());
    const char* text = "Save the game before you quit";
    plat::Rect rc{4, 4, 100, 100};
    // DT_CALCRECT measures without drawing and writes the result into rc. The height is whole
    // lines of 15 pixels, so two lines give 30 and a bottom of 34.
    const int height = m_dc.drawText(text, -1, &rc, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_CENTER | plat::DT_NOPREFIX);
    EXPECT_EQ(height % 15, 0);
    EXPECT_GE(height, 30);  // too wide for one line of 96 pixels
    EXPECT_EQ(rc.bottom, 4 + height);
    EXPECT_LE(rc.right, 100);
    plat::Size whole;
    m_dc.getTextExtentPoint(text, -1, &whole);
    EXPECT_GT(whole.cx, 96);
    // Without DT_NOPREFIX an ampersand is not drawn; "&&" is one ampersand.
    plat::Rect one{0, 0, 200, 20};
    m_dc.drawText("A&&B", -1, &one, plat::DT_CALCRECT | plat::DT_SINGLELINE);
    plat::Size amp;
    m_dc.getTextExtentPoint("A&B", -1, &amp);
    // The rectangle starts at 0, so its right edge is the measured width.
    EXPECT_EQ(one.right, amp.cx);
    // Drawing stays inside the rectangle.
    m_dc.setTextColor(kWhite);
    m_dc.setBkMode(plat::TRANSPARENT);
    plat::Rect clip{10, 10, 30, 20};
    // The rectangle is 20 x 10, smaller than the text both ways: the 15-pixel line has to be cut
    // at the bottom as well as on the right.
    m_dc.drawText("Wide text that runs on", -1, &clip, plat::DT_LEFT | plat::DT_NOPREFIX);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (Lit(x, y)) {
                EXPECT_TRUE(x >= 10 && x < 30 && y >= 10 && y < 20) << x << "," << y;
            }
}

TEST_F(Drawing, BitmapsStretchOntoSurfacesWithTheKeyExact)
{
    plat::BitmapInfoHeader header;
    header.width = 2;
    header.height = 2;
    std::unique_ptr<plat::Bitmap> bitmap(plat::Bitmap::create(header));
    ASSERT_NE(bitmap, nullptr);
    bitmap->setColorAt(0, 0, plat::RGB(255, 0, 255));
    bitmap->setColorAt(1, 0, plat::RGB(10, 200, 30));
    bitmap->setColorAt(0, 1, kWhite);
    // A context without a surface of its own serves as the source of the copy. The bitmap is
    // declared earlier and so outlives it.
    plat::DeviceContext memory;
    memory.selectBitmap(bitmap.get());
    // Doubling turns each source pixel into a 2 x 2 block: (0, 0) and (1, 1) both come from source
    // (0, 0), (3, 0) from (1, 0), and (0, 3) from (0, 1).
    ASSERT_TRUE(m_dc.stretchBlt(0, 0, 4, 4, memory, 0, 0, 2, 2));
    EXPECT_EQ(m_surface.pixel(0, 0), 0xF81F);
    EXPECT_EQ(m_surface.pixel(1, 1), 0xF81F);
    EXPECT_EQ(m_surface.pixel(3, 0), plat::colorToPixel(plat::RGB(10, 200, 30), plat::PixelFormat::Rgb565));
    EXPECT_EQ(m_surface.pixel(0, 3), 0xFFFF);
    plat::Surface s555(1, 1, plat::PixelFormat::Rgb555);
    plat::DeviceContext dc555(&s555);
    dc555.setPixel(0, 0, plat::RGB(255, 0, 255));
    // Full red and blue with no green again, but red now sits one bit lower: 31 * 1024 + 31 =
    // 0x7C1F, against 0xF81F above.
    EXPECT_EQ(s555.pixel(0, 0), 0x7C1F);
    // Bad headers make no bitmap.
    header.bitCount = 8;
    EXPECT_EQ(plat::Bitmap::create(header), nullptr);
    header.bitCount = 24;
    header.compression = 1;
    EXPECT_EQ(plat::Bitmap::create(header), nullptr);
}

}  // namespace

// Typed and imported text reaches the game's single-byte set: a Latin letter
// with a mark the set lacks takes its plain letter, and only what has no
// form at all is a '?', reported by what it was.
TEST(TextConversion, LettersOutsideTheSetTakeTheirPlainForm)
{
    // Some literals are split after an escape because a hex escape swallows every hex digit that
    // follows: an "e" or "a" joined on would become part of the number.
    const struct {
        const char* pszUtf8;
        const char* pszAnsi;
        const char* pszUnshown;
    } cases[] = {
        {"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "Lukasz Z\xF3lc", ""},  // Łukasz Żółć
        {"\xC5\xA0kof \xC5\xBE"
         "ena \xC5\x92uvre",
         "\x8Akof \x9E"
         "ena \x8Cuvre",
         ""},  // in the set itself
        {"\xC8\x98tefan \xC3\x87"
         "a\xC4\x9Flar \xC4\x90or\xC4\x91"
         "e",
         "Stefan \xC7"
         "aglar Dorde",
         ""},
        {"Ivan \xD0\x96uk", "Ivan ?uk", "\xD0\x96"},    // Cyrillic Zhe
        {"\xC4\xB2sselmeer", "?sselmeer", "\xC4\xB2"},  // no one letter for IJ
        {"bad \xC5", "bad ?", "?"},                     // cut sequence
    };
    for (const auto& c : cases) {
        // Made anew for each case, so nothing reported earlier can leak in. It holds the lost
        // characters as UTF-8, or "?" where the bytes formed no whole character, and stays empty
        // when a plain letter was found.
        std::string unshown;
        EXPECT_EQ(plat::utf8ToAnsi(c.pszUtf8, &unshown), c.pszAnsi) << c.pszUtf8;
        EXPECT_EQ(unshown, c.pszUnshown) << c.pszUtf8;
    }
}
