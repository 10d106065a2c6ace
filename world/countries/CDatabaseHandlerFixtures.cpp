// The root's side of the fixtures: its forwarders to the world's fixtures
// (CWorldFixtures), the end of the present season and a building schedule by
// identifier.
#include "world/root/CDatabaseHandler.h"

#include "world/countries/CWorldFixtures.h"

#include "world/clubs/CClubSeasonSteps.h"
#include "world/grounds/CGroundBook.h"

ID_GROUND CDatabaseHandler::GenerateFixtureGround(uint8_t byVenue, ID_CLUB idHome, ID_CLUB idAway) const
{
    return CWorldFixtures(*this).GenerateFixtureGround(byVenue, idHome, idAway);
}

ID_GROUND CDatabaseHandler::GetNeutralCountryGround(ID_CLUB idHome, ID_CLUB idAway) const
{
    return CWorldFixtures(*this).GetNeutralCountryGround(idHome, idAway);
}

bool CDatabaseHandler::IsGroundFreeOnDate(const CDate& date, ID_GROUND idGround) const
{
    return CWorldFixtures(*this).IsGroundFreeOnDate(date, idGround);
}

bool CDatabaseHandler::CanClubHostOnDate(const CDate& date, const CClubDatabase* pClub) const
{
    return CWorldFixtures(*this).CanClubHostOnDate(date, pClub);
}

CClubDatabase* CDatabaseHandler::GetFixtureOpponent(ID_CLUB idClub, const CDate& date, int nDays, int nWindow,
                                                    void** ppFixture, int* pnKind) const
{
    return CWorldFixtures(*this).GetFixtureOpponent(idClub, date, nDays, nWindow, ppFixture, pnKind);
}

void CDatabaseHandler::GetSeasonEndDate(CDate& date) const
{
    int nYear = m_GameDate.GetYear();
    if (nYear == 1999)
        nYear = 2000;
    CDate monday;
    monday.SetNthWeekday(7, nYear, 1, 1);
    if (m_GameDate > monday)
        monday.SetNthWeekday(7, nYear + 1, 1, 1);
    date = CDate(monday.GetValue(), -1);
}

CComponentScheduleDatabase* CDatabaseHandler::FindComponentSchedule(uint32_t dwScheduleID) const
{
    if (CComponentScheduleDatabase* pSchedule = m_Grounds.FindComponentSchedule(dwScheduleID))
        return pSchedule;
    // Grounds not (yet) in the root's list are still reached through their clubs.
    return CClubSeasonSteps(m_lstCountries).FindGroundSchedule(dwScheduleID);
}
