/*
 * Runs a match inside a scene without the real time and draws the result, either as the 3D view
 * with labels and a radar or as a flat plan. Setup must succeed first: it takes the engine from
 * the scene, lays out the panels, picks the camera and starts the clock. Run then advances that
 * clock in fixed steps, and Draw paints the state reached. The free functions and OffPitchSpells
 * need only an engine, so a match can also be played through and watched without a view.
 */
#include "tools/sceneview/MatchView.h"

#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "platform/DeviceContext.h"
#include "render3d/C3DEngine.h"
#include "shell/CGame.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/CMatchEngineOverlayBitmaps.h"
#include "match/CMatchEngineCamera.h"
#include "match/CMatchEngineMarkers.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace tools {

SceneOptions MatchSceneOptions(uint32_t dwSeed, int club, int away)
{
    SceneOptions options;
    options.players = 0;  // the match's own people take the pitch
    // Setup depends on this: it fails when the scene has no match to hand over.
    options.match = true;
    options.camera = 0;
    options.club = club;
    options.away = away;
    options.seed = dwSeed;
    return options;
}

// Call this once before the timed steps and count on from the same dwClock. The first step to
// dwClock + 40 then lasts 40 ms.
void StartMatchClock(CMatchEngine& engine, uint32_t dwClock)
{
    // The engine steps by the time between two calls and took the real time
    // when it was built: a first call while paused sets its clock to ours.
    engine.SetPaused(true);
    engine.UpdateAt(dwClock);
    engine.SetPaused(false);
}

// Returns false when the step limit runs out first: 10,800,000 ms / 40 ms = 270,000 steps. The
// event is tested before each step, so an engine already at full time takes no step, while the
// step that reaches full time still gets its afterTick.
bool PlayMatchToFullTime(CMatchEngine& engine, const std::function<void()>& afterTick)
{
    constexpr uint32_t kStepMs = 40;
    // Three hours of engine time are more than any match with its stoppages needs.
    constexpr int kMostSteps = 3 * 3600 * 1000 / int(kStepMs);
    uint32_t dwClock = kMatchClockStart;
    StartMatchClock(engine, dwClock);
    for (int t = 0; t < kMostSteps && engine.GetMatchEvent() != MATCHEVENT_FULLTIME; ++t) {
        dwClock += kStepMs;
        engine.UpdateAt(dwClock);
        if (afterTick)
            afterTick();
    }
    return engine.GetMatchEvent() == MATCHEVENT_FULLTIME;
}

// Side 0 is home and any other value away. Slot 0 is taken as the keeper. On a null return
// nFromLine is left untouched, so test the pointer before reading it. The distance runs along the
// pitch's length only and has no sign.
const CMatchPlayer* SideKeeper(const CMatchEngine& engine, int nSide, int32_t& nFromLine)
{
    const CMatchClub* pClub = nSide == 0 ? engine.GetHomeClub() : engine.GetAwayClub();
    const CMatchPlayer* pKeeper = pClub ? pClub->GetSlot(0) : nullptr;
    if (!pKeeper)
        return nullptr;
    CVector goal;
    pClub->GetGoalPosition(goal);
    nFromLine = std::abs(pKeeper->GetPosition().x - goal.x);
    return pKeeper;
}

// Keeps one open spell for each player beyond the margin in open play. The first sighting only
// records the time; seen is called from the next update on. Coming back, or any match event, drops
// the spell, so a later one counts from zero. A player exactly on the margin still counts as on
// the pitch.
void OffPitchSpells::Update(const CMatchEngine& engine, const Seen& seen)
{
    const bool bOpenPlay = engine.GetMatchEvent() == MATCHEVENT_NONE;
    const uint32_t dwNow = engine.GetMatchTime();
    for (const CMatchClub* pClub : {engine.GetHomeClub(), engine.GetAwayClub()})
        for (int i = 0; pClub && i < pClub->GetOnPitchCount(); ++i) {
            const CMatchPlayer* p = pClub->GetSlot(i);
            if (!p)
                continue;
            const CVector& at = p->GetPosition();
            const bool bOff =
                at.x < -kMargin || at.x > PITCH_LENGTH + kMargin || at.y < -kMargin || at.y > PITCH_WIDTH + kMargin;
            auto it = std::find_if(m_Spells.begin(), m_Spells.end(), [p](const Spell& s) { return s.pPlayer == p; });
            if (!bOpenPlay || !bOff) {
                if (it != m_Spells.end())
                    m_Spells.erase(it);
                // Leaves at once because the erase above has made the iterator invalid; the
                // push_back below is followed by a continue for the same reason.
                continue;
            }
            if (it == m_Spells.end()) {
                m_Spells.push_back({p, dwNow, false});
                continue;
            }
            const uint32_t dwFor = dwNow - it->dwSince;
            // True in one update per spell only. With a limit of 1000, lengths of 1000, 1040 and
            // 1080 give false, true, false, because bTooLong remembers the crossing.
            const bool bPassed = dwFor > kTooLongMs && !it->bTooLong;
            it->bTooLong = it->bTooLong || bPassed;
            seen(*p, it->dwSince, dwFor, bPassed);
        }
}

