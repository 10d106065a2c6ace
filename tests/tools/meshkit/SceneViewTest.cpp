// The match scene drawn headless: compared with its reviewed picture within a
// tolerance (the rasteriser may round a few edge pixels otherwise), and the
// program's options and timing line.
#include "../../xframework/PngPicture.h"

#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/actors/CMatchPlayer.h"
#include "platform/PngWriter.h"
#include "tools/sceneview/MatchView.h"
#include "tools/sceneview/SceneView.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

namespace {

// The working directory belongs to the whole process, so each test enters the game directory and
// TearDown puts the old one back. Relative paths used in a test, and by a program it starts,
// resolve from there.
class SceneViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(BRELLOX_GAME_DIR);
    }
    void TearDown() override { std::filesystem::current_path(m_previous); }
    // The process id in front of the name keeps test programs running side by side apart: process
    // 812 asking for "out.txt" gets "812out.txt". Within one process the same name gives the same
    // path again.
    static std::string Temp(const std::string& name)
    {
        return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + name)).string();
    }

    std::filesystem::path m_previous;
};

TEST_F(SceneViewTest, TheGroundMatchesItsReviewedPicture)
{
    tools::SceneView view;
    tools::SceneOptions options;
    ASSERT_TRUE(view.Setup(options)) << view.GetError();
    // The number of frames and the step of 42 are part of what the reviewed picture shows;
    // changing either calls for a new picture.
    for (int frame = 0; frame < 12; ++frame)
        view.Frame(42);
    const std::string shot = Temp("scene.png");
    ASSERT_TRUE(plat::writePng(view.GetTarget(), shot));
    const std::string golden = std::string(SCENE_GOLDEN_DIR) + "/scene.png";
    // The variable only has to exist, whatever its value. The copy comes before the reading below,
    // so an updating run compares the new picture with itself.
    if (std::getenv("BRELLOX_UPDATE_GOLDEN"))
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    Picture now, reviewed;
    ASSERT_TRUE(ReadPng(shot, now));
    ASSERT_TRUE(ReadPng(golden, reviewed)) << golden;
    std::filesystem::remove(shot);
    // Equal sizes must hold before the loop, which indexes both pictures by the length of the new
    // one.
    ASSERT_EQ(now.width, reviewed.width);
    ASSERT_EQ(now.height, reviewed.height);
    // Pixels that differ visibly, and the mean difference over all channels.
    int nDiffering = 0;
    double total = 0;
    for (size_t i = 0; i < now.rgb.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(now.rgb[i + c] - reviewed.rgb[i + c]);
            worst = std::max(worst, d);
            total += d;
        }
        // A pixel counts once, by its worst channel. Differences of 10, 49 and 0 make it one
        // differing pixel and add 59 to the total; a worst of exactly 48 does not count.
        nDiffering += worst > 48;
    }
    const int pixels = now.width * now.height;
    EXPECT_LE(nDiffering, pixels / 100) << "pixels that differ visibly from the reviewed picture";
    // The mean catches a slight shift over the whole picture, which could leave every pixel under
    // the visible limit.
    EXPECT_LE(total / (pixels * 3.0), 2.0) << "mean difference per channel";
}

TEST_F(SceneViewTest, UnknownAnimationsAndSizesAreRefusedWithAReason)
{
    tools::SceneOptions options;
    options.animation = "NoSuchDance";
    tools::SceneView view;
    EXPECT_FALSE(view.Setup(options));
    EXPECT_NE(view.GetError().find("NoSuchDance.pa"), std::string::npos) << view.GetError();
    options.animation = "C2Walk";
    options.players = 23;
    // A fresh view, so the reason checked below cannot be left over from the first refusal.
    tools::SceneView other;
    EXPECT_FALSE(other.Setup(options));
    EXPECT_FALSE(other.GetError().empty());
}

