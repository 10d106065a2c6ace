// The player details popup over a game in play with a human at club 1: the
// actions each situation offers and what they do, the stepping through the
// list behind, and the four pages drawn from the world.
#include "../screens/CutCells.h"
#include "../screens/ScreenInPlay.h"
#include "PopupTabs.h"

#include "popups/CPopupInsurance.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/GamePopups.h"
#include "screens/CClientClubPlayers.h"
#include "screens/CClientTablesStaticsPlayers.h"
#include "shell/CTableText.h"
#include "shell/ScreenIDs.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/days/CWorkingFiles.h"
#include "world/markets/CMarketBook.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Details = CPopupPlayerDetails;

// Runs the one shared details popup over the squad screen and drives it by calling its handlers
// directly, as clicks and selections would. Tests pick a player with SquadPlayer or OtherPlayer,
// call Show, press buttons through OnClicked and settle any question with Answer. They then read
// the result from the controls and from the world's own records. An open popup refuses another
// Show, so a test closes it before it turns to a new player or wants a page built afresh.
class PlayerDetails : public ScreenInPlay {
protected:
    // The number of days is handed to ScreenInPlay; the history fixture further down passes 70
    // here to get a game with recorded weeks.
    explicit PlayerDetails(int nDays = 1) : ScreenInPlay(nDays) {}
    // The popups are made before the base starts the game. The squad screen comes last, as it
    // needs the running game, and its list is what the browse arrows step through.
    void SetUp() override
    {
        CreateGamePopups();
        ScreenInPlay::SetUp();
        OpenScreen(SCREEN_CLUB_PLAYERS);
    }
    // Popups are closed from the top down before the game ends, unless a test asked to end with
    // them open. Either way the stack must be empty afterwards, which is what -1 stands for.
    void TearDown() override
    {
        while (!m_bEndWithPopupsOpen && CXPopup::TopPopup())
            CXPopup::TopPopup()->Close();
        ScreenInPlay::TearDown();
        EXPECT_EQ(CXPopup::StackTop(), -1) << "the game's end leaves no popup on the stack";
    }
    Details& Popup() { return GetPlayerDetailsPopup(); }
    // Gives the n-th squad player, counted from 0, whose transfer state is 0. The count only drops
    // on such players: with states 0, 2, 0 an n of 1 gives the third. Null when there are too few.
    // The states are read at each call, so an earlier action can shift the numbering.
    CPlayerDatabase* SquadPlayer(int n = 0)
    {
        for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (p->m_byTransferState == 0 && n-- == 0)
                return p;
        return nullptr;
    }
    // Walks club IDs 1 to 399 and counts n down only on clubs that exist and aren't the human's
    // own. Null when they run out.
    CClubDatabase* OtherClub(int n = 0)
    {
        for (ID_CLUB id = 1; id < 400; ++id)
            if (CClubDatabase* pClub = Database()->GetClubFromID(id); pClub && pClub != m_pClub && n-- == 0)
                return pClub;
        return nullptr;
    }
    // Looks only at the first other club and gives null if nobody there has transfer state 0, so
    // callers check the result.
    CPlayerDatabase* OtherPlayer()
    {
        CClubDatabase* pOther = OtherClub();
        for (CPlayerDatabase* p : pOther->m_lstPlayers.Items<CPlayerDatabase>())
            if (p->m_byTransferState == 0)
                return p;
        return nullptr;
    }
    // Answers the open message box with a button (0 for Escape); answers its
    // message number, or -1 when none was open.
    static int Answer(uint32_t dwResult)
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        if (!pBox || !pBox->IsOnStack())
            return -1;
        // The message number is read while the box is still open, and the result is set before
        // Close so that it is in place when the box goes away.
        const int nItem = pBox->GetTextItem();
        pBox->m_dwResultID = dwResult;
        pBox->Close();
        return nItem;
    }
    // A control that is missing or no label reads as "(none)", which keeps it apart from a label
    // with empty text.
    std::string Text(uint32_t dwID)
    {
        auto* pLabel = dynamic_cast<CXStatic*>(Popup().FindControl(dwID));
        return pLabel ? pLabel->Text() : "(none)";
    }
    // A missing control counts as hidden, so a false answer doesn't tell the two apart.
    bool Visible(uint32_t dwID) { return Popup().FindControl(dwID) && Popup().FindControl(dwID)->m_bVisible; }
    // Gives each row's text in one string, with tabs between its columns. A missing list gives no
    // rows.
    std::vector<std::string> Rows(uint32_t dwID)
    {
        std::vector<std::string> rows;
        CXListBox* pList = Popup().List(dwID);
        for (int i = 0; pList && i < pList->GetCount(); ++i) {
            char szRow[512] = {};
            pList->GetString(i, szRow);
            rows.emplace_back(szRow);
        }
        return rows;
    }
    // Puts a bid straight into the market, past the checks of a real offer. The flags set how far
    // it has got and the countdown marks it as awaiting an answer. The caller gets the pointer to
    // follow what the popup does to it.
    CBuyOfferDatabase* AddBuyOffer(CPlayerDatabase* pPlayer, const CClubDatabase* pBidder, uint16_t wFlags)
    {
        auto* pOffer = new CBuyOfferDatabase;
        pOffer->SetOfferID(++m_dwNextOffer);
        pOffer->SetPlayerID(pPlayer->m_idPerson);
        pOffer->SetBiddingClubID(pBidder->GetID());
        pOffer->SetFlags(wFlags);
        pOffer->SetCountdown(CBuyOfferDatabase::COUNTDOWN_AWAITING_ANSWER);
        pOffer->SetValue100(500000);
        Database()->Markets().AddBuyOffer(pOffer);
        return pOffer;
    }
    // Updates the game first, so the picture shows the popup as the last action left it.
    void Shoot(const char* pszName)
    {
        m_game.Update();
        ScreenInPlay::Shoot(pszName);
    }
    // Answers the offer for his player with a button of the contract page
    // (the offer is the list's second row, under its heading), shooting the
    // page first when a name is given.
    void AnswerOffer(CPlayerDatabase* pPlayer, uint32_t dwButton, const char* pszShot)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // look at HasFatalFailure before they go on.
        ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_CONTRACT, true));
        Popup().List(Details::ID_OFFERS)->SetSelection(1);
        // The popup is told of the new selection by hand here, and it then shows the answer
        // buttons that belong to the chosen offer.
        Popup().OnSelChange(Details::ID_OFFERS);
        ASSERT_TRUE(Visible(dwButton));
        Popup().OnClicked(dwButton);
        if (pszShot)
            Shoot(pszShot);
        // Closed again so that the next call can show another player.
        Popup().Close();
    }
    // The other human's letters of a type about the player naming this club.
    int LettersFromThisClub(CSaveGame& other, uint16_t wType, const CPlayerDatabase* pPlayer) const
    {
        int nLetters = 0;
        // Each comparison is true or false and adds 1 or 0: type, player and club must all match
        // for a letter to count.
        for (const CNewsItem* p : other.GetNews().GetIncoming().Items<CNewsItem>())
            nLetters += p->GetType() == wType && p->GetSlot(NEWS_SLOT_PERSON) == pPlayer->m_idPerson &&
                        p->GetSlot(NEWS_SLOT_CLUB_B) == m_pClub->GetID();
        return nLetters;
    }
    // Raised before each use, so the first offer made here is number 900001.
    uint32_t m_dwNextOffer = 900000;
    // The game ends (the window closed) with the test's popups still open.
    bool m_bEndWithPopupsOpen = false;
};

