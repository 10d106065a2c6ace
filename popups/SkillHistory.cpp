/*
 * Turns a person's stored weekly records into ten graph lines, and the extremes of those lines
 * into markers on skill bars. FillGraph has to run first, since GetLineRange and GetLastValue read
 * the series it adds and DrawSkillBars takes its markers from them. The line number ties the parts
 * together: it is the byte in a weekly record, the row of kLineTable and the index into the
 * callers' value arrays.
 */
#include "popups/SkillHistory.h"

#include "shell/CGame.h"
#include "shell/CTableText.h"

#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPersonDatabase.h"
#include "world/days/CWorkingFiles.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace skill_history {

namespace {

constexpr int kMonthSet = 130;
constexpr int kWeeks = 52;
constexpr int kDaysBack = 364;
constexpr int kHistoryRecordBytes = 10;
constexpr int kBarWidth = 144, kBarHeight = 16;
constexpr int kMarkerWidth = 7, kMarkerHeight = 8;
constexpr COLORREF kAxisColour = 0xFFFFFF;
constexpr uint32_t kGraphStyle = 160;

// Maps 0-100 to the bar's 144 pixels, rounding down: 70 gives 100.8, so 100 pixels. Values outside
// the range are clamped first.
int BarPixels(int nValue) { return static_cast<int>(std::floor(1.44 * std::clamp(nValue, 0, 100))); }

}  // namespace

// The row number is the byte in the weekly record, which is not the same as nAttribute: rows 6 and
// 7 hold attributes 7 and 6.
const LINE kLineTable[kLines] = {
    {0x2121FF, 0, 70, 250}, {0x21F7FF, 1, 70, 275},  {0xBD42FF, 2, 70, 300},  {0x21FF73, 3, 70, 325},
    {0xFF39BD, 4, 70, 350}, {0xB5ADAD, 5, 330, 250}, {0xFF294A, 7, 330, 275}, {0x08AD00, 6, 330, 300},
    {0x5A8CFF, 8, 330, 325}, {0xFFFF52, 9, 330, 350}};

void FillGraph(CXGraph& graph, CDatabaseHandler& database, const CPersonDatabase& person, bool bWhole,
               const CDate& lastSeen, const int* anErrors, const char* pszLogTag)
{
    const CDate today = database.GetGameDate();
    const int nCurrentWeek = CDatabaseHandler::GetWeekNumber(today);
    // Kept as a fraction so that 52 items span the graph's width: 400 pixels give about 7.69 an
    // item, where whole pixels would leave 36 unused.
    const double dItemWidth = static_cast<double>(graph.Width()) / kWeeks;
    graph.Clear();
    graph.SetUp(kGraphStyle, kAxisColour, kAxisColour, dItemWidth, 0, kAxisColour);
    graph.SetYRange(0, 100, 0, 100, true, false, false);
    graph.SetXAxis(8, 8, 0, kWeeks);
    graph.m_szLeftCaption[0] = graph.m_szRightCaption[0] = graph.m_szBottomCaption[0] = '\0';
    for (int i = 0; i < kLines; ++i)
        graph.SetUpLine(0, i, 2, kLineTable[i].crColour, GRAPH_LINE, true, false, dItemWidth, 0);

    // The graph is cleared and its lines are set up by now, so the early returns below leave empty
    // lines, which GetLineRange and GetLastValue report as 0.
    const int nHeader = person.GetHistoryHeaderOffset();
    uint8_t abyHeader[2] = {};
    if (nHeader < 0 || !database.WorkingFiles().ReadPlayerHistory(nHeader, abyHeader, sizeof abyHeader))
        return;
    // Stored low byte first: bytes 0x34 and 0x12 give week 0x1234. Week 0 marks a person without a
    // recorded week.
    const int nFirstWeek = abyHeader[0] | abyHeader[1] << 8;
    if (nFirstWeek == 0) {
        DebugLog(0, "[%s::SetUpGraph] Could not find a valid week for this player!", pszLogTag);
        return;
    }
    CDate start(today.GetValue(), -kDaysBack);
    int nStartWeek = CDatabaseHandler::GetWeekNumber(start);
    // A history younger than 364 days starts the graph at its first recorded week, so the lines
    // begin at the left edge.
    if (start < CDatabaseHandler::GetDateFromWeekNumber(nFirstWeek)) {
        start = CDatabaseHandler::GetDateFromWeekNumber(nFirstWeek);
        nStartWeek = nFirstWeek;
    }
    // No month is 0, so the first item gets a label; after that a label appears where the month
    // changes.
    int nLastMonth = 0;
    for (int i = 0; i < kWeeks; ++i) {
        const int nMonth = CDate(start.GetValue(), 7 * i).GetMonth();
        if (nMonth != nLastMonth)
            graph.SetItemLabel(i, GetTableTextOrEmpty(kMonthSet, nMonth - 1));
        nLastMonth = nMonth;
    }
    CDate running = start;
    // Records are read from the week after the start up to, but not including, the current week.
    // The numbers are compared in 16 bits, the width in which the first week is stored. The date
    // in running begins at the start date, one week behind nWeek.
    for (int nWeek = nStartWeek + 1; static_cast<uint16_t>(nWeek) < static_cast<uint16_t>(nCurrentWeek);
         ++nWeek, running.AddDays(7)) {
        if (!bWhole && running > lastSeen)
            break;
        // Values are appended without a week number, so a missing record ends the lines; skipping
        // it would shift the later weeks to the left.
        uint8_t abyRecord[kHistoryRecordBytes] = {};
        const int nOffset = person.GetHistoryRecordOffset(nWeek);
        if (nOffset < 0 || !database.WorkingFiles().ReadPlayerHistory(nOffset, abyRecord, sizeof abyRecord))
            break;
        // The error is a percentage of the value itself: 60 with an error of -10 is drawn as 54.
        for (int i = 0; i < kLines; ++i)
            graph.AddValue(i, abyRecord[i] + (anErrors ? abyRecord[i] * anErrors[i] * 0.01 : 0.0));
    }
}

