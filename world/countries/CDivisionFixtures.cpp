// The division's league fixtures: match dates clear of the country's breaks
// and cup rounds, the all-play-all template, referees, the fixture questions,
// televised matches, season targets and division payments.
#include "world/countries/CDivisionDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/countries/TelevisionChoice.h"
#include "world/clubs/ClubPayments.h"
#include "platform/Random.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/people/CRefereeDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/humans/CSaveGame.h"

namespace {

// Cup kinds whose rounds keep league dates away.
constexpr int kDomesticCupKinds[] = {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER, CUP_KIND_5};
// A division range byte of this value opens the round to every division.
constexpr uint8_t kEveryDivision = 6;
// League dates keep this many days clear of a cup match.
constexpr int kCupClearDays = 2;
// The extra fixture's letter carries the fixture's date.
constexpr int kSlotFixtureDate = NEWS_SLOT_VALUE;

// Without a database handler this gives the default date, whose value is 0, so real dates then
// count as lying ahead.
CDate Today()
{
    return CDivisionDatabase::m_pDatabaseHandler ? CDivisionDatabase::m_pDatabaseHandler->GetGameDate() : CDate();
}

bool Contains(const std::vector<CDate>& dates, const CDate& date)
{
    return std::find(dates.begin(), dates.end(), date) != dates.end();
}

// Both ends are included: with nDays 1 a taken 10th also rules out the 9th and the 11th, with
// nDays 0 only the 10th itself.
bool NearAny(const std::vector<CDate>& dates, const CDate& date, int nDays)
{
    for (const CDate& taken : dates)
        if (std::abs(taken.DaysBetween(date)) <= nDays)
            return true;
    return false;
}

// Whether a division (1-based number) may play in a cup round whose entry
// rule names the 0-based range first..last.
bool IsNumberInRange(int nNumber, const ITEMCUPENTRYRULE* pRule)
{
    // A round without an entry rule is open to every division, just like one whose first byte says
    // so.
    if (!pRule || pRule->byEntryCode0 == kEveryDivision)
        return true;
    // The rule bytes count divisions from 0 while the caller's number counts from 1. Bytes 1 and 2
    // admit division numbers 2 and 3; bytes 1 and kEveryDivision admit number 2 and all numbers
    // after it.
    const int nIndex = nNumber - 1;
    return nIndex >= pRule->byEntryCode0 && (pRule->byEntryCode1 == kEveryDivision || nIndex <= pRule->byEntryCode1);
}

// Where a walk of the date-ordered fixtures up to the date stops: at a
// fixture past the date (on it too, for nDirection != 0), or at the first
// play-off fixture when play-offs are left out.
bool EndsFixtureWalk(const CDivisionFixturesDatabase& fixture, const CDate& date, int nDirection,
                     bool bIncludePlayOffs)
{
    const CDate& day = fixture.GetDate();
    if ((nDirection == 0 && day > date) || (nDirection != 0 && day >= date))
        return true;
    // The walk ends at a play-off instead of skipping it, so fixtures sorted behind the first
    // play-off are not reached either.
    return fixture.GetRound() == DIVISION_FIXTURE_PLAYOFF && !bIncludePlayOffs;
}

}  // namespace

// ---- the all-play-all template ----

int CDivisionDatabase::GetRoundsPerCycle() const
{
    // With 20 clubs each club meets the other 19 in 19 rounds. With 19 clubs it still takes 19
    // rounds, because one club rests in each of them.
    const int nClubs = GetClubCount();
    if (nClubs < 2)
        return 0;
    return nClubs % 2 == 0 ? nClubs - 1 : nClubs;
}

// 20 clubs with two meetings need 19 * 2 = 38 dates, one for each day of the template.
int CDivisionDatabase::GetLeagueDateCount() const
{
    return GetRoundsPerCycle() * GetMeetings();
}

// Place 1 stays fixed while the other places turn round a ring, one step a day, so that each pair
// meets once in a cycle. Places are 1-based, days and matches 0-based. When the result is false
// the pair must not be used: the arguments were out of range, or one of the two places is the
// empty one of an odd division, in which case nHome and nAway have been written all the same.
bool CDivisionDatabase::GetTemplatePair(int nClubs, int nDay, int nMatch, int& nHome, int& nAway)
{
    if (nClubs < 2 || nDay < 0 || nMatch < 0)
        return false;
    // Five clubs are paired as six places, and whoever draws place 6 rests that day.
    const int nPlaces = nClubs + (nClubs % 2);  // an odd count rests its last place
    const int nRounds = nPlaces - 1;
    if (nMatch >= nPlaces / 2)
        return false;
    // The template repeats after two cycles: with 20 clubs nRounds is 19, so day 38 is paired like
    // day 0.
    const int nTemplateDay = nDay % (2 * nRounds);
    const bool bReturn = nTemplateDay >= nRounds;
    const int nDayNumber = nTemplateDay % nRounds + 1;  // 1-based
    // Home and away alternate by day, so place 1 plays at home on odd day numbers and away on even
    // ones within the first cycle.
    const bool bOdd = nDayNumber % 2 == 1;
    // This is the place that meets place 1 on the day. The remaining pairs lie at equal distances
    // to either side of it on the ring. The remainder in cyclic is taken twice because C++ leaves
    // it negative for places below 2: with six places, place 1 wraps to 6 and place 0 to 5.
    const int c = nDayNumber + 1;
    // Places 2 .. nPlaces counted round.
    auto cyclic = [nRounds](int nPlace) { return ((nPlace - 2) % nRounds + nRounds) % nRounds + 2; };
    if (nMatch == 0) {
        nHome = bOdd ? 1 : c;
        nAway = bOdd ? c : 1;
    }
    else {
        // Six clubs on day 0 give c = 2: match 0 is 1 against 2, match 1 is 3 against 6 and match
        // 2 is 4 against 5. On day 1 c is 3, and the pairs are 3 against 1, 2 against 4 and 6
        // against 5.
        const int nUp = cyclic(c + nMatch);
        const int nDown = cyclic(c - nMatch);
        nHome = bOdd ? nUp : nDown;
        nAway = bOdd ? nDown : nUp;
    }
    // The second cycle repeats the first with the grounds exchanged: for six clubs day 5 opens
    // with 2 against 1, where day 0 had 1 against 2.
    if (bReturn)
        std::swap(nHome, nAway);
    // With five clubs the pair 3 against 6 is refused here, and club 3 has its day off.
    return nHome <= nClubs && nAway <= nClubs;
}

