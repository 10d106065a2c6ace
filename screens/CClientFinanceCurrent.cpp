/*
 * Shows a human's club finances for one month beside the season so far, as a tree of categories
 * with single payments beneath, and a graph of one group's monthly totals. LoadMonth copies the
 * chosen month into m_Month from the live books or the history file, then rebuilds the tree from
 * that copy: bank rows, category rows, payment rows. Payments come last because they hang on
 * category rows already there. Rows carry category and group as item data, which the graph reads,
 * and m_MatchOfItem leads a double click on a matchday payment to its match.
 */
#include "screens/CClientFinanceCurrent.h"
#include "screens/HumanClub.h"

#include "screens/FinanceScreenLook.h"
#include "screens/ScreenLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/matches/MatchHistory.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXGraph.h"
#include "xframework/CXTreeView.h"
#include "world/money/CHumanBooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// One row of the category tree: a heading (category 0) with its children,
// or a category.
namespace {


// The text numbers in the row tables below are items of this set, as are the bank rows' names.
constexpr int kCategoryTextSet = 91;
// The bank rows' names, in the order of their kinds.
constexpr int kBalanceTexts = 111;
// A category of this balance kind is banked at the month's close.
constexpr uint8_t kSettledAtClose = 2;
// Paid out of the current account into the deposit account.
constexpr int kDepositPaymentCategory = 86;
// Payments in categories 28 to 44 and 96 to 102 carry a match id as their parameter. The tree
// tables must agree with these bounds: a category moved in or out of them changes how its payments
// are named and whether a double click finds a match.
constexpr int kFirstMatchdaySales = 28;
constexpr int kLastMatchdaySales = 44;
constexpr int kFirstMatchdayService = 96;
constexpr int kLastMatchdayService = 102;
constexpr int kComponentTypeSet = 101;
constexpr int kCaptionSet = 190;
constexpr int kMonthsShown = 12;
constexpr int kGroupLine = 4;

// Object kinds of a category's payments.
enum : uint8_t { OBJECT_NONE, OBJECT_CLUB, OBJECT_PLAYER, OBJECT_YOUTH, OBJECT_STAFF, OBJECT_MANAGER,
                 // These values are compared with a category's byParameterKind, so their order is
                 // fixed by that table and a new kind can only go at the end. Matchday categories
                 // are named through MatchName and do not reach the switch over these kinds.
                 OBJECT_COMPONENT, OBJECT_SCHEDULE };

constexpr COLORREF kHeadingColour = 0xffffff;
// A COLORREF holds blue, green and red from the high byte down, so this is a light red, not a
// light blue.
constexpr COLORREF kSubheadingColour = 0x8282ff;
constexpr COLORREF kRowColour = 0xffffff;

// AddCategoryRows walks a table until it meets a negative text number, so each table has to end
// with this row; without it the walk would run past the array.
#define END_ROWS {nullptr, -1, -1, -1}
// Group 0 means that the group is looked up from the category number when the row is added.
#define CATEGORY(text, category) {nullptr, text, category, 0}
// Category 0 is what marks a heading, so no real category may use that number. The group given
// here picks what a top heading adds up and what the graph draws when the heading is selected.
#define HEADING(children, text, group) {children, text, 0, group}

// The tables are built from the leaves upwards, as a heading needs the address of its children's
// table. A category number stands only once in the whole tree; payments find their parent row by
// that number, and a second row with it would make the match ambiguous.
const CClientFinanceCurrent::TREEROW kCupPrizes[] = {CATEGORY(15, 55), CATEGORY(14, 56), END_ROWS};
const CClientFinanceCurrent::TREEROW kPrizes[] = {HEADING(kCupPrizes, 43, 9), CATEGORY(44, 57), END_ROWS};
const CClientFinanceCurrent::TREEROW kAdvertising[] = {CATEGORY(25, 45), CATEGORY(26, 46), END_ROWS};
const CClientFinanceCurrent::TREEROW kBuilding[] = {CATEGORY(27, 50), CATEGORY(28, 51), CATEGORY(29, 52), END_ROWS};
const CClientFinanceCurrent::TREEROW kOutlets[] = {CATEGORY(68, 38), CATEGORY(69, 39), CATEGORY(70, 40),
                                                   CATEGORY(71, 41), END_ROWS};
const CClientFinanceCurrent::TREEROW kOtherFacilities[] = {CATEGORY(73, 42), CATEGORY(72, 43), CATEGORY(74, 44),
                                                           END_ROWS};
const CClientFinanceCurrent::TREEROW kFacilities[] = {HEADING(kOutlets, 23, 4), HEADING(kOtherFacilities, 24, 4),
                                                      END_ROWS};
const CClientFinanceCurrent::TREEROW kCompensation[] = {CATEGORY(19, 77), CATEGORY(18, 78), CATEGORY(91, 79),
                                                        END_ROWS};
const CClientFinanceCurrent::TREEROW kBonuses[] = {
    CATEGORY(75, 58), CATEGORY(76, 59), CATEGORY(77, 60), CATEGORY(78, 61), CATEGORY(80, 62),
    CATEGORY(81, 63), CATEGORY(82, 64), CATEGORY(83, 65), CATEGORY(84, 66), END_ROWS};
const CClientFinanceCurrent::TREEROW kInsurance[] = {CATEGORY(85, 70), CATEGORY(86, 71), CATEGORY(87, 72),
                                                     CATEGORY(88, 73), END_ROWS};
const CClientFinanceCurrent::TREEROW kManagerBonuses[] = {CATEGORY(77, 67), CATEGORY(78, 68), CATEGORY(79, 69),
                                                          END_ROWS};
// A table may mix headings and categories. Category 74 stands directly under the top heading here,
// and since colour goes by depth and not by kind, it is drawn in the subheading colour.
const CClientFinanceCurrent::TREEROW kPlayerCosts[] = {HEADING(kBonuses, 32, 10), HEADING(kInsurance, 33, 10),
                                                       CATEGORY(34, 74), HEADING(kManagerBonuses, 35, 10), END_ROWS};
const CClientFinanceCurrent::TREEROW kCurrentAccount[] = {CATEGORY(92, 80), CATEGORY(93, 81), CATEGORY(94, 82),
                                                          CATEGORY(95, 83), CATEGORY(96, 84), END_ROWS};
// Category 86 is the one OnEndPopup books, so a confirmed transfer appears under this heading.
const CClientFinanceCurrent::TREEROW kDepositAccount[] = {CATEGORY(92, 85), CATEGORY(12, 86), END_ROWS};
const CClientFinanceCurrent::TREEROW kBank[] = {HEADING(kCurrentAccount, 37, 12), HEADING(kDepositAccount, 38, 12),
                                                END_ROWS};
const CClientFinanceCurrent::TREEROW kUpkeep[] = {CATEGORY(27, 47), CATEGORY(28, 48), CATEGORY(29, 49), END_ROWS};
const CClientFinanceCurrent::TREEROW kServices[] = {CATEGORY(105, 96), CATEGORY(106, 97), CATEGORY(107, 98),
                                                    END_ROWS};
const CClientFinanceCurrent::TREEROW kMatchStaff[] = {CATEGORY(108, 99), CATEGORY(3, 100), CATEGORY(109, 101),
                                                      CATEGORY(110, 102), END_ROWS};
const CClientFinanceCurrent::TREEROW kMatchCosts[] = {HEADING(kServices, 42, 14), HEADING(kMatchStaff, 18, 14),
                                                      END_ROWS};
const CClientFinanceCurrent::TREEROW kFoodSales[] = {CATEGORY(59, 18), CATEGORY(60, 19), CATEGORY(61, 20),
                                                     CATEGORY(62, 21), CATEGORY(63, 22), END_ROWS};
const CClientFinanceCurrent::TREEROW kProgrammeSales[] = {CATEGORY(64, 23), CATEGORY(65, 24), END_ROWS};
const CClientFinanceCurrent::TREEROW kShopSales[] = {CATEGORY(66, 25), CATEGORY(67, 26), CATEGORY(26, 27), END_ROWS};
// These rows share their text numbers with kFoodSales but have categories 28 to 32 instead of 18
// to 22. A row can therefore not be told by its name, only by its category.
const CClientFinanceCurrent::TREEROW kFoodFacilities[] = {CATEGORY(59, 28), CATEGORY(60, 29), CATEGORY(61, 30),
                                                          CATEGORY(62, 31), CATEGORY(63, 32), END_ROWS};
const CClientFinanceCurrent::TREEROW kProgrammeFacilities[] = {CATEGORY(64, 33), CATEGORY(65, 34), END_ROWS};
const CClientFinanceCurrent::TREEROW kShopFacilities[] = {CATEGORY(66, 35), CATEGORY(67, 36), CATEGORY(26, 37),
                                                          END_ROWS};
const CClientFinanceCurrent::TREEROW kSales[] = {HEADING(kFoodSales, 20, 3), HEADING(kProgrammeSales, 21, 3),
                                                 HEADING(kShopSales, 22, 3), END_ROWS};
const CClientFinanceCurrent::TREEROW kFacilitySales[] = {HEADING(kFoodFacilities, 20, 3),
                                                         HEADING(kProgrammeFacilities, 21, 3),
                                                         HEADING(kShopFacilities, 22, 3), END_ROWS};
const CClientFinanceCurrent::TREEROW kMatchday[] = {HEADING(kSales, 45, 3), HEADING(kFacilitySales, 46, 3), END_ROWS};
const CClientFinanceCurrent::TREEROW kPlayerWages[] = {CATEGORY(51, 9), CATEGORY(52, 10), END_ROWS};
const CClientFinanceCurrent::TREEROW kStaffWages[] = {CATEGORY(53, 11), CATEGORY(55, 12), CATEGORY(56, 13),
                                                      CATEGORY(54, 14), CATEGORY(57, 15), CATEGORY(58, 16),
                                                      END_ROWS};
const CClientFinanceCurrent::TREEROW kWages[] = {HEADING(kPlayerWages, 17, 2), HEADING(kStaffWages, 18, 2),
                                                 CATEGORY(19, 17), END_ROWS};
const CClientFinanceCurrent::TREEROW kSponsors[] = {CATEGORY(30, 53), CATEGORY(31, 54), END_ROWS};
const CClientFinanceCurrent::TREEROW kCupGates[] = {CATEGORY(47, 1), CATEGORY(48, 2), CATEGORY(49, 3), END_ROWS};
const CClientFinanceCurrent::TREEROW kLeagueGates[] = {CATEGORY(50, 4), CATEGORY(47, 5), CATEGORY(49, 6), END_ROWS};
const CClientFinanceCurrent::TREEROW kFriendlyGates[] = {CATEGORY(47, 7), CATEGORY(48, 8), END_ROWS};
const CClientFinanceCurrent::TREEROW kGates[] = {HEADING(kCupGates, 14, 1), HEADING(kLeagueGates, 15, 1),
                                                 HEADING(kFriendlyGates, 16, 1), END_ROWS};
const CClientFinanceCurrent::TREEROW kFees[] = {CATEGORY(97, 87), CATEGORY(100, 88), CATEGORY(99, 89),
                                                CATEGORY(98, 90), END_ROWS};
const CClientFinanceCurrent::TREEROW kConditions[] = {CATEGORY(101, 91), CATEGORY(84, 92), CATEGORY(102, 93),
                                                      CATEGORY(103, 94), END_ROWS};
const CClientFinanceCurrent::TREEROW kScouting[] = {CATEGORY(104, 95), END_ROWS};
const CClientFinanceCurrent::TREEROW kTransfers[] = {HEADING(kFees, 90, 13), HEADING(kConditions, 39, 13),
                                                     HEADING(kScouting, 40, 13), END_ROWS};

// The order here is the order on the screen. The fourteen headings take the groups 1 to 14 once
// each, and the subheadings below repeat the group of their top heading, so selecting either draws
// the same graph.
const CClientFinanceCurrent::TREEROW kTop[] = {
    HEADING(kPrizes, 8, 9),       HEADING(kAdvertising, 4, 5),   HEADING(kBuilding, 6, 7),
    HEADING(kFacilities, 3, 4),   HEADING(kCompensation, 36, 11), HEADING(kPlayerCosts, 9, 10),
    HEADING(kBank, 11, 12),       HEADING(kUpkeep, 5, 6),        HEADING(kMatchCosts, 13, 14),
    HEADING(kMatchday, 2, 3),     HEADING(kWages, 1, 2),         HEADING(kSponsors, 7, 8),
    HEADING(kGates, 0, 1),        HEADING(kTransfers, 12, 13),   END_ROWS};

#undef END_ROWS
#undef CATEGORY
#undef HEADING

// Tree columns: the name, the month's income and expenditure, the season.
const TREECOLUMN kColumns[] = {
    {0, 260, 321, 0}, {260, 370, 323, 1}, {370, 480, 324, 1}, {480, 600, 325, 1}, {TREECOLUMN_END, 0, 0, 0}};

CSaveGame* Human()
{
    return LoadedHuman();
}

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// The amount goes through a double, which holds whole numbers exactly up to 2 to the power of 53,
// far beyond any sum of the 32-bit entries shown here.
std::string Money(int64_t nAmount) { return FormatMoney(static_cast<double>(nAmount), 0, 0, MONEY_AS_STORED, 0, 1); }

// A money cell: empty for nothing.
std::string Cell(int64_t nAmount) { return nAmount ? Money(nAmount) : std::string(); }

}  // namespace

