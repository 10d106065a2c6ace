// The country's cups in play: placing clubs into rounds from the divisions,
// the draws of domestic and European rounds, playing the country's cup
// fixtures, the cup round event, European places and the cups' new season.
#include "world/countries/CCountryDatabase.h"

#include <algorithm>
#include <vector>

#include "common/DebugLog.h"
#include "world/cups/CClubCupRun.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CCupReplays.h"
#include "world/cups/CCupRounds.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "platform/Random.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "world/root/MatchRecords.h"
#include "world/cups/CCupBook.h"

namespace {

constexpr uint8_t kDomesticFixtureKind = 1;
constexpr uint8_t kEuropeanFixtureKind = 2;
// These flags sit above the low byte of a cup round event's value, which names the cup, so one
// value can carry the cup and both flags.
constexpr uint32_t kDrawPreparation = 0x200;
constexpr uint32_t kDrawOnly = 0x400;

// Fisher-Yates over the draw positions, so that every pairing is possible.
void ShuffleDrawPositions(CUP* pCup, int nClubs)
{
    // With fewer than two clubs the loop does not run, so the modulo below never sees zero.
    for (int k = nClubs - 1; k > 0; --k) {
        const int j = plat::rand() % k;
        CUPTIE* pA = pCup->GetTieOfPosition(j);
        CUPTIE* pB = pCup->GetTieOfPosition(k);
        // The mark moves with its club; swapping one without the other would attach it to the
        // wrong side.
        std::swap(pA->ClubOfPosition(j), pB->ClubOfPosition(k));
        std::swap(pA->MarkOfPosition(j), pB->MarkOfPosition(k));
    }
}

// A null club is passed over, which covers the empty side of a bye. Without a round plan the stage
// is stored as 0.
void SetClubCupStatus(CClubDatabase* pClub, int nSlot, const ITEMCUPROUNDINFORMATION* pRound, int nRound)
{
    if (pClub)
        CClubCupRun(*pClub).SetCupSlotStatus(nSlot, nRound, pRound ? pRound->byStage : 0);
}

// A fixture never lands on a day already passed, where nobody would play it.
CDate NotBefore(const CDate& date, const CDate& earliest)
{
    // An invalid date falls through to the earliest day as well, so the fixture gets a playable
    // date in either case.
    if (date.IsValid() && date >= earliest)
        return date;
    DebugLog(1, "[CCountryDatabase::MakeCupDraw] Round date %d/%d/%d has passed; the match moves to %d/%d/%d",
             date.GetDay(), date.GetMonth(), date.GetYear(), earliest.GetDay(), earliest.GetMonth(),
             earliest.GetYear());
    return earliest;
}

// Makes the fixtures of every tie in use of a knock-out round.
void MakeTieFixtures(CDatabaseHandler* pHandler, CUP* pCup, const ITEMCUPROUNDINFORMATION* pRound, CDate first,
                     CDate second, bool bEuropean, CCountryDatabase* pCountry, int nStatusSlot)
{
    // The first leg is settled before the second, because the second must fall at least a day
    // after wherever the first ended up. If today is the 10th and the plan says the 8th and 9th,
    // the legs are played on the 11th and 12th.
    const CDate tomorrow(pHandler->GetGameDate().GetValue(), 1);
    first = NotBefore(first, tomorrow);
    const bool bTwoLegs = pCup->byLegs == CUP_LEGS_TWO;
    if (bTwoLegs)
        second = NotBefore(second, CDate(first.GetValue(), 1));
    const uint8_t byVenue = pRound && pRound->pMatchRules ? pRound->pMatchRules->byVenue : 0;
    // Country 0 in a cup number marks a European cup; CupStatusSlot in CClubCupRun tells the two
    // sorts apart by it.
    const CUP_NUMBER byCup = MakeCupNumberFromKind(pCup->byKind, bEuropean ? 0 : pCountry->GetID());
    const int nTies = pCup->GetTiesInUse();
    // A domestic round pays every tie in its last rounds, else one tie drawn.
    const bool bAllPaid = pCup->byRounds == 1 || pCup->byRound + 2 >= pCup->byRounds;
    // The value -1 matches no tie and so turns the single payment off. The test for fewer than two
    // ties also keeps the modulo from dividing by zero.
    const int nPaidTie = bEuropean || bAllPaid || nTies < 2 ? -1 : plat::rand() % (nTies - 1);
    for (int t = 0; t < nTies; ++t) {
        CUPTIE* pTie = pCup->GetTie(t);
        // Set before the check for a bye, so that a tie with a lone club carries a result and
        // match ids of 0 although no fixture is made for it.
        pTie->byWinner = CUPTIE_HOME_THROUGH;
        pTie->dwFirstMatch = pTie->dwSecondMatch = 0;
        CClubDatabase* pHomeClub = pHandler->GetClubFromID(pTie->wHomeClub);
        CClubDatabase* pAwayClub = pHandler->GetClubFromID(pTie->wAwayClub);
        SetClubCupStatus(pHomeClub, nStatusSlot, pRound, pCup->byRound);
        SetClubCupStatus(pAwayClub, nStatusSlot, pRound, pCup->byRound);
        // Paid before the check for a bye, so a lone club in a paid tie gets its money too.
        // European ties are not paid here.
        if (!bEuropean && (bAllPaid || t == nPaidTie))
            for (CClubDatabase* pClub : {pHomeClub, pAwayClub})
                if (pClub)
                    pClub->AddCupRoundPayment(pCup);
        // A lone club has a bye: it goes through without a match.
        if (pTie->wHomeClub == 0 || pTie->wAwayClub == 0)
            continue;
        CCupFixturesDatabase* apLegs[2] = {};
        for (int nLeg = 0; nLeg < (bTwoLegs ? 2 : 1); ++nLeg) {
            const CDate date = nLeg == 0 ? first : second;
            const ID_CLUB idHome = nLeg == 0 ? pTie->wHomeClub : pTie->wAwayClub;
            const ID_CLUB idAway = nLeg == 0 ? pTie->wAwayClub : pTie->wHomeClub;
            pHandler->Cups().ClearClubDateForCup(idHome, date);
            pHandler->Cups().ClearClubDateForCup(idAway, date);
            CRefereeDatabase* pReferee =
                pHandler->Cups().ChooseCupReferee(date, idHome, idAway, bEuropean, bEuropean ? nullptr : pCountry);
            if (!pReferee) {
                DebugLog(0, "[CCountryDatabase::MakeCupDraw] Out of referees!");
                if (CCountryDatabase* pFirst = pHandler->GetCountryFromID(1))
                    if (!pFirst->GetReferees().IsEmpty())
                        pReferee = static_cast<CRefereeDatabase*>(pFirst->GetReferees().GetHead()->pData);
            }
            auto* pFixture = new CCupFixturesDatabase;
            // The second leg can be given the first one's id at once. The first leg starts with 0,
            // because its partner does not exist yet, and is filled in after the loop.
            const uint32_t dwID = pHandler->TakeNextFixtureID();
            pFixture->Set(bEuropean ? kEuropeanFixtureKind : kDomesticFixtureKind, date, idHome, idAway, dwID, 0,
                          nLeg == 1 ? apLegs[0]->GetFixtureID() : 0, byCup,
                          pHandler->GenerateFixtureGround(byVenue, idHome, idAway));
            pFixture->SetCup(pCup);
            if (pReferee) {
                pFixture->SetReferee(pReferee->GetID());
                pFixture->AttachToReferee(pReferee, bEuropean ? REFEREE_ASSIGNMENT_CUP : REFEREE_ASSIGNMENT_COUNTRY_CUP);
            }
            apLegs[nLeg] = pFixture;
            // European fixtures go to the world's list and domestic ones to this country's. The
            // domestic list owns its fixtures: StartCupSeason deletes them.
            if (bEuropean)
                pHandler->AddCupFixture(pFixture);
            else
                pCountry->AddCupFixture(pFixture);
        }
        // The first leg is sure to exist here, since ties with a missing club have already been
        // skipped.
        pTie->dwFirstMatch = apLegs[0]->GetFixtureID();
        if (apLegs[1]) {
            pTie->dwSecondMatch = apLegs[1]->GetFixtureID();
            // Each leg names the other, as the file keeps them.
            apLegs[0]->SetRoundValue(apLegs[1]->GetFixtureID());
            apLegs[1]->SetRoundValue(apLegs[0]->GetFixtureID());
            apLegs[0]->SetOtherLeg(apLegs[1]);
            apLegs[1]->SetOtherLeg(apLegs[0]);
        }
    }
}

}  // namespace