// ---- making the fixtures ----

void CDivisionDatabase::FreeFixtures()
{
    ForgetPostedFixtures();
    while (!m_lstFixtures.IsEmpty()) {
        auto* pFixture = static_cast<CDivisionFixturesDatabase*>(m_lstFixtures.RemoveHead());
        // The referee was handed this fixture's address when it was assigned, so the assignment is
        // taken back before the fixture is deleted.
        if (m_pCountry)
            if (CRefereeDatabase* pReferee = m_pCountry->GetRefereeFromID(pFixture->GetRefereeID()))
                pReferee->RemoveAssignment(pFixture);
        delete pFixture;
    }
}

// Availability is asked once for the whole date. TakeFreeReferee then removes each referee it
// draws from the returned vector, so nobody is drawn twice for the same day while the vector
// lasts.
std::vector<CRefereeDatabase*> CDivisionDatabase::GetFreeReferees(const CDate& date) const
{
    std::vector<CRefereeDatabase*> free;
    if (m_pCountry)
        for (CRefereeDatabase* pReferee : m_pCountry->GetReferees().Items<CRefereeDatabase>())
            if (pReferee->IsAvailable(date.GetValue()))
                free.push_back(pReferee);
    return free;
}

// Draws one of the free referees at random and strikes him off. When none is left it falls back on
// the first referee of the country's list, who may then hold several matches on one day. The
// result is null only when there is no country or the country has no referees.
CRefereeDatabase* CDivisionDatabase::TakeFreeReferee(std::vector<CRefereeDatabase*>& free, const char* pszCaller) const
{
    if (!free.empty()) {
        // The test for an empty vector has to come first, since the remainder by a size of 0 is
        // undefined.
        const size_t nPick = static_cast<size_t>(plat::rand()) % free.size();
        CRefereeDatabase* pReferee = free[nPick];
        free.erase(free.begin() + static_cast<long>(nPick));
        return pReferee;
    }
    DebugLog(1, "[CDivisionDatabase::%s] Out of referees!", pszCaller);
    if (m_pCountry && m_pCountry->GetReferees().GetHead())
        return static_cast<CRefereeDatabase*>(m_pCountry->GetReferees().GetHead()->pData);
    return nullptr;
}

// Builds the season anew: old fixtures go, the dates are made, and each date takes one day of the
// template. The clubs' places in the template are their positions in m_lstClubsByTable at the time
// of the call, so the order of that list decides who meets whom on which day.
void CDivisionDatabase::GenerateLeagueFixtures()
{
    if (m_byKind != DIVISION_KIND_LEAGUE)
        return;
    // The old fixtures and the television tallies are cleared before the clubs are counted, so a
    // division with fewer than two clubs ends up with no fixtures instead of last season's.
    FreeFixtures();
    m_TelevisedCounts.clear();
    m_byTelevisedAverage = 0;
    m_LastTelevisionMove = CDate();
    UpdateGameCounts();
    const int nClubs = GetClubCount();
    if (nClubs < 2) {
        DebugLog(1, "[CDivisionDatabase::GenerateLeagueFixtures] %s has %d clubs: no fixtures", m_szName, nClubs);
        m_NextMatchDate = CDate();
        return;
    }

    std::vector<CDate> dates;
    // Without a season window no dates come back. The loop below then makes nothing and
    // m_NextMatchDate is left empty.
    MakeLeagueDates(dates, GetLeagueDateCount());
    std::vector<CClubDatabase*> clubs;
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        clubs.push_back(pClub);
    // Five clubs give three matches to try, of which the template refuses one; six clubs also give
    // three, all of them played.
    const int nMatchesPerDay = (nClubs + 1) / 2;
    uint32_t dwLocalNumber = 1;

    for (size_t nDay = 0; nDay < dates.size(); ++nDay) {
        const CDate& date = dates[nDay];
        // The free referees are collected afresh for each date, as those drawn for the day before
        // may be available again.
        std::vector<CRefereeDatabase*> free = GetFreeReferees(date);
        for (int nMatch = 0; nMatch < nMatchesPerDay; ++nMatch) {
            int nHome = 0, nAway = 0;
            if (!GetTemplatePair(nClubs, static_cast<int>(nDay), nMatch, nHome, nAway))
                continue;  // the resting club of an odd division
            CRefereeDatabase* pReferee = TakeFreeReferee(free, "GenerateLeagueFixtures");
            if (!pReferee)
                DebugLog(0, "[CDivisionDatabase::GenerateLeagueFixtures] %s has no referees: referee 0",
                         m_pCountry ? m_pCountry->GetName() : "No country");
            CClubDatabase* pHome = clubs[static_cast<size_t>(nHome - 1)];
            CClubDatabase* pAway = clubs[static_cast<size_t>(nAway - 1)];
            // The handler's counter goes on from one call to the next. Without a handler the
            // numbers start at 1 in each call and tell apart only the fixtures of this division's
            // list.
            const uint32_t dwNumber = m_pDatabaseHandler ? m_pDatabaseHandler->TakeNextFixtureID() : dwLocalNumber++;
            // Referee 0 stands for no referee. The ground is the home club's ground as it is now,
            // stored with the fixture, so a later change of home ground does not alter it.
            auto* pFixture = new CDivisionFixturesDatabase(dwNumber, date, pHome->m_wClubId, pAway->m_wClubId,
                                                           pReferee ? pReferee->GetID() : 0, DIVISION_FIXTURE_LEAGUE,
                                                           pHome->m_wHomeGroundId);
            // The dates are already sorted, so adding at the tail leaves the list in date order,
            // which the fixture walks below depend on.
            m_lstFixtures.AddTail(pFixture);
            ForgetPostedFixtures();
            if (pReferee)
                pReferee->AddAssignment(pFixture, REFEREE_ASSIGNMENT_LEAGUE);
        }
    }
    m_NextMatchDate = dates.empty() ? CDate() : dates.front();
}

