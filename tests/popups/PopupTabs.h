#pragma once
// What a test of a tabbed popup checks after a page is chosen.
#include "xframework/CXPopup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

// The popup's tab row shows dwSelected open: it is the popup's current tab,
// its button lies hidden under it and the other tabs' buttons wait for a
// click.
inline void ExpectTabOpen(const CXPopup& popup, std::initializer_list<uint32_t> tabs, uint32_t dwSelected)
{
    EXPECT_EQ(popup.m_dwCurrentTabID, dwSelected);
    for (uint32_t dwTab : tabs) {
        const CXControl* pButton = popup.FindControl(dwTab);
        ASSERT_NE(pButton, nullptr) << "tab " << dwTab;
        EXPECT_EQ(pButton->m_bVisible != 0, dwTab != dwSelected) << "tab " << dwTab;
    }
}
