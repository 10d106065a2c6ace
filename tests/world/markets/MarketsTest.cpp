// The markets on the starting world: a fee transfer from bid to completion,
// a loan from start to return, offers and listings refused where they must
// be, empty markets, the people pools, and a month of the world's own
// transfers kept saveable and loadable.
#include "../money/ClubBooks.h"
#include "../days/DayLoopSupport.h"
#include "MarketEvents.h"

#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/money/CContractClauses.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"
#include "world/people/NationalityTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

using namespace dayloop_test;

namespace {

// Drives the transfer and loan markets of a whole game world through the handler's calls and
// checks what they leave in squads, books, season records and identifier tables. The fixture's
// helpers pick clubs by their place in the divisions, so a test gets the same clubs whenever it
// asks. A negotiation is stepped by hand through RunEvent, which takes one pending event out of a
// country's queue and runs it on the same day, or is left to the daily loop through RunDays. Tests
// often write balances, ratings, flags or counts straight into clubs and players, so that the rule
// under test decides the outcome. ExpectIdentifiersResolve is the shared check after a move that
// lists, counts and identifiers still agree.
class Markets : public DayLoopWorld {
protected:
    // Every club, division by division in the order of their numbers.
    std::vector<CClubDatabase*> ClubsByID()
    {
        // The order is fixed by the divisions and their lists, and callers lean on it: the digest
        // test compares two runs entry by entry, which needs both to walk the clubs alike.
        std::vector<CClubDatabase*> clubs;
        for (CDivisionDatabase* pDivision : Divisions())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                clubs.push_back(pClub);
        return clubs;
    }
    // Two clubs of the first division of the first country.
    std::pair<CClubDatabase*, CClubDatabase*> TwoClubs()
    {
        // Takes places 0 and 1 of the list, so the division must hold two clubs or more. A second
        // call gives the same pair while the list stands, which lets a test ask once for the first
        // club and again for the second.
        CDivisionDatabase* pDivision = Divisions().front();
        auto* pA = static_cast<CClubDatabase*>(pDivision->m_lstClubsByID.GetAt(0)->pData);
        auto* pB = static_cast<CClubDatabase*>(pDivision->m_lstClubsByID.GetAt(1)->pData);
        return {pA, pB};
    }
    // A club of another division of the same country.
    CClubDatabase* ClubElsewhere(const CClubDatabase* pClub)
    {
        // Takes the first other division of the country that has a club. The result is null where
        // no such division exists, so callers assert it before use. Because the division differs,
        // a move between the two clubs should show in two sets of season records.
        for (CDivisionDatabase* pDivision : Divisions())
            if (pDivision != pClub->m_pDivision && pDivision->m_pCountry == pClub->m_pCountry &&
                pDivision->GetClubCount() > 0)
                return static_cast<CClubDatabase*>(pDivision->m_lstClubsByID.GetHead()->pData);
        return nullptr;
    }
    // The identifier must fit the event: for types 5, 8, 17 and 18 the tests pass the player and
    // his country, for type 14 the offer and the buying club's country. A missing event is a fatal
    // failure in the helper alone, so the calling test carries on after it.
    void RunEvent(CCountryDatabase* pCountry, uint8_t byType, uint32_t dwID)
    {
        RunPendingMarketEvent(H(), pCountry, byType, dwID);
    }
    // Every player, loan and pool entry found again through the identifier tables.
    static void ExpectIdentifiersResolve(CDatabaseHandler& handler)
    {
        // One set serves the whole world, not one club, so a player left in his old squad after a
        // move is caught as a second entry. The ASSERT below leaves this helper only, not the test
        // that called it.
        std::set<ID_PLAYER> seen;
        for (CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
            for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
                for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                    ASSERT_EQ(handler.GetClubFromID(pClub->GetID()), pClub);
                    // The squad size is kept beside the list as a number of its own, so each
                    // transfer, retirement or promotion has to change both.
                    EXPECT_EQ(pClub->m_nPlayerCount, pClub->m_lstPlayers.GetCount());
                    for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
                        EXPECT_TRUE(seen.insert(p->m_idPerson).second) << "player " << p->m_idPerson << " twice";
                        EXPECT_EQ(handler.GetPlayerFromID(p->m_idPerson), p);
                        EXPECT_EQ(p->m_pClub, pClub);
                    }
                    // A borrowed player is not put into the set, so he may stand in his own club's
                    // list as well. What is checked instead is his state and the borrowing club's
                    // number stored with him.
                    for (CPlayerDatabase* p : pClub->m_lstLoanIns.Items<CPlayerDatabase>()) {
                        EXPECT_EQ(handler.GetPlayerFromID(p->m_idPerson), p);
                        EXPECT_EQ(p->m_byTransferState, PLAYER_TRANSFER_ON_LOAN);
                        EXPECT_EQ(p->m_wLoanClubId, pClub->GetID());
                    }
                    if (pClub->m_wManagerId) {
                        EXPECT_NE(pClub->GetManager(), nullptr) << pClub->GetName();
                    }
                }
        // The list's entries are not pointers to managers: the identifier itself is stored in the
        // pointer's place. It is cast back to a number and must not be dereferenced.
        for (const void* pId : handler.Pools().GetUnemployedManagers().Items<void>())
            EXPECT_NE(handler.Identifiers().GetPoolManager(static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(pId))),
                      nullptr);
        for (const CListMarketEntry* p : handler.Markets().GetListMarket().Items<CListMarketEntry>())
            EXPECT_NE(handler.GetPlayerFromID(p->GetPlayerID()), nullptr);
        // Offers name player and club by number, so an offer that outlived its player would show
        // here as a lookup that finds nobody.
        for (const CBuyOfferDatabase* p : handler.Markets().GetBuyOffers().Items<CBuyOfferDatabase>()) {
            EXPECT_NE(handler.GetPlayerFromID(p->GetPlayerID()), nullptr);
            EXPECT_NE(handler.GetClubFromID(p->GetBiddingClubID()), nullptr);
        }
    }
};

// Follows one bid through its three events: type 5 lets the selling club answer, type 8 lets the
// player answer the contract, type 14 completes the move. Squads, money, contract, offers and
// records are then compared with figures taken before the bid.
TEST_F(Markets, FeeTransferFromBidToCompletionMovesPlayerContractAndMoney)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    pBuyer->m_nBankBalance = 50000000;
    // With the accumulators emptied the buyer's booked balance can be written below as 50000000
    // less what he paid. The seller's books are left as they are and compared with the figure
    // taken next.
    std::fill(std::begin(pBuyer->m_anFinanceAccumulators), std::end(pBuyer->m_anFinanceAccumulators), 0);
    const int64_t nSellerBefore = BookedBalance(*pSeller);
    const CXList& records = pSeller->m_pDivision->m_lstSeasonTransfers;
    const int nRecordsBefore = records.GetCount();
    const int nBuyerSquad = pBuyer->m_nPlayerCount, nSellerSquad = pSeller->m_nPlayerCount;

    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pSeller).BuildAskingTerms(adwTerms, pPlayer);
    // The asking terms are drawn with some chance in them, so the bid is twice their total to
    // stand clear of any draw. The terms array itself stays as it was asked; just the sum named in
    // the offer is doubled.
    const int32_t nFee = CClubTransferDesk::GetTermsTotal(adwTerms) * 2;
    ASSERT_GT(nFee, 0);
    // Throughout these tests 0 means that the call was carried out and 2 that it was refused. The
    // same bid made twice shows both: the first leaves one open offer, the second is turned down
    // and the count stays at 1.
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, nFee, adwTerms, 0, 0), 0);
    EXPECT_EQ(H().Markets().CountOpenBuyOffers(id), 1);
    EXPECT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, nFee, adwTerms, 0, 0), 2) << "one offer per club";

    // His club answers, the bidder proposes a contract, he takes it, the move completes.
    RunEvent(pPlayer->m_pCountry, 5, id);
    // The offer is looked up after the club's answer and its pointer is then held over the
    // player's answer, because the completing event is found by the offer's number. Once that
    // event has run the offer is gone, so the pointer must not be used after it.
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pBuyer->GetID());
    ASSERT_NE(pOffer, nullptr);
    EXPECT_NE(pOffer->GetFlags() & 0x04, 0) << "accepted at twice the asking terms: contract proposed";
    RunEvent(pPlayer->m_pCountry, 8, id);
    RunEvent(pBuyer->m_pCountry, 14, pOffer->GetOfferID());

    EXPECT_EQ(pPlayer->m_pClub, pBuyer);
    EXPECT_EQ(H().GetPlayerFromID(id), pPlayer);
    EXPECT_EQ(pBuyer->m_nPlayerCount, nBuyerSquad + 1);
    EXPECT_EQ(pSeller->m_nPlayerCount, nSellerSquad - 1);
    // The fee goes through both clubs' books: the first instalment now, the
    // rest owed on the player's terms to his old club.
    const uint32_t* pTerms = pPlayer->m_adwTransferBlock;
    // The low byte of the counts word is the number of instalments still to come. With 4 left at
    // 10000 each, nLater is 40000, and of a fee of 100000 the buyer has paid 60000 so far. The
    // cast comes before the multiplication, so the product is formed in 64 bits.
    const int64_t nLater = static_cast<int64_t>(pTerms[PLAYER_TERMS_COUNTS] & 0xFF) * pTerms[PLAYER_TERMS_INSTALMENT];
    EXPECT_EQ(pTerms[PLAYER_TERMS_FORMER_CLUB], pSeller->GetID());
    EXPECT_EQ(BookedBalance(*pBuyer), 50000000 - (nFee - nLater));
    EXPECT_EQ(BookedBalance(*pSeller), nSellerBefore + nFee - nLater);
    // Paying off what is left must bring both clubs to exactly the whole fee. A rounding loss in
    // splitting the fee into instalments would show in the two checks after this.
    CContractClauses(*pBuyer).PayOutstandingInstalments(*pPlayer);
    EXPECT_EQ(BookedBalance(*pBuyer), 50000000 - nFee) << "the instalments make up the whole fee";
    EXPECT_EQ(BookedBalance(*pSeller), nSellerBefore + nFee);
    EXPECT_EQ(pPlayer->m_Contract.dwStartDate, H().GetGameDate().GetValue());
    // Contract time is counted in weeks, so three years are 156.
    EXPECT_GE(pPlayer->GetContractTimeLeft(0), 3 * 52) << "three years or more";
    EXPECT_GT(pPlayer->m_Contract.dwYearlyWage, 0u);
    EXPECT_EQ(H().Markets().CountOpenBuyOffers(id), 0);
    EXPECT_TRUE(H().Markets().GetPlayerBuyOffers(id).empty()) << "no offer for him is left";
    ExpectIdentifiersResolve(H());

    // The move is in the season's records once: both clubs share a division.
    ASSERT_EQ(records.GetCount(), nRecordsBefore + 1);
    // New records go to the end of the list, so the tail is this move. It holds the player, the
    // fee, the club he left and the club he joined, in that order. The fee is the whole sum,
    // although part of it was still owed when the move completed.
    const TRANSFERHISTORYVALUES& record = static_cast<CTransferHistoryEntry*>(records.GetTail()->pData)->Get();
    EXPECT_EQ(record.dwValue0, id);
    EXPECT_EQ(record.dwValue1, static_cast<uint32_t>(nFee));
    EXPECT_EQ(record.wValue0, pSeller->GetID());
    EXPECT_EQ(record.wValue1, pBuyer->GetID());
    EXPECT_EQ(record.date, H().GetGameDate());
}

TEST_F(Markets, RefusedBidEndsAndIsSettledByTheDailyStep)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    pBuyer->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
    // Term 6 is the amount of one instalment. Term 8 packs the number of instalments into its low
    // byte and again into the next byte, so 1 | (1 << 8), which is 257, means a single payment.
    adwTerms[6] = 1;
    adwTerms[8] = 1 | (1 << 8);
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, 1, adwTerms, 0, 0), 0);
    RunEvent(pPlayer->m_pCountry, 5, pPlayer->m_idPerson);
    // An offer ends in two steps. The refusal takes it out of the count of open offers at once;
    // the lookup is expected to find nothing after the daily step has run, so a day is let pass
    // before it is checked.
    EXPECT_EQ(H().Markets().CountOpenBuyOffers(pPlayer->m_idPerson), 0) << "a bid of 1 is refused and ends";
    RunDays(1);
    EXPECT_EQ(H().GetBuyOffer(pPlayer->m_idPerson, pBuyer->GetID()), nullptr);
    EXPECT_EQ(pPlayer->m_pClub, pSeller);

    // A club that cannot pay does not bid at all.
    pBuyer->m_nBankBalance = 0;
    // The balance is checked when the bid is made: with nothing in the bank a bid of 1000 is
    // refused before the selling club is asked.
    EXPECT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, 1000, adwTerms, 0, 0), 2);
}

