// The edit control and its popup: what typing, keys and spin clicks do to the
// text, what reaches the owner, and what is drawn.
#include "../shell/LogCapture.h"
#include "PngPicture.h"

#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/CXEdit.h"
#include "xframework/CXEditPopup.h"
#include "xframework/DrawingFunctions.h"

#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/Messages.h"
#include "platform/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The recorder set in SetUp is a lambda without captures, so it can write only to something with
// static storage. SetUp empties the list, since it lives on from test to test.
std::vector<int> g_PointerKinds;

// An owner that records what its controls tell it, in the order it comes. It stands at 100, 50 so
// that display and client coordinates differ and a mix-up between them shows.
class EditScreen : public CXClient {
public:
    EditScreen() { SetClientRect(100, 50, 300, 200); }
    void OnClicked(uint32_t dwID) override { events.push_back("clicked " + std::to_string(dwID)); }
    void OnEditChange(CXControl* pEdit) override
    {
        // The text is copied at the moment of the notice, so the record shows what the owner would
        // have read then and not what the edit holds later.
        events.push_back("change " + std::string(static_cast<CXEdit*>(pEdit)->Text()));
    }
    void OnEditEnd(uint32_t dwID) override { events.push_back("end " + std::to_string(dwID)); }
    void OnListNotify(uint32_t dwID) override { events.push_back("notify " + std::to_string(dwID)); }
    std::vector<std::string> events;
};

class Edits : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_PointerKinds.clear();
        g_pfnSetMousePointer = [](int nKind, int, int) { g_PointerKinds.push_back(nKind); };
        m_pFont.reset(plat::Font::create(14, 400, "Arial"));
        ASSERT_NE(m_pFont, nullptr);
        // A grey background, so that the frame and the shading show.
        m_screen.m_pBackground = new CXSurface;
        ASSERT_TRUE(m_screen.m_pBackground->Create(m_screen.Width(), m_screen.Height(), false, true));
        // The device context must be given back before the surface is used again, and the grey
        // must be in place before OnInitDialog, as the screen's drawing starts from this
        // background.
        plat::DeviceContext* pDC = m_screen.m_pBackground->m_pSurface->getDC();
        DrawFilledRect(pDC, 0, 0, m_screen.Width(), m_screen.Height(), plat::RGB(96, 96, 96));
        m_screen.m_pBackground->m_pSurface->releaseDC(pDC);
        m_screen.OnInitDialog();
    }
    void TearDown() override
    {
        m_screen.OnDestroy();
        // The pointer hook and the separator option are global; left set, they would change the
        // outcome of whichever test runs next.
        g_pfnSetMousePointer = nullptr;
        SetNumberSeparatorOption(0);
    }
    // Adds an edit with ID 7 at 20, 30, by default 200 wide and 18 high, so its frame runs to 220,
    // 48. Earlier edits stay on the screen unless the test removes them.
    CXEdit* Edit(int nMaxLength, bool bNumeric, int nWidth = 200)
    {
        auto* pEdit = static_cast<CXEdit*>(m_screen.AddControlXYWH(XCONTROL_EDIT, 20, 30, nWidth, 18, 7, nullptr));
        pEdit->m_hFont = m_pFont.get();
        // Digits stay allowed; only letters and other characters are shut out. The separators seen
        // in a number are put in by the edit itself.
        if (bNumeric) {
            pEdit->m_bAllowLetters = 0;
            pEdit->m_bAllowOthers = 0;
        }
        pEdit->SetMaxLength(nMaxLength);
        return pEdit;
    }
    static void Type(CXEdit* pEdit, const std::string& keys)
    {
        // The cast to an unsigned byte keeps a character above 127 from turning into a huge code
        // through sign extension. The characters go straight to the edit, so it needs no focus.
        for (char c : keys)
            pEdit->OnChar(static_cast<uint8_t>(c), 1, 0);
    }
    uint16_t DrawnPixel(int x, int y) const { return m_screen.m_pDrawingSurface->m_pSurface->pixel(x, y); }
    // Turns a colour into the 16-bit value this surface stores, so it can be compared with
    // DrawnPixel. A COLORREF has red in its lowest byte, so 0x0000FFFF is yellow.
    uint16_t Colour(COLORREF cr) const { return static_cast<uint16_t>(m_screen.m_pDrawingSurface->ColorMatch(cr)); }
    std::unique_ptr<plat::Font> m_pFont;
    EditScreen m_screen;
};

