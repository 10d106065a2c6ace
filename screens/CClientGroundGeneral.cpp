/*
 * Fills one list with either the stands or the facilities and pitch features of a club's ground,
 * adding up totals row by row. OnInitDialog unpacks club and view from the change parameter, loads
 * the icon sheets and creates the controls, then ShowView redraws the background, lets one of the
 * two fill methods build the rows and shows the totals. Finished parts come first and unfinished
 * schedules after them, with IsUnderWork keeping a part that has work in hand from appearing
 * twice. A new choice in the title bar does not refill the list: OnSelChange asks the navigation
 * bar for this same screen with a new parameter. The screen is one lasting object, so opening it
 * must reset what the last visit left behind.
 */
#include "screens/CClientGroundGeneral.h"

#include "screens/ScreenLook.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/matches/MatchHistory.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"
#include "world/money/CTicketPrices.h"
#include "world/matches/CMatchRecordBook.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kViewNameSet = 34;
constexpr int kPositionNameSet = 102;
constexpr int kFeatureNameSet = 103;
constexpr int kStandKindSet = 104;
constexpr int kSizeNameSet = 106;
constexpr int kFacilityNameSet = 108;
constexpr int kStateSet = 141;
constexpr int kCaptionSet = 201;
// Indexed by the view, so the order must follow VIEW_STANDS, VIEW_FACILITIES.
constexpr int kTotalsText[2] = {6, 7};
constexpr uint32_t kPrintButton = 1058;

// The values are entry numbers in text set kStateSet and must keep the order of that set.
enum { STATE_BUILT = 0, STATE_BUILDING = 1, STATE_PLANNED = 2, STATE_IMPROVING = 3, STATE_DEMOLISHING = 4 };

// Every frame in the three sheets has this size, and LoadIcons finds a frame by its height alone.
constexpr int kIconWidth = 44, kIconHeight = 27;
// Each count must exceed the highest frame number in its table below (19, 16 and 4), because
// AddIcon drops an icon whose frame was not cut from the sheet.
constexpr int kStandFrames = 20, kFacilityFrames = 17, kFeatureFrames = 5;
constexpr int kListLeft = 0, kListTop = 60, kListRight = 624, kListBottom = 424;
constexpr int kRowHeight = 28;
constexpr int kCaptionY = 22;
constexpr int kTotalsY = 428, kTotalsHeight = 18;
constexpr COLORREF kRowColour = 0xffffff;
constexpr COLORREF kTextColour = plat::RGB(242, 242, 234);

// The order must match the COLUMN_ values and the tab-separated fields of the AddString calls in
// FillStadiumList. ShowView also takes the edges of the totals from here, so a column moved here
// takes its total with it.
const LISTCOLUMN kStandColumns[] = {
    {.nLeft = 0, .nRight = 230, .nTextMargin = 6, .wHeaderID = TXT_PART},
    {.nLeft = 230, .nRight = 310, .nTextMargin = 6, .wHeaderID = TXT_STATE_WORK},
    {.nLeft = 310, .nRight = 400, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_VALUE},
    {.nLeft = 400, .nRight = 480, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_UPKEEP},
    {.nLeft = 480, .nRight = 550, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_CAPACITY},
    {.nLeft = 550, .nRight = 620, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FILLED},
    LISTCOLUMN_END_ROW,
};
// The same first four columns as for the stands, without the seat columns. ShowView must therefore
// not index past COLUMN_YEARLY in this table.
const LISTCOLUMN kFacilityColumns[] = {
    {.nLeft = 0, .nRight = 230, .nTextMargin = 6, .wHeaderID = TXT_PART},
    {.nLeft = 230, .nRight = 310, .nTextMargin = 6, .wHeaderID = TXT_STATE_WORK},
    {.nLeft = 310, .nRight = 400, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_VALUE},
    {.nLeft = 400, .nRight = 480, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_UPKEEP},
    LISTCOLUMN_END_ROW,
};
// The totals under their columns, right-aligned to the column's text.
constexpr uint32_t kTotalIDs[4] = {CClientGroundGeneral::ID_TOTAL_VALUE, CClientGroundGeneral::ID_TOTAL_YEARLY,
                                   CClientGroundGeneral::ID_TOTAL_CAPACITY, CClientGroundGeneral::ID_TOTAL_FILLED};

