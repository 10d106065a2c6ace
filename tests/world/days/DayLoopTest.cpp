// The world from a new game's first day: the start steps, day after day of
// league fixtures played on their dates into the tables, the pre-start run
// to a new game's start date, scheduled events in date order, the order of
// the week, month, quarter and season work, and where the continue command
// stops.
#include "DayLoopSupport.h"

#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "world/days/CGameCalendar.h"
#include "world/days/CWorkingFiles.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

using namespace dayloop_test;

namespace {

// Runs a newly made world forward and compares its state with figures worked out again from the
// fixture lists, event lists and log lines. The base class loads the data, links the pointers,
// seeds the random numbers with 1999 and makes the new game's records before each test, so every
// test has its own world and working folder. Time moves in different ways: RunDays does the
// continue command and then the match day, ProcessDaysToDate runs up to a target, DoNextDay does a
// single day's step, and SetGameDate only places the date. The expected results depend on which
// one a test uses.
class NewGame : public DayLoopWorld {};

TEST_F(NewGame, StartsOnFirstJulyWithRefereesFixturesAndWorkingFiles)
{
    EXPECT_EQ(H().GetGameDate(), CDate(1999, 7, 1));
    EXPECT_EQ(H().Calendar().GetSeasonStartDate(), CDate(1999, 7, 5));
    // 1 July 1999 is day 182 of the year, so 25 full weeks and six days come before it and it
    // falls in week 26.
    EXPECT_EQ(CDatabaseHandler::GetWeekNumber(H().GetGameDate()), 26);

    // Declared outside the country loop, so a number used in two countries fails as well as one
    // repeated within a country.
    std::set<uint16_t> referees;
    for (CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>()) {
        SCOPED_TRACE(pCountry->GetName());
        // One referee for every two clubs, enough for all of a country's clubs to play on one day;
        // the integer division drops an odd club.
        EXPECT_EQ(pCountry->GetReferees().GetCount(), pCountry->GetClubCount() / 2);
        for (const CRefereeDatabase* pReferee : pCountry->GetReferees().Items<CRefereeDatabase>()) {
            EXPECT_TRUE(referees.insert(pReferee->GetID()).second) << "referee numbers are unique";
            EXPECT_EQ(H().FindReferee(pReferee->GetID()), pReferee);
        }
        EXPECT_TRUE(pCountry->GetSeasonStartDate().IsValid());
        EXPECT_TRUE(pCountry->GetSeasonEndDate() > pCountry->GetSeasonStartDate());
    }
    // The working files are held in memory until they are flushed.
    ASSERT_TRUE(H().WorkingFiles().Flush());
    for (CDivisionDatabase* pDivision : Divisions()) {
        SCOPED_TRACE(pDivision->GetName());
        const int n = pDivision->GetClubCount();
        // Each pair of clubs meets GetMeetings() times: ten clubs form 10 * 9 / 2 = 45 pairs,
        // which at two meetings gives 90 fixtures.
        EXPECT_EQ(pDivision->m_lstFixtures.GetCount(), n * (n - 1) / 2 * pDivision->GetMeetings());
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
            EXPECT_FALSE(p->IsPlayed());
            EXPECT_NE(H().FindReferee(p->GetRefereeID()), nullptr);
            EXPECT_GE(p->GetDate(), CDate(1999, 8, 1));
        }
        // The history file has its full size from the start, one record for each club and game:
        // ten clubs with 18 games each need 180 records.
        EXPECT_EQ(fs::file_size(pDivision->GetHistoryFileName()),
                  static_cast<uintmax_t>(n * pDivision->m_nGamesPerClub * CDivisionDatabase::HISTORY_RECORD_BYTES));
    }
    EXPECT_EQ(H().GetHistorySlotCount(), 2 * H().Identifiers().GetPlayerCount());
    EXPECT_EQ(static_cast<int64_t>(fs::file_size("temp.phs")),
              CWorkingFiles::GetPlayerHistoryFileBytes(H().GetHistorySlotCount()));
}

