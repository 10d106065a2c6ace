// A computer club keeps its squad in shape: short position groups are filled
// from the youth squad, which is itself kept up by new youths, a group far
// over its size has its weakest players released, and a squad above the size
// the club wants takes a youth only in place of a weaker player. The quarterly step
// that runs it also renews values and lets old players and staff retire;
// each month the staff are brought to the number the club needs. A club run
// by a human is left to him: he only hears what his staff lacks. At the
// season's end the players marked retiring leave.
#include "world/clubs/CClubDatabase.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "common/DebugLog.h"
#include "platform/Random.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"

namespace {

// By position group: goalkeepers, defenders, midfielders, attackers.
constexpr int kMinimumSquadTop[CLUB_POSITION_GROUPS] = {3, 7, 7, 5};
constexpr int kMinimumSquadOther[CLUB_POSITION_GROUPS] = {3, 6, 5, 4};
constexpr int kMinimumYouth[CLUB_POSITION_GROUPS] = {2, 4, 3, 3};
constexpr int kMaximumSquad[CLUB_POSITION_GROUPS] = {8, 15, 15, 12};
// An asking value lies within these percentages of the valuation, which is
// his stored value unless that is more than twice what his band gives.
constexpr int kAskingLowPercent = 85;
constexpr int kAskingHighPercent = 115;
constexpr int64_t kAskingValueCap = 200;
constexpr int kSquadBeforeFilling = 18;
// However large its squad, a league club keeps two keepers: a lone keeper
// hurt or banned would leave an outfield man in goal.
constexpr int kKeepersAlways = 2;
// The squad a computer club keeps: enough for every group's minimum and the
// cover for injuries and bans. A larger squad takes no youth unless he beats
// the weakest of his group, and lets its spare players' contracts run out.
constexpr int kSquadWanted = 25;
constexpr int kYouthReviewAge = 18;
// A short group takes youths of this age or more before it looks elsewhere.
constexpr int kYouthFillingAge = 17;
constexpr int kPlayersHeldLimit = 50;
// Every promotion or new youth brings a group one nearer its minimum, so no
// group needs more rounds than this.
constexpr int kMaximumRounds = 2 * kPlayersHeldLimit;
constexpr uint16_t kListedWithoutLimit = 65535;
// What a human manager hears of his staff each month, and what his board
// makes of it.
constexpr uint8_t kBoardStaffShort = 20;
constexpr uint8_t kBoardNoStaff = 21;

bool IsInSquad(const CPlayerDatabase* pPlayer)
{
    return pPlayer->m_byTransferState != PLAYER_TRANSFER_LISTED &&
           pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN &&
           pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING && !(pPlayer->m_dwFlags & PLAYER_FLAG_RELEASED);
}

bool BornEarlier(const DATERECORD& a, const DATERECORD& b)
{
    return std::tie(a.wYear, a.byMonth, a.byDay) < std::tie(b.wYear, b.byMonth, b.byDay);
}

}  // namespace

int CClubDatabase::GetPlayersHeld() const
{
    return m_lstPlayers.GetCount() + m_lstLoanIns.GetCount() + GetPendingLoanInCount();
}

int CClubDatabase::CountSquadOfGroup(int nGroup) const
{
    int nCount = 0;
    for (const CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_byPosition == nGroup && IsInSquad(pPlayer))
            ++nCount;
    return nCount;
}

int CClubDatabase::CountYouthOfGroup(int nGroup) const
{
    int nCount = 0;
    for (const CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>())
        if (pYouth->m_byPosition == nGroup)
            ++nCount;
    return nCount;
}

CYouthDatabase* CClubDatabase::FindYouthOfGroup(int nGroup) const
{
    for (CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>())
        if (pYouth->m_byPosition == nGroup)
            return pYouth;
    return nullptr;
}

