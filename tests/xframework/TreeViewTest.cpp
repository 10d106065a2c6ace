// The tree view on a screen: where items land and when they show, branches
// opening and closing (one at a time, down to the first leaf), selection by
// mouse and keys, wheel direction, cut texts, and what it draws.
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXTreeView.h"

#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Logs each notification as its name and the control's id, not the item's. Comparing the whole
// list therefore checks the number and order of reports, and an empty list proves that none came.
class TreeScreen : public CXClient {
public:
    TreeScreen() { SetClientRect(0, 0, 400, 300); }
    void OnSelChange(uint32_t dwID) override { events.push_back("selchange " + std::to_string(dwID)); }
    void OnDoubleClicked(uint32_t dwID) override { events.push_back("doubleclicked " + std::to_string(dwID)); }
    std::vector<std::string> events;
};

constexpr uint32_t kTree = 60;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kGreen = 0x0000FF00;

// The tree at (20, 40), 200 x 80: five rows of 16 pixels.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_screen.m_pBackground = new CXSurface;
        ASSERT_NE(m_screen.m_pBackground->Create(400, 300, false, false), nullptr);
        // Black is pixel value 0, which lets a test take a non-zero pixel over bare background as
        // something drawn.
        m_screen.m_pBackground->Fill(0);
        m_screen.OnInitDialog();
        // The dynamic cast gives null if the control made is not a tree, and the assertion then
        // ends SetUp.
        m_pTree = dynamic_cast<CXTreeView*>(
            m_screen.AddControl(XCONTROL_TREEVIEW, 20, 40, 220, 120, kTree, nullptr));
        ASSERT_NE(m_pTree, nullptr);
        // Rows of 16 pixels make 80 / 16 = 5 rows on screen, the number behind the paging and
        // scrolling results below. The style bit asks for the selection reports that the event
        // checks expect.
        m_pTree->SetUp(16, 2, m_pFont.get(), TREESTYLE_NOTIFY_SELECTION, 1, nullptr, 1, 0, nullptr);
    }
    void TearDown() override { m_screen.OnDestroy(); }
    // AddItem takes a printf format, so the text goes in as an argument and a '%' in it stays
    // plain.
    int Add(int nParent, const char* pszText) { return m_pTree->AddItem(nParent, kWhite, nullptr, "%s", pszText); }
    // Two clubs, each with two leaves: 0 A (1 a1, 2 a2), 3 B (4 b1, 5 b2).
    void AddTwoBranches()
    {
        // Ids count up from 0 in the order of adding. Tests that use literal ids after this helper
        // depend on that order.
        const int a = Add(-1, "A");
        Add(a, "a1");
        Add(a, "a2");
        const int b = Add(-1, "B");
        Add(b, "b1");
        Add(b, "b2");
    }
    // Client point of a row's text, or of its expand mark.
    static int RowY(int nRow) { return 40 + nRow * 16 + 8; }
    // x counts from the tree's left edge at 20, so Click(5, 0) lands on client point (25, 48). The
    // row counts from the top of the view, not from the first item, and the tree must still stand
    // at its SetUp position.
    void Click(int x, int nRow) { m_screen.OnLButtonDown(0, 20 + x, RowY(nRow)); m_screen.OnLButtonUp(0, 20 + x, RowY(nRow)); }
    // The colour is converted to the surface's 16-bit format before comparing, since the full
    // value may not survive there. Right and bottom are exclusive, so neighbouring areas can share
    // an edge without counting a pixel twice.
    int CountPixels(COLORREF crColour, int nLeft, int nTop, int nRight, int nBottom) const
    {
        const plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
        const uint16_t wPixel = plat::colorToPixel(crColour, surface.format());
        int n = 0;
        for (int y = nTop; y < nBottom; ++y)
            for (int x = nLeft; x < nRight; ++x)
                n += surface.pixel(x, y) == wPixel;
        return n;
    }
    // Declared before the screen and so destroyed after it, because the tree is handed the bare
    // pointer.
    std::unique_ptr<plat::Font> m_pFont{plat::Font::create(14, 400, "Arial")};
    TreeScreen m_screen;
    CXTreeView* m_pTree = nullptr;
};

