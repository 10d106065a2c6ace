// The small pictures the radar and the plan draw people and tackles with,
// tinted in the colours of the match, the replay mark, and the options and
// textures of the alert icons over the players' heads.
#include "match/CMatchEngineMarkers.h"
#include "common/DebugLog.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "shell/CGame.h"
#include "shell/WinMain.h"
#include "xframework/CXSurface.h"
#include "match/CMatchBall.h"
#include "platform/DeviceContext.h"

namespace {

// The one colour of a marker picture that takes the colour of its owner.
constexpr plat::COLORREF kTintColour = plat::RGB(255, 0, 0);
// The selection ring of the plan.
constexpr uint32_t kSelectionColour = 0xF0C040;
// The ball picture goes through MakeTintedMarker like the others, so its pure red pixels come out
// white.
constexpr uint32_t kBallColour = 0xFFFFFF;

// Returns null both for a picture that is not in the archive and for one without a surface, so a
// caller needs to test only the pointer. The caller owns the result.
std::unique_ptr<CXSurface> LoadPicture(const char* pszName)
{
    std::unique_ptr<CXSurface> pSurface(LoadMainArchiveBitmap(pszName, true));
    if (!pSurface || !pSurface->GetSurface()) {
        DebugLog(6, "[CMatchEngine::MakeMarkerBitmaps] No %s", pszName);
        return nullptr;
    }
    return pSurface;
}

// The keeper is whoever stands in slot 0, the same rule GetPersonMarker uses. Without a club, a
// player on the pitch or an occupied slot the colour is 0, which is black.
uint32_t KeeperColour(const CMatchClub* pClub)
{
    if (pClub && pClub->GetOnPitchCount() > 0)
        if (const CMatchPlayer* p = pClub->GetSlot(0))
            return p->GetColour();
    return 0;
}

// The first occupied slot from 1 upwards stands for the whole side. Slot 0 is left out because the
// keeper has a colour of his own.
uint32_t PlayerColour(const CMatchClub* pClub)
{
    if (pClub)
        for (int i = 1; i < pClub->GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = pClub->GetSlot(i))
                return p->GetColour();
    return 0;
}

}  // namespace

// Works pixel by pixel into a new surface that the caller owns, and returns null when the picture
// has no surface or the new one cannot be created. The colour is packed as 0xRRGGBB.
std::unique_ptr<CXSurface> CMatchEngineMarkers::MakeTintedMarker(const CXSurface& picture, const CXSurface* pMask,
                                                                 uint32_t dwRGB)
{
    const plat::Surface* pSource = picture.GetSurface();
    if (!pSource)
        return nullptr;
    // The mask, when there is one, gives the marker its size.
    const plat::Surface* pMaskSurface = pMask ? pMask->GetSurface() : nullptr;
    const int nWidth = pMaskSurface ? pMaskSurface->width() : pSource->width();
    const int nHeight = pMaskSurface ? pMaskSurface->height() : pSource->height();
    auto pMarker = std::make_unique<CXSurface>();
    plat::Surface* pTarget = pMarker->Create(nWidth, nHeight, true, true);
    if (!pTarget)
        return nullptr;
    const plat::PixelFormat format = pTarget->format();
    // Red is converted to the picture's own format because it is compared with raw source pixels,
    // while the tint is converted to the marker's format because it is written there. The two
    // formats may differ.
    const uint16_t wRed = plat::colorToPixel(kTintColour, pSource->format());
    const uint16_t wTint =
        plat::colorToPixel(plat::RGB((dwRGB >> 16) & 0xFF, (dwRGB >> 8) & 0xFF, dwRGB & 0xFF), format);
    const uint16_t wKey = pTarget->colorKey();
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            // A mask larger than the picture leaves a border that the picture does not cover.
            // Those pixels keep the colour key and stay transparent.
            uint16_t wPixel = wKey;
            if (x < pSource->width() && y < pSource->height()) {
                const uint16_t wSource = pSource->pixel(x, y);
                if (wSource == wRed)
                    wPixel = wTint;
                else
                    wPixel = plat::colorToPixel(plat::pixelToColor(wSource, pSource->format()), format);
                // A tint that happens to fall on the key would vanish: one
                // step off it keeps the pixel.
                if (wSource == wRed && wPixel == wKey)
                    wPixel ^= 1;
            }
            pTarget->setPixel(x, y, wPixel);
        }
    // The mask goes on last, so its drawn pixels cover the tinted picture and its keyed pixels let
    // the tint show through. It fits exactly, since the marker was created in its size.
    if (pMaskSurface)
        pTarget->bltFast(0, 0, *pMaskSurface, nullptr, plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
    return pMarker;
}