// Hands out the table itself, not a copy. It is constant and lives as long as the program, so a
// caller may keep the pointer and pass it to AddCategoryRows with cells of its own.
const CClientFinanceCurrent::TREEROW* CClientFinanceCurrent::GetCategoryTree() { return kTop; }

CClientFinanceCurrent& GetFinanceCurrentScreen()
{
    static CClientFinanceCurrent s_Screen;
    return s_Screen;
}

CClientFinanceCurrent::CClientFinanceCurrent() { m_wScreenID = SCREEN_FINANCE_CURRENT; }

void CClientFinanceCurrent::ConstructScreen() { finance_look::DrawBackground(*this, kCaptionSet, 20); }

bool CClientFinanceCurrent::OnInitDialog()
{
    // The controls of an earlier opening went with it.
    m_pTree = nullptr;
    // UpdateGraph and LoadMonth test these pointers, so clearing them first keeps a call made
    // while the screen is being opened from touching controls that are gone.
    m_pGraph = nullptr;
    const bool bResult = screen_look::Open(*this, {7});
    m_bRunningMonth = true;

    AddBottomButton(ID_TRANSFER);
    m_pTree = finance_look::AddCategoryTree(*this, ID_TREE, TREESTYLE_NOTIFY_SELECTION | TREESTYLE_NOTIFY_DOUBLE_CLICK,
                                            kColumns, ID_SCROLLBAR, 320);
    m_pGraph = finance_look::AddGraph(*this, ID_GRAPH, ID_GRAPH_LINE, kGroupLine);
    // The graph is set up before it is first drawn.
    UpdateGraph();
    ShowAllControls(true);
    // Comes after the tree and graph are made, because loading a month fills the one and redraws
    // the other.
    FillMonthSelector();
    if (CSaveGame* pHuman = Human())
        pHuman->SetNavigationAlert(4, 0);
    return bResult;
}

