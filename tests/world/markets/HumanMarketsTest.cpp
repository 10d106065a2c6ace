// The human manager's side of the markets: his ended offers and their
// reports, the answers he gave carried out, his offers that lapse when he
// leaves them unanswered, and staff offers closed when another human hires.
#include "../humans/HumanWorld.h"

#include <algorithm>
#include <array>
#include <vector>

#include "../money/ClubBooks.h"
#include "MarketEvents.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CStaffDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CNoticeList.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"

namespace humans_test {
namespace {

class HumanMarkets : public HumanWorld {
protected:
    // A computer club of the human's division and one of its players.
    CClubDatabase* OtherClub()
    {
        for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByID.Items<CClubDatabase>())
            if (pClub != m_pClub)
                return pClub;
        return nullptr;
    }
    // A computer club of another division of his country, with which loans
    // may be made.
    CClubDatabase* ClubOfAnotherDivision()
    {
        for (CDivisionDatabase* pDivision : m_pClub->m_pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (pDivision != m_pClub->m_pDivision && pDivision->GetClubCount() > 0)
                return static_cast<CClubDatabase*>(pDivision->m_lstClubsByID.GetHead()->pData);
        return nullptr;
    }
    void RunEvent(CCountryDatabase* pCountry, uint8_t byType, uint32_t dwID)
    {
        RunPendingMarketEvent(H(), pCountry, byType, dwID);
    }
    // The day's two market steps, as the day advance runs them.
    void MarketDay()
    {
        const CDate yesterday(H().GetGameDate().GetValue(), -1);
        H().DoTransferBuyEventsUpdate(yesterday);
        H().DoTransferLoanEventsUpdate(yesterday);
    }
    // The player weighs the contract put to him and agrees; a human seller
    // confirms the sale as his screen records it; the move is made.
    void PlayerAgreesAndMoves(CPlayerDatabase* pPlayer, CBuyOfferDatabase* pOffer, CClubDatabase* pBuyer,
                              bool bSellerConfirms = false)
    {
        const uint32_t dwOfferID = pOffer->GetOfferID();
        RunEvent(pPlayer->m_pCountry, 8, pPlayer->m_idPerson);
        EXPECT_NE(pOffer->GetFlags() & BUYOFFER_PLAYER_ANSWERED, 0);
        EXPECT_EQ(pOffer->GetPlayerAnswer(), 0);
        if (bSellerConfirms) {
            MarketDay();
            EXPECT_EQ(pBuyer->m_pCountry->FindEvent(14, dwOfferID), nullptr) << "the sale waits for his word";
            EXPECT_EQ(pPlayer->m_pClub, m_pClub);
            pOffer->SetFlags(pOffer->GetFlags() | BUYOFFER_SELLER_CONFIRMED);
            MarketDay();
            const CEventsDatabase* pMove = pBuyer->m_pCountry->FindEvent(14, dwOfferID);
            ASSERT_NE(pMove, nullptr) << "confirmed, the move is made a week later";
            EXPECT_EQ(pMove->GetDate().GetValue(), CDate(H().GetGameDate().GetValue(), 7).GetValue());
        }
        RunEvent(pBuyer->m_pCountry, 14, dwOfferID);
        EXPECT_EQ(pPlayer->m_pClub, pBuyer);
        EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr);
    }
    // A bid of nTotal, paid at once, for the player: the human's, or another
    // club's.
    CBuyOfferDatabase* Bid(CPlayerDatabase* pPlayer, int32_t nTotal, CClubDatabase* pBidder = nullptr)
    {
        if (!pBidder)
            pBidder = m_pClub;
        pBidder->m_nBankBalance = 50000000;
        uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
        adwTerms[6] = static_cast<uint32_t>(nTotal);
        adwTerms[8] = 1 | (1 << 8);
        if (H().MakeBuyOfferToClub(pPlayer, pBidder, nTotal, adwTerms, 0, 0) != 0)
            return nullptr;
        return H().GetBuyOffer(pPlayer->m_idPerson, pBidder->GetID());
    }
    // His bid for the player, at the player's value but on terms worth
    // three times what the club asks, which the club accepts.
    CBuyOfferDatabase* AcceptedBid(CPlayerDatabase* pPlayer)
    {
        m_pClub->m_nBankBalance = 50000000;
        uint32_t adwTerms[CBuyOfferDatabase::TERMS];
        CClubTransferDesk(*pPlayer->m_pClub).BuildAskingTerms(adwTerms, pPlayer);
        adwTerms[PLAYER_TERMS_INSTALMENT] *= 3;
        if (H().MakeBuyOfferToClub(pPlayer, m_pClub, static_cast<int32_t>(pPlayer->m_dwValue), adwTerms, 0, 0) != 0)
            return nullptr;
        CBuyOfferDatabase* pOffer = H().GetBuyOffer(pPlayer->m_idPerson, m_pClub->GetID());
        RunEvent(pPlayer->m_pCountry, 5, pPlayer->m_idPerson);
        EXPECT_NE(pOffer->GetFlags() & BUYOFFER_ANSWERED, 0);
        EXPECT_EQ(pOffer->GetClubAnswer(), 0) << "the club accepts";
        return pOffer;
    }
    // A contract the player takes from his club.
    PLAYERCONTRACT GoodContract(CPlayerDatabase* pPlayer)
    {
        PLAYERCONTRACT good;
        pPlayer->GenerateContract(good, m_pClub->m_pDivision, m_pClub, false);
        good.dwYearlyWage *= 3;
        good.dwSigningOnFee *= 3;
        return good;
    }
    // Event nType for the offer is dated three weeks from today.
    void ExpectDeadline(CCountryDatabase* pCountry, uint8_t byType, uint32_t dwOfferID)
    {
        const CEventsDatabase* pEvent = pCountry->FindEvent(byType, dwOfferID);
        ASSERT_NE(pEvent, nullptr) << "event " << int(byType);
        EXPECT_EQ(pEvent->GetDate().GetValue(), CDate(H().GetGameDate().GetValue(), 21).GetValue());
    }
    bool IsEndedBuyOffer(uint32_t dwOfferID) const
    {
        return m_pHuman->GetEndedBuyOffers().FindItem<CBuyOfferDatabase>(
                   [&](const CBuyOfferDatabase* p) { return p->GetOfferID() == dwOfferID; }) != nullptr;
    }
    int CountNews(uint16_t wType, ID_PLAYER idPlayer) const { return CountNewsOf(m_pHuman, wType, idPlayer); }
    static int CountNewsOf(CSaveGame* pHuman, uint16_t wType, ID_PLAYER idPlayer)
    {
        int n = 0;
        for (const CNewsItem* p : pHuman->GetNews().GetIncoming().Items<CNewsItem>())
            n += p->GetType() == wType && p->GetSlot(NEWS_SLOT_PERSON) == idPlayer;
        return n;
    }
    // The last letter of the type about the player, or null.
    static const CNewsItem* LastNewsOf(CSaveGame* pHuman, uint16_t wType, ID_PLAYER idPlayer)
    {
        const CNewsItem* pFound = nullptr;
        for (const CNewsItem* p : pHuman->GetNews().GetIncoming().Items<CNewsItem>())
            if (p->GetType() == wType && p->GetSlot(NEWS_SLOT_PERSON) == idPlayer)
                pFound = p;
        return pFound;
    }
    // A player the club would lend on good enough terms: not far above its
    // squad, and on a wage. nSkip passes over as many such players first.
    static CPlayerDatabase* LendablePlayer(CClubDatabase* pLender, int nSkip = 0)
    {
        for (CPlayerDatabase* p : pLender->m_lstPlayers.Items<CPlayerDatabase>())
            if (p->m_byRating * 100 <= 3 * pLender->m_byAverageRating * 40 && p->m_Contract.dwYearlyWage >= 52000 &&
                p->m_byTransferState == 0 && nSkip-- == 0)
                return p;
        return nullptr;
    }
    // The yearly wage share to offer for a four-week loan of the player that
    // comes to nPercent of what his club asks for it.
    static uint32_t LoanWageAt(CClubDatabase* pLender, CPlayerDatabase* pPlayer, int nPercent)
    {
        const int64_t nWeeks = 4;
        const int64_t nFigure = static_cast<int64_t>(pPlayer->m_Contract.dwYearlyWage) / 52 * nWeeks *
                                CClubTransferDesk(*pLender).GetLoanAcceptancePercent(pPlayer, nullptr) / 100;
        const int64_t nWeekly = (nFigure * nPercent / 100 + nWeeks - 1) / nWeeks;
        return static_cast<uint32_t>(std::max<int64_t>(1, nWeekly) * 52);
    }
    // His four-week loan request for the player, answered by the player's
    // club the next day as the request's event has it.
    CLoanOfferDatabase* AnsweredLoanRequest(CPlayerDatabase* pPlayer, uint32_t dwWage)
    {
        if (H().MakeLoanOffer(pPlayer, 0, m_pClub->GetID(), 28, dwWage) != 0)
            return nullptr;
        CLoanOfferDatabase* pOffer = H().GetLoanOffer(pPlayer->m_idPerson, m_pClub->GetID());
        if (!pOffer)
            return nullptr;
        const CEventsDatabase* pAnswer = m_pClub->m_pCountry->FindEvent(15, pOffer->GetOfferID());
        EXPECT_NE(pAnswer, nullptr) << "the club answers";
        if (pAnswer) {
            EXPECT_EQ(pAnswer->GetDate().GetValue(), CDate(H().GetGameDate().GetValue(), 1).GetValue());
        }
        RunEvent(m_pClub->m_pCountry, 15, pOffer->GetOfferID());
        return pOffer;
    }
    bool IsEndedLoanOffer(uint32_t dwOfferID) const
    {
        return m_pHuman->GetEndedLoanOffers().FindItem<CLoanOfferDatabase>(
                   [&](const CLoanOfferDatabase* p) { return p->GetOfferID() == dwOfferID; }) != nullptr;
    }
    // A second human, at the computer club OtherClub() was.
    CSaveGame* SecondHuman()
    {
        CClubDatabase* pClub = OtherClub();
        CSaveGame* pSecond = CSaveGame::CreateNewHuman(H(), 1, "Bea Marsh", 3, 1);
        if (pSecond)
            pSecond->TakeOverClub(pClub);
        return pSecond;
    }
};

// A computer club draws a contract at its own pay, which rises with the money
// it holds and falls with its debt; a human's club pays the going wage
// however rich.
TEST_F(HumanMarkets, AComputerClubPaysWhatItsMeansAllowAndAHumansClubTheGoingWage)
{
    CClubDatabase* pComputer = OtherClub();
    ASSERT_NE(pComputer, nullptr);
    CPlayerDatabase* pPlayer = pComputer->m_lstPlayers.IsEmpty()
                                   ? nullptr
                                   : static_cast<CPlayerDatabase*>(pComputer->m_lstPlayers.GetHead()->pData);
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->m_dwValue = 2000000;
    const uint32_t dwGoing = CPlayerDatabase::ContractWageForValue(pPlayer->m_dwValue);
    ASSERT_GT(dwGoing, 0u);
    int nLastPercent = 0;
    for (const int32_t nBalance : {-50000000, -1000000, 0, 4800000, 20000000, 50000000, 500000000}) {
        pComputer->m_nBankBalance = nBalance;
        m_pClub->m_nBankBalance = nBalance;
        const int nPercent = CPlayerDatabase::ClubPayPercent(pComputer);
        EXPECT_GE(nPercent, nLastPercent) << nBalance;
        nLastPercent = nPercent;
        EXPECT_EQ(CPlayerDatabase::ClubPayPercent(m_pClub), 100) << nBalance;
        PLAYERCONTRACT contract;
        pPlayer->GenerateContract(contract, pComputer->m_pDivision, pComputer, false);
        EXPECT_EQ(contract.dwYearlyWage, static_cast<uint32_t>(CDatabaseHandler::RoundMoneyValue(
                                             static_cast<int32_t>(int64_t{dwGoing} * nPercent / 100))))
            << nBalance;
        pPlayer->GenerateContract(contract, m_pClub->m_pDivision, m_pClub, false);
        EXPECT_EQ(contract.dwYearlyWage, dwGoing) << nBalance;
    }
    pComputer->m_nBankBalance = -50000000;
    EXPECT_LT(CPlayerDatabase::ClubPayPercent(pComputer), 100) << "a club deep in debt pays below the going wage";
    pComputer->m_nBankBalance = 500000000;
    EXPECT_GT(CPlayerDatabase::ClubPayPercent(pComputer), 100) << "a rich club pays above it";
}

TEST_F(HumanMarkets, AnEndedBidIsKeptWithAReportThatAgesOutAfterTwoWeeks)
{
    CPlayerDatabase* pPlayer = FirstPlayer(OtherClub());
    CBuyOfferDatabase* pOffer = Bid(pPlayer, 1);
    ASSERT_NE(pOffer, nullptr);
    const uint32_t dwOfferID = pOffer->GetOfferID();
    RunEvent(pPlayer->m_pCountry, 5, pPlayer->m_idPerson);  // a bid of 1 is refused
    RunEvent(m_pClub->m_pCountry, 6, dwOfferID);              // and not raised in time
    const CDate today = H().GetGameDate();
    H().DoTransferBuyEventsUpdate(today);

    EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr) << "the ended bid leaves the market";
    ASSERT_EQ(m_pHuman->GetEndedBuyOffers().GetCount(), 1);
    EXPECT_EQ(static_cast<CBuyOfferDatabase*>(m_pHuman->GetEndedBuyOffers().GetHead()->pData)->GetOfferID(),
              dwOfferID);
    ASSERT_EQ(m_pHuman->GetTransferOfferReports().GetCount(), 1);
    const auto* pReport = static_cast<const uint8_t*>(m_pHuman->GetTransferOfferReports().GetHead()->pData);
    EXPECT_EQ(CEndedOfferReports::GetTransferReportAge(pReport), 0);

