/*
 * Keeps the arrays that lead from an identifier to a small heap entry, and through it to a person
 * in memory or to a place in the retired-record file. The tables own the entries but not the
 * people, so replacing or clearing an entry leaves the record alone. Players and clubs sit at
 * identifier - 1, managers and staff at the identifier itself, and 0 means no identifier
 * throughout. Adding a player or youth also notes his index in the live list and raises a counter,
 * which RemovePlayerFromIDTable lowers again. For a new world Clear comes before ResetForLoad,
 * since each resets state the other leaves.
 */
#include "world/root/CIdentifierTables.h"

#include "common/DebugLog.h"

#include <algorithm>

namespace {

// A world about to be read starts with tables of this size, grown by the step.
constexpr int kPlayerTableStart = 10000;
constexpr int kPlayerTableStep = 500;
constexpr int kManagerTableStart = 500;
constexpr int kManagerTableStep = 50;
constexpr int kStaffTableStart = 500;
constexpr int kStaffTableStep = 50;
// Above this a player identifier would not fit the table's index.
constexpr ID_PLAYER kPlayerIdentifierMax = 0x7FFFFFFF;
constexpr int kClubIdentifierMax = 0xFFFF;

// The identifier tables are indexed by identifier, and a long game hands out
// tens of thousands of new ones: the block grows by half its size, so that
// the tables' small grow-by step does not copy a whole table every few
// hundred new people.
void SetIdentifierEntry(CPointerArray& table, int nIndex, void* pEntry)
{
    // A table with room for 10000 and an index of 10000 reserves 15000; an index of 20000 lies
    // beyond that half more and reserves 20001.
    if (nIndex >= table.GetMaxSize())
        table.Reserve(std::max(nIndex + 1, table.GetMaxSize() + table.GetMaxSize() / 2));
    table.SetAtGrow(nIndex, pEntry);
}

// A fresh entry at the index; one already there is replaced, not leaked.
template <typename TEntry>
TEntry& ReplaceEntry(CPointerArray& table, int nIndex)
{
    // An empty slot is null, which delete ignores. TEntry must be the type the table really holds,
    // as the array knows only void pointers.
    delete static_cast<TEntry*>(table.GetAt(nIndex));
    auto* pEntry = new TEntry;
    SetIdentifierEntry(table, nIndex, pEntry);
    return *pEntry;
}

template <typename TEntry>
void FreeEntries(CPointerArray& table)
{
    void** ppEntries = table.GetData();
    for (int i = 0; i < table.GetSize(); ++i)
        delete static_cast<TEntry*>(ppEntries[i]);
    // The array must be emptied too, or its slots would keep pointing at deleted entries.
    table.SetSize(0);
}

}  // namespace

CIdentifierTables::~CIdentifierTables()
{
    Clear();
}

uint8_t CIdentifierTables::GetManagerState(ID_MANAGER idManager) const
{
    const LPITEMMANAGERINFORMATION pEntry = GetManagerInformation(idManager);
    return pEntry ? pEntry->byState : 0;
}

CManagerDatabase* CIdentifierTables::GetPoolManager(ID_MANAGER idManager) const
{
    const LPITEMMANAGERINFORMATION pEntry = GetManagerInformation(idManager);
    // The state is tested before the pointer is used, because an entry made for a retired manager
    // was given a file position and no manager.
    return pEntry && (pEntry->byState & MANAGERSTATE_POOL) ? pEntry->pManager : nullptr;
}

CManagerDatabase* CIdentifierTables::GetEmployedManager(ID_MANAGER idManager) const
{
    const LPITEMMANAGERINFORMATION pEntry = GetManagerInformation(idManager);
    return pEntry && (pEntry->byState & MANAGERSTATE_EMPLOYED) ? pEntry->pManager : nullptr;
}

void CIdentifierTables::ResetClubTable(int nClubTotal)
{
    // Emptied before it is sized again, so that no club of the previous table survives in the part
    // both sizes share.
    m_ClubTable.SetSize(0);
    // A total outside 1..65535 becomes 0, after which SetClubInTable refuses every club and
    // GetClubFromID finds none.
    m_nClubTotal = nClubTotal > 0 && nClubTotal <= kClubIdentifierMax ? nClubTotal : 0;
    m_ClubTable.SetSize(m_nClubTotal);
}

