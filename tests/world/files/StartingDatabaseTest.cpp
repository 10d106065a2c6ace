// The generated starting database: it loads, every identifier in it
// resolves, and it saves back to the same bytes.
#include "WorldFileSupport.h"

#include "common/ShellServices.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/people/CPeoplePools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace worldfile_test;

namespace {

// Loads the generated database through the fixture's handler, then walks country, division, club
// and player lists and measures what it finds against the handler's own lookups and totals. Each
// test loads its own copy. Tests that follow links between objects, save for comparison or ask for
// value bands call SetupPointers straight after LoadBytes; the others need only lists and plain
// fields. The later tests judge the spread of the data (division sizes, ratings, followings,
// wages), the bytes of a save, the progress calls and the value band of one player whose links are
// swapped for a moment.
class StartingDatabaseTest : public WorldFileTest {};

// Works by agreement from both ends: each object reached through a list must also come back from
// the handler's lookup by identifier, and the numbers counted on the way down must match the
// handler's totals at the end.
TEST_F(StartingDatabaseTest, LoadsWithEveryIdentifierResolved)
{
    const Bytes bytes = StartingDatabase();
    ASSERT_FALSE(bytes.empty()) << "Data/Data.bin was not generated";
    ASSERT_TRUE(LoadBytes(*m_handler, bytes));
    // Has to come before the loops below, which compare pointer members such as m_pGround,
    // m_pDivision and m_pClub with the objects found by identifier.
    m_handler->SetupPointers();
    CDatabaseHandler& h = *m_handler;

    EXPECT_TRUE(h.IsDatabaseLoaded());
    EXPECT_EQ(h.GetCountryCount(), 9);
    ASSERT_NE(h.GetCountryFromID(1), nullptr);
    EXPECT_STREQ(h.GetCountryFromID(1)->GetName(), "England");

    // Both sets span the whole world, not one country: insert().second is false for an identifier
    // already seen, so a club or division number used twice anywhere fails at its second use.
    std::set<ID_CLUB> clubIds;
    std::set<uint8_t> divisionIds;
    int nPlayers = 0;
    for (CCountryDatabase* pCountry : h.GetCountries().Items<CCountryDatabase>()) {
        EXPECT_GE(pCountry->GetLevel(), 45) << pCountry->GetName();
        EXPECT_NE(pCountry->GetNationalGround(), nullptr) << pCountry->GetName();
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            EXPECT_TRUE(divisionIds.insert(pDivision->m_byDivisionId).second);
            EXPECT_EQ(pDivision->m_pCountry, pCountry);
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                SCOPED_TRACE(pClub->GetName());
                EXPECT_TRUE(clubIds.insert(pClub->m_wClubId).second);
                EXPECT_EQ(h.GetClubFromID(pClub->m_wClubId), pClub);
                EXPECT_EQ(pClub->m_pDivision, pDivision);
                EXPECT_EQ(pDivision->GetClubFromID(pClub->m_wClubId), pClub);
                // strlen leaves out the terminating zero, so 30 and 21 are the longest visible
                // names and a buffer needs one byte more.
                EXPECT_LE(std::strlen(pClub->GetName()), 30u);
                EXPECT_LE(std::strlen(pClub->GetShortName()), 21u);

                // Ground.
                ASSERT_NE(pClub->m_pGround, nullptr);
                // The club holds its ground twice, as an identifier and as a pointer. Both must
                // name the same object, or the ground would change after a save and load.
                EXPECT_EQ(pClub->m_pGround, h.GetGroundFromID(pClub->m_wHomeGroundId));
                EXPECT_GE(pClub->m_pGround->GetCapacity(), 50);
                EXPECT_EQ(pClub->m_pGround->GetComponentCount(), 0);

                // Squad: 18-40 with a goalkeeper and three of each outfield group.
                int anGroups[PLAYER_POSITION_COUNT] = {};
                // Players are checked from both sides: the squad list leads to the player, and the
                // player's own m_pClub must lead back. That also keeps one man from standing in
                // two squads, since he can point to one club only.
                for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
                    EXPECT_EQ(h.GetPlayerFromID(pPlayer->m_idPerson), pPlayer);
                    EXPECT_EQ(pPlayer->m_pClub, pClub);
                    EXPECT_NE(pPlayer->GetCurrentCareerEntry(), nullptr);
                    EXPECT_NE(*pPlayer->GetLastName(), '\0');
                    EXPECT_GE(pPlayer->GetAge(), 17);
                    EXPECT_LE(pPlayer->GetAge(), 40);
                    ++anGroups[pPlayer->m_byPosition];
                    ++nPlayers;
                }
                EXPECT_GE(pClub->m_lstPlayers.GetCount(), 18);
                EXPECT_LE(pClub->m_lstPlayers.GetCount(), 40);
                EXPECT_GE(anGroups[PLAYER_POSITION_GOALKEEPER], 1);
                // Starts at the defenders because the goalkeepers have their own, lower minimum of
                // one just above.
                for (int nGroup = PLAYER_POSITION_DEFENDER; nGroup < PLAYER_POSITION_COUNT; ++nGroup)
                    EXPECT_GE(anGroups[nGroup], 3);
                for (CYouthDatabase* pYouth : pClub->m_lstYouths.Items<CYouthDatabase>())
                    EXPECT_EQ(h.GetYouthFromID(pYouth->m_idPerson), pYouth);

                // Manager and staff.
                CManagerDatabase* pManager = pClub->GetManager();
                ASSERT_NE(pManager, nullptr);
                EXPECT_EQ(pManager->m_pClub, pClub);
                EXPECT_EQ(h.Identifiers().GetManagerState(pManager->GetId()), MANAGERSTATE_EMPLOYED);
                EXPECT_GE(pClub->m_lstStaff.GetCount(), CLUB_STAFF_KINDS);
                for (const void* pValue : pClub->m_lstStaff.Items<void>()) {
                    // The staff list carries identifiers in its pointer slots, not addresses of
                    // objects. The value is turned back into an ID_STAFF and looked up; using it
                    // as a pointer would read a meaningless address.
                    const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
                    const CStaffDatabase* pStaff = h.GetStaffFromID(idStaff);
                    ASSERT_NE(pStaff, nullptr);
                    EXPECT_EQ(pStaff->m_pClub, pClub);
                    EXPECT_GE(pStaff->m_byRating, 1);
                }
                // The list count above could be met by many staff of one kind, so the first slot
                // of each kind is checked as well; 0 there means that nobody fills it.
                for (int nKind = 0; nKind < CLUB_STAFF_KINDS; ++nKind)
                    EXPECT_NE(pClub->m_awStaffSlots[nKind][0], 0) << "staff kind " << nKind;
            }
            for (CDivisionFixturesDatabase* pFixture : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
                EXPECT_NE(h.GetClubFromID(pFixture->GetHomeClubID()), nullptr);
                EXPECT_NE(h.GetClubFromID(pFixture->GetAwayClubID()), nullptr);
            }
        }
    }
    EXPECT_EQ(static_cast<int>(clubIds.size()), h.Identifiers().GetClubTotal());
    // With the count above, the two ends prove that club identifiers run from 1 without a gap. For
    // a total of 3, {1, 2, 3} passes, while {1, 2, 4} has the right count but fails on its last
    // member.
    EXPECT_EQ(*clubIds.begin(), 1);
    EXPECT_EQ(*clubIds.rbegin(), h.Identifiers().GetClubTotal());
    // The table holds exactly as many players as the squads gave, so none is left outside a
    // division's club. The player count below may be higher than this, as not every identifier
    // need be taken by a player.
    EXPECT_EQ(h.Identifiers().GetPlayersInTable(), nPlayers);
    EXPECT_LE(nPlayers, h.Identifiers().GetPlayerCount());
    EXPECT_EQ(h.GetPlayerLimit(), h.Identifiers().GetPlayerCount() * 2);
    EXPECT_FALSE(h.GetYouths().IsEmpty());
    EXPECT_FALSE(h.Pools().GetStaffPool().IsEmpty());
    // This pool too keeps identifiers in its pointer slots, so each is cast back and looked up
    // rather than dereferenced.
    for (const void* pValue : h.Pools().GetUnemployedManagers().Items<void>()) {
        const auto idManager = static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(pValue));
        EXPECT_NE(h.Identifiers().GetPoolManager(idManager), nullptr);
    }
    EXPECT_EQ(h.GetGameSetting(0), 5);
    EXPECT_EQ(h.GetGameSetting(2), 6);
}

