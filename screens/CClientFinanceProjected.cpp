/*
 * Reads the human's projected months once when the screen opens, then fills a category tree from
 * one of them and plots one group's total across them all. OnInitDialog makes the controls and
 * loads m_Months before the month selector starts the first LoadMonth. From then on a month choice
 * rebuilds the tree and the graph, while a tree choice redraws the graph alone. LoadMonth and
 * CategoryCells share m_nRunningBalance, which the first sets and the second moves on heading by
 * heading.
 */
#include "screens/CClientFinanceProjected.h"
#include "screens/HumanClub.h"

#include "screens/FinanceScreenLook.h"
#include "screens/ScreenLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXGraph.h"
#include "xframework/CXTreeView.h"
#include "world/money/CHumanBooks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kCaptionSet = 192;

// The TREECOLUMN_END entry closes the table, so a new column goes before it.
const TREECOLUMN kColumns[] = {
    {0, 240, 339, 0}, {240, 330, 340, 1}, {330, 420, 341, 1}, {420, 510, 342, 1}, {TREECOLUMN_END, 0, 0, 0}};

std::string Money(int64_t nAmount) { return FormatMoney(static_cast<double>(nAmount), 0, 0, MONEY_AS_STORED, 0, 1); }

// Without a loaded database the month falls back to 1, so the month labels can still be made.
int CurrentMonth()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetGameDate().GetMonth() : 1;
}

}  // namespace

CClientFinanceProjected& GetFinanceProjectedScreen()
{
    static CClientFinanceProjected s_Screen;
    return s_Screen;
}

CClientFinanceProjected::CClientFinanceProjected() { m_wScreenID = SCREEN_FINANCE_PROJECTED; }

void CClientFinanceProjected::ConstructScreen() { finance_look::DrawBackground(*this, kCaptionSet, 65); }

bool CClientFinanceProjected::OnInitDialog()
{
    // The screen is one static object reused at each opening, so pointers from an earlier opening
    // are cleared first.
    m_pTree = nullptr;
    m_pGraph = nullptr;
    const bool bResult = screen_look::Open(*this, {7});
    m_pTree = finance_look::AddCategoryTree(*this, ID_TREE, TREESTYLE_NOTIFY_SELECTION, kColumns, ID_SCROLLBAR, 220);
    m_pGraph = finance_look::AddGraph(*this, ID_GRAPH, ID_GRAPH_LINE, kGroupLine);
    const CSaveGame* pHuman = LoadedHuman();
    // With no human loaded the list stays empty, which LoadMonth shows as an empty tree.
    m_Months = pHuman ? CFinanceMonthFile::ReadProjectedMonths(pHuman->GetProjectedFinanceFileName())
                      : std::vector<PROJECTEDMONTH>();
    // Has to follow the tree, the graph and m_Months: it ends in LoadMonth, which does nothing
    // without a tree.
    FillMonthSelector();
    ShowAllControls(true);
    return bResult;
}

void CClientFinanceProjected::FillMonthSelector()
{
    if (CXComboBox* pBox = finance_look::MonthSelector()) {
        finance_look::FillMonthSelector(*pBox, CurrentMonth(), kProjectedMonths);
        pBox->SetCurSel(0);
    }
    // Stands outside the test so that the running month is shown even when there is no selector.
    LoadMonth(0);
}

void CClientFinanceProjected::OnSelChange(uint32_t dwID)
{
    if (dwID == ID_MONTH_LIST) {
        const CXComboBox* pBox = finance_look::MonthSelector();
        // The entry's item data, not its position, is the index into m_Months; a negative
        // selection means nothing is chosen.
        if (pBox && pBox->GetSelection() >= 0)
            LoadMonth(static_cast<int>(pBox->GetItemData(pBox->GetSelection())));
    } else if (dwID == ID_TREE) {
        UpdateGraph();
    }
    CGameClient::OnSelChange(dwID);
}

