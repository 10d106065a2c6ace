// Tackles and loose balls: how readily a footballer goes in and whether he
// wins by the ratings, a standing tackle that resolves once he reaches his
// man and is reported to the officials, the tackle resolved where he meets
// the ball, a loose ball taken by the player it comes to first, and a ball
// played to somebody else won by whoever gets there first.
#include "FootballerFixture.h"
#include "OfficialsFixture.h"
#include "match/actors/CMatchPlayerTackles.h"
#include "match/actors/CMatchPlayerCondition.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class TacklesTest : public FootballerFixture {
protected:
    // A match whose officials keep every record the rules hand them.
    void StartJudged(uint32_t dwSeed)
    {
        Start(dwSeed);
        m_Engine.SetOfficials(&m_Judge, &m_Line0, &m_Line1, nullptr);
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
    }
    // How often in n draws the roll holds.
    template <typename F> static double Rate(int n, F roll)
    {
        int nHits = 0;
        for (int i = 0; i < n; ++i)
            nHits += roll() ? 1 : 0;
        return double(nHits) / n;
    }
    // The player of that record on the pitch of the match now set up: a
    // changed skill may move him in the club's selection.
    CMatchPlayer* OnPitch(bool bHome, const CPlayerDatabase* pRecord) const
    {
        return Club(bHome)->GetPlayerByRecord(pRecord, true);
    }
    // The match set up again with a home forward given the tackling and an
    // away defender the dribbling; false when either has left the pitch.
    // Selection may leave out a player his new skill weakens: whoever takes
    // his slot is given the same, until the two chosen play.
    bool StartDuel(uint32_t dwSeed, bool bJudged, uint16_t wTackling, uint16_t wDribbling)
    {
        constexpr int kMostRestarts = 6;
        Start(dwSeed);
        CPlayerDatabase* pTackler = nullptr;
        CPlayerDatabase* pDribbler = nullptr;
        for (int i = 0; i < kMostRestarts; ++i) {
            if (!OnPitch(true, pTackler)) {
                pTackler = Player(true, 10)->GetRecord();
                SetAttributes(pTackler, {{PLAYER_ATTRIBUTE_TACKLING, wTackling}});
            }
            if (!OnPitch(false, pDribbler)) {
                pDribbler = Player(false, 2)->GetRecord();
                SetAttributes(pDribbler, {{PLAYER_ATTRIBUTE_DRIBBLING, wDribbling}});
            }
            m_Engine.EndGame();
            if (bJudged)
                StartJudged(dwSeed);
            else
                Start(dwSeed);
            if (OnPitch(true, pTackler) && OnPitch(false, pDribbler))
                break;
        }
        m_pTackler = OnPitch(true, pTackler);
        m_pDribbler = OnPitch(false, pDribbler);
        return m_pTackler && m_pDribbler && m_pTackler->GetRating(RATING_TACKLING) == std::max(1, wTackling / 100) &&
               m_pDribbler->GetRating(RATING_DRIBBLING) == wDribbling / 100;
    }
    int Count(uint8_t byCause) const
    {
        return int(std::count_if(m_Judge.records.begin(), m_Judge.records.end(),
                                 [&](const MatchCauseRecord& r) { return r.byCause == byCause; }));
    }
    // The partner faces the way given, the tackler stands 60 from him on
    // the side given (in front: where the partner looks).
    void FaceOff(CMatchPlayer& tackler, CMatchPlayer& partner, bool bInFront)
    {
        partner.SetFacing(float(kPi / 2));  // towards +x
        const CVector& at = partner.GetPosition();
        tackler.SetPosition(CVector(at.x + (bInFront ? 60 : -60), at.y, 0));
        tackler.SetFacing(float(bInFront ? -kPi / 2 : kPi / 2));
        tackler.SetDecisionPartner(&partner);
    }

    CMatchAssistantReferee m_Line0{m_Engine, 0};
    CMatchAssistantReferee m_Line1{m_Engine, 1};
    RecordingOfficial m_Judge{m_Engine, m_Line0, m_Line1};
    CMatchPlayer* m_pTackler = nullptr;
    CMatchPlayer* m_pDribbler = nullptr;
};

