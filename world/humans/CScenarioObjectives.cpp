/*
 * Turns the current human's objective into a decided or undecided outcome and holds a decided one
 * in a single static value, shared by all callers.
 */
#include "world/humans/CScenarioObjectives.h"

#include "common/DebugLog.h"
#include "world/humans/CSaveGame.h"
#include "world/root/CDatabaseHandler.h"

int CScenarioObjectives::s_nOutcome = CScenarioObjectives::SCENARIO_UNDECIDED;

int CScenarioObjectives::Check(CDatabaseHandler& database, CHECK nCheck)
{
    CSaveGame* pHuman = database.GetCurrentSaveGame();
    if (!pHuman || pHuman->GetObjectiveType() == BOARD_OBJECTIVE_NONE)
        return SCENARIO_UNDECIDED;
    int nOutcome = SCENARIO_UNDECIDED;
    if (nCheck == CHECK_BOARD) {
        // The board's answer: met, failed or not yet decided.
        constexpr int kBoardMet = 1;
        constexpr int kBoardFailed = 0;
        const int nResult = pHuman->CheckBoardObjective();
        nOutcome = nResult == kBoardMet      ? SCENARIO_ACHIEVED
                   : nResult == kBoardFailed ? SCENARIO_FAILED
                                             : SCENARIO_UNDECIDED;
    } else {
        nOutcome = SCENARIO_FAILED;
    }
    // An undecided answer leaves s_nOutcome alone, so an earlier decision survives until
    // TakeOutcome; a newer decision overwrites it.
    if (nOutcome != SCENARIO_UNDECIDED) {
        DebugLog(2, "[CScenarioObjectives::Check] Objective %d %s", pHuman->GetObjectiveType(),
                 nOutcome == SCENARIO_ACHIEVED ? "achieved" : "failed");
        s_nOutcome = nOutcome;
    }
    return nOutcome;
}

int CScenarioObjectives::TakeOutcome()
{
    // Copied before the reset, so a second call without a new decision returns SCENARIO_UNDECIDED.
    const int nOutcome = s_nOutcome;
    s_nOutcome = SCENARIO_UNDECIDED;
    return nOutcome;
}
