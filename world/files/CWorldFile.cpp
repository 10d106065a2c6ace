// The whole-database file: the world read from and written to one stream,
// a table of sections with a reader and a writer each.
#include "world/files/CWorldFile.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/people/RecordPeek.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "platform/Files.h"
#include "world/clubs/CLeagueStatistics.h"
#include "world/cups/CCupBook.h"
#include "world/grounds/CGroundBook.h"
#include "world/humans/CHumanSlots.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"
#include "world/people/CRetiredRecords.h"
#include "platform/ZeroedBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Progress stages of the counted lists.
enum {
    // Zero means the list reports no progress; ReadList and WriteList test for it. The other
    // numbers reach ProgressCallback unchanged, so a list keeps its number even if its section
    // moves within the file.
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
// These are lower bounds. A youth takes at least 104 bytes, so a count of 10 needs 1040 more bytes
// in the file. Setting a bound above the smallest real record would refuse good files.
constexpr uint64_t kYouthMinBytes = 92 + 12;
constexpr uint64_t kStaffBytes = 40;
constexpr uint64_t kManagerMinBytes = 48;
// Where a record keeps the identifier it registers under.
constexpr long kPersonIdOffset = 16;
// ReadPeople peeks at this offset from the start of the record, before the constructor reads it.
// It has to change together with the layout of the staff record, or the wrong bytes are tested as
// the identifier.
constexpr long kStaffIdOffset = 16;
constexpr long kManagerIdOffset = 0;
// A pending transfer is its date, then the offer.
constexpr uint64_t kPendingDateBytes = 4;
// Free identifiers are bare 32-bit numbers, so for them the lower bound is also the exact size.
constexpr uint64_t kFreeIdentifierBytes = 4;
// The widths of a list's count on file.
constexpr int kCountBytes = 4;
// ReadList and WriteList choose the width of the count by comparing nCountBytes with this value;
// whatever differs from it is handled as a 32-bit count.
constexpr int kPoolCountBytes = 2;
// The largest number of records that an unsigned two-byte count can tell.
constexpr int kPoolCountLimit = 0xFFFF;

// Room for as many players again as have been given identifiers.
constexpr int kPlayerLimitPerIssued = 2;

// Turns records done into a percentage: 50 of 200 gives 25.0. nCount is never zero here, because
// the callers report from inside the loop over the records, after at least one. The last argument
// is 1 for the countries and 0 for the other stages.
void ReportProgress(int nDone, int nCount, int nStage)
{
    ProgressCallback(nDone * 100.0 / nCount, nStage, 1, nStage == STAGE_COUNTRIES ? 1 : 0);
}

// The pools keep an identifier in the pointer value itself, so pValue is a number and must never
// be dereferenced. The step through uintptr_t makes the narrowing to 32 bits explicit on 64-bit
// builds.
uint32_t ValueIdentifier(const void* pValue)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pValue));
}

// Reads a 32-bit count that must be met by nMinBytesEach bytes per record.
bool ReadCount(CBinaryReader& reader, uint64_t nMinBytesEach, const char* pszWhat, int32_t& nCount)
{
    // Cleared first, so that a caller sees zero when the file ends before the count.
    nCount = 0;
    if (!reader.ReadI32(nCount)) {
        DebugLog(0, "[CDatabaseHandler::Load] The file ends before the count of %s", pszWhat);
        return false;
    }
    // The sign is tested before the cast, which would turn -1 into a number near the top of the
    // 64-bit range. The bound keeps a damaged count from starting a long run of records the file
    // cannot contain.
    if (nCount < 0 || !reader.CheckCount(static_cast<uint64_t>(nCount), nMinBytesEach)) {
        DebugLog(0, "[CDatabaseHandler::Load] The file counts %d %s, more than it holds", nCount, pszWhat);
        // A negative count is read without an error, so the reader is failed by hand; later checks
        // of Failed() then agree with the false returned here.
        reader.Fail();
        return false;
    }
    return true;
}

// The two-byte form, used by the pools. The value is unsigned, so there is no sign to test, and
// nCount stays zero unless the count is accepted.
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
    // One constant of this type serves both the reader and the writer of a list, so the width of
    // the count cannot differ between loading and saving.
    int nCountBytes = kCountBytes;    // kPoolCountBytes for the pools
    // Used on loading alone; WriteList does not look at it.
    uint64_t nMinRecordBytes = 0;     // bounds the count by what the file holds
    const char* pszList = nullptr;    // the count's name in the log
    int nStage = STAGE_NONE;          // progress reported after each record
    const char* pszRecord = nullptr;  // a record's name in the log; the markets log none
    // People: where the record keeps the identifier it registers under.
    long nIdOffset = 0;
    // The width of the identifier as PeekRecordValue is to read it; it has to match the type at
    // the start offset nIdOffset.
    int nIdBytes = 0;
    // Called by ReadPeople without a null test, so a list read through it must set this field; the
    // lists of plain records leave it null.
    bool (*pfnIsFree)(const CDatabaseHandler*, uint32_t) = nullptr;
};

// Fields not named in these initialisers keep their defaults, here the four-byte count and no
// identifier to peek at.
constexpr WORLDLIST kCountryList = {
    .nMinRecordBytes = kCountryMinBytes, .pszList = "countries", .nStage = STAGE_COUNTRIES, .pszRecord = "Country"};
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
// With no record name, ReadRecords stays silent about a refused entry, and the load is then
// reported by LoadFrom alone.
constexpr WORLDLIST kListMarketList = {
    .nMinRecordBytes = CListMarketEntry::FILE_SIZE, .pszList = "transfer-list entries", .nStage = STAGE_LIST_MARKET};
constexpr WORLDLIST kLoanMarketList = {
    .nMinRecordBytes = CLoanMarketEntry::FILE_SIZE, .pszList = "loan market entries", .nStage = STAGE_LOAN_MARKET};
constexpr WORLDLIST kBuyOfferList = {
    .nMinRecordBytes = CBuyOfferDatabase::FILE_SIZE, .pszList = "buy offers", .nStage = STAGE_BUY_OFFERS};
constexpr WORLDLIST kLoanOfferList = {
    .nMinRecordBytes = CLoanOfferDatabase::FILE_SIZE, .pszList = "loan offers", .nStage = STAGE_LOAN_OFFERS};
