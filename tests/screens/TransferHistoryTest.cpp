// The transfer history on a game in play: the season's moves of every
// division of the human's country (a move between two of its divisions
// once), the filter masks, the club columns opening the club, and closed
// seasons read back from the divisions' archives.
#include "CutCells.h"
#include "ListCells.h"
#include "ScreenInPlay.h"

#include "screens/CClientTransferHistory.h"
#include "popups/CPopupPlayerDetails.h"
#include "shell/CGameTitlebar.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using History = CClientTransferHistory;

// Each test writes its moves straight into the divisions' records, opens the screen and compares
// the rows with what it wrote. SetUp finds the two divisions the moves run between: the human's
// own and one other of the same country. RecordTransfer does the writing; Screen, RowsOf and
// SeasonRows read the result back from the open screen and the title bar.
class TransferHistory : public ScreenInPlay {
protected:
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before m_pClub is followed.
        if (HasFatalFailure())
            return;
        m_pCountry = m_pClub->m_pCountry;
        m_pHome = m_pClub->m_pDivision;
        // Keeps the first other division with at least three clubs; the test on m_pOther stops
        // later matches from replacing it.
        for (CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (pDivision != m_pHome && pDivision->GetClubCount() > 2 && !m_pOther)
                m_pOther = pDivision;
        // A fatal failure in SetUp makes the framework skip the test body, so the tests may use
        // m_pOther unchecked.
        ASSERT_NE(m_pOther, nullptr);
    }
    // Counts from 0 in table order and passes over the human's club without counting it. With that
    // club on top of the table, index 0 gives the second club. Too high an index gives null, which
    // the tests assert against before using the club.
    CClubDatabase* ClubOf(CDivisionDatabase* pDivision, int nIndex)
    {
        int i = 0;
        for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            if (pClub != m_pClub && i++ == nIndex)
                return pClub;
        return nullptr;
    }
    // Counts from 0 in the order of the club's player list; null when the club has too few
    // players. Different indexes on one club keep the players of a test apart.
    static CPlayerDatabase* PlayerOf(CClubDatabase* pClub, int nIndex)
    {
        int i = 0;
        for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (i++ == nIndex)
                return pPlayer;
        return nullptr;
    }
    // A completed transfer as the market records it: in the divisions of
    // both clubs.
    void RecordTransfer(const CPlayerDatabase* pPlayer, const CClubDatabase* pFrom, const CClubDatabase* pTo,
                        uint32_t dwFee, uint8_t byListing, const CDate& date)
    {
        // The generic fields carry the player, the fee, the selling club and the buying club, in
        // that order. Swapping the two club words would swap columns 2 and 3 on the screen.
        TRANSFERHISTORYVALUES values;
        values.dwValue0 = pPlayer->m_idPerson;
        values.dwValue1 = dwFee;
        values.wValue0 = pFrom->m_wClubId;
        values.wValue1 = pTo->m_wClubId;
        values.date = date;
        values.byValue = byListing;
        pFrom->m_pDivision->AddTransferRecord(values);
        // A move inside one division is written once. A move between divisions is held by both,
        // and that is the duplicate the screen has to fold into one row.
        if (pTo->m_pDivision != pFrom->m_pDivision)
            pTo->m_pDivision->AddTransferRecord(values);
    }
    History& Screen()
    {
        // Looks the client up on each call, so a test that opens the screen again gets the one now
        // showing.
        auto* pScreen = dynamic_cast<History*>(g_pCurrentClient);
        EXPECT_NE(pScreen, nullptr);
        return *pScreen;
    }
    // The rows naming the player, each as its cells.
    std::vector<std::vector<std::string>> RowsOf(const CPlayerDatabase* pPlayer)
    {
        std::vector<std::vector<std::string>> rows;
        const CXListBox* pList = Screen().GetList();
        for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
            std::vector<std::string> cells = TrimmedCells(pList, nRow);
            // Column 1 holds the short name, and the match is on that text. The cells are trimmed,
            // so expected values have to be trimmed as well where their formatting pads them.
            if (cells[1] == pPlayer->GetShortName())
                rows.push_back(cells);
        }
        return rows;
    }
    // The seasons the title bar offers.
    static std::vector<std::string> SeasonRows()
    {
        std::vector<std::string> rows;
        const CXComboBox* pBox = g_pTitlebar->GetSelector(6);
        char szCell[LISTBOX_ROW_TEXT_SIZE];
        // Without a season selector the result is an empty list, which then fails the comparison
        // in the test.
        for (int nRow = 0; pBox && nRow < pBox->GetCount(); ++nRow) {
            pBox->GetColumnText(nRow, 0, szCell);
            rows.push_back(Trim(szCell));
        }
        return rows;
    }

    // These point into the loaded database and are looked up again for each test; the fixture does
    // not delete them.
    CCountryDatabase* m_pCountry = nullptr;
    CDivisionDatabase* m_pHome = nullptr;
    CDivisionDatabase* m_pOther = nullptr;
};

