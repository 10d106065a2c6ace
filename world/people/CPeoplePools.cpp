#include "world/people/CPeoplePools.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CRetiredRecords.h"

namespace {

constexpr int kStaffRefillBelow = 10;
constexpr int kStaffRefillTo[CLUB_STAFF_KINDS] = {20, 20, 10, 20, 20, 20};
constexpr int kManagerRetirementAge = 66;
constexpr uint8_t kStaffWasInPool = 0x02;
// A human's staff negotiation closed, or taken back by him.
constexpr uint8_t kNegotiationRefused = 2;
constexpr uint8_t kNegotiationWithdrawn = 5;
// The board confidence below which the board has lost patience with its
// manager (the club's weekly step warns at the same mark).
constexpr int kBoardSacksBelow = 30;
constexpr uint16_t kStoryManagerRetires = 298;
constexpr uint16_t kStoryManagerSacked = 303;
// A human manager who resigned or put his job to the board leaves in this story.
constexpr uint16_t kStoryManagerLeaves = 305;
// A club without a manager looks at men whose mean rating is this close to
// its own, and tells a human this close that it would welcome him.
constexpr int kManagerRatingBand = 10;
constexpr int kHumanRatingBand = 5;
// A human in a job is thought free to move after this many days in it.
constexpr int kHumanDaysInJob = 270;
// CClubDatabase::WouldManagerAcceptJob's answer when he would take the job.
constexpr int kWouldTakeJob = 2;
// A hired staff member's morale starts in 70-89.
constexpr int kHiredMoraleLowest = 70;
constexpr int kHiredMoraleSpread = 20;

ID_MANAGER ManagerFromValue(const void* p)
{
    return static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(p));
}

// A man of the pool a computer club may appoint: no human's, and not one it
// has had before (the one it has just sacked, say).
bool MayJoin(const CDatabaseHandler& handler, const CManagerDatabase& manager, const CClubDatabase& club)
{
    return !handler.GetSaveGameForManager(&manager) && !manager.HasManagedClub(club.GetID());
}
ID_STAFF StaffFromValue(const void* p)
{
    return static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(p));
}
// The pool lists hold identifiers as values, not pointers.
void* IdentifierValue(uint32_t dwIdentifier)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(dwIdentifier));
}

}  // namespace

// ---- managers ----

void CPeoplePools::RegisterManager(CManagerDatabase* pManager, uint8_t byState)
{
    m_Handler.Identifiers().AddManagerToIDTable(pManager->GetId(), pManager, byState);
    if (byState == MANAGERSTATE_POOL)
        ++m_wPoolManagers;
    m_Handler.Identifiers().CountManagerIssued();
}

void CPeoplePools::AddManagerToFreePool(ID_MANAGER idManager)
{
    LPITEMMANAGERINFORMATION pEntry = m_Handler.Identifiers().GetManagerInformation(idManager);
    if (!pEntry || !pEntry->pManager) {
        DebugLog(0, "[CPeoplePools::AddManagerToFreePool] No manager %u", idManager);
        return;
    }
    pEntry->byState = MANAGERSTATE_POOL;
    m_lstUnemployedManagers.AddTail(IdentifierValue(idManager));
    ++m_wPoolManagers;
}

void CPeoplePools::RemoveManagerFromFreePool(ID_MANAGER idManager)
{
    LPITEMMANAGERINFORMATION pEntry = m_Handler.Identifiers().GetManagerInformation(idManager);
    if (!pEntry || !pEntry->pManager) {
        DebugLog(0, "[CPeoplePools::RemoveManagerFromFreePool] No manager %u", idManager);
        return;
    }
    pEntry->byState = MANAGERSTATE_EMPLOYED;
    m_lstUnemployedManagers.RemoveItem(IdentifierValue(idManager));
    if (m_wPoolManagers > 0)
        --m_wPoolManagers;
}

void CPeoplePools::ListPoolManager(ID_MANAGER idManager)
{
    m_lstUnemployedManagers.AddTail(IdentifierValue(idManager));
}

