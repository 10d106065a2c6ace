#include "shell/CGameDay.h"

#include "shell/CFormScript.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "platform/Random.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CScenarioObjectives.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CHumanSlots.h"

#include <algorithm>
#include <vector>

MATCHDAYFIXTURE g_aMatchDayFixtures[MATCHDAY_FIXTURE_SLOTS];

namespace {

constexpr int kEndOfSeasonScreen = 41;
// The cup table shows cup number 0 under this parameter.
constexpr uint32_t kFirstCupParameter = 244;
constexpr int kStoryChancePercent = 85;
// The parameter slot a text reads its manager from.
constexpr int kStoryManagerSlot = 9;

// The kinds of fixture GetFixtureOpponent answers.
enum FIXTUREKIND : int {
    FIXTURE_LEAGUE = 0,
    FIXTURE_COUNTRY_CUP = 1,
    FIXTURE_WORLD_CUP_LIST = 2,  // the root's cup fixtures
    FIXTURE_FRIENDLY = 3,
};

// The options that hold the humans' fixtures for the match screen.
bool IsShownMatchType(uint8_t byMatchType)
{
    return byMatchType == MATCHTYPE_HIGHLIGHTS || byMatchType == MATCHTYPE_WHOLE_MATCH;
}

const char* ScriptLanguage()
{
    const CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetOptions().GetLanguage() : "English";
}

// Today's fixture of the club (any state) with its kind; null when none.
void* FixtureToday(const CDatabaseHandler& database, const CClubDatabase* pClub, int* pnKind,
                   CClubDatabase** ppOpponent = nullptr)
{
    if (!pClub)
        return nullptr;
    void* pFixture = nullptr;
    int nKind = 0;
    CClubDatabase* pOpponent =
        database.GetFixtureOpponent(pClub->GetID(), database.GetGameDate(), 0, 2, &pFixture, &nKind);
    if (!pOpponent || !pFixture)
        return nullptr;
    *pnKind = nKind;
    if (ppOpponent)
        *ppOpponent = pOpponent;
    return pFixture;
}

bool IsFixturePlayed(const void* pFixture, int nKind)
{
    if (nKind == FIXTURE_LEAGUE)
        return static_cast<const CDivisionFixturesDatabase*>(pFixture)->IsPlayed();
    return static_cast<const CCupFixturesDatabase*>(pFixture)->IsPlayed();
}

CClubDatabase* HumanClub(const CDatabaseHandler& database, int nSlot)
{
    const CSaveGame* pHuman = database.GetHumanSlot(nSlot);
    return pHuman ? pHuman->GetClub() : nullptr;
}

// The table a human's fixture of today shows in: its league division, or
// its cup (by cup number and, for the countries' cups, the country).
struct RESULTTABLE {
    int nKind = -1;
    const CDivisionDatabase* pDivision = nullptr;
    uint8_t byCup = CUP_NUMBER_NONE;
    const CCountryDatabase* pCountry = nullptr;
};

RESULTTABLE ResultTableToday(const CDatabaseHandler& database, const CClubDatabase* pClub)
{
    RESULTTABLE table;
    int nKind = 0;
    const void* pFixture = FixtureToday(database, pClub, &nKind);
    if (!pFixture)
        return table;
    table.nKind = nKind;
    table.pDivision = pClub->m_pDivision;
    table.pCountry = pClub->m_pCountry;
    if (nKind == FIXTURE_COUNTRY_CUP || nKind == FIXTURE_WORLD_CUP_LIST)
        table.byCup = static_cast<const CCupFixturesDatabase*>(pFixture)->GetCupNumber();
    return table;
}

bool IsSameTable(const RESULTTABLE& a, const RESULTTABLE& b)
{
    if (a.nKind == FIXTURE_LEAGUE && b.nKind == FIXTURE_LEAGUE)
        return a.pDivision == b.pDivision;
    if ((a.nKind == FIXTURE_COUNTRY_CUP || a.nKind == FIXTURE_WORLD_CUP_LIST) && a.nKind == b.nKind)
        return a.byCup == b.byCup && (a.nKind == FIXTURE_WORLD_CUP_LIST || a.pCountry == b.pCountry);
    return false;
}

}  // namespace

