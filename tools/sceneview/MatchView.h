#pragma once
// A headless match drawn through the scene: the scene's match (set up with
// its match option and without players of its own) runs for a while,
// everybody walking in the model and kit the match gave him, and the view from one of the match
// cameras is drawn with the players' labels and the radar in a corner.
#include "match/CMatchEngine.h"
#include "tools/sceneview/SceneView.h"

#include "shell/CFileManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMatchPlayer;

namespace tools {

struct MatchViewOptions {
    int seconds = 20;      // of real time at the engine's starting speed
    uint8_t camera = 0;    // 0 orbit, 1 follow, 2 the pitch plan
    bool alerts = false;   // three home players start spent, furious and downcast
    bool debug = false;    // the engine's debug overlays
    uint8_t view = 1;      // the orbit camera's view point, 0-7
    bool radar = true;
};

// The scene of a seed's match between two clubs, its own people on the pitch,
// so that a seed plays the same match in every tool.
SceneOptions MatchSceneOptions(uint32_t dwSeed, int club, int away);

// Where the tools' clock starts the match.
constexpr uint32_t kMatchClockStart = 1000;

// Sets the engine's clock to the caller's, so that its next step is the time
// from dwClock and a seed plays the same match however long the set-up took.
void StartMatchClock(CMatchEngine& engine, uint32_t dwClock);

// Plays the scene's match headless to full time (at most three hours of
// engine time), 40 ms a step, calling afterTick after each; true when it
// reached full time.
bool PlayMatchToFullTime(CMatchEngine& engine, const std::function<void()>& afterTick = {});

// A side's keeper (side 0 the home side, 1 the away side) and how far he
// stands from his goal line (engine units); null when the side has none.
const CMatchPlayer* SideKeeper(const CMatchEngine& engine, int nSide, int32_t& nFromLine);

// The men of both sides' on-pitch roll standing more than a stride beyond a
// line while play goes on, watched after each tick: a man who went over
// following the ball is back within a second or two, one there for over
// kTooLongMs is off the pitch longer than stepping back on takes.
class OffPitchSpells {
public:
    static constexpr int32_t kMargin = 100;
    static constexpr uint32_t kTooLongMs = 5000;
    // Told of each man off the pitch from his spell's second tick: when it
    // began and how long it has run (match time), and on the one tick it
    // passes kTooLongMs, bPassedTooLong.
    using Seen = std::function<void(const CMatchPlayer& player, uint32_t dwSince, uint32_t dwFor, bool bPassedTooLong)>;
    void Update(const CMatchEngine& engine, const Seen& seen);

private:
    struct Spell {
        const CMatchPlayer* pPlayer;
        uint32_t dwSince;
        bool bTooLong;
    };
    std::vector<Spell> m_Spells;
};

class MatchView {
public:
    explicit MatchView(SceneView& scene);
    MatchView(const MatchView&) = delete;
    MatchView& operator=(const MatchView&) = delete;

    // False with the reason in GetError() when the world or a model is missing.
    bool Setup(const MatchViewOptions& options);
    // Runs the match for the seconds asked, frame by frame (40 ms each).
    void Run();
    // Draws the scene through the chosen camera, the labels and the radar.
    void Draw();
    CMatchEngine& GetEngine() { return *m_pEngine; }
    const std::string& GetError() const { return m_error; }

private:
    bool Fail(const std::string& why);
    bool DressPeople();
    bool LoadPlanPictures();
    void RaiseAlerts();
    void DrawRadarPanel(plat::Surface& target) const;

    SceneView& m_Scene;
    MatchViewOptions m_Options;
    CMatchEngine* m_pEngine = nullptr;  // the scene's
    uint32_t m_dwClock = 0;
    std::string m_error;
    std::unique_ptr<CFileManager> m_pArchive;
};

}  // namespace tools
