/*
 * Keeps one club's record, its people and its money lists, and moves them between memory and the
 * world file. Loading and saving share a single field-by-field description of the fixed record,
 * and the lists of varying length follow it in one set order. Loaned-in players, payments and
 * scout queries are read as identifiers and become pointers in a second step, once the records
 * they name exist. After that the add and remove methods keep the lists, the counts, the people's
 * own links and a human manager's training in step. Cup runs, news, payment reading and transfer
 * talks go to helper objects built around the club, and one handler pointer shared by all clubs
 * finds people and grounds.
 */
#include "world/clubs/CClubDatabase.h"

#include "common/TextField.h"
#include "common/CBinaryFile.h"
#include "common/FieldBlock.h"
#include "common/DebugLog.h"
#include "common/Prefetch.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/people/RecordPeek.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTrainingManager.h"
#include "world/news/CClubNews.h"
#include "world/cups/CClubCupRun.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/money/CClubBooks.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Shared by every club object. Many methods accept null here and then do less: GetManager finds
// nobody and SetupPointers returns at once.
CDatabaseHandler* CClubDatabase::m_pDatabaseHandler = nullptr;

// Usable places for each kind of staff. The rows of m_awStaffSlots are CLUB_STAFF_PLACES wide, so
// loops that mean real places must stop at this number, not at the row's width.
const int g_anClubStaffPlaces[CLUB_STAFF_KINDS] = {6, 4, 4, 3, 3, 3};

namespace {

// The sum of g_anClubStaffPlaces: 6 + 4 + 4 + 3 + 3 + 3 = 23. Changing a number of places without
// this one makes Load and Save run past the words or leave some unused, and changing both alters
// the length of the file record.
constexpr int kStaffSlotWords = 23;
// The sizes from here on let Load weigh the counts on file against the bytes left. Staff and
// managers are taken at one size, players and youths at the least they can occupy.
constexpr uint64_t kStaffRecordBytes = 40;
constexpr uint64_t kManagerRecordBytes = 48;
// Person block, player block and the match-information count.
constexpr uint64_t kPlayerRecordMinBytes = 92 + 144 + 1;
// Person block and youth block.
constexpr uint64_t kYouthRecordMinBytes = 92 + 12;

// The order in which the cup-entry flags are turned into entries.
const CLUBCUPENTRY kCupEntries[CLUB_CUP_ENTRY_KINDS] = {
    {0x0800, true, 3, 1, REASON_LOAD, 0, false},
    {0x0400, false, 3, 1, REASON_EUROPEAN_CUP, 0, false},
    {0x0001, true, 1, 1, REASON_LOAD, 1, false},
    {0x0002, true, 1, 2, REASON_LOAD, 2, false},
    {0x0004, true, 1, 3, REASON_LOAD, 3, false},
    {0x0008, true, 1, 4, REASON_LOAD, 4, false},
    {0x0200, true, 1, 4, REASON_LOAD, 0, false},
    {0x0010, true, 0, 1, REASON_LOAD, 1, false},
    {0x0020, true, 0, 2, REASON_LOAD, 2, false},
    {0x0040, true, 0, 1, REASON_LOAD, 1, true},
    {0x0080, true, 0, 2, REASON_LOAD, 2, true},
};
// 0x0100 enters the second round of kind 0 without a counter; kept apart so
// that the table above stays in the order the entries are made.
const CLUBCUPENTRY kLastCupEntry = {0x0100, true, 0, 2, REASON_LOAD, 0, false};

// The values of the fixed record that follow from the club's lists: counts
// on file, the staff places as words, and the names as whole fields.
struct CLUBFILEVALUES {
    // The 32-bit counts are read from the file before anything is built, so they may hold any
    // value until Load has checked them.
    uint32_t dwStaffCount = 0;
    // The places of all kinds laid end to end without gaps: words 0 to 5 belong to kind 0, words 6
    // to 9 to kind 1, and so on. Each is 32 bits on file though a staff identifier has 16.
    uint32_t adwStaffSlots[kStaffSlotWords] = {};
    uint32_t dwPlayerCount = 0;
    uint32_t dwYouthCount = 0;
    uint32_t dwLoanInCount = 0;
    uint32_t dwFutureCount = 0;
    uint32_t dwReceiptCount = 0;
    uint32_t dwPendingCount = 0;
    // The one list count here that takes 16 bits on file; Save narrows the list's length to fit.
    uint16_t wScoutCount = 0;
    // A full-width copy, so that the bytes behind the text are written as zeros and the club's own
    // name goes through SetName when loading.
    char szName[CLUB_NAME_BYTES] = {};
    char szShortName[CLUB_SHORT_NAME_BYTES] = {};
};

// One description of the fixed record serves both directions: read from
// the record taken whole from the file (its length is checked once, not at
// each of its some two hundred fields), written to the stream.
template <typename IO, typename Row>
void ExchangeRow(IO& io, Row& row)
{
    // The order of these calls is the file's layout, six bytes in all (877 to 883 for the away
    // row). Sorting them by meaning would swap the figures of existing files.
    io.Field(row.byGoalsAgainst);
    io.Field(row.byDrawn);
    io.Field(row.byGoalsFor);
    io.Field(row.byLost);
    io.Field(row.byPlayed);
    io.Field(row.byWon);
}

// Works for the season's figures and the record ones alike, 16 bytes each: 516 to 532, then 532 to
// 548.
template <typename IO, typename Attendance>
void ExchangeAttendance(IO& io, Attendance& a)
{
    io.Field(a.nAverage);
    io.Field(a.nHighest);
    io.Field(a.nLowest);
    io.Field(a.wHighestOpponent);
    io.Field(a.wLowestOpponent);
}

// One set of slots fills 180 bytes, from 156 to 336 for the first set. A change to
// CLUB_RECORD_SLOTS therefore moves every field behind it.
template <typename IO, typename Entry>
void ExchangeRecordSlots(IO& io, Entry* pEntries)
{
    for (int i = 0; i < CLUB_RECORD_SLOTS; ++i) {
        io.Field(pEntries[i].nData1);
        io.Field(pEntries[i].nData2);
        io.Field(pEntries[i].nMeasure);
    }
}

// The 936-byte record, offset by offset. C is the club (const when saving),
// V the values that come from its lists.
template <typename IO, typename C, typename V>
void ExchangeRecord(IO& io, C& c, V& v)
{
    // The numbers beside the calls are byte offsets from the record's start. They are not checked
    // by the code, so a field added, dropped or widened has to be balanced by hand against the
    // next offset noted.
    for (auto& slot : c.m_aCupStatus) {  // 0
        io.Field(slot.byStage);
        io.Field(slot.byRound);
    }
    // The byte arrays are passed by their declared size, so the array lengths in the class are
    // part of the file format: here 18 bytes, from 14 to 32.
    io.Bytes(c.m_abyResultRuns, sizeof(c.m_abyResultRuns));              // 14
    io.Bytes(c.m_abySeasonStatistics, sizeof(c.m_abySeasonStatistics));  // 32
    io.Bytes(c.m_abyStatistics, sizeof(c.m_abyStatistics));              // 64
    io.Field(c.m_nSeasonResult);                                         // 96
    io.Field(c.m_wSeasonResult);
    io.Field(c.m_nRecordResult);  // 102
    io.Field(c.m_wRecordResult);
    for (auto& fee : c.m_aFeeRecords) {  // 108
        io.Field(fee.idPlayer);
        io.Field(fee.idClub);
        io.Field(fee.nAmount);
    }
    ExchangeRecordSlots(io, c.m_aClubRecords);        // 156
    ExchangeRecordSlots(io, c.m_aSeasonClubRecords);  // 336
    ExchangeAttendance(io, c.m_SeasonAttendance);     // 516
    ExchangeAttendance(io, c.m_RecordAttendance);     // 532
    io.Bytes(c.m_abyBestRuns, sizeof(c.m_abyBestRuns));  // 548
    // Padding keeps the offsets that follow in place: the runs end at 557, and the manager's
    // identifier starts at 558.
    io.Pad(1);
    // Read straight into the club, before any manager exists. Load takes the value out again and
    // puts it back once the manager's own record has been accepted.
    io.Field(c.m_wManagerId);  // 558
    io.Field(c.m_nSquadValue);
    io.Field(c.m_nYouthValue);
    io.Field(c.m_nSeasonCounter1);
    io.Field(c.m_nSeasonCounter4);
    io.Pad(4);
    io.Field(c.m_nLoan);  // 580
    io.Field(c.m_nLoanRepaid);
    io.Field(c.m_nLoanInstalment);
    io.Field(c.m_nOverdraft);
    io.Field(c.m_nBankBalance);
    io.Field(c.m_nPreviousBalance);
    for (auto& n : c.m_anFinanceAccumulators)  // 604
        io.Field(n);
    // 23 words of 4 bytes, which carries the offset from 664 to 756.
    for (auto& dw : v.adwStaffSlots)  // 664
        io.Field(dw);
    // Seven counts of 4 bytes each, 756 to 784. They describe the lists that follow the fixed
    // record, but not in the order in which those lists are stored.
    io.Field(v.dwStaffCount);  // 756
    io.Field(v.dwPlayerCount);
    io.Field(v.dwYouthCount);
    io.Field(v.dwLoanInCount);
    io.Field(v.dwFutureCount);
    io.Field(v.dwReceiptCount);
    io.Field(v.dwPendingCount);
    for (auto& n : c.m_anClubValues)  // 784
        io.Field(n);
    // The scout queries' count stands apart from the other seven, at the start of the 16-bit
    // fields.
    io.Field(v.wScoutCount);  // 804
    io.Field(c.m_wCupEntryFlags);
    io.Field(c.m_wLoanWord);
    io.Field(c.m_wClubId);  // 810
    io.Field(c.m_wHomeGroundId);
    io.Field(c.m_awResultTotals[0]);
    io.Field(c.m_awResultTotals[1]);
    io.Field(c.m_wSeasonInjuries);
    io.Field(c.m_wSeasonRecoveries);
    // The names come from the side values, not the club. The two fields are 31 and 22 bytes wide,
    // which leads from 822 to 853 and on to 875.
    io.Bytes(v.szName, sizeof(v.szName));            // 822
    io.Bytes(v.szShortName, sizeof(v.szShortName));  // 853
    io.Field(c.m_nFanConfidence);                    // 875
    io.Field(c.m_nBoardConfidence);
    // The away row comes before the home row, with position and division bytes between them.
    ExchangeRow(io, c.m_AwayRow);  // 877
    io.Field(c.m_byLeaguePosition);
    io.Field(c.m_byDivisionId);
    io.Field(c.m_byBestPosition);
    ExchangeRow(io, c.m_HomeRow);  // 886
    io.Field(c.m_byWorstPosition);
    io.Field(c.m_byPoints);
    io.Field(c.m_byPreviousPosition);
    io.Bytes(c.m_abyLatitude, sizeof(c.m_abyLatitude));  // 895
    io.Bytes(c.m_abyLongitude, sizeof(c.m_abyLongitude));
    io.Field(c.m_byFormation);                               // 901
    io.Bytes(c.m_abyAttributes, sizeof(c.m_abyAttributes));  // 902
    io.Field(c.m_byTargetKind);                              // 914
    io.Field(c.m_byTargetPosition);
    io.Field(c.m_byTargetDivision);
    io.Field(c.m_byFinancialStability);
    // Byte 918 carries nothing, and the reputation follows at 919.
    io.Pad(1);
    io.Field(c.m_byReputation);  // 919
    io.Field(c.m_abyStaffAverages[0]);
    io.Field(c.m_abyStaffAverages[1]);
    io.Pad(1);
    io.Field(c.m_byLoanByte);  // 923
    io.Field(c.m_byInstalmentsLeft);
    io.Field(c.m_byOverdraftActive);
    io.Field(c.m_byOverdraftRunsLeft);
    io.Field(c.m_bySupportLevel);
    io.Field(c.m_bySupportExtra);
    io.Field(c.m_byPitchCondition);
    io.Field(c.m_byGroundOwnership);  // 930
    io.Field(c.m_byStatusA);
    io.Field(c.m_byStatusB);
    io.Field(c.m_bySeasonLoans);
    io.Field(c.m_nSeasonMarker);
    // The last byte, at 935, closes the 936 bytes. Unlike the other list counts it stays a member
    // of the club, and both Load and Save use it as the length of the target list.
    io.Field(c.m_byTransferTargetCount);  // 935
}

// Copies a name into its whole field: the text, then zeros.
void FillNameField(char* pField, size_t nField, const char* pszName)
{
    // The callers pass the whole width of the field, and null has to be replaced before this
    // point, as SetName does.
    CopyTextField(pField, nField, pszName);
}

// The staff list stores identifiers in its pointer-sized items, not addresses. Such an item must
// never be dereferenced or deleted; StaffFromValue turns it back into the identifier.
void* StaffValue(ID_STAFF idStaff)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(idStaff));
}

