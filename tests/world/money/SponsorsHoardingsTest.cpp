// A human club's sponsors and hoardings: contracts that pay and end, offers
// that never repeat an id, boards that take only their rows, and their
// sections of the .sav body read back byte for byte or refused; and the
// fixed income of a computer club, its sponsors and hoardings paid with the
// week.
#include "../humans/HumanWorld.h"

#include "common/CBinaryFile.h"
#include "world/root/CEventsDatabase.h"
#include "world/money/CHoardingsManager.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CNoticeList.h"
#include "world/root/CRangeTable.h"
#include "world/money/CSponsorManager.h"
#include "world/money/CClubBooks.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using humans_test::HumanWorld;

// Gives the offer at the head of the type's list, or null when the list is empty. The pointer is
// the manager's own SPONSOR, so a test that changes its term before accepting it changes the
// contract that is then signed.
SPONSOR* FirstOffer(CSponsorManager& sponsors, int nType)
{
    const CXList& offers = sponsors.GetOffers(nType);
    return offers.IsEmpty() ? nullptr : static_cast<SPONSOR*>(offers.GetHead()->pData);
}

// Reads a running total for the month, which may already hold other bookings. The tests therefore
// take a figure before each step and compare differences.
int32_t MonthIncome(const CSaveGame& human, int nCategory)
{
    return human.GetMonthEntry(nCategory).nIncome;
}

// Follows one board contract from offer to queue, from queue to slot and from slot to its end, one
// DailyStep at a time.
TEST_F(HumanWorld, ABoardSponsorWithOnePaymentLeftPaysOnceMoreAndGoes)
{
    CSponsorManager& sponsors = m_pHuman->GetSponsors();
    m_pClub->m_bySupportLevel = m_pClub->m_byReputation = 95;  // band 9: always board offers
    sponsors.ResetOffers();
    SPONSOR* pBoard = FirstOffer(sponsors, SPONSORFOR_BOARD);
    ASSERT_NE(pBoard, nullptr);
    pBoard->nTerm = 1;
    // Copied while the offer is still at hand. After the last payment pBoard is gone from its
    // slot, and from here on the test only compares the pointer and does not read through it.
    const int32_t nAmount = static_cast<int32_t>(pBoard->dwAmount);
    sponsors.AcceptSponsorOffer(pBoard, SPONSORFOR_BOARD, 0);
    // Accepting puts the sponsor in the slot's queue and not in the slot itself, which is filled
    // by the next daily step.
    ASSERT_EQ(sponsors.GetBoardQueue(0).GetCount(), 1);

    const int32_t nBefore = MonthIncome(*m_pHuman, CSponsorManager::CATEGORY_BOARDS);
    sponsors.DailyStep();  // the queue's head takes the slot
    EXPECT_EQ(sponsors.GetCurrentBoard(0), pBoard);
    // A board sponsor pays nothing on the day it takes the slot, unlike a kit or shirt sponsor,
    // whose first year is paid on that same step.
    EXPECT_EQ(MonthIncome(*m_pHuman, CSponsorManager::CATEGORY_BOARDS), nBefore);
    sponsors.DailyStep();  // its last payment
    EXPECT_EQ(MonthIncome(*m_pHuman, CSponsorManager::CATEGORY_BOARDS), nBefore + nAmount);
    EXPECT_EQ(sponsors.GetCurrentBoard(0), nullptr);
    // With slot and queue both empty a further day must leave the total alone. This would catch a
    // payment made from a finished contract.
    sponsors.DailyStep();
    EXPECT_EQ(MonthIncome(*m_pHuman, CSponsorManager::CATEGORY_BOARDS), nBefore + nAmount);
}

