#pragma once
// The string block of a compiled text script: NUL-terminated strings behind a
// pad byte, addressed by byte offsets, where offset 0 means "no text". The
// block is checked once when read (it must end with a NUL), so every offset
// below its size then names a whole string.
#include "common/CBinaryFile.h"
#include "common/LanguageFiles.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTextBlock {
public:
    // Reads nSize bytes; false when they are not there or do not end a string.
    bool Read(CBinaryReader& reader, uint32_t nSize);
    void Free() { m_Bytes.clear(); }
    bool IsValidOffset(uint32_t dwOffset) const { return dwOffset < m_Bytes.size(); }
    // The string at a checked offset; null for offset 0.
    const char* At(uint32_t dwOffset) const { return dwOffset ? m_Bytes.data() + dwOffset : nullptr; }

private:
    std::vector<char> m_Bytes;
};

// Opens a compiled text script (the path's %s is the language name), hands
// the stream to the reader and closes it. False (and a log line) when the
// file does not open or the reader refuses it.
bool ReadTextScript(const char* pszPathFormat, const char* pszLanguage, const char* pszWho,
                    const std::function<bool(FILE*)>& read);

// Loads a language's text script into texts. For another language than
// English the English script is loaded too and fills every text the language
// lacks (Texts::AdoptGaps), and a language whose script cannot be read is
// replaced by English whole; either is logged once. False only when no
// script can be read.
template <typename Texts>
bool LoadLanguageTexts(Texts& texts, const char* pszLanguage, const char* pszWhat)
{
    if (IsFallbackLanguage(pszLanguage))
        return texts.Load(pszLanguage && *pszLanguage ? pszLanguage : kFallbackLanguage);
    if (!texts.Load(pszLanguage)) {
        LogLanguageFallback(pszLanguage, pszWhat);
        return texts.Load(kFallbackLanguage);
    }
    auto pEnglish = std::make_unique<Texts>();
    if (pEnglish->Load(kFallbackLanguage)) {
        const int nFilled = texts.AdoptGaps(std::move(pEnglish));
        if (nFilled > 0)
            LogLanguageFallback(pszLanguage, std::to_string(nFilled) + " of " + pszWhat);
    }
    return true;
}
