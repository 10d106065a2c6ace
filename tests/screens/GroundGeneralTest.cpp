// The ground general screen over a running game: the stands view lists the
// finished stands with their seats and the work in hand on them, with
// totals that add up; the facilities view lists facilities and pitch
// features; the title bar's view and club selectors open the screen again on
// their choice; and the seats filled at a home match come from the record's
// stands, its crowd share or the season-ticket holders.
#include "ScreenGame.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/matches/MatchHistory.h"
#include "screens/CClientGroundGeneral.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "shell/CGameTitlebar.h"
#include "shell/FormattingFunctions.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "world/money/CTicketPrices.h"
#include "world/grounds/CGroundBook.h"

#include <cstring>
#include <string>

namespace {

using Screen = CClientGroundGeneral;

// Tests open the ground screen through the navigation bar, let the game run its frames, and then
// compare list cells, total labels and getters with sums they compute themselves from the ground's
// components. Work planted on a stand changes what the screen should list, so it is added before
// the screen is opened. Title bar choices are replayed by calling the screen's selection handler,
// followed by the same two frames that a first opening takes. The last test needs no running game:
// it feeds hand-made match records to the static seat calculation.
class GroundGeneral : public ScreenGame {
protected:
    Screen& Open(uint32_t dwParameter)
    {
        // The switch is only requested here. The frames below carry it out, so the screen must not
        // be read before they have run.
        g_pNavigationBar->SetNextClient(&GetGroundGeneralScreen(), dwParameter);
        m_game.Update();
        m_game.Update();
        EXPECT_EQ(g_pCurrentClient, &GetGroundGeneralScreen());
        return GetGroundGeneralScreen();
    }
    static std::string Cell(CXListBox& list, int nRow, int nColumn)
    {
        char szCell[LISTBOX_ROW_TEXT_SIZE] = {};
        list.GetColumnText(nRow, nColumn, szCell);
        return szCell;
    }
    static std::string Label(Screen& screen, uint32_t dwID)
    {
        const auto* pLabel = dynamic_cast<CXStatic*>(screen.FindControl(dwID));
        // A missing control, or one that is not a static, gives a text that no expected value
        // matches, so the test fails with a readable message instead of following a null pointer.
        return pLabel ? pLabel->Text() : std::string("(none)");
    }
    static std::string Money(int64_t n) { return FormatMoney(static_cast<double>(n), 0, 0, MONEY_AS_STORED, 0, 1); }
    CGroundDatabase& Ground() { return *Human().GetClub()->m_pGround; }
    // Work on a stand of the human's ground that started a week ago: its
    // seats grow to nSeats.
    CComponentScheduleDatabase* Improve(CComponentDatabase& stand, int nSeats)
    {
        // Not deleted here: the schedule is handed to the ground below, and the returned pointer
        // is only for the test to read.
        auto* pSchedule = new CComponentScheduleDatabase;
        pSchedule->SetID(m_pWorld->Grounds().TakeNextComponentID());
        pSchedule->SetKind(SCHEDULE_IMPROVE);
        pSchedule->SetComponent(&stand);
        pSchedule->SetStartDate(CDate(m_pWorld->GetGameDate().GetValue(), -7));
        pSchedule->SetDuration(8);
        // The totals test relies on these figures: 1000 counts once and 500 twice in the work's
        // cost, and 40 is its monthly upkeep.
        pSchedule->SetScheduleData(stand.GetSubType(), 0, 1000, 500, 40, 90000);
        // The stand's present data is copied first so that the work differs from it only in seats;
        // copying after the two writes below would undo them.
        std::memcpy(pSchedule->GetComponentData(), stand.GetSpecificData(), COMPONENT_STAND_DATA);
        // Seats are stored in two bytes, low byte first: 5000 is 0x1388, so 0x88 goes here and
        // 0x13 in the next byte. The count must stay within 65535.
        pSchedule->GetComponentData()[STAND_SEATS] = static_cast<uint8_t>(nSeats);
        pSchedule->GetComponentData()[STAND_SEATS + 1] = static_cast<uint8_t>(nSeats >> 8);
        Ground().AddComponentSchedule(pSchedule);
        return pSchedule;
    }
};

TEST_F(GroundGeneral, StandsAreListedWithTheWorkOnThemAndTotalsThatAddUp)
{
    CComponentDatabase* pFirst = nullptr;
    int64_t nValue = 0, nYearly = 0, nSeats = 0, nStands = 0;
    for (CComponentDatabase* p : Ground().GetComponents().Items<CComponentDatabase>())
        if (p->IsStand() && p->IsFinished()) {
            if (!pFirst) {
                pFirst = p;
                continue;  // its work takes its place below
            }
            nValue += p->GetValue();
            nYearly += 12LL * p->GetMaintenanceCost();
            nSeats += p->GetStandSeats();
            ++nStands;
        }
    ASSERT_NE(pFirst, nullptr);
    // Must come before Open and after the sums above, which leave this stand out because its row
    // will show the planned figures instead of its own.
    const CComponentScheduleDatabase* pWork = Improve(*pFirst, pFirst->GetStandSeats() + 2500);
    Screen& screen = Open(Screen::Parameter(Human().GetClub()->GetID(), Screen::VIEW_STANDS));
    CXListBox& list = *screen.GetList();
    ASSERT_EQ(list.GetCount(), nStands + 1);
    // The stand under work is listed once, as its work: the planned seats,
    // none filled, and what the whole work costs.
    const int nLast = list.GetCount() - 1;
    EXPECT_EQ(Cell(list, nLast, Screen::COLUMN_STATE), "Improving");
    EXPECT_EQ(Cell(list, nLast, Screen::COLUMN_CAPACITY), FormatThousands(pFirst->GetStandSeats() + 2500));
    EXPECT_EQ(Cell(list, nLast, Screen::COLUMN_FILLED), "0");
    const int64_t nWorkCost = CGroundDatabase::GetScheduleCost(*pWork);
    EXPECT_EQ(nWorkCost, 1000 + 2 * 500);
    EXPECT_EQ(Cell(list, nLast, Screen::COLUMN_VALUE), Money(nWorkCost));
    for (int nRow = 0; nRow < nLast; ++nRow)
        EXPECT_EQ(Cell(list, nRow, Screen::COLUMN_STATE), "Built") << "row " << nRow;
    EXPECT_EQ(screen.GetTotalValue(), nValue + nWorkCost);
    // Upkeep is kept by the month and totalled by the year, so the work adds 12 * 40 = 480 to the
    // other stands' sum.
    EXPECT_EQ(screen.GetTotalYearly(), nYearly + 12 * 40);
    EXPECT_EQ(screen.GetTotalCapacity(), nSeats + pFirst->GetStandSeats() + 2500);
    EXPECT_EQ(Label(screen, Screen::ID_TOTAL_CAPACITY), FormatThousands(static_cast<int32_t>(screen.GetTotalCapacity())));
    EXPECT_EQ(Label(screen, Screen::ID_TOTAL_VALUE), Money(screen.GetTotalValue()));
    // Before any home match the human's stands hold their season-ticket holders.
    int64_t nHolders = 0;
    for (const CComponentDatabase* p : Ground().GetComponents().Items<CComponentDatabase>())
        if (p->IsStand() && p->IsFinished() && p != pFirst) {
            int nStandHolders = 0;
            for (int nSection = 0; nSection < STAND_SECTIONS; ++nSection)
                nStandHolders +=
                    CTicketPrices::Of(Human()).GetStandPrice(p->GetStandSide(), nSection, STAND_PRICE_SOLD);
            // The cap applies to each stand separately: 700 holders in a stand of 600 seats add
            // 600, and the other 100 do not spill into another stand.
            nHolders += std::min(nStandHolders, p->GetStandSeats());
        }
    EXPECT_EQ(screen.GetTotalFilled(), nHolders);
    Shoot("ground_general_stands");
}

TEST_F(GroundGeneral, FacilitiesViewListsFacilitiesAndFeaturesWithTheirValue)
{
    Screen& screen = Open(Screen::Parameter(Human().GetClub()->GetID(), Screen::VIEW_FACILITIES));
    ASSERT_EQ(screen.GetView(), Screen::VIEW_FACILITIES);
    int64_t nValue = 0, nRows = 0;
    for (const CComponentDatabase* p : Ground().GetComponents().Items<CComponentDatabase>())
        if (!p->IsStand() && p->IsFinished()) {
            nValue += p->GetValue();
            ++nRows;
        }
    // Without a finished facility or feature the comparisons below would hold for an empty list
    // and prove nothing.
    ASSERT_GT(nRows, 0);
    EXPECT_EQ(screen.GetList()->GetCount(), nRows);
    EXPECT_EQ(screen.GetTotalValue(), nValue);
    // Only the two money totals stand in this view.
    EXPECT_FALSE(screen.FindControl(Screen::ID_TOTAL_CAPACITY)->m_bVisible);
    EXPECT_TRUE(screen.FindControl(Screen::ID_TOTAL_YEARLY)->m_bVisible);
    Shoot("ground_general_facilities");
}

TEST_F(GroundGeneral, TheTitleBarChoosesTheViewAndTheClub)
{
    Screen& screen = Open(Screen::Parameter(Human().GetClub()->GetID(), Screen::VIEW_STANDS));
    CXComboBox* pView = g_pTitlebar->GetSelector(Screen::kViewSelector);
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetCount(), 2);
    // The handler below receives only the control's ID, so the choice must already be set in the
    // selector. It is found by its item data, not by its position.
    pView->SetCurSel(pView->FindItemData(Screen::VIEW_FACILITIES));
    screen.OnSelChange(Screen::ID_VIEW_SELECTOR);
    m_game.Update();
    m_game.Update();
    EXPECT_EQ(screen.GetView(), Screen::VIEW_FACILITIES);
    EXPECT_EQ(screen.GetClub(), Human().GetClub());