// The bound covers both parts of an entry, the four bytes of the date and the offer's fixed size,
// since ReadPendingTransfers reads the two under one count.
constexpr WORLDLIST kPendingTransferList = {.nMinRecordBytes = kPendingDateBytes + CBuyOfferDatabase::FILE_SIZE,
                                            .pszList = "pending transfers",
                                            .nStage = STAGE_PENDING_TRANSFERS,
                                            .pszRecord = "Pending transfer"};
// Pools use the two-byte count. The three identifier fields let ReadPeople refuse a used
// identifier before a staff member is built.
constexpr WORLDLIST kStaffPoolList = {.nCountBytes = kPoolCountBytes,
                                      .nMinRecordBytes = kStaffBytes,
                                      .pszList = "pool staff",
                                      .nStage = STAGE_STAFF_POOL,
                                      .pszRecord = "Pool staff member",
                                      .nIdOffset = kStaffIdOffset,
                                      .nIdBytes = sizeof(ID_STAFF),
                                      .pfnIsFree = IsFreeStaffIdentifier};
constexpr WORLDLIST kManagerPoolList = {.nCountBytes = kPoolCountBytes,
                                        .nMinRecordBytes = kManagerMinBytes,
                                        .pszList = "unemployed managers",
                                        .nStage = STAGE_UNEMPLOYED_MANAGERS,
                                        .pszRecord = "Unemployed manager",
                                        .nIdOffset = kManagerIdOffset,
                                        .nIdBytes = sizeof(ID_MANAGER),
                                        .pfnIsFree = IsFreeManagerIdentifier};
// No stage and no record name: this list is read and written without progress reports.
constexpr WORLDLIST kFreeIdentifierList = {.nMinRecordBytes = kFreeIdentifierBytes, .pszList = "free identifiers"};

// A list's count, then each record by readRecord(nAt, nCount), which logs
// its own refusal.
template <typename ReadRecord>
bool ReadList(CBinaryReader& reader, const WORLDLIST& list, ReadRecord&& readRecord)
{
    // The count is settled before the first record is built. When a later record is refused, the
    // earlier ones are already in the world; they are not undone here but by the FreeWorld call in
    // LoadFrom.
    int32_t nCount = 0;
    const bool bCounted = list.nCountBytes == kPoolCountBytes
                              ? ReadCount16(reader, list.nMinRecordBytes, list.pszList, nCount)
                              : ReadCount(reader, list.nMinRecordBytes, list.pszList, nCount);
    if (!bCounted)
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        // Records are numbered from 1 for the log, so the last one reads as "200 of 200".
        if (!readRecord(i + 1, nCount))
            return false;
        if (list.nStage != STAGE_NONE)
            ReportProgress(i + 1, nCount, list.nStage);
    }
    return true;
}

// The same list written: the count of the list itself, so that a count
// always matches the records that follow it, then each record by
// writeRecord(pItem), false when it cannot be written. A pool's count that
// its two bytes cannot hold refuses the file.
template <typename Item, typename List, typename WriteRecord>
bool WriteList(CBinaryWriter& writer, const WORLDLIST& list, const List& items, WriteRecord&& writeRecord)
{
    // Taken once and written before the records, so writeRecord must not add to or remove from the
    // list it is walking.
    const int nCount = items.GetCount();
    if (list.nCountBytes == kPoolCountBytes) {
        // Without this test the cast below would wrap: 65536 members would be written as 0, and a
        // reader would take their records for the next section.
        if (nCount > kPoolCountLimit) {
            DebugLog(0, "[CDatabaseHandler::Save] The file cannot count %d %s in two bytes", nCount, list.pszList);
            return false;
        }
        writer.WriteU16(static_cast<uint16_t>(nCount));
    } else {
        writer.WriteI32(nCount);
    }
    int nDone = 0;
    // The word template is required because the type of items depends on a template parameter;
    // without it the angle bracket would be parsed as a comparison.
    for (const Item* pItem : items.template Items<Item>()) {
        // Stopping here leaves a count without all its records in the writer. That is harmless
        // only because false travels up to SaveToBytes, which empties the buffer.
        if (!writeRecord(pItem))
            return false;
        if (list.nStage != STAGE_NONE)
            ReportProgress(++nDone, nCount, list.nStage);
    }
    return true;
}

// Records made empty and read by their own Load. One that is refused, by
// its Load or by check (which logs why), is freed before anything holds it.
template <typename Record, typename Check, typename Register>
bool ReadRecords(CBinaryReader& reader, const WORLDLIST& list, Check&& check, Register&& add)
{
    return ReadList(reader, list, [&](int nAt, int nCount) {
        // Held by a unique_ptr until it is accepted, so both refusals below free the record on
        // return.
        std::unique_ptr<Record> pRecord(new Record);
        if (!pRecord->Load(reader)) {
            if (list.pszRecord)
                DebugLog(0, "[CDatabaseHandler::Load] %s %d of %d is refused", list.pszRecord, nAt, nCount);
            return false;
        }
        // The check comes before add. Checks such as isNew look the identifier up in the world,
        // and would find the record itself if it had been added already.
        if (!check(*pRecord))
            return false;
        // Ownership leaves this function here; add must store the pointer in a list that the world
        // frees.
        add(pRecord.release());
        return true;
    });
}

// The check of records that need none beyond their own Load.
constexpr auto kAnyRecord = [](const auto&) { return true; };

// Records written by their own Save, which tells whether it could.
template <typename Record, typename List>
bool WriteRecords(CBinaryWriter& writer, const WORLDLIST& list, const List& items)
{
    // A false from one record's Save ends the list and so refuses the whole file.
    return WriteList<Record>(writer, list, items, [&](const Record* pRecord) { return pRecord->Save(writer); });
}

// The market entries and offers, whose Save always writes its record.
template <typename Record, typename List>
bool WriteEntries(CBinaryWriter& writer, const WORLDLIST& list, const List& items)
{
    // Nothing is refused per entry. A stream that failed meanwhile is noticed by the test of
    // writer.Failed() at the end of SaveWorld.
    return WriteList<Record>(writer, list, items, [&](const Record* pRecord) {
        pRecord->Save(writer);
        return true;
    });
}