int CGameDay::ProcessDay(CDatabaseHandler& database)
{
    const CDate start = database.GetGameDate();
    if (const CGame* pGame = GetRunningGame())
        database.SetContinueMode(pGame->GetOptions().m_nProcessGame);
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
        if (CSaveGame* pHuman = database.GetHumanSlot(nSlot))
            pHuman->GetNotices().RemoveSeenNotices();
    if (CSaveGame* pHuman = database.GetCurrentSaveGame())
        pHuman->ClearNavigationAlerts();
    bool bNewSeason = false;
    // A continue of several days shows how far it has come.
    CGame* pGame = GetRunningGame();
    const int nDays = database.ProcessDay(&bNewSeason, [pGame](int nDone, int nTotal) {
        if (pGame && nTotal > 1)
            pGame->ShowProgress(100.0 * nDone / nTotal, 0, nDone < nTotal, true);
    });
    PublishPendingStories(database);
    // The sides left to the clubs follow the day's injuries and moves before
    // the notices judge them.
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
        if (CSaveGame* pHuman = database.GetHumanSlot(nSlot)) {
            pHuman->RepickSheetLeftToOthers();
            pHuman->GetNotices().UpdateNotices();
        }
    if (g_pNavigationBar)
        g_pNavigationBar->UpdateStatusLights();

    const CSaveGame* pHuman = database.GetCurrentSaveGame();
    const CCountryDatabase* pCountry = pHuman ? pHuman->GetCountry() : nullptr;
    if (pHuman && pHuman->GetClub() && pCountry) {
        const CDate& seasonEnd = pCountry->GetSeasonEndDate();
        if (start < seasonEnd && database.GetGameDate() >= seasonEnd)
            CScenarioObjectives::Check(database, CScenarioObjectives::CHECK_BOARD);
    }
    if (bNewSeason && g_pNavigationBar)
        g_pNavigationBar->OnClientChange(kEndOfSeasonScreen, false);
    if (pHuman && !pHuman->GetClub())
        CScenarioObjectives::Check(database, CScenarioObjectives::CHECK_FAIL);
    return nDays;
}

int CGameDay::ProcessDailyNews(CDatabaseHandler& database)
{
    CSaveGame* pHuman = database.GetCurrentSaveGame();
    if (!pHuman)
        return 0;
    CFormScript scripts[MAIL_CATEGORIES];
    bool abLoaded[MAIL_CATEGORIES] = {};
    for (int i = 0; i < MAIL_CATEGORIES; ++i)
        abLoaded[i] = scripts[i].Load(ScriptLanguage(), GetMailScriptFile(i), false);
    CNewspaperManager& news = pHuman->GetNews();
    news.RemoveExpiredNewsItems(database.GetGameDate(), MAIL_KEEP_DAYS);
    int nFiled = 0;
    LPXLISTNODE pNode = news.GetIncoming().GetHead();
    while (pNode) {
        LPXLISTNODE pNext = pNode->pNext;
        auto* pItem = static_cast<CNewsItem*>(pNode->pData);
        const uint16_t wType = pItem->GetType();
        const int nCategory = GetMailCategory(wType);
        // A sender whose script is missing keeps its letters for a later day.
        if (nCategory >= 0 && abLoaded[nCategory]) {
            CFormScript& script = scripts[nCategory];
            script.SetEventToken(wType);
            const uint16_t wEntry = script.FindMatchingEntry(ITEMTEXTPARAMETERS::FromNewsItem(*pItem, &database));
            if (wEntry != 0xFFFF) {
                if (news.FileNewsItem(static_cast<uint8_t>(nCategory), pItem, wEntry))
                    ++nFiled;
            } else {
                DebugLog(0, "[CGameDay::ProcessDailyNews] News item %u has no letter in %s: it is not filed", wType,
                         GetMailScriptFile(nCategory));
                news.DeleteIncomingNewsItem(pItem);
            }
        }
        pNode = pNext;
    }
    if (news.CountUnreadNewsItems() > 0)
        pHuman->SetNavigationAlert(MAIL_NAVIGATION_ALERT, 1);
    return nFiled;
}

