// The stadium a match builds: the ring of stands and walls from the venue's
// stands and their building work, the board rows round the pitch with the
// adverts the home club sold, and a set-up and tear-down that leave nothing
// behind.
#include "../world/humans/HumanWorld.h"
#include "BareClubsFixture.h"
#include "world/clubs/CClubDatabase.h"
#include "world/clubs/KitColourPalette.h"
#include "world/root/CDatabaseHandler.h"
#include "match/CHordings.h"
#include "match/CMatchEngine.h"
#include "match/MatchKits.h"
#include "platform/Surface.h"
#include "render3d/C3DEngine.h"
#include "render3d/CMeshManager.h"
#include "render3d/CModel.h"
#include "render3d/CTextureManager.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CHoardingsManager.h"
#include "world/humans/CSaveGame.h"
#include "match/CMatchEngineStadium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each ground's building work is dated backwards from this day and the bare database's game date
// is set to it, so the share of work done does not depend on the clock.
const CDate kToday(2026, 8, 1);

// Sides 0 to 7 run round the pitch, even ones straight and odd ones corners. In the tables below
// the kind picks the mesh prefix (0 and 1 give ST, 2 DT, 3 TT), straight size 1 gives the digit 2,
// and a roof of 0 leaves the roof mesh name empty.
struct STAND {
    int nSide, nKind, nSize, nRoof;
};
// Work on the stand of the given side: kind, days since it began (negative:
// not begun), weeks, and for an upgrade the new kind and size.
struct WORK {
    // No stand has side -1, so a default WORK adds no schedule to the ground.
    int nSide = -1;
    uint8_t byKind = SCHEDULE_BUILD;
    int nDaysDone = 0;
    // Ten weeks are 70 days, which makes the day counts in the cases easy to read as shares: 21
    // days are 30% and 42 days are 60%.
    uint16_t wWeeks = 10;
    uint8_t byNewKind = 0, byNewSize = 0;
};

// Returns a plain pointer that the caller must own. Work is attached only while its stand is being
// added, so work on a side missing from the list is dropped. Even a stand whose building has not
// begun must therefore be in the list.
CGroundDatabase* MakeGround(const std::vector<STAND>& stands, const WORK& work)
{
    auto* pGround = new CGroundDatabase;
    // Stands and work draw on one counter, so no number is used twice: a first stand with work
    // takes 1, its work 2 and the next stand 3.
    uint32_t dwID = 1;
    for (const STAND& s : stands) {
        auto* p = new CComponentDatabase;
        p->SetID(dwID++);
        p->SetMainType(COMPONENT_STAND);
        p->SetSubType(uint8_t(s.nKind));
        uint8_t data[COMPONENT_STAND_DATA] = {};
        data[STAND_SIDE] = uint8_t(s.nSide);
        data[STAND_SIZE] = uint8_t(s.nSize);
        data[STAND_ROOF] = uint8_t(s.nRoof);
        p->SetSpecificData(data);
        pGround->AddComponent(p);
        if (s.nSide != work.nSide)
            continue;
        auto* pWork = new CComponentScheduleDatabase;
        pWork->SetID(dwID++);
        pWork->SetKind(work.byKind);
        // The second argument shifts the date by days. 21 days done puts the start 21 days before
        // today, while -7 puts it a week ahead, which is how a case says that the work has not
        // begun.
        pWork->SetStartDate(CDate(kToday.GetValue(), -work.nDaysDone));
        pWork->SetDuration(work.wWeeks);
        pWork->SetComponent(p);
        // The new kind and the new size go into two separate buffers of the schedule. Both stay 0
        // for the build and demolition cases, which do not set them.
        pWork->GetScheduleData()[SCHEDULE_DATA_MAIN_TYPE] = work.byNewKind;
        pWork->GetComponentData()[STAND_SIZE] = work.byNewSize;
        pGround->AddComponentSchedule(pWork);
    }
    return pGround;
}

// Two clubs of a bare database, the home club playing at a ground of the test's.
class StadiumTest : public BareClubsFixture {
protected:
    // The date must be in place before a match starts, because the stadium's look depends on how
    // far the building work has come by the game date.
    void SetUp() override
    {
        BareClubsFixture::SetUp();
        m_Database.SetGameDate(kToday);
    }
    // The match is ended while the database and the ground still exist. This also runs after tests
    // that have ended their match themselves, so EndGame has to bear a second call.
    void TearDown() override
    {
        m_Engine.EndGame();
        BareClubsFixture::TearDown();
    }
    // Takes ownership of the ground and lends it to club 1, which hosts club 2. The fixed seed
    // makes each run of a test play out alike.
    bool Start(CGroundDatabase* pGround)
    {
        // This frees the ground of an earlier call, so a match still using that one must be ended
        // first.
        m_pGround.reset(pGround);
        m_Clubs[0]->m_pGround = pGround;
        ITEMMATCHRULESINFORMATION rules;
        const uint32_t dwSeed = 3;
        return m_Engine.StartGame(m_Database, 1, 2, 1, rules, 0, &dwSeed);
    }