// Collects dates in several passes, each taking up only what the one before could not fill. The
// result is sorted and holds exactly nCount dates, or none when nCount is not positive or the
// season window is unusable.
int CDivisionDatabase::MakeLeagueDates(std::vector<CDate>& dates, int nCount) const
{
    dates.clear();
    if (nCount <= 0)
        return 0;
    if (!m_SeasonStart.IsValid() || !m_SeasonEnd.IsValid() || m_SeasonEnd < m_SeasonStart) {
        DebugLog(0, "[CDivisionDatabase::MakeLeagueDates] %s has no season window", m_szName);
        return 0;
    }
    // The size is turned into an int so that it compares with nCount without mixing signed and
    // unsigned values.
    const auto size = [&dates] { return static_cast<int>(dates.size()); };

    // The season weekday, week by week.
    for (CDate date = m_SeasonStart; date <= m_SeasonEnd && size() < nCount; date += 7)
        if (IsDateFreeForDivision(date))
            dates.push_back(date);

    // Midweek dates spread over the season for the rest.
    const int nMissing = nCount - size();
    if (nMissing > 0) {
        // A season of 280 days has 40 weeks, so 6 missing dates are set 6 weeks apart. With more
        // dates missing than weeks the division gives 0, which is raised to one week.
        const int nSpacing = std::max(1, m_SeasonEnd.DaysBetween(m_SeasonStart) / 7 / nMissing);
        // The pass starts four days after the season start and moves only by whole weeks, so it
        // stays on one weekday: a Saturday start gives Wednesdays.
        CDate date(m_SeasonStart.GetValue(), 4);
        for (int i = 0; i < nMissing && date <= m_SeasonEnd; ++i) {
            // A busy week pushes the date back, and the spacing then counts from the new date. The
            // pass can therefore reach the season end before it has found all the missing dates;
            // the next pass takes up the rest.
            while (date <= m_SeasonEnd && (!IsDateFreeForDivision(date) || Contains(dates, date)))
                date += 7;
            if (date > m_SeasonEnd)
                break;
            dates.push_back(date);
            date += nSpacing * 7;
        }
    }

    // A crowded season: any free day, first with a day's rest either side.
    for (int nRest : {1, 0})
        for (CDate date = m_SeasonStart; date <= m_SeasonEnd && size() < nCount; ++date)
            if (!Contains(dates, date) && IsDateFreeForDivision(date) && (nRest == 0 || !NearAny(dates, date, nRest)))
                dates.push_back(date);

    // Never fewer dates than the clubs need: the rest follow the season end.
    if (size() < nCount) {
        DebugLog(1, "[CDivisionDatabase::MakeLeagueDates] %s cannot fit %d match days into its season", m_szName,
                 nCount);
        // These dates are not tested, because IsDateFreeForDivision refuses everything past the
        // season end. If two are missing they fall three and six days after it.
        CDate date = m_SeasonEnd;
        while (size() < nCount) {
            date += 3;
            dates.push_back(date);
        }
    }
    // The passes add their dates out of order. The caller pairs the first date with template day 0
    // and takes the front as the next match date, so they are sorted before they are returned.
    std::sort(dates.begin(), dates.end());
    return size();
}

// ---- free dates ----

