/*
 * Runs the screen that edits a club's training week: sessions are dragged from a palette or from
 * another cell onto the day grid, and each day also shows its date, its fixture and any training
 * camp. Edits go to m_abyWeek, a working copy taken from the human's training manager on opening.
 * StorePlan writes it back on closing, before a plan is saved, and before an edited week is
 * replaced by a chosen plan. A drop changes one cell, records the old kind for undo and detaches
 * the week from its named plan. Choosing, saving or delegating a plan empties the undo history,
 * because its records describe the earlier week.
 */
#include "screens/CClientTrainingTeam.h"
#include "screens/ChoiceQuestion.h"
#include "screens/ScreenLook.h"
#include "screens/TrainingDelegation.h"

#include "popups/CPopupSaveTactics.h"
#include "shell/ScreenIDs.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXManager.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using Screen = CClientTrainingTeam;
// Shared by the three choice_question calls that show the undo buttons, handle a press and read
// the answer, so a button and its question are matched from one table.
const choice_question::Buttons kBottomButtons{Screen::ID_DELEGATE,
                                              Screen::ID_UNDO,
                                              Screen::ID_UNDO_ALL,
                                              Screen::MESSAGE_WHO_TRAINS,
                                              Screen::MESSAGE_UNDO_ALL,
                                              {Screen::ID_STYLE_DEFENSIVE, Screen::ID_STYLE_BALANCED,
                                               Screen::ID_STYLE_ATTACKING}};

constexpr int kDayNameSet = 15;
constexpr int kKindNameSet = 16;
constexpr int kVenueSet = 114;
// Indexed by the VENUE_ value of a day, so the order here has to follow home, away, elsewhere.
constexpr int kVenueItems[3] = {0, 1, 35};
constexpr int kCampTextSet = 147;
constexpr int kTabSet = 159;
constexpr int kRowHeight = 16;
constexpr int kCaptionLeft = 192;
constexpr int kCaptionTop = 21;
constexpr int kCaptionWidth = 426;
constexpr int kCaptionHeight = 12;
// Measured from the screen's own corner: DrawFixtureBars adds m_nLeft and m_nTop, and one kDayStep
// down for each day. A bar is 566 - 246 = 320 pixels wide.
constexpr int kBarLeft = 246;
constexpr int kBarRight = 566;
constexpr int kBarTop = 52;
constexpr int kBarHeight = 16;
constexpr int kDragPointer = 3;
constexpr uint32_t kPrintButton = 1058;
constexpr COLORREF kCaptionText = plat::RGB(242, 242, 234);
constexpr COLORREF kListText = plat::RGB(255, 255, 255);
constexpr COLORREF kBarFill = plat::RGB(0, 49, 110);
constexpr COLORREF kBarFrame = plat::RGB(0, 82, 183);
constexpr COLORREF kPaletteText = plat::RGB(220, 220, 210);
constexpr COLORREF kIconKey = plat::RGB(255, 0, 255);
// The club's own plan in the list: not a row of the run's plan list.
constexpr uint32_t kClubPlanRow = 0xFFFF;

const LISTCOLUMN kPlanColumns[] = {
    {.nLeft = 0, .nRight = 90, .nTextMargin = 4},
    LISTCOLUMN_END_ROW,
};

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// The palette fills downwards, six kinds to a column: kind 7 gives 7 / 6 = 1 and 7 % 6 = 1, the
// second column and second row. ConstructScreen shades two columns of six, so a thirteenth kind
// would fall outside the panel.
int PaletteX(int nKind) { return CClientTrainingTeam::kPaletteLeft + CClientTrainingTeam::kPaletteStep * (nKind / 6); }
int PaletteY(int nKind) { return CClientTrainingTeam::kPaletteTop + CClientTrainingTeam::kDayStep * (nKind % 6); }
// Slots run through a day from left to right and then on to the next day, so slot
// TRAINING_SLOTS_PER_DAY is the first cell of the second row. CellAt relies on the same two
// formulas to turn a point back into a slot.
int CellX(int nSlot) { return CClientTrainingTeam::kCellLeft + CClientTrainingTeam::kCellWidth * (nSlot % TRAINING_SLOTS_PER_DAY); }
int CellY(int nSlot) { return CClientTrainingTeam::kCellTop + CClientTrainingTeam::kDayStep * (nSlot / TRAINING_SLOTS_PER_DAY); }

int SlotOfCell(uint32_t dwID)
{
    return IndexInIdRun(dwID, CClientTrainingTeam::ID_FIRST_CELL, TRAINING_WEEK_SLOTS);
}

