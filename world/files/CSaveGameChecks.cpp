// The human's checks before a match and the navigation bar's alerts: a team
// sheet naming a player who cannot play, and what waits to be read or done.
#include "world/files/CSaveGameChecks.h"
#include "world/humans/CSaveGame.h"

#include <algorithm>

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/root/MatchRecords.h"
#include "world/cups/CCupBook.h"
#include "world/markets/CMarketBook.h"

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
// The navigation bar's alerts these checks raise and put out.
constexpr int kAlertTransfers = 0;
constexpr int kAlertBoard = 2;
constexpr int kAlertGround = 4;
constexpr int kAlertNewspaper = 5;
constexpr int kAlertInjury = 6;
constexpr int kAlertTeamSheet = 7;
constexpr int kAlertNews = 9;
// Delegation bytes of the save game, as the notices name them.
constexpr int kDelegateTeam = 1;
constexpr int kDelegateSetPieces = 3;
// CPlayerDatabase::GetInjuryStatus of an injury that keeps a player out.
constexpr int kInjuryKeepsOut = 2;

}  // namespace

int CSaveGameChecks::CheckTeamSheet(const CSaveGame& human, int nKind, const CPlayerDatabase** ppPlayer, int* pnWhy)
{
    if (ppPlayer)
        *ppPlayer = nullptr;
    if (pnWhy)
        *pnWhy = PLAYER_AVAILABLE;
    if (!human.m_pClub || !human.m_pDatabaseHandler || human.GetNextFixture(nullptr, nullptr, nullptr, nullptr) < 0)
        return 0;
    // The next match's rules: how many substitutes are named and how many
    // players who need a work permit may play.
    const bool bCup = IsCupMatchKind(nKind);
    const CUP* pCup = human.m_pDatabaseHandler->Cups().GetNextCupForClub(human.m_pClub, nKind);
    ITEMCUPMATCHRULES rules = CUP_FRIENDLY_MATCH_RULES;
    if (const ITEMCUPMATCHRULES* pRoundRules = human.m_pDatabaseHandler->Cups().GetCupRoundRules(pCup))
        rules = *pRoundRules;
    else if (!bCup && nKind != MATCHKIND_FRIENDLY && human.m_pClub->m_pDivision)
        rules = human.m_pClub->m_pDivision->m_MatchRules.AsMatchRules();
    const int nPlaces = std::min(kStarters + rules.bySubstitutesNamed, SAVEGAME_SHEET_PLACES);
    auto found = [&](int nProblem, const CPlayerDatabase* pPlayer, int nWhy) {
        if (ppPlayer)
            *ppPlayer = pPlayer;
        if (pnWhy)
            *pnWhy = nWhy;
        return nProblem;
    };
    if (human.GetDelegation(kDelegateTeam) == 0) {
        // Judged as the players will stand on the match's day, as the match
        // itself will judge them then: an injury that heals before it is no
        // reason to stop the days that lead to it.
        const CDate day = human.GetNextMatchDay();
        int nRestricted = 0;
        for (int nPlace = 0; nPlace < nPlaces; ++nPlace) {
            const CPlayerDatabase* pPlayer = human.m_apTeamSheet[nPlace];
            if (!pPlayer)
                continue;
            if (pPlayer->m_dwFlags & PLAYER_FLAG_NEEDS_WORK_PERMIT)
                ++nRestricted;
            switch (const int nWhy = human.GetMatchUnavailability(pPlayer, nKind, pCup, day)) {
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
    if (human.GetDelegation(kDelegateSetPieces) == 0 && human.m_pClub->m_pDivision &&
        human.m_pClub->m_pDivision->m_bySquadNumbers)
        for (int nPlace = 0; nPlace < nPlaces; ++nPlace)
            if (human.m_apTeamSheet[nPlace] && human.m_apTeamSheet[nPlace]->m_bySquadNumber == 0)
                return found(kSheetNoSquadNumber, human.m_apTeamSheet[nPlace], PLAYER_AVAILABLE);
    return 0;
}

int CSaveGameChecks::CheckNextMatchSheet(const CSaveGame& human, const CPlayerDatabase** ppPlayer, int* pnWhy)
{
    const int nKind = human.GetNextMatchKind();
    if (nKind < 0) {
        if (ppPlayer)
            *ppPlayer = nullptr;
        if (pnWhy)
            *pnWhy = PLAYER_AVAILABLE;
        return 0;
    }
    return CheckTeamSheet(human, nKind, ppPlayer, pnWhy);
}

void CSaveGameChecks::UpdateNavigationAlerts(CSaveGame& human)
{
    if (human.m_pNews->CountUnreadNewsItems() > 0)
        human.SetNavigationAlert(kAlertNews, 1);
    const CNewspaperStoryList* pStories = human.m_pCountry ? human.m_pCountry->GetNewspaperStories() : nullptr;
    if (pStories && pStories->CountUnreadStories(human.m_byPlayerNumber) > 0)
        human.SetNavigationAlert(kAlertNewspaper, 1);
    if (!human.m_pClub) {
        for (int nAlert : {kAlertBoard, kAlertTransfers, kAlertInjury, kAlertTeamSheet})
            human.SetNavigationAlert(nAlert, 0);
        return;
    }
    if (human.m_pClub->m_nBoardConfidence < kBoardWorried)
        human.SetNavigationAlert(kAlertBoard, 1);
    for (const CPlayerDatabase* pPlayer : human.m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->IsInjured() && CPlayerDatabase::GetInjuryStatus(pPlayer->m_byInjuryType) == kInjuryKeepsOut) {
            human.SetNavigationAlert(kAlertInjury, 1);
            break;
        }
    if (CheckNextMatchSheet(human) != 0)
        human.SetNavigationAlert(kAlertTeamSheet, 1);
    if (human.m_pDatabaseHandler && human.m_pDatabaseHandler->Markets().HasOfferAwaitingAnswer(human.m_pClub))
        human.SetNavigationAlert(kAlertTransfers, 1);
}

void CSaveGameChecks::ClearResolvedNavigationAlerts(CSaveGame& human)
{
    if (human.m_pNews->CountUnreadNewsItems() == 0)
        human.SetNavigationAlert(kAlertNews, 0);
    const CNewspaperStoryList* pStories = human.m_pCountry ? human.m_pCountry->GetNewspaperStories() : nullptr;
    if (!pStories || pStories->CountUnreadStories(human.m_byPlayerNumber) == 0)
        human.SetNavigationAlert(kAlertNewspaper, 0);
    if (!human.m_pClub) {
        human.SetNavigationAlert(kAlertGround, 0);
        human.SetNavigationAlert(kAlertTeamSheet, 0);
        return;
    }
    if (CheckNextMatchSheet(human) == 0)
        human.SetNavigationAlert(kAlertTeamSheet, 0);
    if (!human.m_pClub->HasOpenTransferOffers())
        human.SetNavigationAlert(kAlertTransfers, 0);
}

// ---- the record's own entry points ----

// The kind of the next match stays the record's: the human's own notices ask for it.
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

int CSaveGame::CheckTeamSheet(int nKind, const CPlayerDatabase** ppPlayer, int* pnWhy) const
{
    return CSaveGameChecks::CheckTeamSheet(*this, nKind, ppPlayer, pnWhy);
}

void CSaveGame::UpdateNavigationAlerts()
{
    CSaveGameChecks::UpdateNavigationAlerts(*this);
}
