// Scheduled events, referees, fixture grounds and the country's season work.
#include "../money/ClubBooks.h"
#include "SeasonTestSupport.h"

#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CupRecords.h"

#include <functional>

using namespace season_test;

namespace {

// Tests here see which club-review events ran, and in what order, through the text those events
// log. ReviewRuns reads the whole of m_log, so within one test its list keeps growing: an
// expectation after a second run must repeat the runs of the first.
class CountrySeason : public SeasonWorld {
protected:
    // The order in which the club-review events of the log ran.
    std::vector<std::string> ReviewRuns() const
    {
        std::vector<std::string> runs;
        for (const std::string& line : m_log) {
            // The search text is 38 characters long, so at + 38 is the first character of the club
            // number, and the substring ends before the next colon. Changing the text means
            // changing all three uses of 38.
            const auto at = line.find("RunClubReviewEvent] Event 45 for club ");
            if (at != std::string::npos)
                runs.push_back(line.substr(at + 38, line.find(':', at + 38) - at - 38));
        }
        return runs;
    }
};

}  // namespace

TEST_F(CountrySeason, EventsRunInDateOrderOnTheirDay)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    // The identifiers 1 to 5 give the order in which the events should run. They are added out of
    // date order, and each of the two days has a pair, so the test also shows that events of one
    // day keep the order they were added in.
    pCountry->AddEvent(45, CDate(2001, 9, 3), 3);
    pCountry->AddEvent(45, CDate(2001, 9, 2), 1);
    pCountry->AddEvent(45, CDate(2001, 9, 3), 4);
    pCountry->AddEvent(45, CDate(2001, 9, 2), 2);
    pCountry->AddEvent(99, CDate(2001, 9, 2), 0);
    pCountry->AddEvent(45, CDate(2001, 9, 5), 5);
    ASSERT_EQ(pCountry->GetEvents().GetCount(), 6);

    // The day before the earliest event runs nothing and takes nothing off the list.
    pCountry->DoSpecialEvent(CDate(2001, 9, 1));
    EXPECT_EQ(pCountry->GetEvents().GetCount(), 6);
    EXPECT_TRUE(ReviewRuns().empty());

    pCountry->DoSpecialEvent(CDate(2001, 9, 2));
    EXPECT_EQ(ReviewRuns(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(Logged("[CCountryDatabase::DoSpecialEvent] Unknown special event!"));
    // Three events leave the list, not two: type 99 is reported as unknown but is removed as well,
    // so 6 - 3 = 3 remain.
    EXPECT_EQ(pCountry->GetEvents().GetCount(), 3);

    // An event added late, dated before today, runs with the next day's.
    pCountry->AddEvent(45, CDate(2001, 9, 1), 9);
    pCountry->DoSpecialEvent(CDate(2001, 9, 3));
    // "1" and "2" are still in the log from the day before. The new runs are 9, dated 1 September
    // and so sorted first, then 3 and 4; only the event of 5 September is left.
    EXPECT_EQ(ReviewRuns(), (std::vector<std::string>{"1", "2", "9", "3", "4"}));
    EXPECT_EQ(pCountry->GetEvents().GetCount(), 1);
    // The current event is held for the class, not for one country, and must be null again once
    // the day's events are done.
    EXPECT_EQ(CCountryDatabase::GetCurrentEvent(), nullptr);
}

TEST_F(CountrySeason, FindRemoveAndSortEvents)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    // Both events carry identifier 7, so a lookup has to match type and identifier together.
    CEventsDatabase* pFirst = pCountry->AddEvent(43, CDate(2001, 10, 1), 7);
    pCountry->AddEvent(44, CDate(2001, 10, 2), 7);
    EXPECT_EQ(pCountry->FindEvent(44, 7)->GetDate(), CDate(2001, 10, 2));
    EXPECT_EQ(pCountry->FindEvent(44, 8), nullptr);

    // The stranger equals pFirst in type, date, identifier and country, yet it is refused: removal
    // goes by the object itself, not by equal contents.
    CEventsDatabase stranger(43, CDate(2001, 10, 1), 7, pCountry);
    EXPECT_FALSE(pCountry->RemoveEvent(&stranger));
    EXPECT_TRUE(Logged("[CCountryDatabase::RemoveEvent] Could not find the event to remove!"));
    EXPECT_EQ(pCountry->GetEvents().GetCount(), 2);

    // The new date puts pFirst behind the event of 2 October. SortEvents is called after the
    // change, and only then is the tail checked.
    pFirst->SetDate(CDate(2001, 10, 9));
    pCountry->SortEvents();
    EXPECT_EQ(static_cast<CEventsDatabase*>(pCountry->GetEvents().GetTail()->pData), pFirst);
    // RemoveEvent takes the event off the list without freeing it; the caller owns it from then on
    // and deletes it.
    ASSERT_TRUE(pCountry->RemoveEvent(pFirst));
    delete pFirst;
    EXPECT_EQ(pCountry->GetEvents().GetCount(), 1);

    // Two events of one type and identifier: the earlier is found first, and
    // once it is removed the other still is; once run, neither is.
    CEventsDatabase* pLater = pCountry->AddEvent(44, CDate(2001, 10, 5), 7);
    CEventsDatabase* pEarlier = pCountry->FindEvent(44, 7);
    ASSERT_NE(pEarlier, pLater);
    ASSERT_TRUE(pCountry->RemoveEvent(pEarlier));
    delete pEarlier;
    EXPECT_EQ(pCountry->FindEvent(44, 7), pLater);
    // The cursor starts on a real node to show that a search without a result sets it to null. The
    // event has been run and taken off the list by then, so the old node must not be used again.
    LPXLISTNODE pNode = pCountry->GetEvents().GetHead();
    pCountry->DoSpecialEvent(CDate(2001, 10, 5));
    EXPECT_EQ(pCountry->FindEvent(44, 7, &pNode), nullptr);
    EXPECT_EQ(pNode, nullptr);
    EXPECT_TRUE(pCountry->GetEvents().IsEmpty());
}

