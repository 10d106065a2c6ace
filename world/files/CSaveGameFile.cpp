// The human's part of a saved game: the 100-byte descriptor the load popup
// shows and the body with the whole record. Records of the world are
// written as identifiers and found again after the .bin is loaded.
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
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/days/CEventsDatabase.h"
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

int SaveGameEventDataType(int nKind);

namespace {

constexpr int kTransferReportBytes = 132;
constexpr int kLoanReportBytes = 36;
constexpr int kScoutQueryBytes = 24;
constexpr int kCampBookingBytes = 16;

// The bytes each record of the body's lists takes, which bound their counts.
constexpr uint64_t kTransactionBytes = 16;
constexpr uint64_t kBalanceRecordBytes = 16;
constexpr uint64_t kSquadEntryBytes = 12;
constexpr uint64_t kJobApplicationBytes = 16;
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
    EVENTDATA_SCOUT_QUERY = 1,
    EVENTDATA_LOAN_OFFER = 2,
    EVENTDATA_BUY_OFFER = 3,
    EVENTDATA_CAMP_BOOKING = 4,
    EVENTDATA_COMPONENT_SCHEDULE = 5,
};

void WriteText(CBinaryWriter& writer, const char* pszText, size_t nBytes)
{
    // The text cut to its field, then zeros; never more than a name field.
    char szField[SAVEGAME_NAME_BYTES];
    const size_t nField = nBytes < sizeof(szField) ? nBytes : sizeof(szField);
    CopyTextField(szField, nField, pszText);
    writer.WriteBytes(szField, nField);
}

bool ReadText(CBinaryReader& reader, char* pszText, size_t nBytes)
{
    if (!reader.ReadBytes(pszText, nBytes))
        return false;
    pszText[nBytes - 1] = '\0';
    return true;
}

void WriteEntries(CBinaryWriter& writer, const FORMATIONENTRY* pEntries)
{
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        writer.WriteU16(pEntries[i].wX);
        writer.WriteU16(pEntries[i].wY);
        writer.WriteU8(pEntries[i].byOrder);
        writer.WriteU8(pEntries[i].byExtra);
    }
}

bool ReadEntries(CBinaryReader& reader, FORMATIONENTRY* pEntries)
{
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        reader.ReadU16(pEntries[i].wX);
        reader.ReadU16(pEntries[i].wY);
        reader.ReadU8(pEntries[i].byOrder);
        reader.ReadU8(pEntries[i].byExtra);
    }
    return !reader.Failed();
}

void WriteDate(CBinaryWriter& writer, const CDate& date)
{
    writer.WriteU16(static_cast<uint16_t>(date.GetYear()));
    writer.WriteU8(static_cast<uint8_t>(date.GetMonth()));
    writer.WriteU8(static_cast<uint8_t>(date.GetDay()));
}

CDate ReadDate(CBinaryReader& reader)
{
    uint16_t wYear = 0;
    uint8_t byMonth = 0, byDay = 0;
    reader.ReadU16(wYear);
    reader.ReadU8(byMonth);
    reader.ReadU8(byDay);
    return CDate((static_cast<uint32_t>(wYear) << 16) | (byMonth << 8) | byDay);
}

bool ReadCount(CBinaryReader& reader, uint32_t& dwCount, uint64_t nMinBytesEach, const char* pszWhat)
{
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
    for (uint32_t i = 0; i < dwCount; ++i)
        if (!readRecord())
            return false;
    return true;
}

// Each record joins its list before it is read, so that the list frees it
// however the read ends.
template <typename Record>
bool ReadRecords(CBinaryReader& reader, CXList& list, uint64_t nMinBytesEach, const char* pszWhat)
{
    return ReadList(reader, nMinBytesEach, pszWhat, [&] {
        auto* p = new Record();
        list.AddTail(p);
        return p->Load(reader);
    });
}

