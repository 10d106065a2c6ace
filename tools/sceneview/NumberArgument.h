#pragma once
// A whole number given on a developer tool's command line, refused unless
// the whole text is a number within [low, high]; and a command line of
// "--name value" pairs read by a table of such numbers.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

namespace tools {

inline bool ParseNumberArgument(const char* text, int low, int high, int* pOut)
{
    char* pEnd = nullptr;
    const long value = std::strtol(text, &pEnd, 10);
    if (*text == '\0' || *pEnd != '\0' || value < low || value > high)
        return false;
    *pOut = static_cast<int>(value);
    return true;
}

// "--name N", N within [low, high].
struct NumberOption {
    const char* pszName;
    int low, high;
    int* pOut;
};

// The command line as "--name value" pairs: each number option read within
// its range, any other name handed to other, which answers whether it took
// it. False on an odd count, an unknown name or a bad value.
inline bool ParseOptionPairs(int argc, char** argv, std::initializer_list<NumberOption> numbers,
                             const std::function<bool(const std::string& name, const char* value)>& other)
{
    if (argc % 2 == 0)
        return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const auto* pNumber = std::find_if(numbers.begin(), numbers.end(),
                                           [&](const NumberOption& option) { return name == option.pszName; });
        const bool bGood = pNumber != numbers.end()
                               ? ParseNumberArgument(argv[i + 1], pNumber->low, pNumber->high, pNumber->pOut)
                               : other && other(name, argv[i + 1]);
        if (!bGood)
            return false;
    }
    return true;
}

}  // namespace tools
