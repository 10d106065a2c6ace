/*
 * Lets the human divide the training week of one player at a time among nine skills, for the first
 * team or the youths, and plots up to a year of his recorded skills. The screen works on its own
 * copies of the training entries: TakeEntries reads them from the human's training manager and
 * StoreEntries writes them back, on leaving and around calls that let the manager change them.
 * Choosing a view fills the list and leads to ShowPlayer, which refreshes the caption, sliders,
 * ticks, hours and graph. A slider drag runs through OnBeginScroll, OnScroll and OnEndScroll, and
 * reaches the entry in the last of these. Programmatic selections are wrapped in m_bFilling, so
 * that OnSelChange does not take them for the user's and record an undo step.
 */
#include "screens/CClientTrainingIndividual.h"
#include "screens/ScreenLook.h"
#include "screens/ChoiceQuestion.h"
#include "screens/ListRows.h"
#include "screens/TrainingDelegation.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenIDs.h"
#include "shell/FilterButton.h"

#include "popups/CPopupListFilter.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/days/CWorkingFiles.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>

namespace {

using Screen = CClientTrainingIndividual;
// The bottom buttons, the two message boxes and the style answers, bundled so that OnClicked,
// OnEndMessageBoxPopup and UpdateUndoButtons hand the same set to the choice_question helpers.
const choice_question::Buttons kBottomButtons{Screen::ID_DELEGATE,
                                              Screen::ID_UNDO,
                                              Screen::ID_UNDO_ALL,
                                              Screen::MESSAGE_WHO_TRAINS,
                                              Screen::MESSAGE_UNDO_ALL,
                                              {Screen::ID_STYLE_DEFENSIVE, Screen::ID_STYLE_BALANCED,
                                               Screen::ID_STYLE_ATTACKING}};

constexpr int kRowHeight = 16;
constexpr COLORREF kRowText = plat::RGB(242, 242, 234);
constexpr COLORREF kAxisColour = plat::RGB(150, 170, 190);
constexpr COLORREF kLabelColour = plat::RGB(220, 220, 210);
constexpr COLORREF kTrackShade = plat::RGB(10, 24, 38);
constexpr int kViewTextSet = 13;
constexpr int kHoursTextSet = 14;
constexpr int kCaptionSet = 114;
constexpr int kCaptionItem = 14;
constexpr int kMonthSet = 130;
constexpr int kPanelTabSet = 135;
constexpr int kFirstTeamTabSet = 157;
constexpr int kYouthTabSet = 158;
// Length of the graph's time axis. DrawSkillGraph counts the current week in, so its first week is
// the last recorded one minus 51.
constexpr int kHistoryWeeks = 52;
// Size read for one week's record. The graph plots its first nine bytes, one per training area in
// slider order.
constexpr int kHistoryRecordBytes = 10;
constexpr uint32_t kFirstTeamGraphStyle = GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION;
// The youth graph adds to the first team's style, so a flag added to kFirstTeamGraphStyle reaches
// both views.
constexpr uint32_t kYouthGraphStyle = kFirstTeamGraphStyle | GRAPH_RIGHT_DOWNWARD | GRAPH_LEFT_ZERO_LINE |
                                      GRAPH_RIGHT_ZERO_LINE;
// Indexed by training area, like the sliders. The swatches in ConstructScreen and the lines in
// DrawSkillGraph both read this table, which keeps the legend and the graph in step.
constexpr COLORREF kSkillColours[TRAINING_AREAS] = {
    plat::RGB(255, 33, 33),   plat::RGB(255, 247, 33), plat::RGB(255, 66, 189),
    plat::RGB(115, 255, 33),  plat::RGB(189, 57, 255), plat::RGB(173, 173, 181),
    plat::RGB(74, 41, 255),   plat::RGB(0, 173, 8),    plat::RGB(255, 140, 90)};
// The attribute shown beside each share, in slider order.
constexpr int kAreaAttributes[TRAINING_AREAS] = {
    PLAYER_ATTRIBUTE_HANDLING, PLAYER_ATTRIBUTE_TACKLING, PLAYER_ATTRIBUTE_PASSING,
    PLAYER_ATTRIBUTE_DRIBBLING, PLAYER_ATTRIBUTE_HEADING, PLAYER_ATTRIBUTE_SHOOTING,
    PLAYER_ATTRIBUTE_PACE,     PLAYER_ATTRIBUTE_STRENGTH, PLAYER_ATTRIBUTE_FITNESS};

// Number, name, position (icon), role (icon), rating, then the attributes.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 24, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SQUAD_NUMBER_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 24, .nRight = 200, .nTextMargin = 4, .wHeaderID = TXT_NAME_TRAINING, .bySortType = LISTSORT_TEXT},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 230, .nRight = 264, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_ROLE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 264, .nRight = 294, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 294, .nRight = 324, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_HANDLING_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 324, .nRight = 354, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_TACKLING_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 354, .nRight = 384, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PASSING_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 384, .nRight = 414, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DRIBBLING_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 414, .nRight = 444, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_HEADING_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 444, .nRight = 474, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SHOOTING_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 474, .nRight = 504, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PACE_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 504, .nRight = 534, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_STRENGTH_TRAINING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 534, .nRight = 564, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FITNESS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 564, .nRight = 594, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_MORALE,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};
const LISTCOLUMN kViewColumns[] = {
    {.nLeft = 0, .nRight = 140, .nTextMargin = 4},
    LISTCOLUMN_END_ROW,
};

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// Turns a slider's control ID into its area, for example ID_FIRST_SLIDER + 3 into 3. The scroll
// handlers take a negative result to mean that the control is not one of the nine sliders.
int AreaOfSlider(uint32_t dwID)
{
    return IndexInIdRun(dwID, CClientTrainingIndividual::ID_FIRST_SLIDER, TRAINING_AREAS);
}

}  // namespace

// The one screen object is built at the first call and lives until the program ends. Its fields
// therefore outlast a visit, which is why OnInitDialog sets them afresh.
CClientTrainingIndividual& GetTrainingIndividualScreen()
{
    static CClientTrainingIndividual s_Screen;
    return s_Screen;
}

CClientTrainingIndividual::CClientTrainingIndividual() { m_wScreenID = SCREEN_TRAINING_INDIVIDUAL; }
CClientTrainingIndividual::~CClientTrainingIndividual() = default;

// ---- rules ----

