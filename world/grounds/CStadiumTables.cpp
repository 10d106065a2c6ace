// Stadium tables, plan geometry and the attendance curve.
#include "world/grounds/CStadiumTables.h"
#include "world/root/CIntegerTable.h"

#include "common/DebugLog.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Loads the stadium text tables into fixed arrays of rows, answers lookups over them by linear
// search, works out stand rectangles on the plan by arithmetic, and fills a process-wide
// attendance curve. Load reads the files one after another through a single CIntegerTable, whose
// cells are then narrowed into row fields, so the column ranges have to agree with the field
// widths. Stand lookups first turn a position 0-7 into its class, because the rows are stored by
// class. The search by capacity relies on the order that SortStadiumSizeTable gives, which is a
// separate call from Load.
constexpr CIntegerTable::COLUMNRANGE kByte = {0, 255};
// For the one column kept in an int8_t, the roof's maintenance percentage, which may be below
// zero.
constexpr CIntegerTable::COLUMNRANGE kSignedByte = {-128, 127};
// The upper limit is the largest value a uint32_t holds, so a cell inside this range passes
// through U32 unchanged.
constexpr CIntegerTable::COLUMNRANGE kDword = {0, 0xFFFFFFFFLL};

// The files give yearly maintenance; the rows keep it monthly.
constexpr uint32_t kMonthsPerYear = 12;

// The cast keeps the low eight bits alone, so this suits columns read with kByte: a cell of 300
// would come out as 44.
uint8_t U8(const CIntegerTable& table, int nRow, int nColumn)
{
    return static_cast<uint8_t>(table.Get(nRow, nColumn));
}

uint32_t U32(const CIntegerTable& table, int nRow, int nColumn)
{
    return static_cast<uint32_t>(table.Get(nRow, nColumn));
}

// Not every type has a row for each size: type 7 starts at size 1 and type 10 has size 2 alone, so
// a lookup for 7, 0 finds nothing.
const FACILITYCOMPONENTTABLERECORD kFacilityComponents[FACILITY_COMPONENT_TABLE_ROWS] = {
    {"FA1.BMP", 4, 0, 3},  {"FA2.BMP", 4, 1, 4},  {"SP1.BMP", 5, 0, 3}, {"SP2.BMP", 5, 1, 4}, {"SP3.BMP", 5, 2, 5},
    {"TO1.BMP", 6, 0, 3},  {"TO2.BMP", 6, 1, 8},  {"RT2.BMP", 7, 1, 4}, {"RT3.BMP", 7, 2, 5}, {"CP4.BMP", 8, 1, 6},
    {"CP6.BMP", 8, 2, 0},  {"FF1.BMP", 9, 0, 3},  {"FF2.BMP", 9, 1, 4}, {"FF3.BMP", 9, 2, 5}, {"TG.BMP", 10, 2, 7},
    {"GM2.BMP", 11, 1, 4}, {"GM3.BMP", 11, 2, 5},
};

// Where a stand of each position starts, relative to the pitch's top-left cell.
constexpr int kPositionCells[STADIUM_POSITIONS][2] = {{0, -1}, {11, -1}, {11, 0}, {11, 8},
                                                      {0, 8},  {-1, 8},  {-1, 0}, {-1, -1}};

// The curve falls from its top entry to a fifth of it over 70 entries.
constexpr float kAttendanceCurveTop = 50000.0f;
constexpr float kAttendanceCurveFall = 0.2f;
constexpr float kAttendanceCurveFallEntries = 70.0f;

// Holds zeros until BuildAttendanceCurve has run, so the curve must be built before its first use.
float g_fAttendanceCurve[ATTENDANCE_CURVE_ENTRIES];

// Puts the rows of one key pair side by side with rising bounds, which the walk in
// GetStadiumSizeTableRecord depends on. Kind and size play no part, so rows that differ only there
// count as equal.
bool LessStadiumSizeRow(const STADIUMSIZETABLERECORD& a, const STADIUMSIZETABLERECORD& b)
{
    if (a.byKey1 != b.byKey1)
        return a.byKey1 < b.byKey1;
    if (a.byKey2 != b.byKey2)
        return a.byKey2 < b.byKey2;
    return a.dwBound < b.dwBound;
}

// Reads the named table into its nRows rows, each filled from its line by
// fill(row, line); false when the table does not read.
template <typename Row, typename Fill>
bool ReadTableRows(CIntegerTable& table, const char* pszPath, Row* pRows, int nRows,
                   const std::vector<CIntegerTable::COLUMNRANGE>& columns, const char* pszCaller, Fill fill)
{
    // A failed read returns before any row is touched, so the rows keep what they held: zeros on a
    // first load.
    if (!table.Read(pszPath, nRows, columns, pszCaller))
        return false;
    for (int i = 0; i < nRows; ++i)
        fill(pRows[i], i);
    return true;
}

