// The match events of the ball, the rules and the referee: what the match
// screen hears when a pass, a shot or a goal is closed, when the officials'
// verdict is announced, and when a player shouts at the referee.
#include "FootballerFixture.h"

#include "match/CMatchEventReceiver.h"
#include "match/actors/CMatchReferee.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/CMatchEngineRules.h"

#include <algorithm>
#include <functional>

namespace {

// One announcement as the test received it, cut down to the code, its detail and the two people
// named. The pointers are borrowed from the match, so an entry is of use only while that match's
// players exist.
struct HEARD {
    uint8_t byCode, byDetail;
    CMatchPerson *pPerson, *pSecond;
};

// Stands in for the match screen. Announcements and pending incidents go into separate lists, so
// an incident that shares its number with an announcement code cannot upset a count.
class EventList : public CMatchEventReceiver {
public:
    void OnMatchEvent(const ITEMMATCHEVENTINFORMATION& e) override
    {
        heard.push_back({e.byEvent, e.byDetail, e.pPerson, e.pSecondPerson});
    }
    // Only the code is kept here, as the one check on incidents counts how often code 4 was
    // raised.
    void AddPendingEvent(const ITEMMATCHEVENTINFORMATION& e) override { incidents.push_back(e.byEvent); }
    // Detail 0 is a real detail, so a negative nDetail is what stands for any. Count(6) takes in
    // every announcement of code 6, while Count(6, 0) takes just those with detail 0.
    int Count(uint8_t byCode, int nDetail = -1) const
    {
        return int(std::count_if(heard.begin(), heard.end(), [&](const HEARD& h) {
            return h.byCode == byCode && (nDetail < 0 || h.byDetail == nDetail);
        }));
    }
    // Returns the first match in the order heard, or null if there is none. The pointer leads into
    // the vector, so it must not be used after another event has been recorded or the list
    // cleared.
    const HEARD* Find(uint8_t byCode) const
    {
        auto it = std::find_if(heard.begin(), heard.end(), [&](const HEARD& h) { return h.byCode == byCode; });
        return it == heard.end() ? nullptr : &*it;
    }
    std::vector<HEARD> heard;
    std::vector<uint8_t> incidents;
};

class MatchEventsTest : public FootballerFixture {
public:
    CMatchBall& Ball() const { return *m_pBall; }
    CMatchReferee& Referee() const { return *m_Engine.GetReferee(); }
    CMatchEngine& Engine() { return m_Engine; }
    EventList m_Events;