// ---- placing clubs ----

int CCountryDatabase::CupPlaceTeamsFromDivision(CUP* pCup, int nFirst, int nLast)
{
    // Fills the cup's current round with pending league clubs, taking divisions from the top and
    // clubs in table order. A cup of another country, or a round without an entry rule, places
    // nobody.
    if (!pCup || pCup->byCountry != m_byID)
        return 0;
    CDomesticCupsDatabase* pCups = m_pDomesticCups;
    const int nKind = pCup->byKind;
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(pCups->GetDefinition(nKind), pCup->byRound);
    if (!pRule)
        return 0;
    // The round holds the clubs its plan gives it (fewer than the cup's
    // definition in a country of fewer clubs).
    const int nNeeded = pCups->PlanRound(nKind).nClubs - pCup->wClubsDrawn - pCups->CountPending(nKind, pCup->byRound);
    int nPlaced = 0;
    const int nDivisions = m_lstDivisions.GetCount();
    if (nFirst == CUP_ENTRY_ALL_DIVISIONS)
        nFirst = 0;
    // In a country without divisions this makes the last index -1, so the loop is skipped and the
    // whole shortage goes to the emergency clubs.
    if (nLast == CUP_ENTRY_ALL_DIVISIONS)
        nLast = nDivisions - 1;
    for (int d = nFirst; d <= nLast && nPlaced < nNeeded; ++d) {
        // A division the country does not have brings in nobody: its places
        // are not taken by the clubs of another division.
        const int nIndex = d;
        if (nIndex < 0 || nIndex >= nDivisions) {
            DebugLog(2, "[CupPlaceTeamsFromDivision]::Not enough divisons to match the data");
            break;
        }
        LPXLISTNODE pNode = m_lstDivisions.GetHead();
        for (int i = 0; i < nIndex && pNode; ++i)
            pNode = pNode->pNext;
        const auto* pDivision = pNode ? static_cast<const CDivisionDatabase*>(pNode->pData) : nullptr;
        if (!pDivision)
            continue;
        // Without a figure of its own a division may send all its clubs. The per-division figures
        // apply in round 1 alone and are counted from nFirst: with nFirst 2, division index 3 uses
        // entry 1.
        int nQuota = pDivision->GetClubCount();
        if (pCup->byRound == 1 && pRule->pClubsPerDivision && d - nFirst < pRule->byClubsPerDivisionCount)
            nQuota = pRule->pClubsPerDivision[d - nFirst];
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
            if (nQuota <= 0 || nPlaced >= nNeeded)
                break;
            const ID_CLUB idClub = pClub->m_wClubId;
            // A club already in the cup does not use up the quota, so the next one down the table
            // gets the place.
            if (pCups->IsClubInCup(nKind, idClub) || pCups->IsClubListed(nKind, idClub))
                continue;
            pCups->AddPending(nKind, idClub, pCup->byRound, REASON_LEAGUE);
            --nQuota;
            ++nPlaced;
        }
    }
    // The emergency clubs make up the shortage but are not part of the returned count, which
    // covers league clubs alone.
    if (nPlaced < nNeeded) {
        DebugLog(2, "|||| Error - %s Got : %d Needed %d Drawn : %d", m_szName, nPlaced, nNeeded, pCup->wClubsDrawn);
        pCups->AddEmergencyClubs(nKind, nNeeded - nPlaced, pCup->byRound);
    }
    return nPlaced;
}

