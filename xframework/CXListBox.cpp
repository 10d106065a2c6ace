/*
 * Keeps a scrolling list of text rows, cut into cells at tabs, and draws them with a selection
 * band, hover colours and small graphics. SetUp has to run before the columns are made, because
 * row height and cell colours are used there; making columns leaves drawing off until
 * SetAutoRedraw turns it on. Drawing restores the owner's background, lays the selection band,
 * writes the text and then puts the still graphics on top, while moving graphics go to the screen
 * surface from Paint. m_nFirstVisible links a row's index to its place on the display and is
 * shared by scrolling, hit tests and drawing. Mouse, key and header events change the selection,
 * hover cell or order and are passed on to the owner.
 */
#include "xframework/CXListBox.h"

#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"
#include "xframework/CXEditPopup.h"
#include "xframework/CXManager.h"
#include "xframework/DrawingFunctions.h"
#include "xframework/WrapWords.h"

#include "common/NameOrder.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr COLORREF kHeaderTextColour = 0x00FFFFFF;
constexpr COLORREF kSortingHeaderPressedColour = 0x00838383;
constexpr int kWheelRows = 3;
// COLORREF keeps red in the lowest byte and green in the next, so 0x0000B400 is green 180 and
// 0x000000B4 is red 180.
constexpr COLORREF kValueBarGreen = 0x0000B400;
constexpr COLORREF kValueBarRed = 0x000000B4;

// Works on a local copy, since the separators are removed in place. strtod stops at the first
// character that is not part of a number and gives 0 when there is none, so an empty or purely
// textual cell sorts as 0.
double NumberWithout(const char* pszCell, bool bCurrency)
{
    char szNumber[LISTBOX_ROW_TEXT_SIZE];
    std::snprintf(szNumber, sizeof szNumber, "%s", pszCell);
    if (bCurrency) {
        NormaliseNumberText(szNumber);
    } else {
        // Counts are grouped with the setting's separator, a few cells by hand with ','.
        char cThousands = ',', cDecimal = '.';
        // Where the setting groups with '.', "1.234" becomes "1234" and sorts as 1234, not as
        // 1.234.
        GetNumberSeparators(&cThousands, &cDecimal);
        RemoveChar(szNumber, ',');
        RemoveChar(szNumber, cThousands);
    }
    return std::strtod(szNumber, nullptr);
}

// Days since year 0 of a "d/m/y" cell in the date order; two-digit years
// below 90 are 2000s, 90 to 99 the 1900s.
long DateKey(const char* pszCell, uint8_t byDateOrder)
{
    // Parts that sscanf does not find stay 0. An empty cell therefore gets year 0, which becomes
    // 2000 below, and its key 832000 falls between 31 December 1999 (831999) and 1 January 2000
    // (832033).
    int n[3] = {0, 0, 0};
    std::sscanf(pszCell, "%d/%d/%d", &n[0], &n[1], &n[2]);
    int nDay = n[0], nMonth = n[1], nYear = n[2];
    // Order 1 reads month/day/year and order 2 year/month/day; other values leave the parts as
    // day/month/year.
    if (byDateOrder == 1) {
        nMonth = n[0];
        nDay = n[1];
    } else if (byDateOrder == 2) {
        nYear = n[0];
        nMonth = n[1];
        nDay = n[2];
    }
    if (nYear >= 0 && nYear < 90)
        nYear += 2000;
    else if (nYear >= 90 && nYear <= 99)
        nYear += 1900;
    // The key serves for ordering, not for counting days between dates: months fit below 13 and
    // days below 32, so a later date gets a larger key. 5/3/24 in day order gives (2024 * 13 + 3)
    // * 32 + 5 = 842085.
    return (static_cast<long>(nYear) * 13 + nMonth) * 32 + nDay;
}

// Skips three characters when the second one is a full stop, so "3. Smith" compares as "Smith".
// The first and third characters are not looked at, and "10. Smith" stays whole because its second
// character is '0'.
const char* AfterNumberPrefix(const char* pszCell)
{
    return pszCell[0] && pszCell[1] == '.' && std::strlen(pszCell) >= 3 ? pszCell + 3 : pszCell;
}

// The blank itself stays in the result: "J Smith" compares as " Smith". A cell without a blank is
// compared whole.
const char* FromFirstBlank(const char* pszCell)
{
    const char* pBlank = std::strchr(pszCell, ' ');
    return pBlank ? pBlank : pszCell;
}

// Needs nothing but operator<, and values that are not less than each other either way count as
// equal.
template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Sort and CompareListCells both ask this, so that they agree on which sort types compare by a
// number and which by text.
bool IsNumericSort(uint8_t bySortType)
{
    return bySortType == LISTSORT_NUMBER || bySortType == LISTSORT_CURRENCY || bySortType == LISTSORT_DATE;
}

// The value a cell of a number or date column sorts by.
double NumericSortKey(const char* pszCell, uint8_t bySortType, uint8_t byDateOrder)
{
    // A date key is small enough for a double to hold it exactly, so dates and numbers can share
    // one comparison.
    if (bySortType == LISTSORT_DATE)
        return static_cast<double>(DateKey(pszCell, byDateOrder));
    return NumberWithout(pszCell, bySortType == LISTSORT_CURRENCY);
}


}  // namespace

// Fits a caption into its header cell and reports the left margin to draw it at. A caption that is
// too wide loses letters from its end until it fits with an ellipsis, or without one when not even
// a single letter fits beside it. A null font measures every text as 0 wide.
std::string HeaderCaption(const plat::Font* pFont, const char* pszCaption, int nCellWidth, int* pnMargin)
{
    constexpr int kUsualMargin = 5, kLeastMargin = 2;
    const int nRoom = nCellWidth - HEADER_FACE_END - kLeastMargin;
    auto width = [pFont](const std::string& text) {
        return pFont ? pFont->textWidth(text.c_str(), static_cast<int>(text.size())) : 0;
    };
    std::string caption(pszCaption);
    // The margin shrinks from 5 towards 2 before letters are given up. With 50 pixels of room, a
    // caption 48 wide has 52 - 48 = 4 left over and gets margin 4; one 50 wide gets 2.
    const int nWidth = width(caption);
    if (nWidth <= nRoom) {
        *pnMargin = std::min(kUsualMargin, nCellWidth - HEADER_FACE_END - nWidth);
        return caption;
    }
    *pnMargin = kLeastMargin;
    // 0x85 is the ellipsis in the Windows-1252 code page, one character wide in the string.
    const std::string ellipsis("\x85");
    // Blanks at the cut are dropped as well, so that the ellipsis stands directly behind a letter.
    while (!caption.empty() && (width(caption + ellipsis) > nRoom || caption.back() == ' '))
        caption.pop_back();
    if (!caption.empty())
        return caption + ellipsis;
    // Not one letter beside the ellipsis: the letters that fit alone.
    caption = pszCaption;
    // Can end with an empty string when the cell is narrower than its first letter.
    while (!caption.empty() && width(caption) > nRoom)
        caption.pop_back();
    return caption;
}

// Three-way comparison of two cell texts: below 0, 0 or above 0. A numeric type parses both cells
// at each call, which is why Sort reads those keys beforehand and comes here for text alone.
// Unknown sort types compare as plain names.
int CompareListCells(const char* pszA, const char* pszB, uint8_t bySortType, uint8_t byDateOrder)
{
    if (IsNumericSort(bySortType))
        return Order(NumericSortKey(pszA, bySortType, byDateOrder), NumericSortKey(pszB, bySortType, byDateOrder));
    switch (bySortType) {
    case LISTSORT_NUMBERED_TEXT:
        return CompareNames(AfterNumberPrefix(pszA), AfterNumberPrefix(pszB));
    case LISTSORT_AFTER_BLANK:
        return CompareNames(FromFirstBlank(pszA), FromFirstBlank(pszB));
    default:
        return CompareNames(pszA, pszB);
    }
}

CXListBox::CXListBox() = default;

CXListBox::~CXListBox()
{
    // An open cell edit must not outlive its list on the popup stack.
    if (m_pCellEditPopup && m_pCellEditPopup->IsOnStack())
        m_pCellEditPopup->Close();
    // Headers and the bar belong to the owner and may outlive the list.
    for (CXButton*& pHeader : m_pHeaders) {
        // The owner is asked about the pointer before it is followed, so a header that the owner
        // no longer reports as a button is not written to.
        if (pHeader && m_pOwner && m_pOwner->ControlType(pHeader) == XCONTROL_BUTTON)
            pHeader->m_pLinkedControl = nullptr;
        pHeader = nullptr;
    }
    // Cuts the link that SetUp made, so the bar does not keep a pointer to a list that is gone.
    if (m_pScrollBar && m_pOwner && m_pOwner->ControlType(m_pScrollBar) == XCONTROL_SCROLLBAR)
        m_pScrollBar->SetLinkedControl(nullptr, nullptr);
}

// ---- set-up ----

void CXListBox::SetUp(int nRowHeight, int nTextIndent, plat::Font* hFont, uint8_t byStyle, bool bSelectable,
                      CXScrollBar* pScrollBar, bool bColumnsWithHeaders, CXSurface* pSelectionImage, bool bHeaderStrip,
                      uint8_t byBackgroundStyle, bool bAutoScroll, bool bAlwaysShowSelection, bool bWholeRowHover)
{
    // Mouse positions are divided by the row height, so it must not become 0.
    m_nRowHeight = std::max(1, nRowHeight);
    m_nTextIndent = nTextIndent;
    m_hFont = hFont;
    m_byStyle = byStyle;
    m_bSelectable = bSelectable ? 1 : 0;
    m_pScrollBar = pScrollBar;
    m_bColumnsWithHeaders = bColumnsWithHeaders ? 1 : 0;
    m_pSelectionImage = pSelectionImage;
    m_bHeaderStrip = bHeaderStrip ? 1 : 0;
    m_byBackgroundStyle = byBackgroundStyle;
    m_bAutoScroll = bAutoScroll ? 1 : 0;
    m_bAlwaysShowSelection = bAlwaysShowSelection ? 1 : 0;
    m_bWholeRowHover = bWholeRowHover ? 1 : 0;
    // The focus handlers redraw the selected row while this is 0.
    m_bChanged = 0;
    // These three colours paint the cells of the row background and the outline around the list,
    // so they have to be set before the column set-up builds that background.
    m_crCellFill = 0x004A2921;
    m_crCellLight = 0x007B5242;
    m_crCellDark = 0x002A1010;
    if (m_pScrollBar)
        m_pScrollBar->SetLinkedControl(this, this);
    // Lays out the row area, and the bar at the list's right.
    Move(m_nLeft, m_nTop, Width(), Height(), false);
}

