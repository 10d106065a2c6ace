/*
 * Drives a screen on which one of eight sponsor places is edited at a time. DoModeChange turns the
 * chosen button into a sponsor kind and a board slot, and the fill methods, MoveSponsor and
 * SwapSponsors all work on that pair. A drag runs from UserSlot24 through OnDragNotify to one of
 * those two, which change the sponsor manager and then refill the lists from it. Rows carry
 * indexes into a shared pointer table, and Holds checks a kept pointer against the manager before
 * it is used. Undo entries replay through the same methods with recording off.
 */
#include "screens/CClientFinanceSponsorAndAdvert.h"
#include "screens/HumanClub.h"

#include "screens/ScreenLook.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/money/CSponsorManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Screen = CClientFinanceSponsorAndAdvert;
// The undo history, the click handler and the message box handler are all given this one
// description, so they agree on which button and which question belong together.
const sponsor_parts::BottomButtons kBottomButtons{Screen::ID_AUTOMATIC,     Screen::ID_UNDO,
                                                  Screen::ID_UNDO_ALL,      Screen::MESSAGE_AUTOMATIC,
                                                  Screen::MESSAGE_UNDO_ALL, Screen::kDelegateSponsors};

constexpr int kCaptionSet = 54;
constexpr COLORREF kText = 0xFFFFFF;
constexpr COLORREF kBoardNameColour = plat::RGB(242, 242, 234);
constexpr COLORREF kFrame = 0x00FFFF;
constexpr COLORREF kDragCells = 0xB75200;
// The drag picture is filled with this colour, which is then made its transparent key, so nothing
// drawn on it may use the same colour.
constexpr COLORREF kKey = 0xFF00FF;
constexpr uint32_t kPrintButton = 1058;

// Same size and positions as the first two entries of kPlaceButtons, so that a click on a drawn
// shirt lands on its button; change both together.
constexpr int kShirtWidth = 128, kShirtHeight = 201;
constexpr int kHomeShirtX = 20, kAwayShirtX = 176, kShirtY = 30;
constexpr int kPlacesX = 30, kPlacesY = 264;
constexpr int kListLeft = 356, kListRight = 616;
// Span of all three lists, from the top of the running one to the bottom of the offers.
// DoModeChange restores this whole area.
constexpr int kListsTop = 60, kListsBottom = 470;
constexpr int kSignedTop = 140;
// 616 - 356 = 260, which is also the right edge of the last column in kColumns; the drag picture
// is made this wide.
constexpr int kRowWidth = kListRight - kListLeft;

struct PLACEBUTTON {
    uint32_t dwID;
    int x, y, nWidth, nHeight;
};
// The IDs run from 364 to 371 without a gap, and DoModeChange depends on it: it takes the board
// slot by subtracting ID_FIRST_BOARD, so 366 is slot 0 and 371 is slot 5. The rectangles are also
// what DrawModeFrame puts its frame around.
constexpr PLACEBUTTON kPlaceButtons[] = {
    {Screen::ID_MAIN, 20, 30, 128, 201},   {Screen::ID_SECOND, 176, 30, 128, 201},
    {Screen::ID_FIRST_BOARD, 39, 264, 100, 72}, {367, 158, 264, 132, 80},
    {368, 30, 351, 128, 62},               {369, 162, 351, 128, 62},
    {370, 30, 412, 132, 79},               {Screen::ID_LAST_BOARD, 177, 412, 98, 79},
};

// Logo, term, amount: the amount takes the room a million needs.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 136, .nTextMargin = 4},
    {.nLeft = 136, .nRight = 168, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 168, .nRight = 260, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT},
    LISTCOLUMN_END_ROW,
};

}  // namespace

// One screen object, built at the first call, serves every visit. That is why OnInitDialog resets
// the members and OnDestroy empties them instead of leaving it to the destructor.
CClientFinanceSponsorAndAdvert& GetFinanceSponsorAndAdvertScreen()
{
    static CClientFinanceSponsorAndAdvert s_Screen;
    return s_Screen;
}

CClientFinanceSponsorAndAdvert::CClientFinanceSponsorAndAdvert() : m_Undo(*this, kBottomButtons)
{
    m_wScreenID = SCREEN_FINANCE_SPONSORS;
}

// Defined here and not in the header, where CXSurface is only declared: the unique_ptr members
// need the full type to delete their surfaces.
CClientFinanceSponsorAndAdvert::~CClientFinanceSponsorAndAdvert() = default;

int CClientFinanceSponsorAndAdvert::PulseWidth(uint32_t dwMilliseconds)
{
    // The cast to int comes before the subtraction, so the steps below 3 turn negative instead of
    // wrapping. At 300 ms the step is 300 / 120 = 2, and |2 - 3| gives 1.
    return std::abs(static_cast<int>((dwMilliseconds / 120) % 6) - 3);
}