TEST_F(Edits, TypingANumberKeepsItsSeparatorsAndTheCaretAfterTheLastDigit)
{
    CXEdit* pEdit = Edit(20, true);
    Type(pEdit, "1234567");
    EXPECT_STREQ(pEdit->Text(), "1,234,567");
    EXPECT_EQ(pEdit->Caret(), 9u);

    // Editing in the middle: the caret stays after the same digit.
    pEdit->OnKeyDown(plat::VK_HOME, 1, 0);
    // Home and one step right put the caret after the 1. The 9 typed there regroups the number and
    // moves the separators, so the test looks at the digit before the caret.
    pEdit->OnKeyDown(plat::VK_RIGHT, 1, 0);
    Type(pEdit, "9");
    EXPECT_STREQ(pEdit->Text(), "19,234,567");
    EXPECT_EQ(pEdit->Text()[pEdit->Caret() - 1], '9');
    pEdit->OnChar(plat::VK_BACK, 1, 0);
    EXPECT_STREQ(pEdit->Text(), "1,234,567");
    EXPECT_EQ(pEdit->Caret(), 1u);
    // With the caret at 1, Delete takes the comma; regrouping the same seven digits puts it back,
    // so the text is unchanged.
    pEdit->OnKeyDown(plat::VK_DELETE, 1, 0);
    EXPECT_STREQ(pEdit->Text(), "1,234,567") << "the separator goes and comes back";
    pEdit->OnKeyDown(plat::VK_RIGHT, 1, 0);
    // The step right has passed the comma, so Delete now takes the 2. Six digits are left and the
    // first group grows to three: 134,567.
    pEdit->OnKeyDown(plat::VK_DELETE, 1, 0);
    EXPECT_STREQ(pEdit->Text(), "134,567");

    // Money under a Currency option with other separators.
    CXEdit* pMoney = static_cast<CXEdit*>(m_screen.AddControlXYWH(XCONTROL_EDIT, 20, 60, 200, 18, 8, nullptr));
    pMoney->m_bAllowLetters = pMoney->m_bAllowOthers = 0;
    pMoney->m_bMoney = 1;
    pMoney->SetMaxLength(12);
    SetNumberSeparatorOption(1);
    Type(pMoney, "2500000");
    EXPECT_STREQ(pMoney->Text(), "2.500.000");

    // A number that is no amount keeps its digits together.
    CXEdit* pYear = static_cast<CXEdit*>(m_screen.AddControlXYWH(XCONTROL_EDIT, 20, 90, 200, 18, 9, nullptr));
    pYear->m_bAllowLetters = pYear->m_bAllowOthers = 0;
    // Without grouping the year stays 1960 and not 1,960. The fifth digit is refused by the
    // maximum length of four.
    pYear->m_bGrouped = 0;
    pYear->SetMaxLength(4);
    Type(pYear, "19605");
    EXPECT_STREQ(pYear->Text(), "1960");
    EXPECT_EQ(pYear->ReadNumber(), 1960);
}

// A number edit showing nought, its caret after it, takes a typed digit in
// the nought's place; a text edit, or a caret before the nought, keeps it.
TEST_F(Edits, ADigitTypedAfterANoughtTakesItsPlace)
{
    // Only a lone nought with the caret behind it gives way. After "0", the 2 of 25000 replaces it
    // and the rest is added as usual; the nought in "10" stays, giving 103.
    const struct {
        const char* pszCase;
        bool bNumeric;
        const char* pszStart;
        bool bCaretAtStart;
        const char* pszKeys;
        const char* pszText;
    } cases[] = {
        {"a digit after nought", true, "0", false, "3", "3"},
        {"a number typed after nought", true, "0", false, "25000", "25,000"},
        {"nought after nought", true, "0", false, "0", "0"},
        {"a digit after ten", true, "10", false, "3", "103"},
        {"a digit before nought", true, "0", true, "3", "30"},
        {"a text edit", false, "0", false, "3", "03"},
    };
    for (const auto& c : cases) {
        CXEdit* pEdit = Edit(10, c.bNumeric);
        pEdit->SetText("%s", c.pszStart);
        if (c.bCaretAtStart)
            pEdit->OnKeyDown(plat::VK_HOME, 1, 0);
        Type(pEdit, c.pszKeys);
        EXPECT_STREQ(pEdit->Text(), c.pszText) << c.pszCase;
        // The caret ends behind the last typed character. With Home pressed first, "0" becomes
        // "30" and the caret is at 1, one short of the end.
        EXPECT_EQ(pEdit->Caret(), std::strlen(c.pszText) - (c.bCaretAtStart ? 1 : 0)) << c.pszCase;
    }
}