int KindOfPalette(uint32_t dwID)
{
    return IndexInIdRun(dwID, CClientTrainingTeam::ID_FIRST_PALETTE, TRAINING_ACTIVITY_KINDS);
}

}  // namespace

CClientTrainingTeam& GetTrainingTeamScreen()
{
    // One instance serves every opening of the screen, so its members outlive a closing;
    // OnInitDialog therefore has to reset the state of the last visit.
    static CClientTrainingTeam s_Screen;
    return s_Screen;
}

CClientTrainingTeam::CClientTrainingTeam() { m_wScreenID = SCREEN_TRAINING_TEAM; }
CClientTrainingTeam::~CClientTrainingTeam() = default;

// ---- rules ----

CDate CClientTrainingTeam::RowDate(const CDate& today, int nRow)
{
    // Weekday 0 is Sunday: the week then starts tomorrow.
    const CDate monday(today.GetValue(), 1 - today.GetDayOfWeek());
    CDate date(monday.GetValue(), nRow);
    // A weekday already gone shows next week's date, so the seven rows cover seven different days.
    // On a Wednesday (3) the Monday is today - 2: rows 0 and 1 move on a week, row 2 is today and
    // row 6 is the coming Sunday. On a Sunday the rows run from tomorrow to the same weekday a
    // week later.
    if (date < today)
        date += TRAINING_DAYS;
    return date;
}

// The ground decides as well as the home side: a match counts as home or away only when it is
// played on the home team's own ground. A club named as home side but playing on a third ground
// gets VENUE_ELSEWHERE.
int CClientTrainingTeam::FixtureVenue(ID_CLUB idClub, ID_CLUB idHome, ID_GROUND idGround, ID_GROUND idClubGround,
                                      ID_GROUND idOpponentGround)
{
    if (idHome == idClub)
        return idGround == idClubGround ? VENUE_HOME : VENUE_ELSEWHERE;
    return idGround == idOpponentGround ? VENUE_AWAY : VENUE_ELSEWHERE;
}

// ---- state ----

uint8_t CClientTrainingTeam::GetCellKind(int nSlot) const
{
    // A slot outside the week answers rest instead of reading past the array.
    return nSlot >= 0 && nSlot < TRAINING_WEEK_SLOTS ? m_abyWeek[static_cast<size_t>(nSlot)] : TRAINING_KIND_REST;
}

CXStatic* CClientTrainingTeam::GetStatic(uint32_t dwID) const { return dynamic_cast<CXStatic*>(FindControl(dwID)); }

CXComboBox* CClientTrainingTeam::GetPlanList() const
{
    return screen_look::TitleSelector(kPlanSelector);
}

bool CClientTrainingTeam::IsSessionControl(uint32_t dwID) { return SlotOfCell(dwID) >= 0 || KindOfPalette(dwID) >= 0; }

// Finds the slot under a point, or -1 when the point is on no cell. The right and bottom edges are
// excluded, so a point on the border of two neighbouring cells belongs to one of them only.
int CClientTrainingTeam::CellAt(int x, int y) const
{
    for (int nSlot = 0; nSlot < TRAINING_WEEK_SLOTS; ++nSlot) {
        const int nLeft = CellX(nSlot), nTop = CellY(nSlot);
        if (x >= nLeft && x < nLeft + kCellWidth && y >= nTop && y < nTop + kCellHeight)
            return nSlot;
    }
    return -1;
}

// The stored pointer is compared with the game's current human before anything is read through it,
// since it may point to a human that has been deleted. The serial then tells apart a new human who
// happens to sit at the same address.
bool CClientTrainingTeam::IsHumanStillCurrent() const
{
    const CGame* pGame = GetRunningGame();
    const CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    // Only a human the game still holds is looked at.
    return m_pHuman && pDatabase && pDatabase->GetCurrentSaveGame() == m_pHuman &&
           m_pHuman->GetSerial() == m_dwHumanSerial;
}

// ---- entry and exit ----

