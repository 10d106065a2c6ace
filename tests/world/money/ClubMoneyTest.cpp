// A club's money and mood on hand-built clubs: ticket prices, the gate and
// who books it, the lowest balance, and the fans', board's and bank's
// opinion after results and modifiers.
#include "../root/GameTree.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Random.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CClubBooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint8_t kNoPosition = 4;

// Both clubs are built by hand, with no world or manager behind them. SetUp gives them the same
// middling mood, and each test overwrites just the fields it is about.
class HandClub : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The crowd has a random spread, so a fixed seed makes every run draw the same numbers.
        // The tests still compare against ranges or against the returned crowd, not against one
        // drawn figure.
        plat::srand(7);
        for (CClubDatabase* pClub : {&m_club, &m_opponent}) {
            pClub->m_abyLatitude[2] = kNoPosition;
            pClub->m_pGround = &m_ground;
            pClub->m_bySupportLevel = 55;
            pClub->m_nFanConfidence = 50;
            pClub->m_nBoardConfidence = 50;
            pClub->m_byFinancialStability = 50;
        }
        // The loop above gave both clubs the ground. Taking it back from the visitors leaves the
        // home club as the one whose capacity counts.
        m_opponent.m_pGround = nullptr;
        m_ground.SetCapacity(20000);
    }
    // The money a category group holds until the month's books close.
    int32_t Group(const CClubDatabase& club, int nCategory) const
    {
        // Several categories can map to one group, so this reads the sum of all of them: asking
        // for 9 also returns what was booked under 10.
        return club.m_anFinanceAccumulators[CClubDatabase::FindFinanceCategory(nCategory)];
    }

    // Declared before the clubs so that it is destroyed after them, because m_pGround holds its
    // plain address.
    CGroundDatabase m_ground;
    CClubDatabase m_club;
    CClubDatabase m_opponent;
};

TEST_F(HandClub, TicketPricesFollowTheSupportBand)
{
    struct Case {
        uint8_t bySupport;
        int anPrices[4];
    };
    // Below 10 prices as 10-19; 110 and above as 100-109.
    const Case cases[] = {
        {0, {5, 6, 6, 6}},       {5, {5, 6, 6, 6}},       {15, {5, 6, 6, 6}},    {25, {8, 9, 9, 9}},
        {55, {13, 15, 16, 16}},  {105, {18, 20, 22, 22}}, {200, {18, 20, 22, 22}},
    };
    for (const Case& c : cases) {
        m_club.m_bySupportLevel = c.bySupport;
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(m_club.GetStandardTicketPrices(t), c.anPrices[t]) << "support " << int(c.bySupport) << " type "
                                                                        << t;
    }
    // The capture starts after the valid types 0 to 3 have been priced, so the message can come
    // from type 4 alone, the first one past the end. It is priced at 0.
    LogCapture log;
    EXPECT_EQ(m_club.GetStandardTicketPrices(4), 0);
    EXPECT_TRUE(log.Contains("Unknown TICKET_? Type!"));
}