void CPeoplePools::SackManager(ID_MANAGER idManager, bool bRecord)
{
    CManagerDatabase* pManager = m_Handler.GetManagerFromID(idManager);
    if (!pManager) {
        DebugLog(0, "[CClubDatabase::SackManager] Could not find the manager to sack!");
        return;
    }
    if (!pManager->m_pClub) {
        DebugLog(0, "[CPeoplePools::SackManager] Manager to sack has no club!");
    } else {
        CClubDatabase* pClub = pManager->m_pClub;
        if (bRecord) {
            DebugLog(2, "[CPeoplePools::SackManager] %s sacks %s", pClub->GetName(), pManager->GetShortName());
            const CSaveGame* pHuman = m_Handler.GetSaveGameForClub(pClub);
            const bool bHisOwnMove = pHuman && (pHuman->m_byResign || pHuman->m_byBoardRequest);
            if (CNewspaperStory* pStory =
                    pClub->AddNewspaperStory(0, bHisOwnMove ? kStoryManagerLeaves : kStoryManagerSacked))
                pStory->SetParameterSlot(NEWS_SLOT_PERSON, idManager);
        }
        if (pClub->m_wManagerId == idManager)
            pClub->SetManager(0, true);
        pManager->m_pClub = nullptr;
        pManager->m_pCountry = nullptr;
        pManager->m_pDivision = nullptr;
        // The post is on the market from today, whoever left it and why.
        pClub->StartManagerSearch();
    }
    if (m_Handler.Identifiers().GetManagerState(idManager) == MANAGERSTATE_POOL) {
        DebugLog(0, "[CPeoplePools::SackPlayer] Manager is already sacked!");
        return;
    }
    AddManagerToFreePool(idManager);
}

void CPeoplePools::DoJoinManagerToClub(ID_MANAGER idManager, CClubDatabase* pClub)
{
    if (!pClub || !m_Handler.Identifiers().GetPoolManager(idManager))
        return;
    if (pClub->m_wManagerId != 0) {
        DebugLog(0, "[CPeoplePools::DoJoinManagerToClub] The club already has a manager, automatically sacking "
                    "the existing one!");
        SackManager(pClub->m_wManagerId, true);
    }
    RemoveManagerFromFreePool(idManager);
    pClub->SetManager(idManager, true);
    if (CManagerDatabase* pManager = m_Handler.Identifiers().GetEmployedManager(idManager)) {
        pManager->TakeClub(pClub);
        // A contract on the division's terms that runs from today.
        pManager->GenerateManagerContract(CManagerDatabase::GetContractTermsForClub(pClub));
        pManager->BeginJob(pClub);
    }
    pClub->EndManagerSearch();
    // The board judges the new man afresh, and the fans take heart.
    pClub->UpdateBoardConfidence(0, 0);
    pClub->UpdateFanConfidence(0);
    DebugLog(2, "[CPeoplePools::DoJoinManagerToClub] Manager %u takes charge of %s", idManager, pClub->GetName());
}

CManagerDatabase* CPeoplePools::PickNearestPoolManager(const CClubDatabase* pClub) const
{
    CManagerDatabase* pNearest = nullptr;
    if (!pClub)
        return pNearest;
    const int nRating = pClub->GetClubRating();
    auto distance = [nRating](const CManagerDatabase* p) { return std::abs(p->GetMeanRating() - nRating); };
    for (const void* pValue : m_lstUnemployedManagers.Items<void>()) {
        CManagerDatabase* pManager = m_Handler.Identifiers().GetPoolManager(ManagerFromValue(pValue));
        if (pManager && MayJoin(m_Handler, *pManager, *pClub) && (!pNearest || distance(pManager) < distance(pNearest)))
            pNearest = pManager;
    }
    return pNearest;
}

