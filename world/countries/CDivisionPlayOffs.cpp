// The division's play-off: the clubs just below the promotion places (and
// any places the division above gives) play after the league season in the
// rounds of the division's template (Data\Tables\PlayOffs.txt): knock-out
// rounds of one match or two legs down to a final, or a small league of
// four. The winners take the play-off promotions.
#include "world/countries/CDivisionDatabase.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "platform/Random.h"
#include "world/people/CRefereeDatabase.h"
#include "world/root/MatchRecords.h"
#include "world/countries/CPlayOffTemplates.h"
#include "world/cups/CCupBook.h"

namespace {

// PlayOffResult tests the low byte of a result value against this closed range, so the codes for
// an away winner must stay next to each other.
constexpr uint8_t kFirstAwayWinner = MATCHRESULT_AWAY;
constexpr uint8_t kLastAwayWinner = MATCHRESULT_AWAY_TWO_LEGS;
// The small league of four: (round, home entrant, away entrant).
constexpr int kLeagueFixtures[12][3] = {{0, 0, 1}, {0, 3, 2}, {1, 2, 0}, {1, 3, 1}, {2, 0, 3}, {2, 1, 2},
                                        {3, 1, 0}, {3, 2, 3}, {4, 3, 0}, {4, 2, 1}, {5, 0, 2}, {5, 1, 3}};

CDate Today()
{
    return CDivisionDatabase::m_pDatabaseHandler ? CDivisionDatabase::m_pDatabaseHandler->GetGameDate() : CDate();
}

}  // namespace

// Templates are found by country and by the division's place in the country's list, counted from
// 0, not by division id. Reordering that list therefore gives its divisions other templates.
const PLAYOFFTEMPLATE* CDivisionDatabase::GetPlayOffTemplate() const
{
    if (!m_pDatabaseHandler || !m_pCountry)
        return nullptr;
    int nPlace = 0;
    for (const CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>()) {
        if (pDivision == this)
            return m_pDatabaseHandler->GetPlayOffTemplates().Find(m_pCountry->GetID(), nPlace);
        ++nPlace;
    }
    return nullptr;
}

// MakePlayOffs tests this first and then uses the division above and the template without a null
// test of its own, so the last two conditions must stay.
bool CDivisionDatabase::HasPlayOffTemplate() const
{
    return m_byKind == DIVISION_KIND_LEAGUE && m_byPlayOffPlaces > 0 && m_byPlayOffPromotions > 0 &&
           GetNeighbourDivision(-1) != nullptr && GetPlayOffTemplate() != nullptr;
}

// The counter can run one past the last round, so it is held to the last entry: with two rounds
// and a counter of 2, index 1 is returned. A caller that must know whether a round is still to
// come compares the counter itself, as CreatePlayOffFixtures does.
const PLAYOFFROUND* CDivisionDatabase::GetPlayOffRound() const
{
    const PLAYOFFTEMPLATE* pTemplate = m_pPlayOff ? GetPlayOffTemplate() : nullptr;
    if (!pTemplate || pTemplate->Rounds.empty())
        return nullptr;
    const size_t nRound = std::min<size_t>(m_pPlayOff->byCurrentRound, pTemplate->Rounds.size() - 1);
    return &pTemplate->Rounds[nRound];
}

const ITEMCUPMATCHRULES* CDivisionDatabase::GetPlayOffMatchRules() const
{
    const PLAYOFFROUND* pRound = GetPlayOffRound();
    return pRound ? &pRound->rules : nullptr;
}

