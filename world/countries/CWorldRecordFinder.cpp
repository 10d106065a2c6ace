/*
 * Answers the news' lookups of clubs, countries and divisions by passing each identifier straight
 * to the world, keeping no records of its own.
 */
#include "world/countries/CWorldRecordFinder.h"

#include "world/root/CDatabaseHandler.h"

CClubDatabase* CWorldRecordFinder::FindClub(ID_CLUB idClub) const
{
    return m_World.GetClubFromID(idClub);
}

CCountryDatabase* CWorldRecordFinder::FindCountry(ID_COUNTRY idCountry) const
{
    return m_World.GetCountryFromID(idCountry);
}

CDivisionDatabase* CWorldRecordFinder::FindDivision(uint8_t byDivisionID) const
{
    return m_World.GetDivisionFromID(byDivisionID);
}
