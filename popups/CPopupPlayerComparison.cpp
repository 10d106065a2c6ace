/*
 * Lets the user put up to four players next to each other and read their nine skills off a bar
 * graph. Opening the popup builds two source lists, squad and shortlist, and fills the comparison
 * slots from the front of the squad. A row dragged from a list is turned back into a player
 * through the person id stored with it, and a drop replaces one slot, after which the comparison
 * list and the graph are rebuilt. The slot arrays m_apCompared and m_acrCompared are the shared
 * state: slot, list row, legend mark and bar colour all use the same index, so that index must
 * stay aligned.
 */
#include "popups/CPopupPlayerComparison.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CShortlistEntry.h"
#include "platform/DeviceContext.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCaptionItem = 42;
constexpr int kSkillLabelSet = 73;
constexpr int kTabSet = 138;
constexpr int kWidth = 596, kHeight = 444;
constexpr int kRowHeight = 16;
// The source lists are 144 pixels high, which is nine rows of 16; anything beyond that is reached
// with the scroll bar beside each list.
constexpr int kSourceTop = 70, kSourceBottom = 214;
constexpr int kComparedLeft = 10, kComparedTop = 265, kComparedBottom = 415;
constexpr int kListWidth = 230;
// The shortlist ends at 330 + 230 = 560 and its scroll bar runs from 562 to 578, still inside the
// width of 596.
constexpr int kSquadLeft = 10, kShortlistLeft = 330;
// The skill names go below the plot, clear of the OK button.
constexpr int kGraphLeft = 276, kGraphTop = 250, kGraphRight = kWidth - 12, kGraphBottom = 380;
// Both the icon and the sort use this column, so it must stay the index of the TXT_POSITION entry
// in kColumns.
constexpr int kPositionColumn = 1;
constexpr COLORREF kCellFill = 0x70564C, kCellLight = 0xE7BFB3;
constexpr COLORREF kRowText = plat::RGB(255, 255, 255);
constexpr COLORREF kAxisColour = 0xFFFFFF;
constexpr int kDisplayWidth = 800, kDisplayHeight = 600;
// The compared players' bars, top row first.
constexpr COLORREF kSeriesColours[CPopupPlayerComparison::kCompared] = {
    plat::RGB(77, 207, 41), plat::RGB(255, 204, 0), plat::RGB(48, 107, 225), plat::RGB(254, 73, 93)};
// Handling, tackling, passing, dribbling, heading, shooting, pace, strength, fitness.
constexpr int kGraphAttributes[CPopupPlayerComparison::kSkills] = {
    PLAYER_ATTRIBUTE_HANDLING, PLAYER_ATTRIBUTE_TACKLING, PLAYER_ATTRIBUTE_PASSING,
    PLAYER_ATTRIBUTE_DRIBBLING, PLAYER_ATTRIBUTE_HEADING, PLAYER_ATTRIBUTE_SHOOTING,
    PLAYER_ATTRIBUTE_PACE,     PLAYER_ATTRIBUTE_STRENGTH, PLAYER_ATTRIBUTE_FITNESS};

// The order matches the tab-separated fields that AddRow writes. The position column hides its
// number, which is still there to sort by, and shows an icon instead. The last column ends at
// kListWidth.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 140, .nTextMargin = 4, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_TEXT},
    {.nLeft = 140, .nRight = 170, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 170, .nRight = 200, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_AGE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 200, .nRight = 230, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};

}  // namespace

CPopupPlayerComparison::CPopupPlayerComparison() : CRowCarryingPopup(kImageWidth, kImageHeight)
{
    m_wScreenID = kScreenID;
    // Centres the popup on the 800 by 600 display: left (800 - 596) / 2 = 102, top (600 - 444) / 2
    // = 78.
    SetPopupRect((kDisplayWidth - kWidth) / 2, (kDisplayHeight - kHeight) / 2, kWidth, kHeight);
}

