// The screens as a person reaches them in the running program: a saved game
// continued from the start-up menu, then the function keys of team
// selection (F3) and of the tables (F4), and the same keys refused on the
// tactics screen while the human's match runs.
#include "../shell/GameInPlay.h"
#include "../shell/ScriptedProgram.h"

#include "world/root/CDatabaseHandler.h"
#include "world/humans/CSaveGame.h"
#include "world/files/CSaveGameChecks.h"
#include "shell/CGame.h"
#include "shell/CGameDay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ScreensInTheProgram, FunctionKeysOpenTeamSelectionAndTheLeagueTable)
{
    shell_test::GameFolder folder;
    const std::string dir = folder.Path().string();
    ASSERT_NO_FATAL_FAILURE(shell_test::SaveGameInPlayForTheProgram(folder, 20));
    const char* pszShots = std::getenv("BRELLOX_SHOTS");
    const std::string shots = pszShots ? pszShots : dir;
    const std::string script = "wait 100\nclick 81 320\nkey F3\nwait 10\nshot " + shots +
                               "/program_teamsel.png\nkey F4\nwait 10\nshot " + shots + "/program_league.png\nquit\n";
    setenv("BRELLOX_LOG", "1", 1);
    const ScriptedRun run = RunScriptedProgram("Brellox", dir, script, false, 600, (folder.Path() / "play").string());
    unsetenv("BRELLOX_LOG");
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    const size_t nTeam = run.output.find("Entering Client Teammanagement Teamselection");
    const size_t nLeague = run.output.find("Entering Client Tablesstatistics League");
    ASSERT_NE(nTeam, std::string::npos) << run.output;
    ASSERT_NE(nLeague, std::string::npos) << run.output;
    EXPECT_LT(nTeam, nLeague);
    // The screens' own bitmaps are all there.
    for (const char* pszBitmap : {"icnPos.bmp", "Role.bmp", "TSPitch.bmp", "TSCntr.bmp", "icnUp.bmp", "icnSame.bmp"})
        EXPECT_EQ(run.output.find(std::string("'") + pszBitmap + "' could not be loaded"), std::string::npos)
            << pszBitmap;
}

// A match left through a function key was never played: the keys stay on
// the tactics screen until the manager goes back to the match.
TEST(ScreensInTheProgram, FunctionKeysDoNotLeaveARunningMatch)
{
    shell_test::GameFolder folder;
    const std::string dir = folder.Path().string();
    shell_test::UseFolderAsTheProgramDoes(folder);
    bool bHome = false;
    {
        CGame game;
        auto world = shell_test::StartGameInPlay(1);
        ASSERT_NE(world, nullptr) << "the generated starting world did not load";
        game.SetDatabase(std::move(world));
        CDatabaseHandler& database = *game.GetDatabase();
        // Saved on the human's first match day, before its matches.
        const CClubDatabase* pClub = database.GetCurrentSaveGame()->GetClub();
        uint8_t byHome = 0;
        CDate match;
        ASSERT_GE(database.GetNextFixture(pClub, &byHome, nullptr, &match), 0);
        bHome = byHome != 0;
        while (database.GetGameDate() < match)
            CGameDay::ProcessDay(database);
        ASSERT_TRUE(database.GetGameDate() == match);
        // A sheet naming a player hurt on the way would hold the continue back.
        if (CSaveGameChecks::CheckNextMatchSheet(*database.GetCurrentSaveGame()) != 0)
            database.GetCurrentSaveGame()->PickTeam();
        ASSERT_TRUE(game.SaveGame("MatchDay")) << game.GetFileError();
    }
    const char* pszShots = std::getenv("BRELLOX_SHOTS");
    const std::string shots = pszShots ? pszShots : dir;
    // Continue the saved game, continue into the match, open the human's
    // tactics from the match screen's list, press every function key that
    // opens a screen, then go back to the match.
    std::string script = "wait 100\nclick 81 320\nwait 1000\nclick 120 581\nwait 3000\nclick 565 74\nwait 300\n";
    script += bHome ? "click 500 154\n" : "click 500 170\n";
    script += "wait 1000\n";
    for (int nKey = 2; nKey <= 10; ++nKey)
        script += "key F" + std::to_string(nKey) + "\nwait 100\n";
    script += "shot " + shots + "/program_match_tactics.png\nclick 120 581\nwait 500\nquit\n";
    setenv("BRELLOX_LOG", "1", 1);
    const ScriptedRun run = RunScriptedProgram("Brellox", dir, script, false, 600, (folder.Path() / "play").string());
    unsetenv("BRELLOX_LOG");
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    const size_t nMatch = run.output.find("Entering Client Match");
    ASSERT_NE(nMatch, std::string::npos) << run.output;
    const size_t nTactics = run.output.find("Entering Client Teammanagement Pitchtactics", nMatch);
    ASSERT_NE(nTactics, std::string::npos) << run.output;
    // The next screen entered after the tactics is the match again.
    const size_t nNext = run.output.find("Entering ", nTactics + 1);
    ASSERT_NE(nNext, std::string::npos) << run.output;
    EXPECT_EQ(run.output.compare(nNext, 21, "Entering Client Match"), 0) << run.output.substr(nTactics);
}

}  // namespace
