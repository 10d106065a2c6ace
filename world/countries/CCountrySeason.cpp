// The country's work across its divisions: season dates and blocked periods,
// referees, the scenario club, the league fixtures and level payments, cup
// winners and the season records.
#include "world/countries/CCountryDatabase.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/PersonOwners.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CountryCalendars.h"
#include "platform/Random.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "world/people/CNameGenerator.h"
#include "world/people/NationalityTable.h"

namespace {

// Offset of the key byte of a 232-byte season record.

CClubDatabase* RandomClubOf(const CDivisionDatabase* pDivision)
{
    // A missing division is treated like an empty one. The early return also keeps the modulo
    // below from dividing by zero.
    const int nClubs = pDivision ? pDivision->m_lstClubsByTable.GetCount() : 0;
    if (nClubs == 0)
        return nullptr;
    return static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetAt(plat::rand() % nClubs)->pData);
}

// Weeks are counted from 1, so an unset or negative week falls back to the first: 0 gives 1, while
// 3 stays 3.
int WeekOrFirst(int nWeek)
{
    return nWeek > 0 ? nWeek : 1;
}

}  // namespace

// ---- blocked periods and the transfer window ----

bool CCountryDatabase::IsDateBlocked(const CDate& date) const
{
    // Every kind of period blocks a date here, and both its first and its last day count as
    // blocked.
    for (int i = 0; i < m_nCalendarPeriods; ++i)
        if (date >= m_pCalendarStart[i] && date <= m_pCalendarEnd[i])
            return true;
    return false;
}

// Open unless a closed period covers today, first and last day included. Open periods carry no
// weight in this scan, so a closed one decides even where an open one overlaps it;
// GetTransferWindowState settles such an overlap by array order instead.
bool CCountryDatabase::IsTransferWindowOpenToday() const
{
    const CDate today = GameDate();
    for (int i = 0; i < m_nCalendarPeriods; ++i)
        if (m_pCalendarKinds[i] == CALENDAR_PERIOD_TRANSFERS_CLOSED && today >= m_pCalendarStart[i] &&
            today <= m_pCalendarEnd[i])
            return false;
    return true;
}

// The first transfer period in the array that covers today decides, and periods of other kinds are
// passed over. With no such period the window counts as open. pEndDate may be null and is written
// only with a false answer, so a caller must not read it after true.
bool CCountryDatabase::GetTransferWindowState(CDate* pEndDate) const
{
    const CDate today = GameDate();
    for (int i = 0; i < m_nCalendarPeriods; ++i) {
        if (today < m_pCalendarStart[i] || today > m_pCalendarEnd[i])
            continue;
        if (m_pCalendarKinds[i] == CALENDAR_PERIOD_TRANSFERS_OPEN)
            return true;
        if (m_pCalendarKinds[i] == CALENDAR_PERIOD_TRANSFERS_CLOSED) {
            if (pEndDate)
                *pEndDate = m_pCalendarEnd[i];
            return false;
        }
    }
    return true;
}

// ---- referees ----

int CCountryDatabase::GenerateReferees(uint16_t& wNextRefereeID)
{
    const NATIONALITYROW* pRow = m_pDatabaseHandler ? m_pDatabaseHandler->Names().GetNationalityRow(m_byID) : nullptr;
    if (!pRow) {
        DebugLog(0, "[CCountryDatabase::GenerateReferees] %s has no name pools: no referees", m_szName);
        return 0;
    }
    // One referee for every two clubs, rounded down: 45 clubs give 22, and a single club gives
    // none.
    const int nReferees = GetClubCount() / 2;
    for (int i = 0; i < nReferees; ++i) {
        const char* pszFirst = m_pDatabaseHandler->Names().DrawFirstName(*pRow);
        const char* pszLast = m_pDatabaseHandler->Names().DrawLastName(*pRow);
        // A surname that is missing or not in the dictionary is logged, but the referee is still
        // made, so the returned count matches the number added.
        uint32_t dwLast = 0;
        if (!pszLast || !m_pDatabaseHandler->Names().FindName(NAMEDICTIONARY_LAST, pszLast, dwLast))
            DebugLog(1, "Last Name %s not found in CCountryDatabase::GenerateReferees!", pszLast ? pszLast : "");
        auto* pReferee = new CRefereeDatabase;
        // The counter belongs to the caller and is taken by reference, so the numbering runs on
        // from one country to the next. Just the first letter of the first name is passed on, or a
        // zero byte when none was drawn.
        pReferee->Set(wNextRefereeID++, pszFirst && *pszFirst ? *pszFirst : '\0', dwLast);
        pReferee->SetAttributes(pRow->byNationality, m_byID, 0, 0);
        AddReferee(pReferee);
    }
    return nReferees;
}

