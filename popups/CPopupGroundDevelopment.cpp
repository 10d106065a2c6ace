/*
 * Runs the popup in which an owner orders, alters, confirms and drops building work on a club's
 * ground: stands, facilities, pitch features and the schedule of it all. The choice in hand is
 * m_lstArea, a list of records pointing at components and schedules; ScanArea turns it into the
 * flags and page bits that the other methods read, so it has to run after the list changes.
 * ShowPage refills the controls of a page, UpdateCost prices what they show from the database
 * tables, and the building methods turn the same choice into a schedule through StoreWork.
 * m_bFilling mutes change notifications while code, not the user, sets the controls. Work left
 * unconfirmed is removed when the popup closes.
 */
#include "popups/CPopupGroundDevelopment.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/grounds/StadiumTables.h"
#include "render3d/C3DEngine.h"
#include "render3d/CModel.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/humans/CSaveGame.h"
#include "world/grounds/CGroundBook.h"
#include "world/grounds/CStadiumTables.h"
#include "shell/CFileManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// This and the constants ending in Set below are numbers handed to the table text lookup: the
// caption is item 44 of set 113, the others are whole sets whose items are picked by position,
// kind, size and so on.
constexpr int kCaptionItem = 44;
constexpr int kPositionSet = 102;
constexpr int kFeatureSet = 103;
constexpr int kStandKindSet = 104;
constexpr int kStandardSet = 105;
constexpr int kSizeSet = 106;
constexpr int kFacilitySet = 108;
constexpr int kActionSet = 141;
constexpr int kRoofSet = 4;
constexpr int kMarkSet = 6;
// The labels of the stand, facility and feature pages.
constexpr int kPageLabels[3] = {100, 101, 102};
// The options of each feature kind (12-16).
constexpr int kFeatureOptionSets[5] = {35, 36, 37, 35, 35};
// Facility and feature kinds share one run of sub type numbers, so text items are found by
// subtracting the first: facility kind 6 is item 6 - 4 = 2 of its set, feature kind 14 is item 14
// - 12 = 2.
constexpr int kFirstFacility = 4, kLastFacility = 11, kFirstFeature = 12, kLastFeature = 16;
// kStandSizes is how many size indexes are tried in the stand table, kSizeNames how many names
// there are to show for them; FillSizes maps the one onto the other.
constexpr int kStandKinds = 4, kPositions = 8, kRoofs = 4, kStandSizes = 6, kSizeNames = 3;
// Height kept free at the top for the tab row. Control positions of the building pages are written
// as kTabStrip plus an offset, so a change here moves them together, while the schedule list and
// the graph panel use absolute positions.
constexpr int kTabStrip = 24;
// The order is the page order: a button's id less ID_STAND_PAGE is the page number and also the
// bit number in m_nPages. The closing 0 ends the list.
const uint32_t kPageTabs[] = {CPopupGroundDevelopment::ID_STAND_PAGE, CPopupGroundDevelopment::ID_STAND_PAGE + 1,
                              CPopupGroundDevelopment::ID_STAND_PAGE + 2, CPopupGroundDevelopment::ID_SCHEDULE_PAGE, 0};
constexpr int kRowHeight = 16;
constexpr COLORREF kRowColour = 0xFFFFFF;
constexpr COLORREF kPanelColour = plat::RGB(12, 29, 48);

// Ten columns that must match the ten tab-separated fields FillScheduleList writes. The second one
// holds the action text, whatever its header constant is called, and the last one is the hot
// column that is clicked to confirm work.
const LISTCOLUMN kScheduleColumns[] = {
    {.nLeft = 0, .nRight = 125, .nTextMargin = 4, .wHeaderID = TXT_PART},
    {.nLeft = 125, .nRight = 200, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_UNREAD_LETTER_MARK},
    {.nLeft = 200, .nRight = 255, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_START},
    {.nLeft = 255, .nRight = 280, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_PERCENT_DONE},
    {.nLeft = 280, .nRight = 335, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FIRST_PAYMENT},
    {.nLeft = 335, .nRight = 390, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_MONTHLY_PAYMENT},
    {.nLeft = 390, .nRight = 445, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_LAST_PAYMENT},
    {.nLeft = 445, .nRight = 505, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_TOTAL_COST},
    {.nLeft = 505, .nRight = 560, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_UPKEEP},
    {.nLeft = 560, .nRight = 598, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_OK_WORK, .bHot = 1},
    LISTCOLUMN_END_ROW,
};
// Index of the confirmation mark in kScheduleColumns, counted from 0. OnSelChange compares the
// clicked column with it and ToggleConfirmed rewrites that cell, so it has to move along if a
// column is added before it.
constexpr int kConfirmedColumn = 9;
// The schedule page: the list over the graph's panel.
constexpr int kScheduleListTop = 126, kScheduleListBottom = 260;
constexpr int kGraphPanelTop = 266, kGraphPanelBottom = 398;
constexpr int kShortMonthSet = 130;
constexpr int kGraphMonths = 6;
constexpr COLORREF kBalanceColour = 0x5A8CFF, kWorkColour = 0xFF294A, kAxisColour = 0xFFFFFF;
// Line numbers in the graph, used alike for setting up the lines, adding values and tying the two
// toggle buttons to what they hide.
enum { LINE_BALANCE = 0, LINE_WORK = 1 };
constexpr int kScheduleLabels = 103;

// The controls each page shows.
const uint32_t kStandBatch[] = {CGamePopup::kOkButtonID,              CGamePopup::kPrintButtonID,
                                CPopupGroundDevelopment::ID_TITLE,    CPopupGroundDevelopment::ID_SCHEDULES,
                                CPopupGroundDevelopment::ID_CHOICE,   CPopupGroundDevelopment::ID_STAND_KIND,
                                CPopupGroundDevelopment::ID_SIZE,     CPopupGroundDevelopment::ID_OPTION,
                                CPopupGroundDevelopment::ID_ROOF,     CPopupGroundDevelopment::ID_PART0,
                                CPopupGroundDevelopment::ID_PART1,    CPopupGroundDevelopment::ID_PART2,
                                CPopupGroundDevelopment::ID_COST,     CPopupGroundDevelopment::ID_WEEKS,
                                CPopupGroundDevelopment::ID_MAINTENANCE, CPopupGroundDevelopment::ID_OLD_CAPACITY,
                                CPopupGroundDevelopment::ID_NEW_CAPACITY, 0};
const uint32_t kFacilityBatch[] = {CGamePopup::kOkButtonID,           CGamePopup::kPrintButtonID,
                                   CPopupGroundDevelopment::ID_TITLE, CPopupGroundDevelopment::ID_SCHEDULES,
                                   CPopupGroundDevelopment::ID_CHOICE, CPopupGroundDevelopment::ID_SIZE,
                                   CPopupGroundDevelopment::ID_COST,  CPopupGroundDevelopment::ID_WEEKS,
                                   CPopupGroundDevelopment::ID_MAINTENANCE, 0};
const uint32_t kFeatureBatch[] = {CGamePopup::kOkButtonID,            CGamePopup::kPrintButtonID,
                                  CPopupGroundDevelopment::ID_TITLE,  CPopupGroundDevelopment::ID_SCHEDULES,
                                  CPopupGroundDevelopment::ID_CHOICE, CPopupGroundDevelopment::ID_OPTION,
                                  CPopupGroundDevelopment::ID_COST,   CPopupGroundDevelopment::ID_WEEKS,
                                  CPopupGroundDevelopment::ID_MAINTENANCE, 0};
const uint32_t kScheduleBatch[] = {CGamePopup::kOkButtonID,           CGamePopup::kPrintButtonID,
                                   CPopupGroundDevelopment::ID_TITLE, CPopupGroundDevelopment::ID_SCHEDULES,
                                   CPopupGroundDevelopment::ID_GRAPH, CPopupGroundDevelopment::ID_BALANCE_LINE,
                                   CPopupGroundDevelopment::ID_WORK_LINE, 0};
// Indexed by page number, so the order has to stay stand, facility, feature, schedule.
const uint32_t* const kBatches[4] = {kStandBatch, kFacilityBatch, kFeatureBatch, kScheduleBatch};

// The three part edits in the order of the stand's parts.
constexpr uint32_t kPartEdits[3] = {CPopupGroundDevelopment::ID_PART0, CPopupGroundDevelopment::ID_PART1,
                                    CPopupGroundDevelopment::ID_PART2};

// A combination the tables do not hold costs nothing rather than failing, so the figures can be
// worked out for whatever the boxes show.
int64_t StandRowCost(const STANDTABLERECORD* p) { return p ? static_cast<int64_t>(p->dwCost) : 0; }
// The table keeps the unit cost in thousands: a byUnitCost of 5 makes 5,000 for one unit. A
// missing row counts as 0.
int PartUnitCost(const STANDPARTTABLERECORD* p) { return p ? p->byUnitCost * 1000 : 0; }

// The main type and sub type a component or schedule record stands for.
int MainTypeOf(const CGroundDatabase::AREACLASH& r)
{
    // pItem is untyped, so nKind has to be tested before the cast; casting a schedule as a
    // component would read the wrong object.
    if (r.nKind == CGroundDatabase::CLASH_COMPONENT)
        return static_cast<const CComponentDatabase*>(r.pItem)->GetMainType();
    if (r.nKind == CGroundDatabase::CLASH_SCHEDULE)
        return static_cast<const CComponentScheduleDatabase*>(r.pItem)->GetComponentMainType();
    // Pitch, road and other records have no main type; ScanArea takes a negative value as nothing
    // to narrow the pages by.
    return -1;
}

}  // namespace

CPopupGroundDevelopment::CPopupGroundDevelopment()
{
    m_wScreenID = kScreenID;
    SetTabbedPopupRect(170, 105, 620, 440, kTabStrip);
}

CPopupGroundDevelopment::~CPopupGroundDevelopment()
{
    // When OnDestroy has run, the list is already empty and this loop ends at once; it matters for
    // a popup object that goes away without having been closed that way.
    FreeArea();
    ReleasePreview();
}

// ---- figures ----

CPopupGroundDevelopment::FIGURES CPopupGroundDevelopment::RowFigures(const FACILITYTABLERECORD* pRow)
{
    // A missing row leaves the figures at their defaults, so callers may pass the result of a
    // table lookup straight on. Maintenance is per month here; ShowFigures turns it into a year's.
    FIGURES f;
    if (pRow) {
        f.nCost = pRow->dwCost;
        f.nWeeks = static_cast<int>(pRow->dwBuildWeeks);
        f.nMonthlyMaintenance = pRow->dwMonthlyMaintenance;
    }
    return f;
}