    // Starts a match and puts the recorder on it. The list is not emptied here, so a test that
    // starts several matches has to clear it before it counts again.
    void StartListening(uint32_t dwSeed)
    {
        Start(dwSeed);
        m_Engine.SetEventReceiver(&m_Events);
    }
    // A shot from 1000 out at the goal he attacks, at y and height z.
    void ShootAt(CMatchPlayer& shooter, int32_t y, int32_t z)
    {
        CVector goal;
        shooter.GetClub()->GetOpponent()->GetGoalPosition(goal);
        // The sign that points at the goal: +1 if it stands at the high end, else -1. Subtracting
        // nDirection * 1000 puts shooter and ball in front of the goal at either end, and the
        // speed of nDirection * 3000 sends the ball towards it.
        const int32_t nDirection = goal.x > PITCH_LENGTH / 2 ? 1 : -1;
        shooter.SetPosition(CVector(goal.x - nDirection * 1000, y, 0));
        m_pBall->SetPossessor(nullptr);
        m_pBall->StartBallInfo(BALLCAUSE_SHOT, &shooter);
        m_pBall->SetPosition(goal.x - nDirection * 1000, y, z, false);
        m_pBall->SetVelocity(CVector(nDirection * 3000, 0, 0));
        // The prediction is renewed last, once place and speed are both in, so that it belongs to
        // this shot and not to the ball's earlier path.
        m_pBall->UpdatePrediction();
    }
    // A point measured forward from the goal the player's own club defends.
    static CVector Forward(const CMatchPlayer& p, int32_t nForward, int32_t y = GOAL_CENTRE_Y)
    {
        return CVector(p.GetClub()->AttacksHighEnd() ? nForward : PITCH_LENGTH - nForward, y, 0);
    }
};

// Each script opens a ball info with a pass, shot or deflection and then closes it by a new
// holder, a new touch or a cause such as a goal. The announcement is expected at the close. All
// cases run in one match, so each script must undo the flags it sets, and goals scored add up over
// the table.
TEST_F(MatchEventsTest, TheBallTellsHowAPassAShotOrAGoalWasClosed)
{
    StartListening(31);
    using Script = std::function<void(MatchEventsTest&, CMatchPlayer&, CMatchPlayer&, CMatchPlayer&)>;
    struct Case {
        const char* name;
        // Plays it with a player, a team-mate and an opponent.
        Script play;
        int nCode, nDetail;  // the event heard (-1: none of code 5, 14, 17, 21, 28, 29 or 10)
        bool bSecondIsKeeper;
    } cases[] = {
        {"a 30 m pass kept in the opponents' half",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             // Distances count 100 units to the metre: from 6000 to 9000 is 3000, the 30 m of the
             // name. The next case stops at 8200, which is 22 m, and is told with detail 0 instead
             // of 2.
             p.SetPosition(Forward(p, 6000));
             mate.SetPosition(Forward(p, 9000));
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.Ball().SetPossessor(&mate);
         },
         5, 2, false},
        {"a 22 m pass kept in the opponents' half",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             p.SetPosition(Forward(p, 6000));
             mate.SetPosition(Forward(p, 8200));
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.Ball().SetPossessor(&mate);
         },
         5, 0, false},
        {"a 30 m pass met first time is told by the strike, not as brought down",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             p.SetPosition(Forward(p, 6000));
             mate.SetPosition(Forward(p, 9000));
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             // The flag is up just while the strike begins, which makes it a first-time strike. It
             // is taken down again because the same team-mate serves in later cases.
             mate.SetMovingTarget(true);
             t.Ball().StartBallInfo(BALLCAUSE_SHOT, &mate);
             mate.SetMovingTarget(false);
         },
         -1, 0, false},
        {"a corner met by a team-mate is told as the corner, not as a pass",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             // The followed restart has to be in place before the pass begins and stay until the
             // pass is closed. It is cleared afterwards, or the next cases would still be played
             // as following a corner.
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_CORNER, &p);
             p.SetPosition(Forward(p, 9990, 10));
             mate.SetPosition(Forward(p, 9000, GOAL_CENTRE_Y));
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.Ball().SetPossessor(&mate);
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_NONE, nullptr);
         },
         -1, 0, false},
        {"a corner headed away by a defender is not told as a long ball lost",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_CORNER, &p);
             p.SetPosition(Forward(p, 9990, 10));
             const CVector box = Forward(p, 9300, GOAL_CENTRE_Y);
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             // The ball is moved to where the defender meets it before he becomes its holder, so
             // the pass has covered its full way when it is closed. That way is long enough that
             // only the corner keeps it from being told as a long ball lost.
             t.Ball().SetPosition(box.x, box.y, 0, false);
             opponent.SetPosition(box);
             t.Ball().SetPossessor(&opponent);
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_NONE, nullptr);
         },
         -1, 0, false},
        {"a throw-in reaching a team-mate 36 m away is told as the throw",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_THROWIN, &p);
             p.SetPosition(Forward(p, 7000, 0));
             // The throw goes 2000 forward and 3000 across. The root of 2000² + 3000² is about
             // 3606, the 36 m of the name, so it is not for want of length that no pass is told.
             mate.SetPosition(Forward(p, 9000, 3000));
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.Ball().SetPossessor(&mate);
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_NONE, nullptr);
         },
         -1, 0, false},
        {"a 10 m pass kept is not worth a word",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             p.SetPosition(Forward(p, 6000));
             mate.SetPosition(Forward(p, 7000));
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.Ball().SetPossessor(&mate);
         },
         -1, 0, false},
        {"a 30 m pass kept in his own half is not either",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             // The same 30 m as in the first case, moved back to run from 1000 to 4000. Only the
             // place on the pitch differs, which shows that length alone does not earn a line.
             p.SetPosition(Forward(p, 1000));
             mate.SetPosition(Forward(p, 4000));
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.Ball().SetPossessor(&mate);
         },
         -1, 0, false},
        {"a long ball lost 30 m up the pitch",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             p.SetPosition(Forward(p, 6000));
             t.Ball().StartBallInfo(BALLCAUSE_LONGBALL, &p);
             const CVector far = Forward(p, 9000);
             // The ball is put down 3000 beyond the kick, and the opponent with it, before he
             // takes possession. This gives the lost ball its 30 m.
             t.Ball().SetPosition(far.x, far.y, 0, false);
             opponent.SetPosition(far);
             t.Ball().SetPossessor(&opponent);
         },
         5, 3, false},
        {"a shot off the goalkeeper who could not hold it, out for a corner",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.ShootAt(p, GOAL_CENTRE_Y + 200, 100);
             CMatchPlayer* pKeeper = opponent.GetClub()->GetSlot(0);
             // The keeper's action is set before the deflection begins, as it is what marks the
             // touch as a parry and not a chance rebound.
             pKeeper->SetAction(ACTION_PARRYING);
             t.Ball().StartBallInfo(BALLCAUSE_DEFLECTION, pKeeper);
             // The club passed along is the one awarded the restart. The shooter's own club means
             // a corner here; in the case of the shot wide, the same cause with the defending club
             // means a goal kick.
             t.Ball().EndBallInfoForCause(CAUSE_BALL_OFF_END, p.GetClub());
         },
         21, 2, true},
        {"a shot off the goalkeeper, then played on by a defender",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.ShootAt(p, GOAL_CENTRE_Y + 200, 100);
             CMatchPlayer* pKeeper = opponent.GetClub()->GetSlot(0);
             pKeeper->SetAction(ACTION_PARRYING);
             t.Ball().StartBallInfo(BALLCAUSE_DEFLECTION, pKeeper);
             // A defender's controlled touch settles the shot as well as a corner does, so the
             // same code 21 with detail 2 is expected with no ball out of play.
             t.Ball().StartBallInfo(BALLCAUSE_CONTROLLED, &opponent);
         },
         21, 2, true},
        {"a shot off the goalkeeper that still goes in is no save",
         [](MatchEventsTest& t, CMatchPlayer&, CMatchPlayer& mate, CMatchPlayer& opponent) {
             // The team-mate's goal: a third for the player would be told
             // as his hat-trick in the penalty case below.
             t.ShootAt(mate, GOAL_CENTRE_Y + 200, 100);
             CMatchPlayer* pKeeper = opponent.GetClub()->GetSlot(0);
             pKeeper->SetAction(ACTION_PARRYING);
             t.Ball().StartBallInfo(BALLCAUSE_DEFLECTION, pKeeper);
             t.Ball().EndBallInfoForCause(CAUSE_GOAL, opponent.GetClub());
         },
         -1, 0, false},
        {"a shot wide for a goal kick",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             // An offset of 900 from the centre of the goal takes the shot wide, where the saved
             // shots use 200.
             t.ShootAt(p, GOAL_CENTRE_Y + 900, 100);
             t.Ball().EndBallInfoForCause(CAUSE_BALL_OFF_END, opponent.GetClub());
         },
         21, 1, true},
        {"a shot struck first time into the goal",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             p.SetMovingTarget(true);
             // ShootAt begins the ball info itself, so the moving target must be set before this
             // call for the goal to count as struck first time.
             t.ShootAt(p, GOAL_CENTRE_Y, 100);
             p.SetMovingTarget(false);
             t.Ball().EndBallInfoForCause(CAUSE_GOAL, opponent.GetClub());
         },
         29, 0, true},
        {"a penalty into the goal, told for its taker",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_PENALTY, &p);
             t.ShootAt(p, GOAL_CENTRE_Y, 100);
             // For a goal the club awarded is the one that let it in, since it has the kick-off.
             // The penalty is still the followed restart at this moment, which is why code 17 is
             // expected and not the 29 of the goal from open play.
             t.Ball().EndBallInfoForCause(CAUSE_GOAL, opponent.GetClub());
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_NONE, nullptr);
         },
         17, 4, true},
        {"a penalty wide",
         [](MatchEventsTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_PENALTY, &p);
             t.ShootAt(p, GOAL_CENTRE_Y + 900, 100);
             t.Ball().EndBallInfoForCause(CAUSE_BALL_OFF_END, opponent.GetClub());
             t.Engine().Rules().SetFollowedRestart(MATCHEVENT_NONE, nullptr);
         },
         17, 6, true},
        {"a deflection off nobody out over the touchline",
         [](MatchEventsTest& t, CMatchPlayer&, CMatchPlayer&, CMatchPlayer& opponent) {
             // A ball info may begin with no player at all. The announcement must then name
             // nobody, and the check on the first person below makes an exception for this one
             // case.
             t.Ball().StartBallInfo(BALLCAUSE_DEFLECTION, nullptr);
             t.Ball().EndBallInfoForCause(CAUSE_BALL_OFF_SIDE, opponent.GetClub());
         },
         21, 5, false},
    };
    CMatchPlayer& p = *Player(true, 9);
    CMatchPlayer& mate = *Player(true, 8);
    CMatchPlayer& opponent = *Player(false, 4);
    // The scripts rely on this: a scorer with appearances this season could be told by another
    // line, and the expected codes for his goals would no longer hold.
    ASSERT_EQ(p.GetRecord()->GetSeasonStarts() + p.GetRecord()->GetSeasonSubstituteAppearances(), 0)
        << "a scorer new this season is told by how he struck it";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A ball info left open by the previous script would otherwise be closed by the first
        // touch of this one and be told under the wrong case.
        m_pBall->ClearBallInfo();
        m_Events.heard.clear();
        c.play(*this, p, mate, opponent);
        std::vector<HEARD> told;
        // Other announcements may be raised along the way. Only the codes that tell how a ball was
        // closed are kept, so the exact count below is not upset by the rest.
        for (const HEARD& h : m_Events.heard)
            if (h.byCode == 5 || h.byCode == 10 || h.byCode == 14 || h.byCode == 17 || h.byCode == 21 ||
                h.byCode == 28 || h.byCode == 29)
                told.push_back(h);
        if (c.nCode < 0) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        // Exactly one line may come of each close. This also stops the test before told[0] is read
        // from an empty list.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].byCode, c.nCode);
        EXPECT_EQ(told[0].byDetail, c.nDetail);
        CMatchPerson* pWant = c.nCode == 21 && c.nDetail == 5 ? nullptr : &p;
        EXPECT_EQ(told[0].pPerson, pWant);
        // The second person is checked just where a case asks for it; a false here does not claim
        // that the keeper goes unnamed.
        if (c.bSecondIsKeeper) {
            EXPECT_EQ(told[0].pSecond, opponent.GetClub()->GetSlot(0));
        }
    }
}

