// A list box of 10 000 rows on an 800 x 600 screen: milliseconds per sort by
// a text column (each run turns the order round, as a header click does), per
// sort by a number column, and per full redraw of the rows in view while the
// view moves down a page at a time.
#include "xframework/CXClient.h"
#include "xframework/CXListBox.h"

#include "platform/Font.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Each benchmark builds its own Fixture ahead of its timed loop, so filling the list stays out of
// the figures. The loop then repeats one list call, starting from the order or view the last pass
// left.
constexpr int kRows = 10000;

// No count goes with this table to SetUpColumns, so the end row must stay last. The columns adjoin
// and span 360, the list's width (380 - 20).
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 200, .nTextMargin = 2, .wHeaderID = 1, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 200, .nRight = 260, .nTextMargin = 2, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = 2,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 260, .nRight = 360, .nTextMargin = 2, .wHeaderID = 3, .bySortType = LISTSORT_DATE},
    LISTCOLUMN_END_ROW,
};

class Screen : public CXClient {
public:
    Screen() { SetClientRect(0, 0, 800, 600); }
};

struct Fixture {
    Fixture()
    {
        screen.m_pBackground = new CXSurface;
        screen.m_pBackground->Create(800, 600, false, false);
        screen.m_pBackground->Fill(0x00402010);
        screen.OnInitDialog();
        pList = static_cast<CXListBox*>(screen.AddControl(XCONTROL_LISTBOX, 20, 40, 380, 584, 10, nullptr));
        pList->SetUp(16, 0, pFont.get(), 0, true, nullptr, true, nullptr, false, 1, false, true, false);
        pList->SetUpColumns(20, 40, 380, 584, kColumns, false, false, 544, true);
        static const char* const kWords[] = {"Amber", "brook", "Crane", "dale", "Ember", "frost", "Glen", "hale"};
        // Row 40 reads "Amber Amber 6760", "240,680", "13/5/40". 7919 shares no factor with 10000,
        // so the text numbers never repeat, while the second column's values recur every 1000 rows
        // and give the number sort ties. Days stop at 28, valid in any month.
        for (int i = 0; i < kRows; ++i)
            pList->AddString(0x00FFFFFF, "%s %s %d\t%d,%03d\t%d/%d/%02d", kWords[i % 8], kWords[(i * 5) % 8],
                             (i * 7919) % kRows, (i * 31) % 1000, (i * 17) % 1000, 1 + i % 28, 1 + i % 12, i % 100);
        pList->SetAutoRedraw(true);
    }
    // Runs before any member is destroyed, so the font still exists here.
    ~Fixture() { screen.OnDestroy(); }
    // Declared before the screen so that it is destroyed after it; the list is given the bare
    // pointer.
    std::unique_ptr<plat::Font> pFont{plat::Font::create(14, 400, "Arial")};
    Screen screen;
    CXListBox* pList = nullptr;
};

void SortByText(benchmark::State& state)
{
    Fixture fixture;
    bool bAscending = true;
    for (auto _ : state) {
        fixture.pList->Sort(0, bAscending, LISTSORT_TEXT, 0);
        // Without the flip, later passes would sort rows already in order.
        bAscending = !bAscending;
    }
}

void SortByNumber(benchmark::State& state)
{
    Fixture fixture;
    bool bAscending = true;
    for (auto _ : state) {
        fixture.pList->Sort(1, bAscending, LISTSORT_NUMBER, 0);
        bAscending = !bAscending;
    }
}

void RedrawFullView(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        // With 34 rows in view, first row 9966 reaches 10000 and the next pass returns to the top.
        if (fixture.pList->GetFirstVisible() + fixture.pList->RowsPerView() >= kRows)
            fixture.pList->Scroll(LISTSCROLL_TOP, 0);
        else
            fixture.pList->Scroll(LISTSCROLL_PAGE_DOWN, 0);
    }
}

}  // namespace

BENCHMARK(SortByText)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawFullView)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
