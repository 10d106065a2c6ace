/*
 * Shows the players of one club, squad or youths, as a sortable list in one of five views, with a
 * grid of squad numbers that can be dragged onto rows. The change parameter names the club and the
 * view; OnInitDialog unpacks it and builds the controls, then Refresh sets up the columns and has
 * the list filled through the filter mask of the view. FillSquadList also rebuilds m_apHolders,
 * the table of who wears which number, which the grid, the tooltips and the drops all read.
 * Choosing another club or view opens the screen again instead of changing it in place. The popups
 * report back through OnEndPopup and OnEndMessageBoxPopup, which fill the list again.
 */
#include "screens/CClientClubPlayers.h"
#include "shell/ControlTextIds.h"
#include "shell/FilterButton.h"

#include "popups/CPopupListFilter.h"

#include "popups/CPopupMessageBox.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/CPopupYouthDetails.h"
#include "popups/CPopupGeneralMatchDetails.h"
#include "screens/ScreenLook.h"
#include "screens/ListRows.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "platform/DeviceContext.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXManager.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRowHeight = 16;
constexpr COLORREF kWhite = 0x00FFFFFF;
// The colour key of the drag image: pixels left in this colour are not copied to the screen, so
// nothing visible in the tile may use it.
constexpr COLORREF kMagenta = plat::RGB(255, 0, 255);
constexpr COLORREF kDragTile = 0x006B4239;
constexpr COLORREF kNoClubColour = 0x00009D37;
constexpr int kListLeft = 0, kListTop = 60, kListRight = 640, kListBottom = 412;
// Cells are drawn 23 by 15 in steps of 24 by 16, which leaves a one pixel gap. A full row of 25
// takes 600 pixels, from 20 to 620.
constexpr int kGridLeft = 20, kGridTop = 450, kCellStep = 24, kGridRow = 25;
constexpr int kChoiceWidth = 150;
// The scroll bar stands right of the columns.
constexpr int kScrollBarRoom = 24;
constexpr int kModeTable = 27;
constexpr int kWordsTable = 114;
constexpr int kHiddenWage = 6;
// The view's index is added to this, so the five captions must follow one another in the order of
// the modes: 182 to 186, directly before the grid's 187.
constexpr int kFirstModeCaption = 182;
constexpr int kGridCaption = 187;

// Every squad view opens with the number, the name, the position and the
// role, every youth view with the name, the position and the role.
constexpr LISTCOLUMN kSquadFront[] = {
    {.nLeft = 0, .nRight = 24, .nTextMargin = 8, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SQUAD_NUMBER,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 24, .nRight = 200, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_AFTER_BLANK, .bHot = 1},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 230, .nRight = 264, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_ROLE,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
};
// The same columns as the squad's without the number, so each index is one lower and the run ends
// at 240 instead of 264. Code that passes column indexes has to keep the two layouts apart.
constexpr LISTCOLUMN kYouthFront[] = {
    {.nLeft = 0, .nRight = 176, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_AFTER_BLANK, .bHot = 1},
    {.nLeft = 176, .nRight = 206, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER, .bHot = 1},
    {.nLeft = 206, .nRight = 240, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_ROLE, .bySortType = LISTSORT_NUMBER,
     .bHot = 1},
};
// A run of columns built from a left edge, to join into a table.
template <size_t N>
struct COLUMNRUN {
    // A plain array can't be returned from a function, so the run travels in this wrapper and
    // JoinColumns is handed the array inside it.
    LISTCOLUMN aColumns[N];
};
// One sorting number column of a run: its header, its width and how it shows.
struct NUMBERCOLUMN {
    uint16_t wHeaderID;
    int nWidth;
    uint8_t byAlignment = LISTALIGN_CENTRED;
};
// Sorting number columns side by side from a left edge.
template <size_t N>
constexpr COLUMNRUN<N> NumberColumns(int nLeft, const NUMBERCOLUMN (&aColumns)[N])
{
    COLUMNRUN<N> run{};
    // Each column starts where the one before it ended. From 264 with widths 32, 30, 30 and 30 the
    // edges are 264, 296, 326, 356 and 386.
    for (size_t i = 0; i < N; ++i) {
        run.aColumns[i] = {.nLeft = static_cast<int16_t>(nLeft),
                           .nRight = static_cast<int16_t>(nLeft + aColumns[i].nWidth),
                           .byAlignment = aColumns[i].byAlignment,
                           .wHeaderID = aColumns[i].wHeaderID,
                           .bySortType = LISTSORT_NUMBER,
                           .bHot = 1};
        nLeft += aColumns[i].nWidth;
    }
    return run;
}
// The rating, then the eight skills, fitness and morale, thirty pixels each from a left edge.
constexpr int kSkillWidth = 30;
// Eleven columns of 30 make 330 pixels: a squad's run from 264 ends at 594 and a youth's from 240
// at 570, the widths kModeWidths gives for these views. The order after the rating must match
// kSkillOrder, since the rows are written by position.
constexpr COLUMNRUN<11> SkillColumns(int nLeft)
{
    return NumberColumns(nLeft, {{TXT_RATING, kSkillWidth, LISTALIGN_VALUE_BAR},
                                 {TXT_HANDLING, kSkillWidth},
                                 {TXT_TACKLING, kSkillWidth},
                                 {TXT_PASSING, kSkillWidth},
                                 {TXT_DRIBBLING, kSkillWidth},
                                 {TXT_HEADING, kSkillWidth},
                                 {TXT_SHOOTING, kSkillWidth},
                                 {TXT_PACE, kSkillWidth},
                                 {TXT_STRENGTH, kSkillWidth},
                                 {TXT_FITNESS, kSkillWidth},
                                 {TXT_MORALE, kSkillWidth}});
}

// The age's column is a little wider than the fitness, morale and rating ones.
constexpr int kAgeWidth = 32;
// 32 + 3 * 30 = 122, so the run ends at 386 for the squad and at 362 for the youths. A column
// added to ConditionColumns must be counted here too, or the next run would overlap it.
constexpr int kConditionWidth = kAgeWidth + 3 * kSkillWidth;
// Age, fitness, morale and rating from a left edge: what both overviews show
// after their front columns.
constexpr COLUMNRUN<4> ConditionColumns(int nLeft)
{
    return NumberColumns(nLeft, {{TXT_AGE, kAgeWidth},
                                 {TXT_FITNESS, kSkillWidth},
                                 {TXT_MORALE, kSkillWidth},
                                 {TXT_RATING, kSkillWidth, LISTALIGN_VALUE_BAR}});
}
// Wide enough for a star's yearly wage in the currency with the longest
// figures (13,010,400k).
constexpr int kWageWidth = 77;
// The wage and the value from a left edge, both overviews' last columns (a
// squad's puts its contract before them).
constexpr COLUMNRUN<2> MoneyColumns(int nLeft, int nValueWidth)
{
    // Both columns are alike except for edges and header. They sort as currency because their
    // cells hold formatted money and not bare numbers.
    const auto column = [](int nFrom, int nTo, uint16_t wHeader) {
        return LISTCOLUMN{.nLeft = static_cast<int16_t>(nFrom),
                          .nRight = static_cast<int16_t>(nTo),
                          .nTextMargin = 5,
                          .byAlignment = LISTALIGN_RIGHT,
                          .wHeaderID = wHeader,
                          .bySortType = LISTSORT_CURRENCY,
                          .bHot = 1};
    };
    return {{column(nLeft, nLeft + kWageWidth, TXT_WAGE),
             column(nLeft + kWageWidth, nLeft + kWageWidth + nValueWidth, TXT_VALUE)}};
}

