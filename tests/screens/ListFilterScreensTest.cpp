// The list filter panel on the screens that filter their player and staff
// lists: the filter button opens it beside itself with the screen's criteria
// and mask, a criterion unticked in it reaches the screen when the pointer
// leaves it, and the list is filled again without the rows it excludes.
#include "../popups/PopupInPlay.h"

#include "popups/CPopupListFilter.h"
#include "popups/GamePopups.h"
#include "screens/CClientArchivesNewspaper.h"
#include "screens/CClientClubPlayers.h"
#include "screens/CClientTablesStaticsReferees.h"
#include "screens/CClientTransferHistory.h"
#include "screens/CClientStaffMarket.h"
#include "screens/CClientTablesStaticsPlayers.h"
#include "screens/CClientTrainingIndividual.h"
#include "screens/CClientTransferMarket.h"
#include "shell/ScreenIDs.h"
#include "shell/WinMain.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "platform/Messages.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <string>

namespace {

// Drives the list filter panel with mouse messages sent through the real window procedure, so hit
// testing, popup handling and the screen's own reaction are exercised together. Each test hands
// Check a Wiring, a set of callbacks that read the list and mask of the screen under test and map
// a row to its filter bit. Check opens the screen, clicks the filter button, unticks one
// criterion, moves the pointer off the panel and compares mask and rows with what it noted before.
// The last test runs a shorter form of that path which needs no rows. Screen and panel are reached
// through globals, so the screen has to be opened before a callback is used.
class ListFilterScreens : public PopupInPlay {
protected:
    static void Send(uint32_t message, int x, int y) { MainWndProc(message, 0, plat::makeLParam(x, y)); }
    static void Click(int x, int y)
    {
        Send(plat::WM_MOUSEMOVE, x, y);
        Send(plat::WM_LBUTTONDOWN, x, y);
        Send(plat::WM_LBUTTONUP, x, y);
    }
    // Clicks the panel's row of criterion n.
    static void ClickCriterion(const CPopupListFilter& panel, int nCriterion)
    {
        // Rows are found by their item data, the criterion number, so neither the group nor the
        // order of the rows matters. A group may have no list and is then skipped.
        for (int g = 0; g < panel.GetGroupCount(); ++g) {
            const CXListBox* pList = panel.GroupList(g);
            const int nRow = pList ? pList->FindItemData(static_cast<uint32_t>(nCriterion)) : -1;
            if (nRow >= 0) {
                // The list's position is relative to the panel and the panel's to the frame, so
                // the two are added. Row 2 is clicked at 2 * kRowHeight + 6 below the list's top,
                // which holds only while the list is not scrolled.
                Click(panel.m_nLeft + pList->m_nLeft + 30,
                      panel.m_nTop + pList->m_nTop + nRow * CPopupListFilter::kRowHeight + 6);
                return;
            }
        }
        // This failure does not end the test; the caller goes on and its mask check fails as well.
        ADD_FAILURE() << "no row for criterion " << nCriterion;
    }

