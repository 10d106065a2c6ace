// The whole-database file: the world read from and written to one stream,
// the pointer pass after reading and the root's own lists that the file holds.
#include "world/root/CDatabaseHandler.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/root/RecordPeek.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/cups/CupStructureTable.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "platform/Files.h"
#include "platform/ZeroedBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Progress stages of the counted lists.
enum {
    STAGE_NONE = 0,
    STAGE_COUNTRIES = 1,
    STAGE_GROUNDS = 2,
    STAGE_YOUTHS = 3,
    STAGE_CUP_FIXTURES = 4,
    STAGE_LIST_MARKET = 5,
    STAGE_LOAN_MARKET = 6,
    STAGE_BUY_OFFERS = 7,
    STAGE_LOAN_OFFERS = 8,
    STAGE_PENDING_TRANSFERS = 10,
    STAGE_STAFF_POOL = 11,
    STAGE_UNEMPLOYED_MANAGERS = 12,
};

// The European records follow in this order of kinds.
constexpr int kEuropeanFileKinds[] = {0, 1, 3, 5};

// The smallest each record can be on file, to bound the counts read.
constexpr uint64_t kCountryMinBytes = 162;
constexpr uint64_t kYouthMinBytes = 92 + 12;
constexpr uint64_t kStaffBytes = 40;
constexpr uint64_t kManagerMinBytes = 48;
// Where a record keeps the identifier it registers under.
constexpr long kPersonIdOffset = 16;
constexpr long kStaffIdOffset = 16;
constexpr long kManagerIdOffset = 0;
// A pending transfer is its date, then the offer.
constexpr uint64_t kPendingDateBytes = 4;
constexpr uint64_t kFreeIdentifierBytes = 4;

constexpr int kIdentifierCounters = 6;

// Room for as many players again as have been given identifiers.
constexpr int kPlayerLimitPerIssued = 2;

void ReportProgress(int nDone, int nCount, int nStage)
{
    ProgressCallback(nDone * 100.0 / nCount, nStage, 1, nStage == STAGE_COUNTRIES ? 1 : 0);
}

uint32_t ValueIdentifier(const void* pValue)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pValue));
}

// Reads a 32-bit count that must be met by nMinBytesEach bytes per record.
bool ReadCount(CBinaryReader& reader, uint64_t nMinBytesEach, const char* pszWhat, int32_t& nCount)
{
    nCount = 0;
    if (!reader.ReadI32(nCount)) {
        DebugLog(0, "[CDatabaseHandler::Load] The file ends before the count of %s", pszWhat);
        return false;
    }
    if (nCount < 0 || !reader.CheckCount(static_cast<uint64_t>(nCount), nMinBytesEach)) {
        DebugLog(0, "[CDatabaseHandler::Load] The file counts %d %s, more than it holds", nCount, pszWhat);
        reader.Fail();
        return false;
    }
    return true;
}

bool ReadCount16(CBinaryReader& reader, uint64_t nMinBytesEach, const char* pszWhat, int32_t& nCount)
{
    uint16_t wCount = 0;
    nCount = 0;
    if (!reader.ReadU16(wCount)) {
        DebugLog(0, "[CDatabaseHandler::Load] The file ends before the count of %s", pszWhat);
        return false;
    }
    if (!reader.CheckCount(wCount, nMinBytesEach)) {
        DebugLog(0, "[CDatabaseHandler::Load] The file counts %u %s, more than it holds", wCount, pszWhat);
        return false;
    }
    nCount = wCount;
    return true;
}

// How a counted list of the world file is framed and logged.
struct WORLDLIST {
    int nCountBytes = 4;              // 2 for the pools
    uint64_t nMinRecordBytes = 0;     // bounds the count by what the file holds
    const char* pszList = nullptr;    // the count's name in the log
    int nStage = STAGE_NONE;          // progress reported after each record
    const char* pszRecord = nullptr;  // a record's name in the log; the markets log none
    // People: where the record keeps the identifier it registers under.
    long nIdOffset = 0;
    int nIdBytes = 0;
    bool (*pfnIsFree)(const CDatabaseHandler*, uint32_t) = nullptr;
};

constexpr WORLDLIST kCountryList = {.nMinRecordBytes = kCountryMinBytes,
                                    .pszList = "countries",
                                    .nStage = STAGE_COUNTRIES,
                                    .pszRecord = "Country"};
constexpr WORLDLIST kGroundList = {.nMinRecordBytes = CGroundDatabase::FILE_SIZE,
                                   .pszList = "grounds",
                                   .nStage = STAGE_GROUNDS,
                                   .pszRecord = "Ground"};
constexpr WORLDLIST kYouthList = {.nMinRecordBytes = kYouthMinBytes,
                                  .pszList = "youth players",
                                  .nStage = STAGE_YOUTHS,
                                  .pszRecord = "Youth",
                                  .nIdOffset = kPersonIdOffset,
                                  .nIdBytes = sizeof(ID_PLAYER),
                                  .pfnIsFree = IsFreePersonIdentifier};
