// An event's ties to the records it speaks of: its country, and whether it
// speaks of a club (its players, youths and grounds are asked), so these
// live with the clubs.
#include "world/root/CEventsDatabase.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/root/CDatabaseHandler.h"

// The country's ID is copied beside the pointer. A null country gives ID 0 and a null pointer.
CEventsDatabase::CEventsDatabase(uint8_t byType, const CDate& date, uint32_t dwDataID, CCountryDatabase* pCountry)
    : m_byType(byType), m_Date(date), m_dwDataID(dwDataID), m_byCountryID(pCountry ? pCountry->GetID() : 0),
      m_pCountry(pCountry)
{
}

bool CEventsDatabase::IsClubEvent(const CClubDatabase* pClub) const
{
    if (!pClub)
        return false;
    // The root is reached through the country class's static pointer, which may be null. The cases
    // that look up records then answer false.
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    switch (m_byType) {
    case 2:
    case 43:
    case 44:
        // For these types the data ID is itself a club ID.
        return m_dwDataID == pClub->m_wClubId;
    case 26:
    case 27:
    case 28:
    case 29: {
        if (!pHandler)
            return false;
        const ITEMPLAYERINFORMATION* pInfo = pHandler->Identifiers().GetPlayerInformation(m_dwDataID);
        if (!pInfo)
            return false;
        // If the information names a player, his club alone decides. The youth is consulted only
        // without a player, and type 26 does not match a youth at all.
        if (pInfo->pPlayer)
            return pInfo->pPlayer->m_pClub == pClub;
        return m_byType != 26 && pInfo->pYouth && pInfo->pYouth->m_pClub == pClub;
    }
    case 30:
    case 33: {
        // Here the data ID names a component schedule, and the event belongs to the owner of that
        // schedule's ground.
        const CComponentScheduleDatabase* pSchedule = pHandler ? pHandler->FindComponentSchedule(m_dwDataID) : nullptr;
        return pSchedule && pSchedule->GetGround() && pSchedule->GetGround()->GetOwner() == pClub;
    }
    case EVENT_BLOCKED_PERIOD_START:
    case EVENT_BLOCKED_PERIOD_END:
    case EVENT_CUP_ROUND:
    case EVENT_CUP_MATCH_DATE:
        // Matches each club of the event's country. The first test keeps a club without a country
        // from matching an event without one.
        return pClub->m_pCountry && pClub->m_pCountry == m_pCountry;
    case 6:
    case 7:
    case 9:
    case 21:
    case EVENT_BLOCKED_PERIOD_START_NOTICE:
    case EVENT_BLOCKED_PERIOD_END_NOTICE:
        // These types are logged before being refused, while the default case refuses silently.
        DebugLog(1, "[CEventsDatabase::IsClubEvent] Unknown Identifier - %d", m_byType);
        return false;
    default:
        return false;
    }
}
