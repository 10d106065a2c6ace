/*
 * Reads the table text file of a language into sets of string pointers and looks them up by set
 * and item. Each way of loading frees the old contents and ends in Read, which checks sizes and
 * offsets before it fills m_Sets. The pointers lead into m_Strings, or into m_pFallback for texts
 * taken over by AdoptGaps, so they last until Free. Install makes one object answer the free
 * functions and the shared handler; Free withdraws it, so a reloaded table must be installed
 * again.
 */
#include "shell/CTableText.h"

#include "common/DebugLog.h"
#include "common/ShellServices.h"

#include <algorithm>

namespace {
constexpr const char* kTableTextPath = "TableTextScript\\%s\\TableTextScript.ttc";
constexpr int kPlanNameSet = 114;
constexpr int kPlanNameItem = 24;
const CTableText* g_pInstalled = nullptr;
}  // namespace

bool CTableText::Load(const char* pszLanguage)
{
    Free();
    return ReadTextScript(kTableTextPath, pszLanguage, "CTableText::Load", [this](FILE* f) { return Read(f); });
}

bool CTableText::LoadFile(const char* pszPath)
{
    Free();
    return ReadTextScript(pszPath, nullptr, "CTableText::Load", [this](FILE* f) { return Read(f); });
}

bool CTableText::LoadStream(FILE* pFile)
{
    Free();
    return Read(pFile);
}

bool CTableText::Read(FILE* pFile)
{
    CBinaryReader reader(pFile);
    uint32_t dwUnused = 0;
    uint32_t dwSetCount = 0;
    uint32_t dwStringSize = 0;
    uint32_t dwItemSize = 0;
    uint32_t dwSetSize = 0;
    // The first number is read only to step past it. The sizes are in bytes.
    reader.ReadU32(dwUnused);
    reader.ReadU32(dwSetCount);
    reader.ReadU32(dwStringSize);
    reader.ReadU32(dwItemSize);
    reader.ReadU32(dwSetSize);
    if (reader.Failed() || dwSetCount != kSetCount) {
        DebugLog(1, "[CTableText::Load] The table text set count is %u, not %d", dwSetCount, kSetCount);
        return false;
    }
    // Each entry takes 4 bytes, so a dwItemSize of 40 means 10 items. The checks come before the
    // vectors are sized by numbers from the file.
    if (dwSetSize != kSetCount * 4 || dwItemSize == 0 || dwItemSize % 4 != 0 || !reader.CheckCount(dwItemSize / 4, 4))
        return false;
    std::vector<uint32_t> setStarts(kSetCount);
    std::vector<uint32_t> items(dwItemSize / 4);
    for (uint32_t& dwStart : setStarts)
        reader.ReadU32(dwStart);
    for (uint32_t& dwItem : items)
        reader.ReadU32(dwItem);
    if (reader.Failed() || !m_Strings.Read(reader, dwStringSize) || reader.Remaining() != 0) {
        Free();
        return false;
    }
    for (uint32_t dwItem : items)
        if (!m_Strings.IsValidOffset(dwItem)) {
            Free();
            return false;
        }
    // A set runs from its start to the next set's start (or the table's end)
    // and closes with a null item, which bounds every look-up.
    std::vector<uint32_t> sortedStarts;
    for (uint32_t dwStart : setStarts) {
        if (dwStart % 4 != 0 || dwStart / 4 >= items.size()) {
            Free();
            return false;
        }
        sortedStarts.push_back(dwStart / 4);
    }
    std::sort(sortedStarts.begin(), sortedStarts.end());
    m_Sets.resize(kSetCount);
    for (int nSet = 0; nSet < kSetCount; ++nSet) {
        const uint32_t dwFirst = setStarts[nSet] / 4;
        // Starts need not rise in set order, hence the sorted copy. upper_bound skips equal
        // starts, so with starts 0, 5 and 5 in a table of 9 items, the first set holds items 0 to
        // 4 and both others 5 to 8.
        const auto next = std::upper_bound(sortedStarts.begin(), sortedStarts.end(), dwFirst);
        const uint32_t dwEnd = next == sortedStarts.end() ? static_cast<uint32_t>(items.size()) : *next;
        if (items[dwEnd - 1] != 0) {
            Free();
            return false;
        }
        for (uint32_t i = dwFirst; i < dwEnd; ++i)
            m_Sets[nSet].push_back(m_Strings.At(items[i]));
    }
    return true;
}

void CTableText::Free()
{
    // Only the installed table removes the handler, which holds this object's address; freeing
    // another leaves it in place.
    if (g_pInstalled == this) {
        g_pInstalled = nullptr;
        SetTableTextHandler(nullptr);
    }
    m_Sets.clear();
    m_Strings.Free();
    m_pFallback.reset();
}

int CTableText::AdoptGaps(std::unique_ptr<CTableText> pEnglish)
{
    int nTaken = 0;
    for (size_t nSet = 0; pEnglish && nSet < m_Sets.size() && nSet < pEnglish->m_Sets.size(); ++nSet) {
        std::vector<const char*>& items = m_Sets[nSet];
        const std::vector<const char*>& english = pEnglish->m_Sets[nSet];
        // Both end with their null item, which stays last.
        if (english.size() > items.size())
            items.resize(english.size(), nullptr);
        // Stopping one short leaves out the closing item. With A, gap, end here and a, b, c, end
        // in English, the set becomes A, b, c, end and 2 are taken.
        for (size_t i = 0; i + 1 < english.size(); ++i)
            if (!items[i] && english[i]) {
                items[i] = english[i];
                ++nTaken;
            }
    }
    // The texts are not copied, so the English table must live on as long as this one points into
    // it.
    if (nTaken > 0)
        m_pFallback = std::move(pEnglish);
    return nTaken;
}

const char* const* CTableText::GetTableTextSet(int nSet, int* pnCount) const
{
    if (pnCount)
        *pnCount = 0;
    if (nSet < 0 || nSet >= static_cast<int>(m_Sets.size()))
        return nullptr;
    if (pnCount)
        *pnCount = static_cast<int>(m_Sets[nSet].size()) - 1;
    return m_Sets[nSet].data();
}

const char* CTableText::GetTableText(int nSet, int nItem) const
{
    int nCount = 0;
    const char* const* ppItems = GetTableTextSet(nSet, &nCount);
    return ppItems && nItem >= 0 && nItem < nCount ? ppItems[nItem] : nullptr;
}

void CTableText::Install()
{
    g_pInstalled = this;
    // The handler keeps this object's address, so the object must not move or go while it is
    // installed.
    SetTableTextHandler([this](int nSet, int* pnCount) { return GetTableTextSet(nSet, pnCount); });
}

const char* GetTableText(int nSet, int nItem)
{
    return g_pInstalled ? g_pInstalled->GetTableText(nSet, nItem) : nullptr;
}

const char* GetTableTextOrEmpty(int nSet, int nItem)
{
    const char* pszText = GetTableText(nSet, nItem);
    return pszText ? pszText : "";
}

const char* GetDefaultPlanName()
{
    return GetTableText(kPlanNameSet, kPlanNameItem);
}
