// The drop-downs: when and where the popup opens, and how a choice in its
// list or on its calendar reaches the box and the box's owner.
#include "../shell/LogCapture.h"

#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/CXComboBox.h"

#include "platform/Font.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A screen that writes down what reaches it, so a test can check both that a message came and that
// none did. It stands at 160, 85 on the display and is 640 by 515, so a popup placed in screen
// coordinates by mistake would miss the expected position.
class BoxScreen : public CXClient {
public:
    BoxScreen() { SetClientRect(160, 85, 640, 515); }
    void OnSelChange(uint32_t dwID) override { events.push_back("selchange " + std::to_string(dwID)); }
    void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override
    {
        // The key is recorded before the base class handles it, so the Escape test can tell from
        // an empty list that no key-up got through to the screen.
        events.push_back("key " + std::to_string(key));
        CXClient::OnKeyUp(key, repeat, flags);
    }
    std::vector<std::string> events;
};

// A popup that Escape closes, as the game's own popups are.
class EscapePopup : public CXPopup {
public:
    void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override
    {
        // Closing waits for the key-up, the last message of a key press. A drop-down above that
        // closed on the key-down would let this key-up through and close both popups with one
        // Escape.
        CXPopup::OnKeyUp(key, repeat, flags);
        if (key == plat::VK_ESCAPE)
            Close();
    }
};

// AddBox gives this ID to each box it makes, which is why a choice shows up as "selchange 40"
// whichever box was opened.
constexpr uint32_t kBox = 40;
// One column, 0 to 100, as wide as the box AddBox makes from 20 to 120. The end entry is needed
// because the array is handed over without a count.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 100, .nTextMargin = 2, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

class DropDown : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The background has to be there before OnInitDialog runs. If its creation fails, the
        // assertion leaves SetUp and the test body is skipped, but TearDown still runs.
        m_screen.m_pBackground = new CXSurface;
        ASSERT_NE(m_screen.m_pBackground->Create(640, 515, false, false), nullptr);
        m_screen.OnInitDialog();
        g_pCurrentClient = &m_screen;
    }
    void TearDown() override
    {
        // Some tests end with a popup open, and the popups outlive the screen. Closing from the
        // top down keeps the lower indexes valid as the stack shrinks; on an empty stack StackTop
        // is -1 and the loop does nothing.
        for (int i = CXPopup::StackTop(); i >= 0; --i)
            CXPopup::StackEntry(i)->Close();
        m_screen.OnDestroy();
        g_pCurrentClient = nullptr;
    }
    // A box at y whose drop-down area is 80 high.
    template <typename Box>
    Box* AddBox(uint8_t byType, int y, std::initializer_list<const char*> rows)
    {
        // The cast is unchecked, so Box must be the class that byType creates. The numbers are
        // edges, not sizes: the control is made 80 high, and after the set-up that height survives
        // only as the drop-down area.
        auto* pBox = static_cast<Box*>(m_screen.AddControl(byType, 20, y, 120, y + 80, kBox, nullptr));
        pBox->SetUp(16, 6, m_pFont.get(), 3, false, nullptr, true, nullptr, false, 2, false, false, true);
        pBox->SetUpColumns(20, y, 120, y + 80, kColumns, false, false, 16, false);
        // The row goes through "%s" because AddString takes a format; a per cent sign in a row's
        // text would otherwise be read as one.
        for (const char* pszRow : rows)
            pBox->AddString(0x00FFFFFF, "%s", pszRow);
        return pBox;
    }
    // A click at a point of the popup, and the paint of the next frame.
    static void ClickPopup(CXPopup& popup, int x, int y)
    {
        // The point is in the popup's own coordinates. A choice only marks the popup for closing
        // and the paint carries it out, so without OnPaint the popup would still be on the stack.
        popup.OnLButtonDown(0, x, y);
        popup.OnLButtonUp(0, x, y);
        popup.OnPaint();
    }
    // A key pressed and let go, each message going where the program sends
    // it: to the top popup when one is open, else to the screen.
    void PressKey(uint32_t key)
    {
        for (uint32_t message : {plat::WM_KEYDOWN, plat::WM_CHAR, plat::WM_KEYUP}) {
            // The top popup is looked up afresh for each of the three messages, because one of
            // them may close it and the next then belongs to whatever lies beneath. The same code
            // serves as key and character, which holds for Escape, 27 in both.
            if (CXPopup* pTop = CXPopup::TopPopup())
                pTop->WindowProc(message, key, 1);
            else
                m_screen.WindowProc(message, key, 1);
        }
    }
    // The boxes keep only the bare pointer to this font. Members are destroyed in reverse order,
    // so the font, declared before the screen, outlasts it.
    std::unique_ptr<plat::Font> m_pFont{plat::Font::create(14, 400, "Arial")};
    BoxScreen m_screen;
};

