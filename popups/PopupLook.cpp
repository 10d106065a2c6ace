/*
 * Adds ready-styled controls to popups, moves values in and out of them, and paints the pieces
 * that popups have in common. The Add functions ask the popup for a control by type and ID and
 * style what comes back. Helpers that are given a null control do nothing or answer with a
 * default, so the result of an Add function can be passed straight on. Rows of drop-downs carry
 * their meaning as item data: AddTextRow writes it, and SelectValue and SelectedValue go by it,
 * not by row number.
 */
#include "popups/PopupLook.h"
#include "common/ShellServices.h"

#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenDrawing.h"
#include "shell/CTableText.h"
#include "shell/CFileManager.h"
#include "shell/CFormScript.h"
#include "shell/FormattingFunctions.h"
#include "shell/PlayerRowIcons.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXEdit.h"
#include "xframework/CXStatic.h"

#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace popup_look {

namespace {

constexpr COLORREF kValueColour = plat::RGB(242, 242, 234);
constexpr COLORREF kNoClubColour = 0x9d37;
constexpr int kDisplayWidth = 800, kDisplayHeight = 600;

}  // namespace

CSaveGame* CurrentHuman()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

void DrawClubColourBoxes(CGamePopup& popup)
{
    const CSaveGame* pHuman = CurrentHuman();
    DrawClubColourBoxes(popup, pHuman ? pHuman->GetClub() : nullptr);
}

void DrawClubColourBoxes(CGamePopup& popup, const CClubDatabase* pClub)
{
    const COLORREF crFirst = pClub ? CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]) : kNoClubColour;
    const COLORREF crSecond = pClub ? CGameTitlebar::GetKitColour(pClub->m_abyAttributes[1]) : 0xffffff;
    popup.DrawColourBoxesInFrame(crFirst, crSecond);
}

CXStatic* AddHeading(CXClient& popup, uint32_t dwID, const char* pszText)
{
    // The gap of 46 at the right leaves room for the title buttons: in a popup 400 wide the
    // heading runs from 8 to 354.
    constexpr int kLeft = 8, kTop = 32, kRightGap = 46, kHeight = 18;
    auto* pTitle = static_cast<CXStatic*>(
        popup.AddControlXYWH(XCONTROL_STATIC, kLeft, kTop, popup.Width() - kLeft - kRightGap, kHeight, dwID, nullptr));
    if (!pTitle)
        return nullptr;
    pTitle->m_hFont = g_hMediumFont;
    pTitle->m_crText = kLabelColour;
    pTitle->m_byAlignment = 6;
    pTitle->m_bShadow = 1;
    pTitle->m_bFrame = 0;
    pTitle->m_bClearBackground = 1;
    // Passed through "%s" so that a percent sign in the text is not taken for a format.
    pTitle->SetText("%s", pszText ? pszText : "");
    return pTitle;
}

CXStatic* AddValueLabel(CXClient& popup, uint32_t dwID, int x, int y, int nWidth, uint8_t byAlignment)
{
    auto* pLabel = static_cast<CXStatic*>(popup.AddControlXYWH(XCONTROL_STATIC, x, y, nWidth, 18, dwID, nullptr));
    if (pLabel) {
        pLabel->m_byAlignment = byAlignment;
        pLabel->m_hFont = g_hSmallFont;
        pLabel->m_crText = kValueColour;
        pLabel->m_bFrame = 0;
        // Figures change while the popup is open.
        pLabel->m_bClearBackground = 1;
    }
    return pLabel;
}

// Measures the labels that start left of x on the same y and moves the value clear of the longest
// reach. A label at 8 that is 90 wide ends, with the gap, at 104, so a value meant for x = 90
// starts at 104; with nWidth 80 and nRight 170 it is then 66 wide. A label 60 wide reaches just
// 74, and the value stays at 90. The measuring font must be the one DrawLabels paints with, or the
// gap comes out wrong.
CXStatic* AddValueLabelAfter(CXClient& popup, uint32_t dwID, int nDescription, int x, int y, int nWidth, int nRight)
{
    constexpr int kGap = 6;
    int nLeft = x;
    for (const TEXTDESCRIPTIONRECORD* pRecord = GetTextDescription(nDescription); pRecord && pRecord->x != -1;
         ++pRecord)
        if (pRecord->y == y && pRecord->x < x && pRecord->pszText && g_hMediumFont)
            nLeft = std::max(
                nLeft, pRecord->x + kGap +
                           g_hMediumFont->textWidth(pRecord->pszText, static_cast<int>(std::strlen(pRecord->pszText))));
    return AddValueLabel(popup, dwID, nLeft, y, std::min(nWidth, nRight - nLeft));
}

