// The class-wide root pointer of the referee and ground records.
#include "world/root/CDatabaseHandler.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/people/CRefereeDatabase.h"

CDatabaseHandler::RECORDSLINK::RECORDSLINK(CDatabaseHandler* pHandler)
{
    CRefereeDatabase::SetDatabaseHandler(pHandler);
    CGroundDatabase::SetDatabaseHandler(pHandler);
    CComponentDatabase::SetDatabaseHandler(pHandler);
    CComponentScheduleDatabase::SetDatabaseHandler(pHandler);
}

CDatabaseHandler::RECORDSLINK::~RECORDSLINK()
{
    CRefereeDatabase::SetDatabaseHandler(nullptr);
    CGroundDatabase::SetDatabaseHandler(nullptr);
    CComponentDatabase::SetDatabaseHandler(nullptr);
    CComponentScheduleDatabase::SetDatabaseHandler(nullptr);
}