// Places the list, optionally centred in the given rectangle, and then creates its columns. The
// Move has to come before the headers, because they are positioned from m_nLeft and m_nTop.
// Automatic drawing is off afterwards, and the caller turns it on again when the rows are in.
void CXListBox::SetUpColumns(int nLeft, int nTop, int nRight, int nBottom, const LISTCOLUMN* pColumns, bool bCentreX,
                             bool bCentreY, int nVisibleHeight, bool bHeaderOption)
{
    if (m_bAutoRedraw)
        UpdateScrollBar();
    m_bAutoRedraw = 0;
    int x = nLeft, y = nTop, nWidth = nRight - nLeft, nHeight = nBottom - nTop;
    if (bCentreX && pColumns) {
        int nLastRight = 0;
        // The right edge of the last column in the table is taken as the width of the whole list.
        // In an area 400 wide, columns ending at 300 start at 50, less half a scroll bar track
        // when there is a bar.
        for (const LISTCOLUMN* p = pColumns; p->nLeft != LISTCOLUMN_END; ++p)
            nLastRight = p->nRight;
        nWidth = nLastRight;
        x = nLeft + (nRight - nLeft - nWidth) / 2;
        if (m_pScrollBar)
            x -= CXScrollBar::kTrackWidth / 2;
    }
    if (bCentreY) {
        // Centres headers and rows as one block. With an area of 0 to 400, a header of 20 and 300
        // visible, y is 200 + 10 - 150 = 60; the headers begin at 40 and the rows end at 360,
        // which leaves 40 on both sides.
        y = nTop + (nBottom - nTop) / 2 + m_nHeaderHeight / 2 - nVisibleHeight / 2;
        nHeight = nVisibleHeight;
    }
    Move(x, y, nWidth, nHeight, false);
    CreateColumnHeaders(pColumns, bHeaderOption);
}

// Lets a caller add many rows without drawing after each one. Switching back on refreshes the
// scroll bar but does not call Redraw, so the caller has to do that.
void CXListBox::SetAutoRedraw(bool bAutoRedraw)
{
    // Read before the flag is overwritten; switching on twice does not update the bar a second
    // time.
    const bool bWasOff = !m_bAutoRedraw;
    m_bAutoRedraw = bAutoRedraw ? 1 : 0;
    if (bAutoRedraw && bWasOff)
        UpdateScrollBar();
}

// Removes the header buttons from the owner and then frees the strip. The strip goes last because
// the buttons were given a raw pointer to it.
void CXListBox::FreeColumnHeaders()
{
    for (CXButton*& pHeader : m_pHeaders) {
        if (pHeader && m_pOwner && m_pOwner->ControlType(pHeader) == XCONTROL_BUTTON) {
            // The link is cut first, so the button cannot reach this list while it is being
            // removed.
            pHeader->m_pLinkedControl = nullptr;
            for (int i = 0; i < m_pOwner->GetControlCount(); ++i)
                if (m_pOwner->GetControl(i) == pHeader) {
                    m_pOwner->RemoveControl(i);
                    // Removing a control may shift the indexes behind it, so the search ends here.
                    break;
                }
        }
        pHeader = nullptr;
    }
    m_pHeaderStrip.reset();
}

// Replaces the whole column set: old headers, own captions, sort marks and the number of visible
// columns are all reset. The table is kept by pointer and read whenever the list draws or is
// clicked, so it has to outlive the list or the next call. Null gives a list without columns.
void CXListBox::CreateColumnHeaders(const LISTCOLUMN* pColumns, bool bHeaderOption)
{
    m_bAutoRedraw = 0;
    FreeColumnHeaders();
    m_pColumns = pColumns;
    m_nColumnCount = 0;
    for (std::string& caption : m_ColumnCaptions)
        caption.clear();
    // The table has no stored length; an entry with LISTCOLUMN_END as its left edge closes it.
    if (pColumns)
        while (pColumns[m_nColumnCount].nLeft != LISTCOLUMN_END)
            ++m_nColumnCount;
    m_nVisibleColumns = m_nColumnCount;
    std::fill(std::begin(m_bySortMarks), std::end(m_bySortMarks), 0);
    // Without a sort column Resort does nothing until Sort has run again.
    m_nSortColumn = -1;
    // The strip must exist before the buttons, which receive its pointer below.
    if (m_bHeaderStrip)
        BuildHeaderStrip();
    if (m_pOwner) {
        // The header, caption and mark arrays hold LISTBOX_MAX_COLUMNS entries; columns beyond
        // that get no button.
        for (int i = 0; i < std::min(m_nColumnCount, LISTBOX_MAX_COLUMNS); ++i) {
            const LISTCOLUMN& column = m_pColumns[i];
            // A header ID of 0 marks a column without a header button.
            if (column.wHeaderID == 0)
                continue;
            auto* pHeader = static_cast<CXButton*>(
                m_pOwner->AddControlXYWH(XCONTROL_BUTTON, m_nLeft + column.nLeft, m_nTop - m_nHeaderHeight,
                                         column.nRight - column.nLeft, m_nHeaderHeight, column.wHeaderID, nullptr));
            if (!pHeader)
                continue;
            m_pHeaders[i] = pHeader;
            pHeader->SetLinkedButton(this, m_pHeaderStrip.get(), column.nLeft, m_nHeaderHeight);
            if (column.bySortType == LISTSORT_NONE)
                pHeader->Enable(true);
        }
    }
    if (bHeaderOption || m_byBackgroundStyle == 1)
        CreateRowBackground();
    // Style 2 without a selection image: the owner's background under the
    // whole list with every cell shaded; the selected row shows its band.
    if (m_byBackgroundStyle != 2 || m_pSelectionImage)
        return;
    auto pList = std::make_unique<CXSurface>();
    // If the surface cannot be made, the background the list had so far stays in use.
    if (!pList->Create(std::max(1, Width()), std::max(1, Height()), false, false))
        return;
    const CXSurface* pOwnerBackground = m_pOwner ? m_pOwner->m_pBackground : nullptr;
    if (pOwnerBackground && pOwnerBackground->m_pSurface) {
        // The owner's background is as large as the owner, so the piece under the list is cut out
        // at the list's own position.
        const plat::Rect rc{m_nLeft, m_nTop, m_nLeft + Width(), m_nTop + Height()};
        pList->m_pSurface->bltFast(0, 0, *pOwnerBackground->m_pSurface, &rc, plat::BLTFAST_WAIT);
    } else {
        pList->Fill(0);
    }
    // The surface starts at the list's top-left corner, so the frames are placed from 0 and not
    // from the list's position.
    DrawCellFrames(pList.get(), 0, RowsPerView(), false, 0);
    m_pRowBackground = std::move(pList);
}

// Paints the headers into one surface of two header heights: the upper half has the normal look,
// the lower half the pressed look. The buttons take their faces from it at their column's left
// edge. When the surface cannot be created, the previous strip stays.
void CXListBox::BuildHeaderStrip()
{
    CXSurface* pHeaderFace = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnSort.bmp") : nullptr;
    auto pStrip = std::make_unique<CXSurface>();
    if (!pStrip->Create(Width() + 1, 2 * m_nHeaderHeight, false, true))
        return;
    pStrip->Fill(0x00FF00FF);
    for (int i = 0; i < m_nColumnCount; ++i) {
        const LISTCOLUMN& column = m_pColumns[i];
        const int nWidth = column.nRight - column.nLeft;
        // Columns under 4 pixels wide keep the plain fill colour, with neither face nor caption.
        if (nWidth < 4)
            continue;
        // Without the face bitmap this loop does not run at all, and the captions are still
        // written below.
        for (int nLook = 0; nLook < 2 && pHeaderFace && pHeaderFace->m_pSurface; ++nLook) {
            // The two looks lie side by side in the bitmap, 32 pixels apart, but one below the
            // other in the strip.
            const int nSourceX = nLook * 32, y = nLook * m_nHeaderHeight;
            DrawHeaderCell(*pStrip->m_pSurface, column.nLeft, y, nWidth, *pHeaderFace->m_pSurface, nSourceX);
        }
        const std::string full = ColumnCaption(i);
        if (!column.wHeaderID || full.empty())
            continue;
        // The device context is taken after the faces have been drawn and given back before the
        // next column's faces; blits and text output are not mixed.
        plat::DeviceContext* pDC = pStrip->m_pSurface->getDC();
        pDC->setBkMode(plat::TRANSPARENT);
        if (g_hButtonFont)
            pDC->selectFont(g_hButtonFont);
        int nMargin = 0;
        // Both looks share the fitted caption and margin, so the text does not change its length
        // when a button is pressed.
        const std::string caption = HeaderCaption(g_hButtonFont, full.c_str(), nWidth, &nMargin);
        const int nLength = static_cast<int>(caption.size());
        pDC->setTextColor(kHeaderTextColour);
        pDC->textOut(column.nLeft + nMargin, 0, caption.c_str(), nLength);
        // The pressed caption sits one pixel further right and down. It turns grey where the
        // column has a non-zero sort type and stays white otherwise.
        pDC->setTextColor(column.bySortType ? kSortingHeaderPressedColour : kHeaderTextColour);
        pDC->textOut(column.nLeft + nMargin + 1, m_nHeaderHeight + 1, caption.c_str(), nLength);
        pStrip->m_pSurface->releaseDC(pDC);
    }
    // This frees the old strip, so buttons that were linked to it need the new pointer;
    // SetColumnCaption links them again for that reason.
    m_pHeaderStrip = std::move(pStrip);
}

// Gives a column its own caption in place of the text for its header ID; an empty string brings
// that text back. An unchanged caption returns early and spares rebuilding the strip. It has to be
// called after the columns are created, because creating them clears the captions.
void CXListBox::SetColumnCaption(int nColumn, const std::string& caption)
{
    if (nColumn < 0 || nColumn >= std::min(m_nColumnCount, LISTBOX_MAX_COLUMNS) || m_ColumnCaptions[nColumn] == caption)
        return;
    m_ColumnCaptions[nColumn] = caption;
    if (!m_bHeaderStrip)
        return;
    BuildHeaderStrip();
    // The headers draw their faces from the new strip.
    for (int i = 0; i < std::min(m_nColumnCount, LISTBOX_MAX_COLUMNS); ++i)
        if (m_pHeaders[i])
            m_pHeaders[i]->SetLinkedButton(this, m_pHeaderStrip.get(), m_pColumns[i].nLeft, m_nHeaderHeight);
}

// The list's own caption comes first, then the text looked up by header ID. A column with neither,
// or one out of range, gives an empty string.
std::string CXListBox::ColumnCaption(int nColumn) const
{
    if (nColumn < 0 || nColumn >= std::min(m_nColumnCount, LISTBOX_MAX_COLUMNS) || !m_pColumns)
        return {};
    if (!m_ColumnCaptions[nColumn].empty())
        return m_ColumnCaptions[nColumn];
    const uint16_t wHeader = m_pColumns[nColumn].wHeaderID;
    const char* pszCaption = wHeader && g_pfnControlCaptionText ? g_pfnControlCaptionText(wHeader) : nullptr;
    return pszCaption ? pszCaption : "";
}

