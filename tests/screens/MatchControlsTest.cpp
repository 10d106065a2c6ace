// The manager steers the shown match: the navigation bar's pause and resume,
// camera toggles, zoom and speed sliders, next highlight, replay and camera
// disc change the running engine; the full view takes the match over the
// whole display and gives it back; the music waits during the match;
// volumes and 3-D settings reach it.
#include "MatchDayInPlay.h"
#include "PressButton.h"

#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "common/ShellServices.h"
#include "render3d/CObjectData.h"
#include "world/clubs/CClubDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "render3d/C3DEngine.h"
#include "screens/CClientMatch.h"
#include "screens/CClientMatchFullView.h"
#include "shell/CGamePopup.h"
#include "shell/CGameSounds.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXPopup.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"
#include "match/CMatchEngineReplay.h"
#include "match/CMatchEngineCamera.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Nav = CGameNavigationBar;
constexpr float kPi = 3.14159265f;

TEST(MatchControlValues, SlidersAndDiscGiveTheEngineItsSettings)
{
    // Zoom: the left end is the widest frame, the right end the narrowest.
    EXPECT_FLOAT_EQ(Nav::ZoomOfSlider(0), 2.4f);
    EXPECT_FLOAT_EQ(Nav::ZoomOfSlider(200), 0.4f);
    EXPECT_EQ(Nav::SliderOfZoom(Nav::ZoomOfSlider(137)), 137);
    // Speed: 1.2 to 10.0 over the slider, and back to the same place.
    EXPECT_FLOAT_EQ(Nav::SpeedOfSlider(0), 1.2f);
    EXPECT_FLOAT_EQ(Nav::SpeedOfSlider(200), 10.0f);
    EXPECT_FLOAT_EQ(Nav::SpeedOfSlider(400), 10.0f) << "kept within the range";
    for (int nPos : {0, 1, 45, 100, 199, 200})
        EXPECT_EQ(Nav::SliderOfSpeed(Nav::SpeedOfSlider(nPos)), nPos);
    EXPECT_EQ(Nav::SliderOfSpeed(1.4f), 5) << "one speed key step moves the slider";

    struct Case {
        int dx, dy;
        bool bOn;
        float fYaw, fPitch;
        int nDot;
    };
    const Case cases[] = {
        {0, 0, true, 0.0f, kPi / 2 - 0.1f, 5},           // the middle: from above, never straight down
        {40, 0, true, 0.0f, kPi / 2 - 40 * kPi / 2 / 67, 3},
        {0, -67, true, -kPi / 2, 0.0f, 2},               // the rim: along the ground
        {-30, 30, true, 3 * kPi / 4, kPi / 2 - std::sqrt(1800.0f) * kPi / 2 / 67, 3},
        {50, 50, false, 0, 0, 0},                        // off the disc
    };
    for (const Case& c : cases) {
        float fYaw = 0, fPitch = 0;
        int nDot = 0;
        const bool bOn = Nav::DiscTurn(Nav::kDiscX + c.dx, Nav::kDiscY + c.dy, fYaw, fPitch, nDot);
        EXPECT_EQ(bOn, c.bOn) << c.dx << "," << c.dy;
        if (!c.bOn)
            continue;
        EXPECT_NEAR(fYaw, c.fYaw, 1e-4) << c.dx << "," << c.dy;
        EXPECT_NEAR(fPitch, c.fPitch, 1e-4) << c.dx << "," << c.dy;
        EXPECT_EQ(nDot, c.nDot) << c.dx << "," << c.dy;
    }
}

// Counts what the match screens ask of the music.
class MusicLog : public CGameSounds {
public:
    bool StartSoundSystem() override { return true; }
    void StopSoundSystem() override {}
    bool ResumeSoundOutput() override { return true; }
    bool SuspendSoundOutput() override { return true; }
    bool CreateEffects(const char*, uint32_t, UISOUNDIDS&) override { return false; }
    void StartMusicList(uint32_t) override {}
    void DeleteManagers() override {}
    bool HasEffects() const override { return false; }
    bool HasMusic() const override { return false; }
    bool PlayEffect(uint16_t) override { return false; }
    void SetEffectVolume(uint16_t, uint32_t) override {}
    void SetMusicVolume(uint32_t) override {}
    void PauseMusic(bool bPause) override { m_Calls.push_back(bPause); }
    std::vector<bool> m_Calls;
};