TEST_F(DropDown, TheBoxIsOneRowHighAndOpensOnlyWithAChoiceToMake)
{
    auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {"only"});
    EXPECT_EQ(pBox->Height(), 16);
    EXPECT_EQ(pBox->m_rcDropDown.bottom, 120);
    ASSERT_NE(pBox->ArrowButton(), nullptr);
    EXPECT_EQ(pBox->ArrowButton()->m_nLeft, 120) << "the arrow stands at the box's right";
    EXPECT_FALSE(pBox->OpenDropDown()) << "one row";
    pBox->AddString(0, "second");
    // With two rows there is now a choice to make, so the refusal that follows can come only from
    // this flag.
    pBox->m_bNoDropDown = 1;
    EXPECT_FALSE(pBox->OpenDropDown());
    pBox->m_bNoDropDown = 0;
    // A click on the arrow opens it, under the box, where the screen sits.
    m_screen.OnLButtonDown(0, 125, 45);
    // The press and the release both go to the screen, as real clicks do, at 5 in from the arrow's
    // corner at 120, 40. The screen must route them to the arrow button, and that button to the
    // box.
    m_screen.OnLButtonUp(0, 125, 45);
    CXComboPopup& popup = ComboPopup();
    ASSERT_TRUE(popup.IsOnStack());
    // The popup is placed in display coordinates: the screen's origin plus the box's place in it,
    // which gives 180 across and 85 + 40 + 16 = 141 down, just below the box's single row.
    EXPECT_EQ(popup.m_nLeft, 160 + 20);
    EXPECT_EQ(popup.m_nTop, 85 + 40 + 16);
    EXPECT_EQ(popup.Height(), 2 * 16) << "two rows need no more";
    EXPECT_EQ(popup.m_bOpensUpwards, 0);
    ASSERT_NE(popup.m_pList, nullptr);
    EXPECT_EQ(popup.m_pList->GetCount(), 2);
}

// The height is the smaller of rows times 16 and the area's 80. Three rows give 48; nine would
// need 144 and are held to 80, with five in view.
TEST_F(DropDown, ThePopupIsAsTallAsItsRowsUpToTheDropDownArea)
{
    struct Case {
        int nRows;
        int nHeight;
    };
    // The area is 80 high: five rows of 16 fill it, more scroll inside it.
    for (const Case& c : {Case{3, 48}, Case{5, 80}, Case{9, 80}}) {
        auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {});
        for (int i = 0; i < c.nRows; ++i)
            pBox->AddString(0x00FFFFFF, "row %d", i);
        ASSERT_TRUE(pBox->OpenDropDown()) << c.nRows;
        CXComboPopup& popup = ComboPopup();
        EXPECT_EQ(popup.Height(), c.nHeight) << c.nRows << " rows";
        ASSERT_NE(popup.m_pList, nullptr);
        EXPECT_EQ(popup.m_pList->RowsPerView(), c.nHeight / 16) << c.nRows << " rows";
        // Each box opens the one shared popup, so it is closed before the next round fills it for
        // another box.
        popup.Close();
    }
}

