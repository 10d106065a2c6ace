// A screen's lists, trees and graphs as printed pages: tables with their
// caption and column headings (again on every page), plain text wrapped
// within a frame, and graphs as a full-page chart with hatched bars.
#include "xframework/CXClient.h"

#include "xframework/CPrintJob.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXTreeView.h"

#include "common/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The row font also sets the line step: heading lines move y down by its height too, though their
// boxes are as tall as the heading font.
constexpr int kRowFont = 3;
constexpr int kHeadingFont = 2;
constexpr int kGraphFont = 4;

// One heading of a printed table: its place on the page, text and alignment.
struct PrintedColumn {
    // Left and right are page positions, already scaled from the control's pixels; the text is set
    // 2 units inside them so that it clears the column's frame.
    double dLeft;
    double dRight;
    std::string heading;
    int nAlignment;
};

// Answers an empty string when no caption hook is set or the hook has no text. Callers count on
// this: they build strings from the result and HeadingLines reads its first character without a
// null test.
const char* CaptionOf(uint32_t dwID)
{
    const char* pszText = g_pfnControlCaptionText ? g_pfnControlCaptionText(dwID) : nullptr;
    return pszText ? pszText : "";
}

// Draws a table line by line at a position that belongs to the caller. It keeps references to y
// and nLine, so a later table carries on where this one stopped, and both variables must outlive
// the printer. Begin comes first, then the rows, then End.
class TablePrinter {
public:
    TablePrinter(CPrintJob& job, double& y, int& nLine) : m_Job(job), m_y(y), m_nLine(nLine) {}

    // Keeps the caption and columns because Row needs them again for the headings of each further
    // page.
    void Begin(const char* pszCaption, std::vector<PrintedColumn> columns)
    {
        m_Caption = pszCaption;
        m_Columns = std::move(columns);
        Headings();
    }
    void Row(const std::vector<std::string>& cells)
    {
        // Tested before a row is drawn, not after it, so a table whose last row fills the page
        // does not start another one for nothing. The repeated headings count as lines of the new
        // page: nLine is 1 or 2 when the row itself is drawn.
        if (m_nLine >= CPrintJob::LinesPerPage()) {
            m_Job.NextPage();
            m_y = CPrintJob::kTopMargin;
            m_nLine = 0;
            Headings();
        }
        m_Job.SelectFont(kRowFont);
        // Stops at the shorter of the two lists: cells beyond the last column are dropped, and
        // columns without a cell stay blank.
        for (size_t i = 0; i < m_Columns.size() && i < cells.size(); ++i)
            m_Job.Text(cells[i].c_str(), m_Columns[i].dLeft + 2, m_Columns[i].dRight - 2, Baseline(),
                       m_Columns[i].nAlignment);
        Advance();
    }
    // The line after a table stays empty.
    void End() { Advance(); }

private:
    // The text sits 3 units above the lower edge of the line, y growing downwards: with a line at
    // 100 and a row height of 12 the baseline is 109.
    double Baseline() const { return m_y + m_Job.LineHeight(kRowFont) - 3; }
    // y places the drawing and nLine decides the page break, so the two must move together.
    void Advance()
    {
        m_y += m_Job.LineHeight(kRowFont);
        ++m_nLine;
    }
    // Takes two lines with a caption and one without. HeadingLines states the same numbers for the
    // page count, so a change here needs one there.
    void Headings()
    {
        const double dHeight = m_Job.LineHeight(kHeadingFont);
        m_Job.SelectFont(kHeadingFont);
        // A control without a caption has no box for one.
        if (!m_Caption.empty()) {
            m_Job.Frame(CPrintJob::kLeftMargin, m_y, CPrintJob::kRightEdge - CPrintJob::kLeftMargin, dHeight);
            m_Job.Text(m_Caption.c_str(), CPrintJob::kLeftMargin + 4, CPrintJob::kRightEdge - 4, Baseline(), 0);
            Advance();
        }
        for (const PrintedColumn& column : m_Columns) {
            m_Job.Frame(column.dLeft, m_y, column.dRight - column.dLeft, dHeight);
            m_Job.Text(column.heading.c_str(), column.dLeft + 2, column.dRight - 2, Baseline(), column.nAlignment);
        }
        // This line is taken even when there are no columns to draw.
        Advance();
    }