TEST_F(Markets, NegotiationRefusesAnOfferForAnotherClubsPlayer)
{
    // The first club is asked about a player of the second, so the negotiation has no such man in
    // the squad. It must answer 0 and say why in the log.
    auto [pA, pB] = TwoClubs();
    std::vector<std::string> lines;
    // The sink writes into a local vector held by reference. It has to be taken off again before
    // the vector goes out of scope, or a later log line would write into memory that is gone.
    SetDebugLogSink([&](int, const std::string& line) { lines.push_back(line); });
    CBuyOfferDatabase offer;
    offer.SetPlayerID(FirstPlayer(pB)->m_idPerson);
    offer.SetBiddingClubID(pB->GetID());
    // The sum is far above any ordinary price, so a refusal cannot be put down to a bid that was
    // too low. The offer lives on the stack and is handed straight to the club, without entering
    // the market's list.
    offer.SetValue100(100000000);
    EXPECT_EQ(pA->NegotiateBuyTransfer(&offer), 0);
    SetDebugLogSink(nullptr);
    bool bLogged = false;
    for (const std::string& line : lines)
        bLogged |= line.find("[CClubDatabase::NegotiateBuyTransfer] Could not find the player") != std::string::npos;
    EXPECT_TRUE(bLogged);
}

TEST_F(Markets, ListingsAreExclusiveAndExpireExceptFreeTransfers)
{
    auto [pA, pB] = TwoClubs();
    CPlayerDatabase* pListed = FirstPlayer(pA);
    CPlayerDatabase* pFree = FirstPlayer(pB);
    // The arguments are the price, the kind of listing and the days it lasts. A player holds one
    // listing at a time, so the second listing and the loan listing that follow are refused while
    // this one stands.
    ASSERT_EQ(H().AddPlayerToListMarket(pListed, 123456, PLAYER_TRANSFER_LISTED, 3), 0);
    EXPECT_EQ(H().AddPlayerToListMarket(pListed, 1, PLAYER_TRANSFER_LISTED, 3), 2);
    EXPECT_EQ(H().AddPlayerToLoanMarket(pListed, 10), 2) << "never on both markets";
    // The price of 999 is passed on purpose and must be dropped: for a released player the asking
    // price becomes 0, whatever was given.
    ASSERT_EQ(H().AddPlayerToListMarket(pFree, 999, PLAYER_TRANSFER_LEAVING, 3), 0);
    EXPECT_EQ(pFree->m_dwAskingPrice, 0u) << "a released player costs nothing";
    // Both listings were made for 3 days, and 4 are run to pass that term. The one for a fee is
    // then gone from the market and from the player's state, while the released player's is still
    // there.
    RunDays(4);
    EXPECT_EQ(pListed->m_byTransferState, 0) << "expired after three days";
    EXPECT_EQ(H().Markets().FindListMarketEntry(pListed->m_idPerson), nullptr);
    EXPECT_EQ(pFree->m_byTransferState, PLAYER_TRANSFER_LEAVING) << "a free transfer never expires";
    EXPECT_NE(H().Markets().FindListMarketEntry(pFree->m_idPerson), nullptr);
    // Removal reports whether there was something to remove, so the same call gives true once and
    // false after that.
    EXPECT_TRUE(H().RemovePlayerFromListMarket(pFree, 0, 2, 3));
    EXPECT_FALSE(H().RemovePlayerFromListMarket(pFree, 0, 2, 3));
}

TEST_F(Markets, LoanStartsAndEndsOnItsReturnDay)
{
    auto [pParent, pOther] = TwoClubs();
    CClubDatabase* pBorrower = ClubElsewhere(pParent);
    ASSERT_NE(pBorrower, nullptr);
    // A squad player, not one the club would never lend.
    CPlayerDatabase* pPlayer = nullptr;
    // Keeps the first player rated no higher than the squad's average. The walk goes on to the end
    // of the list, and the test for null stops a later match from replacing him.
    for (CPlayerDatabase* p : pParent->m_lstPlayers.Items<CPlayerDatabase>())
        if (!pPlayer && p->m_byRating <= pParent->m_byAverageRating)
            pPlayer = p;
    ASSERT_NE(pPlayer, nullptr);
    const int nLoansBefore = pBorrower->m_nLoanInCount;
    const CXList& parentRecords = pParent->m_pDivision->m_lstSeasonLoans;
    const CXList& borrowerRecords = pBorrower->m_pDivision->m_lstSeasonLoans;
    const int nParentRecords = parentRecords.GetCount(), nBorrowerRecords = borrowerRecords.GetCount();

    // A loan offer accepted by his club, taken up by the player.
    ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, pBorrower->GetID(), 14, pPlayer->m_Contract.dwYearlyWage * 5), 0);
    // Making the same loan offer again renews the one that stands: the number stays and the count
    // of open offers stays at 1. The number is copied and the offer looked up afresh, so the test
    // does not depend on the object being the same one.
    CLoanOfferDatabase* pOffer = H().GetLoanOffer(pPlayer->m_idPerson, pBorrower->GetID());
    ASSERT_NE(pOffer, nullptr);
    const uint32_t dwOfferID = pOffer->GetOfferID();
    ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, pBorrower->GetID(), 14, pPlayer->m_Contract.dwYearlyWage * 5), 0);
    EXPECT_EQ(H().GetLoanOffer(pPlayer->m_idPerson, pBorrower->GetID())->GetOfferID(), dwOfferID)
        << "renewing keeps the offer id";
    EXPECT_EQ(H().Markets().CountOpenLoanOffers(pPlayer->m_idPerson), 1);
    // Type 17 is his club's answer and type 18 the player's. A loan needs no third event: once the
    // player has answered he is out on loan, whereas a purchase is completed by an event of its
    // own.
    RunEvent(pPlayer->m_pCountry, 17, pPlayer->m_idPerson);
    RunEvent(pPlayer->m_pCountry, 18, pPlayer->m_idPerson);

    EXPECT_EQ(pPlayer->m_byTransferState, PLAYER_TRANSFER_ON_LOAN);
    EXPECT_EQ(pPlayer->m_wLoanClubId, pBorrower->GetID());
    EXPECT_EQ(pBorrower->m_nLoanInCount, nLoansBefore + 1);
    EXPECT_FALSE(CClubDatabase::IsAvailable(pPlayer, 0)) << "a loaned-out player does not play for his club";
    EXPECT_EQ(H().TransferPlayerLoan(pPlayer, pOther->GetID(), true, 7), 2) << "already out on loan";
    ExpectIdentifiersResolve(H());
    // Each of the two divisions records the loan once, from its start.
    ASSERT_EQ(parentRecords.GetCount(), nParentRecords + 1);
    ASSERT_EQ(borrowerRecords.GetCount(), nBorrowerRecords + 1);
    for (const CXList* pRecords : {&parentRecords, &borrowerRecords}) {
        // The record holds the lending club, the borrowing club, the days and the year in its four
        // words; month and day are in the second and first byte. Both divisions must hold the same
        // record, since the clubs play in different ones.
        const LOANHISTORYVALUES& record = static_cast<CLoanHistoryEntry*>(pRecords->GetTail()->pData)->Get();
        EXPECT_EQ(record.dwValue, pPlayer->m_idPerson);
        EXPECT_EQ(record.awValues[0], pParent->GetID());
        EXPECT_EQ(record.awValues[1], pBorrower->GetID());
        EXPECT_EQ(record.awValues[2], 14);
        EXPECT_EQ(CDate(record.awValues[3], record.abyValues[1], record.abyValues[0]), H().GetGameDate());
    }

    // The loan runs 14 days, so after 15 its return has fallen due. The player goes back through
    // the daily loop here, not by an event run by hand.
    RunDays(15);
    EXPECT_EQ(pPlayer->m_byTransferState, 0) << "back at his club";
    EXPECT_EQ(pPlayer->m_wLoanClubId, 0);
    EXPECT_EQ(pBorrower->m_nLoanInCount, nLoansBefore);
    EXPECT_EQ(pPlayer->m_pClub, pParent);
    EXPECT_EQ(parentRecords.GetCount(), nParentRecords + 1) << "the return is no new loan";
}

TEST_F(Markets, ARetiringPlayerLeavesTheMarketsHisOffersHisLoanAndHisClub)
{
    // Two players retire with everything the markets can hold on them: the first is listed and has
    // a bid and a loan offer, the second is out on loan and has a move waiting. A third stays, to
    // show that nobody else is touched.
    auto [pClub, pBidder] = TwoClubs();
    CClubDatabase* pBorrower = ClubElsewhere(pClub);
    ASSERT_NE(pBorrower, nullptr);
    auto it = pClub->m_lstPlayers.Items<CPlayerDatabase>().begin();
    CPlayerDatabase* pListed = *it;
    CPlayerDatabase* pLoaned = *++it;
    CPlayerDatabase* pStaying = *++it;
    // The numbers are copied first because the checks after the retirement use them alone. The two
    // players' pointers are not read again once RetirePlayer has taken them.
    const ID_PLAYER idListed = pListed->m_idPerson, idLoaned = pLoaned->m_idPerson;
    const int nSquad = pClub->m_nPlayerCount, nLoansIn = pBorrower->m_nLoanInCount;

    // Listed, with a bid and a loan offer on him.
    pBidder->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pClub).BuildAskingTerms(adwTerms, pListed);
    ASSERT_EQ(H().AddPlayerToListMarket(pListed, pListed->m_dwValue, PLAYER_TRANSFER_LISTED, 65535), 0);
    ASSERT_EQ(H().MakeBuyOfferToClub(pListed, pBidder, CClubTransferDesk::GetTermsTotal(adwTerms), adwTerms, 0, 0), 0);
    ASSERT_EQ(H().MakeLoanOffer(pListed, 0, pBorrower->GetID(), 14, 1000), 0);
    // Out on loan, with a move held back for him.
    ASSERT_EQ(H().TransferPlayerLoan(pLoaned, pBorrower->GetID(), true, 30), 0);
    // The held-back move is dated 60 days ahead, beyond the loan of 30, so it cannot have come due
    // by itself. After it is handed over the test looks for it only through the list of pending
    // transfers.
    auto* pHeld = new CBuyOfferDatabase;
    pHeld->SetPlayerID(idLoaned);
    pHeld->SetBiddingClubID(pBidder->GetID());
    H().AddPendingTransfer(CDate(H().GetGameDate().GetValue(), 60).GetValue(), pHeld);

    // The retiring flag is the condition for RetirePlayer. Without it the call returns false and
    // the player stays in his squad, which is checked further down; the loop sets the flag before
    // it calls.
    EXPECT_FALSE(H().Markets().RetirePlayer(pStaying)) << "not marked retiring";
    for (CPlayerDatabase* p : {pListed, pLoaned}) {
        p->m_dwFlags |= PLAYER_FLAG_RETIRING;
        EXPECT_TRUE(H().Markets().RetirePlayer(p));
    }

    // A retired player's entry in the identifier table remains and is marked, so his number can
    // still be looked up after he has left the squads and markets.
    for (ID_PLAYER id : {idListed, idLoaned})
        EXPECT_TRUE(H().Identifiers().GetPlayerInformation(id)->dwFlags & PLAYERINFO_RETIRED) << id;
    EXPECT_EQ(H().Markets().FindListMarketEntry(idListed), nullptr);
    EXPECT_EQ(H().Markets().CountOpenBuyOffers(idListed), 0);
    EXPECT_EQ(H().GetLoanOffer(idListed, pBorrower->GetID()), nullptr);
    EXPECT_EQ(pBorrower->m_nLoanInCount, nLoansIn) << "the borrower let him go";
    EXPECT_NE(pClub->m_lstPlayers.Find(pStaying), nullptr);
    EXPECT_EQ(pClub->m_nPlayerCount, nSquad - 2);
    for (const PENDINGTRANSFER* p : H().Markets().GetPendingTransfers().Items<PENDINGTRANSFER>())
        EXPECT_NE(p->pOffer->GetPlayerID(), idLoaned) << "the held-back move went with him";
    EXPECT_EQ(pClub->m_pCountry->FindEvent(26, idLoaned), nullptr) << "no loan return is due";
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, ComputerClubCannotMakeASixthLoanOfferForAPlayerWithMoreThanFive)
{
    // Six clubs may offer while 0 to 5 offers stand. The seventh finds six, which is more than
    // five, and is refused. Seven other clubs are gathered for this, so no club offers twice and
    // merely renews its own offer.
    CClubDatabase* pParent = TwoClubs().first;
    CPlayerDatabase* pPlayer = FirstPlayer(pParent);
    std::vector<CClubDatabase*> others;
    for (CClubDatabase* pClub : ClubsByID())
        if (pClub != pParent && others.size() < 7)
            others.push_back(pClub);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, others[i]->GetID(), 28, 1000), 0) << i;
    EXPECT_EQ(H().MakeLoanOffer(pPlayer, 0, others[6]->GetID(), 28, 1000), 2);
    EXPECT_EQ(H().MakeLoanOffer(pPlayer, 0, pParent->GetID(), 28, 1000), 2) << "his own club";
}

