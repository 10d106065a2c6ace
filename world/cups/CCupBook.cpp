// The root's cups: its cup and friendly fixture list, the European
// competitions object, the cup look-ups, the step after a knock-out round and
// the cups' set-up at a new game and a new season.
#include "world/cups/CCupBook.h"

#include <algorithm>
#include <vector>

#include "common/DebugLog.h"
#include "platform/Random.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CCupRounds.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CupRecords.h"
#include "world/cups/CupStructureTable.h"
#include "world/root/MatchRecords.h"
#include "world/news/CNewspaperManager.h"
#include "world/people/CRefereeDatabase.h"
#include "world/root/CDatabaseHandler.h"

namespace {

// The club's earliest fixture from the day in the list. A list runs in the
// order its ties were drawn, not by date: a later round of one cup may stand
// before the day's tie of another.
const CCupFixturesDatabase* EarliestCupFixture(const CXList& fixtures, ID_CLUB idClub, const CDate& from,
                                               bool bWithFriendlies)
{
    // Null stands for nothing found yet. The strict date comparison below keeps the earlier entry
    // in the list when two fixtures share the earliest day, and a fixture on the from day itself
    // counts.
    const CCupFixturesDatabase* pNext = nullptr;
    for (const CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>())
        if (p->GetDate() >= from && (bWithFriendlies || !p->IsFriendly()) && p->IsClubInvolved(idClub) &&
            (!pNext || p->GetDate() < pNext->GetDate()))
            pNext = p;
    return pNext;
}

}  // namespace

// Only the competitions' definitions are installed with the object; the cups themselves come from
// InstallNewGameCups. The handler is held by reference and must outlive this book.
CCupBook::CCupBook(CDatabaseHandler& handler) : m_Handler(handler), m_pEuropeanCups(new CEuropeanCupDatabase(&handler))
{
    m_pEuropeanCups->InstallDefinitions();
}

// Defaulted here because deleting the competitions object through its smart pointer needs the
// complete type, which this file includes.
CCupBook::~CCupBook() = default;

// Asks the handler first and, when it has no such club, each country in turn. Id 0 means no club,
// so both searches are skipped for it. Null means the id is unknown everywhere.
CClubDatabase* CCupBook::FindClub(ID_CLUB idClub) const
{
    if (idClub == 0)
        return nullptr;
    if (CClubDatabase* pClub = m_Handler.GetClubFromID(idClub))
        return pClub;
    for (const CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>())
        if (CClubDatabase* pClub = pCountry->IsClubOfCountry(idClub))
            return pClub;
    return nullptr;
}

// European draws are run through a country object, so one has to be picked: the country with id 1,
// or else the first in the list. Null comes back only when there are no countries.
CCountryDatabase* CCupBook::GetEuropeanDrawCountry() const
{
    if (CCountryDatabase* pFirst = m_Handler.GetCountryFromID(1))
        return pFirst;
    const CXList& countries = m_Handler.GetCountries();
    return countries.IsEmpty() ? nullptr : static_cast<CCountryDatabase*>(countries.GetHead()->pData);
}

// The list holds bare pointers and owns what they point to. Each one leaves the list before it is
// deleted, so the list never holds a dead fixture; pointers handed out earlier by
// FindCupFixtureOnDate are invalid afterwards.
void CCupBook::FreeCupFixtures()
{
    while (!m_lstFixtures.IsEmpty())
        delete static_cast<CCupFixturesDatabase*>(m_lstFixtures.RemoveHead());
}

// The list of the club's country is searched before the root's own, so a domestic tie wins over a
// European tie or friendly on the same day. A club that is unknown or has no country is still
// looked up in the root's list.
CCupFixturesDatabase* CCupBook::FindCupFixtureOnDate(ID_CLUB idClub, const CDate& date) const
{
    const CClubDatabase* pClub = FindClub(idClub);
    auto search = [&](const CXList& fixtures) -> CCupFixturesDatabase* {
        for (CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>())
            if (p->GetDate() == date && p->IsClubInvolved(idClub))
                return p;
        return nullptr;
    };
    CCupFixturesDatabase* pFound = pClub && pClub->m_pCountry ? search(pClub->m_pCountry->GetCupFixtures()) : nullptr;
    return pFound ? pFound : search(m_lstFixtures);
}