class MatchControls : public MatchDayInPlay {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MatchDayInPlay::SetUp());
        m_pOldSounds = g_pGameSounds;
        g_pGameSounds = &m_music;
        // A league match, which the last whistle of the second half ends: a
        // level super cup final goes on to extra time.
        ASSERT_TRUE(shell_test::PlayOnToTheFirstLeagueFixture(*Database(), m_pClub));
        // The whole match shown, so that nothing skips unasked.
        ASSERT_TRUE(ContinueToMatchScreen(kWholeMatch));
        ASSERT_TRUE(g_MatchEngine.IsMatchBuilt());
        ASSERT_EQ(g_pNavigationBar->GetMode(), 3);
        // Past the line-ups, into a minute of open play.
        g_MatchEngine.Replay().SkipToEvent(MATCHPERIOD_FIRSTHALF);
        for (int i = 0; i < 2000 && g_MatchEngine.GetMatchTime() < 60000; ++i)
            PlayTick();
        Frames(2);
    }
    void TearDown() override
    {
        g_pGameSounds = m_pOldSounds;
        // The engine outlives the test's game: a match left running would
        // be taken up by the next test's screen over a world that is gone.
        if (g_MatchEngine.IsMatchBuilt()) {
            g_MatchEngine.SetEventReceiver(nullptr);
            g_MatchEngine.EndGame();
            g_MatchEngine.SetMatchState(MATCHSTATE_NONE);
        }
        MatchDayInPlay::TearDown();
    }
    static bool Shown(uint32_t dwID)
    {
        const CXControl* p = g_pNavigationBar->FindControl(dwID);
        return p && p->m_bVisible;
    }
    static void Slide(uint32_t dwID, int nPos)
    {
        g_pNavigationBar->SetSliderPos(dwID, nPos);
        g_pNavigationBar->OnScroll(dwID);
    }
    static bool Has3D() { return C3DEngine::Is3DAvailable(); }
    // One tick of play, as a skip runs it.
    static void PlayTick()
    {
        g_MatchEngine.Tick(MATCH_TICK_MS, g_MatchEngine.GetEngineClock() + MATCH_TICK_MS);
        g_MatchEngine.PostTick();
    }
    static constexpr uint8_t kWholeMatch = 2;

    MusicLog m_music;
    CGameSounds* m_pOldSounds = nullptr;
};

TEST_F(MatchControls, PauseAndResumeHoldAndFreeTheMatchClock)
{
    CClientMatch& screen = GetMatchScreen();
    EXPECT_TRUE(Shown(Nav::ID_PAUSE_MATCH));
    EXPECT_FALSE(Shown(Nav::ID_RESUME_MATCH));
    for (uint32_t dwID : {Nav::ID_NEXT_HIGHLIGHT, Nav::ID_REPLAY, Nav::ID_CAMERA_ZOOM, Nav::ID_MATCH_SPEED})
        EXPECT_TRUE(Shown(dwID)) << dwID;

    PressButton(*g_pNavigationBar, Nav::ID_PAUSE_MATCH);
    EXPECT_TRUE(g_MatchEngine.IsPaused());
    EXPECT_TRUE(Shown(Nav::ID_RESUME_MATCH));
    EXPECT_FALSE(Shown(Nav::ID_PAUSE_MATCH)) << "the two share one place";
    const uint32_t dwHeld = g_MatchEngine.GetEngineClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Frames(3);
    EXPECT_EQ(g_MatchEngine.GetEngineClock(), dwHeld);
    EXPECT_TRUE(screen.IsHalted());

    PressButton(*g_pNavigationBar, Nav::ID_RESUME_MATCH);
    EXPECT_FALSE(g_MatchEngine.IsPaused());
    EXPECT_TRUE(Shown(Nav::ID_PAUSE_MATCH));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Frames(3);
    EXPECT_GT(g_MatchEngine.GetEngineClock(), dwHeld);

    // The P key pauses too, and the bar follows it.
    screen.OnKeyDown('P', 1, 0);
    EXPECT_TRUE(g_MatchEngine.IsPaused());
    EXPECT_TRUE(Shown(Nav::ID_RESUME_MATCH));
    screen.OnKeyDown('P', 1, 0);
    EXPECT_TRUE(Shown(Nav::ID_PAUSE_MATCH));

    // The options stop a running match before they open.
    g_pNavigationBar->OnClicked(Nav::ID_OPTIONS);
    EXPECT_TRUE(g_MatchEngine.IsPaused());
    EXPECT_TRUE(Shown(Nav::ID_RESUME_MATCH));
    CXPopup* pOptions = GetPopupObject(SCREEN_OPTIONS_POPUP);
    ASSERT_NE(pOptions, nullptr);
    EXPECT_TRUE(pOptions->IsOnStack());
    pOptions->Close();
}

// Quitting, answered yes while the match runs, ends the match before the
// program leaves; answered no, the match plays on.
TEST_F(MatchControls, QuittingDuringTheMatchMarksItEndedBeforeTheProgramLeaves)
{
    ASSERT_EQ(g_MatchEngine.GetMatchState(), MATCHSTATE_STARTED);
    for (uint32_t dwAnswer : {CGamePopup::kCancelButtonID, CGamePopup::kOkButtonID}) {
        g_pNavigationBar->OnClicked(Nav::ID_SECOND_QUESTION);
        CGameMessageBox* pBox = GetGameMessageBox();
        ASSERT_EQ(CXPopup::TopPopup(), pBox);
        EXPECT_EQ(pBox->GetTextItem(), 1);
        pBox->OnClicked(dwAnswer);
        if (dwAnswer == CGamePopup::kCancelButtonID) {
            EXPECT_EQ(g_MatchEngine.GetMatchState(), MATCHSTATE_STARTED) << "not quitting";
        }
    }
    EXPECT_EQ(g_MatchEngine.GetMatchState(), MATCHSTATE_ENDED);
    bool bQuit = false;
    plat::Message message{};
    while (plat::peekMessage())
        if (!plat::getMessage(message))
            bQuit = true;
    EXPECT_TRUE(bQuit) << "the program was asked to leave";
}

