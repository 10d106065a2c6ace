// The footballer's ball-touch records: the ball closes each touch at the
// next one (or at the referee's decision) and hands it to the player who
// made it; his counters and his club's follow, his morale moves, a goal is
// credited to its scorer with the passes before it as assists, and his
// match rating is worked out from what he kept.
#include "FootballerFixture.h"

#include "match/actors/CMatchAssistantReferee.h"
#include "match/actors/CMatchPlayerTouches.h"

#include <cmath>
#include <set>

namespace {

// A player's and his club's counters at one moment.
struct TALLY {
    // TallyOf, operator- and the expected values in the cases fill this struct by position, so the
    // order of the fields is part of its contract. The player's six counters come first, then his
    // club's four. A field added or moved here has to be moved in those places too, or the numbers
    // land silently under the wrong name.
    int nPasses, nCompleted, nCredited, nShots, nOnTarget, nGoals;
    int nClubPasses, nClubCompleted, nClubShots, nClubOnTarget;
};

// Copies the counters out as plain ints, so a tally taken before a touch keeps its old values
// while the player and the club count on.
TALLY TallyOf(const CMatchPlayer& p)
{
    const MATCHCLUBCOUNTERS& c = p.GetClub()->GetCounters();
    return {p.GetPassCount(), p.GetPassesCompleted(), p.GetPassesCredited(), p.GetShotCount(), p.GetShotsOnTarget(),
            p.GetGoals(),     c.wPasses,            c.wPassesCompleted,     c.byShots,         c.byShotsOnTarget};
}

// Gives the change between two tallies as later minus earlier. The tests compare changes, not
// totals, because players and clubs carry counts over from earlier cases in the same match.
TALLY operator-(const TALLY& a, const TALLY& b)
{
    return {a.nPasses - b.nPasses,         a.nCompleted - b.nCompleted,       a.nCredited - b.nCredited,
            a.nShots - b.nShots,           a.nOnTarget - b.nOnTarget,         a.nGoals - b.nGoals,
            a.nClubPasses - b.nClubPasses, a.nClubCompleted - b.nClubCompleted, a.nClubShots - b.nClubShots,
            a.nClubOnTarget - b.nClubOnTarget};
}

// Uses EXPECT and not ASSERT, so one wrong counter does not hide the others. The labels tell the
// player's figures from the club's.
void ExpectTally(const TALLY& got, const TALLY& want)
{
    EXPECT_EQ(got.nPasses, want.nPasses) << "passes";
    EXPECT_EQ(got.nCompleted, want.nCompleted) << "passes completed";
    EXPECT_EQ(got.nCredited, want.nCredited) << "assists";
    EXPECT_EQ(got.nShots, want.nShots) << "shots";
    EXPECT_EQ(got.nOnTarget, want.nOnTarget) << "shots on target";
    EXPECT_EQ(got.nGoals, want.nGoals) << "goals";
    EXPECT_EQ(got.nClubPasses, want.nClubPasses) << "club passes";
    EXPECT_EQ(got.nClubCompleted, want.nClubCompleted) << "club passes completed";
    EXPECT_EQ(got.nClubShots, want.nClubShots) << "club shots";
    EXPECT_EQ(got.nClubOnTarget, want.nClubOnTarget) << "club shots on target";
}

class FootballerTouchesTest : public FootballerFixture {
public:
    // For the cases' scripts.
    CMatchBall& Ball() const { return *m_pBall; }
    // The position codes go back before the fixture's own teardown, so the record pointers in
    // m_Roles are not used after it. Without this a changed code would stay on the record once the
    // test is over.
    void TearDown() override
    {
        for (auto& [pRecord, byRole] : m_Roles)
            pRecord->m_byRole = byRole;
        FootballerFixture::TearDown();
    }
    // His record plays in the position code given for this test.
    void SetCode(CMatchPlayer& p, uint8_t byCode)
    {
        // The old code has to be saved before the next line overwrites it. Give a record its code
        // once per test: the saved codes are put back in the order they were taken, so a second
        // save would hold the changed code and win.
        m_Roles.emplace_back(p.GetRecord(), p.GetRecord()->m_byRole);
        p.GetRecord()->m_byRole = byCode;
    }
    // A shot from 1000 out at the goal the player attacks, the ball on its
    // way to the goal line at y and height z.
    void ShootAt(CMatchPlayer& shooter, int32_t y, int32_t z)
    {
        CVector goal;
        shooter.GetClub()->GetOpponent()->GetGoalPosition(goal);
        // The sign points from the pitch towards the attacked goal. With that goal at x 0 it is
        // -1, so the shooter stands at x 1000 and the ball flies at -3000 along x. With the goal
        // at the far end he stands 1000 short of it and the ball flies at +3000.
        const int32_t nDirection = goal.x > PITCH_LENGTH / 2 ? 1 : -1;
        shooter.SetPosition(CVector(goal.x - nDirection * 1000, y, 0));
        // The ball is set free first, then the shot is opened as a new touch, which also closes
        // any touch still running, such as a team-mate's pass.
        m_pBall->SetPossessor(nullptr);
        m_pBall->StartBallInfo(BALLCAUSE_SHOT, &shooter);
        m_pBall->SetPosition(goal.x - nDirection * 1000, y, z, false);
        m_pBall->SetVelocity(CVector(nDirection * 3000, 0, 0));
        // The prediction comes last, so that it is worked out from the position and speed just set
        // and not from the ball's earlier path.
        m_pBall->UpdatePrediction();
    }
    // A place 2500 from his club's offside line on the side away from his
    // goal or towards halfway, where a won tackle is no danger tackle.
protected:
    static CVector AwayFromDanger(const CMatchPlayer& p)
    {
        const int32_t nLine = p.GetClub()->GetOffsideLine();
        return CVector(nLine > PITCH_LENGTH / 2 ? nLine - 2500 : nLine + 2500, 1000, 0);
    }
    // Builds a finished touch by hand, so a test can give it to the player's list directly without
    // playing it through the ball. For a pass or cross, result 0 is completed, 1 lost and 2 turned
    // into a goal; for a shot, 1 is a miss and 2 a goal.
    static BALLTOUCHRECORD Touch(CMatchPlayer& p, uint8_t byCause, uint8_t byResult)
    {
        BALLTOUCHRECORD t;
        t.pPlayer = &p;
        t.byCause = byCause;
        t.byResult = byResult;
        t.vStart = p.GetPosition();
        t.vEnd = p.GetPosition() + CVector(800, 0, 0);
        return t;
    }