TEST_F(DropDown, ALongerListThanItsAreaHasAScrollBarAndTheWheelReachesEveryRow)
{
    struct Case {
        int nRows;
        bool bBar;
    };
    // The area shows five rows; no box here names a bar of its own.
    for (const Case& c : {Case{5, false}, Case{6, true}, Case{24, true}}) {
        auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {});
        for (int i = 0; i < c.nRows; ++i)
            pBox->AddString(0x00FFFFFF, "club %d", i);
        ASSERT_TRUE(pBox->OpenDropDown()) << c.nRows;
        CXComboPopup& popup = ComboPopup();
        ASSERT_NE(popup.m_pList, nullptr);
        EXPECT_EQ(popup.m_pScrollBar != nullptr, c.bBar) << c.nRows << " rows";
        EXPECT_EQ(popup.Width(), 100 + (c.bBar ? 16 : 0)) << c.nRows << " rows: the bar stands beside the rows";
        EXPECT_EQ(popup.m_pList->Width(), 100) << c.nRows << " rows";
        // Turned towards the user, notch by notch, the wheel brings the last
        // row into view however the pointer and the keys stand.
        for (int i = 0; i < c.nRows; ++i)
            popup.WindowProc(plat::WM_MOUSEWHEEL, static_cast<plat::WPARAM>(plat::makeLParam(0, -plat::WHEEL_DELTA)),
                             0);
        const CXListBox& list = *popup.m_pList;
        EXPECT_EQ(list.GetFirstVisible() + list.RowsPerView(), c.nRows) << c.nRows << " rows";
        popup.WindowProc(plat::WM_MOUSEWHEEL, static_cast<plat::WPARAM>(plat::makeLParam(0, plat::WHEEL_DELTA)), 0);
        // A notch back moves three rows and stops at the top: 24 rows go from 19 to 16, while six
        // rows go from 1 to 0 rather than to -2.
        EXPECT_EQ(list.GetFirstVisible(), std::max(0, c.nRows - 5 - 3)) << c.nRows << " rows: back three";
        popup.Close();
    }
}

TEST_F(DropDown, NearTheDisplaysBottomThePopupOpensUpwardsEndingAtTheBox)
{
    // The box's row ends at 85 + 440 + 16 = 541 on the display. Six rows want the full 80 and
    // would reach 621, past the screen's own bottom edge at 600; three rows end at 589.
    auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 440, {"a", "b", "c", "d", "e", "f"});
    ASSERT_TRUE(pBox->OpenDropDown());
    CXComboPopup& popup = ComboPopup();
    EXPECT_EQ(popup.m_bOpensUpwards, 1);
    // An upward popup ends at the box's top, 525, not at its bottom, so the closed box stays
    // uncovered.
    EXPECT_EQ(popup.m_nBottom, 85 + 440);
    EXPECT_EQ(popup.Height(), 80);
    popup.Close();
    // Three rows still fit under the box.
    auto* pShort = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 440, {"a", "b", "c"});
    ASSERT_TRUE(pShort->OpenDropDown());
    EXPECT_EQ(popup.m_bOpensUpwards, 0);
    EXPECT_EQ(popup.m_nTop, 85 + 440 + 16);
    EXPECT_EQ(popup.Height(), 3 * 16);
}

TEST_F(DropDown, AnEnabledRowChosenInThePopupBecomesTheBoxsChoice)
{
    auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {"4-4-2", "4-3-3", "3-5-2", "5-3-2"});
    pBox->EnableRow(3, false);
    CXComboPopup& popup = ComboPopup();

    ASSERT_TRUE(pBox->OpenDropDown());
    // The middle of row 3, the disabled one: 3 * 16 + 8 = 56 down. The click still closes the
    // popup but leaves the selection alone and tells the screen nothing.
    ClickPopup(popup, 30, 3 * 16 + 8);
    EXPECT_FALSE(popup.IsOnStack()) << "a click closes the popup at the next paint";
    EXPECT_EQ(pBox->GetSelection(), 0) << "a disabled row is no choice";
    EXPECT_TRUE(m_screen.events.empty());

    ASSERT_TRUE(pBox->OpenDropDown());
    ClickPopup(popup, 30, 2 * 16 + 8);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_EQ(pBox->GetSelection(), 2);
    // The closed box is a list one row high, so it shows its choice by scrolling that row to the
    // top.
    EXPECT_EQ(pBox->GetFirstVisible(), 2) << "the closed box shows the choice";
    EXPECT_EQ(m_screen.events, std::vector<std::string>{"selchange 40"});
}