    CPrintJob& m_Job;
    double& m_y;
    int& m_nLine;
    std::string m_Caption;
    std::vector<PrintedColumn> m_Columns;
};

// Maps an x within a control to the page so that the control's full width fills the space between
// the margins: 0 lands on the left margin, and half of nWidth lands midway. A width of 0 counts as
// 1 to avoid dividing by zero.
double Scaled(int nX, int nWidth)
{
    const double dScale = (CPrintJob::kRightEdge - CPrintJob::kLeftMargin) / std::max(1, nWidth);
    return CPrintJob::kLeftMargin + nX * dScale;
}

// The print job's alignment codes are the list's: left, right, centred.
int PrintedAlignment(uint8_t byAlignment)
{
    // A value bar column is printed as centred text. Any code not named here falls back to left.
    return byAlignment == LISTALIGN_RIGHT                                           ? LISTALIGN_RIGHT
           : byAlignment == LISTALIGN_CENTRED || byAlignment == LISTALIGN_VALUE_BAR ? LISTALIGN_CENTRED
                                                                                    : LISTALIGN_LEFT;
}

// Splits at each tab and keeps empty fields: "A", tab, "B" gives two fields, and "A" with a
// trailing tab gives "A" and an empty one. Empty text still gives one empty field, so the result
// has an element 0, which PrintTree uses unchecked.
std::vector<std::string> SplitFields(const char* pszText)
{
    std::vector<std::string> fields(1);
    for (const char* p = pszText; *p; ++p) {
        if (*p == '\t')
            fields.emplace_back();
        else
            fields.back() += *p;
    }
    return fields;
}

void PrintListTable(CPrintJob& job, const CXListBox& list, double& y, int& nLine)
{
    const LISTCOLUMN* pColumns = list.GetColumns();
    std::vector<PrintedColumn> columns;
    for (int i = 0; pColumns && i < list.GetColumnCount(); ++i) {
        const LISTCOLUMN& column = pColumns[i];
        // The cell loop below must skip hidden columns by the same test, as TablePrinter pairs
        // cells and columns by position. With column 1 of three hidden, both lists hold columns 0
        // and 2.
        if (column.byAlignment == LISTALIGN_HIDDEN)
            continue;
        columns.push_back({Scaled(column.nLeft, list.Width()), Scaled(column.nRight, list.Width()),
                           list.ColumnCaption(i), PrintedAlignment(column.byAlignment)});
    }
    TablePrinter table(job, y, nLine);
    table.Begin(CaptionOf(list.m_dwID), columns);
    for (int nRow = 0; nRow < list.GetCount(); ++nRow) {
        std::vector<std::string> cells;
        for (int i = 0; pColumns && i < list.GetColumnCount(); ++i) {
            if (pColumns[i].byAlignment == LISTALIGN_HIDDEN)
                continue;
            // Zeroed for each cell, so no text of the previous cell can carry over.
            char szCell[LISTBOX_ROW_TEXT_SIZE] = {};
            list.GetColumnText(nRow, i, szCell);
            cells.emplace_back(szCell);
        }
        table.Row(cells);
    }
    table.End();
}