CPopupGroundDevelopment::FIGURES CPopupGroundDevelopment::NewStandFigures(const CDatabaseHandler& database,
                                                                          const STANDCHOICE& c)
{
    FIGURES f;
    const STANDTABLERECORD* pRow = database.GetStandTableRecord(c.nPosition, c.nKind, c.nSize, c.nOption);
    // Roof 0 means no adjustment, and the adjustment table counts from 0 for the first real roof,
    // hence the minus 1: roof 2 reads row 1.
    const STANDADJUSTMENTTABLERECORD* pRoof =
        c.nRoof != 0 ? database.GetStandAdjustmentTableRecord(c.nPosition, c.nKind, c.nSize, c.nRoof - 1) : nullptr;
    f.nCost = StandRowCost(pRow) + (pRoof ? pRoof->dwCost : 0);
    // Row and roof weeks add up, then the minimum is applied to the sum. With no row at all the
    // result is still kMinimumWeeks, so the weeks alone do not tell that a combination exists.
    f.nWeeks = std::max(kMinimumWeeks, (pRow ? pRow->byBuildWeeks : 0) + (pRoof ? pRoof->byBuildWeeks : 0));
    // The roof lowers the upkeep by a percentage whose sign is ignored: 1,000 a month with either
    // 10 or -10 in the row becomes 900. This comes before the parts' own upkeep is added, so the
    // percentage applies to the stand row alone.
    int64_t nMaintenance = pRow ? pRow->dwMonthlyMaintenance : 0;
    if (pRoof)
        nMaintenance -= nMaintenance * std::abs(static_cast<int>(pRoof->chMaintenancePercent)) / 100;
    f.nCapacity = pRow ? static_cast<int>(pRow->dwCapacity) : 0;
    // The first part adds its places to the capacity, the other two take theirs away. On a row of
    // 5,000, 4 units of 100 in part 0 and 2 units of 50 in part 1 give 5,000 + 400 - 100 = 5,300.
    // Cost and upkeep grow with the count for all three.
    for (int nPart = 0; nPart < 3; ++nPart) {
        const STANDPARTTABLERECORD* pPart = database.GetStandPartTableRecord(c.nPosition, c.nKind, c.nSize, nPart);
        if (!pPart)
            continue;
        const int nCount = c.anParts[nPart];
        f.nCost += static_cast<int64_t>(PartUnitCost(pPart)) * nCount;
        nMaintenance += static_cast<int64_t>(pPart->dwMonthlyMaintenancePerUnit) * nCount;
        const int nSeats = static_cast<int>(pPart->dwCapacityPerUnit) * nCount;
        f.nCapacity += nPart == 0 ? nSeats : -nSeats;
    }
    f.nMonthlyMaintenance = nMaintenance;
    return f;
}

CPopupGroundDevelopment::FIGURES CPopupGroundDevelopment::StandImprovementFigures(const CDatabaseHandler& database,
                                                                                  const STANDCHOICE& from,
                                                                                  const STANDCHOICE& to)
{
    // Both stands are priced as if new and the old price is taken off: from 300,000 to 450,000
    // costs 150,000. Capacity and upkeep in the result stay those of the finished new stand, not
    // the difference.
    const FIGURES oldFigures = NewStandFigures(database, from);
    FIGURES f = NewStandFigures(database, to);
    // The raw table weeks are added up again here because NewStandFigures has already applied the
    // minimum; differences between floored values would come out as 0 for two short jobs.
    const auto weeks = [&](const STANDCHOICE& c) {
        const STANDTABLERECORD* pRow = database.GetStandTableRecord(c.nPosition, c.nKind, c.nSize, c.nOption);
        const STANDADJUSTMENTTABLERECORD* pRoof =
            c.nRoof != 0 ? database.GetStandAdjustmentTableRecord(c.nPosition, c.nKind, c.nSize, c.nRoof - 1)
                         : nullptr;
        return (pRow ? pRow->byBuildWeeks : 0) + (pRoof ? pRoof->byBuildWeeks : 0);
    };
    f.nCost -= oldFigures.nCost;
    // The absolute difference is used, so a change to a stand with shorter building time still
    // takes time: 12 weeks against 20 gives 8 in either direction.
    f.nWeeks = std::abs(weeks(to) - weeks(from));
    // A change that costs nothing or less has neither price nor duration. BuildStand reads a cost
    // of 0 as nothing to do and books no work.
    if (f.nCost <= 0) {
        f.nCost = 0;
        f.nWeeks = 0;
    } else {
        f.nWeeks = std::max(kMinimumWeeks, f.nWeeks);
    }
    return f;
}

CPopupGroundDevelopment::PAYMENTS CPopupGroundDevelopment::Payments(int64_t nCost, int nWeeks)
{
    PAYMENTS p;
    // Free work keeps the default payments; it also spares the rest from dealing with negative
    // amounts.
    if (nCost <= 0)
        return p;
    // A quarter is paid at the start, a quarter at the end and the rest in months of four weeks.
    // 100,000 over 12 weeks gives 25,000, then 50,000 / 3 = 16,666 a month, then 25,000. The
    // monthly division rounds down, so here the parts add up to 99,998.
    const int64_t nQuarter = static_cast<int64_t>(static_cast<double>(nCost) * 0.25);
    p.dwInitial = p.dwFinal = static_cast<uint32_t>(std::min<int64_t>(nQuarter, UINT32_MAX));
    // Work shorter than four weeks still counts as one month, which also keeps the division below
    // from dividing by zero.
    const int nMonths = std::max(1, nWeeks / 4);
    p.dwMonthly = static_cast<uint32_t>(std::min<int64_t>((nCost - 2 * nQuarter) / nMonths, UINT32_MAX));
    return p;
}

bool CPopupGroundDevelopment::FindFacilityPlace(const CGroundDatabase& ground, int nKind, int nSize, int& nX, int& nY)
{
    const FACILITYCOMPONENTTABLERECORD* pLayout =
        CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(nKind, nSize);
    int nWidth = 0, nHeight = 0;
    // Without a layout row or a known footprint there is no size to look for. nX and nY are
    // written only on success, so the caller has to go by the return value.
    if (!pLayout || !CGroundDatabase::GetFacilityFootprint(pLayout->byFootprint, nWidth, nHeight))
        return false;
    // Tries the plan column by column, from top to bottom within a column, and takes the first
    // cell whose footprint is free and lies near a road. The same ground therefore gives the same
    // place each time until something on it changes.
    for (int x = 0; x < CGroundDatabase::PLAN_WIDTH - nWidth; ++x)
        for (int y = 0; y < CGroundDatabase::PLAN_HEIGHT - nHeight; ++y) {
            if (ground.IsAreaOccupied(x, y, nWidth, nHeight,
                                      CGroundDatabase::AREA_PITCH_SURROUND | CGroundDatabase::AREA_INSIDE_PLAN,
                                      nullptr, nullptr))
                continue;
            // The corner opposite is passed as x + nWidth, y + nHeight, whereas the occupied test
            // above takes a width and a height.
            if (!CGroundDatabase::CheckIfFacilityComponentNearRoad(x, y, x + nWidth, y + nHeight, nullptr))
                continue;
            nX = x;
            nY = y;
            return true;
        }
    return false;
}

CPopupGroundDevelopment::STANDCHOICE CPopupGroundDevelopment::StandChoiceOf(int nKind, const uint8_t* pData)
{
    STANDCHOICE c;
    c.nKind = nKind;
    // Without data only the kind is known; the rest keeps the defaults of the struct.
    if (!pData)
        return c;
    c.nOption = pData[STAND_QUALITY];
    c.nPosition = pData[STAND_SIDE];
    c.nSize = pData[STAND_SIZE];
    c.nRoof = pData[STAND_ROOF];
    for (int i = 0; i < 3; ++i)
        c.anParts[i] = pData[STAND_PARTS + i];
    return c;
}

// ---- the choice in hand ----

CGroundDatabase* CPopupGroundDevelopment::Ground() const { return m_pClub ? m_pClub->m_pGround : nullptr; }

// A default date stands in when no database is loaded, so callers need no check of their own.
CDate CPopupGroundDevelopment::Today() const
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetGameDate() : CDate();
}

bool CPopupGroundDevelopment::IsOwnGround() const
{
    // Changes need a human player in charge of this very club, a ground that is not rented and a
    // ground record. The building methods test this again themselves instead of relying on hidden
    // buttons.
    const CSaveGame* pHuman = popup_look::CurrentHuman();
    return m_pClub && pHuman && pHuman->GetClub() == m_pClub && m_pClub->m_byGroundOwnership != CLUB_GROUND_RENTED &&
           Ground();
}

bool CPopupGroundDevelopment::IsEditable() const { return IsOwnGround(); }

void CPopupGroundDevelopment::FreeArea()
{
    // The list owns its small records but not the components and schedules they point at, which
    // belong to the ground. m_nAreaFlags is not reset here, so a ScanArea has to follow before the
    // flags are used again.
    while (!m_lstArea.IsEmpty())
        delete static_cast<CGroundDatabase::AREACLASH*>(m_lstArea.RemoveHead());
}

// Puts what lies on one cell of the plan in hand and tells whether there is anything to build on
// or change. The caller still has to run ScanArea for the flags.
bool CPopupGroundDevelopment::GetComponentAt(int nX, int nY)
{
    FreeArea();
    const CGroundDatabase* pGround = Ground();
    if (!pGround || nX < 0 || nY < 0)
        return false;
    pGround->GetComponentsInArea(nX, nY, 1, 1, false, m_lstArea);
    // Only the first record is looked at: when it is pitch or road the cell counts as empty, and
    // the list is emptied again so that such records do not stay in hand.
    if (!m_lstArea.IsEmpty()) {
        const auto* pFirst = static_cast<const CGroundDatabase::AREACLASH*>(m_lstArea.GetHead()->pData);
        if (pFirst->nKind != CGroundDatabase::CLASH_PITCH && pFirst->nKind != CGroundDatabase::CLASH_ROAD)
            return true;
    }
    FreeArea();
    return false;
}

void CPopupGroundDevelopment::ScanArea(bool bSwitchPage, bool bFirstTime)
{
    // Flags are rebuilt from nothing on each call, while m_nPages keeps its bits from the first
    // scan: the pages offered depend on what was in hand when the popup opened.
    m_nAreaFlags = 0;
    // 7 is the three low bits, stand, facility and feature. With nothing in hand all three stay
    // open.
    if (bFirstTime)
        m_nPages = 7;
    bool bComponent = false;
    for (LPXLISTNODE pNode = m_lstArea.GetHead(); pNode; pNode = pNode->pNext) {
        const auto* pRecord = static_cast<const CGroundDatabase::AREACLASH*>(pNode->pData);
        int nMainType = -1;
        if (pRecord->nKind == CGroundDatabase::CLASH_COMPONENT) {
            // A second component is only logged; FindComponentInLinkedList will return the first
            // one.
            if (bComponent)
                DebugLog(1, "[CPopupGroundDevelopment::OnInitDialog] There seem to be two components at the same "
                            "position!");
            bComponent = true;
            m_nAreaFlags |= AREA_COMPONENT;
            nMainType = MainTypeOf(*pRecord);
        } else if (pRecord->nKind == CGroundDatabase::CLASH_SCHEDULE) {
            const auto* pSchedule = static_cast<const CComponentScheduleDatabase*>(pRecord->pItem);
            m_nAreaFlags |= AREA_SCHEDULE;
            switch (pSchedule->GetKind()) {
            // Only a build gives a main type of its own, since its part does not stand yet;
            // improving and demolishing refer to a component that is already there.
            case SCHEDULE_BUILD:
                m_nAreaFlags |= AREA_BUILD;
                nMainType = MainTypeOf(*pRecord);
                break;
            case SCHEDULE_IMPROVE: m_nAreaFlags |= AREA_IMPROVE; break;
            case SCHEDULE_DEMOLISH: m_nAreaFlags |= AREA_DEMOLISH; break;
            default: break;
            }
        }
        // Narrows the popup to the one page of the part in hand: main type 1 leaves 1 << 1 = 2,
        // the page with number 1. This works because main types and pages are numbered alike. The
        // range test keeps the shift within the known types.
        if (bFirstTime && nMainType >= 0 && nMainType < COMPONENT_MAIN_TYPES)
            m_nPages = static_cast<uint8_t>(1 << nMainType);
    }
    // Clears the schedule bit before it is granted again, so it follows the present ownership and
    // not an earlier scan.
    m_nPages &= 7;
    if (IsOwnGround())
        m_nPages |= 8;
    // Takes the lowest page on offer. The schedule page is outside the loop, so the popup is not
    // switched to it from here.
    if (bSwitchPage)
        for (int nPage = PAGE_STAND; nPage <= PAGE_FEATURE; ++nPage)
            if (m_nPages & (1 << nPage)) {
                m_nPage = nPage;
                break;
            }
}

