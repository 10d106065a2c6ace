/*
 * Draws line and bar graphs against a left and a right value axis and supplies the tool tip for
 * the point or bar under the mouse. The set-up calls store style, ranges and series; AddValue
 * appends a value and redraws the whole graph. Draw works in a fixed order, automatic ranges,
 * scales, background, axes, bars, lines, because later steps read members the earlier ones filled.
 * Values are stored unconverted and turned into the chosen currency only while scaling and
 * drawing. Clear resets style, ranges and series, so it belongs before the set-up calls, and a
 * series needs its axis before its first value.
 */
#include "xframework/CXGraph.h"

#include "xframework/CXClient.h"
#include "xframework/CXEdit.h"
#include "xframework/DrawingFunctions.h"

#include "common/DebugLog.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// While this is null, or returns null, a graph without values shows just its axis lines and
// captions.
GraphEmptyTextLookup g_pfnGraphEmptyText = nullptr;

namespace {

// Labels and ticks are spread over (divisions - 1) gaps; one division would
// leave no gap, so it counts as two.
int Gaps(int nDivisions) { return std::max(1, nDivisions - 1); }

// A pixel position from a computed one; far-off values are pinned well
// outside any surface instead of overflowing.
int ToPixel(double dPosition)
{
    // clamp would hand a NaN straight back, and casting that to int is undefined.
    if (std::isnan(dPosition))
        return 0;
    return static_cast<int>(std::clamp(dPosition, -1.0e7, 1.0e7));
}

// The power of ten of a range end; ends below 1 in size count as 1.
double Magnitude(double dEnd)
{
    if (dEnd < 1.0)
        return 1.0;
    // For 4300 the logarithm is about 3.63, floored to 3, which gives 1000.
    return std::pow(10.0, std::floor(std::log10(dEnd)));
}

// The most ticks an axis draws, so that a tiny step cannot stall a drawing.
constexpr int kMaxTicks = 200;

// Selects a pen and brush for the life of a block and puts back what was
// selected before.
class SelectedTools {
public:
    SelectedTools(plat::DeviceContext* pDC, plat::Pen* pPen, plat::Brush* pBrush) : m_pDC(pDC)
    {
        m_pOldPen = pDC->selectPen(pPen);
        if (pBrush)
            m_pOldBrush = pDC->selectBrush(pBrush);
        // Remembered apart from the old brush, so that the destructor leaves the brush alone when
        // none was passed in.
        m_bBrush = pBrush != nullptr;
    }
    ~SelectedTools()
    {
        m_pDC->selectPen(m_pOldPen);
        if (m_bBrush)
            m_pDC->selectBrush(m_pOldBrush);
    }
    // A copy would put the earlier tools back a second time, at the wrong moment.
    SelectedTools(const SelectedTools&) = delete;
    SelectedTools& operator=(const SelectedTools&) = delete;

private:
    plat::DeviceContext* m_pDC;
    plat::Pen* m_pOldPen = nullptr;
    plat::Brush* m_pOldBrush = nullptr;
    bool m_bBrush = false;
};

// The tools ticks and their labels are drawn with: the axis pen, the label
// font when there is one and the label colour; the earlier font and pen are
// put back after.
class LabelTools {
public:
    LabelTools(plat::DeviceContext* pDC, plat::Font* pFont, COLORREF crAxis, COLORREF crLabel)
        : m_AxisPen(plat::PS_SOLID, 1, crAxis), m_Tools(pDC, &m_AxisPen, nullptr), m_pDC(pDC), m_pFont(pFont)
    {
        if (pFont)
            m_pOldFont = pDC->selectFont(pFont);
        pDC->setTextColor(crLabel);
    }
    ~LabelTools()
    {
        if (m_pFont)
            m_pDC->selectFont(m_pOldFont);
    }
    LabelTools(const LabelTools&) = delete;
    LabelTools& operator=(const LabelTools&) = delete;

private:
    // The pen must stay declared before m_Tools: members are destroyed in reverse order, so the
    // pen is deselected while it still exists.
    plat::Pen m_AxisPen;
    SelectedTools m_Tools;
    plat::DeviceContext* m_pDC;
    plat::Font* m_pFont;
    plat::Font* m_pOldFont = nullptr;
};

}  // namespace

// Goes through Clear so that a new graph and a cleared one start with the same style and ranges.
CXGraph::CXGraph() { Clear(); }

CXGraph::~CXGraph() = default;

// Takes the plot area from the control's present rectangle, so the control needs its place and
// size first; Move takes it again later. The style replaces the whole style word, including the
// automatic right axis that Clear sets.
void CXGraph::SetUp(uint32_t dwStyle, COLORREF crAxis, COLORREF crLabel, double dLabelItemWidth,
                    COLORREF crLeftZero, COLORREF crRightZero)
{
    m_nPlotLeft = m_nLeft;
    m_nPlotTop = m_nTop;
    m_nPlotWidth = Width();
    m_nPlotHeight = Height();
    m_dwStyle = dwStyle;
    m_crAxis = crAxis;
    m_crLabel = crLabel;
    m_dLabelItemWidth = dLabelItemWidth;
    m_crLeftZero = crLeftZero;
    m_crRightZero = crRightZero;
}