TEST_F(HumanWorld, NewOffersNeverRepeatAnIdOnOffer)
{
    CSponsorManager& sponsors = m_pHuman->GetSponsors();
    m_pClub->m_bySupportLevel = m_pClub->m_byReputation = 120;  // a rating of 100 or more is band 9
    sponsors.ResetOffers();
    for (int nRound = 0; nRound < 6; ++nRound)
        sponsors.RenewOffers();
    for (int nType = 0; nType < CSponsorManager::TYPES; ++nType) {
        // A fresh set for each type, so an id may turn up under two types but not twice within
        // one.
        std::set<int> ids;
        for (const SPONSOR* p : sponsors.GetOffers(nType).Items<SPONSOR>()) {
            EXPECT_TRUE(ids.insert(p->byId).second) << "type " << nType << " offers id " << int(p->byId) << " twice";
            EXPECT_GE(p->byId, 1);
            EXPECT_LE(p->byId, CSponsorManager::HIGHEST_ID);
            // The money is the table's, for band 9 and the id's column, rounded.
            const RANGE range = CSponsorManager::GetTable(nType).Get(9, 0, p->byId / 10);
            // The column is the id divided by ten, so id 37 is held against column 3 of band 9.
            // The lower bound is rounded like the amount itself, because rounding may take an
            // amount below the table's raw minimum. The upper bound stays unrounded, so rounding
            // must not lift an amount past it.
            EXPECT_GE(p->dwAmount, static_cast<uint32_t>(CDatabaseHandler::RoundMoneyValue(range.nMin)));
            EXPECT_LE(p->dwAmount, static_cast<uint32_t>(range.nMax));
        }
        EXPECT_FALSE(ids.empty()) << "a band-9 club has offers of type " << nType;
    }
}

// Checks the projection on both sides of a change of sponsor: while the current deal still has a
// year to follow, and when its successor takes over at the anniversary.
TEST_F(HumanWorld, AKitDealInItsLastYearProjectsItsSuccessor)
{
    CSponsorManager& sponsors = m_pHuman->GetSponsors();
    m_pClub->m_bySupportLevel = m_pClub->m_byReputation = 95;
    sponsors.ResetOffers();
    // Two offers are needed, one to sign now and one to follow it. One call to GenerateOffers need
    // not bring the list up to two, hence the loop.
    while (sponsors.GetOffers(SPONSORFOR_KIT).GetCount() < 2)
        sponsors.GenerateOffers(SPONSORFOR_KIT);
    SPONSOR* pFirst = FirstOffer(sponsors, SPONSORFOR_KIT);
    sponsors.AcceptSponsorOffer(pFirst, SPONSORFOR_KIT, 0);
    const int32_t nBefore = MonthIncome(*m_pHuman, CSponsorManager::CATEGORY_KIT);
    sponsors.DailyStep();  // the signed sponsor starts and pays its first year
    ASSERT_EQ(sponsors.GetCurrentKit(), pFirst);
    EXPECT_EQ(MonthIncome(*m_pHuman, CSponsorManager::CATEGORY_KIT), nBefore + static_cast<int32_t>(pFirst->dwAmount));
    // The anniversary is found by event type and club id. Its date gives the month and year for
    // which the projection has to name a payment.
    const CEventsDatabase* pYear = m_pClub->GetCountry()->FindEvent(CSponsorManager::EVENT_KIT_YEAR, m_pClub->GetID());
    ASSERT_NE(pYear, nullptr) << "the contract's anniversary is booked";
    const int nMonth = pYear->GetDate().GetMonth();
    const int nYear = pYear->GetDate().GetYear();

    SPONSOR* pNext = FirstOffer(sponsors, SPONSORFOR_KIT);
    sponsors.AcceptSponsorOffer(pNext, SPONSORFOR_KIT, 0);
    // With two years left the coming anniversary opens another year of the same deal, so the
    // projected sum is the current sponsor's. With one left the anniversary ends the deal, and the
    // sum is the first payment of the sponsor waiting behind it.
    pFirst->nTerm = 2;
    EXPECT_EQ(sponsors.GetProjectedIncoming(SPONSORFOR_KIT, nMonth, nYear), static_cast<int32_t>(pFirst->dwAmount));
    pFirst->nTerm = 1;
    EXPECT_EQ(sponsors.GetProjectedIncoming(SPONSORFOR_KIT, nMonth, nYear), static_cast<int32_t>(pNext->dwAmount));
    // The expression gives the following month and wraps at the year's end: 5 becomes 6, and 12
    // becomes 1.
    EXPECT_EQ(sponsors.GetProjectedIncoming(SPONSORFOR_KIT, nMonth % 12 + 1, nYear), 0) << "other months get nothing";

    // The last year runs out: the place empties and the successor starts.
    sponsors.ContractYearElapsed(2);
    // The end of the term only empties the place. The successor is already signed but waits for
    // the next DailyStep.
    EXPECT_EQ(sponsors.GetCurrentKit(), nullptr);
    sponsors.DailyStep();
    EXPECT_EQ(sponsors.GetCurrentKit(), pNext);
}

