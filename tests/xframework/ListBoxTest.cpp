// The list box on a screen: how its cells compare and sort, how the selection
// moves with the mouse and the keys, how it scrolls (wheel direction, the
// limits, the linked bar), and what it draws and shows as a tooltip.
#include "../shell/LogCapture.h"

#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/CXEditPopup.h"
#include "xframework/CXListBox.h"
#include "xframework/CXManager.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include "platform/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace {

class ListScreen : public CXClient {
public:
    ListScreen() { SetClientRect(0, 0, 400, 300); }
    void OnClicked(uint32_t dwID) override { events.push_back("clicked " + std::to_string(dwID)); }
    void OnSelChange(uint32_t dwID) override { events.push_back("selchange " + std::to_string(dwID)); }
    void OnSort(uint32_t dwID) override { events.push_back("sort " + std::to_string(dwID)); }
    void OnListNotify(uint32_t dwID) override { events.push_back("listnotify " + std::to_string(dwID)); }
    std::vector<std::string> events;
};

constexpr uint32_t kList = 50;
constexpr uint16_t kNameHeader = 901;
constexpr uint16_t kValueHeader = 902;
constexpr uint16_t kPlainHeader = 903;

// Name (text, hot), value (money with ',' groups), a column that does not sort.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 80, .nTextMargin = 2, .wHeaderID = kNameHeader, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 80, .nRight = 140, .nTextMargin = 2, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = kValueHeader,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 140, .nRight = 200, .nTextMargin = 2, .wHeaderID = kPlainHeader},
    LISTCOLUMN_END_ROW,
};

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A black background that rows are cleared to.
        m_screen.m_pBackground = new CXSurface;
        ASSERT_NE(m_screen.m_pBackground->Create(400, 300, false, false), nullptr);
        m_screen.m_pBackground->Fill(0);
        m_screen.OnInitDialog();
        m_pList = static_cast<CXListBox*>(m_screen.AddControl(XCONTROL_LISTBOX, 20, 40, 200, 120, kList, nullptr));
        ASSERT_NE(m_pList, nullptr);
    }
    void TearDown() override
    {
        m_screen.OnDestroy();
        g_pfnSetMousePointer = nullptr;
    }
    // Ten rows of 8 pixels fit; with columns, header buttons above.
    void SetUpList(bool bColumns, CXScrollBar* pBar = nullptr, uint8_t byStyle = LISTSTYLE_NOTIFY_SELECTION)
    {
        m_pList->SetUp(8, 0, m_pFont.get(), byStyle, true, pBar, bColumns, nullptr, false, 1, false, false,
                       false);
        if (bColumns)
            m_pList->SetUpColumns(20, 40, 220, 120, kColumns, false, false, 80, false);
        m_pList->SetAutoRedraw(true);
    }
    void Fill(int nRows)
    {
        for (int i = 0; i < nRows; ++i)
            m_pList->AddString(0x00FFFFFF, "Row %d\t%d", i, i);
    }
    std::vector<std::string> Column(int nColumn) const
    {
        std::vector<std::string> cells;
        char szCell[LISTBOX_ROW_TEXT_SIZE];
        for (int i = 0; i < m_pList->GetCount(); ++i) {
            m_pList->GetColumnText(i, nColumn, szCell);
            cells.emplace_back(szCell);
        }
        return cells;
    }
    std::unique_ptr<plat::Font> m_pFont{plat::Font::create(14, 400, "Arial")};
    ListScreen m_screen;
    CXListBox* m_pList = nullptr;
};

// A table made of shared runs keeps the runs' columns in order and ends where
// the list stops counting columns; so does a table of plain columns.
TEST_F(ListBoxTest, TablesPutTogetherEndAfterTheirLastColumn)
{
    constexpr LISTCOLUMN kFront[] = {{.nLeft = 0, .nRight = 80, .wHeaderID = kNameHeader, .bHot = 1},
                                     {.nLeft = 80, .nRight = 120, .byAlignment = LISTALIGN_RIGHT}};
    constexpr auto kJoined = JoinColumns(kFront, {{.nLeft = 120, .nRight = 200, .wHeaderID = kPlainHeader}});
    constexpr auto kPlain = MakeColumnTable<2>({{.nLeft = 0, .nRight = 90, .nTextMargin = 3},
                                                {.nLeft = 90, .nRight = 200, .wHeaderID = kValueHeader,
                                                 .bySortType = LISTSORT_NUMBER}});
    const struct {
        const LISTCOLUMN* pColumns;
        std::vector<int> rights;
    } kCases[] = {{kJoined, {80, 120, 200}}, {kPlain, {90, 200}}};
    for (const auto& c : kCases) {
        m_pList->SetUp(8, 0, m_pFont.get(), 0, true, nullptr, true, nullptr, false, 1, false, false, false);
        m_pList->SetUpColumns(20, 40, 220, 120, c.pColumns, false, false, 80, false);
        ASSERT_EQ(m_pList->GetColumnCount(), static_cast<int>(c.rights.size()));
        for (size_t i = 0; i < c.rights.size(); ++i)
            EXPECT_EQ(m_pList->GetColumns()[i].nRight, c.rights[i]) << "column " << i;
    }
    EXPECT_EQ(kJoined.aColumns[0].wHeaderID, kNameHeader);
    EXPECT_EQ(kJoined.aColumns[1].byAlignment, LISTALIGN_RIGHT);
    EXPECT_EQ(kJoined.aColumns[2].wHeaderID, kPlainHeader);
    EXPECT_EQ(kPlain.aColumns[1].bySortType, LISTSORT_NUMBER);
    EXPECT_EQ(kPlain.aColumns[0].nTextMargin, 3);
}

TEST(ListCells, CompareAsTheirSortTypeSays)
{
    const struct {
        const char* a;
        const char* b;
        uint8_t bySortType;
        uint8_t byDateOrder;
        int nOrder;
    } cases[] = {
        {"apple", "Banana", LISTSORT_TEXT, 0, -1},
        {"Zeta", "alpha", LISTSORT_TEXT, 0, 1},
        {"O'Neil", "Oakes", LISTSORT_TEXT, 0, 1},  // read as "ONeil"
        {"smith", "Smith", LISTSORT_TEXT, 0, -1},   // equal but for case: small first
        {"Smith", "Smith", LISTSORT_TEXT, 0, 0},
        {"\xc9mile", "Zola", LISTSORT_TEXT, 0, -1},  // É with E, not after Z
        {"de Jong", "Dekker", LISTSORT_TEXT, 0, -1},
        {"1,200", "950", LISTSORT_NUMBER, 0, 1},
        {"-5", "3", LISTSORT_NUMBER, 0, -1},
        {"31/12/99", "1/1/00", LISTSORT_DATE, 0, -1},
        {"12/31/99", "1/1/00", LISTSORT_DATE, 1, -1},
        {"2/3/2001", "3/2/2001", LISTSORT_DATE, 0, 1},
        {"1999/12/31", "0/1/1", LISTSORT_DATE, 2, -1},  // year 0 is 2000; 1999 stays
        {"1. Zola", "2. Adams", LISTSORT_NUMBERED_TEXT, 0, 1},
        {"Mr Brown", "Dr Abbot", LISTSORT_AFTER_BLANK, 0, 1},
        {"Brown", "Abbot", LISTSORT_AFTER_BLANK, 0, 1},
        {"Mr \xd8stergaard", "Dr Pedersen", LISTSORT_AFTER_BLANK, 0, -1},  // Ø with O
    };
    for (const auto& c : cases) {
        const int n = CompareListCells(c.a, c.b, c.bySortType, c.byDateOrder);
        EXPECT_EQ((n > 0) - (n < 0), c.nOrder) << c.a << " vs " << c.b << " type " << int(c.bySortType);
    }
}