bool ReadByteBlocks(CBinaryReader& reader, CXList& list, size_t nBytes, const char* pszWhat)
{
    return ReadList(reader, nBytes, pszWhat, [&] {
        auto* p = new uint8_t[nBytes];
        list.AddTail(p);
        return reader.ReadBytes(p, nBytes);
    });
}

// The data an event of the history carries, held by its record before it
// is read, so that the record frees it however the read ends.
bool ReadEventData(CBinaryReader& reader, EVENTHISTORYRECORD& record)
{
    const int nType = SaveGameEventDataType(record.pEvent->GetType());
    switch (nType) {
    case EVENTDATA_SCOUT_QUERY:
    case EVENTDATA_CAMP_BOOKING: {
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
        return true;
    }
}

}  // namespace

bool CSaveGame::WriteFinance(CBinaryWriter& writer) const
{
    for (const FINANCEENTRY& entry : m_aMonthFinance) {
        writer.WriteI32(entry.nIncome);
        writer.WriteI32(entry.nExpense);
    }
    for (const FINANCEENTRY& entry : m_aSeasonFinance) {
        writer.WriteI32(entry.nIncome);
        writer.WriteI32(entry.nExpense);
    }
    writer.WriteU32(static_cast<uint32_t>(m_lstTransactions.GetCount()));
    for (const FINANCETRANSACTION* p : m_lstTransactions.Items<FINANCETRANSACTION>()) {
        writer.WriteI32(p->nIncome);
        writer.WriteI32(p->nExpense);
        writer.WriteU32(p->dwCategory);
        writer.WriteU32(p->dwParameter);
    }
    return !writer.Failed();
}

bool CSaveGame::WriteSaveDescriptor(FILE* pFile) const
{
    if (!pFile)
        return false;
    CBinaryWriter writer(pFile);
    writer.WriteU16(SAVEGAME_DESCRIPTOR_MAGIC);
    writer.WriteU8(SAVEGAME_DESCRIPTOR_MARK);
    writer.WriteU8(0);
    const CManagerDatabase* pManager =
        m_pDatabaseHandler ? m_pDatabaseHandler->GetManagerFromID(m_idManager) : nullptr;
    WriteText(writer, pManager ? pManager->GetShortName() : m_szSurname, SAVEGAME_SUMMARY_MANAGER_BYTES);
    WriteText(writer, m_pClub ? m_pClub->GetName() : "", SAVEGAME_SUMMARY_CLUB_BYTES);
    WriteText(writer, m_pClub && m_pClub->m_pDivision ? m_pClub->m_pDivision->GetName() : "",
              SAVEGAME_SUMMARY_DIVISION_BYTES);
    writer.WriteU8(m_pClub ? m_pClub->m_byLeaguePosition : 0);
    writer.WriteU8(m_pClub ? static_cast<uint8_t>(m_pClub->m_HomeRow.byPlayed + m_pClub->m_AwayRow.byPlayed) : 0);
    writer.WriteU8(m_pClub ? m_pClub->m_byPoints : 0);
    const CDate game = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    writer.WriteU8(static_cast<uint8_t>(game.GetDay()));
    writer.WriteU8(static_cast<uint8_t>(game.GetMonth()));
    writer.WriteU16(static_cast<uint16_t>(game.GetYear()));
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    writer.WriteU8(static_cast<uint8_t>(local.tm_mday));
    writer.WriteU8(static_cast<uint8_t>(local.tm_mon + 1));
    writer.WriteU16(static_cast<uint16_t>(local.tm_year + 1900));
    writer.WriteU32(m_pCountry ? m_pCountry->GetID() : 0);
    writer.WriteU32(pManager ? pManager->m_byNationality : 0);
    writer.WriteI32(m_pClub ? m_pClub->m_nBankBalance : 0);
    return !writer.Failed();
}