    // The club holds only a plain pointer to this ground. Being declared before the engine, it is
    // destroyed after it.
    std::unique_ptr<CGroundDatabase> m_pGround;
    CMatchEngine m_Engine;
};

TEST_F(StadiumTest, EachSegmentShowsTheStandOrWallTheGroundHasThere)
{
    // Only even sides are filled, so the four odd segments have to come out as corner walls.
    const std::vector<STAND> four = {{0, 2, 1, 1}, {2, 3, 1, 1}, {4, 0, 0, 1}, {6, 1, 2, 0}};
    std::vector<STAND> ring;
    // Corners take size 4 and straight sides size 2, which the tables expect as the meshes TT2NE
    // and TT3NN, TT3EE or TT3SS.
    for (int s = 0; s < 8; ++s)
        ring.push_back({s, 3, s % 2 ? 4 : 2, 1});
    struct Case {
        const char* pszName;
        std::vector<STAND> stands;
        WORK work;
        // Both tables are indexed by segment, which is the same number as the stand's side. An
        // empty roof name means that the segment has no roof mesh.
        const char* apszMeshes[8];
        const char* apszRoofs[8];
        bool bLowStands;
    } cases[] = {
        {"no stands at all", {}, {},
         {"WallNN.x", "WallNE.x", "WallEE.x", "WallNE.x", "WallNN.x", "WallNE.x", "WallEE.x", "WallNE.x"},
         {"", "", "", "", "", "", "", ""}, true},
        {"four sides of every kind, walls in the corners", four, {},
         {"DT2NN.x", "WallNE.x", "TT2EE.x", "WallNE.x", "ST1SS.x", "WallNE.x", "ST3EE.x", "WallNE.x"},
         {"DT2NNR.x", "", "TT2EER.x", "", "ST1NNR.x", "", "", ""}, true},
        {"a ring of tall stands", ring, {},
         {"TT3NN.x", "TT2NE.x", "TT3EE.x", "TT2NE.x", "TT3SS.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x", "TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, false},
        {"a new stand not begun yet is a wall", ring, {4, SCHEDULE_BUILD, -7},
         {"TT3NN.x", "TT2NE.x", "TT3EE.x", "TT2NE.x", "WallNN.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x", "", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, true},
        {"an upgrade not begun shows the stand as it is", ring, {2, SCHEDULE_IMPROVE, -7, 10, 2, 1},
         {"TT3NN.x", "TT2NE.x", "TT3EE.x", "TT2NE.x", "TT3SS.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x", "TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, false},
        {"a demolition 30% done", ring, {2, SCHEDULE_DEMOLISH, 21},
         {"TT3NN.x", "TT2NE.x", "TT3EEUC2.x", "TT2NE.x", "TT3SS.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"TT3NNR.x", "TT2NER.x", "", "TT2NER.x", "TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, false},
        {"a demolition 60% done lowers the ring", ring, {0, SCHEDULE_DEMOLISH, 42},
         {"TT3NNUC.x", "TT2NE.x", "TT3EE.x", "TT2NE.x", "TT3SS.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"", "TT2NER.x", "TT3EER.x", "TT2NER.x", "TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, true},
        {"an upgrade under way keeping kind and size", ring, {4, SCHEDULE_IMPROVE, 14, 10, 3, 2},
         {"TT3NN.x", "TT2NE.x", "TT3EE.x", "TT2NE.x", "TT3SS.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x", "TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, false},
        {"an upgrade under way to another size", ring, {4, SCHEDULE_IMPROVE, 14, 10, 3, 5},
         {"TT3NN.x", "TT2NE.x", "TT3EE.x", "TT2NE.x", "TT3NNUC2.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x", "", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, false},
        {"finished work counts no longer", ring, {1, SCHEDULE_DEMOLISH, 70},
         {"TT3NN.x", "TT2NE.x", "TT3EE.x", "TT2NE.x", "TT3SS.x", "TT2NE.x", "TT3EE.x", "TT2NE.x"},
         {"TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x", "TT3NNR.x", "TT2NER.x", "TT3EER.x", "TT2NER.x"}, false},
    };
    // The cases tell two stages of work apart. At 20% or 30% done the mesh ends in UC2 and the
    // ring still counts as tall; at 60% it ends in UC and the ring counts as low. A wall makes it
    // low too, and either stage takes the roof away.
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(MakeGround(c.stands, c.work))) << c.pszName;
        for (int s = 0; s < CMatchEngine::kStadiumSegments; ++s) {
            const CMatchEngine::STADIUMSEGMENT& segment = m_Engine.GetStadiumSegment(s);
            EXPECT_STREQ(segment.szMesh, c.apszMeshes[s]) << c.pszName << ", segment " << s;
            EXPECT_STREQ(segment.szRoof, c.apszRoofs[s]) << c.pszName << ", segment " << s;
            // A side is open exactly when a wall stands there, so a stand not begun leaves its
            // side open, while one being pulled down does not.
            EXPECT_EQ(m_Engine.IsSideOpen(s), std::strncmp(c.apszMeshes[s], "Wall", 4) == 0)
                << c.pszName << ", segment " << s;
        }
        EXPECT_EQ(m_Engine.HasLowStands(), c.bLowStands) << c.pszName;
        EXPECT_EQ(m_Engine.GetStadiumModelCount(), 8) << c.pszName;  // counted even without 3-D
        // The next pass replaces the ground, so this match has to let go of it first.
        m_Engine.EndGame();
    }
}

// With 100 seats, 33 spectators still give code 1 and 34 give 2; 67 still give 2 and 68 give 3. A
// stand without seats gives 1 even when spectators are counted for it, so the share must not be
// worked out by dividing by zero.
TEST(StadiumCrowdTest, DensityCodeByThirdsOfTheSeats)
{
    const struct {
        uint16_t wSeats, wSpectators;
        uint8_t byCode;
    } cases[] = {{3000, 0, 1}, {100, 33, 1}, {100, 34, 2}, {100, 67, 2}, {100, 68, 3}, {5000, 5000, 3}, {0, 10, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CMatchEngineStadium::GetCrowdDensityCode(c.wSeats, c.wSpectators), c.byCode)
            << c.wSpectators << " of " << c.wSeats;
}

TEST(BoardTest, ABoardLeansItsTopEdgeTowardsItsFace)
{
    const struct {
        const char* pszName;
        // Half the board's length along each axis. With the centre at x = 1000, a half length of
        // 500 makes the board run from 500 to 1500.
        int32_t hx, hy, nOffset;
        uint8_t byFacing;
        uint32_t dwOrientation;
        CVector top, bottom;
    } cases[] = {
        {"upright along x", 500, 0, 0, 1, CHordings::ALONG_X, {1500, 2000, 105}, {500, 2000, 0}},
        {"leaning along x, face clear", 500, 0, 20, 0, CHordings::ALONG_X, {1500, 2020, 105}, {500, 2000, 0}},
        {"leaning along x, face set", 500, 0, 20, 1, CHordings::ALONG_X, {1500, 1980, 105}, {500, 2000, 0}},
        {"leaning along y, face clear", 0, 500, 30, 0, CHordings::ALONG_Y, {970, 2500, 105}, {1000, 1500, 0}},
        {"leaning along y, face set", 0, 500, 30, 1, CHordings::ALONG_Y, {1030, 2500, 105}, {1000, 1500, 0}},
    };
    for (const auto& c : cases) {
        // The bottom is the low end on the ground and the top is the far end at height 105, moved
        // sideways by the offset. Along x a clear face adds the offset to y (2000 + 20 = 2020) and
        // a set one subtracts it (1980). Along y the signs swap: 1000 - 30 = 970 when clear and
        // 1030 when set.
        CHordings board(1000, 2000, 0, c.hx, c.hy, 105, 4, c.nOffset, 0.2f, NO_TEXTURE, c.byFacing, false);
        EXPECT_EQ(board.GetOrientation(), c.dwOrientation) << c.pszName;
        EXPECT_EQ(board.GetTop(), c.top) << c.pszName;
        EXPECT_EQ(board.GetBottom(), c.bottom) << c.pszName;
        // The last constructor argument is false here, so there are no quads to fetch, and asking
        // for one gives null rather than failing.
        EXPECT_EQ(board.GetQuad(0), nullptr) << c.pszName;  // built without meshes
    }
}

TEST(BoardTest, QuadsCutTheBoardAndShowTheirCellTurnedByTheFace)
{
    for (uint8_t byFacing : {0, 1}) {
        // The centre at y = 500 and the half length of 450 make the board run from 50 to 950,
        // which nine quads cut into steps of 100.
        CHordings board(0, 500, 0, 0, 450, 100, 9, 0, 0.2f, 7, byFacing, true);
        ASSERT_EQ(board.GetQuadCount(), 9);
        // Nine quads of 100 along y, each with four corners on the board's plane.
        for (uint32_t i = 0; i < 9; ++i) {
            const ITEMMESHINFORMATION* q = board.GetQuad(i);
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q->vertexCount, 4u);
            EXPECT_EQ(q->indexCount, 6u);
            EXPECT_EQ(q->textureIndex, 7);
            const auto* v = static_cast<const D3DVERTEX*>(q->pVertices);
            // Corners 0 and 3 lie at the quad's start and 1 and 2 at its end; 0 and 1 are at the
            // top, 2 and 3 at the bottom. Quad 3 thus runs from y = 350 to 450.
            EXPECT_FLOAT_EQ(v[0].y, 50.0f + 100.0f * float(i));
            EXPECT_FLOAT_EQ(v[2].y, 150.0f + 100.0f * float(i));
            EXPECT_FLOAT_EQ(v[0].z, 100.0f);
            EXPECT_FLOAT_EQ(v[3].z, 0.0f);
            EXPECT_FLOAT_EQ(v[0].nx, byFacing ? -1.0f : 1.0f);
        }
        // The order is the two u edges and then the top and bottom v edges. Only u depends on the
        // face: a set face runs from 0.5 to 1.0 and a clear one from 1.0 to 0.5, while v stays the
        // same way up.
        const float cell[4] = {0.5f, 1.0f, 0.25f, 0.375f};
        board.SetTextureRect(3, cell);
        const auto* v = static_cast<const D3DVERTEX*>(board.GetQuad(3)->pVertices);
        const float fStart = byFacing ? 0.5f : 1.0f, fEnd = byFacing ? 1.0f : 0.5f;
        EXPECT_FLOAT_EQ(v[0].tu, fStart);
        EXPECT_FLOAT_EQ(v[1].tu, fEnd);
        EXPECT_FLOAT_EQ(v[2].tu, fEnd);
        EXPECT_FLOAT_EQ(v[3].tu, fStart);
        EXPECT_FLOAT_EQ(v[0].tv, 0.25f);
        EXPECT_FLOAT_EQ(v[2].tv, 0.375f);
    }
}

// A board is a one-way barrier. The set board along y stops moves towards +x and the clear board
// along x stops moves towards +y, while the opposite moves pass through.
TEST(BoardTest, OnlyAMoveTowardsTheFaceIsBlocked)
{
    // A board along y at x = 1000 facing +x (set), and one along x at y = 0 facing -y (clear).
    CHordings facingPlusX(1000, 500, 0, 0, 500, 105, 4, 0, 0.2f, NO_TEXTURE, 1, false);
    CHordings facingMinusY(500, 0, 0, 500, 0, 105, 4, 0, 0.2f, NO_TEXTURE, 0, false);
    const struct {
        const char* pszName;
        const CHordings* pBoard;
        // The second vector is a displacement, not an end point: from x = 500 a delta of 1000 ends
        // at 1500.
        CVector from, delta;
        bool bBlocked;
        float fFraction;
    } cases[] = {
        {"towards +x into a board facing +x", &facingPlusX, {500, 500, 0}, {1000, 0, 0}, true, 0.45f},
        {"away from it", &facingPlusX, {1500, 500, 0}, {-1000, 0, 0}, false, 0},
        {"short of it", &facingPlusX, {500, 500, 0}, {300, 0, 0}, false, 0},
        {"past its end", &facingPlusX, {500, 1400, 0}, {1000, 0, 0}, false, 0},
        {"towards +y into a board facing -y", &facingMinusY, {500, -500, 0}, {0, 1000, 0}, true, 0.45f},
        {"towards -y", &facingMinusY, {500, 500, 0}, {0, -1000, 0}, false, 0},
    };
    for (const auto& c : cases) {
        float fFraction = -1;
        // The 50 is a clearance that brings the stop forward. The board is 500 away, the mover
        // stops at 450, and 450 of a move of 1000 gives the fraction 0.45. In the short case the
        // move ends at 800, and with the clearance reaches only 850.
        EXPECT_EQ(c.pBoard->IsSegmentBlocked(c.from, c.delta, 50, &fFraction), c.bBlocked) << c.pszName;
        // The fraction is looked at only after a hit; the cases that pass leave its value open.
        if (c.bBlocked) {
            EXPECT_NEAR(fFraction, c.fFraction, 1e-4f) << c.pszName;
        }
    }
}

TEST(BoardTest, ABallHittingTheFaceBouncesBackUnlessItFliesOver)
{
    // The near-side board: along x at y = -500, facing the pitch (+y).
    const struct {
        const char* pszName;
        CVector start, velocity;
        bool bFullHeight, bHit;
    } cases[] = {
        {"low ball out over the touchline", {3000, -480, 50}, {0, -1000, 0}, false, true},
        {"ball coming back in", {3000, -520, 50}, {0, 1000, 0}, false, false},
        {"high ball over the board", {3000, -480, 300}, {0, -1000, 0}, false, false},
        {"high ball into a wall behind an open side", {3000, -480, 300}, {0, -1000, 0}, true, true},
    };
    for (const auto& c : cases) {
        // The board spans x from -650 to 4900 and is 105 high, so a ball at height 300 clears it
        // until full height turns it into a wall. Its own bounce factor is 0.5.
        CHordings board(2125, -500, 0, 2775, 0, 105, 6, 0, 0.5f, NO_TEXTURE, 1, false);
        board.SetFullHeight(c.bFullHeight);
        // This is where free flight would take the ball in 0.07 seconds: from y = -480 at -1000 it
        // reaches -550, beyond the board. The collision test then rewrites position and velocity
        // through the query's pointers.
        CVector position = c.start + CVector(c.velocity.x * 7 / 100, c.velocity.y * 7 / 100, 0), velocity = c.velocity;
        BALLCOLLISIONQUERY query;
        query.pStart = &c.start;
        query.pPosition = &position;
        query.pVelocity = &velocity;
        query.fFactor = 0.8f;
        query.fImpactTime = 0.07f;
        EXPECT_EQ(board.TestBallCollision(query), c.bHit) << c.pszName;
        if (!c.bHit)
            continue;
        // Turned back at 0.8 x 0.5 of its pace, and on for the rest of the tick from the crossing.
        EXPECT_EQ(velocity, CVector(0, 400, 0)) << c.pszName;
        // The ball is stopped 13 short of the board, at -487, after 7 of its 70 units, which is
        // 0.007 seconds. The remaining 0.063 seconds at a speed of 400 carry it back by 25.2, cut
        // to 25, so it ends at -462.
        EXPECT_EQ(position.y, -487 + 25) << c.pszName;
    }
}

TEST_F(StadiumTest, BoardRowsStandRoundThePitchFacingIt)
{
    // The only stand is on side 4, the far side, so the near side and both ends have walls behind
    // their boards.
    ASSERT_TRUE(Start(MakeGround({{4, 3, 1, 1}}, {})));
    int nQuads = 0;
    for (int r = 0; r < CMatchEngine::kBoardRows; ++r) {
        const CHordings* pRow = m_Engine.GetBoardRow(r);
        ASSERT_NE(pRow, nullptr);
        nQuads += pRow->GetQuadCount();
        // Bottom and top are opposite ends of the row, so their midpoint lies in the middle of the
        // board.
        const CVector& a = pRow->GetBottom();
        const CVector& b = pRow->GetTop();
        // On the play bounds, outside the touchlines and goal lines.
        const bool bOutside = a.y <= -500 || a.y >= 8000 || a.x <= -650 || a.x >= 10650;
        EXPECT_TRUE(bOutside) << "row " << r;
        EXPECT_EQ(b.z, 105) << "row " << r;
        // A ball from the centre of the pitch towards the board is stopped.
        const CVector centre((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
        // Steps 300 back towards the pitch on whichever axis lies outside it. A near-side row
        // centred at y = -500 gives a start at -200.
        const CVector from(centre.x + (centre.x < 0 ? 300 : centre.x > 10000 ? -300 : 0),
                           centre.y + (centre.y < 0 ? 300 : centre.y > 7500 ? -300 : 0), 0);
        // The displacement is twice the way to the centre, so the move crosses the board halfway
        // and ends 300 behind it. The next check makes the same trip in reverse, which has to
        // pass.
        EXPECT_TRUE(pRow->IsSegmentBlocked(from, (centre - from) + (centre - from), 0, nullptr)) << "row " << r;
        EXPECT_FALSE(pRow->IsSegmentBlocked(centre + (centre - from), (from - centre) + (from - centre), 0, nullptr))
            << "row " << r;
    }
    // Two near-side rows of 6, the far row of 12 and two ends of 9 make 42 quads, so each place
    // the manager can sell has a quad to show it.
    EXPECT_EQ(nQuads, CHoardingsManager::BOARDS);
    // The near side leaves the tunnel free.
    EXPECT_EQ(m_Engine.GetBoardRow(0)->GetTop().x, 4900);
    EXPECT_EQ(m_Engine.GetBoardRow(1)->GetBottom().x, 5100);
    // Only the far side has a stand: a ball flies over its boards, the walls stop a high one.
    EXPECT_FALSE(m_Engine.GetBoardRow(2)->IsFullHeight());
    for (int r : {0, 1, 3, 4})
        EXPECT_TRUE(m_Engine.GetBoardRow(r)->IsFullHeight()) << "row " << r;
}

TEST_F(StadiumTest, TheEngineStopsTheBallAndPathsAtTheBoardsFromThePitchOnly)
{
    ASSERT_TRUE(Start(MakeGround({}, {})));
    float fHit = -1;
    // Unlike the board's own test, this takes two end points. From y = 100 to -900 the board at
    // -500 is reached after 600 of 1000, hence 0.6. The last argument may be left out when the
    // fraction is not wanted.
    EXPECT_TRUE(m_Engine.IsPathBlocked({2000, 100, 0}, {2000, -900, 0}, 0, false, &fHit));
    EXPECT_NEAR(fHit, 0.6f, 1e-4f);
    EXPECT_FALSE(m_Engine.IsPathBlocked({2000, -900, 0}, {2000, 100, 0}, 0, false));
    EXPECT_TRUE(m_Engine.IsPathBlocked({9000, 3000, 0}, {11000, 3000, 0}, 0, false));
    // A ball rolled out over the touchline comes back off the boards.
    const CVector start(2000, -480, 20);
    CVector position(2000, -550, 20), velocity(0, -1000, 0);
    // The query's factor keeps its default here, so only the ball's direction and its return
    // inside the boards are checked, not exact numbers.
    BALLCOLLISIONQUERY query;
    query.pStart = &start;
    query.pPosition = &position;
    query.pVelocity = &velocity;
    query.fImpactTime = 0.07f;
    EXPECT_TRUE(m_Engine.TestBallCollision(query, 0.07f));
    EXPECT_GT(velocity.y, 0);
    EXPECT_GT(position.y, -500);
}

// A 3-D match at the ground of the starting world's first club, taken over
// by a human who has sold some of his boards.
class StadiumSceneTest : public humans_test::HumanWorld {
protected:
    // The mesh folder is linked into the current directory, where the match looks for it. Creating
    // the link throws if the name is already taken, so each test needs a directory without one.
    void SetUp() override
    {
        HumanWorld::SetUp();
        std::filesystem::create_directory_symlink(std::filesystem::path(BRELLOX_GAME_DIR) / "MatchMeshes",
                                                  std::filesystem::current_path() / "MatchMeshes");
        m_pTarget = std::make_unique<plat::Surface>(64, 48, plat::PixelFormat::Rgb565);
        // A failed set-up is remembered rather than reported, and each test then skips itself.
        m_b3D = C3DEngine::SetupStatics(m_pTarget.get(), C3DEngine::DEVICE_ZBUFFER);
    }
    // The order matters: the match gives up its models and textures first, then the shared 3-D
    // state goes, and then the world. The target surface lives on until the fixture is destroyed,
    // after its last use.
    void TearDown() override
    {
        m_Engine.EndGame();
        C3DEngine::DestroyStatics();
        HumanWorld::TearDown();
    }
    // The 3-D device is enabled only after the match has started, and the models and board quads
    // that the tests look at are read after that.
    bool Start()
    {
        ITEMMATCHRULESINFORMATION rules;
        const uint32_t dwSeed = 17;
        if (!m_Engine.StartGame(H(), 1, 2, 1, rules, 0, &dwSeed))
            return false;
        m_Engine.Enable3DDevice();
        return true;
    }
    // Whether the quad shows the cell of the rectangle (either way round).
    static bool Shows(const CHordings* pRow, uint32_t nQuad, const float* pRect)
    {
        const auto* v = static_cast<const D3DVERTEX*>(pRow->GetQuad(nQuad)->pVertices);
        const bool bU = (v[0].tu == pRect[0] && v[1].tu == pRect[1]) || (v[0].tu == pRect[1] && v[1].tu == pRect[0]);
        return bU && v[0].tv == pRect[2] && v[2].tv == pRect[3];
    }

    std::unique_ptr<plat::Surface> m_pTarget;
    bool m_b3D = false;
    CMatchEngine m_Engine;
};

TEST_F(StadiumSceneTest, TheRingTheBoardsAndTheirAdvertsAreBuiltAndTakenDownWhole)
{
    if (!m_b3D)
        GTEST_SKIP() << "3-D not available";
    CHoardingsManager& hoardings = m_pHuman->GetHoardings();
    hoardings.Reset();  // every place unsold
    // The remarks count rows from one and GetBoardRow counts from zero, so row 2 is
    // GetBoardRow(1). The near side's twelve places run over two rows of six: place 7 is quad 7 -
    // 6 = 1 of the second.
    hoardings.GetHoardings(HOARDINGS_2, 7)->byAdvertiser = 12;  // row 2, quad 1
    hoardings.GetHoardings(HOARDINGS_0, 0)->byAdvertiser = 49;  // row 4, quad 0
    hoardings.GetHoardings(HOARDINGS_3, 11)->byAdvertiser = 3;  // row 3, quad 11
    uint32_t dwEntries = 0;
    // The second run repeats the match in the same world, so anything the first failed to take
    // down shows up as a larger draw list.
    for (int nRun = 0; nRun < 2; ++nRun) {
        ASSERT_TRUE(Start()) << "run " << nRun;
        C3DEngine* p3D = m_Engine.Get3DEngine();
        ASSERT_NE(p3D, nullptr);
        // Every segment loaded, placed on its corner of the play bounds.
        EXPECT_EQ(m_Engine.GetStadiumModelCount(), 8);
        // Neighbouring segments share corners: 1 and 2 stand on one, 3 and 4 on the next, 5 and 6
        // on the third, and 7 closes the ring where 0 begins. The position is in the fourth row of
        // the world matrix.
        const float corners[8][2] = {{-650, -500}, {10650, -500}, {10650, -500}, {10650, 8000},
                                     {10650, 8000}, {-650, 8000}, {-650, 8000}, {-650, -500}};
        for (int s = 0; s < 8; ++s) {
            const CModel* pModel = m_Engine.GetStadiumSegment(s).pModel;
            ASSERT_NE(pModel, nullptr) << "segment " << s;
            EXPECT_FLOAT_EQ(pModel->GetWorldMatrix().m[3][0], corners[s][0]) << "segment " << s;
            EXPECT_FLOAT_EQ(pModel->GetWorldMatrix().m[3][1], corners[s][1]) << "segment " << s;
        }
        // Sold places show their advertiser, unsold ones the empty board.
        const float* pEmpty = m_Engine.GetAdvertRect(CMatchEngine::kNoAdvertRect);
        EXPECT_TRUE(Shows(m_Engine.GetBoardRow(1), 1, m_Engine.GetAdvertRect(12)));
        EXPECT_TRUE(Shows(m_Engine.GetBoardRow(3), 0, m_Engine.GetAdvertRect(49)));
        EXPECT_TRUE(Shows(m_Engine.GetBoardRow(2), 11, m_Engine.GetAdvertRect(3)));
        EXPECT_TRUE(Shows(m_Engine.GetBoardRow(0), 1, pEmpty));
        EXPECT_TRUE(Shows(m_Engine.GetBoardRow(4), 8, pEmpty));
        // Every advert has a cell of its own.
        EXPECT_FALSE(Shows(m_Engine.GetBoardRow(1), 1, m_Engine.GetAdvertRect(3)));
        EXPECT_FALSE(Shows(m_Engine.GetBoardRow(3), 0, pEmpty));
        // The second match's draw list holds what the first one's did: nothing left over.
        const uint32_t dwNow = p3D->GetMeshManager(0)->GetEntryCount();
        if (nRun == 0)
            dwEntries = dwNow;
        // In the first run this compares the count with itself; it tells something only in the
        // second.
        EXPECT_EQ(dwNow, dwEntries) << "run " << nRun;
        EXPECT_GE(dwNow, 8u + 42u);  // the ring and every board quad at least
        m_Engine.EndGame();
        EXPECT_EQ(m_Engine.GetStadiumModelCount(), 0);
        EXPECT_EQ(m_Engine.GetBoardRow(0), nullptr);
        EXPECT_EQ(m_Engine.GetDomeModel(), nullptr);
        EXPECT_EQ(m_Engine.Get3DEngine(), nullptr);
    }
}

TEST_F(StadiumSceneTest, WithoutSoldBoardsTheEndsAndTheNearSideMatchQuadForQuad)
{
    if (!m_b3D)
        GTEST_SKIP() << "3-D not available";
    // A computer-run club's ground: the visitors' one.
    ITEMMATCHRULESINFORMATION rules;
    const uint32_t dwSeed = 23;
    // With the club numbers swapped, club 2 is at home, and the boards are filled without any
    // human's sales.
    ASSERT_TRUE(m_Engine.StartGame(H(), 2, 1, 1, rules, 0, &dwSeed));
    m_Engine.Enable3DDevice();
    // Each quad shows one of the first sixteen advertisers.
    auto advertiser = [&](const CHordings* pRow, uint32_t nQuad) {
        for (int k = 1; k <= 16; ++k)
            if (Shows(pRow, nQuad, m_Engine.GetAdvertRect(k)))
                return k;
        // Advertisers are counted from 1, so 0 is free to mean that none matched.
        return 0;
    };
    for (uint32_t i = 0; i < 6; ++i) {
        // This comes before the comparison because two quads that match no advertiser would both
        // give 0 and pass as equal.
        EXPECT_NE(advertiser(m_Engine.GetBoardRow(0), i), 0) << "quad " << i;
        EXPECT_EQ(advertiser(m_Engine.GetBoardRow(0), i), advertiser(m_Engine.GetBoardRow(1), i)) << "quad " << i;
    }
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_NE(advertiser(m_Engine.GetBoardRow(2), i), 0) << "quad " << i;
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_NE(advertiser(m_Engine.GetBoardRow(3), i), 0) << "quad " << i;
        EXPECT_EQ(advertiser(m_Engine.GetBoardRow(3), i), advertiser(m_Engine.GetBoardRow(4), i)) << "quad " << i;
    }
}

TEST_F(StadiumSceneTest, TheSkyTurnsOneRadianInTheDivisorsTimeAndOnlyWhereTheWeatherTurnsIt)
{
    if (!m_b3D)
        GTEST_SKIP() << "3-D not available";
    CDate saturday = H().GetGameDate();
    // Moves on by six days at most, and not at all when the date already falls on day 6 of the
    // week.
    while (saturday.GetDayOfWeek() != 6)
        ++saturday;
    H().SetGameDate(saturday);
    for (uint8_t byTurn : {0, 2}) {
        // The turn is kept in the top three bits of the weather byte: 0 gives 0 and 2 gives 64,
        // with the lower bits clear.
        m_pHuman->GetCountry()->SetWeather(uint8_t(byTurn << 5));
        ASSERT_TRUE(Start());
        const CModel* pDome = m_Engine.GetDomeModel();
        ASSERT_NE(pDome, nullptr);
        EXPECT_FLOAT_EQ(pDome->GetWorldMatrix().m[3][2], -1000.0f);
        // For this turn the divisor is 75000, so the sky has turned by 75000 / 75000 = 1 radian.
        m_Engine.SetMatchTime(75000);
        m_Engine.Stadium().UpdateSky();
        if (byTurn == 0) {
            EXPECT_FLOAT_EQ(pDome->GetWorldMatrix().m[3][2], -1000.0f);  // a still sky stays as it was set up
        } else {
            // A turning sky has its matrix built anew, which puts the height at 0 in place of the
            // -1000 it was set up with.
            EXPECT_FLOAT_EQ(pDome->GetWorldMatrix().m[3][2], 0.0f);
            // The dome is scaled by 60, so the first row holds about 60 x 0.540 = 32.4 and -60 x
            // 0.841 = -50.5.
            EXPECT_NEAR(pDome->GetWorldMatrix().m[0][0], 60.0f * std::cos(1.0f), 1e-3f);
            EXPECT_NEAR(pDome->GetWorldMatrix().m[0][1], -60.0f * std::sin(1.0f), 1e-3f);
        }
        m_Engine.EndGame();
    }
}

// The stands' spectators wear the clubs' shirts: at the home club's ground
// a ring of stands shows the home colour all round but for the last
// segment, which holds the visitors in theirs; each stand's picture is the
// one for how full the gate makes it.
TEST_F(StadiumSceneTest, TheCrowdInTheStandsWearsTheClubsColours)
{
    if (!m_b3D)
        GTEST_SKIP() << "3-D not available";
    std::vector<STAND> ring;
    for (int s = 0; s < 8; ++s)
        ring.push_back({s, 1, s % 2 ? 4 : 2, 0});
    std::unique_ptr<CGroundDatabase> pGround(MakeGround(ring, {}));
    // Eight stands of 5000 seats make up the 40000. Equal stands filled to the same share get the
    // same density code.
    pGround->SetCapacity(40000);
    for (int s = 0; s < 8; ++s)
        pGround->GetStandOnSide(s)->SetStandSeats(5000);
    CClubDatabase* pHome = H().GetClubFromID(1);
    CClubDatabase* pAway = H().GetClubFromID(2);
    ASSERT_TRUE(pHome && pAway);
    // Put back, after the match is taken down, before the ground goes.
    struct Restore {
        CClubDatabase* pClub;
        CGroundDatabase* pGround;
        CMatchEngine& engine;
        // Being declared after the ground, this runs before it is freed, also when an ASSERT
        // leaves the test early. The fixture's TearDown would be too late, as the local ground is
        // gone by then.
        ~Restore()
        {
            engine.EndGame();
            pClub->m_pGround = pGround;
        }
    } restore{pHome, pHome->m_pGround, m_Engine};
    pHome->m_pGround = pGround.get();
    pHome->m_abyAttributes[0] = KITCOLOUR_RED;
    pAway->m_abyAttributes[0] = KITCOLOUR_BLUE;
    const bool bStarted = Start();
    ASSERT_TRUE(bStarted);
    const float fFill = m_Engine.Stadium().GetCrowdFill();
    EXPECT_GT(fFill, 0.0f);
    EXPECT_LE(fFill, 1.0f);
    CTextureManager& textures = *m_Engine.Get3DEngine()->GetTextureManager();
    // The pixels of a texture near the colour of a kit table entry.
    auto near = [&](uint16_t wTexture, int nKitColour) {
        const plat::Surface* pSurface = textures.GetSurface(wTexture);
        const uint32_t dwWanted = GetKitColourRGB(nKitColour);
        int n = 0;
        // A texture without a surface ends the loop at once and counts as no pixels.
        for (int y = 0; pSurface && y < pSurface->height(); ++y)
            for (int x = 0; x < pSurface->width(); ++x) {
                const plat::COLORREF cr = plat::pixelToColor(pSurface->pixel(x, y), pSurface->format());
                // A COLORREF keeps red in its lowest byte and the kit table keeps it in the
                // highest, so the two are swapped before the channels are compared.
                const uint32_t dw = SwapRedAndBlue(cr & 0xFFFFFF);
                int nGap = 0;
                for (int nShift : {16, 8, 0})
                    nGap = std::max(nGap, std::abs(int(dw >> nShift & 0xFF) - int(dwWanted >> nShift & 0xFF)));
                // The channel that is furthest off decides: gaps of 10, 32 and 5 count as near,
                // while a single gap of 41 does not.
                n += nGap <= 40;
            }
        return n;
    };
    int nHomeStands = 0, nAwayStands = 0;
    for (uint16_t t = 0; t < textures.GetCount(); ++t) {
        // A slot may have no name, and building a string from null is not allowed, so it becomes
        // an empty name that the prefix test skips.
        const std::string name = textures.GetName(t) ? textures.GetName(t) : "";
        if (name.rfind("Crowd%A", 0) != 0)
            continue;
        const STANDCROWD crowd = ChooseStandCrowd(*pGround->GetStandOnSide(0), 0, fFill, true);
        // Home and away pictures carry the same name, for example Crowd%A2%S1%C0 for code 2, so
        // the name cannot tell them apart and the pixels have to.
        EXPECT_EQ(name, std::string("Crowd%A") + char('0' + crowd.byDensityCode) + "%S1%C0");
        const int nHome = near(t, KITCOLOUR_RED), nAway = near(t, KITCOLOUR_BLUE);
        EXPECT_GT(nHome + nAway, 20) << name << " " << t << ": the shirts take a side's colour";
        // Each picture counts for the side whose colour covers more of it, and a tie counts for
        // neither.
        nHomeStands += nHome > nAway;
        nAwayStands += nAway > nHome;
    }
    EXPECT_EQ(nHomeStands, 1) << "one picture serves every home segment";
    EXPECT_EQ(nAwayStands, 1) << "and one the visitors' segment";
}

}  // namespace
