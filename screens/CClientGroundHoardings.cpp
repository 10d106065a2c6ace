/*
 * Lets the human sell and arrange the advertising boards round his pitch. m_aPlaces is a working
 * copy of the manager's places: it is read in, changed, and written back whole, while the counts
 * of placed boards are changed directly in the manager's advertiser records. Those records are
 * reached through m_apAdvertiser, a table by id that is rebuilt before use because a passing day
 * may drop records. Mouse events set a drag mode, and the release of the button turns it into
 * PlaceBoard or RemoveBoard, which record an undo step, write back and redraw. The plan is drawn
 * into the screen's own background, not at each paint.
 */
#include "screens/CClientGroundHoardings.h"
#include "screens/HumanClub.h"

#include "screens/FinanceScreenLook.h"
#include "screens/ScreenLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/CBinaryFile.h"
#include "common/CDate.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>

namespace {

using Screen = CClientGroundHoardings;
// Ties the three buttons, their two questions and the delegation number together, so that the
// shared sponsor code can serve this screen. The undo history and the button and answer handlers
// use the same set.
const sponsor_parts::BottomButtons kBottomButtons{Screen::ID_AUTOMATIC,     Screen::ID_UNDO,
                                                  Screen::ID_UNDO_ALL,      Screen::MESSAGE_AUTOMATIC,
                                                  Screen::MESSAGE_UNDO_ALL, Screen::kDelegateHoardings};

constexpr int kCaptionSet = 55;
constexpr int kMonthSet = 130;
// Weeks between two month names on the graph, so that they never touch.
constexpr int kLabelGap = 6;
// Both lists are 170 high (50 to 220), so exactly five rows of 34 fit.
constexpr int kRowHeight = 34;
constexpr COLORREF kText = 0xFFFFFF;
constexpr COLORREF kAxisColour = 0xFFFFFF;
constexpr COLORREF kIncomeColour = 0x2121FF, kBoardsColour = 0xFF294A;
constexpr COLORREF kPlaceFrame = 0x303030;
constexpr COLORREF kChosenOutline = 0x00FFFF, kOtherOutline = 0x0000FF;
// Fills the plan's surface before drawing. What is still in this colour afterwards, such as the
// four corners, lets the background through, so nothing on the plan may be drawn in it.
constexpr COLORREF kKey = 0xFF00FF;
constexpr float kPlanBlend = 0.7f;
constexpr int kPitchWidth = 200, kPitchHeight = 150;
constexpr int kGraphLeft = 45, kGraphTop = 250, kGraphRight = 285, kGraphBottom = 450;
constexpr int kAdvertisersLeft = 315, kAdvertisersTop = 50, kAdvertisersRight = 615, kAdvertisersBottom = 220;
constexpr int kContractsLeft = 8, kContractsTop = 50, kContractsRight = 293, kContractsBottom = 220;

// The places of each direction: where the first lies on the plan, the step
// to the next, how many, and the size of one.
struct ROW {
    // Places are numbered through all four rows without gaps, so a place number less nFirst is its
    // index in the row.
    int nFirst;
    int nCount;
    // Relative to the plan's top left corner, not to the screen; PlaceRect adds kPlanX and kPlanY.
    int x, y, dx, dy, nWidth, nHeight;
};
// The index is the direction: 0 left end, 1 right end, 2 bottom side, 3 top side. Code that asks
// for a direction below 2 relies on the ends coming first. The rows start 20 in from the corners,
// which therefore belong to no place.
constexpr ROW kRows[4] = {
    {0, CHoardingsManager::SHORT_ROW, 0, 20, 0, 18, 20, 18},
    {CHoardingsManager::SHORT_ROW, CHoardingsManager::SHORT_ROW, 260, 20, 0, 18, 20, 18},
    {2 * CHoardingsManager::SHORT_ROW, CHoardingsManager::LONG_ROW, 20, 182, 20, 0, 20, 20},
    {2 * CHoardingsManager::SHORT_ROW + CHoardingsManager::LONG_ROW, CHoardingsManager::LONG_ROW, 20, 0, 20, 0, 20, 20},
};

// Logo, weeks, amount a week, boards wanted, boards placed.
const LISTCOLUMN kAdvertiserColumns[] = {
    {.nLeft = 0, .nRight = 136, .nTextMargin = 4},
    {.nLeft = 136, .nRight = 164, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 164, .nRight = 236, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 236, .nRight = 266, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 266, .nRight = 296, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT},
    LISTCOLUMN_END_ROW,
};
// Logo, end of the contract, amount a week, boards.
const LISTCOLUMN kContractColumns[] = {
    {.nLeft = 0, .nRight = 136, .nTextMargin = 4},
    {.nLeft = 136, .nRight = 196, .nTextMargin = 2, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 196, .nRight = 256, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 256, .nRight = 285, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT},
    LISTCOLUMN_END_ROW,
};

// Right and bottom edges are outside, so a point on the border of two neighbouring places belongs
// to just one of them.
bool Inside(const plat::Rect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

}  // namespace

// The one screen object lives from the first call to the end of the program. Its members therefore
// outlast a visit, which is why OnInitDialog resets them.
CClientGroundHoardings& GetGroundHoardingsScreen()
{
    static CClientGroundHoardings s_Screen;
    return s_Screen;
}

CClientGroundHoardings::CClientGroundHoardings() : m_Undo(*this, kBottomButtons)
{
    m_wScreenID = SCREEN_GROUND_HOARDINGS;
}

// Defined here rather than in the header, which merely forward-declares CXSurface: destroying the
// unique_ptr to the pitch needs the full type.
CClientGroundHoardings::~CClientGroundHoardings() = default;

// ---- the places on the plan ----

int CClientGroundHoardings::PlaceDirection(int nPlace)
{
    // The ranges in kRows do not overlap, so the first match is the right one. A number outside
    // all of them gives -1, which PlaceIndex and PlaceRect turn into -1 and an empty rectangle.
    for (int d = 0; d < 4; ++d)
        if (nPlace >= kRows[d].nFirst && nPlace < kRows[d].nFirst + kRows[d].nCount)
            return d;
    return -1;
}

int CClientGroundHoardings::PlaceIndex(int nPlace)
{
    const int d = PlaceDirection(nPlace);
    return d < 0 ? -1 : nPlace - kRows[d].nFirst;
}

plat::Rect CClientGroundHoardings::PlaceRect(int nPlace)
{
    const int d = PlaceDirection(nPlace);
    if (d < 0)
        return {0, 0, 0, 0};
    const ROW& row = kRows[d];
    const int i = nPlace - row.nFirst;
    // Place 2 is the third of the left end: x = 344 + 0 + 2 * 0 = 344 and y = 260 + 20 + 2 * 18 =
    // 316, giving the rectangle 344, 316 to 364, 334.
    const int x = kPlanX + row.x + i * row.dx, y = kPlanY + row.y + i * row.dy;
    return {x, y, x + row.nWidth, y + row.nHeight};
}

// The ring is the 20 wide band along the plan's edge, corners included. A point can thus be in the
// ring and still hit no place, and the pitch in the middle counts as outside the ring.
bool CClientGroundHoardings::InRing(int x, int y)
{
    const plat::Rect rcOuter{kPlanX, kPlanY, kPlanX + kPlanWidth, kPlanY + kPlanHeight};
    const plat::Rect rcInner{kPlanX + 20, kPlanY + 20, kPlanX + kPlanWidth - 20, kPlanY + kPlanHeight - 20};
    return Inside(rcOuter, x, y) && !Inside(rcInner, x, y);
}

int CClientGroundHoardings::HitTestPlace(int x, int y)
{
    if (!InRing(x, y))
        return -1;
    // The long sides first, top before bottom, then the ends, left before right.
    for (int i = 0; i < CHoardingsManager::LONG_ROW; ++i)
        for (int d : {3, 2})
            if (Inside(PlaceRect(kRows[d].nFirst + i), x, y))
                return kRows[d].nFirst + i;
    for (int i = 0; i < CHoardingsManager::SHORT_ROW; ++i)
        for (int d : {0, 1})
            if (Inside(PlaceRect(kRows[d].nFirst + i), x, y))
                return kRows[d].nFirst + i;
    return -1;
}

COLORREF CClientGroundHoardings::StatusColour(const ADVERTISER* pAdvertiser)
{
    if (!pAdvertiser)
        return kEmpty;
    // With a minimum of 3 and 5 boards wanted, 2 placed gives kTooFew, 3 or 4 gives kSome and 5
    // gives kAll.
    if (pAdvertiser->byBoardsPlaced < pAdvertiser->nMinimumBoards)
        return kTooFew;
    return pAdvertiser->byBoardsPlaced < pAdvertiser->byBoardsWanted ? kSome : kAll;
}

// ---- entry and exit ----

bool CClientGroundHoardings::OnInitDialog()
{
    // Kept for the whole visit and compared with the loaded human later, so that the screen does
    // not change someone else's records.
    m_pHuman = LoadedHuman();
    m_pGraph = nullptr;
    m_pSelected = nullptr;
    m_nDragMode = 0;
    // The state of an earlier visit is dropped before the controls are set up, as the screen
    // object is used again.
    m_Undo.Forget();
    m_apAdvertiser.fill(nullptr);
    m_aPlaces.fill(HOARDING());
    const bool bResult = screen_look::Open(*this, {});
    m_Logos.Load();
    m_pPitch.reset(LoadMainArchiveBitmap("PTHoard.bmp", false));

    m_pGraph = static_cast<CXGraph*>(
        AddControl(XCONTROL_GRAPH, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, ID_GRAPH, nullptr));
    finance_look::AddGraphToggles(*this, m_pGraph, {{ID_SHOW_INCOME, LINE_INCOME}, {ID_SHOW_BOARDS, LINE_BOARDS}});
    auto addBar = [this](uint32_t dwID, uint32_t dwUp, uint32_t dwDown) {
        auto* pBar = static_cast<CXScrollBar*>(AddControlXYWH(XCONTROL_SCROLLBAR, 10, 20, 14, 200, dwID, nullptr));
        if (pBar)
            pBar->Create(dwUp, dwDown, 16, false, 0);
        return pBar;
    };
    // The bars are made before the lists because each list is given its bar in SetUp.
    CXScrollBar* pAdvertisersBar = addBar(ID_ADVERTISERS_BAR, 885, 886);
    CXScrollBar* pContractsBar = addBar(ID_CONTRACTS_BAR, 887, 888);
    if (auto* pList = static_cast<CXListBoxEx*>(AddControl(XCONTROL_LISTBOXEX, kAdvertisersLeft, kAdvertisersTop,
                                                           kAdvertisersRight, kAdvertisersBottom, ID_ADVERTISERS,
                                                           nullptr))) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pAdvertisersBar, true, nullptr,
                     false, 0, false, true, false);
        pList->SetUpColumns(kAdvertisersLeft, kAdvertisersTop, kAdvertisersRight, kAdvertisersBottom,
                            kAdvertiserColumns, false, false, kAdvertisersBottom - kAdvertisersTop, false);
        // Rows go out onto the plan; the screen decides what a drop means.
        pList->m_bReportOnlyOutside = 1;
        pList->m_bReportOnlyInside = 1;
        pList->m_bDragWithin = 0;
        pList->m_bDropOntoLists = 0;
        pList->m_bAcceptsDrops = 0;
    }
    if (auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, kContractsLeft, kContractsTop,
                                                         kContractsRight, kContractsBottom, ID_CONTRACTS, nullptr))) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pContractsBar, true, nullptr,
                     false, 0, false, false, false);
        pList->SetUpColumns(kContractsLeft, kContractsTop, kContractsRight, kContractsBottom, kContractColumns, false,
                            false, kContractsBottom - kContractsTop, false);
    }
    AddBottomButton(ID_AUTOMATIC);
    AddBottomButton(ID_UNDO);
    AddBottomButton(ID_UNDO_ALL);
    // The graph is set up before it is first drawn.
    FillHistoryGraph();
    ShowAllControls(true);
    sponsor_parts::ShowUndoButtons(*this, kBottomButtons, false);

    // The order matters. The lists and the plan look advertisers up in the table, and
    // UpdateAutoButton may write m_aPlaces back to the manager: without ReadPlaces before it, the
    // blank records filled in above would replace the real ones.
    RefreshAdvertiserTable();
    ReadPlaces();
    FillAdvertiserList();
    FillDatedList();
    // With the job delegated, this already fills the free places on entry; otherwise it just
    // decides whether the automatic button is shown.
    UpdateAutoButton(false);
    auto* pAdvertisers = dynamic_cast<CXListBox*>(FindControl(ID_ADVERTISERS));
    if (pAdvertisers && pAdvertisers->GetCount() > 0) {
        pAdvertisers->SetSelection(0);
        // Called by hand so that m_pSelected and the outlines on the plan match the first row. It
        // draws the plan too, so the other branch is needed for an empty list.
        OnSelChange(ID_ADVERTISERS);
    }
    else
        RedrawPlan(nullptr);
    if (g_pNavigationBar)
        if (CXControl* pPrint = g_pNavigationBar->FindControl(1058))
            pPrint->Show(true, true);
    return bResult;
}