TEST_F(TreeViewTest, ChildrenLandAfterTheParentsSubtreeAndShowOnlyWhenItIsOpen)
{
    const int a = Add(-1, "A");
    const int b = Add(-1, "B");
    const int a1 = Add(a, "a1");
    const int a1x = Add(a1, "a1x");
    EXPECT_EQ(m_pTree->RowIDs(), (std::vector<int>{a, b})) << "children of a closed branch stay hidden";
    EXPECT_EQ(m_pTree->IsItemVisible(a1), 0);
    // The third argument opens the ancestors as well. The item itself is a leaf, so what becomes
    // visible comes from opening A and a1.
    m_pTree->ExpandItem(a1x, true, true, false);
    EXPECT_EQ(m_pTree->IsItemVisible(a1x), 1) << "opening with ancestors opens the whole chain";
    // A second child of A lands after A's grandchild, before B.
    const int a2 = Add(a, "a2");
    EXPECT_EQ(m_pTree->RowIDs(), (std::vector<int>{a, a1, a1x, a2, b}));
    const CXTreeView::Item* pGrandchild = m_pTree->FindItem(a1x);
    ASSERT_NE(pGrandchild, nullptr);
    // Levels count from 0 at the top, so a grandchild is at 2.
    EXPECT_EQ(pGrandchild->byLevel, 2);
    EXPECT_EQ(m_pTree->GetCurrentID(), a) << "the first item is current";
    // Collapsing A hides its whole subtree; ids keep counting.
    m_pTree->ExpandItem(a, false, false, false);
    EXPECT_EQ(m_pTree->RowIDs(), (std::vector<int>{a, b}));
    EXPECT_EQ(m_pTree->IsItemVisible(a1x), 0);
    // A2 had id 4 and C gets 5, although fewer rows are shown: ids follow the adding and not the
    // display.
    EXPECT_EQ(Add(-1, "C"), a2 + 1);
    EXPECT_EQ(m_pTree->AddItem(99, kWhite, nullptr, "orphan"), -1) << "an unknown parent is refused";
    // A, B, a1, a1x, a2 and C. Hidden items count, the refused orphan does not.
    EXPECT_EQ(m_pTree->GetCount(), 6);
}

TEST_F(TreeViewTest, DataAndUnknownIds)
{
    AddTwoBranches();
    // Data never set reads as -1, the same value an unknown id or a failed search gives, so a
    // caller can't tell these apart by the result.
    EXPECT_EQ(m_pTree->GetItemData(4, 0), -1);
    EXPECT_EQ(m_pTree->SetItemData(4, 77, 1), 1);
    EXPECT_EQ(m_pTree->SetItemData(2, 77, 1), 1);
    EXPECT_EQ(m_pTree->GetItemData(4, 1), 77);
    // Item 4 got the value first, yet 2 is found, so the order of setting plays no part. Both sit
    // in closed branches, which shows that the search covers hidden items too.
    EXPECT_EQ(m_pTree->FindItemByData(77, 1), 2) << "the first in display order";
    EXPECT_EQ(m_pTree->FindItemByData(77, 0), -1);
    EXPECT_EQ(m_pTree->GetItemData(42, 0), -1);
    EXPECT_EQ(m_pTree->SetItemData(42, 1, 0), -1);
    EXPECT_EQ(m_pTree->SetItemData(4, 1, 2), -1) << "only columns 0 and 1";
    EXPECT_EQ(m_pTree->IsItemEnabled(42), 0);
    m_screen.events.clear();
    // An unknown id fails with 0 and leaves both the current item and the log alone.
    EXPECT_EQ(m_pTree->SelectItem(42), 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 0);
    EXPECT_TRUE(m_screen.events.empty());
    EXPECT_EQ(m_pTree->SelectItem(0), 1) << "already current: no report";
    EXPECT_TRUE(m_screen.events.empty());
    // Item 5 lies in a closed branch and can still become current; the change is reported once.
    EXPECT_EQ(m_pTree->SelectItem(5), 1);
    EXPECT_EQ(m_pTree->GetCurrentID(), 5);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"selchange 60"}));
}