void CXListBox::CreateRowBackground()
{
    // A filled cell per column with a light top-left and a dark bottom-right
    // edge, laid behind the selected row.
    auto pRow = std::make_unique<CXSurface>();
    // At least one pixel each way, so that a list without a size still asks for a usable surface.
    const int nWidth = std::max(1, Width()), nHeight = std::max(1, m_nRowHeight);
    if (!pRow->Create(nWidth, nHeight, false, false))
        return;
    // The dark colour fills everything first. The cells are filled one pixel short at the right
    // and bottom, and what remains of this fill becomes their dark edge.
    pRow->Fill(m_crCellDark);
    plat::DeviceContext* pDC = pRow->m_pSurface->getDC();
    auto cell = [&](int nLeft, int nRight) {
        DrawFilledRect(pDC, nLeft, 0, nRight - 1, nHeight - 1, m_crCellFill);
        DrawLine(pDC, nLeft, 0, nRight - 1, 0, m_crCellLight, 1, plat::PS_SOLID);
        DrawLine(pDC, nLeft, 0, nLeft, nHeight - 1, m_crCellLight, 1, plat::PS_SOLID);
    };
    // Without columns the whole row is one cell.
    if (m_nColumnCount > 0)
        for (int i = 0; i < m_nColumnCount; ++i)
            cell(m_pColumns[i].nLeft, m_pColumns[i].nRight);
    else
        cell(0, nWidth);
    pRow->m_pSurface->releaseDC(pDC);
    m_pRowBackground = std::move(pRow);
}

// ---- rows ----

CXListBox::Row* CXListBox::RowAt(int nRow)
{
    // The bounds check for the methods that take a row index: null for -1 or an index past the
    // end. The pointer stays valid while further rows are added, because the vector holds pointers
    // to rows and not the rows themselves.
    return nRow >= 0 && nRow < GetCount() ? m_Rows[static_cast<size_t>(nRow)].get() : nullptr;
}

const CXListBox::Row* CXListBox::RowAt(int nRow) const
{
    return nRow >= 0 && nRow < GetCount() ? m_Rows[static_cast<size_t>(nRow)].get() : nullptr;
}

const CXListBox::Row* CXListBox::GetRow(int nRow) const { return RowAt(nRow); }

// Adds a row at the end and returns its index. Text that is too long is cut to the row's buffer,
// and null counts as empty. A null font means the list's font when the row is drawn.
int CXListBox::AppendRow(const char* pszText, COLORREF crColour, plat::Font* hFont, uint8_t byAlignment)
{
    auto pRow = std::make_unique<Row>();
    std::snprintf(pRow->szText, sizeof pRow->szText, "%s", pszText ? pszText : "");
    pRow->crColour = crColour;
    pRow->hFont = hFont;
    pRow->byAlignment = byAlignment;
    m_Rows.push_back(std::move(pRow));
    AfterAppend();
    return GetCount() - 1;
}

// The text is a printf format, so text from elsewhere that may hold a '%' has to be passed through
// "%s".
int CXListBox::AddString(COLORREF crColour, const char* pszFormat, ...)
{
    char szText[LISTBOX_ROW_TEXT_SIZE];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);
    return AppendRow(szText, crColour, nullptr, LISTALIGN_LEFT);
}

// Adds a copy of a row with its text, colour, font, alignment, graphics and enabled state. Item
// data and cell colours are not taken over.
int CXListBox::AppendRowLike(const Row& source)
{
    const bool bAutoRedraw = m_bAutoRedraw;
    // Drawing is held back so that the row appears once, complete with its graphics, and not first
    // without them.
    m_bAutoRedraw = 0;
    const int nRow = AppendRow(source.szText, source.crColour, source.hFont, source.byAlignment);
    Row& row = *RowAt(nRow);
    row.Graphics = source.Graphics;
    row.bEnabled = source.bEnabled;
    m_bAutoRedraw = bAutoRedraw;
    if (m_bAutoRedraw) {
        RedrawRow(nRow, true);
        UpdateScrollBar();
    }
    return nRow;
}

// Adds a text file, one or more rows per line, and returns how many rows were added. A file that
// cannot be read gives one row with a message and counts as 1.
int CXListBox::AddFile(const char* pszPath, COLORREF crColour)
{
    std::vector<uint8_t> bytes;
    if (!pszPath || !plat::readWholeFile(pszPath, bytes)) {
        AddString(crColour, "%s", "File not found!");
        return 1;
    }
    const int nBefore = GetCount();
    std::string line;
    auto flush = [&] {
        // Empty lines bypass the word wrap, so that a blank line in the file stays a blank row in
        // the list.
        if (line.empty())
            AddString(crColour, "%s", "");
        else
            AddWrappedString(line.c_str(), crColour, nullptr, LISTALIGN_LEFT);
        line.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Carriage returns are dropped, so both line endings work. A tab becomes a blank because a
        // tab in a row would start a new cell.
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r')
            continue;
        if (c == '\n')
            flush();
        else
            line += c == '\t' ? ' ' : c;
    }
    // The last line may end without a line feed. "a", an empty line and "b" make three rows
    // whether or not "b" is followed by one.
    if (!line.empty())
        flush();
    return GetCount() - nBefore;
}

// Breaks a text into as many rows as it needs and returns the index of the first, or -1 for null
// or when no line came out.
int CXListBox::AddWrappedString(const char* pszText, COLORREF crColour, plat::Font* hFont, uint8_t byAlignment)
{
    if (!pszText)
        return -1;
    // Measured with the font the rows will be drawn in. The rows themselves receive hFont
    // unchanged, so a null font keeps following the list's font.
    plat::Font* pFont = hFont ? hFont : m_hFont;
    int nRoom = m_nRowAreaWidth - m_nTextIndent;
    // The row draws the line in its first cell, which may be narrower than
    // the row: a line wrapped to the row would lose its last letters.
    if (m_pColumns && m_nColumnCount > 0)
        nRoom = std::min(nRoom, CellTextRoom(m_pColumns[0], m_nTextIndent));
    int nFirst = -1;
    for (std::string& line : WrapWords(pszText, pFont, nRoom)) {
        // A line is cut to the wrapped-line buffer, the row then cuts it again.
        if (line.size() > LISTBOX_WRAPPED_LINE_SIZE - 1)
            line.resize(LISTBOX_WRAPPED_LINE_SIZE - 1);
        const int nRow = AppendRow(line.c_str(), crColour, hFont, byAlignment);
        if (nFirst < 0)
            nFirst = nRow;
    }
    return nFirst;
}

// Runs after a row was added. The first row of a list without a selection becomes the selected
// one, without a message to the owner.
void CXListBox::AfterAppend()
{
    // This count includes the new row. With 10 rows in view, 20 rows and the view at 10, the new
    // count is 21; 10 + 10 reaches 20, so the old last row was in view and the view moves to 11.
    const int nCount = GetCount();
    if (m_nSelected < 0)
        m_nSelected = 0;
    // A list that showed its last row keeps showing it.
    if (m_bAutoScroll && m_nFirstVisible + RowsPerView() >= nCount - 1 && nCount > RowsPerView())
        m_nFirstVisible = nCount - RowsPerView();
    if (m_bAutoRedraw) {
        Redraw();
        UpdateScrollBar();
        // The position is set after UpdateScrollBar, which gives the bar a range that includes the
        // new row.
        if (m_pScrollBar)
            m_pScrollBar->SetPos(m_nFirstVisible, true);
    }
}

// Returns the number of rows left, or -1 for an unknown row. The selection keeps its index, so the
// row that moves up into that place becomes the selected one.
int CXListBox::DeleteString(int nRow)
{
    if (!RowAt(nRow))
        return -1;
    // Has to be worked out before the erase, since it compares with the old row count.
    const bool bLastInView = nRow == GetCount() - 1 && nRow == m_nFirstVisible + RowsPerView() - 1;
    m_Rows.erase(m_Rows.begin() + nRow);
    const int nCount = GetCount();
    // Removing the last remaining row turns this into -1, no selection.
    if (m_nSelected >= nCount)
        m_nSelected = nCount - 1;
    if (m_nHoverRow >= nCount)
        m_nHoverRow = -1;
    if (bLastInView && m_nFirstVisible > 0)
        --m_nFirstVisible;
    // With fewer rows the largest allowed start of the view may have dropped, so the view is
    // pulled back to it.
    m_nFirstVisible = std::clamp(m_nFirstVisible, 0, LargestFirstVisible());
    UpdateScrollBar();
    if (m_bAutoRedraw)
        Redraw();
    return nCount;
}

// Removes the rows together with selection, view position and hover row. Columns, headers and sort
// marks stay, so Resort can order a refilled list as before.
void CXListBox::ResetContent()
{
    m_Rows.clear();
    m_nSelected = -1;
    m_nFirstVisible = 0;
    m_nHoverRow = -1;
    UpdateScrollBar();
    if (m_bAutoRedraw)
        Redraw();
}

// Replaces the text of the whole row, including its tabs. The row keeps its place even if the list
// is sorted; Resort puts it in order.
void CXListBox::SetRowText(int nRow, const char* pszText)
{
    Row* pRow = RowAt(nRow);
    if (!pRow)
        return;
    std::snprintf(pRow->szText, sizeof pRow->szText, "%s", pszText ? pszText : "");
    RedrawRow(nRow, true);
}

void CXListBox::SetString(int nRow, const char* pszFormat, ...)
{
    // Formatting goes into a separate buffer, so the row's present text may be one of the
    // arguments.
    char szText[LISTBOX_ROW_TEXT_SIZE];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);
    SetRowText(nRow, szText);
}

// Rebuilds the row with one cell exchanged. Missing cells in between are added empty: setting
// column 3 of "a", "b" to "x" gives "a", "b", an empty cell and "x". The result is cut to the
// row's text size like other row texts.
void CXListBox::SetColumnText(int nRow, int nColumn, const char* pszText)
{
    const Row* pRow = RowAt(nRow);
    if (!pRow || nColumn < 0)
        return;
    int nCells = 1;
    for (const char* p = pRow->szText; *p; ++p)
        nCells += *p == '\t';
    std::string text;
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    // The row is read during this loop and written after it, so the cells behind the changed one
    // are still the old ones.
    for (int i = 0; i < std::max(nCells, nColumn + 1); ++i) {
        if (i > 0)
            text += '\t';
        if (i == nColumn) {
            text += pszText ? pszText : "";
        } else {
            GetColumnText(nRow, i, szCell);
            text += szCell;
        }
    }
    SetRowText(nRow, text.c_str());
}

// Copies the whole text buffer and not just the string, so pszOut must be as large as the row's
// szText. On 0 pszOut is left as it was.
int CXListBox::GetString(int nRow, char* pszOut) const
{
    const Row* pRow = RowAt(nRow);
    if (!pRow)
        return 0;
    std::memcpy(pszOut, pRow->szText, sizeof pRow->szText);
    return 1;
}

// pszOut must hold LISTBOX_ROW_TEXT_SIZE characters. An unknown row or a negative column gives an
// empty string.
void CXListBox::GetColumnText(int nRow, int nColumn, char* pszOut) const
{
    const Row* pRow = RowAt(nRow);
    if (!pRow || nColumn < 0) {
        pszOut[0] = '\0';
        return;
    }
    CopyTabField(pRow->szText, nColumn, pszOut, LISTBOX_ROW_TEXT_SIZE);
}

