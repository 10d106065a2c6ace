/*
 * Runs the steps of the game's calendar over every country, in the order of a list that is held by
 * reference and must outlive this object. Most of the work lies in the countries and their
 * divisions; what is settled here is the order of the steps and whether a country finishes all of
 * them before the next begins. At a season's turn each country is closed, redated and reopened in
 * one go. A new game spreads the same work over separate calls, and the daily calls compare the
 * given date with each country's own dates.
 */
#include "world/countries/CCountrySeasonSteps.h"

#include <algorithm>

#include "common/ShellServices.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/people/CRefereeDatabase.h"

namespace {

// Progress stage of making the season's league fixtures.
constexpr int kFixturesProgressStage = 13;

}  // namespace

std::vector<std::vector<ID_CLUB>> CCountrySeasonSteps::GetFirstDivisionTables() const
{
    // One table is added for each country, even an empty one, so an index here matches the
    // country's place in the list.
    std::vector<std::vector<ID_CLUB>> tables;
    for (const CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        tables.push_back(pCountry->GetFirstDivisionTable());
    return tables;
}

void CCountrySeasonSteps::TurnSeason(const CEuropeanCupDatabase* pEuropean, const CountryStep& onNewFixtures)
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        // The old season is archived and its clubs moved before the dates
        // move on; the new season's tables and fixtures follow them.
        pCountry->DoSeasonClose(pEuropean);
        // DoSeasonClose files its archives under the current season year, so the year may move on
        // only after it. DoSeasonOpen then makes fixtures from the new dates, which must be
        // complete by that point.
        pCountry->SetSeasonDates(pCountry->GetSeasonYear() + 1);
        pCountry->CalculateSeasonDates();
        pCountry->CalculateSeasonEndDate();
        pCountry->DoSeasonOpen();
        onNewFixtures(*pCountry);
    }
}

void CCountrySeasonSteps::ClearNewspaperStories()
{
    // A country may have no story list, hence the null check.
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        if (CNewspaperStoryList* pStories = pCountry->GetNewspaperStories())
            pStories->RemoveAll();
}

void CCountrySeasonSteps::DeleteRedundantEvents()
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        pCountry->DoDeleteRedundantEvents();
}

void CCountrySeasonSteps::GenerateMissingReferees()
{
    // The first pass finds the highest number in the whole world before any referee is made. If
    // that is 340, numbering starts at 341, and a country given 10 referees leaves 351 for the
    // next, because GenerateReferees advances this same counter.
    uint16_t wNextReferee = 1;
    for (const CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        for (const CRefereeDatabase* pReferee : pCountry->GetReferees().Items<CRefereeDatabase>())
            wNextReferee = std::max<uint16_t>(wNextReferee, static_cast<uint16_t>(pReferee->GetID() + 1));
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        if (pCountry->GetReferees().IsEmpty())
            pCountry->GenerateReferees(wNextReferee);
}

void CCountrySeasonSteps::SetSeasonDates(int nYear)
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        // The divisions' dates come first, as CalculateSeasonDates derives the country's span from
        // them.
        pCountry->SetSeasonDates(nYear);
        pCountry->CalculateSeasonDates();
    }
}

void CCountrySeasonSteps::StartLeagueSeasons(const CountryStep& onNewFixtures)
{
    const int nCount = m_Countries.GetCount();
    int nDone = 0;
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        pCountry->StartRefereesNewSeason();
        // Here the callback runs before the country's fixtures exist, whereas in TurnSeason it
        // runs after DoSeasonOpen has made them. A callback shared by both must not count on
        // finding fixtures.
        onNewFixtures(*pCountry);
        pCountry->GenerateLeagueFixtures();
        ++nDone;
        // The share is a floating-point value, so nothing is lost to rounding down: with 8
        // countries the third reports 37.5. An empty list never gets here to use the quotient.
        ProgressCallback(nDone * (100.0 / nCount), kFixturesProgressStage, 1, 0);
    }
}

bool CCountrySeasonSteps::StartNewGameSeason()
{
    bool bFiles = true;
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        // The call stands on the left of the && so that the remaining divisions still get their
        // files after one has failed.
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            bFiles = pDivision->CreateDivisionHistory() && bFiles;
        pCountry->CalculateSeasonEndDate();
        pCountry->ApplyCountryLevel();
    }
    return bFiles;
}

void CCountrySeasonSteps::SetupPointers()
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        pCountry->SetupPointers();
}

// ---- each day ----

void CCountrySeasonSteps::OpenDay(const CDate& today)
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        // The date must match exactly, so a day that is skipped is not made up later. The
        // country's closing steps run before its divisions write their history.
        if (today == pCountry->GetSeasonEndDate())
            pCountry->DoSeasonEndSteps();
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            pDivision->WriteDivisionHistory();
            if (pDivision->m_byPlayOffPlaces > 0 && today == CDate(pDivision->m_SeasonEnd.GetValue(), 1))
                pDivision->MakePlayOffs();
        }
    }
}

void CCountrySeasonSteps::DoSpecialEvents(const CDate& date)
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        pCountry->DoSpecialEvent(date);
}

int CCountrySeasonSteps::PlayMatchDay(const CDate& date)
{
    // Every country of the world is played: the starting database marks none
    // as inactive.
    int nPlayed = 0;
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        nPlayed += pCountry->ProcessMatchDay(date);
    return nPlayed;
}

void CCountrySeasonSteps::ProcessDivisions(uint8_t byWeekly)
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        pCountry->ProcessDivisions(byWeekly);
}

void CCountrySeasonSteps::ProcessAwards(uint8_t byFlag)
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        pCountry->ProcessAwards(byFlag);
}

void CCountrySeasonSteps::CloseDayBeforeStart(const CDate& date)
{
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        // Histories are written before the country's events of the date run, so the events'
        // effects are not in that day's entry.
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            pDivision->WriteDivisionHistory();
        pCountry->DoSpecialEvent(date);
    }
}

void CCountrySeasonSteps::ProcessWeekBeforeStart()
{
    // Each country finishes its awards before the next one starts on its divisions. Calling
    // ProcessDivisions and ProcessAwards in turn would instead take all divisions of the world
    // first.
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        pCountry->ProcessDivisions(0);
        pCountry->ProcessAwards(0);
    }
}

void CCountrySeasonSteps::UpdateSeasonStarted(const CDate& date)
{
    // DoSeasonOpen clears the divisions' started mark at the turn of the season, and this pass
    // brings it up to date again.
    for (const CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            pDivision->UpdateSeasonStarted(date);
}
