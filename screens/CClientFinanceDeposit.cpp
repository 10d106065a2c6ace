/*
 * Shows the human's deposit account as a statement, one row per balance record, and as a graph of
 * the savings at each closed month with the live balance last. Opening the screen builds the
 * controls, then fills both from the loaded save, and each later refresh reads the save again. The
 * withdraw button only opens the transfer popup. The booking happens when that popup ends, through
 * the human's club, and list, graph and bars are refreshed after it.
 */
#include "screens/CClientFinanceDeposit.h"
#include "screens/HumanClub.h"

#include "screens/FinanceScreenLook.h"
#include "screens/ScreenLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The list leaves room at the screen's right edge for its scroll bar.
constexpr int kListRight = 624;

constexpr int kKindNameSet = 31;
constexpr int kCaptionSet = 191;
constexpr int kEmptyTextSet = 114, kEmptyTextItem = 26;
// Taken out of the deposit into the current account (as income).
constexpr int kDepositCategory = 86;
constexpr int kRowHeight = 16;
constexpr int kMonthsShown = 12;
constexpr COLORREF kRowColour = 0xffffff;

// The cells of StatementRow land here by position, so the order of these columns and the tabs
// written there must change together. Each column starts where the one before it ends, and the
// last stops at 620, inside kListRight.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 200, .nTextMargin = 6, .wHeaderID = TXT_ENTRY},
    {.nLeft = 200, .nRight = 290, .nTextMargin = 6, .wHeaderID = TXT_DATE, .bySortType = LISTSORT_DATE},
    {.nLeft = 290, .nRight = 400, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_INCOME},
    {.nLeft = 400, .nRight = 510, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SPENDING},
    {.nLeft = 510, .nRight = 620, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_BALANCE},
    LISTCOLUMN_END_ROW,
};

// Can be null, so callers test it before use.
CSaveGame* Human()
{
    return LoadedHuman();
}

// The double holds whole amounts exactly up to 2^53, far above the figures shown here.
std::string Money(int64_t nAmount) { return FormatMoney(static_cast<double>(nAmount), 0, 0, MONEY_AS_STORED, 0, 1); }

}  // namespace

// Built on the first call and kept from then on, so its members outlive a single opening of the
// screen.
CClientFinanceDeposit& GetFinanceDepositScreen()
{
    static CClientFinanceDeposit s_Screen;
    return s_Screen;
}

CClientFinanceDeposit::CClientFinanceDeposit() { m_wScreenID = SCREEN_FINANCE_DEPOSIT; }

void CClientFinanceDeposit::ConstructScreen() { finance_look::DrawBackground(*this, kCaptionSet, 20); }

// The scroll bar is made before the list because the list's SetUp takes it. Both fills come after
// the controls, since each returns at once while its control is null.
bool CClientFinanceDeposit::OnInitDialog()
{
    // The controls of an earlier opening went with it.
    m_pStatement = nullptr;
    m_pGraph = nullptr;
    const bool bResult = screen_look::Open(*this, {});
    AddBottomButton(ID_WITHDRAW);
    auto* pBar = AddScrollBar(10, 20, 24, 220, ID_SCROLLBAR);
    // The list's column header sits above its rows, under the caption tab.
    m_pStatement = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 56, kListRight, 296, ID_STATEMENT, nullptr));
    if (m_pStatement) {
        m_pStatement->SetUp(kRowHeight, 6, g_hSmallFont, 0, true, pBar, true, nullptr, true, 0, false, true, false);
        // The height passed is 296 - 56 = 240, which is fifteen rows of kRowHeight.
        m_pStatement->SetUpColumns(0, 56, kListRight, 296, kColumns, false, false, 296 - 56, false);
        m_pStatement->SetAutoRedraw(true);
    }
    m_pGraph = finance_look::AddGraph(*this, ID_GRAPH, ID_GRAPH_LINE, LINE_DEPOSIT);
    UpdateGraph();
    FillStatement();
    ShowAllControls(true);
    return bResult;
}

// Builds five cells parted by tabs: name, date, income, spending, balance. The kind decides which
// amount cell is filled, and the other stays empty but keeps its tab, or the balance would slip a
// column to the left.
std::string CClientFinanceDeposit::StatementRow(const BALANCERECORD& line)
{
    const char* pszName = GetTableTextOrEmpty(kKindNameSet, line.wKind);
    const std::string date = FormatDate(line.byDay, line.byMonth, line.wYear);
    const std::string amount = Money(line.nAmount);
    const std::string balance = Money(line.nBalanceAfter);
    // A longer row is cut at 255 characters, losing the balance at its end first.
    char szRow[256];
    switch (line.wKind) {
    case 1:
        std::snprintf(szRow, sizeof szRow, "%s\t%s\t%s\t\t%s", pszName, date.c_str(), amount.c_str(), balance.c_str());
        break;
    case 2:
    case 4:
        std::snprintf(szRow, sizeof szRow, "%s\t%s\t\t%s\t%s", pszName, date.c_str(), amount.c_str(), balance.c_str());
        break;
    // A wParameter of 375 gives 375 / 100 = 3 and shows as "3%" after the name.
    case 3:
        // The rate in whole percent, rounded down.
        std::snprintf(szRow, sizeof szRow, "%s %d%%\t%s\t%s\t\t%s", pszName, line.wParameter / 100, date.c_str(),
                      amount.c_str(), balance.c_str());
        break;
    // An unknown kind shows no amount, only its date and the balance after it.
    default:
        std::snprintf(szRow, sizeof szRow, "%s\t%s\t\t\t%s", pszName, date.c_str(), balance.c_str());
        break;
    }
    return szRow;
}