TEST_F(TacklesTest, GoingInFollowsTemperOrderAndDepthAndNeverOnTheGoalkeeper)
{
    // A tackler without temper: only the tackling order and his distance
    // from his own goal line move his readiness.
    Start(3);
    SetAttributes(Player(true, 4)->GetRecord(), {{PLAYER_ATTRIBUTE_AGGRESSION, 0}});
    m_Engine.EndGame();
    Start(3);
    CMatchPlayer& tackler = *Player(true, 4);
    CMatchPlayer& holder = *Player(false, 9);
    ASSERT_EQ(tackler.GetTemper(), 1);
    struct Case {
        const char* name;
        uint8_t byOrder;
        int32_t nFromOwnGoal;
        double fRate;  // chance in percent + 1 of the 100 draws, over 100
    } cases[] = {
        {"calm, on his own goal line", 0, 0, 0.71},
        {"calm, 7000 out", 0, 7000, 0.01},
        {"order 100, 3500 out", 100, 3500, 0.56},
        {"the hardest order, deep in their half", 200, 9500, 0.31},
        {"the hardest order on his own line", 200, 500, 1.0},
    };
    plat::srand(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tackler.Condition().SetTeamOrder(ORDER_TACKLING_STRENGTH, c.byOrder);
        Arrange({{false, 9, c.nFromOwnGoal + 200, 3000}, {true, 4, c.nFromOwnGoal, 3000}});
        const double fRate = Rate(4000, [&] {
            bool bGoesIn = false;
            tackler.Tackles().RollTackle(holder, &bGoesIn);
            return bGoesIn;
        });
        EXPECT_NEAR(fRate, c.fRate, 0.03);
    }
    // Whatever his readiness, nobody goes in on the goalkeeper.
    tackler.Condition().SetTeamOrder(ORDER_TACKLING_STRENGTH, 200);
    Arrange({{false, 0, 500, 3750}, {true, 4, 500, 3600}});
    for (int i = 0; i < 200; ++i) {
        bool bGoesIn = true;
        EXPECT_FALSE(tackler.Tackles().RollTackle(*Player(false, 0), &bGoesIn));
        EXPECT_FALSE(bGoesIn);
    }
}

TEST_F(TacklesTest, WinningATackleFollowsTheRatingsAndThePlace)
{
    // Of the tackles he goes into, the share he would win.
    struct Case {
        const char* name;
        uint16_t wTackling, wDribbling;
        int32_t nFromOwnGoal;
        double fLow, fHigh;
    } cases[] = {
        {"a fine tackler against a poor dribbler", 9000, 1000, 5000, 0.93, 1.0},
        {"a poor tackler against a fine dribbler", 1000, 9000, 5000, 0.05, 0.12},
        {"his reach of 80 against a dribbling of 80, in midfield", 5000, 8000, 5000, 0.45, 0.54},
        {"the same in his own area, his reach 100", 5000, 8000, 800, 0.56, 0.64},
        {"a poor tackler in their area cannot win", 1000, 1000, 9500, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartDuel(5, false, c.wTackling, c.wDribbling));
        CMatchPlayer* pT = m_pTackler;
        CMatchPlayer* pD = m_pDribbler;
        CMatchPlayer& tackler = *pT;
        tackler.Condition().SetTeamOrder(ORDER_TACKLING_STRENGTH, 200);
        Arrange({{false, pD->GetLineIndex(), c.nFromOwnGoal + 100, 3750},
                 {true, pT->GetLineIndex(), c.nFromOwnGoal, 3750}});
        int nIn = 0, nWon = 0;
        for (int i = 0; i < 4000; ++i) {
            bool bGoesIn = false;
            const bool bWins = tackler.Tackles().RollTackle(*pD, &bGoesIn);
            EXPECT_TRUE(bGoesIn || !bWins) << "a win without going in";
            nIn += bGoesIn, nWon += bWins;
        }
        ASSERT_GT(nIn, 500);
        const double fRate = double(nWon) / nIn;
        EXPECT_GE(fRate, c.fLow);
        EXPECT_LE(fRate, c.fHigh);
        m_Engine.EndGame();
    }
}

TEST_F(TacklesTest, AGoalkeepersTackleRollsHisTacklingAndHandlingAgainstTheDribbler)
{
    Start(6);
    CPlayerDatabase* pPoor = Player(true, 9)->GetRecord();
    CPlayerDatabase* pFine = Player(true, 8)->GetRecord();
    SetAttributes(Player(false, 0)->GetRecord(),
                  {{PLAYER_ATTRIBUTE_TACKLING, 9000}, {PLAYER_ATTRIBUTE_HANDLING, 9000}});
    SetAttributes(pPoor, {{PLAYER_ATTRIBUTE_DRIBBLING, 3000}});
    SetAttributes(pFine, {{PLAYER_ATTRIBUTE_DRIBBLING, 9900}});
    m_Engine.EndGame();
    Start(6);
    CMatchPlayer& keeper = *Player(false, 0);
    ASSERT_EQ(keeper.GetRating(RATING_TACKLING) + keeper.GetRating(RATING_HANDLING), 180);
    ASSERT_TRUE(OnPitch(true, pPoor) && OnPitch(true, pFine));
    const double fPoor = Rate(3000, [&] { return keeper.Tackles().RollKeeperTackle(*OnPitch(true, pPoor)); });
    const double fFine = Rate(3000, [&] { return keeper.Tackles().RollKeeperTackle(*OnPitch(true, pFine)); });
    // His 180 against a dribbling of 30, then of 99.
    EXPECT_NEAR(fPoor, 0.91, 0.03);
    EXPECT_NEAR(fFine, 0.72, 0.04);
}