// A kit or shirt deal of three years pays three times: as it starts and at
// its first two anniversaries, which the projection names; its last year's
// anniversary pays nothing and ends it.
TEST_F(HumanWorld, AKitOrShirtDealPaysEveryYearOfItsTermOnTheProjectedDates)
{
    // Ties together the three numbers that describe one kind of deal: the offer list, the category
    // its money is booked under and the event that marks its anniversary.
    struct CASE {
        int nType;
        int nCategory;
        uint8_t byEvent;
    };
    const CASE cases[] = {
        {SPONSORFOR_KIT, CSponsorManager::CATEGORY_KIT, CSponsorManager::EVENT_KIT_YEAR},
        {SPONSORFOR_SHIRT, CSponsorManager::CATEGORY_SHIRT, CSponsorManager::EVENT_SHIRT_YEAR},
    };
    CSponsorManager& sponsors = m_pHuman->GetSponsors();
    m_pClub->m_bySupportLevel = m_pClub->m_byReputation = 95;
    // Both kinds run in the same world, one after the other, so each round draws new offers and
    // takes its own starting total.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.nType);
        sponsors.ResetOffers();
        while (sponsors.GetOffers(c.nType).IsEmpty())
            sponsors.GenerateOffers(c.nType);
        SPONSOR* pDeal = FirstOffer(sponsors, c.nType);
        pDeal->nTerm = 3;
        const int32_t nAmount = static_cast<int32_t>(pDeal->dwAmount);
        sponsors.AcceptSponsorOffer(pDeal, c.nType, 0);
        // Asks the manager anew at each call, so the same expression serves while the deal runs
        // and after it has ended.
        const auto current = [&] {
            return c.nType == SPONSORFOR_KIT ? sponsors.GetCurrentKit() : sponsors.GetCurrentShirt();
        };
        const int32_t nBefore = MonthIncome(*m_pHuman, c.nCategory);
        sponsors.DailyStep();
        ASSERT_EQ(current(), pDeal);
        EXPECT_EQ(MonthIncome(*m_pHuman, c.nCategory), nBefore + nAmount) << "the first year pays as it starts";

        const CEventsDatabase* pYear = m_pClub->GetCountry()->FindEvent(c.byEvent, m_pClub->GetID());
        ASSERT_NE(pYear, nullptr);
        EXPECT_EQ(sponsors.GetProjectedIncoming(c.nType, pYear->GetDate().GetMonth(), pYear->GetDate().GetYear()),
                  nAmount);
        // The anniversary is called directly instead of running a year of days. The game date
        // stays where it is, so the payments add up in the same month's entry and can be compared
        // with nBefore.
        sponsors.ContractYearElapsed(c.byEvent);
        EXPECT_EQ(MonthIncome(*m_pHuman, c.nCategory), nBefore + 2 * nAmount) << "the first anniversary pays";
        sponsors.ContractYearElapsed(c.byEvent);
        EXPECT_EQ(MonthIncome(*m_pHuman, c.nCategory), nBefore + 3 * nAmount) << "the second anniversary pays";
        ASSERT_EQ(current(), pDeal);
        // The term of 3 has been through two anniversaries and stands at its last year. Every
        // month is tried, so a payment projected for a wrong month would show as well.
        for (int nMonth = 1; nMonth <= 12; ++nMonth)
            EXPECT_EQ(sponsors.GetProjectedIncoming(c.nType, nMonth, pYear->GetDate().GetYear() + 2), 0)
                << "a deal in its last year, with nobody signed to follow, projects nothing";
        sponsors.ContractYearElapsed(c.byEvent);
        EXPECT_EQ(current(), nullptr);
        EXPECT_EQ(MonthIncome(*m_pHuman, c.nCategory), nBefore + 3 * nAmount) << "three years, three payments";
    }
}