TEST_F(Edits, CharactersAreTakenByKindAndOnlyWhileTheyFit)
{
    // Each of the first three cases lets a single kind through, so the same keys show what belongs
    // to it: the space and the minus count as neither letters nor digits.
    struct Case {
        uint8_t bLetters, bDigits, bOthers;
        const char* pszTyped;
        const char* pszKept;
    };
    const Case cases[] = {
        {0, 1, 0, "a1 -B2", "12"},
        {1, 0, 0, "a1 -B2", "aB"},
        {0, 0, 1, "a1 -B2", " -"},
        {1, 1, 1, "a1 -B2", "a1 -B2"},
    };
    for (const Case& c : cases) {
        CXEdit* pEdit = Edit(20, false);
        pEdit->m_bAllowLetters = c.bLetters;
        pEdit->m_bAllowDigits = c.bDigits;
        pEdit->m_bAllowOthers = c.bOthers;
        Type(pEdit, c.pszTyped);
        EXPECT_STREQ(pEdit->Text(), c.pszKept) << c.pszTyped;
        // The edit is the screen's only control, so it is at index 0; removing it lets the next
        // case start with an empty screen.
        m_screen.RemoveControl(0);
    }

    // The most characters typing may reach.
    CXEdit* pShort = Edit(4, false);
    Type(pShort, "abcdefg");
    EXPECT_STREQ(pShort->Text(), "abcd");
    m_screen.RemoveControl(0);

    // A box full to its width refuses more though the text is short.
    CXEdit* pNarrow = Edit(50, false, 40);
    Type(pNarrow, std::string(50, 'W'));
    const std::string kept = pNarrow->Text();
    // How many letters fit depends on the font, so only the bounds are checked. Fewer than 50
    // means that the width of 40, and not the maximum length, stopped the typing.
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 50u);
    EXPECT_EQ(pNarrow->Caret(), kept.size());
}

TEST_F(Edits, AScrollingBoxTakesTextPastItsWidthAndKeepsTheCaretInside)
{
    CXEdit* pEdit = Edit(50, false, 40);
    pEdit->m_bScrolls = 1;
    Type(pEdit, std::string(50, 'W'));
    EXPECT_EQ(std::string(pEdit->Text()), std::string(50, 'W'));
    // CaretX answers in display coordinates, so the screen's own place is added to the edges of
    // the box.
    const int nBoxLeft = m_screen.m_nLeft + pEdit->m_nLeft, nBoxRight = m_screen.m_nLeft + pEdit->m_nRight;
    // The caret stays inside the box wherever the keys take it.
    const struct {
        uint32_t key;
        uint32_t nCaret;
    } moves[] = {{plat::VK_HOME, 0}, {plat::VK_END, 50}, {plat::VK_LEFT, 49}, {plat::VK_HOME, 0}, {plat::VK_RIGHT, 1}};
    // The caret starts at 50, after the last W. Going to the start and to the end makes the text
    // scroll both ways, and a step left or right checks that a small move keeps the caret in view.
    for (const auto& move : moves) {
        pEdit->OnKeyDown(move.key, 1, 0);
        EXPECT_EQ(pEdit->Caret(), move.nCaret) << move.key;
        EXPECT_GE(pEdit->CaretX(), nBoxLeft) << move.key;
        EXPECT_LE(pEdit->CaretX(), nBoxRight) << move.key;
    }
    // At the start the first letters are shown: the caret after one letter
    // is one letter's width in.
    EXPECT_LT(pEdit->CaretX(), nBoxLeft + 20);
    // Emptied, the box shows its start again.
    pEdit->OnKeyDown(plat::VK_END, 1, 0);
    for (int i = 0; i < 50; ++i)
        pEdit->OnChar(plat::VK_BACK, 1, 0);
    EXPECT_STREQ(pEdit->Text(), "");
    // The 2 is the gap between the box's edge and its first letter. A scroll position left over
    // from the long text would put the caret somewhere else.
    EXPECT_EQ(pEdit->CaretX(), nBoxLeft + 2);
}

