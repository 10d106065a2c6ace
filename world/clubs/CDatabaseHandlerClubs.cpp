// The root's side of the clubs and divisions: their class-wide root pointer.
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"

CDatabaseHandler::CLUBSLINK::CLUBSLINK(CDatabaseHandler* pHandler)
{
    CClubDatabase::m_pDatabaseHandler = pHandler;
    CDivisionDatabase::m_pDatabaseHandler = pHandler;
}

CDatabaseHandler::CLUBSLINK::~CLUBSLINK()
{
    CClubDatabase::m_pDatabaseHandler = nullptr;
    CDivisionDatabase::m_pDatabaseHandler = nullptr;
}