    H().DoTransferBuyEventsUpdate(CDate(today.GetValue(), -14));
    ASSERT_EQ(m_pHuman->GetTransferOfferReports().GetCount(), 1);
    EXPECT_EQ(CEndedOfferReports::GetTransferReportAge(pReport), 14);
    H().DoTransferBuyEventsUpdate(CDate(today.GetValue(), -1));
    EXPECT_TRUE(m_pHuman->GetTransferOfferReports().IsEmpty()) << "older than two weeks";
    EXPECT_TRUE(m_pHuman->GetEndedBuyOffers().IsEmpty());

    // An ended loan offer of his club goes the same way.
    CClubDatabase* pLender = ClubOfAnotherDivision();
    ASSERT_NE(pLender, nullptr);
    CPlayerDatabase* pLoaned = FirstPlayer(pLender);
    ASSERT_EQ(H().MakeLoanOffer(pLoaned, 0, m_pClub->GetID(), 28, 1), 0);
    CLoanOfferDatabase* pLoanOffer = H().GetLoanOffer(pLoaned->m_idPerson, m_pClub->GetID());
    ASSERT_NE(pLoanOffer, nullptr);
    pLoanOffer->SetByte(0, 0);  // ended
    H().DoTransferBuyEventsUpdate(today);
    EXPECT_EQ(H().GetLoanOffer(pLoaned->m_idPerson, m_pClub->GetID()), nullptr);
    EXPECT_EQ(m_pHuman->GetEndedLoanOffers().GetCount(), 1);
    ASSERT_EQ(m_pHuman->GetLoanOfferReports().GetCount(), 1);
    EXPECT_EQ(CEndedOfferReports::GetLoanReportAge(
                  static_cast<const uint8_t*>(m_pHuman->GetLoanOfferReports().GetHead()->pData)),
              0)
        << "a report is 0 days old on the day its offer ends";
    // The day's first market step ages both kinds of report.
    H().DoTransferBuyEventsUpdate(CDate(today.GetValue(), -15));
    EXPECT_TRUE(m_pHuman->GetLoanOfferReports().IsEmpty());
    EXPECT_TRUE(m_pHuman->GetEndedLoanOffers().IsEmpty());
}

TEST_F(HumanMarkets, TheAnswersHeGaveToBidsForHisListedPlayerAreCarriedOut)
{
    CPlayerDatabase* pPlayer = FirstPlayer(m_pClub);
    CClubDatabase* pAccepted = OtherClub();
    CClubDatabase* pRefused = nullptr;
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByID.Items<CClubDatabase>())
        if (pClub != m_pClub && pClub != pAccepted && !pRefused)
            pRefused = pClub;
    ASSERT_NE(pRefused, nullptr);
    ASSERT_EQ(H().AddPlayerToListMarket(pPlayer, 100000, PLAYER_TRANSFER_LISTED, 30), 0);
    uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
    for (CClubDatabase* pBidder : {pAccepted, pRefused}) {
        pBidder->m_nBankBalance = 50000000;
        ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBidder, 100000, adwTerms, 0, 0), 0);
    }
    CBuyOfferDatabase* pYes = H().GetBuyOffer(pPlayer->m_idPerson, pAccepted->GetID());
    CBuyOfferDatabase* pNo = H().GetBuyOffer(pPlayer->m_idPerson, pRefused->GetID());
    // The club's answer falls due, but the computer does not answer for him.
    RunEvent(pPlayer->m_pCountry, 5, pPlayer->m_idPerson);
    for (const CBuyOfferDatabase* pOffer : {pYes, pNo})
        EXPECT_EQ(pOffer->GetFlags() & 0x02, 0) << "a bid for his player waits for his answer";
    // What his transfer screens leave: answered, with no refusal or one.
    pYes->SetFlags(static_cast<uint16_t>(pYes->GetFlags() | 0x02));
    pNo->SetFlags(static_cast<uint16_t>(pNo->GetFlags() | 0x02));
    pNo->SetByte(0, 1);
    RunEvent(pPlayer->m_pCountry, 4, pPlayer->m_idPerson);
    EXPECT_NE(pYes->GetFlags() & 0x04, 0) << "the buyer puts a contract to the player";
    EXPECT_NE(pPlayer->m_pCountry->FindEvent(8, pPlayer->m_idPerson), nullptr);
    EXPECT_EQ(pNo->GetCountdown(), 0) << "the refused bid ends";
    EXPECT_EQ(pPlayer->m_pClub, m_pClub) << "nothing moves before the player agrees";
}

// The player's own answer is kept on the offer, and a move both sides have
// agreed to waits for the human's word (notice 14) on either side.
TEST_F(HumanMarkets, ThePlayersAnswerIsKeptAndAnAgreedMoveAsksForTheHumansWord)
{
    CNoticeList& notices = m_pHuman->GetNotices();
    auto isActive = [&](uint8_t byCode) {
        notices.RecheckNotices();
        const NOTICE* p = notices.FindNotice(byCode);
        return p && !p->byResolved;
    };
    auto refresh = [&]() {
        notices.RemoveSeenNotices();
        notices.UpdateNotices();
    };

    // He sells: he said yes to the fee, the buyer proposes, the player weighs.
    CPlayerDatabase* pSold = FirstPlayer(m_pClub);
    CClubDatabase* pBuyer = OtherClub();
    pBuyer->m_nBankBalance = 50000000;
    ASSERT_EQ(H().AddPlayerToListMarket(pSold, 100000, PLAYER_TRANSFER_LISTED, 30), 0);
    uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
    ASSERT_EQ(H().MakeBuyOfferToClub(pSold, pBuyer, 100000, adwTerms, 0, 0), 0);
    CBuyOfferDatabase* pSale = H().GetBuyOffer(pSold->m_idPerson, pBuyer->GetID());
    pSale->SetFlags(static_cast<uint16_t>(pSale->GetFlags() | BUYOFFER_ANSWERED));
    RunEvent(pSold->m_pCountry, 4, pSold->m_idPerson);
    ASSERT_NE(pSale->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0);
    refresh();
    EXPECT_FALSE(isActive(14)) << "the player has not answered yet";
    RunEvent(pSold->m_pCountry, 8, pSold->m_idPerson);
    EXPECT_NE(pSale->GetFlags() & BUYOFFER_PLAYER_ANSWERED, 0);
    EXPECT_EQ(pSale->GetPlayerAnswer(), 0);
    refresh();
    EXPECT_TRUE(isActive(14)) << "an agreed sale of his player";
    // The answer travels with the record.
    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    ASSERT_TRUE(pSale->Save(writer));
    CBuyOfferDatabase copy;
    CBinaryReader reader(bytes);
    ASSERT_TRUE(copy.Load(reader));
    EXPECT_TRUE(copy.IsAgreed());
    pSale->SetFlags(static_cast<uint16_t>(pSale->GetFlags() | BUYOFFER_SELLER_CONFIRMED));
    EXPECT_FALSE(isActive(14)) << "confirmed as the seller";
    H().WithdrawBuyOffer(pSold->m_idPerson, pBuyer->GetID(), false);
    refresh();

    // He buys: the seller said yes; the player refuses a poor contract and
    // takes a good one.
    CPlayerDatabase* pWanted = FirstPlayer(OtherClub());
    CBuyOfferDatabase* pBid = Bid(pWanted, static_cast<int32_t>(pWanted->m_dwValue));
    ASSERT_NE(pBid, nullptr);
    pBid->SetFlags(static_cast<uint16_t>(pBid->GetFlags() | BUYOFFER_ANSWERED));
    PLAYERCONTRACT poor;
    poor.dwStartDate = H().GetGameDate().GetValue();
    poor.dwEndDate = CDate(H().GetGameDate().GetValue(), 364).GetValue();
    ASSERT_EQ(H().MakeOfferToPlayer(pWanted->m_idPerson, m_pClub->GetID(), poor), 0);
    RunEvent(m_pClub->m_pCountry, 7, pBid->GetOfferID());
    EXPECT_NE(pBid->GetFlags() & BUYOFFER_PLAYER_ANSWERED, 0);
    EXPECT_EQ(pBid->GetPlayerAnswer(), 1) << "one refusal";
    EXPECT_EQ(pBid->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0);
    ExpectDeadline(m_pClub->m_pCountry, 9, pBid->GetOfferID());
    refresh();
    EXPECT_FALSE(isActive(14)) << "a refused contract asks nothing of him";

    PLAYERCONTRACT good;
    pWanted->GenerateContract(good, m_pClub->m_pDivision, m_pClub, false);
    good.dwYearlyWage *= 3;
    good.dwSigningOnFee *= 3;
    ASSERT_EQ(H().MakeOfferToPlayer(pWanted->m_idPerson, m_pClub->GetID(), good), 0);
    EXPECT_EQ(pBid->GetFlags() & BUYOFFER_PLAYER_ANSWERED, 0) << "a new contract awaits a new answer";
    EXPECT_EQ(m_pClub->m_pCountry->FindEvent(9, pBid->GetOfferID()), nullptr) << "put in time";
    RunEvent(m_pClub->m_pCountry, 7, pBid->GetOfferID());
    EXPECT_EQ(pBid->GetPlayerAnswer(), 0);
    refresh();
    EXPECT_TRUE(isActive(14)) << "his own agreed bid";
    pBid->SetFlags(static_cast<uint16_t>(pBid->GetFlags() | BUYOFFER_BIDDER_CONFIRMED));
    EXPECT_FALSE(isActive(14));
}