TEST_F(Edits, CaretKeysStopAtTheEndsAndReadOnlyIgnoresInput)
{
    CXEdit* pEdit = Edit(20, false);
    pEdit->SetText("%s", "abc");
    pEdit->OnKeyDown(plat::VK_RIGHT, 1, 0);
    EXPECT_EQ(pEdit->Caret(), 3u);
    pEdit->OnKeyDown(plat::VK_HOME, 1, 0);
    const int nCaretXAtStart = pEdit->CaretX();
    pEdit->OnKeyDown(plat::VK_LEFT, 1, 0);
    // Left and Backspace at the start have nothing to act on: the caret stays at 0 instead of
    // wrapping round, which matters as it is unsigned.
    pEdit->OnChar(plat::VK_BACK, 1, 0);
    EXPECT_EQ(pEdit->Caret(), 0u);
    EXPECT_STREQ(pEdit->Text(), "abc");
    // The caret's screen x counts the owner's place on the display.
    EXPECT_EQ(nCaretXAtStart, m_screen.m_nLeft + pEdit->m_nLeft + 2);
    pEdit->OnKeyDown(plat::VK_END, 1, 0);
    EXPECT_EQ(pEdit->Caret(), 3u);
    EXPECT_GT(pEdit->CaretX(), nCaretXAtStart);

    m_screen.events.clear();
    pEdit->m_bReadOnly = 1;
    Type(pEdit, "xyz");
    pEdit->OnChar(plat::VK_BACK, 1, 0);
    pEdit->OnKeyDown(plat::VK_HOME, 1, 0);
    pEdit->OnKeyDown(plat::VK_DELETE, 1, 0);
    // Over a read-only edit the pointer keeps its shape, so the recorder must stay empty; the same
    // move over a writable one records kind 2, and leaving records 0.
    pEdit->OnMouseMove(0, 1, 1);
    EXPECT_STREQ(pEdit->Text(), "abc");
    EXPECT_EQ(pEdit->Caret(), 3u);
    EXPECT_TRUE(m_screen.events.empty());
    EXPECT_TRUE(g_PointerKinds.empty());
    pEdit->m_bReadOnly = 0;
    pEdit->OnMouseMove(0, 1, 1);
    pEdit->OnMouseLeave();
    EXPECT_EQ(g_PointerKinds, (std::vector<int>{2, 0}));
}