void CClientFinanceCurrent::OnClicked(uint32_t dwID)
{
    if (dwID == ID_TRANSFER)
        m_TransferPopup.Open();
    CGameClient::OnClicked(dwID);
}

void CClientFinanceCurrent::OnEndPopup(CXPopup* pPopup)
{
    // The base class sees the closing of every popup first; what follows concerns only a transfer
    // with an amount above zero, and anything else leaves the books and the view alone.
    CGameClient::OnEndPopup(pPopup);
    // The money moves only when the current account holds it.
    const int32_t nAmount = m_TransferPopup.ConfirmedAmount(pPopup);
    CSaveGame* pHuman = Human();
    CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    if (!pClub || nAmount <= 0 || pClub->m_nBankBalance < nAmount)
        return;
    // The booking changes the live club, while the tree shows the copy in m_Month. The running
    // month is therefore loaded again, and the bars are refreshed after the booking so that they
    // read the new balance.
    pClub->AddFinanceTransaction(kDepositPaymentCategory, 0, nAmount, 0, 0);
    LoadMonth(-1);
    UpdateBars();
}

void CClientFinanceCurrent::OnDoubleClicked(uint32_t dwID)
{
    CGameClient::OnDoubleClicked(dwID);
    if (dwID != ID_TREE || !m_pTree)
        return;
    uint32_t dwMatchID = 0;
    // Only rows that AddDataToItemsInTree entered in the map lead to a match; a double click on a
    // heading, a category, a bank row or another payment does nothing here.
    if (FindMatchOfItem(m_pTree->GetCurrentID(), dwMatchID))
        m_MatchdayPopup.Show(dwMatchID);
}