// A player of his whose contract has run out is free to go: a bid for him,
// made after his free listing or standing when the contract ran out, is not
// left for the human to answer (his screens offer no answer for such a
// player). It is agreed at no fee, the bidder puts a contract to the player,
// and he leaves.
TEST_F(HumanMarkets, ABidForHisPlayerWhoseContractHasRunOutGoesToThePlayer)
{
    struct Case {
        const char* pszName;
        bool bBidFirst;
    };
    for (const Case& c : {Case{"bid after his free listing", false}, Case{"bid standing at the release", true}}) {
        SCOPED_TRACE(c.pszName);
        // One of his starters.
        CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(0);
        ASSERT_NE(pPlayer, nullptr);
        const ID_PLAYER id = pPlayer->m_idPerson;
        ASSERT_NE(m_pHuman->FindSquadEntry(id), nullptr);
        CClubDatabase* pBuyer = OtherClub();
        pBuyer->m_nBankBalance = 50000000;
        const int64_t nSellerBefore = BookedBalance(*m_pClub);
        uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
        if (c.bBidFirst) {
            adwTerms[6] = 250000;
            adwTerms[8] = 1 | (1 << 8);
            ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, 250000, adwTerms, 0, 0), 0);
            RunEvent(pPlayer->m_pCountry, 5, id);
            EXPECT_EQ(H().GetBuyOffer(id, pBuyer->GetID())->GetFlags() & BUYOFFER_ANSWERED, 0)
                << "under contract the bid waits for the human";
        }
        // Without a bid, the human has put him on a free transfer himself.
        if (!c.bBidFirst) {
            ASSERT_EQ(H().AddPlayerToListMarket(pPlayer, 0, PLAYER_TRANSFER_LEAVING, 0), 0);
        }
        // His contract runs out: the club's weekly step lists him free.
        pPlayer->m_Contract.dwEndDate = H().GetGameDate().GetValue();
        pPlayer->WeeklyContractCheck();
        m_pClub->LetEndedContractsGo(*m_pHuman);
        ASSERT_EQ(pPlayer->m_pClub, m_pClub) << "a player listed free, or with a bid standing, stays for now";
        ASSERT_EQ(pPlayer->m_byTransferState, PLAYER_TRANSFER_LEAVING);
        RunEvent(pPlayer->m_pCountry, 4, id);
        if (!c.bBidFirst) {
            // A computer club bids for a released player as its targets do.
            ASSERT_TRUE(
                CClubTransferDesk(*pBuyer).NoteTransferTarget(pPlayer, pPlayer->m_byRole, m_pClub->GetID(), false));
            CClubTransferDesk(*pBuyer).MakeTargetBids();
            ASSERT_NE(H().GetBuyOffer(id, pBuyer->GetID()), nullptr);
            RunEvent(pPlayer->m_pCountry, 5, id);
        }
        CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pBuyer->GetID());
        ASSERT_NE(pOffer, nullptr);
        EXPECT_NE(pOffer->GetFlags() & BUYOFFER_ANSWERED, 0) << "nobody answers for his club";
        EXPECT_EQ(pOffer->GetClubAnswer(), 0);
        EXPECT_EQ(pOffer->GetValue100(), 0u) << "he goes for nothing";
        EXPECT_NE(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0) << "the buyer puts its contract to him";
        EXPECT_EQ(pPlayer->m_pClub, m_pClub) << "nothing moves before the player agrees";

        PlayerAgreesAndMoves(pPlayer, pOffer, pBuyer);
        EXPECT_EQ(pPlayer->m_byTransferState, 0);
        EXPECT_EQ(BookedBalance(*m_pClub), nSellerBefore) << "no fee";
        EXPECT_EQ(m_pHuman->FindSquadEntry(id), nullptr) << "he has left the human's squad list";
        for (int i = 0; i < SAVEGAME_SHEET_PLACES; ++i)
            EXPECT_NE(m_pHuman->GetSheetPlayer(i), pPlayer) << "and his team sheet";
        EXPECT_EQ(CountNews(105, id), 1) << "his old club hears that he has left";
    }
}

// A computer club's bid for his player under contract waits for his answer
// on his screens, given whenever he likes: a yes goes on to the player and,
// once he confirms the sale, the move at the fee bid; a no ends the bid.
TEST_F(HumanMarkets, ABidHeAcceptsForHisPlayerUnderContractGoesToThePlayer)
{
    for (bool bAccept : {false, true}) {
        SCOPED_TRACE(bAccept ? "accepted" : "refused");
        CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(bAccept ? 0 : 1);
        ASSERT_NE(pPlayer, nullptr);
        const ID_PLAYER id = pPlayer->m_idPerson;
        CClubDatabase* pBuyer = OtherClub();
        CBuyOfferDatabase* pOffer = Bid(pPlayer, 250000, pBuyer);
        ASSERT_NE(pOffer, nullptr);
        RunEvent(pPlayer->m_pCountry, 5, id);
        ASSERT_EQ(pOffer->GetFlags() & BUYOFFER_ANSWERED, 0) << "the bid waits for the human";

        // Later he answers on his transfer offers screen, which records
        // it on the offer.
        const CDate today = H().GetGameDate();
        H().DoTransferBuyEventsUpdate(CDate(today.GetValue(), -1));
        pOffer->SetFlags(pOffer->GetFlags() | BUYOFFER_SEEN | BUYOFFER_ANSWERED);
        pOffer->SetClubAnswer(bAccept ? 0 : 1);
        const int64_t nSellerBefore = BookedBalance(*m_pClub);
        H().DoTransferBuyEventsUpdate(CDate(today.GetValue(), -1));
        if (!bAccept) {
            EXPECT_EQ(H().GetBuyOffer(id, pBuyer->GetID()), nullptr) << "a refused bid ends";
            EXPECT_EQ(pPlayer->m_pCountry->FindEvent(8, id), nullptr) << "and goes no further";
            continue;
        }
        EXPECT_NE(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0) << "the buyer puts its contract to him";
        EXPECT_EQ(pPlayer->m_pClub, m_pClub) << "nothing moves before the player agrees";

        PlayerAgreesAndMoves(pPlayer, pOffer, pBuyer, true);
        EXPECT_EQ(BookedBalance(*m_pClub), nSellerBefore + 250000) << "the fee is paid";
        EXPECT_EQ(m_pHuman->FindSquadEntry(id), nullptr);
    }
}

// A bid for his player that he leaves unanswered lapses after three weeks,
// and he is told.
TEST_F(HumanMarkets, ABidForHisPlayerHeLeavesUnansweredLapsesAfterThreeWeeks)
{
    CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    const ID_PLAYER id = pPlayer->m_idPerson;
    CBuyOfferDatabase* pOffer = Bid(pPlayer, 250000, OtherClub());
    ASSERT_NE(pOffer, nullptr);
    const uint32_t dwOfferID = pOffer->GetOfferID();
    const CDate today = H().GetGameDate();
    H().DoTransferBuyEventsUpdate(CDate(today.GetValue(), -1));
    const CEventsDatabase* pEvent = pPlayer->m_pCountry->FindEvent(10, dwOfferID);
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(pEvent->GetDate().GetValue(), CDate(today.GetValue(), 21).GetValue());

    const int nNewsBefore = CountNews(200, id);
    RunEvent(pPlayer->m_pCountry, 10, dwOfferID);
    EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr);
    EXPECT_EQ(CountNews(200, id), nNewsBefore + 1);
    EXPECT_EQ(pPlayer->m_pClub, m_pClub);
}

// A computer club's bid or loan offer for his player that he refuses on his
// screens ends, as a computer club's refusal ends it; the buyer may then
// come back with a higher bid.
TEST_F(HumanMarkets, AnOfferHeRefusesForHisPlayerEnds)
{
    CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    const ID_PLAYER id = pPlayer->m_idPerson;

    // The buyer bids for him as its weekly planning does.
    CClubDatabase* pBuyer = OtherClub();
    pBuyer->m_nBankBalance = 50000000;
    ASSERT_TRUE(CClubTransferDesk(*pBuyer).NoteTransferTarget(pPlayer, pPlayer->m_byRole, m_pClub->GetID(), false));
    CClubTransferDesk(*pBuyer).MakeTargetBids();
    CBuyOfferDatabase* pBid = H().GetBuyOffer(id, pBuyer->GetID());
    ASSERT_NE(pBid, nullptr);
    const uint32_t dwBidID = pBid->GetOfferID();
    const uint32_t dwFirstFee = pBid->GetValue100();
    MarketDay();
    pBid->SetFlags(pBid->GetFlags() | BUYOFFER_SEEN | BUYOFFER_ANSWERED);
    pBid->SetClubAnswer(1);
    MarketDay();
    EXPECT_EQ(H().Markets().FindBuyOfferByID(dwBidID), nullptr) << "the refused bid has ended";
    EXPECT_EQ(pPlayer->m_pClub, m_pClub);
    // The buyer's next week.
    CClubTransferDesk(*pBuyer).CheckTransferTargets();
    CClubTransferDesk(*pBuyer).MakeTargetBids();
    const CBuyOfferDatabase* pRaised = H().GetBuyOffer(id, pBuyer->GetID());
    ASSERT_NE(pRaised, nullptr) << "the buyer bids again";
    EXPECT_GT(pRaised->GetValue100(), dwFirstFee);

    // A loan offer: the lending side's ended offers leave the list on the
    // next day's buy step, which runs before the loan step.
    CClubDatabase* pBorrower = ClubOfAnotherDivision();
    ASSERT_NE(pBorrower, nullptr);
    ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, pBorrower->GetID(), 28, 1000), 0);
    CLoanOfferDatabase* pLoan = H().GetLoanOffer(id, pBorrower->GetID());
    ASSERT_NE(pLoan, nullptr);
    const uint32_t dwLoanID = pLoan->GetOfferID();
    MarketDay();
    pLoan->SetFlags(static_cast<uint16_t>(pLoan->GetFlags() | LOANOFFER_SEEN | LOANOFFER_ANSWERED));
    pLoan->SetClubAnswer(1);
    MarketDay();
    EXPECT_EQ(H().Markets().CountOpenLoanOffers(id), 0) << "the refused offer has ended";
    MarketDay();
    EXPECT_EQ(H().Markets().FindLoanOfferByID(dwLoanID), nullptr);
    EXPECT_NE(pPlayer->m_byTransferState, PLAYER_TRANSFER_ON_LOAN);
}

