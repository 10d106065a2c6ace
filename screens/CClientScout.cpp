/*
 * Runs the transfer scout screen, where one list control serves a player search, the picks of a
 * scout already sent out, and the scout's finished reports. DrawPanel rebuilds the screen for the
 * current mode and hands over to UpdateScoutDetails, which finds the selected scout's criteria
 * record and chooses between Search, ShowQueryPlayers and ShowReports. m_pCriteria points at that
 * record, so ReadCriteria must write the controls back before the scout, the mode or the screen
 * changes. Ticked players gather in m_Ticked until StoreScoutPlayerQuery turns them into a query
 * for the scout manager. m_bFilling silences change handlers while code sets controls.
 */
#include "screens/CClientScout.h"

#include "screens/ClubScreenLink.h"
#include "screens/ScreenLook.h"

#include "popups/CPopupPlayerDetails.h"
#include "popups/CPopupYouthDetails.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "platform/Random.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScoutManager.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr int kRowHeight = 16;
constexpr COLORREF kText = plat::RGB(242, 242, 234);
constexpr COLORREF kLabelColour = plat::RGB(255, 253, 173);
// Text tables read through Text(). In the mode, region, availability, position and role sets an
// item's index is also the value the code stores and compares, so the item order must match those
// values.
constexpr int kModeSet = 20;
constexpr int kRegionSet = 21;
constexpr int kAvailabilitySet = 112;
constexpr int kWordsSet = 114;
// Both are items of kWordsSet: this one stands in for the club name of a person without a club,
// the next fills the price column of a youth's row.
constexpr int kNoClubItem = 13;
constexpr int kNoFigureItem = 6;
constexpr int kPositionSet = 117;
constexpr int kRoleSet = 118;
constexpr int kSearchCaptionSet = 175;
constexpr int kReportCaptionSet = 176;
constexpr int kAlertScoutReport = 1;

constexpr int kListLeft = 8, kListRight = 624;
// Both list heights are whole numbers of 16-pixel rows: 160 gives 10 rows for the search, 416
// gives 26 for the reports.
constexpr int kSearchListTop = 310, kSearchListBottom = 470;
constexpr int kReportListTop = 60, kReportListBottom = 476;
constexpr int kSliderX = CClientScout::kSliderLeft, kSliderWidth = 136, kSliderHeight = 8;
constexpr int kRangeX = 570, kRangeWidth = 54;
constexpr int kRowTop = 20, kRowStep = 26;
constexpr int kSliderTrackHeight = 16;

// The attribute each slider row tests, and where its range lies in the
// criteria record.
constexpr PLAYER_ATTRIBUTE kRowAttributes[CClientScout::kRatingRows] = {
    PLAYER_ATTRIBUTE_HANDLING, PLAYER_ATTRIBUTE_TACKLING, PLAYER_ATTRIBUTE_PASSING,
    PLAYER_ATTRIBUTE_DRIBBLING, PLAYER_ATTRIBUTE_HEADING,  PLAYER_ATTRIBUTE_SHOOTING,
    PLAYER_ATTRIBUTE_PACE,     PLAYER_ATTRIBUTE_STRENGTH, PLAYER_ATTRIBUTE_FITNESS};
// The slots follow the rows except for fitness, which is drawn last but stored in slot 4. Heading
// to strength therefore move up by one: row 4 uses slot 5, row 7 uses slot 8, and row 8 goes back
// to slot 4. Index abyRanges through this table, not by the row.
constexpr int kRowRangeSlot[CClientScout::kRatingRows] = {0, 1, 2, 3, 5, 6, 7, 8, 4};

// The criteria record's bytes.
constexpr int kRegionByte = 0, kPositionByte = 1, kRoleByte = 2, kAvailabilityByte = 3;

