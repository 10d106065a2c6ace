// The match screen in the game: the human's match day opens it, the match
// runs on it in every panel, the navigation bar's match button plays the
// rest through, and the result reaches the fixture, the table and the
// players once while the day goes on.
#include "match/CMatchBall.h"
#include "platform/Messages.h"
#include "render3d/C3DEngine.h"
#include "PressButton.h"
#include "MatchDayInPlay.h"

#include "world/clubs/CClubDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CupStructureTable.h"
#include "match/actors/CMatchReferee.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/matches/MatchHistory.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "popups/CPopupPlayerDetails.h"
#include "screens/CClientMatch.h"
#include "screens/CClientMatchFullView.h"
#include "screens/CClientPitchTactics.h"
#include "shell/CGameDay.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenIDs.h"
#include "world/humans/CSaveGame.h"
#include "world/root/MatchRecords.h"
#include "world/cups/CCupBook.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "match/CMatchEngineReplay.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

class MatchScreen : public MatchDayInPlay {
protected:
    // A choice in one of the title bar's lists, as the mouse makes it.
    void Choose(int nSelector, int nRow)
    {
        CXComboBox* pBox = g_pTitlebar->GetSelector(nSelector);
        ASSERT_NE(pBox, nullptr);
        pBox->SetSelection(nRow);
        GetMatchScreen().OnSelChange(CGameTitlebar::GetSelectorControlID(nSelector));
        Frames(3);
    }
    // A second manager takes the home club of a cup fixture still to come,
    // the days run on to it and the match screen opens on it; false when
    // it is not the club's match of that day.
    bool OpenCupFixtureForItsHomeClub(CCupFixturesDatabase* pFixture)
    {
        CSaveGame* pSecondHuman = CSaveGame::CreateNewHuman(*Database(), 1, "Bo Ferris", 7, 1);
        if (!pSecondHuman)
            return false;
        pSecondHuman->TakeOverClub(Database()->GetClubFromID(pFixture->GetHomeClubID()));
        Database()->SetMatchType(0);
        while (Database()->GetGameDate() < pFixture->GetDate()) {
            Database()->ProcessDay();
            if (Database()->GetGameDate() < pFixture->GetDate())
                Database()->DoMatchDay(Database()->GetGameDate());
        }
        Database()->SetMatchType(1);
        void* pToday = nullptr;
        int nKind = -1;
        if (pFixture->IsPlayed() ||
            !Database()->GetFixtureOpponent(pFixture->GetHomeClubID(), Database()->GetGameDate(), 0, 2, &pToday,
                                            &nKind) ||
            pToday != pFixture)
            return false;
        g_aMatchDayFixtures[0] = {pFixture, static_cast<uint8_t>(nKind)};
        OpenScreen(SCREEN_MATCH);
        return true;
    }
    static bool IsPlayed(const MATCHDAYFIXTURE& fixture)
    {
        return fixture.byKind == 0 ? static_cast<CDivisionFixturesDatabase*>(fixture.pFixture)->IsPlayed()
                                   : static_cast<CCupFixturesDatabase*>(fixture.pFixture)->IsPlayed();
    }
    static int LeagueFields(const CPlayerDatabase* p)
    {
        int nSum = 0;
        for (int f = 0; f < MATCH_INFORMATION_FIELD_COUNT; ++f)
            nSum += p->GetMatchInformationField(MATCHKIND_LEAGUE, f);
        return nSum;
    }
};

