// Whole quick matches: periods, extra time and shoot-outs, two-leg
// decisions, figures that add up, and one seed giving one match.
#include "QuickMatchTestSupport.h"

#include "world/people/CRefereeDatabase.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace quickmatch_test {
namespace {

// A level match under these rules goes on to extra time and then to a shoot-out. With neither
// CUP_RULE_AWAY_GOALS nor CUP_RULE_THIS_LEG set, one match settles the tie.
const ITEMCUPMATCHRULES kCupRules = {CUP_RULE_EXTRA_TIME | CUP_RULE_SHOOT_OUT, 3, 5, 5, CUP_VENUE_HOME};
// There is no CUP_RULE_SHOOT_OUT here, unlike kCupRules, so the golden goal test has to look for
// its result among the seeds and skip matches that end otherwise.
const ITEMCUPMATCHRULES kGoldenGoalRules = {CUP_RULE_EXTRA_TIME | CUP_RULE_GOLDEN_GOAL, 3, 5, 5, CUP_VENUE_HOME};
// The full set for a return leg: away goals count, and a tie still level may go on to extra time
// and a shoot-out.
const ITEMCUPMATCHRULES kSecondLegRules = {CUP_RULE_EXTRA_TIME | CUP_RULE_AWAY_GOALS | CUP_RULE_SHOOT_OUT |
                                               CUP_RULE_THIS_LEG,
                                           3, 5, 5, CUP_VENUE_HOME};
// Differs from kSecondLegRules in lacking extra time and the shoot-out. The two-leg test runs both
// sets through the same loops and tells them apart by address.
const ITEMCUPMATCHRULES kLegNoExtraTime = {CUP_RULE_AWAY_GOALS | CUP_RULE_THIS_LEG, 3, 5, 5, CUP_VENUE_HOME};

using FastMatch = QuickMatchWorld;

// Plays twelve seeded league matches and checks the period marks against the match's own action
// total, which varies from seed to seed. The marks are therefore computed from n and not compared
// with fixed numbers.
TEST_F(FastMatch, HalfAndFullTimeComeAfterTheirActionCounts)
{
    // Gathers the different totals seen. A set drops repeats, so its size at the end tells whether
    // the length of a match varies at all.
    std::set<int> totals;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        plat::srand(seed);
        Match match(m_home.get(), m_away.get());
        m_engine.ProcessMatch(nullptr, &match.block);
        const int n = m_engine.GetActionTotal();
        totals.insert(n);
        ASSERT_GE(n, 200);
        ASSERT_LE(n, 209);
        // Integer division: a total of 200 puts half time at action 101, and 205 puts it at 205 /
        // 2 + 1 = 103.
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_HALF_TIME), n / 2 + 1) << "seed " << seed;
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_FULL_TIME), n) << "seed " << seed;
        // A league match is over at full time, drawn or not.
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_HALF), -1);
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_END), -1);
        // The count ends one above the action that marks full time, as numbering the actions from
        // 0 to n gives: n = 205 makes 206.
        EXPECT_EQ(m_engine.GetActionCount(), n + 1);
        const uint8_t h = match.block.byHomeGoals, a = match.block.byAwayGoals;
        // A league draw has no result code of its own here: 1-1 is stored as MATCHRESULT_HOME,
        // just like a home win. Code that needs to know of a draw must compare the goals.
        EXPECT_EQ(match.block.byResult, a > h ? MATCHRESULT_AWAY : MATCHRESULT_HOME);
    }
    EXPECT_GT(totals.size(), 1u);
}

// Tries seeds until three shoot-outs have been seen, at most 80. Each match is checked by how far
// it went: over at full time, settled in extra time, or settled by the shoot-out.
TEST_F(FastMatch, DrawnCupTieGoesToExtraTimeAndAShootOut)
{
    int nExtraTime = 0, nShootOuts = 0;
    for (unsigned seed = 1; seed <= 80 && nShootOuts < 3; ++seed) {
        plat::srand(seed);
        Match match(m_home.get(), m_away.get(), &kCupRules, MATCHKIND_DOMESTIC_CUP);
        m_engine.ProcessMatch(nullptr, &match.block);
        const int n = m_engine.GetActionTotal();
        const uint8_t h = match.block.byHomeGoals, a = match.block.byAwayGoals;
        // A period that was not reached reads -1, so a negative mark means that this tie was over
        // after normal time.
        if (m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_END) < 0) {
            EXPECT_NE(h, a) << "a level cup tie must not end at full time, seed " << seed;
            EXPECT_EQ(match.block.byResult, h > a ? MATCHRESULT_HOME : MATCHRESULT_AWAY);
            continue;
        }
        ++nExtraTime;
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_FULL_TIME), n);
        // Both divisions round down. With n = 200 the half of extra time falls at 200 + 33 + 1 =
        // 234 and its end at 200 + 66 + 1 = 267.
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_HALF), n + n / 6 + 1) << "seed " << seed;
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_END), n + n / 3 + 1) << "seed " << seed;
        // A tie won in extra time gets the same plain home or away result as one won in normal
        // time; the period marks are what tell them apart.
        if (h != a) {
            EXPECT_FALSE(m_engine.WentToShootOut());
            EXPECT_EQ(match.block.byResult, h > a ? MATCHRESULT_HOME : MATCHRESULT_AWAY);
            continue;
        }
        ++nShootOuts;
        // The match goals are still level here, as the shoot-out is scored in abyShootOutGoals,
        // home side first. The winner can be read from there or from byResult, and the two must
        // agree.
        ASSERT_TRUE(m_engine.WentToShootOut());
        const uint8_t* goals = match.header.Result.abyShootOutGoals;
        if (match.block.byResult == MATCHRESULT_HOME_SHOOT_OUT)
            EXPECT_GT(goals[0], goals[1]);
        else if (match.block.byResult == MATCHRESULT_AWAY_SHOOT_OUT)
            EXPECT_GT(goals[1], goals[0]);
        else
            ADD_FAILURE() << "shoot-out without a shoot-out result: " << int(match.block.byResult);
        // The result is held twice, in the block and in the match header, and both copies must say
        // the same.
        EXPECT_EQ(match.header.Result.byResult, match.block.byResult);
    }
    // Without these two checks the test would pass if no seed ever gave a draw, since the checks
    // in the loop would not have run.
    EXPECT_GT(nExtraTime, 0);
    EXPECT_GT(nShootOuts, 0);
}

