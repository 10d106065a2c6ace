// The game day behind the home screen: a continue, the day's mail and
// stories, the match day's screens, the run to a new game's start and the
// scenario objective at the season's end, over the starting world with one
// human manager.
#include "../shell/GameInPlay.h"
#include "../shell/LogCapture.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "world/files/CSaveGameChecks.h"
#include "world/humans/CScenarioObjectives.h"
#include "world/files/CWorldFile.h"
#include "world/grounds/CStadiumTables.h"
#include "shell/CFormScript.h"
#include "shell/CGame.h"
#include "shell/CGameDay.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using namespace shell_test;
namespace fs = std::filesystem;

constexpr NEWSTYPE kSquadTooThin = NEWS_SQUAD_TOO_THIN;  // a chairman's letter with a script entry
// Numbers no kind of news has: no sender writes them.
constexpr auto kNoSender = static_cast<NEWSTYPE>(3);
constexpr auto kBetweenTheChairmansKinds = static_cast<NEWSTYPE>(100);

bool Holds(const CXList& list, const void* p)
{
    for (const void* pItem : list.Items<void>())
        if (pItem == p)
            return true;
    return false;
}

// Days entered until the human's club plays today (its fixture unplayed).
bool RunToHumanMatchDay(CDatabaseHandler& world)
{
    const CClubDatabase* pClub = world.GetCurrentSaveGame()->GetClub();
    CDate match;
    if (world.GetNextFixture(pClub, nullptr, nullptr, &match) < 0)
        return false;
    world.SetContinueMode(0);
    while (world.GetGameDate() < match)
        CGameDay::ProcessDay(world);
    return world.GetGameDate() == match;
}

TEST(GameDay, AContinueEntersOneDayAndFilesThatDaysMailBySender)
{
    GameFolder folder;
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr) << "the generated starting world did not load";
    world->SetContinueMode(0);
    CSaveGame& human = *world->GetCurrentSaveGame();
    const CDate yesterday = world->GetGameDate();
    CNewsItem* pLetter = human.PostNews(kSquadTooThin, human.GetClub());
    CNewsItem* pStranger = human.PostNews(kNoSender, human.GetClub());
    CNewsItem* pBetween = human.PostNews(kBetweenTheChairmansKinds, human.GetClub());
    ASSERT_TRUE(pLetter && pStranger && pBetween);

    EXPECT_EQ(CGameDay::ProcessDay(*world), 1);
    EXPECT_EQ(world->GetGameDate(), CDate(yesterday.GetValue(), 1));
    EXPECT_GE(CGameDay::ProcessDailyNews(*world), 1);

    const CNewspaperManager& news = human.GetNews();
    ASSERT_TRUE(Holds(news.GetArchive(), pLetter));
    EXPECT_EQ(pLetter->GetFiledCategory(), 0) << "the chairman's letters go to the chairman's folder";
    CFormScript script;
    ASSERT_TRUE(script.Load("English", "PendingMailChairman.fmc", false));
    script.SetEventToken(kSquadTooThin);
    EXPECT_EQ(pLetter->GetFiledValue(), script.FindEntryIndex());
    EXPECT_TRUE(Holds(news.GetIncoming(), pStranger)) << "no sender writes this type: it waits";
    EXPECT_TRUE(Holds(news.GetIncoming(), pBetween)) << "a sender writes only the kinds listed as his";
    EXPECT_GT(news.CountFolderItems(0, true), news.CountFolderItems(0, false)) << "the letter is counted unread";
    EXPECT_EQ(human.GetNavigationAlert(MAIL_NAVIGATION_ALERT), 1) << "unread mail raises its light";
}

TEST(GameDay, ASenderWhoseScriptIsMissingKeepsHisLetters)
{
    GameFolder folder;
    // The scripts of the runtime tree, but the chairman's.
    const fs::path scripts = fs::read_symlink("Scripts");
    fs::remove("Scripts");
    fs::create_directories("Scripts/English");
    for (const auto& entry : fs::directory_iterator(scripts / "English"))
        if (entry.path().filename() != "PendingMailChairman.fmc")
            fs::create_symlink(entry.path(), fs::path("Scripts/English") / entry.path().filename());
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr);
    CSaveGame& human = *world->GetCurrentSaveGame();
    CNewsItem* pLetter = human.PostNews(kSquadTooThin, human.GetClub());
    CGameDay::ProcessDailyNews(*world);
    EXPECT_TRUE(Holds(human.GetNews().GetIncoming(), pLetter));
}