// Wide enough for a star's value in every currency (83,400,000k). The
// screen centres its list, which must keep its left edge on the screen: the
// squad's columns end by 600.
constexpr int kSquadValueWidth = 77;
// Narrower than the squad's value column: the youth overview runs 240 + 122 + 77 + 70 and ends at
// 509.
constexpr int kYouthValueWidth = 70;
// Where the overviews' columns after the front ones start.
constexpr int kSquadConditionLeft = 264;
constexpr int kYouthConditionLeft = 240;
// The edges are chained from here: contract 386 to 446, wage 446 to 523, value 523 to 600.
// Widening an earlier column moves everything after it and can break the limit of 600.
constexpr int kSquadContractLeft = kSquadConditionLeft + kConditionWidth;
// Wide enough for a contract in weeks, "208 (208)".
constexpr int kSquadMoneyLeft = kSquadContractLeft + 60;
constexpr int kYouthMoneyLeft = kYouthConditionLeft + kConditionWidth;
constexpr LISTCOLUMN kSquadContract[] = {
    {.nLeft = kSquadContractLeft,
     .nRight = kSquadMoneyLeft,
     .byAlignment = LISTALIGN_CENTRED,
     .wHeaderID = TXT_CONTRACT,
     .bySortType = LISTSORT_NUMBER,
     .bHot = 1},
};
// The rows are written as text with tabs between the cells, so the order here must match the
// format string in AddSquadRow cell for cell: four front cells, four of condition, the contract,
// then wage and value.
constexpr auto kSquadOverview = JoinColumns(kSquadFront, ConditionColumns(kSquadConditionLeft).aColumns, kSquadContract,
                                            MoneyColumns(kSquadMoneyLeft, kSquadValueWidth).aColumns);
// The appearances column holds a season's starts with the substitute's
// appearances, "45 (12)".
constexpr int kStatisticsAfterAppearances = 348;
// The form column takes what is left: 502 - 348 - 116 = 38, where 116 is the sum of the goals,
// best, bookings and sendings off columns (30 + 38 + 24 + 24).
constexpr int kStatisticsWidth = kStatisticsAfterAppearances + 154;
// The form column is as wide as the players table's, so its header reads whole.
constexpr auto kSquadStatistics = JoinColumns(
    kSquadFront,
    NumberColumns(264, {{TXT_RATING_STATISTICS, 36, LISTALIGN_VALUE_BAR},
                        {TXT_APPEARANCES, kStatisticsAfterAppearances - 300},
                        {TXT_GOALS, 30},
                        {TXT_BEST, 38},
                        {TXT_BOOKINGS, 24},
                        {TXT_SENDINGS_OFF, 24},
                        {TXT_FORM, kStatisticsWidth - kStatisticsAfterAppearances - 116, LISTALIGN_VALUE_BAR}})
        .aColumns);
constexpr auto kSquadSkills = JoinColumns(kSquadFront, SkillColumns(264).aColumns);
constexpr auto kYouthOverview = JoinColumns(kYouthFront, ConditionColumns(kYouthConditionLeft).aColumns,
                                            MoneyColumns(kYouthMoneyLeft, kYouthValueWidth).aColumns);
constexpr auto kYouthSkills = JoinColumns(kYouthFront, SkillColumns(240).aColumns);
// Indexed by the mode, so the order must be that of the mode values, as in kModeWidths, the
// captions and the texts of the selector. The squad views come before the youth views because the
// code tells them apart by comparing with MODE_YOUTH_OVERVIEW.
const LISTCOLUMN* const kModeColumns[CClientClubPlayers::MODE_COUNT] = {kSquadOverview, kSquadStatistics,
                                                                         kSquadSkills, kYouthOverview, kYouthSkills};
// The right edge of each view's last column, used as the width of the caption tab: 600, 502, 594,
// 509 and 570. The literal 594 and 570 must be changed by hand when a skill column changes.
const int kModeWidths[CClientClubPlayers::MODE_COUNT] = {kSquadMoneyLeft + kWageWidth + kSquadValueWidth,
                                                         kStatisticsWidth, 594,
                                                         kYouthMoneyLeft + kWageWidth + kYouthValueWidth, 570};
// A single text column shared by the club and the view selector; the end row closes the table.
const LISTCOLUMN kChoiceColumns[] = {
    {.nLeft = 0, .nRight = kChoiceWidth, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

// Handling, Tackling, Passing, Dribbling, Heading, Shooting, Pace, Strength,
// Fitness, Morale: Pace stands before Strength.
constexpr int kSkillOrder[10] = {PLAYER_ATTRIBUTE_HANDLING, PLAYER_ATTRIBUTE_TACKLING, PLAYER_ATTRIBUTE_PASSING,
                                 PLAYER_ATTRIBUTE_DRIBBLING, PLAYER_ATTRIBUTE_HEADING, PLAYER_ATTRIBUTE_SHOOTING,
                                 PLAYER_ATTRIBUTE_PACE,      PLAYER_ATTRIBUTE_STRENGTH, PLAYER_ATTRIBUTE_FITNESS,
                                 PLAYER_ATTRIBUTE_MORALE};

// Null both when there is no database and when there is no current save game, so callers test the
// result before use.
CSaveGame* Human()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

// Null when the control is missing or is no combo box. OnInitDialog may fail to create one, so
// callers test for it.
CXComboBox* Choice(const CXClient* pClient, uint32_t dwID)
{
    return dynamic_cast<CXComboBox*>(pClient->FindControl(dwID));
}

// Attributes are stored in hundredths and the division drops the rest, so 7390 shows as 73. nIndex
// counts in the order of the columns, 0 to 9, and must stay in that range.
int Skill(const CPersonDatabase& person, int nIndex) { return person.m_awAttributes[kSkillOrder[nIndex]] / 100; }

// A wage as the options show it; only the human's own club shows its wages.
std::string WageText(uint32_t dwYearlyWage, bool bShown)
{
    if (bShown)
        return FormatMoney(dwYearlyWage, 0, 0, GetWagePeriod(), 0, 1);
    const char* pszHidden = GetTableText(kWordsTable, kHiddenWage);
    return pszHidden ? pszHidden : "";
}

// A player's number for the list's first column: a dash without one.
std::string SquadNumberText(const CPlayerDatabase& player, bool bNumbersUsed)
{
    char szNumber[8];
    // Zero means that the player has no number. Single digits are padded to two places, so 7
    // becomes a blank and the digit and lines up with 10.
    if (!bNumbersUsed || player.m_bySquadNumber == 0)
        std::snprintf(szNumber, sizeof szNumber, "- ");
    else
        std::snprintf(szNumber, sizeof szNumber, "%2d", player.m_bySquadNumber);
    return szNumber;
}

// The list emptied for a refill that FinishRefill shows; null without a list.
CXListBox* StartRefill(CXListBox* pList)
{
    // Every refill begun here needs FinishRefill at its end, which switches the redrawing on
    // again.
    if (pList) {
        pList->StartRefill();
    }
    return pList;
}

// Ends a refill begun without redrawing: the first row chosen, the rows in
// the order of their third column, the scroll bar and one redraw.
void FinishRefill(CXClient& screen, CXListBox& list)
{
    // An empty list gets -1, so no row counts as chosen and the readers of the selection do
    // nothing.
    list.SetSelection(list.GetCount() > 0 ? 0 : -1);
    screen.SetFocus(&list);
    // Index 2 is the position in the squad's columns but the role in the youths', which have no
    // number column in front. A new front column would change what the list is sorted by.
    list.Sort(2, true, LISTSORT_NUMBER, 0);
    list.UpdateScrollBar();
    list.SetAutoRedraw(true);
    list.Redraw();
}

// Gives 0 when the database, the human or the manager is missing. The filters then compare with 0,
// so players of any other nationality count as foreign.
uint8_t HumanNationality()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = Human();
    const CManagerDatabase* pManager = pDatabase && pHuman ? pDatabase->GetManagerFromID(pHuman->GetManagerID()) : nullptr;
    return pManager ? pManager->m_byNationality : 0;
}

// The place of a number label in the grid, from 0, so the number shown is one higher. Callers take
// a negative result to mean that the control is no number label.
int LabelIndex(uint32_t dwID)
{
    return IndexInIdRun(dwID, CClientClubPlayers::ID_FIRST_NUMBER, CClientClubPlayers::kNumberCount);
}

// Index 24 is the last cell of the first row at x = 596; index 25 starts the second row at x = 20
// again.
int CellX(int nIndex) { return kGridLeft + kCellStep * (nIndex % kGridRow); }
// Knows two rows only: every index from 25 on goes to the second one, so past 50 numbers the cells
// would fall on top of each other.
int CellY(int nIndex) { return kGridTop + (nIndex < kGridRow ? 0 : 16); }

}  // namespace