// Narrows the item back to 16 bits, which loses nothing for items made by StaffValue.
ID_STAFF StaffFromValue(const void* pValue)
{
    return static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
}

}  // namespace

CClubDatabase::CClubDatabase()
{
    m_TransferTargets.SetSize(0, 5);
}

// The club owns its staff, manager, squad, youths and money records, and this is where they go.
// The same path clears up after a Load that stopped halfway, since each person is attached as soon
// as his record is accepted.
CClubDatabase::~CClubDatabase()
{
    FreePeople();
    FreeLists();
}

void CClubDatabase::FreePeople()
{
    // Staff and the manager are owned through their identifiers; their table
    // entries are cleared so that nothing points at a freed record.
    if (m_pDatabaseHandler) {
        // Taking the head off each time empties the list even where a member is not deleted
        // because he no longer belongs here.
        while (!m_lstStaff.IsEmpty()) {
            const ID_STAFF idStaff = StaffFromValue(m_lstStaff.RemoveHead());
            LPITEMSTAFFINFORMATION pEntry = m_pDatabaseHandler->Identifiers().GetStaffInformation(idStaff);
            // Deleted only when the table entry is live, not marked retired, and the member still
            // points at this club. Someone who has moved on belongs to another holder, and
            // deleting him here would free him twice.
            if (pEntry && !(pEntry->dwFlags & STAFFINFO_RETIRED) && pEntry->pStaff &&
                pEntry->pStaff->m_pClub == this) {
                delete pEntry->pStaff;
                pEntry->pStaff = nullptr;
                pEntry->dwFlags = 0;
            }
        }
        LPITEMMANAGERINFORMATION pEntry = m_pDatabaseHandler->Identifiers().GetManagerInformation(m_wManagerId);
        // The same test for the manager: he must be employed and still point at this club, because
        // the identifier kept in the club may be out of date.
        if (pEntry && pEntry->byState == MANAGERSTATE_EMPLOYED && pEntry->pManager &&
            pEntry->pManager->m_pClub == this) {
            delete pEntry->pManager;
            pEntry->pManager = nullptr;
            pEntry->byState = 0;
        }
    }
    m_lstStaff.RemoveAll();
    // Players and youths are held by pointer, so they are deleted directly, without the table
    // checks that staff need.
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        delete pPlayer;
    m_lstPlayers.RemoveAll();
    for (CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>())
        delete pYouth;
    m_lstYouths.RemoveAll();
    // Loaned-in players are owned by the clubs that hold their contracts, so this list is emptied
    // without deleting anyone.
    m_lstLoanIns.RemoveAll();
    m_PendingLoanIns.clear();
}

void CClubDatabase::FreeLists()
{
    // These lists own plain records. Any player or staff pointers inside them are borrowed and are
    // left alone.
    for (CLUBFUTUREPAYMENT* p : m_lstFuturePayments.Items<CLUBFUTUREPAYMENT>())
        delete p;
    m_lstFuturePayments.RemoveAll();
    for (CLUBFUTUREPAYMENT* p : m_lstPaymentReceipts.Items<CLUBFUTUREPAYMENT>())
        delete p;
    m_lstPaymentReceipts.RemoveAll();
    for (CLUBPENDINGPAYMENT* p : m_lstPendingPayments.Items<CLUBPENDINGPAYMENT>())
        delete p;
    m_lstPendingPayments.RemoveAll();
    for (CLUBSCOUTQUERY* p : m_lstScoutQueries.Items<CLUBSCOUTQUERY>())
        delete p;
    m_lstScoutQueries.RemoveAll();
    // A target slot may be null, which Save also allows for; deleting null does nothing.
    for (int i = 0; i < m_TransferTargets.GetSize(); ++i)
        delete static_cast<CLUBTRANSFERTARGET*>(m_TransferTargets.GetAt(i));
    m_TransferTargets.SetSize(0);
}