// Lists this division's entrants from the best place down, then those of the division above. That
// order decides the pairings in CreatePlayOffFixtures and breaks a full tie in
// PlayOffLeagueResult.
void CDivisionDatabase::MakePlayOffs()
{
    if (!HasPlayOffTemplate()) {
        DebugLog(1, "[CDivisionDatabase::MakePlayOffs] %s has no play-off to play", m_szName);
        return;
    }
    CDivisionDatabase* pAbove = GetNeighbourDivision(-1);
    SortLeagueTable(true);
    std::vector<CClubDatabase*> table;
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        table.push_back(pClub);

    // A club whose parent plays above cannot go up, so it neither takes a
    // promotion place nor a play-off place.
    auto parentAbove = [pAbove](const CClubDatabase* pClub) {
        const CClubDatabase* pParent = GetLinkedClub(pClub, 1);
        return pParent && pParent->m_pDivision == pAbove;
    };
    size_t nZone = std::min<size_t>(m_byPromotionZone, table.size());
    // The limit grows while the loop runs, so a place it takes in is tested too. With a zone of 2
    // and the second club barred by its parent, nZone becomes 3 and the play-off places begin at
    // index 3.
    for (size_t i = 0; i < nZone && nZone < table.size(); ++i)
        if (parentAbove(table[i]))
            ++nZone;
    std::vector<ID_CLUB> entrants;
    for (size_t i = nZone; i < table.size() && static_cast<int>(entrants.size()) < m_byPlayOffPlaces; ++i)
        if (!parentAbove(table[i]))
            entrants.push_back(table[i]->m_wClubId);
    if (pAbove->m_byLowerPlayOffPlaces > 0) {
        std::vector<CClubDatabase*> upper;
        for (CClubDatabase* pClub : pAbove->m_lstClubsByTable.Items<CClubDatabase>())
            upper.push_back(pClub);
        // Takes the places just above the relegation zone: with 18 clubs, 2 in the zone and 1
        // play-off place, nAboveZone is 16 and index 15, the sixteenth club, is added.
        const int nAboveZone = static_cast<int>(upper.size()) - pAbove->m_byRelegationZone;
        for (int i = std::max(0, nAboveZone - pAbove->m_byLowerPlayOffPlaces); i < nAboveZone; ++i)
            entrants.push_back(upper[static_cast<size_t>(i)]->m_wClubId);
    }
    // The template decides how many play: places beyond them go unused, and
    // too few clubs for its first round play no play-off.
    const int nEntrants = GetPlayOffTemplate()->GetEntrants();
    if (static_cast<int>(entrants.size()) < nEntrants) {
        DebugLog(1, "[CDivisionDatabase::MakePlayOffs] %s has %d clubs for a play-off of %d", m_szName,
                 static_cast<int>(entrants.size()), nEntrants);
        return;
    }
    // Surplus clubs are cut from the end of the list, so those of the division above lose their
    // places first.
    if (static_cast<int>(entrants.size()) > nEntrants)
        DebugLog(1, "[CDivisionDatabase::MakePlayOffs] %s offers %d play-off places: %d play", m_szName,
                 static_cast<int>(entrants.size()), nEntrants);
    if (!m_pPlayOff)
        m_pPlayOff = new PLAYOFFRECORD;
    m_pPlayOff->Entries.assign(static_cast<size_t>(nEntrants), PLAYOFFENTRY());
    for (int i = 0; i < nEntrants; ++i)
        m_pPlayOff->Entries[static_cast<size_t>(i)].idClub = entrants[static_cast<size_t>(i)];
    m_pPlayOff->byEntrantsLeft = static_cast<uint8_t>(nEntrants);
    m_pPlayOff->byCurrentRound = 0;
    CreatePlayOffFixtures();
}

// The year comes from the division's season start, else the country's, else the year before the
// given date. The rule's offset is added to it: a season begun in 2001 with an offset of 1 looks
// in 2002.
CDate CDivisionDatabase::GetPlayOffDate(const CUPROUNDDATE& rule, const CDate& after) const
{
    const CDate countryStart = m_pCountry ? m_pCountry->GetSeasonStartDate() : CDate();
    const int nStartYear = m_SeasonStart.IsValid()   ? m_SeasonStart.GetYear()
                           : countryStart.IsValid() ? countryStart.GetYear()
                                                    : after.GetYear() - 1;
    // The rule's day when it falls after the given date, else the first
    // such weekday after it.
    CDate date;
    date.SetNthWeekdayFrom(rule.byWeekday, rule.byNth, rule.byMonth, nStartYear + rule.byYearOffset,
                           CDate(after.GetValue(), 1), 1);
    return date;
}

