// The club players screen on a game in play: the human's squad with the
// record's figures, sorting, another club and view by the change parameter,
// the youth view, squad numbers dragged and given automatically, the filter
// mask, and the previous and next player for the details popups.
#include "CutCells.h"
#include "ListCells.h"
#include "ScreenInPlay.h"

#include "screens/CClientClubPlayers.h"
#include "shell/CGamePopup.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"
#include "shell/WinMain.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/root/MatchRecords.h"
#include "platform/Messages.h"
#include "xframework/CXControl.h"
#include "xframework/CXListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

using Screen = CClientClubPlayers;

// Fixture for the squad and youth lists: it opens the screen with a club and view, turns rows back
// into players and clicks controls through the window procedure.
class ClubPlayers : public ScreenInPlay {
protected:
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would use a club that may not have been set.
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_pClub, nullptr);
        ASSERT_NE(m_pClub->m_pDivision, nullptr);
        // Switched on whatever the division's own rule is, since the number column and the number
        // grid depend on it. One test switches it off again to see both go.
        m_pClub->m_pDivision->m_bySquadNumbers = 1;
    }
    // Opens the screen with a change parameter.
    Screen* Open(uint32_t dwParameter)
    {
        // As SetNextClient only names the next screen, the current client is read after the
        // updates. The cast gives null if another screen is current.
        g_pNavigationBar->SetNextClient(&GetClubPlayersScreen(), dwParameter);
        m_game.Update();
        m_game.Update();
        return dynamic_cast<Screen*>(g_pCurrentClient);
    }
    // A row's item data is the player's ID. In the youth view the rows carry youth IDs instead,
    // which have to be looked up with GetYouthFromID.
    CPlayerDatabase* RowPlayer(const CXListBox* pList, int nRow)
    {
        return Database()->GetPlayerFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)));
    }
    // A copy of the pointers in the order of the club's list, so tests can pick players by index.
    // It does not follow later changes of the squad.
    std::vector<CPlayerDatabase*> Squad() const
    {
        std::vector<CPlayerDatabase*> squad;
        for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            squad.push_back(p);
        return squad;
    }
    // A press and release in the middle of a control, as the mouse gives them.
    static void Click(const CXClient& screen, uint32_t dwID)
    {
        const CXControl* pControl = screen.FindControl(dwID);
        ASSERT_NE(pControl, nullptr) << dwID;
        // Window coordinates: the screen's origin, plus the control's offset within it, plus half
        // the control's size. On a screen at 0, a control at 100 that is 40 wide is hit at 120.
        const auto lParam = plat::makeLParam(screen.m_nLeft + pControl->m_nLeft + pControl->Width() / 2,
                                             screen.m_nTop + pControl->m_nTop + pControl->Height() / 2);
        for (uint32_t message : {plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN, plat::WM_LBUTTONUP})
            MainWndProc(message, 0, lParam);
    }
    // The text expected in the number column: 7 gives " 7", 30 gives "30", and 0, which means no
    // number, gives "- ".
    static std::string Number(int n)
    {
        char sz[8];
        std::snprintf(sz, sizeof sz, "%2d", n);
        return n ? sz : "- ";
    }
};

