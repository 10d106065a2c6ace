/*
 * Paints rain or snow over a view by scattering one small sprite across a key-coloured layer and
 * blending the layer's other pixels into the target. Setup chooses the sprite and Resize makes the
 * layer; Draw does nothing until both exist. The layer is kept between calls and scattered anew
 * only when its time has come or the view turns.
 */
#include "render3d/CPrecipitation.h"

#include "platform/Random.h"

#include <algorithm>

namespace {

using plat::COLORREF;
using plat::GetBValue;
using plat::GetGValue;
using plat::GetRValue;
using plat::RGB;

// Marks empty pixels in sprites and layer alike. The drop and flake colours have a green of at
// least 150, so they stay distinct from it.
const COLORREF kKey = RGB(255, 0, 255);

// A raindrop: a thin streak slanting with the wind, lighter at its head.
std::unique_ptr<plat::Surface> MakeRaindrop()
{
    auto pSprite = std::make_unique<plat::Surface>(3, 9);
    const plat::PixelFormat format = pSprite->format();
    pSprite->fill(nullptr, plat::colorToPixel(kKey, format));
    for (int y = 0; y < 9; ++y) {
        // Runs from 150 in the top row to 230 in the bottom one. The column steps left every four
        // rows: 2 for rows 0 to 3, 1 for rows 4 to 7, 0 for row 8.
        const uint8_t byLight = uint8_t(150 + y * 10);
        pSprite->setPixel(2 - y / 4, y, plat::colorToPixel(RGB(byLight, byLight, 255), format));
    }
    pSprite->setColorKey(plat::colorToPixel(kKey, format));
    return pSprite;
}

// A snowflake: a small white cross with a soft centre.
std::unique_ptr<plat::Surface> MakeSnowflake()
{
    auto pSprite = std::make_unique<plat::Surface>(3, 3);
    const plat::PixelFormat format = pSprite->format();
    pSprite->fill(nullptr, plat::colorToPixel(kKey, format));
    const uint16_t wWhite = plat::colorToPixel(RGB(255, 255, 255), format);
    for (const auto& at : {std::pair{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}})
        pSprite->setPixel(at.first, at.second, wWhite);
    pSprite->setColorKey(plat::colorToPixel(kKey, format));
    return pSprite;
}

// Half of each channel of a and b.
uint16_t Blend(uint16_t a, uint16_t b, plat::PixelFormat format)
{
    // The sums are made as int, so 255 + 255 does not wrap before the halving; 100 and 255 give
    // 177.
    const COLORREF ca = plat::pixelToColor(a, format), cb = plat::pixelToColor(b, format);
    return plat::colorToPixel(RGB(uint8_t((GetRValue(ca) + GetRValue(cb)) / 2),
                                  uint8_t((GetGValue(ca) + GetGValue(cb)) / 2),
                                  uint8_t((GetBValue(ca) + GetBValue(cb)) / 2)),
                              format);
}

}  // namespace

// NONE leaves the sprite null, which is what switches Draw off.
void CPrecipitation::Setup(KIND eKind, uint32_t dwInterval, int nParticles)
{
    m_pSprite.reset();
    m_dwInterval = dwInterval;
    m_nParticles = nParticles;
    m_dwNextRedraw = 0;
    m_nParticlesDrawn = 0;
    if (eKind != NONE)
        m_pSprite = eKind == SNOW ? MakeSnowflake() : MakeRaindrop();
}

// A size of zero or less leaves no layer. The zeroed time makes the next Draw fill a new layer
// before showing it.
void CPrecipitation::Resize(int nWidth, int nHeight)
{
    m_pLayer.reset();
    if (nWidth > 0 && nHeight > 0)
        m_pLayer = std::make_unique<plat::Surface>(nWidth, nHeight);
    m_dwNextRedraw = 0;
}

// Needs both sprite and layer. The layer is cleared before the size test, so one too small for the
// sprite shows nothing instead of old drops.
void CPrecipitation::Redraw()
{
    const plat::PixelFormat format = m_pLayer->format();
    m_pLayer->fill(nullptr, plat::colorToPixel(kKey, format));
    // Keeps sprites wholly inside: a layer 640 wide and a sprite 3 wide give x from 0 to 636. The
    // test below also prevents a remainder by zero.
    const int nWidth = m_pLayer->width() - m_pSprite->width();
    const int nHeight = m_pLayer->height() - m_pSprite->height();
    m_nParticlesDrawn = 0;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    for (int i = 0; i < m_nParticles; ++i) {
        // The painting sequence: a machine that draws the view must play the
        // same match as one that does not.
        const int x = plat::paintRand() % nWidth, y = plat::paintRand() % nHeight;
        m_pLayer->bltFast(x, y, *m_pSprite, nullptr, plat::BLTFAST_SRCCOLORKEY);
        ++m_nParticlesDrawn;
    }
}

void CPrecipitation::Draw(plat::Surface& target, const plat::Rect& view, uint32_t dwClock, bool bTurning)
{
    if (!m_pSprite || !m_pLayer)
        return;
    // With an interval of 50, a redraw at 1000 holds until 1050. Turning scatters on each call and
    // restarts the interval.
    if (bTurning || dwClock >= m_dwNextRedraw) {
        m_dwNextRedraw = dwClock + m_dwInterval;
        Redraw();
    }
    const uint16_t wKey = plat::colorToPixel(kKey, m_pLayer->format());
    // Clips on the right and below: a target 640 wide with the view at 600 leaves 40 columns at
    // most. A negative result just skips the loop.
    const int nWidth = std::min({view.width(), m_pLayer->width(), target.width() - view.left});
    const int nHeight = std::min({view.height(), m_pLayer->height(), target.height() - view.top});
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const uint16_t wDrop = m_pLayer->pixel(x, y);
            if (wDrop == wKey)
                continue;
            const int tx = view.left + x, ty = view.top + y;
            // A view may begin left of or above the target; those pixels are dropped here, as the
            // sizes above do not cover them.
            if (tx < 0 || ty < 0)
                continue;
            target.setPixel(tx, ty, Blend(target.pixel(tx, ty), wDrop, target.format()));
        }
}
