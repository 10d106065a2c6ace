/*
 * Builds the constant news table from the header's row list and answers lookups into it: by letter
 * number with a binary search, by sender with a plain index. A compile-time check keeps the table
 * sorted, which the search relies on. GetNewsSender goes through FindNewsType, so both treat an
 * unknown number alike.
 */
#include "world/news/NewsTypes.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr NEWSTYPEROW kNewsTypes[] = {
#define NEWS_TYPE_ROW(name, number, sender) {NEWS_##name, NEWSSENDER_##sender, #name},
    NEWS_TYPE_ROWS(NEWS_TYPE_ROW)
#undef NEWS_TYPE_ROW
};

// Neighbours are compared with >=, so a repeated number fails the build just as a misplaced one
// does.
constexpr bool InNumberOrder()
{
    for (size_t i = 1; i < std::size(kNewsTypes); ++i)
        if (kNewsTypes[i - 1].eType >= kNewsTypes[i].eType)
            return false;
    return true;
}
static_assert(InNumberOrder(), "the news types are listed once each, by number");

// The mail folders: the chairman, the club's staff, the bank, the
// governing body, the players, other chairmen.
constexpr NEWSSENDERROW kSenders[NEWSSENDER_COUNT] = {
    {"PendingMailChairman.fmc", 0},   {"PendingMailTrainer.fmc", 1}, {"PendingMailPhysio.fmc", 1},
    {"PendingMailAccountant.fmc", 1}, {"PendingMailScout.fmc", 1},   {"PendingMailBank.fmc", 2},
    {"PendingMailGovernBody.fmc", 3}, {"PendingMailPlayer.fmc", 4},  {"PendingMailOtherChairman.fmc", 5},
    {"PendingMailStaff.fmc", 1},
};

}  // namespace

std::span<const NEWSTYPEROW> GetNewsTypes()
{
    return kNewsTypes;
}

const NEWSTYPEROW* FindNewsType(uint16_t wType)
{
    const auto* pRow = std::lower_bound(std::begin(kNewsTypes), std::end(kNewsTypes), wType,
                                        [](const NEWSTYPEROW& row, uint16_t w) { return row.eType < w; });
    // The search stops at the first row not below wType: 5 lands on row 6, whose number differs,
    // and 300 lands on the end, so both give null.
    return pRow != std::end(kNewsTypes) && pRow->eType == wType ? pRow : nullptr;
}

int GetNewsSender(uint16_t wType)
{
    const NEWSTYPEROW* pRow = FindNewsType(wType);
    return pRow ? pRow->eSender : -1;
}

const NEWSSENDERROW* FindNewsSender(int nSender)
{
    return nSender >= 0 && nSender < NEWSSENDER_COUNT ? &kSenders[nSender] : nullptr;
}