CClientClubPlayers& GetClubPlayersScreen()
{
    // Made at the first call and kept afterwards, so state outlives a visit to the screen.
    // OnInitDialog and OnDestroy therefore have to reset what must not carry over.
    static CClientClubPlayers s_Screen;
    return s_Screen;
}

CClientClubPlayers::CClientClubPlayers() { m_wScreenID = SCREEN_CLUB_PLAYERS; }

CClientClubPlayers::~CClientClubPlayers() = default;

// ---- filters ----

CClientClubPlayers::STATISTICS CClientClubPlayers::CountStatistics(const CPlayerDatabase& player, uint32_t dwMask)
{
    STATISTICS sums;
    for (int k = 0; k < PLAYER_CAREER_COMPETITIONS; ++k) {
        // Bit k of the filter mask stands for competition k, so a mask ending in binary 101 counts
        // competitions 0 and 2. The mask also carries the other filter flags, which this loop
        // doesn't look for.
        if (!(dwMask & (1u << k)))
            continue;
        const MATCHINFORMATION* pInfo = player.GetMatchInformation(k);
        // A competition without a block adds nothing and leaves bHasInformation as it is. That
        // keeps a player with no block at all apart from one whose blocks hold zeros.
        if (!pInfo)
            continue;
        sums.nStarts += pInfo->abyFields[MATCH_INFORMATION_STARTS];
        sums.nSubstitute += pInfo->abyFields[MATCH_INFORMATION_SUBSTITUTE];
        sums.nGoals += pInfo->abyFields[MATCH_INFORMATION_GOALS];
        sums.nAwards += pInfo->abyFields[MATCH_INFORMATION_MAN_OF_THE_MATCH];
        sums.nSecondCards += pInfo->abyFields[10];
        sums.nBookings += pInfo->abyFields[MATCH_INFORMATION_BOOKINGS];
        // Set by the presence of a block and not by its figures: a player with a block but no
        // match still counts as having information.
        sums.bHasInformation = true;
    }
    return sums;
}

bool CClientClubPlayers::PassesSquadFilter(const CPlayerDatabase& player, uint32_t dwMask, uint8_t byHumanNationality)
{
    // Nationality, position and appearances are tested in turn and all three must pass. If both
    // nationality flags are off, nobody passes.
    const bool bOwn = player.m_byNationality == byHumanNationality;
    if (!((bOwn && (dwMask & FILTER_OWN_NATIONALITY)) || (!bOwn && (dwMask & FILTER_OTHER_NATIONALITY))))
        return false;
    // The position picks one of four neighbouring flags by shifting. Testing for more than 3 first
    // keeps the shift from reaching flags that mean something else.
    if (player.m_byPosition > 3 || !(dwMask & (FILTER_FIRST_POSITION << player.m_byPosition)))
        return false;
    const STATISTICS sums = CountStatistics(player, dwMask);
    // Starts from whether a counted competition has a block, and the two appearance flags can only
    // take it back. With only FILTER_WITH_APPEARANCE set, two substitute appearances pass and none
    // fails.
    bool bNoted = sums.bHasInformation;
    const bool bAppeared = sums.nStarts + sums.nSubstitute > 0;
    if (((dwMask & FILTER_WITH_APPEARANCE) && !bAppeared) || ((dwMask & FILTER_WITHOUT_APPEARANCE) && bAppeared))
        bNoted = false;
    const uint32_t dwBoth = FILTER_WITH_APPEARANCE | FILTER_WITHOUT_APPEARANCE;
    // Both flags together switch the appearance test off, so even a player without any block
    // passes. In all other settings, neither flag included, a block in a counted competition is
    // required.
    return (dwMask & dwBoth) == dwBoth || bNoted;
}

// ---- entry and exit ----