TEST(PlayerDetailsOfferState, FlagsAndAnswersGiveTheStateText)
{
    // The club's and the player's answers are numbers with 0 for a yes, as the accepted bids
    // further down show. bBuy tells a purchase from a loan, and some flags count for a purchase
    // only: 1 | 2 | 8 | 128 with the player's answer 1 gives text 9 for a purchase but 5 for a
    // loan.
    struct Case {
        uint16_t wFlags;
        uint32_t dwClub, dwPlayer;
        bool bBuy;
        int nItem;
    } cases[] = {
        {0, 0, 0, true, 0},          {1, 0, 0, true, 1},          {1 | 2, 1, 0, true, 2},
        {1 | 2 | 64, 1, 0, true, 8}, {1 | 2 | 8, 0, 1, true, 5},  {1 | 2 | 8 | 128, 0, 1, true, 9},
        {1 | 2 | 8 | 128, 0, 1, false, 5}, {1 | 2 | 8, 0, 0, true, 6}, {1 | 2 | 8 | 16 | 32, 0, 0, true, 7},
        {1 | 2 | 8 | 16, 0, 0, false, 6},  {1 | 2 | 4, 0, 0, true, 3}, {1 | 2, 0, 0, true, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPopupPlayerDetails::OfferStateItem(c.wFlags, c.dwClub, c.dwPlayer, c.bBuy), c.nItem)
            << "flags " << c.wFlags;
}

TEST_F(PlayerDetails, AnOwnPlayerOffersTheClubsActionsOnTwoRowsAndEveryPageDraws)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // With the mark cleared the popup offers ID_NOT_FOR_SALE; a player who carries it gets
    // ID_FOR_SALE_AGAIN in its place.
    pPlayer->m_dwFlags &= ~PLAYER_FLAG_NOT_FOR_SALE;
    ASSERT_TRUE(Popup().Show(pPlayer, 0, true));
    const std::vector<uint32_t> expected = {Details::ID_SELL,      Details::ID_OFFER_ON_LOAN, Details::ID_TALK,
                                            Details::ID_INSURANCE, Details::ID_NOT_FOR_SALE,  Details::ID_FREE_TRANSFER};
    // The vectors are compared in order, so the place of each button is checked along with its
    // presence.
    EXPECT_EQ(Popup().GetActionButtons(), expected);
    // The sixth starts a second row 32 pixels above the first.
    CXControl* pFifth = Popup().FindControl(Details::ID_NOT_FOR_SALE);
    CXControl* pSixth = Popup().FindControl(Details::ID_FREE_TRANSFER);
    ASSERT_TRUE(pFifth && pSixth);
    // Y grows downwards, so the lower row has the larger top and the difference is plus 32. The
    // sixth button shares the left edge of the first, which shows that a row holds five.
    EXPECT_EQ(pFifth->m_nTop - pSixth->m_nTop, 32);
    EXPECT_EQ(pSixth->m_nLeft, Popup().FindControl(Details::ID_SELL)->m_nLeft);
    EXPECT_TRUE(pSixth->m_bVisible);
    EXPECT_FALSE(Visible(Details::ID_APPROACH_BUY));
    EXPECT_EQ(Text(Details::ID_AGE), std::to_string(pPlayer->GetAge()));
    EXPECT_EQ(Text(Details::ID_LISTING), GetTableTextOrEmpty(75, 0));
    // Nothing in the scripts holds for him yet: the scout and the trainer
    // each give his own word for any player, never the same sentence.
    const std::vector<std::string> scout = Rows(Details::ID_SCOUT_REPORT);
    const std::vector<std::string> trainer = Rows(Details::ID_TRAINER_REPORT);
    ASSERT_FALSE(scout.empty());
    ASSERT_FALSE(trainer.empty());
    // rfind with a start of 0 can only match at the very beginning, so a result of 0 means the
    // line starts with "* ".
    EXPECT_EQ(scout.front().rfind("* ", 0), 0u) << scout.front();
    EXPECT_EQ(trainer.front().rfind("* ", 0), 0u) << trainer.front();
    EXPECT_NE(scout, trainer);
    Shoot("details-general.png");
    // Page 0 was shown and pictured above. The tab IDs run on from ID_TAB_GENERAL, so adding the
    // page number gives the button to press.
    for (int nPage = 1; nPage < Details::PAGE_COUNT; ++nPage) {
        Popup().OnClicked(Details::ID_TAB_GENERAL + nPage);
        EXPECT_EQ(Popup().GetPage(), nPage);
        ExpectTabOpen(Popup(),
                      {Details::ID_TAB_GENERAL, Details::ID_TAB_GENERAL + 1, Details::ID_TAB_GENERAL + 2,
                       Details::ID_TAB_CONTRACT},
                      Details::ID_TAB_GENERAL + static_cast<uint32_t>(nPage));
        // Indexed by page; the empty first name only keeps the others in step.
        const char* names[] = {"", "details-skills.png", "details-history.png", "details-contract.png"};
        Shoot(names[nPage]);
    }
    // The print button works on the skills page only.
    auto* pPrint = dynamic_cast<CXButton*>(Popup().FindControl(CGamePopup::kPrintButtonID));
    ASSERT_NE(pPrint, nullptr);
    // The loop ended on the contract page, where the button must be disabled; going to the skills
    // page enables it.
    EXPECT_TRUE(pPrint->m_bDisabled);
    Popup().OnClicked(Details::ID_TAB_GENERAL + 1);
    EXPECT_FALSE(pPrint->m_bDisabled);

    // Own players show their true skills.
    int anValues[Details::kSkillLines];
    Popup().GetSkillValues(anValues);
    // Attributes are kept in hundredths and shown as whole points, the rest cut off: 4250 would
    // show as 42.
    EXPECT_EQ(anValues[0], pPlayer->m_awAttributes[0] / 100);
    EXPECT_EQ(anValues[6], pPlayer->m_awAttributes[7] / 100) << "pace stands before strength";
    auto* pToggle = dynamic_cast<CXButton*>(Popup().FindControl(Details::kToggleIDs[0]));
    ASSERT_NE(pToggle, nullptr);
    EXPECT_EQ(std::string(pToggle->Caption()), std::to_string(anValues[0]) + "%");
}