// Player, club, position, age, rating, value, pick.
constexpr LISTCOLUMN kScoutedPlayer[] = {
    {.nLeft = 0, .nRight = 150, .nTextMargin = 4, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_TEXT},
    {.nLeft = 150, .nRight = 320, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 320, .nRight = 350, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 350, .nRight = 384, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_AGE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 384, .nRight = 444, .nTextMargin = 4, .byAlignment = LISTALIGN_VALUE_BAR, .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 444, .nRight = 534, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PRICE,
     .bySortType = LISTSORT_NUMBER},
};
// The search list is the shared six columns plus a tick column, which lands at index 6 and must
// agree with kTickColumn. Reports leave it out, since nothing can be picked there.
constexpr auto kSearchColumns = JoinColumns(kScoutedPlayer, {
    {.nLeft = 534, .nRight = 566, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = CClientScout::ID_TICK_HEADER,
     .bHot = 1},
});
constexpr auto kReportColumns = JoinColumns(kScoutedPlayer);
// Positions within kScoutedPlayer and kSearchColumns. Inserting or moving a column there means
// changing these and the tab order of the row text in AddPlayerRow and ShowReports.
constexpr int kClubColumn = 1, kPositionColumn = 2, kTickColumn = 6;
// The choices' boxes and the role's leave the skills' column clear and hold
// a choice in words ("Sur la liste des transferts") whole.
constexpr int kChoiceLeft = 80, kChoiceRight = 264;
const LISTCOLUMN kChoiceColumns[] = {
    {.nLeft = 0, .nRight = kChoiceRight - kChoiceLeft, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};
// The first 30 pixels are kept for the role's icon, and the words start in the second column.
// FillChoices puts a tab before each role's text for this reason.
const LISTCOLUMN kRoleColumns[] = {
    {.nLeft = 0, .nRight = 30, .byAlignment = LISTALIGN_HIDDEN, .bHot = 1},
    {.nLeft = 30, .nRight = kChoiceRight - kChoiceLeft, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

struct CHOICE {
    uint32_t dwID;
    int nLeft, nTop, nRight, nBottom;
};
// The rectangles overlap on purpose of the layout: region runs down to 68 while availability
// starts at 54. Their heights are whole rows of 16 pixels, 48, 64, 80 and 272, or 3, 4, 5 and 17
// rows.
constexpr CHOICE kChoices[] = {{CClientScout::ID_REGION, kChoiceLeft, 20, kChoiceRight, 68},
                               {CClientScout::ID_AVAILABILITY, kChoiceLeft, 54, kChoiceRight, 118},
                               {CClientScout::ID_POSITION, kChoiceLeft, 88, kChoiceRight, 168},
                               {CClientScout::ID_ROLE, kChoiceLeft, 122, kChoiceRight, 394}};

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// Gives null both when no control has that ID and when the control is of another type, so callers
// test one pointer for either case.
template <class T>
T* Control(const CXClient* pClient, uint32_t dwID)
{
    return dynamic_cast<T*>(pClient->FindControl(dwID));
}

// The two selectors live in the shared title bar, not among this screen's controls, so Control()
// is not used for them. An ID other than the scout selector's gets number 23, the mode selector.
CXComboBox* Selector(uint32_t dwID)
{
    if (!g_pTitlebar)
        return nullptr;
    return g_pTitlebar->GetSelector(dwID == CClientScout::ID_SCOUT_SELECTOR ? 22 : 23);
}

// Both ends count as inside, so a range of 60 to 60 accepts exactly 60.
bool InRange(int nValue, int nMinimum, int nMaximum) { return nValue >= nMinimum && nValue <= nMaximum; }

// A choice's row of that row data (the first when none has it).
void SelectByData(CXComboBox* pBox, uint32_t dwData)
{
    // An empty box has no row 0 to fall back on, so it is left alone.
    if (!pBox || pBox->GetCount() == 0)
        return;
    const int nRow = pBox->FindItemData(dwData);
    pBox->SetCurSel(nRow >= 0 ? nRow : 0);
}

// The caller's default comes back when the box is missing or has no row selected. ReadCriteria
// passes the stored value as the default, so an unreadable box leaves the record as it was.
uint32_t SelectedData(const CXComboBox* pBox, uint32_t dwDefault)
{
    const int nRow = pBox ? pBox->GetSelection() : -1;
    return nRow >= 0 ? static_cast<uint32_t>(pBox->GetItemData(nRow)) : dwDefault;
}

}  // namespace

CClientScout::CClientScout() { m_wScreenID = SCREEN_TRANSFER_SCOUT; }

CClientScout::~CClientScout() = default;

// ---- the rules ----

bool CClientScout::IsScoutEmployed()
{
    // Walks from database to save game to club and answers false as soon as one is missing, so it
    // can be asked before a game is loaded.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    return pClub && pClub->GetStaffCount(CLUB_STAFF_KIND_SCOUT) > 0;
}

// A player must pass each test in turn: region, availability, age and value, position, role, then
// the nine skill ranges. The first failure ends the check.
bool CClientScout::MatchesCriteria(const SCOUTSLOT& criteria, const CPlayerDatabase& player,
                                   const CCountryDatabase* pHomeCountry)
{
    const uint8_t byRegion = criteria.abyCriteria[kRegionByte];
    // Countries are compared by pointer. A region byte other than home or abroad lets both
    // through, which is how the "any" choice works.
    if ((byRegion == REGION_HOME && player.m_pCountry != pHomeCountry) ||
        (byRegion == REGION_ABROAD && player.m_pCountry == pHomeCountry))
        return false;
    switch (criteria.abyCriteria[kAvailabilityByte]) {
    // Contract time left of zero or less counts as out of contract.
    case AVAILABLE_OUT_OF_CONTRACT:
        if (player.GetContractTimeLeft(0) > 0)
            return false;
        break;
    case AVAILABLE_TRANSFER:
        if (player.m_byTransferState != PLAYER_TRANSFER_LISTED && player.m_byTransferState != PLAYER_TRANSFER_LEAVING)
            return false;
        break;
    case AVAILABLE_LOAN:
        if (player.m_byTransferState != 2)
            return false;
        break;
    // Other availability values set no condition.
    default:
        break;
    }
    // Age and value limits are inclusive at both ends. ReadCriteria stores them in ascending
    // order, because a reversed pair would match nobody.
    if (!InRange(player.GetAge(), criteria.byRangeMinimum, criteria.byRangeMaximum) ||
        player.m_dwValue < criteria.dwMoneyLimitA || player.m_dwValue > criteria.dwMoneyLimitB)
        return false;
    const uint8_t byPosition = criteria.abyCriteria[kPositionByte];
    // The "any" value switches this test off, and the role test below works the same way.
    if (byPosition != kAnyPosition && player.m_byPosition != byPosition)
        return false;
    const uint8_t byRole = criteria.abyCriteria[kRoleByte];
    if (byRole != kAnyRole && player.m_byRole != byRole)
        return false;
    for (int nRow = 0; nRow < kRatingRows; ++nRow) {
        const uint8_t* pRange = criteria.abyRanges[kRowRangeSlot[nRow]];
        // Attributes are held in hundredths while the sliders run from 0 to 100, and the division
        // drops the remainder. A stored 6999 counts as 69 and fails a minimum of 70, while 7000
        // passes.
        if (!InRange(player.m_awAttributes[kRowAttributes[nRow]] / 100, pRange[0], pRange[1]))
            return false;
    }
    return true;
}

// Estimates a player's potential with an error that shrinks as the scout's judging ability grows.
// The sign is drawn at random on each call, so the same player can show a different figure after
// the list is refilled.
int CClientScout::GetScoutedRating(const CPlayerDatabase& player, const CStaffDatabase* pScout)
{
    // This is an integer division, so the fraction is gone before the value becomes a double: 7250
    // gives 72.
    const double dRating = player.m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100;
    // The cap at 100 keeps the error from turning negative. Without a scout the ability is 0.
    const int nJudging = pScout ? std::min(CScoutManager::GetJudgingAbility(*pScout), 100) : 0;
    // With a rating of 72 and an ability of 80 the error is 20 * 0.01 * 72 = 14.4. The result is
    // then 57.6 or 86.4, cut to 57 or 86.
    const double dError = (100 - nJudging) * 0.01 * dRating;
    return static_cast<int>((plat::rand() & 1) ? dRating - dError : dRating + dError);
}

// ---- entry and exit ----

CSaveGame* CClientScout::Human() const
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

CXListBox* CClientScout::GetList() const { return Control<CXListBox>(this, ID_LIST); }

// The order matters: the mode must be known before FillSelectors picks its row, the controls must
// exist before DrawPanel lays them out, and FillSelectors sets m_bHasScouts, which DrawPanel
// tests.
bool CClientScout::OnInitDialog()
{
    CSaveGame* pHuman = Human();
    // The change parameter packs a scout's staff ID in the low 16 bits and the youth flag in bit
    // 16. For example 0x10025 asks for the youth reports of scout 37, and 0 opens the plain
    // search.
    m_idReportScout = static_cast<ID_STAFF>(m_dwChangeParameter & 0xFFFF);
    m_bYouthReport = (m_dwChangeParameter >> 16 & 1) != 0;
    m_nMode = m_idReportScout == 0 ? MODE_SEARCH : m_bYouthReport ? MODE_YOUTH_REPORTS : MODE_REPORTS;
    m_pCriteria = nullptr;
    m_bQueryRunning = false;
    m_bHasScouts = false;
    m_Ticked.clear();
    m_fDays = 0;
    m_nCost = 0;
    const bool bResult = screen_look::Open(*this, {22, 23});
    CreateControls();
    FillSelectors();
    // Arriving for a particular scout's report means the user has followed the alert, so the alert
    // and the pending report are reset here.
    if (m_idReportScout != 0 && pHuman) {
        pHuman->SetNavigationAlert(kAlertScoutReport, 0);
        pHuman->SetScoutReport(0, 0);
    }
    DrawPanel();
    UpdateBars();
    return bResult;
}

// The criteria are read first, while the controls and m_pCriteria can still be used. While a query
// runs or reports are shown there is nothing to save, so the record stays untouched.
void CClientScout::OnDestroy()
{
    if (Human() && !m_bQueryRunning && m_nMode == MODE_SEARCH)
        ReadCriteria();
    ClearTicks();
    CGameClient::OnDestroy();
    m_pCriteria = nullptr;
    m_RowIcons.Clear();
    // The sliders were given a bare pointer to this thumb in CreateControls, so it is released
    // only after the base class has done its own teardown.
    m_pThumb.reset();
}

void CClientScout::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    if (!MakeOwnBackground())
        return;
    // The boxes are drawn into the screen's own background, so this comes after MakeOwnBackground
    // has succeeded. DrawPanel later restores from that background.
    const CSaveGame* pHuman = Human();
    screen_look::DrawClubColourBoxes(pHuman ? pHuman->GetClub() : nullptr);
}

void CClientScout::CreateControls()
{
    // Creates the controls once for all modes. What is visible is decided later by DrawPanel and
    // UpdateScoutDetails, and each control is checked because one that could not be made is simply
    // left out.
    CGame* pGame = GetRunningGame();
    m_RowIcons.Load();

    auto* pBar = AddScrollBar(0, 0, 16, 100, ID_SCROLLBAR);
    if (auto* pList = static_cast<CXListBox*>(
            AddControl(XCONTROL_LISTBOX, kListLeft, kSearchListTop, kListRight, kSearchListBottom, ID_LIST, nullptr)))
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, false, false);

    CXSurface* pFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog.bmp") : nullptr;
    // Send and recall share one spot on the screen. UpdateScoutDetails shows one and hides the
    // other, depending on whether the scout has a query running.
    for (const auto& [dwID, y] : {std::pair{ID_SEARCH, 220}, std::pair{ID_SEND, 484}, std::pair{ID_RECALL, 484}})
        if (auto* pButton = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, 8, y, 84, 26, dwID, nullptr))) {
            pButton->m_hFont = g_hSmallFont;
            pButton->SetTextID(pFace, 0);
        }

    for (const CHOICE& choice : kChoices) {
        auto* pCombo = static_cast<CXComboBox*>(
            AddControl(XCONTROL_COMBOBOX, choice.nLeft, choice.nTop, choice.nRight, choice.nBottom, choice.dwID, nullptr));
        if (!pCombo)
            continue;
        pCombo->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, false, nullptr, true, nullptr, false, 2,
                      false, false, true);
        // The role box gets the two-column layout with room for an icon, the other choices a
        // single text column.
        pCombo->SetUpColumns(choice.nLeft, choice.nTop, choice.nRight, choice.nBottom,
                             choice.dwID == ID_ROLE ? kRoleColumns : kChoiceColumns, false, false, kRowHeight, false);
    }

    // Each field takes two consecutive IDs, dwUp and dwUp + 1, so the table steps by two: 909 and
    // 910, then 911 and 912. Ages move by 1 and money by 10000.
    const struct {
        uint32_t dwID;
        int x, y, nWidth, nLength, nMinimum, nMaximum;
        uint32_t dwUp;
        int nStep;
        bool bMoney;
    } kEdits[] = {
        {ID_AGE_MINIMUM, 80, 156, 30, 2, kYoungest, kOldest, 909, 1, false},
        {ID_AGE_MAXIMUM, 200, 156, 30, 2, kYoungest, kOldest, 911, 1, false},
        {ID_VALUE_MINIMUM, 80, 190, 65, 10, 0, 99999999, 913, 10000, true},
        {ID_VALUE_MAXIMUM, 200, 190, 65, 10, 0, 99999999, 915, 10000, true},
    };
    for (const auto& edit : kEdits)
        popup_look::AddNumberEdit(*this, edit.dwID, edit.x, edit.y, edit.nWidth, edit.bMoney, edit.nLength, edit.dwUp,
                                  edit.dwUp + 1, edit.nStep, edit.nMinimum, edit.nMaximum);

    // The thumb is the middle of the shared slider thumb, as high as a slider.
    CXSurface* pThumbFace = nullptr;
    // Only the source bitmap of the shared sprite is borrowed. The screen sets up its own
    // animation on it, because the sliders here are just 8 pixels high.
    if (CXAnimation* pShared = pGame ? pGame->GetSharedBitmaps().GetSprite("sldTrain.bmp") : nullptr)
        pThumbFace = pShared->m_pSource;
    if (pThumbFace) {
        m_pThumb = std::make_unique<CXAnimation>();
        m_pThumb->Setup(pThumbFace, 8, kSliderHeight, 0, 5, 2, 2);
    }
    // Row n starts at y = 20 + 26 * n, so the nine rows begin at 20 and end with 228. The minimum
    // slider takes the upper 8 pixels of a row and the maximum the lower 8, filling the 16-pixel
    // track.
    for (int nRow = 0; nRow < kRatingRows; ++nRow) {
        const int y = kRowTop + kRowStep * nRow;
        // Control IDs are the first ID plus the row. OnScroll relies on the maximum sliders' IDs
        // following directly after the minimum sliders' IDs.
        for (const auto& [dwFirst, nOffset] : {std::pair{ID_FIRST_MINIMUM_SLIDER, 0}, std::pair{ID_FIRST_MAXIMUM_SLIDER, 8}})
            if (auto* pSlider = static_cast<CXSlider*>(AddControlXYWH(XCONTROL_SLIDER, kSliderX, y + nOffset, kSliderWidth,
                                                                      kSliderHeight, dwFirst + nRow, nullptr))) {
                pSlider->SetUp(m_pThumb.get());
                pSlider->SetRange(0, 100);
            }
        if (auto* pRange = static_cast<CXStatic*>(
                AddControlXYWH(XCONTROL_STATIC, kRangeX, y, kRangeWidth, 18, ID_FIRST_RANGE + nRow, nullptr))) {
            pRange->m_hFont = g_hSmallFont;
            pRange->m_crText = kText;
            pRange->m_byAlignment = 2;
            pRange->m_bClearBackground = 1;
        }
    }
    const struct {
        uint32_t dwID;
        int x, nWidth;
    } kTotals[] = {{ID_COST, 290, 80}, {ID_DAYS, 450, 30}, {ID_FOUND, 545, 40}};
    for (const auto& total : kTotals)
        if (auto* pTotal = static_cast<CXStatic*>(
                AddControlXYWH(XCONTROL_STATIC, total.x, 486, total.nWidth, 18, total.dwID, nullptr))) {
            pTotal->m_hFont = g_hSmallFont;
            pTotal->m_crText = kText;
            pTotal->m_byAlignment = 2;
            pTotal->m_bClearBackground = 1;
        }
}