TEST_F(HandClub, LeagueGateIsPaidToTheHomeClubLessItsCosts)
{
    // Both results start at -1, a value no match can give, so a call that failed to fill them
    // would fail the checks below.
    int32_t nReceipts = -1;
    int nAttendance = -1;
    const int nPercentage = m_club.GetMatchAttendanceAsPercentage(&m_opponent, 0, &nReceipts, &nAttendance);
    // Factor (0 - 0 + 50 + 1) %, spread 2 % of the ground around it.
    EXPECT_GE(nAttendance, 10200 - 200);
    EXPECT_LE(nAttendance, 10200 + 200);
    // Whole-number division drops the fraction: a crowd of 10250 in 20000 seats is 51 %, not 51.25
    // %.
    EXPECT_EQ(nPercentage, nAttendance * 100 / 20000);
    // A league match sells ticket type 1, which costs 15 at the support of 55 set in SetUp.
    EXPECT_EQ(nReceipts, 15 * nAttendance);
    // The tenth for costs is cut to a whole number before it is taken off, and the order matters.
    // A crowd of 10201 brings 153015: the costs are 15301 and 137714 is booked, while nine tenths
    // cut directly would give 137713.
    EXPECT_EQ(Group(m_club, 5), nReceipts - static_cast<int32_t>(0.1 * nReceipts));
    for (int32_t n : m_opponent.m_anFinanceAccumulators)
        EXPECT_EQ(n, 0) << "the visitors share no league gate";
    // After a single match the average, highest and lowest crowd must agree. The lowest is the
    // telling one, as it would stay at 0 if the first match were merely compared with an empty
    // record.
    EXPECT_EQ(m_club.m_SeasonAttendance.nAverage, nAttendance);
    EXPECT_EQ(m_club.m_SeasonAttendance.nHighest, nAttendance);
    EXPECT_EQ(m_club.m_SeasonAttendance.nLowest, nAttendance);

    // The books close into the bank at the month's finance run.
    m_club.m_nBankBalance = 1000;
    // The run moves every group's sum into the bank and empties the groups, so a second run would
    // not bank the same gate again. The previous balance is taken after banking, which is why it
    // equals the new one.
    m_club.DoFinance();
    EXPECT_EQ(m_club.m_nBankBalance, 1000 + nReceipts - static_cast<int32_t>(0.1 * nReceipts));
    EXPECT_EQ(m_club.m_nPreviousBalance, m_club.m_nBankBalance);
    for (int32_t n : m_club.m_anFinanceAccumulators)
        EXPECT_EQ(n, 0);
}

TEST_F(HandClub, CupAndFriendlyGatesAreShared)
{
    int32_t nReceipts = 0;
    const int nCupCrowd = m_club.GetMatchAttendance(&m_opponent, 2, &nReceipts);
    EXPECT_EQ(nReceipts, 16 * nCupCrowd);
    // The factor lies just above a third, so cutting the fraction does not lose a unit when the
    // gate divides evenly: 163200 from a crowd of 10200 gives 54400.
    const auto nThird = static_cast<int32_t>(nReceipts * 0.33333334);
    // The home club ends with one third net, two thirds less another third, in group 1. The
    // visitors' third lands in their own group 2.
    EXPECT_EQ(Group(m_club, 1), 2 * nThird - nThird);
    EXPECT_EQ(Group(m_opponent, 2), nThird);

    // Fresh clubs are used because the fixture's two already hold cup money. With empty groups the
    // friendly shares can be compared as whole sums.
    CClubDatabase home, away;
    home.m_pGround = &m_ground;
    home.m_bySupportLevel = 55;
    home.m_nFanConfidence = 50;
    const int nFriendlyCrowd = home.GetMatchAttendance(&away, 3, &nReceipts);
    EXPECT_EQ(nReceipts, 13 * nFriendlyCrowd);
    // A friendly charges ticket type 0, 13 here, and splits three to one. Each share is cut
    // separately, so one unit can be lost: 132613 gives 99459 and 33153, together 132612.
    EXPECT_EQ(Group(home, 7), static_cast<int32_t>(0.75 * nReceipts));
    EXPECT_EQ(Group(away, 8), static_cast<int32_t>(0.25 * nReceipts));

    // At a neutral ground each club takes a third of the gate; a friendly
    // there takes none.
    CClubDatabase first, second;
    first.m_bySupportLevel = 55;
    // The crowd is passed in, since neither club has a ground here. 9000 people at 16 pay 144000,
    // so each club is booked 48000 and the last third goes to neither.
    CClubBooks(first).BookNeutralGate(&second, 2, 9000);
    EXPECT_EQ(Group(first, 2), static_cast<int32_t>(16 * 9000 * 0.33333334));
    EXPECT_EQ(Group(second, 2), Group(first, 2));
    LogCapture log;
    CClubDatabase third, fourth;
    CClubBooks(third).BookNeutralGate(&fourth, 3, 9000);
    EXPECT_TRUE(log.Contains("Trying to Play a Friendly game at Neutral Venue"));
    for (int32_t n : third.m_anFinanceAccumulators)
        EXPECT_EQ(n, 0);
}