void CClientGroundHoardings::OnDestroy()
{
    // Must come first: it needs m_pHuman to reach the manager, and that is cleared at the end.
    Leave();
    // A pointer to a control of this screen, dropped before the base class closes it. The screen
    // does not delete the graph itself.
    m_pGraph = nullptr;
    CGameClient::OnDestroy();
    m_Undo.Forget();
    m_Logos.Free();
    m_pPitch.reset();
    m_pSelected = nullptr;
    m_apAdvertiser.fill(nullptr);
    m_pHuman = nullptr;
}

void CClientGroundHoardings::Leave()
{
    // The boards of advertisers short of the least they asked for come down.
    // The manager's places are read first: a day may have gone by meanwhile.
    if (!IsShowingCurrentHuman())
        return;
    // ClearPlaces works on the table and on the copy of the places, so both are brought up to date
    // before it and the result is written back after it.
    RefreshAdvertiserTable();
    ReadPlaces();
    ClearPlaces(true);
    WritePlaces();
}

void CClientGroundHoardings::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    // DrawPlan and RedrawPlan paint into m_pBackground, so the screen needs a background of its
    // own; the shared one stays clean and serves to wipe the old plan.
    if (!MakeOwnBackground())
        return;
    screen_look::ShadePanel(*this, 10, 240, 320, 470);
    screen_look::DrawClubColourBoxes(m_pHuman ? m_pHuman->GetClub() : nullptr);
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        static const CAPTIONTAB kTabs[] = {
            {2, 0, 0, kContractsLeft, 33, kContractsRight - kContractsLeft},
            {2, 1, 0, kAdvertisersLeft, 33, kAdvertisersRight - kAdvertisersLeft},
            {2, 2, 0, kPlanX, kPlanY - 17, kPlanWidth},
            {2, 3, 0, 10, 223, 310},
            {0, 0, 0, 0, 0, 0},
        };
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, kTabs);
    }
}