TEST_F(ClubPlayers, TheHumansSquadShowsTheRecordsFiguresOrderedByPosition)
{
    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    ASSERT_EQ(pScreen->GetClub(), m_pClub);
    Shoot("club_players_overview.png");
    const CXListBox* pList = pScreen->GetList();
    ASSERT_EQ(pList->GetCount(), m_pClub->m_lstPlayers.GetCount()) << "the default filter lists everyone";
    // The option's time unit, which the contract column uses as well as the wages; 1 stands for
    // months.
    const int nUnit = m_game.GetOptions().m_nContractsSalaries;
    int nLastPosition = -1;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const CPlayerDatabase* p = RowPlayer(pList, nRow);
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(p->GetShortName());
        EXPECT_EQ(p->m_pClub, m_pClub);
        EXPECT_EQ(Cell(pList, nRow, 0), Number(p->m_bySquadNumber));
        EXPECT_EQ(Cell(pList, nRow, 1), p->GetShortName());
        // Players of equal position may follow each other in any order. The start value of -1 lets
        // the first row pass.
        EXPECT_GE(p->m_byPosition, nLastPosition) << "ordered by position";
        nLastPosition = p->m_byPosition;
        // stoi takes the leading number and throws if the cell has none, so an empty cell fails
        // the test too.
        EXPECT_EQ(std::stoi(Cell(pList, nRow, 4)), p->GetAge());
        // Attributes are stored in hundredths and cut down, not rounded: 8790 shows as 87.
        EXPECT_EQ(std::stoi(Cell(pList, nRow, 5)), p->m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] / 100);
        EXPECT_EQ(std::stoi(Cell(pList, nRow, 6)), p->m_awAttributes[PLAYER_ATTRIBUTE_MORALE] / 100);
        EXPECT_EQ(std::stoi(Cell(pList, nRow, 7)), p->GetRatingForPosition(p->m_byRole));
        // Time left, then the whole length in brackets: 10 months left of 24 read "10 (24)".
        EXPECT_EQ(Cell(pList, nRow, 8), std::to_string(p->GetContractTimeLeft(nUnit)) + " (" +
                                            std::to_string(p->GetContractLength(nUnit)) + ")");
        EXPECT_EQ(Cell(pList, nRow, 10), FormatMoney(p->m_dwValue, 0, 0, MONEY_AS_STORED, 0, 1));
        // The next line expects wages by the month, which holds only for this setting; a changed
        // default should be reported here, not as a wrong wage.
        ASSERT_EQ(nUnit, 1) << "wages per month by default";
        // The record keeps the wage by the year; the formatting brings it to the period asked for.
        EXPECT_EQ(Cell(pList, nRow, 9), FormatMoney(p->m_Contract.dwYearlyWage, 0, 0, MONEY_PER_MONTH, 0, 1));
    }

    // The skills view: Pace before Strength, values in whole points.
    pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_SKILLS));
    ASSERT_NE(pScreen, nullptr);
    Shoot("club_players_skills.png");
    pList = pScreen->GetList();
    ASSERT_GT(pList->GetCount(), 0);
    const CPlayerDatabase* p = RowPlayer(pList, 0);
    // One row is enough, as the check is about which attribute stands in which column.
    EXPECT_EQ(std::stoi(Cell(pList, 0, 11)), p->m_awAttributes[PLAYER_ATTRIBUTE_PACE] / 100);
    EXPECT_EQ(std::stoi(Cell(pList, 0, 12)), p->m_awAttributes[PLAYER_ATTRIBUTE_STRENGTH] / 100);
    EXPECT_EQ(std::stoi(Cell(pList, 0, 5)), p->m_awAttributes[PLAYER_ATTRIBUTE_HANDLING] / 100);
}