// People enter the root's tables in their constructor, so the identifier
// is checked free first: a repeated one must never replace the entry of
// someone who exists. The constructor is given the reader, then args.
template <typename Person, typename Register, typename... Args>
bool ReadPeople(CBinaryReader& reader, const CDatabaseHandler* pRoot, const WORLDLIST& list, Register&& add,
                Args... args)
{
    // Each person goes through three steps: peek at the identifier, construct from the reader, and
    // hand over to add. The order matters because the constructor already changes the root's
    // tables.
    return ReadList(reader, list, [&](int nAt, int nCount) {
        uint32_t dwId = 0;
        // The peek has to leave the reader where it was, since the constructor then reads the same
        // record from its first byte.
        if (!PeekRecordValue(reader, list.nIdOffset, list.nIdBytes, dwId) || !list.pfnIsFree(pRoot, dwId)) {
            DebugLog(0, "[CDatabaseHandler::Load] %s %d has a used or empty identifier %u", list.pszRecord, nAt, dwId);
            return false;
        }
        // The extra arguments are passed as copies, the same ones for each person of the list.
        auto* pPerson = new Person(reader, args...);
        // A constructor cannot return a result, so IsLoaded tells whether the record was read
        // whole.
        if (!pPerson->IsLoaded()) {
            DebugLog(0, "[CDatabaseHandler::Load] %s %d of %d is refused", list.pszRecord, nAt, nCount);
            delete pPerson;
            return false;
        }
        add(pPerson);
        return true;
    });
}

// A pool written from its list of identifiers; a member that cannot be
// found would leave the count wrong, so the file is refused instead.
template <typename Find>
bool WritePool(CBinaryWriter& writer, const WORLDLIST& list, const CXList& pool, Find&& find)
{
    // Item is void here because the pool's entries are identifiers stored as pointer values, not
    // pointers to records. Each is looked up through find, which returns null for an unknown one.
    return WriteList<void>(writer, list, pool, [&](const void* pValue) {
        const auto* pPerson = find(ValueIdentifier(pValue));
        if (!pPerson) {
            DebugLog(0, "[CDatabaseHandler::Save] %s %u cannot be found", list.pszRecord, ValueIdentifier(pValue));
            return false;
        }
        pPerson->Save(writer);
        return true;
    });
}

// A date on file is 0 (none) or a real date.
bool ReadOptionalDate(CBinaryReader& reader, CDate& date)
{
    // The value is tested for zero before IsValid, so that "none" is accepted without being a real
    // date. A failed read is refused first, and the date is then not looked at.
    return date.Read(reader) && (date.GetValue() == 0 || date.IsValid());
}

}  // namespace

// The sections in file order. Each reader logs its own refusal and the
// first ends the load; the caller frees whatever was built.
const CWorldFile::SECTION CWorldFile::s_aSections[] = {
    {&CWorldFile::ReadWorldHeader, &CWorldFile::WriteWorldHeader},
    {&CWorldFile::ReadCountries, &CWorldFile::WriteCountries},
    {&CWorldFile::ReadGrounds, &CWorldFile::WriteGrounds},
    {&CWorldFile::ReadFreeYouths, &CWorldFile::WriteFreeYouths},
    {&CWorldFile::ReadPlayerCount, &CWorldFile::WritePlayerCount},
    {&CWorldFile::FillClubTable, nullptr},
    {&CWorldFile::ReadCupFixtures, &CWorldFile::WriteCupFixtures},
    {&CWorldFile::ReadEuropeanRecords, &CWorldFile::WriteEuropeanRecords},
    {&CWorldFile::ReadListMarket, &CWorldFile::WriteListMarket},
    {&CWorldFile::ReadLoanMarket, &CWorldFile::WriteLoanMarket},
    {&CWorldFile::ReadBuyOffers, &CWorldFile::WriteBuyOffers},
    {&CWorldFile::ReadLoanOffers, &CWorldFile::WriteLoanOffers},
    {&CWorldFile::ReadPendingTransfers, &CWorldFile::WritePendingTransfers},
    {&CWorldFile::ReadStaffPool, &CWorldFile::WriteStaffPool},
    {&CWorldFile::ReadUnemployedManagers, &CWorldFile::WriteUnemployedManagers},
    {&CWorldFile::ReadFreeIdentifiers, &CWorldFile::WriteFreeIdentifiers},
    {&CWorldFile::ReadWorldEnd, &CWorldFile::WriteWorldEnd},
};

// The position in this array is the position of the counter in the file, so its order must match
// SetIdentifierCounter and must not change while old files are to be read. An index out of range
// gives 0.
uint32_t CWorldFile::GetIdentifierCounter(int nIndex) const
{
    const uint32_t adwCounters[IDENTIFIER_COUNTERS] = {m_db.m_dwOfferID,      m_db.m_dwLoanOfferID,
                                                       m_db.m_dwFixtureID,    m_db.m_Grounds.GetNextComponentID(),
                                                       m_db.m_dwScoutQueryID, m_db.m_dwTrainingCampID};
    // The range is tested before the array is indexed.
    return nIndex >= 0 && nIndex < IDENTIFIER_COUNTERS ? adwCounters[nIndex] : 0;
}

// The component counter is reached only through the grounds' getter and setter, so a local copy
// stands in for it in the array. The copy is written back whichever counter was chosen; for
// another index that puts back the value just read. An index out of range changes nothing.
void CWorldFile::SetIdentifierCounter(int nIndex, uint32_t dwValue)
{
    uint32_t dwComponentID = m_db.m_Grounds.GetNextComponentID();
    uint32_t* apdwCounters[IDENTIFIER_COUNTERS] = {&m_db.m_dwOfferID, &m_db.m_dwLoanOfferID,  &m_db.m_dwFixtureID,
                                                   &dwComponentID,    &m_db.m_dwScoutQueryID, &m_db.m_dwTrainingCampID};
    if (nIndex >= 0 && nIndex < IDENTIFIER_COUNTERS)
        *apdwCounters[nIndex] = dwValue;
    m_db.m_Grounds.SetNextComponentID(dwComponentID);
}

// Gives the place the current human has once the empty slots are closed up, which is the number of
// occupied slots before his. With slots 0, 2 and 3 occupied and slot 3 current, the result is 2.
uint8_t CWorldFile::PackHumanIndex(const bool abOccupied[], uint8_t byCurrent)
{
    // The range test must come first, as it guards the array access beside it. An index out of
    // range or an empty slot gives 0.
    if (byCurrent >= HUMAN_SLOTS || !abOccupied[byCurrent])
        return 0;
    uint8_t byPacked = 0;
    for (int i = 0; i < byCurrent; ++i)
        if (abOccupied[i])
            ++byPacked;
    return byPacked;
}

// ---- loading ----