int CXListBox::SetItemData(int nRow, uint32_t dwValue)
{
    Row* pRow = RowAt(nRow);
    if (!pRow)
        return -1;
    pRow->dwItemData = dwValue;
    return 1;
}

// The result is wider than the stored value, so that -1 for a missing row differs from a stored
// 0xFFFFFFFF.
int64_t CXListBox::GetItemData(int nRow) const
{
    const Row* pRow = RowAt(nRow);
    return pRow ? static_cast<int64_t>(pRow->dwItemData) : -1;
}

// Returns the first row with the value, or -1; several rows may carry the same one.
int CXListBox::FindItemData(uint32_t dwValue) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_Rows[static_cast<size_t>(i)]->dwItemData == dwValue)
            return i;
    return -1;
}

void CXListBox::SetRowColour(int nRow, COLORREF crColour)
{
    if (Row* pRow = RowAt(nRow)) {
        pRow->crColour = crColour;
        RedrawRow(nRow, true);
    }
}

// A missing row gives 0, which is also the value of black.
COLORREF CXListBox::GetRowColour(int nRow) const
{
    const Row* pRow = RowAt(nRow);
    return pRow ? pRow->crColour : 0;
}

void CXListBox::SetRowFont(int nRow, plat::Font* hFont)
{
    if (Row* pRow = RowAt(nRow)) {
        pRow->hFont = hFont;
        RedrawRow(nRow, true);
    }
}

// A disabled row is drawn in the disabled colour, and mouse and keys pass it by unless
// m_bAllowDisabledRows is set.
void CXListBox::EnableRow(int nRow, bool bEnabled)
{
    if (Row* pRow = RowAt(nRow)) {
        pRow->bEnabled = bEnabled ? 1 : 0;
        RedrawRow(nRow, true);
    }
}

// A row that does not exist counts as disabled.
bool CXListBox::IsRowEnabled(int nRow) const
{
    const Row* pRow = RowAt(nRow);
    return pRow && pRow->bEnabled;
}

// Gives one cell its own colour. The first colour for a column stays and a second is refused.
// Nothing is drawn here, so the colour shows when the row is next drawn.
void CXListBox::AddColumnColour(int nRow, int nColumn, COLORREF crColour)
{
    Row* pRow = RowAt(nRow);
    if (!pRow) {
        DebugLog(0, "[CXListBox::AddColumnColour] WARNING: Attempting to add a colour to a non-existent string in "
                    "the list box");
        return;
    }
    for (const auto& cell : pRow->CellColours)
        if (cell.first == nColumn) {
            DebugLog(0, "[CXListBox::AddColumnColour] Attempting to add a second colour to the same column!");
            return;
        }
    pRow->CellColours.emplace_back(static_cast<uint8_t>(nColumn), crColour);
}

// Swaps two rows of this list. With bFollow the selection moves along with its row; without it the
// selection stays at its index and now marks the other row.
void CXListBox::ExchangeRows(int nRowA, int nRowB, bool bFollow)
{
    if (!RowAt(nRowA) || !RowAt(nRowB) || nRowA == nRowB)
        return;
    std::swap(m_Rows[static_cast<size_t>(nRowA)], m_Rows[static_cast<size_t>(nRowB)]);
    if (bFollow) {
        if (m_nSelected == nRowA)
            m_nSelected = nRowB;
        else if (m_nSelected == nRowB)
            m_nSelected = nRowA;
    }
    RedrawRow(nRowA, true);
    RedrawRow(nRowB, true);
}

// ---- cell graphics ----

int CXListBox::AddGraphic(int nRow, CXAnimation* pGraphic, int x, bool bStill)
{
    // The row stores the pointer, and copies of the row share it, so the animation has to live as
    // long as a row shows it. The result is 0 on success and failure alike.
    if (!pGraphic) {
        DebugLog(0, "[CXListBox::AddGraphic] WARNING: Attempting to add NULL animation to the list box");
        return 0;
    }
    Row* pRow = RowAt(nRow);
    if (!pRow) {
        DebugLog(0, "[CXListBox::AddGraphic] WARNING: Attempting to add a graphic to a non-existent string in the "
                    "list box");
        return 0;
    }
    // A single frame never moves, so it is drawn with its row.
    const bool bOneFrame = pGraphic->m_nFrameCount == 1;
    // The column is found once from x and stored; deleting by column and the text room of a cell
    // both rely on it. It is -1 without columns or when x lies in no visible column.
    pRow->Graphics.push_back({pGraphic, x, static_cast<uint8_t>(bStill || bOneFrame ? 1 : 0), m_bColumnsWithHeaders ? ColumnHolding(x) : -1});
    RedrawRow(nRow, true);
    return 0;
}

// Places a graphic relative to a column's left edge, or to the list's left edge for an unknown
// column. The stored column comes from the resulting x, so an offset past the right edge assigns
// the graphic to the column it lands in.
int CXListBox::AddColumnGraphic(int nRow, CXAnimation* pGraphic, int nOffset, int nColumn, bool bStill)
{
    const int nLeft = nColumn >= 0 && nColumn < m_nColumnCount ? m_pColumns[nColumn].nLeft : 0;
    return AddGraphic(nRow, pGraphic, nLeft + nOffset, bStill);
}

namespace {
// The offset of a graphic of the width inside a column; false for an unknown
// alignment.
bool AlignedOffset(const LISTCOLUMN& column, int nWidth, uint8_t byAlignment, int* pnOffset)
{
    switch (byAlignment) {
    case LISTALIGN_LEFT:
        *pnOffset = 0;
        return true;
    // Ends two pixels before the column's right edge: in a column from 100 to 200, a graphic 20
    // wide gets offset 78 and covers 178 to 198.
    case LISTALIGN_RIGHT:
        *pnOffset = column.nRight - nWidth - column.nLeft - 2;
        return true;
    // In the same column the graphic 20 wide gets 50 - 10 = 40.
    case LISTALIGN_CENTRED:
        *pnOffset = (column.nRight - column.nLeft) / 2 - nWidth / 2;
        return true;
    default:
        *pnOffset = 0;
        return false;
    }
}
}  // namespace

// An unknown alignment is logged and the graphic is still added, at the column's left edge. A null
// graphic goes through to AddGraphic, which logs and refuses it.
int CXListBox::AddAlignedColumnGraphic(int nRow, CXAnimation* pGraphic, uint8_t byAlignment, int nColumn, bool bStill)
{
    int nOffset = 0;
    if (pGraphic && nColumn >= 0 && nColumn < m_nColumnCount &&
        !AlignedOffset(m_pColumns[nColumn], pGraphic->m_nFrameWidth, byAlignment, &nOffset))
        DebugLog(0, "Invalid alignment value in CXListBox::AddAlignedColumnGraphic");
    return AddColumnGraphic(nRow, pGraphic, nOffset, nColumn, bStill);
}

// Goes by the column stored with each graphic. -1 removes those that lie in no column.
void CXListBox::DeleteColumnGraphics(int nRow, int nColumn)
{
    Row* pRow = RowAt(nRow);
    if (!pRow)
        return;
    std::erase_if(pRow->Graphics, [nColumn](const Row::Graphic& graphic) { return graphic.nColumn == nColumn; });
    RedrawRow(nRow, true);
}

// Removes one graphic that stands exactly where AddAlignedColumnGraphic would have put it. False
// means that the row, column, alignment or graphic was not found.
bool CXListBox::DeleteAlignedColumnGraphic(int nRow, uint8_t byAlignment, int nColumn)
{
    Row* pRow = RowAt(nRow);
    if (!pRow || nColumn < 0 || nColumn >= m_nColumnCount)
        return false;
    const LISTCOLUMN& column = m_pColumns[nColumn];
    int nOffset = 0;
    // A trial with width 0, made just to reject an unknown alignment before the search.
    if (!AlignedOffset(column, 0, byAlignment, &nOffset)) {
        DebugLog(0, "Invalid alignment value in CXListBox::DeleteAlignedColumnGraphic");
        return false;
    }
    // Right and centred places depend on the graphic's own width.
    const auto found = std::find_if(pRow->Graphics.begin(), pRow->Graphics.end(), [&](const Row::Graphic& graphic) {
        // The same calculation as when adding, so the positions match to the pixel. A graphic that
        // was added with another offset is not found.
        int nPlace = 0;
        AlignedOffset(column, graphic.pGraphic ? graphic.pGraphic->m_nFrameWidth : 0, byAlignment, &nPlace);
        return graphic.x == column.nLeft + nPlace;
    });
    if (found == pRow->Graphics.end())
        return false;
    pRow->Graphics.erase(found);
    RedrawRow(nRow, true);
    return true;
}

void CXListBox::RemoveRowGraphics(int nRow)
{
    Row* pRow = RowAt(nRow);
    if (!pRow)
        return;
    pRow->Graphics.clear();
    RedrawRow(nRow, true);
}

// Centres the frame in the row: a frame 16 high in a row 20 high starts at 10 - 8 = 2 below the
// row's top.
int CXListBox::GraphicY(const Row::Graphic& graphic, int nRowTop) const
{
    return nRowTop + m_nRowHeight / 2 - graphic.pGraphic->m_nFrameHeight / 2;
}

// Draws the still graphics onto the list's drawing surface. Those beyond the last visible column
// are left out, and the moving ones are left to DrawAnimations.
void CXListBox::DrawRowGraphics(int nRow)
{
    const Row* pRow = RowAt(nRow);
    if (!pRow || !RowInView(nRow))
        return;
    for (const Row::Graphic& graphic : pRow->Graphics)
        if (graphic.bStill && graphic.x < DrawnWidth())
            graphic.pGraphic->DrawFrame(m_pDrawingSurface, m_nLeft + graphic.x, GraphicY(graphic, RowTop(nRow)), -1,
                                        true);
}

// Draws the moving graphics of the rows in view straight onto the screen surface, so that they can
// change without the rows being redrawn.
void CXListBox::DrawAnimations()
{
    CXSurface* pScreen = GetScreenSurface();
    if (!m_bVisible || !pScreen)
        return;
    // List positions are relative to the owner, while the screen surface needs the owner's own
    // position added.
    const int nOwnerX = m_pOwner ? m_pOwner->m_nLeft : 0, nOwnerY = m_pOwner ? m_pOwner->m_nTop : 0;
    const int nLast = std::min(GetCount(), m_nFirstVisible + RowsPerView());
    for (int i = m_nFirstVisible; i < nLast; ++i)
        for (const Row::Graphic& graphic : m_Rows[static_cast<size_t>(i)]->Graphics)
            if (!graphic.bStill && graphic.x < DrawnWidth())
                graphic.pGraphic->Draw(pScreen, nOwnerX + m_nLeft + graphic.x, nOwnerY + GraphicY(graphic, RowTop(i)),
                                       true);
}

void CXListBox::Paint()
{
    DrawAnimations();
    CXControl::Paint();
}

