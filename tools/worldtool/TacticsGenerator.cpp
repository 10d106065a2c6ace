#include "tools/worldtool/TacticsGenerator.h"

#include "platform/Files.h"
#include "tools/worldtool/SourceFile.h"
#include "world/humans/CSaveGame.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

namespace {

// Place orders: 0 the keeper, 12-15 the attack.
constexpr int kKeeperOrder = 0, kFirstForwardOrder = 12;
// A shape with fewer forwards than this leaves them alone in the last third.
constexpr int kFullFrontLine = 3;
// The pitch in grid units, the side's own goal line at x 0.
constexpr int kPitchLength = 400, kPitchWidth = 300;
// Where the last third begins.
constexpr int kLastThirdX = kPitchLength * 2 / 3;
// How far a player leans from his base point towards the ball with it, in
// parts of the way: a fifth, or seven twentieths in support.
constexpr int kLeanParts = 20, kLean = 4, kSupportingLean = 7;

// Zones 0-24 are a 5 x 5 grid of ball positions over the pitch, zones 25-29
// the restarts (corners at the far and near touch line, kick-off, goal kick,
// penalty). With the ball a player leans a fifth of the way from his base
// point towards the ball; at the kick-off he waits in his own half. A shape
// with only two forwards reached the last third with the ball far
// less often than one with three, and its matches scored too little: with
// the ball there, its outfield men behind the ball go seven twentieths of
// the way up to it, to support the front two.
void fillBlock(POSITIONBLOCK& block, int x, int y, int order, bool bShortFront)
{
    static const int kRestartBall[5][2] = {{400, 300}, {400, 0}, {200, 150}, {30, 150}, {355, 150}};
    for (int z = 0; z < FORMATION_ZONES; ++z) {
        int ballX, ballY;
        if (z < 25) {
            ballX = kPitchLength * (2 * (z % 5) + 1) / 10;
            ballY = kPitchWidth * (2 * (z / 5) + 1) / 10;
        } else {
            ballX = kRestartBall[z - 25][0];
            ballY = kRestartBall[z - 25][1];
        }
        const bool bSupporting = bShortFront && order != kKeeperOrder && ballX > kLastThirdX && ballX > x;
        block.anFirst[z][0] = x + (ballX - x) * (bSupporting ? kSupportingLean : kLean) / kLeanParts;
        block.anFirst[z][1] = y + (ballY - y) * kLean / kLeanParts;
        // With the ball lost the side drops back towards its own goal.
        block.anSecond[z][0] = block.anFirst[z][0] * 4 / 5;
        block.anSecond[z][1] = block.anFirst[z][1];
        if (z == 27) {
            block.anFirst[z][0] = block.anSecond[z][0] = x < 190 ? x : 190;
            block.anFirst[z][1] = block.anSecond[z][1] = y;
        }
    }
    block.nValue = 40;
    block.nExtra = -1;  // marks nobody until the manager names a man
}

bool writeFormation(const std::string& outputDir, const std::string& name, const std::vector<std::vector<int>>& places)
{
    if (places.size() != SAVEGAME_LINEUP) {
        std::fprintf(stderr, "worldtool: formation %s has %zu places, not 11\n", name.c_str(), places.size());
        return false;
    }
    int forwards = 0;
    for (const auto& place : places)
        forwards += place[2] >= kFirstForwardOrder ? 1 : 0;
    FORMATIONDATA data;
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        const int x = places[i][0], y = places[i][1], order = places[i][2];
        if (x < 0 || x > kPitchLength || y < 0 || y > kPitchWidth || order < 0 || order > 15) {
            std::fprintf(stderr, "worldtool: formation %s place %d is off the pitch\n", name.c_str(), i + 1);
            return false;
        }
        data.aEntries[i].wX = static_cast<uint16_t>(x + 100);
        data.aEntries[i].wY = static_cast<uint16_t>(y + 4);
        data.aEntries[i].byOrder = static_cast<uint8_t>(order);
        fillBlock(data.aBlocks[i], x, y, order, forwards < kFullFrontLine);
    }
    return CSaveGame::WriteFormationFile(outputDir + "/Data/Tactics/" + name + ".pdt", data);
}

}  // namespace

bool TacticsGenerator::generate(const GeneratorContext& context)
{
    const std::string source = context.sourceDir + "/tactics/formations.txt";
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "worldtool: cannot read %s\n", source.c_str());
        return false;
    }
    if (!plat::makeDirectories(context.outputDir + "/Data/Tactics") ||
        !plat::makeDirectories(context.outputDir + "/Data/Saves")) {
        std::fprintf(stderr, "worldtool: cannot make Data/Tactics\n");
        return false;
    }
    std::vector<std::vector<int>> places;
    const bool bRead = readNamedBlocks(
        in, source, "formation",
        [&places](const std::string& line) {
            std::istringstream fields(line);
            std::vector<int> place(3);
            if (!(fields >> place[0] >> place[1] >> place[2]))
                return false;
            places.push_back(place);
            return true;
        },
        [&](const std::string& name) {
            const bool bWritten = writeFormation(context.outputDir, name, places);
            places.clear();
            return bWritten;
        });
    if (!bRead)
        return false;
    SETPIECEROUTINE aFreeKicks[FREEKICK_ROUTINE_TOTAL];
    SETPIECEROUTINE aCorners[CORNER_ROUTINE_TOTAL];
    return CSaveGame::WriteSetPieceFile(context.outputDir + "/Data/Tactics/none.frk", aFreeKicks,
                                        FREEKICK_ROUTINE_TOTAL) &&
           CSaveGame::WriteSetPieceFile(context.outputDir + "/Data/Tactics/none.crn", aCorners, CORNER_ROUTINE_TOTAL);
}

}  // namespace tools