TEST_F(Markets, EmptyMarketsDrawNothingAndTheDailyStepsAreQuiet)
{
    // The first day's weekly work listed players and made bids: taken back.
    std::vector<CPlayerDatabase*> listed;
    // The players are gathered first and taken off afterwards, since each removal changes the list
    // that is being walked. The same goes for the bids further down, which are kept as pairs of
    // player and club number.
    for (const CListMarketEntry* p : H().Markets().GetListMarket().Items<CListMarketEntry>())
        listed.push_back(H().GetPlayerFromID(p->GetPlayerID()));
    for (const CLoanMarketEntry* p : H().Markets().GetLoanMarket().Items<CLoanMarketEntry>())
        listed.push_back(H().GetPlayerFromID(p->GetPlayerID()));
    // Both removals are called for every gathered player, whichever market he came from. The
    // result is not looked at, because one of the two normally has nothing to remove; the empty
    // counts below are what matters.
    for (CPlayerDatabase* pPlayer : listed) {
        H().RemovePlayerFromListMarket(pPlayer, 0, 2, 3);
        H().RemovePlayerFromLoanMarket(pPlayer, 0, 2, 3);
    }
    std::vector<std::pair<ID_PLAYER, ID_CLUB>> bids;
    for (const CBuyOfferDatabase* p : H().Markets().GetBuyOffers().Items<CBuyOfferDatabase>())
        bids.emplace_back(p->GetPlayerID(), p->GetBiddingClubID());
    for (const auto& [idPlayer, idClub] : bids)
        H().WithdrawBuyOffer(idPlayer, idClub, false);
    ASSERT_EQ(H().Markets().GetListMarket().GetCount(), 0);
    ASSERT_EQ(H().Markets().GetLoanMarket().GetCount(), 0);
    CClubDatabase* pClub = TwoClubs().first;
    int anMeans[CLUB_POSITION_SLOTS];
    std::fill(anMeans, anMeans + CLUB_POSITION_SLOTS, 0);
    pClub->m_byAverageRating = 60;
    // The value 16 means that no area is weak. With all means at 0 and an average of 60, every
    // area lies below 80 % of the average, which is 48, so some area has to be chosen.
    ASSERT_NE(CClubTransferDesk(*pClub).ChooseWeakestArea(60, anMeans), 16);
    // A desk is a passing helper made anew for each call. What a search is looking for and what it
    // found stay with the club, which is why the count of targets is read from the club.
    CClubTransferDesk(*pClub).SearchTransferTargets();
    EXPECT_LE(pClub->GetTransferTargetCount(), 1) << "only the one club drawn at random can give a target";
    H().DoTransferBuyEventsUpdate(H().GetGameDate());
    H().DoTransferLoanEventsUpdate(H().GetGameDate());
    EXPECT_EQ(H().Markets().GetBuyOffers().GetCount(), 0);
}

TEST_F(Markets, AClubLookingAbroadDrawsFromEveryCountry)
{
    // A top club of a strong country searches every country; with empty
    // markets its one target comes from the club drawn at random.
    CClubDatabase* pClub = TwoClubs().first;
    // These two conditions make the club search abroad at all: a country above level 70 and a
    // division no lower than the second. They are asserted so that a change in the starting world
    // fails here and not in the count of countries at the end.
    ASSERT_GT(pClub->m_pCountry->GetLevel(), 70);
    ASSERT_LE(pClub->m_pDivision->m_byDivisionNumber, 2);
    // The new world lists a few players of some countries; a listed player
    // would be found before any club is drawn.
    std::vector<ID_PLAYER> listed;
    for (const CListMarketEntry* p : H().Markets().GetListMarket().Items<CListMarketEntry>())
        listed.push_back(p->GetPlayerID());
    for (ID_PLAYER id : listed)
        ASSERT_TRUE(H().RemovePlayerFromListMarket(H().GetPlayerFromID(id), 0, 2, 3));
    ASSERT_EQ(H().Markets().GetListMarket().GetCount(), 0);
    std::set<const CCountryDatabase*> found;
    // Which club is drawn is chance, so the search is repeated 600 times and the countries are
    // gathered in a set. The area goes round through all slots, while a lowest rating of 0 and
    // funds of INT32_MAX leave neither quality nor money as a reason to pass a player over.
    for (int nDraw = 0; nDraw < 600; ++nDraw) {
        pClub->m_bySearchArea = static_cast<uint8_t>(nDraw % CLUB_POSITION_SLOTS);
        pClub->m_bySearchMinRating = 0;
        pClub->m_nFundsMark = INT32_MAX;
        // The targets of the draw before are cleared, otherwise entry 0 would still be the old one
        // and the new draw would not be seen.
        CClubTransferDesk(*pClub).ClearTransferTargets();
        CClubTransferDesk(*pClub).SearchTransferTargets();
        if (pClub->GetTransferTargetCount() > 0) {
            int32_t nPlayer = 0;  // the target record begins with the player
            // The target is kept as plain bytes, so the number is copied out of them. Reading it
            // through a cast pointer would depend on the alignment of the array.
            std::memcpy(&nPlayer, CClubTransferDesk(*pClub).GetTransferTarget(0)->abyData, sizeof(nPlayer));
            const CPlayerDatabase* pTarget = H().GetPlayerFromID(static_cast<ID_PLAYER>(nPlayer));
            ASSERT_NE(pTarget, nullptr);
            found.insert(pTarget->m_pClub->m_pCountry);
        }
    }
    EXPECT_EQ(static_cast<int>(found.size()), H().GetCountries().GetCount());
}

TEST_F(Markets, TheMonthsSearchesNoteTheSameTargetsThroughTheListsDigest)
{
    // Full lists: every third player of every club for a fee (some of them
    // beyond most clubs' means, some released, whom a search takes down to
    // two thirds of its mark) and every fifth on loan; some of them retiring.
    H().SetGameDate(CDate(TwoClubs().first->m_pCountry->GetSeasonStartDate().GetValue(), 7));
    int n = 0;
    for (CClubDatabase* pClub : ClubsByID())
        for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
            // The chain of conditions keeps a player off two markets. Number 0 is released at
            // 20000, number 3 is listed at 900 x 4 = 3600, number 5 goes on loan, number 12 is
            // listed at 20000 x 13 = 260000, number 15 fits both rules and is listed for a fee,
            // and number 33 is both listed and retiring.
            if (n % 3 == 0)
                H().AddPlayerToListMarket(p, (n % 4 == 0 ? 20000u : 900u) * static_cast<uint32_t>(n % 97 + 1),
                                          n % 7 == 0 ? PLAYER_TRANSFER_LEAVING : PLAYER_TRANSFER_LISTED, 30);
            else if (n % 5 == 0)
                H().AddPlayerToLoanMarket(p, 30);
            if (n % 11 == 0)
                p->m_dwFlags |= PLAYER_FLAG_RETIRING;
            ++n;
        }
    ASSERT_GT(H().Markets().GetListMarket().GetCount(), 100);
    ASSERT_GT(H().Markets().GetLoanMarket().GetCount(), 50);
    // Every club's targets after the month's round of searches: through the
    // root's planning (with the digest) and club by club (without it), from
    // the same draws.
    const auto targets = [&](bool bDigest) {
        // Both runs start from the same state: old targets are cleared and the random numbers
        // seeded alike. The clubs share one stream of draws, so the loop without the digest has to
        // visit them in the order the planning does, or the two runs would part at the first
        // difference.
        for (CClubDatabase* pClub : ClubsByID())
            CClubTransferDesk(*pClub).ClearTransferTargets();
        plat::srand(4242);
        if (bDigest)
            H().Markets().DoClubsTransferPlanning(false, true);
        else
            for (CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
                for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
                    for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                        CClubTransferDesk(*pClub).ChooseTransferTargets();
        std::vector<std::vector<uint8_t>> noted;
        for (CClubDatabase* pClub : ClubsByID())
            for (int i = 0; i < pClub->GetTransferTargetCount(); ++i) {
                const CLUBTRANSFERTARGET* p = CClubTransferDesk(*pClub).GetTransferTarget(i);
                // The whole record is compared byte by byte, with the low byte of the club's
                // number added behind it. The same target noted by another club therefore counts
                // as a difference.
                noted.emplace_back(p->abyData, p->abyData + sizeof(p->abyData));
                noted.back().push_back(static_cast<uint8_t>(pClub->GetID()));
            }
        return noted;
    };
    const std::vector<std::vector<uint8_t>> withDigest = targets(true);
    // More targets than clubs shows that the lists were really searched; two runs that found
    // nothing would also be equal.
    EXPECT_GT(withDigest.size(), ClubsByID().size()) << "the lists gave targets";
    // The second run follows on the same world, so a round of searches must change nothing that
    // the next one reads, apart from the targets cleared at its start.
    EXPECT_EQ(targets(false), withDigest);
    EXPECT_EQ(H().Markets().GetMarketDigest(), nullptr) << "the digest lasts for the round of searches only";
}

TEST_F(Markets, ASearchTakesPlayersByItsMarkAndTheHighestMarkTheyMeet)
{
    // Every rating against every mark: a listed player meets the mark, a
    // released one two thirds of it (rounded down), a retiring one none. The
    // squad's average is set where no rating stands far above it.
    CClubDatabase* pClub = TwoClubs().first;
    // The rule against players far above the squad allows 115 % of its average. With 255 that is
    // 293, beyond any rating a byte can hold, so it cannot interfere here.
    pClub->m_byAverageRating = 255;
    for (const uint8_t byState : {uint8_t{PLAYER_TRANSFER_LISTED}, uint8_t{PLAYER_TRANSFER_LEAVING}})
        for (const bool bRetiring : {false, true})
            for (int nRating = 0; nRating < 256; ++nRating)
                for (int nMark = 0; nMark < 256; ++nMark) {
                    // The facts are filled in by hand, so the rule can be tried on every pair of
                    // rating and mark without a player for each. ASSERT is used because a broken
                    // rule would otherwise report up to 262144 failures.
                    CClubTransferDesk::TargetFacts facts;
                    facts.byTransferState = byState;
                    facts.dwFlags = bRetiring ? PLAYER_FLAG_RETIRING : 0u;
                    facts.byRating = static_cast<uint8_t>(nRating);
                    // Whole-number division rounds down: a mark of 100 asks 66 of a released
                    // player, 101 asks 67, and 1 asks 0.
                    const int nNeeded = byState == PLAYER_TRANSFER_LEAVING ? nMark * 2 / 3 : nMark;
                    const bool bTaken = !bRetiring && nRating >= nNeeded;
                    pClub->m_bySearchMinRating = static_cast<uint8_t>(nMark);
                    ASSERT_EQ(CClubTransferDesk(*pClub).IsSuitableTarget(0, facts, true, -1), bTaken)
                        << "state " << int{byState} << " retiring " << bRetiring << " rating " << nRating << " mark "
                        << nMark;
                    // The same rule is read from the other side. A released player rated 66 meets
                    // marks up to 100, since 101 would need 67. For a retiring player the answer
                    // must lie below 0, as he does not meet even a mark of 0.
                    ASSERT_EQ(nMark <= CClubTransferDesk::HighestMarkMet(facts), bTaken)
                        << "state " << int{byState} << " retiring " << bRetiring << " rating " << nRating << " mark "
                        << nMark;
                }
}

TEST_F(Markets, ASearchPassesOverPlayersFarAboveTheSquad)
{
    // Up to 115 % of the squad's average rating a player is a target; above
    // it he would not come down to the club, listed or released.
    CClubDatabase* pClub = TwoClubs().first;
    pClub->m_bySearchMinRating = 0;
    struct Case {
        int nAverage, nRating;
        bool bTaken;
    };
    // The cases sit on both sides of the limit: 115 % of 60 is 69, of 40 is 46 and of 80 is 92.
    // The limit itself still counts as within reach, and one point more does not. The mark of 0
    // set above leaves this rule alone to decide.
    const Case cases[] = {
        {60, 60, true},  {60, 69, true}, {60, 70, false}, {40, 46, true},
        {40, 47, false}, {80, 92, true}, {80, 93, false},
    };
    for (const uint8_t byState : {uint8_t{PLAYER_TRANSFER_LISTED}, uint8_t{PLAYER_TRANSFER_LEAVING}})
        for (const Case& c : cases) {
            CClubTransferDesk::TargetFacts facts;
            facts.byTransferState = byState;
            facts.byRating = static_cast<uint8_t>(c.nRating);
            pClub->m_byAverageRating = static_cast<uint8_t>(c.nAverage);
            EXPECT_EQ(CClubTransferDesk(*pClub).IsSuitableTarget(0, facts, true, -1), c.bTaken)
                << "average " << c.nAverage << " rating " << c.nRating << " state " << int{byState};
        }
}

TEST_F(Markets, WeakestAreaPrefersAShortAreaAndSkipsAStrongSquad)
{
    CClubDatabase* pClub = TwoClubs().first;
    pClub->m_byAverageRating = 70;
    int anMeans[CLUB_POSITION_SLOTS];
    std::fill(anMeans, anMeans + CLUB_POSITION_SLOTS, 70);
    // With every mean at 70 all areas lie above 56, which is 80 % of the average, so the answer is
    // 16 for none.
    EXPECT_EQ(CClubTransferDesk(*pClub).ChooseWeakestArea(70, anMeans), 16) << "every area above 80 % of the average";

    std::fill(pClub->m_abyPlayersByPosition, pClub->m_abyPlayersByPosition + CLUB_POSITION_SLOTS, 2);
    // Slots 14 and 15 at 40 fall below 56 and would be the choice by rating. A shortage of men
    // goes before a low rating, however, so the two goalkeepers in slot 0 win.
    anMeans[14] = anMeans[15] = 40;  // area 7 rated lowest
    EXPECT_EQ(CClubTransferDesk(*pClub).ChooseWeakestArea(70, anMeans), 0)
        << "two goalkeepers are below their minimum of three";
    pClub->m_abyPlayersByPosition[0] = 4;
    // With four goalkeepers the shortage is gone and the ratings decide. The answer is 14, the
    // first slot of the weak pair, not the area's own number 7.
    EXPECT_EQ(CClubTransferDesk(*pClub).ChooseWeakestArea(70, anMeans), 14);
}