void CClientTrainingIndividual::BalanceShares(std::array<int, TRAINING_AREAS>& anShares, int nDragged,
                                              uint16_t wTicks)
{
    // The index is used below without further checks, so a drag of no known area leaves the shares
    // as they are.
    if (nDragged < 0 || nDragged >= TRAINING_AREAS)
        return;
    int nTotal = 0;
    for (int nShare : anShares)
        nTotal += nShare;
    // Positive when part of the week is still free, negative when the drag has pushed the total
    // over 100.
    const int nDiff = 100 - nTotal;
    // Free time is split into nine parts whatever the ticks say, and just the ticked areas other
    // than the dragged one take theirs. With 30 free the step is 3; with fewer than 9 free it is
    // 0, so the total may stay below 100.
    int nCount = TRAINING_AREAS;
    // An overrun is split among the ticked areas that have at least 2 to give. The dragged area
    // counts here too if it is ticked, although the loop below does not lower it; its part comes
    // off in the final clamp.
    if (nDiff < 0) {
        nCount = 0;
        for (int i = 0; i < TRAINING_AREAS; ++i)
            if ((wTicks >> i & 1) && anShares[static_cast<size_t>(i)] >= 2)
                ++nCount;
    }
    // With no ticked area able to give, the count is 0. The test avoids a division by zero and
    // leaves the whole correction to the dragged share.
    if (nCount > 0) {
        // Integer division drops the remainder. Example: the dragged share is 40 and four others
        // are 20, all five ticked. The total is 120, the difference -20, the count 5 and the step
        // -4. The others fall to 16 each, 64 together, and the clamp at the end cuts the dragged
        // share from 40 to 36, which makes 100.
        const int nStep = nDiff / nCount;
        for (int i = 0; i < TRAINING_AREAS; ++i)
            if (i != nDragged && (wTicks >> i & 1))
                anShares[static_cast<size_t>(i)] = std::clamp(anShares[static_cast<size_t>(i)] + nStep, 0, 100);
    }
    // The dragged share takes no more than what the others leave, so that
    // the shares never add up to more than the whole week.
    int nOthers = 0;
    // Summed again after the step, because clamping and the dropped remainder can make the others'
    // total differ from what the step alone would give.
    for (int i = 0; i < TRAINING_AREAS; ++i)
        if (i != nDragged)
            nOthers += anShares[static_cast<size_t>(i)];
    int& nOwn = anShares[static_cast<size_t>(nDragged)];
    // The inner max keeps the upper bound from going below 0 when the others already fill the
    // week, since std::clamp needs a lower bound no greater than the upper one.
    nOwn = std::clamp(nOwn, 0, std::max(0, 100 - nOthers));
}

// Takes a session as one hour: 35 percent of 10 sessions is 3.5, which gives 3 hours and (350 -
// 300) * 0.6 = 30 minutes.
void CClientTrainingIndividual::ShareToHours(int nShare, int nSessions, int& nHours, int& nMinutes)
{
    const double dHours = nShare * 0.01 * nSessions;
    nHours = static_cast<int>(dHours);
    // The cast cuts off the fraction, so a product that floating point leaves a hair below a whole
    // minute would lose that minute. The tiny addition prevents this.
    nMinutes = static_cast<int>((dHours * 100.0 - nHours * 100.0) * 0.6 + 1e-9);
}

int CClientTrainingIndividual::LastRecordedWeek(const CDate& today)
{
    // The history takes its record on Mondays, which the week numbers do
    // not start on: a week whose Monday is still to come holds last year's.
    constexpr int kMonday = 1;
    // Days since the latest Monday, 0 on a Monday itself. On a Wednesday (3) it is 2. Adding 7
    // before the remainder keeps the value from going negative for a day numbered 0, which gives
    // 6.
    const int nBack = (today.GetDayOfWeek() - kMonday + 7) % 7;
    return CDatabaseHandler::GetWeekNumber(CDate(today.GetValue(), -nBack));
}

// ---- state ----

INDIVIDUALTRAINING* CClientTrainingIndividual::FindEntry(uint32_t dwId, int nView)
{
    // Also catches VIEW_NONE, which must not be used as an index into m_aEntries.
    if (nView != VIEW_FIRST_TEAM && nView != VIEW_YOUTH)
        return nullptr;
    // An ID of 0 stands for no player and matches nothing, so an entry whose player ID is 0 is not
    // returned for it. The pointer leads into the screen's copy, whose contents TakeEntries
    // replaces, so look the entry up again after that call.
    for (INDIVIDUALTRAINING& entry : m_aEntries[nView])
        if (dwId != 0 && entry.dwPlayerId == dwId)
            return &entry;
    return nullptr;
}

INDIVIDUALTRAINING* CClientTrainingIndividual::CurrentEntry()
{
    if (m_nView != VIEW_FIRST_TEAM && m_nView != VIEW_YOUTH)
        return nullptr;
    // Only his own entry: another player's training is never shown or edited
    // as his.
    return FindEntry(m_dwPlayer, m_nView);
}

// Overwrites both views' copies with the manager's entries. Edits made on the screen since the
// last StoreEntries are lost, so callers that may have some must store first. Needs m_pHuman to be
// set.
void CClientTrainingIndividual::TakeEntries()
{
    const CTrainingManager& training = m_pHuman->GetTrainingManager();
    std::copy(training.GetFirstTeamEntries(), training.GetFirstTeamEntries() + TRAINING_ENTRIES,
              m_aEntries[VIEW_FIRST_TEAM]);
    std::copy(training.GetYouthEntries(), training.GetYouthEntries() + TRAINING_ENTRIES, m_aEntries[VIEW_YOUTH]);
}

// Writes both views' entries back as whole arrays, whichever view is shown. Anything the manager
// changed since the last TakeEntries is overwritten, hence the pairing of the two calls around the
// manager's own changes. Needs m_pHuman to be set.
void CClientTrainingIndividual::StoreEntries()
{
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    training.SetFirstTeamEntries(m_aEntries[VIEW_FIRST_TEAM]);
    training.SetYouthEntries(m_aEntries[VIEW_YOUTH]);
}

// Makes sure the player has an entry in the current view before his shares are shown. The edits
// are stored first, the manager adds the entry to its own arrays, and the result is read back;
// without the first step the reading back would discard unsaved edits. The caller must still allow
// for no entry being found afterwards.
void CClientTrainingIndividual::GiveOwnEntry(uint32_t dwId)
{
    if (!m_pHuman || !dwId || FindEntry(dwId, m_nView))
        return;
    // He takes a free entry with the default shares, as a newcomer does.
    StoreEntries();
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    if (m_nView == VIEW_YOUTH)
        training.AddYouthEntry(dwId);
    else
        training.AddPlayerEntry(static_cast<ID_PLAYER>(dwId));
    TakeEntries();
}

const INDIVIDUALTRAINING* CClientTrainingIndividual::GetCurrentEntry() const
{
    // The cast lets the const getter share CurrentEntry's lookup, which changes nothing; the
    // result goes out as a pointer to const.
    return const_cast<CClientTrainingIndividual*>(this)->CurrentEntry();
}