constexpr WORLDLIST kCupFixtureList = {.nMinRecordBytes = CCupFixturesDatabase::FILE_SIZE,
                                       .pszList = "cup fixtures",
                                       .nStage = STAGE_CUP_FIXTURES,
                                       .pszRecord = "Cup fixture"};
constexpr WORLDLIST kListMarketList = {.nMinRecordBytes = CListMarketEntry::FILE_SIZE,
                                       .pszList = "transfer-list entries",
                                       .nStage = STAGE_LIST_MARKET};
constexpr WORLDLIST kLoanMarketList = {.nMinRecordBytes = CLoanMarketEntry::FILE_SIZE,
                                       .pszList = "loan market entries",
                                       .nStage = STAGE_LOAN_MARKET};
constexpr WORLDLIST kBuyOfferList = {.nMinRecordBytes = CBuyOfferDatabase::FILE_SIZE,
                                     .pszList = "buy offers",
                                     .nStage = STAGE_BUY_OFFERS};
constexpr WORLDLIST kLoanOfferList = {.nMinRecordBytes = CLoanOfferDatabase::FILE_SIZE,
                                      .pszList = "loan offers",
                                      .nStage = STAGE_LOAN_OFFERS};
constexpr WORLDLIST kPendingTransferList = {.nMinRecordBytes = kPendingDateBytes + CBuyOfferDatabase::FILE_SIZE,
                                            .pszList = "pending transfers",
                                            .nStage = STAGE_PENDING_TRANSFERS,
                                            .pszRecord = "Pending transfer"};
constexpr WORLDLIST kStaffPoolList = {.nCountBytes = 2,
                                      .nMinRecordBytes = kStaffBytes,
                                      .pszList = "pool staff",
                                      .nStage = STAGE_STAFF_POOL,
                                      .pszRecord = "Pool staff member",
                                      .nIdOffset = kStaffIdOffset,
                                      .nIdBytes = sizeof(ID_STAFF),
                                      .pfnIsFree = IsFreeStaffIdentifier};
constexpr WORLDLIST kManagerPoolList = {.nCountBytes = 2,
                                        .nMinRecordBytes = kManagerMinBytes,
                                        .pszList = "unemployed managers",
                                        .nStage = STAGE_UNEMPLOYED_MANAGERS,
                                        .pszRecord = "Unemployed manager",
                                        .nIdOffset = kManagerIdOffset,
                                        .nIdBytes = sizeof(ID_MANAGER),
                                        .pfnIsFree = IsFreeManagerIdentifier};
constexpr WORLDLIST kFreeIdentifierList = {.nMinRecordBytes = kFreeIdentifierBytes, .pszList = "free identifiers"};

// A list's count, then each record by readRecord(nAt, nCount), which logs
// its own refusal.
template <typename ReadRecord>
bool ReadList(CBinaryReader& reader, const WORLDLIST& list, ReadRecord&& readRecord)
{
    int32_t nCount = 0;
    const bool bCounted = list.nCountBytes == 2 ? ReadCount16(reader, list.nMinRecordBytes, list.pszList, nCount)
                                                : ReadCount(reader, list.nMinRecordBytes, list.pszList, nCount);
    if (!bCounted)
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        if (!readRecord(i + 1, nCount))
            return false;
        if (list.nStage != STAGE_NONE)
            ReportProgress(i + 1, nCount, list.nStage);
    }
    return true;
}

// Records made empty and read by their own Load. One that is refused, by
// its Load or by check (which logs why), is freed before anything holds it.
template <typename Record, typename Check, typename Register>
bool ReadRecords(CBinaryReader& reader, const WORLDLIST& list, Check&& check, Register&& add)
{
    return ReadList(reader, list, [&](int nAt, int nCount) {
        std::unique_ptr<Record> pRecord(new Record);
        if (!pRecord->Load(reader)) {
            if (list.pszRecord)
                DebugLog(0, "[CDatabaseHandler::Load] %s %d of %d is refused", list.pszRecord, nAt, nCount);
            return false;
        }
        if (!check(*pRecord))
            return false;
        add(pRecord.release());
        return true;
    });
}

// The check of records that need none beyond their own Load.
constexpr auto kAnyRecord = [](const auto&) { return true; };

// People enter the root's tables in their constructor, so the identifier
// is checked free first: a repeated one must never replace the entry of
// someone who exists. The constructor is given the reader, then args.
template <typename Person, typename Register, typename... Args>
bool ReadPeople(CBinaryReader& reader, const CDatabaseHandler* pRoot, const WORLDLIST& list, Register&& add,
                Args... args)
{
    return ReadList(reader, list, [&](int nAt, int nCount) {
        uint32_t dwId = 0;
        if (!PeekRecordValue(reader, list.nIdOffset, list.nIdBytes, dwId) || !list.pfnIsFree(pRoot, dwId)) {
            DebugLog(0, "[CDatabaseHandler::Load] %s %d has a used or empty identifier %u", list.pszRecord, nAt,
                     dwId);
            return false;
        }
        auto* pPerson = new Person(reader, args...);
        if (!pPerson->IsLoaded()) {
            DebugLog(0, "[CDatabaseHandler::Load] %s %d of %d is refused", list.pszRecord, nAt, nCount);
            delete pPerson;
            return false;
        }
        add(pPerson);
        return true;
    });
}

