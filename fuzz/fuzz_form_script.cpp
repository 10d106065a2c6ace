// A compiled form script (mail, news and reports), read with its texts, and
// every entry's wording and headline expanded as a news item would have it,
// each variant once and one past the last.
#include "shell/CFormScript.h"

#include <string>
#include <vector>

namespace {

// Room the game gives an expanded body and headline.
constexpr size_t kBodyBytes = 2048;
constexpr size_t kHeadlineBytes = 256;
// The variants asked for: more than an entry is likely to have.
constexpr int kVariantsAsked = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::vector<uint8_t> bytes(pData, pData + nSize);
    CFormScript script;
    std::string error;
    if (!script.LoadFromBytes(bytes, true, error))
        return 0;
    ITEMTEXTPARAMETERS params;
    params.nValue = 3;
    params.nAmount2 = 250000;
    params.fDecimal1 = 1.5f;
    params.byTextIndex = 0;
    char szBody[kBodyBytes];
    char szHeadline[kHeadlineBytes];
    for (int nEntry = -1; nEntry <= script.GetEntryCount(); ++nEntry) {
        if (const CFormScript::Entry* pEntry = script.GetEntry(nEntry)) {
            script.SetEventToken(pEntry->awConditions[0]);
            script.FindEntryIndex();
            script.IsTokenAvailable(params, pEntry->wTarget);
        }
        for (int nVariant = 0; nVariant < kVariantsAsked; ++nVariant) {
            script.GetEntryText(szBody, sizeof szBody, nEntry, nVariant, params);
            script.GetEntryHeadline(szHeadline, sizeof szHeadline, nEntry, nVariant, params);
            script.ExpandEntryIfAvailable(params, nEntry, szBody, sizeof szBody, nVariant);
        }
    }
    script.FindMatchingEntry(params);
    return 0;
}