TEST_F(MatchScreen, AHumansMatchDayIsPlayedOnTheScreenAndRecordedOnce)
{
    ASSERT_TRUE(shell_test::PlayOnToTheFirstLeagueFixture(*Database(), m_pClub));
    ASSERT_TRUE(ContinueToMatchScreen()) << "the match day opens the match screen";
    CClientMatch& screen = GetMatchScreen();
    const MATCHDAYFIXTURE fixture = screen.GetFixture();
    ASSERT_EQ(fixture.byKind, 0) << "a league match";
    auto* pFixture = static_cast<CDivisionFixturesDatabase*>(fixture.pFixture);
    ASSERT_NE(pFixture, nullptr);
    EXPECT_FALSE(pFixture->IsPlayed()) << "the quick engine left the human's match to the screen";
    CClubDatabase* pHome = Database()->GetClubFromID(pFixture->GetHomeClubID());
    CClubDatabase* pAway = Database()->GetClubFromID(pFixture->GetAwayClubID());
    const int nHomePlayed = pHome->m_HomeRow.byPlayed + pHome->m_AwayRow.byPlayed;
    const int nAwayPlayed = pAway->m_HomeRow.byPlayed + pAway->m_AwayRow.byPlayed;
    const CPlayerDatabase* pStarter = g_MatchEngine.GetHomeClub()->GetPlayerBySquadIndex(0)->GetRecord();
    const int nStarterFields = LeagueFields(pStarter);
    EXPECT_NE(screen.ControlText(CClientMatch::ID_CLOCK), "");
    EXPECT_EQ(screen.ControlText(CClientMatch::ID_SCORE), " 0 -  0");
    // The title bar names both sides and their managers over the score.
    auto titleText = [](uint32_t dwID) {
        const auto* pLabel = dynamic_cast<const CXStatic*>(g_pTitlebar->FindControl(dwID));
        return pLabel ? std::string(pLabel->Text()) : std::string("(none)");
    };
    constexpr uint32_t kHomeName = 1154, kAwayName = 1155, kScoreLine = 1153, kHomeManager = 1147;
    EXPECT_EQ(titleText(kHomeName), pHome->GetShortName());
    EXPECT_EQ(titleText(kAwayName), pAway->GetShortName());
    EXPECT_EQ(titleText(kScoreLine), " 0 -  0");
    EXPECT_EQ(titleText(kHomeManager), pHome->GetManager() ? pHome->GetManager()->GetShortName() : "");
    Shoot("match-kickoff.png");
    const std::string firstHalf = g_pNavigationBar->GetMessage();
    EXPECT_FALSE(firstHalf.empty()) << "the navigation bar names the period";
    // A skip to the next highlight plays on unseen: the bar's read-out
    // follows the match time all the same. How far the first skip goes
    // depends on how long the half has run already, so the skips go on
    // until the half's progress has moved off nought.
    constexpr int kMostSkips = 10;
    for (int nSkip = 0; nSkip < kMostSkips; ++nSkip) {
        screen.SkipToNextHighlight();
        Frames(2);
        if (g_pCurrentClient != &screen || g_MatchEngine.GetMatchPeriod() != MATCHPERIOD_FIRSTHALF ||
            g_MatchEngine.GetPeriodProgress().dwPercentage > 0)
            break;
    }
    ASSERT_EQ(g_pCurrentClient, &screen);
    if (g_MatchEngine.GetMatchPeriod() == MATCHPERIOD_FIRSTHALF) {
        EXPECT_GT(g_MatchEngine.GetPeriodProgress().dwPercentage, 0u) << "the skip went some way into the half";
        EXPECT_EQ(g_pNavigationBar->GetLastProgress(), int(g_MatchEngine.GetPeriodProgress().dwPercentage));
    }

    // The first half played, then every panel and the plan camera.
    g_MatchEngine.Replay().SkipToEvent(MATCHPERIOD_SECONDHALF);
    EXPECT_GE(g_MatchEngine.GetMatchTime(), 45u * 60u * 1000u) << "the first half is played";
    Frames(5);
    // The second half opens on the human side's tactics board; the
    // navigation bar goes back to the match.
    ASSERT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_PITCH_TACTICS)) << "half time brings the tactics board";
    EXPECT_FALSE(screen.IsTacticsPending());
    PressButton(*g_pNavigationBar, CGameNavigationBar::ID_BACK_TO_MATCH);
    Frames(2);
    ASSERT_EQ(g_pCurrentClient, &screen);
    EXPECT_EQ(titleText(kScoreLine), screen.ControlText(CClientMatch::ID_SCORE)) << "the score as it stands";
    // The skipped half moved the period on: the bar follows it.
    EXPECT_NE(g_pNavigationBar->GetMessage(), firstHalf);
    EXPECT_EQ(g_pNavigationBar->GetLastProgress(), int(g_MatchEngine.GetPeriodProgress().dwPercentage));
    Shoot("match-statistics.png");
    Choose(15, CClientMatch::MODE_PLAYERS);
    EXPECT_EQ(screen.GetDisplayMode(), CClientMatch::MODE_PLAYERS);
    // A side lists the men it has on the pitch: eleven, less any sent off.
    for (const auto& [dwList, pClub] : {std::pair{CClientMatch::ID_HOME_PLAYERS, g_MatchEngine.GetHomeClub()},
                                        std::pair{CClientMatch::ID_AWAY_PLAYERS, g_MatchEngine.GetAwayClub()}}) {
        EXPECT_EQ(screen.GetList(dwList)->GetCount(), std::min(pClub->GetOnPitchCount(), 11));
        EXPECT_GE(screen.GetList(dwList)->GetCount(), 7);
    }
    // A double click on a player opens his details.
    CXListBox* pHomePlayers = screen.GetList(CClientMatch::ID_HOME_PLAYERS);
    pHomePlayers->OnLButtonDblClk(0, 20, pHomePlayers->m_nRowHeight / 2);
    ASSERT_TRUE(GetPlayerDetailsPopup().IsOnStack());
    EXPECT_EQ(GetPlayerDetailsPopup().GetPlayer(), g_MatchEngine.GetHomeClub()->GetSlot(0)->GetRecord());
    GetPlayerDetailsPopup().Close();
    Shoot("match-players.png");
    Choose(16, CClientMatch::FIGURES_PASSES);
    Choose(15, CClientMatch::MODE_COMMENTARY);
    EXPECT_GT(screen.GetList(CClientMatch::ID_COMMENTARY)->GetCount(), 0) << "the kick-off is commented";
    Shoot("match-commentary.png");
    Choose(15, CClientMatch::MODE_RESULTS);
    EXPECT_EQ(screen.GetList(CClientMatch::ID_RESULTS)->GetCount(), int(screen.GetOtherResults().size()));
    EXPECT_FALSE(screen.GetOtherResults().empty()) << "the other matches of the division";
    EXPECT_EQ(screen.GetList(CClientMatch::ID_RESULTS)->m_nLeft, screen.GetList(CClientMatch::ID_COMMENTARY)->m_nLeft)
        << "the panel lines up with the others";
    Shoot("match-results.png");
    Choose(26, 0);
    Shoot("match-view.png");
    Choose(26, CClientMatch::kPlanCamera);
    EXPECT_EQ(screen.GetCamera(), CClientMatch::kPlanCamera);
    Choose(15, CClientMatch::MODE_STATISTICS);
    Shoot("match-plan.png");

    // P halts the match: the clock stands.
    screen.OnKeyDown('P', 1, 0);
    Frames(2);
    const uint32_t dwHalted = g_MatchEngine.GetMatchTime();
    EXPECT_TRUE(screen.IsHalted());
    Frames(5);
    EXPECT_EQ(g_MatchEngine.GetMatchTime(), dwHalted);
    Shoot("match-halted.png");
    screen.OnKeyDown('P', 1, 0);

    // The human's tactics during the match, and the button in the continue
    // place leads back to the match, not on through the day.
    Choose(15, pHome == m_pClub ? CClientMatch::MODE_HOME_TACTICS : CClientMatch::MODE_AWAY_TACTICS);
    ASSERT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_PITCH_TACTICS));
    const CXControl* pBack = g_pNavigationBar->FindControl(CGameNavigationBar::ID_BACK_TO_MATCH);
    ASSERT_NE(pBack, nullptr);
    const CXControl* pHit = g_pNavigationBar->ControlFromPoint(pBack->m_nLeft + 4, pBack->m_nTop + 4);
    ASSERT_NE(pHit, nullptr);
    EXPECT_EQ(pHit->GetID(), uint32_t(CGameNavigationBar::ID_BACK_TO_MATCH));
    PressButton(*g_pNavigationBar, pHit->GetID());
    Frames(2);
    EXPECT_EQ(g_pCurrentClient, &screen);
    EXPECT_FALSE(pFixture->IsPlayed()) << "the match goes on";

    // The match button: the rest is played, recorded, and the day goes on.
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_CONTINUE_MATCH);
    uint8_t byHome = 0, byAway = 0;
    g_MatchEngine.GetScore(byHome, byAway);
    ASSERT_TRUE(pFixture->IsPlayed());
    EXPECT_EQ(pFixture->GetHomeGoals(), byHome);
    EXPECT_EQ(pFixture->GetAwayGoals(), byAway);
    Frames(2);
    EXPECT_NE(g_pCurrentClient, &screen) << "the day's next screen";
    EXPECT_FALSE(g_MatchEngine.IsMatchBuilt()) << "the match is taken down with the screen";
    EXPECT_EQ(titleText(kScoreLine), "") << "no score without a match";
    MATCHHISTORYHEADER header;
    MATCHRECORDBODY body;
    ASSERT_TRUE(Database()->FindMatchRecord(header, &body, pFixture->GetFixtureID()));
    EXPECT_EQ(header.byHomeGoals, byHome);
    // Every starter of both sides is rated as a quick match rates him.
    for (const std::vector<MATCHPLAYERENTRY>* pLineUp : {&body.HomeLineUp, &body.AwayLineUp}) {
        ASSERT_GE(pLineUp->size(), 11u);
        for (size_t i = 0; i < 11; ++i)
            EXPECT_GE((*pLineUp)[i].byRating, 40) << "starter " << i;
    }
    const int nFieldsAfterMatch = LeagueFields(pStarter);
    EXPECT_GT(nFieldsAfterMatch, nStarterFields) << "the starter's appearance";

    // The rest of the day's screens, then the next day: nothing more of it.
    const CDate matchDay = Database()->GetGameDate();
    for (int i = 0; i < 4 && Database()->GetGameDate() == matchDay; ++i) {
        g_pNavigationBar->ContinueGame();
        Frames(1);
    }
    EXPECT_GT(Database()->GetGameDate(), matchDay) << "the game day went on";
    EXPECT_EQ(pHome->m_HomeRow.byPlayed + pHome->m_AwayRow.byPlayed, nHomePlayed + 1);
    EXPECT_EQ(pAway->m_HomeRow.byPlayed + pAway->m_AwayRow.byPlayed, nAwayPlayed + 1);
    EXPECT_EQ(LeagueFields(pStarter), nFieldsAfterMatch);
    EXPECT_EQ(pFixture->GetHomeGoals(), byHome);
}

