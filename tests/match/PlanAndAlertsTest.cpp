// The pitch plan's mapping and drawing, the radar's lines, the tinted
// markers and the replay mark, and the players' alert icons over a match.
#include "RestartsFixture.h"

#include "platform/Surface.h"
#include "shell/CFileManager.h"
#include "shell/CGame.h"
#include "xframework/CXSurface.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/CMatchEngineMarkers.h"
#include "match/CMatchEnginePlan.h"
#include "match/CMatchEngineReplay.h"
#include "match/CMatchEngineOverlayBitmaps.h"
#include "match/CMatchEngineCamera.h"

namespace {

// Drawing is checked here by rendering into in-memory 565 surfaces and reading single pixels back
// at the places the engine's own mapping returns, so the expected spots are not hard-coded.
// PixelOf turns a 0xRRGGBB colour into that pixel format, because a 24-bit value would not compare
// equal to what a surface holds. The plan tests work on a bare engine or on loose surfaces. The
// PlanMatchTest cases first start a match and, where pictures are needed, load them afterwards
// from an archive that the fixture keeps open until its teardown.
uint16_t PixelOf(uint32_t dwRGB)
{
    return plat::colorToPixel(plat::RGB((dwRGB >> 16) & 0xFF, (dwRGB >> 8) & 0xFF, dwRGB & 0xFF),
                              plat::PixelFormat::Rgb565);
}

// Maps two opposite pitch corners and holds them against the rectangle, then maps a third corner
// and the centre to prove which axis runs which way.
TEST(PitchPlan, EveryPitchPointLandsInsideThePlanWithTheLengthAcross)
{
    // The first rectangle, 150 x 200, is taller than it is wide, so a plan that merely followed
    // the longer side would turn the pitch. The last, 101 x 99, has odd sides, so the spare room
    // need not split evenly.
    struct CASE {
        MATCHRECT rect;
    } const cases[] = {{{10, 20, 160, 220}}, {{0, 0, 200, 146}}, {{60, 43, 260, 189}}, {{5, 5, 639, 479}},
                       {{0, 0, 101, 99}}};
    for (const CASE& c : cases) {
        CMatchEngine engine;
        engine.SetPitchMapRect(c.rect);
        const std::string what = std::to_string(c.rect.nRight - c.rect.nLeft) + " x " +
                                 std::to_string(c.rect.nBottom - c.rect.nTop);
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        engine.Plan().PitchToPlan(x0, y0, CVector(0, 0, 0));
        engine.Plan().PitchToPlan(x1, y1, CVector(PITCH_LENGTH, PITCH_WIDTH, 0));
        // The bounds are inclusive on all four sides: a corner may land exactly on nRight or
        // nBottom.
        EXPECT_GE(x0, c.rect.nLeft) << what;
        EXPECT_GE(y0, c.rect.nTop) << what;
        EXPECT_LE(x1, c.rect.nRight) << what;
        EXPECT_LE(y1, c.rect.nBottom) << what;
        // Centred: the room left over differs by at most a pixel each side.
        EXPECT_LE(std::abs((x0 - c.rect.nLeft) - (c.rect.nRight - x1)), 1) << what;
        EXPECT_LE(std::abs((y0 - c.rect.nTop) - (c.rect.nBottom - y1)), 1) << what;
        // The length runs across, the breadth down.
        int32_t xc = 0, yc = 0;
        engine.Plan().PitchToPlan(xc, yc, CVector(PITCH_LENGTH, 0, 0));
        EXPECT_EQ(xc, x1) << what;
        EXPECT_EQ(yc, y0) << what;
        int32_t xm = 0, ym = 0;
        engine.Plan().PitchToPlan(xm, ym, CVector(PITCH_LENGTH / 2, PITCH_WIDTH / 2, 0));
        // Halving x0 + x1 in integers drops half a pixel and the mapping returns whole pixels, so
        // one pixel of difference is allowed.
        EXPECT_NEAR(xm, (x0 + x1) / 2, 1) << what;
        EXPECT_NEAR(ym, (y0 + y1) / 2, 1) << what;
    }
}

TEST(PitchPlan, LinesAndEllipsesAreDrawnWhereTheirPointsMap)
{
    CMatchEngine engine;
    // 200 x 150 gives 50 pitch units to a pixel on both axes, which the ellipse check below counts
    // on. The radar starts at x = 210, past the plan's right edge, so neither line can paint over
    // the other's end points.
    engine.SetPitchMapRect({0, 0, 200, 150});
    engine.SetRadarRect({210, 10, 210 + 113, 10 + 85});
    plat::Surface surface(340, 160, plat::PixelFormat::Rgb565);
    surface.fill(nullptr, 0);
    const CVector a(1000, 500, 0), b(9000, 7000, 0);
    engine.Plan().DrawPitchLine(&surface, a, b, 0xFF0000);
    engine.Plan().DrawRadarLine(&surface, a, b, 0x00FF00, 0);
    int32_t x = 0, y = 0;
    for (const CVector& p : {a, b}) {
        engine.Plan().PitchToPlan(x, y, p);
        EXPECT_EQ(surface.pixel(x, y), PixelOf(0xFF0000)) << p.x;
        // The line is drawn by the plan but the point is mapped by the markers, so this also holds
        // the two to the same radar mapping.
        engine.Markers().RadarPoint(p, x, y);
        EXPECT_EQ(surface.pixel(x, y), PixelOf(0x00FF00)) << p.x;
    }
    // A radius of 1000 is 20 pixels across at a scale of 50 and 20 down at 50;
    // 1001 goes to the next whole pixel.
    surface.fill(nullptr, 0);
    // 1001 / 50 is 20.02, which rounds up to 21 pixels.
    engine.Plan().DrawPlanEllipse(&surface, CVector(5000, 3750, 0), 1001, 0xFFFFFF);
    engine.Plan().PitchToPlan(x, y, CVector(5000, 3750, 0));
    EXPECT_EQ(surface.pixel(x + 21, y), PixelOf(0xFFFFFF));
    EXPECT_EQ(surface.pixel(x, y - 21), PixelOf(0xFFFFFF));
    // Black at 22 shows the rounding adds no more than one pixel, and black at the centre shows
    // that only the outline is drawn.
    EXPECT_EQ(surface.pixel(x + 22, y), 0);
    EXPECT_EQ(surface.pixel(x, y), 0);
}

TEST(PitchPlan, AMarkerTakesItsOwnersColourOnlyWhereThePictureIsPureRed)
{
    CXSurface picture, mask;
    plat::Surface* pPicture = picture.Create(5, 5, true, true);
    plat::Surface* pMask = mask.Create(5, 5, true, true);
    ASSERT_TRUE(pPicture && pMask);
    // Both surfaces start out filled with the picture's key, so whatever is not set below counts
    // as transparent in the picture and as no outline in the mask.
    const uint16_t wKey = pPicture->colorKey();
    pPicture->fill(nullptr, wKey);
    pMask->fill(nullptr, wKey);
    for (int i = 1; i < 4; ++i)
        pPicture->setPixel(i, 2, PixelOf(0xFF0000));
    pPicture->setPixel(2, 1, PixelOf(0x102030));
    // The mask pixel lies on one of the three red pixels, the only kind of place where the order
    // of tinting and masking shows in the result.
    pMask->setPixel(1, 2, PixelOf(0x000000));
    const std::unique_ptr<CXSurface> pMarker = CMatchEngineMarkers::MakeTintedMarker(picture, &mask, 0x3060C0);
    ASSERT_TRUE(pMarker && pMarker->GetSurface());
    const plat::Surface& m = *pMarker->GetSurface();
    EXPECT_EQ(m.pixel(2, 2), PixelOf(0x3060C0));
    EXPECT_EQ(m.pixel(3, 2), PixelOf(0x3060C0));
    EXPECT_EQ(m.pixel(1, 2), PixelOf(0x000000)) << "the mask's outline lies over the tint";
    EXPECT_EQ(m.pixel(2, 1), PixelOf(0x102030)) << "other colours stay";
    // Set in neither source, this corner must come out as the marker's own key, or the marker
    // would be drawn with a solid box around it.
    EXPECT_EQ(m.pixel(0, 0), m.colorKey());
}

// Adds the overlay pictures to the match fixture. A test calls Start and then LoadPictures;
// TearDown undoes the loading even if a test stopped halfway.
class PlanMatchTest : public RestartsFixture {
protected:
    void TearDown() override
    {
        // The pictures are freed and the global pointer cleared before the base teardown.
        // m_Archive is destroyed with the fixture, so a pointer left set would dangle into the
        // next test.
        m_Engine.OverlayBitmaps().FreeOverlayBitmaps();
        g_pMainArchive = nullptr;
        RestartsFixture::TearDown();
    }
    // The pictures from the game's archive, as the device's start makes them.
    bool LoadPictures()
    {
        // On failure the global pointer stays untouched, and the caller's ASSERT ends the test
        // there.
        if (!m_Archive.Open("GFX\\Main.BFS"))
            return false;
        g_pMainArchive = &m_Archive;
        m_Engine.OverlayBitmaps().LoadOverlayBitmaps();
        return true;
    }
    CFileManager m_Archive;
};

TEST_F(PlanMatchTest, TheReplayMarkShowsOnlyWhileAReplayRunsAndNeverInTheFullView)
{
    ASSERT_TRUE(Start(0, 41));
    ASSERT_TRUE(LoadPictures());
    ASSERT_NE(m_Engine.GetReplayMark(), nullptr);
    const plat::Surface& mark = *m_Engine.GetReplayMark()->GetSurface();
    // The first opaque pixel of the mark.
    int mx = -1, my = -1;
    // Both loops also test mx, so the search stops at the first hit instead of running on to the
    // last opaque pixel.
    for (int y = 0; y < mark.height() && mx < 0; ++y)
        for (int x = 0; x < mark.width() && mx < 0; ++x)
            if (mark.pixel(x, y) != mark.colorKey())
                mx = x, my = y;
    ASSERT_GE(mx, 0);
    plat::Surface view(320, 240, plat::PixelFormat::Rgb565);
    // Compares one pixel at the same coordinates in view and mark, which relies on the mark being
    // drawn at the view's top left corner. A black pixel there would match the cleared view as
    // well.
    auto drawn = [&] {
        view.fill(nullptr, 0);
        m_Engine.Plan().DrawReplayMark(&view);
        return view.pixel(mx, my) == mark.pixel(mx, my);
    };
    for (int i = 0; i < 200; ++i)
        Tick();
    EXPECT_FALSE(drawn()) << "live play shows no replay mark";
    // The test stays in replay from here on, so the check on live play has to come before this.
    m_Engine.Replay().SeekReplay(5000);
    ASSERT_TRUE(m_Engine.IsReplaying());
    EXPECT_TRUE(drawn());
    // The replay is still running, so the full view alone accounts for the mark's absence.
    m_Engine.SetFullView(true);
    EXPECT_FALSE(drawn()) << "the full view draws its own";
}

TEST_F(PlanMatchTest, ThePlanViewShowsEveryoneWithHisMarkerAndTheTacklesInTheirSidesColours)
{
    ASSERT_TRUE(Start(0, 43));
    ASSERT_TRUE(LoadPictures());
    for (int i = 0; i < 300; ++i)
        Tick();
    m_Engine.SetCameraMode(CMatchEngine::CAMERA_NO_3D);
    m_Engine.SetPitchMapRect({60, 47, 260, 193});
    plat::Surface view(320, 240, plat::PixelFormat::Rgb565);
    view.fill(nullptr, 0);
    m_Engine.Camera().DrawOverlay(&view);
    // Each footballer on the pitch, where nobody else nor the ball is drawn
    // over him, in the centre of his side's marker.
    auto clearOfOthers = [&](const CMatchPerson* pWho, int32_t x, int32_t y) {
        // The ball counts as an obstacle too, since it may be drawn over a marker.
        std::vector<CVector> others{m_pBall->GetPosition()};
        for (const CMatchPerson* q : m_Engine.Plan().PlanPersons())
            if (q != pWho)
                others.push_back(q->GetPosition());
        for (const CVector& o : others) {
            int32_t ox = 0, oy = 0;
            m_Engine.Plan().PitchToPlan(ox, oy, o);
            // A neighbour hides him only when near on both axes: 6 across and 6 down rejects him,
            // 7 across and 0 down does not.
            if (std::abs(ox - x) <= 6 && std::abs(oy - y) <= 6)
                return false;
        }
        return true;
    };
    // Counts the players really compared. Without the minimum below, a crowded pitch could skip
    // everyone and still pass.
    int nChecked = 0;
    for (CMatchClub* pClub : {m_pHome, m_pAway})
        for (int i = 1; i < pClub->GetOnPitchCount(); ++i) {
            const CMatchPlayer* p = pClub->GetSlot(i);
            int32_t x = 0, y = 0;
            m_Engine.Plan().PitchToPlan(x, y, p->GetPosition());
            if (!clearOfOthers(p, x, y))
                continue;
            ++nChecked;
            EXPECT_EQ(view.pixel(x, y), PixelOf(p->GetColour())) << (pClub == m_pHome ? "home " : "away ") << i;
        }
    EXPECT_GT(nChecked, 10);
    // A tackle the home side won and one the away side lost: each mark in
    // its side's colour where the tackle ended.
    const TACKLERECORD won{CVector(2000, 2000, 0), CVector(2500, 2000, 0), 0};
    const TACKLERECORD lost{CVector(7000, 5000, 0), CVector(7500, 5200, 0), 1};
    // Wipes the overlay, so that a player's marker of the same colour cannot stand in for a tackle
    // mark.
    view.fill(nullptr, 0);
    m_Engine.Plan().DrawLongPassMarker(&view, true, won);
    m_Engine.Plan().DrawLongPassMarker(&view, false, lost);
    int32_t x = 0, y = 0;
    m_Engine.Plan().PitchToPlan(x, y, won.vEnd);
    EXPECT_EQ(view.pixel(x, y), PixelOf(m_pHome->GetSlot(1)->GetColour()));
    m_Engine.Plan().PitchToPlan(x, y, lost.vEnd);
    EXPECT_EQ(view.pixel(x, y), PixelOf(m_pAway->GetSlot(1)->GetColour()));
}

// Low morale, low fitness and high anger raise the alerts, each only while
// its option is on, and the club records who raised it.
TEST_F(PlanMatchTest, AlertsRiseAndClearOverAMatchOnlyWithTheirOptionsOn)
{
    struct CASE {
        bool bOptions;
    } const cases[] = {{true}, {false}};
    for (const CASE& c : cases) {
        ASSERT_TRUE(Start(0, 47));
        m_Engine.Markers().SetAlertOptions(c.bOptions, c.bOptions, c.bOptions);
        CMatchPlayer* pTired = m_pHome->GetSlot(4);
        CMatchPlayer* pAngry = m_pAway->GetSlot(6);
        CMatchPlayer* pLow = m_pHome->GetSlot(8);
        // Gathers the alert bits of all ticks, home in 0 and away in 1, so an alert that shows for
        // a single tick is still caught.
        uint8_t bySeen[2] = {};
        bool bCleared = false;
        // Ends at full time; the tick count is only a bound in case the match never gets there.
        for (int i = 0; i < 20000 && m_Engine.GetMatchEvent() != MATCHEVENT_FULLTIME; ++i) {
            // A stretch of the first half when three players are spent,
            // furious and downcast; after it they recover.
            if (i == 2000) {
                // The first argument is the fitness, as the recovery below passes kMaxFitness in
                // the same place.
                pTired->SetCondition(3000, 0, 1, 0, 1);
                pAngry->Condition().AdjustAnger(900);
                for (int n = 0; n < 10; ++n)
                    pLow->Condition().ApplyNegativeEvent(9);
            }
            if (i == 6000) {
                pTired->SetCondition(CMatchPlayer::kMaxFitness, 0, 1, 0, 1);
            }
            Tick();
            bySeen[0] |= m_pHome->GetAlertBits();
            bySeen[1] |= m_pAway->GetAlertBits();
            // Looks at ticks 2101 to 2199, leaving the engine 100 ticks after the change to raise
            // the alerts.
            if (i > 2100 && i < 2200 && c.bOptions) {
                EXPECT_EQ(m_pHome->GetAlertPlayer(CMatchEngine::ALERT_FITNESS, 600000), pTired);
                EXPECT_EQ(m_pAway->GetAlertPlayer(CMatchEngine::ALERT_ANGER, 600000), pAngry);
            }
            // Recovery comes at tick 6000, so the bit has 2000 ticks to go out. One tick without
            // it is enough; it need not stay clear.
            if (i > 8000 && !(m_pHome->GetAlertBits() & CMatchPlayer::ALERTBIT_FITNESS))
                bCleared = true;
        }
        if (c.bOptions) {
            EXPECT_TRUE(bySeen[0] & CMatchPlayer::ALERTBIT_FITNESS);
            EXPECT_TRUE(bySeen[1] & CMatchPlayer::ALERTBIT_ANGER);
            EXPECT_TRUE(bySeen[0] & CMatchPlayer::ALERTBIT_MORALE);
            EXPECT_TRUE(bCleared) << "the fitness alert stayed once he recovered";
        } else {
            // The same three players are brought just as low in this case, so zero means the
            // options alone held the alerts back.
            EXPECT_EQ(bySeen[0], 0);
            EXPECT_EQ(bySeen[1], 0);
        }
        // The next case starts a new match on the same engine, so this one has to be closed first.
        m_Engine.EndGame();
    }
}

}  // namespace