// A star's wage and value, as each currency and wage period writes them,
// are shown whole: a cut figure reads as another sum.
TEST_F(ClubPlayers, AStarsWageAndValueFitInEveryCurrency)
{
    CPlayerDatabase* pStar = Squad().front();
    // The wage below divides before it multiplies: 30,000,000 / 1000 * 3 is 90,000 a week, times
    // 52 is 4,680,000 a year. Multiplying first would reach 4,680,000,000, which does not fit in
    // 32 bits.
    constexpr uint32_t kStarValue = 30'000'000;
    pStar->m_dwValue = kStarValue;
    // A wage is 0.3 % of the value a week.
    pStar->m_Contract.dwYearlyWage = kStarValue / 1000 * 3 * 52;
    // A copy of the current options, so that only currency and period differ from one round to the
    // next.
    OptionValues values = m_game.GetOptions();
    // Five currencies, three periods and two views make 30 lists, each opened anew after the
    // options were applied.
    for (uint8_t nCurrency = 0; nCurrency <= 4; ++nCurrency)
        for (uint8_t nPeriod : {MONEY_PER_WEEK, MONEY_PER_MONTH, uint8_t{2}}) {
            SCOPED_TRACE("currency " + std::to_string(nCurrency) + ", wages period " + std::to_string(nPeriod));
            values.m_nCurrency = nCurrency;
            values.m_nContractsSalaries = nPeriod;
            ASSERT_TRUE(m_game.ApplyOptions(values));
            for (int nMode : {Screen::MODE_SQUAD_OVERVIEW, Screen::MODE_YOUTH_OVERVIEW}) {
                Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, nMode));
                ASSERT_NE(pScreen, nullptr);
                // Each cut cell is reported as a failure of its own without ending the test, so
                // one run names them all.
                for (const std::string& cut : CutCells(*pScreen->GetList()))
                    ADD_FAILURE() << cut;
                // Columns made wide enough for the longest sums must not push the centred list
                // past the left edge.
                EXPECT_GE(pScreen->GetList()->m_nLeft, 0) << "the centred list keeps its first column on the screen";
            }
        }
}

// After the season's turn a player whose contract ran out stays in the
// squad until he leaves: nothing is left of his contract, not "-1".
TEST_F(ClubPlayers, AContractThatHasRunOutShowsNoTimeLeft)
{
    ASSERT_EQ(m_game.GetOptions().m_nContractsSalaries, 1) << "contract times in months by default";
    const std::vector<CPlayerDatabase*> squad = Squad();
    ASSERT_GE(squad.size(), 2u);
    const CDate today = Database()->GetGameDate();
    CPlayerDatabase* pOut = squad[0];
    // The second argument shifts the date by days. The contract ended 40 days ago and began 730
    // days before that, so its length is still 24 months.
    pOut->m_Contract.dwEndDate = CDate(today.GetValue(), -40).GetValue();
    pOut->m_Contract.dwStartDate = CDate(today.GetValue(), -40 - 730).GetValue();
    // The record goes on counting below zero, so it is the screen that has to stop at 0.
    ASSERT_LT(pOut->GetContractTimeLeft(1), 0) << "the record itself counts the time since it ended";
    // A player still under contract, to show that ordinary times are left as they are.
    const CPlayerDatabase* pUnder = squad[1];
    ASSERT_GT(pUnder->GetContractTimeLeft(1), 0);

    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    const CXListBox* pList = pScreen->GetList();
    // Counts the two players found. Without it the loop would also pass if the list left one of
    // them out.
    int nShown = 0;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const CPlayerDatabase* p = RowPlayer(pList, nRow);
        if (p == pOut) {
            EXPECT_EQ(Cell(pList, nRow, 8), "0 (24)");
            ++nShown;
        } else if (p == pUnder) {
            EXPECT_EQ(Cell(pList, nRow, 8), std::to_string(p->GetContractTimeLeft(1)) + " (" +
                                                std::to_string(p->GetContractLength(1)) + ")");
            ++nShown;
        }
    }
    EXPECT_EQ(nShown, 2);
    Shoot("club_players_contract_run_out.png");
}