CPopupPlayerComparison::~CPopupPlayerComparison() = default;

// Picks the attributes in kGraphAttributes order, which must agree with the order of the labels
// that RebuildGraph puts under the bars.
std::array<int, CPopupPlayerComparison::kSkills> CPopupPlayerComparison::GraphSkills(const CPlayerDatabase& player)
{
    // Attributes are held in hundredths of a shown point and the division drops the rest, so 7350
    // becomes 73.
    std::array<int, kSkills> anValues{};
    for (int i = 0; i < kSkills; ++i)
        anValues[static_cast<size_t>(i)] = player.m_awAttributes[kGraphAttributes[i]] / 100;
    return anValues;
}

void CPopupPlayerComparison::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    CXSurface* pTabs = GetCaptionTabBitmap();
    // Leaves a heading row of 16 and a gap of 17 above the list: 70 - 17 - 16 = 37. The tab of the
    // comparison list is placed the same way, at 265 - 33 = 232.
    const int nTabTop = kSourceTop - 17 - kRowHeight;
    const CAPTIONTAB tabs[] = {{2, 0, 0, kSquadLeft, nTabTop, kListWidth},
                               {2, 1, 0, kShortlistLeft, nTabTop, kListWidth},
                               {2, 2, 0, kComparedLeft, kComparedTop - 17 - kRowHeight, kListWidth},
                               {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kTabSet, tabs);
}

// Gives null when the control does not exist or is of another kind, so callers test the result.
CXListBoxEx* CPopupPlayerComparison::GetList(uint32_t dwID) const
{
    return dynamic_cast<CXListBoxEx*>(FindControl(dwID));
}

CXGraph* CPopupPlayerComparison::GetGraph() const { return dynamic_cast<CXGraph*>(FindControl(ID_GRAPH)); }

// Creates one list, with its scroll bar if it is a source. Squad and shortlist get their own bar
// and arrow ids; the comparison list needs no bar, as its four rows take 64 of its 150 pixels.
CXListBoxEx* CPopupPlayerComparison::AddPlayerList(uint32_t dwID, int nLeft, int nTop, int nRight, int nBottom)
{
    CXScrollBar* pBar = nullptr;
    if (dwID != ID_COMPARED) {
        const uint32_t dwBarID = dwID == ID_SQUAD ? 901 : 902;
        // The bar is made before the list because the list's SetUp takes it as an argument.
        pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, nRight + 2, nTop, nRight + 18, nBottom,
                                                    dwBarID, nullptr));
        if (pBar)
            pBar->Create(dwBarID == 901 ? 885 : 887, dwBarID == 901 ? 886 : 888, kRowHeight, false, 0);
    }
    auto* pList = static_cast<CXListBoxEx*>(AddControl(XCONTROL_LISTBOXEX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (!pList)
        return nullptr;
    pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pBar, true, nullptr, true, 1, false,
                 false, true);
    pList->m_crCellFill = kCellFill;
    pList->m_crCellLight = kCellLight;
    pList->SetUpColumns(nLeft, nTop, nRight, nBottom, kColumns, false, false, nBottom - nTop, false);
    // The sources lend their rows and keep them; the comparison list takes
    // rows and does not reorder its own.
    if (dwID == ID_COMPARED) {
        pList->m_bDragWithin = 1;
        pList->m_bReportOnlyInside = 1;
        pList->m_bDragOut = 0;
        pList->m_bDropOntoLists = 0;
    } else {
        pList->m_bDragWithin = 0;
        pList->m_bDragOut = 1;
        pList->m_bReportOnlyOutside = 1;
        pList->m_bAcceptsDrops = 0;
    }
    return pList;
}

