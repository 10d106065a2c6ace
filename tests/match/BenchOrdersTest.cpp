// The human manager's bench during a match, as his tactics board orders it:
// substitutes warmed up or seated, the changes he marks made at the next
// stoppage within the competition's allowance, and an outfield player who
// goes in goal dressed as the keeper.
#include "RestartsFixture.h"
#include "platform/Random.h"
#include "world/humans/CSaveGame.h"
#include "match/actors/CMatchPlayerCondition.h"

namespace {

constexpr uint8_t kSubstitutionIncident = 6;

class BoardGrid : public CMatchBenchGrid {
public:
    SUBSTITUTIONCELL* GetGridCell(int nSide, int nIndex) override
    {
        const bool bInside = nSide >= 0 && nSide < kSides && nIndex >= 0 && nIndex < kSubstitutes;
        return bInside ? &cells[nSide][nIndex] : nullptr;
    }
    void ResetGrid() override
    {
        for (auto& side : cells)
            for (SUBSTITUTIONCELL& cell : side)
                cell = SUBSTITUTIONCELL{};
    }
    SUBSTITUTIONCELL cells[kSides][kSubstitutes];
};

class BenchOrders : public RestartsFixture {
protected:
    static void SetUpTestSuite()
    {
        RestartsFixture::SetUpTestSuite();
        if (!s_pWorld)
            return;
        // The home club of the fixture's matches is the human's.
        plat::srand(1999);
        CSaveGame* pHuman = CSaveGame::CreateNewHuman(*s_pWorld, 0, "Ada Lovell", 7, 1);
        if (pHuman)
            pHuman->TakeOverClub(s_pWorld->GetClubFromID(1));
        s_pWorld->SetUpNewGameRecords();
    }
    void SetUp() override { m_Engine.SetBenchGrid(&m_Grid); }

    bool StartAllowing(uint8_t bySubstitutions)
    {
        m_Engine.EndGame();
        m_Recorder = MatchRecorder();
        if (!Start(0, 5, false, bySubstitutions) || !m_pHome->GetSaveGame())
            return false;
        m_pReferee->OnRestartTaken();  // play is on
        return true;
    }
    // The ball goes out for a throw-in: a stoppage.
    void Stoppage()
    {
        Award(m_pHome, CAUSE_BALL_OFF_SIDE, CVector(5000, -100, 0));
        m_pReferee->CheckEventState();
    }
    // Substitute k of the board is the player with bench number 11 + k.
    CMatchPlayer* Substitute(int k) const { return m_pHome->GetPlayer(CMatchClub::kStarters + k, false); }