// Both ranges include their ends: 28, 44, 96 and 102 belong to a match, while 27, 45 and 95 do
// not.
bool CClientFinanceCurrent::IsMatchdayCategory(int nCategory)
{
    return (nCategory >= kFirstMatchdaySales && nCategory <= kLastMatchdaySales) ||
           (nCategory >= kFirstMatchdayService && nCategory <= kLastMatchdayService);
}

// On failure dwMatchID is left as it was, so the return value must be tested before it is used.
bool CClientFinanceCurrent::FindMatchOfItem(int nItem, uint32_t& dwMatchID) const
{
    const auto it = m_MatchOfItem.find(nItem);
    if (it == m_MatchOfItem.end())
        return false;
    dwMatchID = it->second;
    return true;
}

std::string CClientFinanceCurrent::MatchName(uint32_t dwMatchID)
{
    // One match can have payments in many categories, so its name is kept after the first lookup.
    // A failed lookup is kept too, as an empty name, which spares further searches and repeated
    // log lines until the next LoadMonth clears the map.
    if (const auto it = m_MatchNames.find(dwMatchID); it != m_MatchNames.end())
        return it->second;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = Human();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    MATCHHISTORYHEADER header;
    std::string name;
    if (pDatabase && pClub && pDatabase->FindMatchRecord(header, nullptr, dwMatchID)) {
        // The match is named by the opponent: whichever side is not the human's club. If the club
        // is the home side the away club is taken, otherwise the home club.
        const ID_CLUB idOther = header.wHomeClub == pClub->m_wClubId ? header.wAwayClub : header.wHomeClub;
        if (const CClubDatabase* pOther = pDatabase->GetClubFromID(idOther))
            name = pOther->GetName();
    } else {
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] No record of match %u for its payment", dwMatchID);
    }
    m_MatchNames[dwMatchID] = name;
    return name;
}