// The manager takes a starter off on his tactics board during the match:
// the change is made at the next stoppage and reaches the match record and
// both players' careers.
TEST_F(MatchScreen, ASubstitutionOnTheBoardIsMadeAndRecorded)
{
    // Nobody of his side is prone to injury or hot-headed: how much of the
    // match the frames play depends on the machine's speed, and a forced
    // change of a hurt man, or a sending-off, could take the starter or the
    // substitute off before he is looked at.
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        p->m_awAttributes[PLAYER_ATTRIBUTE_INJURYPRONE] = 0;
        p->m_awAttributes[PLAYER_ATTRIBUTE_AGGRESSION] = 0;
    }
    ASSERT_TRUE(shell_test::PlayOnToTheFirstLeagueFixture(*Database(), m_pClub));
    ASSERT_TRUE(ContinueToMatchScreen()) << "the match day opens the match screen";
    CClientMatch& screen = GetMatchScreen();
    ASSERT_EQ(screen.GetFixture().byKind, 0) << "a league match";
    auto* pFixture = static_cast<CDivisionFixturesDatabase*>(screen.GetFixture().pFixture);
    CMatchClub* pOwn = g_MatchEngine.GetHomeClub()->GetSaveGame() == m_pHuman ? g_MatchEngine.GetHomeClub()
                                                                                : g_MatchEngine.GetAwayClub();
    ASSERT_EQ(pOwn->GetSaveGame(), m_pHuman);
    constexpr int kStarter = 5;
    CPlayerDatabase* pOn = pOwn->GetPlayer(CMatchClub::kStarters, false)->GetRecord();
    CPlayerDatabase* pOff = pOwn->GetPlayer(kStarter, true)->GetRecord();
    const int nOnBefore = pOn->GetMatchInformationField(MATCHKIND_LEAGUE, MATCH_INFORMATION_SUBSTITUTE);
    const int nOffStarts = pOff->GetMatchInformationField(MATCHKIND_LEAGUE, MATCH_INFORMATION_STARTS);

    // The first substitute's marker dragged onto the starter, as the mouse
    // does it, and back to the match.
    Choose(15, pOwn->IsHome() ? CClientMatch::MODE_HOME_TACTICS : CClientMatch::MODE_AWAY_TACTICS);
    auto* pBoard = dynamic_cast<CClientPitchTactics*>(g_pCurrentClient);
    ASSERT_NE(pBoard, nullptr);
    ASSERT_EQ(pBoard->GetMode(), PITCHTACTICS_MODE_SUBSTITUTIONS);
    const BOARDPOINT from = pBoard->GetMarkerPoint(CPitchTacticsBoard::kPlayers);
    const BOARDPOINT to = pBoard->GetMarkerPoint(kStarter);
    pBoard->OnRButtonDown(0, from.x, from.y);
    pBoard->OnMouseMove(plat::MK_RBUTTON, to.x, to.y);
    pBoard->OnRButtonUp(0, to.x, to.y);
    const SUBSTITUTIONCELL* pCell = pBoard->GetGridCell(pOwn->GetSide(), 0);
    ASSERT_EQ(pCell->byReplaced, kStarter);
    using Asked = std::vector<std::pair<int, int>>;
    EXPECT_EQ(pBoard->GetAskedSubstitutions(), (Asked{{0, kStarter}})) << "a line from the bench to the starter";
    Shoot("match-substitution-board.png");
    PressButton(*g_pNavigationBar, CGameNavigationBar::ID_BACK_TO_MATCH);
    Frames(2);
    ASSERT_EQ(g_pCurrentClient, &screen);
    // Asked for, or made already when play was stopped.
    EXPECT_NE(g_MatchEngine.GetReferee()->GetSubstitutionState(), 0u);

    // The first half played: the ball has been out by then.
    g_MatchEngine.Replay().SkipToEvent(MATCHPERIOD_SECONDHALF);
    EXPECT_GE(pOwn->GetSubstitutions(), 1) << "(an injury may have brought another)";
    EXPECT_EQ(pCell->byDone, 1) << "the board shows the change made";
    // A starter sent off before the change was made leaves his number with nobody on the pitch.
    const CMatchPlayer* pNumber = pOwn->GetPlayer(kStarter, true);
    ASSERT_NE(pNumber, nullptr) << "nobody plays the number the substitute was to take";
    EXPECT_EQ(pNumber->GetRecord(), pOn) << "he plays the number he came on for";
    Frames(3);
    // The second half opens on the manager's tactics board, which shows
    // the change made; back to the match from there.
    ASSERT_EQ(g_pCurrentClient, pBoard) << "half time brings the tactics board";
    EXPECT_EQ(pBoard->GetTeamPlayer(kStarter), pOn) << "the substitute stands in the starter's place";
    EXPECT_EQ(pBoard->GetAskedSubstitutions(), Asked{}) << "no line stands for the change made";
    Shoot("match-substitution-made.png");
    PressButton(*g_pNavigationBar, CGameNavigationBar::ID_BACK_TO_MATCH);
    Frames(2);
    ASSERT_EQ(g_pCurrentClient, &screen);

    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_CONTINUE_MATCH);
    ASSERT_TRUE(pFixture->IsPlayed());
    MATCHHISTORYHEADER header;
    MATCHRECORDBODY body;
    ASSERT_TRUE(Database()->FindMatchRecord(header, &body, pFixture->GetFixtureID()));
    const std::vector<MATCHEVENT>& events = header.wHomeClub == m_pClub->m_wClubId ? body.HomeEvents
                                                                                   : body.AwayEvents;
    auto has = [&](const CPlayerDatabase* p, int nKind) {
        return std::any_of(events.begin(), events.end(), [&](const MATCHEVENT& e) {
            return e.idPlayer == p->m_idPerson && e.byKind == nKind;
        });
    };
    EXPECT_TRUE(has(pOff, MATCHEVENT_SUBSTITUTED_OFF));
    EXPECT_TRUE(has(pOn, MATCHEVENT_SUBSTITUTED_ON));
    EXPECT_EQ(pOn->GetMatchInformationField(MATCHKIND_LEAGUE, MATCH_INFORMATION_SUBSTITUTE), nOnBefore + 1)
        << "an appearance as a substitute";
    EXPECT_EQ(pOff->GetMatchInformationField(MATCHKIND_LEAGUE, MATCH_INFORMATION_STARTS), nOffStarts + 1)
        << "the starter taken off still started";
}