// Makes the current round's matches from Entries, or the whole programme of a small league.
// Nothing is made when the rounds are used up: after a single round of two ties both winners
// simply stay in Entries, where PromoteClubs finds them.
void CDivisionDatabase::CreatePlayOffFixtures()
{
    const PLAYOFFTEMPLATE* pTemplate = GetPlayOffTemplate();
    const PLAYOFFROUND* pRound = GetPlayOffRound();
    if (!m_pPlayOff || !pTemplate || !pRound || m_pPlayOff->byEntrantsLeft < 2 ||
        m_pPlayOff->byCurrentRound >= pTemplate->Rounds.size())
        return;
    // makeFixture captures this pointer by reference, so the small league can point it at each
    // round's rules in turn.
    const ITEMCUPMATCHRULES* pRules = &pRound->rules;
    // Every match comes after the league season and the rounds before.
    CDate last = m_SeasonEnd;
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->GetDate() > last)
            last = p->GetDate();

    // A cup match of one of the round's clubs (a final, a replay) moves the
    // round's day on until every club is free.
    auto clearOfCups = [this](CDate date, const std::vector<ID_CLUB>& clubs) {
        if (!m_pDatabaseHandler)
            return date;
        // Tries 14 days, starting with the given one. If none is free the fifteenth is taken
        // untested, so the search has an end.
        for (int nTries = 0; nTries < 14; ++nTries, ++date) {
            bool bFree = true;
            for (ID_CLUB idClub : clubs)
                bFree = bFree && !m_pDatabaseHandler->Cups().FindCupFixtureOnDate(idClub, date);
            if (bFree)
                break;
        }
        return date;
    };
    CDate first;
    // Without a free referee the fixture carries referee 0 and no assignment is made; without a
    // handler its number and ground are 0.
    auto makeFixture = [&](const CDate& date, std::vector<CRefereeDatabase*>& free, ID_CLUB idHome, ID_CLUB idAway) {
        CRefereeDatabase* pReferee = TakeFreeReferee(free, "CreatePlayOffFixtures");
        const uint32_t dwNumber = m_pDatabaseHandler ? m_pDatabaseHandler->TakeNextFixtureID() : 0;
        const ID_GROUND wGround =
            m_pDatabaseHandler ? m_pDatabaseHandler->GenerateFixtureGround(pRules->byVenue, idHome, idAway) : 0;
        auto* pFixture = new CDivisionFixturesDatabase(dwNumber, date, idHome, idAway, pReferee ? pReferee->GetID() : 0,
                                                       DIVISION_FIXTURE_PLAYOFF, wGround);
        m_lstFixtures.AddTail(pFixture);
        ForgetPostedFixtures();
        if (pReferee)
            pReferee->AddAssignment(pFixture, REFEREE_ASSIGNMENT_LEAGUE);
        if (!first.IsValid() || date < first)
            first = date;
    };

    if (pTemplate->IsSmallLeague()) {
        // Every round at once, each after the one before.
        std::vector<PLAYOFFENTRY>& entries = m_pPlayOff->Entries;
        for (PLAYOFFENTRY& entry : entries)
            entry.nTieGoals = 0;
        std::vector<ID_CLUB> clubs;
        for (const PLAYOFFENTRY& entry : entries)
            clubs.push_back(static_cast<ID_CLUB>(entry.idClub));
        CDate previous = last;
        for (size_t nRound = 0; nRound < pTemplate->Rounds.size(); ++nRound) {
            pRules = &pTemplate->Rounds[nRound].rules;
            // The day before serves as the lower limit, which keeps the rounds in order even when
            // cup matches have moved one of them on.
            const CDate date = clearOfCups(GetPlayOffDate(pTemplate->Rounds[nRound].first, previous), clubs);
            std::vector<CRefereeDatabase*> free = GetFreeReferees(date);
            for (const auto& fixture : kLeagueFixtures)
                if (fixture[0] == static_cast<int>(nRound) && static_cast<size_t>(fixture[2]) < entries.size())
                    makeFixture(date, free, static_cast<ID_CLUB>(entries[static_cast<size_t>(fixture[1])].idClub),
                                static_cast<ID_CLUB>(entries[static_cast<size_t>(fixture[2])].idClub));
            previous = date;
        }
    }
    else {
        // Entrants beyond the paired ones get no match and wait in Entries for the next round:
        // with 3 left there is one tie and the third club sits out.
        const int nTies = std::min<int>(pRound->byTies, m_pPlayOff->byEntrantsLeft / 2);
        std::vector<ID_CLUB> clubs;
        for (int k = 0; k < 2 * nTies; ++k)
            clubs.push_back(static_cast<ID_CLUB>(m_pPlayOff->Entries[static_cast<size_t>(k)].idClub));
        const CDate firstLeg = clearOfCups(GetPlayOffDate(pRound->first, last), clubs);
        const bool bTwoLegs = pRound->byForm == PLAYOFF_FORM_TWO_LEGS;
        const CDate secondLeg = bTwoLegs ? clearOfCups(GetPlayOffDate(pRound->second, firstLeg), clubs) : CDate();
        std::vector<CRefereeDatabase*> firstFree = GetFreeReferees(firstLeg);
        std::vector<CRefereeDatabase*> secondFree = bTwoLegs ? GetFreeReferees(secondLeg) : std::vector<CRefereeDatabase*>();
        for (int k = 0; k < nTies; ++k) {
            // Pairs the last with the first: for two ties, entry 3 is at home to entry 0 and entry
            // 2 to entry 1. The entrant listed earlier thus has the return leg at home.
            PLAYOFFENTRY& home = m_pPlayOff->Entries[static_cast<size_t>(2 * nTies - 1 - k)];
            PLAYOFFENTRY& away = m_pPlayOff->Entries[static_cast<size_t>(k)];
            // -1 marks a tie without a leg played; PlayOffResult tells the first leg from the
            // second by it.
            home.nTieGoals = away.nTieGoals = -1;
            const ID_CLUB idHome = static_cast<ID_CLUB>(home.idClub);
            const ID_CLUB idAway = static_cast<ID_CLUB>(away.idClub);
            makeFixture(firstLeg, firstFree, idHome, idAway);
            if (bTwoLegs)
                makeFixture(secondLeg, secondFree, idAway, idHome);
        }
    }
    if (first.IsValid() && (m_NextMatchDate.GetValue() == 0 || first < m_NextMatchDate || m_NextMatchDate < Today()))
        m_NextMatchDate = first;
    // Fixtures were added tie by tie, so one tie's second leg can stand before another's first leg
    // until the list is sorted.
    SortFixturesByDate();
}