// Checks the dates first, day by day, then rebuilds every table from the played fixtures and
// compares it with the rows the clubs hold.
TEST_F(NewGame, PlaysLeagueFixturesOnTheirDatesAndTheTablesAddUp)
{
    int nMatchDays = 0;
    // A hundred days from 1 July end on 9 October, which is what the minimum counts further down
    // rely on.
    for (int nDay = 0; nDay < 100; ++nDay) {
        const CDate before = H().GetGameDate();
        RunDays(1);
        const CDate today = H().GetGameDate();
        // The second constructor argument is an offset in days. An assertion that fails inside
        // RunDays leaves only that helper, so this one in the test body is what stops the loop if
        // the date has not moved.
        ASSERT_EQ(today, CDate(before.GetValue(), 1)) << "each day moves the date by one";
        bool bAnyToday = false;
        for (CDivisionDatabase* pDivision : Divisions())
            for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
                // The equality works both ways: a due fixture left unplayed and a future one
                // played early both fail. Today counts as due because RunDays also plays the match
                // day.
                ASSERT_EQ(p->IsPlayed(), p->GetDate() <= today) << pDivision->GetName() << " fixture "
                                                                 << p->GetFixtureID() << " on day " << nDay;
                bAnyToday |= p->GetDate() == today;
            }
        // The flag adds one at most, so a date on which several divisions play is a single match
        // day.
        nMatchDays += bAnyToday;
    }
    // 1 August to 9 October is ten weeks, about 20 match days at two a week; 14 leaves room for
    // weeks with fewer.
    EXPECT_GE(nMatchDays, 14) << "about two match days a week from August";

    long nGoalsSeen = 0;
    for (CDivisionDatabase* pDivision : Divisions()) {
        SCOPED_TRACE(pDivision->GetName());
        std::map<ID_CLUB, std::array<int, 5>> expected;  // played, won, drawn, lost, goals for
        int nGoalsFor = 0, nGoalsAgainst = 0;
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
            if (!p->IsPlayed())
                continue;
            const int h = p->GetHomeGoals(), a = p->GetAwayGoals();
            // The first use of a club inserts five zeros. Inserting the away club cannot
            // invalidate the reference to the home club, because std::map keeps its elements in
            // place.
            auto& home = expected[p->GetHomeClubID()];
            auto& away = expected[p->GetAwayClubID()];
            ++home[0];
            ++away[0];
            // The conditional picks the counter itself, not a copy, so the increment lands in the
            // array. A 2-1 result raises home[1] and, on the next line, away[3].
            ++(h > a ? home[1] : h == a ? home[2] : home[3]);
            ++(a > h ? away[1] : h == a ? away[2] : away[3]);
            home[4] += h;
            away[4] += a;
            nGoalsSeen += h + a;
        }
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
            const auto& e = expected[pClub->m_wClubId];
            const CLUBLEAGUEROW& home = pClub->m_HomeRow;
            const CLUBLEAGUEROW& away = pClub->m_AwayRow;
            // A club keeps separate rows for home and away matches, and only their sum can be
            // compared with the combined count.
            EXPECT_EQ(home.byPlayed + away.byPlayed, e[0]);
            EXPECT_EQ(home.byWon + away.byWon, e[1]);
            EXPECT_EQ(home.byDrawn + away.byDrawn, e[2]);
            EXPECT_EQ(home.byLost + away.byLost, e[3]);
            EXPECT_EQ(pClub->GetGoalsFor(), e[4]);
            // Three points for a win and one for a draw: five wins and two draws must give 17.
            EXPECT_EQ(pClub->m_byPoints, 3 * e[1] + e[2]);
            EXPECT_GE(e[0], 8) << "every club has played by October";
            nGoalsFor += pClub->GetGoalsFor();
            nGoalsAgainst += pClub->GetGoalsAgainst();
        }
        // Both clubs of a league match belong to the same division, so each goal scored is also
        // one conceded within it and the two totals must agree.
        EXPECT_EQ(nGoalsFor, nGoalsAgainst);
    }
    // Without this, a run in which every match ended 0-0 would satisfy all the goal checks above.
    EXPECT_GT(nGoalsSeen, 0);
}