TEST_F(TacklesTest, AStandingTackleResolvesWithinReachAndIsWonByTheRatings)
{
    struct Case {
        const char* name;
        uint16_t wTackling, wDribbling;
        double fLow, fHigh;
    } cases[] = {
        {"a fine tackler on a poor dribbler", 9000, 1000, 1.0, 1.0},
        {"a poor tackler on a fine dribbler", 100, 9900, 0.0, 0.04},
        {"a fair tackler on a good dribbler", 2000, 7000, 0.4, 0.58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartDuel(8, true, c.wTackling, c.wDribbling));
        CMatchPlayer& tackler = *m_pTackler;
        CMatchPlayer& holder = *m_pDribbler;
        Arrange({{false, holder.GetLineIndex(), 5000, 3750}, {true, tackler.GetLineIndex(), 4800, 3750}});
        tackler.SetDecisionPartner(&holder);
        tackler.SetTackleForce(0);

        // Out of reach nothing happens; the tackle keeps running.
        tackler.SetAction(ACTION_TACKLING);
        tackler.UpdateWhileBusy();
        EXPECT_EQ(tackler.GetAction(), ACTION_TACKLING);
        EXPECT_EQ(m_pBall->GetHolder(), &holder);

        int nWon = 0;
        const int n = 600;
        for (int i = 0; i < n; ++i) {
            tackler.SetPosition(holder.GetPosition() + CVector(-70, 0, 0));
            m_pBall->SetPossessor(&holder);
            tackler.SetAction(ACTION_TACKLING);
            tackler.UpdateWhileBusy();
            ASSERT_EQ(tackler.GetAction(), ACTION_MOVING);
            const TACKLERECORD& record = tackler.GetLastTackle();
            EXPECT_EQ(record.vStart, tackler.GetPosition());
            if (record.byResult == 0) {
                ++nWon;
                // He comes away with it, or it is poked loose to run on 6-20 m.
                if (m_pBall->GetHolder() != &tackler) {
                    EXPECT_EQ(m_pBall->GetHolder(), nullptr);
                    const int32_t nPace = IntegerRoot(m_pBall->GetVelocity().SquaredLength());
                    EXPECT_GE(nPace, 698);
                    EXPECT_LE(nPace, 1302);
                }
            } else {
                EXPECT_EQ(record.byResult, 1);
                EXPECT_EQ(m_pBall->GetHolder(), &holder);
            }
        }
        const double fRate = double(nWon) / n;
        EXPECT_GE(fRate, c.fLow);
        EXPECT_LE(fRate, c.fHigh);
        EXPECT_EQ(Count(CAUSE_TACKLE_FROM_BEHIND), 0) << "no intent to foul, nothing from behind";
        m_Engine.EndGame();
    }
}

TEST_F(TacklesTest, ATackleFromBehindIsReportedToTheOfficials)
{
    StartJudged(12);
    CMatchPlayer& tackler = *Player(true, 4);
    CMatchPlayer& holder = *Player(false, 9);
    struct Case {
        const char* name;
        bool bInFront, bIntent;
        bool bAllowed, bFromBehind;
    } cases[] = {
        {"from in front", true, false, true, false},
        {"from in front, meaning to foul", true, true, true, false},
        {"from behind, meaning to foul", false, true, true, true},
        {"from behind without meaning to foul", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{false, 9, 5000, 3750}, {true, 4, 4800, 3750}});
        FaceOff(tackler, holder, c.bInFront);
        EXPECT_EQ(tackler.Tackles().IsInFrontOfPartner(), c.bInFront);
        tackler.SetFoulIntent(c.bIntent);
        m_Judge.records.clear();
        ASSERT_EQ(tackler.Tackles().CanTackle(), c.bAllowed);
        if (!c.bAllowed)
            continue;
        EXPECT_EQ(tackler.IsFoulTackle(), c.bFromBehind);
        tackler.SetAction(ACTION_TACKLING);
        tackler.Tackles().UpdateTackle();
        EXPECT_EQ(Count(CAUSE_TACKLE_FROM_BEHIND), c.bFromBehind ? 1 : 0);
        for (const MatchCauseRecord& r : m_Judge.records) {
            EXPECT_EQ(r.pPlayer, &tackler);
            EXPECT_EQ(r.pClubAwarded, holder.GetClub());
            if (r.byCause == CAUSE_TACKLE_FROM_BEHIND) {
                EXPECT_EQ(r.pSecondPlayer, &holder);
            }
        }
        // Aggressive play, when the tackle had any force.
        EXPECT_EQ(Count(CAUSE_AGGRESSIVE_PLAY), tackler.GetTackleForce() > 2 ? 1 : 0);
    }
}