TEST_F(DropDown, ABoxThatAlwaysShowsItsSelectionOpensAtItsChoiceMarkedWithItsPicture)
{
    // Nine rows in an area of five: a choice past the first five needs the
    // list scrolled to it.
    CXSurface selection;
    ASSERT_NE(selection.Create(100, 16, false, false), nullptr);
    selection.Fill(0x00966E46);
    // The colour is read back from the filled surface, so the comparison below is made in the
    // 16-bit form that pixels are stored in.
    const uint16_t wMark = selection.m_pSurface->pixel(0, 0);
    // These take in the first row, both sides of the edge of the first view (4 and 5) and the last
    // row, where the list can scroll no further.
    for (int nChoice : {0, 3, 4, 5, 7, 8}) {
        auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
        pBox->m_pSelectionImage = &selection;
        pBox->m_bAlwaysShowSelection = 1;
        pBox->ShowSelection(nChoice);
        ASSERT_TRUE(pBox->OpenDropDown()) << nChoice;
        CXComboPopup& popup = ComboPopup();
        ASSERT_NE(popup.m_pList, nullptr);
        const CXListBox& list = *popup.m_pList;
        EXPECT_EQ(list.GetSelection(), nChoice);
        EXPECT_LE(list.GetFirstVisible(), nChoice) << "the choice is in view";
        EXPECT_LT(nChoice, list.GetFirstVisible() + list.RowsPerView()) << "the choice is in view";
        // The chosen row is filled with the picture; the others are not.
        const plat::Surface& drawn = *list.m_pDrawingSurface->m_pSurface;
        for (int nRow = list.GetFirstVisible(); nRow < list.GetFirstVisible() + list.RowsPerView(); ++nRow) {
            // One pixel stands for the whole row, 60 in and 14 down. If row 4 is the first in
            // view, row 5 is sampled at 16 + 14 = 30 below the list's top.
            const int y = list.m_nTop + (nRow - list.GetFirstVisible()) * 16 + 14;
            // Comparing two truth values checks both directions at once: the chosen row must have
            // the mark, and a row not chosen must not.
            EXPECT_EQ(drawn.pixel(list.m_nLeft + 60, y) == wMark, nRow == nChoice) << "choice " << nChoice << " row " << nRow;
        }
        popup.Close();
    }
    // The game's boxes do not ask (the load popup's has a selection picture
    // but does not always show it): their open list stays unmarked.
    auto* pPlain = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {"a", "b", "c"});
    pPlain->m_pSelectionImage = &selection;
    pPlain->ShowSelection(1);
    ASSERT_TRUE(pPlain->OpenDropDown());
    EXPECT_EQ(ComboPopup().m_pList->m_pSelectionImage, nullptr);
    EXPECT_EQ(ComboPopup().m_pList->m_bAlwaysShowSelection, 0);
}

TEST_F(DropDown, ThePointerLeavingThePopupClosesIt)
{
    auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {"a", "b"});
    CXComboPopup& popup = ComboPopup();
    ASSERT_TRUE(pBox->OpenDropDown());
    popup.OnMouseMove(0, -5, -10);  // over the closed box: still inside
    popup.OnPaint();
    EXPECT_TRUE(popup.IsOnStack());
    // 20 beyond the right edge, level with the first row. As with a click, the closing waits for
    // the paint, so each move is followed by one before the stack is checked.
    popup.OnMouseMove(0, popup.Width() + 20, 10);
    popup.OnPaint();
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_EQ(pBox->GetSelection(), 0);
}

