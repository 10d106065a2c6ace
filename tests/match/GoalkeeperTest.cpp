// The goalkeeper in open play: his place on the line from the ball to the
// centre of his goal, deeper while the opponents have the ball; coming for
// a loose ball only when he is clearly first to it; closing down an
// attacker who comes near; and with the ball in his hands holding on while
// opponents crowd him, then letting it go before his time is up.
#include "FootballerFixture.h"
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayerKicking.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class GoalkeeperTest : public FootballerFixture {
protected:
    // Distance along x from the goal the player defends.
    static int32_t FromOwnGoal(const CMatchPlayer& p, const CVector& point)
    {
        return p.GetClub()->AttacksHighEnd() ? point.x : PITCH_LENGTH - point.x;
    }
};

TEST_F(GoalkeeperTest, HeStandsOnTheLineFromTheBallToHisGoalDeeperWhenTheyHaveIt)
{
    Start(2);
    // For the home goalkeeper: x of the ball from his goal, who has it.
    struct Case {
        const char* name;
        int32_t nBallForward, nBallY;
        bool bOpponentsBall;
        int32_t nDepth, y;  // his place: depth from his line, and y
    } cases[] = {
        {"the ball at 2500 with his own side", 2500, 3750, false, 825, 3750},
        {"the ball at 2500 with the opponents", 2500, 3750, true, 275, 3750},
        {"the ball in the other half", 7000, 1000, true, 825, 3750},
        {"a ball out on the wing puts him at the near post", 1500, 7000, true, 165, 4016},
        {"a ball wide on the other wing", 2000, 500, false, 660, 3484},
        {"the ball on his goal line beside the post", 0, 3900, true, 0, 3900},
    };
    for (const bool bHome : {true, false}) {
        CMatchPlayer& keeper = *Player(bHome, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bHome ? ", home" : ", away"));
            // The holder: one of the keeper's side, or one of the others.
            const bool bHolderHome = bHome != c.bOpponentsBall;
            const int32_t nForward = bHome ? c.nBallForward : PITCH_LENGTH - c.nBallForward;
            Arrange({{bHolderHome, 6, nForward, c.nBallY}, {bHome, 0, bHome ? 300 : 9700, 3750}});
            ASSERT_EQ(m_Engine.GetClubInPossession(), Club(bHolderHome));
            keeper.Goalkeeper().PositionInGoal(m_pBall->GetPosition());
            EXPECT_EQ(keeper.GetDecision(), DECISION_POSITION_BASE);
            EXPECT_EQ(FromOwnGoal(keeper, keeper.GetTarget()), c.nDepth);
            EXPECT_EQ(keeper.GetTarget().y, c.y);
        }
    }
}

// Near his place he steps into it still facing the ball, one step scaled
// to the distance (at most twice its length); from further off he leaves
// it to the ordinary turn and run. Standing in his place he holds his pose
// ready instead of idling through a long animation.
TEST_F(GoalkeeperTest, NearHisPlaceHeStepsIntoItFacingTheBall)
{
    Start(2);
    CMatchPlayer& keeper = *Player(true, 0);
    constexpr double kQuarter = 3.14159265358979323846 / 4;
    struct Case {
        const char* name;
        int32_t nForward, y;  // where he stands; his place is 825 out on the goal centre
        bool bSteps;
        int32_t nLeftOver;  // how far from his place the step leaves him
    } cases[] = {
        {"a sidestep off", 825, 3750 - 80, true, 0},
        {"three sidesteps off: he takes a double one", 825, 3750 + 250, true, 140},
        {"two metres too far out: he jogs back facing the play", 825 + 200, 3750, true, 0},
        {"on his place", 825, 3750 + 30, false, 0},
        {"five metres off: he turns and runs", 825, 3750 - 500, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{true, 6, 2500, 3750}, {true, 0, c.nForward, c.y}, {false, 9, 6000, 3000}});
        keeper.CancelPendingAnimation();
        keeper.SetAction(ACTION_NOTHING);
        const float fBall = float(keeper.GetPosition().GetAngleTo(m_pBall->GetPosition()));
        keeper.SetFacing(fBall);
        keeper.Goalkeeper().MakeGoalkeeperDecision();
        ASSERT_EQ(FromOwnGoal(keeper, keeper.GetTarget()), 825);
        ASSERT_EQ(keeper.IsRequestPending(), c.bSteps);
        if (!c.bSteps)
            continue;
        EXPECT_EQ(keeper.GetAction(), ACTION_STOPPING);
        ANIMATIONREQUEST request = keeper.GetRequest();
        EXPECT_LE(std::fabs(WrapAngle(request.startHeading - fBall)), kQuarter + 0.01);
        keeper.GetModel()->PredictAnimationEnd(&request);
        const CVector end(int32_t(request.x), int32_t(request.y), 0);
        EXPECT_NEAR(std::sqrt(double(end.SquaredDistance2D(keeper.GetTarget()))), c.nLeftOver, 15);
    }
    // In his place he keeps the ready pose, which lasts a frame or two.
    keeper.ChooseIdleAnimation(MOVETYPE_STAND);
    EXPECT_EQ(keeper.GetRequest().animation,
              CMatchPerson::GetAnimationLibrary().GetMoveType(MOVETYPE_STAND)->wTemplate);
}

