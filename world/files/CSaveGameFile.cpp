// The human's part of a saved game: the 100-byte descriptor the load popup
// shows and the body with the whole record, a table of parts with a reader
// and a writer each. Records of the world are written as identifiers and
// found again after the .bin is loaded.
#include "world/files/CSaveGameFile.h"
#include "world/humans/CSaveGame.h"
#include "world/files/SaveGameSummary.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "common/TextField.h"
#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CWorldRecordFinder.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CShortlistEntry.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CScoutManager.h"
#include "world/humans/CTrainingManager.h"
#include "world/money/CHoardingsManager.h"
#include "world/money/CSponsorManager.h"

// Stores one human's record as a short descriptor and a binary body, and fills the record again
// from that body. Write and Read walk the same table of parts, so both meet the fields in one
// order, and most field groups share a template that runs in either direction. The first part
// links the club and the country, which the team sheet and the event history use later, so the
// order of the table is part of the format. World records travel as identifiers and are looked up
// through the human's database handler, which has to be set before a read. After the last part
// SettleAfterRead rebuilds what depends on several parts at once.
int SaveGameEventDataType(int nKind);

namespace {

// Sizes of the blocks that are copied whole, with no field by field reading. Each size serves the
// reader's allocation and the writer's copy alike, so changing one changes the file layout and the
// memory block together.
constexpr int kTransferReportBytes = 132;
constexpr int kLoanReportBytes = 36;
constexpr int kScoutQueryBytes = 24;
constexpr int kCampBookingBytes = 16;

// The bytes each record of the body's lists takes, which bound their counts.
constexpr uint64_t kTransactionBytes = 16;
// The sum of what BalanceFields handles: year 2, month 1, day 1, amount 4, balance 4, parameter 2
// and kind 2 make 16. A field added there has to be added here too, or the count check becomes too
// loose.
constexpr uint64_t kBalanceRecordBytes = 16;
// A player identifier and two values of four bytes each, as ReadSquadList takes them.
constexpr uint64_t kSquadEntryBytes = 12;
// Two dates of four bytes, then the club identifier and the status at four bytes each.
constexpr uint64_t kJobApplicationBytes = 16;
// Identifier 2 and padding 2, offer 4, two dates of 4, status 1 and padding 3 make 20.
constexpr uint64_t kNegotiationBytes = 20;
// Bounds the count of the event history; looser than an event's FILE_SIZE.
constexpr uint64_t kEventMinBytes = 10;
// A negotiation's identifier is padded to four bytes, its status to four.
constexpr size_t kNegotiationIdPadding = 2;
constexpr size_t kNegotiationStatusPadding = 3;
// A transaction's category is the low half of its word.
constexpr uint32_t kFinanceCategoryMask = 0xFFFF;

// What follows an event of the history, by SaveGameEventDataType.
enum {
    // The scout query and the camp booking are plain byte blocks, while the other three are
    // objects with their own Load and Save. ReadEventData and WriteEventHistory both switch on
    // these values, so a new kind needs a case in each of them.
    EVENTDATA_SCOUT_QUERY = 1,
    EVENTDATA_LOAN_OFFER = 2,
    EVENTDATA_BUY_OFFER = 3,
    EVENTDATA_CAMP_BOOKING = 4,
    EVENTDATA_COMPONENT_SCHEDULE = 5,
};

// A text field and a date by one name each way, for field lists read or
// written alike.
void TextField(CBinaryWriter& writer, const char* pszText, size_t nBytes)
{
    // The text cut to its field, then zeros; never more than a name field.
    char szField[SAVEGAME_NAME_BYTES];
    // Both directions agree on the width only up to SAVEGAME_NAME_BYTES. This side cuts a wider
    // field to the buffer, whereas the reading overload takes nBytes as given, so a wider field
    // would shift everything behind it.
    const size_t nField = nBytes < sizeof(szField) ? nBytes : sizeof(szField);
    CopyTextField(szField, nField, pszText);
    writer.WriteBytes(szField, nField);
}

// Reads a field of fixed width into pszText, which must have room for nBytes, and nBytes must be
// at least 1.
bool TextField(CBinaryReader& reader, char* pszText, size_t nBytes)
{
    if (!reader.ReadBytes(pszText, nBytes))
        return false;
    // The last byte is forced to zero so that a field filled to its end still gives a terminated
    // string: four bytes holding "ABCD" come back as "ABC".
    pszText[nBytes - 1] = '\0';
    return true;
}

// The formation's places, read or written alike.
template <class STREAM, class ENTRY>
void EntryFields(STREAM& stream, ENTRY (&aEntries)[SAVEGAME_LINEUP])
{
    // The array is taken by reference with its length, so a list of another size does not compile.
    // No count goes into the file: SAVEGAME_LINEUP itself fixes how many places are read.
    for (ENTRY& entry : aEntries) {
        stream.Field(entry.wX);
        stream.Field(entry.wY);
        stream.Field(entry.byOrder);
        stream.Field(entry.byExtra);
    }
}

// Four bytes: the year in two, then the month and the day in one each. The season diary stores its
// dates differently, as one whole value, so the two forms must not be mixed.
void DateField(CBinaryWriter& writer, const CDate& date)
{
    writer.WriteU16(static_cast<uint16_t>(date.GetYear()));
    writer.WriteU8(static_cast<uint8_t>(date.GetMonth()));
    writer.WriteU8(static_cast<uint8_t>(date.GetDay()));
}

void DateField(CBinaryReader& reader, CDate& date)
{
    uint16_t wYear = 0;
    uint8_t byMonth = 0, byDay = 0;
    reader.ReadU16(wYear);
    reader.ReadU8(byMonth);
    reader.ReadU8(byDay);
    // Packs the parts as CDate takes them, the year in the high 16 bits, the month in the next 8
    // and the day in the lowest 8. 14 March 2001 becomes 0x07D1030E: 0x07D1 is 2001, 0x03 the
    // month and 0x0E the day.
    date = CDate((static_cast<uint32_t>(wYear) << 16) | (byMonth << 8) | byDay);
}

// STREAM is the reader or the writer, and RECORD is const when writing. The order of the calls is
// the order in the file, so moving one changes the format in both directions at once.
template <class STREAM, class RECORD>
void BalanceFields(STREAM& stream, RECORD& record)
{
    stream.Field(record.wYear);
    stream.Field(record.byMonth);
    stream.Field(record.byDay);
    stream.Field(record.nAmount);
    stream.Field(record.nBalanceAfter);
    stream.Field(record.wParameter);
    stream.Field(record.wKind);
}

template <class STREAM, class APPLICATION>
void ApplicationFields(STREAM& stream, APPLICATION& application)
{
    // DateField is chosen by the type of the stream, so this one line reads the date with a
    // CBinaryReader and writes it with a CBinaryWriter.
    DateField(stream, application.Applied);
    DateField(stream, application.Decision);
    stream.Field(application.dwClubId);
    stream.Field(application.dwStatus);
}

template <class STREAM, class NEGOTIATION>
void NegotiationFields(STREAM& stream, NEGOTIATION& negotiation)
{
    stream.Field(negotiation.wStaffId);
    // The padding belongs to the record's 20 bytes. Without it the offer would be taken from two
    // bytes too early and the rest of the body would be misread.
    stream.Pad(kNegotiationIdPadding);
    stream.Field(negotiation.nOffer);
    DateField(stream, negotiation.Made);
    DateField(stream, negotiation.Decision);
    stream.Field(negotiation.byStatus);
    stream.Pad(kNegotiationStatusPadding);
}

bool ReadCount(CBinaryReader& reader, uint32_t& dwCount, uint64_t nMinBytesEach, const char* pszWhat)
{
    // The check comes before anything is allocated for the list. A damaged count of 1,000,000 for
    // records of 16 bytes would ask for 16,000,000 bytes, and it is refused here instead of
    // starting a million allocations.
    if (!reader.ReadU32(dwCount) || !reader.CheckCount(dwCount, nMinBytesEach)) {
        DebugLog(0, "[CSaveGame::Load] The count of %s is damaged", pszWhat);
        return false;
    }
    return true;
}

// A counted list: the count, bounded by what the stream holds, then
// readRecord() once a record; false from it ends the read.
template <typename ReadRecord>
bool ReadList(CBinaryReader& reader, uint64_t nMinBytesEach, const char* pszWhat, ReadRecord&& readRecord)
{
    uint32_t dwCount = 0;
    if (!ReadCount(reader, dwCount, nMinBytesEach, pszWhat))
        return false;
    // The first record that fails ends the loop. The records read before it stay where readRecord
    // put them.
    for (uint32_t i = 0; i < dwCount; ++i)
        if (!readRecord())
            return false;
    return true;
}

// Each record joins its list before readRecord(record) fills it, so that
// the list frees it however the read ends.
template <typename Record, typename ReadRecord>
bool ReadListInto(CBinaryReader& reader, CXList& list, uint64_t nMinBytesEach, const char* pszWhat,
                  ReadRecord&& readRecord)
{
    return ReadList(reader, nMinBytesEach, pszWhat, [&] {
        auto* p = new Record();
        list.AddTail(p);
        // A false result leaves the half-filled record in the list, so after a failed load the
        // list may end with an incomplete entry.
        return readRecord(*p);
    });
}

// For record types that can be made without arguments and that read themselves through Load. The
// result of Load decides whether the list goes on.
template <typename Record>
bool ReadRecords(CBinaryReader& reader, CXList& list, uint64_t nMinBytesEach, const char* pszWhat)
{
    return ReadListInto<Record>(reader, list, nMinBytesEach, pszWhat,
                                [&](Record& record) { return record.Load(reader); });
}

bool ReadByteBlocks(CBinaryReader& reader, CXList& list, size_t nBytes, const char* pszWhat)
{
    return ReadList(reader, nBytes, pszWhat, [&] {
        // The block is made with new[], so whoever empties the list has to release it with
        // delete[] and as bytes. It joins the list before it is read, for the same reason as in
        // ReadListInto.
        auto* p = new uint8_t[nBytes];
        list.AddTail(p);
        return reader.ReadBytes(p, nBytes);
    });
}

// What ReadList reads: the count, then writeRecord(record) for each.
template <typename Record, typename WriteRecord>
void WriteList(CBinaryWriter& writer, const CXList& list, WriteRecord&& writeRecord)
{
    // The count is taken from the list before the loop, so writeRecord has to write exactly one
    // record for each item. An item that cannot be written in full still needs its bytes, as
    // WriteSquadList does with -1 for an entry without a player.
    writer.WriteU32(static_cast<uint32_t>(list.GetCount()));
    for (const Record* p : list.Items<Record>())
        writeRecord(*p);
}

template <typename Record>
void WriteRecords(CBinaryWriter& writer, const CXList& list)
{
    WriteList<Record>(writer, list, [&](const Record& record) { record.Save(writer); });
}

void WriteByteBlocks(CBinaryWriter& writer, const CXList& list, size_t nBytes)
{
    // The list's items point to the first byte of a block. WriteList hands that byte over by
    // reference, and its address gives the whole block of nBytes back, so nBytes must be the size
    // the blocks were allocated with.
    WriteList<uint8_t>(writer, list, [&](const uint8_t& byFirst) { writer.WriteBytes(&byFirst, nBytes); });
}

// The data an event of the history carries, held by its record before it
// is read, so that the record frees it however the read ends.
bool ReadEventData(CBinaryReader& reader, EVENTHISTORYRECORD& record)
{
    // The file holds no type for the data: it follows from the event's own type. The event
    // therefore has to be loaded before this call.
    const int nType = SaveGameEventDataType(record.pEvent->GetType());
    switch (nType) {
    case EVENTDATA_SCOUT_QUERY:
    case EVENTDATA_CAMP_BOOKING: {
        // The two kinds differ only in their length, 24 or 16 bytes. Both are made with new[],
        // unlike the objects of the other cases, so the record has to be released according to its
        // kind.
        const size_t nBytes = nType == EVENTDATA_SCOUT_QUERY ? kScoutQueryBytes : kCampBookingBytes;
        auto* p = new uint8_t[nBytes];
        record.pData = p;
        return reader.ReadBytes(p, nBytes);
    }
    case EVENTDATA_LOAN_OFFER: {
        auto* p = new CLoanOfferDatabase();
        record.pData = p;
        return p->Load(reader);
    }
    case EVENTDATA_BUY_OFFER: {
        auto* p = new CBuyOfferDatabase();
        record.pData = p;
        return p->Load(reader);
    }
    case EVENTDATA_COMPONENT_SCHEDULE: {
        auto* p = new CComponentScheduleDatabase();
        record.pData = p;
        return p->Load(reader, nullptr);
    }
    default:
        // An event of another type carries no data. Nothing is read and pData is left as it was,
        // which matches the default case of WriteEventHistory.
        return true;
    }
}

}  // namespace