// False before the screen is opened, after it is closed, and when another human has been loaded
// meanwhile.
bool CClientGroundHoardings::IsShowingCurrentHuman() const
{
    return m_pHuman && m_pHuman == LoadedHuman();
}

// Null when the screen's human is not the loaded one. Reading then yields blank places, and
// writing, placing and removing do nothing.
CHoardingsManager* CClientGroundHoardings::Hoardings() const
{
    return IsShowingCurrentHuman() ? &m_pHuman->GetHoardings() : nullptr;
}

// ---- the manager's records ----

void CClientGroundHoardings::ReadPlaces()
{
    CHoardingsManager* pManager = Hoardings();
    for (int k = 0; k < kPlaces; ++k) {
        const HOARDING* pPlace = pManager ? pManager->GetHoardings(PlaceDirection(k), PlaceIndex(k)) : nullptr;
        m_aPlaces[static_cast<size_t>(k)] = pPlace ? *pPlace : HOARDING();
    }
}

// Writes all places, changed or not. The copy must therefore be current, or it would undo what the
// manager did since the last ReadPlaces.
void CClientGroundHoardings::WritePlaces()
{
    CHoardingsManager* pManager = Hoardings();
    for (int k = 0; pManager && k < kPlaces; ++k)
        if (HOARDING* pPlace = pManager->GetHoardings(PlaceDirection(k), PlaceIndex(k)))
            *pPlace = m_aPlaces[static_cast<size_t>(k)];
}

