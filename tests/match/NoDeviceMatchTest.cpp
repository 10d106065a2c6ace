// A machine that cannot draw in 3-D still plays its shown matches: the
// people move by their models' animations with or without a device, so the
// match runs whole and comes out as the same match as with one.
#include "AnimatedMatchFixture.h"
#include "match/CMatchClub.h"
#include "match/actors/CMatchPlayer.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// What the match screen would record of a match, with how far its
// footballers went.
struct PLAYEDMATCH {
    bool bFullTime = false;
    uint8_t byHome = 0, byAway = 0, byHomeShots = 0, byAwayShots = 0, byHomeBooked = 0, byAwayBooked = 0;
    int nStillPlayers = 0;        // footballers on the pitch who never moved
    double fMetresPerPlayer = 0;  // the mean distance an outfield player covered
    int anKickOffsTold[4] = {};   // the kick-off of each period, as the commentary hears it
    int nRestartsTold = 0;        // goal kicks, corners and throw-ins
    int nRestartsMisnamed = 0;    // ... told with a taker who is not of the side awarded it
    int nTackles = 0;             // tackles the players made
    int nTacklesWonTold = 0;      // balls won in a tackle, as the commentary hears them
    uint32_t dwFullTimeClock = 0;  // the engine clock at the final whistle
    unsigned uDrawsState = 0;      // where the game's random sequence stood then
};

// The club of a person the match names, when he is a footballer.
const CMatchClub* ClubOf(const CMatchPerson* p)
{
    return p && p->GetPersonType() == PERSONTYPE_FOOTBALLER ? static_cast<const CMatchPlayer*>(p)->GetClub()
                                                           : nullptr;
}

class NoDeviceMatchTest : public AnimatedMatchFixture {
protected:
    void SetUp() override
    {
        m_bWithModels = true;
        m_pTarget = std::make_unique<plat::Surface>(64, 64, plat::PixelFormat::Rgb565);
    }

    // The whole match of the seed, run as the screen runs it (animations each
    // tick, then the decisions), with or without a device.
    PLAYEDMATCH Play(uint32_t dwSeed, bool bDevice)
    {
        PLAYEDMATCH played;
        C3DEngine::DestroyStatics();
        if (bDevice && !C3DEngine::SetupStatics(m_pTarget.get(), C3DEngine::DEVICE_ZBUFFER)) {
            ADD_FAILURE() << "3-D not available";
            return played;
        }
        // Each play starts from the world as loaded: a match writes its
        // injuries into the players' records, so a second play on the same
        // world would meet weakened squads.
        delete s_pWorld;
        s_pWorld = humans_test::LoadStartingWorld().release();
        m_Recorder = MatchRecorder();
        if (!Start(0, dwSeed)) {
            ADD_FAILURE() << "the match does not start";
            return played;
        }
        std::vector<CMatchPlayer*> players;
        for (CMatchClub* pClub : {m_pHome, m_pAway})
            for (int i = 0; i < pClub->GetOnPitchCount(); ++i)
                players.push_back(pClub->GetSlot(i));
        std::vector<CVector> last, first;
        for (CMatchPlayer* p : players)
            last.push_back(p->GetPosition());
        first = last;
        std::vector<double> covered(players.size(), 0.0);
        for (int nTick = 0; nTick < 150000 && m_Engine.GetMatchEvent() != MATCHEVENT_FULLTIME; ++nTick) {
            m_Engine.Tick(MATCH_TICK_MS, m_Engine.GetEngineClock() + MATCH_TICK_MS);
            m_Engine.PostTick();
            for (size_t i = 0; i < players.size(); ++i) {
                const CVector now = players[i]->GetPosition();
                covered[i] += std::sqrt(double(now.SquaredDistance2D(last[i])));
                last[i] = now;
            }
        }
        played.bFullTime = m_Engine.GetMatchEvent() == MATCHEVENT_FULLTIME;
        played.dwFullTimeClock = m_Engine.GetEngineClock();
        played.uDrawsState = plat::randState();
        m_Engine.GetScore(played.byHome, played.byAway);
        m_Engine.GetShots(played.byHomeShots, played.byAwayShots);
        m_Engine.GetBookings(played.byHomeBooked, played.byAwayBooked);
        int nOutfield = 0;
        for (size_t i = 0; i < players.size(); ++i) {
            played.nStillPlayers += covered[i] == 0.0;
            if (players[i]->GetSquadPosition() != 0) {
                played.fMetresPerPlayer += covered[i] / 100.0;
                ++nOutfield;
            }
        }
        played.fMetresPerPlayer /= nOutfield ? nOutfield : 1;
        for (CMatchClub* pClub : {m_pHome, m_pAway})
            for (int i = 0; i < pClub->GetSquadCount(); ++i)
                if (const CMatchPlayer* p = pClub->GetSlot(i))
                    played.nTackles += p->GetTackleCount();
        constexpr uint8_t kKickOff = 4, kGoalKick = 11, kThrowIn = 22, kCorner = 23, kKnocked = 27;
        played.nTacklesWonTold = m_Recorder.Count(kKnocked, 1) + m_Recorder.Count(kKnocked, 2);
        for (const ITEMMATCHEVENTINFORMATION& e : m_Recorder.events) {
            if (e.byEvent == kKickOff && e.byDetail < 4)
                ++played.anKickOffsTold[e.byDetail];
            // The long throw (22/1) is told by the thrower himself.
            if (e.byEvent == kGoalKick || e.byEvent == kCorner || (e.byEvent == kThrowIn && e.byDetail == 0)) {
                ++played.nRestartsTold;
                // The one who put the ball out is of the other side.
                const CMatchClub* pTaker = ClubOf(e.pPerson);
                played.nRestartsMisnamed += !pTaker || (e.pSecondPerson && ClubOf(e.pSecondPerson) == pTaker);
            }
        }
        m_Engine.EndGame();
        C3DEngine::DestroyStatics();
        return played;
    }


