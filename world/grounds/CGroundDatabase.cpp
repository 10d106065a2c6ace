/*
 * Runs one stadium: it owns the components on its plan and the schedules that build, improve or
 * demolish them, and keeps capacity and value totals in step. A schedule enters through
 * AddComponentSchedule, may be called off by the weekly check, and is applied to its component by
 * the Process method for its kind. Completions adjust the capacity by the seats gained or lost,
 * while RecalculateTotals rebuilds the totals from the finished components. Load and Save share
 * one record order, with components ahead of schedules.
 */
#include "world/grounds/CGroundDatabase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/TextField.h"
#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CEventsDatabase.h"
#include "platform/Random.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/news/CNewspaperManager.h"

CDatabaseHandler* CGroundDatabase::m_pDatabaseHandler = nullptr;

CGroundDatabase::~CGroundDatabase()
{
    FreeAll();
}

// Schedules go first because they point at components of this ground; the other order would leave
// them with dangling pointers.
void CGroundDatabase::FreeAll()
{
    while (!m_lstSchedules.IsEmpty())
        delete static_cast<CComponentScheduleDatabase*>(m_lstSchedules.RemoveHead());
    while (!m_lstComponents.IsEmpty())
        delete static_cast<CComponentDatabase*>(m_lstComponents.RemoveHead());
}

void CGroundDatabase::SetName(const char* pszName)
{
    CopyTextField(m_szName, sizeof m_szName, pszName);
}

// A fixed record of 52 bytes (3 x 4 + 32 + 4 + 2 + 1 + 1) comes first, then the components, then
// the schedules, which are read against this ground and so need its components in place. On false
// the ground may be half filled: what was already added stays in its lists until it is freed or
// loaded again.
bool CGroundDatabase::Load(CBinaryReader& reader)
{
    FreeAll();
    uint32_t dwCapacity = 0, dwComponents = 0, dwSchedules = 0;
    reader.ReadU32(dwCapacity);
    reader.ReadU32(dwComponents);
    reader.ReadU32(dwSchedules);
    reader.ReadBytes(m_szName, NAME_SIZE);
    reader.ReadU32(m_dwStandLayout);
    reader.ReadU16(m_wID);
    reader.ReadU8(m_byRoofLayout);
    reader.Skip(1);
    if (reader.Failed()) {
        DebugLog(1, "[CGroundDatabase::Load] The ground record is cut short");
        return false;
    }
    // Whatever followed the terminator is not kept, so that the name saves the same each time.
    m_szName[NAME_SIZE - 1] = '\0';
    const size_t nLength = std::strlen(m_szName);
    std::memset(m_szName + nLength, 0, NAME_SIZE - nLength);
    m_nCapacity = static_cast<int32_t>(dwCapacity);
    if (m_nCapacity < 0) {
        DebugLog(1, "[CGroundDatabase::Load] Ground %u has a capacity of %d", m_wID, m_nCapacity);
        reader.Fail();
        return false;
    }
    // Every component is at least its record and one data byte; so is every schedule.
    if (!reader.CheckCount(static_cast<uint64_t>(dwComponents) + dwSchedules,
                           CComponentDatabase::FILE_SIZE + COMPONENT_PITCH_ITEM_DATA)) {
        DebugLog(1, "[CGroundDatabase::Load] Ground %u counts %u components and %u schedules, more than the file holds",
                 m_wID, dwComponents, dwSchedules);
        return false;
    }
    // The two counts were added in 64 bits for the check above, so large values cannot wrap to a
    // small sum and start this loop.
    for (uint32_t i = 0; i < dwComponents; ++i) {
        auto* pComponent = new CComponentDatabase;
        if (!pComponent->Load(reader)) {
            delete pComponent;
            DebugLog(1, "[CGroundDatabase::Load] Component %u of ground %u is refused", i, m_wID);
            return false;
        }
        // A repeat is refused because it would make every lookup by identifier ambiguous. The
        // component is not in the list yet, so it has to be deleted here.
        if (FindComponent(pComponent->GetID())) {
            DebugLog(1, "[CGroundDatabase::Load] Ground %u holds component %u twice", m_wID, pComponent->GetID());
            delete pComponent;
            reader.Fail();
            return false;
        }
        AddComponent(pComponent);
    }
    SortComponents();
    RecalculateTotals();
    for (uint32_t i = 0; i < dwSchedules; ++i) {
        auto* pSchedule = new CComponentScheduleDatabase;
        if (!pSchedule->Load(reader, this)) {
            delete pSchedule;
            DebugLog(1, "[CGroundDatabase::Load] Schedule %u of ground %u is refused", i, m_wID);
            return false;
        }
        // bAnnounce stays false, so loading books no events and leaves the board's confidence
        // alone.
        AddComponentSchedule(pSchedule);
    }
    return true;
}

