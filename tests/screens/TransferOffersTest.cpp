// The transfer offers screen: where an offer stands read from its flags and
// answers, and the screen on a game in play listing the bids made for the
// human's players and his own, opening his own bid in the popup that takes
// it further.
#include "CutCells.h"
#include "ScreenInPlay.h"

#include "screens/CClientTransferOffers.h"
#include "shell/CGamePopup.h"
#include "shell/CTableText.h"
#include "shell/ScreenIDs.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/markets/CMarketBook.h"
#include "popups/CPopupApproachClubBuy.h"
#include "popups/CPopupApproachClubLoan.h"
#include "popups/CPopupPlayerNegotiation.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Offers = CClientTransferOffers;

// Checks StatusItem on bare numbers, without a game. The item it returns is the one the later
// tests look up in text table 142, so these cases also explain the status texts expected there.
TEST(TransferOfferStatus, FlagsAndAnswersPickTheText)
{
    // Single bits change the outcome. 0x03 with club answer 2 gives item 2, and adding 0x40 gives
    // 8. 0x0F with player answer 1 gives 5; adding 0x80 gives 9 for a transfer but leaves 5 for a
    // loan. Adding 0x200 to that transfer gives 10.
    const struct {
        uint16_t wFlags;
        uint32_t dwClub, dwPlayer;
        bool bTransfer;
        int nItem;
    } cases[] = {
        {0, 0, 0, true, 0},
        {0x01, 0, 0, true, 1},
        // Answered without the presented flag: past the first step.
        {0x02, 0, 0, true, 4},
        {0x03, 2, 0, true, 2},
        {0x43, 2, 0, true, 8},
        {0x07, 0, 0, true, 3},
        {0x0F, 0, 1, true, 5},
        {0x8F, 0, 1, true, 9},
        {0x8F, 0, 1, false, 5},
        {0x1F, 0, 0, true, 6},
        {0x3F, 0, 0, true, 7},
        {0x2F, 0, 0, false, 6},
        // His own deadline passed: lapsed, not refused by the player.
        {0x28F, 0, 1, true, 10},
        {0x247, 0, 0, true, 10},
    };
    // All four inputs go into the message, because many rows differ in just one of them.
    for (const auto& c : cases)
        EXPECT_EQ(Offers::StatusItem(c.wFlags, c.dwClub, c.dwPlayer, c.bTransfer), c.nItem)
            << "flags " << c.wFlags << " club " << c.dwClub << " player " << c.dwPlayer << " transfer " << c.bTransfer;
}

// Sets up the two sides of an offer: a player of the human's club and one of another club in the
// same division. AddBid puts an offer between them on the market with chosen flags, Open brings up
// the screen for transfers or loans, and Cell and RowOf read the lists.
class TransferOffers : public ScreenInPlay {
protected:
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        if (HasFatalFailure())
            return;
        // Takes the first player of the list, so both clubs need at least one player.
        m_pOwnPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
        // Keeps the first other club in ID order; the test on m_pOtherClub stops later ones from
        // replacing it.
        for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByID.Items<CClubDatabase>())
            if (pClub != m_pClub && !m_pOtherClub)
                m_pOtherClub = pClub;
        ASSERT_NE(m_pOtherClub, nullptr);
        m_pOtherPlayer = static_cast<CPlayerDatabase*>(m_pOtherClub->m_lstPlayers.GetHead()->pData);
    }
    // Flags and club answer are set directly, so a test can start at whatever stage it needs
    // without playing the days in between. The offer is handed to the market book, and the
    // returned pointer lets the test read or change it while it stands there.
    CBuyOfferDatabase* AddBid(const CPlayerDatabase* pPlayer, const CClubDatabase* pBidder, uint32_t dwFee,
                              uint16_t wFlags, uint8_t byClubAnswer = 0)
    {
        auto* pOffer = new CBuyOfferDatabase;
        // Counting up gives each offer made in a test its own ID.
        pOffer->SetOfferID(m_dwNextID++);
        pOffer->SetPlayerID(pPlayer->m_idPerson);
        pOffer->SetBiddingClubID(pBidder->GetID());
        pOffer->SetValue100(dwFee);
        pOffer->SetFlags(wFlags);
        pOffer->SetClubAnswer(byClubAnswer);
        Database()->Markets().AddBuyOffer(pOffer);
        return pOffer;
    }
    Offers* Open(int nKind)
    {
        // The kind of list travels as the change parameter of the screen, so the same call opens
        // transfers or loans.
        g_pNavigationBar->SetNextClient(GetScreenObject(SCREEN_TRANSFER_OFFERS), static_cast<uint32_t>(nKind));
        m_game.Update();
        m_game.Update();
        auto* pScreen = dynamic_cast<Offers*>(g_pCurrentClient);
        EXPECT_NE(pScreen, nullptr);
        return pScreen;
    }
    static std::string Cell(const CXListBox* pList, int nRow, int nColumn)
    {
        // The buffer starts empty, so a cell for which nothing is written reads as an empty
        // string.
        char sz[LISTBOX_ROW_TEXT_SIZE] = "";
        pList->GetColumnText(nRow, nColumn, sz);
        return sz;
    }
    // Finds the first row with the player's short name in column 1. No match gives -1, so tests
    // ask for at least 0 when he must be listed and below 0 when he must not.
    static int RowOf(const CXListBox* pList, const CPlayerDatabase* pPlayer)
    {
        for (int i = 0; i < pList->GetCount(); ++i)
            if (Cell(pList, i, 1) == pPlayer->GetShortName())
                return i;
        return -1;
    }
    // The status is in column 6 of both lists, for transfers and loans alike.
    static constexpr int kStatusColumn = 6;

    uint32_t m_dwNextID = 900000;
    CPlayerDatabase* m_pOwnPlayer = nullptr;
    CClubDatabase* m_pOtherClub = nullptr;
    CPlayerDatabase* m_pOtherPlayer = nullptr;
};

