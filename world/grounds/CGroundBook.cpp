/*
 * Keeps the grounds in an owning list with a table by identifier beside it, and passes the yearly
 * and weekly steps on to each ground in list order. AddGround feeds list, count and table
 * together, so that a lookup by table and one by walk agree, and DeleteAll empties all three. For
 * a new game, BuildMissingStadiums has to run after the grounds are added.
 */
#include "world/grounds/CGroundBook.h"
#include "world/grounds/CGroundDatabase.h"

// The ground's identifier must be set before the call, since the table is filled from it here.
// Identifier 40 in an empty table makes 41 slots, with 0 to 39 null.
void CGroundBook::AddGround(CGroundDatabase* pGround)
{
    m_lstGrounds.AddTail(pGround);
    ++m_nGroundCount;
    // The first ground of an identifier is the one found, as by a walk.
    const ID_GROUND idGround = pGround->GetID();
    if (idGround >= m_groundsById.size())
        m_groundsById.resize(size_t{idGround} + 1, nullptr);
    if (!m_groundsById[idGround])
        m_groundsById[idGround] = pGround;
}

CGroundDatabase* CGroundBook::GetGroundFromID(ID_GROUND idGround, LPXLISTNODE* ppNext) const
{
    if (!ppNext)
        return idGround < m_groundsById.size() ? m_groundsById[idGround] : nullptr;
    // The walk stops at the count as well as at the list's end, so after ResetCount it finds
    // nothing, like the table.
    int nLeft = m_nGroundCount;
    for (LPXLISTNODE pNode = m_lstGrounds.GetHead(); pNode && nLeft > 0; pNode = pNode->pNext, --nLeft) {
        auto* pGround = static_cast<CGroundDatabase*>(pNode->pData);
        if (pGround->GetID() == idGround) {
            *ppNext = pNode->pNext;
            return pGround;
        }
    }
    *ppNext = nullptr;
    return nullptr;
}

void CGroundBook::DeleteAll()
{
    while (!m_lstGrounds.IsEmpty())
        delete static_cast<CGroundDatabase*>(m_lstGrounds.RemoveHead());
    ResetCount();
}

void CGroundBook::BuildMissingStadiums()
{
    // A ground with even one component is left as it is, so nothing is built twice.
    for (CGroundDatabase* pGround : m_lstGrounds.Items<CGroundDatabase>())
        if (pGround->GetComponentCount() == 0) {
            pGround->GenerateGroundStadiums();
            pGround->GenerateGroundFacilities();
        }
}

void CGroundBook::ApplyYearlyCostRise()
{
    for (CGroundDatabase* pGround : m_lstGrounds.Items<CGroundDatabase>())
        pGround->ApplyYearlyCostRise();
}

CComponentScheduleDatabase* CGroundBook::FindComponentSchedule(uint32_t dwScheduleID) const
{
    for (const CGroundDatabase* pGround : m_lstGrounds.Items<CGroundDatabase>())
        if (CComponentScheduleDatabase* pSchedule = pGround->FindComponentSchedule(dwScheduleID))
            return pSchedule;
    return nullptr;
}

void CGroundBook::ProcessComponentSchedules()
{
    for (CGroundDatabase* pGround : m_lstGrounds.Items<CGroundDatabase>())
        pGround->ProcessComponentSchedules();
}