bool CDivisionDatabase::IsNearCupDate(const CDate& date, int nNumberA, int nNumberB) const
{
    // The cups belong to the country, so a division without one has no cup dates to avoid.
    if (!m_pCountry)
        return false;
    const CDomesticCupsDatabase* pCups = m_pCountry->GetDomesticCups();
    for (int nKind : kDomesticCupKinds) {
        const ITEMCUPSTRUCTUREINFORMATION* pDefinition = pCups->GetDefinition(nKind);
        if (!pDefinition)
            continue;
        const ITEMCUPENTRYRULE* pRules = pCups->GetCupStructure(nKind);
        for (int nRound = 0; nRound < pDefinition->byRounds; ++nRound) {
            // The rule table is read by round number, so a cup that has one needs an entry for
            // each of its byRounds rounds.
            const ITEMCUPENTRYRULE* pRule = pRules ? &pRules[nRound] : nullptr;
            // One of the two numbers is enough to make the round count. With divisions 1 and 3 and
            // a rule for numbers 2 to 3, the date is kept clear on account of the second club
            // alone.
            if (!IsNumberInRange(nNumberA, pRule) && !IsNumberInRange(nNumberB, pRule))
                continue;
            const ITEMCUPROUNDINFORMATION* pRound = pCups->GetRound(nKind, nRound);
            if (!pRound)
                continue;
            // A round played over two legs keeps dates away around both of them; other rounds have
            // only the first date to test.
            for (bool bSecond : {false, true}) {
                if (bSecond && pRound->byLegs != CUP_LEGS_TWO)
                    continue;
                CDate leg;
                // A cup match on the 10th rules out the 8th to the 12th. A leg for which no date
                // can be had rules out nothing.
                if (pCups->GetRoundDate(pRound, bSecond, leg, nKind) && std::abs(leg.DaysBetween(date)) <= kCupClearDays)
                    return true;
            }
        }
    }
    return false;
}

// Only the season end is tested, not its start, so a search has to begin at the start or later, as
// the callers here do.
bool CDivisionDatabase::IsDateFreeForDivision(const CDate& date) const
{
    if (date > m_SeasonEnd)
        return false;
    if (m_pCountry && m_pCountry->IsDateBlocked(date))
        return false;
    return !IsNearCupDate(date, m_byDivisionNumber, m_byDivisionNumber);
}

// Differs from IsDateFreeForDivision in that cup rounds are judged by the two clubs' own
// divisions, which need not be this one.
bool CDivisionDatabase::IsDateFreeForClubs(const CDate& date, ID_CLUB idHome, ID_CLUB idAway) const
{
    if (date > m_SeasonEnd)
        return false;
    if (m_pCountry && m_pCountry->IsDateBlocked(date))
        return false;
    // The club is sought in the country, or in this division when there is no country, and then in
    // the whole database. A club that is not found or has no division counts as one of this
    // division.
    auto numberOf = [this](ID_CLUB idClub) {
        const CClubDatabase* pClub = m_pCountry ? m_pCountry->IsClubOfCountry(idClub) : GetClubFromID(idClub);
        if (!pClub && m_pDatabaseHandler)
            pClub = m_pDatabaseHandler->GetClubFromID(idClub);
        return pClub && pClub->m_pDivision ? pClub->m_pDivision->m_byDivisionNumber : m_byDivisionNumber;
    };
    return !IsNearCupDate(date, numberOf(idHome), numberOf(idAway));
}

// With a handler the question goes to the whole database; without one only this division's
// fixtures are searched. Window 2 looks nDays both back and ahead, and nDays 0 asks about the day
// itself.
bool CDivisionDatabase::HasFixtureNear(ID_CLUB idClub, const CDate& date, int nDays) const
{
    if (m_pDatabaseHandler)
        return m_pDatabaseHandler->GetFixtureOpponent(idClub, date, nDays, 2) != nullptr;
    return GetFixtureOpponent(idClub, date, nDays, 2) >= 0;
}

// Tries the season weekday and then the midweek day, week after week. Starting from a Monday, with
// Saturday and Wednesday as match days, it tries the first Saturday, the Wednesday after it, then
// the next Saturday. The date is set on every path, even when the search fails.
void CDivisionDatabase::GetNextFreeDateForTeamsBetweenDates(CDate& date, const CDate& dateFrom, const CDate& dateTo,
                                                            ID_CLUB idHome, ID_CLUB idAway) const
{
    // Only whole weeks count: 20 days give two rounds of the loop. A span under seven days gives
    // none and goes straight to the day by day search.
    const int nWeeks = dateTo.DaysBetween(dateFrom) / 7;
    CDate candidate = dateFrom;
    auto clubsFree = [&](const CDate& day) {
        return !HasFixtureNear(idHome, day, kCupClearDays) && !HasFixtureNear(idAway, day, kCupClearDays);
    };
    for (int nWeek = 0; nWeek < nWeeks; ++nWeek) {
        // The step comes before the test, so dateFrom itself is not chosen here and each search
        // moves on at least one day. Both weekday fields must hold a value that GetDayOfWeek can
        // return, or the loop would not end.
        do
            ++candidate;
        while (candidate.GetDayOfWeek() != m_bySeasonWeekday);
        if (IsDateFreeForClubs(candidate, idHome, idAway) && clubsFree(candidate)) {
            date = candidate;
            return;
        }
        do
            ++candidate;
        while (candidate.GetDayOfWeek() != m_byMidweekWeekday);
        if (IsDateFreeForDivision(candidate) && clubsFree(candidate)) {
            date = candidate;
            return;
        }
    }
    // No match day of the division is free: any day on which neither club
    // plays, first with a day's rest either side, then without.
    for (int nRest : {1, 0})
        for (CDate day(dateFrom.GetValue(), 1); day <= dateTo; ++day)
            if (!HasFixtureNear(idHome, day, nRest) && !HasFixtureNear(idAway, day, nRest)) {
                // Only the clubs' own matches are asked about in this search; blocked dates and
                // the clear days round cup matches no longer rule a day out.
                date = day;
                return;
            }
    // The last resort is three days before the end of the span, taken without any test so that the
    // caller still gets a date.
    date = CDate(dateTo.GetValue(), -3);
    DebugLog(1, "WARNING - CDivisionDatabase::GetNextFreeDateForTeamsBetweenDates : - Failed to find free data");
}