// The keeper catches the same shot 40 times. Which of the two lines is used varies from one catch
// to the next, so each round checks that exactly one was told and the totals check the balance
// between them.
TEST_F(MatchEventsTest, AShotTheKeeperHoldsIsASaveOrAStopAndNamesHim)
{
    StartListening(32);
    CMatchPlayer& p = *Player(true, 9);
    CMatchPlayer* pKeeper = m_pAway->GetSlot(0);
    int nSaves = 0, nStops = 0;
    for (int n = 0; n < 40; ++n) {
        m_Events.heard.clear();
        ShootAt(p, GOAL_CENTRE_Y, 100);
        pKeeper->SetAction(ACTION_CATCHING);
        m_pBall->SetPossessor(pKeeper);
        // Told once it is clear the ball stays out: a second with it in his hands.
        ASSERT_EQ(m_Events.Find(28), nullptr) << "told before it was clear";
        ASSERT_EQ(m_Events.Find(10), nullptr) << "told before it was clear";
        // The division rounds down, so one tick is added to cover the whole second. The loop ends
        // as soon as either line is heard, and it is PostTick alone that brings the delayed line.
        constexpr int kTicksInASecond = 1000 / MATCH_TICK_MS + 1;
        for (int i = 0; i <= kTicksInASecond && !m_Events.Find(28) && !m_Events.Find(10); ++i)
            m_Engine.PostTick();
        const HEARD* pSave = m_Events.Find(28);
        const HEARD* pStop = m_Events.Find(10);
        // Comparing the two tests for null with != is an exclusive or: it fails if neither line
        // was told and also if both were.
        ASSERT_TRUE((pSave != nullptr) != (pStop != nullptr)) << "one of the two, once";
        const HEARD& h = pSave ? *pSave : *pStop;
        EXPECT_EQ(h.pPerson, &p);
        EXPECT_EQ(h.pSecond, pKeeper);
        // A save has detail 1 when the shooter's pressure level is 2 or more and 0 below that. A
        // stop has detail 3 whatever the pressure.
        EXPECT_EQ(h.byDetail, pSave ? (p.GetPressureLevel() >= 2 ? 1 : 0) : 3);
        (pSave ? nSaves : nStops)++;
    }
    // The balance is checked only at low pressure. At seven in ten, 40 shots give about 28 saves
    // and 12 stops, which leaves ample room for chance in the comparison.
    if (p.GetPressureLevel() < 2) {
        EXPECT_GT(nSaves, nStops) << "seven in ten are told as saves";
        EXPECT_GT(nStops, 0);
    }
}

// A shot off the keeper is told as his once the ball is clear of going in:
// loose in his goal area it may still cross the line.
TEST_F(MatchEventsTest, AShotOffTheKeeperWaitsWhileTheBallIsLooseInHisGoalArea)
{
    StartListening(34);
    CMatchPlayer& p = *Player(true, 9);
    CMatchPlayer* pKeeper = m_pAway->GetSlot(0);
    CMatchPlayer* pDefender = m_pAway->GetSlot(3);
    CVector goal;
    m_pAway->GetGoalPosition(goal);
    // The sign that leads from the goal line into the pitch, the opposite of the shot's direction.
    // With the goal at the high end it is -1, so 800 from the line is goal.x - 800.
    const int32_t nOut = goal.x > PITCH_LENGTH / 2 ? -1 : 1;
    struct Case {
        const char* name;
        // A goal area reaches 5.5 m out and about 9.16 m to each side of the goal's centre. So 540
        // and 900 lie just inside it, 800 out lies in front of it, and 1200 across lies beside it.
        int32_t nFromLine, nAcross;  // where the ball lies after the touch
        bool bInHisHands;
        bool bToldAfterASecond;
    } cases[] = {
        {"rolling along his goal line", 8, -200, false, false},
        {"loose at the edge of his goal area", 540, 900, false, false},
        {"loose 8 m out", 800, 0, false, true},
        {"beside the goal area", 300, 1200, false, true},
        {"gathered on his line", 8, 0, true, true},
    };
    constexpr int kTicksInASecond = 1000 / MATCH_TICK_MS + 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.heard.clear();
        ShootAt(p, GOAL_CENTRE_Y + 200, 100);
        pKeeper->SetAction(ACTION_PARRYING);
        m_pBall->StartBallInfo(BALLCAUSE_DEFLECTION, pKeeper);
        // The ball is moved and stopped after the parry has begun. It then stays where the case
        // puts it for the whole wait, and just its place and holder decide the result.
        m_pBall->SetPosition(goal.x + nOut * c.nFromLine, goal.y + c.nAcross, 0, false);
        m_pBall->SetVelocity(CVector(0, 0, 0));
        // The last case lies 8 from the line, as the first does, but in the keeper's hands. Being
        // held is enough for the shot to be told, however near the line.
        if (c.bInHisHands)
            m_pBall->SetPossessor(pKeeper);
        // This loop does not stop early. A line told too soon must show up in the count, and one
        // that has to wait must still be missing after the full second.
        for (int i = 0; i < kTicksInASecond; ++i)
            m_Engine.PostTick();
        EXPECT_EQ(m_Events.Count(21, 2), c.bToldAfterASecond ? 1 : 0);
        // A defender playing it away makes it clear.
        pDefender->SetPosition(m_pBall->GetPosition());
        // The count must be 1 after this in every case: the waiting shots are told now, and those
        // already told must not be told a second time.
        m_pBall->StartBallInfo(BALLCAUSE_CLEARANCE, pDefender);
        EXPECT_EQ(m_Events.Count(21, 2), 1) << "told once, as the ball was cleared at the latest";
        m_pBall->SetPossessor(nullptr);
    }

    // Off the keeper and then off a defender into the net, it is told as the
    // goal alone.
    m_Events.heard.clear();
    ShootAt(p, GOAL_CENTRE_Y + 200, 100);
    pKeeper->SetAction(ACTION_PARRYING);
    m_pBall->StartBallInfo(BALLCAUSE_DEFLECTION, pKeeper);
    m_pBall->SetPosition(goal.x + nOut * 300, goal.y, 0, false);
    pDefender->SetPosition(m_pBall->GetPosition());
    // A deflection off a defender settles nothing, unlike the clearance above, as the ball may
    // still go in. The shot stays open and the goal then closes it without a line for the save.
    m_pBall->StartBallInfo(BALLCAUSE_DEFLECTION, pDefender);
    EXPECT_EQ(m_Events.Count(21, 2), 0) << "not told as it comes off a defender";
    m_pBall->EndBallInfoForCause(CAUSE_GOAL, m_pAway);
    EXPECT_EQ(m_Events.Count(21, 2), 0) << "not told with the goal";
}

