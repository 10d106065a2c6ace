#pragma once
// A country's listed events counted by key (type and data identifier), with
// the node of the only one of a key when it is known. The slots lie in one
// array searched from the key's hash onwards: a look-up reads a line or two
// and a new key asks the heap for nothing until the table grows, where a
// node per key would be asked for and freed tens of thousands of times a
// season.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/CXList.h"

class CEventKeyTable {
public:
    struct Entry {
        uint64_t qwKey = 0;
        // 0 marks an empty slot: a key whose last event goes is removed.
        int nCount = 0;
        LPXLISTNODE pOnly = nullptr;
    };

    // The key's entry, or null when no listed event has it.
    Entry* Find(uint64_t qwKey);
    // The key's entry with one more event counted, made when it had none.
    // The entry stays where it is until the next Add or Remove.
    Entry& Add(uint64_t qwKey);
    // Takes an entry that Find or Add gave out of the table.
    void Remove(Entry* pEntry);
    void Clear();
    size_t GetCount() const { return m_nUsed; }

private:
    size_t HomeOf(uint64_t qwKey) const;
    void Grow();

    std::vector<Entry> m_slots;
    size_t m_nUsed = 0;
};
