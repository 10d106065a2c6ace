#pragma once
// A game in play run on to the human club's next match day, with the match
// screen opened from the home screen by continuing as a person does.
#include "ScreenInPlay.h"

#include "screens/CClientMatch.h"
#include "shell/CGameDay.h"
#include "shell/ScreenIDs.h"
#include "world/humans/CSaveGame.h"
#include "world/files/CSaveGameChecks.h"

class MatchDayInPlay : public ScreenInPlay {
protected:
    // Days entered until the human's club plays today.
    bool RunToMatchDay()
    {
        CDate match;
        if (Database()->GetNextFixture(m_pClub, nullptr, nullptr, &match) < 0)
            return false;
        Database()->SetContinueMode(0);
        while (Database()->GetGameDate() < match)
            CGameDay::ProcessDay(*Database());
        return Database()->GetGameDate() == match;
    }
    // A sheet naming a player hurt on the way holds the continue back, as it
    // would hold a person's: the assistant names a side fit for the match.
    void NameAFitSide()
    {
        if (CSaveGameChecks::CheckNextMatchSheet(*m_pHuman) != 0)
            m_pHuman->PickTeam();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_game.Update();
    }
    // The human's next match day, played on the screen, reached from the
    // home screen by continuing as a person does; true when the match
    // screen opened. Match type 1 shows the highlights, 2 the whole match.
    bool ContinueToMatchScreen(uint8_t byMatchType = 1)
    {
        Database()->SetMatchType(byMatchType);
        if (!RunToMatchDay())
            return false;
        NameAFitSide();
        g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, true);
        Frames(1);
        g_pNavigationBar->ContinueGame();
        Frames(2);
        return g_pCurrentClient == &GetMatchScreen();
    }
};
