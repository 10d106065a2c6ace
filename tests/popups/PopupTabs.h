#pragma once
// What a test of a tabbed popup checks after a page is chosen, and what any
// popup's top border must keep.
#include "xframework/CXControl.h"
#include "xframework/CXPopup.h"
#include "xframework/CXSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// The frame's own top border (the shared popup picture's first two rows)
// runs whole along the popup's top, left of its right edge's bevel: what the
// popup shows at its top (tabs, colour boxes) stands inside the frame, not
// over it.
inline void ExpectTopBorderWhole(const CXPopup& popup)
{
    constexpr int kBorderRows = 2, kRightBevel = 9;
    const CXSurface* pPicture = g_pfnSharedBitmap ? g_pfnSharedBitmap("bgPopup.bmp") : nullptr;
    ASSERT_TRUE(pPicture && pPicture->m_pSurface);
    ASSERT_TRUE(popup.m_pBackground && popup.m_pBackground->m_pSurface);
    const plat::Surface& background = *popup.m_pBackground->m_pSurface;
    const int nRight = std::min(background.width(), pPicture->GetWidth()) - kRightBevel;
    int nCovered = 0;
    for (int y = 0; y < kBorderRows; ++y)
        for (int x = 0; x < nRight; ++x)
            nCovered += background.pixel(x, y) != pPicture->m_pSurface->pixel(x, y);
    EXPECT_EQ(nCovered, 0) << "pixels of the top border covered on screen " << popup.m_wScreenID;
}

// The popup's tab row shows dwSelected open: it is the popup's current tab,
// its button lies hidden under it and the other tabs' buttons wait for a
// click.
inline void ExpectTabOpen(const CXPopup& popup, std::initializer_list<uint32_t> tabs, uint32_t dwSelected)
{
    // The row stands on the popup's own plate: no keyed pixel lets the
    // screen behind show between or beside the tabs.
    if (popup.m_pBackground && popup.m_pBackground->m_pSurface) {
        const plat::Surface& background = *popup.m_pBackground->m_pSurface;
        const uint16_t wKey = plat::colorToPixel(0x00FF00FF, background.format());
        int nKeyed = 0;
        for (int y = 0; y < POPUP_FRAME_TOP; ++y)
            for (int x = 0; x < background.width(); ++x)
                nKeyed += background.pixel(x, y) == wKey;
        EXPECT_EQ(nKeyed, 0) << "keyed pixels in the tab row of screen " << popup.m_wScreenID;
    }
    ExpectTopBorderWhole(popup);
    EXPECT_EQ(popup.m_dwCurrentTabID, dwSelected);
    for (uint32_t dwTab : tabs) {
        const CXControl* pButton = popup.FindControl(dwTab);
        ASSERT_NE(pButton, nullptr) << "tab " << dwTab;
        EXPECT_EQ(pButton->m_bVisible != 0, dwTab != dwSelected) << "tab " << dwTab;
    }
}
