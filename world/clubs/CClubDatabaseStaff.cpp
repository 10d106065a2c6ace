// A club's staff at work and its shirt numbers: the weekly review of each
// member's workload, the quality of a kind of staff, and the lowest free
// number for players who have none.
#include "world/clubs/CClubDatabase.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/NewsTypes.h"
#include "world/humans/CSaveGame.h"

namespace {

// Staff reactions to their week.
constexpr int kReactionWinning = 0;
constexpr int kReactionStruggling = 1;
constexpr int kReactionOverloaded = 2;
constexpr int kReactionUnderused = 3;
constexpr int kUnhappyMorale = 40;
// A post that stays overworked or idle writes again after four weeks.
constexpr int kWorkloadLetterDays = 28;
// Only the first ground staff tend the pitch; more of them add nothing.
constexpr int kPitchCarePlaces = 4;

}  // namespace

void CClubDatabase::ReviewStaffWorkload()
{
    if (!m_pDatabaseHandler)
        return;
    const int nClubs = m_pDivision ? m_pDivision->GetClubCount() : 0;
    const bool bWinning = m_pDivision && ((m_pDivision->m_byDivisionNumber == 1 && m_byLeaguePosition == 1) ||
                                          (m_pDivision->m_byPromotionZone > 0 &&
                                           m_byLeaguePosition <= m_pDivision->m_byPromotionZone));
    const bool bStruggling = m_pDivision && m_pDivision->m_byRelegationZone > 0 &&
                             m_byLeaguePosition >= nClubs - m_pDivision->m_byRelegationZone;
    // The staff of each kind, counted in one walk.
    int anCounts[CLUB_STAFF_KINDS] = {};
    for (const void* pValue : m_lstStaff.Items<void>())
        if (const CStaffDatabase* pStaff =
                m_pDatabaseHandler->GetStaffFromID(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue))))
            if (pStaff->m_byKind < CLUB_STAFF_KINDS)
                ++anCounts[pStaff->m_byKind];
    // The workload is judged for a post, not for a man: all its members
    // share it. So a post writes one letter, from the first of them unhappy
    // enough to write it, and not again for four weeks.
    bool abWritten[CLUB_STAFF_KINDS] = {};
    for (const void* pValue : m_lstStaff.Items<void>()) {
        CStaffDatabase* pStaff =
            m_pDatabaseHandler->GetStaffFromID(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue)));
        if (!pStaff || pStaff->m_byKind >= CLUB_STAFF_KINDS)
            continue;
        NEWSTYPE eNews = NEWS_NONE;
        switch (GetStaffWorkloadStatus(pStaff->m_byKind, anCounts[pStaff->m_byKind])) {
        case 0:
            pStaff->ApplyReaction(kReactionOverloaded);
            eNews = NEWS_STAFF_OVERLOADED;
            break;
        case 2:
            pStaff->ApplyReaction(kReactionUnderused);
            eNews = NEWS_STAFF_UNDERUSED;
            break;
        default:
            if (bWinning)
                pStaff->ApplyReaction(kReactionWinning);
            if (bStruggling)
                pStaff->ApplyReaction(kReactionStruggling);
            break;
        }
        // The coaches' training week may already have written this letter
        // for the same post: one is enough.
        if (eNews == NEWS_NONE || pStaff->m_byMorale >= kUnhappyMorale || abWritten[pStaff->m_byKind])
            continue;
        abWritten[pStaff->m_byKind] = true;
        if (!HasRecentWorkloadLetter(eNews, pStaff->m_byKind))
            if (CNewsItem* pNews = AddNewsItem(eNews))
                pNews->SetSlot(NEWS_SLOT_STAFF, pStaff->GetId());
    }
}

bool CClubDatabase::HasRecentWorkloadLetter(uint16_t wNews, int nKind) const
{
    const CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr;
    if (!pHuman)
        return false;
    const CDate since(m_pDatabaseHandler->GetGameDate().GetValue(), 1 - kWorkloadLetterDays);
    auto byPost = [&](const CNewsItem& item) {
        const CStaffDatabase* pWriter =
            m_pDatabaseHandler->GetStaffFromID(static_cast<ID_STAFF>(item.GetSlot(NEWS_SLOT_STAFF)));
        return pWriter && pWriter->m_byKind == nKind && pWriter->m_pClub == this && !(item.GetDate() < since);
    };
    // Filed, any staff letter of one of the post's own men counts.
    return pHuman->GetNews().HoldsLetter(wNews, NEWSSENDER_STAFF, byPost);
}

int CClubDatabase::GetStaffQuality(int nType, int nPlaces) const
{
    const int nCount = std::min(GetStaffCount(nType), nPlaces);
    if (nCount <= 0 || !m_pDatabaseHandler)
        return 0;
    int nSum = 0;
    for (int i = 0; i < nCount; ++i)
        if (const CStaffDatabase* pStaff = m_pDatabaseHandler->GetStaffFromID(m_awStaffSlots[nType][i])) {
            const int nAbility = pStaff->m_byRating;
            nSum += pStaff->m_byKind == nType ? nAbility : nAbility / 4;
        }
    return nSum / nCount;
}

float CClubDatabase::GetPitchCareFactor(int& nCounted) const
{
    nCounted = std::min(GetStaffCount(CLUB_STAFF_KIND_GROUND), kPitchCarePlaces);
    return GetStaffQuality(CLUB_STAFF_KIND_GROUND, kPitchCarePlaces) / 100.0f;
}

uint8_t CClubDatabase::GetLowestFreeSquadNumber() const
{
    bool abUsed[PLAYER_SQUAD_NUMBER_LIMIT] = {};
    for (const CPlayerDatabase* p : m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_bySquadNumber < PLAYER_SQUAD_NUMBER_LIMIT)
            abUsed[p->m_bySquadNumber] = true;
    for (int n = 1; n < PLAYER_SQUAD_NUMBER_LIMIT; ++n)
        if (!abUsed[n])
            return static_cast<uint8_t>(n);
    return 0;
}

void CClubDatabase::AssignSquadNumbers()
{
    if (IsClubHumanManaged(this) || !m_pDivision || !m_pDivision->m_bySquadNumbers)
        return;
    GiveFreeSquadNumbers();
}

void CClubDatabase::GiveFreeSquadNumbers()
{
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_bySquadNumber == 0)
            pPlayer->SetSquadNumber(GetLowestFreeSquadNumber());
}