// A computer club's search bids with its balance less half a year of its
// players' wages; what it may pay at a completion is still its whole balance.
TEST_F(Markets, AComputerClubsSearchKeepsHalfAYearsWagesBack)
{
    CClubDatabase* pClub = TwoClubs().first;
    pClub->m_byAverageRating = 70;
    int anMeans[CLUB_POSITION_SLOTS];
    std::fill(anMeans, anMeans + CLUB_POSITION_SLOTS, 70);
    anMeans[14] = anMeans[15] = 40;
    // Four men in every slot leave no area short, so the low means of slots 14 and 15 alone lead
    // to the choice of 14 below.
    std::fill(pClub->m_abyPlayersByPosition, pClub->m_abyPlayersByPosition + CLUB_POSITION_SLOTS, 4);
    pClub->m_nAverageWage = 100000;
    pClub->m_nPlayerCount = 24;  // 2.4 M a year: 1.2 M kept back
    struct Case {
        int32_t nBalance, nMark;
    };
    // What is kept back is 24 x 100000 / 2 = 1200000. A balance of 5000000 leaves 3800000 and
    // 1200001 leaves 1. At 1200000 nothing is left, and anything lower, debts included, stops at 0
    // and does not go below it.
    const Case cases[] = {{5000000, 3800000}, {1200001, 1}, {1200000, 0}, {300000, 0}, {-800000, 0}};
    CClubTransferDesk::TargetFacts facts;
    facts.byTransferState = PLAYER_TRANSFER_LISTED;
    facts.byRating = 60;
    facts.byRole = 14;
    for (const Case& c : cases) {
        pClub->m_nBankBalance = c.nBalance;
        pClub->m_bySearchMinRating = 0;
        CClubTransferDesk desk(*pClub);
        ASSERT_EQ(desk.ChooseWeakestArea(70, anMeans), 14);
        EXPECT_EQ(pClub->m_nFundsMark, c.nMark) << c.nBalance;
        // The funds for a completion do not know the wages kept back: a club with 300000 has a
        // search mark of 0 and still 300000 to pay with.
        EXPECT_EQ(desk.GetTransferFunds(), std::max(0, c.nBalance)) << c.nBalance;
        // The lowest rating is set back to 0 after the choice of area, so that the player's 60
        // cannot be what refuses him. The two checks then differ by 1 in the price alone: exactly
        // the mark is affordable, the mark plus 1 is not.
        pClub->m_bySearchMinRating = 0;
        EXPECT_TRUE(desk.IsSuitableTarget(14, facts, true, c.nMark)) << c.nBalance;
        EXPECT_FALSE(desk.IsSuitableTarget(14, facts, true, int64_t{c.nMark} + 1)) << c.nBalance;
    }
}

TEST_F(Markets, PoolsStartFullAndAreRefilled)
{
    EXPECT_EQ(H().Pools().GetUnemployedManagers().GetCount(), CPeoplePools::kManagerPoolSize);
    EXPECT_EQ(H().Pools().GetPoolManagerCount(), CPeoplePools::kManagerPoolSize);
    const int anExpected[6] = {20, 20, 10, 20, 20, 20};
    for (int nKind = 0; nKind < 6; ++nKind)
        EXPECT_EQ(H().Pools().GetStaffPoolCount(nKind), anExpected[nKind]) << "kind " << nKind;
    for (int nPosition = 0; nPosition < PLAYER_POSITION_COUNT; ++nPosition)
        EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition);

    // Hiring the tenth of kind 2 leaves nine: refilled to ten. Kind 0 at 19 is left alone.
    CClubDatabase* pClub = TwoClubs().first;
    // Hires the first person of the kind found in the pool and returns at once, because hiring
    // changes the list being walked. The pool's entries are numbers stored in the pointer's place,
    // as with the managers. FAIL ends the lambda, not the test.
    auto hireOne = [&](int nKind) {
        for (const void* pId : H().Pools().GetStaffPool().Items<void>()) {
            const auto id = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pId));
            if (H().GetStaffFromID(id)->m_byKind == nKind) {
                EXPECT_EQ(H().HireStaff(id, pClub), 0);
                EXPECT_TRUE(pClub->HasStaff(id));
                return;
            }
        }
        FAIL() << "no staff of kind " << nKind;
    };
    // The two kinds show that the refill depends on a floor and is not made after every hire: kind
    // 2 drops from 10 to 9 and is brought back to 10, kind 0 drops from 20 to 19 and stays there.
    hireOne(2);
    EXPECT_EQ(H().Pools().GetStaffPoolCount(2), 10);
    hireOne(0);
    EXPECT_EQ(H().Pools().GetStaffPoolCount(0), 19);
    EXPECT_EQ(H().HireStaff(60000, pClub), 2);

    // A youth not in the pool is not hired and no count moves.
    CYouthDatabase* pYouth = H().GetFirstPoolYouth();
    ASSERT_NE(pYouth, nullptr);
    const int nPosition = pYouth->m_byPosition;
    // A plain hire leaves the gap in the pool open, here one below the full number. The second
    // hire of the same youth fails and must not lower the count again. The gap is closed by the
    // call of TopUpYouthPool and not before.
    EXPECT_TRUE(H().HireYouth(pYouth, pClub));
    EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition - 1);
    EXPECT_FALSE(H().HireYouth(pYouth, pClub));
    EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition - 1);
    H().TopUpYouthPool();
    EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition);
}

TEST_F(Markets, StaffOfAKindAreWalkedOnceAndAHiredYouthIsReplacedInThePool)
{
    for (uint8_t byKind : {0, 2, 5}) {
        std::set<ID_STAFF> seen;
        // The cursor keeps the place in the pool between calls, so it starts at 0 for each kind
        // and is passed back unchanged by the caller. Once the walk has returned null, another
        // call with the same cursor returns null again.
        int nCursor = 0;
        while (CStaffDatabase* pStaff = H().Pools().FindNextStaffByType(byKind, nCursor)) {
            EXPECT_EQ(pStaff->m_byKind, byKind);
            EXPECT_TRUE(seen.insert(pStaff->GetId()).second) << "each once";
            ASSERT_LE(static_cast<int>(seen.size()), H().Pools().GetStaffPool().GetCount());
        }
        EXPECT_EQ(static_cast<int>(seen.size()), H().Pools().GetStaffPoolCount(byKind)) << "kind " << int(byKind);
        EXPECT_EQ(H().Pools().FindNextStaffByType(byKind, nCursor), nullptr) << "the end stays the end";
    }

    CClubDatabase* pClub = TwoClubs().first;
    CYouthDatabase* pYouth = H().GetFirstPoolYouth();
    ASSERT_NE(pYouth, nullptr);
    const int nPosition = pYouth->m_byPosition;
    const int nYouths = pClub->m_lstYouths.GetCount();
    // Unlike a plain hire, this one puts a new youth of the same position into the pool, so the
    // club gains one and the pool's count stays full. The hired youth is still a live object, now
    // outside the pool, and a second call with him is refused.
    EXPECT_TRUE(H().HireYouthAndRegenerate(pYouth, pClub));
    EXPECT_EQ(pClub->m_lstYouths.GetCount(), nYouths + 1);
    EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition)
        << "a new one in his place";
    EXPECT_FALSE(H().HireYouthAndRegenerate(pYouth, pClub)) << "no longer in the pool";
    EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition);
}

TEST_F(Markets, AReleasedYouthJoinsThePoolOnlyWhileHisPositionHasRoom)
{
    // The pool is full for every position: a youth hired from it and then
    // released goes back; released again he is not counted twice; once his
    // place is taken by a new one, another release of his position leaves
    // the game.
    H().TopUpYouthPool();
    CClubDatabase* pClub = TwoClubs().first;
    CYouthDatabase* pYouth = H().GetFirstPoolYouth();
    ASSERT_NE(pYouth, nullptr);
    // The position is copied now because the last release in this test deletes the youth, and the
    // counts are still checked afterwards.
    const int nPosition = pYouth->m_byPosition;
    const int nPool = H().GetYouths().GetCount();
    ASSERT_TRUE(H().HireYouth(pYouth, pClub));
    ASSERT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition - 1);

    // The plain hire left one place open in his position, so the release finds room: he loses his
    // club and is back in the list. The second release finds him there already and must not add
    // him again.
    H().ReleaseYouth(pYouth);
    EXPECT_EQ(pYouth->m_pClub, nullptr);
    EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition);
    EXPECT_NE(H().GetYouths().Find(pYouth), nullptr);
    H().ReleaseYouth(pYouth);
    EXPECT_EQ(H().GetYouths().GetCount(), nPool) << "already in the pool";

    // This hire fills his place with a new youth at once. When he is released now there is no
    // room, so neither the list nor the count grows. His pointer is dead after that call.
    ASSERT_TRUE(H().HireYouthAndRegenerate(pYouth, pClub));
    const int nReleases = H().GetYouths().GetCount();
    H().ReleaseYouth(pYouth);  // deleted: his position is full again
    EXPECT_EQ(H().GetYouths().GetCount(), nReleases);
    EXPECT_EQ(H().Pools().GetYouthPoolCount(nPosition), CPeoplePools::kYouthPoolPerPosition);
}

TEST_F(Markets, AppointingAManagerSacksThePresentOneIntoThePool)
{
    CClubDatabase* pClub = TwoClubs().first;
    const ID_MANAGER idOld = pClub->m_wManagerId;
    ASSERT_NE(idOld, 0);
    // Picking a manager takes him neither out of the pool nor into the club; that is done by
    // DoJoinManagerToClub. One man leaves the pool and the sacked one enters it, which is why its
    // size is the same before and after.
    CManagerDatabase* pNew = H().Pools().PickNearestPoolManager(pClub);
    ASSERT_NE(pNew, nullptr);
    const ID_MANAGER idNew = pNew->GetId();
    H().DoJoinManagerToClub(idNew, pClub);
    EXPECT_EQ(pClub->m_wManagerId, idNew);
    EXPECT_EQ(H().Identifiers().GetManagerState(idNew), MANAGERSTATE_EMPLOYED);
    EXPECT_EQ(H().Identifiers().GetManagerState(idOld), MANAGERSTATE_POOL);
    EXPECT_EQ(pClub->GetManager()->m_pClub, pClub);
    EXPECT_EQ(H().Pools().GetUnemployedManagers().GetCount(), CPeoplePools::kManagerPoolSize);

    // Sacking him again changes nothing.
    H().SackManager(idOld, true);
    // The old manager has no club any more, so sacking him a second time must not put him into the
    // pool twice.
    EXPECT_EQ(H().Pools().GetUnemployedManagers().GetCount(), CPeoplePools::kManagerPoolSize);

    // A club left without a manager is given one at the month's turn, or
    // searches until it has one; never the man it has just sacked.
    H().SackManager(idNew, true);
    EXPECT_EQ(pClub->m_wManagerId, 0);
    H().Pools().FillManagerVacancies();
    // Both outcomes are allowed, since whether a man of the pool fits depends on chance. If the
    // place is still empty, a search must be pending in the country, or the club would stay
    // without a manager.
    if (pClub->m_wManagerId == 0) {
        EXPECT_NE(pClub->m_pCountry->FindClubReview(pClub, nullptr), nullptr);
    }
    // The search's end is called directly and not waited for over many days. The limit of 20
    // rounds keeps the test from running for ever if nobody accepts.
    for (int i = 0; i < 20 && pClub->m_wManagerId == 0; ++i)
        pClub->OnManagerSearchEvent();
    EXPECT_NE(pClub->m_wManagerId, 0);
    EXPECT_NE(pClub->m_wManagerId, idNew);
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, ABoardThatLostPatienceSacksAManagerWhoIsNotNewInTheJob)
{
    auto [pAngry, pPatient] = TwoClubs();
    const ID_MANAGER idAngry = pAngry->m_wManagerId;
    const ID_MANAGER idPatient = pPatient->m_wManagerId;
    // The two clubs differ in the board's confidence: 20 costs the manager his job and 60 does
    // not. The date is moved on before the review because a manager new in the job is spared,
    // which the end of this test checks on the new man.
    pAngry->m_nBoardConfidence = 20;
    pPatient->m_nBoardConfidence = 60;
    H().SetGameDate(CDate(1999, 12, 1));  // both managers some months in the job
    H().Pools().ReviewManagers();
    EXPECT_EQ(H().Identifiers().GetManagerState(idAngry), MANAGERSTATE_POOL);
    // The month's turn that sacked him appoints a man of the pool who fits
    // at once; failing one, the club searches, and each search's end
    // appoints a man of the pool who wants the job, or searches again.
    if (pAngry->m_wManagerId == 0) {
        ASSERT_NE(pAngry->m_pCountry->FindClubReview(pAngry, nullptr), nullptr);
    }
    // Repeats the search as often as it needs, up to 20 times, so that the checks on the new
    // manager do not hang on the first draw.
    for (int i = 0; i < 20 && pAngry->m_wManagerId == 0; ++i)
        pAngry->OnManagerSearchEvent();
    ASSERT_NE(pAngry->m_wManagerId, 0);
    EXPECT_NE(pAngry->m_wManagerId, idAngry);
    EXPECT_EQ(pPatient->m_wManagerId, idPatient);
    EXPECT_TRUE(pAngry->GetManager()->IsNewInJob());

    // The new man is given time even by an angry board.
    const ID_MANAGER idNew = pAngry->m_wManagerId;
    H().Pools().ReviewManagers();
    EXPECT_EQ(pAngry->m_wManagerId, idNew);
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, ContractsFollowPositionAndDivision)
{
    CClubDatabase* pTop = TwoClubs().first;
    CClubDatabase* pSecond = ClubElsewhere(pTop);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(pTop->m_pDivision->m_byDivisionNumber, 1);
    ASSERT_EQ(pSecond->m_pDivision->m_byDivisionNumber, 2);
    CPlayerDatabase* pPlayer = FirstPlayer(pTop);
    const CDate today = H().GetGameDate();
    for (int nPosition = 0; nPosition < 4; ++nPosition) {
        // The same player is given each position in turn, so differences between the contracts
        // come from the position. Contracts are drawn with chance in them, hence 200 pairs for
        // each of the four.
        pPlayer->m_byPosition = static_cast<uint8_t>(nPosition);
        for (int i = 0; i < 200; ++i) {
            PLAYERCONTRACT top, second;
            pPlayer->GenerateContract(top, pTop->m_pDivision, pTop, i % 2 == 0);
            pPlayer->GenerateContract(second, pSecond->m_pDivision, pSecond, false);
            // The clause bits checked here are 0x60 for goal bonuses, 0x180 for clean sheets and
            // 0x10 for a clause kept to the top division. They are tested as masks: none of the
            // bits may be set, whatever else the contract holds.
            if (nPosition == 0) {
                EXPECT_EQ(top.wClauses & 0x60, 0) << "a goalkeeper has no goal bonuses";
            }
            if (nPosition == 3) {
                EXPECT_EQ(top.wClauses & 0x180, 0) << "an attacker has no clean-sheet bonuses";
            }
            EXPECT_EQ(second.wClauses & 0x10, 0) << "top division only";
            // The amount in the first bonus means something only while its bit 0x08 is set, so it
            // is looked at in that case alone.
            if (second.wClauses & 0x08) {
                EXPECT_TRUE(second.adwBonus[0] % 1000 == 0 && second.adwBonus[0] <= 5000) << "halved amounts";
            }
            const CDate start(top.dwStartDate);
            // A drawn contract may have started up to 48 weeks from today, on today's weekday, so
            // its start lies whole weeks away. The length is therefore measured from today to the
            // end, in years of 364 days or 52 weeks.
            EXPECT_EQ(start.GetDayOfWeek(), today.GetDayOfWeek());
            EXPECT_LE(today.DaysBetween(start), 48 * 7);
            const int nYears = CDate(top.dwEndDate).DaysBetween(today) / 364;
            EXPECT_TRUE(nYears >= 3 && nYears <= 6) << nYears;
        }
    }
}

