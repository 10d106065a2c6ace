// The country record: its file form with everything it owns, refusal of cut
// and damaged records, lookups, the economy index and the name field.
#include <gtest/gtest.h>

#include "CountryTestSupport.h"
#include "platform/Random.h"

using namespace countries_test;

namespace {

class CountryRecord : public PeopleWorld {};

// Offsets inside a saved country: the cup byes and flags come first, then
// the fixed block.
constexpr size_t kBlock = 10;

Bytes CupRecordBytes(const CDomesticCupsDatabase& cups, int nKind)
{
    FILE* file = std::tmpfile();
    CBinaryWriter writer(file);
    EXPECT_TRUE(cups.Save(writer, nKind));
    const Bytes bytes = ReadFileBytesOf(file);
    std::fclose(file);
    return bytes;
}

}  // namespace

TEST_F(CountryRecord, WrittenAndReadBackGivesTheSameBytes)
{
    Bytes bytes;
    {
        auto pCountry = MakeCountry();
        bytes = SaveCountry(*pCountry);
    }
    ASSERT_FALSE(bytes.empty());
    auto pCopy = LoadCountry(bytes);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(SaveCountry(*pCopy), bytes);

    const CCountryDatabase& c = *pCopy;
    EXPECT_STREQ(c.GetName(), "England");
    EXPECT_EQ(c.GetEconomyTrend(), -3);
    EXPECT_EQ(c.GetSeasonEndDate(), CDate(2002, 5, 26));
    EXPECT_EQ(c.GetReferees().GetCount(), 2);
    EXPECT_EQ(c.GetDivisions().GetCount(), 2);
    EXPECT_EQ(c.GetClubCount(), 3);
    EXPECT_EQ(c.FindDivision(4)->m_pCountry, pCopy.get());
    EXPECT_EQ(c.GetUnattachedPlayers().GetCount(), 1);
    EXPECT_EQ(c.GetNewspaperStories()->GetPrintedStories().GetCount(), 3);
    EXPECT_TRUE(c.GetNewspaperStories()->GetPendingStories().IsEmpty());
    // Events keep the date order they were added in.
    ASSERT_EQ(c.GetEvents().GetCount(), 3);
    EXPECT_EQ(static_cast<CEventsDatabase*>(c.GetEvents().GetHead()->pData)->GetDataID(), 33u);
    EXPECT_EQ(static_cast<CEventsDatabase*>(c.GetEvents().GetTail()->pData)->GetDataID(), 65u);

    // The running cups are rebuilt and their ties' fixtures linked.
    const CDomesticCupsDatabase& cups = *c.GetDomesticCups();
    const CUP* pCup = cups.GetCup(CUP_KIND_0);
    ASSERT_NE(pCup, nullptr);
    EXPECT_EQ(pCup->wClubsDrawn, 3);
    EXPECT_EQ(pCup->GetTie(1)->wHomeClub, 13);  // the half-filled tie survives
    EXPECT_EQ(cups.GetCup(CUP_KIND_SUPER), nullptr);
    EXPECT_EQ(cups.GetCup(CUP_KIND_1)->byRound, 2);
    CCupFixturesDatabase* pFirst = c.FindCupFixture(500);
    CCupFixturesDatabase* pSecond = c.FindCupFixture(501);
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(pFirst->GetCup(), pCup);
    EXPECT_EQ(pFirst->GetOtherLeg(), pSecond);
    EXPECT_EQ(pSecond->GetOtherLeg(), pFirst);
    EXPECT_EQ(c.FindCupFixture(502)->GetCup(), cups.GetCup(CUP_KIND_1));
    EXPECT_TRUE(cups.IsClubInCup(CUP_KIND_0, 14));
    EXPECT_TRUE(cups.IsClubInCup(CUP_KIND_0, 13));
    EXPECT_TRUE(cups.IsClubListed(CUP_KIND_0, 12));
    EXPECT_FALSE(cups.IsClubListed(CUP_KIND_0, 14));
    EXPECT_TRUE(cups.IsClubInCup(CUP_KIND_5, 15));

    EXPECT_EQ(c.GetRefereeFromID(2)->GetID(), 2);
    EXPECT_EQ(c.GetRefereeFromID(9), nullptr);
    EXPECT_EQ(c.FindCupFixture(999), nullptr);
}