// A suite name of its own is needed because the framework does not let TEST and TEST_F share one.
// No game is loaded: the mask functions are static.
TEST(TransferHistoryMasks, EveryGroupCountsButTheLastVisit)
{
    // All ten transfer bits and all eight loan bits set. The cases below show the transfer layout:
    // bits 0 and 1 for the kind of move, 2 and 3 for home or abroad, 4 to 7 for the position, 8
    // and 9 for the last visit. Position 2 needs bit 4 + 2 = 6, so clearing 1 << 6 hides it.
    const uint32_t kAll = 1023, kLoans = 255;
    const struct {
        uint32_t dwMask;
        uint8_t byListing;
        bool bHome;
        int nPosition;
        bool bShown;
    } cases[] = {
        {kAll, 0, true, 0, true},  // bought without a listing
        {kAll, PLAYER_TRANSFER_LISTED, false, 3, true},
        {kAll & ~1u, 0, true, 0, false},
        {kAll & ~1u, PLAYER_TRANSFER_LEAVING, true, 0, true},
        {kAll & ~2u, PLAYER_TRANSFER_LEAVING, true, 0, false},
        {kAll & ~4u, 0, true, 1, false},
        {kAll & ~8u, 0, true, 1, true},
        {kAll & ~(1u << 6), 0, true, 2, false},
        {kAll & ~0x300u, 0, true, 2, true},
    };
    // The listing is cast to int for the message, since a uint8_t would be printed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(History::PassesTransferMask(c.dwMask, c.byListing, c.bHome, c.nPosition), c.bShown)
            << "mask " << c.dwMask << " listing " << int(c.byListing) << " position " << c.nPosition;
    // In the loan mask the position bits start at 2, so position 3 needs bit 5. Clearing 0xC0, the
    // top two bits, changes nothing, just as 0x300 changes nothing for transfers.
    EXPECT_TRUE(History::PassesLoanMask(kLoans & ~0xC0u, false, 3));
    EXPECT_FALSE(History::PassesLoanMask(kLoans & ~2u, false, 3));
    EXPECT_FALSE(History::PassesLoanMask(kLoans & ~(1u << 5), true, 3));
}

