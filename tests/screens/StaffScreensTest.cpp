// The staff screens on a game in play: the staff chart written into the
// club's staff places as rows are dragged, sacking after the message box's
// answer, and the staff market's filter over the free staff pool.
#include "CutCells.h"
#include "ScreenInPlay.h"

#include "screens/CClientStaffMarket.h"
#include "screens/CClientStaffSelection.h"
#include "shell/CGamePopup.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CScoutManager.h"
#include "world/people/CPeoplePools.h"
#include "xframework/CXListBoxEx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Selection = CClientStaffSelection;
using Market = CClientStaffMarket;

// A staff member is listed only when the bit of his nationality and the bit of his kind are both
// set. PassesFilter works on plain values, so these cases need no game in play.
TEST(StaffMarketFilter, NationalityAndKindMustBothBeLetThrough)
{
    constexpr uint8_t kAll = Market::kWholeFilter;
    // Two half filters: the first keeps every kind but neither nationality, the second both
    // nationalities but no kind. Either one alone must let nobody through.
    const uint8_t kNoNationality = kAll & ~(Market::FILTER_HOME | Market::FILTER_FOREIGN);
    const uint8_t kNoKind = Market::FILTER_HOME | Market::FILTER_FOREIGN;
    // Each row gives a filter, whether the member is from home, his kind and the expected answer.
    // Bit 64 belongs to kind 2, so with both nationalities and 64 set, kind 2 passes and kind 0
    // does not; 128 goes with kind 0 and 4 with kind 3. Kind 6 has no bit and fails even with the
    // whole filter.
    const struct {
        uint8_t byFilter;
        bool bHome;
        int nKind;
        bool bShown;
    } cases[] = {
        {kAll, true, 0, true},
        {kAll, false, 5, true},
        {kNoNationality, true, 2, false},
        {kNoNationality, false, 2, false},
        {kNoKind, true, 3, false},
        {static_cast<uint8_t>(kAll & ~Market::FILTER_FOREIGN), false, 1, false},
        {static_cast<uint8_t>(kAll & ~Market::FILTER_HOME), true, 1, false},
        // One kind's bit: that kind alone.
        {static_cast<uint8_t>(kNoKind | 64), true, 2, true},
        {static_cast<uint8_t>(kNoKind | 64), true, 0, false},
        {static_cast<uint8_t>(kNoKind | 128), false, 0, true},
        {static_cast<uint8_t>(kNoKind | 4), false, 3, true},
        {static_cast<uint8_t>(kNoKind | 4), false, 4, false},
        {kAll, true, 6, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Market::PassesFilter(c.byFilter, c.bHome, c.nKind), c.bShown)
            << "filter " << int(c.byFilter) << " home " << c.bHome << " kind " << c.nKind;
    // Each kind has a bit of its own.
    uint8_t bySeen = Market::FILTER_HOME | Market::FILTER_FOREIGN;
    // The seen bits start with the two nationality bits, so a kind sharing a bit with a
    // nationality or with an earlier kind is caught here.
    for (int nKind = 0; nKind < STAFF_KINDS; ++nKind) {
        EXPECT_EQ(bySeen & Market::KindFilterBit(nKind), 0) << nKind;
        bySeen |= Market::KindFilterBit(nKind);
    }
    // The overlap check alone would accept a bit of zero. The bits put together must also make up
    // exactly the whole filter, with none left over.
    EXPECT_EQ(bySeen, kAll);
}

// The helpers read the same facts from two sides, the rows a list shows and the places stored in
// the club, so a test can drag on the screen and check what was written.
class StaffScreens : public ScreenInPlay {
protected:
    // Ids come in row order. A null list gives an empty result, so a missing list shows up as a
    // failed comparison and not as a crash.
    static std::vector<uint32_t> RowIds(const CXListBox* pList)
    {
        std::vector<uint32_t> ids;
        for (int nRow = 0; pList && nRow < pList->GetCount(); ++nRow)
            ids.push_back(static_cast<uint32_t>(pList->GetItemData(nRow)));
        return ids;
    }
    // Reads a kind's places up to the first zero or the kind's limit, whichever comes first. It
    // relies on the places being packed from the front: anyone standing after a gap would not be
    // counted.
    std::vector<ID_STAFF> Places(int nKind) const
    {
        std::vector<ID_STAFF> ids;
        for (int p = 0; p < g_anClubStaffPlaces[nKind] && m_pClub->m_awStaffSlots[nKind][p]; ++p)
            ids.push_back(m_pClub->m_awStaffSlots[nKind][p]);
        return ids;
    }
    // Drags a row with the mouse from a list to a point of the screen.
    void Drag(CXListBoxEx* pList, int nRow, int x, int y, const char* pszShot = nullptr)
    {
        // A failed assertion ends only this helper, and the calling test carries on with its next
        // step.
        ASSERT_NE(pList, nullptr);
        // Rows are 16 pixels high and the press lands in the middle of one, allowing for
        // scrolling. Row 3 with row 1 topmost gives (3 - 1) * 16 + 8 = 40.
        const int nRowY = (nRow - pList->GetFirstVisible()) * 16 + 8;
        pList->OnLButtonDown(1, 20, nRowY);
        // The list takes points relative to its own corner, while callers give screen points. A
        // target left of or above the list therefore becomes negative.
        pList->OnMouseMove(1, x - pList->m_nLeft, y - pList->m_nTop);
        // The picture is taken while the button is still held, to show the row being dragged.
        if (pszShot)
            Shoot(pszShot);
        pList->OnLButtonUp(0, x - pList->m_nLeft, y - pList->m_nTop);
        m_game.Update();
    }
    // Returns -1 when the member has no row or the list is null.
    int RowOf(const CXListBox* pList, ID_STAFF idStaff)
    {
        const std::vector<uint32_t> ids = RowIds(pList);
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == idStaff)
                return static_cast<int>(i);
        return -1;
    }
    // Presses a button of the open message box by its id. The box must be on the stack first, or
    // there is no question to answer.
    void Answer(uint32_t dwButton)
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        ASSERT_TRUE(pBox && pBox->IsOnStack());
        pBox->OnClicked(dwButton);
        m_game.Update();
    }
};