// Stand frames by sub type x 3 + size class; facility frames by (sub type - 4) x 3 + size.
constexpr int kStandFrameOf[24] = {0, 1, 2, 3, 4, 5, 0, 6, 7, 0, 8, 9, 10, 11, 12, 13, 14, 15, 0, 16, 17, 0, 18, 19};
// Eight rows of three sizes for sub types 4 to 11. Sub type 10 has the same frame, 16, for all its
// sizes.
constexpr int kFacilityFrameOf[24] = {0, 1, 0, 7, 8, 9, 14, 15, 0, 0, 5, 6, 0, 12, 13, 2, 3, 4, 16, 16, 16, 0, 10, 11};
constexpr int kFeatureFrameOf[5] = {3, 4, 1, 2, 0};

std::string Money(int64_t nAmount)
{
    return FormatMoney(static_cast<double>(nAmount), 0, 0, MONEY_AS_STORED, 0, 1);
}

// The value is clamped before it is narrowed, so a total beyond 32 bits shows as the limit instead
// of wrapping: 3,000,000,000 is formatted as 2,147,483,647.
std::string Thousands(int64_t nValue)
{
    return FormatThousands(static_cast<int32_t>(std::clamp<int64_t>(nValue, INT32_MIN, INT32_MAX)));
}

}  // namespace

// The screen is built on the first call and the same object is returned from then on, so its
// members keep their values between visits.
CClientGroundGeneral& GetGroundGeneralScreen()
{
    static CClientGroundGeneral s_Screen;
    return s_Screen;
}

CClientGroundGeneral::CClientGroundGeneral() { m_wScreenID = SCREEN_GROUND_GENERAL; }

CClientGroundGeneral::~CClientGroundGeneral() = default;

// The remainder keeps any size from 0 up inside the table. Sub type 2 with size 4 gives 2 x 3 + 1
// = 7, which holds frame 6.
int CClientGroundGeneral::GetStandIconFrame(int nSubType, int nSize)
{
    if (nSubType < 0 || nSubType > 7 || nSize < 0)
        return -1;
    // Sizes 3-5 are the deeper builds of sizes 0-2, drawn alike.
    return kStandFrameOf[nSubType * 3 + nSize % 3];
}

// Unlike stands, facilities have no deeper sizes to fold back, so a size above 2 is refused. Sub
// type 5 with size 2 gives 1 x 3 + 2 = 5, which holds frame 9.
int CClientGroundGeneral::GetFacilityIconFrame(int nSubType, int nSize)
{
    if (nSubType < 4 || nSubType > 11 || nSize < 0 || nSize > 2)
        return -1;
    return kFacilityFrameOf[(nSubType - 4) * 3 + nSize];
}

int CClientGroundGeneral::GetFeatureIconFrame(int nSubType)
{
    if (nSubType < 12 || nSubType > 16)
        return -1;
    return kFeatureFrameOf[nSubType - 12];
}

int CClientGroundGeneral::GetStandSeatsFilled(const CComponentDatabase& stand, const HOMEMATCHSTANDS* pMatch,
                                              int nHolders)
{
    const int nSide = stand.GetStandSide();
    if (pMatch && pMatch->bHasStands) {
        // The sections' crowds count the holders who came.
        int nFilled = 0;
        // The crowds lie in one flat array, side after side, so a side's sections start at side x
        // STAND_SECTIONS. The holders passed in are left out here, since adding them would count
        // them twice.
        for (int nSection = 0; nSection < STAND_SECTIONS; ++nSection)
            nFilled += pMatch->awCrowd[nSide * STAND_SECTIONS + nSection];
        return nFilled;
    }
    const int nSeats = stand.GetStandSeats();
    // Multiplying before dividing keeps the percentage from being cut to zero; the result is
    // rounded down. With 5,000 seats at 60 percent the share is 3,000, and 2,500 holders would
    // make 5,500, which the next step cuts to 5,000.
    const int nShare = pMatch ? nSeats * pMatch->byAttendancePercentage / 100 : 0;
    return std::min(nSeats, nShare + std::max(nHolders, 0));
}