// A date on file is 0 (none) or a real date.
bool ReadOptionalDate(CBinaryReader& reader, CDate& date)
{
    return date.Read(reader) && (date.GetValue() == 0 || date.IsValid());
}

}  // namespace

// ---- the root's lists ----

void CDatabaseHandler::AddGround(CGroundDatabase* pGround)
{
    m_lstGrounds.AddTail(pGround);
    ++m_nGroundCount;
    // The first ground of an identifier is the one found, as by a walk.
    const ID_GROUND idGround = pGround->GetID();
    if (idGround >= m_groundsById.size())
        m_groundsById.resize(size_t{idGround} + 1, nullptr);
    if (!m_groundsById[idGround])
        m_groundsById[idGround] = pGround;
}

void CDatabaseHandler::AddYouth(CYouthDatabase* pYouth)
{
    m_lstYouths.AddTail(pYouth);
    ++m_nYouthCount;
}

void CDatabaseHandler::AddBuyOffer(CBuyOfferDatabase* pOffer)
{
    m_lstBuyOffers.AddTail(pOffer);
    ++m_nBuyOfferCount;
}

void CDatabaseHandler::AddLoanOffer(CLoanOfferDatabase* pOffer)
{
    m_lstLoanOffers.AddTail(pOffer);
    ++m_nLoanOfferCount;
}

void CDatabaseHandler::AddListMarketEntry(CListMarketEntry* pEntry)
{
    m_lstListMarket.AddTail(pEntry);
}

void CDatabaseHandler::AddLoanMarketEntry(CLoanMarketEntry* pEntry)
{
    m_lstLoanMarket.AddTail(pEntry);
}

void CDatabaseHandler::AddPendingTransfer(uint32_t dwDate, CBuyOfferDatabase* pOffer)
{
    auto* pPending = new PENDINGTRANSFER;
    pPending->dwDate = dwDate;
    pPending->pOffer = pOffer;
    m_lstPendingTransfers.AddTail(pPending);
}

void CDatabaseHandler::AddManagerToFreePool(ID_MANAGER idManager)
{
    m_Pools.AddManagerToFreePool(idManager);
}

void CDatabaseHandler::RemoveManagerFromFreePool(ID_MANAGER idManager)
{
    m_Pools.RemoveManagerFromFreePool(idManager);
}

uint32_t CDatabaseHandler::GetIdentifierCounter(int nIndex) const
{
    const uint32_t adwCounters[kIdentifierCounters] = {m_dwOfferID,           m_dwLoanOfferID,   m_dwFixtureID,
                                                       m_dwGroundComponentID, m_dwScoutQueryID, m_dwTrainingCampID};
    return nIndex >= 0 && nIndex < kIdentifierCounters ? adwCounters[nIndex] : 0;
}

void CDatabaseHandler::SetIdentifierCounter(int nIndex, uint32_t dwValue)
{
    uint32_t* apdwCounters[kIdentifierCounters] = {&m_dwOfferID,           &m_dwLoanOfferID,  &m_dwFixtureID,
                                                   &m_dwGroundComponentID, &m_dwScoutQueryID, &m_dwTrainingCampID};
    if (nIndex >= 0 && nIndex < kIdentifierCounters)
        *apdwCounters[nIndex] = dwValue;
}

uint8_t CDatabaseHandler::PackHumanIndex(const bool abOccupied[HUMAN_SLOTS], uint8_t byCurrent)
{
    if (byCurrent >= HUMAN_SLOTS || !abOccupied[byCurrent])
        return 0;
    uint8_t byPacked = 0;
    for (int i = 0; i < byCurrent; ++i)
        if (abOccupied[i])
            ++byPacked;
    return byPacked;
}

// ---- loading ----

bool CDatabaseHandler::Load(FILE* pFile)
{
    // Whatever world is in memory goes first, loaded or still being built.
    FreeWorld();
    if (!pFile) {
        DebugLog(0, "[CDatabaseHandler::Load] No file to load");
        return false;
    }
    // The rest of the stream is read in one piece and parsed from memory.
    std::vector<uint8_t>& bytes = m_worldBytes;
    bytes.clear();
    uint8_t abyChunk[65536];
    size_t nRead = 0;
    while ((nRead = std::fread(abyChunk, 1, sizeof(abyChunk), pFile)) > 0)
        bytes.insert(bytes.end(), abyChunk, abyChunk + nRead);
    if (std::ferror(pFile)) {
        DebugLog(0, "[CDatabaseHandler::Load] The world file cannot be read");
        return false;
    }
    return LoadFromBytes(bytes);
}

bool CDatabaseHandler::LoadFile(const std::string& gamePath)
{
    FreeWorld();
    if (!plat::readWholeFile(gamePath, m_worldBytes, WORLD_SPARE_EIGHTHS)) {
        DebugLog(0, "[CDatabaseHandler::Load] %s cannot be read", gamePath.c_str());
        return false;
    }
    return LoadFromBytes(m_worldBytes);
}

