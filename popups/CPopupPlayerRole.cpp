/*
 * Lets the user pick one role for a player from four lists that share the roles out between them.
 * Show stores the player and his starting role, OnInitDialog builds the lists, and Fill adds one
 * row for each role with its rating and mark. Each list keeps its own selection, so
 * m_dwCurrentList says which of them holds the choice; SetCurrentList must run whenever the user
 * moves to another list. Confirm turns that selection into m_nChosenRole and a result of OK or
 * Cancel before it closes the popup.
 */
#include "popups/CPopupPlayerRole.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXListBox.h"

namespace {

constexpr int kCaptionItem = 22;
constexpr int kRoleNameSet = 118;
constexpr int kCaptionSet = 222;
constexpr int kRowHeight = 16;
// The chosen row's cells.
constexpr COLORREF kCellFill = 0x70564C, kCellLight = 0xE7BFB3;
constexpr int kListLeft = 8, kListRight = 242;
// Indexes into kColumns, to be changed together with it.
constexpr int kGraphicColumn = 0, kMarkColumn = 3;
constexpr COLORREF kRowText = plat::RGB(255, 255, 255);

// The four lists: id, first role, rows, top.
struct ROLELIST {
    uint32_t dwID;
    // The list holds the roles from nFirstRole to nFirstRole + nRows - 1, in order, so a row is
    // the role less nFirstRole.
    int nFirstRole;
    int nRows;
    int nTop;
};
// The ranges follow on without gap or overlap from 0 to 15. Each top leaves 20 pixels below the
// list above it, room for the caption that ConstructScreen draws 17 pixels higher: the first list
// ends at 70 + 16 = 86 and the next starts at 106.
const ROLELIST kLists[] = {
    {CPopupPlayerRole::ID_KEEPER_LIST, 0, 1, 70},
    {CPopupPlayerRole::ID_DEFENCE_LIST, 1, 6, 106},
    {CPopupPlayerRole::ID_MIDFIELD_LIST, 7, 5, 222},
    {CPopupPlayerRole::ID_ATTACK_LIST, 12, 4, 322},
};

const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 34, .wHeaderID = TXT_ROLE},
    {.nLeft = 34, .nRight = 184, .nTextMargin = 4, .wHeaderID = TXT_POSITION},
    {.nLeft = 184, .nRight = 214, .nTextMargin = 2, .byAlignment = LISTALIGN_VALUE_BAR, .wHeaderID = TXT_RATING},
    {.nLeft = 214, .nRight = 234, .wHeaderID = TXT_ROLE_MARKS},
    LISTCOLUMN_END_ROW,
};

// Null when no game is running; Fill then leaves the mark out.
CXAnimation* Sprite(const char* pszName)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(pszName) : nullptr;
}

}  // namespace

CPopupPlayerRole::CPopupPlayerRole()
{
    m_wScreenID = SCREEN_PLAYER_ROLE_POPUP;
    SetPopupRect(354, 110, 252, 430);
}

CPopupPlayerRole::~CPopupPlayerRole() = default;

// Finds the list whose range holds the role. Role 9 lies in the midfield range 7-11 and gives row
// 2. On false the two outputs are left untouched, so callers must test the result first.
bool CPopupPlayerRole::GetCorrectListBox(int nRole, uint32_t& dwListID, int& nRow)
{
    for (const ROLELIST& list : kLists)
        if (nRole >= list.nFirstRole && nRole < list.nFirstRole + list.nRows) {
            dwListID = list.dwID;
            nRow = nRole - list.nFirstRole;
            return true;
        }
    DebugLog(1, "[CPopupPlayerRole::GetCorrectListBox] Unknown Listbox");
    return false;
}