// The parts in file order. The first whose reader fails ends the read.
const CSaveGameFile::PART CSaveGameFile::s_aParts[] = {
    {&CSaveGameFile::ReadBoardAndPost, &CSaveGameFile::WriteBoardAndPost},
    {&CSaveGameFile::ReadTeamSheet, &CSaveGameFile::WriteTeamSheet},
    {&CSaveGameFile::ReadSeasonDiary, &CSaveGameFile::WriteSeasonDiary},
    {&CSaveGameFile::ReadOfferLists, &CSaveGameFile::WriteOfferLists},
    {&CSaveGameFile::ReadNewsAndShortlist, &CSaveGameFile::WriteNewsAndShortlist},
    {&CSaveGameFile::ReadClubRunning, &CSaveGameFile::WriteClubRunning},
    {&CSaveGameFile::ReadFinance, &CSaveGameFile::WriteFinancePart},
    {&CSaveGameFile::ReadScoutsAndSavings, &CSaveGameFile::WriteScoutsAndSavings},
    {&CSaveGameFile::ReadTrainingAndSponsors, &CSaveGameFile::WriteTrainingAndSponsors},
    {&CSaveGameFile::ReadSquadList, &CSaveGameFile::WriteSquadList},
    {&CSaveGameFile::ReadJobApplications, &CSaveGameFile::WriteJobApplications},
    {&CSaveGameFile::ReadStaffNegotiations, &CSaveGameFile::WriteStaffNegotiations},
    {&CSaveGameFile::ReadSquadOptions, &CSaveGameFile::WriteSquadOptions},
    {&CSaveGameFile::ReadEventHistory, &CSaveGameFile::WriteEventHistory},
    {&CSaveGameFile::ReadClosingFields, &CSaveGameFile::WriteClosingFields},
};