TEST_F(HandClub, SmallAndMissingGroundsNeverDivideByZeroNorOverfill)
{
    LogCapture log;
    // Full confidence drives the crowd towards the whole ground, which makes the upper limits
    // below worth checking.
    m_club.m_nFanConfidence = 100;
    // As a whole number, the 2 % spread is 0 at 49 seats and 1 at 50, so the list takes both sides
    // of that step as well as a single seat and a very large ground.
    for (int nCapacity : {1, 30, 49, 50, 60000}) {
        m_ground.SetCapacity(nCapacity);
        int nAttendance = -1;
        const int nPercentage = m_club.GetMatchAttendanceAsPercentage(&m_opponent, 0, nullptr, &nAttendance);
        EXPECT_LE(nAttendance, nCapacity);
        EXPECT_GE(nAttendance, 0);
        EXPECT_LE(nPercentage, 100);
    }
    // Even one seat counts as a real capacity; the assumed 10000 is kept for a capacity of 0.
    EXPECT_FALSE(log.Contains("has no Seating Capacity"));

    m_ground.SetCapacity(0);
    int nAttendance = -1;
    const int nPercentage = m_club.GetMatchAttendanceAsPercentage(&m_opponent, 0, nullptr, &nAttendance);
    EXPECT_TRUE(log.Contains("has no Seating Capacity assuming 10000"));
    EXPECT_GT(nAttendance, 0);
    EXPECT_LE(nAttendance, 10000);
    // The percentage is measured against the assumed 10000 as well, so the zero capacity never
    // becomes the divisor.
    EXPECT_EQ(nPercentage, nAttendance * 100 / 10000);

    m_club.m_pGround = nullptr;
    // With no ground at all the crowd keeps the same limit of 10000. The unknown match type 9 is
    // logged, yet a crowd still comes back.
    EXPECT_LE(m_club.GetMatchAttendance(&m_opponent, 9, nullptr), 10000);
    EXPECT_TRUE(log.Contains("Unknown Match Type"));
}

TEST_F(HandClub, AFinanceRunsSummedExpensesEndWhereBookingsOneByOneWould)
{
    // Wages (9, 10) share a group; insurance (70) and allowances (58) share
    // another. A negative amount is money coming back.
    struct Booking {
        int nCategory;
        int32_t nExpense;
    };
    struct Case {
        int32_t nStart;
        std::vector<Booking> bookings;
        int32_t nWagesEnd;
        int32_t nClausesEnd;
    };
    // The fourth case is the one a plain sum would get wrong. Its expenses add up to 0, which
    // would leave the start, but booking in order goes to the floor, up 500 and down 200, ending
    // at INT32_MIN + 300. The run must therefore remember the floor and not just a total.
    const Case cases[] = {
        {0, {{9, 1000}, {70, 250}, {10, 500}, {58, 1250}}, -1500, -1500},
        {INT32_MAX, {{9, 1000}, {70, 250}}, INT32_MAX - 1000, INT32_MAX - 250},
        // Floored at the first booking: the rest leave it there.
        {INT32_MIN + 100, {{9, 300}, {9, 300}, {70, 100}}, INT32_MIN, INT32_MIN},
        // Floored, then raised: the refund counts from the floor.
        {INT32_MIN + 100, {{9, 300}, {9, -500}, {9, 200}}, INT32_MIN + 300, INT32_MIN + 100},
        {5, {{9, -10}, {70, -20}, {70, 30}}, 15, -5},
    };
    for (const Case& c : cases) {
        CClubDatabase batched, oneByOne;
        CClubBooks::EXPENSERUN run;
        // Every group gets the starting value, including those no booking touches, so a stray
        // write shows up in the comparison of all groups below.
        for (CClubDatabase* pClub : {&batched, &oneByOne})
            for (int32_t& n : pClub->m_anFinanceAccumulators)
                n = c.nStart;
        for (const Booking& booking : c.bookings) {
            // A new CClubBooks is made for each booking, so whatever carries over must live in the
            // run or the club. Note the argument order: the expense comes third here, but
            // AddFinanceTransaction takes the income third and the expense fourth.
            CClubBooks(batched).BookExpense(run, booking.nCategory, booking.nExpense, 0);
            oneByOne.AddFinanceTransaction(booking.nCategory, 0, booking.nExpense);
        }
        // The run has to be closed before the groups are read. The fixed ends are checked first
        // because two paths that were wrong in the same way would still agree with each other.
        CClubBooks(batched).CloseExpenses(run);
        EXPECT_EQ(Group(batched, 9), c.nWagesEnd) << "start " << c.nStart;
        EXPECT_EQ(Group(batched, 70), c.nClausesEnd) << "start " << c.nStart;
        for (int nGroup = 0; nGroup < CLUB_FINANCE_GROUPS; ++nGroup)
            EXPECT_EQ(batched.m_anFinanceAccumulators[nGroup], oneByOne.m_anFinanceAccumulators[nGroup])
                << "start " << c.nStart << " group " << nGroup;
    }
}