TEST_F(ClubPlayers, HeadersSortByAgeAndBySurname)
{
    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    CXListBox* pList = pScreen->GetList();
    ASSERT_GT(pList->GetCount(), 2);
    // 965 is the header button over the ages. Equal ages may stand in any order, hence "less or
    // equal" in the loop.
    pList->OnLinkedButtonClicked(965);
    for (int nRow = 1; nRow < pList->GetCount(); ++nRow)
        EXPECT_LE(RowPlayer(pList, nRow - 1)->GetAge(), RowPlayer(pList, nRow)->GetAge()) << "row " << nRow;
    // Ratings as the option asks: numbers only.
    OptionValues numbers = m_game.GetOptions();
    numbers.m_nRatings = 1;
    ASSERT_TRUE(m_game.ApplyOptions(numbers));
    // The list does not take over the new option by itself here: UpdateBars has to run before its
    // bar setting is read.
    pScreen->UpdateBars();
    EXPECT_EQ(pList->m_byValueBarOptions, VALUEBAR_DRAW_NUMBER);
    // The name column shows the short name, but its header, 963, sorts by the last name, without
    // regard to upper and lower case.
    pList->OnLinkedButtonClicked(963);
    for (int nRow = 1; nRow < pList->GetCount(); ++nRow)
        EXPECT_LE(strcasecmp(RowPlayer(pList, nRow - 1)->GetLastName(), RowPlayer(pList, nRow)->GetLastName()), 0)
            << "by surname, row " << nRow;
}

TEST_F(ClubPlayers, AnotherClubByTheParameterHidesWagesAndHasNoYouthOrNumbers)
{
    // The loop does not stop at the first match, so this ends as the last such club in table
    // order. It must have youths, otherwise the fallback to the squad view could be put down to an
    // empty youth list.
    CClubDatabase* pOther = nullptr;
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != m_pClub && !pClub->m_lstYouths.IsEmpty())
            pOther = pClub;
    ASSERT_NE(pOther, nullptr);
    // A youth view asked for another club falls back to the squad overview.
    Screen* pScreen = Open(Screen::MakeParameter(pOther->m_wClubId, Screen::MODE_YOUTH_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(pScreen->GetClub(), pOther);
    EXPECT_EQ(pScreen->GetMode(), Screen::MODE_SQUAD_OVERVIEW);
    EXPECT_FALSE(pScreen->IsNumberGridUsable());
    Shoot("club_players_other_club.png");
    const CXListBox* pList = pScreen->GetList();
    ASSERT_EQ(pList->GetCount(), pOther->m_lstPlayers.GetCount());
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        EXPECT_EQ(RowPlayer(pList, nRow)->m_pClub, pOther);
        // Column 9 is the wage, which stays hidden for each player of a club the human does not
        // manage.
        EXPECT_EQ(Cell(pList, nRow, 9), "-");
    }
    // The refusal must come from DropNumber itself, not just from the grid being out of use.
    EXPECT_FALSE(pScreen->DropNumber(7, RowPlayer(pList, 0))) << "only the human numbers his squad";
}

TEST_F(ClubPlayers, TheYouthViewListsTheClubsYouths)
{
    ASSERT_FALSE(m_pClub->m_lstYouths.IsEmpty());
    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_YOUTH_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    ASSERT_EQ(pScreen->GetMode(), Screen::MODE_YOUTH_OVERVIEW);
    EXPECT_FALSE(pScreen->IsNumberGridUsable());
    Shoot("club_players_youth.png");
    const CXListBox* pList = pScreen->GetList();
    ASSERT_EQ(pList->GetCount(), m_pClub->m_lstYouths.GetCount());
    int nLastRole = -1;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        // The IDs are resolved among the youths, not among the players.
        const CYouthDatabase* y = Database()->GetYouthFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)));
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->m_pClub, m_pClub);
        // Youths have no number column, so the cells stand further left than in the squad view:
        // name 0, age 3 and value 8 instead of 1, 4 and 10.
        EXPECT_EQ(Cell(pList, nRow, 0), y->GetShortName());
        EXPECT_EQ(std::stoi(Cell(pList, nRow, 3)), y->GetAge());
        EXPECT_EQ(Cell(pList, nRow, 8), FormatMoney(y->m_dwValue, 0, 0, MONEY_AS_STORED, 0, 1));
        // Unlike the squad, which is ordered by position, the youths are ordered by role.
        EXPECT_GE(y->m_byRole, nLastRole) << "ordered by role";
        nLastRole = y->m_byRole;
    }
    // A filter without goalkeepers and defenders.
    pScreen->SetFilterMask(0x3 | 0x30);
    // SetFilterMask refills the list already held in pList, so the count is that of the filtered
    // rows. Goalkeepers have position 0 and defenders 1, which leaves 2 and above.
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
        EXPECT_GE(Database()->GetYouthFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)))->m_byPosition, 2);
}

