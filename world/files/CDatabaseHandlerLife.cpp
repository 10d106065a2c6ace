// The making and freeing of the world: the root makes every topic's object,
// reads the fixed tables, and frees the loaded world topic by topic. It sees
// every topic, so it lives with the highest.
#include "world/root/CDatabaseHandler.h"

#include "common/DebugLog.h"
#include "world/clubs/CLeagueStatistics.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CPlayOffTemplates.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/days/CFriendlyBook.h"
#include "world/days/CGameCalendar.h"
#include "world/days/CWorkingFiles.h"
#include "world/files/CWorldFile.h"
#include "world/grounds/CGroundBook.h"
#include "world/grounds/CStadiumTables.h"
#include "world/humans/CHumanSlots.h"
#include "world/markets/CMarketBook.h"
#include "world/matches/CMatchRecordBook.h"
#include "world/matches/CQuickMatchPools.h"
#include "world/people/CNameGenerator.h"
#include "world/people/CPeoplePools.h"
#include "world/people/CRetiredRecords.h"
#include "world/people/CYouthDatabase.h"

#include <cstdint>

namespace {

uint32_t NewWorldSerial()
{
    static uint32_t s_dwLastSerial = 0;
    return ++s_dwLastSerial;
}

}  // namespace

CDatabaseHandler::CDatabaseHandler()
    : m_Names(*new CNameGenerator), m_Stadium(*new CStadiumTables), m_Retired(*new CRetiredRecords(m_Identifiers)),
      m_Pools(*new CPeoplePools(*this)), m_Grounds(*new CGroundBook), m_LeagueStatistics(*new CLeagueStatistics),
      m_Cups(*new CCupBook(*this)), m_WorldFile(*new CWorldFile(*this)), m_Humans(*new CHumanSlots(*this)),
      m_HumanManagers(m_Humans), m_QuickMatchPools(*new CQuickMatchPools), m_WorkingFiles(*new CWorkingFiles(*this)),
      m_MatchRecords(*new CMatchRecordBook(*this)), m_Calendar(*new CGameCalendar(*this)),
      m_Friendlies(*new CFriendlyBook(*this)), m_Markets(*new CMarketBook(*this)), m_PlayerMarkets(m_Markets),
      m_PlayOffTemplates(*new CPlayOffTemplates), m_dwWorldSerial(NewWorldSerial())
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
    m_Cups.SetFixturePlayer([this](CCupFixturesDatabase* pFixture, CClubDatabase* pHome, CClubDatabase* pAway,
                                   const ITEMCUPMATCHRULES* pRoundRules, CBinaryWriter* pHistory) {
        return m_MatchRecords.PlayCupFixture(pFixture, pHome, pAway, pRoundRules, pHistory);
    });
    m_Cups.SetFriendlyCanceller([this](CCupFixturesDatabase* pFriendly) { m_Friendlies.Remove(pFriendly); });
    m_bFixedTablesLoaded = bDictionaries && bTables && bPools;
    if (!m_bFixedTablesLoaded)
        DebugLog(0, "[CDatabaseHandler::CDatabaseHandler] The start-up data files are missing or damaged");
}

CDatabaseHandler::~CDatabaseHandler()
{
    FreeWorld();
    // The topics' objects go in the reverse order of their making.
    delete &m_PlayOffTemplates;
    delete &m_Markets;
    delete &m_Friendlies;
    delete &m_Calendar;
    delete &m_MatchRecords;
    delete &m_WorkingFiles;
    delete &m_QuickMatchPools;
    delete &m_Humans;
    delete &m_WorldFile;
    delete &m_Cups;
    delete &m_LeagueStatistics;
    delete &m_Grounds;
    delete &m_Pools;
    delete &m_Retired;
    delete &m_Stadium;
    delete &m_Names;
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
    // The root owns the people of the pools and the youths of the youth
    // pool; club members go with their clubs.
    m_Pools.FreePoolPeople();
    m_Identifiers.Clear();
    m_nDatabaseLoaded = 0;
}