CManagerDatabase* CPeoplePools::PickPoolManager(const CClubDatabase* pClub, int nSights) const
{
    if (!pClub)
        return nullptr;
    // A club looks at men within 10 of its rating. A search that lowered its
    // sights looks as much wider both ways: a strong club comes down to
    // weaker men, a weak club up to better ones.
    const int nRating = pClub->GetClubRating();
    const int nBand = kManagerRatingBand + std::max(0, nRating - nSights);
    for (const void* pValue : m_lstUnemployedManagers.Items<void>()) {
        CManagerDatabase* pManager = m_Handler.Identifiers().GetPoolManager(ManagerFromValue(pValue));
        if (pManager && MayJoin(m_Handler, *pManager, *pClub) &&
            std::abs(pManager->GetMeanRating() - nRating) <= nBand &&
            pClub->WouldManagerAcceptJob(pManager->GetId(), nSights) == kWouldTakeJob)
            return pManager;
    }
    return nullptr;
}

int CPeoplePools::InviteHumansToApply(const CClubDatabase* pClub)
{
    int nTold = 0;
    if (!pClub || !pClub->m_pDivision || pClub->m_pDivision->m_byKind != DIVISION_KIND_LEAGUE)
        return nTold;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        CSaveGame* pHuman = m_Handler.GetHumanSlot(nSlot);
        const CManagerDatabase* pManager = pHuman ? m_Handler.GetManagerFromID(pHuman->GetManagerID()) : nullptr;
        if (!pManager || std::abs(pManager->GetMeanRating() - pClub->GetClubRating()) > kHumanRatingBand ||
            (pHuman->GetClub() && pManager->GetDaysInJob() < kHumanDaysInJob) ||
            pManager->HasManagedClub(pClub->GetID()) ||
            pClub->WouldManagerAcceptJob(pManager->GetId()) != kWouldTakeJob)
            continue;
        if (CNewsItem* pNews = pHuman->PostNews(NEWS_INVITED_TO_APPLY, pClub))
            pNews->SetSlot(NEWS_SLOT_PERSON, pManager->GetId());
        ++nTold;
    }
    return nTold;
}

void CPeoplePools::FillManagerVacancy(CClubDatabase* pClub)
{
    if (!pClub || pClub->m_wManagerId != 0 || IsClubHumanManaged(pClub))
        return;
    // A human who would suit the club hears of the post first, and the club
    // gives him the month to apply. A post already on the market is left to
    // its search, so that the humans have the weeks it runs to apply; one
    // that is not (a world saved so) may be filled at once.
    const bool bSearching = pClub->m_pCountry && pClub->m_pCountry->FindClubReview(pClub, nullptr);
    if (InviteHumansToApply(pClub) == 0 && !bSearching && !pClub->AwaitsHumanAnswer()) {
        if (m_lstUnemployedManagers.IsEmpty())
            TopUpManagerPool();
        if (CManagerDatabase* pManager = PickPoolManager(pClub, pClub->GetClubRating()))
            pClub->AppointManager(pManager->GetId());
    }
    // A post the month's turn leaves empty is searched for: each search that
    // finds nobody lowers the club's sights, so no club stays without a man.
    if (pClub->m_wManagerId == 0 && !bSearching)
        pClub->StartManagerSearch();
}

void CPeoplePools::FillManagerVacancies()
{
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                FillManagerVacancy(pClub);
}

void CPeoplePools::ReviewManagers()
{
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                const CManagerDatabase* pManager = pClub->GetManager();
                if (pManager && !IsClubHumanManaged(pClub) && pClub->m_nBoardConfidence < kBoardSacksBelow &&
                    !pManager->IsNewInJob())
                    SackManager(pManager->GetId(), true);
            }
    FillManagerVacancies();
}

void CPeoplePools::TopUpManagerPool()
{
    while (m_lstUnemployedManagers.GetCount() < kManagerPoolSize) {
        auto* pManager = new CManagerDatabase;
        pManager->GenerateRecord();
        // A new manager is counted in the pool but not yet listed there.
        RemoveManagerFromFreePool(pManager->GetId());
        AddManagerToFreePool(pManager->GetId());
    }
}