// ---- order ----

uint8_t CXListBox::SortMark(int nColumn) const
{
    // 0 means not sorted by this column, 1 ascending and 2 descending.
    return nColumn >= 0 && nColumn < LISTBOX_MAX_COLUMNS ? m_bySortMarks[nColumn] : 0;
}

CXButton* CXListBox::HeaderButton(int nColumn) const
{
    return nColumn >= 0 && nColumn < LISTBOX_MAX_COLUMNS ? m_pHeaders[nColumn] : nullptr;
}

// Orders the rows from nFirstRow on by one column; rows above it keep their places. The selection
// stays at its index and may mark another row afterwards. Nothing is drawn here, so the caller has
// to redraw.
void CXListBox::Sort(int nColumn, bool bAscending, uint8_t bySortType, int nFirstRow)
{
    if (m_Rows.empty() || nColumn < 0)
        return;
    if (nColumn < LISTBOX_MAX_COLUMNS) {
        // The old marks go first, so that one column at most carries a mark.
        std::fill(std::begin(m_bySortMarks), std::end(m_bySortMarks), 0);
        m_bySortMarks[nColumn] = bAscending ? 1 : 2;
    }
    m_nSortColumn = nColumn;
    const int nFirst = std::clamp(nFirstRow, 0, GetCount());
    // Each cell is cut out, and a number or date read, once, not at every
    // comparison.
    struct Keyed {
        std::string cell;
        double dNumber;
        std::unique_ptr<Row> pRow;
    };
    const bool bNumeric = IsNumericSort(bySortType);
    const uint8_t byDateOrder = m_byDateOrder;
    std::vector<Keyed> keyed;
    keyed.reserve(m_Rows.size() - static_cast<size_t>(nFirst));
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    for (size_t i = static_cast<size_t>(nFirst); i < m_Rows.size(); ++i) {
        CopyTabField(m_Rows[i]->szText, nColumn, szCell, sizeof szCell);
        const double dNumber = bNumeric ? NumericSortKey(szCell, bySortType, byDateOrder) : 0.0;
        // The rows are moved out of m_Rows, which holds null pointers from here until the loop
        // after the sort puts them back. Nothing in between may look at a row.
        keyed.push_back({bNumeric ? std::string() : std::string(szCell), dNumber, std::move(m_Rows[i])});
    }
    // Equal rows keep their order in both directions, because descending tests n > 0 and does not
    // reverse an ascending result. Sorting by a second criterion first and the main one afterwards
    // therefore works.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int n = bNumeric ? Order(a.dNumber, b.dNumber)
                               : CompareListCells(a.cell.c_str(), b.cell.c_str(), bySortType, byDateOrder);
        return bAscending ? n < 0 : n > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_Rows[static_cast<size_t>(nFirst) + i] = std::move(keyed[i].pRow);
    // The owner is told last, when the rows are complete again and can be read.
    if (m_pOwner && nColumn < m_nColumnCount)
        m_pOwner->OnSort(m_pColumns[nColumn].wHeaderID);
}

// Repeats the last sort over the whole list, for instance after texts have changed. It does
// nothing before a first Sort or when the sort column is outside the table.
void CXListBox::Resort()
{
    if (m_nSortColumn < 0 || m_nSortColumn >= m_nColumnCount)
        return;
    Sort(m_nSortColumn, SortMark(m_nSortColumn) != 2, m_pColumns[m_nSortColumn].bySortType, 0);
}

// Leaves the sort marks and the remembered column alone, so a later Resort goes back to the column
// order. It neither draws nor notifies.
void CXListBox::SortByItemData(bool bAscending)
{
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [bAscending](const auto& a, const auto& b) {
        return bAscending ? a->dwItemData < b->dwItemData : a->dwItemData > b->dwItemData;
    });
}

// A header button reports its ID here. The first click sorts ascending, the next one descending,
// then ascending again, because the mark goes from 0 to 1 to 2 to 1.
void CXListBox::OnLinkedButtonClicked(uint32_t dwHeaderID)
{
    for (int i = 0; i < std::min(m_nColumnCount, LISTBOX_MAX_COLUMNS); ++i) {
        const LISTCOLUMN& column = m_pColumns[i];
        if (column.wHeaderID == dwHeaderID && column.bySortType != LISTSORT_NONE)
            Sort(i, m_bySortMarks[i] != 1, column.bySortType, 0);
    }
    Redraw();
}

// ---- view ----

int CXListBox::LargestFirstVisible() const { return std::max(0, GetCount() - RowsPerView()); }

// Counts whole places of the view, and also refuses indexes past the last row when the view is not
// full.
bool CXListBox::RowInView(int nRow) const
{
    return nRow >= 0 && nRow < GetCount() && nRow >= m_nFirstVisible && nRow < m_nFirstVisible + RowsPerView();
}

int CXListBox::RowTop(int nRow) const { return m_nTop + (nRow - m_nFirstVisible) * m_nRowHeight; }

// The selection band shows in a selectable list that has the focus, or without the focus when one
// of the two flags asks for it.
bool CXListBox::ShowsSelection() const
{
    return m_bSelectable && (m_bHasFocus || m_bAlwaysShowSelection || m_bShowSelectionUnfocused);
}

void CXListBox::ShowSelectionUnfocused(bool bShow)
{
    m_bShowSelectionUnfocused = bShow ? 1 : 0;
    // -1 stands for the selected row, the one row this setting affects.
    RedrawRow(-1, true);
}

// With headers this is the right edge of the last visible column, which hides graphics and the
// selection band beyond it.
int CXListBox::DrawnWidth() const
{
    if (m_bColumnsWithHeaders && m_nVisibleColumns > 0)
        return m_pColumns[m_nVisibleColumns - 1].nRight;
    return m_nRowAreaWidth;
}

// Both edges belong to a column, and where two columns touch the later one wins: with 0 to 50 and
// 50 to 100, x = 50 gives column 1. -1 means no visible column.
int CXListBox::ColumnHolding(int x) const
{
    int nColumn = -1;
    for (int i = 0; i < m_nVisibleColumns; ++i)
        if (x >= m_pColumns[i].nLeft && x <= m_pColumns[i].nRight)
            nColumn = i;
    return nColumn;
}

// A position between or beyond the columns counts as column 0, so the result can be used as an
// index when there are columns.
int CXListBox::ColumnAt(int x) const { return std::max(0, ColumnHolding(x)); }

// Moves the view; the selection stays where it is. The new start is kept between 0 and the largest
// start that still fills the view.
void CXListBox::Scroll(int nMode, int nRow)
{
    const int nOld = m_nFirstVisible, nLargest = LargestFirstVisible();
    switch (nMode) {
    case LISTSCROLL_LINE_UP:
        m_nFirstVisible = std::max(0, m_nFirstVisible - 1);
        break;
    case LISTSCROLL_LINE_DOWN:
        m_nFirstVisible = std::min(nLargest, m_nFirstVisible + 1);
        break;
    case LISTSCROLL_PAGE_UP:
        m_nFirstVisible = std::max(0, m_nFirstVisible - RowsPerView());
        break;
    case LISTSCROLL_PAGE_DOWN:
        // The outer maximum keeps a page down from ever moving the view upwards.
        m_nFirstVisible = std::max(m_nFirstVisible, std::min(nLargest, m_nFirstVisible + RowsPerView()));
        break;
    case LISTSCROLL_TO_ROW:
    case LISTSCROLL_TO_ROW_TOO:
        // Callers may pass a row outside the list; the wheel handler does so near both ends.
        m_nFirstVisible = std::clamp(nRow, 0, nLargest);
        break;
    case LISTSCROLL_TOP:
        m_nFirstVisible = 0;
        break;
    case LISTSCROLL_BOTTOM:
        m_nFirstVisible = nLargest;
        break;
    default:
        return;
    }
    if (m_nFirstVisible == nOld)
        return;
    if (m_pScrollBar)
        m_pScrollBar->SetPos(m_nFirstVisible, true);
    // Over a background that is the same under every row, the rows still in
    // view move with one blit and only those that came into view are drawn.
    const int nMoved = m_nFirstVisible - nOld, nRows = RowsPerView();
    // The shortcut needs at least one row that stays in view, so a jump of a whole page or more is
    // drawn in full.
    if (m_byBackgroundStyle == 1 && std::abs(nMoved) < nRows && m_bVisible && m_bAutoRedraw && m_pDrawingSurface &&
        m_pDrawingSurface->m_pSurface) {
        // With 10 rows of 20 pixels and a move of 3 down, 7 rows are kept; they are copied from 60
        // below the list's top to the top, and the last 3 rows are drawn. With 3 up they are
        // copied from the top to 60, and the first 3 are drawn.
        const int nKept = nRows - std::abs(nMoved), nShift = nMoved * m_nRowHeight;
        const int nFromTop = m_nTop + std::max(nShift, 0), nToTop = m_nTop + std::max(-nShift, 0);
        const plat::Rect rcKept{m_nLeft, nFromTop, m_nLeft + m_nRowAreaWidth, nFromTop + nKept * m_nRowHeight};
        // A blit that fails falls through to the full redraw below.
        if (m_pDrawingSurface->m_pSurface->bltFast(m_nLeft, nToTop, *m_pDrawingSurface->m_pSurface, &rcKept,
                                                   plat::BLTFAST_WAIT) == plat::kOk) {
            if (nMoved > 0)
                RedrawRows(m_nFirstVisible + nKept, m_nFirstVisible + nRows - 1);
            else
                RedrawRows(m_nFirstVisible, m_nFirstVisible - nMoved - 1);
            return;
        }
    }
    Redraw();
}

// Gives the bar the current row count. It runs whether or not automatic drawing is on.
void CXListBox::UpdateScrollBar()
{
    if (!m_pScrollBar)
        return;
    m_pScrollBar->SetRange(0, GetCount());
    // A shown list brings its bar in when its rows stop fitting and takes it
    // away when they fit again.
    const bool bNeeded = m_pScrollBar->NeededBeside(Height());
    // Frame and bar are touched just when the bar's visibility has to change, so adding rows does
    // not draw them over and over.
    if (m_bVisible && m_pScrollBar->FitsBeside(Height()) && bNeeded != (m_pScrollBar->m_bVisible != 0))
        ShowFrameAndBar(true);
}

// -1 clears the selection; an unknown row is ignored. It neither notifies the owner nor scrolls,
// which is left to the callers.
void CXListBox::SetSelection(int nRow)
{
    if ((nRow != -1 && !RowAt(nRow)) || nRow == m_nSelected)
        return;
    const int nOld = m_nSelected;
    // Changed before the drawing, so that the old row is drawn without the band and the new one
    // with it.
    m_nSelected = nRow;
    if (nOld >= 0)
        RedrawRow(nOld, true);
    if (nRow >= 0)
        RedrawRow(nRow, true);
}

// ---- drawing ----

