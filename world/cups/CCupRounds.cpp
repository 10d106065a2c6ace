// Settling a knock-out round after its matches, moving its winners on,
// entering the next round's clubs and the European places of a final.
#include "world/cups/CCupRounds.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CClubCupRun.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CCupReplays.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CupStructureTable.h"
#include "world/root/CDatabaseHandler.h"

namespace {

// Which side a level tie's deciding fixture sends through, by the result
// byte the quick result engine left in it.
uint8_t WinnerFromResult(uint8_t byResult, bool bSecondLeg)
{
    // The byte is seen from the deciding match's own home side. In a second leg that side is the
    // tie's away club, so the answer turns round: 3 means home through after a single match, but
    // away through after a second leg.
    if (byResult >= 1 && byResult <= 5)
        return bSecondLeg ? CUPTIE_AWAY_THROUGH : CUPTIE_HOME_THROUGH;
    if (byResult >= 7 && byResult <= 11)
        return bSecondLeg ? CUPTIE_HOME_THROUGH : CUPTIE_AWAY_THROUGH;
    // A byte outside both ranges, such as 0 or 6, leaves the tie with its home club.
    return CUPTIE_HOME_THROUGH;
}

}  // namespace

CCupRounds::CCupRounds(CDatabaseHandler& handler)
    : m_Handler(handler), m_Cups(handler.Cups()), m_pEuropean(m_Cups.GetEuropeanCups())
{
}