bool CClientClubPlayers::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // The parameter holds the club in its low 16 bits and the view in the next 8: 0x00020005 is
    // club 5 in view 2.
    m_pClub = pDatabase ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(m_dwChangeParameter & 0xFFFF)) : nullptr;
    // An ID that leads to no club falls back to the human's own club. m_pClub can still be null
    // after this, which is why the methods below test it.
    if (!m_pClub)
        if (const CSaveGame* pHuman = Human())
            m_pClub = pHuman->GetClub();
    m_nMode = static_cast<int>((m_dwChangeParameter >> 16) & 0xFF);
    // The parameter's eight bits can hold more than there are views, and m_nMode indexes
    // kModeColumns and kModeWidths without another check.
    if (m_nMode >= MODE_COUNT)
        m_nMode = MODE_SQUAD_OVERVIEW;
    // Both filters start afresh at each opening, and so also after a choice of another club or
    // view, which opens the screen again.
    m_dwSquadFilter = kInitialSquadFilter;
    m_dwYouthFilter = kInitialYouthFilter;
    // False without a club or a division. It decides whether numbers are written as dashes and
    // whether the grid can be used at all.
    m_bSquadNumbersUsed = m_pClub && m_pClub->m_pDivision && m_pClub->m_pDivision->m_bySquadNumbers;
    m_apHolders.fill(nullptr);
    m_bDragging = false;

    const bool bResult = screen_look::OpenBars(*this, "bgMain.bmp");

    // DrawDraggedNumber draws into and copies only the left 24 by 16 pixels of this surface. If
    // creating it fails, that method finds no surface and the drag goes on without a picture.
    m_pDragImage = std::make_unique<CXSurface>();
    if (m_pDragImage->Create(296, 16, false, true))
        m_pDragImage->Fill(kMagenta);

    // Must come before the first Refresh, since the rows take their icons from here as they are
    // added.
    m_RowIcons.Load();

    AddBottomButton(ID_AUTOMATIC_NUMBERS);
    // Created before the list because the list's SetUp takes the scroll bar as an argument.
    auto* pBar = AddScrollBar(10, 20, 24, 220, ID_SCROLLBAR);
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, kListBottom, ID_LIST, nullptr));
    if (pList)
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, false, false);
    AddFilterButton(*this, ID_FILTER, kListRight - 16, kListTop - 16, m_pFilterFace);
    // The labels are made once, for every club, and only shown or hidden later. Their IDs run on
    // from ID_FIRST_NUMBER, which lets LabelIndex turn an ID back into a cell.
    for (int k = 0; k < kNumberCount; ++k) {
        auto* pLabel = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, CellX(k), CellY(k), 24,
                                                             k < kGridRow ? 16 : 15, ID_FIRST_NUMBER + k, nullptr));
        if (!pLabel)
            continue;
        pLabel->m_byAlignment = 6;
        pLabel->m_hFont = g_hSmallFont;
        pLabel->m_nLeftMargin = 0;
        pLabel->m_nTopMargin = 1;
        pLabel->SetText("%d", k + 1);
        // Hidden until DrawNumberGrid finds the grid usable and shows them on top of their boxes.
        pLabel->Show(false, false);
    }
    // The two selectors stand side by side, 10 pixels apart: clubs from 16 to 166, views from 176
    // to 326.
    int x = 16;
    for (uint32_t dwID : {ID_CLUB_CHOICE, ID_MODE_CHOICE}) {
        auto* pCombo =
            static_cast<CXComboBox*>(AddControl(XCONTROL_COMBOBOX, x, 2, x + kChoiceWidth, 300, dwID, nullptr));
        if (pCombo) {
            pCombo->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, false, nullptr, true, nullptr,
                          false, 2, false, false, true);
            pCombo->SetUpColumns(x, 2, x + kChoiceWidth, 300, kChoiceColumns, false, false, kRowHeight, false);
        }
        x += kChoiceWidth + 10;
    }
    FillModeSelector();
    // The parameter may ask for a youth view that this club can't offer, one that is not the
    // human's or has no youths. It is turned into the squad overview before SelectModeRow and
    // Refresh use the mode.
    if (m_nMode >= MODE_YOUTH_OVERVIEW && (!IsHumanClub() || YouthCount() == 0))
        m_nMode = MODE_SQUAD_OVERVIEW;
    SelectModeRow();
    const CSaveGame* pHuman = Human();
    // ApplyAutomaticNumbers ends in a Refresh of its own, so either branch fills the list, and
    // with automatic numbers it is filled after they are given.
    if (IsHumanClub() && pHuman && pHuman->GetAutomaticSquadNumbers())
        ApplyAutomaticNumbers();
    else
        Refresh();
    UpdateBars();
    return bResult;
}

void CClientClubPlayers::OnDestroy()
{
    // The screen can close in the middle of a drag, and the mouse hold begun in
    // OnControlLButtonDown must be ended here as no OnLButtonUp will do it.
    if (m_bDragging)
        EndMouseHold();
    m_bDragging = false;
    m_pDragImage.reset();
    m_nMode = MODE_SQUAD_OVERVIEW;
    // The holders are plain pointers to players of the database. Clearing them keeps the
    // long-lived screen from holding on to players between visits.
    m_apHolders.fill(nullptr);
    CGameClient::OnDestroy();
    // The face goes after the button: leaving the screen draws it once more.
    m_pFilterFace.reset();
    m_RowIcons.Clear();
}

void CClientClubPlayers::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
}

// Compares the club pointers, and is false without a club or a human. It decides on wages, youth
// views and the number grid.
bool CClientClubPlayers::IsHumanClub() const
{
    const CSaveGame* pHuman = Human();
    return m_pClub && pHuman && pHuman->GetClub() == m_pClub;
}

int CClientClubPlayers::YouthCount() const { return m_pClub ? m_pClub->m_lstYouths.GetCount() : 0; }

bool CClientClubPlayers::IsNumberGridUsable() const
{
    // One condition for drawing, dragging, dropping, tooltips and the automatic numbers button, so
    // they can't disagree. It needs a squad view, the human's own club and a division that uses
    // numbers.
    return m_nMode < MODE_YOUTH_OVERVIEW && IsHumanClub() && m_bSquadNumbersUsed;
}