TEST_F(HandClub, MinimumBalanceStaysOnTheMoneyScale)
{
    CClubBooks::BuildClubMoneyScale();
    EXPECT_EQ(CClubBooks::GetMoneyScaleEntry(0), 9414);
    // The scale grows by a steady factor of about 1.085 an entry, from 9414 at the bottom to
    // 30000000 at entry 99.
    EXPECT_EQ(CClubBooks::GetMoneyScaleEntry(1), 10213);
    EXPECT_EQ(CClubBooks::GetMoneyScaleEntry(29), 100000);
    EXPECT_EQ(CClubBooks::GetMoneyScaleEntry(98), 27652462);
    EXPECT_EQ(CClubBooks::GetMoneyScaleEntry(99), 30000000);
    for (int k = 1; k < 100; ++k)
        EXPECT_GT(CClubBooks::GetMoneyScaleEntry(k), CClubBooks::GetMoneyScaleEntry(k - 1)) << "entry " << k;
    EXPECT_EQ(CClubBooks::GetMoneyScaleEntry(100), 30000000) << "past the end reads the last entry";
    m_club.m_bySupportLevel = 0;
    m_club.m_byReputation = 0;
    EXPECT_EQ(CClubBooks::Of(m_club).GetMinimumBalance(),
              CDatabaseHandler::RoundMoneyValue(CClubBooks::GetMoneyScaleEntry(0)));
    m_club.m_bySupportLevel = 255;
    m_club.m_byReputation = 255;
    EXPECT_EQ(CClubBooks::Of(m_club).GetMinimumBalance(), 30000000);
    m_club.m_bySupportLevel = 90;
    m_club.m_byReputation = 0;
    // The index is lowered by one before the lookup, so 30 reads entry 29. The club with no
    // support or reputation above shows that index 0 still reads entry 0.
    EXPECT_EQ(CClubBooks::Of(m_club).GetMinimumBalance(), 100000) << "index 30 reads entry 29";
}

TEST_F(HandClub, ConfidenceModifiersKeepTheirBounds)
{
    m_club.m_nFanConfidence = 95;
    m_club.UpdateFanConfidence(0);
    EXPECT_EQ(m_club.m_nFanConfidence, 100);
    m_club.m_nFanConfidence = 5;
    m_club.UpdateFanConfidence(15);
    EXPECT_EQ(m_club.m_nFanConfidence, 0);
    LogCapture log;
    m_club.UpdateFanConfidence(17);
    EXPECT_EQ(m_club.m_nFanConfidence, 0);
    EXPECT_TRUE(log.Contains("Unknown FANCONFIDENCE_MODIFIER_?"));

    m_club.m_nBoardConfidence = 98;
    m_club.UpdateBoardConfidence(10, 0);
    EXPECT_EQ(m_club.m_nBoardConfidence, 100);
    m_club.m_nBoardConfidence = 12;
    m_club.UpdateBoardConfidence(23, 0);
    // The board's confidence stops at 10, while the fans' can fall to 0.
    EXPECT_EQ(m_club.m_nBoardConfidence, 10);
    m_club.m_nBoardConfidence = 60;
    m_club.UpdateBoardConfidence(15, 0);
    EXPECT_EQ(m_club.m_nBoardConfidence, 10) << "a ground worth nothing";
    // Without a manager the neutral term 50 stands in for his rating.
    m_club.m_byReputation = 70;
    m_club.UpdateBoardConfidence(0, 0);
    // With reputation 70 this is 60 + 25 = 85. The old value of 10 plays no part: modifier 0 sets
    // the confidence anew.
    EXPECT_EQ(m_club.m_nBoardConfidence, (70 + 50) / 2 + 25);
    m_club.UpdateFinancialStability(0);
    EXPECT_EQ(m_club.m_byFinancialStability, (70 + 50) / 2 + 10);

    m_club.m_byFinancialStability = 25;
    m_club.UpdateFinancialStability(4);
    EXPECT_EQ(m_club.m_byFinancialStability, 21);
    m_club.m_byFinancialStability = 21;
    // Modifier 4 took 25 down to 21 above. A second step of four would give 17, so the floor of 20
    // holds it.
    m_club.UpdateFinancialStability(4);
    EXPECT_EQ(m_club.m_byFinancialStability, 20);
}