void CXGraph::SetYRange(int nLeftMinimum, int nLeftMaximum, int nRightMinimum, int nRightMaximum, bool bEven,
                        bool bLeftRoundAxis, bool bRightRoundAxis)
{
    // Widens the right range to even ends; the left one is untouched. Setting the lowest bit first
    // makes the sums work for odd and even alike: a minimum of 3 becomes 2 and 2 stays 2, while a
    // maximum of 7 becomes 8 and 8 becomes 10, so the top ends above the given maximum.
    if (bEven) {
        nRightMinimum = (nRightMinimum | 1) - 1;
        nRightMaximum = (nRightMaximum | 1) + 1;
    }
    // ComputeScale reads these fixed ends just for an axis whose automatic style bit is off.
    m_LeftAxis.nFixedMinimum = nLeftMinimum;
    m_LeftAxis.nFixedMaximum = nLeftMaximum;
    m_RightAxis.nFixedMinimum = nRightMinimum;
    m_RightAxis.nFixedMaximum = nRightMaximum;
    m_bLeftRoundAxis = bLeftRoundAxis ? 1 : 0;
    m_bRightRoundAxis = bRightRoundAxis ? 1 : 0;
}

// Divisions count the marks, not the gaps between them: 5 divisions make 4 gaps. With 0 divisions
// DrawHorizontalLabels draws nothing, and 0 label divisions leave that side without ticks.
void CXGraph::SetXAxis(int nDivisions, int nLeftLabelDivisions, int nRightLabelDivisions, int nEndValue)
{
    m_nDivisions = nDivisions;
    m_LeftAxis.nLabelDivisions = nLeftLabelDivisions;
    m_RightAxis.nLabelDivisions = nRightLabelDivisions;
    m_nEndValue = nEndValue;
}

// Logs a bad index with the calling method's name; the callers then leave the graph as it is or
// return 0.
bool CXGraph::SeriesIndexValid(int nSeries, const char* pszWhere) const
{
    if (nSeries >= 0 && nSeries < GRAPH_SERIES_COUNT)
        return true;
    DebugLog(0, "[CXGraph::%s] No series %d in graph %u", pszWhere, nSeries, m_dwID);
    return false;
}

void CXGraph::SetUpLine(uint32_t dwFlags, int nSeries, int nPenWidth, COLORREF crColour, int nKind, bool bLeftAxis,
                        bool bNormalised, double dItemWidth, int nSpare)
{
    if (!SeriesIndexValid(nSeries, "SetUpLine"))
        return;
    Series& series = m_Series[nSeries];
    series.dwFlags = dwFlags;
    series.nPenWidth = nPenWidth;
    series.crColour = crColour;
    series.nKind = nKind;
    series.bLeftAxis = bLeftAxis ? 1 : 0;
    series.bNormalised = bNormalised ? 1 : 0;
    series.dItemWidth = dItemWidth;
    series.nSpare = nSpare;
    series.bActive = 1;
    // Counted afresh each time, since a series may be set up again with another kind and adding to
    // the old count would include it twice. DrawBars divides each slot by this count; hidden bar
    // series are part of it.
    m_nBarSeries = 0;
    for (const Series& s : m_Series)
        m_nBarSeries += s.bActive && s.nKind == GRAPH_BARS;
    // With a width of 0 the items would be placed on top of each other. The series is kept all the
    // same and just logged.
    if (!bNormalised && dItemWidth == 0.0)
        DebugLog(0, "No item width supplied for unnormalised graph!  Graph ID is %d, Line is %d",
                 static_cast<int>(m_dwID), nSeries);
}

// The step depends on the size of the maximum alone. Ends of 1,200 and 8,300 use 500 and become
// 1,000 and 8,500; a maximum of 12,400 uses 1,000 and becomes 13,000; one of 350,000 uses 100,000
// and becomes 400,000.
void CXGraph::RoundAutomaticRange(Axis& axis) const
{
    if (!(m_dwStyle & (GRAPH_LEFT_AUTOMATIC | GRAPH_RIGHT_AUTOMATIC)))
        return;
    const double dMinimum = std::trunc(axis.dAutoMinimum);
    const double dMaximum = std::trunc(axis.dAutoMaximum);
    double dStep = 250000.0;
    if (dMaximum < 10000.0)
        dStep = 500.0;
    else if (dMaximum < 100000.0)
        dStep = 1000.0;
    else if (dMaximum < 1000000.0)
        dStep = 100000.0;
    // Down to a whole step below the minimum, so that a negative minimum
    // stays inside the range as well.
    axis.dAutoMinimum = std::floor(dMinimum / dStep) * dStep;
    axis.dAutoMaximum = std::ceil(dMaximum / dStep) * dStep;
}

// The values stay, and RecomputeAutomaticRange goes on counting them, so the scale does not jump
// when a series is hidden or shown. The change appears with the next Draw, which the caller has to
// start.
void CXGraph::SetSeriesHidden(int nSeries, bool bHidden)
{
    if (SeriesIndexValid(nSeries, "SetSeriesHidden"))
        m_Series[nSeries].bHidden = bHidden ? 1 : 0;
}