TEST(ListCells, CurrencyNumbersFollowTheSeparatorOption)
{
    char cThousands = 0, cDecimal = 0;
    for (int nOption = 0; nOption < 8; ++nOption) {
        SetNumberSeparatorOption(nOption);
        GetNumberSeparators(&cThousands, &cDecimal);
        if (cThousands == '.')
            break;
    }
    ASSERT_EQ(cThousands, '.') << "no option writes thousands with '.'";
    EXPECT_GT(CompareListCells("1.200", "950", LISTSORT_CURRENCY, 0), 0);
    EXPECT_LT(CompareListCells("2,5", "2,75", LISTSORT_CURRENCY, 0), 0);
    SetNumberSeparatorOption(0);
}

TEST(ListCells, CountsSortWithTheSeparatorOptionsGrouping)
{
    struct Case {
        int nOption;
        const char* a;
        const char* b;
        int nOrder;
    };
    const Case cases[] = {
        {0, "32,200", "2,143", 1}, {1, "32.200", "2.143", 1},  {2, "32 200", "2 143", 1},
        {2, "999", "1 000", -1},   {2, "1,500", "300", 1},     {1, "-1.200", "-950", -1},
    };
    for (const Case& c : cases) {
        SetNumberSeparatorOption(c.nOption);
        const int n = CompareListCells(c.a, c.b, LISTSORT_NUMBER, 0);
        EXPECT_EQ((n > 0) - (n < 0), c.nOrder) << c.a << " vs " << c.b << " option " << c.nOption;
    }
    SetNumberSeparatorOption(0);
}

TEST_F(ListBoxTest, HeaderClicksSortUpThenDownAndReportTheHeader)
{
    SetUpList(true);
    for (const char* pszRow : {"delta\t1,500\tx", "Alpha\t20\ty", "charlie\t300\tz", "bravo\t4,000\tw"})
        m_pList->AppendRow(pszRow, 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->SetItemData(1, 77);
    CXButton* pName = m_pList->HeaderButton(0);
    ASSERT_NE(pName, nullptr);
    ASSERT_EQ(m_pList->HeaderButton(2) != nullptr, true);
    EXPECT_EQ(m_pList->HeaderButton(2)->m_bDisabled, 1) << "a column that does not sort has a disabled header";

    // A real click on the header button, through the screen.
    const int x = pName->m_nLeft + 5, y = pName->m_nTop + 5;
    m_screen.OnLButtonDown(0, x, y);
    m_screen.OnLButtonUp(0, x, y);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    EXPECT_EQ(m_pList->SortMark(0), 1);
    EXPECT_EQ(m_pList->GetItemData(0), 77) << "the item value travels with its row";
    m_screen.OnLButtonDown(0, x, y);
    m_screen.OnLButtonUp(0, x, y);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"delta", "charlie", "bravo", "Alpha"}));
    EXPECT_EQ(m_pList->SortMark(0), 2);
    EXPECT_EQ(std::count(m_screen.events.begin(), m_screen.events.end(), "sort 901"), 2);

    m_pList->OnLinkedButtonClicked(kValueHeader);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"20", "300", "1,500", "4,000"}));
    EXPECT_EQ(m_pList->SortMark(0), 0);
    EXPECT_EQ(m_pList->SortMark(1), 1);
    m_pList->AppendRow("echo\t1,000", 0, nullptr, LISTALIGN_LEFT);
    m_pList->Resort();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"20", "300", "1,000", "1,500", "4,000"}));

    // The column that does not sort leaves the order alone.
    m_pList->OnLinkedButtonClicked(kPlainHeader);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"20", "300", "1,000", "1,500", "4,000"}));
}

TEST_F(ListBoxTest, SortingAnEmptyListReportsNothing)
{
    SetUpList(true);
    m_pList->Sort(0, true, LISTSORT_TEXT, 0);
    EXPECT_TRUE(m_screen.events.empty());
    EXPECT_EQ(m_pList->SortMark(0), 0);
}

TEST_F(ListBoxTest, RowsKeepTheirTextCellsAndValuesWithinBounds)
{
    SetUpList(false);
    EXPECT_EQ(m_pList->DeleteString(0), -1);
    EXPECT_EQ(m_pList->GetSelection(), -1);
    EXPECT_EQ(m_pList->AddString(0, "%s", "first"), 0);
    EXPECT_EQ(m_pList->GetSelection(), 0) << "the first row is selected";
    EXPECT_TRUE(m_screen.events.empty()) << "without telling the owner";

    // Longer texts are cut to the row's capacity, by format or by copy.
    const std::string long300(300, 'w');
    EXPECT_EQ(m_pList->AddString(0, "%s", long300.c_str()), 1);
    EXPECT_EQ(m_pList->AppendRow(long300.c_str(), 0, nullptr, LISTALIGN_LEFT), 2);
    m_pList->SetString(0, "%s!", long300.c_str());
    char szText[LISTBOX_ROW_TEXT_SIZE];
    for (int nRow : {0, 1, 2}) {
        ASSERT_EQ(m_pList->GetString(nRow, szText), 1);
        EXPECT_EQ(std::string(szText), std::string(LISTBOX_ROW_TEXT_SIZE - 1, 'w'));
    }
    EXPECT_EQ(m_pList->GetString(3, szText), 0);

    m_pList->SetRowText(1, "a\t\tc");
    m_pList->GetColumnText(1, 1, szText);
    EXPECT_STREQ(szText, "");
    m_pList->GetColumnText(1, 2, szText);
    EXPECT_STREQ(szText, "c");
    m_pList->GetColumnText(1, 5, szText);
    EXPECT_STREQ(szText, "");
    m_pList->SetColumnText(1, 1, "b");
    m_pList->SetColumnText(1, 3, "d");
    m_pList->GetString(1, szText);
    EXPECT_STREQ(szText, "a\tb\tc\td");

    EXPECT_EQ(m_pList->SetItemData(2, 9), 1);
    EXPECT_EQ(m_pList->SetItemData(1, 9), 1);
    EXPECT_EQ(m_pList->SetItemData(3, 9), -1);
    EXPECT_EQ(m_pList->FindItemData(9), 1);
    EXPECT_EQ(m_pList->FindItemData(8), -1);
    EXPECT_EQ(m_pList->GetItemData(3), -1);
    EXPECT_EQ(m_pList->GetItemData(-1), -1);

    // Deleting the selected last row selects the new last row.
    m_pList->SetSelection(2);
    EXPECT_EQ(m_pList->DeleteString(2), 2);
    EXPECT_EQ(m_pList->GetSelection(), 1);
}

TEST_F(ListBoxTest, ClicksSelectEnabledRowsAndAlwaysReport)
{
    SetUpList(false);
    Fill(4);
    m_pList->EnableRow(2, false);
    m_screen.OnLButtonDown(0, 30, 40 + 8 + 3);  // row 1
    EXPECT_EQ(m_pList->GetSelection(), 1);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"selchange 50", "clicked 50"}));

    m_screen.events.clear();
    m_screen.OnLButtonDown(0, 30, 40 + 2 * 8 + 3);  // the disabled row
    m_screen.OnLButtonDown(0, 30, 40 + 6 * 8 + 3);  // below the last row
    EXPECT_EQ(m_pList->GetSelection(), 1);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"clicked 50", "clicked 50"}));
}