TEST_F(MatchControls, TheSpeedSliderAndKeysSetHowFastTheMatchRuns)
{
    // Engine time run in half a second of real time, in frames of 100 ms.
    uint32_t dwNow = plat::milliseconds();
    g_MatchEngine.UpdateAt(dwNow);
    auto run = [&dwNow] {
        const uint32_t dwBefore = g_MatchEngine.GetEngineClock();
        for (int i = 0; i < 5; ++i)
            g_MatchEngine.UpdateAt(dwNow += 100);
        return g_MatchEngine.GetEngineClock() - dwBefore;
    };
    Slide(Nav::ID_MATCH_SPEED, 200);
    EXPECT_FLOAT_EQ(g_MatchEngine.GetSpeedFactor(), 10.0f);
    EXPECT_FALSE(g_MatchEngine.IsSoundOn()) << "a fast match is silent";
    const uint32_t dwFast = run();
    EXPECT_GE(dwFast, 4900u);
    EXPECT_LE(dwFast, 5100u);

    Slide(Nav::ID_MATCH_SPEED, 0);
    EXPECT_FLOAT_EQ(g_MatchEngine.GetSpeedFactor(), 1.2f);
    EXPECT_TRUE(g_MatchEngine.IsSoundOn());
    const uint32_t dwSlow = run();
    EXPECT_GE(dwSlow, 560u);
    EXPECT_LE(dwSlow, 640u);
    // The frames above ran ahead of the clock: the real time catches up
    // before the screen runs the engine again.
    while (int32_t(dwNow - plat::milliseconds()) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // The speed keys move the slider with the speed.
    const uint32_t kAdd = 107;
    GetMatchScreen().OnKeyDown(kAdd, 1, 0);
    GetMatchScreen().OnKeyDown(kAdd, 1, 0);
    EXPECT_NEAR(g_MatchEngine.GetSpeedFactor(), 1.6f, 1e-4);
    EXPECT_EQ(g_pNavigationBar->GetSliderPos(Nav::ID_MATCH_SPEED), Nav::SliderOfSpeed(1.6f));
}

TEST_F(MatchControls, CameraTogglesZoomAndDiscMoveTheView)
{
    CClientMatch& screen = GetMatchScreen();
    // The plan's toggle: no 3-D view, the radar fills the view.
    PressButton(*g_pNavigationBar, Nav::kCameraButtonIDs[CClientMatch::kPlanCamera]);
    EXPECT_EQ(screen.GetCamera(), CClientMatch::kPlanCamera);
    EXPECT_EQ(g_MatchEngine.GetCameraMode(), CMatchEngine::CAMERA_NO_3D);
    EXPECT_FALSE(g_pNavigationBar->IsCameraDiscShown());
    EXPECT_EQ(g_pTitlebar->GetSelector(26)->GetSelection(), int(CClientMatch::kPlanCamera));
    if (!Has3D())
        GTEST_SKIP() << "without a 3-D device only the plan can be chosen";

    // A 3-D camera: the engine takes its view point; its toggle alone looks pressed.
    const int nCamera = 5;
    PressButton(*g_pNavigationBar, Nav::kCameraButtonIDs[nCamera]);
    EXPECT_EQ(screen.GetCamera(), nCamera);
    EXPECT_EQ(g_MatchEngine.GetCameraMode(), CMatchEngine::CAMERA_ORBIT);
    EXPECT_EQ(g_MatchEngine.GetSelectedView(), nCamera);
    for (int i = 0; i < Nav::kCameras; ++i)
        EXPECT_EQ(dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(Nav::kCameraButtonIDs[i]))->m_bPressed,
                  i == nCamera ? 1 : 0)
            << i;
    EXPECT_EQ(g_pTitlebar->GetSelector(26)->GetSelection(), nCamera);
    EXPECT_TRUE(g_pNavigationBar->IsCameraDiscShown());

    // The zoom slider: its left end the widest frame.
    Slide(Nav::ID_CAMERA_ZOOM, 0);
    EXPECT_NEAR(g_MatchEngine.Camera().GetZoom(), 2.4f, 1e-3);
    Slide(Nav::ID_CAMERA_ZOOM, 150);
    EXPECT_NEAR(g_MatchEngine.Camera().GetZoom(), 0.9f, 1e-3);
    // The zoom keys move the slider.
    const uint32_t kDelete = 46;
    screen.OnKeyDown(kDelete, 1, 0);
    EXPECT_NEAR(g_MatchEngine.Camera().GetZoom(), 1.0f, 1e-3);
    EXPECT_EQ(g_pNavigationBar->GetSliderPos(Nav::ID_CAMERA_ZOOM), Nav::SliderOfZoom(g_MatchEngine.Camera().GetZoom()));

    // The disc turns the camera, pressed and dragged; a press off it does nothing.
    g_pNavigationBar->OnLButtonDown(0, Nav::kDiscX + 40, Nav::kDiscY);
    EXPECT_NEAR(g_MatchEngine.GetCameraYaw(), 0.0f, 1e-4);
    EXPECT_NEAR(g_MatchEngine.GetCameraPitch(), kPi / 2 - 40 * kPi / 2 / 67, 1e-4);
    g_pNavigationBar->OnMouseMove(0, Nav::kDiscX, Nav::kDiscY - 60);
    EXPECT_NEAR(g_MatchEngine.GetCameraYaw(), -kPi / 2, 1e-4);
    g_pNavigationBar->OnLButtonUp(0, Nav::kDiscX, Nav::kDiscY - 60);
    g_pNavigationBar->OnMouseMove(0, Nav::kDiscX + 20, Nav::kDiscY);
    EXPECT_NEAR(g_MatchEngine.GetCameraYaw(), -kPi / 2, 1e-4) << "a move without the button held";
    g_pNavigationBar->OnLButtonDown(0, Nav::kDiscX + 60, Nav::kDiscY + 60);
    EXPECT_NEAR(g_MatchEngine.GetCameraYaw(), -kPi / 2, 1e-4) << "off the disc";
    g_pNavigationBar->OnLButtonUp(0, Nav::kDiscX + 60, Nav::kDiscY + 60);

    // The plan chosen by its key (F4) shows on the bar as well.
    screen.OnKeyDown(plat::VK_F1 + 3, 1, 0);
    EXPECT_EQ(screen.GetCamera(), CClientMatch::kPlanCamera);
    EXPECT_EQ(dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(Nav::kCameraButtonIDs[2]))->m_bPressed, 1);
}

