/*
 * Moves retired players, managers and staff out of memory into one append-only file per kind, and
 * reads them back when they are asked for. Retiring appends the record, deletes the object and
 * leaves the file position in the person's identifier entry; a later lookup seeks to that position
 * and builds a new object. Such objects belong to a ring of ten slots per kind, which deletes the
 * oldest as new ones come in. When a world is loaded, the three files are walked from the start to
 * rebuild the entries and the counts, so ResetCounts has to come before that walk.
 */
#include "world/people/CRetiredRecords.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/root/CIdentifierTables.h"
#include "world/people/CPlayerRelocation.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "platform/Files.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Each name is used both for appending and for reading back. The positions kept in the entries are
// offsets into these files, so a file must not be reordered or shortened while entries refer to
// it.
const char kRetiredPlayerFile[] = "temp.rtp";
const char kRetiredManagerFile[] = "temp.rtm";
const char kRetiredStaffFile[] = "temp.rts";

// Opens a retired file for appending; the position where the next record
// will start, or -1.
FILE* OpenForAppend(const char* pszPath, long& nPosition)
{
    // Append mode creates a missing file, whose first record then starts at 0.
    FILE* pFile = plat::openFile(pszPath, "ab");
    if (!pFile)
        return nullptr;
    // The seek is needed because a stream opened for appending need not report the end of the file
    // before its first write, and the position told here is what the entry will keep.
    if (std::fseek(pFile, 0, SEEK_END) != 0 || (nPosition = std::ftell(pFile)) < 0) {
        std::fclose(pFile);
        return nullptr;
    }
    return pFile;
}

FILE* OpenAt(const char* pszPath, uint32_t dwPosition)
{
    FILE* pFile = plat::openFile(pszPath, "rb");
    // Seeking past the end of a file normally succeeds, so a wrong position shows up only later,
    // when the record fails to load.
    if (pFile && std::fseek(pFile, static_cast<long>(dwPosition), SEEK_SET) != 0) {
        std::fclose(pFile);
        return nullptr;
    }
    return pFile;
}

// Puts a record in the next slot of a ring, destroying the one it replaces.
template <typename T>
void PutInRing(T* (&apRing)[RETIRED_CACHE_SLOTS], int32_t& nRing, T* pRecord)
{
    // The index moves on before the store, so from 0 the first record goes to slot 1, the ninth to
    // slot 9, the tenth to slot 0, and the eleventh replaces the first. A pointer handed out
    // therefore dies with the tenth record put in after it. Deleting an empty slot does nothing.
    nRing = (nRing + 1) % RETIRED_CACHE_SLOTS;
    delete apRing[nRing];
    apRing[nRing] = pRecord;
}

// Walks a retired-record file from its start; every record read is handed,
// with its position in the file, to onRecord, which takes it or refuses it.
// A damaged or refused record stops the walk and the result is false. No file
// means nobody of that kind has retired yet.
template <typename TRecord, typename TMake, typename TOnRecord>
bool ReadRetiredFile(const char* pszFile, const char* pszCaller, TMake makeRecord, TOnRecord onRecord)
{
    if (!plat::fileExists(pszFile))
        return true;
    // Read in one piece and parsed from memory.
    std::vector<uint8_t> bytes;
    // The walk starts at byte 0 of the whole file, so the bytes consumed so far equal the file
    // offset that OpenForAppend reported when the record was written.
    if (!plat::readWholeFile(pszFile, bytes)) {
        DebugLog(0, "[CRetiredRecords::%s] %s cannot be read", pszCaller, pszFile);
        return false;
    }
    CBinaryReader reader(bytes);
    while (reader.Remaining() > 0) {
        // Taken before the record is read, since reading moves it on. If the first two records
        // take 100 and 120 bytes, the third is entered at 220.
        const int64_t nPosition = reader.Consumed();
        TRecord* pRecord = makeRecord(reader);
        if (!pRecord->IsLoaded()) {
            DebugLog(0, "[CRetiredRecords::%s] %s is damaged at %lld", pszCaller, pszFile,
                     static_cast<long long>(nPosition));
            delete pRecord;
            return false;
        }
        // On true the record belongs to onRecord, which has put it in a ring; on false it is still
        // owned here and is deleted below. Records accepted before a bad one stay entered and
        // counted, although the result is false.
        if (!onRecord(pRecord, static_cast<uint32_t>(nPosition))) {
            DebugLog(0, "[CRetiredRecords::%s] The record at %lld of %s is not one of this world's retired", pszCaller,
                     static_cast<long long>(nPosition), pszFile);
            delete pRecord;
            return false;
        }
    }
    return true;
}

}  // namespace

