// The graph control on a screen: its axis ranges and labels, where bars and
// lines land, and the value tooltips of the newest drawing.
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/CXEdit.h"
#include "xframework/CXGraph.h"
#include "xframework/DrawingFunctions.h"

#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drawn parts are told apart by pixel value alone: white for axes, green for text, red and blue
// for series. A test that gave a series the label or axis colour would count the wrong pixels.
constexpr COLORREF kAxis = plat::RGB(255, 255, 255);
constexpr COLORREF kLabel = plat::RGB(0, 255, 0);
constexpr COLORREF kRed = plat::RGB(255, 0, 0);
constexpr COLORREF kBlue = plat::RGB(0, 0, 255);
constexpr COLORREF kYellow = plat::RGB(255, 255, 0);

class GraphScreen : public CXClient {
public:
    // A black background, which each drawing restores under the graph.
    GraphScreen()
    {
        // The pixel scans below run to 400 and 300 as plain numbers, so they depend on this size
        // and on the background matching it.
        SetClientRect(0, 0, 400, 300);
        m_pBackground = new CXSurface;
        m_pBackground->Create(400, 300, false, false);
        // Black equals none of the colours above, so any white, green, red or blue pixel found
        // later was drawn on top of the background.
        m_pBackground->Fill(0);
    }
};

// A 200 x 100 plot at (60, 40) on a fixed 0-100 left axis, one pixel a unit.
class Graphs : public ::testing::Test {
protected:
    // The plot's right edge is x 260 and its bottom y 140. With one pixel a unit, a value v lies
    // at y 140 - v: 40 is at y 100.
    static constexpr int kLeft = 60, kTop = 40, kWidth = 200, kHeight = 100;
    void SetUp() override
    {
        m_screen.OnInitDialog();
        // A control of another type makes the cast give null, and the assertion then ends the
        // set-up. GoogleTest skips the test body after a fatal failure here but still runs
        // TearDown.
        m_pGraph = dynamic_cast<CXGraph*>(
            m_screen.AddControl(XCONTROL_GRAPH, kLeft, kTop, kLeft + kWidth, kTop + kHeight, 7, nullptr));
        ASSERT_NE(m_pGraph, nullptr);
        // Flags of 0 are only the starting point. Tests that need automatic, currency or right
        // axes call the graph's SetUp again with their own flags.
        m_pGraph->SetUp(0, kAxis, kLabel, 20.0, kYellow, kYellow);
    }
    void TearDown() override
    {
        m_screen.OnDestroy();
        // Both hooks are globals that outlive the fixture. Left set, the doubling converter of one
        // test would change the values of whichever test runs next.
        g_pfnConvertCurrency = nullptr;
        g_pfnGraphEmptyText = nullptr;
    }
    // This reads the surface as it stands and draws nothing. Several tests call it straight after
    // AddValue, so they also rely on the graph having drawn itself by then.
    uint16_t Pixel(int x, int y) const { return m_screen.m_pDrawingSurface->m_pSurface->pixel(x, y); }
    uint16_t Colour(COLORREF cr) const
    {
        // The surface holds 16-bit pixels, so a COLORREF can't be compared with one directly. The
        // conversion drops low colour bits, and two nearly equal colours may become the same
        // pixel.
        return plat::colorToPixel(cr, m_screen.m_pDrawingSurface->m_pSurface->format());
    }
    std::string ToolTipAt(int x, int y)
    {
        // GetToolTipText takes no position, so the move has to come first: it tells the graph
        // where the pointer is.
        m_screen.OnMouseMove(0, x, y);
        // The buffer starts zeroed, so if no text is written the result is an empty string instead
        // of stray bytes.
        char szText[TOOLTIP_TEXT_SIZE] = {};
        m_pGraph->GetToolTipText(szText);
        return szText;
    }
    GraphScreen m_screen;
    CXGraph* m_pGraph = nullptr;
};