TEST_F(MatchControls, NextHighlightSkipsToAMomentAndReplayGoesBackTwentySeconds)
{
    const uint32_t dwStart = g_MatchEngine.GetEngineClock();
    PressButton(*g_pNavigationBar, Nav::ID_NEXT_HIGHLIGHT);
    // A highlight is shown again from before it, which may be before the press
    // when the match ran on in real time up to it: the moment is where the replay ends.
    const uint32_t dwMoment =
        g_MatchEngine.IsReplaying() ? g_MatchEngine.GetReplayEndTime() : g_MatchEngine.GetEngineClock();
    EXPECT_GT(dwMoment, dwStart) << "play ran on to the moment";
    EXPECT_TRUE(g_MatchEngine.IsSkippingFinished());
    EXPECT_FALSE(GetMatchScreen().IsHalted()) << "the controls are back in use after the skip";
    uint8_t byKind = 0;
    EXPECT_TRUE(g_MatchEngine.IsReplaying() || g_MatchEngine.Replay().IsHighlightMoment(&byKind))
        << "it stops at a highlight (shown again from before it, but for a corner)";

    // Replay: from live play, twenty seconds back.
    while (g_MatchEngine.IsReplaying())
        PlayTick();
    for (int i = 0; i < 1000 && g_MatchEngine.GetEngineClock() < 30000; ++i)
        PlayTick();
    const uint32_t dwLive = g_MatchEngine.GetEngineClock();
    ASSERT_GE(dwLive, 20000u);
    PressButton(*g_pNavigationBar, Nav::ID_REPLAY);
    EXPECT_TRUE(g_MatchEngine.IsReplaying());
    EXPECT_EQ(g_MatchEngine.GetEngineClock(), dwLive - Nav::kReplayRewind);
    EXPECT_EQ(g_MatchEngine.GetReplayEndTime(), dwLive);
}

TEST_F(MatchControls, TheFullViewTakesTheMatchAndEscapeGivesItBack)
{
    CClientMatch& screen = GetMatchScreen();
    CXComboBox* pModes = g_pTitlebar->GetSelector(15);
    ASSERT_NE(pModes, nullptr);
    ASSERT_EQ(pModes->GetCount(), int(CClientMatch::MODE_COUNT));
    if (!Has3D()) {
        // Without a 3-D view the row stays out of use and the choice does nothing.
        EXPECT_FALSE(pModes->IsRowEnabled(CClientMatch::MODE_FULL_VIEW));
        screen.SetDisplayMode(CClientMatch::MODE_FULL_VIEW);
        Frames(2);
        EXPECT_EQ(g_pCurrentClient, &screen);
        GTEST_SKIP() << "no 3-D device";
    }
    EXPECT_TRUE(pModes->IsRowEnabled(CClientMatch::MODE_FULL_VIEW));
    pModes->SetSelection(CClientMatch::MODE_FULL_VIEW);
    screen.OnSelChange(CGameTitlebar::GetSelectorControlID(15));
    Frames(2);
    CClientMatchFullView& full = GetMatchFullViewScreen();
    ASSERT_EQ(g_pCurrentClient, &full);
    EXPECT_EQ(m_game.GetBackSurface()->m_nWidth, CClientMatchFullView::kWidth);
    EXPECT_TRUE(m_game.m_bFullView);
    const uint32_t dwClock = g_MatchEngine.GetEngineClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(4);
    EXPECT_GT(g_MatchEngine.GetEngineClock(), dwClock) << "the match goes on in the full view";
    EXPECT_GE(full.GetFramesDrawn(), 4u);
    Shoot("match-full-view.png");
    // The keys of the view reach the engine there too.
    full.OnKeyDown('P', 1, 0);
    EXPECT_TRUE(g_MatchEngine.IsPaused());
    full.OnKeyDown('P', 1, 0);

    full.OnKeyDown(plat::VK_ESCAPE, 1, 0);
    Frames(2);
    EXPECT_EQ(g_pCurrentClient, &screen);
    EXPECT_EQ(m_game.GetBackSurface()->m_nWidth, 800);
    EXPECT_EQ(g_MatchEngine.GetMatchState(), MATCHSTATE_STARTED) << "the match still runs";
    EXPECT_EQ(g_pNavigationBar->GetMatchControls(), &screen) << "the bar steers it again";
    EXPECT_EQ(g_pNavigationBar->GetMode(), 3);
}