// The view decides whether an ID is looked up among the youths or the players, so m_nView must be
// right before this is called with an ID from the list. Gives null for ID 0 or without a database.
CPersonDatabase* CClientTrainingIndividual::FindPerson(uint32_t dwId) const
{
    CDatabaseHandler* pDatabase = CSaveGame::m_pDatabaseHandler;
    if (!pDatabase || dwId == 0)
        return nullptr;
    if (m_nView == VIEW_YOUTH)
        return pDatabase->GetYouthFromID(dwId);
    return pDatabase->GetPlayerFromID(dwId);
}

CXListBoxEx* CClientTrainingIndividual::GetPlayerList() const
{
    return dynamic_cast<CXListBoxEx*>(FindControl(ID_PLAYERS));
}

CXSlider* CClientTrainingIndividual::GetSlider(int nArea) const
{
    // The sliders' IDs follow one another in area order, so the area is simply added to the first
    // ID. Gives null if the control is absent or of another type, which callers test.
    return dynamic_cast<CXSlider*>(FindControl(ID_FIRST_SLIDER + static_cast<uint32_t>(nArea)));
}

CXGraph* CClientTrainingIndividual::GetGraph() const { return dynamic_cast<CXGraph*>(FindControl(ID_GRAPH)); }

CXStatic* CClientTrainingIndividual::GetStatic(uint32_t dwID) const
{
    return dynamic_cast<CXStatic*>(FindControl(dwID));
}

// ---- entry and exit ----

bool CClientTrainingIndividual::OnInitDialog()
{
    const CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    m_pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // Kept beside the pointer so that OnDestroy can tell whether the human is still the one this
    // screen was opened for.
    m_dwHumanSerial = m_pHuman ? m_pHuman->GetSerial() : 0;
    m_pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
    // Stays false until the controls are built and the first view is shown, so that OnSelChange
    // ignores selections made meanwhile.
    m_bInitialised = false;
    m_bFixedNumbers = m_pClub && m_pClub->m_pDivision && m_pClub->m_pDivision->m_bySquadNumbers != 0;
    m_Undo.clear();
    m_nView = VIEW_NONE;
    m_adwFilters = {kWholeFilter, kWholeFilter};
    m_dwPlayer = 0;
    m_nDragged = -1;
    // Column 2 is the position column; FillList returns to the same order whenever a view is
    // opened.
    m_nSortColumn = 2;
    m_bSortAscending = true;
    if (m_pHuman) {
        // Has to come before ShowView below, which shows the first player and looks for his entry
        // in these copies.
        TakeEntries();
        m_nSessions = m_pHuman->GetTrainingManager().GetKind11SlotCount();
    } else {
        m_nSessions = 0;
    }
    const bool bResult = screen_look::OpenBars(*this, "bgMain.bmp");
    // The controls must exist before ShowView, which finds the list, sliders and graph by ID and
    // fills them.
    BuildControls();
    ShowView(VIEW_FIRST_TEAM);
    m_bInitialised = true;
    UpdateUndoButtons();
    UpdateDelegation(false);
    UpdateBars();
    return bResult;
}

void CClientTrainingIndividual::OnDestroy()
{
    // A game loaded from this screen has freed the human it showed: the
    // entries go with that game, not into the loaded one.
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // The pointer is compared before it is followed, so a freed human is not read. The serial is
    // checked as well because a new human could have been placed at the old one's address.
    if (m_pHuman && pDatabase && pDatabase->GetCurrentSaveGame() == m_pHuman &&
        m_pHuman->GetSerial() == m_dwHumanSerial) {
        StoreEntries();
    }
    m_Undo.clear();
    m_bInitialised = false;
    CGameClient::OnDestroy();
    // Released after the base class's teardown, because the list rows and the filter button were
    // set up with these images.
    m_RowIcons.Clear();
    m_pFilterFace.reset();
}

