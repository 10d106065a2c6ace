// A shown match is written back into the world exactly as the quick result
// engine's writers write the same match: one world records a 3-D match set
// up by the engine with its incidents through the match-day recording, a
// twin world hands the same line-ups and the same events, in the quick
// engine's own terms, to the quick engine's writers; the fixture, the table,
// the players' records and the match history file must come out the same.
#include "../world/humans/HumanWorld.h"
#include "common/CBinaryFile.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/matches/MatchHistory.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "matchday/CMatchEventHandler.h"
#include "matchday/CMatchEventOutput.h"
#include "matchday/CShownMatchRecorder.h"
#include "world/matches/CFastMatchEngine.h"
#include "world/people/CRefereeDatabase.h"
#include "world/cups/CupRecords.h"
#include "world/cups/CupStructureTable.h"
#include "world/root/MatchRecords.h"
#include "world/matches/MatchSideRecord.h"
#include "world/cups/CCupBook.h"
#include "world/days/CWorkingFiles.h"
#include "world/matches/CMatchRecordBook.h"
#include "shell/CGameDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The recording tests need a handler only for the incident list it collects, and a handler cannot
// be built without an output. This one drops every call.
class SilentOutput : public CMatchEventOutput {
public:
    void AddToCommentary(const ITEMMATCHEVENTINFORMATION&) override {}
    void QueueCrowdSound(int, uint32_t) override {}
    void PlayCrowdSound(int) override {}
    void UpdateCrowdMood(CMatchClub*, int) override {}
    void PlayCrowdReaction(CMatchClub*, int) override {}
    void ShowIncident(const ITEMINCIDENTINFORMATION&) override {}
};

// Chooses which of the two recording paths PlayTheMatch takes; all the rest of its work is the
// same for both.
enum class Writers { Shown, Quick };

// What a finished match left behind, taken as text and raw file bytes. It holds no pointers into
// the world, because the world is gone by the time the two outcomes are compared.
struct Outcome {
    std::string history;
    std::string fixture;
    std::string table;
    std::string players;
};

// The match: 1-2. A home goal (minute 12), an away booking (30), a home own
// goal (41), a home substitution (61), an away penalty goal (76) and the
// same away player sent off (81); three fouls.
constexpr uint32_t kMinute = 60000;

// Appends one event at the tail, so a list keeps the order of the calls. The player is stored by
// his person id, and the competition is fixed to the league, the only kind of match this path
// records.
void AddQuickEvent(CXList& list, const CMatchPlayer* pPlayer, int nKind, int nMinute)
{
    auto* pEvent = new MATCHEVENT;
    pEvent->idPlayer = pPlayer->GetRecord()->m_idPerson;
    pEvent->byKind = static_cast<uint8_t>(nKind);
    pEvent->byMinute = static_cast<uint8_t>(nMinute);
    pEvent->byCompetition = MATCHKIND_LEAGUE;
    list.AddTail(pEvent);
}