// Tints are read from the players and officials as they are now, so the clubs and officials must
// be set up first, and a later change of colours shows only after another call. A missing picture
// just leaves its marker null.
void CMatchEngineMarkers::MakeMarkerBitmaps()
{
    // Clearing first means that a picture which fails to load leaves an empty slot, not a marker
    // in the old colours.
    FreeMarkerBitmaps();
    const std::unique_ptr<CXSurface> pPlayer = LoadPicture("MVPCntr.bmp"), pPlayerMask = LoadPicture("MVPCntrM.bmp");
    const std::unique_ptr<CXSurface> pOfficial = LoadPicture("MVRCntr.bmp"),
                                     pOfficialMask = LoadPicture("MVRCntrM.bmp");
    const CMatchClub* pHome = m_Engine.m_pHomeClub.get();
    const CMatchClub* pAway = m_Engine.m_pAwayClub.get();
    if (pPlayer) {
        // The order must match the RADARMARK values: home player, home keeper, away player, away
        // keeper. GetPersonMarker relies on it when it adds 1 for a keeper.
        const uint32_t adwColours[4] = {PlayerColour(pHome), KeeperColour(pHome), PlayerColour(pAway),
                                        KeeperColour(pAway)};
        for (int i = 0; i < 4; ++i)
            m_Engine.m_apRadarMarkers[CMatchEngine::RADARMARK_HOME + i] =
                MakeTintedMarker(*pPlayer, pPlayerMask.get(), adwColours[i]);
    }
    if (pOfficial) {
        // All three referees share this marker, tinted with the colour of the main one, or black
        // when there is none.
        m_Engine.m_apRadarMarkers[CMatchEngine::RADARMARK_REFEREE] = MakeTintedMarker(
            *pOfficial, pOfficialMask.get(), m_Engine.m_pReferee ? m_Engine.m_pReferee->GetColour() : 0);
        m_Engine.m_apRadarMarkers[CMatchEngine::RADARMARK_PHYSIO] =
            MakeTintedMarker(*pOfficial, pOfficialMask.get(), m_Engine.m_pPhysio ? m_Engine.m_pPhysio->GetColour() : 0);
    }
    if (const std::unique_ptr<CXSurface> pBall = LoadPicture("MVBall.bmp"))
        m_Engine.m_apRadarMarkers[CMatchEngine::RADARMARK_BALL] = MakeTintedMarker(*pBall, nullptr, kBallColour);
    // The tackle marks in each side's colour: won, lost, won in his own area.
    static const char* const kTackleNames[3] = {"MVTC.bmp", "MVTM.bmp", "MVTK.bmp"};
    // The index k is the tackle's result, as DrawLongPassMarker adds a record's byResult to the
    // same base. Each picture is tinted twice, once for each side.
    for (int k = 0; k < 3; ++k)
        if (const std::unique_ptr<CXSurface> pMark = LoadPicture(kTackleNames[k])) {
            m_Engine.m_apPlanMarkers[CMatchEngine::PLANMARK_HOME_TACKLE + k] =
                MakeTintedMarker(*pMark, nullptr, PlayerColour(pHome));
            m_Engine.m_apPlanMarkers[CMatchEngine::PLANMARK_AWAY_TACKLE + k] =
                MakeTintedMarker(*pMark, nullptr, PlayerColour(pAway));
        }
    if (const std::unique_ptr<CXSurface> pRing = LoadPicture("MVTU.bmp"))
        m_Engine.m_apPlanMarkers[CMatchEngine::PLANMARK_SELECTION] =
            MakeTintedMarker(*pRing, nullptr, kSelectionColour);
    // Kept as loaded, without a tint. DrawReplayMark copies it straight to the view.
    m_Engine.m_pReplayMark = LoadPicture("aReplay.bmp");
}