// A list without columns: its rows as running text, wrapped at words, in a
// frame; plain text does not break pages.
void PrintPlainText(CPrintJob& job, const CXListBox& list, double& y, int& nLine)
{
    // The frame is drawn last, when the height of the text is known, so its top has to be kept
    // before y moves.
    const double dTop = y;
    const double dLeft = CPrintJob::kLeftMargin + 4;
    const double dRight = CPrintJob::kRightEdge - 2;
    const double dLine = job.LineHeight(kRowFont);
    job.SelectFont(kRowFont);
    double x = dLeft;
    auto newLine = [&] {
        x = dLeft;
        y += dLine;
        ++nLine;
    };
    for (int nRow = 0; nRow < list.GetCount(); ++nRow) {
        char szRow[LISTBOX_ROW_TEXT_SIZE] = {};
        list.GetString(nRow, szRow);
        // An empty row still takes up a line, which keeps the gaps between paragraphs.
        if (!*szRow) {
            newLine();
            continue;
        }
        std::string word;
        const size_t nLength = std::strlen(szRow);
        // Runs up to and including the terminating zero, which flushes the last word. A space,
        // full stop or comma ends a piece and stays part of it: "ab, cd" is set as "ab,", then "
        // ", then "cd".
        for (size_t i = 0; i <= nLength; ++i) {
            const char c = szRow[i];
            if (c)
                word += c;
            if (c && c != ' ' && c != '.' && c != ',')
                continue;
            const double dWidth = job.TextWidth(word.c_str());
            // The second condition keeps a piece wider than the whole line from leaving an empty
            // line before it: at the left edge it is drawn where it is.
            if (x + dWidth > dRight && x > dLeft)
                newLine();
            job.Text(word.c_str(), x, dRight, y + dLine - 3, 0);
            x += dWidth;
            word.clear();
        }
        // Each row ends with a line step, so y is below the last line when the frame takes its
        // height from y - dTop.
        newLine();
    }
    job.Frame(CPrintJob::kLeftMargin, dTop, CPrintJob::kRightEdge - CPrintJob::kLeftMargin, y - dTop);
}

void PrintTree(CPrintJob& job, const CXTreeView& tree, double& y, int& nLine)
{
    const TREECOLUMN* pColumns = tree.GetColumns();
    std::vector<PrintedColumn> columns;
    for (int i = 0; pColumns && i < tree.GetColumnCount(); ++i)
        columns.push_back({Scaled(pColumns[i].wLeft, tree.Width()), Scaled(pColumns[i].wRight, tree.Width()),
                           CaptionOf(pColumns[i].dwCaptionID), 0});
    // Row draws only as many cells as there are columns, so a tree without columns gets one across
    // the full width; otherwise its items would not appear. Of an item's text only the first field
    // is then printed.
    if (columns.empty())
        columns.push_back({CPrintJob::kLeftMargin, CPrintJob::kRightEdge, "", 0});
    TablePrinter table(job, y, nLine);
    table.Begin(CaptionOf(tree.m_dwID), columns);
    for (int i = 0; i < tree.GetCount(); ++i) {
        const CXTreeView::Item* pItem = tree.GetItemAt(i);
        std::vector<std::string> cells = SplitFields(pItem->szText);
        // Each level one step further in.
        cells[0] = std::string(2u * pItem->byLevel, ' ') + cells[0];
        table.Row(cells);
    }
    table.End();
}