CComponentDatabase* CPopupGroundDevelopment::FindComponentInLinkedList() const
{
    // Relies on the flags of the last ScanArea. If the list was changed without a new scan, a
    // component in it is missed here or the message below is logged.
    if (!(m_nAreaFlags & AREA_COMPONENT))
        return nullptr;
    for (LPXLISTNODE pNode = m_lstArea.GetHead(); pNode; pNode = pNode->pNext) {
        const auto* pRecord = static_cast<const CGroundDatabase::AREACLASH*>(pNode->pData);
        // The area records hold const pointers because the ground's search is const; the cast
        // gives back write access for building and demolishing.
        if (pRecord->nKind == CGroundDatabase::CLASH_COMPONENT)
            return static_cast<CComponentDatabase*>(const_cast<void*>(pRecord->pItem));
    }
    DebugLog(1, "[CPopupGroundDevelopment::FindComponentInLinkedList] Could not find a component in the linked list, "
                "flags are corrupt!");
    return nullptr;
}

CComponentScheduleDatabase* CPopupGroundDevelopment::FindScheduleInList(int nKindMask) const
{
    // The mask has one bit for each schedule kind: callers pass 1 for a build, 2 for an
    // improvement and 3 for either. The first match in list order is returned, null when there is
    // none. Unlike the component search it does not look at the flags.
    for (LPXLISTNODE pNode = m_lstArea.GetHead(); pNode; pNode = pNode->pNext) {
        const auto* pRecord = static_cast<const CGroundDatabase::AREACLASH*>(pNode->pData);
        if (pRecord->nKind != CGroundDatabase::CLASH_SCHEDULE)
            continue;
        auto* pSchedule = static_cast<CComponentScheduleDatabase*>(const_cast<void*>(pRecord->pItem));
        if (nKindMask & (1 << pSchedule->GetKind()))
            return pSchedule;
    }
    return nullptr;
}

// ---- the window ----

CXComboBox* CPopupGroundDevelopment::Box(uint32_t dwID) const { return dynamic_cast<CXComboBox*>(FindControl(dwID)); }
CXEdit* CPopupGroundDevelopment::Edit(uint32_t dwID) const { return dynamic_cast<CXEdit*>(FindControl(dwID)); }
CXListBox* CPopupGroundDevelopment::ScheduleList() const
{
    return dynamic_cast<CXListBox*>(FindControl(ID_SCHEDULES));
}

// Draws the fixed parts of the page into the background picture only; ShowPage copies it to the
// window afterwards with RestoreBackground.
void CPopupGroundDevelopment::ConstructScreen()
{
    // The tab row shows the other pages' buttons and hides this page's.
    DrawTabbedFrame(kPageTabs, m_nPage);
    popup_look::DrawClubColourBoxes(*this, m_pClub);
    // The schedule page has to leave here: kPageLabels has entries for the three building pages
    // only, and there is no preview panel on this one.
    if (m_nPage == PAGE_SCHEDULE) {
        popup_look::DrawLabels(m_pBackground, kScheduleLabels);
        m_pBackground->DrawRectOutline(plat::Rect{10, kGraphPanelTop, Width() - 10, kGraphPanelBottom});
        return;
    }
    popup_look::DrawLabels(m_pBackground, kPageLabels[m_nPage]);
    m_pBackground->FillGradient(kPreviewX, kPreviewY, kPreviewWidth, kPreviewHeight, kPanelColour, kPanelColour);
    // The frame lies one pixel outside the preview on each side, so that drawing the preview does
    // not cover it.
    m_pBackground->DrawRectOutline(
        plat::Rect{kPreviewX - 1, kPreviewY - 1, kPreviewX + kPreviewWidth + 1, kPreviewY + kPreviewHeight + 1});
}

void CPopupGroundDevelopment::OnPrint()
{
    PrintControl(ID_SCHEDULES);
    if (m_nPage == PAGE_SCHEDULE)
        PrintControl(ID_GRAPH);
}

bool CPopupGroundDevelopment::OnInitDialog()
{
    m_wScreenID = kScreenID;
    // Stays set until the controls are made and the first scan is done, so that changes to
    // half-built controls are not taken for the user's.
    m_bFilling = true;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    AddConfirmButton(kOkButtonID, CancelX());
    AddCloseButton(true, false);
    popup_look::LoadSmallFacesWithPrint(*this, m_pSmallFaces);
    AddButtonRow(Width(), 0, kPageTabs);
    // They are made once here and shown or hidden by UpdateButtons as the choice in hand changes.
    for (uint32_t dwID : {ID_BUILD, ID_CANCEL_WORK, ID_DEMOLISH})
        AddButton(dwID);
    if (auto* pTitle = static_cast<CXStatic*>(
            AddControlXYWH(XCONTROL_STATIC, 8, kTabStrip + 6, Width() - 54, 18, ID_TITLE, nullptr))) {
        pTitle->m_hFont = g_hSmallBoldFont;
        pTitle->m_crText = 0xFFFFFF;
        pTitle->m_bFrame = 0;
        pTitle->SetText("%s", GetTableTextOrEmpty(113, kCaptionItem));
    }
    // The rectangle given here is only a start: ShowPage lays the list out again, lower or higher,
    // depending on the page.
    auto* pListBar = AddScrollBar(10, 20, 24, 50, 901, kRowHeight);
    if (auto* pList = static_cast<CXListBox*>(
            AddControl(XCONTROL_LISTBOX, 8, 310, Width() - 8, 396, ID_SCHEDULES, nullptr))) {
        pList->SetUp(kRowHeight, 4, g_hSmallFont, 3, true, pListBar, true, nullptr, true, 0, false, true, false);
        pList->SetUpColumns(8, 310, Width() - 8, 396, kScheduleColumns, false, false, 86, false);
        pList->SetAutoRedraw(true);
    }
    using popup_look::AddDropDown;
    using popup_look::TextColumn;
    auto* pDateBar = static_cast<CXScrollBar*>(AddControlXYWH(XCONTROL_SCROLLBAR, 10, 20, 14, 30, 902, nullptr));
    if (pDateBar)
        pDateBar->Create(887, 888, kRowHeight, false, 0);
    auto* pChoiceBar = static_cast<CXScrollBar*>(AddControlXYWH(XCONTROL_SCROLLBAR, 10, 20, 14, 30, 903, nullptr));
    if (pChoiceBar)
        pChoiceBar->Create(889, 890, kRowHeight, false, 0);
    AddDropDown(*this, ID_CHOICE, 90, kTabStrip + 64, 190, kTabStrip + 192, TextColumn(100), pChoiceBar);
    AddDropDown(*this, ID_STAND_KIND, 90, kTabStrip + 98, 190, kTabStrip + 162);
    AddDropDown(*this, ID_SIZE, 280, kTabStrip + 64, 340, kTabStrip + 128);
    AddDropDown(*this, ID_OPTION, 90, kTabStrip + 132, 190, kTabStrip + 180);
    AddDropDown(*this, ID_ROOF, 90, kTabStrip + 166, 190, kTabStrip + 230);
    AddDropDown(*this, ID_START_DATE, 90, kTabStrip + 58, 170, kTabStrip + 250, TextColumn(80), pDateBar);
    // Each edit gets two button ids of its own, 909 and 910, 911 and 912, 913 and 914, the range
    // OnClicked watches for. The limits 0 to 100 last only until UpdatePartRanges sets those of
    // the chosen stand.
    const int anEditY[3] = {98, 132, 166};
    for (int i = 0; i < 3; ++i)
        popup_look::AddNumberEdit(*this, kPartEdits[i], 280, kTabStrip + anEditY[i], 30, false, 2,
                                  909 + 2 * static_cast<uint32_t>(i), 910 + 2 * static_cast<uint32_t>(i), 1, 0, 100);
    popup_look::AddValueLabel(*this, ID_COST, 90, kTabStrip + 234, 70);
    popup_look::AddValueLabel(*this, ID_WEEKS, 470, kTabStrip + 234, 50);
    popup_look::AddValueLabel(*this, ID_MAINTENANCE, 280, kTabStrip + 234, 70);
    popup_look::AddValueLabel(*this, ID_OLD_CAPACITY, 90, kTabStrip + 200, 70);
    popup_look::AddValueLabel(*this, ID_NEW_CAPACITY, 280, kTabStrip + 200, 70);
    if (auto* pGraph = static_cast<CXGraph*>(AddControl(XCONTROL_GRAPH, 45, kGraphPanelTop + 10, Width() - 45,
                                                         kGraphPanelBottom - 20, ID_GRAPH, nullptr))) {
        // The toggles are tied to the graph and a line number, so they are made only once the
        // graph exists. Both start checked, which means both lines are drawn.
        CXSurface* pToggleFace = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnTog2.bmp") : nullptr;
        const struct {
            uint32_t dwID;
            int x, nLine;
        } toggles[] = {{ID_BALANCE_LINE, 8, LINE_BALANCE}, {ID_WORK_LINE, 98, LINE_WORK}};
        for (const auto& toggle : toggles)
            if (auto* pButton = static_cast<CXButton*>(
                    AddControlXYWH(XCONTROL_BUTTON, toggle.x, Height() - 32, 84, 26, toggle.dwID, nullptr))) {
                pButton->m_hFont = g_hSmallFont;
                pButton->SetToggleTextID(pToggleFace, 0, pGraph, toggle.nLine, 0);
                pButton->SetChecked(1);
            }
    }
    // The order counts: the preview has to be ready before ShowPage, whose UpdateCost rebuilds it,
    // and the scan has to choose m_nPage before that page is shown.
    SetUpPreview();
    ScanArea(true, true);
    m_bFilling = false;
    ShowPage(m_nPage);
    return true;
}

void CPopupGroundDevelopment::OnDestroy()
{
    // However the popup closes (Escape too), no unwanted work stays behind:
    // the wanted mark is not kept in a saved game.
    DropUnconfirmed();
    ReleasePreview();
    FreeArea();
    CGamePopup::OnDestroy();
}

void CPopupGroundDevelopment::OnPaint()
{
    // The preview goes on after the base class has painted, so it ends up on top of the panel.
    CGamePopup::OnPaint();
    if (m_nPage != PAGE_SCHEDULE)
        DrawPreview();
}

