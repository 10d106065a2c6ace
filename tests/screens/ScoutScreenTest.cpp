// The scout screen: the criteria pick the players they should, a scout sent
// out costs his days and money and reports on his day, and the criteria and
// a running query come back with a saved game.
#include "ScreenInPlay.h"

#include "screens/CClientScout.h"
#include "shell/COptions.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/humans/CScoutManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXSlider.h"
#include "world/money/CClubBooks.h"
#include "world/people/CPeoplePools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Scout = CClientScout;

// Criteria that let every player through.
SCOUTSLOT OpenCriteria()
{
    // The id in wStaffId is not set here. Records made by this function go straight to
    // MatchesCriteria and are not tied to a scout.
    SCOUTSLOT criteria;
    // The money limits span all that a uint32_t can hold, so no player value can fall outside
    // them. A test then narrows one field and knows that field alone decides the result.
    criteria.dwMoneyLimitA = 0;
    criteria.dwMoneyLimitB = UINT32_MAX;
    criteria.abyCriteria[0] = Scout::REGION_ANY;
    criteria.abyCriteria[1] = Scout::kAnyPosition;
    criteria.abyCriteria[2] = Scout::kAnyRole;
    criteria.abyCriteria[3] = Scout::AVAILABLE_ANY;
    // Each range is a minimum and maximum pair in whole figures. The player's stored attributes
    // are a hundred times larger, which is why the criterion test divides them by 100 before
    // filling a range.
    for (auto& range : criteria.abyRanges) {
        range[0] = 0;
        range[1] = 100;
    }
    criteria.byRangeMinimum = Scout::kYoungest;
    criteria.byRangeMaximum = Scout::kOldest;
    return criteria;
}

// Every scouting bill booked while it lives.
struct ScoutingBills : CClubBooks::FINANCEOBSERVER {
    // Registration goes through one static pointer, so only one observer can listen at a time. A
    // second instance alive at once would take over from the first, and its destruction would
    // leave nobody listening.
    ScoutingBills() { CClubBooks::s_pFinanceObserver = this; }
    ~ScoutingBills() override { CClubBooks::s_pFinanceObserver = nullptr; }
    // The observer hears of transactions in other categories and of other clubs too. It filters on
    // the category alone and stores the club's id beside the expense, so a test can check who
    // paid. The unnamed amount is ignored.
    void OnTransaction(const CClubDatabase& club, int nCategory, int32_t, int32_t nExpense) override
    {
        if (nCategory == 95)
            bills.push_back({club.GetID(), nExpense});
    }
    void OnBalanceSet(const CClubDatabase&, int32_t, int32_t) override {}
    void OnBanked(const CClubDatabase&) override {}
    // Pairs of club id and expense, in the order they were booked.
    std::vector<std::pair<uint32_t, int32_t>> bills;
};