bool CClientTrainingTeam::OnInitDialog()
{
    m_pHuman = GetCurrentHuman();
    m_pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
    m_dwHumanSerial = m_pHuman ? m_pHuman->GetSerial() : 0;
    // Stays false until the controls and lists are filled, so that OnSelChange does not take a
    // selection made during the set-up for the user's choice of a plan.
    m_bInitialised = false;
    m_bDragging = false;
    m_bModified = false;
    m_Undo.clear();
    m_abyWeek.fill(TRAINING_KIND_REST);
    if (m_pHuman)
        std::copy_n(m_pHuman->GetTrainingManager().GetWeekPlan(), TRAINING_WEEK_SLOTS, m_abyWeek.begin());

    m_pIconSurface.reset(LoadMainArchiveBitmap("icnTeam.bmp", true));
    if (!m_pIconSurface)
        DebugLog(0, "[CClientTrainingTeam::OnInitDialog] 'icnTeam.bmp' could not be loaded");
    m_Icons.clear();
    // Each kind is one cell of a vertical strip, kind n starting at kIconHeight * n. If the bitmap
    // is missing m_Icons stays empty, which SetCell and DrawDraggedIcon allow for by testing its
    // size.
    for (int nKind = 0; m_pIconSurface && nKind < TRAINING_ACTIVITY_KINDS; ++nKind) {
        auto pIcon = std::make_unique<CXAnimation>();
        pIcon->Setup(m_pIconSurface.get(), kIconWidth, kIconHeight, 0, kIconHeight * nKind, 1, 1);
        m_Icons.push_back(std::move(pIcon));
    }
    m_pCampSurface.reset(LoadMainArchiveBitmap("icnTCamp.bmp", true));
    m_pCampIcon.reset();
    if (m_pCampSurface) {
        m_pCampIcon = std::make_unique<CXAnimation>();
        m_pCampIcon->Setup(m_pCampSurface.get(), 12, 12, 0, 0, 2, 2);
    } else {
        DebugLog(0, "[CClientTrainingTeam::OnInitDialog] 'icnTCamp.bmp' could not be loaded");
    }

    const bool bResult = screen_look::Open(*this, {kPlanSelector});
    // Nothing here to print: the bar's print button goes while the screen
    // is up and comes back as it was when it closes.
    if (auto* pPrint = g_pNavigationBar ? dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(kPrintButton)) : nullptr) {
        // Remembers whether the button was both visible and usable, so OnDestroy does not bring
        // back one that was already hidden or disabled before this screen opened.
        m_bPrintShown = pPrint->m_bVisible != 0 && !pPrint->m_bDisabled;
        pPrint->Enable(true);
        pPrint->Show(false, true);
    }
    // The controls must exist first: BuildDays and ShowWeek look up captions and cells by id and
    // skip those they do not find.
    BuildControls();
    BuildDays();
    ShowWeek(m_abyWeek.data());
    FillPlanList();
    m_bInitialised = true;
    UpdateUndoButtons();
    UpdateDelegation(false);
    UpdateBars();
    return bResult;
}

void CClientTrainingTeam::OnDestroy()
{
    // Closing in the middle of a drag has to release the mouse hold here, as OnLButtonUp will no
    // longer do it for this screen.
    if (m_bDragging) {
        m_bDragging = false;
        EndMouseHold();
    }
    SetHandPointer(false);
    if (auto* pPrint = g_pNavigationBar ? dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(kPrintButton)) : nullptr;
        pPrint && m_bPrintShown) {
        pPrint->Enable(false);
        pPrint->Show(true, true);
    }
    m_bPrintShown = false;
    // A game loaded from this screen has replaced the human it edited: the
    // week shown belongs to the game that went.
    if (!IsHumanStillCurrent()) {
        // With the human cleared, the StorePlan call below does nothing, so the old week is not
        // written through a stale pointer or into the newly loaded game.
        m_pHuman = nullptr;
        m_pClub = nullptr;
    }
    StorePlan();
    m_Undo.clear();
    m_bInitialised = false;
    CGameClient::OnDestroy();
    // The icons go only after the base class has closed the screen, because SetCell and BuildDays
    // handed raw pointers to them to the controls. The surfaces go last, since the icons were set
    // up on them.
    m_Icons.clear();
    m_pCampIcon.reset();
    m_pIconSurface.reset();
    m_pCampSurface.reset();
}

// Hands the working copy to the training manager. An edited week no longer matches the plan it
// came from, so the current plan is cleared with it; an unedited week keeps its plan. Without a
// human it does nothing.
void CClientTrainingTeam::StorePlan()
{
    if (!m_pHuman)
        return;
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    training.SetWeekPlan(m_abyWeek.data());
    if (m_bModified)
        training.SetCurrentPlan(nullptr);
}