void CPopupGroundDevelopment::ShowPage(int nPage)
{
    // Rebuilds a page from scratch and is also the general refresh after work is booked, dropped
    // or moved. Everything is hidden and the background redrawn first, so that nothing of the page
    // before remains; then the boxes are filled, then the page's batch is turned on.
    m_nPage = nPage;
    ShowAllControls(false);
    ConstructScreen();
    RestoreBackground(0, 0, Width(), Height());
    m_bFilling = true;
    if (CXListBox* pList = ScheduleList()) {
        // The list sits lower on the building pages, higher on the schedule page.
        const int nTop = nPage == PAGE_SCHEDULE ? kScheduleListTop : 310;
        const int nBottom = nPage == PAGE_SCHEDULE ? kScheduleListBottom : 396;
        // Columns are laid out again because the list's height differs: 260 - 126 = 134 on the
        // schedule page against 396 - 310 = 86 on the others.
        pList->SetUpColumns(8, nTop, Width() - 8, nBottom, kScheduleColumns, false, false, nBottom - nTop, false);
        pList->SetAutoRedraw(true);
    }
    // The size and option boxes stand elsewhere on the facility and feature pages.
    const auto place = [](CXComboBox* pBox, int x, int y, int nWidth, int nDropHeight) {
        if (!pBox)
            return;
        // The drop-down rectangle is kept apart from the box itself and has to be moved with it,
        // or the open list would appear at the old place.
        pBox->Move(x, y, nWidth, pBox->Height(), false);
        pBox->m_rcDropDown = {x, y, x + nWidth, y + nDropHeight};
    };
    if (nPage == PAGE_FACILITY)
        place(Box(ID_SIZE), 90, kTabStrip + 98, 60, 64);
    else
        place(Box(ID_SIZE), 280, kTabStrip + 64, 60, 64);
    if (nPage == PAGE_FEATURE)
        place(Box(ID_OPTION), 90, kTabStrip + 98, 100, 48);
    else
        place(Box(ID_OPTION), 90, kTabStrip + 132, 100, 48);
    switch (nPage) {
    case PAGE_STAND: FillStandPage(); break;
    case PAGE_FACILITY: FillFacilityPage(); break;
    case PAGE_FEATURE: FillFeaturePage(); break;
    default: break;
    }
    // Done before UpdateButtons below, which asks for the selected schedule and so needs rows that
    // match the ground as it is now.
    FillScheduleList();
    EnableBatch(kBatches[nPage], true);
    // Enable is passed true for a page that is not on offer or already shown, and false for one
    // that can be opened. The arrow buttons below follow the same sense: true when the ground may
    // not be changed.
    for (uint32_t i = 0; i < 4; ++i)
        if (auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_STAND_PAGE + i)))
            pButton->Enable(!(m_nPages & (1u << i)) || static_cast<int>(i) == nPage);
    if (nPage == PAGE_SCHEDULE) {
        FillStartDates();
        UpdateGraph();
    }
    // Only the owner's own ground takes changes: elsewhere the choices only show.
    const bool bEditable = IsOwnGround();
    for (uint32_t dwID : {ID_CHOICE, ID_STAND_KIND, ID_SIZE, ID_OPTION, ID_ROOF})
        if (CXComboBox* pBox = Box(dwID); pBox && pBox->m_bVisible) {
            pBox->m_bNoDropDown = bEditable ? 0 : 1;
            if (CXButton* pArrow = pBox->ArrowButton())
                pArrow->Enable(!bEditable);
        }
    for (uint32_t dwID : kPartEdits)
        if (CXEdit* pEdit = Edit(dwID))
            pEdit->m_bNotify = 1;
    // Filling is over before the figures are worked out. UpdatePartRanges sets and restores the
    // flag for itself, so its own writes to the edits cause no extra pricing.
    m_bFilling = false;
    // On an empty site the part counts start at the stand's minimum; where something stands or is
    // planned, its counts are kept and only pulled into range.
    if (nPage == PAGE_STAND)
        UpdatePartRanges(!(m_nAreaFlags & (AREA_COMPONENT | AREA_SCHEDULE)));
    UpdateCost();
    UpdateButtons();
}

void CPopupGroundDevelopment::FillStandPage()
{
    CXComboBox* pPosition = Box(ID_CHOICE);
    CXComboBox* pKind = Box(ID_STAND_KIND);
    CXComboBox* pOption = Box(ID_OPTION);
    CXComboBox* pRoof = Box(ID_ROOF);
    if (!pPosition || !pKind || !pOption || !pRoof)
        return;
    for (CXComboBox* pBox : {pPosition, pKind, pOption, pRoof})
        pBox->ResetContent();
    for (int i = 0; i < kPositions; ++i)
        popup_look::AddRow(pPosition, kPositionSet, i, static_cast<uint32_t>(i));
    for (int i = 0; i < kStandKinds; ++i)
        popup_look::AddRow(pKind, kStandKindSet, i, static_cast<uint32_t>(i));
    for (int i = 0; i < 3; ++i)
        popup_look::AddRow(pOption, kStandardSet, i, static_cast<uint32_t>(i));
    for (int i = 0; i < kRoofs; ++i)
        popup_look::AddRow(pRoof, kRoofSet, i, static_cast<uint32_t>(i));
    // The place of the stand or planned stand in hand, else the first.
    int nPosition = 0;
    // What is in hand has to be read before DoUpdateStadiumDisplay at the end, which empties the
    // list and fills it anew from the selected position. A planned build goes before a standing
    // component.
    const CComponentScheduleDatabase* pBuild = FindScheduleInList(1);
    const CComponentDatabase* pComponent = FindComponentInLinkedList();
    const uint8_t* pData = pBuild ? pBuild->GetComponentData() : pComponent ? pComponent->GetSpecificData() : nullptr;
    if (pData && ((pBuild && pBuild->GetComponentMainType() == COMPONENT_STAND) ||
                  (pComponent && pComponent->IsStand())))
        nPosition = pData[STAND_SIDE] % kPositions;
    // First rows as a start for an empty site; when there is a stand or a plan at the position,
    // DoUpdateStadiumDisplay replaces them.
    for (CXComboBox* pBox : {pKind, pOption, pRoof})
        pBox->SetCurSel(0);
    pPosition->SetCurSel(nPosition);
    FillSizes();
    DoUpdateStadiumDisplay();
}

void CPopupGroundDevelopment::FillSizes()
{
    CXComboBox* pSize = Box(ID_SIZE);
    if (!pSize)
        return;
    // The size is remembered by value, not by row, since the rows may differ after a change of
    // kind. If the old size no longer exists, the first row is taken.
    const uint32_t dwKept = popup_look::SelectedValue(pSize, 0);
    pSize->ResetContent();
    if (m_nPage == PAGE_STAND) {
        // The sizes the tables hold for the kind, named from the largest
        // down: the two- and three-tier stands come in the larger two only.
        const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_STAND_KIND), 0));
        const int nPosition = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), 0));
        std::vector<int> sizes;
        if (const CDatabaseHandler* pDatabase = GetLoadedDatabase())
            for (int nSize = 0; nSize < kStandSizes; ++nSize)
                if (pDatabase->GetStandTableRecord(nPosition, nKind, nSize, 0))
                    sizes.push_back(nSize);
        // With two sizes the first name is 3 - 2 = 1, so they get names 1 and 2, the larger ones.
        // With more than three, the first name is 0 and the surplus sizes share the last name. The
        // row value is the table's size index, whatever the name.
        const int nFirstItem = std::max(0, kSizeNames - static_cast<int>(sizes.size()));
        for (size_t i = 0; i < sizes.size(); ++i)
            popup_look::AddRow(pSize, kSizeSet, std::min(kSizeNames - 1, nFirstItem + static_cast<int>(i)),
                               static_cast<uint32_t>(sizes[i]));
    } else {
        const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), kFirstFacility));
        const CComponentScheduleDatabase* pBuild = FindScheduleInList(1);
        const CComponentDatabase* pComponent = FindComponentInLinkedList();
        const uint8_t* pData = pBuild ? pBuild->GetComponentData() : pComponent ? pComponent->GetSpecificData()
                                                                                : nullptr;
        for (int nSize = 0; nSize < 3; ++nSize) {
            if (!CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(nKind, nSize))
                continue;
            // For something standing or planned only its own size is listed. The byte called
            // FACILITY_KIND holds the size, as BuildFacility writes it there.
            if (pData && pData[FACILITY_KIND] != nSize)
                continue;
            popup_look::AddRow(pSize, kSizeSet, nSize, static_cast<uint32_t>(nSize));
        }
    }
    if (!popup_look::SelectValue(pSize, dwKept) && pSize->GetCount() > 0)
        pSize->SetCurSel(0);
    pSize->Redraw();
}

void CPopupGroundDevelopment::FillFacilityPage()
{
    CXComboBox* pKind = Box(ID_CHOICE);
    if (!pKind)
        return;
    pKind->ResetContent();
    const CComponentScheduleDatabase* pBuild = FindScheduleInList(1);
    const CComponentDatabase* pComponent = FindComponentInLinkedList();
    // With a facility or its plan in hand the box holds that one kind; with nothing in hand -1
    // lets through the eight kinds from 4 to 11.
    const int nInHand = pBuild ? pBuild->GetComponentSubType() : pComponent ? pComponent->GetSubType() : -1;
    for (int nKind = kFirstFacility; nKind <= kLastFacility; ++nKind)
        if (nInHand < 0 || nInHand == nKind)
            popup_look::AddRow(pKind, kFacilitySet, nKind - kFirstFacility, static_cast<uint32_t>(nKind));
    if (pKind->GetCount() > 0)
        pKind->SetCurSel(0);
    FillSizes();
}

void CPopupGroundDevelopment::FillFeaturePage()
{
    CXComboBox* pKind = Box(ID_CHOICE);
    if (!pKind)
        return;
    pKind->ResetContent();
    for (int nKind = kFirstFeature; nKind <= kLastFeature; ++nKind)
        popup_look::AddRow(pKind, kFeatureSet, nKind - kFirstFeature, static_cast<uint32_t>(nKind));
    // Rows are added in kind order, so the row is the sub type less 12: sub type 14 selects row 2.
    // The clamp below guards against a sub type outside the feature range.
    int nRow = 0;
    const CComponentScheduleDatabase* pBuild = FindScheduleInList(1);
    const CComponentDatabase* pComponent = FindComponentInLinkedList();
    if (pBuild && pBuild->GetComponentMainType() == COMPONENT_PITCH_ITEM)
        nRow = pBuild->GetComponentSubType() - kFirstFeature;
    else if (pComponent && pComponent->GetMainType() == COMPONENT_PITCH_ITEM)
        nRow = pComponent->GetSubType() - kFirstFeature;
    pKind->SetCurSel(std::clamp(nRow, 0, kLastFeature - kFirstFeature));
    // The box has to be set first: SelectFeature puts in hand whatever exists of the selected
    // kind, and FillFeatureOptions then reads its option from there.
    SelectFeature();
    FillFeatureOptions();
}

void CPopupGroundDevelopment::FillFeatureOptions()
{
    CXComboBox* pOption = Box(ID_OPTION);
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pOption || !pDatabase)
        return;
    // The kind is used as an index into kFeatureOptionSets after subtracting 12, so the box has to
    // hold values from 12 to 16 and nothing else.
    const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), kFirstFeature));
    pOption->ResetContent();
    // Row values are the option numbers themselves. An option the tables do not have for this kind
    // is skipped, so row and option number may differ.
    for (int nOption = 0; nOption < 4; ++nOption)
        if (pDatabase->GetExtraFacilityTableRecord(nKind, nOption))
            popup_look::AddRow(pOption, kFeatureOptionSets[nKind - kFirstFeature], nOption,
                               static_cast<uint32_t>(nOption));
    // The option built or planned, else the first one.
    int nOption = 0;
    // Planned work goes before what is built, so reopening the page shows the option that was
    // ordered last. A feature's option is the first byte of its data.
    if (const CComponentScheduleDatabase* pSchedule = FindScheduleInList(3))
        nOption = pSchedule->GetComponentData()[0];
    else if (const CComponentDatabase* pComponent = FindComponentInLinkedList())
        nOption = pComponent->GetSpecificData()[0];
    if (!popup_look::SelectValue(pOption, static_cast<uint32_t>(nOption)) && pOption->GetCount() > 0)
        pOption->SetCurSel(0);
    pOption->Redraw();
}

