/*
 * Turns a club's income, wages and bank balance into the percentage of the going wage it pays its
 * players. GetPayPercent draws the other sums together: a share of the income, less the wages of
 * everyone outside the squad, moved up or down by the distance from the reserve, is set against
 * the squad's going wages. The sums are yearly, held in 64 bits and worked out afresh on each
 * call.
 */
#include "world/money/CWageBudget.h"

#include <algorithm>

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/money/CClubBooks.h"
#include "world/money/CHoardingsManager.h"
#include "world/money/CSponsorManager.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CYouthDatabase.h"

namespace {

constexpr int kLeagueMatch = 0;
constexpr int kStandardTicket = 1;
constexpr int64_t kMonthsAYear = 12;
constexpr int64_t kWeeksAYear = 52;

}  // namespace

int64_t CWageBudget::GetExpectedIncome() const
{
    const CClubBooks books = CClubBooks::Of(m_Club);
    int64_t nIncome = 0;
    // A club in no division counts only its sponsors and boards. In a division of 18 clubs that
    // meet twice, it has 17 * 2 / 2 = 17 home matches.
    if (const CDivisionDatabase* pDivision = m_Club.m_pDivision) {
        // Every other club of the league comes once for each two meetings.
        const int nHomeMatches = std::max(0, pDivision->GetClubCount() - 1) * pDivision->GetMeetings() / 2;
        const double dReceipts =
            static_cast<double>(books.GetAttendanceCapacity()) * books.GetStandardTicketPrices(kStandardTicket);
        // One match's receipts are split once, and each part that is not the visitor's counts,
        // less its expense, for every home match.
        for (const CClubBooks::GATEBOOKING& booking : CClubBooks::SplitGate(kLeagueMatch, dReceipts))
            if (!booking.bVisitor)
                nIncome += (int64_t{booking.nIncome} - booking.nExpense) * nHomeMatches;
        if (const CCountryDatabase* pCountry = m_Club.GetCountry())
            nIncome += pDivision->GetPaymentPerClub(pCountry->GetCountryLevel());
    }
    // The sponsors' total is taken as a monthly sum and the boards' as a weekly one, so each is
    // scaled to a year here.
    nIncome += CSponsorManager::GetComputerClubSponsorIncome(m_Club).Total() * kMonthsAYear;
    nIncome += int64_t{CHoardingsManager::GetComputerClubHoardingsIncome(m_Club)} * kWeeksAYear;
    return nIncome;
}

int64_t CWageBudget::GetOtherWages() const
{
    int64_t nWages = CClubBooks::Of(m_Club).GetTotalStaffWages();
    for (const CYouthDatabase* pYouth : m_Club.m_lstYouths.Items<CYouthDatabase>())
        nWages += pYouth->m_dwYearlyWage;
    // The books pay the manager a twelfth of his contract's wage a month: the
    // contract's figure is what he costs in a year.
    if (const CManagerDatabase* pManager = m_Club.m_wManagerId ? m_Club.GetManager() : nullptr)
        nWages += pManager->m_Contract.dwWage;
    return nWages;
}

int64_t CWageBudget::GetGoingSquadWages() const
{
    int64_t nWages = 0;
    for (const CPlayerDatabase* pPlayer : m_Club.m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN)
            nWages += CPlayerDatabase::ContractWageForValue(pPlayer->m_dwValue);
    return nWages;
}

int64_t CWageBudget::GetReserve() const
{
    return ReserveWith(GetOtherWages());
}

int64_t CWageBudget::ReserveWith(int64_t nOtherWages) const
{
    // Multiplying before dividing keeps the fraction: 20 players at an average of 100,000 and
    // 400,000 of other wages give 2,400,000 * 9 / 12 = 1,800,000.
    return (int64_t{m_Club.m_nAverageWage} * m_Club.m_nPlayerCount + nOtherWages) * RESERVE_MONTHS / kMonthsAYear;
}

int CWageBudget::GetPayPercent() const
{
    const int64_t nGoing = GetGoingSquadWages();
    // With no squad, or with every player out on loan, there is nothing to divide by, so the going
    // wage stands.
    if (nGoing <= 0)
        return 100;
    const int64_t nOther = GetOtherWages();
    const int64_t nAboveReserve = int64_t{m_Club.m_nBankBalance} - ReserveWith(nOther);
    // An income of 10,000,000 gives 7,500,000 for wages; less 1,500,000 for the others and plus a
    // third of 3,000,000 above the reserve, that leaves 7,000,000. Against going wages of
    // 5,000,000 the pay is 140 percent. A shortfall of 3,000,000 would come off whole, leaving
    // 3,000,000 and 60 percent.
    const int64_t nBudget = GetExpectedIncome() * WAGE_SHARE_PERCENT / 100 - nOther +
                            nAboveReserve / (nAboveReserve >= 0 ? SPEND_YEARS : RECOVER_YEARS);
    // The budget can be negative for a club deep in debt; the clamp then gives the least
    // percentage, and it runs before the narrowing to int.
    return static_cast<int>(std::clamp<int64_t>(nBudget * 100 / nGoing, LEAST_PAY_PERCENT, MOST_PAY_PERCENT));
}