// Fixture that gives the manager's club at least two scouts and opens the scout screen before each
// test body runs. The helpers drive the screen through its real controls, while Expected works out
// the right answer from the world itself, so the two can be compared.
class ScoutScreen : public ScreenInPlay {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns only from that function. Without the check
        // below, this one would carry on with a game that was not set up.
        ScreenInPlay::SetUp();
        if (HasFatalFailure())
            return;
        // Scouts hired from the staff pool until the club has two.
        std::vector<ID_STAFF> pool;
        // The list node carries the staff id itself in its data pointer, not the address of a
        // record. The ids are copied out first, so the hiring loop below does not walk the pool's
        // list while staff are being taken on.
        for (LPXLISTNODE pNode = Database()->Pools().GetStaffPool().GetHead(); pNode; pNode = pNode->pNext)
            pool.push_back(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pNode->pData)));
        for (const ID_STAFF idStaff : pool) {
            const CStaffDatabase* pStaff = Database()->GetStaffFromID(idStaff);
            // The count is read afresh for each candidate, so hiring stops once the club has two
            // scouts, and a club that already had two hires nobody.
            if (m_pClub->GetStaffCount(CLUB_STAFF_KIND_SCOUT) < 2 && pStaff && pStaff->m_byKind == CLUB_STAFF_KIND_SCOUT) {
                ASSERT_EQ(Database()->HireStaff(idStaff, m_pClub), 0);
            }
        }
        // This comes after the hiring, so the scout manager is reset with the final set of scouts
        // in place.
        m_pHuman->GetScoutManager().ResetScouts();
        // One scout is enough for most tests, but the saved game test selects the scout at index 1
        // and needs him to differ from the first.
        ASSERT_GE(m_pClub->GetStaffCount(CLUB_STAFF_KIND_SCOUT), 2);
        Open();
    }
    // Asks the navigation bar for the screen and lets a game update make the switch, then fetches
    // the current client again. The cast yields null if another screen came up. The assertion ends
    // only this helper, not the calling test.
    void Open(uint32_t dwParameter = 0)
    {
        g_pNavigationBar->SetNextClient(GetScreenObject(SCREEN_TRANSFER_SCOUT), dwParameter);
        m_game.Update();
        m_pScreen = dynamic_cast<Scout*>(g_pCurrentClient);
        ASSERT_NE(m_pScreen, nullptr);
        m_game.Update();
    }
    CXListBox* List() const { return m_pScreen->GetList(); }
    // Player ids in the order the list shows them, read from the item data of each row. Callers
    // that do not care about order turn the result into a set.
    std::vector<ID_PLAYER> Rows() const
    {
        std::vector<ID_PLAYER> ids;
        for (int nRow = 0; nRow < List()->GetCount(); ++nRow)
            ids.push_back(static_cast<ID_PLAYER>(List()->GetItemData(nRow)));
        return ids;
    }
    // Returns null both when the screen has no control with this id and when the control is of
    // another type, because the cast fails in the second case.
    template <class T>
    T* Control(uint32_t dwID) const
    {
        return dynamic_cast<T*>(m_pScreen->FindControl(dwID));
    }
    // Selects by the value stored with an entry, not by its place in the box, so the tests do not
    // depend on how the entries are sorted.
    void Choose(uint32_t dwID, uint32_t dwData)
    {
        auto* pBox = Control<CXComboBox>(dwID);
        ASSERT_NE(pBox, nullptr);
        pBox->SetCurSel(pBox->FindItemData(dwData));
    }
    // The result of the lookup is used unchecked, so the id must belong to an edit field on the
    // open screen.
    void Type(uint32_t dwID, int nValue) { Control<CXEdit>(dwID)->SetText("%d", nValue); }
    // Every player of the world the search walks over that the criteria take.
    std::set<ID_PLAYER> Expected(const SCOUTSLOT& criteria)
    {
        // Works out the answer without the screen's list: players of the other clubs in each
        // country's divisions, leaving out divisions of the kind DIVISION_KIND_BOTTOM_OTHER, and
        // then the unattached players. The manager's own club is skipped. The result has no upper
        // limit, unlike the list on the screen, and a set hides duplicates, so callers compare row
        // counts separately.
        std::set<ID_PLAYER> ids;
        auto consider = [&](const CPlayerDatabase* pPlayer) {
            if (Scout::MatchesCriteria(criteria, *pPlayer, m_pClub->m_pCountry))
                ids.insert(pPlayer->m_idPerson);
        };
        for (const CCountryDatabase* pCountry : Database()->GetCountries().Items<CCountryDatabase>()) {
            for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
                if (pDivision->m_byKind != DIVISION_KIND_BOTTOM_OTHER)
                    for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                        if (pClub != m_pClub)
                            for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                                consider(pPlayer);
            for (const CPlayerDatabase* pPlayer : pCountry->GetUnattachedPlayers().Items<CPlayerDatabase>())
                consider(pPlayer);
        }
        return ids;
    }
    // A missing, hidden or disabled button all count as not enabled.
    bool SendEnabled() const
    {
        const auto* pSend = Control<CXButton>(Scout::ID_SEND);
        return pSend && pSend->m_bVisible && !pSend->m_bDisabled;
    }
    // Narrow criteria through the controls, then a search.
    void SearchForGoalkeepers()
    {
        // Only region and position are set. Whatever a test has put in the other controls
        // beforehand stays in force and takes part in the search.
        Choose(Scout::ID_REGION, Scout::REGION_ANY);
        Choose(Scout::ID_POSITION, PLAYER_POSITION_GOALKEEPER);
        m_pScreen->OnClicked(Scout::ID_SEARCH);
    }

    // Not owned by the fixture. It is set by Open, and a test that reaches the screen by another
    // way has to fetch it again itself.
    Scout* m_pScreen = nullptr;
};