CYouthDatabase* CClubDatabase::FindOldestYouthOfGroup(int nGroup, int nMinimumAge) const
{
    CYouthDatabase* pOldest = nullptr;
    for (CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>())
        if (pYouth->m_byPosition == nGroup && pYouth->GetAge() >= nMinimumAge &&
            (!pOldest || BornEarlier(pYouth->m_DateOfBirth, pOldest->m_DateOfBirth)))
            pOldest = pYouth;
    return pOldest;
}

CYouthDatabase* CClubDatabase::HireGrownYouth(int nGroup)
{
    if (!m_pDatabaseHandler)
        return nullptr;
    CYouthDatabase* pBest = nullptr;
    for (CYouthDatabase* pYouth : m_pDatabaseHandler->GetYouths().Items<CYouthDatabase>())
        if (pYouth->m_byPosition == nGroup && pYouth->GetAge() >= kYouthFillingAge &&
            (!pBest || BornEarlier(pYouth->m_DateOfBirth, pBest->m_DateOfBirth)))
            pBest = pYouth;
    return pBest && m_pDatabaseHandler->HireYouth(pBest, this) ? pBest : nullptr;
}

CPlayerDatabase* CClubDatabase::PromoteYouth(CYouthDatabase* pYouth)
{
    if (!pYouth || !m_lstYouths.Find(pYouth)) {
        DebugLog(0, "[CClubDatabase::PromoteYouth] The youth is not one of %s's", m_szName);
        return nullptr;
    }
    // The player takes over the youth's identifier and career; the youth
    // record is then empty.
    auto* pPlayer = new CPlayerDatabase(pYouth);
    RemoveYouth(pYouth);
    delete pYouth;
    AddPlayer(pPlayer, true);
    pPlayer->AddCareerEntry(this, true);
    return pPlayer;
}

int CClubDatabase::FillYouthSquad()
{
    int nMade = 0;
    for (int nGroup = 0; nGroup < CLUB_POSITION_GROUPS; ++nGroup)
        for (int n = CountYouthOfGroup(nGroup); n < kMinimumYouth[nGroup]; ++n) {
            auto* pYouth = new CYouthDatabase(this, nGroup);
            AddYouthPlayer(pYouth);
            ++nMade;
        }
    return nMade;
}

CPlayerDatabase* CClubDatabase::FindWeakestOfGroup(int nGroup) const
{
    CPlayerDatabase* pWeakest = nullptr;
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_byPosition == nGroup && IsInSquad(pPlayer) &&
            (!pWeakest || pPlayer->m_byRating < pWeakest->m_byRating))
            pWeakest = pPlayer;
    return pWeakest;
}