TEST_F(PlayerDetails, TheShortlistQuestionActsOnlyOnOk)
{
    CPlayerDatabase* pPlayer = OtherPlayer();
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_TRUE(Popup().Show(pPlayer, 0, true));
    const std::vector<uint32_t> expected = {Details::ID_SHORTLIST_ADD, Details::ID_APPROACH_BUY,
                                            Details::ID_APPROACH_LOAN};
    EXPECT_EQ(Popup().GetActionButtons(), expected);
    Shoot("details-other.png");
    Popup().OnClicked(Details::ID_SHORTLIST_ADD);
    // Answer gives back the message number, so this also checks that the right question was asked.
    EXPECT_EQ(Answer(0), Details::MESSAGE_ADD_TO_SHORTLIST);
    EXPECT_FALSE(m_pHuman->IsShortlisted(pPlayer->m_idPerson)) << "Escape changes nothing";
    Popup().OnClicked(Details::ID_SHORTLIST_ADD);
    EXPECT_EQ(Answer(CGamePopup::kOkButtonID), Details::MESSAGE_ADD_TO_SHORTLIST);
    EXPECT_TRUE(m_pHuman->IsShortlisted(pPlayer->m_idPerson));
    // The two shortlist buttons take each other's place as soon as the question is answered,
    // without a new Show.
    EXPECT_TRUE(Visible(Details::ID_SHORTLIST_REMOVE));
    EXPECT_FALSE(Visible(Details::ID_SHORTLIST_ADD));
    Popup().OnClicked(Details::ID_SHORTLIST_REMOVE);
    EXPECT_EQ(Answer(CGamePopup::kOkButtonID), Details::MESSAGE_REMOVE_FROM_SHORTLIST);
    EXPECT_FALSE(m_pHuman->IsShortlisted(pPlayer->m_idPerson));

    // Without a scout report his skills are unknown.
    Popup().OnClicked(Details::ID_TAB_GENERAL + 1);
    auto* pToggle = dynamic_cast<CXButton*>(Popup().FindControl(Details::kToggleIDs[3]));
    ASSERT_NE(pToggle, nullptr);
    EXPECT_EQ(std::string(pToggle->Caption()), "?%");
    ASSERT_NE(Popup().Graph(), nullptr);
    // The graph is still there for an unknown player, but its first series has no points.
    EXPECT_TRUE(Popup().Graph()->GetSeries(0).values.empty());
}

TEST_F(PlayerDetails, TheGameEndsCleanlyWithABidPopupOpenOverTheDetails)
{
    CPlayerDatabase* pPlayer = OtherPlayer();
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_TRUE(Popup().Show(pPlayer, 0, true));
    Popup().OnClicked(Details::ID_APPROACH_BUY);
    // StackTop is an index from 0, so 1 means two popups are open.
    ASSERT_EQ(CXPopup::StackTop(), 1) << "the bid popup stands over the details";
    EXPECT_NE(CXPopup::TopPopup(), &Popup());
    // The details free the bid popup they own: ending the game must not touch
    // it afterwards.
    m_bEndWithPopupsOpen = true;
}

// Escape with the pointer still on a browse arrow or the print button: the lit
// button is let go as the popup closes, with its face still there.
TEST_F(PlayerDetails, EscapeWithThePointerOnAFacedButtonClosesThePopupWhole)
{
    CPlayerDatabase* pPlayer = OtherPlayer();
    ASSERT_NE(pPlayer, nullptr);
    for (const uint32_t dwButton :
         {uint32_t{Details::ID_PREVIOUS}, uint32_t{Details::ID_NEXT}, CGamePopup::kPrintButtonID}) {
        SCOPED_TRACE(dwButton);
        // Show succeeds again on each turn only because Escape closed the popup on the turn
        // before.
        ASSERT_TRUE(Popup().Show(pPlayer, 0, true));
        const CXControl* pButton = Popup().FindControl(dwButton);
        ASSERT_NE(pButton, nullptr);
        // Four pixels inside the corner puts the pointer on the button, which lights it before the
        // key comes.
        Popup().OnMouseMove(0, pButton->m_nLeft + 4, pButton->m_nTop + 4);
        Popup().OnKeyUp(plat::VK_ESCAPE, 1, 0);
        EXPECT_FALSE(Popup().IsOnStack());
    }
}