TEST_F(NewGame, PreStartRunPlaysTheDaysBeforeItsTargetAndTheMarkets)
{
    // Flushed first so that the text read next is the starting history, not whatever had reached
    // the disk so far.
    ASSERT_TRUE(H().WorkingFiles().Flush());
    const std::string historyBefore = ReadFile("temp.phs");
    // One listing that runs out on the way, one free transfer that never does.
    auto* pClub = static_cast<CClubDatabase*>(Divisions().front()->m_lstClubsByID.GetHead()->pData);
    auto* pListed = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetAt(0)->pData);
    auto* pFree = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetAt(1)->pData);
    // Both players get the same ten-day figure, so the different outcomes checked below come from
    // the transfer state and not from the length.
    ASSERT_EQ(H().AddPlayerToListMarket(pListed, 123456, PLAYER_TRANSFER_LISTED, 10), 0);
    ASSERT_EQ(H().AddPlayerToListMarket(pFree, 0, PLAYER_TRANSFER_LEAVING, 10), 0);
    const CDate target(1999, 9, 1);
    H().ProcessDaysToDate(target);
    EXPECT_EQ(H().GetGameDate(), target);

    for (CDivisionDatabase* pDivision : Divisions()) {
        SCOPED_TRACE(pDivision->GetName());
        int nPlayed = 0, nTablePlayed = 0;
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
            // Strictly before the target: the run stops on entering that day and leaves its
            // fixtures unplayed, unlike RunDays, which plays the day it reaches.
            EXPECT_EQ(p->IsPlayed(), p->GetDate() < target) << "fixture " << p->GetFixtureID();
            nPlayed += p->IsPlayed();
        }
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            nTablePlayed += pClub->m_HomeRow.byPlayed + pClub->m_AwayRow.byPlayed;
        EXPECT_GT(nPlayed, 0);
        // Each match adds one to the played count of two clubs, so the tables hold twice the
        // number of played fixtures.
        EXPECT_EQ(nTablePlayed, 2 * nPlayed);
    }
    // Checked in one direction only: a played cup match must lie before the target, but an earlier
    // one still unplayed is not reported here.
    for (CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            EXPECT_TRUE(!p->IsPlayed() || p->GetDate() < target) << pCountry->GetName();
    // The market step ran every day.
    EXPECT_EQ(pListed->m_byTransferState, 0) << "the ten-day listing ran out";
    EXPECT_EQ(pFree->m_byTransferState, PLAYER_TRANSFER_LEAVING);
    // The count goes up once for each day run: 1 July to 1 September makes 62.
    EXPECT_EQ(pFree->m_wDaysListed, target.DaysBetween(CDate(1999, 7, 1)));
    ASSERT_TRUE(H().WorkingFiles().Flush());
    EXPECT_NE(ReadFile("temp.phs"), historyBefore) << "the player history is written";

    // A target already reached runs no day.
    auto countPlayed = [this] {
        int nPlayed = 0;
        for (CDivisionDatabase* pDivision : Divisions())
            for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                nPlayed += p->IsPlayed();
        return nPlayed;
    };
    const int nPlayed = countPlayed();
    // The target lies before the current date; neither the date nor any result may change, so the
    // call cannot turn the world back.
    H().ProcessDaysToDate(CDate(1999, 8, 15));
    EXPECT_EQ(H().GetGameDate(), target);
    EXPECT_EQ(countPlayed(), nPlayed);
}