// Stops at the second golden goal or after 120 seeds. Matches decided in any other way are passed
// over, so the final count must show that at least one was found.
TEST_F(FastMatch, GoldenGoalEndsExtraTimeAtOnce)
{
    int nGolden = 0;
    for (unsigned seed = 1; seed <= 120 && nGolden < 2; ++seed) {
        plat::srand(seed);
        Match match(m_home.get(), m_away.get(), &kGoldenGoalRules, MATCHKIND_DOMESTIC_CUP);
        m_engine.ProcessMatch(nullptr, &match.block);
        const uint8_t r = match.block.byResult;
        if (r != MATCHRESULT_HOME_GOLDEN_GOAL && r != MATCHRESULT_AWAY_GOLDEN_GOAL)
            continue;
        ++nGolden;
        const int n = m_engine.GetActionTotal();
        // Extra time was under way but broken off, so its end is never marked. A mark of -1 for
        // the end thus does not prove that no extra time was played.
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_END), -1);
        // An upper limit alone, since the goal may fall at any point of extra time: with n = 200,
        // at most 267 actions.
        EXPECT_LE(m_engine.GetActionCount(), n + n / 3 + 1);
        // The goal falls while the score is level and nothing is played after it, so the margin is
        // exactly one.
        EXPECT_EQ(std::abs(match.block.byHomeGoals - match.block.byAwayGoals), 1);
        EXPECT_EQ(r == MATCHRESULT_HOME_GOLDEN_GOAL, match.block.byHomeGoals > match.block.byAwayGoals);
    }
    EXPECT_GT(nGolden, 0);
}

// Covers a clear win on the total, a tie settled on away goals, a tie level on everything, and a
// first leg. The block carries the first leg in and the second leg out through the same fields, so
// they must be filled before ProcessMatch and read as the new match afterwards.
TEST_F(FastMatch, TwoLegTiesAreDecidedOnTheTotalAndAwayGoals)
{
    // This match's home club won the first leg away 9-0: through on the total.
    {
        plat::srand(3);
        Match match(m_home.get(), m_away.get(), &kSecondLegRules, MATCHKIND_DOMESTIC_CUP);
        // The clubs change ends between the legs, so byHomeGoals on entry belongs to the club that
        // is away in this match.
        match.block.byHomeGoals = 0;  // the first leg's home club (this match's away club)
        match.block.byAwayGoals = 9;
        // On entry byResult holds the state of the tie, and on return the result. This value makes
        // ProcessMatch take the goals above as a first leg.
        match.block.byResult = MATCHLEG_SECOND_PLAYED;
        m_engine.ProcessMatch(nullptr, &match.block);
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_HALF), -1);
        // On the total the home club has 9 plus its goals now, the away club 0 plus its own: a 1-3
        // defeat still gives 10 to 3. The condition leaves out a defeat by nine or more, which
        // would not put the home club through.
        if (match.block.byAwayGoals < match.block.byHomeGoals + 9) {
            EXPECT_EQ(match.block.byResult, MATCHRESULT_HOME_TWO_LEGS);
        }
    }
    // After 1-1 away, a goalless second leg sends this match's home club
    // through on away goals, whether or not extra time is allowed.
    for (const ITEMCUPMATCHRULES* rules : {&kSecondLegRules, &kLegNoExtraTime}) {
        // The score cannot be set, so seeds are tried until a goalless match turns up.
        bool bSeen = false;
        for (unsigned seed = 1; seed <= 300 && !bSeen; ++seed) {
            plat::srand(seed);
            Match match(m_home.get(), m_away.get(), rules, MATCHKIND_DOMESTIC_CUP);
            match.block.byHomeGoals = 1;
            match.block.byAwayGoals = 1;
            match.block.byResult = MATCHLEG_SECOND_PLAYED;
            m_engine.ProcessMatch(nullptr, &match.block);
            // These are now the goals of the second leg. At 0-0 the total stands at 1-1, and the
            // one goal of this match's home club was scored away.
            if (match.block.byHomeGoals != 0 || match.block.byAwayGoals != 0)
                continue;
            bSeen = true;
            EXPECT_EQ(match.block.byResult, MATCHRESULT_HOME_AWAY_GOALS);
            EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_HALF), -1);
        }
        // Fails if none of the 300 seeds ended goalless, as the checks above would then never have
        // been made.
        EXPECT_TRUE(bSeen);
    }
    // The same tie level on everything: extra time only under rules that allow it.
    for (const ITEMCUPMATCHRULES* rules : {&kSecondLegRules, &kLegNoExtraTime}) {
        // Level on everything takes a second 1-1: 2-2 on the total with one away goal for each
        // club.
        bool bSeen = false;
        for (unsigned seed = 1; seed <= 400 && !bSeen; ++seed) {
            plat::srand(seed);
            Match match(m_home.get(), m_away.get(), rules, MATCHKIND_DOMESTIC_CUP);
            match.block.byHomeGoals = 1;
            match.block.byAwayGoals = 1;
            match.block.byResult = MATCHLEG_SECOND_PLAYED;
            m_engine.ProcessMatch(nullptr, &match.block);
            const bool bExtraTime = m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_HALF) >= 0;
            // With neither extra time nor a shoot-out in the rules nothing is left to part the
            // clubs, and the result stays at MATCHRESULT_HOME, as for a league draw.
            if (rules == &kLegNoExtraTime) {
                EXPECT_FALSE(bExtraTime);
                if (match.block.byHomeGoals == 1 && match.block.byAwayGoals == 1) {
                    bSeen = true;
                    EXPECT_EQ(match.block.byResult, MATCHRESULT_HOME);
                }
            } else if (bExtraTime) {
                // Under kSecondLegRules it is enough that one of the seeds leads to extra time;
                // how that match ends is not looked at.
                bSeen = true;
            }
        }
        EXPECT_TRUE(bSeen);
    }
    // A first leg plays no extra time, however level.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        plat::srand(seed);
        Match match(m_home.get(), m_away.get(), &kSecondLegRules, MATCHKIND_DOMESTIC_CUP);
        // The rules still allow extra time, so what holds it back is the leg state set here.
        match.block.byResult = MATCHLEG_SINGLE;
        m_engine.ProcessMatch(nullptr, &match.block);
        EXPECT_EQ(m_engine.GetPeriodAction(QUICKPERIOD_EXTRA_TIME_HALF), -1);
    }
}

