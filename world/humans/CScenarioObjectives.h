#pragma once
// The current human's scenario objective decided: by the board at the end
// of his season, or failed outright when he has lost his club. The outcome
// is kept until the home screen takes it to tell.
class CDatabaseHandler;

class CScenarioObjectives {
public:
    enum : int { SCENARIO_UNDECIDED = 0, SCENARIO_FAILED = 1, SCENARIO_ACHIEVED = 2 };
    // How an objective is decided.
    enum CHECK : int {
        CHECK_BOARD = 0,  // the board judges the season
        CHECK_FAIL = 1,   // a human without a club fails it
    };

    // Answers the outcome (nothing for a human without an objective) and
    // keeps a decided one.
    static int Check(CDatabaseHandler& database, CHECK nCheck);
    // The decided outcome not yet told, cleared by taking it.
    static int TakeOutcome();
    static int PeekOutcome() { return s_nOutcome; }

private:
    static int s_nOutcome;
};