// A sale of his player that the player has agreed to waits three weeks for
// his confirmation (the confirmed sale is followed above); left unconfirmed,
// the bid ends and he is told.
TEST_F(HumanMarkets, AnAgreedSaleOfHisPlayerLeftUnconfirmedEndsAfterThreeWeeks)
{
    CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    const ID_PLAYER id = pPlayer->m_idPerson;
    CClubDatabase* pBuyer = OtherClub();
    CBuyOfferDatabase* pOffer = Bid(pPlayer, 250000, pBuyer);
    ASSERT_NE(pOffer, nullptr);
    const uint32_t dwOfferID = pOffer->GetOfferID();
    MarketDay();
    pOffer->SetFlags(pOffer->GetFlags() | BUYOFFER_SEEN | BUYOFFER_ANSWERED);
    pOffer->SetClubAnswer(0);
    MarketDay();
    RunEvent(pPlayer->m_pCountry, 8, id);
    ASSERT_TRUE(pOffer->IsAgreed()) << "club and player have said yes";

    const CEventsDatabase* pDeadline = pPlayer->m_pCountry->FindEvent(11, dwOfferID);
    ASSERT_NE(pDeadline, nullptr);
    EXPECT_EQ(pDeadline->GetDate().GetValue(), CDate(H().GetGameDate().GetValue(), 21).GetValue());
    MarketDay();
    EXPECT_EQ(pBuyer->m_pCountry->FindEvent(14, dwOfferID), nullptr) << "nothing moves before he confirms";
    const int nNewsBefore = CountNews(200, id);
    RunEvent(pPlayer->m_pCountry, 11, dwOfferID);
    EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr);
    EXPECT_EQ(pPlayer->m_pClub, m_pClub);
    EXPECT_EQ(CountNews(200, id), nNewsBefore + 1) << "told of the bid lost";
}

// A loan of his player that he accepted and the player agreed to waits three
// weeks for his confirmation: confirmed, the player goes a week later; left
// unconfirmed, the offer ends with a word to its maker.
TEST_F(HumanMarkets, AnAgreedLoanOfHisPlayerWaitsThreeWeeksForHisConfirmation)
{
    const CDate today = H().GetGameDate();
    CClubDatabase* pBorrower = ClubOfAnotherDivision();
    ASSERT_NE(pBorrower, nullptr);
    for (bool bConfirm : {true, false}) {
        SCOPED_TRACE(bConfirm ? "confirmed" : "left unconfirmed");
        CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(bConfirm ? 2 : 3);
        ASSERT_NE(pPlayer, nullptr);
        const ID_PLAYER id = pPlayer->m_idPerson;
        ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, pBorrower->GetID(), 28, 1000), 0);
        CLoanOfferDatabase* pOffer = H().GetLoanOffer(id, pBorrower->GetID());
        ASSERT_NE(pOffer, nullptr);
        const uint32_t dwOfferID = pOffer->GetOfferID();
        MarketDay();
        // His yes, as his screen records it, with the player's answer due.
        pOffer->SetFlags(
            static_cast<uint16_t>(pOffer->GetFlags() | LOANOFFER_SEEN | LOANOFFER_ANSWERED | LOANOFFER_ACCEPTED));
        pOffer->SetClubAnswer(0);
        pPlayer->m_pCountry->AddEvent(18, CDate(today.GetValue(), 7), id);
        RunEvent(pPlayer->m_pCountry, 18, id);
        ASSERT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), pOffer) << "the offer stands until he confirms";
        ASSERT_TRUE(pOffer->IsAgreed()) << "club and player have said yes";

        const CEventsDatabase* pDeadline = pPlayer->m_pCountry->FindEvent(23, dwOfferID);
        ASSERT_NE(pDeadline, nullptr);
        EXPECT_EQ(pDeadline->GetDate().GetValue(), CDate(today.GetValue(), 21).GetValue());
        MarketDay();
        EXPECT_EQ(pBorrower->m_pCountry->FindEvent(25, dwOfferID), nullptr) << "nothing moves before he confirms";
        EXPECT_NE(pPlayer->m_byTransferState, PLAYER_TRANSFER_ON_LOAN);

        if (bConfirm) {
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | LOANOFFER_SELLER_CONFIRMED));
            MarketDay();
            const CEventsDatabase* pMove = pBorrower->m_pCountry->FindEvent(25, dwOfferID);
            ASSERT_NE(pMove, nullptr);
            EXPECT_EQ(pMove->GetDate().GetValue(), CDate(today.GetValue(), 7).GetValue());
            RunEvent(pBorrower->m_pCountry, 25, dwOfferID);
        }
        const int nNewsBefore = CountNews(201, id);
        RunEvent(pPlayer->m_pCountry, 23, dwOfferID);
        MarketDay();
        EXPECT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), nullptr);
        EXPECT_EQ(pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN, bConfirm);
        EXPECT_EQ(CountNews(201, id), nNewsBefore) << "the word goes to the borrower, not to him";
    }
}

// Events that end a human's offer left unanswered, unless the flag says
// the answer came.
TEST_F(HumanMarkets, HisUnansweredOffersLapse)
{
    struct Case {
        uint8_t byType;
        uint16_t wAnsweredFlag;
        bool bLoan;
    };
    for (const Case& c : {Case{10, 0x02, false}, Case{11, 0x20, false}, Case{22, 0x02, true}, Case{23, 0x20, true}}) {
        SCOPED_TRACE(int(c.byType));
        for (bool bAnswered : {true, false}) {
            CClubDatabase* pOther = OtherClub();
            CPlayerDatabase* pPlayer = FirstPlayer(pOther);
            uint32_t dwID = 0;
            if (c.bLoan) {
                ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, m_pClub->GetID(), 28, 1000), 0);
                CLoanOfferDatabase* pOffer = H().GetLoanOffer(pPlayer->m_idPerson, m_pClub->GetID());
                ASSERT_NE(pOffer, nullptr);
                if (bAnswered)
                    pOffer->SetHalf(1, static_cast<uint16_t>(pOffer->GetHalf(1) | c.wAnsweredFlag));
                dwID = pOffer->GetOfferID();
            } else {
                CBuyOfferDatabase* pOffer = Bid(pPlayer, 1000);
                ASSERT_NE(pOffer, nullptr);
                if (bAnswered)
                    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | c.wAnsweredFlag));
                dwID = pOffer->GetOfferID();
            }
            const int nNewsBefore = CountNews(c.bLoan ? 201 : 200, pPlayer->m_idPerson);
            H().Markets().Negotiations().RunHumanNegotiationEvent(c.byType, dwID);
            const bool bGone = c.bLoan ? H().Markets().FindLoanOfferByID(dwID) == nullptr
                                       : H().Markets().FindBuyOfferByID(dwID) == nullptr;
            EXPECT_EQ(bGone, !bAnswered);
            if (c.bLoan) {
                EXPECT_EQ(CountNews(201, pPlayer->m_idPerson), nNewsBefore + (bAnswered ? 0 : 1));
            }
            if (c.bLoan)
                H().WithdrawLoanOffer(pPlayer->m_idPerson, m_pClub->GetID(), false);
            else
                H().WithdrawBuyOffer(pPlayer->m_idPerson, m_pClub->GetID(), false);
        }
    }
}

// His own bid that the player's club accepts: he has three weeks to put a
// contract to the player; once the player takes it, the move waits three
// weeks for his confirmation as the buyer and is made a week after it; left
// unconfirmed, the bid ends and he is told.
TEST_F(HumanMarkets, HisOwnBidGoesThroughOnlyOnceHeConfirmsThePurchase)
{
    for (bool bConfirm : {true, false}) {
        SCOPED_TRACE(bConfirm ? "confirmed" : "left unconfirmed");
        CClubDatabase* pSeller = OtherClub();
        CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
        const ID_PLAYER id = pPlayer->m_idPerson;
        CBuyOfferDatabase* pOffer = AcceptedBid(pPlayer);
        ASSERT_NE(pOffer, nullptr);
        const uint32_t dwOfferID = pOffer->GetOfferID();
        ExpectDeadline(pSeller->m_pCountry, 13, dwOfferID);

        ASSERT_EQ(H().MakeOfferToPlayer(id, m_pClub->GetID(), GoodContract(pPlayer)), 0);
        EXPECT_EQ(pSeller->m_pCountry->FindEvent(13, dwOfferID), nullptr) << "the contract came in time";
        RunEvent(m_pClub->m_pCountry, 7, dwOfferID);
        // Listed by his club, so that completing takes him off the list.
        ASSERT_EQ(H().AddPlayerToListMarket(pPlayer, pPlayer->m_dwValue, PLAYER_TRANSFER_LISTED, 30), 0);
        ASSERT_NE(pPlayer->m_byTransferState, 0);
        RunEvent(pPlayer->m_pCountry, 8, id);
        ASSERT_TRUE(pOffer->IsAgreed()) << "club and player have said yes";
        EXPECT_NE(pOffer->GetFlags() & BUYOFFER_SELLER_CONFIRMED, 0) << "a computer seller confirms as it agrees";
        EXPECT_EQ(CountNews(182, id), 1) << "the agreement is a letter, in the selling club's words";
        ExpectDeadline(m_pClub->m_pCountry, 12, dwOfferID);
        MarketDay();
        MarketDay();
        EXPECT_EQ(m_pClub->m_pCountry->FindEvent(14, dwOfferID), nullptr) << "nothing moves before he confirms";
        EXPECT_EQ(pPlayer->m_pClub, pSeller);

        if (bConfirm) {
            // His word completes the move at once: the player is his and
            // off his old club's list, not a week later.
            EXPECT_EQ(H().Markets().Negotiations().ConfirmBuyOffer(pOffer, true), 0);
            EXPECT_EQ(pPlayer->m_pClub, m_pClub);
            EXPECT_EQ(pPlayer->m_byTransferState, 0);
            EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr);
            EXPECT_EQ(m_pClub->m_pCountry->FindEvent(14, dwOfferID), nullptr);
            EXPECT_EQ(H().Markets().FindListMarketEntry(id), nullptr);
            H().Markets().Negotiations().RunHumanNegotiationEvent(12, dwOfferID);  // the deadline that is no longer one
            EXPECT_EQ(CountNews(200, id), 0);
            continue;
        }
        RunEvent(m_pClub->m_pCountry, 12, dwOfferID);
        MarketDay();
        EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr);
        EXPECT_TRUE(IsEndedBuyOffer(dwOfferID)) << "kept among his ended offers";
        EXPECT_EQ(pPlayer->m_pClub, pSeller);
        EXPECT_EQ(CountNews(180, id), 1) << "told of the bid lost, by the selling club";
        EXPECT_EQ(CountNews(200, id), 0) << "not in the words of a bidder";
    }
}