// Runs both from DoSeasonClose at the turn of a season and from
// CCountrySeasonSteps::StartLeagueSeasons.
void CCountryDatabase::StartRefereesNewSeason()
{
    for (CRefereeDatabase* pReferee : m_lstReferees.Items<CRefereeDatabase>())
        pReferee->StartNewSeason();
}

void CCountryDatabase::ClearEuropeanRefereeAssignments()
{
    for (CRefereeDatabase* pReferee : m_lstReferees.Items<CRefereeDatabase>())
        pReferee->RemoveEuropeanAssignments();
}

// ---- scenario club ----

CClubDatabase* CCountryDatabase::GetScenarioClub(int nScenario, const CEuropeanCupDatabase* pEuropean) const
{
    // Looks a division up by its stored number rather than by its place in the list, and gives
    // null when no division carries that number.
    auto divisionNumbered = [this](int nNumber) -> CDivisionDatabase* {
        for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
            if (pDivision->m_byDivisionNumber == nNumber)
                return pDivision;
        return nullptr;
    };
    if (nScenario < 0 || nScenario > 7) {
        DebugLog(1, "[CCountryDatabase::GetScenarioClub] Unhandled SCENARIO_?");
        return nullptr;
    }
    CDivisionDatabase* pDivision = nullptr;
    if (nScenario == 2) {
        // The lowest league division: the last, or the one above a pool.
        LPXLISTNODE pNode = m_lstDivisions.GetTail();
        // At most one step back is taken from the tail. A country whose sole division is not a
        // league ends up with null here, which the club count below turns into a logged failure.
        if (pNode && static_cast<CDivisionDatabase*>(pNode->pData)->m_byKind != DIVISION_KIND_LEAGUE)
            pNode = pNode->pPrev;
        pDivision = pNode ? static_cast<CDivisionDatabase*>(pNode->pData) : nullptr;
    }
    else
        pDivision = divisionNumbered(nScenario == 6 ? 2 : 1);
    // This check also stands in front of scenario 7, although its club comes from the European
    // pending list: the country's division 1 must hold clubs there too.
    const int nClubs = pDivision ? pDivision->m_lstClubsByTable.GetCount() : 0;
    if (nClubs == 0) {
        DebugLog(1, "[CCountryDatabase::GetScenarioClub] %s has no clubs in the start division", m_szName);
        return nullptr;
    }
    // One of the two bottom clubs of the table: with 20 clubs the index is 19 or 18. A lone club
    // is taken without a draw, as index -1 would otherwise be possible.
    if (nScenario == 1) {
        const int nIndex = nClubs - 1 - (nClubs > 1 ? plat::rand() % 2 : 0);
        return static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetAt(nIndex)->pData);
    }
    // Scenarios 0 and 3 to 5 draw from division 1, scenario 2 from the lowest league and scenario
    // 6 from division 2.
    if (nScenario != 7)
        return RandomClubOf(pDivision);

    // A club of this country waiting to enter the second European cup.
    const CXList* pPending = pEuropean ? pEuropean->GetPendingList(CUP_KIND_0) : nullptr;
    std::vector<CClubDatabase*> entrants;
    if (pPending)
        for (const CUPENTRY* pEntry : pPending->Items<CUPENTRY>())
            if (CClubDatabase* pClub = IsClubOfCountry(static_cast<ID_CLUB>(pEntry->dwClub)))
                entrants.push_back(pClub);
    if (entrants.empty()) {
        DebugLog(1, "[CCountryDatabase::GetScenarioClub] %s has no club waiting for the European cup", m_szName);
        return nullptr;
    }
    // The draw runs over the country's places and is then wrapped onto the clubs found. With 3
    // places and 2 clubs, steps 0, 1 and 2 pick clubs 0, 1 and 0. Without any places the first
    // club is taken.
    const int nPlaces = GetCupByes(COUNTRY_BYES_KAVOCUP2) + GetCupByes(COUNTRY_BYES_KAVOCUP1);
    const int nStep = nPlaces > 0 ? plat::rand() % nPlaces : 0;
    return entrants[static_cast<size_t>(nStep) % entrants.size()];
}