// The drags build on one another: the member joins a box, is dropped on it again, is removed and
// then replaces someone. Each step starts from the places the one before left behind.
TEST_F(StaffScreens, TheChartShowsTheClubsPlacesAndDragsChangeThem)
{
    OpenScreen(SCREEN_STAFF_SELECTION);
    auto* pScreen = dynamic_cast<Selection*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    Shoot("staff_selection.png");
    ASSERT_NE(pScreen->GetList(Selection::ID_ALL_STAFF), nullptr);
    // Comparing with an empty vector makes a failure print the strings that were returned.
    EXPECT_EQ(CutCells(*pScreen->GetList(Selection::ID_ALL_STAFF)), std::vector<std::string>{});
    // Every box holds its kind's places in order, the list the whole staff.
    for (int nKind = 0; nKind < STAFF_KINDS; ++nKind) {
        const std::vector<ID_STAFF> places = Places(nKind);
        const std::vector<uint32_t> rows = RowIds(pScreen->GetList(Selection::KindBox(nKind)));
        EXPECT_EQ(rows, std::vector<uint32_t>(places.begin(), places.end())) << "kind " << nKind;
    }
    EXPECT_EQ(pScreen->GetList(Selection::ID_MANAGER)->GetCount(), 1);
    CXListBoxEx* pAll = pScreen->GetList(Selection::ID_ALL_STAFF);
    ASSERT_EQ(pAll->GetCount(), m_pClub->m_lstStaff.GetCount());
    ASSERT_GT(pAll->GetCount(), 1) << "the club employs staff";
    {
        // More staff than the list has rows: its scroll bar shows, to reach
        // the last of them; otherwise it stays away.
        const CXControl* pBar = pScreen->FindControl(Selection::ID_SCROLLBAR);
        ASSERT_NE(pBar, nullptr);
        // The bar shows only when there are more rows than fit. A list that exactly fills its view
        // has none.
        EXPECT_EQ(pBar->m_bVisible != 0, pAll->GetCount() > pAll->RowsPerView());
        EXPECT_LE(pBar->m_nRight, pScreen->Width());
    }

    // A member of another kind dragged below a box's rows joins it at a
    // quarter of his rating, and the kind's next place holds him.
    const CStaffDatabase* pMover = pScreen->GetRowStaff(Selection::ID_ALL_STAFF, 0);
    ASSERT_NE(pMover, nullptr);
    // Takes the first kind that is not the mover's own, so the reduced rating applies, and that
    // still has a free place. Scouts are passed over because they also hold a slot with the scout
    // manager, which has a test of its own.
    int nTargetKind = -1;
    for (int nKind = 0; nKind < STAFF_KINDS && nTargetKind < 0; ++nKind)
        if (nKind != pMover->m_byKind && nKind != Selection::kScoutKind &&
            static_cast<int>(Places(nKind).size()) < g_anClubStaffPlaces[nKind])
            nTargetKind = nKind;
    ASSERT_GE(nTargetKind, 0) << "a box with a free place";
    CXListBoxEx* pTarget = pScreen->GetList(Selection::KindBox(nTargetKind));
    const std::vector<ID_STAFF> before = Places(nTargetKind);
    // Four pixels into the first empty row. With two members already there that is 2 * 16 + 4 = 36
    // below the top; an empty box gives 4.
    const int nBelowRows = pTarget->m_nTop + static_cast<int>(before.size()) * 16 + 4;
    Drag(pAll, 0, pTarget->m_nLeft + 30, nBelowRows, "staff_selection_drag.png");
    std::vector<ID_STAFF> expected = before;
    expected.push_back(pMover->GetId());
    EXPECT_EQ(Places(nTargetKind), expected);
    char szRating[32];
    // The newcomer's row index equals the old number of members. Column 1 holds the rating, and
    // the quarter is rounded down: 83 would show as 20.
    pTarget->GetColumnText(static_cast<int>(before.size()), 1, szRating);
    EXPECT_EQ(std::atoi(szRating), pMover->m_byRating / 4);
    // Joining a box does not take him off the list of all staff. Row 0 is still his, and the next
    // drags count on that.
    ASSERT_NE(pAll->GetRow(0), nullptr);
    EXPECT_EQ(pAll->GetRow(0)->crColour, m_pHuman->GetColourForClub()) << "a member on the chart stands out";

    // Dropped again on the box that holds him: nothing changes.
    Drag(pAll, 0, pTarget->m_nLeft + 30, pTarget->m_nTop + 4);
    // The drop fell on the first row, which belongs to someone else if the box had members before.
    // Even so nobody is replaced and he is not entered twice.
    EXPECT_EQ(Places(nTargetKind), expected);

    // Onto the removal area he leaves the box, the places closing up.
    const int nRemovalX = (Selection::kRemovalLeft + Selection::kRemovalRight) / 2;
    const int nRemovalY = (Selection::kRemovalTop + Selection::kRemovalBottom) / 2;
    // He joined last, so his row is the one after all the earlier members.
    Drag(pTarget, static_cast<int>(before.size()), nRemovalX, nRemovalY);
    EXPECT_EQ(Places(nTargetKind), before);

    // Onto a row he takes that row's place.
    if (!before.empty()) {
        // Needs a member to replace, so it is left out for a box that began empty.
        Drag(pAll, 0, pTarget->m_nLeft + 30, pTarget->m_nTop + 4);
        std::vector<ID_STAFF> replaced = before;
        replaced[0] = pMover->GetId();
        EXPECT_EQ(Places(nTargetKind), replaced);
    }
}