// Paints the fixed parts, such as tracks, swatches, skill names and tabs, into the screen's own
// background. ShowView calls it again for each view, since the tab above the list depends on
// m_nView. A missing shading or track bitmap leaves out that decoration and the rest is still
// drawn.
void CClientTrainingIndividual::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
    CGame* pGame = GetRunningGame();
    CXSurface* pShading = pGame ? pGame->GetSharedBitmaps().GetShadingSurface() : nullptr;
    if (pShading)
        ShadeRectangle(m_pBackground, pShading, 16, 280, 280, 470);
    std::unique_ptr<CXSurface> pTrack(LoadMainArchiveBitmap("TrainBar.bmp", true));
    if (!pTrack)
        DebugLog(0, "[CClientTrainingIndividual::ConstructScreen] 'TrainBar.bmp' could not be loaded");
    // Each row names its skill beside a swatch of the skill's colour in the
    // graph, so that both the sliders and the lines can be told apart.
    plat::DeviceContext* pDC = m_pBackground->m_pSurface ? m_pBackground->m_pSurface->getDC() : nullptr;
    if (pDC) {
        pDC->selectFont(g_hSmallFont);
        pDC->setBkMode(plat::TRANSPARENT);
        pDC->setTextColor(kRowText);
    }
    for (int i = 0; i < TRAINING_AREAS; ++i) {
        const int y = kRowTop + kRowStep * i;
        // The same colour at both ends of the gradient gives a plain filled rectangle.
        m_pBackground->FillGradient(kSliderLeft - 2, y - 1, 140, 18, kTrackShade, kTrackShade);
        if (pTrack)
            CXSurface::BlitKeyed(m_pBackground, pTrack.get(), kSliderLeft, y);
        m_pBackground->FillGradient(kSwatchLeft - 1, y + 3, 10, 10, kTrackShade, kTrackShade);
        m_pBackground->FillGradient(kSwatchLeft, y + 4, 8, 8, kSkillColours[i], kSkillColours[i]);
        if (pDC)
            pDC->textOut(kSkillNameLeft, y + 1, Text(kSkillNameSet, i));
    }
    if (pDC)
        m_pBackground->m_pSurface->releaseDC(pDC);
    CXSurface* pTabs = GetCaptionTabBitmap();
    // No count is passed along with the tabs, so the all-zero element closes the array.
    const CAPTIONTAB panelTab[] = {{2, 0, 0, 296, 262, 160}, {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kPanelTabSet, panelTab);
    const CAPTIONTAB listTab[] = {{2, 0, 0, 16, 6, 160}, {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, m_nView == VIEW_YOUTH ? kYouthTabSet : kFirstTeamTabSet,
                    listTab);
}

// Creates the controls with fixed places and IDs but without a player's data, which ShowView puts
// in later. The nine rows use the same kRowTop and kRowStep as ConstructScreen, so a change of
// spacing moves the sliders together with their painted tracks and names.
void CClientTrainingIndividual::BuildControls()
{
    CGame* pGame = GetRunningGame();
    m_RowIcons.Load();
    m_pTickImage = pGame ? pGame->GetSharedBitmaps().GetSprite("icnTick.bmp") : nullptr;

    // Created before the list because the list's SetUp is given the bar to work with.
    auto* pBar = AddScrollBar(614, 40, 628, 248, ID_SCROLLBAR);
    auto* pList = static_cast<CXListBoxEx*>(AddControl(XCONTROL_LISTBOXEX, 16, 40, 612, 244, ID_PLAYERS, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true, pBar,
                     true, nullptr, true, 0, false, false, true);
        pList->SetUpColumns(16, 40, 612, 244, kColumns, false, false, 204, false);
        pList->m_bDragOut = 0;
    }
    // Above the scroll bar: the list's header row fills the space above the list.
    AddFilterButton(*this, ID_FILTER, 613, 24, m_pFilterFace);
    if (auto* pCaption = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 20, 248, 596, 16, ID_CAPTION, nullptr))) {
        pCaption->m_hFont = g_hSmallBoldFont;
        pCaption->m_crText = 0x00FFFFFF;
        pCaption->m_bFrame = 0;
        pCaption->m_bClearBackground = 1;
    }
    // Set up at once, so that no drawing before the first player's finds
    // the graph without its plot area.
    if (auto* pGraph = static_cast<CXGraph*>(AddControl(XCONTROL_GRAPH, 51, 290, 245, 450, ID_GRAPH, nullptr))) {
        pGraph->SetUp(kFirstTeamGraphStyle, kAxisColour, kLabelColour, 0.0, 0, 0);
        pGraph->SetYRange(0, 100, 0, 100, false, false, false);
        pGraph->SetXAxis(kHistoryWeeks, 1, 1, kHistoryWeeks);
    }
    CXAnimation* pThumb = pGame ? pGame->GetSharedBitmaps().GetSprite("sldTrain.bmp") : nullptr;
    for (int i = 0; i < TRAINING_AREAS; ++i) {
        const int y = kRowTop + kRowStep * i;
        if (auto* pValue = static_cast<CXStatic*>(
                AddControlXYWH(XCONTROL_STATIC, kValueLeft, y - 1, 44, 20, kValueIDs[i], nullptr))) {
            pValue->m_hFont = g_hSmallFont;
            pValue->m_crText = kRowText;
            pValue->m_byAlignment = 6;
            pValue->m_bClearBackground = 1;
        }
        auto* pSlider = static_cast<CXSlider*>(AddControlXYWH(XCONTROL_SLIDER, kSliderLeft, y, 136, 16,
                                                              ID_FIRST_SLIDER + static_cast<uint32_t>(i), nullptr));
        if (pSlider) {
            pSlider->SetUp(pThumb);
            // The range is in percent, so a slider's value is the share itself and can go into an
            // entry without conversion.
            pSlider->SetRange(0, 100);
        }
        if (auto* pHours = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 546, y - 1, 54, 18,
                                                                 ID_FIRST_HOURS + static_cast<uint32_t>(i), nullptr))) {
            pHours->m_hFont = g_hSmallFont;
            pHours->m_crText = kRowText;
            pHours->m_bFrame = 0;
            pHours->m_byAlignment = 2;
            pHours->m_bClearBackground = 1;
        }
        if (auto* pTick = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 604, y - 1, 20, 18,
                                                                ID_FIRST_TICK + static_cast<uint32_t>(i), nullptr))) {
            // Makes a plain static control act as a tick box: its clicks arrive in OnClicked under
            // ID_FIRST_TICK plus the area.
            pTick->m_bClickable = 1;
            pTick->m_bPointer = 1;
            pTick->m_bClearBackground = 1;
        }
    }
    auto* pView = static_cast<CXComboBox*>(AddControl(XCONTROL_COMBOBOX, 484, 2, 624, 200, ID_VIEW, nullptr));
    if (pView) {
        pView->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, false, nullptr, true, nullptr, false, 2,
                     false, false, true);
        pView->SetUpColumns(484, 2, 624, 200, kViewColumns, false, false, kRowHeight, false);
        pView->SetAutoRedraw(false);
        // Without youth players the youth view is not offered.
        const int nViews = m_pClub && m_pClub->m_lstYouths.GetCount() > 0 ? 2 : 1;
        for (int i = 0; i < nViews; ++i) {
            pView->AddString(kRowText, "%s", Text(kViewTextSet, i));
            pView->SetItemData(i, static_cast<uint32_t>(i));
        }
        pView->SetAutoRedraw(true);
        pView->SetCurSel(VIEW_FIRST_TEAM);
    }
    AddBottomButton(ID_DELEGATE);
    AddBottomButton(ID_UNDO);
    AddBottomButton(ID_UNDO_ALL);
    AddBottomButton(ID_COPY);
}