// What the quick engine's FinishMatch and PostLeagueResults would do with
// the same match.
void RecordWithQuickWriters(CDatabaseHandler& world, CDivisionFixturesDatabase* pFixture, const CMatchEngine& engine)
{
    // The steps build on each other: the match block comes from the fixture, the header and side
    // records from the block and the engine, then the player and manager writers run, and last the
    // history record and the league result are written from all of it.
    CClubDatabase* pHome = world.GetClubFromID(pFixture->GetHomeClubID());
    CClubDatabase* pAway = world.GetClubFromID(pFixture->GetAwayClubID());
    CDivisionDatabase* pDivision = pHome->m_pDivision;
    // The previous position is part of the compared table text, so this path has to set it by hand
    // for both clubs.
    pHome->m_byPreviousPosition = pHome->m_byLeaguePosition;
    pAway->m_byPreviousPosition = pAway->m_byLeaguePosition;
    MATCHPARAMETERS block;
    // Fills the block from the fixture. It has to run before the header is built, which takes its
    // match id and referee id from the block.
    pDivision->MakeLeagueMatchBlock(pFixture, pHome, pAway, block);
    // The block keeps only a pointer to these rules, so they have to live until the last writer
    // below has used the block.
    const ITEMCUPMATCHRULES rules = pDivision->m_MatchRules.AsMatchRules();
    block.pRules = &rules;
    block.byHomeGoals = 1;
    block.byAwayGoals = 2;
    block.byResult = MATCHRESULT_AWAY;

    MATCHHISTORYHEADER header;
    header.dwMatchID = block.dwMatchID;
    header.wRefereeID = block.wRefereeID;
    header.wHomeClub = pHome->m_wClubId;
    header.wAwayClub = pAway->m_wClubId;
    header.byHomeGoals = 1;
    header.byAwayGoals = 2;
    header.Result.byResult = MATCHRESULT_AWAY;
    // Possession and territory are read from the engine instead of being made up. Both worlds
    // start their engine with the same seed, so the other path can find the same two percentages.
    header.Result.byHomePossession = static_cast<uint8_t>(engine.GetPossessionPercent());
    header.Result.byWinnerPercentage = static_cast<uint8_t>(engine.GetTerritoryPercent());
    // Bookings, sendings-off, fouls and penalties, in that order: one booking, one sending-off, 2
    // + 1 = 3 fouls and one penalty.
    const uint8_t abyReferee[4] = {1, 1, 3, 1};
    std::copy(std::begin(abyReferee), std::end(abyReferee), header.Result.abyRefereeStatistics);
    if (CRefereeDatabase* pReferee = world.FindReferee(block.wRefereeID))
        pReferee->AddMatchStatistics(MATCHKIND_LEAGUE, header.Result.abyRefereeStatistics);

    // Index 0 is the home side and 1 the away side in every two-element array of this function.
    const CMatchClub* apClubs[2] = {engine.GetHomeClub(), engine.GetAwayClub()};
    MATCHSIDERECORD sides[2];
    for (int s = 0; s < 2; ++s) {
        MATCHSIDERECORD& side = sides[s];
        side.pClub = apClubs[s]->GetRecord();
        side.nGoals = s == 0 ? 1 : 2;
        side.nEntries = apClubs[s]->GetSquadCount();
        // Players, line-up entries and played figures share one index, the squad index. That is
        // why the figures set below by number, such as aPlayed[12], belong to the same man as
        // GetPlayerBySquadIndex(12).
        for (int i = 0; i < side.nEntries; ++i) {
            const CMatchPlayer* p = apClubs[s]->GetPlayerBySquadIndex(i);
            side.apPlayers[i] = p->GetRecord();
            side.aEntries[i].idPlayer = p->GetRecord()->m_idPerson;
            side.aEntries[i].bySlotCode = p->GetSelectedPosition();
            // The first QUICKMATCH_STARTERS of the squad count as having started; those after them
            // have to be marked as come on to have played.
            side.aPlayed[i].bStarted = i < QUICKMATCH_STARTERS;
        }
    }
    // The players' own share of the match. The penalty of away player 10 counts as a goal of his,
    // but home player 3 gets no goal here for his own goal, which shows only in his event and in
    // the away side's total.
    sides[0].aPlayed[9].nGoals = 1;
    sides[0].aPlayed[12].bCameOn = true;
    sides[1].aPlayed[10].nGoals = 1;
    sides[1].aPlayed[4].nBookings = 1;
    sides[1].aPlayed[4].bSentOff = true;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < sides[s].nEntries; ++i)
            if (sides[s].TookPart(i)) {
                // Ratings are given only to those who took part, and are asked for after the
                // started and came-on flags have been set. The engine's stored rating is kept
                // twice, once with the player's figures and once with his line-up entry.
                const uint8_t byRating = apClubs[s]->GetPlayerBySquadIndex(i)->GetStoredMatchRating();
                sides[s].aPlayed[i].nRating = byRating;
                sides[s].aEntries[i].byRating = byRating;
            }
    sides[0].anStatistics[QUICKSTAT_GOALS] = 1;
    // The away side's two goals are the penalty and the own goal of home player 3, so this total
    // is one more than the goals its own players were given.
    sides[1].anStatistics[QUICKSTAT_GOALS] = 2;
    sides[1].anStatistics[QUICKSTAT_BOOKINGS] = 1;
    sides[1].anStatistics[QUICKSTAT_SENDINGS_OFF] = 1;
    sides[1].anStatistics[QUICKSTAT_PENALTIES] = 1;
    sides[1].anStatistics[QUICKSTAT_PENALTIES_SCORED] = 1;
    // Each side won a free kick for each foul of the other.
    sides[0].anStatistics[QUICKSTAT_FREE_KICKS] = 1;
    // The fouls are crossed over: RecordShown gives the home side 2 and the away side 1, so the
    // away side has 2 free kicks and the home side 1, together the referee's 3.
    sides[1].anStatistics[QUICKSTAT_FREE_KICKS] = 2;
    RecordPlayersMatch(sides[0], sides[1], MATCHKIND_LEAGUE);
    // The choice is stored in the header, so it has to be made before RecordMatch, which gets the
    // header through the block.
    header.Result.idManOfTheMatch = RecordManOfTheMatch(sides[0], sides[1], MATCHKIND_LEAGUE);
    // Each manager is dealt with once, with his own side passed first and the opposing side
    // second.
    RecordManagerPoints(sides[0], sides[1], MATCHKIND_LEAGUE, pAway->m_pDivision);
    RecordManagerPoints(sides[1], sides[0], MATCHKIND_LEAGUE, pAway->m_pDivision);

    CXList homeEvents, awayEvents;
    auto home = [&](int n) { return apClubs[0]->GetPlayerBySquadIndex(n); };
    auto away = [&](int n) { return apClubs[1]->GetPlayerBySquadIndex(n); };
    // Each list runs in order of minutes and holds the events of that club's own players. The own
    // goal therefore stands in the home list, although it counts for the away side.
    AddQuickEvent(homeEvents, home(9), MATCHEVENT_GOAL, 12);
    AddQuickEvent(homeEvents, home(3), MATCHEVENT_OWN_GOAL, 41);
    // The single substitution incident of the other path is two events here, both at minute 61,
    // with the player going off ahead of the one coming on.
    AddQuickEvent(homeEvents, home(7), MATCHEVENT_SUBSTITUTED_OFF, 61);
    AddQuickEvent(homeEvents, home(12), MATCHEVENT_SUBSTITUTED_ON, 61);
    AddQuickEvent(awayEvents, away(4), MATCHEVENT_BOOKED, 30);
    AddQuickEvent(awayEvents, away(10), MATCHEVENT_PENALTY_SCORED, 76);
    AddQuickEvent(awayEvents, away(4), MATCHEVENT_SENT_OFF, 81);
    // The block only points at the header and the event lists. All three are locals that live to
    // the end of the function, which covers both writers called below.
    block.pHeader = &header;
    block.pHomeEvents = &homeEvents;
    block.pAwayEvents = &awayEvents;
    CWorkingFileAppends& appends = pHome->GetCountry()->GetMatchHistory();
    appends.Touch();
    // The writer appends to the bytes held in memory for the home club's country. They reach the
    // file that is compared later only when PlayTheMatch flushes the working files.
    CBinaryWriter history(appends.GetBytes());
    world.MatchRecords().RecordMatch(&block, pFixture->GetGroundID(), &history, sides[0], sides[1]);
    pDivision->RecordLeagueResult(pFixture, pHome, pAway, block);
}