    // The changed records with the codes they had before, filled by SetCode and put back in
    // TearDown.
    std::vector<std::pair<CPlayerDatabase*, uint8_t>> m_Roles;
};

TEST_F(FootballerTouchesTest, EachTouchIsCountedOnThePlayerWhoMadeItAndOnHisClub)
{
    Start(11);
    struct Case {
        // Printed through SCOPED_TRACE, so a failed check names the case it belongs to.
        const char* name;
        // Plays the touch with the player, a team-mate, an opponent.
        void (*play)(FootballerTouchesTest&, CMatchPlayer&, CMatchPlayer&, CMatchPlayer&);
        // The expected change of the ten counters, in the order of TALLY. The first case, {1, 1,
        // 0, 0, 0, 0, 1, 1, 0, 0}, reads as one pass, completed, for the player and the same for
        // his club.
        TALLY want;
        // Just the direction of the morale change is checked, as 1, 0 or -1, so the size of the
        // step can be tuned without touching these cases.
        int nMoraleSign;
        int nDecision;  // -1: not looked at
    } cases[] = {
        {"a pass a team-mate takes",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.Ball().SetPossessor(&mate);
         },
         {1, 1, 0, 0, 0, 0, 1, 1, 0, 0}, 1, -1},
        {"a cross an opponent takes",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             // A cross goes into the same pass counters as a plain pass. Taken by an opponent it
             // still counts as made, but not as completed.
             t.Ball().StartBallInfo(BALLCAUSE_CROSS, &p);
             t.Ball().SetPossessor(&opponent);
         },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, -1, -1},
        {"a long ball that runs out of play",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.Ball().StartBallInfo(BALLCAUSE_LONGBALL, &p);
             t.Ball().EndBallInfoForCause(CAUSE_BALL_OFF_SIDE, opponent.GetClub());
         },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, -1, -1},
        {"a shot the goalkeeper holds is on target and still a let-down",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.ShootAt(p, GOAL_CENTRE_Y + 200, 100);
             // Slot 0 is the goalkeeper. Possession by him ends the shot, which goes down as on
             // target without a goal.
             t.Ball().SetPossessor(opponent.GetClub()->GetSlot(0));
         },
         {0, 0, 0, 1, 1, 0, 0, 0, 1, 1}, -1, DECISION_EMOTION_FRUSTRATION},
        {"a shot wide of the post",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.ShootAt(p, GOAL_CENTRE_Y + 600, 100);
             t.Ball().EndBallInfoForCause(CAUSE_BALL_OFF_END, opponent.GetClub());
         },
         {0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, -1, DECISION_EMOTION_FRUSTRATION},
        {"a shot that scores",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             t.ShootAt(p, GOAL_CENTRE_Y, 100);
             // The club handed over with a goal is the one that conceded it, not the scorer's.
             t.Ball().EndBallInfoForCause(CAUSE_GOAL, opponent.GetClub());
         },
         {0, 0, 0, 1, 1, 1, 0, 0, 1, 1}, 1, DECISION_EMOTION_CELEBRATION},
        {"his pass turned in by a team-mate is an assist",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer& opponent) {
             // The mate's shot closes this pass, and the goal then turns it into an assist. It
             // moves from the player's completed passes to his credited ones, so he shows 1 pass,
             // 0 completed, 1 assist, while the club still counts it as completed. The club's shot
             // and shot on target come from the mate.
             t.Ball().StartBallInfo(BALLCAUSE_PASS, &p);
             t.ShootAt(mate, GOAL_CENTRE_Y, 100);
             t.Ball().EndBallInfoForCause(CAUSE_GOAL, opponent.GetClub());
         },
         {1, 0, 1, 0, 0, 0, 1, 1, 1, 1}, 1, -1},
        {"his shot turned into his own goal by a defender is his goal",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer&, CMatchPlayer& opponent) {
             // The shot starts 600 off the centre of the goal, the same line as the wide shot
             // above. The goal after the deflection makes it a shot on target all the same, and
             // the goal goes to the shooter and not to the defender who touched it last.
             t.ShootAt(p, GOAL_CENTRE_Y + 600, 100);
             t.Ball().StartBallInfo(BALLCAUSE_DEFLECTION, &opponent);
             t.Ball().EndBallInfoForCause(CAUSE_GOAL, opponent.GetClub());
         },
         {0, 0, 0, 1, 1, 1, 0, 0, 1, 1}, 1, DECISION_EMOTION_CELEBRATION},
        {"a clearance is not a pass",
         [](FootballerTouchesTest& t, CMatchPlayer& p, CMatchPlayer& mate, CMatchPlayer&) {
             t.Ball().StartBallInfo(BALLCAUSE_CLEARANCE, &p);
             t.Ball().SetPossessor(&mate);
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, -1},
    };
    // Starts at 1 to leave out slot 0, the goalkeeper who holds the shot in one of the cases.
    int nSlot = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatchPlayer& p = *Player(true, nSlot);
        CMatchPlayer& mate = *Player(true, nSlot + 1);
        CMatchPlayer& opponent = *Player(false, nSlot);
        // Runs through slots 1 to 8 and starts again, so the team-mate is at most slot 9. Players
        // come round again: the mate of one case is the player of the next, and the ninth case is
        // back at slot 1.
        nSlot = nSlot % 8 + 1;
        // Touches left from the previous case are dropped, or an old pass could be closed or
        // credited in this one. The tally is taken after the ball has been cleared and given to
        // the player, so the preparation does not count as part of the case.
        m_pBall->ClearBallInfo();
        m_pBall->SetPossessor(&p);
        const TALLY before = TallyOf(p);
        // Morale and decision are set back before the play, since a player may have been moved by
        // an earlier case. The decision checked below then has to come from this touch.
        p.SetMorale(CMatchPlayer::kStartMorale);
        const int32_t nMorale = p.GetMorale();
        p.SetDecision(DECISION_POSITION_BASE);
        c.play(*this, p, mate, opponent);
        ExpectTally(TallyOf(p) - before, c.want);
        const int32_t nChange = p.GetMorale() - nMorale;
        // The two comparisons give the sign of the change: a fall of 7 gives 0 - 1 = -1, no change
        // gives 0.
        EXPECT_EQ((nChange > 0) - (nChange < 0), c.nMoraleSign) << "morale " << nMorale << " to " << p.GetMorale();
        if (c.nDecision >= 0) {
            EXPECT_EQ(p.GetDecision(), c.nDecision);
        }
        // His own lists hold what he counted.
        EXPECT_EQ(int(p.GetPasses().size()), p.GetPassCount());
        EXPECT_EQ(int(p.GetShots().size()), p.GetShotCount());
    }
}