// Draws clubs at random from divisions nFirst to nLast, counted from 0 with both ends included.
// Unlike CupPlaceTeamsFromDivision, which fills the current round, it enters them for the round
// after it. The result may be below nCount when the candidates run out.
int CCountryDatabase::PlaceRandomPendingEntries(CUP* pCup, int nFirst, int nLast, int nCount)
{
    if (!pCup || pCup->byCountry != m_byID || nCount <= 0)
        return 0;
    const int nKind = pCup->byKind;
    std::vector<const CClubDatabase*> candidates;
    int nIndex = 0;
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        if (nIndex >= nFirst && nIndex <= nLast)
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                DebugLog(8, "Create %s %d", pClub->GetName(), pDivision->m_byDivisionNumber);
                candidates.push_back(pClub);
            }
        ++nIndex;
    }
    int nPlaced = 0;
    while (nPlaced < nCount && !candidates.empty()) {
        const size_t j = static_cast<size_t>(plat::rand()) % candidates.size();
        const CClubDatabase* pClub = candidates[j];
        // Each club tried leaves the list, accepted or not. That keeps it from being drawn twice
        // and guarantees that the loop ends even if all are refused.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
        const int nDivision = pClub->m_pDivision ? pClub->m_pDivision->m_byDivisionNumber : 0;
        if (IsClubInEntries(*m_pDomesticCups->GetPendingList(nKind), pClub->m_wClubId)) {
            DebugLog(8, "Failed Pending - %s %d", pClub->GetName(), nDivision);
            continue;
        }
        if (m_pDomesticCups->IsClubInCup(nKind, pClub->m_wClubId) ||
            m_pDomesticCups->IsClubListed(nKind, pClub->m_wClubId)) {
            DebugLog(8, "Failed Drawn - %s %d", pClub->GetName(), nDivision);
            continue;
        }
        DebugLog(8, "Accept - %s %d", pClub->GetName(), nDivision);
        m_pDomesticCups->AddPending(nKind, pClub->m_wClubId, pCup->byRound + 1, REASON_LEAGUE);
        ++nPlaced;
    }
    return nPlaced;
}

