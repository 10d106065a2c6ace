/*
 * Turns parsed text lines into palettised pictures and one finished picture into the bytes of an
 * 8-bit BMP. Build matches a line's command to a painter, which sets up the colour table and then
 * writes one table index per pixel through a shared clipping setter. Painters keep no state
 * between calls: size, colours and options come from the line, with defaults for most of what it
 * omits. Those with random detail draw from dice constructed from the picture's name, so the
 * number and order of draws shape the result. Bad input leaves as a KitError carrying the line's
 * position, and encoding is a separate step for the caller.
 */
#include "tools/meshkit/TextureKit.h"

#include "common/CBinaryFile.h"
#include "render3d/CTextureManager.h"
#include "tools/gfxkit/AdvertDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace tools {

namespace {

// Packed as 0x00RRGGBB like every table entry here. Painters that need see-through areas put it at
// entry 0, so pixels they never touch stay keyed.
constexpr uint32_t kKey = 0x00FF00FF;

struct Rgb {
    float r, g, b;
};

// The clamp matters because callers brighten colours past 1: a channel of 0.98 scaled by 1.1 would
// be 1.078 and spill into the neighbouring byte. Rounding is to nearest, so 0.5 becomes 128.
uint32_t Pack(Rgb c)
{
    auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb a, float k)
{
    return {a.r * k, a.g * k, a.b * k};
}

// An absent setting yields the fallback, while a setting with any count other than three is an
// error. Values are meant for 0..1; nothing is checked here, since Pack clamps them later.
Rgb ColourOf(const KitLine& line, const std::string& name, Rgb fallback)
{
    const std::vector<float> v = line.Numbers(name);
    if (v.empty())
        return fallback;
    if (v.size() != 3)
        throw KitError{line.Where(name + " needs three values")};
    return {v[0], v[1], v[2]};
}

using Dice = KitDice;

// Starts with all pixels at index 0 and an empty colour table. The caller must append at least one
// colour, and whichever comes first is the background of every pixel it leaves alone.
KitPicture Blank(const std::string& name, int width, int height)
{
    KitPicture p;
    p.name = name;
    p.width = width;
    p.height = height;
    p.indices.assign(static_cast<size_t>(width * height), 0);
    return p;
}

// A ramp of n colour-table entries from a to b, appended; its first index.
uint8_t Ramp(KitPicture& p, Rgb a, Rgb b, int n)
{
    // Taken before anything is appended, so successive ramps stack: in Grass the light ramp starts
    // at 0, the dark one at 8 and the snow at 16. Callers add a shade number to this index.
    const auto first = static_cast<uint8_t>(p.palette.size());
    // Both ends are included: four entries lie at 0, 1/3, 2/3 and 1 of the way. A single entry
    // takes the start colour, which also avoids dividing by zero.
    for (int i = 0; i < n; ++i)
        p.palette.push_back(Pack(Mix(a, b, n > 1 ? static_cast<float>(i) / (n - 1) : 0)));
    return first;
}

// Pixels outside the picture are dropped silently, so painters may let shapes run over an edge.
// The index is not compared with the colour table; that remains the painter's duty.
void Set(KitPicture& p, int x, int y, uint8_t index)
{
    if (x >= 0 && y >= 0 && x < p.width && y < p.height)
        p.indices[static_cast<size_t>(y * p.width + x)] = index;
}

// The fraction is cut off before the test, so 64.9 gives 64 and 0.5 becomes 0 and is refused. The
// upper bound also keeps width times height well inside an int.
int SizeOf(const KitLine& line, int fallback)
{
    const int size = static_cast<int>(line.Number("size", static_cast<float>(fallback)));
    if (size < 1 || size > 1024)
        throw KitError{line.Where("size lies in 1..1024")};
    return size;
}

// A square tile with a light upper half and a dark lower half, so repeating it downwards gives
// alternating bands. With an odd size the dark half gets the extra row.
KitPicture Grass(const KitLine& line)
{
    const int n = SizeOf(line, 64);
    KitPicture p = Blank(line.words[0], n, n);
    const Rgb light = ColourOf(line, "light", {0.24f, 0.55f, 0.22f}), dark = ColourOf(line, "dark", {0.19f, 0.47f, 0.18f});
    const float speckle = line.Number("speckle", 0.1f), snow = line.Number("snow", 0);
    const uint8_t lightRamp = Ramp(p, Scale(light, 0.9f), Scale(light, 1.1f), 8);
    const uint8_t darkRamp = Ramp(p, Scale(dark, 0.9f), Scale(dark, 1.1f), 8);
    const uint8_t snowRamp = Ramp(p, {0.85f, 0.87f, 0.9f}, {0.98f, 0.98f, 1.0f}, 4);
    // The draws below depend on each other's outcome: a speckled or snowy pixel takes one more
    // draw than a plain one, so changing either share also shifts the grain of the pixels after
    // it.
    Dice dice(p.name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool bLight = y < n / 2;
            // The cast cuts towards zero, so draws between 0.25 and 0.75 give the middle shade 3
            // and the others mostly 2 or 4. The ends 0 and 7 are left to the speckles.
            int shade = 3 + static_cast<int>((dice.Next() - 0.5f) * 4);
            if (dice.Next() < speckle)
                shade = dice.Next() < 0.5f ? 0 : 7;
            uint8_t index = static_cast<uint8_t>((bLight ? lightRamp : darkRamp) + std::clamp(shade, 0, 7));
            // Snow is decided last and replaces whatever grass shade was chosen. A share of 0
            // leaves the grass bare and a share of 1 covers it all.
            if (dice.Next() < snow)
                index = static_cast<uint8_t>(snowRamp + static_cast<int>(dice.Next() * 4));
            Set(p, x, y, index);
        }
    return p;
}

// No pixel is written: Blank has already pointed them all at entry 0, the one colour added here.
KitPicture Solid(const KitLine& line)
{
    const int n = SizeOf(line, 8);
    KitPicture p = Blank(line.words[0], n, n);
    p.palette.push_back(Pack(ColourOf(line, "colour", {1, 1, 1})));
    return p;
}

KitPicture Shadow(const KitLine& line)
{
    const int n = SizeOf(line, 32);
    KitPicture p = Blank(line.words[0], n, n);
    // The match multiplies the grass by a shadow: white leaves it as it is.
    p.palette = {0x00FFFFFF};
    const float darkness = line.Number("darkness", 0.15f), stretch = line.Number("stretch", 1);
    // The shades run from the given darkness at the middle to 1.8 times that at the edge, so the
    // default goes from 0.15 to 0.27 and the shadow fades a little outwards.
    const uint8_t ramp = Ramp(p, {darkness, darkness, darkness}, {darkness * 1.8f, darkness * 1.8f, darkness * 1.8f}, 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1, so at size 32 column 0 lies at -0.96875. A
            // stretch above 1 makes the y distance grow faster, which flattens the disc into an
            // ellipse.
            const float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f) * stretch;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Pixels from 0.95 outwards keep the white of entry 0. Inside, the shade changes at
            // distances 0.25, 0.5 and 0.75.
            if (d < 0.95f)
                Set(p, x, y, static_cast<uint8_t>(ramp + std::min(3, static_cast<int>(d * 4))));
        }
    return p;
}