TEST_F(HumanWorld, SponsorAndHoardingSectionsReadBackByteForByteAndRefuseDamage)
{
    // Delegation lets the daily steps sign sponsors and fill boards on their own. The test accepts
    // nothing by hand, yet expects a shirt sponsor and hoardings income after three days.
    m_pHuman->SetDelegation(4, 1);
    m_pHuman->SetDelegation(5, 1);
    m_pClub->m_bySupportLevel = m_pClub->m_byReputation = 80;
    m_pHuman->GetSponsors().ResetOffers();
    m_pHuman->GetHoardings().GenerateOffers();
    for (int i = 0; i < 3; ++i) {
        m_pHuman->GetSponsors().DailyStep();
        m_pHuman->GetHoardings().DailyStep();
    }
    // Makes sure both sections hold running contracts. Without this the comparison below could
    // pass on nearly empty data.
    ASSERT_NE(m_pHuman->GetSponsors().GetCurrentShirt(), nullptr);
    ASSERT_GT(m_pHuman->GetHoardings().GetTotalIncome(), 0);

    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    ASSERT_TRUE(m_pHuman->GetSponsors().Save(writer));
    // Marks where the sponsors' section ends and the hoardings' begins, so that the second can be
    // cut out and damaged by itself further down.
    const size_t nSponsorBytes = bytes.size();
    ASSERT_TRUE(m_pHuman->GetHoardings().Save(writer));

    // New managers for the same game, so what they hold after loading comes from the bytes. They
    // must read in the order of saving, as the sections follow each other in one stream.
    CSponsorManager sponsors(m_pHuman);
    CHoardingsManager hoardings(m_pHuman);
    CBinaryReader reader(bytes);
    ASSERT_TRUE(sponsors.Load(reader));
    ASSERT_TRUE(hoardings.Load(reader));
    // Nothing left over means that both loads together consumed exactly what the two saves wrote.
    EXPECT_EQ(reader.Remaining(), 0);
    std::vector<uint8_t> again;
    CBinaryWriter second(again);
    sponsors.Save(second);
    hoardings.Save(second);
    EXPECT_EQ(again, bytes);

    // A kit offer list of one sponsor whose id is 0, a board whose
    // advertiser id is 60, a cut section.
    std::vector<uint8_t> badSponsor = bytes;
    // The section opens with the count of kit offers in four bytes, lowest first, so 1, 0, 0, 0
    // reads as one offer. The byte after it is that offer's id, and 0 lies below the lowest valid
    // id, 1.
    badSponsor[0] = 1;
    badSponsor[1] = badSponsor[2] = badSponsor[3] = 0;
    badSponsor[4] = 0;
    CBinaryReader badReader(badSponsor);
    EXPECT_FALSE(sponsors.Load(badReader));
    // This manager held the good data from the load above, so empty lists here show that a refused
    // load also clears what was there before.
    EXPECT_TRUE(sponsors.GetOffers(SPONSORFOR_KIT).IsEmpty()) << "a refused section leaves nothing behind";
    EXPECT_EQ(sponsors.GetCurrentShirt(), nullptr);

    const std::vector<uint8_t> hoardBytes(bytes.begin() + static_cast<std::ptrdiff_t>(nSponsorBytes), bytes.end());
    std::vector<uint8_t> badBoard = hoardBytes;
    // The section ends with the last board's record of 8 bytes, and the id is at offset 4 within
    // it. In a section of 400 bytes that is index 396.
    badBoard[badBoard.size() - 8 + 4] = 60;  // the last board's advertiser id
    CBinaryReader boardReader(badBoard);
    EXPECT_FALSE(hoardings.Load(boardReader));
    EXPECT_EQ(hoardings.GetTotalIncome(), 0);
    // Three bytes short, the last record of 8 cannot be read whole, and the load must fail instead
    // of filling in the rest.
    const std::vector<uint8_t> cut(hoardBytes.begin(), hoardBytes.end() - 3);
    CBinaryReader cutReader(cut);
    EXPECT_FALSE(hoardings.Load(cutReader));
}