// ---- draws ----

void CCountryDatabase::MakeCupDraw(int nKind)
{
    // Works on the clubs already drawn into the current round: it tops them up, shuffles them over
    // the ties and makes the fixtures. RunCupRoundEvent therefore calls DrawRound first.
    CUP* pCup = m_pDomesticCups->GetCup(nKind);
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = m_pDomesticCups->GetDefinition(nKind);
    if (!pCup || !pDefinition || !m_pDatabaseHandler)
        return;
    const int nPlaying = m_pDomesticCups->PlanRound(nKind).nPlaying;
    // The emergency clubs are added as entries for this round, so the round has to be drawn again
    // to bring them into the ties.
    if (pCup->wClubsDrawn < nPlaying) {
        m_pDomesticCups->AddEmergencyClubs(nKind, nPlaying - pCup->wClubsDrawn, pCup->byRound);
        m_pDomesticCups->DrawRound(nKind, pCup->byRound);
    }
    // The cup counts its rounds from 1, the definition's rounds are indexed from 0.
    const ITEMCUPROUNDINFORMATION* pRound = m_pDomesticCups->GetRound(nKind, pCup->byRound - 1);
    if (!pRound)
        return;
    CDate first, second;
    m_pDomesticCups->GetRoundDate(pRound, false, first, nKind);
    if (pRound->byLegs == CUP_LEGS_TWO)
        m_pDomesticCups->GetRoundDate(pRound, true, second, nKind);
    // The shuffle stays within both the clubs drawn and the places of the round. With 8 ties, 13
    // clubs shuffle 13 positions and 20 clubs no more than 16.
    ShuffleDrawPositions(pCup, std::min<int>(pCup->wClubsDrawn, 2 * pRound->byTies));
    MakeTieFixtures(m_pDatabaseHandler, pCup, pRound, first, second, false, this,
                    CDomesticCupsDatabase::GetCupStatusSlot(nKind));
    // A two-legged round adds its fixtures tie by tie, first and second dates in turn, so the list
    // is sorted once all are in.
    SortCupFixtures();
}