TEST_F(ClubPlayers, DroppedNumbersSwapWithTheirHolder)
{
    // Numbers 7 and 12 on two players, the rest without one.
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        p->m_bySquadNumber = 0;
    const std::vector<CPlayerDatabase*> squad = Squad();
    ASSERT_GE(squad.size(), 3u);
    CPlayerDatabase* a = squad[0];
    CPlayerDatabase* b = squad[1];
    CPlayerDatabase* c = squad[2];
    a->m_bySquadNumber = 7;
    b->m_bySquadNumber = 12;
    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    ASSERT_TRUE(pScreen->IsNumberGridUsable());
    // The grid's holders come from the numbers already on the players when the screen opens.
    EXPECT_EQ(pScreen->GetNumberHolder(7), a);
    EXPECT_EQ(pScreen->GetNumberHolder(12), b);

    // The two players exchange numbers: b gives up 12 for 7, and a, who held 7, takes the 12. That
    // way no number is ever held twice.
    ASSERT_TRUE(pScreen->DropNumber(7, b));
    EXPECT_EQ(b->m_bySquadNumber, 7);
    EXPECT_EQ(a->m_bySquadNumber, 12);
    EXPECT_EQ(pScreen->GetNumberHolder(7), b);
    EXPECT_EQ(pScreen->GetNumberHolder(12), a);
    const CXListBox* pList = pScreen->GetList();
    // The row is found by the player's ID, so the check does not depend on where a change of
    // numbers leaves him in the list.
    EXPECT_EQ(Cell(pList, pList->FindItemData(a->m_idPerson), 0), "12");
    EXPECT_EQ(Cell(pList, pList->FindItemData(b->m_idPerson), 0), " 7");

    // Onto a player without a number: the holder is left without one.
    ASSERT_TRUE(pScreen->DropNumber(7, c));
    // The same exchange with a player whose number is 0: c takes the 7 and b receives the 0, not
    // some other free number.
    EXPECT_EQ(c->m_bySquadNumber, 7);
    EXPECT_EQ(b->m_bySquadNumber, 0);
    EXPECT_EQ(Cell(pList, pList->FindItemData(b->m_idPerson), 0), "- ");
    EXPECT_EQ(pScreen->GetNumberHolder(7), c);
    EXPECT_EQ(pScreen->GetNumberHolder(12), a) << "no other number changes";
    // Onto its own holder nothing changes.
    ASSERT_TRUE(pScreen->DropNumber(7, c));
    EXPECT_EQ(c->m_bySquadNumber, 7);
    EXPECT_EQ(pScreen->GetNumberHolder(7), c);
    // The club and the player are in order here; it is the number, beyond those that can be given,
    // that is refused.
    EXPECT_FALSE(pScreen->DropNumber(51, a));
    Shoot("club_players_numbers.png");

    // A drag from label 30 onto a's row with the mouse.
    const int nRow = pList->FindItemData(a->m_idPerson);
    const int nFirst = pList->GetFirstVisible();
    // The release point is worked out from the first visible row, so the player must not have been
    // scrolled off above it.
    ASSERT_GE(nRow - nFirst, 0);
    // Number n has the ID ID_FIRST_NUMBER + n - 1, so 30 is + 29. The press lies 3 pixels inside
    // the label, whose left edge is 20 + 4 * 24 = 116, giving x = 119.
    pScreen->OnControlLButtonDown(Screen::ID_FIRST_NUMBER + 29, 20 + 24 * 4 + 3, 466 + 3);
    // The release goes to the screen, which finds the row under the point. Rows are 16 high and 8
    // is the middle: two rows below the first visible one is the list's top + 40.
    pScreen->OnLButtonUp(0, 100, pList->m_nTop + (nRow - nFirst) * 16 + 8);
    EXPECT_EQ(a->m_bySquadNumber, 30);
    EXPECT_EQ(pScreen->GetNumberHolder(30), a);
    // Nobody held 30, so there was no partner for an exchange and a's old number 12 is simply
    // free.
    EXPECT_EQ(pScreen->GetNumberHolder(12), nullptr);
    char szTip[TOOLTIP_TEXT_SIZE] = {};
    pScreen->OnGetToolTipText(Screen::ID_FIRST_NUMBER + 29, szTip);
    EXPECT_STREQ(szTip, a->GetShortName()) << "a number's tip names its holder";
    // The buffer still holds the name from the call before, so it is empty afterwards only if the
    // screen clears it for a number without a holder.
    pScreen->OnGetToolTipText(Screen::ID_FIRST_NUMBER + 11, szTip);
    EXPECT_STREQ(szTip, "") << "a free number has none";

    // Automatic numbers through the message box: everyone has a number of
    // his own, the choice is kept, and the button goes.
    Click(*pScreen, Screen::ID_AUTOMATIC_NUMBERS);
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_TRUE(pBox && pBox->IsOnStack());
    EXPECT_EQ(pBox->GetTextItem(), Screen::kAutomaticNumbersMessage);
    // 884 is the button that agrees to the question; only then is the choice stored with the
    // human.
    pBox->OnClicked(884);
    EXPECT_TRUE(m_pHuman->GetAutomaticSquadNumbers());
    std::vector<int> numbers;
    for (const CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        numbers.push_back(p->m_bySquadNumber);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 0), 0);
    // Sorting brings equal numbers next to each other, so adjacent_find discovers a repeat
    // wherever it was in the squad.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "no number twice";
    EXPECT_EQ(a->m_bySquadNumber, 30) << "numbers given by hand stay";
    // With the automatic choice kept there is nothing left to ask for, so the button is hidden.
    EXPECT_FALSE(pScreen->FindControl(Screen::ID_AUTOMATIC_NUMBERS)->m_bVisible);
    // A newcomer without a number gets one at the next entry.
    c->m_bySquadNumber = 0;
    pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_STATISTICS));
    ASSERT_NE(pScreen, nullptr);
    // Opening the screen is what fills the gap, and the statistics view does so just like the
    // overview.
    EXPECT_NE(c->m_bySquadNumber, 0);
    Shoot("club_players_statistics.png");

    // A division without squad numbers: no grid, "- " for everybody.
    m_pClub->m_pDivision->m_bySquadNumbers = 0;
    pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    EXPECT_FALSE(pScreen->IsNumberGridUsable());
    for (int nRow = 0; nRow < pScreen->GetList()->GetCount(); ++nRow)
        EXPECT_EQ(Cell(pScreen->GetList(), nRow, 0), "- ");
}

