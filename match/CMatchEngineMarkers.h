#pragma once
// The small pictures the radar and the plan draw people and tackles with,
// tinted in the colours of the match, the replay mark, and the options and
// textures of the alert icons over the players' heads.
#include "match/CMatchEngine.h"

class CMatchEngineMarkers {
public:
    explicit CMatchEngineMarkers(CMatchEngine& engine) : m_Engine(engine) {}

    // The radar beside the view: the pitch turned
    // upright, the officials, every player on the pitch and the ball.
    void RadarPoint(const CVector& point, int32_t& x, int32_t& y) const;
    void DrawRadar(plat::Surface* pSurface) const;
    void MakeMarkerBitmaps();
    void FreeMarkerBitmaps();
    CXSurface* GetRadarMarker(int n) const;
    CXSurface* GetPlanMarker(int n) const;
    // A marker of the picture with its pure red turned into the colour and
    // the mask (when given) laid over it on the colour key.
    static std::unique_ptr<CXSurface> MakeTintedMarker(const CXSurface& picture, const CXSurface* pMask,
                                                       uint32_t dwRGB);
    // The radar marker of a person (by side, keeper or official).
    CXSurface* GetPersonMarker(const CMatchPerson& person) const;
    void SetAlertOptions(bool bFitness, bool bAnger, bool bMorale);
    void ReadAlertOptions();
    uint16_t GetAlertTexture(int nAlert) const;

private:
    CMatchEngine& m_Engine;
};
