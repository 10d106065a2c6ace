/*
 * Keeps the shoot-out order in the list itself: each row's item data is a line-up place, so
 * swapping two rows is the whole edit and no second copy is held. Fill loads the rows from the
 * human's stored order, a drag swaps them and Renumber rewrites the kick numbers, which belong to
 * the rows and not to the players. While a row is carried, mouse reports pick it up and move its
 * picture. OK reads the item data back from top to bottom and hands it to the human; until then
 * nothing of his has changed.
 */
#include "popups/CPopupSelectPenaltyTakers.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/DeviceContext.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCaptionItem = 47;
constexpr int kCaptionSet = 228;
constexpr int kRowHeight = 16;
// The chosen row's cells.
constexpr COLORREF kCellFill = 0x70564C, kCellLight = 0xE7BFB3;
// The height is 246 - 70 = 176, which is eleven rows of 16, so the whole line-up shows at once.
// Change these together with kRowHeight.
constexpr int kListTop = 70, kListBottom = 246;
constexpr int kOrderColumn = 0, kNameColumn = 1, kPositionColumn = 2;
constexpr COLORREF kRowText = plat::RGB(255, 255, 255);

// The position column is hidden because its text is just the raw number; Fill puts an icon there
// instead. The columns end at 226, the width of the carried row's image, so change kImageWidth
// along with them.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 24, .nTextMargin = 2, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_KICK_ORDER},
    {.nLeft = 24, .nRight = 166, .nTextMargin = 4, .wHeaderID = TXT_PLAYER},
    {.nLeft = 166, .nRight = 196, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION},
    {.nLeft = 196, .nRight = 226, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING},
    LISTCOLUMN_END_ROW,
};

}  // namespace

CPopupSelectPenaltyTakers::CPopupSelectPenaltyTakers() : CRowCarryingPopup(kImageWidth, kImageHeight)
{
    m_wScreenID = SCREEN_SELECT_PENALTY_TAKERS_POPUP;
    SetPopupRect(359, 180, 242, 290);
}

CPopupSelectPenaltyTakers::~CPopupSelectPenaltyTakers() = default;

void CPopupSelectPenaltyTakers::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    CXSurface* pTabs = GetCaptionTabBitmap();
    const CAPTIONTAB tabs[] = {{2, 0, 0, 8, kListTop - 17 - kRowHeight, Width() - 16}, {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionSet, tabs);
}

CXListBoxEx* CPopupSelectPenaltyTakers::GetList() const
{
    return dynamic_cast<CXListBoxEx*>(FindControl(ID_LIST));
}

bool CPopupSelectPenaltyTakers::OnInitDialog()
{
    // Read before Fill, which takes both the order and the players from this human. He may be
    // null, and the list then shows dashes only.
    m_pHuman = popup_look::CurrentHuman();
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this);
    CGamePopup::OnInitDialog();
    PrepareCarrying();
    popup_look::AddAnswerButtons(*this);
    AddCloseButton(false, true);
    auto* pList =
        static_cast<CXListBoxEx*>(AddControl(XCONTROL_LISTBOXEX, 0, kListTop, Width(), kListBottom, ID_LIST, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     nullptr, true, nullptr, true, 1, false, false, true);
        pList->m_crCellFill = kCellFill;
        pList->m_crCellLight = kCellLight;
        pList->SetUpColumns(0, kListTop, Width(), kListBottom, kColumns, false, false, kListBottom - kListTop, false);
        // Rows change places within the list and never leave it.
        pList->m_bDragWithin = 1;
        pList->m_bDragOut = 0;
        pList->m_bDropOntoLists = 0;
    }
    m_rcLastDrag = plat::Rect{0, 0, 0, 0};
    Fill();
    ShowAllControls(true);
    return true;
}

