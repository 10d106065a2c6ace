// The monthly award stories of a country's newspaper: the players and the
// managers of the period over its leagues, and each league's eleven.
#include "world/news/CNewspaperStoryList.h"

#include <vector>

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/news/CNewspaperManager.h"

namespace {

// Does nothing for a player without a club or when the club gets no item, so callers need not test
// for either.
void TellClubOfPlayer(const CClubDatabase* pClub, NEWSTYPE eNews, ID_PLAYER idPlayer)
{
    if (CNewsItem* pItem = pClub ? pClub->AddNewsItem(eNews) : nullptr)
        pItem->SetSlot(NEWS_SLOT_PERSON, idPlayer);
}

}  // namespace

// Gathers one entry from each division that has reached its award date and for which findAward
// fills one in, then puts them all in a single story. The story goes straight into the printed
// list, and null comes back when no division gave an entry.
CNewspaperStory* CNewspaperStoryList::AddAwardStory(uint8_t byKind, const CCountryDatabase& country,
                                                    const AwardFinder& findAward)
{
    if (!m_pDatabaseHandler)
        return nullptr;
    const CDate today = m_pDatabaseHandler->GetGameDate();
    std::vector<STORYAWARDENTRY> entries;
    for (const CDivisionDatabase* pDivision : country.GetDivisions().Items<CDivisionDatabase>()) {
        STORYAWARDENTRY entry;
        // The date is tested first because findAward may also send news: asked on any other day,
        // it would tell clubs of awards that are not due.
        if (pDivision->IsMidSeasonDate(today) && findAward(*pDivision, entry))
            entries.push_back(entry);
    }
    if (entries.empty())
        return nullptr;
    auto* pStory = new CNewspaperStory(byKind, 0, today);
    pStory->SetAwardEntries(entries.data(), static_cast<int>(entries.size()));
    m_lstPrinted.AddTail(pStory);
    return pStory;
}

CNewspaperStory* CNewspaperStoryList::AddPlayerAwards(const CCountryDatabase& country)
{
    return AddAwardStory(
        STORY_KIND_PLAYER_AWARDS, country, [this](const CDivisionDatabase& division, STORYAWARDENTRY& entry) {
            CPlayerDatabase* pPlayer =
                m_pDatabaseHandler->GetPlayerFromID(static_cast<ID_PLAYER>(division.m_nPlayerOfPeriod));
            // A division whose player can't be found is left out, while the other divisions still
            // make the story.
            if (!pPlayer)
                return false;
            // A player without a club is entered with club 0.
            entry = {division.m_byDivisionId, pPlayer->m_idPerson, pPlayer->m_pClub ? pPlayer->m_pClub->GetID() : 0u};
            // The club hears of the award while the entries are still being gathered, so each call
            // on an award date posts the items again.
            TellClubOfPlayer(pPlayer->m_pClub, NEWS_PLAYER_OF_PERIOD, pPlayer->m_idPerson);
            return true;
        });
}

CNewspaperStory* CNewspaperStoryList::AddManagerAwards(const CCountryDatabase& country)
{
    // Works as the player awards do, except that no club is sent a news item and a missing manager
    // is logged.
    return AddAwardStory(
        STORY_KIND_MANAGER_AWARDS, country, [this](const CDivisionDatabase& division, STORYAWARDENTRY& entry) {
            const CManagerDatabase* pManager =
                m_pDatabaseHandler->GetManagerFromID(static_cast<ID_MANAGER>(division.m_nManagerOfPeriod));
            if (!pManager) {
                DebugLog(1, "[CNewspaperManager::AddManagerAwards] Unable to get get Manager for Division %s",
                         division.GetName());
                return false;
            }
            entry = {division.m_byDivisionId, pManager->GetId(), pManager->m_pClub ? pManager->m_pClub->GetID() : 0u};
            return true;
        });
}

CNewspaperStory* CNewspaperStoryList::AddBestElevenStory(const CDivisionDatabase& division)
{
    // The handler is tested before it is asked for the date, so the order of these conditions
    // matters.
    if (!m_pDatabaseHandler || division.m_byKind == DIVISION_KIND_BOTTOM_OTHER ||
        !division.IsMidSeasonDate(m_pDatabaseHandler->GetGameDate()))
        return nullptr;
    // Every one of the eleven must be found before anyone is told.
    CPlayerDatabase* apPlayers[CNewspaperStory::BEST_ELEVEN] = {};
    for (int i = 0; i < CNewspaperStory::BEST_ELEVEN; ++i) {
        apPlayers[i] = m_pDatabaseHandler->GetPlayerFromID(static_cast<ID_PLAYER>(division.m_aEleven[i].idPlayer));
        if (!apPlayers[i])
            return nullptr;
    }
    auto* pStory = new CNewspaperStory(STORY_KIND_BEST_ELEVEN, 0, m_pDatabaseHandler->GetGameDate());
    // The count field of this kind of story carries the division's identifier.
    pStory->SetCount(division.m_byDivisionId);
    for (int i = 0; i < CNewspaperStory::BEST_ELEVEN; ++i) {
        const DIVISIONPERIODENTRY& entry = division.m_aEleven[i];
        pStory->SetBestEleven(i, static_cast<uint32_t>(entry.idClub), static_cast<uint32_t>(entry.idPlayer));
        // The club told is the one recorded with the entry, which need not be the player's present
        // club.
        TellClubOfPlayer(m_pDatabaseHandler->GetClubFromID(static_cast<ID_CLUB>(entry.idClub)), NEWS_IN_BEST_ELEVEN,
                         apPlayers[i]->m_idPerson);
    }
    m_lstPrinted.AddTail(pStory);
    return pStory;
}