// A drawn contract pays 52 weeks of 0.3 % of the value (a week's share cut
// to whole pounds), on the money scale's steps of a year's sum.
TEST_F(Markets, ContractWagesAreAYearOfTheValuesShareOnTheMoneySteps)
{
    CClubDatabase* pClub = TwoClubs().first;
    CPlayerDatabase* pPlayer = FirstPlayer(pClub);
    struct Case {
        uint32_t dwValue, dwWage;
    };
    // A value of 166000 gives 498 a week and 25896 a year, which becomes 25000. The steps cut down
    // and do not round to the nearest: 7800 becomes 7500, although 8000 is closer. A value of 3000
    // gives 468 and is lifted to the least wage of 500.
    const Case cases[] = {
        {0, 500},              // never under 500 a year
        {3000, 500},           // 9 a week, 468 a year
        {20000, 3000},         // 3,120 in steps of 500
        {50000, 7500},         // 7,800
        {100000, 15000},       // 15,600 in steps of 1,000
        {166000, 25000},       // 25,896
        {1000000, 150000},     // 156,000 in steps of 10,000
        {10000000, 1500000},   // 1,560,000 in steps of 250,000
    };
    for (const Case& c : cases) {
        pPlayer->m_dwValue = c.dwValue;
        PLAYERCONTRACT contract;
        pPlayer->GenerateContract(contract, pClub->m_pDivision, pClub, false);
        // The club pays the going wage at its own pay.
        const int nPay = CPlayerDatabase::ClubPayPercent(pClub);
        // The wage in the contract is the table's figure at the club's own percentage, brought
        // onto the money steps once more. At 110 % a wage of 3000 would be 3300 before that
        // rounding. The check after it leaves the club out and compares the table's figure alone.
        EXPECT_EQ(contract.dwYearlyWage, static_cast<uint32_t>(CDatabaseHandler::RoundMoneyValue(
                                             static_cast<int32_t>(int64_t{c.dwWage} * nPay / 100))))
            << "worth " << c.dwValue;
        EXPECT_EQ(CPlayerDatabase::ContractWageForValue(c.dwValue), c.dwWage) << "worth " << c.dwValue;
    }
}

TEST_F(Markets, TermsAreWorthLessPaidInManyInstalments)
{
    CClubDatabase* pClub = TwoClubs().first;
    CPlayerDatabase* pPlayer = FirstPlayer(pClub);
    pPlayer->m_dwValue = 100000;
    // instalments, amount, further amount, percentage -> worth
    struct Case {
        uint32_t n, dwInstalment, dwFurther, dwPercentage;
        int64_t nWorth;
    };
    // The first three worths fit a loss of 2 % for each instalment: 98 % for one, 50 % for 25, 80
    // % for 10. In the last two the value of 100000 is 100 in thousands, so a percentage of 100
    // adds nothing, while 101 adds 101 % of 200000, which is 202000.
    const Case cases[] = {
        {1, 100000, 0, 0, 98000},             // one payment, nearly all of it
        {25, 4000, 0, 0, 50000},              // spread thin, half
        {10, 10000, 0, 0, 80000},
        {1, 100000, 100000, 100, 98000},      // a share counts only above his value in thousands
        {1, 100000, 200000, 101, 98000 + 202000},
    };
    for (const Case& c : cases) {
        uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
        adwTerms[6] = c.dwInstalment;
        adwTerms[7] = c.dwFurther;
        // Packs the terms as an offer carries them: the number of instalments in the lowest byte
        // and again in the next, the percentage from bit 16 up.
        adwTerms[8] = c.n | (c.n << 8) | (c.dwPercentage << 16);
        // The parts start at -1, not 0, so that a part the evaluation failed to write would spoil
        // the sum compared below.
        int64_t anParts[5] = {-1, -1, -1, -1, -1};
        EXPECT_EQ(CClubTransferDesk(*pClub).EvaluateTransferTerms(pPlayer, adwTerms, anParts), c.nWorth)
            << c.n << " x " << c.dwInstalment;
        EXPECT_EQ(anParts[0] + anParts[1] + anParts[2] + anParts[3] + anParts[4], c.nWorth);
    }
    // A term pair against the division's payment figure, never negative and
    // nothing without a figure.
    EXPECT_EQ(CClubTransferDesk::ScaleTermFigure(75, 1000, 100, 100, 200), 340);
    EXPECT_EQ(CClubTransferDesk::ScaleTermFigure(75, 1000, 100, 25, 200), 85);
    EXPECT_EQ(CClubTransferDesk::ScaleTermFigure(75, 1000, 100, 100, 100), 0);
    EXPECT_EQ(CClubTransferDesk::ScaleTermFigure(75, 1000, 100, 100, 0), 0);
}

TEST_F(Markets, ABidInFewerInstalmentsBeatsTheSameSumSpreadThin)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    pBuyer->m_nBankBalance = 50000000;
    // The asking value is drawn anew at each asking (85-115 % of his
    // valuation): the figure to beat is the highest of many askings.
    int64_t nFigure = 0;
    // The negotiation makes a draw of its own, which may be higher than any single one made here.
    // Taking the highest of 200 askings, each at the club's acceptance percentage, gives a sum to
    // stand above whatever it draws.
    for (int i = 0; i < 200; ++i) {
        uint32_t adwAsking[CBuyOfferDatabase::TERMS];
        CClubTransferDesk(*pSeller).BuildAskingTerms(adwAsking, pPlayer);
        nFigure =
            std::max<int64_t>(nFigure, CClubTransferDesk(*pSeller).EvaluateTransferTerms(pPlayer, adwAsking, nullptr) *
                                           CClubTransferDesk(*pSeller).GetBuyAcceptancePercent(pPlayer, nullptr) / 100);
    }
    ASSERT_GT(nFigure, 0);
    // The same sum, once in one payment and once in 25.
    const int64_t nSum = nFigure * 100 / 98 + 100;  // just over the figure when paid at once
    // The bindings are captured by name: clang 14, which clang-tidy runs on,
    // cannot capture a structured binding otherwise.
    auto answer = [&, pBuyer = pBuyer, pSeller = pSeller](uint32_t n) {
        // Builds the offer by hand and puts it straight to the seller, so both bids are judged
        // without one replacing the other in the market. The sum is the same in both; term 6
        // carries the instalment and term 8 its number.
        CBuyOfferDatabase offer;
        offer.SetPlayerID(pPlayer->m_idPerson);
        offer.SetBiddingClubID(pBuyer->GetID());
        offer.SetValue100(static_cast<uint32_t>(nSum));
        offer.SetTerm(6, static_cast<uint32_t>(nSum / n));
        offer.SetTerm(8, n | (n << 8));
        return pSeller->NegotiateBuyTransfer(&offer);
    };
    EXPECT_GT(answer(1), 0) << "accepted paid at once";
    EXPECT_EQ(answer(25), 0) << "refused spread over 25 instalments";
}

TEST_F(Markets, ExpiringContractsAreRenewedUnlessThePlayerIsMoving)
{
    auto [pClub, pBidder] = TwoClubs();
    std::vector<CPlayerDatabase*> players;
    for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState == 0 && players.size() < 4)
            players.push_back(p);
    ASSERT_EQ(players.size(), 4u);
    CPlayerDatabase* pOld = players[0];      // past his best, contract run out
    CPlayerDatabase* pEnding = players[1];   // ten weeks left
    CPlayerDatabase* pLater = players[2];    // eleven weeks left: not yet
    CPlayerDatabase* pWanted = players[3];   // ending, but bid for
    pOld->m_DateOfBirth.wYear = 1960;
    const CDate today = H().GetGameDate();
    // The end dates are set on both sides of the limit: yesterday, 70 days or 10 weeks, 77 days or
    // 11 weeks, and 14 days for the man who is bid for. The last would be renewed by his date
    // alone, so the bid is what holds his contract back.
    pOld->m_Contract.dwEndDate = CDate(today.GetValue(), -1).GetValue();
    pEnding->m_Contract.dwEndDate = CDate(today.GetValue(), 70).GetValue();
    pLater->m_Contract.dwEndDate = CDate(today.GetValue(), 77).GetValue();
    pWanted->m_Contract.dwEndDate = CDate(today.GetValue(), 14).GetValue();
    pBidder->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pClub).BuildAskingTerms(adwTerms, pWanted);
    // No event is run after this bid, so it is still open and unanswered when the club goes
    // through its contracts.
    ASSERT_EQ(H().MakeBuyOfferToClub(pWanted, pBidder, CClubTransferDesk::GetTermsTotal(adwTerms), adwTerms, 0, 0), 0);

    CClubTransferDesk(*pClub).RenewExpiringContracts();
    EXPECT_GE(pOld->GetContractTimeLeft(0), 52) << "an old player is kept, not let go";
    EXPECT_EQ(pOld->m_byTransferState, 0);
    EXPECT_GE(pEnding->GetContractTimeLeft(0), 52);
    EXPECT_EQ(pLater->GetContractTimeLeft(0), 11) << "renewed only in the last ten weeks";
    EXPECT_EQ(pWanted->GetContractTimeLeft(0), 2) << "not renewed while another club bids for him";
}

