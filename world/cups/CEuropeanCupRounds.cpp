// The European cups in play: moving waiting clubs into the ties, topping up
// short rounds, the mini-league groups of the first cup with their fixtures,
// tables and qualifiers, prize money, winners and the season change.
#include "world/cups/CEuropeanCupDatabase.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/DebugLog.h"
#include "world/cups/CClubCupRun.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/clubs/ClubPayments.h"
#include "platform/Random.h"
#include "world/people/CRefereeDatabase.h"
#include "world/cups/CCupBook.h"

namespace {

constexpr int kPrizeCategory = 56;
constexpr uint8_t kEuropeanFixtureKind = 2;
// Home row v away row of each of the six match days of a group of four.
constexpr int kGroupSchedule[6][2][2] = {
    {{0, 1}, {3, 2}}, {{2, 0}, {3, 1}}, {{0, 3}, {1, 2}},
    {{1, 0}, {2, 3}}, {{3, 0}, {2, 1}}, {{0, 2}, {1, 3}},
};

// A row's played matches of one day added to its line.
void AddDayResults(MINILEAGUEROW& row, const CXList& fixtures, const CDate& date)
{
    for (const CCupFixturesDatabase* pFixture : fixtures.Items<CCupFixturesDatabase>()) {
        // Nothing records which days were counted, so calling this twice for the same day adds its
        // results twice; callers have to pass a day once per row.
        if (pFixture->GetDate() != date || !pFixture->IsPlayed())
            continue;
        // A club that is not at home is taken to be the visitor, so the list may hold only the
        // row's own fixtures.
        const bool bHome = pFixture->GetHomeClubID() == row.dwClub;
        const int nFor = bHome ? pFixture->GetHomeGoals() : pFixture->GetAwayGoals();
        const int nAgainst = bHome ? pFixture->GetAwayGoals() : pFixture->GetHomeGoals();
        if (nFor > nAgainst)
            ++row.byWon;
        else if (nFor == nAgainst)
            ++row.byDrawn;
        else
            ++row.byLost;
        // Held at 255 because the totals are bytes: 254 + 3 would otherwise wrap round to 1.
        row.byGoalsFor = static_cast<uint8_t>(std::min(255, row.byGoalsFor + nFor));
        row.byGoalsAgainst = static_cast<uint8_t>(std::min(255, row.byGoalsAgainst + nAgainst));
    }
}

ID_COUNTRY ClubCountry(const CClubDatabase* pClub)
{
    // A club without a country gives 0, so two such clubs count as compatriots in DrawGroups.
    return pClub && pClub->m_pCountry ? pClub->m_pCountry->GetID() : 0;
}

}  // namespace

int CEuropeanCupDatabase::CountPending(int nKind, int nRound) const
{
    return CountEntriesInRound(GetPendingList(nKind), nRound);
}

bool CEuropeanCupDatabase::IsClubDrawn(int nKind, uint32_t dwClub) const
{
    const CUP* pCup = GetCup(nKind);
    // Only the positions below wClubsDrawn are read; a kind without a cup answers false through
    // the loop condition.
    for (int i = 0; pCup && i < pCup->wClubsDrawn; ++i)
        if (pCup->GetClubInPosition(i) == dwClub)
            return true;
    return false;
}

bool CEuropeanCupDatabase::AddToDraw(int nKind, uint32_t dwClub)
{
    CUP* pCup = GetCup(nKind);
    if (!pCup)
        return false;
    // As positions are filled in pairs, 16 slots are full at 32 clubs. The answer is true then as
    // well, so it does not show that the club was placed.
    if (pCup->wClubsDrawn / 2 >= pCup->wTieSlots)
        return true;
    pCup->PutInPosition(pCup->wClubsDrawn, static_cast<ID_CLUB>(dwClub));
    ++pCup->wClubsDrawn;
    return true;
}

