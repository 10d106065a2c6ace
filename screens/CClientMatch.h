#pragma once
// The match screen (screen 3): a human club's match of the day played by
// the 3-D match engine in front of the manager. The view (or, without 3-D,
// the radar plan alone), the clock, the score with the totals of a tie over
// two legs, and below it one of four panels: the statistics with both
// sides' incidents, the players on the pitch with their condition, shots,
// passes or long passes, the commentary, or the other results of the day
// as far as the match has gone. The title bar's lists choose the panel,
// the players' figures and the camera; the keys of the view reach the
// engine (P pauses the match, which dims the view). The navigation bar's
// match button plays the rest through, records the result once and lets
// the game day go on; the tactics rows hand the human's side to the pitch
// tactics screen and come back to the running match, the full view row to
// the match over the whole display. It gives the navigation bar's match
// controls their match (cameras, zoom, speed, pause, highlights, replay and
// the camera disc) and keeps those controls showing the engine's state. A
// click on a player marks him: his shots, passes or long passes (by the
// figures shown) are drawn on the radar.
#include "shell/CGameClient.h"

#include "match/CMatchEngine.h"
#include "match/MatchTypes.h"
#include "matchday/CMatchCommentator.h"
#include "matchday/CMatchEventHandler.h"
#include "matchday/CMatchEventOutput.h"
#include "matchday/CMatchViewPacer.h"
#include "shell/CGameDay.h"
#include "shell/CMatchControls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CClubDatabase;
class CDatabaseHandler;
class CXListBox;
class CXStatic;
class CXSurface;

// One other match of the day: the clubs and the minutes of each side's goals.
struct OTHERRESULT {
    std::string Home, Away;
    std::vector<uint8_t> HomeGoalMinutes, AwayGoalMinutes;
};

class CClientMatch : public CGameClient, public CMatchEventOutput, public CMatchControls {
public:
    enum : uint32_t {
        ID_HOME_PLAYERS = 43,
        ID_AWAY_PLAYERS = 44,
        ID_HOME_INCIDENTS = 45,
        ID_AWAY_INCIDENTS = 46,
        ID_COMMENTARY = 47,
        ID_RESULTS = 53,
        ID_CAPTION = 54,
        ID_DISPLAY_MODE = 797,
        ID_PLAYER_FIGURES = 798,
        ID_CAMERA = 807,
        ID_SCORE = 939,
        ID_CLOCK = 940,
        // A home value for each statistic row, then the away values; the
        // range is free of control texts, so that a row added finds none.
        ID_FIRST_HOME_STATISTIC = 1200,
    };
    enum : uint8_t { MODE_STATISTICS = 0, MODE_PLAYERS, MODE_COMMENTARY, MODE_RESULTS, MODE_HOME_TACTICS,
                     MODE_AWAY_TACTICS, MODE_FULL_VIEW, MODE_COUNT };
    enum : uint8_t { FIGURES_CONDITION = 0, FIGURES_SHOTS, FIGURES_PASSES, FIGURES_LONG_PASSES, FIGURES_COUNT };
    // A row for each figure with a caption of the statistics panel.
    static constexpr int kStatisticRows = CountCaptionedMatchStatistics(&MATCHSTATISTICROW::nScreenCaption);
    // The camera without a 3-D view: the radar plan fills the view.
    static constexpr uint8_t kPlanCamera = 2;
    static constexpr int kCameraCount = 8;
    // The periods' names in the game's language, by match period.
    static constexpr int kPeriodTextSet = 230;
    // The speed a shown match starts at: the fastest at which the
    // commentary still speaks.
    static constexpr float kShownMatchSpeed = CMatchEngine::kSoundSpeedLimit;

    CClientMatch();
    ~CClientMatch() override;