// Plays thirty league matches under one referee and holds the different records of each against
// one another: event lists, side statistics, player ratings, match header and, at the end, the
// referee's totals.
TEST_F(FastMatch, FiguresAddUpAndRatingsLieIn40To100)
{
    // One referee serves for the whole run, so his figures can be compared with the sums kept
    // beside him. The unique_ptr owns him; the engine is handed the plain pointer.
    auto* referee = new CRefereeDatabase;
    std::unique_ptr<CRefereeDatabase> owner(referee);
    int nBookings = 0, nSendingsOff = 0, nGoals = 0, nMatches = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        plat::srand(seed * 7919);
        Match match(m_home.get(), m_away.get());
        m_engine.ProcessMatch(referee, &match.block);
        ++nMatches;
        // Fetched anew for every match, as the engine's sides are those of the match it played
        // last.
        const CClub* sides[2] = {m_engine.GetHomeSide(), m_engine.GetAwaySide()};
        const CXList* events[2] = {&match.homeEvents, &match.awayEvents};
        const int goals[2] = {match.block.byHomeGoals, match.block.byAwayGoals};
        EXPECT_EQ(match.header.byHomeGoals, goals[0]);
        EXPECT_EQ(match.header.byAwayGoals, goals[1]);
        for (int s = 0; s < 2; ++s) {
            const CClub* side = sides[s];
            const int32_t* st = side->m_anStatistics;
            // Goals: the side's own goal and penalty events, the other side's own goals.
            const int nFromEvents = Match::Count(*events[s], MATCHEVENT_GOAL) +
                                    Match::Count(*events[s], MATCHEVENT_PENALTY_SCORED) +
                                    Match::Count(*events[1 - s], MATCHEVENT_OWN_GOAL);
            // An own goal stands in the list of the side that conceded it. Two goals and a penalty
            // in the home list and one own goal in the away list make 3 + 1 = 4 for the home side.
            EXPECT_EQ(nFromEvents, goals[s]) << "seed " << seed << " side " << s;
            EXPECT_EQ(st[QUICKSTAT_GOALS], goals[s]);
            EXPECT_EQ(Match::Count(*events[s], MATCHEVENT_BOOKED), st[QUICKSTAT_BOOKINGS]);
            EXPECT_EQ(Match::Count(*events[s], MATCHEVENT_SENT_OFF), st[QUICKSTAT_SENDINGS_OFF]);
            EXPECT_EQ(Match::Count(*events[s], MATCHEVENT_SUBSTITUTED_ON), side->m_nSubstitutionsMade);
            EXPECT_LE(side->m_nSubstitutionsMade, side->GetSubstitutionsAllowed());
            EXPECT_LE(st[QUICKSTAT_SHOTS_ON_TARGET], st[QUICKSTAT_SHOTS]);
            // Own goals by the opponent raise the score without a shot by this side, so they come
            // off first: 3 goals with 1 own goal among them call for at least 2 shots on target.
            EXPECT_LE(st[QUICKSTAT_GOALS] - side->m_abyStatistics[QUICKBYTE_OWN_GOALS_FOR],
                      st[QUICKSTAT_SHOTS_ON_TARGET]);
            // A keeper can save only what the other side put on target, hence the limit from the
            // opponent's statistics.
            EXPECT_LE(st[QUICKSTAT_SAVES], side->m_pOpponent->m_anStatistics[QUICKSTAT_SHOTS_ON_TARGET]);
            EXPECT_LE(st[QUICKSTAT_PASSES_COMPLETED], st[QUICKSTAT_PASSES]);
            nBookings += st[QUICKSTAT_BOOKINGS];
            nSendingsOff += st[QUICKSTAT_SENDINGS_OFF];
            nGoals += goals[s];
            int nPlayed = 0;
            for (int i = 0; i < side->GetSquadSize(); ++i) {
                const CQuickPlayer* player = side->m_apPlayers[i];
                // m_nEntry is the player's place in m_aEntries, where the first
                // QUICKMATCH_STARTERS places are the starting eleven. The rating must be looked up
                // by it and not by the loop index i.
                const bool played = player->m_nEntry < QUICKMATCH_STARTERS || player->m_byCameOn;
                const int rating = side->m_aEntries[player->m_nEntry].byRating;
                if (played) {
                    ++nPlayed;
                    EXPECT_GE(rating, 40);
                    EXPECT_LE(rating, 100);
                    // He played by the tables his skills build, a substitute
                    // too (his are built as he comes on).
                    CQuickPlayer rebuilt = *player;
                    // Rebuilding is done on a copy, so the player the engine used keeps the tables
                    // he played with and the two sets can be compared bound by bound.
                    rebuilt.BuildTables();
                    for (int t = 0; t < QUICKTABLE_COUNT; ++t) {
                        EXPECT_EQ(player->m_aTables[t].nCount, rebuilt.m_aTables[t].nCount);
                        for (int b = 0; b < 6; ++b)
                            EXPECT_EQ(player->m_aTables[t].anBounds[b], rebuilt.m_aTables[t].anBounds[b])
                                << "seed " << seed << " entry " << player->m_nEntry << " table " << t;
                    }
                } else {
                    // Zero lies outside the range of 40 to 100, so it marks a man who never came
                    // on.
                    EXPECT_EQ(rating, 0);
                }
                // A second booking sends a player off.
                if (player->m_nBookings >= 2) {
                    // Checked in one direction only: a player may be sent off with fewer than two
                    // bookings.
                    EXPECT_TRUE(player->m_bySentOff);
                }
            }
            // A man sent off or taken off still counts as having played, so with 3 substitutions
            // the number is 14 whatever the cards.
            EXPECT_EQ(nPlayed, 11 + side->m_nSubstitutionsMade);
        }
        // Touches: one per action, shared by the two sides.
        EXPECT_EQ(sides[0]->m_nPossessionTotal + sides[1]->m_nPossessionTotal, m_engine.GetActionCount());
        EXPECT_LE(match.header.Result.byHomePossession, 100);
        EXPECT_LE(match.header.Result.byWinnerPercentage, 100);
        // Man of the match: a best-rated player, the away side winning a tie.
        const MATCHPLAYERENTRY* home = sides[0]->GetBestRatedEntry();
        const MATCHPLAYERENTRY* away = sides[1]->GetBestRatedEntry();
        ASSERT_TRUE(home && away);
        // The comparison is >=, so with the best men of both sides on 82 the award goes to the
        // away player.
        EXPECT_EQ(match.header.Result.idManOfTheMatch,
                  away->byRating >= home->byRating ? away->idPlayer : home->idPlayer);
        const uint8_t* ref = match.header.Result.abyRefereeStatistics;
        // The first of the referee's figures in the header counts the bookings of both sides
        // together.
        EXPECT_EQ(ref[0], sides[0]->m_anStatistics[QUICKSTAT_BOOKINGS] + sides[1]->m_anStatistics[QUICKSTAT_BOOKINGS]);
    }
    EXPECT_GT(nGoals, nMatches);  // about two or more a match
    EXPECT_GT(nBookings, 0);
    // His totals must equal the sums over all thirty matches. This relies on a new referee
    // starting from zero and on every match having been given to him.
    EXPECT_EQ(referee->GetStatistics(0).byMatches, nMatches);
    EXPECT_EQ(referee->GetStatistics(0).wBookings, nBookings);
    EXPECT_EQ(referee->GetStatistics(0).bySendingsOff, nSendingsOff);
}