// A move counts passes begun by one player and received by a team-mate. Bare changes of holder and
// a pass a man collects himself leave the count at 0.
TEST_F(MatchEventsTest, APassingMoveIsToldAtItsFifteenthPassAndEndsWithTheOtherSide)
{
    StartListening(33);
    CMatchPlayer* pA = Player(true, 5);
    CMatchPlayer* pB = Player(true, 6);
    m_pBall->SetPossessor(pA);
    // Touches that are no passes to a team-mate: taking the ball, and a
    // man playing it on to himself.
    m_pBall->SetPossessor(pB);
    m_pBall->SetPossessor(pA);
    m_pBall->StartBallInfo(BALLCAUSE_PASS, pA);
    m_pBall->SetPossessor(pA);
    EXPECT_EQ(m_pBall->GetPassingMove(), 0) << "touches counted as passes";
    for (int n = 0; n < 15; ++n) {
        // The passer alternates so that he is the man who has the ball: pA plays the even rounds
        // and pB the odd ones. The loop can open with pA because he was the last to hold it above.
        CMatchPlayer* pFrom = n % 2 ? pB : pA;
        m_pBall->StartBallInfo(BALLCAUSE_PASS, pFrom);
        m_pBall->SetPossessor(pFrom == pA ? pB : pA);
    }
    EXPECT_EQ(m_pBall->GetPassingMove(), 15);
    EXPECT_EQ(m_Events.Count(25, 2), 1);
    // Shorter milestones with details 0 and 1 may be told on the way, two at the most. The
    // fifteenth pass is the one with detail 2.
    EXPECT_LE(m_Events.Count(25, 0) + m_Events.Count(25, 1), 2);
    const HEARD* pMove = m_Events.Find(25);
    ASSERT_NE(pMove, nullptr);
    // The announcement carries a CMatchPerson, the wider type that also covers the referee. The
    // cast holds because this line names a player.
    EXPECT_EQ(static_cast<CMatchPlayer*>(pMove->pPerson)->GetClub(), m_pHome) << "told for the side that kept it";
    m_pBall->SetPossessor(Player(false, 5));
    EXPECT_EQ(m_pBall->GetPassingMove(), 0);
    // At a stoppage nobody counts.
    m_Engine.SetMatchEvent(MATCHEVENT_THROWIN);
    m_pBall->SetPossessor(pA);
    m_pBall->SetPossessor(pB);
    EXPECT_EQ(m_pBall->GetPassingMove(), 0);
}