    // Where the players panel's five headings stand in a player list, as
    // [left, right) in the list's pixels, for a kind of figures: the number,
    // the name and the three figures' headings drawn in pFont.
    static std::array<std::pair<int, int>, 5> PlayerHeadingSpans(uint8_t byFigures, plat::Font* pFont);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t) override;
    void OnClicked(uint32_t dwID) override;
    void OnSelChange(uint32_t dwID) override;
    void OnDoubleClicked(uint32_t dwID) override;
    void ConstructScreen() override;
    // The options' commentary and crowd volumes reach the running match.
    void UpdateBars() override;

    // The navigation bar's match controls.
    void SelectCamera(uint8_t byCamera) override;
    void SetCameraZoom(float fZoom) override;
    void SetMatchSpeed(float fSpeed) override;
    void SetMatchPaused(bool bPaused) override;
    bool IsMatchPaused() const override;
    void SkipToNextHighlight() override;
    void ReplayLast(uint32_t dwMilliseconds) override;
    void TurnCamera(float fYaw, float fPitch) override;

    // Set while a skip runs and once the match is over: the engine stands,
    // the view is dimmed and the full view cannot be chosen; cleared, all
    // come back.
    void SetControlState(bool bHalted) override;
    // The referee's calls: 1 as the second half starts, which brings the
    // manager to his side's tactics board (leaving the full view first); 0
    // at full time, which leaves the full view.
    void SwitchToFullView(bool bOpen) override;
    // The full view of the running match (only with 3-D, a shown match and
    // the match going on).
    void OpenFullView();
    // The navigation bar's pause or resume button, camera toggle, sliders
    // and disc and the title bar's camera list, as the engine now stands.
    void RefreshMatchControls();
    // The mark of a player row (side 0 home, 1 away) and its toggle.
    bool IsMarked(int nSide, int nRow) const;
    void ToggleMark(int nSide, int nRow);

    // The event outputs of the running match.
    void AddToCommentary(const ITEMMATCHEVENTINFORMATION& event) override;
    void QueueCrowdSound(int nCategory, uint32_t dwDelay) override;
    void PlayCrowdSound(int nCategory) override;
    void UpdateCrowdMood(CMatchClub* pClub, int nCode) override;
    void PlayCrowdReaction(CMatchClub* pClub, int nCode) override;
    void ShowIncident(const ITEMINCIDENTINFORMATION& incident) override;

    // Plays what is left of the match through, records it once and lets the
    // game day go on; false when there was no match to end.
    bool EndMatch();
    void SetDisplayMode(uint8_t byMode);
    void SetCamera(uint8_t byCamera);
    // One frame of the match: the engine moves on unless halted, then the
    // view, the clock, the score and the panel.
    void UpdateFrame();

    // The score line: "%2d - %2d", with the totals of both legs around it
    // in a tie over two legs.
    static std::string FormatScore(int nHome, int nAway, bool bTwoLegs, int nFirstLegHome, int nFirstLegAway);
    // A result of another match as it stood at the minute.
    static std::string FormatResultAt(const OTHERRESULT& result, int nMinute);
    // The statistics bars' colours: each side's shirt (packed red, green,
    // blue); alike shirts have the split marked by a dark divider.
    struct STATISTICBARS {
        COLORREF crHome = 0;
        COLORREF crAway = 0;
        bool bDivided = false;
    };
    static STATISTICBARS BarColours(uint32_t dwHomeKit, uint32_t dwAwayKit);
    // The caption above the view: "  action", "  name - action" or
    // "  name - name - action"; an action holding "%s" places the names.
    static std::string FormatCaption(const char* pszAction, const char* pszFirst, const char* pszSecond);
    bool IsTacticsPending() const { return m_bFullViewPending; }

    uint8_t GetDisplayMode() const { return m_byDisplayMode; }
    uint8_t GetCamera() const { return m_byCamera; }
    bool IsHalted() const { return m_bHalted; }
    const std::vector<OTHERRESULT>& GetOtherResults() const { return m_Results; }
    uint8_t GetFirstLegHome() const { return m_byFirstLegHome; }
    uint8_t GetFirstLegAway() const { return m_byFirstLegAway; }
    const MATCHDAYFIXTURE& GetFixture() const { return m_Fixture; }
    std::string ControlText(uint32_t dwID) const;
    CXListBox* GetList(uint32_t dwID) const;
    const CMatchCommentator* GetCommentator() const { return m_pCommentator.get(); }