void CPopupGroundDevelopment::SelectFeature()
{
    // Features are found by kind and not by a place on the plan, so the list is put together by
    // hand: at most one finished component and one schedule that is still open, followed by a scan
    // to bring the flags into line.
    FreeArea();
    const CGroundDatabase* pGround = Ground();
    const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), kFirstFeature));
    if (pGround) {
        for (const CComponentDatabase* p : pGround->GetComponents().Items<CComponentDatabase>())
            if (p->IsFinished() && p->GetMainType() == COMPONENT_PITCH_ITEM && p->GetSubType() == nKind) {
                m_lstArea.AddTail(new CGroundDatabase::AREACLASH{CGroundDatabase::CLASH_COMPONENT, p});
                break;
            }
        const CDate today = Today();
        for (const CComponentScheduleDatabase* p : pGround->GetSchedules().Items<CComponentScheduleDatabase>())
            if (!p->HasDurationElapsed(today) && p->GetComponentMainType() == COMPONENT_PITCH_ITEM &&
                p->GetComponentSubType() == nKind) {
                m_lstArea.AddTail(new CGroundDatabase::AREACLASH{CGroundDatabase::CLASH_SCHEDULE, p});
                break;
            }
    }
    ScanArea(false, false);
}

void CPopupGroundDevelopment::DoUpdateStadiumDisplay()
{
    // Puts the stand at the selected position in hand and sets the boxes and edits to match it.
    // When nothing stands or is planned there the controls keep their values, so a choice already
    // made carries over to an empty site.
    FreeArea();
    const int nPosition = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), 0));
    int nX = 0, nY = 0;
    if (CStadiumTables::GetStadiumPositionCell(nPosition, nX, nY))
        GetComponentAt(nX, nY);
    ScanArea(false, false);
    const CComponentDatabase* pStand = nullptr;
    const CComponentScheduleDatabase* pLast = nullptr;
    for (LPXLISTNODE pNode = m_lstArea.GetHead(); pNode; pNode = pNode->pNext) {
        const auto* pRecord = static_cast<const CGroundDatabase::AREACLASH*>(pNode->pData);
        if (pRecord->nKind == CGroundDatabase::CLASH_COMPONENT) {
            if (pStand)
                DebugLog(1, "[CPopupGroundDevelopment::DoUpdateStadiumDisplay] Found two stadiums at the same "
                            "position!");
            pStand = static_cast<const CComponentDatabase*>(pRecord->pItem);
        } else if (pRecord->nKind == CGroundDatabase::CLASH_SCHEDULE) {
            pLast = static_cast<const CComponentScheduleDatabase*>(pRecord->pItem);
            // A build whose stand has not turned up in the list yet supplies its planned
            // component, so the rest can treat both cases alike.
            if (pLast->GetKind() == SCHEDULE_BUILD && !pStand)
                pStand = pLast->GetComponent();
        }
    }
    if (!pStand && !pLast)
        return;
    int nKind = pStand ? pStand->GetSubType() : 0;
    const uint8_t* pData = pStand ? pStand->GetSpecificData() : nullptr;
    // What has been ordered replaces what stands: kind and data come from the build or
    // improvement. When the last schedule is a demolition, the stand's own data stay in use.
    if (pLast && (pLast->GetKind() == SCHEDULE_BUILD || pLast->GetKind() == SCHEDULE_IMPROVE)) {
        pData = pLast->GetComponentData();
        nKind = pLast->GetComponentSubType();
    }
    if (!pData)
        return;
    const STANDCHOICE c = StandChoiceOf(nKind, pData);
    // The old value is put back at the end instead of plain false, because this also runs while
    // ShowPage or OnSelChange has the flag set.
    const bool bFilling = m_bFilling;
    m_bFilling = true;
    popup_look::SelectValue(Box(ID_STAND_KIND), static_cast<uint32_t>(c.nKind));
    popup_look::SelectValue(Box(ID_OPTION), static_cast<uint32_t>(c.nOption));
    // The size rows depend on the kind, so they are made between selecting the kind and selecting
    // the size; the other way round the size might not be in the box.
    FillSizes();
    popup_look::SelectValue(Box(ID_SIZE), static_cast<uint32_t>(c.nSize));
    popup_look::SelectValue(Box(ID_ROOF), static_cast<uint32_t>(c.nRoof));
    for (int i = 0; i < 3; ++i)
        if (CXEdit* pEdit = Edit(kPartEdits[i]))
            pEdit->SetText("%d", c.anParts[i]);
    m_bFilling = bFilling;
}

CPopupGroundDevelopment::STANDCHOICE CPopupGroundDevelopment::CurrentStandChoice() const
{
    STANDCHOICE c;
    c.nPosition = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), 0));
    c.nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_STAND_KIND), 0));
    c.nSize = static_cast<int>(popup_look::SelectedValue(Box(ID_SIZE), 0));
    c.nOption = static_cast<int>(popup_look::SelectedValue(Box(ID_OPTION), 0));
    c.nRoof = static_cast<int>(popup_look::SelectedValue(Box(ID_ROOF), 0));
    for (int i = 0; i < 3; ++i) {
        const CXEdit* pEdit = Edit(kPartEdits[i]);
        // Typed numbers are held to 0 to 100 here, which also lets them fit the single bytes
        // BuildStand stores them in. An edit that is missing counts as 0.
        c.anParts[i] = pEdit ? std::clamp(pEdit->ReadNumber(), 0, 100) : 0;
    }
    return c;
}

// ---- figures shown ----

void CPopupGroundDevelopment::ShowFigures(const FIGURES& f, bool bCapacity, int nOldCapacity)
{
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_COST)), static_cast<double>(f.nCost), MONEY_AS_STORED);
    if (auto* pWeeks = dynamic_cast<CXStatic*>(FindControl(ID_WEEKS)))
        pWeeks->SetText("%d", f.nWeeks);
    // Upkeep is kept by the month and shown for a year: 2,500 a month appears as 30,000.
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_MAINTENANCE)), static_cast<double>(f.nMonthlyMaintenance * 12),
                 MONEY_AS_STORED);
    if (!bCapacity)
        return;
    if (auto* pOld = dynamic_cast<CXStatic*>(FindControl(ID_OLD_CAPACITY)))
        pOld->SetText("%s", FormatThousands(nOldCapacity));
    if (auto* pNew = dynamic_cast<CXStatic*>(FindControl(ID_NEW_CAPACITY)))
        pNew->SetText("%s", FormatThousands(f.nCapacity));
}

void CPopupGroundDevelopment::UpdateCost()
{
    // The three row pointers are cleared first, so that those left set belong to the page now
    // priced. The page's own update runs before the preview is rebuilt, and the schedule page
    // leaves without touching the preview.
    m_pStandRow = nullptr;
    m_pRoofRow = nullptr;
    m_pFacilityRow = nullptr;
    switch (m_nPage) {
    case PAGE_STAND: UpdateStandCost(); break;
    case PAGE_FACILITY: UpdateFacilityCost(); break;
    case PAGE_FEATURE: UpdateFeatureCost(); break;
    default: return;
    }
    RebuildPreview();
}

void CPopupGroundDevelopment::UpdateStandCost()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    const STANDCHOICE c = CurrentStandChoice();
    m_pStandRow = pDatabase->GetStandTableRecord(c.nPosition, c.nKind, c.nSize, c.nOption);
    m_pRoofRow = c.nRoof ? pDatabase->GetStandAdjustmentTableRecord(c.nPosition, c.nKind, c.nSize, c.nRoof - 1)
                         : nullptr;
    const CComponentDatabase* pStand = FindComponentInLinkedList();
    // With a stand in hand the price is that of changing it and the old capacity is its present
    // seats. Otherwise the whole stand is priced and the old capacity is 0.
    if (pStand && pStand->IsStand()) {
        const STANDCHOICE from = StandChoiceOf(pStand->GetSubType(), pStand->GetSpecificData());
        ShowFigures(StandImprovementFigures(*pDatabase, from, c), true, pStand->GetStandSeats());
    } else {
        ShowFigures(NewStandFigures(*pDatabase, c), true, 0);
    }
}

void CPopupGroundDevelopment::UpdatePartRanges(bool bFresh)
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    const STANDCHOICE c = CurrentStandChoice();
    const bool bFilling = m_bFilling;
    m_bFilling = true;
    for (int nPart = 0; nPart < 3; ++nPart) {
        CXEdit* pEdit = Edit(kPartEdits[nPart]);
        if (!pEdit)
            continue;
        const STANDPARTTABLERECORD* pRow = pDatabase->GetStandPartTableRecord(c.nPosition, c.nKind, c.nSize, nPart);
        // A part the chosen stand does not have gets the range 0 to 0, which forces its count to 0
        // and keeps a leftover number from being priced.
        const int nMinimum = pRow ? pRow->byMinimumCount : 0, nMaximum = pRow ? pRow->byMaximumCount : 0;
        pEdit->SetNumericRange(true, nMinimum, nMaximum);
        // With a range of 2 to 10, a count of 14 becomes 10 and one of 6 stays, while a fresh site
        // starts at 2. The text is rewritten only when the number changes or the site is fresh.
        const int nValue = bFresh ? nMinimum : std::clamp(c.anParts[nPart], nMinimum, nMaximum);
        if (bFresh || nValue != c.anParts[nPart])
            pEdit->SetText("%d", nValue);
    }
    m_bFilling = bFilling;
}

void CPopupGroundDevelopment::UpdateFacilityCost()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), kFirstFacility));
    const int nSize = static_cast<int>(popup_look::SelectedValue(Box(ID_SIZE), 0));
    m_pFacilityRow = pDatabase->GetFacilityTableRecord(nKind, nSize);
    ShowFigures(RowFigures(m_pFacilityRow), false, 0);
}

void CPopupGroundDevelopment::UpdateFeatureCost()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), kFirstFeature));
    const int nOption = static_cast<int>(popup_look::SelectedValue(Box(ID_OPTION), 0));
    m_pFacilityRow = pDatabase->GetExtraFacilityTableRecord(nKind, nOption);
    FIGURES f = RowFigures(m_pFacilityRow);
    // With the feature already built only the difference is charged: 80,000 less 50,000 is 30,000,
    // and the weeks are reduced likewise but not below kMinimumWeeks. Upkeep stays that of the new
    // option. An equal or cheaper option shows no cost and no time.
    if (const CComponentDatabase* pBuilt = FindComponentInLinkedList()) {
        if (const FACILITYTABLERECORD* pOld =
                pDatabase->GetExtraFacilityTableRecord(pBuilt->GetSubType(), pBuilt->GetSpecificData()[0])) {
            f.nCost -= pOld->dwCost;
            f.nWeeks -= static_cast<int>(pOld->dwBuildWeeks);
        }
        if (f.nCost <= 0) {
            f.nCost = 0;
            f.nWeeks = 0;
        } else {
            f.nWeeks = std::max(kMinimumWeeks, f.nWeeks);
        }
    }
    ShowFigures(f, false, 0);
}