TEST_F(GoalkeeperTest, HeComesForALooseBallOnlyWhenHeIsClearlyFirstToIt)
{
    Start(4);
    CMatchPlayer& keeper = *Player(true, 0);
    struct Case {
        const char* name;
        int32_t nKeeper, nMate, nOpponent;  // distances from their goal of each to the ball at 1400
        bool bComes;
    } cases[] = {
        {"nobody near but him", 500, 5000, 5000, true},
        {"an opponent nearly as near", 500, 5000, 1950, false},
        {"a team-mate nearer", 500, 1300, 5000, false},
        {"he is nearer by far", 1000, 3000, 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{true, 6, 200, 200}, {true, 0, c.nKeeper, 3750}, {true, 4, c.nMate, 3750},
                 {false, 9, c.nOpponent, 3750}});
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(At(1400, 3750).x, 3750, 0, false);
        m_pBall->SetVelocity(CVector());
        m_pBall->Update(70, m_Engine.GetEngineClock());  // it lies still
        Player(true, 6)->SetPosition(At(8000, 200));
        m_Engine.PostTick();  // the ball distances
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        ASSERT_EQ(m_pBall->GetHolder(), nullptr);
        // The nearness rule alone: his club has not sent him for the ball.
        keeper.SetBallChaser(false);
        EXPECT_EQ(keeper.Goalkeeper().ShouldKeeperGoForBall(), c.bComes);
        keeper.Goalkeeper().MakeGoalkeeperDecision();
        if (c.bComes) {
            EXPECT_TRUE(keeper.IsGoingForBall());
            EXPECT_EQ(keeper.GetDecision(), DECISION_POSITION_BASE);
            EXPECT_EQ(keeper.GetTarget().x, m_pBall->GetPosition().x);
        } else {
            // The ball is close: he covers the goal between it and the goal centre.
            EXPECT_EQ(keeper.GetDecision(), DECISION_PROTECT_GOAL);
            EXPECT_LE(FromOwnGoal(keeper, keeper.GetTarget()), 1400);
            EXPECT_NEAR(keeper.GetTarget().y, 3750, 1);
        }
    }
}

// Covering his goal from a ball coming in from one side while he stands at
// the other post, he steps across on his side of the goal line: the line
// from the ball through the goal centre runs on behind the goal, and
// following it took him behind the net.
TEST_F(GoalkeeperTest, CoveringHisGoalHeStaysOnHisSideOfTheGoalLine)
{
    Start(4);
    struct Case {
        const char* name;
        int32_t nKeeperForward, nKeeperY;
        int32_t nBallForward, nBallY;
    } cases[] = {
        {"he at the far post, the ball wide on the right", 25, 4205, 1700, 2400},
        {"he at the far post, the ball wide on the left", 25, 3295, 1700, 5100},
        {"he off his line, the ball straight in front", 300, 3750, 1700, 3750},
    };
    for (const bool bHome : {true, false}) {
        CMatchPlayer& keeper = *Player(bHome, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bHome ? ", home" : ", away"));
            const auto forward = [&](int32_t n) { return bHome ? n : PITCH_LENGTH - n; };
            Arrange(
                {{!bHome, 9, forward(c.nBallForward), c.nBallY}, {bHome, 0, forward(c.nKeeperForward), c.nKeeperY}});
            m_Engine.SetMatchEvent(MATCHEVENT_NONE);
            keeper.Goalkeeper().ProtectGoal();
            ASSERT_EQ(keeper.GetDecision(), DECISION_PROTECT_GOAL);
            EXPECT_GE(FromOwnGoal(keeper, keeper.GetTarget()), 0) << "behind his goal line";
            EXPECT_LT(FromOwnGoal(keeper, keeper.GetTarget()), c.nBallForward);
        }
    }
}