// A scout is recorded twice, in the club's places and in a slot of the scout manager. Each step
// checks that the two agree.
TEST_F(StaffScreens, AScoutTakesASlotOnTheChartAndGivesItUpOffIt)
{
    OpenScreen(SCREEN_STAFF_SELECTION);
    auto* pScreen = dynamic_cast<Selection*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    CXListBoxEx* pScouts = pScreen->GetList(Selection::KindBox(Selection::kScoutKind));
    CScoutManager& scouts = m_pHuman->GetScoutManager();
    // Clear the box first: every scout gives up his slot.
    while (pScouts->GetCount() > 0)
        Drag(pScouts, 0, Selection::kRemovalLeft + 10, Selection::kRemovalTop + 10);
    EXPECT_TRUE(Places(Selection::kScoutKind).empty());
    // A staff id of zero marks a free slot.
    for (int i = 0; i < SCOUT_SLOTS; ++i)
        EXPECT_EQ(scouts.GetSlot(i).wStaffId, 0) << "slot " << i;

    CXListBoxEx* pAll = pScreen->GetList(Selection::ID_ALL_STAFF);
    const CStaffDatabase* pNewScout = pScreen->GetRowStaff(Selection::ID_ALL_STAFF, 0);
    ASSERT_NE(pNewScout, nullptr);
    Drag(pAll, 0, pScouts->m_nLeft + 30, pScouts->m_nTop + 4);
    // Asserted, because the replacement below needs exactly this one scout in the box.
    ASSERT_EQ(Places(Selection::kScoutKind), std::vector<ID_STAFF>{pNewScout->GetId()});
    EXPECT_NE(scouts.FindScoutSlot(pNewScout->GetId()), nullptr);

    // Replaced by another, he hands the newcomer his slot.
    const CStaffDatabase* pSecond = pScreen->GetRowStaff(Selection::ID_ALL_STAFF, 1);
    ASSERT_NE(pSecond, nullptr);
    Drag(pAll, 1, pScouts->m_nLeft + 30, pScouts->m_nTop + 4);
    // The newcomer takes the row over. He is not added as a second scout, though he was dropped on
    // a box with one member.
    EXPECT_EQ(Places(Selection::kScoutKind), std::vector<ID_STAFF>{pSecond->GetId()});
    EXPECT_EQ(scouts.FindScoutSlot(pNewScout->GetId()), nullptr);
    EXPECT_NE(scouts.FindScoutSlot(pSecond->GetId()), nullptr);

    // The scout whose reports the manager follows leaves: the reference goes.
    m_pHuman->SetScoutReport(pSecond->GetId(), 0);
    Drag(pScouts, 0, Selection::kRemovalLeft + 10, Selection::kRemovalTop + 10);
    EXPECT_EQ(scouts.FindScoutSlot(pSecond->GetId()), nullptr);
    EXPECT_EQ(m_pHuman->GetScoutReportStaff(), 0);
}