void GetLineRange(const CXGraph* pGraph, int nLine, int& nLowest, int& nHighest)
{
    // Set before the test, so that both results are defined for a null graph or an empty line.
    nLowest = nHighest = 0;
    if (!pGraph || pGraph->GetSeries(nLine).values.empty())
        return;
    const auto& values = pGraph->GetSeries(nLine).values;
    nLowest = static_cast<int>(*std::min_element(values.begin(), values.end()));
    nHighest = static_cast<int>(*std::max_element(values.begin(), values.end()));
}

int GetLastValue(const CXGraph* pGraph, int nLine)
{
    return pGraph && !pGraph->GetSeries(nLine).values.empty() ? static_cast<int>(pGraph->GetSeries(nLine).values.back())
                                                              : 0;
}

void DrawSkillBars(CXSurface* pPanel, const CXGraph* pGraph, const int (&anValues)[kLines])
{
    // Loaded once for the ten bars and freed on return. If it is null the bars are still drawn,
    // without markers.
    const std::unique_ptr<CXSurface> pMarker(LoadMainArchiveBitmap("BarMrkr.bmp", true));
    for (int i = 0; i < kLines; ++i) {
        int nLowest = 0, nHighest = 0;
        GetLineRange(pGraph, i, nLowest, nHighest);
        const LINE& line = kLineTable[i];
        DrawSkillBar(pPanel, pMarker.get(), line.crColour, line.x, line.y, anValues[i], nLowest, nHighest);
    }
}

void ShowGraph(CXGraph* pGraph)
{
    if (pGraph) {
        pGraph->Show(true, false);
        pGraph->Draw();
    }
}

void LabelToggles(CXClient& popup, const uint32_t (&adwToggleIDs)[kLines], const int (&anValues)[kLines], bool bKnown)
{
    for (int i = 0; i < kLines; ++i)
        if (auto* pToggle = dynamic_cast<CXButton*>(popup.FindControl(adwToggleIDs[i]))) {
            if (bKnown)
                pToggle->SetText("%d%%", anValues[i]);
            else
                pToggle->SetText("?%%");
        }
}

void DrawSkillBar(CXSurface* pPanel, CXSurface* pMarker, COLORREF crColour, int x, int y, int nValue, int nLowest,
                  int nHighest)
{
    if (!pPanel || !pPanel->m_pSurface)
        return;
    if (nLowest == 0 && nHighest == 100)
        nLowest = nHighest = nValue;
    pPanel->ShadeRect(x, y, kBarWidth, kBarHeight, 2);
    // One pixel less than the value's width, as the fill starts one pixel in: 70 fills 99 pixels.
    // A value of 0 gives -1 and no fill.
    const int nFill = BarPixels(nValue) - 1;
    if (nFill > 0)
        pPanel->BlendRect(x + 1, y + 1, nFill, kBarHeight - 1, crColour, crColour, 0.85f);
    // An empty line has the range 0 and 0, which leaves the bar without markers.
    if (!pMarker || !pMarker->m_pSurface || nLowest + nHighest <= 0)
        return;
    // The bitmap holds two 7 x 8 markers side by side, the right one for the lowest value and the
    // left one for the highest. Drawing 3 pixels to the left centres a marker on its value; one
    // hangs over the bar's lower edge and the other over its upper edge.
    const plat::Rect rcLowest{kMarkerWidth, 0, 2 * kMarkerWidth, kMarkerHeight};
    const plat::Rect rcHighest{0, 0, kMarkerWidth, kMarkerHeight};
    pPanel->m_pSurface->bltFast(x + BarPixels(nLowest) - 3, y + 10, *pMarker->m_pSurface, &rcLowest,
                                plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
    pPanel->m_pSurface->bltFast(x + BarPixels(nHighest) - 3, y - 2, *pMarker->m_pSurface, &rcHighest,
                                plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
}

}  // namespace skill_history