TEST_F(GoalkeeperTest, HeLeavesALooseBallBeyondHisRangeToHisTeamMates)
{
    Start(4);
    CMatchPlayer& keeper = *Player(true, 0);
    for (const int32_t nBall : {CMatchPlayer::kKeeperRange - 500, CMatchPlayer::kKeeperRange + 700}) {
        SCOPED_TRACE(nBall);
        const bool bInRange = nBall <= CMatchPlayer::kKeeperRange;
        Arrange({{true, 0, nBall - 300, 3750}, {false, 9, nBall + 4000, 3750}});
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(At(nBall, 3750).x, 3750, 0, false);
        m_pBall->SetVelocity(CVector());
        m_pBall->Update(70, m_Engine.GetEngineClock());
        m_Engine.PostTick();
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        if (!bInRange) {
            EXPECT_FALSE(keeper.IsBallChaser()) << "his club sent him up the pitch";
        }
        // Even sent for it, he goes only within his range.
        keeper.SetBallChaser(true);
        EXPECT_EQ(keeper.Goalkeeper().ShouldKeeperGoForBall(), bInRange);
    }
}

// A high ball of the opponents dropping into his goal area is his: he comes
// for it whoever stands nearer. Not one dropping further out, wide of his
// goal, played by his own side, or rolling along the ground.
TEST_F(GoalkeeperTest, HeComesForTheirHighBallDroppingIntoHisGoalArea)
{
    Start(4);
    CMatchPlayer& keeper = *Player(true, 0);
    struct Case {
        const char* name;
        int32_t nLandX, nLandY;  // forward distance from his goal line, y
        bool bTheirs, bLofted, bComes;
    } cases[] = {
        {"their cross into the goal area", 500, 3500, true, true, true},
        {"their cross to the penalty spot", 1100, 3750, true, true, false},
        {"their cross beyond the far post", 500, 5300, true, true, false},
        {"his own side's ball into the goal area", 500, 3500, false, true, false},
        {"their ball rolled across the goal area", 500, 3500, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{true, 6, 200, 200}, {true, 0, 300, 3750}, {true, 4, 700, 3300}, {false, 9, 1600, 1500}});
        Player(true, 6)->SetPosition(At(8000, 200));
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(At(1800, 800).x, 800, c.bLofted ? 100 : 0, false);
        m_pBall->SetVelocity(CVector());
        const CVector land = At(c.nLandX, c.nLandY);
        // Lofted, it rises at 8 m/s from 1 m up and comes down some 1.75 s later.
        CVector v = m_pBall->GetVelocityTo(land, c.bLofted ? 1.75f : 1.0f);
        v.z = c.bLofted ? 800 : 0;
        m_pBall->SetVelocity(v);
        m_pBall->StartBallInfo(BALLCAUSE_CROSS, Player(!c.bTheirs, c.bTheirs ? 9 : 4));
        m_pBall->UpdatePrediction();
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        keeper.SetBallChaser(false);
        ASSERT_EQ(m_pBall->IsHighBall(), c.bLofted);
        if (c.bLofted) {
            ASSERT_NEAR(m_pBall->GetLandingPoint().x, land.x, 200);
            ASSERT_NEAR(m_pBall->GetLandingPoint().y, land.y, 200);
        }
        EXPECT_EQ(keeper.Goalkeeper().IsKeepersHighBall(), c.bComes);
        if (c.bComes) {
            EXPECT_TRUE(keeper.Goalkeeper().ShouldKeeperGoForBall());
        }
    }
}

