// News items, newspaper stories and notices of a human manager: their
// lifecycles and their sections of the .sav body.
#include "../humans/HumanWorld.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/countries/CWorldRecordFinder.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CNoticeList.h"
#include "world/money/CSponsorManager.h"
#include "world/humans/CTrainingManager.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/money/CClubBooks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

using namespace humans_test;

namespace {

// Saves into a fresh buffer so that two states can be compared byte for byte without a getter for
// each field. A refused save is recorded as a failure but does not stop the test, so the caller
// then compares whatever bytes were written.
std::vector<uint8_t> SaveNews(const CNewspaperManager& news)
{
    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    EXPECT_TRUE(news.Save(writer));
    return bytes;
}

// The bytes are a four-byte count followed by two bytes a notice, its code and its resolved flag;
// the damage cases further down count their offsets from that.
std::vector<uint8_t> SaveNotices(const CNoticeList& notices)
{
    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    EXPECT_TRUE(notices.Save(writer));
    return bytes;
}

// Overwrites four bytes with the lowest byte first, so 0x07CF0D20 is stored as 20 0D CF 07. The
// length stays as it was, and nAt + 3 must lie inside the vector, since the index is not checked.
void PutU32(std::vector<uint8_t>& bytes, size_t nAt, uint32_t dw)
{
    for (int i = 0; i < 4; ++i)
        bytes[nAt + i] = static_cast<uint8_t>(dw >> (8 * i));
}

}  // namespace

// Takes two letters through their whole life: posted or added to the incoming list, moved to the
// archive by filing, counted while unread and dropped once older than the limit. The order
// matters, as filing wipes the type and accepts an item from the incoming list alone.
TEST_F(HumanWorld, NewsItemsAreFiledReadAndExpireOnTheirDates)
{
    CNewspaperManager& news = m_pHuman->GetNews();
    // A new game has already posted letters of its own, such as the fixtures, so the list is
    // emptied first; the counts below are then of this test's two items.
    news.RemoveAllNewsItems();
    const CDate today = H().GetGameDate();
    CNewsItem* pItem = m_pHuman->PostNews(NEWS_PLAYER_OF_PERIOD, m_pClub);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetType(), 250);
    EXPECT_EQ(pItem->GetDate(), today);
    // A new letter's extra word is small, so the 4242 found there after filing can only have come
    // from the person slot.
    EXPECT_LT(pItem->GetExtra(), 255u);
    EXPECT_EQ(pItem->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
    // A slot that posting did not fill can read as all ones rather than 0, so a test for zero
    // would not tell that it is unset.
    EXPECT_EQ(pItem->GetSlot(NEWS_SLOT_SUBTYPE), 0xFFFFFFFFu);
    float fValue = 0;
    // Slots are plain 32-bit words, and this one carries the bits of a float. Copying the bytes
    // gives -1.0, where converting the number would give 3212836864.
    const uint32_t dwFloat = pItem->GetSlot(16);
    std::memcpy(&fValue, &dwFloat, sizeof fValue);
    EXPECT_EQ(fValue, -1.0f);
    EXPECT_EQ(pItem->GetSlot(19), 0xFF0000FFu);
    pItem->SetSlot(NEWS_SLOT_PERSON, 4242);

    // Category 7 keeps the person in the extra word; another category does not.
    CNewsItem* pOther = news.AddNewsItem(15);
    // The second letter also gets a person, so the category it is filed under is what decides
    // whether the extra word changes. The word is read before filing to have something to compare
    // with.
    pOther->SetSlot(NEWS_SLOT_PERSON, 77);
    const uint32_t dwOtherExtra = pOther->GetExtra();
    ASSERT_TRUE(news.FileNewsItem(7, pItem, 3));
    ASSERT_TRUE(news.FileNewsItem(2, pOther, 0));
    EXPECT_FALSE(news.FileNewsItem(2, pOther, 0)) << "only an incoming item can be filed";
    EXPECT_TRUE(news.GetIncoming().IsEmpty());
    // Filing sets the type to 0, and the item is known from then on by its category and value. A
    // search by type must therefore be made before the letter is filed.
    EXPECT_EQ(pItem->GetType(), 0);
    EXPECT_EQ(pItem->GetFiledCategory(), 7);
    EXPECT_EQ(pItem->GetFiledValue(), 3);
    EXPECT_EQ(pItem->GetExtra(), 4242u);
    EXPECT_EQ(pOther->GetExtra(), dwOtherExtra);

    EXPECT_EQ(news.CountUnreadNewsItems(), 2);
    pItem->SetRead(true);
    EXPECT_EQ(news.CountUnreadNewsItems(), 1);

    // Dated today and kept 10 days: still there on day 10, gone on day 11.
    news.RemoveExpiredNewsItems(CDate(today.GetValue(), 10), 10);
    EXPECT_EQ(news.GetArchive().GetCount(), 2);
    // One letter has been read and the other has not, yet both go on the same day: age decides,
    // not whether it was read.
    news.RemoveExpiredNewsItems(CDate(today.GetValue(), 11), 10);
    EXPECT_TRUE(news.GetArchive().IsEmpty());
}

// A pending story is either deleted or published, and publishing moves it to the printed list, so
// it can be done once. Reading is kept for each human apart, and age is measured against the game
// date, which the test sets directly instead of running days.
TEST_F(HumanWorld, StoriesArePublishedCountedByReaderAndRemovedWhenOld)
{
    CNewspaperStoryList& list = m_pHuman->GetScrapbook();
    const CDate today = H().GetGameDate();
    CNewspaperStory* pStory = list.AddPendingStory(2, 300);
    CNewspaperStory* pDropped = list.AddPendingStory(1, 301);
    EXPECT_TRUE(list.DeletePendingStory(pDropped));
    ASSERT_TRUE(list.PublishStory(pStory, 99));
    EXPECT_FALSE(list.PublishStory(pStory, 99)) << "a printed story is not pending";
    EXPECT_TRUE(list.GetPendingStories().IsEmpty());
    ASSERT_EQ(list.GetPrintedStories().GetCount(), 1);
    EXPECT_EQ(pStory->GetFirstField(), 99u);

    EXPECT_EQ(list.CountUnreadStories(0), 1);
    // The mask has one bit for each reader: 1 is bit 0, so reader 0 has read the story while
    // reader 1, whose bit is 2, still counts it as unread.
    pStory->SetReadMask(1);
    EXPECT_EQ(list.CountUnreadStories(0), 0);
    EXPECT_EQ(list.CountUnreadStories(1), 1);

    // A story tells of the month before its date, December for January.
    for (const auto& [date, nMonth, nYear] : {std::tuple{CDate(2000, 1, 15), 12, 1999},
                                              std::tuple{CDate(2000, 3, 1), 2, 2000}}) {
        // The date has to be set before the story is added, because AddPendingStory is given none
        // and the story's month follows from the game date.
        H().SetGameDate(date);
        CNewspaperStory* pDated = list.AddPendingStory(0, 302);
        EXPECT_EQ(pDated->GetReportMonth(), nMonth);
        EXPECT_EQ(pDated->GetReportYear(), nYear);
        list.DeletePendingStory(pDated);
    }

    // The loop above left the game in March 2000, so the date is counted again from the day the
    // story was printed.
    H().SetGameDate(CDate(today.GetValue(), 28));
    list.RemoveOldStories(28);
    EXPECT_EQ(list.GetPrintedStories().GetCount(), 1) << "28 days old is kept by a 28-day limit";
    H().SetGameDate(CDate(today.GetValue(), 29));
    list.RemoveOldStories(28);
    EXPECT_TRUE(list.GetPrintedStories().IsEmpty());
}

