// Footballers of two clubs of the starting world deciding, kicking and
// saving: the kick candidates compete in set situations, kicks leave the
// foot with their velocity and error, positions are scored and speed grades
// chosen, and a goalkeeper saves what he can reach.
#include "FootballerFixture.h"
#include "match/actors/CMatchPlayerKicking.h"
#include "match/actors/CMatchPlayerOpenPlay.h"
#include "match/actors/CMatchPlayerPositioning.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerTouches.h"
#include "match/actors/CMatchPlayerDecisions.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FootballerTest : public FootballerFixture {
protected:
    // Plays the ball on tick by tick, the keeper going for it and trying a
    // save as his ball-taking step does (only within reach), for up to 40
    // ticks or until the ball stops: whether he saved it.
    bool KeeperSavesTheShot(CMatchPlayer& keeper)
    {
        bool bSaved = false;
        uint32_t dwClock = m_Engine.GetEngineClock();
        for (int nTick = 0; nTick < 40 && !bSaved && m_pBall->GetVelocity() != CVector(); ++nTick) {
            keeper.Decisions().GoForBall(true);
            const int32_t nReach = m_pBall->GetInterceptPoint(&keeper, true, nullptr, nullptr);
            bSaved = nReach < 400 && keeper.Kicking().TrySavingBall(nReach);
            dwClock += 70;
            m_pBall->Update(70, dwClock);
            m_pBall->UpdatePrediction();
        }
        return bSaved;
    }
};

TEST_F(FootballerTest, KickCandidatesChooseWhatTheSituationCallsFor)
{
    struct SITUATION {
        const char* pszName;
        std::vector<PLACE> places;  // the first holds the ball
        uint8_t byExpected;
    };
    const SITUATION situations[] = {
        {"free striker in front of goal shoots",
         {{true, 9, 8800, 3750}, {false, 0, 9950, 3750}, {true, 4, 5000, 3000}},
         DECISION_SHOOT},
        {"pressed defender in his own area clears",
         {{true, 3, 900, 3000}, {false, 0, 9950, 3750},
          {false, 9, 1100, 3000}, {false, 10, 900, 3250}, {false, 8, 700, 2800},
          {true, 5, 2500, 3750}, {false, 6, 2550, 3750}},
         DECISION_CLEAR},
        {"midfielder blocked ahead passes to the free team-mate",
         {{true, 6, 5000, 3750}, {false, 7, 5400, 3750}, {true, 9, 6500, 5000}, {false, 0, 9950, 3750}},
         DECISION_PASS},
        {"winger at the byline crosses to the striker in the middle",
         {{true, 7, 9100, 700}, {true, 9, 9200, 3750}, {false, 0, 9950, 3750}, {false, 3, 8500, 1200}},
         DECISION_CROSS},
        {"striker facing a line of defenders lays it off to the free team-mate",
         {{true, 9, 8300, 3750}, {false, 0, 9950, 3750}, {false, 2, 8700, 3450}, {false, 3, 8700, 3750},
          {false, 4, 8700, 4050},
          {true, 8, 7800, 5500}},
         DECISION_PASS},
    };
    for (const SITUATION& s : situations) {
        SCOPED_TRACE(s.pszName);
        Start(5);
        Arrange(s.places);
        CMatchPlayer& p = *Player(s.places[0].bHome, s.places[0].nSlot);
        EXPECT_EQ(Decide(p), s.byExpected) << "rating " << p.GetBestKickRating();
        m_Engine.EndGame();
    }
}

// A free winger far out carries the ball on rather than cross: the cross
// is worth less the further he is from the goal line. Closed down, he
// crosses at once within 19 m of it; further out the hurried cross loses
// its worth as the free man's does, down to the same tenth at 30 m.
// Crossed, the ball drops into the box in front of the striker: level with
// the offside line when that lies between the goal area and the penalty
// spot, at the spot when it lies higher, never into the goal area, and
// across the mouth rather than out at the far touch line.
TEST_F(FootballerTest, AnOpenPlayCrossIsWorthMostNearTheGoalLineAndDropsIntoTheBox)
{
    struct Worth {
        int32_t nWingerX;
        bool bPressed;
        float fWorth;
    } worths[] = {
        {9000, false, 1.0f}, {8600, false, 1.0f},   {7800, false, 0.55f},  {7000, false, 0.1f},
        {8100, true, 1.0f},  {8000, true, 0.9182f}, {7500, true, 0.5091f}, {7000, true, 0.1f},
    };
    for (const Worth& w : worths) {
        SCOPED_TRACE(testing::Message() << "winger at " << w.nWingerX << (w.bPressed ? ", pressed" : ", free"));
        Start(5);
        std::vector<PLACE> places = {{true, 7, w.nWingerX, 700}, {false, 0, 9950, 3750}};
        if (w.bPressed)
            places.push_back({false, 2, w.nWingerX + 250, 900});
        Arrange(places);
        CMatchPlayer& p = *Player(true, 7);
        p.Decisions().UpdatePressure();
        p.KickChoice().SetKickTarget(p.GetPosition());
        EXPECT_NEAR(p.KickChoice().GetCrossWorth(), w.fWorth, 1e-4);
        m_Engine.EndGame();
    }

    struct Aim {
        const char* name;
        int32_t nDefenderX, nStrikerY;
        int32_t nAimX, nAimY;  // forward distance and y of the aim
    } aims[] = {
        {"the line high: to the penalty spot", 8300, 3700, 8900, 3700},
        {"the line in the box: level with it", 9200, 3400, 9200, 3400},
        {"the line on the goal area: not into it", 9700, 3750, 9450, 3750},
        {"the striker out wide: across the mouth", 8300, 5900, 8900, 4750},
    };
    for (const Aim& c : aims) {
        SCOPED_TRACE(c.name);
        Start(5);
        Arrange({{true, 7, 8700, 700}, {true, 9, 8200, c.nStrikerY}, {false, 0, 9950, 3750}, {false, 3, c.nDefenderX, 3750}});
        m_pAway->UpdateOffsideLine();
        CMatchPlayer& p = *Player(true, 7);
        ASSERT_EQ(Decide(p), DECISION_CROSS);
        EXPECT_EQ(p.GetDecisionPartner(), Player(true, 9));
        EXPECT_EQ(p.GetTarget().x, At(c.nAimX, 0).x);
        EXPECT_EQ(p.GetTarget().y, c.nAimY);
        const int32_t d = IntegerRoot(p.GetKickPoint().SquaredDistance2D(p.GetTarget()));
        EXPECT_FLOAT_EQ(p.GetFlightTime(), std::max(2.0f, float(d) / float(p.GetCurrentKickSpeed())));
        m_Engine.EndGame();
    }
}