void RecordShown(CDatabaseHandler& world, const MATCHDAYFIXTURE& fixture, CMatchEngine& engine)
{
    // The handler lives on this stack frame while the engine holds a pointer to it, so the
    // receiver has to be taken away again before the function returns.
    SilentOutput output;
    CMatchEventHandler handler(output);
    engine.SetEventReceiver(&handler);
    // Fills and sends the engine's shared record. It is cleared each time, or the second player of
    // the substitution would still be attached to the incidents after it.
    auto send = [&](CMatchPerson* pActor, CMatchPerson* pSecond, uint8_t byKind, uint32_t dwTime) {
        ITEMMATCHEVENTINFORMATION& event = engine.GetEventRecord();
        event = ITEMMATCHEVENTINFORMATION{};
        event.pPerson = pActor;
        event.pSecondPerson = pSecond;
        event.dwGameTime = dwTime;
        event.byEvent = byKind;
        engine.SendIncident();
    };
    auto home = [&](int n) { return engine.GetHomeClub()->GetPlayerBySquadIndex(n); };
    auto away = [&](int n) { return engine.GetAwayClub()->GetPlayerBySquadIndex(n); };
    // Each time lies in the minute that the quick path writes out as a number. This one is 660005
    // ms, eleven full minutes and a little more, which makes minute 12.
    send(home(9), nullptr, INCIDENT_GOAL, 11 * kMinute + 5);
    send(away(4), nullptr, INCIDENT_BOOKING, 29 * kMinute);
    // The last millisecond of minute 41: 2459999 ms still has only 40 full minutes behind it.
    // Rounding up or to the nearest minute would show here as a difference from the quick path.
    send(home(3), nullptr, INCIDENT_OWN_GOAL, 40 * kMinute + 59999);
    // The player coming on is the actor and the one going off the second person.
    send(home(12), home(7), INCIDENT_SUBSTITUTION, 60 * kMinute);
    send(away(10), nullptr, INCIDENT_PENALTY_SCORED, 75 * kMinute);
    send(away(4), nullptr, INCIDENT_SENDING_OFF, 80 * kMinute);
    // No play takes place, so the score is given to the clubs by hand. It has to agree with the
    // incidents: one home goal, and for the away side the own goal and the penalty.
    engine.GetHomeClub()->SetGoals(1);
    engine.GetAwayClub()->SetGoals(2);
    engine.GetHomeClub()->GetCounters().byFouls = 2;  // the referee's fouls of the match
    engine.GetAwayClub()->GetCounters().byFouls = 1;
    // The match is described from the engine as it stands at this moment, so goals and fouls have
    // to be set before. The call after it must be refused and leave no trace either, since the
    // compared outcome is taken only after both.
    EXPECT_TRUE(CShownMatchRecorder::Record(world, fixture, DescribeShownMatch(engine), handler.GetIncidents()));
    // A fixture is recorded once.
    EXPECT_FALSE(CShownMatchRecorder::Record(world, fixture, DescribeShownMatch(engine), handler.GetIncidents()));
    engine.SetEventReceiver(nullptr);
}

// Writes each number followed by a space, so {1, 2} becomes "1 2 ". The space at the end keeps the
// numbers of calls joined one after another apart, and lets the score be checked as the first four
// characters.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += std::to_string(v) + " ";
    return s;
}

// Builds a world of its own, runs it to the human's first league match, records that match by the
// chosen path and reads back what was written. On an early failure it returns an empty outcome,
// which the test checks for before it compares.
Outcome PlayTheMatch(Writers writers)
{
    Outcome outcome;
    // Declared ahead of the world so that it is destroyed after it, and the folder outlasts the
    // database loaded while it is in place.
    humans_test::HumanFolder folder;
    std::unique_ptr<CDatabaseHandler> world = humans_test::LoadStartingWorld();
    // A fatal assertion can be used only in a function that returns nothing, so the check is
    // followed by an explicit return.
    EXPECT_NE(world, nullptr);
    if (!world)
        return outcome;
    // Both runs start from the same random sequence, without which the two worlds could reach
    // different fixtures and there would be nothing to compare.
    plat::srand(1999);
    CSaveGame* pHuman = CSaveGame::CreateNewHuman(*world, 0, "Ada Lovell", 7, 1);
    pHuman->TakeOverClub(world->GetClubFromID(1));
    EXPECT_TRUE(world->SetUpNewGameRecords());
    // The human's matches wait for the match screen.
    world->SetMatchType(1);
    bool bFound = false;
    for (int nDay = 0; nDay < 200 && !bFound; ++nDay) {
        // The day is processed first and its matches after it; only then is the human's held
        // fixture looked for. The global array is read only when the count is above 0, and kind 0,
        // a league match, is the only one accepted.
        world->ProcessDay();
        world->DoMatchDay(world->GetGameDate());
        bFound = CGameDay::FindMatchDayFixtures(*world) > 0 && g_aMatchDayFixtures[0].byKind == 0;
    }
    EXPECT_TRUE(bFound) << "no league match of the human within 200 days";
    if (!bFound)
        return outcome;
    // A copy, so that what follows does not depend on the global array. Its kind was checked to be
    // 0, which is what makes the cast to a league fixture right.
    const MATCHDAYFIXTURE fixture = g_aMatchDayFixtures[0];
    auto* pFixture = static_cast<CDivisionFixturesDatabase*>(fixture.pFixture);

    CMatchEngine engine;
    ITEMMATCHRULESINFORMATION rules;
    rules.abyRules[1] = 3;  // substitutions allowed
    rules.abyRules[2] = 5;
    // The same seed in both runs gives the two engines the same line-ups, ratings and percentages
    // to record.
    const uint32_t dwSeed = 3;
    EXPECT_TRUE(engine.StartGame(*world, pFixture->GetHomeClubID(), pFixture->GetAwayClubID(), 0, rules, 0, &dwSeed));
    // The gate and the rest draw from the same sequence in both worlds.
    plat::srand(4242);
    // Season points well above 0, so that a match's points show.
    for (ID_CLUB idClub : {pFixture->GetHomeClubID(), pFixture->GetAwayClubID()})
        if (CManagerDatabase* pManager = world->GetClubFromID(idClub)->GetManager())
            pManager->m_dwSeasonValueA = 100000;
    if (writers == Writers::Shown)
        RecordShown(*world, fixture, engine);
    else
        RecordWithQuickWriters(*world, pFixture, engine);

    // The history is compared as a file, so what is still held in memory has to be written out
    // before it is read below.
    EXPECT_TRUE(world->WorkingFiles().Flush());
    CClubDatabase* pHome = world->GetClubFromID(pFixture->GetHomeClubID());
    CClubDatabase* pAway = world->GetClubFromID(pFixture->GetAwayClubID());
    outcome.history = humans_test::ReadFile(folder.Path() / pHome->GetCountry()->GetMatchHistoryFileName());
    // The goals come first because the test reads the score from the start of this string.
    outcome.fixture = Bytes({pFixture->GetHomeGoals(), pFixture->GetAwayGoals(),
                             static_cast<int>(pFixture->GetResultValue()), pFixture->GetState()});
    // Takes both rows of each club, home and away, so a result booked in the wrong row is seen
    // even where the sums would agree.
    for (const CClubDatabase* pClub : {pHome, pAway})
        for (const CLUBLEAGUEROW* pRow : {&pClub->m_HomeRow, &pClub->m_AwayRow})
            outcome.table += Bytes({pRow->byPlayed, pRow->byWon, pRow->byDrawn, pRow->byLost, pRow->byGoalsFor,
                                    pRow->byGoalsAgainst, pClub->m_byPoints, pClub->m_byPreviousPosition});
    for (const CClubDatabase* pClub : {pHome, pAway}) {
        const CManagerDatabase* pManager = pClub->GetManager();
        // A club without a manager gives -1, so that a missing manager cannot pass for one with no
        // points.
        outcome.table += Bytes({pManager ? static_cast<int>(pManager->m_dwSeasonValueA) : -1});
    }
    // The squads are reached through the engine's clubs in squad order, so this has to be done
    // before EndGame. The person id in front of each player shows at once if the two runs had
    // different line-ups.
    for (const CMatchClub* pClub : {engine.GetHomeClub(), engine.GetAwayClub()})
        for (int i = 0; i < pClub->GetSquadCount(); ++i) {
            const CPlayerDatabase* pPlayer = pClub->GetPlayerBySquadIndex(i)->GetRecord();
            outcome.players += std::to_string(pPlayer->m_idPerson) + ":";
            // Compares every league field of the player's match record, so a value written to the
            // wrong field is found as well as a missing one.
            for (int f = 0; f < MATCH_INFORMATION_FIELD_COUNT; ++f)
                outcome.players += std::to_string(pPlayer->GetMatchInformationField(MATCHKIND_LEAGUE, f)) + ",";
            outcome.players += Bytes({pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_MORALE], pPlayer->m_byMatchByte,
                                      static_cast<int>(pPlayer->m_dwSeasonPoints)}) +
                               "\n";
        }
    engine.EndGame();
    return outcome;
}