// The steps run on one open screen and build on each other: first the transfers, then the filter,
// then the loans, and last the double clicks, which end by leaving the screen.
TEST_F(TransferHistory, ListsTheCountrysMovesOfTheSeasonOnce)
{
    CClubDatabase* pSeller = ClubOf(m_pOther, 0);
    CClubDatabase* pLocal = ClubOf(m_pHome, 0);
    CClubDatabase* pLocal2 = ClubOf(m_pHome, 1);
    ASSERT_TRUE(pSeller && pLocal && pLocal2);
    const CPlayerDatabase* pBought = PlayerOf(pSeller, 0);
    const CPlayerDatabase* pFree = PlayerOf(pLocal, 0);
    // Index 1 of the club that also sells pBought, so the loan and the purchase name different
    // players.
    const CPlayerDatabase* pLoaned = PlayerOf(pSeller, 1);
    const CDate today = Database()->GetGameDate();
    // One move crosses the divisions for a fee with no listing, the other stays inside the home
    // division, free and marked as leaving. The filter steps below rely on this difference.
    RecordTransfer(pBought, pSeller, m_pClub, 250000, 0, today);
    RecordTransfer(pFree, pLocal, pLocal2, 0, PLAYER_TRANSFER_LEAVING, today);
    LOANHISTORYVALUES loan;
    // The loan record keeps its date in parts, with the year among the words and the day and month
    // among the bytes. The first two words are the lending and the borrowing club, and the 30 is
    // read back from column 5.
    loan.dwValue = pLoaned->m_idPerson;
    loan.awValues[0] = pSeller->m_wClubId;
    loan.awValues[1] = m_pClub->m_wClubId;
    loan.awValues[2] = 30;
    loan.awValues[3] = static_cast<uint16_t>(today.GetYear());
    loan.abyValues[0] = static_cast<uint8_t>(today.GetDay());
    loan.abyValues[1] = static_cast<uint8_t>(today.GetMonth());
    // Written to both divisions, as RecordTransfer does for a transfer, so the loan list has a
    // duplicate to fold as well.
    m_pOther->AddLoanRecord(loan);
    m_pHome->AddLoanRecord(loan);

    OpenScreen(SCREEN_TRANSFER_HISTORY);
    Shoot("transfer_history.png");
    History& screen = Screen();
    EXPECT_EQ(screen.GetCountry(), m_pCountry);
    const CXComboBox* pCountries = g_pTitlebar->GetSelector(CGameTitlebar::SELECTOR_COUNTRY);
    EXPECT_EQ(pCountries->GetItemData(pCountries->GetFirstVisible()), m_pCountry->GetID()) << "the title bar shows it";
    EXPECT_EQ(screen.GetKind(), History::KIND_TRANSFERS);
    EXPECT_EQ(screen.GetSeason(), screen.GetCurrentSeason());
    // The current season is the last row offered. The label is built from today's year, so the
    // game date must lie in the season's first calendar year: a day in 1999 gives "1999 / 2000".
    EXPECT_EQ(SeasonRows().back(), std::to_string(today.GetYear()) + " / " + std::to_string(today.GetYear() + 1));

    const auto bought = RowsOf(pBought);
    ASSERT_EQ(bought.size(), 1u) << "a move between two divisions of the country is listed once";
    EXPECT_EQ(bought[0][0], FormatDate(today));
    EXPECT_EQ(bought[0][2], m_pClub->GetName());
    EXPECT_EQ(bought[0][3], pSeller->GetName());
    EXPECT_EQ(bought[0][5], Trim(FormatMoney(250000.0, 0, 0, MONEY_AS_STORED, 0, 1)));
    ASSERT_EQ(RowsOf(pFree).size(), 1u);
    // Every date and name is shown whole.
    for (const std::string& cut : CutCells(*screen.GetList()))
        ADD_FAILURE() << cut;
    // Taken under the full filter, for the comparison once the last-visit bits are cleared.
    const int nRows = screen.GetList()->GetCount();

    // The filter: the moves for a fee, the free ones, his position.
    screen.SetFilter(1023 & ~1u);
    // The purchase carries listing 0 and needs bit 0; the free move is marked as leaving and needs
    // bit 1. Each mask therefore hides one and leaves the other.
    EXPECT_TRUE(RowsOf(pBought).empty());
    EXPECT_EQ(RowsOf(pFree).size(), 1u);
    screen.SetFilter(1023 & ~2u);
    EXPECT_EQ(RowsOf(pBought).size(), 1u);
    EXPECT_TRUE(RowsOf(pFree).empty());
    // The position bits start at 4: position 2 gives 1 << 6 = 64 and a mask of 959. Only the
    // bought player is checked, as the other may play in the same position.
    screen.SetFilter(1023 & ~(1u << (4 + pBought->m_byPosition)));
    EXPECT_TRUE(RowsOf(pBought).empty());
    screen.SetFilter(1023 & ~0x300u);
    EXPECT_EQ(screen.GetList()->GetCount(), nRows) << "the market's last visit does not count here";

    // The loans, chosen on the title bar.
    CXComboBox* pKinds = g_pTitlebar->GetSelector(21);
    ASSERT_NE(pKinds, nullptr);
    // The row is found by its item data, so the order of the kinds in the selector does not
    // matter. The screen must follow the choice at once, with no update in between.
    pKinds->SetCurSel(pKinds->FindItemData(History::KIND_LOANS));
    ASSERT_EQ(screen.GetKind(), History::KIND_LOANS);
    EXPECT_EQ(pKinds->GetFirstVisible(), pKinds->GetSelection());
    Shoot("transfer_history_loans.png");
    const auto loaned = RowsOf(pLoaned);
    ASSERT_EQ(loaned.size(), 1u);
    EXPECT_EQ(loaned[0][2], m_pClub->GetName());
    EXPECT_EQ(loaned[0][3], pSeller->GetName());
    EXPECT_EQ(loaned[0][5], "30");
    for (const std::string& cut : CutCells(*screen.GetList()))
        ADD_FAILURE() << cut;
    EXPECT_EQ(screen.GetCurrentListPlayer(), pLoaned->m_idPerson) << "the browse hooks name the row's player";

    // A double click on the club he joined opens that club.
    CXListBox* pList = screen.GetList();
    // The item data of a row is an index into GetLoans, not a player ID, so the record is looked
    // up through it whatever order the rows are in.
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
        if (screen.GetLoans()[static_cast<size_t>(pList->GetItemData(nRow))].dwValue == pLoaned->m_idPerson)
            pList->SetSelection(nRow);
    const int nFirst = pList->GetFirstVisible();
    // On the player's name it opens his details.
    pList->OnMouseMove(0, 100, (pList->GetSelection() - nFirst) * 16 + 8);
    ASSERT_EQ(pList->HoverColumn(), 1);
    // The handler is called directly, so the hovered column set by the mouse move decides what
    // opens: column 1 the player, column 2 the club. The assertion on HoverColumn guards the pixel
    // positions.
    screen.OnDoubleClicked(History::ID_LIST);
    ASSERT_EQ(CXPopup::TopPopup(), &GetPlayerDetailsPopup());
    EXPECT_EQ(GetPlayerDetailsPopup().GetPlayer(), pLoaned);
    GetPlayerDetailsPopup().Close();
    pList->OnMouseMove(0, 200, (pList->GetSelection() - nFirst) * 16 + 8);
    ASSERT_EQ(pList->HoverColumn(), 2);
    screen.OnDoubleClicked(History::ID_LIST);
    // The change of screen takes effect in the update, and the club's ID arrives as the change
    // parameter.
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_CLUB_GENERAL));
    EXPECT_EQ(g_pCurrentClient->m_dwChangeParameter, m_pClub->GetID());
}

