/*
 * Keeps one division: its clubs, league fixtures, season transfers and loans, archive and
 * play-off, with the rules that rank the clubs and set the number of games. The clubs stand in two
 * lists over the same objects, one in table order, which also serves to free and save them, and
 * one by ID for lookups. Load reads the fixed record, checks it, reads the counted records behind
 * it and then sorts and derives the remaining figures; Save writes the same sequence, so the two
 * must change together. Sorting rewrites the pointers inside the existing list nodes instead of
 * rebuilding the lists.
 */
#include "world/countries/CDivisionDatabase.h"

#include "common/TextField.h"
#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CPersonDatabase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Shared by all divisions and null until a root is set; Load allows for null when it asks for the
// game date.
CDatabaseHandler* CDivisionDatabase::m_pDatabaseHandler = nullptr;

namespace {

// The smallest a club can take on file: its fixed record.
constexpr uint64_t kClubMinBytes = CLUB_RECORD_BYTES;

template <typename T>
std::vector<T*> ListToVector(const CXList& list)
{
    std::vector<T*> items;
    items.reserve(static_cast<size_t>(list.GetCount()));
    for (T* p : list.Items<T>())
        items.push_back(p);
    return items;
}

// Puts the items back into the nodes the list already has, in vector order. No node is added or
// removed, so the vector should hold exactly the list's items; with fewer, the nodes left over
// would keep their old pointers and some items would appear twice.
template <typename T>
void VectorToList(const std::vector<T*>& items, CXList& list)
{
    size_t i = 0;
    for (LPXLISTNODE pNode = list.GetHead(); pNode && i < items.size(); pNode = pNode->pNext)
        pNode->pData = items[i++];
}

// A day of 0 marks an unset date, which is a good result: the function returns true with bUnset
// set and an empty date. False is returned only for a date that has a day but is not valid.
bool ReadDateRecord(CBinaryReader& reader, CDate& date, bool& bUnset)
{
    DATERECORD ymd;
    CPersonDatabase::ReadDate(reader, ymd);
    bUnset = ymd.byDay == 0;
    date = bUnset ? CDate() : CDate(ymd.wYear, ymd.byMonth, ymd.byDay);
    return bUnset || date.IsValid();
}

void WriteDateRecord(CBinaryWriter& writer, const CDate& date)
{
    DATERECORD ymd;
    date.GetYMD(ymd);
    CPersonDatabase::WriteDate(writer, ymd);
}

}  // namespace

CDivisionDatabase::CDivisionDatabase() = default;

CDivisionDatabase::~CDivisionDatabase()
{
    FreeAll();
}