// Digits of 3 x 5 cells, a row of bits each (4 = left).
constexpr std::array<std::array<uint8_t, 5>, 10> kGlyphs{{{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7},
                                                          {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
                                                          {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7},
                                                          {7, 5, 7, 1, 7}}};

// Gives thirty pictures, three placements for each digit, under fixed names that do not come from
// the line. Only the size, position and colour are configurable.
std::vector<KitPicture> Digits(const KitLine& line)
{
    const int n = SizeOf(line, 64);
    const int centre = static_cast<int>(line.Number("centre", 16)), row = static_cast<int>(line.Number("row", 5));
    const Rgb colour = ColourOf(line, "colour", {1, 1, 1});
    std::vector<KitPicture> pictures;
    for (int d = 0; d < 10; ++d) {
        // Alone, as the tens and as the units: the glyph is 6 wide, 10 high.
        const std::pair<std::string, int> forms[3] = {{"-" + std::to_string(d) + "-.bmp", centre - 3},
                                                      {std::to_string(d) + "-.bmp", centre - 7},
                                                      {"-" + std::to_string(d) + ".bmp", centre + 1}};
        // With the default centre of 16 a lone digit covers columns 13 to 18, the tens 9 to 14 and
        // the units 17 to 22, so a tens and a units picture laid over each other leave two columns
        // between the digits.
        for (const auto& [name, left] : forms) {
            KitPicture p = Blank(name, n, n);
            p.palette = {kKey, Pack(colour)};
            // Each set glyph bit becomes a block of 2 x 2 pixels, k walking through its four
            // corners. A row value of 5 sets the left and right cells and leaves the middle one
            // keyed.
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 3; ++gx)
                    if (kGlyphs[static_cast<size_t>(d)][static_cast<size_t>(gy)] & (4 >> gx))
                        for (int k = 0; k < 4; ++k)
                            Set(p, left + gx * 2 + k % 2, row + gy * 2 + k / 2, 1);
            pictures.push_back(std::move(p));
        }
    }
    return pictures;
}

// The colour of a recolouring slot's reference (hue, saturation, lightness on 0..255).
uint32_t Reference(float h, float s, float l)
{
    // The conversion's output is read blue first, so its third byte goes into the red position of
    // the packed colour.
    uint8_t bgr[3];
    HSLToRGB(h / 255, s / 255, l / 255, bgr);
    return static_cast<uint32_t>(bgr[2]) << 16 | static_cast<uint32_t>(bgr[1]) << 8 | bgr[0];
}

// Here the index of a pixel matters as much as its colour: the table is laid out in fixed slots,
// each filled with its reference colour, and the picture is horizontal bands that point into those
// slots.
KitPicture KitMask(const KitLine& line)
{
    KitPicture p = Blank(line.words[0], 64, 64);
    // The table always has all 256 entries, so that any slot index is valid. Entries that no slot
    // claims stay dark grey.
    p.palette.assign(256, 0x00404040);
    // The span counts the entries after the first, so a first of 108 with a span of 5 fills 108 to
    // 113, and a span of 0 fills exactly one. The cap stops a slot at the end of the table.
    auto fill = [&](int first, int span, uint32_t colour) {
        for (int i = first; i <= std::min(255, first + span); ++i)
            p.palette[static_cast<size_t>(i)] = colour;
    };
    fill(108, 5, Reference(37, 255, 220));
    fill(11, 17, Reference(213, 255, 250));
    fill(49, 19, Reference(157, 250, 250));
    fill(0, 2, Reference(64, 255, 74));
    fill(92, 15, Reference(97, 159, 160));
    fill(250, 5, Reference(0, 203, 160));
    fill(248, 1, Reference(0, 203, 160));
    // Skin and hair are written after the slots, so they win should one of the ranges above
    // include their entry.
    fill(kitmask::kSkin, 0, Pack(ColourOf(line, "skin", {0.87f, 0.68f, 0.52f})));
    fill(kitmask::kHair, 0, 0x00302010);
    const std::string pattern = line.Text("pattern", "plain");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t index = kitmask::kShirt;
            if (y < 24) {
                // Patterns affect the top 24 rows only. Horizontal and vertical bands are 4 pixels
                // wide, checkers are 8 pixels square with the top left one in the main colour, and
                // half switches at column 32.
                const bool bOther = (pattern == "horizontal" && (y / 4) % 2 == 1) ||
                                    (pattern == "vertical" && (x / 4) % 2 == 1) ||
                                    (pattern == "checkers" && ((x / 8) + (y / 8)) % 2 == 1) ||
                                    (pattern == "half" && x >= 32);
                index = bOther ? kitmask::kShirtOther : kitmask::kShirt;
                // The trim covers the first two rows whatever the pattern, so it has to be applied
                // after the pattern's choice.
                if (line.Number("trim", 0) != 0 && y < 2)
                    index = kitmask::kTrim;
            } else if (y < 28) {
                // This four-row band is the only place where the sleeves pattern shows; every
                // other pattern leaves it in the main shirt colour.
                index = pattern == "sleeves" ? kitmask::kShirtOther : kitmask::kShirt;
            } else if (y < 36) {
                index = kitmask::kShorts;
            } else if (y < 38) {
                index = kitmask::kSockTrim;
            } else if (y < 44) {
                index = kitmask::kSocks;
            } else if (y < 48) {
                index = kitmask::kHair;
            } else if (y < 56) {
                index = kitmask::kSkin;
            } else {
                index = kitmask::kBoots;
            }
            Set(p, x, y, index);
        }
    // An unknown pattern has been painted like a plain one by now, and the throw keeps that
    // picture from being returned. A new pattern needs a name here as well as its rule in the
    // loop.
    if (pattern != "plain" && pattern != "sleeves" && pattern != "horizontal" && pattern != "vertical" &&
        pattern != "checkers" && pattern != "half")
        throw KitError{line.Where("unknown kit pattern " + pattern)};
    return p;
}