TEST_F(HandClub, ResultsMoveConfidenceAndForm)
{
    struct Case {
        const char* pszName;
        uint8_t byKind;
        int nFor, nAgainst;
        int nFan, nBoard;
    };
    // The fans move by one whatever the score, while the board also weighs the margin: 5-0 earns 5
    // and 0-4 costs 4. Kind 3, a friendly, moves neither.
    const Case cases[] = {
        {"narrow win", 0, 1, 0, 51, 51},  {"big win", 0, 5, 0, 51, 55},       {"draw", 0, 2, 2, 50, 50},
        {"narrow loss", 0, 0, 1, 49, 49}, {"heavy loss", 0, 0, 4, 49, 46},    {"friendly loss", 3, 0, 4, 50, 50},
    };
    for (const Case& c : cases) {
        CClubDatabase club;
        club.m_nFanConfidence = 50;
        club.m_nBoardConfidence = 50;
        club.DoMatchResultUpdate(c.byKind, c.nFor, c.nAgainst, true, nullptr);
        EXPECT_EQ(club.m_nFanConfidence, c.nFan) << c.pszName;
        EXPECT_EQ(club.m_nBoardConfidence, c.nBoard) << c.pszName;
    }

    // Three wins, then a defeat: the win run ends, its best stays.
    for (int i = 0; i < 3; ++i)
        m_club.DoMatchResultUpdate(0, 2, 0, i % 2 == 0, nullptr);
    // The first index picks all matches, home or away, and the second the kind of run: 1 for wins,
    // 0 for defeats, 4 for the season's best win run.
    EXPECT_EQ(m_club.m_abyResultRuns[0][1], 3);
    EXPECT_EQ(m_club.m_abyResultRuns[1][1], 2) << "two of them at home";
    EXPECT_EQ(m_club.m_abyResultRuns[2][1], 1);
    EXPECT_EQ(m_club.m_nFanConfidence, 53);
    EXPECT_EQ(m_club.m_nBoardConfidence, 53);
    EXPECT_EQ(m_club.m_awResultTotals[0], 6);
    m_club.DoMatchResultUpdate(0, 0, 3, true, nullptr);
    EXPECT_EQ(m_club.m_abyResultRuns[0][1], 0);
    EXPECT_EQ(m_club.m_abyResultRuns[0][0], 1);
    EXPECT_EQ(m_club.m_abyResultRuns[0][4], 3) << "season best win run";
    EXPECT_EQ(m_club.m_abyBestRuns[0][1], 3);
    EXPECT_EQ(m_club.m_nFanConfidence, 52);
    // The defeat by three goals costs the board three points, 53 to 50, but the fans just one.
    EXPECT_EQ(m_club.m_nBoardConfidence, 50);
    EXPECT_EQ(m_club.m_awResultTotals[1], 3);
}