void CClientGroundHoardings::RefreshAdvertiserTable()
{
    // The running contracts before the season's offers of the same logo.
    const CHoardingsManager* pManager = Hoardings();
    for (int i = 0; i < static_cast<int>(m_apAdvertiser.size()); ++i) {
        ADVERTISER* pAdvertiser = nullptr;
        // Entry 0 stays null; ids are looked up from 1. If a logo has both a contract and an
        // offer, the contract takes the entry and the offer cannot be reached through the table.
        if (pManager && i >= 1) {
            pAdvertiser = pManager->FindContract(static_cast<uint8_t>(i));
            if (!pAdvertiser)
                pAdvertiser = pManager->FindOffer(static_cast<uint8_t>(i));
        }
        m_apAdvertiser[static_cast<size_t>(i)] = pAdvertiser;
    }
    // A day gone by may have taken the chosen advertiser's record away.
    if (m_pSelected && std::find(m_apAdvertiser.begin(), m_apAdvertiser.end(), m_pSelected) == m_apAdvertiser.end())
        m_pSelected = nullptr;
}

ADVERTISER* CClientGroundHoardings::Advertiser(int nId) const
{
    return nId >= 0 && nId < static_cast<int>(m_apAdvertiser.size()) ? m_apAdvertiser[static_cast<size_t>(nId)]
                                                                      : nullptr;
}

// Goes from the row's id through a fresh table instead of keeping pointers in the list, so a row
// whose record has gone gives null. A selection of -1 also gives null. The refresh may clear
// m_pSelected.
ADVERTISER* CClientGroundHoardings::GetRowAdvertiser(uint32_t dwList, int nRow)
{
    const auto* pList = dynamic_cast<const CXListBox*>(FindControl(dwList));
    if ((dwList != ID_ADVERTISERS && dwList != ID_CONTRACTS) || !pList || nRow < 0 || nRow >= pList->GetCount())
        return nullptr;
    RefreshAdvertiserTable();
    return Advertiser(static_cast<int>(pList->GetItemData(nRow)));
}

// ---- the lists ----

void CClientGroundHoardings::FillAdvertiserList()
{
    auto* pList = dynamic_cast<CXListBox*>(FindControl(ID_ADVERTISERS));
    const CHoardingsManager* pManager = Hoardings();
    if (!pList)
        return;
    // The selection is kept by row number, not by advertiser. If row 4 was chosen and just 3 rows
    // remain, nothing is selected afterwards.
    const int nSelected = pList->GetSelection();
    pList->StartRefill();
    static const CXList s_None;
    for (const ADVERTISER* pAdvertiser : (pManager ? pManager->GetOffers() : s_None).Items<ADVERTISER>()) {
        // The first column gets no text because the logo is drawn there. The id stored with the
        // row is the link back to the record.
        const int nRow = pList->AddString(kText, "%s\t%d\t%s\t%d\t%d", "", pAdvertiser->byPayments,
                                          FormatMoney(pAdvertiser->dwAmount, 0, 0, MONEY_AS_STORED, 0, 1),
                                          pAdvertiser->byBoardsWanted, pAdvertiser->byBoardsPlaced);
        if (nRow < 0)
            continue;
        pList->SetItemData(nRow, pAdvertiser->byId);
        // Rows without boards keep the plain text colour instead of the warning for too few, just
        // as in UpdateAdvertiserRow.
        if (pAdvertiser->byBoardsPlaced > 0)
            pList->SetRowColour(nRow, StatusColour(pAdvertiser));
        if (CXAnimation* pLogo = m_Logos.Get(pAdvertiser->byId))
            pList->AddAlignedColumnGraphic(nRow, pLogo, LISTALIGN_CENTRED, 0, true);
    }
    pList->SetSelection(nSelected < pList->GetCount() ? nSelected : -1);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    pList->Redraw();
}

void CClientGroundHoardings::FillDatedList()
{
    auto* pList = dynamic_cast<CXListBox*>(FindControl(ID_CONTRACTS));
    const CHoardingsManager* pManager = Hoardings();
    if (!pList)
        return;
    pList->StartRefill();
    static const CXList s_None;
    for (const ADVERTISER* pAdvertiser : (pManager ? pManager->GetContracts() : s_None).Items<ADVERTISER>()) {
        const DATERECORD end{pAdvertiser->wEndYear, pAdvertiser->byEndMonth, pAdvertiser->byEndDay};
        // Held in a string of its own so that the characters passed to AddString stay valid during
        // the call.
        const std::string date = FormatDateRecord(end);
        const int nRow = pList->AddString(kText, "%s\t%s\t%s\t%d", "", date.c_str(),
                                          FormatMoney(pAdvertiser->dwAmount, 0, 0, MONEY_AS_STORED, 0, 1),
                                          pAdvertiser->byBoardsPlaced);
        if (nRow < 0)
            continue;
        pList->SetItemData(nRow, pAdvertiser->byId);
        if (CXAnimation* pLogo = m_Logos.Get(pAdvertiser->byId))
            pList->AddAlignedColumnGraphic(nRow, pLogo, LISTALIGN_CENTRED, 0, true);
    }
    pList->SetSelection(-1);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    pList->Redraw();
}

