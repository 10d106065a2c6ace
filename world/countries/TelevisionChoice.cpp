/*
 * Chooses the league matches to be televised and works out what they pay. ChooseTelevisedFixtures
 * walks a date-ordered vector of fixtures, moves the chosen dates in it and has
 * CountTelevisedMatch update the counts and mean by which the next candidate is judged.
 * ForecastTelevisionMoney repeats this month after month on its own copies, carrying fixtures and
 * state forward. The division is read but not changed.
 */
#include "world/countries/TelevisionChoice.h"

#include <algorithm>

#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"

namespace {

// Per point of the country's level; the home club's share is the larger.
constexpr int32_t kTelevisionHomeFee = 450;
constexpr int32_t kTelevisionAwayFee = 250;
constexpr int kTelevisionLevelWithoutCountry = 50;
constexpr int kTelevisionSaturday = 6;

// A club without an entry counts as 0, which is why ReadTelevisionState can leave out clubs not
// yet shown.
uint8_t TelevisionCountOf(const TELEVISIONSTATE& state, ID_CLUB idClub)
{
    for (const auto& entry : state.counts)
        if (entry.first == idClub)
            return entry.second;
    return 0;
}

}  // namespace

TELEVISIONSTATE ReadTelevisionState(const CDivisionDatabase& division)
{
    TELEVISIONSTATE state;
    for (const CClubDatabase* pClub : division.m_lstClubsByTable.Items<CClubDatabase>())
        if (const int nCount = division.GetTelevisedCount(pClub->m_wClubId); nCount > 0)
            state.counts.emplace_back(pClub->m_wClubId, static_cast<uint8_t>(nCount));
    state.byAverage = division.m_byTelevisedAverage;
    return state;
}

std::vector<TELEVISIONFIXTURE> GetTelevisionFixtures(const CDivisionDatabase& division)
{
    std::vector<TELEVISIONFIXTURE> fixtures;
    for (const CDivisionFixturesDatabase* p : division.m_lstFixtures.Items<CDivisionFixturesDatabase>())
        fixtures.push_back(TELEVISIONFIXTURE{p->GetDate(), p->GetHomeClubID(), p->GetAwayClubID(), p->IsPlayed()});
    return fixtures;
}

CDate GetTelevisionDate(const CDivisionDatabase& division, const CDate& date)
{
    return CDate(date.GetValue(), division.m_bySeasonWeekday == kTelevisionSaturday ? 1 : -1);
}

int32_t GetTelevisionFee(const CDivisionDatabase& division, bool bHome)
{
    // At level 60 the home club gets 27000 and the away club 15000; a division without a country
    // is paid as level 50.
    const int nLevel = division.m_pCountry ? division.m_pCountry->GetCountryLevel() : kTelevisionLevelWithoutCountry;
    return nLevel * (bHome ? kTelevisionHomeFee : kTelevisionAwayFee);
}

void CountTelevisedMatch(const CDivisionDatabase& division, TELEVISIONSTATE& state, ID_CLUB idHome,
                         const CDate& moved)
{
    state.lastMove = moved;
    auto it = std::find_if(state.counts.begin(), state.counts.end(),
                           [idHome](const auto& entry) { return entry.first == idHome; });
    if (it == state.counts.end())
        state.counts.emplace_back(idHome, 1);
    else
        it->second = static_cast<uint8_t>(it->second + 1);
    // The running mean over the clubs, in table order, in bytes.
    bool bFirst = true;
    // Each step halves the mean so far with the next count, so clubs lower in the table weigh
    // more: counts 4, 0, 0 give 4, 2, 1, while 0, 0, 4 give 0, 0, 2.
    for (const CClubDatabase* pClub : division.m_lstClubsByTable.Items<CClubDatabase>()) {
        const int nCount = TelevisionCountOf(state, pClub->m_wClubId);
        state.byAverage = static_cast<uint8_t>(bFirst ? nCount : (state.byAverage + nCount) / 2);
        bFirst = false;
    }
}

std::vector<size_t> ChooseTelevisedFixtures(const CDivisionDatabase& division,
                                            std::vector<TELEVISIONFIXTURE>& fixtures, TELEVISIONSTATE& state,
                                            uint32_t dwMonthKey, const CDate& today)
{
    std::vector<size_t> chosen;
    CDate lastTaken;
    for (size_t i = 0; i < fixtures.size(); ++i) {
        TELEVISIONFIXTURE& fixture = fixtures[i];
        const CDate date = fixture.date;
        // Day 0 leaves just year and month to compare. The break below relies on the fixtures
        // being in date order.
        const uint32_t dwKey = CDate::Pack(date.GetYear(), date.GetMonth(), 0);
        if (dwKey > dwMonthKey)
            break;
        if (dwKey < dwMonthKey || fixture.bPlayed || date.GetDayOfWeek() != division.m_bySeasonWeekday)
            continue;
        if (date == lastTaken || date == state.lastMove)
            continue;
        // A club exactly at the mean may still be chosen; otherwise nobody could be picked while
        // all counts and the mean are 0.
        if (!division.GetClubFromID(fixture.idHome) || TelevisionCountOf(state, fixture.idHome) > state.byAverage)
            continue;
        chosen.push_back(i);
        lastTaken = date;
        // A match that cannot move past today is paid for but not counted.
        const CDate moved = GetTelevisionDate(division, date);
        if (moved <= today)
            continue;
        fixture.date = moved;
        CountTelevisedMatch(division, state, fixture.idHome, moved);
    }
    return chosen;
}

std::vector<int64_t> ForecastTelevisionMoney(const CDivisionDatabase& division, const TELEVISIONSTATE& start,
                                             ID_CLUB idClub, const CDate& today, int nMonths)
{
    // A negative number of months gives an empty result.
    std::vector<int64_t> money(static_cast<size_t>(std::max(nMonths, 0)), 0);
    // The monthly awards run has the television choose for the country's
    // first division only.
    const CXList* pDivisions = division.m_pCountry ? &division.m_pCountry->GetDivisions() : nullptr;
    if (!pDivisions || pDivisions->IsEmpty() || pDivisions->GetHead()->pData != &division)
        return money;
    TELEVISIONSTATE state = start;
    std::vector<TELEVISIONFIXTURE> fixtures = GetTelevisionFixtures(division);
    for (size_t i = 0; i < money.size(); ++i) {
        // The choice that closes month i takes the matches of the month after the next.
        const int nMonthIndex = today.GetMonth() + 1 + static_cast<int>(i);
        // In November the index for i = 0 is 12, which gives month 1 of the next year: January. In
        // October it is 11, which gives December of the same year.
        const uint32_t dwMonthKey = CDate::Pack(today.GetYear() + nMonthIndex / 12, nMonthIndex % 12 + 1, 0);
        for (size_t f : ChooseTelevisedFixtures(division, fixtures, state, dwMonthKey, today)) {
            if (fixtures[f].idHome == idClub)
                money[i] += GetTelevisionFee(division, true);
            else if (fixtures[f].idAway == idClub)
                money[i] += GetTelevisionFee(division, false);
        }
        // Moved dates can upset the order the next month's walk depends on. The chosen indexes
        // refer to the order before this sort, so the money has to be added up first.
        std::stable_sort(fixtures.begin(), fixtures.end(),
                         [](const TELEVISIONFIXTURE& a, const TELEVISIONFIXTURE& b) { return a.date < b.date; });
    }
    return money;
}