// ---- entry and exit ----

bool CClientFinanceSponsorAndAdvert::OnInitDialog()
{
    // Set before ConstructScreen, which takes the club's colours and shirts from it. Later calls
    // compare it with the loaded human to notice that another game has been loaded.
    m_pHuman = LoadedHuman();
    m_Undo.Forget();
    m_apRowSponsors.clear();
    m_nDragMode = 0;
    m_pDragSponsor = nullptr;
    m_dwModeButton = ID_MAIN;
    m_nEditMode = 0;
    m_nBoardSlot = 0;
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    // The pictures must be loaded before ConstructScreen runs, since it copies them into the
    // background once and leaves out a place or mark picture that is null.
    m_pShirts.reset(LoadMainArchiveBitmap("LShirts.bmp", true));
    m_pShirtMask.reset(LoadMainArchiveBitmap("mskLShrt.bmp", false));
    m_pPlaces.reset(LoadMainArchiveBitmap("mskProg.bmp", true));
    if (m_pPlaces)
        DrawSurfaceText(g_hSmallBoldFont, m_pPlaces.get(), kBoardNameDescription, kBoardNameColour);
    m_pSmallMark.reset(LoadMainArchiveBitmap("icnQMS.bmp", true));
    m_pLargeMark.reset(LoadMainArchiveBitmap("icnQML.bmp", true));
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();
    if (g_pTitlebar)
        g_pTitlebar->SetSelectors({});
    // Loaded before DoModeChange fills the lists below, because each row asks for its logo as it
    // is added.
    m_Logos.Load();
    m_pDragSurface = std::make_unique<CXSurface>();
    // If the surface cannot be made the pointer is dropped, and DrawDragImage then draws nothing;
    // dragging itself still works.
    if (!m_pDragSurface->Create(kRowWidth, kRowHeight, true, true))
        m_pDragSurface.reset();

    for (const PLACEBUTTON& place : kPlaceButtons)
        AddControlXYWH(XCONTROL_BUTTON, place.x, place.y, place.nWidth, place.nHeight, place.dwID, nullptr);
    AddBottomButton(ID_AUTOMATIC);
    AddBottomButton(ID_UNDO);
    AddBottomButton(ID_UNDO_ALL);
    // Made before the lists, because the offer list is handed its bar in SetUp.
    auto* pBar = AddScrollBar(10, 20, 24, 220, ID_SCROLLBAR);
    // The heights are whole rows of 34: one running row (60 to 94), three signed rows (140 to 242)
    // and five offers (300 to 470). FillSignedList later shrinks the signed list to one row for a
    // shirt.
    const struct {
        uint32_t dwID;
        int nTop, nBottom;
    } lists[] = {{ID_RUNNING, 60, 94}, {ID_SIGNED, kSignedTop, 242}, {ID_OFFERS, 300, 470}};
    for (const auto& list : lists) {
        auto* pList = static_cast<CXListBoxEx*>(
            AddControl(XCONTROL_LISTBOXEX, kListLeft, list.nTop, kListRight, list.nBottom, list.dwID, nullptr));
        if (!pList)
            continue;
        // Only the offers can outgrow their list, so only they get the scroll bar.
        CXScrollBar* pListBar = list.dwID == ID_OFFERS ? pBar : nullptr;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pListBar, true, nullptr, false, 0,
                     false, false, false);
        pList->SetUpColumns(kListLeft, list.nTop, kListRight, list.nBottom, kColumns, false, false,
                            list.nBottom - list.nTop, false);
        // The screen decides what a drop means; rows are never reordered.
        pList->m_bReportOnlyOutside = 1;
        pList->m_bReportOnlyInside = 1;
        pList->m_bDragWithin = 0;
        // The running sponsor can be neither dragged away nor dropped upon; the other two lists
        // both give and take rows.
        pList->m_bDragOut = list.dwID == ID_RUNNING ? 0 : 1;
        pList->m_bAcceptsDrops = list.dwID == ID_RUNNING ? 0 : 1;
    }
    // Shows every control, so the undo buttons and the automatic button get their own state only
    // after it.
    ShowAllControls(true);
    sponsor_parts::ShowUndoButtons(*this, kBottomButtons, false);
    // Fills the lists for the main sponsor without recording a step, so the history starts empty.
    DoModeChange(ID_MAIN, false);
    // If the places are already delegated, this fills the empty ones at once and refills the
    // lists.
    UpdateAutoButton(false);
    if (auto* pPrint = g_pNavigationBar ? dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(kPrintButton)) : nullptr) {
        pPrint->Enable(true);
        pPrint->Show(false, true);
    }
    return bResult;
}

