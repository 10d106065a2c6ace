// A developer tool's command line of "--name value" pairs: numbers within
// their ranges, other names handed on, anything else refused.
#include "tools/sceneview/NumberArgument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(OptionPairs, ReadsNumbersAndHandsOtherNamesOn)
{
    // The two numbers and the language are compared only when bRead is true. In the refused rows
    // they just fill the places.
    struct Case {
        const char* pszWhat;
        std::vector<const char*> args;
        bool bRead;
        int nSeeds, nClub;
        std::string language;
    };
    const Case cases[] = {
        {"nothing given keeps the defaults", {}, true, 8, 1, ""},
        {"numbers in range", {"--seeds", "12", "--club", "65535"}, true, 12, 65535, ""},
        {"the other name", {"--language", "en", "--club", "4"}, true, 8, 4, "en"},
        {"a name without its value", {"--seeds"}, false, 8, 1, ""},
        {"a number above its range", {"--seeds", "1001"}, false, 8, 1, ""},
        {"a number below its range", {"--club", "0"}, false, 8, 1, ""},
        {"a number with trailing text", {"--seeds", "5x"}, false, 8, 1, ""},
        {"an empty number", {"--seeds", ""}, false, 8, 1, ""},
        {"an unknown name", {"--colour", "red"}, false, 8, 1, ""},
        {"the other name refused", {"--language", ""}, false, 8, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The first entry is the program's own name, so the pairs start at index 1. The casts only
        // fit the type of main's argv; the strings are literals and must not be written to.
        std::vector<char*> argv = {const_cast<char*>("tool")};
        for (const char* pszArg : c.args)
            argv.push_back(const_cast<char*>(pszArg));
        // Set anew for each case, so a number read in one row can't pass for a default in the
        // next.
        int nSeeds = 8, nClub = 1;
        std::string language;
        // Each number has a name, a range and a target. The upper limit belongs to the range:
        // 65535 is taken for --club, while 1001 for --seeds is refused.
        const bool bRead = tools::ParseOptionPairs(static_cast<int>(argv.size()), argv.data(),
                                                   {{"--seeds", 1, 1000, &nSeeds}, {"--club", 1, 65535, &nClub}},
                                                   [&](const std::string& name, const char* pszValue) {
                                                       // Names outside the table arrive here. Returning
                                                       // false makes the whole read fail, which is how both
                                                       // --colour and an empty --language are refused.
                                                       if (name != "--language" || *pszValue == '\0')
                                                           return false;
                                                       language = pszValue;
                                                       return true;
                                                   });
        EXPECT_EQ(bRead, c.bRead);
        if (c.bRead) {
            EXPECT_EQ(nSeeds, c.nSeeds);
            EXPECT_EQ(nClub, c.nClub);
            EXPECT_EQ(language, c.language);
        }
    }
}