// The first three columns of the stand, roofing and stand part tables: the
// keys their rows are found by, with the option or part after them.
template <typename Row>
void ReadStandKeys(Row& row, const CIntegerTable& table, int nRow)
{
    // One template can serve the three row types because they name these fields alike; the fourth
    // column goes to a differently named field, so each caller reads it itself.
    row.byPositionKind = U8(table, nRow, 0);
    row.byKind = U8(table, nRow, 1);
    row.bySize = U8(table, nRow, 2);
}

// The row of a stand table for a position kind, kind, size and fourth key
// (option or part), or null.
template <typename Row, size_t N>
const Row* FindStandRow(const Row (&rows)[N], int nPositionKind, int nKind, int nSize, uint8_t Row::*pFourthKey,
                        int nFourthKey)
{
    // The first match wins, so a later row with the same keys is not reached. The byte fields
    // widen to int for the comparison, so the -1 of an unknown position matches no row instead of
    // passing for 255.
    for (const Row& row : rows)
        if (row.byPositionKind == nPositionKind && row.byKind == nKind && row.bySize == nSize &&
            row.*pFourthKey == nFourthKey)
            return &row;
    return nullptr;
}

// The row of a facility table for a type and size, or null.
template <typename Row, size_t N>
const Row* FindFacilityRow(const Row (&rows)[N], int nType, int nSize)
{
    for (const Row& row : rows)
        if (row.byType == nType && row.bySize == nSize)
            return &row;
    return nullptr;
}

}  // namespace

// Goes on to the next file after a failure and gathers the result in bOk, so one bad table does
// not keep the others from being filled. The lambdas capture the shared table by reference, which
// works because each runs inside ReadTableRows, before the next file is read.
bool CStadiumTables::Load()
{
    const char* pszCaller = "CStadiumTables::Load";
    bool bOk = true;
    CIntegerTable table;

    // The ranges in braces stand for columns 0-10 in order and pair with the column numbers in the
    // lambda. Widening a field or moving a column means changing both.
    if (!ReadTableRows(table, "Data\\Tables\\Stadiums.txt", m_StandTable, STAND_TABLE_ROWS,
                       {kByte, kByte, kByte, kByte, kByte, kDword, kDword, kDword, kByte, kByte, kDword}, pszCaller,
                       [&table](STANDTABLERECORD& row, int i) {
                           ReadStandKeys(row, table, i);
                           row.byOption = U8(table, i, 3);
                           row.byYearlyCostRise = U8(table, i, 4);
                           row.dwCost = U32(table, i, 5);
                           row.dwCapacity = U32(table, i, 6);
                           // Whole division drops the remainder: 1000 a year is kept as 83 a
                           // month, which makes 996 over twelve months.
                           row.dwMonthlyMaintenance = U32(table, i, 7) / kMonthsPerYear;
                           row.byBuildWeeks = U8(table, i, 8);
                           row.byDemolitionWeeks = U8(table, i, 9);
                           row.dwDemolitionCost = U32(table, i, 10);
                       }))
        bOk = false;

    if (!ReadTableRows(table, "Data\\Tables\\Roofing.txt", m_StandAdjustmentTable, STAND_ADJUSTMENT_TABLE_ROWS,
                       {kByte, kByte, kByte, kByte, kByte, kByte, kByte, kSignedByte, kDword}, pszCaller,
                       [&table](STANDADJUSTMENTTABLERECORD& row, int i) {
                           ReadStandKeys(row, table, i);
                           row.byOption = U8(table, i, 3);
                           row.byBuildWeeks = U8(table, i, 4);
                           row.byReserved[0] = U8(table, i, 5);
                           row.byReserved[1] = U8(table, i, 6);
                           // Read without U8 so that the sign survives: a cell of -20 stays -20.
                           row.chMaintenancePercent = static_cast<int8_t>(table.Get(i, 7));
                           row.dwCost = U32(table, i, 8);
                       }))
        bOk = false;

    if (!ReadTableRows(table, "Data\\Tables\\StaExtra.txt", m_StandPartTable, STAND_PART_TABLE_ROWS,
                       {kByte, kByte, kByte, kByte, kByte, kDword, kDword, kByte, kByte}, pszCaller,
                       [&table](STANDPARTTABLERECORD& row, int i) {
                           ReadStandKeys(row, table, i);
                           row.byPart = U8(table, i, 3);
                           row.byUnitCost = U8(table, i, 4);
                           row.dwCapacityPerUnit = U32(table, i, 5);
                           // The rounding happens per unit: 100 a year becomes 8 a month, so ten
                           // units multiplied out come to 80, where 1000 divided at once would
                           // give 83.
                           row.dwMonthlyMaintenancePerUnit = U32(table, i, 6) / kMonthsPerYear;
                           row.byMinimumCount = U8(table, i, 7);
                           row.byMaximumCount = U8(table, i, 8);
                       }))
        bOk = false;

    // Both files have the same five columns and row type, so a list of path, target array and row
    // count lets one loop read them.
    const std::pair<const char*, std::pair<FACILITYTABLERECORD*, int>> facilityFiles[] = {
        {"Data\\Tables\\Facilities.txt", {m_FacilityTable, FACILITY_TABLE_ROWS}},
        {"Data\\Tables\\Features.txt", {m_ExtraFacilityTable, EXTRA_FACILITY_TABLE_ROWS}},
    };
    for (const auto& [pszPath, target] : facilityFiles) {
        if (!ReadTableRows(table, pszPath, target.first, target.second, {kByte, kByte, kDword, kDword, kDword},
                           pszCaller, [&table](FACILITYTABLERECORD& row, int i) {
                               row.byType = U8(table, i, 0);
                               row.bySize = U8(table, i, 1);
                               row.dwCost = U32(table, i, 2);
                               row.dwBuildWeeks = U32(table, i, 3);
                               row.dwMonthlyMaintenance = U32(table, i, 4) / kMonthsPerYear;
                           }))
            bOk = false;
    }
    // Has to follow the facility read, since the list is worked out from m_FacilityTable. It runs
    // after a failed read too, and then works from whatever rows are held.
    ListNewGroundFacilities();

    // The two lookup keys are columns 0 and 3, with kind and size between them. The rows stay in
    // file order here.
    if (!ReadTableRows(table, "Data\\Tables\\StadAlloc.txt", m_StadiumSizeTable, STADIUM_SIZE_TABLE_ROWS,
                       {kByte, kByte, kByte, kByte, kDword}, pszCaller, [&table](STADIUMSIZETABLERECORD& row, int i) {
                           row.byKey1 = U8(table, i, 0);
                           row.byKind = U8(table, i, 1);
                           row.bySize = U8(table, i, 2);
                           row.byKey2 = U8(table, i, 3);
                           row.dwBound = U32(table, i, 4);
                       }))
        bOk = false;
    return bOk;
}