bool CDatabaseHandler::LoadFromBytes(const std::vector<uint8_t>& bytes)
{
    FreeWorld();
    CBinaryReader reader(bytes);
    if (!LoadWorld(reader) || !CheckWorldIdentifiers()) {
        DebugLog(0, "[CDatabaseHandler::Load] The world file is refused; nothing of it is kept");
        FreeWorld();
        return false;
    }
    m_nDatabaseLoaded = 1;
    m_nLastWorldBytes = bytes.size();
    return true;
}

bool CDatabaseHandler::LoadWorld(CBinaryReader& reader)
{
    // The sections in file order. Each logs its own refusal and the first
    // ends the load; the caller frees whatever was built.
    using Section = bool (CDatabaseHandler::*)(CBinaryReader&);
    static constexpr Section kSections[] = {
        &CDatabaseHandler::ReadWorldHeader,      &CDatabaseHandler::ReadCountries,
        &CDatabaseHandler::ReadGrounds,          &CDatabaseHandler::ReadFreeYouths,
        &CDatabaseHandler::ReadPlayerCount,      &CDatabaseHandler::FillClubTable,
        &CDatabaseHandler::ReadCupFixtures,      &CDatabaseHandler::ReadEuropeanRecords,
        &CDatabaseHandler::ReadMarketsAndOffers, &CDatabaseHandler::ReadPendingTransfers,
        &CDatabaseHandler::ReadStaffPool,        &CDatabaseHandler::ReadUnemployedManagers,
        &CDatabaseHandler::ReadFreeIdentifiers,  &CDatabaseHandler::ReadWorldEnd,
    };
    ResetWorldTables();
    for (Section pRead : kSections)
        if (!(this->*pRead)(reader))
            return false;
    // The retired managers and staff are in files of their own.
    if (!m_Retired.LoadRetiredManagers() || !m_Retired.LoadRetiredStaff())
        return false;
    SortCupFixtures();
    return true;
}

void CDatabaseHandler::ResetWorldTables()
{
    m_Identifiers.ResetForLoad();
    m_Retired.ResetCounts();
    m_Pools.ResetCounts();
    m_nPlayerLimit = 0;
    for (int32_t& nYouths : m_nYouthsPerHuman)
        nYouths = 0;
    m_nDivisionTotal = 0;
    m_nCountryCount = m_nGroundCount = m_nCupFixtureCount = m_nBuyOfferCount = m_nLoanOfferCount = m_nYouthCount = 0;
    m_groundsById.clear();
    m_nHistorySlots = 0;
}

// The game date, then the world block; the European cups start afresh.
bool CDatabaseHandler::ReadWorldHeader(CBinaryReader& reader)
{
    if (!ReadOptionalDate(reader, m_GameDate)) {
        DebugLog(0, "[CDatabaseHandler::Load] The game date is missing or invalid");
        return false;
    }
    m_pEuropeanCups->RemoveAll();
    m_pEuropeanCups->InstallDefinitions();
    m_pEuropeanCups->ResetEarliestCupDate();
    if (!reader.ReadBytes(m_WorldBlock, WORLD_BLOCK_BYTES)) {
        DebugLog(0, "[CDatabaseHandler::Load] The world block is cut short");
        return false;
    }
    return true;
}

// Countries, with everything they own.
bool CDatabaseHandler::ReadCountries(CBinaryReader& reader)
{
    const auto isNew = [this](const CCountryDatabase& country) {
        if (!GetCountryFromID(country.GetID()))
            return true;
        DebugLog(0, "[CDatabaseHandler::Load] Two countries have the identifier %d", country.GetID());
        return false;
    };
    return ReadRecords<CCountryDatabase>(reader, kCountryList, isNew, [this](CCountryDatabase* pCountry) {
        AddCountry(pCountry);
        for (int nBye = 0; nBye < COUNTRY_BYES_MAX; ++nBye)
            DebugLog(8, "%s %s  Clubs %d", g_apszCountryByesNames[nBye], pCountry->GetName(), pCountry->GetCupByes(nBye));
    });
}

bool CDatabaseHandler::ReadGrounds(CBinaryReader& reader)
{
    const auto isNew = [this](const CGroundDatabase& ground) {
        if (ground.GetID() != 0 && !GetGroundFromID(ground.GetID()))
            return true;
        DebugLog(0, "[CDatabaseHandler::Load] Ground identifier %u is empty or used twice", ground.GetID());
        return false;
    };
    return ReadRecords<CGroundDatabase>(reader, kGroundList, isNew,
                                        [this](CGroundDatabase* pGround) { AddGround(pGround); });
}

// Youth players without a club.
bool CDatabaseHandler::ReadFreeYouths(CBinaryReader& reader)
{
    return ReadPeople<CYouthDatabase>(
        reader, this, kYouthList, [this](CYouthDatabase* pYouth) { AddYouth(pYouth); }, nullptr, nullptr, nullptr);
}