CXEdit* AddNumberEdit(CXClient& popup, uint32_t dwID, int x, int y, int nWidth, bool bMoney, int nMaxLength,
                      uint32_t dwUpID, uint32_t dwDownID, int nStep, int nMinimum, int nMaximum)
{
    auto* pEdit = static_cast<CXEdit*>(popup.AddControlXYWH(XCONTROL_EDIT, x, y, nWidth, 18, dwID, nullptr));
    if (!pEdit)
        return nullptr;
    pEdit->m_hFont = g_hSmallFont;
    pEdit->m_bAllowLetters = 0;
    pEdit->m_bAllowOthers = 0;
    pEdit->m_bMoney = bMoney ? 1 : 0;
    pEdit->SetMaxLength(nMaxLength);
    pEdit->SetNumericRange(true, nMinimum, nMaximum);
    pEdit->AddSpinButtons(dwUpID, dwDownID, nStep);
    return pEdit;
}

int32_t ReadMoney(const CXEdit* pEdit)
{
    if (!pEdit || !pEdit->Text())
        return 0;
    const double dAmount = MoneyValueFromText(pEdit->Text(), 0);
    // The limits are tested before the cast, because casting a double that does not fit an int32_t
    // is undefined. Negative amounts read as 0, and a fraction is dropped.
    return dAmount >= 2147483647.0 ? 2147483647 : dAmount <= 0.0 ? 0 : static_cast<int32_t>(dAmount);
}

void SetMoney(CXEdit* pEdit, double dAmount)
{
    if (!pEdit)
        return;
    // One typed unit in the stored money, as the reading takes it.
    const double dUnit = MoneyValueFromText("1", 0);
    // Divides by what a typed "1" is worth, the reverse of ReadMoney. Were that 2.5, an amount of
    // 1000 would show as 400 and read back as 1000, while 1001 would also show as 400, so a round
    // trip can move an amount by up to half a unit. A unit of 0 shows 0 instead of dividing by it.
    const double dShown = dUnit > 0.0 ? std::round(dAmount / dUnit) : 0.0;
    pEdit->SetText("%s", FormatThousands(static_cast<int32_t>(std::clamp(dShown, -2147483647.0, 2147483647.0))));
}

const LISTCOLUMN* TextColumn(int nWidth)
{
    // One table for each width asked for, kept for the program's life as
    // the lists need.
    static std::map<int, std::array<LISTCOLUMN, 2>> s_Tables;
    // Tables already handed out stay where they are when another width is added, since std::map
    // does not move its elements; a vector or a flat map here would leave lists with dangling
    // pointers. Asking for the same width again returns the same table.
    auto [it, bNew] = s_Tables.try_emplace(nWidth);
    if (bNew)
        it->second = {LISTCOLUMN{.nLeft = 0, .nRight = static_cast<int16_t>(nWidth), .nTextMargin = 2, .bHot = 1},
                      LISTCOLUMN_END_ROW};
    return it->second.data();
}

void DrawLabels(CXSurface* pPanel, int nDescription) { DrawSurfaceText(g_hMediumFont, pPanel, nDescription, kLabelColour); }

void ShowControls(CXClient& popup, std::span<const uint32_t> ids)
{
    for (uint32_t dwID : ids)
        if (CXControl* pControl = popup.FindControl(dwID))
            pControl->Show(true, true);
}

void AddBrowseArrows(CXClient& popup, uint32_t dwPreviousID, uint32_t dwNextID, CXSurface* pFaces)
{
    constexpr int kKeyRepeatDelay = 250;
    for (uint32_t dwID : {dwPreviousID, dwNextID})
        if (auto* pArrow = static_cast<CXButton*>(
                popup.AddControlXYWH(XCONTROL_BUTTON, dwID == dwPreviousID ? 8 : 26, 34, 16, 16, dwID, nullptr))) {
            // The strip holds the previous face at 0 and the next face at 32;
            // LoadSmallFacesWithPrint uses the same strip from 64 for the print button.
            pArrow->SetBitmap(pFaces, dwID == dwPreviousID ? 0 : 32, 0, false, true);
            pArrow->m_dwRepeatDelay = kKeyRepeatDelay;
        }
}