TEST(GraphLabels, MoneyIsShortenedByItsSize)
{
    // Without bWhole a shortened value has two decimals, so 1500 / 1000 gives "1.50k". With it,
    // closing zeros go: 2000 gives "2k" and 1500 "1.5k", while 2250 keeps both digits as "2.25k".
    // Below 1000 there is no suffix. The sign doesn't affect the choice of unit.
    const struct {
        double dValue;
        bool bWhole;
        const char* pszText;
    } cases[] = {
        {999, false, "999"},         {1500, false, "1.50k"},   {2500000, false, "2.50m"},
        {3000000000.0, false, "3.00bn"}, {2000, true, "2k"},   {-1500, false, "-1.50k"},
        {12000000, true, "12m"},
        // A whole axis's step between thousands keeps the decimals it needs.
        {1500, true, "1.5k"},        {2250, true, "2.25k"},    {-1500, true, "-1.5k"},
        {7500000, true, "7.5m"},
    };
    for (const auto& c : cases) {
        char szText[32];
        CXGraph::FormatAxisValue(c.dValue, szText, sizeof szText, c.bWhole);
        EXPECT_STREQ(szText, c.pszText) << c.dValue;
    }
    // A short buffer is cut, never overrun.
    char szShort[4];
    // The full text "2.50m" needs six bytes with its terminator. Four bytes leave room for three
    // characters, so the suffix is lost and the result still looks like a complete number.
    CXGraph::FormatAxisValue(2500000, szShort, sizeof szShort, false);
    EXPECT_STREQ(szShort, "2.5");
    // The decimal separator is the one money is shown with.
    for (const auto& [nOption, pszText] : {std::pair{1, "1,50k"}, {2, "1,50k"}, {5, "1.50k"}}) {
        // The option is a process-wide setting, not an argument of FormatAxisValue, so each pass
        // changes what every later call writes.
        SetNumberSeparatorOption(nOption);
        char szText[32];
        CXGraph::FormatAxisValue(1500, szText, sizeof szText, false);
        EXPECT_STREQ(szText, pszText) << "separator option " << nOption;
    }
    // Option 0 is put back because other tests expect a decimal point. The loop uses EXPECT, not
    // ASSERT, so a mismatch there doesn't skip this line.
    SetNumberSeparatorOption(0);
}

TEST_F(Graphs, AutomaticRangesRoundToAStepThatGrowsWithTheMaximum)
{
    // The low end rounds down and the high end up to a multiple of the step. Steps that fit the
    // rows are 500 for a maximum of 9700, 1000 for 12500, 100000 for 250000 and 250000 for
    // 1100000. Rounding down means away from zero for negatives: -730 becomes -1000, not -500. A
    // maximum already on a step, such as 12000, stays.
    const struct {
        double dLow, dHigh, dMinimum, dMaximum;
    } cases[] = {
        {0, 12500, 0, 13000},        {0, 12000, 0, 12000},       {0, 9700, 0, 10000},
        {730, 9000, 500, 9000},      {0, 250000, 0, 300000},     {0, 300000, 0, 300000},
        {0, 1100000, 0, 1250000},    {-730, 1000, -1000, 1000},
    };
    for (const auto& c : cases) {
        // Each case starts empty. Values left from the case before would stretch the range: after
        // 12500, a maximum of 9700 could no longer give 10000.
        m_pGraph->Clear();
        m_pGraph->SetUp(GRAPH_LEFT_AUTOMATIC, kAxis, kLabel, 20.0, kYellow, kYellow);
        m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
        m_pGraph->AddValue(0, c.dLow);
        m_pGraph->AddValue(0, c.dHigh);
        // The bounds are whole numbers that a double holds exactly, so they are compared without a
        // tolerance.
        EXPECT_EQ(m_pGraph->GetAxis(true).dAutoMinimum, c.dMinimum) << c.dLow << " " << c.dHigh;
        EXPECT_EQ(m_pGraph->GetAxis(true).dAutoMaximum, c.dMaximum) << c.dLow << " " << c.dHigh;
    }

    // A single 0 spreads to -1 to 1, with 0 in the middle of the plot.
    m_pGraph->Clear();
    m_pGraph->SetUp(GRAPH_LEFT_AUTOMATIC, kAxis, kLabel, 20.0, kYellow, kYellow);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    // With one value the lowest and highest are equal, and a range of no width could not be scaled
    // to pixels. Widened to -1 to 1, it puts 0 at y 40 + 50 = 90.
    m_pGraph->AddValue(0, 0.0);
    EXPECT_EQ(m_pGraph->GetAxis(true).dAutoMinimum, -1.0);
    EXPECT_EQ(m_pGraph->GetAxis(true).dAutoMaximum, 1.0);
    EXPECT_EQ(m_pGraph->ValueY(true, 0.0), kTop + kHeight / 2);
}

TEST_F(Graphs, FixedRangesKeepTheirEndsAndTheEvenRightRangeWidens)
{
    // The fifth argument asks for the even right range. An odd minimum goes down to the next even
    // number, 3 to 2 and -3 to -4. An even maximum still moves up by two, 8 to 10 and 10 to 12.
    // The left ends stay as given.
    m_pGraph->SetYRange(0, 50, 3, 8, true, false, false);
    EXPECT_EQ(m_pGraph->GetAxis(true).nFixedMinimum, 0);
    EXPECT_EQ(m_pGraph->GetAxis(true).nFixedMaximum, 50);
    EXPECT_EQ(m_pGraph->GetAxis(false).nFixedMinimum, 2);
    EXPECT_EQ(m_pGraph->GetAxis(false).nFixedMaximum, 10);
    m_pGraph->SetYRange(0, 50, -3, 10, true, false, false);
    EXPECT_EQ(m_pGraph->GetAxis(false).nFixedMinimum, -4);
    EXPECT_EQ(m_pGraph->GetAxis(false).nFixedMaximum, 12);

    // A range wholly below zero still holds its values inside the plot.
    m_pGraph->SetYRange(-100, -50, 0, 10, false, false, false);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    m_pGraph->AddValue(0, -75.0);
    EXPECT_EQ(m_pGraph->ValueY(true, -50.0), kTop);
    EXPECT_EQ(m_pGraph->ValueY(true, -75.0), kTop + kHeight / 2);
    EXPECT_EQ(m_pGraph->ValueY(true, -100.0), kTop + kHeight);
}

