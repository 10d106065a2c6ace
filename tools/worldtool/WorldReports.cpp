/*
 * Walks the database held by a CDatabaseHandler and writes text reports to a FILE that the caller
 * has already opened and still has to close. The reports share one path, from countries to
 * divisions, and except for the list of moves they go on to the clubs in m_lstClubsByTable and
 * mostly to each club's players. printTables re-sorts that club list in place, while the other
 * reports take it in whatever order it is in. Season figures are not stored ready-made: they are
 * summed from the career entries whose season matches the player's current entry. The small name
 * helpers give records that can't be found a printable text.
 */
#include "tools/worldtool/WorldReports.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CHistoryEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/root/MatchRecords.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace tools {

namespace {

// The first name is wrapped in a std::string because two plain C strings can't be joined with +.
// The result owns its text, so callers may keep it or pass its c_str() within a single call.
std::string playerName(const CPlayerDatabase* pPlayer)
{
    return std::string(pPlayer->GetFirstName()) + " " + pPlayer->GetLastName();
}

// Looks the player up by ID, as moves store only the number. If the lookup gives null, the ID
// itself is printed, so ID 512 becomes "player 512" and the line is kept.
std::string playerName(CDatabaseHandler& handler, uint32_t idPlayer)
{
    const CPlayerDatabase* pPlayer = handler.GetPlayerFromID(idPlayer);
    return pPlayer ? playerName(pPlayer) : "player " + std::to_string(idPlayer);
}

std::string clubName(const CDatabaseHandler& handler, uint16_t wClub)
{
    // Zero stands for having no club, so it is answered before the lookup and never printed as
    // "club 0".
    if (wClub == 0)
        return "no club";
    const CClubDatabase* pClub = handler.GetClubFromID(wClub);
    return pClub ? pClub->GetName() : "club " + std::to_string(wClub);
}

// League goals over every career entry of the player's present season (a
// player who moved during it has one entry per club).
int seasonLeagueGoals(const CPlayerDatabase& player)
{
    // The current entry supplies the season to match. Without one there is no present season, and
    // the total is 0.
    const PLAYERCAREERENTRY* pCurrent = player.GetCurrentCareerEntry();
    if (!pCurrent)
        return 0;
    // A player with 5 league goals for one club and 7 for the next in the same season gets 12.
    // Entries from other seasons are passed over.
    int nGoals = 0;
    for (const PLAYERCAREERENTRY* pEntry : player.m_Career.Items<PLAYERCAREERENTRY>())
        if (pEntry->bySeason == pCurrent->bySeason)
            nGoals += pEntry->aMatchInformation[MATCHKIND_LEAGUE].abyFields[MATCH_INFORMATION_GOALS];
    return nGoals;
}

}  // namespace

void printTables(CDatabaseHandler& handler, std::FILE* pOut)
{
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>()) {
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            // Sorting changes the division's own list, which is why this report needs a non-const
            // handler and division. It must come before the loop below, where a club's position is
            // just its place in the list.
            pDivision->SortLeagueTable(false);
            std::fprintf(pOut, "%s: %s\n%4s  %-30s %3s %3s %3s %3s %4s %4s %4s\n", pCountry->GetName(),
                         pDivision->GetName(), "pos", "club", "P", "W", "D", "L", "GF", "GA", "Pts");
            int nPosition = 0;
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                const CLUBLEAGUEROW& home = pClub->m_HomeRow;
                const CLUBLEAGUEROW& away = pClub->m_AwayRow;
                // Home and away rows are added for the totals: 19 played at home and 19 away print
                // as 38. Goals and points come from the club directly.
                std::fprintf(pOut, "%4d  %-30s %3d %3d %3d %3d %4d %4d %4d\n", ++nPosition, pClub->GetName(),
                             home.byPlayed + away.byPlayed, home.byWon + away.byWon, home.byDrawn + away.byDrawn,
                             home.byLost + away.byLost, pClub->GetGoalsFor(), pClub->GetGoalsAgainst(),
                             pClub->m_byPoints);
            }
            std::fputc('\n', pOut);
        }
    }
}