void CPopupGroundDevelopment::UpdateButtons()
{
    const bool bEditable = IsOwnGround();
    const CDate today = Today();
    bool bBuild = false, bDemolish = false;
    if (bEditable && m_nPage != PAGE_SCHEDULE) {
        const bool bComponent = m_nAreaFlags & AREA_COMPONENT;
        const bool bSchedule = m_nAreaFlags & AREA_SCHEDULE;
        if (m_nPage == PAGE_FACILITY) {
            const CComponentScheduleDatabase* pBuild = FindScheduleInList(1);
            // A facility is not altered once it stands or is planned, so building needs an empty
            // place.
            bBuild = !bComponent && !bSchedule;
            bDemolish = (pBuild && pBuild->IsDue(today) && !(m_nAreaFlags & AREA_DEMOLISH)) ||
                        (bComponent && !bSchedule);
        } else {
            const CComponentScheduleDatabase* pWork = FindScheduleInList(3);
            // Stands and features can be improved, so building stays open with a component in
            // hand. An order can also still be changed, but only until its work is due; a
            // demolition closes it.
            bBuild = !bSchedule || (pWork && !pWork->IsDue(today));
            bDemolish = bComponent && !(m_nAreaFlags & AREA_DEMOLISH);
        }
    }
    const CComponentScheduleDatabase* pSelected = SelectedSchedule();
    // Work can be cancelled up to and including its start day, since only a start before today
    // counts as begun. The same test guards CancelSelectedSchedule.
    const bool bCancel =
        bEditable && m_nPage != PAGE_SCHEDULE && pSelected && !(pSelected->GetStartDate() < today);
    const struct {
        uint32_t dwID;
        bool bShow;
    } buttons[] = {{ID_BUILD, bBuild}, {ID_CANCEL_WORK, bCancel}, {ID_DEMOLISH, bDemolish}};
    for (const auto& b : buttons)
        if (CXControl* pButton = FindControl(b.dwID))
            pButton->Show(b.bShow, true);
    if (CXComboBox* pDate = Box(ID_START_DATE)) {
        // The date box is for work chosen on the schedule page that has not begun; pitch items are
        // left out and keep the date they were ordered with.
        const bool bMovable = bEditable && m_nPage == PAGE_SCHEDULE && pSelected &&
                              pSelected->GetComponentMainType() != COMPONENT_PITCH_ITEM &&
                              !(pSelected->GetStartDate() < today);
        pDate->Show(bMovable, true);
    }
}

// ---- the schedule list ----

void CPopupGroundDevelopment::FillScheduleList()
{
    CXListBox* pList = ScheduleList();
    const CGroundDatabase* pGround = Ground();
    if (!pList)
        return;
    pList->ResetContent();
    if (!pGround)
        return;
    const CDate today = Today();
    int nIndex = -1;
    for (const CComponentScheduleDatabase* p : pGround->GetSchedules().Items<CComponentScheduleDatabase>()) {
        // Counted before the finished ones are skipped, so the number is the place in the ground's
        // own list. If the first of three is finished, the two rows shown carry 1 and 2, which is
        // what SelectedSchedule walks by.
        ++nIndex;
        if (p->HasDurationElapsed(today))
            continue;
        const uint8_t* pData = p->GetAssociatedComponentSpecificData();
        char szName[96] = {};
        const int nMainType = p->GetComponentMainType();
        if (nMainType == COMPONENT_STAND && pData)
            std::snprintf(szName, sizeof szName, "%s %s", GetTableTextOrEmpty(kPositionSet, pData[STAND_SIDE]),
                          GetTableTextOrEmpty(kStandKindSet, p->GetComponentSubType()));
        else if (nMainType == COMPONENT_FACILITY)
            std::snprintf(szName, sizeof szName, "%s",
                          GetTableTextOrEmpty(kFacilitySet, p->GetComponentSubType() - kFirstFacility));
        else
            std::snprintf(szName, sizeof szName, "%s",
                          GetTableTextOrEmpty(kFeatureSet, p->GetComponentSubType() - kFirstFeature));
        // Item of the action text: 1 for a build that is due, 2 for one still to come, 3 for an
        // improvement, and 4 for what remains, a demolition.
        int nAction = 4;
        if (p->GetKind() == SCHEDULE_BUILD)
            nAction = p->IsDue(today) ? 1 : 2;
        else if (p->GetKind() == SCHEDULE_IMPROVE)
            nAction = 3;
        const int nDays = std::max(0, today.DaysBetween(p->GetStartDate()));
        const int nSpan = p->GetDuration() * 7;
        // Durations are in weeks: 14 days into 8 weeks is 14 * 100 / 56 = 25 per cent. The cap
        // covers work past its span, and a span of 0 counts as done, which avoids dividing by
        // zero.
        const int nPercent = nSpan > 0 ? std::min(100, nDays * 100 / nSpan) : 100;
        const std::string start = FormatDate(p->GetStartDate());
        const std::string initial = FormatMoney(p->GetComponentInitialCost(), 0, 0, MONEY_AS_STORED, 0, 1);
        const std::string monthly = FormatMoney(p->GetComponentMonthlyCost(), 0, 0, MONEY_AS_STORED, 0, 1);
        const std::string final = FormatMoney(p->GetExtraCost(), 0, 0, MONEY_AS_STORED, 0, 1);
        const std::string total =
            FormatMoney(static_cast<double>(CGroundDatabase::GetScheduleCost(*p)), 0, 0, MONEY_AS_STORED, 0, 1);
        const std::string upkeep =
            FormatMoney(static_cast<double>(p->GetComponentMaintenanceCost()) * 12, 0, 0, MONEY_AS_STORED, 0, 1);
        // Ten fields parted by tabs, one for each entry of kScheduleColumns. The last is the
        // confirmation mark: item 0 when the work is active, item 1 when not.
        const int nRow = pList->AddString(kRowColour, "%s\t%s\t%s\t%d\t%s\t%s\t%s\t%s\t%s\t%s", szName,
                                          GetTableTextOrEmpty(kActionSet, nAction), start.c_str(), nPercent,
                                          initial.c_str(), monthly.c_str(), final.c_str(), total.c_str(),
                                          upkeep.c_str(), GetTableTextOrEmpty(kMarkSet, p->IsActive() ? 0 : 1));
        pList->SetItemData(nRow, static_cast<uint32_t>(nIndex));
    }
    pList->Redraw();
}

CComponentScheduleDatabase* CPopupGroundDevelopment::SelectedSchedule() const
{
    const CXListBox* pList = ScheduleList();
    const CGroundDatabase* pGround = Ground();
    const int nRow = pList ? pList->GetSelection() : -1;
    if (!pGround || nRow < 0 || nRow >= pList->GetCount())
        return nullptr;
    // The row carries a place in the ground's list, not a pointer, so the list box has to be
    // refilled after schedules are added or removed, or a row would lead to another schedule.
    const int64_t nIndex = pList->GetItemData(nRow);
    LPXLISTNODE pNode = pGround->GetSchedules().GetHead();
    for (int64_t i = 0; pNode && i < nIndex; ++i)
        pNode = pNode->pNext;
    return pNode ? static_cast<CComponentScheduleDatabase*>(pNode->pData) : nullptr;
}

void CPopupGroundDevelopment::FillStartDates()
{
    CXComboBox* pDate = Box(ID_START_DATE);
    if (!pDate)
        return;
    pDate->ResetContent();
    // The earliest choice is kNoticeDays from today and the next ones follow a week apart; the
    // second argument of CDate is used as a number of days to add.
    const CDate first(Today().GetValue(), kNoticeDays);
    for (int i = 0; i < kStartDates; ++i) {
        const CDate day(first.GetValue(), 7 * i);
        popup_look::AddTextRow(pDate, FormatDate(day), day.GetValue());
    }
    // Rows hold the date's value, so the present start is found only if it is one of the dates
    // offered.
    if (const CComponentScheduleDatabase* pSelected = SelectedSchedule())
        popup_look::SelectValue(pDate, pSelected->GetStartDate().GetValue());
}

void CPopupGroundDevelopment::ToggleConfirmed(int nRow)
{
    CComponentScheduleDatabase* pSchedule = SelectedSchedule();
    // Work that began before today can no longer be unconfirmed, and neither can that on a ground
    // the user does not own.
    if (!pSchedule || !IsOwnGround() || pSchedule->GetStartDate() < Today())
        return;
    pSchedule->SetActive(!pSchedule->IsActive());
    if (CXListBox* pList = ScheduleList()) {
        // Only the one cell is rewritten instead of refilling the list, so the row stays selected.
        // The graph has to follow, since it counts active work only.
        pList->SetColumnText(nRow, kConfirmedColumn, GetTableTextOrEmpty(kMarkSet, pSchedule->IsActive() ? 0 : 1));
        pList->RedrawRow(nRow, true);
    }
    UpdateGraph();
}

std::vector<int64_t> CPopupGroundDevelopment::BalancesAfterWork(const std::vector<int32_t>& balances,
                                                                const CGroundDatabase& ground, const CDate& today)
{
    std::vector<int64_t> line;
    if (balances.empty())
        return line;
    // Turns a date into a running month number, so that spans across a new year compare correctly:
    // December 2001 is 2001 * 12 + 11 = 24023 and January 2002 is 24024.
    const auto monthIndex = [](const CDate& d) { return d.GetYear() * 12 + d.GetMonth() - 1; };
    const int nFirst = monthIndex(today);
    // The first balance is the current month's and is taken as it is; payments are taken off from
    // the next month on.
    line.push_back(balances[0]);
    for (size_t i = 1; i < balances.size(); ++i) {
        const int nMonth = nFirst + static_cast<int>(i);
        int64_t nPaid = 0;
        for (const CComponentScheduleDatabase* p : ground.GetSchedules().Items<CComponentScheduleDatabase>()) {
            if (!p->IsActive() || p->HasDurationElapsed(today))
                continue;
            const int nStart = monthIndex(p->GetStartDate()), nEnd = monthIndex(p->GetEndDate());
            // The first payment falls in the start month, the monthly one from start to end month
            // inclusive, the last one in the end month and upkeep after that. A demolition has
            // only its last payment.
            if (nMonth == nStart)
                nPaid += p->GetKind() == SCHEDULE_DEMOLISH ? 0 : p->GetComponentInitialCost();
            if (nMonth >= nStart && nMonth <= nEnd && p->GetKind() != SCHEDULE_DEMOLISH)
                nPaid += p->GetComponentMonthlyCost();
            if (nMonth == nEnd)
                nPaid += p->GetExtraCost();
            if (nMonth > nEnd && p->GetKind() != SCHEDULE_DEMOLISH)
                nPaid += p->GetComponentMaintenanceCost();
        }
        // The projected change is added to the line's own last value, so earlier payments carry
        // on. Balances 1,000, 900, 800 with 150 paid in each of the two later months give 1,000,
        // then 1,000 - 100 - 150 = 750, then 750 - 100 - 150 = 500.
        line.push_back(line.back() + balances[i] - balances[i - 1] - nPaid);
    }
    return line;
}