// Three offers go in, but just two may show: one in each list. The one his own club made to its
// own player has to be left out of the received list.
TEST_F(TransferOffers, BidsForHisPlayersAboveAndHisOwnBelowWithWhereTheyStand)
{
    AddBid(m_pOwnPlayer, m_pOtherClub, 250000, 0x01);
    // A contract offer of his club to its own player is no bid for him.
    AddBid(m_pOwnPlayer, m_pClub, 0, 0x02);
    // Flags 0x03 with club answer 2 are the refusal, item 2 in the status cases above.
    CBuyOfferDatabase* pOwnBid = AddBid(m_pOtherPlayer, m_pClub, 400000, 0x03, 2);
    Offers* pScreen = Open(Offers::KIND_TRANSFER);
    ASSERT_NE(pScreen, nullptr);
    Shoot("transfer-offers.png");

    const CXListBox* pReceived = pScreen->GetReceivedList();
    // An exact count, so the club's contract offer would be noticed if it slipped in as a second
    // row.
    ASSERT_EQ(pReceived->GetCount(), 1);
    EXPECT_EQ(Cell(pReceived, 0, 1), m_pOwnPlayer->GetShortName());
    EXPECT_EQ(Cell(pReceived, 0, 2), m_pOtherClub->GetName());
    // Flags 0x01 with no answers give status item 1.
    EXPECT_EQ(Cell(pReceived, 0, kStatusColumn), GetTableTextOrEmpty(142, 1));

    const CXListBox* pOwn = pScreen->GetOwnList();
    const int nRow = RowOf(pOwn, m_pOtherPlayer);
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(Cell(pOwn, nRow, 2), m_pOtherClub->GetName());
    EXPECT_EQ(Cell(pOwn, nRow, kStatusColumn), GetTableTextOrEmpty(142, 2));
    // Dates, names and fees are shown whole.
    for (const CXListBox* pList : {pReceived, pOwn})
        for (const std::string& cut : CutCells(*pList))
            ADD_FAILURE() << cut;
    // Showing the refusal is seeing it.
    EXPECT_TRUE(pOwnBid->GetFlags() & Offers::OFFER_ANSWER_SEEN);
}