bool CGroundDatabase::Save(CBinaryWriter& writer) const
{
    writer.WriteU32(static_cast<uint32_t>(m_nCapacity));
    writer.WriteU32(static_cast<uint32_t>(m_lstComponents.GetCount()));
    writer.WriteU32(static_cast<uint32_t>(m_lstSchedules.GetCount()));
    writer.WriteBytes(m_szName, NAME_SIZE);
    writer.WriteU32(m_dwStandLayout);
    writer.WriteU16(m_wID);
    writer.WriteU8(m_byRoofLayout);
    writer.WriteZeros(1);
    for (const CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>())
        p->Save(writer);
    for (const CComponentScheduleDatabase* p : m_lstSchedules.Items<CComponentScheduleDatabase>())
        p->Save(writer);
    return !writer.Failed();
}

CComponentDatabase* CGroundDatabase::FindComponent(uint32_t dwID, LPXLISTNODE* ppNode) const
{
    return m_lstComponents.FindItem<CComponentDatabase>(
        [&](const CComponentDatabase* p) { return p->GetID() == dwID; }, ppNode);
}

CComponentScheduleDatabase* CGroundDatabase::FindComponentSchedule(uint32_t dwID, LPXLISTNODE* ppNode) const
{
    return m_lstSchedules.FindItem<CComponentScheduleDatabase>(
        [&](const CComponentScheduleDatabase* p) { return p->GetID() == dwID; }, ppNode);
}

int CGroundDatabase::AddComponent(CComponentDatabase* pComponent)
{
    pComponent->SetGround(this);
    m_lstComponents.AddTail(pComponent);
    return m_lstComponents.GetCount();
}

namespace {

// RemoveComponentSchedule loops from the first of these four event types to the last, so they must
// stay consecutive.
constexpr uint8_t kEventBuildingStart = 30;
constexpr uint8_t kEventBuildingMonth = 31;
constexpr uint8_t kEventBuildingExtra = 32;
constexpr uint8_t kEventBuildingComplete = 33;
constexpr int kProtectedSubType = 6;
// Inclusive: work that starts exactly 14 days from today is still checked.
constexpr int kScheduleLookAheadDays = 14;
constexpr uint8_t kBoardDemolishStand = 15;

}  // namespace

// The schedule is listed in any case; the events also need bAnnounce and an owner with a country.
// Each event carries the schedule's identifier, by which RemoveComponentSchedule finds it again,
// so the identifier must be set before the call.
int CGroundDatabase::AddComponentSchedule(CComponentScheduleDatabase* pSchedule, bool bAnnounce)
{
    pSchedule->SetGround(this);
    m_lstSchedules.AddTail(pSchedule);
    CCountryDatabase* pCountry = m_pOwner ? m_pOwner->m_pCountry : nullptr;
    if (bAnnounce && pCountry) {
        const uint32_t dwId = pSchedule->GetID();
        const int nWeeks = pSchedule->GetDuration();
        const CDate start = pSchedule->GetStartDate();
        pCountry->AddEvent(kEventBuildingStart, start, dwId);
        pCountry->AddEvent(kEventBuildingExtra, pSchedule->GetEndDate(), dwId);
        // m counts the weeks left, which lines the months up with the end. For 10 weeks, m = 8
        // books day 14 after the start and m = 4 day 42: two events, matching the 10 / 4 = 2
        // months in GetScheduleCost. Work of under four weeks gets none.
        for (int m = nWeeks; m >= 1; --m)
            if (m % 4 == 0)
                pCountry->AddEvent(kEventBuildingMonth, CDate(start.GetValue(), 7 * (nWeeks - m)), dwId);
        pCountry->AddEvent(kEventBuildingComplete, pSchedule->GetEndDate(), dwId);
        const CComponentDatabase* pComponent = pSchedule->GetComponent();
        if (pSchedule->GetKind() == SCHEDULE_DEMOLISH && pComponent && pComponent->IsStand())
            m_pOwner->UpdateBoardConfidence(kBoardDemolishStand, 0);
    }
    return m_lstSchedules.GetCount();
}

