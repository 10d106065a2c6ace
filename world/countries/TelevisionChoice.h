#pragma once
// The television's monthly choice of a division's league matches, shared by
// the choice itself (CDivisionDatabase::PickTelevisedMatches) and by the
// human's finance forecast. It follows the fixture list and the counts of
// matches shown alone, so the money it will pay is known ahead.
#include "common/CDate.h"
#include "common/Identifiers.h"

#include <cstdint>
#include <utility>
#include <vector>

class CDivisionDatabase;

// What the choice reads and changes: the matches shown of each club, their
// mean and the last date a match was moved to.
struct TELEVISIONSTATE {
    std::vector<std::pair<ID_CLUB, uint8_t>> counts;
    uint8_t byAverage = 0;
    CDate lastMove;
};

// A league fixture as the choice sees it.
struct TELEVISIONFIXTURE {
    CDate date;
    ID_CLUB idHome = 0;
    ID_CLUB idAway = 0;
    bool bPlayed = false;
};

// The state as the division's public record shows it: the counts and their
// mean (the last date moved, which never falls on a match weekday, is left
// out).
TELEVISIONSTATE ReadTelevisionState(const CDivisionDatabase& division);
// The division's league fixtures in their list's order (by date).
std::vector<TELEVISIONFIXTURE> GetTelevisionFixtures(const CDivisionDatabase& division);
// A televised match moves a day: to the Sunday from a Saturday, else back.
CDate GetTelevisionDate(const CDivisionDatabase& division, const CDate& date);
// The fee each club of a televised match is paid.
int32_t GetTelevisionFee(const CDivisionDatabase& division, bool bHome);
// One more match shown for the home club, moved to the date; the mean is
// taken again over the clubs in table order.
void CountTelevisedMatch(const CDivisionDatabase& division, TELEVISIONSTATE& state, ID_CLUB idHome,
                         const CDate& moved);
// One month's choice (dwMonthKey: CDate::Pack(year, month, 0)) over the
// fixtures: the indexes chosen, at most one a date, on the division's match
// weekday, of home clubs shown no more than the mean. Each choice that can
// move past today moves its fixture's date and is counted in the state.
std::vector<size_t> ChooseTelevisedFixtures(const CDivisionDatabase& division,
                                            std::vector<TELEVISIONFIXTURE>& fixtures, TELEVISIONSTATE& state,
                                            uint32_t dwMonthKey, const CDate& today);
// The money the club will be paid at each of the next nMonths choices: the
// choice on the first of the month after month i (today's month being 0)
// takes the matches of the month after that, and its money is booked into
// month i as it closes. Only the country's first division is watched.
std::vector<int64_t> ForecastTelevisionMoney(const CDivisionDatabase& division, const TELEVISIONSTATE& state,
                                             ID_CLUB idClub, const CDate& today, int nMonths);