TEST_F(SceneViewTest, TwoClubsAreDressedAndBadClubsRefused)
{
    struct Case {
        int home, away;
        const char* pszReason;  // null when the clubs take the field
    } cases[] = {{3, 6, nullptr}, {1, 99999, "no club 99999"}, {4, 4, "two different clubs"}, {0, 2, "no club 0"}};
    for (const Case& c : cases) {
        tools::SceneOptions options;
        options.width = options.height = 64;
        options.stands = options.sky = false;
        options.club = c.home;
        options.away = c.away;
        tools::SceneView view;
        EXPECT_EQ(view.Setup(options), c.pszReason == nullptr) << c.home << " " << c.away << ": " << view.GetError();
        if (c.pszReason) {
            EXPECT_NE(view.GetError().find(c.pszReason), std::string::npos) << view.GetError();
        }
    }
}

// Where a seed's match stands after a few seconds in the view, set up with a
// pause between the scene and the view as a slow machine would take.
struct PlayedMatch {
    uint32_t dwEngineClock = 0;
    CVector ball;
    std::vector<CVector> people;
};

// Failures here are recorded without ASSERT, which returns no value and so cannot be used in a
// function that returns one.
PlayedMatch PlayInTheView(std::chrono::milliseconds setUpPause)
{
    PlayedMatch played;
    tools::SceneOptions options = tools::MatchSceneOptions(7, 1, 0);
    options.width = 96;
    options.height = 64;
    tools::SceneView scene;
    EXPECT_TRUE(scene.Setup(options)) << scene.GetError();
    std::this_thread::sleep_for(setUpPause);
    tools::MatchView view(scene);
    tools::MatchViewOptions viewOptions;
    viewOptions.seconds = 4;
    if (!view.Setup(viewOptions)) {
        ADD_FAILURE() << view.GetError();
        // The empty list of people makes the calling test stop at its own check.
        return played;
    }
    view.Run();
    CMatchEngine& engine = view.GetEngine();
    played.dwEngineClock = engine.GetEngineClock();
    played.ball = engine.GetBall()->GetPosition();
    // Home club first, then away, each by rising slot with empty slots skipped, so the same index
    // means the same person in both runs.
    for (CMatchClub* pClub : {engine.GetHomeClub(), engine.GetAwayClub()})
        for (int i = 0; i < pClub->GetOnPitchCount(); ++i)
            if (const CMatchPlayer* p = pClub->GetSlot(i))
                played.people.push_back(p->GetPosition());
    return played;
}

TEST_F(SceneViewTest, AMatchInTheViewPlaysTheSameHoweverLongItsSetUpTook)
{
    const PlayedMatch quick = PlayInTheView(std::chrono::milliseconds(0));
    const PlayedMatch slow = PlayInTheView(std::chrono::milliseconds(300));
    // Compared exactly, with no tolerance: the 300 ms pause must leave no trace in the clock or in
    // any position.
    EXPECT_EQ(quick.dwEngineClock, slow.dwEngineClock);
    EXPECT_EQ(quick.ball, slow.ball);
    ASSERT_EQ(quick.people.size(), slow.people.size());
    // Without this, two empty lists would agree and the loop would compare nothing.
    ASSERT_FALSE(quick.people.empty());
    for (size_t i = 0; i < quick.people.size(); ++i)
        EXPECT_EQ(quick.people[i], slow.people[i]) << "person " << i;
}

TEST_F(SceneViewTest, TheProgramDrawsFramesAndEndsWithTheirRate)
{
    const std::string png = Temp("small.png"), out = Temp("out.txt");
    const std::string command = std::string(SCENEVIEW) + " --out " + png +
                                " --width 96 --height 64 --players 4 --animation C2Walk --frames 5 > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    // The whole last line has to match: "fps 23.9" passes, "fps 24" and "fps 23.97" do not.
    EXPECT_TRUE(std::regex_match(last, std::regex(R"(fps [0-9]+\.[0-9])"))) << last;
    Picture picture;
    ASSERT_TRUE(ReadPng(png, picture));
    EXPECT_EQ(picture.width, 96);
    EXPECT_EQ(picture.height, 64);
    // The error output goes to the temporary file to keep the expected complaint out of the test's
    // own output.
    const std::string bad = std::string(SCENEVIEW) + " --out " + png + " --players 40 2> " + out;
    EXPECT_NE(std::system(bad.c_str()), 0);
    std::filesystem::remove(png);
    std::filesystem::remove(out);
}

}  // namespace
