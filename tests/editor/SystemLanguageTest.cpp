// The editor's country drop-downs follow the system's language: the first of
// LC_ALL, LC_MESSAGES and LANG that is set names it.
#include "editor/EditorTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SystemLanguage, TheFirstLocaleVariableSetNamesTheLanguage)
{
    // Each row holds LC_ALL, LC_MESSAGES, LANG and the language expected; null means not set. An
    // empty LC_ALL counts as not set, so it_IT decides in the row that starts with "". In the last
    // row nl_NL ends the search although it only gives the English default: fr_FR behind it is not
    // tried.
    const struct {
        const char* pszAll;
        const char* pszMessages;
        const char* pszLang;
        const char* pszLanguage;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "German"},  {nullptr, nullptr, "fr_CA", "French"},
        {nullptr, nullptr, "it_IT", "Italian"},       {nullptr, nullptr, "es_ES.UTF-8", "Spanish"},
        {nullptr, nullptr, "en_GB.UTF-8", "English"}, {nullptr, nullptr, "pt_PT", "English"},
        {nullptr, nullptr, "C", "English"},           {nullptr, nullptr, nullptr, "English"},
        {"", "it_IT", "de_DE", "Italian"},            {"fr_FR", "it_IT", "de_DE", "French"},
        {nullptr, "nl_NL", "fr_FR", "English"},
    };
    for (const auto& c : cases) {
        for (const auto& [pszName, pszValue] :
             {std::pair{"LC_ALL", c.pszAll}, std::pair{"LC_MESSAGES", c.pszMessages}, std::pair{"LANG", c.pszLang}}) {
            // Null has to remove the variable, or a value left by the case before or by the shell
            // would decide.
            if (pszValue)
                setenv(pszName, pszValue, 1);
            else
                unsetenv(pszName);
        }
        EXPECT_STREQ(SystemLanguage(), c.pszLanguage)
            << (c.pszAll ? c.pszAll : "-") << " " << (c.pszMessages ? c.pszMessages : "-") << " "
            << (c.pszLang ? c.pszLang : "-");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's values.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

}  // namespace