// Each slider of the match controls carries its name over it, and its
// tooltip says which way is which.
TEST_F(MatchControls, TheSlidersAreNamedAndTheirTipsSayWhichWayIsWhich)
{
    struct Case {
        uint32_t dwSlider, dwLabel;
        int nName;
    } cases[] = {{Nav::ID_CAMERA_ZOOM, Nav::ID_ZOOM_LABEL, 0}, {Nav::ID_MATCH_SPEED, Nav::ID_SPEED_LABEL, 1}};
    const uint32_t dwDelayOption = g_dwToolTipsDelayOption;
    g_dwToolTipsDelayOption = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwSlider);
        const auto* pLabel = dynamic_cast<const CXStatic*>(g_pNavigationBar->FindControl(c.dwLabel));
        ASSERT_NE(pLabel, nullptr);
        EXPECT_TRUE(pLabel->m_bVisible);
        EXPECT_STREQ(pLabel->Text(), GetTableTextOrEmpty(152, c.nName));
        CXControl* pSlider = g_pNavigationBar->FindControl(c.dwSlider);
        ASSERT_NE(pSlider, nullptr);
        EXPECT_LE(pLabel->m_nBottom, pSlider->m_nTop) << "over the slider";
        g_pNavigationBar->OnMouseMove(0, pSlider->m_nLeft + 4, pSlider->m_nTop + 4);
        for (int i = 0; i < 400 && !g_pToolTip; ++i)
            g_pNavigationBar->OnPaint();
        ASSERT_NE(g_pToolTip, nullptr);
        const std::string tip = pSlider->m_szToolTipText;
        EXPECT_NE(tip.find(c.dwSlider == Nav::ID_CAMERA_ZOOM ? "zoom" : "speed"), std::string::npos) << tip;
        g_pNavigationBar->OnMouseMove(0, 0, 0);
        g_pNavigationBar->OnPaint();
    }
    g_dwToolTipsDelayOption = dwDelayOption;
}

// Watched in the full view where there is one: half time leaves it for
// the human side's tactics board, and the last whistle hands the match back
// to the match screen, which holds it there with its last picture.
TEST_F(MatchControls, HalfTimeBringsTheTacticsBoardAndTheLastWhistleEndsTheFullView)
{
    CClientMatch& screen = GetMatchScreen();
    CClientMatchFullView& full = GetMatchFullViewScreen();
    auto watchFullView = [&] {
        if (!Has3D())
            return;
        screen.SetDisplayMode(CClientMatch::MODE_FULL_VIEW);
        Frames(2);
        ASSERT_EQ(g_pCurrentClient, &full);
    };
    ASSERT_NO_FATAL_FAILURE(watchFullView());
    g_MatchEngine.Replay().SkipToEvent(MATCHPERIOD_SECONDHALF);
    Frames(4);
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_PITCH_TACTICS));
    EXPECT_FALSE(m_game.m_bFullView);
    EXPECT_EQ(g_pNavigationBar->GetMode(), 4);
    PressButton(*g_pNavigationBar, Nav::ID_BACK_TO_MATCH);
    Frames(2);
    ASSERT_EQ(g_pCurrentClient, &screen);
    EXPECT_FALSE(screen.IsTacticsPending()) << "the board opens once a half time";

    ASSERT_NO_FATAL_FAILURE(watchFullView());
    g_MatchEngine.Replay().SkipToEvent(CMatchEngine::kNextPeriod);
    ASSERT_EQ(g_MatchEngine.GetMatchEvent(), MATCHEVENT_FULLTIME);
    for (int i = 0; i < 3000 && g_MatchEngine.GetResultCode() == CMatchEngine::kNoResult; ++i)
        PlayTick();
    ASSERT_NE(g_MatchEngine.GetResultCode(), CMatchEngine::kNoResult);
    Frames(3);
    EXPECT_EQ(g_pCurrentClient, &screen);
    EXPECT_FALSE(m_game.m_bFullView);
    EXPECT_TRUE(screen.IsHalted());
    EXPECT_FALSE(g_pTitlebar->GetSelector(15)->IsRowEnabled(CClientMatch::MODE_FULL_VIEW));
    const uint32_t dwClock = g_MatchEngine.GetEngineClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(3);
    EXPECT_EQ(g_MatchEngine.GetEngineClock(), dwClock) << "the engine stands once the match is over";
    EXPECT_TRUE(screen.IsHalted()) << "held over frames, not only until the next one";
    if (Has3D()) {
        // The 3-D view keeps its last picture (dimmed), not a black box.
        const plat::Surface& shown = *GetScreenSurface()->m_pSurface;
        int nLit = 0;
        for (int y = 40; y < 260; y += 8)
            for (int x = 300; x < 600; x += 8)
                nLit += shown.pixel(screen.m_nLeft + x, screen.m_nTop + y) != 0;
        EXPECT_GT(nLit, 100) << "the view after full time";
    }
    Shoot("match-full-time.png");
}