// Rich or in debt, a club raises a man whose worth has outgrown his pay to
// what it pays for his value now; one paid within the margin of that, or in
// full, keeps his contract, and one out on loan is the other club's to pay.
TEST_F(Markets, AClubRaisesAManWhoseWorthHasOutgrownHisPayBeforeHisContractEnds)
{
    // Four players of one club stand for the four outcomes: paid half, paid in full, out on loan,
    // and paid nine tenths. Players already in a market or retiring are left out, since their
    // state could decide in place of their pay.
    CClubDatabase* pClub = TwoClubs().first;
    std::vector<CPlayerDatabase*> players;
    for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState == 0 && !(p->m_dwFlags & PLAYER_FLAG_RETIRING) && players.size() < 4)
            players.push_back(p);
    ASSERT_EQ(players.size(), 4u);
    CPlayerDatabase* pUnderpaid = players[0];
    CPlayerDatabase* pPaidInFull = players[1];
    CPlayerDatabase* pLoanedOut = players[2];
    CPlayerDatabase* pNearlyInFull = players[3];
    // With 728 days to run no contract is in its last ten weeks, so a renewal can come from the
    // pay alone. An end date that has changed is the sign of a new contract.
    const uint32_t dwTwoYears = CDate(H().GetGameDate().GetValue(), 2 * 364).GetValue();
    struct Case {
        const char* pszName;
        int32_t nBalance;
        bool bAboveGoingWage;
    };
    const Case cases[] = {
        {"a rich club", 500000000, true},
        {"a club in debt", -50000000, false},
    };
    for (const Case& c : cases) {
        pClub->m_nBankBalance = c.nBalance;
        // The same four men serve both cases, so the loan state left from the case before is
        // cleared here and set again once the wages are in place.
        pLoanedOut->m_byTransferState = 0;
        const int nPay = CPlayerDatabase::ClubPayPercent(pClub);
        EXPECT_EQ(nPay > 100, c.bAboveGoingWage) << c.pszName;
        // The club's percentage is captured by value, while the player's worth is read at each
        // call. Asked after the renewal, the lambda gives the wage for what he is worth then,
        // which the raised wage has to match.
        const auto paidNow = [nPay](const CPlayerDatabase* p) {
            return CPlayerDatabase::ContractWageAtPay(p->m_dwValue, nPay);
        };
        for (CPlayerDatabase* p : players) {
            p->m_Contract.dwEndDate = dwTwoYears;
            p->m_Contract.dwYearlyWage = paidNow(p) / 2;
        }
        pPaidInFull->m_Contract.dwYearlyWage = paidNow(pPaidInFull);
        // Nine tenths of the proper wage, say 27000 for 30000, is within the margin and leaves the
        // contract alone, while the half given to the others lies outside it.
        pNearlyInFull->m_Contract.dwYearlyWage = paidNow(pNearlyInFull) * 9 / 10;
        const uint32_t dwPaidInFull = pPaidInFull->m_Contract.dwYearlyWage;
        const uint32_t dwNearlyInFull = pNearlyInFull->m_Contract.dwYearlyWage;
        pLoanedOut->m_byTransferState = PLAYER_TRANSFER_ON_LOAN;

        CClubTransferDesk(*pClub).RenewExpiringContracts();
        EXPECT_NE(pUnderpaid->m_Contract.dwEndDate, dwTwoYears) << c.pszName;
        EXPECT_EQ(pUnderpaid->m_Contract.dwYearlyWage, paidNow(pUnderpaid)) << c.pszName;
        EXPECT_EQ(pPaidInFull->m_Contract.dwEndDate, dwTwoYears) << c.pszName;
        EXPECT_EQ(pPaidInFull->m_Contract.dwYearlyWage, dwPaidInFull) << c.pszName;
        EXPECT_EQ(pNearlyInFull->m_Contract.dwEndDate, dwTwoYears) << c.pszName << ": within the margin";
        EXPECT_EQ(pNearlyInFull->m_Contract.dwYearlyWage, dwNearlyInFull) << c.pszName;
        EXPECT_EQ(pLoanedOut->m_Contract.dwEndDate, dwTwoYears) << c.pszName << ": his wage is the other club's";
    }
    // The loan state was written by hand, without any borrowing club, so it is taken back at the
    // end.
    pLoanedOut->m_byTransferState = 0;
}

TEST_F(Markets, TheTenWeeksOfARenewalReachIntoTheNextYear)
{
    // Near a year's end the last ten weeks of a contract end in January or
    // February; one ending in a later year is never renewed.
    struct Case {
        const char* pszName;
        CDate today;
        uint32_t dwEnd;
        bool bRenewed;
    };
    // The limit is counted in whole weeks: 76 days are 10 weeks and 6 days and still count as ten,
    // 77 days are eleven. From 30 December 1999, 15 March 2000 is 76 days away, as February has 29
    // days that year. Day 0 of January stands for 31 December, also 76 days from 16 October.
    const Case cases[] = {
        {"76 days from 30 December", CDate(1999, 12, 30), CDate(2000, 3, 15).GetValue(), true},
        {"77 days from 30 December", CDate(1999, 12, 30), CDate(2000, 3, 16).GetValue(), false},
        {"76 days from 20 October", CDate(2000, 10, 20), CDate(2001, 1, 4).GetValue(), true},
        {"a day 0 of January, 76 days on", CDate(2000, 10, 16), CDate::Pack(2001, 1, 0), true},
        {"76 days from 1 July", CDate(1999, 7, 1), CDate(1999, 9, 15).GetValue(), true},
    };
    CClubDatabase* pClub = TwoClubs().first;
    CPlayerDatabase* pPlayer = nullptr;
    for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState == 0 && !(p->m_dwFlags & PLAYER_FLAG_RETIRING)) {
            pPlayer = p;
            break;
        }
    ASSERT_NE(pPlayer, nullptr);
    // One player goes through all cases, so the date and his contract's end are both written anew
    // each time. Whether he was renewed is read from the end date having moved away from the one
    // just written.
    for (const Case& c : cases) {
        H().SetGameDate(c.today);
        pPlayer->m_Contract.dwEndDate = c.dwEnd;
        CClubTransferDesk(*pClub).RenewExpiringContracts();
        EXPECT_EQ(pPlayer->m_Contract.dwEndDate != c.dwEnd, c.bRenewed) << c.pszName;
    }
}

TEST_F(Markets, AReleasedPlayerIsBidForAndJoinsForNothing)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    pBuyer->m_nBankBalance = 5000000;
    const int32_t nSellerBefore = pSeller->m_nBankBalance;
    ASSERT_EQ(H().AddPlayerToListMarket(pPlayer, 0, PLAYER_TRANSFER_LEAVING, 0), 0);
    // Notes him as a target to buy; the last argument would be true for a loan. MakeTargetBids
    // works from these notes, so without this step it would have no reason to bid for him.
    ASSERT_TRUE(CClubTransferDesk(*pBuyer).NoteTransferTarget(pPlayer, pPlayer->m_byRole, pSeller->GetID(), false));

    // His club asks nothing, so the bid is one of nothing.
    CClubTransferDesk(*pBuyer).MakeTargetBids();
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pBuyer->GetID());
    ASSERT_NE(pOffer, nullptr) << "a free player is bid for";
    EXPECT_EQ(pOffer->GetValue100(), 0u);
    RunEvent(pPlayer->m_pCountry, 5, id);
    RunEvent(pPlayer->m_pCountry, 8, id);
    // A free move still takes the same three events as a paid one, and a bid of 0 is an offer like
    // any other. It leaves both balances untouched and still enters the season's records, with a
    // fee of 0.
    RunEvent(pBuyer->m_pCountry, 14, pOffer->GetOfferID());

    EXPECT_EQ(pPlayer->m_pClub, pBuyer);
    EXPECT_EQ(pPlayer->m_byTransferState, 0);
    EXPECT_EQ(pBuyer->m_nBankBalance, 5000000);
    EXPECT_EQ(pSeller->m_nBankBalance, nSellerBefore);
    const CXList& records = pSeller->m_pDivision->m_lstSeasonTransfers;
    ASSERT_FALSE(records.IsEmpty());
    const TRANSFERHISTORYVALUES& record = static_cast<CTransferHistoryEntry*>(records.GetTail()->pData)->Get();
    EXPECT_EQ(record.dwValue0, id);
    EXPECT_EQ(record.dwValue1, 0u);
}

TEST_F(Markets, APlayerGivenInExchangeMovesWithoutAFeeIntoBothDivisionsRecords)
{
    CClubDatabase* pOffering = TwoClubs().first;
    CClubDatabase* pReceiver = ClubElsewhere(pOffering);
    ASSERT_NE(pReceiver, nullptr);
    CPlayerDatabase* pPlayer = FirstPlayer(pOffering);
    ASSERT_EQ(H().AddPlayerToListMarket(pPlayer, 1000, PLAYER_TRANSFER_LISTED, 30), 0);
    // Squad sizes and the two balances added together are taken before the first attempt, which
    // must change nothing, so they also serve for the exchange that succeeds.
    const int nOffering = pOffering->m_nPlayerCount, nReceiving = pReceiver->m_nPlayerCount;
    const int32_t nBalances = pOffering->m_nBankBalance + pReceiver->m_nBankBalance;

    // Not his club's to give: nothing moves.
    std::vector<std::string> lines;
    SetDebugLogSink([&](int, const std::string& line) { lines.push_back(line); });
    // The clubs are passed the wrong way round: the second argument must be the club he belongs
    // to. The call then returns false, leaves him where he is and writes the reason to the log,
    // which is caught as in the negotiation test.
    EXPECT_FALSE(H().TransferPlayerExchange(pPlayer, pReceiver, pOffering));
    SetDebugLogSink(nullptr);
    EXPECT_EQ(pPlayer->m_pClub, pOffering);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("does not belong to the club that made the offer") != std::string::npos;
                           }),
              lines.end());

    // An exchange completes at once, with no offer and no events. It also has to end his listing,
    // or the market would go on offering him for his old club.
    ASSERT_TRUE(H().TransferPlayerExchange(pPlayer, pOffering, pReceiver));
    EXPECT_EQ(pPlayer->m_pClub, pReceiver);
    EXPECT_EQ(pPlayer->m_byTransferState, 0);
    EXPECT_EQ(H().Markets().FindListMarketEntry(pPlayer->m_idPerson), nullptr);
    EXPECT_EQ(pOffering->m_nPlayerCount, nOffering - 1);
    EXPECT_EQ(pReceiver->m_nPlayerCount, nReceiving + 1);
    EXPECT_EQ(pOffering->m_nBankBalance + pReceiver->m_nBankBalance, nBalances);
    // The clubs belong to different divisions, so each division must have the same record at the
    // end of its list, with a fee of 0.
    for (const CDivisionDatabase* pDivision : {pOffering->m_pDivision, pReceiver->m_pDivision}) {
        ASSERT_FALSE(pDivision->m_lstSeasonTransfers.IsEmpty());
        const TRANSFERHISTORYVALUES& record =
            static_cast<CTransferHistoryEntry*>(pDivision->m_lstSeasonTransfers.GetTail()->pData)->Get();
        EXPECT_EQ(record.dwValue0, pPlayer->m_idPerson);
        EXPECT_EQ(record.dwValue1, 0u);
        EXPECT_EQ(record.wValue0, pOffering->GetID());
        EXPECT_EQ(record.wValue1, pReceiver->GetID());
        EXPECT_EQ(record.byValue, 4);
    }
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, AClubsOwnPlayerIsOfferedANewContractWithoutAFeeAndSignsItWhenHeTakesIt)
{
    CClubDatabase* pClub = TwoClubs().first;
    CPlayerDatabase* pPlayer = FirstPlayer(pClub);
    const ID_PLAYER id = pPlayer->m_idPerson;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    // The terms are filled with sevens and the fee set to 5000000 so that both can be seen to be
    // dropped: a club pays itself nothing, and every term of the offer must read 0.
    std::fill(std::begin(adwTerms), std::end(adwTerms), 7u);
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pClub, 5000000, adwTerms, 0, 0), 0);
    EXPECT_EQ(H().MakeBuyOfferToClub(pPlayer, pClub, 0, nullptr, 0, 0), 2) << "one offer at a time";
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pClub->GetID());
    ASSERT_NE(pOffer, nullptr);
    EXPECT_EQ(pOffer->GetValue100(), 0u) << "no fee between a club and itself";
    for (int i = 0; i < CBuyOfferDatabase::TERMS; ++i)
        EXPECT_EQ(pOffer->GetTerm(i), 0u) << "term " << i;
    // The offer starts as answered, with no contract proposed yet. That stands in place of the
    // selling club's step, so no event of type 5 is queued and the contract can be put to the
    // player right away.
    EXPECT_EQ(pOffer->GetFlags() & (BUYOFFER_ANSWERED | BUYOFFER_CONTRACT_PROPOSED), BUYOFFER_ANSWERED);
    EXPECT_EQ(pOffer->GetClubAnswer(), 0);
    EXPECT_EQ(pPlayer->m_pCountry->FindEvent(5, id), nullptr) << "no club to ask";

    PLAYERCONTRACT contract = pPlayer->m_Contract;
    // Twice the wage plus 52000 turns 10000 into 72000, an offer good enough that his answer
    // should not hang on chance.
    contract.dwYearlyWage = pPlayer->m_Contract.dwYearlyWage * 2 + 52000;
    contract.dwEndDate = CDate(H().GetGameDate().GetValue(), 4 * 365).GetValue();
    // Putting the contract to him is what leads to his answer, event 8, after which event 14
    // completes it as it would a transfer. The offer must then be gone, although he has changed no
    // club.
    ASSERT_EQ(H().MakeOfferToPlayer(id, pClub->GetID(), contract), 0);
    RunEvent(pPlayer->m_pCountry, 8, id);
    RunEvent(pClub->m_pCountry, 14, pOffer->GetOfferID());
    EXPECT_EQ(pPlayer->m_pClub, pClub);
    EXPECT_EQ(pPlayer->m_Contract.dwYearlyWage, contract.dwYearlyWage);
    EXPECT_EQ(pPlayer->m_Contract.dwEndDate, contract.dwEndDate);
    EXPECT_EQ(H().GetBuyOffer(id, pClub->GetID()), nullptr);
    EXPECT_EQ(H().Markets().CountOpenBuyOffers(id), 0);
    ExpectIdentifiersResolve(H());
}