void printCards(const CDatabaseHandler& handler, std::FILE* pOut)
{
    // The position in this array is the competition index used both for aMatchInformation and for
    // a ban's KIND byte. The assertion below checks only the number of rows, so a change in the
    // order of the indexes has to be repeated here by hand.
    struct Competition {
        const char* pszName;
        long nStarts, nBookings, nSentOff, nBans, nBanMatches;
    } competitions[] = {{"league", 0, 0, 0, 0, 0},
                        {"domestic cups", 0, 0, 0, 0, 0},
                        {"European cups", 0, 0, 0, 0, 0},
                        {"friendlies", 0, 0, 0, 0, 0}};
    static_assert(std::size(competitions) == PLAYER_CAREER_COMPETITIONS);
    // The season runs from July; a ban dated in it belongs to it.
    const CDate today = handler.GetGameDate();
    // On 10 March 2000 the month is below 7, so the season start is 1 July 1999; on 1 July 2000 it
    // is that same day.
    const CDate seasonStart(today.GetMonth() >= 7 ? today.GetYear() : today.GetYear() - 1, 7, 1);
    // Index 0 is for bans from the league and domestic cups, index 1 for European bans. A player
    // under both is counted in both.
    long anBanned[2] = {}, anToServe[2] = {};
    // Adds one player to the totals. Appearances and cards are picked by season number, past bans
    // by date, and bans still running by the suspension flags, so the three parts don't depend on
    // one another. A player without a current career entry can still add to the ban figures.
    auto count = [&](const CPlayerDatabase& player) {
        const PLAYERCAREERENTRY* pCurrent = player.GetCurrentCareerEntry();
        for (const PLAYERCAREERENTRY* pEntry : player.m_Career.Items<PLAYERCAREERENTRY>()) {
            if (!pCurrent || pEntry->bySeason != pCurrent->bySeason)
                continue;
            for (int k = 0; k < PLAYER_CAREER_COMPETITIONS; ++k) {
                const uint8_t* pbyFields = pEntry->aMatchInformation[k].abyFields;
                competitions[k].nStarts += pbyFields[MATCH_INFORMATION_STARTS];
                competitions[k].nBookings += pbyFields[MATCH_INFORMATION_BOOKINGS];
                competitions[k].nSentOff += pbyFields[MATCH_INFORMATION_SENDINGS_OFF];
            }
        }
        for (const DISCIPLINARYENTRY* pBan : player.m_DisciplinaryHistory.Items<DISCIPLINARYENTRY>()) {
            const int nKind = pBan->abyData[DISCIPLINARYENTRY::KIND];
            // The upper bound on the kind keeps the index inside the competitions array; a ban of
            // another kind is left out of the table.
            if (pBan->GetDate() >= seasonStart && nKind < PLAYER_CAREER_COMPETITIONS) {
                ++competitions[nKind].nBans;
                competitions[nKind].nBanMatches += pBan->abyData[DISCIPLINARYENTRY::MATCHES];
            }
        }
        if (player.m_bySuspensionFlags & PLAYER_SUSPENDED_DOMESTIC) {
            ++anBanned[0];
            anToServe[0] += player.m_byDomesticBanMatches;
        }
        if (player.m_bySuspensionFlags & PLAYER_SUSPENDED_EUROPEAN) {
            ++anBanned[1];
            anToServe[1] += player.m_byEuropeanBanMatches;
        }
    };
    // Players are reached through the club they are with now, but their whole career list is read,
    // so cards received at an earlier club this season are included.
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                    count(*pPlayer);
    std::fprintf(pOut, "%-14s %7s %8s %8s %5s %11s\n", "competition", "starts", "bookings", "sent_off", "bans",
                 "ban_matches");
    for (const Competition& c : competitions)
        std::fprintf(pOut, "%-14s %7ld %8ld %8ld %5ld %11ld\n", c.pszName, c.nStarts, c.nBookings, c.nSentOff,
                     c.nBans, c.nBanMatches);
    std::fprintf(pOut, "banned now: %ld from the league and domestic cups (%ld matches to serve), %ld from the "
                 "European cups (%ld)\n",
                 anBanned[0], anToServe[0], anBanned[1], anToServe[1]);
}

