// The scenario objective decided and kept until it is told: a human
// without an objective decides nothing, a failed one is kept for one taking.
#include "HumanWorld.h"

#include "world/humans/CScenarioObjectives.h"

using namespace humans_test;

namespace {

TEST_F(HumanWorld, AScenarioObjectiveIsDecidedOnlyWhenOneIsSet)
{
    CScenarioObjectives::TakeOutcome();
    ASSERT_EQ(H().GetCurrentSaveGame(), m_pHuman);
    EXPECT_EQ(CScenarioObjectives::Check(H(), CScenarioObjectives::CHECK_FAIL), CScenarioObjectives::SCENARIO_UNDECIDED)
        << "no objective is set";
    EXPECT_EQ(CScenarioObjectives::PeekOutcome(), CScenarioObjectives::SCENARIO_UNDECIDED);

    m_pHuman->SetBoardObjective(0, 5);
    EXPECT_EQ(CScenarioObjectives::Check(H(), CScenarioObjectives::CHECK_FAIL), CScenarioObjectives::SCENARIO_FAILED);
    EXPECT_EQ(CScenarioObjectives::PeekOutcome(), CScenarioObjectives::SCENARIO_FAILED) << "looking leaves it";
    EXPECT_EQ(CScenarioObjectives::TakeOutcome(), CScenarioObjectives::SCENARIO_FAILED);
    EXPECT_EQ(CScenarioObjectives::TakeOutcome(), CScenarioObjectives::SCENARIO_UNDECIDED) << "told once";
}

}  // namespace