    BoardGrid m_Grid;
};

TEST_F(BenchOrders, TheBoardsChangesAreMadeAtTheNextStoppageWithinTheAllowance)
{
    for (uint8_t byAllowed : {2, 3, 5}) {
        SCOPED_TRACE("allowed " + std::to_string(byAllowed));
        m_Grid.cells[0][0].byReplaced = 4;  // left from the match before
        ASSERT_TRUE(StartAllowing(byAllowed));
        EXPECT_EQ(m_Grid.cells[0][0].byReplaced, SUBSTITUTIONCELL::kNobody) << "a new match starts an empty board";
        // Every substitute named is marked for a starter.
        std::vector<CMatchPlayer*> subs, starters;
        for (int k = 0; k < 5; ++k) {
            subs.push_back(Substitute(k));
            starters.push_back(m_pHome->GetPlayer(k + 1, true));
            ASSERT_NE(subs.back(), nullptr);
            ASSERT_NE(starters.back(), nullptr);
            m_Grid.cells[0][k].byReplaced = uint8_t(k + 1);
        }
        m_Engine.ApplyTeamOrders();  // leaving the board
        EXPECT_EQ(m_pReferee->GetSubstitutionState(), 1u);
        EXPECT_EQ(m_pHome->GetSubstitutions(), 0) << "nothing changes while play runs";
        Stoppage();
        EXPECT_EQ(m_pHome->GetSubstitutions(), byAllowed);
        EXPECT_EQ(m_Recorder.CountIncidents(kSubstitutionIncident), byAllowed);
        // The incident names the player coming on, then the one going off.
        ASSERT_FALSE(m_Recorder.incidents.empty());
        EXPECT_EQ(m_Recorder.incidents[0].pPerson, subs[0]);
        EXPECT_EQ(m_Recorder.incidents[0].pSecondPerson, starters[0]);
        for (int k = 0; k < 5; ++k) {
            const bool bMade = k < byAllowed;
            EXPECT_EQ(subs[k]->TookPart(), bMade) << k;
            EXPECT_EQ(m_Grid.cells[0][k].byDone, bMade ? 1 : 0) << k;
            EXPECT_EQ(starters[k]->GetSpecialRole() == ROLE_BENCH, bMade) << k;
            if (bMade) {
                EXPECT_EQ(subs[k]->GetSquadPosition(), k + 1) << "he plays the number he came on for";
                EXPECT_FALSE(subs[k]->WearsGoalkeeperKit()) << k;
            } else {
                EXPECT_EQ(m_Grid.cells[0][k].byReplaced, SUBSTITUTIONCELL::kNobody) << "refused: back on the bench";
            }
        }
        // A later stoppage makes no further change, nor does a done cell
        // asked again.
        m_Engine.ApplyTeamOrders();
        m_pReferee->OnRestartTaken();
        Stoppage();
        EXPECT_EQ(m_pHome->GetSubstitutions(), byAllowed);
    }
}

TEST_F(BenchOrders, ASubstituteInTheStripWarmsUpAndComesOnTheReadierForIt)
{
    ASSERT_TRUE(StartAllowing(3));
    CMatchPlayer* pSub = Substitute(1);
    ASSERT_NE(pSub, nullptr);
    const CVector seat = pSub->GetBasePosition();
    m_Grid.cells[0][1].byStrip = 1;
    m_Engine.ApplyTeamOrders();
    EXPECT_EQ(pSub->GetDecision(), DECISION_SUBSTITUTE_WARMUP);
    // He heads for a spot behind the touch-line, off his seat.
    EXPECT_NE(pSub->GetBasePosition(), seat);
    EXPECT_GE(pSub->GetBasePosition().y, -500);
    EXPECT_LT(pSub->GetBasePosition().y, -300);
    EXPECT_EQ(Substitute(0)->GetDecision(), DECISION_SUBSTITUTE_BENCH) << "the others stay seated";
    // Four minutes of warming up, the board's orders told again meanwhile:
    // his warm-up goes on from when it began.
    constexpr uint32_t kFourMinutes = 4 * 60000;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (m_Engine.GetEngineClock() % 30000 < MATCH_TICK_MS)
                m_Engine.ApplyTeamOrders();
            return pSub->Condition().GetWarmUpTime() >= kFourMinutes;
        },
        int(kFourMinutes / MATCH_TICK_MS) + 100));
    EXPECT_LT(pSub->Condition().GetWarmUpTime(), kFourMinutes + 1000);
    const uint8_t byProneness = pSub->GetRating(RATING_INJURY_PRONENESS);
    m_Grid.cells[0][1].byReplaced = 6;
    m_Engine.ApplyTeamOrders();
    m_pReferee->OnRestartTaken();
    Stoppage();
    ASSERT_TRUE(pSub->TookPart());
    EXPECT_EQ(pSub->GetRating(RATING_INJURY_PRONENESS), uint8_t(byProneness + 14)) << "two whole steps warmed up";
    EXPECT_EQ(pSub->GetDecision(), DECISION_POSITION_BASE);

    // One sent back to the bench sits down at his seat again.
    CMatchPlayer* pOther = Substitute(2);
    const CVector otherSeat = pOther->GetBasePosition();
    m_Grid.cells[0][2].byStrip = 1;
    m_Engine.ApplyTeamOrders();
    EXPECT_EQ(pOther->GetDecision(), DECISION_SUBSTITUTE_WARMUP);
    m_Grid.cells[0][2].byStrip = 0;
    m_Engine.ApplyTeamOrders();
    EXPECT_EQ(pOther->GetDecision(), DECISION_SUBSTITUTE_BENCH);
    EXPECT_EQ(pOther->GetBasePosition(), otherSeat);
}

TEST_F(BenchOrders, AnOutfieldPlayerGoingInGoalWearsTheKeepersKit)
{
    ASSERT_TRUE(StartAllowing(3));
    CMatchPlayer* pKeeper = m_pHome->GetPlayer(0, true);
    ASSERT_NE(pKeeper, nullptr);
    EXPECT_TRUE(pKeeper->WearsGoalkeeperKit());
    // The first substitute who is not a goalkeeper replaces him.
    int k = 0;
    while (k < 5 && Substitute(k)->WearsGoalkeeperKit())
        ++k;
    ASSERT_LT(k, 5) << "an outfield player on the bench";
    CMatchPlayer* pSub = Substitute(k);
    m_Grid.cells[0][k].byReplaced = 0;
    m_Engine.ApplyTeamOrders();
    Stoppage();
    ASSERT_EQ(m_pHome->GetSlot(0), pSub);
    EXPECT_TRUE(pSub->WearsGoalkeeperKit());
    EXPECT_EQ(pSub->GetColour(), m_pHome->GetGoalkeeperColour());
    EXPECT_EQ(pSub->GetSquadPosition(), 0);
}

}  // namespace