void CClubDatabase::SetName(const char* pszName)
{
    // Null is taken as an empty name.
    FillNameField(m_szName, sizeof(m_szName), pszName ? pszName : "");
}

void CClubDatabase::SetShortName(const char* pszShortName)
{
    FillNameField(m_szShortName, sizeof(m_szShortName), pszShortName ? pszShortName : "");
}

// ---- file form ----

CNewsItem* CClubDatabase::AddNewsItem(NEWSTYPE eType) const
{
    return CClubNews(*this).AddNewsItem(eType);
}

CNewspaperStory* CClubDatabase::AddNewspaperStory(uint8_t byKind, uint16_t wType) const
{
    return CClubNews(*this).AddNewspaperStory(byKind, wType);
}

// Reads the fixed record, then staff, squad, youths, loan-ins, manager, payments, scout queries
// and transfer targets, in the order Save writes them. On false the club is partly filled and
// should only be destroyed; the people attached by then are freed with it. Links to people and
// grounds outside the club still wait for SetupPointers.
bool CClubDatabase::Load(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision)
{
    // Set first, because the player and youth records are built with this country and division.
    m_pCountry = pCountry;
    m_pDivision = pDivision;

    CLUBFILEVALUES values;
    uint8_t abyRecord[CLUB_RECORD_BYTES];
    // The whole record is read at once, so a short file is noticed before any field of the club
    // has been changed.
    if (!reader.ReadBytes(abyRecord, sizeof(abyRecord))) {
        DebugLog(0, "[CClubDatabase::Load] The club record is cut short");
        return false;
    }
    {
        // Reads the fields out of the buffer through the same description that Save uses with the
        // writer.
        CFieldBlockReader block(abyRecord, sizeof(abyRecord));
        ExchangeRecord(block, *this, values);
    }
    // Names end within their fields; what lies behind the end is not kept.
    values.szName[CLUB_NAME_BYTES - 1] = '\0';
    // The last byte of each field is forced to zero, so text that fills its field on file loses
    // its last character and cannot run on into what lies behind.
    values.szShortName[CLUB_SHORT_NAME_BYTES - 1] = '\0';
    SetName(values.szName);
    SetShortName(values.szShortName);

    const char* pszProblem = nullptr;
    // These checks come before any list is built, so a damaged record is refused while there is
    // nothing to undo. If several are wrong, the first in this order is the one reported.
    if (m_wClubId == 0)
        pszProblem = "club id";
    else if (m_byGroundOwnership > CLUB_GROUND_SHARED)
        pszProblem = "ground ownership";
    else if (m_byReputation > 100)
        pszProblem = "reputation";
    else if (m_bySupportLevel > 99)
        pszProblem = "support level";
    // The reader is marked as failed as well, so that code asking the reader sees the refusal too,
    // not just the caller of this method.
    if (pszProblem) {
        DebugLog(0, "[CClubDatabase::Load] Club %u (%s) has an invalid %s", m_wClubId, m_szName, pszProblem);
        reader.Fail();
        return false;
    }

    // Every count must be met by the bytes that follow before anything is built.
    const uint64_t nListBytes = static_cast<uint64_t>(values.dwLoanInCount) * 4 +
                                static_cast<uint64_t>(values.dwFutureCount) * 16 +
                                static_cast<uint64_t>(values.dwReceiptCount) * 16 +
                                static_cast<uint64_t>(values.dwPendingCount) * 12 +
                                static_cast<uint64_t>(values.wScoutCount) * 8 +
                                static_cast<uint64_t>(m_byTransferTargetCount) * 16;
    // Worked in 64 bits, since a damaged 32-bit count times a record size would wrap round and
    // look small. With 6 staff, 20 players, 10 youths and a manager it comes to 240 + 4740 + 1040
    // + 48 = 6068 bytes.
    const uint64_t nPeopleBytes = static_cast<uint64_t>(values.dwStaffCount) * kStaffRecordBytes +
                                  static_cast<uint64_t>(values.dwPlayerCount) * kPlayerRecordMinBytes +
                                  static_cast<uint64_t>(values.dwYouthCount) * kYouthRecordMinBytes +
                                  (m_wManagerId ? kManagerRecordBytes : 0);
    // Asked as one record of the whole length. Player and youth sizes are minimums, so passing
    // this does not promise that the records are complete; each one is still checked as it is
    // read.
    if (!reader.CheckCount(1, nListBytes + nPeopleBytes)) {
        DebugLog(0, "[CClubDatabase::Load] Club %u (%s) counts more records than the file holds", m_wClubId,
                 m_szName);
        return false;
    }

    // Staff.
    for (uint32_t i = 0; i < values.dwStaffCount; ++i) {
        // The identifier is looked at ahead, 16 bytes into the record, without using up the
        // record. A used one has to be refused before the member is built, or two people would
        // share one table entry.
        uint32_t dwId = 0;
        if (!PeekRecordValue(reader, 16, 2, dwId) || dwId == 0 ||
            !IsFreeStaffIdentifier(m_pDatabaseHandler, dwId)) {
            DebugLog(0, "[CClubDatabase::Load] Club %u has a staff member with a used or empty identifier %u",
                     m_wClubId, dwId);
            reader.Fail();
            return false;
        }
        // A record that did not load is deleted here because it is not yet in the club's list;
        // once listed, the club frees the member.
        auto* pStaff = new CStaffDatabase(reader, this, false);
        if (!pStaff->IsLoaded()) {
            delete pStaff;
            DebugLog(0, "[CClubDatabase::Load] Club %u has a damaged staff record", m_wClubId);
            return false;
        }
        // Only the identifier is listed. The object itself is found through the handler's tables.
        m_lstStaff.AddTail(StaffValue(pStaff->GetId()));
    }

    // Squad.
    std::memset(m_abyPlayersByPosition, 0, sizeof(m_abyPlayersByPosition));
    std::memset(m_abyYouthByPosition, 0, sizeof(m_abyYouthByPosition));
    // The four tallies and the two counts are not in the file; they are built up again as each
    // player and youth is attached.
    std::memset(m_abyPlayersByGroup, 0, sizeof(m_abyPlayersByGroup));
    std::memset(m_abyYouthByGroup, 0, sizeof(m_abyYouthByGroup));
    m_nPlayerCount = m_nYouthCount = 0;
    for (uint32_t i = 0; i < values.dwPlayerCount; ++i) {
        uint32_t dwId = 0;
        // A person's identifier is also 16 bytes in, but 4 bytes wide where staff have 2. Players
        // and youths go through the same test, so one cannot take a number the other already has.
        if (!PeekRecordValue(reader, 16, 4, dwId) || !IsFreePersonIdentifier(m_pDatabaseHandler, dwId)) {
            DebugLog(0, "[CClubDatabase::Load] Club %u has a player with a used or empty identifier %u", m_wClubId,
                     dwId);
            reader.Fail();
            return false;
        }
        // The player gets his country, division and club here, so the list is filled directly
        // instead of through AddPlayer, which would set them again and tell a human manager's
        // records.
        auto* pPlayer = new CPlayerDatabase(reader, pCountry, pDivision, this, false);
        if (!pPlayer->IsLoaded()) {
            delete pPlayer;
            DebugLog(0, "[CClubDatabase::Load] Club %u has a damaged player record", m_wClubId);
            return false;
        }
        m_lstPlayers.AddTail(pPlayer);
        ++m_nPlayerCount;
        // Uses the role and position just read. The same pair must be passed with -1 when he
        // leaves, or the tallies drift.
        CountPlayer(pPlayer->m_byRole, pPlayer->m_byPosition, 1, false);
    }

    // Youth squad.
    for (uint32_t i = 0; i < values.dwYouthCount; ++i) {
        uint32_t dwId = 0;
        if (!PeekRecordValue(reader, 16, 4, dwId) || !IsFreePersonIdentifier(m_pDatabaseHandler, dwId)) {
            DebugLog(0, "[CClubDatabase::Load] Club %u has a youth with a used or empty identifier %u", m_wClubId,
                     dwId);
            reader.Fail();
            return false;
        }
        // From here on a youth is treated like a player, but he goes into the youth list and the
        // youth tallies.
        auto* pYouth = new CYouthDatabase(reader, pCountry, pDivision, this);
        if (!pYouth->IsLoaded()) {
            delete pYouth;
            DebugLog(0, "[CClubDatabase::Load] Club %u has a damaged youth record", m_wClubId);
            return false;
        }
        m_lstYouths.AddTail(pYouth);
        ++m_nYouthCount;
        CountPlayer(pYouth->m_byRole, pYouth->m_byPosition, 1, true);
    }

    // Loan-ins stay identifiers until SetupPointers.
    m_PendingLoanIns.clear();
    // These players usually sit in other clubs' squads, which may not have been read yet, so only
    // the range of each identifier can be judged here. Whether the player exists is found out in
    // SetupPointers.
    for (uint32_t i = 0; i < values.dwLoanInCount; ++i) {
        uint32_t dwId = 0;
        if (!reader.ReadU32(dwId))
            return false;
        if (dwId == 0 || dwId > PERSON_ID_LIMIT) {
            DebugLog(0, "[CClubDatabase::Load] Club %u names a loaned-in player %u that cannot exist", m_wClubId,
                     dwId);
            reader.Fail();
            return false;
        }
        m_PendingLoanIns.push_back(dwId);
    }
    // Counts the identifiers for now; SetupPointers sets it again, since it may drop some of them.
    m_nLoanInCount = static_cast<int32_t>(m_PendingLoanIns.size());
    // Placed after both squads because it reads the tallies by group. It writes log lines and does
    // not affect whether the club loads.
    LogSquadDiagnostics(20);

    // Manager: his own record must carry the club's manager id.
    const ID_MANAGER idManager = m_wManagerId;
    // Cleared until the manager's record has been accepted, so that a failure in between does not
    // leave the club naming a manager it never received.
    m_wManagerId = 0;
    if (idManager != 0) {
        // A manager's identifier stands at the very start of his record, not 16 bytes in. It must
        // equal the one the club names, which also catches a stream that has slipped out of step.
        uint32_t dwId = 0;
        if (!PeekRecordValue(reader, 0, 2, dwId) || dwId != idManager ||
            !IsFreeManagerIdentifier(m_pDatabaseHandler, idManager)) {
            DebugLog(0, "[CClubDatabase::Load] Club %u names manager %u but the record that follows is %u",
                     m_wClubId, idManager, dwId);
            reader.Fail();
            return false;
        }
        auto* pManager = new CManagerDatabase(reader, this, false);
        if (!pManager->IsLoaded()) {
            delete pManager;
            DebugLog(0, "[CClubDatabase::Load] Club %u has a damaged manager record", m_wClubId);
            return false;
        }
        // Attached at once so that the club frees him from here on.
        pManager->SetClub(this);
        m_wManagerId = idManager;
        // In that state the manager goes through SetManager as well, which gives him the club's
        // country and division. Otherwise he has just the link to the club set above.
        const bool bNotify = m_pDatabaseHandler && m_pDatabaseHandler->IsCountingEuropeanPlaces();
        if (bNotify)
            SetManager(idManager, true);
    }

    // Payments, queries and transfer targets.
    CClubBooks(*this).ReadPaymentLists(reader, values.dwFutureCount, values.dwReceiptCount, values.dwPendingCount,
                                       values.wScoutCount);
    // The number of targets comes from the last byte of the fixed record. Each record is attached
    // even if its read failed, so that the club owns and frees it.
    for (int i = 0; i < m_byTransferTargetCount; ++i) {
        auto* p = new CLUBTRANSFERTARGET;
        reader.ReadBytes(p->abyData, sizeof(p->abyData));
        m_TransferTargets.SetAtGrow(i, p);
    }
    // One question answers for all the lists above, because the reader remembers a failure.
    if (reader.Failed()) {
        DebugLog(0, "[CClubDatabase::Load] The lists of club %u are cut short", m_wClubId);
        return false;
    }

    // Staff places: each named member must be one of the club's staff. The
    // manager may put a member in a place of another kind (he then works
    // there at a fraction of his rating).
    int nWord = 0;
    // Rebuilds the grid from the flat words. The word index moves on for real places only, and the
    // columns beyond a kind's places are set to 0: kind 3 uses words 14 to 16 and has its
    // remaining columns cleared.
    for (int k = 0; k < CLUB_STAFF_KINDS; ++k) {
        for (int p = 0; p < CLUB_STAFF_PLACES; ++p) {
            m_awStaffSlots[k][p] = 0;
            if (p >= g_anClubStaffPlaces[k])
                continue;
            // An empty place still uses up its word, so the index must advance before the test for
            // 0.
            const uint32_t dwId = values.adwStaffSlots[nWord++];
            if (dwId == 0)
                continue;
            // The size is tested before narrowing, or 65537 would pass as member 1. He must also
            // be on this club's staff list, which is why the places are settled after the staff
            // have been read.
            const CStaffDatabase* pStaff =
                dwId <= 0xFFFF && HasStaff(static_cast<ID_STAFF>(dwId)) && m_pDatabaseHandler
                    ? m_pDatabaseHandler->GetStaffFromID(static_cast<ID_STAFF>(dwId))
                    : nullptr;
            if (!pStaff) {
                DebugLog(0, "[CClubDatabase::Load] Club %u places staff %u that it does not employ (kind %d)",
                         m_wClubId, dwId, k);
                reader.Fail();
                return false;
            }
            m_awStaffSlots[k][p] = static_cast<ID_STAFF>(dwId);
        }
    }

    // The squad and youth value totals lag the players' values until the
    // club's next squad update (a youth promoted to fill the squad, a value
    // renewed on a move): they stand as saved, so that a loaded world is
    // the world that was saved. Only the averages the record lacks are new.
    const int32_t nSavedSquadValue = m_nSquadValue;
    // UpdateSquadAverages recalculates both totals along with the averages, so the saved ones are
    // set aside around the call.
    const int32_t nSavedYouthValue = m_nYouthValue;
    UpdateSquadAverages();
    m_nSquadValue = nSavedSquadValue;
    m_nYouthValue = nSavedYouthValue;
    m_byLoadMarker = 0;
    return true;
}