// In his own area a defender goes in from beside his man as well, never
// squarely from behind; his foot must reach round the man to the ball, and
// when it meets the man instead the man keeps the ball and the referee is
// told of a tackle from behind. The farther round behind, the more often.
TEST_F(TacklesTest, InHisOwnAreaAChallengeFromBesideMeetsTheManWhenItCannotReachRoundHim)
{
    StartJudged(14);
    CMatchPlayer& tackler = *Player(true, 4);
    struct Case {
        const char* name;
        int32_t nFromOwnGoal;
        CVector offset;  // from the attacker, who faces +x
        bool bAllowed;
        double fLowMeets, fHighMeets;
    } cases[] = {
        {"beside him, a little behind", 800, CVector(-20, 60, 0), true, 0.2, 0.45},
        {"well round behind him", 800, CVector(-50, 60, 0), true, 0.3, 0.55},
        {"squarely behind him", 800, CVector(-60, 0, 0), false, 0, 0},
        {"beside him in midfield", 4000, CVector(-20, 60, 0), false, 0, 0},
    };
    double fPrevious = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{false, 9, c.nFromOwnGoal, 3750}, {true, 4, c.nFromOwnGoal - 500, 3750}});
        // Hundreds of knocks may have hurt the last case's man and brought
        // on a substitute: the man is whoever plays at number 9 now.
        CMatchPlayer& attacker = *Player(false, 9);
        attacker.SetFacing(float(kPi / 2));
        attacker.SetAction(ACTION_MOVING);
        tackler.SetPosition(attacker.GetPosition() + c.offset);
        tackler.SetDecisionPartner(&attacker);
        tackler.SetFoulIntent(false);
        tackler.SetInterceptPoint(attacker.GetPosition(), 0.2f);
        ASSERT_FALSE(tackler.Tackles().IsInFrontOfPartner());
        ASSERT_EQ(tackler.Tackles().CanTackle(), c.bAllowed);
        if (!c.bAllowed)
            continue;
        EXPECT_FALSE(tackler.IsFoulTackle()) << "he means to play the ball";
        int nMeets = 0;
        // The cases lie some 0.06 apart (0.42 and 0.48 by the ratings here):
        // a few hundred challenges would leave their order to the draws.
        const int n = 10000;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(tackler.Tackles().CanTackle());
            tackler.SetTackleForce(40);
            m_pBall->SetPossessor(&attacker);
            m_Judge.records.clear();
            const bool bBall = tackler.Tackles().ResolveTackle(false);
            EXPECT_EQ(Count(CAUSE_TACKLE_FROM_BEHIND), bBall ? 0 : 1);
            ASSERT_EQ(Count(CAUSE_AGGRESSIVE_PLAY), 1);
            // Judged in the area by three quarters of the whole force.
            EXPECT_EQ(m_Judge.records.back().byLikelihood, (18 + 40) * 3 / 4);
            if (bBall) {
                EXPECT_EQ(tackler.GetLastTackle().byResult, 2);
            } else {
                ++nMeets;
                EXPECT_EQ(tackler.GetLastTackle().byResult, 1);
                EXPECT_EQ(m_pBall->GetHolder(), &attacker) << "the man keeps it";
            }
        }
        const double fMeets = double(nMeets) / n;
        EXPECT_GE(fMeets, c.fLowMeets);
        EXPECT_LE(fMeets, c.fHighMeets);
        EXPECT_GT(fMeets, fPrevious);
        fPrevious = fMeets;
    }
}