TEST_F(PlayerDetails, ListingAndLoanActionsChangeTheWorldAndTheButtons)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_TRUE(Popup().Show(pPlayer, 3, true));
    Popup().OnClicked(Details::ID_OFFER_ON_LOAN);
    EXPECT_EQ(Answer(CGamePopup::kOkButtonID), Details::MESSAGE_OFFER_ON_LOAN);
    // State 2 is a player offered on loan. The state and the loan market entry have to come and go
    // together, so both are checked after each click.
    EXPECT_EQ(pPlayer->m_byTransferState, 2);
    EXPECT_NE(Database()->Markets().FindLoanMarketEntry(pPlayer->m_idPerson), nullptr);
    EXPECT_EQ(Popup().GetActionButtons().front(), Details::ID_OFF_LOAN_LIST);
    EXPECT_EQ(Text(Details::ID_CONTRACT_VALUE).empty(), false);
    Popup().OnClicked(Details::ID_OFF_LOAN_LIST);
    EXPECT_EQ(Answer(CGamePopup::kOkButtonID), Details::MESSAGE_TAKE_OFF_LIST);
    EXPECT_EQ(pPlayer->m_byTransferState, 0);
    EXPECT_EQ(Database()->Markets().FindLoanMarketEntry(pPlayer->m_idPerson), nullptr);

    // For sale again clears the mark at once.
    pPlayer->m_dwFlags |= PLAYER_FLAG_NOT_FOR_SALE;
    // The flag was changed behind the popup's back, so the page is set again to work its buttons
    // out anew.
    Popup().SetPage(Details::PAGE_GENERAL);
    ASSERT_TRUE(Visible(Details::ID_FOR_SALE_AGAIN));
    Popup().OnClicked(Details::ID_FOR_SALE_AGAIN);
    // This action asks no question, so no message box is answered here.
    EXPECT_EQ(pPlayer->m_dwFlags & PLAYER_FLAG_NOT_FOR_SALE, 0u);
    EXPECT_TRUE(Visible(Details::ID_NOT_FOR_SALE));

    // Each child action opens its popup over this one.
    for (uint32_t dwID : {Details::ID_SELL, Details::ID_INSURANCE, Details::ID_FREE_TRANSFER, Details::ID_TALK,
                          Details::ID_NOT_FOR_SALE}) {
        Popup().OnClicked(dwID);
        // ChildPopup takes the ID of the button that opens the popup. Comparing it with the top of
        // the stack shows that the right one came up.
        CXPopup* pChild = Popup().ChildPopup(dwID);
        ASSERT_NE(pChild, nullptr) << dwID;
        EXPECT_EQ(CXPopup::TopPopup(), pChild) << dwID;
        // Closing it puts the details back on top for the next action.
        pChild->Close();
    }
}

TEST_F(PlayerDetails, InsuranceShowsTheCoversAndTheirMonthlyPremium)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->m_dwValue = 1200000;
    // The low four bits hold the covers. They are cleared and bits 1 and 4 set, for covers 0 and
    // 2, while the upper clauses stay: 0xF3 would become 0xF5.
    pPlayer->m_byContractClauses = static_cast<uint8_t>((pPlayer->m_byContractClauses & ~0xF) | 1 | 4);
    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_CONTRACT, true));
    // The covers' premiums add up, here to 510 for a player worth 1200000.
    EXPECT_EQ(Popup().InsurancePremium(), 250 + 260);
    EXPECT_EQ(Text(Details::ID_INSURANCE_KINDS),
              std::string(GetTableTextOrEmpty(52, 0)) + ", " + GetTableTextOrEmpty(52, 2));
    // Taking a cover out in the insurance popup shows at once.
    Popup().OnClicked(Details::ID_INSURANCE);
    ASSERT_EQ(CXPopup::TopPopup(), Popup().Insurance());
    Popup().Insurance()->ToggleCover(1);
    // OK in the child popup puts the change into effect. The details then show 750 without being
    // opened again, so cover 1 adds 240.
    Popup().Insurance()->OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(Popup().InsurancePremium(), 250 + 240 + 260);
    EXPECT_EQ(Text(Details::ID_INSURANCE_KINDS).find(GetTableTextOrEmpty(52, 1)) != std::string::npos, true);
}

TEST_F(PlayerDetails, AcceptingOneBidAndConfirmingTurnsTheOthersDown)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    CBuyOfferDatabase* pFirst = AddBuyOffer(pPlayer, OtherClub(0), 1);
    CBuyOfferDatabase* pSecond = AddBuyOffer(pPlayer, OtherClub(1), 1);
    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_CONTRACT, true));
    // Row 0 is the player's present club and the bids follow, so selecting row 1 picks the first
    // bid.
    ASSERT_EQ(Rows(Details::ID_OFFERS).size(), 3u) << "his club's row and two bids";
    // Only his club's row chosen: his own contract, no answers to give.
    EXPECT_FALSE(Visible(Details::ID_ACCEPT_BUY));
    CXListBox* pOffers = Popup().List(Details::ID_OFFERS);
    pOffers->SetSelection(1);
    Popup().OnSelChange(Details::ID_OFFERS);
    EXPECT_TRUE(Visible(Details::ID_ACCEPT_BUY));
    EXPECT_TRUE(Visible(Details::ID_REJECT_BUY));
    Popup().OnClicked(Details::ID_ACCEPT_BUY);
    EXPECT_TRUE(pFirst->GetFlags() & BUYOFFER_ANSWERED);
    // An answer of 0 is a yes and 1 is a no, so a 0 only means something once the answered flag is
    // set.
    EXPECT_EQ(pFirst->GetClubAnswer(), 0);
    // The player agrees too: the seller confirms.
    pFirst->SetFlags(pFirst->GetFlags() | BUYOFFER_PLAYER_ANSWERED);
    pFirst->SetPlayerAnswer(0);
    pOffers->SetSelection(1);
    // The bid changed without the popup's knowledge, so the selection is announced again to bring
    // up the confirm button.
    Popup().OnSelChange(Details::ID_OFFERS);
    ASSERT_TRUE(Visible(Details::ID_CONFIRM_TRANSFER));
    Shoot("details-offers.png");
    Popup().OnClicked(Details::ID_CONFIRM_TRANSFER);
    EXPECT_EQ(Answer(CGamePopup::kOkButtonID), Details::MESSAGE_CONFIRM_TRANSFER);
    EXPECT_TRUE(pFirst->GetFlags() & BUYOFFER_SELLER_CONFIRMED);
    // Nobody answered the second bid by hand: confirming the first turns it down and sets its
    // countdown to 0.
    EXPECT_TRUE(pSecond->GetFlags() & BUYOFFER_ANSWERED);
    EXPECT_EQ(pSecond->GetClubAnswer(), 1);
    EXPECT_EQ(pSecond->GetCountdown(), 0);
}