// A chosen text gives way to the first character typed, Backspace or
// Delete; a caret key lets it go and the text stays to be added to.
TEST_F(Edits, AChosenTextIsReplacedByTypingAndLetGoByACaretKey)
{
    struct Step {
        bool bKey;  // OnKeyDown, else OnChar
        uint32_t code;
    };
    // Backspace and Tab arrive as characters, Delete, Home and End as key presses. Tab is here
    // because it must leave the choice standing: the x typed after it still replaces the whole
    // name.
    const Step kTyped{false, 'x'}, kBack{false, plat::VK_BACK}, kTab{false, plat::VK_TAB};
    const Step kDelete{true, plat::VK_DELETE}, kHome{true, plat::VK_HOME}, kEnd{true, plat::VK_END};
    // Two typed letters give "xx": the first replaces the name and ends the choice, the second is
    // added. End followed by Backspace takes one letter only, leaving "nam".
    const struct {
        std::vector<Step> steps;
        const char* pszText;
        uint32_t nCaret;
    } kCases[] = {
        {{kTyped}, "x", 1},        {{kTyped, kTyped}, "xx", 2}, {{kBack}, "", 0},          {{kDelete}, "", 0},
        {{kTab, kTyped}, "x", 1},  {{kHome, kTyped}, "xname", 1}, {{kEnd, kBack}, "nam", 3}, {{kEnd, kTyped}, "namex", 5},
    };
    CXEdit* pEdit = Edit(10, false);
    for (const auto& test : kCases) {
        // The text is set before it is chosen, since SetText lets a choice go.
        pEdit->SetText("%s", "name");
        pEdit->ChooseAll();
        ASSERT_TRUE(pEdit->IsAllChosen());
        for (const Step& step : test.steps)
            step.bKey ? pEdit->OnKeyDown(step.code, 1, 0) : pEdit->OnChar(step.code, 1, 0);
        EXPECT_STREQ(pEdit->Text(), test.pszText);
        EXPECT_EQ(pEdit->Caret(), test.nCaret) << test.pszText;
        EXPECT_FALSE(pEdit->IsAllChosen()) << test.pszText;
    }
    // The owner hears of the text that replaced the chosen one.
    pEdit->SetText("%s", "name");
    pEdit->ChooseAll();
    m_screen.events.clear();
    Type(pEdit, "x");
    // One notice for the whole replacement: the owner never sees the empty text between the
    // removal and the new letter.
    EXPECT_EQ(m_screen.events, (std::vector<std::string>{"change x"}));
    // New text lets the choice go; an empty text has nothing to choose.
    pEdit->ChooseAll();
    pEdit->SetText("%s", "other");
    EXPECT_FALSE(pEdit->IsAllChosen());
    pEdit->SetText("%s", "");
    pEdit->ChooseAll();
    EXPECT_FALSE(pEdit->IsAllChosen());

    // Shown, a chosen text stands out on the focus colour.
    pEdit->SetText("%s", "name");
    pEdit->Show(true, true);
    auto focusColourInside = [&]() {
        int n = 0;
        // The ranges stay one pixel inside the frame, which has the same colour and would
        // otherwise be counted too.
        for (int y = 31; y < 48; ++y)
            for (int x = 21; x < 220; ++x)
                n += DrawnPixel(x, y) == Colour(0x0000FFFF) ? 1 : 0;
        return n;
    };
    const int nPlain = focusColourInside();
    pEdit->ChooseAll();
    // Nothing is drawn by hand in between, so ChooseAll has to repaint the shown edit itself. The
    // margin of 100 pixels asks for a filled area and not just a few strokes.
    EXPECT_GT(focusColourInside(), nPlain + 100);
    pEdit->OnKeyDown(plat::VK_END, 1, 0);
    pEdit->Draw();
    EXPECT_EQ(focusColourInside(), nPlain);
}

TEST_F(Edits, SetTextIsCutToTheRoomOfTheText)
{
    CXEdit* pEdit = Edit(5, false);
    pEdit->SetText("%s", std::string(100, 'z').c_str());
    // One place of the capacity goes to the terminating zero. The maximum of 5 limits typing,
    // while SetText is cut only by the room in the buffer.
    EXPECT_EQ(std::string(pEdit->Text()), std::string(pEdit->Capacity() - 1, 'z'));
    EXPECT_EQ(pEdit->Capacity(), 5 + EDIT_TEXT_SLACK);
    EXPECT_EQ(pEdit->Caret(), static_cast<uint32_t>(pEdit->Capacity() - 1));
}

TEST_F(Edits, MoneyUnderTheCurrencyWithALongerAmountGetsOneMoreDigitAndAConvertedMaximum)
{
    g_pfnConvertCurrency = [](double dAmount) { return dAmount * 2.5; };
    struct Case {
        int nCurrency;
        uint8_t bMoney;
        int nMaxLength, nMaximum;
    };
    const Case cases[] = {{2, 1, 9, 2500}, {2, 0, 8, 1000}, {0, 1, 8, 1000}, {1, 1, 8, 1000}};
    for (const Case& c : cases) {
        SetNumberSeparatorOption(c.nCurrency);
        CXEdit* pEdit = Edit(0, true);
        // This must be set before the next two calls, because both the length and the range depend
        // on it when they are set.
        pEdit->m_bMoney = c.bMoney;
        pEdit->SetMaxLength(8);
        pEdit->SetNumericRange(true, 10, 1000);
        EXPECT_EQ(pEdit->MaxLength(), c.nMaxLength) << c.nCurrency << int(c.bMoney);
        EXPECT_EQ(pEdit->m_nMaximum, c.nMaximum) << c.nCurrency << int(c.bMoney);
        // Only the maximum is converted; the minimum stays 10 even where the maximum became 2500.
        EXPECT_EQ(pEdit->m_nMinimum, 10);
        m_screen.RemoveControl(0);
    }
    g_pfnConvertCurrency = nullptr;
}

