#include "matchday/CMatchViewPacer.h"

#include "render3d/C3DEngine.h"
#include "render3d/CCamera.h"

#include <cstring>

bool CMatchViewPacer::IsDue(uint32_t dwNow, uint32_t dwMatchMoment, const D3DMATRIX& rCamera)
{
    if (m_bDrawn) {
        // Signed differences keep the order across the clock's wrap.
        if (static_cast<int32_t>(dwNow - m_dwNextDue) < 0)
            return false;
        // The same bits: a camera that moved by any amount is drawn again.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (dwMatchMoment == m_dwLastMoment && std::memcmp(&rCamera, &m_LastCamera, sizeof rCamera) == 0)
            return false;
        // The pictures keep their cadence over frames that come a little late;
        // one that comes after a stall starts the cadence again.
        m_dwNextDue += kIntervalMs;
        if (static_cast<int32_t>(dwNow - m_dwNextDue) >= 0)
            m_dwNextDue = dwNow + kIntervalMs;
    } else {
        m_bDrawn = true;
        m_dwNextDue = dwNow + kIntervalMs;
    }
    m_dwLastMoment = dwMatchMoment;
    m_LastCamera = rCamera;
    return true;
}

bool CMatchViewPacer::IsDue(uint32_t dwNow, uint32_t dwMatchMoment, const C3DEngine* pEngine)
{
    const CCamera* pCamera = pEngine ? pEngine->GetCamera(pEngine->m_ucCurrentCamera) : nullptr;
    return IsDue(dwNow, dwMatchMoment, pCamera ? pCamera->m_ViewProjectionMatrix : D3DMATRIX{});
}