// Even positions are the sides and ends, odd ones the corners. The -1 for any other number needs
// no check in the stand lookups, as no byte key can equal it.
int CStadiumTables::GetStadiumPositionKind(int nPosition)
{
    switch (nPosition) {
    case 0:
    case 4:
        return STADIUM_POSITION_LONG_SIDE;
    case 2:
    case 6:
        return STADIUM_POSITION_END;
    case 1:
    case 3:
    case 5:
    case 7:
        return STADIUM_POSITION_CORNER;
    default:
        return -1;
    }
}

// Positions of one class share rows, so 0 and 4 with the same kind, size and option give the same
// record. The pointer leads into this object's own array, and another Load rewrites what it points
// at.
const STANDTABLERECORD* CStadiumTables::GetStandTableRecord(int nPosition, int nKind, int nSize, int nOption) const
{
    return FindStandRow(m_StandTable, GetStadiumPositionKind(nPosition), nKind, nSize, &STANDTABLERECORD::byOption,
                        nOption);
}

const STANDADJUSTMENTTABLERECORD* CStadiumTables::GetStandAdjustmentTableRecord(int nPosition, int nKind, int nSize,
                                                                                int nOption) const
{
    return FindStandRow(m_StandAdjustmentTable, GetStadiumPositionKind(nPosition), nKind, nSize,
                        &STANDADJUSTMENTTABLERECORD::byOption, nOption);
}

const STANDPARTTABLERECORD* CStadiumTables::GetStandPartTableRecord(int nPosition, int nKind, int nSize,
                                                                    int nPart) const
{
    return FindStandRow(m_StandPartTable, GetStadiumPositionKind(nPosition), nKind, nSize,
                        &STANDPARTTABLERECORD::byPart, nPart);
}

const FACILITYTABLERECORD* CStadiumTables::GetFacilityTableRecord(int nType, int nSize) const
{
    return FindFacilityRow(m_FacilityTable, nType, nSize);
}