TEST_F(NewGame, EachDaysLeagueResultsArePostedOnceAndAfterTheFixturesChange)
{
    CDivisionDatabase* pDivision = H().GetDivisionFromID(5);  // ten clubs
    ASSERT_NE(pDivision, nullptr);
    ASSERT_EQ(pDivision->GetClubCount(), 10);
    // Compares each date only with the last one kept, so it gives distinct dates only while the
    // fixture list is sorted by date.
    auto matchDays = [pDivision] {
        std::vector<CDate> dates;
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (dates.empty() || dates.back() != p->GetDate())
                dates.push_back(p->GetDate());
        return dates;
    };
    // Only places the date and posts this one division; no other work of the day is done, so the
    // counts returned belong to it alone.
    auto post = [&](const CDate& date) {
        H().SetGameDate(date);
        return pDivision->PostLeagueResults(date, nullptr);
    };
    std::vector<CDate> dates = matchDays();
    ASSERT_GE(dates.size(), 3u);
    // Ten clubs make five matches. The first match day is skipped on purpose, which leaves an
    // unplayed fixture at the head of the list for the next step.
    EXPECT_EQ(post(dates[1]), 5) << "the first day passed over";
    EXPECT_EQ(post(dates[1]), 0) << "a day's results are posted once";

    // A fixture of the first day, never played, put off to the second and
    // the list sorted again: it is played when that day is posted again.
    auto* pMoved = static_cast<CDivisionFixturesDatabase*>(pDivision->m_lstFixtures.GetHead()->pData);
    ASSERT_FALSE(pMoved->IsPlayed());
    pMoved->SetDate(dates[1]);
    // SetDate alone leaves the fixture at its old place in the list, so the sort has to follow
    // before the day is posted again.
    pDivision->SortFixturesByDate();
    // The day now holds six fixtures, five of them already played, so only the moved one counts.
    EXPECT_EQ(post(dates[1]), 1);
    EXPECT_TRUE(pMoved->IsPlayed());

    // Fixtures made again are walked afresh.
    H().SetGameDate(CDate(1999, 7, 1));
    pDivision->GenerateLeagueFixtures();
    // The old dates describe the replaced list and must be read again. Posting the first day then
    // gives five, although a later day had been posted before, so the new list does not carry on
    // from the old position.
    dates = matchDays();
    EXPECT_EQ(post(dates[0]), 5);
    EXPECT_EQ(post(dates[1]), 5);
}

// A walk from FirstFixtureNodeFrom meets every fixture of that day or later,
// whichever day was posted last and however the list changed since.
TEST_F(NewGame, AWalkFromTheFirstFixtureOfADayMissesNoneOfItsOrLaterDays)
{
    CDivisionDatabase* pDivision = H().GetDivisionFromID(5);
    ASSERT_NE(pDivision, nullptr);
    std::vector<CDate> dates;
    for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (dates.empty() || dates.back() != p->GetDate())
            dates.push_back(p->GetDate());
    ASSERT_GE(dates.size(), 4u);
    // Counts the fixtures before the returned node that are dated on or after the given day.
    // Starting too early is allowed and counts nothing; starting too late, or at null, counts each
    // fixture the walk would lose.
    auto missed = [pDivision](const CDate& from) {
        int nMissed = 0;
        for (LPXLISTNODE pNode = pDivision->m_lstFixtures.GetHead(); pNode != pDivision->FirstFixtureNodeFrom(from);
             pNode = pNode->pNext)
            nMissed += !(static_cast<const CDivisionFixturesDatabase*>(pNode->pData)->GetDate() < from);
        return nMissed;
    };
    auto post = [&](const CDate& date) {
        H().SetGameDate(date);
        pDivision->PostLeagueResults(date, nullptr);
    };
    post(dates[2]);
    // Shows that the walk really skips ahead after a post. If it began at the head each time, the
    // checks for missed fixtures would pass without testing anything.
    EXPECT_NE(pDivision->FirstFixtureNodeFrom(dates[2]), pDivision->m_lstFixtures.GetHead());
    for (const CDate& from : {dates[0], dates[1], dates[2], dates[3]})
        EXPECT_EQ(missed(from), 0) << "from the day posted last, a day before and a day after";

    // The last fixture brought forward to the first day and the list sorted.
    auto* pMoved = static_cast<CDivisionFixturesDatabase*>(pDivision->m_lstFixtures.GetTail()->pData);
    // Moving the tail to the first day shifts the other fixtures along the list, so a position
    // remembered from the earlier post no longer marks the same place.
    pMoved->SetDate(dates[0]);
    pDivision->SortFixturesByDate();
    for (const CDate& from : {dates[0], dates[2]})
        EXPECT_EQ(missed(from), 0) << "after the list changed";
}