// A vertical gradient, one shade for every two rows from the top colour down to the horizon, with
// cloud blobs laid over it.
KitPicture Sky(const KitLine& line)
{
    KitPicture p = Blank(line.words[0], 64, 64);
    const Rgb top = ColourOf(line, "top", {0.3f, 0.5f, 0.85f}), horizon = ColourOf(line, "horizon", {0.8f, 0.85f, 0.95f});
    const float clouds = line.Number("clouds", 0);
    const uint8_t ramp = Ramp(p, top, horizon, 32);
    // Cloud shades start 40% of the way from the horizon colour to white and end 30% of the way
    // from it to grey, so clouds follow the tint of the sky and dull towards their rims.
    const uint8_t cloud = Ramp(p, Mix(horizon, {1, 1, 1}, 0.4f), Mix(horizon, {0.6f, 0.6f, 0.6f}, 0.3f), 8);
    Dice dice(p.name);
    // Clouds as soft blobs placed at random.
    std::vector<std::array<float, 3>> blobs;
    // The cloud setting scales the count: 0.5 gives 20 blobs. Each holds a centre x, a centre y
    // from 20 to 60 and a radius from 4 to 12; the braces guarantee that the three draws happen in
    // that order.
    for (int i = 0; i < static_cast<int>(clouds * 40); ++i)
        blobs.push_back({dice.Next() * 64, 20 + dice.Next() * 40, 4 + dice.Next() * 8});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t index = static_cast<uint8_t>(ramp + std::min(31, y / 2));
            for (const auto& b : blobs) {
                float dx = std::fabs(x - b[0]);
                // Distance is measured round the picture: column 2 is 4 away from a centre at 62,
                // not 60. A blob cut by one side therefore continues on the other, and the sky
                // joins up when repeated sideways.
                dx = std::min(dx, 64 - dx);
                // Dividing the squared x distance by 4 makes a blob twice as wide as it is high.
                // Where blobs overlap, the later one in the list wins.
                const float d = std::sqrt(dx * dx / 4 + (y - b[1]) * (y - b[1])) / b[2];
                if (d < 1)
                    index = static_cast<uint8_t>(cloud + std::min(7, static_cast<int>(d * 8)));
            }
            Set(p, x, y, index);
        }
    return p;
}

// Draws a row of random buildings standing on the bottom edge. The key is entry 0, so the area
// above the roofs and the gaps between buildings stay keyed.
KitPicture Skyline(const KitLine& line)
{
    KitPicture p = Blank(line.words[0], 128, 64);
    p.palette = {kKey};
    const Rgb building = ColourOf(line, "building", {0.5f, 0.5f, 0.55f});
    const Rgb window = ColourOf(line, "window", {0.3f, 0.35f, 0.45f});
    const float lit = line.Number("lit", 0.2f);
    const uint8_t walls = Ramp(p, Scale(building, 0.8f), Scale(building, 1.15f), 4);
    const uint8_t windows = Ramp(p, window, window, 1);
    Dice dice(p.name);
    int x = 0;
    // Each pass moves on by at least the least width of 6, so the loop ends. Buildings are 6 to 19
    // wide and 14 to 57 high with gaps of 0 to 2, and the last is cut at the right edge.
    while (x < 128) {
        const int width = 6 + static_cast<int>(dice.Next() * 14);
        const int height = 14 + static_cast<int>(dice.Next() * 44);
        const auto shade = static_cast<uint8_t>(walls + static_cast<int>(dice.Next() * 4));
        for (int bx = x; bx < std::min(128, x + width); ++bx)
            for (int by = 64 - height; by < 64; ++by) {
                // Windows sit in every third column counted from the building's second, and never
                // in its last: at width 8 they fall in columns 1 and 4, while 7 is left as wall.
                // Their rows are counted from the top of the picture, so they line up between
                // buildings.
                const bool bWindow = (bx - x) % 3 == 1 && by % 4 == 1 && bx < x + width - 1;
                // The die is rolled only for window pixels. The share is doubled, so the default
                // of 0.2 colours about 0.4 of them and 0.5 already colours them all.
                Set(p, bx, by, bWindow && dice.Next() < lit * 2 ? windows : shade);
            }
        x += width + static_cast<int>(dice.Next() * 3);
    }
    return p;
}

// The picture is 8 rows of 16 places, each place 4 pixels wide and 8 high. Empty seats are painted
// first and spectators over them.
KitPicture Seats(const KitLine& line)
{
    KitPicture p = Blank(line.words[0], 64, 64);
    const Rgb seat = ColourOf(line, "seat", {0.15f, 0.25f, 0.65f}), step = ColourOf(line, "step", {0.55f, 0.55f, 0.55f});
    const float crowd = line.Number("crowd", 0.7f);
    // The loop below uses these three entries by number: 0 is the seat, 1 the step and 2 the
    // darker gap between seats. The ramps must be appended after them.
    p.palette = {Pack(seat), Pack(step), Pack(Scale(seat, 0.7f))};
    const uint8_t shirts = Ramp(p, {0.85f, 0.1f, 0.1f}, {0.95f, 0.95f, 0.95f}, 6);
    const uint8_t more = Ramp(p, {0.1f, 0.2f, 0.7f}, {0.95f, 0.8f, 0.1f}, 6);
    const uint8_t skin = Ramp(p, {0.45f, 0.3f, 0.2f}, {0.9f, 0.72f, 0.58f}, 4);
    Dice dice(p.name);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            Set(p, x, y, (y % 8) >= 6 ? 1 : ((x % 4) == 3 ? 2 : 0));
    // Spectators: a head above a shirt in a share of the seats.
    for (int row = 0; row < 8; ++row)
        for (int s = 0; s < 16; ++s) {
            if (dice.Next() >= crowd)
                continue;
            const int x = s * 4, y = row * 8;
            const auto shirt = static_cast<uint8_t>((dice.Next() < 0.5f ? shirts : more) + static_cast<int>(dice.Next() * 6));
            const auto face = static_cast<uint8_t>(skin + static_cast<int>(dice.Next() * 4));
            // The shirt is three columns wide, which leaves the fourth as the gap to the
            // neighbour. The head takes only the middle column, in the two rows above the shirt.
            for (int dx = 0; dx < 3; ++dx) {
                Set(p, x + dx, y + 3, shirt);
                Set(p, x + dx, y + 4, shirt);
                Set(p, x + dx, y + 5, shirt);
            }
            Set(p, x + 1, y + 1, face);
            Set(p, x + 1, y + 2, face);
        }
    return p;
}