// The first cup fixture the world draws that the test wants, with its round's
// rules; the days run on until one is drawn.
template <typename Wanted>
CCupFixturesDatabase* FindCupFixture(CDatabaseHandler& world, Wanted wanted)
{
    for (int nDay = 0; nDay < 240; ++nDay) {
        for (CCupFixturesDatabase* p : world.GetCupFixtures().Items<CCupFixturesDatabase>()) {
            const ITEMCUPMATCHRULES* pRules =
                world.Cups().GetCupRoundRules(world.GetCupFromCupNumber(p->GetCupNumber()));
            if (pRules && wanted(*p, pRules->byRules))
                return p;
        }
        world.ProcessDay();
        world.DoMatchDay(world.GetGameDate());
    }
    return nullptr;
}

// The second leg of a two-legged tie, its first leg played.
CCupFixturesDatabase* FindSecondLeg(CDatabaseHandler& world)
{
    return FindCupFixture(world, [](const CCupFixturesDatabase& fixture, uint8_t byRules) {
        const CCupFixturesDatabase* pFirst = fixture.GetOtherLeg();
        return pFirst && pFirst->GetDate() < fixture.GetDate() && pFirst->IsPlayed() && !fixture.IsPlayed() &&
               (byRules & CMatchReferee::RULE_AGGREGATE) && pFirst->GetHomeGoals() != pFirst->GetAwayGoals();
    });
}