TEST_F(CountrySeason, BuildingCompletionAndPaymentEvents)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    CDivisionDatabase* pDivision = AddDivision(pCountry, 2);
    auto* pClub = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
    CGroundDatabase* pGround = pClub->m_pGround;
    // The schedule is handed to the ground, and the world finds it there by its identifier 77,
    // which is the number the events below carry.
    auto* pSchedule = new CComponentScheduleDatabase;
    pSchedule->SetID(77);
    pSchedule->SetExtraCost(1200);
    pGround->AddComponentSchedule(pSchedule);
    ASSERT_EQ(m_handler->FindComponentSchedule(77), pSchedule);

    const int64_t nBalance = BookedBalance(*pClub);
    pCountry->AddEvent(32, CDate(2001, 9, 1), 77);
    pCountry->AddEvent(33, CDate(2001, 9, 1), 78);  // no such schedule
    pCountry->DoSpecialEvent(CDate(2001, 9, 1));
    // Only event 32 moves money, the extra cost of 1200. Event 33 names schedule 78, finds nothing
    // and logs that, leaving the books alone.
    EXPECT_EQ(BookedBalance(*pClub), nBalance - 1200);
    EXPECT_TRUE(Logged("[CCountryDatabase::ProcessGroundScheduleComplete] Could not find the schedule!"));

    // What an event's identifier refers to depends on its type: for 33 it is a schedule, whose
    // club is reached through the ground, for 43 the club itself. These events are never added to
    // the country; the question is answered from their own fields.
    CEventsDatabase completion(33, CDate(2001, 9, 1), 77, pCountry);
    EXPECT_TRUE(completion.IsClubEvent(pClub));
    CEventsDatabase ownEvent(43, CDate(2001, 9, 1), pClub->m_wClubId, pCountry);
    EXPECT_TRUE(ownEvent.IsClubEvent(pClub));
    // A type that the club question does not handle gives false and a log line. The 39 in that
    // line is not the event's identifier, which is 12.
    CEventsDatabase notice(EVENT_BLOCKED_PERIOD_START_NOTICE, CDate(2001, 9, 1), 12, pCountry);
    EXPECT_FALSE(notice.IsClubEvent(pClub));
    EXPECT_TRUE(Logged("[CEventsDatabase::IsClubEvent] Unknown Identifier - 39"));
}

