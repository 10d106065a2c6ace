/*
 * Loads a fixed-size table of captions and tooltips from a binary stream and answers lookups by
 * control id. Load, LoadFile and LoadStream drop the old table and then go through Read, which
 * stores entries only after the whole stream has been checked. The entries are bare pointers into
 * m_Strings, or into the English table that AdoptGaps keeps in m_pFallback, so Free drops all
 * three together.
 */
#include "shell/CControlText.h"

#include "common/DebugLog.h"

namespace {
constexpr const char* kControlScriptPath = "ControlsScripts\\%s\\ControlScript.csc";
}

bool CControlText::Load(const char* pszLanguage)
{
    Free();
    return ReadTextScript(kControlScriptPath, pszLanguage, "CControlText::Load", [this](FILE* f) { return Read(f); });
}

bool CControlText::LoadFile(const char* pszPath)
{
    Free();
    return ReadTextScript(pszPath, nullptr, "CControlText::Load", [this](FILE* f) { return Read(f); });
}

bool CControlText::LoadStream(FILE* pFile)
{
    Free();
    return Read(pFile);
}

bool CControlText::Read(FILE* pFile)
{
    CBinaryReader reader(pFile);
    uint16_t wUnused = 0;
    uint16_t wCount = 0;
    uint32_t dwSize = 0;
    reader.ReadU16(wUnused);
    reader.ReadU16(wCount);
    reader.ReadU32(dwSize);
    if (reader.Failed() || wCount != kEntryCount) {
        DebugLog(1, "[CControlText::Load] The control text count is %u, not %d", wCount, kEntryCount);
        return false;
    }
    std::vector<uint32_t> offsets(2 * kEntryCount);
    if (reader.CheckCount(offsets.size(), 4))
        for (uint32_t& dwOffset : offsets)
            reader.ReadU32(dwOffset);
    const bool bBlock = !reader.Failed() && m_Strings.Read(reader, dwSize);
    // Bytes left over after the string block count as damage, and so does a single bad offset.
    bool bValid = bBlock && reader.Remaining() == 0;
    for (uint32_t dwOffset : offsets)
        bValid = bValid && m_Strings.IsValidOffset(dwOffset);
    if (!bValid) {
        // The string block may already be in m_Strings, so a refusal has to empty it again.
        Free();
        return false;
    }
    m_Entries.resize(kEntryCount);
    // Offsets come in pairs, caption then tooltip: id 3 takes offsets 6 and 7.
    for (int i = 0; i < kEntryCount; ++i)
        m_Entries[i] = {m_Strings.At(offsets[2 * i]), m_Strings.At(offsets[2 * i + 1])};
    return true;
}

void CControlText::Free()
{
    m_Entries.clear();
    m_Strings.Free();
    m_pFallback.reset();
}

int CControlText::AdoptGaps(std::unique_ptr<CControlText> pEnglish)
{
    int nTaken = 0;
    for (size_t i = 0; pEnglish && i < m_Entries.size() && i < pEnglish->m_Entries.size(); ++i) {
        const CONTROLTEXT& english = pEnglish->m_Entries[i];
        CONTROLTEXT& entry = m_Entries[i];
        if (!entry.pszText && english.pszText) {
            entry.pszText = english.pszText;
            ++nTaken;
        }
        if (!entry.pszTooltip && english.pszTooltip) {
            entry.pszTooltip = english.pszTooltip;
            ++nTaken;
        }
    }
    // The borrowed pointers lead into English's string block. Moving the unique_ptr leaves that
    // object where it is, so they stay valid; with nothing taken, English is destroyed on return.
    if (nTaken > 0)
        m_pFallback = std::move(pEnglish);
    return nTaken;
}

const CONTROLTEXT* CControlText::GetControlText(int nId) const
{
    return nId >= 0 && nId < static_cast<int>(m_Entries.size()) ? &m_Entries[nId] : nullptr;
}

const char* CControlText::GetText(int nId) const
{
    const CONTROLTEXT* pEntry = GetControlText(nId);
    return pEntry ? pEntry->pszText : nullptr;
}

const char* CControlText::GetTooltip(int nId) const
{
    const CONTROLTEXT* pEntry = GetControlText(nId);
    return pEntry ? pEntry->pszTooltip : nullptr;
}
