#pragma once
// Where play is: who is in possession, the focus point and zone of play for
// open play and for each restart, told to the clubs when it changes; the
// grid cells the clubs place their players by; ends, score-line codes and
// the result.
#include "match/CMatchEngine.h"

class CMatchEngineRestarts {
public:
    explicit CMatchEngineRestarts(CMatchEngine& engine) : m_Engine(engine) {}

    bool SetupEventPositions();
    static int GetZoneOfPoint(const CVector& point);
    // The grid cell of the clubs' placement table holding the point (32 none).
    int GetGridCell(const CVector& point) const;
    // Both clubs change ends.
    void SwapEnds();
    // Score-line codes of a goal and of full time: 0 level, 1 the home club
    // ahead, 2 the away club ahead.
    uint8_t GetGoalScoreCode() const;
    void SetResultCode(uint8_t byCode);

    void BuildGridCells();
    bool UpdatePossession();

private:
    CMatchEngine& m_Engine;
};
