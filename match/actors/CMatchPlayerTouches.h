#pragma once
// The footballer's ball-touch records: the passes and shots the ball hands
// him and the tackles he makes, the counters his club and his match rating
// read, and the good and bad moments each one gives his morale.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerTouches {
public:
    explicit CMatchPlayerTouches(CMatchPlayer& player) : m_Player(player) {}

    // The kick safety above which a kick of this aim is taken, by the zone
    // he stands in and the pressure on the ball (101 for no kick at all);
    // pressure does not hurry a shot from beyond the penalty area.
    int GetKickTriggerRating(uint8_t byAim, uint8_t byPressure) const;

    // Ball-touch records and the match rating.
    // The ball hands him each pass (cross, long ball) and shot it closed;
    // his counters, his club's and his morale follow; a credit taken back
    // (a pass turned into a goal's assist) undoes the counts but not the
    // mood. The tackle records come from his own tackles.
    void AddBallInfo(BALLTOUCHRECORD& touch);
    void RemoveBallInfo(BALLTOUCHRECORD& touch);
    void AddTackleInfo(const TACKLERECORD& record);
    // 40..100 from his touches, goals and cards weighed for his position
    // with his rating for it; 0 when he took no part. Draws at random.
    uint8_t GetMatchRating() const;
    // The rating of the match kept for the record the end of the match
    // writes; returns it.
    uint8_t StoreMatchResult();

private:
    CMatchPlayer& m_Player;
};
