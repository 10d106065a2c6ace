/*
 * Looks up the record of one match by its id and lists its product profits and service costs, with
 * a total under each list and a final result. Show stores the id and opens the popup; OnInitDialog
 * then creates the lists and value labels and calls Fill, which needs them in place. Fill copies
 * the record's figures into m_Finance and works out both totals, which the getters hand out
 * afterwards. Product profits are stored in hundredths and rounded row by row, while costs and the
 * gate are taken as they are.
 */
#include "popups/CPopupMatchdayFinance.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"

namespace {

constexpr int kCaptionItem = 49;
constexpr int kLabels = 52;
constexpr int kCaptionSet = 229;
// The products' names are the merchandise screen's, the costs' of their own.
constexpr int kProductTextSet = 33;
constexpr int kCostTextSet = 42;
constexpr int kRowHeight = 16;
constexpr int kListLeft = 8;
constexpr int kListRight = 198;
constexpr int kValueX = 128;
constexpr int kValueWidth = 69;

const LISTCOLUMN kIncomeColumns[] = {
    {.nLeft = 0, .nRight = 120, .wHeaderID = TXT_PRODUCT_SOLD},
    {.nLeft = 120, .nRight = 190, .nTextMargin = 10, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PROFIT_MATCHDAY},
    LISTCOLUMN_END_ROW,
};
const LISTCOLUMN kExpenseColumns[] = {
    {.nLeft = 0, .nRight = 120, .wHeaderID = TXT_SERVICE},
    {.nLeft = 120, .nRight = 190, .nTextMargin = 10, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_COST_SERVICE},
    LISTCOLUMN_END_ROW,
};

const char* Money(int64_t nAmount) { return FormatMoney(static_cast<double>(nAmount), 0, 0, MONEY_AS_STORED, 0, 1); }

}  // namespace

CPopupMatchdayFinance::CPopupMatchdayFinance()
{
    m_wScreenID = kScreenID;
    SetPopupRect(367, 105, 226, 440);
}

// Integer division drops the fraction towards zero, so a negative sum needs its own branch to
// round down. 149 becomes 199 and gives 1, and 150 becomes 200 and gives 2. Below zero, -50
// becomes 0 and gives 0, while -51 becomes -1 and gives -(100 / 100) = -1.
int64_t CPopupMatchdayFinance::RoundHundredths(int64_t nHundredths)
{
    // Floor division of the value moved up by a half: -1.50 gives -1, -1.51 gives -2.
    const int64_t n = nHundredths + 50;
    return n >= 0 ? n / 100 : -((-n + 99) / 100);
}

bool CPopupMatchdayFinance::Show(uint32_t dwMatchID)
{
    // Set before Open because Fill finds the record by this id. It stays set when Open fails,
    // while the figures remain those of the last fill.
    m_dwMatchID = dwMatchID;
    return Open();
}

void CPopupMatchdayFinance::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    popup_look::DrawLabels(m_pBackground, kLabels);
    CXSurface* pTabs = GetCaptionTabBitmap();
    // Each tab starts 17 plus one row height above its list, at 100 - 16 - 17 = 67 and 256 - 16 -
    // 17 = 223. The 100 and 256 are the list tops given in OnInitDialog, so they must be moved
    // together. The row of zeros ends the table.
    const CAPTIONTAB tabs[] = {{2, 0, 0, kListLeft, 100 - kRowHeight - 17, kListRight - kListLeft},
                               {2, 1, 0, kListLeft, 256 - kRowHeight - 17, kListRight - kListLeft},
                               {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, tabs);
}

// Makes the bar first, since the list's SetUp takes it, and returns null when the list could not
// be added. Fill checks for that before it uses either list.
CXListBox* CPopupMatchdayFinance::AddMoneyList(uint32_t dwListID, uint32_t dwBarID, int nTop, int nBottom,
                                               const LISTCOLUMN* pColumns)
{
    auto* pBar = static_cast<CXScrollBar*>(AddControlXYWH(XCONTROL_SCROLLBAR, 10, 20, 14, 120, dwBarID, nullptr));
    // A bar id other than the income one takes the second pair of numbers.
    if (pBar)
        pBar->Create(dwBarID == ID_INCOME_SCROLLBAR ? 885 : 887, dwBarID == ID_INCOME_SCROLLBAR ? 886 : 888,
                     kRowHeight, false, 0);
    auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, kListLeft, nTop, kListRight, nBottom,
                                                      dwListID, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 3, true, pBar, true, nullptr, true, 0, false, false, false);
        pList->SetUpColumns(kListLeft, nTop, kListRight, nBottom, pColumns, false, false,
                            nBottom - nTop, false);
    }
    return pList;
}

