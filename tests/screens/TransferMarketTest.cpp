// The transfer market: the filter groups, and the screen on a game some
// weeks into the season, checked against the database's own market lists and
// the human's shortlist.
#include "CutCells.h"
#include "ScreenInPlay.h"

#include "screens/CClientTransferMarket.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/markets/CMarketBook.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Market = CClientTransferMarket;

// Needs no game, as both filter functions are static. The first table goes through the transfer
// mask, the checks after it through the shorter loan mask.
TEST(TransferMarketFilter, EveryGroupMustLetTheRowThrough)
{
    // The cases show the groups: bit 0 for listed players, 3 for those abroad, 4 to 7 for the
    // position, 8 for older listings and 9 for new ones. A row needs its own bit in each group. A
    // new listing at position 1 passes without 256 but not without 512.
    constexpr uint32_t kAll = Market::kAllTransferFilters;
    const struct {
        uint32_t dwMask;
        uint8_t byType;
        bool bHome;
        int nPosition;
        bool bNew;
        bool bShown;
    } cases[] = {
        {kAll, PLAYER_TRANSFER_LISTED, true, 0, false, true},
        {kAll, PLAYER_TRANSFER_LEAVING, false, 3, true, true},
        {kAll & ~1u, PLAYER_TRANSFER_LISTED, true, 0, false, false},
        {kAll & ~1u, PLAYER_TRANSFER_LEAVING, true, 0, false, true},
        {kAll & ~8u, PLAYER_TRANSFER_LISTED, false, 1, false, false},
        {kAll & ~(1u << 6), PLAYER_TRANSFER_LISTED, true, 2, false, false},
        {kAll & ~(1u << 6), PLAYER_TRANSFER_LISTED, true, 1, false, true},
        {kAll & ~512u, PLAYER_TRANSFER_LISTED, true, 1, true, false},
        {kAll & ~256u, PLAYER_TRANSFER_LISTED, true, 1, true, true},
        // A whole group cleared: nothing passes.
        {kAll & ~(0xFu << 4), PLAYER_TRANSFER_LISTED, true, 1, true, false},
        // Only listed and leaving players belong on the list.
        {kAll, PLAYER_TRANSFER_ON_LOAN, true, 1, true, false},
    };
    // Type is cast to int so that the message shows a number and not a character.
    for (const auto& c : cases)
        EXPECT_EQ(Market::PassesTransferFilter(c.dwMask, c.byType, c.bHome, c.nPosition, c.bNew), c.bShown)
            << "mask " << c.dwMask << " type " << int(c.byType) << " home " << c.bHome << " position "
            << c.nPosition << " new " << c.bNew;

    // The loan mask has no group for the kind of listing, so everything sits two bits lower: bit 1
    // for abroad, 2 + position for the position, 6 for older and 7 for new. Position 3 needs bit
    // 5; a loan that is not new needs 64 and can do without 128.
    constexpr uint32_t kLoan = Market::kAllLoanFilters;
    EXPECT_TRUE(Market::PassesLoanFilter(kLoan, false, 3, true));
    EXPECT_FALSE(Market::PassesLoanFilter(kLoan & ~2u, false, 3, true));
    EXPECT_FALSE(Market::PassesLoanFilter(kLoan & ~(1u << 5), true, 3, true));
    EXPECT_FALSE(Market::PassesLoanFilter(kLoan & ~64u, true, 0, false));
    EXPECT_TRUE(Market::PassesLoanFilter(kLoan & ~128u, true, 0, false));
}