void CXListBox::DrawSelection(int nRowTop)
{
    // Called between restoring the background and writing the text, so the band lies under the
    // text. The selection image takes precedence over the row background; with neither there is no
    // band.
    if (!ShowsSelection() || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    plat::Surface& dest = *m_pDrawingSurface->m_pSurface;
    if (m_pSelectionImage && m_pSelectionImage->m_pSurface) {
        if (!m_bColumnsWithHeaders) {
            const plat::Rect rc{0, 0, Width(), m_nRowHeight};
            dest.bltFast(m_nLeft, nRowTop, *m_pSelectionImage->m_pSurface, &rc, plat::BLTFAST_WAIT);
            return;
        }
        for (int i = 0; i < m_nVisibleColumns; ++i) {
            const LISTCOLUMN& column = m_pColumns[i];
            // The image is cut from its left edge for each column, one pixel short in both
            // directions, which leaves the lines between the cells visible.
            const plat::Rect rc{0, 0, column.nRight - column.nLeft - 1, m_nRowHeight - 1};
            dest.bltFast(m_nLeft + column.nLeft, nRowTop, *m_pSelectionImage->m_pSurface, &rc, plat::BLTFAST_WAIT);
        }
        return;
    }
    if (m_pRowBackground && m_pRowBackground->m_pSurface) {
        // Style 2's background is the whole list's: the band at the row.
        const int yInList = m_byBackgroundStyle == 2 ? nRowTop - m_nTop : 0;
        const plat::Rect rc{0, yInList, DrawnWidth(), yInList + m_nRowHeight};
        dest.bltFast(m_nLeft, nRowTop, *m_pRowBackground->m_pSurface, &rc, plat::BLTFAST_WAIT);
    }
}

// The first match decides: disabled, hover, the cell's own colour, the column's colour, the row's
// colour. A column colour of 0 means none, so black cannot be set for a column this way.
COLORREF CXListBox::CellColour(const Row& row, int nRow, int nColumn) const
{
    if (!row.bEnabled)
        return LISTBOX_DISABLED_COLOUR;
    const LISTCOLUMN& column = m_pColumns[nColumn];
    // The hover colour needs a hot column; with whole-row hover the hot cells of the row light up
    // together.
    if (nRow == m_nHoverRow && m_bHoverHighlight && column.bHot && (nColumn == m_nHoverColumn || m_bWholeRowHover))
        return LISTBOX_HOVER_COLOUR;
    for (const auto& cell : row.CellColours)
        if (cell.first == nColumn)
            return cell.second;
    return column.crColour ? column.crColour : row.crColour;
}

// The width that text may take in this row's cell. Drawing and the tooltip's fitting test both use
// it, so a tooltip appears where the text was really cut.
int CXListBox::RowCellTextRoom(int nRow, int nColumn) const
{
    const LISTCOLUMN& column = m_pColumns[nColumn];
    int nRoom = CellTextRoom(column, m_nTextIndent);
    const Row* pRow = RowAt(nRow);
    if (!pRow || column.byAlignment != LISTALIGN_LEFT)
        return nRoom;
    // A graphic to the right of the text's start ends the room two pixels before it: with text at
    // 10 and a graphic at 60 there are 48 pixels. Graphics at or left of the start do not count.
    const int nTextLeft = column.nLeft + column.nTextMargin + m_nTextIndent;
    for (const Row::Graphic& graphic : pRow->Graphics)
        if (graphic.nColumn == nColumn && graphic.x > nTextLeft)
            nRoom = std::min(nRoom, graphic.x - nTextLeft - 2);
    return std::max(nRoom, 0);
}

void CXListBox::DrawRowText(plat::DeviceContext* pDC, int nRow) { DrawRowCells(pDC, nRow, m_nLeft, RowTop(nRow)); }

// Draws a row's text at the origin of another device context, whether or not the row is in view.
// Background, selection band and graphics are not included.
void CXListBox::DrawRowOn(plat::DeviceContext* pDC, int nRow)
{
    if (!pDC || !RowAt(nRow))
        return;
    pDC->setBkMode(plat::TRANSPARENT);
    DrawRowCells(pDC, nRow, 0, 0);
}

// Writes a row's text and bars relative to the given corner. The row must exist, since the index
// is not checked here.
void CXListBox::DrawRowCells(plat::DeviceContext* pDC, int nRow, int nLeft, int nTop)
{
    const Row& row = *m_Rows[static_cast<size_t>(nRow)];
    pDC->selectFont(row.hFont ? row.hFont : m_hFont);
    // The text starts 8 pixels above the middle of the row: in a row 20 high, 2 below its top.
    const int nTextY = nTop + m_nRowHeight / 2 - 8;
    if (!m_bColumnsWithHeaders || m_nColumnCount == 0) {
        // A long row (a drop-down's competition name) stops inside the box
        // rather than running on under the arrow and beyond.
        int nTextWidth = 0;
        const int nLength = FittingLength(pDC, row.szText, Width() - m_nTextIndent - 3, &nTextWidth);
        int x = m_nTextIndent;
        if (row.byAlignment == LISTALIGN_RIGHT)
            x = Width() - nTextWidth - 3;
        else if (row.byAlignment == LISTALIGN_CENTRED)
            x = Width() / 2 - nTextWidth / 2;
        pDC->setTextColor(row.bEnabled ? row.crColour : LISTBOX_DISABLED_COLOUR);
        pDC->textOut(nLeft + x, nTextY, row.szText, nLength);
        return;
    }
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    for (int i = 0; i < m_nVisibleColumns; ++i) {
        const LISTCOLUMN& column = m_pColumns[i];
        CopyTabField(row.szText, i, szCell, sizeof szCell);
        // A hidden column keeps its cell in the row's text, where it can still be sorted by and
        // read.
        if (column.byAlignment == LISTALIGN_HIDDEN || !szCell[0])
            continue;
        // A step bar shows no number. A value bar shows bar, number or both, as
        // m_byValueBarOptions says. Disabled rows get no bar, but may still show a value bar's
        // number.
        const bool bBarOnly = column.byAlignment == LISTALIGN_STEP_BAR;
        const bool bBarAndNumber = column.byAlignment == LISTALIGN_VALUE_BAR;
        if (row.bEnabled && (bBarOnly || (bBarAndNumber && (m_byValueBarOptions & VALUEBAR_DRAW_BAR))))
            DrawValueBar(pDC, column, nLeft, nTop, std::atoi(szCell), bBarOnly);
        if (bBarOnly || (bBarAndNumber && !(m_byValueBarOptions & VALUEBAR_DRAW_NUMBER)))
            continue;
        // Whole characters while they fit in the cell's text room.
        int nTextWidth = 0;
        const int nShown = FittingLength(pDC, szCell, RowCellTextRoom(nRow, i), &nTextWidth);
        int x = column.nLeft + column.nTextMargin;
        // The indent is a left indent: right-aligned and centred text is
        // placed without it.
        if (column.byAlignment == LISTALIGN_RIGHT)
            x = column.nRight - column.nTextMargin - nTextWidth - 1 - m_nTextIndent;
        else if (column.byAlignment == LISTALIGN_CENTRED || bBarAndNumber)
            x = column.nLeft + ((column.nRight - column.nLeft) / 2 - nTextWidth / 2) - m_nTextIndent;
        pDC->setTextColor(CellColour(row, nRow, i));
        // The indent is added here for every alignment, which is why right and centred positions
        // had it taken off. In a column from 100 to 200 with margin 5, indent 4 and a text 30
        // wide, right alignment gives x = 160, drawn from 164 to 194.
        pDC->textOut(nLeft + x + m_nTextIndent, nTextY + column.nTextOffset, szCell, nShown);
    }
}

void CXListBox::DrawValueBar(plat::DeviceContext* pDC, const LISTCOLUMN& column, int nListLeft, int nRowTop,
                             int nValue, bool bThreeSteps)
{
    // Values above 70 fill the bar, 31 to 70 fill half of it, and the rest leave it red.
    if (bThreeSteps)
        nValue = nValue > 70 ? 100 : (nValue > 30 ? 50 : 0);
    // A percentage: beyond 100 the bar would run into the next column.
    nValue = std::clamp(nValue, 0, 100);
    // A column from 100 to 203 at value 50 gives a length of 100 * 50 / 100 = 50: green runs from
    // 101 to 150 and red from there to 201.
    const int nLength = (column.nRight - column.nLeft - 3) * nValue / 100;
    const int nLeft = nListLeft + column.nLeft + 1, nSplit = nListLeft + column.nLeft + nLength;
    const int nTop = nRowTop + 1, nBottom = nRowTop + m_nRowHeight - 2;
    const std::unique_ptr<plat::Brush> pGreen(plat::Brush::createSolid(kValueBarGreen));
    const std::unique_ptr<plat::Brush> pRed(plat::Brush::createSolid(kValueBarRed));
    if (nLength > 0)
        pDC->fillRect({nLeft, nTop, nSplit, nBottom}, pGreen.get());
    // At 0 the split lies one pixel left of the bar's inside, so the red part starts at the inner
    // edge and not on the cell's border.
    pDC->fillRect({std::max(nLeft, nSplit), nTop, nListLeft + column.nRight - 2, nBottom}, pRed.get());
}

// Draws the rows in view from scratch. Nothing happens while the list is hidden or automatic
// drawing is off; changes made meanwhile appear with the next call.
void CXListBox::Redraw()
{
    if (!m_bVisible || !m_bAutoRedraw || !m_pOwner || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    m_pOwner->RestoreBackground(m_nLeft, m_nTop, m_nRowAreaWidth, m_nRowAreaHeight);
    if (RowInView(m_nSelected))
        DrawSelection(RowTop(m_nSelected));
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    const int nLast = std::min(GetCount(), m_nFirstVisible + RowsPerView());
    for (int i = m_nFirstVisible; i < nLast; ++i)
        DrawRowText(pDC, i);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    // Graphics come after the device context has been released, and on top of the text.
    for (int i = m_nFirstVisible; i < nLast; ++i)
        DrawRowGraphics(i);
}

// Draws one row if it is in view. -1 stands for the selected row, and without a selection nothing
// is drawn.
void CXListBox::RedrawRow(int nRow, bool bClear)
{
    if (nRow == -1)
        nRow = m_nSelected;
    if (!RowInView(nRow) || !m_bVisible || !m_bAutoRedraw || !m_pOwner || !m_pDrawingSurface ||
        !m_pDrawingSurface->m_pSurface)
        return;
    const int nTop = RowTop(nRow);
    // The text is written with a transparent background, so old letters would show through without
    // this. bClear is false when the caller has already restored the background.
    if (bClear)
        m_pOwner->RestoreBackground(m_nLeft, nTop, m_nRowAreaWidth, m_nRowHeight);
    if (nRow == m_nSelected)
        DrawSelection(nTop);
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    DrawRowText(pDC, nRow);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    DrawRowGraphics(nRow);
}

// Draws a run of rows, cut to those in view. The background is restored once for the whole block,
// so the rows are drawn without clearing.
void CXListBox::RedrawRows(int nFirst, int nLast)
{
    nFirst = std::max(nFirst, m_nFirstVisible);
    nLast = std::min({nLast, GetCount() - 1, m_nFirstVisible + RowsPerView() - 1});
    if (nFirst > nLast || !m_bVisible || !m_bAutoRedraw || !m_pOwner || !m_pDrawingSurface ||
        !m_pDrawingSurface->m_pSurface)
        return;
    m_pOwner->RestoreBackground(m_nLeft, RowTop(nFirst), m_nRowAreaWidth, (nLast - nFirst + 1) * m_nRowHeight);
    for (int i = nFirst; i <= nLast; ++i)
        RedrawRow(i, false);
}

// Shades the cells and outlines the editable ones. Rows are counted from the top of the view and
// not from the top of the list, and nLastRow itself is not drawn. bScreen places the cells at the
// list's position, else at the surface's corner.
void CXListBox::DrawCellFrames(CXSurface* pSurface, int nFirstRow, int nLastRow, bool bScreen, int nFirstColumn)
{
    if (!pSurface || !m_pColumns)
        return;
    constexpr COLORREF kEditableOutline = 0x0000898E;
    const int xOrigin = bScreen ? m_nLeft : 0, yOrigin = bScreen ? m_nTop : 0;
    CXSurface* pOwnerBackground = m_pOwner ? m_pOwner->m_pBackground : nullptr;
    for (int nRow = nFirstRow; nRow < nLastRow; ++nRow) {
        for (int i = std::max(nFirstColumn, 0); i < m_nVisibleColumns; ++i) {
            const LISTCOLUMN& column = m_pColumns[i];
            const int x = xOrigin + column.nLeft, y = yOrigin + nRow * m_nRowHeight;
            // One pixel less than the cell in both directions, which leaves an unshaded line
            // between neighbours.
            const int nCellWidth = column.nRight - column.nLeft - 1, nCellHeight = m_nRowHeight - 1;
            pSurface->ShadeRect(x, y, nCellWidth, nCellHeight, 2);
            // The outline goes into the owner's background at the list's position, whichever
            // surface is being shaded.
            if (m_pCellEdit && m_pCellEdit[i].bEditable && pOwnerBackground && pOwnerBackground->m_pSurface) {
                if (plat::DeviceContext* pDC = pOwnerBackground->m_pSurface->getDC()) {
                    plat::Pen pen(plat::PS_SOLID, 1, kEditableOutline);
                    plat::Pen* pOld = pDC->selectPen(&pen);
                    const int xScreen = m_nLeft + column.nLeft, yScreen = m_nTop + nRow * m_nRowHeight;
                    pDC->moveTo(xScreen, yScreen);
                    pDC->lineTo(xScreen + nCellWidth - 1, yScreen);
                    pDC->lineTo(xScreen + nCellWidth - 1, yScreen + nCellHeight - 1);
                    pDC->lineTo(xScreen, yScreen + nCellHeight - 1);
                    pDC->lineTo(xScreen, yScreen);
                    // The old pen has to be selected again before the local one is destroyed at
                    // the end of this block.
                    pDC->selectPen(pOld);
                    pOwnerBackground->m_pSurface->releaseDC(pDC);
                }
            }
        }
    }
}

void CXListBox::NotifyOwner()
{
    if (m_pOwner)
        m_pOwner->OnListNotify(m_dwID);
}

// Exchanges two rows, which may stand in different lists; null means this list. Both lists keep
// their selection and hover row at the same index.
void CXListBox::SwapRows(int nRow, CXListBox* pOther, int nOtherRow)
{
    if (!pOther)
        pOther = this;
    Row* pRow = RowAt(nRow);
    Row* pOtherRow = pOther->RowAt(nOtherRow);
    if (!pRow || !pOtherRow || pRow == pOtherRow)
        return;
    // The contents are swapped and not the pointers, so each list goes on owning its own row
    // objects.
    std::swap(*pRow, *pOtherRow);
    // A graphic belongs to the column under it in the list it now stands in.
    for (Row::Graphic& graphic : pRow->Graphics)
        graphic.nColumn = m_bColumnsWithHeaders ? ColumnHolding(graphic.x) : -1;
    for (Row::Graphic& graphic : pOtherRow->Graphics)
        graphic.nColumn = pOther->m_bColumnsWithHeaders ? pOther->ColumnHolding(graphic.x) : -1;
    RedrawRow(nRow, true);
    pOther->RedrawRow(nOtherRow, true);
}

// Overwrites an existing row with all that this one holds, item data and cell colours included. It
// does not add rows, so the target must be there.
void CXListBox::CopyRowTo(int nRow, CXListBox* pDestination, int nDestinationRow)
{
    if (!pDestination)
        pDestination = this;
    const Row* pRow = RowAt(nRow);
    Row* pTarget = pDestination->RowAt(nDestinationRow);
    if (!pRow || !pTarget || pRow == pTarget)
        return;
    *pTarget = *pRow;
    for (Row::Graphic& graphic : pTarget->Graphics)
        graphic.nColumn = pDestination->m_bColumnsWithHeaders ? pDestination->ColumnHolding(graphic.x) : -1;
    pDestination->RedrawRow(nDestinationRow, true);
}

// Shows the first nCount columns and narrows or widens the list to match. The list is shown at the
// end even if it was hidden before.
void CXListBox::SetVisibleColumns(int nCount)
{
    if (!m_pColumns || nCount < 1 || nCount > m_nColumnCount) {
        DebugLog(1, "[CXListBox::SetVisibleColumns] %d of %d columns; nothing changed", nCount, m_nColumnCount);
        return;
    }
    // Set before Move and Show, because both take the width and the headers to show from it.
    m_nVisibleColumns = nCount;
    for (int i = 0; i < m_nColumnCount; ++i)
        if (m_pHeaders[i])
            m_pHeaders[i]->Show(i < nCount, true);
    // The old right edge is kept to clear what the narrower list gives up. Going from 500 to 400,
    // a strip 100 wide starting at 400 is restored, headers included.
    const int nOldRight = m_nRight;
    Move(m_nLeft, m_nTop, m_pColumns[nCount - 1].nRight, Height(), false);
    if (m_pOwner && nOldRight > m_nRight)
        m_pOwner->OnRestoreBackground(m_nRight, m_nTop - m_nHeaderHeight, nOldRight - m_nRight,
                                      Height() + m_nHeaderHeight);
    Show(true, true);
    // The row background is as wide as the list and has to be made again for the new width.
    if (m_byBackgroundStyle == 1)
        CreateRowBackground();
}

void CXListBox::ShowFrameAndBar(bool bVisible)
{
    // A bar that does not fit beside a list of this height is left alone; one that fits is shown
    // when the list is visible and its rows need it.
    const bool bBar = m_pScrollBar && m_pScrollBar->FitsBeside(Height());
    const bool bShowBar = bBar && bVisible && m_pScrollBar->NeededBeside(Height());
    // The outline's right edge is the bar's left column: a hidden bar gives
    // it back before the outline is drawn, a shown one covers it.
    if (bBar && !bShowBar)
        m_pScrollBar->Show(false, true);
    // Only background style 0 has an outline, one pixel outside the list on each side.
    if (bVisible && m_byBackgroundStyle == 0 && m_pDrawingSurface && m_pDrawingSurface->m_pSurface) {
        plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
        DrawRectOutline(pDC, m_nLeft - 1, m_nTop - 1, m_nRight + 1, m_nBottom + 1, m_crCellLight, 1);
        m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    }
    if (bShowBar)
        m_pScrollBar->Show(true, true);
}

void CXListBox::Show(bool bVisible, bool bRedraw)
{
    ShowFrameAndBar(bVisible);
    // Headers of columns that SetVisibleColumns took away stay hidden when the list is shown
    // again.
    for (int i = 0; i < std::min(m_nColumnCount, LISTBOX_MAX_COLUMNS); ++i)
        if (m_pHeaders[i])
            m_pHeaders[i]->Show(bVisible && i < m_nVisibleColumns, true);
    CXControl::Show(bVisible, bRedraw);
}

// Keeps the row area and the scroll bar in step with the list. The header buttons are not moved
// here; they get their place when the columns are created.
void CXListBox::Move(int x, int y, int nWidth, int nHeight, bool bRedraw)
{
    // While some columns are hidden, the visible ones decide the width and the one passed in is
    // ignored.
    if (m_bColumnsWithHeaders && m_nVisibleColumns > 0 && m_nVisibleColumns < m_nColumnCount)
        nWidth = m_pColumns[m_nVisibleColumns - 1].nRight;
    CXControl::Move(x, y, nWidth, nHeight, bRedraw);
    m_nRowAreaWidth = Width();
    m_nRowAreaHeight = Height();
    if (m_pScrollBar)
        m_pScrollBar->MoveBeside(m_nRight, m_nTop, m_nBottom, bRedraw);
}

// ---- input ----

bool CXListBox::HitTestRow(int x, int y, int* pnRow, int* pnColumn) const
{
    // Takes positions relative to the owner, unlike the mouse handlers, which get them relative to
    // the list. The row may lie past the last one when the list is not full, so callers compare it
    // with GetCount.
    if (!HitTest(x, y))
        return false;
    if (pnRow)
        *pnRow = (y - m_nTop) / m_nRowHeight + m_nFirstVisible;
    if (pnColumn)
        *pnColumn = ColumnAt(x - m_nLeft);
    return true;
}

void CXListBox::NotifySelChange()
{
    if (m_pOwner)
        m_pOwner->OnSelChange(m_dwID);
}

void CXListBox::OnLButtonDown(uint32_t flags, int x, int y)
{
    // With no rows the owner hears neither of a selection nor of a click.
    if (!m_Rows.empty()) {
        const int nRow = y / m_nRowHeight + m_nFirstVisible;
        if (m_bColumnsWithHeaders && m_nColumnCount > 0) {
            // Stored before the owner is told, so that its handlers can ask which column was
            // clicked.
            m_nClickedColumn = ColumnAt(x);
            m_dwClickedHeaderID = m_pColumns[m_nClickedColumn].wHeaderID;
        }
        const bool bTakes = nRow < GetCount() && (IsRowEnabled(nRow) || m_bAllowDisabledRows);
        // Clicking the selected row again sends no selection change, but OnClicked below still
        // follows. That one also comes for a disabled row or the space under the last row.
        if (bTakes && nRow != m_nSelected) {
            SetSelection(nRow);
            if (m_byStyle & LISTSTYLE_NOTIFY_SELECTION) {
                NotifySelChange();
                if (m_pScrollBar)
                    m_pScrollBar->SetPos(m_nFirstVisible, true);
            }
        }
        if (m_pOwner)
            m_pOwner->OnClicked(m_dwID);
    }
    CXControl::OnLButtonDown(flags, x, y);
}

void CXListBox::OnLButtonDblClk(uint32_t flags, int x, int y)
{
    // The click is handled first, so the row is selected before its cell is opened for editing.
    OnLButtonDown(flags, x, y);
    const int nRow = y / m_nRowHeight + m_nFirstVisible;
    // The owner may have changed the list while handling the click, so the row is checked again.
    // The edit table is indexed by column like the column table.
    if (m_pCellEdit && m_bColumnsWithHeaders && m_nColumnCount > 0 && RowAt(nRow)) {
        const int nColumn = ColumnAt(x);
        if (m_pCellEdit[nColumn].bEditable)
            OpenCellEdit(nRow, nColumn);
    }
    if ((m_byStyle & LISTSTYLE_NOTIFY_DOUBLE_CLICK) && m_pOwner)
        m_pOwner->OnDoubleClicked(m_dwID);
}

// Opens an edit field over a cell, filled with the cell's text. Its fields are all set before
// Open. The list owns the popup, and its destructor closes one that is still open.
void CXListBox::OpenCellEdit(int nRow, int nColumn)
{
    if (m_pCellEditPopup && m_pCellEditPopup->IsOnStack())
        return;
    const LISTCELLEDIT& entry = m_pCellEdit[nColumn];
    const LISTCOLUMN& column = m_pColumns[nColumn];
    // Replaces, and thereby frees, the popup of an earlier edit, which is known to be closed at
    // this point.
    m_pCellEditPopup = std::make_unique<CXEditPopup>();
    CXEditPopup& popup = *m_pCellEditPopup;
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    GetColumnText(nRow, nColumn, szCell);
    popup.SetInitialText(szCell);
    popup.m_pOpener = m_pOwner;
    popup.m_pListBox = this;
    popup.m_nRow = nRow;
    popup.m_nColumn = nColumn;
    popup.m_nMaxLength = entry.nMaxLength;
    // Two zeros mean that the entry sets no limits, and the popup keeps its own.
    if (entry.nMinimum != 0 || entry.nMaximum != 0) {
        popup.m_nMinimum = entry.nMinimum;
        popup.m_nMaximum = entry.nMaximum;
    }
    popup.m_byMoneyKind = entry.byMoneyKind;
    // A value bar's number is drawn centred in its cell, so it is edited centred too.
    popup.m_nAlignment = column.byAlignment == LISTALIGN_VALUE_BAR ? int{LISTALIGN_CENTRED} : column.byAlignment;
    // Over the cell wherever the owner sits on the display.
    popup.PlaceOverCell(*this, column.nLeft, (nRow - m_nFirstVisible) * m_nRowHeight, column.nRight - column.nLeft,
                        m_nRowHeight);
    popup.Open();
}

void CXListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t)
{
    const int nCount = GetCount();
    if (nCount == 0)
        return;
    // A repeat count of 0 still moves by one row.
    const int nStep = std::max<int>(1, static_cast<int>(repeat));
    const int nOld = m_nSelected;
    int nNew = nOld;
    // The direction in which to look on when the target row is disabled.
    int nDirection = 1;
    switch (key) {
    case plat::VK_PRIOR:
        // A page keeps one row in common: with 10 rows in view, page up from row 20 goes to row
        // 11.
        nNew = std::max(0, nOld - RowsPerView() + 1);
        nDirection = -1;
        break;
    case plat::VK_NEXT:
        nNew = std::min(nCount - 1, nOld + RowsPerView() - 1);
        break;
    case plat::VK_END:
        nNew = nCount - 1;
        // From the last row the search can only go backwards, although the key itself moves down.
        nDirection = -1;
        break;
    case plat::VK_HOME:
        nNew = 0;
        break;
    case plat::VK_UP:
        // The arrow keys need a selectable list; the page, home and end keys do not.
        if (!m_bSelectable)
            return;
        nNew = std::max(0, nOld - nStep);
        nDirection = -1;
        break;
    case plat::VK_DOWN:
        if (!m_bSelectable)
            return;
        nNew = std::min(nCount - 1, nOld + nStep);
        break;
    default:
        return;
    }
    if (!m_bAllowDisabledRows) {
        // Over disabled rows in the search direction, turning round at the
        // end, never past the old selection.
        bool bTurned = false;
        // With row 3 selected and rows 0 and 1 disabled, Home tries 0 and 1 and takes 2. With row
        // 2 selected, Up tries 1 and 0, turns round and comes back to 2, so nothing changes. A
        // second turn means that no row is enabled.
        while (nNew != nOld && !IsRowEnabled(nNew)) {
            nNew += nDirection;
            if (nNew < 0 || nNew >= nCount) {
                if (bTurned) {
                    nNew = nOld;
                    break;
                }
                bTurned = true;
                nDirection = -nDirection;
                nNew = std::clamp(nNew, 0, nCount - 1);
            }
        }
    }
    if (nNew == nOld)
        return;
    m_nSelected = nNew;
    // With m_bNotifyOnKeyRelease set, the owner hears of it from OnKeyUp instead.
    if ((m_byStyle & LISTSTYLE_NOTIFY_SELECTION) && !m_bNotifyOnKeyRelease)
        NotifySelChange();
    RedrawRow(nOld, true);
    // The view moves just far enough: a row above becomes the first and a row below the last in
    // view. With 10 rows in view from 0, row 10 moves the start to 1. Scroll draws the new row
    // itself.
    if (nNew < m_nFirstVisible)
        Scroll(LISTSCROLL_TO_ROW, nNew);
    else if (nNew >= m_nFirstVisible + RowsPerView())
        Scroll(LISTSCROLL_TO_ROW, nNew - RowsPerView() + 1);
    else
        RedrawRow(nNew, true);
}

void CXListBox::OnKeyUp(uint32_t key, uint32_t, uint32_t)
{
    switch (key) {
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_END:
    case plat::VK_HOME:
    case plat::VK_UP:
    case plat::VK_DOWN:
        // Holding a key down passes many rows but sends one message on release. It is sent even if
        // the selection did not change.
        if ((m_byStyle & LISTSTYLE_NOTIFY_SELECTION) && m_bNotifyOnKeyRelease) {
            if (m_pScrollBar)
                m_pScrollBar->SetPos(m_nFirstVisible, true);
            NotifySelChange();
        }
        break;
    default:
        break;
    }
}

void CXListBox::OnSetFocus()
{
    // Set before the drawing, because the band may depend on the focus.
    m_bHasFocus = 1;
    if (!m_bChanged)
        RedrawRow(-1, true);
}

void CXListBox::OnKillFocus()
{
    m_bHasFocus = 0;
    if (!m_bChanged)
        RedrawRow(-1, true);
}

void CXListBox::OnMouseWheel(int delta)
{
    // A wheel turned away from the user (positive) shows earlier rows.
    if (GetCount() <= RowsPerView() || delta == 0)
        return;
    // Three rows per event, however large delta is; Scroll keeps the target inside the list.
    Scroll(LISTSCROLL_TO_ROW, m_nFirstVisible + (delta > 0 ? -kWheelRows : kWheelRows));
    // The rows have moved under a resting mouse, so the hover cell is found again from the mouse
    // position, made relative to the owner.
    int nRow = -1, nColumn = -1;
    if (m_pOwner && HitTestRow(g_nMouseX - m_pOwner->m_nLeft, g_nMouseY - m_pOwner->m_nTop, &nRow, &nColumn) &&
        nRow < GetCount())
        SetHoverRow(nRow, nColumn);
    else
        SetHoverRow(-1, -1);
    // Sent after each scroll although the selection is the same, and without regard to
    // LISTSTYLE_NOTIFY_SELECTION.
    NotifySelChange();
}

// Remembers the cell under the mouse, with -1 for none. The fields change before the drawing, so
// the old row loses its highlight; a move within one row draws that row once.
void CXListBox::SetHoverRow(int nRow, int nColumn)
{
    const int nOldRow = m_nHoverRow, nOldColumn = m_nHoverColumn;
    m_nHoverRow = nRow;
    m_nHoverColumn = nColumn;
    if (nOldRow != nRow || nOldColumn != nColumn) {
        RedrawRow(nOldRow, true);
        if (nRow != nOldRow)
            RedrawRow(nRow, true);
    }
}

void CXListBox::SetHoverHighlight(bool bOn)
{
    m_bHoverHighlight = bOn ? 1 : 0;
    RedrawRow(m_nHoverRow, true);
    // Switching off also resets the mouse pointer, which OnMouseMove may have changed over a hot
    // cell.
    if (!bOn && m_bColumnsWithHeaders && m_pOwner && m_pOwner->ControlType(this) == XCONTROL_LISTBOX &&
        g_pfnSetMousePointer)
        g_pfnSetMousePointer(0, 0, 0);
}

void CXListBox::OnMouseMove(uint32_t flags, int x, int y)
{
    if (m_bColumnsWithHeaders && m_pOwner) {
        // x and y are relative to the list here. Leaving the row area does not clear the hover row
        // in this method.
        const bool bInside = x >= 0 && y >= 0 && x < m_nRowAreaWidth && y < m_nRowAreaHeight;
        if (bInside) {
            if (!m_bHoverHighlight)
                m_pOwner->SetHoverListBox(this);
            int nRow = -1, nColumn = -1;
            // HitTestRow expects positions relative to the owner, so the list's position is added
            // back.
            HitTestRow(x + m_nLeft, y + m_nTop, &nRow, &nColumn);
            // Space under the last row counts as no row.
            if (nRow >= GetCount())
                nRow = -1;
            if (nRow >= 0 && g_pfnSetMousePointer && m_pOwner->ControlType(this) == XCONTROL_LISTBOX) {
                // Whole-row hover counts as hot over every column; otherwise the column under the
                // mouse decides.
                const bool bHot = m_bWholeRowHover || (m_nColumnCount > 0 && m_pColumns[nColumn].bHot);
                g_pfnSetMousePointer(bHot ? 1 : 0, bHot ? 7 : 0, bHot ? 7 : 0);
            }
            SetHoverRow(nRow, nColumn);
        }
    }
    CXControl::OnMouseMove(flags, x, y);
}

// Gives the full text of the cell under the mouse when the cell shows just part of it, else an
// empty string. pszText must hold TOOLTIP_TEXT_SIZE characters.
void CXListBox::GetToolTipText(char* pszText)
{
    pszText[0] = '\0';
    const Row* pRow = RowAt(m_nHoverRow);
    if (!pRow || !m_bColumnsWithHeaders || m_nHoverColumn < 0 || m_nHoverColumn >= m_nColumnCount)
        return;
    if (CellTextFits(m_nHoverRow, m_nHoverColumn))
        return;
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    CopyTabField(pRow->szText, m_nHoverColumn, szCell, sizeof szCell);
    std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", szCell);
}

// Measures with the same font choice as the drawing. A missing row, font or column counts as
// fitting, which means no tooltip.
bool CXListBox::CellTextFits(int nRow, int nColumn) const
{
    const Row* pRow = RowAt(nRow);
    plat::Font* pFont = pRow && pRow->hFont ? pRow->hFont : m_hFont;
    if (!pRow || !pFont || nColumn < 0 || nColumn >= m_nColumnCount)
        return true;
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    CopyTabField(pRow->szText, nColumn, szCell, sizeof szCell);
    return pFont->textWidth(szCell, static_cast<int>(std::strlen(szCell))) <= RowCellTextRoom(nRow, nColumn);
}
