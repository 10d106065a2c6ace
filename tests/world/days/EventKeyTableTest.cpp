// The count of a country's listed events by key, held in one array of slots.
#include "world/root/CEventKeyTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

uint64_t Key(uint8_t byType, uint32_t dwDataID) { return static_cast<uint64_t>(byType) << 32 | dwDataID; }

// Every key of the model is found with its count, and no other.
void ExpectSameAs(CEventKeyTable& table, const std::map<uint64_t, int>& model, const char* pszStep)
{
    ASSERT_EQ(table.GetCount(), model.size()) << pszStep;
    for (const auto& [qwKey, nCount] : model) {
        const CEventKeyTable::Entry* pEntry = table.Find(qwKey);
        ASSERT_NE(pEntry, nullptr) << pszStep << ": key " << qwKey;
        EXPECT_EQ(pEntry->nCount, nCount) << pszStep << ": key " << qwKey;
    }
}

}  // namespace

TEST(EventKeyTable, CountsAndForgetsKeysAsEventsComeAndGo)
{
    CEventKeyTable table;
    EXPECT_EQ(table.Find(Key(27, 5)), nullptr);
    CEventKeyTable::Entry& first = table.Add(Key(27, 5));
    EXPECT_EQ(first.nCount, 1);
    first.pOnly = reinterpret_cast<LPXLISTNODE>(&first);
    EXPECT_EQ(table.Add(Key(27, 5)).nCount, 2);
    // Same identifier, another type: another key.
    EXPECT_EQ(table.Add(Key(28, 5)).nCount, 1);
    EXPECT_EQ(table.Find(Key(27, 5))->nCount, 2);
    table.Remove(table.Find(Key(28, 5)));
    EXPECT_EQ(table.Find(Key(28, 5)), nullptr);
    EXPECT_EQ(table.GetCount(), 1u);
    table.Clear();
    EXPECT_EQ(table.Find(Key(27, 5)), nullptr);
    EXPECT_EQ(table.GetCount(), 0u);
}

// Keys added and removed in a season's numbers, many of them sharing runs of
// slots: a removal that left a hole a later key's search stops at would lose
// that key, and a growth that dropped one would too.
TEST(EventKeyTable, AgreesWithAMapThroughGrowthAndRemovals)
{
    CEventKeyTable table;
    std::map<uint64_t, int> model;
    std::mt19937 draws(7);
    for (int nStep = 0; nStep < 60000; ++nStep) {
        // Few types and a narrow band of identifiers, so keys repeat.
        const uint64_t qwKey = Key(static_cast<uint8_t>(draws() % 6 + 25), draws() % 3000);
        const bool bAdd = draws() % 100 < (nStep < 30000 ? 60 : 40);
        if (bAdd) {
            EXPECT_EQ(table.Add(qwKey).nCount, ++model[qwKey]);
        }
        else if (auto it = model.find(qwKey); it != model.end()) {
            CEventKeyTable::Entry* pEntry = table.Find(qwKey);
            ASSERT_NE(pEntry, nullptr);
            if (--it->second == 0) {
                table.Remove(pEntry);
                model.erase(it);
            }
            else
                --pEntry->nCount;
        }
        else
            EXPECT_EQ(table.Find(qwKey), nullptr);
        if (nStep % 5000 == 0)
            ExpectSameAs(table, model, "during");
    }
    ExpectSameAs(table, model, "after");
}