// Rebuilds the list from the club's players or youths, whichever the view asks for, leaving out
// those the filter rejects. ShowView passes true to return to the order by position; SetFilter
// passes false so that the present order stays. It does not choose a row, which is left to the
// caller.
void CClientTrainingIndividual::FillList(bool bSortByPosition)
{
    CXListBoxEx* pList = GetPlayerList();
    if (!pList || !m_pClub)
        return;
    // Set after the early return above, so that no path leaves the flag on and OnSelChange deaf.
    m_bFilling = true;
    pList->StartRefill();
    const uint32_t dwFilter = GetFilter();
    const int nHome = GetCountryNationality(m_pClub->GetCountry());
    auto addRow = [&](CPersonDatabase* pPerson, bool bYouth) {
        if (!PassesFilter(dwFilter, pPerson->m_byNationality == nHome, pPerson->m_byPosition))
            return;
        // A number is shown just for a first-team player in a division with fixed squad numbers
        // who has one; the others, youths included, get a dash.
        char szNumber[8];
        const auto* pPlayer = bYouth ? nullptr : static_cast<const CPlayerDatabase*>(pPerson);
        if (pPlayer && m_bFixedNumbers && pPlayer->m_bySquadNumber != 0)
            std::snprintf(szNumber, sizeof szNumber, "%2d", pPlayer->m_bySquadNumber);
        else
            std::snprintf(szNumber, sizeof szNumber, "- ");
        // Attributes are kept in hundredths and cut to whole points for display: 7250 appears as
        // 72.
        const uint16_t* pw = pPerson->m_awAttributes;
        // The fields must follow the order of kColumns. Position and role go in as plain numbers
        // because those columns are sorted by number, while their text is hidden and icons are put
        // in its place.
        const int nRow =
            pList->AddString(kRowText, "%s\t%s\t%d\t%d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d", szNumber,
                             pPerson->GetShortName(), pPerson->m_byPosition, pPerson->m_byRole,
                             pPerson->GetRatingForPosition(-1), pw[PLAYER_ATTRIBUTE_HANDLING] / 100,
                             pw[PLAYER_ATTRIBUTE_TACKLING] / 100, pw[PLAYER_ATTRIBUTE_PASSING] / 100,
                             pw[PLAYER_ATTRIBUTE_DRIBBLING] / 100, pw[PLAYER_ATTRIBUTE_HEADING] / 100,
                             pw[PLAYER_ATTRIBUTE_SHOOTING] / 100, pw[PLAYER_ATTRIBUTE_PACE] / 100,
                             pw[PLAYER_ATTRIBUTE_STRENGTH] / 100, pw[PLAYER_ATTRIBUTE_FITNESS] / 100,
                             pw[PLAYER_ATTRIBUTE_MORALE] / 100);
        if (nRow < 0)
            return;
        // The person's ID travels with the row, so the rest of the screen finds him by ID and does
        // not depend on row numbers, which sorting and filtering change.
        pList->SetItemData(nRow, pPerson->m_idPerson);
        m_RowIcons.AddPosition(*pList, nRow, pPerson->m_byPosition, 2);
        m_RowIcons.AddRole(*pList, nRow, pPerson->m_byRole, 3);
    };
    if (m_nView == VIEW_YOUTH)
        for (CYouthDatabase* pYouth : m_pClub->m_lstYouths.Items<CYouthDatabase>())
            addRow(pYouth, true);
    else
        for (CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            addRow(pPlayer, false);
    if (bSortByPosition) {
        m_nSortColumn = 2;
        m_bSortAscending = true;
    }
    pList->Sort(m_nSortColumn, m_bSortAscending, LISTSORT_NUMBER, 0);
    pList->SetAutoRedraw(true);
    pList->Redraw();
    m_bFilling = false;
}

// Bit 0 admits home players, bit 1 foreign ones, and bits 2 to 5 the positions 0 to 3; one bit of
// each group must match. A home player in position 2 needs 1 and 4 << 2 = 16, so mask 17 lets him
// through and mask 18 does not. A position outside 0 to 3 fails before the shift is made.
bool CClientTrainingIndividual::PassesFilter(uint32_t dwMask, bool bHomeNationality, int nPosition)
{
    return (dwMask & (bHomeNationality ? 1u : 2u)) != 0 && nPosition >= 0 && nPosition < 4 &&
           (dwMask & (4u << nPosition)) != 0;
}

uint32_t CClientTrainingIndividual::GetFilter() const
{
    // Each view keeps its own filter. VIEW_NONE falls back to the first team's, which keeps the
    // index within the array.
    return m_adwFilters[m_nView == VIEW_YOUTH ? VIEW_YOUTH : VIEW_FIRST_TEAM];
}

// Stores the mask for the current view and refills the list. If the shown player still passes he
// stays selected and nothing else is redrawn; otherwise the first row's player is shown, or nobody
// when the list is empty. No undo step is recorded for this.
void CClientTrainingIndividual::SetFilter(uint32_t dwMask)
{
    uint32_t& dwStored = m_adwFilters[m_nView == VIEW_YOUTH ? VIEW_YOUTH : VIEW_FIRST_TEAM];
    if (dwMask == dwStored)
        return;
    dwStored = dwMask;
    FillList(false);
    CXListBoxEx* pList = GetPlayerList();
    if (!pList)
        return;
    const int nRow = pList->FindItemData(m_dwPlayer);
    m_bFilling = true;
    pList->SetSelection(nRow >= 0 ? nRow : 0);
    m_bFilling = false;
    if (nRow < 0)
        ShowPlayer(pList->GetCount() > 0 ? static_cast<uint32_t>(pList->GetItemData(0)) : 0);
}

void CClientTrainingIndividual::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // Other popups end here too, so the filter is taken over just when the list filter was the one
    // that closed. An unchanged mask makes SetFilter return at once.
    if (pPopup == &GetListFilterPopup())
        SetFilter(GetListFilterPopup().GetMask());
}

void CClientTrainingIndividual::ShowView(int nView)
{
    if (nView != VIEW_FIRST_TEAM && nView != VIEW_YOUTH)
        return;
    // Set first, because the tab caption, the list, the filter and the lookups of persons and
    // entries below depend on it.
    m_nView = nView;
    ConstructScreen();
    // The fresh background covers the whole drawing surface, controls included, which is why the
    // loop below shows each control again with the visibility it already had.
    if (m_pDrawingSurface && m_pDrawingSurface->m_pSurface && m_pBackground && m_pBackground->m_pSurface)
        m_pDrawingSurface->m_pSurface->bltFast(0, 0, *m_pBackground->m_pSurface, nullptr, plat::BLTFAST_WAIT);
    FillList(true);
    for (int i = 0; i < GetControlCount(); ++i) {
        CXControl* pControl = GetControl(i);
        pControl->Show(pControl->m_bVisible != 0, true);
    }
    CXListBoxEx* pList = GetPlayerList();
    if (pList && pList->GetCount() > 0) {
        m_bFilling = true;
        pList->SetSelection(0);
        m_bFilling = false;
        ShowPlayer(static_cast<uint32_t>(pList->GetItemData(0)));
    } else {
        ShowPlayer(0);
    }
}

// Makes this player the one being edited and refreshes whatever depends on him. The ID is set
// first because CurrentEntry and DrawSkillGraph read it, and his entry is secured before
// ShowShares looks for it. ID 0 blanks the caption and values and hides the sliders.
void CClientTrainingIndividual::ShowPlayer(uint32_t dwId)
{
    m_dwPlayer = dwId;
    const CPersonDatabase* pPerson = FindPerson(dwId);
    if (pPerson)
        GiveOwnEntry(dwId);
    if (CXStatic* pCaption = GetStatic(ID_CAPTION)) {
        char szCaption[STATIC_TEXT_SIZE];
        std::snprintf(szCaption, sizeof szCaption, Text(kCaptionSet, kCaptionItem), pPerson ? pPerson->GetShortName() : "");
        // The finished caption is passed as an argument and not as the format, so a percent sign
        // in it is printed as it stands.
        pCaption->SetText("%s", pPerson ? szCaption : "");
    }
    for (int i = 0; i < TRAINING_AREAS; ++i)
        if (CXStatic* pValue = GetStatic(kValueIDs[i])) {
            if (pPerson)
                pValue->SetText("%d%%", pPerson->m_awAttributes[kAreaAttributes[i]] / 100);
            else
                pValue->SetText("%s", "");
        }
    ShowShares();
    DrawSkillGraph();
}

