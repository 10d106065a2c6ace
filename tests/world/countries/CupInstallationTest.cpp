// Domestic cups installed for the countries by name, the new-game
// installation with its events, the fixed calendars and the cup-number lookup.
#include <gtest/gtest.h>

#include <set>

#include "CountryTestSupport.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CountryCalendars.h"

using namespace countries_test;

namespace {

// Adds nothing to PeopleWorld, which supplies m_handler; the class only gives these tests their
// own group name.
class CupInstallation : public PeopleWorld {};

// Counts a kind as soon as it has a definition, whether or not InstallCup has made a running cup
// of it.
std::set<int> InstalledKinds(const CDomesticCupsDatabase& cups)
{
    std::set<int> kinds;
    for (int nKind = 0; nKind < CDomesticCupsDatabase::KIND_COUNT; ++nKind)
        if (cups.GetDefinition(nKind))
            kinds.insert(nKind);
    return kinds;
}

}  // namespace

TEST_F(CupInstallation, EachCountryGetsTheCupsOfItsName)
{
    struct Case {
        const char* name;
        std::set<int> kinds;
    };
    // The last two rows are names that match nothing: an unknown country, and "england" in lower
    // case, which shows that the comparison is exact. Both expect no kinds at all.
    const Case cases[] = {
        {"England", {0, 1, 3, 5}}, {"Scotland", {0, 1}}, {"France", {0, 1}},  {"Italy", {0, 3}},
        {"Germany", {0}},          {"Spain", {0}},       {"Holland", {0, 3}}, {"Belgium", {0}},
        {"Portugal", {0}},         {"Atlantis", {}},     {"england", {}},
    };
    for (const Case& test : cases) {
        // A fresh country for each row, so that no definition is carried over from the name
        // before.
        CCountryDatabase country;
        country.SetName(test.name);
        country.SetID(2);
        country.InstallDomesticCups();
        CDomesticCupsDatabase& cups = *country.GetDomesticCups();
        EXPECT_EQ(InstalledKinds(cups), test.kinds) << test.name;
        for (int nKind : {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER, CUP_KIND_5}) {
            const ITEMCUPSTRUCTUREINFORMATION* pDefinition = cups.GetDefinition(nKind);
            EXPECT_EQ(cups.InstallCup(nKind), pDefinition != nullptr) << test.name << " kind " << nKind;
            const CUP* pCup = cups.GetCup(nKind);
            // An ASSERT, because the checks below read through both pointers; it also holds GetCup
            // to returning null for a kind that could not be installed.
            ASSERT_EQ(pCup != nullptr, pDefinition != nullptr);
            if (!pCup)
                continue;
            EXPECT_EQ(pCup->byKind, nKind);
            EXPECT_EQ(pCup->byCountry, 2);
            EXPECT_EQ(pCup->byRound, 1);
            EXPECT_EQ(pCup->wTieSlots, pDefinition->wTieSlots);
            EXPECT_EQ(pCup->byRounds, pDefinition->byRounds);
            // Rounds count from 1 but the definition's tables from 0, so a cup in round 1 takes
            // its entry count and legs from element 0.
            EXPECT_EQ(pCup->byEntryCount, pDefinition->pEntryRules[0].byEntryCount);
            EXPECT_EQ(pCup->byLegs, pDefinition->pRounds[0].byLegs);
        }
        // A calendar for each of the nine names, none for the others.
        EXPECT_EQ(country.AttachCupCalendars(), !test.kinds.empty()) << test.name;
    }
    // Kinds 2 and 4 have no cup.
    CCountryDatabase country;
    EXPECT_FALSE(country.GetDomesticCups()->InstallCup(2));
    EXPECT_FALSE(country.GetDomesticCups()->AddPending(4, 1, 1, REASON_LEAGUE));
}