// A code stands in the list at most once, with a flag for resolved. RemoveSeenNotices drops those
// whose flag is set, while handing a task to the staff and then clearing drops that task's notices
// whatever their flag.
TEST_F(HumanWorld, NoticesAreRaisedOnceAndDelegationDropsItsOwn)
{
    CNoticeList& notices = m_pHuman->GetNotices();
    ASSERT_NE(notices.FindNotice(0), nullptr) << "taking over the club raises notice 0";
    notices.AddNotice(4);
    // FindNotice gives the entry in the list itself, so the flag is set in place. It gives null
    // for a code that is not raised, which is safe to skip here as code 4 was added just above.
    notices.FindNotice(4)->byResolved = 1;
    notices.AddNotice(4);
    EXPECT_EQ(notices.FindNotice(4)->byResolved, 1) << "raising a present code leaves it resolved";
    EXPECT_EQ(notices.GetCount(), 2);
    // Code 0 is unresolved and code 4 is resolved, so of the two notices one is left.
    notices.RemoveSeenNotices();
    EXPECT_EQ(notices.FindNotice(4), nullptr);
    EXPECT_EQ(notices.GetCount(), 1);

    struct Case {
        int nDelegation;
        std::vector<uint8_t> removed;
    };
    // Each row pairs a delegation with the codes it drops: delegation 1 takes 5 and 6 with it,
    // while 6 and 0 take none. Codes 0 and 9 are raised as well but appear in no row, so they have
    // to outlast each delegation tried.
    const Case cases[] = {{1, {5, 6}}, {2, {2}}, {3, {16}}, {4, {3}}, {5, {4}}, {7, {8}}, {6, {}}, {0, {}}};
    const std::vector<uint8_t> raised = {0, 2, 3, 4, 5, 6, 8, 9, 16};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDelegation);
        notices.RemoveAll();
        for (uint8_t by : raised)
            notices.AddNotice(by);
        // Exactly one delegation is switched on and the others are switched off, so a notice that
        // goes can be put down to that one.
        for (int n = 0; n < 9; ++n)
            m_pHuman->SetDelegation(n, n == c.nDelegation ? 1 : 0);
        // The test has marked none of these as resolved. Despite the name of the call, what takes
        // a notice away here is that its task has been delegated.
        notices.ClearResolvedNotices();
        for (uint8_t by : raised) {
            const bool bRemoved = std::find(c.removed.begin(), c.removed.end(), by) != c.removed.end();
            EXPECT_EQ(notices.FindNotice(by) == nullptr, bRemoved) << int(by);
        }
        // The count also catches a notice that was not in the raised set: delegation 1 must leave
        // 9 - 2 = 7.
        EXPECT_EQ(notices.GetCount(), static_cast<int>(raised.size() - c.removed.size()));
    }
}

// The welcome asks him to plan the pre-season: it lasts until his league
// has played its first day.
TEST_F(HumanWorld, TheWelcomeNoticeLastsThePreSeasonOnly)
{
    CNoticeList& notices = m_pHuman->GetNotices();
    ASSERT_NE(notices.FindNotice(0), nullptr);
    m_pClub->m_pDivision->m_bySeasonStarted = 0;
    // Rechecking looks again at notices already raised and sets their flag when the reason has
    // gone. It does not take them off the list, which is why notice 0 can still be found after the
    // league has begun.
    notices.RecheckNotices();
    EXPECT_EQ(notices.FindNotice(0)->byResolved, 0) << "the pre-season is still to plan";
    m_pClub->m_pDivision->m_bySeasonStarted = 1;
    notices.RecheckNotices();
    EXPECT_NE(notices.FindNotice(0)->byResolved, 0) << "the league has begun";
    notices.RemoveSeenNotices();
    // UpdateNotices is the call that raises whatever is due, so it runs after the removal to show
    // that the welcome does not come back once the season is under way.
    notices.UpdateNotices();
    EXPECT_EQ(notices.FindNotice(0), nullptr) << "gone, and not raised again";
}

// Saves one filed and one incoming letter and two notices, loads them into new objects and saves
// those again, expecting the same bytes. It then damages copies of the bytes one field at a time;
// each such load must be refused and must leave its lists empty.
TEST_F(HumanWorld, NewsAndNoticeSectionsRoundTripAndRefuseDamage)
{
    CNewspaperManager& news = m_pHuman->GetNews();
    news.RemoveAllNewsItems();
    CNewsItem* pFiled = m_pHuman->PostNews(NEWS_LEFT_OLD_CLUB, m_pClub);
    // The ids must be of records that exist in this world. Loading looks them up through the
    // finder, and a club that is not found comes back as 0, which would spoil the comparison of
    // bytes.
    pFiled->SetSlot(NEWS_SLOT_COUNTRY, m_pClub->m_pDivision->m_pCountry->GetID());
    pFiled->SetSlot(NEWS_SLOT_DIVISION, m_pClub->m_pDivision->m_byDivisionId);
    news.FileNewsItem(7, pFiled, 1);
    // This letter stays unfiled so that the archive and the incoming section hold one item each,
    // and both are put to the test.
    m_pHuman->PostNews(NEWS_NEW_SEASON_FIXTURES)->SetSlot(NEWS_SLOT_CLUB_B, 2);
    m_pHuman->GetNotices().AddNotice(7);
    const std::vector<uint8_t> newsBytes = SaveNews(news);
    const std::vector<uint8_t> noticeBytes = SaveNotices(m_pHuman->GetNotices());
    // The 8 bytes are two four-byte counts, one before the archived items and one before the
    // incoming ones.
    ASSERT_EQ(newsBytes.size(), 8u + 2 * CNewsItem::FILE_SIZE);
    // Two notices are saved: 0, raised when he took over the club, and 7, added above. That makes
    // 4 + 2 * 2 = 8 bytes.
    ASSERT_EQ(noticeBytes.size(), 4u + 2 * 2);

    CNewspaperManager readNews;
    CBinaryReader newsReader(newsBytes);
    const CWorldRecordFinder finder(H());
    ASSERT_TRUE(readNews.Load(newsReader, &finder));
    EXPECT_EQ(SaveNews(readNews), newsBytes);
    ASSERT_EQ(readNews.GetArchive().GetCount(), 1);
    // Category 7 takes the extra word from the person slot, and no person was set on this letter,
    // so the word is 0.
    EXPECT_EQ(static_cast<const CNewsItem*>(readNews.GetArchive().GetHead()->pData)->GetExtra(), 0u);
    CNoticeList readNotices(m_pHuman);
    CBinaryReader noticeReader(noticeBytes);
    ASSERT_TRUE(readNotices.Load(noticeReader));
    EXPECT_EQ(SaveNotices(readNotices), noticeBytes);
    EXPECT_EQ(readNotices.GetCount(), 2);

    // A club that has left the world since leaves its slot empty.
    std::vector<uint8_t> goneClub = newsBytes;
    // The offset skips the four-byte archive count and then the first 14 bytes of the first item,
    // where its first club's slot begins. No club of this world has the id 60000.
    PutU32(goneClub, 4 + 14, 60000);
    CBinaryReader goneReader(goneClub);
    // readNews still holds the items of the earlier load, so reading the head afterwards also
    // shows that a load replaces the old contents rather than adding behind them.
    ASSERT_TRUE(readNews.Load(goneReader, &finder));
    EXPECT_EQ(static_cast<const CNewsItem*>(readNews.GetArchive().GetHead()->pData)->GetSlot(NEWS_SLOT_CLUB_A), 0u);

    struct Damage {
        const char* pszWhat;
        bool bNews;
        size_t nAt;  // where the u32 or byte goes; SIZE_MAX cuts instead
        uint32_t dwValue;
        size_t nCut;
    };
    // The start of the incoming letter: the archive count, one archived item and the incoming
    // count come before it. Cutting 50 bytes further on leaves the archive whole and breaks off
    // inside the second item.
    const size_t nSecondItem = 4 + CNewsItem::FILE_SIZE + 4;
    // A row changes one thing and leaves the rest valid, so the refusal can have no other cause.
    // In the notice bytes, 4 and 5 are the first code and its flag and 6 is the second code;
    // writing 0 there repeats the first notice. A cut at 7 keeps the second code but loses its
    // flag.
    const Damage damages[] = {
        {"archive count beyond the file", true, 0, 3, 0},
        {"incoming count beyond the file", true, 4 + CNewsItem::FILE_SIZE, 2, 0},
        {"an item's date is no date", true, 4 + 10, 0x07CF0D20, 0},
        {"an item cut short", true, SIZE_MAX, 0, nSecondItem + 50},
        {"notice count beyond the file", false, 0, 3, 0},
        {"a notice code past 19", false, 4, 20, 0},
        {"a resolved flag of 2", false, 5, 2, 0},
        {"a code twice", false, 6, 0, 0},
        {"a notice cut short", false, SIZE_MAX, 0, 7},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.pszWhat);
        // Every case starts from a fresh copy, so the damage does not add up from one to the next.
        std::vector<uint8_t> bytes = d.bNews ? newsBytes : noticeBytes;
        if (d.nAt == SIZE_MAX)
            bytes.resize(d.nCut);
        else if (d.bNews)
            PutU32(bytes, d.nAt, d.dwValue);
        else if (d.nAt == 0)
            PutU32(bytes, 0, d.dwValue);
        else
            bytes[d.nAt] = static_cast<uint8_t>(d.dwValue);
        CBinaryReader reader(bytes);
        if (d.bNews) {
            EXPECT_FALSE(readNews.Load(reader, &finder));
            // Loading is all or nothing. With a bad incoming count or a cut second item, the
            // archive part before it is intact, yet neither that item nor anything from an earlier
            // load may stay.
            EXPECT_TRUE(readNews.GetArchive().IsEmpty());
            EXPECT_TRUE(readNews.GetIncoming().IsEmpty());
        }
        else {
            EXPECT_FALSE(readNotices.Load(reader));
            // The list is emptied even when the first notice was sound and the second was at
            // fault, as with the repeated code.
            EXPECT_EQ(readNotices.GetCount(), 0);
            EXPECT_TRUE(readNotices.GetNotices().IsEmpty());
        }
    }
}