// Uses one player for each season, so that a name alone tells which season's moves are on the
// screen.
TEST_F(TransferHistory, ClosedSeasonsComeFromTheArchives)
{
    Database()->SetGameSetting(0, 1);
    CClubDatabase* pSeller = ClubOf(m_pOther, 0);
    ASSERT_NE(pSeller, nullptr);
    const CPlayerDatabase* pFirst = PlayerOf(pSeller, 0);
    const CPlayerDatabase* pSecond = PlayerOf(pSeller, 1);
    const CPlayerDatabase* pThird = PlayerOf(pSeller, 2);
    // Files every division's moves under the country's present season index and only then moves
    // the dates on. In the other order the index would be read after the dates had changed. A
    // failed assertion leaves just the lambda.
    auto closeSeason = [&](int nNextYear) {
        for (CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>())
            ASSERT_TRUE(pDivision->ArchiveTransfers(m_pCountry->GetSeasonIndex(), m_pCountry->GetSeasonsKept()));
        m_pCountry->SetSeasonDates(nNextYear);
    };
    RecordTransfer(pFirst, pSeller, m_pClub, 1000, 0, CDate(1999, 8, 2));
    closeSeason(2000);
    RecordTransfer(pSecond, pSeller, m_pClub, 2000, 0, CDate(2000, 8, 2));

    OpenScreen(SCREEN_TRANSFER_HISTORY);
    History& screen = Screen();
    // Seasons count from 0 at 1999 / 2000, so after one closing the current one is 1.
    EXPECT_EQ(screen.GetCurrentSeason(), 1);
    EXPECT_EQ(SeasonRows(), (std::vector<std::string>{"1999 / 2000", "2000 / 2001"}));
    EXPECT_EQ(RowsOf(pSecond).size(), 1u);
    EXPECT_TRUE(RowsOf(pFirst).empty());
    // The older season, chosen on the title bar.
    CXComboBox* pSeasons = g_pTitlebar->GetSelector(6);
    // Row 0 is season 0 here because no season has been dropped yet. Further down, row 0 stands
    // for season 1.
    pSeasons->SetCurSel(0);
    EXPECT_EQ(screen.GetSeason(), 0);
    Shoot("transfer_history_archived.png");
    EXPECT_EQ(RowsOf(pFirst).size(), 1u);
    EXPECT_TRUE(RowsOf(pSecond).empty());

    // A season further on, one season kept: the oldest choice is the
    // current one less the game's length, the first block of the archive.
    closeSeason(2001);
    RecordTransfer(pThird, pSeller, m_pClub, 3000, 0, CDate(2001, 8, 2));
    OpenScreen(SCREEN_TRANSFER_HISTORY);
    EXPECT_EQ(SeasonRows(), (std::vector<std::string>{"2000 / 2001", "2001 / 2002"}));
    EXPECT_EQ(RowsOf(pThird).size(), 1u);
    // ShowSeason takes the season's index, not the row: 1 is 2000 / 2001, now the first row of the
    // selector.
    Screen().ShowSeason(1);
    EXPECT_EQ(RowsOf(pSecond).size(), 1u);
    EXPECT_TRUE(RowsOf(pFirst).empty());
    Screen().ShowSeason(0);
    EXPECT_EQ(Screen().GetSeason(), 1) << "a season the archives no longer keep cannot be chosen";
}

}  // namespace
