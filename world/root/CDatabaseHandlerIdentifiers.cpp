// Identifier tables of the database root and the free-identifier pool.
#include "world/root/CDatabaseHandler.h"

#include "common/DebugLog.h"

#include <algorithm>

namespace {

// The identifier tables are indexed by identifier, and a long game hands out
// tens of thousands of new ones: the block grows by half its size, so that
// the tables' small grow-by step does not copy a whole table every few
// hundred new people.
void SetIdentifierEntry(CPointerArray& table, int nIndex, void* pEntry)
{
    // Reserving only when the index is past the capacity keeps most calls to a plain store. With a
    // capacity of 1000, index 1000 reserves max(1001, 1500) = 1500 slots; with a capacity of 0,
    // index 5 reserves max(6, 0) = 6, so the first term covers empty tables and far jumps.
    if (nIndex >= table.GetMaxSize())
        table.Reserve(std::max(nIndex + 1, table.GetMaxSize() + table.GetMaxSize() / 2));
    table.SetAtGrow(nIndex, pEntry);
}

}  // namespace

// Managers sit at the slot equal to their identifier, unlike players and clubs, which sit one slot
// lower. Slot 0 is therefore never looked up, and 0 means no manager.
LPITEMMANAGERINFORMATION CDatabaseHandler::GetManagerInformation(ID_MANAGER idManager) const
{
    if (idManager == 0)
        return nullptr;
    return static_cast<LPITEMMANAGERINFORMATION>(m_ManagerTable.GetAt(idManager));
}

CPlayerDatabase* CDatabaseHandler::ReloadRetiredPlayer(LPITEMPLAYERINFORMATION pEntry)
{
    DebugLog(8, "CDatabaseHandler::GetPlayerFromID - Loading retired player");
    return LoadPlayerRetired(pEntry);
}

CYouthDatabase* CDatabaseHandler::GetYouthFromID(ID_PLAYER idPlayer)
{
    const LPITEMPLAYERINFORMATION pEntry = GetPlayerInformation(idPlayer);
    // Players and youths share one table and one identifier range, so the flag must be tested
    // before pYouth is read; an adult's identifier gives null.
    if (!pEntry || !(pEntry->dwFlags & PLAYERINFO_YOUTH))
        return nullptr;
    return pEntry->pYouth;
}

CManagerDatabase* CDatabaseHandler::GetManagerFromID(ID_MANAGER idManager)
{
    const LPITEMMANAGERINFORMATION pEntry = GetManagerInformation(idManager);
    if (!pEntry)
        return nullptr;
    // A retired manager is fetched through LoadRetiredManager, while the other two states return
    // the pointer held in the entry. The state must equal one of the three values exactly; a state
    // of 0 ends in the default and gives null.
    switch (pEntry->byState) {
    case MANAGERSTATE_RETIRED:
        return LoadRetiredManager(idManager);
    case MANAGERSTATE_EMPLOYED:
    case MANAGERSTATE_POOL:
        return pEntry->pManager;
    default:
        return nullptr;
    }
}

uint8_t CDatabaseHandler::GetManagerState(ID_MANAGER idManager) const
{
    const LPITEMMANAGERINFORMATION pEntry = GetManagerInformation(idManager);
    // A result of 0 covers both a missing entry and an entry stored with state 0.
    return pEntry ? pEntry->byState : 0;
}

CManagerDatabase* CDatabaseHandler::GetPoolManager(ID_MANAGER idManager) const
{
    const LPITEMMANAGERINFORMATION pEntry = GetManagerInformation(idManager);
    // This tests a bit and never loads anything, so a manager in another state gives null rather
    // than a reload.
    return pEntry && (pEntry->byState & MANAGERSTATE_POOL) ? pEntry->pManager : nullptr;
}

CManagerDatabase* CDatabaseHandler::GetEmployedManager(ID_MANAGER idManager) const
{
    const LPITEMMANAGERINFORMATION pEntry = GetManagerInformation(idManager);
    return pEntry && (pEntry->byState & MANAGERSTATE_EMPLOYED) ? pEntry->pManager : nullptr;
}

CStaffDatabase* CDatabaseHandler::ReloadRetiredStaff(ID_STAFF idStaff)
{
    DebugLog(8, "CDatabaseHandler::GetStaffFromID - Loading retired staff");
    return LoadRetiredStaff(idStaff);
}

CClubDatabase* CDatabaseHandler::GetClubFromID(ID_CLUB idClub) const
{
    if (idClub < 1 || idClub > m_nClubTotal)
        return nullptr;
    // Identifiers run from 1 to m_nClubTotal and slots from 0, so club 1 is in slot 0.
    return static_cast<CClubDatabase*>(m_ClubTable.GetAt(idClub - 1));
}

void CDatabaseHandler::ResetClubTable(int nClubTotal)
{
    m_ClubTable.SetSize(0);
    // A count outside 1..65535 becomes 0 rather than being clipped: 70000 leaves an empty table,
    // after which GetClubFromID returns null and SetClubInTable refuses every identifier.
    m_nClubTotal = nClubTotal > 0 && nClubTotal <= 0xFFFF ? nClubTotal : 0;
    m_ClubTable.SetSize(m_nClubTotal);
}

void CDatabaseHandler::SetClubInTable(ID_CLUB idClub, CClubDatabase* pClub)
{
    if (idClub < 1 || idClub > m_nClubTotal) {
        DebugLog(0, "[CDatabaseHandler::SetClubInTable] Club identifier %d outside 1..%d", idClub, m_nClubTotal);
        return;
    }
    m_ClubTable.SetAt(idClub - 1, pClub);
}