// Plays one match of each cup kind and compares the home players' records before and after. Every
// figure must rise by just what the engine's own player object says, and the other cup's starts
// must stay as they were.
TEST_F(FastMatch, MatchesAreBookedInThePlayersRecords)
{
    // Each cup's matches go into its own block of the record.
    for (const int nKind : {MATCHKIND_DOMESTIC_CUP, MATCHKIND_EUROPEAN_CUP}) {
        SCOPED_TRACE(nKind);
        // Starts, substitute appearances, field 4, bookings and man of the match awards, in that
        // order; was[0] to was[4] below rely on it. It is taken afresh for each kind, as the first
        // match has already changed the records.
        std::map<const CPlayerDatabase*, std::array<int, 5>> before;
        for (const CPlayerDatabase* record : m_home->m_lstPlayers.Items<CPlayerDatabase>())
            before[record] = {record->GetMatchInformationField(nKind, MATCH_INFORMATION_STARTS),
                              record->GetMatchInformationField(nKind, MATCH_INFORMATION_SUBSTITUTE),
                              record->GetMatchInformationField(nKind, 4),
                              record->GetMatchInformationField(nKind, MATCH_INFORMATION_BOOKINGS),
                              record->GetMatchInformationField(nKind, MATCH_INFORMATION_MAN_OF_THE_MATCH)};
        // The cup not being played. A start booked under the wrong kind would show up as a change
        // in its count.
        const int nOther = nKind == MATCHKIND_DOMESTIC_CUP ? MATCHKIND_EUROPEAN_CUP : MATCHKIND_DOMESTIC_CUP;
        std::map<const CPlayerDatabase*, int> otherStarts;
        for (const CPlayerDatabase* record : m_home->m_lstPlayers.Items<CPlayerDatabase>())
            otherStarts[record] = record->GetMatchInformationField(nOther, MATCH_INFORMATION_STARTS);
        plat::srand(99);
        Match match(m_home.get(), m_away.get(), &kCupRules, nKind);
        m_engine.ProcessMatch(nullptr, &match.block);
        const CClub* side = m_engine.GetHomeSide();
        int nMotm = 0;
        for (int i = 0; i < side->GetSquadSize(); ++i) {
            const CQuickPlayer* player = side->m_apPlayers[i];
            const CPlayerDatabase* record = player->m_pPlayer;
            ASSERT_NE(record, nullptr);
            // Looked up with at(), so a player in the side who was not on the club's list
            // beforehand stops the test instead of being compared with zeros.
            const std::array<int, 5>& was = before.at(record);
            const bool started = player->m_nEntry < QUICKMATCH_STARTERS;
            EXPECT_EQ(record->GetMatchInformationField(nKind, MATCH_INFORMATION_STARTS), was[0] + (started ? 1 : 0));
            EXPECT_EQ(record->GetMatchInformationField(nOther, MATCH_INFORMATION_STARTS), otherStarts.at(record));
            EXPECT_EQ(record->GetMatchInformationField(nKind, MATCH_INFORMATION_SUBSTITUTE),
                      was[1] + (player->m_byCameOn ? 1 : 0));
            // Field 4 is the one that grows by the player's goals in this match.
            EXPECT_EQ(record->GetMatchInformationField(nKind, 4), was[2] + player->m_nGoals);
            EXPECT_EQ(record->GetMatchInformationField(nKind, MATCH_INFORMATION_BOOKINGS),
                      was[3] + player->m_nBookings);
            // The record takes the match rating of those who played. For the others nothing is
            // checked, as their entry holds no rating from this match.
            if (started || player->m_byCameOn) {
                EXPECT_EQ(record->m_byMatchByte, side->m_aEntries[player->m_nEntry].byRating);
            }
            nMotm += record->GetMatchInformationField(nKind, MATCH_INFORMATION_MAN_OF_THE_MATCH) - was[4];
            // Whatever the match did to his morale, it must stay between 1000 and 10000.
            const int morale = record->m_awAttributes[PLAYER_ATTRIBUTE_MORALE];
            EXPECT_GE(morale, 1000);
            EXPECT_LE(morale, 10000);
        }
        // The home players' ids lie from 1000 to 1999, so the id alone tells which side the award
        // went to. The records of the home side must then show one award more, or none.
        const bool homeMotm =
            match.header.Result.idManOfTheMatch >= 1000 && match.header.Result.idManOfTheMatch < 2000;
        EXPECT_EQ(nMotm, homeMotm ? 1 : 0);
    }
}