TEST_F(HandClub, NewSeasonRaisesAComputerClubToItsLowestBalanceAndClearsTheSeason)
{
    m_club.m_bySupportLevel = 90;
    m_club.m_byReputation = 0;
    // Below its lowest balance even with the gate it books below.
    m_club.m_nBankBalance = -500000;
    m_club.DoMatchResultUpdate(0, 2, 0, true, nullptr);
    m_club.GetMatchAttendance(&m_opponent, 0, nullptr);
    LogCapture log;
    m_club.StartNewSeason();
    EXPECT_EQ(m_club.m_nBankBalance, 100000);
    EXPECT_EQ(m_club.m_nPreviousBalance, 100000);
    EXPECT_TRUE(log.Contains("Bank Balance : "));
    EXPECT_EQ(m_club.m_abyResultRuns[0][1], 0);
    EXPECT_EQ(m_club.m_abyBestRuns[0][1], 1) << "the best ever run stays";
    EXPECT_EQ(m_club.m_SeasonAttendance.nHighest, 0);
    EXPECT_GT(m_club.m_RecordAttendance.nHighest, 0);
    EXPECT_EQ(m_club.m_nSeasonMarker, -1);
    for (int32_t n : m_club.m_anFinanceAccumulators)
        EXPECT_EQ(n, 0);

    // A richer club keeps its money; so does one short of its lowest balance
    // but not in debt: only debt is rescued.
    for (const int32_t nBalance : {5000000, 50000, 0}) {
        m_club.m_nBankBalance = nBalance;
        m_club.StartNewSeason();
        EXPECT_EQ(m_club.m_nBankBalance, nBalance);
    }
}

// Each week the fans' confidence closes an eighth of its gap to the club's
// usual level, which the better supported clubs hold higher.
TEST_F(HandClub, FanConfidenceDriftsBackToTheClubsUsualLevel)
{
    // The step is the gap divided by eight with the fraction dropped: 52 / 8 gives 6, so 30
    // becomes 36, and -39 / 8 gives -4, so 100 becomes 96. A gap of 2 gives no step at all.
    const struct {
        int nSupport, nStart, nAfterAWeek;
    } cases[] = {
        {90, 30, 36},   // usual 82: 52 short
        {90, 80, 80},   // within a step of it
        {20, 100, 96},  // usual 61: 39 over
        {20, 0, 7},
    };
    for (const auto& c : cases) {
        m_club.m_bySupportLevel = static_cast<uint8_t>(c.nSupport);
        m_club.m_nFanConfidence = static_cast<int8_t>(c.nStart);
        m_club.PullFanConfidenceToUsual();
        EXPECT_EQ(m_club.m_nFanConfidence, c.nAfterAWeek) << c.nSupport << " " << c.nStart;
        for (int nWeek = 0; nWeek < 40; ++nWeek)
            m_club.PullFanConfidenceToUsual();
        // Any gap below eight yields a step of 0, so the drift stops up to 7 away and never quite
        // arrives. The widest gap here, 61, needs 20 pulls to get there, well within the 40 weeks.
        EXPECT_LE(std::abs(m_club.m_nFanConfidence - m_club.GetUsualFanConfidence()), 7) << c.nSupport;
    }
}

TEST_F(HandClub, StaffWorkloadWithoutCoachesIsOverloaded)
{
    EXPECT_EQ(m_club.GetStaffWorkloadStatus(0, 0), 0);
    EXPECT_EQ(m_club.GetStaffWorkloadStatus(0, 3), 2) << "no players for three coaches";
    EXPECT_EQ(m_club.GetStaffNeeded(1), 1);
    m_ground.SetCapacity(60000);
    EXPECT_EQ(m_club.GetStaffNeeded(1), 3);
    // As many staff as needed gives status 1 and one more gives 2. The need itself follows the
    // ground: one for 20000 seats, three for 60000.
    EXPECT_EQ(m_club.GetStaffWorkloadStatus(1, 3), 1);
    EXPECT_EQ(m_club.GetStaffWorkloadStatus(1, 4), 2);
    LogCapture log;
    EXPECT_EQ(m_club.GetStaffWorkloadStatus(6, 1), 1);
    EXPECT_TRUE(log.Contains("Unhandled Staff Type"));
    // An empty squad has averages of 0.
    m_club.UpdateSquadAverages();
    EXPECT_EQ(m_club.m_byAverageRating, 0);
}

}  // namespace