// Advantage is play on: the fouled side's move counts on through the foul,
// while a call against the side on the ball ends its move, and the other
// side playing on with the ball starts a move of its own. An advantage
// that comes to nothing gives the free kick, and the move starts from it.
TEST_F(MatchEventsTest, APassingMoveRunsOnThroughAdvantagePlayedToTheSideOnTheBall)
{
    struct Case {
        const char* name;
        uint8_t byCause;
        bool bAgainstSideOnBall;
        bool bOtherSidePlaysOn;  // the ten passes after the call are the other side's
        bool bFreeKickTaken;     // the foul is given after all: the ten passes start with its free kick
        int nPassesInMove, nFifteensTold;
    } cases[] = {
        {"a foul on the side on the ball, played on", CAUSE_AGGRESSIVE_PLAY, false, false, false, 15, 1},
        {"a handball by the side on the ball, played on", CAUSE_HAND_BALL, true, false, false, 10, 0},
        {"a foul played on, and the other side takes the ball", CAUSE_AGGRESSIVE_PLAY, false, true, false, 10, 0},
        {"a foul played on, then given, and its free kick taken", CAUSE_AGGRESSIVE_PLAY, false, false, true, 10, 0},
    };
    uint32_t dwSeed = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a match of its own. The length of the move and a pending advantage
        // would otherwise carry over from the case before.
        m_Engine.EndGame();
        StartListening(dwSeed++);
        m_Events.heard.clear();
        CMatchPlayer* pA = Player(true, 5);
        CMatchPlayer* pB = Player(true, 6);
        CMatchPlayer* pOpponent = Player(false, 4);
        CMatchPlayer* pOpponentMate = Player(false, 5);
        m_pBall->SetPossessor(pA);
        // Looks up the holder before each pass, so a run can continue from whichever of the two
        // has the ball. If neither has it, pMate plays the first pass.
        auto pass = [&](int nPasses, CMatchPlayer* p, CMatchPlayer* pMate) {
            for (int n = 0; n < nPasses; ++n) {
                CMatchPlayer* pFrom = m_pBall->GetHolder() == p ? p : pMate;
                m_pBall->StartBallInfo(BALLCAUSE_PASS, pFrom);
                m_pBall->SetPossessor(pFrom == p ? pMate : p);
            }
        };
        // Five passes leave the ball with pB. If the move lives through the call, ten more bring
        // it to 15 and the line is told; if it ends, the count stands at 10 and no line comes.
        pass(5, pA, pB);
        MatchCauseRecord call;
        call.byCause = c.byCause;
        call.byLikelihood = 100;
        call.pPlayer = c.bAgainstSideOnBall ? pA : pOpponent;
        call.pPlayerClub = call.pPlayer->GetClub();
        call.pSecondPlayer = c.bAgainstSideOnBall ? nullptr : pA;
        call.pClubAwarded = c.bAgainstSideOnBall ? m_pAway : m_pHome;
        call.vPosition = pA->GetPosition();
        Referee().CheckForCause(call);
        // The cases mean nothing without this: were the call given or dropped at once, the passes
        // below would not be played under an advantage.
        ASSERT_TRUE(Referee().IsAdvantagePending());
        if (c.bOtherSidePlaysOn) {
            m_pBall->SetPossessor(pOpponent);
            pass(10, pOpponent, pOpponentMate);
        } else if (c.bFreeKickTaken) {
            // The order follows a real whistle: the advantage ends, the restart is made from the
            // cause that is still held, and only then is the cause cleared. Clearing it earlier
            // would leave SetEventFromCause nothing to work from.
            Referee().GiveFoulPlayedOn();
            Referee().SetEventFromCause();
            Referee().SetCause(CAUSE_NONE, nullptr, CVector());  // whistled: no call waits
            CMatchPlayer* pTaker = Referee().GetEventPlayer();
            ASSERT_NE(pTaker, nullptr);
            ASSERT_EQ(pTaker->GetClub(), m_pHome);
            // The referee's side picks the taker, who may be neither pA nor pB. This choice makes
            // sure that the receiver is another man, as a pass to himself would not count.
            CMatchPlayer* pMate = pTaker == pB ? pA : pB;
            m_pBall->StartBallInfo(BALLCAUSE_PASS, pTaker);
            // The kick begins while the free kick is still the match event, and play is made live
            // before the ball arrives, since nothing counts at a stoppage. This pass and the nine
            // that follow make the ten expected.
            m_Engine.SetMatchEvent(MATCHEVENT_NONE);
            m_pBall->SetPossessor(pMate);
            pass(9, pTaker, pMate);
        } else {
            pass(10, pA, pB);
        }
        EXPECT_EQ(m_pBall->GetPassingMove(), c.nPassesInMove);
        EXPECT_EQ(m_Events.Count(25, 2), c.nFifteensTold);
    }
}

// Three goals by one man in one match. The list is cleared before each, so the line has to come
// with the third goal itself and with neither of the first two.
TEST_F(MatchEventsTest, TheThirdGoalOfAPlayerIsAHatTrick)
{
    StartListening(34);
    CMatchPlayer& p = *Player(true, 9);
    for (int n = 0; n < 3; ++n) {
        m_Events.heard.clear();
        ShootAt(p, GOAL_CENTRE_Y, 100);
        m_pBall->EndBallInfoForCause(CAUSE_GOAL, m_pAway);
        EXPECT_EQ(m_Events.Count(13, 0), n == 2 ? 1 : 0) << "goal " << n + 1;
    }
    EXPECT_EQ(p.GetGoals(), 3);
}