TEST_F(FastMatch, OneSeedGivesOneMatchAndTheGeneratorIsNeverReseeded)
{
    using Summary = std::tuple<int, int, int, std::vector<uint32_t>, unsigned>;
    // The clubs are built anew each time, because a match writes to its players' records and a
    // second run would start from changed men. Seeding comes after MakeClubs, so building the
    // clubs cannot shift the sequence the match draws from.
    auto play = [this](unsigned seed) {
        MakeClubs();
        plat::srand(seed);
        Match match(m_home.get(), m_away.get());
        m_engine.ProcessMatch(nullptr, &match.block);
        // Packs an event into one number: the player's id from bit 16 up, the kind in bits 8 to
        // 15, the minute in the low byte. Player 1005, kind 2, minute 37 gives 65863680 + 512 + 37
        // = 65864229.
        std::vector<uint32_t> events;
        for (const CXList* list : {&match.homeEvents, &match.awayEvents})
            for (const MATCHEVENT* e : list->Items<MATCHEVENT>())
                events.push_back(e->idPlayer << 16 | e->byKind << 8 | e->byMinute);
        // Ratings go into the same list, so two matches with equal events but different
        // performances still count as different.
        for (const CClub* side : {m_engine.GetHomeSide(), m_engine.GetAwaySide()})
            for (int i = 0; i < side->GetSquadSize(); ++i)
                events.push_back(side->m_aEntries[i].byRating);
        // The generator's end state is part of the summary: two runs agree only if they also left
        // the sequence at the same point.
        return Summary{match.block.byHomeGoals, match.block.byAwayGoals, m_engine.GetActionTotal(), events,
                       plat::randState()};
    };
    const Summary first = play(2024);
    EXPECT_EQ(play(2024), first);
    EXPECT_NE(play(2025), first);

    // Two matches in a row go on with one sequence: the second is not the first again.
    MakeClubs();
    // Seeded once, for the first of the two matches. If the engine set the seed itself, the second
    // would not simply carry on from where the first stopped.
    plat::srand(2024);
    Match one(m_home.get(), m_away.get());
    m_engine.ProcessMatch(nullptr, &one.block);
    const unsigned after = plat::randState();
    // Element 4 of the summary is the generator's state after the match, so this run used the
    // sequence exactly as the first play(2024) did.
    EXPECT_EQ(after, std::get<4>(first));
    Match two(m_home.get(), m_away.get());
    m_engine.ProcessMatch(nullptr, &two.block);
    EXPECT_NE(plat::randState(), after);
    // The home side's events are enough here, since one difference in them shows that the second
    // match is not the first again.
    auto events = [](const Match& m) {
        std::vector<uint32_t> v;
        for (const MATCHEVENT* e : m.homeEvents.Items<MATCHEVENT>())
            v.push_back(e->idPlayer << 16 | e->byKind << 8 | e->byMinute);
        return v;
    };
    EXPECT_NE(events(two), events(one));
}