// A wide man who reads the game poorly crosses with time only when he sees
// a man to pick out; closed down, he gets the ball into the box all the
// same, where a weak side's wide man used to turn back inside. Closed down
// 29 m out, with the striker marked, he keeps the ball: crossed from there
// at once, it sailed through the box and out for a goal kick.
TEST_F(FootballerTest, AClosedDownWideManCrossesHoweverLittleHeSeesButNotFromDeep)
{
    Start(5);
    SetAttributes(Player(true, 7)->GetRecord(), {{PLAYER_ATTRIBUTE_INTELLIGENCE, 0}});
    m_Engine.EndGame();
    struct Case {
        int32_t nWingerX;
        bool bCrosses;
    } cases[] = {{8700, true}, {7100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "winger at " << c.nWingerX);
        Start(5);
        // An opponent at his shoulder: the pressure on him is beyond anything
        // his sight of the man in the box allows.
        Arrange({{true, 7, c.nWingerX, 700},
                 {true, 9, 8400, 3700},
                 {false, 0, 9950, 3750},
                 {false, 2, c.nWingerX + 20, 700},
                 {false, 3, 8450, 3650}});
        CMatchPlayer& p = *Player(true, 7);
        const int nSight =
            (p.GetRating(RATING_PASS_VISION_IN_PLAY) + p.GetViewRating(Player(true, 9)->GetPosition()) + 15) / 2;
        ASSERT_GT(p.Decisions().GetKickerPressure(), nSight);
        // Against his dribble, as on the ball in a match.
        p.Decisions().UpdatePressure();
        p.SetDecision(DECISION_POSITION_BASE);
        p.OpenPlay().MakeWithBallDecision();
        EXPECT_EQ(p.GetDecision() == DECISION_CROSS, c.bCrosses)
            << "decision " << int(p.GetDecision()) << ", rating " << p.GetBestKickRating();
        m_Engine.EndGame();
    }
}

TEST_F(FootballerTest, ShotsLeaveTheFootWithTheirVelocityAndBoundedError)
{
    auto kicks = [this](int nCount) {
        Start(5);
        std::vector<CVector> velocities;
        for (int i = 0; i < nCount; ++i) {
            Arrange({{true, 9, 8800, 3750}, {false, 0, 9950, 3750}});
            CMatchPlayer& p = *Player(true, 9);
            EXPECT_EQ(Decide(p), DECISION_SHOOT);
            p.Kicking().KickBall();
            velocities.push_back(m_pBall->GetVelocity());
        }
        return velocities;
    };
    const std::vector<CVector> first = kicks(120);

    CMatchPlayer& p = *Player(true, 9);
    Arrange({{true, 9, 8800, 3750}, {false, 0, 9950, 3750}});
    ASSERT_EQ(Decide(p), DECISION_SHOOT);
    const CVector aim = p.GetTarget();
    const CVector clean = p.Kicking().GetKickVelocity();
    // Along the ground, fast enough that the rolling friction still lets it
    // reach the aim in the flight time.
    EXPECT_NEAR(std::atan2(double(clean.x), double(clean.y)), p.GetPosition().GetAngleTo(aim), 0.01);
    const double fFlight = p.GetFlightTime();
    const double fDistance = IntegerRoot(p.GetPosition().SquaredDistance2D(aim));
    // Struck harder than a pass of the same kick.
    EXPECT_GT(fFlight, 0.6 * fDistance / p.GetCurrentKickSpeed());
    EXPECT_LT(fFlight, 0.9 * fDistance / p.GetCurrentKickSpeed());
    EXPECT_NEAR(HorizontalLength(clean) * fFlight - 0.5 * CMatchBall::kRollingFriction * fFlight * fFlight, fDistance,
                5.0);
    EXPECT_EQ(clean.z, 0);

    const int e = p.Kicking().GetKickError();
    ASSERT_GT(e, 0);
    EXPECT_LT(e, 100);
    const double fClean = std::atan2(double(clean.x), double(clean.y));
    double fWidest = 0.0;
    bool bSpeedVaried = false;
    for (const CVector& v : first) {
        const double fError = std::fabs(WrapAngle(std::atan2(double(v.x), double(v.y)) - fClean));
        EXPECT_LE(fError, e * kPi / 400 + 0.01);
        fWidest = std::max(fWidest, fError);
        const double fRatio = double(HorizontalLength(v)) / HorizontalLength(clean);
        EXPECT_GE(fRatio, 1.0 - e / 100.0 - 0.01);
        EXPECT_LE(fRatio, 1.0 + e / 100.0 + 0.01);
        bSpeedVaried = bSpeedVaried || std::fabs(fRatio - 1.0) > 0.02;
    }
    EXPECT_GT(fWidest, 0.6 * e * kPi / 400) << "the error spread is too narrow";
    EXPECT_TRUE(bSpeedVaried);
    m_Engine.EndGame();
    EXPECT_EQ(kicks(120), first) << "the same seed kicks the same";
}

// A pass from the feet through the kick animation: the ball leaves where
// his foot meets it, not from where the animation's ball has flown on to,
// and rolls out to its aim against the friction of the grass.
TEST_F(FootballerTest, APassLeavesFromHisFootAndReachesItsAim)
{
    for (const int32_t nLength : {900, 1500, 1900}) {
        SCOPED_TRACE(nLength);
        Start(4);
        GiveModels();
        Arrange({{true, 6, 4000, 3750}, {true, 7, 4000 + nLength, 3750}, {false, 0, 9950, 3750}});
        CMatchPlayer& p = *Player(true, 6);
        ASSERT_EQ(Decide(p), DECISION_PASS);
        ASSERT_TRUE(p.Kicking().StartKick());
        const CVector from = p.GetPosition(), aim = p.GetTarget();
        const float fFlight = p.GetFlightTime();
        int nTick = 0;
        for (; nTick < 100 && m_pBall->GetHolder() == &p; ++nTick) {
            m_pBall->Update(MATCH_TICK_MS, m_Engine.GetEngineClock());
            p.UpdateAnimation(MATCH_TICK_MS);
        }
        ASSERT_EQ(m_pBall->GetHolder(), nullptr) << "never struck";
        EXPECT_LT(IntegerRoot(m_pBall->GetPosition().SquaredDistance2D(from)), 200) << "struck away from his foot";
        // Nobody takes it: it rolls to its aim within the flight time.
        int32_t nNearest = 999999;
        for (int n = 0; n * MATCH_TICK_MS < uint32_t(fFlight * 1000.0f) + 300; ++n) {
            m_pBall->Update(MATCH_TICK_MS, m_Engine.GetEngineClock());
            nNearest = std::min(nNearest, IntegerRoot(m_pBall->GetPosition().SquaredDistance2D(aim)));
        }
        EXPECT_LT(nNearest, 150) << "the pass died short of its aim";
        m_Engine.EndGame();
    }
}