// His own bid, accepted by the player's club and the contract he put taken
// by the player, waits for his word: the player's details offer the
// confirmation, and the move is made as he gives it.
TEST_F(PlayerDetails, HisOwnAgreedBidIsConfirmedOnThePlayersDetails)
{
    CDatabaseHandler& db = *Database();
    // Runs one waiting market event at once instead of letting days pass. The event is taken off
    // the country's list first and deleted here after it has run, so the list keeps no pointer to
    // it. The ASSERT leaves only the lambda, and the checks after each call show whether it did
    // its work.
    auto runEvent = [&](CCountryDatabase* pCountry, uint8_t byType, uint32_t dwID) {
        CEventsDatabase* pEvent = pCountry->FindEvent(byType, dwID);
        ASSERT_NE(pEvent, nullptr) << "event " << int(byType);
        pCountry->RemoveEvent(pEvent);
        EXPECT_TRUE(db.Markets().Negotiations().RunMarketEvent(pEvent));
        delete pEvent;
    };
    CPlayerDatabase* pPlayer = OtherPlayer();
    ASSERT_NE(pPlayer, nullptr);
    const ID_PLAYER id = pPlayer->m_idPerson;
    // Gives the buying club ample money, so that the bid and the raised contract don't fail for
    // want of it.
    m_pClub->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pPlayer->m_pClub).BuildAskingTerms(adwTerms, pPlayer);
    // Three times the asked instalment, and below three times the wage and signing-on fee, make
    // the offers generous enough for both the club and the player to agree.
    adwTerms[PLAYER_TERMS_INSTALMENT] *= 3;
    ASSERT_EQ(db.MakeBuyOfferToClub(pPlayer, m_pClub, static_cast<int32_t>(pPlayer->m_dwValue), adwTerms, 0, 0), 0);
    CBuyOfferDatabase* pOffer = db.GetBuyOffer(id, m_pClub->GetID());
    ASSERT_NE(pOffer, nullptr);
    // Kept apart from the offer because the bid is gone once the move is made, and the last checks
    // look it up by this number.
    const uint32_t dwOfferID = pOffer->GetOfferID();
    // Event 5 stands with the player's country under the player's ID, and running it gives the
    // club's answer. Event 7 below is found differently, with the buying club's country and under
    // the offer's ID.
    runEvent(pPlayer->m_pCountry, 5, id);
    ASSERT_EQ(pOffer->GetClubAnswer(), 0) << "the club accepts";
    PLAYERCONTRACT contract;
    pPlayer->GenerateContract(contract, m_pClub->m_pDivision, m_pClub, false);
    contract.dwYearlyWage *= 3;
    contract.dwSigningOnFee *= 3;
    ASSERT_EQ(db.MakeOfferToPlayer(id, m_pClub->GetID(), contract), 0);
    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_CONTRACT, true));
    EXPECT_FALSE(Visible(Details::ID_CONFIRM_TRANSFER)) << "the player has not answered";
    Popup().Close();
    runEvent(m_pClub->m_pCountry, 7, dwOfferID);
    runEvent(pPlayer->m_pCountry, 8, id);
    ASSERT_TRUE(pOffer->IsAgreed());
    const CDate yesterday(db.GetGameDate().GetValue(), -1);
    // Runs the daily transfer update for the day before, which must leave this bid alone: although
    // it is agreed, the human hasn't confirmed it and no event 14 may appear.
    db.DoTransferBuyEventsUpdate(yesterday);
    EXPECT_EQ(m_pClub->m_pCountry->FindEvent(14, dwOfferID), nullptr) << "nothing moves before he confirms";

    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_CONTRACT, true));
    ASSERT_TRUE(Visible(Details::ID_CONFIRM_TRANSFER));
    Shoot("details-confirm-purchase.png");
    Popup().OnClicked(Details::ID_CONFIRM_TRANSFER);
    Shoot("details-confirm-purchase-box.png");
    EXPECT_EQ(Answer(CGamePopup::kOkButtonID), Details::MESSAGE_CONFIRM_TRANSFER);
    // Both clubs' word given, the move is made at once and the bid is done.
    EXPECT_EQ(pPlayer->m_pClub, m_pClub);
    // Looked up by number, since the offer pointer may no longer be used here.
    EXPECT_EQ(db.Markets().FindBuyOfferByID(dwOfferID), nullptr);
    // No event 14 is left waiting either: his word moved the player directly and not through a
    // later date.
    EXPECT_EQ(m_pClub->m_pCountry->FindEvent(14, dwOfferID), nullptr);
    EXPECT_FALSE(Visible(Details::ID_CONFIRM_TRANSFER));
}