TEST_F(FastMatch, HomeSideWinsMoreOftenThanTheAwaySide)
{
    // Two squads drawn from one seed at one level: only the ground differs.
    m_home = MakeClub(1, 20, 1000, 60, 21);
    m_away = MakeClub(2, 20, 2000, 60, 21);
    int anResults[3] = {};  // home wins, draws, away wins
    for (unsigned seed = 1; seed <= 400; ++seed) {
        plat::srand(seed);
        // Club 1 is at home for odd seeds and club 2 for even ones, 200 matches each, so any
        // difference left between the squads falls on both sides of the count.
        const bool bFirstAtHome = seed % 2 != 0;
        Match match(bFirstAtHome ? m_home.get() : m_away.get(), bFirstAtHome ? m_away.get() : m_home.get());
        m_engine.ProcessMatch(nullptr, &match.block);
        const int h = match.block.byHomeGoals, a = match.block.byAwayGoals;
        // Sorted by ground and not by club: 2-1 goes to the first counter, 1-1 to the second, 0-1
        // to the third.
        ++anResults[h > a ? 0 : h == a ? 1 : 2];
    }
    // Home wins must be more than a quarter above away wins, in whole numbers: 100 away wins call
    // for at least 126 home wins.
    EXPECT_GT(anResults[0], anResults[2] * 5 / 4) << anResults[0] << " home wins, " << anResults[2] << " away wins";
    EXPECT_GT(anResults[1], 0);
}

TEST_F(FastMatch, InjuriesAMatchHardlyHangOnTheSquadsFitness)
{
    // A bad tackle once hurt a man only once his condition had fallen under
    // a quarter of his fitness: the half-time cap at his fitness brought an
    // unfit side there and hardly ever a fit one, so a world's injuries
    // followed its players' fitness over the seasons.
    const auto injuriesAMatch = [this](int nFitness) {
        // Both fitness levels are run over the same 300 seeds, so the level set below is what
        // differs between the two averages.
        constexpr int kMatches = 300;
        int nInjuries = 0;
        for (unsigned seed = 1; seed <= kMatches; ++seed) {
            for (CClubDatabase* pClub : {m_home.get(), m_away.get()})
                for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
                    // Set again before every match, not once before the loop. Otherwise fitness
                    // changes, injuries and bans from one match would carry into the next and blur
                    // the level being measured.
                    pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] = static_cast<uint16_t>(nFitness);
                    pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_INJURYPRONE] = 3500;
                    pPlayer->m_dwFlags = 0;
                    pPlayer->m_byInjuryType = 0;
                    pPlayer->m_wInjuryDays = 0;
                    pPlayer->m_bySuspensionFlags = 0;
                    pPlayer->m_byDomesticBanMatches = 0;
                }
            plat::srand(seed);
            Match match(m_home.get(), m_away.get());
            m_engine.ProcessMatch(nullptr, &match.block);
            nInjuries +=
                Match::Count(match.homeEvents, MATCHEVENT_INJURED) + Match::Count(match.awayEvents, MATCHEVENT_INJURED);
        }
        // Injuries of both sides together per match: 90 in 300 matches give 0.3.
        return static_cast<double>(nInjuries) / kMatches;
    };
    const double fUnfit = injuriesAMatch(4500);
    const double fFit = injuriesAMatch(9000);
    // Football sees some 0.3-0.6 men hurt a match.
    for (const double f : {fUnfit, fFit}) {
        EXPECT_GT(f, 0.15) << "unfit " << fUnfit << ", fit " << fFit;
        EXPECT_LT(f, 0.9) << "unfit " << fUnfit << ", fit " << fFit;
    }
    // Half the fitness may raise the injuries, but to less than double: with 0.3 a match for fit
    // sides, unfit ones must stay under 0.6.
    EXPECT_LT(fUnfit, 2.0 * fFit) << "unfit " << fUnfit << ", fit " << fFit;
}

// Every man of both clubs fit and free to play again: a long run of matches
// would otherwise thin the squads by injury and suspension.
void ClearAbsences(std::initializer_list<CClubDatabase*> clubs)
{
    // Resets the absence fields alone. Anything else a match leaves in the records, such as morale
    // and appearances, carries on into the next match.
    for (CClubDatabase* pClub : clubs)
        for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
            pPlayer->m_dwFlags = 0;
            pPlayer->m_byInjuryType = 0;
            pPlayer->m_wInjuryDays = 0;
            pPlayer->m_bySuspensionFlags = 0;
            pPlayer->m_byDomesticBanMatches = 0;
        }
}

TEST_F(FastMatch, SidesOfEveryStandardAreBookedAboutAlike)
{
    // Football books its top divisions about as often as its lower ones;
    // here skilful sides once saw three-quarters of the poor sides' cards.
    const auto bookingsAMatch = [this](int nLevel) {
        // The sides of the last match still point at players of the old clubs, so they are
        // released before the clubs are replaced.
        m_engine.ReleaseSides();
        // The squad seeds 31 and 32 are the same on every call, so the two runs differ in the
        // level passed in and not in the draw of the squads.
        m_home = MakeClub(1, 20, 1000, nLevel, 31);
        m_away = MakeClub(2, 20, 2000, nLevel, 32);
        constexpr int kMatches = 300;
        int nBookings = 0;
        for (unsigned seed = 1; seed <= kMatches; ++seed) {
            ClearAbsences({m_home.get(), m_away.get()});
            plat::srand(seed);
            Match match(m_home.get(), m_away.get());
            m_engine.ProcessMatch(nullptr, &match.block);
            nBookings +=
                Match::Count(match.homeEvents, MATCHEVENT_BOOKED) + Match::Count(match.awayEvents, MATCHEVENT_BOOKED);
        }
        return static_cast<double>(nBookings) / kMatches;
    };
    const double fSkilful = bookingsAMatch(65);
    const double fPoor = bookingsAMatch(45);
    for (const double f : {fSkilful, fPoor}) {
        EXPECT_GT(f, 2.5) << "skilful " << fSkilful << ", poor " << fPoor;
        EXPECT_LT(f, 6.0) << "skilful " << fSkilful << ", poor " << fPoor;
    }
    // Bounded from one side, as fewer cards for skilful sides is what is being guarded against: at
    // 4.0 bookings a match for poor sides, skilful ones need more than 3.2.
    EXPECT_GT(fSkilful, 0.8 * fPoor) << "skilful " << fSkilful << ", poor " << fPoor;
}