int CGameDay::PublishPendingStories(CDatabaseHandler& database)
{
    CFormScript script;
    if (!script.Load(ScriptLanguage(), "PendingNews.fmc", false)) {
        DebugLog(1, "[CGameDay::PublishPendingStories] No story script: the stories stay pending");
        return 0;
    }
    int nPrinted = 0;
    for (CCountryDatabase* pCountry : database.GetCountries().Items<CCountryDatabase>()) {
        CNewspaperStoryList* pStories = pCountry->GetNewspaperStories();
        if (!pStories)
            continue;
        if (pStories->GetPendingStories().IsEmpty() && plat::rand() % 100 > kStoryChancePercent) {
            std::vector<CClubDatabase*> clubs;
            for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
                for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                    clubs.push_back(pClub);
            auto isLeague = [](const CClubDatabase* pClub) {
                return pClub->m_pDivision && pClub->m_pDivision->m_byKind == DIVISION_KIND_LEAGUE;
            };
            // A human's league club is never the story; a country of human
            // league clubs only has none.
            CClubDatabase* pClub = nullptr;
            for (size_t nTry = 0; !clubs.empty() && nTry < clubs.size() * 4; ++nTry) {
                CClubDatabase* pDrawn = clubs[static_cast<size_t>(plat::rand()) % clubs.size()];
                if (!(database.GetSaveGameForClub(pDrawn) && isLeague(pDrawn))) {
                    pClub = pDrawn;
                    break;
                }
            }
            if (pClub && pClub->m_wManagerId != 0 && isLeague(pClub))
                if (CNewspaperStory* pStory = pStories->AddPendingStory(0, STORY_CLUB_AND_MANAGER)) {
                    pStory->SetParameterSlot(NEWS_SLOT_CLUB_A, pClub->GetID());
                    pStory->SetParameterSlot(NEWS_SLOT_COUNTRY, pCountry->GetID());
                    pStory->SetParameterSlot(NEWS_SLOT_DIVISION, pClub->m_pDivision->m_byDivisionId);
                    pStory->SetParameterSlot(kStoryManagerSlot, pClub->m_wManagerId);
                }
        }
        while (LPXLISTNODE pHead = pStories->GetPendingStories().GetHead()) {
            auto* pStory = static_cast<CNewspaperStory*>(pHead->pData);
            script.SetEventToken(pStory->GetParameter());
            const int nEntry = script.FindEntryIndex();
            if (nEntry >= 0 && pStories->PublishStory(pStory, static_cast<uint32_t>(nEntry)))
                ++nPrinted;
            else
                pStories->DeletePendingStory(pStory);
        }
    }
    return nPrinted;
}

int CGameDay::FindMatchDayFixtures(const CDatabaseHandler& database)
{
    for (MATCHDAYFIXTURE& entry : g_aMatchDayFixtures)
        entry = MATCHDAYFIXTURE{};
    int nFound = 0;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS && nSlot < MATCHDAY_FIXTURE_SLOTS; ++nSlot) {
        int nKind = 0;
        CClubDatabase* pOpponent = nullptr;
        void* pFixture = FixtureToday(database, HumanClub(database, nSlot), &nKind, &pOpponent);
        if (!pFixture || IsFixturePlayed(pFixture, nKind))
            continue;
        bool bLowerHumanPlays = false;
        for (int nLower = 0; nLower < nSlot; ++nLower)
            bLowerHumanPlays = bLowerHumanPlays || HumanClub(database, nLower) == pOpponent;
        if (bLowerHumanPlays)
            continue;
        g_aMatchDayFixtures[nSlot] = {pFixture, static_cast<uint8_t>(nKind)};
        ++nFound;
    }
    return nFound;
}

bool CGameDay::IsMatchDayFixture(const CDatabaseHandler& database, const MATCHDAYFIXTURE& entry)
{
    if (!entry.pFixture)
        return false;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        int nKind = 0;
        void* pFixture = FixtureToday(database, HumanClub(database, nSlot), &nKind);
        if (pFixture == entry.pFixture && nKind == entry.byKind)
            return !IsFixturePlayed(pFixture, nKind);
    }
    return false;
}

