/*
 * Formats money, numbers, rates, dates and scores for display, following the currency and date
 * order of the installed options. The number and date functions return a text inside a static ring
 * of buffers, so a caller must use or copy it before that ring comes round: ten calls later for
 * money, four for the others. Amounts are printed with a plain decimal point first, then given
 * their separators, and last their sign and suffix. Result words come from the table texts, and
 * FormatTableText accepts a table's format only if it takes the same values as the built-in one.
 */
#include "shell/FormattingFunctions.h"

#include "shell/COptions.h"
#include "shell/CTableText.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kBufferSize = 35;
constexpr int kWordSet = 114;
constexpr int kWinItem = 2;
constexpr int kDrawItem = 3;
constexpr int kLossItem = 4;
// The largest magnitude FormatMoney shows; its text with separators,
// decimals, sign and suffix stays well inside a buffer.
constexpr double kLargestMoney = 1e18;

// Not owned: the options must outlive their use here. While it is null, currency 0 and date order
// 0 apply.
const COptions* g_pFormattingOptions = nullptr;

int CurrentCurrency()
{
    return g_pFormattingOptions ? g_pFormattingOptions->m_nCurrency : 0;
}

// A ring of buffers; each call hands out the next one.
template <int Count>
struct BufferRing {
    char* Next()
    {
        m_nIndex = (m_nIndex + 1) % Count;
        return m_Buffers[m_nIndex];
    }
    char m_Buffers[Count][kBufferSize] = {};
    int m_nIndex = 0;
};

// Each kind of text has its own ring, so formatting dates does not overwrite a money text still in
// use. Ten amounts can stand in one print call.
BufferRing<10> g_MoneyBuffers;
BufferRing<4> g_ThousandsBuffers;
BufferRing<4> g_ContractBuffers;
BufferRing<4> g_RateBuffers;
BufferRing<4> g_DateBuffers;
BufferRing<4> g_DateRecordBuffers;
BufferRing<4> g_CDateBuffers;

// Inserts cThousands after every third digit from the right of the leading
// run of digits. pszText holds only digits and at most one decimal part.
void InsertThousands(char* pszText, size_t nSize, char cThousands)
{
    size_t nDigits = 0;
    while (pszText[nDigits] >= '0' && pszText[nDigits] <= '9')
        ++nDigits;
    const size_t nLength = std::strlen(pszText);
    // Three digits need no separator, four need one and seven need two, so 1234567 grows by 2
    // characters.
    const size_t nSeparators = nDigits > 0 ? (nDigits - 1) / 3 : 0;
    // A text that would not fit with its separators stays ungrouped rather than being cut.
    if (nLength + nSeparators + 1 > nSize)
        return;
    // Walk from the end, moving each character to its final place.
    char* pszOut = pszText + nLength + nSeparators;
    // Starts at the terminator, so that and any decimal part move right before the digits are
    // spread out.
    for (const char* pszIn = pszText + nLength; pszIn >= pszText + nDigits; --pszIn)
        *pszOut-- = *pszIn;
    // The write position stays to the right of the read position by the separators still to come,
    // so no digit is overwritten before it is read.
    for (size_t i = 0; i < nDigits; ++i) {
        if (i > 0 && i % 3 == 0)
            *pszOut-- = cThousands;
        *pszOut-- = pszText[nDigits - 1 - i];
    }
}

// Sign, digits and suffix into a buffer, cut at its end.
void JoinInto(char* pszBuffer, bool bMinus, const char* pszDigits, char cSuffix)
{
    size_t n = 0;
    if (bMinus)
        pszBuffer[n++] = '-';
    // Stops two short of the buffer's end, which keeps room for the suffix and the terminator.
    for (const char* p = pszDigits; *p && n < kBufferSize - 2; ++p)
        pszBuffer[n++] = *p;
    if (cSuffix)
        pszBuffer[n++] = cSuffix;
    pszBuffer[n] = '\0';
}

