// The footballers' reactions: the scorer's celebration with the team-mates
// who join him, frustration at a miss, and arguing with whoever provoked him.
#include "RestartsFixture.h"

#include "render3d/CObjectData.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/actors/CMatchPlayerReactions.h"

#include <string>

namespace {

// Puts footballers into a chosen state by hand, asks their reactions for one decision through
// MakeReactionDecision, and reads back the decision, the target and the links between the people
// involved. SetUp leaves every test in open play, and a test then makes the stoppage it needs,
// either with HomeGoal or by setting the match event. Morale governs celebrating and anger governs
// arguing. Players persist across the cases of a test, so each loop resets decisions and links
// before asking again. Only the test of the celebration's end lets the engine clock run.
class ReactionsTest : public RestartsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(0));
        m_pReferee->OnRestartTaken();  // the first kick-off: open play
    }
    // The home side scores through its slot 6; the away side kicks off.
    CMatchPlayer* HomeGoal()
    {
        // The ball lies 100 beyond the goal line the home side attacks, 10100 or -100 depending on
        // its direction, level with the middle of the goal. The first argument is the side that
        // restarts, hence the away club.
        Award(m_pAway, CAUSE_GOAL, CVector(m_pHome->AttacksHighEnd() ? 10100 : -100, 3750, 0));
        EXPECT_EQ(m_Engine.GetMatchEvent(), MATCHEVENT_KICKOFF);
        EXPECT_EQ(m_pReferee->GetResolvedCause(), CAUSE_GOAL);
        // For a goal the referee's offender is the scorer, not somebody who broke a rule.
        CMatchPlayer* pScorer = m_pReferee->GetOffender();
        EXPECT_EQ(pScorer, m_pHome->GetSlot(6));
        pScorer->SetPosition(CVector(6000, 3000, 0));
        return pScorer;
    }
    // AdjustAnger takes a change, not a value, so the present anger is subtracted first: from 300
    // to 910 it passes 610.
    void SetAnger(CMatchPlayer* p, int nAnger) { p->Condition().AdjustAnger(int16_t(nAnger - p->GetAnger())); }
};

TEST_F(ReactionsTest, TheScorerCelebratesForAsLongAsHisMoraleGives)
{
    // The mark lies above 851 and no higher than 860. Above it the time grows slowly with morale:
    // 139 points more give 500 ms more.
    struct Case {
        int nMorale;
        bool bCelebrates;
        uint32_t dwTime;
    } cases[] = {{860, true, 5000}, {850, false, 0}, {999, true, 5500}, {500, false, 0}, {851, false, 0}};
    CMatchPlayer* pScorer = HomeGoal();
    for (const Case& c : cases) {
        // Clears the celebration left by the case before, which would otherwise still be his
        // decision when a low morale is tried.
        pScorer->SetDecision(DECISION_POSITION_BASE);
        pScorer->SetMorale(c.nMorale);
        EXPECT_EQ(pScorer->Reactions().MakeReactionDecision(), c.bCelebrates) << c.nMorale;
        EXPECT_EQ(pScorer->GetDecision() == DECISION_CELEBRATE, c.bCelebrates) << c.nMorale;
        if (c.bCelebrates) {
            EXPECT_EQ(pScorer->GetCelebrationTime(), c.dwTime) << c.nMorale;
            // His target is his own position, so he celebrates on the spot.
            EXPECT_EQ(pScorer->GetTarget(), pScorer->GetPosition()) << c.nMorale;
        }
    }
}