CXListBox* CClientClubPlayers::GetList() const { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

const CPlayerDatabase* CClientClubPlayers::GetNumberHolder(int nNumber) const
{
    // Numbers count from 1 and slots from 0, so number 7 is in slot 6. Null means either a free
    // number or one outside the grid.
    return nNumber >= 1 && nNumber <= kNumberCount ? m_apHolders[static_cast<size_t>(nNumber - 1)] : nullptr;
}

// ---- the choices ----

void CClientClubPlayers::SelectModeRow()
{
    if (CXComboBox* pModes = Choice(this, ID_MODE_CHOICE)) {
        // OnSelChange returns at once while this is set. Without it, a selection made by the code
        // and reported like a click would open the screen again.
        m_bFilling = true;
        pModes->SetCurSel(m_nMode);
        m_bFilling = false;
    }
}

void CClientClubPlayers::FillModeSelector()
{
    m_bFilling = true;
    if (CXComboBox* pModes = Choice(this, ID_MODE_CHOICE)) {
        pModes->StartRefill();
        // The youth views are offered only for the human's own club and only while it has youths.
        // Their rows stay in the list but are disabled, so that a row's index remains the mode.
        const bool bYouth = IsHumanClub() && YouthCount() > 0;
        for (int k = 0; k < MODE_COUNT; ++k) {
            const char* pszText = GetTableText(kModeTable, k);
            pModes->AddString(kWhite, "%s", pszText ? pszText : "");
            pModes->SetItemData(k, static_cast<uint32_t>(k));
            if (k >= MODE_YOUTH_OVERVIEW)
                pModes->EnableRow(k, bYouth);
        }
        pModes->SetAutoRedraw(true);
    }
    // The clubs of the shown club's division.
    if (CXComboBox* pClubs = Choice(this, ID_CLUB_CHOICE); pClubs && m_pClub && m_pClub->m_pDivision) {
        pClubs->StartRefill();
        // Stays -1 if the shown club isn't in its division's table, and then no row is selected.
        int nRow = 0, nCurrent = -1;
        for (const CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
            pClubs->AddString(kWhite, "%s", pClub->GetName());
            // The rows follow the division's table, so the row number says nothing about the club;
            // OnSelChange reads the ID back from here.
            pClubs->SetItemData(nRow, pClub->m_wClubId);
            if (pClub == m_pClub)
                nCurrent = nRow;
            ++nRow;
        }
        pClubs->SetAutoRedraw(true);
        if (nCurrent >= 0)
            pClubs->SetCurSel(nCurrent);
    }
    m_bFilling = false;
}

void CClientClubPlayers::OnSelChange(uint32_t dwID)
{
    // Passes over the selections made while the selectors are being filled, and those of other
    // controls such as the player list.
    if (m_bFilling || (dwID != ID_CLUB_CHOICE && dwID != ID_MODE_CHOICE))
        return;
    const CXComboBox* pClubs = Choice(this, ID_CLUB_CHOICE);
    const CXComboBox* pModes = Choice(this, ID_MODE_CHOICE);
    const int nClubRow = pClubs ? pClubs->GetSelection() : -1;
    const int nModeRow = pModes ? pModes->GetSelection() : -1;
    // Whichever selector changed, both are read, so a new club keeps the view and a new view keeps
    // the club. A selector without a selection, such as the club one for a club without a
    // division, leaves the present value.
    const uint16_t wClub = nClubRow >= 0 ? static_cast<uint16_t>(pClubs->GetItemData(nClubRow))
                                         : (m_pClub ? m_pClub->m_wClubId : 0);
    // The row can stand for the mode because FillModeSelector adds one row for each mode in order.
    ChangeClubOrMode(wClub, nModeRow >= 0 ? nModeRow : m_nMode);
}

void CClientClubPlayers::ChangeClubOrMode(uint16_t wClubID, int nMode)
{
    // The screen opens again with the new club and view, through the history.
    if (g_pNavigationBar)
        g_pNavigationBar->SetNextClient(this, MakeParameter(wClubID, nMode));
}

// ---- the list ----

void CClientClubPlayers::Refresh()
{
    CXListBox* pList = GetList();
    if (!pList)
        return;
    // The controls are hidden while the background and the tabs are painted, and shown again once
    // the list has its new columns and rows.
    ShowAllControls(false);
    // Wipes the old caption tabs and number boxes, which are painted on the drawing surface itself
    // and would otherwise remain under the new view.
    if (m_pDrawingSurface && m_pDrawingSurface->m_pSurface && m_pBackground && m_pBackground->m_pSurface)
        m_pDrawingSurface->m_pSurface->bltFast(0, 0, *m_pBackground->m_pSurface, nullptr, plat::BLTFAST_WAIT);
    const bool bGrid = IsNumberGridUsable();
    CXSurface* pTabs = GetCaptionTabBitmap();
    if (bGrid) {
        // The row of zeros ends the table of tabs, here and in listTab below.
        const CAPTIONTAB gridTab[] = {{2, 0, 0, kGridLeft, kGridTop - 18, 600}, {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, kGridCaption, gridTab);
    }
    // The old rows go before the columns change, since their cells were written for the previous
    // view's columns.
    pList->StartRefill();
    pList->SetUpColumns(kListLeft, kListTop, kListRight - kScrollBarRoom, kListBottom, kModeColumns[m_nMode], true, false,
                        kListBottom - kListTop, false);
    // Takes the list's place only after SetUpColumns, because the views differ in width and the
    // tab has to sit right above the header.
    const CAPTIONTAB listTab[] = {{2, 0, 0, pList->m_nLeft, pList->m_nTop - pList->m_nHeaderHeight - 17,
                                   kModeWidths[m_nMode]},
                                  {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, kFirstModeCaption + m_nMode, listTab);
    if (m_nMode < MODE_YOUTH_OVERVIEW)
        FillSquadList();
    else
        FillYouthList();
    // The filter button follows the list's right edge, which moves with the width of the view.
    if (CXControl* pFilter = FindControl(ID_FILTER))
        pFilter->Move(pList->m_nRight, pList->m_nTop - 16, 16, 16, false);
    ShowAllControls(true);
    // ShowAllControls has just shown the number labels as well, so they must be hidden again when
    // there is no grid. The background is restored one pixel beyond it on each side, 602 by 34
    // around 600 by 32.
    if (!bGrid) {
        for (int k = 0; k < kNumberCount; ++k)
            if (CXControl* pLabel = FindControl(ID_FIRST_NUMBER + k))
                pLabel->Show(false, false);
        RestoreBackground(kGridLeft - 1, kGridTop - 1, kCellStep * kGridRow + 2, 34);
    }
    if (auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_AUTOMATIC_NUMBERS))) {
        const CSaveGame* pHuman = Human();
        // Offered only while the grid is usable and the numbers aren't already given
        // automatically.
        const bool bOffer = bGrid && !(pHuman && pHuman->GetAutomaticSquadNumbers());
        // The button's switch takes "disabled": it is live exactly when offered.
        pButton->Enable(!bOffer);
        pButton->Show(bOffer, true);
    }
    ApplyRatingsOption();
    DrawNumberGrid();
}

void CClientClubPlayers::AddRowIcons(int nRow, const CPersonDatabase& person, const CPlayerDatabase* pPlayer,
                                     int nNameColumn, int nPositionColumn)
{
    if (CXListBox* pList = GetList())
        m_RowIcons.Add(*pList, nRow, person, pPlayer, nNameColumn, nPositionColumn);
}

void CClientClubPlayers::AddSquadRow(CPlayerDatabase* pPlayer, bool bLoanedOut, uint8_t byNationality)
{
    CXListBox* pList = GetList();
    // Players out on loan pass the same filter: their blocks of the counted
    // competitions decide the appearance part.
    if (!PassesSquadFilter(*pPlayer, m_dwSquadFilter, byNationality))
        return;
    // Kept in a variable because pszNumber points into it until the row has been added; a
    // temporary would be gone by then.
    const std::string number = SquadNumberText(*pPlayer, m_bSquadNumbersUsed);
    const char* pszNumber = number.c_str();
    const char* pszName = pPlayer->GetShortName();
    // The rating is worked out for the role the player has at present, so the same player can show
    // another rating after a change of role.
    const int nRating = pPlayer->GetRatingForPosition(pPlayer->m_byRole);
    const uint16_t* pw = pPlayer->m_awAttributes;
    int nRow = -1;
    if (m_nMode == MODE_SQUAD_OVERVIEW) {
        const int nUnit = GetContractUnit();
        // The wage is replaced by a fixed text when the club isn't the human's; the value beside
        // it is shown for every club.
        const std::string wage = WageText(pPlayer->m_Contract.dwYearlyWage, IsHumanClub());
        const std::string value = FormatMoney(pPlayer->m_dwValue, 0, 0, MONEY_AS_STORED, 0, 1);
        nRow = pList->AddString(
            kWhite, "%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%s\t%s", pszNumber, pszName, pPlayer->m_byPosition,
            pPlayer->m_byRole, pPlayer->GetAge(), pw[PLAYER_ATTRIBUTE_FITNESS] / 100, pw[PLAYER_ATTRIBUTE_MORALE] / 100,
            nRating, FormatContractTime(pPlayer->GetContractTimeLeft(nUnit), pPlayer->GetContractLength(nUnit)),
            wage.c_str(), value.c_str());
    } else if (m_nMode == MODE_SQUAD_STATISTICS) {
        STATISTICS s;
        // For a player out on loan the filter's competitions decide only whether he is listed. His
        // figures are season totals and can be higher than the chosen competitions alone would
        // give.
        if (bLoanedOut) {
            // The whole season wherever he played it.
            s.nStarts = pPlayer->GetSeasonStarts();
            s.nSubstitute = pPlayer->GetSeasonSubstituteAppearances();
            s.nGoals = pPlayer->GetSeasonField4Total();
            s.nAwards = pPlayer->GetSeasonManOfTheMatchAwards();
            s.nBookings = pPlayer->GetSeasonBookings();
            s.nSecondCards = pPlayer->GetSeasonField10Total();
        } else {
            s = CountStatistics(*pPlayer, m_dwSquadFilter);
        }
        // Starts and substitute appearances share one cell, as in "45 (12)", so the eleven columns
        // take twelve values. The cells must stay in the order of kSquadStatistics.
        nRow = pList->AddString(kWhite, "%s\t%s\t%d\t%d\t%2d\t%d (%d)\t%2d\t%2d\t%2d\t%2d\t%2d", pszNumber, pszName,
                                pPlayer->m_byPosition, pPlayer->m_byRole, nRating, s.nStarts, s.nSubstitute, s.nGoals,
                                s.nAwards, s.nBookings, s.nSecondCards, pPlayer->m_byRating);
    } else {
        const CPlayerDatabase& p = *pPlayer;
        nRow =
            pList->AddString(kWhite, "%s\t%s\t%d\t%d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d", pszNumber,
                             pszName, p.m_byPosition, p.m_byRole, nRating, Skill(p, 0), Skill(p, 1), Skill(p, 2),
                             Skill(p, 3), Skill(p, 4), Skill(p, 5), Skill(p, 6), Skill(p, 7), Skill(p, 8), Skill(p, 9));
    }
    if (nRow < 0)
        return;
    // Sorting moves the rows, so the person's ID stored here is what ties a row to its player.
    // Drops, double clicks and RowOf all go by it.
    pList->SetItemData(nRow, pPlayer->m_idPerson);
    AddRowIcons(nRow, *pPlayer, pPlayer, 1, 2);
}

void CClientClubPlayers::FillSquadList()
{
    // Without a club the list isn't touched. With one it is emptied here, so a new filter can call
    // this without going through Refresh.
    CXListBox* pList = m_pClub ? StartRefill(GetList()) : nullptr;
    if (!pList)
        return;
    m_apHolders.fill(nullptr);
    const uint8_t byNationality = HumanNationality();
    const bool bHuman = IsHumanClub();
    // The squad first, then those of its players out on loan elsewhere.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
            // Only a player lent to another club counts as out. One on loan whose loan club is
            // this one belongs to the first pass, with the squad.
            const bool bLoanedOut = pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN &&
                                    pPlayer->m_wLoanClubId != m_pClub->m_wClubId;
            if (bLoanedOut != (nPass == 1))
                continue;
            const int n = pPlayer->m_bySquadNumber;
            // Entered before AddSquadRow applies the filter, so a number stays taken in the grid
            // even when its player is filtered out. Players out on loan hold no cell, and if two
            // share a number the later one in the list is kept.
            if (bHuman && !bLoanedOut && n >= 1 && n <= kNumberCount)
                m_apHolders[static_cast<size_t>(n - 1)] = pPlayer;
            AddSquadRow(pPlayer, bLoanedOut, byNationality);
        }
    // Ordered by position.
    FinishRefill(*this, *pList);
}