void CClientFinanceCurrent::FillMonthSelector()
{
    CXComboBox* pBox = finance_look::MonthSelector();
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pHuman || !pDatabase) {
        LoadMonth(-1);
        return;
    }
    // The closed months are followed by one more entry for the running month, hence the count plus
    // one: with 3 closed months the selector gets 4 entries, and the last one is the running month
    // that OnSelChange recognises by its position.
    const int nClosed = pHuman->CountFinanceMonths();
    if (!pBox) {
        LoadMonth(nClosed);
        return;
    }
    const int nFirstMonth = finance_look::MonthsBack(pDatabase->GetGameDate().GetMonth(), nClosed);
    pBox->SetCurSel(finance_look::FillMonthSelector(*pBox, nFirstMonth, nClosed + 1));
}

void CClientFinanceCurrent::OnSelChange(uint32_t dwID)
{
    // The last entry stands for the running month and is passed on as -1. For the others the item
    // data, not the position, is the row in the history file. An empty selection (-1) loads
    // nothing.
    if (dwID == ID_MONTH_LIST) {
        const CXComboBox* pBox = finance_look::MonthSelector();
        if (pBox && pBox->GetSelection() >= 0)
            LoadMonth(pBox->GetSelection() == pBox->GetCount() - 1
                          ? -1
                          : static_cast<int>(pBox->GetItemData(pBox->GetSelection())));
    } else if (dwID == ID_TREE) {
        // The tree reports selections because it was made with TREESTYLE_NOTIFY_SELECTION; each
        // one redraws the graph for the group of the selected row.
        UpdateGraph();
    }
    CGameClient::OnSelChange(dwID);
}

// A negative nRow means the running month, read from the live club and books; zero and above is an
// index into the months of the history file. m_Month is emptied first, so without a human, a club
// or a stored month the tree is still rebuilt, with zero figures and no payments.
void CClientFinanceCurrent::LoadMonth(int nRow)
{
    m_Month = FINANCEMONTH();
    CSaveGame* pHuman = Human();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    m_bRunningMonth = nRow < 0;
    if (m_bRunningMonth) {
        if (pClub) {
            m_Month.nBalanceBefore = pClub->m_nPreviousBalance;
            m_Month.nBalanceAfter = pClub->m_nBankBalance;
            // Copies the whole source array, so anGroupTotals must have at least as many elements
            // as the club's accumulators.
            std::copy(std::begin(pClub->m_anFinanceAccumulators), std::end(pClub->m_anFinanceAccumulators),
                      m_Month.anGroupTotals);
            for (int c = 0; c < FINANCE_CATEGORIES; ++c) {
                m_Month.aMonth[c] = pHuman->GetMonthEntry(c);
                m_Month.aSeason[c] = pHuman->GetSeasonEntry(c);
            }
            // The transactions are copied by value, so the view does not follow later bookings; it
            // has to be loaded again to show them.
            for (const FINANCETRANSACTION* p : pHuman->GetTransactions().Items<FINANCETRANSACTION>())
                m_Month.Transactions.push_back(*p);
        }
    } else if (pHuman) {
        std::vector<FINANCEMONTH> months = CFinanceMonthFile::ReadMonths(pHuman->GetHistoryFileName());
        // A month the file no longer holds leaves the view empty.
        if (static_cast<size_t>(nRow) < months.size())
            m_Month = std::move(months[static_cast<size_t>(nRow)]);
    }
    if (!m_pTree)
        return;
    // The item numbers in m_MatchOfItem belong to the rows just deleted. The map has to be emptied
    // with them, or a number given to a new row could open the match of an old one.
    m_pTree->DeleteAllItems();
    m_MatchOfItem.clear();
    m_MatchNames.clear();
    // The bank's figures first, where they are seen without scrolling.
    AddBalanceRows();
    AddCategoryRows(*m_pTree, kTop, -1, 0, 0,
                    [this](const TREEROW& row, int nDepth) { return CategoryCells(row, nDepth); });
    AddDataToItemsInTree();
    m_pTree->Redraw();
    UpdateGraph();
}