void CClientTrainingTeam::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    if (!MakeOwnBackground())
        return;
    CGame* pGame = GetRunningGame();
    CXSurface* pShading = pGame ? pGame->GetSharedBitmaps().GetShadingSurface() : nullptr;
    if (pShading) {
        ShadeRectangle(m_pBackground, pShading, kPaletteLeft - 4, kPaletteTop - 4,
                       kPaletteLeft + kPaletteStep + kPaletteWidth + 4, PaletteY(5) + kPaletteHeight + 4);
        ShadeRectangle(m_pBackground, pShading, kCellLeft - 4, kCaptionTop - 4,
                       kCellLeft + TRAINING_SLOTS_PER_DAY * kCellWidth + 4, CellY(TRAINING_WEEK_SLOTS - 1) + kCellHeight + 4);
    }
    // The palette icons become part of the background picture, one pixel in from each item's
    // corner. The controls made in BuildControls add only the names; OnControlLButtonDown uses the
    // same one-pixel offset.
    for (int nKind = 0; nKind < static_cast<int>(m_Icons.size()); ++nKind)
        m_Icons[static_cast<size_t>(nKind)]->DrawFrame(m_pBackground, PaletteX(nKind) + 1, PaletteY(nKind) + 1, 0,
                                                       true);
    CXSurface* pTabs = GetCaptionTabBitmap();
    // The all-zero row ends the table, as DrawCaptionTabs is given no count.
    const CAPTIONTAB tabs[] = {{2, 0, 0, kPaletteLeft - 4, kPaletteTop - 21, kPaletteStep + kPaletteWidth + 8},
                               {2, 1, 0, kCellLeft - 4, 0, 160},
                               {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kTabSet, tabs);
}

void CClientTrainingTeam::BuildControls()
{
    for (int nSlot = 0; nSlot < TRAINING_WEEK_SLOTS; ++nSlot) {
        auto* pCell = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, CellX(nSlot), CellY(nSlot), kCellWidth,
                                                            kCellHeight, ID_FIRST_CELL + static_cast<uint32_t>(nSlot),
                                                            nullptr));
        if (!pCell)
            continue;
        // The icon covers the cell; the day's caption reaches into its margin.
        pCell->m_bClearBackground = 0;
        // Presses start a drag and moves bring up the hand pointer, so both notifications are
        // needed on the cells and on the palette items below.
        pCell->m_bNotifyPresses = 1;
        pCell->m_bNotifyMoves = 1;
    }
    for (int nKind = 0; nKind < TRAINING_ACTIVITY_KINDS; ++nKind) {
        const uint32_t dwID = ID_FIRST_PALETTE + static_cast<uint32_t>(nKind);
        auto* pItem = static_cast<CXStatic*>(
            AddControlXYWH(XCONTROL_STATIC, PaletteX(nKind), PaletteY(nKind), kPaletteWidth, kPaletteHeight, dwID, nullptr));
        if (!pItem)
            continue;
        pItem->m_hFont = g_hSmallFont;
        pItem->m_crText = kPaletteText;
        pItem->m_byAlignment = 6;
        // The icon in the background takes rows 1 to kIconHeight of the item, so the name starts
        // on the row just under it.
        pItem->m_nTopMargin = kIconHeight + 1;
        pItem->m_bClearBackground = 1;
        pItem->m_bNotifyPresses = 1;
        pItem->m_bNotifyMoves = 1;
        const char* pszCaption = g_pfnControlCaptionText ? g_pfnControlCaptionText(dwID) : nullptr;
        pItem->SetText("%s", pszCaption ? pszCaption : "");
    }
    for (int nDay = 0; nDay < TRAINING_DAYS; ++nDay)
        if (auto* pCaption = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, kCaptionLeft,
                                                                   kCaptionTop + kDayStep * nDay, kCaptionWidth,
                                                                   kCaptionHeight, ID_FIRST_DAY + static_cast<uint32_t>(nDay),
                                                                   nullptr))) {
            pCaption->m_hFont = g_hSmallBoldFont;
            pCaption->m_crText = kCaptionText;
            // Leaves room for the 12-pixel camp icon that BuildDays puts at the caption's left
            // end.
            pCaption->m_nLeftMargin = 16;
            pCaption->m_nTopMargin = -3;
            pCaption->m_bClearBackground = 1;
        }
    AddBottomButton(ID_DELEGATE);
    AddBottomButton(ID_UNDO);
    AddBottomButton(ID_UNDO_ALL);
    AddBottomButton(ID_SAVE);
    AddBottomButton(ID_CAMP);
}

