// The finance screens over a running game some weeks into the season: the
// bank figures are the club record's, a pending application is withdrawn
// after the question, the graph follows the closed months' books, and the
// current account's tree adds up to the human's books of the chosen month.
#include "ScreenGame.h"

#include "world/clubs/CClubDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "screens/CClientFinanceCurrent.h"
#include "screens/CClientFinanceGeneral.h"
#include "screens/CClientFinanceDeposit.h"
#include "screens/CClientFinanceProjected.h"
#include "popups/CPopupLoanApplication.h"
#include "popups/CPopupOverdraftApplication.h"
#include "popups/CPopupTransferMoney.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/humans/CSaveGame.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXGraph.h"
#include "xframework/CXStatic.h"
#include "xframework/CXTreeView.h"
#include "world/money/CClubBooks.h"
#include "world/money/CHumanBooks.h"

#include <string>

namespace {

using General = CClientFinanceGeneral;

// Fixture for the finance tests, built on the running game that ScreenGame supplies.
// PlayUntilClosedMonths and Continue move the world on, Show brings up a screen, and the remaining
// helpers read or press its controls by ID. Tree rows and labels are compared as text, so expected
// amounts go through Money first. A lookup that finds nothing yields a marker text or false
// instead of dereferencing null.
class FinanceScreens : public ScreenGame {
protected:
    // Days played on until the human has closed this many months.
    void PlayUntilClosedMonths(int nMonths)
    {
        // The count is the total since the game began, not months to add: a caller that has closed
        // 3 and wants 2 more passes 5. The limit of 140 continues ends the loop if months stop
        // closing.
        for (int i = 0; i < 140 && Human().CountFinanceMonths() < nMonths; ++i)
            Continue();
        // A fatal assertion leaves just the function it stands in, so after a failure here the
        // calling test still runs its next line, with the failure recorded.
        ASSERT_GE(Human().CountFinanceMonths(), nMonths);
    }
    // One continue as the home screen runs it: the matches of the day shown,
    // then the next day, whose own matches wait for the continue after it.
    // The day that closes a month may hold a match (the super cup opens
    // August): its money comes after the month's books and projection.
    void Continue()
    {
        // The first call skips the match step and just processes a day. The second plays the
        // matches of the date the first one reached, then processes the next day. Playing them
        // after ProcessDay instead would put their money on the other side of a month's close.
        if (m_bMatchesDue)
            m_pWorld->DoMatchDay(m_pWorld->GetGameDate());
        m_pWorld->ProcessDay();
        // Stays set for the rest of the test. GoogleTest builds a new fixture object for each
        // test, so the next one starts with false again.
        m_bMatchesDue = true;
    }
    // The game starts with the matches of its first days played.
    bool m_bMatchesDue = false;
    // Leads to a screen through the navigation bar and checks by address that it became the
    // current client. Tests also call it for the screen already shown, after changing the books,
    // so that its rows and lines are loaded afresh.
    void Show(int nScreen, CGameClient& screen)
    {
        g_pNavigationBar->OnClientChange(nScreen, true);
        m_game.Update();
        m_game.Update();
        ASSERT_EQ(g_pCurrentClient, &screen);
    }
    std::string LabelText(CGameClient& screen, uint32_t dwID)
    {
        // The cast gives null both for an ID that is not on the screen and for a control of
        // another type, so either case ends as a readable mismatch in the caller's comparison.
        const auto* pLabel = dynamic_cast<CXStatic*>(screen.FindControl(dwID));
        return pLabel ? pLabel->Text() : "<no label>";
    }
    bool Visible(CGameClient& screen, uint32_t dwID)
    {
        // A missing control counts as not visible, so a false result does not tell a hidden
        // control from an absent one.
        const CXControl* pControl = screen.FindControl(dwID);
        return pControl && pControl->m_bVisible;
    }
    // A button shown and open to a click.
    bool Clickable(CGameClient& screen, uint32_t dwID)
    {
        const auto* pButton = dynamic_cast<CXButton*>(screen.FindControl(dwID));
        return pButton && pButton->m_bVisible && !pButton->m_bDisabled;
    }
    static void SetEdit(CXPopup& popup, uint32_t dwID, const char* pszText)
    {
        auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(dwID));
        ASSERT_NE(pEdit, nullptr) << "edit " << dwID;
        // The text is passed as an argument to "%s", so a percent sign in it is not taken for a
        // format. The popup is then told of the change directly, and its dependent labels can be
        // read without a game update in between.
        pEdit->SetText("%s", pszText);
        popup.OnEditChange(pEdit);
    }
    static std::string PopupLabel(CXPopup& popup, uint32_t dwID)
    {
        const auto* pLabel = dynamic_cast<CXStatic*>(popup.FindControl(dwID));
        return pLabel ? pLabel->Text() : "<no label>";
    }
    // Answers the question box a screen has just opened. The text item shows which question it is;
    // a wrong one is reported but still answered. Callers pass 883 to leave things as they are and
    // 884 to agree. The updates run before the caller looks at the outcome.
    void Answer(uint32_t dwButton, int nExpectedItem)
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        ASSERT_TRUE(pBox && pBox->IsOnStack());
        EXPECT_EQ(pBox->GetTextItem(), nExpectedItem);
        pBox->OnClicked(dwButton);
        m_game.Update();
        m_game.Update();
    }
    // The tab-separated fields of a tree row.
    static std::vector<std::string> Fields(const CXTreeView::Item& item)
    {
        // Starting with one empty field keeps fields.back() valid even for an empty text. "a\t\tb"
        // splits into "a", "" and "b".
        std::vector<std::string> fields(1);
        for (const char* p = item.szText; *p; ++p)
            if (*p == '\t')
                fields.emplace_back();
            else
                fields.back() += *p;
        // Short rows are padded to four fields, so callers may index 0 to 3 without a check;
        // longer rows keep all their fields. "a\t\tb" ends as "a", "", "b", "".
        fields.resize(std::max<size_t>(fields.size(), 4));
        return fields;
    }
    // The figure of one of the bank rows above the tree.
    static std::string BalanceRow(const CXTreeView& tree, int nKind)
    {
        // Bank rows share the category data slot with ordinary categories and are told apart by
        // the kBalanceRow bits combined with the kind. A negative result means the tree has no
        // such row, which the closed month test expects for the booked money.
        const int nRow =
            tree.FindItemByData(CClientFinanceCurrent::kBalanceRow | nKind, CClientFinanceCurrent::DATA_CATEGORY);
        return nRow < 0 ? "<no row>" : Fields(*tree.FindItem(nRow))[3];
    }
    // Expected amounts use one fixed set of format arguments, so a difference in text means a
    // difference in the amount or in how the screen formats it. A double holds every 32-bit amount
    // exactly.
    static std::string Money(double dAmount) { return FormatMoney(dAmount, 0, 0, MONEY_AS_STORED, 0, 1); }
};

