// Rules of the computer clubs of the starting world: what a club asks for a
// player, the bonuses a negotiation proposes, and a squad that never ends a
// day short.
#include "../days/DayLoopSupport.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/markets/CMarketBook.h"

#include <set>
#include <vector>

using namespace dayloop_test;

namespace {

class ClubRules : public DayLoopWorld {
protected:
    CClubDatabase* FirstClubOfKind(bool bLeague)
    {
        for (CDivisionDatabase* pDivision : Divisions())
            if ((pDivision->m_byKind == DIVISION_KIND_LEAGUE) == bLeague && pDivision->GetClubCount() > 0)
                return static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
        return nullptr;
    }
};

}  // namespace

// The asking value lies within 85-115 % of the player's value, or of what
// his band gives when his value is more than twice that; it varies from one
// value to another but holds while his value does, and the asking terms a
// club builds add up to it.
TEST_F(ClubRules, TheAskingValueVariesAroundTheValuation)
{
    CClubDatabase* pClub = FirstClubOfKind(true);
    ASSERT_NE(pClub, nullptr);
    // A valuation under 1,000,000 even when doubled, where the money scale
    // steps by 10,000 (above it by 250,000, too coarse to show variety).
    CPlayerDatabase* p = nullptr;
    for (CClubDatabase* pOther : Clubs())
        for (CPlayerDatabase* q : pOther->m_lstPlayers.Items<CPlayerDatabase>())
            if (!p && q->GetPlayerValue(q->m_byValueBand) >= 150000 && q->GetPlayerValue(q->m_byValueBand) <= 400000)
                p = q;
    ASSERT_NE(p, nullptr);
    const int64_t nBand = p->GetPlayerValue(p->m_byValueBand);
    struct Case {
        const char* pszName;
        int64_t nValue;
        bool bCapped;
    };
    const Case cases[] = {
        {"his own value", nBand, false},
        {"twice his band's value is still his own", nBand * 2, false},
        {"over twice his band's value is capped", nBand * 3, true},
    };
    // Values a little under each case's, so that the draw has values to vary over.
    constexpr int kValues = 60;
    constexpr int64_t kValueStep = 1000;
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int k = 0; k < kValues; ++k) {
            const int64_t nValue = c.nValue - k * kValueStep;
            p->m_dwValue = static_cast<uint32_t>(nValue);
            const int64_t nValued = c.bCapped ? nBand : nValue;
            const int32_t nAsking = pClub->GetPlayerAskingValue(p);
            EXPECT_GE(nAsking, CDatabaseHandler::RoundMoneyValue(static_cast<int32_t>(nValued * 85 / 100)))
                << c.pszName;
            EXPECT_LE(nAsking, nValued * 115 / 100) << c.pszName;
            EXPECT_EQ(nAsking, CDatabaseHandler::RoundMoneyValue(nAsking)) << c.pszName << ": not on the money scale";
            EXPECT_EQ(pClub->GetPlayerAskingValue(p), nAsking) << c.pszName << ": asked again, he costs the same";
            seen.insert(nAsking);
        }
        EXPECT_GE(seen.size(), 5u) << c.pszName << ": the asking value hardly varies";
    }
    EXPECT_EQ(pClub->GetPlayerAskingValue(nullptr), 0);

    // The club's asking terms are the asking value in instalments, the same
    // at each asking.
    p->m_dwValue = static_cast<uint32_t>(nBand);
    uint32_t adwFirst[CBuyOfferDatabase::TERMS];
    CClubTransferDesk(*pClub).BuildAskingTerms(adwFirst, p);
    const int32_t nTotal = CClubTransferDesk::GetTermsTotal(adwFirst);
    // Each of at most 25 instalments drops what its division leaves over.
    constexpr int kMostInstalments = 25;
    EXPECT_GE(nTotal + kMostInstalments, CDatabaseHandler::RoundMoneyValue(static_cast<int32_t>(nBand * 85 / 100)));
    EXPECT_LE(nTotal, nBand * 115 / 100);
    for (int i = 0; i < 5; ++i) {
        uint32_t adwTerms[CBuyOfferDatabase::TERMS];
        CClubTransferDesk(*pClub).BuildAskingTerms(adwTerms, p);
        EXPECT_EQ(CClubTransferDesk::GetTermsTotal(adwTerms), nTotal) << "asked again, the terms add up the same";
    }
}

