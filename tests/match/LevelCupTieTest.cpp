// A cup tie level after 90 minutes, played out as the match screen's end
// step plays it (a skip to the next period until the result), with everyone
// moving by his animations: extra time's second half is kicked off from
// 105:00 and played, and a tie the rules send to penalties is settled by a
// shoot-out whose winner the result code names.
#include "AnimatedMatchFixture.h"
#include "match/CMatchEngineReplay.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kExtraTimeSecondHalfStart = 6300000, kExtraTimeEnd = 7200000;  // ms of match time
constexpr int kMostSkips = 8;  // as many as the screen's end step takes
constexpr int kExtraTimeHalfOver = 0, kExtraTimeOver = 1, kShootOutBegins = 2;  // details of the event
constexpr uint8_t kExtraTimeEvent = 32;

class LevelCupTieTest : public AnimatedMatchFixture {};

TEST_F(LevelCupTieTest, ExtraTimeIsPlayedToItsEndAndALevelTieGoesToAShootOut)
{
    // This seed is level at 90 minutes; extra time or a shoot-out settles it.
    // No cup goes to penalties without extra time, but the engine may: so a
    // shoot-out is reached with the same seed.
    constexpr uint32_t kLevelSeed = 5;
    constexpr uint8_t kExtraTimeAndPenalties = CMatchReferee::RULE_EXTRA_TIME | CMatchReferee::RULE_SHOOTOUT;
    struct Case {
        const char* pszName;
        uint8_t byRules;
        uint8_t byFirstLegHome, byFirstLegAway;  // for this match's home and away club
        bool bExtraTime;
    } cases[] = {
        {"extra time, then penalties", kExtraTimeAndPenalties, 0, 0, true},
        {"a second leg level on aggregate", kExtraTimeAndPenalties | CMatchReferee::RULE_AGGREGATE, 2, 2, true},
        {"penalties at once", CMatchReferee::RULE_SHOOTOUT, 0, 0, false},
    };
    for (const Case& c : cases) {
        m_Engine.EndGame();
        delete s_pWorld;
        s_pWorld = humans_test::LoadStartingWorld().release();
        m_Recorder = MatchRecorder();
        ASSERT_TRUE(Start(c.byRules, kLevelSeed)) << c.pszName;
        m_Engine.SetFirstLegGoals(c.byFirstLegHome, c.byFirstLegAway);
        const bool bAggregate = (c.byRules & CMatchReferee::RULE_AGGREGATE) != 0;
        bool bSecondHalfClockRan = false;
        uint32_t dwSecondHalfKickOffTime = 0;
        m_Engine.afterTick = [&] {
            if (m_Engine.GetMatchPeriod() == MATCHPERIOD_EXTRATIMESECONDHALF && !bSecondHalfClockRan &&
                m_Engine.IsMatchClockRunning()) {
                bSecondHalfClockRan = true;
                dwSecondHalfKickOffTime = m_Engine.GetMatchTime();
            }
        };
        for (int i = 0; i < kMostSkips && m_Engine.GetResultCode() == CMatchEngine::kNoResult; ++i)
            m_Engine.Replay().SkipToEvent(CMatchEngine::kNextPeriod);

        ASSERT_NE(m_Engine.GetResultCode(), CMatchEngine::kNoResult)
            << c.pszName << ": held in period " << int(m_Engine.GetMatchPeriod()) << ", event "
            << int(m_Engine.GetMatchEvent()) << ", at " << m_Engine.GetMatchTime() << " ms";
        EXPECT_EQ(m_Engine.GetMatchPeriod(), MATCHPERIOD_ENDOFNORMALTIME) << c.pszName;
        EXPECT_EQ(m_Recorder.results, std::vector<uint8_t>{m_Engine.GetResultCode()}) << c.pszName;
        uint8_t byHome = 0, byAway = 0, byHomeKicks = 0, byAwayKicks = 0;
        m_Engine.GetScore(byHome, byAway);
        m_Engine.GetShootoutScore(byHomeKicks, byAwayKicks);
        if (c.bExtraTime) {
            EXPECT_TRUE(bSecondHalfClockRan) << c.pszName << ": extra time's second half never kicked off";
            EXPECT_LT(dwSecondHalfKickOffTime - kExtraTimeSecondHalfStart, 1000u) << c.pszName;
            EXPECT_GE(m_Engine.GetMatchTime(), kExtraTimeEnd) << c.pszName;
            EXPECT_EQ(m_Recorder.Count(kExtraTimeEvent, kExtraTimeHalfOver), 1) << c.pszName;
            EXPECT_EQ(m_Recorder.Count(kExtraTimeEvent, kExtraTimeOver), 1) << c.pszName;
        } else {
            EXPECT_FALSE(bSecondHalfClockRan) << c.pszName;
            EXPECT_LT(m_Engine.GetMatchTime(), kExtraTimeSecondHalfStart) << c.pszName;
        }
        if (byHome == byAway) {
            // Level: the shoot-out decides, and the code says so.
            EXPECT_EQ(m_Recorder.Count(kExtraTimeEvent, kShootOutBegins), 1) << c.pszName;
            EXPECT_NE(byHomeKicks, byAwayKicks) << c.pszName;
            EXPECT_EQ(m_Engine.GetResultCode(), byHomeKicks > byAwayKicks ? 1 : 7) << c.pszName;
        } else {
            EXPECT_EQ(m_Recorder.Count(kExtraTimeEvent, kShootOutBegins), 0) << c.pszName;
            const uint8_t byHomeWin = bAggregate ? 5 : 0;  // won over two legs, or on the day
            EXPECT_EQ(m_Engine.GetResultCode(), byHome > byAway ? byHomeWin : byHomeWin + 6) << c.pszName;
        }
        m_Engine.afterTick = nullptr;
        // Each case has a path of its own: a winner in extra time, a shoot-out.
        EXPECT_EQ(byHome == byAway, !c.bExtraTime) << c.pszName << ": " << int(byHome) << "-" << int(byAway);
    }
}

}  // namespace