const ITEMCUPSTRUCTUREINFORMATION* CCupBook::GetCupDefinition(const CUP* pCup) const
{
    if (!pCup)
        return nullptr;
    // Country 0 marks a European cup. The kind is only a number within one set of cups, so the
    // same kind means a different cup for each country and for Europe.
    if (pCup->byCountry == 0)
        return m_pEuropeanCups ? m_pEuropeanCups->GetDefinition(pCup->byKind) : nullptr;
    const CCountryDatabase* pCountry = m_Handler.GetCountryFromID(pCup->byCountry);
    return pCountry && pCountry->GetDomesticCups() ? pCountry->GetDomesticCups()->GetDefinition(pCup->byKind) : nullptr;
}

bool CCupBook::AppliesCupTiedRule(const CUP* pCup) const
{
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = GetCupDefinition(pCup);
    return pDefinition && pDefinition->byFlag != 0;
}

const ITEMCUPMATCHRULES* CCupBook::GetCupRoundRules(const CUP* pCup) const
{
    // Cup rounds count from 1 while GetRound counts from 0: round 3 asks for index 2. Round 0
    // means no round yet and would give index -1.
    if (!pCup || pCup->byRound == 0)
        return nullptr;
    const ITEMCUPROUNDINFORMATION* pRound = nullptr;
    if (pCup->byCountry == 0)
        pRound = m_pEuropeanCups ? m_pEuropeanCups->GetRound(pCup->byKind, pCup->byRound - 1) : nullptr;
    else if (const CCountryDatabase* pCountry = m_Handler.GetCountryFromID(pCup->byCountry))
        pRound = pCountry->GetDomesticCups() ? pCountry->GetDomesticCups()->GetRound(pCup->byKind, pCup->byRound - 1)
                                             : nullptr;
    return pRound ? pRound->pMatchRules : nullptr;
}

// Only the date is tested, so a tie on the current game day is still the next one even after it
// has been played. Friendlies share the root's list and are passed over, as they belong to no cup.
const CUP* CCupBook::GetNextCupForClub(const CClubDatabase* pClub, int nMatchKind) const
{
    if (!pClub || !IsCupMatchKind(nMatchKind))
        return nullptr;
    // A country's cup ties stand in its own list, the European ones in ours.
    const CXList* pFixtures = &m_lstFixtures;
    if (nMatchKind == MATCHKIND_DOMESTIC_CUP)
        pFixtures = pClub->m_pCountry ? &pClub->m_pCountry->GetCupFixtures() : nullptr;
    const CCupFixturesDatabase* pNext =
        pFixtures ? EarliestCupFixture(*pFixtures, pClub->m_wClubId, m_Handler.GetGameDate(), false) : nullptr;
    return pNext ? m_Handler.GetCupFromCupNumber(pNext->GetCupNumber()) : nullptr;
}

// The first match of the first tie stands for the whole round. True therefore means that the round
// has begun to be played, not that each tie is decided; SettleAndDrawCupRound finds that out from
// SettleRound. Group rounds and rounds with fewer than two clubs are never settled this way.
bool CCupBook::CupRoundNeedsSettling(const CUP* pCup, CCountryDatabase* pCountry) const
{
    if (!pCup || pCup->byLegs == CUP_LEGS_GROUP || pCup->wClubsDrawn < 2)
        return false;
    const CUPTIE* pTie = pCup->GetTie(0);
    if (!pTie || pTie->dwFirstMatch == 0)
        return false;
    const CCupFixturesDatabase* pFirst =
        pCountry ? pCountry->FindCupFixture(pTie->dwFirstMatch) : m_Handler.FindCupFixtureByMatchId(pTie->dwFirstMatch);
    return pFirst && pFirst->IsPlayed();
}