// The order matters here: the lists and the graph must exist before they are filled, and the slots
// must be chosen before FillComparedList and RebuildGraph read them.
bool CPopupPlayerComparison::OnInitDialog()
{
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this);
    CGamePopup::OnInitDialog();
    PrepareCarrying();
    AddConfirmButton(kOkButtonID, CancelX());
    AddCloseButton(false, true);
    AddPlayerList(ID_SQUAD, kSquadLeft, kSourceTop, kSquadLeft + kListWidth, kSourceBottom);
    AddPlayerList(ID_SHORTLIST, kShortlistLeft, kSourceTop, kShortlistLeft + kListWidth, kSourceBottom);
    AddPlayerList(ID_COMPARED, kComparedLeft, kComparedTop, kComparedLeft + kListWidth, kComparedBottom);
    AddControl(XCONTROL_GRAPH, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, ID_GRAPH, nullptr);
    m_dwCurrentSource = ID_SQUAD;
    FillSourceLists();
    // The first four of the squad, in squad order.
    m_apCompared.fill(nullptr);
    m_acrCompared.fill(kRowText);
    // From here on the slots below m_nComparedRows hold a player and those above it are null. A
    // squad of three leaves the count at 3 and the last slot empty.
    m_nComparedRows = 0;
    const CSaveGame* pHuman = popup_look::CurrentHuman();
    if (const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr)
        for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
            // Stops at four, since one more player would be written past the end of the array.
            if (m_nComparedRows == kCompared)
                break;
            if (pPlayer)
                m_apCompared[static_cast<size_t>(m_nComparedRows++)] = pPlayer;
        }
    FillComparedList();
    RebuildGraph();
    ShowAllControls(true);
    return true;
}

void CPopupPlayerComparison::OnDestroy()
{
    // The slots point at players that belong to the database, so they are forgotten, not deleted,
    // when the popup goes.
    CRowCarryingPopup::OnDestroy();
    m_apCompared.fill(nullptr);
    m_nComparedRows = 0;
}

// Writes one player as name, position, age and rating, split by tabs into the columns, then adds
// the flag and the position icon. Both kinds of list are filled through it, so their rows read
// alike.
void CPopupPlayerComparison::AddRow(CXListBoxEx& list, const ROW& row)
{
    const CPlayerDatabase& player = *row.pPlayer;
    const int nRow = list.AddString(row.crText, "%s\t%d\t%d\t%d", player.GetShortName(), player.m_byPosition,
                                    player.GetAge(), player.GetRatingForPosition(-1));
    // Without a row there is nothing to hang the id and the icons on.
    if (nRow < 0)
        return;
    // The id is what RowPlayer reads back. The row number alone would not do, because sorting
    // moves the rows.
    list.SetItemData(nRow, player.m_idPerson);
    PlayerRowIcons::AddForeignFlag(list, nRow, player.m_byNationality, 0);
    m_RowIcons.AddPosition(list, nRow, player.m_byPosition, kPositionColumn);
}

// Refills both sources from the human's save game. With no human or no club the lists concerned
// are still emptied and redrawn.
void CPopupPlayerComparison::FillSourceLists()
{
    const CSaveGame* pHuman = popup_look::CurrentHuman();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    for (uint32_t dwID : {ID_SQUAD, ID_SHORTLIST}) {
        CXListBoxEx* pList = GetList(dwID);
        if (!pList)
            continue;
        pList->StartRefill();
        if (dwID == ID_SQUAD && pClub) {
            for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                if (pPlayer)
                    AddRow(*pList, ROW{pPlayer, kRowText});
        } else if (dwID == ID_SHORTLIST && pHuman && pDatabase) {
            // Shortlist entries whose flag is set are written in the human's club colour, the
            // others in white. The colour goes along with the player when he is dropped on the
            // comparison list.
            const COLORREF crMarked = pHuman->GetColourForClub();
            for (const CShortlistEntry* pEntry : pHuman->GetShortlist().Items<CShortlistEntry>()) {
                ID_PLAYER idPlayer = 0;
                CDate date;
                uint8_t byFlag = 0;
                pEntry->Get(idPlayer, date, byFlag);
                // A player who has retired since he was listed is not compared.
                if (const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(idPlayer))
                    AddRow(*pList, ROW{pPlayer, byFlag ? crMarked : kRowText});
            }
        }
        // Sorting comes after all rows are in, so a row's place in the list no longer tells his
        // place in the squad or the shortlist.
        pList->Sort(kPositionColumn, true, LISTSORT_NUMBER, 0);
        pList->SetAutoRedraw(true);
        pList->UpdateScrollBar();
        pList->Redraw();
    }
}