void CIdentifierTables::SetClubInTable(ID_CLUB idClub, CClubDatabase* pClub)
{
    if (idClub < 1 || idClub > m_nClubTotal) {
        DebugLog(0, "[CIdentifierTables::SetClubInTable] Club identifier %d outside 1..%d", idClub, m_nClubTotal);
        return;
    }
    m_ClubTable.SetAt(idClub - 1, pClub);
}

void CIdentifierTables::AddManagerToIDTable(ID_MANAGER idManager, CManagerDatabase* pManager, uint8_t byState)
{
    if (idManager == 0) {
        DebugLog(0, "[CIdentifierTables::AddManagerToIDTable] Manager without identifier");
        return;
    }
    ITEMMANAGERINFORMATION& entry = ReplaceEntry<ITEMMANAGERINFORMATION>(m_ManagerTable, static_cast<int>(idManager));
    entry.byState = byState;
    entry.pManager = pManager;
}

void CIdentifierTables::AddStaffToIDTable(ID_STAFF idStaff, CStaffDatabase* pStaff, uint32_t dwFlags)
{
    if (idStaff == 0) {
        DebugLog(0, "[CIdentifierTables::AddStaffToIDTable] Staff member without identifier");
        return;
    }
    ITEMSTAFFINFORMATION& entry = ReplaceEntry<ITEMSTAFFINFORMATION>(m_StaffTable, static_cast<int>(idStaff));
    entry.dwFlags = dwFlags;
    entry.pStaff = pStaff;
}

void CIdentifierTables::AddPlayerToIDTable(ID_PLAYER idPlayer, CPlayerDatabase* pPlayer, bool bReuse)
{
    if (idPlayer == 0 || idPlayer > kPlayerIdentifierMax) {
        DebugLog(0, "[CIdentifierTables::AddPlayerToIDTable] Bad player identifier %u", idPlayer);
        return;
    }
    LPITEMPLAYERINFORMATION pEntry = GetPlayerInformation(idPlayer);
    // With bReuse the entry keeps its address, so pointers to it stay valid; otherwise it is
    // deleted and a new one takes the slot. Either way it is reset below, so no flag of the
    // previous holder remains.
    if (!bReuse || !pEntry) {
        delete pEntry;
        pEntry = new ITEMPLAYERINFORMATION;
        SetIdentifierEntry(m_PlayerTable, static_cast<int>(idPlayer - 1), pEntry);
    }
    *pEntry = ITEMPLAYERINFORMATION{};
    pEntry->pPlayer = pPlayer;
    // The live list takes the table index, one below the identifier: player 1 is noted as 0.
    m_LivePlayerEntries.Note(static_cast<int>(idPlayer - 1));
    ++m_nPlayersInTable;
}

void CIdentifierTables::AddPlayerToIDTable(ID_PLAYER idPlayer, CYouthDatabase* pYouth)
{
    if (idPlayer == 0 || idPlayer > kPlayerIdentifierMax) {
        DebugLog(0, "[CIdentifierTables::AddPlayerToIDTable] Bad youth identifier %u", idPlayer);
        return;
    }
    ITEMPLAYERINFORMATION& entry = ReplaceEntry<ITEMPLAYERINFORMATION>(m_PlayerTable, static_cast<int>(idPlayer - 1));
    entry.dwFlags = PLAYERINFO_YOUTH;
    entry.pYouth = pYouth;
    m_LivePlayerEntries.Note(static_cast<int>(idPlayer - 1));
    ++m_nYouthsInTable;
}

void CIdentifierTables::RemovePlayerFromIDTable(bool bYouth, ID_PLAYER idPlayer, bool bClear)
{
    const LPITEMPLAYERINFORMATION pEntry = GetPlayerInformation(idPlayer);
    if (!pEntry) {
        DebugLog(0, "[CIdentifierTables::RemovePlayerFromIDTable] No entry for player %u", idPlayer);
        return;
    }
    // The caller says which counter falls; the entry's own flags are not consulted, so bYouth must
    // match the way the person was added.
    if (bYouth)
        --m_nYouthsInTable;
    else
        --m_nPlayersInTable;
    // Only the flags change here. The entry stays in its slot and its pointer is left as it is.
    if (bClear)
        pEntry->dwFlags = 0;
}

