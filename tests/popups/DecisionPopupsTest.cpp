// The transfer and contract decisions, the insurance covers and the player
// diagnostics, over a game in play: each confirmation changes the world as
// the decision says, each refusal is told in the message box and changes
// nothing.
#include "PopupInPlay.h"
#include "PopupTabs.h"

#include "popups/CPopupBosman.h"
#include "popups/CPopupDebugPlayer.h"
#include "popups/CPopupExtendLoan.h"
#include "popups/CPopupFreeTransfer.h"
#include "popups/CPopupInsurance.h"
#include "popups/CPopupNotForSale.h"
#include "popups/CPopupSackPlayer.h"
#include "popups/CPopupSellPlayer.h"
#include "popups/CPopupStaffNegotiation.h"
#include "popups/GamePopups.h"
#include "popups/PopupLook.h"
#include "shell/COptions.h"
#include "shell/CGameTitlebar.h"
#include "shell/FormattingFunctions.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "world/money/CContractClauses.h"
#include "world/markets/CMarketBook.h"

#include <cstdint>
#include <string>

namespace {

// Drives each decision popup the way a player would and then reads the world to see what changed.
// A test picks a player or staff member, hands him to the popup, opens it, types into its edits
// and clicks confirm or cancel. It then looks at the player, the club, the market or the human's
// records. A refusal leaves a message box on top, which RefusalShown reads and closes before the
// test goes on. Decisions that take effect later are followed by ProcessDays, which runs the game
// forward.
class DecisionPopups : public PopupInPlay {
protected:
    // The nth of the human club's players on no list.
    CPlayerDatabase* SquadPlayer(int n = 0)
    {
        // The count goes down only for players whose transfer state is 0, since && stops before
        // n-- for the others. With n = 1 the first such player is passed over and the second
        // returned. Too few of them give null, which the callers check.
        for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (p->m_byTransferState == 0 && n-- == 0)
                return p;
        return nullptr;
    }
    CClubDatabase* OtherClub()
    {
        // Takes the first club by ID that is not the human's; null when IDs 1 to 199 hold none.
        for (ID_CLUB id = 1; id < 200; ++id)
            if (CClubDatabase* pClub = Database()->GetClubFromID(id); pClub && pClub != m_pClub)
                return pClub;
        return nullptr;
    }
    // Null when the control is missing or is not an edit.
    static CXEdit* Edit(CXPopup& popup, uint32_t dwID) { return dynamic_cast<CXEdit*>(popup.FindControl(dwID)); }
    static std::string Text(CXPopup& popup, uint32_t dwID)
    {
        // A missing label reads as "(none)", which matches none of the expected texts.
        auto* pStatic = dynamic_cast<CXStatic*>(popup.FindControl(dwID));
        return pStatic ? pStatic->Text() : "(none)";
    }
    // Types an amount into an edit as the player would and lets the popup
    // hear of it.
    static void Type(CXPopup& popup, uint32_t dwID, const char* pszText)
    {
        CXEdit* pEdit = Edit(popup, dwID);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(pEdit, nullptr);
        // Passed through "%s", so a percent sign in the text would be typed and not taken as a
        // format.
        pEdit->SetText("%s", pszText);
    }
    // The message the box shows after a refusal; -1 when it is not open.
    static int RefusalShown()
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        // A box that is open but covered by another popup also counts as no refusal.
        if (!pBox || CXPopup::TopPopup() != pBox)
            return -1;
        const int nItem = pBox->GetTextItem();
        // The item is read before the box closes. Closing it puts the refused popup back on top,
        // and a later call then reports only a new refusal.
        pBox->Close();
        return nItem;
    }
    void Shoot(CXPopup& popup, const char* pszName)
    {
        // Takes the picture through the base fixture, whose one-argument Shoot this overload
        // hides, and then checks that the popup was still open for it.
        ScreenInPlay::Shoot(pszName);
        EXPECT_TRUE(popup.IsOnStack());
    }
    // The second argument of CDate is an offset in days from the first, so the world runs to nDays
    // after the current game date.
    void ProcessDays(int nDays) { Database()->ProcessDaysToDate(CDate(Database()->GetGameDate().GetValue(), nDays)); }