// The age limit is tested from both sides: after 14 days the report is still listed, and one more
// day removes it.
TEST_F(TransferOffers, EndedBidsStayInRedWithTheirOutcomeForTwoWeeks)
{
    // Built by hand and not through AddBid, because an ended bid belongs to the human's own
    // reports and not to the market book.
    auto* pEnded = new CBuyOfferDatabase;
    pEnded->SetOfferID(m_dwNextID++);
    pEnded->SetPlayerID(m_pOtherPlayer->m_idPerson);
    pEnded->SetBiddingClubID(m_pClub->GetID());
    pEnded->SetValue100(123000);
    // 0x43 is 0x03 with 0x40 added, which makes the status item 8.
    pEnded->SetFlags(0x43);
    pEnded->SetClubAnswer(3);
    m_pHuman->EndedOffers().TakeBuyOffer(pEnded);
    m_pHuman->AgeTransferOfferReports(14);
    Offers* pScreen = Open(Offers::KIND_TRANSFER);
    ASSERT_NE(pScreen, nullptr);
    const CXListBox* pOwn = pScreen->GetOwnList();
    const int nRow = RowOf(pOwn, m_pOtherPlayer);
    ASSERT_GE(nRow, 0);
    // Red is what sets an ended bid apart from those still running in the same list.
    EXPECT_EQ(pOwn->GetRow(nRow)->crColour, plat::RGB(255, 0, 0));
    // The report's age lies over the copied flags: the outcome must still
    // read as the club's last word.
    EXPECT_EQ(Cell(pOwn, nRow, kStatusColumn), GetTableTextOrEmpty(142, 8));
    // The fee set as 123000 is shown in column 5 with its thousands separated.
    EXPECT_EQ(Cell(pOwn, nRow, 5), "123,000");

    // This makes 15 days in all. The player has no running bid either, so his name must be gone
    // from the list.
    m_pHuman->AgeTransferOfferReports(1);
    pScreen = Open(Offers::KIND_TRANSFER);
    ASSERT_NE(pScreen, nullptr);
    EXPECT_LT(RowOf(pScreen->GetOwnList(), m_pOtherPlayer), 0);
}

// The club's answer decides which popup opens: 1 brings up the bid to the club again, 0 the
// contract talks with the player.
TEST_F(TransferOffers, OpeningHisBidBringsUpTheBidOrTheContractTalks)
{
    CBuyOfferDatabase* pOwnBid = AddBid(m_pOtherPlayer, m_pClub, 400000, 0x03, 1);
    Offers* pScreen = Open(Offers::KIND_TRANSFER);
    ASSERT_NE(pScreen, nullptr);
    CXListBox* pOwn = pScreen->GetOwnList();
    const int nRow = RowOf(pOwn, m_pOtherPlayer);
    ASSERT_GE(nRow, 0);

    // The order matters. The last pass leaves the club answer at 0, and the status checked after
    // the loop, item 4, depends on that.
    struct {
        uint8_t byClubAnswer;
        bool bTalks;
    } const cases[] = {{1, false}, {0, true}};
    for (const auto& c : cases) {
        // Changes the offer behind the open list, so the double click has to go by the offer as it
        // is now and not by what the row was filled with.
        pOwnBid->SetClubAnswer(c.byClubAnswer);
        pOwn->SetSelection(nRow);
        pScreen->OnDoubleClicked(Offers::ID_OWN_LIST);
        CXPopup* pPopup = pScreen->GetOpenedPopup();
        ASSERT_NE(pPopup, nullptr) << "club answer " << int(c.byClubAnswer);
        EXPECT_TRUE(pPopup->IsOnStack());
        // Both types are checked in each pass, so the right popup is asked for and the other one
        // ruled out.
        EXPECT_EQ(dynamic_cast<CPopupPlayerNegotiation*>(pPopup) != nullptr, c.bTalks);
        EXPECT_EQ(dynamic_cast<CPopupApproachClubBuy*>(pPopup) != nullptr, !c.bTalks);
        if (c.bTalks)
            Shoot("transfer-offers-talks.png");
        // Closed and updated before the next pass, so that each double click starts from the
        // screen alone.
        pPopup->Close();
        m_game.Update();
    }
    // Closing the popup shows the list afresh: the fee is agreed now.
    EXPECT_EQ(Cell(pOwn, nRow, kStatusColumn), GetTableTextOrEmpty(142, 4));
}