TEST_F(ClubPlayers, TheSquadFilterByPositionAppearanceAndCompetition)
{
    // One player has appeared in the league, another has a league block
    // without appearance, the rest have none.
    const std::vector<CPlayerDatabase*> squad = Squad();
    std::vector<CPlayerDatabase*> withBlock;
    // Block 0 is the league's; a player without one gives null and stays out of withBlock. The
    // fields are cleared so that the figures set below are the only league appearances in the
    // squad.
    for (CPlayerDatabase* p : squad)
        if (MATCHINFORMATION* pInfo = p->GetMatchInformation(0)) {
            std::fill(std::begin(pInfo->abyFields), std::end(pInfo->abyFields), 0);
            withBlock.push_back(p);
        }
    ASSERT_GE(withBlock.size(), 2u) << "league blocks in the starting world";
    // Three starts make this the one player with an appearance; the goals are there for the sums
    // checked further down.
    withBlock[0]->GetMatchInformation(0)->abyFields[MATCH_INFORMATION_STARTS] = 3;
    withBlock[0]->GetMatchInformation(0)->abyFields[MATCH_INFORMATION_GOALS] = 2;
    const uint8_t byNation = withBlock[0]->m_byNationality;
    // The filter is a static function of the player, the mask and a nationality, so the cases run
    // without a screen being open.
    auto count = [&](uint32_t dwMask) {
        return std::count_if(squad.begin(), squad.end(),
                             [&](const CPlayerDatabase* p) { return Screen::PassesSquadFilter(*p, dwMask, byNation); });
    };
    const long nAll = static_cast<long>(squad.size());
    const long nBlocks = static_cast<long>(withBlock.size());
    // In the squad mask the low four bits choose competitions, 0x10 admits players with an
    // appearance and 0x20 those without, 0xC0 is nationality and 0xF00 position. 0xFF1 & ~0x10 is
    // 0xFE1: league, without appearance, which is each player with a league block but the one who
    // started. A player without a block is counted only while both appearance bits are set.
    struct Case {
        uint32_t dwMask;
        long nExpected;
        const char* pszWhy;
    } cases[] = {
        {Screen::kInitialSquadFilter, nAll, "both appearance bits: everyone"},
        {0xFF1 & ~0x10u, nBlocks - 1, "without appearance, among those with a league block"},
        {0xFF1 & ~0x20u, 1, "with appearance only"},
        {0xFF1 & ~0x30u, nBlocks, "neither bit: those with a league block"},
        {0xFF2, nAll, "both bits count everyone whatever the competitions"},
        {0xFF2 & ~0x20u, 0, "no cup block, no appearance to find"},
        {0xFC1 & ~0xC0u, 0, "no nationality admitted"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(c.dwMask), c.nExpected) << c.pszWhy;
    // The sums run over the competitions ticked in the mask; as only the league block holds
    // figures, they must equal what was set there.
    const auto sums = Screen::CountStatistics(*withBlock[0], Screen::kInitialSquadFilter);
    EXPECT_EQ(sums.nStarts, 3);
    EXPECT_EQ(sums.nGoals, 2);
    EXPECT_TRUE(sums.bHasInformation);

    // On the screen: goalkeepers only.
    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    // Of the four position bits only 0x100, the goalkeepers, is set; 0x200, 0x400 and 0x800 stay
    // off.
    pScreen->SetFilterMask(0x1F1 | 0x100);
    const CXListBox* pList = pScreen->GetList();
    ASSERT_GT(pList->GetCount(), 0);
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
        EXPECT_EQ(RowPlayer(pList, nRow)->m_byPosition, 0);
}

// Each competition ticked alone shows the figures of its own block of the
// record: the club's domestic cup matches under the domestic cups, not
// under the European cups.
TEST_F(ClubPlayers, TheStatisticsViewShowsEachCompetitionsOwnMatches)
{
    // The squad is fetched again at each call, since players may come and go while the days are
    // played.
    auto blockStarts = [this](int nBlock) {
        int nStarts = 0;
        for (const CPlayerDatabase* p : Squad())
            nStarts += p->GetMatchInformationField(nBlock, MATCH_INFORMATION_STARTS);
        return nStarts;
    };
    // On until the club has played a round of its country's cups.
    for (int nDay = 0; nDay < 300 && blockStarts(MATCHKIND_DOMESTIC_CUP) == 0; ++nDay) {
        // The day is processed first, so the date read for the matches is the new one. The loop
        // ends at the first domestic cup start, or after 300 days, which the assertion below then
        // reports.
        ASSERT_EQ(Database()->ProcessDay(), 1);
        Database()->DoMatchDay(Database()->GetGameDate());
    }
    ASSERT_GT(blockStarts(MATCHKIND_DOMESTIC_CUP), 0) << "the club played a domestic cup match";

    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_STATISTICS));
    ASSERT_NE(pScreen, nullptr);
    // The initial filter with its competition bits cleared. Each case puts back one of them, so
    // position, nationality and appearance never decide a difference.
    const uint32_t dwOthers = Screen::kInitialSquadFilter & ~0xFu;
    // Pairs the filter bit with the record block it must read: 0x1 the league, 0x2 the domestic
    // cups, 0x4 the European cups. A mix-up of the last two is what the domestic cup match played
    // above would reveal.
    const struct {
        uint32_t dwCompetition;
        int nBlock;
        const char* pszShot;
    } cases[] = {
        {0x1, MATCHKIND_LEAGUE, nullptr},
        {0x2, MATCHKIND_DOMESTIC_CUP, "club_players_domestic_cups.png"},
        {0x4, MATCHKIND_EUROPEAN_CUP, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBlock);
        // The screen stays open and only its list is filled again, so each case starts from the
        // same view.
        pScreen->SetFilterMask(dwOthers | c.dwCompetition);
        if (c.pszShot)
            Shoot(c.pszShot);
        const CXListBox* pList = pScreen->GetList();
        ASSERT_GT(pList->GetCount(), 0);
        for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
            const CPlayerDatabase* p = RowPlayer(pList, nRow);
            ASSERT_NE(p, nullptr);
            // A player out on loan shows his whole season wherever he played it.
            if (p->m_pClub != m_pClub)
                continue;
            // Starts, then substitute appearances in brackets: 5 starts and 2 as a substitute read
            // "5 (2)".
            const std::string appearances =
                std::to_string(p->GetMatchInformationField(c.nBlock, MATCH_INFORMATION_STARTS)) + " (" +
                std::to_string(p->GetMatchInformationField(c.nBlock, MATCH_INFORMATION_SUBSTITUTE)) + ")";
            EXPECT_EQ(Cell(pList, nRow, 5), appearances) << p->GetShortName();
            EXPECT_EQ(std::stoi(Cell(pList, nRow, 8)),
                      p->GetMatchInformationField(c.nBlock, MATCH_INFORMATION_BOOKINGS))
                << p->GetShortName();
        }
    }
}

