#include "common/NameOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

int Sign(int n) { return (n > 0) - (n < 0); }

}  // namespace

// Texts are Windows-1252 bytes, as the dictionaries hold them.
TEST(NameOrder, AccentedLettersSortWithTheirPlainLetter)
{
    const struct {
        const char* a;
        const char* b;
        int nOrder;
    } cases[] = {
        {"\xc9mile", "Emma", -1},           // Émile reads as "emile"
        {"\xc9mile", "Zola", -1},           // not after Z
        {"\xd8stergaard", "Olsen", 1},      // Ø reads as "o"
        {"\xd8stergaard", "Pedersen", -1},
        {"M\xfcller", "Mueller", 1},        // ü is one "u", not "ue"
        {"M\xfcller", "Muller", 1},         // equal but for the accent: plain first
        {"\xc6gidius", "Aeschbacher", -1},  // Æ reads as "ae"
        {"\xc6gidius", "Af", -1},
        {"Stra\xdf" "e", "Strasser", -1},   // ß reads as "ss"
        {"\xde\xf3rsson", "Thorvaldsen", -1},  // Þó reads as "tho"
        {"\x8a" "imek", "Sinclair", -1},    // Š
        {"\x8e" "ivkovic", "Zola", -1},      // Ž
        {"de Jong", "Dekker", -1},          // case left out: a small particle sorts with D
        {"de Jong", "Zola", -1},
        {"O'Neil", "Oakes", 1},             // apostrophes left out: "ONeil"
        {"Smith-Rowe", "Smithson", -1},     // hyphens left out: "SmithRowe"
        {"smith", "Smith", -1},             // equal but for case: small first
        {"Smith", "Smith-", -1},            // equal but for a hyphen: the shorter first
        {"Smith", "Smith", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareNames(c.a, c.b)), c.nOrder) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CompareNames(c.b, c.a)), -c.nOrder) << c.b << " vs " << c.a;
    }
}

// Sorting and the halving search need a total order: no two different texts
// equal, no pair ordered both ways, no cycle.
TEST(NameOrder, IsATotalOrder)
{
    const std::vector<std::string> names = {
        "Muller", "M\xfcller", "M\xdcller",  "MULLER",   "muller",   "Mueller", "O'Neil",    "ONeil",
        "Oneil",  "O-Neil",    "\xc6gidius", "Aegidius", "AEgidius", "Strasse", "Stra\337e", "\330ster",
        "Oster",  "Zola",      "de Jong",    "De Jong",  "DeJong",   "Smith",   "Smith-",    "Smith'",
        "A",      "a",         "\xc0",       "\xe0",     "1",        "\xd7",    "\xf7",
    };
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            const int nAB = Sign(CompareNames(a.c_str(), b.c_str()));
            EXPECT_EQ(nAB == 0, a == b) << a << " vs " << b;
            EXPECT_EQ(nAB, -Sign(CompareNames(b.c_str(), a.c_str()))) << a << " vs " << b;
            for (const std::string& c : names) {
                if (nAB < 0 && CompareNames(b.c_str(), c.c_str()) < 0) {
                    EXPECT_LT(CompareNames(a.c_str(), c.c_str()), 0) << a << " < " << b << " < " << c;
                }
            }
        }
    }
}

TEST(NameOrder, FilingLetterIsTheFirstLetterAsTheOrderReadsIt)
{
    const std::pair<const char*, int> cases[] = {
        {"Zola", 'z'}, {"\xC9mile", 'e'}, {"\xE9mile", 'e'}, {"\xC6rling", 'a'}, {"'t Hart", 't'},
        {"-Bram", 'b'}, {"", 0}, {"-'", 0}, {"1860 Club", '1'},
    };
    for (const auto& [pszName, nLetter] : cases)
        EXPECT_EQ(NameFilingLetter(pszName), nLetter) << pszName;
}

// The dictionary files' order is that of the bytes read unsigned, whatever a
// reader makes of them: a name is compared as written.
TEST(NameOrder, DictionaryOrderComparesBytes)
{
    const struct {
        const char* a;
        const char* b;
        int nOrder;
    } cases[] = {
        {"Zola", "\xc9mile", -1},       // É (0xC9) after every plain letter
        {"Smith", "smith", -1},         // capitals before small letters
        {"de Jong", "Dekker", 1},       // 'd' after 'D'
        {"Smith", "Smith-Rowe", -1},    // a prefix first
        {"O'Neil", "Oakes", -1},        // the apostrophe is a byte like any other
        {"\x8aimek", "\xff", -1},      // high bytes unsigned: 0x8A before 0xFF
        {"Smith", "Smith", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareNameBytes(c.a, c.b)), c.nOrder) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CompareNameBytes(c.b, c.a)), -c.nOrder) << c.b << " vs " << c.a;
    }
}