TEST_F(TacklesTest, TheRefereeJudgesAStandingTackleByWhetherItWonTheBallOrTheMan)
{
    ASSERT_TRUE(StartDuel(8, true, 2000, 7000));
    CMatchPlayer& tackler = *m_pTackler;
    CMatchPlayer& holder = *m_pDribbler;
    Arrange({{false, holder.GetLineIndex(), 5000, 3750}, {true, tackler.GetLineIndex(), 4800, 3750}});
    tackler.SetDecisionPartner(&holder);
    // Hard enough to go through the man whenever it misses the ball.
    const int nForce = holder.GetRating(RATING_AGILITY) + 30;
    int nWon = 0, nMissed = 0;
    for (int i = 0; i < 200; ++i) {
        tackler.SetPosition(holder.GetPosition() + CVector(-70, 0, 0));
        m_pBall->SetPossessor(&holder);
        tackler.SetTackleForce(nForce);
        tackler.SetAction(ACTION_TACKLING);
        m_Judge.records.clear();
        tackler.UpdateWhileBusy();
        ASSERT_EQ(Count(CAUSE_AGGRESSIVE_PLAY), 1);
        const auto found = std::find_if(m_Judge.records.begin(), m_Judge.records.end(),
                                        [](const MatchCauseRecord& r) { return r.byCause == CAUSE_AGGRESSIVE_PLAY; });
        // The ball won, a third of the force is judged; the man taken
        // without it, the whole force.
        const bool bWon = tackler.GetLastTackle().byResult == 0;
        (bWon ? nWon : nMissed)++;
        EXPECT_EQ(found->byLikelihood, std::min(100, 18 + (bWon ? nForce / 3 : nForce)));
    }
    EXPECT_GT(nWon, 0);
    EXPECT_GT(nMissed, 0);
}

TEST_F(TacklesTest, ABookedPlayerGoesInWithHalfTheForce)
{
    StartJudged(12);
    CMatchPlayer& tackler = *Player(true, 4);
    CMatchPlayer& holder = *Player(false, 9);
    Arrange({{false, 9, 5000, 3750}, {true, 4, 4800, 3750}});
    FaceOff(tackler, holder, true);
    tackler.SetFoulIntent(false);
    // Furious, he goes in with up to the most force his tackling allows.
    tackler.SetCondition(100, 100, 500, 999, 50);
    const auto hardest = [&] {
        int32_t nMost = 0;
        for (int i = 0; i < 400; ++i) {
            EXPECT_TRUE(tackler.Tackles().CanTackle());
            nMost = std::max(nMost, tackler.GetTackleForce());
        }
        return nMost;
    };
    const int32_t nUnbooked = hardest();
    tackler.ReceiveBooking();
    ASSERT_EQ(tackler.GetYellowCards(), 1);
    const int32_t nBooked = hardest();
    EXPECT_GT(nUnbooked, 60);
    EXPECT_LT(nBooked, (nUnbooked + 1) / 2 + 1);
    EXPECT_GT(nBooked, nUnbooked / 4);
}