// Division sizes give the domestic cups their first-round clubs.
TEST_F(StartingDatabaseTest, DivisionsAreSizedForTheCups)
{
    ASSERT_TRUE(LoadBytes(*m_handler, StartingDatabase()));
    // Only these five countries have fixed sizes. The others are held just to the general limits
    // in the loop: an even number of clubs from 8 to 24.
    const std::map<std::string, std::vector<int>> expected = {
        {"England", {24, 24, 24, 24}}, {"Scotland", {10, 10, 10}}, {"France", {20, 20}},
        {"Italy", {18, 20}},           {"Belgium", {18, 18}},
    };
    std::set<std::string> names;
    for (const CCountryDatabase* pCountry : m_handler->GetCountries().Items<CCountryDatabase>()) {
        names.insert(pCountry->GetName());
        std::vector<int> sizes;
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            sizes.push_back(pDivision->GetClubCount());
            // With an even number every club can have an opponent on each match day; an odd number
            // would leave one idle.
            EXPECT_EQ(pDivision->GetClubCount() % 2, 0);
            EXPECT_GE(pDivision->GetClubCount(), 8);
            EXPECT_LE(pDivision->GetClubCount(), 24);
        }
        // The sizes were gathered in list order, so the comparison covers the order of the
        // divisions too: Italy must give 18 and then 20, not 20 and then 18.
        if (auto it = expected.find(pCountry->GetName()); it != expected.end()) {
            EXPECT_EQ(sizes, it->second) << pCountry->GetName();
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"England", "Scotland", "France", "Italy", "Germany", "Spain", "Holland",
                                            "Belgium", "Portugal"}));
}