TEST_F(Graphs, OneDivisionCountsAsTwoOnEveryAxis)
{
    m_pGraph->SetUp(GRAPH_RIGHT_AXIS_DRAWN, kAxis, kLabel, 20.0, kYellow, kYellow);
    m_pGraph->SetYRange(0, 100, 0, 100, false, false, false);
    // The three ones ask for a single division on the bottom, left and right axes. The count is of
    // ticks, and two is the fewest that can mark both ends of an axis.
    m_pGraph->SetXAxis(1, 1, 1, 10);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    m_pGraph->SetUpLine(0, 1, 1, kBlue, GRAPH_LINE, false, true, 0.0, 0);
    m_pGraph->AddValue(0, 10.0);
    m_pGraph->AddValue(1, 20.0);
    // Ticks at both ends of each axis and none between.
    const int nBottom = kTop + kHeight, nRight = kLeft + kWidth;
    // The samples lie two pixels outside the plot, where ticks stick out. On the axis line itself
    // every pixel would be white, tick or not.
    EXPECT_EQ(Pixel(kLeft - 2, nBottom), Colour(kAxis));
    EXPECT_EQ(Pixel(kLeft - 2, kTop), Colour(kAxis));
    EXPECT_NE(Pixel(kLeft - 2, kTop + kHeight / 2), Colour(kAxis));
    EXPECT_EQ(Pixel(nRight + 2, nBottom), Colour(kAxis));
    EXPECT_EQ(Pixel(nRight + 2, kTop), Colour(kAxis));
    EXPECT_EQ(Pixel(kLeft, nBottom + 2), Colour(kAxis));
    EXPECT_EQ(Pixel(nRight, nBottom + 2), Colour(kAxis));
    EXPECT_NE(Pixel(kLeft + kWidth / 2, nBottom + 2), Colour(kAxis));
}

TEST_F(Graphs, BarSeriesShareEachSlotSideBySideTheFirstLeft)
{
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_BARS, true, true, 0.0, 0);
    // Index 3 leaves 1 and 2 unused on purpose. The slot is shared by the bar series that were set
    // up, not by the highest index: two bars of 50 pixels, where four places would make them 25.
    m_pGraph->SetUpLine(0, 3, 1, kBlue, GRAPH_BARS, true, true, 0.0, 0);
    EXPECT_EQ(m_pGraph->GetBarSeriesCount(), 2);
    for (double dValue : {40.0, 80.0})
        m_pGraph->AddValue(0, dValue);
    for (double dValue : {60.0, 20.0})
        m_pGraph->AddValue(3, dValue);
    // Slots of 100 pixels, bars of 50; a value of 40 rises 40 pixels.
    const int nBottom = kTop + kHeight;
    // The bar's top is at y 140 - 40 = 100. One row below it must be red and one row above it must
    // not, which leaves the edge row itself open.
    EXPECT_EQ(Pixel(kLeft + 10, nBottom - 39), Colour(kRed));
    EXPECT_NE(Pixel(kLeft + 10, nBottom - 41), Colour(kRed));
    EXPECT_EQ(Pixel(kLeft + 60, nBottom - 59), Colour(kBlue));
    EXPECT_EQ(Pixel(kLeft + 110, nBottom - 79), Colour(kRed));
    EXPECT_EQ(Pixel(kLeft + 160, nBottom - 19), Colour(kBlue));
    EXPECT_NE(Pixel(kLeft + 160, nBottom - 25), Colour(kBlue));

    // Each bar tells its value; the mouse comes in screen coordinates.
    EXPECT_EQ(ToolTipAt(kLeft + 10, nBottom - 5), "40");
    EXPECT_EQ(ToolTipAt(kLeft + 60, nBottom - 5), "60");
    EXPECT_EQ(ToolTipAt(kLeft + 160, nBottom - 5), "20");
    // The pointer is at height 50 over a bar of 20. A bar answers only where it is drawn, not
    // along its whole column.
    EXPECT_EQ(ToolTipAt(kLeft + 160, nBottom - 50), "");
}