TEST(ShownMatchRecording, WritesTheWorldAsTheQuickEnginesWritersDo)
{
    const Outcome shown = PlayTheMatch(Writers::Shown);
    const Outcome quick = PlayTheMatch(Writers::Quick);
    // Two runs that both failed early would give equal empty outcomes and pass everything below,
    // so the test stops here in that case.
    ASSERT_FALSE(shown.history.empty());
    // The other checks only compare the two paths with each other. This one ties them to the real
    // score, so the same wrong result on both sides is noticed.
    EXPECT_EQ(shown.fixture.substr(0, 4), "1 2 ") << "the score reaches the fixture";
    EXPECT_EQ(shown.fixture, quick.fixture);
    EXPECT_EQ(shown.table, quick.table);
    EXPECT_EQ(shown.players, quick.players);
    EXPECT_EQ(shown.history.size(), quick.history.size());
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the binary content
    // of two files.
    EXPECT_TRUE(shown.history == quick.history) << "the match history files differ";
}

class ShownFriendly : public humans_test::HumanWorld {};

// A friendly goes to "temp.mhs", not to the country's file, and reads back
// with the own goal of a home player in the home block and the referee's
// result code.
TEST_F(ShownFriendly, GoesToTheCupHistoryWithTheOwnGoalInTheScorersBlock)
{
    CClubDatabase* pAway = H().GetClubFromID(2);
    CCupFixturesDatabase* pFixture = H().OrganiseFriendlyFixture(m_pClub, pAway, H().GetGameDate(), false);
    ASSERT_NE(pFixture, nullptr);
    CMatchEngine engine;
    ITEMMATCHRULESINFORMATION rules;
    rules.abyRules[1] = 3;  // substitutions allowed
    rules.abyRules[2] = 5;
    const uint32_t dwSeed = 9;
    ASSERT_TRUE(engine.StartGame(H(), pFixture->GetHomeClubID(), pFixture->GetAwayClubID(), 0, rules, 0, &dwSeed));
    SilentOutput output;
    CMatchEventHandler handler(output);
    engine.SetEventReceiver(&handler);
    CMatchPlayer* pUnlucky = engine.GetHomeClub()->GetPlayerBySquadIndex(3);
    ITEMMATCHEVENTINFORMATION& event = engine.GetEventRecord();
    event.pPerson = pUnlucky;
    // 20 full minutes have gone by, so the event has to read back as minute 21.
    event.dwGameTime = 20 * kMinute;
    event.byEvent = INCIDENT_OWN_GOAL;
    engine.SendIncident();
    engine.GetAwayClub()->SetGoals(1);
    MATCHCLUBCOUNTERS& home = engine.GetHomeClub()->GetCounters();
    MATCHCLUBCOUNTERS& away = engine.GetAwayClub()->GetCounters();
    // The two sides are given different figures in each count, so a swap of home and away would
    // show in the record read back. The away side's corners are not set and are expected back as
    // 0.
    home.byShots = 9;
    home.byShotsOnTarget = 4;
    home.byCorners = 6;
    home.byOffsides = 2;
    home.byFouls = 5;
    away.byShots = 3;
    away.byShotsOnTarget = 1;
    away.byOffsides = 1;
    away.byFouls = 7;

    // Both sizes are taken before the first attempt to record, so they also cover the attempt that
    // is refused.
    const size_t nCountryBytes = m_pClub->GetCountry()->GetMatchHistory().GetSize();
    const size_t nCupBytes = H().MatchRecords().GetCupMatchHistory().GetSize();
    // A match of other clubs than the fixture's is refused.
    MATCHDAYFIXTURE wrong{pFixture, 3};
    // A description is a value of its own, so swapping its sides leaves the engine as it was, and
    // the right description can be made again below.
    SHOWNMATCH swapped = DescribeShownMatch(engine);
    std::swap(swapped.aSides[0], swapped.aSides[1]);
    EXPECT_FALSE(CShownMatchRecorder::Record(H(), wrong, swapped, handler.GetIncidents()));
    // The refusal must not mark the fixture as played, because the same fixture is recorded
    // properly next.
    EXPECT_FALSE(pFixture->IsPlayed());

    // The referee ended it in golden-goal extra time.
    const uint8_t byPitchBefore = m_pClub->m_byPitchCondition;
    ASSERT_TRUE(CShownMatchRecorder::Record(H(), {pFixture, 3}, DescribeShownMatch(engine), handler.GetIncidents(),
                                            MATCHRESULT_AWAY_GOLDEN_GOAL));
    // The country's file must keep its size while the cup history grows: the match is written to
    // one place only.
    EXPECT_EQ(m_pClub->GetCountry()->GetMatchHistory().GetSize(), nCountryBytes);
    EXPECT_GT(H().MatchRecords().GetCupMatchHistory().GetSize(), nCupBytes);
    EXPECT_EQ(pFixture->GetHomeGoals(), 0);
    EXPECT_EQ(pFixture->GetAwayGoals(), 1);

    MATCHHISTORYHEADER header;
    MATCHRECORDBODY body;
    // Looks the match up by the fixture's id and reads it back whole, so the checks below test
    // what was stored and not what was passed in.
    ASSERT_TRUE(H().FindMatchRecord(header, &body, pFixture->GetFixtureID()));
    EXPECT_EQ(header.byMatchKind, MATCHKIND_FRIENDLY);
    EXPECT_EQ(header.byAwayGoals, 1);
    EXPECT_EQ(header.Result.byResult, MATCHRESULT_AWAY_GOLDEN_GOAL);
    // The engine's counts and the day's weather are the record's.
    EXPECT_EQ(header.byWeather, engine.GetWeather().byWeather);
    EXPECT_EQ(header.byPitchCondition, byPitchBefore) << "the pitch as the match found it";
    const uint8_t* h = header.abySideStatistics[0];
    const uint8_t* a = header.abySideStatistics[1];
    EXPECT_EQ(Bytes({h[MATCHSTAT_GOALS], h[MATCHSTAT_SHOTS], h[MATCHSTAT_SHOTS_ON_TARGET], h[MATCHSTAT_OFFSIDES],
                     h[MATCHSTAT_CORNERS], a[MATCHSTAT_GOALS], a[MATCHSTAT_SHOTS], a[MATCHSTAT_SHOTS_ON_TARGET],
                     a[MATCHSTAT_OFFSIDES], a[MATCHSTAT_CORNERS]}),
              "0 9 4 2 6 1 3 1 1 0 ");
    // Free kicks won for the other side's fouls and offsides, so the fouls
    // read back are the engine's: 5 and 7, 12 for the referee.
    EXPECT_EQ(a[MATCHSTAT_FREE_KICKS] - h[MATCHSTAT_OFFSIDES], 5);
    // The home side won 7 + 1 = 8 free kicks, for the away side's fouls and its offside; taking
    // the 1 off again leaves 7. For the away side it is 5 + 2 = 7, less 2, which leaves 5.
    EXPECT_EQ(h[MATCHSTAT_FREE_KICKS] - a[MATCHSTAT_OFFSIDES], 7);
    EXPECT_EQ(header.Result.abyRefereeStatistics[2], 12);
    ASSERT_EQ(body.HomeEvents.size(), 1u);
    EXPECT_TRUE(body.AwayEvents.empty());
    EXPECT_EQ(body.HomeEvents[0].idPlayer, pUnlucky->GetRecord()->m_idPerson);
    EXPECT_EQ(body.HomeEvents[0].byKind, MATCHEVENT_OWN_GOAL);
    EXPECT_EQ(body.HomeEvents[0].byMinute, 21);
    EXPECT_EQ(body.HomeLineUp.size(), 16u);
    // The line-up keeps the squad order, so index 3 is still the player who was squad index 3 in
    // the engine.
    EXPECT_EQ(body.HomeLineUp[3].idPlayer, pUnlucky->GetRecord()->m_idPerson);
    engine.SetEventReceiver(nullptr);
    engine.EndGame();
}

}  // namespace