TEST_F(Edits, SpinClicksStepTheValueAndTheRangeHoldsOnlyWhenChecked)
{
    struct Case {
        bool bRangeCheck;
        const char* pszStart;
        uint32_t dwButton;
        const char* pszAfter;
    };
    // Button 51 adds 500 and 52 takes it away. With the check, 100 - 500 = -400 is raised to 50
    // and 1,900 + 500 = 2,400 is lowered to 2,000; without it the value may even go below nought,
    // to -480.
    const Case cases[] = {
        {true, "1,000", 51, "1,500"},   {true, "100", 52, "50"},   {true, "1,900", 51, "2,000"},
        {false, "1,900", 51, "2,400"},  {true, "20", 52, "50"},    {false, "20", 52, "-480"},
    };
    for (const Case& c : cases) {
        CXEdit* pEdit = Edit(12, true);
        pEdit->SetNumericRange(c.bRangeCheck, 50, 2000);
        pEdit->AddSpinButtons(51, 52, 500);
        pEdit->SetText("%s", c.pszStart);
        // Clicked as the screen routes a press and release on the button.
        CXButton* pButton = static_cast<CXButton*>(m_screen.FindControl(c.dwButton));
        ASSERT_NE(pButton, nullptr);
        m_screen.OnLButtonDown(0, pButton->m_nLeft + 2, pButton->m_nTop + 2);
        m_screen.OnLButtonUp(0, pButton->m_nLeft + 2, pButton->m_nTop + 2);
        EXPECT_STREQ(pEdit->Text(), c.pszAfter) << c.pszStart << " button " << c.dwButton;
        // The edit and its spin buttons are separate controls, and the next case uses the same IDs
        // again. Old buttons left behind could be the ones FindControl returns. Taking the last
        // one each time needs no shifting of indexes.
        while (m_screen.GetControlCount() > 0)
            m_screen.RemoveControl(m_screen.GetControlCount() - 1);
    }

    LogCapture log;
    CXEdit* pEdit = Edit(12, true);
    pEdit->SetText("%s", "42");
    // This edit has no spin buttons, so no ID is known to it; the click must leave the number
    // alone and be logged.
    pEdit->OnClicked(99);
    EXPECT_STREQ(pEdit->Text(), "42");
    EXPECT_TRUE(log.Contains("Unknown button ID in CXEdit::OnClicked"));
}

TEST_F(Edits, ReturnAndLosingTheFocusClampAndTellTheOwner)
{
    CXEdit* pEdit = Edit(12, true);
    pEdit->SetNumericRange(true, 10, 5000);
    m_screen.SetFocus(pEdit);
    EXPECT_EQ(pEdit->m_bEditing, 1);
    Type(pEdit, "99999");
    m_screen.events.clear();
    // Return brings 99999 down to the maximum before the owner is told, so an owner reading the
    // text on "clicked 7" finds 5,000.
    pEdit->OnChar(plat::VK_RETURN, 1, 0);
    EXPECT_STREQ(pEdit->Text(), "5,000");
    EXPECT_EQ(m_screen.events.back(), "clicked 7");

    pEdit->SetText("%s", "3");
    m_screen.events.clear();
    // Taking the focus away with a null control ends the editing: 3 is raised to the minimum of
    // 10, and the notice of the end is the last thing the owner hears.
    m_screen.SetFocus(nullptr);
    EXPECT_STREQ(pEdit->Text(), "10");
    EXPECT_EQ(pEdit->m_bEditing, 0);
    EXPECT_EQ(m_screen.events.back(), "end 7");
}