TEST(GameDay, ALetterItsSendersScriptHasNoEntryForIsDroppedAndLogged)
{
    GameFolder folder;
    // The chairman's script replaced by the bank's, which has no entry for
    // any of the chairman's letters.
    const fs::path scripts = fs::read_symlink("Scripts");
    fs::remove("Scripts");
    fs::create_directories("Scripts/English");
    for (const auto& entry : fs::directory_iterator(scripts / "English"))
        if (entry.path().filename() != "PendingMailChairman.fmc")
            fs::create_symlink(entry.path(), fs::path("Scripts/English") / entry.path().filename());
    fs::create_symlink(scripts / "English" / "PendingMailBank.fmc", "Scripts/English/PendingMailChairman.fmc");
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr);
    CSaveGame& human = *world->GetCurrentSaveGame();
    CNewsItem* pUnwritten = human.PostNews(kSquadTooThin, human.GetClub());
    LogCapture log;
    CGameDay::ProcessDailyNews(*world);
    EXPECT_TRUE(log.Contains("News item 131 has no letter in PendingMailChairman.fmc")) << "the drop is logged";
    EXPECT_FALSE(Holds(human.GetNews().GetIncoming(), pUnwritten)) << "a letter no entry fits is dropped";
    EXPECT_FALSE(Holds(human.GetNews().GetArchive(), pUnwritten));
}

TEST(GameDay, PendingStoriesArePrintedByTheirScriptEntryOrDropped)
{
    GameFolder folder;
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr);
    CNewspaperStoryList& stories = *world->GetCurrentSaveGame()->GetCountry()->GetNewspaperStories();
    constexpr uint16_t kEconomyRise = 316, kUnwritten = 999;
    CNewspaperStory* pWritten = stories.AddPendingStory(0, kEconomyRise);
    CNewspaperStory* pUnwritten = stories.AddPendingStory(0, kUnwritten);
    ASSERT_TRUE(pWritten && pUnwritten);

    EXPECT_GE(CGameDay::PublishPendingStories(*world), 1);
    EXPECT_TRUE(stories.GetPendingStories().IsEmpty());
    ASSERT_TRUE(Holds(stories.GetPrintedStories(), pWritten));
    CFormScript script;
    ASSERT_TRUE(script.Load("English", "PendingNews.fmc", false));
    script.SetEventToken(kEconomyRise);
    EXPECT_EQ(pWritten->GetFirstField(), static_cast<uint32_t>(script.FindEntryIndex()));
    EXPECT_FALSE(Holds(stories.GetPrintedStories(), pUnwritten));
}

TEST(GameDay, AContinueRunsToTheContinueDateAndLeavesThatDaysMatchesToTheMatchDay)
{
    GameFolder folder;
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr);
    world->SetContinueMode(1);
    const CClubDatabase* pClub = world->GetCurrentSaveGame()->GetClub();
    bool bLongContinue = false, bMatchDay = false;
    for (int i = 0; i < 30 && !bMatchDay; ++i) {
        CDate stop;
        world->GetContinueDate(stop);
        const int nDays = CGameDay::ProcessDay(*world);
        ASSERT_EQ(world->GetGameDate(), stop);
        bLongContinue = bLongContinue || nDays > 1;
        void* pFixture = nullptr;
        int nKind = -1;
        if (world->GetFixtureOpponent(pClub->GetID(), stop, 0, 2, &pFixture, &nKind) && nKind == 0) {
            bMatchDay = true;
            EXPECT_FALSE(static_cast<CDivisionFixturesDatabase*>(pFixture)->IsPlayed())
                << "the stop day's fixtures wait for the match day";
            g_ClientList.clear();
            EXPECT_GT(CGameDay::QueueMatchDayScreens(*world), 0);
            EXPECT_TRUE(static_cast<CDivisionFixturesDatabase*>(pFixture)->IsPlayed());
        } else {
            g_ClientList.clear();
            CGameDay::QueueMatchDayScreens(*world);
        }
    }
    g_ClientList.clear();
    EXPECT_TRUE(bLongContinue) << "a continue passes several days at once";
    EXPECT_TRUE(bMatchDay) << "no continue stopped on the club's league match";
}