class ShownCupTie : public humans_test::HumanWorld {};

// A human's tie in his country's cup: his next match before its day, held on
// the day for his match screen while the day's other ties are played, and,
// once the screen has played it, the round goes on with its winner.
TEST_F(ShownCupTie, IsTheHumansNextMatchWaitsForHisScreenAndItsWinnerGoesOn)
{
    CCountryDatabase* pCountry = m_pClub->m_pCountry;
    ASSERT_NE(pCountry, nullptr);
    const ID_CLUB idClub = m_pClub->GetID();
    // With type 0 the days run on without holding the human's matches. Type 1 is set only for the
    // day of the tie, which has to wait for the screen.
    H().SetMatchType(0);
    // A round with other ties on its day: the super cup's lone final, which
    // a strong club opens the season with, has neither rivals nor a next round.
    const auto hasOtherTiesThatDay = [pCountry](const CCupFixturesDatabase* pFixture) {
        // Looks for another fixture of the same cup on the same date. The fixture itself has to be
        // left out, or every tie would count as having company.
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p != pFixture && p->GetCupNumber() == pFixture->GetCupNumber() && p->GetDate() == pFixture->GetDate())
                return true;
        return false;
    };
    CCupFixturesDatabase* pTie = nullptr;
    for (int nDay = 0; nDay < 200 && !pTie; ++nDay) {
        RunDays(1);
        // Searched again after each day, since a tie appears only once its round is drawn. The
        // test on pTie keeps the first one found while the loop runs on to the end.
        for (CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (!pTie && p->IsClubInvolved(idClub) && !p->IsPlayed() && hasOtherTiesThatDay(p))
                pTie = p;
    }
    ASSERT_NE(pTie, nullptr) << "the human's club was not drawn in its country's cup within 200 days";
    const CDate tieDay = pTie->GetDate();
    const CUP_NUMBER byCup = pTie->GetCupNumber();
    const bool bHome = pTie->GetHomeClubID() == idClub;
    const ID_CLUB idOpponent = bHome ? pTie->GetAwayClubID() : pTie->GetHomeClubID();
    // Stops on the eve of the tie: with the tie on day 10 the loop ends when the game stands at
    // day 9, because 9 + 1 is no longer less than 10.
    while (CDate(H().GetGameDate().GetValue(), 1) < tieDay)
        RunDays(1);

    // The day before: the tie is his next match wherever the game asks.
    uint8_t byHome = 2, byCompetition = 0;
    CDate next;
    // byHome starts at 2, which is neither answer, so a call that left it untouched would fail the
    // check below.
    EXPECT_EQ(H().GetNextFixture(m_pClub, &byHome, &byCompetition, &next), idOpponent);
    EXPECT_EQ(next, tieDay);
    EXPECT_EQ(byHome, bHome ? 1 : 0);
    EXPECT_EQ(byCompetition, GetCupNumberKind(byCup));
    // The human keeps a next fixture of his own, so it is brought up to date before he is asked
    // for it.
    m_pHuman->UpdateNextFixture();
    EXPECT_EQ(m_pHuman->GetNextFixture(nullptr, nullptr, nullptr, nullptr), idOpponent);
    ASSERT_TRUE(H().GetNextMatchDate(m_pClub, H().GetGameDate(), next));
    EXPECT_EQ(next, tieDay) << "the continue stops on the tie's day";
    ITEMCUPMATCHRULES rules;
    int nKind = -1;
    EXPECT_TRUE(H().GetNextMatchRules(m_pClub, rules, &nKind));
    EXPECT_EQ(nKind, MATCHKIND_DOMESTIC_CUP);
    EXPECT_EQ(H().Cups().GetNextCupForClub(m_pClub, nKind), H().GetCupFromCupNumber(byCup));

    // The day: his tie waits, the others of the cup are played.
    H().SetMatchType(1);
    RunDays(1);
    ASSERT_EQ(H().GetGameDate(), tieDay);
    EXPECT_FALSE(pTie->IsPlayed()) << "the tie waits for the match screen";
    // Those the quick engine played tie their players to a cup that asks it.
    const CUP* pCup = H().GetCupFromCupNumber(byCup);
    ASSERT_NE(pCup, nullptr);
    // Stays 0 for a cup without the rule. The counts below then come to 0 as well, so the same
    // checks serve both sorts of cup.
    const uint32_t dwTiedBit = H().Cups().AppliesCupTiedRule(pCup) ? GetCupTiedBit(pCup->byKind, pCup->byCountry) : 0;
    int nOthersPlayed = 0;
    for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
        if (p != pTie && p->GetDate() == tieDay && p->GetCupNumber() == byCup && p->IsPlayed()) {
            ++nOthersPlayed;
            int nTied = 0;
            for (const CPlayerDatabase* pPlayer :
                 H().GetClubFromID(p->GetHomeClubID())->m_lstPlayers.Items<CPlayerDatabase>())
                nTied += (pPlayer->m_dwCupTiedMask & dwTiedBit) != 0 ? 1 : 0;
            // Both sides are yes or no: at least a full starting side is tied exactly when the cup
            // has the rule. Without it the mask test can match nobody, and the comparison becomes
            // false against false.
            EXPECT_EQ(nTied >= QUICKMATCH_STARTERS, dwTiedBit != 0) << "home club of tie " << p->GetFixtureID();
        }
    EXPECT_GT(nOthersPlayed, 0);
    // Only one fixture may be left for the screen, which also makes it right to read the first
    // entry of the array.
    ASSERT_EQ(CGameDay::FindMatchDayFixtures(H()), 1);
    const MATCHDAYFIXTURE fixture = g_aMatchDayFixtures[0];
    ASSERT_EQ(fixture.pFixture, pTie);
    EXPECT_EQ(fixture.byKind, 1);

    // The screen plays it: the human's side wins 1-0.
    CMatchEngine engine;
    ITEMMATCHRULESINFORMATION matchRules;
    matchRules.abyRules[1] = 3;  // substitutions allowed
    matchRules.abyRules[2] = 5;
    const uint32_t dwSeed = 5;
    ASSERT_TRUE(engine.StartGame(H(), pTie->GetHomeClubID(), pTie->GetAwayClubID(), 0, matchRules, 0, &dwSeed));
    SilentOutput output;
    CMatchEventHandler handler(output);
    engine.SetEventReceiver(&handler);
    // The human's club may have been drawn at home or away, so his side is chosen by the draw, and
    // the score is read back below by the same flag.
    CMatchClub* pHumanSide = bHome ? engine.GetHomeClub() : engine.GetAwayClub();
    CMatchPlayer* pScorer = pHumanSide->GetPlayerBySquadIndex(9);
    ITEMMATCHEVENTINFORMATION& event = engine.GetEventRecord();
    event = ITEMMATCHEVENTINFORMATION{};
    event.pPerson = pScorer;
    event.dwGameTime = 50 * kMinute;
    event.byEvent = INCIDENT_GOAL;
    engine.SendIncident();
    pHumanSide->SetGoals(1);
    ASSERT_TRUE(CShownMatchRecorder::Record(H(), fixture, DescribeShownMatch(engine), handler.GetIncidents()));
    engine.SetEventReceiver(nullptr);
    EXPECT_TRUE(pTie->IsPlayed());
    EXPECT_EQ(bHome ? pTie->GetHomeGoals() : pTie->GetAwayGoals(), 1);
    if (dwTiedBit) {
        // The scorer is squad index 9, one of the starters, so he must carry the cup's bit just
        // like the players of the ties played by the quick engine.
        EXPECT_TRUE(pScorer->GetRecord()->m_dwCupTiedMask & dwTiedBit) << "who played in the tie is tied to the cup";
    }
    engine.EndGame();

    // The round is settled and the next drawn: the winner goes on, the loser
    // is out (a second leg is left to the quick engine).
    H().SetMatchType(0);
    // A tie of a later round is one of the same cup on a later date. The other leg meets that too,
    // so it is left out by name; counting it would put both clubs through.
    const auto laterTie = [&](ID_CLUB id) {
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p != pTie && p != pTie->GetOtherLeg() && p->GetCupNumber() == byCup && p->GetDate() > tieDay &&
                p->IsClubInvolved(id))
                return true;
        return false;
    };
    // Ends as soon as either club turns up in a later tie, or after 90 days, and leaves it to the
    // check below to say which.
    for (int nDay = 0; nDay < 90 && !laterTie(idClub) && !laterTie(idOpponent); ++nDay)
        RunDays(1);
    // Two bools differ only when exactly one is true, so this fails both when neither club goes on
    // and when both do.
    EXPECT_NE(laterTie(idClub), laterTie(idOpponent)) << "one of the two, and only one, is in the next round";
    // With a second leg still to be played the 1-0 does not settle who goes through, so the
    // human's club is required in the next round only for a single match.
    if (!pTie->GetOtherLeg()) {
        EXPECT_TRUE(laterTie(idClub)) << "the human won the tie";
    }
}

