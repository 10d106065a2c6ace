/*
 * Small rules of the root: the pending cup fixture, default settings, cup numbering and money
 * tiers.
 */
#include "world/root/CDatabaseHandler.h"

#include "common/DebugLog.h"

#include <cstdint>

void CDatabaseHandler::SetPendingCupFixture(CCupFixturesDatabase* pFixture)
{
    m_pPendingCupFixture = pFixture;
    m_byPendingCupFixture = pFixture ? 1 : 0;
}

void CDatabaseHandler::SetDefaultGameSettings()
{
    m_byGameSettings[0] = 5;
    m_byGameSettings[1] = 0;
    m_byGameSettings[2] = 6;
}

CUP_NUMBER CDatabaseHandler::MakeCupNumber(int nCupType, ID_COUNTRY idCountry)
{
    // Type and country share one number, taken apart by / 20 and % 20: type 3 of country 4 gives
    // 64. A country of 20 or more would read back as a later type.
    const int nNumber = nCupType * 20 + idCountry;
    if (nCupType < 0 || idCountry >= 20 || nNumber >= CUP_NUMBER_NONE) {
        DebugLog(1, "[CDatabaseHandler::MakeCupNumber] No cup number for type %d of country %d", nCupType, idCountry);
        return CUP_NUMBER_NONE;
    }
    return static_cast<CUP_NUMBER>(nNumber);
}

int32_t CDatabaseHandler::GetMoneyTier(int nLevel)
{
    static constexpr int32_t kTiers[5] = {162000, 100000, 75000, 50000, 25000};
    if (nLevel > 4)
        nLevel = 4;
    if (nLevel < 0)
        nLevel = 0;
    // The table runs downwards, so level 1 reads index 3, 50000.
    return kTiers[4 - nLevel];
}