// The identifiers issued to players so far, which already count those of
// the retired players read with them.
bool CDatabaseHandler::ReadPlayerCount(CBinaryReader& reader)
{
    int32_t nPlayerCount = 0;
    if (!reader.ReadI32(nPlayerCount) || nPlayerCount < 0 || static_cast<uint32_t>(nPlayerCount) > PERSON_ID_LIMIT) {
        DebugLog(0, "[CDatabaseHandler::Load] The player count is missing or out of range");
        reader.Fail();
        return false;
    }
    m_Identifiers.SetPlayerCount(nPlayerCount);
    if (nPlayerCount != 0)
        m_nPlayerLimit = nPlayerCount * kPlayerLimitPerIssued;
    if (!m_Retired.LoadRetiredPlayers())
        return false;
    m_Identifiers.SetPlayerCount(nPlayerCount);
    return true;
}

// Reads nothing: every club of the countries read at its identifier, each
// identifier once.
bool CDatabaseHandler::FillClubTable(CBinaryReader& /*reader*/)
{
    int nClubTotal = 0;
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        nClubTotal += pCountry->GetClubCount();
    m_Identifiers.ResetClubTable(nClubTotal);
    if (nClubTotal != m_Identifiers.GetClubTotal()) {
        DebugLog(0, "[CDatabaseHandler::Load] The world holds %d clubs, more than identifiers allow", nClubTotal);
        return false;
    }
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>()) {
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                const ID_CLUB idClub = pClub->m_wClubId;
                if (idClub < 1 || idClub > nClubTotal || GetClubFromID(idClub)) {
                    DebugLog(0, "[CDatabaseHandler::Load] Club %u (%s) lies outside 1..%d or is used twice", idClub,
                             pClub->GetName(), nClubTotal);
                    return false;
                }
                m_Identifiers.SetClubInTable(idClub, pClub);
            }
        }
    }
    return true;
}

// The European competitions' date, then the cup and friendly fixtures.
bool CDatabaseHandler::ReadCupFixtures(CBinaryReader& reader)
{
    CDate europeanDate;
    if (!ReadOptionalDate(reader, europeanDate)) {
        DebugLog(0, "[CDatabaseHandler::Load] The date of the European competitions is missing or invalid");
        reader.Fail();
        return false;
    }
    m_pEuropeanCups->SetSeasonDate(europeanDate);
    return ReadRecords<CCupFixturesDatabase>(reader, kCupFixtureList, kAnyRecord,
                                             [this](CCupFixturesDatabase* pFixture) {
                                                 m_lstCupFixtures.AddTail(pFixture);
                                                 ++m_nCupFixtureCount;
                                                 // Only fixtures still to come bring the next cup date forward.
                                                 if (pFixture->GetDate() >= m_GameDate)
                                                     m_pEuropeanCups->LowerEarliestCupDate(pFixture->GetDate());
                                             });
}

bool CDatabaseHandler::ReadEuropeanRecords(CBinaryReader& reader)
{
    for (int nKind : kEuropeanFileKinds) {
        if (!m_pEuropeanCups->Load(reader, nKind)) {
            DebugLog(0, "[CDatabaseHandler::Load] The European record of kind %d is refused", nKind);
            return false;
        }
    }
    AttachCupFixturesToCups();
    return true;
}

bool CDatabaseHandler::ReadMarketsAndOffers(CBinaryReader& reader)
{
    return ReadRecords<CListMarketEntry>(reader, kListMarketList, kAnyRecord,
                                         [this](CListMarketEntry* pEntry) { AddListMarketEntry(pEntry); }) &&
           ReadRecords<CLoanMarketEntry>(reader, kLoanMarketList, kAnyRecord,
                                         [this](CLoanMarketEntry* pEntry) { AddLoanMarketEntry(pEntry); }) &&
           ReadRecords<CBuyOfferDatabase>(reader, kBuyOfferList, kAnyRecord,
                                          [this](CBuyOfferDatabase* pOffer) { AddBuyOffer(pOffer); }) &&
           ReadRecords<CLoanOfferDatabase>(reader, kLoanOfferList, kAnyRecord,
                                           [this](CLoanOfferDatabase* pOffer) { AddLoanOffer(pOffer); });
}

// Deals waiting for their date: the date, then the offer.
bool CDatabaseHandler::ReadPendingTransfers(CBinaryReader& reader)
{
    return ReadList(reader, kPendingTransferList, [&](int nAt, int nCount) {
        uint32_t dwDate = 0;
        reader.ReadU32(dwDate);
        std::unique_ptr<CBuyOfferDatabase> pOffer(new CBuyOfferDatabase);
        if (reader.Failed() || !pOffer->Load(reader)) {
            DebugLog(0, "[CDatabaseHandler::Load] Pending transfer %d of %d is refused", nAt, nCount);
            return false;
        }
        AddPendingTransfer(dwDate, pOffer.release());
        return true;
    });
}