// Fills a whole page from fixed margins and neither reads nor moves a line position, so the caller
// must have a fresh page open.
void PrintGraph(CPrintJob& job, const CXGraph& graph)
{
    // The inset on all four sides leaves room outside the chart's frame for the axis values and
    // item labels.
    const double dInset = 24.0;
    const double dLeft = CPrintJob::kLeftMargin + dInset, dRight = CPrintJob::kRightEdge - dInset;
    const double dTop = CPrintJob::kTopMargin + dInset, dBottom = CPrintJob::kBottomEdge - dInset;
    const double dTick = 2.0;
    job.SelectFont(kGraphFont);
    job.Frame(dLeft, dTop, dRight - dLeft, dBottom - dTop);
    const uint32_t dwStyle = graph.GetStyle();
    // Takes an axis's limits from its automatic or its fixed pair, as the style says. An empty or
    // reversed range is widened to 1, so 0 to 0 becomes 0 to 1, and the line mapping below never
    // divides by zero.
    auto range = [&](bool bLeft, double& dMinimum, double& dMaximum) {
        const CXGraph::Axis& axis = graph.GetAxis(bLeft);
        const bool bAutomatic = (dwStyle & (bLeft ? GRAPH_LEFT_AUTOMATIC : GRAPH_RIGHT_AUTOMATIC)) != 0;
        dMinimum = bAutomatic ? axis.dAutoMinimum : axis.nFixedMinimum;
        dMaximum = bAutomatic ? axis.dAutoMaximum : axis.nFixedMaximum;
        if (dMaximum <= dMinimum)
            dMaximum = dMinimum + 1;
    };
    // Labels only the two ends of an axis, the minimum at the bottom and the maximum at the top.
    // Ticks and text lie outside the frame: to the left of x for the left axis, to the right for
    // the right one.
    auto labels = [&](bool bLeft, double x, int nAlignment) {
        double dMinimum = 0, dMaximum = 0;
        range(bLeft, dMinimum, dMaximum);
        char szValue[32];
        const double dEdge = bLeft ? x - dTick : x + dTick;
        job.Line(x, dBottom, dEdge, dBottom, 0, false);
        job.Line(x, dTop, dEdge, dTop, 0, false);
        CXGraph::FormatAxisValue(dMinimum, szValue, sizeof szValue, graph.IsRoundAxis(bLeft));
        job.Text(szValue, bLeft ? CPrintJob::kLeftMargin : x + 2 * dTick, bLeft ? x - 2 * dTick : CPrintJob::kRightEdge,
                 dBottom, nAlignment);
        CXGraph::FormatAxisValue(dMaximum, szValue, sizeof szValue, graph.IsRoundAxis(bLeft));
        job.Text(szValue, bLeft ? CPrintJob::kLeftMargin : x + 2 * dTick, bLeft ? x - 2 * dTick : CPrintJob::kRightEdge,
                 dTop + 6, nAlignment);
    };
    labels(true, dLeft, 2);
    if (dwStyle & GRAPH_RIGHT_AXIS_DRAWN)
        labels(false, dRight, 0);
    // At least one division, since the slot width is divided by it. An item label spans the slot
    // of its index: with slots 60 wide, index 2 runs from 120 to 180 right of dLeft.
    const int nDivisions = std::max(1, graph.GetDivisions());
    const double dSlot = (dRight - dLeft) / nDivisions;
    for (const CXGraph::ItemLabel& label : graph.GetItemLabels())
        job.Text(label.szText, dLeft + label.nIndex * dSlot, dLeft + (label.nIndex + 1) * dSlot,
                 dBottom + job.LineHeight(kGraphFont), 6);

    // Bars from 0, side by side in each slot; then the lines.
    const int nBars = std::max(1, graph.GetBarSeriesCount());
    // Position of the current series within each slot; it advances for active bar series only, so
    // that inactive ones leave no gap.
    int nBar = 0;
    for (int nSeries = 0; nSeries < GRAPH_SERIES_COUNT; ++nSeries) {
        const CXGraph::Series& series = graph.GetSeries(nSeries);
        if (!series.bActive || series.nKind != GRAPH_BARS)
            continue;
        double dMinimum = 0, dMaximum = 0;
        range(series.bLeftAxis != 0, dMinimum, dMaximum);
        // Height per unit of value: with a plot 400 high and a maximum of 200, a value of 50 gives
        // a bar 100 high.
        const double dUnit = (dBottom - dTop) / dMaximum;
        for (size_t j = 0; j < series.values.size(); ++j) {
            // The fraction is cut off first, so 7.9 is drawn as 7; negative values become 0 and
            // get no bar.
            const double dValue = std::clamp(std::trunc(series.values[j]), 0.0, dMaximum);
            // Each bar loses 2 units on either side. With slots of 60 and two bar series each bar
            // has 30: for the second series (nBar 1) and j = 2, x0 is dLeft + 2 + 5 * 30 = dLeft +
            // 152 and x1 is dLeft - 2 + 6 * 30 = dLeft + 178. A share of 4 units or less leaves
            // nothing to draw.
            const double x0 = dLeft + 2 + (nBar + static_cast<double>(j) * nBars) * (dSlot / nBars);
            const double x1 = dLeft - 2 + (nBar + static_cast<double>(j) * nBars + 1) * (dSlot / nBars);
            if (x1 > x0 && dValue > 0)
                job.HatchedBar(x0, dBottom - dValue * dUnit, x1, dBottom - 2, series.crColour);
        }
        ++nBar;
    }
    for (int nSeries = 0; nSeries < GRAPH_SERIES_COUNT; ++nSeries) {
        const CXGraph::Series& series = graph.GetSeries(nSeries);
        if (!series.bActive || series.nKind == GRAPH_BARS || series.values.empty())
            continue;
        double dMinimum = 0, dMaximum = 0;
        range(series.bLeftAxis != 0, dMinimum, dMaximum);
        std::vector<double> points;
        // Line points spread over the full width, not over the slots: five values across 400 units
        // stand 100 apart, the first on the left edge and the last on the right. A single value
        // has no step and stays at the left edge.
        const double dStep = series.values.size() > 1 ? (dRight - dLeft) / (series.values.size() - 1) : 0;
        for (size_t j = 0; j < series.values.size(); ++j) {
            // Values beyond the axis are held at its limits, so the line cannot leave the frame.
            const double dValue = std::clamp(series.values[j], dMinimum, dMaximum);
            points.push_back(dLeft + j * dStep);
            points.push_back(dBottom - (dValue - dMinimum) / (dMaximum - dMinimum) * (dBottom - dTop));
        }
        // The vector holds x and y in turn, so the point count is the number of values, half the
        // vector's length. The pen is half the screen width but no thinner than 0.5: 3 becomes
        // 1.5, and 0 becomes 0.5.
        job.Polyline(points.data(), static_cast<int>(series.values.size()), series.crColour,
                     std::max(0.5, series.nPenWidth * 0.5));
    }
}