void CXGraph::AddValue(int nSeries, double dValue)
{
    if (!SeriesIndexValid(nSeries, "AddValue"))
        return;
    // A single NaN or infinity among the range ends would leave the axis without a usable scale.
    if (!std::isfinite(dValue)) {
        DebugLog(0, "[CXGraph::AddValue] Graph %u, series %d: a value that is not a number was left out", m_dwID,
                 nSeries);
        return;
    }
    Series& series = m_Series[nSeries];
    // The axis is picked as the value arrives. SetUpLine must have put the series on its side
    // before this, or the value is counted for the other axis.
    Axis& axis = series.bLeftAxis ? m_LeftAxis : m_RightAxis;
    // The first value sets both ends; comparing it with the ends a fresh axis starts with would
    // keep those in the range.
    if (axis.nValueCount == 0) {
        axis.dAutoMinimum = axis.dAutoMaximum = dValue;
    } else {
        axis.dAutoMinimum = std::min(axis.dAutoMinimum, dValue);
        axis.dAutoMaximum = std::max(axis.dAutoMaximum, dValue);
    }
    if (series.values.empty()) {
        series.dMinimum = series.dMaximum = dValue;
    } else {
        series.dMinimum = std::min(series.dMinimum, dValue);
        series.dMaximum = std::max(series.dMaximum, dValue);
    }
    ++axis.nValueCount;
    series.values.push_back(dValue);
    RoundAutomaticRange(axis);
    Draw();
}

// Keeps the labels sorted by index, one for each index: a new label goes before the first higher
// one, and an equal index is overwritten. DrawHorizontalLabels relies on this order when it leaves
// out labels that would overlap.
void CXGraph::SetItemLabel(int nIndex, const char* pszText)
{
    ItemLabel label;
    label.nIndex = nIndex;
    std::snprintf(label.szText, sizeof label.szText, "%s", pszText ? pszText : "");
    auto it = std::find_if(m_ItemLabels.begin(), m_ItemLabels.end(),
                           [nIndex](const ItemLabel& l) { return l.nIndex >= nIndex; });
    if (it != m_ItemLabels.end() && it->nIndex == nIndex)
        *it = label;
    else
        m_ItemLabels.insert(it, label);
}

// A result of 0 can mean a stored 0, a series without values or a bad index.
double CXGraph::GetLastValue(int nSeries) const
{
    if (!SeriesIndexValid(nSeries, "GetLastValue") || m_Series[nSeries].values.empty())
        return 0.0;
    return m_Series[nSeries].values.back();
}

// Drops the values and hidden marks along with the series settings, but keeps the plot area and
// does not redraw. Until SetUp gives another style, the right axis takes its range from the
// values.
void CXGraph::Clear()
{
    m_LeftAxis = Axis{};
    m_RightAxis = Axis{};
    m_nDivisions = 0;
    m_nEndValue = 0;
    m_dwStyle = GRAPH_RIGHT_AUTOMATIC;
    m_bReady = 1;
    for (Series& series : m_Series)
        series = Series{};
    m_ItemLabels.clear();
    m_szLeftCaption[0] = '\0';
    m_szRightCaption[0] = '\0';
    m_nBarSeries = 0;
}

void CXGraph::OnMouseMove(uint32_t flags, int x, int y)
{
    // Kept for GetToolTipText, which is given no position of its own.
    m_nMouseX = x;
    m_nMouseY = y;
    CXControl::OnMouseMove(flags, x, y);
}

void CXGraph::Move(int x, int y, int nWidth, int nHeight, bool bRedraw)
{
    // The base class has to move the control first, because the plot area below is read from its
    // new rectangle.
    CXControl::Move(x, y, nWidth, nHeight, bRedraw);
    m_nPlotLeft = m_nLeft;
    m_nPlotTop = m_nTop;
    m_nPlotWidth = Width();
    m_nPlotHeight = Height();
    if (bRedraw)
        Draw();
}

void CXGraph::GetToolTipText(char* pszText)
{
    // The mouse comes relative to the control, which is the plot area.
    for (const Series& series : m_Series) {
        if (!series.bActive)
            continue;
        // The search does not stop at a hit, so where spots overlap the last one in series order
        // gives the text. With no hit the caller's buffer stays as it was. Hidden series have no
        // spots after a drawing.
        for (const HotSpot& spot : series.hotSpots)
            if (m_nMouseX >= spot.rc.left && m_nMouseX <= spot.rc.right && m_nMouseY >= spot.rc.top &&
                m_nMouseY <= spot.rc.bottom)
                std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", spot.szText);
    }
}

void CXGraph::FormatAxisValue(double dValue, char* pszBuffer, size_t nSize, bool bWhole)
{
    // The unit is chosen by size without sign, so -2500 reads as -2.50k, just as 2500 reads as
    // 2.50k.
    const double dSize = std::fabs(dValue);
    const char* pszUnit = "";
    double dShort = dValue;
    if (dSize >= 1000000000.0) {
        pszUnit = "bn";
        dShort = dValue * 1e-9;
    } else if (dSize >= 1000000.0) {
        pszUnit = "m";
        dShort = dValue * 1e-6;
    } else if (dSize >= 1000.0) {
        pszUnit = "k";
        dShort = dValue * 0.001;
    } else {
        std::snprintf(pszBuffer, nSize, "%.0f", dValue);
        return;
    }
    // A whole axis keeps only the decimals its value needs: a step between
    // thousands (1,500) would otherwise read as the next one (2k).
    int nDecimals = 2;
    if (bWhole)
        for (nDecimals = 0; nDecimals < 2; ++nDecimals) {
            const double dScaled = dShort * std::pow(10.0, nDecimals);
            // The scaling by 0.001 and the like is not exact, hence the small tolerance. On a
            // whole axis 2000 stops at 0 decimals (2k), 1500 fails with 1.5, passes with 15 and
            // gives 1.5k, and 1250 runs through to 2 decimals (1.25k).
            if (std::fabs(dScaled - std::round(dScaled)) < 1e-6)
                break;
        }
    std::snprintf(pszBuffer, nSize, "%.*f%s", nDecimals, dShort, pszUnit);
    // The decimals follow the separators money is shown with everywhere else.
    char cThousands = ',', cDecimal = '.';
    GetNumberSeparators(&cThousands, &cDecimal);
    // No thousands separators are written above, so the first point found is the decimal one.
    if (char* pPoint = std::strchr(pszBuffer, '.'))
        *pPoint = cDecimal;
}