TEST_F(DropDown, EscapeClosesOnlyTheOpenDropDownAndChoosesNothing)
{
    auto* pBox = AddBox<CXComboBox>(XCONTROL_COMBOBOX, 40, {"a", "b", "c"});
    auto* pDates = AddBox<CXComboList>(XCONTROL_COMBOLIST, 140, {"7/4/2001", "21/4/2001"});
    // The calendar works from the item data, not from the row's text, so each row needs its date
    // stored as a value.
    pDates->SetItemData(0, CDate(2001, 4, 7).GetValue());
    pDates->SetItemData(1, CDate(2001, 4, 21).GetValue());
    EscapePopup beneath;
    beneath.SetClientRect(200, 150, 300, 200);
    beneath.m_pBackground = new CXSurface;
    ASSERT_NE(beneath.m_pBackground->Create(300, 200, false, false), nullptr);
    for (CXComboBox* pOpened : {pBox, static_cast<CXComboBox*>(pDates)}) {
        SCOPED_TRACE(pOpened == pBox ? "list" : "dates");
        // Over the screen: the screen never hears the key.
        ASSERT_TRUE(pOpened->OpenDropDown());
        PressKey(plat::VK_ESCAPE);
        // No paint is run here, so Escape has to close the drop-down within the key's own
        // messages. It must also take all three: closed on the key-down, it would let the key-up
        // through to the screen, which would record it.
        EXPECT_EQ(CXPopup::StackTop(), -1) << "the drop-down closed at once";
        EXPECT_EQ(pOpened->GetSelection(), 0);
        EXPECT_TRUE(m_screen.events.empty()) << m_screen.events.front();
        // Over another popup: that popup stays until the next Escape.
        ASSERT_TRUE(beneath.Open());
        ASSERT_TRUE(pOpened->OpenDropDown());
        PressKey(plat::VK_ESCAPE);
        EXPECT_EQ(CXPopup::TopPopup(), &beneath);
        // The whole second press goes to the popup beneath, which closes on the last message.
        // Nothing is left over for the screen, and the popup is ready to be opened again in the
        // next round.
        PressKey(plat::VK_ESCAPE);
        EXPECT_FALSE(beneath.IsOnStack());
        EXPECT_TRUE(m_screen.events.empty());
    }
}

TEST_F(DropDown, TheDatePopupMarksTheRowsDaysAndTakesOnlyAMarkedDay)
{
    auto* pBox = AddBox<CXComboList>(XCONTROL_COMBOLIST, 40, {"7/4/2001", "21/4/2001", "5/5/2001"});
    const CDate dates[] = {CDate(2001, 4, 7), CDate(2001, 4, 21), CDate(2001, 5, 5)};
    for (int i = 0; i < 3; ++i)
        pBox->SetItemData(i, dates[i].GetValue());
    ASSERT_TRUE(pBox->OpenDropDown());
    CXComboListPopup& popup = ComboListPopup();
    EXPECT_EQ(popup.Width(), 100 + 80) << "wider by the calendar's room";
    ASSERT_NE(popup.m_pCalendar, nullptr);
    CXCalendar& calendar = *popup.m_pCalendar;
    EXPECT_EQ(calendar.m_ShownMonth, CDate(2001, 4, 1)) << "the month of the box's choice";
    // Bit n stands for day n, so 7 and 21 April set bits 7 and 21. The row for 5 May sets no bit
    // while April is shown.
    EXPECT_EQ(calendar.m_dwMarkedDays, (1u << 7) | (1u << 21)) << "only the days of the shown month";

    auto clickDay = [&](int nDay) {
        int nColumn = 0, nRow = 0;
        // DayCell turns a day into its column and row in a grid of seven by six; half a cell is
        // then added to hit the middle, clear of rounding at the cell's edges.
        calendar.DayCell(nDay, &nColumn, &nRow);
        const int nWidth = calendar.Width() / 7, nHeight = calendar.Height() / 6;
        ClickPopup(popup, calendar.m_nLeft + nColumn * nWidth + nWidth / 2,
                   calendar.m_nTop + nRow * nHeight + nHeight / 2);
    };
    clickDay(9);
    EXPECT_TRUE(popup.IsOnStack()) << "a day without a row is no choice";
    EXPECT_EQ(pBox->GetSelection(), 0);
    EXPECT_TRUE(m_screen.events.empty());

    // The 21st belongs to the second row, so the selection becomes index 1: the day is carried
    // back to the row that holds its date.
    clickDay(21);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_EQ(pBox->GetSelection(), 1);
    EXPECT_EQ(m_screen.events, std::vector<std::string>{"selchange 40"});
}

TEST(DropDownPopups, WithoutABoxThePopupRefusesToBuild)
{
    LogCapture log;
    CXComboPopup& popup = ComboPopup();
    // The popup is shared by the whole program and may still point to a box from an earlier test,
    // so the pointer is cleared by hand.
    popup.m_pBox = nullptr;
    popup.SetClientRect(0, 0, 100, 80);
    EXPECT_FALSE(popup.OnInitDialog());
    EXPECT_TRUE(log.Contains("no combo box has been passed"));
    // The refusal comes before anything is built, so no half-made list is left on the shared
    // popup.
    EXPECT_EQ(popup.m_pList, nullptr);
}

}  // namespace