// Pointers handed out earlier by the getters are dead after this, so fetch markers afresh for each
// drawing.
void CMatchEngineMarkers::FreeMarkerBitmaps()
{
    for (auto& p : m_Engine.m_apRadarMarkers)
        p.reset();
    for (auto& p : m_Engine.m_apPlanMarkers)
        p.reset();
    m_Engine.m_pReplayMark.reset();
}

// Null for a number out of range as well as for a marker that was not made. The engine keeps
// ownership.
CXSurface* CMatchEngineMarkers::GetRadarMarker(int n) const
{
    return n >= 0 && n < CMatchEngine::RADARMARK_COUNT ? m_Engine.m_apRadarMarkers[n].get() : nullptr;
}

CXSurface* CMatchEngineMarkers::GetPlanMarker(int n) const
{
    return n >= 0 && n < CMatchEngine::PLANMARK_COUNT ? m_Engine.m_apPlanMarkers[n].get() : nullptr;
}

CXSurface* CMatchEngineMarkers::GetPersonMarker(const CMatchPerson& person) const
{
    // Any person who is neither a footballer nor the physio gets the referee's marker, so the
    // assistants share it. This test also has to come before the cast below.
    if (person.GetPersonType() != PERSONTYPE_FOOTBALLER)
        return GetRadarMarker(&person == m_Engine.m_pPhysio ? CMatchEngine::RADARMARK_PHYSIO
                                                            : CMatchEngine::RADARMARK_REFEREE);
    const auto& player = static_cast<const CMatchPlayer&>(person);
    const bool bHome = player.GetClub() == m_Engine.m_pHomeClub.get();
    // Being keeper depends on holding slot 0 at this moment. The away keeper, for example, gets
    // RADARMARK_AWAY + 1.
    const bool bKeeper = player.GetClub() && player.GetClub()->GetSlot(0) == &player;
    return GetRadarMarker((bHome ? CMatchEngine::RADARMARK_HOME : CMatchEngine::RADARMARK_AWAY) + (bKeeper ? 1 : 0));
}

void CMatchEngineMarkers::SetAlertOptions(bool bFitness, bool bAnger, bool bMorale)
{
    m_Engine.m_abAlertOptions[CMatchEngine::ALERT_FITNESS] = bFitness;
    m_Engine.m_abAlertOptions[CMatchEngine::ALERT_ANGER] = bAnger;
    m_Engine.m_abAlertOptions[CMatchEngine::ALERT_MORALE] = bMorale;
}

// Without a running game the options keep the values they had.
void CMatchEngineMarkers::ReadAlertOptions()
{
    const CGame* pGame = GetRunningGame();
    if (!pGame)
        return;
    // The match display options: names, numbers, line-ups, then fitness,
    // anger and morale.
    const uint8_t* pFlags = pGame->GetOptions().m_MatchDisplayFlags;
    SetAlertOptions(pFlags[3] != 0, pFlags[4] != 0, pFlags[5] != 0);
}

// A kind outside the array gets 65000 in place of a texture number.
uint16_t CMatchEngineMarkers::GetAlertTexture(int nAlert) const
{
    return nAlert >= 0 && nAlert < CMatchEngine::ALERT_KINDS ? m_Engine.m_ausAlertTextures[nAlert] : uint16_t(65000);
}