// Writes the months, the seasons and then the counted list of transactions. It is also reached
// through CSaveGame::WriteFinance with a writer of the caller's choice, which is why it reports
// its own success, unlike the writers in the table.
bool CSaveGameFile::WriteFinance(const CSaveGame& human, CBinaryWriter& writer)
{
    for (const FINANCEENTRY& entry : human.m_aMonthFinance) {
        writer.WriteI32(entry.nIncome);
        writer.WriteI32(entry.nExpense);
    }
    for (const FINANCEENTRY& entry : human.m_aSeasonFinance) {
        writer.WriteI32(entry.nIncome);
        writer.WriteI32(entry.nExpense);
    }
    // Sixteen bytes a transaction, matching kTransactionBytes. ReadFinance repeats this order by
    // hand, so a change here has to be made there as well.
    WriteList<FINANCETRANSACTION>(writer, human.m_lstTransactions, [&](const FINANCETRANSACTION& transaction) {
        writer.WriteI32(transaction.nIncome);
        writer.WriteI32(transaction.nExpense);
        writer.WriteU32(transaction.dwCategory);
        writer.WriteU32(transaction.dwParameter);
    });
    return !writer.Failed();
}

// Writes the summary fields in a fixed order and at fixed widths. Besides the three text fields
// they take 27 bytes, and the text widths supply the rest. A human without a club, a country or a
// database handler still gives a descriptor of full length, with empty texts and zeros in the
// missing places.
bool CSaveGameFile::WriteDescriptor(const CSaveGame& human, FILE* pFile)
{
    if (!pFile)
        return false;
    CBinaryWriter writer(pFile);
    writer.WriteU16(SAVEGAME_DESCRIPTOR_MAGIC);
    writer.WriteU8(SAVEGAME_DESCRIPTOR_MARK);
    // A zero byte after the mark, so that the texts begin at the fifth byte.
    writer.WriteU8(0);
    const CManagerDatabase* pManager =
        human.m_pDatabaseHandler ? human.m_pDatabaseHandler->GetManagerFromID(human.m_idManager) : nullptr;
    // The manager's short name is preferred, and the surname typed into the human's own record
    // stands in when there is no handler or the identifier finds no manager.
    TextField(writer, pManager ? pManager->GetShortName() : human.m_szSurname, SAVEGAME_SUMMARY_MANAGER_BYTES);
    TextField(writer, human.m_pClub ? human.m_pClub->GetName() : "", SAVEGAME_SUMMARY_CLUB_BYTES);
    TextField(writer, human.m_pClub && human.m_pClub->m_pDivision ? human.m_pClub->m_pDivision->GetName() : "",
              SAVEGAME_SUMMARY_DIVISION_BYTES);
    writer.WriteU8(human.m_pClub ? human.m_pClub->m_byLeaguePosition : 0);
    // Matches played at home and away are added: 9 at home and 8 away are stored as 17.
    writer.WriteU8(human.m_pClub
                       ? static_cast<uint8_t>(human.m_pClub->m_HomeRow.byPlayed + human.m_pClub->m_AwayRow.byPlayed)
                       : 0);
    writer.WriteU8(human.m_pClub ? human.m_pClub->m_byPoints : 0);
    // Two dates follow in the same form, day, month and year: first the day in the game, then the
    // computer's local day at the time of saving.
    const CDate game = human.m_pDatabaseHandler ? human.m_pDatabaseHandler->GetGameDate() : CDate();
    writer.WriteU8(static_cast<uint8_t>(game.GetDay()));
    writer.WriteU8(static_cast<uint8_t>(game.GetMonth()));
    writer.WriteU16(static_cast<uint16_t>(game.GetYear()));
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    writer.WriteU8(static_cast<uint8_t>(local.tm_mday));
    // The C library counts months from 0 and years from 1900, so December 1999 arrives as 11 and
    // 99 and is stored as 12 and 1999.
    writer.WriteU8(static_cast<uint8_t>(local.tm_mon + 1));
    writer.WriteU16(static_cast<uint16_t>(local.tm_year + 1900));
    // The country's identifier takes four bytes here but one byte in the body, where
    // WriteBoardAndPost stores it.
    writer.WriteU32(human.m_pCountry ? human.m_pCountry->GetID() : 0);
    writer.WriteU32(pManager ? pManager->m_byNationality : 0);
    writer.WriteI32(human.m_pClub ? human.m_pClub->m_nBankBalance : 0);
    return !writer.Failed();
}