// Writes only to clubs run by a human. If the fixture is moved twice on one day, today's letter is
// found by the date it carried before and is rewritten, so the manager does not get a second one.
void CDivisionDatabase::TellClubsOfExtraFixture(const CDivisionFixturesDatabase& fixture,
                                                const CDate& previousDate) const
{
    if (!m_pDatabaseHandler)
        return;
    const CClubDatabase* pHome = m_pDatabaseHandler->GetClubFromID(fixture.GetHomeClubID());
    const CClubDatabase* pAway = m_pDatabaseHandler->GetClubFromID(fixture.GetAwayClubID());
    if (!pHome || !pAway)
        return;
    // The body runs twice with the roles exchanged, so that each club's letter names the other
    // club.
    for (const auto& [pClub, pOther] : {std::pair{pHome, pAway}, std::pair{pAway, pHome}}) {
        CSaveGame* pHuman = m_pDatabaseHandler->GetSaveGameForClub(pClub);
        if (!pHuman)
            continue;
        CNewsItem* pItem =
            pHuman->GetNews().FindIncoming(NEWS_EXTRA_FIXTURE, Today(), kSlotFixtureDate, previousDate.GetValue());
        // A letter with the right date may still concern another match, so it is reused only if it
        // names the same opponent.
        if (!pItem || pItem->GetSlot(NEWS_SLOT_CLUB_B) != pOther->GetID())
            pItem = pClub->AddNewsItem(NEWS_EXTRA_FIXTURE);
        if (pItem) {
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pOther->GetID());
            pItem->SetSlot(kSlotFixtureDate, fixture.GetDate().GetValue());
        }
    }
}

// Gives the fixture a date, but does not add it to m_lstFixtures. When a referee list is passed,
// the fixture's referee is added to it if he can be found.
void CDivisionDatabase::ScheduleExtraFixture(CDivisionFixturesDatabase* pFixture, CXList* plstReferees)
{
    if (!pFixture)
        return;
    const CDate today = Today();
    // The search starts at the later of today and the season start, so an extra fixture cannot
    // land before either.
    const CDate from = today > m_SeasonStart ? today : m_SeasonStart;
    CDate date;
    GetNextFreeDateForTeamsBetweenDates(date, from, m_SeasonEnd, pFixture->GetHomeClubID(), pFixture->GetAwayClubID());
    // The old date is kept before SetDate overwrites it, because today's letter is looked up by
    // it.
    const CDate previousDate = pFixture->GetDate();
    pFixture->SetDate(date);
    TellClubsOfExtraFixture(*pFixture, previousDate);
    if (plstReferees && m_pDatabaseHandler)
        if (CRefereeDatabase* pReferee = m_pDatabaseHandler->FindReferee(pFixture->GetRefereeID()))
            plstReferees->AddTail(pReferee);
    // SetDate leaves the fixture at its old position. The walks stop at the first fixture past
    // their date, so the list is put back in order before the next match date is looked for.
    SortFixturesByDate();
    m_NextMatchDate = FindNextMatchDate(today);
}

// ---- fixture questions ----

int CDivisionDatabase::CountClubMatchDays(const CDate& date, ID_CLUB idClub, int nDirection,
                                          bool bIncludePlayOffs) const
{
    LPXLISTNODE pCursor = nullptr;
    int nDays = 0;
    CDate last;
    for (pCursor = m_lstFixtures.GetHead(); pCursor; pCursor = pCursor->pNext) {
        const auto* pFixture = static_cast<const CDivisionFixturesDatabase*>(pCursor->pData);
        if (EndsFixtureWalk(*pFixture, date, nDirection, bIncludePlayOffs))
            break;
        // Two matches on one date count as one day. Comparing with the last date alone is enough
        // because equal dates stand next to each other in the sorted list.
        if (pFixture->IsClubInvolved(idClub) && pFixture->GetDate() != last) {
            ++nDays;
            last = pFixture->GetDate();
        }
    }
    return nDays;
}

// Lets a caller go on from one date to a later one without starting over. The cursor is left on
// the first fixture not yet passed, and the result is the number of the club's fixtures passed in
// this call less one, so -1 means none. A null cursor starts at the head, and that includes one
// that has run off the end. It is a node of the list and must not be kept across FreeFixtures.
int CDivisionDatabase::AdvanceFixtureCursor(const CDate& date, ID_CLUB idClub, LPXLISTNODE& pCursor, int nDirection,
                                            bool bIncludePlayOffs) const
{
    int nPassed = 0;
    if (!pCursor)
        pCursor = m_lstFixtures.GetHead();
    for (; pCursor; pCursor = pCursor->pNext) {
        const auto* pFixture = static_cast<const CDivisionFixturesDatabase*>(pCursor->pData);
        if (EndsFixtureWalk(*pFixture, date, nDirection, bIncludePlayOffs))
            break;
        if (pFixture->IsClubInvolved(idClub))
            ++nPassed;
    }
    return nPassed - 1;
}

