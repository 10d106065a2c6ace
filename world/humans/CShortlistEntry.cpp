/*
 * Reads and writes one shortlist entry as a record of 4 + 4 + 1 + 3 = 12 bytes, the last three
 * being filler.
 */
#include "world/humans/CShortlistEntry.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"

bool CShortlistEntry::Load(CBinaryReader& reader)
{
    uint32_t dwDate = 0;
    reader.ReadU32(m_dwPlayer);
    reader.ReadU32(dwDate);
    reader.ReadU8(m_byFlag);
    reader.Skip(3);
    if (reader.Failed()) {
        DebugLog(1, "[CShortlistEntry::Load] The shortlist entry is cut short");
        return false;
    }
    m_Date.Set(dwDate);
    // A date of 0 passes without the validity test. Failing the reader as well lets whoever shares
    // it see the refusal through Failed().
    if (m_dwPlayer == 0 || (dwDate != 0 && !m_Date.IsValid())) {
        DebugLog(1, "[CShortlistEntry::Load] Shortlist entry of player %u dated %08x is refused", m_dwPlayer, dwDate);
        reader.Fail();
        return false;
    }
    return true;
}

bool CShortlistEntry::Save(CBinaryWriter& writer) const
{
    writer.WriteU32(m_dwPlayer);
    writer.WriteU32(m_Date.GetValue());
    writer.WriteU8(m_byFlag);
    writer.WriteZeros(3);
    return !writer.Failed();
}