// Frees everything the division owns and leaves it empty, so a second call finds nothing to
// delete. The settings read from the record, such as the name and the rules, stay as they are.
void CDivisionDatabase::FreeAll()
{
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        delete pClub;
    m_lstClubsByTable.RemoveAll();
    // These are the same clubs that were just deleted through the table list, so this list is only
    // emptied; deleting through it as well would free each club twice.
    m_lstClubsByID.RemoveAll();
    for (CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        delete p;
    m_lstFixtures.RemoveAll();
    // Every place here that changes the fixture list, by loading, sorting or freeing, makes this
    // call, so that nothing remembered about the old list is used with the new one.
    ForgetPostedFixtures();
    for (CTransferHistoryEntry* p : m_lstSeasonTransfers.Items<CTransferHistoryEntry>())
        delete p;
    m_lstSeasonTransfers.RemoveAll();
    for (CLoanHistoryEntry* p : m_lstSeasonLoans.Items<CLoanHistoryEntry>())
        delete p;
    m_lstSeasonLoans.RemoveAll();
    for (DIVISIONARCHIVERECORD* p : m_lstSeasonArchive.Items<DIVISIONARCHIVERECORD>())
        delete p;
    m_lstSeasonArchive.RemoveAll();
    if (m_pPlayOff) {
        DebugLog(8, "Entered Teams Deleted");
        DebugLog(8, "Play Off Entries Deleted");
        DebugLog(8, "Play Off Round Deleted");
        delete m_pPlayOff;
        m_pPlayOff = nullptr;
        DebugLog(8, "Play Off Deleted");
    }
    m_nClubCount = m_nTransferCount = m_nLoanCount = 0;
}

void CDivisionDatabase::SetName(const char* pszName)
{
    CopyTextField(m_szName, sizeof(m_szName), pszName);
}

// ---- file form ----

bool CDivisionDatabase::Load(CBinaryReader& reader, CCountryDatabase* pCountry)
{
    // Set before any club is read, because AppendClub hands m_pCountry to each club. The lists are
    // added to, not cleared, so Load expects an empty division.
    m_pCountry = pCountry;
    uint16_t wFixtureCount = 0;
    uint8_t byClubCount = 0, byArchiveCount = 0;
    bool bStartUnset = false, bEndUnset = false;
    char szName[DIVISION_NAME_BYTES] = {};

    reader.ReadI32(m_MatchRules.nRules);
    reader.ReadU8(m_MatchRules.byLast);
    reader.Skip(3);
    for (DIVISIONPERIODENTRY& entry : m_aEleven) {
        reader.ReadI32(entry.idClub);
        reader.ReadI32(entry.idPlayer);
        reader.ReadI32(entry.nPoints);
    }
    // The result is only kept for now. The checks wait until the whole record has been read, so
    // that the messages can name the division.
    const bool bStartValid = ReadDateRecord(reader, m_SeasonStart, bStartUnset);
    const bool bEndValid = ReadDateRecord(reader, m_SeasonEnd, bEndUnset);
    int32_t nTransfers = 0, nLoans = 0;
    reader.ReadI32(nTransfers);
    reader.ReadI32(nLoans);
    reader.ReadI32(m_nManagerOfPeriod);
    reader.ReadI32(m_nPlayerOfPeriod);
    for (int32_t& n : m_anFigures)
        reader.ReadI32(n);
    reader.ReadU16(wFixtureCount);
    reader.ReadU8(m_bySeasonStarted);
    reader.ReadBytes(szName, sizeof(szName));
    reader.ReadU8(m_byDivisionId);
    reader.ReadU8(m_bySpare1);
    reader.ReadU8(m_byKind);
    reader.ReadU8(m_byDivisionNumber);
    reader.ReadU8(m_bySeasonWeekday);
    reader.ReadU8(m_byMidweekWeekday);
    reader.ReadU8(m_byStartMonth);
    reader.ReadU8(m_byStartWeek);
    reader.ReadU8(m_byEndMonth);
    reader.ReadU8(m_byEndWeek);
    reader.ReadU8(m_byPromotionZone);
    reader.ReadU8(m_byRelegationZone);
    reader.ReadU8(m_bySpare2);
    reader.ReadU8(m_byLowerPlayOffPlaces);
    reader.ReadU8(m_byPlayOffPromotions);
    reader.ReadU8(m_byPlayOffRelegations);
    reader.ReadU8(m_byPlayOffPlaces);
    reader.ReadU8(m_byMeetingsRule);
    reader.ReadU8(m_byGoalValueRule);
    reader.ReadU8(m_bySquadNumbers);
    reader.ReadU8(byClubCount);
    reader.ReadU8(byArchiveCount);
    reader.Skip(2);
    // One test covers all the reads above, so none of the values may be relied on before this
    // point.
    if (reader.Failed()) {
        DebugLog(0, "[CDivisionDatabase::Load] The division record is cut short");
        return false;
    }
    // The field in the file may fill all its bytes without a terminator, so the last byte is
    // forced to zero before it is used as a string.
    szName[DIVISION_NAME_BYTES - 1] = '\0';
    SetName(szName);

    // The first rule broken gives the message. Zero passes for months, weeks and weekdays; only
    // values above the range are refused. Negative counts must be stopped here, since they would
    // wrap to huge numbers in the unsigned sum below.
    const char* pszProblem = nullptr;
    if (m_byKind != DIVISION_KIND_LEAGUE && m_byKind != DIVISION_KIND_BOTTOM_OTHER)
        pszProblem = "kind";
    else if (!bStartValid || !bEndValid)
        pszProblem = "season date";
    else if (m_bySeasonWeekday > 6 || m_byMidweekWeekday > 6)
        pszProblem = "weekday";
    else if (m_byStartMonth > 12 || m_byEndMonth > 12 || m_byStartWeek > 5 || m_byEndWeek > 5)
        pszProblem = "season pattern";
    else if (nTransfers < 0 || nLoans < 0)
        pszProblem = "record count";
    if (pszProblem) {
        DebugLog(0, "[CDivisionDatabase::Load] Division %u (%s) has an invalid %s", m_byDivisionId, m_szName,
                 pszProblem);
        // The bytes were all there, so the reader itself has seen no error; it is marked as failed
        // to let callers that look only at the reader stop too.
        reader.Fail();
        return false;
    }
    // The least number of bytes that must still follow, with the final 1 for the play-off mark.
    // Clubs count with their fixed record alone, so this is a lower bound and each later read is
    // still checked. The sum is made in 64 bits because a transfer count near two thousand million
    // times its record size would overflow 32.
    const uint64_t nFollowing = byClubCount * kClubMinBytes +
                                static_cast<uint64_t>(wFixtureCount) * CDivisionFixturesDatabase::FILE_SIZE +
                                static_cast<uint64_t>(nTransfers) * CTransferHistoryEntry::FILE_SIZE +
                                static_cast<uint64_t>(nLoans) * CLoanHistoryEntry::FILE_SIZE +
                                static_cast<uint64_t>(byArchiveCount) * DIVISION_ARCHIVE_BYTES + 1;
    // Testing the total before the loops keeps a damaged count from causing a long run of
    // allocations.
    if (!reader.CheckCount(1, nFollowing)) {
        DebugLog(0, "[CDivisionDatabase::Load] Division %u (%s) counts more records than the file holds",
                 m_byDivisionId, m_szName);
        return false;
    }

    // Unset season dates follow from the weekday rules.
    if (bStartUnset) {
        m_SeasonStart.SetNthWeekday(GetStartMonth(), 1999, m_bySeasonWeekday, m_byStartWeek);
        // An unset start replaces both dates, even if an end was stored. A season from month 8 to
        // month 5 crosses the new year and ends in 2000; one from month 3 to month 10 ends in
        // 1999.
        m_SeasonEnd.SetNthWeekday(GetEndMonth(), GetStartMonth() <= GetEndMonth() ? 1999 : 2000, m_bySeasonWeekday,
                                  m_byEndWeek);
    }

    for (int i = 0; i < byClubCount; ++i) {
        auto* pClub = new CClubDatabase;
        if (!pClub->Load(reader, pCountry, this)) {
            // The club is not in any list yet, so it must be deleted here. Clubs read before it
            // belong to the division and go with FreeAll.
            delete pClub;
            DebugLog(0, "[CDivisionDatabase::Load] Division %u (%s): club %d of %d is damaged", m_byDivisionId,
                     m_szName, i + 1, byClubCount);
            return false;
        }
        // Save writes the clubs in table order, so adding them in file order restores the table
        // without sorting it again.
        AppendClub(pClub);
    }

    // Without a root the date is empty, and the search at the end then finds the earliest fixture
    // of all.
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    for (int i = 0; i < wFixtureCount; ++i) {
        auto* pFixture = new CDivisionFixturesDatabase;
        if (!pFixture->Load(reader)) {
            delete pFixture;
            DebugLog(0, "[CDivisionDatabase::Load] Division %u (%s): fixture %d is damaged", m_byDivisionId,
                     m_szName, i + 1);
            return false;
        }
        m_lstFixtures.AddTail(pFixture);
        ForgetPostedFixtures();
    }
    for (int32_t i = 0; i < nTransfers; ++i) {
        auto* pEntry = new CTransferHistoryEntry;
        // Listed before it is read, unlike the clubs and fixtures, so an entry that fails halfway
        // is freed by FreeAll. The counter rises only after a good read.
        m_lstSeasonTransfers.AddTail(pEntry);
        if (!pEntry->Load(reader))
            return false;
        ++m_nTransferCount;
    }
    for (int32_t i = 0; i < nLoans; ++i) {
        auto* pEntry = new CLoanHistoryEntry;
        m_lstSeasonLoans.AddTail(pEntry);
        if (!pEntry->Load(reader))
            return false;
        ++m_nLoanCount;
    }
    for (int i = 0; i < byArchiveCount; ++i) {
        auto* pRecord = new DIVISIONARCHIVERECORD;
        m_lstSeasonArchive.AddTail(pRecord);
        if (!reader.ReadBytes(pRecord->abyData, sizeof(pRecord->abyData)))
            return false;
    }

    uint8_t byPlayOff = 0;
    if (!reader.ReadU8(byPlayOff) || byPlayOff > 1) {
        DebugLog(0, "[CDivisionDatabase::Load] Division %u (%s) has a damaged play-off mark", m_byDivisionId,
                 m_szName);
        reader.Fail();
        return false;
    }
    if (byPlayOff) {
        m_pPlayOff = new PLAYOFFRECORD;
        reader.ReadU8(m_pPlayOff->byCurrentRound);
        reader.ReadU8(m_pPlayOff->byEntrantsLeft);
        // Each entry takes 8 bytes, 4 for the club and 4 for the goals, so 4 entrants need 32
        // bytes. The test comes before the entries are given room.
        if (!reader.CheckCount(m_pPlayOff->byEntrantsLeft, 8)) {
            DebugLog(0, "[CDivisionDatabase::Load] Division %u (%s) has a play-off cut short", m_byDivisionId,
                     m_szName);
            return false;
        }
        m_pPlayOff->Entries.resize(m_pPlayOff->byEntrantsLeft);
        for (PLAYOFFENTRY& entry : m_pPlayOff->Entries) {
            reader.ReadU32(entry.idClub);
            reader.ReadI32(entry.nTieGoals);
        }
        if (reader.Failed())
            return false;
    }

    SortFixturesByDate();
    SortClubsByID();
    // The search looks at every fixture and does not depend on the sorting above. The game counts,
    // however, need all clubs in the list and the meetings rule read.
    m_NextMatchDate = FindNextMatchDate(today);
    UpdateGameCounts();
    return true;
}

bool CDivisionDatabase::Save(CBinaryWriter& writer) const
{
    // The file form holds the club and archive counts in one byte and the fixture count in two. A
    // 256th club would be stored as a count of 0, so the save is refused before anything is
    // written.
    if (m_lstClubsByTable.GetCount() > 0xFF || m_lstFixtures.GetCount() > 0xFFFF ||
        m_lstSeasonArchive.GetCount() > 0xFF) {
        DebugLog(0, "[CDivisionDatabase::Save] Division %u (%s) holds more records than its file form counts",
                 m_byDivisionId, m_szName);
        return false;
    }
    char szName[DIVISION_NAME_BYTES];
    CopyTextField(szName, sizeof(szName), m_szName);

    writer.WriteI32(m_MatchRules.nRules);
    writer.WriteU8(m_MatchRules.byLast);
    writer.WriteZeros(3);
    for (const DIVISIONPERIODENTRY& entry : m_aEleven) {
        writer.WriteI32(entry.idClub);
        writer.WriteI32(entry.idPlayer);
        writer.WriteI32(entry.nPoints);
    }
    WriteDateRecord(writer, m_SeasonStart);
    WriteDateRecord(writer, m_SeasonEnd);
    // Counts are taken from the lists, not from m_nTransferCount and m_nLoanCount, so they agree
    // with the number of records written below.
    writer.WriteI32(m_lstSeasonTransfers.GetCount());
    writer.WriteI32(m_lstSeasonLoans.GetCount());
    writer.WriteI32(m_nManagerOfPeriod);
    writer.WriteI32(m_nPlayerOfPeriod);
    for (int32_t n : m_anFigures)
        writer.WriteI32(n);
    writer.WriteU16(static_cast<uint16_t>(m_lstFixtures.GetCount()));
    writer.WriteU8(m_bySeasonStarted);
    writer.WriteBytes(szName, sizeof(szName));
    writer.WriteU8(m_byDivisionId);
    writer.WriteU8(m_bySpare1);
    writer.WriteU8(m_byKind);
    writer.WriteU8(m_byDivisionNumber);
    writer.WriteU8(m_bySeasonWeekday);
    writer.WriteU8(m_byMidweekWeekday);
    writer.WriteU8(m_byStartMonth);
    writer.WriteU8(m_byStartWeek);
    writer.WriteU8(m_byEndMonth);
    writer.WriteU8(m_byEndWeek);
    writer.WriteU8(m_byPromotionZone);
    writer.WriteU8(m_byRelegationZone);
    writer.WriteU8(m_bySpare2);
    writer.WriteU8(m_byLowerPlayOffPlaces);
    writer.WriteU8(m_byPlayOffPromotions);
    writer.WriteU8(m_byPlayOffRelegations);
    writer.WriteU8(m_byPlayOffPlaces);
    writer.WriteU8(m_byMeetingsRule);
    writer.WriteU8(m_byGoalValueRule);
    writer.WriteU8(m_bySquadNumbers);
    writer.WriteU8(static_cast<uint8_t>(m_lstClubsByTable.GetCount()));
    writer.WriteU8(static_cast<uint8_t>(m_lstSeasonArchive.GetCount()));
    writer.WriteZeros(2);

    bool bSaved = true;
    for (const CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        bSaved = pClub->Save(writer) && bSaved;
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        p->Save(writer);
    for (const CTransferHistoryEntry* p : m_lstSeasonTransfers.Items<CTransferHistoryEntry>())
        p->Save(writer);
    for (const CLoanHistoryEntry* p : m_lstSeasonLoans.Items<CLoanHistoryEntry>())
        p->Save(writer);
    for (const DIVISIONARCHIVERECORD* p : m_lstSeasonArchive.Items<DIVISIONARCHIVERECORD>())
        writer.WriteBytes(p->abyData, sizeof(p->abyData));
    writer.WriteU8(m_pPlayOff ? 1 : 0);
    if (m_pPlayOff) {
        writer.WriteU8(m_pPlayOff->byCurrentRound);
        // Load gives room to as many entries as this byte says, so it is taken from the entries
        // themselves and not from byEntrantsLeft.
        writer.WriteU8(static_cast<uint8_t>(m_pPlayOff->Entries.size()));
        for (const PLAYOFFENTRY& entry : m_pPlayOff->Entries) {
            writer.WriteU32(entry.idClub);
            writer.WriteI32(entry.nTieGoals);
        }
    }
    return bSaved && !writer.Failed();
}

// Load does not make this pass itself; it has to be run once the objects that the clubs and
// fixtures refer to exist.
void CDivisionDatabase::SetupPointers()
{
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        pClub->SetupPointers();
    for (CDivisionFixturesDatabase* pFixture : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        pFixture->SetupPointers();
}

// Takes the settings over without the range checks that Load makes, so the caller must supply
// weekdays, months and weeks that are in range.
void CDivisionDatabase::SetUp(const DIVISIONSETUP& setup)
{
    m_byDivisionId = setup.byDivisionId;
    m_byKind = setup.byKind;
    m_byDivisionNumber = setup.byDivisionNumber;
    m_bySeasonWeekday = setup.bySeasonWeekday;
    m_byMidweekWeekday = setup.byMidweekWeekday;
    m_byStartMonth = setup.byStartMonth;
    m_byStartWeek = setup.byStartWeek;
    m_byEndMonth = setup.byEndMonth;
    m_byEndWeek = setup.byEndWeek;
    m_SeasonStart.SetNthWeekday(setup.byStartMonth, setup.nStartYear, setup.bySeasonWeekday, setup.byStartWeek);
    // The end is placed in the year after the start whatever the months are: a start year of 1999
    // gives an end in 2000.
    m_SeasonEnd.SetNthWeekday(setup.byEndMonth, setup.nStartYear + 1, setup.bySeasonWeekday, setup.byEndWeek);
    m_byAutomaticPromotions = setup.byAutomaticPromotions;
    m_byAutomaticRelegations = setup.byAutomaticRelegations;
    m_byPromotionZone = setup.byPromotionZone;
    m_byRelegationZone = setup.byRelegationZone;
    m_byPlayOffPlaces = setup.byPlayOffPlaces;
    m_byPlayOffPromotions = setup.byPlayOffPromotions;
    m_byMeetingsRule = setup.byMeetingsRule;
    m_byGoalValueRule = setup.byGoalValueRule;
    m_bySquadNumbers = setup.bySquadNumbers;
    m_MatchRules = setup.matchRules;
}

// ---- clubs and the table ----

void CDivisionDatabase::AppendClub(CClubDatabase* pClub)
{
    if (!pClub)
        return;
    // The division owns the club from here on, as FreeAll deletes it. It joins both lists at the
    // tail, so the ID list is out of order until SortClubsByID runs, and the games per club stay
    // old until UpdateGameCounts runs.
    pClub->JoinDivision(this, m_pCountry, m_byDivisionId);
    m_lstClubsByTable.AddTail(pClub);
    m_lstClubsByID.AddTail(pClub);
    m_nClubCount = m_lstClubsByTable.GetCount();
}

// Looks through the whole list without counting on its order, so it also works between AppendClub
// and the next sort. Of clubs with equal IDs the first is returned.
CClubDatabase* CDivisionDatabase::GetClubFromID(ID_CLUB idClub) const
{
    for (CClubDatabase* pClub : m_lstClubsByID.Items<CClubDatabase>())
        if (pClub->m_wClubId == idClub)
            return pClub;
    return nullptr;
}

// Points decide first, then goal value, then the name in byte order. With 40 points each, a goal
// value of 12 ranks above 9. Rows equal in all three give false both ways, which SortLeagueTable
// needs to leave them in place.
bool CDivisionDatabase::RanksAbove(const LEAGUEROWKEY& a, const LEAGUEROWKEY& b)
{
    if (a.nPoints != b.nPoints)
        return a.nPoints > b.nPoints;
    if (a.nGoalValue != b.nGoalValue)
        return a.nGoalValue > b.nGoalValue;
    return std::strcmp(a.pszName, b.pszName) < 0;
}

// With 60 goals for and 45 against, rule 0 gives 60 and rule 1 gives 15. Any other rule gives 0
// for every club, so equal points are then settled by name.
int CDivisionDatabase::GoalValueByRule(int nRule, int nGoalsFor, int nGoalsAgainst)
{
    switch (nRule) {
    case 0:
        return nGoalsFor;
    case 1:
        return nGoalsFor - nGoalsAgainst;
    default:
        return 0;
    }
}

void CDivisionDatabase::SortLeagueTable(bool bUpdatePositions)
{
    // A stable sort, so that clubs of equal rank keep their order. A match
    // day moves few rows, and the table is sorted after every one: each
    // club's key is read once, the rows are put in place one by one, in room
    // kept from the last sort.
    struct Row {
        LEAGUEROWKEY key;
        CClubDatabase* pClub;
    };
    // Keeps its memory between calls, one copy for each thread. The old rows are still in it on
    // entry, so it must be cleared before use.
    thread_local std::vector<Row> s_rows;
    std::vector<Row>& rows = s_rows;
    rows.clear();
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        rows.push_back({{pClub->m_byPoints, pClub->GetGoalValue(), pClub->m_szName}, pClub});
    for (size_t i = 1; i < rows.size(); ++i) {
        // A copy is needed because the shifting below overwrites this place.
        const Row row = rows[i];
        size_t j = i;
        // Only a row that ranks strictly above its neighbour moves past it. Points of 10, 12 and
        // 12 become 12, 12 and 10, with the two twelves still in their old order.
        for (; j > 0 && RanksAbove(row.key, rows[j - 1].key); --j)
            rows[j] = rows[j - 1];
        rows[j] = row;
    }
    size_t nRow = 0;
    for (LPXLISTNODE pNode = m_lstClubsByTable.GetHead(); pNode; pNode = pNode->pNext)
        pNode->pData = rows[nRow++].pClub;
    // Without the flag only the list order changes, and the clubs keep the positions they were
    // last given.
    if (!bUpdatePositions)
        return;
    uint8_t byPosition = 0;
    for (const Row& row : rows) {
        ++byPosition;
        row.pClub->TakeLeaguePosition(byPosition);
    }
}

void CDivisionDatabase::SortClubsByID()
{
    std::vector<CClubDatabase*> clubs = ListToVector<CClubDatabase>(m_lstClubsByID);
    std::stable_sort(clubs.begin(), clubs.end(),
                     [](const CClubDatabase* a, const CClubDatabase* b) { return a->m_wClubId < b->m_wClubId; });
    VectorToList(clubs, m_lstClubsByID);
}

void CDivisionDatabase::SortFixturesByDate()
{
    // A stable sort by date. Most calls follow one fixture's move to a new
    // date, which leaves the list two or three runs in order: neighbouring
    // runs are merged until one is left, the earlier run first among equal
    // dates. The dates are read once, into room kept from the last sort.
    struct Entry {
        uint32_t dwDate;
        CDivisionFixturesDatabase* pFixture;
    };
    thread_local std::vector<Entry> s_entries;
    thread_local std::vector<Entry> s_merged;
    thread_local std::vector<size_t> s_runStarts;
    std::vector<Entry>& entries = s_entries;
    std::vector<Entry>& merged = s_merged;
    std::vector<size_t>& runStarts = s_runStarts;
    entries.clear();
    runStarts.clear();
    for (CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        const uint32_t dwDate = p->GetDate().GetValue();
        // A new run begins wherever a date is lower than the one before. Dates 3, 5, 9, 4, 7 give
        // starts 0 and 3, and the end mark added after the loop makes 0, 3, 5.
        if (entries.empty() || dwDate < entries.back().dwDate)
            runStarts.push_back(entries.size());
        entries.push_back({dwDate, p});
    }
    runStarts.push_back(entries.size());
    auto earlier = [](const Entry& a, const Entry& b) { return a.dwDate < b.dwDate; };
    // A single run leaves two marks, its start and the end, so more than two means there is still
    // something to merge. An empty list has only the end mark and skips the loop.
    while (runStarts.size() > 2) {
        merged.resize(entries.size());
        size_t nKept = 0;
        for (size_t i = 0; i + 1 < runStarts.size(); i += 2) {
            const auto first = entries.begin() + static_cast<std::ptrdiff_t>(runStarts[i]);
            const auto middle = entries.begin() + static_cast<std::ptrdiff_t>(runStarts[i + 1]);
            // An odd run at the end has no partner, so its second range is empty and the merge
            // simply copies it. Marks 0, 3, 5, 8 become 0, 5, 8 after one pass.
            const auto last =
                i + 2 < runStarts.size() ? entries.begin() + static_cast<std::ptrdiff_t>(runStarts[i + 2]) : middle;
            std::merge(first, middle, middle, last, merged.begin() + static_cast<std::ptrdiff_t>(runStarts[i]),
                       earlier);
            // The kept marks are written over the front of the same vector. nKept never passes i,
            // so no mark is lost before it is read.
            runStarts[nKept++] = runStarts[i];
        }
        runStarts[nKept++] = entries.size();
        runStarts.resize(nKept);
        entries.swap(merged);
    }
    size_t n = 0;
    for (LPXLISTNODE pNode = m_lstFixtures.GetHead(); pNode; pNode = pNode->pNext)
        pNode->pData = entries[n++].pFixture;
    ForgetPostedFixtures();
}

void CDivisionDatabase::UpdateLeagueTableForResult(CClubDatabase* pHome, CClubDatabase* pAway, int nHomeGoals,
                                                   int nAwayGoals)
{
    // If either club is missing neither is changed, so the table never holds half a result.
    if (!pHome || !pAway)
        return;
    // Each club gets its own goals first: a 2-1 result is passed as 2, 1 to the home club and 1, 2
    // to the away club. The table is not sorted here; that takes a call to SortLeagueTable.
    pHome->AddLeagueResult(true, nHomeGoals, nAwayGoals);
    pAway->AddLeagueResult(false, nAwayGoals, nHomeGoals);
}

// ---- rules and questions ----

int CDivisionDatabase::GetMeetings() const
{
    // The rule is a code and not the number of meetings: 0 means two, 1 means four, 2 means three
    // and anything else one.
    switch (m_byMeetingsRule) {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
        return 3;
    default:
        return 1;
    }
}

void CDivisionDatabase::UpdateGameCounts()
{
    const int nClubs = m_lstClubsByTable.GetCount();
    m_nClubCount = nClubs;
    // Twenty clubs meeting twice play 19 times 2, or 38 games each, and make 760 appearances; two
    // clubs appear in each match, so that is 380 matches. The test for no clubs avoids a negative
    // count.
    m_nGamesPerClub = nClubs > 0 ? (nClubs - 1) * GetMeetings() : 0;
    m_nClubAppearances = nClubs * m_nGamesPerClub;
}

int CDivisionDatabase::GetLeagueMatchDayCount() const
{
    // A league answers with the figure from UpdateGameCounts, which must be up to date; any other
    // kind gets 38 however many clubs it holds.
    return m_byKind == DIVISION_KIND_LEAGUE ? m_nGamesPerClub : 38;
}

DIVISIONARCHIVERECORD* CDivisionDatabase::GetSeasonArchiveRecord(uint8_t byKey, LPXLISTNODE* ppNode) const
{
    return m_lstSeasonArchive.FindItem<DIVISIONARCHIVERECORD>(
        [&](const DIVISIONARCHIVERECORD* p) { return p->GetKey() == byKey; }, ppNode);
}

bool CDivisionDatabase::IsMidSeasonDate(const CDate& date) const
{
    if (m_byKind != DIVISION_KIND_LEAGUE)
        return false;
    // Both limits are inclusive, so a date exactly 28 days from the start or the end still counts.
    return date.DaysBetween(m_SeasonStart) >= 28 && m_SeasonEnd.DaysBetween(date) >= 28;
}

CDate CDivisionDatabase::FindNextMatchDate(const CDate& today) const
{
    CDate next;
    // A fixture played today counts as next. The empty date, value 0, stands for nothing found
    // yet, and it is also the answer when no fixture is left.
    for (const CDivisionFixturesDatabase* p : m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->GetDate() >= today && (next.GetValue() == 0 || p->GetDate() < next))
            next = p->GetDate();
    return next;
}
