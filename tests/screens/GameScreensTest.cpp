// Every registered game screen answers to its own id: the help topic, the
// automatic help and the navigation bar find a screen by it.
#include "screens/GameScreens.h"
#include "shell/CGameClient.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

#include <gtest/gtest.h>

namespace {

TEST(GameScreens, EachBuiltScreenCarriesTheIdItIsRegisteredUnder)
{
    RegisterGameScreens();
    int nBuilt = 0;
    for (int nID = 0; nID < MAX_SCREENID; ++nID) {
        if (!IsScreenBuilt(nID))
            continue;
        ++nBuilt;
        EXPECT_EQ(GetScreenObject(nID)->m_wScreenID, nID) << GetScreenName(nID);
    }
    EXPECT_GT(nBuilt, 40) << "the game's screens were registered";
}

}  // namespace
