#include "world/people/ShortName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OwnerA;
struct OwnerB;

// Lists hold several short names at once: each must survive its owner's
// other rotations, and one owner's calls must not overwrite another's.
TEST(ShortNameTest, FormatsAndRotatesPerOwner)
{
    // first name, last name, short name
    const char* const cases[][3] = {
        {"Harald", "Ostberg", "H. Ostberg"},
        {"", "Pimm", "Pimm"},
        {"Ivo", "Lund-Marrow", "I. Lund-Marrow"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ((ShortNameInRotation<OwnerA, 3>(c[0], c[1])), c[2]) << c[1];

    const char* pszFirst = ShortNameInRotation<OwnerA, 3>("Ada", "Brenn");
    const char* pszOther = ShortNameInRotation<OwnerB, 3>("Cole", "Darby");
    ShortNameInRotation<OwnerA, 3>("Eda", "Fisk");
    ShortNameInRotation<OwnerA, 3>("Gus", "Hale");
    EXPECT_STREQ(pszFirst, "A. Brenn");  // two further calls of a three-buffer rotation
    EXPECT_STREQ(pszOther, "C. Darby");
    ShortNameInRotation<OwnerA, 3>("Ian", "Jory");
    EXPECT_STREQ(pszFirst, "I. Jory");  // the fourth call reuses the first buffer
}

// A last name longer than the buffer is cut, not overrun.
TEST(ShortNameTest, LongNameIsCut)
{
    const std::string last(100, 'x');
    const std::string shortName = ShortNameInRotation<OwnerB, 2>("Kai", last.c_str());
    EXPECT_EQ(shortName.size(), 39u);
    EXPECT_EQ(shortName.substr(0, 3), "K. ");
}

}  // namespace
