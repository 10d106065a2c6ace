/*
 * Shows one rules record as a list with a tick or a cross for each yes-or-no rule. OnInitDialog
 * draws the background, adds the buttons, the scroll bar and the list, then calls Fill, which
 * writes the number rows first and the rule rows under them. Nothing here changes the record.
 * IsRuleTicked reads the answer back from the pictures in the list, so Fill and it must agree on
 * the row order and the mark column.
 */
#include "popups/CPopupMatchRules.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

namespace {

constexpr int kCaptionItem = 38;
constexpr int kRuleTextSet = 213;
constexpr int kCaptionSet = 217;
constexpr int kRowHeight = 16;
// The chosen row's cells.
constexpr COLORREF kCellFill = 0x70564C, kCellLight = 0xE7BFB3;
constexpr int kListLeft = 8, kListTop = 50, kListRight = 148, kListBottom = 210;
constexpr int kMarkColumn = 1;
constexpr COLORREF kRowText = plat::RGB(255, 255, 255);

// The numbers' column stops short of the list's edge: a right-aligned cell
// is drawn past its column by the list's indent, under the scroll bar.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 110, .nTextMargin = 4},
    {.nLeft = 110, .nRight = 134, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT},
    LISTCOLUMN_END_ROW,
};

// Gives null when no game is running; Fill then leaves the mark's cell empty.
CXAnimation* Mark(bool bYes)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(bYes ? "icnTick.bmp" : "icnCross.bmp") : nullptr;
}

}  // namespace

CPopupMatchRules::CPopupMatchRules()
{
    m_wScreenID = SCREEN_MATCH_RULES_POPUP;
    SetPopupRect(394, 200, 172, 250);
}

void CPopupMatchRules::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    CXSurface* pTabs = GetCaptionTabBitmap();
    const CAPTIONTAB tabs[] = {{2, 0, 0, kListLeft, kListTop - 17, kListRight - kListLeft}, {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionSet, tabs);
}

CXListBox* CPopupMatchRules::GetList() const { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

bool CPopupMatchRules::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    AddConfirmButton(kOkButtonID, CancelX());
    // The bar is made before the list because the list's SetUp takes it.
    auto* pBar = AddScrollBar(10, 20, 24, 50, ID_SCROLLBAR, kRowHeight);
    AddCloseButton(false, true);
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, kListBottom, ID_LIST, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, false, 1, false, false, false);
        pList->m_crCellFill = kCellFill;
        pList->m_crCellLight = kCellLight;
        pList->SetUpColumns(kListLeft, kListTop, kListRight, kListBottom, kColumns, false, false,
                            kListBottom - kListTop, false);
    }
    Fill();
    ShowAllControls(true);
    return true;
}

void CPopupMatchRules::Fill()
{
    CXListBox* pList = GetList();
    if (!pList)
        return;
    pList->StartRefill();
    // A match always lasts ninety minutes; extra time is a rule of its own.
    const int anNumbers[kNumberRows] = {kMatchLength, m_Rules.bySubstitutesNamed, m_Rules.bySubstitutions,
                                        m_Rules.byByte3};
    for (int nRow = 0; nRow < kNumberRows; ++nRow)
        pList->AddString(kRowText, "%s\t%d", GetTableTextOrEmpty(kRuleTextSet, nRow), anNumbers[nRow]);
    for (int k = 0; k < kRuleRows; ++k) {
        // The tab with nothing after it leaves the second cell without text, so that it holds only
        // the picture.
        const int nRow = pList->AddString(kRowText, "%s\t", GetTableTextOrEmpty(kRuleTextSet, kNumberRows + k));
        // The shift binds before the mask: with byRules 5, binary 000101, the rows for k = 0 and k
        // = 2 get the tick and the other four the cross. A row that AddString refused with a
        // negative number gets no picture.
        if (CXAnimation* pMark = Mark((m_Rules.byRules >> k & 1) != 0); pMark && nRow >= 0)
            pList->AddAlignedColumnGraphic(nRow, pMark, LISTALIGN_CENTRED, kMarkColumn, true);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// Compares the picture in the mark column with the tick by pointer, so Mark has to give the same
// sprite on each call. Rule row 0 is list row 4. Without a list, a row or a picture the answer is
// false.
bool CPopupMatchRules::IsRuleTicked(int nRuleRow) const
{
    const CXListBox* pList = GetList();
    const CXListBox::Row* pRow = pList ? pList->GetRow(kNumberRows + nRuleRow) : nullptr;
    if (!pRow)
        return false;
    for (const auto& graphic : pRow->Graphics)
        if (graphic.nColumn == kMarkColumn)
            return graphic.pGraphic == Mark(true);
    return false;
}

void CPopupMatchRules::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Asked after the base handler, so a popup that has already left the stack there is not closed
    // a second time.
    if (dwID == kOkButtonID && IsOnStack()) {
        m_dwResultID = kOkButtonID;
        Close();
    }
}