// Works on the round in byRound, before AdvanceWinners raises it. It returns 0 only when a
// knock-out round before the last has been settled and its winners can move on. It returns 1 when
// there is nothing to advance: no cup or round, a group stage, first legs only, or the last round.
int CCupRounds::SettleRound(uint8_t byKind, CCountryDatabase* pCountry)
{
    // Cleared ahead of the early returns, so that they drop the pending fixture too.
    m_Handler.SetPendingCupFixture(nullptr);
    CDomesticCupsDatabase* pDomestic = pCountry ? pCountry->GetDomesticCups() : nullptr;
    CUP* pCup = pDomestic ? pDomestic->GetCup(byKind) : (m_pEuropean ? m_pEuropean->GetCup(byKind) : nullptr);
    if (!pCup)
        return 1;
    // byRound counts from 1 and the round index from 0, so round 3 reads index 2.
    const ITEMCUPROUNDINFORMATION* pRound =
        pDomestic ? pDomestic->GetRound(byKind, pCup->byRound - 1) : m_pEuropean->GetRound(byKind, pCup->byRound - 1);
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition =
        pDomestic ? pDomestic->GetDefinition(byKind) : m_pEuropean->GetDefinition(byKind);
    if (!pRound || !pDefinition)
        return 1;
    // The next round's rule (rule index = the round just played).
    const ITEMCUPENTRYRULE* pNextRule = GetDefinitionEntryRule(pDefinition, pCup->byRound + 1);

    if (pRound->byLegs == CUP_LEGS_GROUP) {
        if (!m_pEuropean)
            return 1;
        // The draw follows only when the group tables report that it is due, and the qualified
        // clubs must be entered before it is made. The return is 1 either way, because group clubs
        // do not move on through tie winners.
        if (m_pEuropean->UpdateGroupTables(pNextRule ? pNextRule->byDrawDays : 0)) {
            m_pEuropean->EnterQualifiedClubs(pCup);
            if (CCountryDatabase* pDraw = m_Cups.GetEuropeanDrawCountry())
                pDraw->MakeEuropeanCupDraw(byKind);
        }
        return 1;
    }

    auto findFixture = [&](uint32_t dwID) -> CCupFixturesDatabase* {
        if (dwID == 0)
            return nullptr;
        return pCountry ? pCountry->FindCupFixture(dwID) : m_Handler.FindCupFixtureByMatchId(dwID);
    };
    const CUPTIE* pTie0 = pCup->GetTie(0);
    if (!pTie0)
        return 1;
    bool bFirstLegsOnly = false;
    bool bSecondLegs = false;
    if (pRound->byLegs == CUP_LEGS_TWO) {
        // The first tie speaks for the whole round: once its second leg has goals, all ties are
        // settled over two legs; until then only first-leg scores are noted.
        const CCupFixturesDatabase* pFirst = m_Handler.FindCupFixtureByMatchId(pTie0->dwFirstMatch);
        if (!pFirst)
            return 1;
        const CCupFixturesDatabase* pSecond = pFirst->GetOtherLeg();
        if (pSecond && pSecond->GetAwayGoals() != CCupFixturesDatabase::GOALS_UNPLAYED)
            bSecondLegs = true;
        else
            bFirstLegsOnly = true;
    }

    const bool bLastRound = pCup->byRound >= pCup->byRounds;
    for (int t = 0; t < pCup->GetTiesInUse(); ++t) {
        CUPTIE* pTie = pCup->GetTie(t);
        if (!pTie)
            continue;
        // A lone club drawn without an opponent goes through.
        if (pTie->wAwayClub == 0 || pTie->wHomeClub == 0) {
            // Nobody is paid and no cup run is updated for such a club. If both places are empty
            // the winner is club 0, which AdvanceWinners leaves out.
            pTie->byWinner = pTie->wHomeClub ? CUPTIE_HOME_THROUGH : CUPTIE_AWAY_THROUGH;
            continue;
        }
        const CCupFixturesDatabase* pFirst = findFixture(pTie->dwFirstMatch);
        const CCupFixturesDatabase* pSecond = findFixture(pTie->dwSecondMatch);
        const CCupFixturesDatabase* pDeciding = bSecondLegs ? pSecond : pFirst;
        if (bFirstLegsOnly) {
            // The first-leg score is stored in the marks and no winner is chosen yet. The marks
            // serve as a fallback if the first fixture cannot be found when the second leg is
            // settled.
            if (pFirst && pFirst->IsPlayed()) {
                pTie->byHomeMark = pFirst->GetHomeGoals();
                pTie->byAwayMark = pFirst->GetAwayGoals();
            }
            continue;
        }
        int nHome = 0, nAway = 0;
        if (bSecondLegs) {
            // Both legs are added up here, so a missed first-leg settlement
            // cannot leave an unset mark in the sum.
            if (pFirst && pFirst->IsPlayed()) {
                nHome = pFirst->GetHomeGoals();
                nAway = pFirst->GetAwayGoals();
            } else if (pTie->byHomeMark != CUP_MARK_UNSET && pTie->byAwayMark != CUP_MARK_UNSET) {
                nHome = pTie->byHomeMark;
                nAway = pTie->byAwayMark;
            }
            if (pSecond && pSecond->IsPlayed()) {
                // The clubs change ends, so the second leg's away goals belong to the tie's home
                // club. A 2-1 first leg and a 1-0 second leg give 2 + 0 against 1 + 1, a level
                // tie.
                nHome += pSecond->GetAwayGoals();
                nAway += pSecond->GetHomeGoals();
            }
        } else if (pFirst && pFirst->IsPlayed()) {
            nHome = pFirst->GetHomeGoals();
            nAway = pFirst->GetAwayGoals();
        }
        // Capped at 254 to fit the byte and stay off 255, its top value. The comparison below uses
        // the uncapped sums.
        pTie->byHomeMark = static_cast<uint8_t>(std::min(nHome, 254));
        pTie->byAwayMark = static_cast<uint8_t>(std::min(nAway, 254));

        bool bDecided = true;
        if (nHome > nAway)
            pTie->byWinner = CUPTIE_HOME_THROUGH;
        else if (nAway > nHome)
            pTie->byWinner = CUPTIE_AWAY_THROUGH;
        else if (m_Cups.IsReplayRound(pCup)) {
            // Level: the tie is played again; nobody is paid or told yet.
            pTie->byWinner = CUPTIE_REPLAY;
            continue;
        } else if (pDeciding && pDeciding->IsPlayed())
            pTie->byWinner = WinnerFromResult(pDeciding->GetLeg(), bSecondLegs);
        else {
            // Without a deciding match nobody is paid or told; the home club
            // keeps the place so that the cup still goes on.
            pTie->byWinner = CUPTIE_HOME_THROUGH;
            bDecided = false;
        }
        if (!bDecided)
            continue;
        // A replay tie has left the loop by now, so byWinner is either home or away and the other
        // club is the loser.
        CClubDatabase* pWinner =
            m_Handler.GetClubFromID(pTie->byWinner == CUPTIE_HOME_THROUGH ? pTie->wHomeClub : pTie->wAwayClub);
        CClubDatabase* pLoser =
            m_Handler.GetClubFromID(pTie->byWinner == CUPTIE_HOME_THROUGH ? pTie->wAwayClub : pTie->wHomeClub);
        CEuropeanCupDatabase::PayCupPrize(pDefinition, pCup, pWinner, pLoser, false);
        // Country 0 marks a European cup, which passes 1 here. The super cup brings neither final
        // bonuses nor a European place.
        if (bLastRound && byKind != CUP_KIND_SUPER && pWinner)
            pWinner->PayCupFinalBonuses(pCup->byCountry == 0 ? 1 : 0);
        if (bLastRound && byKind != CUP_KIND_SUPER)
            QualifyForEuropeanCups(pWinner, pLoser, byKind, pCountry);
        if (bLastRound && pWinner)
            DebugLog(2, "[CCupRounds::SettleRound] Cup %d of %s won by %s", byKind,
                     pCountry ? pCountry->GetName() : "Europe", pWinner->GetName());
        const CUP_NUMBER byCupNumber = MakeCupNumberFromKind(byKind, pCup->byCountry);
        if (pWinner && pDeciding)
            CClubCupRun(*pWinner).OnCupTieWon(byCupNumber, pCup->byRound);
        if (pLoser)
            CClubCupRun(*pLoser).OnCupTieLost(byCupNumber, pCup->byRound, bLastRound);
    }
    // The ties are still open after first legs, so the caller must not advance anyone.
    if (bFirstLegsOnly)
        return 1;
    if (!bLastRound)
        return 0;
    // The super cup is reset as soon as it has been decided; other cups keep their final state
    // here.
    if (byKind == CUP_KIND_SUPER) {
        if (pDomestic)
            pDomestic->ResetCup(byKind);
        else
            m_pEuropean->ResetCup(byKind);
    }
    return 1;
}