namespace {

// Gathers letters in list order. Filed letters are not found, as they have left this list and lost
// their type. The pointers still belong to the news, so they must not be used once the list is
// cleared, and letters posted later need a new call.
std::vector<const CNewsItem*> IncomingOfType(const CSaveGame& human, uint16_t wType)
{
    std::vector<const CNewsItem*> items;
    for (const CNewsItem* pItem : human.GetNews().GetIncoming().Items<CNewsItem>())
        if (pItem->GetType() == wType)
            items.push_back(pItem);
    return items;
}

// The loop does not stop at a match, so of several stories the last in the list is returned, and
// null when there is none. Printed stories are not searched, so stories that are printed at once,
// such as the awards, have to be looked for elsewhere.
const CNewspaperStory* PendingStoryOfType(const CCountryDatabase& country, uint16_t wType)
{
    const CNewspaperStory* pFound = nullptr;
    for (const CNewspaperStory* p : country.GetNewspaperStories()->GetPendingStories().Items<CNewspaperStory>())
        if (p->GetParameter() == wType)
            pFound = p;
    return pFound;
}

}  // namespace

// Plays a season a day at a time and checks his letters against the world: loan offers on the day
// they come in, the rest at the end. His zone letter is compared with a place worked out here from
// the final table. The run goes to the day after the season's end so that the zones have been
// announced but the clubs have not yet changed division.
TEST_F(HumanWorld, ASeasonTellsTheHumanOfHisFixturesPaymentsAndFinalPlace)
{
    CDivisionDatabase* pDivision = m_pClub->m_pDivision;
    CCountryDatabase* pCountry = m_pClub->m_pCountry;
    ASSERT_TRUE(pDivision && pCountry);
    // The new game's fixtures and the division's level payment.
    const auto fixtures = IncomingOfType(*m_pHuman, 265);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(fixtures[0]->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
    // A letter about the payment is expected under two conditions: the division pays something,
    // and the club has staff, since the letter names one of them.
    if (pDivision->GetPaymentPerClub(pCountry->GetCountryLevel()) != 0 && !m_pClub->m_lstStaff.IsEmpty()) {
        const auto payments = IncomingOfType(*m_pHuman, 242);
        ASSERT_EQ(payments.size(), 1u);
        EXPECT_TRUE(m_pClub->HasStaff(static_cast<ID_STAFF>(payments[0]->GetSlot(NEWS_SLOT_STAFF))));
    }

    // To the day after the country's season end, before the season turns.
    // A loan offer for one of his players is news the day it is made, while
    // the offer it names still stands.
    const CDate end = pCountry->GetSeasonEndDate();
    ASSERT_TRUE(end.IsValid());
    size_t nSeen = 0;
    int nLoanOffers = 0;
    // While the date equals the end one more day is run, so the loop leaves on the day after. A
    // fatal failure inside RunDays returns from that call alone, so it has to be asked for here or
    // the season would run on.
    while (H().GetGameDate() <= end && !HasFatalFailure()) {
        RunDays(1);
        const CXList& incoming = m_pHuman->GetNews().GetIncoming();
        size_t n = 0;
        for (const CNewsItem* pItem : incoming.Items<CNewsItem>()) {
            // The counter goes up for every letter, because the left side is evaluated first. With
            // 12 letters seen and 14 in the list, positions 12 and 13 are looked at. This relies
            // on new letters being added at the end and none being taken out during the season.
            if (n++ < nSeen || pItem->GetType() != 197)
                continue;
            ++nLoanOffers;
            const auto idPlayer = static_cast<ID_PLAYER>(pItem->GetSlot(NEWS_SLOT_PERSON));
            const auto idBidder = static_cast<ID_CLUB>(pItem->GetSlot(NEWS_SLOT_CLUB_B));
            const CLoanOfferDatabase* pOffer = H().GetLoanOffer(idPlayer, idBidder);
            ASSERT_NE(pOffer, nullptr) << "loan offer news of a day names a standing offer";
            EXPECT_EQ(pOffer->GetOfferID(), pItem->GetSlot(NEWS_SLOT_VALUE));
            EXPECT_NE(idBidder, m_pClub->GetID());
        }
        // Set after the day's letters have been checked, so that each is judged once, on the day
        // it arrived.
        nSeen = static_cast<size_t>(incoming.GetCount());
    }
    RecordProperty("loan_offer_news", nLoanOffers);
    // The checks below read his club's place and his own letters together, which makes sense only
    // if he ran the club to the end; otherwise the test stops here.
    ASSERT_EQ(m_pHuman->GetClub(), m_pClub) << "the human kept his job all season";

    std::vector<int> codes;
    // Lists each type once, in the order it first came. The list is printed and recorded for the
    // reader of the test's output and decides nothing.
    for (const CNewsItem* pItem : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
        if (std::find(codes.begin(), codes.end(), pItem->GetType()) == codes.end())
            codes.push_back(pItem->GetType());
    std::string listed;
    for (int nCode : codes)
        listed += std::to_string(nCode) + " ";
    std::printf("news codes of the season: %s\n", listed.c_str());
    RecordProperty("news_codes", listed);

    // The final table decides the one zone item he gets.
    int nPlace = 1;
    // The place is one more than the number of clubs ahead of his in the table: three clubs before
    // his give place 4.
    for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
        if (pClub == m_pClub)
            break;
        ++nPlace;
    }
    const int nClubs = pDivision->GetClubCount();
    const CDivisionDatabase* pBelow = pDivision->GetNeighbourDivision(1);
    // The three results exclude each other in this order, so a champion inside the promotion zone
    // counts as champion and gets no second letter.
    const bool bChampion = nPlace == 1;
    const bool bPromoted = !bChampion && nPlace <= pDivision->m_byPromotionZone;
    // The zone is counted from the bottom: with 24 clubs and a zone of 3, places above 21 go down,
    // that is 22 to 24. There must also be a division below, and it must be a league.
    const bool bRelegated = !bChampion && !bPromoted && nPlace > nClubs - pDivision->m_byRelegationZone && pBelow &&
                            pBelow->m_byKind == DIVISION_KIND_LEAGUE;
    SCOPED_TRACE("final place " + std::to_string(nPlace));
    EXPECT_EQ(IncomingOfType(*m_pHuman, 160).size(), bChampion ? 1u : 0u);
    EXPECT_EQ(IncomingOfType(*m_pHuman, 161).size(), bPromoted ? 1u : 0u);
    EXPECT_EQ(IncomingOfType(*m_pHuman, 162).size(), bRelegated ? 1u : 0u);
    if (bRelegated) {
        EXPECT_EQ(IncomingOfType(*m_pHuman, 162)[0]->GetSlot(NEWS_SLOT_DIVISION), pBelow->m_byDivisionId);
    }
    // A fixture added to his calendar names the other club.
    for (const CNewsItem* pItem : IncomingOfType(*m_pHuman, 266)) {
        const CClubDatabase* pOther = H().GetClubFromID(static_cast<ID_CLUB>(pItem->GetSlot(NEWS_SLOT_CLUB_B)));
        ASSERT_NE(pOther, nullptr);
        EXPECT_NE(pOther, m_pClub);
    }
    // Everything he was told names his own club first.
    for (const CNewsItem* pItem : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
        if (pItem->GetSlot(NEWS_SLOT_CLUB_A) != 0) {
            EXPECT_EQ(pItem->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID()) << pItem->GetType();
        }
}

// Gives a second human a club, sets points so that it ends in a chosen place and announces the
// zones. Of the four letters he must get the one for that place and none of the others. Going down
// into the pool also costs him his job and makes a story.
TEST_F(HumanWorld, TheFinalTableTellsEachZoneAndThePoolSacksItsHuman)
{
    // A second human in the lower divisions of the first human's country.
    CCountryDatabase& country = *m_pClub->m_pCountry;
    // Finds a division by its number within this one country and gives null if there is none, so
    // the four results are checked before use.
    auto divisionNumber = [&](int nNumber) -> CDivisionDatabase* {
        return country.GetDivisions().FindItem<CDivisionDatabase>(
            [nNumber](const CDivisionDatabase* p) { return p->m_byDivisionNumber == nNumber; });
    };
    CDivisionDatabase* pFirst = divisionNumber(1);
    CDivisionDatabase* pSecondDivision = divisionNumber(2);
    CDivisionDatabase* pThird = divisionNumber(3);
    CDivisionDatabase* pFourth = divisionNumber(4);
    ASSERT_TRUE(pFirst && pSecondDivision && pThird && pFourth);
    // Place 2 has to count as promotion, and place 1 is the champion's, so a zone of 1 would not
    // do.
    ASSERT_GE(pSecondDivision->m_byPromotionZone, 2);
    ASSERT_GT(pThird->m_byRelegationZone, 0);
    CSaveGame* pSecond = CSaveGame::CreateNewHuman(H(), 1, "Cy Marlow", 3, country.GetID());
    ASSERT_NE(pSecond, nullptr);

    struct Case {
        const char* pszWhat;
        CDivisionDatabase* pDivision;
        int nPlace;  // 0 the last
        uint16_t wNews;
        uint32_t dwDivisionSlot;
    };
    const Case cases[] = {
        {"champions", pSecondDivision, 1, 160, 0},
        {"promoted", pSecondDivision, 2, 161, pFirst->m_byDivisionId},
        {"relegated", pSecondDivision, 0, 162, pThird->m_byDivisionId},
        {"down into the pool", pThird, 0, 134, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CXList& table = c.pDivision->m_lstClubsByTable;
        CClubDatabase* pClub = static_cast<CClubDatabase*>(table.GetHead()->pData);
        // He moves to whichever club heads the table at that moment. The loop clears no letters
        // itself, yet the counts below leave no room for one from an earlier case, so it relies on
        // the calls in between for that.
        pSecond->TakeOverClub(pClub);
        ASSERT_EQ(pClub->m_wManagerId, pSecond->GetManagerID());
        // Points put him where the case wants him; the table sorts by them.
        for (CClubDatabase* pOther : table.Items<CClubDatabase>())
            pOther->m_byPoints = 10;
        // The others have 10 points, so 50 puts him first and 0 puts him last. For second place
        // the tail club is then given 60, which makes the order 60, 50, 10.
        pClub->m_byPoints = c.nPlace == 0 ? 0 : 50;
        if (c.nPlace == 2)
            static_cast<CClubDatabase*>(table.GetTail()->pData)->m_byPoints = 60;
        // The division below the third becomes the pool outside the leagues.
        if (c.wNews == 134)
            pFourth->m_byKind = DIVISION_KIND_BOTTOM_OTHER;

        // His club headed the list when it was chosen and still gets the last club's letter in the
        // relegation cases, so the places have to come from the points as they are at this call,
        // not from the order of the list before it.
        c.pDivision->AnnounceTableZones();
        for (uint16_t wCode : {160, 161, 162, 134})
            EXPECT_EQ(IncomingOfType(*pSecond, wCode).size(), wCode == c.wNews ? 1u : 0u) << wCode;
        const auto told = IncomingOfType(*pSecond, c.wNews);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0]->GetSlot(NEWS_SLOT_CLUB_A), pClub->GetID());
        // A 0 in the row means that the division slot is left unchecked, not that it is expected
        // to be 0.
        if (c.dwDivisionSlot) {
            EXPECT_EQ(told[0]->GetSlot(NEWS_SLOT_DIVISION), c.dwDivisionSlot);
        }
        if (c.wNews == 134) {
            // Both sides of the tie must be cut: he has no club, and the club has no manager. The
            // story still names him by his manager id, as the club no longer can.
            EXPECT_EQ(pSecond->GetClub(), nullptr) << "he no longer runs the club";
            EXPECT_EQ(pClub->m_wManagerId, 0);
            const CNewspaperStory* pStory = PendingStoryOfType(country, 303);
            ASSERT_NE(pStory, nullptr);
            EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_CLUB_A), pClub->GetID());
            EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_PERSON), pSecond->GetManagerID());
        }
    }
}

