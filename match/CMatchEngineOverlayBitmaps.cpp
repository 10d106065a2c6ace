// The 2-D pictures drawn over the match view, kept while the device is on.
#include "match/CMatchEngineOverlayBitmaps.h"
#include "common/DebugLog.h"
#include "match/CMatchEngine.h"
#include "shell/CGame.h"
#include "xframework/CXSurface.h"
#include "match/CMatchEngineMarkers.h"

namespace {

// Two surfaces share the radar's pitch: one to draw on, one to restore from.
constexpr const char* kOverlayNames[CMatchEngine::OVERLAY_COUNT] = {"MVPitch.bmp",  "MVPitch.bmp",
                                                                    "MVFPitch.bmp", "ScoreBar.bmp",
                                                                    "EventBox.bmp", "icnPens.bmp"};

// Unlike the markers' LoadPicture, a missing picture gives an empty CXSurface and not null, so
// users must test GetSurface() as well.
std::unique_ptr<CXSurface> LoadOverlay(const char* pszName)
{
    std::unique_ptr<CXSurface> pSurface(LoadMainArchiveBitmap(pszName, true));
    if (!pSurface) {
        DebugLog(6, "[CMatchEngine::LoadOverlayBitmaps] No %s", pszName);
        pSurface = std::make_unique<CXSurface>();
    }
    return pSurface;
}

}  // namespace

void CMatchEngineOverlayBitmaps::LoadOverlayBitmaps()
{
    for (int i = 0; i < CMatchEngine::OVERLAY_COUNT; ++i)
        m_Engine.m_apOverlay[i] = LoadOverlay(kOverlayNames[i]);
    // Needs the clubs and officials in place, because the markers take their colours.
    m_Engine.Markers().MakeMarkerBitmaps();
    const uint8_t byCategory = m_Engine.GetWeatherCategory();
    // Categories 1 and 2 show rain and 4 shows snow; for the others the icon stays null.
    const char* pszIcon = byCategory == 1 || byCategory == 2 ? "rain.bmp" : byCategory == 4 ? "snow.bmp" : nullptr;
    m_Engine.m_pWeatherIcon = pszIcon ? LoadOverlay(pszIcon) : nullptr;
}

// Releases everything LoadOverlayBitmaps made, the markers included, so pointers from
// GetOverlayBitmap must not be kept across this call.
void CMatchEngineOverlayBitmaps::FreeOverlayBitmaps()
{
    for (auto& pSurface : m_Engine.m_apOverlay)
        pSurface.reset();
    m_Engine.Markers().FreeMarkerBitmaps();
    m_Engine.m_pWeatherIcon.reset();
}

// Null for a number out of range or before loading; the engine keeps ownership.
CXSurface* CMatchEngineOverlayBitmaps::GetOverlayBitmap(int nWhich) const
{
    return nWhich >= 0 && nWhich < CMatchEngine::OVERLAY_COUNT ? m_Engine.m_apOverlay[nWhich].get() : nullptr;
}
