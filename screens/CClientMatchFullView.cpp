/*
 * Runs the built match over a 640 x 480 display: a paint moves the match engine on, draws into a
 * 320 x 240 surface, stretches that over the back surface and lays the replay mark and score panel
 * on top. Opening the screen switches the engine to full view and enables its 3-D device, and
 * closing it undoes both, so the two must stay paired. The engine is shared with the match screen;
 * this screen keeps just its surface, the panel's place, the last paint's time and a frame count.
 * Escape and the match's end both leave through EndFullView.
 */
#include "screens/CClientMatchFullView.h"

#include "common/DebugLog.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "render3d/C3DEngine.h"
#include "shell/CGame.h"
#include "shell/ScreenIDs.h"
#include "world/clubs/CClubDatabase.h"
#include "xframework/CXSurface.h"
#include "match/CMatchEngineCamera.h"
#include "match/CMatchEngineMarkers.h"

#include <cstdio>

namespace {

constexpr uint32_t kEscape = 27;
// The width matches kPanelStart (-367), so the panel begins wholly outside the left edge; change
// the two together.
constexpr int kPanelY = 8, kPanelWidth = 367, kPanelHeight = 22;
const COLORREF kPanelFill = plat::RGB(12, 29, 48);
const COLORREF kPanelText = plat::RGB(242, 242, 234);

}  // namespace

CClientMatchFullView& GetMatchFullViewScreen()
{
    static CClientMatchFullView s_Screen;
    return s_Screen;
}

CClientMatchFullView::CClientMatchFullView() { m_wScreenID = SCREEN_MATCH_FULL_VIEW; }

CClientMatchFullView::~CClientMatchFullView() = default;

void CClientMatchFullView::ConstructScreen()
{
    delete m_pBackground;
    m_pBackground = new CXSurface;
    // A background that cannot be created is dropped again, which leaves a null pointer rather
    // than a surface without pixels.
    if (!m_pBackground->Create(kWidth, kHeight, false, false)) {
        delete m_pBackground;
        m_pBackground = nullptr;
    }
}

bool CClientMatchFullView::OnInitDialog()
{
    m_nLeft = 0, m_nTop = 0, m_nRight = kWidth, m_nBottom = kHeight;
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();
    m_pView = std::make_unique<CXSurface>();
    m_pView->Create(kViewWidth, kViewHeight, true, false);
    m_fPanelX = kPanelStart;
    // Taken at opening so that the first paint measures a short gap; an old time would let the
    // panel jump straight to its place.
    m_dwLastTime = plat::milliseconds();
    m_ViewPacer.Reset();
    m_dwFramesDrawn = 0;
    if (g_MatchEngine.IsMatchBuilt()) {
        g_MatchEngine.SetFullView(true);
        g_MatchEngine.Enable3DDevice();
        g_MatchEngine.SetViewport(0, 0, kViewWidth, kViewHeight);
    }
    return bResult;
}

void CClientMatchFullView::OnDestroy()
{
    if (g_MatchEngine.IsMatchBuilt()) {
        g_MatchEngine.SetFullView(false);
        g_MatchEngine.Disable3DDevice();
    }
    m_pView.reset();
    CGameClient::OnDestroy();
}

void CClientMatchFullView::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    CGameClient::OnKeyDown(key, repeat, flags);
    // Escape is used up here and never reaches the engine's keys.
    if (key == kEscape) {
        if (CGame* pGame = GetRunningGame())
            pGame->EndFullView();
        return;
    }
    if (g_MatchEngine.IsMatchBuilt() && g_MatchEngine.GetMatchState() == MATCHSTATE_STARTED)
        g_MatchEngine.Camera().HandleKey(key);
}