// A new contract at his own club, one he takes from his club or an expiring
// one a club renews, rates and prices him afresh from his skills, opens a
// career entry at the club and tests his work permit again. A listing keeps
// the price it was listed at.
TEST_F(Markets, ARenewedContractRatesAndPricesHimAfreshOpensACareerEntryAndTestsHisPermit)
{
    CClubDatabase* pClub = TwoClubs().first;
    // First way to a new contract: the club's own offer, taken through the same two events as in
    // the test before. An ASSERT failing in here leaves the lambda only, so the checks after the
    // call still run.
    const auto takesOffer = [&](CPlayerDatabase* pPlayer) {
        ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pClub, 0, nullptr, 0, 0), 0);
        const CBuyOfferDatabase* pOffer = H().GetBuyOffer(pPlayer->m_idPerson, pClub->GetID());
        ASSERT_NE(pOffer, nullptr);
        PLAYERCONTRACT contract = pPlayer->m_Contract;
        contract.dwYearlyWage = pPlayer->m_Contract.dwYearlyWage * 2 + 52000;
        contract.dwEndDate = CDate(H().GetGameDate().GetValue(), 4 * 365).GetValue();
        ASSERT_EQ(H().MakeOfferToPlayer(pPlayer->m_idPerson, pClub->GetID(), contract), 0);
        RunEvent(pPlayer->m_pCountry, 8, pPlayer->m_idPerson);
        RunEvent(pClub->m_pCountry, 14, pOffer->GetOfferID());
    };
    // Second way: with 14 days left the contract is in its last ten weeks, and the club's own
    // round of renewals deals with it.
    const auto expiringRenewed = [&](CPlayerDatabase* pPlayer) {
        pPlayer->m_Contract.dwEndDate = CDate(H().GetGameDate().GetValue(), 14).GetValue();
        CClubTransferDesk(*pClub).RenewExpiringContracts();
    };
    constexpr uint32_t kListedPrice = 123000;
    struct Case {
        const char* pszName;
        std::function<void(CPlayerDatabase*)> renew;
        bool bListed;
    };
    const Case cases[] = {
        {"his club's offer he takes", takesOffer, false},
        {"an expiring contract renewed", expiringRenewed, false},
        {"listed, an expiring contract renewed", expiringRenewed, true},
    };
    // A nationality of no country of the game: he needs a permit.
    int nForeign = NATIONALITY_COUNT - 1;
    // Counts down from the highest nationality until one belongs to no country of this world. The
    // assertion that follows makes sure that the search did not run down to 0.
    while (nForeign > 0 && H().GetCountryFromID(static_cast<ID_COUNTRY>(nForeign)))
        --nForeign;
    ASSERT_GT(nForeign, 0);
    std::vector<CPlayerDatabase*> players;
    for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState == 0 && !(p->m_dwFlags & PLAYER_FLAG_RETIRING) && players.size() < std::size(cases))
            players.push_back(p);
    ASSERT_EQ(players.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].pszName);
        CPlayerDatabase* pPlayer = players[i];
        if (cases[i].bListed) {
            ASSERT_EQ(H().AddPlayerToListMarket(pPlayer, kListedPrice, PLAYER_TRANSFER_LISTED, 30), 0);
        }
        // His figures left from before his skills changed, and his permit
        // not looked at yet.
        pPlayer->m_byNationality = static_cast<uint8_t>(nForeign);
        pPlayer->m_dwFlags &= ~(PLAYER_FLAG_NEEDS_WORK_PERMIT | PLAYER_FLAG_WORK_PERMIT_GRANTED);
        // Removes every permit review already waiting for him, so that the one found after the
        // renewal must be new. An event is deleted once the queue has let go of it.
        while (CEventsDatabase* pEvent = pPlayer->m_pCountry->FindEvent(28, pPlayer->m_idPerson))
            if (pPlayer->m_pCountry->RemoveEvent(pEvent))
                delete pEvent;
        // Rating, band and value are set wrong on purpose, so that figures worked out afresh can
        // be told from old ones. The band is put at least three away from the true one: a true 4
        // becomes 0, a true 1 becomes 5.
        pPlayer->m_byRating = 1;
        // A stored band away from the one his figures give: a stepped band
        // would be told apart.
        pPlayer->m_byValueBand = pPlayer->GetValueBand(true) > 2 ? 0 : 5;
        pPlayer->m_dwValue = 1;
        pPlayer->m_dwAskingPrice = cases[i].bListed ? kListedPrice : 1;
        const int nCareer = pPlayer->m_Career.GetCount();

        cases[i].renew(pPlayer);
        ASSERT_EQ(pPlayer->m_pClub, pClub);
        ASSERT_GT(pPlayer->GetContractTimeLeft(0), 52) << "renewed";
        EXPECT_EQ(pPlayer->m_byRating, pPlayer->GetRatingForPosition(-1));
        EXPECT_EQ(pPlayer->m_byValueBand, pPlayer->GetValueBand(true)) << "the band as it stands, not stepped";
        EXPECT_EQ(pPlayer->m_dwValue, static_cast<uint32_t>(pPlayer->GetPlayerValue(pPlayer->m_byValueBand)));
        // Without a listing the asking price follows the new value. A listed man keeps 123000, the
        // price he was put on the market for, even though his value has been worked out again.
        EXPECT_EQ(pPlayer->m_dwAskingPrice, cases[i].bListed ? kListedPrice : pPlayer->m_dwValue);
        // The renewal adds one entry to his career, and the count stored beside the list has to
        // follow it. The entry carries the new value and rating, so they must be worked out before
        // it is opened.
        EXPECT_EQ(pPlayer->m_Career.GetCount(), nCareer + 1);
        EXPECT_EQ(pPlayer->m_byCareerCount, pPlayer->m_Career.GetCount());
        const PLAYERCAREERENTRY* pEntry = pPlayer->GetCurrentCareerEntry();
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->wClubId, pClub->GetID());
        EXPECT_EQ(pEntry->dwValue, pPlayer->m_dwValue);
        EXPECT_EQ(pEntry->byRating, pPlayer->m_byRating);
        EXPECT_NE(pPlayer->m_dwFlags & PLAYER_FLAG_NEEDS_WORK_PERMIT, 0u);
        EXPECT_NE(pPlayer->m_pCountry->FindEvent(28, pPlayer->m_idPerson), nullptr) << "his permit review";
    }
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, APlayerNotForSaleOrJustBoughtIsBidForOnlyAtHisAskingPrice)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    pBuyer->m_nBankBalance = 50000000;
    pPlayer->m_dwAskingPrice = 200000;
    // Each flag is tried by itself: one pound under the asking price is refused, the price itself
    // accepted. The bid is then withdrawn, because a club may have one offer for a player and a
    // bid left open would make the next round's fail.
    for (const uint32_t dwFlag : {PLAYER_FLAG_NOT_FOR_SALE, PLAYER_FLAG_NEWLY_SIGNED}) {
        SCOPED_TRACE(dwFlag);
        pPlayer->m_dwFlags |= dwFlag;
        EXPECT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, 199999, nullptr, 0, 0), 2);
        ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, 200000, nullptr, 0, 0), 0);
        ASSERT_EQ(H().WithdrawBuyOffer(pPlayer->m_idPerson, pBuyer->GetID(), false), 0);
        pPlayer->m_dwFlags &= ~dwFlag;
    }
    // With both flags cleared the 199999 refused before is accepted, which shows that the flag was
    // the reason and not the price.
    EXPECT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, 199999, nullptr, 0, 0), 0) << "a player for sale";
}

TEST_F(Markets, ThePlayerOfferedInExchangeGoesToTheSellerWhenTheMoveCompletes)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    CPlayerDatabase* pExchange = FirstPlayer(pBuyer);
    pBuyer->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pSeller).BuildAskingTerms(adwTerms, pPlayer);
    const int32_t nFee = CClubTransferDesk::GetTermsTotal(adwTerms) * 2;
    // The fifth argument names the player given in exchange, here one of the bidder's own. He is
    // carried in the offer through the club's and the player's answers, and the one completing
    // event moves both men in opposite directions.
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, nFee, adwTerms, pExchange->m_idPerson, 0), 0);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(pPlayer->m_idPerson, pBuyer->GetID());
    ASSERT_NE(pOffer, nullptr);
    EXPECT_EQ(pOffer->GetExchangePlayerID(), pExchange->m_idPerson);
    RunEvent(pPlayer->m_pCountry, 5, pPlayer->m_idPerson);
    RunEvent(pPlayer->m_pCountry, 8, pPlayer->m_idPerson);
    RunEvent(pBuyer->m_pCountry, 14, pOffer->GetOfferID());
    EXPECT_EQ(pPlayer->m_pClub, pBuyer);
    EXPECT_EQ(pExchange->m_pClub, pSeller);
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, AContractPutToThePlayerIsAnsweredWithinAWeek)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    PLAYERCONTRACT contract;
    pPlayer->GenerateContract(contract, pBuyer->m_pDivision, pBuyer, false);
    contract.dwYearlyWage = 123456;
    EXPECT_EQ(H().MakeOfferToPlayer(id, pBuyer->GetID(), contract), 2) << "no bid, nothing to put";

    pBuyer->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pSeller).BuildAskingTerms(adwTerms, pPlayer);
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, CClubTransferDesk::GetTermsTotal(adwTerms), adwTerms, 0, 0), 0);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pBuyer->GetID());
    ASSERT_NE(pOffer, nullptr);
    // Sets two flags as if an earlier round had left them. Putting a contract must clear both and
    // set 0x04 for a contract proposed, which the mask over all three checks below.
    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | 0x08 | 0x100));
    ASSERT_EQ(H().MakeOfferToPlayer(id, pBuyer->GetID(), contract), 0);
    ASSERT_EQ(H().MakeOfferToPlayer(id, pBuyer->GetID(), contract), 0);
    EXPECT_EQ(pOffer->GetFlags() & (0x04 | 0x08 | 0x100), 0x04);
    // The offer keeps the contract packed into words, so it is unpacked again to see that the wage
    // survived the way in and out.
    uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
    for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
        adwWords[i] = pOffer->GetContractWord(i);
    PLAYERCONTRACT kept;
    CPlayerDatabase::UnpackContract(adwWords, kept);
    EXPECT_EQ(kept.dwYearlyWage, 123456u);
    // One answer, a week on, however often the contract is put.
    int nEvents = 0;
    // The contract was put twice above. Counting the events of type 8 for this player shows that
    // the second call queued no second answer, and the date shows that the answer comes after
    // seven days.
    for (const CEventsDatabase* p : pPlayer->m_pCountry->GetEvents().Items<CEventsDatabase>())
        if (p->GetType() == 8 && p->GetDataID() == id) {
            ++nEvents;
            EXPECT_EQ(p->GetDate(), CDate(H().GetGameDate().GetValue(), 7));
        }
    EXPECT_EQ(nEvents, 1);
}

TEST_F(Markets, SquadAndMoneyRulesRefuseTheMovesAClubCannotMake)
{
    auto [pA, pB] = TwoClubs();
    CClubDatabase* pElsewhere = ClubElsewhere(pA);
    ASSERT_NE(pElsewhere, nullptr);
    CPlayerDatabase* pOfA = FirstPlayer(pA);
    CPlayerDatabase* pOfB = FirstPlayer(pB);
    pA->m_nBankBalance = 1000;
    // The target is noted first so that its removal can be seen. MustRefusePurchase is more than a
    // question: when it refuses, it also takes the player off the club's targets.
    ASSERT_TRUE(CClubTransferDesk(*pA).NoteTransferTarget(pOfB, pOfB->m_byRole, pB->GetID(), false));
    EXPECT_TRUE(CClubTransferDesk(*pA).MustRefusePurchase(pOfB, 1001, nullptr)) << "more than the club has";
    EXPECT_FALSE(CClubTransferDesk(*pA).HasTransferTarget(pOfB->m_idPerson)) << "a target it cannot buy is dropped";
    // The limit is the balance itself: with 1000 in the bank a price of 1000 is allowed and 1001
    // is not.
    EXPECT_FALSE(CClubTransferDesk(*pA).MustRefusePurchase(pOfB, 1000, nullptr));

    const int nSquad = pA->m_nPlayerCount;
    ASSERT_GE(nSquad, 19);
    EXPECT_FALSE(CClubTransferDesk(*pA).MustRefuseSale(pOfA, 1, nullptr, false));
    EXPECT_FALSE(CClubTransferDesk(*pA).MustRefuseLoanOut(pOfA, nullptr));
    // Writes the count alone, while the list keeps all its players. The rule reads the count, so
    // 18 is enough to forbid sales and loans out, and TransferPlayerLoan applies the same rule.
    // The true number is put back before the checks on borrowing.
    pA->m_nPlayerCount = 18;  // a squad too short to let anybody go
    EXPECT_TRUE(CClubTransferDesk(*pA).MustRefuseSale(pOfA, 1, nullptr, false));
    EXPECT_TRUE(CClubTransferDesk(*pA).MustRefuseLoanOut(pOfA, nullptr));
    EXPECT_EQ(H().TransferPlayerLoan(pOfA, pElsewhere->GetID(), true, 28), 2);
    EXPECT_EQ(pOfA->m_byTransferState, 0);
    pA->m_nPlayerCount = nSquad;

    const int nLoansIn = pElsewhere->m_nLoanInCount;
    // Own players and borrowed ones share one limit: the loans are set so that the two together
    // reach it exactly, and that already refuses another.
    pElsewhere->m_nLoanInCount = CLUB_SQUAD_LIMIT - pElsewhere->m_nPlayerCount;
    EXPECT_TRUE(CClubTransferDesk(*pElsewhere).MustRefuseLoanIn(pOfA, nullptr)) << "a full squad borrows nobody";
    pElsewhere->m_nLoanInCount = nLoansIn;
    EXPECT_FALSE(CClubTransferDesk(*pElsewhere).MustRefuseLoanIn(pOfA, nullptr));
    pElsewhere->m_bySeasonLoans = 4;  // more than a season allows
    EXPECT_TRUE(CClubTransferDesk(*pElsewhere).MustRefuseLoanIn(pOfA, nullptr))
        << "a club that has taken its season's loans";
    EXPECT_EQ(H().TransferPlayerLoan(pOfA, pElsewhere->GetID(), true, 28), 2);
    // Three loans in a season still allow a further one, four do not. Apart from that number
    // nothing differs between the two checks, so it alone decides.
    pElsewhere->m_bySeasonLoans = 3;
    EXPECT_FALSE(CClubTransferDesk(*pElsewhere).MustRefuseLoanIn(pOfA, nullptr));
}