// Writes the fixed record and then the lists in the order Load expects; a change to one has to be
// made in the other. False can come after part of the club has been written, so the output is not
// usable then.
bool CClubDatabase::Save(CBinaryWriter& writer) const
{
    CLUBFILEVALUES values;
    values.dwStaffCount = static_cast<uint32_t>(m_lstStaff.GetCount());
    // Lays the real places end to end, as Load takes them apart.
    int nWord = 0;
    for (int k = 0; k < CLUB_STAFF_KINDS; ++k)
        for (int p = 0; p < g_anClubStaffPlaces[k]; ++p)
            values.adwStaffSlots[nWord++] = m_awStaffSlots[k][p];
    values.dwPlayerCount = static_cast<uint32_t>(m_lstPlayers.GetCount());
    values.dwYouthCount = static_cast<uint32_t>(m_lstYouths.GetCount());
    // True for a club whose loan-ins have not yet been turned into pointers. It is saved from the
    // identifiers, so that saving before SetupPointers does not lose the loans.
    const bool bPendingLoanIns = m_lstLoanIns.IsEmpty() && !m_PendingLoanIns.empty();
    values.dwLoanInCount =
        static_cast<uint32_t>(bPendingLoanIns ? m_PendingLoanIns.size() : static_cast<size_t>(m_lstLoanIns.GetCount()));
    values.dwFutureCount = static_cast<uint32_t>(m_lstFuturePayments.GetCount());
    values.dwReceiptCount = static_cast<uint32_t>(m_lstPaymentReceipts.GetCount());
    values.dwPendingCount = static_cast<uint32_t>(m_lstPendingPayments.GetCount());
    values.wScoutCount = static_cast<uint16_t>(m_lstScoutQueries.GetCount());
    FillNameField(values.szName, sizeof(values.szName), m_szName);
    FillNameField(values.szShortName, sizeof(values.szShortName), m_szShortName);

    // The manager's record is written only when he can be found.
    const CManagerDatabase* pManager = GetManager();
    const CClubDatabase& self = *this;
    // Checked before the first byte goes out. Load insists on a manager's record wherever the club
    // names one, so writing the name alone would make a file that cannot be read back.
    if (m_wManagerId != 0 && !pManager) {
        DebugLog(0, "[CClubDatabase::Save] Club %u names manager %u who cannot be found", m_wClubId, m_wManagerId);
        return false;
    }
    // Passed as a const club, so the shared description can read the fields but not change them.
    ExchangeRecord(writer, self, values);

    for (const void* pValue : m_lstStaff.Items<void>()) {
        const CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(StaffFromValue(pValue))
                                                          : nullptr;
        // The number of staff is already in the record just written, so a member who cannot be
        // found has to stop the save; skipping him would put every later record out of place.
        if (!pStaff) {
            DebugLog(0, "[CClubDatabase::Save] Club %u employs staff %u who cannot be found", m_wClubId,
                     StaffFromValue(pValue));
            return false;
        }
        pStaff->Save(writer);
    }
    for (const CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        pPlayer->Save(writer);
    for (const CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>())
        pYouth->Save(writer);
    // The same choice as for the count above, so that the number of identifiers written matches
    // it.
    if (bPendingLoanIns) {
        for (ID_PLAYER id : m_PendingLoanIns)
            writer.WriteU32(id);
    } else {
        for (const CPlayerDatabase* pPlayer : m_lstLoanIns.Items<CPlayerDatabase>())
            writer.WriteU32(pPlayer->m_idPerson);
    }
    // The manager comes between the loan-ins and the payments, though his identifier is in the
    // fixed record.
    if (pManager)
        pManager->Save(writer);
    for (const CLUBFUTUREPAYMENT* p : m_lstFuturePayments.Items<CLUBFUTUREPAYMENT>())
        writer.WriteBytes(p->abyData, sizeof(p->abyData));
    for (const CLUBFUTUREPAYMENT* p : m_lstPaymentReceipts.Items<CLUBFUTUREPAYMENT>())
        writer.WriteBytes(p->abyData, sizeof(p->abyData));
    for (const CLUBPENDINGPAYMENT* p : m_lstPendingPayments.Items<CLUBPENDINGPAYMENT>()) {
        // The linked player's identifier is used when there is a link, otherwise the one read from
        // the file. A payment to a player who was not found thus keeps its number through a save.
        writer.WriteU32(p->pPlayer ? p->pPlayer->m_idPerson : p->idPlayer);
        writer.WriteU32(p->adwFields[0]);
        writer.WriteU32(p->adwFields[1]);
    }
    for (const CLUBSCOUTQUERY* p : m_lstScoutQueries.Items<CLUBSCOUTQUERY>()) {
        writer.WriteU32(p->pStaff ? p->pStaff->GetId() : p->idStaff);
        writer.WriteU32(p->dwField);
    }
    // Writes exactly as many targets as the count byte says. A null slot becomes zeros so that the
    // length stays right.
    for (int i = 0; i < m_byTransferTargetCount; ++i) {
        const auto* p = static_cast<const CLUBTRANSFERTARGET*>(m_TransferTargets.GetAt(i));
        if (p)
            writer.WriteBytes(p->abyData, sizeof(p->abyData));
        else
            writer.WriteZeros(sizeof(CLUBTRANSFERTARGET::abyData));
    }
    // Failures of the single writes above are not looked at one by one; the writer remembers them
    // until here.
    return !writer.Failed();
}

// The second step of loading. It looks up players, staff, grounds and other clubs by identifier,
// so it has to run after all of them have been loaded: a loaned-in player who is not there yet is
// dropped for good.
void CClubDatabase::SetupPointers()
{
    if (!m_pDatabaseHandler)
        return;
    // Loan-ins: an identifier that names no player is dropped, not kept as a
    // null entry that every walk of the list would have to step round.
    if (!m_PendingLoanIns.empty()) {
        // Emptied first so that the list holds exactly the players found. The identifiers are
        // cleared afterwards, which makes a second call leave the list alone.
        m_lstLoanIns.RemoveAll();
        for (ID_PLAYER id : m_PendingLoanIns) {
            if (CPlayerDatabase* pPlayer = m_pDatabaseHandler->GetPlayerFromID(id))
                m_lstLoanIns.AddTail(pPlayer);
            else
                DebugLog(1, "[CClubDatabase::SetupPointers] Club %u: loaned-in player %u not found", m_wClubId, id);
        }
        m_PendingLoanIns.clear();
        // May be lower than the count on file: with 3 identifiers, one of them unknown, it becomes
        // 2.
        m_nLoanInCount = m_lstLoanIns.GetCount();
    }
    // Unlike an unknown loan-in, a payment whose player is not found stays in the list with a null
    // pointer, so code walking it must test the pointer.
    for (CLUBPENDINGPAYMENT* p : m_lstPendingPayments.Items<CLUBPENDINGPAYMENT>()) {
        p->pPlayer = m_pDatabaseHandler->GetPlayerFromID(p->idPlayer);
        if (!p->pPlayer)
            DebugLog(1, "[CClubDatabase::SetupPointers] Club %u: payment to unknown player %u", m_wClubId,
                     p->idPlayer);
    }
    // A query of unknown staff is likewise kept with a null pointer, and Save then falls back on
    // its identifier.
    for (CLUBSCOUTQUERY* p : m_lstScoutQueries.Items<CLUBSCOUTQUERY>()) {
        p->pStaff = m_pDatabaseHandler->GetStaffFromID(p->idStaff);
        if (!p->pStaff)
            DebugLog(1, "[CClubDatabase::SetupPointers] Club %u: scout query of unknown staff %u", m_wClubId,
                     p->idStaff);
    }

    // A missing ground is logged and leaves the pointer null; the club itself remains in use.
    m_pGround = m_pDatabaseHandler->GetGroundFromID(m_wHomeGroundId);
    if (!m_pGround)
        DebugLog(0, "[CClubDatabase::SetupPointers] Club %u (%s): ground %u not found", m_wClubId, m_szName,
                 m_wHomeGroundId);
    if (m_byGroundOwnership != CLUB_GROUND_RENTED && m_pGround)
        m_pGround->SetOwner(this);

    // The owner that shares its ground looks for its tenant itself: the first
    // club of its country, by identifier, that rents the same ground.
    m_pTenant = nullptr;
    // Clubs that do not share their ground stop here with no tenant. The search below reads the
    // other clubs' countries, grounds and ownership, so those must be loaded as well.
    if (m_byGroundOwnership != CLUB_GROUND_SHARED)
        return;
    const int nClubs = m_pDatabaseHandler->Identifiers().GetClubTotal();
    for (int id = 1; id <= nClubs; ++id) {
        // Identifiers start at 1 and may have gaps, hence the test for null. The search ends at
        // the first match, so the lowest identifier wins when several clubs rent the ground.
        CClubDatabase* pOther = m_pDatabaseHandler->GetClubFromID(static_cast<ID_CLUB>(id));
        if (pOther && pOther != this && pOther->m_pCountry == m_pCountry &&
            pOther->m_wHomeGroundId == m_wHomeGroundId && pOther->m_byGroundOwnership == CLUB_GROUND_RENTED) {
            m_pTenant = pOther;
            return;
        }
    }
}

// ---- cup entries ----

const CLUBCUPENTRY* CClubDatabase::GetCupEntryTable()
{
    return kCupEntries;
}

// Copies out the entry for each flag that is set and returns how many there are; the rest of the
// array is left untouched. The order is the table's, not that of the bits: flags 0x0801 give the
// 0x0800 entry first and then 0x0001. The caller's array needs room for CLUB_CUP_ENTRY_KINDS
// entries.
int CClubDatabase::GetCupEntries(CLUBCUPENTRY aEntries[CLUB_CUP_ENTRY_KINDS]) const
{
    int n = 0;
    for (const CLUBCUPENTRY& entry : kCupEntries)
        if (m_wCupEntryFlags & entry.wFlag)
            aEntries[n++] = entry;
    // The table holds ten of the eleven flags in order; 0x0100 comes last.
    if ((m_wCupEntryFlags & kLastCupEntry.wFlag) && n < CLUB_CUP_ENTRY_KINDS)
        aEntries[n++] = kLastCupEntry;
    return n;
}

// ---- squad bookkeeping ----

void CClubDatabase::CountPlayer(int nRole, int nPosition, int nStep, bool bYouth)
{
    // The player's role picks the slot in the by-position tally, and his position picks the one in
    // the by-group tally. A value outside a tally is not counted there, both when he joins and
    // when he leaves. The slots are single bytes, so taking 1 from 0 would give 255: each -1 needs
    // an earlier +1 with the same role and position.
    uint8_t* pByPosition = bYouth ? m_abyYouthByPosition : m_abyPlayersByPosition;
    uint8_t* pByGroup = bYouth ? m_abyYouthByGroup : m_abyPlayersByGroup;
    if (nRole >= 0 && nRole < CLUB_POSITION_SLOTS)
        pByPosition[nRole] = static_cast<uint8_t>(pByPosition[nRole] + nStep);
    if (nPosition >= 0 && nPosition < CLUB_POSITION_GROUPS)
        pByGroup[nPosition] = static_cast<uint8_t>(pByGroup[nPosition] + nStep);
}

// Takes the player over: the club deletes him from now on, so he must already be off any other
// club's list. The second argument is not used.
void CClubDatabase::AddPlayer(CPlayerDatabase* pPlayer, bool)
{
    if (!pPlayer)
        return;
    // Going over the limit is logged and does not stop the transfer.
    if (m_lstPlayers.GetCount() >= CLUB_SQUAD_LIMIT)
        DebugLog(0, "[CClubDatabase::AddPlayer] Too many players in club - %s", m_szName);
    m_lstPlayers.AddTail(pPlayer);
    ++m_nPlayerCount;
    // His own links are set before the human manager's records hear of him, so that they see him
    // already placed at this club.
    pPlayer->SetPlace(m_pCountry, m_pDivision, this);
    pPlayer->SetClubId(m_wClubId);
    CountPlayer(pPlayer->m_byRole, pPlayer->m_byPosition, 1, false);
    // A human's new player joins his team sheet, squad list and training.
    if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr)
        pHuman->OnPlayerJoined(pPlayer, 0);
}