TEST_F(CountrySeason, RefereesGeneratedFromTheCountryPools)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    AddDivision(pCountry, 9);
    AddDivision(pCountry, 6, 2);
    uint16_t wNext = 40;
    // Nine and six clubs can play at most 4 and 3 matches on one day, which makes the 7 referees.
    // wNext goes in as the first free identifier and comes back as the next one: 40 to 46 are
    // used, 47 is returned. The referees must exist before the league fixtures are generated,
    // since those hand them out.
    EXPECT_EQ(pCountry->GenerateReferees(wNext), 7);
    EXPECT_EQ(wNext, 47);
    ASSERT_EQ(pCountry->GetReferees().GetCount(), 7);
    uint16_t wExpected = 40;
    for (const CRefereeDatabase* pReferee : pCountry->GetReferees().Items<CRefereeDatabase>()) {
        EXPECT_EQ(pReferee->GetID(), wExpected++);
        EXPECT_EQ(pReferee->GetCountry(), pCountry);
        EXPECT_TRUE(pReferee->GetInitial() == 'E' || pReferee->GetInitial() == 'A' || pReferee->GetInitial() == 'C');
        EXPECT_NE(std::string(pReferee->GetSurname()), "");
        EXPECT_EQ(pReferee->GetAttributeB(), 12);
    }
    EXPECT_EQ(m_handler->FindReferee(46)->GetCountry(), pCountry);

    // The fixtures of both divisions get referees of their own country.
    pCountry->GenerateLeagueFixtures();
    for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
        for (const CDivisionFixturesDatabase* p : Fixtures(*pDivision))
            EXPECT_NE(pCountry->GetRefereeFromID(p->GetRefereeID()), nullptr);
}

TEST_F(CountrySeason, FixtureGroundsByVenue)
{
    CCountryDatabase* pHomeland = AddCountry("Homeland", 2);
    CCountryDatabase* pAwayland = AddCountry("Awayland", 3);
    // Three clubs are needed here: with clubs 0 and 1 playing each other, club 2 is the one whose
    // ground is neither side's.
    CDivisionDatabase* pHome = AddDivision(pHomeland, 3);
    CDivisionDatabase* pAway = AddDivision(pAwayland, 3);
    const auto clubAt = [](const CDivisionDatabase* p, int i) {
        return static_cast<CClubDatabase*>(p->m_lstClubsByTable.GetAt(i)->pData);
    };
    const ID_CLUB idHome = clubAt(pHome, 0)->m_wClubId;
    const ID_CLUB idAway = clubAt(pAway, 0)->m_wClubId;
    const ID_CLUB idNeighbour = clubAt(pHome, 1)->m_wClubId;

    // Venue 0 is the home club's own ground. In this world a club's ground has the number 100 +
    // club identifier, which the expected values below rely on.
    EXPECT_EQ(m_handler->GenerateFixtureGround(0, idHome, idAway), 100 + idHome);
    // The home country picks its largest ground that is neither club's.
    EXPECT_EQ(m_handler->GenerateFixtureGround(1, idHome, idNeighbour), 100 + clubAt(pHome, 2)->m_wClubId);
    // Without a national ground venue 2 is placed as venue 1.
    EXPECT_EQ(m_handler->GenerateFixtureGround(2, idHome, idNeighbour), 100 + clubAt(pHome, 2)->m_wClubId);
    pHomeland->SetNationalGroundID(900);
    // The same pair as before now gets 900: a national ground, once set, takes the place of the
    // venue 1 choice.
    EXPECT_EQ(m_handler->GenerateFixtureGround(2, idHome, idNeighbour), 900);
    // A venue number without a rule gives ground 0 and a log line.
    EXPECT_EQ(m_handler->GenerateFixtureGround(7, idHome, idAway), 0);
    EXPECT_TRUE(Logged("[GenerateFixtureGround] :: Unknown rules venue"));

    // Two countries and the clubs of both: no third country, and no endless draw.
    const ID_GROUND wFallback = m_handler->GenerateFixtureGround(3, idHome, idAway);
    // With both countries ruled out, venue 3 falls back on the choice made by the home club's
    // country.
    EXPECT_EQ(wFallback, pHomeland->ChooseGroundForClubs(idHome, idAway));
    EXPECT_TRUE(Logged("[CWorldFixtures::GetNeutralCountryGround] No third country"));
    // A third country: the match always goes there.
    CCountryDatabase* pThird = AddCountry("Thirdland", 4);
    AddDivision(pThird, 2);
    pThird->SetNationalGroundID(950);
    // The country is drawn at random, so one call proves little; twenty calls would very likely
    // show a draw that lets in one of the two clubs' own countries.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m_handler->GenerateFixtureGround(3, idHome, idAway), 950);
    // Two clubs of one country: the other two countries share the draws.
    std::set<ID_GROUND> grounds;
    for (int i = 0; i < 40; ++i)
        grounds.insert(m_handler->GenerateFixtureGround(3, idHome, idNeighbour));
    // 900 belongs to the country of both clubs and must not turn up. 950 is the national ground of
    // the third country, and the other value comes from Awayland, which has no national ground.
    // Forty draws make it very unlikely that either country is missed.
    EXPECT_EQ(grounds.count(900), 0u);
    EXPECT_EQ(grounds.count(950), 1u);
    EXPECT_EQ(grounds.size(), 2u);
}

