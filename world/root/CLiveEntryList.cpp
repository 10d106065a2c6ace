/*
 * Indices above the last one go straight on the ordered list; lower ones wait aside until JoinLate
 * sorts and merges them.
 */
#include "world/root/CLiveEntryList.h"

void CLiveEntryList::Note(int nIndex)
{
    if (nIndex < 0)
        return;
    const auto nAt = static_cast<size_t>(nIndex);
    // Growing by at least half spares a resize at each rising index: with 100 flags held, index
    // 100 makes room for 150.
    if (nAt >= m_listed.size())
        m_listed.resize(std::max(nAt + 1, m_listed.size() + m_listed.size() / 2), false);
    if (m_listed[nAt])
        return;
    m_listed[nAt] = true;
    // New identifiers come in rising order: nearly every index goes on the end.
    if (m_indices.empty() || nIndex > m_indices.back())
        m_indices.push_back(nIndex);
    else
        m_late.push_back(nIndex);
}

void CLiveEntryList::Clear()
{
    m_indices.clear();
    m_late.clear();
    m_listed.clear();
}

void CLiveEntryList::JoinLate()
{
    std::sort(m_late.begin(), m_late.end());
    const auto nMiddle = static_cast<std::ptrdiff_t>(m_indices.size());
    m_indices.insert(m_indices.end(), m_late.begin(), m_late.end());
    std::inplace_merge(m_indices.begin(), m_indices.begin() + nMiddle, m_indices.end());
    m_late.clear();
}
