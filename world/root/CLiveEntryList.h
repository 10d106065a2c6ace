#pragma once
// The indices of an identifier table that may hold someone in memory, in
// increasing order. A table keeps the entries of the retired and the
// released for good; a walk over these indices costs what the living do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CLiveEntryList {
public:
    // The entry at nIndex has taken someone: the next walk visits it. An
    // index already listed is not listed twice.
    void Note(int nIndex);
    // Forgets every index (the table was emptied).
    void Clear();
    // Calls bKeep = keep(nIndex) for every listed index in increasing order;
    // an index answered false leaves the list until it is noted again.
    template <class KeepFn>
    void Walk(KeepFn&& keep);
    size_t GetCount() const { return m_indices.size() + m_late.size(); }

private:
    // Merges the indices noted below the last one into the order.
    void JoinLate();

    std::vector<int32_t> m_indices;  // increasing
    std::vector<int32_t> m_late;     // noted below m_indices.back(), unsorted
    std::vector<bool> m_listed;      // by index: in m_indices or m_late
};

template <class KeepFn>
void CLiveEntryList::Walk(KeepFn&& keep)
{
    if (!m_late.empty())
        JoinLate();
    // Nothing is moved up to the first index dropped.
    auto it = m_indices.begin();
    const auto end = m_indices.end();
    while (it != end && keep(static_cast<int>(*it)))
        ++it;
    if (it == end)
        return;
    m_listed[static_cast<size_t>(*it)] = false;
    auto kept = it;
    for (++it; it != end; ++it) {
        if (keep(static_cast<int>(*it)))
            *kept++ = *it;
        else
            m_listed[static_cast<size_t>(*it)] = false;
    }
    m_indices.erase(kept, end);
}