TEST_F(CountryRecord, LookupsWalkTheDivisionsAndTheWorld)
{
    auto* pCountry = MakeCountry().release();
    m_handler->AddCountry(pCountry);
    const CCountryDatabase& c = *pCountry;
    EXPECT_EQ(m_handler->GetCountryCount(), 1);
    EXPECT_EQ(m_handler->GetDivisionTotal(), 2);
    EXPECT_EQ(m_handler->GetCountryFromSecondID(7), pCountry);

    LPXLISTNODE pNext = nullptr;
    CDivisionDatabase* pFirst = c.FindDivision(3, &pNext);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->pData, c.FindDivision(4));
    EXPECT_EQ(c.FindDivision(5), nullptr);
    EXPECT_EQ(m_handler->GetDivisionFromID(4), c.FindDivision(4));

    EXPECT_EQ(c.GetClubCount(), 3);
    ASSERT_NE(c.GetClubByIndex(2), nullptr);
    EXPECT_EQ(c.GetClubByIndex(2)->GetID(), 13);
    EXPECT_EQ(c.GetClubByIndex(3), nullptr);
    EXPECT_EQ(c.GetClubByIndex(-1), nullptr);
    EXPECT_EQ(c.IsClubOfCountry(12), c.GetClubByIndex(1));
    EXPECT_EQ(c.IsClubOfCountry(14), nullptr);
    EXPECT_EQ(m_handler->FindReferee(2), c.GetRefereeFromID(2));
    EXPECT_EQ(m_handler->FindCupFixtureByMatchId(501), c.FindCupFixture(501));

    // The pointer pass registers the country's cup fixtures and the league
    // fixtures with their referees and turns the stories' identifiers into records.
    pCountry->SetupPointers();
    EXPECT_EQ(c.GetRefereeFromID(1)->GetAssignmentCount(), 2);
    EXPECT_EQ(c.GetRefereeFromID(2)->GetAssignmentCount(), 2);
    const auto* pStory =
        static_cast<const CNewspaperStory*>(c.GetNewspaperStories()->GetPrintedStories().GetHead()->pData);
    EXPECT_EQ(pStory->GetStoryCountry(), pCountry);

    // The season ends the day after the later of the last league match day
    // (25 May) and the last domestic cup final (the third Saturday of May 2002, the 18th).
    pCountry->CalculateSeasonEndDate();
    EXPECT_EQ(c.GetSeasonEndDate(), CDate(2002, 5, 26));
    CCountryDatabase cupsOnly;
    cupsOnly.SetName("England");
    cupsOnly.SetSeasonStartDate(CDate(2001, 8, 4));
    cupsOnly.InstallDomesticCups();
    cupsOnly.CalculateSeasonEndDate();
    EXPECT_EQ(cupsOnly.GetSeasonEndDate(), CDate(2002, 5, 19));
}

TEST_F(CountryRecord, CutRecordsAreRefusedAtEveryPoint)
{
    Bytes bytes;
    {
        auto pCountry = MakeCountry();
        bytes = SaveCountry(*pCountry);
    }
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut)
        EXPECT_EQ(LoadCountry(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(nCut))), nullptr)
            << "cut at " << nCut;
    // Nothing of the refused countries stays registered.
    EXPECT_EQ(m_handler->Identifiers().GetPlayersInTable(), 0);
}

TEST_F(CountryRecord, DamagedRecordsAreRefused)
{
    Bytes bytes;
    size_t nCupRecords = 0;
    {
        auto pCountry = MakeCountry();
        bytes = SaveCountry(*pCountry);
        for (int nKind : {CUP_KIND_1, CUP_KIND_0, CUP_KIND_SUPER, CUP_KIND_5})
            nCupRecords += CupRecordBytes(*pCountry->GetDomesticCups(), nKind).size();
    }
    const size_t nStories = kBlock + CCountryDatabase::BLOCK_SIZE;
    // The kind-1 cup record is the first of the four at the end.
    const size_t nCupKind1 = bytes.size() - nCupRecords;
    struct Damage {
        const char* what;
        size_t offset;
        std::vector<uint8_t> value;
    };
    const std::vector<Damage> damages = {
        {"identifier 0", kBlock + 137, {0}},
        {"identifier 20", kBlock + 137, {20}},
        {"economy index 900", kBlock + 108, {0x84, 0x03}},
        {"climate 3", kBlock + 142, {3}},
        {"name without terminator", kBlock + 116,
         std::vector<uint8_t>(CCountryDatabase::NAME_SIZE, 'X')},
        {"season start in month 13", kBlock + 62, {13}},
        {"200 divisions", kBlock + 148, {200}},
        {"events beyond the file", kBlock + 80, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"stories beyond the file", nStories, {0x40, 0x42, 0x0F, 0x00}},
        {"story kind 9", nStories + 4 + 8, {9}},
        {"cup tie slots unlike the definition", nCupKind1, {7, 0}},
        {"cup round beyond the last", nCupKind1 + 4, {99}},
        {"cup kind unlike its place", nCupKind1 + 5, {3}},
    };
    ASSERT_NE(LoadCountry(bytes), nullptr);
    for (const Damage& damage : damages) {
        Bytes damaged = bytes;
        std::copy(damage.value.begin(), damage.value.end(), damaged.begin() + static_cast<long>(damage.offset));
        EXPECT_EQ(LoadCountry(damaged), nullptr) << damage.what;
    }
}