TEST_F(MatchScreen, ASecondLegCountsTheFirstLegsGoalsInTheScoreLine)
{
    Database()->SetMatchType(1);
    CCupFixturesDatabase* pSecond = FindSecondLeg(*Database());
    ASSERT_NE(pSecond, nullptr) << "no two-legged tie in the first 240 days";
    const CCupFixturesDatabase* pFirst = pSecond->GetOtherLeg();
    // Today's away club was at home in the first leg.
    ASSERT_EQ(pFirst->GetHomeClubID(), pSecond->GetAwayClubID());
    // A second manager runs the home club, and the days run on to the
    // second leg, played by the screen.
    ASSERT_TRUE(OpenCupFixtureForItsHomeClub(pSecond)) << "the second leg is the home club's match of its day";
    CClientMatch& screen = GetMatchScreen();
    EXPECT_EQ(screen.GetFirstLegHome(), pFirst->GetHomeGoals());
    EXPECT_EQ(screen.GetFirstLegAway(), pFirst->GetAwayGoals());
    EXPECT_EQ(g_MatchEngine.GetFirstLegGoals(0), pFirst->GetAwayGoals()) << "the referee's aggregate, home side";
    EXPECT_EQ(g_MatchEngine.GetFirstLegGoals(1), pFirst->GetHomeGoals());
    EXPECT_EQ(screen.ControlText(CClientMatch::ID_SCORE),
              CClientMatch::FormatScore(0, 0, true, pFirst->GetHomeGoals(), pFirst->GetAwayGoals()));
    Shoot("match-second-leg.png");
    // The ordinary continue button plays the match out and records it too.
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_CONTINUE);
    uint8_t byHome = 0, byAway = 0;
    g_MatchEngine.GetScore(byHome, byAway);
    EXPECT_TRUE(pSecond->IsPlayed());
    EXPECT_EQ(pSecond->GetHomeGoals(), byHome);
    EXPECT_EQ(pSecond->GetAwayGoals(), byAway);
}