TEST_F(ReactionsTest, TeamMatesNearTheCelebratingScorerGatherRoundHim)
{
    CMatchPlayer* pScorer = HomeGoal();
    // Enough for the scorer to celebrate, so in the cases below only the team-mate's side of the
    // rule varies.
    pScorer->SetMorale(900);
    const CVector at = pScorer->GetPosition();  // y below the centre: the gathering y turns over
    struct Case {
        const char* pszName;
        CMatchPlayer* pPlayer;
        CVector offset;
        int nMorale;
        bool bScorerFirst;
        bool bJoins;
    } cases[] = {
        {"team-mate close by", m_pHome->GetSlot(3), {1000, 0, 0}, 900, true, true},
        {"team-mate just inside 5000", m_pHome->GetSlot(4), {4999, 0, 0}, 900, true, true},
        {"team-mate 5000 away", m_pHome->GetSlot(5), {5000, 0, 0}, 900, true, false},
        {"team-mate without the morale", m_pHome->GetSlot(7), {500, 0, 0}, 850, true, false},
        {"before the scorer started", m_pHome->GetSlot(8), {500, 0, 0}, 900, false, false},
        {"opponent", m_pAway->GetSlot(3), {500, 0, 0}, 900, true, false},
    };
    for (const Case& c : cases) {
        // Each case begins with the scorer not celebrating; the case that asks the team-mate first
        // depends on it.
        pScorer->SetDecision(DECISION_POSITION_BASE);
        if (c.bScorerFirst) {
            ASSERT_TRUE(pScorer->Reactions().MakeReactionDecision()) << c.pszName;
        }
        c.pPlayer->SetPosition(at + c.offset);
        c.pPlayer->SetMorale(c.nMorale);
        c.pPlayer->SetDecision(DECISION_POSITION_BASE);
        EXPECT_EQ(c.pPlayer->Reactions().MakeReactionDecision(), c.bJoins) << c.pszName;
        EXPECT_EQ(c.pPlayer->GetDecision() == DECISION_CELEBRATE, c.bJoins) << c.pszName;
        if (!c.bJoins)
            continue;
        // The place in the ring depends on the squad position, so the team-mates do not all head
        // for one spot. The scorer's y of 3000 is under the centre's 3750, hence the sign change.
        CVector gathering = CMatchPlayerReactions::GetGatheringOffset(c.pPlayer->GetSquadPosition());
        gathering.y = -gathering.y;
        EXPECT_EQ(c.pPlayer->GetTarget(), at + gathering) << c.pszName;
        // While the celebration lasts he follows the scorer.
        pScorer->SetPosition(at + CVector(300, 0, 0));
        // Asked again, he stays in the celebration and takes a new target from the scorer's
        // present position, not from where the scorer stood when he joined.
        EXPECT_TRUE(c.pPlayer->Reactions().MakeReactionDecision()) << c.pszName;
        EXPECT_EQ(c.pPlayer->GetTarget(), at + CVector(300, 0, 0) + gathering) << c.pszName;
        // Puts the scorer back for the next case. Left 300 further on, the team-mate placed 5000
        // away would be only 4700 from him and would join.
        pScorer->SetPosition(at);
    }
}

TEST_F(ReactionsTest, TheCelebrationEndsOnTimeAndDoesNotStartAgainAtTheSameKickOff)
{
    CMatchPlayer* pScorer = HomeGoal();
    pScorer->SetMorale(860);  // 5000 ms
    CMatchPlayer* pMate = m_pHome->GetSlot(3);
    // Well inside the 5000 limit and with ample morale, so the team-mate has every condition for
    // joining.
    pMate->SetPosition(pScorer->GetPosition() + CVector(400, 0, 0));
    pMate->SetMorale(990);
    // The decision step runs every tick; nobody walks, so the kick-off waits.
    const uint32_t dwStart = m_Engine.GetEngineClock();
    bool bMateJoined = false;
    // Stops 100 ms short of the 5000 the scorer's morale gives him. PostTick alone moves the clock
    // here.
    while (m_Engine.GetEngineClock() - dwStart < 4900) {
        m_Engine.PostTick();
        ASSERT_EQ(m_Engine.GetMatchEvent(), MATCHEVENT_KICKOFF);
        // The first 200 ms are left out, as the scorer gets his decision from the running engine
        // and not from a direct call.
        if (m_Engine.GetEngineClock() - dwStart > 200) {
            EXPECT_EQ(pScorer->GetDecision(), DECISION_CELEBRATE) << m_Engine.GetEngineClock() - dwStart;
        }
        // Latched, because it is enough that he joined at some moment; he need not be celebrating
        // at the last tick.
        bMateJoined = bMateJoined || pMate->GetDecision() == DECISION_CELEBRATE;
    }
    EXPECT_TRUE(bMateJoined);
    // Runs 2000 ms past the celebration's end, still at the same kick-off, which leaves time for a
    // wrong second start to show.
    while (m_Engine.GetEngineClock() - dwStart < 7000)
        m_Engine.PostTick();
    ASSERT_EQ(m_Engine.GetMatchEvent(), MATCHEVENT_KICKOFF);
    EXPECT_NE(pScorer->GetDecision(), DECISION_CELEBRATE);
    EXPECT_LT(pScorer->GetMorale(), 850) << "below the mark a celebration needs (849 when it ends, drifting since)";
    // The call may return true for some other reaction; only a celebration is ruled out. The order
    // matters, as the decision must be read after the call has made it.
    EXPECT_FALSE(pScorer->Reactions().MakeReactionDecision() && pScorer->GetDecision() == DECISION_CELEBRATE);
}