// Searches the rows of Features.txt, apart from those of GetFacilityTableRecord, so the same type
// and size can give a different record in each.
const FACILITYTABLERECORD* CStadiumTables::GetExtraFacilityTableRecord(int nType, int nSize) const
{
    return FindFacilityRow(m_ExtraFacilityTable, nType, nSize);
}

// Sizes are tried from 0 upwards and the first hit ends the search, so a kind is listed once at
// most: one with rows for sizes 1 and 2 goes in with 1, and one with size 3 alone is left out.
// Each entry uses up a different table row, which is why the array cannot overflow.
void CStadiumTables::ListNewGroundFacilities()
{
    constexpr int kLargestFirstSize = 2;
    // Reset so that a second Load starts the list again instead of writing on past the array.
    m_nNewFacilities = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // Starting at 1 also passes over rows that are still all zero.
    for (int nKind = 1; nKind <= UINT8_MAX; ++nKind)
        for (int nSize = 0; nSize <= kLargestFirstSize; ++nSize)
            if (GetFacilityTableRecord(nKind, nSize)) {
                m_aNewFacilities[m_nNewFacilities++] = {static_cast<uint8_t>(nKind), static_cast<uint8_t>(nSize)};
                break;
            }
}

// Swaps neighbours until a whole pass makes no swap. The comparison is strict, so equal rows stay
// put; if equal rows were swapped too, the loop would never finish.
void CStadiumTables::SortStadiumSizeTable()
{
    bool bSwapped = true;
    while (bSwapped) {
        bSwapped = false;
        for (int i = 0; i + 1 < STADIUM_SIZE_TABLE_ROWS; ++i) {
            if (LessStadiumSizeRow(m_StadiumSizeTable[i + 1], m_StadiumSizeTable[i])) {
                std::swap(m_StadiumSizeTable[i], m_StadiumSizeTable[i + 1]);
                bSwapped = true;
            }
        }
    }
}

// The index is a place in the array, so the row it gives changes when the table is sorted.
const STADIUMSIZETABLERECORD* CStadiumTables::GetStadiumSizeTableRow(int nIndex) const
{
    return nIndex >= 0 && nIndex < STADIUM_SIZE_TABLE_ROWS ? &m_StadiumSizeTable[nIndex] : nullptr;
}

// Finds the first row of the key pair and walks on through its neighbours. With bounds 1000, 5000
// and 10000, a value of 500 gives the first row, 5000 still gives the first, 5001 the second and
// 20000 the third.
const STADIUMSIZETABLERECORD* CStadiumTables::GetStadiumSizeTableRecord(int nKey1, int nKey2, uint32_t dwValue) const
{
    int nFirst = 0;
    while (nFirst < STADIUM_SIZE_TABLE_ROWS &&
           !(m_StadiumSizeTable[nFirst].byKey1 == nKey1 && m_StadiumSizeTable[nFirst].byKey2 == nKey2))
        ++nFirst;
    if (nFirst == STADIUM_SIZE_TABLE_ROWS) {
        DebugLog(1, "[CStadiumTables::GetStadiumSizeTableRecord] No rows for keys %d, %d", nKey1, nKey2);
        return nullptr;
    }
    // A value below the first bound takes the first row. Without this test it would satisfy no
    // pair of bounds in the walk and end up with the last row.
    if (dwValue <= m_StadiumSizeTable[nFirst].dwBound)
        return &m_StadiumSizeTable[nFirst];
    // The key's rows are sorted by bound: take the last whose bound the value reaches.
    int i = nFirst;
    for (;;) {
        const int nNext = i + 1;
        // Ends the walk at the end of the table or where the next key pair begins, which is also
        // how a value above the last bound gets the last row.
        if (nNext >= STADIUM_SIZE_TABLE_ROWS || m_StadiumSizeTable[nNext].byKey1 != nKey1 ||
            m_StadiumSizeTable[nNext].byKey2 != nKey2)
            return &m_StadiumSizeTable[i];
        if (m_StadiumSizeTable[i].dwBound <= dwValue && dwValue <= m_StadiumSizeTable[nNext].dwBound)
            return &m_StadiumSizeTable[i];
        i = nNext;
    }
}

const FACILITYCOMPONENTTABLERECORD* CStadiumTables::GetFacilityComponentTableRecordFromTypeAndSize(int nType, int nSize)
{
    if (const FACILITYCOMPONENTTABLERECORD* pRow = FindFacilityRow(kFacilityComponents, nType, nSize))
        return pRow;
    DebugLog(1, "[CStadiumTables::GetFacilityComponentTableRecordFromTypeAndSize] Could not find the required "
                "record.");
    return nullptr;
}