TEST_F(ScoutScreen, EachCriterionTestsItsOwnFigure)
{
    // A player of another club in the manager's country.
    const CPlayerDatabase* pPlayer = nullptr;
    // The first player with a value above zero is taken. With a value of 0, the "cheaper" case
    // would compute 0 - 1, which wraps to the largest uint32_t, and the limit would let him
    // through.
    for (const CPlayerDatabase* p : Database()->GetClubFromID(2)->m_lstPlayers.Items<CPlayerDatabase>())
        if (!pPlayer && p->m_dwValue > 0)
            pPlayer = p;
    ASSERT_NE(pPlayer, nullptr);
    // The walk over the club yields const players. He is fetched again by id because the test
    // changes his transfer state.
    CPlayerDatabase& player = *Database()->GetPlayerFromID(pPlayer->m_idPerson);
    // His own country serves as the home country, so he must pass as a home player and fail as one
    // from abroad.
    const CCountryDatabase* pHome = player.m_pCountry;
    const int nAge = player.GetAge();
    const uint32_t dwValue = player.m_dwValue;
    using Edit = std::function<void(SCOUTSLOT&)>;
    // Each edit changes one criterion of an otherwise open record, so a wrong answer points at
    // that criterion. Limits are inclusive: for a player of 25, the range 25 to 25 takes him,
    // while a minimum of 26 or a maximum of 24 does not. The modulo keeps the other position or
    // role in range and different from his own: position 3 becomes 0, role 15 becomes 0.
    const struct {
        const char* pszName;
        Edit edit;
        bool bMatches;
    } cases[] = {
        {"open", [](SCOUTSLOT&) {}, true},
        {"home", [](SCOUTSLOT& c) { c.abyCriteria[0] = Scout::REGION_HOME; }, true},
        {"abroad", [](SCOUTSLOT& c) { c.abyCriteria[0] = Scout::REGION_ABROAD; }, false},
        {"his position", [&](SCOUTSLOT& c) { c.abyCriteria[1] = player.m_byPosition; }, true},
        {"another position", [&](SCOUTSLOT& c) { c.abyCriteria[1] = (player.m_byPosition + 1) % 4; }, false},
        {"his role", [&](SCOUTSLOT& c) { c.abyCriteria[2] = player.m_byRole; }, true},
        {"another role", [&](SCOUTSLOT& c) { c.abyCriteria[2] = (player.m_byRole + 1) % 16; }, false},
        {"his age", [&](SCOUTSLOT& c) { c.byRangeMinimum = c.byRangeMaximum = static_cast<uint8_t>(nAge); }, true},
        {"older", [&](SCOUTSLOT& c) { c.byRangeMinimum = static_cast<uint8_t>(nAge + 1); }, false},
        {"younger", [&](SCOUTSLOT& c) { c.byRangeMaximum = static_cast<uint8_t>(nAge - 1); }, false},
        {"his value", [&](SCOUTSLOT& c) { c.dwMoneyLimitA = c.dwMoneyLimitB = dwValue; }, true},
        {"dearer", [&](SCOUTSLOT& c) { c.dwMoneyLimitA = dwValue + 1; }, false},
        {"cheaper", [&](SCOUTSLOT& c) { c.dwMoneyLimitB = dwValue - 1; }, false},
        {"transfer listed", [](SCOUTSLOT& c) { c.abyCriteria[3] = Scout::AVAILABLE_TRANSFER; }, false},
        {"loan listed", [](SCOUTSLOT& c) { c.abyCriteria[3] = Scout::AVAILABLE_LOAN; }, false},
        {"out of contract", [](SCOUTSLOT& c) { c.abyCriteria[3] = Scout::AVAILABLE_OUT_OF_CONTRACT; }, false},
    };
    // Cleared before the loop because the listed cases expect a refusal, and he may have come from
    // the database with another state.
    player.m_byTransferState = 0;
    for (const auto& c : cases) {
        SCOUTSLOT criteria = OpenCriteria();
        c.edit(criteria);
        EXPECT_EQ(Scout::MatchesCriteria(criteria, player, pHome), c.bMatches) << c.pszName;
    }
    // The other half of the listed cases: the same two criteria must accept him once his state
    // fits. Criterion and state are changed together for each check.
    SCOUTSLOT listed = OpenCriteria();
    listed.abyCriteria[3] = Scout::AVAILABLE_TRANSFER;
    player.m_byTransferState = PLAYER_TRANSFER_LEAVING;
    EXPECT_TRUE(Scout::MatchesCriteria(listed, player, pHome));
    listed.abyCriteria[3] = Scout::AVAILABLE_LOAN;
    player.m_byTransferState = 2;
    EXPECT_TRUE(Scout::MatchesCriteria(listed, player, pHome));
    player.m_byTransferState = 0;

    // The record keeps the ranges in the order handling, tackling, passing,
    // dribbling, fitness, heading, shooting, pace, strength: a range that
    // holds exactly his figure passes only in that attribute's place.
    const PLAYER_ATTRIBUTE slotAttributes[9] = {
        PLAYER_ATTRIBUTE_HANDLING, PLAYER_ATTRIBUTE_TACKLING, PLAYER_ATTRIBUTE_PASSING,
        PLAYER_ATTRIBUTE_DRIBBLING, PLAYER_ATTRIBUTE_FITNESS,  PLAYER_ATTRIBUTE_HEADING,
        PLAYER_ATTRIBUTE_SHOOTING,  PLAYER_ATTRIBUTE_PACE,     PLAYER_ATTRIBUTE_STRENGTH};
    for (int nSlot = 0; nSlot < 9; ++nSlot) {
        // The division drops the remainder. A stored 5678 gives 56, so the range 56 to 56 must
        // take him and a minimum of 57 must refuse him.
        const int nFigure = player.m_awAttributes[slotAttributes[nSlot]] / 100;
        SCOUTSLOT exact = OpenCriteria();
        exact.abyRanges[nSlot][0] = exact.abyRanges[nSlot][1] = static_cast<uint8_t>(nFigure);
        EXPECT_TRUE(Scout::MatchesCriteria(exact, player, pHome)) << "slot " << nSlot;
        SCOUTSLOT above = OpenCriteria();
        above.abyRanges[nSlot][0] = static_cast<uint8_t>(nFigure + 1);
        EXPECT_FALSE(Scout::MatchesCriteria(above, player, pHome)) << "slot " << nSlot;
    }
}