// Works out date, camp and fixture for each day and writes the captions. It runs on opening and
// again after the camp popup is confirmed, so each row is reset and each caption's images are
// removed first; otherwise an old opponent or camp icon would remain.
void CClientTrainingTeam::BuildDays()
{
    CDatabaseHandler* pDatabase = CSaveGame::m_pDatabaseHandler;
    const CDate today = pDatabase ? pDatabase->GetGameDate() : CDate();
    const CTrainingManager* pTraining = m_pHuman ? &m_pHuman->GetTrainingManager() : nullptr;
    const COLORREF crToday = m_pHuman ? m_pHuman->GetColourForClub() : kCaptionText;
    for (int nDay = 0; nDay < TRAINING_DAYS; ++nDay) {
        DAYROW& row = m_aDays[static_cast<size_t>(nDay)];
        row = DAYROW();
        row.date = RowDate(today, nDay);
        row.bCamp = pTraining && pTraining->FindClashingCamp(row.date, 0, nullptr);
        void* pFixture = nullptr;
        int nKind = -1;
        const CClubDatabase* pOpponent =
            pDatabase && m_pClub ? pDatabase->GetFixtureOpponent(m_pClub->m_wClubId, row.date, 0, 2, &pFixture, &nKind)
                                 : nullptr;
        if (pOpponent && pFixture) {
            ID_CLUB idHome = 0;
            ID_GROUND idGround = 0;
            // The fixture comes back as an untyped pointer, and nKind tells which class it is: 0
            // is a league fixture, and other values are read as a cup fixture. The cast has to
            // follow that value.
            if (nKind == 0) {
                const auto* pLeague = static_cast<const CDivisionFixturesDatabase*>(pFixture);
                idHome = pLeague->GetHomeClubID();
                idGround = pLeague->GetGroundID();
            } else {
                const auto* pCup = static_cast<const CCupFixturesDatabase*>(pFixture);
                idHome = pCup->GetHomeClubID();
                idGround = pCup->GetGroundID();
            }
            row.pOpponent = pOpponent;
            row.nVenue = FixtureVenue(m_pClub->m_wClubId, idHome, idGround, m_pClub->m_wHomeGroundId,
                                      pOpponent->m_wHomeGroundId);
        }
        CXStatic* pCaption = GetStatic(ID_FIRST_DAY + static_cast<uint32_t>(nDay));
        if (!pCaption)
            continue;
        pCaption->m_crText = row.date == today ? crToday : kCaptionText;
        pCaption->SetText("%s %s", Text(kDayNameSet, nDay),
                          FormatDate(row.date));
        pCaption->RemoveAllImages();
        if (row.bCamp && m_pCampIcon) {
            pCaption->AddImage(m_pCampIcon.get(), 0, 0);
            // The second icon sits flush with the right end: 426 - 12 = 414.
            pCaption->AddImage(m_pCampIcon.get(), kCaptionWidth - 12, 0);
        }
    }
}

// ---- the week ----

void CClientTrainingTeam::SetCell(int nSlot, uint8_t byKind)
{
    if (nSlot < 0 || nSlot >= TRAINING_WEEK_SLOTS || byKind >= TRAINING_ACTIVITY_KINDS)
        return;
    m_abyWeek[static_cast<size_t>(nSlot)] = byKind;
    CXStatic* pCell = GetStatic(ID_FIRST_CELL + static_cast<uint32_t>(nSlot));
    if (!pCell)
        return;
    if (byKind < m_Icons.size())
        pCell->SetImage(m_Icons[byKind].get(), 2, 2);
    else
        pCell->RemoveAllImages();
    // Passing the present visibility leaves it as it is and just has the cell drawn again.
    pCell->Show(pCell->m_bVisible != 0, true);
}

void CClientTrainingTeam::ShowWeek(const uint8_t* pabyWeek)
{
    for (int nSlot = 0; nSlot < TRAINING_WEEK_SLOTS; ++nSlot)
        SetCell(nSlot, pabyWeek[nSlot]);
}

// Rebuilds m_ListedPlans and the title-bar list together, in the same order, because ChoosePlan
// uses a row number as index into m_ListedPlans. With three saved plans and the club's own plan
// current, rows 0 to 2 carry their index as data and row 3 carries kClubPlanRow.
void CClientTrainingTeam::FillPlanList()
{
    m_ListedPlans.clear();
    CXComboBox* pList = GetPlanList();
    const TRAININGPLAN* pCurrent = m_pHuman ? m_pHuman->GetTrainingManager().GetCurrentPlan() : nullptr;
    const TRAININGPLAN* pClubPlan = m_pHuman ? &m_pHuman->GetTrainingManager().GetClubPlan() : nullptr;
    for (const TRAININGPLAN* pPlan : CTrainingManager::GetPlans().Items<TRAININGPLAN>())
        m_ListedPlans.push_back(pPlan);
    // The club's own plan is listed only while it is the week's.
    if (pCurrent && pCurrent == pClubPlan)
        m_ListedPlans.push_back(pClubPlan);
    if (!pList)
        return;
    // Keeps OnSelChange from answering the refill with ChoosePlan, which would load a plan over
    // the week and refill the list again.
    m_bFilling = true;
    pList->StartRefill();
    for (size_t i = 0; i < m_ListedPlans.size(); ++i) {
        const int nRow = pList->AddString(kListText, "%s", m_ListedPlans[i]->szName);
        if (nRow >= 0)
            pList->SetItemData(nRow, m_ListedPlans[i] == pClubPlan ? kClubPlanRow : static_cast<uint32_t>(i));
    }
    pList->SetAutoRedraw(true);
    m_bFilling = false;
    SelectCurrentPlan();
}