void CClientFinanceSponsorAndAdvert::OnDestroy()
{
    // The base class goes first, while the logos given to the list rows still exist; m_Logos is
    // freed only further down.
    CGameClient::OnDestroy();
    // Every change already reached the sponsor manager; only the history goes.
    m_Undo.Forget();
    m_apRowSponsors.clear();
    m_nDragMode = 0;
    m_pDragSponsor = nullptr;
    m_Logos.Free();
    m_pShirts.reset();
    m_pShirtMask.reset();
    m_pPlaces.reset();
    m_pSmallMark.reset();
    m_pLargeMark.reset();
    m_pDragSurface.reset();
    // With no human, Sponsors returns null and Holds returns false, so a late call finds nothing
    // to act on.
    m_pHuman = nullptr;
}

// Paints everything that stays still into the screen's own background once. RestoreBackground
// later copies from it, so nothing that depends on the chosen place may be drawn here.
void CClientFinanceSponsorAndAdvert::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    if (!MakeOwnBackground())
        return;
    screen_look::ShadePanel(*this, 8, 26, 160, 234);
    screen_look::ShadePanel(*this, 164, 26, 316, 234);
    screen_look::ShadePanel(*this, 8, 260, 316, 502);
    const CClubDatabase* pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
    screen_look::DrawClubColourBoxes(pClub);
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // Each list's tab sits 17 pixels above the list: 43 for 60, 123 for 140 and 283 for 300.
        // The row of zeros ends the table.
        static const CAPTIONTAB kTabs[] = {
            {2, 0, 0, 8, 9, 152},
            {2, 1, 0, 164, 9, 152},
            {2, 2, 0, 8, 243, 308},
            {2, 3, 0, kListLeft, 43, 260},
            {2, 4, 0, kListLeft, 123, 260},
            {2, 5, 0, kListLeft, 283, 260},
            {0, 0, 0, 0, 0, 0},
        };
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, kTabs);
    }
    // The club's shirts, in their designs, carry the two sponsors; the board
    // picture the six board places.
    if (pClub) {
        // The first two attribute bytes colour the home shirt, the next two the away shirt.
        DrawShirt(m_pBackground, GetKitDesign(*pClub, false), kHomeShirtX, kShirtY,
                  CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]),
                  CGameTitlebar::GetKitColour(pClub->m_abyAttributes[1]));
        DrawShirt(m_pBackground, GetKitDesign(*pClub, true), kAwayShirtX, kShirtY,
                  CGameTitlebar::GetKitColour(pClub->m_abyAttributes[2]),
                  CGameTitlebar::GetKitColour(pClub->m_abyAttributes[3]));
    }
    if (m_pPlaces)
        CXSurface::BlitKeyed(m_pBackground, m_pPlaces.get(), kPlacesX, kPlacesY);
    // Drawn after the shirts because both marks lie on them: 87 falls within the home shirt's 20
    // to 148, and 221 within the away shirt's 176 to 304.
    if (m_pSmallMark)
        CXSurface::BlitKeyed(m_pBackground, m_pSmallMark.get(), 87, 60);
    if (m_pLargeMark)
        CXSurface::BlitKeyed(m_pBackground, m_pLargeMark.get(), 221, 94);
}

void CClientFinanceSponsorAndAdvert::DrawShirt(CXSurface* pTarget, int nPattern, int x, int y, COLORREF crFirst,
                                               COLORREF crSecond)
{
    DrawKitPicture(pTarget, m_pShirts.get(), m_pShirtMask.get(), nPattern, kShirtWidth, kShirtHeight, x, y, crFirst,
                   crSecond, true);
}

bool CClientFinanceSponsorAndAdvert::IsShowingCurrentHuman() const
{
    // A game loaded over the screen took the records it showed away.
    return m_pHuman && m_pHuman == LoadedHuman();
}

// The one way to the manager for the rest of the screen. Callers must expect null, for which the
// fill methods leave their lists empty and the changing methods do nothing.
CSponsorManager* CClientFinanceSponsorAndAdvert::Sponsors() const
{
    return IsShowingCurrentHuman() ? &m_pHuman->GetSponsors() : nullptr;
}

// Tells whether a pointer kept from earlier still stands for a sponsor of this human. It looks in
// the offers of every kind, the queues and running places of all boards, and the signed and
// running shirt sponsors. The pointer is only compared or handed to Find here, so callers ask this
// before they read the record.
bool CClientFinanceSponsorAndAdvert::Holds(const SPONSOR* pSponsor) const
{
    const CSponsorManager* pManager = Sponsors();
    if (!pManager || !pSponsor)
        return false;
    for (int t = 0; t < CSponsorManager::TYPES; ++t)
        if (pManager->GetOffers(t).Find(const_cast<SPONSOR*>(pSponsor)))
            return true;
    for (int s = 0; s < CSponsorManager::BOARD_SLOTS; ++s)
        if (pManager->GetBoardQueue(s).Find(const_cast<SPONSOR*>(pSponsor)) || pManager->GetCurrentBoard(s) == pSponsor)
            return true;
    return pSponsor == pManager->GetAcceptedKit() || pSponsor == pManager->GetAcceptedShirt() ||
           pSponsor == pManager->GetCurrentKit() || pSponsor == pManager->GetCurrentShirt();
}