int CClubDatabase::CountSquadForLimits() const
{
    int nSquad = 0;
    for (const CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        if (IsInSquad(pPlayer))
            ++nSquad;
    return nSquad;
}

bool CClubDatabase::SurplusCheck::IsSurplus(const CPlayerDatabase* pPlayer)
{
    if (!pPlayer || pPlayer->m_pClub != &m_club || IsClubHumanManaged(&m_club))
        return false;
    const int nGroup = pPlayer->m_byPosition;
    if (nGroup < 0 || nGroup >= CLUB_POSITION_GROUPS || pPlayer->m_byRating >= m_club.m_byAverageRating)
        return false;
    if (!m_bCounted) {
        for (const CPlayerDatabase* p : m_club.m_lstPlayers.Items<CPlayerDatabase>())
            if (IsInSquad(p)) {
                ++m_nSquad;
                if (p->m_byPosition < CLUB_POSITION_GROUPS)
                    ++m_anGroup[p->m_byPosition];
            }
        m_bCounted = true;
    }
    const bool bTopKind = m_club.m_pDivision && m_club.m_pDivision->m_byKind == DIVISION_KIND_LEAGUE;
    const int nMinimum = bTopKind ? kMinimumSquadTop[nGroup] : kMinimumSquadOther[nGroup];
    return m_nSquad > kSquadWanted && m_anGroup[nGroup] > nMinimum;
}

void CClubDatabase::MaintainSquad()
{
    if (IsClubHumanManaged(this))
        return;
    FillShortGroups();

    // Surplus players are released and offered at half their value.
    for (int nGroup = 0; nGroup < CLUB_POSITION_GROUPS; ++nGroup)
        while (CountSquadOfGroup(nGroup) > kMaximumSquad[nGroup]) {
            CPlayerDatabase* pWeakest = FindWeakestOfGroup(nGroup);
            if (!pWeakest)
                break;
            pWeakest->SetFlag(PLAYER_FLAG_RELEASED, true);
            if (m_pDatabaseHandler)
                m_pDatabaseHandler->AddPlayerToListMarket(pWeakest, pWeakest->m_dwValue / 2, PLAYER_TRANSFER_LISTED,
                                                          kListedWithoutLimit);
        }
}

void CClubDatabase::HoldSquadMinimum()
{
    // A sale, a release or a retirement may leave a computer club short on
    // any day; it fills its short groups that day rather than playing on
    // with too few until its next upkeep.
    if ((m_lstPlayers.GetCount() >= kSquadBeforeFilling &&
         m_abyPlayersByGroup[PLAYER_POSITION_GOALKEEPER] >= kKeepersAlways) ||
        IsClubHumanManaged(this))
        return;
    FillShortGroups();
}

void CClubDatabase::FillShortGroups()
{
    const bool bTopKind = m_pDivision && m_pDivision->m_byKind == DIVISION_KIND_LEAGUE;
    const int nSquad = CountSquadForLimits();

    if (bTopKind) {
        // A squad not yet short fills only a keeper's place.
        const bool bShort = nSquad < kSquadBeforeFilling;
        for (int nGroup = 0; nGroup < CLUB_POSITION_GROUPS; ++nGroup) {
            const int nMinimum = bShort                                 ? kMinimumSquadTop[nGroup]
                                 : nGroup == PLAYER_POSITION_GOALKEEPER ? kKeepersAlways
                                                                        : 0;
            for (int nRound = 0; nRound < kMaximumRounds && CountSquadOfGroup(nGroup) < nMinimum &&
                                 GetPlayersHeld() < kPlayersHeldLimit;
                 ++nRound) {
                // A youth old enough comes up first, then a free man, then
                // one of the world's youths of that age, and else a new one:
                // a boy of 15 or 16 is not put in a first team.
                if (CYouthDatabase* pYouth = FindOldestYouthOfGroup(nGroup, kYouthFillingAge))
                    PromoteYouth(pYouth);
                else if (m_pDatabaseHandler && m_pDatabaseHandler->Pools().SignFreePlayer(this, nGroup, true))
                    continue;
                else if (CYouthDatabase* pPooled = HireGrownYouth(nGroup))
                    PromoteYouth(pPooled);
                else {
                    auto* pYouth = new CYouthDatabase(this, nGroup, kYouthFillingAge);
                    AddYouthPlayer(pYouth);
                    if (!PromoteYouth(pYouth))
                        break;
                }
            }
        }
    } else {
        // A short group signs the best free player of its position in the
        // country, or else takes a newly made one.
        for (int nGroup = 0; nGroup < CLUB_POSITION_GROUPS; ++nGroup)
            for (int nRound = 0; nRound < kMaximumRounds && CountSquadOfGroup(nGroup) < kMinimumSquadOther[nGroup] &&
                                 GetPlayersHeld() < kPlayersHeldLimit;
                 ++nRound) {
                if (m_pDatabaseHandler && m_pDatabaseHandler->Pools().SignFreePlayer(this, nGroup))
                    continue;
                auto* pYouth = new CYouthDatabase(this, nGroup);
                AddYouthPlayer(pYouth);
                if (!PromoteYouth(pYouth))
                    break;
            }
    }
}

void CClubDatabase::SeasonYouthReview()
{
    if (IsClubHumanManaged(this) || !m_pDatabaseHandler)
        return;
    FillYouthSquad();
    const int64_t nAverageValue = m_nPlayerCount > 0 ? m_nSquadValue / m_nPlayerCount : 0;
    // Promotion and release take youths off the list, so the walk is over a copy.
    std::vector<CYouthDatabase*> youths;
    for (CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>())
        if (pYouth->GetAge() >= kYouthReviewAge)
            youths.push_back(pYouth);
    // The most promising first, so that they take the places a short squad has.
    std::stable_sort(youths.begin(), youths.end(), [](const CYouthDatabase* a, const CYouthDatabase* b) {
        return a->m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] > b->m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL];
    });
    int nReady = 0, nWorth = 0, nReleased = 0;
    for (CYouthDatabase* pYouth : youths) {
        const bool bReady = pYouth->IsReadyForFirstTeam();
        // Only a youth worth a place is kept: carrying the near prospects as
        // well fills squads past what their gates and sponsors pay for.
        const bool bWorth = !bReady && static_cast<int64_t>(pYouth->m_dwValue) * 5 >= nAverageValue * 4;
        bool bRoom = GetPlayersHeld() < kPlayersHeldLimit;
        // A full squad takes a youth only in place of the weakest of his
        // group, who is then offered at half his value.
        if (bRoom && (bReady || bWorth) && CountSquadForLimits() >= kSquadWanted) {
            CPlayerDatabase* pDisplaced = FindWeakestOfGroup(pYouth->m_byPosition);
            bRoom = pDisplaced && pDisplaced->m_byRating < pYouth->m_byRating;
            if (bRoom) {
                pDisplaced->SetFlag(PLAYER_FLAG_RELEASED, true);
                m_pDatabaseHandler->AddPlayerToListMarket(pDisplaced, pDisplaced->m_dwValue / 2,
                                                          PLAYER_TRANSFER_LISTED, kListedWithoutLimit);
            }
        }
        if (bRoom && bReady) {
            nReady += PromoteYouth(pYouth) != nullptr;
        } else if (bRoom && bWorth) {
            CPlayerDatabase* pPlayer = PromoteYouth(pYouth);
            nWorth += pPlayer != nullptr;
            // Now and then one is promoted only to be sold.
            if (pPlayer && plat::rand() % 10 == 0)
                m_pDatabaseHandler->AddPlayerToListMarket(pPlayer, pPlayer->m_dwValue / 2, PLAYER_TRANSFER_LISTED,
                                                          kListedWithoutLimit);
        } else {
            m_pDatabaseHandler->ReleaseYouth(pYouth);
            ++nReleased;
        }
    }
    if (!youths.empty())
        DebugLog(7, "[CClubDatabase::SeasonYouthReview] %s: %d ready and %d worth a place promoted, %d released",
                 m_szShortName, nReady, nWorth, nReleased);
    if (nReady + nWorth > 0) {
        AssignSquadNumbers();
        UpdateSquadAverages();
    }
}

