// The class-wide root pointer of the ground records.
#include "world/root/CDatabaseHandler.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/grounds/CGroundBook.h"
#include "world/grounds/CStadiumTables.h"
#include "world/grounds/StadiumTables.h"

// Points the static handler pointer of the three record classes at pHandler, so that their objects
// need no handler pointer of their own. Each class has one such pointer, so a second handler
// linked later takes over the records of the first.
CDatabaseHandler::RECORDSLINK::RECORDSLINK(CDatabaseHandler* pHandler)
{
    CGroundDatabase::SetDatabaseHandler(pHandler);
    CComponentDatabase::SetDatabaseHandler(pHandler);
    CComponentScheduleDatabase::SetDatabaseHandler(pHandler);
}

// Clears the same three pointers. A ground still alive afterwards skips its yearly cost rise and
// its weekly schedule check, since both return on a null handler.
CDatabaseHandler::RECORDSLINK::~RECORDSLINK()
{
    CGroundDatabase::SetDatabaseHandler(nullptr);
    CComponentDatabase::SetDatabaseHandler(nullptr);
    CComponentScheduleDatabase::SetDatabaseHandler(nullptr);
}

// Merges entry by entry into pTarget; both arrays must hold CLUB_RECORD_ENTRIES entries. An equal
// measure leaves the target's entry in place. For the youngest, 6200 against a target of 0 or 6500
// is taken, while 0 against 6500 is not.
void CDatabaseHandler::MergeClubRecords(CLUBRECORDENTRY* pTarget, const CLUBRECORDENTRY* pOther)
{
    for (int i = 0; i < CLUB_RECORD_ENTRIES; ++i) {
        // The youngest keeps the lowest measure; 0 means "no record yet", so
        // an empty record never replaces a real one.
        const bool bTake =
            i == CLUB_RECORD_YOUNGEST
                ? pOther[i].nMeasure != 0 && (pOther[i].nMeasure < pTarget[i].nMeasure || pTarget[i].nMeasure == 0)
                : pOther[i].nMeasure > pTarget[i].nMeasure;
        // The whole entry is copied, so a measure stays together with whatever is stored beside
        // it.
        if (bTake)
            pTarget[i] = pOther[i];
    }
}

// CGroundDatabase::ApplyYearlyCostRise passes side, sub type, size and quality in this order, and
// takes null as "no such row", leaving the cost alone.
const STANDTABLERECORD* CDatabaseHandler::GetStandTableRecord(int nPosition, int nKind, int nSize, int nOption) const
{
    return m_Stadium.GetStandTableRecord(nPosition, nKind, nSize, nOption);
}

const STANDADJUSTMENTTABLERECORD* CDatabaseHandler::GetStandAdjustmentTableRecord(int nPosition, int nKind, int nSize,
                                                                                  int nOption) const
{
    return m_Stadium.GetStandAdjustmentTableRecord(nPosition, nKind, nSize, nOption);
}

const STANDPARTTABLERECORD* CDatabaseHandler::GetStandPartTableRecord(int nPosition, int nKind, int nSize,
                                                                      int nPart) const
{
    return m_Stadium.GetStandPartTableRecord(nPosition, nKind, nSize, nPart);
}

const FACILITYTABLERECORD* CDatabaseHandler::GetFacilityTableRecord(int nType, int nSize) const
{
    return m_Stadium.GetFacilityTableRecord(nType, nSize);
}

const FACILITYTABLERECORD* CDatabaseHandler::GetExtraFacilityTableRecord(int nType, int nSize) const
{
    return m_Stadium.GetExtraFacilityTableRecord(nType, nSize);
}

const STADIUMSIZETABLERECORD* CDatabaseHandler::GetStadiumSizeTableRecord(int nKey1, int nKey2, uint32_t dwValue) const
{
    return m_Stadium.GetStadiumSizeTableRecord(nKey1, nKey2, dwValue);
}

void CDatabaseHandler::SortStadiumSizeTable()
{
    m_Stadium.SortStadiumSizeTable();
}

const FACILITYCOMPONENTTABLERECORD* CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(int nType,
                                                                                                     int nSize)
{
    return CStadiumTables::GetFacilityComponentTableRecordFromTypeAndSize(nType, nSize);
}

// A null ppNext picks the indexed lookup of the ground book; otherwise the list is walked, to give
// the following node as well.
CGroundDatabase* CDatabaseHandler::GetGroundFromID(ID_GROUND idGround, LPXLISTNODE* ppNext) const
{
    return m_Grounds.GetGroundFromID(idGround, ppNext);
}

float CDatabaseHandler::GetAttendanceCurveEntry(int nIndex)
{
    return CStadiumTables::GetAttendanceCurveEntry(nIndex);
}