// Calls AnnounceRestart directly with a finished record, so the choice of line is tested apart
// from the referee's own judgement and its chances.
TEST_F(MatchEventsTest, TheVerdictIsAnnouncedByCauseAndCall)
{
    StartListening(35);
    CMatchPlayer* pOffender = Player(false, 4);
    CMatchPlayer* pFouled = Player(true, 9);
    // Fills a record in which the away man offends against the home man and the home side is
    // awarded the restart. The cases then vary only cause, place and call.
    auto record = [&](uint8_t byCause, const CVector& at) {
        MatchCauseRecord r;
        r.byCause = byCause;
        r.byLikelihood = 80;
        r.pPlayer = pOffender;
        r.pPlayerClub = pOffender->GetClub();
        r.pSecondPlayer = pFouled;
        r.pClubAwarded = pFouled->GetClub();
        r.vPosition = at;
        return r;
    };
    const CVector middle(5000, 2000, 0);
    // Both boxes are measured for the fouled player's side. The same kind of foul is a penalty at
    // 9000, where he attacks, and a plain free kick at 1000, in front of his own goal.
    const CVector attackedBox = Forward(*pFouled, 9000);  // the box the fouled side attacks
    const CVector defendedBox = Forward(*pFouled, 1000);  // its own
    struct Case {
        const char* name;
        uint8_t byCause;
        CVector at;
        // How the referee judged it: 0 rightly given, 1 missed, 2 wrongly given. The detail heard
        // is not simply this number: a missed foul, call 1, is told with detail 2, and a wrong
        // one, call 2, with detail 1.
        uint8_t byCall;
        // Play was already over when it happened. A goal then has its own line, 29 with detail 2,
        // while a foul is passed over in silence.
        bool bGoalNotGiven;
        // The code and detail pairs expected, in order. An empty list means that nothing at all
        // may be heard, as the sizes are compared before the entries.
        std::vector<std::pair<uint8_t, uint8_t>> heard;
    } cases[] = {
        {"a foul given rightly", CAUSE_AGGRESSIVE_PLAY, middle, 0, false, {{9, 0}}},
        {"a foul missed", CAUSE_TACKLE_FROM_BEHIND, middle, 1, false, {{9, 2}}},
        {"a foul given wrongly", CAUSE_AGGRESSIVE_PLAY, middle, 2, false, {{9, 1}}},
        {"a penalty missed", CAUSE_TACKLE_FROM_BEHIND, attackedBox, 1, false, {{17, 2}}},
        {"a penalty given is told as it is set up", CAUSE_TACKLE_FROM_BEHIND, attackedBox, 0, false, {}},
        {"a foul in the fouled side's own box is a free kick", CAUSE_AGGRESSIVE_PLAY, defendedBox, 0, false, {{9, 0}}},
        {"offside given", CAUSE_OFFSIDE, middle, 0, false, {{16, 0}}},
        {"offside missed", CAUSE_OFFSIDE, middle, 1, false, {{16, 2}}},
        {"handball given wrongly", CAUSE_HAND_BALL, middle, 2, false, {{12, 2}}},
        {"handball with a call beyond the scale", CAUSE_HAND_BALL, middle, 7, false, {{12, 3}}},
        {"the six seconds", CAUSE_SIX_SECOND_RULE, middle, 0, false, {{10, 1}}},
        {"the six seconds missed", CAUSE_SIX_SECOND_RULE, middle, 1, false, {}},
        {"the ball out", CAUSE_BALL_OFF_SIDE, middle, 0, false, {}},
        {"a goal after the whistle", CAUSE_GOAL, attackedBox, 0, true, {{29, 2}}},
        {"a foul after the whistle", CAUSE_AGGRESSIVE_PLAY, middle, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.heard.clear();
        m_Engine.Rules().AnnounceRestart(record(c.byCause, c.at), c.byCall, c.bGoalNotGiven);
        ASSERT_EQ(m_Events.heard.size(), c.heard.size());
        for (size_t i = 0; i < c.heard.size(); ++i) {
            EXPECT_EQ(m_Events.heard[i].byCode, c.heard[i].first);
            EXPECT_EQ(m_Events.heard[i].byDetail, c.heard[i].second);
            EXPECT_EQ(m_Events.heard[i].pPerson, pOffender);
            EXPECT_EQ(m_Events.heard[i].pSecond, pFouled);
        }
    }
    // A goal: the scorer's own, or into his own net (the club awarded the
    // kick-off is his).
    MatchCauseRecord goal = record(CAUSE_GOAL, attackedBox);
    goal.pPlayer = pFouled, goal.pPlayerClub = pFouled->GetClub(), goal.pClubAwarded = pOffender->GetClub();
    m_Events.heard.clear();
    m_Engine.Rules().AnnounceRestart(goal, 0, false);
    ASSERT_EQ(m_Events.heard.size(), 1u);
    EXPECT_EQ(m_Events.heard[0].byDetail, 4);
    // Only the club awarded the kick-off changes, and that turns the goal into an own goal. Two
    // lines are then expected, details 3 and 5 in that order, where the ordinary goal had the
    // single detail 4.
    goal.pClubAwarded = pFouled->GetClub();
    m_Events.heard.clear();
    m_Engine.Rules().AnnounceRestart(goal, 0, false);
    ASSERT_EQ(m_Events.heard.size(), 2u);
    EXPECT_EQ(m_Events.heard[0].byDetail, 3);
    EXPECT_EQ(m_Events.heard[1].byDetail, 5);
}

TEST_F(MatchEventsTest, AGoalScoredAfterTheWhistleIsToldOnceAsNotGiven)
{
    StartListening(36);
    CMatchPlayer* pKeeper = m_pAway->GetSlot(0);
    MatchCauseRecord six;
    six.byCause = CAUSE_SIX_SECOND_RULE;
    six.byLikelihood = 100;
    six.pPlayer = pKeeper;
    six.pPlayerClub = m_pAway;
    six.pClubAwarded = m_pHome;
    six.vPosition = pKeeper->GetPosition();
    // The six seconds must be pending before the goal is reported, since the goal is refused on
    // account of that earlier decision.
    Referee().CheckForCause(six);
    ASSERT_TRUE(Referee().IsCausePending());
    MatchCauseRecord goal;
    goal.byCause = CAUSE_GOAL;
    goal.byLikelihood = 100;
    goal.pPlayer = Player(true, 9);
    goal.pPlayerClub = m_pHome;
    goal.pClubAwarded = m_pAway;
    // Emptied after the first call, so the counts below belong to the goal alone.
    m_Events.heard.clear();
    m_Events.incidents.clear();
    // The ball lies in the net tick after tick.
    for (int n = 0; n < 3; ++n)
        Referee().CheckForCause(goal);
    EXPECT_EQ(m_Events.Count(29, 2), 1);
    EXPECT_EQ(std::count(m_Events.incidents.begin(), m_Events.incidents.end(), 4), 1) << "goal not given";
    // Reporting the goal three times must not put it in place of the cause already decided.
    EXPECT_EQ(Referee().GetResolvedCause(), CAUSE_SIX_SECOND_RULE) << "the first decision stands";
}

TEST_F(MatchEventsTest, APlayerShoutingAtTheRefereeAngrilyEnoughIsBooked)
{
    StartListening(37);
    CMatchReferee& referee = Referee();
    CMatchPlayer& p = *Player(true, 7);
    struct Case {
        const char* name;
        int16_t nAnger;
        bool bArguing;
        bool bBooked;
    } cases[] = {
        {"angry but below the line", 900, true, false},
        {"angry enough", 980, true, true},
        {"angry enough but no longer arguing", 980, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.heard.clear();
        // AdjustAnger takes a change and not a level, so the difference from his present anger is
        // passed. A man at 900 who should be at 980 is given +80.
        p.Condition().AdjustAnger(int16_t(c.nAnger - p.GetAnger()));
        p.SetDecision(c.bArguing ? DECISION_ARGUE : 0);
        // Named afresh in each case, as the referee may have let go of him in the one before.
        referee.SetArguedBy(&p);
        referee.MakeDecision();
        EXPECT_EQ(m_Events.Count(6, 0), c.bBooked ? 1 : 0);
        EXPECT_EQ(referee.GetCardLevel(), c.bBooked ? 1 : 0);
        if (!c.bArguing) {
            EXPECT_EQ(referee.GetArguedBy(), nullptr) << "let go";
        }
        if (c.bBooked) {
            EXPECT_EQ(referee.GetOffender(), &p);
        }
        // The booked man's card would otherwise still be waiting when the next case looks at the
        // card level.
        referee.SetCardLevel(0);
    }
}

// Play may move on before the card is shown: a quick free kick clears the
// foul, a ball run out names another man. The card stays with its man and
// is told once, with its reason.
TEST_F(MatchEventsTest, ACardGoesToItsManAndIsToldOnceWhateverComesBeforeItIsShown)
{
    StartListening(39);
    CMatchReferee& referee = Referee();
    CMatchPlayer* pBystander = Player(true, 4);
    struct Case {
        const char* name;
        // Each case books a different man. Yellow cards stay on a player for the match, so a
        // second case with the same man could not expect exactly one.
        CMatchPlayer* pOffender;
        bool bShouting;           // booked for his words; else for a tackle from behind
        bool bRestartTakenFirst;  // else the ball runs out off the bystander
        uint8_t byDetail;
    } cases[] = {
        {"a tackle from behind, the free kick taken at once", Player(false, 6), false, true, 2},
        {"a tackle from behind, then the ball out", Player(false, 7), false, false, 2},
        {"words with the referee, then the ball out", Player(true, 7), true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.heard.clear();
        referee.SetDecisionDelay(0.0f);  // not waiting on the last case's card
        if (c.bShouting) {
            c.pOffender->Condition().AdjustAnger(int16_t(980 - c.pOffender->GetAnger()));
            c.pOffender->SetDecision(DECISION_ARGUE);
            referee.SetArguedBy(c.pOffender);
            referee.MakeDecision();
        } else {
            // The foul and the card are set by hand, with no judgement by the referee, so the card
            // is certain to be waiting when play moves on.
            referee.SetCause(CAUSE_TACKLE_FROM_BEHIND, c.pOffender, c.pOffender->GetPosition());
            referee.SetCardLevel(1);
        }
        ASSERT_EQ(referee.GetCardLevel(), 1);
        // Two ways of losing the foul: taking the restart clears it, and a ball out replaces it
        // with a cause that names the bystander. Neither may change who is booked or why.
        if (c.bRestartTakenFirst)
            referee.OnRestartTaken();
        else
            referee.SetCause(CAUSE_BALL_OFF_SIDE, pBystander, CVector(4000, -100, 0));
        // He shows it within a few seconds, at rest beside the man or not.
        for (int n = 0; n < 60 && referee.GetCardLevel() != 0; ++n) {
            // The clock handed over moves on by one tick each time, and PostTick follows Tick as
            // the second half of the step. The loop ends when the level drops to 0, the sign that
            // the card was shown, or after 60 ticks.
            m_Engine.Tick(MATCH_TICK_MS, m_Engine.GetEngineClock() + MATCH_TICK_MS);
            m_Engine.PostTick();
        }
        ASSERT_EQ(referee.GetCardLevel(), 0) << "the card was never shown";
        EXPECT_EQ(c.pOffender->GetYellowCards(), 1);
        EXPECT_EQ(pBystander->GetYellowCards(), 0);
        EXPECT_EQ(m_Events.Count(6), 1) << "told once";
        const HEARD* pCard = m_Events.Find(6);
        ASSERT_NE(pCard, nullptr);
        EXPECT_EQ(pCard->pPerson, c.pOffender);
        EXPECT_EQ(pCard->byDetail, c.byDetail) << "the booking says why";
        referee.SetCause(CAUSE_NONE, nullptr, CVector());
    }
}

// The side a decision goes against is provoked by the referee, while a side that was fouled is
// provoked by the man who did it. Null means that the side has no cause for anger.
TEST_F(MatchEventsTest, AFoulOrACallRilesTheSideItGoesAgainst)
{
    StartListening(38);
    CMatchReferee& referee = Referee();
    CMatchPlayer* pOffender = Player(false, 4);
    struct Case {
        const char* name;
        uint8_t byCause;
        bool bHomeAwarded;
        CMatchPerson* pHomeProvoker;  // by whom the home side, and the away side, is provoked
        CMatchPerson* pAwayProvoker;
    } cases[] = {
        {"a foul on the home side", CAUSE_TACKLE_FROM_BEHIND, true, pOffender, &referee},
        {"a goal against the home side", CAUSE_GOAL, true, &referee, nullptr},
        {"the away side offside", CAUSE_OFFSIDE, true, nullptr, &referee},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Provokers are wiped on both sides before each case. A side that should stay calm would
        // otherwise still carry the name from the last one.
        for (CMatchClub* pClub : {m_pHome, m_pAway})
            for (int i = 0; i < pClub->GetOnPitchCount(); ++i)
                pClub->GetSlot(i)->SetProvoker(nullptr);
        // The restart club is set before the cause and the event, because who is awarded the
        // restart decides which side feels wronged. For a goal that is the side with the kick-off,
        // the one that let it in.
        referee.SetRestartClub(c.bHomeAwarded ? m_pHome : m_pAway);
        referee.SetCause(c.byCause, pOffender, CVector(5000, 2000, 0));
        referee.SetEventFromCause();
        for (int i = 0; i < m_pHome->GetOnPitchCount(); ++i)
            EXPECT_EQ(m_pHome->GetSlot(i)->GetProvoker(), c.pHomeProvoker) << "home " << i;
        for (int i = 0; i < m_pAway->GetOnPitchCount(); ++i)
            EXPECT_EQ(m_pAway->GetSlot(i)->GetProvoker(), c.pAwayProvoker) << "away " << i;
        // A tackle from behind may bring out a card at the whistle. Card and match event are
        // cleared so that the next case begins in open play.
        referee.SetCardLevel(0);
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
    }
}

// Once the flag is up or the foul is called, play is dead though the ball
// rolls on until the whistle: what happens to it is no live play to tell.
TEST_F(MatchEventsTest, PlayAfterAFlagOrAFoulCalledIsNotToldAsLive)
{
    struct Case {
        const char* name;
        uint8_t byCause;  // CAUSE_NONE: no call, the play is live
        bool bWhistled;   // the shot reaches the keeper after the whistle
    } cases[] = {
        {"no call", CAUSE_NONE, false},
        {"the flag up for offside", CAUSE_OFFSIDE, false},
        {"a foul called", CAUSE_TACKLE_FROM_BEHIND, false},
        {"the flag up, and the whistle before the keeper has it", CAUSE_OFFSIDE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same seed and then plays the same pass and shot, which leaves
        // the call as the difference between them.
        StartListening(41);
        CMatchPlayer& p = *Player(true, 9);
        CMatchPlayer& mate = *Player(true, 8);
        CMatchPlayer* pKeeper = m_pAway->GetSlot(0);
        if (c.byCause != CAUSE_NONE) {
            MatchCauseRecord call;
            call.byCause = c.byCause;
            call.byLikelihood = 100;
            call.pPlayer = Player(true, 10);
            call.pPlayerClub = m_pHome;
            call.pClubAwarded = m_pAway;
            call.vPosition = Referee().GetPosition();
            Referee().CheckForCause(call);
            Referee().GiveFoulPlayedOn();  // the advantage ends at once: the call is told
            ASSERT_TRUE(Engine().Rules().IsPlayCalledDead());
        }
        // The call has been announced by now, so the list is cleared to hold only what the ball
        // does afterwards.
        m_Events.heard.clear();
        // A long pass kept, a run with a header, and a shot the keeper parries.
        p.SetPosition(Forward(p, 6000));
        mate.SetPosition(Forward(p, 9000));
        Ball().StartBallInfo(BALLCAUSE_PASS, &p);
        Ball().SetPossessor(&mate);
        ShootAt(p, GOAL_CENTRE_Y + 200, 100);
        // The whistle falls between the strike and the keeper's touch. IsPlayCalledDead is already
        // false when the shot is closed, so the shot must stay untold for a better reason than
        // that answer at the close.
        if (c.bWhistled) {
            Referee().SetEventFromCause();
            Referee().SetCause(CAUSE_NONE, nullptr, CVector());  // whistled: no call waits
            ASSERT_FALSE(Engine().Rules().IsPlayCalledDead());
        }
        pKeeper->SetAction(ACTION_PARRYING);
        Ball().StartBallInfo(BALLCAUSE_DEFLECTION, pKeeper);
        // A defender takes the rebound: the ball stayed out, so a live
        // shot's line is told now.
        Ball().StartBallInfo(BALLCAUSE_CONTROLLED, m_pAway->GetSlot(3));
        // Code 18 is counted with the pass and the shot, so a line of that kind would also break
        // the silence expected after a call. In live play the two lines are one of code 5 and one
        // of code 21.
        const int nLive = m_Events.Count(5) + m_Events.Count(21) + m_Events.Count(18);
        if (c.byCause == CAUSE_NONE)
            EXPECT_EQ(nLive, 2) << "the pass and the shot are told";
        else
            EXPECT_EQ(nLive, 0);
    }
}

// A foul given wrongly is called harsh only if no card follows it: the card
// is drawn at the whistle, so the call waits for it.
TEST_F(MatchEventsTest, AFoulGivenWronglyIsNotCalledHarshWhenACardFollows)
{
    StartListening(42);
    CMatchReferee& referee = Referee();
    CMatchPlayer* pOffender = Player(false, 6);
    CMatchPlayer* pFouled = Player(true, 9);
    int nCarded = 0, nUncarded = 0;
    // Both the misjudged foul and the card depend on chance, so tries are repeated until three of
    // each kind are seen, with 400 as the limit. Cause, card and match event are reset first, or
    // one try would colour the next.
    for (int n = 0; n < 400 && (nCarded < 3 || nUncarded < 3); ++n) {
        referee.SetCause(CAUSE_NONE, nullptr, CVector());
        referee.SetCardLevel(0);
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        pOffender->SetPosition(Forward(*pFouled, 5000));
        MatchCauseRecord foul;
        foul.byCause = CAUSE_TACKLE_FROM_BEHIND;
        foul.byLikelihood = 45;  // not a foul: given only when he misjudges it
        foul.bySeverity = 250;
        foul.pPlayer = pOffender;
        foul.pPlayerClub = m_pAway;
        foul.pSecondPlayer = pFouled;
        foul.pClubAwarded = m_pHome;
        foul.vPosition = pOffender->GetPosition();
        referee.CheckForCause(foul);
        if (referee.GetResolvedCause() != CAUSE_TACKLE_FROM_BEHIND)
            continue;  // rightly let go
        // A foul given at this low likelihood has to be marked as a wrong call, since that is the
        // mark on which the harsh line rests.
        ASSERT_EQ(referee.GetCallQuality(), CMatchReferee::CALL_WRONG);
        // Cleared after the decision but before the whistle: the line is expected from the two
        // calls that follow, when it is known whether a card comes with it.
        m_Events.heard.clear();
        referee.GiveFoulPlayedOn();
        referee.SetEventFromCause();
        const bool bCarded = referee.GetCardLevel() != 0;
        (bCarded ? nCarded : nUncarded)++;
        SCOPED_TRACE(bCarded ? "carded" : "no card");
        ASSERT_EQ(m_Events.Count(9), 1) << "the foul is told once";
        // The foul itself is told either way, as the check above shows. Detail 1, the harsh
        // wording, must be missing when the man is carded and present when he is not.
        EXPECT_EQ(m_Events.Count(9, 1), bCarded ? 0 : 1) << "harsh";
    }
    // One of each is enough to pass, though the loop tries for three. Without these checks a run
    // that never saw one of the two kinds would pass unnoticed.
    EXPECT_GT(nCarded, 0);
    EXPECT_GT(nUncarded, 0);
}

// A throw-in whose ball never came onto the pitch goes back to the same side.
TEST_F(MatchEventsTest, AThrowInRetakenIsToldAsTakenAgain)
{
    StartListening(43);
    CMatchReferee& referee = Referee();
    CMatchPlayer* pThrower = Player(true, 3);
    struct Case {
        const char* name;
        CMatchClub* pAwarded;
        uint8_t byDetail;
    } cases[] = {
        {"out off the thrower's side", m_pAway, 0},
        {"the throw never in", m_pHome, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.heard.clear();
        // The awarded club goes in before the cause, so that it is known when the event is made
        // from the two.
        referee.SetRestartClub(c.pAwarded);
        referee.SetCause(CAUSE_BALL_OFF_SIDE, pThrower, CVector(4000, -100, 0));
        referee.SetEventFromCause();
        const HEARD* pThrow = m_Events.Find(22);
        ASSERT_NE(pThrow, nullptr);
        EXPECT_EQ(pThrow->byDetail, c.byDetail);
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
    }
}

TEST_F(MatchEventsTest, TheKickErrorRangeFollowsTheShootingOrPassingAndTheHeading)
{
    StartListening(39);
    // One step for every ten points of rating, with the last entry for 90 and above. Each entry
    // for a pass is 4 lower than the one for a shot: a rating of 57 gives index 5, which is 8 for
    // a shot and 4 for a pass.
    static constexpr int32_t kShot[10] = {-12, -8, -4, 0, 4, 8, 12, 16, 20, 24};
    static constexpr int32_t kPass[10] = {-16, -12, -8, -4, 0, 4, 8, 12, 16, 20};
    for (int i = 0; i < m_pHome->GetOnPitchCount(); ++i) {
        CMatchPlayer& p = *m_pHome->GetSlot(i);
        const int nShooting = p.GetRating(RATING_SHOOTING), nPassing = p.GetRating(RATING_PASSING);
        const int nHeading = p.GetRating(RATING_HEADING);
        // 99 is in neither table, so a value that was not written by the call fails the
        // comparison.
        int32_t nFirst = 99, nSecond = 99;
        // The player's decision selects the table and the rating: shooting for a shot, and passing
        // once the decision is changed below.
        p.SetDecision(DECISION_SHOOT);
        p.KickChoice().GetKickErrorRange(&nFirst, &nSecond);
        EXPECT_EQ(nFirst, kShot[std::min(nShooting / 10, 9)]);
        // The second value uses the sum of both ratings and not their average, so it often meets
        // the cap. Shooting 57 with heading 61 makes 118, index 11, which is held at 9 and gives
        // 24.
        EXPECT_EQ(nSecond, kShot[std::min((nShooting + nHeading) / 10, 9)]);
        p.SetDecision(DECISION_PASS);
        p.KickChoice().GetKickErrorRange(&nFirst, &nSecond);
        EXPECT_EQ(nFirst, kPass[std::min(nPassing / 10, 9)]);
        EXPECT_EQ(nSecond, kPass[std::min((nPassing + nHeading) / 10, 9)]);
    }
}

}  // namespace