// The European counterpart of MakeCupDraw. Its clubs, dates and fixtures belong to the world, and
// this country merely does the work.
void CCountryDatabase::MakeEuropeanCupDraw(int nKind)
{
    CEuropeanCupDatabase* pEuropean = m_pDatabaseHandler ? m_pDatabaseHandler->GetEuropeanCups() : nullptr;
    CUP* pCup = pEuropean ? pEuropean->GetCup(nKind) : nullptr;
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = pEuropean ? pEuropean->GetDefinition(nKind) : nullptr;
    if (!pCup || !pDefinition)
        return;
    // A short round is topped up from the first divisions.
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(pDefinition, pCup->byRound);
    if (pRule && pCup->wClubsDrawn < pRule->wClubs) {
        // Clubs already pending for the round are taken off the shortage: 32 wanted, 28 drawn and
        // 3 pending leaves 1 to add. The draw below runs even when nothing was added, because the
        // pending clubs still have to come in.
        const int nShort = pRule->wClubs - pCup->wClubsDrawn - pEuropean->CountPending(nKind, pCup->byRound);
        if (nShort > 0)
            pEuropean->AddPendingClubs(nKind, nShort, pCup->byRound, nullptr);
        pEuropean->DrawRound(nKind, pCup->byRound);
    }
    const ITEMCUPROUNDINFORMATION* pRound = pEuropean->GetRound(nKind, pCup->byRound - 1);
    if (!pRound)
        return;
    // A group round has no knock-out ties, so it leaves before the shuffle and the making of tie
    // fixtures.
    if (pRound->byLegs == CUP_LEGS_GROUP) {
        pEuropean->DrawGroups(pCup, nullptr);
        return;
    }
    CDate first, second;
    pEuropean->GetRoundDate(pRound, false, first);
    if (pRound->byLegs == CUP_LEGS_TWO)
        pEuropean->GetRoundDate(pRound, true, second);
    ShuffleDrawPositions(pCup, std::min<int>(pCup->wClubsDrawn, 2 * pRound->byTies));
    MakeTieFixtures(m_pDatabaseHandler, pCup, pRound, first, second, true, this,
                    CEuropeanCupDatabase::GetCompetitionSlot(nKind));
    m_pDatabaseHandler->SortCupFixtures();
}

// ---- playing ----

int CCountryDatabase::PlayCupFixtures(const CDate& date, CBinaryWriter* pHistory)
{
    if (!m_pDatabaseHandler)
        return 0;
    // Counts the matches played here; ties held for the match screen are left out, though their
    // kind is still noted for settling.
    int nPlayed = 0;
    // One bit for each cup kind seen today, so that several matches of a kind lead to one settling
    // and one event. Kind 3 sets 0x8; the mask of 31 keeps the shift inside the 32 bits.
    uint32_t dwKinds = 0;
    for (CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>()) {
        if (pFixture->GetDate() != date || pFixture->IsPlayed())
            continue;
        CClubDatabase* pHome = m_pDatabaseHandler->GetClubFromID(pFixture->GetHomeClubID());
        CClubDatabase* pAway = m_pDatabaseHandler->GetClubFromID(pFixture->GetAwayClubID());
        const int nKind = GetCupNumberKind(pFixture->GetCupNumber());
        // A human's tie waits for his match screen; its round is still
        // settled the next day, by when the screen has played it.
        if (m_pDatabaseHandler->IsFixtureHeldForMatchScreen(pHome, pAway)) {
            dwKinds |= 1u << (nKind & 31);
            continue;
        }
        const CCupBook& cups = m_pDatabaseHandler->Cups();
        // A fixture that PlayFixture reports as not played adds neither to the count nor to the
        // kinds to be settled.
        if (cups.PlayFixture(pFixture, pHome, pAway, cups.GetCupRoundRules(m_pDomesticCups->GetCup(nKind)), pHistory)) {
            ++nPlayed;
            dwKinds |= 1u << (nKind & 31);
        }
    }
    // Replays played today put their winners into the next round.
    for (int nKind : {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER, CUP_KIND_5})
        if (dwKinds & (1u << nKind))
            CCupReplays(*m_pDatabaseHandler).Settle(static_cast<uint8_t>(nKind), this);
    // Each round played is settled (and the next drawn) the next day.
    for (int nKind : {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER, CUP_KIND_5})
        if (dwKinds & (1u << nKind))
            AddEvent(EVENT_CUP_ROUND, CDate(date.GetValue(), 1), static_cast<uint32_t>(nKind));
    return nPlayed;
}

