// A human's six-month projection against the money that then comes: the
// running month from today's balance without what its first day paid, and
// the season's money in the month of the season's turn, once.
#include "../humans/HumanWorld.h"

#include "world/countries/TelevisionChoice.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/money/CHumanBooks.h"
#include "world/days/CGameCalendar.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CClubBooks.h"
#include "world/money/CMatchdaySales.h"
#include "world/money/CTicketPrices.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/root/MatchRecords.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {
// Finance categories of money that results bring: cup round money and prizes.
constexpr int kCupRoundMoney = 55;
constexpr int kCupPrizes = 56;

using humans_test::HumanWorld;

// What a cup final won pays its players and manager, at home and in Europe.
constexpr int kCupFinalBonuses[] = {60, 61, 67, 68};

class Projection : public HumanWorld {
protected:
    // The continue command day by day until the given day has been played.
    void PlayTo(const CDate& day)
    {
        while (H().GetGameDate() < day)
            RunDays(1);
    }
    // The balance the running month ends with: its last day played.
    int64_t PlayToMonthEnd()
    {
        const int nMonth = H().GetGameDate().GetMonth();
        while (CDate(H().GetGameDate().GetValue(), 1).GetMonth() == nMonth)
            RunDays(1);
        return m_pClub->m_nBankBalance;
    }
    // The projection as the home screen writes it after the day's matches.
    std::vector<PROJECTEDMONTH> Months()
    {
        H().SaveProjectedFinance();
        return CFinanceMonthFile::ReadProjectedMonths(m_pHuman->GetProjectedFinanceFileName());
    }
    // The club's cup ties at home and abroad drawn so far, or those of a day.
    std::vector<const CCupFixturesDatabase*> ClubTiesOn(const CDate& day) const
    {
        std::vector<const CCupFixturesDatabase*> ties;
        for (const CXList* pList : {&m_pClub->m_pCountry->GetCupFixtures(), &m_handler->GetCupFixtures()})
            for (const CCupFixturesDatabase* pTie : pList->Items<CCupFixturesDatabase>())
                if (pTie->IsClubInvolved(m_pClub->GetID()) && (!day.IsValid() || pTie->GetDate() == day))
                    ties.push_back(pTie);
        return ties;
    }
    std::set<uint32_t> ClubTies() const
    {
        std::set<uint32_t> ids;
        for (const CCupFixturesDatabase* pTie : ClubTiesOn(CDate()))
            ids.insert(pTie->GetFixtureID());
        return ids;
    }
    // The running month's net of the cup gates, at home and away.
    int64_t CupGates() const
    {
        int64_t nNet = 0;
        for (int nCategory : {FINANCE_CUP_GATE_HOME, FINANCE_CUP_GATE_AWAY, FINANCE_CUP_GATE_COSTS})
            nNet += m_pHuman->GetMonthEntry(nCategory).nIncome - m_pHuman->GetMonthEntry(nCategory).nExpense;
        return nNet;
    }
    // Whether the club has no match on the days between the two.
    bool NoMatchBetween(const CClubDatabase& club, const CDate& after, const CDate& before) const
    {
        auto between = [&](const CDate& day) { return after < day && day < before; };
        for (const CDivisionFixturesDatabase* p : club.m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if ((p->GetHomeClubID() == club.GetID() || p->GetAwayClubID() == club.GetID()) && between(p->GetDate()))
                return false;
        for (const CXList* pList : {&club.m_pCountry->GetCupFixtures(), &m_handler->GetCupFixtures()})
            for (const CCupFixturesDatabase* p : pList->Items<CCupFixturesDatabase>())
                if (p->IsClubInvolved(club.GetID()) && between(p->GetDate()))
                    return false;
        return true;
    }
    // What the running month's record holds for the category beyond the
    // money it booked that the bank has yet to see: what is still to come.
    int64_t StillToCome(const PROJECTEDMONTH& month, int nCategory, bool bRunningMonth) const
    {
        const bool bUnbanked = bRunningMonth && CHumanBooks::GetFinanceCategory(nCategory).byBalance == 2;
        return month.aMonth[nCategory].nIncome - (bUnbanked ? m_pHuman->GetMonthEntry(nCategory).nIncome : 0);
    }
};

// From the middle of a month the projection's end of it is the balance the
// month closes with, give or take what nobody can know yet (prizes, the
// television's picks): the running month is counted from today's balance
// with what it booked that the bank has yet to see, its wages once, its
// home matches played not again.
TEST_F(Projection, TheRunningMonthEndsWhereTheBalanceEnds)
{
    // Days after which no cup draw moves a home league match out of the
    // month: the gate of a match moved so is money nobody could foresee.
    for (const CDate day : {CDate(1999, 9, 15), CDate(1999, 11, 20), CDate(2000, 2, 16)}) {
        PlayTo(day);
        const std::vector<PROJECTEDMONTH> months = Months();
        ASSERT_EQ(months.size(), 6u);
        EXPECT_EQ(months[0].nBalance, m_pClub->m_nBankBalance) << "the running month from today's balance";
        // The wages are booked as the month closes: a month's worth, once.
        EXPECT_GT(months[0].aMonth[9].nExpense, 0);
        EXPECT_EQ(months[0].aMonth[9].nExpense, months[1].aMonth[9].nExpense + m_pHuman->GetMonthEntry(9).nExpense);
        // The gates of the home matches played are in the bank already and
        // not counted again: the month holds only the matches to come.
        EXPECT_GT(m_pHuman->GetMonthEntry(5).nIncome, 0) << "a home match played this month";
        int64_t nGatesToCome = 0, nUnused = 0;
        m_pHuman->ComputeProjectedFinance(5, day.GetMonth(), day.GetYear(), nGatesToCome, nUnused);
        EXPECT_EQ(months[0].aMonth[5].nIncome, nGatesToCome);
        int64_t nNet = 0;
        for (const FINANCEENTRY& entry : months[1].aMonth)
            nNet += entry.nIncome - entry.nExpense;
        EXPECT_EQ(static_cast<int64_t>(months[1].nBalance) + nNet, static_cast<int64_t>(months[2].nBalance))
            << "each month opens where the last one ends";

        const int64_t nProjectedEnd =
            CFinanceMonthFile::ReadProjectedMonthEnds(m_pHuman->GetProjectedFinanceFileName())[0];
        const int64_t nToday = m_pClub->m_nBankBalance;
        // The month closes on the next one's first day. What nobody could
        // know on the day of the projection, the prizes and cup round money
        // paid since, the bonuses of a cup final won (and a television choice
        // that the table has moved), is taken out of the comparison.
        const int nMonth = H().GetGameDate().GetMonth();
        while (CDate(H().GetGameDate().GetValue(), 1).GetMonth() == nMonth)
            RunDays(1);
        int64_t nUnforeseen = 0;
        for (int nCategory : {kCupRoundMoney, kCupPrizes, FINANCE_TELEVISION_AND_LEVEL})
            nUnforeseen += m_pHuman->GetMonthEntry(nCategory).nIncome - months[0].aMonth[nCategory].nIncome;
        for (int nCategory : kCupFinalBonuses)
            nUnforeseen -= m_pHuman->GetMonthEntry(nCategory).nExpense - months[0].aMonth[nCategory].nExpense;
        RunDays(1);
        const int64_t nClosed = m_pClub->m_nPreviousBalance - nUnforeseen;
        EXPECT_LT(std::llabs(nProjectedEnd - nClosed), 150000)
            << "on " << day.GetValue() << " with " << nToday << " in the bank the month was projected to close at "
            << nProjectedEnd << "; it closed at " << nClosed << " without " << nUnforeseen << " nobody could foresee";
    }
}

// The months ahead go the way the bank then goes: each projected month ends
// near where the books close it, so that the home screen's line does not
// dive while the balance holds, or the other way round. What nobody can
// know on the day (crowds, and the money of results: prizes and cup round
// money, the television's picks, the gates of cup ties drawn since, as when
// the club wins through to a group stage) is taken out of the comparison;
// what is left drifts well inside a tenth of the balance the projection
// started from.
TEST_F(Projection, TheMonthsAheadEndNearWhereTheirBooksClose)
{
    PlayTo(CDate(1999, 8, 20));
    const std::vector<PROJECTEDMONTH> months = Months();
    const std::vector<int64_t> ends =
        CFinanceMonthFile::ReadProjectedMonthEnds(m_pHuman->GetProjectedFinanceFileName());
    ASSERT_EQ(ends.size(), 6u);
    const int64_t nStart = m_pClub->m_nBankBalance;
    const size_t nClosedBefore = CFinanceMonthFile::ReadMonths(m_pHuman->GetHistoryFileName()).size();
    constexpr size_t kMonthsChecked = 4;
    const CDate projected = H().GetGameDate();
    const std::set<uint32_t> drawn = ClubTies();
    // The gates each month took from ties not yet drawn on the day.
    std::vector<int64_t> undrawnGates(kMonthsChecked + 1, 0);
    while (m_pHuman->CountFinanceMonths() < nClosedBefore + kMonthsChecked + 1) {
        const int nMonth = H().GetGameDate().GetMonth();
        int64_t nGatesBefore = CupGates();
        RunDays(1);
        const CDate today = H().GetGameDate();
        if (today.GetMonth() != nMonth)
            nGatesBefore = 0;  // the books closed the month before the day's match
        const size_t m =
            static_cast<size_t>((today.GetYear() - projected.GetYear()) * 12 + today.GetMonth() - projected.GetMonth());
        bool bUndrawnTie = false;
        for (const CCupFixturesDatabase* pTie : ClubTiesOn(today))
            bUndrawnTie |= drawn.count(pTie->GetFixtureID()) == 0;
        if (bUndrawnTie && m < undrawnGates.size())
            undrawnGates[m] += CupGates() - nGatesBefore;
    }
    const std::vector<FINANCEMONTH> closed = CFinanceMonthFile::ReadMonths(m_pHuman->GetHistoryFileName());
    int64_t nUnforeseen = 0;
    for (size_t m = 0; m <= kMonthsChecked; ++m) {
        const FINANCEMONTH& month = closed[nClosedBefore + m];
        for (int nCategory : {kCupRoundMoney, kCupPrizes, FINANCE_TELEVISION_AND_LEVEL})
            nUnforeseen += month.aMonth[nCategory].nIncome - months[m].aMonth[nCategory].nIncome;
        nUnforeseen += undrawnGates[m];
        const int64_t nClose = month.nBalanceAfter - nUnforeseen;
        EXPECT_LT(std::llabs(ends[m] - nClose), nStart / 10)
            << "month " << m << " was projected to end at " << ends[m] << " from " << nStart << "; it closed at "
            << nClose << " without " << nUnforeseen << " nobody could foresee";
    }
}

// The season tickets and the league's payment come at the world's turn of
// the season: the projection holds them in that month, and once they have
// come it does not hold them again for the month the league starts.
TEST_F(Projection, TheSeasonsMoneyIsProjectedForTheTurnOnce)
{
    const CDate turn = [this] {
        CDate date = H().Calendar().GetSeasonStartDate();
        date.SetYear(date.GetYear() + 1);
        return date;
    }();
    ASSERT_TRUE(turn.IsValid());
    const struct {
        CDate day;
        int nTurnMonth;  // the record of the turn's month, -1 for none
        int nFirstChecked;  // the running month's books hold what was booked
    } cases[] = {
        {CDate(1999, 7, 20), -1, 1},  // the game's start booked the league's payment
        {CDate(2000, 3, 15), 4, 0},
        {CDate(2000, 6, 20), 1, 0},
        {CDate(turn.GetValue(), 10), -1, 0},  // booked: nothing more to come
    };
    int64_t nTicketsProjected = 0;
    for (const auto& c : cases) {
        PlayTo(c.day);
        const std::vector<PROJECTEDMONTH> months = Months();
        ASSERT_EQ(months.size(), 6u);
        // The league's payment shares its category with the television's money.
        const std::vector<int64_t> television = ForecastTelevisionMoney(
            *m_pClub->m_pDivision, ReadTelevisionState(*m_pClub->m_pDivision), m_pClub->m_wClubId, H().GetGameDate(), 6);
        for (int m = c.nFirstChecked; m < 6; ++m)
            for (int nCategory : {4, 57}) {
                const int64_t nIncome = StillToCome(months[static_cast<size_t>(m)], nCategory, m == 0) -
                                        (nCategory == 57 ? television[static_cast<size_t>(m)] : 0);
                if (m == c.nTurnMonth)
                    EXPECT_GT(nIncome, 0) << "category " << nCategory << " from " << c.day.GetValue();
                else
                    EXPECT_EQ(nIncome, 0) << "category " << nCategory << " in month " << m << " from "
                                          << c.day.GetValue();
            }
        if (c.nTurnMonth > 0)
            nTicketsProjected = months[static_cast<size_t>(c.nTurnMonth)].aMonth[4].nIncome;
    }
    // The turn sold about what the last projection before it said.
    int64_t nTicketsSold = 0;
    for (const FINANCETRANSACTION* p : m_pHuman->GetTransactions().Items<FINANCETRANSACTION>())
        if (p->dwCategory == 4)
            nTicketsSold += p->nIncome;
    EXPECT_GT(nTicketsSold, 0);
    EXPECT_NEAR(static_cast<double>(nTicketsSold), static_cast<double>(nTicketsProjected), 0.1 * nTicketsSold);
}

// A home match's gate is projected as its day will work it out, from the
// crowd's mood and the prices as they stand, not from the season's average
// crowd: when the fans lose heart the months ahead hold less than the
// season's home matches took each, when they warm to the club more, and the
// next home match draws the crowd and takes the gate projected for it, at
// the prices a ticket policy sets on the day as well as at prices typed in.
TEST_F(Projection, AHomeGateFollowsTheCrowdsMoodNotTheSeasonsAverage)
{
    constexpr uint8_t kTicketPolicy = 6;
    constexpr uint8_t kPolicyRaise = 1;
    const struct {
        int8_t nMood;  // the fans' confidence just before the match
        uint8_t byPolicy;
        bool bBelowAverage;
    } cases[] = {
        {5, 0, true},
        {100, 0, false},
        {10, kPolicyRaise, true},
    };
    PlayTo(CDate(1999, 10, 1));
    for (const auto& c : cases) {
        const CDivisionFixturesDatabase* pNext = nullptr;
        for (const CDivisionFixturesDatabase* p :
             m_pClub->m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->GetHomeClubID() == m_pClub->GetID() && H().GetGameDate() < CDate(p->GetDate().GetValue(), -1) &&
                (!pNext || p->GetDate() < pNext->GetDate()))
                pNext = p;
        ASSERT_NE(pNext, nullptr);
        const CDate matchDay = pNext->GetDate();
        PlayTo(CDate(matchDay.GetValue(), -1));
        int nPlayed = 0;
        for (const CDivisionFixturesDatabase* p :
             m_pClub->m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            nPlayed += p->GetHomeClubID() == m_pClub->GetID() && p->IsPlayed();
        ASSERT_GT(nPlayed, 0);
        const int64_t nSeasonGates = m_pHuman->GetSeasonEntry(FINANCE_LEAGUE_GATE).nIncome;
        const int64_t nAverage = nSeasonGates / nPlayed;

        m_pClub->m_nFanConfidence = c.nMood;
        m_pHuman->SetDelegation(kTicketPolicy, c.byPolicy);
        const std::vector<PROJECTEDMONTH> months = Months();
        ASSERT_EQ(months.size(), 6u);
        const CDate today = H().GetGameDate();
        const int nAhead = (matchDay.GetYear() - today.GetYear()) * 12 + matchDay.GetMonth() - today.GetMonth();
        ASSERT_LT(nAhead, 6);
        const CDate* pFrom = nAhead == 0 ? &today : nullptr;
        const int nMatches = CMatchdaySales::Of(*m_pClub).CountHomeMatchesInMonth(matchDay.GetMonth(), false, pFrom) -
                             CMatchdaySales::Of(*m_pClub).CountHomeMatchesInMonth(matchDay.GetMonth(), true, pFrom);
        ASSERT_GT(nMatches, 0);
        const int64_t nProjected = months[static_cast<size_t>(nAhead)].aMonth[FINANCE_LEAGUE_GATE].nIncome / nMatches;
        if (c.bBelowAverage)
            EXPECT_LT(nProjected, nAverage) << "fans' confidence " << int{c.nMood};
        else
            EXPECT_GT(nProjected, nAverage) << "fans' confidence " << int{c.nMood};

        int32_t nForNext = 0;
        const int nCrowd = CTicketPrices::Of(*m_pHuman).ProjectMatchGate(
            matchDay, MATCHKIND_LEAGUE, H().GetClubFromID(pNext->GetAwayClubID()), &nForNext);
        const int64_t nBefore = m_pHuman->GetSeasonEntry(FINANCE_LEAGUE_GATE).nIncome;
        RunDays(1);
        ASSERT_TRUE(pNext->IsPlayed());
        EXPECT_EQ(m_pHuman->GetSeasonEntry(FINANCE_LEAGUE_GATE).nIncome - nBefore, nForNext)
            << "fans' confidence " << int{c.nMood} << ", ticket policy " << int{c.byPolicy};
        // The crowd the match-day sales and costs are projected for.
        EXPECT_EQ(m_pHuman->GetAttendanceTrend()[0], nCrowd);
    }
    // A smaller crowd costs less to look after. (What it buys may be held
    // to the stock either way.)
    auto matchdayCosts = [this](int8_t nMood) {
        m_pClub->m_nFanConfidence = nMood;
        int64_t nCosts = 0;
        for (const PROJECTEDMONTH& month : Months())
            for (int c = 96; c <= 102; ++c)
                nCosts += month.aMonth[c].nExpense;
        return nCosts;
    };
    EXPECT_LT(matchdayCosts(5), matchdayCosts(100));
}

// Fans who have lost heart drift back toward the club's usual confidence
// week by week, each home gate denting it a little, as the days work it
// out: the projection's crowds come back with them instead of staying as
// low as today's for six months.
TEST_F(Projection, AKnockedDownCrowdComesBackInTheMonthsAhead)
{
    PlayTo(CDate(1999, 10, 4));
    m_pClub->m_nFanConfidence = 5;
    const CTicketPrices prices = CTicketPrices::Of(*m_pHuman);
    const CDate today = H().GetGameDate();
    for (int nWeeks : {4, 8, 12}) {
        const int nConfidence = CClubBooks::Of(*m_pClub).ProjectFanConfidence(CDate(today.GetValue(), 7 * nWeeks));
        EXPECT_GT(nConfidence, m_pClub->m_nFanConfidence) << nWeeks << " weeks on";
        EXPECT_LE(nConfidence, m_pClub->GetUsualFanConfidence()) << nWeeks << " weeks on";
    }
    const std::vector<PROJECTEDMONTH> months = Months();
    ASSERT_EQ(months.size(), 6u);
    // The league's home matches of the month m months on, played or not.
    auto homeMatches = [&](size_t m) {
        const int nMonth = (today.GetMonth() + static_cast<int>(m) - 1) % 12 + 1;
        return CMatchdaySales::Of(*m_pClub).CountHomeMatchesInMonth(nMonth, false) -
               CMatchdaySales::Of(*m_pClub).CountHomeMatchesInMonth(nMonth, true);
    };
    auto gatePerMatch = [&](size_t m) {
        return homeMatches(m) > 0 ? months[m].aMonth[FINANCE_LEAGUE_GATE].nIncome / homeMatches(m) : 0;
    };
    ASSERT_GT(gatePerMatch(1), 0);
    EXPECT_GT(gatePerMatch(3), gatePerMatch(1));

    // Played on, the weeks bring the fans back: the next months' home gates
    // are nearer what was projected for them than today's mood would say.
    const int32_t nTodaysGate = prices.GetProjectedTicketIncome(MATCHKIND_LEAGUE);
    const size_t nClosedBefore = CFinanceMonthFile::ReadMonths(m_pHuman->GetHistoryFileName()).size();
    while (m_pHuman->CountFinanceMonths() < nClosedBefore + 4)
        RunDays(1);
    const std::vector<FINANCEMONTH> closed = CFinanceMonthFile::ReadMonths(m_pHuman->GetHistoryFileName());
    const int64_t nPlayed = closed[nClosedBefore + 3].aMonth[FINANCE_LEAGUE_GATE].nIncome;
    const int64_t nProjected = months[3].aMonth[FINANCE_LEAGUE_GATE].nIncome;
    EXPECT_LT(std::llabs(nPlayed - nProjected),
              std::llabs(nPlayed - static_cast<int64_t>(nTodaysGate) * homeMatches(3)))
        << "played " << nPlayed << ", projected " << nProjected << ", at today's gate "
        << static_cast<int64_t>(nTodaysGate) * homeMatches(3);
}

// The television chooses its matches of the month after the next as a month
// closes, by the fixture list and the counts alone, and pays the clubs at
// once: the projection holds that money in the month it closes. From a
// month's last day, with the table as it will be, the running month holds
// exactly what the close books; a club of a division the television does not
// watch is forecast nothing.
TEST_F(Projection, TheTelevisionsMoneyIsForecastForTheMonthItIsPaidIn)
{
    ASSERT_NE(m_pClub->m_pDivision, nullptr);
    int64_t nForecastInAll = 0;
    for (const CDate lastDay : {CDate(1999, 8, 31), CDate(1999, 10, 31), CDate(1999, 11, 30), CDate(1999, 12, 31)}) {
        PlayTo(lastDay);
        const std::vector<PROJECTEDMONTH> months = Months();
        ASSERT_EQ(months.size(), 6u);
        const int64_t nBookedBefore = m_pHuman->GetMonthEntry(FINANCE_TELEVISION_AND_LEVEL).nIncome;
        const int64_t nForecast = months[0].aMonth[FINANCE_TELEVISION_AND_LEVEL].nIncome - nBookedBefore;
        RunDays(1);
        const std::vector<FINANCEMONTH> closed = CFinanceMonthFile::ReadMonths(m_pHuman->GetHistoryFileName());
        ASSERT_FALSE(closed.empty());
        EXPECT_EQ(closed.back().aMonth[FINANCE_TELEVISION_AND_LEVEL].nIncome - nBookedBefore, nForecast)
            << "the television's money of the close of " << lastDay.GetValue();
        nForecastInAll += nForecast;
    }
    EXPECT_GT(nForecastInAll, 0) << "the club was never chosen: the check means nothing";

    for (const CDivisionDatabase* pDivision : m_pClub->GetCountry()->GetDivisions().Items<CDivisionDatabase>()) {
        if (pDivision == m_pClub->m_pDivision || pDivision->m_lstClubsByTable.IsEmpty())
            continue;
        const auto* pOther = static_cast<const CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
        EXPECT_EQ(ForecastTelevisionMoney(*pDivision, ReadTelevisionState(*pDivision), pOther->m_wClubId,
                                          H().GetGameDate(), 6),
                  std::vector<int64_t>(6, 0))
            << "division " << int{pDivision->m_byDivisionNumber};
    }
}

// The bank works out a month's interest at its close on the balance before
// the close's own payments (the wages) reach it, at the rate that held over
// the month (the economy moves on just before the close): from a month's
// last day the projection holds what the close then books.
TEST_F(Projection, TheMonthsInterestIsOnTheBalanceBeforeItsClose)
{
    CCountryDatabase* pCountry = m_pClub->GetCountry();
    int nRateMoved = 0;
    // Four closes, so that the months whose draw holds the economy still
    // (one month in four or so) leave the check its meaning.
    for (const CDate lastDay : {CDate(1999, 8, 31), CDate(1999, 9, 30), CDate(1999, 11, 30), CDate(1999, 12, 31)}) {
        PlayTo(lastDay);
        const std::vector<PROJECTEDMONTH> months = Months();
        ASSERT_EQ(months.size(), 6u);
        // A steep trend moves the base rate by a whole per cent at the close,
        // unless that month's draw holds the economy still.
        pCountry->SetEconomyTrend(100);
        RunDays(1);
        pCountry->SetEconomyTrend(0);
        nRateMoved += pCountry->GetEconomyIndex() / 100 != pCountry->GetPreviousEconomyIndex() / 100;
        const std::vector<FINANCEMONTH> closed = CFinanceMonthFile::ReadMonths(m_pHuman->GetHistoryFileName());
        ASSERT_FALSE(closed.empty());
        const FINANCEENTRY& interest = closed.back().aMonth[FINANCE_INTEREST_RECEIVED];
        const FINANCEENTRY& charges = closed.back().aMonth[FINANCE_OVERDRAFT_CHARGES];
        EXPECT_GT(interest.nIncome + charges.nExpense, 0) << "no interest: the check means nothing";
        EXPECT_EQ(months[0].aMonth[FINANCE_INTEREST_RECEIVED].nIncome, interest.nIncome) << lastDay.GetValue();
        EXPECT_EQ(months[0].aMonth[FINANCE_OVERDRAFT_CHARGES].nExpense, charges.nExpense) << lastDay.GetValue();
    }
    EXPECT_GT(nRateMoved, 0) << "the rate never moved at a close: that part of the check means nothing";
}

// An away cup tie brings the club its share of the gate the host's match
// day will work out, not of the host's average crowd: a computer host's
// from its ground, to within the day's draw, a human host's from his prices
// stand by stand, to the pound. Either host's fans, knocked down, come part
// of the way back on the Monday before the tie and are moved by the table,
// the host being in its promotion or relegation places.
TEST_F(Projection, AnAwayCupGateIsTheGateTheHostsMatchDayWorksOut)
{
    constexpr int kMonday = 1;
    constexpr int8_t kKnockedDown = 10;
    PlayTo(CDate(1999, 10, 15));
    const auto byDomestic = static_cast<CUP_NUMBER>(m_pClub->m_pCountry->GetID());
    for (const bool bHumanHost : {false, true}) {
        // A Sunday, its table standing as Saturday left it, and the Tuesday
        // after it, with no league match of the division and no match of
        // the club between: the places hold.
        CDate monday(H().GetGameDate().GetValue(), 2);
        while (monday.GetDayOfWeek() != kMonday)
            monday = CDate(monday.GetValue(), 1);
        auto quietWeek = [&] {
            const CDate saturday(monday.GetValue(), -2), tuesday(monday.GetValue(), 1);
            bool bQuiet = NoMatchBetween(*m_pClub, saturday, tuesday);
            for (const CDivisionFixturesDatabase* p :
                 m_pClub->m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                bQuiet &= !(saturday < p->GetDate() && p->GetDate() < tuesday);
            return bQuiet;
        };
        for (int nWeeks = 0; nWeeks < 8 && !quietWeek(); ++nWeeks)
            monday = CDate(monday.GetValue(), 7);
        ASSERT_TRUE(quietWeek());
        const CDate tuesday(monday.GetValue(), 1);
        PlayTo(CDate(monday.GetValue(), -1));
        // A host of the division in its promotion or relegation places.
        CClubDatabase* pHost = nullptr;
        for (CClubDatabase* p : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            if (!pHost && p != m_pClub && p->m_pGround && !H().GetSaveGameForClub(p) &&
                p->GetTableMood(p->m_HomeRow.byPlayed + p->m_AwayRow.byPlayed) != 0 &&
                NoMatchBetween(*p, CDate(monday.GetValue(), -2), tuesday))
                pHost = p;
        ASSERT_NE(pHost, nullptr);
        if (bHumanHost) {
            CSaveGame* pOther = CSaveGame::CreateNewHuman(H(), 1, "Bea Marlow", 7, 1);
            ASSERT_NE(pOther, nullptr);
            pOther->TakeOverClub(pHost);
        }
        pHost->m_nFanConfidence = kKnockedDown;
        const CDate today = H().GetGameDate();
        const auto m =
            static_cast<size_t>((tuesday.GetYear() - today.GetYear()) * 12 + tuesday.GetMonth() - today.GetMonth());
        const std::vector<PROJECTEDMONTH> without = Months();
        auto* pTie = new CCupFixturesDatabase;
        pTie->Set(1, tuesday, pHost->GetID(), m_pClub->GetID(), 0, 0, 0, byDomestic, 0);
        m_pClub->m_pCountry->AddCupFixture(pTie);
        const std::vector<PROJECTEDMONTH> with = Months();
        ASSERT_EQ(with.size(), 6u);
        const int64_t nProjected =
            with[m].aMonth[FINANCE_CUP_GATE_AWAY].nIncome - without[m].aMonth[FINANCE_CUP_GATE_AWAY].nIncome;

        // The Monday's work, then the tie's gate as its match books it.
        PlayTo(monday);
        H().ProcessDay();
        ASSERT_EQ(H().GetGameDate(), tuesday);
        EXPECT_GT(pHost->m_nFanConfidence, kKnockedDown) << "the Monday brought no fans back";
        const int64_t nBefore = m_pHuman->GetMonthEntry(FINANCE_CUP_GATE_AWAY).nIncome;
        int32_t nReceipts = 0;
        int nCrowd = 0;
        pHost->GetMatchAttendanceAsPercentage(m_pClub, GetCupMatchKind(byDomestic), &nReceipts, &nCrowd);
        const int64_t nBooked = m_pHuman->GetMonthEntry(FINANCE_CUP_GATE_AWAY).nIncome - nBefore;
        ASSERT_TRUE(m_pClub->m_pCountry->RemoveCupFixture(pTie));
        H().DoMatchDay(tuesday);
        EXPECT_GT(nBooked, 0);
        if (bHumanHost)
            EXPECT_EQ(nProjected, nBooked) << "a human host's gate";
        else {
            // The middle of a draw of up to a hundredth of the ground either way.
            const int nHalfSpread = static_cast<int>(0.02 * pHost->m_pGround->GetCapacity()) / 2 + 1;
            EXPECT_NEAR(static_cast<double>(nProjected), static_cast<double>(nBooked),
                        CClubBooks::Of(*pHost).GetStandardTicketPrices(2) * nHalfSpread / 3.0 + 1.0)
                << "a crowd of " << nCrowd;
        }
    }
}

// A cup tie at a neutral ground (a final) brings the club a third of that
// ground's gate, as the match books it, and none of a home match's money:
// no home gate, no match-day sales or costs at its own ground.
TEST_F(Projection, ATieAtANeutralGroundIsNoHomeMatch)
{
    PlayTo(CDate(1999, 9, 3));
    CClubDatabase* pOther = H().GetClubFromID(2);
    ASSERT_NE(pOther, nullptr);
    const CGroundDatabase* pNeutral = H().GetGroundFromID(pOther->m_wHomeGroundId == 3 ? 4 : 3);
    ASSERT_NE(pNeutral, nullptr);
    ASSERT_NE(pNeutral->GetID(), m_pClub->m_wHomeGroundId);
    const auto byDomestic = static_cast<CUP_NUMBER>(m_pClub->m_pCountry->GetID());
    auto* pTie = new CCupFixturesDatabase;
    pTie->Set(1, CDate(1999, 9, 29), m_pClub->GetID(), pOther->GetID(), 0, 0, 0, byDomestic, 0);
    m_pClub->m_pCountry->AddCupFixture(pTie);
    int64_t anIncome[FINANCE_CATEGORIES] = {}, anExpense[FINANCE_CATEGORIES] = {};
    const int nAtHome = CMatchdaySales::Of(*m_pClub).CountHomeMatchesInMonth(9, false, &H().GetGameDate());
    pTie->SetGroundID(m_pClub->m_wHomeGroundId);
    const std::vector<PROJECTEDMONTH> home = Months();
    pTie->SetGroundID(pNeutral->GetID());
    const std::vector<PROJECTEDMONTH> neutral = Months();
    ASSERT_EQ(home.size(), 6u);
    ASSERT_EQ(neutral.size(), 6u);
    for (int c = 0; c < FINANCE_CATEGORIES; ++c) {
        anIncome[c] = home[0].aMonth[c].nIncome - neutral[0].aMonth[c].nIncome;
        anExpense[c] = home[0].aMonth[c].nExpense - neutral[0].aMonth[c].nExpense;
    }
    EXPECT_EQ(CMatchdaySales::Of(*m_pClub).CountHomeMatchesInMonth(9, false, &H().GetGameDate()), nAtHome - 1);
    EXPECT_GT(anIncome[1], 0) << "the home gate is not taken";
    EXPECT_GT(anExpense[3], 0) << "nor is the visitor's third paid";
    EXPECT_EQ(-anIncome[2],
              CClubBooks::Of(*m_pClub).ProjectNeutralGate(pTie->GetDate(), pOther, MATCHKIND_DOMESTIC_CUP, *pNeutral));
    EXPECT_GT(-anIncome[2], 0);
    int64_t nFacilities = 0, nCosts = 0;
    for (int c = 28; c <= 44; ++c)
        nFacilities += anIncome[c];
    for (int c = 96; c <= 102; ++c)
        nCosts += anExpense[c];
    EXPECT_GT(nFacilities, 0) << "no facility sales at the club's ground";
    EXPECT_GT(nCosts, 0) << "no match-day costs there";
}

}  // namespace