TEST_F(CountryRecord, TwentyCharacterNameSurvives)
{
    const std::string name = "Abcdefghijklmnopqrst";
    ASSERT_EQ(name.size(), 20u);
    CCountryDatabase country;
    country.SetName((name + "uvw").c_str());
    country.SetID(4);
    EXPECT_EQ(std::string(country.GetName()), name);
    const Bytes bytes = SaveCountry(country);
    EXPECT_EQ(bytes[kBlock + 116 + 20], 0);
    auto pCopy = LoadCountry(bytes);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(std::string(pCopy->GetName()), name);
    // A country without cup fixtures writes a count of 0 and no fixture.
    EXPECT_EQ(bytes[kBlock + 72], 0);
    EXPECT_EQ(bytes.size(), kBlock + CCountryDatabase::BLOCK_SIZE + 4 + 4 * 10);
}

namespace {

// A seed whose first two draws give the wanted change of the economy index
// (draw % 3 == 0 picks a random change, the next draw % 10 picks which); a
// first draw % 3 != 0 is asked for with nChange -1.
unsigned SeedFor(int nChange)
{
    for (unsigned seed = 1; seed < 100000; ++seed) {
        plat::srand(seed);
        const int a = plat::rand();
        const int b = plat::rand();
        if (nChange < 0 ? a % 3 != 0 : (a % 3 == 0 && b % 10 == nChange))
            return seed;
    }
    return 0;
}

}  // namespace

TEST_F(CountryRecord, EconomyIndexMovesWithinItsRange)
{
    struct Case {
        int start;
        int draw;  // -1 for the trend
        int trend;
        int expected;
        uint16_t story;  // 0 for none
    };
    const Case cases[] = {
        {310, 1, 0, 300, 0},                                   // lowered by 25 to the bound: no story
        {330, 0, 0, 300, 0},                                   // below the bound
        {350, 0, 0, 300, CCountryDatabase::STORY_ECONOMY_FALL},  // exactly the bound, not beyond it
        {500, 1, 0, 475, CCountryDatabase::STORY_ECONOMY_FALL},
        {500, 2, 0, 550, CCountryDatabase::STORY_ECONOMY_RISE},
        {780, 2, 0, 800, 0},
        {500, 7, 9, 500, 0},                                   // a random draw without change
        {500, -1, 9, 509, 0},
        {795, -1, 9, 800, 0},
        {302, -1, -9, 300, 0},
    };
    for (const Case& test : cases) {
        const unsigned seed = SeedFor(test.draw);
        ASSERT_NE(seed, 0u);
        CCountryDatabase country;
        country.SetID(3);
        country.SetEconomyIndex(test.start);
        country.SetEconomyTrend(test.trend);
        plat::srand(seed);
        country.UpdateEconomyIndex();
        EXPECT_EQ(country.GetEconomyIndex(), test.expected) << test.start << " draw " << test.draw;
        EXPECT_EQ(country.GetPreviousEconomyIndex(), test.start);
        const CXList& pending = country.GetNewspaperStories()->GetPendingStories();
        if (test.story == 0) {
            EXPECT_TRUE(pending.IsEmpty()) << test.start << " draw " << test.draw;
            continue;
        }
        ASSERT_EQ(pending.GetCount(), 1);
        const auto* pStory = static_cast<const CNewspaperStory*>(pending.GetHead()->pData);
        EXPECT_EQ(pStory->GetParameter(), test.story);
        EXPECT_EQ(pStory->GetParameterSlot(6), static_cast<uint32_t>(test.expected));
    }
}

TEST_F(CountryRecord, WeatherFollowsTheClimate)
{
    CCountryDatabase country;
    country.SetClimate(2);
    plat::srand(99);
    const WEATHER expected = m_handler->GetGameDate().PickWeather(2);
    plat::srand(99);
    country.UpdateWeather();
    EXPECT_EQ(country.GetWeather(), expected);
}
