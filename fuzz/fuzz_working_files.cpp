// The working files a game in play reads back from its folder: the human's
// finance books, the match records, the weekly player history, the cup and
// division schedule histories, the retired records, a country's cup history
// and a European cup's record. The first byte picks the reader (and, where a
// reader takes one, a count from the second); the rest is the file, written
// under the name that reader opens.
#include "common/CBinaryFile.h"
#include "common/CDate.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzWorld.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CupScheduleHistory.h"
#include "world/days/CPlayerHistoryImage.h"
#include "world/humans/CSaveGame.h"
#include "world/matches/CMatchRecordBook.h"
#include "world/matches/MatchHistory.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/money/CHumanBooks.h"
#include "world/people/CRetiredRecords.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/MatchRecords.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum Reader : uint8_t {
    FINANCE_MONTHS,
    HUMAN_BOOKS,
    MATCH_RECORDS,
    PLAYER_HISTORY,
    CUP_SCHEDULES,
    RETIRED_PLAYERS,
    RETIRED_MANAGERS,
    RETIRED_STAFF,
    DIVISION_SCHEDULES,
    COUNTRY_CUP_HISTORY,
    EUROPEAN_CUP,
    READERS
};

// The seasons the schedule readers are asked for: a long span, so that every
// record read is kept.
const CDate kFrom(1990, 1, 1);
const CDate kBefore(2100, 1, 1);
// The cup kinds a record may name, and one past them.
constexpr int kCupKinds = 8;

void ReadFinanceMonths(const std::string& path)
{
    CFinanceMonthFile::ReadMonths(path.c_str());
    CFinanceMonthFile::ReadProjectedBalances(path.c_str());
    CFinanceMonthFile::ReadProjectedMonths(path.c_str());
    CFinanceMonthFile::ReadProjectedMonthEnds(path.c_str());
}

void ReadMatchRecords(const std::string& path)
{
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile)
        return;
    MATCHHISTORYHEADER header;
    MATCHRECORDBODY body;
    while (CMatchRecordBook::ReadNextMatchRecord(pFile, header, &body)) {
    }
    std::fclose(pFile);
}

void ReadPlayerHistory(const std::string& path, int nSlots)
{
    CPlayerHistoryImage history;
    history.Open(path, nSlots);
    uint64_t qwSum = 0;
    history.ForEachRun([&qwSum](const uint8_t* p, size_t nBytes) {
        for (size_t i = 0; i < nBytes; i += 4096)
            qwSum += p[i];
        return true;
    });
    uint8_t record[CPlayerHistoryImage::kRecordBytes];
    history.Read(history.GetSize() / 2, record, sizeof(record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2)
        return 0;
    CDatabaseHandler& handler = fuzz::WorldRoot();
    const Reader reader = static_cast<Reader>(pData[0] % READERS);
    const uint8_t byCount = pData[1];
    const uint8_t* pFile = pData + 2;
    const size_t nFile = nSize - 2;
    switch (reader) {
    case FINANCE_MONTHS:
        ReadFinanceMonths(fuzz::WriteScratchFile("Temp0.fty", pFile, nFile));
        break;
    case HUMAN_BOOKS: {
        CSaveGame human;
        const CHumanBooks books(human);
        fuzz::WriteScratchFile(books.GetHistoryFileName(), pFile, nFile);
        books.CountFinanceMonths();
        ReadFinanceMonths(books.GetHistoryFileName());
        break;
    }
    case MATCH_RECORDS:
        ReadMatchRecords(fuzz::WriteScratchFile("TempCup.mhs", pFile, nFile));
        break;
    case PLAYER_HISTORY:
        ReadPlayerHistory(fuzz::WriteScratchFile("temp.phs", pFile, nFile), byCount * 16);
        break;
    case CUP_SCHEDULES:
        ReadCupScheduleHistory(fuzz::WriteScratchFile("TempEuroCup.shs", pFile, nFile), kFrom, kBefore);
        break;
    case RETIRED_PLAYERS:
        fuzz::WriteScratchFile("temp.rtp", pFile, nFile);
        handler.Retired().LoadRetiredPlayers();
        ::unlink("temp.rtp");
        break;
    case RETIRED_MANAGERS:
        fuzz::WriteScratchFile("temp.rtm", pFile, nFile);
        handler.Retired().LoadRetiredManagers();
        ::unlink("temp.rtm");
        break;
    case RETIRED_STAFF:
        fuzz::WriteScratchFile("temp.rts", pFile, nFile);
        handler.Retired().LoadRetiredStaff();
        ::unlink("temp.rts");
        break;
    case DIVISION_SCHEDULES: {
        // A division read from no world is division 0.
        const CDivisionDatabase division;
        fuzz::WriteScratchFile("TempDivision0.shs", pFile, nFile);
        division.ReadScheduleHistory(kFrom, kBefore);
        break;
    }
    case COUNTRY_CUP_HISTORY: {
        CCountryDatabase country;
        country.SetID(byCount);
        const std::string name = "TempDomCup" + std::to_string(byCount) + ".shs";
        fuzz::WriteScratchFile(name, pFile, nFile);
        // Past the seasons kept, the oldest block is dropped first.
        country.WriteCupHistory(2, 1);
        ::unlink(name.c_str());
        break;
    }
    case EUROPEAN_CUP: {
        std::vector<uint8_t> bytes(pFile, pFile + nFile);
        CBinaryReader bytesReader(bytes);
        CEuropeanCupDatabase cups(&handler);
        if (cups.Load(bytesReader, byCount % kCupKinds))
            cups.AppendGroupTables(fuzz::WriteScratchFile("temp.eml", nullptr, 0).c_str());
        break;
    }
    case READERS:
        break;
    }
    handler.UnloadWorld();
    return 0;
}
