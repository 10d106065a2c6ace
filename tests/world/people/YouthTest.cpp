// Youth records on file and youth generation.
#include "../clubs/ClubTestSupport.h"
#include "world/clubs/CLeagueStatistics.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace clubs_test {
namespace {

// Checks youth records from both of their sources: bytes read back from a saved image, and random
// generation for a club and position. Constructing a youth registers it with the handler held by
// the fixture and destroying it removes the entry, so the scope of each local youth is part of
// what is tested. Generated results depend on the random seed, the game date, the identifiers
// already handed out and the league statistics. Tests that compare draws therefore set the seed
// first and, where bytes must match, start from a fresh handler.
class Youth : public PeopleWorld {
protected:
    // Saves the youth while it is still alive and registered; the local is destroyed on return, so
    // the caller gets only the bytes and, if asked for, the identifier.
    Bytes Generate(unsigned seed, CClubDatabase* club, int position, ID_PLAYER* id = nullptr)
    {
        plat::srand(seed);
        CYouthDatabase youth(club, position);
        if (id)
            *id = youth.m_idPerson;
        return SaveToBytes(youth, &CYouthDatabase::Save);
    }
};

TEST_F(Youth, RecordReadsAndWritesTheSameBytes)
{
    const Bytes image = MakeYouthImage(kYouthId);
    ByteStream stream(image);
    {
        CYouthDatabase youth(stream.reader(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(youth.IsLoaded());
        EXPECT_EQ(youth.m_dwValue, 41000u);
        EXPECT_EQ(youth.m_byRating, 33);
        EXPECT_EQ(youth.m_byCareerCount, 1);
        // One identifier table serves both kinds: the youth lookup finds the object itself, while
        // the player lookup must refuse the same identifier.
        EXPECT_EQ(m_handler->GetYouthFromID(kYouthId), &youth);
        EXPECT_EQ(m_handler->GetPlayerFromID(kYouthId), nullptr);
        EXPECT_EQ(m_handler->Identifiers().GetYouthsInTable(), 1);
        EXPECT_EQ(SaveToBytes(youth, &CYouthDatabase::Save), image);
    }
    // The inner scope has ended, so the destructor must have taken the entry out of the table.
    EXPECT_EQ(m_handler->GetYouthFromID(kYouthId), nullptr);
    EXPECT_EQ(m_handler->Identifiers().GetYouthsInTable(), 0);
}

TEST_F(Youth, CutOrDamagedRecordsAreRefused)
{
    const Bytes image = MakeYouthImage(kYouthId);
    // Tries every proper prefix, from no bytes to one short of the full image; the full length is
    // left out because it must load.
    for (size_t cut = 0; cut < image.size(); ++cut) {
        ByteStream stream(Bytes(image.begin(), image.begin() + static_cast<long>(cut)));
        CYouthDatabase youth(stream.reader(), nullptr, nullptr, nullptr);
        EXPECT_FALSE(youth.IsLoaded()) << "cut at " << cut;
        // Looked up while the refused youth is still in scope, so this shows that it was never
        // registered, not that its destructor cleaned up.
        ASSERT_EQ(m_handler->GetYouthFromID(kYouthId), nullptr) << "cut at " << cut;
    }
    Bytes damaged = image;
    // The image keeps its full length here, so the refusal comes from the value 101 and not from
    // missing bytes.
    Put8(damaged, 116 + 8, 101);  // rating
    ByteStream stream(damaged);
    CYouthDatabase youth(stream.reader(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(youth.IsLoaded());
    EXPECT_EQ(m_handler->GetYouthFromID(kYouthId), nullptr);
}

TEST_F(Youth, GenerationIsReproducibleFromTheSeed)
{
    // Each run in a fresh root, so that identifiers and statistics start alike.
    ID_PLAYER firstId = 0, secondId = 0;
    const Bytes first = Generate(77, nullptr, PLAYER_POSITION_MIDFIELDER, &firstId);
    // The old handler is destroyed before the new one is built. Assigning make_unique alone would
    // construct the second while the first still existed.
    m_handler.reset();
    m_handler = std::make_unique<CDatabaseHandler>();
    m_handler->SetGameDate(CDate(2001, 8, 1));
    const Bytes second = Generate(77, nullptr, PLAYER_POSITION_MIDFIELDER, &secondId);
    // A fresh handler gives out identifier 1 first. Were the second run to get another number, the
    // saved bytes could differ although the seed is the same.
    EXPECT_EQ(firstId, 1u);
    EXPECT_EQ(secondId, 1u);
    EXPECT_EQ(first, second);
    EXPECT_NE(Generate(78, nullptr, PLAYER_POSITION_MIDFIELDER), first);
}

TEST_F(Youth, GeneratedYouthIsRegisteredAndPlausible)
{
    CClubDatabase club;
    club.m_wClubId = 5;
    club.m_byReputation = 70;
    club.m_bySupportLevel = 60;
    // Seeded once before the loop, so the four positions draw from one continuing sequence and
    // adding a draw for one changes those after it.
    plat::srand(5);
    for (int position = 0; position < PLAYER_POSITION_COUNT; ++position) {
        // Allocated on the heap because the club keeps the pointer after the loop body ends.
        auto* youth = new CYouthDatabase(&club, position);
        EXPECT_EQ(m_handler->GetYouthFromID(youth->m_idPerson), youth);
        EXPECT_EQ(youth->m_wClubId, 5);
        EXPECT_EQ(youth->m_byPosition, position);
        EXPECT_EQ(CPersonDatabase::GetPositionFromRole(youth->m_byRole), position);
        EXPECT_EQ(youth->m_dwFlags, YOUTH_FLAGS_NEW);
        EXPECT_GE(youth->GetAge(), 14);
        EXPECT_LE(youth->GetAge(), 18);
        EXPECT_GE(youth->m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL], 2000);
        EXPECT_LE(youth->m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL], 10000);
        EXPECT_GT(youth->m_dwValue, 0u);
        // The yearly wage is a whole number of weekly wages, so dividing it by 52 loses nothing.
        EXPECT_EQ(youth->m_dwYearlyWage % 52, 0u);
        for (uint16_t value : youth->m_awAttributes)
            EXPECT_LE(value, PLAYER_ATTRIBUTE_MAX);
        if (position != PLAYER_POSITION_GOALKEEPER) {
            // Handling is his weakest playing skill.
            int weakest = 0;
            // Zero in weakest means none found yet, and attributes of zero are passed over. Values
            // 0, 1200, 900 give 1200 and then 900. Index 0 is not looked at.
            for (int i = 1; i < PLAYER_SKILL_COUNT; ++i)
                if (youth->m_awAttributes[i] != 0 && (weakest == 0 || youth->m_awAttributes[i] < weakest))
                    weakest = youth->m_awAttributes[i];
            // This also fails if handling is zero while another skill is not, since the search
            // skips zeros.
            EXPECT_EQ(youth->m_awAttributes[PLAYER_ATTRIBUTE_HANDLING], weakest);
        }
        club.AddYouthPlayer(youth);
    }
    EXPECT_EQ(club.m_nYouthCount, 4);
    EXPECT_EQ(club.m_abyYouthByGroup[0], 1);
    // A round trip of a generated youth keeps every byte.
    const auto* youth = static_cast<CYouthDatabase*>(club.m_lstYouths.GetTail()->pData);
    // The bytes and the identifier are both taken now, because the youth is deleted before they
    // are compared.
    const Bytes image = SaveToBytes(*youth, &CYouthDatabase::Save);
    const ID_PLAYER id = youth->m_idPerson;
    // Taken out of the club before the delete, otherwise the club's list would keep a pointer to
    // freed memory. The other three youths stay with the club.
    ASSERT_TRUE(club.RemoveYouth(const_cast<CYouthDatabase*>(youth)));
    delete youth;
    ByteStream stream(image);
    CYouthDatabase again(stream.reader(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(again.IsLoaded());
    // The original's entry went with its delete, so the identifier must now lead to the object
    // that was read back.
    EXPECT_EQ(m_handler->GetYouthFromID(id), &again);
    EXPECT_EQ(SaveToBytes(again, &CYouthDatabase::Save), image);
}

TEST_F(Youth, BirthYearsFollowTheirChances)
{
    m_handler->SetGameDate(CDate(2000, 8, 1));
    plat::srand(11);
    std::map<int, int> years;
    const int runs = 1600;
    for (int i = 0; i < runs; ++i) {
        // Generation accepts a null club. Each youth is destroyed at the end of its pass, so only
        // one is registered at a time.
        CYouthDatabase youth(nullptr, PLAYER_POSITION_DEFENDER);
        ++years[youth.m_DateOfBirth.wYear];
        // On 1 August 2000 someone born by June 1986 has already turned 14, so the month limit
        // keeps the youngest at that age.
        if (youth.m_DateOfBirth.wYear == 1986) {
            EXPECT_LE(youth.m_DateOfBirth.byMonth, 6);
        }
        EXPECT_GE(youth.m_DateOfBirth.byDay, 1);
        // 1999 is not a leap year, so 28 is the highest day allowed in February, even for those
        // born in 1984.
        EXPECT_LE(youth.m_DateOfBirth.byDay, CDate(1999, youth.m_DateOfBirth.byMonth, 1).GetDaysInMonth());
    }
    // Counted before the lookups below, because operator[] would add a missing year with a count
    // of zero. The map is sorted, so begin() is the earliest year.
    EXPECT_EQ(years.size(), 4u);
    EXPECT_EQ(years.begin()->first, 1983);
    // 13 in 16 are born in 1984, 1 in 16 in each other year.
    EXPECT_NEAR(years[1984], runs * 13 / 16, runs / 20);
    // With 1600 runs about 100 are expected in each of these years, give or take 64; for 1984 it
    // is 1300, give or take 80.
    for (int year : {1983, 1985, 1986})
        EXPECT_NEAR(years[year], runs / 16, runs / 25) << year;
}

TEST_F(Youth, EmptyStatisticsAreSeededOnce)
{
    uint32_t sum = 0, count = 0;
    // The cell exists from the start but holds no samples; generating the youth below is what
    // fills it.
    ASSERT_TRUE(m_handler->LeagueStatistics().Get(4, PLAYER_ATTRIBUTE_AGILITY, 2, sum, count));
    EXPECT_EQ(count, 0u);
    plat::srand(3);
    CClubDatabase club;
    club.m_wClubId = 1;
    club.m_byReputation = 50;
    CDivisionDatabase division;
    division.m_byDivisionNumber = 9;  // level 4 and below share the last block
    club.m_pDivision = &division;
    CYouthDatabase youth(&club, PLAYER_POSITION_MIDFIELDER);
    // The role is drawn within the position, so the group to look up is known only after the youth
    // exists.
    const int group = CYouthDatabase::GetRoleGroup(youth.m_byRole);
    ASSERT_TRUE(m_handler->LeagueStatistics().Get(4, PLAYER_ATTRIBUTE_AGILITY, group, sum, count));
    // One entry only, so the sum read here is also the cell's mean.
    EXPECT_EQ(count, 1u);
    EXPECT_GE(sum, 30u);
    EXPECT_LT(sum, 40u);
    // Drawn within a tenth of the cell's mean.
    const int agility = youth.m_awAttributes[PLAYER_ATTRIBUTE_AGILITY] / 100;
    // Integer division sets the margin: a sum of 35 gives 35 / 10 = 3, so agility must lie from 32
    // to 38.
    EXPECT_GE(agility, static_cast<int>(sum) - static_cast<int>(sum) / 10);
    EXPECT_LE(agility, static_cast<int>(sum) + static_cast<int>(sum) / 10);
    // Level 5 and group 8 lie outside the table, and the lookup reports that by returning false.
    EXPECT_FALSE(m_handler->LeagueStatistics().Get(5, 0, 0, sum, count));
    EXPECT_FALSE(m_handler->LeagueStatistics().Get(0, 0, 8, sum, count));
}

TEST_F(Youth, YouthsGrowTowardTheirClubsLevel)
{
    // A great club of the top division and a small one of the fourth: their
    // youths' potential centres near each club's own players, some 70 and
    // 20, so that the divisions keep their gap from one generation to the
    // next.
    CDivisionDatabase top, fourth;
    top.m_byDivisionNumber = 1;
    fourth.m_byDivisionNumber = 4;
    CClubDatabase great, small;
    great.m_wClubId = 1;
    great.m_byReputation = great.m_bySupportLevel = 85;
    great.m_pDivision = &top;
    small.m_wClubId = 2;
    small.m_byReputation = small.m_bySupportLevel = 30;
    small.m_pDivision = &fourth;
    plat::srand(9);
    // Does not seed for itself: the second call goes on in the sequence where the first stopped,
    // so swapping the two calls changes the draws.
    const auto meanPotential = [](CClubDatabase& club) {
        constexpr int kYouths = 300;
        // The extremes start at opposite ends, so the first youth drawn replaces them.
        int nSum = 0, nLowest = 100, nHighest = 0;
        for (int i = 0; i < kYouths; ++i) {
            const CYouthDatabase youth(&club, i % PLAYER_POSITION_COUNT);
            // Potential is stored in hundredths: 7050 counts as 70 here, the rest being cut off.
            const int nPotential = youth.m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100;
            nSum += nPotential;
            nLowest = std::min(nLowest, nPotential);
            nHighest = std::max(nHighest, nPotential);
        }
        EXPECT_GE(nLowest, 20);
        EXPECT_LE(nHighest, 99);
        return nSum / kYouths;
    };
    const int nGreat = meanPotential(great);
    const int nSmall = meanPotential(small);
    EXPECT_GE(nGreat, 65);
    EXPECT_LE(nGreat, 80);
    // Needs no lower bound of its own, since the lambda already checks that no youth falls below
    // 20.
    EXPECT_LE(nSmall, 30);
    // The same club a division lower brings up a little less.
    EXPECT_GT(CYouthDatabase::YouthPotential(60, 1, 56), CYouthDatabase::YouthPotential(60, 3, 56));
    // Only the third argument differs, so the higher value must give the higher potential by
    // itself.
    EXPECT_GT(CYouthDatabase::YouthPotential(60, 2, 100), CYouthDatabase::YouthPotential(60, 2, 20));
}

TEST_F(Youth, AStartWorldsYouthsAreDrawnAsTheStartAlwaysHadThem)
{
    // While a start world is generated, a youth's potential is his draw's
    // share of his club's strength (up to a quarter above it), as the start
    // a new game is given always had them. In play the same club's youths
    // centre near its level.
    CDivisionDatabase top;
    top.m_byDivisionNumber = 1;
    CClubDatabase great;
    great.m_wClubId = 1;
    great.m_byReputation = great.m_bySupportLevel = 85;
    great.m_pDivision = &top;
    const int nStrength = great.GetClubRating();
    ASSERT_GT(nStrength, 0);
    struct Drawn {
        int nMeanPotential = 0, nLowest = 100, nHighest = 0;
    };
    const auto draw = [&great](bool bStartWorld) {
        constexpr int kYouths = 300;
        Drawn drawn;
        // Seeded on each call, so both runs start from the same sequence and differ by the rule in
        // force, not by luck.
        plat::srand(21);
        // Declared outside the if so that the scope lasts until the lambda returns. Created inside
        // the if block, it would end before the first youth is drawn.
        std::optional<CYouthDatabase::StartWorldScope> startWorld;
        if (bStartWorld)
            startWorld.emplace();
        int nSum = 0;
        for (int i = 0; i < kYouths; ++i) {
            const CYouthDatabase youth(&great, i % PLAYER_POSITION_COUNT);
            const int nPotential = youth.m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100;
            nSum += nPotential;
            drawn.nLowest = std::min(drawn.nLowest, nPotential);
            drawn.nHighest = std::max(drawn.nHighest, nPotential);
        }
        drawn.nMeanPotential = nSum / kYouths;
        return drawn;
    };
    const Drawn start = draw(true);
    const Drawn play = draw(false);
    EXPECT_GE(start.nLowest, 20);
    // For a strength of 60 the limit is 60 + 15 = 75; for 85 it would be 85 + 21 = 106, which is
    // cut to 100.
    EXPECT_LE(start.nHighest, std::min(nStrength + nStrength / 4, 100));
    EXPECT_LE(start.nMeanPotential, nStrength * 70 / 100) << "the draw's share of the club's strength";
    EXPECT_GE(play.nMeanPotential, start.nMeanPotential + 10) << "in play near the club's level";
}

TEST_F(Youth, TheStartWorldsRuleEndsWithItsScope)
{
    EXPECT_FALSE(CYouthDatabase::IsDrawingStartWorld());
    try {
        // The object needs a name: an unnamed temporary would end at the semicolon and the rule
        // with it.
        const CYouthDatabase::StartWorldScope outer;
        {
            const CYouthDatabase::StartWorldScope inner;
        }
        EXPECT_TRUE(CYouthDatabase::IsDrawingStartWorld()) << "an inner scope's end keeps the outer one's rule";
        // Thrown while the outer scope is alive, so unwinding runs its destructor before the
        // handler is entered.
        throw std::runtime_error("the world's generation fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(CYouthDatabase::IsDrawingStartWorld()) << "left by a throw, the scope still ends the rule";
}

TEST_F(Youth, PotentialTableCoversEveryDraw)
{
    int low = 0, high = 0;
    for (int r = 0; r < 100; ++r)
        EXPECT_TRUE(CYouthDatabase::GetPotentialRange(r, low, high)) << r;
    // The range is asked for again because low and high still hold the result for the loop's last
    // draw, 99.
    ASSERT_TRUE(CYouthDatabase::GetPotentialRange(97, low, high));
    EXPECT_EQ(low, 91);
    EXPECT_EQ(high, 94);
    EXPECT_EQ(CYouthDatabase::GetRoleGroup(3), 1);
    EXPECT_EQ(CYouthDatabase::GetRoleGroup(6), 2);
    EXPECT_EQ(CYouthDatabase::GetRoleGroup(13), 6);
    // A role without a group gives -1, which must not be used as an index.
    EXPECT_EQ(CYouthDatabase::GetRoleGroup(16), -1);
}

}  // namespace
}  // namespace clubs_test