// Moves the selection to the manager's current plan, under m_bFilling so that it does not count as
// a choice by the user. When the current plan is not in the list, the selection is left alone.
void CClientTrainingTeam::SelectCurrentPlan()
{
    CXComboBox* pList = GetPlanList();
    const TRAININGPLAN* pCurrent = m_pHuman ? m_pHuman->GetTrainingManager().GetCurrentPlan() : nullptr;
    if (!pList)
        return;
    for (size_t i = 0; i < m_ListedPlans.size(); ++i)
        if (m_ListedPlans[i] == pCurrent) {
            m_bFilling = true;
            pList->SetCurSel(static_cast<int>(i));
            m_bFilling = false;
            return;
        }
}

// The first edit detaches the week from its plan and refills the list to match. Further edits
// return at once, because the plan is already detached and the list already right.
void CClientTrainingTeam::MarkModified()
{
    if (m_bModified || !m_pHuman)
        return;
    m_bModified = true;
    m_pHuman->GetTrainingManager().SetCurrentPlan(nullptr);
    FillPlanList();
}

void CClientTrainingTeam::ResetUndo()
{
    m_Undo.clear();
    UpdateUndoButtons();
}

void CClientTrainingTeam::UpdateUndoButtons()
{
    choice_question::ShowUndoButtons(*this, kBottomButtons, !m_Undo.empty());
}

void CClientTrainingTeam::ChoosePlan(int nRow)
{
    if (!m_pHuman || nRow < 0 || nRow >= static_cast<int>(m_ListedPlans.size()))
        return;
    // The pointer is read out before anything else happens: UpdateDelegation may refill
    // m_ListedPlans, after which nRow could mean another plan or none.
    auto* pPlan = const_cast<TRAININGPLAN*>(m_ListedPlans[static_cast<size_t>(nRow)]);
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    if (m_bModified)
        StorePlan();
    // Comes before the plan is loaded. Should the update let the assistant set a week of his own,
    // the chosen plan still replaces it afterwards.
    UpdateDelegation(true);
    training.LoadTrainingPlan(pPlan);
    training.SetCurrentPlan(pPlan);
    std::copy_n(training.GetWeekPlan(), TRAINING_WEEK_SLOTS, m_abyWeek.begin());
    ShowWeek(m_abyWeek.data());
    // The club's own plan counts as modified from the start. A later drop then leaves the current
    // plan as it is, and moving on to another plan stores the week first.
    m_bModified = pPlan == &training.GetClubPlan();
    // Without the club's own plan current its row goes.
    FillPlanList();
    ResetUndo();
}

// Saves the week under a new name and makes that plan the current one. The name must be a valid
// file name and shorter than TRAINING_PLAN_TEXT, which leaves room for the closing zero. It
// answers false when the name is refused or the manager returns no plan.
bool CClientTrainingTeam::SavePlanAs(const char* pszName)
{
    if (!m_pHuman || !pszName || !CSaveGame::IsValidFileName(pszName) || std::strlen(pszName) >= TRAINING_PLAN_TEXT)
        return false;
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    // SaveTrainingPlan is given a name but no week, so the edits must reach the manager
    // beforehand.
    StorePlan();
    TRAININGPLAN* pPlan = training.SaveTrainingPlan(pszName, nullptr);
    if (!pPlan)
        return false;
    training.SetCurrentPlan(pPlan);
    m_bModified = false;
    FillPlanList();
    ResetUndo();
    return true;
}

// Puts back the kind the last changed cell held before. The record is copied before it is popped,
// as the reference would not survive the pop. The week stays marked as modified even when the last
// step is undone.
void CClientTrainingTeam::Undo()
{
    if (m_Undo.empty())
        return;
    const UNDORECORD record = m_Undo.back();
    m_Undo.pop_back();
    SetCell(record.nSlot, record.byKind);
    UpdateUndoButtons();
}

void CClientTrainingTeam::UndoAll()
{
    // Undoing from the newest record backwards matters when a cell was changed more than once: its
    // oldest kind is then the last one written.
    while (!m_Undo.empty())
        Undo();
}

void CClientTrainingTeam::UpdateDelegation(bool bChanged)
{
    // The callback holds what follows when the assistant sets the week: the manager's new plan is
    // copied back and shown. It then counts as unmodified, and the undo steps are dropped because
    // they belong to the replaced week.
    training_delegation::Update(*this, ID_DELEGATE, m_pHuman, m_pClub, bChanged, [this] {
        CTrainingManager& training = m_pHuman->GetTrainingManager();
        training.DoDelegate();
        std::copy_n(training.GetWeekPlan(), TRAINING_WEEK_SLOTS, m_abyWeek.begin());
        ShowWeek(m_abyWeek.data());
        m_bModified = false;
        FillPlanList();
        ResetUndo();
    });
}