bool CClientGroundGeneral::OnInitDialog()
{
    m_pList = nullptr;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // The low 16 bits are the club id. Parameter(37, VIEW_FACILITIES) is 65573, which splits back
    // into club 37 and view 1. If no club is found, the current human's club is shown instead, and
    // m_pClub may still end up null, which the methods below allow for.
    m_pClub = pDatabase ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(m_dwChangeParameter & 0xFFFF)) : nullptr;
    if (!m_pClub)
        if (const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr)
            m_pClub = pHuman->GetClub();
    // Any view number other than VIEW_FACILITIES falls back to the stands, so m_byView is safe to
    // use as an index into kTotalsText.
    m_byView = (m_dwChangeParameter >> 16) == VIEW_FACILITIES ? VIEW_FACILITIES : VIEW_STANDS;

    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    SetBackgroundBitmap("bgMain.bmp");
    MakeOwnBackground();
    const bool bResult = CGameClient::OnInitDialog();

    // The sheets must be cut before ShowView runs, because AddIcon silently leaves out a frame
    // that is not there yet.
    LoadIcons(m_Stands, "icnStad.bmp", kStandFrames);
    LoadIcons(m_Facilities, "icnFacil.bmp", kFacilityFrames);
    LoadIcons(m_Features, "icnFeat.bmp", kFeatureFrames);
    if (g_pTitlebar) {
        // The view selector has to be among the title bar's selectors before FillViewSelector
        // looks for it further down.
        g_pTitlebar->SetSelectors({CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION,
                                   CGameTitlebar::SELECTOR_CLUB, kViewSelector});
        if (m_pClub)
            g_pTitlebar->SetSelectorItems(m_pClub);
    }

    // Created ahead of the list because the list's SetUp takes the bar as an argument.
    auto* pBar = AddScrollBar(10, 20, 24, 220, ID_SCROLLBAR);
    m_pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, kListBottom, ID_LIST, nullptr));
    if (m_pList)
        m_pList->SetUp(kRowHeight, 6, g_hSmallFont, 0, true, pBar, true, nullptr, true, 0, false, false, false);
    // Position and width are only provisional here; ShowView moves each label under its column
    // once the view's column table is known.
    for (uint32_t dwID : kTotalIDs)
        if (auto* pLabel = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 0, kTotalsY, 60, kTotalsHeight,
                                                                 dwID, nullptr))) {
            pLabel->m_hFont = g_hSmallFont;
            pLabel->m_byAlignment = 2;
            pLabel->m_bFrame = 0;
        }
    // Both calls read m_byView, and ShowView also needs the list, the labels and the icons, so it
    // comes after all of them.
    FillViewSelector();
    ShowView();
    if (g_pNavigationBar)
        if (auto* pPrint = dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(kPrintButton))) {
            pPrint->Enable(true);
            pPrint->Show(true, true);
        }
    return bResult;
}

void CClientGroundGeneral::OnDestroy()
{
    m_pList = nullptr;
    CGameClient::OnDestroy();
    // The frames go before their sheet because each was set up with a plain pointer to it. Both go
    // after the base class's teardown, since the list rows were handed plain pointers to the
    // frames.
    for (ICONSHEET* pSheet : {&m_Stands, &m_Facilities, &m_Features}) {
        pSheet->Frames.clear();
        pSheet->pSheet.reset();
    }
}

// A sheet that cannot be loaded is logged and leaves Frames empty, so the screen still works and
// its rows simply have no icon.
void CClientGroundGeneral::LoadIcons(ICONSHEET& sheet, const char* pszName, int nFrames)
{
    sheet.Frames.clear();
    sheet.pSheet.reset(LoadMainArchiveBitmap(pszName, true));
    if (!sheet.pSheet) {
        DebugLog(0, "[CClientGroundGeneral::OnInitDialog] '%s' could not be loaded", pszName);
        return;
    }
    for (int i = 0; i < nFrames; ++i) {
        auto pFrame = std::make_unique<CXAnimation>();
        // The frames are stacked in one column, so frame 3 starts 81 pixels down.
        pFrame->Setup(sheet.pSheet.get(), kIconWidth, kIconHeight, 0, kIconHeight * i, 1, 1);
        sheet.Frames.push_back(std::move(pFrame));
    }
}