// The loan and overdraft are written into the club record after the months have been played, so no
// day processed in between can alter the figures the labels are compared with.
TEST_F(FinanceScreens, TheBankFiguresAreTheClubRecordsAndTheGraphFollowsTheBooks)
{
    PlayUntilClosedMonths(2);
    CClubDatabase& club = *Human().GetClub();
    // A running loan and overdraft, as the bank would have granted them.
    club.m_nLoan = 400000;
    club.m_nLoanInstalment = 18000;
    club.m_byLoanByte = 24;
    club.m_byInstalmentsLeft = 20;
    // The overdraft is stored as a negative amount, while its label is expected to show 150,000
    // without the sign.
    club.m_nOverdraft = -150000;
    club.m_byOverdraftRunsLeft = 3;
    General& screen = GetFinanceGeneralScreen();
    Show(SCREEN_FINANCE_GENERAL, screen);

    double dRate = 0, dExcess = 0;
    // The limits are asked of the club after its loan and overdraft have been set, because the
    // expected labels must reflect the same record the screen reads. Of the rates returned, the
    // loan's is the one compared.
    const int32_t nOverdraftLeft = club.GetAvailableOverdraft(&dRate, &dExcess);
    double dLoanRate = 0;
    const int32_t nLoanLeft = club.GetAvailableLoan(&dLoanRate, nullptr);
    char szRate[32];
    // The label carries two decimals and a percent sign: a rate of 9.5 becomes "9.50%".
    std::snprintf(szRate, sizeof szRate, "%.2f%%", dLoanRate);
    const struct {
        uint32_t dwID;
        std::string expected;
    } kFigures[] = {
        {General::ID_LOAN_AMOUNT, Money(400000)},
        {General::ID_LOAN_INSTALMENT, Money(18000)},
        {General::ID_LOAN_PAYMENTS, "20 (24)"},
        {General::ID_LOAN_OWED, Money(18000.0 * 20)},
        {General::ID_LOAN_AVAILABLE, Money(nLoanLeft)},
        {General::ID_LOAN_RATE, szRate},
        {General::ID_OVERDRAFT_AMOUNT, Money(150000)},
        {General::ID_OVERDRAFT_AVAILABLE, Money(nOverdraftLeft)},
        {General::ID_OVERDRAFT_PERIODS, "3"},
    };
    // What is owed is the instalment times the payments left, 18,000 * 20 = 360,000, and not the
    // 400,000 of the loan. The payments label puts the 20 left before the 24 held in m_byLoanByte.
    for (const auto& figure : kFigures)
        EXPECT_EQ(LabelText(screen, figure.dwID), figure.expected) << "label " << figure.dwID;

    // The balance line: the first shown month's opening balance, then each
    // closed month's closing balance, as the books hold them.
    const std::vector<FINANCEMONTH> months = CFinanceMonthFile::ReadMonths(Human().GetHistoryFileName());
    ASSERT_GE(months.size(), 2u);
    const std::vector<double>& balance = screen.GetGraph()->GetSeries(General::LINE_BALANCE).values;
    // One point more than there are months: two closed months give the first one's opening balance
    // and two closing balances, three points in all.
    ASSERT_EQ(balance.size(), months.size() + 1);
    EXPECT_EQ(balance.front(), months.front().nBalanceBefore);
    EXPECT_EQ(balance.back(), months.back().nBalanceAfter);
    double dIncome = 0;
    for (const FINANCEENTRY& entry : months.back().aMonth)
        dIncome += entry.nIncome;
    // The newest income point is the sum over all categories of the last closed month, with
    // spending left out of it.
    EXPECT_EQ(screen.GetGraph()->GetSeries(General::LINE_INCOME).values.back(), dIncome);
    const size_t nProjected =
        CFinanceMonthFile::ReadProjectedBalances(Human().GetProjectedFinanceFileName()).size();
    // The projection line is as long as the balance line plus the projected months, so both share
    // the same places on the graph. With 3 balance points and 6 projected months it has 9 values.
    EXPECT_EQ(screen.GetGraph()->GetSeries(General::LINE_PROJECTION).values.size(), balance.size() + nProjected);
    Shoot("finance_general");
}