// Packs the winners into the front of the same tie array that it reads. Each tie yields at most
// one club, so writing never overtakes reading: the winners of ties 0 to 3 take positions 0 to 3,
// which fill the first two ties. SettleRound must have set every winner before this runs.
void CCupRounds::AdvanceWinners(uint8_t byKind, CCountryDatabase* pCountry)
{
    CDomesticCupsDatabase* pDomestic = pCountry ? pCountry->GetDomesticCups() : nullptr;
    CUP* pCup = pDomestic ? pDomestic->GetCup(byKind) : (m_pEuropean ? m_pEuropean->GetCup(byKind) : nullptr);
    if (!pCup)
        return;
    // A lone club of an odd draw counts as a tie of its own.
    const int n = pCup->GetTiesInUse();
    // Reset only after the tie count has been taken; from here on it is the next free position.
    pCup->wClubsDrawn = 0;
    // Losers of the third round of this European cup go on to the other one, entering at its round
    // 2. A tie awaiting a replay has no loser yet and adds nobody.
    const bool bQualifyingLosers = !pCountry && byKind == CUP_KIND_1 && pCup->byRound == 3 && m_pEuropean;
    for (int t = 0; t < n; ++t) {
        // A copy is needed, because the first winner is written into tie 0 while that tie is still
        // being worked on.
        const CUPTIE tie = *pCup->GetTie(t);
        // A replay tie falls into the away branch of both lines; its values are not used, as
        // idPlaced is set again below.
        const ID_CLUB idWinner = tie.byWinner == CUPTIE_HOME_THROUGH ? tie.wHomeClub : tie.wAwayClub;
        const ID_CLUB idLoser = tie.byWinner == CUPTIE_HOME_THROUGH ? tie.wAwayClub : tie.wHomeClub;
        if (bQualifyingLosers && idLoser != 0 && tie.byWinner != CUPTIE_REPLAY)
            m_pEuropean->AddPending(CUP_KIND_0, idLoser, 2, REASON_KNOCKED_OUT);
        // A tie going to a replay sends a stand-in: the replay's home club,
        // its draw position marked with the replay's record.
        ID_CLUB idPlaced = idWinner;
        uint8_t byMark = CUP_MARK_UNSET;
        if (tie.byWinner == CUPTIE_REPLAY) {
            CUPEXTRA* pRecord = m_Cups.TakeCupReplayRecord(pCup, tie);
            if (pRecord) {
                CCupReplays(m_Handler).MakeFixture(pRecord, pCup);
                idPlaced = pRecord->wValue1;
                // The mark carries the record's index, which ties this position in the new draw to
                // the replay still to come.
                byMark = pRecord->abyValues[CUPEXTRA_INDEX];
            } else {
                // With no record to be had there is no replay, and the tie's home club simply goes
                // through.
                idPlaced = tie.wHomeClub;
            }
        }
        if (idPlaced == 0)
            continue;
        const int k = pCup->wClubsDrawn;
        CUPTIE* pTarget = pCup->GetTieOfPosition(k);
        pTarget->ClubOfPosition(k) = idPlaced;
        pTarget->MarkOfPosition(k) = byMark;
        // A home side's partner slot is filled by the next winner or a new entrant.
        if (k % 2 == 0) {
            // The slot still holds a club from the old round. With three winners, position 2 opens
            // the second tie and nobody follows; without this the old away club would appear as
            // its opponent instead of leaving a lone club.
            pTarget->wAwayClub = 0;
            pTarget->byAwayMark = CUP_MARK_UNSET;
        }
        pTarget->byWinner = CUPTIE_HOME_THROUGH;
        ++pCup->wClubsDrawn;
    }
    // Raised only after the loop, because MakeFixture and the check for qualifying losers need the
    // number of the round just played.
    ++pCup->byRound;
    const ITEMCUPROUNDINFORMATION* pRound =
        pDomestic ? pDomestic->GetRound(byKind, pCup->byRound - 1) : m_pEuropean->GetRound(byKind, pCup->byRound - 1);
    if (pRound)
        pCup->byLegs = pRound->byLegs;
}