TEST_F(TreeViewTest, OneBranchAtATimeClosesOpenSiblingsOnly)
{
    // Two groups, each with two branches of one leaf.
    const int g = Add(-1, "G");
    const int g1 = Add(g, "g1"), g2 = Add(g, "g2");
    Add(g1, "g1 leaf");
    Add(g2, "g2 leaf");
    const int h = Add(-1, "H");
    const int h1 = Add(h, "h1");
    Add(h1, "h1 leaf");
    m_pTree->ExpandItem(g1, true, true, false);
    m_pTree->ExpandItem(h1, true, true, false);
    // Set only after both groups are open. Had it been on before, opening H on the way to h1 would
    // have closed G.
    m_pTree->m_bOneBranchOpen = 1;
    m_pTree->ExpandItem(g2, true, false, false);
    EXPECT_EQ(m_pTree->FindItem(g1)->bExpanded, 0) << "a sibling branch closes";
    EXPECT_EQ(m_pTree->FindItem(g2)->bExpanded, 1);
    EXPECT_EQ(m_pTree->FindItem(h1)->bExpanded, 1) << "a branch under another parent stays open";
    // G is open already from the first call of this test, and opening it again still closes its
    // sibling H.
    m_pTree->ExpandItem(g, true, false, false);
    EXPECT_EQ(m_pTree->FindItem(h)->bExpanded, 0) << "top-level siblings: opening G closes H";
    // With collapsing locked, an outside collapse is ignored.
    m_pTree->m_bCollapsingLocked = 1;
    m_pTree->ExpandItem(g2, false, false, false);
    EXPECT_EQ(m_pTree->FindItem(g2)->bExpanded, 1);
}

TEST_F(TreeViewTest, OpeningDownToTheFirstLeafSelectsIt)
{
    const int a = Add(-1, "A");
    const int a1 = Add(a, "a1");
    const int leaf = Add(a1, "leaf");
    Add(a1, "other");
    // From here, opening a branch goes on through first children until it meets a leaf: A, then
    // a1, then "leaf", while "other" is passed over. Two branches open, but the single change of
    // the current item gives one report.
    m_pTree->m_bOpenToFirstLeaf = 1;
    m_screen.events.clear();
    m_pTree->ExpandItem(a, true, false, false);
    EXPECT_EQ(m_pTree->FindItem(a1)->bExpanded, 1);
    EXPECT_EQ(m_pTree->GetCurrentID(), leaf);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"selchange 60"}));
}

TEST_F(TreeViewTest, ClicksToggleAtTheMarkAndSelectLeaves)
{
    AddTwoBranches();
    // An x of 60 lies on the text of a top-level row and 5 lies on its expand mark.
    Click(60, 0);
    EXPECT_EQ(m_pTree->FindItem(0)->bExpanded, 0) << "the text of a branch does not toggle it";
    Click(5, 0);
    EXPECT_EQ(m_pTree->FindItem(0)->bExpanded, 1) << "its expand mark does";
    EXPECT_EQ(m_pTree->RowIDs(), (std::vector<int>{0, 1, 2, 3}));
    m_screen.events.clear();
    Click(60, 2);
    EXPECT_EQ(m_pTree->GetCurrentID(), 2);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"selchange 60"}));
    // A disabled leaf and a row past the last keep the current item.
    m_pTree->EnableItem(1, false);
    Click(60, 1);
    EXPECT_EQ(m_pTree->GetCurrentID(), 2);
    // With A open and B closed there are four rows, 0 to 3, so row 4 is inside the tree but empty.
    Click(60, 4);
    EXPECT_EQ(m_pTree->GetCurrentID(), 2);
    // Click anywhere on a branch toggles it; a double click does too.
    m_pTree->m_bClickAnywhereToggles = 1;
    // Row 3 is B, whose id happens to be 3 as well. The click is far right of its mark, so it is
    // the setting above that opens it.
    Click(100, 3);
    EXPECT_EQ(m_pTree->FindItem(3)->bExpanded, 1);
    m_pTree->m_byStyle |= TREESTYLE_NOTIFY_DOUBLE_CLICK;
    m_screen.events.clear();
    // A was open, so one double click closes it, and the style bit just added brings the report.
    m_screen.OnLButtonDblClk(0, 100, RowY(0));
    EXPECT_EQ(m_pTree->FindItem(0)->bExpanded, 0);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"doubleclicked 60"}));
}