// This one range check covers both the -1 of the icon frame methods and a sheet that failed to
// load.
void CClientGroundGeneral::AddIcon(int nRow, ICONSHEET& sheet, int nFrame)
{
    if (m_pList && nFrame >= 0 && nFrame < static_cast<int>(sheet.Frames.size()))
        m_pList->AddAlignedColumnGraphic(nRow, sheet.Frames[static_cast<size_t>(nFrame)].get(), LISTALIGN_RIGHT,
                                         COLUMN_NAME, true);
}

void CClientGroundGeneral::FillViewSelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kViewSelector);
    if (!pBox)
        return;
    // While the flag is up, OnSelChange passes selection changes on to the base class, so
    // refilling the box cannot set off a move to another screen.
    m_bQuiet = true;
    pBox->ResetContent();
    for (int nView = VIEW_STANDS; nView <= VIEW_FACILITIES; ++nView)
        pBox->SetItemData(pBox->AddString(kRowColour, "%s", GetTableTextOrEmpty(kViewNameSet, nView)),
                          static_cast<uint32_t>(nView));
    // The row is looked up by its item data, not taken to equal the view number, so the order of
    // the rows may change without harm.
    const int nRow = pBox->FindItemData(m_byView);
    if (nRow >= 0)
        pBox->SetCurSel(nRow);
    m_bQuiet = false;
}

void CClientGroundGeneral::ShowView()
{
    // The fill methods only ever add to the totals, so these must be cleared before each fill.
    m_nTotalValue = m_nTotalYearly = m_nTotalCapacity = m_nTotalFilled = 0;
    ShowAllControls(false);
    // Shading, colour boxes, texts and tabs are all drawn into the background, so it is first put
    // back to its plain state; otherwise a second call would draw over the first.
    ResetOwnBackground();
    CGame* pGame = GetRunningGame();
    // The list and its totals over a shaded panel, so that the rows read
    // clearly against the pitch of the backdrop.
    if (CXSurface* pShading = pGame ? pGame->GetSharedBitmaps().GetShadingSurface() : nullptr)
        ShadeRectangle(m_pBackground, pShading, kListLeft, kListTop, kListRight, kTotalsY + kTotalsHeight + 4);
    screen_look::DrawClubColourBoxes(m_pClub);
    const LISTCOLUMN* pColumns = m_byView == VIEW_STANDS ? kStandColumns : kFacilityColumns;
    const int nTotals = m_byView == VIEW_STANDS ? 4 : 2;
    if (m_pList)
        m_pList->SetUpColumns(kListLeft, kListTop, kListRight, kListBottom, pColumns, false, false,
                              kListBottom - kListTop, false);
    for (int i = 0; i < 4; ++i) {
        CXControl* pLabel = FindControl(kTotalIDs[i]);
        if (!pLabel)
            continue;
        // The facility table ends after the yearly cost, so the two seat labels are held to that
        // last column instead of reading beyond it. They stay hidden in that view, so sharing the
        // place does not show.
        const LISTCOLUMN& column = pColumns[COLUMN_VALUE + std::min(i, nTotals - 1)];
        const int nWidth = column.nRight - column.nLeft;
        // Taking off the margin lines the right-aligned total up with the figures above: the value
        // column runs from 310 to 400, so its label is 84 wide and ends at 394.
        pLabel->Move(kListLeft + column.nLeft, kTotalsY, nWidth - column.nTextMargin, kTotalsHeight, false);
    }
    if (m_byView == VIEW_STANDS)
        FillStadiumList();
    else
        FillFacilityList();
    SetTotals();
    DrawSurfaceText(g_hSmallBoldFont, m_pBackground, kTotalsText[m_byView], kTextColour);
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // The array is passed without a count, so the all-zero entry has to stay last.
        const CAPTIONTAB tabs[] = {{2, m_byView, 0, 20, kCaptionY, 260}, {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, tabs);
    }
    // Comes after the last drawing into the background and before the controls are shown, so that
    // they appear on top of it.
    RestoreBackground(0, 0, Width(), Height());
    if (m_pList)
        m_pList->SetAutoRedraw(true);
    // The list brings its scroll bar and headers with it.
    if (m_pList)
        m_pList->Show(true, true);
    // Only the totals the view uses are shown again; ShowAllControls hid all of them above.
    for (int i = 0; i < nTotals; ++i)
        if (CXControl* pLabel = FindControl(kTotalIDs[i]))
            pLabel->Show(true, true);
}