TEST_F(MatchControls, WithoutTheShownMatchOptionTheSecondHalfStaysOnTheMatchScreen)
{
    Database()->SetMatchType(0);
    g_MatchEngine.Replay().SkipToEvent(MATCHPERIOD_SECONDHALF);
    Frames(2);
    EXPECT_EQ(g_pCurrentClient, &GetMatchScreen());
    EXPECT_FALSE(m_game.m_bFullView);
}

// The radar draws the passes of the players marked in the lists, and
// nothing of the others: the plan that fills the view without a 3-D camera,
// and the radar beside the 3-D view.
TEST_F(MatchControls, MarkedPlayersShowTheirPassesOnTheRadar)
{
    CClientMatch& screen = GetMatchScreen();
    screen.SetDisplayMode(CClientMatch::MODE_PLAYERS);
    const CMatchClub* pHome = g_MatchEngine.GetHomeClub();
    ASSERT_NE(pHome, nullptr);
    // A player whose passes cover some 40 m between them, so that their
    // lines stand out on the radar whoever he is (a few short passes from
    // the kick-off would draw a handful of pixels).
    constexpr double kDrawnPassLength = 4000;
    auto passLength = [](const CMatchPlayer& player) {
        double dLength = 0;
        for (const PLAYERTOUCH& touch : player.GetPasses())
            dLength += std::hypot(double(touch.vEnd.x - touch.vStart.x), double(touch.vEnd.y - touch.vStart.y));
        return dLength;
    };
    int nRow = -1;
    for (int i = 0; i < 20000 && nRow < 0; ++i) {
        PlayTick();
        for (int r = 0; r < pHome->GetOnPitchCount() && nRow < 0; ++r)
            if (const CMatchPlayer* p = pHome->GetSlot(r); p && passLength(*p) >= kDrawnPassLength)
                nRow = r;
    }
    ASSERT_GE(nRow, 0) << "no home player passed the ball";
    PressButton(*g_pNavigationBar, Nav::ID_PAUSE_MATCH);
    CXComboBox* pFigures = g_pTitlebar->GetSelector(16);
    ASSERT_NE(pFigures, nullptr);
    auto figures = [&](uint8_t byFigures) {
        for (int i = 0; i < pFigures->GetCount(); ++i)
            if (pFigures->GetItemData(i) == byFigures)
                pFigures->SetSelection(i);
        screen.OnSelChange(CGameTitlebar::GetSelectorControlID(16));
        Frames(1);
    };
    auto differing = [](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    auto click = [&] {
        screen.GetList(CClientMatch::ID_HOME_PLAYERS)->SetSelection(nRow);
        screen.OnClicked(CClientMatch::ID_HOME_PLAYERS);
        Frames(1);
    };
    struct Camera {
        uint8_t byCamera;
        int x, y, nWidth, nHeight;  // the plan on the screen, in the screen's own place
    };
    std::vector<Camera> cameras = {{CClientMatch::kPlanCamera, 160, 30, 320, 240}};
    if (Has3D())
        cameras.push_back({0, 45, 36, 245, 228});  // left of the 3-D view
    for (const Camera& camera : cameras) {
        SCOPED_TRACE(int(camera.byCamera));
        screen.SetCamera(camera.byCamera);
        auto radar = [&] {
            const plat::Surface& s = *GetScreenSurface()->m_pSurface;
            std::vector<uint16_t> pixels;
            for (int y = screen.m_nTop + camera.y; y < screen.m_nTop + camera.y + camera.nHeight; ++y)
                for (int x = screen.m_nLeft + camera.x; x < screen.m_nLeft + camera.x + camera.nWidth; ++x)
                    pixels.push_back(s.pixel(x, y));
            return pixels;
        };
        // What the passes figures add to the radar over the condition
        // figures, which draw none; the rest stays as it was.
        auto passesDrawn = [&] {
            figures(CClientMatch::FIGURES_CONDITION);
            Frames(2);
            const std::vector<uint16_t> plain = radar();
            Frames(1);
            EXPECT_EQ(differing(radar(), plain), 0) << "a held match draws the same radar frame after frame";
            figures(CClientMatch::FIGURES_PASSES);
            Frames(1);  // the view takes up the new figures at the next frame
            return differing(radar(), plain);
        };
        if (screen.IsMarked(0, nRow))
            click();
        EXPECT_EQ(passesDrawn(), 0) << "nobody marked, no passes";
        click();
        ASSERT_TRUE(screen.IsMarked(0, nRow));
        EXPECT_GT(passesDrawn(), 20) << "the marked player's passes are drawn";
        Shoot(camera.byCamera == CClientMatch::kPlanCamera ? "radar-marked-plan.png" : "radar-marked.png");
        click();
        EXPECT_FALSE(screen.IsMarked(0, nRow));
        EXPECT_EQ(passesDrawn(), 0) << "a second click takes the mark off";
    }
}

// The caption over the view says what is going on and who is in it, as the
// engine sees it now.
TEST_F(MatchControls, TheCaptionNamesThePlayersOfWhatIsGoingOn)
{
    CClientMatch& screen = GetMatchScreen();
    for (int i = 0; i < 3000 && g_MatchEngine.GetCaption().byKind == CMatchEngine::kNoCaption; ++i)
        PlayTick();
    Frames(2);
    const CAPTIONRECORD& now = g_MatchEngine.GetCaption();
    ASSERT_NE(now.byKind, CMatchEngine::kNoCaption);
    const std::string caption = screen.ControlText(CClientMatch::ID_CAPTION);
    const std::string clubs = std::string("  ") + g_MatchEngine.GetHomeClubRecord()->GetName() + " - " +
                              g_MatchEngine.GetAwayClubRecord()->GetName();
    EXPECT_NE(caption, clubs);
    if (const auto* pPlayer = dynamic_cast<const CMatchPlayer*>(now.pFirst); pPlayer && pPlayer->GetRecord()) {
        EXPECT_NE(caption.find(pPlayer->GetRecord()->GetShortName()), std::string::npos) << caption;
    }
    EXPECT_GT(caption.size(), 3u) << "an action is named";
}

TEST(MatchCaption, NamesComeBeforeTheActionOrWhereItPlacesThem)
{
    struct Case {
        const char *pszAction, *pszFirst, *pszSecond, *pszCaption;
    } cases[] = {
        {"Half time", nullptr, nullptr, "  Half time"},
        {"Corner", "Adams", nullptr, "  Adams - Corner"},
        {"on the ball", "Adams", "", "  Adams - on the ball"},
        {"%s off, %s on", "Adams", "Brook", "  Adams off, Brook on"},
        {"%s off, %s on", "Adams", nullptr, "  Adams off, ? on"},
        {"", "Adams", nullptr, "  Adams"},
        {"100%s", nullptr, nullptr, "  100?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CClientMatch::FormatCaption(c.pszAction, c.pszFirst, c.pszSecond), c.pszCaption) << c.pszAction;
}

TEST(MatchStatisticsBars, TheBarsWearTheShirtsAndAlikeShirtsAreDivided)
{
    constexpr uint32_t kRed = 0xE01010, kMaroon = 0xB01018, kNavy = 0x002060, kWhite = 0xFFFFFF;
    struct Case {
        uint32_t dwHome, dwAway;
        COLORREF crHome, crAway;
        bool bDivided;
    } cases[] = {
        {kRed, kNavy, plat::RGB(0xE0, 0x10, 0x10), plat::RGB(0x00, 0x20, 0x60), false},
        {kWhite, kNavy, plat::RGB(0xFF, 0xFF, 0xFF), plat::RGB(0x00, 0x20, 0x60), false},
        // Alike shirts: each bar still the side's own, the split marked.
        {kRed, kMaroon, plat::RGB(0xE0, 0x10, 0x10), plat::RGB(0xB0, 0x10, 0x18), true},
        {0x2850C4, 0x3060D0, plat::RGB(40, 80, 196), plat::RGB(0x30, 0x60, 0xD0), true},
    };
    for (const Case& c : cases) {
        const CClientMatch::STATISTICBARS bars = CClientMatch::BarColours(c.dwHome, c.dwAway);
        EXPECT_EQ(bars.crHome, c.crHome) << std::hex << c.dwHome << " " << c.dwAway;
        EXPECT_EQ(bars.crAway, c.crAway) << std::hex << c.dwHome << " " << c.dwAway;
        EXPECT_EQ(bars.bDivided, c.bDivided) << std::hex << c.dwHome << " " << c.dwAway;
    }
}

// Reads the players' moves once, as a match does, and frees them.
void ReadThePlayersMoves()
{
    const std::string meshes = std::string(BRELLOX_GAME_DIR) + "/MatchMeshes/";
    CObjectData objects(10);
    const uint16_t wPlayer = objects.LoadSkinned((meshes + "PlayerX1.x").c_str(), 15);
    ASSERT_NE(wPlayer, OBJECT_NOT_FOUND);
    CMatchPerson::LoadAnimations(objects, wPlayer, meshes);
    CMatchPerson::FreeAnimations();
}

// Reading the players' moves shows how far it got on the title bar, under
// the progress message of the moves, and takes the read-out down at the end.
TEST(MatchMoves, LoadingTheMovesShowsItsProgressAndTakesItDown)
{
    struct Step {
        double dDone;
        int nStage, nValue, nFlag;
    };
    std::vector<Step> steps;
    SetProgressHandler([&steps](double dDone, int nStage, int nValue, int nFlag) {
        steps.push_back({dDone, nStage, nValue, nFlag});
    });
    ASSERT_NO_FATAL_FAILURE(ReadThePlayersMoves());
    SetProgressHandler(nullptr);
    // Each figure shown, then the whole taken down.
    const Step expected[] = {{0, 20, 1, 0},  {10, 20, 1, 0},  {20, 20, 1, 0}, {80, 20, 1, 0},
                             {90, 20, 1, 0}, {100, 20, 1, 0}, {100, 20, 0, 0}};
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].dDone, expected[i].dDone) << i;
        EXPECT_EQ(steps[i].nStage, expected[i].nStage) << i << ": the moves' message";
        EXPECT_EQ(steps[i].nValue, expected[i].nValue) << i << ": 1 shown, 0 taken down";
        EXPECT_EQ(steps[i].nFlag, expected[i].nFlag) << i << ": the screen is not drawn again";
    }
}