// ---- fixtures ----

int CCountryDatabase::GetNextFixtureForClub(const CDivisionDatabase* pDivision, ID_CLUB idClub, uint8_t* pbyHome,
                                            uint8_t* pbyCompetition, CDate* pDate) const
{
    // Answers the opponent's club number, or -1 when neither league nor cup has a fixture left for
    // the club. The league's answer goes into locals first, so the caller's outputs stay untouched
    // until the earlier of the two fixtures is known. Each output pointer may be null.
    uint8_t byLeagueHome = 0, byLeagueCompetition = 0;
    CDate leagueDate;
    const int nLeague =
        pDivision ? pDivision->GetNextLeagueFixture(idClub, &byLeagueHome, &byLeagueCompetition, &leagueDate) : -1;

    const CDate today = GameDate();
    const CCupFixturesDatabase* pCup = nullptr;
    // The search stops at the first unplayed match from today on, which is the club's next one
    // because the list runs in date order; IsClubFreeOfCupFixture leans on the same order.
    for (const CCupFixturesDatabase* p : m_lstCupFixtures.Items<CCupFixturesDatabase>())
        if (p->GetDate() >= today && p->IsClubInvolved(idClub) && !p->IsPlayed()) {
            pCup = p;
            break;
        }
    // The cup match must be strictly earlier to win, so on an equal date the league fixture is
    // reported.
    if (pCup && (nLeague < 0 || pCup->GetDate() < leagueDate)) {
        const bool bHome = pCup->GetHomeClubID() == idClub;
        if (pbyHome)
            *pbyHome = bHome ? 1 : 0;
        // A fixture without a cup attached still yields its kind, worked out from its cup number.
        if (pbyCompetition)
            *pbyCompetition = pCup->GetCup() ? pCup->GetCup()->byKind
                                             : static_cast<uint8_t>(CDomesticCupsDatabase::GetKindFromCupNumber(
                                                   pCup->GetCupNumber()));
        if (pDate)
            *pDate = pCup->GetDate();
        return bHome ? pCup->GetAwayClubID() : pCup->GetHomeClubID();
    }
    if (nLeague < 0)
        return -1;
    if (pbyHome)
        *pbyHome = byLeagueHome;
    if (pbyCompetition)
        *pbyCompetition = byLeagueCompetition;
    if (pDate)
        *pDate = leagueDate;
    return nLeague;
}

// The scan stops at the first fixture after the date, so the cup fixtures must stay in ascending
// date order; a match filed out of order could be missed.
bool CCountryDatabase::IsClubFreeOfCupFixture(const CDate& date, ID_CLUB idClub) const
{
    for (const CCupFixturesDatabase* p : m_lstCupFixtures.Items<CCupFixturesDatabase>()) {
        if (p->GetDate() > date)
            break;
        if (p->GetDate() == date && p->IsClubInvolved(idClub))
            return false;
    }
    return true;
}

void CCountryDatabase::GenerateLeagueFixtures()
{
    // The calendar dates are rebuilt from the current season before the divisions run, so the
    // blocked periods are already in place when the league matches are made.
    BuildCalendarDates();
    ScheduleBlockedPeriodEvents();
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        pDivision->GenerateLeagueFixtures();
}

void CCountryDatabase::SetClubTargetBands()
{
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        pDivision->SetClubTargetBands();
}

// ---- season dates and level ----

void CCountryDatabase::CalculateSeasonDates()
{
    // The country's season spans its divisions, from the earliest valid start to the latest valid
    // end. Divisions of kind DIVISION_KIND_BOTTOM_OTHER have no say in it. A start value of 0
    // means that none has been found yet.
    CDate start, end;
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        if (pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER)
            continue;
        if (pDivision->m_SeasonStart.IsValid() && (start.GetValue() == 0 || pDivision->m_SeasonStart < start))
            start = pDivision->m_SeasonStart;
        if (pDivision->m_SeasonEnd.IsValid() && pDivision->m_SeasonEnd > end)
            end = pDivision->m_SeasonEnd;
    }
    const CCountryDatabase* pFirst = GetFirstCountry(m_pDatabaseHandler);
    if (!start.IsValid() || !end.IsValid() || end < start) {
        // Without a usable span the country borrows the first country's dates, so that country has
        // to be worked out beforehand. If it has none either, the function returns with the
        // members as they were.
        if (pFirst && pFirst != this && pFirst->GetSeasonStartDate().IsValid()) {
            start = pFirst->GetSeasonStartDate();
            end = pFirst->GetLeagueEndDate();
        }
        else {
            DebugLog(1, "[CCountryDatabase::CalculateSeasonDates] %s has no season dates", m_szName);
            return;
        }
    }
    m_SeasonStart = start;
    m_LeagueEnd = end;
}