bool CDatabaseHandler::ReadStaffPool(CBinaryReader& reader)
{
    // A staff member read without a club enters the pool himself.
    return ReadPeople<CStaffDatabase>(
        reader, this, kStaffPoolList, [](CStaffDatabase*) {}, nullptr, false);
}

bool CDatabaseHandler::ReadUnemployedManagers(CBinaryReader& reader)
{
    return ReadPeople<CManagerDatabase>(
        reader, this, kManagerPoolList,
        [this](CManagerDatabase* pManager) { m_Pools.ListPoolManager(pManager->GetId()); }, nullptr, false);
}

// Identifiers given back for reuse.
bool CDatabaseHandler::ReadFreeIdentifiers(CBinaryReader& reader)
{
    return ReadList(reader, kFreeIdentifierList, [&](int, int) {
        uint32_t dwIdentifier = 0;
        if (!reader.ReadU32(dwIdentifier))
            return false;
        Identifiers().AddFreeIdentifier(dwIdentifier);
        return true;
    });
}

// With every country's cups in place, their calendars are attached; the
// identifier counters, settings and current human close the file.
bool CDatabaseHandler::ReadWorldEnd(CBinaryReader& reader)
{
    AttachCupCalendars();

    uint32_t adwCounters[kIdentifierCounters] = {};
    for (uint32_t& dwCounter : adwCounters)
        reader.ReadU32(dwCounter);
    reader.ReadBytes(m_byGameSettings, sizeof(m_byGameSettings));
    reader.ReadU8(m_byCurrentHuman);
    if (reader.Failed()) {
        DebugLog(0, "[CDatabaseHandler::Load] The counters and settings at the end are cut short");
        return false;
    }
    for (int i = 0; i < kIdentifierCounters; ++i)
        SetIdentifierCounter(i, adwCounters[i]);
    if (m_byCurrentHuman >= HUMAN_SLOTS) {
        DebugLog(0, "[CDatabaseHandler::Load] The current human %u is not a slot", m_byCurrentHuman);
        return false;
    }
    if (reader.Remaining() != 0)
        DebugLog(1, "[CDatabaseHandler::Load] %lld bytes follow the world and are not read",
                 static_cast<long long>(reader.Remaining()));
    return true;
}

// Identifiers that the records cannot check alone: the ones that name
// records of other lists, and the ones new records will be given next.
bool CDatabaseHandler::CheckWorldIdentifiers()
{
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>()) {
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                if (!GetGroundFromID(pClub->m_wHomeGroundId)) {
                    DebugLog(0, "[CDatabaseHandler::Load] Club %u (%s) plays at ground %u, which does not exist",
                             pClub->m_wClubId, pClub->GetName(), pClub->m_wHomeGroundId);
                    return false;
                }
            }
            for (const CDivisionFixturesDatabase* pFixture :
                 pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
                if (!GetClubFromID(pFixture->GetHomeClubID()) || !GetClubFromID(pFixture->GetAwayClubID())) {
                    DebugLog(0, "[CDatabaseHandler::Load] League fixture %u names club %u or %u, which do not exist",
                             pFixture->GetFixtureID(), pFixture->GetHomeClubID(), pFixture->GetAwayClubID());
                    return false;
                }
            }
        }
        for (const CCupFixturesDatabase* pFixture : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            if (!GetClubFromID(pFixture->GetHomeClubID()) || !GetClubFromID(pFixture->GetAwayClubID())) {
                DebugLog(0, "[CDatabaseHandler::Load] Cup fixture %u names club %u or %u, which do not exist",
                         pFixture->GetFixtureID(), pFixture->GetHomeClubID(), pFixture->GetAwayClubID());
                return false;
            }
        }
    }
    for (const CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>()) {
        if (!GetClubFromID(pFixture->GetHomeClubID()) || !GetClubFromID(pFixture->GetAwayClubID())) {
            DebugLog(0, "[CDatabaseHandler::Load] Cup fixture %u names club %u or %u, which do not exist",
                     pFixture->GetFixtureID(), pFixture->GetHomeClubID(), pFixture->GetAwayClubID());
            return false;
        }
    }

    // New people take the identifier after the last one issued: none may lie above it.
    const CIdentifierTables& ids = m_Identifiers;
    for (int i = ids.GetPlayerCount(); i < ids.GetPlayerTableSize(); ++i) {
        if (ids.GetPlayerEntries()[i]) {
            DebugLog(0, "[CDatabaseHandler::Load] Player %d lies above the %d identifiers issued", i + 1,
                     ids.GetPlayerCount());
            return false;
        }
    }
    for (int i = ids.GetNextManagerID(); i < ids.GetManagerTableSize(); ++i) {
        if (ids.GetManagerInformation(static_cast<ID_MANAGER>(i))) {
            DebugLog(0, "[CDatabaseHandler::Load] Manager %d lies above the %d managers read", i,
                     ids.GetNextManagerID() - 1);
            return false;
        }
    }
    for (int i = ids.GetNextStaffID(); i < ids.GetStaffTableSize(); ++i) {
        if (ids.GetStaffInformation(static_cast<ID_STAFF>(i))) {
            DebugLog(0, "[CDatabaseHandler::Load] Staff member %d lies above the %d staff read", i,
                     ids.GetNextStaffID() - 1);
            return false;
        }
    }
    for (const CGroundDatabase* pGround : m_lstGrounds.Items<CGroundDatabase>()) {
        for (const CComponentDatabase* pComponent : pGround->GetComponents().Items<CComponentDatabase>()) {
            if (pComponent->GetID() >= m_dwGroundComponentID) {
                DebugLog(0, "[CDatabaseHandler::Load] Component %u of ground %u is not below the next identifier %u",
                         pComponent->GetID(), pGround->GetID(), m_dwGroundComponentID);
                return false;
            }
        }
    }
    for (const CListMarketEntry* pEntry : m_lstListMarket.Items<CListMarketEntry>()) {
        if (!Identifiers().GetPlayerInformation(pEntry->GetPlayerID())) {
            DebugLog(0, "[CDatabaseHandler::Load] The transfer list names player %u, who does not exist",
                     pEntry->GetPlayerID());
            return false;
        }
    }
    for (const CLoanMarketEntry* pEntry : m_lstLoanMarket.Items<CLoanMarketEntry>()) {
        if (!Identifiers().GetPlayerInformation(pEntry->GetPlayerID())) {
            DebugLog(0, "[CDatabaseHandler::Load] The loan market names player %u, who does not exist",
                     pEntry->GetPlayerID());
            return false;
        }
    }
    return true;
}