void CClientTrainingTeam::DelegateTraining(uint8_t byPreference)
{
    if (training_delegation::Delegate(m_pHuman, byPreference))
        UpdateDelegation(false);
}

// ---- dragging ----

void CClientTrainingTeam::OnControlLButtonDown(uint32_t dwID, int x, int y)
{
    const int nSlot = SlotOfCell(dwID);
    const int nKind = nSlot >= 0 ? m_abyWeek[static_cast<size_t>(nSlot)] : KindOfPalette(dwID);
    const CXControl* pSource = FindControl(dwID);
    if (nKind < 0 || !pSource || m_bDragging)
        return;
    m_bDragging = true;
    m_dwDragSource = dwID;
    m_byDragKind = static_cast<uint8_t>(nKind);
    // The icon keeps its place under the pointer: offset from where it is drawn.
    const int nIconLeft = pSource->m_nLeft + (nSlot >= 0 ? 2 : 1);
    const int nIconTop = pSource->m_nTop + (nSlot >= 0 ? 2 : 1);
    m_nDragOffsetX = x - nIconLeft;
    m_nDragOffsetY = y - nIconTop;
    BeginMouseHold();
}

void CClientTrainingTeam::OnControlMouseMove(uint32_t dwID, int, int)
{
    if (IsSessionControl(dwID))
        SetHandPointer(true);
}

void CClientTrainingTeam::OnMouseMove(uint32_t flags, int x, int y)
{
    CGameClient::OnMouseMove(flags, x, y);
    // While the mouse is held the controls hear nothing, and no control says
    // when the pointer has left the sessions: both are settled here.
    const CXControl* pUnder = ControlFromPoint(x, y);
    const bool bOverSession = pUnder && IsSessionControl(pUnder->m_dwID);
    // Off the sessions the arrow comes back here, while over them, with no drag under way,
    // OnControlMouseMove sets the hand. During a drag both cases are decided on this line.
    if (m_bDragging || !bOverSession)
        SetHandPointer(bOverSession);
}

void CClientTrainingTeam::SetHandPointer(bool bHand)
{
    // Moves arrive constantly, so the pointer is set only when its state really changes.
    if (bHand == m_bHandPointer)
        return;
    m_bHandPointer = bHand;
    if (g_pfnSetMousePointer)
        g_pfnSetMousePointer(bHand ? kDragPointer : 0, bHand ? 7 : 0, bHand ? 7 : 0);
}

void CClientTrainingTeam::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    if (!m_bDragging)
        return;
    m_bDragging = false;
    EndMouseHold();
    // Has the source drawn again once the drag is over, wherever the icon was dropped.
    if (CXControl* pSource = FindControl(m_dwDragSource))
        pSource->Show(pSource->m_bVisible != 0, true);
    SetHandPointer(false);
    const int nSlot = CellAt(x, y);
    if (nSlot < 0)
        return;
    // Even the kind a cell holds already counts as a change.
    m_Undo.push_back({nSlot, m_abyWeek[static_cast<size_t>(nSlot)]});
    SetCell(nSlot, m_byDragKind);
    MarkModified();
    UpdateUndoButtons();
    // Comes last because the assistant may replace the whole week in it, and that also clears the
    // record just added.
    UpdateDelegation(true);
}

// ---- drawing ----

void CClientTrainingTeam::OnPaint()
{
    CGameClient::OnPaint();
    CXSurface* pScreen = GetScreenSurface();
    if (!pScreen || !pScreen->m_pSurface)
        return;
    // Bars and dragged icon are painted over the finished controls, the icon last so that it stays
    // on top of the bars.
    DrawFixtureBars(pScreen);
    if (m_bDragging)
        DrawDraggedIcon(pScreen);
}

