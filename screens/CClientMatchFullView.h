#pragma once
// The running match over the whole display (screen 89, 640 x 480): the
// match screen's 3-D view drawn twice its size, the score panel that slides
// in from the left with the clock, and the replay mark while a replay runs.
// The match goes on as on the match screen: its keys reach the engine (P
// pauses, U the next highlight, R a replay, the cameras and the speed);
// Escape, and the last whistle, go back to the match screen.
#include "shell/CGameClient.h"

#include "matchday/CMatchViewPacer.h"

#include <cstdint>
#include <memory>
#include <string>

class CXSurface;

class CClientMatchFullView : public CGameClient {
public:
    static constexpr int kWidth = 640, kHeight = 480;
    // The view the device draws, stretched over the display.
    static constexpr int kViewWidth = 320, kViewHeight = 240;
    // The score panel slides in from this far left at this many pixels a ms.
    static constexpr float kPanelStart = -367.0f;
    static constexpr float kPanelSpeed = 0.25f;

    CClientMatchFullView();
    ~CClientMatchFullView() override;

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t) override;
    void ConstructScreen() override;

    // The score line of the panel: "%s %d - %d %s", in the second leg of a
    // tie "%s  (%d) %d - %d (%d)  %s" with each side's aggregate, then the
    // match time as "| %02d:%02d".
    static std::string FormatScorePanel(const char* pszHome, const char* pszAway, int nHome, int nAway,
                                        bool bTwoLegs, int nHomeEarlier, int nAwayEarlier, uint32_t dwMatchTime);
    float GetPanelX() const { return m_fPanelX; }
    uint32_t GetFramesDrawn() const { return m_dwFramesDrawn; }

private:
    void DrawScorePanel(CXSurface& back, uint32_t dwElapsed);

    std::unique_ptr<CXSurface> m_pView;
    // The view is drawn again only as the match or the camera moves.
    CMatchViewPacer m_ViewPacer;
    float m_fPanelX = kPanelStart;
    uint32_t m_dwLastTime = 0;
    uint32_t m_dwFramesDrawn = 0;
};

CClientMatchFullView& GetMatchFullViewScreen();
