#pragma once
// Retired players, managers and staff leave memory for three files of the
// game in play ("temp.rtp", "temp.rtm" and "temp.rts" in the current folder);
// their identifier entries keep the file position, and a lookup reads the
// record back into a ring of ten per kind.
#include "common/Identifiers.h"
#include "world/root/IdentifierEntries.h"

#include <cstdint>

class CIdentifierTables;
class CPlayerRelocation;

constexpr int RETIRED_CACHE_SLOTS = 10;

class CRetiredRecords {
public:
    explicit CRetiredRecords(CIdentifierTables& identifiers) : m_Identifiers(identifiers) {}
    ~CRetiredRecords();
    CRetiredRecords(const CRetiredRecords&) = delete;
    CRetiredRecords& operator=(const CRetiredRecords&) = delete;

    // Retiring writes the record to its file and destroys it; the entry
    // keeps its file position. False (nothing changed) when the person is
    // not in memory, already retired or cannot be written.
    bool SavePlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo);
    bool RetireManager(ID_MANAGER idManager);
    bool RetireStaff(ID_STAFF idStaff);
    // Reads into the ring: valid until ten further reads of the kind.
    CPlayerDatabase* LoadPlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo);
    CManagerDatabase* LoadRetiredManager(ID_MANAGER idManager);
    CStaffDatabase* LoadRetiredStaff(ID_STAFF idStaff);
    // The same, for the identifier lookups of the root (logged).
    CStaffDatabase* ReloadRetiredStaff(ID_STAFF idStaff);
    CPlayerDatabase* ReloadRetiredPlayer(LPITEMPLAYERINFORMATION pEntry);
    // After a world is read: enters every record of the three files; false
    // (logged) for a damaged file or a record of someone already in the world.
    bool LoadRetiredPlayers();
    bool LoadRetiredManagers();
    bool LoadRetiredStaff();
    void FreeRetiredCaches();
    // The players of the ring follow their records laid out again.
    void UpdatePlayerPlaces(const CPlayerRelocation& relocation);
    // A world about to be read has nobody retired yet.
    void ResetCounts();
    int GetRetiredPlayerCount() const { return m_nRetiredPlayers; }
    int GetRetiredManagerCount() const { return m_wRetiredManagers; }
    int GetRetiredStaffCount() const { return m_wRetiredStaff; }
    // What a cache slot (0-9) holds now; null when empty.
    const CPlayerDatabase* GetRetiredPlayerCacheSlot(int nSlot) const
    {
        return nSlot >= 0 && nSlot < RETIRED_CACHE_SLOTS ? m_pRetiredPlayers[nSlot] : nullptr;
    }
    const CManagerDatabase* GetRetiredManagerCacheSlot(int nSlot) const
    {
        return nSlot >= 0 && nSlot < RETIRED_CACHE_SLOTS ? m_pRetiredManagers[nSlot] : nullptr;
    }

private:
    CIdentifierTables& m_Identifiers;
    CManagerDatabase* m_pRetiredManagers[RETIRED_CACHE_SLOTS] = {};
    int32_t m_nRetiredManagerRing = 0;
    CPlayerDatabase* m_pRetiredPlayers[RETIRED_CACHE_SLOTS] = {};
    int32_t m_nRetiredPlayerRing = 0;
    CStaffDatabase* m_pRetiredStaff[RETIRED_CACHE_SLOTS] = {};
    int32_t m_nRetiredStaffRing = 0;
    int32_t m_nRetiredPlayers = 0;
    uint16_t m_wRetiredManagers = 0;
    uint16_t m_wRetiredStaff = 0;
};