// The moves may be read where no screen tidies the bar after them: their
// read-out must not stay in the bar's top box on the home screen.
using MovesOnTheHomeScreen = ScreenInPlay;

TEST_F(MovesOnTheHomeScreen, TheReadOutLeavesTheBarOnceTheMovesAreRead)
{
    ASSERT_NO_FATAL_FAILURE(OpenScreen(SCREEN_FOOTBALL_TODAY));
    ASSERT_NO_FATAL_FAILURE(ReadThePlayersMoves());
    m_game.Update();
    EXPECT_EQ(g_pNavigationBar->GetLastProgress(), -1);
    EXPECT_EQ(g_pNavigationBar->GetMessage(), "");
}

TEST(MatchFullViewPanel, TheScorePanelShowsTheScoreTheTotalsOfATieAndTheClock)
{
    EXPECT_EQ(CClientMatchFullView::FormatScorePanel("Home", "Away", 2, 1, false, 0, 0, 754000),
              "Home 2 - 1 Away  | 12:34");
    EXPECT_EQ(CClientMatchFullView::FormatScorePanel("Home", "Away", 0, 1, true, 3, 1, 5400000),
              "Home  (3) 0 - 1 (2)  Away  | 90:00");
}

TEST_F(MatchControls, TheMusicWaitsDuringTheMatchAndPlaysOnAfter)
{
    ASSERT_FALSE(m_music.m_Calls.empty());
    EXPECT_TRUE(m_music.m_Calls.back()) << "the match screen stops the music";
    g_pNavigationBar->OnClicked(Nav::ID_CONTINUE_MATCH);
    Frames(2);
    ASSERT_NE(g_pCurrentClient, &GetMatchScreen());
    EXPECT_FALSE(m_music.m_Calls.back()) << "the next screen plays it on";
}