TEST_F(CountrySeason, GroundsAndClubsFreeOnADate)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    CDivisionDatabase* pDivision = AddDivision(pCountry, 2);
    auto* pA = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetAt(0)->pData);
    auto* pB = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetAt(1)->pData);
    // B at home to A on 6 October: A may host the day before, B may not.
    pDivision->m_lstFixtures.AddTail(new CDivisionFixturesDatabase(1, CDate(2001, 10, 6), pB->m_wClubId,
                                                                   pA->m_wClubId, 0, DIVISION_FIXTURE_LEAGUE,
                                                                   pB->m_wHomeGroundId));
    EXPECT_TRUE(m_handler->CanClubHostOnDate(CDate(2001, 10, 5), pA));
    EXPECT_FALSE(m_handler->CanClubHostOnDate(CDate(2001, 10, 5), pB));
    // Two days before its home match B may host again, so only the directly neighbouring day is
    // closed to it here.
    EXPECT_TRUE(m_handler->CanClubHostOnDate(CDate(2001, 10, 4), pB));

    auto* pFriendly = new CCupFixturesDatabase;
    // The friendly is put on A's ground and into the world's own list of cup fixtures, not into
    // the division's, so the checks below have to look in both places.
    pFriendly->Set(CCupFixturesDatabase::KIND_FRIENDLY, CDate(2001, 10, 13), pA->m_wClubId, pB->m_wClubId, 2, 0, 0,
                   CUP_NUMBER_NONE, pA->m_wHomeGroundId);
    m_handler->AddCupFixture(pFriendly);
    EXPECT_FALSE(m_handler->IsGroundFreeOnDate(CDate(2001, 10, 13), pA->m_wHomeGroundId));
    EXPECT_TRUE(m_handler->IsGroundFreeOnDate(CDate(2001, 10, 14), pA->m_wHomeGroundId));
    EXPECT_FALSE(m_handler->CanClubHostOnDate(CDate(2001, 10, 13), pA));

    // The fixture questions see both kinds.
    void* pFound = nullptr;
    int nKind = -1;
    // Asked from the 5th with a distance of 1, the match of the 6th is found; asked from the 12th,
    // that of the 13th. The kind comes back as 0 for the league match and 3 for the friendly, and
    // pFound points to the fixture record itself.
    EXPECT_EQ(m_handler->GetFixtureOpponent(pA->m_wClubId, CDate(2001, 10, 5), 1, 1, &pFound, &nKind), pB);
    EXPECT_EQ(nKind, 0);
    EXPECT_EQ(m_handler->GetFixtureOpponent(pA->m_wClubId, CDate(2001, 10, 12), 1, 1, &pFound, &nKind), pB);
    EXPECT_EQ(nKind, 3);
    EXPECT_EQ(pFound, pFriendly);
    // The last argument decides whether the friendly counts: with 0 the same question finds no
    // opponent. The two output pointers may be left out.
    EXPECT_EQ(m_handler->GetFixtureOpponent(pA->m_wClubId, CDate(2001, 10, 12), 1, 0), nullptr);
    CDate next;
    // The search starts after the given day, so the league match of the 6th is passed over, and
    // the cup fixtures handed in supply the 13th.
    ASSERT_TRUE(pDivision->GetNextMatchDate(CDate(2001, 10, 6), m_handler->GetCupFixtures(), next));
    EXPECT_EQ(next, CDate(2001, 10, 13));
}

TEST_F(CountrySeason, ExtraFixtureMovesToAFreeDate)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    AddReferees(pCountry, 4);
    CDivisionDatabase* pDivision = AddDivision(pCountry, 8);
    pDivision->GenerateLeagueFixtures();
    // Today is set after the fixtures are made because the new date must lie after it.
    m_handler->SetGameDate(CDate(2001, 9, 1));
    auto* pFixture = static_cast<CDivisionFixturesDatabase*>(pDivision->m_lstFixtures.GetHead()->pData);
    CXList referees;
    pDivision->ScheduleExtraFixture(pFixture, &referees);
    // The call adds the one referee it used to the caller's list.
    EXPECT_EQ(referees.GetCount(), 1);
    EXPECT_GT(pFixture->GetDate(), CDate(2001, 9, 1));
    // Neither club has another fixture within two days of the new date.
    for (ID_CLUB idClub : {pFixture->GetHomeClubID(), pFixture->GetAwayClubID()}) {
        for (const CDivisionFixturesDatabase* p : Fixtures(*pDivision)) {
            if (p != pFixture && p->IsClubInvolved(idClub)) {
                // The difference is taken without its sign, as the other match may lie before or
                // after the new date; at least three days must separate them.
                EXPECT_GT(std::abs(p->GetDate().DaysBetween(pFixture->GetDate())), 2);
            }
        }
    }
    // The list only borrows the country's referees, so it is emptied here without deleting them.
    referees.RemoveAll();
}