// Stories are written for clubs that are followed. The test takes one club that is and one that is
// not, then counts the stories that a fall in stability, a win and a retirement add for the
// followed one.
TEST_F(HumanWorld, ClubStoriesFollowTheTopDivisionAndTheHumansOwn)
{
    // A club of the human's division is followed; a club of a lower division
    // no human plays in is not.
    CClubDatabase* pNeighbour = nullptr;
    CClubDatabase* pUnfollowed = nullptr;
    for (CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* p : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : p->m_lstClubsByTable.Items<CClubDatabase>()) {
                // The null checks keep the first club found of each sort, as the three loops run
                // on to the end.
                if (!pNeighbour && pClub != m_pClub && p == m_pClub->m_pDivision)
                    pNeighbour = pClub;
                if (!pUnfollowed && p != m_pClub->m_pDivision && p->m_byDivisionNumber != 1)
                    pUnfollowed = pClub;
            }
    ASSERT_TRUE(pNeighbour && pUnfollowed);
    EXPECT_EQ(pUnfollowed->AddNewspaperStory(1, 308), nullptr);

    // Falling from 25 to 21 is news; falling further is not.
    CNewspaperStoryList& stories = *pNeighbour->m_pCountry->GetNewspaperStories();
    // Stories may be waiting already, so later checks count from here rather than from zero.
    const int nBefore = stories.GetPendingStories().GetCount();
    pNeighbour->m_byFinancialStability = 25;
    // The argument is what is lost, not the new level: 25 less 4 gives 21.
    pNeighbour->UpdateFinancialStability(4);
    ASSERT_EQ(pNeighbour->m_byFinancialStability, 21);
    ASSERT_EQ(stories.GetPendingStories().GetCount(), nBefore + 1);
    // New stories are added at the end, so the tail is the one just made.
    const CNewspaperStory* pStory = static_cast<const CNewspaperStory*>(stories.GetPendingStories().GetTail()->pData);
    EXPECT_EQ(pStory->GetParameter(), 308);
    EXPECT_EQ(pStory->GetKind(), 1);
    EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_CLUB_A), pNeighbour->GetID());
    EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_PERSON), pNeighbour->m_wManagerId);
    pNeighbour->UpdateFinancialStability(4);
    EXPECT_EQ(stories.GetPendingStories().GetCount(), nBefore + 1);

    // A clear home win over a near club is the local paper's; a narrow one is not.
    pNeighbour->DoMatchResultUpdate(0, 3, 2, true, m_pClub);
    // Whether the two clubs are near depends on the world's data, so the club is asked and the
    // expected count follows: nBefore + 2 after the clear win if they are near, otherwise nBefore
    // + 1, which is the stability story alone.
    const bool bNear = pNeighbour->IsNearClub(m_pClub, 15);
    EXPECT_EQ(stories.GetPendingStories().GetCount(), nBefore + 1);
    pNeighbour->DoMatchResultUpdate(0, 3, 0, true, m_pClub);
    EXPECT_EQ(stories.GetPendingStories().GetCount(), nBefore + (bNear ? 2 : 1));

    // A manager who retires from his club makes the papers, and no sacking story.
    CManagerDatabase* pManager = pNeighbour->GetManager();
    ASSERT_NE(pManager, nullptr);
    // Taken before he retires, so that nothing after that needs his record, and the club's own
    // manager id is 0 by then.
    const ID_MANAGER idManager = pManager->GetId();
    pManager->m_DateOfBirth.wYear = 1920;
    H().RetireOldManagers();
    EXPECT_EQ(pNeighbour->m_wManagerId, 0);
    auto storyFor = [&](uint16_t wType) {
        // RetireOldManagers goes through more managers than this one, so another club of the
        // country may have a story of the same type. The search therefore asks for the club as
        // well.
        return stories.GetPendingStories().FindItem<CNewspaperStory>([&](const CNewspaperStory* p) {
            return p->GetParameter() == wType && p->GetParameterSlot(NEWS_SLOT_CLUB_A) == pNeighbour->GetID();
        });
    };
    const CNewspaperStory* pRetired = storyFor(298);
    ASSERT_NE(pRetired, nullptr);
    EXPECT_EQ(pRetired->GetParameterSlot(NEWS_SLOT_PERSON), idManager);
    EXPECT_EQ(storyFor(303), nullptr);
}