// ---- the selectors and choices ----

void CClientScout::FillSelectors()
{
    // OnSelChange returns at once while this flag is set, so filling the selectors does not redraw
    // a half-built screen.
    m_bFilling = true;
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    if (CXComboBox* pScouts = Selector(ID_SCOUT_SELECTOR)) {
        pScouts->StartRefill();
        int nReportRow = -1;
        // The loop stops at whichever is smaller, the club's number of scout places or
        // SCOUT_SLOTS. Without a club or database it adds nothing, and m_bHasScouts becomes false.
        for (int nPlace = 0; pClub && pDatabase && nPlace < g_anClubStaffPlaces[CLUB_STAFF_KIND_SCOUT] && nPlace < SCOUT_SLOTS;
             ++nPlace) {
            // An ID of 0 marks an empty place. Such places are skipped, so a row number can differ
            // from the place number, and the staff ID is kept as row data for that reason.
            const ID_STAFF idStaff = pClub->m_awStaffSlots[CLUB_STAFF_KIND_SCOUT][nPlace];
            const CStaffDatabase* pScout = idStaff ? pDatabase->GetStaffFromID(idStaff) : nullptr;
            if (!pScout)
                continue;
            const int nRow = pScouts->AddString(0xFFFFFF, "%s", pScout->GetShortName());
            pScouts->SetItemData(nRow, idStaff);
            if (idStaff == m_idReportScout)
                nReportRow = nRow;
        }
        m_bHasScouts = pScouts->GetCount() > 0;
        pScouts->SetAutoRedraw(true);
        if (m_bHasScouts)
            pScouts->SetCurSel(nReportRow >= 0 ? nReportRow : 0);
    }
    if (CXComboBox* pModes = Selector(ID_MODE_SELECTOR)) {
        pModes->StartRefill();
        // Here the mode value doubles as the row number, both for the row data and for SetCurSel.
        // Youth reports have no entry; they are reached through the change parameter or SetMode.
        for (int i = MODE_SEARCH; i <= MODE_REPORTS; ++i) {
            pModes->AddString(0xFFFFFF, "%s", Text(kModeSet, i));
            pModes->SetItemData(i, static_cast<uint32_t>(i));
        }
        pModes->SetAutoRedraw(true);
        if (m_nMode != MODE_YOUTH_REPORTS)
            pModes->SetCurSel(m_nMode);
    }
    m_bFilling = false;
}