namespace {

constexpr uint32_t kFrameMs = 40;
constexpr uint32_t kF3 = 114;
constexpr uint32_t kOfficialsColour = 0x141414;
// The radar panel: the pitch's greens with lighter lines.
const plat::COLORREF kRadarGrass = plat::RGB(24, 92, 40);
const plat::COLORREF kRadarLines = plat::RGB(150, 200, 150);
const plat::COLORREF kRadarBorder = plat::RGB(10, 40, 20);
// Round the plan: the navy of the game's panels.
const plat::COLORREF kPlanBackground = plat::RGB(10, 24, 38);

}  // namespace

MatchView::MatchView(SceneView& scene) : m_Scene(scene) {}

// Always returns false, so a check can store its reason and leave in one statement.
bool MatchView::Fail(const std::string& why)
{
    m_error = why;
    return false;
}

bool MatchView::Setup(const MatchViewOptions& options)
{
    m_Options = options;
    if (options.view > 7 || options.camera > 2)
        return Fail("the camera is orbit, follow or plan and the view 0 to 7");
    m_pEngine = m_Scene.GetMatch();
    if (!m_pEngine || !m_pEngine->GetHomeClub() || !m_pEngine->GetAwayClub())
        return Fail("the scene holds no match (set it up with its match option)");
    const plat::Surface& target = m_Scene.GetTarget();
    m_pEngine->SetViewport(0, 0, target.width(), target.height());
    // The radar in the bottom-right corner, the pitch upright in it: its
    // scales put the pitch's length over the width and its breadth over
    // the height, which a square keeps in proportion to each other.
    const int32_t nSide = std::max(40, target.width() / 7), nGap = std::max(4, target.width() / 80);
    // The corners are inclusive, hence the - 1. A target of 800 x 600 gives a side of 114 and a
    // gap of 10, so the panel runs from 676 to 789 across and from 476 to 589 down.
    m_pEngine->SetRadarRect({target.width() - nSide - nGap, target.height() - nSide - nGap, target.width() - nGap - 1,
                           target.height() - nGap - 1});
    if (!DressPeople())
        return false;
    if (options.camera == 2) {
        // The plan with a margin round the pitch, in the middle of the view.
        const int32_t nWidth = target.width() * 5 / 8, nHeight = nWidth * 3 / 4;
        const int32_t nLeft = (target.width() - nWidth) / 2, nTop = (target.height() - nHeight) / 2;
        // On an 800 x 600 target the plan is 500 x 375 with its top left corner at 150, 112.
        m_pEngine->SetPitchMapRect({nLeft, nTop, nLeft + nWidth, nTop + nHeight});
        m_pEngine->SetCameraMode(CMatchEngine::CAMERA_NO_3D);
        if (!LoadPlanPictures())
            return false;
    } else if (options.camera == 1)
        m_pEngine->Camera().HandleKey(kF3);
    else
        m_pEngine->Camera().SelectCameraView(options.view);
    if (options.alerts)
        RaiseAlerts();
    m_pEngine->SetDebugMode(options.debug);
    // Not the real time: the first step would then be as long as the set-up took.
    m_dwClock = kMatchClockStart;
    StartMatchClock(*m_pEngine, m_dwClock);
    return true;
}

bool MatchView::DressPeople()
{
    // The match dressed its people in their kits; the officials show on the
    // radar in the referee's black.
    CMatchReferee* pReferee = m_pEngine->GetReferee();
    // The referee's model stands for everyone's here: if it is absent, the set-up stops.
    if (!pReferee || !pReferee->GetModel())
        return Fail("the match's people have no models (MatchMeshes\\ cannot be read)");
    for (CMatchPerson* p : {static_cast<CMatchPerson*>(pReferee), static_cast<CMatchPerson*>(&pReferee->GetAssistant(0)),
                            static_cast<CMatchPerson*>(&pReferee->GetAssistant(1))})
        p->SetColour(kOfficialsColour);
    return true;
}

bool MatchView::LoadPlanPictures()
{
    m_pArchive = std::make_unique<CFileManager>();
    if (!m_pArchive->Open("GFX\\Main.BFS"))
        return Fail("GFX\\Main.BFS cannot be read");
    // The loader takes no archive argument, so the global points at ours just for this call.
    // Clearing it afterwards keeps it from dangling once m_pArchive is gone.
    g_pMainArchive = m_pArchive.get();
    m_pEngine->OverlayBitmaps().LoadOverlayBitmaps();
    g_pMainArchive = nullptr;
    return true;
}