void CPopupGroundDevelopment::UpdateGraph()
{
    auto* pGraph = dynamic_cast<CXGraph*>(FindControl(ID_GRAPH));
    const CSaveGame* pHuman = popup_look::CurrentHuman();
    const CGroundDatabase* pGround = Ground();
    if (!pGraph || !pHuman || !pGround || m_nPage != PAGE_SCHEDULE)
        return;
    // The old drawing is wiped from the window and the old values from the graph before anything
    // is added; otherwise values would pile up with each click on a confirmation mark.
    RestoreBackground(pGraph->m_nLeft, pGraph->m_nTop, pGraph->Width(), pGraph->Height());
    pGraph->Clear();
    pGraph->SetUp(GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION | GRAPH_LEFT_CURRENCY | GRAPH_LEFT_ZERO_LINE,
                  kAxisColour, kAxisColour, 0.0, kAxisColour, 0);
    const std::vector<int32_t> balances =
        CFinanceMonthFile::ReadProjectedBalances(pHuman->GetProjectedFinanceFileName());
    const CDate today = Today();
    const std::vector<int64_t> work = BalancesAfterWork(balances, *pGround, today);
    // The axis is given at least two points even when there are no balances or only one.
    const int nPoints = std::max(2, static_cast<int>(balances.size()));
    pGraph->SetXAxis(nPoints, 1, 0, nPoints);
    pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_BALANCE, 2, kBalanceColour, GRAPH_LINE, true, false, 0.0, 0);
    pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_WORK, 2, kWorkColour, GRAPH_LINE, true, false, 0.0, 0);
    // Month names wrap at the year's end: starting in November, the third label is (11 - 1 + 2) %
    // 12 = 0, January.
    for (int i = 0; i < kGraphMonths && i < nPoints; ++i)
        pGraph->SetItemLabel(i, GetTableTextOrEmpty(kShortMonthSet, (today.GetMonth() - 1 + i) % 12));
    double dLowest = 0.0, dHighest = 0.0;
    bool bFirst = true;
    auto add = [&](int nLine, double dValue) {
        pGraph->AddValue(nLine, dValue);
        // The first value sets both ends of the range. Starting from 0 instead would stretch the
        // scale whenever all balances lie far from it.
        dLowest = bFirst ? dValue : std::min(dLowest, dValue);
        dHighest = bFirst ? dValue : std::max(dHighest, dValue);
        bFirst = false;
    };
    for (size_t i = 0; i < balances.size(); ++i) {
        add(LINE_BALANCE, balances[i]);
        add(LINE_WORK, static_cast<double>(work[i]));
    }
    // The top is kept at least 1 above the bottom, so that a flat line or no values at all still
    // gives a range with some height.
    pGraph->SetYRange(static_cast<int>(dLowest), static_cast<int>(std::max(dHighest, dLowest + 1.0)), 0, 100, false,
                      true, false);
    for (const auto& [dwToggle, nLine] : {std::pair{ID_BALANCE_LINE, LINE_BALANCE}, {ID_WORK_LINE, LINE_WORK}}) {
        // Reads the toggles again after the graph was cleared, so a line the user has switched off
        // stays off. A missing toggle leaves its line visible.
        const auto* pToggle = dynamic_cast<CXButton*>(FindControl(dwToggle));
        pGraph->SetSeriesHidden(nLine, pToggle && !pToggle->m_bChecked);
    }
    pGraph->Draw();
    pGraph->Show(true, true);
}

void CPopupGroundDevelopment::DropUnconfirmed()
{
    CGroundDatabase* pGround = Ground();
    if (!pGround)
        return;
    // The records in hand may point at schedules about to be removed, so they go first.
    FreeArea();
    // The unwanted schedules are gathered before any is removed, because removing changes the list
    // being walked.
    std::vector<CComponentScheduleDatabase*> unwanted;
    for (CComponentScheduleDatabase* p : pGround->GetSchedules().Items<CComponentScheduleDatabase>())
        if (!p->IsActive())
            unwanted.push_back(p);
    for (CComponentScheduleDatabase* p : unwanted)
        pGround->RemoveComponentSchedule(p);
}

// ---- building ----

CComponentScheduleDatabase* CPopupGroundDevelopment::Rebook(CComponentScheduleDatabase* pSchedule)
{
    CGroundDatabase* pGround = Ground();
    if (!pGround || !pSchedule)
        return pSchedule;
    // The booked payment and completion events follow the work's new dates
    // and length: the schedule is taken out with them and put back anew.
    CComponentDatabase* pComponent = pSchedule->GetComponent();
    // The component and the confirmation are noted before the old schedule is taken out, so they
    // can be given to the new one explicitly.
    const bool bActive = pSchedule->IsActive();
    auto* pNew = new CComponentScheduleDatabase(*pSchedule);
    if (pSchedule->GetKind() == SCHEDULE_BUILD)
        pSchedule->SetComponent(nullptr);  // the planned component stays for the new record
    pGround->RemoveComponentSchedule(pSchedule);
    pNew->SetComponent(pComponent);
    pNew->SetActive(bActive);
    pGround->AddComponentSchedule(pNew, true);
    // Records in hand that pointed at the old schedule now point at the new one. Other pointers to
    // the old one are not followed up, so a caller has to carry on with the returned schedule.
    for (LPXLISTNODE pNode = m_lstArea.GetHead(); pNode; pNode = pNode->pNext) {
        auto* pRecord = static_cast<CGroundDatabase::AREACLASH*>(pNode->pData);
        if (pRecord->pItem == pSchedule)
            pRecord->pItem = pNew;
    }
    return pNew;
}

CComponentScheduleDatabase* CPopupGroundDevelopment::NewSchedule(uint8_t byKind, const CDate& start) const
{
    // The new schedule is not yet part of the ground; StoreWork or Demolish adds it once its dates
    // and costs are set.
    auto* pSchedule = new CComponentScheduleDatabase;
    if (CDatabaseHandler* pDatabase = GetLoadedDatabase())
        pSchedule->SetID(pDatabase->Grounds().TakeNextComponentID());
    pSchedule->SetKind(byKind);
    pSchedule->SetStartDate(start);
    // New work starts out confirmed, so it survives the closing of the popup unless the user takes
    // the mark away.
    pSchedule->SetActive(true);
    return pSchedule;
}

CComponentScheduleDatabase* CPopupGroundDevelopment::NewBuild(uint8_t byMainType, const CDate& start) const
{
    CComponentScheduleDatabase* pSchedule = NewSchedule(SCHEDULE_BUILD, start);
    CGroundDatabase* pGround = Ground();
    auto* pComponent = new CComponentDatabase(byMainType, pGround ? pGround->GetID() : 0);
    // The planned part joins the ground's components at once, marked as under construction, while
    // its schedule is added later. Callers therefore make their checks before calling this, or a
    // part without a schedule would stay behind.
    pComponent->SetUnderConstruction(true);
    if (pGround)
        pGround->AddComponent(pComponent);
    pSchedule->SetComponent(pComponent);
    return pSchedule;
}

CComponentScheduleDatabase* CPopupGroundDevelopment::StoreWork(CComponentScheduleDatabase* pSchedule, bool bNew,
                                                               int64_t nCost, int nWeeks, uint8_t byType,
                                                               uint8_t bySubType, uint32_t dwMaintenance,
                                                               uint32_t dwValue)
{
    const PAYMENTS p = Payments(nCost, nWeeks);
    pSchedule->SetDuration(static_cast<uint16_t>(nWeeks));
    pSchedule->SetScheduleData(byType, bySubType, p.dwInitial, p.dwMonthly, dwMaintenance, dwValue);
    pSchedule->SetExtraCost(p.dwFinal);
    // A changed order is not edited in place but booked anew, so the returned schedule is a
    // different object from the one passed in. Only for new work are the two the same.
    if (!bNew)
        return Rebook(pSchedule);
    if (CGroundDatabase* pGround = Ground())
        pGround->AddComponentSchedule(pSchedule, true);
    return pSchedule;
}

void CPopupGroundDevelopment::BuildOrApply()
{
    if (!IsOwnGround())
        return;
    switch (m_nPage) {
    case PAGE_STAND: BuildStand(); break;
    case PAGE_FACILITY: BuildFacility(); break;
    case PAGE_FEATURE: BuildFeature(); break;
    default: return;
    }
    // The page is rebuilt even when nothing could be booked, which brings list, figures and
    // buttons back in line with the ground.
    ShowPage(m_nPage);
}

void CPopupGroundDevelopment::BuildStand()
{
    CGroundDatabase* pGround = Ground();
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pGround || !pDatabase)
        return;
    const STANDCHOICE c = CurrentStandChoice();
    uint8_t abyData[COMPONENT_STAND_DATA] = {};
    abyData[STAND_QUALITY] = static_cast<uint8_t>(c.nOption);
    abyData[STAND_SIDE] = static_cast<uint8_t>(c.nPosition);
    abyData[STAND_SIZE] = static_cast<uint8_t>(c.nSize);
    abyData[STAND_ROOF] = static_cast<uint8_t>(c.nRoof);
    for (int i = 0; i < 3; ++i)
        abyData[STAND_PARTS + i] = static_cast<uint8_t>(c.anParts[i]);
    const CDate start(Today().GetValue(), kNoticeDays);
    CComponentDatabase* pStand = FindComponentInLinkedList();
    if (pStand && pStand->IsStand()) {
        // An improvement of the stand that stands here.
        const FIGURES f =
            StandImprovementFigures(*pDatabase, StandChoiceOf(pStand->GetSubType(), pStand->GetSpecificData()), c);
        CComponentScheduleDatabase* pSchedule = FindScheduleInList(2);
        if (f.nCost <= 0)
            return;
        // A second order for the same stand changes the improvement already planned, with its
        // start date kept; a new schedule starts after kNoticeDays.
        const bool bNew = !pSchedule;
        if (bNew) {
            pSchedule = NewSchedule(SCHEDULE_IMPROVE, start);
            pSchedule->SetComponent(pStand);
        }
        const STANDTABLERECORD* pRow = pDatabase->GetStandTableRecord(c.nPosition, c.nKind, c.nSize, c.nOption);
        abyData[STAND_SEATS] = static_cast<uint8_t>(f.nCapacity & 0xFF);
        abyData[STAND_SEATS + 1] = static_cast<uint8_t>((f.nCapacity >> 8) & 0xFF);
        // The data go in before StoreWork, so that the copy Rebook makes of a changed order is
        // taken from the new choice.
        std::copy(std::begin(abyData), std::end(abyData), pSchedule->GetComponentData());
        StoreWork(pSchedule, bNew, f.nCost, f.nWeeks, static_cast<uint8_t>(c.nKind), 0,
                  static_cast<uint32_t>(f.nMonthlyMaintenance), pRow ? pRow->dwCost : 0);
        DoUpdateStadiumDisplay();
        return;
    }
    const FIGURES f = NewStandFigures(*pDatabase, c);
    // Seats take two bytes, the low one first, so they are held to 65,535: 30,000 is stored as 48
    // and 117, since 117 * 256 + 48 = 30,000.
    const int nSeats = std::clamp(f.nCapacity, 0, 0xFFFF);
    abyData[STAND_SEATS] = static_cast<uint8_t>(nSeats & 0xFF);
    abyData[STAND_SEATS + 1] = static_cast<uint8_t>((nSeats >> 8) & 0xFF);
    CComponentScheduleDatabase* pSchedule = (m_nAreaFlags & AREA_BUILD) ? FindScheduleInList(1) : nullptr;
    const bool bNew = !pSchedule;
    if (bNew)
        pSchedule = NewBuild(COMPONENT_STAND, start);
    std::copy(std::begin(abyData), std::end(abyData), pSchedule->GetComponentData());
    // The result has to be taken over, because a changed order comes back as another object and
    // PrepareScheduledComponent below needs the one now on the ground.
    pSchedule = StoreWork(pSchedule, bNew, f.nCost, f.nWeeks, COMPONENT_STAND, static_cast<uint8_t>(c.nKind),
                          static_cast<uint32_t>(f.nMonthlyMaintenance), static_cast<uint32_t>(f.nCost));
    pGround->PrepareScheduledComponent(pSchedule);
    DoUpdateStadiumDisplay();
}

