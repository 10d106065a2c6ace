// The 2-D pitch plan of the view without 3-D, lines and markers on the radar
// and the plan, and the debug overlays that show what the selected person
// is doing.
#include "match/CMatchEnginePlan.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchAssistantReferee.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "platform/DeviceContext.h"
#include "xframework/CXSurface.h"
#include "match/actors/CMatchPlayerPositioning.h"
#include "match/CMatchEngineMarkers.h"
#include "match/CMatchEngineOverlayBitmaps.h"

#include <algorithm>
#include <cstdio>

namespace {

// The room round the pitch that the plan's pictures show.
constexpr int32_t kPlanPictureMargin = 200;

// Takes 0xRRGGBB, the form in which people's colours and the constants here are held.
plat::COLORREF FromPacked(uint32_t dwRGB)
{
    return plat::RGB((dwRGB >> 16) & 0xFF, (dwRGB >> 8) & 0xFF, dwRGB & 0xFF);
}

// Whole pixels of a distance at a scale, taken away from zero.
int32_t PixelsAwayFromZero(int32_t nDistance, int32_t nScale)
{
    if (nScale <= 0)
        return 0;
    // Adding the scale less one rounds up: 150 at a scale of 40 is 189 / 40 = 4 pixels, and -150
    // gives -4. The negative side is negated first because integer division cuts towards zero.
    return nDistance >= 0 ? (nDistance + nScale - 1) / nScale : -((-nDistance + nScale - 1) / nScale);
}

// Copies the picture centred on (x, y) on its colour key, clipped to the target.
void BlitCentred(plat::Surface& target, const CXSurface* pBitmap, int32_t x, int32_t y)
{
    // A null or empty picture draws nothing, so callers pass on a marker that may not have been
    // made without testing it.
    const plat::Surface* pSource = pBitmap ? pBitmap->GetSurface() : nullptr;
    if (!pSource)
        return;
    int32_t nLeft = x - pSource->width() / 2, nTop = y - pSource->height() / 2;
    plat::Rect src{0, 0, pSource->width(), pSource->height()};
    // The part beyond the left edge is cut from the source instead of the position going negative.
    // A picture 9 wide centred on x = 2 would start at -2, so it is copied from its column 2 to
    // column 0.
    if (nLeft < 0)
        src.left = -nLeft, nLeft = 0;
    if (nTop < 0)
        src.top = -nTop, nTop = 0;
    // The room left to the right of the start limits the source's width. This must follow the left
    // and top cuts, since it uses the corrected values.
    src.right = std::min(src.right, src.left + target.width() - nLeft);
    src.bottom = std::min(src.bottom, src.top + target.height() - nTop);
    // A picture wholly outside the target ends up with an empty or reversed source rectangle.
    if (src.right <= src.left || src.bottom <= src.top)
        return;
    target.bltFast(nLeft, nTop, *pSource, &src, plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
}

void Line(plat::Surface& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t dwRGB, int nStyle)
{
    plat::DeviceContext dc(&target);
    plat::Pen pen(nStyle, 1, FromPacked(dwRGB));
    dc.selectPen(&pen);
    dc.moveTo(x0, y0);
    dc.lineTo(x1, y1);
    // The end pixel too, as a one-pixel line from A to B covers both.
    dc.setPixel(x1, y1, FromPacked(dwRGB));
    // The pen is declared after the context and so is destroyed before it; taking it out first
    // keeps the context from holding a dead pen.
    dc.selectPen(nullptr);
}

// Debug texts: light on a dark edge so that they read on grass and stands.
class DebugWriter {
public:
    DebugWriter(plat::Surface& target, int32_t x, int32_t y) : m_dc(&target), m_x(x), m_y(y)
    {
        m_dc.setBkMode(plat::TRANSPARENT);
        m_dc.setTextAlign(plat::TA_LEFT | plat::TA_TOP);
    }
    // The arguments go to snprintf unchecked, so their types must match the format. A text longer
    // than 95 characters is cut off.
    template <typename... Args> void Write(const char* pszFormat, Args... args)
    {
        char szLine[96];
        std::snprintf(szLine, sizeof szLine, pszFormat, args...);
        // The dark copy goes first, one pixel right and down, so that the light text lies over it.
        m_dc.setTextColor(plat::RGB(16, 20, 40));
        m_dc.textOut(m_x + 1, m_y + 1, szLine);
        m_dc.setTextColor(plat::RGB(244, 242, 230));
        m_dc.textOut(m_x, m_y, szLine);
        // Moves down a line, so successive calls stack up, and a text that is not written leaves
        // no gap.
        m_y += 13;
    }

private:
    plat::DeviceContext m_dc;
    int32_t m_x, m_y;
};

}  // namespace

// The order is also the drawing order, so the officials come out on top of the players. Only the
// four officials are tested for null; the entries of both squads are passed on as they are, and
// the drawing loops use them directly.
std::vector<const CMatchPerson*> CMatchEnginePlan::PlanPersons() const
{
    std::vector<const CMatchPerson*> persons(m_Engine.m_apHome.begin(), m_Engine.m_apHome.end());
    persons.insert(persons.end(), m_Engine.m_apAway.begin(), m_Engine.m_apAway.end());
    for (const CMatchPerson* p :
         {m_Engine.m_pPhysio, m_Engine.m_pReferee, m_Engine.m_apAssistants[0], m_Engine.m_apAssistants[1]})
        if (p)
            persons.push_back(p);
    return persons;
}

// The pitch's x stays horizontal here, unlike on the radar. Scales are whole pitch units per
// pixel: with a scale of 20, an origin of 10 and a left edge of 100, x = 1000 lands on 50 + 10 +
// 100 = 160. A scale of zero leaves just the origin.
void CMatchEnginePlan::PitchToPlan(int32_t& x, int32_t& y, const CVector& point) const
{
    x = (m_Engine.m_wPitchMapScaleX ? point.x / m_Engine.m_wPitchMapScaleX : 0) + m_Engine.m_nPlanOriginX +
        m_Engine.m_PitchMapRect.nLeft;
    y = (m_Engine.m_wPitchMapScaleY ? point.y / m_Engine.m_wPitchMapScaleY : 0) + m_Engine.m_nPlanOriginY +
        m_Engine.m_PitchMapRect.nTop;
}

void CMatchEnginePlan::DrawReplayMark(plat::Surface* pView) const
{
    if (!pView || m_Engine.m_bFullView || !m_Engine.m_bReplaying || !m_Engine.m_pReplayMark ||
        !m_Engine.m_pReplayMark->GetSurface())
        return;
    const plat::Surface& mark = *m_Engine.m_pReplayMark->GetSurface();
    // The copy is not clipped, so a mark larger than the view is left out altogether.
    if (mark.width() <= pView->width() && mark.height() <= pView->height())
        pView->bltFast(0, 0, mark, nullptr, plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
}

// Unlike the dots, the line is not cut to the radar's rectangle, so points off the pitch can carry
// it outside.
void CMatchEnginePlan::DrawRadarLine(plat::Surface* pSurface, const CVector& a, const CVector& b, uint32_t dwRGB,
                                     int nStyle) const
{
    if (!pSurface)
        return;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    m_Engine.Markers().RadarPoint(a, x0, y0);
    m_Engine.Markers().RadarPoint(b, x1, y1);
    Line(*pSurface, x0, y0, x1, y1, dwRGB, nStyle);
}

void CMatchEnginePlan::DrawPlanMarker(plat::Surface* pSurface, const CXSurface* pBitmap, const CVector& point) const
{
    if (!pSurface)
        return;
    int32_t x = 0, y = 0;
    // One call serves both pictures: the plan when it is the view, otherwise the radar with its
    // turned axes.
    if (m_Engine.IsPlanView())
        PitchToPlan(x, y, point);
    else
        m_Engine.Markers().RadarPoint(point, x, y);
    BlitCentred(*pSurface, pBitmap, x, y);
}

void CMatchEnginePlan::DrawLongPassMarker(plat::Surface* pSurface, bool bHomeSide, const TACKLERECORD& record) const
{
    // Only results 0 to 2 have a picture; a higher one would index past its side's three markers.
    // An away tackle with result 1, for example, uses PLANMARK_AWAY_TACKLE + 1, drawn where the
    // record ends.
    if (record.byResult > 2)
        return;
    const int nFirst = bHomeSide ? CMatchEngine::PLANMARK_HOME_TACKLE : CMatchEngine::PLANMARK_AWAY_TACKLE;
    DrawPlanMarker(pSurface, m_Engine.Markers().GetPlanMarker(nFirst + record.byResult), record.vEnd);
}

void CMatchEnginePlan::DrawPitchLine(plat::Surface* pSurface, const CVector& a, const CVector& b, uint32_t dwRGB) const
{
    if (!pSurface)
        return;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PitchToPlan(x0, y0, a);
    PitchToPlan(x1, y1, b);
    Line(*pSurface, x0, y0, x1, y1, dwRGB, plat::PS_SOLID);
}

void CMatchEnginePlan::DrawPlanEllipse(plat::Surface* pSurface, const CVector& centre, int32_t nRadius,
                                       uint32_t dwRGB) const
{
    if (!pSurface)
        return;
    int32_t x = 0, y = 0;
    PitchToPlan(x, y, centre);
    // Each axis has its own scale, so a circle on the pitch may come out as an ellipse. Rounding
    // up keeps even a small radius at least one pixel wide.
    const int32_t rx = PixelsAwayFromZero(nRadius, m_Engine.m_wPitchMapScaleX);
    const int32_t ry = PixelsAwayFromZero(nRadius, m_Engine.m_wPitchMapScaleY);
    plat::DeviceContext dc(pSurface);
    plat::Pen pen(plat::PS_SOLID, 1, FromPacked(dwRGB));
    dc.selectPen(&pen);
    // The hollow brush leaves the pitch visible inside the outline.
    dc.selectBrush(plat::Brush::hollow());
    // The right and bottom edges are exclusive, as in GDI, so the extra 1 keeps the shape even
    // about its centre: x = 100 with rx = 4 covers 96 to 104.
    dc.ellipse(x - rx, y - ry, x + rx + 1, y + ry + 1);
    dc.selectBrush(nullptr);
    dc.selectPen(nullptr);
}

// Uses the plan's mapping whatever the view is; DrawPlanMarker is the one that can switch to the
// radar.
void CMatchEnginePlan::DrawPlanBitmap(plat::Surface* pSurface, const CXSurface* pBitmap, const CVector& point) const
{
    if (!pSurface)
        return;
    int32_t x = 0, y = 0;
    PitchToPlan(x, y, point);
    BlitCentred(*pSurface, pBitmap, x, y);
}

void CMatchEnginePlan::DrawPlanPerson(plat::Surface* pSurface, const CXSurface* pBitmap,
                                      const CMatchPerson& person) const
{
    DrawPlanBitmap(pSurface, pBitmap, person.GetPosition());
}

void CMatchEnginePlan::DrawPlanBackground(plat::Surface* pSurface) const
{
    if (!pSurface)
        return;
    // The pictures show the pitch with 200 to spare round it; stretched so
    // that their lines fall where the plan maps the pitch. The small one
    // serves a plan no wider than itself outside the full view.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // These two corners are the outer edges of the pictures, not of the pitch, which is why the
    // margin is added on every side.
    PitchToPlan(x0, y0, CVector(-kPlanPictureMargin, -kPlanPictureMargin, 0));
    PitchToPlan(x1, y1, CVector(PITCH_LENGTH + kPlanPictureMargin, PITCH_WIDTH + kPlanPictureMargin, 0));
    const CXSurface* pSmall = m_Engine.OverlayBitmaps().GetOverlayBitmap(CMatchEngine::OVERLAY_RADAR_PITCH);
    // Both end columns are covered, so a difference of 299 is a plan 300 pixels wide, and a
    // picture 300 wide still serves it. From 300 on the full picture is used.
    const bool bSmall =
        !m_Engine.m_bFullView && pSmall && pSmall->GetSurface() && x1 - x0 < pSmall->GetSurface()->width();
    const CXSurface* pPicture =
        bSmall ? pSmall : m_Engine.OverlayBitmaps().GetOverlayBitmap(CMatchEngine::OVERLAY_FULL_PITCH);
    // An overlay that failed to load is an empty surface, so both tests are needed. The people are
    // still drawn, without a background.
    if (!pPicture || !pPicture->GetSurface())
        return;
    // The destination excludes its right and bottom edges, hence the 1 added to each.
    const plat::Rect dest{x0, y0, x1 + 1, y1 + 1};
    pSurface->blt(&dest, pPicture->GetSurface(), nullptr, plat::BLT_KEYSRC | plat::BLT_WAIT);
}

void CMatchEnginePlan::DrawPlanView(plat::Surface* pSurface) const
{
    if (!pSurface)
        return;
    if (m_Engine.m_bDebugMode)
        DrawPlanDebug(pSurface);
    else {
        // The background has to come first and the ball last, so that a player does not hide the
        // ball. People who are not active are left out here, unlike in the debug plan.
        DrawPlanBackground(pSurface);
        for (const CMatchPerson* p : PlanPersons())
            if (p->IsActive())
                DrawPlanPerson(pSurface, m_Engine.Markers().GetPersonMarker(*p), *p);
        if (m_Engine.m_pBall)
            DrawPlanBitmap(pSurface, m_Engine.Markers().GetRadarMarker(CMatchEngine::RADARMARK_BALL),
                           m_Engine.m_pBall->GetPosition());
    }
    // Written after the plan so that the texts lie over it.
    if (m_Engine.m_bDebugMode)
        DrawPersonDebug(pSurface);
}

// Draws in layers: pitch, people, restart spots, ball, then the marks of the selected person.
// Everything after the ball needs a selection, and the path rating also needs a footballer with
// opponents.
void CMatchEnginePlan::DrawPlanDebug(plat::Surface* pSurface) const
{
    if (!pSurface)
        return;
    DrawPlanBackground(pSurface);
    // Every person, the benches and the waiting physio too.
    for (const CMatchPerson* p : PlanPersons())
        DrawPlanPerson(pSurface, m_Engine.Markers().GetPersonMarker(*p), *p);
    // Where the referee's restart is taken, and the second player's spot.
    if (m_Engine.m_pMatchReferee && m_Engine.m_byMatchEvent != MATCHEVENT_NONE) {
        // The radii are in pitch units and so change with the plan's scale.
        DrawPlanEllipse(pSurface, m_Engine.m_pMatchReferee->GetEventPosition(), 150, 0xFFFFFF);
        DrawPlanEllipse(pSurface, m_Engine.m_pMatchReferee->GetSecondEventPosition(), 100, 0xC0C0C0);
    }
    if (m_Engine.m_pBall) {
        DrawPlanBitmap(pSurface, m_Engine.Markers().GetRadarMarker(CMatchEngine::RADARMARK_BALL),
                       m_Engine.m_pBall->GetPosition());
        // Where a ball played to a point is going.
        if (m_Engine.m_pBall->IsPlayTo())
            DrawPitchLine(pSurface, m_Engine.m_pBall->GetPosition(), m_Engine.m_pBall->GetTarget(), 0xFFFFFF);
    }
    const CMatchPerson* pSelected = m_Engine.GetSelectedPerson();
    if (!pSelected)
        return;
    DrawPlanPerson(pSurface, m_Engine.Markers().GetPlanMarker(CMatchEngine::PLANMARK_SELECTION), *pSelected);
    // Shows where the selected person is heading, in the same colour as the selection ring.
    DrawPitchLine(pSurface, pSelected->GetPosition(), pSelected->GetTarget(), 0xF0C040);
    if (pSelected->GetPersonType() != PERSONTYPE_FOOTBALLER)
        return;
    const auto& player = static_cast<const CMatchPlayer&>(*pSelected);
    if (const CMatchClub* pOpponents = player.GetOpponentClub()) {
        // A player standing still is rated as if he moved at speed 1, so GetPathSafety does not
        // get a zero or negative speed.
        const int32_t nSpeed = std::max<int32_t>(player.GetSpeed(), 1);
        const float fSafety =
            CMatchPlayerPositioning::GetPathSafety(*pOpponents, player.GetPosition(), player.GetTarget(), nSpeed);
        DebugWriter text(*pSurface, m_Engine.m_PitchMapRect.nLeft, m_Engine.m_PitchMapRect.nBottom + 6);
        // The rating is shown in hundredths with the rest cut off, so 0.756 reads 75.
        text.Write("Path Assessment: Speed: %d Rating: %d", int(nSpeed), int(fSafety * 100.0f));
    }
}

void CMatchEnginePlan::DrawPersonDebug(plat::Surface* pSurface) const
{
    const CMatchPerson* pSelected = m_Engine.GetSelectedPerson();
    if (!pSurface || !pSelected)
        return;
    // The first text stands at (4, 4) and each further one 13 pixels lower. The state lines appear
    // only while they apply, so the lines below them move up and down.
    DebugWriter text(*pSurface, 4, 4);
    if (pSelected->HasBall())
        text.Write("HAS POSSESSION");
    if (pSelected->GetPersonType() == PERSONTYPE_FOOTBALLER) {
        const auto& player = static_cast<const CMatchPlayer&>(*pSelected);
        if (player.IsIllegalPosition())
            text.Write("Illegal Pos");
        if (player.IsGoingForBall())
            text.Write("Getting Ball");
        if (player.IsBallChaser())
            text.Write("Chasing");
    }
    text.Write("Frame Speed: %d", int(pSelected->GetRequest().frameTime));
    text.Write("Move Type: %d", int(pSelected->GetMoveType()));
    // Two separate numbers, not a decimal: decision 3 with action 12 reads 3.12.
    text.Write("%d.%d", int(pSelected->GetDecision()), int(pSelected->GetAction()));
}