// Also guards the casts: whatever passes here and is neither a graph nor a tree view is treated as
// a CXListBox, so a new type added here needs its own branch in PrintedLines and in both print
// methods.
bool IsPrintable(uint8_t byType) { return byType == XCONTROL_LISTBOX || byType == XCONTROL_LISTBOXEX || byType == XCONTROL_TREEVIEW || byType == XCONTROL_GRAPH; }

// The lines of every page of a list or tree above its rows: the headings,
// and the caption when it has one.
int HeadingLines(const CXControl* pControl)
{
    return *CaptionOf(pControl->m_dwID) ? 2 : 1;
}

// Lines a list or tree takes, its caption and headings included.
int PrintedLines(const CXControl* pControl, uint8_t byType)
{
    if (byType == XCONTROL_TREEVIEW)
        return static_cast<const CXTreeView*>(pControl)->GetCount() + HeadingLines(pControl);
    return static_cast<const CXListBox*>(pControl)->GetCount() + HeadingLines(pControl);
}

}  // namespace

bool CXClient::PrintControl(uint32_t dwID)
{
    CXControl* pControl = FindControl(dwID);
    // ControlType is asked only for a control that was found.
    const uint8_t byType = pControl ? ControlType(pControl) : 0;
    if (!pControl || !pControl->m_bVisible || !IsPrintable(byType))
        return false;
    int nPages = 1;
    if (byType != XCONTROL_GRAPH) {
        const int nPerPage = CPrintJob::LinesPerPage();
        const int nHeadings = HeadingLines(pControl);
        // Takes the headings off again, because they recur on each page and are added per page
        // below.
        const int nRows = PrintedLines(pControl, byType) - nHeadings;
        // Rounds up, with one page at least for an empty list. The second step adds the headings
        // of that many pages: at 50 lines a page, 100 rows with 2 heading lines first give 2
        // pages, then (100 + 4 + 49) / 50 = 3.
        nPages = std::max(1, (nRows + nPerPage - 1) / nPerPage);
        nPages = std::max(nPages, (nRows + nHeadings * nPages + nPerPage - 1) / nPerPage);
    }
    CPrintJob job;
    std::string error;
    // The job wants its page count before anything is drawn, hence the counting above. A failure
    // here or in Finish is logged and passed to OnPrintError; a missing or hidden control just
    // answers false.
    if (!job.Start(nPages, error)) {
        DebugLog(0, "[CXClient::PrintControl] %s", error.c_str());
        OnPrintError(-1);
        return false;
    }
    double y = CPrintJob::kTopMargin;
    int nLine = 0;
    if (byType == XCONTROL_GRAPH)
        PrintGraph(job, *static_cast<CXGraph*>(pControl));
    else if (byType == XCONTROL_TREEVIEW)
        PrintTree(job, *static_cast<CXTreeView*>(pControl), y, nLine);
    else if (static_cast<CXListBox*>(pControl)->GetColumns())
        PrintListTable(job, *static_cast<CXListBox*>(pControl), y, nLine);
    else
        PrintPlainText(job, *static_cast<CXListBox*>(pControl), y, nLine);
    if (!job.Finish(error)) {
        DebugLog(0, "[CXClient::PrintControl] %s", error.c_str());
        OnPrintError(-1);
        return false;
    }
    return true;
}