void CClientMatchFullView::OnPaint()
{
    CGameClient::OnPaint();
    const uint32_t dwNow = plat::milliseconds();
    // Unsigned subtraction gives the right gap even when the millisecond counter wraps. The time
    // is stored before the early return, so paints without a match do not pile up into one long
    // gap.
    const uint32_t dwElapsed = dwNow - m_dwLastTime;
    m_dwLastTime = dwNow;
    CXSurface* pBack = g_pGame ? g_pGame->GetBackSurface() : nullptr;
    if (!pBack || !pBack->m_pSurface || !m_pView || !m_pView->m_pSurface || !g_MatchEngine.IsMatchBuilt())
        return;
    // The match ended here (the last whistle) plays no further: the view
    // hands back to the match screen, whose buttons record it and go on.
    if (g_MatchEngine.GetMatchState() != MATCHSTATE_STARTED ||
        g_MatchEngine.GetResultCode() != CMatchEngine::kNoResult) {
        if (CGame* pGame = GetRunningGame())
            pGame->EndFullView();
    } else if (!g_MatchEngine.IsPaused()) {
        // A paused match skips this step but is still drawn below.
        g_MatchEngine.Update();
    }
    plat::Surface& view = *m_pView->m_pSurface;
    const uint32_t dwMoment = g_MatchEngine.GetEngineClock() + g_MatchEngine.GetTickAccumulator();
    if (C3DEngine::SetRenderTarget(&view)) {
        // The camera moves every frame, as it did when every frame was drawn.
        g_MatchEngine.Get3DEngine()->UpdateCamera(0.04f);
        if (m_ViewPacer.IsDue(dwNow, dwMoment, g_MatchEngine.Get3DEngine()))
            g_MatchEngine.Camera().DrawOverlay(&view);
    } else if (m_ViewPacer.IsDue(dwNow, dwMoment, D3DMATRIX{})) {
        view.fill(nullptr, 0);
        g_MatchEngine.Markers().DrawRadar(&view);
    }
    // Copied on every paint, so the last picture stands when the pacer skipped a redraw.
    pBack->m_pSurface->blt(nullptr, &view, nullptr, 0);
    // The full view draws its own replay mark (the view's is left out in it).
    if (g_MatchEngine.IsReplaying())
        if (const CXSurface* pMark = g_MatchEngine.GetReplayMark(); pMark && pMark->m_pSurface)
            pBack->m_pSurface->bltFast(kWidth - pMark->m_nWidth - 8, 8, *pMark->m_pSurface, nullptr,
                                        plat::BLTFAST_SRCCOLORKEY);
    DrawScorePanel(*pBack, dwElapsed);
    ++m_dwFramesDrawn;
}

std::string CClientMatchFullView::FormatScorePanel(const char* pszHome, const char* pszAway, int nHome, int nAway,
                                                   bool bTwoLegs, int nHomeEarlier, int nAwayEarlier,
                                                   uint32_t dwMatchTime)
{
    char szScore[200];
    if (bTwoLegs)
        std::snprintf(szScore, sizeof szScore, "%s  (%d) %d - %d (%d)  %s", pszHome, nHomeEarlier + nHome, nHome,
                      nAway, nAwayEarlier + nAway, pszAway);
    else
        std::snprintf(szScore, sizeof szScore, "%s %d - %d %s", pszHome, nHome, nAway, pszAway);
    // Part seconds are dropped: 754900 ms gives 754 s, shown as 12:34. Minutes run on past 60, so
    // 5400000 ms is 90:00.
    const uint32_t dwSeconds = dwMatchTime / 1000;
    char szClock[24];
    std::snprintf(szClock, sizeof szClock, "  | %02u:%02u", dwSeconds / 60, dwSeconds % 60);
    return std::string(szScore) + szClock;
}

void CClientMatchFullView::DrawScorePanel(CXSurface& back, uint32_t dwElapsed)
{
    // A gap of 40 ms moves the panel 10 pixels, and the whole way takes 1468 ms. The minimum stops
    // it exactly at 0, after which this step is skipped.
    if (m_fPanelX < 0.0f)
        m_fPanelX = std::min(0.0f, m_fPanelX + float(dwElapsed) * kPanelSpeed);
    const CClubDatabase* pHome = g_MatchEngine.GetHomeClubRecord();
    const CClubDatabase* pAway = g_MatchEngine.GetAwayClubRecord();
    uint8_t byHome = 0, byAway = 0;
    g_MatchEngine.GetScore(byHome, byAway);
    const bool bTwoLegs = (g_MatchEngine.GetMatchRules().abyRules[0] & CMatchReferee::RULE_AGGREGATE) != 0;
    const std::string text =
        FormatScorePanel(pHome ? pHome->GetName() : "", pAway ? pAway->GetName() : "", byHome, byAway, bTwoLegs,
                         g_MatchEngine.GetFirstLegGoals(0), g_MatchEngine.GetFirstLegGoals(1),
                         g_MatchEngine.GetMatchTime());
    plat::DeviceContext dc(back.m_pSurface);
    const int x = int(m_fPanelX);
    std::unique_ptr<plat::Brush> pFill(plat::Brush::createSolid(kPanelFill));
    dc.fillRect({x, kPanelY, x + kPanelWidth, kPanelY + kPanelHeight}, pFill.get());
    dc.selectFont(g_hSmallFont);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(kPanelText);
    dc.setTextAlign(plat::TA_LEFT | plat::TA_TOP);
    dc.textOut(x + 8, kPanelY + 3, text.c_str());
    dc.selectFont(nullptr);
}