void printPlayers(const CDatabaseHandler& handler, std::FILE* pOut)
{
    // The column names must stay in the same order as the arguments of the row format below.
    // Fields are separated by tabs, so names containing spaces need no quoting.
    std::fputs("id\tname\tage\trole\trating\tskills_rating\tcountry\tdivision\tclub\tclub_reputation\tvalue\twage\n",
               pOut);
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                    std::fprintf(pOut, "%u\t%s\t%d\t%d\t%d\t%d\t%s\t%d\t%s\t%d\t%u\t%u\n",
                                 static_cast<unsigned>(pPlayer->m_idPerson), playerName(pPlayer).c_str(),
                                 pPlayer->GetAge(), pPlayer->m_byRole, pPlayer->m_byRating,
                                 pPlayer->GetRatingForPosition(-1), pCountry->GetName(), pDivision->m_byDivisionNumber,
                                 pClub->GetName(), pClub->m_byReputation, pPlayer->m_dwValue,
                                 pPlayer->m_Contract.dwYearlyWage);
}

void printSeasonEnd(const CDatabaseHandler& handler, int nSeason, std::FILE* pOut)
{
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            // Season 0 gets no champion lines, only players and cards. The champion is the head of
            // the club list; nothing is sorted here, so the table must already be in final order
            // when this is called. An empty division has a null head and is skipped.
            if (nSeason > 0 && pDivision->m_byDivisionNumber == 1 && pDivision->m_byKind == DIVISION_KIND_LEAGUE)
                if (const LPXLISTNODE pTop = pDivision->m_lstClubsByTable.GetHead()) {
                    const auto* pClub = static_cast<const CClubDatabase*>(pTop->pData);
                    std::fprintf(pOut, "champion\t%d\t%s\t%s\t%d\t%d\n", nSeason, pCountry->GetName(), pClub->GetName(),
                                 pClub->m_byPoints, pClub->m_HomeRow.byPlayed + pClub->m_AwayRow.byPlayed);
                }
            // Same columns as printPlayers, preceded by the word "player" and the season number,
            // so that rows of several seasons can share one output.
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                    std::fprintf(pOut, "player\t%d\t%u\t%s\t%d\t%d\t%d\t%d\t%s\t%d\t%s\t%d\t%u\t%u\n", nSeason,
                                 static_cast<unsigned>(pPlayer->m_idPerson), playerName(pPlayer).c_str(),
                                 pPlayer->GetAge(), pPlayer->m_byRole, pPlayer->m_byRating,
                                 pPlayer->GetRatingForPosition(-1), pCountry->GetName(), pDivision->m_byDivisionNumber,
                                 pClub->GetName(), pClub->m_byReputation, pPlayer->m_dwValue,
                                 pPlayer->m_Contract.dwYearlyWage);
        }
    // Marks where the tab-separated rows end: what printCards writes next is a table padded with
    // spaces.
    std::fprintf(pOut, "cards\t%d\n", nSeason);
    printCards(handler, pOut);
}