TEST_F(Graphs, HotSpotsFollowTheNewestDrawingOnly)
{
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE_WITH_POINTS, true, true, 0.0, 0);
    for (double dValue : {10.0, 50.0, 30.0})
        m_pGraph->AddValue(0, dValue);
    for (int i = 0; i < 5; ++i)
        m_pGraph->Draw();
    // Repeated drawings must replace the hot spots. If each drawing added its own, the list would
    // grow by three every time and old places would go on answering.
    EXPECT_EQ(m_pGraph->GetSeries(0).hotSpots.size(), 3u);
    // Points 100 pixels apart; the middle one at 50.
    EXPECT_EQ(ToolTipAt(kLeft + 100 + 2, kTop + 50 - 2), "50");

    // Refilled, the old values no longer answer.
    m_pGraph->Clear();
    m_pGraph->SetUp(0, kAxis, kLabel, 20.0, kYellow, kYellow);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE_WITH_POINTS, true, true, 0.0, 0);
    for (double dValue : {10.0, 90.0, 30.0})
        m_pGraph->AddValue(0, dValue);
    // The middle value is now 90 and lies at y 50. The old place at y 90 must be silent although
    // the graph object is the same.
    EXPECT_EQ(ToolTipAt(kLeft + 100, kTop + 50), "");
    EXPECT_EQ(ToolTipAt(kLeft + 100, kTop + 10), "90");
}

TEST_F(Graphs, LinesJoinTheirPointsAndCurrencyAxesConvert)
{
    // A lambda without captures converts to the plain function pointer that the hook holds.
    // Doubling makes converted and unconverted results easy to tell apart.
    g_pfnConvertCurrency = [](double dAmount) { return dAmount * 2.0; };
    m_pGraph->SetUp(GRAPH_LEFT_CURRENCY, kAxis, kLabel, 20.0, kYellow, kYellow);
    // The ends of the range are converted along with the values, so 0 to 50 becomes 0 to 100. If
    // only the values were, 30 would become 60 and lie above the top.
    m_pGraph->SetYRange(0, 50, 0, 100, false, false, false);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE_WITH_POINTS, true, true, 0.0, 0);
    // Converted: 20 and 60 on a 0-100 axis.
    m_pGraph->AddValue(0, 10.0);
    m_pGraph->AddValue(0, 30.0);
    const int nBottom = kTop + kHeight;
    // Half way between the points the line is at (20 + 60) / 2 = 40, so this pixel proves the
    // joining line and not a point.
    EXPECT_EQ(Pixel(kLeft + 100, nBottom - 40), Colour(kRed));
    // This pixel is right of the last point and two above it, where the line doesn't reach, so it
    // proves the point's own mark.
    EXPECT_EQ(Pixel(kLeft + 201, nBottom - 62), Colour(kRed));
    EXPECT_EQ(ToolTipAt(kLeft + 1, nBottom - 20 + 1), "20");
}

TEST_F(Graphs, ALoneValueOfALineShowsAsAPoint)
{
    m_pGraph->SetYRange(0, 100, 0, 100, false, false, false);
    // A plain line needs two values for a segment, so a single one would leave nothing to see. It
    // is marked as a point instead, at the plot's left edge.
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    m_pGraph->AddValue(0, 50.0);
    const int y = kTop + kHeight - 50;
    // The offset (0, 0) is on the left axis, which is white elsewhere, so the series has to be
    // drawn after the axis. The mark reaches two pixels left but not four right.
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, -1}, {1, 1}, {-2, 0}})
        EXPECT_EQ(Pixel(kLeft + dx, y + dy), Colour(kRed)) << dx << "," << dy;
    EXPECT_NE(Pixel(kLeft + 4, y), Colour(kRed));
    EXPECT_EQ(ToolTipAt(kLeft + 1, y + 1), "50");
}

TEST_F(Graphs, ValuesBeyondAFixedAxisStayInsideThePlot)
{
    m_pGraph->SetYRange(0, 100, 0, 100, false, false, false);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    m_pGraph->AddValue(0, 50.0);
    // At one pixel a unit this value would be ten million pixels above the plot. It is held at the
    // top edge and its negative partner at the bottom.
    m_pGraph->AddValue(0, 1.0e7);
    m_pGraph->AddValue(0, -1.0e7);
    // The scan covers the surface except rows 39 to 141, which allow the line one pixel of
    // thickness past each edge. ASSERT stops at the first stray pixel rather than reporting
    // thousands.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (y < kTop - 1 || y > kTop + kHeight + 1) {
                ASSERT_NE(Pixel(x, y), Colour(kRed)) << "line drawn off the plot at " << x << "," << y;
            }
    // The high value is the second of three, so it lies at x 160. It must be moved to the edge,
    // not dropped.
    EXPECT_EQ(Pixel(kLeft + 100, kTop), Colour(kRed)) << "the high value sits on the plot's top edge";
}