// A signing's money, day by day: the first instalment of the fee is booked
// on the day he joins, the signing-on money and his wage with the next
// month's finance run, the other instalments month by month; every month's
// close banks exactly what the month booked, so that the bank moves by the
// agreed amounts and nothing else of his.
TEST_F(HumanMarkets, ASigningMovesTheAgreedFeeSigningOnMoneyAndWagesThroughTheBooksIntoTheBank)
{
    CClubDatabase* pSeller = OtherClub();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    // Funds for the move, given as if the month had opened with them, so
    // that the month's books still account for every change of the bank.
    constexpr int32_t kFunds = 40000000;
    m_pClub->m_nBankBalance += kFunds;
    m_pClub->m_nPreviousBalance += kFunds;
    // A fee in three instalments, half as much again as the club asks.
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pSeller).BuildAskingTerms(adwTerms, pPlayer);
    constexpr int kInstalments = 3;
    const int64_t nAsked =
        static_cast<int64_t>(adwTerms[PLAYER_TERMS_INSTALMENT]) * (adwTerms[PLAYER_TERMS_COUNTS] & 0xFF);
    const auto nInstalment = static_cast<int32_t>(nAsked / 2);
    adwTerms[PLAYER_TERMS_INSTALMENT] = static_cast<uint32_t>(nInstalment);
    adwTerms[PLAYER_TERMS_COUNTS] = kInstalments | kInstalments << 8;
    const int64_t nFee = static_cast<int64_t>(nInstalment) * kInstalments;
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, m_pClub, static_cast<int32_t>(nFee), adwTerms, 0, 0), 0);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, m_pClub->GetID());
    ASSERT_NE(pOffer, nullptr);
    RunEvent(pPlayer->m_pCountry, 5, id);
    ASSERT_EQ(pOffer->GetClubAnswer(), 0) << "the club accepts";
    const PLAYERCONTRACT agreed = GoodContract(pPlayer);
    ASSERT_GT(agreed.dwSigningOnFee, 0u);
    ASSERT_EQ(H().MakeOfferToPlayer(id, m_pClub->GetID(), agreed), 0);
    RunEvent(m_pClub->m_pCountry, 7, pOffer->GetOfferID());
    RunEvent(pPlayer->m_pCountry, 8, id);
    ASSERT_TRUE(pOffer->IsAgreed());
    const int32_t nBankBefore = m_pClub->m_nBankBalance;
    ASSERT_EQ(H().Markets().Negotiations().ConfirmBuyOffer(pOffer, true), 0);
    ASSERT_EQ(pPlayer->m_pClub, m_pClub);

    // Booked on the day, banked at the month's close.
    const auto booked = [&](int nCategory) { return m_pHuman->GetMonthEntry(nCategory).nExpense; };
    EXPECT_EQ(booked(87), nInstalment) << "the first instalment";
    EXPECT_EQ(m_pClub->m_nBankBalance, nBankBefore);

    // Through three month closes, so that every instalment falls due.
    const int nMonthsBefore = m_pHuman->CountFinanceMonths();
    while (m_pHuman->CountFinanceMonths() < nMonthsBefore + kInstalments)
        RunDays(1);
    const std::vector<FINANCEMONTH> months = CFinanceMonthFile::ReadMonths(m_pHuman->GetHistoryFileName());
    ASSERT_GE(months.size(), static_cast<size_t>(kInstalments));
    int64_t nFeePaid = 0, nSigningOn = 0, nWages = 0, nWageMonths = 0;
    for (size_t m = months.size() - kInstalments; m < months.size(); ++m) {
        SCOPED_TRACE("closed month " + std::to_string(m));
        const FINANCEMONTH& month = months[m];
        // What the month booked, banked to the pound.
        int64_t nNet = 0;
        for (const FINANCETRANSACTION& t : month.Transactions)
            nNet += static_cast<int64_t>(t.nIncome) - t.nExpense;
        EXPECT_EQ(static_cast<int64_t>(month.nBalanceAfter) - month.nBalanceBefore, nNet);
        bool bWage = false;
        for (const FINANCETRANSACTION& t : month.Transactions) {
            if (t.dwParameter != id)
                continue;
            if (t.dwCategory == 87 || t.dwCategory == 89)
                nFeePaid += t.nExpense;
            else if (t.dwCategory == 88)
                nSigningOn += t.nExpense;
            else if (t.dwCategory == 9) {
                EXPECT_EQ(t.nExpense, static_cast<int32_t>(agreed.dwYearlyWage / 12));
                nWages += t.nExpense;
                bWage = true;
            }
        }
        nWageMonths += bWage;
    }
    EXPECT_EQ(nFeePaid, nFee);
    EXPECT_EQ(nSigningOn, agreed.dwSigningOnFee);
    EXPECT_GE(nWageMonths, kInstalments - 1);
    EXPECT_EQ(nWages, nWageMonths * (agreed.dwYearlyWage / 12));
    // The selling club was paid the whole fee.
    EXPECT_EQ(pPlayer->m_adwTransferBlock[PLAYER_TERMS_COUNTS] & 0xFF, 0u);
}

// Each deadline of his bid that he lets go by ends it, and it is kept
// among his ended offers with the answer that stood: the contract the
// accepting club waits for, the raise the refusing club waits for, the
// better contract the refusing player waits for.
TEST_F(HumanMarkets, HisBidEndsWhenHeLetsADeadlineGoBy)
{
    struct Case {
        const char* pszName;
        uint8_t byType;
        uint16_t wLastWord;
        bool bNews;
    };
    for (const Case& c : {Case{"no contract put", 13, BUYOFFER_PLAYER_RENEGOTIATED, true},
                          Case{"refused bid not raised", 6, BUYOFFER_CLUB_RENEGOTIATED, false},
                          Case{"refused contract not bettered", 9, BUYOFFER_PLAYER_RENEGOTIATED, false}}) {
        SCOPED_TRACE(c.pszName);
        CClubDatabase* pSeller = OtherClub();
        CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
        const ID_PLAYER id = pPlayer->m_idPerson;
        CBuyOfferDatabase* pOffer = nullptr;
        CCountryDatabase* pCountry = m_pClub->m_pCountry;
        if (c.byType == 6) {
            pOffer = Bid(pPlayer, 1);
            ASSERT_NE(pOffer, nullptr);
            RunEvent(pPlayer->m_pCountry, 5, id);
            EXPECT_NE(pOffer->GetClubAnswer(), 0) << "a bid of 1 is refused";
        } else {
            pOffer = AcceptedBid(pPlayer);
            ASSERT_NE(pOffer, nullptr);
            if (c.byType == 9) {
                PLAYERCONTRACT poor;
                poor.dwStartDate = H().GetGameDate().GetValue();
                poor.dwEndDate = CDate(H().GetGameDate().GetValue(), 364).GetValue();
                ASSERT_EQ(H().MakeOfferToPlayer(id, m_pClub->GetID(), poor), 0);
                RunEvent(pCountry, 7, pOffer->GetOfferID());
                EXPECT_NE(pOffer->GetPlayerAnswer(), 0) << "the player refuses";
            } else {
                pCountry = pSeller->m_pCountry;
            }
        }
        const uint32_t dwOfferID = pOffer->GetOfferID();
        const int nNewsBefore = CountNews(179, id);
        ExpectDeadline(pCountry, c.byType, dwOfferID);
        MarketDay();
        ASSERT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), pOffer) << "the bid stands until its deadline";

        RunEvent(pCountry, c.byType, dwOfferID);
        MarketDay();
        EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr);
        const CBuyOfferDatabase* pEnded = m_pHuman->GetEndedBuyOffers().FindItem<CBuyOfferDatabase>(
            [&](const CBuyOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
        ASSERT_NE(pEnded, nullptr);
        EXPECT_NE(pEnded->GetFlags() & c.wLastWord, 0);
        EXPECT_EQ(pEnded->GetFlags() & BUYOFFER_LAPSED, c.bNews ? BUYOFFER_LAPSED : 0)
            << "only his own silence lapses a bid";
        EXPECT_EQ(CountNews(179, id), nNewsBefore + (c.bNews ? 1 : 0));
        EXPECT_EQ(CountNews(200, id), 0);
        EXPECT_EQ(pPlayer->m_pClub, pSeller);
        for (uint8_t byType : {6, 9, 12, 13, 14})
            EXPECT_EQ(pCountry->FindEvent(byType, dwOfferID), nullptr) << "nothing left to run: " << int(byType);
    }
}

// The answer of the player's club to his bid is a letter naming the club:
// a bid on terms is weighed against the club's asking terms, a single fee
// against what the player's standing and age are worth (98 % of it will
// do). Accepted, he has three weeks to put a contract to the player;
// refused, three weeks to raise the bid.
TEST_F(HumanMarkets, TheClubsAnswerToHisBidIsALetterWithItsDeadline)
{
    struct Case {
        const char* pszName;
        int nFeePercent;  // of the player's standing fee; 0: a bid on terms
        uint16_t wLetter;
        uint8_t byDeadline;
    };
    for (const Case& c : {Case{"terms accepted", 0, 177, 13}, Case{"fee at 98 % accepted", 98, 211, 13},
                          Case{"fee at 97 % refused", 97, 247, 6}}) {
        SCOPED_TRACE(c.pszName);
        CClubDatabase* pSeller = OtherClub();
        CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
        const ID_PLAYER id = pPlayer->m_idPerson;
        CBuyOfferDatabase* pOffer = nullptr;
        int32_t nFee = 0;
        if (c.nFeePercent == 0) {
            pOffer = AcceptedBid(pPlayer);
        } else {
            // The fee bid popup's bid: one sum, no terms.
            const int64_t nStanding = pPlayer->GetStandingFee();
            nFee = static_cast<int32_t>((nStanding * c.nFeePercent + 99) / 100);
            if (c.nFeePercent < 98)
                nFee = static_cast<int32_t>(nStanding * c.nFeePercent / 100);
            m_pClub->m_nBankBalance = 50000000;
            const uint32_t adwNone[CBuyOfferDatabase::TERMS] = {};
            ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, m_pClub, nFee, adwNone, 0, 0), 0);
            pOffer = H().GetBuyOffer(id, m_pClub->GetID());
            ASSERT_NE(pOffer, nullptr);
            EXPECT_TRUE(pOffer->IsFeeOnly());
            RunEvent(pPlayer->m_pCountry, 5, id);
        }
        ASSERT_NE(pOffer, nullptr);
        const CNewsItem* pLetter = LastNewsOf(m_pHuman, c.wLetter, id);
        ASSERT_NE(pLetter, nullptr) << "letter " << c.wLetter;
        EXPECT_EQ(CountNews(c.wLetter, id), 1);
        EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
        EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_B), pSeller->GetID()) << "the letter names the club";
        if (nFee) {
            EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_SUBTYPE), static_cast<uint32_t>(nFee)) << "and the fee";
        }
        // The deadline waits in the seller's country for the contract, in
        // his own for the raise.
        ExpectDeadline(c.byDeadline == 13 ? pSeller->m_pCountry : m_pClub->m_pCountry, c.byDeadline,
                       pOffer->GetOfferID());
        H().WithdrawBuyOffer(id, m_pClub->GetID(), false);
    }
}

