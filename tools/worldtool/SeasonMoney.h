#pragma once
// The money side of a long run, season by season: what the squads earn and
// were paid, where the clubs' balances stand, the transfers and their fees,
// and how far apart the league tables ended, for a person checking that the
// economy neither starves nor floods the clubs.
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "world/clubs/CClubDatabase.h"
#include "world/money/CClubBooks.h"

class CDatabaseHandler;

namespace tools {

class SeasonMoney : public CClubBooks::FINANCEOBSERVER {
public:
    // A balance above this is counted as absurdly rich: several times what
    // the richest club starts with.
    static constexpr int64_t RICH_BALANCE = 100000000;

    // Watches every club's bookings from now until destroyed; bookings go on
    // to the observer there was before.
    SeasonMoney();
    ~SeasonMoney() override;
    SeasonMoney(const SeasonMoney&) = delete;
    SeasonMoney& operator=(const SeasonMoney&) = delete;

    void OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t nExpense) override;
    void OnBalanceSet(const CClubDatabase& club, int32_t nOld, int32_t nNew) override;
    void OnBanked(const CClubDatabase& club) override;
    void OnGate(const CClubDatabase& club, int nMatchType, int nAttendance, int nCapacity) override;

    // Once a day, after the day's matches: the balances, the season's
    // transfers and the tables as they stand. A season turn clears the
    // tables and the transfer lists, so the turn's line reads what was
    // looked at the day before.
    void look(const CDatabaseHandler& handler);

    // The season's figures as " name value" pairs, then a new season: the
    // squads' wages are read now, the rest from the last look.
    void write(const CDatabaseHandler& handler, std::FILE* pFile);

private:
    struct DivisionMoves {
        int nSeen = 0;  // entries of the season list read so far
        long nTransfers = 0;
        int64_t nFees = 0;
    };

    CClubBooks::FINANCEOBSERVER* m_pPrevious;
    int64_t m_nWagesPaid = 0;
    int m_nRaised = 0;  // computer clubs lifted to their lowest balance
    // By division number (1 the top): the season's booked money net of
    // costs, and its league crowds as shares of their grounds.
    struct DivisionSeason {
        int64_t nNet = 0;
        double dCrowdShares = 0.0;
        long nGates = 0;
    };
    std::map<int, DivisionSeason> m_divisions;
    // From the last look, by division number: the clubs, those in debt,
    // those holding more than a year of their squad's wages, and the
    // balances (sorted).
    std::map<int, int> m_clubsByDivision;
    std::map<int, int> m_inDebtByDivision;
    std::map<int, int> m_hoardingByDivision;
    std::map<int, std::vector<int64_t>> m_balancesByDivision;
    std::map<const void*, DivisionMoves> m_moves;
    // From the last look.
    int64_t m_nBalanceMedian = 0;
    int64_t m_nBalanceMax = 0;
    int m_nInDebt = 0;
    int m_nRich = 0;
    double m_dTableSpread = 0.0;
};

}  // namespace tools