void CClientGroundHoardings::UpdateAdvertiserRow(const ADVERTISER* pAdvertiser)
{
    auto* pList = dynamic_cast<CXListBox*>(FindControl(ID_ADVERTISERS));
    // Looks in the offers list alone; an advertiser not listed there is left without an update.
    const int nRow = pList && pAdvertiser ? pList->FindItemData(pAdvertiser->byId) : -1;
    if (nRow < 0)
        return;
    char szPlaced[8];
    std::snprintf(szPlaced, sizeof szPlaced, "%d", pAdvertiser->byBoardsPlaced);
    // Counted from 0, column 4 is the boards placed, the last one in kAdvertiserColumns.
    pList->SetColumnText(nRow, 4, szPlaced);
    pList->SetRowColour(nRow, pAdvertiser->byBoardsPlaced > 0 ? StatusColour(pAdvertiser) : kText);
    pList->RedrawRow(nRow, true);
}

bool CClientGroundHoardings::SelectAdvertiserRow(const ADVERTISER* pAdvertiser)
{
    // The offers list is tried before the contracts, and the first hit wins. If neither has the
    // advertiser, the selection and m_pSelected stay as they were.
    for (uint32_t dwList : {ID_ADVERTISERS, ID_CONTRACTS}) {
        auto* pList = dynamic_cast<CXListBox*>(FindControl(dwList));
        const int nRow = pList && pAdvertiser ? pList->FindItemData(pAdvertiser->byId) : -1;
        if (nRow < 0)
            continue;
        pList->SetSelection(nRow);
        SetFocus(pList);
        m_pSelected = const_cast<ADVERTISER*>(pAdvertiser);
        return true;
    }
    return false;
}

// ---- the plan ----

void CClientGroundHoardings::DrawPlan()
{
    if (!m_pBackground || !m_pBackground->m_pSurface)
        return;
    CXSurface plan;
    if (!plan.Create(kPlanWidth, kPlanHeight, true, true))
        return;
    plan.Fill(kKey);
    if (m_pPitch)
        CXSurface::Blit(&plan, m_pPitch.get(), (kPlanWidth - kPitchWidth) / 2, (kPlanHeight - kPitchHeight) / 2);
    plat::DeviceContext* pDC = plan.m_pSurface->getDC();
    for (int k = 0; k < kPlaces; ++k) {
        const HOARDING& place = m_aPlaces[static_cast<size_t>(k)];
        const ADVERTISER* pAdvertiser =
            place.byAdvertiser == CHoardingsManager::EMPTY ? nullptr : Advertiser(place.byAdvertiser);
        plat::Rect rc = PlaceRect(k);
        // PlaceRect answers in screen coordinates, while this surface starts at 0, 0. Place 0 at
        // 344, 280 is drawn at 0, 20.
        rc = {rc.left - kPlanX, rc.top - kPlanY, rc.right - kPlanX, rc.bottom - kPlanY};
        DrawFilledRectFramedRect(pDC, rc, StatusColour(pAdvertiser), kPlaceFrame);
        if (place.byStarted) {
            // A running contract's board: a dot says it cannot be moved.
            DrawFilledRect(pDC, rc.left + 8, rc.top + 7, rc.left + 12, rc.top + 11, kPlaceFrame);
        }
    }
    plan.m_pSurface->releaseDC(pDC);
    m_pBackground->BlendBltKeyed(m_pBackground, &plan, kPlanX, kPlanY, 0, 0, kPlanX, kPlanY, kPlanWidth, kPlanHeight,
                                 kPlanBlend);
}

// Repaints the plan from m_aPlaces and outlines places for the given advertiser; null draws no
// outlines. The change goes into the background, and RestoreBackground then brings that part to
// the screen.
void CClientGroundHoardings::RedrawPlan(const ADVERTISER* pAdvertiser)
{
    if (!m_pBackground || !m_pBackground->m_pSurface)
        return;
    // The plan is drawn afresh over the untouched background.
    const plat::Rect rcPlan{kPlanX, kPlanY, kPlanX + kPlanWidth, kPlanY + kPlanHeight};
    if (CXSurface* pShared = GetBackgroundSurface(); pShared && pShared->m_pSurface)
        m_pBackground->m_pSurface->bltFast(kPlanX, kPlanY, *pShared->m_pSurface, &rcPlan, plat::BLTFAST_WAIT);
    RefreshAdvertiserTable();
    DrawPlan();
    // The places this advertiser may take stand out: his boards in yellow,
    // the rest he may use in red.
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    for (int k = 0; pAdvertiser && k < kPlaces; ++k) {
        const HOARDING& place = m_aPlaces[static_cast<size_t>(k)];
        const bool bEnd = PlaceDirection(k) < 2;
        const bool bHis = place.byAdvertiser == pAdvertiser->byId;
        // Skips just the empty places on a side he does not take. A place held by another
        // advertiser is outlined too, in the second colour.
        if (!bHis && place.byAdvertiser == CHoardingsManager::EMPTY &&
            ((bEnd && !pAdvertiser->byShortRows) || (!bEnd && !pAdvertiser->byLongRows)))
            continue;
        const plat::Rect rc = PlaceRect(k);
        DrawRectOutline(pDC, rc.left, rc.top, rc.right, rc.bottom, bHis ? kChosenOutline : kOtherOutline, 1);
    }
    m_pBackground->m_pSurface->releaseDC(pDC);
    RestoreBackground(kPlanX, kPlanY, kPlanWidth, kPlanHeight);
}

// ---- changes and their undo ----