// Sets the winners by hand and checks that the stories name them and that the human is told of his
// own players. With no winner, an eleven that is not complete or a date outside mid-season, there
// must be no story.
TEST_F(HumanWorld, AwardStoriesNameTheWinnersAndTellTheirHumanClubs)
{
    CDivisionDatabase& division = *m_pClub->m_pDivision;
    CCountryDatabase& country = *m_pClub->m_pCountry;
    CNewspaperStoryList& stories = *country.GetNewspaperStories();
    ASSERT_GE(m_pClub->m_lstPlayers.GetCount(), 11);
    H().SetGameDate(CDate(division.m_SeasonStart.GetValue(), 60));
    ASSERT_TRUE(division.IsMidSeasonDate(H().GetGameDate()));
    // The story covers the whole country, so winners are cleared in every division of it; one left
    // elsewhere would give a story where none is expected, or a second entry later.
    for (CDivisionDatabase* p : country.GetDivisions().Items<CDivisionDatabase>())
        p->m_nPlayerOfPeriod = p->m_nManagerOfPeriod = 0;
    EXPECT_EQ(stories.AddPlayerAwards(country), nullptr) << "no winner, no story";

    const auto* pStar = static_cast<const CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    division.m_nPlayerOfPeriod = static_cast<int32_t>(pStar->m_idPerson);
    division.m_nManagerOfPeriod = m_pHuman->GetManagerID();
    const CNewspaperStory* pPlayers = stories.AddPlayerAwards(country);
    ASSERT_NE(pPlayers, nullptr);
    EXPECT_EQ(pPlayers->GetKind(), STORY_KIND_PLAYER_AWARDS);
    // For an award story the count is the number of winners, one here, since a single division had
    // its winner set.
    ASSERT_EQ(pPlayers->GetCount(), 1u);
    EXPECT_EQ(pPlayers->GetAwardEntry(0)->dwDivision, division.m_byDivisionId);
    EXPECT_EQ(pPlayers->GetAwardEntry(0)->dwPerson, pStar->m_idPerson);
    EXPECT_EQ(pPlayers->GetAwardEntry(0)->dwClub, m_pClub->GetID());
    // They go straight to the printed list, so a search of the pending stories would not find
    // them.
    EXPECT_NE(stories.GetPrintedStories().Find(pPlayers), nullptr) << "award stories are printed at once";
    const auto told = IncomingOfType(*m_pHuman, 250);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->GetSlot(NEWS_SLOT_PERSON), pStar->m_idPerson);

    const CNewspaperStory* pManagers = stories.AddManagerAwards(country);
    ASSERT_NE(pManagers, nullptr);
    ASSERT_EQ(pManagers->GetCount(), 1u);
    EXPECT_EQ(pManagers->GetAwardEntry(0)->dwPerson, m_pHuman->GetManagerID());
    EXPECT_EQ(pManagers->GetAwardEntry(0)->dwClub, m_pClub->GetID());

    // The eleven: all found gives the story and tells the human of each of his.
    int n = 0;
    for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        if (n == CNewspaperStory::BEST_ELEVEN)
            break;
        division.m_aEleven[n].idClub = m_pClub->GetID();
        // The index moves on in this second statement, after the club has gone into the same
        // entry. Putting the increment in the first would split club and player over two entries.
        division.m_aEleven[n++].idPlayer = static_cast<int32_t>(pPlayer->m_idPerson);
    }
    // The last of the eleven is put aside and cleared, which leaves ten valid names, and is put
    // back for the attempt that should succeed.
    const int32_t idLast = division.m_aEleven[10].idPlayer;
    division.m_aEleven[10].idPlayer = 0;
    EXPECT_EQ(stories.AddBestElevenStory(division), nullptr) << "one of the eleven is missing";
    EXPECT_TRUE(IncomingOfType(*m_pHuman, 253).empty()) << "nobody is told of a story not printed";
    division.m_aEleven[10].idPlayer = idLast;
    const CNewspaperStory* pEleven = stories.AddBestElevenStory(division);
    ASSERT_NE(pEleven, nullptr);
    // In a best-eleven story the count field holds the division's id, unlike an award story, where
    // it is the number of entries. It must not be used as a length here.
    EXPECT_EQ(pEleven->GetCount(), division.m_byDivisionId);
    EXPECT_EQ(pEleven->GetBestElevenPlayer(10), static_cast<uint32_t>(idLast));
    // All eleven play for his club, so he gets a letter for each; the failed attempt before must
    // have added none.
    EXPECT_EQ(IncomingOfType(*m_pHuman, 253).size(), 11u);

    // Out of the season's middle there is no story at all.
    H().SetGameDate(CDate(division.m_SeasonStart.GetValue(), 10));
    EXPECT_EQ(stories.AddPlayerAwards(country), nullptr);
    EXPECT_EQ(stories.AddBestElevenStory(division), nullptr);
}

// An offer for his player brings a letter when it is made and another when it is withdrawn aloud.
// MakeLoanOffer and WithdrawLoanOffer return 0 when they succeed.
TEST_F(HumanWorld, OffersMadeAndWithdrawnAreNewsForThePlayersHumanClub)
{
    CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    const ID_CLUB idBidder = 2;
    ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, idBidder, 30, 1000), 0);
    const auto made = IncomingOfType(*m_pHuman, 197);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetSlot(NEWS_SLOT_PERSON), pPlayer->m_idPerson);
    EXPECT_EQ(made[0]->GetSlot(NEWS_SLOT_CLUB_B), idBidder);
    ASSERT_NE(H().GetLoanOffer(pPlayer->m_idPerson, idBidder), nullptr);
    // The value slot holds the offer's id, not the sum offered, so the letter can be matched with
    // the offer while that stands.
    EXPECT_EQ(made[0]->GetSlot(NEWS_SLOT_VALUE), H().GetLoanOffer(pPlayer->m_idPerson, idBidder)->GetOfferID());
    ASSERT_EQ(H().WithdrawLoanOffer(pPlayer->m_idPerson, idBidder, true), 0);
    const auto loan = IncomingOfType(*m_pHuman, 199);
    ASSERT_EQ(loan.size(), 1u);
    EXPECT_EQ(loan[0]->GetSlot(NEWS_SLOT_PERSON), pPlayer->m_idPerson);
    EXPECT_EQ(loan[0]->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
    ASSERT_EQ(H().MakeLoanOffer(pPlayer, 0, idBidder, 30, 1000), 0);
    ASSERT_EQ(H().WithdrawLoanOffer(pPlayer->m_idPerson, idBidder, false), 0);
    // The count stays at the one letter from the first withdrawal; the second was made with the
    // last argument false.
    EXPECT_EQ(IncomingOfType(*m_pHuman, 199).size(), 1u) << "a quiet withdrawal tells nobody";
}