// Closes a knock-out round and draws the next one, for a country's cup or, with a null country, a
// European one. The order matters: winners advance before the new round is drawn, the clubs are
// entered before the ties are made, and the replay places are noted last. Any non-zero result from
// SettleRound leaves the cup untouched by the later steps.
void CCupBook::SettleAndDrawCupRound(uint8_t byKind, CCountryDatabase* pCountry)
{
    CCupRounds rounds(m_Handler);
    if (rounds.SettleRound(byKind, pCountry) != 0)
        return;
    rounds.AdvanceWinners(byKind, pCountry);
    if (pCountry) {
        CUP* pCup = pCountry->GetDomesticCups()->GetCup(byKind);
        if (!pCup)
            return;
        // The round number is read after AdvanceWinners, so a change made there decides which
        // round is drawn.
        pCountry->GetDomesticCups()->DrawRound(byKind, pCup->byRound);
        rounds.EnterRoundClubs(pCup);
        pCountry->MakeCupDraw(byKind);
        pCup->NoteReplayPlaces();
        return;
    }
    CUP* pCup = m_pEuropeanCups ? m_pEuropeanCups->GetCup(byKind) : nullptr;
    if (!pCup)
        return;
    m_pEuropeanCups->DrawRound(byKind, pCup->byRound);
    rounds.EnterRoundClubs(pCup);
    // Without any country no European ties can be made, but the replay places are still noted.
    if (CCountryDatabase* pDraw = GetEuropeanDrawCountry())
        pDraw->MakeEuropeanCupDraw(byKind);
    pCup->NoteReplayPlaces();
}

bool CCupBook::IsReplayRound(const CUP* pCup) const
{
    if (!pCup || !pCup->pExtra || pCup->byRound == 0)
        return false;
    // The replay mark is read from the following rule, not the current one: in round 3 the rule at
    // 4 decides. A cup without an extra array has nowhere to keep replay records and is turned
    // down above.
    const ITEMCUPENTRYRULE* pNextRule = GetDefinitionEntryRule(GetCupDefinition(pCup), pCup->byRound + 1);
    return pNextRule && pNextRule->byReplay == 1;
}

// Hands out the next replay record for a tie's two clubs. The cup's array keeps ownership, so the
// caller must not delete it. With two records in use, slot 2 is taken, index 2 is written into it
// and the count becomes 3. The count must stay below CUP_MARK_UNSET, so no record can carry that
// value as its index.
CUPEXTRA* CCupBook::TakeCupReplayRecord(CUP* pCup, const CUPTIE& tie)
{
    if (!pCup || !pCup->pExtra || pCup->byExtraCount >= CUP_MARK_UNSET)
        return nullptr;
    const int nIndex = pCup->byExtraCount;
    auto* pRecord = static_cast<CUPEXTRA*>(pCup->pExtra->GetAt(nIndex));
    // A record left in the slot from earlier use is wiped and filled again; a new one is allocated
    // only for an empty slot.
    if (!pRecord) {
        pRecord = new CUPEXTRA;
        pCup->pExtra->SetAtGrow(nIndex, pRecord);
    }
    *pRecord = CUPEXTRA();
    // These values must follow the reset above, which would otherwise wipe them.
    pRecord->abyValues[CUPEXTRA_TIE] = CUPEXTRA_NO_TIE;
    pRecord->abyValues[CUPEXTRA_INDEX] = static_cast<uint8_t>(nIndex);
    // The replay's winner is paid the round he won, as a tie's winner is.
    pRecord->abyValues[CUPEXTRA_PAID] = 1;
    pRecord->wValue1 = tie.wHomeClub;
    pRecord->wValue2 = tie.wAwayClub;
    ++pCup->byExtraCount;
    return pRecord;
}

