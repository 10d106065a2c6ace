// The division on file and its league table.
#include "../clubs/ClubTestSupport.h"

#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CHistoryEntries.h"

#include <functional>

namespace clubs_test {
namespace {

// Checks a division's saved bytes, its date-sorted fixture list, its league table and its counts
// of games and played match days. Fill builds one known division for the tests of saving and
// loading; they save it, then load the image whole, cut short or damaged, and compare fields,
// refusals or bytes. The table tests start from four clubs, feed scores through
// UpdateLeagueTableForResult and then call SortLeagueTable, since the list keeps its old order
// until that call. The match day tests build their own fixture lists in date order and need no
// club objects, because they count by club id.
class Division : public PeopleWorld {
protected:
    // The club joins the end of the table list, so the order of calls is the table order until the
    // first sort. Fill relies on this: it adds 4, 2, 3, 1, and club 4 is the first one saved.
    static CClubDatabase* AddClub(CDivisionDatabase& division, ID_CLUB id, const char* name)
    {
        auto* club = new CClubDatabase;
        club->m_wClubId = id;
        club->SetName(name);
        club->SetShortName(name);
        division.AppendClub(club);
        return club;
    }

    // A division with four clubs, fixtures out of date order, a transfer and
    // a loan record, an archive record and a play-off.
    static void Fill(CDivisionDatabase& d)
    {
        d.SetName("Premier Circle");
        d.m_byDivisionId = 3;
        d.m_byDivisionNumber = 1;
        d.m_bySeasonWeekday = 6;
        d.m_byMidweekWeekday = 3;
        d.m_byStartMonth = 8;
        d.m_byStartWeek = 2;
        d.m_byEndMonth = 5;
        d.m_byEndWeek = 3;
        d.m_byPromotionZone = 1;
        d.m_byRelegationZone = 3;
        d.m_byMeetingsRule = 0;
        d.m_byGoalValueRule = 1;
        d.m_bySquadNumbers = 1;
        d.m_MatchRules = {0x01020304, 5};
        d.m_SeasonStart = CDate(2001, 8, 11);
        d.m_SeasonEnd = CDate(2002, 5, 18);
        d.m_anFigures[2] = -7;
        d.m_aEleven[4] = {2, 101, 9};
        d.m_nManagerOfPeriod = 9;
        AddClub(d, 4, "Quarry Lane");
        AddClub(d, 2, "Eastholm");
        AddClub(d, 3, "Marlow Vale");
        AddClub(d, 1, "Castlebridge");
        // Fixture 12 on 1 September goes in ahead of fixture 11 on 25 August, so a loaded list
        // headed by 11 proves that loading sorted it.
        d.m_lstFixtures.AddTail(new CDivisionFixturesDatabase(12, CDate(2001, 9, 1), 1, 2, 5, 3, 40));
        d.m_lstFixtures.AddTail(new CDivisionFixturesDatabase(11, CDate(2001, 8, 25), 3, 4, 6, 2, 41));
        auto* transfer = new CTransferHistoryEntry;
        transfer->Set({101, 250000, 2, 3, CDate(2001, 8, 2), 1});
        d.m_lstSeasonTransfers.AddTail(transfer);
        auto* loan = new CLoanHistoryEntry;
        loan->Set({102, {1, 2, 3, 4}, {5, 6}});
        d.m_lstSeasonLoans.AddTail(loan);
        auto* archive = new DIVISIONARCHIVERECORD;
        archive->abyData[0] = 3;
        archive->abyData[388] = 1;
        // The 50 at byte 404 is the key by which GetSeasonArchiveRecord finds this record after
        // loading; asking for 51 must find nothing.
        archive->abyData[404] = 50;
        d.m_lstSeasonArchive.AddTail(archive);
        // With a play-off present the image ends in 19 bytes: one mark byte, two more bytes and
        // two entries of eight bytes. The damage test finds the mark by counting back from the
        // end, so another entry here would move it.
        d.m_pPlayOff = new PLAYOFFRECORD;
        d.m_pPlayOff->byCurrentRound = 1;
        d.m_pPlayOff->Entries = {{3, -1}, {2, 4}};
    }
};

// The sizes and offsets below pin the file layout. A change to the record that shifts a field
// fails here even if Save and Load still agree with each other.
TEST_F(Division, ReadsAndWritesTheSameBytes)
{
    CDivisionDatabase division;
    Fill(division);
    const Bytes image = SaveToBytes(division, &CDivisionDatabase::Save);
    // The terms follow the contents of Fill: two fixtures of 28 bytes, a transfer of 20, a loan of
    // 16, an archive record of 408 and the 19 bytes of the play-off. Anything added to Fill must
    // be added to this sum.
    ASSERT_EQ(image.size(), DIVISION_RECORD_BYTES + 4 * CLUB_RECORD_BYTES + 2 * 28 + 20 + 16 + 408 + 1 + 2 + 16u);
    // A few fields at their offsets.
    EXPECT_EQ(image[228], 4);  // clubs
    EXPECT_EQ(image[184], 2);  // fixtures
    EXPECT_EQ(image[148], 1);  // transfer records
    EXPECT_EQ(image[229], 1);  // archive records
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[187])), "Premier Circle");
    // The year is stored low byte first, with the month and the day in the two bytes after it.
    EXPECT_EQ(image[140] | image[141] << 8, 2001);
    EXPECT_EQ(image[142], 8);
    EXPECT_EQ(image[143], 11);
    EXPECT_EQ(image[DIVISION_RECORD_BYTES + 810], 4);  // the first club in table order

    // The game date must be set before Load, which works out the next match date from it: from 20
    // August the nearest fixture is the one on 25 August.
    m_handler->SetGameDate(CDate(2001, 8, 20));
    ByteStream stream(image);
    CDivisionDatabase again;
    ASSERT_TRUE(again.Load(stream.reader(), nullptr));
    EXPECT_EQ(again.GetClubCount(), 4);
    // Neither count is set by Fill. Four clubs under meetings rule 0 play 3 opponents twice, 6
    // games each, which makes 4 * 6 = 24 appearances.
    EXPECT_EQ(again.m_nGamesPerClub, 6);
    EXPECT_EQ(again.m_nClubAppearances, 24);
    EXPECT_EQ(again.m_NextMatchDate, CDate(2001, 8, 25));
    // Fixtures come back in date order, the id list in id order, the table as saved.
    EXPECT_EQ(static_cast<CDivisionFixturesDatabase*>(again.m_lstFixtures.GetHead()->pData)->GetFixtureID(), 11u);
    EXPECT_EQ(static_cast<CClubDatabase*>(again.m_lstClubsByID.GetHead()->pData)->m_wClubId, 1);
    EXPECT_EQ(static_cast<CClubDatabase*>(again.m_lstClubsByTable.GetHead()->pData)->m_wClubId, 4);
    // Loading must point each club back at the division that now holds it, so the address of the
    // new object is compared.
    EXPECT_EQ(again.GetClubFromID(3)->m_pDivision, &again);
    EXPECT_EQ(again.GetClubFromID(9), nullptr);
    ASSERT_NE(again.GetSeasonArchiveRecord(50), nullptr);
    EXPECT_EQ(again.GetSeasonArchiveRecord(51), nullptr);
    ASSERT_TRUE(again.HasPlayOff());
    EXPECT_EQ(again.m_pPlayOff->Entries[1].nTieGoals, 4);

    // Saved again in fixture date order: the same records, sorted.
    CDivisionDatabase sorted;
    Fill(sorted);
    sorted.SortFixturesByDate();
    // The first image cannot serve for this comparison, as its fixtures are still in the order 12,
    // 11. A second filled division, sorted by date, gives the bytes to expect.
    EXPECT_EQ(SaveToBytes(again, &CDivisionDatabase::Save), SaveToBytes(sorted, &CDivisionDatabase::Save));
}