bool CSaveGame::Save(FILE* pFile) const
{
    if (!pFile)
        return false;
    CBinaryWriter writer(pFile);
    writer.WriteU8(m_byQualification);
    writer.WriteU8(m_byResign);
    writer.WriteU8(m_byBoardRequest);
    writer.WriteU8(m_byBoardPending);
    writer.WriteI32(m_nCompensation);
    writer.WriteU16(m_wLeaveReason);
    writer.WriteI32(m_nLoanRequest);
    writer.WriteI32(m_nLoanRequest2);
    writer.WriteI32(m_nLoanFee);
    writer.WriteU16(m_wLoanInterest);
    writer.WriteU8(m_byLoanTerm);
    writer.WriteU8(m_byLoanKind);
    writer.WriteI32(m_nOverdraftRequest);
    writer.WriteI32(m_nOverdraftFee);
    writer.WriteU8(m_byOverdraftTerm);
    writer.WriteU8(m_byOverdraftKind);
    writer.WriteU8(m_byRefusals);
    writer.WriteU8(m_byDaysInRed);
    writer.WriteU16(m_pClub ? m_pClub->GetID() : 0);
    writer.WriteU16(m_idManager);
    writer.WriteU8(m_pCountry ? m_pCountry->GetID() : 0);
    for (const CPlayerDatabase* pPlayer : m_apTeamSheet)
        writer.WriteI32(pPlayer ? static_cast<int32_t>(pPlayer->m_idPerson) : -1);
    for (const CPlayerDatabase* pPlayer : m_apSetPieces)
        writer.WriteI32(pPlayer ? static_cast<int32_t>(pPlayer->m_idPerson) : -1);
    writer.WriteBytes(m_abyInstructions, sizeof(m_abyInstructions));
    writer.WriteU8(m_byModified);
    WriteEntries(writer, m_OwnFormation.aEntries);
    writer.WriteBytes(m_OwnFormation.szName, FORMATION_NAME_BYTES);
    writer.WriteU8(m_OwnFormation.byShipped);
    writer.WriteU8(m_OwnFormation.byExtra);
    for (const POSITIONBLOCK& block : m_aOwnBlocks)
        WritePositionBlock(writer, block);
    WriteEntries(writer, m_aSavedEntries);
    for (const POSITIONBLOCK& block : m_aWorkingBlocks)
        WritePositionBlock(writer, block);
    writer.WriteU32(m_SeasonStart.GetValue());
    writer.WriteU32(m_SeasonEnd.GetValue());
    for (const CDate& date : m_aMarketVisits)
        writer.WriteU32(date.GetValue());
    for (const CDate& date : m_aReminders)
        writer.WriteU32(date.GetValue());
    writer.WriteU32(m_dwWeeksInSeason);
    for (int8_t n : m_anAlerts)
        writer.WriteI8(n);
    writer.WriteBytes(m_abySeasonBytes, 2);
    WriteText(writer, m_szFormationName, SAVEGAME_NAME_BYTES);
    WriteText(writer, m_szFreeKickSet, SAVEGAME_NAME_BYTES);

    writer.WriteU32(static_cast<uint32_t>(m_lstTransferReports.GetCount()));
    for (const uint8_t* p : m_lstTransferReports.Items<uint8_t>())
        writer.WriteBytes(p, kTransferReportBytes);
    writer.WriteU32(static_cast<uint32_t>(m_lstLoanReports.GetCount()));
    for (const uint8_t* p : m_lstLoanReports.Items<uint8_t>())
        writer.WriteBytes(p, kLoanReportBytes);
    writer.WriteU32(static_cast<uint32_t>(m_lstBuyOffers.GetCount()));
    for (const CBuyOfferDatabase* p : m_lstBuyOffers.Items<CBuyOfferDatabase>())
        p->Save(writer);
    writer.WriteU32(static_cast<uint32_t>(m_lstLoanOffers.GetCount()));
    for (const CLoanOfferDatabase* p : m_lstLoanOffers.Items<CLoanOfferDatabase>())
        p->Save(writer);
    m_pNews->Save(writer);
    writer.WriteBytes(m_abyStatus, 3);
    writer.WriteU32(static_cast<uint32_t>(m_lstShortlist.GetCount()));
    for (const CShortlistEntry* p : m_lstShortlist.Items<CShortlistEntry>())
        p->Save(writer);
    writer.WriteU8(m_byObjectiveType);
    writer.WriteU8(m_byObjectiveCountdown);
    writer.WriteU8(m_byScenario);
    writer.WriteU8(m_byScenarioValue);
    writer.WriteBytes(m_abyStandPrices, sizeof(m_abyStandPrices));
    writer.WriteI32(m_anAttendanceTrend[0]);
    writer.WriteI32(m_anAttendanceTrend[1]);
    writer.WriteBytes(m_abyDelegation, sizeof(m_abyDelegation));
    WriteFinance(writer);
    m_pScouts->Save(writer);
    writer.WriteI32(m_nSavings);
    writer.WriteI32(m_nSavingsAtClose);
    writer.WriteU32(static_cast<uint32_t>(m_lstBalanceRecords.GetCount()));
    for (const BALANCERECORD* p : m_lstBalanceRecords.Items<BALANCERECORD>()) {
        writer.WriteU16(p->wYear);
        writer.WriteU8(p->byMonth);
        writer.WriteU8(p->byDay);
        writer.WriteI32(p->nAmount);
        writer.WriteI32(p->nBalanceAfter);
        writer.WriteU16(p->wParameter);
        writer.WriteU16(p->wKind);
    }
    writer.WriteBytes(m_abyTickets, sizeof(m_abyTickets));
    m_pTraining->Save(writer);
    m_pScrapbook->Save(writer);
    m_pNotices->Save(writer);
    m_pSponsors->Save(writer);
    m_pHoardings->Save(writer);
    writer.WriteU32(static_cast<uint32_t>(m_lstSquad.GetCount()));
    for (const SQUADENTRY* p : m_lstSquad.Items<SQUADENTRY>()) {
        writer.WriteI32(p->pPlayer ? static_cast<int32_t>(p->pPlayer->m_idPerson) : -1);
        writer.WriteI32(p->nValue1);
        writer.WriteI32(p->nValue2);
    }
    writer.WriteU32(static_cast<uint32_t>(m_lstJobApplications.GetCount()));
    for (const JOBAPPLICATION* p : m_lstJobApplications.Items<JOBAPPLICATION>()) {
        WriteDate(writer, p->Applied);
        WriteDate(writer, p->Decision);
        writer.WriteU32(p->dwClubId);
        writer.WriteU32(p->dwStatus);
    }
    writer.WriteU32(static_cast<uint32_t>(m_lstNegotiations.GetCount()));
    for (const STAFFNEGOTIATION* p : m_lstNegotiations.Items<STAFFNEGOTIATION>()) {
        writer.WriteU16(p->wStaffId);
        writer.WriteU16(0);
        writer.WriteI32(p->nOffer);
        WriteDate(writer, p->Made);
        WriteDate(writer, p->Decision);
        writer.WriteU8(p->byStatus);
        writer.WriteZeros(3);
    }
    writer.WriteU8(m_byAutomaticSquadNumbers);
    writer.WriteBytes(m_abyPenaltyOrder, sizeof(m_abyPenaltyOrder));
    writer.WriteU8(m_bySheetLeftToClub);
    writer.WriteU32(static_cast<uint32_t>(m_lstEventHistory.GetCount()));
    for (const EVENTHISTORYRECORD* p : m_lstEventHistory.Items<EVENTHISTORYRECORD>()) {
        p->pEvent->Save(writer);
        switch (SaveGameEventDataType(p->pEvent->GetType())) {
        case EVENTDATA_SCOUT_QUERY:
            writer.WriteBytes(p->pData, kScoutQueryBytes);
            break;
        case EVENTDATA_LOAN_OFFER:
            static_cast<const CLoanOfferDatabase*>(p->pData)->Save(writer);
            break;
        case EVENTDATA_BUY_OFFER:
            static_cast<const CBuyOfferDatabase*>(p->pData)->Save(writer);
            break;
        case EVENTDATA_CAMP_BOOKING:
            writer.WriteBytes(p->pData, kCampBookingBytes);
            break;
        case EVENTDATA_COMPONENT_SCHEDULE:
            static_cast<const CComponentScheduleDatabase*>(p->pData)->Save(writer);
            break;
        default:
            break;
        }
    }
    writer.WriteBytes(m_abyFormationBytes, 2);
    writer.WriteU32(m_dwHandOverValue);
    writer.WriteU8(m_byHandOver);
    WriteText(writer, m_szFirstName, SAVEGAME_NAME_BYTES);
    WriteText(writer, m_szSurname, SAVEGAME_NAME_BYTES);
    writer.WriteBytes(m_abyHelpSeen, sizeof(m_abyHelpSeen));
    return !writer.Failed();
}