// With nobody between him and the goal, a shot goes at once from near it;
// from well beyond the penalty area the chance is too poor to take
// unpressed, and he carries the ball on or passes instead.
TEST_F(FootballerTest, AnOpenShotGoesFromCloseInButNotFromFarOut)
{
    struct CASE {
        int32_t nFromGoal;
        bool bGoes;
    };
    for (const CASE& c : {CASE{1100, true}, CASE{1900, true}, CASE{2600, false}, CASE{2900, false}}) {
        SCOPED_TRACE(c.nFromGoal);
        Start(6);
        Arrange({{true, 9, PITCH_LENGTH - c.nFromGoal, 3750}, {false, 0, 9900, 2600}});
        CMatchPlayer& p = *Player(true, 9);
        ASSERT_EQ(p.GetClub()->GetZone(p.GetPosition().x, p.GetPosition().y), 5);
        p.Decisions().UpdatePressure();
        ASSERT_EQ(p.GetOnBallPressure(), 0);
        p.KickChoice().SetKickTarget(p.GetPosition());
        ASSERT_TRUE(p.KickChoice().ChooseShotTarget());
        EXPECT_EQ(p.GetKickSafety() > p.Touches().GetKickTriggerRating(DECISION_SHOOT, 0), c.bGoes)
            << "safety " << int(p.GetKickSafety());
        m_Engine.EndGame();
    }
}