// Takes one offer through the whole course of a hoardings contract: offered, matched to rows,
// placed, started, paid and cleared.
TEST_F(HumanWorld, BoardsPayTheirLastPaymentKeepToTheirRowsAndEmptyBoardsRaiseNews)
{
    CHoardingsManager& hoardings = m_pHuman->GetHoardings();
    m_pClub->m_byGroundOwnership = 1;
    if (m_pClub->m_awStaffSlots[3][0] == 0)
        m_pClub->m_awStaffSlots[3][0] = 1;
    // Delegation is off while the offers are examined, and is switched on again just before
    // AutoFill is called.
    m_pHuman->SetDelegation(5, 0);
    hoardings.RemoveAll();
    hoardings.Reset();

    // All 42 empty: news 234, never 233.
    int nPaid = -1;
    // nPaid starts at -1, so the 0 expected next proves that CollectIncome writes the count even
    // when no board pays.
    EXPECT_EQ(hoardings.CollectIncome(&nPaid), 0);
    EXPECT_EQ(nPaid, 0);
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(234), nullptr);
    EXPECT_EQ(m_pHuman->GetNews().FindIncoming(233), nullptr);

    // Id 12 takes only the long rows (directions 2 and 3), even when asked for both.
    ADVERTISER offer;
    offer.byId = 12;
    offer.byPayments = 1;
    // More boards are wanted than the long rows have, 30 against 24, so it is the rows and not the
    // wish that limit the placing.
    offer.byBoardsWanted = 30;
    offer.dwAmount = 700;
    offer.byShortRows = 0;
    offer.byLongRows = 1;
    hoardings.AddOffer(offer);
    // Looked up again by id because the checks below compare addresses with the manager's own
    // entry, not with the local offer.
    ADVERTISER* pOffer = hoardings.FindOffer(12);
    ASSERT_NE(pOffer, nullptr);
    // The second argument is a mask of rows: 1 for the short ones, 2 for the long ones, 3 for
    // both. An offer must accept every row asked for, so one for long rows only fails with 3 as it
    // does with 1.
    EXPECT_EQ(hoardings.FindBestOffer(42, 3), nullptr) << "it does not accept the short rows";
    EXPECT_EQ(hoardings.FindBestOffer(42, 1), nullptr);
    ASSERT_EQ(hoardings.FindBestOffer(24, 2), pOffer);
    m_pHuman->SetDelegation(5, 1);
    hoardings.AutoFill();
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < CHoardingsManager::SHORT_ROW; ++i)
            EXPECT_EQ(hoardings.GetHoardings(d, i)->byAdvertiser, CHoardingsManager::EMPTY);
    EXPECT_EQ(hoardings.CountEmptyBoards(2), 0) << "the 24 long-row boards are taken";
    EXPECT_EQ(hoardings.GetHoardings(4, 0), nullptr) << "no fifth row";

    // One payment left: it pays once more, then the boards are empty.
    hoardings.StartContracts();
    EXPECT_NE(hoardings.FindContract(12), nullptr);
    const int32_t nBefore = MonthIncome(*m_pHuman, CHoardingsManager::CATEGORY);
    // The amount is paid for each board: 24 boards at 700 make 16800. The contract had one payment
    // left, so this collection also clears its boards, and all of them count as empty again.
    EXPECT_EQ(hoardings.CollectIncome(&nPaid), 24 * 700);
    EXPECT_EQ(nPaid, 24);
    EXPECT_EQ(MonthIncome(*m_pHuman, CHoardingsManager::CATEGORY), nBefore + 24 * 700);
    EXPECT_EQ(hoardings.CountEmptyBoards(3), CHoardingsManager::BOARDS);
    EXPECT_EQ(hoardings.CollectIncome(&nPaid), 0);
}

}  // namespace