TEST_F(NewGame, ScheduledEventsRunOnTheirDaysInTheOrderTheyWereAdded)
{
    LogCapture log;
    CCountryDatabase* pCountry = H().GetCountryFromID(1);
    ASSERT_NE(pCountry, nullptr);
    const CDate today = H().GetGameDate();
    // Notices log their type when they run; two share a date.
    pCountry->AddEvent(EVENT_BLOCKED_PERIOD_END_NOTICE, CDate(today.GetValue(), 3), 1);
    pCountry->AddEvent(EVENT_BLOCKED_PERIOD_START_NOTICE, CDate(today.GetValue(), 2), 1);
    pCountry->AddEvent(EVENT_BLOCKED_PERIOD_END_NOTICE, CDate(today.GetValue(), 2), 1);
    // One dated before today runs with the next day.
    pCountry->AddEvent(EVENT_BLOCKED_PERIOD_START_NOTICE, CDate(today.GetValue(), -5), 1);
    // Copied before any day runs, because events that have run are no longer in the list
    // afterwards. It also holds the country's own events, not just the four added here.
    std::vector<std::pair<uint32_t, int>> scheduled;
    for (const CEventsDatabase* p : pCountry->GetEvents().Items<CEventsDatabase>())
        scheduled.emplace_back(p->GetDate().GetValue(), p->GetType());

    std::vector<int> runTypes;
    std::vector<uint32_t> runDays;
    for (int nDay = 0; nDay < 40; ++nDay) {
        // Only lines logged from here on belong to this day, so each notice is read once and gets
        // the right date.
        const size_t nSeen = log.Lines().size();
        RunDays(1);
        for (size_t i = nSeen; i < log.Lines().size(); ++i) {
            const std::string& line = log.Lines()[i];
            const size_t at = line.find("RunBlockedPeriodNotice] Event ");
            if (at != std::string::npos) {
                // The text searched for is 30 characters long, so the number of the event type
                // starts right after it.
                runTypes.push_back(std::stoi(line.substr(at + 30)));
                runDays.push_back(H().GetGameDate().GetValue());
            }
        }
        for (const CEventsDatabase* p : pCountry->GetEvents().Items<CEventsDatabase>())
            ASSERT_GT(p->GetDate(), H().GetGameDate()) << "an event due today was left";
    }
    // Every notice due by now ran, in list order, on its day (the late one
    // on the first day entered).
    std::vector<int> expectedTypes;
    std::vector<uint32_t> expectedDays;
    for (const auto& [dwDate, nType] : scheduled)
        if ((nType == EVENT_BLOCKED_PERIOD_START_NOTICE || nType == EVENT_BLOCKED_PERIOD_END_NOTICE) &&
            CDate(dwDate) <= H().GetGameDate()) {
            expectedTypes.push_back(nType);
            // A late event is expected on the first day entered: the one dated 26 June runs on 2
            // July, while one dated 3 July keeps its own day.
            expectedDays.push_back(std::max(dwDate, CDate(today.GetValue(), 1).GetValue()));
        }
    EXPECT_EQ(runTypes, expectedTypes);
    EXPECT_EQ(runDays, expectedDays);
    // The two of one date in the order they were added.
    std::vector<int> sameDate;
    for (const auto& [dwDate, nType] : scheduled)
        if (CDate(dwDate) == CDate(today.GetValue(), 2))
            sameDate.push_back(nType);
    EXPECT_EQ(sameDate, (std::vector<int>{EVENT_BLOCKED_PERIOD_START_NOTICE, EVENT_BLOCKED_PERIOD_END_NOTICE}));
    // At least the four notices added above must have run; otherwise two empty lists would compare
    // as equal.
    EXPECT_GE(runTypes.size(), 4u);
}