void CDatabaseHandler::AttachCupFixturesToCups()
{
    for (CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>())
        pFixture->SetCup(GetCupFromCupNumber(pFixture->GetCupNumber()));
}

void CDatabaseHandler::SetupPointers()
{
    for (CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        pCountry->SetupPointers();
    for (CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>())
        pFixture->SetupPointers(REFEREE_ASSIGNMENT_CUP);
}

// ---- saving ----

bool CDatabaseHandler::SaveToBytes(std::vector<uint8_t>& bytes)
{
    const int nSeason = m_pEuropeanCups ? m_pEuropeanCups->GetSeasonDate().GetYear() - 1 : 0;
    DebugLog(0, "[CDatabaseHandler::Save] Starting Save [Season %d]", nSeason);
    bytes.clear();
    // Room for what was added since (a new game's fixtures and records add
    // an eighth to the starting database): growing would copy the world
    // and hold it twice. Room never written costs no memory.
    const size_t nCapacity = bytes.capacity();
    bytes.reserve(m_nLastWorldBytes + m_nLastWorldBytes / 8 * WORLD_SPARE_EIGHTHS);
    if (bytes.capacity() != nCapacity)
        plat::adviseLargePages(bytes.data(), bytes.capacity());
    // A world is over a million small fields: they are staged in blocks.
    CBinaryWriter writer(bytes, CBinaryWriter::Staged::Yes);
    const bool bWritten = SaveWorld(writer) && !writer.Failed();
    writer.Flush();
    if (!bWritten) {
        DebugLog(0, "[CDatabaseHandler::Save] The world could not be written whole");
        bytes.clear();
        return false;
    }
    m_nLastWorldBytes = bytes.size();
    return true;
}

bool CDatabaseHandler::Save(FILE* pFile)
{
    if (!pFile) {
        DebugLog(0, "[CDatabaseHandler::Save] No file to save to");
        return false;
    }
    std::vector<uint8_t>& bytes = m_worldBytes;
    if (!SaveToBytes(bytes))
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size() || std::fflush(pFile) != 0) {
        DebugLog(0, "[CDatabaseHandler::Save] The world could not be written whole");
        return false;
    }
    DebugLog(0, "[CDatabaseHandler::Save] Finished Save");
    return true;
}

