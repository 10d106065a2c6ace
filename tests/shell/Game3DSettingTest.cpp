// The game's start makes no 3-D device: whether one can be made is asked the
// first time the 3-D setting is wanted, once, and only for a setting that
// asks for 3-D; without 3-D that setting reads as 2-D while the store keeps it.
#include "shell/CGame.h"
#include "shell/COptions.h"

#include "StartedGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_nAsked = 0;
bool g_bCan3D = false;

bool Can3D()
{
    ++g_nAsked;
    return g_bCan3D;
}

class Game3DSetting : public StartedGame {
protected:
    Game3DSetting() : StartedGame(m_start) {}
    void SetUp() override
    {
        m_pfnPreviousCan3D = CGame::s_pfnCan3D;
        CGame::s_pfnCan3D = &Can3D;
        g_nAsked = 0;
        StartedGame::SetUp();
    }
    void TearDown() override
    {
        StartedGame::TearDown();
        CGame::s_pfnCan3D = m_pfnPreviousCan3D;
    }
    // The game started again, as a change of screen mode does, with the
    // stored 3-D setting given.
    void RestartWithStored(const char* pszSetting)
    {
        SetRegistryString(*GetRegistryKey(COptions::kOptionsKey), "3DSettings", pszSetting);
        m_game.OnGameEnd(false);
        g_nAsked = 0;
        ASSERT_TRUE(m_game.OnGameStart(false, 800, 600));
    }
    static std::string Stored()
    {
        char szBuffer[255];
        return GetRegistryString(*GetRegistryKey(COptions::kOptionsKey), "3DSettings", szBuffer) ? szBuffer : "";
    }

    CXClient m_start;
    bool (*m_pfnPreviousCan3D)() = nullptr;
};

TEST_F(Game3DSetting, IsSettledWhenFirstWantedAndOnlyForA3DSetting)
{
    EXPECT_EQ(g_nAsked, 0) << "the first start asked for a 3-D device";
    const struct {
        const char* pszStored;
        bool bCan3D;
        uint8_t nRead;
        int nAsked;
    } cases[] = {
        {"0", false, 2, 1},  // 3-D wanted where none can be made: 2-D
        {"0", true, 0, 1},
        {"1", false, 1, 0},  // software 3-D chosen by the player: kept, not asked
        {"2", true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.pszStored + (c.bCan3D ? ", 3-D" : ", no 3-D"));
        g_bCan3D = c.bCan3D;
        ASSERT_NO_FATAL_FAILURE(RestartWithStored(c.pszStored));
        EXPECT_EQ(g_nAsked, 0) << "the start asked for a 3-D device";
        EXPECT_EQ(m_game.GetOptions().m_n3DSettings, c.pszStored[0] - '0');
        EXPECT_EQ(m_game.Get3DSetting(), c.nRead);
        EXPECT_EQ(m_game.Get3DSetting(), c.nRead);
        EXPECT_EQ(g_nAsked, c.nAsked);
        EXPECT_EQ(m_game.GetOptions().m_n3DSettings, c.nRead);
        EXPECT_EQ(Stored(), c.pszStored);
    }
}

}  // namespace