TEST_F(Edits, AShownEditIsFramedShadedAndWritesItsTextInTheColourOfItsState)
{
    CXEdit* pEdit = Edit(20, false);
    pEdit->m_nAlignment = 2;
    pEdit->SetText("%s", "8888");
    pEdit->Show(true, true);
    // A point outside the edit gives the bare background to compare the shaded inside with.
    const uint16_t grey = DrawnPixel(5, 5);
    EXPECT_EQ(DrawnPixel(20, 30), Colour(0x0000FFFF)) << "top left corner of the frame";
    // The corner is at 20 + 200 and 30 + 18, so the frame includes its right and bottom edges.
    EXPECT_EQ(DrawnPixel(220, 48), Colour(0x0000FFFF)) << "bottom right corner";
    EXPECT_NE(DrawnPixel(25, 40), grey) << "the inside is darkened";
    auto Count = [&](COLORREF cr) {
        int n = 0;
        for (int y = 31; y < 48; ++y)
            for (int x = 21; x < 220; ++x)
                n += DrawnPixel(x, y) == Colour(cr) ? 1 : 0;
        return n;
    };
    // Four digits take far less than half of the 200 pixels, so right-aligned text leaves this
    // half, x 21 to 119, without a single white pixel.
    auto CountLeftHalf = [&](COLORREF cr) {
        int n = 0;
        for (int y = 31; y < 48; ++y)
            for (int x = 21; x < 120; ++x)
                n += DrawnPixel(x, y) == Colour(cr) ? 1 : 0;
        return n;
    };
    EXPECT_GT(Count(0x00FFFFFF), 0) << "white while not editing";
    EXPECT_EQ(CountLeftHalf(0x00FFFFFF), 0) << "right aligned";
    // Taking the focus must repaint the edit by itself, as no Draw follows; the white text is gone
    // and yellow has come in its place.
    m_screen.SetFocus(pEdit);
    EXPECT_GT(Count(0x0000FFFF), 0) << "yellow while editing";
    EXPECT_EQ(Count(0x00FFFFFF), 0);

    // A numeric edit with spin buttons: the frame takes them in.
    CXEdit* pSpin = static_cast<CXEdit*>(m_screen.AddControlXYWH(XCONTROL_EDIT, 20, 80, 100, 18, 9, nullptr));
    pSpin->m_hFont = m_pFont.get();
    pSpin->AddSpinButtons(61, 62, 1);
    pSpin->SetText("%s", "1,250,000");
    pSpin->Show(true, true);
    // The edit ends at 120 and the buttons take the next 15 pixels, so the frame's corner lies at
    // 135, and at 80 + 18 = 98 down.
    EXPECT_EQ(DrawnPixel(120 + 15, 98), Colour(0x0000FFFF)) << "bottom right corner beyond the buttons";
    EXPECT_NE(DrawnPixel(120 + 15, 90), grey);

    const std::string path = "edit-picture.png";
    ASSERT_TRUE(plat::writePng(*m_screen.m_pDrawingSurface->m_pSurface, path));
    Picture picture;
    ASSERT_TRUE(ReadPng(path, picture));
    // The same corner of the frame, read back from the file as full colours: the drawn picture
    // must survive the way from 16-bit pixels to the file and back.
    EXPECT_EQ(picture.At(20, 30), plat::RGB(255, 255, 0));
}

TEST_F(Edits, TheEditPopupTakesTheCellTextAsTextSitsOverTheCellAndAcceptsOnAClickOutside)
{
    // The list sits inside a popup at its own place on the display.
    m_screen.events.clear();
    CXControl* pList = m_screen.AddControlXYWH(XCONTROL_STATIC, 10, 20, 150, 100, 3, nullptr);
    CXEditPopup popup;
    // The cell is given relative to the list, so three offsets add up: screen, list and cell, 100
    // + 10 + 40 = 150 across and 50 + 20 + 28 = 98 down.
    popup.PlaceOverCell(*pList, 40, 28, 80, 14);
    EXPECT_EQ(popup.m_nLeft, 100 + 10 + 40);
    EXPECT_EQ(popup.m_nTop, 50 + 20 + 28);
    EXPECT_EQ(popup.Width(), 80);

    popup.m_pOpener = &m_screen;
    popup.m_bMoney = 0;
    // The text looks like a format on purpose. Passed on as one, %s and %n would make the
    // formatting read and write through arguments that do not exist.
    popup.SetInitialText("%s%n 50%");
    ASSERT_TRUE(popup.Open());
    ASSERT_NE(popup.Edit(), nullptr);
    EXPECT_STREQ(popup.Edit()->Text(), "%s%n 50%");
    EXPECT_EQ(popup.m_pFocused, popup.Edit());

    // Escape changes nothing and keeps it open; typing goes to the edit.
    popup.OnChar(plat::VK_ESCAPE, 1, 0);
    EXPECT_TRUE(popup.IsOnStack());
    popup.OnKeyDown(plat::VK_HOME, 1, 0);
    // Five deletions from the start remove "%s%n " and leave "50%". Backspace at the end takes the
    // per cent sign, and two noughts make 5000.
    for (int i = 0; i < 5; ++i)
        popup.OnKeyDown(plat::VK_DELETE, 1, 0);
    popup.OnKeyDown(plat::VK_END, 1, 0);
    popup.OnChar(plat::VK_BACK, 1, 0);
    popup.OnChar('0', 1, 0);
    popup.OnChar('0', 1, 0);
    // The letter is refused, as the final text shows, although the initial text held letters: the
    // limits on kind apply to typing, not to text that is set.
    popup.OnChar('x', 1, 0);
    // Five pixels beyond the right edge counts as outside. The popup accepts and closes at once,
    // with no paint needed, and its opener hears of it as "notify 83".
    popup.OnLButtonDown(0, popup.Width() + 5, 3);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_STREQ(popup.Text(), "5000");
    EXPECT_EQ(m_screen.events.back(), "notify 83");
}

