/*
 * Describes one piece of work on a component and answers what it costs, what it will produce and
 * how far it has come. The kind decides how the schedule block is read: a build carries main and
 * sub type itself, an improvement carries the new sub type and takes the main type from its
 * component, and a demolition takes both from the component. Load therefore settles the kind and
 * finds the component before it sizes the data that follow. Progress is measured in days from the
 * start date, against a given date or the handler's game date.
 */
#include "world/grounds/CComponentScheduleDatabase.h"

#include <cstring>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/grounds/CGroundDatabase.h"

CDatabaseHandler* CComponentScheduleDatabase::m_pDatabaseHandler = nullptr;

namespace {

// Without a handler a default date stands in, so the dateless queries still get an answer.
CDate GameDate(const CDatabaseHandler* pHandler)
{
    return pHandler ? pHandler->GetGameDate() : CDate();
}

} // namespace

// Assembles the word low byte first, whatever the byte order or alignment of the machine. The
// offset must leave four bytes inside the 20-byte block, so 16 is the highest. The casts come
// before the shifts to keep the top byte out of a signed int's sign bit.
uint32_t CComponentScheduleDatabase::GetDataWord(int nOffset) const
{
    const uint8_t* p = m_abyScheduleData + nOffset;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// For an improvement the first argument carries the new sub type, not a main type.
void CComponentScheduleDatabase::SetScheduleData(uint8_t byType, uint8_t bySubType, uint32_t dwInitialCost,
                                                 uint32_t dwMonthlyCost, uint32_t dwMaintenanceCost,
                                                 uint32_t dwValue)
{
    std::memset(m_abyScheduleData, 0, sizeof m_abyScheduleData);
    m_abyScheduleData[SCHEDULE_DATA_MAIN_TYPE] = byType;
    m_abyScheduleData[SCHEDULE_DATA_SUB_TYPE] = bySubType;
    // The order must match the offsets 4, 8, 12 and 16, since the loop places word i at 4 + 4 x i.
    // A cost of 1000 is stored as 232, 3, 0, 0.
    const uint32_t adwWords[4] = {dwInitialCost, dwMonthlyCost, dwMaintenanceCost, dwValue};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            m_abyScheduleData[SCHEDULE_DATA_INITIAL_COST + 4 * i + b] = static_cast<uint8_t>(adwWords[i] >> (8 * b));
}

int CComponentScheduleDatabase::GetComponentDataSize() const
{
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no argument.
    if (m_byKind == SCHEDULE_BUILD)
        return ::GetComponentDataSize(m_abyScheduleData[SCHEDULE_DATA_MAIN_TYPE]);
    if (m_byKind == SCHEDULE_IMPROVE && m_pComponent)
        return ::GetComponentDataSize(m_pComponent->GetMainType());
    return 0;
}

// The fixed part is 20 bytes, followed by a block whose size depends on the kind and, except for a
// demolition, by component data whose size depends on the main type.
bool CComponentScheduleDatabase::Load(CBinaryReader& reader, CGroundDatabase* pGround)
{
    uint8_t byDay = 0, byMonth = 0;
    uint16_t wYear = 0;
    uint32_t dwComponentID = 0;
    reader.ReadU32(m_dwID);
    reader.ReadU8(m_byKind);
    reader.ReadU8(byDay);
    reader.ReadU8(byMonth);
    reader.Skip(1);
    reader.ReadU16(wYear);
    reader.ReadU16(m_wDuration);
    reader.ReadU32(m_dwExtraCost);
    reader.ReadU32(dwComponentID);
    if (reader.Failed()) {
        DebugLog(1, "[CComponentScheduleDatabase::Load] The schedule record is cut short");
        return false;
    }
    m_pGround = pGround;
    // The flag is not in the file, so loaded work counts as confirmed.
    m_byActive = 1;
    m_StartDate = CDate(wYear, byMonth, byDay);
    if (m_byKind > SCHEDULE_DEMOLISH || !m_StartDate.IsValid()) {
        DebugLog(1, "[CComponentScheduleDatabase::Load] Schedule %u has kind %u and start %u-%u-%u", m_dwID, m_byKind,
                 wYear, byMonth, byDay);
        reader.Fail();
        return false;
    }
    // The ground's components must be in place before its schedules are loaded, because the stored
    // identifier is turned into a pointer here.
    m_pComponent = pGround ? pGround->FindComponent(dwComponentID) : nullptr;
    if (!m_pComponent) {
        DebugLog(1, "[CComponentScheduleDatabase::Load] Schedule %u names component %u, which the ground lacks",
                 m_dwID, dwComponentID);
        reader.Fail();
        return false;
    }
    // A demolition fills only one byte and component data may be shorter than its buffer, so
    // leftovers of an earlier use are cleared.
    std::memset(m_abyScheduleData, 0, sizeof m_abyScheduleData);
    std::memset(m_abyComponentData, 0, sizeof m_abyComponentData);
    if (m_byKind == SCHEDULE_DEMOLISH) {
        reader.ReadBytes(m_abyScheduleData, SCHEDULE_DEMOLISH_DATA_SIZE);
    } else {
        reader.ReadBytes(m_abyScheduleData, SCHEDULE_DATA_SIZE);
        // The padding of the block is not kept, so that it saves as zeros.
        m_abyScheduleData[2] = m_abyScheduleData[3] = 0;
    }
    if (reader.Failed()) {
        DebugLog(1, "[CComponentScheduleDatabase::Load] The data of schedule %u is cut short", m_dwID);
        return false;
    }
    if (m_byKind == SCHEDULE_DEMOLISH)
        return true;
    // Relies on the kind, the schedule block and the component pointer all being set above.
    const int nSize = GetComponentDataSize();
    if (nSize == 0) {
        DebugLog(1, "[CComponentScheduleDatabase::Load] Schedule %u builds an unknown main type", m_dwID);
        reader.Fail();
        return false;
    }
    if (!reader.ReadBytes(m_abyComponentData, static_cast<size_t>(nSize))) {
        DebugLog(1, "[CComponentScheduleDatabase::Load] The component data of schedule %u is cut short", m_dwID);
        return false;
    }
    // For an improvement this tests the new sub type together with the existing component's main
    // type.
    if (!IsComponentDataValid(GetComponentMainType(), GetComponentSubType(), m_abyComponentData)) {
        DebugLog(1, "[CComponentScheduleDatabase::Load] Schedule %u has component data outside its tables", m_dwID);
        reader.Fail();
        return false;
    }
    return true;
}

// Field order and widths must stay in step with Load. The component goes out as its identifier, or
// 0 when there is none.
bool CComponentScheduleDatabase::Save(CBinaryWriter& writer) const
{
    writer.WriteU32(m_dwID);
    writer.WriteU8(m_byKind);
    writer.WriteU8(static_cast<uint8_t>(m_StartDate.GetDay()));
    writer.WriteU8(static_cast<uint8_t>(m_StartDate.GetMonth()));
    writer.WriteZeros(1);
    writer.WriteU16(static_cast<uint16_t>(m_StartDate.GetYear()));
    writer.WriteU16(m_wDuration);
    writer.WriteU32(m_dwExtraCost);
    writer.WriteU32(m_pComponent ? m_pComponent->GetID() : 0);
    if (m_byKind == SCHEDULE_DEMOLISH) {
        writer.WriteBytes(m_abyScheduleData, SCHEDULE_DEMOLISH_DATA_SIZE);
    } else {
        writer.WriteBytes(m_abyScheduleData, SCHEDULE_DATA_SIZE);
        writer.WriteBytes(m_abyComponentData, static_cast<size_t>(GetComponentDataSize()));
    }
    return !writer.Failed();
}

uint8_t CComponentScheduleDatabase::GetComponentMainType() const
{
    switch (m_byKind) {
    case SCHEDULE_BUILD:
        return m_abyScheduleData[SCHEDULE_DATA_MAIN_TYPE];
    case SCHEDULE_IMPROVE:
    case SCHEDULE_DEMOLISH:
        if (m_pComponent)
            return m_pComponent->GetMainType();
        break;
    default:
        break;
    }
    DebugLog(1, "[CComponentScheduleDatabase::GetComponentMainType] Schedule type corrupt, could not get component "
                "main type!");
    // 255 matches no main type, so comparisons with a real type fail. It is also returned for an
    // improvement or demolition that has no component.
    return 255;
}

uint8_t CComponentScheduleDatabase::GetComponentSubType() const
{
    switch (m_byKind) {
    case SCHEDULE_BUILD:
        return m_abyScheduleData[SCHEDULE_DATA_SUB_TYPE];
    case SCHEDULE_IMPROVE:
        // Byte 0 holds the new sub type here, while a build keeps its main type there and its sub
        // type in byte 1.
        return m_abyScheduleData[SCHEDULE_DATA_MAIN_TYPE];
    case SCHEDULE_DEMOLISH:
        if (m_pComponent)
            return m_pComponent->GetSubType();
        break;
    default:
        break;
    }
    DebugLog(1, "[CComponentScheduleDatabase::GetComponentSubType] Schedule type corrupt, could not get component "
                "main type!");
    return 255;
}

uint32_t CComponentScheduleDatabase::GetCostWord(int nOffset, const char* pszCaller, const char* pszCost) const
{
    if (m_byKind == SCHEDULE_BUILD || m_byKind == SCHEDULE_IMPROVE)
        return GetDataWord(nOffset);
    // A demolition is a valid kind without costs, so it returns 0 without a log entry.
    if (m_byKind != SCHEDULE_DEMOLISH)
        DebugLog(1, "[CComponentScheduleDatabase::%s] Schedule type corrupt, could not get component %s!", pszCaller,
                 pszCost);
    return 0;
}

uint32_t CComponentScheduleDatabase::GetComponentInitialCost() const
{
    return GetCostWord(SCHEDULE_DATA_INITIAL_COST, "GetComponentInitialCost", "initial cost");
}

uint32_t CComponentScheduleDatabase::GetComponentMonthlyCost() const
{
    return GetCostWord(SCHEDULE_DATA_MONTHLY_COST, "GetComponentMonthlyCost", "monthly cost");
}

uint32_t CComponentScheduleDatabase::GetEventPayment(uint8_t byEventType) const
{
    switch (byEventType) {
    case 30:
        return GetComponentInitialCost();
    case 31:
        return GetComponentMonthlyCost();
    // Type 32 lands here with every other number. The extra cost does not depend on the kind, so a
    // demolition can charge it too.
    default:
        return GetExtraCost();
    }
}

uint32_t CComponentScheduleDatabase::GetComponentMaintenanceCost() const
{
    return GetCostWord(SCHEDULE_DATA_MAINTENANCE, "GetComponentMaintenanceCost", "maintenance cost");
}

uint32_t CComponentScheduleDatabase::GetComponentValue() const
{
    if (m_byKind == SCHEDULE_BUILD || m_byKind == SCHEDULE_IMPROVE)
        return GetDataWord(SCHEDULE_DATA_VALUE);
    return 0;
}

// The pointer leads into this schedule or, for a demolition, into the component itself; the caller
// does not own it. A demolition without a component also gives null.
const uint8_t* CComponentScheduleDatabase::GetAssociatedComponentSpecificData() const
{
    if (m_byKind == SCHEDULE_BUILD || m_byKind == SCHEDULE_IMPROVE)
        return m_abyComponentData;
    if (m_byKind == SCHEDULE_DEMOLISH && m_pComponent)
        return m_pComponent->GetSpecificData();
    DebugLog(1, "[CComponentScheduleDatabase::GetAssociatedComponentSpecificData] Schedule type corrupt, could not "
                "get associated component!");
    return nullptr;
}

// Names the picture of the stand as it will be after the work, or of the standing one for a
// demolition. GetStand2DFilenames reads the block without a null test, so the pointer is checked
// here.
bool CComponentScheduleDatabase::Get2DComponentFilename(char* pszStand, char* pszRoof) const
{
    const uint8_t* pData = GetAssociatedComponentSpecificData();
    if (GetComponentMainType() != COMPONENT_STAND || !pData) {
        DebugLog(1, "[CComponentScheduleDatabase::Get2DComponentFilename] Component is not a stadium!");
        return false;
    }
    return GetStand2DFilenames(GetComponentSubType(), pData, pszStand, pszRoof);
}

bool CComponentScheduleDatabase::IsDue() const
{
    return IsDue(GameDate(m_pDatabaseHandler));
}

bool CComponentScheduleDatabase::HasDurationElapsed() const
{
    return HasDurationElapsed(GameDate(m_pDatabaseHandler));
}

// The last day counts: work of 3 weeks has elapsed once 21 days have passed. A duration of 0 has
// elapsed on the start day itself, when IsDue is still false.
bool CComponentScheduleDatabase::HasDurationElapsed(const CDate& date) const
{
    return date.DaysBetween(m_StartDate) >= m_wDuration * 7;
}

// Whole percent, rounded down: 10 days into 4 weeks is 1000 / 28, so 35.
int CComponentScheduleDatabase::GetPercentComplete(const CDate& date) const
{
    const int nDays = date.DaysBetween(m_StartDate);
    const int nTotal = m_wDuration * 7;
    if (nDays < 0)
        return 0;
    // The zero test must come before the division. Day counts past the total are capped here,
    // which also keeps the multiplication by 100 well within an int.
    if (nDays > nTotal || nTotal == 0)
        return 100;
    return nDays * 100 / nTotal;
}