TEST_F(FastMatch, PoorSidesScoreAboutAsFreelyAsMiddlingOnes)
{
    // Football's lower leagues score about as often as its upper ones: a
    // poor forward meets keepers and defenders as poor as he is. Here two
    // poor squads once scored a sixth fewer goals than two middling ones,
    // with goalless draws nearly twice as often.
    struct FIGURES {
        // Goals of both sides together per match; fGoalless is the share of matches that ended
        // 0-0, from 0 to 1.
        double fGoals;
        double fGoalless;
    };
    const auto play = [this](int nLevel) {
        m_engine.ReleaseSides();
        m_home = MakeClub(1, 20, 1000, nLevel, 51);
        m_away = MakeClub(2, 20, 2000, nLevel, 52);
        constexpr int kMatches = 1000;
        int nGoals = 0, nGoalless = 0;
        for (unsigned seed = 1; seed <= kMatches; ++seed) {
            ClearAbsences({m_home.get(), m_away.get()});
            plat::srand(seed);
            Match match(m_home.get(), m_away.get());
            m_engine.ProcessMatch(nullptr, &match.block);
            const int n = match.block.byHomeGoals + match.block.byAwayGoals;
            nGoals += n;
            // The comparison adds 1 for a goalless match and 0 for any other.
            nGoalless += n == 0;
        }
        return FIGURES{static_cast<double>(nGoals) / kMatches, static_cast<double>(nGoalless) / kMatches};
    };
    const FIGURES poor = play(25);
    const FIGURES middling = play(50);
    // The poor sides may fall short by less than a tenth: with 2.8 goals a match at level 50,
    // level 25 must give more than 2.52.
    EXPECT_GT(poor.fGoals, 0.9 * middling.fGoals) << "poor " << poor.fGoals << ", middling " << middling.fGoals;
    // A fixed limit, not one set against the middling sides: fewer than 100 goalless matches in
    // the 1000.
    EXPECT_LT(poor.fGoalless, 0.1) << "middling " << middling.fGoalless;
}

