#pragma once
// The crowd of a match: its excitement E and mood M (0-2 each) move with the
// events the match screen passes on, pick the reactions heard, and every
// five minutes of match time the background of chants and shouts is renewed
// for the score and the time. Every sound is recorded in the crowd-sound
// ring so that a replay repeats it. The rain or snow of the match's weather
// falls over the view.
#include "match/CMatchEngine.h"

class CMatchEngineCrowd {
public:
    explicit CMatchEngineCrowd(CMatchEngine& engine) : m_Engine(engine) {}

    // The crowd: its excitement and mood (0-2 each,
    // 1 at the start) move with the events the match screen passes on, and
    // choose the crowd sounds heard and the background renewed every five
    // minutes of match time. Nothing is heard without the crowd sounds.
    bool QueueCrowdSound(int nCategory, uint32_t dwDelay);
    void PlayCrowdSound(int nCategory);
    void PlayCrowdReaction(CMatchClub* pClub, int nCode);
    void UpdateCrowdMood(CMatchClub* pClub, int nCode);
    // Stores the state and schedules its background for the next minute.
    void SetCrowdState(uint32_t dwExcitement, uint32_t dwMood);
    // The endless crowd background, unless it plays already.
    void StartCrowdLoop();
    // The move of excitement and mood for an event of a club that is (or is
    // not) the crowd's side; codes without a rule keep both.
    static void MoveCrowdMood(bool bCrowdSide, int nCode, uint32_t& dwExcitement, uint32_t& dwMood);
    // The crowd's state for the five-minute background at a match time.
    static void GetAtmosphere(uint32_t dwMatchTime, bool bHomeAhead, bool bHomeFavoured, int nSupporters,
                              uint32_t& dwExcitement, uint32_t& dwMood);
    // Away from the home club's own ground every club is the crowd's side.
    bool IsCrowdSide(const CMatchClub* pClub) const;
    bool IsHomeGround() const;
    // The rain or snow over the 3-D view, set up from the match's weather
    // and sized with the view; the overlay draws it each frame over the
    // view's rectangle of the frame (redrawn at once while the view turns).
    void DrawPrecipitation(plat::Surface& target, bool bTurning);

    // The crowd.
    void CheckAtmosphere();
    bool LoadCrowdSounds();

private:
    CMatchEngine& m_Engine;
};
