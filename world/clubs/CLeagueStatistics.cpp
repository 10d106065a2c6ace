/*
 * Stores sum and count pairs straight in a flat byte block. Get and Set both turn level, attribute
 * and group into a byte offset through StatisticOffset, and refuse the call if it returns -1. No
 * decoded copy exists, so a change made through GetBlock is seen by the next Get.
 */
#include "world/clubs/CLeagueStatistics.h"

#include "world/people/CYouthDatabase.h"

namespace {

constexpr int kCellBytes = 8;

// 5 levels x 22 attributes x 8 groups x 8 bytes = 7040.
static_assert(CLeagueStatistics::LEVELS * PLAYER_ATTRIBUTE_COUNT * YOUTH_ROLE_GROUPS * kCellBytes ==
                  CLeagueStatistics::BLOCK_BYTES,
              "the league statistics fill the world block");

// Byte offset of a statistics cell (sum, then count, each 32 bits) in the
// block; -1 outside it.
int StatisticOffset(int nLevel, int nAttribute, int nGroup)
{
    if (nLevel < 0 || nLevel >= CLeagueStatistics::LEVELS || nAttribute < 0 || nAttribute >= PLAYER_ATTRIBUTE_COUNT ||
        nGroup < 0 || nGroup >= YOUTH_ROLE_GROUPS)
        return -1;
    // Group varies fastest, then attribute, then level. Level 1, attribute 2, group 3 gives ((1 x
    // 22 + 2) x 8 + 3) x 8 = 1560, with the count at 1564.
    return ((nLevel * PLAYER_ATTRIBUTE_COUNT + nAttribute) * YOUTH_ROLE_GROUPS + nGroup) * kCellBytes;
}

uint32_t GetU32(const uint8_t* p)
{
    // Each byte is widened before the shift, because a promoted signed int could overflow when
    // shifted by 24.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool CLeagueStatistics::Get(int nLevel, int nAttribute, int nGroup, uint32_t& dwSum, uint32_t& dwCount) const
{
    const int nOffset = StatisticOffset(nLevel, nAttribute, nGroup);
    if (nOffset < 0) {
        dwSum = dwCount = 0;
        return false;
    }
    dwSum = GetU32(m_abyBlock + nOffset);
    dwCount = GetU32(m_abyBlock + nOffset + 4);
    return true;
}

bool CLeagueStatistics::Set(int nLevel, int nAttribute, int nGroup, uint32_t dwSum, uint32_t dwCount)
{
    const int nOffset = StatisticOffset(nLevel, nAttribute, nGroup);
    if (nOffset < 0)
        return false;
    PutU32(m_abyBlock + nOffset, dwSum);
    PutU32(m_abyBlock + nOffset + 4, dwCount);
    return true;
}