    // Members, so that a popup a test leaves open outlives the closing of
    // the stack.
    CPopupSellPlayer m_sell;
    CPopupFreeTransfer m_freeTransfer;
    CPopupNotForSale m_notForSale;
    CPopupExtendLoan m_extendLoan;
    CPopupStaffNegotiation m_staffNegotiation;
    CPopupBosman m_bosman;
    CPopupSackPlayer m_sack;
    CPopupInsurance m_insurance;
    CPopupDebugPlayer m_debug;
};

// Confirms the same popup twice: the first time lists the player, the second is refused because he
// is listed already.
TEST_F(DecisionPopups, SellingListsThePlayerUntilTheManagerTakesHimOff)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    CPopupSellPlayer& popup = m_sell;
    // The player is set once and kept by the popup, so it can be opened again below without
    // setting him again.
    popup.SetPlayer(pPlayer);
    ASSERT_TRUE(popup.Open());
    Type(popup, CPopupSellPlayer::ID_ASKING_PRICE, "750,000");
    Shoot(popup, "sell_player.png");
    // The club's colour boxes stand inside the frame, clear of its border.
    ExpectTopBorderWhole(popup);
    constexpr int kInsideFirstBox = 10;
    // The kit colour is converted to the surface's own pixel format first, since the surface holds
    // pixels and not colours.
    EXPECT_EQ(popup.m_pBackground->m_pSurface->pixel(kInsideFirstBox, kInsideFirstBox),
              plat::colorToPixel(CGameTitlebar::GetKitColour(m_pClub->m_abyAttributes[0]),
                                 popup.m_pBackground->m_pSurface->format()));
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_EQ(pPlayer->m_byTransferState, PLAYER_TRANSFER_LISTED);
    EXPECT_EQ(pPlayer->m_dwAskingPrice, 750000u);
    // Thirty days are run to show that the entry on the market outlasts them.
    ProcessDays(30);
    EXPECT_NE(Database()->Markets().FindListMarketEntry(pPlayer->m_idPerson), nullptr)
        << "the listing does not run out";

    // Listed already: told so, and the price stays.
    ASSERT_TRUE(popup.Open());
    Type(popup, CPopupSellPlayer::ID_ASKING_PRICE, "900,000");
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(RefusalShown(), CDecisionPopup::MESSAGE_ALREADY_LISTED);
    EXPECT_TRUE(popup.IsOnStack());
    // The 900,000 typed before the refusal must not reach the player.
    EXPECT_EQ(pPlayer->m_dwAskingPrice, 750000u);
    // Let go by Escape after the refusal, the popup answers no confirmation.
    popup.OnKeyUp(plat::VK_ESCAPE, 0, 0);
    EXPECT_FALSE(popup.IsOnStack());
    // A result of 0 is neither the confirm nor the cancel button, so a refused confirm leaves no
    // trace once Escape closes the popup.
    EXPECT_EQ(popup.m_dwResultID, 0u);
}