// A human club's season, a day at a time as continues run it: its matches,
// the gate of each home match, the awards, the staff's weeks, the breaks in
// the league, the season's end and the new fixtures. Every letter posted to
// the human is filed; none is dropped.
TEST(GameDay, EveryLetterOfASeasonReachesTheManager)
{
    GameFolder folder;
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr);
    world->SetContinueMode(0);
    CSaveGame& human = *world->GetCurrentSaveGame();
    const CDate seasonEnd = human.GetCountry()->GetSeasonEndDate();
    ASSERT_LT(world->GetGameDate(), seasonEnd);
    LogCapture log;
    std::set<uint16_t> posted;
    int nLetters = 0;
    // To a month past the season's last day, when the next season's
    // fixtures are out.
    const CDate stop(seasonEnd.GetValue(), 30);
    while (world->GetGameDate() < stop && human.GetClub()) {
        CGameDay::ProcessDay(*world);
        g_ClientList.clear();
        CGameDay::QueueMatchDayScreens(*world);
        g_ClientList.clear();
        const int nPosted = human.GetNews().GetIncoming().GetCount();
        for (const CNewsItem* pItem : human.GetNews().GetIncoming().Items<CNewsItem>())
            posted.insert(pItem->GetType());
        ASSERT_EQ(CGameDay::ProcessDailyNews(*world), nPosted) << "on " << world->GetGameDate().GetValue();
        nLetters += nPosted;
    }
    ASSERT_NE(human.GetClub(), nullptr);
    EXPECT_FALSE(log.Contains("has no letter in")) << "a letter was dropped";
    EXPECT_GT(nLetters, 20);
    // The letters of the season's common events are among them: the gate of
    // a home match, a break in the league and its end, the youth coach's
    // report, the new season's fixtures.
    constexpr uint16_t kGate = 150, kBreakStarts = 262, kBreakEnds = 263, kNewFixtures = 265;
    for (uint16_t wType : {kGate, kBreakStarts, kBreakEnds, kNewFixtures})
        EXPECT_EQ(posted.count(wType), 1u) << wType;
    constexpr uint16_t kYouthReady = 81, kYouthNotReady = 82;
    EXPECT_GE(posted.count(kYouthReady) + posted.count(kYouthNotReady), 1u);
}

TEST(GameDay, TwoHumansWhoMeetGetOneMatchScreenAndOneTable)
{
    GameFolder folder;
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr);
    CClubDatabase* pClub = world->GetCurrentSaveGame()->GetClub();
    ASSERT_TRUE(PlayOnToTheFirstLeagueFixture(*world, pClub));
    ASSERT_TRUE(RunToHumanMatchDay(*world));
    void* pFixture = nullptr;
    int nKind = -1;
    CClubDatabase* pOpponent = world->GetFixtureOpponent(pClub->GetID(), world->GetGameDate(), 0, 2, &pFixture, &nKind);
    ASSERT_NE(pOpponent, nullptr);
    ASSERT_EQ(nKind, 0) << "the club's first league match";
    CSaveGame* pSecond = CSaveGame::CreateNewHuman(*world, 1, "Bo Ferris", 7, 1);
    ASSERT_NE(pSecond, nullptr);
    pSecond->TakeOverClub(pOpponent);

    EXPECT_EQ(CGameDay::FindMatchDayFixtures(*world), 1);
    EXPECT_EQ(g_aMatchDayFixtures[0].pFixture, pFixture) << "the lower slot plays the match";
    EXPECT_EQ(g_aMatchDayFixtures[0].byKind, 0);
    EXPECT_EQ(g_aMatchDayFixtures[1].pFixture, nullptr);

    g_ClientList.clear();
    EXPECT_GT(CGameDay::QueueMatchDayScreens(*world), 0);
    // No match screen is built: both humans' match is played with the rest,
    // and the one table both play in is shown once, then the home screen.
    EXPECT_TRUE(static_cast<CDivisionFixturesDatabase*>(pFixture)->IsPlayed());
    ASSERT_EQ(g_ClientList.size(), 2u);
    EXPECT_EQ(g_ClientList[0].pClient, GetScreenObject(SCREEN_TABLES_FIXTURES));
    EXPECT_EQ(g_ClientList[0].dwParameter, pClub->m_pDivision->m_byDivisionId);
    EXPECT_EQ(g_ClientList[1].pClient, GetScreenObject(SCREEN_FOOTBALL_TODAY));
    g_ClientList.clear();
}