bool CSaveGame::Load(FILE* pFile)
{
    if (!pFile)
        return false;
    CBinaryReader reader(pFile);
    const bool bOk = ReadBody(reader) && !reader.Failed();
    if (!bOk)
        DebugLog(0, "[CSaveGame::Load] The human's record is cut short or damaged");
    return bOk;
}

bool CSaveGame::ReadBody(CBinaryReader& reader)
{
    // The parts in file order. The first that fails ends the read; the
    // caller frees the half-read human with everything his lists hold.
    using Part = bool (CSaveGame::*)(CBinaryReader&);
    static constexpr Part kParts[] = {
        &CSaveGame::ReadBoardAndPost,        &CSaveGame::ReadTeamSheet,
        &CSaveGame::ReadSeasonDiary,         &CSaveGame::ReadOfferLists,
        &CSaveGame::ReadNewsAndShortlist,    &CSaveGame::ReadClubRunning,
        &CSaveGame::ReadFinance,             &CSaveGame::ReadScoutsAndSavings,
        &CSaveGame::ReadTrainingAndSponsors, &CSaveGame::ReadSquadList,
        &CSaveGame::ReadJobApplications,     &CSaveGame::ReadStaffNegotiations,
        &CSaveGame::ReadSquadOptions,        &CSaveGame::ReadEventHistory,
        &CSaveGame::ReadClosingFields,
    };
    for (Part pRead : kParts)
        if (!(this->*pRead)(reader))
            return false;
    SettleAfterRead();
    return true;
}