void CClientFinanceDeposit::FillStatement()
{
    if (!m_pStatement)
        return;
    // Cleared before the human is looked up, so no old rows stay when there is none.
    m_pStatement->ResetContent();
    const CSaveGame* pHuman = Human();
    if (!pHuman)
        return;
    uint32_t dwLine = 0;
    for (const BALANCERECORD* pLine : pHuman->GetBalanceRecords().Items<BALANCERECORD>()) {
        // The row goes in as an argument, not as the format, because rows of kind 3 contain a
        // percent sign.
        const int nRow = m_pStatement->AddString(kRowColour, "%s", StatementRow(*pLine).c_str());
        // The item data is the record's position, counted from 0. The row for an empty list gets
        // UINT32_MAX instead, so it can't be taken for the first record.
        m_pStatement->SetItemData(nRow, dwLine++);
    }
    // Lines go after a year: a deposit left alone that long says it has
    // nothing to show, as the other empty lists do.
    if (dwLine == 0)
        m_pStatement->SetItemData(
            m_pStatement->AddString(kRowColour, "%s", GetTableTextOrEmpty(kEmptyTextSet, kEmptyTextItem)), UINT32_MAX);
}

void CClientFinanceDeposit::UpdateGraph()
{
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!m_pGraph || !pHuman || !pDatabase)
        return;
    finance_look::StartMonthGraph(*this, *m_pGraph, kMonthsShown, 11, LINE_DEPOSIT, 1);
    // With fifteen closed months the first four are dropped, and the eleven left plus the live
    // balance make twelve points.
    std::vector<FINANCEMONTH> months = CFinanceMonthFile::ReadMonths(pHuman->GetHistoryFileName());
    // The live balance takes the last of the twelve places: a full year of
    // closed months gives up its oldest, or the line runs past the plot.
    if (months.size() > static_cast<size_t>(kMonthsShown - 1))
        months.erase(months.begin(), months.end() - (kMonthsShown - 1));
    finance_look::LabelMonths(
        *m_pGraph, finance_look::MonthsBack(pDatabase->GetGameDate().GetMonth(), static_cast<int>(months.size())),
        kMonthsShown, 1);
    std::vector<double> values;
    for (const FINANCEMONTH& month : months)
        values.push_back(month.nSavings);
    // This also keeps the list from being empty when no month has closed yet, which the minimum
    // and maximum below rely on.
    values.push_back(pHuman->GetSavings());
    for (double dValue : values)
        m_pGraph->AddValue(LINE_DEPOSIT, dValue);
    // Zero stays on the axis even when every balance is above it.
    const double dLowest = std::min(0.0, *std::min_element(values.begin(), values.end()));
    // An empty deposit still gets an axis of round money figures.
    const double dHighest = std::max(1000.0, *std::max_element(values.begin(), values.end()));
    // The limits are clamped before the cast because a double beyond the range of int has no
    // defined result. Only the axis is clamped, not the plotted values.
    m_pGraph->SetYRange(static_cast<int>(std::max(dLowest, -2.0e9)), static_cast<int>(std::min(dHighest, 2.0e9)), 0,
                        100, false, true, false);
    finance_look::ShowGraph(*this, *m_pGraph, ID_GRAPH_LINE, LINE_DEPOSIT);
}

void CClientFinanceDeposit::OnClicked(uint32_t dwID)
{
    if (dwID == ID_WITHDRAW)
        m_TransferPopup.Open();
    CGameClient::OnClicked(dwID);
}

// A confirmed amount equal to the savings passes: with 500 saved, 500 is booked and 501 is not.
void CClientFinanceDeposit::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // Only what the deposit holds can be taken out.
    const int32_t nAmount = m_TransferPopup.ConfirmedAmount(pPopup);
    CSaveGame* pHuman = Human();
    CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    // The club is null whenever the human is, so the first test also guards the call on pHuman.
    if (!pClub || nAmount <= 0 || pHuman->GetSavings() < nAmount)
        return;
    pClub->AddFinanceTransaction(kDepositCategory, nAmount, 0, 0, 0);
    // The refresh follows the booking, so the screen shows the books as they stand after it.
    FillStatement();
    UpdateGraph();
    UpdateBars();
}

// Prints the statement only, without the graph.
void CClientFinanceDeposit::OnPrint() { PrintControl(ID_STATEMENT); }