bool CDatabaseHandler::SaveWorld(CBinaryWriter& writer)
{
    // Counts are those of the lists themselves, so that a count always
    // matches the records that follow it.
    m_GameDate.Write(writer);
    writer.WriteBytes(m_WorldBlock, WORLD_BLOCK_BYTES);

    int nDone = 0;
    int nCount = m_lstCountries.GetCount();
    writer.WriteI32(nCount);
    for (const CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>()) {
        if (!pCountry->Save(writer))
            return false;
        ReportProgress(++nDone, nCount, STAGE_COUNTRIES);
    }

    nDone = 0;
    nCount = m_lstGrounds.GetCount();
    writer.WriteI32(nCount);
    for (const CGroundDatabase* pGround : m_lstGrounds.Items<CGroundDatabase>()) {
        if (!pGround->Save(writer))
            return false;
        ReportProgress(++nDone, nCount, STAGE_GROUNDS);
    }

    nDone = 0;
    nCount = m_lstYouths.GetCount();
    writer.WriteI32(nCount);
    for (const CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>()) {
        if (!pYouth->Save(writer))
            return false;
        ReportProgress(++nDone, nCount, STAGE_YOUTHS);
    }

    writer.WriteI32(m_Identifiers.GetPlayerCount());
    m_pEuropeanCups->GetSeasonDate().Write(writer);

    nDone = 0;
    nCount = m_lstCupFixtures.GetCount();
    writer.WriteI32(nCount);
    for (const CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>()) {
        if (!pFixture->Save(writer))
            return false;
        ReportProgress(++nDone, nCount, STAGE_CUP_FIXTURES);
    }
    for (int nKind : kEuropeanFileKinds)
        if (!m_pEuropeanCups->Save(writer, nKind))
            return false;

    nDone = 0;
    nCount = m_lstListMarket.GetCount();
    writer.WriteI32(nCount);
    for (const CListMarketEntry* pEntry : m_lstListMarket.Items<CListMarketEntry>()) {
        pEntry->Save(writer);
        ReportProgress(++nDone, nCount, STAGE_LIST_MARKET);
    }
    nDone = 0;
    nCount = m_lstLoanMarket.GetCount();
    writer.WriteI32(nCount);
    for (const CLoanMarketEntry* pEntry : m_lstLoanMarket.Items<CLoanMarketEntry>()) {
        pEntry->Save(writer);
        ReportProgress(++nDone, nCount, STAGE_LOAN_MARKET);
    }
    nDone = 0;
    nCount = m_lstBuyOffers.GetCount();
    writer.WriteI32(nCount);
    for (const CBuyOfferDatabase* pOffer : m_lstBuyOffers.Items<CBuyOfferDatabase>()) {
        pOffer->Save(writer);
        ReportProgress(++nDone, nCount, STAGE_BUY_OFFERS);
    }
    nDone = 0;
    nCount = m_lstLoanOffers.GetCount();
    writer.WriteI32(nCount);
    for (const CLoanOfferDatabase* pOffer : m_lstLoanOffers.Items<CLoanOfferDatabase>()) {
        pOffer->Save(writer);
        ReportProgress(++nDone, nCount, STAGE_LOAN_OFFERS);
    }
    nDone = 0;
    nCount = m_lstPendingTransfers.GetCount();
    writer.WriteI32(nCount);
    for (const PENDINGTRANSFER* pPending : m_lstPendingTransfers.Items<PENDINGTRANSFER>()) {
        writer.WriteU32(pPending->dwDate);
        if (pPending->pOffer)
            pPending->pOffer->Save(writer);
        else
            CBuyOfferDatabase().Save(writer);
        ReportProgress(++nDone, nCount, STAGE_PENDING_TRANSFERS);
    }

    // The pools are written from their lists; a member that cannot be found
    // would leave the count wrong, so the file is refused instead.
    nCount = m_Pools.GetStaffPool().GetCount();
    if (nCount > 0xFFFF) {
        DebugLog(0, "[CDatabaseHandler::Save] The staff pool holds %d members, more than its count holds", nCount);
        return false;
    }
    writer.WriteU16(static_cast<uint16_t>(nCount));
    nDone = 0;
    for (const void* pValue : m_Pools.GetStaffPool().Items<void>()) {
        const CStaffDatabase* pStaff = GetStaffFromID(static_cast<ID_STAFF>(ValueIdentifier(pValue)));
        if (!pStaff) {
            DebugLog(0, "[CDatabaseHandler::Save] Pool staff member %u cannot be found", ValueIdentifier(pValue));
            return false;
        }
        pStaff->Save(writer);
        ReportProgress(++nDone, nCount, STAGE_STAFF_POOL);
    }
    nCount = m_Pools.GetUnemployedManagers().GetCount();
    if (nCount > 0xFFFF) {
        DebugLog(0, "[CDatabaseHandler::Save] The manager pool holds %d managers, more than its count holds", nCount);
        return false;
    }
    writer.WriteU16(static_cast<uint16_t>(nCount));
    nDone = 0;
    for (const void* pValue : m_Pools.GetUnemployedManagers().Items<void>()) {
        const CManagerDatabase* pManager =
            m_Identifiers.GetPoolManager(static_cast<ID_MANAGER>(ValueIdentifier(pValue)));
        if (!pManager) {
            DebugLog(0, "[CDatabaseHandler::Save] Unemployed manager %u cannot be found", ValueIdentifier(pValue));
            return false;
        }
        pManager->Save(writer);
        ReportProgress(++nDone, nCount, STAGE_UNEMPLOYED_MANAGERS);
    }

    writer.WriteI32(m_Identifiers.GetFreeIdentifierCount());
    for (const uint32_t* pIdentifier : m_Identifiers.GetFreeIdentifiers().Items<uint32_t>())
        writer.WriteU32(*pIdentifier);
    for (int i = 0; i < kIdentifierCounters; ++i)
        writer.WriteU32(GetIdentifierCounter(i));
    writer.WriteBytes(m_byGameSettings, sizeof(m_byGameSettings));
    bool abOccupied[HUMAN_SLOTS] = {};
    for (int i = 0; i < HUMAN_SLOTS; ++i)
        abOccupied[i] = m_pHumanSlots[i] != nullptr;
    writer.WriteU8(PackHumanIndex(abOccupied, m_byCurrentHuman));
    return !writer.Failed();
}
