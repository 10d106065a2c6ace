/*
 * Shows one club on two pages, its details and its squad with the youths, and lets the user step
 * to other clubs. OnInitDialog creates the controls of both pages once; SelectPage then draws one
 * page between BeginPage, which hides everything and repaints the background, and EndPage, which
 * shows the controls that belong to it. m_pClub and m_dwPage say what is on view and must be set
 * before a page is drawn. FillList rebuilds a list from the club through the mask kept for it. A
 * filter button opens the shared filter popup, whose choice comes back through OnEndPopup to the
 * list remembered in m_dwFilterList.
 */
#include "popups/CPopupClubDetails.h"

#include "popups/CPopupListFilter.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FilterButton.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include <algorithm>

namespace {

constexpr int kLeft = 265, kTop = 135, kWidth = 430, kHeight = 380;
constexpr int kTabStrip = POPUP_FRAME_TOP;
// The 0 ends the list of tabs; their order gives the index that ConstructScreen passes for the
// active tab.
constexpr uint32_t kPageTabs[] = {CPopupClubDetails::ID_PAGE_DETAILS, CPopupClubDetails::ID_PAGE_SQUAD, 0};
constexpr COLORREF kTitleColour = 0xADFDFF;
constexpr COLORREF kRowColour = 0xFFFFFF;
constexpr uint32_t kHelpButton = 1057;
constexpr int kLabelsDescription = 15;
constexpr int kCaptionTabs = 139;
constexpr int kTargetSet = 93;
constexpr int kFilterSet = 111;
constexpr int kWordsSet = 114;
constexpr int kNoManagerWord = 6;
constexpr int kRowHeight = 16;
constexpr int kKitIconX = 350;
constexpr int kIconSize = 24;
// Index of the position column in kColumns and of the position in FillList's row text. All must
// move together, as the sort and the row icons use it.
constexpr int kPositionColumn = 1;
// The two lists: the squad above, the youths 40 below it; each list's
// scroll bar stands at its right edge, inside the popup.
constexpr int kPriceRight = 381;
constexpr int kListRight = kPriceRight + 12;
// Its 128 pixels hold eight rows of kRowHeight, and the 80 of the youths' list hold five. The
// right edge comes to 401, inside the width of 430.
constexpr plat::Rect kSquadRect{8, 90, 8 + kListRight, 218};
constexpr plat::Rect kYouthRect{8, 258, 8 + kListRight, 338};

// {left, right, margin, colour, alignment, offset, heading, sort, hot}
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 176, .nTextMargin = 4, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_TEXT},
    {.nLeft = 176,
     .nRight = 206,
     .byAlignment = LISTALIGN_HIDDEN,
     .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 206,
     .nRight = 240,
     .byAlignment = LISTALIGN_HIDDEN,
     .wHeaderID = TXT_ROLE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 240,
     .nRight = 274,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_AGE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 274,
     .nRight = 304,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
    // Wide enough for a star's price in every currency (83,400,000k).
    {.nLeft = 304,
     .nRight = kPriceRight,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_PRICE,
     .bySortType = LISTSORT_CURRENCY},
    LISTCOLUMN_END_ROW,
};

struct LABELPLACE {
    uint32_t dwID;
    int x;
    int y;
    int nWidth;
};
// The three ground values use consecutive ids, because ShowDetailsPage reaches them by adding 0 to
// 2 to the first, in the order of GetTotal.
const LABELPLACE kLabels[] = {
    {CPopupClubDetails::ID_MANAGER, 80, 90, 176},     {CPopupClubDetails::ID_DIVISION, 80, 124, 176},
    {CPopupClubDetails::ID_EXPECTATION, 80, 158, 176}, {CPopupClubDetails::ID_GROUND, 80, 202, 160},
    // Room for a club's worth in the hundreds of millions.
    {CPopupClubDetails::ID_CAPACITY, 242, 202, 70},    {CPopupClubDetails::ID_SQUAD_VALUE, 80, 246, 86},
    {CPopupClubDetails::ID_YOUTH_VALUE, 166, 246, 86}, {CPopupClubDetails::ID_FIRST_GROUND_VALUE, 80, 290, 86},
    {CPopupClubDetails::ID_FIRST_GROUND_VALUE + 1, 166, 290, 86},
    {CPopupClubDetails::ID_FIRST_GROUND_VALUE + 2, 252, 290, 86},
};

