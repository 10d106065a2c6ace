#include "world/people/PersonNames.h"

int CountNamesMissingFromDictionaries(CDatabaseHandler& handler)
{
    // An offset that does not start a name leaves the shared empty name.
    int nMissing = 0;
    ForEachPersonNameOf(handler, true, true, [&](const char*& pszName, uint32_t&) {
        if (!pszName || *pszName == '\0')
            ++nMissing;
    });
    return nMissing;
}