// The first hit is the earliest, since the list is in date order. A match on the date itself does
// not count, and next is left alone when nothing is found.
bool CDivisionDatabase::GetNextFixtureDateForClub(ID_CLUB idClub, const CDate& date, CDate& next) const
{
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->GetDate() > date && p->IsClubInvolved(idClub)) {
            next = p->GetDate();
            return true;
        }
    return false;
}

// Walks back from the tail, so the first hit is the latest match before the date. The two pointers
// may be null, and no output is written when the result is false.
bool CDivisionDatabase::GetPreviousFixtureForClub(ID_CLUB idClub, const CDate& date, CDate& previous, int* pnKind,
                                                  CDivisionFixturesDatabase** ppFixture) const
{
    for (LPXLISTNODE pNode = m_lstFixtures.GetTail(); pNode; pNode = pNode->pPrev) {
        auto* p = static_cast<CDivisionFixturesDatabase*>(pNode->pData);
        if (p->GetDate() < date && p->IsClubInvolved(idClub)) {
            previous = p->GetDate();
            if (pnKind)
                *pnKind = p->GetRound();
            if (ppFixture)
                *ppFixture = p;
            return true;
        }
    }
    return false;
}

// Gives the earlier of the next league match and the next friendly that involves a club of this
// division. Both lists must be in date order, because each search ends at its first hit.
bool CDivisionDatabase::GetNextMatchDate(const CDate& date, const CXList& cupFixtures, CDate& next) const
{
    CDate best;
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->GetDate() > date) {
            best = p->GetDate();
            break;
        }
    for (const CCupFixturesDatabase* p : cupFixtures.Items<CCupFixturesDatabase>()) {
        if (p->GetDate() <= date || p->GetKind() != CCupFixturesDatabase::KIND_FRIENDLY)
            continue;
        if (GetClubFromID(p->GetHomeClubID()) || GetClubFromID(p->GetAwayClubID())) {
            // A value of 0 means no league match was found, in which case the friendly is taken
            // whatever its date.
            if (best.GetValue() == 0 || p->GetDate() < best)
                best = p->GetDate();
            break;
        }
    }
    if (best.GetValue() == 0)
        return false;
    next = best;
    return true;
}

// Window 0 looks back, 1 looks ahead and 2 does both: for the 10th and two days that is the 8th to
// the 10th, the 10th to the 12th, or the 8th to the 12th. The earliest match in the window is
// taken, not the nearest. The result is the opponent's ID, or -1 when there is no match.
int CDivisionDatabase::GetFixtureOpponent(ID_CLUB idClub, const CDate& date, int nDays, int nWindow,
                                          CDivisionFixturesDatabase** ppFixture) const
{
    const CDate from(date.GetValue(), nWindow == 1 ? 0 : -nDays);
    const CDate to(date.GetValue(), nWindow == 0 ? 0 : nDays);
    for (CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        if (p->GetDate() > to)
            break;
        if (p->GetDate() < from || !p->IsClubInvolved(idClub))
            continue;
        if (ppFixture)
            *ppFixture = p;
        return p->GetHomeClubID() == idClub ? p->GetAwayClubID() : p->GetHomeClubID();
    }
    return -1;
}

bool CDivisionDatabase::GetLastFixtureDate(CDate& date) const
{
    LPXLISTNODE pTail = m_lstFixtures.GetTail();
    if (!pTail)
        return false;
    date = static_cast<const CDivisionFixturesDatabase*>(pTail->pData)->GetDate();
    return true;
}

// Finds the other leg of a play-off: the same two clubs with the grounds exchanged. Only play-off
// fixtures are considered as the answer, so a league return match is not reported.
CDivisionFixturesDatabase* CDivisionDatabase::GetReverseFixture(const CDivisionFixturesDatabase* pFixture) const
{
    if (!pFixture)
        return nullptr;
    for (LPXLISTNODE pNode = m_lstFixtures.GetTail(); pNode; pNode = pNode->pPrev) {
        auto* p = static_cast<CDivisionFixturesDatabase*>(pNode->pData);
        if (p != pFixture && p->GetRound() == DIVISION_FIXTURE_PLAYOFF &&
            p->GetHomeClubID() == pFixture->GetAwayClubID() && p->GetAwayClubID() == pFixture->GetHomeClubID())
            return p;
    }
    return nullptr;
}

CDivisionFixturesDatabase* CDivisionDatabase::FindFixtureByMatchNumber(uint32_t dwNumber) const
{
    for (CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->GetFixtureID() == dwNumber)
            return p;
    return nullptr;
}

int CDivisionDatabase::GetTotalFixtureCount() const
{
    if (m_lstFixtures.IsEmpty())
        return 0;
    const int nClubs = GetClubCount();
    // The league part is calculated, not counted: 20 clubs with two meetings give 20 * 19 / 2 * 2
    // = 380. The halving is exact because one of two neighbouring numbers is even. Play-offs are
    // then counted from the list.
    int nTotal = nClubs * (nClubs - 1) / 2 * GetMeetings();
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->GetRound() == DIVISION_FIXTURE_PLAYOFF)
            ++nTotal;
    return nTotal;
}

