/*
 * Shows the insurance covers of one player as a list with tick marks and keeps a working copy of
 * the choice until OK is pressed. OnInitDialog copies the player's covers into m_dwCovers and sums
 * the premiums of those taken into m_nTotal. A click in the tick column goes through ToggleCover,
 * which changes both together and redraws the row and the total. The player is written to in the
 * OK branch of OnClicked, so closing by Cancel needs nothing undone. SetPlayer has to come before
 * the popup opens, since without a player the list stays empty.
 */
#include "popups/CPopupInsurance.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

namespace {

constexpr int kCaptionItem = 16;
constexpr int kLabels = 25;
constexpr int kCoverTable = 52;
constexpr int kCoverTextTable = 53;
constexpr int kRowHeight = 16;
constexpr int kTickColumn = 3;

const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 38, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_TYPE},
    {.nLeft = 38, .nRight = 180, .nTextMargin = 4, .wHeaderID = TXT_PAYS_FOR},
    {.nLeft = 180, .nRight = 240, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_COST_COVER},
    {.nLeft = 240, .nRight = 260, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = CPopupInsurance::ID_TICK_COLUMN},
    LISTCOLUMN_END_ROW,
};

CXAnimation* Mark(bool bTaken)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(bTaken ? "icnTick.bmp" : "icnCross.bmp") : nullptr;
}

const char* TableItem(int nTable, int nItem)
{
    const char* pszText = GetTableText(nTable, nItem);
    return pszText ? pszText : "";
}

}  // namespace

CPopupInsurance::CPopupInsurance()
{
    m_wScreenID = SCREEN_INSURANCE_POPUP;
    SetPopupRect(334, 225, 292, 200);
}

void CPopupInsurance::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    popup_look::DrawLabels(m_pBackground, kLabels);
}

CXListBox* CPopupInsurance::List() { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

bool CPopupInsurance::OnInitDialog()
{
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this);
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 70, Width(), 134, ID_LIST, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 0, true, nullptr, true, nullptr, true, 0, false, true, false);
        pList->SetUpColumns(0, 70, Width(), 134, kColumns, false, false, 134 - 70, false);
        // Redrawing is held back while the rows and their marks are added, and is turned on again
        // once the first row is selected.
        pList->SetAutoRedraw(false);
    }
    if (auto* pTotal = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 180, 134, 59, 18, ID_TOTAL, nullptr))) {
        pTotal->m_hFont = g_hSmallFont;
        pTotal->m_bFrame = 0;
        pTotal->m_bClearBackground = 1;
        pTotal->m_byAlignment = 2;
    }
    // Bit n stands for cover n, and the mask keeps the four cover bits of the clause byte. A byte
    // of 0x35, for example, gives 5, so covers 0 and 2 start ticked.
    m_dwCovers = m_pPlayer ? m_pPlayer->m_byContractClauses & 0x0F : 0;
    m_nTotal = 0;
    for (int n = 0; pList && m_pPlayer && n < kCovers; ++n) {
        const int32_t nPremium = m_pPlayer->GetInsurancePremium(n);
        const int nRow = pList->AddString(0xFFFFFF, "%s\t%s\t%s\t", TableItem(kCoverTable, n),
                                          TableItem(kCoverTextTable, n), FormatMoney(nPremium, 0, 1, MONEY_AS_STORED, 0, 1));
        pList->SetItemData(nRow, static_cast<uint32_t>(n));
        SetRowMark(nRow);
        if (m_dwCovers & (1u << n))
            m_nTotal += nPremium;
    }
    if (pList) {
        pList->SetSelection(0);
        SetFocus(pList);
        pList->SetAutoRedraw(true);
    }
    ShowAllControls(true);
    ShowTotal();
    return true;
}

// The row number serves directly as the bit number, which holds because the rows are added in
// cover order. Sorting the list would break this.
void CPopupInsurance::SetRowMark(int nRow)
{
    CXListBox* pList = List();
    if (!pList)
        return;
    // The old mark goes first, or the new one would be added beside it.
    pList->DeleteColumnGraphics(nRow, kTickColumn);
    if (CXAnimation* pMark = Mark((m_dwCovers >> nRow & 1) != 0))
        pList->AddAlignedColumnGraphic(nRow, pMark, LISTALIGN_CENTRED, kTickColumn, true);
}

void CPopupInsurance::ShowTotal()
{
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_TOTAL)), m_nTotal, MONEY_AS_STORED);
}

void CPopupInsurance::ToggleCover(int nCover)
{
    if (!m_pPlayer || nCover < 0 || nCover >= kCovers)
        return;
    // The bit is flipped before the premium is counted, so its new state decides the sign: a cover
    // just taken adds its premium, one just dropped subtracts it.
    m_dwCovers ^= 1u << nCover;
    const int32_t nPremium = m_pPlayer->GetInsurancePremium(nCover);
    m_nTotal += (m_dwCovers >> nCover & 1) ? nPremium : -nPremium;
    SetRowMark(nCover);
    if (CXListBox* pList = List())
        pList->RedrawRow(nCover, true);
    ShowTotal();
}

void CPopupInsurance::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == ID_LIST) {
        CXListBox* pList = List();
        // A click in another column only selects the row; the tick changes when the click fell in
        // the tick column.
        if (pList && pList->m_dwClickedHeaderID == ID_TICK_COLUMN)
            ToggleCover(pList->GetSelection());
    } else if (dwID == kOkButtonID && IsOnStack()) {
        if (m_pPlayer) {
            // The covers must be on the player before the projected finances are worked out below.
            m_pPlayer->SetInsuranceCovers(static_cast<uint8_t>(m_dwCovers & 0x0F));
            if (CGame* pGame = GetRunningGame(); pGame && pGame->GetDatabase())
                pGame->GetDatabase()->SaveProjectedFinance();
        }
        m_dwResultID = kOkButtonID;
        Close();
    } else if (dwID == kCancelButtonID) {
        m_dwResultID = kCancelButtonID;
        Close();
    }
}