TEST_F(ScoutScreen, TheSearchListsWhatTheCriteriaTakeInOrder)
{
    Shoot("scout_search.png");
    ASSERT_EQ(m_pScreen->GetMode(), Scout::MODE_SEARCH);
    ASSERT_NE(m_pScreen->GetCriteria(), nullptr);
    // The criteria on show belong to the selected scout, and the staff id in the record ties the
    // two together.
    EXPECT_EQ(m_pScreen->GetCriteria()->wStaffId, m_pScreen->SelectedScout()->GetId());

    // Ages and values typed the wrong way round are stored in order.
    Type(Scout::ID_AGE_MINIMUM, 30);
    Type(Scout::ID_AGE_MAXIMUM, 22);
    // These sums are typed in the currency on display, so the check further down looks only at the
    // order of the stored limits and not at exact amounts.
    Type(Scout::ID_VALUE_MINIMUM, 900000);
    Type(Scout::ID_VALUE_MAXIMUM, 1000);
    // The sliders do not follow the order of the record: the one at offset 6 ends up in
    // abyRanges[7].
    Control<CXSlider>(Scout::ID_FIRST_MINIMUM_SLIDER + 6)->SetPos(20);  // pace
    SearchForGoalkeepers();
    const SCOUTSLOT& criteria = *m_pScreen->GetCriteria();
    EXPECT_EQ(criteria.byRangeMinimum, 22);
    EXPECT_EQ(criteria.byRangeMaximum, 30);
    EXPECT_LT(criteria.dwMoneyLimitA, criteria.dwMoneyLimitB);
    EXPECT_EQ(criteria.abyRanges[7][0], 20) << "pace keeps its place in the record";
    EXPECT_EQ(criteria.abyCriteria[1], PLAYER_POSITION_GOALKEEPER);

    const std::vector<ID_PLAYER> rows = Rows();
    const std::set<ID_PLAYER> expected = Expected(criteria);
    // Two empty sets would compare equal and prove nothing, so the criteria must take somebody.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::set<ID_PLAYER>(rows.begin(), rows.end()), expected);
    // The set comparison above cannot see a player listed twice. With 12 rows and one repeated,
    // the set would hold 11 ids and still match.
    EXPECT_EQ(rows.size(), expected.size()) << "each player once";
    for (const ID_PLAYER id : rows)
        EXPECT_NE(Database()->GetPlayerFromID(id)->m_pClub, m_pClub) << "his own players are not searched";

    // Open criteria stop at 1001 players.
    Type(Scout::ID_AGE_MINIMUM, Scout::kYoungest);
    Type(Scout::ID_AGE_MAXIMUM, Scout::kOldest);
    Type(Scout::ID_VALUE_MINIMUM, 0);
    Type(Scout::ID_VALUE_MAXIMUM, 99999999);
    Control<CXSlider>(Scout::ID_FIRST_MINIMUM_SLIDER + 6)->SetPos(0);
    Choose(Scout::ID_POSITION, Scout::kAnyPosition);
    m_pScreen->OnClicked(Scout::ID_SEARCH);
    // Shows first that more players match than the list may hold. Otherwise the row count below
    // would not prove that the search was cut off.
    ASSERT_GT(Expected(*m_pScreen->GetCriteria()).size(), size_t{Scout::kMostMatches});
    EXPECT_EQ(List()->GetCount(), Scout::kMostMatches);
}