void printScorers(const CDatabaseHandler& handler, std::FILE* pOut)
{
    // The player's name is an owned string because playerName returns a temporary. The club's name
    // is only a pointer to the club's text, used before the function returns.
    struct Scorer {
        int nGoals;
        std::string name;
        const char* pszClub;
    };
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>()) {
        std::vector<Scorer> scorers;
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                    if (const int nGoals = seasonLeagueGoals(*pPlayer); nGoals > 0)
                        scorers.push_back({nGoals, playerName(pPlayer), pClub->GetName()});
        // Limits the count to the scorers there are, since partial_sort must not be given a middle
        // beyond the end. With no scorers it is 0 and only the headings are printed.
        const size_t nShown = std::min<size_t>(scorers.size(), SCORERS_SHOWN);
        std::partial_sort(scorers.begin(), scorers.begin() + static_cast<std::ptrdiff_t>(nShown), scorers.end(),
                          [](const Scorer& a, const Scorer& b) {
                              // Goals are swapped between the two sides and names are not, giving
                              // goals descending and then names ascending. With 20 against 18
                              // goals, 18 < 20 puts the 20 first; at 20 each, "Adams" comes before
                              // "Brown".
                              return std::tie(b.nGoals, a.name) < std::tie(a.nGoals, b.name);
                          });
        std::fprintf(pOut, "%s\n%-30s %-30s %5s\n", pCountry->GetName(), "player", "club", "goals");
        for (size_t i = 0; i < nShown; ++i)
            std::fprintf(pOut, "%-30s %-30s %5d\n", scorers[i].name.c_str(), scorers[i].pszClub, scorers[i].nGoals);
        std::fputc('\n', pOut);
    }
}

void printMoves(CDatabaseHandler& handler, std::FILE* pOut)
{
    // A move between two divisions is kept by both: it is listed once.
    using Move = std::tuple<uint32_t, uint32_t, uint16_t, uint16_t, uint32_t>;  // date, player, from, to, fee or days
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>()) {
        // Both lists start afresh for each country, so repeats are removed within a country and
        // not across countries.
        std::vector<Move> transfers, loans;
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            for (const CTransferHistoryEntry* p : pDivision->m_lstSeasonTransfers.Items<CTransferHistoryEntry>()) {
                const TRANSFERHISTORYVALUES& v = p->Get();
                // The date comes first in the tuple so that sorting puts the moves in order of
                // time.
                transfers.emplace_back(v.date.GetValue(), v.dwValue0, v.wValue0, v.wValue1, v.dwValue1);
            }
            for (const CLoanHistoryEntry* p : pDivision->m_lstSeasonLoans.Items<CLoanHistoryEntry>()) {
                const LOANHISTORYVALUES& v = p->Get();
                // A loan keeps its date in parts, with the year in awValues[3], the month in
                // abyValues[1] and the day in abyValues[0]. Converting it to one number lets loans
                // share the tuple used for transfers.
                const CDate date(v.awValues[3], v.abyValues[1], v.abyValues[0]);
                loans.emplace_back(date.GetValue(), v.dwValue, v.awValues[0], v.awValues[1], v.awValues[2]);
            }
        }
        std::fprintf(pOut, "%s\n", pCountry->GetName());
        // The tuples hold pointers to the two lists, so sorting and erasing act on the lists
        // themselves and not on copies.
        for (auto [pMoves, pszKind, pszAmount] : {std::tuple{&transfers, "transfer", "fee"},
                                                  std::tuple{&loans, "loan", "days"}}) {
            std::sort(pMoves->begin(), pMoves->end());
            // unique drops only neighbouring equals, so it relies on the sort just before. Moves
            // count as equal when all five values match, so two moves of one player on the same
            // day between different clubs both stay.
            pMoves->erase(std::unique(pMoves->begin(), pMoves->end()), pMoves->end());
            for (const auto& [dwDate, idPlayer, wFrom, wTo, dwAmount] : *pMoves) {
                const CDate date(dwDate);
                std::fprintf(pOut, "%04d-%02d-%02d %-8s %-30s %-30s -> %-30s %s %u\n", date.GetYear(),
                             date.GetMonth(), date.GetDay(), pszKind, playerName(handler, idPlayer).c_str(),
                             clubName(handler, wFrom).c_str(), clubName(handler, wTo).c_str(), pszAmount, dwAmount);
            }
        }
        std::fputc('\n', pOut);
    }
}

}  // namespace tools
