#pragma once
// Steps of the market tests that drive the market by hand: a club's first
// player, and one pending market event run and freed the way the country's
// queue does it.
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/markets/CMarketBook.h"

#include <gtest/gtest.h>

#include <cstdint>

inline CPlayerDatabase* FirstPlayer(CClubDatabase* pClub)
{
    return static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData);
}

inline void RunPendingMarketEvent(CDatabaseHandler& handler, CCountryDatabase* pCountry, uint8_t byType,
                                  uint32_t dwID)
{
    CEventsDatabase* pEvent = pCountry ? pCountry->FindEvent(byType, dwID) : nullptr;
    ASSERT_NE(pEvent, nullptr) << "event " << int(byType) << " for " << dwID;
    pCountry->RemoveEvent(pEvent);
    EXPECT_TRUE(handler.Markets().Negotiations().RunMarketEvent(pEvent));
    delete pEvent;
}
