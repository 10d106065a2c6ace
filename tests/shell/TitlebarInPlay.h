#pragma once
// A started game over a small world played for three days, with the title
// bar in its play mode above a screen of the test's own kind.
#include "GameInPlay.h"
#include "StartedGame.h"

#include "shell/CGameTitlebar.h"

#include "world/clubs/CClubDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/root/CDatabaseHandler.h"

#include <gtest/gtest.h>

#include <utility>

template <typename Screen>
class TitlebarInPlay : public StartedGame {
protected:
    static constexpr int kDaysPlayed = 3;
    static constexpr int kPlayMode = 2;

    TitlebarInPlay() : StartedGame(m_screen) {}
    void SetUp() override
    {
        StartedGame::SetUp();
        shell_test::fs::current_path(m_folder.Path() / "play");
        m_game.SetDatabase(nullptr);
        auto handler = shell_test::StartGameInPlay(kDaysPlayed);
        ASSERT_NE(handler, nullptr) << "the generated starting world did not load";
        m_game.SetDatabase(std::move(handler));
        g_pTitlebar->SetMode(kPlayMode);
    }
    CDatabaseHandler& World() { return *m_game.GetDatabase(); }
    CSaveGame& Human() { return *World().GetCurrentSaveGame(); }
    CClubDatabase& HumanClub() { return *Human().GetClub(); }

    shell_test::GameFolder m_folder;
    Screen m_screen;
};