// A club's squad follows its standing: the better reputation has the better
// players within a top division, and each division down is weaker on average.
TEST_F(StartingDatabaseTest, SquadsFollowReputationAndDivision)
{
    ASSERT_TRUE(LoadBytes(*m_handler, StartingDatabase()));
    // A club without players gives 0.0 instead of dividing by zero, which pulls its division's
    // mean down rather than turning it into a NaN.
    auto meanRating = [](const CClubDatabase* pClub) {
        double dSum = 0.0;
        for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            dSum += pPlayer->m_byRating;
        return pClub->m_lstPlayers.GetCount() ? dSum / pClub->m_lstPlayers.GetCount() : 0.0;
    };
    for (const CCountryDatabase* pCountry : m_handler->GetCountries().Items<CCountryDatabase>()) {
        // Begins at 101 so that the first division has a limit to stay under; after that each
        // division's mean is the limit for the next. The test is strict, so means of 70 and 70
        // fail, and it relies on the list running from the top division down.
        double dAbove = 101.0;
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            std::vector<std::pair<double, double>> clubs;  // reputation, mean rating
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                clubs.emplace_back(pClub->m_byReputation, meanRating(pClub));
            // Stops the test before the divisions by clubs.size() below.
            ASSERT_FALSE(clubs.empty());
            double dRep = 0.0, dRating = 0.0;
            for (const auto& [rep, rating] : clubs) {
                dRep += rep;
                dRating += rating;
            }
            dRep /= clubs.size();
            dRating /= clubs.size();
            EXPECT_LT(dRating, dAbove) << pCountry->GetName() << " division " << int(pDivision->m_byDivisionNumber);
            dAbove = dRating;
            if (pDivision->m_byDivisionNumber != 1)
                continue;
            // Correlation of reputation with mean rating. The sums are not divided by the number
            // of clubs because that factor cancels. Reputations 60, 70, 80 with ratings 50, 60, 55
            // give dCov 50 and variances 200 and 50, so 50 / sqrt(10000) = 0.5, which fails. If
            // all ratings were equal the result would be 0 / 0, a NaN, and that fails too.
            double dCov = 0.0, dVarRep = 0.0, dVarRating = 0.0;
            for (const auto& [rep, rating] : clubs) {
                dCov += (rep - dRep) * (rating - dRating);
                dVarRep += (rep - dRep) * (rep - dRep);
                dVarRating += (rating - dRating) * (rating - dRating);
            }
            EXPECT_GT(dCov / std::sqrt(dVarRep * dVarRating), 0.8) << pCountry->GetName();
        }
    }
}