TEST(GameDay, TheSeasonEndDecidesTheObjectiveOnce)
{
    GameFolder folder;
    auto world = StartGameInPlay(1);
    ASSERT_NE(world, nullptr);
    world->SetContinueMode(0);
    CSaveGame& human = *world->GetCurrentSaveGame();
    CCountryDatabase& country = *human.GetCountry();
    country.SetSeasonEndDate(CDate(world->GetGameDate().GetValue(), 2));
    // Type 3 is decided at the last count: first place, or failure.
    human.SetBoardObjective(3, 1);
    CScenarioObjectives::TakeOutcome();
    CGameDay::ProcessDay(*world);
    EXPECT_EQ(CScenarioObjectives::TakeOutcome(), CScenarioObjectives::SCENARIO_UNDECIDED)
        << "the season has not ended";
    CGameDay::ProcessDay(*world);
    ASSERT_EQ(world->GetGameDate(), country.GetSeasonEndDate());
    const int nOutcome = CScenarioObjectives::TakeOutcome();
    EXPECT_EQ(nOutcome, human.GetClub()->m_byLeaguePosition == 1 ? CScenarioObjectives::SCENARIO_ACHIEVED
                                                                 : CScenarioObjectives::SCENARIO_FAILED);
    // Due again, but the season's end has passed: no further check.
    human.SetBoardObjective(3, 1);
    CGameDay::ProcessDay(*world);
    EXPECT_EQ(CScenarioObjectives::TakeOutcome(), CScenarioObjectives::SCENARIO_UNDECIDED)
        << "decided once, at the end";
}

TEST(GameDay, AHumanWithoutAClubFailsHisObjectiveOnEveryContinue)
{
    GameFolder folder;
    auto world = std::make_unique<CDatabaseHandler>();
    ASSERT_TRUE(world->AreFixedTablesLoaded());
    CStadiumTables::BuildAttendanceCurve();
    CPlayerDatabase::InitialisePlayerValueTables();
    ASSERT_TRUE(world->WorldFile().LoadFile("Data/Data.bin"));
    world->SetupPointers();
    CSaveGame* pHuman = CSaveGame::CreateNewHuman(*world, 0, "Ada Lovell", 7, 1);
    ASSERT_NE(pHuman, nullptr);
    ASSERT_TRUE(world->SetUpNewGameRecords());
    world->SetContinueMode(0);
    CScenarioObjectives::TakeOutcome();
    CGameDay::ProcessDay(*world);
    EXPECT_EQ(CScenarioObjectives::TakeOutcome(), CScenarioObjectives::SCENARIO_UNDECIDED) << "no objective is set";
    pHuman->SetBoardObjective(0, 5);
    for (int i = 0; i < 2; ++i) {
        CGameDay::ProcessDay(*world);
        EXPECT_EQ(CScenarioObjectives::TakeOutcome(), CScenarioObjectives::SCENARIO_FAILED);
    }
}

TEST(GameDay, ANewGameRunsToItsStartAndWelcomesItsManager)
{
    GameFolder folder;
    auto world = StartGameInPlay(0);
    ASSERT_NE(world, nullptr);
    const CDate start(1999, 8, 2);
    CGameDay::ProcessDaysToDate(*world, start);
    EXPECT_EQ(world->GetGameDate(), start);
    const CSaveGame& human = *world->GetCurrentSaveGame();
    EXPECT_TRUE(human.GetNews().GetIncoming().IsEmpty()) << "the run's own news is not the manager's";
    // A filed letter keeps its sender and the script entry that wrote it.
    CFormScript script;
    ASSERT_TRUE(script.Load("English", "PendingMailChairman.fmc", false));
    // The welcome, and word that the club's sponsors are his to sign.
    for (const NEWSTYPE eLetter : {NEWS_WELCOME_TO_CLUB, NEWS_SPONSORS_TO_SIGN}) {
        script.SetEventToken(eLetter);
        ASSERT_GE(script.FindEntryIndex(), 0) << eLetter;
        bool bFiled = false;
        for (const CNewsItem* pItem : human.GetNews().GetArchive().Items<CNewsItem>())
            bFiled = bFiled || (pItem->GetFiledCategory() == 0 && pItem->GetFiledValue() == script.FindEntryIndex());
        EXPECT_TRUE(bFiled) << "the chairman's letter " << eLetter << " is in the mail";
    }
}