void CDatabaseHandler::AddManagerToIDTable(ID_MANAGER idManager, CManagerDatabase* pManager, uint8_t byState)
{
    if (idManager == 0) {
        DebugLog(0, "[CDatabaseHandler::AddManagerToIDTable] Manager without identifier");
        return;
    }
    // An entry already at this identifier is replaced, not leaked.
    delete GetManagerInformation(idManager);
    LPITEMMANAGERINFORMATION pEntry = new ITEMMANAGERINFORMATION;
    pEntry->byState = byState;
    pEntry->pManager = pManager;
    SetIdentifierEntry(m_ManagerTable, static_cast<int>(idManager), pEntry);
}

void CDatabaseHandler::AddStaffToIDTable(ID_STAFF idStaff, CStaffDatabase* pStaff, uint32_t dwFlags)
{
    if (idStaff == 0) {
        DebugLog(0, "[CDatabaseHandler::AddStaffToIDTable] Staff member without identifier");
        return;
    }
    // Only the small entry is freed, not the staff object it points to. Deleting null does
    // nothing, so a new identifier needs no separate case.
    delete GetStaffInformation(idStaff);
    LPITEMSTAFFINFORMATION pEntry = new ITEMSTAFFINFORMATION;
    pEntry->dwFlags = dwFlags;
    pEntry->pStaff = pStaff;
    SetIdentifierEntry(m_StaffTable, static_cast<int>(idStaff), pEntry);
}

void CDatabaseHandler::AddPlayerToIDTable(ID_PLAYER idPlayer, CPlayerDatabase* pPlayer, bool bReuse)
{
    // The slot is idPlayer - 1, so 0 has none, and the upper bound keeps the index within a
    // positive int.
    if (idPlayer == 0 || idPlayer > 0x7FFFFFFF) {
        DebugLog(0, "[CDatabaseHandler::AddPlayerToIDTable] Bad player identifier %u", idPlayer);
        return;
    }
    LPITEMPLAYERINFORMATION pEntry = GetPlayerInformation(idPlayer);
    // With bReuse an existing entry keeps its address, so pointers to it stay valid, and the reset
    // below wipes its old flags and pointers. Without an entry, bReuse makes no difference and a
    // new one is allocated.
    if (!bReuse || !pEntry) {
        delete pEntry;
        pEntry = new ITEMPLAYERINFORMATION;
        SetIdentifierEntry(m_PlayerTable, static_cast<int>(idPlayer - 1), pEntry);
    }
    *pEntry = ITEMPLAYERINFORMATION{};
    pEntry->pPlayer = pPlayer;
    // The slot index is noted here, not the identifier: player 1 is noted as 0.
    m_LivePlayerEntries.Note(static_cast<int>(idPlayer - 1));
    ++m_nPlayersInTable;
}

void CDatabaseHandler::AddPlayerToIDTable(ID_PLAYER idPlayer, CYouthDatabase* pYouth)
{
    if (idPlayer == 0 || idPlayer > 0x7FFFFFFF) {
        DebugLog(0, "[CDatabaseHandler::AddPlayerToIDTable] Bad youth identifier %u", idPlayer);
        return;
    }
    delete GetPlayerInformation(idPlayer);
    LPITEMPLAYERINFORMATION pEntry = new ITEMPLAYERINFORMATION;
    // GetYouthFromID depends on this flag; without it the youth would not be found.
    pEntry->dwFlags = PLAYERINFO_YOUTH;
    pEntry->pYouth = pYouth;
    SetIdentifierEntry(m_PlayerTable, static_cast<int>(idPlayer - 1), pEntry);
    m_LivePlayerEntries.Note(static_cast<int>(idPlayer - 1));
    ++m_nYouthsInTable;
}

void CDatabaseHandler::RemovePlayerFromIDTable(bool bYouth, ID_PLAYER idPlayer, bool bClear)
{
    const LPITEMPLAYERINFORMATION pEntry = GetPlayerInformation(idPlayer);
    if (!pEntry) {
        DebugLog(0, "[CDatabaseHandler::RemovePlayerFromIDTable] No entry for player %u", idPlayer);
        return;
    }
    // The caller's bYouth picks the counter; the entry's own flags are not consulted.
    if (bYouth)
        --m_nYouthsInTable;
    else
        --m_nPlayersInTable;
    // The entry stays in the table with its pointers. Clearing the flags drops PLAYERINFO_YOUTH
    // too, so GetYouthFromID then returns null for this identifier.
    if (bClear)
        pEntry->dwFlags = 0;
}

void CDatabaseHandler::AddFreeIdentifier(uint32_t dwIdentifier)
{
    // The list holds pointers, so each identifier gets its own heap cell, which GetFreeIdentifier
    // deletes. Duplicates are not filtered: an identifier added twice is handed out twice.
    m_lstFreeIdentifiers.AddTail(new uint32_t(dwIdentifier));
}

uint32_t CDatabaseHandler::GetFreeIdentifier()
{
    // Returned identifiers go out first, oldest first; the counter moves only when none are left.
    // After adding 7 and 9 with the counter at 100, three calls give 7, 9 and 101.
    if (m_lstFreeIdentifiers.IsEmpty())
        return ++m_dwLastFreeIdentifier;
    uint32_t* pCell = static_cast<uint32_t*>(m_lstFreeIdentifiers.RemoveHead());
    // The value is copied out before its cell is freed.
    const uint32_t dwIdentifier = *pCell;
    delete pCell;
    return dwIdentifier;
}