// Every club has a following of its own: none is empty, the figures differ
// from club to club, and a country's followings thin division by division.
TEST_F(StartingDatabaseTest, EveryClubHasAFollowingByItsStanding)
{
    ASSERT_TRUE(LoadBytes(*m_handler, StartingDatabase()));
    m_handler->SetupPointers();
    // Gathered over all countries, so the last check asks for more than 30 different figures out
    // of the 99 allowed. A world that gave its clubs a few shared figures would pass the range
    // checks but fail there.
    std::set<int> figures;
    for (const CCountryDatabase* pCountry : m_handler->GetCountries().Items<CCountryDatabase>()) {
        double dAbove = 101.0;
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            double dSum = 0.0;
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                EXPECT_GE(pClub->m_bySupportExtra, 1) << pClub->GetName();
                EXPECT_LE(pClub->m_bySupportExtra, 99) << pClub->GetName();
                figures.insert(pClub->m_bySupportExtra);
                dSum += pClub->m_bySupportExtra;
            }
            // Guards the division below; a division without clubs ends the test here.
            ASSERT_GT(pDivision->GetClubCount(), 0);
            const double dMean = dSum / pDivision->GetClubCount();
            EXPECT_LT(dMean, dAbove) << pCountry->GetName() << " division " << int(pDivision->m_byDivisionNumber);
            dAbove = dMean;
        }
    }
    EXPECT_GT(figures.size(), 30u);
}

// A squad player starts on the wage the game's own contracts pay for his
// value, so a dearer player never earns less than a cheaper team-mate and a
// squad's wages spread with its values instead of sharing one floor (only
// the money scale's steps gather a few values on one wage).
TEST_F(StartingDatabaseTest, WagesAreTheContractRulesForThePlayersValues)
{
    ASSERT_TRUE(LoadBytes(*m_handler, StartingDatabase()));
    std::set<uint32_t> worldWages;
    int nPlayers = 0;
    for (const CCountryDatabase* pCountry : m_handler->GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                SCOPED_TRACE(pClub->GetName());
                std::vector<std::pair<uint32_t, uint32_t>> squad;  // value, wage
                std::set<uint32_t> values, wages;
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
                    const uint32_t dwWage = pPlayer->m_Contract.dwYearlyWage;
                    EXPECT_EQ(dwWage, CPlayerDatabase::ContractWageForValue(pPlayer->m_dwValue))
                        << "worth " << pPlayer->m_dwValue;
                    squad.emplace_back(pPlayer->m_dwValue, dwWage);
                    values.insert(pPlayer->m_dwValue);
                    wages.insert(dwWage);
                    worldWages.insert(dwWage);
                    ++nPlayers;
                }
                // Pairs sort by value and then by wage, so comparing neighbours is enough to prove
                // the order of the whole squad. Values 1000, 1000, 2000 with wages 50, 50, 40 fail
                // at the third man.
                std::sort(squad.begin(), squad.end());
                for (size_t i = 1; i < squad.size(); ++i)
                    EXPECT_LE(squad[i - 1].second, squad[i].second)
                        << "values " << squad[i - 1].first << " and " << squad[i].first;
                // Allows three different values to a wage on average: a squad with 24 different
                // values needs at least 8 different wages.
                EXPECT_GE(wages.size() * 3, values.size())
                    << values.size() << " different values, " << wages.size() << " different wages";
            }
    // Keeps the checks above from passing on a world with hardly any players in it.
    EXPECT_GT(nPlayers, 8000);
    EXPECT_GE(worldWages.size(), 50u);
}