// Writes the slots in order and does not sort them: OnDragNotify takes the target row as the slot
// number, and the legend marks stand beside fixed rows.
void CPopupPlayerComparison::FillComparedList()
{
    CXListBoxEx* pList = GetList(ID_COMPARED);
    if (!pList)
        return;
    pList->StartRefill();
    for (int i = 0; i < m_nComparedRows; ++i)
        if (const CPlayerDatabase* pPlayer = m_apCompared[static_cast<size_t>(i)])
            AddRow(*pList, ROW{pPlayer, m_acrCompared[static_cast<size_t>(i)]});
    pList->SetAutoRedraw(true);
    pList->Redraw();
}

// Finds the player behind a list row. A row of -1, as UserSlot24 passes when there is no list,
// fails the range test and gives null.
const CPlayerDatabase* CPopupPlayerComparison::RowPlayer(uint32_t dwList, int nRow) const
{
    const CXListBoxEx* pList = GetList(dwList);
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pList || !pDatabase || nRow < 0 || nRow >= pList->GetCount())
        return nullptr;
    return pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)));
}

// Starts the graph afresh from the slots, with nine groups of bars on a scale from 0 to 100.
void CPopupPlayerComparison::RebuildGraph()
{
    CXGraph* pGraph = GetGraph();
    if (!pGraph)
        return;
    // The cast keeps the fraction: a width of 308 gives about 34.2 for each skill, where whole
    // numbers would lose the rest nine times over.
    const double dItemWidth = static_cast<double>(pGraph->Width()) / kSkills;
    pGraph->Clear();
    pGraph->SetUp(GRAPH_ITEM_LABELS, kAxisColour, kAxisColour, dItemWidth, 0, kAxisColour);
    pGraph->SetYRange(0, 100, 0, 100, true, false, false);
    pGraph->SetXAxis(kSkills, kSkills, 0, kSkills);
    pGraph->m_szLeftCaption[0] = pGraph->m_szRightCaption[0] = pGraph->m_szBottomCaption[0] = '\0';
    for (int i = 0; i < kSkills; ++i)
        pGraph->SetItemLabel(i, GetTableTextOrEmpty(kSkillLabelSet, i));
    // Runs over all four slots, filled or not, so that a slot keeps its line number and colour. An
    // empty slot gets a line without values.
    for (int nSlot = 0; nSlot < kCompared; ++nSlot) {
        pGraph->SetUpLine(0, nSlot, 1, kSeriesColours[nSlot], GRAPH_BARS, true, false, dItemWidth, 0);
        if (const CPlayerDatabase* pPlayer = m_apCompared[static_cast<size_t>(nSlot)])
            for (int nValue : GraphSkills(*pPlayer))
                pGraph->AddValue(nSlot, nValue);
    }
    pGraph->Draw();
    DrawLegend();
}

// Paints the colour keys into the background picture, left of the comparison rows, and then brings
// that strip to the screen. They appear for all four slots.
void CPopupPlayerComparison::DrawLegend()
{
    if (!m_pBackground || !m_pBackground->m_pSurface)
        return;
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    for (int i = 0; i < kCompared; ++i) {
        // Each key starts four pixels down its row: y is 269, 285, 301 and 317.
        const int y = kComparedTop + i * kRowHeight + 4;
        DrawFilledRect(pDC, kComparedLeft - 8, y, kComparedLeft - 2, y + 7, kSeriesColours[i]);
    }
    // The device context is given back before the surface is used to restore the screen.
    m_pBackground->m_pSurface->releaseDC(pDC);
    RestoreBackground(kComparedLeft - 8, kComparedTop, 7, kCompared * kRowHeight);
}