TEST_F(TreeViewTest, KeysMoveTheCurrentItemAndOpenAndCloseBranches)
{
    // Ids 0 to 11 are the top rows. While branch 2 is closed, row numbers and ids agree, which the
    // expected values below rely on.
    for (int i = 0; i < 12; ++i)
        Add(-1, ("Top " + std::to_string(i)).c_str());
    Add(2, "child of 2");  // id 12
    m_screen.SetFocus(m_pTree);
    m_screen.events.clear();
    // Keys come as Windows virtual key codes: 33 to 36 are Page Up, Page Down, End and Home, and
    // 37 to 40 are Left, Up, Right and Down. A repeat count of 3 moves three rows but gives one
    // report.
    m_screen.OnKeyDown(40, 3, 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 3) << "Down by the repeat count";
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"selchange 60"}));
    m_screen.OnKeyDown(38, 1, 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 2);
    m_screen.OnKeyDown(39, 1, 0);
    EXPECT_EQ(m_pTree->IsItemVisible(12), 1) << "Right opens the branch";
    m_screen.OnKeyDown(37, 1, 0);
    EXPECT_EQ(m_pTree->IsItemVisible(12), 0) << "Left closes it";
    // Five rows on screen move the current item by 4, from 2 to 6. The view then scrolls just far
    // enough to have row 6 at the bottom: 6 - 4 = 2 on top.
    m_screen.OnKeyDown(34, 1, 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 6) << "Page Down: rows on screen - 1";
    EXPECT_EQ(m_pTree->GetTopID(), 2) << "the current row is kept on screen";
    // End goes to row 11, and the top becomes 11 - 4 = 7.
    m_screen.OnKeyDown(35, 1, 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 11);
    EXPECT_EQ(m_pTree->GetTopID(), 7);
    m_screen.OnKeyDown(34, 1, 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 11) << "stops at the last shown item";
    // 11 - 4 = 7, the row already on top, so the view need not scroll.
    m_screen.OnKeyDown(33, 1, 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 7);
    m_screen.OnKeyDown(36, 1, 0);
    EXPECT_EQ(m_pTree->GetCurrentID(), 0);
    EXPECT_EQ(m_pTree->GetTopID(), 0);
    // Key mode 0: Up and Down scroll the rows, the current item stays.
    m_pTree->m_byKeyMode = 0;
    m_screen.OnKeyDown(40, 1, 0);
    EXPECT_EQ(m_pTree->GetTopID(), 1);
    EXPECT_EQ(m_pTree->GetCurrentID(), 0);
}

TEST_F(TreeViewTest, ReportOnKeyReleaseWaitsForTheRelease)
{
    AddTwoBranches();
    // Holds the report back from the key press until the key comes up, so a held key need not
    // report at each repeat.
    m_pTree->m_bReportOnKeyRelease = 1;
    m_screen.SetFocus(m_pTree);
    m_screen.events.clear();
    m_screen.OnKeyDown(40, 1, 0);
    EXPECT_TRUE(m_screen.events.empty());
    m_screen.OnKeyUp(40, 1, 0);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"selchange 60"}));
}

TEST_F(TreeViewTest, TheWheelTurnedTowardsTheUserShowsLaterRows)
{
    // Twelve rows with five on screen put the last possible top at 12 - 5 = 7. One wheel step is
    // three rows, so the top runs 0, 3, 6, 7 on the way down and 7, 4, 1, 0 on the way back.
    for (int i = 0; i < 12; ++i)
        Add(-1, "row");
    m_screen.SetFocus(m_pTree);
    // Through the window message, as the platform delivers a signed delta.
    m_screen.WindowProc(plat::WM_MOUSEWHEEL, static_cast<plat::WPARAM>(plat::makeLParam(0, -plat::WHEEL_DELTA)), 0);
    EXPECT_EQ(m_pTree->GetTopID(), 3);
    m_screen.OnMouseWheel(-120);
    m_screen.OnMouseWheel(-120);
    EXPECT_EQ(m_pTree->GetTopID(), 7) << "stops with the last row at the bottom";
    m_screen.OnMouseWheel(120);
    EXPECT_EQ(m_pTree->GetTopID(), 4);
    m_screen.OnMouseWheel(120);
    m_screen.OnMouseWheel(120);
    EXPECT_EQ(m_pTree->GetTopID(), 0);
}