TEST_F(ListBoxTest, KeysStepOverDisabledRowsAndTurnRoundAtTheEnd)
{
    SetUpList(false);
    Fill(25);
    m_screen.SetFocus(m_pList);
    m_pList->OnKeyDown(plat::VK_DOWN, 1, 0);
    EXPECT_EQ(m_pList->GetSelection(), 1);
    m_pList->EnableRow(2, false);
    m_pList->OnKeyDown(plat::VK_DOWN, 1, 0);
    EXPECT_EQ(m_pList->GetSelection(), 3);

    // Moving below the view scrolls it so that the selection is the last row.
    m_pList->OnKeyDown(plat::VK_NEXT, 1, 0);
    EXPECT_EQ(m_pList->GetSelection(), 12);
    EXPECT_EQ(m_pList->GetFirstVisible(), 3);
    m_pList->OnKeyDown(plat::VK_HOME, 1, 0);
    EXPECT_EQ(m_pList->GetSelection(), 0);
    EXPECT_EQ(m_pList->GetFirstVisible(), 0);

    // Every row below 20 disabled: End turns round to the nearest enabled row.
    for (int i = 21; i < 25; ++i)
        m_pList->EnableRow(i, false);
    m_pList->OnKeyDown(plat::VK_END, 1, 0);
    EXPECT_EQ(m_pList->GetSelection(), 20);
    m_pList->OnKeyDown(plat::VK_DOWN, 1, 0);
    EXPECT_EQ(m_pList->GetSelection(), 20) << "nothing enabled below: it stays";
}

TEST_F(ListBoxTest, ScrollingStopsAtTheEndsAndMovesTheLinkedBar)
{
    auto* pBar = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 50, 60, nullptr));
    pBar->Create(61, 62, 16, false, 0);
    SetUpList(false, pBar);
    EXPECT_EQ(pBar->m_nLeft, m_pList->m_nRight) << "the bar sits at the list's right";
    Fill(25);
    EXPECT_EQ(m_pList->RowsPerView(), 10);
    m_pList->Scroll(LISTSCROLL_TO_ROW, 100);
    EXPECT_EQ(m_pList->GetFirstVisible(), 15);
    EXPECT_EQ(pBar->GetPos(), 15);
    m_pList->Scroll(LISTSCROLL_LINE_DOWN, 0);
    EXPECT_EQ(m_pList->GetFirstVisible(), 15);
    m_pList->Scroll(LISTSCROLL_PAGE_UP, 0);
    EXPECT_EQ(m_pList->GetFirstVisible(), 5);
    m_pList->Scroll(LISTSCROLL_PAGE_UP, 0);
    EXPECT_EQ(m_pList->GetFirstVisible(), 0);
    m_pList->Scroll(LISTSCROLL_BOTTOM, 0);
    EXPECT_EQ(m_pList->GetFirstVisible(), 15);

    // Shown with the screen's controls, the list shows its bar; the bar's
    // arrow scrolls the list one row.
    m_screen.ShowAllControls(true);
    ASSERT_TRUE(pBar->UpButton()->m_bVisible);
    m_screen.OnLButtonDown(0, pBar->UpButton()->m_nLeft + 3, pBar->UpButton()->m_nTop + 3);
    m_screen.OnLButtonUp(0, pBar->UpButton()->m_nLeft + 3, pBar->UpButton()->m_nTop + 3);
    EXPECT_EQ(m_pList->GetFirstVisible(), 14);

    // Deleting the last row at the bottom of the view moves the view up.
    m_pList->Scroll(LISTSCROLL_BOTTOM, 0);
    m_pList->DeleteString(24);
    EXPECT_EQ(m_pList->GetFirstVisible(), 14);

    while (m_pList->GetCount() > 6)
        m_pList->DeleteString(0);
    m_pList->Scroll(LISTSCROLL_TO_ROW, 3);
    EXPECT_EQ(m_pList->GetFirstVisible(), 0) << "all rows fit";
}

// The bar stands beside a shown list only while its rows do not all fit,
// however the rows come and go; where it stood, the background shows again
// but for the framed list's outline in the bar's left column.
TEST_F(ListBoxTest, ItsScrollBarShowsOnlyWhileItsRowsDoNotAllFit)
{
    auto* pBar = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 50, 60, nullptr));
    pBar->Create(61, 62, 16, false, 0);
    m_pList->SetUp(8, 0, m_pFont.get(), 0, true, pBar, false, nullptr, false, 0, false, false, false);
    m_pList->SetAutoRedraw(true);
    ASSERT_EQ(m_pList->RowsPerView(), 10);
    const plat::Rect rcBar{pBar->m_nLeft, pBar->UpButton()->m_nTop, pBar->m_nRight, pBar->DownButton()->m_nBottom};
    auto refill = [this](int nRows) {
        m_pList->SetAutoRedraw(false);
        m_pList->ResetContent();
        Fill(nRows);
        m_pList->SetAutoRedraw(true);
    };
    const struct {
        const char* pszStep;
        std::function<void()> step;
        bool bShown;
    } steps[] = {
        {"shown empty", [this] { m_screen.ShowAllControls(true); }, false},
        {"ten rows added one by one", [this] { Fill(10); }, false},
        {"an eleventh", [this] { Fill(1); }, true},
        {"back to ten", [this] { m_pList->DeleteString(0); }, false},
        {"filled with 25 while not drawing", [&] { refill(25); }, true},
        {"filled with 3 while not drawing", [&] { refill(3); }, false},
        {"the list hidden", [this] { m_pList->Show(false, true); }, false},
        {"filled with 30 while hidden", [&] { refill(30); }, false},
        {"the list shown again", [this] { m_pList->Show(true, true); }, true},
        {"emptied", [this] { m_pList->ResetContent(); }, false},
    };
    const plat::Surface& screen = *m_screen.m_pDrawingSurface->m_pSurface;
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(pBar->m_bVisible != 0, s.bShown) << s.pszStep;
        EXPECT_EQ(pBar->UpButton()->m_bVisible != 0, s.bShown) << s.pszStep;
        if (s.bShown)
            continue;
        int nDiffering = 0;
        for (int y = rcBar.top; y < rcBar.bottom; ++y)
            for (int x = rcBar.left + 1; x < rcBar.right; ++x)
                nDiffering += screen.pixel(x, y) != 0;
        EXPECT_EQ(nDiffering, 0) << s.pszStep;
    }
}

TEST_F(ListBoxTest, AnAutoScrollingListFollowsItsNewRowsOnlyFromTheBottom)
{
    auto* pBar = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 50, 60, nullptr));
    pBar->Create(61, 62, 16, false, 0);
    m_pList->SetUp(8, 0, nullptr, 0, true, pBar, false, nullptr, false, 1, true, false, false);
    m_pList->SetAutoRedraw(true);
    Fill(15);
    EXPECT_EQ(m_pList->GetFirstVisible(), 5);
    EXPECT_EQ(pBar->GetPos(), 5);
    m_pList->Scroll(LISTSCROLL_TOP, 0);
    Fill(1);
    EXPECT_EQ(m_pList->GetFirstVisible(), 0) << "scrolled up, the view stays";
}

TEST_F(ListBoxTest, TheWheelTurnedAwayShowsEarlierRowsAndTowardsLaterOnes)
{
    SetUpList(false);
    Fill(25);
    m_screen.SetFocus(m_pList);
    // Through the window message, as the platform delivers a signed delta.
    m_screen.WindowProc(plat::WM_MOUSEWHEEL, static_cast<plat::WPARAM>(plat::makeLParam(0, -plat::WHEEL_DELTA)), 0);
    EXPECT_EQ(m_pList->GetFirstVisible(), 3);
    m_screen.OnMouseWheel(-120);
    EXPECT_EQ(m_pList->GetFirstVisible(), 6);
    m_screen.OnMouseWheel(120);
    EXPECT_EQ(m_pList->GetFirstVisible(), 3);
    m_screen.OnMouseWheel(120);
    m_screen.OnMouseWheel(120);
    EXPECT_EQ(m_pList->GetFirstVisible(), 0);
    EXPECT_EQ(std::count(m_screen.events.begin(), m_screen.events.end(), "selchange 50"), 5);

    // All rows in view: the wheel does nothing and tells nobody.
    while (m_pList->GetCount() > 10)
        m_pList->DeleteString(0);
    m_screen.events.clear();
    m_screen.OnMouseWheel(-120);
    EXPECT_EQ(m_pList->GetFirstVisible(), 0);
    EXPECT_TRUE(m_screen.events.empty());
}