TEST_F(FastMatch, AWeakerSideLevelLateOnSettlesForTheDraw)
{
    // The away side the weaker: of the goals that break a level score, it
    // takes a smaller share in the last half hour than before it.
    m_engine.ReleaseSides();
    // Level 66 at home against 54 away. The clubs never change ends, so index 1 stands for the
    // weaker side throughout.
    m_home = MakeClub(1, 20, 1000, 66, 41);
    m_away = MakeClub(2, 20, 2000, 54, 42);
    int anEarly[2] = {}, anLate[2] = {};  // goals from a level score, home and away
    constexpr int kMatches = 600;
    for (unsigned seed = 1; seed <= kMatches; ++seed) {
        ClearAbsences({m_home.get(), m_away.get()});
        plat::srand(seed);
        Match match(m_home.get(), m_away.get());
        m_engine.ProcessMatch(nullptr, &match.block);
        // Events are kept in one list per side, so the run of the score has to be put together
        // from both before one can tell which goals broke a level score.
        std::vector<std::pair<int, int>> goals;  // minute, side
        for (const int nSide : {0, 1})
            for (const MATCHEVENT* e : (nSide ? match.awayEvents : match.homeEvents).Items<MATCHEVENT>()) {
                if (e->byKind == MATCHEVENT_GOAL || e->byKind == MATCHEVENT_PENALTY_SCORED)
                    goals.emplace_back(e->byMinute, nSide);
                else if (e->byKind == MATCHEVENT_OWN_GOAL)
                    goals.emplace_back(e->byMinute, 1 - nSide);
            }
        // A stable sort keeps goals of the same minute as they were added, those from the home
        // list first. The minute is the finest order used here.
        std::stable_sort(goals.begin(), goals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int anScore[2] = {};
        for (const auto& [nMinute, nSide] : goals) {
            // Tested before the goal is added. With goals at 10 (home), 50 (away) and 70 (away),
            // the first counts as early for the home side, the second makes it 1-1 and is not
            // counted, and the third counts as late for the away side.
            if (anScore[0] == anScore[1])
                ++(nMinute >= 60 ? anLate : anEarly)[nSide];
            ++anScore[nSide];
        }
    }
    // Asks for a fair number of goals in both parts of the match, which also keeps the divisions
    // below from dividing by zero.
    ASSERT_GT(anEarly[0] + anEarly[1], 100);
    ASSERT_GT(anLate[0] + anLate[1], 100);
    const double fEarly = static_cast<double>(anEarly[1]) / (anEarly[0] + anEarly[1]);
    const double fLate = static_cast<double>(anLate[1]) / (anLate[0] + anLate[1]);
    // The share must drop by more than eight hundredths: from 0.35 before the hour to less than
    // 0.27 after it.
    EXPECT_LT(fLate, fEarly - 0.08) << "the away side's share " << fEarly << " before the hour, " << fLate << " after";
    EXPECT_GT(fLate, 0.05) << "it still scores now and then";
}

TEST_F(FastMatch, TurnoverHandsTheBallToTheSidesCurrentPlayer)
{
    // The match is played just to get two complete sides with a current player each; its score
    // does not matter.
    plat::srand(5);
    Match match(m_home.get(), m_away.get());
    m_engine.ProcessMatch(nullptr, &match.block);
    // Whichever side had the ball at the end. It may be either club, so the test names the two by
    // their part in the turnover.
    CClub* pLosing = m_engine.GetAttackingSide();
    ASSERT_NE(pLosing, nullptr);
    CClub* pWinning = pLosing->m_pOpponent;
    for (int nSlot : {2, 7, 10}) {
        CQuickPlayer* pLoser = pLosing->m_pCurrentPlayer;
        // The receiver is chosen before the swap. SwapPossession must change the attacking side
        // and leave the current player of both sides alone, so the ball ends up with this man.
        pWinning->m_pCurrentPlayer = pWinning->m_apPlayers[nSlot];
        m_engine.SwapPossession();
        EXPECT_EQ(m_engine.GetAttackingSide(), pWinning);
        EXPECT_EQ(pWinning->m_pCurrentPlayer, pWinning->m_apPlayers[nSlot]);
        EXPECT_EQ(pLosing->m_pCurrentPlayer, pLoser);
        // Swapping back must restore the start exactly, which also leaves the next slot with the
        // same position to begin from.
        m_engine.SwapPossession();
        EXPECT_EQ(m_engine.GetAttackingSide(), pLosing);
        EXPECT_EQ(pLosing->m_pCurrentPlayer, pLoser);
    }
}

TEST_F(FastMatch, MissingClubIsLoggedAndNothingIsPlayed)
{
    Match match(m_home.get(), nullptr);
    // Read after the Match has been built, so the comparison at the end covers ProcessMatch alone.
    const unsigned before = plat::randState();
    m_engine.ProcessMatch(nullptr, &match.block);
    EXPECT_TRUE(Logged("[CFastMatchEngine::ProcessMatch]"));
    EXPECT_EQ(m_engine.GetHomeSide(), nullptr);
    // The call gives up before drawing a random number, so a match that cannot be played does not
    // shift the sequence for the ones after it.
    EXPECT_EQ(plat::randState(), before);
}

TEST_F(FastMatch, EachPlayerPlaysAtTheMatchValueHisOwnClubGivesHim)
{
    // The clubs 21 degrees apart, a confident home crowd; of the home side's
    // eleven, one belongs to the other club (no distance to it) and one to
    // none, so that the side's shared factor is not the first one's to use.
    plat::srand(5);
    // Latitudes 51 and 30, both north, give the distance of 21 degrees. It has to be large enough
    // for a player's own club to make a difference to his value.
    m_home->m_abyLatitude[0] = 51;
    m_away->m_abyLatitude[0] = 30;
    m_home->m_abyLatitude[2] = m_away->m_abyLatitude[2] = 0;  // both on the map, north
    m_home->m_nFanConfidence = 90;
    // This match shows which men the engine puts in the side. The three players are picked from it
    // and moved afterwards.
    Match first(m_home.get(), m_away.get());
    m_engine.ProcessMatch(nullptr, &first.block);
    CPlayerDatabase* pLent = m_engine.GetHomeSide()->m_apPlayers[1]->m_pPlayer;
    CPlayerDatabase* pClubless = m_engine.GetHomeSide()->m_apPlayers[2]->m_pPlayer;
    CPlayerDatabase* pOwn = m_engine.GetHomeSide()->m_apPlayers[3]->m_pPlayer;
    // Only the player's pointer to his club changes. He stays on the home club's list, so he is
    // still picked for the home side.
    pLent->m_pClub = m_away.get();
    pClubless->m_pClub = nullptr;
    for (const int nKind : {MATCHKIND_LEAGUE, MATCHKIND_DOMESTIC_CUP, MATCHKIND_EUROPEAN_CUP}) {
        // Worked out before the match from each player's own club, so the values rest on the
        // records as the match will find them.
        std::map<const CPlayerDatabase*, int> expected;
        for (const CPlayerDatabase* pPlayer : m_home->m_lstPlayers.Items<CPlayerDatabase>())
            expected[pPlayer] = pPlayer->GetMatchMorale(nKind, m_home.get(), m_away.get());
        // In a league match the home side's shared factor would give him another value.
        if (nKind == MATCHKIND_LEAGUE) {
            // Checks the set-up itself: if the shared factor gave the lent player the same value,
            // the comparison below could not tell which of the two the engine had used.
            ASSERT_NE(expected[pLent], pLent->GetMatchMorale(CPlayerDatabase::GetMatchMoraleFactor(
                                           nKind, m_home.get(), m_home.get(), m_away.get())));
        }
        Match match(m_home.get(), m_away.get(), IsCupMatchKind(nKind) ? &kCupRules : nullptr, nKind);
        m_engine.ProcessMatch(nullptr, &match.block);
        const CClub* pSide = m_engine.GetHomeSide();
        std::set<const CPlayerDatabase*> played;
        for (int i = 0; i < pSide->GetSquadSize(); ++i) {
            const CQuickPlayer* pPlayer = pSide->m_apPlayers[i];
            ASSERT_TRUE(pPlayer->m_pPlayer);
            played.insert(pPlayer->m_pPlayer);
            EXPECT_EQ(pPlayer->m_nMatchValue, expected[pPlayer->m_pPlayer]) << nKind << " " << i;
        }
        // All three must be in the squad again, or the loop above would have passed without
        // testing the cases it is there for.
        ASSERT_TRUE(played.count(pLent) && played.count(pClubless) && played.count(pOwn)) << nKind;
    }
    // Puts both men back under the club whose list they are on, so the changed pointers do not
    // outlive the test.
    pLent->m_pClub = pClubless->m_pClub = m_home.get();
}
}  // namespace
}  // namespace quickmatch_test