using popup_look::SharedFace;

// "Home" players share the choosing manager's nationality.
uint8_t HumanNationality()
{
    // If the database, the human or the manager is missing the result is 0, and Passes then takes
    // only nationality 0 as home.
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CManagerDatabase* pManager = pHuman ? pDatabase->GetManagerFromID(pHuman->GetManagerID()) : nullptr;
    return pManager ? pManager->m_byNationality : 0;
}

}  // namespace

CPopupClubDetails::CPopupClubDetails()
{
    m_wScreenID = kScreenID;
    SetTabbedPopupRect(kLeft, kTop, kWidth, kHeight, kTabStrip);
}

CPopupClubDetails::~CPopupClubDetails() = default;

bool CPopupClubDetails::Show(CClubDatabase* pClub)
{
    // A popup already open is left alone, so its club cannot be swapped here without the page
    // being redrawn.
    if (!pClub || IsOnStack())
        return false;
    m_pClub = pClub;
    return Open();
}

void CPopupClubDetails::ConstructScreen()
{
    DrawTabbedFrame(kPageTabs, m_dwPage == ID_PAGE_SQUAD ? 1 : 0);
}

CXListBox* CPopupClubDetails::List(uint32_t dwID) const { return dynamic_cast<CXListBox*>(FindControl(dwID)); }

bool CPopupClubDetails::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    m_RowIcons.Load();
    AddControls();
    ShowAllControls(false);
    // The page is chosen last, since it fills and shows controls that AddControls has to create
    // first, and FillList needs the row icons loaded.
    SelectPage(ID_PAGE_DETAILS);
    return true;
}

// The images are released after the base class has done its part, because the browse arrows were
// given a plain pointer to the bitmap that m_pSmallFaces owns.
void CPopupClubDetails::OnDestroy()
{
    CGamePopup::OnDestroy();
    m_RowIcons.Clear();
    m_pSmallFaces.reset();
    for (auto& pFace : m_apFilterFaces)
        pFace.reset();
}

void CPopupClubDetails::AddControls()
{
    AddButtonRow(kWidth, 0, kPageTabs);
    AddConfirmButton(kOkButtonID, CancelX());
    if (auto* pTitle = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 46, 32, kWidth - 92, 18, ID_TITLE, nullptr))) {
        pTitle->m_hFont = g_hMediumFont;
        pTitle->m_crText = kTitleColour;
        pTitle->m_byAlignment = 6;
        pTitle->m_bFrame = 0;
        pTitle->m_bClearBackground = 1;
    }
    AddCloseButton(true, false);
    m_pSmallFaces.reset(LoadMainArchiveBitmap("btnArrw.bmp", true));
    popup_look::AddBrowseArrows(*this, ID_PREVIOUS, ID_NEXT, m_pSmallFaces.get());
    for (const LABELPLACE& place : kLabels)
        popup_look::AddValueLabel(*this, place.dwID, place.x, place.y, place.nWidth);
    for (uint32_t dwID : {ID_SQUAD_LIST, ID_YOUTH_LIST}) {
        const plat::Rect& rc = dwID == ID_SQUAD_LIST ? kSquadRect : kYouthRect;
        const uint32_t dwBarID = dwID == ID_SQUAD_LIST ? 901 : 902;
        // The scroll bar comes first because SetUp takes it as an argument. If the list itself
        // cannot be made, its filter button is left out as well.
        auto* pBar = static_cast<CXScrollBar*>(AddControlXYWH(XCONTROL_SCROLLBAR, 10, 20, 14, 120, dwBarID, nullptr));
        if (pBar)
            pBar->Create(dwBarID == 901 ? 885 : 887, dwBarID == 901 ? 886 : 888, kRowHeight, false, 0);
        auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, rc.left, rc.top, rc.right, rc.bottom, dwID, nullptr));
        if (!pList)
            continue;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 0, true, pBar, true, nullptr, true, 0, false, false, false);
        pList->m_crCellFill = 0x70564C;
        pList->m_crCellLight = 0xE7BFB3;
        AddFilterButton(*this, dwID == ID_SQUAD_LIST ? ID_SQUAD_FILTER : ID_YOUTH_FILTER, rc.right, rc.top - 16,
                        m_apFilterFaces[dwID == ID_SQUAD_LIST ? 0 : 1]);
    }
}