bool CWorldFile::Load(FILE* pFile)
{
    // Whatever world is in memory goes first, loaded or still being built.
    m_db.FreeWorld();
    // The old world is already gone at this point, so a null file also leaves the handler empty.
    if (!pFile) {
        DebugLog(0, "[CDatabaseHandler::Load] No file to load");
        return false;
    }
    // The rest of the stream is read in one piece and parsed from memory.
    std::vector<uint8_t>& bytes = m_worldBytes;
    // The buffer is a member that Save uses too; clear() keeps its capacity, so a later load or
    // save can reuse the memory.
    bytes.clear();
    uint8_t abyChunk[65536];
    size_t nRead = 0;
    // fread returns 0 at the end of the file and on an error alike. The loop cannot tell them
    // apart, which is why ferror is asked afterwards.
    while ((nRead = std::fread(abyChunk, 1, sizeof(abyChunk), pFile)) > 0)
        bytes.insert(bytes.end(), abyChunk, abyChunk + nRead);
    if (std::ferror(pFile)) {
        DebugLog(0, "[CDatabaseHandler::Load] The world file cannot be read");
        return false;
    }
    return LoadFromBytes(bytes);
}

// The old world is freed before the file is read, so that it and the new file's bytes are not held
// in memory together.
bool CWorldFile::LoadFile(const std::string& gamePath)
{
    m_db.FreeWorld();
    if (!plat::readWholeFile(gamePath, m_worldBytes, WORLD_SPARE_EIGHTHS)) {
        DebugLog(0, "[CDatabaseHandler::Load] %s cannot be read", gamePath.c_str());
        return false;
    }
    return LoadFromBytes(m_worldBytes);
}

// Load and LoadFile meet here, both with the bytes in m_worldBytes.
bool CWorldFile::LoadFromBytes(const std::vector<uint8_t>& bytes)
{
    CBinaryReader reader(bytes);
    return LoadFrom(reader);
}

// Loads all or nothing. The identifiers are checked only after every section has been read,
// because they name records of other sections. When either step fails, FreeWorld removes the part
// already built.
bool CWorldFile::LoadFrom(CBinaryReader& reader)
{
    m_db.FreeWorld();
    if (!LoadWorld(reader) || !CheckWorldIdentifiers()) {
        DebugLog(0, "[CDatabaseHandler::Load] The world file is refused; nothing of it is kept");
        m_db.FreeWorld();
        return false;
    }
    // Set last, so that a world which is half built or refused is never marked as loaded.
    m_db.m_nDatabaseLoaded = 1;
    // SaveToBytes reserves its buffer from this size. It counts the bytes parsed, so bytes that
    // follow the world are left out.
    m_nLastWorldBytes = static_cast<size_t>(reader.Consumed());
    return true;
}

// Runs the section readers in the order of the table. The order is part of the format, and later
// readers also rely on earlier ones: the club table needs the countries, and the cup fixtures need
// the game date.
bool CWorldFile::LoadWorld(CBinaryReader& reader)
{
    ResetWorldTables();
    for (const SECTION& section : s_aSections)
        if (!(this->*section.pRead)(reader))
            return false;
    // The retired managers and staff are in files of their own.
    if (!m_db.Retired().LoadRetiredManagers() || !m_db.Retired().LoadRetiredStaff())
        return false;
    // ReadCupFixtures appends in file order; the list is sorted once here, after everything that
    // adds to it during the load.
    m_db.SortCupFixtures();
    return true;
}

// Must run before the first section, since the readers add to these tables and counts, and figures
// left from an earlier world would be carried into the new one.
void CWorldFile::ResetWorldTables()
{
    CDatabaseHandler& db = m_db;
    db.m_Identifiers.ResetForLoad();
    db.m_Retired.ResetCounts();
    db.m_Pools.ResetCounts();
    // This zero can remain: ReadPlayerCount sets a limit only when the file's player count is not
    // zero.
    db.m_nPlayerLimit = 0;
    for (int32_t& nYouths : db.m_nYouthsPerHuman)
        nYouths = 0;
    db.m_nDivisionTotal = 0;
    db.m_nCountryCount = 0;
    db.m_Grounds.ResetCount();
    db.m_nHistorySlots = 0;
}

// The game date, then the world block; the European cups start afresh.
bool CWorldFile::ReadWorldHeader(CBinaryReader& reader)
{
    // The date is needed early, because ReadCupFixtures compares each fixture with it.
    if (!ReadOptionalDate(reader, m_db.m_GameDate)) {
        DebugLog(0, "[CDatabaseHandler::Load] The game date is missing or invalid");
        return false;
    }
    // The cups are emptied, their definitions installed and the earliest date reset before any
    // fixture is read; ReadCupFixtures then lowers that date fixture by fixture.
    m_db.GetEuropeanCups()->RemoveAll();
    m_db.GetEuropeanCups()->InstallDefinitions();
    m_db.GetEuropeanCups()->ResetEarliestCupDate();
    // The block is copied byte for byte, so its size and layout are part of the file format.
    if (!reader.ReadBytes(m_db.m_LeagueStatistics.GetBlock(), CLeagueStatistics::BLOCK_BYTES)) {
        DebugLog(0, "[CDatabaseHandler::Load] The world block is cut short");
        return false;
    }
    return true;
}

// Returns true even if the stream has failed; SaveWorld asks the writer itself once the sections
// are done.
bool CWorldFile::WriteWorldHeader(CBinaryWriter& writer) const
{
    m_db.m_GameDate.Write(writer);
    writer.WriteBytes(m_db.m_LeagueStatistics.GetBlock(), CLeagueStatistics::BLOCK_BYTES);
    return true;
}

// Countries, with everything they own.
bool CWorldFile::ReadCountries(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    // The lookup sees the countries added so far, so of two with the same identifier the second is
    // refused.
    const auto isNew = [&db](const CCountryDatabase& country) {
        if (!db.GetCountryFromID(country.GetID()))
            return true;
        DebugLog(0, "[CDatabaseHandler::Load] Two countries have the identifier %d", country.GetID());
        return false;
    };
    return ReadRecords<CCountryDatabase>(reader, kCountryList, isNew, [&db](CCountryDatabase* pCountry) {
        db.AddCountry(pCountry);
        for (int nBye = 0; nBye < COUNTRY_BYES_MAX; ++nBye)
            DebugLog(8, "%s %s  Clubs %d", g_apszCountryByesNames[nBye], pCountry->GetName(),
                     pCountry->GetCupByes(nBye));
    });
}

bool CWorldFile::WriteCountries(CBinaryWriter& writer) const
{
    return WriteRecords<CCountryDatabase>(writer, kCountryList, m_db.m_lstCountries);
}