void MatchView::RaiseAlerts()
{
    // The three home outfield players nearest the ball, where the camera looks.
    CMatchClub* pHome = m_pEngine->GetHomeClub();
    const CVector ball = m_pEngine->GetBall()->GetPosition();
    std::vector<CMatchPlayer*> players;
    // Starts at 1 to leave out the keeper in slot 0.
    for (int i = 1; i < pHome->GetOnPitchCount(); ++i)
        if (CMatchPlayer* p = pHome->GetSlot(i))
            players.push_back(p);
    // Squared distances sort in the same order as true ones, so no root is needed.
    std::sort(players.begin(), players.end(), [&](const CMatchPlayer* a, const CMatchPlayer* b) {
        return a->GetPosition().SquaredDistance2D(ball) < b->GetPosition().SquaredDistance2D(ball);
    });
    if (players.size() < 3)
        return;
    players[0]->SetCondition(3000, 0, 500, 0, 500);
    players[1]->Condition().AdjustAnger(900);
    for (int n = 0; n < 10; ++n)
        players[2]->Condition().ApplyNegativeEvent(9);
}

void MatchView::Run()
{
    // 25 frames for each second: 2 seconds make 50 steps. The clock is a member, so another Run
    // carries on where the last one stopped.
    const int nFrames = m_Options.seconds * 1000 / int(kFrameMs);
    for (int f = 0; f < nFrames; ++f) {
        m_dwClock += kFrameMs;
        m_pEngine->UpdateAt(m_dwClock);
        // The camera moves on with every frame the screen would draw.
        m_pEngine->Get3DEngine()->UpdateCamera(float(kFrameMs) / 1000.0f);
    }
}

void MatchView::DrawRadarPanel(plat::Surface& target) const
{
    const MATCHRECT& r = m_pEngine->GetRadarRect();
    plat::DeviceContext dc(&target);
    std::unique_ptr<plat::Brush> pGrass(plat::Brush::createSolid(kRadarGrass));
    // The radar's corners are inclusive but the fill stops short of its right and bottom edges, so
    // both get + 1. The border below goes one pixel further out on each side.
    dc.fillRect({r.nLeft, r.nTop, r.nRight + 1, r.nBottom + 1}, pGrass.get());
    plat::Pen border(plat::PS_SOLID, 1, kRadarBorder), lines(plat::PS_SOLID, 1, kRadarLines);
    // A hollow brush keeps the two rectangles from painting over the grass.
    dc.selectBrush(plat::Brush::hollow());
    dc.selectPen(&border);
    dc.rectangle(r.nLeft - 1, r.nTop - 1, r.nRight + 2, r.nBottom + 2);
    dc.selectPen(&lines);
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, xm = 0, ym = 0;
    m_pEngine->Markers().RadarPoint(CVector(0, 0, 0), x0, y0);
    m_pEngine->Markers().RadarPoint(CVector(PITCH_LENGTH, PITCH_WIDTH, 0), x1, y1);
    m_pEngine->Markers().RadarPoint(CVector(PITCH_LENGTH / 2, 0, 0), xm, ym);
    // The pitch's length runs up the panel, with the origin at the bottom left. That is why y1 is
    // the top edge, and why the halfway line is level and needs only ym.
    dc.rectangle(x0, y1, x1 + 1, y0 + 1);
    dc.moveTo(x0, ym);
    dc.lineTo(x1 + 1, ym);
    // The pens are destroyed before dc, which was declared first, so they are deselected while
    // they still exist.
    dc.selectPen(nullptr);
    dc.selectBrush(nullptr);
}

void MatchView::Draw()
{
    // The plan replaces the whole picture: no 3D frame, labels or radar panel follow.
    if (m_Options.camera == 2) {
        plat::Surface& target = m_Scene.GetTarget();
        plat::DeviceContext dc(&target);
        std::unique_ptr<plat::Brush> pBack(plat::Brush::createSolid(kPlanBackground));
        dc.fillRect({0, 0, target.width(), target.height()}, pBack.get());
        m_pEngine->Camera().DrawOverlay(&target);
        return;
    }
    // The scene has its own ball, which must be moved to the match's position before Frame draws
    // it.
    if (const CMatchBall* pBall = m_pEngine->GetBall())
        m_Scene.PlaceBall(float(pBall->GetPosition().x), float(pBall->GetPosition().y), float(pBall->GetPosition().z));
    m_Scene.Frame(0);
    plat::Surface& target = m_Scene.GetTarget();
    // Labels and radar come after Frame so that they lie on top of the 3D picture, and the panel
    // comes before the radar's markers so that it does not cover them.
    m_pEngine->Camera().DrawPlayerLabels(&target);
    if (m_Options.radar) {
        DrawRadarPanel(target);
        m_pEngine->Markers().DrawRadar(&target);
    }
}

}  // namespace tools