void CPeoplePools::RetireOldManagers()
{
    // A computer club's manager who is old enough steps down into the pool,
    // from where he retires below with the unemployed ones.
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                const CManagerDatabase* pManager =
                    pClub->m_wManagerId ? m_Handler.GetManagerFromID(pClub->m_wManagerId) : nullptr;
                if (!pManager || pManager->GetAge() < kManagerRetirementAge || m_Handler.GetSaveGameForClub(pClub) ||
                    m_Handler.Identifiers().GetManagerState(pManager->GetId()) != MANAGERSTATE_EMPLOYED)
                    continue;
                DebugLog(2, "[CPeoplePools::RetireOldManagers] %s of %s retires", pManager->GetShortName(),
                         pClub->GetName());
                if (CNewspaperStory* pStory = pClub->AddNewspaperStory(0, kStoryManagerRetires))
                    pStory->SetParameterSlot(NEWS_SLOT_PERSON, pManager->GetId());
                SackManager(pManager->GetId(), false);
            }
    // A made-up man still out of work is made up anew each quarter, so the
    // pool keeps offering fresh men rather than those nobody took.
    int nRegenerated = 0;
    LPXLISTNODE pNode = m_lstUnemployedManagers.GetHead();
    while (pNode) {
        LPXLISTNODE pNext = pNode->pNext;
        const ID_MANAGER idManager = ManagerFromValue(pNode->pData);
        CManagerDatabase* pManager = m_Handler.Identifiers().GetPoolManager(idManager);
        // A human without a club keeps his manager record whatever his age.
        bool bHuman = false;
        for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
            const CSaveGame* pHuman = m_Handler.GetHumanSlot(nSlot);
            bHuman = bHuman || (pHuman && pHuman->GetManagerID() == idManager);
        }
        if (pManager && !bHuman && pManager->GetAge() >= kManagerRetirementAge) {
            RemoveManagerFromFreePool(idManager);
            if (!m_Handler.Retired().RetireManager(idManager))
                AddManagerToFreePool(idManager);
        } else if (pManager && !bHuman && (pManager->m_byStateFlags & MANAGER_FLAG_GENERATED)) {
            pManager->GenerateRecord();
            ++nRegenerated;
        }
        pNode = pNext;
    }
    DebugLog(2, "[CPeoplePools::RetireOldManagers] %d managers of the pool made anew", nRegenerated);
}

// ---- staff ----

void CPeoplePools::RegisterStaff(CStaffDatabase* pStaff, uint32_t dwState)
{
    m_Handler.Identifiers().AddStaffToIDTable(pStaff->GetId(), pStaff, dwState);
    if (dwState == STAFFINFO_POOL) {
        m_lstStaffPool.AddTail(IdentifierValue(pStaff->GetId()));
        ++m_wPoolStaff;
    }
    m_Handler.Identifiers().CountStaffIssued();
}

bool CPeoplePools::TakeStaffFromPool(ID_STAFF idStaff)
{
    LPXLISTNODE pNode = m_lstStaffPool.Find(IdentifierValue(idStaff));
    LPITEMSTAFFINFORMATION pEntry = m_Handler.Identifiers().GetStaffInformation(idStaff);
    if (!pNode || !pEntry) {
        DebugLog(0, "[CPeoplePools::TakeStaffFromPool] Staff %u is not in the pool", idStaff);
        return false;
    }
    m_lstStaffPool.Remove(pNode);
    if (m_wPoolStaff > 0)
        --m_wPoolStaff;
    pEntry->dwFlags = STAFFINFO_EMPLOYED;
    return true;
}

int CPeoplePools::GetStaffPoolCount(int nKind) const
{
    int n = 0;
    for (const void* pValue : m_lstStaffPool.Items<void>()) {
        LPITEMSTAFFINFORMATION pEntry = m_Handler.Identifiers().GetStaffInformation(StaffFromValue(pValue));
        n += pEntry && pEntry->pStaff && pEntry->pStaff->m_byKind == nKind;
    }
    return n;
}