// Hidden series count here as well, so a graph with its series all hidden keeps its labels and
// does not show the empty text.
bool CXGraph::AxisHasValues(bool bLeft) const
{
    if ((bLeft ? m_LeftAxis : m_RightAxis).nValueCount == 0)
        return false;
    for (const Series& series : m_Series)
        if (series.bActive && (series.bLeftAxis != 0) == bLeft)
            return true;
    return false;
}

// Starts again from the stored values at each drawing. The ends AddValue keeps are already rounded
// and only grow, so they would not shrink after a series was set back or moved to the other axis.
void CXGraph::RecomputeAutomaticRange(bool bLeft)
{
    if (!(m_dwStyle & (bLeft ? GRAPH_LEFT_AUTOMATIC : GRAPH_RIGHT_AUTOMATIC)))
        return;
    Axis& axis = bLeft ? m_LeftAxis : m_RightAxis;
    bool bAny = false;
    for (const Series& series : m_Series) {
        if (!series.bActive || (series.bLeftAxis != 0) != bLeft)
            continue;
        for (double dValue : series.values) {
            axis.dAutoMinimum = bAny ? std::min(axis.dAutoMinimum, dValue) : dValue;
            axis.dAutoMaximum = bAny ? std::max(axis.dAutoMaximum, dValue) : dValue;
            bAny = true;
        }
    }
    if (!bAny)
        return;
    RoundAutomaticRange(axis);
    // A flat range would give no pixels per unit, so it is opened towards zero. If the values are
    // all 3000, both rounded ends are 3000 and the axis runs from 0 to 6000; for -500 it runs from
    // -1000 to 0, and for 0 from -1 to 1.
    if (axis.dAutoMinimum == axis.dAutoMaximum) {
        const double dValue = axis.dAutoMinimum;
        if (dValue > 0.0) {
            axis.dAutoMinimum = 0.0;
            axis.dAutoMaximum = 2.0 * dValue;
        } else if (dValue < 0.0) {
            axis.dAutoMinimum = 2.0 * dValue;
            axis.dAutoMaximum = 0.0;
        } else {
            axis.dAutoMinimum = -1.0;
            axis.dAutoMaximum = 1.0;
        }
    }
}

// Range ends and plotted values must both pass through here, or bars and lines would no longer fit
// the labels beside them.
double CXGraph::Converted(bool bLeft, double dValue) const
{
    const bool bConvert = m_dwStyle & (bLeft ? GRAPH_LEFT_CURRENCY : GRAPH_RIGHT_CURRENCY);
    return bConvert && g_pfnConvertCurrency ? g_pfnConvertCurrency(dValue) : dValue;
}

// Turns an axis's range into its ends, tick step and pixels per unit. Take a fixed range of 0 to
// 4300 on a round axis with 5 label divisions and a plot 200 pixels high: the top becomes 5000,
// the 4 gaps give a step of 1250, and one unit is 0.04 pixels.
CXGraph::Scale CXGraph::ComputeScale(bool bLeft) const
{
    const Axis& axis = bLeft ? m_LeftAxis : m_RightAxis;
    const bool bAutomatic = m_dwStyle & (bLeft ? GRAPH_LEFT_AUTOMATIC : GRAPH_RIGHT_AUTOMATIC);
    const bool bRound = bLeft ? m_bLeftRoundAxis : m_bRightRoundAxis;
    Scale scale;
    scale.bDownward = m_dwStyle & (bLeft ? GRAPH_LEFT_DOWNWARD : GRAPH_RIGHT_DOWNWARD);
    scale.dMinimum = Converted(bLeft, bAutomatic ? axis.dAutoMinimum : axis.nFixedMinimum);
    scale.dMaximum = Converted(bLeft, bAutomatic ? axis.dAutoMaximum : axis.nFixedMaximum);
    const int nGaps = Gaps(axis.nLabelDivisions);
    // Each end is rounded outwards by its own power of ten, so a small minimum is not swallowed by
    // a large maximum: -230 uses 100 and becomes -300 while 4300 becomes 5000.
    if (bRound) {
        // A negative maximum under a negative minimum counts as 0.
        const double dTop = scale.dMaximum < 0.0 && scale.dMinimum < 0.0 ? 0.0 : scale.dMaximum;
        const double dTopMagnitude = Magnitude(std::ceil(dTop));
        const double dBottomMagnitude = Magnitude(std::floor(std::fabs(scale.dMinimum)));
        scale.dMaximum = std::ceil(dTop / dTopMagnitude) * dTopMagnitude;
        scale.dMinimum = std::floor(scale.dMinimum / dBottomMagnitude) * dBottomMagnitude;
    }
    // Every value lies between the ends, whatever their signs.
    const double dRange = scale.dMaximum - scale.dMinimum;
    // A fixed axis without rounding or currency takes whole steps, so its labels stay whole
    // numbers. A range of 10 over 4 gaps has a step of 2, not 2.5. A range smaller than the number
    // of gaps gives 0, which DrawAxisLabels answers with a single tick.
    if (!bRound && !bAutomatic && !(m_dwStyle & (bLeft ? GRAPH_LEFT_CURRENCY : GRAPH_RIGHT_CURRENCY)))
        scale.dStep = static_cast<double>(static_cast<int64_t>(dRange) / nGaps);
    else
        scale.dStep = dRange / nGaps;
    // An empty or reversed range gets 0 instead of a division by zero, and its values then land on
    // the minimum's end of the plot.
    scale.dPixelsPerUnit = dRange > 0.0 ? m_nPlotHeight / dRange : 0.0;
    return scale;
}