// Table 0 is the month and table 1 the season so far. Any other table, or a category outside 0 to
// FINANCE_CATEGORIES - 1, gives 0, so callers need no check of their own.
int32_t CClientFinanceCurrent::GetIncome(int nTable, int nCategory) const
{
    if (nCategory < 0 || nCategory >= FINANCE_CATEGORIES || (nTable != 0 && nTable != 1))
        return 0;
    return (nTable == 0 ? m_Month.aMonth : m_Month.aSeason)[nCategory].nIncome;
}

int32_t CClientFinanceCurrent::GetExpense(int nTable, int nCategory) const
{
    if (nCategory < 0 || nCategory >= FINANCE_CATEGORIES || (nTable != 0 && nTable != 1))
        return 0;
    return (nTable == 0 ? m_Month.aMonth : m_Month.aSeason)[nCategory].nExpense;
}

int32_t CClientFinanceCurrent::GetNet(int nTable, int nCategory) const
{
    // The difference of two 32-bit amounts may not fit in 32 bits, so it is taken in 64 and then
    // held to the limits. An income of 100 and an expense of 250 give -150; a result of
    // 3,000,000,000 would come back as 2,147,483,647.
    const int64_t nNet = static_cast<int64_t>(GetIncome(nTable, nCategory)) - GetExpense(nTable, nCategory);
    return static_cast<int32_t>(std::clamp<int64_t>(nNet, INT32_MIN, INT32_MAX));
}

// Adds a table's rows under nParent (-1 for the top level) and calls itself for the children of
// each heading, one level deeper. The text after the name comes from the cells callback and has to
// start with its own tab. Rows down to nLastBoldDepth are bold: with 0, only the top headings are.
void CClientFinanceCurrent::AddCategoryRows(CXTreeView& tree, const TREEROW* pTable, int nParent, int nDepth,
                                            int nLastBoldDepth, const RowCells& cells)
{
    static const COLORREF kDepthColours[] = {kHeadingColour, kSubheadingColour, kRowColour};
    // Depths 2 and beyond share the last colour, so a deeper tree does not read past the array.
    const COLORREF crColour = kDepthColours[std::min(nDepth, 2)];
    plat::Font* hFont = nDepth <= nLastBoldDepth ? g_hSmallBoldFont : g_hSmallFont;
    for (const TREEROW* pRow = pTable; pRow->nText >= 0; ++pRow) {
        const char* pszName = Text(kCategoryTextSet, pRow->nText);
        const std::string rest = cells(*pRow, nDepth);
        const int nItem = tree.AddItem(nParent, crColour, hFont, "%s%s", pszName, rest.c_str());
        // A row that could not be added is skipped together with its children, which would have no
        // parent.
        if (nItem < 0)
            continue;
        tree.SetItemData(nItem, pRow->nCategory, DATA_CATEGORY);
        // A heading brings its group along; a category row has 0 there and gets the group its
        // number belongs to. UpdateGraph reads this value, so selecting a category draws its whole
        // group.
        tree.SetItemData(nItem, pRow->nGroup ? pRow->nGroup : CClubDatabase::FindFinanceCategory(pRow->nCategory),
                         DATA_TREE_ROW);
        if (pRow->pChildren)
            AddCategoryRows(tree, pRow->pChildren, nItem, nDepth + 1, nLastBoldDepth, cells);
    }
}

// Returns the text behind the name: a tab before each of the income, expenditure and season
// columns. An empty string leaves the row with its name only, as for headings below the top level.
std::string CClientFinanceCurrent::CategoryCells(const TREEROW& row, int nDepth) const
{
    if (row.nCategory == 0) {
        if (nDepth != 0)
            return {};
        // A heading adds up its group: the month's income and spending beside
        // the season so far.
        int64_t nIncome = 0, nExpense = 0, nSeason = 0;
        // Starts at 1 because 0 stands for a heading. The total runs over all categories of the
        // group in the books, not over the rows in the tree, and is summed in 64 bits since many
        // 32-bit amounts may exceed 32.
        for (int c = 1; c < FINANCE_CATEGORIES; ++c)
            if (CClubDatabase::FindFinanceCategory(c) == row.nGroup) {
                nIncome += GetIncome(0, c);
                nExpense += GetExpense(0, c);
                nSeason += GetNet(1, c);
            }
        return "\t" + Cell(nIncome) + "\t" + Cell(nExpense) + "\t" + Money(nSeason);
    }
    // The month's amounts are left off the category row when its payments are listed by object, as
    // AddDataToItemsInTree puts them on the rows beneath. The season figure stays, because the
    // payment rows do not carry one.
    const FINANCECATEGORY& category = CHumanBooks::GetFinanceCategory(row.nCategory);
    const int32_t nIncome = GetIncome(0, row.nCategory);
    const int32_t nExpense = GetExpense(0, row.nCategory);
    const int64_t nSeason = GetNet(1, row.nCategory);
    // Payments by object go in rows of their own under the category.
    const bool bAmounts = category.byParameterKind == OBJECT_NONE || (nIncome < 1 && nExpense < 1);
    // Money booked but not yet banked shows as well: the bank rows above tell
    // what the month's close will bank.
    const std::string income = bAmounts ? Cell(nIncome) : std::string();
    const std::string expense = bAmounts ? Cell(nExpense) : std::string();
    // The third byte of a category tells its columns.
    switch (category.byGroup) {
    // An income category leaves the expenditure column blank by the doubled tab: with an income of
    // 500 and a season net of 1200 the cells are 500, nothing, 1200. Kind 2 does the same for the
    // income column, and any other kind shows both.
    case 1:
        return "\t" + income + "\t\t" + Money(nSeason);
    case 2:
        return "\t\t" + expense + "\t" + Money(nSeason);
    default:
        return "\t" + income + "\t" + expense + "\t" + Money(nSeason);
    }
}