// A country keeps its own cups' ties apart from the European ones: on a
// domestic cup day the latest results hold the country's other ties.
TEST_F(MatchScreen, ACupDaysLatestResultsHoldTheCountrysOtherTies)
{
    const CCountryDatabase* pCountry = m_pClub->GetCountry();
    ASSERT_NE(pCountry, nullptr);
    auto tiesOn = [pCountry](const CDate& date) {
        std::vector<CCupFixturesDatabase*> ties;
        for (CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p->GetDate() == date && !p->IsReplay())
                ties.push_back(p);
        return ties;
    };
    // Quick results on to the first round drawn with several ties still to play.
    Database()->SetMatchType(0);
    CCupFixturesDatabase* pTie = nullptr;
    for (int nDay = 0; nDay < 120 && !pTie; ++nDay) {
        for (CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (!pTie && !p->IsPlayed() && Database()->GetGameDate() < p->GetDate() && tiesOn(p->GetDate()).size() > 2)
                pTie = p;
        if (!pTie)
            PlayDay();
    }
    ASSERT_NE(pTie, nullptr) << "no domestic cup round drawn in the season's first months";
    // A second manager runs the tie's home club, whose match the screen plays.
    CSaveGame* pSecondHuman = CSaveGame::CreateNewHuman(*Database(), 1, "Bo Ferris", 7, 1);
    ASSERT_NE(pSecondHuman, nullptr);
    pSecondHuman->TakeOverClub(Database()->GetClubFromID(pTie->GetHomeClubID()));
    while (Database()->GetGameDate() < pTie->GetDate()) {
        Database()->ProcessDay();
        if (Database()->GetGameDate() < pTie->GetDate())
            Database()->DoMatchDay(Database()->GetGameDate());
    }
    Database()->SetMatchType(1);
    Database()->DoMatchDay(Database()->GetGameDate());
    ASSERT_FALSE(pTie->IsPlayed()) << "the tie waits for the screen";
    void* pToday = nullptr;
    int nKind = -1;
    ASSERT_NE(Database()->GetFixtureOpponent(pTie->GetHomeClubID(), Database()->GetGameDate(), 0, 2, &pToday, &nKind),
              nullptr);
    ASSERT_EQ(pToday, pTie);
    g_aMatchDayFixtures[0] = {pTie, static_cast<uint8_t>(nKind)};
    OpenScreen(SCREEN_MATCH);
    std::vector<std::string> shown;
    for (const OTHERRESULT& result : GetMatchScreen().GetOtherResults())
        shown.push_back(result.Home + " - " + result.Away);
    int nOthers = 0;
    for (const CCupFixturesDatabase* p : tiesOn(Database()->GetGameDate())) {
        const CClubDatabase* pHome = Database()->GetClubFromID(p->GetHomeClubID());
        const CClubDatabase* pAway = Database()->GetClubFromID(p->GetAwayClubID());
        if (p == pTie || !p->IsPlayed() || !pHome || !pAway || pHome == m_pClub || pAway == m_pClub)
            continue;
        ++nOthers;
        const std::string tie = std::string(pHome->GetName()) + " - " + pAway->GetName();
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), tie) != shown.end()) << tie << " is not among the results";
    }
    EXPECT_GT(nOthers, 0) << "the round's other ties were played today";
}

