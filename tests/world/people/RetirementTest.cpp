// Players retiring in play: the quarter's value update marks a player once he
// reaches his retirement age, and the season turn takes every marked player
// out of the game into the retired file, off the markets.
#include "../days/DayLoopSupport.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CRetiredRecords.h"

#include <filesystem>

namespace seasonturn_test {
namespace {

using dayloop_test::DayLoopWorld;

class Retirement : public DayLoopWorld {
protected:
    bool IsRetiredEntry(ID_PLAYER id)
    {
        const ITEMPLAYERINFORMATION* pEntry = H().Identifiers().GetPlayerInformation(id);
        return pEntry && (pEntry->dwFlags & PLAYERINFO_RETIRED);
    }
    bool AnyClubHolds(ID_PLAYER id)
    {
        for (CDivisionDatabase* pDivision : Divisions())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                for (const CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                    if (p->m_idPerson == id)
                        return true;
                for (const CPlayerDatabase* p : pClub->m_lstLoanIns.Items<CPlayerDatabase>())
                    if (p->m_idPerson == id)
                        return true;
            }
        return false;
    }
    void RunTo(const CDate& date)
    {
        while (H().GetGameDate() < date && !HasFatalFailure())
            RunDays(1);
    }
};

TEST_F(Retirement, PlayersAtTheirRetirementAgeAreMarkedAndLeaveAtTheTurn)
{
    CClubDatabase* pClub =
        *Divisions().front()->m_lstClubsByTable.Items<CClubDatabase>().begin();
    // Players whose retirement age stays put over the months the test runs:
    // standing in the squad well inside the band that moves it, and a
    // middling fitness.
    std::vector<CPlayerDatabase*> players;
    for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        const int nAboveSquad = p->m_byRating - pClub->m_byAverageRating;
        if (p->m_byTransferState == 0 && !(p->m_dwFlags & PLAYER_FLAG_RETIRING) && nAboveSquad > -8 &&
            nAboveSquad < 3) {
            p->m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] = 6000;
            players.push_back(p);
        }
    }
    ASSERT_GE(players.size(), 2u);
    CPlayerDatabase* pOld = players[0];
    CPlayerDatabase* pNearly = players[1];
    for (CPlayerDatabase* p : {pOld, pNearly})
        p->m_awAttributes[PLAYER_ATTRIBUTE_INJURYPRONE] = 0;
    // At his retirement age on 1 August 1999; the other reaches his on
    // 2 September, the day after the quarter's update.
    const DATERECORD oldBirth = {static_cast<uint16_t>(1999 - pOld->GetRetirementAge()), 8, 1};
    pOld->m_DateOfBirth = oldBirth;
    pNearly->m_DateOfBirth = {static_cast<uint16_t>(1999 - pNearly->GetRetirementAge()), 9, 2};
    // Both contracts end with the season, so neither plays on to see one out.
    for (CPlayerDatabase* p : {pOld, pNearly})
        p->m_Contract.dwEndDate = CDate(2000, 6, 30).GetValue();
    const ID_PLAYER idOld = pOld->m_idPerson;
    const ID_PLAYER idNearly = pNearly->m_idPerson;

    RunTo(CDate(1999, 8, 31));
    EXPECT_FALSE(pOld->m_dwFlags & PLAYER_FLAG_RETIRING) << "the announcement waits for the quarter";
    // A man made so much older loses skill, and with it his standing, over
    // the weeks: dated again against his age to stop as it is the day before
    // the quarter's update.
    pNearly->m_DateOfBirth.wYear = static_cast<uint16_t>(1999 - pNearly->GetRetirementAge());
    RunTo(CDate(1999, 9, 2));
    // The quarter's step lays the players' records out again: found anew.
    pOld = H().GetPlayerFromID(idOld);
    pNearly = H().GetPlayerFromID(idNearly);
    ASSERT_NE(pOld, nullptr);
    ASSERT_NE(pNearly, nullptr);
    EXPECT_TRUE(pOld->m_dwFlags & PLAYER_FLAG_RETIRING);
    EXPECT_FALSE(pNearly->m_dwFlags & PLAYER_FLAG_RETIRING) << "one day short of the age";
    EXPECT_TRUE(AnyClubHolds(idOld)) << "he plays the season out";
    EXPECT_FALSE(IsRetiredEntry(idOld));

