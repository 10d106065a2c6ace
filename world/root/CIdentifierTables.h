#pragma once
// The identifier tables of the world: players and youths, managers, staff and
// clubs found by identifier, the count of identifiers issued to each kind of
// person, and the identifiers given back for reuse. A retired person's entry
// keeps his place in the retired-record file instead of a record.
#include "common/CPointerArray.h"
#include "common/CXList.h"
#include "common/Identifiers.h"
#include "world/root/CLiveEntryList.h"
#include "world/root/IdentifierEntries.h"

#include <cstdint>

class CClubDatabase;

class CIdentifierTables {
public:
    CIdentifierTables() = default;
    ~CIdentifierTables();
    CIdentifierTables(const CIdentifierTables&) = delete;
    CIdentifierTables& operator=(const CIdentifierTables&) = delete;

    // The entries themselves; null when there is none. Asked about a million
    // times a season, so inline.
    LPITEMPLAYERINFORMATION GetPlayerInformation(ID_PLAYER idPlayer) const
    {
        // Identifier 0 wraps round to beyond the table.
        const uint32_t nIndex = static_cast<uint32_t>(idPlayer) - 1;
        return nIndex < static_cast<uint32_t>(m_PlayerTable.GetSize())
                   ? static_cast<LPITEMPLAYERINFORMATION>(m_PlayerTable.GetData()[nIndex])
                   : nullptr;
    }
    LPITEMMANAGERINFORMATION GetManagerInformation(ID_MANAGER idManager) const
    {
        return idManager == 0 ? nullptr : static_cast<LPITEMMANAGERINFORMATION>(m_ManagerTable.GetAt(idManager));
    }
    LPITEMSTAFFINFORMATION GetStaffInformation(ID_STAFF idStaff) const
    {
        return idStaff == 0 ? nullptr : static_cast<LPITEMSTAFFINFORMATION>(m_StaffTable.GetAt(idStaff));
    }
    CClubDatabase* GetClubFromID(ID_CLUB idClub) const
    {
        if (idClub < 1 || idClub > m_nClubTotal)
            return nullptr;
        return static_cast<CClubDatabase*>(m_ClubTable.GetAt(idClub - 1));
    }
    // MANAGERSTATE_*; 0 without an entry.
    uint8_t GetManagerState(ID_MANAGER idManager) const;
    // The manager in memory when his entry is in that state; null otherwise.
    CManagerDatabase* GetPoolManager(ID_MANAGER idManager) const;
    CManagerDatabase* GetEmployedManager(ID_MANAGER idManager) const;

    // An entry already at the identifier is replaced.
    void AddManagerToIDTable(ID_MANAGER idManager, CManagerDatabase* pManager, uint8_t byState);
    void AddStaffToIDTable(ID_STAFF idStaff, CStaffDatabase* pStaff, uint32_t dwFlags);
    // A player; with bReuse the identifier's existing entry takes him.
    void AddPlayerToIDTable(ID_PLAYER idPlayer, CPlayerDatabase* pPlayer, bool bReuse);
    // A youth player.
    void AddPlayerToIDTable(ID_PLAYER idPlayer, CYouthDatabase* pYouth);
    // The entry stays; with bClear its flags become 0.
    void RemovePlayerFromIDTable(bool bYouth, ID_PLAYER idPlayer, bool bClear);
    // A player read from a file: one more identifier issued, entered at his id.
    void RegisterPlayer(CPlayerDatabase* pPlayer);
    // His entry stays (with the flags cleared) but no longer points at him.
    void UnregisterPlayer(CPlayerDatabase* pPlayer);
    // A record of a retired-record file, entered at its place in the file
    // (the caller has checked that the identifier is free).
    void EnterRetiredPlayer(ID_PLAYER idPlayer, uint32_t dwPosition);
    void EnterRetiredManager(ID_MANAGER idManager, uint32_t dwPosition);
    void EnterRetiredStaff(ID_STAFF idStaff, uint32_t dwPosition);

    // The club table is rebuilt after a load: sized to the club total, then
    // every club entered at its identifier.
    void ResetClubTable(int nClubTotal);
    void SetClubInTable(ID_CLUB idClub, CClubDatabase* pClub);
    int GetClubTotal() const { return m_nClubTotal; }

    int GetPlayersInTable() const { return m_nPlayersInTable; }
    int GetYouthsInTable() const { return m_nYouthsInTable; }
    int GetPlayerTableSize() const { return m_PlayerTable.GetSize(); }
    int GetManagerTableSize() const { return m_ManagerTable.GetSize(); }
    int GetStaffTableSize() const { return m_StaffTable.GetSize(); }
    // The player entries by index (identifier - 1), and the indices that may
    // hold someone in memory, for the walks over every player.
    void* const* GetPlayerEntries() const { return m_PlayerTable.GetData(); }
    CLiveEntryList& GetLivePlayerEntries() { return m_LivePlayerEntries; }

    // Identifiers issued so far: players (counting the retired), and the
    // next manager and staff identifiers.
    int GetPlayerCount() const { return m_nPlayerCount; }
    void SetPlayerCount(int nCount) { m_nPlayerCount = nCount; }
    ID_MANAGER GetNextManagerID() const { return m_wNextManagerID; }
    void CountManagerIssued() { ++m_wNextManagerID; }
    ID_STAFF GetNextStaffID() const { return m_wNextStaffID; }
    void CountStaffIssued() { ++m_wNextStaffID; }

    // Identifiers given back are handed out again before new ones.
    void AddFreeIdentifier(uint32_t dwIdentifier);
    uint32_t GetFreeIdentifier();
    int GetFreeIdentifierCount() const { return m_lstFreeIdentifiers.GetCount(); }
    // Heap cells of one uint32_t each, in the order they are handed out.
    const CXList& GetFreeIdentifiers() const { return m_lstFreeIdentifiers; }

    // Empty tables sized for a world about to be read, every count back to
    // its start.
    void ResetForLoad();
    // Frees every entry and free identifier; the records are their owners'.
    void Clear();

private:
    CPointerArray m_PlayerTable;  // element id - 1
    // The player table's entries that hold a player or youth in memory.
    CLiveEntryList m_LivePlayerEntries;
    CPointerArray m_ManagerTable;  // element id; 0 holds no entry
    CPointerArray m_StaffTable;    // element id; 0 holds no entry
    CPointerArray m_ClubTable;     // element id - 1
    int32_t m_nClubTotal = 0;
    int32_t m_nPlayersInTable = 0;
    int32_t m_nYouthsInTable = 0;
    int32_t m_nPlayerCount = 0;
    uint16_t m_wNextManagerID = 1;
    uint16_t m_wNextStaffID = 1;
    CXList m_lstFreeIdentifiers;  // heap cells of one uint32_t
    uint32_t m_dwLastFreeIdentifier = 0;
};
