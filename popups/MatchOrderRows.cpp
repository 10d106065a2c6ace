/*
 * Draws a slider's track onto a popup's background and puts the matching slider control over it,
 * both sized by kTrackWidth and kTrackHeight so that they line up when given the same x and y.
 */
#include "popups/MatchOrderRows.h"

#include "shell/CGame.h"

#include "common/DebugLog.h"
#include "xframework/CXClient.h"
#include "xframework/CXSlider.h"

#include <memory>

namespace match_orders {

namespace {

constexpr COLORREF kTrackShade = plat::RGB(10, 24, 38);

}  // namespace

void DrawTrack(CXSurface* pBackground, const char* pszBitmap, int x, int y)
{
    if (!pBackground)
        return;
    // The panel reaches two pixels past the track at each side and one above and below: for (10,
    // 20) it covers 140 x 18 from (8, 19).
    pBackground->FillGradient(x - 2, y - 1, kTrackWidth + 4, kTrackHeight + 2, kTrackShade, kTrackShade);
    std::unique_ptr<CXSurface> pTrack(LoadMainArchiveBitmap(pszBitmap, true));
    if (!pTrack) {
        DebugLog(0, "[match_orders::DrawTrack] '%s' could not be loaded", pszBitmap);
        return;
    }
    CXSurface::BlitKeyed(pBackground, pTrack.get(), x, y);
}

CXSlider* AddSlider(CXClient& popup, uint32_t dwID, int x, int y)
{
    auto* pSlider =
        static_cast<CXSlider*>(popup.AddControlXYWH(XCONTROL_SLIDER, x, y, kTrackWidth, kTrackHeight, dwID, nullptr));
    if (!pSlider)
        return nullptr;
    CGame* pGame = GetRunningGame();
    pSlider->SetUp(pGame ? pGame->GetSharedBitmaps().GetSprite("sldTrain.bmp") : nullptr);
    pSlider->SetRange(0, 100);
    return pSlider;
}

}  // namespace match_orders