TEST_F(CountrySeason, SeasonEndAndSeasonDates)
{
    CDate end;
    m_handler->SetGameDate(CDate(1999, 7, 1));
    m_handler->GetSeasonEndDate(end);
    EXPECT_EQ(end, CDate(2000, 7, 2));
    m_handler->SetGameDate(CDate(2001, 7, 1));
    m_handler->GetSeasonEndDate(end);
    // The three expected ends are Sundays. On the day of the end itself that same day is still the
    // answer; two days later it is the end of the following season.
    EXPECT_EQ(end, CDate(2001, 7, 1));
    m_handler->SetGameDate(CDate(2001, 7, 3));
    m_handler->GetSeasonEndDate(end);
    EXPECT_EQ(end, CDate(2002, 6, 30));

    CCountryDatabase* pCountry = AddCountry("England", 1);
    // With settings 2 and 3 the season runs from 10 August 2002, the second Saturday of that
    // month, to 17 May 2003, the third Saturday of May.
    pCountry->SetSetting(1, 2);
    pCountry->SetSetting(2, 3);
    CDivisionDatabase* pDivision = AddDivision(pCountry, 4);
    pCountry->SetSeasonDates(2002);
    EXPECT_EQ(pCountry->GetSeasonStartDate(), CDate(2002, 8, 10));
    EXPECT_EQ(pDivision->m_SeasonStart, CDate(2002, 8, 10));
    EXPECT_EQ(pDivision->m_SeasonEnd, CDate(2003, 5, 17));
    // The breaks move with the season.
    EXPECT_TRUE(pCountry->IsDateBlocked(CDate(2002, 12, 25)));
    EXPECT_FALSE(pCountry->IsDateBlocked(CDate(2001, 12, 25)));
    // Working the dates out again must not shift the season: the start stays the same, and the
    // league's end equals the end of its division.
    pCountry->CalculateSeasonDates();
    EXPECT_EQ(pCountry->GetSeasonStartDate(), CDate(2002, 8, 10));
    EXPECT_EQ(pCountry->GetLeagueEndDate(), CDate(2003, 5, 17));
}

TEST_F(CountrySeason, ScenarioClubsTargetsAndPayments)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    CDivisionDatabase* pTop = AddDivision(pCountry, 8, 1);
    CDivisionDatabase* pLow = AddDivision(pCountry, 4, 2);
    EXPECT_EQ(pCountry->GetScenarioClub(0, m_handler->GetEuropeanCups())->m_pDivision, pTop);
    EXPECT_EQ(pCountry->GetScenarioClub(6, m_handler->GetEuropeanCups())->m_pDivision, pLow);
    EXPECT_EQ(pCountry->GetScenarioClub(2, m_handler->GetEuropeanCups())->m_pDivision, pLow);
    const CClubDatabase* pBottom = pCountry->GetScenarioClub(1, m_handler->GetEuropeanCups());
    const int nPlace = pTop->m_lstClubsByTable.IndexOf(pBottom);
    // Scenario 1 picks a club from the last two of the eight places in the top division, that is
    // index 6 or 7.
    EXPECT_GE(nPlace, 6);
    EXPECT_EQ(pCountry->GetScenarioClub(8, m_handler->GetEuropeanCups()), nullptr);
    EXPECT_TRUE(Logged("[CCountryDatabase::GetScenarioClub] Unhandled SCENARIO_?"));

    int nRating = 0;
    for (CClubDatabase* pClub : pTop->m_lstClubsByTable.Items<CClubDatabase>()) {
        // Both values rise down the table: the first club gets reputation 10 and support 0, the
        // eighth 80 and 70. nRating is raised in the second statement, so the order of the two
        // lines matters. The weakest pair then expects band 4, the middle four 3 and the strongest
        // pair 0.
        pClub->m_byReputation = static_cast<uint8_t>(10 + 10 * nRating);
        pClub->m_bySupportLevel = static_cast<uint8_t>(10 * nRating++);
    }
    pCountry->SetClubTargetBands();
    const uint8_t expected[8] = {4, 4, 3, 3, 3, 3, 0, 0};
    int i = 0;
    for (const CClubDatabase* pClub : pTop->m_lstClubsByTable.Items<CClubDatabase>())
        EXPECT_EQ(pClub->m_byTargetKind, expected[i++]);
    EXPECT_EQ(static_cast<const CClubDatabase*>(pLow->m_lstClubsByTable.GetTail()->pData)->m_byTargetKind, 5);

    // Level 80 gives (8 + 5) x 10 = 130 a club of the top division 130 x 30402.
    const CClubDatabase* pClub = static_cast<const CClubDatabase*>(pTop->m_lstClubsByTable.GetHead()->pData);
    const int64_t nBefore = BookedBalance(*pClub);
    pCountry->ApplyCountryLevel();
    EXPECT_EQ(pCountry->GetCountryLevel(), 130);
    // 130 x 30402 = 3,952,260 is booked to one club. The figure is measured as a difference, so
    // what was in the books before does not matter.
    EXPECT_EQ(BookedBalance(*pClub) - nBefore, 130 * 30402);
    // The product is 214,500,000, which still fits a 32-bit int.
    EXPECT_EQ(pCountry->GetBudgetFigure(), 130 * 33 * 625 * 80);
    // With 5 as its first argument the payment is nothing, even at level 130.
    EXPECT_EQ(CDivisionDatabase::GetPaymentPerClub(5, 130), 0);
}

