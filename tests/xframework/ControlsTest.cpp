// Buttons, labels, scroll bars and sliders on a screen: what they report to
// their owner, how they follow the mouse and the clock, and what they draw.
#include "../shell/LogCapture.h"

#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXCalendar.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXClient.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXPopup.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

uint32_t g_dwNow = 0;
int g_nClickSounds = 0;
std::vector<int> g_PointerKinds;

class ControlScreen : public CXClient {
public:
    // With the origin at 0,0, client and display coordinates are the same in these tests.
    ControlScreen() { SetClientRect(0, 0, 400, 300); }
    void OnClicked(uint32_t dwID) override
    {
        CXClient::OnClicked(dwID);
        events.push_back("clicked " + std::to_string(dwID));
    }
    void OnDoubleClicked(uint32_t dwID) override { events.push_back("double " + std::to_string(dwID)); }
    void OnBeginScroll(uint32_t dwID) override { events.push_back("begin " + std::to_string(dwID)); }
    void OnScroll(uint32_t dwID) override { events.push_back("scroll " + std::to_string(dwID)); }
    void OnEndScroll(uint32_t dwID) override { events.push_back("end " + std::to_string(dwID)); }
    std::vector<std::string> events;
};

// Lines that record how a scroll bar moves them and what keys they get.
class Lines : public CXControl, public CXScrollTarget {
public:
    int ScrollLineCount() const override { return nCount; }
    int ScrollVisibleLines() const override { return nVisible; }
    // Goes through ScrollToLine, so that a step past either end is clamped and the bar is told as
    // well.
    void ScrollByLine(int nDirection) override { ScrollToLine(nFirst + nDirection); }
    void ScrollToLine(int nLine) override
    {
        // With 40 lines and 10 in view the last first line is 30. With 8 lines the difference is
        // -2, and std::clamp needs an upper bound no lower than 0.
        nFirst = std::clamp(nLine, 0, std::max(0, nCount - nVisible));
        // The bar does not follow the lines by itself: the target reports its new position back.
        // The pointer stays null until the fixture links the two.
        if (pBar)
            pBar->SetPos(nFirst, true);
    }
    // Paging from the track arrives as keys. They are recorded without scrolling, so the thumb
    // stays put while a test holds the track.
    void OnKeyDown(uint32_t key, uint32_t, uint32_t) override { keys.push_back(key); }
    int nCount = 40;
    int nVisible = 10;
    int nFirst = 0;
    CXScrollBar* pBar = nullptr;
    std::vector<uint32_t> keys;
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_dwNow = 1000;
        g_nClickSounds = 0;
        g_PointerKinds.clear();
        g_pfnControlClock = [] { return g_dwNow; };
        g_pfnPlayButtonClick = [] { ++g_nClickSounds; };
        g_pfnSetMousePointer = [](int nKind, int, int) { g_PointerKinds.push_back(nKind); };
        g_pfnControlCaptionText = [](uint32_t dwID) -> const char* {
            // Static, because the caller receives a bare pointer into the string after the
            // function has returned.
            static const std::string kLong(150, 'x');
            switch (dwID) {
            case 1:
                return "Continue\tMatch";
            case 2:
                return kLong.c_str();
            default:
                return nullptr;
            }
        };
        m_screen.OnInitDialog();
    }
    void TearDown() override
    {
        m_screen.OnDestroy();
        // The hook goes back to the real clock and not to null like the others.
        g_pfnControlClock = &plat::milliseconds;
        g_pfnPlayButtonClick = nullptr;
        g_pfnSetMousePointer = nullptr;
        g_pfnControlCaptionText = nullptr;
        g_pfnSharedBitmap = nullptr;
    }
    CXButton* Button(uint32_t dwID, int x = 10, int y = 10)
    {
        // The default place covers x 10 to 50 and y 10 to 30, which is why the tests click at
        // (20,15).
        return static_cast<CXButton*>(m_screen.AddControlXYWH(XCONTROL_BUTTON, x, y, 40, 20, dwID, nullptr));
    }
    // A press and a release at client points, as the screen routes them.
    void Press(int x, int y) { m_screen.OnLButtonDown(0, x, y); }
    void Release(int x, int y) { m_screen.OnLButtonUp(0, x, y); }
    void ClickAt(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    ControlScreen m_screen;
};