bool CClientGroundHoardings::PlaceBoard(int x, int y, ADVERTISER* pAdvertiser, bool bRecord)
{
    RefreshAdvertiserTable();
    const int k = HitTestPlace(x, y);
    // The record must be the one the table holds for its id, so an offer hidden behind a contract
    // of the same logo is refused.
    if (k < 0 || !pAdvertiser || Advertiser(pAdvertiser->byId) != pAdvertiser || !Hoardings())
        return false;
    HOARDING& place = m_aPlaces[static_cast<size_t>(k)];
    const bool bEnd = PlaceDirection(k) < 2;
    if (pAdvertiser->byBoardsPlaced >= pAdvertiser->byBoardsWanted || place.byAdvertiser != CHoardingsManager::EMPTY ||
        place.byStarted || (bEnd ? !pAdvertiser->byShortRows : !pAdvertiser->byLongRows))
        return false;
    // UndoLast passes false, as an undo must not become a step of its own. A change by hand also
    // ends the delegation, so that the commercial manager does not place boards over it.
    if (bRecord) {
        PushUndo(UNDO_PLACED, pAdvertiser, k);
        UpdateAutoButton(true);
    }
    // The terms are copied into the place, so each board carries its own amount and number of
    // payments.
    place.dwAmount = pAdvertiser->dwAmount;
    place.byPaymentsLeft = pAdvertiser->byPayments;
    place.byAdvertiser = pAdvertiser->byId;
    place.byStarted = 0;
    // The count lives in the manager's record and the board in the working copy. WritePlaces must
    // follow, or the two would disagree.
    ++pAdvertiser->byBoardsPlaced;
    // The manager holds every change at once: a day may pass with the screen up.
    WritePlaces();
    RedrawPlan(pAdvertiser);
    UpdateAdvertiserRow(pAdvertiser);
    return true;
}

// The counterpart of PlaceBoard. The place must hold a board of this very advertiser, and a board
// whose contract is running is refused.
bool CClientGroundHoardings::RemoveBoard(int x, int y, ADVERTISER* pAdvertiser, bool bRecord)
{
    RefreshAdvertiserTable();
    const int k = HitTestPlace(x, y);
    if (k < 0 || !pAdvertiser || Advertiser(pAdvertiser->byId) != pAdvertiser || !Hoardings())
        return false;
    HOARDING& place = m_aPlaces[static_cast<size_t>(k)];
    if (place.byStarted || place.byAdvertiser != pAdvertiser->byId)
        return false;
    if (bRecord) {
        PushUndo(UNDO_REMOVED, pAdvertiser, k);
        UpdateAutoButton(true);
    }
    place = HOARDING();
    // Guards against the count going below zero, where an unsigned byte would wrap round to 255.
    if (pAdvertiser->byBoardsPlaced > 0)
        --pAdvertiser->byBoardsPlaced;
    WritePlaces();
    RedrawPlan(pAdvertiser);
    UpdateAdvertiserRow(pAdvertiser);
    return true;
}

// Stores the middle of the place because PlaceBoard and RemoveBoard take a point. For place 0 that
// is 354, 289, which HitTestPlace turns back into place 0.
void CClientGroundHoardings::PushUndo(uint8_t byKind, const ADVERTISER* pAdvertiser, int nPlace)
{
    const plat::Rect rc = PlaceRect(nPlace);
    m_Undo.Record({byKind, pAdvertiser->byId, static_cast<int16_t>((rc.left + rc.right) / 2),
                   static_cast<int16_t>((rc.top + rc.bottom) / 2)});
}

void CClientGroundHoardings::UndoLast()
{
    // The entry is used up even if the advertiser has gone and nothing can be undone.
    const std::optional<UNDOENTRY> last = m_Undo.TakeLast();
    if (!last)
        return;
    const UNDOENTRY& entry = *last;
    RefreshAdvertiserTable();
    ADVERTISER* pAdvertiser = Advertiser(entry.byAdvertiser);
    if (!pAdvertiser)
        return;  // his record went with a day gone by
    // Each kind is reversed by the opposite action. Going backwards from the newest step means a
    // place is in the state its entry left it in.
    if (entry.byKind == UNDO_PLACED)
        RemoveBoard(entry.x, entry.y, pAdvertiser, false);
    else
        PlaceBoard(entry.x, entry.y, pAdvertiser, false);
    SelectAdvertiserRow(pAdvertiser);
}

// The loop relies on each UndoLast taking one entry off the history, also when it changes nothing
// on the plan.
void CClientGroundHoardings::UndoAll()
{
    while (!m_Undo.IsEmpty())
        UndoLast();
}

// Changes just the copy and the counts. Callers refresh the table and the places beforehand and
// call WritePlaces afterwards.
void CClientGroundHoardings::ClearPlaces(bool bKeepComplete)
{
    for (HOARDING& place : m_aPlaces) {
        ADVERTISER* pAdvertiser =
            place.byAdvertiser == CHoardingsManager::EMPTY ? nullptr : Advertiser(place.byAdvertiser);
        // A running contract's board stays where it was put up.
        if (!pAdvertiser || place.byStarted)
            continue;
        // The count falls while the loop runs, so an advertiser who starts too low stays too low
        // and loses all his movable boards: with a minimum of 4 and 3 placed it goes 3, 2, 1, 0.
        // One at or above the minimum is not touched at all.
        if (bKeepComplete && pAdvertiser->byBoardsPlaced >= pAdvertiser->nMinimumBoards)
            continue;
        place = HOARDING();
        if (pAdvertiser->byBoardsPlaced > 0)
            --pAdvertiser->byBoardsPlaced;
    }
}

