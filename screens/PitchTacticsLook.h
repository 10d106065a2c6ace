#pragma once
// What the pitch tactics screen's files share: the places and colours of the
// board's parts and of the player panel's bars, the packing of a board point
// into an undo step's value, and which modes show the ball.
#include "screens/CClientPitchTactics.h"

#include "platform/Surface.h"
#include "shell/CGame.h"
#include "shell/WinMain.h"
#include "world/people/CPlayerDatabase.h"

#include <cstdint>

namespace pitch_tactics_look {

constexpr int kButtonLeft = 8;
constexpr int kButtonWidth = 84;
constexpr int kMarkerSize = 18;
// The box a player is dropped in to take a set piece, left of the pitch.
constexpr int kTakerLeft = 5, kTakerTop = 120, kTakerRight = 65, kTakerBottom = 200;
// The two strips under the pitch the substitutes are dropped in during a match.
constexpr int kStripTop = 304, kStripBottom = 336, kStripSplit = 340;
constexpr COLORREF kRowText = plat::RGB(242, 242, 234);

// The player panel's twelve bars: attribute (or -1 natural rating, -2 team
// rating), colour, column and row.
struct PANELBAR {
    int nValue;
    COLORREF cr;
    int x, y;
};
constexpr PANELBAR kBars[] = {
    {PLAYER_ATTRIBUTE_HANDLING, plat::RGB(0xFF, 0x21, 0x21), 220, 380},
    {PLAYER_ATTRIBUTE_TACKLING, plat::RGB(0xFF, 0xF7, 0x21), 220, 396},
    {PLAYER_ATTRIBUTE_PASSING, plat::RGB(0xFF, 0x42, 0xBD), 220, 412},
    {PLAYER_ATTRIBUTE_DRIBBLING, plat::RGB(0x73, 0xFF, 0x21), 220, 428},
    {PLAYER_ATTRIBUTE_HEADING, plat::RGB(0xBD, 0x39, 0xFF), 220, 444},
    {PLAYER_ATTRIBUTE_SHOOTING, plat::RGB(0xAD, 0xAD, 0xB5), 220, 460},
    {PLAYER_ATTRIBUTE_PACE, plat::RGB(0x4A, 0x29, 0xFF), 460, 380},
    {PLAYER_ATTRIBUTE_STRENGTH, plat::RGB(0x00, 0xAD, 0x08), 460, 396},
    {PLAYER_ATTRIBUTE_FITNESS, plat::RGB(0xFF, 0x8C, 0x5A), 460, 412},
    {PLAYER_ATTRIBUTE_MORALE, plat::RGB(0x52, 0xFF, 0xFF), 460, 428},
    {-1, plat::RGB(0xC4, 0x6F, 0x00), 460, 444},
    {-2, plat::RGB(0xBD, 0x00, 0x8E), 460, 460},
};
constexpr int kBarWidth = 144;
constexpr int kBarHeight = 14;

inline BOARDPOINT Pt(int x, int y)
{
    return BOARDPOINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

inline int32_t Pack(const BOARDPOINT& p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(p.x)) << 16 | static_cast<uint16_t>(p.y));
}

inline BOARDPOINT Unpack(int32_t n)
{
    return Pt(static_cast<int16_t>(static_cast<uint32_t>(n) >> 16), static_cast<int16_t>(n & 0xFFFF));
}

inline bool IsSetPieceMode(int nMode)
{
    return nMode == PITCHTACTICS_MODE_CORNERS || nMode == PITCHTACTICS_MODE_FREE_KICKS;
}

inline bool ShowsBallZone(int nMode)
{
    return nMode == PITCHTACTICS_MODE_MARKING || nMode == PITCHTACTICS_MODE_RANGES ||
           nMode == PITCHTACTICS_MODE_SUBSTITUTIONS;
}

}  // namespace pitch_tactics_look