TEST_F(Controls, AddControlMakesTheBuiltTypesAndRefusesTheOthers)
{
    LogCapture log;
    EXPECT_NE(dynamic_cast<CXButton*>(m_screen.AddControl(XCONTROL_BUTTON, 0, 0, 10, 10, 1, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXSlider*>(m_screen.AddControl(XCONTROL_SLIDER, 0, 0, 10, 10, 2, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 10, 10, 3, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXStatic*>(m_screen.AddControl(XCONTROL_STATIC, 0, 0, 10, 10, 4, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXListBox*>(m_screen.AddControl(XCONTROL_LISTBOX, 0, 0, 10, 10, 5, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXEdit*>(m_screen.AddControl(XCONTROL_EDIT, 0, 0, 10, 10, 7, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXListBoxEx*>(m_screen.AddControl(XCONTROL_LISTBOXEX, 0, 0, 10, 10, 8, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXCalendar*>(m_screen.AddControl(XCONTROL_CALENDAR, 0, 0, 10, 10, 9, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<CXComboList*>(m_screen.AddControl(XCONTROL_COMBOLIST, 0, 0, 10, 10, 10, nullptr)), nullptr);
    // Checked before the refused types are tried, because the capture collects the messages of the
    // whole test.
    EXPECT_FALSE(log.Contains("Failed to create window control"));
    // Zero and the value just past XCONTROL_CALENDAR lie outside the range of known types. Both
    // return null and add nothing, so the count stays at 9.
    EXPECT_EQ(m_screen.AddControl(0, 0, 0, 10, 10, 6, nullptr), nullptr);
    EXPECT_EQ(m_screen.AddControl(XCONTROL_CALENDAR + 1, 0, 0, 10, 10, 6, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Failed to create window control"));
    EXPECT_EQ(m_screen.GetControlCount(), 9);
}

TEST_F(Controls, AButtonReportsAClickOnlyWhenPressedAndReleasedOverIt)
{
    CXButton* pButton = Button(7);
    ClickAt(20, 15);
    EXPECT_EQ(m_screen.events, std::vector<std::string>{"clicked 7"});
    EXPECT_EQ(g_nClickSounds, 1);

    // Released outside: the sound, the released look, no report.
    m_screen.events.clear();
    Press(20, 15);
    EXPECT_EQ(pButton->m_bPressed, 1);
    // The button holds the capture during the press, so it still sees the move outside and drops
    // its pressed look.
    m_screen.OnMouseMove(0, 100, 100);
    EXPECT_EQ(pButton->m_bPressed, 0);
    Release(100, 100);
    EXPECT_TRUE(m_screen.events.empty());
    EXPECT_EQ(g_nClickSounds, 2);
    EXPECT_EQ(m_screen.m_pCaptured, nullptr);

    // A press that began elsewhere and ends on the button.
    Press(200, 200);
    // The button saw no press, so this release over it is not a click.
    Release(20, 15);
    EXPECT_TRUE(m_screen.events.empty());

    pButton->OnLButtonDblClk(0, 1, 1);
    EXPECT_EQ(m_screen.events, std::vector<std::string>{"double 7"});
}

TEST_F(Controls, TogglesFlipRadioButtonsStayCheckedAndReleaseTheirGroup)
{
    CXButton* pPlain = Button(1, 10, 10);
    CXButton* pRadioA = Button(2, 60, 10);
    CXButton* pRadioB = Button(3, 110, 10);
    CXButton* pOtherGroup = Button(4, 160, 10);
    // The last argument chooses the behaviour: 0 is a toggle on its own, and any other number used
    // here names a radio group.
    pPlain->SetToggleTextID(nullptr, 0, 0);
    pRadioA->SetToggleTextID(nullptr, 0, 1);
    pRadioB->SetToggleTextID(nullptr, 0, 1);
    pOtherGroup->SetToggleTextID(nullptr, 0, 2);
    // Group 2 is put in the checked and pressed state by hand, so that a release of group 1 that
    // spilled over would be seen.
    pOtherGroup->SetChecked(1);
    pOtherGroup->SetPressed(1);

    ClickAt(20, 15);
    EXPECT_EQ(pPlain->m_bChecked, 1);
    EXPECT_EQ(pPlain->m_bPressed, 1);
    ClickAt(20, 15);
    EXPECT_EQ(pPlain->m_bChecked, 0);
    EXPECT_EQ(pPlain->m_bPressed, 0);

    // Two clicks on the same radio button: the second one leaves it checked, where a plain toggle
    // would go back.
    ClickAt(70, 15);
    ClickAt(70, 15);
    EXPECT_EQ(pRadioA->m_bChecked, 1);
    ClickAt(120, 15);
    EXPECT_EQ(pRadioB->m_bChecked, 1);
    EXPECT_EQ(pRadioA->m_bChecked, 0);
    EXPECT_EQ(pRadioA->m_bPressed, 0);
    EXPECT_EQ(pOtherGroup->m_bChecked, 1);
    EXPECT_EQ(pOtherGroup->m_bPressed, 1);
}

TEST_F(Controls, CaptionsSplitAtTheTabAndAreCutToTheirBuffer)
{
    CXButton* pTwoLines = Button(1);
    // The caption is looked up by the button's ID through the hook set in SetUp. ID 1 yields
    // "Continue", a tab and "Match", and the tab separates the lines.
    pTwoLines->SetTextID(nullptr, 0);
    EXPECT_STREQ(pTwoLines->Caption(), "Continue");
    EXPECT_STREQ(pTwoLines->SecondLine(), "Match");
    EXPECT_EQ(pTwoLines->m_bTwoLineCaption, 1);

    CXButton* pLong = Button(2);
    pLong->SetTextID(nullptr, 0);
    // The 150 characters exceed the buffer, and one place of it goes to the terminator.
    EXPECT_EQ(std::string(pLong->Caption()), std::string(BUTTON_CAPTION_SIZE - 1, 'x'));

    CXButton* pNone = Button(3);
    pNone->SetTextID(nullptr, 0);
    EXPECT_EQ(pNone->m_bHasCaption, 0);
    // Even without a caption the button stays in text mode.
    EXPECT_EQ(pNone->Mode(), CXButton::MODE_TEXT);
}

TEST_F(Controls, TwoCaptionLinesStandApartWithinTheButton)
{
    // The navigation bar's 74 x 22 buttons with their 12-pixel font.
    CXButton* pButton = Button(1);
    pButton->SetTextID(nullptr, 0);
    std::unique_ptr<plat::Font> pFont(plat::Font::create(12, 100, "Arial"));
    pButton->m_hFont = pFont.get();
    CXSurface surface;
    ASSERT_NE(surface.Create(74, 22, true, false), nullptr);
    surface.m_pSurface->fill(nullptr, 0);
    pButton->DrawCaption(&surface, plat::Rect{0, 0, 74, 22}, 0xFFFFFF);
    // One flag for each pixel row, set when any of its 74 pixels is drawn.
    std::vector<bool> inked(22, false);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 74; ++x)
            inked[size_t(y)] = inked[size_t(y)] || surface.m_pSurface->pixel(x, y) != 0;
    // Ink, a blank row, ink again: two lines, neither run into the other.
    const auto firstInk = std::find(inked.begin(), inked.end(), true);
    // If nothing was drawn, firstInk is already the end, the gap is too, and the assertion below
    // stops the test.
    const auto gap = std::find(firstInk, inked.end(), false);
    ASSERT_NE(gap, inked.end());
    EXPECT_NE(std::find(gap, inked.end(), true), inked.end()) << "the second line is below the first";
}

TEST_F(Controls, HoldToRepeatComesFasterAndNeverAtANegativeDelay)
{
    struct Case {
        uint32_t dwDelay, dwStep;
        std::vector<uint32_t> gaps;  // between repeats, the first after the press
    };
    // The step shrinks by one at each repeat: 250 - 20 = 230, - 19 = 211, - 18 = 193, - 17 = 176.
    // In the second case 10 - 19 would be negative, so the delay stays at 0.
    const Case cases[] = {{250, 20, {250, 230, 211, 193, 176}}, {30, 20, {30, 10, 0, 0, 0}}};
    for (const Case& c : cases) {
        // Each case needs a screen without the previous button 9, so the fixture is set up and
        // torn down by hand inside the loop.
        SetUp();
        CXButton* pButton = Button(9);
        pButton->m_dwRepeatDelay = c.dwDelay;
        pButton->m_dwRepeatStep = c.dwStep;
        Press(20, 15);
        for (uint32_t dwGap : c.gaps) {
            m_screen.events.clear();
            // At exactly the delay nothing happens, and one millisecond later the repeat fires:
            // the elapsed time must be greater than the delay. Each gap counts from the repeat
            // before it.
            g_dwNow += dwGap;
            pButton->Paint();
            EXPECT_TRUE(m_screen.events.empty()) << "repeat at the gap itself: " << dwGap;
            g_dwNow += 1;
            pButton->Paint();
            EXPECT_EQ(m_screen.events, std::vector<std::string>{"clicked 9"}) << "gap " << dwGap;
        }
        Release(20, 15);
        // The release over the button reports a click of its own, which has to be dropped before
        // checking that the repeats have ended.
        m_screen.events.clear();
        g_dwNow += 1000;
        pButton->Paint();
        EXPECT_TRUE(m_screen.events.empty());
        TearDown();
    }
}

TEST_F(Controls, ASwapButtonGivesWayToItsSiblingOrReportsItselfWithoutOne)
{
    CXButton* pPlay = Button(1);
    CXButton* pReplay = Button(2);
    // Both buttons stand at the same place. Hiding one of them decides which button a click there
    // reaches.
    pReplay->m_bVisible = 0;
    pPlay->m_dwSwapID = 2;
    ClickAt(20, 15);
    // The report carries the sibling's ID and not that of the button pressed, and the two have
    // changed places by then.
    EXPECT_EQ(m_screen.events, std::vector<std::string>{"clicked 2"});
    EXPECT_EQ(pPlay->m_bVisible, 0);
    EXPECT_EQ(pReplay->m_bVisible, 1);

    m_screen.events.clear();
    // No control has the ID 99, so the button has nothing to give way to: it reports its own ID
    // and stays visible.
    pReplay->m_dwSwapID = 99;
    ClickAt(20, 15);
    EXPECT_EQ(m_screen.events, std::vector<std::string>{"clicked 2"});
    EXPECT_EQ(pReplay->m_bVisible, 1);
}

TEST_F(Controls, ADisabledButtonKeepsItsPressedLookButTakesNoInput)
{
    CXButton* pButton = Button(5);
    // Passing true disables: the button is hidden and given its pressed look. Passing false brings
    // it back.
    pButton->Enable(true);
    EXPECT_EQ(pButton->m_bPressed, 1);
    EXPECT_EQ(pButton->m_bVisible, 0);
    // The handlers are called directly, since the screen's hit test would pass over a hidden
    // button and prove nothing about the button itself.
    pButton->OnLButtonDown(0, 5, 5);
    pButton->OnLButtonUp(0, 5, 5);
    EXPECT_TRUE(m_screen.events.empty());
    EXPECT_EQ(g_nClickSounds, 0);
    // Showing all controls must not bring a disabled button back.
    m_screen.ShowAllControls(true);
    EXPECT_EQ(pButton->m_bVisible, 0);

    pButton->Enable(false);
    EXPECT_EQ(pButton->m_bVisible, 1);
    ClickAt(20, 15);
    EXPECT_EQ(m_screen.events, std::vector<std::string>{"clicked 5"});
}

TEST_F(Controls, ABitmapButtonDrawsTheLookOfItsState)
{
    // Four looks side by side, each a colour of its own.
    CXSurface face;
    ASSERT_TRUE(face.Create(160, 20, false, true));
    const COLORREF looks[] = {plat::RGB(255, 0, 0), plat::RGB(0, 255, 0), plat::RGB(0, 0, 255),
                              plat::RGB(255, 255, 0)};
    plat::DeviceContext* pDC = face.m_pSurface->getDC();
    for (int i = 0; i < 4; ++i) {
        plat::Brush* pBrush = plat::Brush::createSolid(looks[i]);
        pDC->fillRect({i * 40, 0, i * 40 + 40, 20}, pBrush);
        delete pBrush;
    }
    face.m_pSurface->releaseDC(pDC);
    struct Case {
        bool bHighlightFrame, bPressedFrame;
        uint8_t bPressed, bHighlighted;
        int nLook;
    };
    // The place of a look depends on which frames the face has. With both, pressed is 1 and
    // highlighted is 2, and pressed wins when both are set. With the highlight alone it moves up
    // to 1. A state without its frame falls back to 0.
    const Case cases[] = {
        {true, true, 0, 0, 0}, {true, true, 1, 0, 1},  {true, true, 0, 1, 2}, {true, true, 1, 1, 1},
        {true, false, 1, 0, 0}, {true, false, 0, 1, 1}, {false, true, 0, 1, 0}, {false, false, 1, 1, 0},
    };
    CXButton* pButton = Button(1, 100, 100);
    for (const Case& c : cases) {
        pButton->m_bPressed = c.bPressed;
        pButton->m_bHighlighted = c.bHighlighted;
        // SetBitmap draws at once, so the state has to be set before it. The pixel is read right
        // after the call.
        pButton->SetBitmap(&face, 0, 0, c.bHighlightFrame, c.bPressedFrame);
        EXPECT_EQ(m_screen.m_pDrawingSurface->m_pSurface->pixel(120, 110),
                  static_cast<uint16_t>(face.ColorMatch(looks[c.nLook])))
            << c.bHighlightFrame << c.bPressedFrame << int(c.bPressed) << int(c.bHighlighted);
    }
    // Hidden, it draws nothing.
    m_screen.m_pDrawingSurface->Fill(0);
    pButton->m_bVisible = 0;
    pButton->Draw();
    EXPECT_EQ(m_screen.m_pDrawingSurface->m_pSurface->pixel(120, 110), 0);
}

TEST_F(Controls, ACaptionButtonWiderThanItsFaceDrawsItsLookEndToEnd)
{
    // Two looks of 40 side by side (released red, pressed blue), each with
    // ends of its own colour; buttons of the look's width and wider.
    CXSurface face;
    ASSERT_TRUE(face.Create(80, 20, false, true));
    const COLORREF crReleased = plat::RGB(255, 0, 0), crPressed = plat::RGB(0, 0, 255), crEnd = plat::RGB(0, 255, 0);
    plat::DeviceContext* pDC = face.m_pSurface->getDC();
    for (const auto& [nLeft, crFill] : {std::pair{0, crReleased}, std::pair{40, crPressed}}) {
        // The order matters: the fill covers the whole look first, then the two ends of 4 pixels
        // go over it at its left and right.
        for (const auto& [x, nWidth, cr] :
             {std::tuple{nLeft, 40, crFill}, std::tuple{nLeft, 4, crEnd}, std::tuple{nLeft + 36, 4, crEnd}}) {
            plat::Brush* pBrush = plat::Brush::createSolid(cr);
            pDC->fillRect({x, 0, x + nWidth, 20}, pBrush);
            delete pBrush;
        }
    }
    face.m_pSurface->releaseDC(pDC);
    const auto colour = [&](COLORREF cr) { return static_cast<uint16_t>(face.ColorMatch(cr)); };
    // The look's own width, one pixel more, just under two looks, and more than four.
    for (int nWidth : {40, 41, 77, 170}) {
        auto* pButton =
            static_cast<CXButton*>(m_screen.AddControlXYWH(XCONTROL_BUTTON, 100, 100, nWidth, 20, 70, nullptr));
        for (bool bPressed : {false, true}) {
            // Clearing first keeps the previous state's pixels from passing for this one's, and
            // lets the check past the right end expect 0.
            m_screen.m_pDrawingSurface->Fill(0);
            pButton->m_bPressed = bPressed ? 1 : 0;
            pButton->SetToggleTextID(&face, 0, 0);
            const plat::Surface& drawn = *m_screen.m_pDrawingSurface->m_pSurface;
            const uint16_t wFill = colour(bPressed ? crPressed : crReleased);
            const std::string trace = std::to_string(nWidth) + (bPressed ? " pressed" : " released");
            EXPECT_EQ(drawn.pixel(100, 110), colour(crEnd)) << trace << ": the left end";
            EXPECT_EQ(drawn.pixel(100 + nWidth - 1, 110), colour(crEnd)) << trace << ": the right end";
            // Between the ends each pixel must have the fill colour. If the face were repeated
            // whole, its end colour would turn up at the seams.
            for (int x = 4; x < nWidth - 4; ++x)
                ASSERT_EQ(drawn.pixel(100 + x, 110), wFill) << trace << " at " << x;
            EXPECT_EQ(drawn.pixel(100 + nWidth, 110), 0) << trace << ": nothing past the button";
        }
        m_screen.RemoveControlByID(70);
    }
}

TEST_F(Controls, ALabelCutsAWideTextAndShowsItWholeAsItsTooltip)
{
    plat::Font* pFont = plat::Font::create(14, 400, "Arial");
    ASSERT_NE(pFont, nullptr);
    auto* pLabel = static_cast<CXStatic*>(m_screen.AddControlXYWH(XCONTROL_STATIC, 10, 10, 60, 18, 1, nullptr));
    // The font has to be in place before SetText, which decides by the text's width whether to cut
    // it.
    pLabel->m_hFont = pFont;
    char szTip[TOOLTIP_TEXT_SIZE] = {};
    pLabel->SetText("Short");
    EXPECT_EQ(pLabel->m_bCut, 0);
    pLabel->GetToolTipText(szTip);
    // A label that is not cut leaves the tooltip buffer alone, so it keeps its initial empty text.
    EXPECT_STREQ(szTip, "");
    pLabel->SetText("%s and %d more words", "A text", 5);
    EXPECT_EQ(pLabel->m_bCut, 1);
    pLabel->GetToolTipText(szTip);
    EXPECT_STREQ(szTip, "A text and 5 more words");
    pLabel->SetText("%s", std::string(200, 'y').c_str());
    EXPECT_EQ(std::string(pLabel->Text()), std::string(STATIC_TEXT_SIZE - 1, 'y'));
    // The label holds a bare pointer to the font, so it is removed before the font is deleted. The
    // argument is a position and not an ID.
    m_screen.RemoveControl(0);
    delete pFont;
}

TEST_F(Controls, OnlyAClickableLabelReportsClicksAndChangesThePointer)
{
    auto* pLabel = static_cast<CXStatic*>(m_screen.AddControlXYWH(XCONTROL_STATIC, 10, 10, 60, 18, 3, nullptr));
    // The pointer flag has no effect by itself: until the label is clickable, no pointer change
    // and no click is reported.
    pLabel->m_bPointer = 1;
    m_screen.OnMouseMove(0, 20, 15);
    ClickAt(20, 15);
    pLabel->OnLButtonDblClk(0, 5, 5);
    m_screen.OnMouseMove(0, 200, 200);
    EXPECT_TRUE(m_screen.events.empty());
    EXPECT_TRUE(g_PointerKinds.empty());

    pLabel->m_bClickable = 1;
    m_screen.OnMouseMove(0, 20, 15);
    EXPECT_EQ(pLabel->m_bHover, 1);
    ClickAt(20, 15);
    pLabel->OnLButtonDblClk(0, 5, 5);
    m_screen.OnMouseMove(0, 200, 200);
    EXPECT_EQ(pLabel->m_bHover, 0);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"clicked 3", "double 3"}));
    // Entering the label sets pointer 1 and leaving it sets 0. The click in between adds no
    // change.
    EXPECT_EQ(g_PointerKinds, (std::vector<int>{1, 0}));
}

TEST_F(Controls, AlignedImagesSitLeftRightOrCentredAndOtherAlignmentsAddNone)
{
    CXSurface sheet;
    ASSERT_TRUE(sheet.Create(12, 13, false, true));
    CXAnimation image;
    image.Setup(&sheet, 12, 13, 0, 0, 1, 1);
    auto* pLabel = static_cast<CXStatic*>(m_screen.AddControlXYWH(XCONTROL_STATIC, 10, 20, 100, 24, 1, nullptr));
    struct Case {
        int nAlignment;
        int x;  // in the owner's coordinates; -1 none
    };
    // The margin is 5 pixels: left gives 10 + 5 = 15, right gives 10 + 100 - 12 - 5 = 93, centred
    // gives 10 + 50 - 6 = 54. Vertically the image is centred: 20 + (24 - 13) / 2 = 25.
    for (const Case& c : {Case{0, 15}, Case{2, 10 + 100 - 12 - 5}, Case{6, 10 + 50 - 6}, Case{1, -1}}) {
        // Each call replaces the image set before it, so the list holds one entry at most, and
        // none after an alignment that is not handled.
        pLabel->SetAlignedImage(&image, c.nAlignment);
        if (c.x < 0) {
            EXPECT_TRUE(pLabel->Images().empty());
            continue;
        }
        ASSERT_EQ(pLabel->Images().size(), 1u);
        EXPECT_EQ(pLabel->Images()[0].x, c.x) << c.nAlignment;
        EXPECT_EQ(pLabel->Images()[0].y, 25);
        EXPECT_EQ(pLabel->Images()[0].bOverlay, 1);
    }
}

class ScrollBars : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        m_pLines = static_cast<Lines*>(m_screen.AddControl(new Lines, 0, 10, 10, 100, 170, 50, nullptr));
        // A track of 100 pixels from y 30 between its arrows.
        m_pBar = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 100, 30, 116, 130, 60, nullptr));
        // IDs 61 and 62 go to the up and down arrows, each 16 pixels high, placed outside the
        // track: 14 to 30 above it and 130 to 146 below.
        m_pBar->Create(61, 62, 16, false, 0);
        // The same object is passed twice, once as the control that gets the keys and the focus,
        // and once as the scroll target.
        m_pBar->SetLinkedControl(m_pLines, m_pLines);
        m_pLines->pBar = m_pBar;
        m_pBar->SetRange(0, m_pLines->nCount - m_pLines->nVisible);
        m_pBar->Show(true, false);
    }
    Lines* m_pLines = nullptr;
    CXScrollBar* m_pBar = nullptr;
};

TEST_F(ScrollBars, ArrowsScrollALineAClickAndRepeatWhileHeld)
{
    ASSERT_NE(m_pBar->DownButton(), nullptr);
    EXPECT_EQ(m_pBar->DownButton()->m_nTop, 130);
    EXPECT_EQ(m_pBar->UpButton()->m_nBottom, 30);
    ClickAt(105, 135);
    EXPECT_EQ(m_pLines->nFirst, 1);
    EXPECT_EQ(m_pBar->GetPos(), 1);
    Press(105, 135);
    // One millisecond past the first delay of 250. The next delay is 20 shorter, hence 231 further
    // down.
    g_dwNow += 251;
    m_screen.OnPaint();
    EXPECT_EQ(m_pLines->nFirst, 2);
    g_dwNow += 231;
    m_screen.OnPaint();
    EXPECT_EQ(m_pLines->nFirst, 3);
    // The release is the click of the press.
    Release(105, 135);
    EXPECT_EQ(m_pLines->nFirst, 4);
    ClickAt(105, 20);
    EXPECT_EQ(m_pLines->nFirst, 3);
    // A sub-control, shown by its bar only.
    m_pBar->Show(false, false);
    m_screen.ShowAllControls(true);
    EXPECT_EQ(m_pBar->m_bVisible, 0);
    EXPECT_EQ(m_pBar->DownButton()->m_bVisible, 0);
    // An arrow the screen removed is left alone.
    m_screen.RemoveControlByID(62);
    // The down arrow no longer exists, so showing and moving the bar must not touch it. The up
    // arrow still follows, to 40 - 16 = 24.
    m_pBar->Show(true, false);
    m_pBar->Move(100, 40, 16, 100, false);
    EXPECT_EQ(m_pBar->UpButton()->m_nTop, 24);
}

TEST_F(ScrollBars, HoldingTheTrackPagesTowardsThePressOnEveryFrame)
{
    m_pLines->ScrollToLine(20);
    ASSERT_GT(m_pBar->ThumbTop(), 60);
    Press(108, 40);
    m_screen.OnPaint();
    m_screen.OnPaint();
    Release(108, 40);
    // This third paint comes after the release and must add no key.
    m_screen.OnPaint();
    EXPECT_EQ(m_pLines->keys, (std::vector<uint32_t>{plat::VK_PRIOR, plat::VK_PRIOR}));
    m_pLines->keys.clear();
    Press(108, 128);
    m_screen.OnPaint();
    Release(108, 128);
    EXPECT_EQ(m_pLines->keys, std::vector<uint32_t>{plat::VK_NEXT});
    // The focus goes to the linked lines and not to the bar that was pressed.
    EXPECT_EQ(m_screen.m_pFocused, m_pLines);
}

TEST_F(ScrollBars, DraggingTheThumbScrollsInProportionUpToTheLastFullView)
{
    // Ten of forty lines in view: a 25-pixel thumb with 75 pixels to travel.
    EXPECT_EQ(m_pBar->ThumbBottom() - m_pBar->ThumbTop(), 25);
    Press(108, 35);
    m_screen.OnMouseMove(0, 108, 35 + 30);
    EXPECT_EQ(m_pLines->nFirst, 12);
    m_screen.OnMouseMove(0, 108, 400);
    EXPECT_EQ(m_pLines->nFirst, 30);
    EXPECT_EQ(m_pBar->ThumbBottom(), 130);
    Release(108, 400);
    // One begin for the press, one scroll for each move and one end for the release.
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"begin 60", "scroll 60", "scroll 60", "end 60"}));
    EXPECT_EQ(m_screen.m_pCaptured, nullptr);
}

TEST_F(ScrollBars, AtTheLastFullViewTheThumbMeetsTheTrackBottomWhateverTheRangeSays)
{
    // A list tells its bar all its lines as the range, not the last first line.
    m_pBar->SetRange(0, m_pLines->nCount);
    m_pLines->ScrollToLine(30);
    EXPECT_EQ(m_pBar->ThumbBottom(), 130);
    m_pLines->ScrollToLine(15);
    EXPECT_EQ(m_pBar->ThumbTop(), 30 + 75 / 2);
    // Dragging to the bottom and letting go leaves it there.
    Press(108, m_pBar->ThumbTop() + 2);
    m_screen.OnMouseMove(0, 108, 400);
    Release(108, 400);
    EXPECT_EQ(m_pLines->nFirst, 30);
    EXPECT_EQ(m_pBar->ThumbBottom(), 130);
}

TEST_F(ScrollBars, WithEveryLineInViewTheThumbFillsTheTrackAndDoesNotMove)
{
    m_pLines->nCount = 8;
    // The bar is not told of the new line count, and setting the position makes it work out the
    // thumb again.
    m_pBar->SetPos(0, true);
    EXPECT_EQ(m_pBar->ThumbTop(), 30);
    EXPECT_EQ(m_pBar->ThumbBottom(), 130);
    Press(108, 60);
    // The thumb is as long as the track, which leaves no travel to turn into lines, so the drag
    // changes nothing.
    m_screen.OnMouseMove(0, 108, 120);
    Release(108, 120);
    EXPECT_EQ(m_pLines->nFirst, 0);
    EXPECT_EQ(m_pBar->GetPos(), 0);
}

TEST_F(ScrollBars, ABarWithoutArrowsAndAnUnknownButtonId)
{
    const int nCount = m_screen.GetControlCount();
    auto* pBare = static_cast<CXScrollBar*>(m_screen.AddControl(XCONTROL_SCROLLBAR, 200, 30, 216, 130, 70, nullptr));
    // An arrow size of 0 makes no arrow buttons, so the control count grows by the bar alone.
    pBare->Create(71, 72, 0, false, 0);
    EXPECT_EQ(m_screen.GetControlCount(), nCount + 1);
    EXPECT_EQ(pBare->UpButton(), nullptr);
    LogCapture log;
    m_pBar->OnScrollButton(99);
    EXPECT_TRUE(log.Contains("Unknown scroll button clicked!"));
    EXPECT_EQ(m_pLines->nFirst, 0);
}

class Sliders : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        ASSERT_TRUE(m_sheet.Create(32, 18, false, true));
        // The sheet of 32 pixels holds four thumb frames side by side, each 8 wide and 18 high.
        m_thumb.Setup(&m_sheet, 8, 18, 0, 0, 4, 4);
        // A track from x 100 to 300 at y 50.
        m_pSlider = static_cast<CXSlider*>(m_screen.AddControl(XCONTROL_SLIDER, 100, 41, 300, 59, 80, nullptr));
        m_pSlider->SetUp(&m_thumb);
        m_pSlider->SetRange(0, 20);
    }
    CXSurface m_sheet;
    CXAnimation m_thumb;
    CXSlider* m_pSlider = nullptr;
};

TEST_F(Sliders, SetPosClampsAndPlacesTheThumbOnTheTrack)
{
    // The control grows by half a thumb, 4 pixels, on each side, so that the thumb can be pressed
    // in full at both ends of the track.
    EXPECT_EQ(m_pSlider->m_nLeft, 96);
    EXPECT_EQ(m_pSlider->m_nRight, 304);
    m_pSlider->SetPos(-5);
    EXPECT_EQ(m_pSlider->GetValue(), 0);
    EXPECT_EQ(m_pSlider->ThumbX(), 100);
    m_pSlider->SetPos(5);
    // 5 of 20 along the 200 pixels of track is 50, counted from x 100.
    EXPECT_EQ(m_pSlider->ThumbX(), 150);
    m_pSlider->SetPos(99);
    EXPECT_EQ(m_pSlider->ThumbX(), 300);
    // An empty range keeps the thumb at the left.
    m_pSlider->SetRange(7, 7);
    // The value is clamped to 7. With no span to divide by, the thumb goes to the left end.
    m_pSlider->SetPos(9);
    EXPECT_EQ(m_pSlider->GetValue(), 7);
    EXPECT_EQ(m_pSlider->ThumbX(), 100);
}

TEST_F(Sliders, OnlyAPressOnTheThumbDragsAndTheEndsHold)
{
    m_pSlider->SetPos(5);
    // The thumb is centred on 150 and 8 wide, so x 170 is on the track but misses it. Such a press
    // neither jumps nor starts a drag.
    Press(170, 50);
    m_screen.OnMouseMove(0, 250, 50);
    Release(250, 50);
    EXPECT_EQ(m_pSlider->GetValue(), 5);
    EXPECT_EQ(m_pSlider->ThumbX(), 150);
    EXPECT_TRUE(m_screen.events.empty());

    Press(152, 50);
    m_screen.OnMouseMove(0, 250, 50);
    // x 250 is three quarters of the way from 100 to 300, and so 15 of 20.
    EXPECT_EQ(m_pSlider->GetValue(), 15);
    m_screen.OnMouseMove(0, 390, 50);
    EXPECT_EQ(m_pSlider->GetValue(), 20);
    EXPECT_EQ(m_pSlider->ThumbX(), 300);
    Release(390, 50);
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"begin 80", "scroll 80", "scroll 80", "end 80"}));
    EXPECT_EQ(m_screen.m_pCaptured, nullptr);
}