// Another human's bid for his player: his yes on the player's details is a
// letter to that human at once, who then has three weeks to put a contract
// to the player; his no is one with three weeks to raise the bid.
TEST_F(PlayerDetails, HisAnswerToAnotherHumansBidIsThatHumansLetter)
{
    CDatabaseHandler& db = *Database();
    CSaveGame* pBuyer = CSaveGame::CreateNewHuman(db, 1, "Bo Ferris", 7, 1);
    ASSERT_NE(pBuyer, nullptr);
    CClubDatabase* pBuyerClub = OtherClub();
    // The second human needs a club of his own before the bid, because the letters go to the human
    // in charge of the bidding club.
    pBuyer->TakeOverClub(pBuyerClub);
    pBuyerClub->m_nBankBalance = 50000000;
    struct Case {
        uint32_t dwButton;
        uint16_t wLetter;
        uint8_t byDeadline;
    };
    int nPlayer = 0;
    // The no comes first: letter 178 and deadline event 6, kept with the buyer's country. The yes
    // gives letter 177 and event 13, kept with the player's country.
    for (const Case& c : {Case{Details::ID_REJECT_BUY, 178, 6}, Case{Details::ID_ACCEPT_BUY, 177, 13}}) {
        SCOPED_TRACE(c.wLetter);
        // Each case takes the next player of the squad, so the answer to the first bid has no
        // bearing on the second.
        CPlayerDatabase* pPlayer = SquadPlayer(nPlayer++);
        ASSERT_NE(pPlayer, nullptr);
        uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
        adwTerms[PLAYER_TERMS_INSTALMENT] = 300000;
        // Two counts packed into one number, 1 in the lowest byte and 1 in the next: 1 + 256 =
        // 257.
        adwTerms[PLAYER_TERMS_COUNTS] = 1 | (1 << 8);
        ASSERT_EQ(db.MakeBuyOfferToClub(pPlayer, pBuyerClub, 300000, adwTerms, 0, 0), 0);
        CBuyOfferDatabase* pOffer = db.GetBuyOffer(pPlayer->m_idPerson, pBuyerClub->GetID());
        ASSERT_NE(pOffer, nullptr);
        AnswerOffer(pPlayer, c.dwButton, c.wLetter == 177 ? "details-answer-human-bid.png" : nullptr);
        if (HasFatalFailure())
            return;
        // Exactly one letter is expected, so a letter sent twice would fail as well as one not
        // sent.
        EXPECT_EQ(LettersFromThisClub(*pBuyer, c.wLetter, pPlayer), 1)
            << "the buyer hears the answer, naming the seller's club";
        CCountryDatabase* pCountry = c.byDeadline == 13 ? pPlayer->m_pCountry : pBuyerClub->m_pCountry;
        const CEventsDatabase* pDeadline = pCountry->FindEvent(c.byDeadline, pOffer->GetOfferID());
        ASSERT_NE(pDeadline, nullptr);
        // Both deadlines lie 21 days from today, although they are different events in different
        // places.
        EXPECT_EQ(pDeadline->GetDate().DaysBetween(db.GetGameDate()), 21);
    }
}

TEST_F(PlayerDetails, ALoanRequestAcceptedIsCarriedOutAWeekLater)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    auto* pLoan = new CLoanOfferDatabase;
    pLoan->SetOfferID(++m_dwNextOffer);
    pLoan->SetPlayerID(pPlayer->m_idPerson);
    pLoan->SetClubID(OtherClub()->GetID());
    pLoan->SetWord(0, Database()->GetGameDate().GetValue());
    pLoan->SetWord(1, 52000);
    // The length is in days, while the terms list shows weeks: 56 / 7 = 8, the figure looked for
    // in the first row below.
    pLoan->SetHalf(0, 56);
    pLoan->SetFlags(1);
    pLoan->SetByte(0, 1);
    Database()->Markets().AddLoanOffer(pLoan);
    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_CONTRACT, true));
    Popup().List(Details::ID_OFFERS)->SetSelection(1);
    Popup().OnSelChange(Details::ID_OFFERS);
    const std::vector<std::string> terms = Rows(Details::ID_TERMS);
    ASSERT_EQ(terms.size(), 4u) << "length, wage and the two cups";
    EXPECT_NE(terms[0].find("\t8"), std::string::npos) << terms[0];
    // The one row left is expected even for a loan, so the list isn't empty.
    ASSERT_EQ(Rows(Details::ID_CONTRACT).size(), 1u) << "a loan has no contract";
    ASSERT_TRUE(Visible(Details::ID_ACCEPT_LOAN));
    Popup().OnClicked(Details::ID_ACCEPT_LOAN);
    EXPECT_TRUE(pLoan->GetFlags() & LOANOFFER_ACCEPTED);
    // The move is kept with the player's country under the player's ID, not the offer's.
    const CEventsDatabase* pEvent = pPlayer->m_pCountry->FindEvent(18, pPlayer->m_idPerson);
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(pEvent->GetDate().DaysBetween(Database()->GetGameDate()), 7);
}

// His answer to another human's loan request for his player reaches that
// human by letter at once, naming his club: a no with three weeks to better
// the request, a yes with the player joining within a week.
TEST_F(PlayerDetails, HisAnswerToAnotherHumansLoanRequestIsThatHumansLetter)
{
    CDatabaseHandler& db = *Database();
    CSaveGame* pBorrower = CSaveGame::CreateNewHuman(db, 1, "Bo Ferris", 7, 1);
    ASSERT_NE(pBorrower, nullptr);
    CClubDatabase* pBorrowerClub = OtherClub();
    pBorrower->TakeOverClub(pBorrowerClub);
    struct Case {
        uint32_t dwButton;
        uint16_t wLetter;
    };
    int nPlayer = 0;
    for (const Case& c : {Case{Details::ID_REJECT_LOAN, 190}, Case{Details::ID_ACCEPT_LOAN, 192}}) {
        SCOPED_TRACE(c.wLetter);
        CPlayerDatabase* pPlayer = SquadPlayer(nPlayer++);
        ASSERT_NE(pPlayer, nullptr);
        // A return of 0 means that the request was made; only then can it be looked up by player
        // and club.
        ASSERT_EQ(db.MakeLoanOffer(pPlayer, 0, pBorrowerClub->GetID(), 28, 52000), 0);
        CLoanOfferDatabase* pOffer = db.GetLoanOffer(pPlayer->m_idPerson, pBorrowerClub->GetID());
        ASSERT_NE(pOffer, nullptr);
        AnswerOffer(pPlayer, c.dwButton, c.wLetter == 190 ? "details-answer-human-loan.png" : nullptr);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(LettersFromThisClub(*pBorrower, c.wLetter, pPlayer), 1)
            << "the borrower hears the answer, naming the lender's club";
        // After a no, the deadline is event 21 with the borrower's country, under the offer's ID.
        // After a yes, the move is event 18 with the player's country, under the player's ID.
        if (c.wLetter == 190) {
            const CEventsDatabase* pDeadline = pBorrowerClub->m_pCountry->FindEvent(21, pOffer->GetOfferID());
            ASSERT_NE(pDeadline, nullptr) << "his three weeks to better it";
            EXPECT_EQ(pDeadline->GetDate().DaysBetween(db.GetGameDate()), 21);
        } else {
            const CEventsDatabase* pMove = pPlayer->m_pCountry->FindEvent(18, pPlayer->m_idPerson);
            ASSERT_NE(pMove, nullptr);
            EXPECT_EQ(pMove->GetDate().DaysBetween(db.GetGameDate()), 7);
        }
    }
}