// Carries out the event PlayCupFixtures books for the day after a match day, and the events that
// ask for a draw. The low byte picks the cup and the flags above it pick the work: prepare, draw,
// or settle the round and draw the next.
void CCountryDatabase::RunCupRoundEvent(uint32_t dwValue)
{
    if (!m_pDatabaseHandler)
        return;
    const uint32_t dwLow = dwValue & 0xFF;
    if (dwLow >= CDatabaseHandler::EUROPEAN_CUP_EVENT_BASE) {
        // One country runs the European rounds for the world.
        if (m_byID != 1)
            return;
        const auto byKind = static_cast<uint8_t>(dwLow - CDatabaseHandler::EUROPEAN_CUP_EVENT_BASE);
        CEuropeanCupDatabase* pEuropean = m_pDatabaseHandler->GetEuropeanCups();
        CUP* pCup = pEuropean ? pEuropean->GetCup(byKind) : nullptr;
        if (!pCup)
            return;
        // A null country in the calls below stands for a European cup.
        if (dwValue & kDrawOnly) {
            pEuropean->DrawRound(byKind, pCup->byRound);
            MakeEuropeanCupDraw(byKind);
        } else if (m_pDatabaseHandler->Cups().CupRoundNeedsSettling(pCup, nullptr))
            m_pDatabaseHandler->Cups().SettleAndDrawCupRound(byKind, nullptr);
        return;
    }
    // Low bytes below 20 name the kind; a full cup number names it too.
    const int nKind = dwLow < 20 ? static_cast<int>(dwLow) : GetCupNumberKind(static_cast<CUP_NUMBER>(dwLow));
    CUP* pCup = m_pDomesticCups->GetCup(nKind);
    if (!pCup)
        return;
    // Preparation comes before the draw so that the draw can use its outcome. The value 0x601
    // prepares cup kind 1 and then draws it; a plain 1 goes on to settling. PlayCupFixtures books
    // such a plain event after first legs too, so CupRoundNeedsSettling has to decide whether
    // there is anything to settle.
    if ((dwValue & kDrawPreparation) && nKind != CUP_KIND_SUPER)
        CCupRounds(*m_pDatabaseHandler).PrepareRoundDraw(pCup, this);
    if (dwValue & kDrawOnly) {
        m_pDomesticCups->DrawRound(nKind, pCup->byRound);
        MakeCupDraw(nKind);
    } else if (m_pDatabaseHandler->Cups().CupRoundNeedsSettling(pCup, this))
        m_pDatabaseHandler->Cups().SettleAndDrawCupRound(static_cast<uint8_t>(nKind), this);
}

// ---- European places and the season ----

std::vector<ID_CLUB> CCountryDatabase::GetFirstDivisionTable() const
{
    // The clubs come in their current table order; a country without divisions gives an empty
    // list.
    std::vector<ID_CLUB> table;
    if (m_lstDivisions.IsEmpty())
        return table;
    const auto* pFirst = static_cast<const CDivisionDatabase*>(m_lstDivisions.GetHead()->pData);
    for (const CClubDatabase* pClub : pFirst->m_lstClubsByTable.Items<CClubDatabase>())
        table.push_back(pClub->m_wClubId);
    return table;
}

// Orders the first division by reputation and then by support level, both highest first, without
// regard to points. Of two clubs with reputation 80, the one with support 75 precedes the one with
// 70. Clubs equal in both keep their table order, because the sort is stable.
std::vector<ID_CLUB> CCountryDatabase::GetFirstDivisionByStanding() const
{
    std::vector<const CClubDatabase*> clubs;
    if (!m_lstDivisions.IsEmpty())
        for (const CClubDatabase* pClub : static_cast<const CDivisionDatabase*>(m_lstDivisions.GetHead()->pData)
                                              ->m_lstClubsByTable.Items<CClubDatabase>())
            clubs.push_back(pClub);
    std::stable_sort(clubs.begin(), clubs.end(), [](const CClubDatabase* a, const CClubDatabase* b) {
        return a->m_byReputation != b->m_byReputation ? a->m_byReputation > b->m_byReputation
                                                      : a->m_bySupportLevel > b->m_bySupportLevel;
    });
    std::vector<ID_CLUB> order;
    for (const CClubDatabase* pClub : clubs)
        order.push_back(pClub->m_wClubId);
    return order;
}

