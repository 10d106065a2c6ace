/*
 * Gathers one season's money figures along two paths. While the object lives it sits in
 * CClubBooks::s_pFinanceObserver, so bookings, raised balances and gates reach it as they happen
 * and add to running totals. look() walks every division's table and replaces the snapshot of
 * balances and table spread, while adding newly listed transfers to m_moves. write() reads the
 * wages afresh, prints them with the snapshot and the totals, then clears the totals for the next
 * season. It therefore needs a look() made before the season turn emptied the tables and transfer
 * lists.
 */
#include "tools/worldtool/SeasonMoney.h"

#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CHistoryEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/money/CClubBooks.h"

#include <algorithm>
#include <cinttypes>
#include <vector>

namespace tools {

namespace {

// Compared with the plain int that OnTransaction is given, so it must stay equal to the number
// wages are booked under.
constexpr int kCategoryPlayerWages = 9;
constexpr int kLeagueMatch = 0;

// A club without a division counts under 0. Its bookings land in m_divisions[0], which write()
// prints only if look() found a division with that number.
int DivisionNumber(const CClubDatabase& club)
{
    return club.m_pDivision ? club.m_pDivision->m_byDivisionNumber : 0;
}

int64_t YearlySquadWages(const CClubDatabase& club)
{
    int64_t nWages = 0;
    for (const CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>())
        nWages += pPlayer->m_Contract.dwYearlyWage;
    return nWages;
}

}  // namespace

// The observer found here is kept, because each On... method passes its call on to it.
SeasonMoney::SeasonMoney() : m_pPrevious(CClubBooks::s_pFinanceObserver)
{
    CClubBooks::s_pFinanceObserver = this;
}

// Puts back the observer found at construction, whatever is installed now, so nested observers
// must be destroyed in the reverse order of their making.
SeasonMoney::~SeasonMoney()
{
    CClubBooks::s_pFinanceObserver = m_pPrevious;
}

// Wages paid are net of income booked in the same category. A wage booking of 5000 expense adds
// 5000 to m_nWagesPaid and takes 5000 from the division's net. Widening to 64 bits before
// subtracting keeps large amounts from overflowing.
void SeasonMoney::OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t nExpense)
{
    if (nCategory == kCategoryPlayerWages)
        m_nWagesPaid += static_cast<int64_t>(nExpense) - nIncome;
    m_divisions[DivisionNumber(club)].nNet += static_cast<int64_t>(nIncome) - nExpense;
    if (m_pPrevious)
        m_pPrevious->OnTransaction(club, nCategory, nIncome, nExpense);
}

// Counts the calls; the two amounts are just passed on.
void SeasonMoney::OnBalanceSet(const CClubDatabase& club, int32_t nOld, int32_t nNew)
{
    ++m_nRaised;
    if (m_pPrevious)
        m_pPrevious->OnBalanceSet(club, nOld, nNew);
}

void SeasonMoney::OnBanked(const CClubDatabase& club)
{
    if (m_pPrevious)
        m_pPrevious->OnBanked(club);
}

void SeasonMoney::OnGate(const CClubDatabase& club, int nMatchType, int nAttendance, int nCapacity)
{
    // The capacity test also keeps the division below from dividing by zero. A crowd of 15000 in a
    // ground for 20000 adds 0.75.
    if (nMatchType == kLeagueMatch && nCapacity > 0) {
        DivisionSeason& division = m_divisions[DivisionNumber(club)];
        division.dCrowdShares += static_cast<double>(nAttendance) / nCapacity;
        ++division.nGates;
    }
    if (m_pPrevious)
        m_pPrevious->OnGate(club, nMatchType, nAttendance, nCapacity);
}