TEST_F(TacklesTest, ATackleAtTheBallIsRecordedByWhereItWasWon)
{
    StartJudged(14);
    CMatchPlayer& tackler = *Player(true, 4);
    CMatchPlayer& keeper = *Player(true, 0);
    CMatchPlayer& attacker = *Player(false, 9);
    struct Case {
        const char* name;
        CMatchPlayer* pTackler;
        int32_t nFromOwnGoal;
        bool bAttackerKicking;
        bool bResult;
        uint8_t byRecord;
    } cases[] = {
        {"in midfield", &tackler, 4000, false, true, 0},
        {"in his own area", &tackler, 800, false, true, 2},
        {"the attacker got his kick away", &tackler, 4000, true, false, 1},
        {"the goalkeeper in his area", &keeper, 600, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatchPlayer& p = *c.pTackler;
        Arrange({{false, 9, c.nFromOwnGoal + 80, 3750}, {true, int(p.GetSquadPosition() == 0 ? 0 : 4), c.nFromOwnGoal, 3750}});
        FaceOff(p, attacker, true);
        attacker.SetAction(c.bAttackerKicking ? uint8_t(ACTION_KICKING) : uint8_t(ACTION_MOVING));
        p.SetInterceptPoint(attacker.GetPosition(), 0.2f);
        p.SetFoulIntent(false);
        p.Tackles().CanTackle();
        for (bool bFlag : {false, true}) {
            m_pBall->SetPossessor(&attacker);
            EXPECT_EQ(p.Tackles().ResolveTackle(bFlag), c.bResult) << bFlag;
            EXPECT_EQ(p.GetLastTackle().byResult, c.byRecord);
            EXPECT_EQ(p.GetLastTackle().vStart, attacker.GetPosition());
            if (!c.bResult) {
                EXPECT_EQ(p.GetAction(), ACTION_HAS_TACKLED);
            } else if (&p == &keeper) {
                EXPECT_EQ(p.GetAction(), ACTION_HAS_TACKLED);
                EXPECT_EQ(p.GetBallReleaseState(), 1) << "the goalkeeper always keeps it";
            } else if (p.GetAction() == ACTION_PARRYING) {
                EXPECT_EQ(m_pBall->GetHolder(), nullptr) << "it came off him";
                EXPECT_GT(IntegerRoot(m_pBall->GetVelocity().SquaredLength()), 700);
            } else {
                EXPECT_EQ(p.GetAction(), ACTION_HAS_TACKLED) << "he kept it cleanly";
                EXPECT_EQ(p.GetBallReleaseState(), 1);
            }
        }
    }
}

// A tackle that arrives as the man strikes the ball is late: it goes
// through him when it comes in harder than half his agility (planted on
// his standing foot he rides no more) and is judged by its whole force,
// knocking and riling him; softer, it is judged by a third and leaves him be.
TEST_F(TacklesTest, ALateTackleOnAManStrikingTheBallIsJudgedByWhatItMet)
{
    StartJudged(14);
    CMatchPlayer& tackler = *Player(true, 4);
    CMatchPlayer& attacker = *Player(false, 9);
    const int nHalfAgility = attacker.GetRating(RATING_AGILITY) / 2;
    ASSERT_GT(nHalfAgility, 3);
    struct Case {
        const char* name;
        int nForce;
        bool bMeetsMan;
    } cases[] = {
        {"well above half his agility", nHalfAgility + 20, true},
        {"just above", nHalfAgility + 1, true},
        {"at half his agility", nHalfAgility, false},
        {"softly", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{false, 9, 4080, 3750}, {true, 4, 4000, 3750}});
        FaceOff(tackler, attacker, true);
        // Fresh and calm, so that only this tackle moves his fitness and anger.
        attacker.SetCondition(CMatchPlayer::kMaxFitness, attacker.GetStaminaCap(), 500, 0, attacker.GetMatchMorale());
        attacker.SetAction(ACTION_KICKING);
        tackler.SetInterceptPoint(attacker.GetPosition(), 0.2f);
        tackler.SetFoulIntent(false);
        ASSERT_TRUE(tackler.Tackles().CanTackle());
        tackler.SetTackleForce(c.nForce);
        m_pBall->SetPossessor(&attacker);
        m_Judge.records.clear();
        const int32_t nFitness = attacker.GetFitness();
        EXPECT_FALSE(tackler.Tackles().ResolveTackle(true)) << "the ball was away first";
        EXPECT_EQ(tackler.GetLastTackle().byResult, 1);
        ASSERT_EQ(Count(CAUSE_AGGRESSIVE_PLAY), 1);
        EXPECT_EQ(Count(CAUSE_TACKLE_FROM_BEHIND), 0);
        const MatchCauseRecord& r = m_Judge.records.back();
        EXPECT_EQ(r.pPlayer, &tackler);
        EXPECT_EQ(r.pClubAwarded, attacker.GetClub());
        EXPECT_EQ(r.byLikelihood, 18 + (c.bMeetsMan ? c.nForce : c.nForce / 3));
        EXPECT_EQ(attacker.GetFitness() < nFitness, c.bMeetsMan) << "knocked by it";
        EXPECT_EQ(attacker.GetAnger() > 0, c.bMeetsMan) << "riled by it";
    }
}

TEST_F(TacklesTest, ALooseBallGoesToThePlayerItReachesFirst)
{
    Start(21);
    SetAttributes(Player(true, 4)->GetRecord(), {{PLAYER_ATTRIBUTE_DRIBBLING, 9900}});
    SetAttributes(Player(false, 6)->GetRecord(), {{PLAYER_ATTRIBUTE_DRIBBLING, 9900}});
    m_Engine.EndGame();
    Start(21);
    CMatchPlayer& home = *Player(true, 4);
    CMatchPlayer& away = *Player(false, 6);
    CMatchPlayer& kicker = *Player(true, 8);
    struct Case {
        const char* name;
        int32_t nHomeX, nHomeOff;  // along the ball's way and across it
        int32_t nAwayX, nAwayOff;
        int32_t z;
        CMatchPlayer* pTaker;
    } cases[] = {
        {"home first along the way", 5020, 40, 5060, 20, 0, &home},
        {"away first along the way", 5060, 10, 5030, 60, 0, &away},
        {"away is beyond reach", 5060, 50, 5020, 80, 0, &home},
        {"over their heads", 5020, 10, 5040, 10, 250, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{true, 8, 3000, 3000}});
        // Played by the home kicker long enough ago that the away player may
        // try to control it.
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(5000, 3750, c.z, false);
        m_pBall->StartBallInfo(BALLCAUSE_PASS, &kicker);
        for (int i = 0; i < 10; ++i)
            m_Engine.PostTick();
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        ASSERT_EQ(m_pBall->GetHolder(), nullptr);
        for (CMatchPlayer* p : {&home, &away}) {
            p->SetAction(ACTION_MOVING);
            p->SetFacing(p->GetRestFacing());
        }
        home.SetPosition(CVector(c.nHomeX, 3750 + c.nHomeOff, 0));
        away.SetPosition(CVector(c.nAwayX, 3750 - c.nAwayOff, 0));
        m_pBall->SetPosition(5000, 3750, c.z, false);
        m_pBall->SetVelocity(CVector(1000, 0, 0));
        m_pBall->Update(70, m_Engine.GetEngineClock());
        m_Engine.CheckLooseBallTouch();
        EXPECT_EQ(m_pBall->GetHolder(), c.pTaker);
    }
    // A player in a tackle does not take it.
    Arrange({{true, 8, 3000, 3000}});
    home.SetPosition(CVector(5020, 3760, 0));
    home.SetAction(ACTION_TACKLING);
    away.SetPosition(CVector(1000, 1000, 0));
    m_pBall->SetPossessor(nullptr);
    m_pBall->SetPosition(5000, 3750, 0, false);
    m_pBall->SetVelocity(CVector(1000, 0, 0));
    m_pBall->Update(70, m_Engine.GetEngineClock());
    m_Engine.CheckLooseBallTouch();
    EXPECT_EQ(m_pBall->GetHolder(), nullptr);
}