// The entries of the ranges as one list.
std::vector<uint8_t> RangeEntries(const uint8_t (*pRanges)[2], size_t nRanges)
{
    // Both ends of a range belong to it, so 250 to 255 gives six entries. The counter is an int
    // because a byte would wrap at 255 and never leave the loop.
    std::vector<uint8_t> out;
    for (size_t r = 0; r < nRanges; ++r)
        for (int e = pRanges[r][0]; e <= pRanges[r][1]; ++e)
            out.push_back(static_cast<uint8_t>(e));
    return out;
}

// The reference colour with its lightness moved a little, so that a shirt
// keeps its folds once shifted to a club's colour.
uint32_t ReferenceShade(const float* pHSL, float fLightness)
{
    // The three reference values are on 0..255 but the shift is on 0..1, hence the division before
    // adding. The clamp keeps a very light or dark reference within range.
    uint8_t bgr[3];
    HSLToRGB(pHSL[0] / 255.0f, pHSL[1] / 255.0f, std::clamp(pHSL[2] / 255.0f + fLightness, 0.0f, 1.0f), bgr);
    return static_cast<uint32_t>(bgr[2]) << 16 | static_cast<uint32_t>(bgr[1]) << 8 | bgr[0];
}

// A stand's crowd: rows of seats (or terrace steps) with spectators in a
// share of the places, their shirts and scarves in the entries the match
// recolours by the club of the stand.
KitPicture Crowd(const KitLine& line)
{
    KitPicture p = Blank(line.words[0], 64, 64);
    const bool bSeated = line.Number("seated", 1) != 0;
    const float fill = line.Number("fill", 0.5f);
    const Rgb seat = ColourOf(line, "seat", {0.15f, 0.25f, 0.65f}), step = ColourOf(line, "step", {0.55f, 0.55f, 0.55f});
    // On a terrace a place is the step colour darkened to 0.8, and the gap column is not painted,
    // so the standing rows run on without seat divisions.
    const Rgb place = bSeated ? seat : Scale(step, 0.8f);
    // Every entry gets a colour first, so those outside the ranges are still defined. The table
    // must be longer than the highest entry in either range list, since the loops below write by
    // index.
    p.palette.assign(crowdmask::kPaletteSize, Pack(step));
    p.palette[0] = Pack(place);
    p.palette[1] = Pack(step);
    p.palette[2] = Pack(Scale(place, 0.7f));
    for (int i = 0; i < 4; ++i)
        p.palette[static_cast<size_t>(3 + i)] = Pack(Mix({0.45f, 0.3f, 0.2f}, {0.9f, 0.72f, 0.58f}, i / 3.0f));
    // The lists serve twice: they say which table entries to colour and later which indices a
    // spectator may wear. That keeps the painted shirts and scarves inside the ranges set aside
    // for them.
    const std::vector<uint8_t> shirts = RangeEntries(crowdmask::kShirtRanges, std::size(crowdmask::kShirtRanges));
    const std::vector<uint8_t> scarves = RangeEntries(crowdmask::kScarfRanges, std::size(crowdmask::kScarfRanges));
    // The shades cycle through lightness shifts of -0.06, -0.03, 0, 0.03 and 0.06, so neighbouring
    // entries differ although they share one reference colour.
    for (size_t i = 0; i < shirts.size(); ++i)
        p.palette[shirts[i]] = ReferenceShade(crowdmask::kShirtHSL, 0.12f * static_cast<float>(i % 5) / 4 - 0.06f);
    // Scarves cycle through three shifts, -0.05, 0 and 0.05.
    for (size_t i = 0; i < scarves.size(); ++i)
        p.palette[scarves[i]] = ReferenceShade(crowdmask::kScarfHSL, 0.1f * static_cast<float>(i % 3) / 2 - 0.05f);
    Dice dice(p.name);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            Set(p, x, y, (y % 8) >= 6 ? 1 : (bSeated && (x % 4) == 3 ? 2 : 0));
    for (int row = 0; row < 8; ++row)
        for (int s = 0; s < 16; ++s) {
            if (dice.Next() >= fill)
                continue;
            const int x = s * 4, y = row * 8;
            // A draw below 1 times the list's length gives the position, and the remainder guards
            // against a product that rounds up to the length. The list must hold at least one
            // entry.
            const uint8_t shirt = shirts[static_cast<size_t>(dice.Next() * static_cast<float>(shirts.size())) % shirts.size()];
            const auto face = static_cast<uint8_t>(3 + static_cast<int>(dice.Next() * 4) % 4);
            for (int dx = 0; dx < 3; ++dx)
                for (int dy = 3; dy < 6; ++dy)
                    Set(p, x + dx, y + dy, shirt);
            // About three spectators in ten wear a scarf. It replaces the top row of the shirt, so
            // it must be painted after it.
            if (dice.Next() < 0.3f) {
                const uint8_t scarf =
                    scarves[static_cast<size_t>(dice.Next() * static_cast<float>(scarves.size())) % scarves.size()];
                for (int dx = 0; dx < 3; ++dx)
                    Set(p, x + dx, y + 3, scarf);
            }
            Set(p, x + 1, y + 1, face);
            Set(p, x + 1, y + 2, face);
        }
    return p;
}