// An overhit ball of the opponents running out over his goal line well
// wide of his goal he leaves for the goal kick, even sent for it; not one
// running in between the posts, nor his own side's.
TEST_F(GoalkeeperTest, HeLeavesTheirBallRunningOutWideOfHisGoal)
{
    Start(4);
    CMatchPlayer& keeper = *Player(true, 0);
    struct Case {
        const char* name;
        int32_t y;  // where it would cross his goal line
        bool bTheirs, bLeaves;
    } cases[] = {
        {"their cross three metres wide", 3750 + 416 + 300, true, true},
        {"their cross at the middle of his goal", 3750, true, false},
        {"his own side's ball three metres wide", 3750 + 416 + 300, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{true, 6, 200, 200}, {true, 0, 300, 3750}, {false, 9, 1900, 1500}, {true, 4, 1800, 6000}});
        Player(true, 6)->SetPosition(At(8000, 200));
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(At(1500, 1500).x, 1500, 0, false);
        m_pBall->SetVelocity(m_pBall->GetVelocityTo(At(0, c.y), 1.0f));
        m_pBall->StartBallInfo(BALLCAUSE_CROSS, Player(!c.bTheirs, c.bTheirs ? 9 : 4));
        m_pBall->UpdatePrediction();
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        EXPECT_EQ(keeper.Goalkeeper().LetsBallRunOut(), c.bLeaves);
        keeper.SetBallChaser(true);
        keeper.Goalkeeper().MakeGoalkeeperDecision();
        EXPECT_EQ(keeper.IsGoingForBall(), !c.bLeaves);
    }
}

// A shot he reads as passing well wide of his posts or over his bar he lets
// go: he neither goes for it nor tries a save. One on target, one only just
// wide, his own side's ball and one that dies before the line he still plays.
TEST_F(GoalkeeperTest, HeLetsAShotGoThatHeReadsAsPassingClearOfHisGoal)
{
    Start(4);
    CMatchPlayer& keeper = *Player(true, 0);
    struct Case {
        const char* name;
        int32_t y, z;     // where it would cross his goal line
        float fSeconds;   // and when
        bool bTheirs, bLetsGo;
    } cases[] = {
        {"three metres wide of a post", 3750 + 416 + 300, 0, 0.9f, true, true},
        {"five metres wide of the other post", 3750 - 416 - 500, 0, 0.9f, true, true},
        {"well over the bar", 3750, 450, 0.9f, true, true},
        {"at the middle of his goal", 3750, 0, 0.9f, true, false},
        {"just inside a post", 3750 + 400, 0, 0.9f, true, false},
        {"his own side's ball going wide", 3750 + 416 + 300, 0, 0.9f, false, false},
        {"rolling wide too slowly to get there", 3750 + 416 + 300, 0, 6.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{true, 6, 200, 200}, {true, 0, 300, 3750}, {false, 9, 1900, 3000}, {true, 4, 1800, 6000}});
        Player(true, 6)->SetPosition(At(8000, 200));
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(At(1800, 3300).x, 3300, 0, false);
        m_pBall->SetVelocity(CVector());
        const CVector line = At(0, c.y);
        m_pBall->SetVelocity(m_pBall->GetVelocityTo(CVector(line.x, line.y, c.z), c.fSeconds));
        m_pBall->StartBallInfo(BALLCAUSE_SHOT, Player(!c.bTheirs, c.bTheirs ? 9 : 4));
        m_pBall->UpdatePrediction();
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        EXPECT_EQ(keeper.Goalkeeper().LetsShotGo(), c.bLetsGo);
        if (c.bLetsGo) {
            EXPECT_FALSE(keeper.Kicking().TrySavingBall(50));
            keeper.SetBallChaser(true);
            keeper.Goalkeeper().MakeGoalkeeperDecision();
            EXPECT_FALSE(keeper.IsGoingForBall());
        }
    }
}