TEST_F(CountrySeason, EuropeanEntrantsGetDomesticByes)
{
    CCountryDatabase* pCountry = AddCountry("England", 1);
    CDivisionDatabase* pTop = AddDivision(pCountry, 10, 1);
    CEuropeanCupDatabase* pEuropean = m_handler->GetEuropeanCups();
    ASSERT_NE(pEuropean, nullptr);
    // Eight clubs wait for a European cup, one of them for the super cup too.
    int i = 0;
    for (const CClubDatabase* pClub : pTop->m_lstClubsByTable.Items<CClubDatabase>()) {
        if (i < 8)
            pEuropean->AddPending(i < 4 ? CUP_KIND_1 : CUP_KIND_0, pClub->m_wClubId, 1, 2);
        // The first club is entered twice, so there are nine pending entries for eight clubs, more
        // than the cup has byes to give.
        if (i == 0)
            pEuropean->AddPending(CUP_KIND_SUPER, pClub->m_wClubId, 1, 2);
        ++i;
    }
    pCountry->DoDomesticByesFromEuropeanPending(pEuropean);
    // The national cup's second round gives six byes: round 3 for clubs 2-7.
    const CXList* pPending = pCountry->GetDomesticCups()->GetPendingList(CUP_KIND_0);
    ASSERT_NE(pPending, nullptr);
    ASSERT_EQ(pPending->GetCount(), 6);
    const ID_CLUB idFirst = static_cast<const CClubDatabase*>(pTop->m_lstClubsByTable.GetHead()->pData)->m_wClubId;
    for (const CUPENTRY* pEntry : pPending->Items<CUPENTRY>()) {
        EXPECT_EQ(pEntry->byRound, 3);
        // Six byes are given and the first club is not among them. The candidate too many is
        // logged instead of being added to the list.
        EXPECT_NE(pEntry->dwClub, idFirst);
    }
    EXPECT_TRUE(Logged("DoDomesticByesFromEuropeanPending Added 6 Needed 6, but trying to add another"));
}

TEST_F(CountrySeason, TelevisedMatchesMoveAndPay)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    AddReferees(pCountry, 5);
    CDivisionDatabase* pDivision = AddDivision(pCountry, 10);
    pDivision->GenerateLeagueFixtures();
    m_handler->SetGameDate(CDate(2001, 9, 20));
    // Moving a match changes the fixture in place, so its old date has to be noted by fixture
    // number before the pick.
    std::map<uint32_t, uint32_t> before;
    for (const CDivisionFixturesDatabase* p : Fixtures(*pDivision))
        before[p->GetFixtureID()] = p->GetDate().GetValue();
    pDivision->PickTelevisedMatches();
    // Saturday fixtures of October move to the Sunday, one per match day.
    int nMoved = 0;
    std::set<uint32_t> movedDays;
    int64_t nMoney = 0;
    for (const CDivisionFixturesDatabase* p : Fixtures(*pDivision)) {
        const CDate old(before[p->GetFixtureID()]);
        if (p->GetDate() == old)
            continue;
        ++nMoved;
        EXPECT_EQ(old.GetMonth(), 10);
        EXPECT_EQ(p->GetDate(), CDate(old.GetValue(), 1));
        // The insert fails when the day is already in the set, which would mean that two matches
        // were moved to the same Sunday.
        EXPECT_TRUE(movedDays.insert(p->GetDate().GetValue()).second);
        // A home club picked for a second match would have a count of 2 and fail here.
        EXPECT_EQ(pDivision->GetTelevisedCount(p->GetHomeClubID()), 1);
    }
    for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        nMoney += BookedBalance(*pClub);
    // October 2001 has four Saturdays, the 6th, 13th, 20th and 27th, so the bound leaves room for
    // one without a moved match.
    EXPECT_GE(nMoved, 3);
    // Each moved match brings 130 x 700 = 91,000, so three make 273,000. The sum runs over the
    // whole division, so it does not show how a match's money is shared, and it relies on the
    // clubs having no other bookings.
    EXPECT_EQ(nMoney, nMoved * 130 * (450 + 250));
    // The list stays in date order.
    CDate last;
    for (const CDivisionFixturesDatabase* p : Fixtures(*pDivision)) {
        EXPECT_GE(p->GetDate(), last);
        last = p->GetDate();
    }
}