    // Another club of the division: its own stands, none of the human's holders.
    const CClubDatabase* pOther = nullptr;
    for (int id = 1; id < 200 && !pOther; ++id) {
        const CClubDatabase* p = m_pWorld->GetClubFromID(static_cast<ID_CLUB>(id));
        // The ground must differ as well as the club, since clubs can share one and the screen
        // would then list the human's own stands.
        if (p && p != Human().GetClub() && p->m_pDivision == Human().GetClub()->m_pDivision && p->m_pGround &&
            p->m_pGround != Human().GetClub()->m_pGround)
            pOther = p;
    }
    ASSERT_NE(pOther, nullptr);
    g_pTitlebar->SetSelectorItems(pOther);
    screen.OnSelChange(CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_CLUB));
    m_game.Update();
    m_game.Update();
    EXPECT_EQ(screen.GetClub(), pOther);
    // Changing the club must keep the chosen view, just as changing the view above kept the club.
    EXPECT_EQ(screen.GetView(), Screen::VIEW_FACILITIES);
    pView->SetCurSel(pView->FindItemData(Screen::VIEW_STANDS));
    screen.OnSelChange(Screen::ID_VIEW_SELECTOR);
    m_game.Update();
    m_game.Update();
    ASSERT_EQ(screen.GetView(), Screen::VIEW_STANDS);
    // Seats must be listed for the zero below to mean empty stands and not an empty list.
    EXPECT_GT(screen.GetTotalCapacity(), 0);
    EXPECT_EQ(screen.GetTotalFilled(), 0);
}

