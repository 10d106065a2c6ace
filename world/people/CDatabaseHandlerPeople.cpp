// The root's side of the people records: the class-wide root pointer, and
// the youth pool's forwarders (the pool is CPeoplePools').
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/people/CPeoplePools.h"

// Publishes the root through static pointers, so the records reach it without each storing a
// pointer. Each class has one slot: a handler constructed later takes the slots over from an
// earlier one.
CDatabaseHandler::PEOPLELINK::PEOPLELINK(CDatabaseHandler* pHandler)
{
    CPersonDatabase::m_pDatabaseHandler = pHandler;
    CManagerDatabase::m_pDatabaseHandler = pHandler;
    CStaffDatabase::m_pDatabaseHandler = pHandler;
}

// Clears the slots whichever handler they hold, so this counts on one root being alive at a time.
// A record that needs the root must be finished with before this runs.
CDatabaseHandler::PEOPLELINK::~PEOPLELINK()
{
    CPersonDatabase::m_pDatabaseHandler = nullptr;
    CManagerDatabase::m_pDatabaseHandler = nullptr;
    CStaffDatabase::m_pDatabaseHandler = nullptr;
}

// ---- youths ----

const CXList& CDatabaseHandler::GetYouths() const
{
    // Given out by const reference, so callers can walk the list but not alter it through this.
    return m_Pools.GetYouths();
}

int CDatabaseHandler::GetYouthCount() const
{
    return m_Pools.GetYouthCount();
}

int CDatabaseHandler::GetYouthReleaseCounter() const
{
    return m_Pools.GetYouthReleaseCounter();
}

void CDatabaseHandler::AddYouthToPool(CYouthDatabase* pYouth)
{
    m_Pools.AddYouthToPool(pYouth);
}

void CDatabaseHandler::ReleaseYouth(CYouthDatabase* pYouth)
{
    m_Pools.ReleaseYouth(pYouth);
}

bool CDatabaseHandler::HireYouth(CYouthDatabase* pYouth, CClubDatabase* pClub)
{
    // Neither pointer is checked here; the pool's answer comes back unchanged.
    return m_Pools.HireYouth(pYouth, pClub);
}

bool CDatabaseHandler::HireYouthAndRegenerate(CYouthDatabase* pYouth, CClubDatabase* pClub)
{
    return m_Pools.HireYouthAndRegenerate(pYouth, pClub);
}

// The root is const in this call but the youth returned is not, so a caller may change him.
CYouthDatabase* CDatabaseHandler::GetFirstPoolYouth() const
{
    return m_Pools.GetFirstPoolYouth();
}

void CDatabaseHandler::TopUpYouthPool()
{
    m_Pools.TopUpYouthPool();
}