// Gives the name of the object a payment was made for, the parameter being read as an id of the
// category's object kind. An empty result means that nothing was found, and the caller then adds
// no row.
std::string CClientFinanceCurrent::PaymentName(const FINANCETRANSACTION& transaction) const
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return {};
    const int nCategory = static_cast<int>(transaction.dwCategory);
    const uint32_t dwID = transaction.dwParameter;
    switch (CHumanBooks::GetFinanceCategory(nCategory).byParameterKind) {
    case OBJECT_CLUB:
        if (const CClubDatabase* p = pDatabase->GetClubFromID(static_cast<ID_CLUB>(dwID)))
            return p->GetName();
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] Unable to find club for data type club!");
        break;
    case OBJECT_PLAYER:
        if (const CPlayerDatabase* p = pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(dwID)))
            return p->GetShortName();
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] Unable to find player for data type player!");
        break;
    case OBJECT_YOUTH:
        if (const CYouthDatabase* p = pDatabase->GetYouthFromID(static_cast<ID_PLAYER>(dwID)))
            return p->GetShortName();
        // An id not found among the youths is tried among the players before the payment is given
        // up.
        if (const CPlayerDatabase* p = pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(dwID)))
            return p->GetShortName();
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] Unable to find youth for data type youth!");
        break;
    case OBJECT_STAFF:
        if (const CStaffDatabase* p = pDatabase->GetStaffFromID(static_cast<ID_STAFF>(dwID)))
            return p->GetShortName();
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] Unable to find staff for data type staff!");
        break;
    case OBJECT_MANAGER:
        if (const CManagerDatabase* p = pDatabase->GetManagerFromID(static_cast<ID_MANAGER>(dwID)))
            return p->GetShortName();
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] Unable to find manager for data type manager!");
        break;
    case OBJECT_COMPONENT: {
        const CSaveGame* pHuman = Human();
        // Components are searched only on the ground of the human's own club, and each step to it
        // may be null. Schedules, below, are asked of the database instead.
        const CGroundDatabase* pGround = pHuman && pHuman->GetClub() ? pHuman->GetClub()->m_pGround : nullptr;
        if (const CComponentDatabase* p = pGround ? pGround->FindComponent(dwID) : nullptr)
            return std::string(Text(kComponentTypeSet, p->GetMainType())) + " " + std::to_string(p->GetID());
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] Unable to find component for data type component!");
        break;
    }
    case OBJECT_SCHEDULE:
        if (const CComponentScheduleDatabase* p = pDatabase->FindComponentSchedule(dwID))
            return std::string(Text(kComponentTypeSet, p->GetComponentMainType())) + " " + std::to_string(p->GetID());
        DebugLog(1, "[CClientFinanceCurrent::AddDataToItemsInTree] Unable to find component schedule for data type "
                    "component schedule!");
        break;
    default:
        break;
    }
    return {};
}

// Hangs the month's payments under their category rows, which AddCategoryRows must have added
// before. Payments of a category without an object kind are passed over, as their sum already
// stands on the category row.
void CClientFinanceCurrent::AddDataToItemsInTree()
{
    for (const FINANCETRANSACTION& transaction : m_Month.Transactions) {
        const int nCategory = static_cast<int>(transaction.dwCategory);
        if (nCategory <= 0 || nCategory >= FINANCE_CATEGORIES ||
            CHumanBooks::GetFinanceCategory(nCategory).byParameterKind == OBJECT_NONE)
            continue;
        const int nParent = m_pTree->FindItemByData(nCategory, DATA_CATEGORY);
        if (nParent < 0)
            continue;
        const bool bMatchday = IsMatchdayCategory(nCategory);
        const std::string name = bMatchday ? MatchName(transaction.dwParameter) : PaymentName(transaction);
        if (name.empty())
            continue;
        const int nItem = m_pTree->AddItem(nParent, kRowColour, g_hSmallFont, "%s\t%s\t%s", name.c_str(),
                                           Cell(transaction.nIncome).c_str(), Cell(transaction.nExpense).c_str());
        if (nItem >= 0 && bMatchday)
            m_MatchOfItem[nItem] = transaction.dwParameter;
        if (nItem >= 0) {
            // The mark added to the category keeps payment rows apart from category rows. With the
            // bare number, the search for the next payment's parent could find this row instead of
            // its category.
            m_pTree->SetItemData(nItem, kPaymentRow | nCategory, DATA_CATEGORY);
            m_pTree->SetItemData(nItem, CClubDatabase::FindFinanceCategory(nCategory), DATA_TREE_ROW);
        }
    }
}

