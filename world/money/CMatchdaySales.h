#pragma once
// What a club sells and spends around its matches: match-day facility
// income and costs, the weekly sales between matches and a human club's
// stock, with the projection of a month of them. A light handle on the
// club, made on the stack for each call. The writer, when given, takes a
// human home club's parts of the match record.
#include "world/clubs/CClubDatabase.h"

#include <cstdint>
#include <functional>

class CBinaryWriter;
class CCupFixturesDatabase;

class CMatchdaySales {
public:
    explicit CMatchdaySales(CClubDatabase& club) : m_Club(club) {}
    // A handle on a club that is only read: only the const questions can be
    // asked of it.
    static const CMatchdaySales Of(const CClubDatabase& club)
    {
        return CMatchdaySales(const_cast<CClubDatabase&>(club));
    }

    int CountFinishedFacilities(int nType, int nSize) const;
    bool GetFacilityPrices(int nRow, int32_t& nCost, int32_t& nPrice) const;
    int GetExpectedBuyers(int nRow, int nCrowd) const;
    void AddMatchdayFacilityIncome(CBinaryWriter* pWriter, int nCrowd, uint32_t dwItem);
    uint16_t GetMatchdayCostUnits(int nRow, int nCrowd) const;
    void BookMatchdayCosts(CBinaryWriter* pWriter, int nCrowd, uint32_t dwItem);
    void UpdateGroundFacilityTotals();
    void DoWeeklyFacilitySales();
    // Whether the club is at home on its own ground in a cup tie or a
    // friendly: a round at a neutral venue (a final) brings the club a share
    // of the gate there, and no match-day money at its ground.
    bool IsHomeOnOwnGround(const CCupFixturesDatabase& tie) const;
    // Home matches of the club in a month of any year (its country's cups,
    // the root's cup and friendly list and, unless cups only, its league);
    // with a from date, only those still to be played on or after it.
    int CountHomeMatchesInMonth(int nMonth, bool bCupsOnly, const CDate* pFrom = nullptr) const;
    // What a home match visit is told: its day, opponent and match kind.
    using HOMEMATCHVISIT = std::function<void(const CDate& day, const CClubDatabase* pOpponent, int nKind)>;
    // The same home matches one by one.
    void ForEachHomeMatchInMonth(int nMonth, const CDate* pFrom, const HOMEMATCHVISIT& visit) const;
    // Every home match at the club's own ground not yet played, in list order.
    void ForEachHomeMatchToPlay(const HOMEMATCHVISIT& visit) const;
    // A human club's projected month by category; nothing for other clubs.
    // With a from date, only the home matches still to come count.
    void ProjectFacilityMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense,
                                    const CDate* pFrom = nullptr) const;
    int64_t ProjectCategoryMatchIncome(int nCategory, int nMonth, const CDate* pFrom = nullptr) const;
    void GetProjectedMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense) const;

private:
    static CDatabaseHandler* Root() { return CClubDatabase::m_pDatabaseHandler; }

    CClubDatabase& m_Club;
};