// Identifier 0 is refused as empty, and a repeated one as well, so that the lookup of a club's
// home ground in CheckWorldIdentifiers has one possible answer.
bool CWorldFile::ReadGrounds(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    const auto isNew = [&db](const CGroundDatabase& ground) {
        if (ground.GetID() != 0 && !db.GetGroundFromID(ground.GetID()))
            return true;
        DebugLog(0, "[CDatabaseHandler::Load] Ground identifier %u is empty or used twice", ground.GetID());
        return false;
    };
    return ReadRecords<CGroundDatabase>(reader, kGroundList, isNew,
                                        [&db](CGroundDatabase* pGround) { db.m_Grounds.AddGround(pGround); });
}

bool CWorldFile::WriteGrounds(CBinaryWriter& writer) const
{
    return WriteRecords<CGroundDatabase>(writer, kGroundList, m_db.m_Grounds.GetGrounds());
}

// Youth players without a club.
bool CWorldFile::ReadFreeYouths(CBinaryReader& reader)
{
    // The three nulls passed below go to the youth's constructor after the reader. AddYouth runs
    // only once the record has been read whole.
    CDatabaseHandler& db = m_db;
    return ReadPeople<CYouthDatabase>(
        reader, &db, kYouthList, [&db](CYouthDatabase* pYouth) { db.AddYouth(pYouth); }, nullptr, nullptr, nullptr);
}

bool CWorldFile::WriteFreeYouths(CBinaryWriter& writer) const
{
    // This pool's list holds the records themselves, so they are written directly, without the
    // lookup by identifier that the staff and manager pools need.
    return WriteRecords<CYouthDatabase>(writer, kYouthList, m_db.m_Pools.GetYouths());
}

// The identifiers issued to players so far, which already count those of
// the retired players read with them.
bool CWorldFile::ReadPlayerCount(CBinaryReader& reader)
{
    int32_t nPlayerCount = 0;
    // The sign is tested before the cast to unsigned. Zero is allowed, and so is the limit itself.
    if (!reader.ReadI32(nPlayerCount) || nPlayerCount < 0 || static_cast<uint32_t>(nPlayerCount) > PERSON_ID_LIMIT) {
        DebugLog(0, "[CDatabaseHandler::Load] The player count is missing or out of range");
        reader.Fail();
        return false;
    }
    m_db.m_Identifiers.SetPlayerCount(nPlayerCount);
    // A count of 5000 gives a limit of 10000. With a count of zero the limit keeps the zero set by
    // ResetWorldTables.
    if (nPlayerCount != 0)
        m_db.m_nPlayerLimit = nPlayerCount * kPlayerLimitPerIssued;
    if (!m_db.Retired().LoadRetiredPlayers())
        return false;
    // Set a second time so that whatever loading the retired players did to the count is undone.
    // The figure on file already includes them, and counting them again would skip identifiers.
    m_db.m_Identifiers.SetPlayerCount(nPlayerCount);
    return true;
}

bool CWorldFile::WritePlayerCount(CBinaryWriter& writer) const
{
    writer.WriteI32(m_db.Identifiers().GetPlayerCount());
    return true;
}

// Reads nothing: every club of the countries read at its identifier, each
// identifier once.
bool CWorldFile::FillClubTable(CBinaryReader& /*reader*/)
{
    // Works in two passes: the first counts the clubs to size the table, the second puts each club
    // at its identifier. It has no writer, as the table follows entirely from the countries. It
    // stands in the section order so that the sections after it can look clubs up.
    CDatabaseHandler& db = m_db;
    int nClubTotal = 0;
    for (const CCountryDatabase* pCountry : db.m_lstCountries.Items<CCountryDatabase>())
        nClubTotal += pCountry->GetClubCount();
    db.m_Identifiers.ResetClubTable(nClubTotal);
    // The table is asked for its size after the reset; a different total means that it did not
    // take all the clubs.
    if (nClubTotal != db.m_Identifiers.GetClubTotal()) {
        DebugLog(0, "[CDatabaseHandler::Load] The world holds %d clubs, more than identifiers allow", nClubTotal);
        return false;
    }
    for (const CCountryDatabase* pCountry : db.m_lstCountries.Items<CCountryDatabase>()) {
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                const ID_CLUB idClub = pClub->m_wClubId;
                // GetClubFromID reads the table being filled, so an entry already there means a
                // repeated identifier. With three clubs, identifiers 1, 2 and 4 are refused
                // because 4 lies outside 1..3.
                if (idClub < 1 || idClub > nClubTotal || db.GetClubFromID(idClub)) {
                    DebugLog(0, "[CDatabaseHandler::Load] Club %u (%s) lies outside 1..%d or is used twice", idClub,
                             pClub->GetName(), nClubTotal);
                    return false;
                }
                // Done after the test above, which would otherwise find this very club.
                db.m_Identifiers.SetClubInTable(idClub, pClub);
            }
        }
    }
    return true;
}

// The European competitions' date, then the cup and friendly fixtures.
bool CWorldFile::ReadCupFixtures(CBinaryReader& reader)
{
    // The fixtures are added without looking at the clubs they name; CheckWorldIdentifiers does
    // that when the whole world is present.
    CDatabaseHandler& db = m_db;
    CDate europeanDate;
    if (!ReadOptionalDate(reader, europeanDate)) {
        DebugLog(0, "[CDatabaseHandler::Load] The date of the European competitions is missing or invalid");
        reader.Fail();
        return false;
    }
    db.GetEuropeanCups()->SetSeasonDate(europeanDate);
    return ReadRecords<CCupFixturesDatabase>(reader, kCupFixtureList, kAnyRecord,
                                             [&db](CCupFixturesDatabase* pFixture) {
                                                 // The list takes over the fixture, and its date is
                                                 // then compared with the game date from the header.
                                                 // A fixture on the game date itself still counts as
                                                 // one to come.
                                                 db.m_Cups.GetFixtures().AddTail(pFixture);
                                                 // Only fixtures still to come bring the next cup date forward.
                                                 if (pFixture->GetDate() >= db.m_GameDate)
                                                     db.GetEuropeanCups()->LowerEarliestCupDate(pFixture->GetDate());
                                             });
}

bool CWorldFile::WriteCupFixtures(CBinaryWriter& writer) const
{
    // The date stands before the count of the list, where ReadCupFixtures expects it.
    m_db.GetEuropeanCups()->GetSeasonDate().Write(writer);
    return WriteRecords<CCupFixturesDatabase>(writer, kCupFixtureList, m_db.m_Cups.GetFixtures());
}