// Makes room for a cup tie: a league match of the club on that day is rescheduled, and a friendly
// is called off with news to both clubs. A club without a division is left alone altogether,
// friendly included.
void CCupBook::ClearClubDateForCup(ID_CLUB idClub, const CDate& date)
{
    const CClubDatabase* pClub = m_Handler.GetClubFromID(idClub);
    CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : nullptr;
    if (!pDivision)
        return;
    CDivisionFixturesDatabase* pFixture = nullptr;
    if (pDivision->GetFixtureOpponent(idClub, date, 1, 2, &pFixture) >= 0 && pFixture)
        pDivision->ScheduleExtraFixture(pFixture, nullptr);
    CCupFixturesDatabase* pFriendly = FindCupFixtureOnDate(idClub, date);
    // A real cup tie found on the day stays where it is; only a friendly gives way.
    if (!pFriendly || !pFriendly->IsFriendly())
        return;
    const ID_CLUB idOther =
        pFriendly->GetHomeClubID() == idClub ? pFriendly->GetAwayClubID() : pFriendly->GetHomeClubID();
    // Each club's news names the other one: for clubs 10 and 20, club 10 reads about 20 and club
    // 20 about 10.
    for (ID_CLUB idTold : {idClub, idOther})
        if (const CClubDatabase* pTold = m_Handler.GetClubFromID(idTold))
            if (CNewsItem* pItem = pTold->AddNewsItem(NEWS_FRIENDLY_CALLED_OFF))
                pItem->SetSlot(NEWS_SLOT_CLUB_B, idTold == idClub ? idOther : idClub);
    // The handler for this is optional; if none is set, the friendly stays in the list. It comes
    // last because the fixture may be gone afterwards, and nothing here reads it again.
    if (m_CancelFriendly)
        m_CancelFriendly(pFriendly);
}

// Picks at random among the referees available on the date, limited to one country if pOnly is
// given. Null means nobody is free, so callers must cope with a tie without a referee.
CRefereeDatabase* CCupBook::ChooseCupReferee(const CDate& date, ID_CLUB idHome, ID_CLUB idAway, bool bNeutral,
                                             const CCountryDatabase* pOnly) const
{
    const CClubDatabase* pHome = m_Handler.GetClubFromID(idHome);
    const CClubDatabase* pAway = m_Handler.GetClubFromID(idAway);
    const CCountryDatabase* pHomeCountry = pHome ? pHome->m_pCountry : nullptr;
    const CCountryDatabase* pAwayCountry = pAway ? pAway->m_pCountry : nullptr;
    // Every tie of a draw asks: the lists keep their room from one to the next.
    thread_local std::vector<CRefereeDatabase*> free;
    thread_local std::vector<CRefereeDatabase*> neutral;
    free.clear();
    neutral.clear();
    for (const CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>()) {
        if (pOnly && pCountry != pOnly)
            continue;
        for (CRefereeDatabase* pReferee : pCountry->GetReferees().Items<CRefereeDatabase>()) {
            if (!pReferee->IsAvailable(date.GetValue()))
                continue;
            free.push_back(pReferee);
            // A club that is unknown or has no country rules out no referees on its side.
            if (pCountry != pHomeCountry && pCountry != pAwayCountry)
                neutral.push_back(pReferee);
        }
    }
    // Neutrality is a preference, not a condition: if no neutral referee is free, any free one may
    // be chosen, and that is logged.
    const std::vector<CRefereeDatabase*>& pool = bNeutral && !neutral.empty() ? neutral : free;
    if (bNeutral && neutral.empty() && !free.empty())
        DebugLog(0, "[CCountryDatabase::MakeCupDraw] Out of Neutral referees!");
    // This check also keeps the modulo below from dividing by zero.
    if (pool.empty())
        return nullptr;
    return pool[static_cast<size_t>(plat::rand()) % pool.size()];
}