void CPopupPlayerComparison::OnSelChange(uint32_t dwID)
{
    CGamePopup::OnSelChange(dwID);
    // A selection in the comparison list leaves the last source as it was.
    if (dwID == ID_SQUAD || dwID == ID_SHORTLIST)
        m_dwCurrentSource = dwID;
}

void CPopupPlayerComparison::OnDragInternally(uint32_t /*dwID*/, int /*nTargetRow*/, uint32_t /*dwSourceRow*/)
{
    // A compared row dropped on the comparison list changes nothing.
}

// Follows a drag by pointer position. The first call with a valid row picks it up; later calls
// skip that part and just move the picture.
void CPopupPlayerComparison::UserSlot24(uint32_t dwID, uint32_t x, uint32_t y)
{
    if (dwID != ID_SQUAD && dwID != ID_SHORTLIST && dwID != ID_COMPARED)
        return;
    if (!IsCarrying()) {
        const CXListBoxEx* pList = GetList(dwID);
        const int nRow = pList ? pList->SourceRow() : -1;
        const CPlayerDatabase* pPlayer = RowPlayer(dwID, nRow);
        if (!pPlayer)
            return;
        // Set before the pick-up because DrawDraggedRow takes the list to copy from out of this
        // member.
        m_dwDragList = dwID;
        PickUpRow(nRow, pPlayer);
    }
    MoveCarriedRow(x, y);
}

// Puts the dragged player in the slot of the row he is dropped on. It replaces and does not
// append, so m_nComparedRows stays as OnInitDialog left it.
void CPopupPlayerComparison::OnDragNotify(uint32_t dwSourceID, uint32_t dwTargetID, uint32_t dwTargetRow,
                                          uint32_t dwSourceRow)
{
    // As a signed number, a row of 0xFFFFFFFF becomes -1 and is refused, as is a row past the
    // filled slots: with three players compared, only rows 0 to 2 take a drop.
    const int nTarget = static_cast<int>(dwTargetRow);
    if (dwTargetID != ID_COMPARED || nTarget < 0 || nTarget >= m_nComparedRows)
        return;
    const CPlayerDatabase* pPlayer = RowPlayer(dwSourceID, static_cast<int>(dwSourceRow));
    if (!pPlayer)
        return;
    // A player who is already compared, even in the target row itself, is not taken a second time.
    for (int i = 0; i < m_nComparedRows; ++i)
        if (m_apCompared[static_cast<size_t>(i)] == pPlayer)
            return;
    const CXListBoxEx* pSource = GetList(dwSourceID);
    m_apCompared[static_cast<size_t>(nTarget)] = pPlayer;
    // Taken from the source row, so a marked shortlist player keeps his colour; white stands in if
    // the list cannot be found.
    m_acrCompared[static_cast<size_t>(nTarget)] =
        pSource ? pSource->GetRowColour(static_cast<int>(dwSourceRow)) : kRowText;
    FillComparedList();
    // Selected after the refill, which has written the rows anew.
    if (CXListBoxEx* pList = GetList(ID_COMPARED))
        pList->SetSelection(nTarget);
    RebuildGraph();
}

void CPopupPlayerComparison::DrawDraggedRow()
{
    DrawCarriedRow(GetList(m_dwDragList), std::nullopt, 0, kPositionColumn, 118, 145);
}

void CPopupPlayerComparison::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // The base class sees the click first, so the popup is closed here only if it is still on the
    // stack.
    if ((dwID == kOkButtonID || dwID == kCancelButtonID) && IsOnStack()) {
        m_dwResultID = dwID;
        Close();
    }
}
