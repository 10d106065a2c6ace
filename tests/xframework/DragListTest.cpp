// The drag-and-drop list: rows dragged within a list change places, rows
// dropped onto another such list exchange with the row there, and anything
// else is the owner's to decide; disabled rows never move.
#include "xframework/CXClient.h"
#include "xframework/CXListBoxEx.h"

#include "platform/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns each drag callback into a line of text, so a test can compare what was reported, and in
// which order, with one vector. A row move reads "within list source>target", a drop on another
// list "onto list source>target list:row", and a drop elsewhere "outside list at x,y".
class DragScreen : public CXClient {
public:
    // The origin at (100, 50) is not zero on purpose of the checks: client and display coordinates
    // differ, so a drop at (240, 64) is reported as 340,114.
    DragScreen() { SetClientRect(100, 50, 400, 300); }
    void OnDragInternally(uint32_t dwID, int nTarget, uint32_t dwSource) override
    {
        events.push_back("within " + std::to_string(dwID) + " " + std::to_string(dwSource) + ">" +
                         std::to_string(nTarget));
    }
    void OnDragExternally(uint32_t dwID, int x, int y) override
    {
        events.push_back("outside " + std::to_string(dwID) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnDragNotify(uint32_t dwID, uint32_t dwTarget, uint32_t dwRow, uint32_t dwSource) override
    {
        // The row arrives unsigned; the cast makes "no row" print as -1 instead of 4294967295.
        events.push_back("onto " + std::to_string(dwID) + " " + std::to_string(dwSource) + ">" +
                         std::to_string(dwTarget) + ":" + std::to_string(static_cast<int32_t>(dwRow)));
    }
    std::vector<std::string> events;
};

constexpr uint32_t kLeft = 1, kRight = 2, kPlain = 3;
constexpr int kRowHeight = 16;

class DragList : public ::testing::Test {
protected:
    // Also called directly by the table test, which needs fresh lists for each case.
    void SetUp() override
    {
        m_screen.m_pBackground = new CXSurface;
        ASSERT_NE(m_screen.m_pBackground->Create(400, 300, false, false), nullptr);
        m_screen.OnInitDialog();
        // Five rows of room each; the left list holds four, the right three
        // with its middle row disabled.
        m_pLeft = static_cast<CXListBoxEx*>(Add(XCONTROL_LISTBOXEX, kLeft, 20, {"a0", "a1", "a2", "a3"}));
        // The cast holds only because the control is asked for as XCONTROL_LISTBOXEX; the plain
        // list below stays a CXListBox.
        m_pRight = static_cast<CXListBoxEx*>(Add(XCONTROL_LISTBOXEX, kRight, 200, {"b0", "b1", "b2"}));
        m_pRight->EnableRow(1, false);
        m_pPlain = Add(XCONTROL_LISTBOX, kPlain, 20, {"c0", "c1"}, 200);
    }
    void TearDown() override { m_screen.OnDestroy(); }
    CXListBox* Add(uint8_t byType, uint32_t dwID, int x, std::initializer_list<const char*> rows, int y = 40)
    {
        // Each list is 100 wide and 80 high, room for five rows of 16, so there is empty space
        // inside the box below the last row.
        auto* pList = static_cast<CXListBox*>(m_screen.AddControl(byType, x, y, x + 100, y + 5 * kRowHeight, dwID, nullptr));
        pList->SetUp(kRowHeight, 0, m_pFont.get(), 0, true, nullptr, false, nullptr, false, 1, false, false, false);
        // The text goes in as an argument of "%s", so a percent sign in a row would not be read as
        // a format.
        for (const char* pszRow : rows)
            pList->AddString(0x00FFFFFF, "%s", pszRow);
        return pList;
    }
    // The middle of a row, in client coordinates: row 1 of a list at 40 gives 40 + 16 + 8 = 64.
    // The row need not exist; row 4 gives 112, still inside the box that ends at 120.
    static int RowY(int nRow, int nTop = 40) { return nTop + nRow * kRowHeight + 8; }
    // One whole gesture as the screen would receive it: press, a single move straight to the goal,
    // and release at that same point.
    void Drag(int x1, int y1, int x2, int y2)
    {
        m_screen.OnLButtonDown(0, x1, y1);
        m_screen.OnMouseMove(0, x2, y2);
        m_screen.OnLButtonUp(0, x2, y2);
    }
    static std::vector<std::string> Rows(const CXListBox* pList)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < pList->GetCount(); ++i)
            rows.emplace_back(pList->GetRow(i)->szText);
        return rows;
    }
    std::unique_ptr<plat::Font> m_pFont{plat::Font::create(14, 400, "Arial")};
    DragScreen m_screen;
    CXListBoxEx* m_pLeft = nullptr;
    CXListBoxEx* m_pRight = nullptr;
    CXListBox* m_pPlain = nullptr;
};

