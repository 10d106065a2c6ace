#pragma once

// Draws into one cell of a sheet drawn in code: every painter command it
// makes is moved by the cell's corner, and every colour it names goes through
// the colour map when one is given (a mask sheet turns colours into white,
// red or the transparent key).
#include "tools/gfxkit/DrawingSheet.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tools {

class SheetPen {
public:
    using ColourMap = std::function<std::string(const char*)>;

    SheetPen(DrawingSheet& sheet, int nCornerX, int nCornerY, ColourMap colours = {});

    void rect(int x, int y, int w, int h, const char* colour);
    void frame(int x, int y, int w, int h, const char* colour);
    // A rectangle filled, then framed in the edge colour.
    void box(int x, int y, int w, int h, const char* fill, const char* edge);
    void line(int x0, int y0, int x1, int y1, const char* colour, int t = 1);
    void ellipse(int x, int y, int w, int h, const char* colour);
    void ring(int x, int y, int w, int h, const char* colour, int t = 1);
    void bands(int x, int y, int w, int h, int size, const char* first, const char* second);
    void poly(const char* colour, std::initializer_list<int> xy) { poly(colour, std::vector<int>(xy)); }
    void poly(const char* colour, const std::vector<int>& xy);
    void vgradient(int x, int y, int w, int h, const char* top, const char* bottom);

private:
    std::string colour(const char* name) const;
    __attribute__((format(printf, 2, 3))) void add(const char* format, ...);

    DrawingSheet& m_sheet;
    int m_x;
    int m_y;
    ColourMap m_colours;
};

}  // namespace tools