TEST_F(CupInstallation, NewGameSchedulesDrawsAndMatchDates)
{
    CCountryDatabase country;
    country.SetName("Scotland");
    country.SetID(2);
    country.SetSeasonStartDate(CDate(2001, 7, 28));
    country.InstallDomesticCups();
    country.GetDomesticCups()->InstallCups();
    // Each of the two cups: a draw before its first round and five one-match rounds.
    ASSERT_EQ(country.GetEvents().GetCount(), 2 + 5 + 5);
    CDate previous;
    int nDraws = 0;
    for (const CEventsDatabase* pEvent : country.GetEvents().Items<CEventsDatabase>()) {
        // Events must lie in date order across both cups, not cup by cup. Equal dates are allowed,
        // and the first pass compares against a default date, which must not be later than the
        // first event.
        EXPECT_GE(pEvent->GetDate(), previous);
        previous = pEvent->GetDate();
        EXPECT_EQ(pEvent->GetCountryID(), 2);
        if (pEvent->GetType() == EVENT_CUP_ROUND)
            ++nDraws;
    }
    EXPECT_EQ(nDraws, 2);
    // Kind 0 round 1 is the 4th Saturday of July 2001 (the 28th); its draw is 21 days before.
    const auto* pFirst = static_cast<const CEventsDatabase*>(country.GetEvents().GetHead()->pData);
    EXPECT_EQ(pFirst->GetType(), EVENT_CUP_ROUND);
    EXPECT_EQ(pFirst->GetDataID(), 1536u + CUP_KIND_0);
    // This lies before the season start of 28 July set above, so a draw is not held back to the
    // first day of the season.
    EXPECT_EQ(pFirst->GetDate(), CDate(2001, 7, 7));
}

TEST_F(CupInstallation, CupNumbersNameDomesticAndEuropeanCups)
{
    auto* pCountry = new CCountryDatabase;
    pCountry->SetName("Italy");
    pCountry->SetID(3);
    pCountry->InstallDomesticCups();
    pCountry->GetDomesticCups()->InstallCup(CUP_KIND_0);
    pCountry->GetDomesticCups()->InstallCup(CUP_KIND_SUPER);
    m_handler->AddCountry(pCountry);
    m_handler->GetEuropeanCups()->InstallCup(CUP_KIND_1);

    EXPECT_EQ(m_handler->GetCountryFromID(3), pCountry);
    EXPECT_EQ(m_handler->GetCountryFromID(4), nullptr);
    // The numbers follow kind times 20 plus the country's identifier: 3 is kind 0 of country 3, 63
    // is 3 x 20 + 3 and 23 would be kind 1 of country 3. European cups take the place of country
    // 0, so 20 is their kind 1.
    EXPECT_EQ(m_handler->GetCupFromCupNumber(3), pCountry->GetDomesticCups()->GetCup(CUP_KIND_0));
    EXPECT_EQ(m_handler->GetCupFromCupNumber(63), pCountry->GetDomesticCups()->GetCup(CUP_KIND_SUPER));
    EXPECT_EQ(m_handler->GetCupFromCupNumber(23), nullptr);  // Italy has no kind-1 cup
    EXPECT_EQ(m_handler->GetCupFromCupNumber(5), nullptr);   // no country 5
    EXPECT_EQ(m_handler->GetCupFromCupNumber(20), m_handler->GetEuropeanCups()->GetCup(CUP_KIND_1));
    EXPECT_EQ(m_handler->GetCupFromCupNumber(CUP_NUMBER_NONE), nullptr);
}

TEST_F(CupInstallation, CalendarPeriodsFallInTheSeason)
{
    CCountryDatabase country;
    country.SetName("England");
    // The season start is set before the calendar is attached, and the periods below get their
    // years from the season: Christmas Day falls in 2001.
    country.SetSeasonStartDate(CDate(2001, 8, 4));
    ASSERT_TRUE(country.AttachCupCalendars());
    ASSERT_NE(country.GetCupCalendar(), nullptr);
    EXPECT_STREQ(country.GetCupCalendar()->pszOwnerName, "England");
    ASSERT_EQ(country.GetCalendarPeriodCount(), 3);
    uint8_t byKind = 0;
    CDate start, end;
    ASSERT_TRUE(country.GetCalendarPeriod(0, byKind, start, end));
    EXPECT_EQ(byKind, CALENDAR_PERIOD_SINGLE_DAY);
    EXPECT_EQ(start, CDate(2001, 12, 25));
    EXPECT_EQ(end, start);
    for (int i = 1; i < 3; ++i) {
        ASSERT_TRUE(country.GetCalendarPeriod(i, byKind, start, end));
        // A start on weekday 1 and an end on weekday 0 make each of these periods a whole number
        // of weeks, counting both its first and its last day.
        EXPECT_EQ(start.GetDayOfWeek(), 1);
        EXPECT_EQ(end.GetDayOfWeek(), 0);
        EXPECT_LT(start, end);
        EXPECT_GT(start, country.GetSeasonStartDate());
    }
    // Valid indexes run from 0 to the count less one, so index 3 of three periods is refused.
    EXPECT_FALSE(country.GetCalendarPeriod(3, byKind, start, end));
}
