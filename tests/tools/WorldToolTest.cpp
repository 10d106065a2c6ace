// worldtool generate: a full tree from the real sources, the shipped
// formations' shape with the ball, and a clear refusal of damaged sources.
#include "world/humans/CSaveGame.h"
#include "world/people/CNameDictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// Owns a new folder and deletes it with its contents at the end of the scope, also when a failed
// ASSERT leaves the test early. The path is good for as long as the object lives.
class TempFolder {
public:
    TempFolder()
    {
        char szTemplate[] = "/tmp/brellox_tool_XXXXXX";
        m_path = mkdtemp(szTemplate);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The result is the wait status of the shell, which the tests compare with 0 alone. The tool's
// messages are thrown away, so a failure here shows no reason.
int RunWorldTool(const fs::path& output, const fs::path& sources)
{
    const std::string command = std::string(WORLDTOOL) + " generate '" + output.string() + "' --data '" +
                                sources.string() + "' 2>/dev/null";
    return std::system(command.c_str());
}

// Changes the first place where the text stands and no other. Text that is absent is a fatal
// failure, or a damage case would run on undamaged sources. That failure leaves this function but
// not its caller, so the test goes on, marked as failed.
void Replace(const fs::path& file, const std::string& from, const std::string& to)
{
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The whole text is in memory by now, so emptying the file loses nothing.
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(WorldToolTest, GeneratesEveryNameAndTableFile)
{
    TempFolder out;
    // An earlier game's working files in the folder are not read into the new world.
    std::ofstream(out.Path() / "temp.rtm") << "an earlier game's retired managers";
    ASSERT_EQ(RunWorldTool(out.Path(), BRELLOX_DATA_SOURCE), 0);
    EXPECT_FALSE(fs::exists(out.Path() / "temp.rtm"));
    int nPools = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(out.Path() / "Data" / "Names")) {
        CNameDictionary names;
        const std::string file = entry.path().filename().string();
        // The two dictionaries are loaded with the flag set, and any other file in the folder
        // counts as a pool. A stray file would therefore fail to load or upset the count of 66.
        const bool bDictionary = file == "FirstNames.dat" || file == "LastNames.dat";
        EXPECT_TRUE(names.Load(entry.path().string().c_str(), bDictionary)) << file;
        nPools += !bDictionary;
    }
    EXPECT_EQ(nPools, 66);
    for (const char* pszTable : {"Stadiums.txt", "Roofing.txt", "StaExtra.txt", "Facilities.txt", "Features.txt",
                                 "StadAlloc.txt", "M&C.txt", "MatchDay.txt", "OtherRestrictions.txt", "PlayOffs.txt"})
        EXPECT_TRUE(fs::exists(out.Path() / "Data" / "Tables" / pszTable)) << pszTable;
}

// With the ball in the opponents' penalty area every shipped shape has three
// outfield men within a third of the pitch of it: a two-forward shape's men
// behind the ball come up to support its front two.
TEST(WorldToolTest, EveryShippedShapeSupportsTheBallInTheOpponentsBox)
{
    // Zone 14 holds the ball at (360, 150) in grid units, the pitch 400 long.
    constexpr int kBoxZone = 14, kBallX = 360, kBallY = 150;
    // The 400.0 makes this 133.33; whole numbers would cut it to 133.
    constexpr double kThirdOfPitch = 400.0 / 3;
    constexpr int kSupporters = 3;
    for (const char* pszShape : {"4-4-2", "4-2-4", "5-3-2", "4-3-3", "3-5-2", "3-4-3"}) {
        FORMATIONDATA data;
        const fs::path file = fs::path(BRELLOX_GAME_DIR) / "Data" / "Tactics" / (std::string(pszShape) + ".pdt");
        // The checks below read what this call fills in, so a file that cannot be read has to stop
        // the test.
        ASSERT_TRUE(CSaveGame::ReadFormationFile(file.string(), data)) << pszShape;
        int nNear = 0;
        for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
            // The positions are indexed by the zone of the ball and give x, then y, in the same
            // grid units as the ball.
            const int32_t* pWithBall = data.aBlocks[i].anFirst[kBoxZone];
            const double d = std::hypot(pWithBall[0] - kBallX, pWithBall[1] - kBallY);
            // A man at (260, 100) is 111.8 away and counts; one at (220, 150) is 140 away and does
            // not. Entries with order 0 are left out whatever their distance.
            nNear += data.aEntries[i].byOrder != 0 && d <= kThirdOfPitch;
        }
        EXPECT_GE(nNear, kSupporters) << pszShape;
    }
}

// A source name with a letter the game's set lacks reaches the dictionaries
// in its plain letters, found by the game under them.
TEST(WorldToolTest, NamesWithMarkedLettersTakeTheirPlainForm)
{
    // The test changes a copy, so the real sources stay whole for the other tests.
    TempFolder sources;
    fs::copy(BRELLOX_DATA_SOURCE, sources.Path(), fs::copy_options::recursive);
    // The two bytes are the UTF-8 form of an L with a stroke. The newline in the searched text
    // keeps it from matching the start of a longer name such as Johnny.
    Replace(sources.Path() / "names" / "01-english.txt", "John\n", "\xC5\x81ukasz\n");
    TempFolder out;
    ASSERT_EQ(RunWorldTool(out.Path(), sources.Path()), 0);
    CNameDictionary names;
    ASSERT_TRUE(names.Load((out.Path() / "Data" / "Names" / "FirstNames.dat").string().c_str(), true));
    uint32_t dwOffset = 0;
    // Just the finding matters; the offset is there because the call asks for one.
    EXPECT_TRUE(names.FindName("Lukasz", dwOffset));
}

TEST(WorldToolTest, RefusesDamagedSources)
{
    // Each case makes one change to otherwise good sources, so a refusal can be put down to that
    // change.
    const struct {
        const char* pszName;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"missing pool", [](const fs::path& d) { fs::remove(d / "names" / "55-hungarian.txt"); }},
        {"pool without surnames",
         [](const fs::path& d) { Replace(d / "names" / "50-icelandic.txt", "[last]", "[other]"); }},
        {"name twice", [](const fs::path& d) { Replace(d / "names" / "01-english.txt", "John\n", "James\n"); }},
        {"name too long",
         [](const fs::path& d) { Replace(d / "names" / "01-english.txt", "John\n", std::string(27, 'j') + "\n"); }},
        {"name with a letter the game cannot show",
         [](const fs::path& d) { Replace(d / "names" / "01-english.txt", "John\n", "\xD0\x96uk\n"); }},
        {"facility missing",
         [](const fs::path& d) { Replace(d / "tables" / "facilities.txt", "4,0,60000,4,6000\n", ""); }},
        {"price of nothing",
         [](const fs::path& d) { Replace(d / "tables" / "matchday.txt", "60,1800,3360,", "60,1800,0,"); }},
        {"double tier without sections",
         [](const fs::path& d) { Replace(d / "tables" / "stands.txt", "2,4,7500", "2,3,7500"); }},
        {"stand kinds shrink",
         [](const fs::path& d) {
             // Three numbers of the row drop to a tenth: 3000 to 300, 2000 to 200 and 600 to 60.
             Replace(d / "tables" / "stands.txt", "0,2,3000,2000,600,12,3", "0,2,300,200,60,12,3");
         }},
        {"play-off promoting more than it holds",
         [](const fs::path& d) {
             // The play-off goes from 4 places and 1 promotion to 1 place and 2 promotions.
             Replace(d / "world" / "01-england.txt", "First Division,2,3,4,1", "First Division,2,3,1,2");
         }},
        {"play-off places without promotions",
         [](const fs::path& d) {
             // The 4 places stay while the promotions go from 1 to 0.
             Replace(d / "world" / "01-england.txt", "First Division,2,3,4,1", "First Division,2,3,4,0");
         }},
        {"play-off without a final",
         [](const fs::path& d) {
             // The newline goes with the row, so the file is left without a blank line in its
             // place.
             Replace(d / "tables" / "playoffs.txt", "1,1,1,0,1,6,4,5,1,255,0,0,0,17,3,5,5,2\n", "");
         }},
    };
    for (const auto& c : cases) {
        // Both folders are made anew for each case, so neither damage nor output carries over to
        // the next.
        TempFolder sources;
        fs::copy(BRELLOX_DATA_SOURCE, sources.Path(), fs::copy_options::recursive);
        c.damage(sources.Path());
        TempFolder out;
        EXPECT_NE(RunWorldTool(out.Path(), sources.Path()), 0) << c.pszName;
    }
}

}  // namespace