// Books a played match and returns true when the round is over. A small league returns true after
// each match, because NextPlayOffRound itself waits for the last one.
bool CDivisionDatabase::PlayOffResult(CClubDatabase* pHome, CClubDatabase* pAway, CDivisionFixturesDatabase* pFixture)
{
    if (!m_pPlayOff || !pHome || !pAway || !pFixture)
        return false;
    PLAYOFFENTRY* pHomeEntry = nullptr;
    PLAYOFFENTRY* pAwayEntry = nullptr;
    for (PLAYOFFENTRY& entry : m_pPlayOff->Entries) {
        if (entry.idClub == pHome->m_wClubId)
            pHomeEntry = &entry;
        else if (entry.idClub == pAway->m_wClubId)
            pAwayEntry = &entry;
    }
    if (!pHomeEntry || !pAwayEntry) {
        DebugLog(0, "[CDivisionDatabase::PlayOffResult] %s: fixture %u names a club out of the play-off", m_szName,
                 pFixture->GetFixtureID());
        return false;
    }
    // A small league's table is drawn up when its last match is played.
    const PLAYOFFROUND* pRound = GetPlayOffRound();
    if (pRound && pRound->byForm == PLAYOFF_FORM_SMALL_LEAGUE)
        return true;
    // A one-match round is settled by its one match.
    bool bComplete = !pRound || pRound->byForm != PLAYOFF_FORM_TWO_LEGS;
    for (auto [pEntry, nGoals] : {std::pair{pHomeEntry, pFixture->GetHomeGoals()},
                                  std::pair{pAwayEntry, pFixture->GetAwayGoals()}}) {
        // In a first leg both entries stand at -1 and are set to 0, which leaves the tie open; in
        // the second they are 0 or more, which completes it. After 1-0 and then 2-1 in the return,
        // both totals are 2.
        if (pEntry->nTieGoals < 0)
            pEntry->nTieGoals = 0;
        else
            bComplete = true;
        pEntry->nTieGoals += nGoals;
    }
    if (!bComplete)
        return false;
    // The winner comes from the result code, not from the summed goals, so a tie level at 2-2 must
    // already be decided in that code. Any code outside the away range sends this match's home
    // club through.
    const uint8_t byFlags = static_cast<uint8_t>(pFixture->GetResultValue());
    const bool bAwayWins = byFlags >= kFirstAwayWinner && byFlags <= kLastAwayWinner;
    const ID_CLUB idWinner = bAwayWins ? pAway->m_wClubId : pHome->m_wClubId;
    DebugLog(2, "[CDivisionDatabase::PlayOffResult] %s: %s go through", m_szName,
             bAwayWins ? pAway->GetName() : pHome->GetName());
    if (m_pPlayOff->byEntrantsLeft > 0)
        --m_pPlayOff->byEntrantsLeft;
    // The winner takes the slot of this match's home club and the other slot is cleared. With two
    // ties of one match the winners sit in slots 3 and 2; after two legs they sit in 0 and 1,
    // because the return was played the other way round.
    pHomeEntry->idClub = idWinner;
    pHomeEntry->nTieGoals = 0;
    *pAwayEntry = PLAYOFFENTRY{0, 0};
    // The round is over when none of its matches is left to play.
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->GetRound() == DIVISION_FIXTURE_PLAYOFF && !p->IsPlayed() && p != pFixture)
            return false;
    return true;
}