void CPopupSelectPenaltyTakers::Fill()
{
    CXListBoxEx* pList = GetList();
    if (!pList)
        return;
    pList->StartRefill();
    // Starts as 0, 1, 2 and so on, so that without a human each row still stands for a valid
    // place.
    uint8_t abyOrder[SAVEGAME_LINEUP];
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        abyOrder[i] = static_cast<uint8_t>(i);
    if (m_pHuman)
        m_pHuman->GetPenaltyOrder(abyOrder);
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        // The order holds line-up places, not player ids: if its first entry is 4, the top row
        // shows the player at place 4 with kick number 1.
        const CPlayerDatabase* pPlayer = m_pHuman ? m_pHuman->GetSheetPlayer(abyOrder[i]) : nullptr;
        const int nRow = pPlayer ? pList->AddString(kRowText, "%d\t%s\t%d\t%d", i + 1, pPlayer->GetShortName(),
                                                    pPlayer->m_byPosition, pPlayer->m_byRating)
                                 : pList->AddString(kRowText, "%d\t-\t\t", i + 1);
        if (nRow < 0)
            continue;
        // Set for empty places too, because GetListedOrder reads each row and a disabled one must
        // still give its own place back.
        pList->SetItemData(nRow, abyOrder[i]);
        // An empty place cannot kick: it is neither carried nor dropped on.
        if (!pPlayer) {
            pList->EnableRow(nRow, false);
            continue;
        }
        PlayerRowIcons::AddForeignFlag(*pList, nRow, pPlayer->m_byNationality, kNameColumn);
        m_RowIcons.AddPosition(*pList, nRow, pPlayer->m_byPosition, kPositionColumn);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

std::array<uint8_t, SAVEGAME_LINEUP> CPopupSelectPenaltyTakers::GetListedOrder() const
{
    std::array<uint8_t, SAVEGAME_LINEUP> order{};
    const CXListBoxEx* pList = GetList();
    // After rows 0 and 2 change places this gives 2, 1, 0, 3 and so on. Where there is no row, the
    // index itself stands in.
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        order[static_cast<size_t>(i)] =
            static_cast<uint8_t>(pList && i < pList->GetCount() ? pList->GetItemData(i) : i);
    return order;
}

// A swap takes the number texts along with the rows, so they are written again from the row index.
// The item data stays as it is, since it holds the new order.
void CPopupSelectPenaltyTakers::Renumber()
{
    CXListBoxEx* pList = GetList();
    for (int nRow = 0; pList && nRow < pList->GetCount(); ++nRow) {
        // Twelve bytes hold any 32-bit int with its sign and the closing zero.
        char szNumber[12];
        std::snprintf(szNumber, sizeof szNumber, "%d", nRow + 1);
        pList->SetColumnText(nRow, kOrderColumn, szNumber);
    }
    if (pList)
        pList->Redraw();
}

void CPopupSelectPenaltyTakers::OnDragInternally(uint32_t dwID, int /*nTargetRow*/, uint32_t /*dwSourceRow*/)
{
    // The list has swapped the two rows; the kick numbers stay in order.
    if (dwID == ID_LIST)
        Renumber();
}

void CPopupSelectPenaltyTakers::UserSlot24(uint32_t dwID, uint32_t x, uint32_t y)
{
    // A list reports the mouse while one of its rows is carried.
    if (dwID != ID_LIST)
        return;
    // The first report of a drag picks the row up and later ones just move it. The source row is
    // checked against the count before its item data is used to find the player.
    if (!IsCarrying()) {
        const CXListBoxEx* pList = GetList();
        const int nRow = pList ? pList->SourceRow() : -1;
        if (!pList || nRow < 0 || nRow >= pList->GetCount() || !m_pHuman)
            return;
        PickUpRow(nRow, m_pHuman->GetSheetPlayer(static_cast<int>(pList->GetItemData(nRow))));
    }
    MoveCarriedRow(x, y);
}

// The last rectangle stays as it was when nothing is drawn this time.
void CPopupSelectPenaltyTakers::DrawDraggedRow()
{
    if (const auto rcDrawn = DrawCarriedRow(GetList(), kRowText, kNameColumn, kPositionColumn, 148, 175))
        m_rcLastDrag = *rcDrawn;
}

void CPopupSelectPenaltyTakers::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Both answers ask whether the popup is still on the stack, so a click that comes after it has
    // closed neither stores an order nor closes it again.
    if (dwID == kOkButtonID && IsOnStack()) {
        const auto order = GetListedOrder();
        const bool bKept = m_pHuman && m_pHuman->SetPenaltyOrder(order.data());
        if (!bKept)
            DebugLog(1, "[CPopupSelectPenaltyTakers] The order was not kept: no human, or its first place is empty");
        // The owner hears of a change only when there was one.
        m_dwResultID = bKept ? kOkButtonID : kCancelButtonID;
        Close();
    } else if (dwID == kCancelButtonID && IsOnStack()) {
        m_dwResultID = kCancelButtonID;
        Close();
    }
}