TEST_F(Graphs, WithoutValuesOnlyTheEmptyTextAxesAndCaptionsAreDrawn)
{
    g_pfnGraphEmptyText = [] { return "No figures yet"; };
    m_pGraph->SetUp(GRAPH_RIGHT_AXIS_DRAWN | GRAPH_ITEM_LABELS, kAxis, kLabel, 20.0, kYellow, kYellow);
    m_pGraph->SetXAxis(5, 5, 5, 100);
    m_pGraph->SetItemLabel(1, "Week 1");
    // The caption is written straight into the graph's public buffer, which draws nothing by
    // itself. It appears with the Draw call below.
    std::snprintf(m_pGraph->m_szLeftCaption, GRAPH_CAPTION_SIZE, "Money");
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    m_pGraph->Draw();
    const int nBottom = kTop + kHeight;
    EXPECT_EQ(Pixel(kLeft, kTop + 10), Colour(kAxis));
    EXPECT_EQ(Pixel(kLeft + 10, nBottom), Colour(kAxis));
    EXPECT_EQ(Pixel(kLeft + kWidth, kTop + 10), Colour(kAxis));
    // Counts green pixels in a rectangle whose right and bottom bounds are left out. The checks
    // use "more than a few" or exactly 0, so they don't depend on how the font shapes its letters.
    auto labelPixels = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Pixel(x, y) == Colour(kLabel);
        return n;
    };
    EXPECT_GT(labelPixels(kLeft + 1, kTop + 30, kLeft + kWidth, kTop + 70), 20);
    // The upright caption, but no tick labels and no item labels.
    EXPECT_GT(labelPixels(kLeft - 26, kTop, kLeft - 13, nBottom), 10);
    // This strip lies between the upright caption and the axis, where tick labels would stand. It
    // ends before x 60, so the axis is not in it.
    EXPECT_EQ(labelPixels(kLeft - 12, kTop - 10, kLeft, nBottom + 10), 0);
    EXPECT_EQ(labelPixels(kLeft, nBottom + 1, kLeft + kWidth, nBottom + 25), 0);
}

// Match days bunch up over the winter: a month whose first match day comes a
// few pixels after the last one's keeps its tick but not its name.
TEST_F(Graphs, AnItemLabelThatWouldRunIntoTheOneBeforeIsLeftOut)
{
    auto labelPixels = [&](std::initializer_list<std::pair<int, const char*>> labels) {
        m_pGraph->Clear();
        m_pGraph->SetUp(GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION, kAxis, kLabel, 20.0, kYellow, kYellow);
        // Fifty divisions over 200 pixels stand about four pixels apart. Labels 10 and 11
        // therefore collide, while label 30 is some 80 pixels further on.
        m_pGraph->SetXAxis(50, 2, 2, 50);
        for (const auto& [nIndex, pszText] : labels)
            m_pGraph->SetItemLabel(nIndex, pszText);
        // Without values a graph draws no labels.
        m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
        for (double dValue : {10.0, 20.0, 30.0})
            m_pGraph->AddValue(0, dValue);
        m_pGraph->Draw();
        int n = 0;
        for (int y = kTop + kHeight + 1; y < kTop + kHeight + 25; ++y)
            for (int x = 0; x < 400; ++x)
                n += Pixel(x, y) == Colour(kLabel);
        return n;
    };
    // "Dec" alone gives the number to compare with. The assertion below keeps the equality from
    // passing as 0 == 0 when no label is drawn at all.
    const int nDecember = labelPixels({{10, "Dec"}});
    ASSERT_GT(nDecember, 10);
    // Equal counts mean that "Jan" added not one pixel: it is left out whole, not cut short.
    EXPECT_EQ(labelPixels({{10, "Dec"}, {11, "Jan"}}), nDecember);
    EXPECT_GT(labelPixels({{10, "Dec"}, {11, "Jan"}, {30, "Apr"}}), nDecember) << "a label with room is drawn";
}

// Numbered divisions too close for two-digit numbers: every other number is
// left out rather than run together.
TEST_F(Graphs, ANumberThatWouldRunIntoTheOneBeforeIsLeftOut)
{
    // The numbers 0 to 24 share 200 pixels, about eight each. That is enough for one digit but not
    // for two.
    m_pGraph->SetXAxis(25, 2, 2, 24);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    for (double dValue : {10.0, 20.0, 30.0})
        m_pGraph->AddValue(0, dValue);
    m_pGraph->Draw();
    // Runs of columns holding label pixels below the axis: each one number.
    std::vector<int> runs;
    int nRun = 0;
    for (int x = 0; x < 400; ++x) {
        bool bLabel = false;
        for (int y = kTop + kHeight + 4; y < kTop + kHeight + 25 && !bLabel; ++y)
            bLabel = Pixel(x, y) == Colour(kLabel);
        if (bLabel) {
            ++nRun;
        } else if (nRun > 0) {
            // A run is stored at the first empty column after it. One touching the last column
            // would be lost, but the plot ends at x 260, well inside the 400 scanned.
            runs.push_back(nRun);
            nRun = 0;
        }
    }
    // The test measures with a font of its own, so the width limit means something only while the
    // graph's labels use this face and size.
    std::unique_ptr<plat::Font> pFont(plat::Font::create(12, 300, "Arial"));
    const int nWidest = pFont->textWidth("24", 2);
    // This must come before the next check, since max_element on an empty list would give an end
    // iterator that can't be read.
    ASSERT_GE(runs.size(), 10u) << "the single digits all have room";
    // Two numbers run together would form one run wider than the widest single number.
    EXPECT_LE(*std::max_element(runs.begin(), runs.end()), nWidest);
    EXPECT_LT(runs.size(), 25u) << "some two-digit numbers are left out";
}