    // His standing moves over the autumn too: dated again the day before
    // the December quarter, still past his age since 2 September.
    RunTo(CDate(1999, 11, 30));
    pNearly = H().GetPlayerFromID(idNearly);
    ASSERT_NE(pNearly, nullptr);
    pNearly->m_DateOfBirth.wYear = static_cast<uint16_t>(1999 - pNearly->GetRetirementAge());
    RunTo(CDate(2000, 7, 4));
    pNearly = H().GetPlayerFromID(idNearly);
    ASSERT_NE(pNearly, nullptr);
    EXPECT_TRUE(pNearly->m_dwFlags & PLAYER_FLAG_RETIRING) << "marked at the December quarter";
    const int nRetiredBefore = H().Retired().GetRetiredPlayerCount();
    RunTo(CDate(2000, 7, 6));
    ASSERT_FALSE(HasFatalFailure());
    for (ID_PLAYER id : {idOld, idNearly}) {
        EXPECT_TRUE(IsRetiredEntry(id)) << id;
        EXPECT_FALSE(AnyClubHolds(id)) << id;
    }
    const int nRetired = H().Retired().GetRetiredPlayerCount();
    EXPECT_GE(nRetired, nRetiredBefore + 2);
    // Each retired player is one short record of the file, read back by
    // identifier with what he was.
    EXPECT_EQ(std::filesystem::file_size("temp.rtp"), static_cast<uintmax_t>(nRetired) * 24u);
    const CPlayerDatabase* pReloaded = H().GetPlayerFromID(idOld);
    ASSERT_NE(pReloaded, nullptr);
    EXPECT_EQ(pReloaded->m_idPerson, idOld);
    EXPECT_EQ(pReloaded->m_DateOfBirth.wYear, oldBirth.wYear);
    EXPECT_EQ(pReloaded->m_DateOfBirth.byMonth, oldBirth.byMonth);
    EXPECT_TRUE(pReloaded->m_dwFlags & PLAYER_FLAG_RETIRING);
    EXPECT_EQ(pReloaded->m_pClub, nullptr);

    // Nobody retired is left on a market or in an offer.
    for (const CListMarketEntry* p : H().Markets().GetListMarket().Items<CListMarketEntry>())
        EXPECT_FALSE(IsRetiredEntry(p->GetPlayerID())) << p->GetPlayerID();
    for (const CLoanMarketEntry* p : H().Markets().GetLoanMarket().Items<CLoanMarketEntry>())
        EXPECT_FALSE(IsRetiredEntry(p->GetPlayerID())) << p->GetPlayerID();
    for (const CBuyOfferDatabase* p : H().Markets().GetBuyOffers().Items<CBuyOfferDatabase>())
        EXPECT_FALSE(IsRetiredEntry(p->GetPlayerID())) << p->GetPlayerID();
    for (const CLoanOfferDatabase* p : H().Markets().GetLoanOffers().Items<CLoanOfferDatabase>())
        EXPECT_FALSE(IsRetiredEntry(p->GetPlayerID())) << p->GetPlayerID();
    // Every club's squad still fields a team.
    for (CDivisionDatabase* pDivision : Divisions())
        for (const CClubDatabase* p : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            EXPECT_GE(p->m_lstPlayers.GetCount(), 11) << p->GetName();
}

// A man who reaches his age to stop with more than a season of his contract
// left plays it out, though no more than a year past that age: his club's old
// men leave as their contracts end, not all at one turn.
TEST_F(Retirement, AManPastHisAgePlaysOutALongContractForAYearAtMost)
{
    CClubDatabase* pClub = *Divisions().front()->m_lstClubsByTable.Items<CClubDatabase>().begin();
    CPlayerDatabase* pPlayer = nullptr;
    for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byRole != PLAYER_ROLE_GOALKEEPER && !(p->m_dwFlags & PLAYER_FLAG_RETIRING)) {
            pPlayer = p;
            break;
        }
    ASSERT_NE(pPlayer, nullptr);
    const CDate today = H().GetGameDate();
    const int nStop = pPlayer->GetRetirementAge();
    ASSERT_LT(nStop + 1, 38) << "a man already at the latest age stops whatever his contract";
    const struct {
        int nYearsPast, nWeeksLeft;
        bool bMarked;
    } cases[] = {
        {-1, 10, false},  // not yet at his age, contract or not
        {0, 20, true},    // at his age, his contract ending this season
        {0, 52, true},    // ... or within a year
        {0, 54, false},   // at his age with more than a season left: plays it out
        {0, 300, false},  // ... however long
        {1, 300, true},   // a year past his age: stops, contract or not
        {2, 300, true},
    };
    for (const auto& c : cases) {
        pPlayer->m_dwFlags &= ~PLAYER_FLAG_RETIRING;
        // Born a week ago, so many years before: his age is exact.
        const CDate born(today.GetValue(), -7);
        pPlayer->m_DateOfBirth = {static_cast<uint16_t>(born.GetYear() - nStop - c.nYearsPast),
                                  static_cast<uint8_t>(born.GetMonth()), static_cast<uint8_t>(born.GetDay())};
        pPlayer->m_Contract.dwEndDate = CDate(today.GetValue(), c.nWeeksLeft * 7 + 3).GetValue();
        ASSERT_EQ(pPlayer->GetAge(), nStop + c.nYearsPast);
        EXPECT_EQ(pPlayer->CheckRetirementAge(), c.bMarked) << c.nYearsPast << " years past, " << c.nWeeksLeft;
        EXPECT_EQ((pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) != 0, c.bMarked) << c.nYearsPast << " years past";
    }
}

}  // namespace
}  // namespace seasonturn_test