// Brings the screen in line with the delegation setting. With the job in the human's hands it
// shows or hides the automatic button; with it delegated, the boards are placed here at once.
void CClientGroundHoardings::UpdateAutoButton(bool bTurnOff)
{
    CHoardingsManager* pManager = Hoardings();
    if (!pManager)
        return;
    // Switching the delegation off first leads into the branch without AutoFill, which a change by
    // hand needs.
    if (bTurnOff)
        m_pHuman->SetDelegation(kDelegateHoardings, 0);
    // The button is offered just when the club has a commercial manager to do the work.
    if (m_pHuman->GetDelegation(kDelegateHoardings) == 0)
        sponsor_parts::ShowButton(*this, ID_AUTOMATIC, sponsor_parts::HasCommercialManager(m_pHuman->GetClub()));
    else {
        RefreshAdvertiserTable();
        ClearPlaces(true);
        // AutoFill works on the manager's own places, so the cleared copy has to reach it first.
        // ReadPlaces then fetches the result; without it the next WritePlaces would wipe out the
        // new boards.
        WritePlaces();
        // The recorded steps belong to the arrangement before the filling and can no longer be
        // reversed one by one.
        m_Undo.Clear();
        pManager->AutoFill();
        ReadPlaces();
        FillAdvertiserList();
        RedrawPlan(m_pSelected);
        sponsor_parts::ShowButton(*this, ID_AUTOMATIC, false);
    }
    if (m_Undo.IsEmpty())
        m_Undo.Clear();
    m_pHuman->GetNotices().ClearResolvedNotices();
}

// ---- the mouse ----

void CClientGroundHoardings::OnSelChange(uint32_t dwID)
{
    if (dwID == ID_ADVERTISERS || dwID == ID_CONTRACTS) {
        const auto* pList = dynamic_cast<const CXListBox*>(FindControl(dwID));
        // If no row is selected, the former advertiser and his outlines stay.
        if (ADVERTISER* pAdvertiser = pList ? GetRowAdvertiser(dwID, pList->GetSelection()) : nullptr) {
            m_pSelected = pAdvertiser;
            RedrawPlan(m_pSelected);
        }
    }
    CGameClient::OnSelChange(dwID);
}

void CClientGroundHoardings::UserSlot24(uint32_t dwID, uint32_t x, uint32_t y)
{
    // Starts a drag from the offers list, mode 2. The test for mode 0 keeps the advertiser fixed
    // once the drag is on; further calls just move the mouse position that OnPaint uses.
    if (m_nDragMode == 0 && dwID == ID_ADVERTISERS) {
        const auto* pList = dynamic_cast<const CXListBoxEx*>(FindControl(dwID));
        if (ADVERTISER* pAdvertiser = pList ? GetRowAdvertiser(dwID, pList->SourceRow()) : nullptr) {
            m_pSelected = pAdvertiser;
            m_nDragMode = 2;
        }
    }
    m_nMouseX = static_cast<int>(x);
    m_nMouseY = static_cast<int>(y);
}

void CClientGroundHoardings::OnMouseMove(uint32_t flags, int x, int y)
{
    m_nMouseX = x;
    m_nMouseY = y;
    CGameClient::OnMouseMove(flags, x, y);
}

// Picks up a board from the plan, mode 1, and selects its advertiser. Boards of running contracts
// can be picked up too, which shows whose they are; RemoveBoard refuses them later.
void CClientGroundHoardings::OnLButtonDown(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonDown(flags, x, y);
    const int k = HitTestPlace(x, y);
    if (k < 0 || m_nDragMode != 0 || !IsShowingCurrentHuman())
        return;
    const HOARDING& place = m_aPlaces[static_cast<size_t>(k)];
    RefreshAdvertiserTable();
    ADVERTISER* pAdvertiser =
        place.byAdvertiser == CHoardingsManager::EMPTY ? nullptr : Advertiser(place.byAdvertiser);
    if (!pAdvertiser)
        return;
    // The press point is kept because the release happens elsewhere, and RemoveBoard needs to find
    // the place where the drag began.
    m_nPressX = x;
    m_nPressY = y;
    SelectAdvertiserRow(pAdvertiser);
    m_pSelected = pAdvertiser;
    RedrawPlan(pAdvertiser);
    m_nDragMode = 1;
}

void CClientGroundHoardings::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    if ((m_nDragMode == 1 || m_nDragMode == 2) && m_pSelected && IsShowingCurrentHuman()) {
        // A drop in the ring always tries to add a board, also in mode 1: the board picked up
        // stays, and a free place gets a further one if he wants more. A plain click releases on
        // the same occupied place, so nothing is added. A drop on the pitch or off the plan
        // removes the board picked up, while a drag from the list ends there without effect.
        if (InRing(x, y))
            PlaceBoard(x, y, m_pSelected, true);
        else if (m_nDragMode == 1)
            RemoveBoard(m_nPressX, m_nPressY, m_pSelected, true);
    }
    // Reset whatever the outcome, or the logo would go on following the mouse and no new drag
    // could start.
    m_nDragMode = 0;
}

void CClientGroundHoardings::OnClicked(uint32_t dwID)
{
    sponsor_parts::OnBottomButton(dwID, kBottomButtons, [this] { UndoLast(); });
    CGameClient::OnClicked(dwID);
}