TEST(GroundGeneralSeats, FilledSeatsComeFromTheStandsTheShareOrTheHolders)
{
    CComponentDatabase stand;
    stand.SetMainType(COMPONENT_STAND);
    stand.GetSpecificData()[STAND_SIDE] = 2;
    stand.SetStandSeats(8000);
    HOMEMATCHSTANDS withStands;
    withStands.bRecordFound = withStands.bHasStands = true;
    // Crowd entries run side by side in blocks of STAND_SECTIONS, so side 2 starts here. Its two
    // sections give 3000 + 200 = 3200; counting the 999 as well would give 4199.
    withStands.awCrowd[2 * STAND_SECTIONS] = 3000;
    withStands.awCrowd[2 * STAND_SECTIONS + 3] = 200;
    withStands.awCrowd[3 * STAND_SECTIONS] = 999;  // the next side's
    HOMEMATCHSTANDS share;
    share.bRecordFound = true;
    share.byAttendancePercentage = 40;
    // A record with neither stands nor a share counts like no record at all: only the holders fill
    // seats.
    HOMEMATCHSTANDS nothing;
    nothing.bRecordFound = true;
    struct Case {
        const HOMEMATCHSTANDS* pMatch;
        int nHolders;
        int nFilled;
    };
    // A 40 percent share of 8000 seats is 3200. Holders come on top, so 700 make 3900, while 6000
    // would make 9200 and are cut to the stand's 8000.
    const Case cases[] = {
        {&withStands, 500, 3200},  // the holders are in the sections' crowd
        {&share, 0, 3200},         {&share, 700, 3900},   {&share, 6000, 8000},
        {&nothing, 0, 0},          {&nothing, 450, 450},  {nullptr, 450, 450},
        {nullptr, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Screen::GetStandSeatsFilled(stand, c.pMatch, c.nHolders), c.nFilled)
            << "holders " << c.nHolders << " share " << (c.pMatch ? c.pMatch->byAttendancePercentage : -1);
}

}  // namespace