TEST_F(Division, FixturesSortByDateKeepingTheListOrderOfADay)
{
    // Fixture n + 1 is played on the n-th day given, in September.
    struct Case {
        const char* pszName;
        std::vector<int> days;
        std::vector<uint32_t> order;
    };
    // The day lists differ in how many ascending runs they hold. In the last one, 4, 3, 2, 1, 2,
    // fixtures 3 and 5 share day 2 and must stay in that order, giving 4, 3, 5, 2, 1.
    const Case cases[] = {
        {"in order", {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"one moved later", {1, 9, 2, 3}, {1, 3, 4, 2}},
        {"one moved to an earlier day's", {2, 3, 5, 2}, {1, 4, 2, 3}},
        {"two runs meeting on a day", {3, 5, 3, 4}, {1, 3, 4, 2}},
        {"three runs", {5, 1, 4, 2, 3}, {2, 4, 5, 3, 1}},
        {"many runs", {4, 3, 2, 1, 2}, {4, 3, 5, 2, 1}},
    };
    for (const Case& c : cases) {
        CDivisionDatabase division;
        for (size_t i = 0; i < c.days.size(); ++i)
            division.m_lstFixtures.AddTail(
                new CDivisionFixturesDatabase(static_cast<uint32_t>(i + 1), CDate(2001, 9, c.days[i]), 1, 2, 0, 0, 0));
        division.SortFixturesByDate();
        std::vector<uint32_t> order;
        for (const CDivisionFixturesDatabase* p : division.m_lstFixtures.Items<CDivisionFixturesDatabase>())
            order.push_back(p->GetFixtureID());
        EXPECT_EQ(order, c.order) << c.pszName;
    }
}

// Tries each shorter length from zero bytes up to one byte less than the whole, so a cut inside a
// field, between records or just before the last byte must make Load return false.
TEST_F(Division, EveryCutIsRefused)
{
    CDivisionDatabase division;
    Fill(division);
    const Bytes image = SaveToBytes(division, &CDivisionDatabase::Save);
    for (size_t cut = 0; cut < image.size(); ++cut) {
        const Bytes part(image.begin(), image.begin() + static_cast<long>(cut));
        ByteStream stream(part);
        CDivisionDatabase again;
        EXPECT_FALSE(again.Load(stream.reader(), nullptr)) << "cut at " << cut;
    }
}

TEST_F(Division, DamagedDivisionsAreRefused)
{
    CDivisionDatabase division;
    Fill(division);
    const Bytes good = SaveToBytes(division, &CDivisionDatabase::Save);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Offsets are those of the image Fill produces. The 0xFF goes into the second byte of the
    // fixture count, turning 2 into 65282, and the 0x80 into the top byte of the transfer count,
    // which sets its sign bit.
    const Case cases[] = {
        {"kind 3", 210, 3},
        {"club count beyond the file", 228, 200},
        {"fixture count beyond the file", 185, 0xFF},
        {"season start on 31 February", 142, 2},
        {"weekday 7", 212, 7},
        {"play-off mark 2", good.size() - 19, 2},
        {"negative transfer count", 151, 0x80},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so a refusal is due to that one change and not to
        // damage left by an earlier case.
        Bytes image = good;
        // This case needs two bytes changed. The month alone would give 11 February, a valid date
        // that proves nothing.
        if (c.what == std::string("season start on 31 February"))
            image[143] = 31;
        image.at(c.at) = c.value;
        ByteStream stream(image);
        CDivisionDatabase again;
        EXPECT_FALSE(again.Load(stream.reader(), nullptr)) << c.what;
    }
}

TEST_F(Division, UnsetSeasonDatesComeFromTheWeekdayRules)
{
    CDivisionDatabase division;
    Fill(division);
    // Empty dates make Load work them out from the weekday, week and month fields. Fill leaves
    // weekday 6 with week 2 for the start and week 3 for the end.
    division.m_SeasonStart = CDate();
    division.m_SeasonEnd = CDate();
    division.m_byStartMonth = 0;  // August
    division.m_byEndMonth = 0;    // May
    const Bytes image = SaveToBytes(division, &CDivisionDatabase::Save);
    ByteStream stream(image);
    CDivisionDatabase again;
    ASSERT_TRUE(again.Load(stream.reader(), nullptr));
    // The second Saturday of August 1999 and the third of May 2000.
    EXPECT_EQ(again.m_SeasonStart, CDate(1999, 8, 14));
    EXPECT_EQ(again.m_SeasonEnd, CDate(2000, 5, 20));
}

// Adds four clubs whose ids, 1 to 4, do not follow the alphabet, so a table sorted by name cannot
// be mistaken for one left in the order of adding or of id.
class LeagueTable : public Division {
protected:
    void SetUp() override
    {
        Division::SetUp();
        division.m_byGoalValueRule = 1;
        for (const char* name : {"Wexley", "Ardmore", "Corrin", "Bellfield"})
            clubs.push_back(AddClub(division, static_cast<ID_CLUB>(clubs.size() + 1), name));
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (const CClubDatabase* club : division.m_lstClubsByTable.Items<CClubDatabase>())
            names.push_back(club->GetName());
        return names;
    }
    // Searches the four clubs made in SetUp and returns null for any other name. Result hands the
    // pointer on unchecked, so its names must be spelled as in SetUp.
    CClubDatabase* Club(const char* name) const
    {
        for (CClubDatabase* club : clubs)
            if (std::string(club->GetName()) == name)
                return club;
        return nullptr;
    }
    void Result(const char* home, const char* away, int hg, int ag)
    {
        division.UpdateLeagueTableForResult(Club(home), Club(away), hg, ag);
    }
    CDivisionDatabase division;
    std::vector<CClubDatabase*> clubs;
};

TEST_F(LeagueTable, OrdersByPointsThenGoalValueThenName)
{
    struct Case {
        int goalRule;
        std::vector<std::tuple<const char*, const char*, int, int>> results;
        std::vector<std::string> order;
    };
    // The same three results are sorted under both goal rules. Ardmore, Bellfield and Wexley have
    // one point each, with 4, 4 and 0 goals scored and differences of -2, 0 and 0. Rule 0
    // therefore puts Ardmore second, level with Bellfield and ahead by name, while rule 1 drops it
    // to last.
    const Case cases[] = {
        // Nothing played: by name.
        {1, {}, {"Ardmore", "Bellfield", "Corrin", "Wexley"}},
        // Points first.
        {1, {{"Wexley", "Ardmore", 1, 0}}, {"Wexley", "Bellfield", "Corrin", "Ardmore"}},
        // Level on points: goal difference; -3 ranks below 0 whatever the names.
        {1, {{"Corrin", "Ardmore", 3, 0}}, {"Corrin", "Bellfield", "Wexley", "Ardmore"}},
        // Goals scored: more goals rank higher despite a worse difference...
        {0,
         {{"Ardmore", "Bellfield", 4, 4}, {"Corrin", "Ardmore", 2, 0}, {"Wexley", "Corrin", 0, 0}},
         {"Corrin", "Ardmore", "Bellfield", "Wexley"}},
        // ...which the goal difference rule puts last.
        {1,
         {{"Ardmore", "Bellfield", 4, 4}, {"Corrin", "Ardmore", 2, 0}, {"Wexley", "Corrin", 0, 0}},
         {"Corrin", "Bellfield", "Wexley", "Ardmore"}},
        // Level on points and goal value: by name.
        {1,
         {{"Wexley", "Corrin", 2, 1}, {"Bellfield", "Ardmore", 2, 1}},
         {"Bellfield", "Wexley", "Ardmore", "Corrin"}},
    };
    for (const Case& c : cases) {
        // The clubs are shared by all cases. Points are kept apart from the two rows, so both rows
        // and the points must be cleared or an earlier case's results would count again.
        for (CClubDatabase* club : clubs) {
            club->m_HomeRow = CLUBLEAGUEROW();
            club->m_AwayRow = CLUBLEAGUEROW();
            club->m_byPoints = 0;
        }
        division.m_byGoalValueRule = static_cast<uint8_t>(c.goalRule);
        for (const auto& [home, away, hg, ag] : c.results)
            Result(home, away, hg, ag);
        division.SortLeagueTable(true);
        EXPECT_EQ(Order(), c.order);
    }
}

// A club keeps one row for home games and one for away games but a single points total, so a draw
// must fill the home side's home row and the away side's away row and leave the other two rows at
// zero.
TEST_F(LeagueTable, DrawTouchesOnlyTheSidesPlayed)
{
    Result("Wexley", "Ardmore", 2, 2);
    const CClubDatabase* home = Club("Wexley");
    const CClubDatabase* away = Club("Ardmore");
    EXPECT_EQ(home->m_byPoints, 1);
    EXPECT_EQ(away->m_byPoints, 1);
    EXPECT_EQ(home->m_HomeRow.byDrawn, 1);
    EXPECT_EQ(home->m_HomeRow.byPlayed, 1);
    EXPECT_EQ(home->m_HomeRow.byGoalsFor, 2);
    EXPECT_EQ(home->m_HomeRow.byGoalsAgainst, 2);
    EXPECT_EQ(away->m_AwayRow.byDrawn, 1);
    EXPECT_EQ(away->m_AwayRow.byPlayed, 1);
    EXPECT_EQ(home->m_AwayRow.byPlayed, 0);
    EXPECT_EQ(away->m_HomeRow.byPlayed, 0);
    EXPECT_EQ(home->m_AwayRow.byDrawn, 0);
}

TEST_F(LeagueTable, PositionsMoveBestAndWorst)
{
    // This first sort sets the starting places, from which best and worst are measured. Without it
    // Wexley would have no fourth place on record as its worst.
    division.SortLeagueTable(true);  // Ardmore 1st, Wexley 4th
    EXPECT_EQ(Club("Wexley")->m_byLeaguePosition, 4);
    Result("Wexley", "Ardmore", 3, 0);
    division.SortLeagueTable(true);
    const CClubDatabase* wexley = Club("Wexley");
    const CClubDatabase* ardmore = Club("Ardmore");
    EXPECT_EQ(wexley->m_byLeaguePosition, 1);
    EXPECT_EQ(wexley->m_byBestPosition, 1);
    EXPECT_EQ(wexley->m_byWorstPosition, 4);
    EXPECT_EQ(ardmore->m_byLeaguePosition, 4);
    EXPECT_EQ(ardmore->m_byBestPosition, 1);
    EXPECT_EQ(ardmore->m_byWorstPosition, 4);
    // Without the update the places stay.
    Result("Ardmore", "Wexley", 5, 0);
    // The 5-0 leaves Ardmore at +2 and Wexley at -2 with a win each, so the list order changes,
    // but passing false keeps the stored position at 4.
    division.SortLeagueTable(false);
    EXPECT_EQ(Order().front(), "Ardmore");
    EXPECT_EQ(ardmore->m_byLeaguePosition, 4);
}

TEST_F(LeagueTable, UnknownGoalRuleCountsNothingAndIsLogged)
{
    division.m_byGoalValueRule = 2;
    Result("Wexley", "Ardmore", 3, 0);
    Result("Corrin", "Bellfield", 1, 0);
    division.SortLeagueTable(true);
    // With no goal value the two winners are split by name. Under rule 0 or rule 1 Wexley's 3-0
    // would rank above Corrin's 1-0, so this order shows that goals were left out.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Corrin", "Wexley", "Ardmore", "Bellfield"}));
    EXPECT_TRUE(Logged("Undefined value for m_nGoalDiff in CClubDatabase::GetGoalValue"));
}

TEST_F(LeagueTable, GamesPerClubFollowTheMeetingsRule)
{
    // Rule 7 stands for values outside the known ones and falls back to a single meeting. With
    // three opponents the four rules give 6, 12, 9 and 3 games.
    const std::pair<int, int> rules[] = {{0, 2}, {1, 4}, {2, 3}, {7, 1}};
    for (auto [rule, meetings] : rules) {
        division.m_byMeetingsRule = static_cast<uint8_t>(rule);
        division.UpdateGameCounts();
        EXPECT_EQ(division.m_nGamesPerClub, 3 * meetings) << rule;
    }
    // Sixteen more clubs make twenty: 19 opponents met 4 times is 76 games per club, and 20 * 76
    // is 1520 appearances.
    for (int i = 0; i < 16; ++i)
        AddClub(division, static_cast<ID_CLUB>(10 + i), "Extra");
    division.m_byMeetingsRule = 1;
    division.UpdateGameCounts();
    EXPECT_EQ(division.m_nGamesPerClub, 76);
    EXPECT_EQ(division.m_nClubAppearances, 1520);
    EXPECT_EQ(division.GetLeagueMatchDayCount(), 76);
    // The game counts are not updated again here, so the drop from 76 to 38 comes from
    // GetLeagueMatchDayCount looking at the division's kind.
    division.m_byKind = DIVISION_KIND_BOTTOM_OTHER;
    EXPECT_EQ(division.GetLeagueMatchDayCount(), 38);
}

// Played match days of several clubs from one walk: an unplayed fixture does
// not count, two on one date count once, the walk stops at the first fixture
// after the date or in the play-off, and a club listed twice gets its count
// at both places.
TEST_F(Division, PlayedMatchDaysAreCountedForEveryClubInOneWalk)
{
    CDivisionDatabase division;
    // Setting goals is what marks a fixture as played. Fixtures must be added in date order,
    // because the walk ends at the first one past the date asked for.
    auto add = [&](const CDate& date, ID_CLUB home, ID_CLUB away, bool bPlayed, uint8_t byRound = 0) {
        auto* p = new CDivisionFixturesDatabase(0, date, home, away, 0, byRound, 0);
        if (bPlayed)
            p->SetGoals(1, 0);
        division.m_lstFixtures.AddTail(p);
    };
    add(CDate(2001, 8, 4), 1, 2, true);
    add(CDate(2001, 8, 4), 1, 3, true);   // club 1 again on the same date
    add(CDate(2001, 8, 11), 2, 3, false); // not played
    add(CDate(2001, 8, 11), 4, 1, true);
    add(CDate(2001, 8, 18), 3, 4, true, DIVISION_FIXTURE_PLAYOFF);
    add(CDate(2001, 8, 25), 2, 4, true);  // past the play-off
    // Club 5 has no fixtures and 0 is no club's id here, so both must yield zero without shifting
    // the results of their neighbours. Club 1 stands at both ends to test a repeated id.
    const std::vector<ID_CLUB> clubs = {1, 2, 3, 4, 5, 0, 1};
    // Club 2 gets 1: its game on 4 August counts, the one on 11 August was not played, and the one
    // on 25 August lies behind the play-off. The extra parentheses keep the macro from splitting
    // the braced list at its commas.
    EXPECT_EQ(division.CountPlayedMatchDays(CDate(2001, 12, 1), clubs), (std::vector<int>{2, 1, 1, 1, 0, 0, 2}));
    EXPECT_EQ(division.CountPlayedMatchDays(CDate(2001, 8, 10), clubs), (std::vector<int>{1, 1, 1, 0, 0, 0, 1}));
    // Round brackets matter here: they make seven zeros, where braces would make a list of the two
    // values 7 and 0.
    EXPECT_EQ(division.CountPlayedMatchDays(CDate(2001, 8, 3), clubs), (std::vector<int>(7, 0)));

    // Opponents left out of the list, with identifiers below, between and
    // above the listed ones, are passed over.
    CDivisionDatabase sparse;
    const struct {
        CDate date;
        ID_CLUB home, away;
    } played[] = {{CDate(2001, 8, 4), 10, 20}, {CDate(2001, 8, 11), 25, 30}, {CDate(2001, 8, 18), 20, 40}};
    for (const auto& f : played) {
        auto* p = new CDivisionFixturesDatabase(0, f.date, f.home, f.away, 0, 0, 0);
        p->SetGoals(2, 2);
        sparse.m_lstFixtures.AddTail(p);
    }
    // The ids are asked for in descending order and the counts must come back in that same order:
    // 1 for club 30, then 2 for club 20.
    EXPECT_EQ(sparse.CountPlayedMatchDays(CDate(2001, 12, 1), {30, 20}), (std::vector<int>{1, 2}));
}

// The count goes on from what earlier counts settled: a fixture played late,
// one added after the last, and an earlier date asked in between all count
// as a fresh walk would.
TEST_F(Division, PlayedMatchDaysFollowLatePlayedAndAddedFixtures)
{
    CDivisionDatabase division;
    auto add = [&](const CDate& date, ID_CLUB home, ID_CLUB away, bool bPlayed) {
        auto* p = new CDivisionFixturesDatabase(0, date, home, away, 0, 0, 0);
        if (bPlayed)
            p->SetGoals(1, 1);
        division.m_lstFixtures.AddTail(p);
        return p;
    };
    add(CDate(2001, 8, 4), 1, 2, true);
    CDivisionFixturesDatabase* pLate = add(CDate(2001, 8, 11), 1, 3, false);
    add(CDate(2001, 8, 18), 2, 3, true);
    const std::vector<ID_CLUB> clubs = {1, 2, 3};
    const struct {
        CDate date;
        std::function<void()> before;
        std::vector<int> days;
    } steps[] = {
        {CDate(2001, 8, 20), nullptr, {1, 2, 1}},
        {CDate(2001, 8, 21), [&] { pLate->SetGoals(0, 2); }, {2, 2, 2}},
        {CDate(2001, 8, 26), [&] { add(CDate(2001, 8, 25), 2, 1, true); }, {3, 3, 2}},
        {CDate(2001, 8, 5), nullptr, {1, 1, 0}},
        {CDate(2001, 8, 24), nullptr, {2, 2, 2}},
        {CDate(2001, 8, 26), [&] { add(CDate(2001, 8, 25), 3, 1, false); }, {3, 3, 2}},
    };
    for (const auto& step : steps) {
        // Steps that change nothing hold an empty function, and calling one would throw.
        if (step.before)
            step.before();
        EXPECT_EQ(division.CountPlayedMatchDays(step.date, clubs), step.days) << step.date.GetValue();
    }
}

}  // namespace
}  // namespace clubs_test