// Takes the player off the squad without deleting him, so the caller has to give him a new holder.
// A null player or one who is not in the squad gives false and changes nothing.
bool CClubDatabase::RemovePlayer(CPlayerDatabase* pPlayer, bool)
{
    LPXLISTNODE pNode = pPlayer ? m_lstPlayers.Find(pPlayer) : nullptr;
    if (!pNode) {
        DebugLog(0, "[CClubDatabase::RemovePlayer] Unable to Find the Player on Club's Player list");
        return false;
    }
    pPlayer->SetPlace(nullptr, nullptr, nullptr);
    pPlayer->SetClubId(0);
    m_lstPlayers.Remove(pNode);
    --m_nPlayerCount;
    // Reads the role and position he has now. If they are to change with the move, that must
    // happen after this call or be counted over separately.
    CountPlayer(pPlayer->m_byRole, pPlayer->m_byPosition, -1, false);
    if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr)
        pHuman->GetTrainingManager().RemovePlayerEntry(pPlayer->m_idPerson);
    return true;
}

// The youth version of AddPlayer: the club takes ownership and fills the youth tallies. There is
// no squad limit here, and of a human manager's records only the training is told.
void CClubDatabase::AddYouthPlayer(CYouthDatabase* pYouth)
{
    if (!pYouth)
        return;
    m_lstYouths.AddTail(pYouth);
    ++m_nYouthCount;
    pYouth->SetPlace(m_pCountry, m_pDivision, this);
    pYouth->SetClubId(m_wClubId);
    CountPlayer(pYouth->m_byRole, pYouth->m_byPosition, 1, true);
    if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr)
        pHuman->GetTrainingManager().AddYouthEntry(pYouth->m_idPerson);
}