CRetiredRecords::~CRetiredRecords()
{
    FreeRetiredCaches();
}

bool CRetiredRecords::SavePlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo)
{
    if (!pPlayerInfo)
        return false;
    // Youth players are never written to this file, and LoadPlayerRetired refuses them as well.
    if (pPlayerInfo->dwFlags & PLAYERINFO_YOUTH) {
        DebugLog(0, "SavePlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo) - Trying to save a retired youhtplayer");
        return false;
    }
    CPlayerDatabase* pPlayer = pPlayerInfo->pPlayer;
    if (!pPlayer || (pPlayerInfo->dwFlags & PLAYERINFO_RETIRED))
        return false;
    long nPosition = 0;
    FILE* pFile = OpenForAppend(kRetiredPlayerFile, nPosition);
    if (!pFile)
        return false;
    CBinaryWriter writer(pFile);
    const bool bWritten = pPlayer->SaveShort(writer);
    // Written data may sit in the stream's buffer until the file is closed, so a full disk can
    // show up only here. The player is deleted only after both the write and the close have
    // succeeded.
    const bool bClosed = std::fclose(pFile) == 0;
    if (!bWritten || !bClosed) {
        // He stays in memory: nothing is lost.
        DebugLog(0, "[CRetiredRecords::SavePlayerRetired] Could not write player %u", pPlayer->m_idPerson);
        return false;
    }
    // The flags are copied before the delete and the entry is filled in after it, so the entry
    // ends up with these values even if destroying the player touches it. The other flags are kept
    // beside the retired one.
    const uint32_t dwFlags = pPlayerInfo->dwFlags;
    delete pPlayer;
    pPlayerInfo->dwFlags = dwFlags | PLAYERINFO_RETIRED;
    pPlayerInfo->pPlayer = nullptr;
    pPlayerInfo->dwRetiredPosition = static_cast<uint32_t>(nPosition);
    ++m_nRetiredPlayers;
    return true;
}

bool CRetiredRecords::RetireManager(ID_MANAGER idManager)
{
    LPITEMMANAGERINFORMATION pEntry = m_Identifiers.GetManagerInformation(idManager);
    // The state is tested along with the pointer, so a manager cannot be appended to the file
    // twice.
    if (!pEntry || !pEntry->pManager || pEntry->byState == MANAGERSTATE_RETIRED)
        return false;
    CManagerDatabase* pManager = pEntry->pManager;
    long nPosition = 0;
    FILE* pFile = OpenForAppend(kRetiredManagerFile, nPosition);
    if (!pFile)
        return false;
    pManager->MarkRetired();
    CBinaryWriter writer(pFile);
    const bool bWritten = pManager->Save(writer);
    // As for players, the close counts as part of the write, and the manager is deleted only when
    // both went well.
    const bool bClosed = std::fclose(pFile) == 0;
    if (!bWritten || !bClosed) {
        DebugLog(0, "[CRetiredRecords::RetireManager] Could not write manager %u", idManager);
        return false;
    }
    delete pManager;
    pEntry->byState = MANAGERSTATE_RETIRED;
    pEntry->pManager = nullptr;
    pEntry->dwRetiredPosition = static_cast<uint32_t>(nPosition);
    ++m_wRetiredManagers;
    return true;
}

bool CRetiredRecords::RetireStaff(ID_STAFF idStaff)
{
    LPITEMSTAFFINFORMATION pEntry = m_Identifiers.GetStaffInformation(idStaff);
    // Somebody already retired has no object in memory, so either test alone would refuse him;
    // together they also hold for an entry that was never filled.
    if (!pEntry || !pEntry->pStaff || (pEntry->dwFlags & STAFFINFO_RETIRED))
        return false;
    CStaffDatabase* pStaff = pEntry->pStaff;
    long nPosition = 0;
    FILE* pFile = OpenForAppend(kRetiredStaffFile, nPosition);
    if (!pFile)
        return false;
    CBinaryWriter writer(pFile);
    const bool bWritten = pStaff->Save(writer);
    const bool bClosed = std::fclose(pFile) == 0;
    if (!bWritten || !bClosed) {
        DebugLog(0, "[CRetiredRecords::RetireStaff] Could not write staff member %u", idStaff);
        return false;
    }
    delete pStaff;
    // Assigned, not added: whatever the entry said before, such as employed or in the pool, is
    // dropped. A player's entry keeps its other flags instead.
    pEntry->dwFlags = STAFFINFO_RETIRED;
    pEntry->pStaff = nullptr;
    pEntry->dwRetiredPosition = static_cast<uint32_t>(nPosition);
    ++m_wRetiredStaff;
    return true;
}

