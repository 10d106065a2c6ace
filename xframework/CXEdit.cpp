/*
 * Runs a one-line text box that can also act as a number field with digit grouping, a range and a
 * pair of spin buttons. Typed keys change the text buffer in place, RebuildSeparators regroups the
 * digits and reports how far the caret must shift, and UpdateCaretX turns the caret index into a
 * screen position. Box and text go on the drawing surface through Draw, while Paint puts the
 * blinking caret straight on the screen. Numbers live only as text: ReadNumber parses it and
 * SetNumber writes it back. The range is applied on Return, on loss of focus and on spin clicks,
 * not while typing.
 */
#include "xframework/CXEdit.h"

#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/DrawingFunctions.h"

#include "platform/Messages.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

EditCaretLookup g_pfnEditCaret = nullptr;
CurrencyConverter g_pfnConvertCurrency = nullptr;

namespace {
constexpr COLORREF kFrameColour = 0x0000FFFF;
constexpr COLORREF kChosenTextColour = 0x00000000;
constexpr int kSpinWidth = 14;
// The buttons sit 2 and 9 pixels below the edit's top, so a height of 7 stacks them without a gap.
constexpr int kSpinHeight = 7;
constexpr uint32_t kSpinFirstDelay = 250;
constexpr uint32_t kSpinDelayStep = 20;
// The Currency option whose money has one more digit than the others.
constexpr int kLongMoneyCurrency = 2;

// A plain range test accepts every char value, whereas std::isdigit is undefined for negative
// ones.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

CXEdit::CXEdit()
{
    m_dwType = XCONTROL_EDIT;
    // Even a length of 0 allocates a buffer, so the other methods can read m_pText without a null
    // test.
    SetMaxLength(0);
}

CXEdit::~CXEdit()
{
    // The spin buttons belong to the owner and may outlive the edit.
    for (CXButton* pButton : {SpinButton(m_pUpButton), SpinButton(m_pDownButton)})
        if (pButton)
            pButton->m_pLinkedEdit = nullptr;
}

// Gives the button back only while the owner still reports it as a button, and null otherwise. The
// stored pointers are read through this check because the owner may drop a button before the edit
// goes.
CXButton* CXEdit::SpinButton(CXButton* pButton) const
{
    return pButton && m_pOwner && m_pOwner->ControlType(pButton) == XCONTROL_BUTTON ? pButton : nullptr;
}

// Replaces the buffer with a zeroed one, so the text is lost and the length has to be set before
// the text. m_bMoney must be set earlier still, or the extra character is not counted: 9 becomes
// 10 for money under currency option 2.
void CXEdit::SetMaxLength(int n)
{
    n = std::max(n, 0);
    if (m_bMoney && GetNumberSeparatorOption() == kLongMoneyCurrency)
        ++n;
    m_nCapacity = n + EDIT_TEXT_SLACK;
    m_pText = std::make_unique<char[]>(static_cast<size_t>(m_nCapacity));
    m_nMaxLength = n;
    m_nCaret = 0;
}

// Text set by the program also reaches OnEditChange when m_bNotify is on, just like typing. The
// length is cut to the buffer's capacity, not to m_nMaxLength.
void CXEdit::SetText(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(m_pText.get(), static_cast<size_t>(m_nCapacity), pszFormat, args);
    va_end(args);
    m_nCaret = static_cast<uint32_t>(std::strlen(m_pText.get()));
    m_bAllChosen = 0;
    UpdateCaretX();
    if (m_bNotify && m_pOwner)
        m_pOwner->OnEditChange(this);
    Draw();
}

void CXEdit::ChooseAll()
{
    // An empty text cannot be chosen, so a set flag means there is something to replace.
    m_bAllChosen = m_pText[0] != '\0' ? 1 : 0;
    m_nCaret = static_cast<uint32_t>(std::strlen(m_pText.get()));
    UpdateCaretX();
    Draw();
}

// Only empties the buffer and resets the caret; the caller has to redraw and notify. The result
// tells it whether the key has already done its work, as with Backspace and Delete.
bool CXEdit::DropChosenText()
{
    if (!m_bAllChosen)
        return false;
    m_bAllChosen = 0;
    m_pText[0] = '\0';
    m_nCaret = 0;
    return true;
}

void CXEdit::SetNumericRange(bool bRangeCheck, int nMinimum, int nMaximum)
{
    m_bRangeCheck = bRangeCheck ? 1 : 0;
    m_nMinimum = nMinimum;
    m_nMaximum = nMaximum;
    // Only the maximum passes through the converter, and only for money under the long currency
    // option. Like SetMaxLength, this reads m_bMoney at the time of the call.
    if (m_bMoney && GetNumberSeparatorOption() == kLongMoneyCurrency && g_pfnConvertCurrency)
        m_nMaximum = static_cast<int>(g_pfnConvertCurrency(nMaximum));
}

// The ids are stored even without an owner, but the buttons are made only with one. Their places
// come from the edit's present rectangle, and Move sets them again later.
void CXEdit::AddSpinButtons(uint32_t dwUpID, uint32_t dwDownID, int nStep)
{
    m_dwUpID = dwUpID;
    m_dwDownID = dwDownID;
    m_nStep = nStep;
    if (!m_pOwner)
        return;
    CXSurface* pFace = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnNP2.bmp") : nullptr;
    const struct {
        uint32_t dwID;
        int nY;
        int nSourceY;
        CXButton** ppButton;
    } spins[] = {{dwUpID, m_nTop + 2, 88, &m_pUpButton}, {dwDownID, m_nTop + 9, 80, &m_pDownButton}};
    for (const auto& spin : spins) {
        auto* pButton = static_cast<CXButton*>(
            m_pOwner->AddControlXYWH(XCONTROL_BUTTON, m_nRight + 1, spin.nY, kSpinWidth, kSpinHeight, spin.dwID, nullptr));
        *spin.ppButton = pButton;
        if (!pButton)
            continue;
        pButton->m_dwRepeatDelay = kSpinFirstDelay;
        pButton->m_dwRepeatStep = kSpinDelayStep;
        // The link leads from the button back to this edit; the destructor clears it so that the
        // button does not keep a dead pointer.
        pButton->m_pLinkedEdit = this;
        pButton->SetBitmap(pFace, 0, spin.nSourceY, false, false);
    }
}

int CXEdit::ReadNumber() const
{
    // Works on a copy so that the shown text keeps its separators. They have to go before strtol,
    // which would stop at the comma of "1,234" and return 1 instead of 1234. An empty text reads
    // as 0.
    char szNumber[EDIT_NUMBER_SIZE];
    std::snprintf(szNumber, sizeof szNumber, "%s", m_pText.get());
    if (m_bMoney)
        NormaliseNumberText(szNumber);
    else
        RemoveChar(szNumber, Separator());
    return static_cast<int>(std::strtol(szNumber, nullptr, 10));
}

void CXEdit::SetNumber(int nValue)
{
    SetText("%d", nValue);
    RebuildSeparators();
    // SetText placed the caret before the separators went in: 1234567 leaves it at 7, but
    // "1,234,567" ends at 9.
    m_nCaret = static_cast<uint32_t>(std::strlen(m_pText.get()));
    UpdateCaretX();
    Draw();
}

void CXEdit::OnClicked(uint32_t dwButtonID)
{
    int nValue = ReadNumber();
    // An id of 0 means no such button, so it never matches. Each direction is checked against its
    // own limit only: stepping down by 10 from 5 with a minimum of 0 gives 0.
    if (dwButtonID == m_dwDownID && m_dwDownID != 0) {
        nValue -= m_nStep;
        if (m_bRangeCheck)
            nValue = std::max(nValue, m_nMinimum);
    } else if (dwButtonID == m_dwUpID && m_dwUpID != 0) {
        nValue += m_nStep;
        if (m_bRangeCheck)
            nValue = std::min(nValue, m_nMaximum);
    } else {
        DebugLog(0, "Unknown button ID in CXEdit::OnClicked");
        return;
    }
    SetNumber(nValue);
}

// Typing may pass through values outside the range, such as the 1 of 15 with a minimum of 10, so
// the limits are applied only when the entry is finished.
void CXEdit::CheckRange()
{
    if (!IsNumeric() || !m_bRangeCheck)
        return;
    const int nValue = ReadNumber();
    if (nValue > m_nMaximum)
        SetNumber(m_nMaximum);
    else if (nValue < m_nMinimum)
        SetNumber(m_nMinimum);
}

// Every grouped number is written like the numbers the screens show, money
// or not.
char CXEdit::Separator() const
{
    char cThousands = ',', cDecimal = '.';
    GetNumberSeparators(&cThousands, &cDecimal);
    return cThousands;
}

// Returns the change in the number of separators, which callers add to the caret's move. "1234"
// becomes "1,234" and gives 1; "1,2345" becomes "12,345" and gives 0, one removed and one
// inserted.
int CXEdit::RebuildSeparators()
{
    if (!m_bGrouped)
        return 0;
    const char cSeparator = Separator();
    char* pszText = m_pText.get();
    const int nRemoved = RemoveChar(pszText, cSeparator);
    const int nLength = static_cast<int>(std::strlen(pszText));
    // Built backwards: a separator after every third digit while a digit is
    // still to come on its left.
    std::string reversed;
    int nDigits = 0, nInserted = 0;
    for (int i = nLength - 1; i >= 0; --i) {
        reversed.push_back(pszText[i]);
        if (!IsDigit(pszText[i]) || ++nDigits % 3 != 0)
            continue;
        // Looking for a digit, not just any character, keeps "-123" from becoming "-,123".
        if (std::any_of(pszText, pszText + i, IsDigit)) {
            reversed.push_back(cSeparator);
            ++nInserted;
        }
    }
    const std::string rebuilt(reversed.rbegin(), reversed.rend());
    std::snprintf(pszText, static_cast<size_t>(m_nCapacity), "%s", rebuilt.c_str());
    return nInserted - nRemoved;
}

void CXEdit::Changed()
{
    if (m_bNotify && m_pOwner)
        m_pOwner->OnEditChange(this);
    Draw();
}

void CXEdit::OnChar(uint32_t key, uint32_t repeat, uint32_t dwFlags)
{
    // The base goes first, so Tab moves the focus even from a read-only edit.
    CXControl::OnChar(key, repeat, dwFlags);
    if (m_bReadOnly)
        return;
    char* pszText = m_pText.get();
    int nLength = static_cast<int>(std::strlen(pszText));
    switch (key) {
    case plat::VK_BACK:
        if (DropChosenText()) {
            Changed();
        } else if (m_nCaret > 0) {
            // The count takes in the terminating zero, so the text stays closed after the shift.
            std::memmove(pszText + m_nCaret - 1, pszText + m_nCaret, static_cast<size_t>(nLength) - m_nCaret + 1);
            int nMove = -1;
            // Backspace at the end of "1,234" leaves "1,23", which regroups to "123" and gives -1.
            // The caret then moves by -2, from 5 to 3.
            if (IsNumeric())
                nMove += RebuildSeparators();
            m_nCaret = static_cast<uint32_t>(std::clamp<int>(static_cast<int>(m_nCaret) + nMove, 0,
                                                             static_cast<int>(std::strlen(pszText))));
            Changed();
        }
        UpdateCaretX();
        return;
    case plat::VK_TAB:
        UpdateCaretX();
        return;
    case plat::VK_RETURN:
        CheckRange();
        if (m_pOwner)
            m_pOwner->OnClicked(m_dwID);
        return;
    case plat::VK_ESCAPE:
        return;
    default:
        break;
    }
    const bool bLetter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    const bool bDigit = key >= '0' && key <= '9';
    const bool bAllowed = bLetter ? m_bAllowLetters : bDigit ? m_bAllowDigits : m_bAllowOthers;
    // Control codes, codes the character set leaves unused and codes beyond
    // one byte never enter the text.
    if (!bAllowed || key > 255 || !plat::isShownAnsi(static_cast<uint8_t>(key))) {
        UpdateCaretX();
        return;
    }
    // The chosen text is dropped only after the key has been accepted, so a refused key leaves it
    // untouched.
    if (DropChosenText())
        nLength = 0;
    // A number edit that reads nought takes a typed digit in its place:
    // "0" then "3" reads 3, not "03".
    if (bDigit && !m_bAllowLetters && std::strcmp(pszText, "0") == 0 && m_nCaret == 1) {
        pszText[0] = '\0';
        nLength = 0;
        m_nCaret = 0;
    }
    // The length counts separators too: "12,345" takes up six of the allowed characters, not five.
    if (nLength >= m_nMaxLength)
        return;
    // Kept so that the insertion can be undone when the longer text turns out too wide for a box
    // that does not scroll.
    const std::string previous(pszText);
    std::memmove(pszText + m_nCaret + 1, pszText + m_nCaret, static_cast<size_t>(nLength) - m_nCaret + 1);
    pszText[m_nCaret] = static_cast<char>(key);
    if (m_bScrolls || TextWidth(pszText, nLength + 1) < Width()) {
        int nMove = 1;
        if (IsNumeric())
            nMove += RebuildSeparators();
        // Typing 4 after "123" gives "1,234": one step for the digit and one for the new separator
        // take the caret from 3 to 5.
        m_nCaret = static_cast<uint32_t>(std::clamp<int>(static_cast<int>(m_nCaret) + nMove, 0,
                                                         static_cast<int>(std::strlen(pszText))));
    } else {
        std::snprintf(pszText, static_cast<size_t>(m_nCapacity), "%s", previous.c_str());
    }
    UpdateCaretX();
    Changed();
}

void CXEdit::OnKeyDown(uint32_t key, uint32_t /*repeat*/, uint32_t)
{
    if (m_bReadOnly)
        return;
    char* pszText = m_pText.get();
    const uint32_t nLength = static_cast<uint32_t>(std::strlen(pszText));
    if (key == plat::VK_DELETE && DropChosenText()) {
        Changed();
        UpdateCaretX();
        return;
    }
    // Moving the caret gives up the choice but keeps the text, so the next typed character is
    // inserted instead of replacing everything.
    if (key == plat::VK_END || key == plat::VK_HOME || key == plat::VK_LEFT || key == plat::VK_RIGHT)
        m_bAllChosen = 0;
    switch (key) {
    case plat::VK_END:
        m_nCaret = nLength;
        break;
    case plat::VK_HOME:
        m_nCaret = 0;
        break;
    case plat::VK_LEFT:
        if (m_nCaret > 0)
            --m_nCaret;
        break;
    case plat::VK_RIGHT:
        if (m_nCaret < nLength)
            ++m_nCaret;
        break;
    case plat::VK_DELETE:
        if (m_nCaret < nLength) {
            // Moves the characters after the deleted one together with the terminating zero. The
            // caret index stays, and is cut back below only if regrouping made the text shorter
            // than it.
            std::memmove(pszText + m_nCaret, pszText + m_nCaret + 1, nLength - m_nCaret);
            if (IsNumeric())
                RebuildSeparators();
            m_nCaret = std::min<uint32_t>(m_nCaret, static_cast<uint32_t>(std::strlen(pszText)));
            Changed();
        }
        break;
    default:
        break;
    }
    UpdateCaretX();
}

void CXEdit::OnSetFocus()
{
    m_nCaret = static_cast<uint32_t>(std::strlen(m_pText.get()));
    UpdateCaretX();
    m_bEditing = 1;
    Draw();
}

void CXEdit::OnKillFocus()
{
    // The range comes first, so the owner finds the corrected number when OnEditEnd is called.
    CheckRange();
    m_bEditing = 0;
    Draw();
    if (m_pOwner)
        m_pOwner->OnEditEnd(m_dwID);
}

// Measures in the edit's own font and then puts the earlier one back. Without a surface the width
// is 0, so every text counts as fitting.
int CXEdit::TextWidth(const char* pszText, int n) const
{
    if (n <= 0 || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return 0;
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    plat::Font* pPrevious = m_hFont ? pDC->selectFont(m_hFont) : nullptr;
    plat::Size size{0, 0};
    pDC->getTextExtentPoint(pszText, n, &size);
    if (m_hFont)
        pDC->selectFont(pPrevious);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    return size.cx;
}

// Picks the first shown character so that the caret stays in view, and tells whether it changed.
// With characters 10 wide and room for 50, eight characters with the caret at the end start at
// index 3; cut to six, they start at 1. A box that does not scroll starts at 0.
bool CXEdit::KeepCaretShown()
{
    const uint32_t nWas = m_nFirstShown;
    const char* pszText = m_pText.get();
    const uint32_t nLength = static_cast<uint32_t>(std::strlen(pszText));
    if (!m_bScrolls) {
        m_nFirstShown = 0;
        return false;
    }
    auto width = [&](uint32_t nFrom, uint32_t nTo) {
        return TextWidth(pszText + nFrom, static_cast<int>(nTo - nFrom));
    };
    m_nFirstShown = std::min(m_nFirstShown, std::min(m_nCaret, nLength));
    while (m_nFirstShown < m_nCaret && width(m_nFirstShown, m_nCaret) > TextRoom())
        ++m_nFirstShown;
    // A text made shorter fills the box from its end again.
    while (m_nFirstShown > 0 && width(m_nFirstShown - 1, nLength) <= TextRoom())
        --m_nFirstShown;
    return m_nFirstShown != nWas;
}

void CXEdit::UpdateCaretX()
{
    const bool bScrolled = KeepCaretShown();
    const char* pszText = m_pText.get();
    const int nTextWidth = TextWidth(pszText, static_cast<int>(std::strlen(pszText)));
    // Left-aligned text starts 4 pixels in when drawn; the 2 here and the 2 that Paint adds come
    // to the same place.
    int x = m_nLeft + 2;
    if (m_nAlignment == 2)
        x = m_nRight - nTextWidth - 2;
    else if (m_nAlignment == 6)
        x = m_nLeft + Width() / 2 - nTextWidth / 2;
    // The owner's left edge is added because the caret is drawn on the screen, while the text is
    // drawn in client coordinates.
    m_nCaretX = x + TextWidth(pszText + m_nFirstShown, static_cast<int>(m_nCaret - m_nFirstShown)) +
                (m_pOwner ? m_pOwner->m_nLeft : 0);
    // Shifted text has to be drawn again. Draw does not call back into this method, so the two
    // cannot loop.
    if (bScrolled)
        Draw();
}

plat::Rect CXEdit::FrameRect() const
{
    int nWidth = Width();
    // The frame grows only when both buttons exist. With the edit's right edge at 200, Move puts
    // them from 201 to 215, so 15 is added and the frame ends at 215.
    if (CXButton *pUp = SpinButton(m_pUpButton), *pDown = SpinButton(m_pDownButton); pUp && pDown)
        nWidth += pUp->m_nRight - pDown->m_nLeft + 1;
    return {m_nLeft, m_nTop, m_nLeft + nWidth, m_nTop + Height()};
}

// Needs a valid drawing surface, which both callers check first. Show shades the button area
// before the buttons are drawn; Draw leaves it out so as not to shade over them.
void CXEdit::DrawFrame(bool bShadeSpinButtons)
{
    // Frame and shading go on the drawing surface only: the owner's
    // background keeps what lies under the box, which hiding it brings back.
    const plat::Rect rc = FrameRect();
    const int nShadeRight = bShadeSpinButtons ? rc.right : m_nRight;
    m_pDrawingSurface->ShadeRect(rc.left + 1, rc.top + 1, nShadeRight - rc.left - 1, rc.bottom - rc.top - 1, 2);
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    DrawLine(pDC, rc.left, rc.top, rc.right, rc.top, kFrameColour, 1, 0);
    DrawLine(pDC, rc.left, rc.bottom, rc.right + 1, rc.bottom, kFrameColour, 1, 0);
    DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, kFrameColour, 1, 0);
    DrawLine(pDC, rc.right, rc.top, rc.right, rc.bottom, kFrameColour, 1, 0);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
}

void CXEdit::Draw()
{
    if (!m_bVisible || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    // The box is drawn afresh; the spin buttons over its frame keep theirs.
    if (m_pOwner)
        m_pOwner->RestoreBackground(m_nLeft, m_nTop, Width(), Height());
    DrawFrame(false);
    // A scrolling box shows what fits from its first shown character.
    const char* pszText = m_pText.get() + std::min<size_t>(m_nFirstShown, std::strlen(m_pText.get()));
    int nLength = static_cast<int>(std::strlen(pszText));
    while (m_bScrolls && nLength > 0 && TextWidth(pszText, nLength) > TextRoom())
        --nLength;
    // The width is taken before the device context is fetched below, since TextWidth gets and
    // releases one on the same surface itself.
    const int nTextWidth = TextWidth(pszText, nLength);
    int x = m_nLeft + 4;
    if (m_nAlignment == 2)
        x = m_nRight - nTextWidth - 2;
    else if (m_nAlignment == 6)
        x = m_nLeft + Width() / 2 - nTextWidth / 2;
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    plat::Font* pPrevious = m_hFont ? pDC->selectFont(m_hFont) : nullptr;
    if (m_bAllChosen && nLength > 0) {
        // A chosen text stands out dark on the focus colour.
        DrawFilledRect(pDC, x - 1, m_nTop + 2, x + nTextWidth + 1, m_nBottom - 1, m_crFocus);
        pDC->setTextColor(kChosenTextColour);
    } else {
        // The focus colour marks the edit being typed in; the focus methods therefore change
        // m_bEditing before they call Draw.
        pDC->setTextColor(m_bEditing ? m_crFocus : m_crText);
    }
    pDC->textOut(x, m_nTop + 2, pszText, nLength);
    if (m_hFont)
        pDC->selectFont(pPrevious);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
}

// The caret goes on the screen on each call and leaves the drawing surface untouched, so moving it
// needs no background restored. The base call keeps the tooltip running.
void CXEdit::Paint()
{
    CXAnimation* pCaret = g_pfnEditCaret ? g_pfnEditCaret() : nullptr;
    CXSurface* pScreen = GetScreenSurface();
    if (m_bEditing && !m_bReadOnly && pCaret && pScreen)
        pCaret->Draw(pScreen, m_nCaretX + 2, (m_pOwner ? m_pOwner->m_nTop : 0) + m_nTop + 2, true);
    CXControl::Paint();
}

void CXEdit::Show(bool bVisible, bool bRedraw)
{
    // The whole framed area, spin buttons included: drawn afresh when shown,
    // given back to the background when hidden.
    const plat::Rect rc = FrameRect();
    // m_bVisible still holds the old state here, because the base Show changes it only at the end.
    // Hiding an edit that is already hidden therefore restores nothing.
    const bool bRestore = bVisible || (m_bVisible && bRedraw);
    if (bRestore && m_pOwner)
        m_pOwner->RestoreBackground(rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1);
    if (bVisible) {
        UpdateCaretX();
        if (m_pDrawingSurface && m_pDrawingSurface->m_pSurface)
            DrawFrame(true);
    }
    // The buttons follow the frame, so its shading lies under them. The base Show comes last and
    // draws the box and text once the edit counts as visible.
    for (CXButton* pButton : {SpinButton(m_pUpButton), SpinButton(m_pDownButton)})
        if (pButton)
            pButton->Show(bVisible, true);
    CXControl::Show(bVisible, bRedraw);
}

void CXEdit::Move(int x, int y, int nWidth, int nHeight, bool bRedraw)
{
    CXControl::Move(x, y, nWidth, nHeight, bRedraw);
    if (bRedraw)
        Draw();
    // The base Move has already set the new edges, from which both buttons take their places
    // beside the box.
    if (CXButton* pUp = SpinButton(m_pUpButton))
        pUp->Move(m_nRight + 1, m_nTop + 2, kSpinWidth, kSpinHeight, bRedraw);
    if (CXButton* pDown = SpinButton(m_pDownButton))
        pDown->Move(m_nRight + 1, m_nTop + 9, kSpinWidth, kSpinHeight, bRedraw);
}

void CXEdit::OnMouseMove(uint32_t flags, int x, int y)
{
    // A read-only edit leaves the pointer alone, both here and on leaving, where an editable one
    // sets it to kind 0.
    if (!m_bReadOnly && g_pfnSetMousePointer)
        g_pfnSetMousePointer(2, 0, 0);
    CXControl::OnMouseMove(flags, x, y);
}

void CXEdit::OnMouseLeave()
{
    if (!m_bReadOnly && g_pfnSetMousePointer)
        g_pfnSetMousePointer(0, 0, 0);
    CXControl::OnMouseLeave();
}