void CCupBook::SetupFixturePointers()
{
    for (CCupFixturesDatabase* pFixture : m_lstFixtures.Items<CCupFixturesDatabase>())
        pFixture->SetupPointers(REFEREE_ASSIGNMENT_CUP);
}

// The European entrants of each country are entered before any domestic cup is installed, and the
// European cups are installed only after the last country is done, since the domestic byes are
// worked out from the pending European entries.
void CCupBook::InstallNewGameCups()
{
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>())
        pCountry->EnterEuropeanClubsFromLeague();
    // No season has been played: the strongest clubs stand for last season's
    // champion and cup winner.
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>()) {
        pCountry->GetDomesticCups()->InstallCups();
        pCountry->EnterSuperCupClubsFromLeague(pCountry->GetFirstDivisionByStanding());
        pCountry->DoDomesticByesFromEuropeanPending(m_pEuropeanCups.get());
    }
    if (m_pEuropeanCups)
        m_pEuropeanCups->InstallCups();
}

// The finished tables are matched to countries by position in the country list, not by country id,
// so both must run in the same order. With three countries and two tables, the third country falls
// back on its current first division table.
void CCupBook::StartCupSeason(const std::vector<std::vector<ID_CLUB>>& finishedTables)
{
    size_t nCountry = 0;
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>()) {
        const std::vector<ID_CLUB>* pTable = nCountry < finishedTables.size() ? &finishedTables[nCountry] : nullptr;
        pCountry->EnterEuropeanClubsFromLeague(pTable);
        pCountry->RecordEuropeanEntrants(pTable ? *pTable : pCountry->GetFirstDivisionTable(), m_pEuropeanCups.get());
        ++nCountry;
    }
    // A second pass, so that the European entrants of each country are recorded before any country
    // starts its new cups.
    nCountry = 0;
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>()) {
        pCountry->StartCupSeason();
        pCountry->EnterSuperCupClubsFromLeague(nCountry < finishedTables.size() ? finishedTables[nCountry]
                                                                                : pCountry->GetFirstDivisionTable());
        ++nCountry;
    }
}

// Indexes 0 to 3 are the country's cups and 4 to 6 the European ones: index 5 becomes 5 - 4 = 1,
// the European CUP_KIND_1. A country is required even for a European index.
CUP* CCupBook::GetCupByCompetitionIndex(int nIndex, const CCountryDatabase* pCountry) const
{
    static constexpr int kDomesticKinds[] = {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER, CUP_KIND_5};
    static constexpr int kEuropeanKinds[] = {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER};
    if (!pCountry || nIndex < 0)
        return nullptr;
    if (nIndex < 4)
        return pCountry->GetDomesticCups() ? pCountry->GetDomesticCups()->GetCup(kDomesticKinds[nIndex]) : nullptr;
    if (nIndex < 7)
        return m_pEuropeanCups ? m_pEuropeanCups->GetCup(kEuropeanKinds[nIndex - 4]) : nullptr;
    return nullptr;
}

// Takes a cup kind, not the competition index used above; a null country selects the European
// cups.
CUP* CCupBook::GetCupOfKind(int nKind, const CCountryDatabase* pCountry) const
{
    if (pCountry)
        return pCountry->GetDomesticCups() ? pCountry->GetDomesticCups()->GetCup(nKind) : nullptr;
    return m_pEuropeanCups ? m_pEuropeanCups->GetCup(nKind) : nullptr;
}