// A ball just struck is taken at once only by the team-mate it was played
// to; one beside the kicker leaves it to run on (two men at one spot handed
// it to and fro for the rest of a match), and an opponent cannot hold it yet.
TEST_F(TacklesTest, AFreshlyPlayedBallGlancesOffAnOpponentAndOnlyItsManTakesIt)
{
    Start(22);
    CMatchPlayer& kicker = *Player(true, 8);
    CMatchPlayer& elsewhere = *Player(true, 9);
    enum Outcome { TAKEN, LEFT, GLANCES_OFF };
    struct Case {
        const char* name;
        bool bTeamMate;
        bool bPlayedToHim;
        Outcome outcome;
    } cases[] = {
        {"the team-mate it was played to", true, true, TAKEN},
        {"a team-mate it was not meant for", true, false, LEFT},
        {"an opponent", false, false, GLANCES_OFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatchPlayer& p = *Player(c.bTeamMate, 6);
        Arrange({{true, 8, 3000, 3000}});
        kicker.SetDecisionPartner(c.bPlayedToHim ? &p : &elsewhere);
        p.SetAction(ACTION_MOVING);
        p.SetPosition(CVector(5030, 3760, 0));
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(5000, 3750, 0, false);
        m_pBall->StartBallInfo(BALLCAUSE_PASS, &kicker);  // just now
        m_pBall->SetVelocity(CVector(1000, 0, 0));
        m_pBall->Update(70, m_Engine.GetEngineClock());
        m_Engine.CheckLooseBallTouch();
        EXPECT_EQ(m_pBall->GetHolder(), c.outcome == TAKEN ? &p : nullptr);
        EXPECT_EQ(m_pBall->IsDeflected(), c.outcome == GLANCES_OFF);
        EXPECT_EQ(m_pBall->GetLastToucher() == &p, c.outcome != LEFT);
    }
}

// A goalkeeper who may handle a loose ball takes it in his hands: his
// handling decides, not his footwork.
TEST_F(TacklesTest, AGoalkeeperTakesALooseBallInHisAreaByHisHandling)
{
    Start(24);
    SetAttributes(Player(true, 0)->GetRecord(), {{PLAYER_ATTRIBUTE_HANDLING, 9900}, {PLAYER_ATTRIBUTE_DRIBBLING, 0}});
    m_Engine.EndGame();
    Start(24);
    CMatchPlayer& keeper = *Player(true, 0);
    CMatchPlayer& striker = *Player(false, 9);
    ASSERT_LE(keeper.GetRating(RATING_DRIBBLING), 1);
    for (int nShot = 0; nShot < 5; ++nShot) {
        SCOPED_TRACE(nShot);
        Arrange({{false, 9, 2500, 3750}});
        // A hard shot struck a second ago, passing him within reach.
        const CVector from = At(600, 3700);
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(from.x, from.y, 0, false);
        m_pBall->StartBallInfo(BALLCAUSE_SHOT, &striker);
        m_pBall->Update(MATCH_TICK_MS, m_Engine.GetEngineClock());  // lying there, not on its way from him
        for (int i = 0; i < 15; ++i)
            m_Engine.PostTick();
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        keeper.SetPosition(At(400, 3750));
        keeper.SetAction(ACTION_NOTHING);
        keeper.SetFacing(keeper.GetRestFacing());
        m_pBall->SetPosition(from.x, from.y, 0, false);
        m_pBall->SetVelocity(CVector(m_pHome->AttacksHighEnd() ? -4000 : 4000, 0, 0));
        m_pBall->Update(70, m_Engine.GetEngineClock());
        m_pBall->UpdatePrediction();  // its pace, as every tick measures it before the touch
        m_Engine.CheckLooseBallTouch();
        EXPECT_EQ(m_pBall->GetHolder(), &keeper);
        EXPECT_TRUE(m_pBall->IsHeldInHands());
    }
}

// Near his goal a defender who cannot hold a ball he saw coming at least
// turns it wide of his posts; struck at him from close, it comes off him as
// it meets him, here on into his goal (below the pace at which a ball
// skews off a leg at random).
TEST_F(TacklesTest, NearHisGoalWhatComesOffADefenderWhoSawItGoesWide)
{
    Start(23);
    CMatchPlayer& p = *Player(true, 4);
    CMatchPlayer& crosser = *Player(false, 7);
    for (const bool bSeen : {true, false}) {
        SCOPED_TRACE(bSeen ? "seen coming" : "struck at him from close");
        Arrange({{false, 7, 1500, 500}});
        // A hard low ball played across his goal mouth, just goal-side of
        // him, as he turns: more than he can control. (A cross clipping him
        // loops on its way whether he saw it or not.)
        const CVector from = At(350, 3450);
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(from.x, from.y, 0, false);
        m_pBall->StartBallInfo(BALLCAUSE_PASS, &crosser);
        if (bSeen)
            for (int i = 0; i < 15; ++i)
                m_Engine.PostTick();
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);
        ASSERT_EQ(m_pBall->GetHolder(), nullptr);
        p.SetPosition(At(400, 3750));
        p.SetAction(ACTION_MOVING);
        p.SetFacing(float(WrapAngle(p.GetRestFacing() + kPi)));
        // The slower ball starts nearer him, to reach him within the tick.
        const CVector strike = bSeen ? from : At(370, 3680);
        m_pBall->SetPosition(strike.x, strike.y, 0, false);
        const int32_t nStruck = bSeen ? 5000 : 1400;
        m_pBall->SetVelocity(CVector(0, nStruck, 0));
        m_pBall->Update(70, m_Engine.GetEngineClock());
        m_pBall->UpdatePrediction();
        m_Engine.CheckLooseBallTouch();
        ASSERT_EQ(m_pBall->GetLastToucher(), &p);
        ASSERT_EQ(m_pBall->GetHolder(), nullptr) << "he controlled it";
        const CVector& v = m_pBall->GetVelocity();
        EXPECT_NE(p.Tackles().IsHeadingIntoOwnGoal(m_pBall->GetPosition(), v), bSeen) << v.x << ", " << v.y;
        EXPECT_GT(IntegerRoot(v.SquaredLength()), nStruck * 2 / 5) << "turned, not stopped";
    }
}

