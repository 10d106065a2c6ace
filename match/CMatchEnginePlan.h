#pragma once
// The 2-D pitch plan of the view without 3-D, lines and markers on the radar
// and the plan, and the debug overlays that show what the selected person
// is doing.
#include "match/CMatchEngine.h"

class CMatchEnginePlan {
public:
    explicit CMatchEnginePlan(CMatchEngine& engine) : m_Engine(engine) {}

    void PitchToPlan(int32_t& x, int32_t& y, const CVector& point) const;
    // While a replay runs, the replay mark in the top-left corner of the
    // view; never in the full view, which draws its own.
    void DrawReplayMark(plat::Surface* pView) const;
    // Lines and markers on the radar (or, in the plan view, on the plan).
    void DrawRadarLine(plat::Surface* pSurface, const CVector& a, const CVector& b, uint32_t dwRGB, int nStyle) const;
    void DrawPlanMarker(plat::Surface* pSurface, const CXSurface* pBitmap, const CVector& point) const;
    // A tackle's mark by its result, in the colours of the side (true: the
    // home side).
    void DrawLongPassMarker(plat::Surface* pSurface, bool bHomeSide, const TACKLERECORD& record) const;
    // Drawing on the plan.
    void DrawPitchLine(plat::Surface* pSurface, const CVector& a, const CVector& b, uint32_t dwRGB) const;
    void DrawPlanEllipse(plat::Surface* pSurface, const CVector& centre, int32_t nRadius, uint32_t dwRGB) const;
    void DrawPlanBitmap(plat::Surface* pSurface, const CXSurface* pBitmap, const CVector& point) const;
    void DrawPlanPerson(plat::Surface* pSurface, const CXSurface* pBitmap, const CMatchPerson& person) const;
    void DrawPlanBackground(plat::Surface* pSurface) const;
    // The plan view: the pitch, everybody on it and the ball; in debug mode
    // the debug overlays as well.
    void DrawPlanView(plat::Surface* pSurface) const;
    void DrawPlanDebug(plat::Surface* pSurface) const;
    void DrawPersonDebug(plat::Surface* pSurface) const;
    // Everybody of the match in the order the plan draws them.
    std::vector<const CMatchPerson*> PlanPersons() const;

private:
    CMatchEngine& m_Engine;
};