bool CSaveGameFile::Write(const CSaveGame& human, FILE* pFile)
{
    if (!pFile)
        return false;
    CBinaryWriter writer(pFile);
    // The parts' writers return nothing. Whether any write went wrong is asked once from the
    // writer, after the last part.
    for (const PART& part : s_aParts)
        part.pWrite(human, writer);
    return !writer.Failed();
}

// Fills the human in place, without a copy to fall back on. When it returns false the record may
// hold some parts from the file and others as they were before, so the caller should not go on
// playing with it.
bool CSaveGameFile::Read(CSaveGame& human, FILE* pFile)
{
    if (!pFile)
        return false;
    CBinaryReader reader(pFile);
    // The second question is needed because several parts, such as ReadTeamSheet and
    // ReadSquadOptions, return true without asking whether their bytes were there.
    const bool bOk = ReadBody(human, reader) && !reader.Failed();
    if (!bOk)
        DebugLog(0, "[CSaveGame::Load] The human's record is cut short or damaged");
    return bOk;
}

bool CSaveGameFile::ReadBody(CSaveGame& human, CBinaryReader& reader)
{
    for (const PART& part : s_aParts)
        if (!part.pRead(human, reader))
            return false;
    // Reached only when each part has reported success, because the settling uses fields from
    // several of them: the formation's name comes from the season diary and its blocks from the
    // team sheet.
    SettleAfterRead(human);
    return true;
}

// The board's and the bank's requests, read or written alike; the club and
// country follow as identifiers.
template <class STREAM, class HUMAN>
void CSaveGameFile::BoardAndPostFields(STREAM& stream, HUMAN& human)
{
    // With a reader, Field fills the member, and with a writer it stores it. One list for both
    // keeps the two sides in step, and the order of the lines is the order in the file.
    stream.Field(human.m_byQualification);
    stream.Field(human.m_byResign);
    stream.Field(human.m_byBoardRequest);
    stream.Field(human.m_byBoardPending);
    stream.Field(human.m_nCompensation);
    stream.Field(human.m_wLeaveReason);
    stream.Field(human.m_nLoanRequest);
    stream.Field(human.m_nLoanRequest2);
    stream.Field(human.m_nLoanFee);
    stream.Field(human.m_wLoanInterest);
    stream.Field(human.m_byLoanTerm);
    stream.Field(human.m_byLoanKind);
    stream.Field(human.m_nOverdraftRequest);
    stream.Field(human.m_nOverdraftFee);
    stream.Field(human.m_byOverdraftTerm);
    stream.Field(human.m_byOverdraftKind);
    stream.Field(human.m_byRefusals);
    stream.Field(human.m_byDaysInRed);
}

bool CSaveGameFile::ReadBoardAndPost(CSaveGame& human, CBinaryReader& reader)
{
    BoardAndPostFields(reader, human);
    uint16_t wClub = 0;
    uint8_t byCountry = 0;
    reader.ReadU16(wClub);
    reader.ReadU16(human.m_idManager);
    reader.ReadU8(byCountry);
    // Asked before the lookups, so that identifiers from a stream that has run out are not taken
    // for a real answer such as "no club".
    if (reader.Failed())
        return false;
    CDatabaseHandler* pRoot = human.m_pDatabaseHandler;
    // Identifier 0 stands for no club, as the writer stores it. A club that is named but not found
    // fails the load, and that includes a human without a database handler. A country that is not
    // found is accepted as null.
    human.m_pClub = wClub && pRoot ? pRoot->GetClubFromID(wClub) : nullptr;
    human.m_pCountry = pRoot ? pRoot->GetCountryFromID(byCountry) : nullptr;
    if (wClub && !human.m_pClub) {
        DebugLog(0, "[CSaveGame::Load] Club %u is not in the world", wClub);
        return false;
    }
    return true;
}

void CSaveGameFile::WriteBoardAndPost(const CSaveGame& human, CBinaryWriter& writer)
{
    BoardAndPostFields(writer, human);
    writer.WriteU16(human.m_pClub ? human.m_pClub->GetID() : 0);
    writer.WriteU16(human.m_idManager);
    writer.WriteU8(human.m_pCountry ? human.m_pCountry->GetID() : 0);
}

