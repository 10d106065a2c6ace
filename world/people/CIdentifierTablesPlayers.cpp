// The identifier table's entries of a player record, found by the record's
// own identifier.
#include "world/root/CIdentifierTables.h"

#include "world/people/CPlayerDatabase.h"

void CIdentifierTables::RegisterPlayer(CPlayerDatabase* pPlayer)
{
    ++m_nPlayerCount;
    AddPlayerToIDTable(pPlayer->m_idPerson, pPlayer, false);
}

void CIdentifierTables::UnregisterPlayer(CPlayerDatabase* pPlayer)
{
    LPITEMPLAYERINFORMATION pEntry = GetPlayerInformation(pPlayer->m_idPerson);
    if (!pEntry || pEntry->pPlayer != pPlayer)
        return;
    RemovePlayerFromIDTable(false, pPlayer->m_idPerson, true);
    pEntry->pPlayer = nullptr;
}