void CEuropeanCupDatabase::DrawRound(int nKind, int nRound)
{
    CUP* pCup = GetCup(nKind);
    CXList* pList = PendingList(nKind);
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(GetDefinition(nKind), nRound);
    if (!pCup || !pList || !pRule)
        return;
    // The places left come from the definition: a round of 32 with 20 clubs already drawn takes 12
    // more.
    const int nFree = static_cast<int>(pRule->wClubs) - pCup->wClubsDrawn;
    TakePendingIntoDraw(*pList, nRound, nFree, m_pDatabaseHandler,
                        [&](uint32_t dwClub) { AddToDraw(nKind, dwClub); });
}

int CEuropeanCupDatabase::AddPendingClubs(int nKind, int nNeeded, int nRound, const CCountryDatabase* pCountry)
{
    if (!m_pDatabaseHandler || nNeeded <= 0)
        return 0;
    // The first divisions in table order: the given country's first, then
    // every country's that is not excluded.
    std::vector<std::vector<ID_CLUB>> tables;
    auto addTable = [&](const CCountryDatabase* pFrom) {
        // The head of the country's division list is its first division; a country without
        // divisions adds no table.
        const auto* pFirst = pFrom && !pFrom->GetDivisions().IsEmpty()
                                 ? static_cast<const CDivisionDatabase*>(pFrom->GetDivisions().GetHead()->pData)
                                 : nullptr;
        if (!pFirst)
            return;
        std::vector<ID_CLUB>& table = tables.emplace_back();
        for (const CClubDatabase* pClub : pFirst->m_lstClubsByTable.Items<CClubDatabase>())
            table.push_back(pClub->m_wClubId);
    };
    if (pCountry)
        addTable(pCountry);
    // The given country was added above without the exclusion test, and is passed over here so
    // that its table does not appear twice.
    for (const CCountryDatabase* pOther : m_pDatabaseHandler->GetCountries().Items<CCountryDatabase>())
        if (pOther != pCountry && pOther->GetEuropeanExclusion() != 1)
            addTable(pOther);
    // The places are shared out: each country in turn gives its best-placed
    // club not yet in Europe, so that no one country's whole division is
    // taken before the next gives any.
    int nAdded = 0;
    // A table's cursor only moves forward, so a club once taken or rejected is not looked at
    // again. With 3 tables and 5 clubs needed, the first pass gives 3 and the second stops after
    // 2.
    std::vector<size_t> next(tables.size(), 0);
    for (bool bAny = true; bAny && nAdded < nNeeded;) {
        // Stays false when a whole pass adds nobody, which means the tables are used up; the
        // answer is then below nNeeded.
        bAny = false;
        for (size_t t = 0; t < tables.size() && nAdded < nNeeded; ++t) {
            std::vector<ID_CLUB>& table = tables[t];
            while (next[t] < table.size()) {
                const ID_CLUB idClub = table[next[t]++];
                // A club still in either cup would be entered twice or play
                // two European ties in one week.
                if (IsClubPending(CUP_KIND_0, idClub) || IsClubPending(CUP_KIND_1, idClub) ||
                    IsClubDrawn(CUP_KIND_0, idClub) || IsClubDrawn(CUP_KIND_1, idClub))
                    continue;
                AddPending(nKind, idClub, nRound, REASON_NOT_ENOUGH_CLUBS);
                ++nAdded;
                bAny = true;
                break;
            }
        }
    }
    return nAdded;
}

// ---- groups ----