void CClubDatabase::ClubQuarterlyStep(bool bFlag)
{
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        pPlayer->WeeklyValueUpdate(bFlag);
    // Retiring takes a member off the staff list, so the walk is over a copy.
    std::vector<ID_STAFF> staff;
    for (const void* pValue : m_lstStaff.Items<void>())
        staff.push_back(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue)));
    for (ID_STAFF idStaff : staff)
        if (CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(idStaff) : nullptr)
            pStaff->WeeklyAgeCheck();
    DoSquadUpkeep();
    SeasonYouthReview();
    // The squad's figures follow the new values and players.
    UpdateSquadAverages();
}

void CClubDatabase::DoSquadUpkeep()
{
    // A human's money and squad are his own business.
    if (IsClubHumanManaged(this))
        return;
    // A computer club's balance is raised to its lowest at the season's
    // start, where the books allow for it.
    MaintainSquad();
    AssignSquadNumbers();
}

int CClubDatabase::ReleaseRetired()
{
    // Retiring takes a player off the squad list, so the walk is over a copy.
    std::vector<CPlayerDatabase*> retiring;
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)
            retiring.push_back(pPlayer);
    int nRetired = 0;
    for (CPlayerDatabase* pPlayer : retiring)
        nRetired += m_pDatabaseHandler && m_pDatabaseHandler->Markets().RetirePlayer(pPlayer);
    return nRetired;
}