bool CXClient::PrintAllControls()
{
    // This pass only counts. It must pick the same controls as the two drawing passes below, so
    // the tests for visible and printable have to stay alike.
    int nLines = 0, nGraphs = 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXControl* pControl = GetControl(i);
        const uint8_t byType = ControlType(pControl);
        if (!pControl->m_bVisible || !IsPrintable(byType))
            continue;
        if (byType == XCONTROL_GRAPH)
            ++nGraphs;
        else
            nLines += PrintedLines(pControl, byType);
    }
    // Even an empty list or tree counts its heading line, so both are zero only when nothing
    // printable is visible. OnPrintError is not called for that.
    if (nLines == 0 && nGraphs == 0)
        return false;
    const int nPerPage = CPrintJob::LinesPerPage();
    // The lines of all lists and trees are pooled and rounded up, then each graph adds a page: 120
    // lines at 50 a page and 2 graphs give 3 + 2 = 5. With graphs alone the first part is 0.
    const int nPages = (nLines + nPerPage - 1) / nPerPage + nGraphs;
    CPrintJob job;
    std::string error;
    if (!job.Start(nPages, error)) {
        DebugLog(0, "[CXClient::PrintAllControls] %s", error.c_str());
        OnPrintError(-1);
        return false;
    }
    // The tables run on from page to page in control order; each chart
    // follows on a page of its own, as the page count has it.
    double y = CPrintJob::kTopMargin;
    int nLine = 0;
    // Tells whether the open page already has something on it, so that a first graph without
    // tables before it uses the first page instead of leaving it blank.
    bool bPageUsed = false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXControl* pControl = GetControl(i);
        const uint8_t byType = ControlType(pControl);
        if (!pControl->m_bVisible || !IsPrintable(byType) || byType == XCONTROL_GRAPH)
            continue;
        // The previous control may have filled the page, and TablePrinter::Begin draws its
        // headings without testing for room, so the test is made here.
        if (nLine >= nPerPage) {
            job.NextPage();
            y = CPrintJob::kTopMargin;
            nLine = 0;
        }
        if (byType == XCONTROL_TREEVIEW)
            PrintTree(job, *static_cast<CXTreeView*>(pControl), y, nLine);
        else if (static_cast<CXListBox*>(pControl)->GetColumns())
            PrintListTable(job, *static_cast<CXListBox*>(pControl), y, nLine);
        else
            PrintPlainText(job, *static_cast<CXListBox*>(pControl), y, nLine);
        bPageUsed = true;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CXControl* pControl = GetControl(i);
        if (!pControl->m_bVisible || ControlType(pControl) != XCONTROL_GRAPH)
            continue;
        // Needed before every chart but one that opens the printing, as PrintGraph draws over the
        // whole page.
        if (bPageUsed)
            job.NextPage();
        PrintGraph(job, *static_cast<CXGraph*>(pControl));
        bPageUsed = true;
    }
    if (!job.Finish(error)) {
        DebugLog(0, "[CXClient::PrintAllControls] %s", error.c_str());
        OnPrintError(-1);
        return false;
    }
    return true;
}