CPlayerDatabase* CRetiredRecords::LoadPlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo)
{
    DebugLog(8, "CPlayerDatabase *CDatabaseHandler::LoadPlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo)");
    // The position in the entry means something only once the retired flag is set, so the flag is
    // checked before the file is opened.
    if (!pPlayerInfo || !(pPlayerInfo->dwFlags & PLAYERINFO_RETIRED) || (pPlayerInfo->dwFlags & PLAYERINFO_YOUTH))
        return nullptr;
    FILE* pFile = OpenAt(kRetiredPlayerFile, pPlayerInfo->dwRetiredPosition);
    if (!pFile)
        return nullptr;
    CBinaryReader reader(pFile);
    // The ring is not searched first: each call reads the file again and makes a new object. Two
    // lookups of one player give two pointers, and nothing here writes a change made to either of
    // them back to the file.
    CPlayerDatabase* pPlayer = new CPlayerDatabase(reader, nullptr, nullptr, nullptr, true);
    // The constructor has done all its reading by now, so the file can be closed before the result
    // is looked at.
    std::fclose(pFile);
    if (!pPlayer->IsLoaded()) {
        delete pPlayer;
        return nullptr;
    }
    // Only a record that loaded enters the ring, so a failed read does not push out a good one.
    PutInRing(m_pRetiredPlayers, m_nRetiredPlayerRing, pPlayer);
    return pPlayer;
}

CManagerDatabase* CRetiredRecords::LoadRetiredManager(ID_MANAGER idManager)
{
    DebugLog(8, "CManagerDatabase *CDatabaseHandler::LoadRetiredManager(ID_MANAGER idManager)");
    const LPITEMMANAGERINFORMATION pEntry = m_Identifiers.GetManagerInformation(idManager);
    if (!pEntry || pEntry->byState != MANAGERSTATE_RETIRED)
        return nullptr;
    // The position is the one RetireManager stored, or the one found when the file was walked at
    // load time.
    FILE* pFile = OpenAt(kRetiredManagerFile, pEntry->dwRetiredPosition);
    if (!pFile)
        return nullptr;
    CBinaryReader reader(pFile);
    CManagerDatabase* pManager = new CManagerDatabase(reader, nullptr, true);
    std::fclose(pFile);
    if (!pManager->IsLoaded()) {
        delete pManager;
        return nullptr;
    }
    PutInRing(m_pRetiredManagers, m_nRetiredManagerRing, pManager);
    return pManager;
}

CStaffDatabase* CRetiredRecords::LoadRetiredStaff(ID_STAFF idStaff)
{
    DebugLog(8, "CStaffDatabase *CDatabaseHandler::LoadRetiredStaff(ID_STAFF idStaff)");
    const LPITEMSTAFFINFORMATION pEntry = m_Identifiers.GetStaffInformation(idStaff);
    if (!pEntry || !(pEntry->dwFlags & STAFFINFO_RETIRED))
        return nullptr;
    FILE* pFile = OpenAt(kRetiredStaffFile, pEntry->dwRetiredPosition);
    if (!pFile)
        return nullptr;
    CBinaryReader reader(pFile);
    // With no club and the last argument true, the staff constructor registers him nowhere. The
    // ring is then his only owner and may delete him without leaving a pool pointing at him.
    CStaffDatabase* pStaff = new CStaffDatabase(reader, nullptr, true);
    std::fclose(pFile);
    if (!pStaff->IsLoaded()) {
        delete pStaff;
        return nullptr;
    }
    PutInRing(m_pRetiredStaff, m_nRetiredStaffRing, pStaff);
    return pStaff;
}

CStaffDatabase* CRetiredRecords::ReloadRetiredStaff(ID_STAFF idStaff)
{
    DebugLog(8, "CDatabaseHandler::GetStaffFromID - Loading retired staff");
    return LoadRetiredStaff(idStaff);
}

// Takes the entry itself, while the staff lookup takes an identifier and finds the entry on its
// own.
CPlayerDatabase* CRetiredRecords::ReloadRetiredPlayer(LPITEMPLAYERINFORMATION pEntry)
{
    DebugLog(8, "CDatabaseHandler::GetPlayerFromID - Loading retired player");
    return LoadPlayerRetired(pEntry);
}