// Null when no scout is selected or nothing is loaded. The row data holds the staff ID, and 0
// serves as "none".
CStaffDatabase* CClientScout::SelectedScout() const
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const auto idStaff = static_cast<ID_STAFF>(SelectedData(Selector(ID_SCOUT_SELECTOR), 0));
    return idStaff && pDatabase ? pDatabase->GetStaffFromID(idStaff) : nullptr;
}

void CClientScout::FillChoices()
{
    // Refilling loses each box's selection, so LoadCriteriaControls has to run afterwards to put
    // the stored choices back. DrawPanel gets there through UpdateScoutDetails.
    m_bFilling = true;
    auto fill = [this](uint32_t dwID, int nSet, int nCount) {
        CXComboBox* pBox = Control<CXComboBox>(this, dwID);
        if (!pBox)
            return;
        pBox->StartRefill();
        for (int i = 0; i < nCount; ++i) {
            // The leading tab leaves the icon column empty of text, and AddRole then places the
            // icon there.
            const int nRow = dwID == ID_ROLE ? pBox->AddString(kText, "\t%s", Text(nSet, i))
                                             : pBox->AddString(kText, "%s", Text(nSet, i));
            // The row data is the item's index, the same number the criteria record holds.
            pBox->SetItemData(nRow, static_cast<uint32_t>(i));
            if (dwID == ID_ROLE)
                m_RowIcons.AddRole(*pBox, nRow, i, 0);
        }
        pBox->SetAutoRedraw(true);
    };
    // The "any" value is the last item of its list, so the count is that value plus one.
    fill(ID_ROLE, kRoleSet, kAnyRole + 1);
    fill(ID_REGION, kRegionSet, REGION_ANY + 1);
    fill(ID_AVAILABILITY, kAvailabilitySet, AVAILABLE_LOAN + 1);
    fill(ID_POSITION, kPositionSet, kAnyPosition + 1);
    m_bFilling = false;
}

// Selects a scout from code. The box is set under the flag and the handler is then called by hand,
// so the change is handled once whether or not SetCurSel sends a notice. Rows out of range are
// ignored.
void CClientScout::SelectScout(int nRow)
{
    CXComboBox* pScouts = Selector(ID_SCOUT_SELECTOR);
    if (!pScouts || nRow < 0 || nRow >= pScouts->GetCount())
        return;
    m_bFilling = true;
    pScouts->SetCurSel(nRow);
    m_bFilling = false;
    OnSelChange(ID_SCOUT_SELECTOR);
}

void CClientScout::SetMode(int nMode)
{
    if (nMode != MODE_SEARCH && nMode != MODE_REPORTS && nMode != MODE_YOUTH_REPORTS)
        return;
    // The controls still show the search criteria here, so they are saved before m_nMode changes
    // and DrawPanel rebuilds the panel.
    if (m_nMode == MODE_SEARCH && !m_bQueryRunning)
        ReadCriteria();
    m_nMode = nMode;
    // The mode selector has no row for youth reports and keeps its old one in that mode.
    if (CXComboBox* pModes = Selector(ID_MODE_SELECTOR); pModes && nMode != MODE_YOUTH_REPORTS) {
        m_bFilling = true;
        pModes->SetCurSel(nMode);
        m_bFilling = false;
    }
    DrawPanel();
}

void CClientScout::OnSelChange(uint32_t dwID)
{
    if (m_bFilling)
        return;
    if (dwID == ID_SCOUT_SELECTOR) {
        // The criteria shown belong to the scout selected before.
        if (m_nMode == MODE_SEARCH && !m_bQueryRunning)
            ReadCriteria();
        // Picks were made for the previous scout and are not carried over to the new one.
        ClearTicks();
        DrawPanel();
    } else if (dwID == ID_MODE_SELECTOR) {
        // With no row selected the screen falls back to the search.
        SetMode(static_cast<int>(SelectedData(Selector(ID_MODE_SELECTOR), MODE_SEARCH)));
    }
}

// ---- the panel ----