// The radar: the pitch turned upright with a dot for every official, every
// player on the pitch and the ball.
namespace {

// Splits 0xRRGGBB into its parts: 0xF0C040 becomes red 240, green 192, blue 64.
plat::COLORREF FromPacked(uint32_t dwRGB)
{
    return plat::RGB((dwRGB >> 16) & 0xFF, (dwRGB >> 8) & 0xFF, dwRGB & 0xFF);
}

// A filled dot kept inside the radar's rectangle (inclusive edges).
void Dot(plat::DeviceContext& dc, const MATCHRECT& clip, int32_t cx, int32_t cy, int nRadius, plat::COLORREF colour)
{
    for (int dy = -nRadius; dy <= nRadius; ++dy)
        for (int dx = -nRadius; dx <= nRadius; ++dx) {
            const int32_t x = cx + dx, y = cy + dy;
            // The extra 1 rounds the shape out. Radius 2 allows a sum up to 5, so only the four
            // corners of the 5 by 5 square drop out; radius 1 allows 2 and fills the whole 3 by 3
            // square.
            if (dx * dx + dy * dy > nRadius * nRadius + 1)
                continue;
            if (x >= clip.nLeft && x <= clip.nRight && y >= clip.nTop && y <= clip.nBottom)
                dc.setPixel(x, y, colour);
        }
}

}  // namespace

// The axes change places: the pitch's y runs to the right and its x runs upwards from the bottom
// edge. The scales are pitch units per pixel, so at a scale of 50 a point with x = 1000 lies 20
// pixels above the bottom. A scale of zero gives the edge itself. Nothing is clipped here.
void CMatchEngineMarkers::RadarPoint(const CVector& point, int32_t& x, int32_t& y) const
{
    x = m_Engine.m_RadarRect.nLeft +
        (m_Engine.m_fRadarScaleY > 0.0f ? int32_t(float(point.y) / m_Engine.m_fRadarScaleY) : 0);
    y = m_Engine.m_RadarRect.nBottom -
        (m_Engine.m_fRadarScaleX > 0.0f ? int32_t(float(point.x) / m_Engine.m_fRadarScaleX) : 0);
}

void CMatchEngineMarkers::DrawRadar(plat::Surface* pSurface) const
{
    // Without valid scales RadarPoint would put everybody in the same corner, so nothing is drawn.
    if (!pSurface || m_Engine.m_fRadarScaleX <= 0.0f || m_Engine.m_fRadarScaleY <= 0.0f)
        return;
    plat::DeviceContext dc(pSurface);
    int32_t x = 0, y = 0;
    // Dots are drawn in the people's own colours, without the marker pictures. Later dots cover
    // earlier ones, so the officials lie undermost.
    for (const CMatchPerson* p : {m_Engine.m_apAssistants[0], m_Engine.m_apAssistants[1], m_Engine.m_pReferee}) {
        if (!p)
            continue;
        RadarPoint(p->GetPosition(), x, y);
        Dot(dc, m_Engine.m_RadarRect, x, y, 2, FromPacked(p->GetColour()));
    }
    for (const CMatchClub* pClub : {m_Engine.m_pHomeClub.get(), m_Engine.m_pAwayClub.get()}) {
        if (!pClub)
            continue;
        for (int i = 0; i < pClub->GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = pClub->GetSlot(i)) {
                RadarPoint(p->GetPosition(), x, y);
                Dot(dc, m_Engine.m_RadarRect, x, y, 2, FromPacked(p->GetColour()));
            }
    }
    if (m_Engine.m_pBall) {
        RadarPoint(m_Engine.m_pBall->GetPosition(), x, y);
        // Drawn last and smaller than a player's dot, so the ball stays visible on top of the man
        // who has it and his colour still shows around it.
        Dot(dc, m_Engine.m_RadarRect, x, y, 1, plat::RGB(255, 255, 255));
    }
}