bool CSaveGame::ReadBoardAndPost(CBinaryReader& reader)
{
    reader.ReadU8(m_byQualification);
    reader.ReadU8(m_byResign);
    reader.ReadU8(m_byBoardRequest);
    reader.ReadU8(m_byBoardPending);
    reader.ReadI32(m_nCompensation);
    reader.ReadU16(m_wLeaveReason);
    reader.ReadI32(m_nLoanRequest);
    reader.ReadI32(m_nLoanRequest2);
    reader.ReadI32(m_nLoanFee);
    reader.ReadU16(m_wLoanInterest);
    reader.ReadU8(m_byLoanTerm);
    reader.ReadU8(m_byLoanKind);
    reader.ReadI32(m_nOverdraftRequest);
    reader.ReadI32(m_nOverdraftFee);
    reader.ReadU8(m_byOverdraftTerm);
    reader.ReadU8(m_byOverdraftKind);
    reader.ReadU8(m_byRefusals);
    reader.ReadU8(m_byDaysInRed);
    uint16_t wClub = 0;
    uint8_t byCountry = 0;
    reader.ReadU16(wClub);
    reader.ReadU16(m_idManager);
    reader.ReadU8(byCountry);
    if (reader.Failed())
        return false;
    CDatabaseHandler* pRoot = m_pDatabaseHandler;
    m_pClub = wClub && pRoot ? pRoot->GetClubFromID(wClub) : nullptr;
    m_pCountry = pRoot ? pRoot->GetCountryFromID(byCountry) : nullptr;
    if (wClub && !m_pClub) {
        DebugLog(0, "[CSaveGame::Load] Club %u is not in the world", wClub);
        return false;
    }
    return true;
}