// Plays the game on until the clubs have put players on the market, then opens the screen. The
// tests compare two sets of player IDs: RowPlayers takes them from the rows on the screen, Listed
// from the database's own market lists.
class TransferMarket : public ScreenInPlay {
protected:
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        if (HasFatalFailure())
            return;
        // 42 days are the six weeks named in the check on the listed players. Far fewer days could
        // leave the market empty and the comparisons without anything to compare.
        for (int i = 0; i < 42; ++i)
            PlayDay();
        OpenScreen(SCREEN_TRANSFER_MARKET);
        // Valid for the screen opened here; a test that leaves and comes back looks it up again.
        m_pScreen = dynamic_cast<Market*>(g_pCurrentClient);
        ASSERT_NE(m_pScreen, nullptr);
    }
    // The text comes back untrimmed, so an expected value has to match the cell with any padding
    // it has.
    static std::string Cell(const CXListBox* pList, int nRow, int nColumn)
    {
        char szCell[LISTBOX_ROW_TEXT_SIZE];
        pList->GetColumnText(nRow, nColumn, szCell);
        return szCell;
    }
    // The item data of a market row is the player's ID. A multiset ignores the order of the rows
    // but still counts them, so a player shown twice makes the comparison fail.
    static std::multiset<uint32_t> RowPlayers(const CXListBox* pList)
    {
        std::multiset<uint32_t> ids;
        for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
            ids.insert(static_cast<uint32_t>(pList->GetItemData(nRow)));
        return ids;
    }
    // The listed players of a market list that the screen should show.
    template <class ENTRY>
    std::multiset<uint32_t> Listed(const CXList& market)
    {
        // Works for both the transfer and the loan entries, as all it asks of an entry is
        // GetPlayerID.
        std::multiset<uint32_t> ids;
        for (const ENTRY* pEntry : market.template Items<ENTRY>()) {
            const CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(pEntry->GetPlayerID());
            // Entries whose player can't be found and players who are retiring are left out, as
            // the screen is expected to leave them out too.
            if (pPlayer && !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))
                ids.insert(pEntry->GetPlayerID());
        }
        return ids;
    }

    Market* m_pScreen = nullptr;
};