TEST_F(TreeViewTest, LongTextsAreCutToTheItemsCapacity)
{
    // Has to be longer than an item's text buffer, or nothing would be cut. The last byte of the
    // buffer is the terminator, hence the size less one below.
    const std::string sLong(400, 'x');
    const int n = m_pTree->AddItem(-1, kWhite, nullptr, "%s and %d", sLong.c_str(), 5);
    ASSERT_GE(n, 0);
    EXPECT_EQ(std::strlen(m_pTree->FindItem(n)->szText), static_cast<size_t>(TREE_ITEM_TEXT_SIZE - 1));
    // InsertItem takes a finished text and has the parent as its third argument, where AddItem
    // takes the parent first and a format last.
    const int m = m_pTree->InsertItem(sLong.c_str(), kWhite, -1, nullptr);
    EXPECT_EQ(std::string(m_pTree->FindItem(m)->szText), sLong.substr(0, TREE_ITEM_TEXT_SIZE - 1));
    // A '%' in an inserted text is taken as it stands.
    const int p = m_pTree->InsertItem("100%s", kWhite, -1, nullptr);
    EXPECT_STREQ(m_pTree->FindItem(p)->szText, "100%s");
}

TEST_F(TreeViewTest, DrawsTheSelectionLinesAndColoursOfTheRows)
{
    ASSERT_NE(m_pFont, nullptr);
    AddTwoBranches();
    m_pTree->ExpandItem(0, true, false, false);
    // Becomes the last child of A and so row 3, although its id is the highest.
    m_pTree->InsertItem("A leaf with a name much too long for the width of the tree", kGreen, 0, nullptr);  // id 6
    m_pTree->EnableItem(1, false);
    m_pTree->SelectItem(2);
    m_screen.SetFocus(m_pTree);
    // The pointer is on row 0 and the selection on row 2, so the hover colour and the selection
    // bar can be checked apart. Both must be in place before pixels are read.
    m_screen.OnMouseMove(0, 20 + 60, RowY(0));
    // Left for viewing by eye; no check reads it.
    plat::writePng(*m_screen.m_pDrawingSurface->m_pSurface, "tree_view.png");
    // Rows: 0 A, 1 a1 (disabled), 2 a2 (current), 3 long leaf, 4 B.
    EXPECT_EQ(m_pTree->RowIDs(), (std::vector<int>{0, 1, 2, 6, 3}));
    const int nRowTop[] = {40, 56, 72, 88, 104};
    EXPECT_GT(CountPixels(TREE_HOVER_COLOUR, 20, nRowTop[0], 220, nRowTop[1]), 0) << "hover row yellow";
    EXPECT_GT(CountPixels(TREE_DISABLED_COLOUR, 20, nRowTop[1], 220, nRowTop[2]), 0) << "disabled row grey";
    // Starts at x 50 to leave out the white connector lines, which run from x 25 to 35 in this
    // row.
    EXPECT_EQ(CountPixels(kWhite, 50, nRowTop[1], 220, nRowTop[2]), 0) << "no white text on the disabled row";
    // The selection bar fills the current row only.
    EXPECT_GT(CountPixels(0x00422918, 20, nRowTop[2], 220, nRowTop[3]), 1000);
    EXPECT_EQ(CountPixels(0x00422918, 20, nRowTop[3], 220, 120), 0);
    // The connector stub of a child at its row's middle, from indent 0 + 5.
    const plat::Surface& surface = *m_screen.m_pDrawingSurface->m_pSurface;
    const uint16_t wWhite = plat::colorToPixel(kWhite, surface.format());
    EXPECT_EQ(surface.pixel(20 + 5, nRowTop[1] + 8), wWhite);
    EXPECT_EQ(surface.pixel(20 + 15, nRowTop[1] + 8), wWhite);
    // Six pixels above the stub in the same column, so the upright part of the connector is there
    // too.
    EXPECT_EQ(surface.pixel(20 + 5, nRowTop[1] + 2), wWhite) << "the line continues up to the parent";
    // The long text is cut inside the tree: green up to the edge, none past it.
    EXPECT_GT(CountPixels(kGreen, 180, nRowTop[3], 220, nRowTop[4]), 0);
    EXPECT_EQ(CountPixels(kGreen, 220, nRowTop[3], 400, nRowTop[4]), 0);
}