int CClubDatabase::LetEndedContractsGo(CSaveGame& human)
{
    if (!m_pDatabaseHandler)
        return 0;
    const CDate today = m_pDatabaseHandler->GetGameDate();
    // Leaving takes a player off the squad list, so the walk is over a copy.
    // A player out on loan goes once he is back; one retiring leaves the game
    // at the season's end; one on a free transfer already stays until a club
    // signs him.
    std::vector<CPlayerDatabase*> ended;
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>()) {
        const CDate end(pPlayer->m_Contract.dwEndDate);
        if (end.IsValid() && end <= today && pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN &&
            pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING && !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))
            ended.push_back(pPlayer);
    }
    // The weakest go first. A squad at the size below which the manager
    // must resign keeps the rest on a free transfer, as a computer club
    // does, until a club signs them; so does a player with an offer standing
    // (new terms from his club, or a bid), who waits for its answer.
    std::stable_sort(ended.begin(), ended.end(), [](const CPlayerDatabase* pA, const CPlayerDatabase* pB) {
        return pA->m_byRating < pB->m_byRating;
    });
    int nGone = 0;
    for (CPlayerDatabase* pPlayer : ended) {
        if (m_lstPlayers.GetCount() <= CSaveGame::kSmallestSquad ||
            m_pDatabaseHandler->HasBuyOffer(pPlayer->m_idPerson, 0)) {
            m_pDatabaseHandler->RemovePlayerFromListMarket(pPlayer, 0, 2, 0);
            m_pDatabaseHandler->RemovePlayerFromLoanMarket(pPlayer, 0, 2, 0);
            if (m_pDatabaseHandler->AddPlayerToListMarket(pPlayer, 0, PLAYER_TRANSFER_LEAVING, 0) == 0)
                if (CNewsItem* pNews = human.PostNews(NEWS_CONTRACT_RUN_OUT, this))
                    pNews->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
            continue;
        }
        // The release clears his contract: its end is kept for the letter.
        const uint32_t dwEnd = pPlayer->m_Contract.dwEndDate;
        if (!m_pDatabaseHandler->SackPlayer(pPlayer))
            continue;
        ++nGone;
        if (CNewsItem* pNews = human.PostNews(NEWS_CONTRACT_ENDED, this)) {
            pNews->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
            pNews->SetSlot(NEWS_SLOT_VALUE, dwEnd);
        }
    }
    return nGone;
}

// ---- staff ----

int CClubDatabase::CountStaffOfType(int nType) const
{
    int nCount = 0;
    for (const void* pValue : m_lstStaff.Items<void>()) {
        const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
        const CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(idStaff) : nullptr;
        if (pStaff && pStaff->m_byKind == nType)
            ++nCount;
    }
    return nCount;
}