bool CRetiredRecords::LoadRetiredPlayers()
{
    return ReadRetiredFile<CPlayerDatabase>(
        kRetiredPlayerFile, "LoadRetiredPlayers",
        [](CBinaryReader& reader) { return new CPlayerDatabase(reader, nullptr, nullptr, nullptr, true); },
        [this](CPlayerDatabase* pPlayer, uint32_t dwPosition) {
            const ID_PLAYER idPlayer = pPlayer->m_idPerson;
            // A file of another game names people of this one: never merged.
            if (idPlayer == 0 || idPlayer > PERSON_ID_LIMIT || m_Identifiers.GetPlayerInformation(idPlayer)) {
                DebugLog(0, "[CRetiredRecords::LoadRetiredPlayers] Player %u is in the world already", idPlayer);
                return false;
            }
            // The player was not among those read with the world, so he is added to the count
            // here. SavePlayerRetired leaves that count alone, because its player was counted
            // while active.
            m_Identifiers.SetPlayerCount(m_Identifiers.GetPlayerCount() + 1);
            ++m_nRetiredPlayers;
            // Every accepted record passes through the ring, so after the walk it holds the last
            // ten players of the file and the earlier ones have been deleted again. Their entries
            // remain, and a lookup reads them back.
            PutInRing(m_pRetiredPlayers, m_nRetiredPlayerRing, pPlayer);
            m_Identifiers.EnterRetiredPlayer(idPlayer, dwPosition);
            return true;
        });
}

bool CRetiredRecords::LoadRetiredManagers()
{
    return ReadRetiredFile<CManagerDatabase>(
        kRetiredManagerFile, "LoadRetiredManagers",
        [](CBinaryReader& reader) { return new CManagerDatabase(reader, nullptr, true); },
        [this](CManagerDatabase* pManager, uint32_t dwPosition) {
            const ID_MANAGER idManager = pManager->GetId();
            // Unlike a player's, the identifier is not held against an upper limit here; only 0
            // and one that already has an entry are refused.
            if (idManager == 0 || m_Identifiers.GetManagerInformation(idManager)) {
                DebugLog(0, "[CRetiredRecords::LoadRetiredManagers] Manager %u is in the world already", idManager);
                return false;
            }
            m_Identifiers.CountManagerIssued();
            ++m_wRetiredManagers;
            PutInRing(m_pRetiredManagers, m_nRetiredManagerRing, pManager);
            m_Identifiers.EnterRetiredManager(idManager, dwPosition);
            return true;
        });
}

bool CRetiredRecords::LoadRetiredStaff()
{
    return ReadRetiredFile<CStaffDatabase>(
        kRetiredStaffFile, "LoadRetiredStaff",
        [](CBinaryReader& reader) { return new CStaffDatabase(reader, nullptr, true); },
        [this](CStaffDatabase* pStaff, uint32_t dwPosition) {
            const ID_STAFF idStaff = pStaff->GetId();
            if (idStaff == 0 || m_Identifiers.GetStaffInformation(idStaff)) {
                DebugLog(0, "[CRetiredRecords::LoadRetiredStaff] Staff member %u is in the world already", idStaff);
                return false;
            }
            // Counted as issued because his identifier is taken, although he was not read with the
            // world itself.
            m_Identifiers.CountStaffIssued();
            ++m_wRetiredStaff;
            PutInRing(m_pRetiredStaff, m_nRetiredStaffRing, pStaff);
            m_Identifiers.EnterRetiredStaff(idStaff, dwPosition);
            return true;
        });
}

// Drops the objects only: files, entries and counts stay, so a later lookup still works. Every
// pointer handed out from a ring is dead afterwards. The slots are set to null because the next
// record put there deletes what it finds, and the destructor comes through here again.
void CRetiredRecords::FreeRetiredCaches()
{
    for (CPlayerDatabase*& pPlayer : m_pRetiredPlayers) {
        delete pPlayer;
        pPlayer = nullptr;
    }
    for (CManagerDatabase*& pManager : m_pRetiredManagers) {
        delete pManager;
        pManager = nullptr;
    }
    for (CStaffDatabase*& pStaff : m_pRetiredStaff) {
        delete pStaff;
        pStaff = nullptr;
    }
    m_nRetiredPlayerRing = m_nRetiredManagerRing = m_nRetiredStaffRing = 0;
}

// Has to run whenever player objects are moved in memory. A slot left with an old address would
// later be handed out or deleted by PutInRing.
void CRetiredRecords::UpdatePlayerPlaces(const CPlayerRelocation& relocation)
{
    for (CPlayerDatabase*& pPlayer : m_pRetiredPlayers)
        pPlayer = relocation.NewPlace(pPlayer);
}

// The walks of the retired files add to these counts, so they must start from zero. The rings and
// the files are not touched.
void CRetiredRecords::ResetCounts()
{
    m_nRetiredPlayers = 0;
    m_wRetiredManagers = m_wRetiredStaff = 0;
}