// The records carry no list count: one is read for each entry of kEuropeanFileKinds, in that
// order, and WriteEuropeanRecords walks the same array.
bool CWorldFile::ReadEuropeanRecords(CBinaryReader& reader)
{
    for (int nKind : kEuropeanFileKinds) {
        if (!m_db.GetEuropeanCups()->Load(reader, nKind)) {
            DebugLog(0, "[CDatabaseHandler::Load] The European record of kind %d is refused", nKind);
            return false;
        }
    }
    // Possible only now, as the fixtures came with an earlier section and the cups have just been
    // read.
    m_db.AttachCupFixturesToCups();
    return true;
}

bool CWorldFile::WriteEuropeanRecords(CBinaryWriter& writer) const
{
    for (int nKind : kEuropeanFileKinds)
        if (!m_db.GetEuropeanCups()->Save(writer, nKind))
            return false;
    return true;
}

// Whether the listed players exist is not tested here but in CheckWorldIdentifiers, after the
// load.
bool CWorldFile::ReadListMarket(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    return ReadRecords<CListMarketEntry>(reader, kListMarketList, kAnyRecord,
                                         [&db](CListMarketEntry* pEntry) { db.m_Markets.AddListMarketEntry(pEntry); });
}

// WriteEntries is used for the market sections because there is no per-entry result to pass on.
bool CWorldFile::WriteListMarket(CBinaryWriter& writer) const
{
    return WriteEntries<CListMarketEntry>(writer, kListMarketList, m_db.m_Markets.GetListMarket());
}

bool CWorldFile::ReadLoanMarket(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    return ReadRecords<CLoanMarketEntry>(reader, kLoanMarketList, kAnyRecord,
                                         [&db](CLoanMarketEntry* pEntry) { db.m_Markets.AddLoanMarketEntry(pEntry); });
}

bool CWorldFile::WriteLoanMarket(CBinaryWriter& writer) const
{
    return WriteEntries<CLoanMarketEntry>(writer, kLoanMarketList, m_db.m_Markets.GetLoanMarket());
}

bool CWorldFile::ReadBuyOffers(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    return ReadRecords<CBuyOfferDatabase>(reader, kBuyOfferList, kAnyRecord,
                                          [&db](CBuyOfferDatabase* pOffer) { db.m_Markets.AddBuyOffer(pOffer); });
}

bool CWorldFile::WriteBuyOffers(CBinaryWriter& writer) const
{
    return WriteEntries<CBuyOfferDatabase>(writer, kBuyOfferList, m_db.m_Markets.GetBuyOffers());
}

bool CWorldFile::ReadLoanOffers(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    return ReadRecords<CLoanOfferDatabase>(reader, kLoanOfferList, kAnyRecord,
                                           [&db](CLoanOfferDatabase* pOffer) { db.m_Markets.AddLoanOffer(pOffer); });
}

bool CWorldFile::WriteLoanOffers(CBinaryWriter& writer) const
{
    return WriteEntries<CLoanOfferDatabase>(writer, kLoanOfferList, m_db.m_Markets.GetLoanOffers());
}

// Deals waiting for their date: the date, then the offer.
bool CWorldFile::ReadPendingTransfers(CBinaryReader& reader)
{
    // ReadList is called directly, since ReadRecords has no place for the date that comes before
    // each offer.
    return ReadList(reader, kPendingTransferList, [&](int nAt, int nCount) {
        uint32_t dwDate = 0;
        reader.ReadU32(dwDate);
        std::unique_ptr<CBuyOfferDatabase> pOffer(new CBuyOfferDatabase);
        // The read of the date is not tested on its own; Failed() covers it here, before the offer
        // is parsed.
        if (reader.Failed() || !pOffer->Load(reader)) {
            DebugLog(0, "[CDatabaseHandler::Load] Pending transfer %d of %d is refused", nAt, nCount);
            return false;
        }
        // The offer's ownership passes on together with its date.
        m_db.Markets().AddPendingTransfer(dwDate, pOffer.release());
        return true;
    });
}

bool CWorldFile::WritePendingTransfers(CBinaryWriter& writer) const
{
    return WriteList<PENDINGTRANSFER>(writer, kPendingTransferList, m_db.m_Markets.GetPendingTransfers(),
                                      [&](const PENDINGTRANSFER* pPending) {
                                          writer.WriteU32(pPending->dwDate);
                                          // An entry without an offer is written with a blank one.
                                          // The entry has already been counted, so leaving its
                                          // bytes out would shift everything that follows.
                                          if (pPending->pOffer)
                                              pPending->pOffer->Save(writer);
                                          else
                                              CBuyOfferDatabase().Save(writer);
                                          return true;
                                      });
}

// The register step is empty on purpose: adding the staff member there as well would list him
// twice.
bool CWorldFile::ReadStaffPool(CBinaryReader& reader)
{
    // A staff member read without a club enters the pool himself.
    return ReadPeople<CStaffDatabase>(
        reader, &m_db, kStaffPoolList, [](CStaffDatabase*) {}, nullptr, false);
}

// The pool holds identifiers, so each member is looked up before he is saved, and one that is not
// found refuses the file.
bool CWorldFile::WriteStaffPool(CBinaryWriter& writer) const
{
    CDatabaseHandler& db = m_db;
    return WritePool(writer, kStaffPoolList, db.m_Pools.GetStaffPool(),
                     [&db](uint32_t dwId) { return db.GetStaffFromID(static_cast<ID_STAFF>(dwId)); });
}

// Unlike a staff member, a manager does not enter the pool's list by being built; the register
// step lists him by his identifier.
bool CWorldFile::ReadUnemployedManagers(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    return ReadPeople<CManagerDatabase>(
        reader, &db, kManagerPoolList,
        [&db](CManagerDatabase* pManager) { db.m_Pools.ListPoolManager(pManager->GetId()); }, nullptr, false);
}

// The managers are looked up in the identifier tables, by the identifiers that
// ReadUnemployedManagers lists.
bool CWorldFile::WriteUnemployedManagers(CBinaryWriter& writer) const
{
    const CDatabaseHandler& db = m_db;
    return WritePool(writer, kManagerPoolList, db.m_Pools.GetUnemployedManagers(),
                     [&db](uint32_t dwId) { return db.m_Identifiers.GetPoolManager(static_cast<ID_MANAGER>(dwId)); });
}