namespace {

// The notice has two thresholds with a gap between them. It is raised above 8 empty boards and
// resolved only at 6, so at 7 a notice already raised stays active.
TEST_F(HumanWorld, EmptyBoardsRaiseTheHoardingsNoticeBeyondEightAndResolveAtSix)
{
    CHoardingsManager& hoardings = m_pHuman->GetHoardings();
    CNoticeList& notices = m_pHuman->GetNotices();
    m_pClub->m_byGroundOwnership = 1;
    m_pHuman->SetDelegation(5, 0);
    hoardings.RemoveAll();
    hoardings.Reset();
    ADVERTISER offer;
    offer.byId = 44;
    offer.byPayments = 5;
    offer.dwAmount = 100;
    offer.byShortRows = offer.byLongRows = 1;
    hoardings.AddOffer(offer);
    // Places the advertiser until no more than nEmpty boards are free. It can only lower the
    // number, so going from 8 back up to 9 needs a Reset first. A failed ASSERT_TRUE leaves only
    // the lambda, not the test, but that is enough to stop the loop from running on.
    auto fillTo = [&](int nEmpty) {
        while (hoardings.CountEmptyBoards(3) > nEmpty)
            ASSERT_TRUE(hoardings.PlaceAdvertiser(hoardings.FindOffer(44), 3));
    };
    // Folds the notice into one letter: '-' when there is none, 'a' while it is active, 'r' once
    // it is resolved.
    auto noticeState = [&]() {
        const NOTICE* pNotice = notices.FindNotice(4);
        return pNotice ? (pNotice->byResolved ? 'r' : 'a') : '-';
    };
    fillTo(8);
    notices.UpdateNotices();
    EXPECT_EQ(noticeState(), '-') << "8 empty boards";
    // Empties the boards but must keep the offer, since fillTo looks up id 44 again.
    hoardings.Reset();
    fillTo(9);
    notices.UpdateNotices();
    EXPECT_EQ(noticeState(), 'a') << "9 empty boards";
    fillTo(7);
    notices.RecheckNotices();
    EXPECT_EQ(noticeState(), 'a') << "still active with 7";
    fillTo(6);
    notices.RecheckNotices();
    EXPECT_EQ(noticeState(), 'r') << "resolved at 6";
}

}  // namespace

namespace {

// Each part fills in the request fields, lets DoBankUpdate answer and reads the answer from the
// news item it raises: 230 and 228 for refusals, 225 for a loan granted, 222 for an overdraft cut
// down.
TEST_F(HumanWorld, TheBankLendsWithinTheClubsLimitsAndTheLoanIsRepaid)
{
    m_pClub->m_byFinancialStability = 60;
    const int32_t nAvailable = m_pClub->GetAvailableLoan(nullptr, nullptr);
    ASSERT_GT(nAvailable, 0) << "a club that owns a ground can borrow";

    // More than the bank would lend: refused, nothing moves.
    m_pHuman->m_nLoanRequest = nAvailable + 1;
    m_pHuman->m_byLoanTerm = 12;
    m_pHuman->m_byLoanKind = 1;
    m_pHuman->DoBankUpdate();
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(230), nullptr);
    EXPECT_EQ(m_pClub->m_nLoan, 0);
    EXPECT_EQ(m_pHuman->m_nLoanRequest, 0) << "the request is cleared";

