// Outfield footballers in open play on small fixtures: who goes for a
// loose ball, who closes down its holder and who covers behind him, how
// dangerous each man is and who marks him goal-side, and the defence
// stepping up and out as one line with its last man.
#include "FootballerFixture.h"
#include "ModelFreeMatch.h"

#include "match/actors/CMatchReferee.h"
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayerSetPieces.h"
#include "match/actors/CMatchPlayerTouches.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerOpenPlay.h"

#include <algorithm>
#include <vector>

namespace {

class OpenPlayDecisionsTest : public FootballerFixture {
protected:
    // The ball loose and still at a point, everyone's tables brought up to date.
    void LooseBallAt(const CVector& at)
    {
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(at.x, at.y, 0, false);
        m_pBall->SetVelocity(CVector());
        m_pBall->UpdatePrediction();
        m_Engine.PostTick();
    }
    // Forward is towards the goal the home side attacks.
    int32_t Forward(int32_t x) const { return m_pHome->AttacksHighEnd() ? x : PITCH_LENGTH - x; }
};

TEST_F(OpenPlayDecisionsTest, TheNearestPlayerOfEachSideChasesALooseBall)
{
    Start(3);
    Arrange({{true, 5, 4000, 2000}, {true, 7, 5200, 3000}, {false, 8, 5600, 2400}, {false, 9, 6500, 2000}});
    LooseBallAt(At(4600, 2000));
    struct Case {
        bool bHome;
        int nSlot;
        bool bChases;
    } cases[] = {{true, 5, true}, {true, 7, false}, {false, 8, true}, {false, 9, false}};
    for (const Case& c : cases) {
        CMatchPlayer* p = Player(c.bHome, c.nSlot);
        EXPECT_EQ(Club(c.bHome)->GetBallChaser() == p, c.bChases) << c.bHome << " " << c.nSlot;
        p->MakeDecision();
        EXPECT_EQ(p->IsGoingForBall(), c.bChases) << c.bHome << " " << c.nSlot;
        if (c.bChases) {
            EXPECT_EQ(p->GetTarget(), At(4600, 2000));
        }
    }
    // Only the chaser's flag is up, and the engine's fastest man is one of them.
    int nFlags = 0;
    for (bool bHome : {true, false})
        for (int i = 0; i < Club(bHome)->GetOnPitchCount(); ++i)
            nFlags += Player(bHome, i)->IsBallChaser();
    EXPECT_EQ(nFlags, 2);
    m_Engine.PostTick();
    EXPECT_TRUE(m_pBall->GetFastest() == Player(true, 5) || m_pBall->GetFastest() == Player(false, 8));
}

TEST_F(OpenPlayDecisionsTest, AfterACornerEveryoneInTheDefendingBoxGoesForALooseBall)
{
    Start(3);
    Arrange({{true, 5, 900, 3000}, {true, 4, 1200, 4200}, {false, 9, 1000, 4500}, {true, 8, 3000, 3750}});
    LooseBallAt(At(800, 3100));
    ASSERT_EQ(m_pHome->GetBallChaser(), Player(true, 5));
    ASSERT_EQ(m_pAway->GetBallChaser(), Player(false, 9));
    // The away side has just taken a corner at the goal the home side defends.
    CMatchReferee* pReferee = m_Engine.GetReferee();
    m_Engine.SetMatchEvent(MATCHEVENT_CORNER);
    pReferee->SetRestartClub(m_pAway);
    pReferee->OnRestartTaken();
    pReferee->SetRestartClub(m_pAway);
    ASSERT_EQ(pReferee->GetLastRestart(), MATCHEVENT_CORNER);
    for (CMatchPlayer* p : {Player(true, 4), Player(false, 7)}) {
        p->SetPosition(At(1200, 4200));
        p->MakeDecision();
        EXPECT_TRUE(p->IsGoingForBall()) << "in the box";
        p->SetPosition(At(2500, 4200));
        p->MakeDecision();
        EXPECT_FALSE(p->IsGoingForBall()) << "outside the box";
    }
}

// Whatever the restart, its taker leaves the ball until another player has
// touched it: a second touch of his first is a foul. A ball back off a post
// or the bar is still his first touch's; a goalkeeper's save is a touch.
TEST_F(OpenPlayDecisionsTest, ARestartsTakerLeavesTheBallUntilAnotherPlayerHasTouchedIt)
{
    Start(3);
    CMatchReferee* pReferee = m_Engine.GetReferee();
    CMatchPlayer* pTaker = Player(true, 5);
    CMatchPlayer* pMate = Player(true, 7);
    CMatchPlayer* pKeeper = Player(false, 0);
    struct Case {
        const char* name;
        uint8_t byRestart;
        CMatchPlayer* pTouchedSince;
    } cases[] = {
        {"throw-in", MATCHEVENT_THROWIN, nullptr},
        {"free kick", MATCHEVENT_FREEKICK, nullptr},
        {"direct free kick", MATCHEVENT_DIRECTFREEKICK, nullptr},
        {"corner", MATCHEVENT_CORNER, nullptr},
        {"goal kick", MATCHEVENT_GOALKICK, nullptr},
        {"kick-off", MATCHEVENT_KICKOFF, nullptr},
        {"penalty back off the post", MATCHEVENT_PENALTY, nullptr},
        {"penalty saved by the goalkeeper", MATCHEVENT_PENALTY, pKeeper},
        {"throw-in off a team-mate", MATCHEVENT_THROWIN, pMate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool bHisAgain = c.pTouchedSince != nullptr;
        Arrange({{true, 5, 4000, 2000}, {true, 7, 5500, 3500}, {false, 0, 7000, 5000}});
        m_Engine.SetMatchEvent(c.byRestart);
        pReferee->ReplaceEventPlayer(pTaker);
        m_pBall->SetPossessor(nullptr);
        m_pBall->StartBallInfo(BALLCAUSE_PASS, pTaker);
        pReferee->OnRestartTaken();
        ASSERT_EQ(m_Engine.GetMatchEvent(), MATCHEVENT_NONE);
        if (c.pTouchedSince)
            m_pBall->StartBallInfo(BALLCAUSE_DEFLECTION, c.pTouchedSince);
        // The ball lying at his feet: his side sends another man.
        LooseBallAt(pTaker->GetPosition() + CVector(60, 0, 0));
        EXPECT_EQ(m_pHome->GetBallChaser() == pTaker, bHisAgain);
        EXPECT_NE(m_pHome->GetBallChaser(), nullptr);
        if (!bHisAgain) {
            pTaker->MakeDecision();
            EXPECT_FALSE(pTaker->IsGoingForBall());
        }
        // Nor does he take it as it rolls across his feet.
        pTaker->SetAction(ACTION_MOVING);
        m_pBall->SetPosition(pTaker->GetPosition().x - 60, pTaker->GetPosition().y, 0, false);
        m_pBall->SetVelocity(CVector(1000, 0, 0));
        m_pBall->Update(MATCH_TICK_MS, m_Engine.GetEngineClock());
        m_Engine.CheckLooseBallTouch();
        EXPECT_EQ(m_pBall->GetHolder() == pTaker, bHisAgain);
    }
}

TEST_F(OpenPlayDecisionsTest, TheChaserClosesDownTheHolderWhileTheSupportCoversInFrontOfGoal)
{
    Start(4);
    // An opponent on the ball on the centre spot; a home player a step in
    // front of him and another 1000 behind him towards the home goal.
    Arrange({{false, 9, 5000, 3750}, {true, 6, 4700, 3900}, {true, 4, 3900, 3700}});
    m_Engine.PostTick();  // the club in possession as this tick sees it
    CMatchPlayer* pChaser = Player(true, 6);
    CMatchPlayer* pSupport = Player(true, 4);
    ASSERT_EQ(m_pHome->GetBallChaser(), pChaser);
    ASSERT_EQ(m_pHome->GetSupportChaser(), pSupport);
    pSupport->OpenPlay().MakeOpenPlayDecision();
    EXPECT_EQ(pSupport->GetTarget(), At(4000, 3750));
    EXPECT_EQ(pSupport->GetDecision(), DECISION_POSITION_BASE);
    pChaser->OpenPlay().MakeOpenPlayDecision();
    EXPECT_EQ(pChaser->GetDecision(), DECISION_TACKLE);
    EXPECT_EQ(pChaser->GetDecisionPartner(), Player(false, 9));
    // His challenging place lies goal-side of the holder, a few strides
    // off: any nearer, the pass the holder shapes to play would strike him.
    EXPECT_LT(Forward(pChaser->GetTarget().x), 5000);
    EXPECT_GE(pChaser->GetTarget().SquaredDistance2D(Player(false, 9)->GetPosition()), 250 * 250);
    // The holder's own side sends nobody to cover while nobody presses him.
    Player(true, 6)->SetPosition(At(3000, 1000));
    m_Engine.PostTick();
    EXPECT_EQ(m_pAway->GetSupportChaser(), nullptr);
    EXPECT_EQ(m_pAway->GetBallChaser(), Player(false, 9));
}

// Ten metres from the ball towards his goal lies behind the goal line when
// the ball is near the goal: the support then covers on the pitch in front
// of the goal, never beyond its line.
TEST_F(OpenPlayDecisionsTest, NearHisGoalTheSupportCoversInFrontOfItNotBehindIt)
{
    struct Case {
        const char* name;
        int32_t nForward, y;  // the opponent on the ball
    } cases[] = {
        {"four metres out in front of goal", 400, 3750},
        {"three metres out by the near post", 300, 3500},
        {"on the goal line beside the post", 50, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(4);
        Arrange({{false, 9, c.nForward, c.y}, {true, 6, c.nForward + 150, c.y + 100}, {true, 4, 1500, 3750}});
        m_Engine.PostTick();
        CMatchPlayer* pSupport = Player(true, 4);
        ASSERT_EQ(m_pHome->GetSupportChaser(), pSupport);
        pSupport->OpenPlay().MakeOpenPlayDecision();
        const CVector& target = pSupport->GetTarget();
        EXPECT_EQ(Forward(target.x), 100) << "a metre in front of the goal line";
        EXPECT_GE(target.y, 100);
        EXPECT_LE(target.y, PITCH_WIDTH - 100);
    }
}

// Open play goes on with the ball at the near post: the support, running
// to cover in front of his goal, never ends up beyond its line.
TEST_F(OpenPlayDecisionsTest, TheSupportRunningToCoverStaysOnThePitch)
{
    constexpr int32_t kBeyond = 100;  // a stride beyond a line is off the pitch
    Start(4);
    GiveModels();
    Arrange({{false, 9, 300, 3500}, {true, 4, 1200, 3700}, {true, 6, 450, 3600}});
    // Only the support plays on; everybody else stands where he is.
    for (bool bHome : {true, false})
        for (int i = 0; i < Club(bHome)->GetOnPitchCount(); ++i)
            Player(bHome, i)->SetActive(false);
    CMatchPlayer& support = *Player(true, 4);
    support.SetActive(true);
    support.SetDecisionDelay(0.0f);
    m_Engine.PostTick();
    ASSERT_EQ(m_pHome->GetSupportChaser(), &support);
    uint32_t dwClock = m_Engine.GetEngineClock();
    for (int i = 0; i < 120; ++i) {
        dwClock += MATCH_TICK_MS;
        m_Engine.Tick(MATCH_TICK_MS, dwClock);
        m_Engine.PostTick();
        ASSERT_EQ(m_Engine.GetMatchEvent(), MATCHEVENT_NONE) << "play stopped at tick " << i;
        const CVector& at = support.GetPosition();
        ASSERT_TRUE(at.x >= -kBeyond && at.x <= PITCH_LENGTH + kBeyond && at.y >= -kBeyond &&
                    at.y <= PITCH_WIDTH + kBeyond)
            << "off the pitch at tick " << i << ": " << at.x << ", " << at.y;
    }
}

// Blocked on his way back, a man off the pitch in open play soon stops
// giving way to those in it and walks through; on the pitch, or at a
// stoppage, he gives way for as long as any man blocked on his way.
TEST_F(OpenPlayDecisionsTest, AManOffThePitchInOpenPlaySoonStopsGivingWay)
{
    constexpr uint32_t kMs = 1500;
    struct Case {
        const char* name;
        int32_t y;
        uint8_t byEvent;
        bool bGivesWay;  // after standing kMs
    } cases[] = {
        {"beyond the touch line in open play", -150, MATCHEVENT_NONE, false},
        {"beyond the far touch line in open play", PITCH_WIDTH + 150, MATCHEVENT_NONE, false},
        {"on the pitch by the touch line", 150, MATCHEVENT_NONE, true},
        {"beyond the touch line at a stoppage", -150, MATCHEVENT_FREEKICK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(4);
        TakeAwayModels(m_Engine);
        Arrange({{false, 9, 8000, 3750}, {true, 4, 2000, c.y}});
        m_Engine.SetMatchEvent(c.byEvent);
        CMatchPlayer& p = *Player(true, 4);
        p.SetDecisionDelay(0.0f);
        // Without a model he stands where he is, as if his way were never free.
        for (uint32_t t = 0; t < kMs; t += MATCH_TICK_MS)
            m_Engine.PostTick();
        ASSERT_EQ(m_Engine.GetMatchEvent(), c.byEvent);
        ASSERT_EQ(p.GetPosition().y, c.y);
        EXPECT_EQ(p.AvoidsPersons(), c.bGivesWay);
    }
}

// Of three men level with each other, only the one at the ball (within
// 50) gains by his nearness to it: one a metre off is as dangerous as one
// forty metres off.
TEST_F(OpenPlayDecisionsTest, OnlyTheManAtTheBallGainsThreatByNearness)
{
    Start(5);
    Arrange({{false, 7, 3000, 3000}, {false, 6, 1500, 3750}, {false, 9, 3000, 3030}, {false, 10, 3000, 4000},
             {false, 8, 3000, 7000}});
    m_Engine.PostTick();
    auto threat = [&](int nSlot) { return int(m_pAway->GetThreatRating(Player(false, nSlot)->GetSquadPosition())); };
    EXPECT_EQ(threat(10), threat(8)) << "a metre from the ball against forty";
    // 30 from the ball: 20 before the 0.7 weighting.
    EXPECT_GE(threat(9) - threat(10), 13);
    EXPECT_LE(threat(9) - threat(10), 14);
}

TEST_F(OpenPlayDecisionsTest, ThreatGrowsWithDepthAndNearnessToTheBallAndAMarkerStaysGoalSide)
{
    Start(5);
    // An away forward deep in the home half near the away holder, another
    // far from the ball; home defenders near each.
    Arrange({{false, 7, 2200, 3000}, {false, 9, 1500, 3700}, {false, 10, 4000, 6800},
             {true, 2, 1200, 3500}, {true, 3, 3500, 6500}});
    m_Engine.PostTick();
    const uint8_t byNear = m_pAway->GetThreatRating(Player(false, 9)->GetSquadPosition());
    const uint8_t byFar = m_pAway->GetThreatRating(Player(false, 10)->GetSquadPosition());
    EXPECT_GT(byNear, 40) << "the most advanced man 700 from the ball";
    EXPECT_LT(byFar, byNear);
    // His side has the ball and is nearest it, which makes every man of
    // it more dangerous: the far one is listed too, below the near one.
    EXPECT_EQ(m_pAway->GetThreatBias(), 100);
    ASSERT_GE(m_pAway->GetThreatListLength(), 2);
    ASSERT_GE(m_pAway->GetThreatListLength(), 1);
    EXPECT_EQ(m_pAway->GetSlot(m_pAway->GetThreatListSlot(0)), Player(false, 9));
    // Each is marked by the defender nearest his goal side.
    CMatchPlayer* pMarker = Player(true, 2);
    EXPECT_EQ(pMarker->GetMarkedOpponent(), Player(false, 9));
    EXPECT_EQ(Player(true, 3)->GetMarkedOpponent(), Player(false, 10));
    // Wherever the man goes, the marker's place stays between him and the goal.
    struct Case {
        int32_t x, y;
    } cases[] = {{1500, 3700}, {2500, 1500}, {900, 5200}, {3000, 3750}};
    for (const Case& c : cases) {
        Player(false, 9)->SetPosition(At(c.x, c.y));
        pMarker->OpenPlay().PositionOffBall();
        EXPECT_EQ(pMarker->GetDecision(), DECISION_POSITION_MARK);
        const CVector& t = pMarker->GetTarget();
        EXPECT_LE(Forward(t.x), c.x) << c.x << "," << c.y;
        EXPECT_LE(IntegerRoot(t.SquaredDistance2D(At(c.x, c.y))), 1100) << c.x << "," << c.y;
    }
    // With his own side on the ball he no longer marks.
    Arrange({{true, 5, 6000, 3750}, {false, 9, 1500, 3700}, {true, 2, 1200, 3500}});
    m_Engine.PostTick();
    pMarker->SetMarkedOpponent(Player(false, 9));
    pMarker->OpenPlay().PositionOffBall();
    EXPECT_NE(pMarker->GetDecision(), DECISION_POSITION_MARK);
}

TEST_F(OpenPlayDecisionsTest, TheDefenceStepsUpAsOneLineWithItsLastMan)
{
    Start(6);
    ASSERT_TRUE(m_pHome->AttacksHighEnd());
    // Three home defenders and a midfielder across the pitch; the away side on the ball
    // deep in its own half.
    for (int n : {1, 2, 3}) {
        ASSERT_GE(Player(true, n)->GetSelectedPosition(), 1) << n;
        ASSERT_LE(Player(true, n)->GetSelectedPosition(), 6) << n;
    }
    Arrange({{false, 6, 7000, 3750}, {true, 1, 2000, 1000}, {true, 2, 2300, 3000}, {true, 3, 2400, 4500},
             {true, 4, 2600, 6500}, {false, 9, 3500, 3000}});
    m_Engine.PostTick();
    CMatchPlayer* pLast = m_pHome->GetLastDefender();
    ASSERT_EQ(pLast, Player(true, 1));
    ASSERT_EQ(m_pHome->GetOffsideLine(), 2000);
    pLast->SetBasePosition(CVector(2000, 1000, 0));
    pLast->SetRoamingRadius(1000);
    const int nRating = pLast->OpenPlay().GetLineRating(pLast->GetSelectedPosition());
    // The last man steps up towards the most advanced opponent: 1500 ahead,
    // beyond his radius, by (1000 / 1500 - 0.5) of his share.
    ASSERT_TRUE(pLast->OpenPlay().TryStepWithLine());
    EXPECT_EQ(pLast->GetTarget(), CVector(2000 + int32_t(nRating * 0.01 * 1500 * (1000.0 / 1500 - 0.5)), 1000, 0));
    // With the opponent within his radius he goes half his share of the way.
    Player(false, 9)->SetPosition(CVector(2800, 3000, 0));
    ASSERT_TRUE(pLast->OpenPlay().TryStepWithLine());
    EXPECT_EQ(pLast->GetTarget().x, 2000 + int32_t(nRating * 0.01 * 800 * 0.5));
    // An opponent already beyond the line is left offside: the line holds.
    Player(false, 9)->SetPosition(CVector(1800, 3000, 0));
    EXPECT_FALSE(pLast->OpenPlay().TryStepWithLine());

    // The ball behind the line: the other defenders come level with their
    // last man, each by his and the leader's judgement of the gap.
    pLast->SetPosition(CVector(1500, 1000, 0));
    LooseBallAt(CVector(1000, 3750, 0));
    ASSERT_EQ(m_pHome->GetOffsideLine(), 1000);
    ASSERT_EQ(m_pHome->GetLastDefender(), pLast);
    for (int n : {2, 3}) {
        CMatchPlayer* p = Player(true, n);
        p->SetBasePosition(CVector(1800, p->GetPosition().y, 0));
        p->SetRoamingRadius(1000);
        ASSERT_TRUE(p->OpenPlay().TryStepWithLine()) << n;
        const int r = (nRating + p->OpenPlay().GetLineRating(p->GetSelectedPosition())) / 2;
        EXPECT_EQ(p->GetTarget(), CVector(1800 - int32_t(r * 0.01 * 300), p->GetPosition().y, 0)) << n;
        EXPECT_EQ(p->GetDecision(), DECISION_POSITION_BASE);
    }
    // While the leader stands on the line the others keep their places.
    pLast->SetPosition(CVector(1050, 1000, 0));
    m_Engine.PostTick();
    EXPECT_FALSE(Player(true, 3)->OpenPlay().TryStepWithLine());

    // Their own side on the ball, the last man steps out from his base.
    Arrange({{true, 6, 6000, 3750}, {true, 1, 2000, 1000}});
    m_Engine.PostTick();
    pLast->SetBasePosition(CVector(2000, 1000, 0));
    pLast->SetRoamingRadius(1000);
    ASSERT_TRUE(pLast->OpenPlay().TryStepWithLine());
    EXPECT_EQ(pLast->GetBasePosition().x, 2000 + int32_t(nRating * 0.01 * 1000 * 0.05));
    EXPECT_EQ(pLast->GetTarget(), pLast->GetBasePosition());
    EXPECT_EQ(pLast->GetDecision(), DECISION_POSITION_SPACE);
    // Not from a base beyond halfway, nor without a radius.
    EXPECT_FALSE(pLast->OpenPlay().StepOutWithLine(pLast->GetSelectedPosition(), 5200));
    pLast->SetRoamingRadius(0);
    EXPECT_FALSE(pLast->OpenPlay().StepOutWithLine(pLast->GetSelectedPosition(), 2000));
}

// The back line steps up together as the ball goes away from its goal:
// after its own side's clearance or long ball, or the opponents' pass
// back; never past the ball. A ball coming at it, or its own side's pass,
// leaves the line where it is.
TEST_F(OpenPlayDecisionsTest, TheBackLineStepsUpTogetherAsTheBallGoesAwayFromItsGoal)
{
    Start(6);
    ASSERT_TRUE(m_pHome->AttacksHighEnd());
    int nMidfielder = -1;
    for (int i = 1; i < m_pHome->GetOnPitchCount() && nMidfielder < 0; ++i)
        if (const uint8_t byRole = Player(true, i)->GetSelectedPosition(); byRole >= 7 && byRole <= 11)
            nMidfielder = i;
    ASSERT_GT(nMidfielder, 3);
    struct Case {
        const char* pszName;
        uint8_t byCause;
        bool bHomeTouched;
        int32_t vx, nBallX;
        int32_t nStepTo;  // 0: nobody steps
    } cases[] = {
        {"own clearance", BALLCAUSE_CLEARANCE, true, 1500, 3500, 2500},
        {"own long ball", BALLCAUSE_LONGBALL, true, 1500, 3500, 2500},
        {"their pass back", BALLCAUSE_PASS, false, 1500, 3500, 2500},
        {"not past the ball", BALLCAUSE_CLEARANCE, true, 1500, 2300, 2300},
        {"own clearance coming back", BALLCAUSE_CLEARANCE, true, -1500, 3500, 0},
        {"their pass forward", BALLCAUSE_PASS, false, -1500, 3500, 0},
        {"own pass", BALLCAUSE_PASS, true, 1500, 3500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Arrange({{false, 9, 2600, 3750}, {true, 1, 2000, 1000}, {true, 2, 2200, 3000}, {true, 3, 2250, 4500},
                 {true, nMidfielder, 2100, 6000}});
        m_pBall->StartBallInfo(c.byCause, c.bHomeTouched ? Player(true, 1) : Player(false, 9));
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(c.nBallX, 3750, 0, false);
        m_pBall->SetVelocity(CVector(c.vx, 0, 0));
        ASSERT_EQ(m_pHome->GetOffsideLine(), 2000);
        for (int n : {1, 2, 3}) {
            CMatchPlayer* p = Player(true, n);
            const int32_t y = p->GetPosition().y;
            EXPECT_EQ(p->OpenPlay().TryStepUpWithLine(), c.nStepTo != 0) << n;
            if (c.nStepTo != 0) {
                EXPECT_EQ(p->GetTarget(), CVector(c.nStepTo, y, 0)) << n;
                EXPECT_EQ(p->GetDecision(), DECISION_POSITION_BASE) << n;
            }
        }
        EXPECT_FALSE(Player(true, nMidfielder)->OpenPlay().TryStepUpWithLine())
            << "a midfielder is no part of the line";
    }
    // A defender already level with the step stays where he is.
    Arrange({{false, 9, 2600, 3750}, {true, 1, 2000, 1000}, {true, 2, 2600, 3000}});
    m_pBall->StartBallInfo(BALLCAUSE_CLEARANCE, Player(true, 1));
    m_pBall->SetPossessor(nullptr);
    m_pBall->SetPosition(3500, 3750, 0, false);
    m_pBall->SetVelocity(CVector(1500, 0, 0));
    EXPECT_TRUE(Player(true, 1)->OpenPlay().TryStepUpWithLine());
    EXPECT_FALSE(Player(true, 2)->OpenPlay().TryStepUpWithLine());
}

// A defender still beyond the touch line after his own throw-in steps up
// with the line onto the pitch, not on along the line outside it.
TEST_F(OpenPlayDecisionsTest, ADefenderBeyondTheTouchLineStepsUpOntoThePitch)
{
    Start(6);
    struct Case {
        const char* pszName;
        int32_t y, nTargetY;
    } cases[] = {
        {"beyond the near touch line", -120, 100},
        {"beyond the far touch line", PITCH_WIDTH + 120, PITCH_WIDTH - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Arrange({{false, 9, 2600, 3750}, {true, 1, 2000, c.y}, {true, 2, 2200, 3000}});
        m_pBall->StartBallInfo(BALLCAUSE_CLEARANCE, Player(true, 1));
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(At(3500, 3750).x, 3750, 0, false);
        m_pBall->SetVelocity(CVector(Forward(1500) - Forward(0), 0, 0));
        ASSERT_TRUE(Player(true, 1)->OpenPlay().TryStepUpWithLine());
        EXPECT_EQ(Player(true, 1)->GetTarget(), At(2500, c.nTargetY));
    }
}

TEST_F(OpenPlayDecisionsTest, OffTheBallHeTakesHisPlaceByTheZoneHeStandsIn)
{
    Start(7);
    Arrange({{true, 6, 5000, 3750}, {true, 9, 8000, 3750}, {true, 10, 8000, 500}, {true, 8, 6500, 1000},
             {true, 7, 5000, 9000}});
    CVector theirGoal;
    m_pAway->GetGoalPosition(theirGoal);
    struct Case {
        int nSlot;
        uint8_t byDecision;
        bool bGoal;
    } cases[] = {
        {9, DECISION_POSITION_SHOT, true},   // in front of their goal
        {10, DECISION_POSITION_CROSS, true}, // out on the wing
        {8, DECISION_POSITION_SPACE, false}, // midfield: his place
        {7, DECISION_POSITION_BASE, false},  // off the pitch: back to his place
    };
    for (const Case& c : cases) {
        CMatchPlayer* p = Player(true, c.nSlot);
        p->SetMarkedOpponent(nullptr);
        p->OpenPlay().PositionOffBall();
        EXPECT_EQ(p->GetDecision(), c.byDecision) << c.nSlot;
        EXPECT_EQ(p->GetTarget(), c.bGoal ? theirGoal : p->GetBasePosition()) << c.nSlot;
    }
}

// A forward near the opponents' line runs in behind it while a team-mate
// on the ball looks upfield with time to play it through: not from far off
// the line, not once beyond it, not while a man is on the passer.
TEST_F(OpenPlayDecisionsTest, AForwardNearTheLineRunsInBehindWhileThePasserHasTime)
{
    Start(3);
    const int32_t nLine = 8000;
    struct Case {
        const char* pszName;
        int32_t nForward;
        bool bPressed;
        bool bRuns;
    } cases[] = {
        {"7 m onside", 7300, false, true},
        {"15 m onside", 6500, false, false},
        {"beyond the line", 8200, false, false},
        {"the passer closed down", 7300, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<PLACE> places = {
            {true, 6, 4000, 3750}, {true, 10, c.nForward, 3000}, {false, 2, nLine, 2000}, {false, 0, 9950, 3750}};
        if (c.bPressed)
            places.push_back({false, 7, 4250, 3750});
        Arrange(places);
        ASSERT_EQ(m_pAway->GetOffsideLine(), At(nLine, 0).x);
        CMatchPlayer& passer = *Player(true, 6);
        passer.SetFacing(float(m_pHome->AttacksHighEnd() ? kPi / 2 : -kPi / 2));
        passer.Decisions().UpdatePressure();
        CMatchPlayer& forward = *Player(true, 10);
        ASSERT_GE(forward.GetSelectedPosition(), PLAYER_ROLE_FIRST_ATTACKER);
        forward.SetMarkedOpponent(nullptr);
        EXPECT_EQ(forward.OpenPlay().TryRunInBehind(), c.bRuns);
        if (c.bRuns) {
            // 10 m beyond the line, but no nearer the goal line than the penalty spot.
            EXPECT_EQ(forward.GetTarget(), At(std::min(nLine + 1000, PITCH_LENGTH - 1100), 3000));
            EXPECT_EQ(forward.GetDecision(), DECISION_POSITION_BASE);
        }
    }
    // Two metres onside a sprint would carry him beyond the line before the
    // pass: a sharp forward holds his run there, a poor one goes.
    for (const bool bSharp : {true, false}) {
        SCOPED_TRACE(bSharp ? "sharp" : "poor");
        m_Engine.EndGame();
        Start(3);
        SetAttributes(Player(true, 10)->GetRecord(), {{PLAYER_ATTRIBUTE_INTELLIGENCE, uint16_t(bSharp ? 9900 : 0)}});
        m_Engine.EndGame();
        Start(3);
        Arrange(
            {{true, 6, 4000, 3750}, {true, 10, nLine - 200, 3000}, {false, 2, nLine, 2000}, {false, 0, 9950, 3750}});
        Player(true, 6)->SetFacing(float(m_pHome->AttacksHighEnd() ? kPi / 2 : -kPi / 2));
        Player(true, 6)->Decisions().UpdatePressure();
        EXPECT_EQ(Player(true, 10)->OpenPlay().TryRunInBehind(), !bSharp);
    }
}

TEST_F(OpenPlayDecisionsTest, OnTheBallHeDribblesForwardUnlessAKickRatesHigher)
{
    Start(8);
    // Alone on the wing of his own third with nobody to pass to, and too
    // far from his goal to clear it: he dribbles on.
    Arrange({{true, 6, 2900, 800}});
    CMatchPlayer* p = Player(true, 6);
    for (int i = 0; i < 20; ++i) {
        p->SetDecision(DECISION_POSITION_BASE);
        p->OpenPlay().MakeWithBallDecision();
        ASSERT_EQ(p->GetDecision(), DECISION_POSITION_SPACE);
        const int32_t nAhead = Forward(p->GetTarget().x) - 2900;
        EXPECT_GE(nAhead, 0);
        EXPECT_LT(nAhead, 700);
        EXPECT_LE(std::abs(p->GetTarget().y - 800), 700);
    }
    // The dribble keeps its point for three seconds.
    const CVector kept = p->GetTarget();
    p->OpenPlay().MakeWithBallDecision();
    EXPECT_EQ(p->GetTarget(), kept);
    // Through on goal he shoots.
    Arrange({{true, 9, 8600, 3750}, {false, 0, 9950, 3750}});
    Player(true, 9)->OpenPlay().MakeOpenPlayDecision();
    EXPECT_EQ(Player(true, 9)->GetDecision(), DECISION_SHOOT);
}

TEST_F(OpenPlayDecisionsTest, TwentyMetresOutHeShootsOnlyWhenTheShotWouldGoNow)
{
    // In front of goal, the goalkeeper on his line: from 25 m the shot rates
    // above any pass but, alone, he carries the ball nearer; from 20 m, with
    // a clear way, it goes, and from 25 m too with a man at his heels behind
    // him, who is in the way of nothing, unless a safe pass finds a
    // team-mate free nearer goal. A challenge hurries it only inside the
    // penalty area.
    // A defender far out on the other side keeps the offside line deep.
    struct Case {
        const char* pszWhat;
        int32_t x;        // where he has the ball
        bool bFreeMate;   // a team-mate free 10 m out on the left
        bool bPressed;    // an opponent at his heels
        uint8_t byDecision;
    } cases[] = {
        {"25 m out a free team-mate nearer goal gets the ball", 7500, true, false, DECISION_PASS},
        {"25 m out alone he carries the ball on at the goal", 7500, false, false, DECISION_POSITION_SPACE},
        {"pressed from behind 25 m out with a clear way he shoots", 7500, false, true, DECISION_SHOOT},
        {"20 m out with a clear way he shoots", 8000, false, false, DECISION_SHOOT},
        // His chance from 20 m gives way to the safe pass to the man free 10 m out.
        {"20 m out a free team-mate nearer goal gets the ball", 8000, true, false, DECISION_PASS},
        {"pressed in the area he shoots at once", 8500, true, true, DECISION_SHOOT},
    };
    Start(9);
    for (const Case& c : cases) {
        std::vector<PLACE> places = {{true, 9, c.x, 3750}, {false, 0, 9950, 3750}, {false, 4, 9300, 5800}};
        if (c.bFreeMate)
            places.push_back({true, 10, 9000, 2500});
        if (c.bPressed)
            places.push_back({false, 6, c.x - 100, 3600});
        Arrange(places);
        CMatchPlayer* p = Player(true, 9);
        p->SetDecision(DECISION_POSITION_BASE);
        p->Decisions().UpdatePressure();
        if (c.bPressed) {
            ASSERT_EQ(p->GetOnBallPressure(), 3) << c.pszWhat;
        }
        p->OpenPlay().MakeOpenPlayDecision();
        EXPECT_EQ(p->GetDecision(), c.byDecision) << c.pszWhat;
        if (c.byDecision == DECISION_PASS) {
            EXPECT_EQ(p->GetDecisionPartner(), Player(true, 10)) << c.pszWhat;
        }
        if (c.byDecision == DECISION_POSITION_SPACE) {
            // Towards one of the shot's aim points.
            EXPECT_EQ(p->GetTarget().x, At(10000, 0).x) << c.pszWhat;
            EXPECT_LE(std::abs(p->GetTarget().y - 3750), 240) << c.pszWhat;
        }
        // Whatever he chose may go now, or he still has the ball at his feet.
        if (c.byDecision == DECISION_SHOOT) {
            EXPECT_GT(p->GetKickSafety(), p->Touches().GetKickTriggerRating(DECISION_SHOOT, p->GetOnBallPressure()))
                << c.pszWhat;
        }
    }
}

// Pressed in the area with nobody else near, he shoots at once; with a
// team-mate free a few strides away whom a pass reaches safely, the half
// chance gives way to the pass that keeps the ball near their goal.
TEST_F(OpenPlayDecisionsTest, PressedInTheAreaHeLaysAHalfChanceOffToAFreeTeamMate)
{
    Start(9);
    for (const bool bMate : {false, true}) {
        SCOPED_TRACE(bMate ? "a team-mate free" : "alone");
        std::vector<PLACE> places = {
            {true, 9, 8500, 3750}, {false, 0, 9950, 3750}, {false, 4, 9300, 5800}, {false, 6, 8400, 3600}};
        if (bMate)
            places.push_back({true, 10, 8700, 5000});
        Arrange(places);
        CMatchPlayer* p = Player(true, 9);
        p->SetDecision(DECISION_POSITION_BASE);
        p->Decisions().UpdatePressure();
        p->OpenPlay().MakeOpenPlayDecision();
        EXPECT_EQ(p->GetDecision(), bMate ? DECISION_PASS : DECISION_SHOOT);
        if (bMate) {
            EXPECT_EQ(p->GetDecisionPartner(), Player(true, 10));
        }
    }
}

// With a man on the ball 20 m out, the two defenders near their goal who
// stand nearest his way to its centre step across into it, between him and
// the goal; a third further off it, one beyond 25 m and the two chasers do
// not. Nobody does so while the ball is further out.
TEST_F(OpenPlayDecisionsTest, NearTheirGoalTheTwoMenNearestTheShotsWayStepIntoIt)
{
    Start(10);
    Arrange({{false, 9, 2000, 3750}, {true, 6, 2200, 3750}, {true, 3, 1000, 3650}, {true, 4, 1400, 4400},
             {true, 5, 1600, 2900}, {true, 2, 500, 6000}, {true, 7, 3000, 4400}});
    m_Engine.PostTick();
    ASSERT_EQ(m_pHome->GetBallChaser(), Player(true, 6));
    ASSERT_EQ(m_pHome->GetSupportChaser(), Player(true, 3));
    struct Case {
        int nSlot;
        bool bSteps;
        int32_t nForward;  // where he is sent, on the way to the goal's centre
    };
    for (const Case& c : {Case{4, true, 1400}, Case{5, true, 1600}, Case{2, false, 0}, Case{7, false, 0},
                          Case{6, false, 0}, Case{3, false, 0}}) {
        CMatchPlayer* p = Player(true, c.nSlot);
        p->SetDecision(DECISION_POSITION_SPACE);
        EXPECT_EQ(p->OpenPlay().TryBlockShotLane(), c.bSteps) << c.nSlot;
        if (c.bSteps) {
            EXPECT_EQ(p->GetTarget(), At(c.nForward, 3750)) << c.nSlot;
            EXPECT_EQ(p->GetDecision(), DECISION_POSITION_BASE) << c.nSlot;
        }
    }
    // Nearer the shooter than a stride, he stands a stride off his foot.
    // (Another closes the man down.)
    Player(true, 4)->SetPosition(At(1800, 3800));
    m_Engine.PostTick();
    Player(true, 4)->SetBallChaser(false);
    ASSERT_NE(m_pHome->GetSupportChaser(), Player(true, 4));
    ASSERT_TRUE(Player(true, 4)->OpenPlay().TryBlockShotLane());
    EXPECT_EQ(Player(true, 4)->GetTarget(), At(1700, 3750));
    // Out beyond 25 m nobody leaves his place for it.
    Arrange({{false, 9, 2700, 3750}, {true, 6, 2900, 3750}, {true, 4, 1400, 4400}, {true, 5, 1600, 2900}});
    EXPECT_FALSE(Player(true, 4)->OpenPlay().TryBlockShotLane());
    EXPECT_FALSE(Player(true, 5)->OpenPlay().TryBlockShotLane());
}

TEST_F(OpenPlayDecisionsTest, ABallFlyingAtTheGoalAlarmsItsSideAndSendsTheGoalkeeper)
{
    Start(9);
    Arrange({{false, 9, 1800, 3750}, {true, 0, 100, 3750}, {true, 4, 3000, 1000}});
    struct Case {
        const char* name;
        CVector velocity;
        bool bShot, bAlarm;
    } cases[] = {
        {"on target", {-2000, 100, 100}, false, true},
        {"wide", {-2000, 1500, 100}, false, false},
        {"over the bar", {-2000, 0, 900}, false, false},
        {"too slow to arrive within two seconds", {-500, 0, 0}, false, false},
        {"a shot of theirs going wide", {-2000, 1500, 100}, true, true},
        {"a slow shot of theirs", {-500, 0, 0}, true, true},
        {"a shot of theirs going away from the goal", {2000, 300, 100}, true, false},
        {"a shot of theirs rolling along the goal line", {0, 800, 0}, true, false},
    };
    CMatchPlayer& keeper = *Player(true, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBall->SetPossessor(nullptr);
        m_pBall->StartBallInfo(c.bShot ? BALLCAUSE_SHOT : BALLCAUSE_PASS, Player(false, 9));
        m_pBall->SetPosition(1800, 3750, 20, false);
        m_pBall->SetVelocity(c.velocity);
        m_pBall->UpdatePrediction();
        m_Engine.PostTick();
        EXPECT_EQ(m_pHome->HasShotAlarm(), c.bAlarm);
        EXPECT_FALSE(m_pAway->HasShotAlarm());
        if (c.bAlarm) {
            keeper.SetBallChaser(false);
            EXPECT_TRUE(keeper.Goalkeeper().ShouldKeeperGoForBall());
        }
    }
}

TEST_F(OpenPlayDecisionsTest, TheSideNearerTheBallPushesOnTowardsItsPlacesWithTheBallButStaysOnside)
{
    Start(3);
    for (bool bHomeOnBall : {true, false}) {
        // The man on the ball at the centre spot, nobody of the other side
        // within 1000 of it; the other side's outfield men all on a line
        // 1000 behind halfway (their offside line).
        Arrange({{bHomeOnBall, 9, 5000, 3750}});
        CMatchClub* pOn = Club(bHomeOnBall);
        CMatchClub* pOff = Club(!bHomeOnBall);
        const int32_t nLine = bHomeOnBall ? 6000 : 4000;  // forward, as the home side sees it
        for (int i = 1; i < pOff->GetOnPitchCount(); ++i)
            pOff->GetSlot(i)->SetPosition(At(nLine, 300 + 600 * i));
        m_Engine.PostTick();
        EXPECT_EQ(pOn->GetThreatBias(), 100) << bHomeOnBall;
        EXPECT_EQ(pOff->GetThreatBias(), 0) << bHomeOnBall;
        const auto ahead = [&](const CMatchClub* pClub, const CVector& p) {
            return pClub->AttacksHighEnd() ? p.x : PITCH_LENGTH - p.x;
        };
        // His defenders step up from their places without the ball to
        // those with it; its forwards wait onside, 400 (and 50) short of the
        // other side's line.
        CMatchPlayer* pBack = pOn->GetSlot(2);
        CMatchPlayer* pForward = pOn->GetSlot(10);
        ASSERT_TRUE(pBack->IsFormationInterpolated());
        for (CMatchPlayer* p : {pBack, pForward})
            p->MakeDecision();
        EXPECT_GT(ahead(pOn, pBack->GetBasePosition()), ahead(pOn, pBack->SetPieces().GetFormationPlace(0)) + 300)
            << bHomeOnBall;
        EXPECT_NEAR(ahead(pOn, pBack->GetBasePosition()), ahead(pOn, pBack->SetPieces().GetFormationPlace(100)), 100);
        const int32_t nOffLine = pOff->GetOffsideLine();
        EXPECT_EQ(nOffLine, At(nLine, 0).x);
        EXPECT_EQ(ahead(pOn, pForward->GetBasePosition()), ahead(pOn, CVector(nOffLine, 0, 0)) - 450) << bHomeOnBall;
        // The other side keeps to its places without the ball.
        CMatchPlayer* pOther = pOff->GetSlot(2);
        pOther->MakeDecision();
        EXPECT_EQ(pOther->GetBasePosition(), pOther->SetPieces().GetFormationPlace(0)) << bHomeOnBall;
    }
}

}  // namespace