// Loads the sliders and ticks from the current entry. The hours come last because ShowHours reads
// the sliders, not the entry. With no sessions in the week the sliders are set to 0 and hidden.
void CClientTrainingIndividual::ShowShares()
{
    const INDIVIDUALTRAINING* pEntry = CurrentEntry();
    for (int i = 0; i < TRAINING_AREAS; ++i) {
        if (CXSlider* pSlider = GetSlider(i)) {
            pSlider->SetPos(pEntry && m_nSessions > 0 ? pEntry->abyAreas[i] : 0);
            // Without an entry of his own (every one taken) there is nothing to edit.
            pSlider->Show(m_nSessions > 0 && pEntry, true);
        }
        ShowTick(i);
    }
    ShowHours();
}

// Works from the slider positions, so the times follow a drag that has not reached the entry yet.
// The text has three forms: minutes alone, hours alone, or both. A share of 0 uses the first and
// reads as 0 minutes.
void CClientTrainingIndividual::ShowHours()
{
    for (int i = 0; i < TRAINING_AREAS; ++i) {
        CXStatic* pHours = GetStatic(ID_FIRST_HOURS + static_cast<uint32_t>(i));
        const CXSlider* pSlider = GetSlider(i);
        if (!pHours)
            continue;
        int nHours = 0;
        int nMinutes = 0;
        ShareToHours(pSlider && m_nSessions > 0 ? pSlider->GetValue() : 0, m_nSessions, nHours, nMinutes);
        char szText[STATIC_TEXT_SIZE];
        if (nHours == 0)
            std::snprintf(szText, sizeof szText, Text(kHoursTextSet, 0), nMinutes);
        else if (nMinutes == 0)
            std::snprintf(szText, sizeof szText, Text(kHoursTextSet, 1), nHours);
        else
            std::snprintf(szText, sizeof szText, Text(kHoursTextSet, 2), nHours, nMinutes);
        pHours->SetText("%s", szText);
    }
}

void CClientTrainingIndividual::ShowTick(int nArea)
{
    CXStatic* pTick = GetStatic(ID_FIRST_TICK + static_cast<uint32_t>(nArea));
    const INDIVIDUALTRAINING* pEntry = CurrentEntry();
    if (!pTick)
        return;
    // Cleared first, so that a removed tick disappears and repeated calls do not pile up images.
    pTick->RemoveAllImages();
    if (pEntry && (pEntry->wTicks >> nArea & 1) && m_pTickImage)
        pTick->AddAlignedImage(m_pTickImage, 6);
    pTick->Show(pTick->m_bVisible != 0, true);
}

// Draws one line per training area from the weekly records in the player's history. Where there is
// no database, no readable header or no valid first week, it still finishes with an empty 52-week
// axis, so the graph is shown on each path.
void CClientTrainingIndividual::DrawSkillGraph()
{
    CXGraph* pGraph = GetGraph();
    if (!pGraph)
        return;
    const bool bYouth = m_nView == VIEW_YOUTH;
    pGraph->Clear();
    pGraph->SetUp(bYouth ? kYouthGraphStyle : kFirstTeamGraphStyle, kAxisColour, kLabelColour, 0.0, 0, 0);
    pGraph->SetYRange(0, 100, 0, 100, false, false, false);
    for (int i = 0; i < TRAINING_AREAS; ++i)
        pGraph->SetUpLine(0, i, 2, kSkillColours[i], GRAPH_LINE, true, true, 0.0, 0);
    CDatabaseHandler* pDatabase = CSaveGame::m_pDatabaseHandler;
    const CPersonDatabase* pPerson = FindPerson(m_dwPlayer);
    // Up to 52 weeks, the newest recorded one last.
    const int nThisWeek = pDatabase ? LastRecordedWeek(pDatabase->GetGameDate()) : 0;
    int nFirstWeek = nThisWeek - (kHistoryWeeks - 1);
    // Captures nFirstWeek by reference, so the month names match the start week as it stands at
    // the call, including the later move to the player's first record. The axis gets at least two
    // points even when one week or none was read.
    auto finish = [&](int nWeeks) {
        // Each week named by its month where one starts.
        pGraph->SetXAxis(std::max(nWeeks, 2), 1, 1, std::max(nWeeks, 2));
        int nLastMonth = CDatabaseHandler::GetDateFromWeekNumber(nFirstWeek).GetMonth();
        for (int i = 1; i < nWeeks; ++i) {
            const CDate date = CDatabaseHandler::GetDateFromWeekNumber(nFirstWeek + i);
            // Labels a week whose month differs from that of the week before: with weeks dated 29
            // January and 5 February, the second is labelled. The first week on the axis gets no
            // label.
            if (date.GetMonth() != nLastMonth) {
                pGraph->SetItemLabel(i, Text(kMonthSet, date.GetMonth() - 1));
                nLastMonth = date.GetMonth();
            }
        }
        pGraph->Show(true, true);
    };
    // The -1 for a missing person makes the next test leave the method, so pPerson is not null in
    // the reading loop further down.
    const int nHeader = pPerson ? pPerson->GetHistoryHeaderOffset() : -1;
    uint8_t abyHeader[2] = {};
    if (!pDatabase || nHeader < 0 ||
        !pDatabase->WorkingFiles().ReadPlayerHistory(nHeader, abyHeader, sizeof abyHeader)) {
        finish(kHistoryWeeks);
        return;
    }
    // The header names the first week the player has a record for.
    const int nRecorded = abyHeader[0] | abyHeader[1] << 8;
    if (nRecorded == 0 || nRecorded > nThisWeek) {
        DebugLog(1, bYouth ? "[CClientTrainingIndividual::SetUpSkillGraph] Could not find a valid week for this player!"
                           : "[CClientTrainingIndividual::DoGraphFirstTeamSetup] Could not find a valid week for this "
                             "player!");
        finish(kHistoryWeeks);
        return;
    }
    // A player with a shorter history starts at his own first week. If the last recorded week is
    // 300, the full span starts at 249; with a first record in week 280 the graph shows 280 to
    // 300, which is 21 weeks.
    nFirstWeek = std::max(nFirstWeek, nRecorded);
    int nWeeks = 0;
    for (int nWeek = nFirstWeek; nWeek <= nThisWeek; ++nWeek, ++nWeeks) {
        uint8_t abyRecord[kHistoryRecordBytes] = {};
        const int nOffset = pPerson->GetHistoryRecordOffset(nWeek);
        // Stops at the first record that cannot be read. nWeeks then counts just the weeks already
        // plotted, and the axis is fitted to those.
        if (nOffset < 0 || !pDatabase->WorkingFiles().ReadPlayerHistory(nOffset, abyRecord, sizeof abyRecord))
            break;
        for (int i = 0; i < TRAINING_AREAS; ++i)
            pGraph->AddValue(i, abyRecord[i]);
    }
    finish(nWeeks);
}

// ---- changes ----

void CClientTrainingIndividual::PushUndo(const UNDORECORD& record)
{
    m_Undo.push_back(record);
    UpdateUndoButtons();
}