private:
    bool SetupFixture(CDatabaseHandler& database);
    bool StartMatch(CDatabaseHandler& database);
    // Ends the engine's match without recording it.
    void TakeDownMatch();
    uint8_t GetMatchAttendanceAsPercentage(CDatabaseHandler& database) const;
    void SendKickOffEvents(CDatabaseHandler& database);
    void BuildControls();
    void FillTitleBarLists();
    void FillLatestResults(CDatabaseHandler& database);
    void RefreshModePanel(bool bRebuild);
    void DrawStatistics(bool bForce);
    void RefreshPlayers(bool bRebuild);
    void DrawPlayerHeadings();
    // The human side's tactics board, when half time asked for it.
    void OpenPendingTactics();
    void RefreshIncidents();
    void RefreshCommentary();
    void RefreshResults(bool bForce);
    void DrawView();
    void DrawRadarPlan(plat::Surface& target) const;
    void UpdateClockAndScore();
    void SetContinueIcon();
    bool IsMatchRunning() const;
    // A camera, zoom, speed or key change in the engine: the screen takes up
    // a camera the keys chose and the controls follow.
    static void OnEngineViewChanged(void* pScreen);
    void DrawMarkedPlayers(plat::Surface& target) const;
    void ShowPeriodProgress(bool bForce);

    MATCHDAYFIXTURE m_Fixture;
    // The world the running match was built from: its clubs, ground and
    // hoardings point into it, so a match from a freed world is dropped.
    uint32_t m_dwMatchWorldSerial = 0;
    ITEMMATCHRULESINFORMATION m_Rules;
    CClubDatabase* m_pHomeClub = nullptr;
    CClubDatabase* m_pAwayClub = nullptr;
    uint8_t m_byFirstLegHome = 0, m_byFirstLegAway = 0;
    uint8_t m_byAttendancePercent = 0;
    uint8_t m_byDisplayMode = MODE_STATISTICS;
    uint8_t m_byFigures = FIGURES_CONDITION;
    uint8_t m_byCamera = 0;
    bool m_bHalted = false;
    bool m_bControlsHeld = false;  // by SetControlState, beyond the pause
    bool m_bSkipping = false;
    // Players marked in the two lists: bit n for row n.
    uint16_t m_awMarks[2] = {0, 0};
    bool m_bRecorded = false;
    int m_nSavedHuman = 0;
    uint32_t m_dwShownScore = 0xFFFFFFFF;
    uint32_t m_dwShownSecond = 0xFFFFFFFF;
    int m_nResultsMinute = -1;
    size_t m_nShownIncidents = 0;
    size_t m_nShownLines = 0;
    std::array<uint8_t, 2 * kStatisticRows> m_abyShownStatistics{};
    bool m_bStatisticsShown = false;
    std::array<std::array<int, 3>, 2 * 11> m_anShownFigures{};
    std::vector<OTHERRESULT> m_Results;
    std::unique_ptr<CXSurface> m_pView;
    // The view and the radar are drawn again only as the match moves.
    CMatchViewPacer m_ViewPacer;
    std::unique_ptr<CMatchCommentator> m_pCommentator;
    std::unique_ptr<CMatchEventHandler> m_pHandler;
    bool m_bOwn3D = false;
    // Set when the second half asked for the tactics board.
    bool m_bFullViewPending = false;
    bool m_bViewDrawn = false;
    bool m_bForceCaption = true;
};

CClientMatch& GetMatchScreen();
