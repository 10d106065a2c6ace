/*
 * Builds the shared parts of two transfer screens and refills their player lists. OpenScreen sets
 * up the bars and background, constructs the screen, runs its base opening and then adds both
 * lists through AddList; AddChoice and FillKindChoice do the same for a selector. A refill is a
 * bracket: StartList notes the sort and empties the list, the caller adds the rows, and FinishList
 * puts sort and selection back and redraws. No state is kept here, so the caller holds the
 * KeptSort and the remembered row in between.
 */
#include "screens/TransferScreenLists.h"

#include "shell/CGame.h"
#include "shell/CGameClient.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"

#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>

namespace transfer_lists {

namespace {

constexpr int kRowHeight = 16;
constexpr COLORREF kText = plat::RGB(242, 242, 234);
constexpr int kMarketKindSet = 146;
constexpr int kKindCount = 2;
const LISTCOLUMN kChoiceColumns[] = {
    {.nLeft = 0, .nRight = kChoiceWidth, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

}  // namespace

bool OpenScreen(CGameClient& screen, PlayerRowIcons& icons, const ListPlace& upper, const ListPlace& lower, int nLeft,
                int nRight)
{
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    SetBackgroundBitmap("bgMain.bmp");
    screen.ConstructScreen();
    // The qualified name turns off virtual dispatch, so a screen that calls OpenScreen from its
    // own OnInitDialog does not enter itself again. The result is only kept for the return: the
    // icons and lists are set up even when it is false.
    const bool bResult = screen.CGameClient::OnInitDialog();

    icons.Load();
    AddList(screen, upper.dwID, upper.dwBarID, 885, 886, nLeft, upper.nTop, nRight, upper.nBottom);
    AddList(screen, lower.dwID, lower.dwBarID, 887, 888, nLeft, lower.nTop, nRight, lower.nBottom);
    return bResult;
}

CXListBox* AddList(CGameClient& screen, uint32_t dwID, uint32_t dwBarID, uint32_t dwUp, uint32_t dwDown, int nLeft,
                   int nTop, int nRight, int nBottom)
{
    // The bar has to exist before the list, because the list's SetUp takes a pointer to it.
    auto* pBar = static_cast<CXScrollBar*>(screen.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 100, dwBarID, nullptr));
    if (pBar)
        pBar->Create(dwUp, dwDown, 16, false, 0);
    auto* pList =
        static_cast<CXListBox*>(screen.AddControl(XCONTROL_LISTBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (!pList)
        return nullptr;
    pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true, pBar,
                 true, nullptr, true, 0, false, false, false);
    if (const CGame* pGame = GetRunningGame())
        pList->SetDateOrder(pGame->GetOptions().m_nDate);
    return pList;
}

CXComboBox* AddChoice(CGameClient& screen, uint32_t dwID, int x)
{
    auto* pChoice =
        static_cast<CXComboBox*>(screen.AddControl(XCONTROL_COMBOBOX, x, 2, x + kChoiceWidth, 300, dwID, nullptr));
    if (!pChoice)
        return nullptr;
    pChoice->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, false, nullptr, true, nullptr, false, 2,
                   false, false, true);
    pChoice->SetUpColumns(x, 2, x + kChoiceWidth, 300, kChoiceColumns, false, false, kRowHeight, false);
    return pChoice;
}

void FillKindChoice(CXComboBox* pChoice)
{
    if (!pChoice)
        return;
    pChoice->StartRefill();
    for (int i = 0; i < kKindCount; ++i) {
        pChoice->AddString(kText, "%s", GetTableTextOrEmpty(kMarketKindSet, i));
        pChoice->SetItemData(i, static_cast<uint32_t>(i));
    }
    pChoice->SetAutoRedraw(true);
}

void DrawCaptions(CGameClient& screen, int nCaptionSet, int x, const CXListBox& upper, const CXListBox& lower)
{
    CXSurface* pTabs = GetCaptionTabBitmap();
    if (!pTabs)
        return;
    // Each tab stands 17 above the top of its list's header: a list top of 100 with a header 20
    // high puts it at 63. No count is passed to DrawCaptionTabs, so the row of zeros closes the
    // array.
    const CAPTIONTAB tabs[] = {{2, 0, 0, x, upper.m_nTop - upper.m_nHeaderHeight - 17, 300},
                               {2, 1, 0, x, lower.m_nTop - lower.m_nHeaderHeight - 17, 300},
                               {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(&screen, screen.m_pDrawingSurface, pTabs, g_hSmallFont, nCaptionSet, tabs);
}

KeptSort StartList(CXListBox& list)
{
    KeptSort sort;
    // The mark has to be read before the refill starts. The first marked column wins; mark 1 is
    // ascending and other nonzero marks are descending. With no mark nColumn stays -1 and
    // FinishList skips sorting.
    for (int c = 0; c < list.GetColumnCount(); ++c)
        if (const uint8_t byMark = list.SortMark(c)) {
            sort.nColumn = c;
            sort.bAscending = byMark == 1;
            break;
        }
    list.StartRefill();
    return sort;
}

void FinishList(CXListBox& list, const KeptSort& sort, int& nRemembered)
{
    if (sort.nColumn >= 0)
        list.Sort(sort.nColumn, sort.bAscending, list.GetColumns()[sort.nColumn].bySortType, 0);
    // The remembered row is an index into the sorted list, so it is chosen after the sort. A row
    // beyond a list that has become shorter is dropped.
    if (nRemembered >= 0 && nRemembered < list.GetCount())
        list.SetSelection(nRemembered);
    nRemembered = -1;
    list.UpdateScrollBar();
    list.SetAutoRedraw(true);
    list.Redraw();
}

int StepSelection(CXListBox* pList, int nStep)
{
    if (!pList || pList->GetCount() == 0)
        return -1;
    // No selection counts as row 0, so a step of 1 from there chooses row 1. In a list of 10 rows,
    // row 8 plus 5 gives 13, which is held to row 9.
    const int nRow = std::clamp(std::max(pList->GetSelection(), 0) + nStep, 0, pList->GetCount() - 1);
    pList->SetSelection(nRow);
    return nRow;
}

}  // namespace transfer_lists
