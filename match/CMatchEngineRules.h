#pragma once
// The engine's rule checks: offside at a kick, the ball over a goal line or
// a touchline, fouls in tackles, the goalkeeper's six seconds and handball.
#include "match/CMatchEngine.h"

class CMatchEngineRules {
public:
    explicit CMatchEngineRules(CMatchEngine& engine) : m_Engine(engine) {}

    // The club playing towards x = 10000, and the other one.
    CMatchClub* GetClubAttackingHighEnd() const;
    CMatchClub* GetClubAttackingLowEnd() const;

    // The rules: each check that finds something to judge hands one cause
    // record to the referee, who lets his assistants judge it too. They say
    // what happened and how likely it is an offence; the officials decide
    // whether it is seen and given. Kicks ask for the offside check and
    // touches for the handball check, tackles report themselves, the ball
    // runs the line checks and the tick the six-second rule.
    void CheckOffside(CMatchPlayer* pKicker);
    // Every tick of open play: a team-mate who stood offside when the ball
    // was last kicked and is the next to play it is caught now.
    void CheckOffsideInvolvement();
    void CheckBallOffPitchEnd();
    void CheckBallOffPitchSide();
    // A throw-in whose ball is out without ever having come onto the pitch
    // is taken again by the same side from the same place; false for any
    // other ball out.
    bool RetakeThrowInNeverIn();
    // True while the referee's verdict on a goal or a ball out stands.
    bool IsLineDecisionPending() const;
    // True from a call (a flag, a foul given) to its whistle: play goes
    // on for a moment, but nothing of it counts or is told as live.
    bool IsPlayCalledDead() const;
    void ReportTackle(CMatchPlayer* pTackler, CMatchPlayer* pFouled, int32_t nSeverity);
    void ReportAggressivePlay(CMatchPlayer* pOffender, const CVector& position, int32_t nSeverity);
    void CheckSixSecondRule();
    void CheckHandball(CMatchPlayer* pPlayer);
    // The officials' verdict on a record told to the match screen: the call
    // (0 correct, 1 a real offence missed, 2 given though not real), and
    // for a goal scored after play was already stopped, that it stands not.
    void AnnounceRestart(const MatchCauseRecord& record, uint8_t byCallQuality, bool bGoalNotGiven);
    // The restart the referee follows (0 none) and the player who took it;
    // the referee writes them.
    void SetFollowedRestart(uint8_t byEvent, CMatchPlayer* pTaker);
    // The referee as the judging official; null when the match has none.
    CMatchAssistantReferee* GetJudgingOfficial() const;
    void HandToReferee(const MatchCauseRecord& record) const;
    void ReportOffsideIfWatched(CMatchPlayer* pPlayer);

private:
    CMatchEngine& m_Engine;
};