KitPicture Noise(const KitLine& line)
{
    const int n = SizeOf(line, 32);
    KitPicture p = Blank(line.words[0], n, n);
    const Rgb colour = ColourOf(line, "colour", {0.6f, 0.6f, 0.6f});
    const float spread = line.Number("spread", 0.05f);
    const uint8_t ramp = Ramp(p, Scale(colour, 1 - spread), Scale(colour, 1 + spread), 8);
    Dice dice(p.name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Set(p, x, y, static_cast<uint8_t>(ramp + static_cast<int>(dice.Next() * 8)));
    return p;
}

// Vertical ribs, two pixels in every eight starting at column 0. A size that is a multiple of 8
// repeats without a break.
KitPicture Ribs(const KitLine& line)
{
    const int n = SizeOf(line, 32);
    KitPicture p = Blank(line.words[0], n, n);
    p.palette = {Pack(ColourOf(line, "colour", {0.8f, 0.8f, 0.8f})), Pack(ColourOf(line, "rib", {0.55f, 0.55f, 0.6f}))};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Set(p, x, y, x % 8 < 2 ? 1 : 0);
    return p;
}

// Diagonal stripes 4 pixels wide, since the band depends only on x + y. The pattern repeats every
// 8 pixels both ways, so multiples of 8 such as the default 16 join up.
KitPicture Stripes(const KitLine& line)
{
    const int n = SizeOf(line, 16);
    KitPicture p = Blank(line.words[0], n, n);
    p.palette = {Pack(ColourOf(line, "colour", {0.8f, 0.7f, 0.2f})), Pack(ColourOf(line, "other", {0.4f, 0.4f, 0.4f}))};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Set(p, x, y, ((x + y) / 4) % 2 ? 1 : 0);
    return p;
}

// One-pixel lines on the key, so the openings stay keyed. Lines lie on row and column 0 but not on
// the far edges, and with a size divisible by the spacing, repeated tiles show even meshes.
KitPicture Grid(const KitLine& line)
{
    const int n = SizeOf(line, 32);
    // A spacing of 1 would fill the picture with lines and 0 would divide by zero, so 2 is the
    // least.
    const int spacing = std::max(2, static_cast<int>(line.Number("spacing", 4)));
    KitPicture p = Blank(line.words[0], n, n);
    p.palette = {kKey, Pack(ColourOf(line, "colour", {1, 1, 1}))};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Set(p, x, y, (x % spacing == 0 || y % spacing == 0) ? 1 : 0);
    return p;
}

KitPicture BallSkin(const KitLine& line)
{
    KitPicture p = Blank(line.words[0], 64, 32);
    p.palette = {Pack(ColourOf(line, "colour", {1, 1, 1})), Pack(ColourOf(line, "patch", {0.1f, 0.1f, 0.1f}))};
    // Dark patches in two staggered rows and at the poles.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            bool bPatch = y < 3 || y > 28;
            for (int k = 0; k < 5; ++k) {
                // Five centres 12.8 apart go once round the 64 columns, and the lower row is
                // shifted by half a step. A patch reaches less than 3 rows from its centre, so
                // neither row of patches crosses the divide at row 16.
                const float cx = k * 12.8f + ((y < 16) ? 0 : 6.4f), cy = y < 16 ? 10.0f : 22.0f;
                float dx = std::fabs(x - cx);
                // The distance goes round the picture's sides, so the patch centred on column 0 is
                // completed at the right edge and no seam shows where the sides meet.
                dx = std::min(dx, 64 - dx);
                if (dx * dx / 4 + (y - cy) * (y - cy) < 9)
                    bPatch = true;
            }
            Set(p, x, y, bPatch ? 1 : 0);
        }
    return p;
}

// The advert picture of the boards round the pitch: 256 x 256, two columns
// of 128 x 10 cells, one per advertiser, then the board of a place without
// an advert. Each advertiser has its own colours, emblem and lettering
// blocks; nothing in a cell reads only one way round, since a board seen
// from behind the touchline shows it turned.
KitPicture Adverts(const KitLine& line)
{
    const int advertisers = static_cast<int>(line.Number("advertisers", 49));
    // The limit comes from the layout: 49 adverts and the empty board make 50 cells, or 25 rows of
    // 10 pixels, which is 250 of the 256 available.
    if (advertisers < 1 || advertisers > 49)
        throw KitError{line.Where("advertisers lies in 1..49")};
    const Rgb empty = ColourOf(line, "empty", {0.1f, 0.3f, 0.15f});
    KitPicture p = Blank(line.words[0], 256, 256);
    // The advert colours occupy the table from entry 0, so the indices PaintAdvert hands back can
    // be used as they are. The two colours of the empty board follow, which is why their indices
    // are counted from kAdvertColours.
    for (const float* c : kAdvertColourTable)
        p.palette.push_back(Pack({c[0], c[1], c[2]}));
    p.palette.push_back(Pack(empty));
    p.palette.push_back(Pack(Mix(empty, {1, 1, 1}, 0.6f)));
    const auto emptyIndex = static_cast<uint8_t>(kAdvertColours), rimIndex = static_cast<uint8_t>(kAdvertColours + 1);
    auto fill = [&](int x0, int y0, int x1, int y1, uint8_t index) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(p, x, y, index);
    };
    for (int cell = 0; cell <= advertisers; ++cell) {
        // Cells fill from left to right, then downwards: cell 7 is in the right column with its
        // top at row 30.
        const int left = (cell % 2) * 128, top = (cell / 2) * 10;
        if (cell == advertisers) {
            // The whole cell is filled with the rim colour and then all but its outermost pixels
            // with the board colour, leaving a rim one pixel wide.
            fill(left, top, left + 128, top + 10, rimIndex);
            fill(left + 1, top + 1, left + 127, top + 9, emptyIndex);
            continue;
        }
        // The callback moves cell coordinates to the cell's place in the picture. Set clips only
        // at the picture's edge, so what is painted must stay within 128 x 10 or it lands in
        // another cell.
        PaintAdvert(line.words[0], cell, 10,
                    [&](int x, int y, int index) { Set(p, left + x, top + y, static_cast<uint8_t>(index)); });
    }
    return p;
}