// Like RemovePlayer, this hands the youth back to the caller alive. A youth promoted to the squad
// has to leave here before AddPlayer takes him, or the club would hold him twice.
bool CClubDatabase::RemoveYouth(CYouthDatabase* pYouth)
{
    LPXLISTNODE pNode = pYouth ? m_lstYouths.Find(pYouth) : nullptr;
    if (!pNode) {
        DebugLog(0, "[CClubDatabase::RemoveYouth] Unable to Find the Youth on Club's Youth list");
        return false;
    }
    pYouth->SetPlace(nullptr, nullptr, nullptr);
    pYouth->SetClubId(0);
    m_lstYouths.Remove(pNode);
    --m_nYouthCount;
    if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr)
        pHuman->GetTrainingManager().RemoveYouthEntry(pYouth->m_idPerson);
    CountPlayer(pYouth->m_byRole, pYouth->m_byPosition, -1, true);
    return true;
}

// Returns the number of loan-ins after the call, unchanged for null. The player stays the property
// of his own club, and neither his links nor the squad tallies are touched.
int CClubDatabase::AddLoanIn(CPlayerDatabase* pPlayer)
{
    if (pPlayer) {
        m_lstLoanIns.AddTail(pPlayer);
        ++m_nLoanInCount;
    }
    return m_nLoanInCount;
}

// False when he is not on loan here, without a log line; the count changes only when a node was
// really removed.
bool CClubDatabase::RemoveLoanIn(CPlayerDatabase* pPlayer)
{
    LPXLISTNODE pNode = pPlayer ? m_lstLoanIns.Find(pPlayer) : nullptr;
    if (!pNode)
        return false;
    m_lstLoanIns.Remove(pNode);
    --m_nLoanInCount;
    return true;
}

void CClubDatabase::RemoveRetiredLoanIns()
{
    LPXLISTNODE pNode = m_lstLoanIns.GetHead();
    while (pNode) {
        // The next node is read before the current one may be removed, since a removed node can no
        // longer be followed.
        LPXLISTNODE pNext = pNode->pNext;
        const auto* pPlayer = static_cast<const CPlayerDatabase*>(pNode->pData);
        if (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) {
            m_lstLoanIns.Remove(pNode);
            --m_nLoanInCount;
        }
        pNode = pNext;
    }
}

// Compares the stored values, so it answers from the club's list alone without looking the member
// up. Identifier 0 means nobody and is never found.
bool CClubDatabase::HasStaff(ID_STAFF idStaff) const
{
    return idStaff != 0 && m_lstStaff.Find(StaffValue(idStaff)) != nullptr;
}

bool CClubDatabase::IsStaffPlaced(ID_STAFF idStaff) const
{
    if (idStaff == 0)
        return false;
    // Looks through the places of every kind, because a member may be working in a place that is
    // not of his own kind.
    for (int k = 0; k < CLUB_STAFF_KINDS; ++k)
        for (int p = 0; p < g_anClubStaffPlaces[k]; ++p)
            if (m_awStaffSlots[k][p] == idStaff)
                return true;
    return false;
}

// Employs a member who already exists in the handler's tables. He must not be on the list already,
// for nothing here looks for a second entry.
void CClubDatabase::AddStaff(ID_STAFF idStaff)
{
    CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(idStaff) : nullptr;
    if (!pStaff) {
        DebugLog(0, "[CClubDatabase::AddStaff] Staff member %u not found", idStaff);
        return;
    }
    m_lstStaff.AddTail(StaffValue(idStaff));
    // Human clubs fill their places themselves; there are none without the
    // human managers' records, so every club is placed here.
    const int nKind = pStaff->m_byKind;
    // He takes the first empty place of his kind. If all are full, as for a seventh member of kind
    // 0 with its 6 places, he is employed without a place until RemoveStaff frees one.
    if (nKind >= 0 && nKind < CLUB_STAFF_KINDS) {
        for (int p = 0; p < g_anClubStaffPlaces[nKind]; ++p) {
            if (m_awStaffSlots[nKind][p] == 0) {
                m_awStaffSlots[nKind][p] = idStaff;
                break;
            }
        }
    }
    pStaff->SetClub(this);
}