// A starter hurt for weeks, fit again long after the next match.
void HurtForWeeks(CPlayerDatabase& player, const CDate& today)
{
    int nType = 1;
    while (nType < PERSON_INJURY_TYPES && CPlayerDatabase::GetInjuryStatus(nType) != 2)
        ++nType;
    player.m_dwFlags |= PLAYER_FLAG_INJURED;
    player.m_byInjuryType = static_cast<uint8_t>(nType);
    player.m_pCountry->AddEvent(27, CDate(today.GetValue(), 90), player.m_idPerson);
}

bool InTheEleven(const CSaveGame& human, const CPlayerDatabase* pPlayer)
{
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        if (human.GetSheetPlayer(i) == pPlayer)
            return true;
    return false;
}

// A starter of the side the club picked at the take-over is hurt before the
// first continue: the side left to the club (or to the assistant) is picked
// again and lets the day go on; a side the manager changed by hand stays
// his, and the continue is held for him to mend it. The choice survives a
// saved game.
TEST(GameDay, ASideLeftToTheClubIsPickedAgainWhenAStarterIsHurt)
{
    struct Case {
        const char* pszName;
        int nDelegation;   // the assistant's picking preference
        int nByHand;       // what the manager changed himself: 0 nothing, 1 a
                           // place of the sheet, 2 a set-piece taker
        int nProblem;      // the continue's check after the day
    };
    const Case cases[] = {
        {"left to the club", 0, 0, 0},
        {"picked by the assistant", 2, 0, 0},
        {"the manager's own side", 0, 1, 1},
        {"the manager's own captain", 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        GameFolder folder;
        CGame game;
        auto world = StartGameInPlay(0);
        ASSERT_NE(world, nullptr);
        CSaveGame* pHuman = world->GetCurrentSaveGame();
        ASSERT_TRUE(pHuman->IsSheetLeftToClub()) << "the take-over's side is the club's";
        pHuman->SetDelegation(1, static_cast<uint8_t>(c.nDelegation));
        const bool bByHand = c.nByHand != 0;
        if (c.nByHand == 1)
            pHuman->SetSheetPlayer(0, pHuman->GetSheetPlayer(0));
        else if (c.nByHand == 2)
            pHuman->SetSetPiecePlayer(0, pHuman->GetSheetPlayer(1));
        EXPECT_EQ(pHuman->IsSheetLeftToClub(), !bByHand);
        // Saved and loaded before the day, so that the choice is the
        // loaded one's.
        game.SetDatabase(std::move(world));
        ASSERT_TRUE(game.SaveGame("Sheet")) << game.GetFileError();
        ASSERT_TRUE(game.LoadGame("Sheet", false)) << game.GetFileError();
        CDatabaseHandler& loaded = *game.GetDatabase();
        pHuman = loaded.GetCurrentSaveGame();
        ASSERT_NE(pHuman, nullptr);
        EXPECT_EQ(pHuman->IsSheetLeftToClub(), !bByHand) << "the choice is kept in the saved game";
        CPlayerDatabase* pHurt = pHuman->GetSheetPlayer(5);
        ASSERT_NE(pHurt, nullptr);
        HurtForWeeks(*pHurt, loaded.GetGameDate());
        loaded.SetContinueMode(0);
        CGameDay::ProcessDay(loaded);
        const CPlayerDatabase* pWho = nullptr;
        EXPECT_EQ(CSaveGameChecks::CheckNextMatchSheet(*pHuman, &pWho), c.nProblem);
        EXPECT_EQ(pWho, c.nProblem ? pHurt : nullptr);
        EXPECT_EQ(InTheEleven(*pHuman, pHurt), bByHand);
        EXPECT_EQ(pHuman->IsLineupFit(pHuman->GetNextMatchKind()), !bByHand);
    }
}

TEST(GameDay, TheRunToAStartBeginsAMonthEarlier)
{
    GameFolder folder;
    auto world = StartGameInPlay(0);
    ASSERT_NE(world, nullptr);
    struct Case {
        CDate target;
        CDate start;
    };
    const Case cases[] = {
        {CDate(2001, 1, 15), CDate(2000, 12, 15)},  // January: the December before
        {CDate(2001, 3, 31), CDate(2001, 2, 28)},   // a day the earlier month lacks
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameDay::GetRunStartDate(*world, c.target), c.start) << c.target.GetValue();
}

}  // namespace