// The IDs must differ, since one club given twice would match any of its fixtures. The earliest
// played match wins. The 64-bit result keeps -1 apart from every 32-bit fixture number.
int64_t CDivisionDatabase::FindPlayedFixtureBetween(ID_CLUB idClub1, ID_CLUB idClub2, CDate& date) const
{
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->IsClubInvolved(idClub1) && p->IsClubInvolved(idClub2) && idClub1 != idClub2 &&
            p->GetHomeGoals() < CDivisionFixturesDatabase::GOALS_UNPLAYED) {
            date = p->GetDate();
            return p->GetFixtureID();
        }
    return -1;
}

// Returns the opponent's ID, or -1 with the outputs untouched when no match lies ahead. Each of
// the three pointers may be null.
int CDivisionDatabase::GetNextLeagueFixture(ID_CLUB idClub, uint8_t* pbyHome, uint8_t* pbyCompetition,
                                            CDate* pDate) const
{
    const CDate today = Today();
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        // Today's match already played is behind the club, not ahead.
        if (p->GetDate() < today || !p->IsClubInvolved(idClub) || p->IsPlayed())
            continue;
        const bool bHome = p->GetHomeClubID() == idClub;
        if (pbyHome)
            *pbyHome = bHome ? 1 : 0;
        if (pbyCompetition)
            *pbyCompetition = CUP_NUMBER_NONE;
        if (pDate)
            *pDate = p->GetDate();
        return bHome ? p->GetAwayClubID() : p->GetHomeClubID();
    }
    return -1;
}

// An offset of -1 gives the division above and 1 the one below: from number 2 they lead to numbers
// 1 and 3. The result is null when no division of the country has that number.
CDivisionDatabase* CDivisionDatabase::GetNeighbourDivision(int nOffset) const
{
    if (!m_pCountry)
        return nullptr;
    for (CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>())
        if (pDivision->m_byDivisionNumber == m_byDivisionNumber + nOffset)
            return pDivision;
    return nullptr;
}

// ---- television ----

int CDivisionDatabase::GetTelevisedCount(ID_CLUB idClub) const
{
    // A club gets an entry only once a match of it has been counted, so a missing entry means 0.
    for (const auto& entry : m_TelevisedCounts)
        if (entry.first == idClub)
            return entry.second;
    return 0;
}

void CDivisionDatabase::PayTelevisionMoney(CClubDatabase* pHome, CClubDatabase* pAway)
{
    BookClubMoney(pHome, GetTelevisionFee(*this, true), FINANCE_TELEVISION_AND_LEVEL);
    BookClubMoney(pAway, GetTelevisionFee(*this, false), FINANCE_TELEVISION_AND_LEVEL);
}

// Changes nothing and returns false when the television date is not after today. The fixture keeps
// its position in the list, so the caller has to sort once it has finished moving.
bool CDivisionDatabase::MoveFixtureForTelevision(CDivisionFixturesDatabase* pFixture)
{
    if (!pFixture)
        return false;
    const CDate moved = GetTelevisionDate(*this, pFixture->GetDate());
    if (moved <= Today())
        return false;
    pFixture->SetDate(moved);
    // The counting works on copies of the three members, so its results are written back below.
    TELEVISIONSTATE state{m_TelevisedCounts, m_byTelevisedAverage, m_LastTelevisionMove};
    CountTelevisedMatch(*this, state, pFixture->GetHomeClubID(), moved);
    m_TelevisedCounts = std::move(state.counts);
    m_byTelevisedAverage = state.byAverage;
    m_LastTelevisionMove = state.lastMove;
    // The next match date is only ever brought forward here; a value of 0 means none was known.
    if (m_NextMatchDate.GetValue() == 0 || moved < m_NextMatchDate)
        m_NextMatchDate = moved;
    if (moved < m_SeasonStart)
        m_SeasonStart = moved;
    return true;
}