// He misreads where a shot passes by up to a centimetre for each point his
// handling falls short of 100: a ball going 30 beyond a ball's breadth clear
// of his post a fine keeper always leaves, a poor one goes for now and then.
TEST_F(GoalkeeperTest, APoorKeeperMisreadsWhereAShotPassesMoreOften)
{
    double aLeft[2] = {};
    for (const bool bFine : {true, false}) {
        Start(6);
        // Every keeper of the squad made poor, since selection would pick
        // another in his place.
        CPlayerDatabase* pKeeper = Player(true, 0)->GetRecord();
        for (CPlayerDatabase* p : pKeeper->m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (p == pKeeper || (!bFine && p->m_byPosition == pKeeper->m_byPosition))
                SetAttributes(p, {{PLAYER_ATTRIBUTE_HANDLING, uint16_t(bFine ? 9900 : 1000)}});
        m_Engine.EndGame();
        Start(6);
        CMatchPlayer& keeper = *Player(true, 0);
        const int nHandling = keeper.GetRating(RATING_HANDLING_IN_PLAY);
        if (bFine) {
            ASSERT_GE(nHandling, 81);
        } else {
            ASSERT_LE(nHandling, 40);
        }
        int nLeft = 0;
        constexpr int kShots = 200;
        for (int i = 0; i < kShots; ++i) {
            Arrange({{true, 6, 200, 200}, {true, 0, 300, 3750}, {false, 9, 1900, 3000}});
            m_pBall->SetPossessor(nullptr);
            m_pBall->SetPosition(At(1800, 3300).x, 3300, 0, false);
            m_pBall->SetVelocity(CVector());
            // Between two shots the ball was played by his own side.
            m_pBall->StartBallInfo(BALLCAUSE_PASS, Player(true, 6));
            EXPECT_FALSE(keeper.Goalkeeper().LetsShotGo()) << "no shot on its way";
            const CVector line = At(0, GOAL_CENTRE_Y + GOAL_MOUTH_HALF_WIDTH + 30);
            m_pBall->SetVelocity(m_pBall->GetVelocityTo(line, 0.9f));
            m_pBall->StartBallInfo(BALLCAUSE_SHOT, Player(false, 9));
            m_pBall->UpdatePrediction();
            m_Engine.SetMatchEvent(MATCHEVENT_NONE);
            nLeft += keeper.Goalkeeper().LetsShotGo() ? 1 : 0;
        }
        aLeft[bFine] = double(nLeft) / kShots;
        m_Engine.EndGame();
    }
    EXPECT_EQ(aLeft[1], 1.0) << "the fine keeper";
    EXPECT_GT(aLeft[0], 0.3) << "the poor keeper";
    EXPECT_LT(aLeft[0], 0.95) << "the poor keeper";
}

TEST_F(GoalkeeperTest, CaughtUpThePitchHeGoesBackRatherThanCoveringFromThere)
{
    Start(4);
    CMatchPlayer& keeper = *Player(true, 0);
    // A loose ball 42 m out, lying still, a team-mate nearer it than the
    // goalkeeper 2 m from it; an opponent near too.
    Arrange({{true, 6, 200, 200}, {true, 0, 4000, 3750}, {true, 4, 4330, 3750}, {false, 9, 4500, 3750}});
    m_pBall->SetPossessor(nullptr);
    m_pBall->SetPosition(At(4200, 3750).x, 3750, 0, false);
    m_pBall->SetVelocity(CVector());
    m_pBall->Update(70, m_Engine.GetEngineClock());
    Player(true, 6)->SetPosition(At(8000, 200));
    m_Engine.PostTick();
    m_Engine.SetMatchEvent(MATCHEVENT_NONE);
    keeper.SetBallChaser(false);
    ASSERT_EQ(m_pBall->GetHolder(), nullptr);
    ASSERT_FALSE(keeper.Goalkeeper().ShouldKeeperGoForBall());
    keeper.Goalkeeper().MakeGoalkeeperDecision();
    EXPECT_EQ(keeper.GetDecision(), DECISION_POSITION_BASE);
    EXPECT_LE(FromOwnGoal(keeper, keeper.GetTarget()), 1650);
}

TEST_F(GoalkeeperTest, HeClosesDownAnAttackerNearHisGoalAndOtherwiseKeepsHisPlace)
{
    Start(7);
    CMatchPlayer& keeper = *Player(true, 0);
    CMatchPlayer& attacker = *Player(false, 9);
    struct Case {
        const char* name;
        int32_t nAttacker, y;
        bool bCloses;
    } cases[] = {
        {"an attacker 2000 out", 2000, 3000, true},
        {"an attacker in the other half, defenders between", 6000, 3750, false},
        {"an attacker 3500 out with the defence beaten", 3500, 3750, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t nDefenders = c.nAttacker > 5000 ? 4000 : 8000;
        Arrange({{false, 9, c.nAttacker, c.y}, {true, 0, 300, 3750}, {true, 2, nDefenders, 2000},
                 {true, 3, nDefenders, 3000}, {true, 4, nDefenders, 4000}, {true, 5, nDefenders, 5000}});
        keeper.SetFacing(float(keeper.GetPosition().GetAngleTo(attacker.GetPosition())));
        keeper.Goalkeeper().MakeGoalkeeperDecision();
        if (!c.bCloses) {
            // On his line as for any ball beyond halfway.
            EXPECT_EQ(keeper.GetDecision(), DECISION_POSITION_BASE);
            EXPECT_EQ(FromOwnGoal(keeper, keeper.GetTarget()), 825);
            continue;
        }
        EXPECT_EQ(keeper.GetDecision(), DECISION_TACKLE);
        EXPECT_EQ(keeper.GetDecisionPartner(), &attacker);
        // Onto the attacker's line to the goal centre, between them.
        CVector goal;
        keeper.GetClub()->GetGoalPosition(goal);
        const CVector& t = keeper.GetTarget();
        EXPECT_LE(CMatchEngine::GetDistanceToPath(t, attacker.GetPosition(), goal), 30);
        EXPECT_LT(FromOwnGoal(keeper, t), c.nAttacker);
        EXPECT_GE(t.y, 3484);
        EXPECT_LE(t.y, 4016);
    }
}

// Closing down an attacker he gets onto the attacker's line to goal: caught
// up the pitch he falls back along it to his place in goal, deeper than
// that he keeps his depth.
TEST_F(GoalkeeperTest, ClosingDownFromUpThePitchHeFallsBackToHisPlace)
{
    Start(7);
    CMatchPlayer& keeper = *Player(true, 0);
    CMatchPlayer& attacker = *Player(false, 9);
    struct Case {
        const char* name;
        int32_t nKeeper;  // his depth as the attacker comes on at 2500
        bool bFallsBack;  // to his place 275 out, else he stays deeper
    } cases[] = {
        {"caught 1500 out", 1500, true},
        {"on his line", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{false, 9, 2500, 3000}, {true, 0, c.nKeeper, 3650}});
        keeper.SetFacing(float(keeper.GetPosition().GetAngleTo(attacker.GetPosition())));
        keeper.Goalkeeper().MakeGoalkeeperDecision();
        ASSERT_EQ(keeper.GetDecision(), DECISION_TACKLE);
        CVector goal;
        keeper.GetClub()->GetGoalPosition(goal);
        const CVector& t = keeper.GetTarget();
        EXPECT_LE(CMatchEngine::GetDistanceToPath(t, attacker.GetPosition(), goal), 30);
        if (c.bFallsBack)
            EXPECT_NEAR(FromOwnGoal(keeper, t), 275, 15);
        else
            EXPECT_LT(FromOwnGoal(keeper, t), 200);
    }
}

// Face to face with an attacker who is shooting he sets himself in the
// ready stance; turned away from him, or with him further off, he does not.
TEST_F(GoalkeeperTest, CloseToAnAttackerFacingHimHeSetsHimselfForTheShot)
{
    struct Case {
        const char* name;
        int32_t nApart;
        bool bFacing, bReady;
    } cases[] = {
        {"200 off, facing him", 200, true, true},
        {"200 off, turned away", 200, false, false},
        {"350 off, facing him", 350, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(7);
        CMatchPlayer& keeper = *Player(true, 0);
        CMatchPlayer& attacker = *Player(false, 9);
        Arrange({{false, 9, 300 + c.nApart, 3750}, {true, 0, 300, 3750}});
        attacker.SetAction(ACTION_KICKING);
        const double a = keeper.GetPosition().GetAngleTo(attacker.GetPosition());
        keeper.SetFacing(float(c.bFacing ? a : a + 3.0));
        keeper.Goalkeeper().MakeGoalkeeperDecision();
        ASSERT_EQ(keeper.GetDecision(), DECISION_TACKLE);
        EXPECT_EQ(keeper.GetIntendedMoveType() == MOVETYPE_CROUCH, c.bReady);
        m_Engine.EndGame();
    }
}

TEST_F(GoalkeeperTest, WithTheBallInHisHandsHeHoldsOnUnderPressureThenDistributesIt)
{
    Start(9);
    CMatchPlayer& keeper = *Player(true, 0);
    const auto isKick = [](uint8_t by) {
        return by == DECISION_PASS || by == DECISION_LONG_BALL || by == DECISION_CLEAR || by == DECISION_SHOOT;
    };
    // Alone with his defenders about: he kicks or throws it on.
    Arrange({{true, 0, 600, 3750}, {true, 2, 2500, 1500}, {true, 3, 2500, 6000}, {true, 6, 4500, 3750},
             {true, 9, 7000, 3000}, {false, 9, 6000, 3000}});
    m_pBall->SetHeld(true);
    keeper.Goalkeeper().MakeGoalkeeperDecision();
    EXPECT_TRUE(isKick(keeper.GetDecision())) << int(keeper.GetDecision());
    EXPECT_GT(FromOwnGoal(keeper, keeper.GetTarget()), 1000) << "the ball goes up the pitch";

    // Opponents all round him: holding on beats any kick.
    Arrange({{true, 0, 600, 3750}, {true, 2, 2500, 1500}, {true, 3, 2500, 6000}, {true, 6, 4500, 3750},
             {true, 9, 7000, 3000}, {false, 9, 1200, 3750}, {false, 8, 1000, 3000}, {false, 7, 1000, 4500},
             {false, 6, 1800, 3900}, {false, 5, 1500, 2500}, {false, 4, 2000, 3000}});
    m_pBall->SetHeld(true);
    keeper.Goalkeeper().MakeGoalkeeperDecision();
    EXPECT_EQ(keeper.GetDecision(), DECISION_POSITION_BASE);
    EXPECT_EQ(keeper.GetTarget(), keeper.GetPosition());
    EXPECT_EQ(keeper.GetDecisionPartner(), nullptr);

    // Five seconds on he may hold it no longer, whoever is about.
    while (m_pBall->GetHeldSeconds() < 5.0f)
        m_Engine.PostTick();
    m_Engine.SetMatchEvent(MATCHEVENT_NONE);
    ASSERT_EQ(m_pBall->GetHolder(), &keeper);
    keeper.Goalkeeper().MakeGoalkeeperDecision();
    EXPECT_TRUE(isKick(keeper.GetDecision())) << int(keeper.GetDecision());
}

// A parry sends the shot round his post or over his bar, never on into his
// net: half its pace kept on goalwards carried it in behind him whenever he
// met it near his line. A low one he palms round the post, the way it was
// going, behind for a corner.
TEST_F(GoalkeeperTest, AParriedShotGoesWideAndNeverOnIntoHisNet)
{
    struct Case {
        const char* name;
        int32_t nForward, nY, nZ;  // where he meets it, from his goal line
        CVector velocity;          // the shot's, towards his goal at x = 0
        bool bBehind;              // tipped round the post every time
    } cases[] = {
        {"low, straight at him on his line", 60, 3750, 40, CVector(-2600, 0, 0), true},
        {"low, beside him, slanting in", 100, 3900, 60, CVector(-2200, -700, 0), true},
        {"low, from the wing across him", 80, 3550, 20, CVector(-900, 2000, 0), true},
        {"high, over his shoulder", 120, 3650, 180, CVector(-2400, -300, 100), false},
        {"low, at full stretch by his post", 200, 4300, 30, CVector(-2600, 400, 0), true},
    };
    Start(9);
    CMatchPlayer& keeper = *Player(true, 0);
    CVector goal;
    m_pHome->GetGoalPosition(goal);
    const int32_t nSide = m_pHome->AttacksHighEnd() ? 1 : -1;  // from his goal into the pitch
    for (const Case& c : cases) {
        // The push out is drawn at random: a few draws for each shot.
        for (int nDraw = 0; nDraw < 6; ++nDraw) {
            SCOPED_TRACE(std::string(c.name) + ", draw " + std::to_string(nDraw));
            const CVector point(goal.x + nSide * c.nForward, c.nY, c.nZ);
            const CVector v(nSide * c.velocity.x, c.velocity.y, c.velocity.z);
            const CVector push = keeper.Kicking().GetParryDeflection(v, point);
            // Off his hands, the ball stays out of his net.
            Arrange({{false, 9, 5000, 3750}});
            m_pBall->SetPossessor(nullptr);
            m_pBall->SetPosition(point.x, point.y, point.z, false);
            m_pBall->SetVelocity(push);
            m_pBall->UpdatePrediction();
            uint32_t dwClock = m_Engine.GetEngineClock();
            bool bWentBehind = false;
            for (int nTick = 0; nTick < 40; ++nTick) {
                dwClock += 70;
                m_pBall->Update(70, dwClock);
                const CVector& b = m_pBall->GetPosition();
                const bool bBehindLine = nSide * (b.x - goal.x) < -31 && nSide * (b.x - goal.x) >= -200;
                ASSERT_FALSE(bBehindLine && b.y >= 3335 && b.y <= 4165 && b.z <= 283)
                    << "in his net after " << (nTick + 1) * 70 << " ms, push (" << push.x << ", " << push.y << ", "
                    << push.z << ")";
                bWentBehind = bWentBehind || nSide * (b.x - goal.x) < -31;
            }
            if (c.bBehind || nSide * push.x < 0) {
                EXPECT_TRUE(bWentBehind) << "pushed on goalwards yet short of the line, push (" << push.x << ", "
                                         << push.y << ", " << push.z << ")";
            }
        }
    }
}

// The ball he holds goes where his body takes it, in his hands or a
// stride in front of his feet: standing on his line and facing his goal
// he carried it into his own net, and so did a defender who had stopped a
// ball there. He keeps it in front of the line.
TEST_F(GoalkeeperTest, OnHisLineHeNeverTakesTheBallHeHoldsOverIt)
{
    // The goalkeeper and a defender, from his line: on it, and a little in front.
    for (const int nSlot : {0, 3}) {
        for (const int32_t nAt : {0, 10}) {
            SCOPED_TRACE("slot " + std::to_string(nSlot) + " at " + std::to_string(nAt));
            Start(9);
            GiveModels();
            Arrange({{true, nSlot, nAt, 3750}});
            CMatchPlayer& p = *Player(true, nSlot);
            ASSERT_EQ(m_pBall->GetHolder(), &p);
            p.SetFacing(float(p.GetPosition().GetAngleTo(At(-1000, 3750))));
            int32_t nDeepest = 999999;
            for (int nTick = 0; nTick < 10; ++nTick) {
                p.UpdateAnimation(MATCH_TICK_MS);
                nDeepest = std::min(nDeepest, FromOwnGoal(p, m_pBall->GetPosition()));
            }
            EXPECT_GE(nDeepest, 0) << "the ball he holds went over his line";
            EXPECT_GE(FromOwnGoal(p, p.GetPosition()), 0);
            m_Engine.EndGame();
        }
    }
}

}  // namespace

// A weak keeper misjudges a weak forward's scuffed shot that a good keeper
// reads; a clean strike from a fine forward the weak keeper saves like
// anyone else. The shot is at him, met the moment it is struck.
TEST_F(GoalkeeperTest, AWeakKeeperIsBeatenByAWeakForwardsShotAGoodOneHolds)
{
    struct Case {
        const char* pszWhat;
        uint16_t wHandling, wShooting;
        int nLeast, nMost;  // his chance of the save, percent
    } cases[] = {
        {"weak keeper, weak forward", 1000, 1000, 0, 90},
        {"weak keeper, fine forward", 1000, 9900, 91, 100},
        {"fine keeper, weak forward", 9900, 1000, 96, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Start(6);
        CPlayerDatabase* pKeeper = Player(true, 0)->GetRecord();
        for (CPlayerDatabase* p : pKeeper->m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (p->m_byPosition == pKeeper->m_byPosition)
                SetAttributes(p, {{PLAYER_ATTRIBUTE_HANDLING, c.wHandling}});
        for (CPlayerDatabase* p : Player(false, 9)->GetRecord()->m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            SetAttributes(p, {{PLAYER_ATTRIBUTE_SHOOTING, c.wShooting}});
        m_Engine.EndGame();
        Start(6);
        Arrange({{true, 0, 100, 3750}, {false, 9, 1500, 3750}});
        CMatchPlayer& keeper = *Player(true, 0);
        StrikeShotAt(keeper, *Player(false, 9), 0.2f);
        const int nSuccess = keeper.Kicking().AssessSave(0).nSuccess;
        EXPECT_GE(nSuccess, c.nLeast);
        EXPECT_LE(nSuccess, c.nMost);
        m_Engine.EndGame();
    }
}