const char* FormatDateInto(char* pszBuffer, int nDay, int nMonth, int nYear)
{
    const int nOrder = g_pFormattingOptions ? g_pFormattingOptions->m_nDate : 0;
    // The remainder of a negative year is negative, so 100 is added and the remainder taken again:
    // -1 becomes 99, and 2005 becomes 5, printed as 05.
    const int nShortYear = ((nYear % 100) + 100) % 100;
    switch (nOrder) {
    case 1:
        std::snprintf(pszBuffer, kBufferSize, "%02d/%02d/%02d", nMonth, nDay, nShortYear);
        break;
    case 2:
        std::snprintf(pszBuffer, kBufferSize, "%02d/%02d/%02d", nShortYear, nMonth, nDay);
        break;
    default:
        std::snprintf(pszBuffer, kBufferSize, "%02d/%02d/%02d", nDay, nMonth, nShortYear);
        break;
    }
    return pszBuffer;
}

const char* Word(int nItem)
{
    const char* pszWord = GetTableText(kWordSet, nItem);
    return pszWord ? pszWord : "";
}

const char* ResultWord(int nOwnGoals, int nOtherGoals)
{
    if (nOwnGoals > nOtherGoals)
        return Word(kWinItem);
    return Word(nOwnGoals == nOtherGoals ? kDrawItem : kLossItem);
}

}  // namespace

void InstallFormattingOptions(const COptions* pOptions)
{
    g_pFormattingOptions = pOptions;
}

const char* GetCompetitionDisplayName(int nSlot)
{
    // Default options answer while none are installed, so names can be asked for before
    // InstallFormattingOptions.
    static const COptions s_builtIn;
    return (g_pFormattingOptions ? g_pFormattingOptions : &s_builtIn)->GetCompetitionName(nSlot);
}

double ConvertCurrency(double dAmount)
{
    return dAmount * GetCurrencyFactor(CurrentCurrency());
}

double ConvertCurrencyBack(double dAmount)
{
    return dAmount / GetCurrencyFactor(CurrentCurrency());
}

const char* FormatMoney(double dAmount, uint8_t bHundredths, uint8_t bDecimals, uint8_t nPeriod, uint8_t,
                        uint8_t bConvert)
{
    const int nCurrency = CurrentCurrency();
    if (bHundredths)
        dAmount *= 0.01;
    if (bConvert)
        dAmount = ConvertCurrency(dAmount);
    const CURRENCYRULES rules = GetCurrencyRules(nCurrency, bHundredths != 0, bDecimals != 0);
    // The divisor belongs to the conversion: an unconverted amount keeps its full size but still
    // gets the currency's decimals and suffix.
    if (bConvert)
        dAmount /= rules.dDivisor;
    // The amount is taken as yearly: 52000 shows as 1000 a week, and 12000 as 1000 a month.
    if (nPeriod == MONEY_PER_WEEK)
        dAmount *= 1.0 / 52.0;
    else if (nPeriod == MONEY_PER_MONTH)
        dAmount *= 1.0 / 12.0;

    // Has to come before the cap, because fmin ignores a NaN and would return the largest amount
    // instead.
    if (std::isnan(dAmount))
        dAmount = 0.0;
    const bool bNegative = dAmount < 0.0;
    // The cap has 19 digits and takes 6 separators; with two decimals, sign, suffix and terminator
    // that makes 31 of the buffer's 35 characters. An infinite amount ends up at the cap too.
    dAmount = std::fmin(std::fabs(dAmount), kLargestMoney);

    char szNumber[kBufferSize];
    std::snprintf(szNumber, sizeof(szNumber), "%.*f", rules.nDecimals, dAmount);
    char cThousands = ',';
    char cDecimal = '.';
    GetNumberSeparators(&cThousands, &cDecimal);
    // The decimal point is exchanged before the grouping, as a thousands dot would otherwise be
    // found first: 1234567.50 becomes 1234567,50 and then 1.234.567,50.
    if (cDecimal != '.')
        if (char* pcPoint = std::strchr(szNumber, '.'))
            *pcPoint = cDecimal;
    InsertThousands(szNumber, sizeof(szNumber), cThousands);

    char* pszBuffer = g_MoneyBuffers.Next();
    // Rounding may turn a tiny negative amount into zero; it shows no sign.
    const bool bShowSign = bNegative && std::strpbrk(szNumber, "123456789") != nullptr;
    JoinInto(pszBuffer, bShowSign, szNumber, rules.bSuffix ? rules.cSuffix : '\0');
    return pszBuffer;
}