TEST_F(ReactionsTest, AFrustratedPlayerShowsItOnceTheMomentHasPassed)
{
    CMatchPlayer* p = m_pHome->GetSlot(9);
    p->SetPosition(CVector(7000, 2000, 0));
    struct Case {
        const char* pszName;
        CMatchPerson* pHolder;
        uint8_t byCause;
        bool bShows;
    } cases[] = {
        {"ball loose in play", nullptr, CAUSE_NONE, false},
        {"somebody has the ball", m_pAway->GetSlot(0), CAUSE_NONE, true},
        {"the referee gave something", nullptr, CAUSE_BALL_OFF_END, true},
    };
    for (const Case& c : cases) {
        // The possessor is cleared first in every case, or the goalkeeper of the second case would
        // still hold the ball in the third and give it the right result for the wrong reason.
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(5000, 3750, 0, false);
        if (c.pHolder)
            m_pBall->SetPossessor(c.pHolder);
        m_pReferee->SetCause(c.byCause, nullptr, CVector());
        p->SetDecision(DECISION_EMOTION_FRUSTRATION);
        // A target away from where he stands, (9000, 3000) against (7000, 2000), so that stopping
        // is seen as a change of target.
        p->SetTarget(CVector(9000, 3000, 0), CMatchPerson::kNoFacing);
        EXPECT_EQ(p->Reactions().MakeReactionDecision(), c.bShows) << c.pszName;
        if (c.bShows) {
            EXPECT_EQ(p->GetTarget(), p->GetPosition()) << c.pszName << ": he stops where he is";
        }
    }
}

TEST_F(ReactionsTest, AProvokedPlayerArguesOnlyWhenAngryEnough)
{
    // Arguing needs a stoppage; the last lines of this test show the same anger leading nowhere in
    // open play.
    m_Engine.SetMatchEvent(MATCHEVENT_FREEKICK);
    CMatchPlayer* p = m_pHome->GetSlot(4);
    p->SetPosition(CVector(4000, 2000, 0));
    // An opponent and the referee follow the same rules, except that arguing with the referee is
    // also reported as an event.
    CMatchPerson* apProvokers[] = {m_pAway->GetSlot(8), m_pReferee};
    struct Case {
        int nAnger;
        bool bArgues;
    } cases[] = {{905, false}, {910, true}, {999, true}, {300, false}};
    for (CMatchPerson* pProvoker : apProvokers) {
        pProvoker->SetPosition(CVector(4500, 2500, 0));
        for (const Case& c : cases) {
            // Empties the recorder so that the counts below belong to this case alone.
            m_Recorder.events.clear();
            SetAnger(p, c.nAnger);
            p->SetProvoker(pProvoker);
            // The link runs both ways, and the provoker's end may still be set from the case
            // before.
            pProvoker->SetArguedBy(nullptr);
            p->SetDecision(DECISION_POSITION_BASE);
            EXPECT_EQ(p->Reactions().MakeReactionDecision(), c.bArgues) << c.nAnger;
            if (!c.bArgues) {
                EXPECT_EQ(p->GetProvoker(), nullptr) << c.nAnger << ": the link is dropped";
                EXPECT_EQ(pProvoker->GetArguedBy(), nullptr) << c.nAnger;
                EXPECT_EQ(m_Recorder.Count(18), 0) << c.nAnger;
                continue;
            }
            EXPECT_EQ(p->GetDecision(), DECISION_ARGUE) << c.nAnger;
            EXPECT_EQ(pProvoker->GetArguedBy(), p) << c.nAnger;
            // Here the mirroring follows the direction the home side attacks, unlike the ring
            // round a scorer, where the scorer's half of the pitch's breadth decided it.
            CVector offset = CMatchPlayerReactions::GetGatheringOffset(p->GetSquadPosition());
            if (m_pHome->AttacksHighEnd())
                offset.y = -offset.y;
            EXPECT_EQ(p->GetTarget(), pProvoker->GetPosition() + offset) << c.nAnger;
            // The referee hears it every time the player goes at him.
            EXPECT_TRUE(p->Reactions().MakeReactionDecision());
            // Two calls were made in this case, the one checked above and the one just before
            // this, and each must be reported when the provoker is the referee.
            const int nHeard = pProvoker == m_pReferee ? 2 : 0;
            EXPECT_EQ(m_Recorder.Count(18, 1), nHeard) << c.nAnger;
            if (nHeard) {
                EXPECT_EQ(m_Recorder.events.back().pPerson, m_pReferee);
            }
        }
    }
    // In open play a provoked player gets on with the game.
    m_Engine.SetMatchEvent(MATCHEVENT_NONE);
    // Anger is at its highest, so only the match event can be the reason for the refusal.
    SetAnger(p, 999);
    p->SetProvoker(m_pAway->GetSlot(8));
    m_pAway->GetSlot(8)->SetArguedBy(nullptr);
    EXPECT_FALSE(p->Reactions().MakeReactionDecision());
}