// The values the screen shows are the values a search takes, in every
// currency: in lire and pesetas they are shown in thousands, as every sum is.
TEST_F(ScoutScreen, TheValuesShownAreTheValuesSearchedInEveryCurrency)
{
    // A copy of the current options, in which only the currency changes from one pass to the next.
    OptionValues values = m_game.GetOptions();
    for (uint8_t nCurrency = 0; nCurrency < COptions::kCurrencyCount; ++nCurrency) {
        SCOPED_TRACE("currency " + std::to_string(nCurrency));
        values.m_nCurrency = nCurrency;
        ASSERT_TRUE(m_game.ApplyOptions(values));
        // The scout's limits set while the screen is away, then shown afresh.
        SCOUTSLOT* pSlot = m_pScreen->GetCriteria();
        ASSERT_NE(pSlot, nullptr);
        // The screen writes its controls into the criteria when it is left. Setting the limits
        // before leaving would let the old control values overwrite them.
        g_pNavigationBar->SetNextClient(GetScreenObject(SCREEN_FOOTBALL_TODAY), 0);
        m_game.Update();
        pSlot->dwMoneyLimitA = 2'000;
        pSlot->dwMoneyLimitB = 10'000'000;
        Open();
        // The limits were written through this pointer, so the check makes sure the reopened
        // screen works on the same record.
        ASSERT_EQ(m_pScreen->GetCriteria(), pSlot);
        // The search reads the fields back into the record. The limits have then gone from number
        // to displayed text and back, which is where a currency error would show.
        m_pScreen->OnClicked(Scout::ID_SEARCH);
        const SCOUTSLOT& criteria = *m_pScreen->GetCriteria();
        // Within one typed unit (a thousand lire is 36p).
        const double dUnit = MoneyValueFromText("1", 0);
        EXPECT_NEAR(criteria.dwMoneyLimitA, 2'000.0, dUnit + 1.0) << Control<CXEdit>(Scout::ID_VALUE_MINIMUM)->Text();
        EXPECT_NEAR(criteria.dwMoneyLimitB, 10'000'000.0, dUnit + 1.0)
            << Control<CXEdit>(Scout::ID_VALUE_MAXIMUM)->Text();
    }
}

TEST_F(ScoutScreen, PicksAreCappedAndASentScoutIsBilledAndReportsOnHisDay)
{
    // Must be alive before the finance run near the end of the test, since bills are only caught
    // while it is registered.
    ScoutingBills bills;
    SearchForGoalkeepers();
    // There must be at least one row beyond the limit, because the refusal below is tried on the
    // row at index kMostTicks.
    ASSERT_GT(List()->GetCount(), Scout::kMostTicks);
    EXPECT_FALSE(SendEnabled());
    // A click in the pick column picks the row's player.
    List()->OnLButtonDown(0, 550, 4);
    EXPECT_EQ(m_pScreen->GetTickedCount(), 1);
    EXPECT_TRUE(SendEnabled());
    // Starts at row 1 because the click has already picked row 0. Toggling that row again would
    // remove its pick.
    for (int nRow = 1; nRow < Scout::kMostTicks; ++nRow)
        ASSERT_TRUE(m_pScreen->ToggleTick(nRow));
    EXPECT_FALSE(m_pScreen->ToggleTick(Scout::kMostTicks)) << "the 51st pick is refused";
    // A second toggle removes a pick, so this clears the same rows again. The refused row was
    // never picked and needs no clearing.
    for (int nRow = 0; nRow < Scout::kMostTicks; ++nRow)
        m_pScreen->ToggleTick(nRow);
    EXPECT_EQ(m_pScreen->GetTickedCount(), 0);
    EXPECT_FALSE(SendEnabled()) << "nothing picked, nothing to send";
    EXPECT_EQ(m_pScreen->GetCost(), 0);

    // Three players, at home or abroad, as the rows come.
    std::vector<const CPlayerDatabase*> picked;
    // A home player adds 1 day and 200, one from abroad 3 days and 1200. Two at home and one
    // abroad would make 5 days and 1600. The days are whole numbers, so comparing the doubles for
    // equality is exact.
    double dDays = 0;
    int32_t nCost = 0;
    for (int nRow = 0; nRow < 3; ++nRow) {
        ASSERT_TRUE(m_pScreen->ToggleTick(nRow));
        const CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(static_cast<ID_PLAYER>(List()->GetItemData(nRow)));
        const bool bHome = pPlayer->m_pCountry == m_pClub->m_pCountry;
        dDays += bHome ? 1.0 : 3.0;
        nCost += bHome ? 200 : 1200;
        picked.push_back(pPlayer);
    }
    EXPECT_EQ(m_pScreen->GetDays(), dDays);
    EXPECT_EQ(m_pScreen->GetCost(), nCost);
    // The scout and the date are noted before sending, because the due day is counted from the day
    // he leaves.
    const CStaffDatabase* pScout = m_pScreen->SelectedScout();
    const CDate today = Database()->GetGameDate();
    m_pScreen->OnClicked(Scout::ID_SEND);
    Shoot("scout_sent.png");

    CScoutManager& scouts = m_pHuman->GetScoutManager();
    const CScoutPlayerQuery* pQuery = scouts.FindQueryByScout(pScout->GetId());
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(m_pScreen->IsQueryRunning());
    EXPECT_EQ(pQuery->GetEntryCount(), 3);
    // The completion event is filed with the manager's country under the query's id. It must fall
    // the full number of days after today, so a 5 day trip is due on today plus 5.
    const CEventsDatabase* pEvent = m_pHuman->GetCountry()->FindEvent(EVENT_SCOUT_COMPLETE, pQuery->m_dwID);
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(pEvent->GetDate().GetValue(), CDate(today.GetValue(), static_cast<int>(dDays)).GetValue());
    ASSERT_FALSE(m_pClub->m_lstScoutQueries.IsEmpty());
    // The newest bill is at the tail of the club's list. It waits there until the finance run
    // books it.
    const auto* pBill = static_cast<const CLUBSCOUTQUERY*>(m_pClub->m_lstScoutQueries.GetTail()->pData);
    EXPECT_EQ(pBill->idStaff, pScout->GetId());
    EXPECT_EQ(static_cast<int32_t>(pBill->dwField), nCost);
    // The screen now shows whom he watches, and the search waits.
    std::vector<ID_PLAYER> shown = Rows();
    std::vector<ID_PLAYER> watched;
    for (const CPlayerDatabase* p : picked)
        watched.push_back(p->m_idPerson);
    // Compared as sets because the order of the watched players on the screen is not part of the
    // rule.
    EXPECT_EQ(std::set<ID_PLAYER>(shown.begin(), shown.end()), std::set<ID_PLAYER>(watched.begin(), watched.end()));
    EXPECT_FALSE(Control<CXButton>(Scout::ID_SEARCH)->m_bVisible);

    // Nothing before his day; the reports on it.
    for (int nDay = 1; nDay < static_cast<int>(dDays); ++nDay) {
        Database()->ProcessDay();
        ASSERT_NE(scouts.FindQueryByScout(pScout->GetId()), nullptr) << "day " << nDay;
    }
    Database()->ProcessDay();
    EXPECT_EQ(scouts.FindQueryByScout(pScout->GetId()), nullptr);
    for (const ID_PLAYER id : watched)
        EXPECT_NE(scouts.FindReport(id), nullptr);
    // Holds the id of the scout whose report is waiting, and goes back to 0 once the report has
    // been opened, as the end of the test checks.
    EXPECT_EQ(m_pHuman->GetScoutReportStaff(), pScout->GetId());

    // The bill goes into the books at the month's finance run.
    m_pClub->DoFinance();
    // Exactly one booking over the whole test. Had sending the scout also booked the sum at once,
    // there would be two.
    ASSERT_EQ(bills.bills.size(), 1u);
    EXPECT_EQ(bills.bills[0].first, m_pClub->GetID());
    EXPECT_EQ(bills.bills[0].second, nCost);

    // The report's light opens the screen on his reports.
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // Open is not used here because it goes to the screen directly. The point is that the click
    // itself brings up the reports mode with the right scout selected, so the screen pointer is
    // fetched by hand.
    g_pNavigationBar->OnClicked(822);
    m_game.Update();
    m_pScreen = dynamic_cast<Scout*>(g_pCurrentClient);
    ASSERT_NE(m_pScreen, nullptr);
    m_game.Update();
    Shoot("scout_reports.png");
    EXPECT_EQ(m_pScreen->GetMode(), Scout::MODE_REPORTS);
    EXPECT_EQ(m_pScreen->SelectedScout(), pScout);
    shown = Rows();
    EXPECT_EQ(std::set<ID_PLAYER>(shown.begin(), shown.end()), std::set<ID_PLAYER>(watched.begin(), watched.end()));
    EXPECT_EQ(m_pHuman->GetScoutReportStaff(), 0) << "the report is read";
}

TEST_F(ScoutScreen, ARecalledScoutIsNotRefunded)
{
    SearchForGoalkeepers();
    ASSERT_TRUE(m_pScreen->ToggleTick(0));
    m_pScreen->OnClicked(Scout::ID_SEND);
    const CScoutPlayerQuery* pQuery = m_pHuman->GetScoutManager().FindQueryByScout(m_pScreen->SelectedScout()->GetId());
    ASSERT_NE(pQuery, nullptr);
    // The id is copied because the recall removes the query, and the pointer must not be used
    // after that.
    const uint32_t dwQuery = pQuery->m_dwID;
    // Counted after sending, so it includes this trip's bill. The same count after the recall
    // means that the bill still stands.
    const int nBills = m_pClub->m_lstScoutQueries.GetCount();
    m_pScreen->OnClicked(Scout::ID_RECALL);
    EXPECT_EQ(m_pHuman->GetScoutManager().FindScoutPlayerQuery(dwQuery), nullptr);
    // The event has to go along with the query. Left behind, it would come due for a query that no
    // longer exists.
    EXPECT_EQ(m_pHuman->GetCountry()->FindEvent(EVENT_SCOUT_COMPLETE, dwQuery), nullptr);
    EXPECT_EQ(m_pClub->m_lstScoutQueries.GetCount(), nBills);
    EXPECT_FALSE(m_pScreen->IsQueryRunning());
    EXPECT_TRUE(Control<CXButton>(Scout::ID_SEARCH)->m_bVisible);
}

TEST_F(ScoutScreen, CriteriaAndARunningQueryComeBackWithASavedGame)
{
    // The first scout sent out; the second given criteria of his own.
    SearchForGoalkeepers();
    ASSERT_TRUE(m_pScreen->ToggleTick(0));
    ASSERT_TRUE(m_pScreen->ToggleTick(1));
    m_pScreen->OnClicked(Scout::ID_SEND);
    // Taken while the sent scout is still selected, since SelectScout changes whom SelectedScout
    // returns.
    const ID_STAFF idSent = m_pScreen->SelectedScout()->GetId();
    const std::vector<ID_PLAYER> watched = Rows();
    m_pScreen->SelectScout(1);
    const ID_STAFF idSecond = m_pScreen->SelectedScout()->GetId();
    ASSERT_NE(idSecond, idSent);
    EXPECT_FALSE(m_pScreen->IsQueryRunning());
    Choose(Scout::ID_REGION, Scout::REGION_ABROAD);
    Choose(Scout::ID_AVAILABILITY, Scout::AVAILABLE_TRANSFER);
    Choose(Scout::ID_ROLE, 5);
    Type(Scout::ID_AGE_MINIMUM, 19);
    Type(Scout::ID_AGE_MAXIMUM, 27);
    // Another slider out of step with the record: offset 8 on the maximum side is stored in
    // abyRanges[4][1].
    Control<CXSlider>(Scout::ID_FIRST_MAXIMUM_SLIDER + 8)->SetPos(70);  // fitness
    // Leaving the screen keeps what the controls hold.
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // A copy and not a pointer, because the record has to be compared after the load has replaced
    // the game it came from.
    const SCOUTSLOT before = *m_pHuman->GetScoutManager().FindScoutSlot(idSecond);
    EXPECT_EQ(before.abyCriteria[0], Scout::REGION_ABROAD);
    EXPECT_EQ(before.abyRanges[4][1], 70);

    ASSERT_TRUE(m_game.SaveGame("Scouts")) << m_game.GetFileError();
    ASSERT_TRUE(m_game.LoadGame("Scouts", false)) << m_game.GetFileError();
    // Loading brings in a new world, so the fixture's pointers to manager and club have to be
    // fetched again before Open or any helper uses them.
    m_pHuman = Database()->GetCurrentSaveGame();
    m_pClub = m_pHuman->GetClub();
    Open();
    // The reopened screen starts with the first scout, the one who was sent out.
    ASSERT_EQ(m_pScreen->SelectedScout()->GetId(), idSent);
    EXPECT_TRUE(m_pScreen->IsQueryRunning());
    // Compared as vectors, so the watched players must come back in the same order and not just be
    // the same ones.
    EXPECT_EQ(Rows(), watched);
    m_pScreen->SelectScout(1);
    const SCOUTSLOT* pAfter = m_pScreen->GetCriteria();
    ASSERT_NE(pAfter, nullptr);
    EXPECT_EQ(pAfter->wStaffId, idSecond);
    // The arrays are compared one by one, which keeps the check to the criteria themselves and
    // leaves out any padding in the record.
    EXPECT_EQ(std::memcmp(pAfter->abyCriteria, before.abyCriteria, sizeof before.abyCriteria), 0);
    EXPECT_EQ(std::memcmp(pAfter->abyRanges, before.abyRanges, sizeof before.abyRanges), 0);
    EXPECT_EQ(pAfter->byRangeMinimum, 19);
    EXPECT_EQ(pAfter->byRangeMaximum, 27);
    // And the controls show them.
    const auto* pRegion = Control<CXComboBox>(Scout::ID_REGION);
    // The selection is a place in the box, so it is turned into the entry's stored value before
    // comparing.
    EXPECT_EQ(pRegion->GetItemData(pRegion->GetSelection()), Scout::REGION_ABROAD);
    EXPECT_EQ(Control<CXSlider>(Scout::ID_FIRST_MAXIMUM_SLIDER + 8)->GetValue(), 70);
    EXPECT_STREQ(Control<CXEdit>(Scout::ID_AGE_MINIMUM)->Text(), "19");
}

}  // namespace

