// The footballer's condition through a match: fitness and stamina by how
// fast he runs, morale moved by goals and drifting back to the middle,
// anger and temper, the team orders turned into tactics values, and the
// knock a hard tackle gives the tackled player, who may be injured.
#include "FootballerFixture.h"

#include "match/CMatchEventReceiver.h"
#include "match/actors/CMatchAssistantReferee.h"
#include "match/actors/CMatchReferee.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerTackles.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Keeps what the engine reports in two lists, so a test can count events and check the order they
// came in. The engine holds just a pointer to it, so it has to be detached before it is destroyed.
class ConditionEvents : public CMatchEventReceiver {
public:
    void OnMatchEvent(const ITEMMATCHEVENTINFORMATION& event) override { events.push_back(event); }
    // Pending events go to their own list, so Count and the order checks see none of them.
    void AddPendingEvent(const ITEMMATCHEVENTINFORMATION& event) override { incidents.push_back(event); }
    void OnMatchResult(uint8_t) override {}
    // Adds one for each recorded event where both code and detail match; with nothing recorded the
    // answer is 0.
    int Count(uint8_t byCode, int nDetail) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.byEvent == byCode && e.byDetail == nDetail;
        return n;
    }
    std::vector<ITEMMATCHEVENTINFORMATION> events, incidents;
};

// Adds two things to the shared fixture: a listener for match events, and the putting back of
// injuries that a test may leave on world records, which the base class does not restore.
class FootballerConditionTest : public FootballerFixture {
protected:
    // The listener is detached first, since the base teardown ends the game and could otherwise
    // still report to it. The injury fields are written back here because the base restores just
    // the skill values.
    void TearDown() override
    {
        m_Engine.SetEventReceiver(nullptr);
        for (const INJURYSTATE& s : m_Injuries) {
            s.pRecord->m_byInjuryType = s.byType;
            s.pRecord->m_dwFlags = s.dwFlags;
            s.pRecord->m_wInjuryDays = s.wDays;
        }
        FootballerFixture::TearDown();
    }
    // Keeps a record's injury to put back: the world is shared by the suite.
    void KeepInjury(CPlayerDatabase* p) { m_Injuries.push_back({p, p->m_byInjuryType, p->m_dwFlags, p->m_wInjuryDays}); }
    // A match whose away number 5 is injury-prone and clumsy, started afresh
    // so that his match values come from the changed record; the events are
    // listened to. Null if he is not found again.
    CMatchPlayer* StartWithInjuryProneVictim()
    {
        // This first match serves to find out which record plays as away number 5. Match values
        // are taken from the record at set-up, so the changed skills need a second start, with the
        // same seed.
        Start(28);
        CPlayerDatabase* pRecord = Player(false, 5)->GetRecord();
        SetAttributes(pRecord, {{PLAYER_ATTRIBUTE_INJURYPRONE, 9900}, {PLAYER_ATTRIBUTE_AGILITY, 100}});
        KeepInjury(pRecord);
        m_Engine.EndGame();
        Start(28);
        // Attached after the second start, so the list holds nothing from the match that was
        // thrown away.
        m_Engine.SetEventReceiver(&m_Events);
        // Looked up by record and not by slot: his skills have changed, and the new match need not
        // put him in the same place.
        return m_pAway->GetPlayerByRecord(pRecord, true);
    }
    // Moving at a speed grade (0: standing still).
    static void Run(CMatchPlayer& p, uint8_t byGrade)
    {
        // Grade and velocity are set together so that they agree: any grade above 0 gets the same
        // fixed velocity, and grade 0 gets none.
        p.SetSpeedGrade(byGrade);
        p.SetVelocity(byGrade ? CVector(300, 200, 0) : CVector());
    }

    // The three injury fields of a record as they stood before the test, with the record they go
    // back to.
    struct INJURYSTATE {
        CPlayerDatabase* pRecord;
        uint8_t byType;
        uint32_t dwFlags;
        uint16_t wDays;
    };
    std::vector<INJURYSTATE> m_Injuries;
    // Being a member of the derived class, it is destroyed before the engine in the base class,
    // which is why TearDown must detach it.
    ConditionEvents m_Events;
};

