#include "world/root/CEventKeyTable.h"

namespace {

// A country's first keys; the table doubles whenever more than half its
// slots would be in use, so that the runs a search reads stay short.
constexpr size_t kFirstSlots = 64;

}  // namespace

size_t CEventKeyTable::HomeOf(uint64_t qwKey) const
{
    // The type sits above the identifier: a multiplication spreads both over
    // the high bits, which pick the slot.
    const uint64_t qwHash = qwKey * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(qwHash >> 32) & (m_slots.size() - 1);
}

CEventKeyTable::Entry* CEventKeyTable::Find(uint64_t qwKey)
{
    if (m_nUsed == 0)
        return nullptr;
    const size_t nMask = m_slots.size() - 1;
    for (size_t i = HomeOf(qwKey);; i = (i + 1) & nMask) {
        Entry& slot = m_slots[i];
        if (slot.nCount == 0)
            return nullptr;
        if (slot.qwKey == qwKey)
            return &slot;
    }
}

CEventKeyTable::Entry& CEventKeyTable::Add(uint64_t qwKey)
{
    if (Entry* pEntry = Find(qwKey)) {
        ++pEntry->nCount;
        return *pEntry;
    }
    if (2 * (m_nUsed + 1) > m_slots.size())
        Grow();
    const size_t nMask = m_slots.size() - 1;
    size_t i = HomeOf(qwKey);
    while (m_slots[i].nCount != 0)
        i = (i + 1) & nMask;
    m_slots[i] = Entry{qwKey, 1, nullptr};
    ++m_nUsed;
    return m_slots[i];
}

void CEventKeyTable::Remove(Entry* pEntry)
{
    if (!pEntry || pEntry->nCount == 0)
        return;
    // The entries after the hole that could not sit in their own slot move
    // back into it, so that no search stops early at the hole.
    const size_t nMask = m_slots.size() - 1;
    size_t nHole = static_cast<size_t>(pEntry - m_slots.data());
    for (size_t i = (nHole + 1) & nMask; m_slots[i].nCount != 0; i = (i + 1) & nMask) {
        const size_t nHome = HomeOf(m_slots[i].qwKey);
        // Whether the hole lies on the way from its home slot to its slot.
        if (((i - nHome) & nMask) >= ((i - nHole) & nMask)) {
            m_slots[nHole] = m_slots[i];
            nHole = i;
        }
    }
    m_slots[nHole] = Entry{};
    --m_nUsed;
}

void CEventKeyTable::Clear()
{
    m_slots.assign(m_slots.size(), Entry{});
    m_nUsed = 0;
}

void CEventKeyTable::Grow()
{
    std::vector<Entry> old(m_slots.empty() ? kFirstSlots : 2 * m_slots.size());
    old.swap(m_slots);
    const size_t nMask = m_slots.size() - 1;
    for (const Entry& entry : old)
        if (entry.nCount != 0) {
            size_t i = HomeOf(entry.qwKey);
            while (m_slots[i].nCount != 0)
                i = (i + 1) & nMask;
            m_slots[i] = entry;
        }
}