// Ends the employment but does not delete the member. His place is closed up and passed to a
// colleague of the right kind who has none.
void CClubDatabase::RemoveStaff(ID_STAFF idStaff)
{
    LPXLISTNODE pNode = idStaff ? m_lstStaff.Find(StaffValue(idStaff)) : nullptr;
    if (!pNode) {
        DebugLog(0, "[CClubDatabase::RemoveStaff] Staff member %u is not at the club", idStaff);
        return;
    }
    // Removed before the places are refilled, otherwise the search below could put the same member
    // back.
    m_lstStaff.Remove(pNode);
    CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(idStaff) : nullptr;
    // The link is cleared only while it still points here, so a member already given to another
    // club keeps his new one.
    if (pStaff && pStaff->m_pClub == this)
        pStaff->SetClub(nullptr);
    for (int k = 0; k < CLUB_STAFF_KINDS; ++k) {
        const int nPlaces = g_anClubStaffPlaces[k];
        int nAt = -1;
        for (int p = 0; p < nPlaces; ++p)
            if (m_awStaffSlots[k][p] == idStaff)
                nAt = p;
        if (nAt < 0)
            continue;
        // The places behind move up by one so that no gap is left. With 7, 8, 9 in a kind of three
        // places, removing 8 leaves 7, 9, 0.
        for (int p = nAt; p + 1 < nPlaces; ++p)
            m_awStaffSlots[k][p] = m_awStaffSlots[k][p + 1];
        m_awStaffSlots[k][nPlaces - 1] = 0;
        // The first member of that kind without a place takes the last one.
        int nLast = 0;
        // Finds the first empty place, which lies before the last one if the kind was not full: 7,
        // 0, 0 gives index 1.
        while (nLast < nPlaces && m_awStaffSlots[k][nLast] != 0)
            ++nLast;
        if (nLast >= nPlaces || !m_pDatabaseHandler)
            continue;
        // The list is walked in the order of joining, so the longest-waiting unplaced member of
        // this kind is chosen. If there is none, the place stays empty.
        for (const void* pValue : m_lstStaff.Items<void>()) {
            const ID_STAFF idOther = StaffFromValue(pValue);
            const CStaffDatabase* pOther = m_pDatabaseHandler->GetStaffFromID(idOther);
            if (!pOther || pOther->m_byKind != k)
                continue;
            bool bPlaced = false;
            for (int p = 0; p < nPlaces && !bPlaced; ++p)
                bPlaced = m_awStaffSlots[k][p] == idOther;
            if (!bPlaced) {
                m_awStaffSlots[k][nLast] = idOther;
                break;
            }
        }
    }
}

// Asks for the memory a coming walk over the squad will read. It changes no data, so leaving it
// out affects speed and not results.
void CClubDatabase::PrefetchSquad(SquadLines lines) const
{
    // Scan and Week need only parts of the player records, so they return before the careers are
    // touched.
    if (lines == SquadLines::Scan) {
        m_lstPlayers.PrefetchEachItem<CPlayerDatabase>([](const CPlayerDatabase* p) { p->PrefetchScan(); });
        return;
    }
    if (lines == SquadLines::Week) {
        m_lstPlayers.PrefetchEachItem<CPlayerDatabase>([](const CPlayerDatabase* p) { p->PrefetchWeek(); });
        return;
    }
    if (lines == SquadLines::MatchCounts)
        m_lstPlayers.PrefetchEachItem<CPlayerDatabase>([](const CPlayerDatabase* p) {
            // Fetches the lines for a scan plus the pointer to the current career, which the loop
            // at the end reads to ask for the career entry itself.
            p->PrefetchScan();
            // The pointer itself is fetched, for the walk reads it next.
            PrefetchBytes(&p->m_pCurrentCareer, sizeof(p->m_pCurrentCareer));  // NOLINT(bugprone-sizeof-expression)
        });
    else
        m_lstPlayers.PrefetchItems(sizeof(CPlayerDatabase));
    // Each step reads what the one before asked for, all of a step's loads
    // on their way together.
    for (const CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_pCurrentCareer)
            PrefetchBytes(pPlayer->m_pCurrentCareer, sizeof(PLAYERCAREERENTRY));
}

// The nodes only, not the people they point to. PrefetchListHeads should have brought in the list
// objects by then for this to be of use.
void CClubDatabase::PrefetchListNodes() const
{
    m_lstStaff.PrefetchNodes();
    m_lstPlayers.PrefetchNodes();
    m_lstYouths.PrefetchNodes();
    m_lstLoanIns.PrefetchNodes();
}

void CClubDatabase::PrefetchListHeads() const
{
    // The four lists are declared together.
    const auto* pFirst = reinterpret_cast<const char*>(&m_lstStaff);
    // One past the last of the four lists, so the range covers them whole. It holds only while
    // m_lstStaff is declared first and m_lstLoanIns last of the four, with nothing large put
    // between them.
    const auto* pEnd = reinterpret_cast<const char*>(&m_lstLoanIns + 1);
    PrefetchBytes(pFirst, static_cast<size_t>(pEnd - pFirst));
}

// Recalculates the value totals and the averages from the current lists. Attributes are cut to
// whole points per player before they are added: 150 and 250 give (1 + 2) / 2 = 1, not 2. Both
// versions below must keep to that, or a world would play differently from one machine to another.
void CClubDatabase::UpdateSquadAverages()
{
    int64_t nSquadValue = 0, nWages = 0, nRating = 0, nFitness = 0, nMorale = 0, nPotential = 0, nReputation = 0;
    int nPlayers = 0;
#if defined(__SSE2__)
    // Every club's week: the four attributes averaged in whole points are
    // two pairs of neighbours, turned into whole points side by side
    // (x / 100 as ((x / 4) * 5243 >> 16) / 2, exact for every 16-bit x) and
    // summed in 32-bit lanes, which no squad can fill.
    static_assert(PLAYER_ATTRIBUTE_MORALE == PLAYER_ATTRIBUTE_FITNESS + 1 &&
                      PLAYER_ATTRIBUTE_REPUTATION == PLAYER_ATTRIBUTE_POTENTIAL + 1,
                  "the averaged attributes lie in pairs");
    // Loads two neighbouring 16-bit attributes as one 32-bit value. The copy through memcpy avoids
    // reading them through a pointer of the wrong type.
    const auto pair = [](const uint16_t* pw) {
        uint32_t dw;
        std::memcpy(&dw, pw, sizeof(dw));
        return _mm_cvtsi32_si128(static_cast<int>(dw));
    };
    __m128i wholeSums = _mm_setzero_si128();
    for (const CPlayerDatabase* p : m_lstPlayers.Items<CPlayerDatabase>()) {
        nSquadValue += p->m_dwValue;
        nWages += p->m_Contract.dwYearlyWage;
        nRating += p->m_byRating;
        // Puts the two pairs side by side, so the four low words are fitness, morale, potential
        // and reputation, in that order.
        const __m128i four = _mm_unpacklo_epi32(pair(&p->m_awAttributes[PLAYER_ATTRIBUTE_FITNESS]),
                                                pair(&p->m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL]));
        // For 9999: 9999 / 4 = 2499, 2499 * 5243 >> 16 = 199, and 199 / 2 = 99, the same as 9999 /
        // 100.
        const __m128i whole = _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(four, 2), _mm_set1_epi16(5243)), 1);
        // Interleaving with zeros widens each 16-bit result to 32 bits before it is added.
        wholeSums = _mm_add_epi32(wholeSums, _mm_unpacklo_epi16(whole, _mm_setzero_si128()));
        ++nPlayers;
    }
    alignas(16) uint32_t adwWhole[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(adwWhole), wholeSums);
    // The lanes come out in the order in which the pairs were put together above; swapping the
    // pairs there means swapping these lines.
    nFitness = adwWhole[0];
    nMorale = adwWhole[1];
    nPotential = adwWhole[2];
    nReputation = adwWhole[3];
#else
    // The plain version for machines without SSE2. It has to give the same numbers, so any new
    // attribute belongs in both.
    for (const CPlayerDatabase* p : m_lstPlayers.Items<CPlayerDatabase>()) {
        nSquadValue += p->m_dwValue;
        nWages += p->m_Contract.dwYearlyWage;
        nRating += p->m_byRating;
        nFitness += p->m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] / 100;
        nMorale += p->m_awAttributes[PLAYER_ATTRIBUTE_MORALE] / 100;
        nPotential += p->m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100;
        nReputation += p->m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION] / 100;
        ++nPlayers;
    }