// ---- pages ----

void CPopupClubDetails::SelectPage(uint32_t dwPage)
{
    // The page methods use m_pClub without a check, so a call without a club stops here, as does
    // one with an unknown id. OnClicked also calls this with the current page to redraw it for
    // another club.
    if ((dwPage != ID_PAGE_DETAILS && dwPage != ID_PAGE_SQUAD) || !m_pClub)
        return;
    m_dwPage = dwPage;
    if (dwPage == ID_PAGE_DETAILS)
        ShowDetailsPage();
    else
        ShowSquadPage();
}

void CPopupClubDetails::BeginPage()
{
    // Everything is hidden first, so that no control of the former page stays. ConstructScreen
    // then paints the frame anew and marks the tab from m_dwPage, which must be set by now.
    ShowAllControls(false);
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this, m_pClub);
    if (auto* pTitle = dynamic_cast<CXStatic*>(FindControl(ID_TITLE)))
        pTitle->SetText("%s", m_pClub ? m_pClub->GetName() : "");
}

void CPopupClubDetails::EndPage(const uint32_t* pIDs, size_t nCount)
{
    // The page must have finished drawing on m_pBackground by now; only then are the controls
    // shown.
    RestoreBackground(0, 0, Width(), Height());
    // The tab row shows the page tabs itself.
    const uint32_t common[] = {kOkButtonID, ID_PREVIOUS, ID_NEXT, ID_TITLE, kHelpButton};
    popup_look::ShowControls(*this, common);
    popup_look::ShowControls(*this, {pIDs, nCount});
    // The arrows stand idle without a list behind to step through.
    for (uint32_t dwID : {ID_PREVIOUS, ID_NEXT})
        if (auto* pArrow = dynamic_cast<CXButton*>(FindControl(dwID)))
            pArrow->Enable(!m_Browse);
}

void CPopupClubDetails::ShowDetailsPage()
{
    BeginPage();
    // The panel holds the figures' widest row and stops short of the kits.
    m_pBackground->ShadeRect(8, 84, 334, 230, 2);
    popup_look::DrawLabels(m_pBackground, kLabelsDescription);
    // The home kit and the second kit.
    for (int nKit = 0; nKit < 2; ++nKit)
        CGameTitlebar::DrawIcon(m_pBackground, GetKitDesign(*m_pClub, nKit == 1), kKitIconX, 90 + 34 * nKit,
                                CGameTitlebar::GetKitColour(m_pClub->m_abyAttributes[2 * nKit]),
                                CGameTitlebar::GetKitColour(m_pClub->m_abyAttributes[2 * nKit + 1]), true);
    const auto label = [this](uint32_t dwID) { return dynamic_cast<CXStatic*>(FindControl(dwID)); };
    const CManagerDatabase* pManager = m_pClub->GetManager();
    if (CXStatic* p = label(ID_MANAGER)) {
        // A club without a manager gets a word in place of the name, and a null image, so that the
        // flag of a club shown earlier is not kept.
        p->SetText("%s", pManager ? pManager->GetShortName() : GetTableTextOrEmpty(kWordsSet, kNoManagerWord));
        p->SetAlignedImage(pManager ? PlayerRowIcons::NationFlag(pManager->m_byNationality) : nullptr, 2);
    }
    if (CXStatic* p = label(ID_DIVISION))
        p->SetText("%s", m_pClub->m_pDivision ? m_pClub->m_pDivision->GetName() : "");
    if (CXStatic* p = label(ID_EXPECTATION))
        p->SetText("%s", GetTableTextOrEmpty(kTargetSet, m_pClub->m_byTargetKind));
    CGroundDatabase* pGround = m_pClub->GetGround();
    if (CXStatic* p = label(ID_GROUND))
        p->SetText("%s", pGround ? pGround->GetName() : "");
    if (CXStatic* p = label(ID_CAPACITY))
        p->SetText("%s", FormatThousands(pGround ? pGround->GetCapacity() : 0));
    SetMoneyText(label(ID_SQUAD_VALUE), m_pClub->m_nSquadValue, MONEY_AS_STORED);
    SetMoneyText(label(ID_YOUTH_VALUE), m_pClub->m_nYouthValue, MONEY_AS_STORED);
    // The start data holds a ground's capacity only; a new game builds it out
    // into stands, facilities and features as it starts, a ground built
    // already excepted. While the clubs are chosen the ground shown is built
    // now, so that its worth is the one the game then plays with.
    if (pGround && pGround->GetComponentCount() == 0) {
        // This changes the club's own ground and not a copy. A ground that has components skips
        // it, so it keeps its form when the club is shown again.
        pGround->GenerateGroundStadiums();
        pGround->GenerateGroundFacilities();
    }
    // Counted again after the building, since a ground that is missing or still has no components
    // shows dashes in place of the three totals.
    const bool bBuiltOut = pGround && pGround->GetComponentCount() > 0;
    for (int i = 0; i < 3; ++i) {
        CXStatic* pValue = label(ID_FIRST_GROUND_VALUE + static_cast<uint32_t>(i));
        if (bBuiltOut)
            SetMoneyText(pValue, pGround->GetTotal(i), MONEY_AS_STORED);
        else if (pValue)
            pValue->SetText("%s", "-");
    }
    const uint32_t ids[] = {ID_MANAGER,    ID_DIVISION,          ID_EXPECTATION,           ID_GROUND,
                            ID_CAPACITY,   ID_SQUAD_VALUE,       ID_YOUTH_VALUE,           ID_FIRST_GROUND_VALUE,
                            ID_FIRST_GROUND_VALUE + 1, ID_FIRST_GROUND_VALUE + 2};
    EndPage(ids, std::size(ids));
}