TEST_F(ReactionsTest, UpCloseHeArguesWithHisHandsAndCools)
{
    CObjectData objects{10};
    const std::string meshes = std::string(BRELLOX_GAME_DIR) + "/MatchMeshes/";
    const uint16_t wMesh = objects.LoadSkinned((meshes + "PlayerX1.x").c_str(), 15);
    ASSERT_NE(wMesh, OBJECT_NOT_FOUND);
    // The library must be filled before the action is looked up, and the gesture can only be
    // requested once its records exist.
    CMatchPerson::LoadAnimations(objects, wMesh, meshes);
    const ACTIONENTRY* pArguing = CMatchPerson::GetAnimationLibrary().GetAction(42);
    ASSERT_TRUE(pArguing && !pArguing->records.empty());

    m_Engine.SetMatchEvent(MATCHEVENT_FREEKICK);
    CMatchPlayer* p = m_pHome->GetSlot(4);
    CMatchPlayer* pProvoker = m_pAway->GetSlot(8);
    p->SetPosition(CVector(4000, 2000, 0));
    pProvoker->SetPosition(CVector(4500, 2500, 0));
    SetAnger(p, 950);
    p->SetProvoker(pProvoker);
    // Still on his way: no gesture yet.
    ASSERT_TRUE(p->Reactions().MakeReactionDecision());
    // The request and the loss of anger belong together: while he walks, neither happens.
    EXPECT_FALSE(p->IsRequestPending());
    EXPECT_EQ(p->GetAnger(), 950);
    // There: the arguing gesture, and it takes 100 off his anger.
    p->SetPosition(p->GetTarget());
    p->SetTarget(p->GetPosition(), CMatchPerson::kNoFacing);
    ASSERT_TRUE(p->Reactions().MakeReactionDecision());
    EXPECT_TRUE(p->IsRequestPending());
    EXPECT_EQ(p->GetRequest().animation, pArguing->records[0].wAnimation);
    // 950 less 100 is 850, under the 910 an argument needs, so the next decision lets go of the
    // provoker.
    EXPECT_EQ(p->GetAnger(), 850);
    // Cooled below the mark he lets it go.
    EXPECT_FALSE(p->Reactions().MakeReactionDecision());
    EXPECT_EQ(p->GetProvoker(), nullptr);
}

TEST_F(ReactionsTest, TheOneArguedWithArguesBackWhenHisOwnAngerIsHigh)
{
    CMatchPlayer* pArguer = m_pHome->GetSlot(4);
    CMatchPlayer* p = m_pAway->GetSlot(8);
    pArguer->SetPosition(CVector(4000, 2000, 0));
    // Only the arguer's link is set and no provoker is named, so any reaction here comes from
    // being argued with.
    p->SetArguedBy(pArguer);
    // 909 and 910 pin the mark to the exact point: he answers at 910 and not one below.
    SetAnger(p, 909);
    EXPECT_FALSE(p->Reactions().MakeReactionDecision());
    SetAnger(p, 910);
    EXPECT_TRUE(p->Reactions().MakeReactionDecision());
    EXPECT_EQ(p->GetDecision(), DECISION_ARGUE);
    // Anger moves within 0..999.
    SetAnger(p, 990);
    // 990 + 100 would be 1090 and is held at 999; taking 2000 from that stops at 0 instead of
    // going negative.
    p->Condition().AdjustAnger(100);
    EXPECT_EQ(p->GetAnger(), 999);
    p->Condition().AdjustAnger(-2000);
    EXPECT_EQ(p->GetAnger(), 0);
}

}  // namespace
