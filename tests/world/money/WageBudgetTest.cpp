// What a computer club pays its players: a share of the income it can count
// on, raised by the money it holds beyond its reserve and cut by a shortfall
// below it, within bounds; a human's club pays the going wage.
#include "../humans/HumanWorld.h"

#include "world/money/CClubBooks.h"
#include "world/money/CWageBudget.h"
#include "world/people/CManagerDatabase.h"

#include <cstdlib>
#include <map>

namespace humans_test {
namespace {

class WageBudget : public HumanWorld {
protected:
    CClubDatabase* Computer()
    {
        CClubDatabase* pClub = H().GetClubFromID(2);
        EXPECT_NE(pClub, nullptr);
        EXPECT_EQ(H().GetSaveGameForClub(pClub), nullptr);
        return pClub;
    }
    // The pay with the balance set the given amount off the club's reserve.
    static int PayAtReservePlus(CClubDatabase& club, int64_t nAbove)
    {
        club.m_nBankBalance = static_cast<int32_t>(CWageBudget(club).GetReserve() + nAbove);
        return CWageBudget(club).GetPayPercent();
    }
};

TEST_F(WageBudget, AClubWithMoreComingInPaysMoreForTheSameSquad)
{
    CClubDatabase* pClub = Computer();
    ASSERT_NE(pClub, nullptr);
    ASSERT_GT(CWageBudget(*pClub).GetGoingSquadWages(), 0);
    // The fans: a bigger crowd at a dearer ticket, and the sponsors of a
    // bigger club.
    struct Case {
        uint8_t bySupport;
        int64_t nIncome;
        int nPay;
    };
    Case cases[] = {{20, 0, 0}, {60, 0, 0}, {100, 0, 0}};
    for (Case& c : cases) {
        pClub->m_bySupportLevel = pClub->m_byReputation = c.bySupport;
        c.nIncome = CWageBudget(*pClub).GetExpectedIncome();
        c.nPay = PayAtReservePlus(*pClub, 0);
    }
    for (size_t i = 1; i < std::size(cases); ++i) {
        EXPECT_GT(cases[i].nIncome, cases[i - 1].nIncome) << "support " << int{cases[i].bySupport};
        EXPECT_GT(cases[i].nPay, cases[i - 1].nPay) << "support " << int{cases[i].bySupport};
    }
    // Wages are most of it: at its reserve the middling club's squad (at its
    // pay) and other wages come to the share of its income.
    pClub->m_bySupportLevel = pClub->m_byReputation = cases[1].bySupport;
    const CWageBudget budget(*pClub);
    ASSERT_GT(cases[1].nPay, CWageBudget::LEAST_PAY_PERCENT);
    ASSERT_LT(cases[1].nPay, CWageBudget::MOST_PAY_PERCENT);
    const int64_t nGoing = budget.GetGoingSquadWages();
    const int64_t nSpent = nGoing * cases[1].nPay / 100 + budget.GetOtherWages();
    const int64_t nShare = cases[1].nIncome * CWageBudget::WAGE_SHARE_PERCENT / 100;
    EXPECT_NEAR(static_cast<double>(nSpent), static_cast<double>(nShare), static_cast<double>(nGoing) / 100 + 1);
}

TEST_F(WageBudget, MoneyHeldRaisesPayOverYearsAndAShortfallCutsItAtOnce)
{
    CClubDatabase* pClub = Computer();
    ASSERT_NE(pClub, nullptr);
    // A well supported club, its pay at its reserve away from both bounds.
    pClub->m_bySupportLevel = pClub->m_byReputation = 100;
    const int nAtReserve = PayAtReservePlus(*pClub, 0);
    ASSERT_GE(nAtReserve, CWageBudget::LEAST_PAY_PERCENT + 20);
    ASSERT_LT(nAtReserve, CWageBudget::MOST_PAY_PERCENT - 20);
    // An amount that, made good at once, would take the pay almost down to
    // its least; spread over the years it raises it by a third of that.
    const int nRoom = nAtReserve - CWageBudget::LEAST_PAY_PERCENT - 5;
    const int64_t nStep = CWageBudget(*pClub).GetGoingSquadWages() * nRoom / 100;
    const int nRise = PayAtReservePlus(*pClub, nStep) - nAtReserve;
    const int nCut = nAtReserve - PayAtReservePlus(*pClub, -nStep);
    EXPECT_GT(nRise, 0);
    EXPECT_GT(nCut, 0);
    // Spent over SPEND_YEARS, made good within RECOVER_YEARS.
    EXPECT_NEAR(nCut, static_cast<double>(nRise) * CWageBudget::SPEND_YEARS / CWageBudget::RECOVER_YEARS, 3);

    // However rich or deep in debt, the pay stays within its bounds.
    EXPECT_EQ(PayAtReservePlus(*pClub, 2000000000LL - CWageBudget(*pClub).GetReserve()), CWageBudget::MOST_PAY_PERCENT);
    pClub->m_nBankBalance = -2000000000;
    EXPECT_EQ(CWageBudget(*pClub).GetPayPercent(), CWageBudget::LEAST_PAY_PERCENT);
}

// The wages of the month's run by category, as the books take them.
class WageBookings : public CClubBooks::FINANCEOBSERVER {
public:
    WageBookings() : m_pPrevious(CClubBooks::s_pFinanceObserver) { CClubBooks::s_pFinanceObserver = this; }
    ~WageBookings() override { CClubBooks::s_pFinanceObserver = m_pPrevious; }
    void OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t nExpense) override
    {
        if (club.GetID() == m_idClub)
            m_nExpense[nCategory] += int64_t{nExpense} - nIncome;
    }
    void OnBalanceSet(const CClubDatabase&, int32_t, int32_t) override {}
    void OnBanked(const CClubDatabase&) override {}
    ID_CLUB m_idClub = 0;
    std::map<int, int64_t> m_nExpense;

private:
    CClubBooks::FINANCEOBSERVER* m_pPrevious;
};

// The budget sets aside for the staff, the youths and the manager a year of
// what the monthly run books for them, so a dearer manager takes from the
// players what he costs and no more.
TEST_F(WageBudget, TheOtherWagesAreAYearOfWhatTheMonthlyRunPaysTheStaffYouthsAndManager)
{
    CClubDatabase* pClub = Computer();
    ASSERT_NE(pClub, nullptr);
    CManagerDatabase* pManager = pClub->GetManager();
    ASSERT_NE(pManager, nullptr);
    // A well supported club at its reserve: its pay away from both bounds.
    pClub->m_bySupportLevel = pClub->m_byReputation = 100;
    struct Case {
        uint32_t dwManagerWage;
        int64_t nOther = 0, nBookedAYear = 0;
        int nPay = 0;
    };
    Case cases[] = {{1200000}, {2400000}};
    constexpr int kYouthWages = 10, kManagerWages = 17;
    for (Case& c : cases) {
        pManager->m_Contract.dwWage = c.dwManagerWage;
        c.nOther = CWageBudget(*pClub).GetOtherWages();
        c.nPay = PayAtReservePlus(*pClub, 0);
        WageBookings booked;
        booked.m_idClub = pClub->GetID();
        pClub->DoFinance();
        for (int nCategory = kYouthWages; nCategory <= kManagerWages; ++nCategory)
            c.nBookedAYear += booked.m_nExpense[nCategory] * 12;
    }
    for (const Case& c : cases) {
        ASSERT_GT(c.nBookedAYear, 0);
        // Each twelfth is booked in whole units.
        EXPECT_NEAR(static_cast<double>(c.nOther), static_cast<double>(c.nBookedAYear), 12.0 * 40)
            << "manager's wage " << c.dwManagerWage;
    }
    EXPECT_EQ(cases[1].nOther - cases[0].nOther, int64_t{cases[1].dwManagerWage - cases[0].dwManagerWage});
    ASSERT_GT(cases[1].nPay, CWageBudget::LEAST_PAY_PERCENT);
    ASSERT_LT(cases[0].nPay, CWageBudget::MOST_PAY_PERCENT);
    EXPECT_LT(cases[1].nPay, cases[0].nPay) << "the dearer manager leaves less for the players";
}

TEST_F(WageBudget, AClubWithNobodyToPayAndAHumansClubPayTheGoingWage)
{
    CClubDatabase* pClub = Computer();
    ASSERT_NE(pClub, nullptr);
    pClub->m_nBankBalance = -2000000000;
    EXPECT_EQ(CPlayerDatabase::ClubPayPercent(m_pClub), 100) << "the human's club";
    EXPECT_EQ(CPlayerDatabase::ClubPayPercent(nullptr), 100);
    EXPECT_EQ(CPlayerDatabase::ClubPayPercent(pClub), CWageBudget::LEAST_PAY_PERCENT);
    // Nobody in the squad is paid by the club: the loaned out are paid by
    // the other.
    for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        pPlayer->m_byTransferState = PLAYER_TRANSFER_ON_LOAN;
    EXPECT_EQ(CWageBudget(*pClub).GetGoingSquadWages(), 0);
    EXPECT_EQ(CPlayerDatabase::ClubPayPercent(pClub), 100);
}

}  // namespace
}  // namespace humans_test