TEST_F(MatchScreen, AFirstLegHasNoExtraTimeNorShootOutWhenTheSecondLegDecides)
{
    constexpr uint8_t kTieBreaks = CMatchReferee::RULE_EXTRA_TIME | CMatchReferee::RULE_SHOOTOUT |
                                   CMatchReferee::RULE_GOLDEN_GOAL | CMatchReferee::RULE_AGGREGATE |
                                   CMatchReferee::RULE_AWAY_GOALS;
    Database()->SetMatchType(0);
    CCupFixturesDatabase* pFirst =
        FindCupFixture(*Database(), [&](const CCupFixturesDatabase& fixture, uint8_t byRules) {
            const CCupFixturesDatabase* pSecond = fixture.GetOtherLeg();
            return pSecond && fixture.GetDate() < pSecond->GetDate() && fixture.GetDate() > Database()->GetGameDate() &&
                   (byRules & CUP_RULE_THIS_LEG) && (byRules & CMatchReferee::RULE_EXTRA_TIME);
        });
    ASSERT_NE(pFirst, nullptr) << "no first leg of a tie decided in its second leg in the first 240 days";
    ASSERT_TRUE(OpenCupFixtureForItsHomeClub(pFirst)) << "the first leg is the home club's match of its day";
    // Level at full time, the first leg ends there, as the quick engine
    // ends it.
    EXPECT_EQ(g_MatchEngine.GetMatchRules().abyRules[0] & kTieBreaks, 0);
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_CONTINUE);
    EXPECT_TRUE(pFirst->IsPlayed());
}

TEST_F(MatchScreen, AMatchHeldFromAnEarlierDayIsNotPlayed)
{
    Database()->SetMatchType(1);
    ASSERT_TRUE(RunToMatchDay());
    ASSERT_GT(CGameDay::FindMatchDayFixtures(*Database()), 0);
    const MATCHDAYFIXTURE held = g_aMatchDayFixtures[0];
    ASSERT_NE(held.pFixture, nullptr);
    // The next day comes with the human's match still held and unplayed.
    Database()->ProcessDay();
    CClientMatch& screen = GetMatchScreen();
    OpenScreen(SCREEN_MATCH);
    Shoot("match-none.png");
    EXPECT_FALSE(g_MatchEngine.IsMatchBuilt()) << "yesterday's match is not started today";
    EXPECT_EQ(screen.GetFixture().pFixture, nullptr);
    EXPECT_EQ(g_aMatchDayFixtures[0].pFixture, nullptr) << "the stale entry is dropped";
    EXPECT_FALSE(IsPlayed(held)) << "nothing was recorded into it";
}

// The human's tactics screen during a match refuses the function keys; a
// match left running all the same does not hold up the days: on the next
// match day the screen plays that day's match, not the old one.
TEST_F(MatchScreen, AMatchLeftRunningIsNotTakenUpOnAnotherDay)
{
    ASSERT_TRUE(ContinueToMatchScreen());
    CClientMatch& screen = GetMatchScreen();
    const MATCHDAYFIXTURE left = screen.GetFixture();
    ASSERT_NE(left.pFixture, nullptr);
    const CDate leftDay = Database()->GetGameDate();
    const bool bHome = g_MatchEngine.GetHomeClub()->GetRecord() == m_pClub;
    Choose(15, bHome ? CClientMatch::MODE_HOME_TACTICS : CClientMatch::MODE_AWAY_TACTICS);
    ASSERT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_PITCH_TACTICS));
    // The function keys do not leave a running match...
    g_pCurrentClient->OnKeyUp(plat::VK_F1 + 1, 1, 0);
    Frames(2);
    ASSERT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_PITCH_TACTICS)) << "F2 is refused during the match";
    // ...and a match left all the same is not taken up on a later day.
    g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, false);
    Frames(2);
    ASSERT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_FOOTBALL_TODAY));
    ASSERT_TRUE(g_MatchEngine.IsMatchBuilt() && g_MatchEngine.GetMatchState() == MATCHSTATE_STARTED)
        << "the match was left running";

    for (int i = 0; i < 120 && g_pCurrentClient != &screen; ++i) {
        NameAFitSide();
        g_pNavigationBar->ContinueGame();
        Frames(2);
    }
    ASSERT_EQ(g_pCurrentClient, &screen) << "no later match day";
    ASSERT_GT(Database()->GetGameDate(), leftDay);
    const MATCHDAYFIXTURE today = screen.GetFixture();
    ASSERT_NE(today.pFixture, nullptr) << "today's match is played";
    EXPECT_NE(today.pFixture, left.pFixture);
    EXPECT_TRUE(CGameDay::IsMatchDayFixture(*Database(), today));
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_CONTINUE_MATCH);
    EXPECT_TRUE(IsPlayed(today));
    EXPECT_FALSE(IsPlayed(left)) << "the old match is not recorded on another day";
}

