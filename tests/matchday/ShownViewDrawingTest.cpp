// Drawing the shown match's view is only looking: a match whose view is
// drawn every frame or every third frame is the same match, so the view may
// be drawn as seldom as its cost asks.
#include "../match/AnimatedMatchFixture.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngineCamera.h"
#include "match/actors/CMatchPlayer.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Where a match stands: clocks, the random sequence, score, ball and people.
struct MATCHSTANDING {
    uint32_t dwEngineClock = 0, dwMatchTime = 0;
    unsigned uDrawsState = 0;
    uint8_t byHome = 0, byAway = 0;
    size_t nEvents = 0;
    std::vector<int32_t> positions;

    bool operator==(const MATCHSTANDING& o) const
    {
        return dwEngineClock == o.dwEngineClock && dwMatchTime == o.dwMatchTime && uDrawsState == o.uDrawsState &&
               byHome == o.byHome && byAway == o.byAway && nEvents == o.nEvents && positions == o.positions;
    }
};

class ShownViewDrawingTest : public AnimatedMatchFixture {
protected:
    // The seed's match played for a number of frames 16 ms apart, as the
    // match screen plays it (the speed factor and part ticks included), the
    // view drawn on every nth frame (0: never).
    MATCHSTANDING Play(uint32_t dwSeed, int nFrames, int nDrawEvery)
    {
        MATCHSTANDING s;
        if (!Start(0, dwSeed)) {
            ADD_FAILURE() << "the match does not start";
            return s;
        }
        // A paused update sets the real time without playing, so that both
        // runs begin from the same moment.
        constexpr uint32_t kFirstFrame = 1000000;
        constexpr uint32_t kFrameMs = 16;
        m_Engine.SetPaused(true);
        m_Engine.UpdateAt(kFirstFrame);
        m_Engine.SetPaused(false);
        for (int f = 1; f <= nFrames; ++f) {
            m_Engine.UpdateAt(kFirstFrame + uint32_t(f) * kFrameMs);
            if (nDrawEvery && f % nDrawEvery == 0)
                m_Engine.Camera().DrawOverlay(m_pTarget.get());
        }
        s.dwEngineClock = m_Engine.GetEngineClock();
        s.dwMatchTime = m_Engine.GetMatchTime();
        s.uDrawsState = plat::randState();
        m_Engine.GetScore(s.byHome, s.byAway);
        s.nEvents = m_Recorder.events.size();
        auto add = [&s](const CVector& v) { s.positions.insert(s.positions.end(), {v.x, v.y, v.z}); };
        add(m_pBall->GetPosition());
        for (CMatchClub* pClub : {m_pHome, m_pAway})
            for (int i = 0; i < pClub->GetSquadCount(); ++i)
                if (const CMatchPlayer* p = pClub->GetSlot(i))
                    add(p->GetPosition());
        add(m_pReferee->GetPosition());
        m_Engine.EndGame();
        m_Recorder = MatchRecorder();
        return s;
    }
};

TEST_F(ShownViewDrawingTest, TheMatchIsTheSameHoweverOftenItsViewIsDrawn)
{
    // Some two minutes of the engine's clock: the walk out, the kick-off
    // and play.
    constexpr int kFrames = 6000;
    const MATCHSTANDING everyFrame = Play(5, kFrames, 1);
    ASSERT_GT(everyFrame.dwMatchTime, 0u) << "the match never kicked off";
    ASSERT_GT(everyFrame.nEvents, 0u);
    EXPECT_TRUE(Play(5, kFrames, 3) == everyFrame) << "drawn every third frame";
}

}  // namespace