// Closes a round and opens the next. In a small league a call just moves the counter on until no
// play-off match is left unplayed, and then the table is drawn up.
void CDivisionDatabase::NextPlayOffRound()
{
    if (!m_pPlayOff)
        return;
    const PLAYOFFTEMPLATE* pTemplate = GetPlayOffTemplate();
    if (pTemplate && pTemplate->IsSmallLeague()) {
        if (m_pPlayOff->byCurrentRound < pTemplate->Rounds.size())
            ++m_pPlayOff->byCurrentRound;
        for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->GetRound() == DIVISION_FIXTURE_PLAYOFF && !p->IsPlayed())
                return;
        PlayOffLeagueResult();
        return;
    }
    std::vector<PLAYOFFENTRY> left;
    for (const PLAYOFFENTRY& entry : m_pPlayOff->Entries)
        if (entry.idClub != 0)
            left.push_back(PLAYOFFENTRY{entry.idClub, 0});
    m_pPlayOff->Entries = left;
    m_pPlayOff->byEntrantsLeft = static_cast<uint8_t>(left.size());
    // The counter must move first, since CreatePlayOffFixtures reads the round from it. A single
    // club left stays in Entries as the winner.
    ++m_pPlayOff->byCurrentRound;
    if (left.size() >= 2)
        CreatePlayOffFixtures();
    else if (!left.empty())
        DebugLog(2, "[CDivisionDatabase::NextPlayOffRound] %s: play-off won by club %u", m_szName, left[0].idClub);
}