TEST_F(FootballerTouchesTest, ATouchIsCountedOnceAndACreditTakenBackLeavesNoCount)
{
    Start(12);
    CMatchPlayer& p = *Player(true, 9);
    const TALLY start = TallyOf(p);
    // Result 2 makes the shot a goal, so one record moves the shot, on-target and goal counters
    // together.
    BALLTOUCHRECORD shot = Touch(p, BALLCAUSE_SHOT, 2);
    p.Touches().AddBallInfo(shot);
    // Adding writes a nonzero link into the caller's own record. That link marks it as listed: the
    // second add below finds it and counts nothing. An ASSERT is used because the rest of the test
    // means nothing without it.
    ASSERT_NE(shot.dwLink, 0u);
    p.Touches().AddBallInfo(shot);  // the same record again
    ExpectTally(TallyOf(p) - start, {0, 0, 0, 1, 1, 1, 0, 0, 1, 1});
    // Read after the goal has lifted his morale, so the check below shows that taking the goal
    // back does not undo the lift.
    const int32_t nMorale = p.GetMorale();
    p.Touches().RemoveBallInfo(shot);
    EXPECT_EQ(shot.dwLink, 0u);
    // An empty initialiser gives a tally of zeros, so the player's counters and the club's must
    // all be back where they began.
    ExpectTally(TallyOf(p) - start, {});
    EXPECT_TRUE(p.GetShots().empty());
    EXPECT_EQ(p.GetMorale(), nMorale) << "the mood it gave stays";
    // The link is 0 by now, so this second removal must not push the counters below their starting
    // values.
    p.Touches().RemoveBallInfo(shot);  // not listed any more
    ExpectTally(TallyOf(p) - start, {});

    // Of two passes only the one taken back leaves his list.
    BALLTOUCHRECORD first = Touch(p, BALLCAUSE_PASS, 0), second = Touch(p, BALLCAUSE_CROSS, 2);
    // An end point of its own lets the test tell which of the two passes is left in the list.
    second.vEnd = CVector(1, 2, 0);
    p.Touches().AddBallInfo(first);
    p.Touches().AddBallInfo(second);
    p.Touches().RemoveBallInfo(first);
    // What remains is the cross with result 2: one pass, credited as an assist and not as
    // completed for him, but completed for the club.
    ExpectTally(TallyOf(p) - start, {1, 0, 1, 0, 0, 0, 1, 1, 0, 0});
    ASSERT_EQ(p.GetPasses().size(), 1u);
    EXPECT_EQ(p.GetPasses().front().vEnd, CVector(1, 2, 0));
}