TEST_F(TreeViewTest, ALinkedScrollBarCountsTheShownRowsAndFollowsTheView)
{
    auto* pBar = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 80, 61, nullptr));
    ASSERT_NE(pBar, nullptr);
    pBar->Create(0, 0, 0, false, 0);
    // A second SetUp attaches the bar, which also moves it from the corner it was made in to the
    // tree's right edge, 20 + 200 = 220.
    m_pTree->SetUp(16, 2, m_pFont.get(), TREESTYLE_NOTIFY_SELECTION, 1, pBar, 0, 0, nullptr);
    EXPECT_EQ(pBar->m_nLeft, 220) << "placed at the tree's right";
    const int a = Add(-1, "A");
    for (int i = 0; i < 8; ++i)
        Add(a, "leaf");
    Add(-1, "B");
    m_pTree->ExpandItem(a, true, false, false);
    m_pTree->UpdateScrollBar();
    // A, its eight leaves and B: 1 + 8 + 1 = 10. UpdateScrollBar is called by hand after
    // ExpandItem here.
    EXPECT_EQ(m_pTree->ScrollLineCount(), 10);
    m_screen.SetFocus(m_pTree);
    m_screen.OnMouseWheel(-120);
    EXPECT_EQ(pBar->GetPos(), 3);
    // The bar asks the tree to scroll; collapsing brings every row into view.
    m_pTree->ScrollByLine(1);
    EXPECT_EQ(m_pTree->GetTopID(), 4);
    EXPECT_EQ(pBar->GetPos(), 4);
    // Two rows are left for five places, so the old top of 4 can't stand and the view and the bar
    // both go back to 0.
    m_pTree->ExpandItem(a, false, false, false);
    m_pTree->UpdateScrollBar();
    EXPECT_EQ(m_pTree->GetTopID(), a);
    EXPECT_EQ(m_pTree->ScrollLineCount(), 2);
    EXPECT_EQ(pBar->GetPos(), 0);
}

TEST_F(TreeViewTest, ItsScrollBarShowsOnlyWhileItsShownRowsDoNotAllFit)
{
    auto* pBar = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 80, 61, nullptr));
    ASSERT_NE(pBar, nullptr);
    pBar->Create(62, 63, 16, false, 0);
    m_pTree->SetUp(16, 2, m_pFont.get(), TREESTYLE_NOTIFY_SELECTION, 1, pBar, 0, 0, nullptr);
    ASSERT_EQ(m_pTree->RowsOnScreen(), 5);
    // Runs from the top of the upper button to the bottom of the lower one, so the later pixel
    // check covers the buttons as well as the bar.
    const plat::Rect rcBar{pBar->m_nLeft, pBar->UpButton()->m_nTop, pBar->m_nRight, pBar->DownButton()->m_nBottom};
    // Captured by reference: the second step sets it and the fourth opens that branch, so it has
    // to outlive the table.
    int a = -1;
    // The steps build on one another and their order matters. Shown rows go from 1 + 3 = 4 to 5,
    // which just fit, then to 5 + 6 = 11 with the branch open.
    const struct {
        const char* pszStep;
        std::function<void()> step;
        bool bShown;
    } steps[] = {
        {"shown empty", [this] { m_screen.ShowAllControls(true); }, false},
        {"a closed branch of six and three more rows", [&] {
             a = Add(-1, "A");
             for (int i = 0; i < 6; ++i)
                 Add(a, "leaf");
             for (int i = 0; i < 3; ++i)
                 Add(-1, "row");
         }, false},
        {"a fifth row", [this] { Add(-1, "row"); }, false},
        {"the branch opened", [&] {
             m_pTree->ExpandItem(a, true, false, false);
             m_pTree->UpdateScrollBar();
         }, true},
        {"the tree hidden", [this] { m_pTree->Show(false, true); }, false},
        {"the tree shown again", [this] { m_pTree->Show(true, true); }, true},
        {"the branch closed by a click on its mark", [this] { Click(2, 0); }, false},
        {"the branch opened by a double click", [this] {
             m_screen.OnLButtonDblClk(0, 20 + 30, RowY(0));
         }, true},
        {"emptied", [this] { m_pTree->DeleteAllItems(); }, false},
    };
    const plat::Surface& screen = *m_screen.m_pDrawingSurface->m_pSurface;
    for (const auto& s : steps) {
        s.step();
        // The buttons are controls of their own, so their state is checked beside the bar's;
        // hiding the bar alone would leave them standing.
        EXPECT_EQ(pBar->m_bVisible != 0, s.bShown) << s.pszStep;
        EXPECT_EQ(pBar->UpButton()->m_bVisible != 0, s.bShown) << s.pszStep;
        EXPECT_EQ(pBar->DownButton()->m_bVisible != 0, s.bShown) << s.pszStep;
        if (s.bShown)
            continue;
        // A hidden bar gives back the background it stood on.
        int nDiffering = 0;
        // SetUp filled the background with 0, so a non-zero pixel here is a remnant of the bar.
        for (int y = rcBar.top; y < rcBar.bottom; ++y)
            for (int x = rcBar.left; x < rcBar.right; ++x)
                nDiffering += screen.pixel(x, y) != 0;
        EXPECT_EQ(nDiffering, 0) << s.pszStep;
    }
}