// A demolition costs its extra cost alone. Other work of 10 weeks at 1000 a month, with 5000
// initial and 2000 extra cost, comes to 2 x 1000 + 5000 + 2000 = 9000; the odd two weeks add
// nothing. The monthly cost is widened before the multiplication so that the product cannot
// overflow 32 bits.
int64_t CGroundDatabase::GetScheduleCost(const CComponentScheduleDatabase& schedule)
{
    if (schedule.GetKind() == SCHEDULE_DEMOLISH)
        return schedule.GetExtraCost();
    return static_cast<int64_t>(schedule.GetComponentMonthlyCost()) * (schedule.GetDuration() / 4) +
           schedule.GetComponentInitialCost() + schedule.GetExtraCost();
}

// Planned work is weighed in list order against one running balance, so earlier schedules have
// first claim. With 10000 in the bank and costs of 6000, 5000 and 3000, the first leaves 4000, the
// second is called off and the third leaves 1000. Nothing is paid here: nFunds is a local figure.
void CGroundDatabase::ProcessComponentSchedules()
{
    // Only a human's club has its planned work checked against its money.
    if (!m_pOwner || !m_pDatabaseHandler || !m_pDatabaseHandler->GetSaveGameForClub(m_pOwner))
        return;
    const CDate today = m_pDatabaseHandler->GetGameDate();
    const CDate horizon(today.GetValue(), kScheduleLookAheadDays);
    // The bank balance stands for the total funds: the reserve figures of a
    // human record are not in the game.
    int64_t nFunds = m_pOwner->m_nBankBalance;
    // The list changes as work is called off: walk a copy.
    std::vector<CComponentScheduleDatabase*> schedules;
    for (CComponentScheduleDatabase* p : m_lstSchedules.Items<CComponentScheduleDatabase>())
        schedules.push_back(p);
    for (CComponentScheduleDatabase* pSchedule : schedules) {
        const CDate start = pSchedule->GetStartDate();
        if (start < today || horizon < start)
            continue;
        const int nSubType = pSchedule->GetComponentSubType();
        // The news item is filled before the removal, which frees the schedule and, for a build,
        // its component. If no news item is made, the work is called off all the same.
        auto cancel = [&](bool bSide) {
            if (CNewsItem* pItem = m_pOwner->AddNewsItem(NEWS_GROUND_WORK_CANCELLED)) {
                pItem->SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(nSubType));
                const CComponentDatabase* pComponent = pSchedule->GetComponent();
                if (bSide && pComponent && pComponent->IsStand())
                    pItem->SetSlot(NEWS_SLOT_RECORD_A, static_cast<uint32_t>(pComponent->GetStandSide()));
            }
            RemoveComponentSchedule(pSchedule);
        };
        if (pSchedule->GetKind() == SCHEDULE_DEMOLISH && nSubType == kProtectedSubType) {
            // The demolitions counted include this one unless its duration has elapsed. With three
            // such components and two demolitions, 3 - 2 = 1 calls off the first; the recount for
            // the second gives 3 - 1 = 2, and it goes on to the cost check.
            if (CountComponentsOfSubType(kProtectedSubType) -
                    CountRunningSchedules(kProtectedSubType, SCHEDULE_DEMOLISH) < 2) {
                cancel(false);
                continue;
            }
        }
        const int64_t nCost = GetScheduleCost(*pSchedule);
        // A cost equal to the funds is refused too, so the club must keep something over; with a
        // balance of 0 even free work is called off.
        if (nCost >= nFunds) {
            cancel(true);
            continue;
        }
        nFunds -= nCost;
    }
}