TEST_F(PlayerDetails, APendingMoveOrRetirementLeavesNoActions)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    auto* pHeld = new CBuyOfferDatabase;
    pHeld->SetPlayerID(pPlayer->m_idPerson);
    pHeld->SetBiddingClubID(OtherClub()->GetID());
    // The transfer is dated 30 days ahead, so it is still waiting when the popup opens and the
    // player's actions are all withheld.
    Database()->AddPendingTransfer(CDate(Database()->GetGameDate().GetValue(), 30).GetValue(), pHeld);
    ASSERT_TRUE(Popup().Show(pPlayer, 0, true));
    EXPECT_TRUE(Popup().GetActionButtons().empty());
    EXPECT_FALSE(Visible(Details::ID_SELL));
    Popup().Close();

    // A retired player shows only his general page, whichever was asked.
    CPlayerDatabase* pRetired = SquadPlayer(1);
    ASSERT_NE(pRetired, nullptr);
    // The ID is kept because retiring replaces the record: the old pointer is dropped and the
    // player fetched again by this number.
    const ID_PLAYER idRetired = pRetired->m_idPerson;
    pRetired->m_dwFlags |= PLAYER_FLAG_RETIRING;
    ASSERT_TRUE(Database()->Markets().RetirePlayer(pRetired));
    // His record now comes from the retired file.
    pRetired = Database()->GetPlayerFromID(idRetired);
    ASSERT_NE(pRetired, nullptr);
    ASSERT_TRUE(pRetired->IsRetired());
    // The history page is asked for, yet the general page's birth label must show and the career
    // list must not.
    ASSERT_TRUE(Popup().Show(pRetired, Details::PAGE_HISTORY, false));
    EXPECT_TRUE(Visible(Details::ID_BIRTH));
    EXPECT_FALSE(Visible(Details::ID_CAREER));
    // Text 6 of table 114 takes the place of a value for a retired player.
    EXPECT_EQ(Text(Details::ID_VALUE), GetTableTextOrEmpty(114, 6));
    EXPECT_TRUE(Popup().GetActionButtons().empty());
    // Opened without browsing, the arrows stay disabled.
    auto* pNext = dynamic_cast<CXButton*>(Popup().FindControl(Details::ID_NEXT));
    ASSERT_NE(pNext, nullptr);
    EXPECT_TRUE(pNext->m_bDisabled);
}

TEST_F(PlayerDetails, TheArrowsStepThroughTheListBehind)
{
    auto* pScreen = dynamic_cast<CClientClubPlayers*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    // Noted before the popup opens, so that the step forward and the step back can both be
    // measured against it.
    const uint32_t idFirst = pScreen->GetCurrentListPlayer();
    ASSERT_NE(idFirst, 0u);
    // A double click on the row opens him.
    pScreen->OnDoubleClicked(CClientClubPlayers::ID_LIST);
    ASSERT_EQ(CXPopup::TopPopup(), &Popup());
    ASSERT_EQ(Popup().GetPlayer()->m_idPerson, idFirst);
    Popup().OnClicked(Details::ID_TAB_GENERAL + 2);
    Popup().OnClicked(Details::ID_NEXT);
    EXPECT_NE(Popup().GetPlayer()->m_idPerson, idFirst);
    // The list on the screen behind moves along with the popup, so both must name the same player
    // after a step.
    EXPECT_EQ(Popup().GetPlayer()->m_idPerson, pScreen->GetCurrentListPlayer());
    EXPECT_EQ(Popup().GetPage(), Details::PAGE_HISTORY) << "the page stays";
    Popup().OnClicked(Details::ID_PREVIOUS);
    EXPECT_EQ(Popup().GetPlayer()->m_idPerson, idFirst);
}

TEST_F(PlayerDetails, APlayerLentOutCanOnlyBeCalledBack)
{
    CPlayerDatabase* pPlayer = nullptr;
    CClubDatabase* pBorrower = OtherClub();
    // Not everyone can be lent, so players are tried in turn until TransferPlayerLoan answers 0
    // for success; the walk stops there.
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState == 0 && Database()->TransferPlayerLoan(p, pBorrower->GetID(), true, 60) == 0) {
            pPlayer = p;
            break;
        }
    ASSERT_NE(pPlayer, nullptr) << "no player could go out on loan";
    ASSERT_TRUE(Popup().Show(pPlayer, 0, true));
    EXPECT_EQ(Popup().GetActionButtons(), std::vector<uint32_t>{Details::ID_RECALL});
    // Show refuses while the popup is open and answers false, and the player on display stays.
    EXPECT_FALSE(Popup().Show(SquadPlayer(), 0, true)) << "an open popup keeps its player";
    EXPECT_EQ(Popup().GetPlayer(), pPlayer);
    Popup().OnClicked(Details::ID_RECALL);
    EXPECT_EQ(Answer(0), Details::MESSAGE_RECALL);
    // Event 26 holds the day the loan ends. It was made for 60 days and must still be 60 days away
    // after Escape.
    EXPECT_EQ(pPlayer->m_pCountry->FindEvent(26, pPlayer->m_idPerson)->GetDate().DaysBetween(Database()->GetGameDate()),
              60) << "Escape leaves the loan as it was";
    Popup().OnClicked(Details::ID_RECALL);
    EXPECT_EQ(Answer(CGamePopup::kOkButtonID), Details::MESSAGE_RECALL);
    const CEventsDatabase* pReturn = pPlayer->m_pCountry->FindEvent(26, pPlayer->m_idPerson);
    ASSERT_NE(pReturn, nullptr);
    // Calling him back moves the return to today and doesn't bring him home by itself; that
    // happens when the day is processed below.
    EXPECT_EQ(pReturn->GetDate(), Database()->GetGameDate());
    EXPECT_TRUE(Popup().GetActionButtons().empty()) << "no loan time left to call back";
    Popup().Close();
    // The popup is closed before the day is processed, as the player it shows changes during it.
    Database()->ProcessDay();
    EXPECT_EQ(pPlayer->m_byTransferState, 0) << "the day's processing brings him back";
}