// Button 883 turns the question down and 884 confirms it. The same sack is tried with both, and
// the club, the accounts and the lists are compared each time.
TEST_F(StaffScreens, ASackIsCarriedOutOnlyAfterYes)
{
    OpenScreen(SCREEN_STAFF_SELECTION);
    auto* pScreen = dynamic_cast<Selection*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    CStaffDatabase* pStaff = pScreen->GetSelectedStaff();
    ASSERT_NE(pStaff, nullptr);
    const ID_STAFF idStaff = pStaff->GetId();
    // A wage that a month of does not divide evenly; the question names it.
    pStaff->m_dwWage = 4003;
    // Whole-number division drops the fraction: 4003 / 12 gives 333.
    const int32_t nCompensation = 4003 / 12;
    // Compensation is booked in the month's accounts and settles at its end.
    const int32_t nBooked = m_pHuman->GetMonthEntry(78).nExpense;
    const int nStaff = m_pClub->m_lstStaff.GetCount();

    pScreen->OnClicked(Selection::ID_SACK);
    m_game.Update();
    Shoot("staff_sack_question.png");
    const CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_TRUE(pBox && pBox->IsOnStack());
    EXPECT_NE(pBox->GetText().find(pStaff->GetLastName()), std::string::npos) << pBox->GetText();
    EXPECT_NE(pBox->GetText().find(FormatMoney(nCompensation, 0, 0, MONEY_AS_STORED, 0, 1)), std::string::npos)
        << pBox->GetText();
    Answer(883);
    EXPECT_TRUE(m_pClub->HasStaff(idStaff));
    EXPECT_EQ(m_pHuman->GetMonthEntry(78).nExpense, nBooked);
    EXPECT_EQ(m_pClub->m_lstStaff.GetCount(), nStaff);

    // Selects him again so that the second question is surely about the same man.
    ASSERT_TRUE(pScreen->SelectStaff(idStaff));
    pScreen->OnClicked(Selection::ID_SACK);
    m_game.Update();
    Answer(884);
    EXPECT_FALSE(m_pClub->HasStaff(idStaff));
    // Leaving the staff list is not enough: he must also be gone from the places on the chart.
    EXPECT_FALSE(m_pClub->IsStaffPlaced(idStaff));
    // His record outlives the sacking and can still be read; only its link to the club is cleared.
    EXPECT_EQ(pStaff->m_pClub, nullptr);
    EXPECT_EQ(m_pHuman->GetMonthEntry(78).nExpense, nBooked + nCompensation);
    EXPECT_EQ(pScreen->GetList(Selection::ID_ALL_STAFF)->GetCount(), nStaff - 1);
    EXPECT_EQ(RowOf(pScreen->GetList(Selection::ID_ALL_STAFF), idStaff), -1);
    // He is free to be hired again.
    EXPECT_NE(Database()->Pools().GetStaffPool().Find(reinterpret_cast<void*>(static_cast<uintptr_t>(idStaff))),
              nullptr);

    // Only the last one sacked leaves the list empty, and the answer says so.
    const int nLeft = pScreen->GetList(Selection::ID_ALL_STAFF)->GetCount();
    // SackSelectedStaff acts without a question and returns whether anyone is left. With three
    // members the answers are true, true, false.
    for (int i = 0; i < nLeft; ++i) {
        // After each sacking another member must be selected, or the next call would have nobody
        // to act on.
        ASSERT_NE(pScreen->GetSelectedStaff(), nullptr);
        EXPECT_EQ(pScreen->SackSelectedStaff(), i + 1 < nLeft) << i;
    }
    EXPECT_TRUE(m_pClub->m_lstStaff.IsEmpty());
    for (int nKind = 0; nKind < STAFF_KINDS; ++nKind)
        EXPECT_TRUE(Places(nKind).empty()) << nKind;
}