// A schedule that is not in this ground's list is left alone and not freed; otherwise pSchedule is
// dangling after the call. The capacity needs no change, since a build adds its seats on
// completion.
void CGroundDatabase::RemoveComponentSchedule(CComponentScheduleDatabase* pSchedule)
{
    if (!m_lstSchedules.RemoveItem(pSchedule))
        return;
    if (CCountryDatabase* pCountry = m_pOwner ? m_pOwner->m_pCountry : nullptr) {
        for (uint8_t byType = kEventBuildingStart; byType <= kEventBuildingComplete; ++byType) {
            // The search is repeated after each removal because one schedule can have several
            // monthly events. An event that cannot be removed ends the loop, which would otherwise
            // find it again forever.
            while (CEventsDatabase* pEvent = pCountry->FindEvent(byType, pSchedule->GetID())) {
                if (!pCountry->RemoveEvent(pEvent))
                    break;
                delete pEvent;
            }
        }
    }
    // Improve and demolish schedules work on a component that stays on the ground, so only a build
    // takes its component along. It is freed ahead of the schedule, through which it is reached.
    if (pSchedule->GetKind() == SCHEDULE_BUILD && pSchedule->GetComponent()) {
        LPXLISTNODE pComponentNode = m_lstComponents.Find(pSchedule->GetComponent());
        if (pComponentNode) {
            m_lstComponents.Remove(pComponentNode);
            delete pSchedule->GetComponent();
        }
    }
    delete pSchedule;
    RecalculateTotals();
}

CComponentDatabase* CGroundDatabase::GetStandOnSide(int nSide) const
{
    for (CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>()) {
        if (p->IsStand() && p->IsFinished() && p->GetStandSide() == nSide)
            return p;
    }
    return nullptr;
}

CComponentScheduleDatabase* CGroundDatabase::GetScheduledStandOnSide(int nSide) const
{
    for (CComponentScheduleDatabase* p : m_lstSchedules.Items<CComponentScheduleDatabase>()) {
        const CComponentDatabase* pComponent = p->GetComponent();
        if (pComponent && pComponent->IsStand() && !pComponent->IsDemolished() && pComponent->GetStandSide() == nSide)
            return p;
    }
    return nullptr;
}

// Answers 1 when the schedule found for the side is due, and 2 when that is a build not yet due or
// the side has no finished stand. A finished stand gives 0, even with an improvement or demolition
// booked but not yet due.
int CGroundDatabase::GetSideState(int nSide) const
{
    const CComponentScheduleDatabase* pSchedule = GetScheduledStandOnSide(nSide);
    if (pSchedule) {
        if (pSchedule->IsDue())
            return 1;
        if (pSchedule->GetKind() == SCHEDULE_BUILD)
            return 2;
    }
    return GetStandOnSide(nSide) ? 0 : 2;
}

int CGroundDatabase::CountComponentsOfMainType(int nMainType) const
{
    int n = 0;
    for (const CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>())
        if (p->IsFinished() && p->GetMainType() == nMainType)
            ++n;
    return n;
}

int CGroundDatabase::CountComponentsOfSubType(int nSubType) const
{
    int n = 0;
    for (const CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>())
        if (p->IsFinished() && p->GetSubType() == nSubType)
            ++n;
    return n;
}

// Everything whose duration has not elapsed counts; the start date is not tested here.
int CGroundDatabase::CountRunningSchedules(int nSubType, int nKind) const
{
    int n = 0;
    for (const CComponentScheduleDatabase* p : m_lstSchedules.Items<CComponentScheduleDatabase>())
        if (!p->HasDurationElapsed() && p->GetKind() == nKind && p->GetComponentSubType() == nSubType)
            ++n;
    return n;
}