// Keeps the pointer, so the player must outlive the popup. The flag tells whether the keeper's row
// may be chosen, and the role must be a valid one because it is also what a cancel falls back to.
bool CPopupPlayerRole::Show(uint8_t byFirstListFlag, const CPlayerDatabase* pPlayer, int nRole)
{
    if (!pPlayer || nRole < 0 || nRole >= PLAYER_ROLE_COUNT)
        return false;
    m_pPlayer = pPlayer;
    m_byFirstListFlag = byFirstListFlag;
    m_nStartingRole = m_nChosenRole = nRole;
    return Open();
}

CXListBox* CPopupPlayerRole::GetList(uint32_t dwID) const { return dynamic_cast<CXListBox*>(FindControl(dwID)); }

void CPopupPlayerRole::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    CXSurface* pTabs = GetCaptionTabBitmap();
    // One entry more than there are lists; the last one stays zeroed.
    CAPTIONTAB tabs[std::size(kLists) + 1] = {};
    for (size_t i = 0; i < std::size(kLists); ++i)
        tabs[i] = {2, static_cast<int>(i), 0, kListLeft, kLists[i].nTop - 17, kListRight - kListLeft};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionSet, tabs);
}

// The icons are loaded and the lists made before Fill, which needs both, and the starting row can
// be selected only once Fill has added it.
bool CPopupPlayerRole::OnInitDialog()
{
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this);
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    m_RowIcons.Load();
    for (const ROLELIST& list : kLists) {
        // Each list is exactly as high as its rows, so none of them has to scroll.
        const int nBottom = list.nTop + kRowHeight * list.nRows;
        auto* pList = static_cast<CXListBox*>(
            AddControl(XCONTROL_LISTBOX, kListLeft, list.nTop, kListRight, nBottom, list.dwID, nullptr));
        if (!pList)
            continue;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     nullptr, true, nullptr, false, 1, false, false, false);
        pList->m_crCellFill = kCellFill;
        pList->m_crCellLight = kCellLight;
        pList->SetUpColumns(kListLeft, list.nTop, kListRight, nBottom, kColumns, false, false, nBottom - list.nTop,
                            false);
    }
    AddCloseButton(false, true);
    Fill();
    // The role he plays now is the one chosen until another is clicked.
    m_dwCurrentList = 0;
    uint32_t dwList = 0;
    int nRow = -1;
    if (GetCorrectListBox(m_nStartingRole, dwList, nRow))
        if (CXListBox* pList = GetList(dwList)) {
            pList->SetSelection(nRow);
            SetCurrentList(dwList);
            SetFocus(pList);
        }
    for (const ROLELIST& list : kLists)
        if (CXListBox* pList = GetList(list.dwID)) {
            ApplyRatingsOption(pList);
            pList->Redraw();
        }
    ShowAllControls(true);
    return true;
}

void CPopupPlayerRole::OnDestroy()
{
    CGamePopup::OnDestroy();
    m_RowIcons.Clear();
}

// Adds the roles in ascending order, which makes the rows agree with those GetCorrectListBox works
// out; OnInitDialog relies on that to select the starting role.
void CPopupPlayerRole::Fill()
{
    for (const ROLELIST& list : kLists)
        if (CXListBox* pList = GetList(list.dwID)) {
            pList->StartRefill();
        }
    if (!m_pPlayer)
        return;
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole) {
        uint32_t dwList = 0;
        int nRow = -1;
        CXListBox* pList = GetCorrectListBox(nRole, dwList, nRow) ? GetList(dwList) : nullptr;
        if (!pList)
            continue;
        // The leading tab leaves the first column empty for the role's icon.
        const int nAdded = pList->AddString(kRowText, "\t%s\t%d", GetTableTextOrEmpty(kRoleNameSet, nRole),
                                            m_pPlayer->GetRatingForPosition(nRole));
        if (nAdded < 0)
            continue;
        pList->SetItemData(nAdded, static_cast<uint32_t>(nRole));
        m_RowIcons.AddRole(*pList, nAdded, nRole, kGraphicColumn);
        // The star for his present role goes before the tick for a role in his mask. With a mask
        // of 0x12, roles 1 and 4 are ticked, unless one of them is the present role.
        const char* pszMark = nRole == m_pPlayer->m_byRole                 ? "icnStar.bmp"
                              : (m_pPlayer->m_wRoleMask >> nRole & 1) != 0 ? "icnTick.bmp"
                                                                           : nullptr;
        if (CXAnimation* pMark = pszMark ? Sprite(pszMark) : nullptr)
            pList->AddAlignedColumnGraphic(nAdded, pMark, LISTALIGN_CENTRED, kMarkColumn, true);
    }
    // An outfield place never goes in goal: the keeper's row is greyed.
    if (CXListBox* pKeeper = GetList(ID_KEEPER_LIST); pKeeper && !m_byFirstListFlag)
        pKeeper->EnableRow(0, false);
    for (const ROLELIST& list : kLists)
        if (CXListBox* pList = GetList(list.dwID)) {
            pList->SetAutoRedraw(true);
            pList->Redraw();
        }
}

