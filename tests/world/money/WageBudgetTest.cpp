// What a computer club pays its players: a share of the income it can count
// on, raised by the money it holds beyond its reserve and cut by a shortfall
// below it, within bounds; a human's club pays the going wage.
#include "../humans/HumanWorld.h"

#include "world/money/CWageBudget.h"

#include <cstdlib>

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