// Copies the planned values into the component. The construction flag is left as it is, because
// ProcessBuildComponentSchedule clears it on completion.
void CGroundDatabase::PrepareScheduledComponent(CComponentScheduleDatabase* pSchedule) const
{
    CComponentDatabase* pComponent = pSchedule->GetComponent();
    if (!pComponent)
        return;
    const uint8_t* pData = pSchedule->GetScheduleData();
    pComponent->SetGroundID(m_wID);
    pComponent->SetMainType(pData[SCHEDULE_DATA_MAIN_TYPE]);
    pComponent->SetSubType(pData[SCHEDULE_DATA_SUB_TYPE]);
    pComponent->SetValue(pSchedule->GetComponentValue());
    pComponent->SetMaintenanceCost(pSchedule->GetComponentMaintenanceCost());
    pComponent->SetDemolished(false);
    pComponent->SetSpecificData(pSchedule->GetComponentData());
}

// Clears the construction flag before RecalculateTotals, which counts finished components only.
// Call it once per schedule, since each call adds the stand's seats to the capacity.
bool CGroundDatabase::ProcessBuildComponentSchedule(CComponentScheduleDatabase* pSchedule)
{
    if (!pSchedule || pSchedule->GetKind() != SCHEDULE_BUILD || !pSchedule->GetComponent()) {
        DebugLog(1, "[CGroundDatabase::ProcessBuildComponentSchedule] The schedule passed is not a build schedule!");
        return false;
    }
    CComponentDatabase* pComponent = pSchedule->GetComponent();
    pComponent->SetUnderConstruction(false);
    if (pComponent->IsStand())
        m_nCapacity += pComponent->GetStandSeats();
    RecalculateTotals();
    return true;
}

bool CGroundDatabase::ProcessImproveComponentSchedule(CComponentScheduleDatabase* pSchedule)
{
    if (!pSchedule || pSchedule->GetKind() != SCHEDULE_IMPROVE || !pSchedule->GetComponent()) {
        DebugLog(1,
                 "[CGroundDatabase::ProcessImproveComponentSchedule] The schedule passed is not an improve schedule!");
        return false;
    }
    CComponentDatabase* pComponent = pSchedule->GetComponent();
    // Read before SetSpecificData replaces the stand's data. Going from 5000 to 8000 seats adds
    // 3000 to the capacity, and a smaller stand lowers it.
    const int nOldSeats = pComponent->IsStand() ? pComponent->GetStandSeats() : 0;
    pComponent->SetSubType(pSchedule->GetComponentSubType());
    pComponent->SetValue(pSchedule->GetComponentValue());
    pComponent->SetMaintenanceCost(pSchedule->GetComponentMaintenanceCost());
    pComponent->SetSpecificData(pSchedule->GetComponentData());
    if (pComponent->IsStand())
        m_nCapacity += pComponent->GetStandSeats() - nOldSeats;
    RecalculateTotals();
    return true;
}

// The component is marked, not unlinked or freed, so pointers to it stay valid.
bool CGroundDatabase::ProcessDemolishComponentSchedule(CComponentScheduleDatabase* pSchedule)
{
    if (!pSchedule || pSchedule->GetKind() != SCHEDULE_DEMOLISH || !pSchedule->GetComponent()) {
        DebugLog(1,
                 "[CGroundDatabase::ProcessDemolishComponentSchedule] The schedule passed is not a demolish schedule!");
        return false;
    }
    CComponentDatabase* pComponent = pSchedule->GetComponent();
    // A second completion must not take the seats off twice.
    if (!pComponent->IsDemolished()) {
        pComponent->SetDemolished(true);
        if (pComponent->IsStand())
            m_nCapacity -= pComponent->GetStandSeats();
    }
    RecalculateTotals();
    return true;
}

bool CGroundDatabase::GetPitchConditionComponent(int nKind) const
{
    int nSubType;
    switch (nKind) {
    case 1:
        nSubType = 12;
        break;
    case 2:
        nSubType = 15;
        break;
    case 3:
        nSubType = 16;
        break;
    default:
        DebugLog(1, "[CGroundDatabase::GetPitchConditionComponent] Unknown pitch condition component!");
        return false;
    }
    for (const CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>())
        if (p->GetMainType() == COMPONENT_PITCH_ITEM && p->GetSubType() == nSubType)
            return true;
    return false;
}

