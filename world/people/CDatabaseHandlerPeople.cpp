// The root's side of the people records: the class-wide root pointer, the
// youth pool the root holds, and players a club lets go.
#include "common/DebugLog.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CCountryDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"

namespace {

constexpr uint16_t kStoryPlayerReleased = 300;

}  // namespace

CDatabaseHandler::PEOPLELINK::PEOPLELINK(CDatabaseHandler* pHandler)
{
    CPersonDatabase::m_pDatabaseHandler = pHandler;
    CManagerDatabase::m_pDatabaseHandler = pHandler;
    CStaffDatabase::m_pDatabaseHandler = pHandler;
}

CDatabaseHandler::PEOPLELINK::~PEOPLELINK()
{
    CPersonDatabase::m_pDatabaseHandler = nullptr;
    CManagerDatabase::m_pDatabaseHandler = nullptr;
    CStaffDatabase::m_pDatabaseHandler = nullptr;
}

// ---- youths ----

void CDatabaseHandler::AddYouthToPool(CYouthDatabase* pYouth)
{
    if (pYouth && !m_lstYouths.Find(pYouth))
        AddYouth(pYouth);
}

void CDatabaseHandler::ReleaseYouth(CYouthDatabase* pYouth)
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
    if (nOfPosition >= CPeoplePools::kYouthPoolPerPosition) {
        if (IsDebugLogOn())
            DebugLog(7, "[CDatabaseHandler::ReleaseYouth] %s leaves the game", pYouth->GetShortName());
        delete pYouth;
        return;
    }
    AddYouth(pYouth);
}

bool CDatabaseHandler::HireYouth(CYouthDatabase* pYouth, CClubDatabase* pClub)
{
    LPXLISTNODE pNode = pYouth ? m_lstYouths.Find(pYouth) : nullptr;
    if (!pNode || !pClub) {
        DebugLog(0, "[CDatabaseHandler::HireYouth] Could not find the youth to hire on the youth pool.");
        return false;
    }
    m_lstYouths.Remove(pNode);
    --m_nYouthCount;
    pClub->AddYouthPlayer(pYouth);
    return true;
}

bool CDatabaseHandler::HireYouthAndRegenerate(CYouthDatabase* pYouth, CClubDatabase* pClub)
{
    if (!pYouth || !pClub || !m_lstYouths.Find(pYouth)) {
        DebugLog(0, "[CDatabaseHandler::HireYouthAndRegenerate] Could not find the youth to hire on the youth pool.");
        return false;
    }
    const int nPosition = pYouth->m_byPosition;
    if (!HireYouth(pYouth, pClub))
        return false;
    AddYouth(new CYouthDatabase(nullptr, nPosition));
    return true;
}

CYouthDatabase* CDatabaseHandler::GetFirstPoolYouth() const
{
    return m_lstYouths.IsEmpty() ? nullptr : static_cast<CYouthDatabase*>(m_lstYouths.GetHead()->pData);
}

void CDatabaseHandler::TopUpYouthPool()
{
    for (int nPosition = 0; nPosition < PLAYER_POSITION_COUNT; ++nPosition)
        for (int n = m_Pools.GetYouthPoolCount(nPosition); n < CPeoplePools::kYouthPoolPerPosition; ++n)
            AddYouth(new CYouthDatabase(nullptr, nPosition));
}

// ---- players let go ----

bool CDatabaseHandler::SackPlayer(CPlayerDatabase* pPlayer)
{
    if (!pPlayer || pPlayer->IsRetired())
        return false;
    if (!pPlayer->m_pClub) {
        // Released again while free: he leaves the game, once.
        if (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)
            return false;
        pPlayer->m_dwFlags |= PLAYER_FLAG_RETIRING;
        m_Markets.RemoveRetiredFromMarkets(pPlayer);
        return true;
    }
    // A move already agreed is not undone by a release; a club outside
    // every country has no free list to release him to.
    if (m_Markets.IsPendingTransfer(pPlayer->m_idPerson) || !pPlayer->m_pClub->m_pCountry)
        return false;
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN) {
        DebugLog(1, "This player has been on loan and has been sacked");
        TransferPlayerLoan(pPlayer, 0, false, 0);
    }
    m_Markets.RemoveRetiredFromMarkets(pPlayer);
    CClubDatabase* pClub = pPlayer->m_pClub;
    CCountryDatabase* pCountry = pClub ? pClub->m_pCountry : nullptr;
    if (!pClub || !pCountry)
        return false;
    const bool bMarkedBefore = (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) != 0;
    pClub->RemovePlayer(pPlayer, true);
    CClubTransferDesk(*pClub).RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    if (CSaveGame* pHuman = GetSaveGameForClub(pClub))
        pHuman->OnPlayerLeft(pPlayer);
    // Free, he keeps nothing of the club: no number, listing or contract.
    pPlayer->m_bySquadNumber = 0;
    pPlayer->m_byTransferState = 0;
    pPlayer->m_wDaysListed = 0;
    pPlayer->m_dwAskingPrice = pPlayer->m_dwValue;
    pPlayer->m_Contract = PLAYERCONTRACT();
    pPlayer->m_dwFlags &= ~PLAYER_FLAG_RELEASED;
    pCountry->AddCountryPlayer(pPlayer);
    pClub->UpdateSquadAverages();
    if (!bMarkedBefore)
        if (CNewspaperStory* pStory = pClub->AddNewspaperStory(0, kStoryPlayerReleased))
            pStory->SetParameterSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
    DebugLog(2, "[CDatabaseHandler::SackPlayer] %s is released by %s", pPlayer->GetShortName(), pClub->GetName());
    return true;
}