// Hands out the country's league places in the European cups, from the top of the table down. With
// one place each for EUROPEANCUP4 and EUROPEANCUP2 and two for KAVOCUP1, and nobody entered
// before, the first club enters kind 1 in round 4, the second kind 1 in round 2, and the third and
// fourth kind 0 in round 1.
void CCountryDatabase::EnterEuropeanClubsFromLeague(const std::vector<ID_CLUB>* pTable)
{
    CEuropeanCupDatabase* pEuropean = m_pDatabaseHandler ? m_pDatabaseHandler->GetEuropeanCups() : nullptr;
    if (!pEuropean || m_lstDivisions.IsEmpty())
        return;
    // At the turn of the season the new tables stand at nil, in no order of
    // merit: the places go by the table the old season ended with.
    const std::vector<ID_CLUB> table = pTable ? *pTable : GetFirstDivisionTable();
    // All the calls of enter share this position, so a club passed or placed by one call is not
    // considered again by a later one.
    size_t nNext = 0;
    int anGot[CUP_BYES] = {};
    auto enter = [&](int nKind, int nRound, int nCount, int nBye) {
        for (int i = 0; i < nCount; ++i) {
            bool bEntered = false;
            while (nNext < table.size() && !bEntered) {
                const ID_CLUB idClub = table[nNext++];
                if (pEuropean->IsClubPending(CUP_KIND_1, idClub))
                    continue;
                // A club already waiting for kind 0 keeps that entry when kind 0 places are given
                // out, and the place goes to the next club. For a kind 1 place it moves up, and
                // its old entry is removed so that it is not in both cups.
                if (pEuropean->IsClubPending(CUP_KIND_0, idClub)) {
                    if (nKind == CUP_KIND_0)
                        continue;
                    pEuropean->RemovePending(CUP_KIND_0, idClub);
                }
                pEuropean->AddPending(nKind, idClub, nRound, REASON_LEAGUE);
                bEntered = true;
            }
            // The table ran out: the place is topped up at the draw.
            if (!bEntered)
                break;
            ++anGot[nBye];
        }
    };
    // The order of these calls is the order of merit: kind 1 before kind 0, and within each the
    // latest entry round first. Changing it would give the best clubs other places.
    enter(CUP_KIND_1, 4, GetCupByes(COUNTRY_BYES_EUROPEANCUP4), COUNTRY_BYES_EUROPEANCUP4);
    enter(CUP_KIND_1, 3, GetCupByes(COUNTRY_BYES_EUROPEANCUP3), COUNTRY_BYES_EUROPEANCUP3);
    enter(CUP_KIND_1, 2, GetCupByes(COUNTRY_BYES_EUROPEANCUP2), COUNTRY_BYES_EUROPEANCUP2);
    enter(CUP_KIND_1, 1, GetCupByes(COUNTRY_BYES_EUROPEANCUP1), COUNTRY_BYES_EUROPEANCUP1);
    enter(CUP_KIND_0, 2, GetCupByes(COUNTRY_BYES_KAVOCUP2), COUNTRY_BYES_KAVOCUP2);
    enter(CUP_KIND_0, 1, GetCupByes(COUNTRY_BYES_KAVOCUP1), COUNTRY_BYES_KAVOCUP1);
    // Opens both cup winner places again, so that CupWinnerEuropeanEntry can fill each of them
    // once more.
    m_abCupWinnerPlaceUsed[0] = m_abCupWinnerPlaceUsed[1] = false;
    for (int i = 0; i < CUP_BYES; ++i)
        DebugLog(2, "~~~~~ %s   Need %d Got %d", g_apszCountryByesNames[i], GetCupByes(i), anGot[i]);
}