namespace {

// Plays the human's held tie of the day on the match screen with the given
// score and records it.
void PlayHeldTieOnScreen(CDatabaseHandler& database, const MATCHDAYFIXTURE& fixture, int nHomeGoals, int nAwayGoals)
{
    // The cast is right only for a fixture that is a cup tie; both callers first check that the
    // held fixture is the tie they are waiting for.
    const CCupFixturesDatabase* pTie = static_cast<const CCupFixturesDatabase*>(fixture.pFixture);
    CMatchEngine engine;
    ITEMMATCHRULESINFORMATION matchRules;
    matchRules.abyRules[1] = 3;  // substitutions allowed
    matchRules.abyRules[2] = 5;
    const uint32_t dwSeed = 11;
    ASSERT_TRUE(engine.StartGame(database, pTie->GetHomeClubID(), pTie->GetAwayClubID(), 0, matchRules, 0, &dwSeed));
    SilentOutput output;
    CMatchEventHandler handler(output);
    engine.SetEventReceiver(&handler);
    const struct {
        CMatchClub* pSide;
        int nGoals;
    } sides[] = {{engine.GetHomeClub(), nHomeGoals}, {engine.GetAwayClub(), nAwayGoals}};
    for (const auto& side : sides) {
        // The goals come at 30, 50 and 70 full minutes and so on, that is in minutes 31, 51 and
        // 71, all by squad index 9. A side with 0 goals sends no incident but still has its score
        // set.
        for (int g = 0; g < side.nGoals; ++g) {
            ITEMMATCHEVENTINFORMATION& event = engine.GetEventRecord();
            event = ITEMMATCHEVENTINFORMATION{};
            event.pPerson = side.pSide->GetPlayerBySquadIndex(9);
            event.dwGameTime = static_cast<uint32_t>((30 + 20 * g) * kMinute);
            event.byEvent = INCIDENT_GOAL;
            engine.SendIncident();
        }
        side.pSide->SetGoals(side.nGoals);
    }
    // A failed assertion here ends only this helper and not the test that called it, which is why
    // the callers check that the fixture was played before they go on.
    ASSERT_TRUE(CShownMatchRecorder::Record(database, fixture, DescribeShownMatch(engine), handler.GetIncidents()));
    engine.SetEventReceiver(nullptr);
    engine.EndGame();
}

}  // namespace

