#pragma once
// A person's short name for lists and captions, in rotating buffers so that a
// few can be in use at once.
#include <cstdio>

// "F. Last", or the last name alone when there is no first name, in the next
// of Buffers rotating buffers: it stays valid for Buffers - 1 further calls.
// Each Owner (the class asking) rotates its own buffers.
template <typename Owner, int Buffers>
const char* ShortNameInRotation(const char* pszFirstName, const char* pszLastName)
{
    constexpr int kLength = 40;
    static char s_aszBuffers[Buffers][kLength];
    static int s_nNext = 0;
    char* pszBuffer = s_aszBuffers[s_nNext];
    s_nNext = (s_nNext + 1) % Buffers;
    if (*pszFirstName == '\0')
        std::snprintf(pszBuffer, kLength, "%s", pszLastName);
    else
        std::snprintf(pszBuffer, kLength, "%c. %s", *pszFirstName, pszLastName);
    return pszBuffer;
}