// Gives null for any ID but the three lists, and OnClicked uses that to tell a click in a list
// from one on a button.
CXListBoxEx* CClientFinanceSponsorAndAdvert::GetList(uint32_t dwID) const
{
    if (dwID != ID_RUNNING && dwID != ID_SIGNED && dwID != ID_OFFERS)
        return nullptr;
    return dynamic_cast<CXListBoxEx*>(const_cast<CClientFinanceSponsorAndAdvert*>(this)->FindControl(dwID));
}

// Goes from the row to its item data, from there to an entry of m_apRowSponsors, and asks Holds
// last.
SPONSOR* CClientFinanceSponsorAndAdvert::GetRowSponsor(uint32_t dwList, int nRow) const
{
    const CXListBoxEx* pList = GetList(dwList);
    if (!pList || nRow < 0 || nRow >= pList->GetCount())
        return nullptr;
    // Kept signed and wide, so that a negative item value is refused by the test below instead of
    // turning into a large index.
    const int64_t nIndex = pList->GetItemData(nRow);
    if (nIndex < 0 || nIndex >= static_cast<int64_t>(m_apRowSponsors.size()))
        return nullptr;
    SPONSOR* pSponsor = m_apRowSponsors[static_cast<size_t>(nIndex)];
    return Holds(pSponsor) ? pSponsor : nullptr;
}

// ---- the place being edited and its three lists ----

void CClientFinanceSponsorAndAdvert::DoModeChange(uint32_t dwButton, bool bRecord)
{
    // Anything outside 364 to 371 is refused before the state changes, as the subtraction below
    // would give a slot that does not exist.
    if (dwButton < ID_MAIN || dwButton > ID_LAST_BOARD) {
        DebugLog(1, "[CClientFinanceSponsorAndAdvert::DoModeChange] Unhandled Mode Change");
        return;
    }
    // Looking at another place changes nothing the commercial manager does,
    // but an undo must come back to the place its change was made on.
    if (bRecord)
        PushUndo(UNDO_MODE, m_dwModeButton, nullptr, 0, 0, false);
    // Changed only after the undo entry was pushed, since that entry needs the previous button.
    m_dwModeButton = dwButton;
    m_nEditMode = dwButton == ID_MAIN ? SPONSORFOR_KIT : dwButton == ID_SECOND ? SPONSORFOR_SHIRT : SPONSORFOR_BOARD;
    // The shirts have no slot and use 0. Button 369, for example, gives 369 - 366 = slot 3.
    m_nBoardSlot = m_nEditMode == SPONSORFOR_BOARD ? static_cast<int>(dwButton - ID_FIRST_BOARD) : 0;
    // Clears the whole list area first, because the signed list changes its height between a shirt
    // and a board and would leave old rows behind.
    RestoreBackground(kListLeft, kListsTop, kListRight - kListLeft, kListsBottom - kListsTop);
    FillRunningList();
    FillSignedList();
    FillOfferList();
}

// Decides both the height of the signed list and when OnDragNotify treats it as full.
int CClientFinanceSponsorAndAdvert::SignedPlaces() const
{
    return m_nEditMode == SPONSORFOR_BOARD ? CSponsorManager::QUEUE_PLACES : 1;
}

// Hides the list while its rows are replaced. Every call needs a matching EndFill, or the list
// stays hidden.
void CClientFinanceSponsorAndAdvert::BeginFill(CXListBoxEx* pList)
{
    pList->Show(false, false);
    pList->StartRefill();
}

// Drops the selection, since a row number from before the refill may now mean another sponsor, and
// shows the list only once its rows and scroll bar are settled.
void CClientFinanceSponsorAndAdvert::EndFill(CXListBoxEx* pList)
{
    pList->SetSelection(-1);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    pList->Redraw();
    pList->Show(true, true);
}

// Shows one row or none. Without a manager the list is still emptied and shown, so no rows of an
// earlier state remain.
void CClientFinanceSponsorAndAdvert::FillRunningList()
{
    CXListBoxEx* pList = GetList(ID_RUNNING);
    const CSponsorManager* pManager = Sponsors();
    if (!pList)
        return;
    BeginFill(pList);
    if (pManager) {
        const SPONSOR* pRunning = m_nEditMode == SPONSORFOR_KIT     ? pManager->GetCurrentKit()
                                  : m_nEditMode == SPONSORFOR_SHIRT ? pManager->GetCurrentShirt()
                                                                    : pManager->GetCurrentBoard(m_nBoardSlot);
        if (pRunning)
            AddSponsorRow(pList, const_cast<SPONSOR*>(pRunning));
    }
    EndFill(pList);
}