// The projection goes on from the balance line's last closed month, each
// projected month at the balance it is to end with, the way the club's
// money goes: down for a club losing money, up for one making it (its
// people's wages waived), on the finance page and on the home screen alike.
TEST_F(FinanceScreens, TheProjectionGoesOnFromTheBalanceTheWayTheMoneyGoes)
{
    // The losing club's last closed month is September: August opens with
    // its super cup, whose gate and prize money outweigh the month's wages.
    // The making club closes two months more.
    const struct {
        // Each case plays on in the same game, so its month count comes on top of the case before.
        // The sign turns a fall into a positive number for the losing club, which lets one
        // comparison serve both directions.
        const char* pszCase;
        bool bWagesWaived;
        int nSign;
        int nMonthsClosed;
    } cases[] = {{"losing", false, -1, 3}, {"making", true, 1, 2}};
    int nClosed = 0;
    for (const auto& c : cases) {
        CClubDatabase& club = *Human().GetClub();
        if (c.bWagesWaived) {
            for (CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>())
                pPlayer->m_Contract.dwYearlyWage = 0;
            // The staff list keeps the ID itself in the pointer slot rather than the address of an
            // object, so the value is turned back into an ID and looked up. IDs without a staff
            // record are skipped.
            for (const void* pValue : club.m_lstStaff.Items<void>())
                if (CStaffDatabase* pStaff =
                        m_pWorld->GetStaffFromID(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue))))
                    pStaff->m_dwWage = 0;
            if (CManagerDatabase* pManager = club.GetManager())
                pManager->m_Contract.dwWage = 0;
        }
        // Adds up to the total PlayUntilClosedMonths expects: 3 for the first case, 3 + 2 = 5 for
        // the second. The wages are waived before these days are played, so the new months close
        // without them.
        nClosed += c.nMonthsClosed;
        PlayUntilClosedMonths(nClosed);
        const std::vector<int64_t> ends = CFinanceMonthFile::ReadProjectedMonthEnds(Human().GetProjectedFinanceFileName());
        ASSERT_EQ(ends.size(), 6u) << c.pszCase;

        General& screen = GetFinanceGeneralScreen();
        Show(SCREEN_FINANCE_GENERAL, screen);
        const std::vector<double>& balance = screen.GetGraph()->GetSeries(General::LINE_BALANCE).values;
        const std::vector<double>& projection = screen.GetGraph()->GetSeries(General::LINE_PROJECTION).values;
        // At least two points are needed, since the check of the last closed month reads the value
        // before the last.
        ASSERT_GE(balance.size(), 2u) << c.pszCase;
        ASSERT_EQ(projection.size(), balance.size() + ends.size()) << c.pszCase;
        // With 4 balance points and 6 projected months the line has 10 values: index 3 repeats the
        // last closing balance, and indexes 4 to 9 hold the projected month ends.
        EXPECT_EQ(projection[balance.size() - 1], balance.back()) << c.pszCase << ": from the last closed month";
        EXPECT_EQ(balance.back(), club.m_nPreviousBalance) << c.pszCase;
        // A fall of 5,000 in the losing case gives -5,000 * -1 = 5,000 and passes. A month that
        // ends where it began fails in either case.
        EXPECT_EQ((balance.back() - balance[balance.size() - 2]) * c.nSign > 0, true)
            << c.pszCase << ": the last closed month";
        for (size_t i = 0; i < ends.size(); ++i) {
            EXPECT_EQ(projection[balance.size() + i], static_cast<double>(ends[i])) << c.pszCase << " month " << i;
            // Compares neighbouring points, so the line must move the right way in every projected
            // month and not just from one end to the other. The first step is measured from the
            // last closed balance.
            EXPECT_GT((projection[balance.size() + i] - projection[balance.size() + i - 1]) * c.nSign, 0.0)
                << c.pszCase << ": projected month " << i;
        }
        Shoot(std::string("finance_general_") + c.pszCase);

        ShowHome();
        // The home graph is compared from its end backwards, so the number of places before the
        // projection does not matter. With 10 values and 6 month ends, indexes 4 to 9 are checked.
        const std::vector<double>& home = Home().GetFinanceGraph()->GetSeries(2).values;
        ASSERT_GE(home.size(), ends.size()) << c.pszCase;
        for (size_t i = 0; i < ends.size(); ++i)
            EXPECT_EQ(home[home.size() - ends.size() + i], static_cast<double>(ends[i])) << c.pszCase << " month " << i;
        Shoot(std::string("home_finance_") + c.pszCase);
    }
}

// The applications are written straight into the human's record, as filed forms would leave them.
// A kind other than 0 makes the screen offer withdrawal in place of applying, and each withdrawal
// must clear its own application alone.
TEST_F(FinanceScreens, APendingApplicationIsWithdrawnOnlyOnYes)
{
    Human().m_byLoanKind = 1;
    Human().m_nLoanRequest = 250000;
    Human().m_byLoanTerm = 12;
    Human().m_byOverdraftKind = 1;
    Human().m_nOverdraftRequest = 90000;
    General& screen = GetFinanceGeneralScreen();
    Show(SCREEN_FINANCE_GENERAL, screen);
    EXPECT_TRUE(Visible(screen, General::ID_WITHDRAW_LOAN));
    EXPECT_FALSE(Visible(screen, General::ID_APPLY_LOAN));
    Shoot("finance_general_pending");

    screen.OnClicked(General::ID_WITHDRAW_LOAN);
    Answer(883, General::ASK_WITHDRAW_LOAN);
    EXPECT_EQ(Human().m_nLoanRequest, 250000) << "cancel keeps the application";

    screen.OnClicked(General::ID_WITHDRAW_LOAN);
    Answer(884, General::ASK_WITHDRAW_LOAN);
    // Kind, amount and term are all cleared together. The screen must then offer applying again
    // without being reopened.
    EXPECT_EQ(Human().m_byLoanKind, 0);
    EXPECT_EQ(Human().m_nLoanRequest, 0);
    EXPECT_EQ(Human().m_byLoanTerm, 0);
    EXPECT_TRUE(Clickable(screen, General::ID_APPLY_LOAN));
    EXPECT_FALSE(Visible(screen, General::ID_WITHDRAW_LOAN));
    EXPECT_EQ(Human().m_nOverdraftRequest, 90000) << "the overdraft application is another matter";

    screen.OnClicked(General::ID_WITHDRAW_OVERDRAFT);
    Answer(884, General::ASK_WITHDRAW_OVERDRAFT);
    EXPECT_EQ(Human().m_byOverdraftKind, 0);
    EXPECT_EQ(Human().m_nOverdraftRequest, 0);
    EXPECT_TRUE(Clickable(screen, General::ID_APPLY_OVERDRAFT));
    EXPECT_FALSE(Visible(screen, General::ID_WITHDRAW_OVERDRAFT));
}