void CClubDatabase::OnEventMonthly(bool bFlag)
{
    if (!m_pDatabaseHandler)
        return;
    if (CSaveGame* pHuman = m_pDatabaseHandler->GetSaveGameForClub(this)) {
        // The human hires and sacks his own staff; he is only told what is
        // missing, and his board takes the first shortfall of the month to heart.
        if (!bFlag)
            return;
        bool bBoardTold = false;
        for (int nType = 0; nType < CLUB_STAFF_KINDS; ++nType) {
            const int nShort = GetStaffNeeded(nType) - CountStaffOfType(nType);
            NEWSTYPE eNews = NEWS_NONE;
            uint8_t byBoard = 0;
            if (m_awStaffSlots[nType][0] == 0) {
                eNews = NEWS_STAFF_KIND_MISSING;
                byBoard = kBoardStaffShort;
            }
            else if (nShort < 1 && CountStaffOfType(nType) == 0) {
                eNews = NEWS_NO_STAFF_OF_KIND;
                byBoard = kBoardNoStaff;
            }
            else if (nShort >= 1) {
                eNews = NEWS_STAFF_SHORT;
                byBoard = kBoardStaffShort;
            }
            if (eNews == NEWS_NONE)
                continue;
            pHuman->PostNews(eNews, this)->SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(nType));
            if (!bBoardTold) {
                UpdateBoardConfidence(byBoard, 0);
                bBoardTold = true;
            }
        }
        return;
    }
    for (int nType = 0; nType < CLUB_STAFF_KINDS; ++nType) {
        const int nShort = GetStaffNeeded(nType) - CountStaffOfType(nType);
        // Too many: the first of the type in the staff list go.
        for (int i = 0; i < -nShort; ++i) {
            ID_STAFF idSack = 0;
            for (const void* pValue : m_lstStaff.Items<void>()) {
                const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
                const CStaffDatabase* pStaff = m_pDatabaseHandler->GetStaffFromID(idStaff);
                if (pStaff && pStaff->m_byKind == nType) {
                    idSack = idStaff;
                    break;
                }
            }
            if (idSack == 0) {
                DebugLog(1, "[CClubDatabase::OnEventMonthly] Unable to sack enough staff!");
                break;
            }
            m_pDatabaseHandler->SackStaff(idSack);
        }
        // Too few: the pool's first of the type are hired.
        if (!bFlag)
            continue;
        for (int i = 0; i < nShort; ++i) {
            ID_STAFF idHire = 0;
            for (const void* pValue : m_pDatabaseHandler->Pools().GetStaffPool().Items<void>()) {
                const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
                const CStaffDatabase* pStaff = m_pDatabaseHandler->GetStaffFromID(idStaff);
                if (pStaff && pStaff->m_byKind == nType) {
                    idHire = idStaff;
                    break;
                }
            }
            if (idHire == 0 || m_pDatabaseHandler->HireStaff(idHire, this) != 0)
                break;
        }
    }
}

int CClubDatabase::MakeSquadVeterans(int nAge)
{
    int nChanged = 0;
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>()) {
        const int nYears = nAge - pPlayer->GetAge();
        if (nYears <= 0)
            continue;
        DATERECORD birth = pPlayer->m_DateOfBirth;
        birth.wYear = static_cast<uint16_t>(birth.wYear - nYears);
        pPlayer->SetDateOfBirth(birth);
        ++nChanged;
    }
    return nChanged;
}

int32_t CClubDatabase::GetPlayerAskingValue(const CPlayerDatabase* pPlayer) const
{
    if (!pPlayer)
        return 0;
    int64_t v = pPlayer->m_dwValue;
    const int64_t nComputed = pPlayer->GetPlayerValue(pPlayer->m_byValueBand);
    if (nComputed > 0 && v * 100 / nComputed > kAskingValueCap)
        v = nComputed;
    // A whole percentage, the same at every asking while his value holds: a
    // fresh draw each time let a club refuse the very fee it had named, and a
    // buyer's raised bid fall under its last one.
    const uint64_t qwHash =
        ((static_cast<uint64_t>(pPlayer->m_idPerson) << 32) | pPlayer->m_dwValue) * 0x9E3779B97F4A7C15ull;
    const int nPercent =
        kAskingLowPercent + static_cast<int>((qwHash >> 32) % (kAskingHighPercent - kAskingLowPercent + 1));
    const int64_t nAsking = std::min<int64_t>(v * nPercent / 100, INT32_MAX);
    return CDatabaseHandler::RoundMoneyValue(static_cast<int32_t>(nAsking));
}