void CClientFinanceSponsorAndAdvert::FillSignedList()
{
    CXListBoxEx* pList = GetList(ID_SIGNED);
    const CSponsorManager* pManager = Sponsors();
    if (!pList)
        return;
    // The list must still have its old size when the background is restored beneath it. Going from
    // a board to a shirt it shrinks from 102 pixels to 34, and only the old size covers the two
    // rows that vanish.
    BeginFill(pList);
    // One row for a shirt's sponsor, the three waiting places of a board.
    RestoreBackground(pList->m_nLeft, pList->m_nTop, pList->Width(), pList->Height());
    pList->Move(kListLeft, kSignedTop, kRowWidth, kRowHeight * SignedPlaces(), false);
    if (pManager) {
        if (m_nEditMode == SPONSORFOR_BOARD) {
            for (SPONSOR* pSponsor : pManager->GetBoardQueue(m_nBoardSlot).Items<SPONSOR>())
                AddSponsorRow(pList, pSponsor);
        }
        else if (const SPONSOR* pSigned =
                     m_nEditMode == SPONSORFOR_KIT ? pManager->GetAcceptedKit() : pManager->GetAcceptedShirt())
            AddSponsorRow(pList, const_cast<SPONSOR*>(pSigned));
    }
    EndFill(pList);
}

void CClientFinanceSponsorAndAdvert::FillOfferList()
{
    CXListBoxEx* pList = GetList(ID_OFFERS);
    const CSponsorManager* pManager = Sponsors();
    if (!pList)
        return;
    // Read before the refill replaces the rows, then limited to the new length. With 7 offers, 5
    // rows to a view and row 4 on top, the list returns to row 2; with fewer offers than a view it
    // returns to row 0.
    const int nFirst = pList->GetFirstVisible();
    BeginFill(pList);
    if (pManager)
        for (SPONSOR* pSponsor : pManager->GetOffers(m_nEditMode).Items<SPONSOR>())
            AddSponsorRow(pList, pSponsor);
    // The offers stay where the player had scrolled them.
    pList->Scroll(LISTSCROLL_TO_ROW, std::min(nFirst, std::max(0, pList->GetCount() - pList->RowsPerView())));
    EndFill(pList);
}

// The first cell stays empty because the logo is placed there as a graphic; the tabs separate the
// columns of kColumns.
void CClientFinanceSponsorAndAdvert::AddSponsorRow(CXListBoxEx* pList, SPONSOR* pSponsor)
{
    const int nRow = pList->AddString(kText, "%s\t%d\t%s", "", pSponsor->nTerm,
                                      FormatMoney(pSponsor->dwAmount, 0, 0, MONEY_AS_STORED, 0, 1));
    if (nRow >= 0)
        SetRowSponsor(pList, nRow, pSponsor);
}

// Ties a row to its sponsor. The table only grows while the screen is open and a sponsor already
// in it keeps its entry, so repeated refills neither lengthen it for the same sponsors nor change
// an index.
void CClientFinanceSponsorAndAdvert::SetRowSponsor(CXListBoxEx* pList, int nRow, SPONSOR* pSponsor)
{
    auto it = std::find(m_apRowSponsors.begin(), m_apRowSponsors.end(), pSponsor);
    if (it == m_apRowSponsors.end())
        it = m_apRowSponsors.insert(m_apRowSponsors.end(), pSponsor);
    pList->SetItemData(nRow, static_cast<uint32_t>(it - m_apRowSponsors.begin()));
    pList->RemoveRowGraphics(nRow);
    // A sponsor without a logo picture still gets its row, with term and amount only.
    if (CXAnimation* pLogo = m_Logos.Get(pSponsor->byId))
        pList->AddAlignedColumnGraphic(nRow, pLogo, LISTALIGN_CENTRED, 0, true);
}

// ---- changes and their undo ----

void CClientFinanceSponsorAndAdvert::MoveSponsor(uint32_t dwSource, uint32_t dwTarget, SPONSOR* pSponsor, bool bRecord)
{
    CSponsorManager* pManager = Sponsors();
    // Also guards the undo: if the manager has dropped the sponsor since the step was recorded,
    // the step does nothing.
    if (!pManager || !Holds(pSponsor) || !GetList(dwSource) || !GetList(dwTarget))
        return;
    // Recorded with the two lists in the order of the drag; UndoLast passes them the other way
    // round. The entry does not hold the place, which UndoLast gets right by undoing the mode
    // changes in between.
    if (bRecord)
        PushUndo(UNDO_MOVE, 0, pSponsor, dwSource, dwTarget, true);
    // The source alone decides: a row from the offers is signed, any other is cancelled.
    if (dwSource == ID_OFFERS)
        pManager->AcceptSponsorOffer(pSponsor, m_nEditMode, m_nBoardSlot);
    else
        pManager->CancelSponsor(pSponsor, m_nEditMode, m_nBoardSlot);
    // The lists show what the manager now holds.
    FillSignedList();
    FillOfferList();
}