// Starts each case from a state in which no notice is due, makes one reason true and expects that
// notice alone, still standing after a recheck. It then removes the reason, rechecks and expects
// the notice to be settled and removable. Last come delegated tasks and a manager without a club.
TEST_F(HumanWorld, NoticesAreRaisedWhileTheirReasonHoldsAndResolvedWhenItGoes)
{
    CNoticeList& notices = m_pHuman->GetNotices();
    const CDate today = H().GetGameDate();
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    // Any change of the week plan dates it today.
    auto changePlan = [&]() {
        // Works on a copy, then flips the first slot between 0 and 1, so the plan handed back
        // really differs from the current one and counts as a change.
        uint8_t abyWeek[TRAINING_WEEK_SLOTS];
        std::memcpy(abyWeek, training.GetWeekPlan(), sizeof abyWeek);
        abyWeek[0] = abyWeek[0] == 0 ? 1 : 0;
        training.SetWeekPlan(abyWeek);
    };
    auto bookCamp = [&](const CDate& start) {
        // The camp is handed to the training manager and is not freed here. It lasts 7 days, so
        // one that starts 30 days ago is long over.
        auto* pCamp = new TRAININGCAMP;
        pCamp->Start = start;
        pCamp->byLength = 7;
        training.AddTrainingCamp(pCamp);
    };
    auto dropCamps = [&]() {
        while (training.GetCampCount() > 0)
            training.RemoveTrainingCamp(0);
    };
    // Takes away the reason for each notice the table tries, so the order inside matters: the date
    // goes first, because the plan change and the camp are dated by it.
    auto settle = [&]() {
        H().SetGameDate(today);
        notices.RemoveAll();
        changePlan();
        dropCamps();
        bookCamp(today);
        m_pHuman->SetScoutReport(0, 0);
        for (int n = 0; n < 9; ++n)
            m_pHuman->SetDelegation(n, 0);
        for (int n = 0; n < 4; ++n)
            m_pHuman->SetReminderDate(n, today);
        m_pHuman->GetNews().RemoveAllNewsItems();
        for (CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
            pCountry->GetNewspaperStories()->RemoveAll();
        // A kind of staff counts as vacant when its first slot is 0, so empty ones are filled with
        // an id that is not 0; who it names makes no difference to the notice.
        for (int nType = 0; nType < CLUB_STAFF_KINDS; ++nType)
            if (m_pClub->m_awStaffSlots[nType][0] == 0)
                m_pClub->m_awStaffSlots[nType][0] = 1;
        m_pClub->m_pDivision->m_bySquadNumbers = 0;
        // No sponsor offers to sign, no hoardings of its own to rent out.
        m_pHuman->GetSponsors().RemoveAll();
        m_pClub->m_byGroundOwnership = 0;
        m_pHuman->UpdateNextFixture();
        // Without a picked team the line-up notice would be due in every case. A case that has
        // emptied a place in the line-up is repaired here for the next one.
        m_pHuman->PickTeam();
    };
    // False covers both a notice that is resolved and one that is not there, so a case passes
    // whichever way its reason ends.
    auto isActive = [&](uint8_t byCode) {
        const NOTICE* p = notices.FindNotice(byCode);
        return p && !p->byResolved;
    };
    settle();
    notices.UpdateNotices();
    // This empty start is what lets the cases below claim that the single notice they find is
    // their own.
    EXPECT_EQ(notices.GetCount(), 0) << "nothing to see to";

    struct Case {
        const char* pszWhat;
        uint8_t byCode;
        std::function<void()> raise;
        std::function<void()> resolve;
    };
    // Kept before any case clears the slot, so that the vacancy can be filled again with the same
    // person.
    const ID_STAFF idFirstStaff = m_pClub->m_awStaffSlots[2][0];
    // The player bid for must belong to another club, so club 3 serves if the human's own is club
    // 2.
    CClubDatabase* pSeller = H().GetClubFromID(m_pClub->GetID() == 2 ? 3 : 2);
    ASSERT_NE(pSeller, nullptr);
    CPlayerDatabase* pTarget = static_cast<CPlayerDatabase*>(pSeller->m_lstPlayers.GetHead()->pData);
    // Camps are asked for only with no match in the next 10 days; the first
    // match of the season is further off than that.
    CDate nextMatch;
    ASSERT_TRUE(H().GetNextMatchDate(m_pClub, today, nextMatch));
    ASSERT_GT(nextMatch.DaysBetween(today), 10);
    // The functions capture by reference and run later, after settle, so they see the world as it
    // is then. The dates of 61 days ago make a plan or review overdue, while one of 6 days ago
    // counts as recent.
    const Case cases[] = {
        {"no camp", 1,
         [&] {
             dropCamps();
             bookCamp(CDate(today.GetValue(), -30));  // over: books nothing
         },
         [&] { bookCamp(CDate(today.GetValue(), 20)); }},
        {"match soon", 1, [&] { dropCamps(); }, [&] { H().SetGameDate(CDate(nextMatch.GetValue(), -10)); }},
        {"training plan", 2,
         [&] {
             // The plan is dated by the game's date at the change, so the game goes back 61 days
             // for a moment and then returns, which leaves a plan 61 days old.
             H().SetGameDate(CDate(today.GetValue(), -61));
             changePlan();
             H().SetGameDate(today);
         },
         [&] { changePlan(); }},
        {"scout report", 12,
         [&] {
             // As a scout's report arrives.
             m_pHuman->SetScoutReport(1, 0);
             notices.AddNotice(12);
         },
         [&] { m_pHuman->SetScoutReport(0, 0); }},
        {"line-up", 5, [&] { m_pHuman->SetSheetPlayer(0, nullptr); }, [&] { m_pHuman->PickTeam(); }},
        {"squad review", 6, [&] { m_pHuman->SetReminderDate(1, CDate(today.GetValue(), -61)); },
         [&] { m_pHuman->SetReminderDate(1, CDate(today.GetValue(), -6)); }},
        {"ticket review", 8, [&] { m_pHuman->SetReminderDate(2, CDate(today.GetValue(), -61)); },
         [&] { m_pHuman->SetReminderDate(2, today); }},
        {"unread mail", 7,
         [&] {
             // Filing does not mark a letter as read, so seven unread ones lie in the archive and
             // the notice is due. Reading a single one leaves six, which is enough to settle it.
             for (int i = 0; i < 7; ++i)
                 m_pHuman->GetNews().FileNewsItem(1, m_pHuman->PostNews(static_cast<NEWSTYPE>(15)), 0);
         },
         [&] { static_cast<CNewsItem*>(m_pHuman->GetNews().GetArchive().GetHead()->pData)->SetRead(true); }},
        {"vacant staff", 11, [&] { m_pClub->m_awStaffSlots[2][0] = 0; },
         [&] { m_pClub->m_awStaffSlots[2][0] = idFirstStaff ? idFirstStaff : 1; }},
        {"unread paper", 15,
         [&] {
             CNewspaperStoryList& paper = *m_pHuman->GetCountry()->GetNewspaperStories();
             paper.PublishStory(paper.AddPendingStory(0, 300), 0);
         },
         [&] {
             // The bit belongs to his own player number; another reader's bit would leave the
             // paper unread for him. Settling removed the other stories, so the head is the one
             // just published.
             static_cast<CNewspaperStory*>(m_pHuman->GetCountry()->GetNewspaperStories()->GetPrintedStories()
                                               .GetHead()
                                               ->pData)
                 ->SetReadMask(static_cast<uint8_t>(1u << m_pHuman->GetPlayerNumber()));
         }},
        {"squad numbers", 16,
         [&] {
             m_pClub->m_pDivision->m_bySquadNumbers = 1;
             static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData)->m_bySquadNumber = 0;
         },
         [&] { m_pClub->m_pDivision->m_bySquadNumbers = 0; }},
        // The selling club has said yes; the player has not been asked yet.
        {"accepted bid", 18,
         [&] {
             ASSERT_EQ(H().MakeBuyOfferToClub(pTarget, m_pClub, 0, nullptr, 0, 0), 0);
             // The flag is set by hand in place of waiting for the seller to reply. It marks the
             // bid as answered, with no contract proposed to the player yet.
             H().GetBuyOffer(pTarget->m_idPerson, m_pClub->GetID())->SetFlags(BUYOFFER_ANSWERED);
         },
         [&] {
             CClubTransferDesk(*m_pClub).ProposeBuyContract(H().GetBuyOffer(pTarget->m_idPerson, m_pClub->GetID()));
         }},
        // Club and player have both said yes; his confirmation is awaited.
        {"agreed bid", 14,
         [&] {
             ASSERT_EQ(H().MakeBuyOfferToClub(pTarget, m_pClub, 0, nullptr, 0, 0), 0);
             H().GetBuyOffer(pTarget->m_idPerson, m_pClub->GetID())
                 ->SetFlags(BUYOFFER_ANSWERED | BUYOFFER_CONTRACT_PROPOSED | BUYOFFER_PLAYER_ANSWERED);
         },
         [&] { H().GetBuyOffer(pTarget->m_idPerson, m_pClub->GetID())->SetPlayerAnswer(1); }},
        {"agreed loan", 19,
         [&] {
             ASSERT_EQ(H().MakeLoanOffer(pTarget, 0, m_pClub->GetID(), 28, 1000), 0);
             H().GetLoanOffer(pTarget->m_idPerson, m_pClub->GetID())
                 ->SetFlags(LOANOFFER_ANSWERED | LOANOFFER_ACCEPTED | LOANOFFER_PLAYER_ANSWERED);
         },
         [&] {
             CLoanOfferDatabase* pLoan = H().GetLoanOffer(pTarget->m_idPerson, m_pClub->GetID());
             // The new flag is joined to those already set; writing it alone would wipe the
             // answers that made the loan agreed in the first place.
             pLoan->SetFlags(static_cast<uint16_t>(pLoan->GetFlags() | LOANOFFER_BIDDER_CONFIRMED));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        settle();
        // Settling leaves offers alone, so a bid or loan from the case before is withdrawn here,
        // quietly. In cases that follow no offer there is nothing to withdraw, and the result is
        // not looked at.
        H().WithdrawBuyOffer(pTarget->m_idPerson, m_pClub->GetID(), false);
        H().WithdrawLoanOffer(pTarget->m_idPerson, m_pClub->GetID(), false);
        c.raise();
        notices.UpdateNotices();
        ASSERT_TRUE(isActive(c.byCode));
        EXPECT_EQ(notices.GetCount(), 1) << "only its own notice";
        // Rechecking with nothing changed must leave the notice active; otherwise a recheck that
        // settles everything would pass the second half of each case.
        notices.RecheckNotices();
        EXPECT_TRUE(isActive(c.byCode)) << "still due";
        c.resolve();
        notices.RecheckNotices();
        EXPECT_FALSE(isActive(c.byCode));
        notices.RemoveSeenNotices();
        EXPECT_EQ(notices.FindNotice(c.byCode), nullptr);
    }

    // A delegated task raises nothing; notices that are always due stay.
    settle();
    // The same reasons that raised notices 6 and 2 in the table are set up again, an old review
    // and an old plan, but now with their tasks delegated.
    m_pHuman->SetReminderDate(1, CDate(today.GetValue(), -61));
    m_pHuman->SetDelegation(1, 1);
    H().SetGameDate(CDate(today.GetValue(), -61));
    changePlan();
    H().SetGameDate(today);
    m_pHuman->SetDelegation(2, 1);
    notices.AddNotice(9);
    notices.UpdateNotices();
    notices.RecheckNotices();
    EXPECT_FALSE(notices.FindNotice(6));
    EXPECT_FALSE(notices.FindNotice(2));
    EXPECT_TRUE(isActive(9));

    // Out of work: the job hunt, until he applies somewhere.
    settle();
    m_pHuman->LeaveClub();
    notices.UpdateNotices();
    EXPECT_TRUE(isActive(17));
    // Without a club he has no line-up, staff or training to be reminded of, so the job hunt
    // stands alone.
    EXPECT_EQ(notices.GetCount(), 1);
    m_pHuman->ApplyForJob(H().GetClubFromID(30));
    notices.RecheckNotices();
    EXPECT_FALSE(isActive(17));
}

namespace {

// Counts them, where PendingStoryOfType gives one of them, so a story posted twice is noticed.
int CountPendingStories(const CCountryDatabase& country, uint16_t wType)
{
    int nCount = 0;
    for (const CNewspaperStory* p : country.GetNewspaperStories()->GetPendingStories().Items<CNewspaperStory>())
        nCount += p->GetParameter() == wType ? 1 : 0;
    return nCount;
}

}  // namespace

// A fee above the club's record fills the record tables at once but becomes a story later, when
// PostClubPlayerAwards runs. That call uses up the flag set by the purchase, so a second run adds
// nothing.
TEST_F(HumanWorld, ARecordFeeIsTheBuyersStoryOnceWhileThePlayerStays)
{
    CCountryDatabase& country = *m_pClub->m_pCountry;
    CClubDatabase* pSeller = nullptr;
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != m_pClub && pClub->m_lstPlayers.GetCount() >= 2)
            pSeller = pClub;
    ASSERT_NE(pSeller, nullptr);
    // Carries out the purchase directly from an offer, with no reply from club or player. A failed
    // assertion leaves this lambda and not the test, so the callers ask for a fatal failure after
    // each purchase.
    auto buy = [&](CPlayerDatabase* pPlayer, int32_t nFee) {
        auto* pOffer = new CBuyOfferDatabase;
        pOffer->SetPlayerID(pPlayer->m_idPerson);
        pOffer->SetBiddingClubID(m_pClub->GetID());
        pOffer->SetValue100(static_cast<uint32_t>(nFee));
        ASSERT_EQ(H().TransferPlayer(pOffer), 0);
        ASSERT_EQ(pPlayer->m_pClub, m_pClub) << "the move is not held back by a shut window";
    };
    CPlayerDatabase* pFirst = static_cast<CPlayerDatabase*>(pSeller->m_lstPlayers.GetHead()->pData);
    CPlayerDatabase* pSecond = static_cast<CPlayerDatabase*>(pSeller->m_lstPlayers.GetTail()->pData);
    // Beyond what the club's size makes a record when it has none yet.
    const int32_t nRecord =
        static_cast<int32_t>(std::max<int64_t>(1000, int64_t{m_pClub->m_nBankBalance} / 100 * m_pClub->m_byReputation + 1000));
    // With a balance of 5,000,000 and a reputation of 60 the fee is 50,000 * 60 + 1000 =
    // 3,001,000, and with no money or a debt it is at least 1000. It is worked out in 64 bits and
    // from the balance before the purchase.
    buy(pFirst, nRecord);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_pClub->m_aFeeRecords[0].idPlayer, static_cast<int32_t>(pFirst->m_idPerson));
    EXPECT_EQ(m_pClub->m_aFeeRecords[0].nAmount, nRecord);
    EXPECT_EQ(m_pClub->m_aFeeRecords[2].nAmount, nRecord);
    EXPECT_EQ(pSeller->m_aFeeRecords[1].nAmount, nRecord) << "the seller's fee received";
    // The seller's entry carries the seller's own id, not that of the club which paid.
    EXPECT_EQ(pSeller->m_aFeeRecords[1].idClub, pSeller->GetID());

    H().PostClubPlayerAwards();
    ASSERT_EQ(CountPendingStories(country, 286), 1);
    const CNewspaperStory* pStory = PendingStoryOfType(country, 286);
    EXPECT_EQ(pStory->GetKind(), 2);
    EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
    EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_CLUB_B), pSeller->GetID());
    EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_PERSON), pFirst->m_idPerson);
    EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_VALUE), static_cast<uint32_t>(nRecord));
    H().PostClubPlayerAwards();
    EXPECT_EQ(CountPendingStories(country, 286), 1) << "the award is posted once";

    // A smaller fee breaks no record.
    buy(pSecond, nRecord / 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_pClub->m_aFeeRecords[0].nAmount, nRecord);
    H().PostClubPlayerAwards();
    EXPECT_EQ(CountPendingStories(country, 286), 1);

    // A record player who has moved on before the match day is no story.
    CPlayerDatabase* pThird = static_cast<CPlayerDatabase*>(pSeller->m_lstPlayers.GetHead()->pData);
    buy(pThird, nRecord * 2);
    ASSERT_FALSE(HasFatalFailure());
    // Twice the first fee breaks the record, so the flag is set and a story would be due at the
    // next posting.
    EXPECT_EQ(m_pClub->m_nAwardFlag, 1);
    // Moves him back by hand rather than by a transfer, so that no new fee is booked and the
    // record stays as it was.
    m_pClub->RemovePlayer(pThird, true);
    pSeller->AddPlayer(pThird, true);
    H().PostClubPlayerAwards();
    EXPECT_EQ(CountPendingStories(country, 286), 1);
    // The flag is cleared although no story came of it, so the lapsed record is not tried again on
    // a later day.
    EXPECT_EQ(m_pClub->m_nAwardFlag, 0);
}

