/*
 * Reads comma-separated integer files into rows that carry short lists of facility entries. Each
 * loader gives ReadRows its row and column counts and a callback; ReadRows opens the file and
 * checks the numbers, while ReadTableLines handles line ends, length and line count and answers
 * with the first fault as text. EntriesOf turns the value columns into entries through
 * kColumnCodes. Rows gather in a local vector that replaces the member only after the whole file
 * was read, so a fault in the last line still leaves the previous table standing.
 */
#include "world/root/CGameTables.h"

#include "common/DebugLog.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// The facility kind (type, size) of each of the 15 value columns; the fourth
// column names no facility.
const FACILITYENTRY kColumnCodes[15] = {{9, 0, 0}, {9, 1, 0}, {9, 2, 0}, {0xFF, 0xFF, 0}, {7, 1, 0},
                                        {7, 2, 0}, {5, 0, 0}, {5, 1, 0}, {5, 2, 0},       {6, 0, 0},
                                        {6, 1, 0}, {8, 1, 0}, {8, 2, 0}, {4, 0, 0},       {4, 1, 0}};
// The game reads each line into an 80-character buffer.
constexpr size_t kLineBuffer = 80;

using RowReader = std::function<bool(const std::vector<long>& values, int nLine)>;

// Reads exactly nRows lines of nValues comma-separated integers, each within
// [nLowest, nHighest]; false (and a log line naming the file and line) otherwise.
bool ReadRows(const char* pszPath, int nRows, int nValues, long nLowest, long nHighest, const RowReader& take)
{
    FILE* pFile = plat::openFile(pszPath, "r");
    if (!pFile) {
        DebugLog(1, "[OnGameStart]:: The handle for the file is NULL could not open");
        return false;
    }
    int nLine = 0;
    const char* pszReason = ReadTableLines(pFile, nRows, kLineBuffer, [&](const char* pszLine, int nIndex) -> const char* {
        std::vector<long> values;
        const char* p = pszLine;
        while (static_cast<int>(values.size()) < nValues) {
            char* pEnd = nullptr;
            // strtol sets errno on overflow but does not reset it on success, so an old error
            // would otherwise condemn a good value.
            errno = 0;
            const long nValue = std::strtol(p, &pEnd, 10);
            // No digits leaves pEnd at p, which is also how an empty line within the table is
            // refused. strtol skips blanks before a number, so "5, 6" passes, while "5 ,6" fails
            // at the comma test below.
            if (pEnd == p || errno != 0)
                return "a value that is not a whole number";
            if (nValue < nLowest || nValue > nHighest)
                return "a value out of range";
            values.push_back(nValue);
            p = pEnd;
            // The comma is stepped over only between values. After the last value p stays where it
            // is, so the test after the loop sees anything that follows, even a single trailing
            // comma.
            if (static_cast<int>(values.size()) < nValues && *p++ != ',')
                return "too few values";
        }
        if (*p != '\0')
            return "more values than a row has";
        return take(values, nIndex) ? nullptr : "a row the table cannot take";
    }, nLine);
    std::fclose(pFile);
    if (pszReason) {
        DebugLog(1, "[CGameTables] '%s' line %d: %s; the table is kept as it was", pszPath, nLine, pszReason);
        return false;
    }
    return true;
}

// Entries from the values of the columns starting at nFirst, in column order:
// each value the test accepts, the first six.
std::vector<FACILITYENTRY> EntriesOf(const std::vector<long>& values, size_t nFirst, int nColumns,
                                     const char* pszPath, int nRow)
{
    std::vector<FACILITYENTRY> entries;
    for (int c = 0; c < nColumns; ++c) {
        // Codes are counted from nFirst, not from the start of the line: the first code {9, 0}
        // belongs to v[3] in a merchandise row, to v[0] in a restriction row and to v[1] in a
        // match-day row.
        const long nValue = values[nFirst + c];
        if (nValue <= 0)
            continue;
        // Tested only when another positive value turns up, so a row with exactly six is taken
        // without a log line. The row number logged counts from 0, unlike the line number in
        // ReadRows.
        if (entries.size() == CGameTables::kMaxEntries) {
            DebugLog(1, "[CGameTables] '%s' row %d: more than six facility kinds; the first six are kept", pszPath,
                     nRow);
            break;
        }
        entries.push_back({kColumnCodes[c].nKind, kColumnCodes[c].nLevel, static_cast<int32_t>(nValue)});
    }
    return entries;
}

}  // namespace

