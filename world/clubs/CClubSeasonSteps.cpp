/*
 * Walks the clubs through countries, divisions and table lists, and has each take one step before
 * the next club is reached. Most steps are a single call on the club, so the work itself lies in
 * CClubDatabase and this code settles who takes part and in what order. The country list is held
 * by reference and must outlive the object.
 */
#include "world/clubs/CClubSeasonSteps.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/root/CIdentifierTables.h"

#include <algorithm>

namespace {

// A club is reached only through a division's table list, so one in no division takes no step.
template <typename Step>
void EachClub(const CXList& countries, Step step)
{
    for (CCountryDatabase* pCountry : countries.Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                step(*pClub);
}

}  // namespace

void CClubSeasonSteps::CloseSeason()
{
    EachClub(m_Countries, [](CClubDatabase& club) { club.CloseSeasonClubRecords(); });
}

int CClubSeasonSteps::ReleaseRetiredPlayers()
{
    int nClubs = 0;
    EachClub(m_Countries, [&nClubs](CClubDatabase& club) {
        // The squad is refilled before the walk moves on, and only where someone left.
        if (club.ReleaseRetired() > 0) {
            ++nClubs;
            club.MaintainSquad();
        }
    });
    return nClubs;
}

void CClubSeasonSteps::StartNewSeason()
{
    EachClub(m_Countries, [](CClubDatabase& club) { club.StartNewSeason(); });
}

void CClubSeasonSteps::TellOfBalanceRaise()
{
    EachClub(m_Countries, [](CClubDatabase& club) { club.TellOfBalanceRaise(); });
}

void CClubSeasonSteps::GenerateMissingRatings()
{
    EachClub(m_Countries, [](CClubDatabase& club) {
        // One missing rating is enough for the call, which also redraws confidence and pitch
        // condition.
        if (club.m_byReputation == 0 || club.m_bySupportLevel == 0)
            club.GenerateMissingRatings();
    });
}

void CClubSeasonSteps::ForEachClub(const std::function<void(CClubDatabase&)>& step) const
{
    EachClub(m_Countries, step);
}

void CClubSeasonSteps::HoldSquadMinimums()
{
    EachClub(m_Countries, [](CClubDatabase& club) { club.HoldSquadMinimum(); });
}

void CClubSeasonSteps::TakeQuarterlyStep(bool bFlag)
{
    EachClub(m_Countries, [bFlag](CClubDatabase& club) { club.ClubQuarterlyStep(bFlag); });
}

void CClubSeasonSteps::EnterInClubTable(CIdentifierTables& identifiers) const
{
    // The table must be sized before clubs are entered, hence two walks. Three clubs with
    // identifiers 1, 2 and 40 ask for 40, not 3.
    int nClubs = 0;
    int nHighest = 0;
    EachClub(m_Countries, [&nClubs, &nHighest](const CClubDatabase& club) {
        ++nClubs;
        nHighest = std::max<int>(nHighest, club.m_wClubId);
    });
    identifiers.ResetClubTable(std::max(nClubs, nHighest));
    EachClub(m_Countries, [&identifiers](CClubDatabase& club) { identifiers.SetClubInTable(club.m_wClubId, &club); });
}

CComponentScheduleDatabase* CClubSeasonSteps::FindGroundSchedule(uint32_t dwScheduleID) const
{
    // The loops are written out because EachClub cannot stop at the first match. Clubs without a
    // ground are passed over.
    for (const CCountryDatabase* pCountry : m_Countries.Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                if (CComponentScheduleDatabase* pSchedule =
                        pClub->m_pGround ? pClub->m_pGround->FindComponentSchedule(dwScheduleID) : nullptr)
                    return pSchedule;
    return nullptr;
}