TEST_F(FootballerConditionTest, FitnessAndStaminaFollowHowFastHeRuns)
{
    Start(21);
    CMatchPlayer& p = *Player(true, 4);
    // One update from a known state: starting fitness and stamina, the stamina cap and speed grade
    // in force, then the values expected. At grade 9 and stamina 9999, fitness goes from 5000 to
    // 4970 and stamina to 9996; at stamina 1500 the fitness loss is 50 and stamina stays at its
    // floor.
    struct Case {
        const char* name;
        int32_t nFitness, nStamina, nCap;
        uint8_t byGrade;
        int32_t nFitnessAfter, nStaminaAfter;
    } cases[] = {
        {"standing still with full stamina recovers 10", 5000, 9999, 9999, 0, 5010, 9999},
        {"standing still with low stamina recovers 2", 5000, 1500, 9999, 0, 5002, 1500},
        {"sprinting with low stamina loses 50", 5000, 1500, 9999, 9, 4950, 1500},
        {"sprinting with full stamina loses 30 and 3 stamina", 5000, 9999, 9999, 9, 4970, 9996},
        {"jogging at grade 4 with stamina 3500", 5000, 3500, 9999, 4, 4995, 3499},
        {"walking at grade 2 gains though he moves", 5000, 6000, 9999, 2, 5008, 6000},
        {"fitness never drops below 150", 160, 1500, 9999, 9, 150, 1500},
        {"fitness never rises above 9999", 9995, 9999, 9999, 0, 9999, 9999},
        {"a stamina cap below 1500 still leaves 1500", 5000, 1200, 1200, 9, 4950, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Temper, anger and match morale are handed back unchanged. Each row sets its own fitness,
        // stamina, cap and speed, so no row depends on the one before.
        p.SetCondition(c.nFitness, c.nStamina, p.GetTemper(), p.GetAnger(), p.GetMatchMorale());
        p.SetStaminaCap(c.nCap);
        Run(p, c.byGrade);
        p.Condition().UpdateFitness();
        EXPECT_EQ(p.GetFitness(), c.nFitnessAfter);
        EXPECT_EQ(p.GetStamina(), c.nStaminaAfter);
    }
}

TEST_F(FootballerConditionTest, OverAMatchALowStaminaPlayerTiresFaster)
{
    Start(22);
    CMatchPlayer& fresh = *Player(true, 5);
    CMatchPlayer& weak = *Player(true, 6);
    CMatchPlayer& resting = *Player(true, 7);
    fresh.SetStaminaCap(9000);
    fresh.SetCondition(9999, 9000, fresh.GetTemper(), 0, fresh.GetMatchMorale());
    weak.SetStaminaCap(2500);
    weak.SetCondition(9999, 2500, weak.GetTemper(), 0, weak.GetMatchMorale());
    // He starts below the top so that recovery can be seen: 999 points in 300 seconds needs a gain
    // of more than 3 a second.
    resting.SetCondition(9000, 5000, resting.GetTemper(), 0, resting.GetMatchMorale());
    // Five minutes of the club's once-a-second work, both running at grade 7.
    for (int s = 0; s < 300; ++s) {
        // Speed is set again before each update, so every one of the 300 seconds is charged at the
        // intended grade whatever the club's work does to the player.
        Run(fresh, 7);
        Run(weak, 7);
        Run(resting, 0);
        m_pHome->UpdatePerSecond();
    }
    EXPECT_LT(fresh.GetFitness(), 9999);
    // A gap of 2000 over 300 seconds means the weak player loses on average nearly 7 points a
    // second more than the fresh one.
    EXPECT_LT(weak.GetFitness(), fresh.GetFitness() - 2000);
    EXPECT_LT(fresh.GetStamina(), 9000);
    EXPECT_EQ(resting.GetFitness(), 9999) << "a resting player recovers";
}

TEST_F(FootballerConditionTest, MoraleRisesWhenHisSideScoresAndFallsWhenItConcedes)
{
    Start(23);
    m_Engine.SetMatchEvent(MATCHEVENT_NONE);
    CMatchReferee* pReferee = m_Engine.GetReferee();
    ASSERT_NE(pReferee, nullptr);
    // Everybody in both squads, bench included, starts from the same morale, so any later
    // difference comes from the goal. Empty places are skipped.
    for (CMatchClub* pClub : {m_pHome, m_pAway})
        for (int i = 0; i < pClub->GetSquadCount(); ++i)
            if (CMatchPlayer* p = pClub->GetSlot(i))
                p->SetMorale(CMatchPlayer::kStartMorale);
    CMatchPlayer& scorer = *Player(true, 9);
    // The goal is handed to the referee as a ready-made cause, so no shot has to be played out.
    MatchCauseRecord goal;
    goal.byCause = CAUSE_GOAL;
    goal.byLikelihood = 100;
    goal.pPlayer = &scorer;
    goal.pPlayerClub = m_pHome;
    // The club awarded is the one that conceded, while the player's club is the one that scored.
    // The checks below would fail if morale followed the award.
    goal.pClubAwarded = m_pAway;
    // The ball lies in the goal the home side attacks: x is PITCH_LENGTH when it attacks the high
    // end, otherwise 0.
    goal.vPosition = CVector(m_pHome->AttacksHighEnd() ? PITCH_LENGTH : 0, GOAL_CENTRE_Y, 0);
    goal.dwMatchTime = m_Engine.GetMatchTime();
    pReferee->CheckForCause(goal);
    ASSERT_TRUE(pReferee->IsCausePending()) << "the referee did not see the goal";
    for (int i = 0; i < m_pHome->GetSquadCount(); ++i)
        if (const CMatchPlayer* p = m_pHome->GetSlot(i)) {
            EXPECT_GT(p->GetMorale(), CMatchPlayer::kStartMorale) << "home squad place " << i;
        }
    for (int i = 0; i < m_pAway->GetSquadCount(); ++i)
        if (const CMatchPlayer* p = m_pAway->GetSlot(i)) {
            EXPECT_LT(p->GetMorale(), CMatchPlayer::kStartMorale) << "away squad place " << i;
        }
    // The ball went in at the end he attacks, so it must not be booked against him.
    EXPECT_EQ(scorer.GetOwnGoals(), 0);
}

TEST_F(FootballerConditionTest, AFootballerPlaysHisSkillsBetterAtHomeThanAway)
{
    // The same man at the same morale, once at home and once away: the crowd
    // and the familiar ground lift every skill he plays with, or equal sides
    // would win as often away as at home.
    struct RATINGS {
        // One morale level with the ratings read at home and away under it, so that like is
        // compared with like.
        int32_t nMorale;
        std::array<int, IN_PLAY_RATINGS> anHome, anAway;
    };
    // Below, at and above the starting morale, to show that the lift does not depend on his mood.
    std::vector<RATINGS> cases = {{200, {}, {}}, {CMatchPlayer::kStartMorale, {}, {}}, {800, {}, {}}};
    Start(25);
    const CPlayerDatabase* pRecord = Player(true, 5)->GetRecord();
    ASSERT_NE(pRecord, nullptr);
    for (RATINGS& c : cases) {
        // The ratings are worked out afresh from the given morale before they are read. They lie
        // one after another from RATING_STRENGTH_IN_PLAY, which lets the loop use an offset.
        Player(true, 5)->ApplyFormToRatings(c.nMorale);
        for (int i = 0; i < IN_PLAY_RATINGS; ++i)
            c.anHome[i] = Player(true, 5)->GetRating(MATCHRATING(RATING_STRENGTH_IN_PLAY + i));
    }
    // The home figures are already copied out by now, as the match's players are not to be used
    // after this. The world record stays and identifies him in the next match.
    m_Engine.EndGame();
    // The other way round: his club the visitor.
    ITEMMATCHRULESINFORMATION rules;
    uint32_t dwSeed = 25;
    // The club numbers are swapped against the fixture's Start, and the seed is the same 25. The
    // fixture's club pointers are not refreshed, so the code below asks the engine for the away
    // club.
    ASSERT_TRUE(m_Engine.StartGame(*s_pWorld, 2, 1, 1, rules, 0, &dwSeed));
    CMatchPlayer* pAway = nullptr;
    for (int i = 0; i < m_Engine.GetAwayClub()->GetSquadCount(); ++i)
        if (CMatchPlayer* p = m_Engine.GetAwayClub()->GetSlot(i); p && p->GetRecord() == pRecord)
            pAway = p;
    ASSERT_NE(pAway, nullptr) << "he was not picked for the away match";
    for (RATINGS& c : cases) {
        pAway->ApplyFormToRatings(c.nMorale);
        int nHomeSum = 0, nAwaySum = 0;
        for (int i = 0; i < IN_PLAY_RATINGS; ++i) {
            c.anAway[i] = pAway->GetRating(MATCHRATING(RATING_STRENGTH_IN_PLAY + i));
            // A skill at the top of the scale can rise no further.
            EXPECT_GE(c.anHome[i], c.anAway[i]) << "morale " << c.nMorale << ", rating " << i;
            nHomeSum += c.anHome[i];
            nAwaySum += c.anAway[i];
        }
        // The sums bound the average lift per rating between 2 and 8 points. Single ratings may be
        // equal, as one at the top of the scale cannot show the lift.
        EXPECT_GE(nHomeSum - nAwaySum, 2 * IN_PLAY_RATINGS) << "morale " << c.nMorale;
        EXPECT_LE(nHomeSum - nAwaySum, 8 * IN_PLAY_RATINGS) << "a modest lift, morale " << c.nMorale;
    }
}

TEST_F(FootballerConditionTest, MoraleDriftsBackToTheMiddleAndMovesByMoments)
{
    Start(24);
    CMatchPlayer& p = *Player(false, 3);
    // Morale decides the direction of the drift and match morale its speed. At match morale 0, 499
    // climbs by 1 but 500 already counts as the upper side and drops by 10; at 950 the speeds are
    // reversed, 200 climbing by 10 and 800 dropping by 1. Moments depend on match morale too: the
    // same lost pass costs 350 at 0 and 50 at 900.
    struct Case {
        const char* name;
        int32_t nMorale, nMatchMorale;
        int nPositive, nNegative;  // the moment's kind, -1 none
        int32_t nMoraleAfter, nMatchMoraleAfter;
    } cases[] = {
        {"499 with match morale 0 rises by 1", 499, 0, -1, -1, 500, 0},
        {"500 with match morale 0 falls by 10", 500, 0, -1, -1, 490, 0},
        {"200 with match morale 950 rises by 10", 200, 950, -1, -1, 210, 950},
        {"800 with match morale 950 falls by 1", 800, 950, -1, -1, 799, 950},
        {"0 rises by 1", 0, 0, -1, -1, 1, 0},
        {"a big let-down stops at 0", 100, 0, -1, 9, 0, 0},
        {"a goal of his side at match morale 300", 500, 300, 6, -1, 750, 311},
        {"a completed pass at match morale 0", 400, 0, 1, -1, 430, 2},
        {"a lost pass at match morale 0 hurts most", 400, 0, -1, 2, 50, 0},
        {"a lost pass at match morale 900 hurts little", 400, 900, -1, 2, 350, 897},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Match morale goes in through SetCondition and morale through its own setter; both are
        // needed, since the result depends on the pair.
        p.SetCondition(p.GetFitness(), p.GetStamina(), p.GetTemper(), p.GetAnger(), c.nMatchMorale);
        p.SetMorale(c.nMorale);
        // Kind 0 is a valid moment, so the test is against -1 and not against zero. With neither
        // kind given, the row checks one step of drift.
        if (c.nPositive >= 0)
            p.Condition().ApplyPositiveEvent(c.nPositive);
        else if (c.nNegative >= 0)
            p.Condition().ApplyNegativeEvent(c.nNegative);
        else
            p.Condition().UpdateMorale();
        EXPECT_EQ(p.GetMorale(), c.nMoraleAfter);
        EXPECT_EQ(p.GetMatchMorale(), c.nMatchMoraleAfter);
    }
}

TEST_F(FootballerConditionTest, ProvocationRaisesAngerAndWearsTemperAndTimeCoolsIt)
{
    Start(25);
    CMatchPlayer& p = *Player(true, 2);
    CMatchPlayer& other = *Player(false, 2);
    // Anger is held between 0 and 999: kind 9 adds 600 at temper 950, so 500 ends at 999 and not
    // 1100. Swings of anger in either direction wear temper a little, as when calming by 300 takes
    // it from 200 to 197. Plain cooling leaves temper alone.
    struct Case {
        const char* name;
        uint16_t wTemper;
        int32_t nAnger;
        int nKind;       // a provocation of this kind, or
        int nAdjust;     // (kind -1) this change of anger, or (both 0 and kind -1) a second of cooling
        int32_t nAngerAfter;
        uint16_t wTemperAfter;
    } cases[] = {
        {"kind 9 at temper 950", 950, 0, 9, 0, 600, 943},
        {"kind 9 on top of anger 500 is capped", 950, 500, 9, 0, 999, 943},
        {"kind 0 at temper 50 leaves him calm", 50, 0, 0, 0, 0, 50},
        {"calming down wears a calm temper", 200, 800, -1, -300, 500, 197},
        {"a flare-up wears a small temper", 3, 0, -1, 900, 900, 1},
        {"anger never below 0", 500, 100, -1, -300, 0, 499},
        {"a second cools a calm temper by 15", 50, 100, -1, 0, 85, 50},
        {"and a fiery one by 6", 950, 100, -1, 0, 94, 950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.SetCondition(p.GetFitness(), p.GetStamina(), c.wTemper, c.nAnger, p.GetMatchMorale());
        // The row picks one of three calls: a provocation, a direct change, or a second of
        // cooling. A change of 0 therefore cannot be written in this table, as it means cooling.
        if (c.nKind >= 0)
            p.Condition().Provoke(c.nKind, &other);
        else if (c.nAdjust != 0)
            p.Condition().AdjustAnger(int16_t(c.nAdjust));
        else
            p.Condition().CoolAnger();
        EXPECT_EQ(p.GetAnger(), c.nAngerAfter);
        EXPECT_EQ(p.GetTemper(), c.wTemperAfter);
    }
    // The rows after the last provocation calm and cool him without clearing who provoked him.
    EXPECT_EQ(p.GetProvoker(), &other);
    // Temper 3 less 5 must stop at 0 and not go below.
    p.SetCondition(p.GetFitness(), p.GetStamina(), 3, 0, p.GetMatchMorale());
    p.Condition().AddTemper(-5);
    EXPECT_EQ(p.GetTemper(), 0);
}

TEST_F(FootballerConditionTest, TeamOrdersBecomeTheTacticsValuesAndInstructionWeights)
{
    Start(26);
    CMatchPlayer& p = *Player(true, 6);
    // Expected values follow whole-number division, which drops the remainder towards zero.
    // Passing direction fits (order - 50) / 4 + 100: 0 gives 88, and 49 gives 100 because -1 / 4
    // is 0. Tackling and clearance fit the same form with / 2, so clearance 10 gives 80. Passing
    // distance 99 / 4 gives 24, and advance 51 / 2 gives 25.
    struct Case {
        TEAMORDER byOrder;
        uint8_t byValue;
        // The getter that reads back the stored value, kept as a member pointer so one loop can
        // check different tactics.
        int (CMatchPlayer::*get)() const;
        int nStored;
    } cases[] = {
        {ORDER_MATCH_URGENCY, 73, &CMatchPlayer::GetTacticsMatchUrgency, 73},
        {ORDER_PASSING_DISTANCE, 99, &CMatchPlayer::GetTacticsPassingDistance, 24},
        {ORDER_PASSING_DIRECTION, 0, &CMatchPlayer::GetTacticsPassingDirection, 88},
        {ORDER_PASSING_DIRECTION, 49, &CMatchPlayer::GetTacticsPassingDirection, 100},
        {ORDER_PASSING_DIRECTION, 100, &CMatchPlayer::GetTacticsPassingDirection, 112},
        {ORDER_TACKLING_STRENGTH, 0, &CMatchPlayer::GetTacticsTacklingStrength, 75},
        {ORDER_TACKLING_STRENGTH, 100, &CMatchPlayer::GetTacticsTacklingStrength, 125},
        {ORDER_CLEARANCE, 10, &CMatchPlayer::GetTacticsClearance, 80},
        {ORDER_MARKING, 255, &CMatchPlayer::GetTacticsMarking, 255},
        {ORDER_SHOOTING, 100, &CMatchPlayer::GetTacticsShooting, 25},
        {ORDER_ADVANCE, 51, &CMatchPlayer::GetTacticsAdvance, 25},
    };
    for (const Case& c : cases) {
        // Order and value in one number: a value is at most 255, so the last three digits are the
        // value and the rest is the order.
        SCOPED_TRACE(int(c.byOrder) * 1000 + c.byValue);
        p.Condition().SetTeamOrder(c.byOrder, c.byValue);
        EXPECT_EQ((p.*c.get)(), c.nStored);
        EXPECT_EQ(p.GetTeamOrder(c.byOrder), c.byValue) << "the raw order is kept beside it";
    }
    // The weights follow clearance and passing direction.
    p.Condition().SetTeamOrder(ORDER_CLEARANCE, 100);
    p.Condition().SetTeamOrder(ORDER_PASSING_DIRECTION, 0);
    // Clearance 100 is stored as 125 and direction 0 as 88. The sums are done in whole numbers
    // before they become floats: 375 / 100 is 3, 704 / 100 is 7 and 400 / 88 is 4. The exact
    // comparison below relies on that rounding.
    const float afWant[INSTRUCTION_WEIGHTS] = {12, 8, 10, 125 * 3 / 100, 8 * 88 / 100, 400 / 88};
    for (int w = 0; w < INSTRUCTION_WEIGHTS; ++w)
        EXPECT_EQ(p.KickChoice().GetInstructionWeight(w), afWant[w]) << "weight " << w;
    // A club's orders reach every player on the pitch through the setters.
    m_pHome->ApplyTeamOrders();
    // The club's own order is not known in advance, so the expected value is worked out from it;
    // an order of 50 would give the neutral 100.
    EXPECT_EQ(Player(true, 3)->GetTacticsTacklingStrength(),
              (Player(true, 3)->GetTeamOrder(ORDER_TACKLING_STRENGTH) - 50) / 2 + 100);
}

TEST_F(FootballerConditionTest, ASubstituteWhoDidNotWarmUpComesOnMoreInjuryProne)
{
    // A match with five substitutes on each bench.
    ITEMMATCHRULESINFORMATION rules;
    // The rules must be filled in before the match starts, which is why this test does not use the
    // fixture's Start with its default rules.
    rules.abyRules[1] = 3;  // substitutions allowed
    rules.abyRules[2] = 5;
    const uint32_t dwSeed = 29;
    ASSERT_TRUE(m_Engine.StartGame(*s_pWorld, 1, 2, 1, rules, 0, &dwSeed));
    // Player() goes through this pointer, so it has to be set by hand here. The away club and ball
    // pointers stay null in this test.
    m_pHome = m_Engine.GetHomeClub();
    // Places below this count are on the pitch, so the place with this number is the first on the
    // bench.
    const int nOn = m_pHome->GetOnPitchCount();
    CMatchPlayer* pSub = Player(true, nOn);
    ASSERT_NE(pSub, nullptr) << "nobody on the bench";
    // Read before he comes on, as the substitution itself raises the rating.
    const uint8_t byBefore = pSub->GetRating(RATING_INJURY_PRONENESS);
    EXPECT_EQ(pSub->Condition().GetWarmUpTime(), 0u);
    m_pHome->SubstitutePlayer(7, nOn);
    ASSERT_TRUE(pSub->TookPart());
    // The sum is worked out as an int, so it is cut back to a byte to compare with the stored
    // rating.
    EXPECT_EQ(pSub->GetRating(RATING_INJURY_PRONENESS), uint8_t(byBefore + 18));
}

TEST_F(FootballerConditionTest, AChallengeKnocksAPlayerByItsForceAgainstHisStrength)
{
    Start(27);
    m_Engine.SetEventReceiver(&m_Events);
    CMatchPlayer& p = *Player(false, 4);
    KeepInjury(p.GetRecord());
    // The threshold a challenge has to beat. With a strength of 60 it would be 30, and a force of
    // 110 would exceed it by 80.
    const int nHalfStrength = p.GetRating(RATING_STRENGTH) / 2;
    // The loss follows the excess: 80 takes fitness from 8000 to 7920 and stamina, at a tenth of
    // that, from 9000 to 8992. An excess of 0 costs nothing and leaves him on his feet.
    struct Case {
        const char* name;
        int32_t nExcess, nStamina;
        bool bKnocked;
    } cases[] = {
        {"no harder than half his strength", 0, 9000, false},
        {"a little harder", 10, 9000, true},
        {"hard", 80, 9000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.SetStaminaCap(9000);
        p.SetCondition(8000, c.nStamina, p.GetTemper(), 0, p.GetMatchMorale());
        // Clears the fall of the row before; otherwise a player still falling would pass as
        // knocked again.
        p.SetAction(ACTION_NOTHING);
        // An injury needs prone and tired: he is neither, so a knock only
        // makes him stumble (falling over), and reports no injury.
        EXPECT_FALSE(p.Condition().TakeChallenge(nHalfStrength + c.nExcess, 0.5f, 1000));
        EXPECT_EQ(p.GetAction() == ACTION_FALLING_OVER, c.bKnocked);
        EXPECT_EQ(p.GetFitness(), 8000 - c.nExcess);
        EXPECT_EQ(p.GetStamina(), c.nStamina - c.nExcess / 10);
        EXPECT_FALSE(p.IsInjured());
    }
    // Counted over all rows together, so an injury report from any one of them fails the test.
    EXPECT_EQ(m_Events.Count(31, 1) + m_Events.Count(31, 2), 0);
}

TEST_F(FootballerConditionTest, AHardTackleCanInjureTheTackledPlayer)
{
    CMatchPlayer* pVictim = StartWithInjuryProneVictim();
    ASSERT_NE(pVictim, nullptr);
    CPlayerDatabase* pVictimRecord = pVictim->GetRecord();
    CMatchPlayer& tackler = *Player(true, 9);
    // The victim is named first and so has the ball. The tackler stands 70 units from him on the
    // same line across the pitch.
    Arrange({{false, pVictim->GetLineIndex(), 5000, 3750}, {true, tackler.GetLineIndex(), 4930, 3750}});
    // Tired and injury-prone: the chance is far above 50.
    pVictim->SetStaminaCap(9000);
    pVictim->SetCondition(9999, 2000, pVictim->GetTemper(), 0, pVictim->GetMatchMorale());
    // Partner, force and action are all in place before the update, which resolves the tackle from
    // them.
    tackler.SetDecisionPartner(pVictim);
    tackler.SetTackleForce(150);
    tackler.SetAction(ACTION_TACKLING);
    tackler.UpdateWhileBusy();
    ASSERT_EQ(tackler.GetAction(), ACTION_MOVING) << "the tackle did not resolve";
    EXPECT_LT(pVictim->GetFitness(), 9999) << "not knocked";
    ASSERT_TRUE(pVictimRecord->IsInjured()) << "not injured";
    // The knock's own loss is a tenth of its excess force, at most 15 here;
    // the injury takes ten times its severity (at least 1) on top.
    const int32_t nKnockLoss =
        (tackler.Tackles().GetChallengeForce(*pVictim) - pVictim->GetRating(RATING_STRENGTH) / 2) / 10;
    // With a knock loss of 12, for example, he may keep at most 2000 - 12 - 10 = 1978.
    EXPECT_LE(pVictim->GetStamina(), 2000 - nKnockLoss - 10) << "the injury costs him no stamina";
    // The kind of injury is not fixed by the test, so both outcomes are checked. The record is
    // injured in either case; the match player's own flag is set just when he cannot go on, which
    // is status 2.
    if (CPlayerDatabase::GetInjuryStatus(pVictimRecord->m_byInjuryType) == 2) {
        // He cannot go on: play stops for him and a substitute is asked for.
        EXPECT_TRUE(pVictim->IsInjured());
        EXPECT_TRUE(pVictim->IsHeldForReferee());
        EXPECT_EQ(m_Engine.GetReferee()->GetInjuredPlayer(), pVictim);
        EXPECT_EQ(m_pAway->GetReviewFlags() & CMatchClub::REVIEW_INJURY, 0) << "the review ran at once";
    } else {
        EXPECT_EQ(m_Events.Count(31, 1), 1) << "an injury he plays on with is announced";
        // He stays down for the physio before he plays on.
        EXPECT_FALSE(pVictim->IsInjured());
        EXPECT_TRUE(pVictim->IsHeldForReferee());
        EXPECT_EQ(m_Engine.GetReferee()->GetInjuredPlayer(), pVictim);
    }

    // A side down to seven loses nobody more to injury.
    while (m_pAway->GetOnPitchCount() > 7)
        m_pAway->GetSlot(m_pAway->GetOnPitchCount() - 1)->SendOff();
    // The loop above depends on each sending-off lowering the count on the pitch. The next man
    // tested must not be the one already hurt.
    CMatchPlayer* pStill = m_pAway->GetSlot(1) != pVictim ? m_pAway->GetSlot(1) : m_pAway->GetSlot(2);
    ASSERT_NE(pStill, nullptr);
    KeepInjury(pStill->GetRecord());
    pStill->SetStaminaCap(9000);
    pStill->SetCondition(9999, 1500, pStill->GetTemper(), 0, pStill->GetMatchMorale());
    // The world may have given him an injury beforehand, so his record is compared with its
    // earlier state and not with false.
    const bool bWasInjured = pStill->GetRecord()->IsInjured();
    EXPECT_FALSE(pStill->Condition().TakeChallenge(300, 0.0f, 1000)) << "a heavy fall, but no injury";
    // The limit of seven holds back the injury, not the knock: he still goes down.
    EXPECT_EQ(pStill->GetAction(), ACTION_FALLING_OVER);
    EXPECT_EQ(pStill->GetRecord()->IsInjured(), bWasInjured);
    EXPECT_FALSE(pStill->IsInjured());
}

TEST_F(FootballerConditionTest, AnInjuryIsToldAfterTheChallengeThatCausedIt)
{
    CMatchPlayer* pVictim = StartWithInjuryProneVictim();
    ASSERT_NE(pVictim, nullptr);
    CPlayerDatabase* pVictimRecord = pVictim->GetRecord();
    CMatchPlayer& tackler = *Player(true, 9);
    pVictim->SetStaminaCap(9000);
    pVictim->SetCondition(9999, 2000, pVictim->GetTemper(), 0, pVictim->GetMatchMorale());
    tackler.SetTackleForce(150);
    // The challenge is reported directly, so neither positions nor a tackling action are needed,
    // but the force set above still is.
    tackler.Tackles().ReportChallenge(*pVictim, pVictim->GetPosition(), true);
    ASSERT_TRUE(pVictimRecord->IsInjured()) << "not injured";
    constexpr uint8_t kTackle = 27, kInjury = 31;
    const auto& events = m_Events.events;
    // Matched by the tackled man as second person, so a tackle on somebody else is not mistaken
    // for this one.
    const auto tackle = std::find_if(events.begin(), events.end(), [&](const ITEMMATCHEVENTINFORMATION& e) {
        return e.byEvent == kTackle && e.pSecondPerson == pVictim;
    });
    // This has to stop the test: the loop and the second search below both start from or run up to
    // the event found here.
    ASSERT_NE(tackle, events.end()) << "the challenge was not told";
    for (auto it = events.begin(); it != tackle; ++it)
        EXPECT_NE(it->byEvent, kInjury) << "the injury told before the challenge";
    // An injury that ends his match is left out, as this announcement belongs to one he plays on
    // with.
    if (CPlayerDatabase::GetInjuryStatus(pVictimRecord->m_byInjuryType) != 2) {
        // The search begins at the tackle, so finding the injury also proves that it was told
        // afterwards.
        const auto injury = std::find_if(tackle, events.end(), [&](const ITEMMATCHEVENTINFORMATION& e) {
            return e.byEvent == kInjury && e.byDetail == 1 && e.pPerson == pVictim;
        });
        EXPECT_NE(injury, events.end()) << "the injury he plays on with was not told";
    }
}

}  // namespace