void CClientClubPlayers::FillYouthList()
{
    CXListBox* pList = m_pClub ? StartRefill(GetList()) : nullptr;
    if (!pList)
        return;
    const uint8_t byNationality = HumanNationality();
    const bool bHuman = IsHumanClub();
    for (CYouthDatabase* pYouth : m_pClub->m_lstYouths.Items<CYouthDatabase>()) {
        const bool bOwn = pYouth->m_byNationality == byNationality;
        // The youth mask is laid out differently from the squad's: 1 is the human's nationality, 2
        // any other.
        if (!((bOwn && (m_dwYouthFilter & 1)) || (!bOwn && (m_dwYouthFilter & 2))))
            continue;
        // The four position flags start at 4, so position 2 is tested with 4 << 2 = 16. A position
        // above 3 is never listed.
        if (pYouth->m_byPosition > 3 || !(m_dwYouthFilter & (4u << pYouth->m_byPosition)))
            continue;
        const CYouthDatabase& y = *pYouth;
        const int nRating = y.GetRatingForPosition(y.m_byRole);
        int nRow;
        if (m_nMode == MODE_YOUTH_OVERVIEW) {
            const std::string wage = WageText(y.m_dwYearlyWage, bHuman);
            const std::string value = FormatMoney(y.m_dwValue, 0, 0, MONEY_AS_STORED, 0, 1);
            nRow = pList->AddString(kWhite, "%s\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%s", y.GetShortName(), y.m_byPosition,
                                    y.m_byRole, y.GetAge(), y.m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] / 100,
                                    y.m_awAttributes[PLAYER_ATTRIBUTE_MORALE] / 100, nRating, wage.c_str(),
                                    value.c_str());
        } else {
            nRow = pList->AddString(kWhite, "%s\t%d\t%d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d",
                                    y.GetShortName(), y.m_byPosition, y.m_byRole, nRating, Skill(y, 0), Skill(y, 1),
                                    Skill(y, 2), Skill(y, 3), Skill(y, 4), Skill(y, 5), Skill(y, 6), Skill(y, 7),
                                    Skill(y, 8), Skill(y, 9));
        }
        // A row the list didn't take has no index to attach an ID or icons to; the remaining
        // youths are still added.
        if (nRow < 0)
            continue;
        pList->SetItemData(nRow, y.m_idPerson);
        // A youth has no player record, so null is passed, and the name and position columns are 0
        // and 1 instead of the squad's 1 and 2.
        AddRowIcons(nRow, y, nullptr, 0, 1);
    }
    // Ordered by role.
    FinishRefill(*this, *pList);
}

void CClientClubPlayers::SetFilterMask(uint32_t dwMask)
{
    // A reference, so that the assignment below changes the mask of the group on show. The other
    // group's mask keeps its setting.
    uint32_t& dwStored = m_nMode < MODE_YOUTH_OVERVIEW ? m_dwSquadFilter : m_dwYouthFilter;
    // An unchanged mask leaves the list alone, and with it the selection, which a refill would put
    // back to the first row.
    if (dwMask == dwStored)
        return;
    dwStored = dwMask;
    if (m_nMode < MODE_YOUTH_OVERVIEW)
        FillSquadList();
    else
        FillYouthList();
    DrawNumberGrid();
}

int CClientClubPlayers::RowOf(const CPlayerDatabase* pPlayer) const
{
    const CXListBox* pList = GetList();
    // Gives -1 for a null player and, as callers expect, for one without a row, for example
    // because the filter hides him.
    return pList && pPlayer ? pList->FindItemData(pPlayer->m_idPerson) : -1;
}

uint32_t CClientClubPlayers::MoveSelection(int nStep) { return list_rows::StepSelection(GetList(), nStep); }

uint32_t CClientClubPlayers::GetCurrentListPlayer() { return list_rows::SelectedData(GetList()); }

// ---- squad numbers ----