TEST_F(StartingDatabaseTest, SavesBackToTheSameBytes)
{
    // The bytes are kept for the comparison, since the handler is saved from its loaded objects
    // and not from this buffer.
    const Bytes bytes = StartingDatabase();
    ASSERT_TRUE(LoadBytes(*m_handler, bytes));
    m_handler->SetupPointers();
    bool bSaved = false;
    const Bytes first = SaveBytes(*m_handler, &bSaved);
    EXPECT_TRUE(bSaved);
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes instead of the contents
    // of both files.
    EXPECT_TRUE(first == bytes) << "sizes " << first.size() << " and " << bytes.size();
    // A second save from the same handler shows that saving changes nothing the next save would
    // write.
    EXPECT_TRUE(SaveBytes(*m_handler) == first);
}

// Every counted list reports its progress; only the countries carry the flag.
TEST_F(StartingDatabaseTest, ReportsProgressByStage)
{
    std::map<int, std::set<int>> flagsByStage;
    std::vector<double> countryPercent;
    // The handler captures this test's locals by reference, so it must be taken off again before
    // they go out of scope.
    SetProgressHandler([&](double dPercent, int nStage, int nValue, int nFlag) {
        EXPECT_EQ(nValue, 1);
        flagsByStage[nStage].insert(nFlag);
        if (nStage == 1)
            countryPercent.push_back(dPercent);
    });
    // The result is kept and asserted only after the handler is cleared: an ASSERT here would
    // leave the test at once with the handler still pointing at dead locals.
    const bool bLoaded = LoadBytes(*m_handler, StartingDatabase());
    SaveBytes(*m_handler);
    SetProgressHandler(nullptr);
    ASSERT_TRUE(bLoaded);

    EXPECT_EQ(flagsByStage[1], std::set<int>{1});
    // A stage that reported nothing is created empty by the [] lookup and differs from {0}, so
    // silence fails as well as a wrong flag.
    for (int nStage : {2, 3, 11, 12})
        EXPECT_EQ(flagsByStage[nStage], std::set<int>{0}) << "stage " << nStage;
    // Uses count because [] would add the stage it asks about.
    EXPECT_EQ(flagsByStage.count(9), 0u);
    // Loading and saving each count up to 100 over the nine countries.
    ASSERT_EQ(countryPercent.size(), 18u);
    // The first of nine countries reports 100 / 9, about 11.1, and the ninth 100. Entries 0 to 8
    // belong to the load and 9 to 17 to the save.
    EXPECT_NEAR(countryPercent[0], 100.0 / 9, 1e-9);
    EXPECT_DOUBLE_EQ(countryPercent[8], 100.0);
}

}  // namespace

