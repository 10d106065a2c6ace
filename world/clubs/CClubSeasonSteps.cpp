#include "world/clubs/CClubSeasonSteps.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"

namespace {

template <typename Step>
void ForEachClub(const CXList& countries, Step step)
{
    for (CCountryDatabase* pCountry : countries.Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                step(*pClub);
}

}  // namespace

void CClubSeasonSteps::CloseSeason()
{
    ForEachClub(m_Countries, [](CClubDatabase& club) { club.CloseSeasonClubRecords(); });
}

int CClubSeasonSteps::ReleaseRetiredPlayers()
{
    int nClubs = 0;
    ForEachClub(m_Countries, [&nClubs](CClubDatabase& club) {
        if (club.ReleaseRetired() > 0) {
            ++nClubs;
            club.MaintainSquad();
        }
    });
    return nClubs;
}

void CClubSeasonSteps::StartNewSeason()
{
    ForEachClub(m_Countries, [](CClubDatabase& club) { club.StartNewSeason(); });
}

void CClubSeasonSteps::TellOfBalanceRaise()
{
    ForEachClub(m_Countries, [](CClubDatabase& club) { club.TellOfBalanceRaise(); });
}

void CClubSeasonSteps::GenerateMissingRatings()
{
    ForEachClub(m_Countries, [](CClubDatabase& club) {
        if (club.m_byReputation == 0 || club.m_bySupportLevel == 0)
            club.GenerateMissingRatings();
    });
}