TEST_F(MatchControls, VolumesReachTheRunningMatch)
{
    // The options' sliders move the match's crowd and commentary at once.
    m_game.SetVolume(0, 2);
    EXPECT_EQ(g_MatchEngine.GetAmbientVolume(), 0);
    EXPECT_FALSE(g_MatchEngine.AreCrowdSoundsOn()) << "no volume, no crowd";
    m_game.SetVolume(40, 3);
    EXPECT_EQ(g_MatchEngine.GetCommentaryVolume(), 40);
    EXPECT_EQ(g_MatchEngine.GetAmbientVolume(), 0) << "each channel its own";

    // The options confirmed: the match screen applies them.
    OptionValues values = m_game.GetOptions().Values();
    values.m_wAmbientVolume = 90;
    values.m_wCommentaryVolume = 0;
    m_game.ApplyOptions(values);
    GetMatchScreen().UpdateBars();
    EXPECT_EQ(g_MatchEngine.GetAmbientVolume(), 90);
    EXPECT_EQ(g_MatchEngine.GetCommentaryVolume(), 0);

    // Once the match has gone, the volumes no longer reach the engine.
    g_pNavigationBar->OnClicked(Nav::ID_CONTINUE_MATCH);
    Frames(2);
    m_game.SetVolume(33, 2);
    EXPECT_NE(g_MatchEngine.GetAmbientVolume(), 33);
}

TEST(ThreeDSettings, EachSettingHasItsDeviceFlags)
{
    EXPECT_EQ(CGame::DeviceFlagsOf3DSetting(0), 2);
    EXPECT_EQ(CGame::DeviceFlagsOf3DSetting(1), 1);
    EXPECT_EQ(CGame::DeviceFlagsOf3DSetting(2), 3);
    EXPECT_EQ(CGame::DeviceFlagsOf3DSetting(7), 0);
}

TEST_F(MatchControls, AChangeOfThe3DSettingsRebuildsTheMatchView)
{
    if (!Has3D())
        GTEST_SKIP() << "no 3-D device to rebuild";
    CClientMatch& screen = GetMatchScreen();
    screen.SelectCamera(0);
    ASSERT_EQ(screen.GetCamera(), 0);
    OptionValues values = m_game.GetOptions().Values();
    const uint8_t byFlags = m_game.Get3DDeviceFlags();
    values.m_n3DSettings = m_game.GetOptions().m_n3DSettings == 2 ? 0 : 2;
    m_game.ApplyOptions(values);
    EXPECT_NE(m_game.Get3DDeviceFlags(), byFlags);
    EXPECT_EQ(g_pCurrentClient, &screen);
    EXPECT_EQ(g_MatchEngine.GetMatchState(), MATCHSTATE_STARTED) << "the match runs on through the rebuild";
    if (values.m_n3DSettings == 2) {
        EXPECT_EQ(screen.GetCamera(), CClientMatch::kPlanCamera) << "the setting without 3-D shows the plan";
    }
    // The same setting again rebuilds nothing.
    screen.SelectCamera(0);
    m_game.ApplyOptions(values);
    EXPECT_EQ(screen.GetCamera(), 0);
}

}  // namespace