namespace {

TEST_F(ScoutScreen, TheWayInNeedsAScout)
{
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // Refreshes the buttons by hand, so that the check sees the state for the club as it is now.
    // The same is needed again after the scouts are removed.
    g_pNavigationBar->UpdateButtons();
    EXPECT_TRUE(g_pNavigationBar->IsButtonEnabled(SCREEN_TRANSFER_SCOUT));
    g_pNavigationBar->OnClicked(822);
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_TRANSFER_SCOUT));

    // Without a scout in the first place the tree, the light and the
    // history leave the screen shut.
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // Taken by reference so that the club's own slots are emptied, where 0 means no one. This goes
    // straight to the slots without dismissing anybody, and it is done while another screen is
    // open.
    for (ID_STAFF& idStaff : m_pClub->m_awStaffSlots[CLUB_STAFF_KIND_SCOUT])
        idStaff = 0;
    g_pNavigationBar->UpdateButtons();
    EXPECT_FALSE(g_pNavigationBar->IsButtonEnabled(SCREEN_TRANSFER_SCOUT));
    EXPECT_FALSE(GetScreenObject(SCREEN_TRANSFER_SCOUT)->CanReturnTo());
    g_pNavigationBar->OnClicked(822);
    m_game.Update();
    // The refused click must leave the player on the screen he was on.
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_FOOTBALL_TODAY));
}

}  // namespace
