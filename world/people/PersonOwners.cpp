/*
 * Answers questions about a person's country, club and division through free functions, and
 * gathers the same owners' figures for a player's value band. Whatever depends on the game date or
 * the human managers goes through the static handler pointer in CPersonDatabase; while that is
 * null, the date is a default CDate and no club counts as human managed.
 */
#include "world/people/PersonOwners.h"

#include <algorithm>

#include "common/CDate.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Random.h"

// Clubs and countries answer for themselves; a null owner gets the "none"
// answer of each query.

namespace {

// New people without a country come from one of the first this many.
constexpr int kLeadingCountries = 9;

CDate GameDate()
{
    const CDatabaseHandler* pHandler = CPersonDatabase::m_pDatabaseHandler;
    return pHandler ? pHandler->GetGameDate() : CDate();
}

}  // namespace

int GetCountryNationality(const CCountryDatabase* pCountry)
{
    return pCountry ? pCountry->GetID() : 0;
}

int GetCountryCurrentYear(const CCountryDatabase*)
{
    return GameDate().GetYear();
}

int GetCountrySeasonYear(const CCountryDatabase* pCountry)
{
    if (pCountry)
        return pCountry->GetSeasonYear();
    const CDate date = GameDate();
    // A season is named by the year it starts in, and July opens it: March 2000 gives 1999, July
    // 2000 gives 2000.
    return date.GetMonth() >= 7 ? date.GetYear() : date.GetYear() - 1;
}

int GetClubSeasonYear(const CClubDatabase*)
{
    const CDatabaseHandler* pHandler = CPersonDatabase::m_pDatabaseHandler;
    return GetCountrySeasonYear(GetFirstCountry(pHandler));
}

ID_CLUB GetClubIdOf(const CClubDatabase* pClub)
{
    return pClub ? pClub->m_wClubId : 0;
}

CCountryDatabase* GetClubCountry(CClubDatabase* pClub)
{
    return pClub ? pClub->m_pCountry : nullptr;
}

CDivisionDatabase* GetClubDivision(CClubDatabase* pClub)
{
    return pClub ? pClub->m_pDivision : nullptr;
}

bool IsClubHumanManaged(const CClubDatabase* pClub)
{
    const CDatabaseHandler* pHandler = CPersonDatabase::m_pDatabaseHandler;
    return pClub && pHandler && pHandler->GetSaveGameForClub(pClub) != nullptr;
}

int GetClubLevel(const CClubDatabase* pClub)
{
    // 0 is a level a club can have, so -1 marks the missing club.
    return pClub ? pClub->m_byReputation : -1;
}

CCountryDatabase* GetFirstCountry(const CDatabaseHandler* pHandler)
{
    if (!pHandler || pHandler->GetCountries().IsEmpty())
        return nullptr;
    return static_cast<CCountryDatabase*>(pHandler->GetCountries().GetHead()->pData);
}

CCountryDatabase* GetRandomLeadingCountry(const CDatabaseHandler* pHandler)
{
    // The draw covers only the head of the list: with 20 countries the index runs from 0 to 8,
    // with 4 from 0 to 3. A count of zero must return before the modulo below, which would divide
    // by zero.
    const int nCount = pHandler ? std::min(pHandler->GetCountries().GetCount(), kLeadingCountries) : 0;
    if (nCount == 0)
        return nullptr;
    LPXLISTNODE pNode = pHandler->GetCountries().GetAt(plat::rand() % nCount);
    return pNode ? static_cast<CCountryDatabase*>(pNode->pData) : nullptr;
}

void CPlayerDatabase::GetValueBandFactors(VALUEBANDFACTORS& factors) const
{
    // Resetting first means that a player without a club, or a club without a division, leaves
    // defaults in the remaining fields rather than the caller's old values.
    factors = VALUEBANDFACTORS();
    factors.bHasClub = m_pClub != nullptr;
    factors.bHasCountry = m_pCountry != nullptr;
    // The country's level as its payments read it ((byte / 10 + 5) x 10),
    // not its raw byte.
    if (m_pCountry)
        factors.nCountryLevel = m_pCountry->GetCountryLevel();
    if (!m_pClub)
        return;
    factors.nClubRating = m_pClub->GetClubRating();
    if (const CDivisionDatabase* pDivision = m_pClub->m_pDivision) {
        factors.nDivisionLevel = pDivision->m_byDivisionNumber;
        // Before a division's first match nobody has a share of its starts.
        factors.bDivisionCountsPlayingTime = pDivision->m_bySeasonStarted != 0;
    }
}