TEST_F(Graphs, ItemLabelsStaySortedByIndexAndBadSeriesOrValuesAreRefused)
{
    m_pGraph->SetItemLabel(4, "May");
    m_pGraph->SetItemLabel(1, "Feb");
    // An index already present has its text replaced: four calls leave three labels, in index
    // order although 4 was set before 1.
    m_pGraph->SetItemLabel(4, "Mai");
    m_pGraph->SetItemLabel(2, std::string(120, 'x').c_str());
    const auto& labels = m_pGraph->GetItemLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].nIndex, 1);
    EXPECT_EQ(labels[1].nIndex, 2);
    EXPECT_EQ(std::string(labels[1].szText).size(), static_cast<size_t>(GRAPH_ITEM_LABEL_TEXT_SIZE - 1));
    EXPECT_STREQ(labels[2].szText, "Mai");

    // Neither 10 nor -1 was set up as a series. Values for them are ignored, and asking for the
    // last value gives 0.0.
    m_pGraph->AddValue(10, 5.0);
    m_pGraph->AddValue(-1, 5.0);
    EXPECT_EQ(m_pGraph->GetLastValue(10), 0.0);
    m_pGraph->SetUpLine(0, 2, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    m_pGraph->AddValue(2, 5.0);
    m_pGraph->AddValue(2, 7.5);
    // NaN and infinity are refused. Comparisons with NaN are false, and an infinite end would
    // leave an axis without a usable scale, so one such value could spoil the whole drawing.
    m_pGraph->AddValue(2, std::nan(""));
    m_pGraph->AddValue(2, HUGE_VAL);
    EXPECT_EQ(m_pGraph->GetLastValue(2), 7.5);
    EXPECT_EQ(m_pGraph->GetSeries(2).values.size(), 2u);
}

TEST_F(Graphs, ALinkedToggleHidesAndShowsItsSeriesKeepingTheValues)
{
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_BARS, true, true, 0.0, 0);
    m_pGraph->SetUpLine(0, 1, 1, kBlue, GRAPH_BARS, true, true, 0.0, 0);
    for (double dValue : {40.0, 60.0})
        m_pGraph->AddValue(0, dValue);
    for (double dValue : {50.0, 30.0})
        m_pGraph->AddValue(1, dValue);
    auto* pToggle = static_cast<CXButton*>(m_screen.AddControl(XCONTROL_BUTTON, 300, 10, 360, 30, 12, nullptr));
    // This links the button to series 1 of the graph. The toggle starts checked, so the first
    // click hides the series.
    pToggle->SetToggleTextID(nullptr, 0, m_pGraph, 1, 0);
    pToggle->SetChecked(1);
    m_pGraph->Draw();
    auto count = [&](COLORREF cr) {
        int n = 0;
        for (int y = kTop; y < kTop + kHeight; ++y)
            for (int x = kLeft; x < kLeft + kWidth; ++x)
                n += Pixel(x, y) == Colour(cr);
        return n;
    };
    const int nRed = count(kRed), nBlue = count(kBlue);
    ASSERT_GT(nBlue, 0);
    auto click = [&] {
        // The point (310, 20) is inside the button, which stands clear of the plot, so its own
        // pixels don't enter the counts.
        m_screen.OnLButtonDown(0, 310, 20);
        m_screen.OnLButtonUp(0, 310, 20);
    };
    click();
    EXPECT_EQ(pToggle->m_bChecked, 0);
    // No Draw call comes between the click and the count, so the click itself has to redraw the
    // graph.
    EXPECT_EQ(count(kBlue), 0) << "the unchecked toggle's series is gone";
    // The hidden series keeps its place in the slot. If the slot were shared among visible series
    // only, the red bars would double in width and this count would rise.
    EXPECT_EQ(count(kRed), nRed) << "the other series stays where it was";
    EXPECT_EQ(m_pGraph->GetSeries(1).values.size(), 2u);
    click();
    EXPECT_EQ(count(kBlue), nBlue);
}