// Three refusals end the talks: the club refusing his bid, raised each time
// it is refused, or the player refusing his contract, bettered each time it
// is refused. Until the third he has his three weeks; the third ends the bid
// at once with a letter, and the bid is kept among his ended offers with
// that last word.
TEST_F(HumanMarkets, TheThirdRefusalEndsHisBidWithALetter)
{
    struct Case {
        const char* pszName;
        bool bByPlayer;
        uint8_t byDeadline;
        uint16_t wRefusalLetter;  // each refusal's, 0 none
        uint16_t wLastLetter;
        uint16_t wLastWord;
    };
    for (const Case& c : {Case{"the club", false, 6, 181, 212, BUYOFFER_CLUB_RENEGOTIATED},
                          Case{"the player", true, 9, 0, 74, BUYOFFER_PLAYER_RENEGOTIATED}}) {
        SCOPED_TRACE(c.pszName);
        CPlayerDatabase* pPlayer = FirstPlayer(OtherClub());
        const ID_PLAYER id = pPlayer->m_idPerson;
        CBuyOfferDatabase* pOffer = c.bByPlayer ? AcceptedBid(pPlayer) : nullptr;
        CCountryDatabase* pCountry = m_pClub->m_pCountry;
        for (int nRefusal = 1; nRefusal <= 3; ++nRefusal) {
            SCOPED_TRACE(nRefusal);
            if (c.bByPlayer) {
                PLAYERCONTRACT poor;
                poor.dwStartDate = H().GetGameDate().GetValue();
                poor.dwEndDate = CDate(H().GetGameDate().GetValue(), 364).GetValue();
                ASSERT_EQ(H().MakeOfferToPlayer(id, m_pClub->GetID(), poor), 0);
                RunEvent(pCountry, 7, pOffer->GetOfferID());
                EXPECT_EQ(pOffer->GetPlayerAnswer(), nRefusal);
            } else {
                // Each raise replaces the bid; a bid of a few units is refused.
                pOffer = Bid(pPlayer, nRefusal);
                ASSERT_NE(pOffer, nullptr);
                RunEvent(pPlayer->m_pCountry, 5, id);
                EXPECT_EQ(pOffer->GetClubAnswer(), nRefusal) << "the refusals of the raised bid still count";
            }
            const uint32_t dwOfferID = pOffer->GetOfferID();
            if (c.wRefusalLetter) {
                EXPECT_EQ(CountNews(c.wRefusalLetter, id), std::min(nRefusal, 2));
            }
            if (nRefusal < 3) {
                ExpectDeadline(pCountry, c.byDeadline, dwOfferID);
                EXPECT_EQ(CountNews(c.wLastLetter, id), 0);
                MarketDay();
                ASSERT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), pOffer) << "the bid stands";
                continue;
            }
            EXPECT_EQ(pCountry->FindEvent(c.byDeadline, dwOfferID), nullptr) << "no more time to give";
            EXPECT_EQ(CountNews(c.wLastLetter, id), 1);
            MarketDay();
            EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr) << "the third refusal ends the bid";
            const CBuyOfferDatabase* pEnded = m_pHuman->GetEndedBuyOffers().FindItem<CBuyOfferDatabase>(
                [&](const CBuyOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
            ASSERT_NE(pEnded, nullptr);
            EXPECT_NE(pEnded->GetFlags() & c.wLastWord, 0);
        }
        EXPECT_EQ(pPlayer->m_pClub, OtherClub());
    }
}

// The answer of the player's club to his loan request is a letter naming
// the club: lent, the player joins within a week; refused, he has three
// weeks to better the request, and the letter says why: a loan between two
// clubs of one division is not allowed, an offer under half of what the club
// asks is too low, a nearer one is refused for the club's strongest reason
// to keep him.
TEST_F(HumanMarkets, TheClubsAnswerToHisLoanRequestIsALetterWithItsDeadline)
{
    CClubDatabase* pLender = ClubOfAnotherDivision();
    ASSERT_NE(pLender, nullptr);
    struct Case {
        const char* pszName;
        bool bSameDivision;
        int nPercent;  // of what the club asks
        uint16_t wLetter;  // 0: the club's reason to keep him
    };
    int nSkip = 0;
    for (const Case& c : {Case{"lent", false, 300, 192}, Case{"far below", false, 1, 193},
                          Case{"a little below", false, 75, 0}, Case{"same division", true, 300, 269}}) {
        SCOPED_TRACE(c.pszName);
        CClubDatabase* pClub = c.bSameDivision ? OtherClub() : pLender;
        CPlayerDatabase* pPlayer = LendablePlayer(pClub, c.bSameDivision ? 0 : nSkip++);
        ASSERT_NE(pPlayer, nullptr);
        const ID_PLAYER id = pPlayer->m_idPerson;
        uint16_t wLetter = c.wLetter;
        if (wLetter == 0) {
            int nReason = 0;
            CClubTransferDesk(*pClub).GetLoanAcceptancePercent(pPlayer, &nReason);
            ASSERT_GE(nReason, 0);
            ASSERT_LT(nReason, 4);
            wLetter = std::array<uint16_t, 4>{194, 195, 196, 191}[static_cast<size_t>(nReason)];
        }
        CLoanOfferDatabase* pOffer = AnsweredLoanRequest(pPlayer, LoanWageAt(pClub, pPlayer, c.nPercent));
        ASSERT_NE(pOffer, nullptr);
        const uint32_t dwOfferID = pOffer->GetOfferID();
        const CNewsItem* pLetter = LastNewsOf(m_pHuman, wLetter, id);
        ASSERT_NE(pLetter, nullptr) << "letter " << wLetter;
        EXPECT_EQ(CountNews(wLetter, id), 1);
        EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
        EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_B), pClub->GetID()) << "the letter names the club";
        if (c.wLetter == 192) {
            EXPECT_EQ(pOffer->GetClubAnswer(), 0);
            EXPECT_EQ(m_pClub->m_pCountry->FindEvent(21, dwOfferID), nullptr);
            EXPECT_NE(pPlayer->m_pCountry->FindEvent(18, id), nullptr) << "the player joins within a week";
        } else {
            EXPECT_EQ(pOffer->GetClubAnswer(), 1);
            ExpectDeadline(m_pClub->m_pCountry, 21, dwOfferID);
        }
        MarketDay();
        EXPECT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), pOffer) << "the request stands";
        H().WithdrawLoanOffer(id, m_pClub->GetID(), false);
    }
}

// A refused loan request he may better within three weeks: bettered, the
// club answers the new request and the old deadline is gone; left as it was,
// the request ends at its deadline; refused for the third time, it ends at
// once with a letter. An ended request is kept among his ended offers with
// the club's last word.
TEST_F(HumanMarkets, HisRefusedLoanRequestIsBetteredOrEndsAtItsDeadlineOrTheThirdRefusal)
{
    CClubDatabase* pLender = ClubOfAnotherDivision();
    ASSERT_NE(pLender, nullptr);
    enum Way { BETTERED, DEADLINE, THIRD_REFUSAL };
    int nSkip = 0;
    for (Way way : {BETTERED, DEADLINE, THIRD_REFUSAL}) {
        SCOPED_TRACE(way == BETTERED ? "bettered" : way == DEADLINE ? "deadline passed" : "third refusal");
        CPlayerDatabase* pPlayer = LendablePlayer(pLender, nSkip++);
        ASSERT_NE(pPlayer, nullptr);
        const ID_PLAYER id = pPlayer->m_idPerson;
        CCountryDatabase* pCountry = m_pClub->m_pCountry;
        CLoanOfferDatabase* pOffer = AnsweredLoanRequest(pPlayer, 52);
        ASSERT_NE(pOffer, nullptr);
        const uint32_t dwOfferID = pOffer->GetOfferID();
        ExpectDeadline(pCountry, 21, dwOfferID);
        MarketDay();

        if (way == DEADLINE) {
            ASSERT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), pOffer);
            RunEvent(pCountry, 21, dwOfferID);
            MarketDay();
        } else if (way == BETTERED) {
            ASSERT_EQ(AnsweredLoanRequest(pPlayer, LoanWageAt(pLender, pPlayer, 300)), pOffer);
            EXPECT_EQ(pOffer->GetOfferID(), dwOfferID) << "the request keeps its id";
            EXPECT_EQ(pCountry->FindEvent(21, dwOfferID), nullptr) << "the old deadline is gone";
            EXPECT_EQ(CountNews(192, id), 1) << "lent";
            EXPECT_NE(pPlayer->m_pCountry->FindEvent(18, id), nullptr);
            MarketDay();
            EXPECT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), pOffer);
            H().WithdrawLoanOffer(id, m_pClub->GetID(), false);
            continue;
        } else {
            for (int nRefusal = 2; nRefusal <= 3; ++nRefusal) {
                SCOPED_TRACE(nRefusal);
                ASSERT_EQ(AnsweredLoanRequest(pPlayer, static_cast<uint32_t>(52 * nRefusal)), pOffer);
                EXPECT_EQ(pOffer->GetClubAnswer(), nRefusal) << "the refusals of the bettered request still count";
                EXPECT_EQ(CountNews(193, id), std::min(nRefusal, 2));
                if (nRefusal < 3) {
                    ExpectDeadline(pCountry, 21, dwOfferID);
                    EXPECT_EQ(CountNews(212, id), 0);
                    MarketDay();
                    ASSERT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), pOffer) << "the request stands";
                }
            }
            EXPECT_EQ(pCountry->FindEvent(21, dwOfferID), nullptr) << "no more time to give";
            const CNewsItem* pLast = LastNewsOf(m_pHuman, 212, id);
            ASSERT_NE(pLast, nullptr);
            EXPECT_EQ(pLast->GetSlot(NEWS_SLOT_CLUB_B), pLender->GetID());
            MarketDay();
        }
        EXPECT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), nullptr) << "the request has ended";
        EXPECT_TRUE(IsEndedLoanOffer(dwOfferID)) << "kept among his ended offers";
        const CLoanOfferDatabase* pEnded = m_pHuman->GetEndedLoanOffers().FindItem<CLoanOfferDatabase>(
            [&](const CLoanOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
        ASSERT_NE(pEnded, nullptr);
        EXPECT_NE(pEnded->GetFlags() & LOANOFFER_RENEGOTIATED, 0) << "the club's refusal is the last word";
        EXPECT_EQ(pEnded->GetClubAnswer(), way == DEADLINE ? 1 : 3);
        EXPECT_NE(pPlayer->m_byTransferState, PLAYER_TRANSFER_ON_LOAN);
    }
}

