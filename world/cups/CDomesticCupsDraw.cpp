// Moving the waiting clubs of a domestic cup into its ties, emergency clubs
// for a round that lacks them, and the players' cup-tied marks.
#include "world/cups/CDomesticCupsDatabase.h"

#include <algorithm>
#include <vector>

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Random.h"

// Entries for other rounds in the same waiting list are left out of the count.
int CDomesticCupsDatabase::CountPending(int nKind, int nRound) const
{
    return CountEntriesInRound(GetPendingList(nKind), nRound);
}

bool CDomesticCupsDatabase::AddToDraw(int nKind, uint32_t dwClub)
{
    CUP* pCup = GetCup(nKind);
    if (!pCup)
        return false;
    // A slot takes two clubs: with 4 slots, positions 0 to 7 fill the cup and 8 / 2 = 4 stops
    // here. A full cup still answers true, with the club neither listed nor placed.
    if (pCup->wClubsDrawn / 2 >= pCup->wTieSlots)
        return true;
    // AddEmergencyClubs and PlanRound look in this list too, so a drawn club is not entered again.
    AddListed(nKind, dwClub, pCup->byRound);
    pCup->PutInPosition(pCup->wClubsDrawn, static_cast<ID_CLUB>(dwClub));
    ++pCup->wClubsDrawn;
    return true;
}

void CDomesticCupsDatabase::DrawRound(int nKind, int nRound)
{
    // Only the cup's current round can be drawn, because PlanRound sizes byRound and no other.
    CUP* pCup = GetCup(nKind);
    CXList* pList = PendingList(nKind);
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(GetDefinition(nKind), nRound);
    if (!pCup || !pList || !pRule || nRound != pCup->byRound)
        return;
    const CUPROUNDPLAN plan = PlanRound(nKind);
    // With 20 clubs waiting, none drawn and a plan of 20 clubs with 12 playing, 12 places are free
    // and 20 - 12 = 8 clubs get byes. The clamp gives none when fewer clubs wait than there are
    // places.
    const int nFree = plan.nPlaying - pCup->wClubsDrawn;
    // The first waiting (the higher placed) go through without playing.
    const int nByes = std::clamp(CountPending(nKind, nRound) - nFree, 0, plan.nClubs - plan.nPlaying);
    TakePendingIntoDraw(*pList, nRound, nFree, CCountryDatabase::m_pDatabaseHandler,
                        [&](uint32_t dwClub) { AddToDraw(nKind, dwClub); }, nByes);
}

int CDomesticCupsDatabase::AddEmergencyClubs(int nKind, int nNeeded, int nRound)
{
    if (!m_pCountry || !GetCup(nKind))
        return 0;
    std::vector<ID_CLUB> candidates;
    for (const CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>()) {
        std::vector<ID_CLUB> division;
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            division.push_back(pClub->m_wClubId);
        // Ordered by identifier, not table place, so that the same random numbers pick the same
        // clubs however the table stands.
        std::sort(division.begin(), division.end());
        candidates.insert(candidates.end(), division.begin(), division.end());
    }
    int nAdded = 0;
    while (nNeeded > 0 && !candidates.empty()) {
        const size_t j = static_cast<size_t>(plat::rand()) % candidates.size();
        const ID_CLUB idClub = candidates[j];
        // Taken out before the test below, so a rejected club is not picked again and the loop
        // ends even when the clubs run out; the answer is then below nNeeded.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
        if (IsClubInCup(nKind, idClub) || IsClubListed(nKind, idClub))
            continue;
        AddPending(nKind, idClub, nRound, REASON_KNOCKED_OUT);
        --nNeeded;
        ++nAdded;
    }
    return nAdded;
}

void CDomesticCupsDatabase::MarkPlayerCupTied(CPlayerDatabase* pPlayer) const
{
    ApplyRunningCupBits(pPlayer, &CPlayerDatabase::ApplyCupTiedRule);
}

void CDomesticCupsDatabase::ClearPlayerCupMarks(CPlayerDatabase* pPlayer) const
{
    ApplyRunningCupBits(pPlayer, &CPlayerDatabase::ClearCupTied);
}

void CDomesticCupsDatabase::ApplyRunningCupBits(CPlayerDatabase* pPlayer,
                                                void (CPlayerDatabase::*pfnApply)(uint32_t dwBit)) const
{
    if (!pPlayer)
        return;
    for (int nKind : {CUP_KIND_1, CUP_KIND_0})
        if (const CUP* pCup = GetCup(nKind))
            (pPlayer->*pfnApply)(GetCupTiedBit(nKind, pCup->byCountry));
}