void CClientTrainingIndividual::UpdateUndoButtons()
{
    choice_question::ShowUndoButtons(*this, kBottomButtons, !m_Undo.empty());
}

// The helper decides whether the training has to be planned again and calls the function below for
// it. bChanged is true when the user has just altered shares or ticks, and false on opening the
// screen or after a change of who trains.
void CClientTrainingIndividual::UpdateDelegation(bool bChanged)
{
    training_delegation::Update(*this, ID_DELEGATE, m_pHuman, m_pClub, bChanged, [this] {
        // The assistant's plan and style replace every entry.
        StoreEntries();
        CTrainingManager& training = m_pHuman->GetTrainingManager();
        training.DoDelegate();
        TakeEntries();
        // The plan may change the number of sessions too, and the hours shown by ShowPlayer are
        // worked out from it, so it is read before that call.
        m_nSessions = training.GetKind11SlotCount();
        ShowPlayer(m_dwPlayer);
        // The undo steps describe shares and ticks that the new plan has replaced.
        m_Undo.clear();
        UpdateUndoButtons();
    });
}

void CClientTrainingIndividual::DelegateTraining(uint8_t byPreference)
{
    if (training_delegation::Delegate(m_pHuman, byPreference))
        UpdateDelegation(false);
}

// Copies the slider positions into the current entry on the screen; the training manager gets them
// with the next StoreEntries. The clamp keeps a value within a percentage before it is narrowed to
// a byte.
void CClientTrainingIndividual::StoreSliderShares()
{
    INDIVIDUALTRAINING* pEntry = CurrentEntry();
    if (!pEntry)
        return;
    for (int i = 0; i < TRAINING_AREAS; ++i)
        if (const CXSlider* pSlider = GetSlider(i))
            pEntry->abyAreas[i] = static_cast<uint8_t>(std::clamp(pSlider->GetValue(), 0, 100));
}

// Switches the view as an undoable step. A view already shown, an unknown one, or the youth view
// of a club without youths is ignored and leaves no undo step.
void CClientTrainingIndividual::ChooseView(int nView)
{
    if (nView == m_nView || (nView != VIEW_FIRST_TEAM && nView != VIEW_YOUTH))
        return;
    if (nView == VIEW_YOUTH && (!m_pClub || m_pClub->m_lstYouths.GetCount() == 0))
        return;
    UNDORECORD record;
    record.byKind = UNDO_VIEW;
    // The old view has to be recorded before ShowView overwrites m_nView.
    record.dwValue = static_cast<uint32_t>(m_nView);
    PushUndo(record);
    ShowView(nView);
    // Brings the combo box into line when the change did not come from it; after a choice in the
    // box itself the selection already matches.
    if (auto* pView = dynamic_cast<CXComboBox*>(FindControl(ID_VIEW)); pView && pView->GetSelection() != nView) {
        m_bFilling = true;
        pView->SetCurSel(nView);
        m_bFilling = false;
    }
}

void CClientTrainingIndividual::Undo()
{
    if (m_Undo.empty())
        return;
    // Copied before pop_back, which destroys the element in the vector.
    const UNDORECORD record = m_Undo.back();
    m_Undo.pop_back();
    switch (record.byKind) {
    case UNDO_VIEW:
        ShowView(static_cast<int>(record.dwValue));
        if (auto* pView = dynamic_cast<CXComboBox*>(FindControl(ID_VIEW))) {
            m_bFilling = true;
            pView->SetCurSel(m_nView);
            m_bFilling = false;
        }
        break;
    case UNDO_PLAYER:
        // The record holds the player's ID, and his row is searched for because the list may have
        // been sorted or filtered since. If he is no longer listed the selection stays, yet he is
        // still shown.
        if (CXListBoxEx* pList = GetPlayerList())
            for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
                if (static_cast<uint32_t>(pList->GetItemData(nRow)) == record.dwValue) {
                    m_bFilling = true;
                    pList->SetSelection(nRow);
                    m_bFilling = false;
                }
        ShowPlayer(record.dwValue);
        break;
    case UNDO_SLIDERS:
        // Puts back the full set of nine shares, since balancing a drag moves the ticked ones
        // along with the dragged one.
        if (INDIVIDUALTRAINING* pEntry = CurrentEntry())
            for (int i = 0; i < TRAINING_AREAS; ++i)
                pEntry->abyAreas[i] = static_cast<uint8_t>(record.anShares[static_cast<size_t>(i)]);
        ShowShares();
        break;
    case UNDO_TICK:
        if (INDIVIDUALTRAINING* pEntry = CurrentEntry()) {
            // The record holds the tick's control ID, so subtracting the first ID gives the area.
            // Flipping the same bit a second time restores the earlier state.
            const int nArea = static_cast<int>(record.dwValue - ID_FIRST_TICK);
            pEntry->wTicks = static_cast<uint16_t>(pEntry->wTicks ^ (1u << nArea));
            ShowTick(nArea);
        }
        break;
    default:
        break;
    }
    UpdateUndoButtons();
}

void CClientTrainingIndividual::UndoAll()
{
    // Ends because each Undo removes one record and adds none: the selections it makes run with
    // m_bFilling set, so OnSelChange pushes nothing.
    while (!m_Undo.empty())
        Undo();
}

// Gives the shown player's shares and ticks to the players in the list who have his position, and
// returns how many received them. Players hidden by the filter are not in the list and keep their
// own. No undo step is recorded; OnClicked asks for confirmation first.
int CClientTrainingIndividual::CopyToPosition()
{
    const CPersonDatabase* pShown = FindPerson(m_dwPlayer);
    const INDIVIDUALTRAINING* pSource = FindEntry(m_dwPlayer, m_nView);
    CXListBoxEx* pList = GetPlayerList();
    if (!pShown || !pSource || !pList)
        return 0;
    const INDIVIDUALTRAINING source = *pSource;
    int nCopied = 0;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const auto dwId = static_cast<uint32_t>(pList->GetItemData(nRow));
        const CPersonDatabase* pPerson = FindPerson(dwId);
        // A listed player without an entry of his own is left alone rather
        // than overwriting someone else's.
        INDIVIDUALTRAINING* pEntry = FindEntry(dwId, m_nView);
        if (dwId == m_dwPlayer || !pPerson || !pEntry || pPerson->m_byPosition != pShown->m_byPosition)
            continue;
        std::copy(std::begin(source.abyAreas), std::end(source.abyAreas), pEntry->abyAreas);
        pEntry->wTicks = source.wTicks;
        ++nCopied;
    }
    UpdateDelegation(true);
    return nCopied;
}

// ---- input ----