int CGameDay::QueueMatchDayScreens(CDatabaseHandler& database)
{
    const uint8_t byMatchType = database.GetMatchType();
    CGameClient* pMatchScreen = IsScreenBuilt(SCREEN_MATCH) ? GetScreenObject(SCREEN_MATCH) : nullptr;
    const bool bMatchScreen = IsShownMatchType(byMatchType) && pMatchScreen;
    // Without a match screen to play them the humans' fixtures are played
    // with the rest.
    if (!bMatchScreen)
        database.SetMatchType(MATCHTYPE_QUICK_RESULTS);
    const int nPlayed = database.DoMatchDay(database.GetGameDate());
    database.SetMatchType(byMatchType);
    for (MATCHDAYFIXTURE& entry : g_aMatchDayFixtures)
        entry = MATCHDAYFIXTURE{};
    if (bMatchScreen && FindMatchDayFixtures(database) > 0)
        for (const MATCHDAYFIXTURE& entry : g_aMatchDayFixtures)
            if (entry.pFixture)
                CXClient::AddClientToList(pMatchScreen, 0, nullptr);

    RESULTTABLE aTables[HUMAN_SLOTS];
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        const CClubDatabase* pClub = HumanClub(database, nSlot);
        aTables[nSlot] = ResultTableToday(database, pClub);
        const RESULTTABLE& table = aTables[nSlot];
        if (table.nKind < 0)
            continue;
        bool bShown = false;
        for (int nLower = 0; nLower < nSlot; ++nLower)
            bShown = bShown || IsSameTable(aTables[nLower], table);
        if (bShown)
            continue;
        if ((table.nKind == FIXTURE_LEAGUE || table.nKind == FIXTURE_FRIENDLY) && table.pDivision) {
            CXClient::AddClientToList(GetScreenObject(SCREEN_TABLES_FIXTURES), table.pDivision->m_byDivisionId,
                                      nullptr);
        } else if ((table.nKind == FIXTURE_COUNTRY_CUP || table.nKind == FIXTURE_WORLD_CUP_LIST) &&
                   table.byCup != CUP_NUMBER_NONE) {
            const uint32_t dwParameter = table.byCup == 0 ? kFirstCupParameter : table.byCup;
            CXClient::AddClientToList(GetScreenObject(SCREEN_TABLES_CUP), dwParameter, nullptr);
        }
    }
    CXClient::AddClientToList(GetScreenObject(SCREEN_FOOTBALL_TODAY), 0, nullptr);
    return nPlayed;
}

CDate CGameDay::GetRunStartDate(const CDatabaseHandler& database, const CDate& target)
{
    // A month back; January goes back to December of the year before, and a
    // day the earlier month lacks to its 28th.
    const int nMonth = target.GetMonth() == 1 ? 12 : target.GetMonth() - 1;
    const int nYear = target.GetMonth() == 1 ? target.GetYear() - 1 : target.GetYear();
    CDate start(nYear, nMonth, std::min(target.GetDay(), 28));
    for (const CCountryDatabase* pCountry : database.GetCountries().Items<CCountryDatabase>()) {
        const CDate& seasonStart = pCountry->GetSeasonStartDate();
        if (seasonStart < target && pCountry->GetSeasonEndDate() > target && seasonStart < start) {
            const int nStartMonth = seasonStart.GetMonth() == 1 ? 12 : seasonStart.GetMonth() - 1;
            const int nStartYear = seasonStart.GetMonth() == 1 ? seasonStart.GetYear() - 1 : seasonStart.GetYear();
            start = CDate(nStartYear, nStartMonth, std::min(seasonStart.GetDay(), 28));
        }
    }
    return start;
}

void CGameDay::ProcessDaysToDate(CDatabaseHandler& database, const CDate& target)
{
    database.SetGameDate(GetRunStartDate(database, target));
    database.ProcessDaysToDate(target);
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        CSaveGame* pHuman = database.GetHumanSlot(nSlot);
        if (!pHuman)
            continue;
        pHuman->GetNews().RemoveAllIncomingNewsItems();
        if (pHuman->GetClub()) {
            pHuman->PostNews(NEWS_WELCOME_TO_CLUB, pHuman->GetClub());
            pHuman->PostSponsorsToSign();
        }
        // The side the club picked at the take-over, as the run-up left
        // the squad.
        pHuman->RepickSheetLeftToOthers();
        pHuman->GetNotices().UpdateNotices();
    }
    ProcessDailyNews(database);
}

int CGameDay::GetContinueLookForDay(const CDatabaseHandler& database)
{
    bool bFixtureToday = false;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS && !bFixtureToday; ++nSlot) {
        int nKind = 0;
        bFixtureToday = FixtureToday(database, HumanClub(database, nSlot), &nKind) != nullptr;
    }
    if (!bFixtureToday)
        return CGameNavigationBar::LOOK_GO_ON;
    const uint8_t byMatchType = database.GetMatchType();
    return IsShownMatchType(byMatchType) ? CGameNavigationBar::LOOK_MATCH : CGameNavigationBar::LOOK_MATCH_GOES_ON;
}