void CPopupClubDetails::ShowSquadPage()
{
    BeginPage();
    if (CXSurface* pTabs = SharedFace("btnPTab.bmp")) {
        // Each caption sits 33 pixels above its list, at 57 for the squad and 225 for the youths.
        // The row of zeros ends the table.
        const CAPTIONTAB tabs[] = {{2, 0, 0, 8, kSquadRect.top - kRowHeight - 17, 200},
                                   {2, 1, 0, 8, kYouthRect.top - kRowHeight - 17, 200},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionTabs, tabs);
    }
    for (uint32_t dwID : {ID_SQUAD_LIST, ID_YOUTH_LIST}) {
        const plat::Rect& rc = dwID == ID_SQUAD_LIST ? kSquadRect : kYouthRect;
        if (CXListBox* pList = List(dwID))
            pList->SetUpColumns(rc.left, rc.top, rc.right, rc.bottom, kColumns, false, false, rc.bottom - rc.top, false);
        // The lists are refilled at every visit, which also takes in a filter or a club changed
        // while the details page was on view.
        FillList(dwID);
    }
    const uint32_t ids[] = {ID_SQUAD_LIST, ID_YOUTH_LIST, ID_SQUAD_FILTER, ID_YOUTH_FILTER, 901, 902};
    EndPage(ids, std::size(ids));
}

bool CPopupClubDetails::Passes(uint8_t byNationality, uint8_t byPosition, uint32_t dwMask) const
{
    // A person must match on both nationality and position. For position 2 the mask needs
    // FILTER_FIRST_POSITION shifted left by 2; positions above 3 never pass, and a mask with
    // neither nationality bit lets nobody through.
    const bool bHome = byNationality == HumanNationality();
    if (!((bHome && (dwMask & FILTER_OWN_NATIONALITY)) || (!bHome && (dwMask & FILTER_OTHER_NATIONALITY))))
        return false;
    return byPosition <= 3 && (dwMask & (FILTER_FIRST_POSITION << byPosition));
}

