// The root's side of the clubs and divisions: their class-wide root pointer
// and the forwarders to a club's next fixture.
#include "world/clubs/CClubDatabase.h"
#include "world/clubs/CClubFixtures.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"

// Both pointers are static members, so one link serves each club and division at once, and
// constructing a second link replaces the handler set by the first.
CDatabaseHandler::CLUBSLINK::CLUBSLINK(CDatabaseHandler* pHandler)
{
    CClubDatabase::m_pDatabaseHandler = pHandler;
    CDivisionDatabase::m_pDatabaseHandler = pHandler;
}

// Clears both pointers without checking which handler set them. Whatever reads them must therefore
// be ready for null.
CDatabaseHandler::CLUBSLINK::~CLUBSLINK()
{
    CClubDatabase::m_pDatabaseHandler = nullptr;
    CDivisionDatabase::m_pDatabaseHandler = nullptr;
}

// A CClubFixtures is built over this handler for the one call and then dropped, so nothing is
// cached between calls. The two forwarders below work the same way.
int CDatabaseHandler::GetNextFixture(const CClubDatabase* pClub, uint8_t* pbyHome, uint8_t* pbyCompetition,
                                     CDate* pDate) const
{
    return CClubFixtures(*this).GetNextFixture(pClub, pbyHome, pbyCompetition, pDate);
}

bool CDatabaseHandler::GetNextMatchDate(const CClubDatabase* pClub, const CDate& date, CDate& next) const
{
    return CClubFixtures(*this).GetNextMatchDate(pClub, date, next);
}

bool CDatabaseHandler::GetNextMatchRules(const CClubDatabase* pClub, ITEMCUPMATCHRULES& rules, int* pnMatchKind) const
{
    return CClubFixtures(*this).GetNextMatchRules(pClub, rules, pnMatchKind);
}
