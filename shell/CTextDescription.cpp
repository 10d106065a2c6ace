/*
 * Loads a description script into records, an index and a string block, and answers look-ups by
 * description number. The load functions drop the old content first; Read then takes header,
 * index, records and strings in file order and marks the table loaded only after every offset and
 * run has been checked. A look-up that finds nothing here goes on to the table kept by AdoptGaps.
 * Install publishes one table through the global handler and Free withdraws it, so reloading the
 * installed table calls for another Install.
 */
#include "shell/CTextDescription.h"

#include "common/DebugLog.h"

#include <algorithm>

namespace {
constexpr const char* kTextDescriptionPath = "TextDescriptionScript\\%s\\TextDescriptionScript.tdc";
const CTextDescription* g_pInstalled = nullptr;
}  // namespace

bool CTextDescription::Load(const char* pszLanguage)
{
    Free();
    return ReadTextScript(kTextDescriptionPath, pszLanguage, "CTextDescription::Load",
                          [this](FILE* f) { return Read(f); });
}

bool CTextDescription::LoadFile(const char* pszPath)
{
    Free();
    return ReadTextScript(pszPath, nullptr, "CTextDescription::Load", [this](FILE* f) { return Read(f); });
}

bool CTextDescription::LoadStream(FILE* pFile)
{
    Free();
    return Read(pFile);
}

bool CTextDescription::Read(FILE* pFile)
{
    CBinaryReader reader(pFile);
    uint32_t dwUnused = 0;
    uint32_t dwIndexCount = 0;
    uint32_t dwStringSize = 0;
    uint32_t dwRecordCount = 0;
    uint32_t dwCapacity = 0;
    reader.ReadU32(dwUnused);
    reader.ReadU32(dwIndexCount);
    reader.ReadU32(dwStringSize);
    reader.ReadU32(dwRecordCount);
    reader.ReadU32(dwCapacity);
    if (reader.Failed() || dwCapacity < dwIndexCount || !reader.CheckCount(dwIndexCount, 4) ||
        !reader.CheckCount(dwRecordCount, 8))
        return false;
    std::vector<uint32_t> index(dwIndexCount);
    for (uint32_t& dwEntry : index)
        reader.ReadU32(dwEntry);
    // The offsets wait here because the strings follow the records in the file, so no text pointer
    // can be made yet.
    std::vector<uint32_t> offsets(dwRecordCount);
    m_Records.resize(dwRecordCount);
    for (uint32_t i = 0; i < dwRecordCount; ++i) {
        reader.ReadI16(m_Records[i].x);
        reader.ReadI16(m_Records[i].y);
        reader.ReadU32(offsets[i]);
    }
    bool bValid = !reader.Failed() && m_Strings.Read(reader, dwStringSize) && reader.Remaining() == 0;
    // A record with -1 in either field ends a run and carries no text.
    for (uint32_t i = 0; bValid && i < dwRecordCount; ++i) {
        TEXTDESCRIPTIONRECORD& record = m_Records[i];
        const bool bEnd = record.x == -1 || record.y == -1;
        bValid = bEnd || m_Strings.IsValidOffset(offsets[i]);
        record.pszText = bEnd ? nullptr : m_Strings.At(offsets[i]);
        // Either field may mark the end in the file; storing -1 in x lets readers of a run test x
        // alone.
        if (bEnd)
            record.x = -1;
    }
    // Every run must end inside the table.
    for (uint32_t i = 0; bValid && i < dwIndexCount; ++i) {
        if (index[i] == kNone)
            continue;
        // The file's index counts in steps of 4: an entry of 12 names record 3, while 14 refuses
        // the file.
        uint32_t dwRecord = index[i] / 4;
        bValid = index[i] % 4 == 0 && dwRecord < dwRecordCount;
        while (bValid && m_Records[dwRecord].x != -1)
            bValid = ++dwRecord < dwRecordCount;
        index[i] /= 4;
    }
    if (!bValid) {
        Free();
        return false;
    }
    m_Index = std::move(index);
    m_bLoaded = true;
    return true;
}

void CTextDescription::Free()
{
    if (g_pInstalled == this) {
        g_pInstalled = nullptr;
        SetTextDescriptionHandler(nullptr);
    }
    m_Records.clear();
    m_Index.clear();
    m_Strings.Free();
    m_pFallback.reset();
    m_bLoaded = false;
}

int CTextDescription::GetCount() const
{
    const int nOwn = static_cast<int>(m_Index.size());
    return m_pFallback ? std::max(nOwn, m_pFallback->GetCount()) : nOwn;
}

const TEXTDESCRIPTIONRECORD* CTextDescription::GetTextDescription(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_Index.size()) || m_Index[nIndex] == kNone)
        return m_pFallback ? m_pFallback->GetTextDescription(nIndex) : nullptr;
    return &m_Records[m_Index[nIndex]];
}

int CTextDescription::AdoptGaps(std::unique_ptr<CTextDescription> pEnglish)
{
    int nTaken = 0;
    // Counted before the move: with five own descriptions, number 2 missing, and a full English
    // table of seven, 2, 5 and 6 make 3. Nothing is copied, so the English table has to live on in
    // m_pFallback.
    for (int i = 0; pEnglish && i < pEnglish->GetCount(); ++i)
        if (pEnglish->GetTextDescription(i) && (i >= static_cast<int>(m_Index.size()) || m_Index[i] == kNone))
            ++nTaken;
    if (nTaken > 0)
        m_pFallback = std::move(pEnglish);
    return nTaken;
}

void CTextDescription::Install()
{
    g_pInstalled = this;
    SetTextDescriptionHandler([this](int nIndex) { return GetTextDescription(nIndex); });
}