void CPopupGroundDevelopment::BuildFacility()
{
    CGroundDatabase* pGround = Ground();
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pGround || !pDatabase)
        return;
    const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), kFirstFacility));
    const int nSize = static_cast<int>(popup_look::SelectedValue(Box(ID_SIZE), 0));
    const FACILITYTABLERECORD* pRow = pDatabase->GetFacilityTableRecord(nKind, nSize);
    const FACILITYCOMPONENTTABLERECORD* pLayout =
        CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(nKind, nSize);
    int nX = 0, nY = 0;
    // Tables and place are checked before NewBuild, which adds a component to the ground straight
    // away. With no free place near a road nothing is ordered.
    if (!pRow || !pLayout || !FindFacilityPlace(*pGround, nKind, nSize, nX, nY))
        return;
    const int nWeeks = std::max(kMinimumWeeks, static_cast<int>(pRow->dwBuildWeeks));
    CComponentScheduleDatabase* pSchedule = NewBuild(COMPONENT_FACILITY, CDate(Today().GetValue(), kNoticeDays));
    uint8_t* pData = pSchedule->GetComponentData();
    pData[FACILITY_KIND] = static_cast<uint8_t>(nSize);
    pData[FACILITY_FOOTPRINT] = pLayout->byFootprint;
    pData[FACILITY_X] = static_cast<uint8_t>(nX);
    pData[FACILITY_Y] = static_cast<uint8_t>(nY);
    StoreWork(pSchedule, true, pRow->dwCost, nWeeks, COMPONENT_FACILITY, static_cast<uint8_t>(nKind),
              pRow->dwMonthlyMaintenance, pRow->dwCost);
    pGround->PrepareScheduledComponent(pSchedule);
    // The new work is what is in hand now.
    FreeArea();
    m_lstArea.AddTail(new CGroundDatabase::AREACLASH{CGroundDatabase::CLASH_SCHEDULE, pSchedule});
    ScanArea(false, false);
}

void CPopupGroundDevelopment::BuildFeature()
{
    CGroundDatabase* pGround = Ground();
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pGround || !pDatabase)
        return;
    const int nKind = static_cast<int>(popup_look::SelectedValue(Box(ID_CHOICE), kFirstFeature));
    const int nOption = static_cast<int>(popup_look::SelectedValue(Box(ID_OPTION), 0));
    const FACILITYTABLERECORD* pRow = pDatabase->GetExtraFacilityTableRecord(nKind, nOption);
    if (!pRow)
        return;
    const CDate start(Today().GetValue(), kNoticeDays);
    CComponentDatabase* pBuilt = FindComponentInLinkedList();
    if (pBuilt) {
        const FACILITYTABLERECORD* pOld =
            pDatabase->GetExtraFacilityTableRecord(pBuilt->GetSubType(), pBuilt->GetSpecificData()[0]);
        const int64_t nCost = static_cast<int64_t>(pRow->dwCost) - (pOld ? pOld->dwCost : 0);
        // Changing to an option that costs the same or less books no work, just as for stands.
        if (nCost <= 0)
            return;
        const int nWeeks = std::max(kMinimumWeeks, static_cast<int>(pRow->dwBuildWeeks) -
                                                       static_cast<int>(pOld ? pOld->dwBuildWeeks : 0));
        CComponentScheduleDatabase* pSchedule = FindScheduleInList(2);
        const bool bNew = !pSchedule;
        if (bNew) {
            pSchedule = NewSchedule(SCHEDULE_IMPROVE, start);
            pSchedule->SetComponent(pBuilt);
        }
        // The option is written before StoreWork so that it is part of what gets booked or copied.
        // The payments are worked out from the price difference, while the value passed last is
        // the full price of the new option.
        pSchedule->GetComponentData()[0] = static_cast<uint8_t>(nOption);
        StoreWork(pSchedule, bNew, nCost, nWeeks, static_cast<uint8_t>(nKind), 0, pRow->dwMonthlyMaintenance,
                  pRow->dwCost);
    } else {
        const int nWeeks = std::max(kMinimumWeeks, static_cast<int>(pRow->dwBuildWeeks));
        CComponentScheduleDatabase* pSchedule = (m_nAreaFlags & AREA_BUILD) ? FindScheduleInList(1) : nullptr;
        const bool bNew = !pSchedule;
        if (bNew)
            pSchedule = NewBuild(COMPONENT_PITCH_ITEM, start);
        pSchedule->GetComponentData()[0] = static_cast<uint8_t>(nOption);
        pSchedule = StoreWork(pSchedule, bNew, pRow->dwCost, nWeeks, COMPONENT_PITCH_ITEM, static_cast<uint8_t>(nKind),
                              pRow->dwMonthlyMaintenance, pRow->dwCost);
        pGround->PrepareScheduledComponent(pSchedule);
    }
    // Puts the fresh order in hand by searching the ground again, so the flags and buttons see it.
    SelectFeature();
}

void CPopupGroundDevelopment::Demolish()
{
    CGroundDatabase* pGround = Ground();
    CComponentDatabase* pComponent = FindComponentInLinkedList();
    // A second demolition of the same part is refused through the flag, which is why the scan has
    // to be up to date here.
    if (!IsOwnGround() || !pGround || !pComponent || (m_nAreaFlags & AREA_DEMOLISH))
        return;
    CComponentScheduleDatabase* pSchedule = NewSchedule(SCHEDULE_DEMOLISH, CDate(Today().GetValue(), kNoticeDays));
    pSchedule->SetComponent(pComponent);
    // One week and no cost set for anything but a stand; for a stand both come from its table row,
    // if there is one.
    pSchedule->SetDuration(1);
    if (pComponent->IsStand()) {
        const STANDTABLERECORD* pRow =
            GetLoadedDatabase()->GetStandTableRecord(pComponent->GetStandSide(), pComponent->GetSubType(),
                                                     pComponent->GetStandSize(), pComponent->GetStandQuality());
        if (pRow) {
            pSchedule->SetDuration(pRow->byDemolitionWeeks);
            pSchedule->SetExtraCost(pRow->dwDemolitionCost);
        }
    }
    pGround->AddComponentSchedule(pSchedule, true);
    // A stand is looked up again by its position; other parts keep their list, to which the
    // demolition is added so that the scan sets its flag.
    if (pComponent->IsStand()) {
        DoUpdateStadiumDisplay();
    } else {
        m_lstArea.AddTail(new CGroundDatabase::AREACLASH{CGroundDatabase::CLASH_SCHEDULE, pSchedule});
        ScanArea(false, false);
    }
    ShowPage(m_nPage);
}

void CPopupGroundDevelopment::CancelSelectedSchedule()
{
    CGroundDatabase* pGround = Ground();
    CComponentScheduleDatabase* pSchedule = SelectedSchedule();
    if (!IsOwnGround() || !pGround || !pSchedule || pSchedule->GetStartDate() < Today())
        return;
    // Its record leaves the choice in hand before the schedule goes.
    for (LPXLISTNODE pNode = m_lstArea.GetHead(); pNode;) {
        // The next node is fetched before the current one may be removed.
        LPXLISTNODE pNext = pNode->pNext;
        auto* pRecord = static_cast<CGroundDatabase::AREACLASH*>(pNode->pData);
        // For a build the planned component goes together with its schedule, so its record has to
        // leave the list too. With an improvement or a demolition the component stays and so does
        // its record.
        const bool bGone = pRecord->pItem == pSchedule ||
                           (pSchedule->GetKind() == SCHEDULE_BUILD && pRecord->pItem == pSchedule->GetComponent());
        if (bGone) {
            m_lstArea.Remove(pNode);
            delete pRecord;
        }
        pNode = pNext;
    }
    pGround->RemoveComponentSchedule(pSchedule);
    ScanArea(false, false);
    ShowPage(m_nPage);
}

// ---- notifications ----

void CPopupGroundDevelopment::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID >= ID_STAND_PAGE && dwID <= ID_SCHEDULE_PAGE) {
        const int nPage = static_cast<int>(dwID - ID_STAND_PAGE);
        // The page number doubles as the bit number, so a tab that is not on offer is ignored even
        // if its click arrives.
        if (!(m_nPages & (1 << nPage)) || nPage == m_nPage)
            return;
        // Leaving one kind of part for another empties the choice.
        if (m_nPage == PAGE_FEATURE || m_nPage == PAGE_STAND) {
            FreeArea();
            ScanArea(false, false);
        }
        ShowPage(nPage);
        return;
    }
    switch (dwID) {
    case ID_BUILD: BuildOrApply(); break;
    case ID_CANCEL_WORK: CancelSelectedSchedule(); break;
    case ID_DEMOLISH: Demolish(); break;
    case kOkButtonID:
        // The base class has handled the click first, so the popup closes here only if it is still
        // on the stack.
        if (!IsOnStack())
            return;
        m_dwResultID = kOkButtonID;
        Close();
        break;
    default:
        // These are the six buttons beside the part edits; pressing one counts as a change of the
        // number. The handler ignores its argument, so null will do.
        if (dwID >= 909 && dwID <= 914)
            OnEditChange(nullptr);
        break;
    }
}

void CPopupGroundDevelopment::OnSelChange(uint32_t dwID)
{
    if (m_bFilling)
        return;
    // Guards against answering its own changes: filling one box from here would otherwise call
    // back into this method. The branches that return early have to clear the flag themselves.
    m_bFilling = true;
    switch (dwID) {
    case ID_CHOICE:
        if (m_nPage == PAGE_STAND) {
            DoUpdateStadiumDisplay();
            // Taken after the display update, whose scan tells whether the newly chosen position
            // is empty and the counts should start at their minimum.
            UpdatePartRanges(!(m_nAreaFlags & (AREA_COMPONENT | AREA_SCHEDULE)));
        } else if (m_nPage == PAGE_FACILITY) {
            FillSizes();
        } else if (m_nPage == PAGE_FEATURE) {
            SelectFeature();
            FillFeatureOptions();
        }
        break;
    case ID_STAND_KIND:
        FillSizes();
        UpdatePartRanges(!(m_nAreaFlags & (AREA_COMPONENT | AREA_SCHEDULE)));
        break;
    case ID_SIZE:
        if (m_nPage == PAGE_STAND)
            UpdatePartRanges(false);
        break;
    case ID_SCHEDULES: {
        CXListBox* pList = ScheduleList();
        const int nRow = pList ? pList->GetSelection() : -1;
        if (m_nPage == PAGE_SCHEDULE) {
            // Only a click in the mark's column changes the confirmation; one elsewhere in the row
            // just selects the work and shows its start date.
            if (pList && pList->m_nClickedColumn == kConfirmedColumn)
                ToggleConfirmed(nRow);
            if (const CComponentScheduleDatabase* pSchedule = SelectedSchedule())
                popup_look::SelectValue(Box(ID_START_DATE), pSchedule->GetStartDate().GetValue());
        }
        m_bFilling = false;
        UpdateButtons();
        return;
    }
    case ID_START_DATE:
        if (CComponentScheduleDatabase* pSchedule = SelectedSchedule();
            pSchedule && IsOwnGround() && !(pSchedule->GetStartDate() < Today())) {
            // The present start date is the fallback when the box has no selection, so the work
            // then keeps its date.
            const CDate start(popup_look::SelectedValue(Box(ID_START_DATE), pSchedule->GetStartDate().GetValue()));
            pSchedule->SetStartDate(start);
            Rebook(pSchedule);
            FreeArea();
            ScanArea(false, false);
            // Cleared before ShowPage, which refreshes list, graph and buttons itself; for that
            // reason the figures at the end of this method are skipped.
            m_bFilling = false;
            ShowPage(m_nPage);
            return;
        }
        break;
    default:
        CGamePopup::OnSelChange(dwID);
        m_bFilling = false;
        return;
    }
    m_bFilling = false;
    UpdateCost();
    UpdateButtons();
}

void CPopupGroundDevelopment::OnEditChange(CXControl* /*pControl*/)
{
    // Part counts exist on the stand page only, and writes made while filling are priced by
    // whoever is filling.
    if (m_bFilling || m_nPage != PAGE_STAND)
        return;
    UpdateCost();
}