// Identifiers given back for reuse.
bool CWorldFile::ReadFreeIdentifiers(CBinaryReader& reader)
{
    // Each entry is one number, so there is no record to build or free, and ReadList is called
    // directly. The numbers are added in file order.
    return ReadList(reader, kFreeIdentifierList, [&](int, int) {
        uint32_t dwIdentifier = 0;
        if (!reader.ReadU32(dwIdentifier))
            return false;
        m_db.m_Identifiers.AddFreeIdentifier(dwIdentifier);
        return true;
    });
}

bool CWorldFile::WriteFreeIdentifiers(CBinaryWriter& writer) const
{
    // Here the list's entries are real pointers to numbers and are dereferenced, unlike the pools,
    // where the pointer value is the number.
    return WriteList<uint32_t>(writer, kFreeIdentifierList, m_db.m_Identifiers.GetFreeIdentifiers(),
                               [&](const uint32_t* pIdentifier) {
                                   writer.WriteU32(*pIdentifier);
                                   return true;
                               });
}

// With every country's cups in place, their calendars are attached; the
// identifier counters, settings and current human close the file.
bool CWorldFile::ReadWorldEnd(CBinaryReader& reader)
{
    CDatabaseHandler& db = m_db;
    db.AttachCupCalendars();

    // The counters are read into a local array first and reach the world only after the whole end
    // of the file has been read.
    uint32_t adwCounters[IDENTIFIER_COUNTERS] = {};
    for (uint32_t& dwCounter : adwCounters)
        reader.ReadU32(dwCounter);
    reader.ReadBytes(db.m_byGameSettings, sizeof(db.m_byGameSettings));
    // Starts from the present index, so that a read that fails does not bring in an undefined
    // value.
    uint8_t byCurrentHuman = db.m_Humans.GetCurrentIndex();
    reader.ReadU8(byCurrentHuman);
    db.m_Humans.SetCurrentIndex(byCurrentHuman);
    // One test covers the counters, the settings and the current human, whose reads are not
    // checked one by one.
    if (reader.Failed()) {
        DebugLog(0, "[CDatabaseHandler::Load] The counters and settings at the end are cut short");
        return false;
    }
    for (int i = 0; i < IDENTIFIER_COUNTERS; ++i)
        SetIdentifierCounter(i, adwCounters[i]);
    // Only the range is tested, not whether the slot is occupied, as the humans are not part of
    // this file.
    if (byCurrentHuman >= HUMAN_SLOTS) {
        DebugLog(0, "[CDatabaseHandler::Load] The current human %u is not a slot", byCurrentHuman);
        return false;
    }
    // Extra bytes are logged but do not refuse the world.
    if (reader.Remaining() != 0)
        DebugLog(1, "[CDatabaseHandler::Load] %lld bytes follow the world and are not read",
                 static_cast<long long>(reader.Remaining()));
    return true;
}

bool CWorldFile::WriteWorldEnd(CBinaryWriter& writer) const
{
    // The index order is that of GetIdentifierCounter, and ReadWorldEnd stores the values back by
    // the same index.
    for (int i = 0; i < IDENTIFIER_COUNTERS; ++i)
        writer.WriteU32(GetIdentifierCounter(i));
    writer.WriteBytes(m_db.m_byGameSettings, sizeof(m_db.m_byGameSettings));
    bool abOccupied[HUMAN_SLOTS] = {};
    for (int i = 0; i < HUMAN_SLOTS; ++i)
        abOccupied[i] = m_db.GetHumanSlot(i) != nullptr;
    // The packed index is written, not the slot number, so empty slots before the current human
    // are not counted.
    writer.WriteU8(PackHumanIndex(abOccupied, m_db.m_Humans.GetCurrentIndex()));
    return true;
}

// Identifiers that the records cannot check alone: the ones that name
// records of other lists, and the ones new records will be given next.
bool CWorldFile::CheckWorldIdentifiers()
{
    // Runs on the finished world, with the club table filled and the counters set. It changes
    // nothing and stops at the first identifier that fails; LoadFrom then frees the world.
    const CDatabaseHandler& db = m_db;
    for (const CCountryDatabase* pCountry : db.m_lstCountries.Items<CCountryDatabase>()) {
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                if (!db.GetGroundFromID(pClub->m_wHomeGroundId)) {
                    DebugLog(0, "[CDatabaseHandler::Load] Club %u (%s) plays at ground %u, which does not exist",
                             pClub->m_wClubId, pClub->GetName(), pClub->m_wHomeGroundId);
                    return false;
                }
            }
            for (const CDivisionFixturesDatabase* pFixture :
                 pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
                // Both clubs are looked up in the table built by FillClubTable, so a fixture with
                // an empty or unknown club refuses the file.
                if (!db.GetClubFromID(pFixture->GetHomeClubID()) || !db.GetClubFromID(pFixture->GetAwayClubID())) {
                    DebugLog(0, "[CDatabaseHandler::Load] League fixture %u names club %u or %u, which do not exist",
                             pFixture->GetFixtureID(), pFixture->GetHomeClubID(), pFixture->GetAwayClubID());
                    return false;
                }
            }
        }
        // These are the cup fixtures each country owns; the ones kept outside the countries follow
        // in a loop of their own.
        for (const CCupFixturesDatabase* pFixture : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            if (!db.GetClubFromID(pFixture->GetHomeClubID()) || !db.GetClubFromID(pFixture->GetAwayClubID())) {
                DebugLog(0, "[CDatabaseHandler::Load] Cup fixture %u names club %u or %u, which do not exist",
                         pFixture->GetFixtureID(), pFixture->GetHomeClubID(), pFixture->GetAwayClubID());
                return false;
            }
        }
    }
    for (const CCupFixturesDatabase* pFixture : db.m_Cups.GetFixtures().Items<CCupFixturesDatabase>()) {
        if (!db.GetClubFromID(pFixture->GetHomeClubID()) || !db.GetClubFromID(pFixture->GetAwayClubID())) {
            DebugLog(0, "[CDatabaseHandler::Load] Cup fixture %u names club %u or %u, which do not exist",
                     pFixture->GetFixtureID(), pFixture->GetHomeClubID(), pFixture->GetAwayClubID());
            return false;
        }
    }

    // New people take the identifier after the last one issued: none may lie above it.
    const CIdentifierTables& ids = db.m_Identifiers;
    // Entry i belongs to player i + 1. With 100 identifiers issued the scan starts at entry 100,
    // which is player 101, the first number a new player would be given.
    for (int i = ids.GetPlayerCount(); i < ids.GetPlayerTableSize(); ++i) {
        if (ids.GetPlayerEntries()[i]) {
            DebugLog(0, "[CDatabaseHandler::Load] Player %d lies above the %d identifiers issued", i + 1,
                     ids.GetPlayerCount());
            return false;
        }
    }
    // This table is indexed by the identifier itself, with no shift by one. If the next identifier
    // is 21, the scan starts at 21, and a manager found there would clash with the next one
    // created.
    for (int i = ids.GetNextManagerID(); i < ids.GetManagerTableSize(); ++i) {
        if (ids.GetManagerInformation(static_cast<ID_MANAGER>(i))) {
            DebugLog(0, "[CDatabaseHandler::Load] Manager %d lies above the %d managers read", i,
                     ids.GetNextManagerID() - 1);
            return false;
        }
    }
    // The same rule for staff, also indexed by the identifier itself.
    for (int i = ids.GetNextStaffID(); i < ids.GetStaffTableSize(); ++i) {
        if (ids.GetStaffInformation(static_cast<ID_STAFF>(i))) {
            DebugLog(0, "[CDatabaseHandler::Load] Staff member %d lies above the %d staff read", i,
                     ids.GetNextStaffID() - 1);
            return false;
        }
    }
    for (const CGroundDatabase* pGround : db.m_Grounds.GetGrounds().Items<CGroundDatabase>()) {
        for (const CComponentDatabase* pComponent : pGround->GetComponents().Items<CComponentDatabase>()) {
            // The next identifier must itself be unused: if it is 500, component 499 passes and
            // 500 is refused, since the next new component would take the same number.
            if (pComponent->GetID() >= db.m_Grounds.GetNextComponentID()) {
                DebugLog(0, "[CDatabaseHandler::Load] Component %u of ground %u is not below the next identifier %u",
                         pComponent->GetID(), pGround->GetID(), db.m_Grounds.GetNextComponentID());
                return false;
            }
        }
    }
    // Market entries hold only a player's identifier. The check waits until here because players
    // come from several sections and from the retired players' file.
    for (const CListMarketEntry* pEntry : db.m_Markets.GetListMarket().Items<CListMarketEntry>()) {
        if (!ids.GetPlayerInformation(pEntry->GetPlayerID())) {
            DebugLog(0, "[CDatabaseHandler::Load] The transfer list names player %u, who does not exist",
                     pEntry->GetPlayerID());
            return false;
        }
    }
    for (const CLoanMarketEntry* pEntry : db.m_Markets.GetLoanMarket().Items<CLoanMarketEntry>()) {
        if (!ids.GetPlayerInformation(pEntry->GetPlayerID())) {
            DebugLog(0, "[CDatabaseHandler::Load] The loan market names player %u, who does not exist",
                     pEntry->GetPlayerID());
            return false;
        }
    }
    return true;
}

