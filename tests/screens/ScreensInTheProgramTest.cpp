// The screens as a person reaches them in the running program: a saved game
// continued from the start-up menu, then the function keys of team
// selection (F3) and of the tables (F4), the same keys refused on the
// tactics screen while the human's match runs, and a substitution dragged
// from the bench there.
#include "../shell/GameInPlay.h"
#include "../shell/ScriptedProgram.h"

#include "world/root/CDatabaseHandler.h"
#include "world/humans/CSaveGame.h"
#include "world/files/CSaveGameChecks.h"
#include "shell/CGame.h"
#include "shell/CGameDay.h"
#include "screens/CPitchTacticsBoard.h"
#include "world/people/CPlayerDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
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

// A game saved on the human's first match day, before its matches; rbHome
// tells whether his club plays at home. pInspect, when given, sees the
// world as it was saved.
void SaveOnTheFirstMatchDay(shell_test::GameFolder& folder, bool& rbHome,
                            const std::function<void(CDatabaseHandler&)>& inspect = {})
{
    shell_test::UseFolderAsTheProgramDoes(folder);
    CGame game;
    auto world = shell_test::StartGameInPlay(1);
    ASSERT_NE(world, nullptr) << "the generated starting world did not load";
    game.SetDatabase(std::move(world));
    CDatabaseHandler& database = *game.GetDatabase();
    const CClubDatabase* pClub = database.GetCurrentSaveGame()->GetClub();
    uint8_t byHome = 0;
    CDate match;
    ASSERT_GE(database.GetNextFixture(pClub, &byHome, nullptr, &match), 0);
    rbHome = byHome != 0;
    while (database.GetGameDate() < match)
        CGameDay::ProcessDay(database);
    ASSERT_TRUE(database.GetGameDate() == match);
    // A sheet naming a player hurt on the way would hold the continue back.
    if (CSaveGameChecks::CheckNextMatchSheet(*database.GetCurrentSaveGame()) != 0)
        database.GetCurrentSaveGame()->PickTeam();
    ASSERT_TRUE(game.SaveGame("MatchDay")) << game.GetFileError();
    if (inspect)
        inspect(database);
}

// The script's steps from the start-up screen to the human's tactics
// board during his match: continue the saved game, continue into the
// match, and his side's tactics from the match screen's list.
std::string ToTheTacticsBoardOfTheMatch(bool bHome)
{
    return std::string("wait 100\nclick 81 320\nwait 1000\nclick 120 581\nwait 3000\nclick 565 74\nwait 300\n") +
           (bHome ? "click 500 154\n" : "click 500 170\n") + "wait 1000\n";
}

// A match left through a function key was never played: the keys stay on
// the tactics screen until the manager goes back to the match.
TEST(ScreensInTheProgram, FunctionKeysDoNotLeaveARunningMatch)
{
    shell_test::GameFolder folder;
    const std::string dir = folder.Path().string();
    bool bHome = false;
    ASSERT_NO_FATAL_FAILURE(SaveOnTheFirstMatchDay(folder, bHome));
    const char* pszShots = std::getenv("BRELLOX_SHOTS");
    const std::string shots = pszShots ? pszShots : dir;
    // Continue the saved game, continue into the match, open the human's
    // tactics from the match screen's list, press every function key that
    // opens a screen, then go back to the match.
    std::string script = ToTheTacticsBoardOfTheMatch(bHome);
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

// A bench player dragged with the mouse onto a starter on the tactics
// board comes on for him: the referee makes the change at the next
// stoppage, which the rest of the match played through reaches.
TEST(ScreensInTheProgram, ABenchPlayerDraggedOntoAStarterComesOn)
{
    shell_test::GameFolder folder;
    const std::string dir = folder.Path().string();
    constexpr int kStarter = 5;
    bool bHome = false;
    std::string starter;
    std::vector<std::string> bench;
    BOARDPOINT drop{};
    ASSERT_NO_FATAL_FAILURE(SaveOnTheFirstMatchDay(folder, bHome, [&](CDatabaseHandler& database) {
        CSaveGame& human = *database.GetCurrentSaveGame();
        starter = human.GetSheetPlayer(kStarter)->GetShortName();
        for (int i = SAVEGAME_LINEUP; i < SAVEGAME_SHEET_PLACES; ++i)
            if (const CPlayerDatabase* p = human.GetSheetPlayer(i))
                bench.push_back(p->GetShortName());
        // Where the board draws the starter in a match: his place for the
        // ball in the centre zone, his own team in front.
        human.SelectFormation(human.GetCurrentFormation());
        CPitchTacticsBoard board;
        board.LoadFromFormation(human);
        drop = board.m_aZone[CPitchTacticsBoard::kZones / 2][CPitchTacticsBoard::SET_ATTACKING][kStarter];
    }));
    ASSERT_FALSE(bench.empty());
    // The board lies at (160, 85) of the frame.
    const BOARDPOINT seat = CPitchTacticsBoard::GetBenchPoint(0);
    const char* pszShots = std::getenv("BRELLOX_SHOTS");
    const std::string shots = pszShots ? pszShots : dir;
    std::string script = ToTheTacticsBoardOfTheMatch(bHome);
    script += "shot " + shots + "/program_bench_before.png\n";
    script += "drag " + std::to_string(seat.x + 160) + " " + std::to_string(seat.y + 85) + " " +
              std::to_string(drop.x + 160) + " " + std::to_string(drop.y + 85) + "\nwait 300\n";
    script += "shot " + shots + "/program_bench_after.png\n";
    // Back to the match, then the rest played through.
    script += "click 120 581\nwait 1000\nclick 120 581\nwait 3000\nshot " + shots + "/program_bench_result.png\nquit\n";
    setenv("BRELLOX_LOG", "1", 1);
    const ScriptedRun run = RunScriptedProgram("Brellox", dir, script, false, 600, (folder.Path() / "play").string());
    unsetenv("BRELLOX_LOG");
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    ASSERT_NE(run.output.find("Entering Client Teammanagement Pitchtactics"), std::string::npos) << run.output;
    // The starter went off for one of the bench.
    const std::string off = ", Off: " + starter + "\n";
    const size_t nAt = run.output.find(off);
    ASSERT_NE(nAt, std::string::npos) << "no substitution of " << starter << "\n" << run.output;
    const size_t nOn = run.output.rfind("[CMatchClub::SubstitutePlayer] On: ", nAt);
    ASSERT_NE(nOn, std::string::npos);
    const std::string on = run.output.substr(nOn + 35, nAt - nOn - 35);
    EXPECT_NE(std::find(bench.begin(), bench.end(), on), bench.end()) << on << " is not on the bench";
}

}  // namespace