void CCountryDatabase::SetSeasonDates(int nYear)
{
    const LPXLISTNODE pHead = m_lstDivisions.GetHead();
    if (!pHead) {
        DebugLog(1, "[CCountryDatabase::SetSeasonDates] %s has no divisions", m_szName);
        return;
    }
    const auto* pFirst = static_cast<const CDivisionDatabase*>(pHead->pData);
    const int nStartMonth = pFirst->GetStartMonth();
    const int nEndMonth = pFirst->GetEndMonth();
    // Either way a season ends in nYear + 1 unless both months are equal. With nYear 2000, August
    // to May runs from 2000 to 2001, while March to November lies wholly in 2001. Equal months
    // keep both ends in nYear.
    const int nStartYear = nYear + (nEndMonth > nStartMonth ? 1 : 0);
    const int nEndYear = nStartYear + (nStartMonth > nEndMonth ? 1 : 0);
    m_SeasonStart.SetNthWeekday(nStartMonth, nStartYear, pFirst->m_bySeasonWeekday, WeekOrFirst(GetSetting(1)));
    m_LeagueEnd.SetNthWeekday(nEndMonth, nEndYear, pFirst->m_bySeasonWeekday, WeekOrFirst(GetSetting(2)));
    // Each division uses its own months, weekday and weeks, but the years worked out from the
    // first division. A division whose season crosses the new year differently from the first
    // would not fit this scheme.
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        pDivision->m_SeasonStart.SetNthWeekday(pDivision->GetStartMonth(), nStartYear, pDivision->m_bySeasonWeekday,
                                               WeekOrFirst(pDivision->m_byStartWeek));
        pDivision->m_SeasonEnd.SetNthWeekday(pDivision->GetEndMonth(), nEndYear, pDivision->m_bySeasonWeekday,
                                             WeekOrFirst(pDivision->m_byEndWeek));
    }
    // The blocked periods depend on the season, so they are rebuilt once the new dates stand.
    BuildCalendarDates();
}

void CCountryDatabase::ApplyCountryLevel()
{
    const int nLevel = GetCountryLevel();
    // The factors come to 1,650,000 for each level, so level 60 gives 99,000,000.
    m_nBudgetFigure = nLevel * 33 * 625 * 80;
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        pDivision->ApplyLevelPayments(nLevel);
}

// ---- cups and records ----

CClubDatabase* CCountryDatabase::GetCupWinner(int nKind) const
{
    // A winner is reported only once the cup has reached its last round and the deciding match has
    // been played; until then the answer is null. AddSeasonRecord uses this as its test for a
    // finished cup.
    const CUP* pCup = m_pDomesticCups->GetCup(nKind);
    if (!pCup || pCup->byRound < pCup->byRounds)
        return nullptr;
    const CUPTIE* pFinal = pCup->GetTie(0);
    if (!pFinal)
        return nullptr;
    // A final over two matches is decided by the second; a second match number of 0 means a single
    // match.
    const uint32_t dwDeciding = pFinal->dwSecondMatch != 0 ? pFinal->dwSecondMatch : pFinal->dwFirstMatch;
    const CCupFixturesDatabase* pFixture = FindCupFixture(dwDeciding);
    // byWinner cannot show an undecided final, since 0 reads as the home club and anything else as
    // the away club. The goals of the deciding match are therefore checked first.
    if (!pFixture || pFixture->GetHomeGoals() == CCupFixturesDatabase::GOALS_UNPLAYED)
        return nullptr;
    return IsClubOfCountry(pFinal->byWinner == 0 ? pFinal->wHomeClub : pFinal->wAwayClub);
}

