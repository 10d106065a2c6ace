// Options load from the per-user store with their defaults written when
// missing, and values a reader could index with are kept inside their range.
#include "shell/COptions.h"
#include "platform/FileEvents.h"
#include "xframework/DrawingFunctions.h"
#include "xframework/LanguageSeparators.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test its own settings store and Data tree: XDG_CONFIG_HOME and the current folder
// both point into m_folder, so neither the user's options nor the real Data folder is used.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process get the same path, so each relies on TearDown having removed it.
        m_folder = fs::temp_directory_path() / ("options_" + std::to_string(::getpid()));
        fs::create_directories(m_folder / "Data" / "Configs");
        for (const char* pszLanguage : {"English", "French", "German", "Italian", "Spanish"})
            fs::create_directories(m_folder / "Data" / "Tables" / pszLanguage);
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // Copied before setenv, which may invalidate the pointer getenv gave. The flag beside it
        // tells an unset variable from an empty one.
        m_previousConfig = previous ? previous : "";
        m_hadConfig = previous != nullptr;
        ::setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        m_previousFolder = fs::current_path();
        fs::current_path(m_folder);
    }
    void TearDown() override
    {
        // Leave the folder before it is deleted: the next SetUp asks for the current folder, which
        // fails when that folder is gone.
        fs::current_path(m_previousFolder);
        if (m_hadConfig)
            ::setenv("XDG_CONFIG_HOME", m_previousConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(m_folder);
    }
    void SetLanguage(const char* pszLanguage)
    {
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // the text is on disk before LoadLanguageConfig reads it.
        std::ofstream(m_folder / "Data" / "Configs" / "Language.cfg") << "LANGUAGE=" << pszLanguage << "\n";
    }
    static void Store(const char* pszName, const char* pszValue)
    {
        SetRegistryString(*GetRegistryKey(COptions::kOptionsKey), pszName, pszValue);
    }
    static std::string Stored(const char* pszName)
    {
        char szBuffer[255];
        return GetRegistryString(*GetRegistryKey(COptions::kOptionsKey), pszName, szBuffer) ? szBuffer : "(missing)";
    }

    fs::path m_folder;
    fs::path m_previousFolder;
    std::string m_previousConfig;
    bool m_hadConfig = false;
};

TEST_F(OptionsTest, FirstStartWritesEveryDefault)
{
    SetLanguage("English");
    COptions options;
    options.LoadLanguageConfig();
    // The defaults go to the file together, in one write.
    int nWrites = 0;
    // A write counts when a file is renamed onto a path holding Options.cfg. The callback refers
    // to the local nWrites, so it is taken out before the test returns.
    plat::setFileEventObserver([&nWrites](plat::FileEvent event, const std::string&, const std::string& to) {
        nWrites += event == plat::FileEvent::RENAMED && to.find("Options.cfg") != std::string::npos;
    });
    options.LoadOptions(true);
    EXPECT_EQ(nWrites, 1);
    options.LoadOptions(true);
    EXPECT_EQ(nWrites, 1) << "every value there: nothing to write";
    EXPECT_TRUE(options.SaveOptions());
    EXPECT_EQ(nWrites, 1) << "nothing changed: nothing to write";
    options.m_nDate = 2;
    EXPECT_TRUE(options.SaveOptions());
    EXPECT_EQ(nWrites, 2) << "the options saved in one write";
    EXPECT_EQ(Stored("Date"), "2");
    options.m_nDate = 0;
    EXPECT_TRUE(options.SaveOptions());
    plat::setFileEventObserver(nullptr);
    // The names are the store's keys, so a spelling such as TacticsOppsition has to stay as it is.
    const std::pair<const char*, const char*> expected[] = {
        {"MssVolMusic", "127"}, {"MssVolSFX", "127"}, {"MssVolCommentary", "96"}, {"MssVolAmbient", "73"},
        {"TacticsNames", "1"}, {"TacticsNumbers", "1"}, {"TacticsGrid", "1"}, {"TacticsOppsition", "1"},
        {"TacticsInterpolate", "1"}, {"MatchHighlightsKickoff", "1"}, {"MatchHighlightsCornerkick", "1"},
        {"MatchHighlightsFreekick", "1"}, {"MatchHighlightsPenaltykick", "1"}, {"MatchHighlightsGoal", "1"},
        {"MatchHighlightsAttemptsonTarget", "1"}, {"MatchHighlightsYellowcard", "1"},
        {"MatchHighlightsRedcard", "1"}, {"MatchHighlightsSubstitution", "1"}, {"MatchNames", "1"},
        {"MatchNumbers", "1"}, {"MatchLineUps", "1"}, {"MatchPlayerFitness", "1"}, {"MatchPlayerAnger", "1"},
        {"MatchPlayerMorale", "1"}, {"Ratings", "0"}, {"MatchType", "1"}, {"Currency", "0"}, {"Date", "0"},
        {"ContractsSalaries", "1"}, {"ProcessGame", "1"}, {"ToolTipsDelay", "2"}, {"AutoHelp", "1"},
        {"3DSettings", "0"}};
    for (const auto& [pszName, pszValue] : expected)
        EXPECT_EQ(Stored(pszName), pszValue) << pszName;
    EXPECT_EQ(options.m_wCommentaryVolume, 96);
    EXPECT_EQ(options.m_MatchHighlightFlags[8], 1);
    EXPECT_EQ(options.m_nToolTipsDelay, 2);
    EXPECT_EQ(options.m_n3DSettings, 0);
}