// Surface coordinates grow downwards, so the usual axis counts up from the plot's bottom. With the
// top at 100, a height of 200, a minimum of 0 and 0.04 pixels per unit, 1250 is 50 pixels in: y is
// 250, or 150 on a downward axis. The result is not held inside the plot, and Draw must have
// computed the scale first.
int CXGraph::ValueY(bool bLeft, double dValue) const
{
    const Scale& scale = bLeft ? m_LeftScale : m_RightScale;
    const double dOffset = (dValue - scale.dMinimum) * scale.dPixelsPerUnit;
    if (scale.bDownward)
        return m_nPlotTop + ToPixel(dOffset);
    return m_nPlotTop + m_nPlotHeight - ToPixel(dOffset);
}

int CXGraph::ZeroY(bool bLeft) const
{
    const Scale& scale = bLeft ? m_LeftScale : m_RightScale;
    // When zero lies outside the range, the end nearest to it serves as the base: with 1000 to
    // 5000 the bars stand on 1000. The inner max keeps the limits in order for a reversed range,
    // which clamp does not allow.
    return ValueY(bLeft, std::clamp(0.0, scale.dMinimum, std::max(scale.dMinimum, scale.dMaximum)));
}

// Created on first use and kept for later drawings. It may still be null, so users have to check;
// ticks are then drawn without text.
plat::Font* CXGraph::LabelFont()
{
    if (!m_pLabelFont)
        m_pLabelFont.reset(plat::Font::create(12, 300, "Arial"));
    return m_pLabelFont.get();
}

plat::Font* CXGraph::EmptyTextFont()
{
    if (!m_pEmptyTextFont)
        m_pEmptyTextFont.reset(plat::Font::create(18, 300, "Arial"));
    return m_pEmptyTextFont.get();
}