// Takes rows and not sponsors, because the same two rows describe the swap in both directions:
// swapping them once more puts each sponsor back.
void CClientFinanceSponsorAndAdvert::SwapSponsors(uint32_t dwFirst, uint32_t dwSecond, int nFirstRow, int nSecondRow,
                                                  bool bRecord)
{
    CSponsorManager* pManager = Sponsors();
    SPONSOR* pFirst = GetRowSponsor(dwFirst, nFirstRow);
    SPONSOR* pSecond = GetRowSponsor(dwSecond, nSecondRow);
    // Rows that no longer resolve to two different sponsors held by the manager leave everything
    // as it was.
    if (!pManager || !pFirst || !pSecond || pFirst == pSecond)
        return;
    // Both rows share one value, the first in the upper 16 bits: rows 2 and 1 become 0x00020001.
    // UndoLast splits it the same way.
    if (bRecord)
        PushUndo(UNDO_SWAP, static_cast<uint32_t>(nFirstRow) << 16 | static_cast<uint32_t>(nSecondRow & 0xFFFF),
                 nullptr, dwFirst, dwSecond, true);
    // The two take each other's place, each in the other's row.
    pManager->ReplaceSponsor(m_nEditMode, m_nBoardSlot, pFirst, pSecond);
    FillSignedList();
    FillOfferList();
}

// A change made by hand also takes the places out of the commercial manager's care, through
// bAutoOff; merely looking at another place does not.
void CClientFinanceSponsorAndAdvert::PushUndo(uint8_t byKind, uint32_t dwValue, SPONSOR* pSponsor, uint32_t dwFirst,
                                              uint32_t dwSecond, bool bAutoOff)
{
    m_Undo.Record({byKind, dwValue, pSponsor, dwFirst, dwSecond});
    if (bAutoOff)
        UpdateAutoButton(true);
}

// Reverses the newest step by calling the ordinary method with bRecord false. Recording here would
// add an entry for each one taken, and UndoAll would never come to an end.
void CClientFinanceSponsorAndAdvert::UndoLast()
{
    const std::optional<UNDOENTRY> last = m_Undo.TakeLast();
    if (!last)
        return;
    const UNDOENTRY& entry = *last;
    switch (entry.byKind) {
    case UNDO_MODE:
        DoModeChange(entry.dwValue, false);
        break;
    case UNDO_MOVE:
        // The lists trade roles: a move from the offers to the signed rows is undone as a move
        // from the signed rows to the offers.
        MoveSponsor(entry.dwSecond, entry.dwFirst, entry.pSponsor, false);
        break;
    case UNDO_SWAP:
        SwapSponsors(entry.dwFirst, entry.dwSecond, static_cast<int>(entry.dwValue >> 16),
                     static_cast<int>(entry.dwValue & 0xFFFF), false);
        break;
    default:
        break;
    }
}

// Goes strictly from the newest step back, since each step counts on the place and the rows that
// the steps before it left.
void CClientFinanceSponsorAndAdvert::UndoAll()
{
    while (!m_Undo.IsEmpty())
        UndoLast();
}

void CClientFinanceSponsorAndAdvert::UpdateAutoButton(bool bTurnOff)
{
    if (!IsShowingCurrentHuman())
        return;
    // Cleared before it is read below, so turning it off always leads to the branch that offers
    // the automatic button again.
    if (bTurnOff)
        m_pHuman->SetDelegation(kDelegateSponsors, 0);
    if (m_pHuman->GetDelegation(kDelegateSponsors) == 0)
        sponsor_parts::ShowButton(*this, ID_AUTOMATIC, sponsor_parts::HasCommercialManager(m_pHuman->GetClub()));
    else {
        m_pHuman->GetSponsors().FillEmptySponsorPlaces();
        // The recorded steps describe rows and sponsors from before the places were filled, so
        // they are dropped; the lists are then refilled without a new entry.
        m_Undo.Clear();
        DoModeChange(m_dwModeButton, false);
        sponsor_parts::ShowButton(*this, ID_AUTOMATIC, false);
    }
    m_pHuman->GetNotices().ClearResolvedNotices();
}

// ---- the mouse ----

