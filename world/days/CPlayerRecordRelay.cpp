#include "world/days/CPlayerRecordRelay.h"

#include "world/root/CDatabaseHandler.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CPlayerRelocation.h"
#include "world/root/IdentifierEntries.h"
#include "world/humans/CSaveGame.h"
#include "world/people/CRetiredRecords.h"
#include "world/humans/CHumanSlots.h"

#include <vector>

int CPlayerRecordRelay::Relay()
{
    // Each club's squad, then the players it has on loan, the clubs in the
    // order of the weekly steps; a player met twice keeps his first place
    // (marked by identifier). Only the records the identifier table holds for
    // players in memory move.
    // The buffers serve every quarter: made afresh, their pages (some 50
    // bytes a player) would be new memory each time.
    thread_local std::vector<CPlayerDatabase*> order;
    thread_local std::vector<bool> taken;
    thread_local CPlayerRelocation::Room room;
    const size_t nTable = static_cast<size_t>(m_World.Identifiers().GetPlayerTableSize());
    order.clear();
    if (order.capacity() < nTable) {
        // A quarter to spare: the table grows by a few players a quarter.
        order.reserve(nTable + nTable / 4);
        taken.reserve(nTable + nTable / 4 + 1);
    }
    taken.assign(nTable + 1, false);
    const auto take = [&](const CXList& list) {
        for (CPlayerDatabase* pPlayer : list.Items<CPlayerDatabase>()) {
            const LPITEMPLAYERINFORMATION pEntry =
                pPlayer ? m_World.Identifiers().GetPlayerInformation(pPlayer->m_idPerson) : nullptr;
            if (!pEntry || pEntry->pPlayer != pPlayer || (pEntry->dwFlags & (PLAYERINFO_YOUTH | PLAYERINFO_RETIRED)))
                continue;
            const size_t nId = pPlayer->m_idPerson;
            if (nId < taken.size() && !taken[nId]) {
                taken[nId] = true;
                order.push_back(pPlayer);
            }
        }
    };
    // The squad and staff lists' nodes, reused and spread over blocks as players come
    // and go, are laid in list order first: each walk over a squad then
    // reads its nodes from adjacent lines.
    for (const CCountryDatabase* pCountry : m_World.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                pClub->m_lstPlayers.Compact();
                pClub->m_lstLoanIns.Compact();
                pClub->m_lstYouths.Compact();
                pClub->m_lstStaff.Compact();
                take(pClub->m_lstPlayers);
                take(pClub->m_lstLoanIns);
            }
    const CPlayerRelocation relocation(order, room);
    if (relocation.GetMovedCount() == 0)
        return 0;

    // The places are those the records held between them: each now holds a
    // record whose identifier names the table entry to point at it.
    for (CPlayerDatabase* pPlace : order)
        m_World.Identifiers().GetPlayerInformation(pPlace->m_idPerson)->pPlayer = pPlace;
    for (CCountryDatabase* pCountry : m_World.GetCountries().Items<CCountryDatabase>()) {
        pCountry->UpdatePlayerPlaces(relocation);
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                relocation.UpdateList(pClub->m_lstPlayers);
                relocation.UpdateList(pClub->m_lstLoanIns);
                for (CLUBPENDINGPAYMENT* pPayment : pClub->m_lstPendingPayments.Items<CLUBPENDINGPAYMENT>())
                    pPayment->pPlayer = relocation.NewPlace(pPayment->pPlayer);
            }
    }
    m_World.Retired().UpdatePlayerPlaces(relocation);
    for (CSaveGame* pHuman : m_World.Humans())
        if (pHuman)
            pHuman->UpdatePlayerPlaces(relocation);
    return relocation.GetMovedCount();
}