// Every move into or out of the human's club is a letter to him naming the
// player and the other club; a move between two other clubs is none.
TEST_F(HumanWorld, APlayerJoiningOrLeavingTheHumansClubIsHisNews)
{
    CClubDatabase* pOther = nullptr;
    CClubDatabase* pThird = nullptr;
    // The first club that fits becomes pOther and the second pThird; after that the test on pThird
    // stops further choices. They need 20 players or more, as the cases take several away from
    // them.
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != m_pClub && pClub->m_lstPlayers.GetCount() >= 20 && !pThird)
            (pOther ? pThird : pOther) = pClub;
    ASSERT_TRUE(pOther && pThird && pOther != pThird);
    // Looked up when a case runs, not when the table is built, since the earlier cases have
    // changed who heads each squad.
    auto first = [](CClubDatabase* pClub) { return static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData); };
    auto buy = [&](CPlayerDatabase* pPlayer, CClubDatabase* pBuyer) {
        auto* pOffer = new CBuyOfferDatabase;
        pOffer->SetPlayerID(pPlayer->m_idPerson);
        pOffer->SetBiddingClubID(pBuyer->GetID());
        pOffer->SetValue100(1000);
        ASSERT_EQ(H().TransferPlayer(pOffer), 0);
        ASSERT_EQ(pPlayer->m_pClub, pBuyer) << "the move is not held back by a shut window";
    };
    struct Case {
        const char* pszWhat;
        std::function<CPlayerDatabase*()> move;  // makes the move, gives the player moved
        uint16_t wType;                          // the human's one new letter; 0 none
        const CClubDatabase* pOtherClub;         // named beside the player; none for a released player
    };
    const Case cases[] = {
        {"bought from another club", [&] { CPlayerDatabase* p = first(pOther); buy(p, m_pClub); return p; }, 104, pOther},
        {"sold to another club", [&] { CPlayerDatabase* p = first(m_pClub); buy(p, pOther); return p; }, 105, pOther},
        {"signed out of contract",
         [&] {
             // Marking him as leaving is all that differs from the plain purchase of the first
             // case, yet the letter is another one and names no other club.
             CPlayerDatabase* p = first(pOther);
             p->m_byTransferState = PLAYER_TRANSFER_LEAVING;
             buy(p, m_pClub);
             return p;
         },
         69, nullptr},
        {"signed from the free list",
         [&] {
             CPlayerDatabase* p = first(pThird);
             // Sacking leaves him without a club, so the purchase that follows has no seller to
             // name.
             EXPECT_TRUE(H().SackPlayer(p));
             EXPECT_EQ(p->m_pClub, nullptr);
             buy(p, m_pClub);
             return p;
         },
         69, nullptr},
        {"given to the human in exchange",
         [&] {
             CPlayerDatabase* p = first(pOther);
             EXPECT_TRUE(H().TransferPlayerExchange(p, pOther, m_pClub));
             return p;
         },
         106, pOther},
        {"given away by the human in exchange",
         [&] {
             CPlayerDatabase* p = first(m_pClub);
             EXPECT_TRUE(H().TransferPlayerExchange(p, m_pClub, pThird));
             return p;
         },
         107, pThird},
        {"between two other clubs", [&] { CPlayerDatabase* p = first(pOther); buy(p, pThird); return p; }, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Clears the letters of the case before; those that a move sends are then the whole list,
        // which the count of one below depends on.
        m_pHuman->GetNews().RemoveAllIncomingNewsItems();
        const CPlayerDatabase* pMoved = c.move();
        ASSERT_FALSE(HasFatalFailure());
        const CXList& incoming = m_pHuman->GetNews().GetIncoming();
        if (c.wType == 0) {
            // The whole list must be empty, not just free of the types above.
            EXPECT_EQ(incoming.GetCount(), 0);
            continue;
        }
        const auto letters = IncomingOfType(*m_pHuman, c.wType);
        ASSERT_EQ(letters.size(), 1u);
        EXPECT_EQ(incoming.GetCount(), 1) << "one letter for one move";
        EXPECT_EQ(letters[0]->GetSlot(NEWS_SLOT_PERSON), pMoved->m_idPerson);
        EXPECT_EQ(letters[0]->GetSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
        EXPECT_EQ(letters[0]->GetSlot(NEWS_SLOT_CLUB_B), c.pOtherClub ? c.pOtherClub->GetID() : 0u);
    }
}

// Leaving by his own choice and being sacked end the same way, with no club and no manager, but
// must give different stories. In both cases the outcome is looked at after his daily update.
TEST_F(HumanWorld, AHumanWhoResignsLeavesInTheStoryOfHisOwnMove)
{
    struct Case {
        const char* pszWhat;
        std::function<void()> leave;
        uint16_t wStory;
    };
    // The second row does not sack him itself. It lowers the board's confidence to 10 and leaves
    // the sacking to the daily update.
    const Case cases[] = {
        {"resigns", [&] { m_pHuman->Resign(); }, 305},
        {"sacked by the board", [&] { m_pClub->m_nBoardConfidence = 10; }, 303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CCountryDatabase& country = *m_pClub->m_pCountry;
        country.GetNewspaperStories()->RemoveAll();
        // After the first case he is out of work, so the club's post is emptied and he takes it
        // again for the second.
        if (m_pHuman->GetClub() != m_pClub) {
            m_pClub->SetManager(0, true);
            m_pHuman->TakeOverClub(m_pClub);
        }
        ASSERT_EQ(m_pHuman->GetClub(), m_pClub);
        // Set back to 60 so that a low figure cannot get him sacked in the case where he resigns.
        m_pClub->m_nBoardConfidence = 60;
        c.leave();
        m_pHuman->DoDailyUpdate();
        EXPECT_EQ(m_pHuman->GetClub(), nullptr);
        EXPECT_EQ(m_pClub->m_wManagerId, 0);
        const CNewspaperStory* pStory = PendingStoryOfType(country, c.wStory);
        ASSERT_NE(pStory, nullptr);
        EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
        EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_PERSON), m_pHuman->GetManagerID());
        // Looks for the story of the other case: a resignation must not also be told as a sacking,
        // nor the reverse.
        EXPECT_EQ(CountPendingStories(country, c.wStory == 305 ? 303 : 305), 0);
    }
}