TEST_F(CountrySeason, FixtureQuestionsOfAClub)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    AddReferees(pCountry, 3);
    CDivisionDatabase* pDivision = AddDivision(pCountry, 6, 1, 3);
    pDivision->GenerateLeagueFixtures();
    const ID_CLUB idClub = static_cast<const CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData)->m_wClubId;
    std::vector<CDate> dates;
    for (const CDivisionFixturesDatabase* p : Fixtures(*pDivision))
        if (p->IsClubInvolved(idClub))
            dates.push_back(p->GetDate());
    // Six clubs meeting once give each of them five matches, so dates[0] to dates[4] are all its
    // match days.
    ASSERT_EQ(dates.size(), 5u);
    // Before a match day (direction 1) and up to it (direction 0).
    EXPECT_EQ(pDivision->CountClubMatchDays(dates[2], idClub, 1, false), 2);
    EXPECT_EQ(pDivision->CountClubMatchDays(dates[2], idClub, 0, false), 3);
    LPXLISTNODE pCursor = nullptr;
    // The cursor starts as null and ends on a fixture after dates[2]. The 2 returned agrees with
    // the match days still to come, dates[3] and dates[4].
    EXPECT_EQ(pDivision->AdvanceFixtureCursor(dates[2], idClub, pCursor, 0, false), 2);
    ASSERT_NE(pCursor, nullptr);
    EXPECT_GT(static_cast<CDivisionFixturesDatabase*>(pCursor->pData)->GetDate(), dates[2]);
    CDate found;
    // Both searches leave out the given day: from dates[1] the next is dates[2] and the previous
    // dates[0].
    ASSERT_TRUE(pDivision->GetNextFixtureDateForClub(idClub, dates[1], found));
    EXPECT_EQ(found, dates[2]);
    ASSERT_TRUE(pDivision->GetPreviousFixtureForClub(idClub, dates[1], found));
    EXPECT_EQ(found, dates[0]);
    ASSERT_TRUE(pDivision->GetLastFixtureDate(found));
    // This is the last fixture of the whole division, in which the club need not play, so it can
    // only be compared as no earlier than the club's own last match.
    EXPECT_GE(found, dates[4]);

    m_handler->SetGameDate(dates[3]);
    uint8_t byHome = 9, byCompetition = 0;
    CDate next;
    const int nOpponent = pCountry->GetNextFixtureForClub(pDivision, idClub, &byHome, &byCompetition, &next);
    EXPECT_GT(nOpponent, 0);
    // An unplayed match of today counts as the next one.
    EXPECT_EQ(next, dates[3]);
    EXPECT_EQ(byCompetition, CUP_NUMBER_NONE);
    // A cup match before it comes first.
    pCountry->AddCupFixture(new CCupFixturesDatabase);
    // The record is filled through the head of the list, which works because it is the only cup
    // fixture there. Club 99 is at home, so the answer below says away, and competition 1 is the
    // first argument given to Set.
    static_cast<CCupFixturesDatabase*>(pCountry->GetCupFixtures().GetHead()->pData)
        ->Set(1, CDate(dates[3].GetValue(), -1), 99, idClub, 5, 0, 0, 21, 0);
    // Two days before the league match both fixtures lie ahead, and the cup tie is the nearer one.
    m_handler->SetGameDate(CDate(dates[3].GetValue(), -2));
    EXPECT_EQ(pCountry->GetNextFixtureForClub(pDivision, idClub, &byHome, &byCompetition, &next), 99);
    EXPECT_EQ(byHome, 0);
    EXPECT_EQ(byCompetition, 1);
    EXPECT_FALSE(pCountry->IsClubFreeOfCupFixture(CDate(dates[3].GetValue(), -1), idClub));
    EXPECT_TRUE(pCountry->IsClubFreeOfCupFixture(dates[3], idClub));

    // Nothing played yet; then the first meeting is.
    auto* pFirst = static_cast<CDivisionFixturesDatabase*>(pDivision->m_lstFixtures.GetHead()->pData);
    EXPECT_EQ(pDivision->FindPlayedFixtureBetween(pFirst->GetHomeClubID(), pFirst->GetAwayClubID(), found), -1);
    pFirst->SetGoals(2, 1);
    // The clubs are passed in reverse order: a meeting is found whichever of them was at home.
    // Before the goals were set the same fixture did not count as played, and the answer was -1.
    EXPECT_EQ(pDivision->FindPlayedFixtureBetween(pFirst->GetAwayClubID(), pFirst->GetHomeClubID(), found),
              pFirst->GetFixtureID());
    EXPECT_EQ(pDivision->FindFixtureByMatchNumber(pFirst->GetFixtureID()), pFirst);
}