void CClientFinanceCurrent::AddBalanceRows()
{
    // Three tabs put the amount in the last column, leaving income and expenditure blank. The
    // group of -1 makes UpdateGraph draw no values while a bank row is selected.
    const auto addRow = [&](int nKind, int64_t nAmount) {
        const int nItem = m_pTree->AddItem(-1, kHeadingColour, g_hSmallBoldFont, "%s\t\t\t%s",
                                           Text(kCategoryTextSet, kBalanceTexts + nKind), Money(nAmount).c_str());
        if (nItem >= 0) {
            m_pTree->SetItemData(nItem, kBalanceRow | nKind, DATA_CATEGORY);
            m_pTree->SetItemData(nItem, -1, DATA_TREE_ROW);
        }
    };
    addRow(BALANCE_AT_START, m_Month.nBalanceBefore);
    // A closed month has nothing left to settle, so it gets two rows, the start and the close,
    // where the running month gets four.
    if (!m_bRunningMonth) {
        addRow(BALANCE_AFTER_CLOSE, m_Month.nBalanceAfter);
        return;
    }
    // What the month booked without moving the bank at once.
    int64_t nBooked = 0;
    for (int c = 1; c < FINANCE_CATEGORIES; ++c)
        if (CHumanBooks::GetFinanceCategory(c).byBalance == kSettledAtClose)
            nBooked += GetNet(0, c);
    // The close is forecast from the balance now and the net of what is still to be settled: with
    // 1,000,000 in the bank and 200,000 of booked costs, nBooked is -200,000 and the last row
    // shows 800,000.
    addRow(BALANCE_NOW, m_Month.nBalanceAfter);
    addRow(BALANCE_BOOKED, nBooked);
    addRow(BALANCE_AFTER_CLOSE, m_Month.nBalanceAfter + nBooked);
}

// Draws the closed months' totals of the selected row's group. The months come from the history
// file, so the running month has no value here, whichever month the tree shows.
void CClientFinanceCurrent::UpdateGraph()
{
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!m_pGraph || !pHuman || !pDatabase)
        return;
    finance_look::StartMonthGraph(*this, *m_pGraph, kMonthsShown, 2, kGroupLine, 2);
    const std::vector<FINANCEMONTH> months = CFinanceMonthFile::ReadMonths(pHuman->GetHistoryFileName());
    finance_look::LabelMonths(
        *m_pGraph, finance_look::MonthsBack(pDatabase->GetGameDate().GetMonth(), static_cast<int>(months.size())),
        kMonthsShown, 2);
    // Starts at 1 so that the range from 0 upwards is not empty when no row is selected or the
    // totals are all 0.
    double dHighest = 1.0;
    const int nCurrent = m_pTree ? m_pTree->GetCurrentID() : -1;
    const int nGroup = nCurrent >= 0 ? m_pTree->GetItemData(nCurrent, DATA_TREE_ROW) : -1;
    if (nGroup >= 0 && nGroup < FINANCE_GROUPS)
        for (const FINANCEMONTH& month : months) {
            // Totals are drawn by size without their sign: -300 and 500 become 300 and 500, and
            // the range then reaches 500.
            const double dValue = std::abs(static_cast<double>(month.anGroupTotals[nGroup]));
            m_pGraph->AddValue(kGroupLine, dValue);
            dHighest = std::max(dHighest, dValue);
        }
    // The cap of 2,000,000,000 keeps the conversion to int within range.
    m_pGraph->SetYRange(0, static_cast<int>(std::min(dHighest, 2.0e9)), 0, 100, false, true, false);
    finance_look::CaptionToggle(*this, ID_GRAPH_LINE, m_pTree);
    finance_look::ShowGraph(*this, *m_pGraph, ID_GRAPH_LINE, kGroupLine);
}

void CClientFinanceCurrent::OnPrint() { PrintControl(ID_TREE); }