// The result is the factor's share of the capacity plus a random part within about 1 percent of it
// either way. With 20030 seats and a factor of 0.5, the spread is 400, the random part runs from
// -200 to 199, and the attendance from 9815 to 10214. The sum is then held between 0 and the
// capacity.
int CGroundDatabase::CalculateAttendance(float fFactor) const
{
    float fCapacity = static_cast<float>(m_nCapacity);
    if (m_nCapacity < 1) {
        DebugLog(1, "[CGroundDatabase::GetMatchAttendance] Has no Seating Capacity assuming 10000");
        fCapacity = static_cast<float>(DEFAULT_CAPACITY);
    }
    const int nSpread = static_cast<int>(0.02f * fCapacity);
    // A spread of 0 (a ground of under 50 seats) gives no random part.
    const int nRandom = nSpread > 0 ? plat::rand() % nSpread - nSpread / 2 : 0;
    const float fAttendance = static_cast<float>(nRandom) + fFactor * fCapacity;
    if (fAttendance <= 0.0f)
        return 0;
    return static_cast<int>(fAttendance <= fCapacity ? fAttendance : fCapacity);
}

// Uses the same fallback capacity as CalculateAttendance, which also avoids a division by zero.
// The result is cut, not rounded: 9999 of 20000 gives 49. An attendance above the capacity would
// give more than 100.
int CGroundDatabase::GetAttendancePercentage(int nAttendance) const
{
    const float fCapacity = static_cast<float>(m_nCapacity >= 1 ? m_nCapacity : DEFAULT_CAPACITY);
    return static_cast<int>(static_cast<float>(nAttendance) / fCapacity * 100.0f);
}

// A row with a rise of 5 gives the factor 1.05, so a cost of 1010 becomes 1060.5 and is stored as
// 1060. The next rise starts from that figure, so the rises compound and must be applied once a
// season. A stand without a table row keeps its cost.
void CGroundDatabase::ApplyYearlyCostRise()
{
    if (!m_pDatabaseHandler)
        return;
    for (CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>()) {
        if (!p->IsStand() || !p->IsFinished())
            continue;
        const STANDTABLERECORD* pRow = m_pDatabaseHandler->GetStandTableRecord(
            p->GetStandSide(), p->GetSubType(), p->GetStandSize(), p->GetStandQuality());
        if (!pRow)
            continue;
        const double dRise = pRow->byYearlyCostRise * 0.01 + 1.0;
        p->SetMaintenanceCost(static_cast<uint32_t>(dRise * p->GetMaintenanceCost()));
    }
}

void CGroundDatabase::RecalculateTotals()
{
    // Starting from zero makes repeated calls harmless. Main types of 3 and above have no total,
    // and the test keeps them from indexing past the array.
    m_anTotals[0] = m_anTotals[1] = m_anTotals[2] = 0;
    for (const CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>()) {
        if (p->IsFinished() && p->GetMainType() < 3)
            m_anTotals[p->GetMainType()] += static_cast<int32_t>(p->GetValue());
    }
}

// The list nodes stay where they are and only their pData is exchanged, so a node kept from before
// the call may lead to another component afterwards. Sides 2, 0, 2, 1 become 0, 1, 2, 2, with the
// two of side 2 in their old order.
void CGroundDatabase::SortComponents()
{
    // A ground read back from a file is in order already: no copy to sort.
    const CComponentDatabase* pPrevious = nullptr;
    bool bInOrder = true;
    for (const CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>()) {
        if (pPrevious && p->GetStandSide() < pPrevious->GetStandSide()) {
            bInOrder = false;
            break;
        }
        pPrevious = p;
    }
    if (bInOrder)
        return;
    std::vector<CComponentDatabase*> components;
    for (CComponentDatabase* p : m_lstComponents.Items<CComponentDatabase>())
        components.push_back(p);
    std::stable_sort(components.begin(), components.end(),
                     [](const CComponentDatabase* a, const CComponentDatabase* b) {
                         return a->GetStandSide() < b->GetStandSide();
                     });
    int i = 0;
    for (LPXLISTNODE pNode = m_lstComponents.GetHead(); pNode; pNode = pNode->pNext)
        pNode->pData = components[static_cast<size_t>(i++)];
}