// A road piece of the ground's surroundings: asphalt with kerbs and grass
// verges; the straight piece runs along v, the corner joins the v = 1 edge
// to the u = 1 edge, the T-junction adds a branch to u = 1 and the cross
// road one to each side; a crossing lays stripes across the straight piece.
KitPicture Road(const KitLine& line)
{
    const int n = SizeOf(line, 64);
    const std::string shape = line.Text("shape", "straight");
    // Each flag is an arm reaching from the middle to one edge: north is towards larger y, east
    // towards larger x. The defaults describe the straight piece, and each shape changes only what
    // differs.
    bool bNorth = true, bSouth = true, bEast = false, bWest = false, bStripes = false;
    if (shape == "corner")
        bSouth = false, bEast = true;
    else if (shape == "tee")
        bEast = true;
    else if (shape == "cross")
        bEast = bWest = true;
    else if (shape == "crossing")
        bStripes = true;
    else if (shape != "straight")
        throw KitError{line.Where("shape is straight, corner, tee, cross or crossing")};
    KitPicture p = Blank(line.words[0], n, n);
    const Rgb grass = ColourOf(line, "grass", {0.26f, 0.5f, 0.2f}), asphalt = ColourOf(line, "asphalt", {0.3f, 0.3f, 0.32f});
    const uint8_t grassRamp = Ramp(p, Scale(grass, 0.9f), Scale(grass, 1.1f), 4);
    const uint8_t roadRamp = Ramp(p, Scale(asphalt, 0.9f), Scale(asphalt, 1.1f), 4);
    const uint8_t kerb = Ramp(p, {0.7f, 0.7f, 0.68f}, {0.7f, 0.7f, 0.68f}, 1);
    const uint8_t paint = Ramp(p, {0.95f, 0.95f, 0.92f}, {0.95f, 0.95f, 0.92f}, 1);
    Dice dice(p.name);
    // The road takes the middle 56% of the width. At size 64 the bounds are 14.08 and 49.92, so
    // columns 14 to 49 are asphalt.
    const float lo = n * 0.22f, hi = n * 0.78f, mid = n * 0.5f;
    // Whether a pixel lies on the road: the centre square and the arms.
    auto onRoad = [&](float x, float y, float margin) {
        const bool inX = x >= lo - margin && x < hi + margin, inY = y >= lo - margin && y < hi + margin;
        if (inX && inY)
            return true;
        return (inX && ((bNorth && y >= mid) || (bSouth && y < mid))) ||
               (inY && ((bEast && x >= mid) || (bWest && x < mid)));
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // Drawn once for every pixel, whether or not it is used, so the grain of the grass and
            // asphalt does not depend on the shape of the road.
            const int shade = static_cast<int>(dice.Next() * 4);
            uint8_t index = static_cast<uint8_t>(grassRamp + shade);
            // The kerb is found by asking the same question of a slightly wider road, 2 pixels at
            // size 64. The asphalt test must come first, because the wider road contains the
            // narrower one.
            if (onRoad(fx, fy, 0))
                index = static_cast<uint8_t>(roadRamp + shade);
            else if (onRoad(fx, fy, n / 32.0f))
                index = kerb;
            Set(p, x, y, index);
        }
    const int dash = std::max(1, n / 32);
    for (int i = 0; i < n; ++i) {
        const bool bDash = (i / (n / 8)) % 2 == 0;
        for (int w = -dash / 2; w <= dash / 2; ++w) {
            const int c = static_cast<int>(mid) + w;
            if (bStripes)
                continue;
            // A corner has no centre line inside its middle square, so its north arm begins only
            // at hi. Other shapes carry the line straight through, while the side arms below
            // always stop short of the middle square.
            if (bDash && ((bNorth && i >= mid) || (bSouth && i < mid)) && (shape != "corner" || i >= hi))
                Set(p, c, i, paint);
            if (bDash && ((bEast && i >= hi) || (bWest && i < lo)))
                Set(p, i, c, paint);
        }
    }
    // A crossing has these bars in place of the centre line. At size 64 they cover rows 19 to 43
    // and are 4 pixels wide with gaps of 4, the first at columns 16 to 19.
    if (bStripes)
        for (int y = static_cast<int>(n * 0.3f); y < static_cast<int>(n * 0.7f); ++y)
            for (int x = static_cast<int>(lo); x < static_cast<int>(hi); ++x)
                if ((x / std::max(1, n / 16)) % 2 == 0)
                    Set(p, x, y, paint);
    return p;
}