CXStatic* AddDetailsTitle(CXClient& popup, uint32_t dwTitleID, uint32_t dwSideID, int nPopupWidth,
                          COLORREF crTitle)
{
    if (auto* pTitle = static_cast<CXStatic*>(popup.AddControlXYWH(XCONTROL_STATIC, 46, 32, 306, 18, dwTitleID, nullptr))) {
        pTitle->m_hFont = g_hMediumFont;
        pTitle->m_crText = crTitle;
        pTitle->m_bFrame = 0;
        pTitle->m_bClearBackground = 1;
    }
    // Starts two pixels past the end of the title (46 + 306 = 352) and stops 46 short of the
    // popup's right edge: 200 wide in a popup of 600. The colour is left to the caller, which is
    // why this label is the one returned.
    auto* pSide = static_cast<CXStatic*>(
        popup.AddControlXYWH(XCONTROL_STATIC, 354, 32, nPopupWidth - 400, 18, dwSideID, nullptr));
    if (pSide) {
        pSide->m_hFont = g_hSmallFont;
        pSide->m_byAlignment = 6;
        pSide->m_bFrame = 0;
        pSide->m_bClearBackground = 1;
    }
    return pSide;
}

// Works in two steps: the row is painted onto the image at its own origin, then the part that
// falls on the display is copied to the screen with the key colour left out. The image is
// overwritten on each call, so it can be reused from one mouse move to the next. A missing surface
// or a row out of range gives an empty rectangle and draws nothing.
plat::Rect DrawCarriedRow(const CXListBoxEx& list, int nRow, COLORREF crText, int nNameColumn, int nPictureColumn,
                          CXSurface& image, CXSurface& screen, int x, int y)
{
    constexpr COLORREF kCell = plat::RGB(0, 82, 183);
    constexpr COLORREF kKey = plat::RGB(255, 0, 255);
    if (!image.m_pSurface || !screen.m_pSurface || nRow < 0 || nRow >= list.GetCount())
        return plat::Rect{0, 0, 0, 0};
    const int nHeight = image.m_nHeight;
    // Whatever no cell covers keeps the key colour and stays transparent in the copy; without this
    // fill, the previous row's pixels would show there.
    image.Fill(kKey);
    plat::DeviceContext* pDC = image.m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallFont);
    pDC->setTextColor(crText);
    const LISTCOLUMN* pColumns = list.GetColumns();
    int nWidth = 0;
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    // The table ends at the entry whose nLeft is LISTCOLUMN_END. After the loop nWidth is the
    // right edge of the last column, the limit for the copy, so it has to be set before the
    // picture column is skipped.
    for (int c = 0; pColumns && pColumns[c].nLeft != LISTCOLUMN_END; ++c) {
        DrawFilledRect(pDC, pColumns[c].nLeft, 0, pColumns[c].nRight - 1, nHeight - 1, kCell);
        nWidth = pColumns[c].nRight;
        if (c == nPictureColumn)
            continue;
        list.GetColumnText(nRow, c, szCell);
        plat::Rect rc{pColumns[c].nLeft + 3, 0, pColumns[c].nRight - 3, nHeight};
        pDC->drawText(szCell, -1, &rc, (c == nNameColumn ? plat::DT_LEFT : plat::DT_RIGHT) | plat::DT_SINGLELINE);
    }
    image.m_pSurface->releaseDC(pDC);

    // The cuts are in the image's coordinates. For a row 300 x 16 at (-10, 590) on an 800 x 600
    // screen, the left cut is 10 and the bottom is 10, so the source is (10, 0) to (300, 10) and
    // it lands on (0, 590) to (290, 600). A row wholly outside ends with its right at or before
    // its left cut, or its bottom at or above its top cut, and is not copied.
    const int nLeftCut = std::max(0, -x), nTopCut = std::max(0, -y);
    const int nRight = std::min({nWidth, image.m_nWidth, kDisplayWidth - x, screen.m_nWidth - x});
    const int nBottom = std::min({nHeight, kDisplayHeight - y, screen.m_nHeight - y});
    if (nRight <= nLeftCut || nBottom <= nTopCut)
        return plat::Rect{0, 0, 0, 0};
    const plat::Rect rcSource{nLeftCut, nTopCut, nRight, nBottom};
    screen.m_pSurface->bltFast(x + nLeftCut, y + nTopCut, *image.m_pSurface, &rcSource, plat::BLTFAST_SRCCOLORKEY);
    return plat::Rect{x + nLeftCut, y + nTopCut, x + nRight, y + nBottom};
}