// The pay-off is the weekly wage times the whole weeks left: 26,000 a year is 500 a week, and 10
// weeks make 5,000.
TEST_F(DecisionPopups, AFreeTransferListsThePlayerAndPaysOffTheWeeksLeft)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->m_Contract.dwYearlyWage = 26000;
    // 73 days ahead is ten weeks and three days; the odd days are dropped, so the popup shows 10.
    pPlayer->m_Contract.dwEndDate = CDate(Database()->GetGameDate().GetValue(), 10 * 7 + 3).GetValue();
    // The club may already owe other payments, so the test compares the count before and after
    // instead of expecting a fixed number.
    const int nPaymentsBefore = m_pClub->GetPendingPayments().GetCount();
    CPopupFreeTransfer& popup = m_freeTransfer;
    popup.SetPlayer(pPlayer);
    ASSERT_TRUE(popup.Open());
    EXPECT_EQ(Text(popup, CPopupFreeTransfer::ID_WEEKS_LEFT), "10");
    Shoot(popup, "free_transfer.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_EQ(pPlayer->m_byTransferState, PLAYER_TRANSFER_LEAVING);
    ASSERT_NE(Database()->Markets().FindListMarketEntry(pPlayer->m_idPerson), nullptr);
    ASSERT_EQ(m_pClub->GetPendingPayments().GetCount(), nPaymentsBefore + 1);
    // A new payment goes to the end of the list, whose nodes hold untyped pointers; hence the tail
    // and the cast.
    const auto* pPayment = static_cast<const CLUBPENDINGPAYMENT*>(m_pClub->GetPendingPayments().GetTail()->pData);
    EXPECT_EQ(pPayment->idPlayer, pPlayer->m_idPerson);
    EXPECT_EQ(static_cast<int32_t>(pPayment->adwFields[0]), 5000);
    EXPECT_EQ(pPayment->adwFields[1], 0u);

    // Released already: told so, and he is not paid twice.
    ASSERT_TRUE(popup.Open());
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(RefusalShown(), CDecisionPopup::MESSAGE_ALREADY_LISTED);
    // The refused second release must not add another payment.
    EXPECT_EQ(m_pClub->GetPendingPayments().GetCount(), nPaymentsBefore + 1);
}

// The two edits correct each other so that the least bid never exceeds the asking price; the one
// typed last wins and the other follows.
TEST_F(DecisionPopups, NotForSaleKeepsTheAskingPriceAtLeastTheLeastBid)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // Each case starts from an asking price of 500,000 and a least bid of 400,000 and changes one
    // edit. Asking 300,000 pulls the least bid down to 300,000, and a least bid of 600,000 lifts
    // the asking price to 600,000. A bid of 450,000 or a price of 700,000 keeps the order and
    // leaves the other edit alone.
    const struct {
        uint32_t dwEdit;
        const char* pszTyped;
        int32_t nPrice, nLeast;
    } cases[] = {
        {CPopupNotForSale::ID_ASKING_PRICE, "300,000", 300000, 300000},
        {CPopupNotForSale::ID_LEAST_BID, "450,000", 500000, 450000},
        {CPopupNotForSale::ID_LEAST_BID, "600,000", 600000, 600000},
        {CPopupNotForSale::ID_ASKING_PRICE, "700,000", 700000, 400000},
    };
    CPopupNotForSale& popup = m_notForSale;
    popup.SetPlayer(pPlayer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        ASSERT_TRUE(popup.Open());
        // Both edits are typed afresh in each round, so no case depends on what the popup shows
        // when it opens.
        Type(popup, CPopupNotForSale::ID_ASKING_PRICE, "500,000");
        Type(popup, CPopupNotForSale::ID_LEAST_BID, "400,000");
        Type(popup, c.dwEdit, c.pszTyped);
        EXPECT_EQ(popup_look::ReadMoney(Edit(popup, CPopupNotForSale::ID_ASKING_PRICE)), c.nPrice);
        EXPECT_EQ(popup_look::ReadMoney(Edit(popup, CPopupNotForSale::ID_LEAST_BID)), c.nLeast);
        popup.OnClicked(CGamePopup::kCancelButtonID);
    }
    EXPECT_EQ(pPlayer->m_dwFlags & CPopupNotForSale::kNotForSaleFlag, 0u) << "cancel changes nothing";

    ASSERT_TRUE(popup.Open());
    Type(popup, CPopupNotForSale::ID_ASKING_PRICE, "800,000");
    Type(popup, CPopupNotForSale::ID_LEAST_BID, "650,000");
    Shoot(popup, "not_for_sale.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_NE(pPlayer->m_dwFlags & CPopupNotForSale::kNotForSaleFlag, 0u);
    EXPECT_EQ(pPlayer->m_dwAskingPrice, 800000u);
    // The asking price is kept on the player, but the least bid goes into the human's own squad
    // entry for him, together with the date of the decision.
    const SQUADENTRY* pEntry = m_pHuman->FindSquadEntry(pPlayer->m_idPerson);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->nValue1, 650000);
    EXPECT_EQ(static_cast<uint32_t>(pEntry->nValue2), Database()->GetGameDate().GetValue());
}