void CDivisionDatabase::PickTelevisedMatches()
{
    const CDate today = Today();
    int nMonth = today.GetMonth() + 1;
    int nYear = today.GetYear();
    // Matches are chosen for the month after today's, so in December the choice is for January of
    // the following year.
    if (nMonth > 12) {
        nMonth = 1;
        ++nYear;
    }
    // The choice comes back as indices, which are used on this vector. It must therefore hold the
    // fixtures in the same order as the views from GetTelevisionFixtures.
    std::vector<CDivisionFixturesDatabase*> fixtures;
    for (CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        fixtures.push_back(p);
    // The choice is made on copies; each chosen fixture is then paid for and
    // moved, which counts it the same way.
    std::vector<TELEVISIONFIXTURE> views = GetTelevisionFixtures(*this);
    TELEVISIONSTATE state{m_TelevisedCounts, m_byTelevisedAverage, m_LastTelevisionMove};
    for (size_t i : ChooseTelevisedFixtures(*this, views, state, CDate::Pack(nYear, nMonth, 0), today)) {
        CDivisionFixturesDatabase* pFixture = fixtures[i];
        PayTelevisionMoney(GetClubFromID(pFixture->GetHomeClubID()), GetClubFromID(pFixture->GetAwayClubID()));
        MoveFixtureForTelevision(pFixture);
    }
    // One sort after the last move is enough, since the loop reaches the fixtures through the
    // vector and not by their order in the list.
    SortFixturesByDate();
}

// ---- targets and payments ----

void CDivisionDatabase::SetClubTargetBands()
{
    if (m_byKind != DIVISION_KIND_LEAGUE)
        return;
    std::vector<CClubDatabase*> clubs;
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        clubs.push_back(pClub);
    // The weakest clubs come first, and clubs with equal sums keep their table order. The bytes
    // are added as ints, so the sum cannot wrap round.
    std::stable_sort(clubs.begin(), clubs.end(), [](const CClubDatabase* a, const CClubDatabase* b) {
        return a->m_byReputation + a->m_bySupportLevel < b->m_byReputation + b->m_bySupportLevel;
    });
    // Of 22 clubs the weakest 5 get kind 4, the next 11 get kind 3 and the strongest 6 get kind 0
    // in division 1 or kind 5 elsewhere. What the divisions round off falls to the strongest
    // group.
    const size_t nQuarter = clubs.size() / 4;
    const size_t nMiddle = clubs.size() / 2;
    for (size_t i = 0; i < clubs.size(); ++i) {
        if (i < nQuarter)
            clubs[i]->SetTargetKind(4);
        else if (i < nQuarter + nMiddle)
            clubs[i]->SetTargetKind(3);
        else
            clubs[i]->SetTargetKind(m_byDivisionNumber == 1 ? 0 : 5);
    }
}

// The table is sorted first, because a club's place is simply its position in the walk. Each club
// takes the first case that fits, so the champions get their own letter and not the one for
// promotion as well.
void CDivisionDatabase::AnnounceTableZones()
{
    // Only human managers hear of the zones; a manager relegated into the
    // pool below the leagues loses his job.
    SortLeagueTable(false);
    const CDivisionDatabase* pAbove = GetNeighbourDivision(-1);
    const CDivisionDatabase* pBelow = GetNeighbourDivision(1);
    int nPlace = 0;
    const int nClubs = GetClubCount();
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>()) {
        ++nPlace;
        if (nPlace == 1)
            pClub->AddNewsItem(NEWS_CHAMPIONS);
        else if (nPlace <= m_byPromotionZone) {
            if (!GetLinkedClub(pClub, 1))
                if (CNewsItem* pItem = pClub->AddNewsItem(NEWS_PROMOTED))
                    pItem->SetSlot(NEWS_SLOT_DIVISION, pAbove ? pAbove->m_byDivisionId : m_byDivisionId);
        }
        else if (nPlace > nClubs - m_byRelegationZone && pBelow) {
            // With 22 clubs and a zone of 3 this is reached by places 20 to 22. The kind of the
            // division below decides between a letter and the loss of the job.
            if (pBelow->m_byKind == DIVISION_KIND_LEAGUE) {
                if (CNewsItem* pItem = pClub->AddNewsItem(NEWS_RELEGATED))
                    pItem->SetSlot(NEWS_SLOT_DIVISION, pBelow->m_byDivisionId);
            }
            else if (pBelow->m_byKind == DIVISION_KIND_BOTTOM_OTHER && pClub->m_wManagerId != 0 &&
                     m_pDatabaseHandler) {
                // The save game is found through the club, so it is fetched before the manager is
                // sacked. It is null when the manager is not a human, who is then sacked without
                // the two steps for the human's record.
                CSaveGame* pHuman = m_pDatabaseHandler->GetSaveGameForClub(pClub);
                if (pHuman)
                    pHuman->SetLeaveReason(NEWS_FELL_OUT_OF_LEAGUE);
                m_pDatabaseHandler->SackManager(pClub->m_wManagerId, true);
                // A human leaves his record's club too, so that he does not
                // go on running a club that has sacked him.
                if (pHuman)
                    pHuman->LeaveClub();
            }
        }
    }
}

// The rate is multiplied by nCount, so a count of 3 pays 91206 in division 1. Numbers outside 1 to
// 4 have no rate and give 0.
int32_t CDivisionDatabase::GetPaymentPerClub(int nDivisionNumber, int nCount)
{
    switch (nDivisionNumber) {
    case 1:
        return nCount * 30402;
    case 2:
        return nCount * 7250;
    case 3:
        return nCount * 5000;
    case 4:
        return nCount * 3350;
    default:
        return 0;
    }
}

void CDivisionDatabase::ApplyLevelPayments(int nCount)
{
    // An amount of 0 ends the method here, so a division without a payment sends no letters
    // either.
    const int32_t nAmount = GetPaymentPerClub(nCount);
    if (nAmount == 0)
        return;
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>()) {
        // Each club is booked the full amount; it is not shared out among them.
        BookClubMoney(pClub, nAmount, FINANCE_TELEVISION_AND_LEVEL);
        // The human hears of it from his commercial manager, who keeps the
        // books; a club without one has the letter signed by the post.
        if (CNewsItem* pItem = pClub->AddNewsItem(NEWS_LEVEL_PAYMENT))
            if (const CStaffDatabase* pBooks = pClub->GetFirstStaffOfKind(CLUB_STAFF_KIND_COMMERCIAL))
                pItem->SetSlot(NEWS_SLOT_STAFF, pBooks->GetId());
    }
}
