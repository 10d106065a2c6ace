/*
 * Checks how box zones and persons stand in the way of walkers, passes and the ball. The first
 * tests build single zones and ask them for detours, blocked segments, pushed-out points and
 * rebounds; the GeometryTest cases put similar questions to the engine of MatchFixture, adding
 * persons where needed. Several calls answer twice, with a bool and by rewriting a target, point
 * or query of the caller, so the tests check both and set the input afresh before asking again.
 */
#include "MatchFixture.h"
#include "match/CMatchBoundingZone.h"
#include "match/actors/CMatchPerson.h"

namespace {

// The second vector holds half the length and depth but the full height: the box covers x 2800 to
// 3500, y -500 to -280 and z 0 to 200. The entrance is the middle of the edge at y = -390 + 110 =
// -280.
CMatchBoundingZone MakeDugout()
{
    CMatchBoundingZone zone;
    zone.Create({3150, -390, 0}, {350, 110, 200}, 0.2f, 159, 10);
    return zone;
}

TEST(BoundingZoneTest, DugoutIsEnteredThroughItsPitchSide)
{
    const CMatchBoundingZone dugout = MakeDugout();
    ASSERT_TRUE(dugout.HasEntrance());
    EXPECT_EQ(dugout.GetEntrance(), CVector(3150, -280, 0));
    // From the side, through a wall: to the entrance while the way there is free.
    const CVector inside(2850, -480, 0);
    CVector target = inside;
    // The straight line reaches x = 2800 at about y = -428, well behind the open edge at -280, so
    // it meets the side wall.
    EXPECT_TRUE(dugout.FindPathAround(nullptr, {2000, 400, 0}, target));
    EXPECT_EQ(target, dugout.GetEntrance());
    // Straight in from the pitch side: nothing in the way.
    target = inside;
    EXPECT_FALSE(dugout.FindPathAround(nullptr, {2850, 200, 0}, target));
    EXPECT_EQ(target, inside);
    // From behind, the walk goes round the corners until the way in is open.
    CVector from(3150, -700, 0);
    int nLegs = 0;
    // Each turn is one leg of the walk. The target is set to the goal again because FindPathAround
    // replaces it with the next corner, and the walker is then moved to that corner. The limit of
    // 5 legs ends the loop if no way in ever opens.
    for (;;) {
        target = CVector(3150, -400, 0);
        if (!dugout.FindPathAround(nullptr, from, target) || nLegs == 5)
            break;
        EXPECT_TRUE(target == dugout.GetCorner(1) || target == dugout.GetCorner(3)) << nLegs;
        from = target;
        ++nLegs;
    }
    EXPECT_EQ(nLegs, 2);
    // Two legs ending at corner 3 mean that corner 1 came first.
    EXPECT_EQ(from, dugout.GetCorner(3));
    // The last call returned false and left the target at the goal, so this checks the final leg
    // from the corner into the dugout.
    EXPECT_FALSE(dugout.IsSegmentBlocked(from, target - from, 0, nullptr));
}

TEST(BoundingZoneTest, LeavingTheTunnelGoesOutThroughItsMouth)
{
    CMatchBoundingZone tunnel;
    tunnel.Create({5000, -1000, 0}, {100, 500, 450}, 0.8f, 158, 0);
    CVector target(5000, 3000, 0);
    EXPECT_TRUE(tunnel.FindPathAround(nullptr, {4950, -1200, 0}, target));
    // The walker keeps his own x of 4950 and is sent 120 beyond the mouth at y = -1000 + 500 =
    // -500.
    EXPECT_EQ(target, CVector(4950, -380, 0));
}

TEST(BoundingZoneTest, AClearWayNeedsNoDetour)
{
    const CMatchBoundingZone dugout = MakeDugout();
    CVector target(6000, 500, 0);
    // The way runs along y = 500, far in front of the dugout's edge at -280, so the target must
    // stay as it was.
    EXPECT_FALSE(dugout.FindPathAround(nullptr, {1000, 500, 0}, target));
    EXPECT_EQ(target, CVector(6000, 500, 0));
}

TEST(BoundingZoneTest, StandingAtTheBestCornerSendsOnToTheNext)
{
    CMatchBoundingZone box;
    box.Create({0, 0, 0}, {100, 100, 100}, 0.8f, 61, 15);
    const CVector inside(90, -50, 0);
    CVector target = inside;
    EXPECT_TRUE(box.FindPathAround(nullptr, {400, -215, 0}, target));
    EXPECT_EQ(target, box.GetCorner(1));
    target = inside;
    // Corner 1 is the best corner from here too, but a walker already standing at it would be sent
    // to where he is and get no further, so the next corner is given.
    EXPECT_TRUE(box.FindPathAround(nullptr, {215, -215, 0}, target));  // within 150 of corner 1
    EXPECT_EQ(target, box.GetCorner(3));
}

TEST(BoundingZoneTest, ABallFallingOnARoofRollsOffAwayFromTheCentreLine)
{
    const CMatchBoundingZone dugout = MakeDugout();
    const CVector start(3150, -390, 260);
    CVector position(3150, -390, 190), velocity(0, 0, -1000);
    BALLCOLLISIONQUERY query;
    // The query holds pointers, so the collision writes the corrected position and velocity
    // straight into the vectors of the test.
    query.pStart = &start;
    query.pPosition = &position;
    query.pVelocity = &velocity;
    query.fImpactTime = 0.07f;
    ASSERT_TRUE(dugout.TestBallCollision(query));
    EXPECT_EQ(position.z, 200);
    EXPECT_EQ(velocity, CVector(-200, 0, 200));  // 1000 * 0.2 turned up; off towards x = 0
    // The ball falls 70, from 260 to 190, in 0.07. It meets the roof at 200 after 60 of these, so
    // the impact time is 0.07 * 60 / 70 = 0.06.
    EXPECT_NEAR(query.fImpactTime, 0.06f, 1e-6);
}

TEST(BoundingZoneTest, PointsArePushedOutOfWalls)
{
    CMatchBoundingZone net;
    net.Create({-100, 3750, 0}, {100, 416, 284}, 0.1f, 183, 15);
    CVector point(-180, 3750, 0);  // near the back wall, from inside
    // The back wall is at x = -200 and the point 20 inside it, so it is moved to -200 + 50 = -150.
    // A point keeps its side of the wall: the one at -230 goes out to -250.
    EXPECT_TRUE(net.PushPointOut(point, 50));
    EXPECT_EQ(point, CVector(-150, 3750, 0));
    CVector free(-100, 3750, 0);
    EXPECT_FALSE(net.PushPointOut(free, 50));
    CVector behind(-230, 3750, 0);  // just behind the back wall, from outside
    EXPECT_TRUE(net.PushPointOut(behind, 50));
    EXPECT_EQ(behind, CVector(-250, 3750, 0));
}

// The net at x = 0 seen by a man walking about it with a stride's margin:
// what stands between him and where he steps is only the wall he would
// walk into, never one whose inside he stands beside.
TEST(BoundingZoneTest, AManBesideANetIsStoppedOnlyByTheWallHeWalksInto)
{
    CMatchBoundingZone net;
    net.Create({-100, 3750, 0}, {100, 416, 284}, 0.1f, 183, 15);
    struct CASE {
        const char* pszName;
        CVector from, to;
        bool bBlocked;
    };
    // The walls are at x = -200 and y = 4166. With the margin of 25 a man at x = -210 already
    // stands within reach of the back wall, and one at y = 4180 within reach of the side, so
    // distance alone cannot decide: the direction of the step has to count.
    const CASE cases[] = {
        {"just behind its back, along it", {-210, 4150, 0}, {-210, 4400, 0}, false},
        {"just behind its back, to its corner", {-210, 4150, 0}, net.GetCorner(2), false},
        {"just behind its back, away from it", {-210, 4150, 0}, {-400, 4150, 0}, false},
        {"on the goal line at the post, along the line", {10, 4150, 0}, {10, 4500, 0}, false},
        {"just behind its back, into it", {-210, 4150, 0}, {-100, 4150, 0}, true},
        {"beside its side, into it", {-100, 4180, 0}, {-100, 3900, 0}, true},
        {"inside it, out through its side", {-100, 4150, 0}, {-100, 4400, 0}, true},
        {"inside it, out through its back", {-180, 3750, 0}, {-400, 3750, 0}, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The second argument is the displacement from the start, not the end point.
        EXPECT_EQ(net.IsSegmentBlocked(c.from, c.to - c.from, 25, nullptr), c.bBlocked);
    }
}

using GeometryTest = MatchFixture;

TEST_F(GeometryTest, PathsOnThePitchNeverMeetObstacles)
{
    // The way starts exactly its margin of 100 from the goal line at x = 0 and must still count as
    // free.
    EXPECT_FALSE(m_Engine.IsPathBlocked({100, 3750, 0}, {9900, 3750, 0}, 100, true));
    // From behind the goal at x = 0 through its net onto the pitch.
    float fHit = 1.0f;
    EXPECT_TRUE(m_Engine.IsPathBlocked({-400, 3750, 0}, {500, 3750, 0}, 25, true, &fHit));
    EXPECT_LT(fHit, 1.0f);
    // This is the way that was blocked above; only the last flag differs, and without it the net
    // does not count.
    EXPECT_FALSE(m_Engine.IsPathBlocked({-400, 3750, 0}, {500, 3750, 0}, 25, false));
}

TEST_F(GeometryTest, PersonsOnTheWayBlockAPassButNotThoseBehind)
{
    CMatchPerson passer(m_Engine, PERSONTYPE_FOOTBALLER), other(m_Engine, PERSONTYPE_FOOTBALLER);
    m_Engine.AddHomePerson(&passer);
    m_Engine.AddAwayPerson(&other);
    const CVector a(5000, 3000, 0), b(6000, 3000, 0);
    passer.SetPosition(a);
    struct Case {
        CVector where;
        bool bBlocks;
    } cases[] = {{{5500, 3040, 0}, true},  // 40 from the line: within 15 + 25
                 {{5500, 3041, 0}, false},
                 {{4990, 3000, 0}, false},  // behind the passer
                 {{6030, 3000, 0}, true},   // beyond the end, 30 from it
                 {{6050, 3000, 0}, false},
                 // Off both sides of the way's box: 39.6 and 41.0 from its end,
                 // and as near its start but behind it.
                 {{6028, 3028, 0}, true},
                 {{6029, 3029, 0}, false},
                 {{4972, 2972, 0}, false}};
    // The limit of 15 + 25 = 40 is measured as a true distance at the far end: 28 off on both axes
    // is 39.6 and blocks, 29 off is 41.0 and does not. The passer stands on the start himself, and
    // the false rows show that he does not block his own pass.
    for (const Case& c : cases) {
        other.SetPosition(c.where);
        EXPECT_EQ(m_Engine.IsPathBlockedByPerson(a, b, 15, &passer), c.bBlocks) << c.where.x << "," << c.where.y;
    }
    other.SetActive(false);
    // He now stands right on the line, so only his being inactive can leave the way free.
    other.SetPosition({5500, 3000, 0});
    EXPECT_FALSE(m_Engine.IsPathBlockedByPerson(a, b, 15, &passer));
}

TEST_F(GeometryTest, CrowdingByDistanceAndAtTheBreaks)
{
    CMatchPerson one(m_Engine, PERSONTYPE_FOOTBALLER), two(m_Engine, PERSONTYPE_FOOTBALLER);
    CMatchPerson referee(m_Engine, PERSONTYPE_REFEREE);
    m_Engine.AddHomePerson(&one);
    m_Engine.AddAwayPerson(&two);
    m_Engine.SetOfficials(&referee, nullptr, nullptr, nullptr);
    one.SetPosition({5000, 3000, 0});
    two.SetPosition({5000, 3060, 0});
    referee.SetPosition({1000, 1000, 0});
    // The two men are 60 apart, which is not yet crowding. The referee then comes within 50 (30
    // and 40 along the axes), so officials count as well as players.
    EXPECT_FALSE(m_Engine.IsPersonCrowded(&one));
    referee.SetPosition({5030, 3040, 0});  // 50 away
    EXPECT_TRUE(m_Engine.IsPersonCrowded(&one));
    referee.SetPosition({1000, 1000, 0});
    // With the referee far away again, only the half-time event can make the person count as
    // crowded.
    m_Engine.SetMatchEvent(MATCHEVENT_HALFTIME);
    EXPECT_TRUE(m_Engine.IsPersonCrowded(&one));
}

TEST_F(GeometryTest, SelectedPersonByIndex)
{
    CMatchPerson h0(m_Engine, PERSONTYPE_FOOTBALLER), h1(m_Engine, PERSONTYPE_FOOTBALLER);
    CMatchPerson a0(m_Engine, PERSONTYPE_FOOTBALLER), a1(m_Engine, PERSONTYPE_FOOTBALLER);
    CMatchPerson referee(m_Engine, PERSONTYPE_REFEREE), line0(m_Engine, PERSONTYPE_ASSISTANTREFEREE),
        line1(m_Engine, PERSONTYPE_ASSISTANTREFEREE);
    for (CMatchPerson* p : {&h0, &h1})
        m_Engine.AddHomePerson(p);
    for (CMatchPerson* p : {&a0, &a1})
        m_Engine.AddAwayPerson(p);
    m_Engine.SetOfficials(&referee, &line0, &line1, nullptr);
    // The index runs through the home persons, the away persons, the referee and the two
    // assistants. Index 7 is beyond them all, and with nobody on the ball yet it falls back to the
    // first home person.
    const CMatchPerson* expected[] = {&h0, &h1, &a0, &a1, &referee, &line0, &line1, &h0};
    for (int i = 0; i < 8; ++i) {
        m_Engine.SetSelectedPersonIndex(i);
        EXPECT_EQ(m_Engine.GetSelectedPerson(), expected[i]) << i;
    }
    // The index is still 7 from the loop, so the choice now follows the ball.
    m_pBall->SetPossessor(&a1);  // beyond the officials: the last to touch the ball
    EXPECT_EQ(m_Engine.GetSelectedPerson(), &a1);
    m_pBall->SetPossessor(nullptr);
}

TEST_F(GeometryTest, ABallBeyondTheStandsIsThrownBack)
{
    struct Case {
        CVector where, thrown;
    } cases[] = {{{-700, 3000, 0}, {500, 0, 1000}},
                 {{10700, 3000, 0}, {-500, 0, 1000}},
                 {{5000, 8100, 0}, {0, -500, 1000}},
                 {{3000, -600, 0}, {0, 500, 1000}}};
    for (const Case& c : cases) {
        // The ball starts and ends at the same place with no velocity, so the throw comes from its
        // position alone: 500 back towards the pitch and 1000 up.
        CVector start = c.where, position = c.where, velocity;
        BALLCOLLISIONQUERY query;
        query.pStart = &start;
        query.pPosition = &position;
        query.pVelocity = &velocity;
        query.fImpactTime = 0.07f;
        EXPECT_TRUE(m_Engine.TestBallCollision(query, 0.07f)) << c.where.x;
        EXPECT_EQ(velocity, c.thrown) << c.where.x;
    }
}

TEST_F(GeometryTest, PointsAreKeptOutOfZonesAndInsideThePlayArea)
{
    CVector inNet(-190, 3750, 0);
    // Despite its name the call also moves the point: 10 from the back wall at -200 becomes 50
    // from it.
    EXPECT_TRUE(m_Engine.IsPointInZone(inNet, 50));
    EXPECT_EQ(inNet, CVector(-150, 3750, 0));
    CVector far(20000, 9000, 0);
    EXPECT_TRUE(m_Engine.IsPointInZone(far, 50));
    // Both axes are clamped to the play area, and this too is reported as true.
    EXPECT_EQ(far, CVector(10600, 7950, 0));
    CVector onPitch(5000, 3750, 0);
    EXPECT_FALSE(m_Engine.IsPointInZone(onPitch, 50));
    // A target deep in the tunnel but off its middle goes to the tunnel mouth.
    CVector target(4910, -1000, 0);
    // The result is false although the target has been rewritten, so a caller must take the target
    // from the variable whatever is returned. The point was 90 off the tunnel's middle at x =
    // 5000.
    EXPECT_FALSE(m_Engine.FindPathAroundZones(nullptr, {5000, 200, 0}, target));
    EXPECT_EQ(target, CVector(5000, -500, 0));
}

}  // namespace