TEST_F(OptionsTest, LanguageChoosesCommentaryVolumeAndCurrency)
{
    // A name that is no language of the game (no folder of texts, or a
    // path) is not taken: English is.
    const struct {
        const char* pszLanguage;
        const char* pszTaken;
        int nCurrency;
        int nCommentary;
    } cases[] = {
        {"Spanish", "Spanish", 4, 127},   {"english", "english", 0, 96},       {"French", "French", 2, 96},
        {"German", "German", 3, 96},      {"Italian", "Italian", 1, 96},       {"Welsh", "English", 0, 96},
        {"GermanPlus", "English", 0, 96}, {"../../Spanish", "English", 0, 96}, {"Tables/../Spanish", "English", 0, 96}};
    for (const auto& c : cases) {
        // An empty store makes LoadOptions choose the defaults anew. Otherwise the 4 stored for
        // Spanish would be read back as the currency of the next case.
        fs::remove_all(m_folder / "config");
        SetLanguage(c.pszLanguage);
        COptions options;
        options.LoadLanguageConfig();
        options.LoadOptions(true);
        // The name is kept as spelled: english stays in lower case and still gets the English
        // values, 0 and 96.
        EXPECT_STREQ(options.GetLanguage(), c.pszTaken);
        EXPECT_EQ(options.m_nCurrency, c.nCurrency) << c.pszLanguage;
        EXPECT_EQ(options.m_wCommentaryVolume, c.nCommentary) << c.pszLanguage;
        EXPECT_EQ(Stored("Currency"), std::to_string(c.nCurrency)) << c.pszLanguage;
    }
}

// Numbers are written as the language writes them, even when the stored
// currency is one another language chose; a language the game does not
// have is refused, and English is read with its separators.
TEST_F(OptionsTest, NumbersFollowTheLanguageWhateverTheStoredCurrency)
{
    const struct {
        const char* pszLanguage;
        const char* pszCurrency;
        char cThousands, cDecimal;
    } cases[] = {{"French", "0", kNoBreakSpace, ','},
                 {"French", "2", kNoBreakSpace, ','},
                 {"English", "2", ',', '.'},
                 {"German", "0", '.', ','},
                 {"Italian", "0", '.', ','},
                 {"Spanish", "0", '.', ','},
                 {"Welsh", "2", ',', '.'}};
    for (const auto& c : cases) {
        SetLanguage(c.pszLanguage);
        // Stored before loading, so LoadOptions finds a currency and does not choose the
        // language's own: French with 0 must still give a no-break space and a comma.
        Store("Currency", c.pszCurrency);
        COptions options;
        options.LoadLanguageConfig();
        options.LoadOptions(true);
        char cThousands = 'x';
        char cDecimal = 'y';
        GetNumberSeparators(&cThousands, &cDecimal);
        EXPECT_EQ(cThousands, c.cThousands) << c.pszLanguage << " with currency " << c.pszCurrency;
        EXPECT_EQ(cDecimal, c.cDecimal) << c.pszLanguage << " with currency " << c.pszCurrency;
    }
    // The separators are reached through free functions, not through a COptions, so those of the
    // last case are replaced here before other tests run.
    SetLanguageNumberSeparators(0, '.');
}