// Upright pictures for the billboards of the surroundings on a 256 x 256
// picture keyed in the given colour: trees, a street lamp and a crossing
// beacon unlit and lit, each inside its pixel rectangle x0,x1,y0,y1.
KitPicture Sprites(const KitLine& line)
{
    KitPicture p = Blank(line.words[0], 256, 256);
    // The key is required and given as 0..255, unlike the other colours, which are on 0..1. As
    // entry 0 it is the background of the whole picture.
    const std::vector<float> key = line.Numbers("key");
    if (key.size() != 3)
        throw KitError{line.Where("key needs three values 0..255")};
    p.palette.push_back(static_cast<uint32_t>(key[0]) << 16 | static_cast<uint32_t>(key[1]) << 8 |
                        static_cast<uint32_t>(key[2]));
    const uint8_t leaves = Ramp(p, {0.1f, 0.3f, 0.08f}, {0.3f, 0.55f, 0.2f}, 6);
    const uint8_t trunk = Ramp(p, {0.3f, 0.2f, 0.1f}, {0.4f, 0.28f, 0.15f}, 2);
    const uint8_t pole = Ramp(p, {0.15f, 0.15f, 0.15f}, {0.85f, 0.85f, 0.85f}, 2);
    const uint8_t lamp = Ramp(p, {0.9f, 0.85f, 0.6f}, {0.9f, 0.85f, 0.6f}, 1);
    const uint8_t beacon = Ramp(p, {0.55f, 0.35f, 0.1f}, {1.0f, 0.7f, 0.15f}, 2);
    Dice dice(p.name);
    // Reports whether the line gives a rectangle of this name; an absent one just means that
    // sprite is not painted. The right and bottom bounds are exclusive, so 256 is allowed.
    auto rect = [&](const std::string& name, int r[4]) {
        const std::vector<float> v = line.Numbers(name);
        if (v.empty())
            return false;
        if (v.size() != 4)
            throw KitError{line.Where(name + " needs x0,x1,y0,y1")};
        for (int i = 0; i < 4; ++i)
            r[i] = std::clamp(static_cast<int>(v[i]), 0, 256);
        return true;
    };
    auto fill = [&](int x0, int x1, int y0, int y1, uint8_t index) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(p, x, y, index);
    };
    int r[4];
    for (const char* name : {"tree", "tree2"}) {
        if (!rect(name, r))
            continue;
        const float cx = (r[0] + r[1]) / 2.0f, w = static_cast<float>(r[1] - r[0]), h = static_cast<float>(r[3] - r[2]);
        // The trunk is about 12% of the rectangle's width and starts 60% of the way down. It is
        // painted before the crown, so the leaves cover its top.
        fill(static_cast<int>(cx - w * 0.06f), static_cast<int>(cx + w * 0.06f) + 1, r[2] + static_cast<int>(h * 0.6f),
             r[3], trunk);
        // A crown of overlapping discs, darker low down.
        for (int blob = 0; blob < 14; ++blob) {
            const float bx = cx + (dice.Next() - 0.5f) * w * 0.55f;
            const float by = r[2] + h * (0.18f + dice.Next() * 0.42f);
            const float br = w * (0.16f + dice.Next() * 0.12f);
            // A disc may reach 0.555 of the width from the centre, past the side of the rectangle,
            // so pixels are tested against its bounds to keep leaves out of neighbouring sprites.
            // The shade falls from 5 at the top to 3 or 4 at half height.
            for (int y = static_cast<int>(by - br); y <= static_cast<int>(by + br); ++y)
                for (int x = static_cast<int>(bx - br); x <= static_cast<int>(bx + br); ++x)
                    if ((x - bx) * (x - bx) + (y - by) * (y - by) <= br * br && x >= r[0] && x < r[1] && y >= r[2])
                        Set(p, x, y, static_cast<uint8_t>(leaves + std::clamp(5 - (y - r[2]) * 4 / static_cast<int>(h) + static_cast<int>(dice.Next() * 2), 0, 5)));
        }
    }
    if (rect("lamp", r)) {
        const int cx = (r[0] + r[1]) / 2;
        // Only the length of the post follows the rectangle. The arm and the lamp beneath its end
        // have fixed pixel sizes and reach 13 to the right of the centre, so the rectangle must
        // leave that room.
        fill(cx - 2, cx + 2, r[2] + 8, r[3], pole);
        fill(cx - 2, cx + 12, r[2] + 8, r[2] + 11, pole);
        fill(cx + 6, cx + 13, r[2] + 11, r[2] + 14, lamp);
    }
    for (const char* name : {"beacon", "beaconlit"}) {
        if (!rect(name, r))
            continue;
        // Half the width serves as the size of the head, which takes the top 2 * w rows; the post
        // fills the rest in dark and light bands of 8 rows. The rectangle therefore has to be at
        // least as high as it is wide.
        const int cx = (r[0] + r[1]) / 2, w = (r[1] - r[0]) / 2;
        for (int y = r[2] + w * 2; y < r[3]; ++y)
            fill(cx - 2, cx + 2, y, y + 1, static_cast<uint8_t>(pole + ((y / 8) % 2)));
        // The lit and unlit beacons have the same shape and differ only in which of the two beacon
        // colours is used.
        const bool bLit = std::string(name) == "beaconlit";
        for (int y = r[2]; y < r[2] + w * 2; ++y)
            for (int x = r[0]; x < r[1]; ++x)
                if ((x - cx) * (x - cx) + (y - r[2] - w) * (y - r[2] - w) <= (w - 2) * (w - 2))
                    Set(p, x, y, static_cast<uint8_t>(beacon + (bLit ? 1 : 0)));
    }
    return p;
}

// The facility signs of the ground view: a board on a post for each of the
// colours given (r,g,b each), side by side in cells of 32 x 64 on the key,
// each board with a white rim and as many white bars as its place in the row.
KitPicture Signs(const KitLine& line)
{
    const std::vector<float> v = line.Numbers("colours");
    // Eight signs of 32 pixels make a picture 256 wide. Eight is also what the bars allow: the
    // last bar of the eighth sign ends at row 28, above the lower rim at row 32.
    if (v.empty() || v.size() % 3 != 0 || v.size() / 3 > 8)
        throw KitError{line.Where("colours needs one to eight r,g,b triples")};
    const int nSigns = static_cast<int>(v.size() / 3);
    KitPicture p = Blank(line.words[0], 32 * nSigns, 64);
    p.palette.push_back(kKey);
    const uint8_t white = Ramp(p, {1, 1, 1}, {1, 1, 1}, 1);
    const uint8_t post = Ramp(p, {0.3f, 0.3f, 0.32f}, {0.3f, 0.3f, 0.32f}, 1);
    for (int k = 0; k < nSigns; ++k) {
        const uint8_t board = Ramp(p, {v[3 * k], v[3 * k + 1], v[3 * k + 2]}, {v[3 * k], v[3 * k + 1], v[3 * k + 2]}, 1);
        const int left = 32 * k;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t index = 0;
                // The board fills rows 0 to 33 with a rim two pixels wide, and the post continues
                // below it, four pixels wide. What remains beside the post is the key.
                if (y < 34)
                    index = (x < 2 || x > 29 || y < 2 || y > 31) ? white : board;
                else if (x >= 14 && x < 18)
                    index = post;
                Set(p, left + x, y, index);
            }
        // Sign k gets k + 1 bars, each two rows high with one row between them, so the signs can
        // be told apart without relying on colour.
        for (int bar = 0; bar <= k; ++bar)
            for (int x = 8; x < 24; ++x)
                for (int t = 0; t < 2; ++t)
                    Set(p, left + x, 6 + bar * 3 + t, white);
    }
    return p;
}