// The checks share one screen, so each step that narrows the list puts it back before the next one
// counts rows.
TEST_F(TransferMarket, ListsTheDatabasesListedPlayersAndSwitchesLists)
{
    Shoot("market_transfer.png");
    const CXListBox* pList = m_pScreen->GetMarketList();
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(m_pScreen->GetListKind(), Market::LIST_TRANSFER);
    const auto expected = Listed<CListMarketEntry>(Database()->Markets().GetListMarket());
    // Without this, two empty sets would compare equal and the test would prove nothing.
    ASSERT_FALSE(expected.empty()) << "six weeks in, clubs have listed players";
    EXPECT_EQ(RowPlayers(pList), expected);
    // Each row's listing day, club and asking price as the database has them.
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const auto idPlayer = static_cast<ID_PLAYER>(pList->GetItemData(nRow));
        const CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(idPlayer);
        const CListMarketEntry* pEntry = Database()->Markets().FindListMarketEntry(idPlayer);
        // Both are followed in the checks below, so a row without its player or its entry ends the
        // test here.
        ASSERT_TRUE(pPlayer && pEntry);
        // Adds the player's name to every failure in this pass, since a row number alone says
        // little.
        SCOPED_TRACE(pPlayer->GetShortName());
        EXPECT_EQ(Cell(pList, nRow, 0),
                  FormatDate(Market::ListingDate(Database()->GetGameDate(), *pPlayer)));
        EXPECT_EQ(Cell(pList, nRow, 2), pPlayer->m_pClub ? pPlayer->m_pClub->GetName() : "No club");
        EXPECT_EQ(Cell(pList, nRow, 8), FormatMoney(pEntry->GetAskingPrice(), 0, 0, MONEY_AS_STORED, 0, 1));
    }
    // Every listing date and name is shown whole.
    for (const std::string& cut : CutCells(*pList))
        ADD_FAILURE() << cut;

    // Sorted by the price, dearest first.
    m_pScreen->GetMarketList()->Sort(8, false, LISTSORT_NUMBER, 0);
    // Starts at the highest value so that the first row passes; equal prices may follow each
    // other. The prices are read from the database, not from the cells, because as text "9,000"
    // would rank above "10,000".
    uint32_t dwPrevious = UINT32_MAX;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const uint32_t dwPrice = Database()
                                     ->Markets()
                                     .FindListMarketEntry(static_cast<ID_PLAYER>(pList->GetItemData(nRow)))
                                     ->GetAskingPrice();
        EXPECT_LE(dwPrice, dwPrevious) << "row " << nRow;
        dwPrevious = dwPrice;
    }

    // A double click in the club column opens the player's club.
    CXListBox* pMarket = m_pScreen->GetMarketList();
    // Height 8 falls in the first row, so the club expected is that of the player in row 0. The
    // price sort above has put the dearest player there.
    pMarket->OnMouseMove(0, 250, 8);
    pMarket->OnLButtonDblClk(0, 250, 8);
    const CPlayerDatabase* pFirst = Database()->GetPlayerFromID(static_cast<ID_PLAYER>(pMarket->GetItemData(0)));
    ASSERT_TRUE(pFirst && pFirst->m_pClub);
    // No update has run yet, so the change of screen is still pending and is read from the
    // globals.
    EXPECT_EQ(g_pNextClient, GetScreenObject(SCREEN_CLUB_GENERAL));
    EXPECT_EQ(g_dwChangeParameter, pFirst->m_pClub->GetID());
    // Drops the pending change; otherwise the next update would leave the market and the steps
    // below would lose their screen.
    g_pNextClient = nullptr;
    // The details popup's browse hooks step through the list last opened.
    ASSERT_GT(pMarket->GetCount(), 1);
    // The double click was on row 0, so next gives row 1 and previous goes back to row 0. That is
    // why at least two rows are needed.
    EXPECT_EQ(m_pScreen->GetNextListPlayer(), pMarket->GetItemData(1));
    EXPECT_EQ(m_pScreen->GetPreviousListPlayer(), pMarket->GetItemData(0));

    // One country: only players who play there.
    auto* pCountries = dynamic_cast<CXComboBox*>(m_pScreen->FindControl(Market::ID_COUNTRY_CHOICE));
    ASSERT_NE(pCountries, nullptr);
    // The row is found by the country's ID, kept as its item data, so the order of the countries
    // does not matter.
    pCountries->SetCurSel(pCountries->FindItemData(m_pHuman->GetCountry()->GetID()));
    ASSERT_EQ(m_pScreen->GetCountry(), m_pHuman->GetCountry());
    int nInCountry = 0;
    // Counts over the set taken from the database, each comparison adding 0 or 1, so the screen's
    // own country filter is not used to check itself.
    for (uint32_t id : expected)
        nInCountry += Database()->GetPlayerFromID(id)->m_pCountry == m_pHuman->GetCountry();
    EXPECT_EQ(m_pScreen->GetMarketList()->GetCount(), nInCountry);
    // Row 0 stands for no choice of country, and the full list must come back.
    pCountries->SetCurSel(0);
    EXPECT_EQ(m_pScreen->GetMarketList()->GetCount(), static_cast<int>(expected.size())) << "every country again";

    // A position group with nothing let through empties the list.
    m_pScreen->SetFilter(Market::kAllTransferFilters & ~(0xFu << 4));
    // The mask without 0xF0 has no position bit left, so no player can pass, whatever his other
    // groups say.
    EXPECT_EQ(m_pScreen->GetMarketList()->GetCount(), 0);
    m_pScreen->SetFilter(Market::kAllTransferFilters);

    // The loan list from the list choice.
    auto* pKinds = dynamic_cast<CXComboBox*>(m_pScreen->FindControl(Market::ID_KIND_CHOICE));
    ASSERT_NE(pKinds, nullptr);
    // Here the constant is used as the row number itself, unlike the country choice, so the order
    // of the rows has to agree with the list kinds.
    pKinds->SetCurSel(Market::LIST_LOAN);
    ASSERT_EQ(m_pScreen->GetListKind(), Market::LIST_LOAN);
    const auto loans = Listed<CLoanMarketEntry>(Database()->Markets().GetLoanMarket());
    EXPECT_FALSE(loans.empty());
    EXPECT_EQ(RowPlayers(m_pScreen->GetMarketList()), loans);
    // Columns 0 to 7 remain; the price checked above was in column 8.
    EXPECT_EQ(m_pScreen->GetMarketList()->GetColumnCount(), 8) << "no price on the loan list";
    Shoot("market_loan.png");
}