TEST_F(FootballerTouchesTest, ATackleIsCountedAsWonLostOrWonInDanger)
{
    Start(13);
    CMatchPlayer& p = *Player(true, 3);
    CVector ownGoal;
    p.GetClub()->GetGoalPosition(ownGoal);
    const int32_t nOut = ownGoal.x == 0 ? 1 : -1;  // towards halfway
    const int32_t nLine = p.GetClub()->GetOffsideLine();
    // byResult is what the tackle is handed in with and byKept what his list should hold
    // afterwards: 0 is won, 1 lost, 2 won in danger. A plain win in his own area or at the offside
    // line is raised from 0 to 2 and counts as both won and danger. A tackle handed in as 2 is
    // listed, but moves neither of those counters nor his morale.
    struct Case {
        const char* name;
        CVector at;
        uint8_t byResult;
        uint8_t byKept;
        int nWon, nDanger, nMoraleSign;
    } cases[] = {
        {"won in midfield", CVector(5000 + nOut * 2000, 1000, 0), 0, 0, 1, 0, 1},
        {"won in his own area", CVector(ownGoal.x + nOut * 800, GOAL_CENTRE_Y, 0), 0, 2, 1, 1, 1},
        {"won at his offside line", CVector(nLine, 1000, 0), 0, 2, 1, 1, 1},
        {"lost", CVector(5000 + nOut * 2000, 1000, 0), 1, 1, 0, 0, -1},
        {"won in his area when met at the ball (already marked)", CVector(ownGoal.x + nOut * 800, 3750, 0), 2, 2,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The midfield place is fixed while the offside line depends on the match. Within 300 of
        // the line a plain win could be raised to a danger tackle, so the case is left out then.
        if (std::abs(c.at.x - nLine) <= 300 && c.byKept == 0)
            continue;  // the offside line stands where this place is
        const int nTackles = p.GetTackleCount(), nWon = p.GetTacklesWon(), nDanger = p.GetDangerTackles();
        const int32_t nMorale = p.GetMorale();
        TACKLERECORD record;
        record.vStart = record.vEnd = c.at;
        record.byResult = c.byResult;
        p.Touches().AddTackleInfo(record);
        // The tackle count grows in all the cases, also for the one already marked, whose other
        // counters stand still.
        EXPECT_EQ(p.GetTackleCount(), nTackles + 1);
        EXPECT_EQ(p.GetTacklesWon(), nWon + c.nWon);
        EXPECT_EQ(p.GetDangerTackles(), nDanger + c.nDanger);
        EXPECT_EQ(p.GetTackles().back().byResult, c.byKept);
        EXPECT_EQ(p.GetLastTackle().byResult, c.byResult) << "his last tackle is kept as he made it";
        const int32_t nChange = p.GetMorale() - nMorale;
        EXPECT_EQ((nChange > 0) - (nChange < 0), c.nMoraleSign);
    }
}

TEST_F(FootballerTouchesTest, TheMatchRatingFollowsHisTouchesGoalsAndCards)
{
    Start(14);
    struct Case {
        const char* name;
        uint8_t byCode;
        int nTacklesWon, nTacklesLost, nShotsScored, nShotsWide, nPassesCompleted, nPassesLost, nYellow;
        // Tackles and shots share a weight of 4 and passes have 2, hence the division by 6. The
        // figures show an empty list adding 100 divided by its weight: a forward's missing passes
        // add 50, his missing tackles 100. A goal adds 10 and a booking takes 5 after the
        // division. The forward with one goal gets (100 + 300 + 50) / 6 + 10 = 85; three tackles
        // won of four give a defender 75 * 3 = 225.
        double fSum;  // the sum of his terms before it is weighed with his base rating
    } cases[] = {
        // Forwards weigh tackles 1, shots 3; an empty list weighs 100.
        {"a forward with one shot, a goal", 12, 0, 0, 1, 0, 0, 0, 0, (100.0 + 300.0 + 50.0) / 6 + 10},
        {"a forward with a goal and a miss", 12, 0, 0, 1, 1, 0, 0, 0, (100.0 + 300.0 + 50.0) / 6 + 10},
        {"a forward with two misses", 12, 0, 0, 0, 2, 4, 0, 0, (100.0 + 60.0 + 100.0 * 2) / 6},
        // Midfielders weigh tackles 2, shots 2.
        {"a midfielder passing well who scored", 9, 0, 0, 1, 0, 3, 0, 0, (50.0 + 200.0 + 200.0) / 6 + 10},
        {"a midfielder losing half his passes", 9, 2, 0, 0, 0, 2, 2, 0, (200.0 + 50.0 + 100.0) / 6},
        // Others weigh tackles 3, shots 1.
        {"a defender winning his tackles", 4, 2, 0, 0, 0, 2, 2, 0, (300.0 + 100.0 + 100.0) / 6},
        {"the same booked", 4, 2, 0, 0, 0, 2, 2, 1, (300.0 + 100.0 + 100.0) / 6 - 5},
        {"a defender losing one tackle of four", 4, 3, 1, 0, 0, 4, 0, 0, (225.0 + 100.0 + 200.0) / 6},
    };
    // Each case gets a player of his own, slots 1 to 8, because the rating is worked out from
    // whole lists and touches of another case would spoil it.
    int nSlot = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatchPlayer& p = *Player(false, nSlot++);
        SetCode(p, c.byCode);
        // At this place a won tackle is kept as a plain win, so the danger bonus does not enter
        // the expected sum.
        const CVector midfield = AwayFromDanger(p);
        for (int i = 0; i < c.nTacklesWon + c.nTacklesLost; ++i) {
            TACKLERECORD r;
            r.vStart = r.vEnd = midfield;
            r.byResult = i < c.nTacklesWon ? 0 : 1;
            p.Touches().AddTackleInfo(r);
        }
        for (int i = 0; i < c.nShotsScored + c.nShotsWide; ++i) {
            BALLTOUCHRECORD t = Touch(p, BALLCAUSE_SHOT, i < c.nShotsScored ? 2 : 1);
            p.Touches().AddBallInfo(t);
        }
        for (int i = 0; i < c.nPassesCompleted + c.nPassesLost; ++i) {
            BALLTOUCHRECORD t = Touch(p, BALLCAUSE_PASS, i < c.nPassesCompleted ? 0 : 1);
            p.Touches().AddBallInfo(t);
        }
        for (int i = 0; i < c.nYellow; ++i)
            p.ReceiveBooking();
        // Weighed with his base rating, with the chance of one point more.
        const int nBase = p.GetRecord()->GetRatingForPosition(c.byCode);
        // The base rating counts once and the match sum twice, cut down to a whole number. The
        // extra point is added to the sum before the weighing, so it may vanish: with a sum of 85
        // a base of 70 gives 80 either way, while a base of 71 gives 80 or 81.
        const int nLow = int((nBase + 2 * c.fSum) / 3), nHigh = int((nBase + 2 * (c.fSum + 1)) / 3);
        std::set<int> seen;
        // The extra point is drawn anew at each call, so the rating is asked for often enough to
        // meet both values.
        for (int i = 0; i < 40; ++i) {
            const int r = p.Touches().GetMatchRating();
            seen.insert(r);
            if (nLow >= 40) {
                EXPECT_TRUE(r == nLow || r == nHigh) << r << " not " << nLow << " or " << nHigh;
            } else {
                EXPECT_GE(r, 40) << "a poor match still rates 40 at least";
                // Below 40 the exact figure is not checked, just that the rating stays under 60,
                // or under nHigh + 1 should that be more.
                EXPECT_LT(r, std::max(60, nHigh + 1));
            }
        }
        if (nLow >= 40) {
            // Two values must turn up where the extra point survives the rounding, and exactly one
            // where it does not.
            EXPECT_EQ(seen.size(), nLow == nHigh ? 1u : 2u) << "the extra point comes at random";
        }
    }
    // No part in the match, no rating; a stored one stays as it was kept.
    CMatchPlayer& scorer = *Player(false, 1);
    // Stored while he still counts as having taken part. Clearing that flag first would leave a
    // rating of 0 to store.
    const uint8_t byKept = scorer.Touches().StoreMatchResult();
    EXPECT_EQ(scorer.GetStoredMatchRating(), byKept);
    EXPECT_GE(byKept, 40);
    scorer.SetTookPart(false);
    EXPECT_EQ(scorer.Touches().GetMatchRating(), 0);
    EXPECT_EQ(scorer.GetStoredMatchRating(), byKept);
}