// Schedules are matched by the address of their component. The fill methods skip a part for which
// this is true, as its schedule gets a row of its own and the part would otherwise count twice in
// the totals.
bool CClientGroundGeneral::IsUnderWork(const CComponentDatabase& component) const
{
    const CGroundDatabase* pGround = m_pClub ? m_pClub->m_pGround : nullptr;
    if (!pGround)
        return false;
    for (const CComponentScheduleDatabase* p : pGround->GetSchedules().Items<CComponentScheduleDatabase>())
        if (p->GetComponent() == &component && !p->HasDurationElapsed())
            return true;
    return false;
}

// Only building work tells started from planned; improvement and demolition read the same either
// way. An unknown kind gives an empty text, not null, because the result goes straight into a %s
// field.
const char* CClientGroundGeneral::StateOfSchedule(const CComponentScheduleDatabase& schedule) const
{
    switch (schedule.GetKind()) {
    case SCHEDULE_BUILD:
        return GetTableTextOrEmpty(kStateSet, schedule.IsDue() ? STATE_BUILDING : STATE_PLANNED);
    case SCHEDULE_IMPROVE:
        return GetTableTextOrEmpty(kStateSet, STATE_IMPROVING);
    case SCHEDULE_DEMOLISH:
        return GetTableTextOrEmpty(kStateSet, STATE_DEMOLISHING);
    default:
        return "";
    }
}

void CClientGroundGeneral::FillStadiumList()
{
    if (!m_pList)
        return;
    m_pList->ResetContent();
    const CGroundDatabase* pGround = m_pClub ? m_pClub->m_pGround : nullptr;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pGround || !pDatabase)
        return;
    // pLast points into this vector, so it must live until the stands have been listed. The loop
    // runs to the end and keeps the last match with a record; with none, pLast stays null and only
    // the holders count as filled seats.
    std::vector<HOMEMATCHSTANDS> matches = pDatabase->MatchRecords().GetHomeMatchStands(m_pClub);
    const HOMEMATCHSTANDS* pLast = nullptr;
    for (const HOMEMATCHSTANDS& match : matches)
        if (match.bRecordFound)
            pLast = &match;
    // The holders of the human's own club fill their seats at league matches.
    const CSaveGame* pHuman = pDatabase->GetSaveGameForClub(m_pClub);
    // Without a human manager at the club there are no holders to add, and after a match of
    // another kind than 0 they are left out as well.
    const bool bHolders = pHuman && (!pLast || pLast->byMatchKind == 0);
    for (const CComponentDatabase* pStand : pGround->GetComponents().Items<CComponentDatabase>()) {
        if (!pStand->IsStand() || !pStand->IsFinished() || IsUnderWork(*pStand))
            continue;
        const int nSide = pStand->GetStandSide();
        int nHolders = 0;
        if (bHolders)
            for (int nSection = 0; nSection < STAND_SECTIONS; ++nSection)
                nHolders += CTicketPrices::Of(*pHuman).GetStandPrice(nSide, nSection, STAND_PRICE_SOLD);
        const int nFilled = GetStandSeatsFilled(*pStand, pLast, nHolders);
        // Widened before the multiplication so that the twelvefold cost is worked out in 64 bits.
        const int64_t nYearly = static_cast<int64_t>(pStand->GetMaintenanceCost()) * 12;
        // One field per column, split by tabs; the first joins side and kind of stand.
        const int nRow = m_pList->AddString(
            kRowColour, "%s %s\t%s\t%s\t%s\t%s\t%s", GetTableTextOrEmpty(kPositionNameSet, nSide),
            GetTableTextOrEmpty(kStandKindSet, pStand->GetSubType()), GetTableTextOrEmpty(kStateSet, STATE_BUILT),
            Money(pStand->GetValue()).c_str(), Money(nYearly).c_str(), Thousands(pStand->GetStandSeats()).c_str(),
            Thousands(nFilled).c_str());
        AddIcon(nRow, m_Stands, GetStandIconFrame(pStand->GetSubType(), pStand->GetStandSize()));
        m_nTotalValue += pStand->GetValue();
        m_nTotalYearly += nYearly;
        m_nTotalCapacity += pStand->GetStandSeats();
        m_nTotalFilled += nFilled;
    }
    for (const CComponentScheduleDatabase* pSchedule : pGround->GetSchedules().Items<CComponentScheduleDatabase>()) {
        const uint8_t* pData = pSchedule->GetAssociatedComponentSpecificData();
        if (pSchedule->HasDurationElapsed() || pSchedule->GetComponentMainType() != COMPONENT_STAND || !pData)
            continue;
        // The seat count is stored as two bytes, low byte first: 0x88 followed by 0x13 gives
        // 0x1388, or 5,000 seats.
        const int nSeats = pData[STAND_SEATS] | pData[STAND_SEATS + 1] << 8;
        const int64_t nCost = CGroundDatabase::GetScheduleCost(*pSchedule);
        const int64_t nYearly = static_cast<int64_t>(pSchedule->GetComponentMaintenanceCost()) * 12;
        // For work in hand the value column carries the cost of the schedule, and that cost also
        // goes into the value total. The filled seats are a fixed 0, so the total of filled seats
        // is left alone.
        const int nRow = m_pList->AddString(
            kRowColour, "%s %s\t%s\t%s\t%s\t%s\t%d", GetTableTextOrEmpty(kPositionNameSet, pData[STAND_SIDE]),
            GetTableTextOrEmpty(kStandKindSet, pSchedule->GetComponentSubType()), StateOfSchedule(*pSchedule),
            Money(nCost).c_str(), Money(nYearly).c_str(), Thousands(nSeats).c_str(), 0);
        AddIcon(nRow, m_Stands, GetStandIconFrame(pSchedule->GetComponentSubType(), pData[STAND_SIZE]));
        m_nTotalValue += nCost;
        m_nTotalYearly += nYearly;
        m_nTotalCapacity += nSeats;
    }
}

