#include "tools/gfxkit/ScreenAnimationDesign.h"

#include "tools/gfxkit/SheetPen.h"

#include <cmath>
#include <functional>
#include <vector>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = kAnimationFrameWidth, kH = kAnimationFrameHeight;

int toInt(double v) { return static_cast<int>(std::lround(v)); }

// The panel every frame stands on: navy, lighter at the top, with the
// one-pixel border of the title bar's blocks.
void panel(SheetPen& f)
{
    f.vgradient(0, 0, kW, kH, "navy_mid", "navy_deep");
    f.frame(0, 0, kW, kH, "navy_line");
}

using FramePainter = std::function<void(SheetPen&, double)>;

DrawingSheet sheet(const char* name, int nFrames, const FramePainter& paint)
{
    DrawingSheet drawing;
    drawing.name = name;
    drawing.width = kAnimationFramesPerRow * kW;
    drawing.height = (nFrames + kAnimationFramesPerRow - 1) / kAnimationFramesPerRow * kH;
    drawing.commands.emplace_back("fill key");
    for (int f = 0; f < nFrames; ++f) {
        // Each frame is moved to its cell of the sheet.
        SheetPen frame(drawing, (f % kAnimationFramesPerRow) * kW, (f / kAnimationFramesPerRow) * kH);
        panel(frame);
        // t runs from 0 up to (not reaching) 1, so the loop closes.
        paint(frame, static_cast<double>(f) / nFrames);
    }
    return drawing;
}

// Home and the match: a ball bouncing on a strip of grass, its shadow
// growing as it comes down, its patch turning.
void bouncingBall(SheetPen& f, double t)
{
    f.bands(1, 44, kW - 2, 11, 13, "pitch", "pitch_dark");
    f.line(1, 44, kW - 2, 44, "pitch_light");
    const double height = std::fabs(std::sin(kPi * t)) * 22;
    const int shadow = toInt(18 - height / 3);
    f.ellipse(52 - shadow / 2, 45, shadow, 4, "edge");
    const int top = toInt(24 - height);
    constexpr int kBall = 20;
    f.ellipse(42, top, kBall, kBall, "white");
    // The centre patch and the rim patches turn with the ball.
    const double turn = 2 * kPi * t / 5;
    const double cx = 42 + kBall / 2.0 - 0.5, cy = top + kBall / 2.0 - 0.5;
    std::vector<int> patch;
    for (int i = 0; i < 5; ++i) {
        const double a = turn + 2 * kPi * i / 5;
        patch.push_back(toInt(cx + std::sin(a) * 3.5));
        patch.push_back(toInt(cy - std::cos(a) * 3.5));
        const double rim = a + kPi / 5;
        f.ellipse(toInt(cx + std::sin(rim) * 8) - 2, toInt(cy - std::cos(rim) * 8) - 2, 4, 4, "grey_dark");
    }
    f.poly("outline", patch);
    f.ring(42, top, kBall, kBall, "outline");
}

// The finances: four bars rising and falling in turn over a base line.
void financeBars(SheetPen& f, double t)
{
    f.line(14, 47, 84, 47, "steel");
    for (int i = 0; i < 4; ++i) {
        const double phase = 2 * kPi * (t - i * 0.18);
        const int h = toInt(14 + 12 * (0.5 + 0.5 * std::sin(phase)));
        const int x = 16 + i * 17;
        f.rect(x, 47 - h, 12, h, i == 3 ? "gold" : "slate_light");
        f.frame(x, 47 - h, 12, h, "outline");
    }
    // A stack of coins beside the bars.
    for (int i = 0; i < 3; ++i) {
        f.ellipse(88, 38 - 4 * i, 12, 6, "gold_dark");
        f.ellipse(88, 37 - 4 * i, 12, 6, "gold");
    }
}

// The club's details: a sheet of lines and a magnifying glass going round
// over it.
void detailsLens(SheetPen& f, double t)
{
    f.box(30, 6, 44, 44, "silver", "outline");
    for (int y = 12; y <= 42; y += 6)
        f.line(35, y, y % 12 ? 62 : 68, y, "grey_dark");
    const double a = 2 * kPi * t;
    const int cx = 52 + toInt(std::cos(a) * 12), cy = 26 + toInt(std::sin(a) * 8);
    f.line(cx + 6, cy + 6, cx + 13, cy + 13, "gold_dark", 3);
    f.ring(cx - 8, cy - 8, 17, 17, "gold", 2);
}

// The tables: a league table whose gold row goes up and down it.
void tableRows(SheetPen& f, double t)
{
    constexpr int kRows = 6;
    const int row = toInt((0.5 - 0.5 * std::cos(2 * kPi * t)) * (kRows - 1));
    for (int r = 0; r < kRows; ++r) {
        const int y = 6 + r * 7;
        const bool chosen = r == row;
        f.rect(18, y, 68, 6, chosen ? "gold" : "slate");
        f.rect(20, y + 2, 6, 2, chosen ? "text_dark" : "text_light");
        f.rect(30, y + 2, 38, 2, chosen ? "text_dark" : "steel");
        f.rect(74, y + 2, 8, 2, chosen ? "text_dark" : "text_light");
    }
}