// The sheet names players of the club; a human without a club keeps none.
bool CSaveGame::ReadTeamSheet(CBinaryReader& reader)
{
    CDatabaseHandler* pRoot = m_pDatabaseHandler;
    const auto readPlayer = [&]() -> CPlayerDatabase* {
        int32_t nId = -1;
        reader.ReadI32(nId);
        return m_pClub && nId != -1 && pRoot ? pRoot->GetPlayerFromID(static_cast<ID_PLAYER>(nId)) : nullptr;
    };
    for (CPlayerDatabase*& pPlace : m_apTeamSheet)
        pPlace = readPlayer();
    for (CPlayerDatabase*& pPlace : m_apSetPieces)
        pPlace = readPlayer();
    reader.ReadBytes(m_abyInstructions, sizeof(m_abyInstructions));
    reader.ReadU8(m_byModified);
    ReadEntries(reader, m_OwnFormation.aEntries);
    ReadText(reader, m_OwnFormation.szName, FORMATION_NAME_BYTES);
    reader.ReadU8(m_OwnFormation.byShipped);
    reader.ReadU8(m_OwnFormation.byExtra);
    for (POSITIONBLOCK& block : m_aOwnBlocks)
        ReadPositionBlock(reader, block);
    ReadEntries(reader, m_aSavedEntries);
    for (POSITIONBLOCK& block : m_aWorkingBlocks)
        ReadPositionBlock(reader, block);
    return true;
}

bool CSaveGame::ReadSeasonDiary(CBinaryReader& reader)
{
    uint32_t dw = 0;
    reader.ReadU32(dw);
    m_SeasonStart = CDate(dw);
    reader.ReadU32(dw);
    m_SeasonEnd = CDate(dw);
    for (CDate& date : m_aMarketVisits) {
        reader.ReadU32(dw);
        date = CDate(dw);
    }
    for (CDate& date : m_aReminders) {
        reader.ReadU32(dw);
        date = CDate(dw);
    }
    reader.ReadU32(m_dwWeeksInSeason);
    for (int8_t& n : m_anAlerts)
        reader.ReadI8(n);
    reader.ReadBytes(m_abySeasonBytes, sizeof(m_abySeasonBytes));
    ReadText(reader, m_szFormationName, SAVEGAME_NAME_BYTES);
    ReadText(reader, m_szFreeKickSet, SAVEGAME_NAME_BYTES);
    return !reader.Failed();
}

bool CSaveGame::ReadOfferLists(CBinaryReader& reader)
{
    return ReadByteBlocks(reader, m_lstTransferReports, kTransferReportBytes, "transfer reports") &&
           ReadByteBlocks(reader, m_lstLoanReports, kLoanReportBytes, "loan reports") &&
           ReadRecords<CBuyOfferDatabase>(reader, m_lstBuyOffers, CBuyOfferDatabase::FILE_SIZE, "buy offers") &&
           ReadRecords<CLoanOfferDatabase>(reader, m_lstLoanOffers, CLoanOfferDatabase::FILE_SIZE, "loan offers");
}

bool CSaveGame::ReadNewsAndShortlist(CBinaryReader& reader)
{
    if (!m_pNews->Load(reader))
        return false;
    reader.ReadBytes(m_abyStatus, sizeof(m_abyStatus));
    return ReadRecords<CShortlistEntry>(reader, m_lstShortlist, CShortlistEntry::FILE_SIZE, "shortlist entries");
}

