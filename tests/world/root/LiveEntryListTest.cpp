// The list of identifier-table entries that may hold someone in memory.
#include "world/root/CLiveEntryList.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Walks the list, dropping the indices of dead, and answers the order seen.
std::vector<int> WalkDropping(CLiveEntryList& list, const std::set<int>& dead = {})
{
    std::vector<int> seen;
    list.Walk([&](int nIndex) {
        seen.push_back(nIndex);
        return dead.count(nIndex) == 0;
    });
    return seen;
}

struct ListCase {
    const char* pszName;
    std::vector<int> noted;       // before the first walk
    std::set<int> dead;           // dropped by the first walk
    std::vector<int> notedAfter;  // between the walks
    std::vector<int> first;       // order of the first walk
    std::vector<int> second;      // order of the second walk
};

TEST(LiveEntryList, WalksEveryNotedIndexOnceInIncreasingOrder)
{
    const ListCase cases[] = {
        {"rising", {0, 3, 7}, {}, {}, {0, 3, 7}, {0, 3, 7}},
        {"noted twice", {4, 4, 2, 4, 2}, {}, {2}, {2, 4}, {2, 4}},
        {"below the last", {5, 9, 1, 7, 0}, {}, {}, {0, 1, 5, 7, 9}, {0, 1, 5, 7, 9}},
        {"dropped stay out", {1, 2, 3, 4}, {2, 4}, {}, {1, 2, 3, 4}, {1, 3}},
        {"dropped come back", {1, 2, 3, 4}, {2, 4}, {4, 2, 6}, {1, 2, 3, 4}, {1, 2, 3, 4, 6}},
        {"revived below and new above", {10, 20}, {10, 20}, {30, 10, 5}, {10, 20}, {5, 10, 30}},
        {"negative ignored", {-1, 3}, {}, {-5}, {3}, {3}},
    };
    for (const ListCase& c : cases) {
        CLiveEntryList list;
        for (int n : c.noted)
            list.Note(n);
        EXPECT_EQ(WalkDropping(list, c.dead), c.first) << c.pszName;
        for (int n : c.notedAfter)
            list.Note(n);
        EXPECT_EQ(WalkDropping(list), c.second) << c.pszName;
        EXPECT_EQ(list.GetCount(), c.second.size()) << c.pszName;
    }
}

TEST(LiveEntryList, ClearForgetsEveryIndex)
{
    CLiveEntryList list;
    for (int n : {8, 2, 5})
        list.Note(n);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_TRUE(WalkDropping(list).empty());
    // An index of before the clear is noted again as new.
    list.Note(5);
    EXPECT_EQ(WalkDropping(list), std::vector<int>{5});
}

}  // namespace
