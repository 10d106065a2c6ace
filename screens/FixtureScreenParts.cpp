/*
 * Sets the navigation bar for a screen, draws the caption over its list, and keeps the fixture
 * rows that stand behind that list. KitRows links the two sides by item data: Add stores the row's
 * index in the list, and Get turns it back into the row for double-clicks and for stepping.
 */
#include "screens/FixtureScreenParts.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "xframework/CXClient.h"
#include "xframework/CXListBox.h"

namespace fixture_screens {

void SetUpNavigation(const CXClient* pScreen, bool bMatchDay, uint16_t wTwinScreen, const char* pszCaller)
{
    if (!g_pNavigationBar)
        return;
    if (!bMatchDay) {
        g_pNavigationBar->SetMode(2);
        return;
    }
    g_pNavigationBar->SetMode(5);
    g_pNavigationBar->SetBlock(0);
    g_pNavigationBar->SetBlock(1);
    // On a match day the client list must hold at least one screen here. Its front entry decides
    // the look of the continue button, and an unknown one leaves the button unset and is logged.
    const CXClient* pNext = g_ClientList.front().pClient;
    if (pNext == pScreen || pNext == GetScreenObject(wTwinScreen))
        g_pNavigationBar->SetContinueButton(CGameNavigationBar::LOOK_MATCH);
    else if (pNext == GetScreenObject(SCREEN_FOOTBALL_TODAY))
        g_pNavigationBar->SetContinueButton(CGameNavigationBar::LOOK_MATCH_GOES_ON);
    else
        DebugLog(0, "[%s::OnInitDialog] Unknown next screen for continue icon!", pszCaller);
}

void DrawListCaption(CXClient& screen, const CXListBox& list, int nSet)
{
    CXSurface* pTabs = GetCaptionTabBitmap();
    // The tab's place is worked out from the list: with its top at 200 and headers 16 high, the
    // tab stands at 200 - 16 - 17 = 167.
    const CAPTIONTAB tabs[] = {{2, 0, 0, list.m_nLeft, list.m_nTop - list.m_nHeaderHeight - 17, list.Width()},
                               {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(&screen, screen.m_pDrawingSurface, pTabs, g_hSmallFont, nSet, tabs);
}

KitRows::KitRows() = default;
KitRows::~KitRows() = default;

// The list itself is not touched. Rows left in it would still carry old indices, so it has to be
// emptied along with this.
void KitRows::Clear() { m_Rows.clear(); }

void KitRows::Add(CXListBox& list, const CDatabaseHandler& database, uint32_t dwMatchID, const CClubDatabase* pHome,
                  const CClubDatabase* pAway, bool bPlayed, const char* pszScore)
{
    auto pRow = std::make_unique<FixtureKitRow>(dwMatchID, pHome, pAway);
    pRow->SetPlayed(bPlayed);
    // The size before the push is the index the row will get. A row the list refuses is dropped,
    // so the next one uses the same number and the indices stay without gaps.
    if (pRow->AddTo(list, database, pszScore, static_cast<uint32_t>(m_Rows.size())) >= 0)
        m_Rows.push_back(std::move(pRow));
}

const FixtureKitRow* KitRows::Get(const CXListBox* pList, int nListRow) const
{
    if (!pList || nListRow < 0 || nListRow >= pList->GetCount())
        return nullptr;
    // Goes by item data and not by the row's position, so the list may show its rows in another
    // order than they were added.
    const int64_t nIndex = pList->GetItemData(nListRow);
    return nIndex >= 0 && nIndex < static_cast<int64_t>(m_Rows.size()) ? m_Rows[static_cast<size_t>(nIndex)].get()
                                                                         : nullptr;
}

void KitRows::OnDoubleClick(const CXListBox* pList, bool bMatchDay) const
{
    // The score column of a played match opens its details, which step
    // through this list.
    if (const FixtureKitRow* pRow = pList ? Get(pList, pList->GetSelection()) : nullptr)
        pRow->OnDoubleClick(pList->m_nClickedColumn, bMatchDay);
}

int32_t KitRows::Step(CXListBox* pList, bool bDown) const
{
    return StepFixtureSelection(pList, bDown, [this, pList](int nRow) { return Get(pList, nRow); });
}

}  // namespace fixture_screens