void CClientTrainingTeam::DrawFixtureBars(CXSurface* pScreen)
{
    plat::DeviceContext* pDC = nullptr;
    for (int nDay = 0; nDay < TRAINING_DAYS; ++nDay) {
        const DAYROW& row = m_aDays[static_cast<size_t>(nDay)];
        if (!row.pOpponent || row.nVenue < VENUE_HOME || row.nVenue > VENUE_ELSEWHERE)
            continue;
        // The device context is fetched at the first bar to be drawn and released once after the
        // loop, so a week without fixtures never asks for one.
        if (!pDC) {
            pDC = pScreen->m_pSurface->getDC();
            pDC->setBkMode(plat::TRANSPARENT);
            pDC->selectFont(g_hLargeBoldFont);
            pDC->setTextColor(0x00FFFFFF);
        }
        const int nLeft = m_nLeft + kBarLeft, nTop = m_nTop + kBarTop + kDayStep * nDay;
        DrawFilledRectFramed(pDC, nLeft, nTop, m_nLeft + kBarRight, nTop + kBarHeight, kBarFill, 0, kBarFrame);
        char szText[96];
        std::snprintf(szText, sizeof szText, "%s [%s]", row.pOpponent->GetName(),
                      Text(kVenueSet, kVenueItems[row.nVenue]));
        plat::Rect rc{nLeft, nTop, m_nLeft + kBarRight, nTop + kBarHeight};
        pDC->drawText(szText, -1, &rc, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }
    if (pDC)
        pScreen->m_pSurface->releaseDC(pDC);
}

void CClientTrainingTeam::DrawDraggedIcon(CXSurface* pScreen)
{
    if (m_byDragKind >= m_Icons.size())
        return;
    m_Icons[m_byDragKind]->DrawFrame(pScreen, g_nMouseX - m_nDragOffsetX, g_nMouseY - m_nDragOffsetY, 0, true);
}

void CClientTrainingTeam::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    // A cell names the session it holds at the moment, read from the working copy, so the text
    // follows drops and undo. A day's caption has a tip only while a camp falls on that day; the
    // rest is left to the base class.
    const int nSlot = SlotOfCell(dwID);
    const int nDay = IndexInIdRun(dwID, ID_FIRST_DAY, TRAINING_DAYS);
    if (nSlot >= 0)
        std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", Text(kKindNameSet, m_abyWeek[static_cast<size_t>(nSlot)]));
    else if (nDay >= 0 && m_aDays[static_cast<size_t>(nDay)].bCamp)
        std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", Text(kCampTextSet, 0));
    else
        CGameClient::OnGetToolTipText(dwID, pszText);
}

// ---- input ----

void CClientTrainingTeam::OnSelChange(uint32_t dwID)
{
    // Acts only on a choice made by the user: changes during set-up or while the list is being
    // filled are swallowed without reaching the base class.
    if (dwID == ID_PLAN_LIST && m_bInitialised && !m_bFilling) {
        const CXComboBox* pList = GetPlanList();
        if (pList)
            ChoosePlan(pList->GetSelection());
        return;
    }
    CGameClient::OnSelChange(dwID);
}

void CClientTrainingTeam::OnClicked(uint32_t dwID)
{
    // Undo acts at once through the callback, whereas the delegate and undo-all buttons put a
    // question whose answer arrives in OnEndMessageBoxPopup.
    if (choice_question::OnBottomButton(dwID, kBottomButtons, [this] { Undo(); }))
        return;
    switch (dwID) {
    case ID_CAMP:
        if (m_pHuman && m_pClub)
            m_CampPopup.Open();
        return;
    case ID_SAVE:
        if (!m_pSavePlan)
            m_pSavePlan = std::make_unique<CPopupSaveTactics>();
        m_pSavePlan->Show(SAVEDIALOG_TRAINING_PLAN);
        return;
    default:
        CGameClient::OnClicked(dwID);
        return;
    }
}

void CClientTrainingTeam::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    if (pPopup == &m_CampPopup) {
        // Only a confirmed camp popup can have changed the camps, so only then are the days worked
        // out again.
        if (m_CampPopup.m_dwResultID == CGamePopup::kOkButtonID)
            BuildDays();
        return;
    }
    // A null popup is ruled out first, as it would equal the save dialog while that has not been
    // created yet. The human is checked too, because the plan would otherwise be saved through a
    // pointer to a game that has gone.
    if (!pPopup || pPopup != m_pSavePlan.get() || !IsHumanStillCurrent())
        return;
    if (pPopup->m_dwResultID == CGamePopup::kOkButtonID)
        SavePlanAs(m_pSavePlan->GetChosenName().c_str());
    else
        FillPlanList();
}

void CClientTrainingTeam::OnEndMessageBoxPopup()
{
    // Handles the answers to this screen's two questions, a training style for the assistant or
    // undoing everything. A message box that belongs to neither goes on to the base class.
    if (!choice_question::OnAnswer(
            GetGameMessageBox(), kBottomButtons,
            [this](int nChoice) {
                training_delegation::Delegate(m_pHuman, training_delegation::StyleOfChoice(nChoice));
                UpdateDelegation(false);
            },
            [this] { UndoAll(); }))
        CGameClient::OnEndMessageBoxPopup();
}

void CClientTrainingTeam::UpdateBars() { CGameClient::UpdateBars(); }