TEST_F(Graphs, UprightCaptionsStandClearOfWideTickLabels)
{
    // Money labels such as "1.50m" are wider than the captions' usual gap.
    m_pGraph->SetUp(GRAPH_LEFT_AUTOMATIC | GRAPH_RIGHT_AUTOMATIC | GRAPH_RIGHT_AXIS_DRAWN, kAxis, kLabel, 20.0,
                    kYellow, kYellow);
    m_pGraph->SetYRange(0, 100, 0, 100, false, false, false);
    m_pGraph->SetXAxis(0, 5, 5, 0);
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
    m_pGraph->SetUpLine(0, 1, 1, kBlue, GRAPH_LINE, false, true, 0.0, 0);
    for (double dValue : {-1250000.0, 2500000.0})
        m_pGraph->AddValue(0, dValue);
    for (double dValue : {-1250000.0, 2500000.0})
        m_pGraph->AddValue(1, dValue);
    // Label pixels beside the plot, by column, without and with captions.
    auto labelColumns = [&](int nFrom, int nTo) {
        std::vector<int> columns;
        for (int x = nFrom; x < nTo; ++x) {
            int n = 0;
            for (int y = kTop - 10; y < kTop + kHeight + 10; ++y)
                n += Pixel(x, y) == Colour(kLabel);
            columns.push_back(n);
        }
        return columns;
    };
    // The first drawing has no captions and shows how far the labels reach. The second is then
    // compared with it column by column.
    m_pGraph->Draw();
    const std::vector<int> leftBare = labelColumns(0, kLeft), rightBare = labelColumns(kLeft + kWidth, 400);
    std::snprintf(m_pGraph->m_szLeftCaption, GRAPH_CAPTION_SIZE, "Balance");
    std::snprintf(m_pGraph->m_szRightCaption, GRAPH_CAPTION_SIZE, "Wages");
    m_pGraph->Draw();
    const std::vector<int> leftCaptioned = labelColumns(0, kLeft), rightCaptioned = labelColumns(kLeft + kWidth, 400);
    // The labels' outermost columns on each side.
    const int nLabelsLeft = static_cast<int>(std::find_if(leftBare.begin(), leftBare.end(), [](int n) { return n > 0; }) -
                                             leftBare.begin());
    // The search goes inwards from the right and ends at -1 if no label was drawn. The assertion
    // below catches that before the number is used as an index.
    int nLabelsRight = static_cast<int>(rightBare.size()) - 1;
    while (nLabelsRight >= 0 && rightBare[static_cast<size_t>(nLabelsRight)] == 0)
        --nLabelsRight;
    ASSERT_LT(nLabelsLeft, kLeft - 26) << "the labels reach past the usual caption place";
    ASSERT_GE(nLabelsRight, 0);
    // Equal counts in every label column mean the caption put no pixel among the labels. Its own
    // pixels must then be found further out.
    for (int x = nLabelsLeft; x < kLeft; ++x)
        EXPECT_EQ(leftCaptioned[static_cast<size_t>(x)], leftBare[static_cast<size_t>(x)]) << "left column " << x;
    for (int x = 0; x <= nLabelsRight; ++x)
        EXPECT_EQ(rightCaptioned[static_cast<size_t>(x)], rightBare[static_cast<size_t>(x)]) << "right column " << x;
    const auto sum = [](const std::vector<int>& v, size_t from, size_t to) {
        int n = 0;
        for (size_t i = from; i < to; ++i)
            n += v[i];
        return n;
    };
    EXPECT_GT(sum(leftCaptioned, 0, static_cast<size_t>(nLabelsLeft)), 0) << "the left caption stands outside";
    EXPECT_GT(sum(rightCaptioned, static_cast<size_t>(nLabelsRight) + 1, rightCaptioned.size()), 0);

    // A new drawing without captions leaves none behind, however far out.
    m_pGraph->m_szLeftCaption[0] = m_pGraph->m_szRightCaption[0] = '\0';
    // This drawing needs less room than the one before. It must still clear as far out as the
    // captions reached, or they would stay on the surface.
    m_pGraph->Draw();
    const std::vector<int> leftAgain = labelColumns(0, kLeft), rightAgain = labelColumns(kLeft + kWidth, 400);
    EXPECT_EQ(sum(leftAgain, 0, static_cast<size_t>(nLabelsLeft)), 0);
    EXPECT_EQ(sum(rightAgain, static_cast<size_t>(nLabelsRight) + 1, rightAgain.size()), 0);
}