void CClientTrainingIndividual::OnSelChange(uint32_t dwID)
{
    // Ignores selections made while the screen is being built or refilled, which would otherwise
    // be recorded as undo steps.
    if (!m_bInitialised || m_bFilling)
        return;
    if (dwID == ID_PLAYERS) {
        CXListBoxEx* pList = GetPlayerList();
        const int nRow = pList ? pList->GetSelection() : -1;
        if (nRow < 0)
            return;
        const auto dwId = static_cast<uint32_t>(pList->GetItemData(nRow));
        // Choosing the player already shown must not add an undo step that would change nothing.
        if (dwId == m_dwPlayer)
            return;
        UNDORECORD record;
        record.byKind = UNDO_PLAYER;
        // Records the player being left, which is who Undo has to bring back.
        record.dwValue = m_dwPlayer;
        PushUndo(record);
        ShowPlayer(dwId);
    } else if (dwID == ID_VIEW) {
        if (auto* pView = dynamic_cast<CXComboBox*>(FindControl(ID_VIEW)))
            ChooseView(pView->GetSelection());
    }
}

// Remembers the nine slider values as the drag starts. OnEndScroll turns them into the undo
// record, so they must be read before balancing moves anything.
void CClientTrainingIndividual::OnBeginScroll(uint32_t dwID)
{
    const int nArea = AreaOfSlider(dwID);
    if (nArea < 0)
        return;
    m_nDragged = nArea;
    for (int i = 0; i < TRAINING_AREAS; ++i)
        if (const CXSlider* pSlider = GetSlider(i))
            m_anDragStart[static_cast<size_t>(i)] = pSlider->GetValue();
}

// Rebalances while the slider moves, starting from the positions now on the screen and not from
// those at the start of the drag. Sliders and hours change here, but the entry keeps its old
// shares until OnEndScroll.
void CClientTrainingIndividual::OnScroll(uint32_t dwID)
{
    const int nArea = AreaOfSlider(dwID);
    const INDIVIDUALTRAINING* pEntry = CurrentEntry();
    if (nArea < 0 || !pEntry || m_nSessions <= 0)
        return;
    std::array<int, TRAINING_AREAS> anShares{};
    for (int i = 0; i < TRAINING_AREAS; ++i)
        if (const CXSlider* pSlider = GetSlider(i))
            anShares[static_cast<size_t>(i)] = pSlider->GetValue();
    BalanceShares(anShares, nArea, pEntry->wTicks);
    // Moves just the sliders whose share has changed, which spares the others a needless update.
    for (int i = 0; i < TRAINING_AREAS; ++i)
        if (CXSlider* pSlider = GetSlider(i); pSlider && pSlider->GetValue() != anShares[static_cast<size_t>(i)])
            pSlider->SetPos(anShares[static_cast<size_t>(i)]);
    ShowHours();
}

void CClientTrainingIndividual::OnEndScroll(uint32_t dwID)
{
    const int nArea = AreaOfSlider(dwID);
    if (nArea < 0 || !CurrentEntry())
        return;
    // If no start was noted for this slider, the present values serve as the starting point, so
    // the record does not carry those of an earlier drag.
    if (m_nDragged != nArea)
        OnBeginScroll(dwID);
    UNDORECORD record;
    record.byKind = UNDO_SLIDERS;
    record.anShares = m_anDragStart;
    PushUndo(record);
    // Balances once more at the final position before the sliders are copied into the entry, so
    // the stored shares add up to no more than 100.
    OnScroll(dwID);
    StoreSliderShares();
    m_nDragged = -1;
    UpdateDelegation(true);
}

void CClientTrainingIndividual::OnClicked(uint32_t dwID)
{
    if (dwID >= ID_FIRST_TICK && dwID < ID_FIRST_TICK + TRAINING_AREAS) {
        INDIVIDUALTRAINING* pEntry = CurrentEntry();
        if (!pEntry)
            return;
        const int nArea = static_cast<int>(dwID - ID_FIRST_TICK);
        // Flips the area's bit. This moves no share by itself; it decides whether the area gives
        // or takes time when another slider is dragged later.
        pEntry->wTicks = static_cast<uint16_t>(pEntry->wTicks ^ (1u << nArea));
        ShowTick(nArea);
        UNDORECORD record;
        record.byKind = UNDO_TICK;
        record.dwValue = dwID;
        PushUndo(record);
        UpdateDelegation(true);
        return;
    }
    // The delegate and undo buttons are handled by the shared helper, which gets the single undo
    // step as a function. Its true result means the click is dealt with.
    if (choice_question::OnBottomButton(dwID, kBottomButtons, [this] { Undo(); }))
        return;
    switch (dwID) {
    case ID_FILTER:
        CGameClient::OnClicked(dwID);
        // Opens with the current view's mask; the choice comes back through OnEndPopup.
        GetListFilterPopup().ShowBesideControl(kFilterTextSet, FindControl(ID_FILTER), GetFilter());
        return;
    case ID_COPY:
        // Nothing is copied yet. The answer arrives in OnEndMessageBoxPopup under the same message
        // number.
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_COPY);
        return;
    default:
        CGameClient::OnClicked(dwID);
        return;
    }
}

void CClientTrainingIndividual::OnEndMessageBoxPopup()
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!pBox) {
        CGameClient::OnEndMessageBoxPopup();
        return;
    }
    // Takes the answers to the who-trains and undo-all questions. Other boxes fall through to the
    // switch below, which identifies them by their text item, and those unknown there go to the
    // base class.
    if (choice_question::OnAnswer(
            pBox, kBottomButtons,
            [this](int nChoice) {
                training_delegation::Delegate(m_pHuman, training_delegation::StyleOfChoice(nChoice));
                UpdateDelegation(false);
            },
            [this] { UndoAll(); }))
        return;
    switch (pBox->GetTextItem()) {
    case MESSAGE_COPY:
        // Closing the box with another answer leaves the entries as they are.
        if (pBox->m_dwResultID == ID_CONFIRM)
            CopyToPosition();
        break;
    default:
        CGameClient::OnEndMessageBoxPopup();
        break;
    }
}

// ---- browsing ----

uint32_t CClientTrainingIndividual::MoveSelection(int nStep) { return list_rows::StepSelection(GetPlayerList(), nStep); }

// Reads the selected row, not m_dwPlayer, and gives 0 when there is no list or no selection. The
// two can differ after an undo has brought back a player whom the filter hides.
uint32_t CClientTrainingIndividual::GetCurrentListPlayer()
{
    const CXListBoxEx* pList = GetPlayerList();
    const int nRow = pList ? pList->GetSelection() : -1;
    return nRow >= 0 ? static_cast<uint32_t>(pList->GetItemData(nRow)) : 0;
}

void CClientTrainingIndividual::UpdateBars() { CGameClient::UpdateBars(); }

void CClientTrainingIndividual::OnPrint() { PrintAllControls(); }