// ---- saving ----

bool CWorldFile::SaveToBytes(std::vector<uint8_t>& bytes)
{
    // clear() keeps the capacity, so saving again into the same buffer normally needs no new
    // memory.
    bytes.clear();
    // Room for what was added since (a new game's fixtures and records add
    // an eighth to the starting database): growing would copy the world
    // and hold it twice. Room never written costs no memory.
    const size_t nCapacity = bytes.capacity();
    // The division comes first, so the spare room is a whole number of eighths: a last size of
    // 8000000 adds 1000000 for each of them. With no earlier size this reserves nothing, and the
    // buffer grows as it is written.
    bytes.reserve(m_nLastWorldBytes + m_nLastWorldBytes / 8 * WORLD_SPARE_EIGHTHS);
    // A changed capacity means that the vector has moved to a new block, and only a new block
    // needs the advice.
    if (bytes.capacity() != nCapacity)
        plat::adviseLargePages(bytes.data(), bytes.capacity());
    // A world is over a million small fields: they are staged in blocks.
    bool bWritten = false;
    {
        // The writer lives in a block of its own, so that it is gone before the buffer is emptied
        // or measured below.
        CBinaryWriter writer(bytes, CBinaryWriter::Staged::Yes);
        bWritten = SaveTo(writer);
    }
    if (!bWritten) {
        // A partly written world is dropped, so the caller gets either a whole one or an empty
        // buffer.
        bytes.clear();
        return false;
    }
    // Kept for the next save, which sizes its buffer by it.
    m_nLastWorldBytes = bytes.size();
    return true;
}

bool CWorldFile::SaveTo(CBinaryWriter& writer) const
{
    // The season is worked out for the log alone and is not written to the file. A date in 2001
    // logs season 2000, and missing cups log 0.
    const int nSeason = m_db.GetEuropeanCups() ? m_db.GetEuropeanCups()->GetSeasonDate().GetYear() - 1 : 0;
    DebugLog(0, "[CDatabaseHandler::Save] Starting Save [Season %d]", nSeason);
    // The result is kept until after the flush: staged bytes may still be waiting in the writer,
    // and a failure to pass them on shows only then.
    const bool bWritten = SaveWorld(writer);
    writer.Flush();
    if (!bWritten || writer.Failed()) {
        DebugLog(0, "[CDatabaseHandler::Save] The world could not be written whole");
        return false;
    }
    return true;
}

bool CWorldFile::Save(FILE* pFile)
{
    if (!pFile) {
        DebugLog(0, "[CDatabaseHandler::Save] No file to save to");
        return false;
    }
    // This is the buffer the loads fill as well, so its memory is reused and its earlier contents
    // are lost.
    std::vector<uint8_t>& bytes = m_worldBytes;
    // The world is built whole in memory before the first byte goes to the file, so a world that
    // is refused leaves the file untouched.
    if (!SaveToBytes(bytes))
        return false;
    // fwrite may leave data in the stream's buffer, where a full disk does not show yet; fflush
    // brings such an error out here. The file is left open for the caller to close.
    if (std::fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size() || std::fflush(pFile) != 0) {
        DebugLog(0, "[CDatabaseHandler::Save] The world could not be written whole");
        return false;
    }
    DebugLog(0, "[CDatabaseHandler::Save] Finished Save");
    return true;
}

bool CWorldFile::SaveWorld(CBinaryWriter& writer) const
{
    // Walks the same table as LoadWorld, which keeps the two orders equal. A section without a
    // writer is skipped, as it has no bytes in the file.
    for (const SECTION& section : s_aSections)
        if (section.pWrite && !(this->*section.pWrite)(writer))
            return false;
    // Many sections return true without looking at the stream, so the writer is asked once more at
    // the end.
    return !writer.Failed();
}