// Gives a domestic cup's winner a place in the super cup, where one exists, and a European place
// the country keeps for cup winners. The super cup and kind 5 lead to neither.
void CCountryDatabase::CupWinnerEuropeanEntry(CClubDatabase* pWinner, CClubDatabase* pOther, int nKind)
{
    CEuropeanCupDatabase* pEuropean = m_pDatabaseHandler ? m_pDatabaseHandler->GetEuropeanCups() : nullptr;
    if (!pWinner || !pEuropean || nKind == CUP_KIND_SUPER || nKind == CUP_KIND_5)
        return;
    DebugLog(2, "%s - Cup Winner is %s", m_szName, pWinner->GetName());
    const bool bHasKind0 = m_pDomesticCups->GetDefinition(CUP_KIND_0) != nullptr;
    const bool bHasKind1 = m_pDomesticCups->GetDefinition(CUP_KIND_1) != nullptr;
    // In a country with both cups, the kind 1 winner alone goes to the super cup; with just one of
    // the two, that cup's winner does.
    if (m_pDomesticCups->GetDefinition(CUP_KIND_SUPER) && (bHasKind0 != bHasKind1 || nKind == CUP_KIND_1))
        m_pDomesticCups->AddPending(CUP_KIND_SUPER, pWinner->m_wClubId, 1, REASON_PREV_WINNER);
    // The winner has first claim. If a European cup already has him pending, pOther gets the
    // place, provided he is pending in neither; otherwise there is no entrant.
    auto entrant = [&]() -> CClubDatabase* {
        if (!pEuropean->IsClubPending(CUP_KIND_0, pWinner->m_wClubId) &&
            !pEuropean->IsClubPending(CUP_KIND_1, pWinner->m_wClubId))
            return pWinner;
        if (pOther && !pEuropean->IsClubPending(CUP_KIND_0, pOther->m_wClubId) &&
            !pEuropean->IsClubPending(CUP_KIND_1, pOther->m_wClubId))
            return pOther;
        return nullptr;
    };
    const bool bMainFinal = nKind == CUP_KIND_1 || (nKind == CUP_KIND_0 && !bHasKind1);
    // Flag 1 guards the round 2 place and flag 0 the round 1 place. With one of each and both
    // domestic cups, the kind 1 final fills round 2 and the kind 0 final round 1. A flag is set
    // even when no entrant was found, so the place then lapses instead of passing to a later
    // final.
    if (GetCupByes(COUNTRY_BYES_KAVOCUP2C) == 1 && !m_abCupWinnerPlaceUsed[1] && bMainFinal) {
        if (CClubDatabase* pClub = entrant())
            pEuropean->AddPending(CUP_KIND_0, pClub->m_wClubId, 2, REASON_DOMESTIC_CUP);
        m_abCupWinnerPlaceUsed[1] = true;
    }
    else if (GetCupByes(COUNTRY_BYES_KAVOCUP1C) > 0 && !m_abCupWinnerPlaceUsed[0]) {
        if (CClubDatabase* pClub = entrant())
            pEuropean->AddPending(CUP_KIND_0, pClub->m_wClubId, 1, REASON_DOMESTIC_CUP);
        m_abCupWinnerPlaceUsed[0] = true;
    }
}

// Fills the super cup places still open with clubs from the table given, best first, and returns
// how many entered. A cup winner already pending lowers the need: with a plan of two and one
// pending, a single club is added.
int CCountryDatabase::EnterSuperCupClubsFromLeague(const std::vector<ID_CLUB>& table)
{
    const CUP* pCup = m_pDomesticCups->GetCup(CUP_KIND_SUPER);
    if (!pCup)
        return 0;
    const int nFirstRound = 1;
    int nNeeded = m_pDomesticCups->PlanRound(CUP_KIND_SUPER).nClubs - pCup->wClubsDrawn -
                  m_pDomesticCups->CountPending(CUP_KIND_SUPER, nFirstRound);
    int nEntered = 0;
    for (const ID_CLUB idClub : table) {
        if (nNeeded <= 0)
            break;
        if (m_pDomesticCups->IsClubInCup(CUP_KIND_SUPER, idClub) ||
            m_pDomesticCups->IsClubListed(CUP_KIND_SUPER, idClub))
            continue;
        m_pDomesticCups->AddPending(CUP_KIND_SUPER, idClub, nFirstRound, REASON_LEAGUE);
        --nNeeded;
        ++nEntered;
    }
    return nEntered;
}

// Clears the old season's domestic cup fixtures and sets the cups up anew. The referees must drop
// their assignments before the fixtures are deleted, or they would keep pointers to freed memory.
void CCountryDatabase::StartCupSeason()
{
    // Last season's fixtures are over: nothing refers to them once the cups
    // start again.
    // A fixture's referee may be of another country (the fallback referee).
    for (const CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>())
        if (CRefereeDatabase* pReferee = m_pDatabaseHandler ? m_pDatabaseHandler->FindReferee(pFixture->GetRefereeID())
                                                            : GetRefereeFromID(pFixture->GetRefereeID()))
            pReferee->RemoveAssignment(pFixture);
    // The list owns its fixtures, so each one is deleted as it is taken off.
    while (!m_lstCupFixtures.IsEmpty())
        delete static_cast<CCupFixturesDatabase*>(m_lstCupFixtures.RemoveHead());
    m_pDomesticCups->ClearListed();
    m_pDomesticCups->InstallCups();
    // Comes after the cups are installed, because the byes are meant for the new season's cups.
    // Without a database handler it is passed null.
    DoDomesticByesFromEuropeanPending(m_pDatabaseHandler ? m_pDatabaseHandler->GetEuropeanCups() : nullptr);
}