double MoneyValueFromText(const char* pszText, uint8_t bHundredths)
{
    char szText[64];
    std::snprintf(szText, sizeof(szText), "%s", pszText ? pszText : "");
    NormaliseNumberText(szText);
    double dValue = std::strtod(szText, nullptr);
    // strtod also reads "inf" and "nan" and overflows on something like 1e999; all of these count
    // as 0, as does a text without a number.
    if (!std::isfinite(dValue))
        dValue = 0.0;
    const CURRENCYRULES rules = GetCurrencyRules(CurrentCurrency(), bHundredths != 0, true);
    // Undoes FormatMoney's steps in reverse, except for the period. With a divisor of 1000 and a
    // factor of 2, a typed 3 becomes 3000, then 1500, and 150000 in hundredths.
    dValue = ConvertCurrencyBack(dValue * rules.dDivisor);
    return bHundredths ? dValue * 100.0 : dValue;
}

void SetMoneyText(CXStatic* pText, double dAmount, uint8_t nPeriod)
{
    if (pText)
        pText->SetText("%s", FormatMoney(dAmount, 0, 1, nPeriod, 0, 1));
}

const char* FormatThousands(int32_t nValue)
{
    char szDigits[kBufferSize];
    // Widened before the sign is dropped, because -2147483648 has no positive counterpart in 32
    // bits.
    std::snprintf(szDigits, sizeof(szDigits), "%lld", std::llabs(static_cast<long long>(nValue)));
    // Grouped like the money beside it on the same screen.
    char cThousands = ',';
    char cDecimal = '.';
    GetNumberSeparators(&cThousands, &cDecimal);
    InsertThousands(szDigits, sizeof(szDigits), cThousands);
    char* pszBuffer = g_ThousandsBuffers.Next();
    JoinInto(pszBuffer, nValue < 0, szDigits, '\0');
    return pszBuffer;
}

const char* FormatRate(double dPercent)
{
    char cThousands = ',';
    char cDecimal = '.';
    GetNumberSeparators(&cThousands, &cDecimal);
    char* pszBuffer = g_RateBuffers.Next();
    // Rates are not grouped, so 1234.5 shows as 1234.50%; a value that is not finite shows as
    // 0.00%.
    std::snprintf(pszBuffer, kBufferSize, "%.2f%%", std::isfinite(dPercent) ? dPercent : 0.0);
    // A decimal-comma language writes 16,95% as its money does.
    if (char* pszPoint = std::strchr(pszBuffer, '.'))
        *pszPoint = cDecimal;
    return pszBuffer;
}

const char* FormatContractTime(int nLeft, int nLength)
{
    char* pszBuffer = g_ContractBuffers.Next();
    // An expired contract shows 0 rather than a negative time: -2 of 5 gives "0 (5)".
    std::snprintf(pszBuffer, kBufferSize, "%d (%d)", nLeft < 0 ? 0 : nLeft, nLength);
    return pszBuffer;
}

const char* FormatDate(int nDay, int nMonth, int nYear)
{
    return FormatDateInto(g_DateBuffers.Next(), nDay, nMonth, nYear);
}

const char* FormatDateRecord(const DATERECORD& date)
{
    return FormatDateInto(g_DateRecordBuffers.Next(), date.byDay, date.byMonth, date.wYear);
}

const char* FormatDate(const CDate& date)
{
    return FormatDateInto(g_CDateBuffers.Next(), date.GetDay(), date.GetMonth(), date.GetYear());
}

const char* FormatScore(char* pszOutput, size_t nSize, int nGoalsA, int nGoalsB)
{
    // The buffer is optional: without one the caller still gets the result word, seen from side A.
    if (pszOutput && nSize > 0)
        std::snprintf(pszOutput, nSize, "%d - %d", nGoalsA, nGoalsB);
    return ResultWord(nGoalsA, nGoalsB);
}

