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
        pCountry->SetSeasonDates(pCountry->GetSeasonYear() + 1);
        pCountry->CalculateSeasonDates();
        pCountry->CalculateSeasonEndDate();
        pCountry->DoSeasonOpen();
        onNewFixtures(*pCountry);
    }
}

void CCountrySeasonSteps::ClearNewspaperStories()
{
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
        onNewFixtures(*pCountry);
        pCountry->GenerateLeagueFixtures();
        ++nDone;
        ProgressCallback(nDone * (100.0 / nCount), kFixturesProgressStage, 1, 0);
    }
}

bool CCountrySeasonSteps::StartNewGameSeason()
{
    bool bFiles = true;
    for (CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>()) {
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            bFiles = pDivision->CreateDivisionHistory() && bFiles;
        pCountry->CalculateSeasonEndDate();
        pCountry->ApplyCountryLevel();
    }
    return bFiles;
}