    // The seeds' matches without a device and with one: each played whole
    // with everyone running, and each seed the same match both ways.
    void CompareOverSeeds(std::initializer_list<uint32_t> seeds)
    {
        int aGoals[2] = {}, aShots[2] = {}, aBooked[2] = {};
        for (uint32_t dwSeed : seeds) {
            SCOPED_TRACE(dwSeed);
            const PLAYEDMATCH without = Play(dwSeed, false);
            ASSERT_FALSE(C3DEngine::Is3DAvailable());
            ASSERT_TRUE(without.bFullTime) << "stalled at match time " << m_Engine.GetMatchTime();
            EXPECT_EQ(without.nStillPlayers, 0);
            // A footballer runs kilometres in a match, not a few steps.
            EXPECT_GT(without.fMetresPerPlayer, 2000.0);
            EXPECT_GT(without.byHomeShots + without.byAwayShots, 0);
            // Each half's kick-off is told once; no extra time was played.
            EXPECT_EQ(without.anKickOffsTold[0], 1);
            EXPECT_EQ(without.anKickOffsTold[1], 1);
            EXPECT_EQ(without.anKickOffsTold[2] + without.anKickOffsTold[3], 0);
            EXPECT_GT(without.nRestartsTold, 10);
            EXPECT_EQ(without.nRestartsMisnamed, 0);
            EXPECT_LE(without.nTacklesWonTold, without.nTackles) << "a ball won is told once, not at every touch";
            const PLAYEDMATCH with = Play(dwSeed, true);
            ASSERT_TRUE(with.bFullTime);
            // One seed is one match, whatever the machine draws: every draw
            // and every step the same to the final whistle.
            EXPECT_EQ(with.dwFullTimeClock, without.dwFullTimeClock);
            EXPECT_EQ(with.uDrawsState, without.uDrawsState);
            EXPECT_EQ(with.byHome, without.byHome);
            EXPECT_EQ(with.byAway, without.byAway);
            EXPECT_EQ(with.byHomeShots + with.byAwayShots, without.byHomeShots + without.byAwayShots);
            EXPECT_EQ(with.byHomeBooked + with.byAwayBooked, without.byHomeBooked + without.byAwayBooked);
            EXPECT_DOUBLE_EQ(with.fMetresPerPlayer, without.fMetresPerPlayer);
            std::printf("seed %u: without a device %d-%d, shots %d/%d, booked %d/%d, %.0f m a player; with one "
                        "%d-%d, shots %d/%d, booked %d/%d, %.0f m a player\n",
                        dwSeed, without.byHome, without.byAway, without.byHomeShots, without.byAwayShots,
                        without.byHomeBooked, without.byAwayBooked, without.fMetresPerPlayer, with.byHome,
                        with.byAway, with.byHomeShots, with.byAwayShots, with.byHomeBooked, with.byAwayBooked,
                        with.fMetresPerPlayer);
            int i = 0;
            for (const PLAYEDMATCH* p : {&without, &with}) {
                aGoals[i] += p->byHome + p->byAway;
                aShots[i] += p->byHomeShots + p->byAwayShots;
                aBooked[i] += p->byHomeBooked + p->byAwayBooked;
                ++i;
            }
        }
        std::printf("all seeds: goals %d without a device, %d with; shots %d, %d; bookings %d, %d\n", aGoals[0],
                    aGoals[1], aShots[0], aShots[1], aBooked[0], aBooked[1]);
        EXPECT_GT(aGoals[0] + aBooked[0], 0) << "nothing happened without the device";
        EXPECT_GE(2 * aShots[0], aShots[1]);
        EXPECT_LE(aShots[0], 2 * aShots[1]);
        EXPECT_GE(2 * aBooked[0] + 2, aBooked[1]);
        EXPECT_LE(aBooked[0], 2 * aBooked[1] + 2);
        EXPECT_LE(std::abs(aGoals[0] - aGoals[1]), 2 + int(seeds.size()));
    }
};

TEST_F(NoDeviceMatchTest, WithoutADeviceTheMatchRunsWholeWithEveryoneMovingAsWithOne)
{
    CompareOverSeeds({5u, 23u});
}

// Eight seeds for the figures (a few minutes under the sanitizers): run
// with --gtest_also_run_disabled_tests.
TEST_F(NoDeviceMatchTest, DISABLED_EightSeedsWithoutADeviceAreLikeEightWithOne)
{
    CompareOverSeeds({1u, 2u, 3u, 4u, 5u, 23u, 41u, 77u});
}

}  // namespace