TEST_F(ListBoxTest, TheHotCellUnderThePointerIsHighlightedAndACutCellIsItsTooltip)
{
    ASSERT_NE(m_pFont, nullptr);
    static std::vector<int> pointers;
    pointers.clear();
    g_pfnSetMousePointer = [](int nKind, int, int) { pointers.push_back(nKind); };
    m_pList->SetUp(16, 0, m_pFont.get(), 0, true, nullptr, true, nullptr, false, 1, false, false, false);
    m_pList->SetUpColumns(20, 40, 220, 120, kColumns, false, false, 80, false);
    m_pList->SetAutoRedraw(true);
    m_pList->AppendRow("Anne\t1", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->AppendRow("A name far too long for its column\t2", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->Redraw();
    EXPECT_TRUE(m_pList->CellTextFits(0, 0));
    EXPECT_FALSE(m_pList->CellTextFits(1, 0));
    EXPECT_TRUE(m_pList->CellTextFits(1, 1));
    EXPECT_TRUE(m_pList->CellTextFits(5, 0)) << "a row that is not there has nothing cut";

    // Nothing of the cut cell is drawn past its column.
    plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
    for (int x = 20 + 80; x < 20 + 80 + 40; ++x)
        for (int y = 56; y < 72; ++y)
            ASSERT_EQ(surface.pixel(x, y), 0) << x << "," << y;

    // The pointer over the name of row 1: a hot cell, drawn yellow.
    m_screen.OnMouseMove(0, 30, 40 + 16 + 8);
    EXPECT_EQ(m_pList->HoverRow(), 1);
    EXPECT_EQ(m_pList->HoverColumn(), 0);
    EXPECT_EQ(m_screen.m_pHoverListBox, m_pList);
    ASSERT_FALSE(pointers.empty());
    EXPECT_EQ(pointers.back(), 1);
    const uint16_t wYellow = plat::colorToPixel(LISTBOX_HOVER_COLOUR, surface.format());
    auto countPixels = [&](uint16_t wPixel) {
        int n = 0;
        for (int x = 20; x < 100; ++x)
            for (int y = 56; y < 72; ++y)
                n += surface.pixel(x, y) == wPixel;
        return n;
    };
    EXPECT_GT(countPixels(wYellow), 0);
    char szTip[TOOLTIP_TEXT_SIZE];
    m_pList->GetToolTipText(szTip);
    EXPECT_STREQ(szTip, "A name far too long for its column");

    // Over the value column: not hot, the stock pointer, no tooltip for a
    // cell that fits.
    m_screen.OnMouseMove(0, 20 + 100, 40 + 8);
    EXPECT_EQ(m_pList->HoverColumn(), 1);
    EXPECT_EQ(pointers.back(), 0);
    m_pList->GetToolTipText(szTip);
    EXPECT_STREQ(szTip, "");

    // Leaving the list takes the highlight away.
    m_screen.OnMouseMove(0, 20, 40 + 16 + 8);
    m_screen.OnMouseMove(0, 390, 290);
    EXPECT_EQ(m_screen.m_pHoverListBox, nullptr);
    EXPECT_EQ(m_pList->m_bHoverHighlight, 0);
    EXPECT_EQ(countPixels(wYellow), 0);
}

// A left-aligned cell starts at its margin and a right-aligned one ends at
// it, whatever the list's text indent: nothing of a cell, cut or whole, reaches
// the next column.
TEST_F(ListBoxTest, ACellEndsInsideItsColumnWhateverItsMarginAndAlignment)
{
    ASSERT_NE(m_pFont, nullptr);
    const struct {
        int8_t nMargin;
        uint8_t byAlignment;
        int nIndent;
        const char* pszText;
    } kCases[] = {
        {12, LISTALIGN_LEFT, 4, "Cup : Away : A name far too long for its column"},
        {0, LISTALIGN_RIGHT, 6, "28,140"},
        {4, LISTALIGN_RIGHT, 6, "28,140"},
        {6, LISTALIGN_RIGHT, 6, "A number far too long: 1,234,567,890"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszText);
        const LISTCOLUMN columns[] = {
            {.nLeft = 0, .nRight = 80, .nTextMargin = c.nMargin, .byAlignment = c.byAlignment},
            {.nLeft = 80, .nRight = 140, .nTextMargin = 2},
            LISTCOLUMN_END_ROW,
        };
        m_pList->SetUp(16, c.nIndent, m_pFont.get(), 0, true, nullptr, true, nullptr, false, 1, false, false, false);
        m_pList->SetUpColumns(20, 40, 220, 120, columns, false, false, 80, false);
        m_pList->SetAutoRedraw(true);
        m_pList->ResetContent();
        m_screen.m_pDrawingSurface->m_pSurface->fill(nullptr, 0);
        m_pList->AppendRow((std::string(c.pszText) + "\t").c_str(), 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
        m_pList->Redraw();
        const plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
        int nInside = 0;
        for (int y = 40; y < 120; ++y) {
            for (int x = 20; x < 20 + 80; ++x)
                nInside += surface.pixel(x, y) != 0;
            for (int x = 20 + 80; x < 20 + 140; ++x)
                ASSERT_EQ(surface.pixel(x, y), 0) << x << "," << y;
        }
        EXPECT_GT(nInside, 0) << "the text is drawn";
    }
}

// A header caption stays inside its cell's face: whole where it fits (moved
// left only as far as it must), else its leading letters and an ellipsis,
// else the letters that fit alone; never run on under the next cell.
TEST(HeaderCaptions, StayInsideTheirCellsFace)
{
    const std::unique_ptr<plat::Font> pBold(plat::Font::create(14, 700, "Arial"));
    ASSERT_NE(pBold, nullptr);
    auto width = [&](const std::string& text) { return pBold->textWidth(text.c_str(), static_cast<int>(text.size())); };
    const struct {
        const char* pszCaption;
        int nCell;
        const char* pszShown;  // null: its leading letters and an ellipsis
    } kCases[] = {
        {"Club", 80, "Club"},
        {"Mor", 30, "Mor"},         // whole, a little left of the usual margin
        {"Friendly", 58, "Friendly"},
        {"Friendly", 40, nullptr},
        {"Home matches", 70, nullptr},
        {"No.", 24, "No"},          // no room for a letter and the ellipsis
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pszCaption) + " in " + std::to_string(c.nCell));
        int nMargin = -1;
        const std::string shown = HeaderCaption(pBold.get(), c.pszCaption, c.nCell, &nMargin);
        EXPECT_GE(nMargin, 2) << "clear of the bevel";
        EXPECT_LE(nMargin, 5);
        EXPECT_LE(nMargin + width(shown), c.nCell - HEADER_FACE_END) << "inside the face";
        if (c.pszShown) {
            EXPECT_EQ(shown, c.pszShown);
        } else {
            ASSERT_GE(shown.size(), 2u);
            EXPECT_EQ(shown.back(), '\x85');
            const std::string letters = shown.substr(0, shown.size() - 1);
            EXPECT_EQ(std::string(c.pszCaption).compare(0, letters.size(), letters), 0) << "its leading letters";
            EXPECT_NE(letters.back(), ' ');
            // The next letter too would not fit (a blank is never left before
            // the ellipsis).
            size_t nMore = letters.size() + 1;
            while (c.pszCaption[nMore - 1] == ' ')
                ++nMore;
            const std::string oneMore(c.pszCaption, nMore);
            EXPECT_GT(nMargin + width(oneMore + "\x85"), c.nCell - HEADER_FACE_END) << "as many letters as fit";
        }
    }
    int nMargin = -1;
    HeaderCaption(pBold.get(), "Club", 80, &nMargin);
    EXPECT_EQ(nMargin, 5) << "a caption with room keeps the usual margin";
}

// A list without columns (a drop-down's one row) stops a long row inside the
// box, whole characters only, whichever way the row is aligned.
TEST_F(ListBoxTest, ARowWithoutColumnsStaysInsideTheBox)
{
    ASSERT_NE(m_pFont, nullptr);
    m_pList->SetUp(16, 6, m_pFont.get(), 0, true, nullptr, false, nullptr, false, 1, false, false, false);
    m_pList->SetAutoRedraw(true);
    const std::string longRow = "A competition name far too long for the box it is shown in";
    for (uint8_t byAlignment : {LISTALIGN_LEFT, LISTALIGN_RIGHT, LISTALIGN_CENTRED}) {
        m_pList->ResetContent();
        m_pList->AppendRow(longRow.c_str(), 0x00FFFFFF, nullptr, byAlignment);
        m_pList->Redraw();
        plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
        int nInside = 0;
        for (int y = 40; y < 56; ++y) {
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(surface.pixel(x, y), 0) << int{byAlignment} << ": " << x << "," << y;
            for (int x = 20; x < 200; ++x)
                nInside += surface.pixel(x, y) != 0;
            for (int x = 200; x < 400; ++x)
                ASSERT_EQ(surface.pixel(x, y), 0) << int{byAlignment} << ": " << x << "," << y;
        }
        EXPECT_GT(nInside, 50) << "the part that fits is drawn";
    }
}

TEST_F(ListBoxTest, ItLeavesNoDanglingLinksWhenRemovedBeforeItsHeadersAndBar)
{
    auto* pBar = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 50, 60, nullptr));
    pBar->Create(61, 62, 16, false, 0);
    SetUpList(true, pBar);
    Fill(20);
    CXButton* pHeader = m_pList->HeaderButton(0);
    m_screen.RemoveControlByID(kList);
    EXPECT_EQ(pHeader->m_pLinkedControl, nullptr);
    EXPECT_FALSE(pBar->IsLinked());
    // The header and the bar still take clicks without reaching the list.
    m_screen.OnLButtonDown(0, pHeader->m_nLeft + 2, pHeader->m_nTop + 2);
    m_screen.OnLButtonUp(0, pHeader->m_nLeft + 2, pHeader->m_nTop + 2);
    m_screen.OnLButtonDown(0, pBar->DownButton()->m_nLeft + 2, pBar->DownButton()->m_nTop + 2);
    m_screen.OnLButtonUp(0, pBar->DownButton()->m_nLeft + 2, pBar->DownButton()->m_nTop + 2);
}