bool CEuropeanCupDatabase::DrawGroups(CUP* pCup, const CXList* /*plstReferees*/)
{
    if (!pCup || !m_pDatabaseHandler)
        return false;
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(GetDefinition(pCup->byKind), pCup->byRound);
    // The first entry of pClubsPerDivision serves as the group size, here as in LoadGroups and
    // EnterQualifiedClubs. A round without one is no group round and is refused before the
    // division below.
    const int g = pRule && pRule->pClubsPerDivision ? pRule->pClubsPerDivision[0] : 0;
    if (g <= 0)
        return false;
    const int nClubs = pRule->wClubs;
    const int nGroups = nClubs / g;
    // Groups already in the list are filled rather than added to: EnterQualifiedClubs leaves
    // emptied ones behind when one group stage follows another.
    if (m_lstGroups.IsEmpty())
        for (int i = 0; i < nGroups; ++i)
            AddGroup(g);

    // The draw runs from the last position down. A random club from below k is swapped into k and
    // placed at once, and later steps do not touch k again, so each position is dealt with once.
    // The lower bound of the two counts keeps a short round from reading positions nobody holds.
    for (int k = std::min<int>(nClubs, pCup->wClubsDrawn) - 1; k >= 0; --k) {
        // Position 0 has nothing below it, and the test avoids a remainder by zero.
        const int j = k > 0 ? plat::rand() % k : 0;
        const ID_CLUB idJ = pCup->GetClubInPosition(j);
        const ID_CLUB idK = pCup->GetClubInPosition(k);
        pCup->PutInPosition(j, idK);
        pCup->PutInPosition(k, idJ);
        const ID_CLUB idClub = idJ;
        CClubDatabase* pClub = m_pDatabaseHandler->GetClubFromID(idClub);
        if (!pClub)
            continue;
        // Set before a group is found, so it holds whatever group the club then gets.
        CClubCupRun(*pClub).SetCupSlotStatus(GetCompetitionSlot(pCup->byKind), pCup->byRound, CUP_STAGE_GROUP);
        // The first group with room and no club of the same country, else
        // the first with room.
        MINILEAGUEGROUP* pTarget = nullptr;
        MINILEAGUEGROUP* pAnyRoom = nullptr;
        for (MINILEAGUEGROUP* pGroup : m_lstGroups.Items<MINILEAGUEGROUP>()) {
            if (pGroup->byFilled >= pGroup->bySize)
                continue;
            if (!pAnyRoom)
                pAnyRoom = pGroup;
            bool bSameCountry = false;
            // Only the filled rows hold clubs. If the first group has a club of country 3 and the
            // second one of country 5, another club of country 3 goes to the second, provided that
            // has room.
            for (int r = 0; r < pGroup->byFilled; ++r)
                bSameCountry = bSameCountry ||
                               ClubCountry(m_pDatabaseHandler->GetClubFromID(static_cast<ID_CLUB>(
                                   pGroup->pRows[r].dwClub))) == ClubCountry(pClub);
            if (!bSameCountry) {
                pTarget = pGroup;
                break;
            }
        }
        // With a compatriot in every group that has room, the country rule gives way and the first
        // such group takes the club.
        if (!pTarget)
            pTarget = pAnyRoom;
        if (!pTarget)
            continue;
        // byFilled is both the count and the next free row. The row number a club gets here
        // decides its opponents, because kGroupSchedule names rows.
        pTarget->pRows[pTarget->byFilled++].dwClub = idClub;
        if (pTarget->byFilled < pTarget->bySize)
            continue;

        // A full group gets its six match days of fixtures at once.
        if (pTarget->bySize != 4) {
            DebugLog(1, "[CEuropeanCupDatabase::DrawGroups] Groups of %d have no fixture schedule", pTarget->bySize);
            continue;
        }
        for (int d = 0; d < 6; ++d) {
            CDate date;
            // Rounds count from 1 and GetRound from 0, so a group stage starting at round 3 takes
            // its six dates from indexes 2 to 7. A match day without a date gets no fixtures.
            if (!GetRoundDate(GetRound(pCup->byKind, pCup->byRound - 1 + d), false, date))
                continue;
            const ITEMCUPROUNDINFORMATION* pRound = GetRound(pCup->byKind, pCup->byRound - 1 + d);
            for (const auto& pair : kGroupSchedule[d]) {
                MINILEAGUEROW& home = pTarget->pRows[pair[0]];
                MINILEAGUEROW& away = pTarget->pRows[pair[1]];
                const auto idHome = static_cast<ID_CLUB>(home.dwClub);
                const auto idAway = static_cast<ID_CLUB>(away.dwClub);
                m_pDatabaseHandler->Cups().ClearClubDateForCup(idHome, date);
                m_pDatabaseHandler->Cups().ClearClubDateForCup(idAway, date);
                // The referee is optional: without one the match is still made and only a message
                // is logged.
                CRefereeDatabase* pReferee =
                    m_pDatabaseHandler->Cups().ChooseCupReferee(date, idHome, idAway, true, nullptr);
                if (!pReferee)
                    DebugLog(2, "Out of referees for the European Mini League games");
                auto* pFixture = new CCupFixturesDatabase;
                const uint8_t byVenue = pRound && pRound->pMatchRules ? pRound->pMatchRules->byVenue : 0;
                pFixture->Set(kEuropeanFixtureKind, date, idHome, idAway, m_pDatabaseHandler->TakeNextFixtureID(), 0,
                              0, MakeCupNumberFromKind(pCup->byKind, 0),
                              m_pDatabaseHandler->GenerateFixtureGround(byVenue, idHome, idAway));
                pFixture->SetCup(pCup);
                if (pReferee) {
                    pFixture->SetReferee(pReferee->GetID());
                    pFixture->AttachToReferee(pReferee, REFEREE_ASSIGNMENT_CUP);
                }
                // The schedule has each row at home three times, which exactly fills the three
                // slots of a group of 4. These identifiers are what Save writes, so a match
                // missing here would be missing from a loaded table.
                for (int s = 0; s < pTarget->bySize - 1; ++s)
                    if (home.pHomeMatches[s] == 0) {
                        home.pHomeMatches[s] = pFixture->GetFixtureID();
                        break;
                    }
                // Both clubs' lists point at the same fixture without owning it, and AddDayResults
                // reads it once from each side.
                home.lstFixtures.AddTail(pFixture);
                away.lstFixtures.AddTail(pFixture);
                m_pDatabaseHandler->AddCupFixture(pFixture);
            }
        }
    }
    // Sorted once after all groups are drawn, since the fixtures were added group by group and not
    // in date order.
    m_pDatabaseHandler->SortCupFixtures();
    AppendGroupTables();
    return true;
}