void CClientFinanceSponsorAndAdvert::UserSlot24(uint32_t dwID, uint32_t x, uint32_t y)
{
    // A list reports the mouse while one of its rows is dragged.
    if (m_nDragMode == 0 && (dwID == ID_SIGNED || dwID == ID_OFFERS)) {
        // Runs only for the first report of a drag. Once the mode is 1 the sponsor stays fixed,
        // while later reports just move the picture.
        const CXListBoxEx* pList = GetList(dwID);
        m_pDragSponsor = pList ? GetRowSponsor(dwID, pList->SourceRow()) : nullptr;
        // A row without a valid sponsor leaves the mode at 0, so no picture is drawn.
        m_nDragMode = m_pDragSponsor ? 1 : 0;
    }
    m_nMouseX = static_cast<int>(x);
    m_nMouseY = static_cast<int>(y);
}

// Keeps the position current, as UserSlot24 does for reports from a list; OnPaint places the drag
// picture by it.
void CClientFinanceSponsorAndAdvert::OnMouseMove(uint32_t flags, int x, int y)
{
    m_nMouseX = x;
    m_nMouseY = y;
    CGameClient::OnMouseMove(flags, x, y);
}

void CClientFinanceSponsorAndAdvert::OnLButtonUp(uint32_t flags, int x, int y)
{
    // A drop onto a list reaches the screen through OnDragNotify meanwhile.
    CGameClient::OnLButtonUp(flags, x, y);
    if (m_nDragMode != 0 && m_nDragMode != 1)
        DebugLog(1, "[CClientFinanceSponsorAndAdvert::OnLButtonUp] Unknown Drag Mode!");
    // Ends a drag that was let go away from the lists too, for which OnDragNotify has nothing to
    // move.
    m_nDragMode = 0;
}

// Turns a drop into a move or a swap. A drop on an existing row of the other list swaps the two
// sponsors, one past its rows moves the sponsor over; drops within a list or involving the running
// one are ignored.
void CClientFinanceSponsorAndAdvert::OnDragNotify(uint32_t dwSourceID, uint32_t dwTargetID, uint32_t dwTargetRow,
                                                  uint32_t dwSourceRow)
{
    // Cleared before any of the tests, so the drag is over even when the drop is refused.
    m_nDragMode = 0;
    const bool bBetweenLists = (dwSourceID == ID_SIGNED && dwTargetID == ID_OFFERS) ||
                               (dwSourceID == ID_OFFERS && dwTargetID == ID_SIGNED);
    const CXListBoxEx* pTarget = GetList(dwTargetID);
    const int nSourceRow = static_cast<int>(dwSourceRow);
    SPONSOR* pSponsor = GetRowSponsor(dwSourceID, nSourceRow);
    if (!bBetweenLists || !pTarget || !pSponsor)
        return;
    // As a signed number, a row of 0xFFFFFFFF becomes -1 and counts as no row. With one shirt
    // sponsor signed, an offer dropped there goes to row 1 - 1 = 0 and is swapped; on a board with
    // two of three places taken it is added.
    int nRow = static_cast<int>(dwTargetRow);
    const int nCount = pTarget->GetCount();
    // A full signed place takes no one more: the drop lands on its last row.
    if (dwTargetID == ID_SIGNED && nCount >= SignedPlaces() && (nRow < 0 || nRow >= nCount))
        nRow = nCount - 1;
    if (nRow < 0 || nRow >= nCount)
        MoveSponsor(dwSourceID, dwTargetID, pSponsor, true);
    else
        SwapSponsors(dwSourceID, dwTargetID, nSourceRow, nRow, true);
}

void CClientFinanceSponsorAndAdvert::OnClicked(uint32_t dwID)
{
    if (const CXListBoxEx* pList = GetList(dwID))
        m_pDragSponsor = GetRowSponsor(dwID, pList->GetSelection());
    else if (dwID >= ID_MAIN && dwID <= ID_LAST_BOARD)
        DoModeChange(dwID, true);
    else
        sponsor_parts::OnBottomButton(dwID, kBottomButtons, [this] { UndoLast(); });
    // Passed on to the base class whichever branch was taken.
    CGameClient::OnClicked(dwID);
}

void CClientFinanceSponsorAndAdvert::OnEndMessageBoxPopup()
{
    CGameClient::OnEndMessageBoxPopup();
    // If another game is loaded by now, the answer is dropped, as it would otherwise change a
    // human this screen no longer shows.
    if (IsShowingCurrentHuman())
        sponsor_parts::AnswerQuestion(
            *m_pHuman, kBottomButtons, [this] { UpdateAutoButton(false); }, [this] { UndoAll(); });
}

// ---- painting ----