void CCountryDatabase::DoDomesticByesFromEuropeanPending(const CEuropeanCupDatabase* pEuropean)
{
    if (!pEuropean)
        return;
    // The two clubs of the super cup play their own fixtures.
    auto isSuperCupClub = [pEuropean](ID_CLUB idClub) {
        // A super cup club may still be waiting in the pending list or may already have been drawn
        // into the tie, so both places are searched.
        if (pEuropean->IsClubPending(CUP_KIND_SUPER, idClub))
            return true;
        const CUP* pSuper = pEuropean->GetCup(CUP_KIND_SUPER);
        const CUPTIE* pTie = pSuper ? pSuper->GetTie(0) : nullptr;
        return pTie && (pTie->wHomeClub == idClub || pTie->wAwayClub == idClub);
    };
    for (int nKind : {CUP_KIND_0, CUP_KIND_1}) {
        const ITEMCUPSTRUCTUREINFORMATION* pDefinition = m_pDomesticCups->GetDefinition(nKind);
        const ITEMCUPENTRYRULE* pRules = m_pDomesticCups->GetCupStructure(nKind);
        if (!pDefinition || !pRules)
            continue;
        for (int nRow = 0; nRow < pDefinition->byRounds; ++nRow) {
            const ITEMCUPENTRYRULE& rule = pRules[nRow];
            // Just the entry rows with code 1 are filled from the European entrants; each has its
            // own count of places.
            if (rule.byEntryCode5 != 1)
                continue;
            const int nNeeded = rule.byEntryCount;
            int nAdded = 0;
            // Divisions are walked in list order and clubs in table order, so when places are
            // short the clubs met first get them.
            for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
                for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                    const ID_CLUB idClub = pClub->m_wClubId;
                    if (!(pEuropean->IsClubPending(CUP_KIND_0, idClub) || pEuropean->IsClubPending(CUP_KIND_1, idClub)) ||
                        isSuperCupClub(idClub))
                        continue;
                    if (nAdded >= nNeeded) {
                        DebugLog(2, "DoDomesticByesFromEuropeanPending Added %d Needed %d, but trying to add another",
                                 nAdded, nNeeded);
                        // This leaves the current division only. The count stays at its limit, so
                        // later divisions add nobody either, though each may log the message
                        // again.
                        break;
                    }
                    // The entry is filed under the row number plus 2, so row 0 files its clubs
                    // under 2.
                    m_pDomesticCups->AddPending(nKind, idClub, nRow + 2, REASON_DOMESTIC_CUP);
                    ++nAdded;
                    DebugLog(2, "+++++ Domestic bye from European Cup - %s %d", pClub->GetName(),
                             pDivision->m_byDivisionNumber);
                }
        }
    }
}

const uint8_t* CCountryDatabase::FindSeasonRecord(uint8_t byKey) const
{
    for (const uint8_t* pRecord : m_lstLargeRecords.Items<uint8_t>())
        if (pRecord[country_archive::kKey] == byKey)
            return pRecord;
    return nullptr;
}

void CCountryDatabase::UnpackCalendarCode(uint32_t dwCode, int& nLow, int& nMiddle, int& nFlag)
{
    // Bits 0 to 3 are the low part, bits 5 to 9 the middle and bit 16 the flag; the other bits are
    // not read. For example, 0x10065 gives 5, 3 and 1.
    nLow = static_cast<int>(dwCode & 0x0F);
    nMiddle = static_cast<int>((dwCode >> 5) & 0x1F);
    nFlag = static_cast<int>((dwCode >> 16) & 1);
}

// Picks the largest ground in the country that is home to neither club, for a match on neutral
// ground. A club from another country is not found here, so it excludes nothing.
ID_GROUND CCountryDatabase::ChooseGroundForClubs(ID_CLUB idHome, ID_CLUB idAway) const
{
    const CClubDatabase* pHome = IsClubOfCountry(idHome);
    const CClubDatabase* pAway = IsClubOfCountry(idAway);
    const CGroundDatabase* pBest = nullptr;
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
            const CGroundDatabase* pGround = pClub->m_pGround;
            if (!pGround || (pHome && pGround->GetID() == pHome->m_wHomeGroundId) ||
                (pAway && pGround->GetID() == pAway->m_wHomeGroundId))
                continue;
            // Only a larger capacity replaces the choice, so among equal grounds the first one met
            // stays.
            if (!pBest || pGround->GetCapacity() > pBest->GetCapacity())
                pBest = pGround;
        }
    // When no other ground is left, the home club's own ground serves, or 0 if that club is not of
    // this country.
    if (pBest)
        return pBest->GetID();
    return pHome ? pHome->m_wHomeGroundId : 0;
}
