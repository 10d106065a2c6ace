#pragma once
// The footballer's moods acting before his ordinary decision: frustration
// at a miss, the celebration of his club's goal (the scorer dances off,
// team-mates gather round him, the bench claps) and arguing with whoever
// provoked him.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerReactions {
public:
    explicit CMatchPlayerReactions(CMatchPlayer& player) : m_Player(player) {}

    // Reactions: a player without the ball shows
    // his frustration at a miss, celebrates his club's goal with his
    // team-mates (the bench claps) and argues with whoever provoked him;
    // true when he reacted and decides nothing else.
    bool MakeReactionDecision();
    // How long his celebration of a goal lasts, from his morale.
    static uint32_t GetCelebrationTime(int32_t nMorale);
    // Where a team-mate gathers round the scorer or an arguer, by squad
    // position 0-10.
    static CVector GetGatheringOffset(int nSquadPosition);
    bool StartArguing(CMatchPerson& other);
    void RequestCelebrationMove(bool bScorer);

private:
    CMatchPlayer& m_Player;
};
