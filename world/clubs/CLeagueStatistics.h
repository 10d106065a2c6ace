#pragma once
// The league statistics that shape generated youths: per level 0-4,
// attribute 0-21 and role group 0-7 a sum and a count, kept as the world
// file's block of 7040 bytes (each cell two little-endian 32-bit values).
#include <cstdint>

class CLeagueStatistics {
public:
    static constexpr int LEVELS = 5;
    static constexpr int BLOCK_BYTES = 7040;

    // False (sum and count 0) for a cell outside the block.
    bool Get(int nLevel, int nAttribute, int nGroup, uint32_t& dwSum, uint32_t& dwCount) const;
    // False for a cell outside the block, which is left as it was.
    bool Set(int nLevel, int nAttribute, int nGroup, uint32_t dwSum, uint32_t dwCount);

    // The block as the world file holds it.
    uint8_t* GetBlock() { return m_abyBlock; }
    const uint8_t* GetBlock() const { return m_abyBlock; }

private:
    uint8_t m_abyBlock[BLOCK_BYTES] = {};
};
