// The human's checks before a match and the navigation bar's alerts: a team
// sheet naming a player who cannot play, and what waits to be read or done.
#include "world/humans/CSaveGame.h"

#include <algorithm>

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/cups/CupStructureTable.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/matches/MatchRecords.h"

namespace {

// Team-sheet problems.
constexpr int kSheetUnavailable = 1;
constexpr int kSheetSuspended = 2;
constexpr int kSheetNoSquadNumber = 3;
constexpr int kSheetCupTied = 4;
constexpr int kSheetTooManyRestricted = 5;
constexpr int kSheetNoPermit = 6;
constexpr int kStarters = 11;
constexpr int kBoardWorried = 35;

}  // namespace

int CSaveGame::CheckTeamSheet(int nKind, const CPlayerDatabase** ppPlayer, int* pnWhy) const
{
    if (ppPlayer)
        *ppPlayer = nullptr;
    if (pnWhy)
        *pnWhy = PLAYER_AVAILABLE;
    if (!m_pClub || !m_pDatabaseHandler || GetNextFixture(nullptr, nullptr, nullptr, nullptr) < 0)
        return 0;
    // The next match's rules: how many substitutes are named and how many
    // players who need a work permit may play.
    const bool bCup = IsCupMatchKind(nKind);
    const CUP* pCup = m_pDatabaseHandler->GetNextCupForClub(m_pClub, nKind);
    ITEMCUPMATCHRULES rules = CUP_FRIENDLY_MATCH_RULES;
    if (const ITEMCUPMATCHRULES* pRoundRules = m_pDatabaseHandler->GetCupRoundRules(pCup))
        rules = *pRoundRules;
    else if (!bCup && nKind != MATCHKIND_FRIENDLY && m_pClub->m_pDivision)
        rules = m_pClub->m_pDivision->m_MatchRules.AsMatchRules();
    const int nPlaces = std::min(kStarters + rules.bySubstitutesNamed, SAVEGAME_SHEET_PLACES);
    auto found = [&](int nProblem, const CPlayerDatabase* pPlayer, int nWhy) {
        if (ppPlayer)
            *ppPlayer = pPlayer;
        if (pnWhy)
            *pnWhy = nWhy;
        return nProblem;
    };
    if (GetDelegation(1) == 0) {
        // Judged as the players will stand on the match's day, as the match
        // itself will judge them then: an injury that heals before it is no
        // reason to stop the days that lead to it.
        const CDate day = GetNextMatchDay();
        int nRestricted = 0;
        for (int nPlace = 0; nPlace < nPlaces; ++nPlace) {
            const CPlayerDatabase* pPlayer = m_apTeamSheet[nPlace];
            if (!pPlayer)
                continue;
            if (pPlayer->m_dwFlags & PLAYER_FLAG_NEEDS_WORK_PERMIT)
                ++nRestricted;
            switch (const int nWhy = GetMatchUnavailability(pPlayer, nKind, pCup, day)) {
            case PLAYER_AVAILABLE:
                break;
            case PLAYER_OUT_SUSPENDED:
                return found(kSheetSuspended, pPlayer, nWhy);
            case PLAYER_OUT_NO_PERMIT:
                return found(kSheetNoPermit, pPlayer, nWhy);
            case PLAYER_OUT_CUP_TIED:
                return found(kSheetCupTied, pPlayer, nWhy);
            default:
                return found(kSheetUnavailable, pPlayer, nWhy);
            }
        }
        if (nRestricted > rules.byByte3)
            return found(kSheetTooManyRestricted, nullptr, PLAYER_AVAILABLE);
    }
    // A division that numbers its squads wants a number on every player named.
    if (GetDelegation(3) == 0 && m_pClub->m_pDivision && m_pClub->m_pDivision->m_bySquadNumbers)
        for (int nPlace = 0; nPlace < nPlaces; ++nPlace)
            if (m_apTeamSheet[nPlace] && m_apTeamSheet[nPlace]->m_bySquadNumber == 0)
                return found(kSheetNoSquadNumber, m_apTeamSheet[nPlace], PLAYER_AVAILABLE);
    return 0;
}

int CSaveGame::GetNextMatchKind() const
{
    if (GetNextFixture(nullptr, nullptr, nullptr, nullptr) < 0)
        return -1;
    // The cache names a cup by its type alone, not whose cup it is: the
    // fixture itself says.
    ITEMCUPMATCHRULES rules = CUP_FRIENDLY_MATCH_RULES;
    int nKind = MATCHKIND_LEAGUE;
    if (m_pClub && m_pDatabaseHandler)
        m_pDatabaseHandler->GetNextMatchRules(m_pClub, rules, &nKind);
    return nKind;
}

int CSaveGame::CheckNextMatchSheet(const CPlayerDatabase** ppPlayer, int* pnWhy) const
{
    const int nKind = GetNextMatchKind();
    if (nKind < 0) {
        if (ppPlayer)
            *ppPlayer = nullptr;
        if (pnWhy)
            *pnWhy = PLAYER_AVAILABLE;
        return 0;
    }
    return CheckTeamSheet(nKind, ppPlayer, pnWhy);
}

void CSaveGame::UpdateNavigationAlerts()
{
    if (m_pNews->CountUnreadNewsItems() > 0)
        SetNavigationAlert(9, 1);
    const CNewspaperStoryList* pStories = m_pCountry ? m_pCountry->GetNewspaperStories() : nullptr;
    if (pStories && pStories->CountUnreadStories(m_byPlayerNumber) > 0)
        SetNavigationAlert(5, 1);
    if (!m_pClub) {
        for (int nAlert : {2, 0, 6, 7})
            SetNavigationAlert(nAlert, 0);
        return;
    }
    if (m_pClub->m_nBoardConfidence < kBoardWorried)
        SetNavigationAlert(2, 1);
    for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->IsInjured() && CPlayerDatabase::GetInjuryStatus(pPlayer->m_byInjuryType) == 2) {
            SetNavigationAlert(6, 1);
            break;
        }
    if (CheckNextMatchSheet() != 0)
        SetNavigationAlert(7, 1);
    if (m_pDatabaseHandler && m_pDatabaseHandler->Markets().HasOfferAwaitingAnswer(m_pClub))
        SetNavigationAlert(0, 1);
}

void CSaveGame::ClearResolvedNavigationAlerts()
{
    if (m_pNews->CountUnreadNewsItems() == 0)
        SetNavigationAlert(9, 0);
    const CNewspaperStoryList* pStories = m_pCountry ? m_pCountry->GetNewspaperStories() : nullptr;
    if (!pStories || pStories->CountUnreadStories(m_byPlayerNumber) == 0)
        SetNavigationAlert(5, 0);
    if (!m_pClub) {
        SetNavigationAlert(4, 0);
        SetNavigationAlert(7, 0);
        return;
    }
    if (!m_pClub->HasOpenTransferOffers())
        SetNavigationAlert(0, 0);
}