void CXGraph::Draw()
{
    // While m_bReady is 0 or the graph is invisible, values can still be added; they show with the
    // next Draw that gets past this line.
    if (!m_bVisible || !m_bReady || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    // The ranges must be settled before the scales, and the scales before anything asks ValueY for
    // a position.
    RecomputeAutomaticRange(true);
    RecomputeAutomaticRange(false);
    m_LeftScale = ComputeScale(true);
    m_RightScale = ComputeScale(false);
    // The tooltips follow this drawing only.
    for (Series& series : m_Series)
        series.hotSpots.clear();
    // The last drawing's captions may lie further out than the usual margins.
    const int nRestoreLeft = std::min(m_nPlotLeft - 35, m_nDrawnLeft);
    const int nRestoreRight = std::max(m_nPlotLeft + m_nPlotWidth + 45, m_nDrawnRight);
    if (m_pOwner)
        m_pOwner->RestoreBackground(nRestoreLeft, m_nPlotTop - 10, nRestoreRight - nRestoreLeft, m_nPlotHeight + 35);
    // Tick labels only widen these, and DrawCaptions reads them, so a width left from an earlier
    // drawing would push the captions out for nothing.
    m_nLeftLabelWidth = m_nRightLabelWidth = 0;
    // Reset after the background was restored, because the restore needs the extent of the
    // previous drawing. Labels and captions then widen these again for the next one.
    m_nDrawnLeft = m_nPlotLeft - 35;
    m_nDrawnRight = m_nPlotLeft + m_nPlotWidth + 45;
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    const int nOldMode = pDC->setBkMode(plat::TRANSPARENT);
    // The label code works out its positions from the top left corner of a text. A method that
    // needs another alignment puts this one back when it is done.
    const uint32_t nOldAlign = pDC->setTextAlign(plat::TA_LEFT | plat::TA_TOP);
    DrawAxes(pDC);
    if (AxisHasValues(true) || AxisHasValues(false)) {
        // Bars come first so that lines and their points stay visible on top of them.
        DrawBars(pDC);
        DrawLines(pDC);
    }
    pDC->setTextAlign(nOldAlign);
    pDC->setBkMode(nOldMode);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
}

void CXGraph::DrawAxes(plat::DeviceContext* pDC)
{
    const int nBottom = m_nPlotTop + m_nPlotHeight;
    const int nRight = m_nPlotLeft + m_nPlotWidth;
    plat::Pen axisPen(plat::PS_SOLID, 1, m_crAxis);
    {
        SelectedTools tools(pDC, &axisPen, nullptr);
        pDC->moveTo(m_nPlotLeft, m_nPlotTop);
        pDC->lineTo(m_nPlotLeft, nBottom);
        pDC->lineTo(nRight, nBottom);
        if (m_dwStyle & GRAPH_RIGHT_AXIS_DRAWN)
            pDC->lineTo(nRight, m_nPlotTop);
    }
    const bool bLeftValues = AxisHasValues(true);
    const bool bRightValues = AxisHasValues(false);
    // Without values the ticks, horizontal labels and zero lines are skipped, but the captions
    // still appear.
    if (!bLeftValues && !bRightValues) {
        const char* pszEmpty = g_pfnGraphEmptyText ? g_pfnGraphEmptyText() : nullptr;
        if (pszEmpty && EmptyTextFont()) {
            plat::Font* pOld = pDC->selectFont(EmptyTextFont());
            pDC->setTextColor(m_crLabel);
            const uint32_t nOldAlign = pDC->setTextAlign(plat::TA_CENTER | plat::TA_TOP);
            pDC->textOut(m_nPlotLeft + m_nPlotWidth / 2, m_nPlotTop + (m_nPlotHeight - EmptyTextFont()->cellHeight()) / 2,
                         pszEmpty);
            pDC->setTextAlign(nOldAlign);
            pDC->selectFont(pOld);
        }
        DrawCaptions(pDC);
        return;
    }
    // Tick labels go before DrawCaptions, which needs their widest width to stand clear of them.
    if (bLeftValues)
        DrawAxisLabels(pDC, true);
    if ((m_dwStyle & GRAPH_RIGHT_AXIS_DRAWN) && bRightValues)
        DrawAxisLabels(pDC, false);
    const struct {
        bool bLeft;
        uint32_t dwStyle;
        int nPenStyle;
        COLORREF crColour;
        int nFrom;
        int nTo;
    } zeroLines[] = {
        {true, GRAPH_LEFT_ZERO_LINE, plat::PS_DASHDOT, m_crLeftZero, m_nPlotLeft - 3, nRight},
        {false, GRAPH_RIGHT_ZERO_LINE, plat::PS_DOT, m_crRightZero, nRight + 3, m_nPlotLeft},
    };
    for (const auto& line : zeroLines) {
        const Scale& scale = line.bLeft ? m_LeftScale : m_RightScale;
        // The line is drawn just for a zero strictly inside the range; a zero at either end would
        // fall on the edge of the plot.
        if (!(m_dwStyle & line.dwStyle) || !(scale.dMinimum < 0.0 && scale.dMaximum > 0.0))
            continue;
        plat::Pen pen(line.nPenStyle, 1, line.crColour);
        SelectedTools tools(pDC, &pen, nullptr);
        const int y = ZeroY(line.bLeft);
        pDC->moveTo(line.nFrom, y);
        pDC->lineTo(line.nTo, y);
    }
    DrawHorizontalLabels(pDC);
    DrawCaptions(pDC);
}

void CXGraph::DrawAxisLabels(plat::DeviceContext* pDC, bool bLeft)
{
    const Axis& axis = bLeft ? m_LeftAxis : m_RightAxis;
    const Scale& scale = bLeft ? m_LeftScale : m_RightScale;
    if (axis.nLabelDivisions == 0)
        return;
    plat::Font* pFont = LabelFont();
    const LabelTools tools(pDC, pFont, m_crAxis, m_crLabel);
    const int nRight = m_nPlotLeft + m_nPlotWidth;
    const bool bWhole = bLeft ? m_bLeftRoundAxis : m_bRightRoundAxis;
    // A step of 0 would put each tick in the same place, so just the minimum is marked.
    const int nTicks = scale.dStep > 0.0 ? kMaxTicks : 1;
    for (int i = 0; i < nTicks; ++i) {
        const double dValue = scale.dMinimum + i * scale.dStep;
        // Half a step of allowance keeps the last tick when rounding errors lift it slightly above
        // the maximum. With a step of 1250 up to 5000, the tick at 5000 is drawn and 6250 is past
        // the limit of 5625.
        if (i > 0 && dValue > scale.dMaximum + scale.dStep / 2)
            break;
        const int y = ValueY(bLeft, dValue);
        char szText[32];
        FormatAxisValue(dValue, szText, sizeof szText, bWhole);
        if (bLeft) {
            pDC->moveTo(m_nPlotLeft - 3, y);
            pDC->lineTo(m_nPlotLeft, y);
        } else {
            pDC->moveTo(nRight + 3, y);
            pDC->lineTo(nRight, y);
        }
        if (!pFont)
            continue;
        plat::Size size{0, 0};
        pDC->getTextExtentPoint(szText, -1, &size);
        int32_t& nWidest = bLeft ? m_nLeftLabelWidth : m_nRightLabelWidth;
        nWidest = std::max<int32_t>(nWidest, size.cx);
        // DrawCaptions counts on the same distances of 5 and 7 pixels when it places the captions
        // beyond the labels, so change them together.
        const int x = bLeft ? m_nPlotLeft - size.cx - 5 : nRight + 7;
        // A wide label reaches past the usual margin: the next drawing
        // clears as far out, or its digits show through the new label.
        if (bLeft)
            m_nDrawnLeft = std::min(m_nDrawnLeft, x);
        else
            m_nDrawnRight = std::max(m_nDrawnRight, x + size.cx);
        pDC->textOut(x, y - size.cy / 2, szText);
    }
}

void CXGraph::DrawHorizontalLabels(plat::DeviceContext* pDC)
{
    if (m_nDivisions == 0)
        return;
    plat::Font* pFont = LabelFont();
    const LabelTools tools(pDC, pFont, m_crAxis, m_crLabel);
    const int nBottom = m_nPlotTop + m_nPlotHeight;
    const int nGaps = Gaps(m_nDivisions);
    const int nDivisionWidth = m_nPlotWidth / nGaps;
    // Places close together (a month with few match days, many numbered
    // divisions) keep their tick, but a label that would run into the one
    // before it is left out.
    constexpr int kLabelGap = 4;
    // Starts one gap to the left of the plot, so a first label at the plot's left edge is
    // accepted.
    int nFreeFrom = m_nPlotLeft - kLabelGap;
    auto label = [&](int x, const char* pszText) {
        pDC->moveTo(x, nBottom + 3);
        pDC->lineTo(x, nBottom);
        // The tick is already drawn at this point. After a label at 100 that is 30 pixels wide,
        // the next text may start at 134, so a place at 120 shows its tick only. This works
        // because places arrive from left to right.
        if (!pFont || x < nFreeFrom)
            return;
        plat::Size size{0, 0};
        pDC->getTextExtentPoint(pszText, -1, &size);
        pDC->textOut(x, nBottom + 4, pszText);
        nFreeFrom = x + size.cx + kLabelGap;
    };
    if (!(m_dwStyle & GRAPH_ITEM_LABELS)) {
        // Both ends get a label, hence one more than the gaps: an end value of 38 with 3 divisions
        // gives 0, 19 and 38.
        for (int i = 0; i <= nGaps; ++i) {
            char szText[32];
            std::snprintf(szText, sizeof szText, "%.0f", static_cast<double>(m_nEndValue) / nGaps * i);
            label(m_nPlotLeft + nDivisionWidth * i, szText);
        }
    } else {
        for (const ItemLabel& item : m_ItemLabels) {
            // An index counts either divisions or items of m_dLabelItemWidth pixels. In the second
            // case index 3 with a width of 12.5 lies 37 pixels in, as the fraction is cut.
            const int nOffset = (m_dwStyle & GRAPH_ITEM_LABELS_BY_DIVISION)
                                    ? nDivisionWidth * item.nIndex
                                    : ToPixel(item.nIndex * m_dLabelItemWidth);
            label(m_nPlotLeft + nOffset, item.szText);
        }
    }
}

void CXGraph::DrawCaptions(plat::DeviceContext* pDC)
{
    plat::Font* pFont = LabelFont();
    if (!pFont)
        return;
    plat::Font* pOldFont = pDC->selectFont(pFont);
    pDC->setTextColor(m_crLabel);
    plat::Size size{0, 0};
    // Upright captions stand clear of the widest tick label beside them.
    constexpr int kCaptionGap = 3;
    if (m_szLeftCaption[0]) {
        pDC->getTextExtentPoint(m_szLeftCaption, -1, &size);
        // The turned caption takes up its text height sideways. With labels 40 wide and a height
        // of 15 it goes 63 pixels left of the plot (5 + 40 + 3 + 15); narrow labels leave it at
        // the usual 26.
        const int x = std::min(m_nPlotLeft - 26, m_nPlotLeft - 5 - m_nLeftLabelWidth - kCaptionGap - size.cy);
        // This caption reads upwards, so its end is anchored at the top of the centred stretch.
        // The right caption reads downwards and is anchored by its start.
        const uint32_t nOld = pDC->setTextAlign(plat::TA_RIGHT | plat::TA_TOP);
        pDC->textOutRotated(x, m_nPlotTop + (m_nPlotHeight - size.cx) / 2, 90, m_szLeftCaption);
        pDC->setTextAlign(nOld);
        m_nDrawnLeft = std::min(m_nDrawnLeft, x);
    }
    if (m_szRightCaption[0]) {
        pDC->getTextExtentPoint(m_szRightCaption, -1, &size);
        const int nRight = m_nPlotLeft + m_nPlotWidth;
        const int x = std::max(nRight + 26, nRight + 7 + m_nRightLabelWidth + kCaptionGap + size.cy);
        pDC->textOutRotated(x, m_nPlotTop + (m_nPlotHeight - size.cx) / 2, 270, m_szRightCaption);
        // One more than x, because the restored area stops just before its right end.
        m_nDrawnRight = std::max(m_nDrawnRight, x + 1);
    }
    if (m_szBottomCaption[0]) {
        pDC->getTextExtentPoint(m_szBottomCaption, -1, &size);
        pDC->textOut(m_nPlotLeft + m_nPlotWidth / 2 - 26, m_nPlotTop + m_nPlotHeight + size.cy, m_szBottomCaption);
    }
    pDC->selectFont(pOldFont);
}

void CXGraph::DrawBars(plat::DeviceContext* pDC)
{
    int nDrawn = 0;
    for (Series& series : m_Series) {
        // Leaving out empty series also protects the division by the number of values below.
        if (!series.bActive || series.bHidden || series.nKind != GRAPH_BARS || series.values.empty())
            continue;
        const bool bLeft = series.bLeftAxis;
        const double dSlot = series.bNormalised
                                 ? static_cast<double>(m_nPlotWidth / static_cast<int>(series.values.size()))
                                 : series.dItemWidth;
        // Bars of different series share a slot side by side. With a slot of 30, a gap of 4 and 2
        // bar series each bar gets 13 pixels: the first series runs from 2 to 14 in the first
        // slot, the second from 15 to 27, and the next slot starts at 32.
        const double dBarWidth = (dSlot - m_nBarGap) / std::max(1, static_cast<int>(m_nBarSeries));
        const int nZeroY = ZeroY(bLeft);
        std::unique_ptr<plat::Brush> pBrush(plat::Brush::createSolid(series.crColour));
        SelectedTools tools(pDC, plat::Pen::null(), pBrush.get());
        for (size_t i = 0; i < series.values.size(); ++i) {
            const int x1 = ToPixel(m_nPlotLeft + 2 + i * dSlot + nDrawn * dBarWidth);
            // Later values lie still further right, so the rest of the series is dropped, hot
            // spots included.
            if (x1 > m_nPlotLeft + m_nPlotWidth)
                break;
            const int x2 = ToPixel(m_nPlotLeft + 1 + i * dSlot + (nDrawn + 1) * dBarWidth);
            // The fraction is cut before the conversion, and bar and tool tip both use this
            // result.
            const double dValue = Converted(bLeft, std::trunc(series.values[i]));
            const int y = std::clamp(ValueY(bLeft, dValue), m_nPlotTop, m_nPlotTop + m_nPlotHeight);
            // A negative value or a downward axis turns the bar to the other side of the zero
            // line, so top and bottom are sorted here.
            const int nTop = std::min(y, nZeroY), nBottom = std::max(y, nZeroY);
            pDC->rectangle(x1, nTop, x2, nBottom);
            HotSpot spot;
            // Stored relative to the plot, since GetToolTipText compares them with mouse positions
            // relative to the control.
            spot.rc = {x1 - m_nPlotLeft, nTop - m_nPlotTop, x2 - m_nPlotLeft, nBottom - m_nPlotTop};
            FormatAxisValue(dValue, spot.szText, sizeof spot.szText, false);
            series.hotSpots.push_back(spot);
        }
        // Counts just the series really drawn, so a hidden or empty one leaves no hole between its
        // neighbours; the bars keep their width.
        ++nDrawn;
    }
}

void CXGraph::DrawLines(plat::DeviceContext* pDC)
{
    for (Series& series : m_Series) {
        // Any kind other than bars is drawn as a line. The check for values also keeps the size
        // less one below from wrapping round.
        if (!series.bActive || series.bHidden || series.nKind == GRAPH_BARS || series.values.empty())
            continue;
        const bool bLeft = series.bLeftAxis;
        // A single value has no gap to spread over; it sits at the left.
        const size_t nGaps = series.values.size() - 1;
        // Chooses the distance between points. On a plot 300 wide, 4 divisions give 100 whatever
        // the number of values, while a normalised series of 5 values gets 75, which puts its last
        // point on the right edge. An unnormalised one uses its own item width.
        const double dSlot = (series.dwFlags & GRAPH_SERIES_BY_DIVISION)
                                 ? static_cast<double>(m_nPlotWidth) / Gaps(m_nDivisions)
                             : !series.bNormalised ? series.dItemWidth
                             : nGaps > 0           ? static_cast<double>(m_nPlotWidth) / static_cast<double>(nGaps)
                                                   : static_cast<double>(m_nPlotWidth);
        // Moves the points to the middle of a slot, counting the 2 pixels by which bars are set
        // in: a slot of 30 shifts them by 17, so a line can run over the middle of the bars.
        const int nShift = (series.dwFlags & GRAPH_SERIES_CENTRED_POINTS) ? 2 + ToPixel(dSlot / 2) : 0;
        plat::Pen pen(plat::PS_SOLID, series.nPenWidth, series.crColour);
        std::unique_ptr<plat::Brush> pBrush(plat::Brush::createSolid(series.crColour));
        plat::Pen markerPen(plat::PS_SOLID, 1, series.crColour);
        {
            // The pens and the brush are created outside the blocks so that they outlive their
            // selection. The series' own pen width applies to the line, the 1 pixel pen to the
            // points.
            SelectedTools tools(pDC, &pen, nullptr);
            for (size_t i = 0; i < series.values.size(); ++i) {
                const int x = m_nPlotLeft + ToPixel(i * dSlot) + nShift;
                const double dValue = Converted(bLeft, series.values[i]);
                // A value beyond the axis is drawn on the plot's edge, never
                // over the screen around it.
                const int y = std::clamp(ValueY(bLeft, dValue), m_nPlotTop, m_nPlotTop + m_nPlotHeight);
                if (i == 0)
                    pDC->moveTo(x, y);
                else
                    pDC->lineTo(x, y);
                HotSpot spot;
                // Two pixels to each side of the point: the area that answers the mouse, and also
                // the size of the marker.
                spot.rc = {x - 2 - m_nPlotLeft, y - 2 - m_nPlotTop, x + 2 - m_nPlotLeft, y + 2 - m_nPlotTop};
                FormatAxisValue(dValue, spot.szText, sizeof spot.szText, false);
                series.hotSpots.push_back(spot);
            }
        }
        // A lone value has no line to draw; it shows as a point.
        if (series.nKind == GRAPH_LINE_WITH_POINTS || series.values.size() == 1) {
            SelectedTools tools(pDC, &markerPen, pBrush.get());
            // The markers reuse the spots just collected, with the plot's corner added back to get
            // surface coordinates. Draw emptied the lists beforehand, so no points of an earlier
            // drawing are among them.
            for (const HotSpot& spot : series.hotSpots)
                pDC->rectangle(spot.rc.left + m_nPlotLeft, spot.rc.top + m_nPlotTop, spot.rc.right + m_nPlotLeft,
                               spot.rc.bottom + m_nPlotTop);
        }
    }
}