void CClientScout::DrawPanel()
{
    // Rebuilds the whole panel: hide, restore the background, paint the mode's artwork, lay out
    // the list, show the mode's controls, then fill them. Painting must follow the restore, which
    // would otherwise wipe it.
    CXListBox* pList = GetList();
    if (!pList)
        return;
    ShowAllControls(false);
    RestoreBackground(0, 0, Width(), Height());
    CGame* pGame = GetRunningGame();
    CXSurface* pTabs = GetCaptionTabBitmap();
    const bool bSearch = m_nMode == MODE_SEARCH;
    if (bSearch && m_pDrawingSurface) {
        CXSurface* pShading = pGame ? pGame->GetSharedBitmaps().GetShadingSurface() : nullptr;
        // The track bitmap is loaded for each redraw and freed at the end of this block.
        std::unique_ptr<CXSurface> pTrack(LoadMainArchiveBitmap("TrainBar.bmp", true));
        for (int nRow = 0; nRow < kRatingRows; ++nRow) {
            const int y = kRowTop + kRowStep * nRow;
            if (pShading)
                ShadeRectangle(m_pDrawingSurface, pShading, kSliderX - 2, y - 1, kSliderX + kSliderWidth + 2,
                               y + kSliderTrackHeight + 1);
            if (pTrack)
                CXSurface::BlitKeyed(m_pDrawingSurface, pTrack.get(), kSliderX, y);
        }
        DrawSurfaceText(g_hSmallFont, m_pDrawingSurface, kPanelLabels, kLabelColour);
    }
    // The list is laid out for the mode before the caption is placed, since the caption's position
    // is worked out from the list's top and header height.
    SetUpList(bSearch);
    if (pTabs) {
        const CAPTIONTAB tabs[] = {
            {2, 0, 0, kListLeft, (bSearch ? kSearchListTop : kReportListTop) - pList->m_nHeaderHeight - 17, 300},
            {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, bSearch ? kSearchCaptionSet : kReportCaptionSet,
                        tabs);
    }
    if (bSearch) {
        FillChoices();
        // This shows send and recall together, although they overlap. UpdateScoutDetails, or the
        // last block below when there is no scout, sorts out which of them stays.
        ShowAllControls(true);
    } else {
        pList->Show(true, true);
    }
    if (m_bHasScouts)
        UpdateScoutDetails();
    else
        pList->Redraw();
    // Without a scout or his record there are no criteria to search by and nobody to send, so the
    // three buttons are hidden. This runs last because the steps above may have shown them.
    if (!m_bHasScouts || !m_pCriteria) {
        ShowButton(ID_SEARCH, false, false);
        ShowButton(ID_SEND, false, false);
        ShowButton(ID_RECALL, false, false);
    }
}

void CClientScout::SetUpList(bool bSearch)
{
    CXListBox* pList = GetList();
    if (!pList)
        return;
    const int nTop = bSearch ? kSearchListTop : kReportListTop;
    const int nBottom = bSearch ? kSearchListBottom : kReportListBottom;
    // The rows are emptied before the columns change, because the search and report layouts differ
    // by the tick column.
    pList->ResetContent();
    pList->SetUpColumns(kListLeft, nTop, kListRight, nBottom,
                        bSearch ? kSearchColumns.aColumns : kReportColumns.aColumns, false, false, nBottom - nTop,
                        false);
}

void CClientScout::ShowButton(uint32_t dwID, bool bShown, bool bUsable)
{
    auto* pButton = Control<CXButton>(this, dwID);
    if (!pButton)
        return;
    pButton->Show(bShown, true);
    // The enabled state is touched only for a visible button; a hidden one keeps what it had.
    if (bShown)
        pButton->Enable(!bUsable);
}

void CClientScout::UpdateScoutDetails()
{
    // Works everything out afresh from the selected scout, so a value that a caller put in
    // m_bQueryRunning does not last beyond this point.
    m_bQueryRunning = false;
    m_pCriteria = nullptr;
    CSaveGame* pHuman = Human();
    const CStaffDatabase* pScout = SelectedScout();
    CScoutManager* pScouts = pHuman ? &pHuman->GetScoutManager() : nullptr;
    m_pCriteria = pScouts && pScout ? pScouts->FindScoutSlot(pScout->GetId()) : nullptr;
    // With no record the list is redrawn as it stands and the criteria controls are left alone.
    if (!m_pCriteria) {
        DebugLog(1, "[CClientScout::UpdateScoutDetails] Could not find the query for the selected scout");
        if (CXListBox* pList = GetList())
            pList->Redraw();
        return;
    }
    // Must come before Search, so that the controls agree with the record the search filters by.
    LoadCriteriaControls();
    if (m_nMode == MODE_SEARCH) {
        // A scout handles one query at a time here: without one he can search and be sent, with
        // one his players are listed and he can be recalled.
        if (!pScouts->FindQueryByScout(pScout->GetId())) {
            ShowButton(ID_RECALL, false, false);
            ShowButton(ID_SEARCH, true, true);
            ShowButton(ID_SEND, true, !m_Ticked.empty());
            Search();
        } else {
            ShowButton(ID_SEARCH, false, false);
            ShowButton(ID_SEND, false, false);
            ShowButton(ID_RECALL, true, true);
            // From here on ReadCriteria is skipped on leaving, and edits to the criteria are
            // undone by OnEndScroll and OnEditChange.
            m_bQueryRunning = true;
            ShowQueryPlayers();
        }
    } else {
        ShowButton(ID_SEARCH, false, false);
        ShowReports(m_nMode == MODE_YOUTH_REPORTS);
    }
}

void CClientScout::LoadCriteriaControls()
{
    if (!m_pCriteria)
        return;
    // Setting the boxes, fields and sliders could otherwise be taken for changes made by the user.
    m_bFilling = true;
    SelectByData(Control<CXComboBox>(this, ID_REGION), m_pCriteria->abyCriteria[kRegionByte]);
    SelectByData(Control<CXComboBox>(this, ID_AVAILABILITY), m_pCriteria->abyCriteria[kAvailabilityByte]);
    SelectByData(Control<CXComboBox>(this, ID_POSITION), m_pCriteria->abyCriteria[kPositionByte]);
    SelectByData(Control<CXComboBox>(this, ID_ROLE), m_pCriteria->abyCriteria[kRoleByte]);
    if (auto* pEdit = Control<CXEdit>(this, ID_AGE_MINIMUM))
        pEdit->SetText("%d", m_pCriteria->byRangeMinimum);
    if (auto* pEdit = Control<CXEdit>(this, ID_AGE_MAXIMUM))
        pEdit->SetText("%d", m_pCriteria->byRangeMaximum);
    popup_look::SetMoney(Control<CXEdit>(this, ID_VALUE_MINIMUM), m_pCriteria->dwMoneyLimitA);
    popup_look::SetMoney(Control<CXEdit>(this, ID_VALUE_MAXIMUM), m_pCriteria->dwMoneyLimitB);
    for (int nRow = 0; nRow < kRatingRows; ++nRow) {
        // Goes through the slot table, so row 4 (heading) shows the pair in slot 5.
        const uint8_t* pRange = m_pCriteria->abyRanges[kRowRangeSlot[nRow]];
        if (auto* pSlider = Control<CXSlider>(this, ID_FIRST_MINIMUM_SLIDER + nRow))
            pSlider->SetPos(pRange[0]);
        if (auto* pSlider = Control<CXSlider>(this, ID_FIRST_MAXIMUM_SLIDER + nRow))
            pSlider->SetPos(pRange[1]);
        // The text is built from the sliders, so it follows both SetPos calls.
        ShowRange(nRow);
    }
    m_bFilling = false;
}

void CClientScout::ShowRange(int nRow)
{
    const auto* pMinimum = Control<CXSlider>(this, ID_FIRST_MINIMUM_SLIDER + nRow);
    const auto* pMaximum = Control<CXSlider>(this, ID_FIRST_MAXIMUM_SLIDER + nRow);
    // Reads the positions back from the sliders and writes nothing unless all three controls
    // exist.
    if (auto* pRange = Control<CXStatic>(this, ID_FIRST_RANGE + nRow); pRange && pMinimum && pMaximum)
        pRange->SetText("%d - %d", pMinimum->GetValue(), pMaximum->GetValue());
}

// Copies the controls into the scout's record, normalising as it goes, so that MatchesCriteria can
// rely on each minimum being no greater than its maximum. Callers skip it while a query runs,
// except the search button, which is hidden then.
void CClientScout::ReadCriteria()
{
    if (!m_pCriteria)
        return;
    auto choice = [this](uint32_t dwID, uint8_t byCurrent) {
        return static_cast<uint8_t>(SelectedData(Control<CXComboBox>(this, dwID), byCurrent));
    };
    m_pCriteria->abyCriteria[kRegionByte] = choice(ID_REGION, m_pCriteria->abyCriteria[kRegionByte]);
    m_pCriteria->abyCriteria[kAvailabilityByte] = choice(ID_AVAILABILITY, m_pCriteria->abyCriteria[kAvailabilityByte]);
    m_pCriteria->abyCriteria[kPositionByte] = choice(ID_POSITION, m_pCriteria->abyCriteria[kPositionByte]);
    m_pCriteria->abyCriteria[kRoleByte] = choice(ID_ROLE, m_pCriteria->abyCriteria[kRoleByte]);
    const auto* pAgeLow = Control<CXEdit>(this, ID_AGE_MINIMUM);
    const auto* pAgeHigh = Control<CXEdit>(this, ID_AGE_MAXIMUM);
    if (pAgeLow && pAgeHigh) {
        // A typed age outside the permitted span is pulled to the nearest end before it is
        // narrowed to a byte.
        const int nFirst = std::clamp(pAgeLow->ReadNumber(), int{kYoungest}, int{kOldest});
        const int nSecond = std::clamp(pAgeHigh->ReadNumber(), int{kYoungest}, int{kOldest});
        // Values entered the wrong way round are swapped: 30 and 18 are stored as 18 to 30.
        m_pCriteria->byRangeMinimum = static_cast<uint8_t>(std::min(nFirst, nSecond));
        m_pCriteria->byRangeMaximum = static_cast<uint8_t>(std::max(nFirst, nSecond));
    }
    const auto* pValueLow = Control<CXEdit>(this, ID_VALUE_MINIMUM);
    const auto* pValueHigh = Control<CXEdit>(this, ID_VALUE_MAXIMUM);
    if (pValueLow && pValueHigh) {
        const auto dwFirst = static_cast<uint32_t>(popup_look::ReadMoney(pValueLow));
        const auto dwSecond = static_cast<uint32_t>(popup_look::ReadMoney(pValueHigh));
        m_pCriteria->dwMoneyLimitA = std::min(dwFirst, dwSecond);
        m_pCriteria->dwMoneyLimitB = std::max(dwFirst, dwSecond);
    }
    for (int nRow = 0; nRow < kRatingRows; ++nRow) {
        const auto* pMinimum = Control<CXSlider>(this, ID_FIRST_MINIMUM_SLIDER + nRow);
        const auto* pMaximum = Control<CXSlider>(this, ID_FIRST_MAXIMUM_SLIDER + nRow);
        // A row with a slider missing keeps its stored range.
        if (!pMinimum || !pMaximum)
            continue;
        const int nFirst = std::clamp(pMinimum->GetValue(), 0, 100);
        const int nSecond = std::clamp(pMaximum->GetValue(), 0, 100);
        uint8_t* pRange = m_pCriteria->abyRanges[kRowRangeSlot[nRow]];
        pRange[0] = static_cast<uint8_t>(std::min(nFirst, nSecond));
        pRange[1] = static_cast<uint8_t>(std::max(nFirst, nSecond));
    }
}

// ---- the lists ----

bool CClientScout::IsHome(const CPlayerDatabase& player) const
{
    // Without a club nobody counts as home. The answer feeds ScoutingDays and ScoutingCost, so it
    // affects both length and price of a query.
    const CSaveGame* pHuman = Human();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    return pClub && player.m_pCountry == pClub->m_pCountry;
}

// Adds one player to whichever layout is showing. The caller supplies the rating, because searches
// and queries show the scout's estimate and reports show the player's own rating.
void CClientScout::AddPlayerRow(const CPlayerDatabase& player, int nRating, bool bTicked)
{
    CXListBox* pList = GetList();
    if (!pList)
        return;
    const char* pszClub = player.m_pClub ? player.m_pClub->GetName() : Text(kWordsSet, kNoClubItem);
    // The fields follow the column order, with an empty seventh one for the tick column. Position
    // and rating are written as padded numbers.
    const int nRow = pList->AddString(kText, "%s\t%s\t%2d\t%2d\t%2d\t%s\t%s", player.GetShortName(), pszClub,
                                      player.m_byPosition, player.GetAge(), nRating,
                                      FormatMoney(player.m_dwValue, 0, 0, MONEY_AS_STORED, 0, 1), "");
    if (nRow < 0)
        return;
    // The person ID is the row's identity. Ticks, double clicks and StepList read it back, so they
    // still work after the list is sorted.
    pList->SetItemData(nRow, player.m_idPerson);
    PlayerRowIcons::AddForeignFlag(*pList, nRow, player.m_byNationality, 0);
    m_RowIcons.AddPosition(*pList, nRow, player.m_byPosition, kPositionColumn);
    // The report layout has no tick column, so a tick is drawn in search mode only.
    if (bTicked && m_nMode == MODE_SEARCH)
        if (CGame* pGame = GetRunningGame())
            if (CXAnimation* pTick = pGame->GetSharedBitmaps().GetSprite("icnTick.bmp"))
                pList->AddAlignedColumnGraphic(nRow, pTick, LISTALIGN_CENTRED, kTickColumn, true);
}

void CClientScout::FinishList()
{
    CXListBox* pList = GetList();
    if (!pList)
        return;
    // Ends a refill begun with StartRefill: sort on the player's name, select the first row or
    // none in an empty list, then turn automatic redrawing back on.
    pList->Sort(0, true, LISTSORT_TEXT, 0);
    pList->SetSelection(pList->GetCount() > 0 ? 0 : -1);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    ApplyRatingsOption(pList);
    pList->Redraw();
}

// Adds up days and cost afresh from the ticked players, so nothing drifts as ticks come and go. A
// negative nFound leaves the displayed number of matches unchanged, which ToggleTick uses.
void CClientScout::ShowTotals(int nFound)
{
    m_fDays = 0;
    m_nCost = 0;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    for (const ID_PLAYER idPlayer : m_Ticked)
        if (const CPlayerDatabase* pPlayer = pDatabase ? pDatabase->GetPlayerFromID(idPlayer) : nullptr) {
            m_fDays += ScoutingDays(IsHome(*pPlayer));
            m_nCost += ScoutingCost(IsHome(*pPlayer));
        }
    if (auto* pCost = Control<CXStatic>(this, ID_COST))
        SetMoneyText(pCost, m_nCost, MONEY_AS_STORED);
    if (auto* pDays = Control<CXStatic>(this, ID_DAYS))
        pDays->SetText("%d", static_cast<int>(m_fDays));
    if (auto* pFound = Control<CXStatic>(this, ID_FOUND); pFound && nFound >= 0)
        pFound->SetText("%d", nFound);
}

// Fills the list with players who fit the scout's record, clubs first and unattached players
// after. It reads the record and not the controls, so changed controls need ReadCriteria first.
void CClientScout::Search()
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CSaveGame* pHuman = Human();
    if (!pList || !pDatabase || !pHuman || !m_pCriteria || m_nMode != MODE_SEARCH)
        return;
    const CClubDatabase* pOwnClub = pHuman->GetClub();
    const CCountryDatabase* pHome = pOwnClub ? pOwnClub->m_pCountry : nullptr;
    const CStaffDatabase* pScout = SelectedScout();
    const CScoutManager& scouts = pHuman->GetScoutManager();
    pList->StartRefill();
    int nMatches = 0;
    auto consider = [&](const CPlayerDatabase* pPlayer) {
        // The cap is tested first, so once kMostMatches rows are in, the remaining players cost
        // almost nothing. Players the scout is already watching are left out.
        if (nMatches >= kMostMatches || !pPlayer || scouts.IsScoutWatchingPlayer(pScout, pPlayer) ||
            !MatchesCriteria(*m_pCriteria, *pPlayer, pHome))
            return;
        ++nMatches;
        // A player ticked earlier gets his tick back if the new search still finds him.
        AddPlayerRow(*pPlayer, GetScoutedRating(*pPlayer, pScout), m_Ticked.count(pPlayer->m_idPerson) != 0);
    };
    for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            // Clubs in divisions of this kind are not searched.
            if (pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER)
                continue;
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                if (pClub != pOwnClub)
                    for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                        consider(pPlayer);
        }
    // A separate pass, because unattached players hang on the country and not on a club. Coming
    // last, they are the first to be lost when the cap is reached.
    for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>())
        for (const CPlayerDatabase* pPlayer : pCountry->GetUnattachedPlayers().Items<CPlayerDatabase>())
            consider(pPlayer);
    // Picks the list no longer shows are dropped.
    for (auto it = m_Ticked.begin(); it != m_Ticked.end();)
        it = pList->FindItemData(*it) < 0 ? m_Ticked.erase(it) : std::next(it);
    // Decided after the dropped picks are gone, so a search that removes the last pick also
    // updates the send button.
    ShowButton(ID_SEND, true, !m_Ticked.empty());
    FinishList();
    ShowTotals(nMatches);
}