// Adds the position's offset to the pitch's top-left cell: position 3 gives (26 + 11, 18 + 8) =
// (37, 26), diagonally off the bottom right corner. On an unknown position nX and nY are left as
// they were.
bool CStadiumTables::GetStadiumPositionCell(int nPosition, int& nX, int& nY)
{
    if (nPosition < 0 || nPosition >= STADIUM_POSITIONS) {
        DebugLog(1, "[CStadiumTables::GetStadiumPositionCell] Unknown stadium position %d", nPosition);
        return false;
    }
    nX = kPitchCellX + kPositionCells[nPosition][0];
    nY = kPitchCellY + kPositionCells[nPosition][1];
    return true;
}

// Works out the depth from the size, then places the rectangle against the pitch. Size 2 is 3
// cells deep: position 0 gets x 26, y 15, 11 wide and 3 high, and the corner at position 1 gets x
// 37, y 15 and 3 by 3.
bool CStadiumTables::GetStadiumComponentGridRect(int nSize, int nPosition, int& nX, int& nY, int& nWidth, int& nHeight)
{
    if (nPosition < 0 || nPosition >= STADIUM_POSITIONS || nSize < 0 || nSize >= STADIUM_STAND_SIZES) {
        DebugLog(1, "[CStadiumTables::GetStadiumComponentGridRect] Unknown stand position %d or size %d", nPosition,
                 nSize);
        return false;
    }
    // A stand grows away from the pitch; the sides run along it, the corners are square.
    const int nDepth = nSize + 1;
    // A corner falls in two of these four groups, a side or end in just one. That alone decides
    // below whether a dimension is the depth or the pitch's own length.
    const bool bLeft = nPosition >= 5;
    const bool bRight = nPosition >= 1 && nPosition <= 3;
    const bool bTop = nPosition == 7 || nPosition <= 1;
    const bool bBottom = nPosition >= 3 && nPosition <= 5;
    // Left and top stands begin nDepth cells before the pitch so that their inner edge touches it;
    // right and bottom ones begin just past it. At size 5 the stands reach from x 20 to 42 and
    // from y 12 to 31, inside the plan.
    nX = bLeft ? kPitchCellX - nDepth : bRight ? kPitchCellX + kPitchWidthCells : kPitchCellX;
    nY = bTop ? kPitchCellY - nDepth : bBottom ? kPitchCellY + kPitchHeightCells : kPitchCellY;
    nWidth = bLeft || bRight ? nDepth : kPitchWidthCells;
    nHeight = bTop || bBottom ? nDepth : kPitchHeightCells;
    return true;
}

bool CStadiumTables::GetStadiumComponentScreenRect(int nSize, int nPosition, int& nX, int& nY, int& nWidth,
                                                   int& nHeight)
{
    if (!GetStadiumComponentGridRect(nSize, nPosition, nX, nY, nWidth, nHeight))
        return false;
    // The outputs hold cells at this point and are turned into pixels in place. Only the corner
    // takes the plan's origin: x 26, y 15, 11 by 3 cells becomes x 268, y 180, 110 by 30 pixels.
    nX = kPlanOriginX + nX * kPlanCellPixels;
    nY = kPlanOriginY + nY * kPlanCellPixels;
    nWidth *= kPlanCellPixels;
    nHeight *= kPlanCellPixels;
    return true;
}

// Each entry is the one above it times 0.2 to the power 1/70, about 0.977. Entry 99 is 50000,
// entry 29, seventy steps down, about 10000, and entry 0 about 5130. The filling runs downwards
// because each entry needs its upper neighbour.
void CStadiumTables::BuildAttendanceCurve()
{
    const float fStep = std::pow(kAttendanceCurveFall, 1.0f / kAttendanceCurveFallEntries);
    g_fAttendanceCurve[ATTENDANCE_CURVE_ENTRIES - 1] = kAttendanceCurveTop;
    for (int i = ATTENDANCE_CURVE_ENTRIES - 2; i >= 0; --i)
        g_fAttendanceCurve[i] = g_fAttendanceCurve[i + 1] * fStep;
}

float CStadiumTables::GetAttendanceCurveEntry(int nIndex)
{
    // Clamping keeps any index inside the array: -3 reads entry 0 and 100 reads entry 99.
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex >= ATTENDANCE_CURVE_ENTRIES)
        nIndex = ATTENDANCE_CURVE_ENTRIES - 1;
    return g_fAttendanceCurve[nIndex];
}