// The sheet names players of the club; a human without a club keeps none.
bool CSaveGameFile::ReadTeamSheet(CSaveGame& human, CBinaryReader& reader)
{
    CDatabaseHandler* pRoot = human.m_pDatabaseHandler;
    const auto readPlayer = [&]() -> CPlayerDatabase* {
        int32_t nId = -1;
        reader.ReadI32(nId);
        // The identifier is taken from the stream before the club is considered, so an unemployed
        // human's file is read to the same length. -1 is the writer's mark for an empty place and
        // is not looked up.
        return human.m_pClub && nId != -1 && pRoot ? pRoot->GetPlayerFromID(static_cast<ID_PLAYER>(nId)) : nullptr;
    };
    for (CPlayerDatabase*& pPlace : human.m_apTeamSheet)
        pPlace = readPlayer();
    for (CPlayerDatabase*& pPlace : human.m_apSetPieces)
        pPlace = readPlayer();
    // From here to the end the order must match WriteTeamSheet line by line: instructions, the
    // modified flag, the human's own formation with its blocks, then the saved entries and the
    // working blocks.
    reader.ReadBytes(human.m_abyInstructions, sizeof(human.m_abyInstructions));
    reader.ReadU8(human.m_byModified);
    EntryFields(reader, human.m_OwnFormation.aEntries);
    // The writer stores the name's bytes as they stand, with the same width. Reading it as a text
    // field adds the terminator in case the file has none.
    TextField(reader, human.m_OwnFormation.szName, FORMATION_NAME_BYTES);
    reader.ReadU8(human.m_OwnFormation.byShipped);
    reader.ReadU8(human.m_OwnFormation.byExtra);
    for (POSITIONBLOCK& block : human.m_aOwnBlocks)
        CSaveGame::ReadPositionBlock(reader, block);
    EntryFields(reader, human.m_aSavedEntries);
    for (POSITIONBLOCK& block : human.m_aWorkingBlocks)
        CSaveGame::ReadPositionBlock(reader, block);
    // No check for missing bytes is made here. ReadSeasonDiary comes next in the table and asks
    // the reader at its end.
    return true;
}

void CSaveGameFile::WriteTeamSheet(const CSaveGame& human, CBinaryWriter& writer)
{
    for (const CPlayerDatabase* pPlayer : human.m_apTeamSheet)
        writer.WriteI32(pPlayer ? static_cast<int32_t>(pPlayer->m_idPerson) : -1);
    // The set-piece takers use the same form as the sheet, one identifier a place with -1 for
    // nobody, so readPlayer serves both arrays.
    for (const CPlayerDatabase* pPlayer : human.m_apSetPieces)
        writer.WriteI32(pPlayer ? static_cast<int32_t>(pPlayer->m_idPerson) : -1);
    writer.WriteBytes(human.m_abyInstructions, sizeof(human.m_abyInstructions));
    writer.WriteU8(human.m_byModified);
    EntryFields(writer, human.m_OwnFormation.aEntries);
    writer.WriteBytes(human.m_OwnFormation.szName, FORMATION_NAME_BYTES);
    writer.WriteU8(human.m_OwnFormation.byShipped);
    writer.WriteU8(human.m_OwnFormation.byExtra);
    for (const POSITIONBLOCK& block : human.m_aOwnBlocks)
        CSaveGame::WritePositionBlock(writer, block);
    EntryFields(writer, human.m_aSavedEntries);
    for (const POSITIONBLOCK& block : human.m_aWorkingBlocks)
        CSaveGame::WritePositionBlock(writer, block);
}

bool CSaveGameFile::ReadSeasonDiary(CSaveGame& human, CBinaryReader& reader)
{
    // Each date here is one 32-bit value, the one GetValue gives and the CDate constructor takes
    // back, and not the separate parts of DateField.
    uint32_t dw = 0;
    reader.ReadU32(dw);
    human.m_SeasonStart = CDate(dw);
    reader.ReadU32(dw);
    human.m_SeasonEnd = CDate(dw);
    for (CDate& date : human.m_aMarketVisits) {
        reader.ReadU32(dw);
        date = CDate(dw);
    }
    for (CDate& date : human.m_aReminders) {
        reader.ReadU32(dw);
        date = CDate(dw);
    }
    reader.ReadU32(human.m_dwWeeksInSeason);
    for (int8_t& n : human.m_anAlerts)
        reader.ReadI8(n);
    reader.ReadBytes(human.m_abySeasonBytes, sizeof(human.m_abySeasonBytes));
    TextField(reader, human.m_szFormationName, SAVEGAME_NAME_BYTES);
    TextField(reader, human.m_szFreeKickSet, SAVEGAME_NAME_BYTES);
    // This answers for the team sheet as well, whose reader leaves the question open.
    return !reader.Failed();
}

void CSaveGameFile::WriteSeasonDiary(const CSaveGame& human, CBinaryWriter& writer)
{
    writer.WriteU32(human.m_SeasonStart.GetValue());
    writer.WriteU32(human.m_SeasonEnd.GetValue());
    for (const CDate& date : human.m_aMarketVisits)
        writer.WriteU32(date.GetValue());
    for (const CDate& date : human.m_aReminders)
        writer.WriteU32(date.GetValue());
    writer.WriteU32(human.m_dwWeeksInSeason);
    // The alerts are signed bytes and go through the signed calls in both directions. Their number
    // is fixed by the array and is not in the file.
    for (int8_t n : human.m_anAlerts)
        writer.WriteI8(n);
    writer.WriteBytes(human.m_abySeasonBytes, sizeof(human.m_abySeasonBytes));
    TextField(writer, human.m_szFormationName, SAVEGAME_NAME_BYTES);
    TextField(writer, human.m_szFreeKickSet, SAVEGAME_NAME_BYTES);
}

bool CSaveGameFile::ReadOfferLists(CSaveGame& human, CBinaryReader& reader)
{
    // The four lists stand in the file one after another, each with its own count, and the &&
    // stops at the first that is damaged. The reports are raw blocks, while the offers read
    // themselves through Load.
    return ReadByteBlocks(reader, human.m_lstTransferReports, kTransferReportBytes, "transfer reports") &&
           ReadByteBlocks(reader, human.m_lstLoanReports, kLoanReportBytes, "loan reports") &&
           ReadRecords<CBuyOfferDatabase>(reader, human.m_lstBuyOffers, CBuyOfferDatabase::FILE_SIZE, "buy offers") &&
           ReadRecords<CLoanOfferDatabase>(reader, human.m_lstLoanOffers, CLoanOfferDatabase::FILE_SIZE, "loan offers");
}