void CClientScout::ShowQueryPlayers()
{
    CXListBox* pList = GetList();
    CSaveGame* pHuman = Human();
    const CStaffDatabase* pScout = SelectedScout();
    // The query belongs to the scout manager; this method just reads it.
    const CScoutPlayerQuery* pQuery = pHuman && pScout ? pHuman->GetScoutManager().FindQueryByScout(pScout->GetId()) : nullptr;
    if (!pList || !pQuery)
        return;
    pList->StartRefill();
    double fDays = 0;
    int32_t nCost = 0;
    for (const SCOUTQUERYENTRY* pEntry : pQuery->GetEntries().Items<SCOUTQUERYENTRY>()) {
        // The cast to a player is valid only for entries that are not youths, so IsYouth has to be
        // asked first.
        const auto* pPlayer = pEntry->IsYouth() ? nullptr : static_cast<const CPlayerDatabase*>(pEntry->GetPerson());
        if (!pPlayer)
            continue;
        fDays += ScoutingDays(IsHome(*pPlayer));
        nCost += ScoutingCost(IsHome(*pPlayer));
        AddPlayerRow(*pPlayer, GetScoutedRating(*pPlayer, pScout), true);
    }
    FinishList();
    // With the picks cleared, ShowTotals works out zero days and cost and writes just the found
    // count usefully. The query's own sums therefore have to be set after that call.
    m_Ticked.clear();
    ShowTotals(pList->GetCount());
    // The running query's own totals.
    m_fDays = fDays;
    m_nCost = nCost;
    if (auto* pCost = Control<CXStatic>(this, ID_COST))
        SetMoneyText(pCost, m_nCost, MONEY_AS_STORED);
    if (auto* pDays = Control<CXStatic>(this, ID_DAYS))
        pDays->SetText("%d", static_cast<int>(m_fDays));
}