namespace {

// A player's value band reads his club's division and rating, whether his
// division's season has started and his country's level: the same player at
// a smaller club of a lower division stands in a lower band. The country's
// level is read as its payments read it, (byte / 10 + 5) x 10, so the
// starting world's countries, whose bytes are all 45 or more, price alike.
TEST_F(StartingDatabaseTest, AValueBandReadsTheClubDivisionAndCountry)
{
    ASSERT_TRUE(LoadBytes(*m_handler, StartingDatabase()));
    m_handler->SetupPointers();
    // The test's own statement of the club's share in the band: a rating of 76 or more gives 1, 41
    // to 75 gives 0, and 40 or less gives -1.
    const auto clubPart = [](const CClubDatabase* pClub) {
        return pClub->GetClubRating() > 75 ? 1 : pClub->GetClubRating() < 41 ? -1 : 0;
    };
    // The country's share by tens of its level: under 40 gives -2, 40 to 69 gives -1, the
    // seventies 0, the eighties 1, and 90 or more 2.
    const auto countryPart = [](const CCountryDatabase* pCountry) {
        const int nLevel = pCountry->GetCountryLevel() / 10;
        return nLevel <= 3 ? -2 : nLevel <= 6 ? -1 : nLevel == 7 ? 0 : nLevel == 8 ? 1 : 2;
    };
    CClubDatabase* pTop = nullptr;
    CClubDatabase* pFourth = nullptr;
    CCountryDatabase* pHighest = nullptr;
    CCountryDatabase* pLowest = nullptr;
    for (CCountryDatabase* pCountry : m_handler->GetCountries().Items<CCountryDatabase>()) {
        if (!pHighest || pCountry->GetLevel() > pHighest->GetLevel())
            pHighest = pCountry;
        if (!pLowest || pCountry->GetLevel() < pLowest->GetLevel())
            pLowest = pCountry;
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                // Asks for a club whose share is 1 and which has a player to borrow. Later matches
                // replace earlier ones, so the last such club in the world is used.
                if (pDivision->m_byDivisionNumber == 1 && clubPart(pClub) == 1 && !pClub->m_lstPlayers.IsEmpty())
                    pTop = pClub;
                if (pDivision->m_byDivisionNumber == 4)
                    pFourth = pClub;
            }
    }
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pFourth, nullptr);
    ASSERT_LT(pLowest->GetLevel(), pHighest->GetLevel());
    // The lowest byte of 45 gives 45 / 10 = 4, then (4 + 5) x 10 = 90, which is share 2.
    EXPECT_EQ(countryPart(pLowest), 2) << "a level byte of 40 or more reads a level of 90 or more";

    auto* pPlayer = static_cast<CPlayerDatabase*>(pTop->m_lstPlayers.GetHead()->pData);
    CCountryDatabase* pOwnCountry = pPlayer->m_pCountry;
    // The player is moved by changing his links alone, one at a time, so each difference from
    // nAtTop comes from a single cause. His own country is kept for the end.
    pPlayer->m_pCountry = pHighest;
    const int nAtTop = pPlayer->GetValueBand(true);

    // Division 1 gives 4, division 4 gives 1.
    pPlayer->m_pClub = pFourth;
    // The 3 is the step from division 1 to 4. If the lower club rates 35, its share is -1 against
    // 1 at the top, so the band falls by 3 + 2 = 5.
    EXPECT_EQ(pPlayer->GetValueBand(true), nAtTop - 3 - (clubPart(pTop) - clubPart(pFourth)));
    pPlayer->m_pClub = pTop;

    pPlayer->m_pCountry = pLowest;
    // Both shares are 2 when the lowest byte is 45 or more, so the expected difference is 0 even
    // though the two bytes differ.
    EXPECT_EQ(pPlayer->GetValueBand(true), nAtTop - (countryPart(pHighest) - countryPart(pLowest)));
    pPlayer->m_pCountry = pHighest;

    // Before the division's first match every man counts as playing; once it
    // is played, a man with no more than 30 % of the starts gets nothing.
    ASSERT_LE(pPlayer->GetStartPercentage(), 30);
    pTop->m_pDivision->m_bySeasonStarted = 1;
    EXPECT_EQ(pPlayer->GetValueBand(true), nAtTop - 1);
    // The flag and the country are put back, as the club was above, so that the player leaves the
    // test with the links he came with.
    pTop->m_pDivision->m_bySeasonStarted = 0;
    pPlayer->m_pCountry = pOwnCountry;
}

}  // namespace