// Goals and clean-sheet targets follow a contract's positional rules, an
// appearance bonus the player's rating; every amount is divided by the
// division's level. A draw that fails proposes nothing.
TEST_F(ClubRules, NegotiationProposalsFollowThePositionAndTheDivision)
{
    CClubDatabase* pClub = FirstClubOfKind(true);
    ASSERT_NE(pClub, nullptr);
    const int nLevel = std::clamp<int>(pClub->m_pDivision->m_byDivisionNumber, 1, 4);
    const int nMatches = std::max(21, (pClub->m_pDivision->GetClubCount() - 1) * 2);
    CPlayerDatabase* p = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData);
    p->m_byRating = 90;
    struct Case {
        const char* pszName;
        int nPosition;
        bool bGoals, bCleanSheets;
    };
    const Case cases[] = {
        {"goalkeeper", 0, false, true}, {"defender", 1, true, true}, {"midfielder", 2, true, true},
        {"attacker", 3, true, false},
    };
    for (const Case& c : cases) {
        p->m_byPosition = static_cast<uint8_t>(c.nPosition);
        int nGoals = 0, nCleanSheets = 0, nAppearances = 0;
        for (int i = 0; i < 2000; ++i) {
            int nTarget = -1, nAmount = -1;
            if (p->GetClubSeasonGoals(pClub, nTarget, nAmount)) {
                ++nGoals;
                EXPECT_GE(nTarget, 25) << c.pszName;
                EXPECT_LE(nTarget, 35) << c.pszName;
                EXPECT_EQ(nAmount * nLevel % 1000, 0) << c.pszName;
                EXPECT_GE(nAmount, 10000 / nLevel) << c.pszName;
                EXPECT_LE(nAmount, 20000 / nLevel) << c.pszName;
            }
            else {
                EXPECT_EQ(nTarget, 0) << c.pszName;
                EXPECT_EQ(nAmount, 0) << c.pszName;
            }
            if (p->GetClubSeasonCleanSheets(pClub, nTarget, nAmount)) {
                ++nCleanSheets;
                EXPECT_GE(nTarget, 20) << c.pszName;
                EXPECT_LT(nTarget, nMatches) << c.pszName;
                EXPECT_GE(nAmount, 10000 / nLevel) << c.pszName;
                EXPECT_LE(nAmount, 20000 / nLevel) << c.pszName;
            }
            if (p->ProposeAppearanceBonus(pClub, nTarget, nAmount)) {
                ++nAppearances;
                EXPECT_GE(nTarget, 20) << c.pszName;
                EXPECT_LT(nTarget, nMatches) << c.pszName;
                EXPECT_EQ(nAmount * nLevel % 5000, 0) << c.pszName;
                EXPECT_GE(nAmount, 10000 / nLevel) << c.pszName;
                EXPECT_LE(nAmount, 60000 / nLevel) << c.pszName;
            }
        }
        EXPECT_EQ(nGoals > 0, c.bGoals) << c.pszName;
        EXPECT_EQ(nCleanSheets > 0, c.bCleanSheets) << c.pszName;
        // A player rated 71 or more is proposed one about half the time.
        EXPECT_GT(nAppearances, 800) << c.pszName;
        EXPECT_LT(nAppearances, 1200) << c.pszName;
    }
    // An attacker rated above 80 is proposed a goals target three times in four.
    p->m_byPosition = 3;
    int nGoals = 0;
    for (int i = 0; i < 2000; ++i) {
        int nTarget = 0, nAmount = 0;
        nGoals += p->GetClubSeasonGoals(pClub, nTarget, nAmount);
    }
    EXPECT_GT(nGoals, 1350);
    EXPECT_LT(nGoals, 1650);

    LogCapture log;
    p->m_byPosition = 7;
    int nTarget = -1, nAmount = -1;
    EXPECT_FALSE(p->GetClubSeasonGoals(pClub, nTarget, nAmount));
    EXPECT_EQ(nTarget + nAmount, 0);
    EXPECT_FALSE(p->GetClubSeasonCleanSheets(pClub, nTarget, nAmount));
    EXPECT_TRUE(log.Contains("[CPlayerDatabase::GetClubSeasonGoals] Unknown Player Position"));
    EXPECT_TRUE(log.Contains("[CPlayerDatabase::GetClubSeasonCleanSheets] Unknown Player Position"));
}

// Players who leave on one day (here they retire) never leave a computer
// club short at the day's end: it fills its groups that day, from its youths
// in a top division and from free and new players in the others.
TEST_F(ClubRules, NoComputerSquadEndsADayBelowItsMinimum)
{
    constexpr int kFillingSize = 18;
    // A club of the top division and one of the lowest.
    CClubDatabase* pLowest = nullptr;
    for (CDivisionDatabase* pDivision : Divisions())
        if (pDivision->GetClubCount() > 0)
            pLowest = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
    CClubDatabase* apClubs[2] = {FirstClubOfKind(true), pLowest};
    for (CClubDatabase* pClub : apClubs) {
        ASSERT_NE(pClub, nullptr);
        std::vector<CPlayerDatabase*> leaving;
        for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (pClub->m_lstPlayers.GetCount() - static_cast<int>(leaving.size()) > 14)
                leaving.push_back(p);
        for (CPlayerDatabase* p : leaving) {
            p->m_dwFlags |= PLAYER_FLAG_RETIRING;
            ASSERT_TRUE(H().Markets().RetirePlayer(p));
        }
        ASSERT_EQ(pClub->m_lstPlayers.GetCount(), 14) << pClub->m_szShortName;
    }
    RunDays(1);
    for (const CClubDatabase* pClub : apClubs) {
        EXPECT_GE(pClub->m_lstPlayers.GetCount(), kFillingSize) << pClub->m_szShortName;
        for (int g = 0; g < CLUB_POSITION_GROUPS; ++g)
            EXPECT_GT(pClub->CountSquadOfGroup(g), 0) << pClub->m_szShortName << " group " << g;
    }
    // Those who came up are men, not boys of 15 or 16.
    for (const CClubDatabase* pClub : apClubs)
        for (const CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            EXPECT_GE(p->GetAge(), 17) << pClub->m_szShortName;
    // A squad at the filling size is left as it is.
    CClubDatabase* pClub = FirstClubOfKind(true);
    const int nBefore = pClub->m_lstPlayers.GetCount();
    ASSERT_GE(nBefore, kFillingSize);
    pClub->HoldSquadMinimum();
    EXPECT_EQ(pClub->m_lstPlayers.GetCount(), nBefore);
}