// Expects byRound to be the round about to be drawn, so a cup past its last round is turned away.
// Clubs are placed and drawn here only for a country's cup; a European one gets no more than its
// entry count.
void CCupRounds::EnterRoundClubs(CUP* pCup)
{
    if (!pCup || pCup->byRound > pCup->byRounds)
        return;
    CCountryDatabase* pCountry = pCup->byCountry ? m_Handler.GetCountryFromID(pCup->byCountry) : nullptr;
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition =
        pCountry ? pCountry->GetDomesticCups()->GetDefinition(pCup->byKind)
                 : (m_pEuropean ? m_pEuropean->GetDefinition(pCup->byKind) : nullptr);
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(pDefinition, pCup->byRound);
    if (!pRule)
        return;
    pCup->byEntryCount = pRule->byEntryCount;
    if (pCup->byRound == 1) {
        if (pCountry) {
            pCountry->CupPlaceTeamsFromDivision(pCup, pRule->byEntryCode0, pRule->byEntryCode1);
            pCountry->GetDomesticCups()->DrawRound(pCup->byKind, pCup->byRound);
        }
        return;
    }
    // Newcomers are found by comparing two rules: those from this round's first code up to one
    // below the previous round's second code. With codes 0 and 2, divisions 0 and 1 enter. Equal
    // codes mean no new division, and then no draw is made here either.
    const ITEMCUPENTRYRULE* pPrevious = GetDefinitionEntryRule(pDefinition, pCup->byRound - 1);
    if (!pPrevious || !pCountry)
        return;
    const int p = pPrevious->byEntryCode1;
    const int c = pRule->byEntryCode0;
    if (p == c)
        return;
    const int nFirst = c == CUP_ENTRY_ALL_DIVISIONS ? 0 : c;
    // The random entries are placed before the divisions, and the count is then set from the rule
    // again, so the next placing starts from the full number.
    if (pCup->byEntryCount > 0 && pRule->byEntryCode5 == 0) {
        pCountry->PlaceRandomPendingEntries(pCup, nFirst, p - 1, pCup->byEntryCount);
        pCup->byEntryCount = pRule->byEntryCount;
    }
    pCountry->CupPlaceTeamsFromDivision(pCup, nFirst, p - 1);
    pCountry->GetDomesticCups()->DrawRound(pCup->byKind, pCup->byRound);
}