void CClientFinanceSponsorAndAdvert::OnPaint()
{
    // The base class paints the controls first, so that the frame and the drag picture lie over
    // them.
    CGameClient::OnPaint();
    if (!IsShowingCurrentHuman())
        return;
    if (m_nEditMode < 0 || m_nEditMode > SPONSORFOR_BOARD) {
        DebugLog(1, "[CClientFinanceSponsorAndAdvert::OnPaint] Unknown Editing Mode!");
        return;
    }
    DrawModeFrame();
    // The offset puts the picture a little right of and below the mouse position.
    if (m_nDragMode == 1)
        DrawDragImage(m_nMouseX + 2, m_nMouseY + 16);
    else if (m_nDragMode != 0)
        DebugLog(1, "[CClientFinanceSponsorAndAdvert::OnPaint] Unknown Drag Mode!");
}

// Marks the chosen place with four corner strokes that move in and out with the clock, so the
// movement needs no state of its own and shows as often as the screen is painted.
void CClientFinanceSponsorAndAdvert::DrawModeFrame()
{
    CXSurface* pScreen = GetScreenSurface();
    const CXControl* pButton = FindControl(m_dwModeButton);
    if (!pScreen || !pScreen->m_pSurface || !pButton)
        return;
    const int d = PulseWidth(plat::milliseconds());
    // For the main sponsor at 20, 30 with 128 by 201 pixels and d = 3, the corners lie at 15, 25
    // and 152, 235 within the screen.
    const int nLeft = m_nLeft + pButton->m_nLeft - d - 2, nTop = m_nTop + pButton->m_nTop - d - 2;
    const int nRight = m_nLeft + pButton->m_nLeft + pButton->Width() + d + 1;
    const int nBottom = m_nTop + pButton->m_nTop + pButton->Height() + d + 1;
    plat::DeviceContext* pDC = pScreen->m_pSurface->getDC();
    // Two short strokes at each corner.
    for (const int x : {nLeft, nRight})
        for (const int y : {nTop, nBottom}) {
            // The strokes point inwards: to the right from the left edge, to the left from the
            // right one, and likewise from top and bottom.
            const int dx = x == nLeft ? 4 : -4, dy = y == nTop ? 4 : -4;
            DrawLine(pDC, x, y, x + dx, y, kFrame, 2, plat::PS_SOLID);
            DrawLine(pDC, x, y, x, y + dy, kFrame, 2, plat::PS_SOLID);
        }
    // Every getDC needs this release; the early return above happens before the context is taken.
    pScreen->m_pSurface->releaseDC(pDC);
}

// Builds a copy of the dragged row on its own surface and lays it over the screen. It is built
// anew at each call, from the record as it is now.
void CClientFinanceSponsorAndAdvert::DrawDragImage(int x, int y)
{
    CXSurface* pScreen = GetScreenSurface();
    // Holds comes last and is asked at every paint, because the sponsor may have left the manager
    // since the drag began.
    if (!pScreen || !m_pDragSurface || !m_pDragSurface->m_pSurface || !Holds(m_pDragSponsor))
        return;
    m_pDragSurface->Fill(kKey);
    plat::DeviceContext* pDC = m_pDragSurface->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallFont);
    pDC->setTextColor(kText);
    const char* const apszCells[] = {"", nullptr, nullptr};
    char szTerm[16];
    std::snprintf(szTerm, sizeof szTerm, "%d", m_pDragSponsor->nTerm);
    // Copied into a string, so the amount stays valid for the whole loop.
    const std::string amount = FormatMoney(m_pDragSponsor->dwAmount, 0, 0, MONEY_AS_STORED, 0, 1);
    // Uses the columns of the lists, so the copy lines up with the row it came from. The term, for
    // example, gets the room from 136 + 4 = 140 to 168 - 4 = 164.
    for (int c = 0; kColumns[c].nLeft != LISTCOLUMN_END; ++c) {
        const LISTCOLUMN& column = kColumns[c];
        DrawColourBox(pDC, column.nLeft, 0, column.nRight - 1, kRowHeight - 1, kDragCells, false);
        const char* pszText = c == 0 ? apszCells[0] : c == 1 ? szTerm : amount.c_str();
        plat::Rect rc{column.nLeft + column.nTextMargin, 0, column.nRight - column.nTextMargin, kRowHeight};
        pDC->drawText(pszText, -1, &rc, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    m_pDragSurface->m_pSurface->releaseDC(pDC);
    // Drawn after the cells, which would cover it, and after the context is released.
    m_Logos.DrawKeyed(m_pDragSurface.get(), m_pDragSponsor->byId, 4, 1);
    // The key must be given in the surface's own pixel format, so the colour is converted by the
    // surface first.
    m_pDragSurface->m_pSurface->setColorKey(static_cast<uint16_t>(m_pDragSurface->ColorMatch(kKey)));
    // The mouse can be near an edge of the screen, so the picture is clipped there.
    sponsor_parts::BlitKeyedClipped(pScreen, m_pDragSurface.get(), 0, 0, kRowWidth, kRowHeight, m_nLeft + x,
                                    m_nTop + y);
}