TEST_F(Sliders, TheThumbFrameStaysWithinTheAnimation)
{
    for (const bool bFollow : {true, false}) {
        m_pSlider->m_bFramesFollowPosition = bFollow ? 1 : 0;
        // Runs from 10 pixels before the track to 10 past its end, so that frames worked out from
        // a place outside the track are covered too.
        for (int x = 90; x <= 310; x += 7) {
            m_pSlider->MoveThumb(x);
            EXPECT_GE(m_pSlider->Frame(), 0);
            EXPECT_LT(m_pSlider->Frame(), 4);
        }
    }
    // Following the place, the left end shows the first frame and the
    // frames run backwards along the track.
    m_pSlider->m_bFramesFollowPosition = 1;
    m_pSlider->MoveThumb(100);
    EXPECT_EQ(m_pSlider->Frame(), 0);
    m_pSlider->MoveThumb(160);
    EXPECT_EQ(m_pSlider->Frame(), 3);
}

}  // namespace

namespace {

class TitledPopup : public CXPopup {
public:
    TitledPopup() { SetClientRect(100, 100, 200, 120); }
    std::vector<uint32_t> clicks;
    void OnClicked(uint32_t dwID) override
    {
        // The base handler must still run, since the test also checks m_dwResultID after the
        // click.
        CXPopup::OnClicked(dwID);
        clicks.push_back(dwID);
    }
};

TEST(PopupTitleButtons, SitAtTheTopRightAndADisabledOneTakesNoClick)
{
    // This test has no fixture, so it clears the shared popup stack itself.
    CXPopup::ResetStack();
    TitledPopup popup;
    ASSERT_TRUE(popup.Open());
    // The first flag is for the close button and the second for the help button. A false flag
    // still creates the button, but hidden.
    popup.AddCloseButton(false, true);
    CXControl* pHelp = popup.FindControl(POPUP_HELP_BUTTON_ID);
    CXControl* pClose = popup.FindControl(POPUP_CLOSE_BUTTON_ID);
    ASSERT_NE(pHelp, nullptr);
    ASSERT_NE(pClose, nullptr);
    EXPECT_EQ(pHelp->m_nLeft, 200 - 26);
    // Close stands at 156 and help at 174, so buttons of 16 pixels leave a gap of 2 between them
    // and 10 at the right edge.
    EXPECT_EQ(pClose->m_nLeft, 200 - 44);
    EXPECT_EQ(pHelp->m_nTop, 9);
    EXPECT_EQ(pHelp->Width(), 16);
    EXPECT_EQ(pClose->m_bVisible, 0);
    // Popup point (160,12) is where the hidden close button stands. The second pair, at (180,12),
    // hits the help button.
    popup.OnLButtonDown(0, 200 - 40, 12);
    popup.OnLButtonUp(0, 200 - 40, 12);
    EXPECT_TRUE(popup.clicks.empty());
    popup.OnLButtonDown(0, 200 - 20, 12);
    popup.OnLButtonUp(0, 200 - 20, 12);
    EXPECT_EQ(popup.clicks, std::vector<uint32_t>{POPUP_HELP_BUTTON_ID});
    EXPECT_EQ(popup.m_dwResultID, POPUP_HELP_BUTTON_ID);

    // Below a keyed title strip they sit lower.
    popup.m_bKeyedTitleStrip = 1;
    // The old buttons go first, so that FindControl below returns the newly placed ones and not
    // those at the old height.
    popup.RemoveControlByID(POPUP_HELP_BUTTON_ID);
    popup.RemoveControlByID(POPUP_CLOSE_BUTTON_ID);
    popup.AddCloseButton(true, true);
    EXPECT_EQ(popup.FindControl(POPUP_CLOSE_BUTTON_ID)->m_nTop, 34);
    EXPECT_EQ(popup.FindControl(POPUP_CLOSE_BUTTON_ID)->m_bVisible, 1);
    popup.Close();
}

}  // namespace

TEST(ControlIdRuns, AnIdCountsFromTheFirstOfItsRunAndOthersAreNone)
{
    constexpr uint32_t kFirst = 500;
    constexpr int kCount = 4;
    const struct {
        uint32_t dwID;
        int nIndex;
    } cases[] = {{kFirst, 0}, {kFirst + 3, 3}, {kFirst + 4, -1}, {kFirst - 1, -1}, {0, -1}, {0xFFFFFFFF, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(IndexInIdRun(c.dwID, kFirst, kCount), c.nIndex) << c.dwID;
    // An empty run has no members, so even its first ID gives -1.
    EXPECT_EQ(IndexInIdRun(kFirst, kFirst, 0), -1);
}