// Places the clubs of the cup's present round by that round's rule alone, without looking at the
// round before, and then draws it. Only a country's cup is handled.
void CCupRounds::PrepareRoundDraw(CUP* pCup, CCountryDatabase* pCountry)
{
    if (!pCup || !pCountry)
        return;
    CDomesticCupsDatabase* pCups = pCountry->GetDomesticCups();
    const ITEMCUPENTRYRULE* pRules = pCups->GetCupStructure(pCup->byKind);
    // Rounds count from 1, so round 0 would read before the start of the rule array.
    if (!pRules || pCup->byRound < 1)
        return;
    const ITEMCUPENTRYRULE& rule = pRules[pCup->byRound - 1];
    const int nFirst = rule.byEntryCode0 == CUP_ENTRY_ALL_DIVISIONS ? 0 : rule.byEntryCode0;
    // "All divisions" reaches the last one.
    const int nLast =
        rule.byEntryCode1 == CUP_ENTRY_ALL_DIVISIONS ? pCountry->GetDivisions().GetCount() - 1 : rule.byEntryCode1;
    // The divisions go in ahead of the random entries here, and the draw comes last because it
    // needs the clubs in place.
    pCountry->CupPlaceTeamsFromDivision(pCup, nFirst, nLast);
    if (rule.byEntryCode5 == 0)
        pCountry->PlaceRandomPendingEntries(pCup, nFirst, nLast, pCup->byEntryCount);
    pCups->DrawRound(pCup->byKind, pCup->byRound);
}

// A domestic final is left to the country's own rules. For a European final only the winner gains
// places; the loser is not used.
void CCupRounds::QualifyForEuropeanCups(CClubDatabase* pWinner, CClubDatabase* pLoser, uint8_t byKind,
                                        CCountryDatabase* pCountry)
{
    if (pCountry) {
        pCountry->CupWinnerEuropeanEntry(pWinner, pLoser, byKind);
        return;
    }
    if (!pWinner || !m_pEuropean)
        return;
    const ID_CLUB idWinner = pWinner->GetID();
    // Used only where the club gains a new place, so the news item does not appear for one it
    // already held.
    const auto enter = [&](int nKind, int nRound) {
        m_pEuropean->AddPending(nKind, idWinner, nRound, REASON_EUROPEAN_CUP);
        pWinner->AddNewsItem(NEWS_ENTERED_EUROPEAN_CUP);
    };
    if (byKind != CUP_KIND_0) {
        // The first cup's winner defends it from its group stage; a place
        // it held in the second cup goes to its country's next club at the
        // season's entries.
        if (m_pEuropean->IsClubPending(CUP_KIND_0, idWinner))
            m_pEuropean->RemovePending(CUP_KIND_0, idWinner);
        // A place already held in this cup is kept as it is, with the round it was entered for.
        if (!m_pEuropean->IsClubPending(CUP_KIND_1, idWinner))
            enter(CUP_KIND_1, 4);
    } else if (!m_pEuropean->IsClubPending(CUP_KIND_0, idWinner) && !m_pEuropean->IsClubPending(CUP_KIND_1, idWinner)) {
        // The winner of this cup enters it again at round 2, but only if it is not already waiting
        // in either cup.
        enter(CUP_KIND_0, 2);
    }
    DebugLog(2, "Added %s, to EuroSuperCup", pWinner->GetName());
    // Reached by every European winner that comes here, whether or not it gained another place
    // above. SettleRound does not call this for the super cup itself, so its winner is not entered
    // again.
    m_pEuropean->AddPending(CUP_KIND_SUPER, idWinner, 1, REASON_EUROPEAN_CUP);
}