TEST_F(StaffScreens, LeavingWithoutAnAssistantEndsTheAssistantsTeamPicking)
{
    OpenScreen(SCREEN_STAFF_SELECTION);
    auto* pScreen = dynamic_cast<Selection*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    // Both jobs start out delegated, so a reset to zero can be told from a job that was never
    // handed over.
    m_pHuman->SetDelegation(1, 2);
    m_pHuman->SetDelegation(4, 1);
    CXListBoxEx* pAssistants = pScreen->GetList(Selection::KindBox(0));
    while (pAssistants->GetCount() > 0)
        Drag(pAssistants, 0, Selection::kRemovalLeft + 10, Selection::kRemovalTop + 10);
    // Whether kind 3 has anyone depends on the club in play, so it is noted before leaving and
    // decides which value is expected for job 4.
    const bool bCommercialManager = !Places(3).empty();
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    EXPECT_EQ(m_pHuman->GetDelegation(1), 0);
    // The commercial manager is still there and keeps his business.
    EXPECT_EQ(m_pHuman->GetDelegation(4), bCommercialManager ? 1 : 0);
}

TEST_F(StaffScreens, TheMarketListsTheFreeStaffInPoolOrderAndTheFilterNarrowsIt)
{
    // An offer to the first free staff member stands in the negotiations.
    const auto idOffered =
        static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(Database()->Pools().GetStaffPool().GetHead()->pData));
    // Added before the screen opens, so the negotiation list is filled with it from the start.
    m_pHuman->AddStaffNegotiation(idOffered, 500);
    OpenScreen(SCREEN_STAFF_MARKET);
    auto* pScreen = dynamic_cast<Market*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    Shoot("staff_market.png");
    EXPECT_EQ(CutCells(*pScreen->GetMarketList()), std::vector<std::string>{});

    // The pool keeps staff ids cast to pointers, not addresses of staff records. They are cast
    // back to numbers and never dereferenced.
    std::vector<uint32_t> pool;
    for (const void* pValue : Database()->Pools().GetStaffPool().Items<void>())
        pool.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pValue)));
    ASSERT_GT(pool.size(), 6u);
    EXPECT_EQ(RowIds(pScreen->GetMarketList()), pool);

    const int nHome = GetCountryNationality(m_pHuman->GetCountry());
    const uint8_t byBoth = Market::FILTER_HOME | Market::FILTER_FOREIGN;
    // Each filter is paired with its own test of a staff member, written without PassesFilter, so
    // the screen is not checked against itself. The lambdas must capture nothing to become
    // function pointers, which is why the home nationality is passed in.
    const struct {
        uint8_t byFilter;
        bool (*passes)(const CStaffDatabase&, int nHome);
    } filters[] = {
        {static_cast<uint8_t>(byBoth | Market::KindFilterBit(2)),
         [](const CStaffDatabase& s, int) { return s.m_byKind == 2; }},
        {static_cast<uint8_t>(Market::FILTER_FOREIGN | Market::KindFilterBit(0) | Market::KindFilterBit(4)),
         [](const CStaffDatabase& s, int nHomeRow) {
             return s.m_byNationality != nHomeRow && (s.m_byKind == 0 || s.m_byKind == 4);
         }},
        {static_cast<uint8_t>(Market::kWholeFilter & ~byBoth), [](const CStaffDatabase&, int) { return false; }},
        {byBoth, [](const CStaffDatabase&, int) { return false; }},
    };
    // The expected ids are gathered by walking the pool in order, so the comparison covers the
    // order of the rows as well as who is shown.
    for (const auto& f : filters) {
        pScreen->SetFilter(f.byFilter);
        std::vector<uint32_t> expected;
        for (uint32_t id : pool)
            if (f.passes(*Database()->GetStaffFromID(static_cast<ID_STAFF>(id)), nHome))
                expected.push_back(id);
        EXPECT_EQ(RowIds(pScreen->GetMarketList()), expected) << "filter " << int(f.byFilter);
    }
    // Filtering only hides rows: the whole filter brings everyone back in the same order.
    pScreen->SetFilter(Market::kWholeFilter);
    EXPECT_EQ(RowIds(pScreen->GetMarketList()), pool);

    // A name too long for its cell drops the initial rather than lose letters.
    CStaffDatabase* pLong = Database()->GetStaffFromID(static_cast<ID_STAFF>(pool[1]));
    ASSERT_NE(pLong, nullptr);
    // The old pointer is kept because the record is made to point at a literal for a while. It is
    // put back below so the record ends with its own name.
    const char* pszWas = pLong->m_pszLastName;
    pLong->m_pszLastName = "van der Heijden";
    // With no kind set this filter empties the list, so the next call must build the rows afresh
    // with the changed name.
    pScreen->SetFilter(byBoth);
    pScreen->SetFilter(Market::kWholeFilter);
    char szName[64];
    pScreen->GetMarketList()->GetColumnText(1, 1, szName);
    EXPECT_STREQ(szName, "van der Heijden");
    EXPECT_EQ(CutCells(*pScreen->GetMarketList()), std::vector<std::string>{});
    // A name that fits keeps its usual short form, so the shortening touches only the long one.
    pScreen->GetMarketList()->GetColumnText(0, 1, szName);
    EXPECT_STREQ(szName, Database()->GetStaffFromID(static_cast<ID_STAFF>(pool[0]))->GetShortName());
    pLong->m_pszLastName = pszWas;

    const CXListBox* pNegotiations = pScreen->GetNegotiationList();
    // Exactly the one offer made above is listed. Column 6 gives its state, which for a new offer
    // is the first text of table 23.
    ASSERT_EQ(RowIds(pNegotiations), std::vector<uint32_t>{idOffered});
    char szState[64];
    pNegotiations->GetColumnText(0, 6, szState);
    EXPECT_STREQ(szState, GetTableTextOrEmpty(23, 0));
}

}  // namespace