    struct Wiring {
        const char* pszName;
        int nScreen;
        int nTextSet;
        // Callbacks rather than values, because the screen is not yet open when a Wiring is built
        // and the list and mask are read again after the filter changes.
        std::function<CXListBox*()> list;
        std::function<uint32_t()> mask;
        // The filter bit that excludes a row's person.
        std::function<int(uint32_t dwRowData)> bitOf;
    };
    void Check(const Wiring& w)
    {
        SCOPED_TRACE(w.pszName);
        OpenScreen(w.nScreen);
        CXListBox* pList = w.list();
        ASSERT_NE(pList, nullptr);
        ASSERT_GT(pList->GetCount(), 0);
        const int nRowsBefore = pList->GetCount();
        const uint32_t dwBefore = w.mask();
        // The criterion is taken from the first row, so unticking it is bound to exclude at least
        // one row, and the later check for a shorter list can't pass or fail by chance of the
        // data.
        const int nBit = w.bitOf(static_cast<uint32_t>(pList->GetItemData(0)));
        ASSERT_GE(nBit, 0);
        // The bit must start set, since the click toggles the criterion and would otherwise add
        // people. The shift binds tighter than the &, so this tests bit nBit alone.
        ASSERT_TRUE(dwBefore >> nBit & 1);

        const CXControl* pButton = g_pCurrentClient->FindControl(981);
        ASSERT_NE(pButton, nullptr);
        ASSERT_TRUE(pButton->m_bVisible);
        Click(g_pCurrentClient->m_nLeft + pButton->m_nLeft + 8, g_pCurrentClient->m_nTop + pButton->m_nTop + 8);
        CPopupListFilter& panel = GetListFilterPopup();
        ASSERT_EQ(CXPopup::TopPopup(), &panel);
        // Beside the button, which it covers (pulled back into the frame at
        // its right edge), with a row per criterion.
        EXPECT_EQ(panel.m_nRight, std::min(800, g_pCurrentClient->m_nLeft + pButton->m_nRight + 16));
        EXPECT_EQ(panel.m_nTop, g_pCurrentClient->m_nTop + pButton->m_nTop - 16);
        int nRows = 0;
        for (int g = 0; g < panel.GetGroupCount(); ++g)
            nRows += panel.GroupList(g) ? panel.GroupList(g)->GetCount() : 0;
        int nCriteria = 0;
        // Entries of the text set that start with a quotation mark have no row of their own in the
        // panel and are left out of the count.
        for (const std::string& entry : CPopupListFilter::TableEntries(w.nTextSet))
            nCriteria += entry[0] != '"';
        EXPECT_EQ(nRows, nCriteria);
        EXPECT_EQ(panel.GetMask(), dwBefore);
        Shoot((std::string("listfilter-") + w.pszName + ".png").c_str());

        ClickCriterion(panel, nBit);
        // Nothing changes on the screen while the panel is open.
        EXPECT_EQ(w.mask(), dwBefore);
        // Five pixels left of the panel is outside it, and leaving is what closes it and hands
        // over the mask.
        Send(plat::WM_MOUSEMOVE, panel.m_nLeft - 5, panel.m_nTop + 10);
        ASSERT_EQ(CXPopup::TopPopup(), nullptr);
        // Only the one bit may change: with a mask of 0xF00 and bit 9 unticked, 0xD00 is expected.
        EXPECT_EQ(w.mask(), dwBefore & ~(1u << nBit));
        pList = w.list();
        EXPECT_LT(pList->GetCount(), nRowsBefore);
        for (int r = 0; r < pList->GetCount(); ++r)
            EXPECT_NE(w.bitOf(static_cast<uint32_t>(pList->GetItemData(r))), nBit) << "row " << r;
    }

