#pragma once
// The fixed stadium tables read from Data\Tables at start-up, the fixed
// facility component table, the geometry of a ground's plan and the
// attendance curve that wages and crowds are scaled by.
#include "world/grounds/StadiumTables.h"

#include <cstdint>

// A stand position 0-7, clockwise from the top side, falls in one class.
enum STADIUM_POSITION_KIND {
    STADIUM_POSITION_LONG_SIDE = 0,
    STADIUM_POSITION_END = 1,
    STADIUM_POSITION_CORNER = 2,
};

constexpr int STADIUM_POSITIONS = 8;
// Stand sizes run 0-5, one plan cell deeper per step.
constexpr int STADIUM_STAND_SIZES = 6;

class CStadiumTables {
public:
    // Reads the six tables; false (logged) when one of them does not read.
    bool Load();

    // STADIUM_POSITION_KIND of a stand position 0-7; -1 for another number.
    static int GetStadiumPositionKind(int nPosition);
    // Keyed by stand position 0-7 (turned into its class), kind, size, option.
    const STANDTABLERECORD* GetStandTableRecord(int nPosition, int nKind, int nSize, int nOption) const;
    const STANDADJUSTMENTTABLERECORD* GetStandAdjustmentTableRecord(int nPosition, int nKind, int nSize,
                                                                    int nOption) const;
    const STANDPARTTABLERECORD* GetStandPartTableRecord(int nPosition, int nKind, int nSize, int nPart) const;
    const FACILITYTABLERECORD* GetFacilityTableRecord(int nType, int nSize) const;
    const FACILITYTABLERECORD* GetExtraFacilityTableRecord(int nType, int nSize) const;
    // What a new ground builds one of: each facility kind of the table (1-255,
    // in order) in its smallest size of 0-2. Worked out once by Load, as every
    // ground of a new game asks.
    struct NewFacility {
        uint8_t byKind;
        uint8_t bySize;
    };
    const NewFacility* GetNewGroundFacilities(int& nCount) const
    {
        nCount = m_nNewFacilities;
        return m_aNewFacilities;
    }
    // The row for a value (a ground capacity) among the rows of one key pair;
    // null when the table has no row of that key pair.
    const STADIUMSIZETABLERECORD* GetStadiumSizeTableRecord(int nKey1, int nKey2, uint32_t dwValue) const;
    const STADIUMSIZETABLERECORD* GetStadiumSizeTableRow(int nIndex) const;
    void SortStadiumSizeTable();
    static const FACILITYCOMPONENTTABLERECORD* GetFacilityComponentTableRecordFromTypeAndSize(int nType, int nSize);

    // The plan of a ground: 62 x 44 cells of 10 pixels from (8, 30), the
    // pitch 11 x 8 cells with its top-left cell at (26, 18).
    static constexpr int kPlanOriginX = 8;
    static constexpr int kPlanOriginY = 30;
    static constexpr int kPlanCellPixels = 10;
    static constexpr int kPitchCellX = 26;
    static constexpr int kPitchCellY = 18;
    static constexpr int kPitchWidthCells = 11;
    static constexpr int kPitchHeightCells = 8;
    // The plan cell next to the pitch where a stand of the position starts.
    static bool GetStadiumPositionCell(int nPosition, int& nX, int& nY);
    // A stand's rectangle on the plan from its size (0-5, one cell deeper per
    // step) and position, in cells and in client pixels.
    static bool GetStadiumComponentGridRect(int nSize, int nPosition, int& nX, int& nY, int& nWidth, int& nHeight);
    static bool GetStadiumComponentScreenRect(int nSize, int nPosition, int& nX, int& nY, int& nWidth, int& nHeight);

    // The curve is shared by every world of the process; the game builds it
    // once at its start.
    static void BuildAttendanceCurve();
    // Entry 0-99 (clamped) of the attendance curve.
    static float GetAttendanceCurveEntry(int nIndex);

private:
    void ListNewGroundFacilities();

    STANDTABLERECORD m_StandTable[STAND_TABLE_ROWS] = {};
    STANDADJUSTMENTTABLERECORD m_StandAdjustmentTable[STAND_ADJUSTMENT_TABLE_ROWS] = {};
    STANDPARTTABLERECORD m_StandPartTable[STAND_PART_TABLE_ROWS] = {};
    FACILITYTABLERECORD m_FacilityTable[FACILITY_TABLE_ROWS] = {};
    FACILITYTABLERECORD m_ExtraFacilityTable[EXTRA_FACILITY_TABLE_ROWS] = {};
    // No more kinds than rows.
    NewFacility m_aNewFacilities[FACILITY_TABLE_ROWS] = {};
    int m_nNewFacilities = 0;
    STADIUMSIZETABLERECORD m_StadiumSizeTable[STADIUM_SIZE_TABLE_ROWS] = {};
};
