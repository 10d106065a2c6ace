#pragma once
// The window a test's game object draws on, and the globals that make it the
// running game with a given start screen; and their end, which leaves no
// global pointing into a fixture that is about to go.
#include "shell/CGame.h"
#include "platform/Window.h"
#include "xframework/CXClient.h"

#include <gtest/gtest.h>

inline void OpenGameWindow(CGame& game, plat::Window*& pWindow, CXClient& start)
{
    pWindow = plat::Window::create("Corravin", 800, 600);
    ASSERT_NE(pWindow, nullptr) << plat::Window::lastError();
    game.m_hWnd = pWindow;
    g_pGame = &game;
    g_pStartScreen = &start;
}

inline void EndGameOnWindow(CGame& game, plat::Window*& pWindow)
{
    game.OnGameEnd(false);
    g_pGame = nullptr;
    g_pStartScreen = nullptr;
    g_pCurrentClient = nullptr;
    g_pNextClient = nullptr;
    delete pWindow;
    pWindow = nullptr;
}