TEST_F(FinanceScreens, TheSeasonListRunsOverTheGamesLengthAndAnEarlierSeasonHasNoProjection)
{
    General& screen = GetFinanceGeneralScreen();
    Show(SCREEN_FINANCE_GENERAL, screen);
    CXComboBox* pSeasons = g_pTitlebar->GetSelector(6);
    ASSERT_NE(pSeasons, nullptr);
    const int nLength = m_pWorld->GetGameSetting(0);
    // The list holds the current season and the earlier ones, as far back as the game's length
    // allows. A length of 5 gives 3 entries in season 2 and 6 entries in season 8.
    EXPECT_EQ(pSeasons->GetCount(), std::min(nLength, screen.GetCurrentSeason()) + 1);
    EXPECT_EQ(pSeasons->GetSelection(), pSeasons->GetCount() - 1) << "the current season is chosen";
    // In the first season there is no earlier entry to choose, so this part is passed over.
    if (pSeasons->GetCount() > 1) {
        pSeasons->SetCurSel(pSeasons->GetCount() - 2);
        EXPECT_EQ(screen.GetSelectedSeason(), screen.GetCurrentSeason() - 1);
        EXPECT_TRUE(screen.GetGraph()->GetSeries(General::LINE_PROJECTION).values.empty())
            << "no history was written yet and an earlier season is not projected";
    }
}

using Current = CClientFinanceCurrent;

// Checks the tree twice: for the running month against the human's live books, with a fee booked
// on the spot, and for the newest closed month against the month file. The running month has to
// come first, as the fee is booked into it.
TEST_F(FinanceScreens, TheCurrentAccountAddsUpToTheBooksOfTheRunningAndOfAClosedMonth)
{
    PlayUntilClosedMonths(2);
    for (int i = 0; i < 9; ++i)  // some days into the running month
        Continue();
    Current& screen = GetFinanceCurrentScreen();
    Show(SCREEN_FINANCE_CURRENT, screen);
    CXComboBox* pMonths = g_pTitlebar->GetSelector(7);
    ASSERT_NE(pMonths, nullptr);
    const int nClosed = Human().CountFinanceMonths();
    ASSERT_EQ(pMonths->GetCount(), nClosed + 1) << "the closed months and the running one";
    EXPECT_TRUE(screen.IsRunningMonth());
    // A fee booked today: the bank pays it at the month's close. The running
    // month shows the balance now and, beside it, what the month booked that
    // its close will bank; every category's money shows, and each heading
    // adds up its group.
    constexpr int kTransferFee = 87, kTransfersGroup = 13;
    constexpr int32_t kFee = 250000;
    CClubDatabase& club = *Human().GetClub();
    const int32_t nBankBefore = club.m_nBankBalance;
    const auto* pSigned = static_cast<const CPlayerDatabase*>(club.m_lstPlayers.GetHead()->pData);
    // Booked under a real player of the squad, because the payment's row in the tree is looked for
    // by his short name further down.
    club.AddFinanceTransaction(kTransferFee, 0, kFee, pSigned->m_idPerson, 0);
    EXPECT_EQ(club.m_nBankBalance, nBankBefore) << "booked, not banked";
    // The books changed while the screen was open, so the running month is loaded again by hand;
    // -1 selects it.
    screen.LoadMonth(-1);
    int64_t nBooked = 0, nTransfers = 0;
    // Entry 0 is left out of the sums. The income is widened to 64 bits before the subtraction, so
    // large amounts cannot overflow.
    for (int c = 1; c < FINANCE_CATEGORIES; ++c) {
        const int64_t nNet = static_cast<int64_t>(Human().GetMonthEntry(c).nIncome) - Human().GetMonthEntry(c).nExpense;
        // Categories with a byBalance of 2 are those whose money waits for the month's close, so
        // their net amounts make up the booked row.
        if (CHumanBooks::GetFinanceCategory(c).byBalance == 2)
            nBooked += nNet;
        if (CClubDatabase::FindFinanceCategory(c) == kTransfersGroup)
            nTransfers += Human().GetMonthEntry(c).nExpense;
    }
    // Makes sure the fee is in the sum. It holds as long as the other money waiting for the close
    // does not net to a gain.
    ASSERT_LE(nBooked, -kFee);
    const CXTreeView& running = *screen.GetTree();
    EXPECT_EQ(BalanceRow(running, Current::BALANCE_AT_START), Money(club.m_nPreviousBalance));
    EXPECT_EQ(BalanceRow(running, Current::BALANCE_NOW), Money(club.m_nBankBalance));
    EXPECT_EQ(BalanceRow(running, Current::BALANCE_BOOKED), Money(static_cast<double>(nBooked)));
    // With 100,000 in the bank and -250,000 booked, the row reads as -150,000. The sum is made in
    // 64 bits.
    EXPECT_EQ(BalanceRow(running, Current::BALANCE_AFTER_CLOSE),
              Money(static_cast<double>(club.m_nBankBalance + nBooked)));
    const int nFeeRow = running.FindItemByData(kTransferFee, Current::DATA_CATEGORY);
    ASSERT_GE(nFeeRow, 0);
    // Paid for a player: his row under the category holds the fee.
    bool bPaymentRow = false;
    for (int i = 0; i < running.GetCount(); ++i) {
        const CXTreeView::Item& item = *running.GetItemAt(i);
        if (item.pParent && item.pParent->nID == nFeeRow && Fields(item)[2] == Money(kFee))
            bPaymentRow = Fields(item)[0] == pSigned->GetShortName();
    }
    EXPECT_TRUE(bPaymentRow);
    bool bFound = false;
    // The heading is found by level 0 and its group number. The flag is checked after the loop,
    // since a tree without that heading would otherwise pass with nothing compared.
    for (int i = 0; i < running.GetCount(); ++i) {
        const CXTreeView::Item& item = *running.GetItemAt(i);
        if (item.byLevel == 0 && running.GetItemData(item.nID, Current::DATA_TREE_ROW) == kTransfersGroup) {
            EXPECT_EQ(Fields(item)[2], Money(static_cast<double>(nTransfers))) << "the heading's spending";
            bFound = true;
        }
    }
    EXPECT_TRUE(bFound);
    Shoot("finance_current_running");

    // The running month is the list's last entry, at index nClosed, so nClosed - 1 is the newest
    // closed month. The same index is used on the months read from the file.
    pMonths->SetCurSel(nClosed - 1);
    ASSERT_FALSE(screen.IsRunningMonth());
    const std::vector<FINANCEMONTH> months = CFinanceMonthFile::ReadMonths(Human().GetHistoryFileName());
    const FINANCEMONTH& month = months[static_cast<size_t>(nClosed - 1)];
    EXPECT_EQ(BalanceRow(*screen.GetTree(), Current::BALANCE_AT_START), Money(month.nBalanceBefore));
    EXPECT_EQ(BalanceRow(*screen.GetTree(), Current::BALANCE_AFTER_CLOSE), Money(month.nBalanceAfter));
    EXPECT_EQ(BalanceRow(*screen.GetTree(), Current::BALANCE_BOOKED), "<no row>") << "a closed month banked it all";

    // The players' wages are paid player by player: the category's own
    // cells stay empty and each payment has a row under it.
    constexpr int kPlayerWages = 9;
    int nPayments = 0;
    for (const FINANCETRANSACTION& t : month.Transactions)
        nPayments += t.dwCategory == kPlayerWages;
    ASSERT_GT(nPayments, 0);
    const CXTreeView& tree = *screen.GetTree();
    const int nRow = tree.FindItemByData(kPlayerWages, Current::DATA_CATEGORY);
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(Fields(*tree.FindItem(nRow))[2], "");
    int nRows = 0;
    // Counts the rows directly below the category, one for each payment. Top-level rows have no
    // parent, so the pointer is tested before its ID is read.
    for (int i = 0; i < tree.GetCount(); ++i)
        nRows += tree.GetItemAt(i)->pParent && tree.GetItemAt(i)->pParent->nID == nRow;
    EXPECT_EQ(nRows, nPayments);

    // A heading chosen draws its group's figure for each month kept.
    auto& openTree = const_cast<CXTreeView&>(tree);
    openTree.SelectItem(nRow);
    openTree.ExpandItem(nRow, true, true, false);
    openTree.ExpandItem(tree.FindItemByData(17, Current::DATA_CATEGORY), true, true, false);
    openTree.Redraw();
    // The selection was made in code, so the graph is refreshed by hand. Series 4 then needs a
    // value for each month in the file.
    screen.UpdateGraph();
    EXPECT_EQ(screen.GetGraph()->GetSeries(4).values.size(), months.size());
    Shoot("finance_current_closed");
}

}  // namespace