TEST_F(TreeViewTest, ExpandMarksShowEachBranchsState)
{
    // A mark bitmap: red collapsed mark above a blue expanded one.
    static CXSurface marks;
    ASSERT_NE(marks.Create(10, 20, false, true), nullptr);
    // Colours are 0x00BBGGRR, so this is red. The whole bitmap is filled first and the lower half
    // is then painted blue.
    marks.Fill(0x000000FF);
    const plat::Rect rcLower{0, 10, 10, 20};
    const std::unique_ptr<plat::Brush> pBlue(plat::Brush::createSolid(0x00FF0000));
    plat::DeviceContext* pDC = marks.m_pSurface->getDC();
    pDC->fillRect(rcLower, pBlue.get());
    // The device context is given back before the tree draws from this surface.
    marks.m_pSurface->releaseDC(pDC);
    g_pfnSharedBitmap = [](const char* pszName) { return std::strcmp(pszName, "btnTree.bmp") == 0 ? &marks : nullptr; };
    AddTwoBranches();
    m_pTree->ExpandItem(0, true, false, false);
    // The bitmap is looked up through the hook, so the redraw has to come before the hook is
    // cleared.
    m_pTree->Redraw();
    g_pfnSharedBitmap = nullptr;
    // Rows: 0 A (open), 1 a1, 2 a2, 3 B (closed); leaves have no mark.
    EXPECT_EQ(CountPixels(0x00FF0000, 20, 40, 32, 56), 100) << "A: the expanded mark";
    EXPECT_EQ(CountPixels(0x000000FF, 20, 88, 32, 104), 100) << "B: the collapsed mark";
    EXPECT_EQ(CountPixels(0x000000FF, 20, 56, 60, 88) + CountPixels(0x00FF0000, 20, 56, 60, 88), 0);
}