bool CSaveGame::ReadClubRunning(CBinaryReader& reader)
{
    reader.ReadU8(m_byObjectiveType);
    reader.ReadU8(m_byObjectiveCountdown);
    reader.ReadU8(m_byScenario);
    reader.ReadU8(m_byScenarioValue);
    reader.ReadBytes(m_abyStandPrices, sizeof(m_abyStandPrices));
    reader.ReadI32(m_anAttendanceTrend[0]);
    reader.ReadI32(m_anAttendanceTrend[1]);
    reader.ReadBytes(m_abyDelegation, sizeof(m_abyDelegation));
    return true;
}

// What WriteFinance writes; a transaction of no known category is refused.
bool CSaveGame::ReadFinance(CBinaryReader& reader)
{
    for (FINANCEENTRY& entry : m_aMonthFinance) {
        reader.ReadI32(entry.nIncome);
        reader.ReadI32(entry.nExpense);
    }
    for (FINANCEENTRY& entry : m_aSeasonFinance) {
        reader.ReadI32(entry.nIncome);
        reader.ReadI32(entry.nExpense);
    }
    return ReadList(reader, kTransactionBytes, "transactions", [&] {
        auto* p = new FINANCETRANSACTION;
        m_lstTransactions.AddTail(p);
        reader.ReadI32(p->nIncome);
        reader.ReadI32(p->nExpense);
        reader.ReadU32(p->dwCategory);
        reader.ReadU32(p->dwParameter);
        if ((p->dwCategory & kFinanceCategoryMask) >= FINANCE_CATEGORIES) {
            DebugLog(0, "[CSaveGame::Load] Finance category %u is not known", p->dwCategory);
            return false;
        }
        return true;
    });
}

bool CSaveGame::ReadScoutsAndSavings(CBinaryReader& reader)
{
    if (!m_pScouts->Load(reader))
        return false;
    reader.ReadI32(m_nSavings);
    reader.ReadI32(m_nSavingsAtClose);
    const bool bRead = ReadList(reader, kBalanceRecordBytes, "balance records", [&] {
        auto* p = new BALANCERECORD;
        m_lstBalanceRecords.AddTail(p);
        reader.ReadU16(p->wYear);
        reader.ReadU8(p->byMonth);
        reader.ReadU8(p->byDay);
        reader.ReadI32(p->nAmount);
        reader.ReadI32(p->nBalanceAfter);
        reader.ReadU16(p->wParameter);
        reader.ReadU16(p->wKind);
        return true;
    });
    if (!bRead)
        return false;
    reader.ReadBytes(m_abyTickets, sizeof(m_abyTickets));
    return true;
}

// The training, the scrapbook, the notices, the sponsors and the hoardings.
bool CSaveGame::ReadTrainingAndSponsors(CBinaryReader& reader)
{
    if (!m_pTraining->Load(reader))
        return false;
    if (!m_pScrapbook->Load(reader) || !m_pNotices->Load(reader) || !m_pSponsors->Load(reader) ||
        !m_pHoardings->Load(reader))
        return false;
    m_pScrapbook->SetupPointers();
    return true;
}

bool CSaveGame::ReadSquadList(CBinaryReader& reader)
{
    CDatabaseHandler* pRoot = m_pDatabaseHandler;
    return ReadList(reader, kSquadEntryBytes, "squad entries", [&] {
        int32_t nId = -1;
        SQUADENTRY entry;
        reader.ReadI32(nId);
        reader.ReadI32(entry.nValue1);
        reader.ReadI32(entry.nValue2);
        entry.pPlayer = nId != -1 && pRoot ? pRoot->GetPlayerFromID(static_cast<ID_PLAYER>(nId)) : nullptr;
        // A player who has gone from the world leaves no entry behind.
        if (entry.pPlayer)
            m_lstSquad.AddTail(new SQUADENTRY(entry));
        return true;
    });
}