void CSaveGameFile::WriteOfferLists(const CSaveGame& human, CBinaryWriter& writer)
{
    WriteByteBlocks(writer, human.m_lstTransferReports, kTransferReportBytes);
    WriteByteBlocks(writer, human.m_lstLoanReports, kLoanReportBytes);
    WriteRecords<CBuyOfferDatabase>(writer, human.m_lstBuyOffers);
    WriteRecords<CLoanOfferDatabase>(writer, human.m_lstLoanOffers);
}

bool CSaveGameFile::ReadNewsAndShortlist(CSaveGame& human, CBinaryReader& reader)
{
    if (const CDatabaseHandler* pRoot = human.m_pDatabaseHandler) {
        // The finder lets the news link its items to records of the world while it loads. Without
        // a database handler there is nothing to search, and the news is given null.
        const CWorldRecordFinder finder(*pRoot);
        if (!human.m_pNews->Load(reader, &finder))
            return false;
    } else if (!human.m_pNews->Load(reader, nullptr))
        return false;
    // The status bytes lie between the news and the shortlist, so they have to be read before the
    // shortlist's count.
    reader.ReadBytes(human.m_abyStatus, sizeof(human.m_abyStatus));
    return ReadRecords<CShortlistEntry>(reader, human.m_lstShortlist, CShortlistEntry::FILE_SIZE, "shortlist entries");
}

void CSaveGameFile::WriteNewsAndShortlist(const CSaveGame& human, CBinaryWriter& writer)
{
    human.m_pNews->Save(writer);
    writer.WriteBytes(human.m_abyStatus, sizeof(human.m_abyStatus));
    WriteRecords<CShortlistEntry>(writer, human.m_lstShortlist);
}

template <class STREAM, class HUMAN>
void CSaveGameFile::ClubRunningFields(STREAM& stream, HUMAN& human)
{
    // Shared by ReadClubRunning and WriteClubRunning. The arrays go as raw bytes with sizeof of
    // the member, so changing the size of one moves every field behind it in the file.
    stream.Field(human.m_byObjectiveType);
    stream.Field(human.m_byObjectiveCountdown);
    stream.Field(human.m_byScenario);
    stream.Field(human.m_byScenarioValue);
    stream.Bytes(human.m_abyStandPrices, sizeof(human.m_abyStandPrices));
    stream.Field(human.m_anAttendanceTrend[0]);
    stream.Field(human.m_anAttendanceTrend[1]);
    stream.Bytes(human.m_abyDelegation, sizeof(human.m_abyDelegation));
}

bool CSaveGameFile::ReadClubRunning(CSaveGame& human, CBinaryReader& reader)
{
    ClubRunningFields(reader, human);
    // A short read is not reported here; ReadFinance follows and stops when it cannot read its
    // count.
    return true;
}

void CSaveGameFile::WriteClubRunning(const CSaveGame& human, CBinaryWriter& writer)
{
    ClubRunningFields(writer, human);
}

// What WriteFinance writes; a transaction of no known category is refused.
bool CSaveGameFile::ReadFinance(CSaveGame& human, CBinaryReader& reader)
{
    // The month and season tables have no count in the file. The sizes of the two arrays fix how
    // many pairs of income and expense are read.
    for (FINANCEENTRY& entry : human.m_aMonthFinance) {
        reader.ReadI32(entry.nIncome);
        reader.ReadI32(entry.nExpense);
    }
    for (FINANCEENTRY& entry : human.m_aSeasonFinance) {
        reader.ReadI32(entry.nIncome);
        reader.ReadI32(entry.nExpense);
    }
    return ReadListInto<FINANCETRANSACTION>(
        reader, human.m_lstTransactions, kTransactionBytes, "transactions", [&](FINANCETRANSACTION& transaction) {
            reader.ReadI32(transaction.nIncome);
            reader.ReadI32(transaction.nExpense);
            reader.ReadU32(transaction.dwCategory);
            reader.ReadU32(transaction.dwParameter);
            // Only the low 16 bits name the category, so they are compared without the high half:
            // 0x00020003 is judged as category 3, not as 131075. An unknown category fails the
            // whole load and is not just skipped.
            if ((transaction.dwCategory & kFinanceCategoryMask) >= FINANCE_CATEGORIES) {
                DebugLog(0, "[CSaveGame::Load] Finance category %u is not known", transaction.dwCategory);
                return false;
            }
            return true;
        });
}

void CSaveGameFile::WriteFinancePart(const CSaveGame& human, CBinaryWriter& writer)
{
    // The result is dropped because CSaveGameFile::Write asks the same writer for failures after
    // the last part.
    WriteFinance(human, writer);
}

bool CSaveGameFile::ReadScoutsAndSavings(CSaveGame& human, CBinaryReader& reader)
{
    if (!human.m_pScouts->Load(reader))
        return false;
    reader.ReadI32(human.m_nSavings);
    reader.ReadI32(human.m_nSavingsAtClose);
    const bool bRead = ReadListInto<BALANCERECORD>(reader, human.m_lstBalanceRecords, kBalanceRecordBytes,
                                                   "balance records", [&](BALANCERECORD& record) {
                                                       BalanceFields(reader, record);
                                                       return true;
                                                   });
    // The tickets come after the list, so their place is known only once the whole list has been
    // read.
    if (!bRead)
        return false;
    reader.ReadBytes(human.m_abyTickets, sizeof(human.m_abyTickets));
    return true;
}

void CSaveGameFile::WriteScoutsAndSavings(const CSaveGame& human, CBinaryWriter& writer)
{
    human.m_pScouts->Save(writer);
    writer.WriteI32(human.m_nSavings);
    writer.WriteI32(human.m_nSavingsAtClose);
    WriteList<BALANCERECORD>(writer, human.m_lstBalanceRecords,
                             [&](const BALANCERECORD& record) { BalanceFields(writer, record); });
    writer.WriteBytes(human.m_abyTickets, sizeof(human.m_abyTickets));
}