TEST_F(TreeViewTest, ColumnsSplitTheRowTextAtTabsUnderAHeader)
{
    ASSERT_NE(m_pFont, nullptr);
    static const TREECOLUMN kColumns[] = {{0, 100, 901}, {100, 160, 902}, {TREECOLUMN_END, 0, 0}};
    // Set just around CreateColumnHeader, which asks for the captions; the redraw below no longer
    // needs it.
    g_pfnControlCaptionText = [](uint32_t dwID) -> const char* { return dwID == 901 ? "Account" : "Sum"; };
    m_pTree->CreateColumnHeader({10, 100, 210, 200}, kColumns, true, 48);
    g_pfnControlCaptionText = nullptr;
    // The area is 200 wide and the columns take 160, which leaves (200 - 160) / 2 = 20 on each
    // side: 10 + 20 = 30. The header takes 16 pixels, so the rows start at 116.
    EXPECT_EQ(m_pTree->m_nLeft, 30) << "centred across the area";
    EXPECT_EQ(m_pTree->m_nTop, 116) << "under the header";
    EXPECT_EQ(m_pTree->Width(), 160);
    m_pTree->InsertItem("A\tB", kGreen, -1, nullptr);
    m_pTree->InsertItem("Only\t", kWhite, -1, nullptr);
    m_pTree->InsertItem("Wages\t1,234,567,890,123", kWhite, -1, nullptr);
    m_pTree->Redraw();
    plat::writePng(*m_screen.m_pDrawingSurface->m_pSurface, "tree_view_columns.png");
    EXPECT_GT(CountPixels(kWhite, 30, 100, 190, 116), 0) << "header captions";
    // Row 0: A in the first column, B in the second.
    EXPECT_GT(CountPixels(kGreen, 30, 116, 130, 132), 0);
    EXPECT_GT(CountPixels(kGreen, 130, 116, 190, 132), 0);
    // Row 1 has an empty second field; row 2's number is cut at its column.
    EXPECT_EQ(CountPixels(kWhite, 130, 132, 190, 148), 0);
    EXPECT_EQ(CountPixels(kWhite, 190, 148, 400, 164), 0);
    // The pointer over the cut number: its full text is the tooltip.
    m_screen.OnMouseMove(0, 150, 156);
    EXPECT_EQ(m_pTree->GetHoverColumn(), 1);
    char szTip[TOOLTIP_TEXT_SIZE];
    m_pTree->GetToolTipText(szTip);
    EXPECT_STREQ(szTip, "1,234,567,890,123");
    m_screen.OnMouseMove(0, 40, 156);
    m_pTree->GetToolTipText(szTip);
    EXPECT_STREQ(szTip, "") << "a field that fits has none";
}

TEST_F(TreeViewTest, ShadingDarkensEachColumnCellAndLeavesTheGaps)
{
    static const TREECOLUMN kColumns[] = {{0, 100, 0}, {100, 160, 0}, {TREECOLUMN_END, 0, 0}};
    // Mid grey, because on black a darkening could not be seen.
    m_screen.m_pBackground->Fill(0x00808080);
    m_pTree->CreateColumnHeader({10, 100, 170, 200}, kColumns, false, 32);
    m_pTree->ShadeBackground();
    // The shading goes into the background itself, so that surface is read here and not the
    // drawing one.
    const plat::Surface& background = *m_screen.m_pBackground->m_pSurface;
    const uint16_t wGrey = plat::colorToPixel(0x00808080, background.format());
    EXPECT_NE(background.pixel(10 + 50, 116 + 5), wGrey) << "inside a cell";
    EXPECT_NE(background.pixel(10 + 130, 116 + 16 + 5), wGrey) << "second row, second column";
    // Pixel 99 is the last of the first column and, below, 15 is the last of a row: a cell stops
    // one pixel short of both edges.
    EXPECT_EQ(background.pixel(10 + 99, 116 + 5), wGrey) << "the gap between columns";
    EXPECT_EQ(background.pixel(10 + 50, 116 + 15), wGrey) << "the gap between rows";
    // Two rows end at 116 + 32 = 148, and this point is at 156.
    EXPECT_EQ(background.pixel(10 + 50, 116 + 40), wGrey) << "below the tree";
}

TEST_F(TreeViewTest, StillImagesAreDrawnWithTheirRowsOnly)
{
    CXSurface picture;
    ASSERT_NE(picture.Create(6, 6, false, true), nullptr);
    picture.Fill(0x000000FF);
    CXAnimation image;
    image.Setup(&picture, 6, 6, 0, 0, 1, 1);
    AddTwoBranches();
    // 0 means the image was taken; an unknown item and a null image are both refused with -1.
    EXPECT_EQ(m_pTree->AddItemImage(1, &image, 150, false), 0);
    EXPECT_EQ(m_pTree->AddItemImage(42, &image, 150, false), -1);
    EXPECT_EQ(m_pTree->AddItemImage(1, nullptr, 150, false), -1);
    m_pTree->Redraw();
    // Adding an image does not open the branch, and nothing of it may show until its row does.
    EXPECT_EQ(CountPixels(0x000000FF, 20, 40, 220, 120), 0) << "a1 is in a closed branch";
    m_pTree->ExpandItem(0, true, false, false);
    m_pTree->Redraw();
    // a1 is row 1 (y 56-71): the image centred there at x 170.
    EXPECT_EQ(CountPixels(0x000000FF, 170, 61, 176, 67), 36);
    EXPECT_EQ(CountPixels(0x000000FF, 20, 40, 220, 120), 36);
}

}  // namespace