// A price the popup shows is the price it keeps, in every currency: lire and
// pesetas are shown and typed in thousands, and a price written in whole
// lire was read back a thousand times over.
TEST_F(DecisionPopups, AnAmountShownInAnEditIsTheAmountReadBackInEveryCurrency)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // A copy of the current options, so that only the currency differs when they are applied.
    OptionValues values = m_game.GetOptions();
    CPopupNotForSale& popup = m_notForSale;
    popup.SetPlayer(pPlayer);
    for (uint8_t nCurrency = 0; nCurrency < COptions::kCurrencyCount; ++nCurrency)
        for (uint32_t dwPrice : {2'000u, 1'234'567u, 45'000'000u}) {
            SCOPED_TRACE("currency " + std::to_string(nCurrency) + ", price " + std::to_string(dwPrice));
            values.m_nCurrency = nCurrency;
            ASSERT_TRUE(m_game.ApplyOptions(values));
            // Set before the popup opens, because the edit shows the player's price as it stands
            // at that moment.
            pPlayer->m_dwAskingPrice = dwPrice;
            ASSERT_TRUE(popup.Open());
            CXEdit* pPrice = Edit(popup, CPopupNotForSale::ID_ASKING_PRICE);
            ASSERT_NE(pPrice, nullptr);
            // Read back within one typed unit (a thousand lire is 36p).
            const double dUnit = MoneyValueFromText("1", 0);
            EXPECT_NEAR(popup_look::ReadMoney(pPrice), static_cast<double>(dwPrice), dUnit + 1.0) << pPrice->Text();
            // Confirming without typing sends the shown text back through the reading code, so the
            // stored price is checked as well as the edit.
            popup.OnClicked(CGamePopup::kOkButtonID);
            EXPECT_NEAR(static_cast<double>(pPlayer->m_dwAskingPrice), static_cast<double>(dwPrice), dUnit + 1.0);
            // Empties the whole stack, so that neither this popup nor a box above it is still
            // there when the next price is tried.
            while (CXPopup* pTop = CXPopup::TopPopup())
                pTop->Close();
        }
}