    // A club under 24 in financial stability is refused what it could have.
    m_pClub->m_byFinancialStability = 23;
    m_pHuman->m_nLoanRequest = 1000;
    m_pHuman->m_byLoanTerm = 6;
    m_pHuman->m_byLoanKind = 3;
    m_pHuman->DoBankUpdate();
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(228), nullptr);
    EXPECT_EQ(m_pClub->m_nLoan, 0);
    // Put back to 60, the value under which nAvailable was worked out, so that the sum asked for
    // next is within the limit again.
    m_pClub->m_byFinancialStability = 60;

    // Within it: lent, and repaid month by month over the term.
    const int32_t nBalance = m_pClub->m_nBankBalance;
    m_pHuman->m_nLoanRequest = nAvailable / 2;
    // The second request field is the monthly instalment, and it becomes m_nLoanInstalment. If
    // 200000 were available, the club would borrow 100000 and pay back 10000 a month, 120000 over
    // the twelve months.
    m_pHuman->m_nLoanRequest2 = nAvailable / 20;
    m_pHuman->m_nLoanFee = 1000;
    m_pHuman->m_byLoanTerm = 12;
    m_pHuman->m_byLoanKind = 2;
    m_pHuman->DoBankUpdate();
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(225), nullptr);
    EXPECT_EQ(m_pClub->m_nLoan, nAvailable / 2);
    EXPECT_EQ(m_pClub->m_nBankBalance, nBalance + nAvailable / 2) << "the loan is banked at once, the fee with the month";
    EXPECT_EQ(m_pClub->m_byInstalmentsLeft, 12);
    EXPECT_EQ(m_pClub->m_nLoanInstalment, nAvailable / 20);
    const int32_t nRepaidBefore = m_pHuman->GetMonthEntry(82).nExpense;
    // One run of the finances takes one instalment, so the count goes from 12 to 11. The expense
    // is compared as a difference, in case the category already held something this month.
    m_pClub->DoFinance();
    EXPECT_EQ(m_pHuman->GetMonthEntry(82).nExpense - nRepaidBefore, nAvailable / 20);
    EXPECT_EQ(m_pClub->m_byInstalmentsLeft, 11);

    // An overdraft above the band's limit is cut to it.
    const int32_t nLimit = m_pClub->GetAvailableOverdraft(nullptr, nullptr);
    m_pHuman->m_byOverdraftKind = 1;
    // Twice the limit, to force the cut. The granted overdraft is stored as a negative number:
    // with a limit of 50000 a request for 100000 leaves -50000, and nothing more is available
    // after it.
    m_pHuman->m_nOverdraftRequest = nLimit * 2;
    m_pHuman->m_byOverdraftTerm = 6;
    m_pHuman->DoBankUpdate();
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(222), nullptr);
    EXPECT_EQ(m_pClub->m_nOverdraft, -nLimit);
    EXPECT_EQ(m_pClub->GetAvailableOverdraft(nullptr, nullptr), 0);

}

}  // namespace