void CClientClubPlayers::DrawNumberGrid()
{
    if (!IsNumberGridUsable() || !m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    const CSaveGame* pHuman = Human();
    const COLORREF crClub = pHuman ? pHuman->GetColourForClub() : kNoClubColour;
    // Erases the old boxes first: a number that has become free gets only an outline, and the
    // filled box would show through it.
    RestoreBackground(kGridLeft, kGridTop, kCellStep * kGridRow, 32);
    // The context belongs to this loop only. It is released before the labels are redrawn over the
    // boxes, and no path may leave between the two calls.
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    for (int k = 0; k < kNumberCount; ++k) {
        const int x = CellX(k), y = CellY(k);
        // A taken number is a box in the club's colour, a free one a white outline.
        if (m_apHolders[static_cast<size_t>(k)])
            DrawColourBox(pDC, x, y, x + 23, y + 15, crClub, true);
        else
            DrawRectOutline(pDC, x, y, x + 23, y + 15, kWhite, 1);
    }
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    for (int k = 0; k < kNumberCount; ++k)
        if (CXControl* pLabel = FindControl(ID_FIRST_NUMBER + k))
            pLabel->Show(true, true);
}

void CClientClubPlayers::UpdateNumberCell(const CPlayerDatabase* pPlayer)
{
    CXListBox* pList = GetList();
    const int nRow = RowOf(pPlayer);
    // A player whose row is filtered out has no cell to rewrite; his number has been changed all
    // the same.
    if (!pList || nRow < 0)
        return;
    // Rewrites the one cell instead of filling the list again, which keeps the selection and the
    // scroll position out of it.
    pList->SetColumnText(nRow, 0, SquadNumberText(*pPlayer, m_bSquadNumbersUsed).c_str());
    pList->RedrawRow(nRow, true);
}

bool CClientClubPlayers::DropNumber(int nNumber, CPlayerDatabase* pPlayer)
{
    // Refuses a player who belongs to another club, such as one borrowed by this one, and one
    // without a row in the list. The caller then leaves the selection as it was.
    if (!IsNumberGridUsable() || nNumber < 1 || nNumber > kNumberCount || !pPlayer || pPlayer->m_pClub != m_pClub ||
        RowOf(pPlayer) < 0)
        return false;
    ITEMSQUADNUMBERCHANGE change;
    change.pPlayer = pPlayer;
    // The present holder swaps with the player. If 7 is B's and is dropped on A, who wears 10,
    // then A gets 7 and B gets 10; if A had no number, B is left without one.
    change.pPreviousHolder = m_apHolders[static_cast<size_t>(nNumber - 1)];
    change.nTargetLabel = nNumber - 1;
    change.byNewNumber = static_cast<uint8_t>(nNumber);
    change.byOldNumber = pPlayer->m_bySquadNumber;
    // -1 when the player had no number or one beyond the grid, which means there is no old cell to
    // hand over.
    change.nOldLabel = change.byOldNumber >= 1 && change.byOldNumber <= kNumberCount ? change.byOldNumber - 1 : -1;
    ApplyNumberChange(change);
    return true;
}

void CClientClubPlayers::ApplyNumberChange(const ITEMSQUADNUMBERCHANGE& change)
{
    if (!change.pPlayer || change.nTargetLabel < 0 || change.nTargetLabel >= kNumberCount)
        return;
    if (change.pPreviousHolder) {
        // The previous holder takes the player's old number, even when that is 0, so the two never
        // end up sharing one.
        change.pPreviousHolder->SetSquadNumber(change.byOldNumber);
        UpdateNumberCell(change.pPreviousHolder);
    }
    change.pPlayer->SetSquadNumber(change.byNewNumber);
    UpdateNumberCell(change.pPlayer);
    // The old cell passes to the previous holder, or becomes free if the dropped number had none.
    // The grid is drawn from m_apHolders alone, so this must agree with the numbers just set.
    if (change.nOldLabel >= 0 && change.nOldLabel < kNumberCount)
        m_apHolders[static_cast<size_t>(change.nOldLabel)] =
            change.byOldNumber != 0 && change.pPreviousHolder ? change.pPreviousHolder : nullptr;
    m_apHolders[static_cast<size_t>(change.nTargetLabel)] = change.pPlayer;
    DrawNumberGrid();
}

void CClientClubPlayers::ApplyAutomaticNumbers()
{
    // The numbers must be given before Refresh, which reads them into the rows and the holders.
    if (m_pClub && m_bSquadNumbersUsed)
        m_pClub->GiveFreeSquadNumbers();
    Refresh();
    if (auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_AUTOMATIC_NUMBERS))) {
        pButton->Enable(false);
        pButton->Show(false, true);
    }
    // Comes after the numbers have been given, so that notices settled by them can be cleared.
    if (CSaveGame* pHuman = Human())
        pHuman->GetNotices().ClearResolvedNotices();
}

void CClientClubPlayers::OnControlLButtonDown(uint32_t dwID, int x, int y)
{
    const int nIndex = LabelIndex(dwID);
    const CXControl* pLabel = nIndex >= 0 ? FindControl(dwID) : nullptr;
    if (!pLabel || !IsNumberGridUsable())
        return;
    m_bDragging = true;
    m_nDragNumber = nIndex + 1;
    // Where in the cell the mouse was pressed. For a label at 44 pressed at 50 it is 6, and the
    // tile is drawn 6 pixels left of the pointer, so it doesn't jump when the drag begins.
    m_nDragOffsetX = x - pLabel->m_nLeft;
    m_nDragOffsetY = y - pLabel->m_nTop;
    // Each hold must be ended again, by OnLButtonUp or, if the screen closes first, by OnDestroy.
    BeginMouseHold();
}

void CClientClubPlayers::OnPaint()
{
    // The screen and its controls are painted first so that the dragged tile lies on top of them.
    CGameClient::OnPaint();
    if (m_bDragging && IsNumberGridUsable()) {
        // The pointer in this screen's own coordinates.
        DrawDraggedNumber(g_nMouseX - m_nLeft - m_nDragOffsetX, g_nMouseY - m_nTop - m_nDragOffsetY);
    }
}

void CClientClubPlayers::DrawDraggedNumber(int x, int y)
{
    CXSurface* pScreen = GetScreenSurface();
    if (!pScreen || !pScreen->m_pSurface || !m_pDragImage || !m_pDragImage->m_pSurface)
        return;
    // The whole image is reset to the key colour before the tile of 23 by 15 is drawn, so the
    // unused edge of the 24 by 16 piece stays transparent.
    m_pDragImage->Fill(kMagenta);
    plat::DeviceContext* pDC = m_pDragImage->m_pSurface->getDC();
    DrawFilledRect(pDC, 0, 0, 23, 15, kDragTile);
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallFont);
    pDC->setTextColor(kWhite);
    char szNumber[8];
    std::snprintf(szNumber, sizeof szNumber, "%d", m_nDragNumber);
    plat::Rect rc{0, 0, 24, 16};
    pDC->drawText(szNumber, -1, &rc, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    m_pDragImage->m_pSurface->releaseDC(pDC);
    // OnPaint gave the position in this screen's own coordinates; the copy goes to the whole
    // screen's surface, so the screen's corner is added again.
    const int nLeft = x + m_nLeft, nTop = y + m_nTop;
    // Cuts the piece at the right and bottom edges: at 630 on a surface 640 wide only 10 pixels
    // are copied. A tile that starts left of or above the surface isn't drawn at all.
    const int nWidth = std::min(24, pScreen->m_nWidth - nLeft);
    const int nHeight = std::min(16, pScreen->m_nHeight - nTop);
    if (nLeft < 0 || nTop < 0 || nWidth <= 0 || nHeight <= 0)
        return;
    const plat::Rect piece{0, 0, nWidth, nHeight};
    pScreen->m_pSurface->bltFast(nLeft, nTop, *m_pDragImage->m_pSurface, &piece, plat::BLTFAST_SRCCOLORKEY);
}