// The training, the scrapbook, the notices, the sponsors and the hoardings.
bool CSaveGameFile::ReadTrainingAndSponsors(CSaveGame& human, CBinaryReader& reader)
{
    if (!human.m_pTraining->Load(reader))
        return false;
    // The order is that of WriteTrainingAndSponsors, and the first part that fails keeps those
    // after it from reading at a wrong place.
    if (!human.m_pScrapbook->Load(reader) || !human.m_pNotices->Load(reader) || !human.m_pSponsors->Load(reader) ||
        !human.m_pHoardings->Load(reader))
        return false;
    // The scrapbook is first read without links, and its pointers are set afterwards, whereas the
    // other news list gets its finder during Load. Without a handler SetupPointers is still
    // called, with null.
    if (const CDatabaseHandler* pRoot = human.m_pDatabaseHandler) {
        const CWorldRecordFinder finder(*pRoot);
        human.m_pScrapbook->SetupPointers(&finder);
    } else
        human.m_pScrapbook->SetupPointers(nullptr);
    return true;
}

void CSaveGameFile::WriteTrainingAndSponsors(const CSaveGame& human, CBinaryWriter& writer)
{
    human.m_pTraining->Save(writer);
    human.m_pScrapbook->Save(writer);
    human.m_pNotices->Save(writer);
    human.m_pSponsors->Save(writer);
    human.m_pHoardings->Save(writer);
}

bool CSaveGameFile::ReadSquadList(CSaveGame& human, CBinaryReader& reader)
{
    CDatabaseHandler* pRoot = human.m_pDatabaseHandler;
    // Uses ReadList and not ReadListInto, because an entry may be dropped and so must not join the
    // list before it is known. All 12 bytes are read first, which keeps the next entry in place:
    // of 25 entries with one player gone, 25 are read and 24 are kept.
    return ReadList(reader, kSquadEntryBytes, "squad entries", [&] {
        int32_t nId = -1;
        SQUADENTRY entry;
        reader.ReadI32(nId);
        reader.ReadI32(entry.nValue1);
        reader.ReadI32(entry.nValue2);
        entry.pPlayer = nId != -1 && pRoot ? pRoot->GetPlayerFromID(static_cast<ID_PLAYER>(nId)) : nullptr;
        // A player who has gone from the world leaves no entry behind.
        if (entry.pPlayer)
            human.m_lstSquad.AddTail(new SQUADENTRY(entry));
        return true;
    });
}

void CSaveGameFile::WriteSquadList(const CSaveGame& human, CBinaryWriter& writer)
{
    WriteList<SQUADENTRY>(writer, human.m_lstSquad, [&](const SQUADENTRY& entry) {
        // An entry without a player is written with -1 and not left out, so that the number of
        // records agrees with the count. The reader drops it again.
        writer.WriteI32(entry.pPlayer ? static_cast<int32_t>(entry.pPlayer->m_idPerson) : -1);
        writer.WriteI32(entry.nValue1);
        writer.WriteI32(entry.nValue2);
    });
}

bool CSaveGameFile::ReadJobApplications(CSaveGame& human, CBinaryReader& reader)
{
    return ReadListInto<JOBAPPLICATION>(reader, human.m_lstJobApplications, kJobApplicationBytes, "job applications",
                                        [&](JOBAPPLICATION& application) {
                                            // ApplicationFields gives no result, so the lambda
                                            // returns true. Missing bytes show up in the reader's
                                            // state, which later parts and Read ask for.
                                            ApplicationFields(reader, application);
                                            return true;
                                        });
}

void CSaveGameFile::WriteJobApplications(const CSaveGame& human, CBinaryWriter& writer)
{
    WriteList<JOBAPPLICATION>(writer, human.m_lstJobApplications,
                              [&](const JOBAPPLICATION& application) { ApplicationFields(writer, application); });
}

bool CSaveGameFile::ReadStaffNegotiations(CSaveGame& human, CBinaryReader& reader)
{
    return ReadListInto<STAFFNEGOTIATION>(reader, human.m_lstNegotiations, kNegotiationBytes, "staff negotiations",
                                          [&](STAFFNEGOTIATION& negotiation) {
                                              NegotiationFields(reader, negotiation);
                                              return true;
                                          });
}

void CSaveGameFile::WriteStaffNegotiations(const CSaveGame& human, CBinaryWriter& writer)
{
    // NegotiationFields writes the padding too, so each record fills the 20 bytes by which the
    // reader bounds its count.
    WriteList<STAFFNEGOTIATION>(writer, human.m_lstNegotiations,
                                [&](const STAFFNEGOTIATION& negotiation) { NegotiationFields(writer, negotiation); });
}

// Both flags are kept as 0 or 1, whatever the file holds.
bool CSaveGameFile::ReadSquadOptions(CSaveGame& human, CBinaryReader& reader)
{
    reader.ReadU8(human.m_byAutomaticSquadNumbers);
    // A stored 7 becomes 1 and 0 stays 0, so code that compares the flag with 1 works after a
    // load.
    human.m_byAutomaticSquadNumbers = human.m_byAutomaticSquadNumbers ? 1 : 0;
    reader.ReadBytes(human.m_abyPenaltyOrder, sizeof(human.m_abyPenaltyOrder));
    reader.ReadU8(human.m_bySheetLeftToClub);
    human.m_bySheetLeftToClub = human.m_bySheetLeftToClub ? 1 : 0;
    return true;
}

void CSaveGameFile::WriteSquadOptions(const CSaveGame& human, CBinaryWriter& writer)
{
    writer.WriteU8(human.m_byAutomaticSquadNumbers);
    writer.WriteBytes(human.m_abyPenaltyOrder, sizeof(human.m_abyPenaltyOrder));
    writer.WriteU8(human.m_bySheetLeftToClub);
}

