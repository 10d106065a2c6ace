#pragma once
// What the account screens of the finance pages share: the background with
// the shaded graph panel, the line colour strip under the graph toggle, one
// caption tab over the list, the club's colour boxes; and the graph with its
// toggle button.
#include "xframework/CXSurface.h"

#include <cstdint>
#include <initializer_list>

class CGameClient;
class CXComboBox;
class CXGraph;
class CXTreeView;
struct TREECOLUMN;

namespace finance_look {

constexpr int kGraphLeft = 45, kGraphTop = 310, kGraphRight = 595, kGraphBottom = 450;
constexpr COLORREF kLineColour = 0xff294a;

// Draws the screen's background; the caption tab (item 0 of the table set)
// stands at x over the list.
void DrawBackground(CGameClient& screen, int nCaptionSet, int nTabX);
// The tree of money categories across the top of the screen, rows 16 high,
// its scroll bar (dwBarID) reaching down to nBarBottom.
CXTreeView* AddCategoryTree(CGameClient& screen, uint32_t dwTreeID, uint32_t dwStyle, const TREECOLUMN* pColumns,
                            uint32_t dwBarID, int nBarBottom);
// The title bar's list of months the account screens are read by; null
// without a title bar.
CXComboBox* MonthSelector();
// The list of months emptied and filled with nMonths names from month
// nFirstMonth (1-12) on, each row's data its place from the first; answers
// the last row.
int FillMonthSelector(CXComboBox& box, int nFirstMonth, int nMonths);
// The graph and, under it, the toggle that shows or hides its line.
CXGraph* AddGraph(CGameClient& screen, uint32_t dwGraphID, uint32_t dwToggleID, int nLine);
// Clears the graph and sets it up as the account screens draw a month by
// month line: money up the left with its zero line, nMonths points labelled
// by division (nLabelDivisions steps up the axis), line nLine nLineWidth
// pixels wide.
void StartMonthGraph(CGameClient& screen, CXGraph& graph, int nMonths, int nLabelDivisions, int nLine,
                     int nLineWidth);
// The month (1-12) nBack months before month nThisMonth.
int MonthsBack(int nThisMonth, int nBack);
// Short month names under every nStep-th of nMonths points, from month
// nFirstMonth (1-12) on.
void LabelMonths(CXGraph& graph, int nFirstMonth, int nMonths, int nStep);
// The toggle names the line it shows, as a legend over the colour strip:
// the heading of the tree's chosen row, or its own caption when no row is
// chosen.
void CaptionToggle(CGameClient& screen, uint32_t dwToggleID, const CXTreeView* pTree);
// The line shown or hidden as its toggle says, the graph drawn and shown.
void ShowGraph(CGameClient& screen, CXGraph& graph, uint32_t dwToggleID, int nLine);
// A row of toggles under a graph, from the screen's left edge: each button
// shows or hides its line of the graph.
struct GRAPHTOGGLE {
    uint32_t dwID;
    int nLine;
};
void AddGraphToggles(CGameClient& screen, CXGraph* pGraph, std::initializer_list<GRAPHTOGGLE> toggles);

}  // namespace finance_look