bool CEuropeanCupDatabase::UpdateGroupTables(int nDayCount)
{
    if (!m_pDatabaseHandler || m_lstGroups.IsEmpty())
        return false;
    CDate matchDate = m_pDatabaseHandler->GetGameDate();
    // Goes back to the first day of a run of days: with nDayCount 3 the results counted are those
    // of two days ago. A count of 1 or less means today.
    if (nDayCount > 1)
        matchDate.AddDays(-(nDayCount - 1));
    bool bFinished = true;
    for (MINILEAGUEGROUP* pGroup : m_lstGroups.Items<MINILEAGUEGROUP>()) {
        const MINILEAGUEROW& first = pGroup->pRows[0];
        // Copied before the loop, because the first row is itself raised in it and a live count
        // would shift the test for the rows after it.
        const int nReference = first.byWon + first.byDrawn + first.byLost;
        for (int r = 0; r < pGroup->byFilled; ++r) {
            MINILEAGUEROW& row = pGroup->pRows[r];
            // A row already ahead of the first one has its match counted: if the first row stood
            // at 2 matches, a row at 3 is left alone.
            if (row.byWon + row.byDrawn + row.byLost > nReference)
                continue;
            row.dwDayField = 0;
            AddDayResults(row, row.lstFixtures, matchDate);
        }
        SortGroup(*pGroup);
        for (int r = 0; r < pGroup->byFilled; ++r) {
            const MINILEAGUEROW& row = pGroup->pRows[r];
            // Home and away against each of the others: a group of 4 is finished at 2 * 3 = 6
            // matches a row. One row short in any group keeps the stage open.
            if (row.byWon + row.byDrawn + row.byLost < 2 * (pGroup->bySize - 1))
                bFinished = false;
        }
    }
    AppendGroupTables();
    return bFinished;
}

