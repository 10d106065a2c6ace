#include "world/root/CDatabaseHandler.h"

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/people/CYouthDatabase.h"

#include "world/cups/CEuropeanCupDatabase.h"

#include <cstdint>

namespace {

uint32_t NewWorldSerial()
{
    static uint32_t s_dwLastSerial = 0;
    return ++s_dwLastSerial;
}

}  // namespace

CDatabaseHandler::CDatabaseHandler() : m_dwWorldSerial(NewWorldSerial())
{
    const bool bDictionaries = m_Names.LoadNameDictionaries();
    const bool bTables = m_Stadium.Load();
    const bool bPools = CreateNameGenerationTables();
    // Without the match-day tables a club sells nothing and pays no match-day
    // costs; the game still runs.
    if (!m_GameTables.LoadTables())
        DebugLog(0, "[CDatabaseHandler::CDatabaseHandler] The match-day tables are missing or damaged");
    // Without its templates no division plays off; the game still runs.
    if (!m_PlayOffTemplates.Load("Data\\Tables\\PlayOffs.txt"))
        DebugLog(0, "[CDatabaseHandler::CDatabaseHandler] The play-off table is missing or damaged");
    SortStadiumSizeTable();
    m_bFixedTablesLoaded = bDictionaries && bTables && bPools;
    if (!m_bFixedTablesLoaded)
        DebugLog(0, "[CDatabaseHandler::CDatabaseHandler] The start-up data files are missing or damaged");
}

CDatabaseHandler::~CDatabaseHandler()
{
    FreeWorld();
}

void CDatabaseHandler::DeleteDatabase()
{
    if (!m_nDatabaseLoaded)
        return;
    FreeWorld();
}

void CDatabaseHandler::FreeWorld()
{
    m_dwWorldSerial = NewWorldSerial();
    // The records of the countries, grounds, fixtures, offers, markets, save
    // games, youths and the people of the pools are destroyed here by their
    // own classes; the lists are emptied so that nothing points at them.
    // What the working files hold in memory belongs to this world.
    m_WorkingFiles.Close();
    // Countries first: their people leave the identifier tables, which still stand.
    while (!m_lstCountries.IsEmpty())
        delete static_cast<CCountryDatabase*>(m_lstCountries.RemoveHead());
    m_nDivisionTotal = 0;
    if (GetEuropeanCups())
        GetEuropeanCups()->RemoveAll();
    m_Grounds.DeleteAll();
    while (!m_Cups.GetFixtures().IsEmpty())
        delete static_cast<CCupFixturesDatabase*>(m_Cups.GetFixtures().RemoveHead());
    m_Markets.Clear();
    m_nCountryCount = 0;
    m_Humans.DeleteAll();
    m_pPendingCupFixture = nullptr;
    m_byPendingCupFixture = 0;

    m_Retired.FreeRetiredCaches();
    // The root owns the people of the two pools; club members go with their clubs.
    m_Pools.FreePoolPeople();
    // Youths of the root's list unregister themselves while the table stands.
    while (!m_lstYouths.IsEmpty())
        delete static_cast<CYouthDatabase*>(m_lstYouths.RemoveHead());
    m_nYouthCount = 0;
    m_Identifiers.Clear();
    m_nDatabaseLoaded = 0;
}

void CDatabaseHandler::SetPendingCupFixture(CCupFixturesDatabase* pFixture)
{
    m_pPendingCupFixture = pFixture;
    m_byPendingCupFixture = pFixture ? 1 : 0;
}

void CDatabaseHandler::SetDefaultGameSettings()
{
    m_byGameSettings[0] = 5;
    m_byGameSettings[1] = 0;
    m_byGameSettings[2] = 6;
}

CUP_NUMBER CDatabaseHandler::MakeCupNumber(int nCupType, ID_COUNTRY idCountry)
{
    const int nNumber = nCupType * 20 + idCountry;
    if (nCupType < 0 || idCountry >= 20 || nNumber >= CUP_NUMBER_NONE) {
        DebugLog(1, "[CDatabaseHandler::MakeCupNumber] No cup number for type %d of country %d", nCupType, idCountry);
        return CUP_NUMBER_NONE;
    }
    return static_cast<CUP_NUMBER>(nNumber);
}

int32_t CDatabaseHandler::GetMoneyTier(int nLevel)
{
    static constexpr int32_t kTiers[5] = {162000, 100000, 75000, 50000, 25000};
    if (nLevel > 4)
        nLevel = 4;
    if (nLevel < 0)
        nLevel = 0;
    return kTiers[4 - nLevel];
}