// An alert icon over a player's head: a round badge with a dark rim and a
// white glyph (morale: an arrow pointing down, fitness: a nearly empty
// battery, anger: an exclamation mark) on its own colour key.
KitPicture AlertIcon(const KitLine& line)
{
    const int n = SizeOf(line, 32);
    KitPicture p = Blank(line.words[0], n, n);
    p.palette.push_back(Pack(ColourOf(line, "key", {1, 0, 1})));
    const uint8_t rim = Ramp(p, {0.06f, 0.08f, 0.1f}, {0.06f, 0.08f, 0.1f}, 1);
    const uint8_t badge = Ramp(p, ColourOf(line, "badge", {0.5f, 0.5f, 0.5f}), ColourOf(line, "badge", {0.5f, 0.5f, 0.5f}), 1);
    const uint8_t glyph = Ramp(p, {0.96f, 0.96f, 0.93f}, {0.96f, 0.96f, 0.93f}, 1);
    const uint8_t low = Ramp(p, {0.85f, 0.19f, 0.19f}, {0.85f, 0.19f, 0.19f}, 1);
    const std::string shape = line.Text("glyph", "");
    // The centre lies between pixels for an even size: at 32 both it and the radius are 15.5, so
    // the disc touches all four edges. Pixels beyond the radius are skipped and stay keyed.
    const float c = (n - 1) / 2.0f, r = n / 2.0f - 0.5f;
    // Drawn on a 32-unit grid whatever the size.
    const float u = n / 32.0f;
    // Boxes are given in grid units and include their left and top edges but not their right and
    // bottom ones, so boxes that share an edge do not overlap.
    auto inBox = [&](int x, int y, float x0, float y0, float x1, float y1) {
        return x >= x0 * u && x < x1 * u && y >= y0 * u && y < y1 * u;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x - c, y - c);
            if (d > r)
                continue;
            uint8_t index = d > r - 2 * u ? rim : badge;
            if (shape == "morale") {
                // A shaft and a head pointing down.
                const bool shaft = inBox(x, y, 13, 6, 19, 17);
                const float fy = y / u, fx = x / u;
                // The head narrows by one unit on each side per row: it reaches 11 units from the
                // centre line at row 15 and 1 at row 25, which gives the point.
                const bool head = fy >= 15 && fy < 26 && std::fabs(fx - 15.5f) <= (26 - fy);
                if (shaft || head)
                    index = glyph;
            } else if (shape == "fitness") {
                // Subtracting the inner box leaves a frame two units thick. The small red charge
                // tested below stands one unit clear of the frame on the left, top and bottom.
                const bool body = inBox(x, y, 7, 10, 24, 22) && !inBox(x, y, 9, 12, 22, 20);
                const bool cap = inBox(x, y, 24, 13, 26, 19);
                if (body || cap)
                    index = glyph;
                else if (inBox(x, y, 10, 13, 14, 19))
                    index = low;
            } else if (shape == "anger") {
                if (inBox(x, y, 13, 5, 19, 19) || inBox(x, y, 13, 22, 19, 27))
                    index = glyph;
            } else {
                throw KitError{line.Where("glyph is morale, fitness or anger")};
            }
            Set(p, x, y, index);
        }
    return p;
}

// The picture each texture command paints.
struct PictureMaker {
    const char* pszCommand;
    KitPicture (*make)(const KitLine& line);
};
// A new command needs a painter that takes the line and returns one picture, plus an entry here.
// The first match wins, so command names must be unique. Digits is absent because it returns
// several pictures.
const PictureMaker kPictureMakers[] = {
    {"grass", Grass},     {"solid", Solid}, {"shadow", Shadow},       {"kitmask", KitMask}, {"sky", Sky},
    {"skyline", Skyline}, {"seats", Seats}, {"crowd", Crowd},         {"noise", Noise},     {"ribs", Ribs},
    {"stripes", Stripes}, {"grid", Grid},   {"ballskin", BallSkin},   {"adverts", Adverts}, {"road", Road},
    {"sprites", Sprites}, {"signs", Signs}, {"alerticon", AlertIcon},
};

}  // namespace

// Pictures come back in the order of the lines, with all thirty digit pictures at the place of
// their line. The first error ends the whole build and nothing is returned.
std::vector<KitPicture> TextureKit::Build(const std::vector<KitLine>& lines) const
{
    std::vector<KitPicture> pictures;
    for (const KitLine& line : lines) {
        // Handled before the file name check, since the digit pictures bring their own names.
        if (line.command == "digits") {
            for (KitPicture& p : Digits(line))
                pictures.push_back(std::move(p));
            continue;
        }
        // Painters read the first word without testing for it, so this check has to stand before
        // any of them is called.
        if (line.words.size() != 1)
            throw KitError{line.Where(line.command + " needs one file name")};
        const auto maker = std::find_if(std::begin(kPictureMakers), std::end(kPictureMakers),
                                        [&line](const PictureMaker& m) { return line.command == m.pszCommand; });
        if (maker == std::end(kPictureMakers))
            throw KitError{line.Where("unknown texture kind " + line.command)};
        pictures.push_back(maker->make(line));
        // An index is one byte, so entries past 256 could not be reached, and an 8-bit BMP has no
        // room for them. The test comes after painting because only then is the table complete.
        if (pictures.back().palette.size() > 256)
            throw KitError{line.Where("more than 256 colours")};
    }
    return pictures;
}

// Writes file header, info header, colour table and pixel rows, in that order. Indices are copied
// unchecked, so each must lie within the picture's colour table.
std::vector<uint8_t> encodeBmp8(const KitPicture& picture)
{
    // BMP rows are padded to a multiple of four bytes: a width of 30 takes 32, and 32 stays 32.
    const int stride = (picture.width + 3) & ~3;
    const auto paletteBytes = static_cast<uint32_t>(picture.palette.size() * 4);
    // The pixels start after the two headers of 14 and 40 bytes and the table. For a 64 x 64
    // picture with 20 colours that is 134, and the file has 4230 bytes.
    const uint32_t offBits = 14 + 40 + paletteBytes;
    std::vector<uint8_t> bytes;
    CBinaryWriter out(bytes);
    out.WriteU16(0x4D42);
    out.WriteU32(offBits + static_cast<uint32_t>(stride * picture.height));
    out.WriteU32(0);
    out.WriteU32(offBits);
    out.WriteU32(40);
    out.WriteI32(picture.width);
    // A positive height declares the rows as stored from the bottom up, which the last loop must
    // match.
    out.WriteI32(picture.height);
    out.WriteU16(1);
    out.WriteU16(8);
    out.WriteU32(0);
    out.WriteU32(static_cast<uint32_t>(stride * picture.height));
    out.WriteU32(2835);
    out.WriteU32(2835);
    // The table may be shorter than 256, so its true length has to be given: a zero here would
    // mean a full table, and readers would look for colours among the pixels.
    out.WriteU32(static_cast<uint32_t>(picture.palette.size()));
    out.WriteU32(0);
    // The format stores blue, green, red and a zero byte, the reverse of how the packed value
    // reads.
    for (uint32_t c : picture.palette) {
        out.WriteU8(c & 0xFF);
        out.WriteU8((c >> 8) & 0xFF);
        out.WriteU8((c >> 16) & 0xFF);
        out.WriteU8(0);
    }
    // Starts with the bottom row, as the positive height demands. Each row is followed by 0 to 3
    // zero bytes to fill its stride.
    for (int y = picture.height - 1; y >= 0; --y) {
        out.WriteBytes(&picture.indices[static_cast<size_t>(y * picture.width)], static_cast<size_t>(picture.width));
        out.WriteZeros(static_cast<size_t>(stride - picture.width));
    }
    return bytes;
}

}  // namespace tools