void FormatScoreWithKind(char* pszOutput, size_t nSize, int nHomeGoals, int nAwayGoals, int nResultKind)
{
    if (!pszOutput || nSize == 0)
        return;
    // The words of the records' result codes (MatchRecords.h): a shoot-out,
    // an aggregate, away goals and a golden goal in extra time, the home
    // side's win (1-4) before the goals and the away side's (7-10) after.
    constexpr int kShootOutWord = 28, kExtraTimeWord = 29, kAggregateWord = 30, kAwayGoalsWord = 31;
    // Ordered by result kind, not by word number: kinds 1 and 7 take the first entry, 4 and 10 the
    // last.
    static const int kKindWords[4] = {kShootOutWord, kAggregateWord, kAwayGoalsWord, kExtraTimeWord};
    switch (nResultKind) {
    case 0:
    case 5:
    case 6:
    case 11:
        std::snprintf(pszOutput, nSize, "%d - %d", nHomeGoals, nAwayGoals);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        std::snprintf(pszOutput, nSize, "%s %d - %d", Word(kKindWords[nResultKind - 1]), nHomeGoals, nAwayGoals);
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        std::snprintf(pszOutput, nSize, "%d - %d %s", nHomeGoals, nAwayGoals, Word(kKindWords[nResultKind - 7]));
        break;
    default:
        *pszOutput = '\0';
        break;
    }
}

const char* FormatFixtureScore(int nSide, char* pszOutput, size_t nSize, int8_t cHomeGoals, int8_t cAwayGoals,
                               uint8_t byResultKind)
{
    FormatScoreWithKind(pszOutput, nSize, cHomeGoals, cAwayGoals, byResultKind);
    const bool bHome = nSide == 0;
    // A shoot-out's winner comes from the kind, since level goals would read as a draw: 1 - 1 with
    // kind 1 is a win for home and a loss for away. Other kinds are judged by the goals passed in.
    if (byResultKind == 1)
        return Word(bHome ? kWinItem : kLossItem);
    if (byResultKind == 7)
        return Word(bHome ? kLossItem : kWinItem);
    return bHome ? ResultWord(cHomeGoals, cAwayGoals) : ResultWord(cAwayGoals, cHomeGoals);
}

namespace {

// The conversions of a format in order, each with its length modifiers ("ld"
// for "%-8ld"); false for a conversion no text of the tables may hold.
bool ListConversions(const char* psz, std::string& conversions)
{
    constexpr const char* kFlags = "-+ #0";
    constexpr const char* kModifiers = "hlLjzt";
    constexpr const char* kLetters = "diouxXcsfeEgG";
    for (; *psz; ++psz) {
        if (*psz != '%')
            continue;
        // A doubled percent sign prints itself and takes no value, so it is not listed.
        if (*++psz == '%')
            continue;
        // strchr also finds the terminator of its list, so *psz must be tested first or the loop
        // would run past the end of the text.
        while (*psz && std::strchr(kFlags, *psz))
            ++psz;
        while (std::isdigit(static_cast<unsigned char>(*psz)))
            ++psz;
        if (*psz == '.')
            for (++psz; std::isdigit(static_cast<unsigned char>(*psz));)
                ++psz;
        // Modifiers are kept because they change the type of the value read; flags, width and
        // precision are dropped, so "%-8ld" matches "%ld".
        while (*psz && std::strchr(kModifiers, *psz))
            conversions += *psz++;
        // This also refuses a width given as * and numbered values such as "%1$s", which would
        // change how the arguments are read.
        if (!*psz || !std::strchr(kLetters, *psz))
            return false;
        conversions += *psz;
        conversions += ' ';
    }
    return true;
}

}  // namespace

std::string FormatTableText(const char* pszText, const char* pszFallback, ...)
{
    std::string expected, found;
    const char* pszFormat = pszFallback;
    // Order counts as well: "%d %s" against a fallback of "%s %d" lists "d s " instead of "s d ",
    // so the fallback is used. A missing or empty text is not logged.
    if (pszText && ListConversions(pszFallback, expected) && ListConversions(pszText, found) && found == expected)
        pszFormat = pszText;
    else if (pszText && *pszText)
        DebugLog(0, "[FormatTableText] The text \"%s\" does not take the values of \"%s\"", pszText, pszFallback);
    // Longer results are cut to 1023 characters; the returned string is a copy, so it does not
    // depend on any ring.
    char szText[1024];
    va_list args;
    va_start(args, pszFallback);
    std::vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);
    return szText;
}