void CPopupClubDetails::FillList(uint32_t dwList)
{
    CXListBox* pList = List(dwList);
    if (!pList || !m_pClub)
        return;
    pList->StartRefill();
    const uint32_t dwMask = GetFilter(dwList);
    // Adds one row if the person passes the filter; the tab-separated fields follow the order of
    // kColumns. Position and role go into columns aligned as hidden, where their numbers are there
    // to sort by.
    auto addRow = [&](const CPersonDatabase& person, const CPlayerDatabase* pPlayer, uint32_t dwValue) {
        if (!Passes(person.m_byNationality, person.m_byPosition, dwMask))
            return;
        const std::string value = FormatMoney(dwValue, 0, 0, MONEY_AS_STORED, 0, 1);
        const int nRow = pList->AddString(kRowColour, "%s\t%d\t%d\t%d\t%d\t%s", person.GetShortName(), person.m_byPosition,
                                          person.m_byRole, person.GetAge(), person.GetRatingForPosition(person.m_byRole),
                                          value.c_str());
        if (nRow < 0)
            return;
        pList->SetItemData(nRow, person.m_idPerson);
        m_RowIcons.Add(*pList, nRow, person, pPlayer, 0, kPositionColumn);
    };
    if (dwList == ID_SQUAD_LIST) {
        for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (pPlayer)
                addRow(*pPlayer, pPlayer, pPlayer->m_dwValue);
    } else {
        // Youths are not CPlayerDatabase objects, so the row icons get a null player for them.
        for (const CYouthDatabase* pYouth : m_pClub->m_lstYouths.Items<CYouthDatabase>())
            if (pYouth)
                addRow(*pYouth, nullptr, pYouth->m_dwValue);
    }
    // Sorting comes before the selection, so that the row chosen is the one at the top afterwards.
    // An empty list gets no selection.
    pList->Sort(kPositionColumn, true, LISTSORT_NUMBER, 0);
    if (pList->GetCount() > 0)
        pList->SetSelection(0);
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

void CPopupClubDetails::SetFilter(uint32_t dwList, uint32_t dwMask)
{
    if (dwList != ID_SQUAD_LIST && dwList != ID_YOUTH_LIST)
        return;
    // Slot 0 is the squad's mask and slot 1 the youths'; bits outside FILTER_ALL are dropped. On
    // the details page storing it is enough, because ShowSquadPage fills both lists anew.
    m_adwFilter[dwList == ID_YOUTH_LIST ? 1 : 0] = dwMask & FILTER_ALL;
    if (m_dwPage == ID_PAGE_SQUAD)
        FillList(dwList);
}

// ---- input ----

void CPopupClubDetails::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    switch (dwID) {
    case ID_PAGE_DETAILS:
    case ID_PAGE_SQUAD:
        SelectPage(dwID);
        break;
    case kOkButtonID:
        if (IsOnStack()) {
            m_dwResultID = kOkButtonID;
            Close();
        }
        break;
    case ID_PREVIOUS:
    case ID_NEXT:
        // Past either end the popup stays on the club it shows.
        if (CClubDatabase* pClub = m_Browse ? m_Browse(dwID == ID_NEXT) : nullptr; pClub && pClub != m_pClub) {
            // Page and filters stay as they are, so the next club is seen through the same masks.
            m_pClub = pClub;
            SelectPage(m_dwPage);
        }
        break;
    case ID_SQUAD_FILTER:
    case ID_YOUTH_FILTER: {
        const uint32_t dwList = dwID == ID_SQUAD_FILTER ? ID_SQUAD_LIST : ID_YOUTH_LIST;
        // Both lists share one filter popup, so the list that asked is noted here until
        // OnEndPopup.
        m_dwFilterList = dwList;
        GetListFilterPopup().ShowBesideControl(kFilterSet, FindControl(dwID), GetFilter(dwList));
        break;
    }
    default:
        break;
    }
}

void CPopupClubDetails::OnEndPopup(CXPopup* pPopup)
{
    CGamePopup::OnEndPopup(pPopup);
    if (pPopup != &GetListFilterPopup() || !m_dwFilterList)
        return;
    const uint32_t dwList = m_dwFilterList;
    // Cleared before the filter is applied, so a later end of the popup does not act on this list
    // again. An unchanged mask skips the refill, which would sort the list anew and move the
    // selection to the first row.
    m_dwFilterList = 0;
    if (GetListFilterPopup().GetMask() != GetFilter(dwList))
        SetFilter(dwList, GetListFilterPopup().GetMask());
}