void SeasonMoney::look(const CDatabaseHandler& handler)
{
    std::vector<int64_t> balances;
    // The snapshot starts afresh at each look, but m_moves is kept, as it counts over the whole
    // season.
    m_clubsByDivision.clear();
    m_inDebtByDivision.clear();
    m_hoardingByDivision.clear();
    m_balancesByDivision.clear();
    double dSpreads = 0.0;
    int nLeagues = 0;
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            double dLowest = 0.0, dHighest = 0.0;
            int nRanked = 0;
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                balances.push_back(pClub->m_nBankBalance);
                ++m_clubsByDivision[pDivision->m_byDivisionNumber];
                // The comparison adds 1 or 0, so the division gets its entry even when no club is
                // in debt.
                m_inDebtByDivision[pDivision->m_byDivisionNumber] += pClub->m_nBankBalance < 0;
                m_hoardingByDivision[pDivision->m_byDivisionNumber] += pClub->m_nBankBalance > YearlySquadWages(*pClub);
                m_balancesByDivision[pDivision->m_byDivisionNumber].push_back(pClub->m_nBankBalance);
                const int nPlayed = pClub->m_HomeRow.byPlayed + pClub->m_AwayRow.byPlayed;
                // The balance is counted by now; what is skipped is the club's part in the table
                // spread. Points are compared per game because clubs may have played different
                // numbers of matches.
                if (pDivision->m_byKind != DIVISION_KIND_LEAGUE || nPlayed == 0)
                    continue;
                const double dPerGame = static_cast<double>(pClub->m_byPoints) / nPlayed;
                // The first ranked club sets both ends; starting from 0.0 would hold the lowest at
                // 0.
                dLowest = nRanked == 0 ? dPerGame : std::min(dLowest, dPerGame);
                dHighest = nRanked == 0 ? dPerGame : std::max(dHighest, dPerGame);
                ++nRanked;
            }
            if (nRanked > 1) {
                dSpreads += dHighest - dLowest;
                ++nLeagues;
            }

            // A move between two divisions is kept by both: it is counted in
            // the buyer's.
            DivisionMoves& moves = m_moves[pDivision];
            int nEntry = 0;
            for (const CTransferHistoryEntry* pEntry : pDivision->m_lstSeasonTransfers.Items<CTransferHistoryEntry>()) {
                // The first nSeen entries were handled by earlier looks, which relies on new ones
                // being added at the end. With nSeen 5 and seven entries, the sixth and seventh
                // are read and nSeen becomes 7.
                if (nEntry++ < moves.nSeen)
                    continue;
                const TRANSFERHISTORYVALUES& v = pEntry->Get();
                const CClubDatabase* pBuyer = v.wValue1 ? handler.GetClubFromID(v.wValue1) : nullptr;
                // A transfer whose buyer is 0 or can't be found has no other division to count it,
                // so it counts here.
                if (pBuyer && pBuyer->m_pDivision != pDivision)
                    continue;
                ++moves.nTransfers;
                moves.nFees += v.dwValue1;
            }
            moves.nSeen = nEntry;
        }
    std::sort(balances.begin(), balances.end());
    for (auto& [nNumber, division] : m_balancesByDivision)
        std::sort(division.begin(), division.end());
    // With an even number of clubs this is the upper of the two middle balances: of four, the
    // third.
    m_nBalanceMedian = balances.empty() ? 0 : balances[balances.size() / 2];
    m_nBalanceMax = balances.empty() ? 0 : balances.back();
    m_nInDebt = static_cast<int>(std::count_if(balances.begin(), balances.end(), [](int64_t n) { return n < 0; }));
    m_nRich = static_cast<int>(
        std::count_if(balances.begin(), balances.end(), [](int64_t n) { return n > RICH_BALANCE; }));
    m_dTableSpread = nLeagues ? dSpreads / nLeagues : 0.0;
}

void SeasonMoney::write(const CDatabaseHandler& handler, std::FILE* pFile)
{
    std::vector<uint32_t> wages;
    int64_t nWageBill = 0;
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
                    wages.push_back(pPlayer->m_Contract.dwYearlyWage);
                    nWageBill += pPlayer->m_Contract.dwYearlyWage;
                }
    std::sort(wages.begin(), wages.end());
    // The median must be read before std::unique, which leaves the tail of the vector unspecified.
    // The sort serves both, since unique merges only equal neighbours.
    const uint32_t dwWageMedian = wages.empty() ? 0 : wages[wages.size() / 2];
    const long nDistinct = static_cast<long>(std::unique(wages.begin(), wages.end()) - wages.begin());
    long nTransfers = 0;
    int64_t nFees = 0;
    for (const auto& [pDivision, moves] : m_moves) {
        nTransfers += moves.nTransfers;
        nFees += moves.nFees;
    }
    std::fprintf(pFile,
                 " wage_bill %" PRId64 " wage_median %u wages_distinct %ld wages_paid %" PRId64
                 " balance_median %" PRId64 " balance_max %" PRId64 " in_debt %d rich %d raised %d transfers %ld"
                 " transfer_fees %" PRId64 " table_spread %.2f",
                 nWageBill, dwWageMedian, nDistinct, m_nWagesPaid, m_nBalanceMedian, m_nBalanceMax, m_nInDebt, m_nRich,
                 m_nRaised, nTransfers, nFees, m_dTableSpread);
    // A club's mean net money, a league crowd's mean share of its ground,
    // the clubs in debt and those holding a year's wages, and the median and
    // highest balance.
    for (const auto& [nNumber, nClubs] : m_clubsByDivision) {
        // A division without bookings gets a zero season here. nClubs is at least 1, as look()
        // makes an entry only by counting a club, so the mean below can't divide by zero.
        const DivisionSeason& division = m_divisions[nNumber];
        const std::vector<int64_t>& balances = m_balancesByDivision[nNumber];
        std::fprintf(pFile,
                     " net_club_d%d %" PRId64 " crowd_share_d%d %.3f in_debt_d%d %d hoarding_d%d %d"
                     " balance_median_d%d %" PRId64 " balance_max_d%d %" PRId64,
                     nNumber, division.nNet / nClubs, nNumber,
                     division.nGates ? division.dCrowdShares / static_cast<double>(division.nGates) : 0.0, nNumber,
                     m_inDebtByDivision[nNumber], nNumber, m_hoardingByDivision[nNumber], nNumber,
                     balances.empty() ? 0 : balances[balances.size() / 2], nNumber,
                     balances.empty() ? 0 : balances.back());
    }
    m_divisions.clear();
    m_nWagesPaid = 0;
    m_nRaised = 0;
    // This forgets nSeen too, so the next look() reads each list from its start. Entries still in
    // a list at that point would be counted again for the new season.
    m_moves.clear();
}

}  // namespace tools
