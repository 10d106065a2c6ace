// The match-day money popup: a home match of the human club shows its
// record's sales and services with their totals and the day's result; a
// match without the club's parts shows nothing but zeros.
#include "MatchesPlayed.h"

#include "popups/CPopupMatchdayFinance.h"
#include "shell/FormattingFunctions.h"

#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

#include <cstring>
#include <string>

namespace {

// Reads the popup back through its own list cells and labels and compares them with amounts worked
// out from the match record, both sides as formatted money text. The fixture's base plays the game
// on until a home and an away match exist, and the tests take their match numbers from those two.
// The last test comes in from the other side: it looks for the home match's payment in the current
// account's tree and lets a double click open the popup.
std::string Cell(const CXListBox* pList, int nRow, int nColumn)
{
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    pList->GetColumnText(nRow, nColumn, szCell);
    return szCell;
}

// The expected text comes from the game's own formatter with one fixed set of arguments. The popup
// has to format with the same effect, or equal amounts would compare as different.
std::string Money(int64_t nAmount) { return FormatMoney(static_cast<double>(nAmount), 0, 0, MONEY_AS_STORED, 0, 1); }

class MatchdayFinance : public MatchesPlayed {
protected:
    // A wrong id or a control of another kind gives "(no label)", so a comparison fails with
    // readable text instead of a null access.
    std::string Label(uint32_t dwID)
    {
        const auto* pLabel = dynamic_cast<const CXStatic*>(m_popup.FindControl(dwID));
        return pLabel ? pLabel->Text() : "(no label)";
    }
    const CXListBox* List(uint32_t dwID) { return dynamic_cast<const CXListBox*>(m_popup.FindControl(dwID)); }