void CClientFinanceProjected::LoadMonth(int nMonth)
{
    if (!m_pTree)
        return;
    m_pTree->DeleteAllItems();
    if (nMonth < 0 || nMonth >= static_cast<int>(m_Months.size())) {
        // No projection written yet: nothing to show rather than guesses.
        m_Month = PROJECTEDMONTH();
        m_pTree->Redraw();
        UpdateGraph();
        return;
    }
    m_Month = m_Months[static_cast<size_t>(nMonth)];
    // Must be set before the rows are added, since each top heading adds its group's total to it.
    // From 1000, totals of 300 and -200 show balances of 1300 and 1100.
    m_nRunningBalance = m_Month.nBalance;
    CClientFinanceCurrent::AddCategoryRows(
        *m_pTree, CClientFinanceCurrent::GetCategoryTree(), -1, 0, 1,
        [this](const CClientFinanceCurrent::TREEROW& row, int nDepth) { return CategoryCells(row, nDepth); });
    m_pTree->Redraw();
    // The rebuild can change the selected row, on which the graph depends.
    UpdateGraph();
}

// Returns the cells after the name, each led by a tab. Because a top heading moves the balance, it
// must be asked for once per row and in display order.
std::string CClientFinanceProjected::CategoryCells(const CClientFinanceCurrent::TREEROW& row, int nDepth)
{
    // Category 0 marks a heading; one below the top level gets no figures and leaves the balance
    // alone.
    if (row.nCategory == 0) {
        if (nDepth != 0)
            return {};
        // A heading sums its categories' income and spending, so that its row
        // says where the balance beside it comes from.
        int64_t nIncome = 0, nExpense = 0;
        if (row.nGroup >= 0 && row.nGroup < FINANCE_GROUPS) {
            m_nRunningBalance += m_Month.anGroupTotals[row.nGroup];
            for (int c = 1; c < FINANCE_CATEGORIES; ++c)
                if (CClubDatabase::FindFinanceCategory(c) == row.nGroup) {
                    nIncome += m_Month.aMonth[c].nIncome;
                    nExpense += m_Month.aMonth[c].nExpense;
                }
        }
        return "\t" + Money(nIncome) + "\t" + Money(nExpense) + "\t" + Money(m_nRunningBalance);
    }
    const FINANCEENTRY& entry = m_Month.aMonth[row.nCategory];
    switch (CHumanBooks::GetFinanceCategory(row.nCategory).byGroup) {
    case 1:
        return "\t" + Money(entry.nIncome);
    case 2:
        // The doubled tab leaves the income cell empty, keeping spending in its own column.
        return "\t\t" + Money(entry.nExpense);
    default:
        return "\t" + Money(entry.nIncome) + "\t" + Money(entry.nExpense);
    }
}

void CClientFinanceProjected::UpdateGraph()
{
    if (!m_pGraph)
        return;
    // Six points over five intervals across the plot.
    finance_look::StartMonthGraph(*this, *m_pGraph, kProjectedMonths, kProjectedMonths - 1, kGroupLine, 2);
    finance_look::LabelMonths(*m_pGraph, CurrentMonth(), kProjectedMonths, 1);
    const int nCurrent = m_pTree ? m_pTree->GetCurrentID() : -1;
    // With no row selected the group is -1, which fails the range test below: no points are added
    // and the axis runs from 0 to 1000.
    const int nGroup = nCurrent >= 0 ? m_pTree->GetItemData(nCurrent, DATA_TREE_ROW) : -1;
    // An empty or flat line still gets an axis of round money figures.
    double dLowest = 0.0, dHighest = 1000.0;
    if (nGroup >= 0 && nGroup < FINANCE_GROUPS)
        for (const PROJECTEDMONTH& month : m_Months) {
            // Spending groups are plotted by their size, as income is.
            const double dValue = std::abs(static_cast<double>(month.anGroupTotals[nGroup]));
            m_pGraph->AddValue(kGroupLine, dValue);
            dLowest = std::min(dLowest, dValue);
            dHighest = std::max(dHighest, dValue);
        }
    // The axis takes ints, so the top is capped before the cast: a highest value of 3.0e9 would
    // not fit and gives 2,000,000,000.
    m_pGraph->SetYRange(static_cast<int>(dLowest), static_cast<int>(std::min(dHighest, 2.0e9)), 0, 100, false, true,
                        false);
    finance_look::CaptionToggle(*this, ID_GRAPH_LINE, m_pTree);
    finance_look::ShowGraph(*this, *m_pGraph, ID_GRAPH_LINE, kGroupLine);
}

void CClientFinanceProjected::OnPrint() { PrintControl(ID_TREE); }