void CClientClubPlayers::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    if (!m_bDragging)
        return;
    // The drag is over whatever follows, so the flag and the hold are cleared before any of the
    // returns below.
    m_bDragging = false;
    EndMouseHold();
    CXListBox* pList = GetList();
    if (!pList)
        return;
    int nRow = -1;
    // A release over the list is a drop on the row under the pointer. Anywhere else it changes no
    // number and, like a plain click on a label, selects the holder's row.
    if (x >= pList->m_nLeft && x < pList->m_nLeft + pList->Width() && y >= pList->m_nTop &&
        y < pList->m_nTop + pList->Height()) {
        int nColumn = -1;
        if (!pList->HitTestRow(x, y, &nRow, &nColumn)) {
            DebugLog(0, "[CClientClubPlayers::OnLButtonUp] Invalid list box position!");
            return;
        }
        CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
        // Goes from the row to the ID to the player, since the row alone says nothing once the
        // list has been sorted. A row outside the list gives null.
        CPlayerDatabase* pPlayer = nRow >= 0 && nRow < pList->GetCount() && pDatabase
                                       ? pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)))
                                       : nullptr;
        // A refused drop leaves the old selection; a successful one selects the row of the player
        // who got the number.
        if (!pPlayer || !DropNumber(m_nDragNumber, pPlayer))
            nRow = -1;
    } else {
        // -1 for a free number or a holder whom the filter hides, and then the selection stays.
        nRow = RowOf(GetNumberHolder(m_nDragNumber));
    }
    if (nRow >= 0) {
        SetFocus(pList);
        pList->SetSelection(nRow);
        pList->Redraw();
    }
}

void CClientClubPlayers::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    const int nIndex = LabelIndex(dwID);
    if (nIndex < 0 || !IsNumberGridUsable()) {
        CGameClient::OnGetToolTipText(dwID, pszText);
        return;
    }
    // A free number gets an empty text instead of the base class's tooltip.
    const CPlayerDatabase* pHolder = m_apHolders[static_cast<size_t>(nIndex)];
    std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", pHolder ? pHolder->GetShortName() : "");
}

// ---- buttons ----

void CClientClubPlayers::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    // The popup opens with the mask of the group on show, and its result is picked up in
    // OnEndPopup. The text set must belong to the same group because the two masks have different
    // layouts.
    if (dwID == ID_FILTER)
        GetListFilterPopup().ShowBesideControl(m_nMode < MODE_YOUTH_OVERVIEW ? kSquadFilterTextSet : kYouthFilterTextSet,
                                               FindControl(ID_FILTER), GetFilterMask());
    else if (dwID == ID_AUTOMATIC_NUMBERS && IsNumberGridUsable())
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, kAutomaticNumbersMessage);
}

void CClientClubPlayers::OnEndMessageBoxPopup()
{
    CGameClient::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    // Other message boxes can end here as well, so the text must be that of the automatic numbers
    // question. Any result but 884 leaves the numbers alone.
    if (!pBox || pBox->GetTextItem() != kAutomaticNumbersMessage || pBox->m_dwResultID != 884)
        return;
    // Set before the numbers are given: the Refresh inside ApplyAutomaticNumbers reads the setting
    // to decide whether to offer the button again. Later openings of the human's club then
    // renumber by themselves.
    if (CSaveGame* pHuman = Human())
        pHuman->SetAutomaticSquadNumbers(true);
    ApplyAutomaticNumbers();
}

void CClientClubPlayers::OnDoubleClicked(uint32_t dwID)
{
    const CXListBox* pList = GetList();
    const int nRow = pList ? pList->GetSelection() : -1;
    if (dwID != ID_LIST || nRow < 0)
        return;
    // The stored ID belongs to a youth in these views, so it must go to the youth popup and never
    // on to the player lookup below.
    if (m_nMode >= MODE_YOUTH_OVERVIEW) {
        ShowYouthDetails(static_cast<uint32_t>(pList->GetItemData(nRow)));
        return;
    }
    // In a column that has matches behind it the match list takes the double click; every other
    // column opens the player's details.
    if (!OpenPlayerMatches(*pList, m_dwSquadFilter))
        ShowPlayerDetails(static_cast<uint32_t>(pList->GetItemData(nRow)));
}

void CClientClubPlayers::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    if (pPopup == &GetListFilterPopup()) {
        SetFilterMask(GetListFilterPopup().GetMask());
        return;
    }
    // A youth promoted or released leaves the youth list; a promoted one joins the squad.
    if (pPopup != &GetPlayerDetailsPopup() && pPopup != &GetYouthDetailsPopup())
        return;
    CXListBox* pList = GetList();
    const int nRow = pList ? pList->GetSelection() : -1;
    // The ID is remembered because the refill resets the selection and may change the rows; 0
    // stands for no selected row.
    const uint32_t dwShown = nRow >= 0 ? static_cast<uint32_t>(pList->GetItemData(nRow)) : 0;
    // With the last youth gone the youth views have nothing to show: back to
    // the squad, and the selector offers the youth views no more.
    if (m_nMode >= MODE_YOUTH_OVERVIEW && YouthCount() == 0) {
        // The mode changes first, then the selector is refilled with the youth rows disabled, and
        // only then can its row be selected.
        m_nMode = MODE_SQUAD_OVERVIEW;
        FillModeSelector();
        SelectModeRow();
    }
    Refresh();
    // The person is looked up again after the refill. If he has left the list, the first row
    // chosen by the refill stays selected.
    if (pList && dwShown && pList->FindItemData(dwShown) >= 0)
        pList->SetSelection(pList->FindItemData(dwShown));
}

void CClientClubPlayers::OnPrint() { PrintControl(ID_LIST); }

void CClientClubPlayers::UpdateBars()
{
    CGameClient::UpdateBars();
    ApplyRatingsOption();
}

// The leading colons pick the free function of the same name; without them the name would mean
// this method.
void CClientClubPlayers::ApplyRatingsOption() { ::ApplyRatingsOption(GetList()); }

bool CClientClubPlayers::OpenPlayerMatches(const CXListBox& list, uint32_t dwMask)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // A match list needs a selected row and a valid clicked column. Returning false tells the
    // caller to open the player's details instead.
    if (!pDatabase || list.GetSelection() < 0 || !list.GetColumns() || list.m_nClickedColumn < 0 ||
        list.m_nClickedColumn >= list.GetColumnCount())
        return false;
    using Popup = CPopupGeneralMatchDetails;
    int nType = -1;
    // Goes by the header and not by the column's index, so the columns can be moved without
    // touching this. The views without these headers always end in the default.
    switch (list.GetColumns()[list.m_nClickedColumn].wHeaderID) {
    case TXT_APPEARANCES: nType = Popup::TYPE_PLAYER_APPEARANCES; break;
    case TXT_GOALS: nType = Popup::TYPE_PLAYER_GOALS; break;
    case TXT_BOOKINGS: nType = Popup::TYPE_PLAYER_BOOKINGS; break;
    case TXT_SENDINGS_OFF: nType = Popup::TYPE_PLAYER_SENDINGS_OFF; break;
    case TXT_BEST: nType = Popup::TYPE_PLAYER_AWARDS; break;
    default: return false;
    }
    const auto idPlayer = static_cast<ID_PLAYER>(list.GetItemData(list.GetSelection()));
    const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(idPlayer);
    // A figure without matches behind it (or a player without a club) opens nothing.
    if (!pPlayer || !pPlayer->m_pClub)
        return true;
    Popup& popup = GetGeneralMatchDetailsPopup();
    // The person, the club and the date have to be set before Show, which opens the list for them.
    popup.SetPerson(idPlayer);
    popup.SetClub(pPlayer->m_pClub->m_wClubId);
    popup.SetReferenceDate(pDatabase->GetGameDate());
    // Only the lowest eight bits of the filter mask are passed on; the type chosen above says
    // which figure's matches are listed.
    popup.Show(nType, dwMask & 0xFF, Popup::kRunningSeason);
    return true;
}
