// The root's questions to the name tables, the people pools and the retired
// people's files, answered by those objects.
#include "world/root/CDatabaseHandler.h"

#include "world/people/CNameGenerator.h"
#include "world/people/CPeoplePools.h"
#include "world/people/CRetiredRecords.h"

// The result is the name tables' own; a failure is passed on and not logged here.
bool CDatabaseHandler::CreateNameGenerationTables()
{
    return m_Names.CreateNameGenerationTables();
}

// The id is not checked here. The retired-records object decides whether the manager can go, and
// its answer is returned unchanged.
bool CDatabaseHandler::RetireManager(ID_MANAGER idManager)
{
    return m_Retired.RetireManager(idManager);
}

bool CDatabaseHandler::RetireStaff(ID_STAFF idStaff)
{
    return m_Retired.RetireStaff(idStaff);
}

// Takes the player's information entry, where the manager and staff lookups below take an id.
CPlayerDatabase* CDatabaseHandler::LoadPlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo)
{
    return m_Retired.LoadPlayerRetired(pPlayerInfo);
}

CManagerDatabase* CDatabaseHandler::LoadRetiredManager(ID_MANAGER idManager)
{
    return m_Retired.LoadRetiredManager(idManager);
}

CStaffDatabase* CDatabaseHandler::LoadRetiredStaff(ID_STAFF idStaff)
{
    return m_Retired.LoadRetiredStaff(idStaff);
}

// Returns nothing, so a caller that must know the outcome has to look at the manager afterwards.
// bRecord is passed on untouched.
void CDatabaseHandler::SackManager(ID_MANAGER idManager, bool bRecord)
{
    m_Pools.SackManager(idManager, bRecord);
}

void CDatabaseHandler::DoJoinManagerToClub(ID_MANAGER idManager, CClubDatabase* pClub)
{
    m_Pools.DoJoinManagerToClub(idManager, pClub);
}

void CDatabaseHandler::TopUpManagerPool()
{
    m_Pools.TopUpManagerPool();
}

void CDatabaseHandler::RetireOldManagers()
{
    m_Pools.RetireOldManagers();
}

void CDatabaseHandler::AddStaffToPool(ID_STAFF idStaff)
{
    m_Pools.AddStaffToPool(idStaff);
}

// Answers with a bool, while AddStaffToPool reports nothing.
bool CDatabaseHandler::RemoveStaffFromPool(ID_STAFF idStaff)
{
    return m_Pools.RemoveStaffFromPool(idStaff);
}

// The result is an int, not the bool a youth's hiring gives. It is returned as the pool made it,
// so do not test it as true or false without checking the pool's values.
int CDatabaseHandler::HireStaff(ID_STAFF idStaff, CClubDatabase* pClub)
{
    return m_Pools.HireStaff(idStaff, pClub);
}

void CDatabaseHandler::SackStaff(ID_STAFF idStaff)
{
    m_Pools.SackStaff(idStaff);
}

void CDatabaseHandler::TopUpStaffPool()
{
    m_Pools.TopUpStaffPool();
}

// Calls a different method of the retired records than LoadPlayerRetired does, though both take an
// entry and return a player.
CPlayerDatabase* CDatabaseHandler::ReloadRetiredPlayer(LPITEMPLAYERINFORMATION pEntry)
{
    return m_Retired.ReloadRetiredPlayer(pEntry);
}

CStaffDatabase* CDatabaseHandler::ReloadRetiredStaff(ID_STAFF idStaff)
{
    return m_Retired.ReloadRetiredStaff(idStaff);
}

// Takes an id alone, without the bRecord choice that SackManager offers.
void CDatabaseHandler::AddManagerToFreePool(ID_MANAGER idManager)
{
    m_Pools.AddManagerToFreePool(idManager);
}

void CDatabaseHandler::RemoveManagerFromFreePool(ID_MANAGER idManager)
{
    m_Pools.RemoveManagerFromFreePool(idManager);
}