// A bid the player has agreed to is completed from the bid: the screen asks,
// and yes moves him at once; the contract talks do not open again to put
// the agreed terms to him a second time.
TEST_F(TransferOffers, HisAgreedBidIsCompletedFromTheBidNotTalkedOverAgain)
{
    // Cancel has to come first: it leaves the bid and the player where they are, while OK uses the
    // bid up and moves him.
    for (const uint32_t dwAnswer : {CGamePopup::kCancelButtonID, CGamePopup::kOkButtonID}) {
        SCOPED_TRACE(dwAnswer == CGamePopup::kOkButtonID ? "completed" : "not yet");
        CBuyOfferDatabase* pOwnBid = Database()->GetBuyOffer(m_pOtherPlayer->m_idPerson, m_pClub->GetID());
        // The first pass makes the bid. The second finds the one that outlived the cancel, which
        // also shows that declining did not remove it.
        if (!pOwnBid)
            pOwnBid = AddBid(m_pOtherPlayer, m_pClub, 400000, 0x2F, 0);
        Offers* pScreen = Open(Offers::KIND_TRANSFER);
        ASSERT_NE(pScreen, nullptr);
        CXListBox* pOwn = pScreen->GetOwnList();
        const int nRow = RowOf(pOwn, m_pOtherPlayer);
        ASSERT_GE(nRow, 0);
        // Flags 0x2F with no answers against him stand at status item 6.
        EXPECT_EQ(Cell(pOwn, nRow, kStatusColumn), GetTableTextOrEmpty(142, 6));
        pOwn->SetSelection(nRow);
        pScreen->OnDoubleClicked(Offers::ID_OWN_LIST);
        EXPECT_EQ(pScreen->GetOpenedPopup(), nullptr) << "no talks, no bid";
        CGameMessageBox* pBox = GetGameMessageBox();
        // The question comes in the game's shared message box and not in a popup of the screen,
        // which is why GetOpenedPopup stays null.
        ASSERT_TRUE(pBox && pBox->IsOnStack());
        EXPECT_EQ(pBox->GetTextItem(), 55);
        Shoot(dwAnswer == CGamePopup::kOkButtonID ? "transfer-offers-complete.png" : "transfer-offers-ask.png");
        // The button's ID is passed straight to the box, as a click on it would do.
        pBox->OnClicked(dwAnswer);
        m_game.Update();
        m_game.Update();
        if (dwAnswer == CGamePopup::kCancelButtonID) {
            EXPECT_EQ(m_pOtherPlayer->m_pClub, m_pOtherClub);
            // The flags must be exactly those the bid was made with, so declining leaves no trace
            // on it.
            EXPECT_EQ(pOwnBid->GetFlags(), 0x2F) << "nothing sent, nothing confirmed";
            continue;
        }
        // The bid is looked up again and not read through pOwnBid, since completing the move takes
        // it off the market.
        EXPECT_EQ(Database()->GetBuyOffer(m_pOtherPlayer->m_idPerson, m_pClub->GetID()), nullptr);
        EXPECT_EQ(m_pOtherPlayer->m_pClub, m_pClub) << "he joins at once";
        // The same list, without opening the screen again, must have dropped his row.
        EXPECT_LT(RowOf(pOwn, m_pOtherPlayer), 0);
    }
}

// One request goes each way, with 70 and 91 days, so the figures show at once if the two lists
// were mixed up.
TEST_F(TransferOffers, LoanRequestsBothWaysOnTheLoanList)
{
    // The loan counterpart of AddBid. Word 0 takes today's date and half 0 the number of days,
    // which column 5 shows. Flags 0x0F with player answer 1 put each request at status item 5.
    auto addLoan = [&](const CPlayerDatabase* pPlayer, const CClubDatabase* pBorrower, uint16_t wDays) {
        auto* pOffer = new CLoanOfferDatabase;
        pOffer->SetOfferID(m_dwNextID++);
        pOffer->SetPlayerID(pPlayer->m_idPerson);
        pOffer->SetClubID(pBorrower->GetID());
        pOffer->SetWord(0, Database()->GetGameDate().GetValue());
        pOffer->SetHalf(0, wDays);
        pOffer->SetFlags(0x0F);
        pOffer->SetPlayerAnswer(1);
        Database()->Markets().AddLoanOffer(pOffer);
    };
    addLoan(m_pOwnPlayer, m_pOtherClub, 70);
    addLoan(m_pOtherPlayer, m_pClub, 91);
    Offers* pScreen = Open(Offers::KIND_LOAN);
    ASSERT_NE(pScreen, nullptr);
    Shoot("transfer-offers-loans.png");
    const CXListBox* pReceived = pScreen->GetReceivedList();
    // The request for the other club's player must not appear here, so the received list has
    // exactly one row.
    ASSERT_EQ(pReceived->GetCount(), 1);
    EXPECT_EQ(Cell(pReceived, 0, 5), "70");
    EXPECT_EQ(Cell(pReceived, 0, kStatusColumn), GetTableTextOrEmpty(142, 5));
    CXListBox* pOwn = pScreen->GetOwnList();
    const int nRow = RowOf(pOwn, m_pOtherPlayer);
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(Cell(pOwn, nRow, 5), "91");
    pOwn->SetSelection(nRow);
    pScreen->OnDoubleClicked(Offers::ID_OWN_LIST);
    // On the loan list a double click opens the loan form of the approach, not the one for buying.
    EXPECT_NE(dynamic_cast<CPopupApproachClubLoan*>(pScreen->GetOpenedPopup()), nullptr);
}

}  // namespace