namespace {

TEST(BankForms, LoanFiguresAndTheStatusOfAnApplication)
{
    // Simple interest on the whole principal, the rate carried through the
    // single-precision hundredth and every figure truncated.
    const double dRate = 9.5 * static_cast<double>(0.01f);
    // The single-precision 0.01 lies slightly below 0.01, so the rate is about 0.094999998 and the
    // total about 10,949.99998, which truncates to 10,949. An exact 0.095 would give 10,950.
    EXPECT_EQ(static_cast<int64_t>(CClubBooks::GetLoanTotal(10000, dRate, 6)), 10949);
    // The same shortfall shows in the instalment: 10,950 / 6 would be 1,825, but the result stays
    // just under it and truncates to 1,824.
    EXPECT_EQ(static_cast<int64_t>(CClubBooks::GetLoanRepayment(10000, dRate, 6)), 1824);
    // No payments gives a repayment of 0, not a division by zero.
    EXPECT_EQ(CClubBooks::GetLoanRepayment(10000, dRate, 0), 0.0);

    using Loan = CPopupLoanApplication;
    const struct {
        int32_t nAmount;
        int nPayments, nRunningLoan, nRunningPayments;
        uint8_t byStatus;
    } kLoans[] = {
        {10000, 6, 0, 0, Loan::STATUS_NEW},      {20000, 6, 50000, 12, Loan::STATUS_FURTHER},
        {0, 24, 50000, 12, Loan::STATUS_PAYMENTS}, {0, 12, 50000, 12, Loan::STATUS_NONE},
        {0, 6, 0, 0, Loan::STATUS_NONE},
    };
    // The amount is what is asked on top of the running loan. Any amount is a new loan or a
    // further one, depending on whether a loan runs. With no amount, a payment count other than
    // the running 12 changes the payments, and the same count, or no running loan, asks for
    // nothing.
    for (const auto& c : kLoans)
        EXPECT_EQ(Loan::ApplicationStatus(c.nAmount, c.nPayments, c.nRunningLoan, c.nRunningPayments), c.byStatus)
            << c.nAmount << " over " << c.nPayments;

    using Overdraft = CPopupOverdraftApplication;
    const struct {
        int32_t nAmount;
        int nTerm, nRunningAmount, nRunningTerm;
        uint8_t byStatus;
    } kOverdrafts[] = {
        {10000, 3, 0, 0, Overdraft::STATUS_NEW},
        {10000, 3, 10000, 3, Overdraft::STATUS_NONE},
        {10000, 6, 10000, 3, Overdraft::STATUS_CHANGE},
        {40000, 3, 10000, 3, Overdraft::STATUS_CHANGE},
    };
    // The overdraft's amount is the whole limit, not an addition: 10,000 over 3 against a running
    // 10,000 over 3 asks for nothing, while a different amount or a different term is a change.
    for (const auto& c : kOverdrafts)
        EXPECT_EQ(Overdraft::ApplicationStatus(c.nAmount, c.nTerm, c.nRunningAmount, c.nRunningTerm), c.byStatus)
            << c.nAmount << " over " << c.nTerm;
}

TEST_F(FinanceScreens, AnApplicationMadeOnTheFormsWaitsForTheBank)
{
    CClubDatabase& club = *Human().GetClub();
    club.m_nLoan = 50000;
    club.m_byLoanByte = 12;
    General& screen = GetFinanceGeneralScreen();
    Show(SCREEN_FINANCE_GENERAL, screen);
    ASSERT_TRUE(Clickable(screen, General::ID_APPLY_LOAN));
    screen.OnClicked(General::ID_APPLY_LOAN);
    m_game.Update();
    CPopupLoanApplication& loan = screen.GetLoanPopup();
    ASSERT_TRUE(loan.IsOnStack());
    EXPECT_EQ(PopupLabel(loan, CPopupLoanApplication::ID_PRINCIPAL), Money(60000)) << "10,000 on top of the loan";
    SetEdit(loan, CPopupLoanApplication::ID_AMOUNT, "20000");
    SetEdit(loan, CPopupLoanApplication::ID_PAYMENTS, "10");
    // The principal label follows the edit at once: 50,000 running plus 20,000 asked.
    EXPECT_EQ(PopupLabel(loan, CPopupLoanApplication::ID_PRINCIPAL), Money(70000));
    EXPECT_EQ(PopupLabel(loan, CPopupLoanApplication::ID_PRINCIPAL_PAYMENTS), "10");
    Shoot("popup_loan_application");
    const int32_t nInstalment = loan.GetInstalment();
    // 70,000 over ten payments is 7,000 each before interest, so the instalment has to be higher.
    EXPECT_GT(nInstalment, 7000) << "the principal and its interest over ten payments";
    loan.OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    EXPECT_FALSE(loan.IsOnStack());
    // OK files the application on the human's record: the 20,000 asked rather than the 70,000
    // principal, the term, and the instalment the form showed, kept in m_nLoanRequest2.
    EXPECT_EQ(Human().m_byLoanKind, CPopupLoanApplication::STATUS_FURTHER);
    EXPECT_EQ(Human().m_nLoanRequest, 20000);
    EXPECT_EQ(Human().m_byLoanTerm, 10);
    EXPECT_EQ(Human().m_nLoanRequest2, nInstalment);
    EXPECT_EQ(club.m_nLoan, 50000) << "the form moves no money";
    EXPECT_TRUE(Visible(screen, General::ID_WITHDRAW_LOAN));
    EXPECT_FALSE(Visible(screen, General::ID_APPLY_LOAN));

    // Reopened, the form shows the application waiting.
    screen.OnClicked(General::ID_WITHDRAW_LOAN);
    Answer(883, General::ASK_WITHDRAW_LOAN);
    // Opened directly, because the apply button is hidden while an application waits.
    screen.GetLoanPopup().Open();
    m_game.Update();
    // The 10 comes from the waiting application; the running loan's own count is 12.
    EXPECT_STREQ(dynamic_cast<CXEdit*>(loan.FindControl(CPopupLoanApplication::ID_PAYMENTS))->Text(), "10");
    loan.OnClicked(CGamePopup::kCancelButtonID);

    // An overdraft asked for; cancel on a second opening changes nothing.
    screen.OnClicked(General::ID_APPLY_OVERDRAFT);
    m_game.Update();
    CPopupOverdraftApplication& overdraft = screen.GetOverdraftPopup();
    ASSERT_TRUE(overdraft.IsOnStack());
    EXPECT_EQ(PopupLabel(overdraft, CPopupOverdraftApplication::ID_FEE), Money(500));
    SetEdit(overdraft, CPopupOverdraftApplication::ID_AMOUNT, "25000");
    Shoot("popup_overdraft_application");
    overdraft.OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    EXPECT_EQ(Human().m_byOverdraftKind, CPopupOverdraftApplication::STATUS_NEW);
    EXPECT_EQ(Human().m_nOverdraftRequest, 25000);
    // The test never touches the term, so 3 is what the form starts with. The fee likewise stays
    // at the 500 shown on opening, although the amount was changed.
    EXPECT_EQ(Human().m_byOverdraftTerm, 3);
    EXPECT_EQ(Human().m_nOverdraftFee, 500);
}

TEST_F(FinanceScreens, MoneyMovesToTheDepositOnlyWhenTheAccountHoldsIt)
{
    CClubDatabase& club = *Human().GetClub();
    Current& screen = GetFinanceCurrentScreen();
    Show(SCREEN_FINANCE_CURRENT, screen);
    CPopupTransferMoney& form = screen.GetTransferPopup();
    // Goes through one whole visit to the form: open it, check its starting amount, enter an
    // amount and press the given button. A failed assertion leaves the lambda, not the test.
    auto move = [&](const char* pszAmount, uint32_t dwButton) {
        screen.OnClicked(Current::ID_TRANSFER);
        m_game.Update();
        ASSERT_TRUE(form.IsOnStack());
        EXPECT_STREQ(dynamic_cast<CXEdit*>(form.FindControl(CPopupTransferMoney::ID_AMOUNT))->Text(), "1")
            << "every opening starts from 1";
        SetEdit(form, CPopupTransferMoney::ID_AMOUNT, pszAmount);
        form.OnClicked(dwButton);
        m_game.Update();
    };
    club.m_nBankBalance = 100000;
    move("40000", CGamePopup::kCancelButtonID);
    EXPECT_EQ(club.m_nBankBalance, 100000) << "cancel moves nothing";
    move("40000", CGamePopup::kOkButtonID);
    EXPECT_EQ(form.GetAmount(), 40000);
    EXPECT_EQ(club.m_nBankBalance, 60000);
    // The transfer is also booked as spending under category 86, and the bank balance drops at
    // once, from 100,000 to 60,000.
    EXPECT_EQ(Human().GetMonthEntry(86).nExpense, 40000);
    move("90000", CGamePopup::kOkButtonID);
    EXPECT_EQ(club.m_nBankBalance, 60000) << "more than the account holds moves nothing";
    screen.OnClicked(Current::ID_TRANSFER);
    m_game.Update();
    Shoot("popup_transfer_money");
    form.OnClicked(CGamePopup::kCancelButtonID);
}

TEST_F(FinanceScreens, TheDepositStatementFollowsMoneyPaidInAndTakenOut)
{
    using Deposit = CClientFinanceDeposit;
    // A hand-made record, formatted without a screen. The 350 in wParameter must come out as 3%,
    // with the half dropped.
    BALANCERECORD interest;
    interest.wYear = 1999;
    interest.byMonth = 9;
    interest.byDay = 1;
    interest.nAmount = 350;
    interest.nBalanceAfter = 10350;
    interest.wParameter = 350;
    interest.wKind = 3;
    // The 15 characters are the row's first field with its tab, so the date and amount formats
    // play no part in this check.
    EXPECT_EQ(Deposit::StatementRow(interest).substr(0, 15), "Interest at 3%\t") << "whole percent, rounded down";

    Deposit& screen = GetFinanceDepositScreen();
    Show(SCREEN_FINANCE_DEPOSIT, screen);
    ASSERT_NE(screen.GetStatement(), nullptr);
    // Later counts are taken relative to this one, so the lines already on the statement at the
    // start do not matter.
    const int nLines = Human().GetBalanceRecords().GetCount();
    EXPECT_EQ(screen.GetStatement()->GetCount(), nLines);
    EXPECT_EQ(screen.GetGraph()->GetSeries(Deposit::LINE_DEPOSIT).values.back(), Human().GetSavings())
        << "the live balance closes the line";

    // Paid in on the current account, taken out here.
    CClubDatabase& club = *Human().GetClub();
    club.m_nBankBalance = 100000;
    const int32_t nSaved = Human().GetSavings();
    // The transfer category is booked straight through the club: 30,000 leaves the bank, joins the
    // savings and adds a statement line.
    club.AddFinanceTransaction(86, 0, 30000, 0, 0);
    Show(SCREEN_FINANCE_DEPOSIT, screen);
    ASSERT_EQ(screen.GetStatement()->GetCount(), nLines + 1);
    EXPECT_EQ(Human().GetSavings(), nSaved + 30000);
    CPopupTransferMoney& form = screen.GetTransferPopup();
    auto takeOut = [&](const std::string& amount) {
        screen.OnClicked(Deposit::ID_WITHDRAW);
        m_game.Update();
        ASSERT_TRUE(form.IsOnStack());
        SetEdit(form, CPopupTransferMoney::ID_AMOUNT, amount.c_str());
        form.OnClicked(CGamePopup::kOkButtonID);
        m_game.Update();
    };
    // One more than the deposit holds, the smallest amount that must be refused.
    takeOut(std::to_string(nSaved + 30001));
    EXPECT_EQ(Human().GetSavings(), nSaved + 30000) << "more than the deposit holds moves nothing";
    EXPECT_EQ(screen.GetStatement()->GetCount(), nLines + 1);
    takeOut("12000");
    EXPECT_EQ(Human().GetSavings(), nSaved + 18000);
    // Ends at 82,000: the 30,000 paid in is gone from the account and the 12,000 taken out is back
    // at once.
    EXPECT_EQ(club.m_nBankBalance, 100000 - 30000 + 12000);
    ASSERT_EQ(screen.GetStatement()->GetCount(), nLines + 2);
    // New lines go to the end: after the payment in at index nLines, the withdrawal stands at
    // nLines + 1. Its amount and the balance after it are adjacent fields, so they are searched
    // for as one piece with the tab between.
    const std::string row = screen.GetStatement()->GetRow(nLines + 1)->szText;
    EXPECT_EQ(row.substr(0, 10), "Taken out\t");
    EXPECT_NE(row.find(Money(12000) + "\t" + Money(nSaved + 18000)), std::string::npos) << row;
    Shoot("finance_deposit");
}

TEST_F(FinanceScreens, ADepositWithoutStatementLinesSaysItHasNothingToShow)
{
    // The periodic review drops lines over a year old: a year on, a deposit
    // nobody touched has none left.
    CDate later = m_pWorld->GetGameDate();
    // The date is moved without processing the days in between, so no month closes and no new line
    // is written. 400 days is safely past the year the review keeps.
    later.AddDays(400);
    m_pWorld->SetGameDate(later);
    Human().DoPeriodicReview();
    ASSERT_EQ(Human().GetBalanceRecords().GetCount(), 0);
    CClientFinanceDeposit& screen = GetFinanceDepositScreen();
    Show(SCREEN_FINANCE_DEPOSIT, screen);
    ASSERT_NE(screen.GetStatement(), nullptr);
    // There are no records, yet the list has one row: the text saying so. Row counts and record
    // counts therefore differ in this case alone.
    ASSERT_EQ(screen.GetStatement()->GetCount(), 1);
    EXPECT_STREQ(screen.GetStatement()->GetRow(0)->szText, GetTableText(114, 26));
    Shoot("finance_deposit_empty");
    // The first line paid in takes the text's place.
    Human().GetClub()->m_nBankBalance = 100000;
    Human().GetClub()->AddFinanceTransaction(86, 0, 30000, 0, 0);
    Show(SCREEN_FINANCE_DEPOSIT, screen);
    ASSERT_EQ(screen.GetStatement()->GetCount(), 1);
    // The count is 1 before and after the payment, so the row's text has to show that the notice
    // gave way to a real line.
    EXPECT_STRNE(screen.GetStatement()->GetRow(0)->szText, GetTableText(114, 26));
}

TEST_F(FinanceScreens, AFullYearOfClosedMonthsKeepsTheDepositLineInsideItsTwelveMonths)
{
    using Deposit = CClientFinanceDeposit;
    // The month file keeps a year: twelve closed months and the live balance
    // would be thirteen points on twelve places.
    for (int i = 0; i < 13; ++i)
        Human().CloseFinanceMonth();
    // Thirteen closings leave twelve months in the file, which shows that it is full and has
    // dropped one.
    ASSERT_EQ(CFinanceMonthFile::ReadMonths(Human().GetHistoryFileName()).size(), 12u);
    Deposit& screen = GetFinanceDepositScreen();
    Show(SCREEN_FINANCE_DEPOSIT, screen);
    const CXGraph* pGraph = screen.GetGraph();
    ASSERT_NE(pGraph, nullptr);
    const std::vector<double>& line = pGraph->GetSeries(Deposit::LINE_DEPOSIT).values;
    // The live balance takes the last of the twelve places, which leaves eleven for closed months.
    ASSERT_EQ(line.size(), 12u);
    EXPECT_EQ(line.back(), Human().GetSavings());
    // The last place is this month's, so the first is the month after it.
    ASSERT_EQ(pGraph->GetItemLabels().size(), 12u);
    // Months count from 1 and the table's names from 0. In September, 9, the last label is entry 8
    // and the first is entry 9, October. In December 12 % 12 wraps to entry 0, January.
    const int nMonth = m_game.GetDatabase()->GetGameDate().GetMonth();
    EXPECT_STREQ(pGraph->GetItemLabels().back().szText, GetTableText(130, nMonth - 1));
    EXPECT_STREQ(pGraph->GetItemLabels().front().szText, GetTableText(130, nMonth % 12));
    Shoot("finance_deposit_year");
}

TEST_F(FinanceScreens, TheProjectionShowsEachOfSixMonthsFromItsOwnOpeningBalance)
{
    using Projected = CClientFinanceProjected;
    PlayUntilClosedMonths(1);
    const std::vector<PROJECTEDMONTH> months =
        CFinanceMonthFile::ReadProjectedMonths(Human().GetProjectedFinanceFileName());
    ASSERT_EQ(months.size(), 6u);
    Projected& screen = GetFinanceProjectedScreen();
    Show(SCREEN_FINANCE_PROJECTED, screen);
    CXComboBox* pMonths = g_pTitlebar->GetSelector(7);
    ASSERT_NE(pMonths, nullptr);
    EXPECT_EQ(pMonths->GetCount(), 6);

    // The fourth month: its first heading's balance is that month's opening
    // balance with the heading's group added.
    pMonths->SetCurSel(3);
    // The screen's handler is called directly after the selection, so the tree shows the fourth
    // month, index 3, before it is read.
    screen.OnSelChange(Projected::ID_MONTH_LIST);
    const CXTreeView& tree = *screen.GetTree();
    ASSERT_GT(tree.GetCount(), 0);
    const CXTreeView::Item& first = *tree.GetItemAt(0);
    const int nGroup = tree.GetItemData(first.nID, Projected::DATA_TREE_ROW);
    // The group number indexes the month's totals below, so a row without one must stop the test
    // here.
    ASSERT_GE(nGroup, 0);
    // An opening balance of 50,000 and a group total of -8,000 would show as 42,000.
    EXPECT_EQ(Fields(first)[3], Money(static_cast<double>(months[3].nBalance) + months[3].anGroupTotals[nGroup]));

    // The heading's line runs over the six months, by size.
    screen.GetTree()->SelectItem(first.nID);
    screen.UpdateGraph();
    const std::vector<double>& line = screen.GetGraph()->GetSeries(Projected::kGroupLine).values;
    ASSERT_EQ(line.size(), 6u);
    // The line plots sizes without their sign, so a group that costs 8,000 net is drawn at 8,000.
    for (size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(line[i], std::abs(static_cast<double>(months[i].anGroupTotals[nGroup])));
    Shoot("finance_projected");
}

// The running month starts from the balance the title bar shows, and each
// heading says what income and spending make up its part of the balance.
TEST_F(FinanceScreens, TheProjectionStartsFromTodaysBalanceWithEachHeadingsMoney)
{
    using Projected = CClientFinanceProjected;
    PlayUntilClosedMonths(1);
    const std::vector<PROJECTEDMONTH> months =
        CFinanceMonthFile::ReadProjectedMonths(Human().GetProjectedFinanceFileName());
    ASSERT_EQ(months.size(), 6u);
    EXPECT_EQ(months[0].nBalance, Human().GetClub()->m_nBankBalance) << "the title bar's balance";
    Projected& screen = GetFinanceProjectedScreen();
    Show(SCREEN_FINANCE_PROJECTED, screen);
    const CXTreeView& tree = *screen.GetTree();
    int nHeadingsWithMoney = 0;
    for (int i = 0; i < tree.GetCount(); ++i) {
        const CXTreeView::Item& item = *tree.GetItemAt(i);
        // Rows below a heading are skipped; their money is already in the sums made from the
        // categories.
        if (item.byLevel != 0)
            continue;
        const int nGroup = tree.GetItemData(item.nID, Projected::DATA_TREE_ROW);
        ASSERT_GE(nGroup, 0);
        int64_t nIncome = 0, nExpense = 0;
        // Adds up the categories that belong to the heading's group, independently of the stored
        // group total, which is then checked against the result.
        for (int c = 1; c < FINANCE_CATEGORIES; ++c)
            if (CClubDatabase::FindFinanceCategory(c) == nGroup) {
                nIncome += months[0].aMonth[c].nIncome;
                nExpense += months[0].aMonth[c].nExpense;
            }
        const std::vector<std::string> fields = Fields(item);
        ASSERT_GE(fields.size(), 4u);
        EXPECT_EQ(fields[1], Money(static_cast<double>(nIncome))) << "income of heading " << i;
        EXPECT_EQ(fields[2], Money(static_cast<double>(nExpense))) << "spending of heading " << i;
        EXPECT_EQ(nIncome - nExpense, months[0].anGroupTotals[nGroup]);
        nHeadingsWithMoney += nIncome != 0 || nExpense != 0;
    }
    // A projection of nothing but zeros would satisfy every comparison above, so at least one
    // heading must carry money.
    EXPECT_GT(nHeadingsWithMoney, 0);
}

}  // namespace