std::unique_ptr<MINILEAGUEGROUP> CEuropeanCupDatabase::TableAfterDay(const MINILEAGUEGROUP& group, const CDate& day)
{
    // The copy starts with no results and places 1 to n, as the running table did, so ranking it
    // day by day reaches the same order among level clubs.
    auto pTable = std::make_unique<MINILEAGUEGROUP>(group.bySize);
    pTable->byFilled = group.byFilled;
    std::vector<CDate> days;
    for (int r = 0; r < group.byFilled; ++r) {
        pTable->pRows[r].dwClub = group.pRows[r].dwClub;
        // A match between two rows is met in both their lists, so its date turns up twice; the
        // sort and unique below leave one of each. Without that, a day would be counted twice.
        for (const CCupFixturesDatabase* pFixture : group.pRows[r].lstFixtures.Items<CCupFixturesDatabase>())
            if (pFixture->GetDate() <= day)
                days.push_back(pFixture->GetDate());
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    // Ties keep the order an earlier day left them in, so each day is
    // ranked in turn rather than the whole run at once.
    for (const CDate& matchDay : days) {
        // Rows keep their index in the copy, so row r gathers its results from the fixtures of row
        // r in the original.
        for (int r = 0; r < group.byFilled; ++r)
            AddDayResults(pTable->pRows[r], group.pRows[r].lstFixtures, matchDay);
        SortGroup(*pTable);
    }
    return pTable;
}

int CEuropeanCupDatabase::SortGroup(MINILEAGUEGROUP& group)
{
    // A strict comparison: level rows rank above each other in neither direction, so they keep
    // their places. With 10 points each, a goal difference of +4 beats +2; with that level too,
    // more goals scored decides.
    auto ranksAbove = [](const MINILEAGUEROW& a, const MINILEAGUEROW& b) {
        const int nPointsA = 3 * a.byWon + a.byDrawn;
        const int nPointsB = 3 * b.byWon + b.byDrawn;
        if (nPointsA != nPointsB)
            return nPointsA > nPointsB;
        const int nDiffA = a.byGoalsFor - a.byGoalsAgainst;
        const int nDiffB = b.byGoalsFor - b.byGoalsAgainst;
        if (nDiffA != nDiffB)
            return nDiffA > nDiffB;
        return a.byGoalsFor > b.byGoalsFor;
    };
    int nPasses = 0;
    bool bChanged = true;
    // A pass without a swap ends the loop and is counted too, so a group already in order answers
    // 1. The limit of 12 bounds the work whatever the rows hold.
    while (bChanged && nPasses < 12) {
        bChanged = false;
        ++nPasses;
        for (int i = 0; i < group.bySize; ++i)
            for (int j = i + 1; j < group.bySize; ++j) {
                MINILEAGUEROW& a = group.pRows[i];
                MINILEAGUEROW& b = group.pRows[j];
                // Only a pair standing the wrong way round is changed, and by exchanging the two
                // numbers, so the places stay a permutation of 1 to n. The rows must not move,
                // because fixtures and schedule go by row.
                if ((ranksAbove(a, b) && a.byPosition > b.byPosition) ||
                    (ranksAbove(b, a) && b.byPosition > a.byPosition)) {
                    std::swap(a.byPosition, b.byPosition);
                    bChanged = true;
                }
            }
    }
    return nPasses;
}

void CEuropeanCupDatabase::EnterQualifiedClubs(CUP* pCup)
{
    if (!pCup || m_lstGroups.IsEmpty())
        return;
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(GetDefinition(pCup->byKind), pCup->byRound);
    const int g = pRule && pRule->pClubsPerDivision ? pRule->pClubsPerDivision[0] : 0;
    if (g <= 0)
        return;
    // A group stage uses up one round per match day, so with groups of 4 starting at round 3 the
    // next round is 3 + 6 = 9.
    const int nNext = pCup->byRound + 2 * (g - 1);
    const ITEMCUPROUNDINFORMATION* pNext = GetRound(pCup->byKind, nNext - 1);
    // Left before anything is changed when no round follows the stage.
    if (nNext > pCup->byRounds || !pNext)
        return;
    const int nGroups = m_lstGroups.GetCount();
    // The next round's places shared among the groups: 8 ties are 16 places, so 8 groups send 2
    // clubs each. The test for an empty list above also keeps this from dividing by zero.
    const int q = (pNext->byTies * 2) / nGroups;
    // The ties still hold the clubs of the group draw and have to be emptied before the qualifiers
    // are put in from position 0.
    for (int i = 0; i < pCup->wTieSlots; ++i)
        pCup->GetTie(i)->Clear();
    int nPosition = 0;
    const bool bNextIsGroup = pNext->byLegs == CUP_LEGS_GROUP;
    for (MINILEAGUEGROUP* pGroup : m_lstGroups.Items<MINILEAGUEGROUP>())
        for (int r = 0; r < pGroup->byFilled; ++r) {
            const MINILEAGUEROW& row = pGroup->pRows[r];
            // Clubs enter in row order, not by place: with q = 2 the first group fills positions 0
            // and 1, whichever of its two clubs finished on top.
            if (row.byPosition <= q) {
                if (nPosition / 2 < pCup->wTieSlots)
                    pCup->PutInPosition(nPosition++, static_cast<ID_CLUB>(row.dwClub));
            }
            else if (bNextIsGroup && row.byPosition == 3)
                AddPending(CUP_KIND_0, row.dwClub, 4, REASON_KNOCKED_OUT);
        }
    // Emptying the groups has to come after the loop above, which still reads their clubs and
    // places. The rows are put back to the state a new group has, so DrawGroups can fill them
    // again.
    for (MINILEAGUEGROUP* pGroup : m_lstGroups.Items<MINILEAGUEGROUP>()) {
        for (int r = 0; r < pGroup->bySize; ++r) {
            MINILEAGUEROW& row = pGroup->pRows[r];
            row.byWon = row.byDrawn = row.byLost = row.byGoalsFor = row.byGoalsAgainst = 0;
            row.dwClub = 0;
            row.dwDayField = 0;
            row.byOpponents = static_cast<uint8_t>(pGroup->bySize - 1);
            std::fill(row.pHomeMatches, row.pHomeMatches + (pGroup->bySize - 1), 0u);
            // Drops only the links; the fixtures stay in the root's list.
            row.lstFixtures.RemoveAll();
            row.byPosition = static_cast<uint8_t>(r + 1);
        }
        pGroup->byFilled = 0;
    }
    // A following group stage of 8 ties has 16 clubs and keeps 16 / 4 = 4 groups; a knock-out
    // round keeps none. The surplus is deleted from the tail.
    const int nKeep = bNextIsGroup ? pNext->byTies * 2 / g : 0;
    while (m_lstGroups.GetCount() > nKeep)
        delete static_cast<MINILEAGUEGROUP*>(m_lstGroups.RemoveTail());
    // The round is advanced last, because the rule and the next round's number above were worked
    // out from the old one. LoadGroups later divides this club count by the group size.
    pCup->wClubsDrawn = static_cast<uint16_t>(pNext->byTies * 2);
    pCup->byRound = static_cast<uint8_t>(nNext);
    pCup->byLegs = pNext->byLegs;
}

// ---- money, winners, marks, the season ----

void CEuropeanCupDatabase::PayCupPrize(const ITEMCUPSTRUCTUREINFORMATION* pDefinition, const CUP* pCup,
                                       CClubDatabase* pClubA, CClubDatabase* pClubB, bool bDrawn)
{
    if (!pDefinition || !pCup)
        return;
    // An amount left at zero books nothing, and neither does a missing club, so one side can be
    // paid without the other.
    uint32_t dwFirst = 0, dwSecond = 0;
    if (!GetCupPrizeAmounts(*pDefinition, pCup->byRound, pCup->byLegs == CUP_LEGS_GROUP, bDrawn, dwFirst, dwSecond)) {
        DebugLog(1, "Unknown Cup Payment type");
        return;
    }
    if (pClubA && dwFirst)
        BookClubMoney(pClubA, static_cast<int32_t>(dwFirst), kPrizeCategory);
    if (pClubB && dwSecond)
        BookClubMoney(pClubB, static_cast<int32_t>(dwSecond), kPrizeCategory);
}

uint32_t CEuropeanCupDatabase::GetCupWinner(int nKind) const
{
    const CUP* pCup = GetCup(nKind);
    // Until the cup has reached its last round, tie 0 belongs to an earlier round and says nothing
    // about the winner.
    if (!pCup || pCup->byRound < pCup->byRounds || !m_pDatabaseHandler)
        return 0;
    const CUPTIE* pFinal = pCup->GetTie(0);
    if (!pFinal)
        return 0;
    // Only a played final has a winner.
    const uint32_t dwDeciding = pFinal->dwSecondMatch ? pFinal->dwSecondMatch : pFinal->dwFirstMatch;
    // The second match decides when there is one, otherwise the only match does.
    const CCupFixturesDatabase* pFixture = m_pDatabaseHandler->FindCupFixtureByMatchId(dwDeciding);
    if (!pFixture || !pFixture->IsPlayed())
        return 0;
    // Any value but CUPTIE_HOME_THROUGH is read as the away club, which is why an unplayed final
    // has to be turned away first.
    return pFinal->byWinner == CUPTIE_HOME_THROUGH ? pFinal->wHomeClub : pFinal->wAwayClub;
}

void CEuropeanCupDatabase::MarkPlayerCupTied(CPlayerDatabase* pPlayer) const
{
    if (!pPlayer)
        return;
    for (int nKind : {CUP_KIND_1, CUP_KIND_0}) {
        if (!GetCup(nKind))
            continue;
        // Country 0 marks the European bits, where the domestic cups pass their own country. The
        // super cup is not in the loop and leaves no mark.
        const uint32_t dwBit = GetCupTiedBit(nKind, 0);
        pPlayer->ApplyCupTiedRule(dwBit);
    }
}

void CEuropeanCupDatabase::ClearPlayerCupMarks(CPlayerDatabase* pPlayer) const
{
    if (!pPlayer)
        return;
    for (int nKind : {CUP_KIND_1, CUP_KIND_0}) {
        // Unlike the marking above, this does not ask whether the cup is running, so a mark goes
        // even when its cup is gone.
        const uint32_t dwBit = GetCupTiedBit(nKind, 0);
        pPlayer->ClearCupTied(dwBit);
    }
}

void CEuropeanCupDatabase::StartSeason()
{
    if (!m_pDatabaseHandler)
        return;
    // Referees were attached to these fixtures in DrawGroups, so their assignments are dropped
    // while the fixtures still exist.
    for (CCountryDatabase* pCountry : m_pDatabaseHandler->GetCountries().Items<CCountryDatabase>())
        pCountry->ClearEuropeanRefereeAssignments();
    m_pDatabaseHandler->Cups().FreeCupFixtures();
    // The group rows still point at the fixtures just freed, so they go before anything can read
    // them.
    FreeGroups();
    for (int nKind : {CUP_KIND_SUPER, CUP_KIND_1, CUP_KIND_0}) {
        if (!GetCup(nKind))
            continue;
        ResetCup(nKind);
        // The order matters: the reset cup first takes the clubs waiting for round 1, and only
        // then is the draw made from them. One country, the one with identifier 1, makes it, so it
        // happens once and not once per country.
        DrawRound(nKind, 1);
        if (CCountryDatabase* pFirst = m_pDatabaseHandler->GetCountryFromID(1))
            pFirst->MakeEuropeanCupDraw(nKind);
    }
    for (int nKind : {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER}) {
        const ITEMCUPSTRUCTUREINFORMATION* pDefinition = GetDefinition(nKind);
        if (!GetCup(nKind) || !pDefinition)
            continue;
        // Added after the draws, in the same way InstallCups does for a new game.
        AddMatchDayEvents(*pDefinition, nKind);
    }
}