bool CSaveGame::ReadJobApplications(CBinaryReader& reader)
{
    return ReadList(reader, kJobApplicationBytes, "job applications", [&] {
        auto* p = new JOBAPPLICATION;
        m_lstJobApplications.AddTail(p);
        p->Applied = ReadDate(reader);
        p->Decision = ReadDate(reader);
        reader.ReadU32(p->dwClubId);
        reader.ReadU32(p->dwStatus);
        return true;
    });
}

bool CSaveGame::ReadStaffNegotiations(CBinaryReader& reader)
{
    return ReadList(reader, kNegotiationBytes, "staff negotiations", [&] {
        auto* p = new STAFFNEGOTIATION;
        m_lstNegotiations.AddTail(p);
        reader.ReadU16(p->wStaffId);
        reader.Skip(kNegotiationIdPadding);
        reader.ReadI32(p->nOffer);
        p->Made = ReadDate(reader);
        p->Decision = ReadDate(reader);
        reader.ReadU8(p->byStatus);
        reader.Skip(kNegotiationStatusPadding);
        return true;
    });
}

// Both flags are kept as 0 or 1, whatever the file holds.
bool CSaveGame::ReadSquadOptions(CBinaryReader& reader)
{
    reader.ReadU8(m_byAutomaticSquadNumbers);
    m_byAutomaticSquadNumbers = m_byAutomaticSquadNumbers ? 1 : 0;
    reader.ReadBytes(m_abyPenaltyOrder, sizeof(m_abyPenaltyOrder));
    reader.ReadU8(m_bySheetLeftToClub);
    m_bySheetLeftToClub = m_bySheetLeftToClub ? 1 : 0;
    return true;
}

bool CSaveGame::ReadEventHistory(CBinaryReader& reader)
{
    return ReadList(reader, kEventMinBytes, "event history records", [&] {
        auto* pRecord = new EVENTHISTORYRECORD;
        pRecord->pEvent = new CEventsDatabase();
        m_lstEventHistory.AddTail(pRecord);
        return pRecord->pEvent->Load(reader, m_pCountry) && ReadEventData(reader, *pRecord);
    });
}

bool CSaveGame::ReadClosingFields(CBinaryReader& reader)
{
    reader.ReadBytes(m_abyFormationBytes, sizeof(m_abyFormationBytes));
    reader.ReadU32(m_dwHandOverValue);
    reader.ReadU8(m_byHandOver);
    ReadText(reader, m_szFirstName, SAVEGAME_NAME_BYTES);
    ReadText(reader, m_szSurname, SAVEGAME_NAME_BYTES);
    reader.ReadBytes(m_abyHelpSeen, sizeof(m_abyHelpSeen));
    return !reader.Failed();
}

void CSaveGame::SettleAfterRead()
{
    // The formation: a shipped or saved file of that name, the human's own,
    // or 4-4-2 when the file has gone.
    // Only the entries come from the file: the saved blocks are the human's.
    POSITIONBLOCK aBlocks[SAVEGAME_LINEUP];
    std::copy(std::begin(m_aWorkingBlocks), std::end(m_aWorkingBlocks), aBlocks);
    if (IsCustomFormationInUse()) {
        // The custom formation has no file: its record holds the places.
        std::copy(std::begin(m_OwnFormation.aEntries), std::end(m_OwnFormation.aEntries), m_aWorkingEntries);
    } else if (m_szFormationName[0] && !LoadTactics(m_szFormationName, false) &&
               !LoadTactics(m_szFormationName, true)) {
        std::snprintf(m_szFormationName, sizeof(m_szFormationName), "%s", "4-4-2");
        LoadTactics(m_szFormationName, true);
    }
    std::copy(std::begin(aBlocks), std::end(aBlocks), m_aWorkingBlocks);
    if (!m_pClub)
        std::fill(std::begin(m_apTeamSheet), std::end(m_apTeamSheet), nullptr);
    LinkManagerNames();
    UpdateNextFixture();
}