void CPeoplePools::AddStaffToPool(ID_STAFF idStaff)
{
    LPITEMSTAFFINFORMATION pEntry = m_Handler.Identifiers().GetStaffInformation(idStaff);
    if (!pEntry || !pEntry->pStaff || m_lstStaffPool.Find(IdentifierValue(idStaff)))
        return;
    pEntry->dwFlags = STAFFINFO_POOL;
    m_lstStaffPool.AddTail(IdentifierValue(idStaff));
    ++m_wPoolStaff;
    pEntry->pStaff->m_byStateFlags |= kStaffWasInPool;
}

bool CPeoplePools::RemoveStaffFromPool(ID_STAFF idStaff)
{
    if (!TakeStaffFromPool(idStaff))
        return false;
    if (CStaffDatabase* pStaff = m_Handler.GetStaffFromID(idStaff))
        pStaff->m_byStateFlags |= kStaffWasInPool;
    TopUpStaffPool();
    return true;
}

int CPeoplePools::HireStaff(ID_STAFF idStaff, CClubDatabase* pClub)
{
    CStaffDatabase* pStaff = m_Handler.GetStaffFromID(idStaff);
    if (!pClub || !pStaff || !m_lstStaffPool.Find(IdentifierValue(idStaff))) {
        DebugLog(0, "[CPeoplePools::HireStaff] Could not find the staff to hire on the staff pool.");
        return kStaffNotHired;
    }
    RemoveStaffFromPool(idStaff);
    if (const CSaveGame* pHuman = m_Handler.GetSaveGameForClub(pClub))
        CancelOtherHumanStaffOffers(idStaff, pHuman);
    pStaff->m_pCountry = pClub->m_pCountry;
    pStaff->m_pDivision = pClub->m_pDivision;
    pStaff->SetClub(pClub);
    pStaff->m_byMorale = static_cast<uint8_t>(kHiredMoraleLowest + plat::rand() % kHiredMoraleSpread);
    pClub->AddStaff(idStaff);
    return kStaffHired;
}

CStaffDatabase* CPeoplePools::FindNextStaffByType(uint8_t byKind, int& nCursor) const
{
    int nIndex = 0;
    for (const void* pValue : m_lstStaffPool.Items<void>()) {
        if (nIndex++ < nCursor)
            continue;
        LPITEMSTAFFINFORMATION pEntry = m_Handler.Identifiers().GetStaffInformation(StaffFromValue(pValue));
        CStaffDatabase* pStaff = pEntry ? pEntry->pStaff : nullptr;
        if (pStaff && pStaff->m_byKind == byKind) {
            nCursor = nIndex;
            return pStaff;
        }
    }
    nCursor = nIndex;
    return nullptr;
}

void CPeoplePools::CancelOtherHumanStaffOffers(ID_STAFF idStaff, const CSaveGame* pWinner)
{
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        CSaveGame* pHuman = m_Handler.GetHumanSlot(nSlot);
        if (!pHuman || pHuman == pWinner)
            continue;
        STAFFNEGOTIATION* pNegotiation = pHuman->FindStaffNegotiation(idStaff);
        if (!pNegotiation || pNegotiation->byStatus == kNegotiationRefused ||
            pNegotiation->byStatus == kNegotiationWithdrawn)
            continue;
        pNegotiation->byStatus = kNegotiationRefused;
        if (CNewsItem* pItem = pHuman->PostNews(NEWS_STAFF_TAKEN_ELSEWHERE))
            pItem->SetSlot(NEWS_SLOT_STAFF, idStaff);
    }
}

void CPeoplePools::SackStaff(ID_STAFF idStaff)
{
    CStaffDatabase* pStaff = m_Handler.GetStaffFromID(idStaff);
    if (!pStaff || !pStaff->m_pClub)
        return;
    CClubDatabase* pClub = pStaff->m_pClub;
    pClub->RemoveStaff(idStaff);
    pStaff->m_wFormerClubId = pClub->GetID();
    pStaff->SetClub(nullptr);
    pStaff->m_pCountry = nullptr;
    pStaff->m_pDivision = nullptr;
    const CDate& today = m_Handler.GetGameDate();
    pStaff->m_DateJoined = {static_cast<uint16_t>(today.GetYear()), static_cast<uint8_t>(today.GetMonth()),
                            static_cast<uint8_t>(today.GetDay())};
    AddStaffToPool(idStaff);
}