void CIdentifierTables::EnterRetiredPlayer(ID_PLAYER idPlayer, uint32_t dwPosition)
{
    // The slot is overwritten without deleting what it held, hence the need for a free identifier.
    // Retired players are neither counted nor noted in the live list, as nobody is in memory for
    // them.
    LPITEMPLAYERINFORMATION pEntry = new ITEMPLAYERINFORMATION;
    pEntry->dwFlags = PLAYERINFO_RETIRED;
    pEntry->dwRetiredPosition = dwPosition;
    m_PlayerTable.SetAtGrow(static_cast<int>(idPlayer - 1), pEntry);
}

void CIdentifierTables::EnterRetiredManager(ID_MANAGER idManager, uint32_t dwPosition)
{
    LPITEMMANAGERINFORMATION pEntry = new ITEMMANAGERINFORMATION;
    pEntry->byState = MANAGERSTATE_RETIRED;
    pEntry->dwRetiredPosition = dwPosition;
    m_ManagerTable.SetAtGrow(idManager, pEntry);
}

void CIdentifierTables::EnterRetiredStaff(ID_STAFF idStaff, uint32_t dwPosition)
{
    LPITEMSTAFFINFORMATION pEntry = new ITEMSTAFFINFORMATION;
    pEntry->dwFlags = STAFFINFO_RETIRED;
    pEntry->dwRetiredPosition = dwPosition;
    m_StaffTable.SetAtGrow(idStaff, pEntry);
}

void CIdentifierTables::AddFreeIdentifier(uint32_t dwIdentifier)
{
    // Added at the tail and taken from the head: if 7 and then 9 are given back, GetFreeIdentifier
    // answers 7, then 9, and after that counts on from the last new number.
    m_lstFreeIdentifiers.AddTail(new uint32_t(dwIdentifier));
}

uint32_t CIdentifierTables::GetFreeIdentifier()
{
    if (m_lstFreeIdentifiers.IsEmpty())
        return ++m_dwLastFreeIdentifier;
    uint32_t* pCell = static_cast<uint32_t*>(m_lstFreeIdentifiers.RemoveHead());
    const uint32_t dwIdentifier = *pCell;
    delete pCell;
    return dwIdentifier;
}

void CIdentifierTables::ResetForLoad()
{
    // Sizing the tables deletes no entry, so any still in them must have gone through Clear first.
    // The live list and the given-back identifiers are likewise emptied there and not here.
    m_PlayerTable.SetSize(kPlayerTableStart, kPlayerTableStep);
    m_ManagerTable.SetSize(kManagerTableStart, kManagerTableStep);
    m_StaffTable.SetSize(kStaffTableStart, kStaffTableStep);
    m_nPlayerCount = m_nPlayersInTable = m_nYouthsInTable = 0;
    m_wNextManagerID = m_wNextStaffID = 1;
    m_nClubTotal = 0;
    m_dwLastFreeIdentifier = 0;
}

void CIdentifierTables::Clear()
{
    FreeEntries<ITEMSTAFFINFORMATION>(m_StaffTable);
    FreeEntries<ITEMPLAYERINFORMATION>(m_PlayerTable);
    m_LivePlayerEntries.Clear();
    // The issued counts, such as m_nPlayerCount and the next manager and staff identifiers, are
    // not touched here; ResetForLoad puts them back.
    m_nPlayersInTable = m_nYouthsInTable = 0;
    FreeEntries<ITEMMANAGERINFORMATION>(m_ManagerTable);
    m_ClubTable.SetSize(0);
    m_nClubTotal = 0;
    while (!m_lstFreeIdentifiers.IsEmpty())
        delete static_cast<uint32_t*>(m_lstFreeIdentifiers.RemoveHead());
}