TEST_F(FootballerTouchesTest, APoorMatchIsNeverLiftedToTheTop)
{
    Start(15);
    CMatchPlayer& p = *Player(true, 5);
    SetCode(p, 4);
    // Every tackle lost, every pass lost, sent off and two own goals.
    for (int i = 0; i < 5; ++i) {
        TACKLERECORD r;
        r.vStart = r.vEnd = AwayFromDanger(p);
        r.byResult = 1;
        p.Touches().AddTackleInfo(r);
        BALLTOUCHRECORD t = Touch(p, BALLCAUSE_PASS, 1);
        p.Touches().AddBallInfo(t);
    }
    p.ReceiveBooking();
    p.ReceiveBooking();
    p.SendOff();
    p.AddOwnGoal();
    p.AddOwnGoal();
    // Asked for repeatedly because the rating has a random part; no draw may leave the range from
    // 40 to 59.
    for (int i = 0; i < 40; ++i) {
        const int r = p.Touches().GetMatchRating();
        EXPECT_GE(r, 40);
        EXPECT_LT(r, 60);
    }
}

}  // namespace

namespace {

TEST_F(FootballerTouchesTest, TheKickTriggerFollowsTheAimTheZoneAndThePressure)
{
    Start(13);
    CMatchPlayer& p = *Player(true, 3);
    CVector ownGoal;
    p.GetClub()->GetGoalPosition(ownGoal);
    const int32_t nOut = ownGoal.x == 0 ? 1 : -1;
    // The places are measured from his own goal, so they hold for either direction of play. With
    // that goal at x 0, deep is x 1500 and nearGoal x 8500, close to the goal he attacks.
    const CVector deep(ownGoal.x + nOut * 1500, 1000, 0), middle(5000, 1000, 0),
        nearGoal(ownGoal.x + nOut * 8500, GOAL_CENTRE_Y, 0);
    struct Case {
        const char* name;
        CVector at;
        uint8_t byAim;
        // Indexed by pressure, from 0 for none to 3 for the most. The value falls or stays as
        // pressure grows: a pass from deep goes 85, 75, 60, 45. A clearance stays at 0 and a
        // decision without a kick at 101 whatever the pressure.
        int anTrigger[4];
    } cases[] = {
        // Closed down in the box he still waits for a fair chance.
        {"shot", nearGoal, DECISION_SHOOT, {75, 65, 65, 60}},
        // Beyond the penalty area a challenge does not hurry the shot.
        {"shot from deep", deep, DECISION_SHOOT, {75, 75, 75, 75}},
        {"shot from 20 m", CVector(ownGoal.x + nOut * 8000, GOAL_CENTRE_Y, 0), DECISION_SHOOT, {75, 75, 75, 75}},
        // Closed down, he holds the ball for a pass that is on.
        {"pass near goal", nearGoal, DECISION_PASS, {90, 85, 80, 65}},
        {"pass in midfield", middle, DECISION_PASS, {90, 85, 80, 65}},
        {"pass from deep", deep, DECISION_PASS, {85, 75, 60, 45}},
        {"cross", nearGoal, DECISION_CROSS, {80, 75, 70, 60}},
        {"long ball from deep", deep, DECISION_LONG_BALL, {80, 70, 50, 30}},
        {"clearance", deep, DECISION_CLEAR, {0, 0, 0, 0}},
        {"no kick", middle, DECISION_POSITION_SPACE, {101, 101, 101, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger depends on where he stands: at 8500 from his own goal pressure lowers the
        // value for a shot, at 8000 it no longer does.
        p.SetPosition(c.at);
        // The pressure is cast to int in the message because a uint8_t would be printed as a
        // character.
        for (uint8_t byPressure = 0; byPressure < 4; ++byPressure)
            EXPECT_EQ(p.Touches().GetKickTriggerRating(c.byAim, byPressure), c.anTrigger[byPressure])
                << int(byPressure);
    }
}

TEST_F(FootballerTouchesTest, ATackleStillRunningWhenHisAnimationEndsIsKeptAsLost)
{
    Start(13);
    CMatchPlayer& p = *Player(true, 3);
    p.SetPosition(AwayFromDanger(p));
    const int nTackles = p.GetTackleCount(), nWon = p.GetTacklesWon();
    p.SetAction(ACTION_TACKLING);
    // No tackle record is handed in here. PreUpdate itself has to close the running tackle, list
    // it with result 1 and move the action on to ACTION_HAS_TACKLED.
    p.PreUpdate();
    EXPECT_EQ(p.GetAction(), ACTION_HAS_TACKLED);
    EXPECT_EQ(p.GetTackleCount(), nTackles + 1);
    EXPECT_EQ(p.GetTacklesWon(), nWon);
    EXPECT_EQ(p.GetLastTackle().byResult, 1);
    // Any other action is left alone.
    p.SetAction(ACTION_MOVING);
    p.PreUpdate();
    EXPECT_EQ(p.GetAction(), ACTION_MOVING);
    // The count is still one above the start, so the second PreUpdate has not listed the same
    // tackle again.
    EXPECT_EQ(p.GetTackleCount(), nTackles + 1);
}

}  // namespace