void CClientGroundGeneral::FillFacilityList()
{
    if (!m_pList)
        return;
    m_pList->ResetContent();
    const CGroundDatabase* pGround = m_pClub ? m_pClub->m_pGround : nullptr;
    if (!pGround)
        return;
    // The sub types number all kinds of part in one run, while each text set starts at 0, hence
    // the offsets: facility sub type 6 reads entry 2 and feature sub type 13 reads entry 1. For a
    // facility the first data byte is its size.
    auto name = [](int nMainType, int nSubType, const uint8_t* pData) {
        if (nMainType == COMPONENT_FACILITY)
            return std::string(GetTableTextOrEmpty(kSizeNameSet, pData[0])) + ' ' +
                   GetTableTextOrEmpty(kFacilityNameSet, nSubType - 4);
        return std::string(GetTableTextOrEmpty(kFeatureNameSet, nSubType - 12));
    };
    auto icon = [this](int nRow, int nMainType, int nSubType, const uint8_t* pData) {
        if (nMainType == COMPONENT_FACILITY)
            AddIcon(nRow, m_Facilities, GetFacilityIconFrame(nSubType, pData[0]));
        else
            AddIcon(nRow, m_Features, GetFeatureIconFrame(nSubType));
    };
    for (const CComponentDatabase* p : pGround->GetComponents().Items<CComponentDatabase>()) {
        // The test against COMPONENT_MAIN_TYPES matters because the two helpers above treat
        // whatever is not a facility as a pitch feature.
        if (p->IsStand() || p->GetMainType() >= COMPONENT_MAIN_TYPES || !p->IsFinished() || IsUnderWork(*p))
            continue;
        const int64_t nYearly = static_cast<int64_t>(p->GetMaintenanceCost()) * 12;
        const int nRow = m_pList->AddString(
            kRowColour, "%s\t%s\t%s\t%s", name(p->GetMainType(), p->GetSubType(), p->GetSpecificData()).c_str(),
            GetTableTextOrEmpty(kStateSet, STATE_BUILT), Money(p->GetValue()).c_str(), Money(nYearly).c_str());
        icon(nRow, p->GetMainType(), p->GetSubType(), p->GetSpecificData());
        m_nTotalValue += p->GetValue();
        m_nTotalYearly += nYearly;
    }
    for (const CComponentScheduleDatabase* p : pGround->GetSchedules().Items<CComponentScheduleDatabase>()) {
        const uint8_t* pData = p->GetAssociatedComponentSpecificData();
        const int nMainType = p->GetComponentMainType();
        // The data pointer must be checked before the helpers run, as they read the size of a
        // facility from its first byte.
        if (p->HasDurationElapsed() || (nMainType != COMPONENT_FACILITY && nMainType != COMPONENT_PITCH_ITEM) ||
            !pData)
            continue;
        const int64_t nCost = CGroundDatabase::GetScheduleCost(*p);
        const int64_t nYearly = static_cast<int64_t>(p->GetComponentMaintenanceCost()) * 12;
        const int nRow =
            m_pList->AddString(kRowColour, "%s\t%s\t%s\t%s", name(nMainType, p->GetComponentSubType(), pData).c_str(),
                               StateOfSchedule(*p), Money(nCost).c_str(), Money(nYearly).c_str());
        icon(nRow, nMainType, p->GetComponentSubType(), pData);
        m_nTotalValue += nCost;
        m_nTotalYearly += nYearly;
    }
}