const char* ReadTableLines(FILE* pFile, int nLines, size_t nLongest,
                           const std::function<const char*(const char* pszLine, int nIndex)>& parse, int& nLine)
{
    // Two more than the longest line, for its newline and the terminating zero: with 80 characters
    // allowed the buffer holds 82.
    std::vector<char> line(nLongest + 2);
    nLine = 0;
    while (std::fgets(line.data(), static_cast<int>(line.size()), pFile)) {
        ++nLine;
        char* pszLine = line.data();
        size_t nLength = std::strlen(pszLine);
        // Without a newline the text either filled the buffer or is the last line of a file that
        // does not end in one. Only the second has reached the end of the file, and it is
        // accepted.
        if ((nLength == 0 || pszLine[nLength - 1] != '\n') && !std::feof(pFile)) {
            // Static because the caller reads the text after this function has returned; the next
            // overlong line overwrites it.
            static char s_szTooLong[48];  // the game runs on one thread
            std::snprintf(s_szTooLong, sizeof(s_szTooLong), "a line longer than %zu characters", nLongest);
            return s_szTooLong;
        }
        while (nLength > 0 && (pszLine[nLength - 1] == '\n' || pszLine[nLength - 1] == '\r'))
            pszLine[--nLength] = '\0';
        // Tested before parse is called, so parse never gets an index of nLines or above.
        if (nLine > nLines) {
            if (nLength == 0)
                continue;  // blank lines after the table
            return "more lines than the table has";
        }
        if (const char* pszReason = parse(pszLine, nLine - 1))
            return pszReason;
    }
    return nLine < nLines ? "fewer lines than the table has" : nullptr;
}

bool CGameTables::LoadTables()
{
    // Each result is kept in its own variable because a chain of calls joined by && would stop at
    // the first failure and leave the later tables unread.
    const bool bMerchandise = LoadMerchandise("Data\\Tables\\M&C.txt");
    const bool bRestrictions = LoadOtherRestrictions("Data\\Tables\\OtherRestrictions.txt");
    const bool bCosts = LoadMatchDayCosts("Data\\Tables\\MatchDay.txt");
    return bMerchandise && bRestrictions && bCosts;
}

bool CGameTables::LoadMerchandise(const char* pszPath)
{
    std::vector<MERCHANDISEROW> rows;
    // 18 values are the three amounts followed by one value for each of the 15 codes.
    const bool bRead = ReadRows(pszPath, kMerchandiseRows, 18, INT32_MIN, INT32_MAX,
                                [&](const std::vector<long>& v, int nRow) {
                                    rows.push_back({static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                                                    static_cast<int32_t>(v[2]), EntriesOf(v, 3, 15, pszPath, nRow)});
                                    return true;
                                });
    if (bRead)
        m_Merchandise = std::move(rows);
    return bRead;
}

bool CGameTables::LoadOtherRestrictions(const char* pszPath)
{
    std::vector<RESTRICTIONROW> rows;
    const bool bRead = ReadRows(pszPath, kRestrictionRows, 15, INT32_MIN, INT32_MAX,
                                [&](const std::vector<long>& v, int nRow) {
                                    rows.push_back({EntriesOf(v, 0, 15, pszPath, nRow)});
                                    return true;
                                });
    if (bRead)
        m_Restrictions = std::move(rows);
    return bRead;
}

bool CGameTables::LoadMatchDayCosts(const char* pszPath)
{
    std::vector<MATCHDAYCOSTROW> rows;
    // Units are kept in a byte: a count past 255 would wrap, so it is refused.
    const bool bRead = ReadRows(pszPath, kMatchDayCostRows, 14, INT32_MIN, INT32_MAX,
                                [&](const std::vector<long>& v, int nRow) {
                                    // Starts at 1 because the unit amount in v[0] is not a count
                                    // and may be any 32-bit value. A single count outside 0-255
                                    // refuses the whole file, not just its row.
                                    for (size_t i = 1; i < v.size(); ++i)
                                        if (v[i] < 0 || v[i] > 255)
                                            return false;
                                    // Only 13 value columns follow the amount, so the last two
                                    // codes, {4, 0} and {4, 1}, cannot occur in this table.
                                    rows.push_back({static_cast<int32_t>(v[0]), EntriesOf(v, 1, 13, pszPath, nRow)});
                                    return true;
                                });
    if (bRead)
        m_MatchDayCosts = std::move(rows);
    return bRead;
}