// A level tie of a round that replays: the replay, played on the human's
// match screen, puts its winner into the next round the moment it is
// recorded, in place of the stand-in (the replay's home club) drawn there.
TEST_F(ShownCupTie, AReplayOnTheScreenPutsItsWinnerIntoTheNextRoundAtOnce)
{
    CCountryDatabase* pCountry = m_pClub->m_pCountry;
    ASSERT_NE(pCountry, nullptr);
    const ID_CLUB idClub = m_pClub->GetID();
    // Finds the human's first unplayed tie of the wanted sort. For a replay, being one is enough;
    // for a first match the cup must also be in a round that replays level ties, or a draw would
    // lead to no replay.
    const auto findTie = [&](bool bReplay) -> CCupFixturesDatabase* {
        for (CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p->IsClubInvolved(idClub) && !p->IsPlayed() && p->IsReplay() == bReplay &&
                (bReplay || H().Cups().IsReplayRound(H().GetCupFromCupNumber(p->GetCupNumber()))))
                return p;
        return nullptr;
    };
    // Runs up to the eve with nothing held and then plays the day itself with type 1, so the tie
    // is left for the screen. The type stays at 1 afterwards, and the caller sets it back before
    // running more days.
    const auto playToTheDayOf = [&](const CCupFixturesDatabase* pTie) {
        H().SetMatchType(0);
        while (CDate(H().GetGameDate().GetValue(), 1) < pTie->GetDate())
            RunDays(1);
        H().SetMatchType(1);
        RunDays(1);
    };

    // The human's first tie in a round that replays, drawn on his screen.
    H().SetMatchType(0);
    CCupFixturesDatabase* pFirst = nullptr;
    for (int nDay = 0; nDay < 250 && !pFirst; ++nDay) {
        RunDays(1);
        pFirst = findTie(false);
    }
    ASSERT_NE(pFirst, nullptr) << "no tie of the human's in a round that replays within 250 days";
    const CUP_NUMBER byCup = pFirst->GetCupNumber();
    playToTheDayOf(pFirst);
    ASSERT_EQ(CGameDay::FindMatchDayFixtures(H()), 1);
    ASSERT_EQ(g_aMatchDayFixtures[0].pFixture, pFirst);
    // A goalless draw, the level score that is needed for a replay to be arranged.
    PlayHeldTieOnScreen(H(), g_aMatchDayFixtures[0], 0, 0);
    ASSERT_TRUE(pFirst->IsPlayed());

    // The round is settled the next day: a replay at the other ground.
    H().SetMatchType(0);
    CCupFixturesDatabase* pReplay = nullptr;
    for (int nDay = 0; nDay < 3 && !pReplay; ++nDay) {
        RunDays(1);
        // An unplayed replay of the human's club can exist only once the round has been settled,
        // so it is looked for after each day, for three at most.
        pReplay = findTie(true);
    }
    ASSERT_NE(pReplay, nullptr) << "the level tie was not replayed";
    EXPECT_EQ(pReplay->GetCupNumber(), byCup);
    EXPECT_EQ(pReplay->GetHomeClubID(), pFirst->GetAwayClubID()) << "the replay is at the other club's ground";
    // The ids are kept by their part in the draw: the replay's home club stands in for the winner,
    // and the away club is the one that the score below lets win.
    const ID_CLUB idStandIn = pReplay->GetHomeClubID();
    const ID_CLUB idWinner = pReplay->GetAwayClubID();
    // Counts only unplayed ties of this cup after the replay's date, so neither the first match
    // nor the replay itself can be taken for the next round.
    const auto inLaterTie = [&](ID_CLUB id) {
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p->GetCupNumber() == byCup && p->GetDate() > pReplay->GetDate() && !p->IsPlayed() &&
                p->IsClubInvolved(id))
                return true;
        return false;
    };

    // The replay's day: it waits for the screen, which plays it; the away
    // side wins, so the stand-in must make way.
    playToTheDayOf(pReplay);
    ASSERT_EQ(H().GetGameDate(), pReplay->GetDate());
    EXPECT_FALSE(pReplay->IsPlayed()) << "the replay waits for the match screen";
    ASSERT_TRUE(inLaterTie(idStandIn)) << "the next round is drawn with the replay's home club standing in";
    ASSERT_EQ(CGameDay::FindMatchDayFixtures(H()), 1);
    ASSERT_EQ(g_aMatchDayFixtures[0].pFixture, pReplay);
    PlayHeldTieOnScreen(H(), g_aMatchDayFixtures[0], 0, 1);
    ASSERT_TRUE(pReplay->IsPlayed());
    // No day is run between the recording and this check, so the change has to be made by the
    // recording itself.
    EXPECT_TRUE(inLaterTie(idWinner)) << "the replay's winner is in the next round at once";
    EXPECT_FALSE(inLaterTie(idStandIn)) << "the loser's place is the winner's";
}