    // The four positions take consecutive bits from nFirstPositionBit, which differs between
    // screens: position 2 gives bit 10 when they start at 8 and bit 6 when they start at 4. An
    // unknown player or a position of 4 or more gives -1, which Check rejects for the first row.
    int PositionBit(uint32_t idPlayer, int nFirstPositionBit)
    {
        const CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(static_cast<ID_PLAYER>(idPlayer));
        return pPlayer && pPlayer->m_byPosition < 4 ? nFirstPositionBit + pPlayer->m_byPosition : -1;
    }
};

TEST_F(ListFilterScreens, TheClubPlayersSquad)
{
    // Evaluated at each call, so it finds the screen Check has opened by then; the cast gives null
    // if another screen is current.
    const auto screen = [] { return dynamic_cast<CClientClubPlayers*>(g_pCurrentClient); };
    Check({"club_players", SCREEN_CLUB_PLAYERS, CClientClubPlayers::kSquadFilterTextSet,
           [&] { return screen()->GetList(); }, [&] { return screen()->GetFilterMask(); },
           [&](uint32_t id) { return PositionBit(id, 8); }});
}

TEST_F(ListFilterScreens, ThePlayersStatisticsTable)
{
    const auto screen = [] { return dynamic_cast<CClientTablesStaticsPlayers*>(g_pCurrentClient); };
    Check({"players_table", SCREEN_TABLES_PLAYERS, 19,
           [&] { return screen()->GetList(); }, [&] { return screen()->GetFilter(); },
           [&](uint32_t id) { return PositionBit(id, 8); }});
}

TEST_F(ListFilterScreens, TheTransferMarket)
{
    // Players of every position on the list.
    int nListed = 0;
    // Done before Check opens the screen, which needs at least one row. Only a result of 0 counts
    // as listed, and after eight successes no further player is offered.
    for (CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (nListed < 8 && Database()->AddPlayerToListMarket(pPlayer, 100000, PLAYER_TRANSFER_LISTED, 0) == 0)
            ++nListed;
    ASSERT_GT(nListed, 0);
    const auto screen = [] { return dynamic_cast<CClientTransferMarket*>(g_pCurrentClient); };
    Check({"transfer_market", SCREEN_TRANSFER_MARKET, CClientTransferMarket::kTransferFilterTextSet,
           [&] { return screen()->GetMarketList(); }, [&] { return screen()->GetFilter(); },
           [&](uint32_t id) { return PositionBit(id, 4); }});
}

TEST_F(ListFilterScreens, TheStaffMarket)
{
    const auto screen = [] { return dynamic_cast<CClientStaffMarket*>(g_pCurrentClient); };
    Check({"staff_market", SCREEN_STAFF_MARKET, CClientStaffMarket::kFilterTextSet,
           [&] { return screen()->GetMarketList(); }, [&] { return static_cast<uint32_t>(screen()->GetFilter()); },
           [&](uint32_t id) {
               const CStaffDatabase* pStaff = Database()->GetStaffFromID(static_cast<ID_STAFF>(id));
               // KindFilterBit gives a mask value while Check wants a bit number, so the trailing
               // zeros are counted: a value of 4 becomes bit 2.
               return pStaff ? std::countr_zero(static_cast<unsigned>(CClientStaffMarket::KindFilterBit(pStaff->m_byKind)))
                             : -1;
           }});
}

TEST_F(ListFilterScreens, TheIndividualTrainingSquadKeepsThePlayerShownWhenTheFilterKeepsHim)
{
    const auto screen = [] { return dynamic_cast<CClientTrainingIndividual*>(g_pCurrentClient); };
    Check({"training", SCREEN_TRAINING_INDIVIDUAL, CClientTrainingIndividual::kFilterTextSet,
           [&] { return static_cast<CXListBox*>(screen()->GetPlayerList()); }, [&] { return screen()->GetFilter(); },
           [&](uint32_t id) { return PositionBit(id, 2); }});
    // The player shown is one the list still holds.
    CClientTrainingIndividual* pScreen = screen();
    const CXListBox* pList = pScreen->GetPlayerList();
    ASSERT_GT(pList->GetCount(), 0);
    // Check has just filtered out the position of the first row, so the player shown must be among
    // those left, and the selection must be on his row.
    EXPECT_GE(pList->FindItemData(pScreen->GetCurrentPlayer()), 0);
    EXPECT_EQ(pList->GetItemData(pList->GetSelection()), pScreen->GetCurrentPlayer());
}

// Screens whose lists may be empty this early: the panel offers the
// screen's criteria and a criterion ticked or unticked reaches the screen.
TEST_F(ListFilterScreens, TheRefereesTransferHistoryAndNewspaperTakeThePanelsMask)
{
    // No row is used to pick a criterion here, so an empty list does no harm; the expected number
    // of criteria is written out instead.
    const struct {
        int nScreen;
        int nCriteria;
        std::function<uint32_t()> mask;
    } screens[] = {
        {SCREEN_TABLES_REFEREES, 4,
         [] { return dynamic_cast<CClientTablesStaticsReferees*>(g_pCurrentClient)->GetFilter(); }},
        // The transfer market's choices without the listing group.
        {SCREEN_TRANSFER_HISTORY, 8,
         [] { return dynamic_cast<CClientTransferHistory*>(g_pCurrentClient)->GetFilter(); }},
        {SCREEN_ARCHIVES_NEWSPAPER, 2,
         [] { return static_cast<uint32_t>(dynamic_cast<CClientArchivesNewspaper*>(g_pCurrentClient)->GetFilter()); }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.nScreen);
        OpenScreen(screen.nScreen);
        const uint32_t dwBefore = screen.mask();
        const CXControl* pButton = g_pCurrentClient->FindControl(981);
        ASSERT_NE(pButton, nullptr);
        Click(g_pCurrentClient->m_nLeft + pButton->m_nLeft + 8, g_pCurrentClient->m_nTop + pButton->m_nTop + 8);
        CPopupListFilter& panel = GetListFilterPopup();
        ASSERT_EQ(CXPopup::TopPopup(), &panel);
        int nRows = 0;
        for (int g = 0; g < panel.GetGroupCount(); ++g)
            nRows += panel.GroupList(g) ? panel.GroupList(g)->GetCount() : 0;
        EXPECT_EQ(nRows, screen.nCriteria);
        ClickCriterion(panel, 1);
        // The panel has to be closed before the next pass opens another screen.
        Send(plat::WM_MOUSEMOVE, panel.m_nLeft - 5, panel.m_nTop + 10);
        ASSERT_EQ(CXPopup::TopPopup(), nullptr);
        // Criterion 1 is bit 1, value 2. The exclusive or accepts either starting state: 0b11
        // becomes 0b01, and 0b01 becomes 0b11.
        EXPECT_EQ(screen.mask(), dwBefore ^ 2u);
    }
}

}  // namespace