// Works the table out from the played play-off fixtures, then replaces Entries with the leaders. A
// second run would know just those leaders and leave out their matches against the other clubs.
void CDivisionDatabase::PlayOffLeagueResult()
{
    if (!m_pPlayOff)
        return;
    struct ROW {
        uint32_t idClub = 0;
        int nPlayed = 0, nWon = 0, nDrawn = 0, nLost = 0, nFor = 0, nAgainst = 0;
        int Points() const { return 3 * nWon + nDrawn; }
    };
    std::vector<ROW> rows;
    for (const PLAYOFFENTRY& entry : m_pPlayOff->Entries)
        if (entry.idClub != 0)
            rows.push_back(ROW{entry.idClub});
    auto find = [&rows](uint32_t idClub) -> ROW* {
        for (ROW& row : rows)
            if (row.idClub == idClub)
                return &row;
        return nullptr;
    };
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        if (p->GetRound() != DIVISION_FIXTURE_PLAYOFF || !p->IsPlayed())
            continue;
        ROW* pHome = find(p->GetHomeClubID());
        ROW* pAway = find(p->GetAwayClubID());
        if (!pHome || !pAway)
            continue;
        const int nHome = p->GetHomeGoals();
        const int nAway = p->GetAwayGoals();
        // Books the match once for either side with the goals swapped: 2-1 gives the home row a
        // win with 2 for and 1 against, and the away row a defeat with 1 for and 2 against. Each
        // comparison adds 0 or 1.
        for (auto [pRow, nFor, nAgainst] : {std::tuple{pHome, nHome, nAway}, std::tuple{pAway, nAway, nHome}}) {
            ++pRow->nPlayed;
            pRow->nFor += nFor;
            pRow->nAgainst += nAgainst;
            pRow->nWon += nFor > nAgainst;
            pRow->nDrawn += nFor == nAgainst;
            pRow->nLost += nFor < nAgainst;
        }
    }
    // Points, then goal difference, then goals scored; a tie keeps the
    // entrants' order, which is their league order.
    std::stable_sort(rows.begin(), rows.end(), [](const ROW& a, const ROW& b) {
        if (a.Points() != b.Points())
            return a.Points() > b.Points();
        if (a.nFor - a.nAgainst != b.nFor - b.nAgainst)
            return a.nFor - a.nAgainst > b.nFor - b.nAgainst;
        return a.nFor > b.nFor;
    });
    // At least one leader is kept, but no more than there are rows. The best comes first, as
    // PromoteClubs counts from the front.
    const size_t nLeaders = std::min<size_t>(std::max<int>(m_byPlayOffPromotions, 1), rows.size());
    m_pPlayOff->Entries.clear();
    for (size_t i = 0; i < nLeaders; ++i)
        m_pPlayOff->Entries.push_back(PLAYOFFENTRY{rows[i].idClub, 0});
    m_pPlayOff->byEntrantsLeft = static_cast<uint8_t>(nLeaders);
    if (!rows.empty())
        DebugLog(2, "[CDivisionDatabase::PlayOffLeagueResult] %s: club %u wins the play-off league on %d points",
                 m_szName, rows[0].idClub, rows[0].Points());
}

// Must follow the promotions, which read the winners from Entries. The record itself is kept for
// the next play-off.
void CDivisionDatabase::ResetPlayOff()
{
    if (!m_pPlayOff)
        return;
    m_pPlayOff->Entries.clear();
    m_pPlayOff->byEntrantsLeft = 0;
    m_pPlayOff->byCurrentRound = 0;
}
