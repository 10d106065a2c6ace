/*
 * Turns the saved books of closed and projected months back into vectors, oldest first. One
 * template opens the file and calls a reader for a single record until that reader answers false,
 * so a bad record costs itself and what follows it, but not the months before it. Closed months
 * carry their own length and are checked against it; projected months have a fixed size and no
 * length. The month-end balances are worked out from the projected months, not read.
 */
#include "world/money/CFinanceMonthFile.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "platform/Files.h"

namespace {

// Balances, savings, group totals, the two tables and the transaction count.
constexpr uint32_t kFixedBody = 12 + 4 * FINANCE_GROUPS + 16 * FINANCE_CATEGORIES + 4;
constexpr uint32_t kTransactionBytes = 16;
// Must equal what ReadProjectedMonths reads for one month: both step through projection files, and
// a difference would shift every balance after the first.
constexpr size_t kProjectedRecordBytes = 888;

bool ReadTable(CBinaryReader& reader, FINANCEENTRY* pTable)
{
    for (int c = 0; c < FINANCE_CATEGORIES; ++c)
        if (!reader.ReadI32(pTable[c].nIncome) || !reader.ReadI32(pTable[c].nExpense))
            return false;
    return true;
}

// Fills one month and leaves the reader at the start of the next record. On false the month may be
// partly filled, so the caller must drop it.
bool ReadBody(CBinaryReader& reader, uint32_t dwLength, FINANCEMONTH& month)
{
    // The length is checked against the file first: the count of
    // transactions below is bounded by it.
    if (dwLength < kFixedBody || !reader.CheckCount(dwLength, 1))
        return false;
    if (!reader.ReadI32(month.nBalanceBefore) || !reader.ReadI32(month.nBalanceAfter) ||
        !reader.ReadI32(month.nSavings))
        return false;
    for (int32_t& nTotal : month.anGroupTotals)
        if (!reader.ReadI32(nTotal))
            return false;
    uint32_t dwCount = 0;
    if (!ReadTable(reader, month.aMonth) || !ReadTable(reader, month.aSeason) || !reader.ReadU32(dwCount))
        return false;
    // The subtraction cannot wrap, because a length under kFixedBody was turned away above. With
    // 40 bytes beyond the fixed part at most two transactions pass, and a count of two leaves 8
    // bytes to skip.
    if (dwCount > (dwLength - kFixedBody) / kTransactionBytes)
        return false;
    month.Transactions.resize(dwCount);
    for (FINANCETRANSACTION& t : month.Transactions)
        if (!reader.ReadI32(t.nIncome) || !reader.ReadI32(t.nExpense) || !reader.ReadU32(t.dwCategory) ||
            !reader.ReadU32(t.dwParameter))
            return false;
    // Room a later writer may add after the transactions is passed over.
    return reader.Skip(dwLength - kFixedBody - dwCount * kTransactionBytes);
}

// The records of the named file from its start, each appended by readOne
// until it answers false (at the end, or at a record cut short); a name that
// does not open gives none.
template <typename Record, typename ReadOne>
std::vector<Record> ReadRecords(const char* pszName, ReadOne readOne)
{
    std::vector<Record> records;
    FILE* pFile = pszName ? plat::openFile(pszName, "rb") : nullptr;
    if (!pFile)
        return records;
    CBinaryReader reader(pFile);
    while (readOne(reader, records)) {
    }
    std::fclose(pFile);
    return records;
}

}  // namespace

std::vector<FINANCEMONTH> CFinanceMonthFile::ReadMonths(const char* pszName)
{
    return ReadRecords<FINANCEMONTH>(pszName, [pszName](CBinaryReader& reader, std::vector<FINANCEMONTH>& months) {
        uint32_t dwLength = 0;
        // No further length is taken as the end of the file, so this way out logs nothing.
        if (!reader.ReadU32(dwLength))
            return false;
        FINANCEMONTH month;
        if (!ReadBody(reader, dwLength, month)) {
            DebugLog(0, "[CFinanceMonthFile::ReadMonths] %s: record %zu is damaged; the rest is not read", pszName,
                     months.size() + 1);
            return false;
        }
        months.push_back(std::move(month));
        return true;
    });
}

std::vector<int32_t> CFinanceMonthFile::ReadProjectedBalances(const char* pszName)
{
    return ReadRecords<int32_t>(pszName, [](CBinaryReader& reader, std::vector<int32_t>& balances) {
        int32_t nBalance = 0;
        if (!reader.ReadI32(nBalance) || !reader.Skip(kProjectedRecordBytes - 4))
            return false;
        balances.push_back(nBalance);
        return true;
    });
}

std::vector<PROJECTEDMONTH> CFinanceMonthFile::ReadProjectedMonths(const char* pszName)
{
    return ReadRecords<PROJECTEDMONTH>(pszName, [](CBinaryReader& reader, std::vector<PROJECTEDMONTH>& months) {
        PROJECTEDMONTH month;
        // After the first failed read the flag stays false and the remaining reads are not tried.
        bool bWhole = reader.ReadI32(month.nBalance);
        for (FINANCEENTRY& entry : month.aMonth)
            bWhole = bWhole && reader.ReadI32(entry.nIncome) && reader.ReadI32(entry.nExpense);
        for (int32_t& nTotal : month.anGroupTotals)
            bWhole = bWhole && reader.ReadI32(nTotal);
        if (!bWhole)
            return false;
        months.push_back(month);
        return true;
    });
}

std::vector<int64_t> CFinanceMonthFile::ReadProjectedMonthEnds(const char* pszName)
{
    std::vector<int64_t> ends;
    for (const PROJECTEDMONTH& month : ReadProjectedMonths(pszName)) {
        // Summed in 64 bits, so the group nets cannot overflow it. An opening balance of 1000 with
        // nets of 300 and -500 ends at 800.
        int64_t nEnd = month.nBalance;
        for (int32_t nGroup : month.anGroupTotals)
            nEnd += nGroup;
        ends.push_back(nEnd);
    }
    return ends;
}