// A human lending to another human: his answer on his screens is a letter
// to the borrower at once, a no with three weeks to better the request; the
// bettered request is his to answer again, and his yes lends the player
// within a week.
TEST_F(HumanMarkets, ALoanRequestForAnotherHumansPlayerIsAnsweredByHim)
{
    CSaveGame* pLender = SecondHuman();
    ASSERT_NE(pLender, nullptr);
    CClubDatabase* pLenderClub = pLender->GetClub();
    CPlayerDatabase* pPlayer = FirstPlayer(pLenderClub);
    const ID_PLAYER id = pPlayer->m_idPerson;
    ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, m_pClub->GetID(), 28, 52), 0);
    CLoanOfferDatabase* pOffer = H().GetLoanOffer(id, m_pClub->GetID());
    ASSERT_NE(pOffer, nullptr);
    const uint32_t dwOfferID = pOffer->GetOfferID();
    EXPECT_EQ(CountNewsOf(pLender, 197, id), 1) << "the lender is asked";
    RunEvent(m_pClub->m_pCountry, 15, dwOfferID);
    EXPECT_EQ(pOffer->GetFlags() & LOANOFFER_ANSWERED, 0) << "the request waits for the lender";
    MarketDay();
    ASSERT_NE(pPlayer->m_pCountry->FindEvent(22, dwOfferID), nullptr) << "the lender's time to answer";

    // What the lender's answers on the player's details do.
    H().Markets().Negotiations().AnswerLoanRequestForHumansPlayer(pOffer, false);
    const CNewsItem* pLetter = LastNewsOf(m_pHuman, 190, id);
    ASSERT_NE(pLetter, nullptr) << "the borrower hears the answer at once";
    EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_B), pLenderClub->GetID());
    EXPECT_EQ(CountNewsOf(pLender, 190, id), 0) << "the letter is the borrower's";
    ExpectDeadline(m_pClub->m_pCountry, 21, dwOfferID);
    MarketDay();
    ASSERT_EQ(H().Markets().FindLoanOfferByID(dwOfferID), pOffer) << "he may better it";

    ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, m_pClub->GetID(), 28, 52000), 0);
    EXPECT_EQ(m_pClub->m_pCountry->FindEvent(21, dwOfferID), nullptr);
    EXPECT_EQ(pPlayer->m_pCountry->FindEvent(22, dwOfferID), nullptr) << "the lender's time starts again";
    EXPECT_EQ(CountNewsOf(pLender, 197, id), 2) << "and he is asked again";
    MarketDay();
    const CEventsDatabase* pAnswerDue = pPlayer->m_pCountry->FindEvent(22, dwOfferID);
    ASSERT_NE(pAnswerDue, nullptr);
    EXPECT_EQ(pAnswerDue->GetDate().GetValue(), CDate(H().GetGameDate().GetValue(), 21).GetValue());
    H().Markets().Negotiations().AnswerLoanRequestForHumansPlayer(pOffer, true);
    EXPECT_EQ(pOffer->GetClubAnswer(), 0);
    EXPECT_NE(pOffer->GetFlags() & LOANOFFER_ACCEPTED, 0);
    EXPECT_EQ(CountNews(192, id), 1);
    EXPECT_NE(pPlayer->m_pCountry->FindEvent(18, id), nullptr) << "the player answers within a week";
    EXPECT_EQ(m_pClub->m_pCountry->FindEvent(21, dwOfferID), nullptr);
}

// Each refusal of his contract before the third comes with the player's
// letter saying what holds him back: a clause he would expect and the
// contract leaves out (his wages while injured, cover of his value against
// injury), or else the strongest of his doubts about the club; the third is
// his last word. A club that cannot pay what it offers is refused with the
// board's letter instead. His own player's refusal of a new contract is his
// letter too, and the offer ends with it.
TEST_F(HumanMarkets, APlayerWhoRefusesHisContractSaysWhy)
{
    ASSERT_EQ(m_pClub->m_pDivision->m_byDivisionNumber, 1) << "a top club: no release clause is asked of it";
    struct Case {
        const char* pszName;
        uint16_t wClauses;
        uint16_t wLetter;  // 0: one of the doubts about the club
        bool bOwnPlayer;
        bool bBroke;
    };
    const uint16_t awReasonLetters[] = {70, 72, 73, 208, 209, 210};
    int nPlayer = 0;
    for (const Case& c :
         {Case{"no clauses", 0, 208, false, false}, Case{"wages while injured given", 0x2, 210, false, false},
          Case{"every clause given", 0x7, 0, false, false}, Case{"a club that cannot pay", 0x7, 116, false, true},
          Case{"his own player", 0, 208, true, false}}) {
        SCOPED_TRACE(c.pszName);
        CPlayerDatabase* pPlayer = c.bOwnPlayer ? m_pHuman->GetSheetPlayer(0)
                                                : static_cast<CPlayerDatabase*>(
                                                      OtherClub()->m_lstPlayers.GetAt(nPlayer++)->pData);
        ASSERT_NE(pPlayer, nullptr);
        const ID_PLAYER id = pPlayer->m_idPerson;
        CBuyOfferDatabase* pOffer = nullptr;
        if (c.bOwnPlayer) {
            ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, m_pClub, 0, nullptr, 0, 0), 0);
            pOffer = H().GetBuyOffer(id, m_pClub->GetID());
        } else {
            pOffer = AcceptedBid(pPlayer);
        }
        ASSERT_NE(pOffer, nullptr);
        const uint32_t dwOfferID = pOffer->GetOfferID();
        PLAYERCONTRACT poor;
        poor.dwStartDate = H().GetGameDate().GetValue();
        poor.dwEndDate = CDate(H().GetGameDate().GetValue(), 364).GetValue();
        poor.wClauses = c.wClauses;
        int nReason = -1;
        pPlayer->GetOfferAttraction(poor, m_pClub, nReason);
        uint16_t wLetter = c.wLetter;
        if (wLetter == 0) {
            ASSERT_GE(nReason, 0);
            ASSERT_LT(nReason, 4) << "with every clause given only his doubts remain";
            wLetter = std::array<uint16_t, 4>{70, 70, 72, 73}[static_cast<size_t>(nReason)];
        }
        if (c.bBroke)
            m_pClub->m_nBankBalance = -10000000;
        for (int nRefusal = 1; nRefusal <= (c.bOwnPlayer ? 1 : 3); ++nRefusal) {
            SCOPED_TRACE(nRefusal);
            ASSERT_EQ(H().MakeOfferToPlayer(id, m_pClub->GetID(), poor), 0);
            RunEvent(m_pClub->m_pCountry, 7, dwOfferID);
            EXPECT_EQ(CountNews(wLetter, id), c.bBroke ? nRefusal : std::min(nRefusal, 2)) << "letter " << wLetter;
            EXPECT_EQ(CountNews(74, id), nRefusal == 3 ? 1 : 0);
        }
        int nLetters = 0;
        for (uint16_t wReason : awReasonLetters)
            nLetters += CountNews(wReason, id);
        EXPECT_EQ(nLetters, c.bBroke ? 0 : c.bOwnPlayer ? 1 : 2) << "one letter a refusal, and only one";
        m_pClub->m_nBankBalance = 50000000;
        const CNewsItem* pLetter = LastNewsOf(m_pHuman, wLetter, id);
        ASSERT_NE(pLetter, nullptr);
        EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
        if (c.bOwnPlayer) {
            EXPECT_EQ(H().GetBuyOffer(id, m_pClub->GetID()), nullptr) << "the offer has ended";
            EXPECT_EQ(CountNews(198, id), 0) << "no word of a transfer called off";
            EXPECT_EQ(pPlayer->m_pClub, m_pClub);
        } else {
            H().WithdrawBuyOffer(id, m_pClub->GetID(), false);
        }
    }
}

// A human buying another human's player: the seller's answer given on his// A human buying another human's player: the seller's answer given on his
// screens is a letter to the buyer at once, a yes with three weeks to put a
// contract, a no with three weeks to raise the bid; once the player takes
// the contract, the move waits for both to confirm, each on his own side,
// and each hears of the move in his mail.
TEST_F(HumanMarkets, ABidForAnotherHumansPlayerWaitsOnBothHumans)
{
    CSaveGame* pSeller = SecondHuman();
    ASSERT_NE(pSeller, nullptr);
    CClubDatabase* pSellerClub = pSeller->GetClub();
    for (bool bAccept : {false, true}) {
        SCOPED_TRACE(bAccept ? "accepted" : "refused");
        CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(
            (bAccept ? pSellerClub->m_lstPlayers.GetHead()->pNext : pSellerClub->m_lstPlayers.GetHead())->pData);
        const ID_PLAYER id = pPlayer->m_idPerson;
        CBuyOfferDatabase* pOffer = Bid(pPlayer, static_cast<int32_t>(pPlayer->m_dwValue));
        ASSERT_NE(pOffer, nullptr);
        const uint32_t dwOfferID = pOffer->GetOfferID();
        RunEvent(pPlayer->m_pCountry, 5, id);
        EXPECT_EQ(pOffer->GetFlags() & BUYOFFER_ANSWERED, 0) << "the bid waits for the seller";
        MarketDay();
        ASSERT_NE(pPlayer->m_pCountry->FindEvent(10, dwOfferID), nullptr) << "the seller's time to answer";

        // What the seller's answer on the player's details does.
        H().Markets().Negotiations().AnswerBidForHumansPlayer(pOffer, bAccept);
        const uint16_t wLetter = bAccept ? 177 : 178;
        const CNewsItem* pLetter = LastNewsOf(m_pHuman, wLetter, id);
        ASSERT_NE(pLetter, nullptr) << "the buyer hears the answer at once";
        EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_B), pSellerClub->GetID());
        EXPECT_EQ(CountNewsOf(pSeller, wLetter, id), 0) << "the letter is the buyer's";
        if (!bAccept) {
            ExpectDeadline(m_pClub->m_pCountry, 6, dwOfferID);
            MarketDay();
            EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), pOffer) << "he may raise it";
            RunEvent(m_pClub->m_pCountry, 6, dwOfferID);
            MarketDay();
            EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr) << "not raised, it ends";
            continue;
        }
        ExpectDeadline(pSellerClub->m_pCountry, 13, dwOfferID);
        MarketDay();
        EXPECT_EQ(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0) << "the contract is the buyer's to put";

        ASSERT_EQ(H().MakeOfferToPlayer(id, m_pClub->GetID(), GoodContract(pPlayer)), 0);
        EXPECT_EQ(pSellerClub->m_pCountry->FindEvent(13, dwOfferID), nullptr) << "put in time";
        RunEvent(m_pClub->m_pCountry, 7, dwOfferID);
        RunEvent(pPlayer->m_pCountry, 8, id);
        ASSERT_TRUE(pOffer->IsAgreed());
        EXPECT_EQ(pOffer->GetFlags() & (BUYOFFER_BIDDER_CONFIRMED | BUYOFFER_SELLER_CONFIRMED), 0);
        ExpectDeadline(pPlayer->m_pCountry, 11, dwOfferID);
        ExpectDeadline(m_pClub->m_pCountry, 12, dwOfferID);
        for (uint16_t wConfirmation : {BUYOFFER_BIDDER_CONFIRMED, BUYOFFER_SELLER_CONFIRMED}) {
            MarketDay();
            EXPECT_EQ(m_pClub->m_pCountry->FindEvent(14, dwOfferID), nullptr) << "both must confirm";
            pOffer->SetFlags(pOffer->GetFlags() | wConfirmation);
        }
        MarketDay();
        ASSERT_NE(m_pClub->m_pCountry->FindEvent(14, dwOfferID), nullptr);
        RunEvent(m_pClub->m_pCountry, 14, dwOfferID);
        EXPECT_EQ(pPlayer->m_pClub, m_pClub);
        EXPECT_EQ(CountNews(104, id), 1) << "the buyer's letter of his arrival";
        EXPECT_EQ(CountNewsOf(pSeller, 105, id), 1) << "the seller's of his leaving";
        EXPECT_EQ(pSeller->FindSquadEntry(id), nullptr);
    }
}

