// A tabbed popup's frame: the body laid from the frame picture below the tab
// row, the tabs in their places with the selected one on top and open into
// the body, the frame's edges, and the tab buttons under the tabs.
#include "xframework/CXButton.h"
#include "xframework/CXPopup.h"

#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr COLORREF kKey = 0x00FF00FF;
constexpr COLORREF kBody = 0x00402010;
constexpr COLORREF kOtherTab = 0x000000C0;
constexpr COLORREF kSelectedTab = 0x0000C000;
constexpr uint32_t kTabs[] = {601, 602, 603, 0};
constexpr int kWidth = 300, kHeight = 100;

CXSurface g_Sheet;
CXSurface g_Frame;

void FillRect(CXSurface& surface, const plat::Rect& rc, COLORREF crColour)
{
    const std::unique_ptr<plat::Brush> pBrush(plat::Brush::createSolid(crColour));
    plat::DeviceContext* pDC = surface.m_pSurface->getDC();
    pDC->fillRect(rc, pBrush.get());
    surface.m_pSurface->releaseDC(pDC);
}

class FramedPopup : public CXPopup {
public:
    FramedPopup() { SetClientRect(0, 0, kWidth, kHeight); }
};

class PopupFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each look of the sheet is a solid tab whose top corners are keyed,
        // so that neighbours show through beside its top edge.
        ASSERT_NE(g_Sheet.Create(2 * POPUP_TAB_WIDTH, POPUP_TAB_HEIGHT, false, true), nullptr);
        g_Sheet.Fill(kKey);
        FillRect(g_Sheet, {12, 0, 88, POPUP_TAB_HEIGHT}, kSelectedTab);
        FillRect(g_Sheet, {0, 4, POPUP_TAB_WIDTH, POPUP_TAB_HEIGHT}, kSelectedTab);
        FillRect(g_Sheet, {POPUP_TAB_WIDTH, 0, 2 * POPUP_TAB_WIDTH, POPUP_TAB_HEIGHT}, kOtherTab);
        ASSERT_NE(g_Frame.Create(kWidth, kHeight, false, false), nullptr);
        g_Frame.Fill(kBody);
        g_pfnSharedBitmap = [](const char* pszName) -> CXSurface* {
            return std::strcmp(pszName, POPUP_TAB_SHEET) == 0 ? &g_Sheet
                   : std::strcmp(pszName, "bgPopup.bmp") == 0  ? &g_Frame
                                                                : nullptr;
        };
        g_pfnControlCaptionText = [](uint32_t) -> const char* { return nullptr; };
        m_popup.OnInitDialog();
    }
    void TearDown() override
    {
        m_popup.OnDestroy();
        g_pfnSharedBitmap = nullptr;
        g_pfnControlCaptionText = nullptr;
    }
    bool Is(int x, int y, COLORREF crColour) const
    {
        const plat::Surface& surface = *m_popup.m_pBackground->m_pSurface;
        return surface.pixel(x, y) == plat::colorToPixel(crColour, surface.format());
    }
    FramedPopup m_popup;
};

TEST_F(PopupFrame, TabsStandAtTheRightEdgeWithTheSelectedOneOnTopAndOpenIntoTheBody)
{
    m_popup.AddButtonRow(kWidth, 0, kTabs);
    m_popup.DrawFrame(0, 0, kTabs, 1);
    // Three tabs end at the right edge: x = 26, 113 and 200.
    EXPECT_EQ(m_popup.m_dwCurrentTabID, 602u);
    EXPECT_TRUE(Is(30, 10, kOtherTab));
    EXPECT_TRUE(Is(250, 10, kOtherTab));
    EXPECT_TRUE(Is(160, 10, kSelectedTab));
    // Where neighbours overlap the selected tab lies on top.
    EXPECT_TRUE(Is(120, 10, kSelectedTab));
    EXPECT_TRUE(Is(205, 10, kSelectedTab));
    // Beside its top edge the body is laid under it (the strips), over the
    // neighbour it overlaps; beyond the strips the neighbour shows.
    EXPECT_TRUE(Is(124, 2, kBody));
    EXPECT_TRUE(Is(118, 2, kOtherTab));
    EXPECT_TRUE(Is(202, 2, kBody));
    EXPECT_TRUE(Is(206, 2, kOtherTab));
    EXPECT_TRUE(Is(10, 10, kKey)) << "left of the tabs the strip stays clear";
    // The body from row 24, and the edges: light left and top up to the
    // tabs, dark right and bottom.
    EXPECT_TRUE(Is(150, 60, kBody));
    EXPECT_TRUE(Is(0, 60, 0x00FFFFFF));
    EXPECT_TRUE(Is(10, POPUP_FRAME_TOP, 0x00FFFFFF));
    EXPECT_TRUE(Is(kWidth - 1, 60, 0x00080808));
    EXPECT_TRUE(Is(150, kHeight - 1, 0x00080808));
    // The buttons lie under the tabs; the selected one takes no click.
    const auto* pFirst = m_popup.FindControl(601);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_nLeft, 26);
    EXPECT_EQ(m_popup.FindControl(603)->m_nLeft, 200);
    EXPECT_TRUE(pFirst->m_bVisible);
    EXPECT_FALSE(m_popup.FindControl(602)->m_bVisible);
    EXPECT_TRUE(m_popup.FindControl(603)->m_bVisible);

    // Another selection: the first tab now on top of the second.
    m_popup.DrawFrame(0, 0, kTabs, 0);
    EXPECT_EQ(m_popup.m_dwCurrentTabID, 601u);
    EXPECT_TRUE(Is(120, 10, kSelectedTab));
    EXPECT_FALSE(m_popup.FindControl(601)->m_bVisible);
    EXPECT_TRUE(m_popup.FindControl(602)->m_bVisible);
}

TEST_F(PopupFrame, ATabRowWithoutTabsOrWithABadSelectionStillFramesThePopup)
{
    const uint32_t none[] = {0};
    EXPECT_EQ(m_popup.DrawTabRow(kWidth, 0, none, 0, &g_Frame), kWidth);
    m_popup.DrawFrame(0, 0, none, 0);
    EXPECT_EQ(m_popup.m_dwCurrentTabID, 0u);
    EXPECT_TRUE(Is(kWidth - 10, POPUP_FRAME_TOP, 0x00FFFFFF)) << "the top edge runs the whole width";
    // A selection past the list shows the first tab selected.
    EXPECT_EQ(m_popup.DrawTabRow(kWidth, 0, kTabs, 7, &g_Frame), 26);
    EXPECT_TRUE(Is(120, 10, kSelectedTab));
}

}  // namespace