void CPeoplePools::TopUpStaffPool()
{
    // Every hire asks: one walk over the pool counts each kind. A kind's new
    // staff leave the other kinds' counts as they were.
    int anCounts[CLUB_STAFF_KINDS] = {};
    for (const void* pValue : m_lstStaffPool.Items<void>()) {
        const LPITEMSTAFFINFORMATION pEntry = m_Handler.Identifiers().GetStaffInformation(StaffFromValue(pValue));
        if (pEntry && pEntry->pStaff && pEntry->pStaff->m_byKind < CLUB_STAFF_KINDS)
            ++anCounts[pEntry->pStaff->m_byKind];
    }
    for (int nKind = 0; nKind < CLUB_STAFF_KINDS; ++nKind) {
        int n = anCounts[nKind];
        if (n >= kStaffRefillBelow)
            continue;
        for (; n < kStaffRefillTo[nKind]; ++n) {
            auto* pStaff = new CStaffDatabase;
            pStaff->GenerateRecord(nKind);
            // The wage scale has no entry 0.
            if (pStaff->m_byRating == 0)
                pStaff->m_byRating = pStaff->m_byPreviousRating = 1;
        }
    }
}

void CPeoplePools::LookUpPoolPeople()
{
    for (const void* pId : m_lstStaffPool.Items<void>())
        m_Handler.GetStaffFromID(StaffFromValue(pId));
    for (const void* pId : m_lstUnemployedManagers.Items<void>())
        m_Handler.GetManagerFromID(ManagerFromValue(pId));
}

// ---- youths ----

int CPeoplePools::GetYouthPoolCount(int nPosition) const
{
    int n = 0;
    for (const CYouthDatabase* p : m_lstYouths.Items<CYouthDatabase>())
        n += p->m_byPosition == nPosition;
    return n;
}

void CPeoplePools::AddYouth(CYouthDatabase* pYouth)
{
    m_lstYouths.AddTail(pYouth);
    ++m_nYouthCount;
}

void CPeoplePools::AddYouthToPool(CYouthDatabase* pYouth)
{
    if (pYouth && !m_lstYouths.Find(pYouth))
        AddYouth(pYouth);
}

void CPeoplePools::ReleaseYouth(CYouthDatabase* pYouth)
{
    if (!pYouth)
        return;
    ++m_nYouthReleaseCounter;
    if (pYouth->m_pClub)
        pYouth->m_pClub->RemoveYouth(pYouth);
    // One walk of the pool: whether he is in it already, and how many of his
    // position it holds. The name is only made for a log that goes somewhere.
    int nOfPosition = 0;
    for (const CYouthDatabase* p : m_lstYouths.Items<CYouthDatabase>()) {
        if (p == pYouth)
            return;
        nOfPosition += p->m_byPosition == pYouth->m_byPosition;
    }
    // A full pool takes no more of his position: he leaves the game.
    if (nOfPosition >= kYouthPoolPerPosition) {
        if (IsDebugLogOn())
            DebugLog(7, "[CPeoplePools::ReleaseYouth] %s leaves the game", pYouth->GetShortName());
        delete pYouth;
        return;
    }
    AddYouth(pYouth);
}

bool CPeoplePools::HireYouth(CYouthDatabase* pYouth, CClubDatabase* pClub)
{
    LPXLISTNODE pNode = pYouth ? m_lstYouths.Find(pYouth) : nullptr;
    if (!pNode || !pClub) {
        DebugLog(0, "[CPeoplePools::HireYouth] Could not find the youth to hire on the youth pool.");
        return false;
    }
    m_lstYouths.Remove(pNode);
    --m_nYouthCount;
    pClub->AddYouthPlayer(pYouth);
    return true;
}

