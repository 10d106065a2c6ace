// The whole-database file's forwarders, the pointer pass after reading and
// the root's own lists that the file holds.
#include "world/root/CDatabaseHandler.h"

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "world/cups/CCupBook.h"
#include "world/countries/CCountrySeasonSteps.h"
#include "world/files/CWorldFile.h"
#include "world/people/CPeoplePools.h"

#include <cstdint>

// ---- the root's lists ----

void CDatabaseHandler::AddYouth(CYouthDatabase* pYouth)
{
    m_Pools.AddYouth(pYouth);
}

// ---- the file ----

bool CDatabaseHandler::Load(FILE* pFile)
{
    return m_WorldFile.Load(pFile);
}

bool CDatabaseHandler::Save(FILE* pFile)
{
    return m_WorldFile.Save(pFile);
}

void CDatabaseHandler::AttachCupFixturesToCups()
{
    for (CCupFixturesDatabase* pFixture : m_Cups.GetFixtures().Items<CCupFixturesDatabase>())
        pFixture->SetCup(GetCupFromCupNumber(pFixture->GetCupNumber()));
}

void CDatabaseHandler::SetupPointers()
{
    CCountrySeasonSteps(m_lstCountries).SetupPointers();
    m_Cups.SetupFixturePointers();
}