// Filters both by list and by the keeper flag; ids of buttons and other controls give false, so
// the event handlers can pass on whatever id they receive.
bool CPopupPlayerRole::IsChoosable(uint32_t dwID) const
{
    if (dwID == ID_KEEPER_LIST)
        return m_byFirstListFlag != 0;
    return dwID == ID_DEFENCE_LIST || dwID == ID_MIDFIELD_LIST || dwID == ID_ATTACK_LIST;
}

// Reads the role from the item data of the current list's selected row, or gives -1 when there is
// no list, no selection or no valid role. Selections left behind in the other lists are ignored.
int CPopupPlayerRole::GetSelectedRole() const
{
    const CXListBox* pList = GetList(m_dwCurrentList);
    const int nRow = pList ? pList->GetSelection() : -1;
    if (!pList || nRow < 0 || nRow >= pList->GetCount())
        return -1;
    const auto nRole = pList->GetItemData(nRow);
    return nRole >= 0 && nRole < PLAYER_ROLE_COUNT ? static_cast<int>(nRole) : -1;
}

void CPopupPlayerRole::Confirm()
{
    const int nRole = GetSelectedRole();
    // Confirming the role he already plays changes nothing: the owner
    // hears a cancel.
    if (nRole < 0 || nRole == m_nStartingRole || (nRole == 0 && !m_byFirstListFlag)) {
        m_nChosenRole = m_nStartingRole;
        m_dwResultID = kCancelButtonID;
    } else {
        m_nChosenRole = nRole;
        // Set before Close, so that the result is in place when the popup goes.
        m_dwResultID = kOkButtonID;
    }
    Close();
}

// The lists that are not current keep their selection but stop showing it, so the user sees a
// single choice.
void CPopupPlayerRole::SetCurrentList(uint32_t dwID)
{
    m_dwCurrentList = dwID;
    // Only the current list's selection stays in sight: it is the choice.
    for (const ROLELIST& list : kLists)
        if (CXListBox* pList = GetList(list.dwID)) {
            pList->ShowSelectionUnfocused(list.dwID == dwID);
            pList->Redraw();
        }
}

void CPopupPlayerRole::OnSelChange(uint32_t dwID)
{
    if (IsChoosable(dwID))
        SetCurrentList(dwID);
}

void CPopupPlayerRole::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // A click makes the list current even if its selected row stays the same, as when the user
    // returns to a row picked earlier.
    if (IsChoosable(dwID)) {
        SetCurrentList(dwID);
    } else if (dwID == kOkButtonID && IsOnStack()) {
        Confirm();
    } else if (dwID == kCancelButtonID && IsOnStack()) {
        m_dwResultID = kCancelButtonID;
        Close();
    }
}

// Chooses and confirms in one step; the list must be made current first because Confirm reads the
// role from the current list.
void CPopupPlayerRole::OnDoubleClicked(uint32_t dwID)
{
    if (IsChoosable(dwID) && IsOnStack()) {
        SetCurrentList(dwID);
        Confirm();
    }
}