TEST_F(NewGame, WeekMonthQuarterAndSeasonWorkRunInOrder)
{
    LogCapture log;
    // Gives the index of the first matching line from nFrom on, or -1. Starting at the size of the
    // log before a call keeps out lines from earlier steps.
    auto indexOf = [&log](const std::string& text, size_t nFrom) {
        for (size_t i = nFrom; i < log.Lines().size(); ++i)
            if (log.Lines()[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    CDate date;
    // The nines show that DoNextDay writes the week and season flags on each call, even when the
    // answer is 0. The month flag starts at 0 because the call only sets it and does not clear it.
    uint8_t byWeek = 9, byMonth = 0, bySeason = 9;
    // Monday 1 November 1999: the week before the month, no quarter.
    H().SetGameDate(CDate(1999, 10, 31));
    size_t nFrom = log.Lines().size();
    H().DoNextDay(date, byWeek, byMonth, bySeason, 1);
    EXPECT_EQ(date, CDate(1999, 11, 1));
    EXPECT_EQ(byWeek, 1);
    EXPECT_EQ(byMonth, 1);
    EXPECT_EQ(bySeason, 0);
    const int nWeek = indexOf("ProcessDivisions", nFrom);
    const int nMonth = indexOf("ProcessAwards", nFrom);
    ASSERT_GE(nWeek, 0);
    EXPECT_GT(nMonth, nWeek);
    EXPECT_EQ(indexOf("DoQuarterUpdate", nFrom), -1);

    // Wednesday 1 December: month, then quarter; the caller clears the month flag.
    H().SetGameDate(CDate(1999, 11, 30));
    byMonth = 0;
    nFrom = log.Lines().size();
    H().DoNextDay(date, byWeek, byMonth, bySeason, 1);
    EXPECT_EQ(byWeek, 0);
    EXPECT_EQ(byMonth, 1);
    EXPECT_GT(indexOf("DoQuarterUpdate", nFrom), indexOf("ProcessAwards", nFrom));
    // 2 December starts no month, yet the flag keeps the 1 from the day before.
    H().DoNextDay(date, byWeek, byMonth, bySeason, 1);
    EXPECT_EQ(byMonth, 1) << "left for the caller to clear";

    // The season turns on the anniversary of 5 July 1999, only when allowed.
    H().SetGameDate(CDate(2000, 7, 4));
    // Enters 5 July 2000 with the last argument 0, so neither the season flag nor the season start
    // date changes although the anniversary is reached.
    H().DoNextDay(date, byWeek, byMonth, bySeason, 0);
    EXPECT_EQ(bySeason, 0);
    EXPECT_EQ(H().Calendar().GetSeasonStartDate(), CDate(1999, 7, 5));
    // Put back two days so that the anniversary is entered a second time, now with the turn
    // allowed; the first of the two steps must not turn it yet.
    H().SetGameDate(CDate(2000, 7, 3));
    H().DoNextDay(date, byWeek, byMonth, bySeason, 1);
    EXPECT_EQ(bySeason, 0) << "the day before the anniversary";
    H().DoNextDay(date, byWeek, byMonth, bySeason, 1);
    EXPECT_EQ(date, CDate(2000, 7, 5));
    EXPECT_EQ(bySeason, 1);
    // The turn happens on Wednesday 5 July, but the new season is dated from Monday 3 July, just
    // as 5 July 1999 was a Monday.
    EXPECT_EQ(H().Calendar().GetSeasonStartDate(), CDate(2000, 7, 3));
    H().DoNextDay(date, byWeek, byMonth, bySeason, 1);
    EXPECT_EQ(bySeason, 0);
    EXPECT_EQ(H().GetClubFromID(1)->m_wClubId, 1) << "the club table is rebuilt";
}

TEST_F(NewGame, ContinueStopsOnTheRightDays)
{
    // Mode 0 always stops tomorrow; the stop day's fixtures are left for
    // the match-day screens.
    RunDays(36);
    ASSERT_EQ(H().GetGameDate(), CDate(1999, 8, 6));
    CDate target;
    H().GetContinueDate(target);
    EXPECT_EQ(target, CDate(1999, 8, 7));
    H().SetContinueMode(1);
    H().GetContinueDate(target);
    EXPECT_EQ(target, CDate(1999, 8, 7)) << "no human: tomorrow";
    // Back to mode 0 before the day is run, since the steps below expect a stop after a single
    // day.
    H().SetContinueMode(0);
    // Called without DoMatchDay, unlike in RunDays, so the fixtures of the day reached are still
    // open and can be counted.
    EXPECT_EQ(H().ProcessDay(), 1);
    ASSERT_EQ(H().GetGameDate(), CDate(1999, 8, 7));
    int nToday = 0;
    for (CDivisionDatabase* pDivision : Divisions())
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->GetDate() == H().GetGameDate()) {
                EXPECT_FALSE(p->IsPlayed());
                ++nToday;
            }
    ASSERT_GT(nToday, 0);
    // The cups play on league days too.
    for (const CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            nToday += p->GetDate() == H().GetGameDate();
    for (const CCupFixturesDatabase* p : H().GetCupFixtures().Items<CCupFixturesDatabase>())
        nToday += p->GetDate() == H().GetGameDate();
    // The return value counts every match played that day, so it must equal the sum over the
    // divisions, the countries' cups and the handler's own cup fixtures.
    EXPECT_EQ(H().DoMatchDay(H().GetGameDate()), nToday);
    EXPECT_EQ(H().DoMatchDay(H().GetGameDate()), 0) << "a fixture is played once";

    // A human's stop: his club's next match, or the Sunday when sooner.
    const CClubDatabase* pClub = H().GetClubFromID(1);
    ASSERT_NE(pClub, nullptr);
    struct Case {
        CDate today;
        bool bHasClub;
    };
    // A Monday and a Sunday with a club, then a Tuesday and a Sunday without one. The same club is
    // passed each time, so without the flag its next match must be ignored.
    for (const Case& c : {Case{CDate(1999, 8, 2), true}, Case{CDate(1999, 8, 8), true},
                          Case{CDate(1999, 8, 10), false}, Case{CDate(1999, 8, 15), false}}) {
        H().SetGameDate(c.today);
        CDate next;
        const bool bNext = H().GetNextMatchDate(pClub, c.today, next);
        // Sunday is day 0, so Monday 2 August adds 6 and gives the 8th, while Sunday 8 August adds
        // 7 and gives the 15th rather than the same day.
        const CDate sunday(c.today.GetValue(), 7 - c.today.GetDayOfWeek());
        // The next date is read only when a match was found; otherwise the Sunday alone decides.
        const CDate expected = c.bHasClub && bNext ? std::min(next, sunday) : sunday;
        EXPECT_EQ(H().Calendar().GetContinueStopForClub(pClub, c.bHasClub), expected) << c.today.GetValue();
        // The stop must lie one to seven days ahead, so continuing always moves the date and never
        // passes the coming Sunday.
        EXPECT_GT(expected, c.today);
        EXPECT_LE(expected, CDate(c.today.GetValue(), 7));
    }
}

}  // namespace