bool CSaveGameFile::ReadEventHistory(CSaveGame& human, CBinaryReader& reader)
{
    return ReadList(reader, kEventMinBytes, "event history records", [&] {
        auto* pRecord = new EVENTHISTORYRECORD;
        pRecord->pEvent = new CEventsDatabase();
        // The record and its event are in the list before either is read, so a failure below
        // leaves nothing outside it.
        human.m_lstEventHistory.AddTail(pRecord);
        // The order of the two calls matters: ReadEventData asks the event for its type, which is
        // known only after Load. The country comes from ReadBoardAndPost and may be null.
        return pRecord->pEvent->Load(reader, human.m_pCountry) && ReadEventData(reader, *pRecord);
    });
}

void CSaveGameFile::WriteEventHistory(const CSaveGame& human, CBinaryWriter& writer)
{
    WriteList<EVENTHISTORYRECORD>(writer, human.m_lstEventHistory, [&](const EVENTHISTORYRECORD& record) {
        record.pEvent->Save(writer);
        // The casts below rest on this type alone, so pData has to point to the matching block or
        // object for each of the five kinds. The reader finds the kind in the same way, from the
        // event just written.
        switch (SaveGameEventDataType(record.pEvent->GetType())) {
        case EVENTDATA_SCOUT_QUERY:
            writer.WriteBytes(record.pData, kScoutQueryBytes);
            break;
        case EVENTDATA_LOAN_OFFER:
            static_cast<const CLoanOfferDatabase*>(record.pData)->Save(writer);
            break;
        case EVENTDATA_BUY_OFFER:
            static_cast<const CBuyOfferDatabase*>(record.pData)->Save(writer);
            break;
        case EVENTDATA_CAMP_BOOKING:
            writer.WriteBytes(record.pData, kCampBookingBytes);
            break;
        case EVENTDATA_COMPONENT_SCHEDULE:
            static_cast<const CComponentScheduleDatabase*>(record.pData)->Save(writer);
            break;
        default:
            break;
        }
    });
}

template <class STREAM, class HUMAN>
void CSaveGameFile::ClosingFields(STREAM& stream, HUMAN& human)
{
    stream.Bytes(human.m_abyFormationBytes, sizeof(human.m_abyFormationBytes));
    stream.Field(human.m_dwHandOverValue);
    stream.Field(human.m_byHandOver);
    // The overload of TextField follows the stream, so the names are cut and zero-filled when
    // writing and terminated when reading.
    TextField(stream, human.m_szFirstName, SAVEGAME_NAME_BYTES);
    TextField(stream, human.m_szSurname, SAVEGAME_NAME_BYTES);
    stream.Bytes(human.m_abyHelpSeen, sizeof(human.m_abyHelpSeen));
}

bool CSaveGameFile::ReadClosingFields(CSaveGame& human, CBinaryReader& reader)
{
    ClosingFields(reader, human);
    // The last check of the table: a body that ends too early is refused before SettleAfterRead
    // works on it.
    return !reader.Failed();
}

void CSaveGameFile::WriteClosingFields(const CSaveGame& human, CBinaryWriter& writer)
{
    ClosingFields(writer, human);
}

void CSaveGameFile::SettleAfterRead(CSaveGame& human)
{
    // The formation: a shipped or saved file of that name, the human's own,
    // or 4-4-2 when the file has gone.
    // Only the entries come from the file: the saved blocks are the human's.
    POSITIONBLOCK aBlocks[SAVEGAME_LINEUP];
    // LoadTactics is about to fill the working formation from a tactics file, so the blocks read
    // from the saved game are put aside here and copied back afterwards.
    std::copy(std::begin(human.m_aWorkingBlocks), std::end(human.m_aWorkingBlocks), aBlocks);
    if (human.IsCustomFormationInUse()) {
        // The custom formation has no file: its record holds the places.
        std::copy(std::begin(human.m_OwnFormation.aEntries), std::end(human.m_OwnFormation.aEntries),
                  human.m_aWorkingEntries);
    } else if (human.m_szFormationName[0] && !human.LoadTactics(human.m_szFormationName, false) &&
               !human.LoadTactics(human.m_szFormationName, true)) {
        // Reached when a name is set and neither form of LoadTactics finds it. The name is
        // replaced as well as the places, so that the record does not go on naming a formation it
        // is not using. An empty name skips all of this and keeps the entries as they are.
        std::snprintf(human.m_szFormationName, sizeof(human.m_szFormationName), "%s", "4-4-2");
        human.LoadTactics(human.m_szFormationName, true);
    }
    // Done for all the cases above, including the custom formation, where the copy changes
    // nothing.
    std::copy(std::begin(aBlocks), std::end(aBlocks), human.m_aWorkingBlocks);
    if (!human.m_pClub)
        std::fill(std::begin(human.m_apTeamSheet), std::end(human.m_apTeamSheet), nullptr);
    // These two run on the finished record, after the club, the country and the formation are in
    // place. A load that fails part way does not reach them.
    human.LinkManagerNames();
    human.UpdateNextFixture();
}

// ---- the record's own entry points ----

bool CSaveGame::WriteFinance(CBinaryWriter& writer) const
{
    return CSaveGameFile::WriteFinance(*this, writer);
}

bool CSaveGame::WriteSaveDescriptor(FILE* pFile) const
{
    return CSaveGameFile::WriteDescriptor(*this, pFile);
}

bool CSaveGame::Save(FILE* pFile) const
{
    // Writes the body alone. The descriptor is a separate call, WriteSaveDescriptor, and the
    // caller decides where each goes.
    return CSaveGameFile::Write(*this, pFile);
}

bool CSaveGame::Load(FILE* pFile)
{
    // The file has to stand at the first byte of the body, since the descriptor is not read or
    // skipped here. The world must be loaded and the handler set by then, or a saved club cannot
    // be found and the load fails.
    return CSaveGameFile::Read(*this, pFile);
}
