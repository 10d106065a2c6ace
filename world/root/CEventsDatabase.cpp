/*
 * Moves one event to and from its fixed record. Load and Save must keep the same field order and
 * widths, and the country pointer is never written: the caller of Load supplies it.
 */
#include "world/root/CEventsDatabase.h"

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"

void* CEventsDatabase::operator new(size_t nBytes) { return NewPooledRecord<CEventsDatabase>(nBytes); }

void CEventsDatabase::operator delete(void* pEvent, size_t nBytes)
{
    DeletePooledRecord<CEventsDatabase>(pEvent, nBytes);
}

bool CEventsDatabase::Load(CBinaryReader& reader, CCountryDatabase* pCountry)
{
    uint32_t dwDate = 0;
    reader.ReadU32(m_dwDataID);
    reader.ReadU8(m_byType);
    reader.ReadU8(m_byCountryID);
    reader.Skip(2);
    reader.ReadU32(dwDate);
    m_pCountry = pCountry;
    // One test covers all the reads above, so the date is only judged once the whole record has
    // been read.
    if (reader.Failed()) {
        DebugLog(0, "[CEventsDatabase::Load] The event record is cut short");
        return false;
    }
    m_Date.Set(dwDate);
    if (!m_Date.IsValid()) {
        DebugLog(0, "[CEventsDatabase::Load] Event of type %d has an invalid date %08x", m_byType, dwDate);
        // Fails the reader as well, so the bad date also shows to whoever checks only the reader.
        reader.Fail();
        return false;
    }
    return true;
}

bool CEventsDatabase::Save(CBinaryWriter& writer) const
{
    writer.WriteU32(m_dwDataID);
    writer.WriteU8(m_byType);
    writer.WriteU8(m_byCountryID);
    writer.WriteZeros(2);
    writer.WriteU32(m_Date.GetValue());
    return !writer.Failed();
}