// Follows one loan from its start through an accepted extension, and then tries two that must be
// refused: one too close to the season's end and one for a player who is not on loan.
TEST_F(DecisionPopups, AnExtendedLoanReturnsLater)
{
    CClubDatabase* pOther = OtherClub();
    ASSERT_NE(pOther, nullptr);
    CPlayerDatabase* pPlayer = nullptr;
    // TransferPlayerLoan gives 0 when the loan goes through. Players are tried in turn, as some
    // may not be able to come.
    for (CPlayerDatabase* p : pOther->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState == 0 &&
            Database()->TransferPlayerLoan(p, m_pClub->m_wClubId, true, 60) == 0) {
            pPlayer = p;
            break;
        }
    ASSERT_NE(pPlayer, nullptr) << "no player of another club could come on loan";
    // The return is an event of kind 26 in the player's country, found by his ID.
    const CEventsDatabase* pReturn = pPlayer->m_pCountry->FindEvent(26, pPlayer->m_idPerson);
    ASSERT_NE(pReturn, nullptr);
    // The date is copied here because the days processed later may change the event itself.
    const CDate returnDate = pReturn->GetDate();

    CPopupExtendLoan& popup = m_extendLoan;
    popup.SetPlayer(pPlayer);
    ASSERT_TRUE(popup.Open());
    // Six weeks must lie within what the popup allows, or the 6 typed next would not stand for a
    // valid extension.
    ASSERT_GE(CPopupExtendLoan::MostWeeks(), 6);
    Type(popup, CPopupExtendLoan::ID_WEEKS, "6");
    // Six weeks are 6 * 7 = 42 days after the present return date.
    const CDate newReturn(returnDate.GetValue(), 42);
    EXPECT_EQ(Text(popup, CPopupExtendLoan::ID_NEW_RETURN),
              FormatDate(newReturn));
    Shoot(popup, "extend_loan.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(popup.IsOnStack());
    // Confirming only records an offer of the extension kind; the return date moves when the
    // following days are processed.
    const CLoanOfferDatabase* pOffer = Database()->GetLoanOffer(pPlayer->m_idPerson, m_pClub->m_wClubId);
    ASSERT_NE(pOffer, nullptr);
    EXPECT_EQ(pOffer->GetKind(), CPopupExtendLoan::kExtensionOffer);

    ProcessDays(20);
    // The event is looked up again rather than trusting the earlier pointer after twenty days of
    // changes.
    pReturn = pPlayer->m_pCountry->FindEvent(26, pPlayer->m_idPerson);
    ASSERT_NE(pReturn, nullptr);
    EXPECT_EQ(pReturn->GetDate().DaysBetween(returnDate), 42) << "the loan runs six weeks longer";

    // Three weeks before the season ends no extension fits.
    CCountryDatabase* pCountry = m_pHuman->GetCountry();
    ASSERT_NE(pCountry, nullptr);
    // Kept so that the real season end can be put back after the refusal.
    const CDate seasonEnd = pCountry->GetSeasonEndDate();
    pCountry->SetSeasonEndDate(CDate(Database()->GetGameDate().GetValue(), 21));
    const int nOffersBefore = Database()->Markets().CountOpenLoanOffers(pPlayer->m_idPerson);
    ASSERT_TRUE(popup.Open());
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(RefusalShown(), CDecisionPopup::MESSAGE_TOO_LATE_TO_EXTEND);
    EXPECT_EQ(Database()->Markets().CountOpenLoanOffers(pPlayer->m_idPerson), nOffersBefore);
    // The refused popup stays open, so it is cancelled before it is opened for another player.
    popup.OnClicked(CGamePopup::kCancelButtonID);
    // With the season end restored, the next refusal comes from the player and not from the date,
    // as its different message shows.
    pCountry->SetSeasonEndDate(seasonEnd);

    // A player of the club's own is not on loan: nothing to extend.
    CPlayerDatabase* pOwn = SquadPlayer();
    ASSERT_NE(pOwn, nullptr);
    popup.SetPlayer(pOwn);
    ASSERT_TRUE(popup.Open());
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(RefusalShown(), CDecisionPopup::MESSAGE_EXTENSION_REFUSED);
    EXPECT_EQ(Database()->GetLoanOffer(pOwn->m_idPerson, m_pClub->m_wClubId), nullptr);
}

// The same popup acts in two ways: for the club's own staff the wage changes at once, for anyone
// else's the offer is only recorded with the human.
TEST_F(DecisionPopups, AWageOfferChangesTheWageOfTheClubsStaffAndIsRecordedForOthers)
{
    CStaffDatabase* pOwn = nullptr;
    CStaffDatabase* pOther = nullptr;
    // Looks for one staff member of the human's club and one of another club, passing over those
    // without a club, and stops as soon as both are found.
    for (ID_STAFF id = 1; id < 2000 && !(pOwn && pOther); ++id)
        if (CStaffDatabase* p = Database()->GetStaffFromID(id); p && p->m_pClub) {
            if (!pOwn && p->m_pClub == m_pClub)
                pOwn = p;
            else if (!pOther && p->m_pClub != m_pClub)
                pOther = p;
        }
    ASSERT_NE(pOwn, nullptr);
    ASSERT_NE(pOther, nullptr);
    CPopupStaffNegotiation& popup = m_staffNegotiation;
    popup.SetStaff(pOwn);
    ASSERT_TRUE(popup.Open());
    Type(popup, CPopupStaffNegotiation::ID_WEEKLY_WAGE, "1,000");
    Shoot(popup, "staff_negotiation.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    // The edit takes a weekly wage and the staff member holds a yearly one: 1,000 * 52 = 52,000.
    EXPECT_EQ(pOwn->m_dwWage, 52000u);
    EXPECT_EQ(m_pHuman->FindStaffNegotiation(pOwn->GetId()), nullptr);

    const uint32_t dwTheirWage = pOther->m_dwWage;
    popup.SetStaff(pOther);
    for (const char* pszOffer : {"1,000", "1,500"}) {
        ASSERT_TRUE(popup.Open());
        Type(popup, CPopupStaffNegotiation::ID_WEEKLY_WAGE, pszOffer);
        popup.OnClicked(CGamePopup::kOkButtonID);
    }
    EXPECT_EQ(pOther->m_dwWage, dwTheirWage) << "his club pays him until he accepts";
    const STAFFNEGOTIATION* pOffer = m_pHuman->FindStaffNegotiation(pOther->GetId());
    ASSERT_NE(pOffer, nullptr);
    // Offers are kept by the year as well, so 1,500 a week is 1,500 * 52 = 78,000.
    EXPECT_EQ(pOffer->nOffer, 78000) << "the second offer replaces the first";
    m_pHuman->RemoveStaffNegotiation(const_cast<STAFFNEGOTIATION*>(pOffer));
    // Finding nothing after a single removal proves that the second offer did not stand beside the
    // first.
    EXPECT_EQ(m_pHuman->FindStaffNegotiation(pOther->GetId()), nullptr) << "one offer stood, not two";
}

TEST_F(DecisionPopups, ABidStartsFromStandingAndAgeAndGoesToTheClub)
{
    CClubDatabase* pOther = OtherClub();
    ASSERT_NE(pOther, nullptr);
    CPlayerDatabase* pPlayer = nullptr;
    for (CPlayerDatabase* p : pOther->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState == 0) {
            pPlayer = p;
            break;
        }
    ASSERT_NE(pPlayer, nullptr);
    // A birthday on 1 January has passed on every day of the game year, so the age is 25 whatever
    // the date.
    pPlayer->m_DateOfBirth = {static_cast<uint16_t>(Database()->GetGameDate().GetYear() - 25), 1, 1};
    ASSERT_EQ(pPlayer->GetAge(), 25);
    // Attributes are held in hundredths: 8450 counts as 84, which the fee takes as 84,000 before
    // age is added.
    pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION] = 8450;
    pPlayer->m_dwValue = 1000000;  // a human club may bid up to twice the value

    CPopupBosman& popup = m_bosman;
    popup.SetPlayer(pPlayer);
    ASSERT_TRUE(popup.Open());
    EXPECT_EQ(popup_look::ReadMoney(Edit(popup, CPopupBosman::ID_FEE)), 100000)
        << "84,000 at 25 makes 104,999, rounded down";
    Shoot(popup, "bosman.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    // The suggested 100,000 is well under the limit of 2,000,000, so no box may appear.
    EXPECT_EQ(RefusalShown(), -1);
    EXPECT_FALSE(popup.IsOnStack());
    const CBuyOfferDatabase* pOffer = Database()->GetBuyOffer(pPlayer->m_idPerson, m_pClub->m_wClubId);
    ASSERT_NE(pOffer, nullptr);

    // A bid the club cannot take (above twice the player's value) is
    // refused and told, and the popup stays.
    CPlayerDatabase* pCheap = nullptr;
    for (CPlayerDatabase* p : pOther->m_lstPlayers.Items<CPlayerDatabase>())
        if (p != pPlayer && p->m_byTransferState == 0) {
            pCheap = p;
            break;
        }
    ASSERT_NE(pCheap, nullptr);
    // The same age and reputation give the same opening fee of 100,000, but a value of 10,000
    // allows only 20,000, so the untouched suggestion is already too high.
    pCheap->m_DateOfBirth = pPlayer->m_DateOfBirth;
    pCheap->m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION] = 8450;
    pCheap->m_dwValue = 10000;
    popup.SetPlayer(pCheap);
    ASSERT_TRUE(popup.Open());
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(RefusalShown(), CDecisionPopup::MESSAGE_BID_REFUSED);
    EXPECT_TRUE(popup.IsOnStack());
    EXPECT_EQ(Database()->GetBuyOffer(pCheap->m_idPerson, m_pClub->m_wClubId), nullptr);
}

// Confirming leaves the player at his club in the same transfer state; the popup only keeps the
// agreed sum for whoever opened it.
TEST_F(DecisionPopups, SackingOnlyTakesThePayOffOffered)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->m_Contract.dwYearlyWage = 52000;
    pPlayer->m_Contract.dwEndDate = CDate(Database()->GetGameDate().GetValue(), 20 * 7).GetValue();
    CPopupSackPlayer& popup = m_sack;
    popup.SetPlayer(pPlayer);
    ASSERT_TRUE(popup.Open());
    EXPECT_EQ(Text(popup, CPopupSackPlayer::ID_WEEKS_LEFT), "20");
    // The suggestion is the full pay-off: 52,000 a year is 1,000 a week, times 20 weeks.
    EXPECT_EQ(popup_look::ReadMoney(Edit(popup, CPopupSackPlayer::ID_OFFERED)), 20000);
    Type(popup, CPopupSackPlayer::ID_OFFERED, "12,000");
    Shoot(popup, "sack_player.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(popup.IsOnStack());
    // The sum is still readable after the popup has closed.
    EXPECT_EQ(popup.GetOfferedPayOff(), 12000);
    EXPECT_EQ(pPlayer->m_pClub, m_pClub);
    EXPECT_EQ(pPlayer->m_byTransferState, 0);

    // A contract that ran out three weeks ago leaves nothing to pay off.
    pPlayer->m_Contract.dwEndDate = CDate(Database()->GetGameDate().GetValue(), -3 * 7).GetValue();
    ASSERT_TRUE(popup.Open());
    // An end date in the past counts as 0 weeks; three weeks below zero would otherwise make the
    // offer negative.
    EXPECT_EQ(Text(popup, CPopupSackPlayer::ID_WEEKS_LEFT), "0");
    EXPECT_EQ(popup_look::ReadMoney(Edit(popup, CPopupSackPlayer::ID_OFFERED)), 0);
    popup.OnClicked(CGamePopup::kCancelButtonID);
}

TEST_F(DecisionPopups, InsuranceCoversCostTheirShareOfTheValueAndReachTheMonthsBooks)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // The premiums keep fixed shares of the value and drop fractions. 100,000 is a twelfth of
    // 1,200,000, so 250 becomes 20.8 and is booked as 20, and 260 becomes 21.7 and so 21. The last
    // value is beyond the signed 32-bit range, so the sum has to be done in something wider.
    const struct {
        uint32_t dwValue;
        int32_t anPremiums[4];
    } cases[] = {
        {1200000, {250, 240, 260, 230}},
        {0, {0, 0, 0, 0}},
        {100000, {20, 20, 21, 19}},
        {4000000000u, {833333, 800000, 866666, 766666}},
    };
    for (const auto& c : cases) {
        pPlayer->m_dwValue = c.dwValue;
        for (int n = 0; n < CPopupInsurance::kCovers; ++n)
            EXPECT_EQ(pPlayer->GetInsurancePremium(n), c.anPremiums[n]) << c.dwValue << " cover " << n;
    }

    pPlayer->m_dwValue = 1200000;
    pPlayer->m_byContractClauses = 0x30;  // other clauses, no cover
    CPopupInsurance& popup = m_insurance;
    popup.SetPlayer(pPlayer);
    ASSERT_TRUE(popup.Open());
    for (int n = 0; n < CPopupInsurance::kCovers; ++n)
        popup.ToggleCover(n);
    // All four covers together: 250 + 240 + 260 + 230.
    EXPECT_EQ(popup.GetTotal(), 980);
    popup.OnClicked(CGamePopup::kCancelButtonID);
    EXPECT_EQ(pPlayer->m_byContractClauses, 0x30) << "cancel keeps his covers";

    ASSERT_TRUE(popup.Open());
    // The covers switched on before the cancel are gone, as opening reads them from the player
    // again.
    EXPECT_EQ(popup.GetTotal(), 0);
    // A click on a row's tick or cross changes that cover; elsewhere on the
    // row it only selects.
    const int nRowY = 70 + 16 + 8;
    // Three of the four clicks land on the mark and one, at 100, beside it. On, off and on again
    // leaves the cover on.
    for (int x : {250, 100, 250, 250}) {
        popup.OnLButtonDown(0, x, nRowY);
        popup.OnLButtonUp(0, x, nRowY);
    }
    // The covers are a bit set: the row clicked is cover 1, so its bit gives 2 and its premium
    // 240.
    EXPECT_EQ(popup.GetCovers(), 2u);
    EXPECT_EQ(popup.GetTotal(), 240);
    // Cover 1 goes off, 0 and 2 go on, and 3 goes on and off again, which leaves 250 + 260 = 510.
    popup.ToggleCover(1);
    popup.ToggleCover(0);
    popup.ToggleCover(2);
    popup.ToggleCover(3);
    popup.ToggleCover(3);
    EXPECT_EQ(popup.GetTotal(), 510);
    Shoot(popup, "insurance.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    // Covers 0 and 2 set bits 0 and 2, which is 0x05; the other clauses, 0x30, must survive beside
    // them.
    EXPECT_EQ(pPlayer->m_byContractClauses, 0x35);

    // Marks where the new bookings start, so that older transactions are not counted.
    const int nBefore = m_pHuman->GetTransactions().GetCount();
    CContractClauses(*m_pClub).PayContractClauses(*pPlayer);
    int32_t anBooked[4] = {};
    int n = 0;
    // n goes up for each transaction because n++ comes first in the condition. The categories 70
    // to 73 stand for covers 0 to 3, and the parameter names the player.
    for (const FINANCETRANSACTION* p : m_pHuman->GetTransactions().Items<FINANCETRANSACTION>())
        if (n++ >= nBefore && p->dwCategory >= 70 && p->dwCategory <= 73 && p->dwParameter == pPlayer->m_idPerson)
            anBooked[p->dwCategory - 70] += p->nExpense;
    // Only the two covers that were confirmed are charged, at the premiums the popup showed.
    EXPECT_EQ(anBooked[0], 250);
    EXPECT_EQ(anBooked[1], 0);
    EXPECT_EQ(anBooked[2], 260);
    EXPECT_EQ(anBooked[3], 0);
}

TEST_F(DecisionPopups, TheDiagnosticsListEveryAttributeAgainstTheRuleForHisAge)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    const CDate today = Database()->GetGameDate();
    CPopupDebugPlayer& popup = m_debug;
    popup.SetPlayer(pPlayer);
    // The rule takes years past 14, so these ages ask it for 0, its starting point, and for 13.
    for (int nAge : {14, 27}) {
        SCOPED_TRACE(nAge);
        pPlayer->m_DateOfBirth = {static_cast<uint16_t>(today.GetYear() - nAge), 1, 1};
        ASSERT_EQ(pPlayer->GetAge(), nAge);
        ASSERT_TRUE(popup.Open());
        auto* pList = dynamic_cast<CXListBox*>(popup.FindControl(CPopupDebugPlayer::ID_LIST));
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(pList->GetCount(), PLAYER_ATTRIBUTE_COUNT);
        for (int i = 0; i < PLAYER_ATTRIBUTE_COUNT; ++i) {
            // GetString is given no length, so the buffer has the list's own row size.
            char szText[LISTBOX_ROW_TEXT_SIZE];
            pList->GetString(i, szText);
            // A row is the name, the attribute in whole points and the rule's value, parted by
            // tabs. The division drops the hundredths, so 8450 would show as 84.
            const std::string expected = std::string(CPopupDebugPlayer::kAttributeNames[i]) + "\t" +
                                         std::to_string(pPlayer->m_awAttributes[i] / 100) + "\t" +
                                         std::to_string(pPlayer->GetAttributeForAge(i, nAge - 14, 0));
            EXPECT_EQ(szText, expected);
        }
        if (nAge == 27)
            Shoot(popup, "debug_player.png");
        popup.OnClicked(CGamePopup::kOkButtonID);
        EXPECT_FALSE(popup.IsOnStack());
    }
}

}  // namespace