// The keeper on his line is no block to a shot: he meets it with his save.
// From 25 m with a clear way and a man near him, a good shooter lets fly and
// a poor one does not; in the box, from a tight angle beside the goal, an
// unpressed man sees too little of it to shoot.
TEST_F(FootballerTest, AShotFromDistanceGoesByTheShootersSkillAndNotFromATightAngle)
{
    Start(6);
    const CVector keeperPlace = At(9950, 3750);
    Arrange({{true, 9, 7500, 3750}, {false, 0, keeperPlace.x, keeperPlace.y}});
    EXPECT_EQ(m_pAway->GetShotBlockRating(At(7500, 3750), At(10000, 3750), 2000), 0);
    m_Engine.EndGame();
    struct Case {
        const char* pszName;
        int32_t x, y;
        uint16_t wShooting;
        bool bMarked;  // an opponent 8 m to his side, level with him
        bool bGoes;
    } cases[] = {
        {"25 m out, a good shooter", 7500, 3750, 9000, true, true},
        {"25 m out, a poor shooter", 7500, 3750, 0, true, false},
        {"6 m out in front of goal", 9400, 3750, 5000, false, true},
        {"6 m out, 15 m to the side", 9400, 5250, 5000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Every man of his side alike, so that the line-up stays as it is.
        Start(6);
        for (int i = 0; i < m_pHome->GetOnPitchCount(); ++i)
            SetAttributes(Player(true, i)->GetRecord(), {{PLAYER_ATTRIBUTE_SHOOTING, c.wShooting}});
        m_Engine.EndGame();
        Start(6);
        std::vector<PLACE> places = {{true, 9, c.x, c.y}, {false, 0, keeperPlace.x, keeperPlace.y}};
        if (c.bMarked)
            places.push_back({false, 4, c.x, c.y - 800});
        Arrange(places);
        CMatchPlayer& p = *Player(true, 9);
        ASSERT_EQ(p.GetClub()->GetZone(p.GetPosition().x, p.GetPosition().y), 5);
        p.Decisions().UpdatePressure();
        if (c.bMarked) {
            ASSERT_EQ(p.GetOnBallPressure(), 1);
        }
        p.KickChoice().SetKickTarget(p.GetPosition());
        ASSERT_TRUE(p.KickChoice().ChooseShotTarget());
        EXPECT_EQ(p.GetKickSafety() > p.Touches().GetKickTriggerRating(DECISION_SHOOT, p.GetOnBallPressure()), c.bGoes)
            << "safety " << int(p.GetKickSafety()) << ", shooting " << int(p.GetRating(RATING_SHOOTING_IN_PLAY));
        m_Engine.EndGame();
    }
}

TEST_F(FootballerTest, NobodyShootsFromBeyondAFootballersReach)
{
    struct Case {
        int32_t nFromGoal;
        bool bShoots;
    } cases[] = {{1200, true}, {3300, true}, {3700, false}, {10100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFromGoal);
        Start(6);
        Arrange({{true, 9, PITCH_LENGTH - c.nFromGoal, 3750}, {false, 0, 9950, 3750}});
        CMatchPlayer& p = *Player(true, 9);
        CVector goal;
        m_pAway->GetGoalPosition(goal);
        p.KickChoice().SetKickTarget(p.GetPosition());
        EXPECT_EQ(p.KickChoice().TryShootAt(goal, 90), c.bShoots);
        m_Engine.EndGame();
    }
}

// In open play a team-mate a stride away is no one to pass to: two men
// handing the ball to each other there kept it from the defenders for minutes.
TEST_F(FootballerTest, NobodyPassesToATeamMateAtHisFeetInOpenPlay)
{
    struct Case {
        int32_t nApart;
        bool bPasses;
    } cases[] = {{250, false}, {450, false}, {800, true}, {1500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nApart);
        Start(6);
        Arrange({{true, 6, 5000, 3750}, {true, 8, 5000 + c.nApart, 3750}, {false, 0, 9950, 3750}});
        CMatchPlayer& passer = *Player(true, 6);
        ASSERT_EQ(m_Engine.GetMatchEvent(), MATCHEVENT_NONE);
        passer.SetFacing(float(kPi / 2));
        passer.Decisions().UpdatePressure();
        passer.KickChoice().SetKickTarget(passer.GetPosition());
        EXPECT_EQ(passer.KickChoice().TryPass(), c.bPasses) << "looking up the pitch";
        passer.KickChoice().SetKickTarget(passer.GetPosition());
        EXPECT_EQ(passer.KickChoice().TryPassToTeamMates(), c.bPasses) << "looking for any free man";
        m_Engine.EndGame();
    }
}

TEST_F(FootballerTest, AClearanceGoesWithoutErrorAndStaysUnderItsHeight)
{
    Start(3);
    Arrange({{true, 3, 900, 3000}, {false, 0, 9950, 3750},
             {false, 9, 1100, 3000}, {false, 10, 900, 3250}, {false, 8, 700, 2800},
             {true, 5, 2500, 3750}, {false, 6, 2550, 3750}});
    CMatchPlayer& p = *Player(true, 3);
    ASSERT_EQ(Decide(p), DECISION_CLEAR);
    EXPECT_EQ(p.Kicking().GetKickError(), 0);
    const CVector clean = p.Kicking().GetKickVelocity();
    const unsigned dwState = plat::randState();
    p.Kicking().KickBall();
    EXPECT_EQ(m_pBall->GetVelocity(), clean);
    EXPECT_EQ(plat::randState(), dwState) << "no error drawn";
    EXPECT_LE(clean.z, 1000);
    EXPECT_GT(clean.z, 0) << "a clearance is lofted";
    EXPECT_EQ(m_pBall->GetHolder(), nullptr);
    EXPECT_EQ(m_pBall->GetLastKicker(), &p);
    EXPECT_EQ(m_pBall->GetLastCause(), BALLCAUSE_CLEARANCE);
    EXPECT_EQ(p.GetAction(), ACTION_HAS_KICKED);
}

// Closed down near his own touch line a defender puts the ball out; left
// time on it he clears upfield.
TEST_F(FootballerTest, APressedDefenderClearsIntoTouchAndAFreeOneUpfield)
{
    for (bool bPressed : {true, false}) {
        SCOPED_TRACE(bPressed ? "an opponent 2 m behind him" : "nobody near him");
        Start(3);
        std::vector<PLACE> places = {{true, 3, 1500, 1200}, {false, 0, 9950, 3750}, {false, 9, 4000, 3750}};
        if (bPressed)
            places.push_back({false, 10, 1300, 1300});
        Arrange(places);
        CMatchPlayer& p = *Player(true, 3);
        p.Decisions().UpdatePressure();
        p.KickChoice().SetKickTarget(p.GetPosition());
        ASSERT_TRUE(p.KickChoice().TryClear());
        EXPECT_EQ(p.GetDecision(), DECISION_CLEAR);
        const CVector aim = p.GetTarget();
        EXPECT_EQ(aim.y <= 0 || aim.y >= PITCH_WIDTH, bPressed) << aim.x << ", " << aim.y;
        m_Engine.EndGame();
    }
}

// Closed down in his own box, with men between him and the touch line, a
// defender puts the ball behind wide of his posts on his own side rather
// than across his goal, crossing the line well wide even from in front of
// it; never behind when nobody is near him, nor from outside his box.
TEST_F(FootballerTest, APressedDefenderInHisBoxClearsBehindWideOfHisPosts)
{
    struct Case {
        const char* name;
        std::vector<PLACE> places;  // the first, a home defender, has the ball
        bool bBehind;
    } cases[] = {
        {"pressed in the box, the touch line covered",
         {{true, 3, 500, 2600},
          {false, 0, 9950, 3750},
          {false, 9, 700, 2700},
          {false, 10, 500, 1500},
          {false, 8, 500, 700},
          {false, 7, 1800, 2600},
          {false, 6, 1500, 3750}},
         true},
        {"pressed in the box on the far side of the goal",
         {{true, 3, 500, 4900},
          {false, 0, 9950, 3750},
          {false, 9, 700, 4800},
          {false, 10, 500, 6000},
          {false, 8, 500, 6800},
          {false, 7, 1800, 4900},
          {false, 6, 1500, 3750}},
         true},
        {"pressed near his line in front of his goal",
         {{true, 3, 150, 3450},
          {false, 0, 9950, 3750},
          {false, 9, 400, 3550},
          {false, 10, 300, 2300},
          {false, 8, 500, 1500},
          {false, 7, 1800, 3450},
          {false, 6, 1500, 3750}},
         true},
        {"pressed out wide level with his box, the touch line covered",
         {{true, 3, 1200, 1000},
          {false, 0, 9950, 3750},
          {false, 9, 1400, 1100},
          {false, 10, 1200, 500},
          {false, 8, 2500, 1000},
          {false, 7, 2200, 2200},
          {false, 6, 2600, 300}},
         true},
        {"nobody near him in the box",
         {{true, 3, 500, 2600}, {false, 0, 9950, 3750}, {false, 10, 500, 1500}, {false, 8, 500, 700}},
         false},
        {"pressed outside his box",
         {{true, 3, 2200, 2600},
          {false, 0, 9950, 3750},
          {false, 9, 2400, 2700},
          {false, 10, 2200, 1500},
          {false, 8, 2200, 700}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(3);
        Arrange(c.places);
        CMatchPlayer& p = *Player(true, 3);
        p.Decisions().UpdatePressure();
        p.KickChoice().SetKickTarget(p.GetPosition());
        ASSERT_TRUE(p.KickChoice().TryClear());
        const CVector aim = p.GetTarget();
        const bool bBehind = m_pHome->AttacksHighEnd() ? aim.x < 0 : aim.x > PITCH_LENGTH;
        EXPECT_EQ(bBehind, c.bBehind) << aim.x << ", " << aim.y;
        if (bBehind) {
            // Wide of the goal mouth, on the side he stands; the ball
            // crosses the line a few metres wide of the post, not beside
            // it where a little error puts it in.
            EXPECT_GT(std::abs(aim.y - GOAL_CENTRE_Y), GOAL_MOUTH_HALF_WIDTH);
            EXPECT_EQ(aim.y < GOAL_CENTRE_Y, p.GetPosition().y < GOAL_CENTRE_Y);
            const CVector& at = p.GetPosition();
            const int32_t nLine = m_pHome->AttacksHighEnd() ? 0 : PITCH_LENGTH;
            const int32_t y = at.y + int32_t(int64_t(aim.y - at.y) * (at.x - nLine) / (at.x - aim.x));
            EXPECT_GT(std::abs(y - GOAL_CENTRE_Y), GOAL_MOUTH_HALF_WIDTH + 200) << y;
        }
        m_Engine.EndGame();
    }
}

// A shot that came off one of his defenders on its way is still a shot to
// him: he may handle it, and dives for it as for any other.
TEST_F(FootballerTest, AGoalkeeperSavesAShotAtHimAndNotOneOutOfReach)
{
    Start(9);
    SetAttributes(Player(false, 0)->GetRecord(), {{PLAYER_ATTRIBUTE_HANDLING, 9500}});
    // A weak shooter, so that every shot in his reach is his.
    SetAttributes(Player(true, 9)->GetRecord(), {{PLAYER_ATTRIBUTE_SHOOTING, 0}});
    m_Engine.EndGame();
    struct Case {
        const char* name;
        int32_t nWide;  // of him, where the shot is aimed
        bool bOffDefender;
        bool bSaved;
    } cases[] = {
        {"at him", 0, false, true},
        {"beside him", 120, false, true},
        {"out of reach", 1500, false, false},
        {"off his defender, at him", 0, true, true},
        {"off his defender, beside him", 120, true, true},
        {"off his defender, out of reach", 1500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(9);
        GiveModels();
        Arrange({{true, 9, 8600, 3750}, {false, 0, 9900, 3750}, {false, 3, 9000, 2000}});
        CMatchPlayer& striker = *Player(true, 9);
        CMatchPlayer& keeper = *Player(false, 0);
        keeper.SetFacing(float(keeper.GetPosition().GetAngleTo(striker.GetPosition())));
        striker.Decisions().UpdatePressure();
        striker.KickChoice().SetKickTarget(striker.GetPosition());
        const CVector aim = keeper.GetPosition() + CVector(0, c.nWide, 0);
        striker.SetHoldTarget(aim);
        m_pBall->SetPossessor(nullptr);
        m_pBall->StartBallInfo(BALLCAUSE_SHOT, &striker);
        if (c.bOffDefender)
            m_pBall->StartBallInfo(BALLCAUSE_DEFLECTION, Player(false, 3));
        m_pBall->SetVelocity(m_pBall->GetVelocityTo(aim, 0.9f));
        m_pBall->UpdatePrediction();
        const bool bSaved = KeeperSavesTheShot(keeper);
        EXPECT_EQ(bSaved, c.bSaved);
        if (c.bSaved) {
            EXPECT_TRUE(keeper.GetAction() == ACTION_CATCHING || keeper.GetAction() == ACTION_PARRYING ||
                        keeper.GetAction() == ACTION_CONTROLLING)
                << int(keeper.GetAction());
        }
        m_Engine.EndGame();
    }
}

// A safe pair of hands holds a soft shot at his body; a hard one he must
// reach for he palms away rather than spill it.
TEST_F(FootballerTest, AGoalkeeperHoldsASoftShotAtHimAndPalmsAHardOneAside)
{
    Start(9);
    SetAttributes(Player(false, 0)->GetRecord(), {{PLAYER_ATTRIBUTE_HANDLING, 9500}});
    m_Engine.EndGame();
    struct Case {
        const char* name;
        int32_t nAside;  // the aim, from his middle
        float fFlight;   // seconds over the 13 m
        uint8_t byAction;
    };
    for (const Case& c : {Case{"soft, at him", 0, 1.1f, ACTION_CATCHING},
                          Case{"hard, a stride aside", 160, 0.5f, ACTION_PARRYING}}) {
        SCOPED_TRACE(c.name);
        Start(9);
        GiveModels();
        Arrange({{true, 9, 8600, 3750}, {false, 0, 9900, 3750}});
        CMatchPlayer& striker = *Player(true, 9);
        CMatchPlayer& keeper = *Player(false, 0);
        keeper.SetFacing(float(keeper.GetPosition().GetAngleTo(striker.GetPosition())));
        striker.KickChoice().SetKickTarget(striker.GetPosition());
        const CVector aim = keeper.GetPosition() + CVector(0, c.nAside, 40);
        m_pBall->SetPossessor(nullptr);
        m_pBall->StartBallInfo(BALLCAUSE_SHOT, &striker);
        m_pBall->SetVelocity(m_pBall->GetVelocityTo(aim, c.fFlight));
        m_pBall->UpdatePrediction();
        const bool bSaved = KeeperSavesTheShot(keeper);
        ASSERT_TRUE(bSaved);
        EXPECT_EQ(int(keeper.GetAction()), int(c.byAction));
        m_Engine.EndGame();
    }
}

TEST_F(FootballerTest, SaveAssessmentHoldsForHalfASecond)
{
    Start(4);
    Arrange({{true, 9, 8600, 3750}, {false, 0, 9900, 3750}});
    m_Engine.SetMatchClockRunning(true);
    CMatchPlayer& keeper = *Player(false, 0);
    const SAVEASSESSMENT near = keeper.Kicking().AssessSave(0);
    EXPECT_EQ(keeper.Kicking().AssessSave(390).nDifficulty, near.nDifficulty) << "assessed again within 500 ms";
    for (int i = 0; i < 8; ++i)
        m_Engine.PostTick();
    const SAVEASSESSMENT far = keeper.Kicking().AssessSave(390);
    EXPECT_GT(far.nDifficulty, near.nDifficulty) << "a shot further from him is harder";
    EXPECT_EQ(far.nSuccess, std::clamp(100 - far.nDifficulty, 0, 100));
}

TEST_F(FootballerTest, AShotLongerOnItsWayToTheKeeperIsEasierToSave)
{
    Start(4);
    Arrange({{true, 9, 8600, 3750}, {false, 0, 9900, 3750}});
    CMatchPlayer& striker = *Player(true, 9);
    CMatchPlayer& keeper = *Player(false, 0);
    // Read the moment it is struck: at him in a fifth of a second, or in
    // one and a half.
    StrikeShotAt(keeper, striker, 0.2f);
    const SAVEASSESSMENT quick = keeper.Kicking().AssessSave(300);
    for (int i = 0; i < 8; ++i)
        m_Engine.PostTick();
    striker.SetLastKickTime(m_Engine.GetMatchTime());
    keeper.SetInterceptPoint(keeper.GetPosition(), 1.5f);
    const SAVEASSESSMENT slow = keeper.Kicking().AssessSave(300);
    EXPECT_LT(slow.nDifficulty, quick.nDifficulty);
}

// From close in a save is a reflex: a sure pair of hands helps less there
// than against the same shot struck from farther out.
TEST_F(FootballerTest, AShotFromCloseInTakesAwayMoreOfAGoodKeepersEdgeThanOfAPoorOnes)
{
    const auto difficulty = [&](uint16_t wHandling, int32_t nStruckFrom) {
        Start(4);
        SetAttributes(Player(false, 0)->GetRecord(), {{PLAYER_ATTRIBUTE_HANDLING, wHandling}});
        m_Engine.EndGame();
        Start(4);
        Arrange({{true, 9, 10000 - nStruckFrom, 3750}, {false, 0, 9900, 3750}});
        StrikeShotAt(*Player(false, 0), *Player(true, 9), 0.5f);
        const int nDifficulty = Player(false, 0)->Kicking().AssessSave(300).nDifficulty;
        m_Engine.EndGame();
        return nDifficulty;
    };
    // The same shot, struck from 6 m or from 20 m.
    const int nGood = difficulty(9000, 600) - difficulty(9000, 2000);
    const int nPoor = difficulty(1500, 600) - difficulty(1500, 2000);
    EXPECT_GT(nGood, 0);
    EXPECT_GT(nGood, nPoor);
}

TEST_F(FootballerTest, PositionsAreScoredForTheDecisionAndKeptOffTheLines)
{
    Start(6);
    Arrange({{false, 0, 100, 3750}, {true, 6, 5000, 3000}});
    CMatchPlayer& p = *Player(true, 6);
    const CVector aim(5000, 3000, 0);
    p.SetHoldTarget(aim);
    p.SetDecision(DECISION_POSITION_BASE);
    EXPECT_FLOAT_EQ(p.AssessPosition(aim), 1.0f);
    struct CASE {
        int32_t y;
        float fFactor;  // of the same point's score away from the line
    };
    const CASE cases[] = {{400, 1.0f}, {0, 0.34f}, {-100, 0.17f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.y);
        const CVector point(5000, c.y, 0);
        const float fCurve = CMatchPlayerPositioning::GetDistanceCurve(IntegerRoot(point.SquaredDistance2D(aim)), true);
        if (c.y < 0)
            EXPECT_FLOAT_EQ(p.AssessPosition(point), -1.0f) << "off the pitch while he stands on it";
        else
            EXPECT_NEAR(p.AssessPosition(point), fCurve * c.fFactor, 1e-4);
    }
    // Standing just off the pitch himself, a point 200 beyond the line is worth nothing.
    p.SetPosition(CVector(5000, -150, 0));
    EXPECT_FLOAT_EQ(p.AssessPosition(CVector(5000, -200, 0)), 0.0f);
    // Further out in open play, where every point around is beyond that,
    // a step towards his place is still worth more than standing.
    p.SetPosition(CVector(5000, -300, 0));
    EXPECT_GT(p.AssessPosition(CVector(4950, -220, 0)), p.AssessPosition(p.GetPosition()));
    EXPECT_GT(p.AssessPosition(CVector(4950, -220, 0)), p.AssessPosition(CVector(5050, -380, 0)));
}

// A man holding space is judged on the same scale as any other position:
// free of opponents his spot scores at most 1, and far outside his base it
// scores below the reach rating, so he makes his way back instead of
// standing there for the rest of the match.
TEST_F(FootballerTest, SpaceFreeOfOpponentsIsScoredOnThePositionScale)
{
    Start(6);
    Arrange({{false, 0, 100, 3750}, {true, 6, 5000, 3000}});
    CMatchPlayer& p = *Player(true, 6);
    p.SetHoldTarget(p.GetPosition());
    p.SetDecision(DECISION_POSITION_SPACE);
    EXPECT_FLOAT_EQ(p.KickChoice().GetSpaceFactor(p.GetPosition()), 1.0f) << "no opponent within 8 m";
    p.SetPosition(CVector(5000, 3000, 0));
    EXPECT_LE(p.AssessPosition(p.GetPosition()), 1.0f) << "in midfield";
    const CVector corner(9500, 7000, 0);
    p.SetPosition(corner);
    ASSERT_GT(p.Positioning().GetDistanceOutsideBase(corner), 1000);
    EXPECT_LT(p.AssessPosition(corner), 1.0f) << "far outside his base he would hold the spot for good";
}

TEST_F(FootballerTest, SpeedGradeFollowsDistanceAndFitness)
{
    EXPECT_EQ(CMatchPlayerPositioning::GetFitnessLimitedGrade(4, 999), 0);
    EXPECT_EQ(CMatchPlayerPositioning::GetFitnessLimitedGrade(5, 999), 1);
    EXPECT_EQ(CMatchPlayerPositioning::GetFitnessLimitedGrade(9, 999), 1);
    EXPECT_EQ(CMatchPlayerPositioning::GetFitnessLimitedGrade(10, 0), 9);
    EXPECT_EQ(CMatchPlayerPositioning::GetFitnessLimitedGrade(9, 9999), 9);

    Start(6);
    Arrange({{false, 0, 100, 3750}});
    CMatchPlayer& p = *Player(true, 6);
    p.SetPosition(p.GetBasePosition());
    p.SetHoldTarget(p.GetBasePosition());
    p.ChooseSpeedGrade();
    EXPECT_EQ(p.GetSpeedIntent(), 1) << "at his place he ambles";
    EXPECT_EQ(p.GetSpeedGradeIndex(), 2);
    p.SetPosition(p.GetBasePosition() + CVector(0, 2400, 0));
    if (p.GetPosition().y > PITCH_WIDTH)
        p.SetPosition(p.GetBasePosition() - CVector(0, 2400, 0));
    p.ChooseSpeedGrade();
    EXPECT_EQ(p.GetSpeedIntent(), 10) << "far from his place he sprints back";
    EXPECT_EQ(p.GetSpeedGradeIndex(), 9);
    // Sent somewhere, the way left sets the pace: urgently when he goes for a tackle.
    p.SetTarget(p.GetPosition() + CVector(p.GetPosition().x < 5000 ? 800 : -800, 0, 0), CMatchPerson::kNoFacing);
    p.ChooseSpeedGrade();
    EXPECT_EQ(p.GetSpeedIntent(), 4);
    p.SetDecision(DECISION_TACKLE);
    p.ChooseSpeedGrade();
    EXPECT_EQ(p.GetSpeedIntent(), 7);
}

TEST_F(FootballerTest, PathMeasuresSeeTheDefenderInTheWay)
{
    Start(6);
    Arrange({{true, 6, 5000, 3750}, {false, 4, 6000, 3750}});
    const CVector from = At(5000, 3750);
    const CVector clear = At(6500, 1000), blocked = At(6500, 3750);
    EXPECT_EQ(m_pAway->GetPathClearance(from, clear), 100);
    EXPECT_EQ(m_pAway->GetPathClearance(from, blocked), 0);
    EXPECT_GT(m_pAway->GetPassInterceptRating(from, blocked, 1500), m_pAway->GetPassInterceptRating(from, clear, 1500));
    EXPECT_GT(CMatchPlayerPositioning::GetPathSafety(*m_pHome, from, clear, 700),
              CMatchPlayerPositioning::GetPathSafety(*m_pHome, from, blocked, 700));
    // A defender level with the kicker, off to the side, cannot block a shot.
    EXPECT_EQ(m_pAway->GetShotBlockRating(from, At(4000, 3750), 1500), 0);
    const CVector foot =
        CMatchPlayerPositioning::ProjectOntoPath(CVector(3000, 1000, 0), CVector(0, 0, 0), CVector(6000, 0, 0));
    EXPECT_NEAR(foot.x, 3000, 1 + 3000 / 100);
    EXPECT_EQ(foot.y, 0);
}

// Choosing a pass, the kicker reads the runs: a man 3 m off the line who is
// running into it will be in it by the time the ball leaves the foot, one
// running away from it will not; a man standing still is where he stands.
TEST_F(FootballerTest, ALookAheadJudgesEachManWhereHisRunTakesHim)
{
    Start(6);
    const CVector from = At(5000, 3750), to = At(6500, 3750);
    const CVector off = At(5800, 3450), onLine = At(5800, 3750);
    Arrange({{true, 6, 5000, 3750}, {false, 4, 5800, 3450}});
    CMatchPlayer* pMan = Player(false, 4);
    const int nStanding = m_pAway->GetPassInterceptRating(from, to, 1500);
    EXPECT_EQ(m_pAway->GetPassInterceptRating(from, to, 1500, 0.25f), nStanding);
    const CVector into((onLine.x - off.x) * 8 / 3, (onLine.y - off.y) * 8 / 3, 0);  // 800 cm/s
    pMan->SetVelocity(into);
    EXPECT_EQ(m_pAway->GetPassInterceptRating(from, to, 1500), nStanding) << "without a look-ahead the run is unseen";
    EXPECT_GT(m_pAway->GetPassInterceptRating(from, to, 1500, 0.25f), nStanding + 30);
    pMan->SetVelocity(CVector(-into.x, -into.y, 0));
    EXPECT_LT(m_pAway->GetPassInterceptRating(from, to, 1500, 0.25f), nStanding);
}

TEST_F(FootballerTest, AManAtTheKickersFootCanCutOutHisPassBehindHim)
{
    Start(6);
    const CVector from = At(5000, 3750), to = At(6500, 3750);
    struct Case {
        const char* pszName;
        int32_t x;
        int nPass, nShot;
    } cases[] = {
        // r = 100 from the foot: 100 - 150 * 100 * 2 / 600.
        {"a stride behind", 4900, 50, 0},
        {"6 m behind", 4400, 0, 0},
    };
    for (const Case& c : cases) {
        Arrange({{true, 6, 5000, 3750}, {false, 4, c.x, 3750}});
        EXPECT_EQ(m_pAway->GetPassInterceptRating(from, to, 1500), c.nPass) << c.pszName;
        EXPECT_EQ(m_pAway->GetShotBlockRating(from, to, 1500), c.nShot) << c.pszName;
    }
}

// The pass chosen as the kick began is looked at again at the strike: a
// man who stepped into its line since sends it to the other team-mate in
// front, but never to one the kick cannot turn to.
TEST_F(FootballerTest, AtTheStrikeAPassWhoseLineWasClosedGoesElsewhere)
{
    Start(5);
    struct Case {
        const char* pszName;
        int32_t nOtherForward, nOtherY;
        int nExpectedSlot;
    } cases[] = {
        {"another team-mate ahead", 6500, 4900, 8},
        {"the other team-mate behind him", 3500, 3750, 9},
    };
    for (const Case& c : cases) {
        Arrange({{true, 6, 5000, 3750}, {true, 9, 6500, 3750}, {true, 8, c.nOtherForward, c.nOtherY},
                 {false, 2, 9000, 500}, {false, 0, 9950, 3750}});
        CMatchPlayer& passer = *Player(true, 6);
        CMatchPlayer& first = *Player(true, 9);
        passer.SetFacing(float(passer.GetPosition().GetAngleTo(first.GetPosition())));
        passer.Decisions().UpdatePressure();
        passer.KickChoice().SetKickTarget(passer.GetPosition());
        ASSERT_TRUE(passer.KickChoice().TryPassTo(first)) << c.pszName;
        // An opponent steps into the line as the foot comes through.
        Player(false, 4)->SetPosition(At(5750, 3750));
        passer.KickChoice().ChoosePassAgainAtStrike();
        EXPECT_EQ(passer.GetDecision(), DECISION_PASS) << c.pszName;
        EXPECT_EQ(passer.GetDecisionPartner(), Player(true, c.nExpectedSlot)) << c.pszName;
    }
}

// A passer judges the line from where he stands: a man well beyond it is
// always offside to him and never passed to, one onside never is, and one
// just beyond it may look level, the more often the less he sees of him.
TEST_F(FootballerTest, APasserMayTakeAManJustBeyondTheLineForLevel)
{
    Start(5);
    const int kDraws = 400;
    auto seenOffside = [&](CMatchPlayer& passer, const CMatchPlayer& mate) {
        int n = 0;
        for (int i = 0; i < kDraws; ++i)
            n += passer.KickChoice().SeesOffside(mate);
        return n;
    };
    struct Case {
        const char* pszName;
        int32_t nPasserForward;
        bool bFacing;
        int32_t nMateForward;
        int nAtLeast, nAtMost;
    } cases[] = {
        {"onside by a metre", 7000, true, 7900, 0, 0},
        {"ten metres beyond", 5500, false, 9000, kDraws, kDraws},
        {"half a metre beyond, seen from far behind", 5500, false, 8050, 1, kDraws - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The away back line, and so its offside line, 80 m up the pitch.
        Arrange({{true, 6, c.nPasserForward, 3750}, {true, 9, c.nMateForward, 3750}, {false, 2, 8000, 2000},
                 {false, 0, 9950, 3750}});
        ASSERT_EQ(m_pAway->GetOffsideLine(), At(8000, 0).x);
        CMatchPlayer& passer = *Player(true, 6);
        const CMatchPlayer& mate = *Player(true, 9);
        const float fToMate = float(passer.GetPosition().GetAngleTo(mate.GetPosition()));
        passer.SetFacing(c.bFacing ? fToMate : fToMate + float(kPi));
        const int n = seenOffside(passer, mate);
        EXPECT_GE(n, c.nAtLeast);
        EXPECT_LE(n, c.nAtMost);
    }
    // Half a metre beyond: facing him from close he is taken for offside
    // more often than from far behind with his back to him.
    Arrange({{true, 6, 5500, 3750}, {true, 9, 8050, 3750}, {false, 2, 8000, 2000}, {false, 0, 9950, 3750}});
    CMatchPlayer& passer = *Player(true, 6);
    const CMatchPlayer& mate = *Player(true, 9);
    passer.SetFacing(float(passer.GetPosition().GetAngleTo(mate.GetPosition()) + kPi));
    const int nFar = seenOffside(passer, mate);
    passer.SetPosition(At(7800, 3650));
    passer.SetFacing(float(passer.GetPosition().GetAngleTo(mate.GetPosition())));
    m_pBall->SetPosition(passer.GetPosition().x, passer.GetPosition().y, 0, false);
    m_Engine.PostTick();
    EXPECT_GT(seenOffside(passer, mate), nFar);
    // Ten metres beyond he is never the pass, the only team-mate there is.
    Player(true, 9)->SetPosition(At(9000, 3750));
    m_Engine.PostTick();
    passer.Decisions().UpdatePressure();
    passer.KickChoice().SetKickTarget(passer.GetPosition());
    EXPECT_FALSE(passer.KickChoice().TryPassToTeamMates());
}

TEST_F(FootballerTest, APassStartsWithTheReceiverAwaitingIt)
{
    Start(5);
    GiveModels();
    Arrange({{true, 6, 5000, 3750}, {false, 7, 5400, 3750}, {true, 9, 6500, 5000}, {false, 0, 9950, 3750}});
    CMatchPlayer& passer = *Player(true, 6);
    CMatchPlayer& receiver = *Player(true, 9);
    ASSERT_EQ(Decide(passer), DECISION_PASS);
    ASSERT_EQ(passer.GetDecisionPartner(), &receiver);
    EXPECT_FALSE(receiver.KickChoice().MakeAimOverrideDecision());
    ASSERT_TRUE(passer.Kicking().StartKick());
    EXPECT_EQ(passer.GetAction(), ACTION_KICKING);
    EXPECT_TRUE(passer.IsRequestPending());
    // While the ball is being struck the receiver heads for where it goes.
    EXPECT_TRUE(receiver.KickChoice().MakeAimOverrideDecision());
    EXPECT_EQ(receiver.GetTarget(), passer.GetTarget());
    EXPECT_EQ(receiver.GetDecision(), DECISION_POSITION_BASE);
    passer.Kicking().KickBall();
    EXPECT_FALSE(receiver.KickChoice().MakeAimOverrideDecision()) << "once the ball is away he decides for himself";
    EXPECT_EQ(receiver.GetAimOverride(), AIMOVERRIDE_NONE);
    EXPECT_EQ(m_pBall->GetLastCause(), BALLCAUSE_PASS);
}

// Back into his own half a pass goes only along the ground: lofted from
// the halfway line, one bounced on past its man and the goalkeeper into
// the net.
TEST_F(FootballerTest, APassBackIntoHisOwnHalfIsNeverLofted)
{
    struct Case {
        const char* name;
        int32_t nFrom, nTo;  // along the pitch from his own goal
        int nSlot;           // the receiver
        bool bTried;
    } cases[] = {
        {"to the keeper from 14 m", 1900, 500, 0, true},
        {"to the keeper from 25 m", 3000, 500, 0, false},
        {"back to a defender from the halfway line", 5200, 2700, 3, false},
        {"back to a defender 15 m", 4200, 2700, 3, true},
        {"back 25 m in the opponents' half", 8000, 5500, 7, true},
        {"forward 25 m", 2700, 5200, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(4);
        Arrange({{true, 6, c.nFrom, 3000}, {true, c.nSlot, c.nTo, 3000}});
        CMatchPlayer& p = *Player(true, 6);
        p.Decisions().UpdatePressure();
        p.KickChoice().SetKickTarget(p.GetPosition());
        EXPECT_EQ(p.KickChoice().TryPassTo(*Player(true, c.nSlot)), c.bTried);
        m_Engine.EndGame();
    }
}

// A substitute sent on at a stoppage walks out from the dugout: his side is
// not ready for the restart until he stands on the pitch.
TEST_F(FootballerTest, ASubstituteHoldsTheRestartUntilHeIsOnThePitch)
{
    ITEMMATCHRULESINFORMATION rules;
    rules.abyRules[2] = 5;  // substitutes named
    const uint32_t dwSeed = 5;
    ASSERT_TRUE(m_Engine.StartGame(*s_pWorld, 1, 2, 1, rules, 0, &dwSeed));
    m_pHome = m_Engine.GetHomeClub();
    m_pAway = m_Engine.GetAwayClub();
    GiveModels();
    m_Engine.SetMatchEvent(MATCHEVENT_FREEKICK);
    // Everyone out at his place and ready, the kick-off's taker too.
    for (int i = 0; i < m_pHome->GetOnPitchCount(); ++i) {
        CMatchPlayer* p = Player(true, i);
        p->SetSpecialRole(ROLE_NONE);
        p->ResetToBasePosition();
        p->SetHoldTarget(p->GetBasePosition());
        p->SetNotInPlace(false);
        p->UpdateWalkOut();
    }
    ASSERT_TRUE(m_pHome->IsReadyForRestart());
    const int nOn = m_pHome->GetOnPitchCount();
    CMatchPlayer* pSub = Player(true, nOn);
    ASSERT_NE(pSub, nullptr) << "nobody on the bench";
    ASSERT_LT(pSub->GetPosition().y, 0) << "the bench is off the pitch";
    m_pHome->SubstitutePlayer(7, nOn);
    ASSERT_EQ(Player(true, 7), pSub);
    EXPECT_FALSE(m_pHome->IsReadyForRestart()) << "still at the dugout";
    struct Case {
        const char* name;
        int32_t y;
        bool bReady;
    } cases[] = {
        {"a step out of the dugout", -150, false},
        {"on the touch line", 0, true},
        {"off the pitch again later", -150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pSub->SetPosition(CVector(pSub->GetPosition().x, c.y, 0));
        pSub->UpdateWalkOut();
        EXPECT_EQ(m_pHome->IsReadyForRestart(), c.bReady);
    }
}

}  // namespace