// Sets work on a stand to begin today and runs the country's event for it. Work that improves the
// stand brings a letter and a story; a schedule that leaves it as it is brings neither.
TEST_F(HumanWorld, GroundWorkStartingIsTheHumansNewsAndTheClubsStory)
{
    CGroundDatabase* pGround = m_pClub->m_pGround;
    ASSERT_NE(pGround, nullptr);
    CCountryDatabase& country = *m_pClub->m_pCountry;
    const CComponentDatabase* pStand = pGround->GetComponents().FindItem<CComponentDatabase>(
        [](const CComponentDatabase* p) { return p->IsStand(); });
    ASSERT_NE(pStand, nullptr);
    struct Case {
        const char* pszWhat;
        uint8_t byQualityChange;
        bool bTold;
    };
    const Case cases[] = {{"a better stand", 1, true}, {"the stand as it is", 0, false}};
    // Raised before each use, so the cases get 9001 and 9002. The event knows its schedule by this
    // id alone, so two schedules with one id could not be told apart.
    uint32_t dwID = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        country.GetNewspaperStories()->RemoveAll();
        m_pHuman->GetNews().RemoveAllNewsItems();
        auto* pSchedule = new CComponentScheduleDatabase;
        pSchedule->SetID(++dwID);
        pSchedule->SetKind(SCHEDULE_BUILD);
        pSchedule->SetStartDate(H().GetGameDate());
        pSchedule->SetDuration(10);
        pSchedule->SetComponent(const_cast<CComponentDatabase*>(pStand));
        pSchedule->SetScheduleData(COMPONENT_STAND, pStand->GetSubType(), 1000, 0, 0, 0);
        // Starts from the stand's present data so that the schedule describes the stand as it is.
        // The quality is changed afterwards, as the copy would overwrite it.
        std::memcpy(pSchedule->GetComponentData(), pStand->GetSpecificData(), COMPONENT_STAND_DATA);
        pSchedule->GetComponentData()[STAND_QUALITY] =
            static_cast<uint8_t>(pSchedule->GetComponentData()[STAND_QUALITY] + c.byQualityChange);
        pGround->AddComponentSchedule(pSchedule);
        // The event carries today's date and the schedule's id, and running the day's events
        // straight after is what starts the work.
        country.AddEvent(30, H().GetGameDate(), dwID);
        country.DoSpecialEvent(H().GetGameDate());

        const auto news = IncomingOfType(*m_pHuman, 163);
        const CNewspaperStory* pStory = PendingStoryOfType(country, 296);
        if (!c.bTold) {
            EXPECT_TRUE(news.empty());
            EXPECT_EQ(pStory, nullptr);
            continue;
        }
        ASSERT_EQ(news.size(), 1u);
        EXPECT_EQ(news[0]->GetSlot(NEWS_SLOT_SUBTYPE), pStand->GetSubType());
        // The value is the first byte of the schedule's component data, and the story below
        // carries the same one.
        EXPECT_EQ(news[0]->GetSlot(NEWS_SLOT_VALUE), pSchedule->GetComponentData()[0]);
        ASSERT_NE(pStory, nullptr);
        EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_CLUB_A), m_pClub->GetID());
        EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_PERSON), m_pClub->m_wManagerId);
        EXPECT_EQ(pStory->GetParameterSlot(NEWS_SLOT_VALUE), pSchedule->GetComponentData()[0]);
    }
}

// Puts a computer club far into debt and starts a new season. The club must be lifted exactly to
// its minimum balance, and the story of it must still be waiting afterwards.
TEST_F(HumanWorld, AComputerClubRaisedToItsLowestBalanceIsTheNewSeasonsStory)
{
    CCountryDatabase& country = *m_pClub->m_pCountry;
    CClubDatabase* pRaised = nullptr;
    // The story is recognised by its manager, so the club must have one. The loop runs on, so the
    // last club that fits is taken.
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != m_pClub && pClub->m_wManagerId != 0)
            pRaised = pClub;
    ASSERT_NE(pRaised, nullptr);
    pRaised->m_nBankBalance = -5000000;
    for (int32_t& nBooked : pRaised->m_anFinanceAccumulators)
        nBooked = 0;  // nothing booked waits to be banked

    H().DoNewSeason();

    EXPECT_EQ(pRaised->m_nBankBalance, CClubBooks::Of(*pRaised).GetMinimumBalance());
    bool bTold = false;
    // Other clubs may be raised in the same new season, so the type alone would not show that this
    // club's story is there.
    for (const CNewspaperStory* p : country.GetNewspaperStories()->GetPendingStories().Items<CNewspaperStory>())
        bTold = bTold || (p->GetParameter() == 306 && p->GetParameterSlot(NEWS_SLOT_PERSON) == pRaised->m_wManagerId);
    EXPECT_TRUE(bTold) << "the story outlives the new season's clear-out of the papers";
}

// A signing is judged by instalment times count against his value of 400,000, together with how he
// compares with the squad. Paying more for a weaker player and paying less for a better one each
// bring a letter; the other two pairings bring none.
TEST_F(HumanWorld, ASigningSettledInIsJudgedByTheWholeFeeHisInstalmentsPaid)
{
    CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    pPlayer->m_dwValue = 400000;
    // Three of 200,000 make 600,000, above his value, though one instalment is below it, so
    // judging by a single payment would miss the letter. Three of 50,000 make 150,000 and two of
    // 100,000 make 200,000, both below it.
    const struct {
        const char* name;
        uint8_t byRating;      // 0 below the squad, 255 above it
        uint32_t dwInstalment;
        uint32_t dwCount;
        uint16_t wNews;        // 0 none
    } cases[] = {
        {"three of 200,000 for a weaker player", 0, 200000, 3, 109},
        {"three of 50,000 for a weaker player", 0, 50000, 3, 0},
        {"one of 600,000 for a better player", 255, 600000, 1, 0},
        {"two of 100,000 for a better player", 255, 100000, 2, 108},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pHuman->GetNews().RemoveAllIncomingNewsItems();
        pPlayer->m_byRating = c.byRating;
        // Clears the terms left by the case before, so that the instalment and the count are the
        // whole deal.
        std::fill(std::begin(pPlayer->m_adwTransferBlock), std::end(pPlayer->m_adwTransferBlock), 0u);
        pPlayer->m_adwTransferBlock[PLAYER_TERMS_INSTALMENT] = c.dwInstalment;
        // The instalments still owed are paid off: only their number stays.
        pPlayer->m_adwTransferBlock[PLAYER_TERMS_COUNTS] = c.dwCount << 8;
        // The count sits above the lowest byte of its word, so 3 is stored as 0x300, and that
        // lowest byte, the number still owed, is 0.
        pPlayer->ReviewSigning();
        // Both types are looked for in each case, so a letter of the wrong kind fails as surely as
        // a missing one.
        EXPECT_EQ(IncomingOfType(*m_pHuman, 108).size(), c.wNews == 108 ? 1u : 0u);
        EXPECT_EQ(IncomingOfType(*m_pHuman, 109).size(), c.wNews == 109 ? 1u : 0u);
    }
}