TEST_F(Edits, CountsAndMoneyGroupWithTheOptionsSeparatorAndReadBack)
{
    struct Case {
        int nOption;
        uint8_t bMoney;
        const char* pszShown;
    };
    // Each option is tried with and without the money flag, because plain counts must follow the
    // same separator as amounts.
    const Case cases[] = {{0, 0, "2,500,000"}, {0, 1, "2,500,000"}, {1, 0, "2.500.000"},
                          {1, 1, "2.500.000"}, {2, 0, "2 500 000"}, {2, 1, "2 500 000"}};
    for (const Case& c : cases) {
        SetNumberSeparatorOption(c.nOption);
        CXEdit* pEdit = Edit(12, true);
        pEdit->m_bMoney = c.bMoney;
        Type(pEdit, "2500000");
        EXPECT_STREQ(pEdit->Text(), c.pszShown) << c.nOption << " money " << int(c.bMoney);
        EXPECT_EQ(pEdit->ReadNumber(), 2500000) << c.nOption << " money " << int(c.bMoney);
        m_screen.RemoveControl(7);
    }
}

TEST_F(Edits, AMoneyPopupDropsOnlyTheGroupingAndKeepsADecimalComma)
{
    struct Case {
        int nOption;
        const char* pszTyped;
        const char* pszText;
        double dValue;
    };
    // The comma changes its meaning with the option: under 0 it groups and is dropped, so "1,250"
    // is 1250; under 1 the point groups and the comma is the decimal sign, so "1.250,5" keeps it
    // and reads as 1250.5.
    const Case cases[] = {{0, "1,250", "1250", 1250.0}, {1, "1.250,5", "1250,5", 1250.5}, {2, "1 250", "1250", 1250.0}};
    for (const Case& c : cases) {
        SetNumberSeparatorOption(c.nOption);
        CXEditPopup popup;
        popup.SetClientRect(200, 200, 90, 15);
        popup.m_pOpener = &m_screen;
        popup.SetInitialText(c.pszTyped);
        ASSERT_TRUE(popup.Open());
        popup.OnChar(plat::VK_RETURN, 1, 0);
        EXPECT_FALSE(popup.IsOnStack());
        EXPECT_STREQ(popup.Text(), c.pszText) << c.nOption;
        EXPECT_DOUBLE_EQ(popup.m_dValue, c.dValue) << c.nOption;
    }
}

TEST_F(Edits, AMoneyPopupReadsTheTypedAmountBackAndReturnAccepts)
{
    CXEditPopup popup;
    popup.SetClientRect(200, 200, 90, 15);
    popup.m_pOpener = &m_screen;
    popup.m_nMinimum = 0;
    popup.m_nMaximum = 900000;
    popup.SetInitialText("1,250");
    ASSERT_TRUE(popup.Open());
    // The nought lands behind the initial text, so 1,250 becomes 12,500. The popup hands back the
    // bare digits, and the amount as a number, which lies within the limits of 0 and 900000.
    popup.OnChar('0', 1, 0);
    popup.OnChar(plat::VK_RETURN, 1, 0);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_STREQ(popup.Text(), "12500");
    EXPECT_DOUBLE_EQ(popup.m_dValue, 12500.0);
    EXPECT_EQ(m_screen.events.back(), "notify 83");
}

}  // namespace