// A match left running points into the world it was built from: when a
// saved game of the same day is loaded over it, the screen builds the match
// again from the world now in play.
TEST_F(MatchScreen, AMatchLeftRunningIsBuiltAgainAfterALoad)
{
    Database()->SetMatchType(1);
    ASSERT_TRUE(RunToMatchDay());
    NameAFitSide();
    ASSERT_TRUE(m_game.SaveGame("Matchday")) << m_game.GetFileError();
    ASSERT_TRUE(ContinueToMatchScreen());
    g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, false);
    Frames(2);
    ASSERT_TRUE(g_MatchEngine.IsMatchBuilt() && g_MatchEngine.GetMatchState() == MATCHSTATE_STARTED)
        << "the match was left running";
    const uint32_t dwOldSerial = Database()->GetWorldSerial();

    ASSERT_TRUE(m_game.LoadGame("Matchday", false)) << m_game.GetFileError();
    EXPECT_NE(Database()->GetWorldSerial(), dwOldSerial);
    m_pHuman = Database()->GetCurrentSaveGame();
    m_pClub = m_pHuman->GetClub();
    EXPECT_TRUE(g_ClientList.empty()) << "the screens the left day had queued went with it";
    ASSERT_TRUE(ContinueToMatchScreen());
    ASSERT_TRUE(g_MatchEngine.IsMatchBuilt());
    for (const CMatchClub* pSide : {g_MatchEngine.GetHomeClub(), g_MatchEngine.GetAwayClub()}) {
        ASSERT_NE(pSide, nullptr);
        EXPECT_EQ(pSide->GetRecord(), Database()->GetClubFromID(pSide->GetRecord()->m_wClubId))
            << "the match's sides are the loaded world's clubs";
    }
    g_pNavigationBar->OnClicked(CGameNavigationBar::ID_CONTINUE_MATCH);
    EXPECT_TRUE(IsPlayed(GetMatchScreen().GetFixture()));
}

TEST(MatchScreenScore, ATieOverTwoLegsShowsBothTotalsAroundTheDaysScore)
{
    struct Case {
        int nHome, nAway;
        bool bTwoLegs;
        int nFirstHome, nFirstAway;
        const char* pszShown;
    };
    // The first leg was at today's away club: its away goals are today's
    // home club's.
    const Case cases[] = {
        {0, 0, false, 0, 0, " 0 -  0"},
        {3, 1, false, 2, 2, " 3 -  1"},
        {1, 0, true, 2, 1, "(2)  1 -  0 (2)"},
        {0, 2, true, 0, 3, "(3)  0 -  2 (2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CClientMatch::FormatScore(c.nHome, c.nAway, c.bTwoLegs, c.nFirstHome, c.nFirstAway), c.pszShown);
}

TEST(MatchScreenResults, AnotherMatchShowsOnlyTheGoalsUpToTheMinute)
{
    const OTHERRESULT result{"Home", "Away", {12, 80}, {45}};
    EXPECT_EQ(CClientMatch::FormatResultAt(result, 0), "Home\t0 - 0\tAway");
    EXPECT_EQ(CClientMatch::FormatResultAt(result, 12), "Home\t1 - 0\tAway");
    EXPECT_EQ(CClientMatch::FormatResultAt(result, 79), "Home\t1 - 1\tAway");
    EXPECT_EQ(CClientMatch::FormatResultAt(result, 90), "Home\t2 - 1\tAway");
}

}  // namespace
