#pragma once

#include <cstdint>
#include <iterator>

// The colours a club's kit can take, by the kit colour index its attribute
// bytes carry (0 and 1 at home, 2 and 3 away), as 0x00BBGGRR.
inline constexpr uint32_t KitColourPalette[] = {
    0x000000, 0x000000, 0xFFFFFF, 0x20A5DA, 0x0000FF, 0x8282FF, 0x000096, 0x0096FF, 0x169AFF,
    0x006FC4, 0x00FFFF, 0x59FAFF, 0x00C5CC, 0x00FF00, 0x1BFF6B, 0x009D37, 0xFF0000, 0xFFA45B,
    0xB75200, 0xFF0078, 0xFF69B0, 0xB80056, 0x838383, 0xB0B0B0, 0x5E5E5E, 0xFCFF00, 0xFEFF6C,
    0xBABC00, 0xDEE843, 0xC1C843, 0x5D6B43, 0xC000FF, 0xD553FF, 0x8E00BD,
};
inline constexpr int kKitColourCount = static_cast<int>(std::size(KitColourPalette));

// The indices the data kit's colour names stand for.
enum KitColourIndex : uint8_t {
    KITCOLOUR_BLACK = 0,
    KITCOLOUR_WHITE = 2,
    KITCOLOUR_AMBER = 3,
    KITCOLOUR_RED = 4,
    KITCOLOUR_MAROON = 6,
    KITCOLOUR_ORANGE = 7,
    KITCOLOUR_YELLOW = 10,
    KITCOLOUR_GREEN = 15,
    KITCOLOUR_BLUE = 16,
    KITCOLOUR_SKY = 17,
    KITCOLOUR_NAVY = 18,
    KITCOLOUR_GREY = 22,
    KITCOLOUR_PURPLE = 33,
};