bool CPeoplePools::HireYouthAndRegenerate(CYouthDatabase* pYouth, CClubDatabase* pClub)
{
    if (!pYouth || !pClub || !m_lstYouths.Find(pYouth)) {
        DebugLog(0, "[CPeoplePools::HireYouthAndRegenerate] Could not find the youth to hire on the youth pool.");
        return false;
    }
    const int nPosition = pYouth->m_byPosition;
    if (!HireYouth(pYouth, pClub))
        return false;
    AddYouth(new CYouthDatabase(nullptr, nPosition));
    return true;
}

CYouthDatabase* CPeoplePools::GetFirstPoolYouth() const
{
    return m_lstYouths.IsEmpty() ? nullptr : static_cast<CYouthDatabase*>(m_lstYouths.GetHead()->pData);
}

void CPeoplePools::TopUpYouthPool()
{
    for (int nPosition = 0; nPosition < PLAYER_POSITION_COUNT; ++nPosition)
        for (int n = GetYouthPoolCount(nPosition); n < kYouthPoolPerPosition; ++n)
            AddYouth(new CYouthDatabase(nullptr, nPosition));
}

// ---- free players ----

CPlayerDatabase* CPeoplePools::SignFreePlayer(CClubDatabase* pClub, int nGroup, bool bAnyDay)
{
    CCountryDatabase* pCountry = pClub ? pClub->m_pCountry : nullptr;
    if (!pCountry || (!bAnyDay && !pCountry->IsTransferWindowOpenToday()))
        return nullptr;
    CPlayerDatabase* pBest = nullptr;
    for (CPlayerDatabase* pPlayer : pCountry->GetUnattachedPlayers().Items<CPlayerDatabase>())
        if (pPlayer->m_byPosition == nGroup && !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) &&
            !m_Handler.Markets().IsPendingTransfer(pPlayer->m_idPerson) &&
            (!pBest || pPlayer->m_byRating > pBest->m_byRating))
            pBest = pPlayer;
    if (!pBest)
        return nullptr;
    // Signed as any free transfer is: an offer of no fee completed at once.
    auto* pOffer = new CBuyOfferDatabase;
    pOffer->SetOfferID(m_Handler.IssueOfferID());
    pOffer->SetPlayerID(pBest->m_idPerson);
    pOffer->SetBiddingClubID(pClub->GetID());
    if (m_Handler.TransferPlayer(pOffer) != 0) {
        delete pOffer;
        return nullptr;
    }
    return pBest->m_pClub == pClub ? pBest : nullptr;
}

int CPeoplePools::StartFreePlayersSeason()
{
    int nGone = 0;
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>()) {
        for (CPlayerDatabase* pPlayer : pCountry->GetUnattachedPlayers().Items<CPlayerDatabase>()) {
            pPlayer->CheckRetirementAge();
            pPlayer->NewSeasonReset();
        }
        nGone += pCountry->PurgeLeftPlayers();
    }
    return nGone;
}

void CPeoplePools::FreePoolPeople()
{
    const CIdentifierTables& identifiers = m_Handler.Identifiers();
    while (!m_lstStaffPool.IsEmpty()) {
        const ID_STAFF idStaff = StaffFromValue(m_lstStaffPool.RemoveHead());
        if (LPITEMSTAFFINFORMATION pEntry = identifiers.GetStaffInformation(idStaff);
            pEntry && !(pEntry->dwFlags & STAFFINFO_RETIRED)) {
            delete pEntry->pStaff;
            pEntry->pStaff = nullptr;
        }
    }
    while (!m_lstUnemployedManagers.IsEmpty()) {
        const ID_MANAGER idManager = ManagerFromValue(m_lstUnemployedManagers.RemoveHead());
        if (LPITEMMANAGERINFORMATION pEntry = identifiers.GetManagerInformation(idManager);
            pEntry && pEntry->byState != MANAGERSTATE_RETIRED) {
            delete pEntry->pManager;
            pEntry->pManager = nullptr;
        }
    }
    // The youths of the pool unregister themselves while the table stands.
    while (!m_lstYouths.IsEmpty())
        delete static_cast<CYouthDatabase*>(m_lstYouths.RemoveHead());
    m_nYouthCount = 0;
}