TEST_F(Markets, AMoveAgreedWhileTheSquadHadRoomIsNotCompletedIntoAFullSquad)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    pBuyer->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pSeller).BuildAskingTerms(adwTerms, pPlayer);
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, CClubTransferDesk::GetTermsTotal(adwTerms) * 2, adwTerms, 0, 0),
              0);
    RunEvent(pPlayer->m_pCountry, 5, id);
    RunEvent(pPlayer->m_pCountry, 8, id);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pBuyer->GetID());
    ASSERT_NE(pOffer, nullptr);
    // Other players of the same day's market fill the squad before this move completes.
    pBuyer->m_nLoanInCount = CLUB_SQUAD_LIMIT - pBuyer->m_nPlayerCount;
    // The room was there when the player agreed, and the loans set above have since used it up.
    // Completion therefore has to look at the squad again and cannot rely on the check made with
    // the bid.
    const int nSquad = pBuyer->m_nPlayerCount;
    // The helper expects RunMarketEvent to return true here as well: it reports that the event was
    // dealt with, not that the player moved. The outcome is read from the player's club and the
    // buyer's count.
    RunEvent(pBuyer->m_pCountry, 14, pOffer->GetOfferID());
    EXPECT_EQ(pPlayer->m_pClub, pSeller);
    EXPECT_EQ(pBuyer->m_nPlayerCount, nSquad);
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, AComputerClubHoldingThirtyPlayersBuysNobodyMore)
{
    // Thirty under contract is as many as a computer club keeps: a club short
    // in one area once went on buying for it until it held forty and more.
    // The lambdas below capture the clubs: plain names, not a binding.
    CClubDatabase* pBuyer = TwoClubs().first;
    CClubDatabase* pSeller = TwoClubs().second;
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    pBuyer->m_nBankBalance = 50000000;
    uint32_t adwTerms[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pSeller).BuildAskingTerms(adwTerms, pPlayer);
    const int32_t nBid = static_cast<int32_t>(CClubTransferDesk::GetTermsTotal(adwTerms) * 2);
    // The squad grows by youths of each outfield line in turn, so that no
    // line is short of men and its weakest area is the one its ratings say.
    const auto holdPlayers = [&](int nHeld) {
        // The youth squad is filled before each promotion so that a youth of the wanted line can
        // be found. The lambda returns false if a promotion fails, and also if the club holds more
        // than asked for at the start, since it can add players but not take any away.
        constexpr int kLines[] = {PLAYER_POSITION_DEFENDER, PLAYER_POSITION_MIDFIELDER, PLAYER_POSITION_ATTACKER};
        for (int nLine = 0; pBuyer->m_nPlayerCount < nHeld; ++nLine) {
            pBuyer->FillYouthSquad();
            if (!pBuyer->PromoteYouth(pBuyer->FindYouthOfGroup(kLines[nLine % 3])))
                return false;
        }
        pBuyer->UpdateSquadAverages();
        return pBuyer->m_nPlayerCount == nHeld;
    };
    // Its keepers are poor and a free keeper of its level is on the list.
    CPlayerDatabase* pKeeper = nullptr;
    for (CPlayerDatabase* p : pSeller->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byPosition == PLAYER_POSITION_GOALKEEPER && p != pPlayer && !pKeeper)
            pKeeper = p;
    ASSERT_NE(pKeeper, nullptr);
    const auto searchForKeeper = [&] {
        // Keepers rated 1 make that area the weakest. The averages must be worked out after this
        // and before the free keeper is given the squad's average, which keeps him within reach of
        // the rule on men far above the squad. Old targets are cleared so that the count returned
        // belongs to this search.
        for (CPlayerDatabase* p : pBuyer->m_lstPlayers.Items<CPlayerDatabase>())
            if (p->m_byPosition == PLAYER_POSITION_GOALKEEPER)
                p->m_byRating = 1;
        pBuyer->UpdateSquadAverages();
        pKeeper->m_byRating = pBuyer->m_byAverageRating;
        CClubTransferDesk(*pBuyer).ClearTransferTargets();
        CClubTransferDesk(*pBuyer).ChooseTransferTargets();
        return pBuyer->GetTransferTargetCount();
    };
    // Goes up to one below the limit first: at 29 the club searches, bids and gets its agreement.
    // That way each refusal at 30 can be put down to the one player added in between.
    ASSERT_TRUE(holdPlayers(29));
    H().AddPlayerToListMarket(pKeeper, 0, PLAYER_TRANSFER_LEAVING, 30);
    ASSERT_GT(searchForKeeper(), 0) << "a squad of 29 looks for a keeper";
    CClubTransferDesk(*pBuyer).ClearTransferTargets();
    // A listed player still counts as one of his.
    FirstPlayer(pBuyer)->m_byTransferState = PLAYER_TRANSFER_LISTED;
    // Asks the rule with the same player and bid as after the thirtieth man has joined, so the
    // squad's size is what changes the answer.
    EXPECT_FALSE(CClubTransferDesk(*pBuyer).MustRefusePurchase(pPlayer, nBid, nullptr)) << "a squad of 29";
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBuyer, nBid, adwTerms, 0, 0), 0);
    RunEvent(pPlayer->m_pCountry, 5, id);
    RunEvent(pPlayer->m_pCountry, 8, id);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pBuyer->GetID());
    ASSERT_NE(pOffer, nullptr);

    // A youth comes up before the move completes: the squad is full.
    ASSERT_TRUE(holdPlayers(30));
    EXPECT_TRUE(CClubTransferDesk(*pBuyer).MustRefusePurchase(pPlayer, nBid, nullptr)) << "a squad of 30";
    RunEvent(pBuyer->m_pCountry, 14, pOffer->GetOfferID());
    EXPECT_EQ(pPlayer->m_pClub, pSeller) << "the agreed move is not completed";
    EXPECT_EQ(pBuyer->m_nPlayerCount, 30);
    // The limit holds at every stage: a purchase already agreed, a new search and a new bid are
    // all turned down. The keeper costs nothing, so money cannot be the reason for the last.
    EXPECT_EQ(searchForKeeper(), 0) << "nor a search";
    EXPECT_NE(H().MakeBuyOfferToClub(pKeeper, pBuyer, 0, adwTerms, 0, 0), 0) << "nor a new bid made";
    ExpectIdentifiersResolve(H());
}

TEST_F(Markets, ABidThatEndsWithoutTheMoveIsMadeAgainHigherUntilTheClubGivesUp)
{
    auto [pBuyer, pSeller] = TwoClubs();
    CPlayerDatabase* pPlayer = FirstPlayer(pSeller);
    const ID_PLAYER id = pPlayer->m_idPerson;
    pBuyer->m_nBankBalance = 50000000;
    ASSERT_TRUE(CClubTransferDesk(*pBuyer).NoteTransferTarget(pPlayer, pPlayer->m_byRole, pSeller->GetID(), false));
    int64_t nLastBid = 0;
    // One round is a bid, a second call that must leave it alone, a withdrawal and the check of
    // the targets. The check lets the club bid again, and after the fourth bid it drops the
    // player.
    for (int nAttempt = 1; nAttempt <= 4; ++nAttempt) {
        // His value halves after the second bid: the third still goes above it.
        if (nAttempt == 3)
            pPlayer->m_dwValue /= 2;
        CClubTransferDesk(*pBuyer).MakeTargetBids();
        CBuyOfferDatabase* pOffer = H().GetBuyOffer(id, pBuyer->GetID());
        ASSERT_NE(pOffer, nullptr) << "bid " << nAttempt;
        EXPECT_GT(static_cast<int64_t>(pOffer->GetValue100()), nLastBid) << "each bid higher than the last";
        // The sum is copied out because the offer is withdrawn within the same round and its
        // pointer is not used after that.
        nLastBid = pOffer->GetValue100();
        CClubTransferDesk(*pBuyer).MakeTargetBids();
        EXPECT_EQ(H().GetBuyOffer(id, pBuyer->GetID()), pOffer) << "no second bid while one is open";
        ASSERT_EQ(H().WithdrawBuyOffer(id, pBuyer->GetID(), false), 0);
        CClubTransferDesk(*pBuyer).CheckTransferTargets();
        if (nAttempt < 4) {
            EXPECT_TRUE(CClubTransferDesk(*pBuyer).HasTransferTarget(id)) << "still wanted after bid " << nAttempt;
        }
    }
    EXPECT_FALSE(CClubTransferDesk(*pBuyer).HasTransferTarget(id)) << "dropped after four bids";
}

TEST_F(Markets, ALoanOfferThatEndsWithoutTheLoanIsMadeAgain)
{
    CClubDatabase* pClub = TwoClubs().first;
    CClubDatabase* pLender = ClubElsewhere(pClub);
    ASSERT_NE(pLender, nullptr);
    CPlayerDatabase* pPlayer = FirstPlayer(pLender);
    const ID_PLAYER id = pPlayer->m_idPerson;
    // Eight weeks into the season, so that a loan has a span to run.
    H().SetGameDate(CDate(pClub->m_pCountry->GetSeasonStartDate().GetValue(), 56));
    // The last argument marks the target for a loan, so MakeTargetOffers takes it up where
    // MakeTargetBids served the purchases.
    ASSERT_TRUE(CClubTransferDesk(*pClub).NoteTransferTarget(pPlayer, pPlayer->m_byRole, pLender->GetID(), true));
    CClubTransferDesk(*pClub).MakeTargetOffers();
    ASSERT_NE(H().GetLoanOffer(id, pClub->GetID()), nullptr);
    ASSERT_EQ(H().WithdrawLoanOffer(id, pClub->GetID(), false), 0);
    // Once an offer has been made for a target, calling this again makes no other, even though the
    // first is gone. CheckTransferTargets has to run in between to open the target again, so the
    // order of these calls matters.
    CClubTransferDesk(*pClub).MakeTargetOffers();
    EXPECT_EQ(H().GetLoanOffer(id, pClub->GetID()), nullptr) << "not before the week's check";
    CClubTransferDesk(*pClub).CheckTransferTargets();
    CClubTransferDesk(*pClub).MakeTargetOffers();
    EXPECT_NE(H().GetLoanOffer(id, pClub->GetID()), nullptr) << "offered again";
}

TEST_F(Markets, AMonthOfTheWorldMakesTransfersAndStaysSaveable)
{
    // Notes each player's club before the month, so that moves can be counted afterwards without
    // relying on the season's records.
    std::map<ID_PLAYER, ID_CLUB> before;
    for (CClubDatabase* pClub : ClubsByID())
        for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            before[p->m_idPerson] = pClub->GetID();
    RunDays(31);

    int nMoved = 0, nLoans = 0;
    for (CClubDatabase* pClub : ClubsByID()) {
        nLoans += pClub->m_nLoanInCount;
        // The lookup with count comes first because the square brackets would add a player who was
        // not there before, such as a promoted youth, with club 0 and make him look like a move.
        for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            nMoved += before.count(p->m_idPerson) && before[p->m_idPerson] != pClub->GetID();
    }
    EXPECT_GT(nMoved, 0) << "computer clubs bought players";
    int nFeeListed = 0;
    for (const CListMarketEntry* p : H().Markets().GetListMarket().Items<CListMarketEntry>())
        nFeeListed += H().GetPlayerFromID(p->GetPlayerID())->m_byTransferState == PLAYER_TRANSFER_LISTED;
    EXPECT_GT(nFeeListed, 0) << "clubs put surplus players on the list";
    ExpectIdentifiersResolve(H());
    // The numbers of moves, loans and listings go into the test report as information; the checks
    // above ask just for more than none.
    RecordProperty("moved", nMoved);
    RecordProperty("loans", nLoans);
    RecordProperty("listed", H().Markets().GetListMarket().GetCount() + H().Markets().GetLoanMarket().GetCount());

    FILE* pOut = std::fopen("month.bin", "wb");
    ASSERT_NE(pOut, nullptr);
    ASSERT_TRUE(H().Save(pOut));
    std::fclose(pOut);
    const std::string saved = ReadFile("month.bin");
    // The first world is released before the second is built, and from here on the test works with
    // the reloaded one alone.
    m_handler.reset();

    CDatabaseHandler again;
    FILE* pIn = std::fopen("month.bin", "rb");
    ASSERT_NE(pIn, nullptr);
    ASSERT_TRUE(again.Load(pIn));
    std::fclose(pIn);
    // Loading reads the data, and this call afterwards links the objects to each other. It has to
    // come before the identifier check, which follows pointers between clubs and players.
    again.SetupPointers();
    ExpectIdentifiersResolve(again);
    EXPECT_EQ(again.Pools().GetUnemployedManagers().GetCount(), again.Pools().GetPoolManagerCount());
    FILE* pResave = std::fopen("month2.bin", "wb");
    ASSERT_NE(pResave, nullptr);
    ASSERT_TRUE(again.Save(pResave));
    std::fclose(pResave);
    // Comparing the two files byte for byte finds whatever loading lost, altered or put in another
    // order, including fields that none of these tests look at.
    EXPECT_EQ(ReadFile("month2.bin"), saved) << "saving the reloaded world gives the same bytes";
}

}  // namespace