// All four labels are set in both views; in the facility view the seat totals are 0 and their
// labels stay hidden. A label that could not be created is passed over.
void CClientGroundGeneral::SetTotals()
{
    if (auto* pLabel = dynamic_cast<CXStatic*>(FindControl(ID_TOTAL_VALUE)))
        SetMoneyText(pLabel, static_cast<double>(m_nTotalValue), MONEY_AS_STORED);
    if (auto* pLabel = dynamic_cast<CXStatic*>(FindControl(ID_TOTAL_YEARLY)))
        SetMoneyText(pLabel, static_cast<double>(m_nTotalYearly), MONEY_AS_STORED);
    if (auto* pLabel = dynamic_cast<CXStatic*>(FindControl(ID_TOTAL_CAPACITY)))
        pLabel->SetText("%s", Thousands(m_nTotalCapacity).c_str());
    if (auto* pLabel = dynamic_cast<CXStatic*>(FindControl(ID_TOTAL_FILLED)))
        pLabel->SetText("%s", Thousands(m_nTotalFilled).c_str());
}

void CClientGroundGeneral::OnSelChange(uint32_t dwID)
{
    const bool bClubSelector = dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_COUNTRY) ||
                               dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_DIVISION) ||
                               dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_CLUB);
    // Changes made by FillViewSelector itself, and those of controls other than the club and view
    // selectors, are left to the base class.
    if (m_bQuiet || !g_pTitlebar || (!bClubSelector && dwID != ID_VIEW_SELECTOR)) {
        CGameClient::OnSelChange(dwID);
        return;
    }
    const CClubDatabase* pClub = g_pTitlebar->GetSelectedClub();
    if (!pClub)
        pClub = m_pClub;
    // The current view is the fallback when the selector is missing or has nothing selected, just
    // as the current club is when the title bar has none.
    int nView = m_byView;
    if (const CXComboBox* pBox = g_pTitlebar->GetSelector(kViewSelector); pBox && pBox->GetSelection() >= 0)
        nView = static_cast<int>(pBox->GetItemData(pBox->GetSelection()));
    // Nothing happens if club and view are both unchanged, for instance when another selector
    // moved but the selected club stayed the same. Otherwise both are packed together, so changing
    // one keeps the other: club 12 with view 1 becomes 65548.
    if (pClub && g_pNavigationBar && (pClub != m_pClub || nView != m_byView))
        g_pNavigationBar->SetNextClient(this, Parameter(pClub->GetID(), nView));
}

// Only the list is named for printing; the totals are separate labels and not part of it.
void CClientGroundGeneral::OnPrint() { PrintControl(ID_LIST); }
