/*
 * Orders names by the letters they read as, with case, accents, hyphens and apostrophes counting
 * only between names that otherwise read alike. A table built at compile time turns each byte into
 * at most two letters, and one walker over it serves both the comparison and the filing letter.
 * The plain byte comparison bypasses the table.
 */
#include "common/NameOrder.h"

#include <cstdint>

namespace {

// What a byte reads as for ordering: up to two small plain letters, or the
// byte itself; an empty entry is left out.
struct Folded {
    // Holds two letters at most, so the last char stays zero and ends the entry for the walker.
    char c[3];
};

struct FoldTable {
    Folded folded[256];

    constexpr FoldTable() : folded()
    {
        for (int i = 1; i < 256; ++i)
            folded[i] = {{static_cast<char>(i), 0, 0}};
        for (int i = 'A'; i <= 'Z'; ++i)
            folded[i].c[0] = static_cast<char>(i - 'A' + 'a');
        // With its entry emptied the byte is passed over: "Saint-Denis" reads as "saintdenis".
        folded[static_cast<int>('-')] = {};
        folded[static_cast<int>('\'')] = {};
        // Windows-1252 letters above 0x7F, capital and small alike.
        const struct {
            uint8_t byFirst, byLast;
            char a, b;
        } ranges[] = {
            {0x8A, 0x8A, 's', 0}, {0x9A, 0x9A, 's', 0}, {0x8C, 0x8C, 'o', 'e'}, {0x9C, 0x9C, 'o', 'e'},
            {0x8E, 0x8E, 'z', 0}, {0x9E, 0x9E, 'z', 0}, {0x9F, 0x9F, 'y', 0},   {0xC0, 0xC5, 'a', 0},
            {0xE0, 0xE5, 'a', 0}, {0xC6, 0xC6, 'a', 'e'}, {0xE6, 0xE6, 'a', 'e'}, {0xC7, 0xC7, 'c', 0},
            {0xE7, 0xE7, 'c', 0}, {0xC8, 0xCB, 'e', 0}, {0xE8, 0xEB, 'e', 0},   {0xCC, 0xCF, 'i', 0},
            {0xEC, 0xEF, 'i', 0}, {0xD0, 0xD0, 'd', 0}, {0xF0, 0xF0, 'd', 0},   {0xD1, 0xD1, 'n', 0},
            {0xF1, 0xF1, 'n', 0}, {0xD2, 0xD6, 'o', 0}, {0xF2, 0xF6, 'o', 0},   {0xD8, 0xD8, 'o', 0},
            {0xF8, 0xF8, 'o', 0}, {0xD9, 0xDC, 'u', 0}, {0xF9, 0xFC, 'u', 0},   {0xDD, 0xDD, 'y', 0},
            {0xFD, 0xFD, 'y', 0}, {0xFF, 0xFF, 'y', 0}, {0xDE, 0xDE, 't', 'h'}, {0xFE, 0xFE, 't', 'h'},
            {0xDF, 0xDF, 's', 's'},
        };
        for (const auto& range : ranges)
            for (int i = range.byFirst; i <= range.byLast; ++i)
                folded[i] = {{range.a, range.b, 0}};
    }
};

constexpr FoldTable kFold;

// Walks a text as the letters it reads as.
class FoldedText {
public:
    explicit FoldedText(const char* psz) : m_p(reinterpret_cast<const uint8_t*>(psz)) {}
    // The next folded letter; 0 at the end.
    uint8_t Next()
    {
        // Loops because several left-out bytes may follow one another; a two-letter entry is
        // spread over two calls.
        while (*m_pPending == 0) {
            if (*m_p == 0)
                return 0;
            m_pPending = kFold.folded[*m_p++].c;
        }
        return static_cast<uint8_t>(*m_pPending++);
    }

private:
    const uint8_t* m_p;
    const char* m_pPending = "";
};

bool IsSmallLetter(uint8_t c)
{
    // 0xF7 is the division sign, which sits among the small accented letters.
    return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E || (c >= 0xDF && c != 0xF7);
}

// The tie order of single bytes: the end first, then small letters, then
// everything else.
int TieRank(uint8_t c)
{
    // 'a' ranks 97 and 'A' 256 + 65 = 321, so a small letter comes before any capital.
    return c == 0 ? -1 : (IsSmallLetter(c) ? 0 : 256) + c;
}

}  // namespace

int CompareNames(const char* pszA, const char* pszB)
{
    FoldedText a(pszA);
    FoldedText b(pszB);
    for (;;) {
        const uint8_t ca = a.Next();
        const uint8_t cb = b.Next();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            break;
    }
    // Both names read alike, so their first differing raw byte decides: "cote" precedes "Cote", as
    // 99 is below 323.
    const auto* pa = reinterpret_cast<const uint8_t*>(pszA);
    const auto* pb = reinterpret_cast<const uint8_t*>(pszB);
    for (; *pa == *pb; ++pa, ++pb)
        if (*pa == 0)
            return 0;
    return TieRank(*pa) < TieRank(*pb) ? -1 : 1;
}

int NameFilingLetter(const char* pszName)
{
    FoldedText text(pszName);
    // Gives 0 for a name that is empty or made up only of hyphens and apostrophes.
    return text.Next();
}

int CompareNameBytes(const char* pszA, const char* pszB)
{
    const auto* pA = reinterpret_cast<const uint8_t*>(pszA);
    const auto* pB = reinterpret_cast<const uint8_t*>(pszB);
    while (*pA && *pA == *pB) {
        ++pA;
        ++pB;
    }
    // Returns the difference itself, not just -1 or 1: "ab" against "ad" gives -2. A name that is
    // a prefix of the other comes first, its terminator being the lowest byte.
    return static_cast<int>(*pA) - static_cast<int>(*pB);
}
