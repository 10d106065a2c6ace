/*
 * Turns drawing calls in a cell's own coordinates into text commands appended to the sheet in call
 * order. Positions are shifted by the cell's corner, sizes and thicknesses pass unchanged, and
 * colour names go through colour() first. Shapes with a fixed number of arguments are formatted by
 * add(), while poly() builds its own string because its point list can be any length.
 */
#include "tools/gfxkit/SheetPen.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace tools {

namespace {

// Room for the longest command a design makes.
constexpr size_t kCommandSize = 512;

}  // namespace

// The sheet is held by reference, so it must outlive the pen.
SheetPen::SheetPen(DrawingSheet& sheet, int nCornerX, int nCornerY, ColourMap colours)
    : m_sheet(sheet), m_x(nCornerX), m_y(nCornerY), m_colours(std::move(colours))
{
}

void SheetPen::rect(int x, int y, int w, int h, const char* c)
{
    // The string from colour() is a temporary that lives until the whole call ends, so its pointer
    // stays valid inside add().
    add("rect %d %d %d %d %s", m_x + x, m_y + y, w, h, colour(c).c_str());
}

void SheetPen::frame(int x, int y, int w, int h, const char* c)
{
    add("frame %d %d %d %d %s", m_x + x, m_y + y, w, h, colour(c).c_str());
}

void SheetPen::box(int x, int y, int w, int h, const char* fill, const char* edge)
{
    rect(x, y, w, h, fill);
    frame(x, y, w, h, edge);
}

void SheetPen::line(int x0, int y0, int x1, int y1, const char* c, int t)
{
    add("line %d %d %d %d %s %d", m_x + x0, m_y + y0, m_x + x1, m_y + y1, colour(c).c_str(), t);
}

void SheetPen::ellipse(int x, int y, int w, int h, const char* c)
{
    add("ellipse %d %d %d %d %s", m_x + x, m_y + y, w, h, colour(c).c_str());
}

void SheetPen::ring(int x, int y, int w, int h, const char* c, int t)
{
    add("ring %d %d %d %d %s %d", m_x + x, m_y + y, w, h, colour(c).c_str(), t);
}

void SheetPen::bands(int x, int y, int w, int h, int size, const char* first, const char* second)
{
    add("bands %d %d %d %d %d %s %s vertical", m_x + x, m_y + y, w, h, size, colour(first).c_str(),
        colour(second).c_str());
}

void SheetPen::poly(const char* c, const std::vector<int>& xy)
{
    std::string command = "poly " + colour(c);
    // Even indexes are x, odd ones y: with the corner at 104, 56 the list 1, 2, 3, 4 becomes 105
    // 58 107 60.
    for (size_t i = 0; i < xy.size(); ++i)
        command += " " + std::to_string(xy[i] + (i % 2 ? m_y : m_x));
    m_sheet.commands.push_back(command);
}

void SheetPen::vgradient(int x, int y, int w, int h, const char* top, const char* bottom)
{
    add("vgradient %d %d %d %d %s %s", m_x + x, m_y + y, w, h, colour(top).c_str(), colour(bottom).c_str());
}

std::string SheetPen::colour(const char* name) const
{
    // An empty std::function tests false.
    return m_colours ? m_colours(name) : std::string(name);
}

void SheetPen::add(const char* format, ...)
{
    char text[kCommandSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_sheet.commands.emplace_back(text);
}

}  // namespace tools