TEST_F(OptionsTest, StoredValuesAreCheckedBeforeUse)
{
    SetLanguage("Spanish");
    Store("TacticsGrid", "2");       // a flag is 1 only when stored as 1
    Store("Currency", "9");          // past the six currencies
    Store("MssVolMusic", "300");     // past the loudest volume
    Store("Date", "-4");
    Store("Ratings", "two");         // not a number: missing
    Store("3DSettings", "0");
    COptions options;
    options.LoadLanguageConfig();
    options.LoadOptions(false);
    // An invalid flag reads as 0, not as its default of 1.
    EXPECT_EQ(options.m_TacticsFlags[2], 0);
    // Too high a value falls to the nearest valid one: 9 becomes 5, the last of six, and 300
    // becomes 127, while the date of -4 rises to 0.
    EXPECT_EQ(options.m_nCurrency, COptions::kCurrencyCount - 1);
    EXPECT_EQ(options.m_wMusicVolume, 127);
    EXPECT_EQ(options.m_nDate, 0);
    EXPECT_EQ(options.m_nRatings, 0);
    // An unreadable value is replaced in the store by its default, unlike the out-of-range
    // currency, which is corrected only in memory and stays 9 there.
    EXPECT_EQ(Stored("Ratings"), "0");
    // Without 3-D the setting reads as 2 while the store keeps 0.
    EXPECT_EQ(options.m_n3DSettings, 2);
    EXPECT_EQ(Stored("3DSettings"), "0");
    EXPECT_EQ(Stored("Currency"), "9");
}

TEST_F(OptionsTest, CompetitionNamesComeFromTheGeneralConfig)
{
    std::ofstream(m_folder / "Data" / "Configs" / "General.cfg") << "ENGLISH_FA=Challenge Cup\n";
    COptions options;
    // Before the config is read the built-in name applies. ENGLISH_FA then replaces entry 4, while
    // entry 18, which the file does not mention, keeps its own.
    EXPECT_STREQ(options.GetCompetitionName(4), "English Cup");
    options.LoadGeneralConfig();
    EXPECT_STREQ(options.GetCompetitionName(4), "Challenge Cup");
    EXPECT_STREQ(options.GetCompetitionName(18), "Portugese Cup");
    EXPECT_STREQ(options.GetCompetitionName(19), "");
}

TEST(CurrencyTableTest, EverySelectableCurrencyHasAFactorAndRules)
{
    EXPECT_DOUBLE_EQ(GetCurrencyFactor(1), 2780.0);
    EXPECT_DOUBLE_EQ(GetCurrencyFactor(4), 240.0);
    EXPECT_GT(GetCurrencyFactor(5), 0.0);
    // Index 6 lies past the six currencies and gets the neutral factor 1, so an amount multiplied
    // or divided by it stays the same.
    EXPECT_DOUBLE_EQ(GetCurrencyFactor(6), 1.0);
    EXPECT_EQ(GetCurrencyRules(1, true, true).cSuffix, 'k');
    EXPECT_EQ(GetCurrencyRules(2, true, true).nDecimals, 0);
    EXPECT_EQ(GetCurrencyRules(5, true, true).nDecimals, 2);
    // Only the last argument differs from the line before, and it alone takes currency 5 from two
    // decimals to none.
    EXPECT_EQ(GetCurrencyRules(5, true, false).nDecimals, 0);
    EXPECT_FALSE(GetCurrencyRules(5, true, true).bSuffix);
}

}  // namespace
