/*
 * Builds the parts that the finance screens have in common: background, category tree, month
 * selector and month graph with its toggle buttons. Graph work goes in order: AddGraph() makes the
 * control and its toggle, StartMonthGraph() wipes the old picture and sets up axes and line,
 * LabelMonths() names the points, and ShowGraph() draws the result. The toggle's checked state
 * decides whether the line is shown. Month parameters count from 1 to 12, and the wrap over the
 * year's end is done here.
 */
#include "screens/FinanceScreenLook.h"

#include "screens/ScreenLook.h"

#include "shell/CGame.h"
#include "shell/CGameClient.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXGraph.h"
#include "xframework/CXTreeView.h"

#include <string>

namespace finance_look {

namespace {

constexpr COLORREF kAxisColour = 0xffffff;
constexpr int kShortMonthSet = 130;
constexpr int kMonthNameSet = 128;
constexpr int kMonthSelector = 7;
constexpr int kTreeLeft = 0, kTreeTop = 40, kTreeRight = 640, kTreeBottom = 296;
constexpr int kTreeRowHeight = 16;

}  // namespace

void DrawBackground(CGameClient& screen, int nCaptionSet, int nTabX)
{
    SetBackgroundBitmap("bgMain.bmp");
    if (!screen.MakeOwnBackground())
        return;
    CXSurface* pBackground = screen.m_pBackground;
    screen_look::ShadePanel(screen, 10, 300, 630, 470);
    // Equal start and end colours make a plain bar in the line's colour; it lies at y 511, right
    // under the toggles, which reach from 484 to 510.
    pBackground->FillGradient(10, 484 + 27, 80, 3, kLineColour, kLineColour);
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        const CAPTIONTAB kTabs[] = {{2, 0, 0, nTabX, 22, 200}, {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(&screen, pBackground, pTabs, g_hSmallBoldFont, nCaptionSet, kTabs);
    }
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    screen_look::DrawClubColourBoxes(pHuman ? pHuman->GetClub() : nullptr);
}

CXTreeView* AddCategoryTree(CGameClient& screen, uint32_t dwTreeID, uint32_t dwStyle, const TREECOLUMN* pColumns,
                            uint32_t dwBarID, int nBarBottom)
{
    CXScrollBar* pBar = screen.AddScrollBar(10, 20, 24, nBarBottom, dwBarID);
    auto* pTree = static_cast<CXTreeView*>(
        screen.AddControl(XCONTROL_TREEVIEW, kTreeLeft, kTreeTop, kTreeRight, kTreeBottom, dwTreeID, nullptr));
    if (!pTree)
        return nullptr;
    pTree->SetUp(kTreeRowHeight, 6, g_hSmallFont, dwStyle, 1, pBar, 1, 0, nullptr);
    pTree->CreateColumnHeader({kTreeLeft, kTreeTop, kTreeRight, kTreeBottom}, pColumns, true,
                              kTreeBottom - kTreeTop - TREE_HEADER_HEIGHT);
    return pTree;
}

CXComboBox* MonthSelector()
{
    return screen_look::TitleSelector(kMonthSelector);
}

int FillMonthSelector(CXComboBox& box, int nFirstMonth, int nMonths)
{
    box.ResetContent();
    int nRow = -1;
    for (int i = 0; i < nMonths; ++i) {
        // Month names are numbered from 1: with nFirstMonth 11, i = 3 gives (10 + 3) % 12 + 1 = 2.
        nRow = box.AddString(0xffffff, "%s", GetTableTextOrEmpty(kMonthNameSet, (nFirstMonth - 1 + i) % 12 + 1));
        // The row's value is the offset from the first month, not the calendar month.
        box.SetItemData(nRow, static_cast<uint32_t>(i));
    }
    // The row of the last month, or -1 when nMonths is 0 or less.
    return nRow;
}

CXGraph* AddGraph(CGameClient& screen, uint32_t dwGraphID, uint32_t dwToggleID, int nLine)
{
    auto* pGraph = static_cast<CXGraph*>(
        screen.AddControl(XCONTROL_GRAPH, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, dwGraphID, nullptr));
    AddGraphToggles(screen, pGraph, {{dwToggleID, nLine}});
    // Checked from the start, as ShowGraph() hides the line of an unchecked toggle.
    if (auto* pToggle = dynamic_cast<CXButton*>(screen.FindControl(dwToggleID)))
        pToggle->SetChecked(1);
    return pGraph;
}

void StartMonthGraph(CGameClient& screen, CXGraph& graph, int nMonths, int nLabelDivisions, int nLine,
                     int nLineWidth)
{
    screen.RestoreBackground(kGraphLeft, kGraphTop, kGraphRight - kGraphLeft, kGraphBottom - kGraphTop);
    graph.Clear();
    graph.SetUp(GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION | GRAPH_LEFT_CURRENCY | GRAPH_LEFT_ZERO_LINE,
                kAxisColour, kAxisColour, 0.0, kAxisColour, 0);
    graph.SetXAxis(nMonths, nLabelDivisions, 0, nMonths);
    graph.SetUpLine(GRAPH_SERIES_BY_DIVISION, nLine, nLineWidth, kLineColour, GRAPH_LINE_WITH_POINTS, true, false, 0.0,
                    0);
}

int MonthsBack(int nThisMonth, int nBack)
{
    // Month 2 less 5 is -3, which becomes 9. The test includes 0 because December is 12: month 3
    // less 3 ends at 12.
    int nMonth = nThisMonth - nBack;
    while (nMonth <= 0)
        nMonth += 12;
    return nMonth;
}

void LabelMonths(CXGraph& graph, int nFirstMonth, int nMonths, int nStep)
{
    // This text set counts from 0, unlike the one in FillMonthSelector(), so no 1 is added: first
    // month 8 and i = 6 read entry 1. An nStep of 0 would never end the loop.
    for (int i = 0; i < nMonths; i += nStep)
        graph.SetItemLabel(i, GetTableTextOrEmpty(kShortMonthSet, (nFirstMonth - 1 + i) % 12));
}

void CaptionToggle(CGameClient& screen, uint32_t dwToggleID, const CXTreeView* pTree)
{
    auto* pToggle = dynamic_cast<CXButton*>(screen.FindControl(dwToggleID));
    if (!pToggle)
        return;
    // Room for the longest heading's name in any language.
    constexpr int kLegendWidth = 170, kToggleHeight = 26;
    if (pToggle->Width() < kLegendWidth)
        pToggle->Move(pToggle->m_nLeft, pToggle->m_nTop, kLegendWidth, kToggleHeight, false);
    const CXTreeView::Item* pItem = pTree ? pTree->FindItem(pTree->GetCurrentID()) : nullptr;
    // A payment or category row draws its heading's line.
    while (pItem && pItem->pParent)
        pItem = pItem->pParent;
    // With no row chosen, or a heading whose value 1 is negative, the toggle goes back to its
    // standard caption.
    if (!pItem || pTree->GetItemData(pItem->nID, 1) < 0) {
        const char* pszCaption = g_pfnControlCaptionText ? g_pfnControlCaptionText(dwToggleID) : nullptr;
        pToggle->SetText("%s", pszCaption ? pszCaption : "");
        return;
    }
    const std::string text = pItem->szText;
    // Only the text before the first tab is the name; without a tab find() gives npos and the
    // whole text is kept. Passing it through %s keeps a percent sign from being read as a format.
    pToggle->SetText("%s", text.substr(0, text.find('\t')).c_str());
}

void ShowGraph(CGameClient& screen, CXGraph& graph, uint32_t dwToggleID, int nLine)
{
    const auto* pToggle = dynamic_cast<CXButton*>(screen.FindControl(dwToggleID));
    // With no toggle on the screen the line is shown.
    graph.SetSeriesHidden(nLine, pToggle && !pToggle->m_bChecked);
    graph.Draw();
    graph.Show(true, true);
}

void AddGraphToggles(CGameClient& screen, CXGraph* pGraph, std::initializer_list<GRAPHTOGGLE> toggles)
{
    CGame* pGame = GetRunningGame();
    CXSurface* pFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog2.bmp") : nullptr;
    int x = 8;
    for (const GRAPHTOGGLE& toggle : toggles) {
        if (auto* pToggle =
                static_cast<CXButton*>(screen.AddControlXYWH(XCONTROL_BUTTON, x, 484, 84, 26, toggle.dwID, nullptr))) {
            pToggle->m_hFont = g_hSmallFont;
            pToggle->SetToggleTextID(pFace, 0, pGraph, toggle.nLine, 0);
        }
        // Each button is 84 wide and starts 90 after the one before, so they stand at 8, 98, 188
        // and so on.
        x += 90;
    }
}

}  // namespace finance_look