TEST_F(PlayerDetails, TheStatisticsTableOpensItsRowsPlayer)
{
    OpenScreen(SCREEN_TABLES_PLAYERS);
    auto* pScreen = dynamic_cast<CClientTablesStaticsPlayers*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    CXListBox* pList = dynamic_cast<CXListBox*>(pScreen->FindControl(CClientTablesStaticsPlayers::ID_LIST));
    ASSERT_TRUE(pList && pList->GetCount() > 1);
    pList->SetSelection(1);
    pScreen->OnDoubleClicked(CClientTablesStaticsPlayers::ID_LIST);
    ASSERT_EQ(CXPopup::TopPopup(), &Popup());
    // The rows carry the person's ID as item data, so the popup's player can be checked against
    // the row that was clicked.
    EXPECT_EQ(Popup().GetPlayer()->m_idPerson, pList->GetItemData(1));
    Popup().OnClicked(Details::ID_NEXT);
    // The arrow follows this table's order here, one row down from the selected one, and not the
    // squad list's.
    EXPECT_EQ(Popup().GetPlayer()->m_idPerson, pList->GetItemData(2));
}

TEST_F(PlayerDetails, TheCareerListSumsTheFilteredCompetitions)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // One season at a club that no longer exists.
    auto* pEntry = new PLAYERCAREERENTRY;
    pEntry->bySeason = 1;
    pEntry->wClubId = 60000;
    // Each competition gets its own power of two, so the sum tells which ones were counted: 7 can
    // only be 1 + 2 + 4, competitions 0 to 2.
    for (int k = 0; k < PLAYER_CAREER_COMPETITIONS; ++k)
        pEntry->aMatchInformation[k].abyFields[MATCH_INFORMATION_STARTS] = static_cast<uint8_t>(1 << k);
    pPlayer->m_Career.AddTail(pEntry);
    // Called after each entry put on the career list, before the popup reads it.
    pPlayer->SyncCurrentCareerEntry();
    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_HISTORY, true));
    const std::vector<std::string> rows = Rows(Details::ID_CAREER);
    ASSERT_FALSE(rows.empty());
    // Season 1 reads as 2000 / 2001, the missing club gets text 6 of table 114, and the starts
    // come to 7. Only the beginning of the row is compared, so the figures after it are left open.
    const std::string expected = std::string("2000 / 2001\t") + GetTableTextOrEmpty(114, 6) + "\t 7 ( 0)";
    EXPECT_EQ(rows.back().rfind(expected, 0), 0u) << rows.back() << ": competitions 0 to 2 are summed at first";

    // A season at his own club is shown whole, its name and every figure.
    Popup().Close();
    // A copy with the same figures, in which only the club differs. It is a separate object, so
    // the list holds two entries.
    auto* pOwn = new PLAYERCAREERENTRY(*pEntry);
    pOwn->wClubId = pPlayer->m_pClub->GetID();
    pPlayer->m_Career.AddTail(pOwn);
    pPlayer->SyncCurrentCareerEntry();
    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_HISTORY, true));
    const auto* pList = dynamic_cast<const CXListBox*>(Popup().FindControl(Details::ID_CAREER));
    ASSERT_NE(pList, nullptr);
    // CutCells names the cells whose text doesn't fit, and each one is reported as a failure of
    // its own.
    for (const std::string& cut : CutCells(*pList))
        ADD_FAILURE() << cut;
}

// Ten weeks into the season the players have a history to draw.
class PlayerDetailsWithHistory : public PlayerDetails {
protected:
    // Only the length of the game differs from the base fixture; all the helpers work as before.
    PlayerDetailsWithHistory() : PlayerDetails(70) {}
};

TEST_F(PlayerDetailsWithHistory, TheGraphShowsTheRecordedWeeksBeforeThisOne)
{
    CPlayerDatabase* pPlayer = SquadPlayer();
    ASSERT_NE(pPlayer, nullptr);
    uint8_t abyHeader[2] = {};
    ASSERT_TRUE(Database()->WorkingFiles().ReadPlayerHistory(pPlayer->GetHistoryHeaderOffset(), abyHeader, 2));
    // The first recorded week stands in two bytes, low byte first: 5 and 1 would make 5 + 256 =
    // 261.
    const int nFirstWeek = abyHeader[0] | abyHeader[1] << 8;
    ASSERT_GT(nFirstWeek, 0);
    const int nCurrentWeek = CDatabaseHandler::GetWeekNumber(Database()->GetGameDate());
    ASSERT_TRUE(Popup().Show(pPlayer, Details::PAGE_SKILLS, true));
    const CXGraph* pGraph = Popup().Graph();
    ASSERT_NE(pGraph, nullptr);
    // The weeks after the first recorded one up to the one before this.
    const size_t nWeeks = static_cast<size_t>(std::max(0, nCurrentWeek - nFirstWeek - 1));
    ASSERT_GT(nWeeks, 2u);
    for (int i = 0; i < Details::kSkillLines; ++i)
        EXPECT_EQ(pGraph->GetSeries(i).values.size(), nWeeks) << "line " << i;
    uint8_t abyRecord[10] = {};
    // The week after the first recorded one is the graph's first point, so its record is read to
    // compare with.
    ASSERT_TRUE(
        Database()->WorkingFiles().ReadPlayerHistory(pPlayer->GetHistoryRecordOffset(nFirstWeek + 1), abyRecord, 10));
    EXPECT_EQ(pGraph->GetSeries(6).values.front(), abyRecord[6]) << "own players' weeks stand as recorded";
    // The month of the window's first week is named at its first place.
    ASSERT_FALSE(pGraph->GetItemLabels().empty());
    EXPECT_EQ(pGraph->GetItemLabels().front().nIndex, 0);
    Shoot("details-skills-history.png");

    // Another club's player without a report has no weeks at all.
    CPlayerDatabase* pOther = OtherPlayer();
    ASSERT_NE(pOther, nullptr);
    Popup().Close();
    ASSERT_TRUE(Popup().Show(pOther, Details::PAGE_SKILLS, true));
    EXPECT_TRUE(Popup().Graph()->GetSeries(0).values.empty());
    int anValues[Details::kSkillLines];
    Popup().GetSkillValues(anValues);
    // GetSkillValues gives 0 for a skill the human doesn't know, so 0 here is no real rating.
    EXPECT_EQ(anValues[0], 0);
}

}  // namespace