// The ground: a stand under two floodlights that come up and go down,
// with a flag waving on the roof.
void groundLights(SheetPen& f, double t)
{
    f.rect(1, 46, kW - 2, 9, "pitch_dark");
    f.poly("slate", {20, 46, 84, 46, 78, 24, 26, 24});
    for (int y = 28; y < 46; y += 4)
        f.line(24, y, 80, y, "navy");
    f.rect(24, 20, 56, 4, "silver");
    const double glow = 0.5 + 0.5 * std::sin(2 * kPi * t);
    for (int x : {10, 92}) {
        f.line(x, 46, x, 12, "grey", 2);
        f.rect(x - 5, 6, 11, 6, glow > 0.5 ? "yellow_light" : "grey_dark");
        if (glow > 0.5) {
            const int reach = toInt(4 + glow * 6);
            f.line(x, 12, x + (x < 50 ? reach : -reach), 12 + reach, "yellow", 1);
        }
    }
    const int wave = toInt(std::sin(2 * kPi * t * 2) * 2);
    f.line(52, 20, 52, 8, "text_light");
    f.poly("red", {53, 8, 62, 9 + wave, 53, 14});
}

// The team: a tactics board with five players moving round their places.
void tacticsBoard(SheetPen& f, double t)
{
    f.box(14, 5, 76, 46, "pitch", "text_light");
    f.line(52, 5, 52, 50, "text_light");
    f.ring(45, 21, 15, 15, "text_light");
    const int places[5][2] = {{26, 28}, {38, 14}, {38, 42}, {62, 20}, {74, 34}};
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * kPi * (t + i * 0.2);
        const int x = places[i][0] + toInt(std::cos(a) * 4), y = places[i][1] + toInt(std::sin(a) * 3);
        f.ellipse(x - 3, y - 3, 7, 7, i == 0 ? "gold" : "white");
        f.ring(x - 3, y - 3, 7, 7, "outline");
    }
}

// The staff: a stopwatch whose hand goes once round.
void stopwatch(SheetPen& f, double t)
{
    f.rect(48, 3, 8, 4, "grey");
    f.ellipse(31, 6, 42, 42, "silver");
    f.ellipse(34, 9, 36, 36, "white");
    f.ring(31, 6, 42, 42, "outline");
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12;
        f.line(52 + toInt(std::sin(a) * 15), 27 - toInt(std::cos(a) * 15), 52 + toInt(std::sin(a) * 17),
               27 - toInt(std::cos(a) * 17), "grey_dark");
    }
    const double a = 2 * kPi * t;
    f.line(52, 27, 52 + toInt(std::sin(a) * 13), 27 - toInt(std::cos(a) * 13), "red", 2);
    f.ellipse(50, 25, 5, 5, "text_dark");
}

// The transfers: a player's shirt carried from one club's panel to the
// other's along an arrow.
void transferArrow(SheetPen& f, double t)
{
    f.box(6, 14, 18, 28, "slate", "steel");
    f.box(80, 14, 18, 28, "slate", "steel");
    f.line(26, 28, 76, 28, "gold_dark", 2);
    f.poly("gold", {72, 23, 79, 28, 72, 33});
    const int x = 22 + toInt(t * 58);
    f.poly("white", {x - 6, 19, x + 6, 19, x + 10, 24, x + 6, 26, x + 6, 37, x - 6, 37, x - 6, 26, x - 10, 24});
    f.rect(x - 2, 19, 4, 2, "red");
}

// The archives: a newspaper page whose lines are written one after the
// other, then stand whole a moment before the page starts again.
void newspaper(SheetPen& f, double t)
{
    f.box(26, 4, 52, 48, "text_light", "outline");
    f.rect(30, 8, 44, 6, "text_dark");
    f.rect(30, 17, 20, 14, "grey");
    constexpr int kLines = 8;
    const int written = toInt(t * 1.25 * kLines);
    for (int i = 0; i < kLines && i < written; ++i) {
        const int y = i < 4 ? 18 + i * 4 : 34 + (i - 4) * 4;
        const int left = i < 4 ? 53 : 30;
        f.line(left, y, 73 - (i % 3) * 3, y, "grey_dark");
    }
}

// A new game: a gold star turning and growing.
void newStar(SheetPen& f, double t)
{
    const double a0 = 2 * kPi * t / 5;
    const double size = 16 + 3 * std::sin(2 * kPi * t);
    std::vector<int> points;
    for (int i = 0; i < 10; ++i) {
        const double a = a0 + kPi * i / 5;
        const double r = i % 2 ? size * 0.45 : size;
        points.push_back(52 + toInt(std::sin(a) * r));
        points.push_back(28 - toInt(std::cos(a) * r));
    }
    f.poly("gold", points);
    f.ellipse(49, 25, 7, 7, "gold_light");
}

}  // namespace

std::vector<DrawingSheet> screenAnimationDrawings()
{
    return {
        sheet("aLogo.bmp", 40, bouncingBall),    sheet("aFinance.bmp", 40, financeBars),
        sheet("aDetails.bmp", 40, detailsLens),  sheet("aClub.bmp", 40, tableRows),
        sheet("aGround.bmp", 40, groundLights),  sheet("aTeam.bmp", 40, tacticsBoard),
        sheet("aStaff.bmp", 52, stopwatch),      sheet("aTransf.bmp", 40, transferArrow),
        sheet("aArchive.bmp", 32, newspaper),    sheet("aNew.bmp", 40, newStar),
    };
}

}  // namespace tools
