#pragma once
// The manager's orders for his bench during a match, as the tactics board
// keeps them: per side (0 home, 1 away) one cell for each substitute named.
// The club reads a cell's strip to seat a substitute or warm him up; the
// referee reads the starter he is to replace and marks the change done. The
// board lives above the match, so the engine reaches it only through this.
#include <cstdint>

// A substitute's cell: the strip below the pitch his marker was dropped in
// (0 the bench, 1 warming up), whether his change has been made, and the
// line-up number (0-10) of the starter he replaces, or kNobody.
struct SUBSTITUTIONCELL {
    static constexpr uint8_t kNobody = 255;
    uint8_t byStrip = 0;
    uint8_t byDone = 0;
    uint8_t byReplaced = kNobody;
};

class CMatchBenchGrid {
public:
    static constexpr int kSides = 2;
    static constexpr int kSubstitutes = 7;
    virtual ~CMatchBenchGrid() = default;
    // Null for a side or a substitute outside the grid.
    virtual SUBSTITUTIONCELL* GetGridCell(int nSide, int nIndex) = 0;
    // Every cell empty and every substitute back on the bench.
    virtual void ResetGrid() = 0;
};