void CClientScout::ShowReports(bool bYouth)
{
    CXListBox* pList = GetList();
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CStaffDatabase* pScout = SelectedScout();
    if (!pList || !pHuman || !pDatabase || !pScout)
        return;
    pList->StartRefill();
    for (const SCOUTREPORT* pReport : pHuman->GetScoutManager().GetReports().Items<SCOUTREPORT>()) {
        // Keeps the selected scout's reports and, of those, either the youths or the players.
        if (pReport->dwScoutId != pScout->GetId() || (pReport->byYouth != 0) != bYouth)
            continue;
        if (bYouth) {
            const CYouthDatabase* pYouth = pDatabase->GetYouthFromID(pReport->dwPersonId);
            if (!pYouth)
                continue;
            const char* pszClub = pYouth->m_pClub ? pYouth->m_pClub->GetName() : Text(kWordsSet, kNoClubItem);
            // A youth has no price to show, so words from the table fill that column. The row data
            // is again the person ID, but it must be looked up with GetYouthFromID.
            const int nRow = pList->AddString(kText, "%s\t%s\t%2d\t%2d\t%2d\t%s\t%s", pYouth->GetShortName(), pszClub,
                                              pYouth->m_byPosition, pYouth->GetAge(), pYouth->GetRatingForPosition(-1),
                                              Text(kWordsSet, kNoFigureItem), "");
            if (nRow >= 0) {
                pList->SetItemData(nRow, pYouth->m_idPerson);
                m_RowIcons.AddPosition(*pList, nRow, pYouth->m_byPosition, kPositionColumn);
            }
        } else if (const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(pReport->dwPersonId)) {
            // A finished report shows the rating without the random error that GetScoutedRating
            // adds.
            AddPlayerRow(*pPlayer, pPlayer->GetRatingForPosition(-1), false);
        }
    }
    FinishList();
}

// ---- picks ----

void CClientScout::ClearTicks()
{
    // Resets the picks and sums but not what is on screen, so a caller that stays on the screen
    // has to refresh the list afterwards.
    m_Ticked.clear();
    m_fDays = 0;
    m_nCost = 0;
}

// Adds or removes a pick and reports whether anything changed. Reports and running queries refuse
// it, as does a row outside the list.
bool CClientScout::ToggleTick(int nRow)
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pList || !pDatabase || m_nMode != MODE_SEARCH || m_bQueryRunning || nRow < 0 || nRow >= pList->GetCount())
        return false;
    const auto idPlayer = static_cast<ID_PLAYER>(pList->GetItemData(nRow));
    // erase returns how many elements it removed, so this both tests for a tick and takes it away.
    if (m_Ticked.erase(idPlayer) != 0) {
        pList->DeleteColumnGraphics(nRow, kTickColumn);
    } else {
        // The limit is checked only when adding, so a full set of picks can still be reduced.
        if (GetTickedCount() >= kMostTicks || !pDatabase->GetPlayerFromID(idPlayer))
            return false;
        m_Ticked.insert(idPlayer);
        if (CGame* pGame = GetRunningGame())
            if (CXAnimation* pTick = pGame->GetSharedBitmaps().GetSprite("icnTick.bmp"))
                pList->AddAlignedColumnGraphic(nRow, pTick, LISTALIGN_CENTRED, kTickColumn, true);
    }
    ShowButton(ID_SEND, true, !m_Ticked.empty());
    // Refreshes days and cost but keeps the number of matches.
    ShowTotals(-1);
    pList->RedrawRow(nRow, true);
    return true;
}