TEST_F(HumanMarkets, AStaffMemberHiredByOneHumanClosesTheOthersOffers)
{
    CClubDatabase* pSecondClub = OtherClub();
    CSaveGame* pSecond = CSaveGame::CreateNewHuman(H(), 1, "Bea Marsh", 3, 1);
    ASSERT_NE(pSecond, nullptr);
    pSecond->TakeOverClub(pSecondClub);
    int nCursor = 0;
    CStaffDatabase* pStaff = H().Pools().FindNextStaffByType(0, nCursor);
    ASSERT_NE(pStaff, nullptr);
    const ID_STAFF id = pStaff->GetId();
    ASSERT_NE(m_pHuman->AddStaffNegotiation(id, 1000), nullptr);
    STAFFNEGOTIATION* pLosing = pSecond->AddStaffNegotiation(id, 900);
    ASSERT_NE(pLosing, nullptr);
    pLosing->byStatus = 1;

    ASSERT_EQ(H().HireStaff(id, m_pClub), 0);
    EXPECT_EQ(pLosing->byStatus, 2);
    int nNews = 0;
    for (const CNewsItem* p : pSecond->GetNews().GetIncoming().Items<CNewsItem>())
        nNews += p->GetType() == 8 && p->GetSlot(NEWS_SLOT_STAFF) == id;
    EXPECT_EQ(nNews, 1);
    for (const CNewsItem* p : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
        EXPECT_FALSE(p->GetType() == 8 && p->GetSlot(NEWS_SLOT_STAFF) == id) << "the winner is not told he lost";
}

// His bid for a player of a computer club, followed through the day loop as
// he plays: the club answers the next day, one letter from its chairman;
// accepted and left without a contract for three weeks, the bid lapses with
// one letter in the selling club's voice, and the report of it is dated the
// day he made the bid and names the club he made it to.
TEST_F(HumanMarkets, HisBidIsAnsweredTheNextDayAndLapsesInTheSellersWords)
{
    CClubDatabase* pSeller = OtherClub();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    m_pClub->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pSeller).BuildAskingTerms(adwTerms, pPlayer);
    adwTerms[PLAYER_TERMS_INSTALMENT] *= 3;
    const CDate bidDay = H().GetGameDate();
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, m_pClub, static_cast<int32_t>(pPlayer->m_dwValue), adwTerms, 0, 0), 0);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, m_pClub->GetID());
    ASSERT_NE(pOffer, nullptr);
    const uint32_t dwOfferID = pOffer->GetOfferID();

    RunDays(1);
    ASSERT_NE(pOffer->GetFlags() & BUYOFFER_ANSWERED, 0) << "the club answers the next day";
    ASSERT_EQ(pOffer->GetClubAnswer(), 0) << "on terms three times its asking";
    EXPECT_EQ(CountNews(177, id), 1);
    EXPECT_EQ(pOffer->GetDaysWaited(), 1);

    // He puts no contract to the player: three weeks on, the bid lapses.
    while (H().Markets().FindBuyOfferByID(dwOfferID) && H().GetGameDate() < CDate(bidDay.GetValue(), 30))
        RunDays(1);
    EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOfferID), nullptr) << "lapsed by " << H().GetGameDate().GetValue();
    EXPECT_EQ(CountNews(179, id), 1) << "one letter from the selling club";
    EXPECT_EQ(CountNews(200, id), 0) << "none in a bidder's words";
    const CNewsItem* pLetter = LastNewsOf(m_pHuman, 179, id);
    ASSERT_NE(pLetter, nullptr);
    EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_B), pSeller->GetID()) << "the letter names the selling club";
    const CBuyOfferDatabase* pEnded = m_pHuman->GetEndedBuyOffers().FindItem<CBuyOfferDatabase>(
        [&](const CBuyOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
    ASSERT_NE(pEnded, nullptr);
    EXPECT_NE(pEnded->GetFlags() & BUYOFFER_LAPSED, 0);
    EXPECT_EQ(pEnded->GetSecondParty(), pSeller->GetID()) << "the club he bid to";
    const uint8_t* pReport = static_cast<const uint8_t*>(m_pHuman->GetTransferOfferReports().GetTail()->pData);
    const int nDaysAgo = pEnded->GetDaysWaited() + CEndedOfferReports::GetTransferReportAge(pReport);
    EXPECT_EQ(CDate(H().GetGameDate().GetValue(), -nDaysAgo).GetValue(), bidDay.GetValue())
        << "the report is dated the day of the bid";
}

// The player he bid for joins another club: his bid ends among his ended
// offers and he is told the deal is off, rather than losing it unseen.
TEST_F(HumanMarkets, HisBidEndsWithALetterWhenThePlayerGoesElsewhere)
{
    CClubDatabase* pSeller = OtherClub();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    CBuyOfferDatabase* pOwn = Bid(pPlayer, 1000);
    ASSERT_NE(pOwn, nullptr);
    const uint32_t dwOwnID = pOwn->GetOfferID();
    CClubDatabase* pBuyer = ClubOfAnotherDivision();
    ASSERT_NE(pBuyer, nullptr);
    CBuyOfferDatabase* pWinning = Bid(pPlayer, 5000000, pBuyer);
    ASSERT_NE(pWinning, nullptr);
    ASSERT_EQ(H().TransferPlayer(pWinning), 0);
    ASSERT_EQ(pPlayer->m_pClub, pBuyer);
    EXPECT_EQ(H().Markets().FindBuyOfferByID(dwOwnID), nullptr);
    EXPECT_TRUE(IsEndedBuyOffer(dwOwnID)) << "kept among his ended offers";
    EXPECT_EQ(CountNews(198, id), 1) << "told the deal is off";
}

// The transfer and loan lists hold players from the game's first day, and a
// player listed by a club's weekly work on a Monday is listed that Monday.
TEST_F(HumanMarkets, TheListsHoldPlayersFromTheFirstDayDatedTheDayTheyWereListed)
{
    ASSERT_EQ(H().GetGameDate().GetValue(), CDate(1999, 7, 1).GetValue());
    EXPECT_GT(H().Markets().GetListMarket().GetCount(), 0) << "transfer list on the first day";
    EXPECT_GT(H().Markets().GetLoanMarket().GetCount(), 0) << "loan list on the first day";
    // The day before the first Monday, then the Monday itself.
    while (CDate(H().GetGameDate().GetValue(), 1).GetDayOfWeek() != 1)
        RunDays(1);
    std::vector<ID_PLAYER> before;
    for (const CListMarketEntry* p : H().Markets().GetListMarket().Items<CListMarketEntry>())
        before.push_back(p->GetPlayerID());
    RunDays(1);
    ASSERT_EQ(H().GetGameDate().GetDayOfWeek(), 1);
    int nNew = 0;
    for (const CListMarketEntry* p : H().Markets().GetListMarket().Items<CListMarketEntry>()) {
        const CPlayerDatabase* pPlayer = H().GetPlayerFromID(p->GetPlayerID());
        ASSERT_NE(pPlayer, nullptr);
        if (std::find(before.begin(), before.end(), p->GetPlayerID()) != before.end())
            continue;
        ++nNew;
        EXPECT_EQ(pPlayer->m_wDaysListed, 0) << pPlayer->GetShortName() << " was listed today";
    }
    EXPECT_GT(nNew, 0) << "the Monday's work lists players";
}

// A computer club that turns down his bid on terms names the fee, paid at
// once, for which it would sell: a bid under it is refused again with the
// same fee, a bid of it is accepted.
TEST_F(HumanMarkets, ARefusedBidOnTermsNamesTheFeeTheClubWouldTake)
{
    CClubDatabase* pSeller = OtherClub();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    ASSERT_NE(Bid(pPlayer, 1000), nullptr);
    RunEvent(pPlayer->m_pCountry, 5, id);
    const CNewsItem* pLetter = LastNewsOf(m_pHuman, 181, id);
    ASSERT_NE(pLetter, nullptr) << "the refusal names a fee";
    EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_B), pSeller->GetID());
    const auto nCounter = static_cast<int32_t>(pLetter->GetSlot(NEWS_SLOT_SUBTYPE));
    EXPECT_GT(nCounter, 1000);
    EXPECT_EQ(CountNews(178, id), 0) << "one letter for one answer";

    CBuyOfferDatabase* pOffer = Bid(pPlayer, nCounter - nCounter / 10);
    ASSERT_NE(pOffer, nullptr);
    RunEvent(pPlayer->m_pCountry, 5, id);
    EXPECT_EQ(pOffer->GetClubAnswer(), 2) << "under the fee named: refused again";
    EXPECT_EQ(static_cast<int32_t>(LastNewsOf(m_pHuman, 181, id)->GetSlot(NEWS_SLOT_SUBTYPE)), nCounter);

    pOffer = Bid(pPlayer, nCounter);
    ASSERT_NE(pOffer, nullptr);
    RunEvent(pPlayer->m_pCountry, 5, id);
    EXPECT_EQ(pOffer->GetClubAnswer(), 0) << "the fee named is accepted";
    EXPECT_EQ(CountNews(177, id), 1);
}

}  // namespace
}  // namespace humans_test
