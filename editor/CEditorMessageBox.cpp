/*
 * Asks the user something in a centred popup and keeps the answer until the next question. Ask
 * breaks the text into lines, sizes the box to them and opens it; OnInitDialog draws what Ask
 * prepared and adds the buttons that suit the question. Clicks and keys both end in Answer, which
 * records the result and closes the box.
 */
#include "editor/CEditorMessageBox.h"

#include "editor/EditorLook.h"
#include "editor/EditorTexts.h"

#include "xframework/CXButton.h"
#include "xframework/ClientText.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <sstream>

namespace {
constexpr int kWidth = 440;
constexpr int kHeight = 170;
// The text's room: from below the title band to above the buttons.
constexpr int kTextLeft = 16;
constexpr int kTextTop = 38;
constexpr int kBelowText = 44;
enum : uint32_t {
    kOkButton = EDITOR_BUTTON_MESSAGE_OK,
    kYesButton = EDITOR_BUTTON_MESSAGE_YES,
    kNoButton = EDITOR_BUTTON_MESSAGE_NO
};

}  // namespace

std::string CEditorMessageBox::FitLines(const std::string& text, const plat::Font* pFont, int nWidth)
{
    // Without a font nothing can be measured, so the text keeps just its own line breaks.
    if (!pFont)
        return text;
    auto fits = [&](const std::string& line) {
        return pFont->textWidth(line.c_str(), static_cast<int>(line.size())) <= nWidth;
    };
    std::string fitted, paragraph;
    std::istringstream paragraphs(text);
    while (std::getline(paragraphs, paragraph)) {
        std::string line, word;
        std::istringstream words(paragraph);
        while (words >> word) {
            // With room for 10 equal characters, "one two three" becomes "one two" and "three":
            // the third word would make 13.
            if (fits(line.empty() ? word : line + " " + word)) {
                line = line.empty() ? word : line + " " + word;
                continue;
            }
            if (!line.empty())
                fitted += line + "\n";
            // At least one byte is cut in each pass, even if a single character is too wide, so
            // the word keeps shrinking.
            while (!fits(word)) {
                size_t nCut = 1;
                while (nCut < word.size() && fits(word.substr(0, nCut + 1)))
                    ++nCut;
                // With room for 8 characters, "data/maps/town" is first cut at 8, then moved back
                // behind the slash: "data/", "maps/", "town". A separator at the very start is
                // passed over, as it would fill a line alone.
                const size_t nSeparator = word.find_last_of("/\\", nCut - 1);
                if (nSeparator != std::string::npos && nSeparator > 0)
                    nCut = nSeparator + 1;
                fitted += word.substr(0, nCut) + "\n";
                word.erase(0, nCut);
            }
            line = word;
        }
        fitted += line + "\n";
    }
    // The last line break goes, since Ask counts lines as breaks plus one.
    if (!fitted.empty())
        fitted.pop_back();
    return fitted;
}

CEditorMessageBox::CEditorMessageBox()
{
    SetClientRect((800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight);
    m_rcTitle = {0, 0, kWidth, 26};
}

bool CEditorMessageBox::Ask(const std::string& title, const std::string& text, bool bYesNo, int nTag)
{
    // An open box refuses a second question, so the text and tag on show are not overwritten.
    if (IsOnStack())
        return false;
    m_Title = title;
    m_Text = text;
    m_Lines = FitLines(text, g_hSmallFont, kWidth - 2 * kTextLeft);
    m_bYesNo = bYesNo;
    m_nTag = nTag;
    m_dwAnswer = ANSWER_NONE;
    // A text longer than the box makes it taller, up to the screen's height.
    const int nLines = static_cast<int>(std::count(m_Lines.begin(), m_Lines.end(), '\n')) + 1;
    const int nLineHeight = g_hSmallFont ? g_hSmallFont->cellHeight() : 0;
    // With 14-pixel lines, 5 lines need 152 and get the minimum of 170; 10 lines get 222.
    const int nHeight = std::clamp(kTextTop + nLines * nLineHeight + kBelowText, kHeight, 600);
    SetClientRect((800 - kWidth) / 2, (600 - nHeight) / 2, kWidth, nHeight);
    return Open();
}

bool CEditorMessageBox::OnInitDialog()
{
    delete m_pBackground;
    m_pBackground = MakeEditorDialogFrame(*this, m_Title.c_str(), [this](plat::DeviceContext* pDC) {
        pDC->selectFont(g_hSmallFont);
        pDC->setTextColor(kEditorText);
        plat::Rect rc{kTextLeft, kTextTop, Width() - kTextLeft, Height() - kBelowText};
        pDC->drawText(m_Lines.c_str(), -1, &rc, plat::DT_NOPREFIX);
    });
    CXPopup::OnInitDialog();
    const int y = Height() - 36;
    if (m_bYesNo) {
        AddEditorButton(*this, kYesButton, Width() / 2 - 94, y);
        AddEditorButton(*this, kNoButton, Width() / 2 + 10, y);
    } else {
        AddEditorButton(*this, kOkButton, Width() / 2 - 42, y);
    }
    ShowAllControls(true);
    return true;
}

void CEditorMessageBox::Answer(uint32_t dwAnswer)
{
    // Stored before closing, so whoever is told of the close can already read it.
    m_dwAnswer = dwAnswer;
    Close();
}

void CEditorMessageBox::OnClicked(uint32_t dwID)
{
    CXPopup::OnClicked(dwID);
    if (dwID == kOkButton)
        Answer(ANSWER_OK);
    else if (dwID == kYesButton)
        Answer(ANSWER_YES);
    else if (dwID == kNoButton)
        Answer(ANSWER_NO);
}

void CEditorMessageBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    if (key == plat::VK_RETURN)
        Answer(m_bYesNo ? ANSWER_YES : ANSWER_OK);
    else if (key == plat::VK_ESCAPE)
        Answer(m_bYesNo ? ANSWER_NO : ANSWER_OK);
    else
        CXPopup::OnKeyDown(key, repeat, flags);
}