plat::Rect DrawCarriedPlayerRow(const CXListBoxEx& list, int nRow, COLORREF crText, int nNameColumn,
                                int nPictureColumn, CXSurface& image, CXSurface& screen, int x, int y,
                                const CPlayerDatabase& player, const PlayerRowIcons& icons, int dxFlag,
                                int dxPosition)
{
    constexpr int kPositionWidth = 20, kPositionHeight = 13;
    // The row goes first, since the two pictures are drawn over it straight onto the screen. An
    // empty rectangle means nothing was drawn, and the pictures are left out too.
    const plat::Rect rc = DrawCarriedRow(list, nRow, crText, nNameColumn, nPictureColumn, image, screen, x, y);
    if (rc.right <= rc.left)
        return rc;
    const int xFlag = x + dxFlag, yFlag = y + 2;
    CXAnimation* pFlag = PlayerRowIcons::ForeignFlag(player.m_byNationality);
    // Pictures are not cut like the row but dropped whole: an icon 20 wide at 785 would end at 805
    // and is not drawn. The returned rectangle covers the row alone, so the offsets should keep
    // both pictures inside it if the caller uses that rectangle to restore the screen.
    if (pFlag && xFlag >= 0 && yFlag >= 0 && xFlag + CSharedBitmaps::kFlagWidth <= kDisplayWidth &&
        yFlag + CSharedBitmaps::kFlagHeight <= kDisplayHeight)
        pFlag->DrawFrame(&screen, xFlag, yFlag, 0, true);
    const int xIcon = x + dxPosition, yIcon = y + 1;
    CXAnimation* pPosition = icons.PositionIcon(player.m_byPosition);
    if (pPosition && xIcon >= 0 && yIcon >= 0 && xIcon + kPositionWidth <= kDisplayWidth &&
        yIcon + kPositionHeight <= kDisplayHeight)
        pPosition->DrawFrame(&screen, xIcon, yIcon, 0, true);
    return rc;
}

void AddAnswerButtons(CGamePopup& popup)
{
    popup.AddConfirmButton(CGamePopup::kOkButtonID, popup.ConfirmX());
    popup.AddConfirmButton(CGamePopup::kCancelButtonID, popup.CancelX());
}

CXComboBox* AddDropDown(CXClient& popup, uint32_t dwID, int nLeft, int nTop, int nRight, int nBottom)
{
    // The single text column spans the whole box, so boxes of equal width share one table.
    return AddDropDown(popup, dwID, nLeft, nTop, nRight, nBottom, TextColumn(nRight - nLeft));
}