TEST_F(ListBoxTest, TheListThatHadTheFocusLastKeepsShowingItsSelection)
{
    auto* pOther = static_cast<CXListBox*>(m_screen.AddControl(XCONTROL_LISTBOX, 240, 40, 380, 120, 51, nullptr));
    auto* pButton = m_screen.AddControl(XCONTROL_BUTTON, 240, 200, 300, 220, 52, nullptr);
    ASSERT_NE(pButton, nullptr);
    SetUpList(false);
    pOther->SetUp(8, 0, m_pFont.get(), 0, true, nullptr, false, nullptr, false, 1, false, false, false);
    for (CXListBox* pList : {m_pList, pOther}) {
        pList->CreateRowBackground();
        pList->AddString(0x00FFFFFF, "%s", "");
        pList->AddString(0x00FFFFFF, "%s", "");
    }
    plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
    const uint16_t wSelected = plat::colorToPixel(m_pList->m_crCellFill, surface.format());
    auto selectionShown = [&] { return surface.pixel(m_pList->m_nLeft + 20, m_pList->m_nTop + 4) == wSelected; };

    m_pList->Redraw();
    EXPECT_FALSE(selectionShown()) << "not focused yet";
    m_screen.OnLButtonDown(0, m_pList->m_nLeft + 20, m_pList->m_nTop + 4);
    EXPECT_TRUE(selectionShown());
    m_screen.OnLButtonDown(0, 250, 210);  // the button takes the focus
    m_screen.OnLButtonUp(0, 250, 210);
    EXPECT_NE(m_screen.m_pFocused, m_pList);
    EXPECT_TRUE(selectionShown());
    m_screen.OnLButtonDown(0, 250, 44);  // the other list takes it
    EXPECT_EQ(m_screen.m_pFocused, pOther);
    EXPECT_FALSE(selectionShown());
}

// A list of background style 2 without a selection image marks its selected
// row with the screen behind it shaded cell by cell, one pixel apart.
TEST_F(ListBoxTest, AStyleTwoListShadesTheCellsOfItsSelectedRow)
{
    constexpr COLORREF kBehind = 0x00808080;
    m_screen.m_pBackground->Fill(kBehind);
    m_pList->SetUp(8, 0, m_pFont.get(), 0, true, nullptr, true, nullptr, false, 2, false, true, false);
    m_pList->SetUpColumns(20, 40, 220, 120, kColumns, false, false, 80, false);
    m_pList->SetAutoRedraw(true);
    m_pList->AddString(0x00FFFFFF, "%s", "");
    m_pList->AddString(0x00FFFFFF, "%s", "");
    m_pList->SetSelection(1);
    m_pList->Redraw();
    plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
    const uint16_t wBehind = plat::colorToPixel(kBehind, surface.format());
    const int ySelected = m_pList->m_nTop + 8 + 3, yOther = m_pList->m_nTop + 3;
    for (int nColumn = 0; nColumn < 3; ++nColumn) {
        const int xCell = m_pList->m_nLeft + kColumns[nColumn].nLeft + 5;
        const int xGap = m_pList->m_nLeft + kColumns[nColumn].nRight - 1;
        EXPECT_NE(surface.pixel(xCell, ySelected), wBehind) << "column " << nColumn << " of the selected row";
        EXPECT_EQ(surface.pixel(xGap, ySelected), wBehind) << "the gap after column " << nColumn;
        EXPECT_EQ(surface.pixel(xCell, yOther), wBehind) << "column " << nColumn << " of a row not selected";
    }
    // A selection image takes the place of the shaded cells.
    CXSurface image;
    ASSERT_NE(image.Create(200, 8, false, false), nullptr);
    image.Fill(0x000000FF);
    m_pList->SetUp(8, 0, m_pFont.get(), 0, true, nullptr, true, &image, false, 2, false, true, false);
    m_pList->SetUpColumns(20, 40, 220, 120, kColumns, false, false, 80, false);
    m_pList->SetAutoRedraw(true);
    m_pList->Redraw();
    EXPECT_EQ(surface.pixel(m_pList->m_nLeft + 5, ySelected), plat::colorToPixel(0x000000FF, surface.format()));
}