#endif
    int64_t nYouthValue = 0;
    for (const CYouthDatabase* y : m_lstYouths.Items<CYouthDatabase>())
        nYouthValue += y->m_dwValue;
    // Added up in 64 bits and stored in 32, so the total has to stay below about 2.1 billion.
    m_nSquadValue = static_cast<int32_t>(nSquadValue);
    m_nYouthValue = static_cast<int32_t>(nYouthValue);
    // A club without players has averages of 0.
    const int n = nPlayers > 0 ? nPlayers : 1;
    m_nAverageWage = static_cast<int32_t>(nWages / n);
    // Integer division cuts off the fraction: ratings adding up to 1399 over 20 players give 69.
    m_byAverageRating = static_cast<uint8_t>(nRating / n);
    m_byAverageFitness = static_cast<uint8_t>(nFitness / n);
    m_byAverageMorale = static_cast<uint8_t>(nMorale / n);
    m_byAveragePotential = static_cast<uint8_t>(nPotential / n);
    m_byAverageReputation = static_cast<uint8_t>(nReputation / n);
}

// Group 0 holds the goalkeepers, 1 the defenders, 2 the midfielders and 3 the attackers. It relies
// on the tallies being up to date and changes nothing.
void CClubDatabase::LogSquadDiagnostics(int nLargeSquad) const
{
    const int nPlayers = m_lstPlayers.GetCount();
    // Below 18 counts as small, while the caller sets the upper mark. Load passes 20, so squads of
    // 18 to 20 are not mentioned for their size.
    if (nPlayers < 18)
        DebugLog(8, "Small Squad : Club ID (%3d) %s has %2d Players", m_wClubId, m_szShortName, nPlayers);
    if (nPlayers > nLargeSquad)
        DebugLog(8, "Large Squad : %s has %2d Players %d %d %d %d", m_szShortName, nPlayers, m_abyPlayersByGroup[0],
                 m_abyPlayersByGroup[1], m_abyPlayersByGroup[2], m_abyPlayersByGroup[3]);
    if (m_abyPlayersByGroup[0] == 0)
        DebugLog(8, "%s has no Goalkeepers", m_szName);
    if (m_abyPlayersByGroup[1] < 3)
        DebugLog(8, "%s has %d Defenders", m_szName, m_abyPlayersByGroup[1]);
    if (m_abyPlayersByGroup[2] < 3)
        DebugLog(8, "%s has %d Midfielders", m_szName, m_abyPlayersByGroup[2]);
    if (m_abyPlayersByGroup[3] < 3)
        DebugLog(8, "%s has %d Attackers", m_szName, m_abyPlayersByGroup[3]);
}

// ---- manager ----

CManagerDatabase* CClubDatabase::GetManager() const
{
    // Null stands for a vacancy, a missing handler or an identifier that the employed managers do
    // not include. Save treats the last case as an error, so the three are not the same to every
    // caller.
    if (m_wManagerId == 0 || !m_pDatabaseHandler)
        return nullptr;
    return m_pDatabaseHandler->Identifiers().GetEmployedManager(m_wManagerId);
}

// Without bNotify just the identifier changes, and the caller must keep the managers' own links
// right. With it, the old manager is released and the new one gets country, division and club.
// Passing 0 leaves the post vacant.
void CClubDatabase::SetManager(ID_MANAGER idManager, bool bNotify)
{
    if (bNotify) {
        // The old manager is looked up before the identifier is overwritten, as he could not be
        // found through the club afterwards. He is released only if he still points here.
        if (CManagerDatabase* pOld = GetManager(); pOld && pOld->m_pClub == this)
            pOld->SetClub(nullptr);
    }
    m_wManagerId = idManager;
    if (bNotify) {
        if (CManagerDatabase* pNew = GetManager()) {
            pNew->SetPlace(m_pCountry, m_pDivision, this);
        }
    }
}

int CClubDatabase::GetManagerTerm() const
{
    const CManagerDatabase* pManager = GetManager();
    // A club without a manager counts as having one rated 50.
    return pManager ? pManager->m_byRating : 50;
}

int CClubDatabase::GetGoalValue() const
{
    // A club outside any division uses rule 0. An unknown rule is logged and still passed on.
    const int nRule = m_pDivision ? m_pDivision->m_byGoalValueRule : 0;
    if (nRule != 0 && nRule != 1)
        DebugLog(0, "Undefined value for m_nGoalDiff in CClubDatabase::GetGoalValue");
    return CDivisionDatabase::GoalValueByRule(nRule, GetGoalsFor(), GetGoalsAgainst());
}

void CClubDatabase::PayCupFinalBonuses(uint8_t byEuropean)
{
    CClubCupRun(*this).PayCupFinalBonuses(byEuropean != 0);
}

void CClubDatabase::SetUp(const CLUBSETUP& setup)
{
    // Fills only what the setup describes. Names, people, lists and finances are left as they are.
    m_wClubId = setup.idClub;
    m_wHomeGroundId = setup.idGround;
    m_byReputation = setup.byReputation;
    m_bySupportLevel = setup.bySupportLevel;
    m_bySupportExtra = setup.bySupportExtra;
    m_byGroundOwnership = setup.byGroundOwnership;
    m_nFanConfidence = setup.nFanConfidence;
    m_nBoardConfidence = setup.nBoardConfidence;
    m_byFinancialStability = setup.byFinancialStability;
    m_byFormation = setup.byFormation;
    m_byPitchCondition = setup.byPitchCondition;
    // The kit bytes go into the attributes array, which must be at least as long as the kit in the
    // setup.
    std::copy(std::begin(setup.abyKit), std::end(setup.abyKit), m_abyAttributes);
    // The third byte of each coordinate carries the mark for a club with no place on the map.
    m_abyLatitude[2] = CLUB_NO_MAP_POSITION;
    m_abyLongitude[2] = CLUB_NO_MAP_POSITION;
}

void CClubDatabase::NoteMatchAttendance(int nAttendance, const CClubDatabase* pOpponent)
{
    // An unknown opponent is noted as identifier 0.
    const ID_CLUB idOpponent = pOpponent ? pOpponent->m_wClubId : 0;
    // The season's figures and the record ones follow the same rules, each against its own highest
    // and lowest.
    for (CLUBATTENDANCE* pRecord : {&m_SeasonAttendance, &m_RecordAttendance}) {
        if (nAttendance > pRecord->nHighest) {
            pRecord->nHighest = nAttendance;
            pRecord->wHighestOpponent = idOpponent;
        }
        // A lowest of 0 means that no match has been noted yet, so the first attendance sets both
        // ends.
        if (pRecord->nLowest == 0 || nAttendance < pRecord->nLowest) {
            pRecord->nLowest = nAttendance;
            pRecord->wLowestOpponent = idOpponent;
        }
    }
    // A running figure in which the newest match counts for half, not the mean of all matches:
    // 10000, 20000 and 30000 give 10000, then 15000, then 22500.
    m_SeasonAttendance.nAverage =
        m_SeasonAttendance.nAverage == 0 ? nAttendance : (m_SeasonAttendance.nAverage + nAttendance) / 2;
    m_RecordAttendance.nAverage = m_SeasonAttendance.nAverage;
}

void CClubDatabase::SetCupStatus(CUP_NUMBER byCup, int nRound, int nStage)
{
    CClubCupRun(*this).SetCupStatus(byCup, nRound, nStage);
}

void CClubDatabase::AddCupRoundPayment(const CUP* pCup)
{
    CClubCupRun(*this).AddCupRoundPayment(pCup);
}

// ---- transfers: the club's answers, done by its transfer desk ----

int CClubDatabase::NegotiateBuyTransfer(CBuyOfferDatabase* pOffer)
{
    return CClubTransferDesk(*this).NegotiateBuyTransfer(pOffer);
}

bool CClubDatabase::HasOpenTransferOffers() const
{
    // Uses the desk's const entry, because this method may not change the club, while the
    // negotiations build a desk on the changeable club.
    return CClubTransferDesk::For(*this).HasOpenTransferOffers();
}

int CClubDatabase::NegotiateLoanTransfer(CLoanOfferDatabase* pOffer, uint16_t* pwRefusalNews)
{
    return CClubTransferDesk(*this).NegotiateLoanTransfer(pOffer, pwRefusalNews);
}

bool CClubDatabase::NegotiateExtendLoanTransfer(CLoanOfferDatabase* pOffer)
{
    return CClubTransferDesk(*this).NegotiateExtendLoanTransfer(pOffer);
}