// Builds a query from the picks, hands it to the scout manager and books its cost with the club. A
// failure at an earlier step leaves the picks in place.
bool CClientScout::StoreScoutPlayerQuery()
{
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CStaffDatabase* pScout = SelectedScout();
    CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    if (!m_pCriteria || !pHuman || !pDatabase || !pScout || !pClub)
        return false;
    // Held by a unique_ptr so that the early returns below free it.
    auto pQuery = std::make_unique<CScoutPlayerQuery>();
    double fDays = 0;
    int32_t nCost = 0;
    for (const ID_PLAYER idPlayer : m_Ticked)
        if (const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(idPlayer)) {
            fDays += ScoutingDays(IsHome(*pPlayer));
            nCost += ScoutingCost(IsHome(*pPlayer));
            pQuery->AddPlayer(pPlayer, false);
        }
    // Picks whose player can no longer be found are passed over, which can leave nothing to send.
    if (pQuery->GetEntryCount() == 0) {
        DebugLog(1, "[CClientScout::StoreScoutPlayerQuery] Could not find any players in the query!");
        return false;
    }
    pQuery->SetScout(pScout);
    // The days are cut to whole ones here and in the SendScout call alike, so both agree.
    pQuery->SetCostAndDays(static_cast<uint32_t>(nCost), static_cast<uint16_t>(fDays));
    if (!pHuman->GetScoutManager().SendScout(pQuery.get(), static_cast<int>(fDays))) {
        DebugLog(1, "[CClientScout::StoreScoutPlayerQuery] The scout could not be sent");
        return false;
    }
    static_cast<void>(pQuery.release());  // the scout manager holds the query now
    // Booked only after the scout has really been sent.
    pClub->AddScoutPlayerQuery(pScout->GetId(), nCost);
    ClearTicks();
    m_bQueryRunning = true;
    // The new query is now found for this scout, so the screen changes over to its players and the
    // recall button.
    UpdateScoutDetails();
    return true;
}

bool CClientScout::RemoveScoutPlayerQuery()
{
    CSaveGame* pHuman = Human();
    const CStaffDatabase* pScout = SelectedScout();
    CScoutManager* pScouts = pHuman ? &pHuman->GetScoutManager() : nullptr;
    CScoutPlayerQuery* pQuery = pScouts && pScout ? pScouts->FindQueryByScout(pScout->GetId()) : nullptr;
    m_bQueryRunning = false;
    // Without a query to delete, the display is left as it is.
    if (!pQuery) {
        DebugLog(1, "[CClientScout::RemoveScoutPlayerQuery] Could not find a player query for the selected scout");
        return false;
    }
    pScouts->DeleteQuery(pQuery);
    // The query must be gone by now, since this call looks for it to choose between search and
    // recall.
    UpdateScoutDetails();
    return true;
}

// ---- input ----

void CClientScout::OnClicked(uint32_t dwID)
{
    switch (dwID) {
    case ID_LIST: {
        const CXListBox* pList = GetList();
        // Clicks in other columns merely select the row.
        if (pList && pList->m_nClickedColumn == kTickColumn)
            ToggleTick(pList->GetSelection());
        break;
    }
    case ID_SEARCH:
        // Search filters by the stored record, so the controls are saved to it first.
        ReadCriteria();
        Search();
        break;
    case ID_SEND:
        StoreScoutPlayerQuery();
        break;
    case ID_RECALL:
        RemoveScoutPlayerQuery();
        break;
    default:
        CGameClient::OnClicked(dwID);
        break;
    }
}

void CClientScout::OnDoubleClicked(uint32_t dwID)
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const int nRow = pList ? pList->GetSelection() : -1;
    if (dwID != ID_LIST || nRow < 0 || !pDatabase)
        return;
    // Depending on the mode this is a player's or a youth's ID, so each lookup below has to match
    // the mode.
    const auto dwPerson = static_cast<uint32_t>(pList->GetItemData(nRow));
    // A player's row opens his details, a youth's row the youth's.
    if (pList->HoverColumn() != kClubColumn) {
        if (m_nMode != MODE_YOUTH_REPORTS)
            ShowPlayerDetails(dwPerson);
        else
            ShowYouthDetails(dwPerson);
        return;
    }
    const CClubDatabase* pClub = nullptr;
    if (m_nMode == MODE_YOUTH_REPORTS) {
        const CYouthDatabase* pYouth = pDatabase->GetYouthFromID(dwPerson);
        pClub = pYouth ? pYouth->m_pClub : nullptr;
    } else {
        const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(dwPerson);
        pClub = pPlayer ? pPlayer->m_pClub : nullptr;
    }
    OpenClubScreenOrSay(pClub);
}

// Serves both slider groups through their IDs. With nine rows, an offset of 13 is row 13 % 9 = 4,
// and since 13 is not below 9 it is the maximum slider.
void CClientScout::OnScroll(uint32_t dwID)
{
    const int nFirst = static_cast<int>(ID_FIRST_MINIMUM_SLIDER);
    const int nIndex = static_cast<int>(dwID) - nFirst;
    if (nIndex < 0 || nIndex >= 2 * kRatingRows)
        return;
    const int nRow = nIndex % kRatingRows;
    const bool bMinimum = nIndex < kRatingRows;
    auto* pMinimum = Control<CXSlider>(this, ID_FIRST_MINIMUM_SLIDER + nRow);
    auto* pMaximum = Control<CXSlider>(this, ID_FIRST_MAXIMUM_SLIDER + nRow);
    if (!pMinimum || !pMaximum)
        return;
    // The moved end stops at its partner.
    if (pMinimum->GetValue() > pMaximum->GetValue()) {
        // If the minimum is dragged to 70 while the maximum is 60, the minimum goes back to 60 and
        // the maximum does not move.
        if (bMinimum)
            pMinimum->SetPos(pMaximum->GetValue());
        else
            pMaximum->SetPos(pMinimum->GetValue());
    }
    ShowRange(nRow);
}

void CClientScout::OnEndScroll(uint32_t dwID)
{
    // The range text and the limit against the partner are settled first. The reload below then
    // puts the stored values back if a query is running.
    OnScroll(dwID);
    // A running query's criteria are not the scout's to change.
    if (m_bQueryRunning && !m_bFilling)
        UpdateScoutDetails();
}

void CClientScout::OnEditChange(CXControl*)
{
    // While a query runs, reloading the record overwrites what was typed. The flag keeps the
    // reload's own SetText calls from starting another one.
    if (m_bQueryRunning && !m_bFilling)
        UpdateScoutDetails();
}

void CClientScout::UpdateBars()
{
    CGameClient::UpdateBars();
    // The ratings option is applied to the list again along with the bars, as FinishList does
    // after a refill.
    ApplyRatingsOption(GetList());
}

// Moves the selection by nStep rows, stopping at either end, and returns the person ID of the row
// reached, or 0 for an empty list. With no selection it counts from row 0, so a step of 1 lands on
// row 1.
uint32_t CClientScout::StepList(int nStep)
{
    CXListBox* pList = GetList();
    if (!pList || pList->GetCount() == 0)
        return 0;
    const int nRow = std::clamp(std::max(pList->GetSelection(), 0) + nStep, 0, pList->GetCount() - 1);
    pList->SetSelection(nRow);
    return static_cast<uint32_t>(pList->GetItemData(nRow));
}