TEST_F(Graphs, ANewDrawingClearsTheWideLabelsOfTheLastOne)
{
    // Millions with pennies make labels wider than the usual margin; once
    // the figures shrink, none of their digits may stay beside the new ones.
    // Each drawing is set up afresh, as the home screen does every day.
    auto fill = [&](std::initializer_list<double> values) {
        m_pGraph->Clear();
        m_pGraph->SetUp(GRAPH_LEFT_AUTOMATIC | GRAPH_RIGHT_AUTOMATIC | GRAPH_RIGHT_AXIS_DRAWN, kAxis, kLabel, 20.0,
                        kYellow, kYellow);
        m_pGraph->SetXAxis(0, 5, 5, 0);
        m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_LINE, true, true, 0.0, 0);
        m_pGraph->SetUpLine(0, 1, 1, kBlue, GRAPH_LINE, false, true, 0.0, 0);
        for (double dValue : values) {
            m_pGraph->AddValue(0, dValue);
            m_pGraph->AddValue(1, dValue);
        }
        m_pGraph->Draw();
    };
    auto labelPixels = [&](int nFrom, int nTo) {
        int n = 0;
        for (int x = nFrom; x < nTo; ++x)
            for (int y = kTop - 10; y < kTop + kHeight + 10; ++y)
                n += Pixel(x, y) == Colour(kLabel);
        return n;
    };
    // The margins fall at x 25 and x 305. Text beyond them comes only from labels wider than
    // usual.
    const int nLeftMargin = kLeft - 35, nRightMargin = kLeft + kWidth + 45;
    fill({-12345678.0, 35500000.0});
    ASSERT_GT(labelPixels(0, nLeftMargin), 0) << "the labels must reach past the left margin for this case";
    ASSERT_GT(labelPixels(nRightMargin, 400), 0) << "and past the right one";
    // Labels up to 100 are short, but the wide ones are still on the surface. The graph must
    // remember how far they reached even through the Clear and SetUp calls in fill.
    fill({0.0, 100.0});
    EXPECT_EQ(labelPixels(0, nLeftMargin), 0);
    EXPECT_EQ(labelPixels(nRightMargin, 400), 0);
}

// Draws a bar graph and a line graph side by side into graphs.png under the
// build tree, to be looked at.
TEST_F(Graphs, APictureOfBothKindsIsWritten)
{
    m_pGraph->SetUp(GRAPH_LEFT_AUTOMATIC | GRAPH_ITEM_LABELS, kAxis, kLabel, 50.0, kYellow, kYellow);
    m_pGraph->SetYRange(0, 100, 0, 100, false, true, false);
    m_pGraph->SetXAxis(4, 5, 0, 0);
    for (int i = 0; i < 4; ++i)
        m_pGraph->SetItemLabel(i, ("W" + std::to_string(i + 1)).c_str());
    std::snprintf(m_pGraph->m_szLeftCaption, GRAPH_CAPTION_SIZE, "Income");
    std::snprintf(m_pGraph->m_szBottomCaption, GRAPH_CAPTION_SIZE, "Week");
    m_pGraph->SetUpLine(0, 0, 1, kRed, GRAPH_BARS, true, true, 0.0, 0);
    m_pGraph->SetUpLine(0, 1, 1, kBlue, GRAPH_BARS, true, true, 0.0, 0);
    for (double dValue : {120000.0, 340000.0, 80000.0, 260000.0})
        m_pGraph->AddValue(0, dValue);
    for (double dValue : {90000.0, 150000.0, 310000.0, 200000.0})
        m_pGraph->AddValue(1, dValue);

    // The second graph stands below the first, from y 190, with its own control ID, so both fit on
    // the one screen.
    auto* pLines = dynamic_cast<CXGraph*>(m_screen.AddControl(XCONTROL_GRAPH, 60, 190, 340, 270, 8, nullptr));
    ASSERT_NE(pLines, nullptr);
    pLines->SetUp(GRAPH_RIGHT_AXIS_DRAWN | GRAPH_LEFT_ZERO_LINE, kAxis, kLabel, 0.0, kYellow, kYellow);
    pLines->SetYRange(-50, 50, 0, 10, false, false, false);
    pLines->SetXAxis(5, 5, 3, 40);
    std::snprintf(pLines->m_szRightCaption, GRAPH_CAPTION_SIZE, "Place");
    pLines->SetUpLine(0, 0, 2, kRed, GRAPH_LINE, true, true, 0.0, 0);
    // The fifth argument is false, which puts this series on the right axis of 0 to 10. On the
    // left one of -50 to 50 its small values would look almost flat.
    pLines->SetUpLine(0, 1, 1, kYellow, GRAPH_LINE_WITH_POINTS, false, true, 0.0, 0);
    for (double dValue : {-20.0, 10.0, 35.0, 5.0, -40.0, 0.0})
        pLines->AddValue(0, dValue);
    for (double dValue : {8.0, 6.0, 3.0, 4.0, 1.0, 2.0})
        pLines->AddValue(1, dValue);
    // The zero line crosses the plot half way down.
    EXPECT_EQ(pLines->ValueY(true, 0.0), 190 + 40);

    // The path is relative, so the picture lands in the directory the test is run from.
    ASSERT_TRUE(plat::writePng(*m_screen.m_pDrawingSurface->m_pSurface, "graphs.png"));
}

}  // namespace