    CPopupMatchdayFinance m_popup;
};

TEST(MatchdayFinanceRounding, HundredthsRoundToWholeUnitsHalvesUp)
{
    // The expected units are floor((n + 50) / 100): 150 gives 2, -50 gives 0 and -151 gives -2.
    // C++ division truncates toward zero, so (-151 + 50) / 100 would come out as -1; the negative
    // pairs catch that.
    const struct {
        int64_t nHundredths, nUnits;
    } cases[] = {{0, 0}, {49, 0}, {50, 1}, {149, 1}, {150, 2}, {-49, 0}, {-50, 0}, {-51, -1}, {-150, -1}, {-151, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(CPopupMatchdayFinance::RoundHundredths(c.nHundredths), c.nUnits) << c.nHundredths;
}

TEST_F(MatchdayFinance, AHomeMatchShowsItsRecordsMoneyAndTheDaysResult)
{
    MATCHHISTORYHEADER header;
    const MATCHRECORDBODY body = Record(m_pHomeMatch->GetFixtureID(), header);
    ASSERT_TRUE(header.byOptionalParts & MATCHPART_CLUB_MATCH);
    ASSERT_TRUE(m_popup.Show(m_pHomeMatch->GetFixtureID()));
    Shoot("matchday_finance_home.png");

    const CXListBox* pIncome = List(CPopupMatchdayFinance::ID_INCOME_LIST);
    const CXListBox* pCosts = List(CPopupMatchdayFinance::ID_EXPENSE_LIST);
    ASSERT_NE(pIncome, nullptr);
    ASSERT_NE(pCosts, nullptr);
    ASSERT_EQ(pIncome->GetCount(), MATCHDAY_FACILITY_ROWS);
    ASSERT_EQ(pCosts->GetCount(), MATCHDAY_COST_ROWS);
    int64_t nIncome = 0, nCosts = 0;
    for (int i = 0; i < MATCHDAY_FACILITY_ROWS; ++i) {
        // Sales are kept in hundredths and rounded row by row before they are added, so the total
        // agrees with the rows on show. Two rows of 50 give 1 + 1 = 2, where rounding their sum of
        // 100 would give 1.
        const int64_t n = CPopupMatchdayFinance::RoundHundredths(body.Finance.anFacilityProfit[i]);
        nIncome += n;
        EXPECT_EQ(Cell(pIncome, i, 1), Money(n)) << "sales row " << i;
        EXPECT_FALSE(Cell(pIncome, i, 0).empty()) << "sales row " << i << " is named";
    }
    for (int i = 0; i < MATCHDAY_COST_ROWS; ++i) {
        // The costs are already in whole units and are added as stored.
        nCosts += body.Finance.anCosts[i];
        EXPECT_EQ(Cell(pCosts, i, 1), Money(body.Finance.anCosts[i])) << "service row " << i;
        EXPECT_FALSE(Cell(pCosts, i, 0).empty()) << "service row " << i << " is named";
    }
    // Amounts above zero keep the comparisons below from passing on a popup full of zeros.
    EXPECT_GT(body.Finance.nGate, 0);
    EXPECT_GT(nIncome, 0);
    EXPECT_EQ(Label(CPopupMatchdayFinance::ID_GATE), Money(body.Finance.nGate));
    EXPECT_EQ(Label(CPopupMatchdayFinance::ID_INCOME_TOTAL), Money(nIncome));
    EXPECT_EQ(Label(CPopupMatchdayFinance::ID_EXPENSE_TOTAL), Money(nCosts));
    // The gate is not part of the income total, so it enters the result by itself: a gate of 1000,
    // costs of 300 and sales of 200 give 900.
    EXPECT_EQ(Label(CPopupMatchdayFinance::ID_RESULT), Money(body.Finance.nGate - nCosts + nIncome));

    m_popup.OnClicked(CPopupMatchdayFinance::kOkButtonID);
    EXPECT_FALSE(m_popup.IsOnStack());
}

TEST_F(MatchdayFinance, AMatchWithoutTheClubsPartsOrWithoutARecordShowsZeros)
{
    MATCHHISTORYHEADER header;
    Record(m_pAwayMatch->GetFixtureID(), header);
    // The golden goal flag shares this byte with the part bits, so it is masked out before the
    // rest must be zero.
    ASSERT_EQ(header.byOptionalParts & ~MATCHFLAG_GOLDEN_GOAL_RULE, 0)
        << "an away match carries none of the club's parts";
    // The second number stands for a match without a record; the popup must open for it all the
    // same.
    for (uint32_t dwMatchID : {m_pAwayMatch->GetFixtureID(), 0x7FFFFFF0u}) {
        ASSERT_TRUE(m_popup.Show(dwMatchID));
        const CXListBox* pIncome = List(CPopupMatchdayFinance::ID_INCOME_LIST);
        ASSERT_EQ(pIncome->GetCount(), MATCHDAY_FACILITY_ROWS);
        for (int i = 0; i < MATCHDAY_FACILITY_ROWS; ++i)
            EXPECT_EQ(Cell(pIncome, i, 1), Money(0));
        for (uint32_t dwID : {CPopupMatchdayFinance::ID_GATE, CPopupMatchdayFinance::ID_INCOME_TOTAL,
                              CPopupMatchdayFinance::ID_EXPENSE_TOTAL, CPopupMatchdayFinance::ID_RESULT})
            EXPECT_EQ(Label(dwID), Money(0)) << dwID;
        m_popup.Close();
    }
}

}  // namespace

#include "screens/CClientFinanceCurrent.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenIDs.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXTreeView.h"

namespace {

// The current account names a match day's payments by the opponent and
// opens that match day's money on a double click.
TEST_F(MatchdayFinance, TheCurrentAccountOpensAMatchDaysMoneyFromItsPayments)
{
    OpenScreen(SCREEN_FINANCE_CURRENT);
    CClientFinanceCurrent& screen = GetFinanceCurrentScreen();
    CXComboBox* pMonths = g_pTitlebar->GetSelector(7);
    ASSERT_NE(pMonths, nullptr);
    CXTreeView* pTree = screen.GetTree();
    ASSERT_NE(pTree, nullptr);
    // The running month first, then the closed ones back to the home match.
    int nItem = -1;
    // Both loops stop at the first hit, which leaves the right month on show, so the item found is
    // still in the tree when it is selected further down.
    for (int nRow = pMonths->GetCount() - 1; nRow >= 0 && nItem < 0; --nRow) {
        pMonths->SetCurSel(nRow);
        // The test reports the new selection itself, so that the tree holds the chosen month
        // before its rows are searched.
        screen.OnSelChange(CClientFinanceCurrent::ID_MONTH_LIST);
        for (int i = 0; i < pTree->GetCount() && nItem < 0; ++i) {
            uint32_t dwMatchID = 0;
            // Rows that belong to no match make the lookup return false; the match number is
            // tested only after it succeeds.
            if (screen.FindMatchOfItem(pTree->GetItemAt(i)->nID, dwMatchID) &&
                dwMatchID == m_pHomeMatch->GetFixtureID())
                nItem = pTree->GetItemAt(i)->nID;
        }
    }
    ASSERT_GE(nItem, 0) << "no payment of the home match";
    const CClubDatabase* pOpponent = Database()->GetClubFromID(m_pHomeMatch->GetAwayClubID());
    ASSERT_NE(pOpponent, nullptr);
    // Only the start of the row is compared, cut to the length of the club's name, because more
    // text may follow it.
    EXPECT_EQ(std::string(pTree->FindItem(nItem)->szText).substr(0, std::strlen(pOpponent->GetName())),
              pOpponent->GetName());

    // The double click passes only the tree's id, so the row has to be selected first.
    pTree->SelectItem(nItem);
    screen.OnDoubleClicked(CClientFinanceCurrent::ID_TREE);
    CPopupMatchdayFinance& popup = screen.GetMatchdayPopup();
    EXPECT_TRUE(popup.IsOnStack());
    EXPECT_EQ(popup.GetMatchID(), m_pHomeMatch->GetFixtureID());
    EXPECT_GT(popup.GetIncomeTotal(), 0);
    Shoot("matchday_finance_from_current_account.png");
    popup.Close();

    // A heading is no match day: nothing opens.
    pTree->SelectItem(pTree->GetItemAt(0)->nID);
    screen.OnDoubleClicked(CClientFinanceCurrent::ID_TREE);
    EXPECT_FALSE(popup.IsOnStack());
}

}  // namespace