namespace {

// Every booking of the categories watched, counted by club.
class SponsorBookings : public CClubBooks::FINANCEOBSERVER {
public:
    // There is one global observer slot. The object takes it on construction and puts the previous
    // observer back on destruction, so it belongs in a local scope, and nested ones must end in
    // reverse order.
    SponsorBookings() : m_pPrevious(CClubBooks::s_pFinanceObserver) { CClubBooks::s_pFinanceObserver = this; }
    ~SponsorBookings() override { CClubBooks::s_pFinanceObserver = m_pPrevious; }
    void OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t) override
    {
        ++m_counts[{club.GetID(), nCategory}];
        // Summed in 64 bits, so that many 32-bit bookings cannot overflow the total.
        m_income[{club.GetID(), nCategory}] += nIncome;
    }
    void OnBalanceSet(const CClubDatabase&, int32_t, int32_t) override {}
    void OnBanked(const CClubDatabase&) override {}
    int Count(ID_CLUB id, int nCategory) const
    {
        // Looks up without inserting, which keeps the method const and gives 0 for a club and
        // category that had no booking.
        const auto it = m_counts.find({id, nCategory});
        return it == m_counts.end() ? 0 : it->second;
    }
    int64_t Income(ID_CLUB id, int nCategory) const
    {
        const auto it = m_income.find({id, nCategory});
        return it == m_income.end() ? 0 : it->second;
    }

private:
    CClubBooks::FINANCEOBSERVER* m_pPrevious;
    std::map<std::pair<ID_CLUB, int>, int> m_counts;
    std::map<std::pair<ID_CLUB, int>, int64_t> m_income;
};

TEST_F(HumanWorld, AComputerClubsSponsorsPayATwelfthOfTheYearsFiguresEachMonthAndItsHoardingsTheirsEachWeek)
{
    CClubDatabase* pComputer = H().GetClubFromID(2);
    ASSERT_NE(pComputer, nullptr);
    // No saved game belongs to this club, so it is run by the computer.
    ASSERT_EQ(H().GetSaveGameForClub(pComputer), nullptr);
    // A rating that no week of the run can move out of band 9.
    pComputer->m_bySupportLevel = pComputer->m_byReputation = 100;
    SponsorBookings bookings;
    int nMonths = 0, nWeeks = 0;
    for (int nDay = 0; nDay < 70; ++nDay) {
        RunDays(1);
        // The day is run first and the new date checked after it, so a first of the month or a
        // weekday 1 is counted on arrival. The comparison adds 1 or 0.
        nMonths += H().GetGameDate().GetDay() == 1;
        nWeeks += H().GetGameDate().GetDayOfWeek() == 1;
        // Set again after each day, because the day's events may have moved either value.
        pComputer->m_bySupportLevel = pComputer->m_byReputation = 100;
    }
    // Any 70 days in a row hold at least two firsts of a month, since two months together have at
    // most 62 days.
    ASSERT_GE(nMonths, 2);
    const ID_CLUB id = pComputer->GetID();
    const int64_t nKit = CSponsorManager::GetTable(SPONSORFOR_KIT).Get(9, 0, 4).nMax;
    const int64_t nShirt = CSponsorManager::GetTable(SPONSORFOR_SHIRT).Get(9, 0, 4).nMax;
    const int64_t nBoards = CSponsorManager::GetTable(SPONSORFOR_BOARD).Get(9, 0, 4).nMax;
    // Each month a twelfth of each yearly top figure (the boards' for six
    // slots), so that a year pays the tables' yearly figures once.
    const struct {
        int nCategory;
        // The division drops the fraction every month, so the expected total is this figure times
        // the months. A yearly 1000 gives 83 a month and 249 after three, not 250. For the boards
        // the six slots are multiplied in before dividing, which loses less: 1001 gives 500, while
        // dividing first would give 498.
        int64_t nMonthly;
    } cases[] = {
        {CSponsorManager::CATEGORY_KIT, nKit / 12},
        {CSponsorManager::CATEGORY_SHIRT, nShirt / 12},
        {CSponsorManager::CATEGORY_BOARDS, nBoards * 6 / 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bookings.Count(id, c.nCategory), nMonths) << "category " << c.nCategory << " once a month";
        EXPECT_EQ(bookings.Income(id, c.nCategory), c.nMonthly * nMonths) << "category " << c.nCategory;
    }
    // Only the number of weekly bookings is checked here, not their amount.
    EXPECT_EQ(bookings.Count(id, CHoardingsManager::CATEGORY), nWeeks) << "hoardings once a week";
}

}  // namespace
