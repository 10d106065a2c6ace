/*
 * Draws lines, boxes, ellipses, text and scaled copies in software onto a Surface or a Bitmap. Pen
 * pixels pass through plotPen, brush pixels through fillSpan and glyph pixels through a callback
 * given to the font, and all of them end in plot, which clips and writes. The selected pen, brush,
 * font, colours, text alignment and clip are state shared by the calls, so selections must come
 * before the drawing they affect. The dash position is shared too: it runs on from one lineTo to
 * the next until moveTo or rectangle restarts it.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

namespace {

// Runs of on and off pixels of the styled one-pixel pens.
struct Pattern {
    // Lengths in pixels, alternating on and off and starting with on; only the first count entries
    // are used.
    int runs[6];
    int count;
};
const Pattern kDash{{18, 6}, 2};
const Pattern kDot{{3, 3}, 2};
const Pattern kDashDot{{9, 6, 3, 6}, 4};
const Pattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6};

bool patternOn(const Pattern& p, int step)
{
    int period = 0;
    for (int i = 0; i < p.count; ++i)
        period += p.runs[i];
    // For kDashDot the period is 24, so step 40 gives 16; taking off 9 and then 6 leaves 1, which
    // falls in run 2, an even and therefore drawn run.
    int at = step % period;
    for (int i = 0; i < p.count; ++i) {
        if (at < p.runs[i])
            return i % 2 == 0;
        at -= p.runs[i];
    }
    // The remainder is below the sum of the runs, so the loop has already returned; this only
    // gives the last path a value.
    return true;
}

bool hatchOn(int hatch, int x, int y)
{
    // Hatch lines repeat every 8 pixels and are tied to target coordinates, not to the shape, so
    // neighbouring fills join without a seam. Pixel (11, 3) lies on a forward diagonal, as 11 - 3
    // is 8, but not on a backward one, as 14 & 7 is 6.
    const bool horizontal = (y & 7) == 0;
    const bool vertical = (x & 7) == 0;
    const bool forward = ((x - y) & 7) == 0;
    const bool backward = ((x + y) & 7) == 0;
    switch (hatch) {
    case HS_HORIZONTAL:
        return horizontal;
    case HS_VERTICAL:
        return vertical;
    case HS_FDIAGONAL:
        return forward;
    case HS_BDIAGONAL:
        return backward;
    case HS_CROSS:
        return horizontal || vertical;
    case HS_DIAGCROSS:
        return forward || backward;
    default:
        return false;
    }
}

Brush* whiteBrush()
{
    // Created once on first use and shared by every context. selectBrush compares against its
    // address to tell whether the caller has chosen a brush.
    static Brush* brush = Brush::createSolid(RGB(255, 255, 255));
    return brush;
}

// The length of a text call: below 0 stands for the whole zero-ended text.
int textLength(const char* text, int length)
{
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

// How far along the reading direction the text's start lies back from the
// point it is drawn at, by the horizontal part of the text alignment.
int textStartBack(uint32_t align, int width)
{
    // The centre value contains the bit of the right value, so it must be compared whole and
    // tested first; otherwise centred text would be taken as right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        return width / 2;
    return align & TA_RIGHT ? width : 0;
}

// A box given by any two opposite corners, as the shape calls take it, turned
// into its top-left and bottom-right corners.
void orderCorners(int& left, int& top, int& right, int& bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

}  // namespace

Pen* Pen::null()
{
    // One shared object with static lifetime: callers may select it anywhere but must not delete
    // it.
    static Pen pen(PS_NULL, 1, 0);
    return &pen;
}

Brush* Brush::hollow()
{
    static Brush brush(Kind::Hollow, 0, 0);
    return &brush;
}

DeviceContext::DeviceContext(Surface* surface) : m_surface(surface)
{
    m_pen = &m_defaultPen;
    m_brush = whiteBrush();
    // width() reads m_surface, which the initialiser list has already set. The clip starts as the
    // whole target.
    m_clip = {0, 0, width(), height()};
}

DeviceContext::DeviceContext(Bitmap* bitmap) : m_bitmap(bitmap)
{
    m_pen = &m_defaultPen;
    m_brush = whiteBrush();
    // A null bitmap gives a size of 0 by 0 and an empty clip, so drawing does nothing until
    // selectBitmap supplies one.
    m_clip = {0, 0, width(), height()};
}

// Only the fallback font made by font() is owned here; selected pens, brushes, fonts and the
// target stay with their owners.
DeviceContext::~DeviceContext() { delete m_defaultFont; }

int DeviceContext::width() const { return m_surface ? m_surface->width() : m_bitmap ? m_bitmap->width() : 0; }

int DeviceContext::height() const { return m_surface ? m_surface->height() : m_bitmap ? m_bitmap->height() : 0; }

Font* DeviceContext::selectFont(Font* font)
{
    Font* old = m_font;
    m_font = font;
    return old;
}

Pen* DeviceContext::selectPen(Pen* pen)
{
    // The built-in pen is reported as null. Passing that null back later restores it, so the usual
    // select, draw and reselect sequence works without exposing an internal pointer.
    Pen* old = m_pen == &m_defaultPen ? nullptr : m_pen;
    m_pen = pen ? pen : &m_defaultPen;
    return old;
}

Brush* DeviceContext::selectBrush(Brush* brush)
{
    Brush* old = m_brush == whiteBrush() ? nullptr : m_brush;
    m_brush = brush ? brush : whiteBrush();
    return old;
}

Bitmap* DeviceContext::selectBitmap(Bitmap* bitmap)
{
    Bitmap* old = m_bitmap;
    // A context on a surface keeps its target and ignores the new bitmap. Otherwise the clip is
    // reset to the new bitmap's size, which discards any narrower clip.
    if (!m_surface) {
        m_bitmap = bitmap;
        m_clip = {0, 0, width(), height()};
    }
    return old;
}

COLORREF DeviceContext::setTextColor(COLORREF color)
{
    const COLORREF old = m_textColor;
    m_textColor = color & 0xFFFFFF;
    return old;
}

COLORREF DeviceContext::setBkColor(COLORREF color)
{
    const COLORREF old = m_bkColor;
    m_bkColor = color & 0xFFFFFF;
    return old;
}

int DeviceContext::setBkMode(int mode)
{
    const int old = m_bkMode;
    // An unknown mode leaves the current one in force.
    if (mode == TRANSPARENT || mode == OPAQUE)
        m_bkMode = mode;
    return old;
}

uint32_t DeviceContext::setTextAlign(uint32_t align)
{
    const uint32_t old = m_align;
    m_align = align;
    return old;
}

Font* DeviceContext::font()
{
    if (m_font)
        return m_font;
    // The fallback font is made only when text is first needed. Creation may yield null, which is
    // why the text calls check the result.
    if (!m_defaultFont)
        m_defaultFont = Font::create(16, FW_NORMAL, "Arial");
    return m_defaultFont;
}

void DeviceContext::plot(int x, int y, COLORREF color)
{
    if (x < m_clip.left || y < m_clip.top || x >= m_clip.right || y >= m_clip.bottom)
        return;
    // Checked apart from the clip, so a write stays inside the target whatever rectangle the clip
    // holds.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    if (m_surface) {
        // Remembers the last conversion, since lines and fills plot long runs of one colour. The
        // cached pixel is only valid for this surface's format.
        if (color != m_cachedColor) {
            m_cachedColor = color;
            m_cachedPixel = colorToPixel(color, m_surface->format());
        }
        m_surface->setPixel(x, y, m_cachedPixel);
    } else if (m_bitmap) {
        m_bitmap->setColorAt(x, y, color);
    }
}

void DeviceContext::plotPen(int x, int y, bool on)
{
    // Gaps of a styled pen show the background colour in opaque mode and are left untouched in
    // transparent mode.
    if (!on) {
        if (m_bkMode == OPAQUE)
            plot(x, y, m_bkColor);
        return;
    }
    const int w = m_pen->width();
    if (w == 1) {
        plot(x, y, m_pen->color());
        return;
    }
    // A wide pen stamps a square around the point. Width 3 covers offsets -1 to 1; width 4 covers
    // -1 to 2, the extra pixel going right and down.
    const int from = -(w - 1) / 2;
    for (int dy = from; dy < from + w; ++dy)
        for (int dx = from; dx < from + w; ++dx)
            plot(x + dx, y + dy, m_pen->color());
}

void DeviceContext::fillSpan(int y, int x0, int x1, const Brush* brush)
{
    if (!brush || brush->kind() == Brush::Kind::Hollow)
        return;
    // x1 is excluded. Between hatch lines the background colour is painted only in opaque mode; a
    // solid brush never reaches that branch.
    for (int x = x0; x < x1; ++x) {
        if (brush->kind() == Brush::Kind::Solid || hatchOn(brush->hatch(), x, y))
            plot(x, y, brush->color());
        else if (m_bkMode == OPAQUE)
            plot(x, y, m_bkColor);
    }
}

void DeviceContext::line(int x0, int y0, int x1, int y1)
{
    if (m_pen->style() == PS_NULL)
        return;
    const Pattern* pattern = nullptr;
    // Dash patterns apply to one-pixel pens only; wider pens draw solid whatever their style.
    if (m_pen->width() == 1) {
        switch (m_pen->style()) {
        case PS_DASH:
            pattern = &kDash;
            break;
        case PS_DOT:
            pattern = &kDot;
            break;
        case PS_DASHDOT:
            pattern = &kDashDot;
            break;
        case PS_DASHDOTDOT:
            pattern = &kDashDotDot;
            break;
        default:
            break;
        }
    }
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Integer error stepping with dy held negative. From (0, 0) to (3, 1) err starts at 2 and the
    // pixels are (0, 0), (1, 0) and (2, 1). Equal end points draw nothing.
    int err = dx + dy;
    int x = x0, y = y0;
    // The end pixel is left out, so that joined lines draw each pixel once.
    while (x != x1 || y != y1) {
        plotPen(x, y, pattern ? patternOn(*pattern, m_styleStep) : true);
        ++m_styleStep;
        // Taken once before both tests, so that a diagonal step moves x and y on the same error
        // value.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

bool DeviceContext::moveTo(int x, int y, Point* previous)
{
    if (previous)
        *previous = m_position;
    m_position = {x, y};
    // Restarts the dash pattern. lineTo does not, so dashes flow on around the corners of a
    // polyline.
    m_styleStep = 0;
    return true;
}

bool DeviceContext::lineTo(int x, int y)
{
    line(m_position.x, m_position.y, x, y);
    m_position = {x, y};
    return true;
}

bool DeviceContext::rectangle(int left, int top, int right, int bottom)
{
    orderCorners(left, top, right, bottom);
    const bool pen = m_pen->style() != PS_NULL;
    // Without a pen the fill stops one pixel short on the right and bottom.
    const int fillRight = pen ? right : right - 1;
    const int fillBottom = pen ? bottom : bottom - 1;
    // The fill goes first because it also covers the border pixels, which the outline then
    // overwrites.
    for (int y = top; y < fillBottom; ++y)
        fillSpan(y, left, fillRight, m_brush);
    if (!pen || right - left < 1 || bottom - top < 1)
        return true;
    const Point saved = m_position;
    m_styleStep = 0;
    // In a box of one pixel all four sides would have no length and draw nothing, so boxes one
    // pixel wide or high are painted directly, without dashes.
    if (right - left < 2 || bottom - top < 2) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                plotPen(x, y, true);
    } else {
        // The sides run round the box head to tail. Each omits its end pixel, which the next side
        // starts with, so every border pixel is drawn once: a 4 by 3 box takes 3 + 2 + 3 + 2 = 10.
        line(left, top, right - 1, top);
        line(right - 1, top, right - 1, bottom - 1);
        line(right - 1, bottom - 1, left, bottom - 1);
        line(left, bottom - 1, left, top);
    }
    m_position = saved;
    return true;
}

bool DeviceContext::ellipse(int left, int top, int right, int bottom)
{
    orderCorners(left, top, right, bottom);
    if (right - left < 1 || bottom - top < 1)
        return true;
    // A pixel belongs to the ellipse when its centre lies inside the ellipse
    // inscribed in the box.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    auto inside = [&](int x, int y) {
        // The box test makes neighbours beyond the box count as outside, so pixels touching its
        // sides are found to be edge pixels.
        if (x < left || x >= right || y < top || y >= bottom)
            return false;
        // Half a pixel is added to test the centre, and the small tolerance keeps rounding from
        // dropping borderline pixels. In a 4 by 4 box pixel (0, 0) gives 1.125 and is out, while
        // (1, 0) gives 0.625 and is in.
        const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
        return u * u + v * v <= 1.0 + 1e-9;
    };
    const bool pen = m_pen->style() != PS_NULL;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!inside(x, y))
                continue;
            // An inside pixel with at least one of its four neighbours outside forms the outline.
            // It is drawn with the pen fully on, so dash styles do not show; with a null pen it is
            // filled like the interior.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && pen)
                plotPen(x, y, true);
            else
                fillSpan(y, x, x + 1, m_brush);
        }
    return true;
}

bool DeviceContext::fillRect(const Rect& rect, const Brush* brush)
{
    // Uses the brush passed in, not the selected one, and no pen. Corners are not reordered, so a
    // reversed rectangle draws nothing.
    for (int y = rect.top; y < rect.bottom; ++y)
        fillSpan(y, rect.left, rect.right, brush);
    return true;
}

COLORREF DeviceContext::setPixel(int x, int y, COLORREF color)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return CLR_INVALID;
    plot(x, y, color & 0xFFFFFF);
    // Reads back what the target now holds, which can differ from the request: a 16-bit surface
    // rounds colours, and a clipped pixel keeps its old one.
    return getPixel(x, y);
}

COLORREF DeviceContext::getPixel(int x, int y) const
{
    // The clip is not consulted, so pixels outside it can still be read. With no target the size
    // is 0 and every call returns here, before m_bitmap is used.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return CLR_INVALID;
    if (m_surface)
        return pixelToColor(m_surface->pixel(x, y), m_surface->format());
    return m_bitmap->colorAt(x, y);
}

bool DeviceContext::textOut(int x, int y, const char* text, int length)
{
    if (!text)
        return false;
    length = textLength(text, length);
    Font* f = font();
    if (!f)
        return false;
    const int w = f->textWidth(text, length);
    // Centred text 30 wide drawn at x = 100 starts at 85; right-aligned it starts at 70.
    const int left = x - textStartBack(m_align, w);
    int top = y;
    // Baseline shares a bit with bottom, so it is compared whole and before it.
    if ((m_align & TA_BASELINE) == TA_BASELINE)
        top = y - f->ascent();
    else if (m_align & TA_BOTTOM)
        top = y - f->cellHeight();
    // The background must be painted before the glyphs or it would cover them. It spans the text's
    // width and the full cell height.
    if (m_bkMode == OPAQUE)
        for (int row = top; row < top + f->cellHeight(); ++row)
            for (int col = left; col < left + w; ++col)
                plot(col, row, m_bkColor);
    const COLORREF color = m_textColor;
    f->render(text, length, [&](int gx, int gy) { plot(left + gx, top + gy, color); });
    return true;
}

bool DeviceContext::textOutRotated(int x, int y, int degrees, const char* text, int length)
{
    if (!text || (degrees != 90 && degrees != 270))
        return false;
    length = textLength(text, length);
    Font* f = font();
    if (!f)
        return false;
    const int w = f->textWidth(text, length);
    const int back = textStartBack(m_align, w);
    const COLORREF color = m_textColor;
    // At 90 degrees the text reads upwards: glyph columns move towards smaller y and glyph rows
    // towards larger x. With y = 100 and centred text 30 wide, column 0 lands on 115 and column 29
    // on 86. At 270 both directions are reversed. Vertical alignment and background mode play no
    // part.
    if (degrees == 90)
        f->render(text, length, [&](int gx, int gy) { plot(x + gy, y + back - gx, color); });
    else
        f->render(text, length, [&](int gx, int gy) { plot(x - gy, y - back + gx, color); });
    return true;
}

bool DeviceContext::getTextExtentPoint(const char* text, int length, Size* size)
{
    Font* f = font();
    if (!text || !size || !f)
        return false;
    length = textLength(text, length);
    size->cx = f->textWidth(text, length);
    size->cy = f->cellHeight();
    return true;
}

int DeviceContext::drawText(const char* text, int length, Rect* rect, uint32_t format)
{
    Font* f = font();
    if (!text || !rect || !f)
        return 0;
    length = textLength(text, length);
    std::string s;
    for (int i = 0; i < length; ++i) {
        // Without DT_NOPREFIX an ampersand marks the next character; "&&" is one '&'.
        if (!(format & DT_NOPREFIX) && text[i] == '&') {
            // "&File && Edit" becomes "File & Edit": a lone ampersand is dropped and the character
            // after it is kept as ordinary text.
            if (i + 1 < length && text[i + 1] == '&')
                s += text[++i];
            continue;
        }
        s += text[i];
    }
    std::vector<std::string> paragraphs;
    // Line breaks are removed rather than turned into spaces, so the words on either side of one
    // join up.
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : s)
            if (c != '\r' && c != '\n')
                one += c;
        paragraphs.push_back(one);
    } else {
        std::string current;
        for (char c : s) {
            if (c == '\r')
                continue;
            if (c == '\n') {
                paragraphs.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        // Always adds the last piece, so empty text still counts as one line and a trailing
        // newline adds a blank one.
        paragraphs.push_back(current);
    }
    auto widthOf = [&](const std::string& t) { return f->textWidth(t.data(), static_cast<int>(t.size())); };
    std::vector<std::string> lines;
    const int boxWidth = rect->right - rect->left;
    for (const std::string& p : paragraphs) {
        // Single-line format wins over word breaking.
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back(p);
            continue;
        }
        std::string line;
        size_t i = 0;
        while (i < p.size()) {
            // Each round takes a run of spaces and the word after it, at least one character in
            // total, so the loop always advances.
            size_t j = i;
            while (j < p.size() && p[j] == ' ')
                ++j;
            size_t k = j;
            while (k < p.size() && p[k] != ' ')
                ++k;
            const std::string spaces = p.substr(i, j - i);
            const std::string word = p.substr(j, k - j);
            // Greedy wrapping: the spaces at a break are dropped. The first word of a line is
            // accepted even when wider than the box, as it is never split. If five equal
            // characters fit, "aa bb cc" becomes "aa bb" and "cc".
            if (!line.empty() && widthOf(line + spaces + word) > boxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line += spaces + word;
            }
            i = k;
        }
        // Also runs for an empty paragraph, so blank lines keep their height.
        lines.push_back(line);
    }
    const int lineHeight = f->cellHeight();
    const int total = lineHeight * static_cast<int>(lines.size());
    // Measures only: the right and bottom edges are set to fit the text, the top-left corner
    // stays, and nothing is drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& l : lines)
            widest = std::max(widest, widthOf(l));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    // Vertical placement applies to single-line text only. A 16-pixel line centred in a 40-pixel
    // box starts 12 below its top; wrapped text starts at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    // The clip is intersected with the box, never widened, and must be put back before returning
    // because later drawing shares it.
    const Rect savedClip = m_clip;
    if (!(format & DT_NOCLIP))
        m_clip = {std::max(m_clip.left, rect->left), std::max(m_clip.top, rect->top),
                  std::min(m_clip.right, rect->right), std::min(m_clip.bottom, rect->bottom)};
    const uint32_t savedAlign = m_align;
    // x and y are worked out here for the top-left corner, so the caller's alignment is set aside;
    // otherwise textOut would shift each line a second time.
    m_align = TA_LEFT | TA_TOP;
    for (const std::string& l : lines) {
        const int w = widthOf(l);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (boxWidth - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        textOut(x, y, l.data(), static_cast<int>(l.size()));
        y += lineHeight;
    }
    m_align = savedAlign;
    m_clip = savedClip;
    return total;
}

bool DeviceContext::stretchBlt(int x, int y, int w, int h, const DeviceContext& source, int sx, int sy, int sw,
                               int sh)
{
    // Negative sizes are refused, so copies cannot be mirrored.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return false;
    if (!source.m_surface && !source.m_bitmap)
        return false;
    for (int j = 0; j < h; ++j) {
        // Picks the nearest source row by truncation, widening to 64 bits so the product cannot
        // overflow. Scaling 2 rows to 4 reads 0, 0, 1, 1; scaling 6 to 3 reads 0, 2, 4.
        const int srcY = sy + static_cast<int>(static_cast<int64_t>(j) * sh / h);
        if (srcY < 0 || srcY >= source.height())
            continue;
        for (int i = 0; i < w; ++i) {
            const int srcX = sx + static_cast<int>(static_cast<int64_t>(i) * sw / w);
            // Target pixels whose source lies outside the source context are left as they were.
            if (srcX < 0 || srcX >= source.width())
                continue;
            // Pixels pass through as colours, so the two contexts may have different formats. Only
            // this context's clip applies.
            plot(x + i, y + j, source.getPixel(srcX, srcY));
        }
    }
    return true;
}

}  // namespace plat
