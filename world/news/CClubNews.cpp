/*
 * Raises news about one club, either as an item posted to the human who runs it or as a story in
 * its country's newspaper. Both ways start from the database handler shared by all clubs, and both
 * give null when there is nobody to tell, so a caller must test the result before adding to it.
 */
#include "world/news/CClubNews.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"

CNewsItem* CClubNews::AddNewsItem(NEWSTYPE eType) const
{
    const CDatabaseHandler* pHandler = CClubDatabase::m_pDatabaseHandler;
    CSaveGame* pHuman = pHandler ? pHandler->GetSaveGameForClub(&m_Club) : nullptr;
    return pHuman ? pHuman->PostNews(eType, &m_Club) : nullptr;
}

CNewspaperStory* CClubNews::AddNewspaperStory(uint8_t byKind, uint16_t wType) const
{
    const CDatabaseHandler* pHandler = CClubDatabase::m_pDatabaseHandler;
    const CCountryDatabase* pCountry = m_Club.m_pCountry;
    const CDivisionDatabase* pDivision = m_Club.m_pDivision;
    CNewspaperStoryList* pStories = pCountry ? pCountry->GetNewspaperStories() : nullptr;
    if (!pStories || !pDivision || !pHandler)
        return nullptr;
    // The papers follow the top division and every division a human plays in.
    bool bFollowed = pDivision->m_byDivisionNumber == 1;
    // The search ends at the first human found in the division; empty slots and humans without a
    // club are passed over.
    for (int nSlot = 0; nSlot < HUMAN_SLOTS && !bFollowed; ++nSlot) {
        const CSaveGame* pHuman = pHandler->GetHumanSlot(nSlot);
        bFollowed = pHuman && pHuman->GetClub() && pHuman->GetClub()->m_pDivision == pDivision;
    }
    if (!bFollowed)
        return nullptr;
    // The story is added only once every check has passed, so a refused one leaves nothing behind
    // in the pending list.
    CNewspaperStory* pStory = pStories->AddPendingStory(byKind, wType);
    pStory->SetParameterSlot(NEWS_SLOT_CLUB_A, m_Club.m_wClubId);
    pStory->SetParameterSlot(NEWS_SLOT_COUNTRY, pCountry->GetID());
    pStory->SetParameterSlot(NEWS_SLOT_DIVISION, pDivision->m_byDivisionId);
    return pStory;
}
