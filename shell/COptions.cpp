/*
 * Loads the player's options from the option store, keeps them in range and writes them back, and
 * gives the rules by which money is shown. The language must be loaded before the options, because
 * LoadOptions takes the default currency, the default commentary volume and the number separators
 * from it. Values missing from the store are gathered while loading and written in one call.
 * SaveOptions spells out the number names again, so a renamed option must change in both places.
 */
#include "shell/COptions.h"

#include "common/DebugLog.h"
#include "common/LanguageFiles.h"
#include "platform/Files.h"
#include "xframework/DrawingFunctions.h"
#include "xframework/LanguageSeparators.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <cstring>

namespace {

// Longer than the name of any language a folder could hold.
constexpr size_t kLanguageNameMax = 32;

constexpr const char* kRegistryRoot = "Software\\TolvaneSystems\\";
// The size includes the NUL. GetRegistryString is not told how big its buffer is, so every buffer
// passed to it needs at least this many bytes.
constexpr size_t kRegistryBufferSize = 255;

// In this and the next two tables the position is the index into the matching flag array and the
// text is the name in the store. Reordering would hand a stored flag to another option; respelling
// would make a stored flag count as missing.
const char* const kTacticsNames[] = {"TacticsNames", "TacticsNumbers", "TacticsGrid", "TacticsOppsition",
                                     "TacticsInterpolate"};
const char* const kHighlightNames[] = {"MatchHighlightsKickoff",       "MatchHighlightsCornerkick",
                                       "MatchHighlightsFreekick",      "MatchHighlightsPenaltykick",
                                       "MatchHighlightsGoal",          "MatchHighlightsAttemptsonTarget",
                                       "MatchHighlightsYellowcard",    "MatchHighlightsRedcard",
                                       "MatchHighlightsSubstitution"};
const char* const kMatchDisplayNames[] = {"MatchNames",         "MatchNumbers",     "MatchLineUps",
                                          "MatchPlayerFitness", "MatchPlayerAnger", "MatchPlayerMorale"};

// The key looked up in General.cfg and the name used when the file does not give one.
struct CompetitionName {
    const char* pszKey;
    const char* pszDefault;
};
// The position is the slot number GetCompetitionName takes. The key tells apart entries that share
// a default, such as the three called "League Cup". A table shorter than the count would leave
// null names.
const CompetitionName kCompetitionNames[COptions::kCompetitionNameCount] = {
    {"EUROPEAN_KAVO", "KAVO Cup"},          {"EUROPEAN_EUROPEAN", "KAVO Champions League"},
    {"EUROPEAN_SUPER", "Super Cup"},        {"ENGLISH_CHARITY", "English Super Cup"},
    {"ENGLISH_FA", "English Cup"},          {"ENGLISH_LEAGUE", "League Cup"},
    {"ENGLISH_LOWER", "Lower Divisional Shield"}, {"SCOTTISH_FA", "Scottish Cup"},
    {"SCOTTISH_LEAGUE", "League Cup"},      {"FRENCH_FA", "French Cup"},
    {"FRENCH_LEAGUE", "League Cup"},        {"ITALIAN_CHARITY", "Italian Super Cup"},
    {"ITALIAN_LEAGUE", "Italian Cup"},      {"GERMAN_LEAGUE", "German Cup"},
    {"SPANISH_LEAGUE", "Spanish Cup"},      {"DUTCH_LEAGUE", "Dutch Cup"},
    {"DUTCH_CHARITY", "Dutch Super Cup"},   {"BELGIAN_LEAGUE", "Belgian Cup"},
    {"PORTUGESE_LEAGUE", "Portugese Cup"},
};

// The stored number of a value, or false when it is missing or not a number
// (then the default is written and taken).
bool ReadNumber(plat::OptionStore& key, const char* pszName, long& nValue)
{
    char szBuffer[kRegistryBufferSize];
    if (!GetRegistryString(key, pszName, szBuffer))
        return false;
    // The whole text must be a number: "12a" stops before the end and is refused, as are an empty
    // text, a lone "+" and a number too big for long. from_chars does not accept a leading plus,
    // so it is skipped first. After "12a" nValue already holds 12, so a caller must set its own
    // value on false.
    const char* pszEnd = szBuffer + std::strlen(szBuffer);
    const char* pszStart = szBuffer + (*szBuffer == '+' ? 1 : 0);
    const auto [at, problem] = std::from_chars(pszStart, pszEnd, nValue);
    if (pszStart == pszEnd || problem != std::errc() || at != pszEnd) {
        DebugLog(1, "[COptions::LoadOptions] '%s' holds '%s', not a number; the default is used", pszName, szBuffer);
        return false;
    }
    return true;
}

// The defaults taken for values missing from the store, written together.
using MissingValues = std::map<std::string, std::string>;

// A missing value takes the default and is noted for writing. A value out of range is only
// corrected in memory: a stored volume of 200 becomes 127 here while the store keeps 200 until the
// options are saved.
template <typename T>
void LoadValue(plat::OptionStore& key, const char* pszName, long nDefault, long nLowest, long nHighest, T& value,
               MissingValues& missing)
{
    long nValue = 0;
    if (!ReadNumber(key, pszName, nValue)) {
        missing[pszName] = std::to_string(nDefault);
        nValue = nDefault;
    } else if (nValue < nLowest || nValue > nHighest) {
        DebugLog(1, "[COptions::LoadOptions] '%s' = %ld is outside %ld-%ld", pszName, nValue, nLowest, nHighest);
        nValue = std::clamp(nValue, nLowest, nHighest);
    }
    // The range given must fit T, for the byte options 255 at most, or this cast would change the
    // number.
    value = static_cast<T>(nValue);
}

void LoadFlags(plat::OptionStore& key, const char* const* ppszNames, uint8_t* pFlags, int nCount,
               MissingValues& missing)
{
    for (int i = 0; i < nCount; ++i) {
        long nValue = 0;
        if (ReadNumber(key, ppszNames[i], nValue)) {
            // Only exactly 1 means on; a stored 2 or -1 reads as off. A missing flag is on.
            pFlags[i] = nValue == 1;
        } else {
            missing[ppszNames[i]] = "1";
            pFlags[i] = 1;
        }
    }
}

std::string UpperCase(const char* pszText)
{
    std::string upper(pszText ? pszText : "");
    // toupper is undefined for negative values, which a plain char can hold for accented letters,
    // hence the cast to unsigned char.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The currency a language name selects, first match in this order.
long CurrencyForLanguage(const char* pszLanguage)
{
    const std::string upper = UpperCase(pszLanguage);
    const std::pair<const char*, long> languages[] = {
        {"ENGLISH", 0}, {"FRENCH", 2}, {"GERMAN", 3}, {"ITALIAN", 1}, {"SPANISH", 4}};
    // The name only has to occur somewhere in the language text, in any case: "German" becomes
    // "GERMAN" and gives 3. A language not listed gives 0.
    for (const auto& [pszName, nCurrency] : languages)
        if (upper.find(pszName) != std::string::npos)
            return nCurrency;
    return 0;
}

// Numbers are written as the language writes them, whatever the currency
// the money is shown in; a language not listed leaves the currency's way.
void SetSeparatorsForLanguage(const char* pszLanguage)
{
    struct LanguageSeparators {
        const char* pszName;
        char cThousands, cDecimal;
    };
    static const LanguageSeparators kLanguages[] = {{"ENGLISH", ',', '.'},
                                                    {"FRENCH", kNoBreakSpace, ','},
                                                    {"GERMAN", '.', ','},
                                                    {"ITALIAN", '.', ','},
                                                    {"SPANISH", '.', ','}};
    const std::string upper = UpperCase(pszLanguage);
    for (const LanguageSeparators& language : kLanguages)
        if (upper.find(language.pszName) != std::string::npos) {
            SetLanguageNumberSeparators(language.cThousands, language.cDecimal);
            return;
        }
    SetLanguageNumberSeparators(0, '.');
}

// A language of the game has its own folder of table texts; its name is a
// plain word, never a path.
bool IsLanguageOfTheGame(const char* pszLanguage)
{
    const std::string name = pszLanguage;
    if (name.empty() || name.size() > kLanguageNameMax)
        return false;
    // Letters only, so a name with a dot, a backslash or a space is refused before the folder is
    // looked up.
    for (const char c : name)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    return plat::directoryExists("Data\\Tables\\" + name);
}

}  // namespace

std::unique_ptr<plat::OptionStore> GetRegistryKey(const char* pszSubKey)
{
    return std::make_unique<plat::OptionStore>(std::string(kRegistryRoot) + pszSubKey);
}

bool SetRegistryString(plat::OptionStore& key, const char* pszValueName, const char* pszText)
{
    return key.setString(pszValueName, pszText);
}

bool GetRegistryString(const plat::OptionStore& key, const char* pszValueName, char* pszBuffer)
{
    std::string value;
    if (!key.getString(pszValueName, value))
        return false;
    // A longer value is cut to 254 characters and still answers true. When the value is missing
    // the buffer is left untouched, so it must not be read after false.
    const size_t nLength = std::min(value.size(), kRegistryBufferSize - 1);
    std::memcpy(pszBuffer, value.data(), nLength);
    pszBuffer[nLength] = '\0';
    return true;
}

// Fills in the built-in names, so GetCompetitionName has an answer before LoadGeneralConfig runs.
COptions::COptions()
{
    for (int i = 0; i < kCompetitionNameCount; ++i)
        m_CompetitionNames[i] = kCompetitionNames[i].pszDefault;
}

COptions::~COptions() = default;

void COptions::LoadLanguageConfig()
{
    m_pLanguageConfig = std::make_unique<CConfigFile>("Data\\Configs\\Language.cfg");
    // Only the pointer is kept, not a copy of the text, so what GetValue returns must stay valid
    // for as long as the language is used. The same holds for the competition names.
    m_pszLanguage = m_pLanguageConfig->GetValue("LANGUAGE", kFallbackLanguage);
    // The name goes into file paths: only a language the game has is taken.
    if (!IsLanguageOfTheGame(m_pszLanguage)) {
        DebugLog(0,
                 "[COptions::LoadLanguageConfig] Language.cfg names \"%s\", which is not a language of the game; "
                 "English is used",
                 m_pszLanguage);
        m_pszLanguage = kFallbackLanguage;
    }
}

void COptions::LoadGeneralConfig()
{
    m_pGeneralConfig = std::make_unique<CConfigFile>("Data\\Configs\\General.cfg");
    for (int i = 0; i < kCompetitionNameCount; ++i)
        m_CompetitionNames[i] = m_pGeneralConfig->GetValue(kCompetitionNames[i].pszKey, kCompetitionNames[i].pszDefault);
}

const char* COptions::GetCompetitionName(int nSlot) const
{
    return nSlot >= 0 && nSlot < kCompetitionNameCount ? m_CompetitionNames[nSlot] : "";
}

void COptions::LoadOptions()
{
    std::unique_ptr<plat::OptionStore> key = GetRegistryKey(kOptionsKey);
    MissingValues missing;
    // LoadFlags has no bound but the count it is given: 5, 9 and 6 must match both the name tables
    // and the flag arrays.
    LoadFlags(*key, kTacticsNames, m_TacticsFlags, 5, missing);
    LoadFlags(*key, kHighlightNames, m_MatchHighlightFlags, 9, missing);
    LoadFlags(*key, kMatchDisplayNames, m_MatchDisplayFlags, 6, missing);

    const bool bSpanish = UpperCase(m_pszLanguage).find("SPANISH") != std::string::npos;
    LoadValue(*key, "MssVolMusic", 127, 0, 127, m_wMusicVolume, missing);
    LoadValue(*key, "MssVolSFX", 127, 0, 127, m_wSFXVolume, missing);
    LoadValue(*key, "MssVolCommentary", bSpanish ? 127 : 96, 0, 127, m_wCommentaryVolume, missing);
    LoadValue(*key, "MssVolAmbient", 73, 0, 127, m_wAmbientVolume, missing);

    // The language only decides the currency while none is stored. The default is then written
    // like any missing value, so a later change of language leaves the currency as it is.
    LoadValue(*key, "Currency", CurrencyForLanguage(m_pszLanguage), 0, kCurrencyCount - 1, m_nCurrency, missing);
    LoadValue(*key, "Date", 0, 0, 2, m_nDate, missing);
    LoadValue(*key, "ContractsSalaries", 1, 0, 255, m_nContractsSalaries, missing);
    LoadValue(*key, "MatchType", 1, 0, 255, m_nMatchType, missing);
    LoadValue(*key, "Ratings", 0, 0, 2, m_nRatings, missing);
    LoadValue(*key, "ProcessGame", 1, 0, 255, m_nProcessGame, missing);
    LoadValue(*key, "ToolTipsDelay", 2, 0, 255, m_nToolTipsDelay, missing);
    LoadValue(*key, "AutoHelp", 1, 0, 255, m_nAutoHelp, missing);
    LoadValue(*key, "3DSettings", 0, 0, 2, m_n3DSettings, missing);
    if (!missing.empty())
        key->setStrings(missing);
    // The currency is passed on first and the language second. For a German game the second call
    // gives '.' for thousands and ',' for decimals, whatever the currency.
    SetNumberSeparatorOption(m_nCurrency);
    SetSeparatorsForLanguage(m_pszLanguage);
}

void COptions::Settle3DSetting(bool b3DAvailable)
{
    // Only 0 is changed, to 2; 1 and 2 stay. LoadOptions has written its missing values by then,
    // so a default of 0 reaches the store as 0.
    if (!b3DAvailable && m_n3DSettings == 0)
        m_n3DSettings = 2;
}

// Gathers all values under the names LoadOptions reads and hands them over in one call, whose
// result is returned. Any flag other than 0 is written as "1", the one value LoadFlags takes as
// on.
bool COptions::SaveOptions() const
{
    std::map<std::string, std::string> values;
    auto number = [&](const char* pszName, int nValue) { values[pszName] = std::to_string(nValue); };
    auto flags = [&](const char* const* ppszNames, const uint8_t* pFlags, int nCount) {
        for (int i = 0; i < nCount; ++i)
            values[ppszNames[i]] = pFlags[i] ? "1" : "0";
    };
    number("MssVolMusic", m_wMusicVolume);
    number("MssVolSFX", m_wSFXVolume);
    number("MssVolCommentary", m_wCommentaryVolume);
    number("MssVolAmbient", m_wAmbientVolume);
    flags(kTacticsNames, m_TacticsFlags, 5);
    flags(kHighlightNames, m_MatchHighlightFlags, 9);
    flags(kMatchDisplayNames, m_MatchDisplayFlags, 6);
    number("Currency", m_nCurrency);
    number("Date", m_nDate);
    number("ContractsSalaries", m_nContractsSalaries);
    number("MatchType", m_nMatchType);
    number("Ratings", m_nRatings);
    number("ProcessGame", m_nProcessGame);
    number("ToolTipsDelay", m_nToolTipsDelay);
    number("AutoHelp", m_nAutoHelp);
    number("3DSettings", m_n3DSettings);
    return GetRegistryKey(kOptionsKey)->setStrings(values);
}

double GetCurrencyFactor(int nCurrency)
{
    // In double: 9.4 in single precision is 9.39999962, which showed six
    // million as 56,399,998 francs.
    static const double kFactors[COptions::kCurrencyCount] = {1.0, 2780.0, 9.4, 2.8, 240.0, 1.43};
    // A number outside the table uses factor 1.0, the stored amount itself. With currency 2 a
    // stored 1,000 becomes 9,400.
    return kFactors[nCurrency >= 0 && nCurrency < COptions::kCurrencyCount ? nCurrency : 0];
}

CURRENCYRULES GetCurrencyRules(int nCurrency, bool bHundredths, bool bDecimals)
{
    // Decimals appear only when both flags are set, and currencies 2 and 3 show none even then.
    const int nDecimals = bHundredths && bDecimals ? 2 : 0;
    switch (nCurrency) {
    case 1:
    case 4:
        // These two have large factors, so their amounts are shown in thousands: a stored 500 in
        // currency 1 is 500 x 2780 = 1,390,000, divided by 1000 gives 1390 with the suffix k.
        return {nDecimals, true, 'k', 1000.0};
    case 2:
    case 3:
        return {0, false, '\0', 1.0};
    default:  // 0, 5 (the Euro shows cents like the pound)
        return {nDecimals, false, '\0', 1.0};
    }
}