TEST_F(DragList, WithinTheListRowsChangePlacesOnlyWhenTheTargetIsAnotherEnabledRow)
{
    const struct {
        const char* pszCase;
        int nFrom;
        int nTo;
        std::vector<std::string> rows;
        std::vector<std::string> events;
    } cases[] = {
        {"down", 0, 2, {"a2", "a1", "a0", "a3"}, {"within 1 0>2"}},
        {"up", 3, 1, {"a0", "a3", "a2", "a1"}, {"within 1 3>1"}},
        {"onto itself", 1, 1, {"a0", "a1", "a2", "a3"}, {}},
        {"below the last row", 1, 4, {"a0", "a1", "a2", "a3"}, {}},
    };
    for (const auto& c : cases) {
        // Rows changed by the previous case must not carry over, so the controls are destroyed and
        // built anew, and the record is emptied with them.
        m_screen.OnDestroy();
        m_screen.events.clear();
        SetUp();
        Drag(60, RowY(c.nFrom), 60, RowY(c.nTo));
        EXPECT_EQ(Rows(m_pLeft), c.rows) << c.pszCase;
        EXPECT_EQ(m_screen.events, c.events) << c.pszCase;
        // Cases without an event moved nothing, so there is no moved row whose selection could be
        // checked.
        if (!c.events.empty()) {
            EXPECT_EQ(m_pLeft->GetSelection(), c.nTo) << c.pszCase << ": the moved row is selected";
        }
        EXPECT_FALSE(m_pLeft->IsDragging());
        EXPECT_EQ(m_screen.m_pCaptured, nullptr) << c.pszCase << ": the capture is given back";
    }
}

TEST_F(DragList, DisabledRowsNeitherStartADragNorTakeOne)
{
    // Pressing a disabled row is still a click, but no drag.
    m_screen.OnLButtonDown(0, 240, RowY(1));
    EXPECT_FALSE(m_pRight->IsDragging());
    // The release is over an enabled row, so only the refused press can be what keeps the rows in
    // place.
    m_screen.OnLButtonUp(0, 240, RowY(0));
    EXPECT_EQ(Rows(m_pRight), (std::vector<std::string>{"b0", "b1", "b2"}));

    Drag(240, RowY(2), 240, RowY(1));
    EXPECT_EQ(Rows(m_pRight), (std::vector<std::string>{"b0", "b1", "b2"}));
    EXPECT_TRUE(m_screen.events.empty());

    // Another list's disabled row refuses the drop: the owner hears of it,
    // and of the drop outside that follows.
    Drag(60, RowY(0), 240, RowY(1));
    EXPECT_EQ(Rows(m_pLeft)[0], "a0");
    EXPECT_EQ(Rows(m_pRight)[1], "b1");
    // Row -1 marks the refusal. The second event has the release point in display coordinates: 240
    // + 100 and 64 + 50.
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"onto 1 0>2:-1", "outside 1 at 340,114"}));
}

TEST_F(DragList, ADropOntoAnotherDragListExchangesTheTwoRows)
{
    Drag(60, RowY(1), 240, RowY(2));
    EXPECT_EQ(Rows(m_pLeft), (std::vector<std::string>{"a0", "b2", "a2", "a3"}));
    EXPECT_EQ(Rows(m_pRight), (std::vector<std::string>{"b0", "b1", "a1"}));
    // Selection and focus follow the dragged row into the list that took it.
    EXPECT_EQ(m_pRight->GetSelection(), 2);
    EXPECT_EQ(m_screen.m_pFocused, m_pRight);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"onto 1 1>2:2"})) << "and nothing reported outside";

    // Below the target's rows nothing is exchanged; the owner hears of both.
    m_screen.events.clear();
    // The right list has three rows, so row 4 is inside its box but on no row. The drop is at y
    // 112, reported as 162.
    Drag(60, RowY(0), 240, RowY(4));
    EXPECT_EQ(Rows(m_pLeft)[0], "a0");
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"onto 1 0>2:-1", "outside 1 at 340,162"}));
}

TEST_F(DragList, PlainListsAndEmptyPlacesAreDropsOutsideInDisplayCoordinates)
{
    // The plain list starts at y 200, so its first row's middle is 208, reported as 258. Though it
    // is a list with a row there, it takes no part in the exchange.
    Drag(60, RowY(0), 60, RowY(0, 200));
    // The point (160, 150) is right of the left list, left of the right one and above the plain
    // one, so no control is hit.
    Drag(60, RowY(0), 160, 150);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"outside 1 at 160,258", "outside 1 at 260,200"}));
    EXPECT_EQ(Rows(m_pPlain), (std::vector<std::string>{"c0", "c1"}));

    m_screen.events.clear();
    // With this off, the drop that was just reported as outside is not reported at all.
    m_pLeft->m_bDragOut = 0;
    Drag(60, RowY(0), 160, 150);
    EXPECT_TRUE(m_screen.events.empty());
}

TEST_F(DragList, ReportOnlyModesLeaveTheRowsToTheOwner)
{
    // The event is still sent, as the final check shows; only the exchange of rows is left out.
    m_pLeft->m_bReportOnlyInside = 1;
    Drag(60, RowY(0), 60, RowY(2));
    EXPECT_EQ(Rows(m_pLeft), (std::vector<std::string>{"a0", "a1", "a2", "a3"}));

    // The event names the real row, 2, and not -1, but since nothing is exchanged the drop outside
    // follows as well. The record was not emptied in between, so the last check covers both halves
    // of the test.
    m_pLeft->m_bReportOnlyOutside = 1;
    Drag(60, RowY(1), 240, RowY(2));
    EXPECT_EQ(Rows(m_pRight), (std::vector<std::string>{"b0", "b1", "b2"}));
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"within 1 0>2", "onto 1 1>2:2", "outside 1 at 340,130"}));
}

}  // namespace