CXComboBox* AddDropDown(CXClient& popup, uint32_t dwID, int nLeft, int nTop, int nRight, int nBottom,
                        const LISTCOLUMN* pColumns, CXScrollBar* pScrollBar)
{
    auto* pBox = static_cast<CXComboBox*>(popup.AddControl(XCONTROL_COMBOBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (!pBox)
        return nullptr;
    pBox->SetUp(16, 4, g_hSmallFont, 3, false, pScrollBar, true, nullptr, false, 2, false, false, true);
    pBox->SetUpColumns(nLeft, nTop, nRight, nBottom, pColumns, false, false, 16, false);
    pBox->SetAutoRedraw(true);
    return pBox;
}

void AddTextRow(CXComboBox* pBox, const char* pszText, uint32_t dwValue)
{
    if (!pBox)
        return;
    const int nRow = pBox->AddString(plat::RGB(255, 255, 255), "%s", pszText ? pszText : "");
    // The value is tied to the row number AddString returned, so a null text still gives an empty
    // row that can be selected by its value.
    pBox->SetItemData(nRow, dwValue);
}

void AddNationRows(CXComboBox* pBox)
{
    constexpr int kNationTable = 92, kNations = 101;
    if (!pBox)
        return;
    std::vector<std::pair<std::string, uint8_t>> nations;
    for (int i = 1; i <= kNations; ++i)
        if (const char* pszNation = GetTableText(kNationTable, i); pszNation && *pszNation)
            nations.emplace_back(pszNation, static_cast<uint8_t>(i));
    // Sorting the pairs orders by name and, for equal names, by number. Names are compared byte by
    // byte, so an accented first letter comes after the plain ones. The number travels with its
    // name, which keeps the item data right after the sort.
    std::sort(nations.begin(), nations.end());
    for (const auto& [name, byNation] : nations) {
        AddTextRow(pBox, name.c_str(), byNation);
        if (CXAnimation* pFlag = PlayerRowIcons::NationFlag(byNation))
            pBox->AddAlignedColumnGraphic(pBox->GetCount() - 1, pFlag, LISTALIGN_RIGHT, 0, true);
    }
}

void AddRow(CXComboBox* pBox, int nTable, int nItem, uint32_t dwValue) { AddTextRow(pBox, GetTableText(nTable, nItem), dwValue); }

bool SelectValue(CXComboBox* pBox, uint32_t dwValue)
{
    // A null box and a value no row holds both give -1, and then the selection is not touched.
    const int nRow = pBox ? pBox->FindItemData(dwValue) : -1;
    if (nRow < 0)
        return false;
    pBox->SetCurSel(nRow);
    return true;
}

uint32_t SelectedValue(const CXComboBox* pBox, uint32_t dwFallback)
{
    const int nRow = pBox ? pBox->GetSelection() : -1;
    // Row 0 is a real selection; just a negative row means none and brings the fallback.
    return nRow >= 0 ? static_cast<uint32_t>(pBox->GetItemData(nRow)) : dwFallback;
}

CXListBox* AddTextList(CXClient& popup, uint32_t dwID, uint32_t dwBarID, uint32_t dwUpID, int nLeft, int nTop,
                       int nRight, int nBottom)
{
    constexpr int kRowHeight = 16;
    auto* pBar = static_cast<CXScrollBar*>(popup.AddControl(XCONTROL_SCROLLBAR, 10, 20, 24, 220, dwBarID, nullptr));
    if (pBar)
        pBar->Create(dwUpID, dwUpID + 1, kRowHeight, false, 0);
    // The list is made even when the bar could not be, and is then set up with a null bar.
    auto* pList = static_cast<CXListBox*>(popup.AddControl(XCONTROL_LISTBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (!pList)
        return nullptr;
    pList->SetUp(kRowHeight, 4, g_hSmallFont, 0, false, pBar, false, nullptr, false, 0, false, false, false);
    // The text column is 8 narrower than the list: a list from 20 to 300 gets a column of 272.
    pList->SetUpColumns(nLeft, nTop, nRight, nBottom, TextColumn(nRight - nLeft - 8), false, false, nBottom - nTop,
                        false);
    pList->SetAutoRedraw(true);
    return pList;
}

CXListBox* AddDetailsList(CXClient& popup, uint32_t dwID, uint32_t dwBarID, uint32_t dwUpID, int nLeft, int nTop,
                          int nRight, int nBottom, const LISTCOLUMN* pColumns, bool bCentred, bool bDates)
{
    auto* pBar = static_cast<CXScrollBar*>(popup.AddControl(XCONTROL_SCROLLBAR, 10, 20, 24, 220, dwBarID, nullptr));
    if (pBar)
        pBar->Create(dwUpID, dwUpID + 1, 16, false, 0);
    auto* pList = static_cast<CXListBox*>(popup.AddControl(XCONTROL_LISTBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (!pList)
        return nullptr;
    pList->SetUp(16, 6, g_hSmallFont, 0, true, pBar, true, nullptr, true, 0, false, false, false);
    pList->SetUpColumns(nLeft, nTop, nRight, nBottom, pColumns, bCentred, false, nBottom - nTop, false);
    pList->SetAutoRedraw(true);
    pList->m_crCellFill = 0x70564C;
    pList->m_crCellLight = 0xE7BFB3;
    // Without a running game there are no options to ask, and the list keeps the date order it was
    // created with.
    if (auto* pGame = GetRunningGame(); pGame && bDates)
        pList->SetDateOrder(pGame->GetOptions().m_nDate);
    return pList;
}

void SetListText(CXListBox* pList, const char* pszText)
{
    if (!pList)
        return;
    pList->StartRefill();
    const std::string text = pszText ? pszText : "";
    // The <= lets the loop run once more at the very end of the text, so "a\n" gives a row and a
    // blank row, "a\n\nb" gives a, blank, b, and an empty text gives one blank row. It still ends,
    // because nStart then becomes one more than the size.
    for (size_t nStart = 0; nStart <= text.size();) {
        size_t nEnd = text.find_first_of("\t\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        const std::string line = text.substr(nStart, nEnd - nStart);
        if (line.empty())
            pList->AddString(plat::RGB(255, 255, 255), "%s", "");
        else
            pList->AddWrappedString(line.c_str(), plat::RGB(255, 255, 255), g_hSmallFont, LISTALIGN_LEFT);
        nStart = nEnd + 1;
    }
    pList->SetAutoRedraw(true);
    // Wrapping decides how many rows there are, so the bar can be brought up to date just after
    // the last line is in.
    pList->UpdateScrollBar();
    pList->Redraw();
}

CXSurface* LoadSmallFacesWithPrint(CXClient& popup, std::unique_ptr<CXSurface>& pFaces)
{
    constexpr int kPrintFaceX = 64;
    // Resetting destroys the strip pFaces held before, so after a second call the old pointer must
    // not be used any more.
    pFaces.reset(LoadMainArchiveBitmap("btnArrw.bmp", true));
    // The cast also covers a popup with no print button, or with another kind of control under
    // that ID; the faces are loaded and returned all the same.
    if (auto* pPrint = dynamic_cast<CXButton*>(popup.FindControl(CGamePopup::kPrintButtonID)))
        pPrint->SetBitmap(pFaces.get(), kPrintFaceX, 0, false, false);
    return pFaces.get();
}

CXSurface* SharedFace(const char* pszName)
{
    auto* pGame = GetRunningGame();
    // The bitmap stays with the game's shared set; callers borrow it and must not delete it.
    return pGame ? pGame->GetSharedBitmaps().GetBitmap(pszName) : nullptr;
}

void ShowPosition(CXStatic* pPosition, uint8_t byPosition, std::unique_ptr<CXAnimation>& pIcon)
{
    constexpr int kPositionSet = 117, kPositionIcons = 4;
    if (!pPosition)
        return;
    pPosition->SetText("%s", GetTableTextOrEmpty(kPositionSet, byPosition));
    // The label is given a bare pointer to the icon, so its images are removed before pIcon is
    // replaced and the old icon destroyed. For the same reason pIcon has to live as long as the
    // label shows it.
    pPosition->RemoveAllImages();
    CXSurface* pIcons = SharedFace("icnPos.bmp");
    // The strip has four icons side by side, each 20 wide: position 2 is cut from 40 on. A
    // position of 4 or more keeps its text but gets no icon.
    if (pIcons && byPosition < kPositionIcons) {
        pIcon = std::make_unique<CXAnimation>();
        pIcon->Setup(pIcons, 20, 13, 20 * byPosition, 0, 1, 1);
        pPosition->AddImage(pIcon.get(), 0, 2);
    }
}

void LoadReports(CFormScript& scout, CFormScript& trainer)
{
    const char* pszLanguage = "English";
    // English stands in when no game is running, so both forms are still loaded.
    if (auto* pGame = GetRunningGame())
        pszLanguage = pGame->GetOptions().GetLanguage();
    scout.Load(pszLanguage, "ReportPlayer.fmc", true);
    trainer.Load(pszLanguage, "ReportTrainer.fmc", true);
}

// The labels are made without text and their pointers are not kept, so the popup reaches them by
// the IDs in PERSONVALUES when it fills in the figures.
void AddPersonValues(CXClient& popup, const PERSONVALUES& ids)
{
    AddValueLabel(popup, ids.dwBirth, 90, 90, 80);
    // The age stands to the right of its cell, clear of its label.
    AddValueLabel(popup, ids.dwAge, 194, 90, 26, 6);
    AddValueLabel(popup, ids.dwNationality, 90, 124, 150);
    AddValueLabel(popup, ids.dwRole, 90, 158, 150);
    AddValueLabel(popup, ids.dwMorale, 90, 192, 30);
    AddValueLabel(popup, ids.dwRating, 190, 192, 30);
}

void AddSkillToggles(CXClient& popup, std::span<const uint32_t> ids, CXGraph* pGraph)
{
    constexpr int kPerColumn = 5, kColumnLeft[2] = {224, 484}, kTop = 248, kStep = 25;
    CXSurface* pToggleFace = SharedFace("btnRate.bmp");
    // The index fixes the place: toggle 7 is in column 7 / 5 = 1 and row 7 % 5 = 2, so at (484,
    // 298). There are two column positions, so ids may hold ten entries at the most.
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
        if (auto* pToggle = static_cast<CXButton*>(popup.AddControlXYWH(XCONTROL_BUTTON, kColumnLeft[i / kPerColumn],
                                                                        kTop + kStep * (i % kPerColumn), 44, 20, ids[i],
                                                                        nullptr))) {
            pToggle->m_hFont = g_hSmallFont;
            // The same index picks the face, 20 further along for each toggle, and is handed over
            // with the graph, so the order of ids has to match the order of the graph's lines.
            pToggle->SetToggleTextID(pToggleFace, 20 * i, pGraph, i, 0);
            pToggle->SetChecked(1);
        }
}

}  // namespace popup_look