TEST_F(ListBoxTest, ValueBarsShowAPercentageOrThreeStepsWithinTheirColumn)
{
    static const LISTCOLUMN kBars[] = {
        {.nLeft = 0, .nRight = 53, .byAlignment = LISTALIGN_VALUE_BAR},
        {.nLeft = 53, .nRight = 106, .byAlignment = LISTALIGN_STEP_BAR},
        LISTCOLUMN_END_ROW,
    };
    m_pList->SetUp(16, 0, m_pFont.get(), 0, true, nullptr, true, nullptr, false, 1, false, false, false);
    m_pList->SetUpColumns(20, 40, 220, 120, kBars, false, false, 80, false);
    m_pList->SetAutoRedraw(true);
    m_pList->AppendRow("40\t50", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->AppendRow("150\t20", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->AppendRow("80\t80", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->EnableRow(2, false);
    m_pList->Redraw();
    plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
    const uint16_t wGreen = plat::colorToPixel(0x0000B400, surface.format());
    const uint16_t wRed = plat::colorToPixel(0x000000B4, surface.format());
    const uint16_t wWhite = plat::colorToPixel(0x00FFFFFF, surface.format());
    // One pixel into the bar, above the number.
    auto at = [&](int nColumnX, int nRow) { return surface.pixel(20 + nColumnX, 40 + nRow * 16 + 1); };
    // 40 of 50 pixels: green up to 20, red after it up to 2 short of the edge.
    EXPECT_EQ(at(1, 0), wGreen);
    EXPECT_EQ(at(19, 0), wGreen);
    EXPECT_EQ(at(20, 0), wRed);
    EXPECT_EQ(at(50, 0), wRed);
    EXPECT_NE(at(51, 0), wRed);
    // Three steps: 50 stays 50, 20 counts as nothing.
    EXPECT_EQ(at(53 + 24, 0), wGreen);
    EXPECT_EQ(at(53 + 25, 0), wRed);
    EXPECT_EQ(at(53 + 1, 1), wRed);
    // Above 100 the bar stops at the column's edge.
    EXPECT_EQ(at(49, 1), wGreen);
    EXPECT_NE(at(53, 1), wGreen);
    // The number shows on its bar, not in the bar-only column; a disabled
    // row draws no bar.
    auto whitePixels = [&](int nLeft, int nRight) {
        int n = 0;
        for (int x = nLeft; x < nRight; ++x)
            for (int y = 0; y < 32; ++y)
                n += surface.pixel(20 + x, 40 + y) == wWhite;
        return n;
    };
    EXPECT_GT(whitePixels(0, 53), 0);
    EXPECT_EQ(whitePixels(53, 106), 0);
    for (int x = 0; x < 106; ++x)
        ASSERT_NE(at(x, 2), wGreen) << x;
}

TEST_F(ListBoxTest, ADoubleClickOnAnEditableCellOpensTheEditPopupOverItWhereverTheOwnerSits)
{
    // The owner sits where a popup would, not at the screens' usual place.
    m_screen.SetClientRect(100, 60, 400, 300);
    g_pCurrentClient = &m_screen;
    SetUpList(true);
    Fill(3);
    m_pList->SetColumnText(1, 1, "1,500");
    const LISTCELLEDIT edits[] = {{0, 0, 0, 0, 0}, {1, 6, 0, 0, 9000}, {0, 0, 0, 0, 0}};
    m_pList->SetCellEditTable(edits);

    m_screen.OnLButtonDblClk(0, 30, 40 + 8 + 4);
    EXPECT_EQ(m_pList->CellEditPopup(), nullptr) << "the name column is not editable";

    m_screen.OnLButtonDblClk(0, 120, 40 + 8 + 4);
    CXEditPopup* pPopup = m_pList->CellEditPopup();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->IsOnStack());
    EXPECT_EQ(pPopup->m_nLeft, 100 + 20 + 80);
    EXPECT_EQ(pPopup->m_nTop, 60 + 40 + 8);
    EXPECT_EQ(pPopup->Width(), 60);
    EXPECT_EQ(pPopup->Height(), 8);
    EXPECT_EQ(pPopup->m_nRow, 1);
    EXPECT_EQ(pPopup->m_nColumn, 1);
    EXPECT_EQ(pPopup->m_nMaximum, 9000);
    EXPECT_EQ(pPopup->m_nAlignment, 2);
    ASSERT_NE(pPopup->Edit(), nullptr);
    EXPECT_STREQ(pPopup->Edit()->Text(), "1,500");

    // A second double click while it is open opens nothing more.
    m_screen.OnLButtonDblClk(0, 120, 40 + 4);
    EXPECT_EQ(m_pList->CellEditPopup(), pPopup);

    // Return accepts and tells the owner, with the number read back.
    pPopup->Edit()->OnChar('0', 1, 0);
    pPopup->Edit()->OnChar(plat::VK_RETURN, 1, 0);
    EXPECT_FALSE(pPopup->IsOnStack());
    EXPECT_EQ(m_screen.events.back(), "listnotify 83");
    EXPECT_EQ(pPopup->m_dValue, 15000.0);
    g_pCurrentClient = nullptr;
}

TEST_F(ListBoxTest, WrappedTextBreaksAtBlanksIntoRowsThatFit)
{
    SetUpList(false);
    Fill(1);
    const std::string text =
        "The board expects a place in the top half of the table and a run in the cup; the fans want goals.";
    EXPECT_EQ(m_pList->AddWrappedString(text.c_str(), 0x00FFFFFF, nullptr, LISTALIGN_LEFT), 1);
    ASSERT_GT(m_pList->GetCount(), 2);
    std::string joined;
    for (int i = 1; i < m_pList->GetCount(); ++i) {
        const char* pszRow = m_pList->GetRow(i)->szText;
        EXPECT_LE(m_pFont->textWidth(pszRow, static_cast<int>(std::strlen(pszRow))), 200) << pszRow;
        joined += pszRow;
    }
    EXPECT_EQ(joined, text) << "every word kept, in order";

    // Control characters are dropped; a line without blanks is cut to a row.
    m_pList->ResetContent();
    m_pList->AddWrappedString("tab\there\nand there", 0, nullptr, LISTALIGN_LEFT);
    EXPECT_STREQ(m_pList->GetRow(0)->szText, "tabhereand there");
    m_pList->ResetContent();
    const std::string word(300, 'w');
    EXPECT_EQ(m_pList->AddWrappedString(word.c_str(), 0, nullptr, LISTALIGN_LEFT), 0);
    ASSERT_EQ(m_pList->GetCount(), 1);
    EXPECT_EQ(std::strlen(m_pList->GetRow(0)->szText), static_cast<size_t>(LISTBOX_ROW_TEXT_SIZE - 1));
    EXPECT_EQ(m_pList->AddWrappedString("", 0, nullptr, LISTALIGN_LEFT), -1);
}

// A row draws its line in its first cell: with columns narrower than the
// row, text is wrapped to that cell, or each line loses its last letters.
TEST_F(ListBoxTest, WrappedTextInAListWithColumnsFitsTheFirstCell)
{
    SetUpList(true);
    const std::string text = "The board of a top-division club wants the title and a cup run this season.";
    ASSERT_EQ(m_pList->AddWrappedString(text.c_str(), 0x00FFFFFF, nullptr, LISTALIGN_LEFT), 0);
    ASSERT_GT(m_pList->GetCount(), 2);
    std::string joined;
    for (int i = 0; i < m_pList->GetCount(); ++i) {
        std::string row = m_pList->GetRow(i)->szText;
        joined += row;
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        EXPECT_LE(m_pFont->textWidth(row.c_str(), static_cast<int>(row.size())), m_pList->RowCellTextRoom(i, 0))
            << row;
    }
    EXPECT_EQ(joined, text) << "every word kept, in order";
}

TEST_F(ListBoxTest, CellGraphicsLandInTheirColumnsAndAreDrawnWithTheirRows)
{
    SetUpList(true);
    Fill(12);
    CXSurface source;
    ASSERT_NE(source.Create(10, 8, false, false), nullptr);
    source.Fill(0x000000FF);
    CXAnimation icon;
    icon.Setup(&source, 10, 8, 0, 0, 1, 1);
    {
        LogCapture log;
        EXPECT_EQ(m_pList->AddGraphic(0, nullptr, 0, true), 0);
        EXPECT_TRUE(log.Contains("NULL animation"));
        EXPECT_EQ(m_pList->AddGraphic(40, &icon, 0, true), 0);
        EXPECT_TRUE(log.Contains("non-existent string"));
        EXPECT_EQ(m_pList->AddAlignedColumnGraphic(1, &icon, 7, 2, true), 0);
        EXPECT_TRUE(log.Contains("Invalid alignment value"));
    }
    EXPECT_TRUE(m_pList->GetRow(0)->Graphics.empty());
    // Right-aligned in the value column (80-140), centred in the last.
    m_pList->AddAlignedColumnGraphic(2, &icon, LISTALIGN_RIGHT, 1, true);
    m_pList->AddAlignedColumnGraphic(2, &icon, LISTALIGN_CENTRED, 2, true);
    const auto& graphics = m_pList->GetRow(2)->Graphics;
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics[0].x, 128);
    EXPECT_EQ(graphics[0].nColumn, 1);
    EXPECT_EQ(graphics[1].x, 165);
    EXPECT_EQ(graphics[1].nColumn, 2);
    EXPECT_EQ(m_pList->GetRow(1)->Graphics.at(0).x, 140) << "an unknown alignment takes the column's left";

    const plat::Surface& drawn = *m_screen.m_pDrawingSurface->m_pSurface;
    const uint16_t wRed = plat::colorToPixel(0x000000FF, drawn.format());
    m_pList->Redraw();
    EXPECT_EQ(drawn.pixel(20 + 128 + 5, 40 + 2 * 8 + 4), wRed);
    m_pList->DeleteColumnGraphics(2, 1);
    ASSERT_EQ(m_pList->GetRow(2)->Graphics.size(), 1u);
    EXPECT_EQ(m_pList->GetRow(2)->Graphics[0].nColumn, 2);
    m_pList->Redraw();
    EXPECT_NE(drawn.pixel(20 + 128 + 5, 40 + 2 * 8 + 4), wRed);
    EXPECT_EQ(drawn.pixel(20 + 165 + 5, 40 + 2 * 8 + 4), wRed);
    // Scrolled, the row's graphics go with it.
    m_pList->Scroll(LISTSCROLL_TO_ROW, 2);
    EXPECT_EQ(drawn.pixel(20 + 165 + 5, 40 + 4), wRed) << "row 2 is now the top row";
    EXPECT_NE(drawn.pixel(20 + 165 + 5, 40 + 2 * 8 + 4), wRed);
    m_pList->RemoveRowGraphics(2);
    EXPECT_TRUE(m_pList->GetRow(2)->Graphics.empty());
}

// A picture standing in a cell after its text's start (a flag after a name)
// ends the text's room: a long name stops short of it, whole characters only,
// and the tooltip says it whole; a picture before the text takes nothing.
TEST_F(ListBoxTest, ACellsTextStopsShortOfAPictureInTheCell)
{
    ASSERT_NE(m_pFont, nullptr);
    m_pList->SetUp(16, 0, m_pFont.get(), 0, true, nullptr, true, nullptr, false, 1, false, false, false);
    m_pList->SetUpColumns(20, 40, 220, 120, kColumns, false, false, 80, false);
    m_pList->SetAutoRedraw(true);
    m_pList->AppendRow("Bartholomew Longname\t1", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->AppendRow("Anne\t2", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    m_pList->AppendRow("Bartholomew Longname\t3", 0x00FFFFFF, nullptr, LISTALIGN_LEFT);
    CXSurface source;
    ASSERT_NE(source.Create(10, 8, false, false), nullptr);
    source.Fill(0x000000FF);
    CXAnimation icon;
    icon.Setup(&source, 10, 8, 0, 0, 1, 1);
    m_pList->AddAlignedColumnGraphic(0, &icon, LISTALIGN_RIGHT, 0, true);
    m_pList->AddAlignedColumnGraphic(1, &icon, LISTALIGN_RIGHT, 0, true);
    m_pList->AddAlignedColumnGraphic(2, &icon, LISTALIGN_LEFT, 0, true);
    ASSERT_EQ(m_pList->GetRow(0)->Graphics.at(0).x, 68);

    // The name column (0-80, margin 2) gives 78 alone, 64 before the picture.
    EXPECT_EQ(m_pList->RowCellTextRoom(0, 0), 64);
    EXPECT_EQ(m_pList->RowCellTextRoom(1, 0), 64);
    EXPECT_EQ(m_pList->RowCellTextRoom(2, 0), 78) << "a picture at the cell's start is not in the text's way";
    EXPECT_EQ(m_pList->RowCellTextRoom(0, 1), CellTextRoom(kColumns[1], 0)) << "another column keeps its room";
    ASSERT_GT(m_pFont->textWidth("Bartholomew Longname", 20), 64) << "the name must be longer than the room";

    // Nothing of the long name is drawn in the two pixels before the picture.
    m_pList->Redraw();
    const plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
    for (int x = 20 + 66; x < 20 + 68; ++x)
        for (int y = 40; y < 56; ++y)
            ASSERT_EQ(surface.pixel(x, y), 0) << x << "," << y;

    char szTip[TOOLTIP_TEXT_SIZE];
    m_screen.OnMouseMove(0, 30, 40 + 8);
    ASSERT_EQ(m_pList->HoverRow(), 0);
    m_pList->GetToolTipText(szTip);
    EXPECT_STREQ(szTip, "Bartholomew Longname");
    m_screen.OnMouseMove(0, 30, 40 + 16 + 8);
    ASSERT_EQ(m_pList->HoverRow(), 1);
    m_pList->GetToolTipText(szTip);
    EXPECT_STREQ(szTip, "") << "a short name beside the picture is whole";
    m_screen.OnMouseMove(0, 390, 290);
}

}  // namespace

// Rows change places between two lists whole: text, colour, value, state,
// cell colours and pictures (each picture taking the column under it in its
// new list); a copy overwrites only the destination; rows that do not exist
// change nothing.
TEST_F(ListBoxTest, RowsSwapAndCopyWholeBetweenLists)
{
    SetUpList(true);
    Fill(3);
    auto* pOther = static_cast<CXListBox*>(m_screen.AddControl(XCONTROL_LISTBOX, 20, 200, 200, 280, 51, nullptr));
    ASSERT_NE(pOther, nullptr);
    pOther->SetUp(8, 0, m_pFont.get(), 0, true, nullptr, false, nullptr, false, 1, false, false, false);
    pOther->AddString(0x0000FF00, "Other");
    pOther->SetItemData(0, 77);
    pOther->EnableRow(0, false);
    CXSurface source;
    ASSERT_NE(source.Create(10, 8, false, false), nullptr);
    CXAnimation icon;
    icon.Setup(&source, 10, 8, 0, 0, 1, 1);
    m_pList->AddAlignedColumnGraphic(1, &icon, LISTALIGN_RIGHT, 1, true);
    m_pList->AddColumnColour(1, 1, 0x00123456);
    m_pList->SetItemData(1, 5);

    m_pList->SwapRows(1, pOther, 0);
    EXPECT_STREQ(m_pList->GetRow(1)->szText, "Other");
    EXPECT_EQ(m_pList->GetItemData(1), 77);
    EXPECT_FALSE(m_pList->IsRowEnabled(1));
    EXPECT_TRUE(m_pList->GetRow(1)->Graphics.empty());
    const CXListBox::Row* pMoved = pOther->GetRow(0);
    EXPECT_STREQ(pMoved->szText, "Row 1\t1");
    EXPECT_EQ(pOther->GetItemData(0), 5);
    EXPECT_EQ(pMoved->CellColours.size(), 1u);
    ASSERT_EQ(pMoved->Graphics.size(), 1u);
    EXPECT_EQ(pMoved->Graphics[0].nColumn, -1) << "the other list has no columns";

    m_pList->CopyRowTo(0, pOther, 0);
    EXPECT_STREQ(pOther->GetRow(0)->szText, "Row 0\t0");
    EXPECT_STREQ(m_pList->GetRow(0)->szText, "Row 0\t0") << "the source keeps its row";
    EXPECT_TRUE(pOther->GetRow(0)->Graphics.empty());
    m_pList->CopyRowTo(2, m_pList, 0);
    EXPECT_STREQ(m_pList->GetRow(0)->szText, "Row 2\t2") << "a copy within one list";

    m_pList->SwapRows(9, pOther, 0);
    m_pList->CopyRowTo(0, pOther, 4);
    EXPECT_EQ(pOther->GetCount(), 1);
    EXPECT_STREQ(pOther->GetRow(0)->szText, "Row 0\t0");
}

// A picture is taken away by the place its alignment gives it in a column:
// the right-aligned one goes and the centred one stays; nothing at that place
// or an unknown alignment takes nothing (the latter with a log line).
TEST_F(ListBoxTest, AnAlignedPictureIsDeletedByItsPlace)
{
    SetUpList(true);
    Fill(2);
    CXSurface source;
    ASSERT_NE(source.Create(10, 8, false, false), nullptr);
    CXAnimation icon;
    icon.Setup(&source, 10, 8, 0, 0, 1, 1);
    m_pList->AddAlignedColumnGraphic(0, &icon, LISTALIGN_CENTRED, 1, true);
    m_pList->AddAlignedColumnGraphic(0, &icon, LISTALIGN_RIGHT, 1, true);
    EXPECT_FALSE(m_pList->DeleteAlignedColumnGraphic(0, LISTALIGN_LEFT, 1));
    EXPECT_FALSE(m_pList->DeleteAlignedColumnGraphic(0, LISTALIGN_RIGHT, 2));
    {
        LogCapture log;
        EXPECT_FALSE(m_pList->DeleteAlignedColumnGraphic(0, 7, 1));
        EXPECT_TRUE(log.Contains("Invalid alignment value in CXListBox::DeleteAlignedColumnGraphic"));
    }
    EXPECT_TRUE(m_pList->DeleteAlignedColumnGraphic(0, LISTALIGN_RIGHT, 1));
    ASSERT_EQ(m_pList->GetRow(0)->Graphics.size(), 1u);
    EXPECT_EQ(m_pList->GetRow(0)->Graphics[0].x, 80 + 30 - 5) << "the centred one stays";
    EXPECT_FALSE(m_pList->DeleteAlignedColumnGraphic(0, LISTALIGN_RIGHT, 1));
}

// Scrolling by less than a view moves the drawn rows with one blit and draws
// only the rows that came in: the picture is the same as a whole redraw, up
// and down, one row and several, with the selection among the moved rows.
TEST_F(ListBoxTest, AShortScrollShowsWhatAWholeRedrawShows)
{
    // Rows as high as the font's cells, so that each row draws inside its band.
    m_pList->SetUp(16, 0, m_pFont.get(), 0, true, nullptr, false, nullptr, false, 1, false, false, false);
    for (int i = 0; i < 30; ++i)
        m_pList->AddString(0x00FFFFFF - static_cast<COLORREF>(i) * 0x00070307, "%02d ##########", i);
    m_pList->Show(true, false);
    m_pList->SetSelection(2);
    m_pList->Redraw();
    const plat::Surface& drawn = *m_screen.m_pDrawingSurface->m_pSurface;
    const auto snapshot = [&] {
        std::vector<uint16_t> pixels;
        for (int y = m_pList->m_nTop; y < m_pList->m_nBottom; ++y)
            for (int x = m_pList->m_nLeft; x < m_pList->m_nRight; ++x)
                pixels.push_back(drawn.pixel(x, y));
        return pixels;
    };
    struct Step {
        int nMode, nRow;
    };
    for (const Step& step : {Step{LISTSCROLL_LINE_DOWN, 0}, Step{LISTSCROLL_TO_ROW, 3}, Step{LISTSCROLL_LINE_UP, 0},
                             Step{LISTSCROLL_TO_ROW, 1}, Step{LISTSCROLL_TO_ROW, 20}}) {
        m_pList->Scroll(step.nMode, step.nRow);
        const std::vector<uint16_t> scrolled = snapshot();
        m_pList->Redraw();
        EXPECT_EQ(scrolled, snapshot()) << "after scrolling to row " << m_pList->GetFirstVisible();
    }
}

// A band of rows is drawn again over its own background only; the rest of the
// list is left as it was.
TEST_F(ListBoxTest, ABandOfRowsRedrawsOnlyItsOwnRows)
{
    m_pList->SetUp(16, 0, m_pFont.get(), 0, true, nullptr, false, nullptr, false, 1, false, false, false);
    Fill(5);
    m_pList->Show(true, false);
    m_pList->Redraw();
    plat::Surface& drawn = *m_screen.m_pDrawingSurface->m_pSurface;
    const uint16_t wMark = plat::colorToPixel(0x00FF00FF, drawn.format());
    for (int y = m_pList->m_nTop; y < m_pList->m_nBottom; ++y)
        for (int x = m_pList->m_nLeft; x < m_pList->m_nRight; ++x)
            drawn.setPixel(x, y, wMark);
    m_pList->RedrawRows(1, 2);
    const auto rowMarked = [&](int nRow) {
        int nMarked = 0;
        for (int y = m_pList->m_nTop + nRow * 16; y < m_pList->m_nTop + nRow * 16 + 16; ++y)
            for (int x = m_pList->m_nLeft; x < m_pList->m_nRight; ++x)
                nMarked += drawn.pixel(x, y) == wMark;
        return nMarked;
    };
    EXPECT_EQ(rowMarked(0), 16 * m_pList->Width());
    EXPECT_EQ(rowMarked(1), 0);
    EXPECT_EQ(rowMarked(2), 0);
    EXPECT_EQ(rowMarked(3), 16 * m_pList->Width());
    m_pList->RedrawRows(4, 40);
    EXPECT_EQ(rowMarked(4), 0) << "a band past the end stops at the last row";
}

// Fewer columns shown: the hidden columns' headers go, the list narrows to
// the last shown column and draws nothing of the others; a count out of range
// changes nothing.
TEST_F(ListBoxTest, ShowingFewerColumnsNarrowsTheList)
{
    SetUpList(true);
    Fill(4);
    m_screen.ShowAllControls(true);
    m_pList->SetVisibleColumns(1);
    EXPECT_EQ(m_pList->GetVisibleColumns(), 1);
    EXPECT_EQ(m_pList->Width(), 80);
    EXPECT_TRUE(m_pList->HeaderButton(0)->m_bVisible);
    EXPECT_FALSE(m_pList->HeaderButton(1)->m_bVisible);
    EXPECT_FALSE(m_pList->HeaderButton(2)->m_bVisible);
    m_pList->SetVisibleColumns(0);
    m_pList->SetVisibleColumns(4);
    EXPECT_EQ(m_pList->GetVisibleColumns(), 1);
    m_pList->SetVisibleColumns(3);
    EXPECT_EQ(m_pList->Width(), 200);
    EXPECT_TRUE(m_pList->HeaderButton(2)->m_bVisible);
}

// One row drawn onto a context of its own starts at its top left corner, as
// a printed line does; the owner hears of the list through its notify slot.
TEST_F(ListBoxTest, ARowDrawsOntoAContextOfItsOwnAndTheOwnerIsNotified)
{
    SetUpList(true);
    m_pList->AddString(0x00FFFFFF, "WWWW\t12");
    CXSurface line;
    ASSERT_NE(line.Create(200, 8, false, false), nullptr);
    line.Fill(0);
    plat::DeviceContext* pDC = line.m_pSurface->getDC();
    m_pList->DrawRowOn(pDC, 0);
    m_pList->DrawRowOn(pDC, 3);
    line.m_pSurface->releaseDC(pDC);
    int nLit = 0, nLitRight = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool bLit = line.m_pSurface->pixel(x, y) != 0;
            nLit += bLit;
            nLitRight += bLit && x >= 80;
        }
    EXPECT_GT(nLit, 0);
    EXPECT_GT(nLitRight, 0) << "the value column's text";
    m_pList->NotifyOwner();
    EXPECT_EQ(m_screen.events.back(), "listnotify 50");
}