// Finds the first round, from the cup's present one on, that starts after the date. If rounds 2, 3
// and 4 start on days 10, 20 and 30, day 20 gives round 4, because a round starting on the day
// itself is no longer ahead; with bRoundBefore it gives 3. Round 1 has none before it and stays 1.
int CCupBook::GetCurrentCupRound(const CDate& date, const CUP* pCup, bool bRoundBefore) const
{
    if (!pCup)
        return 0;
    CCountryDatabase* pCountry = pCup->byCountry ? m_Handler.GetCountryFromID(pCup->byCountry) : nullptr;
    CDomesticCupsDatabase* pDomestic = pCountry ? pCountry->GetDomesticCups() : nullptr;
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition =
        pDomestic ? pDomestic->GetDefinition(pCup->byKind)
                  : (m_pEuropeanCups ? m_pEuropeanCups->GetDefinition(pCup->byKind) : nullptr);
    for (int nRound = pCup->byRound; nRound <= pCup->byRounds; ++nRound) {
        const ITEMCUPROUNDINFORMATION* pRound = GetDefinitionRound(pDefinition, nRound);
        CDate first;
        const bool bDated = pRound && (pDomestic ? pDomestic->GetRoundDate(pRound, false, first, pCup->byKind)
                                                 : m_pEuropeanCups->GetRoundDate(pRound, false, first));
        if (bDated && first > date)
            return bRoundBefore && nRound > 1 ? nRound - 1 : nRound;
    }
    // With no dated round still ahead, the answer is the cup's stored round, not its last one.
    return pCup->byRound;
}

// Counts group match days before the reference round, holding back the latest while another is
// still ahead. With group days 10, 20 and 30 and a later reference, game day 25 counts two, then
// takes one off for day 30, giving 1. Once all three are past the result is 3.
int CCupBook::GetCupRoundsPlayed(const ITEMCUPROUNDINFORMATION* pReference,
                                 const ITEMCUPSTRUCTUREINFORMATION* pDefinition, bool bIncludeToday) const
{
    if (!pReference || !pDefinition || !m_pEuropeanCups)
        return 0;
    const CDate& season = m_pEuropeanCups->GetSeasonDate();
    const CDate reference = GetEuropeanCupRoundDate(*pReference, false, season);
    int nCount = 0;
    int nBonus = 0;
    for (int i = 0; i < pDefinition->byRounds; ++i) {
        const ITEMCUPROUNDINFORMATION& round = pDefinition->pRounds[i];
        if (round.byLegs != CUP_LEGS_GROUP)
            continue;
        const CDate first = GetEuropeanCupRoundDate(round, false, season);
        // A new group stage: the last one's tables are complete once its
        // last day and the days after it are past.
        if (i > 0 && round.byTies != pDefinition->pRounds[i - 1].byTies) {
            // A changed number of ties marks the new stage. Say the old stage ended on day 30,
            // byDrawDays is 2 and the new one starts on day 50: on day 32 the three old days give
            // 3 - 1 = 2, on day 33 the bonus makes it 3.
            const ITEMCUPROUNDINFORMATION& previous = pDefinition->pRounds[i - 1];
            const CDate last = GetEuropeanCupRoundDate(previous, previous.byLegs == CUP_LEGS_TWO, season);
            const int nDays = pDefinition->pEntryRules ? pDefinition->pEntryRules[i - 1].byDrawDays : 0;
            if (last.IsValid() && m_Handler.GetGameDate() > CDate(last.GetValue(), nDays))
                nBonus = 1;
        }
        // Today's match day counts as still ahead unless the caller includes it.
        if (first > m_Handler.GetGameDate() || (first == m_Handler.GetGameDate() && !bIncludeToday)) {
            --nCount;
            break;
        }
        if (first >= reference)
            break;
        ++nCount;
    }
    // Before the first match day the count is -1, so it is raised to 0.
    return std::max(0, nCount + nBonus);
}

// The table is keyed by the country's name, so the id is turned into a name first. An unknown id
// gives null.
const ITEMCUPSTRUCTUREINFORMATION* CCupBook::GetCountryCupEntry(int nIndex, ID_COUNTRY idCountry) const
{
    const CCountryDatabase* pCountry = m_Handler.GetCountryFromID(idCountry);
    return pCountry ? GetCountryCupEntryByName(pCountry->GetName(), nIndex) : nullptr;
}