TEST_F(TacklesTest, ABallPlayedToSomebodyElseIsWonByWhoeverGetsThereFirst)
{
    Start(30);
    CMatchPlayer& kicker = *Player(true, 8);
    CMatchPlayer& receiver = *Player(true, 9);
    CMatchPlayer& keeper = *Player(false, 0);
    CMatchPlayer& ownKeeper = *Player(true, 0);
    CMatchPlayer& defender = *Player(false, 4);
    struct Case {
        const char* name;
        CMatchPlayer* pContender;
        CMatchPlayer* pReceiver;
        int32_t nMeAlong;   // his intercept point along the ball's way
        int32_t nMeMs;      // when he gets there
        bool bWins;
    } cases[] = {
        {"he gets there well before the ball reaches its man", &defender, &receiver, 1000, 300, true},
        {"the ball reaches its man long before him", &defender, &receiver, 3000, 1900, false},
        {"a goalkeeper beats an outfield man in a close contest", &keeper, &receiver, 2000, 1000, true},
        {"nobody beats the goalkeeper it was played to", &defender, &ownKeeper, 2000, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({{true, 8, 3000, 3750}});
        m_pBall->SetPossessor(nullptr);
        m_pBall->SetPosition(3000, 3750, 0, false);
        m_pBall->StartBallInfo(BALLCAUSE_PASS, &kicker);
        // Played 2000 along x in one second.
        m_pBall->PlayTo(CVector(5000, 3750, 0), 1.0f, c.pReceiver);
        c.pContender->SetInterceptPoint(CVector(3000 + c.nMeAlong, 3750, 0), c.nMeMs * 0.001f);
        EXPECT_EQ(c.pContender->Tackles().ContestBall(false), c.bWins);
        if (c.bWins) {
            EXPECT_EQ(c.pReceiver->GetBallReleaseState(), 0) << "the man it was meant for lost it";
            EXPECT_EQ(c.pContender->GetBallReleaseState(), 1) << "he plays it";
        }
    }
}

}  // namespace