TEST_F(ClubPlayers, PreviousAndNextListPlayerMoveTheSelection)
{
    Screen* pScreen = Open(Screen::MakeParameter(m_pClub->m_wClubId, Screen::MODE_SQUAD_OVERVIEW));
    ASSERT_NE(pScreen, nullptr);
    // Called through the base class, which is where the previous and next player functions are
    // reached without knowing the screen.
    CGameClient* pClient = pScreen;
    const CXListBox* pList = pScreen->GetList();
    ASSERT_GE(pList->GetCount(), 3);
    ASSERT_EQ(pList->GetSelection(), 0);
    // Each of these calls moves the selection, so their order matters: previous stays on row 0,
    // next goes to 1, next to 2, previous back to 1.
    EXPECT_EQ(pClient->GetPreviousListPlayer(), pList->GetItemData(0)) << "the first row stays";
    EXPECT_EQ(pClient->GetNextListPlayer(), pList->GetItemData(1));
    EXPECT_EQ(pClient->GetNextPlayer(), pList->GetItemData(2));
    EXPECT_EQ(pList->GetSelection(), 2);
    EXPECT_EQ(pClient->GetPreviousPlayer(), pList->GetItemData(1));
    // Asks for the selected player without moving, so the row is still 1.
    EXPECT_EQ(pClient->GetCurrentListPlayer(), pList->GetItemData(1));
    // Two steps more than there are rows, starting from row 1, run well past the end; the
    // selection must stop there and not wrap round to the top.
    for (int i = 0; i < pList->GetCount() + 2; ++i)
        pClient->GetNextListPlayer();
    EXPECT_EQ(pList->GetSelection(), pList->GetCount() - 1) << "the last row stays";
}

}  // namespace
