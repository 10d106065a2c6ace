// Replays of level cup ties: the replay fixture at the other club's ground a
// set number of days after the round, and, on the day it is played, its
// winner put in place of the stand-in already drawn for the next round.
#include "world/cups/CCupReplays.h"

#include <utility>

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CClubCupRun.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CupRecords.h"
#include "world/people/CRefereeDatabase.h"
#include "world/root/CDatabaseHandler.h"

namespace {

// Which side a level match's result byte sends through (one match).
bool AwaySideThrough(uint8_t byResult)
{
    // Bytes 7 to 11 send the away side through and any other value the home side: 8 gives true, 3
    // and 0 give false.
    return byResult >= 7 && byResult <= 11;
}

}  // namespace

// m_pEuropean is fetched through m_Cups, so m_Cups must stay declared before it: members are
// initialised in declaration order.
CCupReplays::CCupReplays(CDatabaseHandler& handler)
    : m_Handler(handler), m_Cups(handler.Cups()), m_pEuropean(m_Cups.GetEuropeanCups())
{
}

void CCupReplays::MakeFixture(CUPEXTRA* pRecord, CUP* pCup)
{
    if (!pRecord || !pCup)
        return;
    CCountryDatabase* pCountry = pCup->byCountry ? m_Handler.GetCountryFromID(pCup->byCountry) : nullptr;
    CDomesticCupsDatabase* pDomestic = pCountry ? pCountry->GetDomesticCups() : nullptr;
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition =
        pDomestic ? pDomestic->GetDefinition(pCup->byKind)
                  : (m_pEuropean ? m_pEuropean->GetDefinition(pCup->byKind) : nullptr);
    const ITEMCUPROUNDINFORMATION* pRound = GetDefinitionRound(pDefinition, pCup->byRound);
    const ITEMCUPENTRYRULE* pNextRule = GetDefinitionEntryRule(pDefinition, pCup->byRound + 1);
    if (!pRound)
        return;
    // The round's (last) match day, moved on by the rule's days.
    const bool bSecond = pRound->byLegs == CUP_LEGS_TWO;
    CDate date;
    if (pDomestic)
        pDomestic->GetRoundDate(pRound, bSecond, date, pCup->byKind);
    else if (m_pEuropean)
        m_pEuropean->GetRoundDate(pRound, bSecond, date);
    // Without a usable round date the days are counted from today.
    if (!date.IsValid())
        date = m_Handler.GetGameDate();
    // The days come from the next round's rule, or are 7 without one: a round on the 10th with a
    // rule of 4 days gives the 14th. A result that is not after today becomes tomorrow. The loop
    // below then moves the date on by at most 14 days and keeps the day it has reached.
    date = CDate(date.GetValue(), pNextRule ? pNextRule->byReplayDays : 7);
    if (date <= m_Handler.GetGameDate())
        date = CDate(m_Handler.GetGameDate().GetValue(), 1);
    // Another cup's round can fall on the replay's day: the replay gives way.
    for (int nTries = 0; nTries < 14 && (m_Cups.FindCupFixtureOnDate(pRecord->wValue1, date) ||
                                         m_Cups.FindCupFixtureOnDate(pRecord->wValue2, date));
         ++nTries)
        ++date;

    // The replay is played at the other club's ground.
    std::swap(pRecord->wValue1, pRecord->wValue2);
    // Read after the swap, so these are the clubs as the replay has them. Settle relies on the
    // same order in the record when it turns goals into a winner.
    const ID_CLUB idHome = pRecord->wValue1;
    const ID_CLUB idAway = pRecord->wValue2;
    const bool bEuropean = pDomestic == nullptr;
    const uint8_t byVenue = pRound->pMatchRules ? pRound->pMatchRules->byVenue : 0;
    auto* pFixture = new CCupFixturesDatabase;
    const uint32_t dwID = m_Handler.TakeNextFixtureID();
    // With the offset added a European replay has kind 102 and a domestic one 101; GetTieKind gets
    // 2 or 1 back by taking the remainder of 100.
    const uint8_t byTieKind = bEuropean ? 2 : 1;
    pFixture->Set(static_cast<uint8_t>(byTieKind + CCupFixturesDatabase::REPLAY_KIND_OFFSET), date, idHome, idAway,
                  dwID, 0, 0, MakeCupNumberFromKind(pCup->byKind, pCup->byCountry),
                  m_Handler.GenerateFixtureGround(byVenue, idHome, idAway));
    pFixture->SetCup(pCup);
    // The fixture's identifier is the record's only link to it. Settle looks the replay up by this
    // number and passes over records where it is 0.
    pRecord->dwValue = dwID;
    // The search for a day looked at cup and friendly fixtures only, so a league match too close
    // to the chosen date is dealt with here, once that date is final.
    m_Cups.ClearClubDateForCup(idHome, date);
    m_Cups.ClearClubDateForCup(idAway, date);
    // Only a European replay asks for a referee neutral to both clubs.
    CRefereeDatabase* pReferee = m_Cups.ChooseCupReferee(date, idHome, idAway, bEuropean, pCountry);
    if (!pReferee) {
        // Everybody is busy: the first referee of the country steps in.
        const CCountryDatabase* pOwner = pCountry ? pCountry : m_Handler.GetCountryFromID(1);
        if (pOwner && !pOwner->GetReferees().IsEmpty())
            pReferee = static_cast<CRefereeDatabase*>(pOwner->GetReferees().GetHead()->pData);
    }
    if (pReferee) {
        // The identifier is what gets saved with the fixture; attaching also enters the match
        // among the referee's assignments. Both are needed for the two sides to agree.
        pFixture->SetReferee(pReferee->GetID());
        pFixture->AttachToReferee(pReferee, bEuropean ? REFEREE_ASSIGNMENT_CUP : REFEREE_ASSIGNMENT_COUNTRY_CUP);
    }
    // A domestic replay goes into its country's list and a European one into the root's. Each is
    // sorted at once, as the new fixture may fall before others already there.
    if (pCountry) {
        pCountry->AddCupFixture(pFixture);
        pCountry->SortCupFixtures();
    } else {
        m_Handler.AddCupFixture(pFixture);
        m_Handler.SortCupFixtures();
    }
    DebugLog(2, "[CCupReplays::MakeFixture] Replay %u on %02d/%02d/%d", dwID, date.GetDay(), date.GetMonth(),
             date.GetYear());
}