bool CPopupMatchdayFinance::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    AddConfirmButton(kOkButtonID, CancelX());
    AddCloseButton(false, true);
    m_pIncome = AddMoneyList(ID_INCOME_LIST, ID_INCOME_SCROLLBAR, 100, 196, kIncomeColumns);
    m_pExpenses = AddMoneyList(ID_EXPENSE_LIST, ID_EXPENSE_SCROLLBAR, 256, 352, kExpenseColumns);
    // The two totals sit 2 below the bottoms of their lists, 196 and 352, and have to follow them
    // if a list is resized.
    for (const auto& [dwID, y] : {std::pair{ID_GATE, 40}, {ID_INCOME_TOTAL, 198}, {ID_EXPENSE_TOTAL, 354},
                                  {ID_RESULT, 378}})
        if (CXStatic* pLabel = popup_look::AddValueLabel(*this, dwID, kValueX, y, kValueWidth))
            pLabel->m_byAlignment = 2;
    Fill();
    ShowAllControls(true);
    return true;
}

void CPopupMatchdayFinance::Fill()
{
    // Cleared first, so a match without a record shows zeros and not the figures of the match
    // opened before.
    m_Finance = MATCHDAYFINANCE();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    MATCHHISTORYHEADER header;
    MATCHRECORDBODY body;
    if (pDatabase && pDatabase->FindMatchRecord(header, &body, m_dwMatchID))
        m_Finance = body.Finance;
    else
        DebugLog(1, "[CPopupMatchdayFinance::Fill] No record of match %u: its money shows as nothing", m_dwMatchID);

    m_nIncomeTotal = m_nExpenseTotal = 0;
    for (CXListBox* pList : {m_pIncome, m_pExpenses})
        if (pList) {
            pList->StartRefill();
        }
    for (int i = 0; i < MATCHDAY_FACILITY_ROWS; ++i) {
        // The total adds the rounded rows, so it always matches the rows on screen: three profits
        // of 150 hundredths show as 2 each and total 6, where rounding their sum of 450 would give
        // 5. It is counted even when the list is missing.
        const int64_t nIncome = RoundHundredths(m_Finance.anFacilityProfit[i]);
        m_nIncomeTotal += nIncome;
        if (m_pIncome)
            m_pIncome->AddString(0xFFFFFF, "%s\t%s", GetTableTextOrEmpty(kProductTextSet, i), Money(nIncome));
    }
    for (int i = 0; i < MATCHDAY_COST_ROWS; ++i) {
        m_nExpenseTotal += m_Finance.anCosts[i];
        if (m_pExpenses)
            m_pExpenses->AddString(0xFFFFFF, "%s\t%s", GetTableTextOrEmpty(kCostTextSet, i), Money(m_Finance.anCosts[i]));
    }
    for (CXListBox* pList : {m_pIncome, m_pExpenses})
        if (pList) {
            pList->SetAutoRedraw(true);
            pList->UpdateScrollBar();
            pList->Redraw();
        }
    auto setMoney = [this](uint32_t dwID, int64_t nAmount) {
        SetMoneyText(dynamic_cast<CXStatic*>(FindControl(dwID)), static_cast<double>(nAmount), MONEY_AS_STORED);
    };
    setMoney(ID_GATE, m_Finance.nGate);
    setMoney(ID_INCOME_TOTAL, m_nIncomeTotal);
    setMoney(ID_EXPENSE_TOTAL, m_nExpenseTotal);
    // A gate of 1000 with costs of 300 and product profits of 120 gives 1000 - 300 + 120 = 820;
    // the result is negative when the costs outweigh the rest.
    setMoney(ID_RESULT, m_Finance.nGate - m_nExpenseTotal + m_nIncomeTotal);
}

void CPopupMatchdayFinance::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == kOkButtonID && IsOnStack()) {
        m_dwResultID = kOkButtonID;
        Close();
    }
}