void CClientGroundHoardings::OnEndMessageBoxPopup()
{
    CGameClient::OnEndMessageBoxPopup();
    // The answer acts on m_pHuman, so it is ignored if another human is loaded by now.
    if (IsShowingCurrentHuman())
        sponsor_parts::AnswerQuestion(
            *m_pHuman, kBottomButtons, [this] { UpdateAutoButton(false); }, [this] { UndoAll(); });
}

// ---- painting and the graph ----

void CClientGroundHoardings::OnPaint()
{
    // The base class paints first so that the dragged logo lies on top. It hangs 2 right of and 16
    // below the mouse point.
    CGameClient::OnPaint();
    if (m_nDragMode == 1 || m_nDragMode == 2) {
        if (m_pSelected && IsShowingCurrentHuman())
            m_Logos.DrawKeyed(GetScreenSurface(), m_pSelected->byId, m_nLeft + m_nMouseX + 2, m_nTop + m_nMouseY + 16);
    }
    else if (m_nDragMode != 0)
        DebugLog(1, "[CClientGroundHoardings::OnPaint] Unknown Drag Mode!");
}

void CClientGroundHoardings::FillHistoryGraph()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CHoardingsManager* pManager = Hoardings();
    if (!m_pGraph)
        return;
    m_pGraph->Clear();
    // 240 / 52, about 4.6 a week, so the six weeks of kLabelGap leave nearly 28 for a month's
    // name.
    const double dItemWidth = static_cast<double>(kGraphRight - kGraphLeft) / kWeeks;
    m_pGraph->SetUp(GRAPH_ITEM_LABELS | GRAPH_LEFT_CURRENCY | GRAPH_RIGHT_AXIS_DRAWN, kAxisColour, kAxisColour,
                    dItemWidth, kAxisColour, kAxisColour);
    m_pGraph->SetXAxis(kWeeks, 2, 2, kWeeks);
    m_pGraph->m_szLeftCaption[0] = m_pGraph->m_szRightCaption[0] = m_pGraph->m_szBottomCaption[0] = '\0';
    m_pGraph->SetUpLine(0, LINE_INCOME, 2, kIncomeColour, GRAPH_LINE, true, false, dItemWidth, 0);
    m_pGraph->SetUpLine(0, LINE_BOARDS, 2, kBoardsColour, GRAPH_LINE, false, false, dItemWidth, 0);
    // The weekly records of what the boards earned: the last year of them.
    std::vector<std::pair<int, int32_t>> weeks;
    if (FILE* pFile = pManager && pDatabase ? plat::openFile(pManager->GetHistoryFileName(), "rb") : nullptr) {
        CBinaryReader reader(pFile);
        uint8_t byBoards = 0;
        int32_t nIncome = 0;
        // A record is 8 bytes: one for the boards, three skipped, four for the income. A record
        // cut short at the end of the file fails one of the reads and is left out.
        while (reader.ReadU8(byBoards) && reader.Skip(3) && reader.ReadI32(nIncome))
            weeks.emplace_back(byBoards, nIncome);
        std::fclose(pFile);
        // New weeks stand at the end of the file, so the surplus is taken from the front: of 60
        // records the first 8 go.
        if (weeks.size() > static_cast<size_t>(kWeeks))
            weeks.erase(weeks.begin(), weeks.end() - kWeeks);
        // The date of the first point: with 10 records, 70 days before the game date. The loop
        // below moves it on by a week for each point.
        CDate date(pDatabase->GetGameDate().GetValue(), -7 * static_cast<int>(weeks.size()));
        // A month's name where it begins, when the last name leaves room.
        int nLastMonth = 0, nLastLabel = -kLabelGap;
        for (int w = 0; w < kWeeks; ++w) {
            // If months change at weeks 4 and 9 after a label at 0, the first is too close and
            // goes without a name, and the second gets one.
            if (date.GetMonth() != nLastMonth && w - nLastLabel >= kLabelGap) {
                m_pGraph->SetItemLabel(w, GetTableTextOrEmpty(kMonthSet, date.GetMonth() - 1));
                nLastLabel = w;
            }
            // Updated even when the name was left out, so a skipped month is not labelled later in
            // its middle.
            nLastMonth = date.GetMonth();
            date.AddDays(7);
        }
    }
    // Lowest tops for the two scales, so an empty or poor history still has a usable range.
    // Incomes up to 800 are shown on 0 to 1000, and 14 boards raise the other scale to 14.
    int32_t nMostIncome = 1000;
    int nMostBoards = 10;
    for (const auto& [nBoards, nIncome] : weeks) {
        m_pGraph->AddValue(LINE_INCOME, nIncome);
        m_pGraph->AddValue(LINE_BOARDS, nBoards);
        nMostIncome = std::max(nMostIncome, nIncome);
        nMostBoards = std::max(nMostBoards, nBoards);
    }
    m_pGraph->SetYRange(0, nMostIncome, 0, nMostBoards, false, true, true);
    for (const auto& [dwID, nLine] : {std::pair{ID_SHOW_INCOME, LINE_INCOME}, std::pair{ID_SHOW_BOARDS, LINE_BOARDS}})
        if (auto* pToggle = dynamic_cast<CXButton*>(FindControl(dwID))) {
            // Both lines are shown and both toggles set together, so the buttons match the graph
            // after every filling.
            pToggle->SetChecked(1);
            m_pGraph->SetSeriesHidden(nLine, false);
        }
    m_pGraph->Show(true, false);
    m_pGraph->Draw();
}

void CClientGroundHoardings::OnPrint() { PrintControl(ID_GRAPH); }