int CCupReplays::Settle(uint8_t byKind, CCountryDatabase* pCountry)
{
    CDomesticCupsDatabase* pDomestic = pCountry ? pCountry->GetDomesticCups() : nullptr;
    CUP* pCup = pDomestic ? pDomestic->GetCup(byKind) : (m_pEuropean ? m_pEuropean->GetCup(byKind) : nullptr);
    if (!pCup || pCup->byExtraCount == 0)
        return 0;
    // Identifier 0 means no match. A country's own list is tried first, then the root's.
    const auto findFixture = [&](uint32_t dwID) -> CCupFixturesDatabase* {
        if (dwID == 0)
            return nullptr;
        if (pCountry)
            if (CCupFixturesDatabase* p = pCountry->FindCupFixture(dwID))
                return p;
        return m_Handler.FindCupFixtureByMatchId(dwID);
    };
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition =
        pDomestic ? pDomestic->GetDefinition(byKind) : m_pEuropean->GetDefinition(byKind);
    const ITEMCUPROUNDINFORMATION* pNewRound = GetDefinitionRound(pDefinition, pCup->byRound);
    int nSettled = 0;
    int nWaiting = 0;
    for (int i = 0; i < pCup->byExtraCount; ++i) {
        CUPEXTRA* pRecord = pCup->GetExtra(i);
        if (!pRecord || pRecord->dwValue == 0)
            continue;
        const CCupFixturesDatabase* pReplay = findFixture(pRecord->dwValue);
        if (pReplay && !pReplay->IsPlayed()) {
            ++nWaiting;
            continue;
        }
        // Goals first; a level replay is settled as its match rules settled
        // it on the day (extra time, then the shoot-out).
        bool bAway = true;
        // A replay won 2-1 sends the home club through. At 1-1 the result byte kept in the leg
        // field decides: 8 sends the away club, 3 the home club. If the fixture cannot be found,
        // bAway stays true and the replay's away club goes through.
        if (pReplay)
            bAway = pReplay->GetHomeGoals() != pReplay->GetAwayGoals()
                        ? pReplay->GetAwayGoals() > pReplay->GetHomeGoals()
                        : AwaySideThrough(pReplay->GetLeg());
        const ID_CLUB idWinner = bAway ? pRecord->wValue2 : pRecord->wValue1;
        const ID_CLUB idLoser = bAway ? pRecord->wValue1 : pRecord->wValue2;
        const ID_CLUB idStandIn = pRecord->wValue1;  // the replay's home club held the place
        CClubDatabase* pWinner = m_Handler.GetClubFromID(idWinner);
        CClubDatabase* pLoser = m_Handler.GetClubFromID(idLoser);
        const CUP_NUMBER byCupNumber = MakeCupNumberFromKind(byKind, pCup->byCountry);
        // The cup has already advanced, so with byRound at 4 the win and the defeat are recorded
        // for round 3.
        const int nRoundPlayed = pCup->byRound - 1;
        if (pWinner) {
            if (pRecord->abyValues[CUPEXTRA_PAID])
                pWinner->AddCupRoundPayment(pCup);
            CClubCupRun(*pWinner).OnCupTieWon(byCupNumber, nRoundPlayed);
        }
        // The last argument is false because this tie was not in the cup's last round.
        if (pLoser)
            CClubCupRun(*pLoser).OnCupTieLost(byCupNumber, nRoundPlayed, false);
        // The winner takes the stand-in's place in the tie and its fixtures.
        if (CUPTIE* pTie = pRecord->abyValues[CUPEXTRA_TIE] != CUPEXTRA_NO_TIE
                               ? pCup->GetTie(pRecord->abyValues[CUPEXTRA_TIE])
                               : nullptr) {
            if (pTie->wHomeClub == idStandIn) {
                pTie->wHomeClub = idWinner;
                pTie->byHomeMark = CUP_MARK_UNSET;
            } else if (pTie->wAwayClub == idStandIn) {
                pTie->wAwayClub = idWinner;
                pTie->byAwayMark = CUP_MARK_UNSET;
            }
            for (uint32_t dwMatch : {pTie->dwFirstMatch, pTie->dwSecondMatch}) {
                CCupFixturesDatabase* pNext = findFixture(dwMatch);
                if (!pNext || pNext->IsPlayed())
                    continue;
                pNext->ReplaceClub(idStandIn, idWinner);
                m_Cups.ClearClubDateForCup(idWinner, pNext->GetDate());
            }
            if (pWinner)
                pWinner->SetCupStatus(byCupNumber, pCup->byRound, pNewRound ? pNewRound->byStage : 0);
        } else {
            DebugLog(1, "[CCupReplays::Settle] The replay %u has no place in the next round", pRecord->dwValue);
        }
        DebugLog(2, "[CCupReplays::Settle] %s wins the replay against %s", pWinner ? pWinner->GetName() : "?",
                 pLoser ? pLoser->GetName() : "?");
        *pRecord = CUPEXTRA();
        ++nSettled;
    }
    // The count goes back to 0 only when no replay is waiting; dropping it earlier would put the
    // waiting records out of this loop's reach.
    if (nWaiting == 0)
        pCup->byExtraCount = 0;
    return nSettled;
}