TEST_F(CountrySeason, AMatchPlayedTodayIsNoLongerTheNextFixture)
{
    CCountryDatabase* pCountry = AddCountry("Nowhere", 12);
    AddReferees(pCountry, 3);
    CDivisionDatabase* pDivision = AddDivision(pCountry, 6, 1, 3);
    pDivision->GenerateLeagueFixtures();
    const auto* pClub = static_cast<const CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
    const ID_CLUB idClub = pClub->m_wClubId;
    std::vector<CDivisionFixturesDatabase*> league;
    for (CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->IsClubInvolved(idClub))
            league.push_back(p);
    ASSERT_GE(league.size(), 3u);
    auto opponent = [&](const CDivisionFixturesDatabase* p) {
        return p->GetHomeClubID() == idClub ? p->GetAwayClubID() : p->GetHomeClubID();
    };
    // A cup tie on a free day between the second and third league matches,
    // in the root's list and in the country's.
    const CDate cupDay(league[2]->GetDate().GetValue(), -1);
    // The cases depend on the order league[1], cup tie, league[2]; without a free day between the
    // two league matches they would mean nothing.
    ASSERT_LT(league[1]->GetDate(), cupDay);
    // The same tie is entered twice because the world and the country each answer from their own
    // list. When it is played, both records need their goals, or one of the two would still name
    // it as the next match.
    auto* pRootCup = new CCupFixturesDatabase;
    pRootCup->Set(1, cupDay, 99, idClub, 5, 0, 0, 21, 0);
    m_handler->AddCupFixture(pRootCup);
    auto* pCountryCup = new CCupFixturesDatabase;
    pCountryCup->Set(1, cupDay, 99, idClub, 6, 0, 0, 21, 0);
    pCountry->AddCupFixture(pCountryCup);

    struct Case {
        const char* pszWhat;
        CDate today;
        std::function<void()> play;
        int nOpponent;
        CDate next;
    };
    // The cases build on each other and must stay in this order: goals set by one remain for those
    // after it, so league[1] is already played when the cup tie's turn comes.
    const Case cases[] = {
        {"league match of today, not yet played", league[1]->GetDate(), [] {}, opponent(league[1]),
         league[1]->GetDate()},
        {"league match of today, played", league[1]->GetDate(), [&] { league[1]->SetGoals(1, 1); }, 99, cupDay},
        {"cup tie of today, not yet played", cupDay, [] {}, 99, cupDay},
        {"cup tie of today, played", cupDay,
         [&] {
             pRootCup->SetGoals(0, 2);
             pCountryCup->SetGoals(0, 2);
         },
         opponent(league[2]), league[2]->GetDate()},
    };
    for (const Case& c : cases) {
        m_handler->SetGameDate(c.today);
        // The match is played after the date is set, so the question is asked on the very day of
        // the result, when the date alone would still offer that match.
        c.play();
        CDate next;
        EXPECT_EQ(m_handler->GetNextFixture(pClub, nullptr, nullptr, &next), c.nOpponent) << c.pszWhat;
        EXPECT_EQ(next, c.next) << c.pszWhat;
        EXPECT_EQ(pCountry->GetNextFixtureForClub(pDivision, idClub, nullptr, nullptr, &next), c.nOpponent)
            << c.pszWhat;
        EXPECT_EQ(next, c.next) << c.pszWhat;
    }
}