class QuickMatchRecord : public humans_test::HumanWorld {};

// The quick engine's matches keep each side's figures, the day's weather and
// the home pitch; the referee's figures read back from them are the ones
// the referee was given.
TEST_F(QuickMatchRecord, KeepsTheSidesFiguresTheWeatherAndThePitch)
{
    CDivisionDatabase* pDivision = m_pClub->m_pDivision;
    ASSERT_NE(pDivision, nullptr);
    constexpr uint8_t kWeather = 0x2D;  // sky 1, rain 3, wind 1
    m_pClub->GetCountry()->SetWeather(kWeather);
    CWorkingFileAppends& appends = m_pClub->GetCountry()->GetMatchHistory();
    int nShots = 0, nMatches = 0;
    // The first six fixtures of the division are played directly through ProcessMatch, without
    // running any days.
    for (CDivisionFixturesDatabase* pFixture : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
        if (nMatches == 6)
            break;
        CClubDatabase* pHome = H().GetClubFromID(pFixture->GetHomeClubID());
        CClubDatabase* pAway = H().GetClubFromID(pFixture->GetAwayClubID());
        MATCHPARAMETERS block;
        pDivision->MakeLeagueMatchBlock(pFixture, pHome, pAway, block);
        CRefereeDatabase* pReferee = H().FindReferee(block.wRefereeID);
        ASSERT_NE(pReferee, nullptr);
        // This has to be a copy. The later statistics are held by reference, and if this were one
        // too, both would show the figures after the match and each difference would be 0.
        const REFEREESTATISTICS before = pReferee->GetStatistics(MATCHKIND_LEAGUE);
        // Each match gets a pitch of its own, 40 for the first up to 45 for the sixth, so a value
        // left over from an earlier match would not pass.
        pHome->m_byPitchCondition = static_cast<uint8_t>(40 + nMatches);
        appends.Touch();
        CBinaryWriter history(appends.GetBytes());
        H().ProcessMatch(&block, pFixture->GetGroundID(), &history);
        ++nMatches;

        MATCHHISTORYHEADER header;
        MATCHRECORDBODY body;
        ASSERT_TRUE(H().FindMatchRecord(header, &body, pFixture->GetFixtureID()));
        SCOPED_TRACE(pFixture->GetFixtureID());
        EXPECT_EQ(header.byWeather, kWeather);
        // The counter has already gone up for this match, so 1 is taken off again: for the first
        // match 40 + 1 - 1 = 40.
        EXPECT_EQ(header.byPitchCondition, 40 + nMatches - 1) << "the pitch as the match found it";
        for (int nSide = 0; nSide < 2; ++nSide) {
            const uint8_t* f = header.abySideStatistics[nSide];
            const std::vector<MATCHEVENT>& events = nSide ? body.AwayEvents : body.HomeEvents;
            // Counts the side's events of one kind, so the stored figures are checked against the
            // event list written in the same record.
            auto count = [&](int nKind) {
                return std::count_if(events.begin(), events.end(),
                                     [&](const MATCHEVENT& e) { return e.byKind == nKind; });
            };
            EXPECT_EQ(f[MATCHSTAT_GOALS], nSide ? block.byAwayGoals : block.byHomeGoals);
            EXPECT_EQ(f[MATCHSTAT_BOOKINGS], count(MATCHEVENT_BOOKED));
            EXPECT_EQ(f[MATCHSTAT_SENDINGS_OFF], count(MATCHEVENT_SENT_OFF));
            EXPECT_LE(f[MATCHSTAT_SHOTS_ON_TARGET], f[MATCHSTAT_SHOTS]);
            EXPECT_LE(f[MATCHSTAT_PENALTY_GOALS], f[MATCHSTAT_PENALTIES]);
            nShots += f[MATCHSTAT_SHOTS];
        }
        const REFEREESTATISTICS& after = pReferee->GetStatistics(MATCHKIND_LEAGUE);
        const uint8_t* r = header.Result.abyRefereeStatistics;
        // What the match added to the referee's totals has to equal the four figures read back
        // from the record: bookings, sendings-off, fouls and penalties.
        EXPECT_EQ(after.wBookings - before.wBookings, r[0]);
        EXPECT_EQ(after.bySendingsOff - before.bySendingsOff, r[1]);
        EXPECT_EQ(after.wFouls - before.wFouls, r[2]);
        EXPECT_EQ(after.byPenalties - before.byPenalties, r[3]);
    }
    // Without this a division with fewer than six fixtures would leave the loop early and let the
    // test pass on little or nothing.
    EXPECT_EQ(nMatches, 6);
    // The shots of both sides are added up over all six matches, so more than 24 are wanted, an
    // average above four a match. It guards against figures that agree only because they are all
    // 0.
    EXPECT_GT(nShots, 6 * 4) << "a quick match has its shots";
}
