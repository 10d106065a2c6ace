// The footballer's alert icons (low morale, low fitness, high anger) on the
// marker over his head, and the drawing of his passes, shots and long
// passes on the radar or the plan.
#include "match/actors/CMatchPlayerAlerts.h"
#include "common/DebugLog.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "render3d/C3DEngine.h"
#include "render3d/CMeshManager.h"
#include "match/CMatchEnginePlan.h"
#include "match/CMatchEngineMarkers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The layer of the scene the markers are drawn with.
constexpr int kMarkerLayer = 0;

template <typename T> const T* NthRecord(const std::list<T>& list, uint16_t n)
{
    if (n == 0 || n > list.size())
        return nullptr;
    return &*std::next(list.begin(), n - 1);
}

// A pass or a shot as a line from where it began to where it ended. The
// plan view draws on the 2-D plan only where a plan was laid out; the match
// screen shows its radar in that view instead.
void DrawTouch(const CMatchEngine& engine, plat::Surface* pSurface, const PLAYERTOUCH& touch, uint32_t dwColour)
{
    const MATCHRECT& plan = engine.GetPitchMapRect();
    if (engine.IsPlanView() && plan.nRight > plan.nLeft && plan.nBottom > plan.nTop)
        engine.Plan().DrawPitchLine(pSurface, touch.vStart, touch.vEnd, dwColour);
    else
        engine.Plan().DrawRadarLine(pSurface, touch.vStart, touch.vEnd, dwColour, 0);
}

}  // namespace

uint8_t CMatchPlayerAlerts::UpdateAlertIcons()
{
    uint8_t byBits = 0;
    int nIcon = -1;
    if (m_Player.m_Engine.IsAlertOptionOn(CMatchEngine::ALERT_MORALE) && m_Player.m_nMorale / 10 < 30)
        byBits |= CMatchPlayer::ALERTBIT_MORALE, nIcon = CMatchEngine::ALERT_MORALE;
    if (m_Player.m_Engine.IsAlertOptionOn(CMatchEngine::ALERT_FITNESS) && m_Player.m_nFitness / 100 < 50)
        byBits |= CMatchPlayer::ALERTBIT_FITNESS, nIcon = CMatchEngine::ALERT_FITNESS;
    if (m_Player.m_Engine.IsAlertOptionOn(CMatchEngine::ALERT_ANGER) && m_Player.m_nAnger / 10 > 40)
        byBits |= CMatchPlayer::ALERTBIT_ANGER, nIcon = CMatchEngine::ALERT_ANGER;
    m_Player.m_byAlertBits = byBits;
    if (m_Player.m_pMarker) {
        if (nIcon >= 0)
            m_Player.m_pMarker->SetTextureIndex(m_Player.m_Engine.Markers().GetAlertTexture(nIcon));
        m_Player.m_pMarker->m_bEnabled = byBits != 0;
    }
    return byBits;
}

void CMatchPlayerAlerts::ClearAlertIcons()
{
    m_Player.m_byAlertBits = 0;
    if (m_Player.m_pMarker)
        m_Player.m_pMarker->m_bEnabled = false;
}

void CMatchPlayerAlerts::CreateMarker()
{
    C3DEngine* p3D = m_Player.m_Engine.Get3DEngine();
    CMeshManager* pLayer = p3D && C3DEngine::Is3DAvailable() ? p3D->GetMeshManager(kMarkerLayer) : nullptr;
    if (!pLayer || m_Player.m_pMarker)
        return;
    m_Player.m_pMarker = std::make_unique<CBillboard>();
    m_Player.m_pMarker->SetHalfSize(CMatchPlayer::kMarkerHalfSize, CMatchPlayer::kMarkerHalfSize);
    // Hidden until an alert shows; the fitness icon until then.
    m_Player.m_pMarker->SetTextureIndex(m_Player.m_Engine.Markers().GetAlertTexture(CMatchEngine::ALERT_FITNESS));
    m_Player.m_pMarker->m_bEnabled = false;
    MoveMarker(m_Player.GetPosition());
    m_Player.m_bMarkerInScene = pLayer->Add(m_Player.m_pMarker.get(), MESH_ENTRY_BILLBOARD) != MESH_ADD_REFUSED;
}

void CMatchPlayerAlerts::MoveMarker(const CVector& point)
{
    if (m_Player.m_pMarker)
        m_Player.m_pMarker->m_WorldPosition = D3DVECTOR{float(point.x), float(point.y), CMatchPlayer::kMarkerHeight};
}

void CMatchPlayerAlerts::DestroyMarker()
{
    if (!m_Player.m_pMarker)
        return;
    C3DEngine* p3D = m_Player.m_Engine.Get3DEngine();
    if (m_Player.m_bMarkerInScene && p3D)
        if (CMeshManager* pLayer = p3D->GetMeshManager(kMarkerLayer))
            pLayer->Remove(m_Player.m_pMarker.get());
    m_Player.m_bMarkerInScene = false;
    m_Player.m_pMarker.reset();
}

void CMatchPlayerAlerts::OnMoved()
{
    MoveMarker(m_Player.GetPosition());
}

void CMatchPlayerAlerts::DrawPass(plat::Surface* pSurface, uint16_t n) const
{
    const PLAYERTOUCH* pPass = NthRecord(m_Player.m_Passes, n);
    if (!pPass) {
        DebugLog(6, "CMatchPlayer::DrawPass - Error nPass greater than in link list");
        return;
    }
    DrawTouch(m_Player.m_Engine, pSurface, *pPass, m_Player.GetColour());
}

void CMatchPlayerAlerts::DrawShot(plat::Surface* pSurface, uint16_t n) const
{
    const PLAYERTOUCH* pShot = NthRecord(m_Player.m_Shots, n);
    if (!pShot) {
        DebugLog(6, "CMatchPlayer::DrawShot - Error nShot greater than in link list");
        return;
    }
    DrawTouch(m_Player.m_Engine, pSurface, *pShot, m_Player.GetColour());
}

bool CMatchPlayerAlerts::IsLongPass(const PLAYERTOUCH& pass)
{
    const double dx = pass.vEnd.x - pass.vStart.x, dy = pass.vEnd.y - pass.vStart.y;
    return std::sqrt(dx * dx + dy * dy) >= PITCH_LENGTH / 3;
}

int CMatchPlayerAlerts::GetLongPassCount() const
{
    return static_cast<int>(std::count_if(m_Player.m_Passes.begin(), m_Player.m_Passes.end(), IsLongPass));
}

void CMatchPlayerAlerts::DrawLongPass(plat::Surface* pSurface, uint16_t n) const
{
    // The n-th of his long passes, counted as the match screen's list
    // counts them.
    const PLAYERTOUCH* pPass = nullptr;
    for (uint16_t nSeen = 0; const PLAYERTOUCH& pass : m_Player.m_Passes)
        if (IsLongPass(pass) && ++nSeen == n) {
            pPass = &pass;
            break;
        }
    if (!pPass) {
        DebugLog(6, "CMatchPlayer::DrawLongPass - Error nLongPass greater than in link list");
        return;
    }
    DrawTouch(m_Player.m_Engine, pSurface, *pPass, m_Player.GetColour());
}