// Leaves the screen, lets a week pass and comes back, so that the list holds both older and new
// listings. The shortlist is then followed through a save and a load.
TEST_F(TransferMarket, NewListingsSinceTheLastVisitAndTheShortlistKept)
{
    // Leaving stamps the visit; a week later only the new listings are new.
    ASSERT_TRUE(m_pHuman->GetShortlist().IsEmpty());
    // The visit is stamped by leaving, so the change of screen has to be carried through by the
    // update before the date is checked.
    g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, true);
    m_game.Update();
    EXPECT_EQ(m_pHuman->GetLastMarketVisit(Market::LIST_TRANSFER), Database()->GetGameDate());
    for (int i = 0; i < 7; ++i)
        PlayDay();
    // A listed player from another club goes on the shortlist.
    CPlayerDatabase* pWanted = nullptr;
    // The loop has no break, so the last suitable entry wins. The human's own players are passed
    // over, and retiring ones too, since the market list does not show them.
    for (const CListMarketEntry* pEntry : Database()->Markets().GetListMarket().Items<CListMarketEntry>()) {
        CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(pEntry->GetPlayerID());
        if (pPlayer && pPlayer->m_pClub != m_pClub && !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))
            pWanted = pPlayer;
    }
    ASSERT_NE(pWanted, nullptr);
    m_pHuman->AddToShortlist(pWanted);
    // The screen was left above, so it is opened again and m_pScreen looked up afresh.
    OpenScreen(SCREEN_TRANSFER_MARKET);
    m_pScreen = dynamic_cast<Market*>(g_pCurrentClient);
    ASSERT_NE(m_pScreen, nullptr);

    const CDate visit = m_pHuman->GetLastMarketVisit(Market::LIST_TRANSFER);
    std::multiset<uint32_t> fresh;
    // A listing made on the day of the visit itself counts as new. With a visit on the 10th, a
    // player listed on the 10th is in the set and one listed on the 9th is not.
    for (uint32_t id : Listed<CListMarketEntry>(Database()->Markets().GetListMarket()))
        if (Market::ListingDate(Database()->GetGameDate(), *Database()->GetPlayerFromID(id)) >= visit)
            fresh.insert(id);
    // Clearing 256 takes away the older listings and leaves bit 9, the new ones, as the only way
    // through that group.
    m_pScreen->SetFilter(Market::kAllTransferFilters & ~256u);
    EXPECT_EQ(RowPlayers(m_pScreen->GetMarketList()), fresh);
    m_pScreen->SetFilter(Market::kAllTransferFilters);

    // The shortlist row: the player, the day he was added, his asking price.
    const CXListBox* pShort = m_pScreen->GetShortlist();
    // The shortlist was asserted empty at the start, so the single row must be the player added
    // above.
    ASSERT_EQ(pShort->GetCount(), 1);
    EXPECT_EQ(pShort->GetItemData(0), pWanted->m_idPerson);
    // No day is played between adding him and this check, so the date added is still today's.
    EXPECT_EQ(Cell(pShort, 0, 0), FormatDate(Database()->GetGameDate()));
    // The price is in column 7 on the shortlist and in column 8 on the transfer list. It is
    // compared with the player's own asking price, not with the market entry.
    EXPECT_EQ(Cell(pShort, 0, 7), FormatMoney(pWanted->m_dwAskingPrice, 0, 0, MONEY_AS_STORED, 0, 1));
    Shoot("market_shortlist.png");

    // Saved and loaded, he is still on it.
    const ID_PLAYER idWanted = pWanted->m_idPerson;
    // From here on only the ID is used, not the pointers to the player or the human taken before
    // the load.
    ASSERT_TRUE(m_game.SaveGame("Market")) << m_game.GetFileError();
    ASSERT_TRUE(m_game.LoadGame("Market", false)) << m_game.GetFileError();
    // The loaded game is asked first. If this holds and the row below is missing, the fault lies
    // in the screen and not in the saved data.
    ASSERT_TRUE(Database()->GetCurrentSaveGame()->IsShortlisted(idWanted));
    OpenScreen(SCREEN_TRANSFER_MARKET);
    m_pScreen = dynamic_cast<Market*>(g_pCurrentClient);
    ASSERT_NE(m_pScreen, nullptr);
    ASSERT_EQ(m_pScreen->GetShortlist()->GetCount(), 1);
    EXPECT_EQ(m_pScreen->GetShortlist()->GetItemData(0), idWanted);
}

}  // namespace
