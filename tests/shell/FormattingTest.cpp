// Money, numbers, dates and scores as the options ask for them, worked by
// hand for every currency and date order.
#include "shell/COptions.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "tools/textkit/TextCompiler.h"
#include "world/root/MatchRecords.h"
#include "xframework/CXClient.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"
#include "xframework/LanguageSeparators.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FormattingTest : public ::testing::Test {
protected:
    void SetUp() override { InstallFormattingOptions(&m_options); }
    void TearDown() override
    {
        InstallFormattingOptions(nullptr);
        SetNumberSeparatorOption(0);
        SetLanguageNumberSeparators(0, '.');
    }
    void SetCurrency(int nCurrency)
    {
        m_options.m_nCurrency = static_cast<uint8_t>(nCurrency);
        SetNumberSeparatorOption(nCurrency);
    }

    COptions m_options;
};

struct MoneyCase {
    int nCurrency;
    double dAmount;
    uint8_t bHundredths;
    uint8_t bDecimals;
    uint8_t nPeriod;
    uint8_t bConvert;
    const char* pszExpected;
};

TEST_F(FormattingTest, MoneyInEveryCurrency)
{
    const MoneyCase cases[] = {
        // 1234567 x 1
        {0, 1234567, 0, 0, MONEY_AS_STORED, 1, "1,234,567"},
        // x 2780 / 1000 = 3432096.26, no decimals without hundredths
        {1, 1234567, 0, 1, MONEY_AS_STORED, 1, "3.432.096k"},
        // 1234.56 x 9.4 = 11604.864: never decimals, space between groups
        {2, 123456, 1, 1, MONEY_AS_STORED, 1, "11 605"},
        // A round sum stays round: 6,000,000 x 9.4.
        {2, 6000000, 0, 0, MONEY_AS_STORED, 1, "56 400 000"},
        {3, 1000, 0, 1, MONEY_AS_STORED, 1, "2.800"},
        // 12345.67 x 240 / 1000 = 2962.9608
        {4, 1234567, 1, 1, MONEY_AS_STORED, 1, "2.962,96k"},
        // x 1.43, cents like the pound
        {5, 1000, 0, 0, MONEY_AS_STORED, 1, "1,430"},
        {5, 12345, 1, 1, MONEY_AS_STORED, 1, "176.53"},
        // Negatives keep their sign in front of the separators and the suffix.
        {0, -123456789, 1, 1, MONEY_AS_STORED, 1, "-1,234,567.89"},
        {1, -1000000, 0, 0, MONEY_AS_STORED, 1, "-2.780.000k"},
        {0, -1234567.891, 0, 1, MONEY_AS_STORED, 1, "-1,234,568"},
        // Decimals need both flags.
        {0, 123456, 1, 0, MONEY_AS_STORED, 1, "1,235"},
        // Yearly sums per week and per month.
        {0, 5200, 0, 0, MONEY_PER_WEEK, 1, "100"},
        {0, 1200, 0, 0, MONEY_PER_MONTH, 1, "100"},
        {3, 52000, 0, 0, MONEY_PER_WEEK, 1, "2.800"},
        // Rounding that carries into a new group, and small amounts.
        {0, 999.6, 0, 0, MONEY_AS_STORED, 1, "1,000"},
        {0, 999999.5, 0, 0, MONEY_AS_STORED, 1, "1,000,000"},
        {0, 5, 1, 1, MONEY_AS_STORED, 1, "0.05"},
        {0, 0, 0, 0, MONEY_AS_STORED, 1, "0"},
        {0, -0.4, 0, 0, MONEY_AS_STORED, 1, "0"},
        {0, 12, 0, 0, MONEY_AS_STORED, 1, "12"},
        {0, 123, 0, 0, MONEY_AS_STORED, 1, "123"},
        {0, 1234, 0, 0, MONEY_AS_STORED, 1, "1,234"},
        // Without conversion the amount is shown as it is, in the currency's form.
        {1, 1234, 0, 0, MONEY_AS_STORED, 0, "1.234k"},
        // Amounts past what a buffer holds show the limit.
        {0, 1e300, 0, 0, MONEY_AS_STORED, 1, "1,000,000,000,000,000,000"},
        {4, -1e300, 1, 1, MONEY_AS_STORED, 0, "-1.000.000.000.000.000.000,00k"},
        {0, std::numeric_limits<double>::quiet_NaN(), 0, 0, MONEY_AS_STORED, 1, "0"},
    };
    for (const MoneyCase& c : cases) {
        SetCurrency(c.nCurrency);
        EXPECT_STREQ(FormatMoney(c.dAmount, c.bHundredths, c.bDecimals, c.nPeriod, 0, c.bConvert), c.pszExpected)
            << "currency " << c.nCurrency << ", amount " << c.dAmount;
    }
}

TEST_F(FormattingTest, CurrencyOutsideTheTableReadsAsTheFirst)
{
    SetCurrency(9);
    EXPECT_STREQ(FormatMoney(1234567, 0, 0, MONEY_AS_STORED, 0, 1), "1,234,567");
    EXPECT_DOUBLE_EQ(ConvertCurrency(10), 10);
    m_options.m_nCurrency = 255;
    EXPECT_DOUBLE_EQ(ConvertCurrencyBack(10), 10);
}

TEST_F(FormattingTest, ConversionBackUndoesTheFactor)
{
    SetCurrency(1);
    EXPECT_DOUBLE_EQ(ConvertCurrency(2), 5560);
    EXPECT_DOUBLE_EQ(ConvertCurrencyBack(5560), 2);
    SetCurrency(4);
    EXPECT_DOUBLE_EQ(ConvertCurrencyBack(ConvertCurrency(1234.5)), 1234.5);
}

TEST_F(FormattingTest, TypedMoneyReadsBackToTheStoredUnit)
{
    struct Case {
        int nCurrency;
        const char* pszText;
        uint8_t bHundredths;
        double dExpected;
    };
    const Case cases[] = {
        {0, "1,234,567", 0, 1234567},
        {0, "1,234.56", 1, 123456},
        // 3432096 thousands x 1000 / 2780
        {1, "3.432.096", 0, 1234566.906475},
        {2, "11 605", 0, 1234.574468},
        // 2962.96 x 1000 / 240 x 100
        {4, "2.962,96", 1, 1234566.666667},
        {3, "-2.800", 0, -1000},
        {0, "none", 0, 0},
        {0, "", 0, 0},
        {0, "1e999", 0, 0},
    };
    for (const Case& c : cases) {
        SetCurrency(c.nCurrency);
        EXPECT_NEAR(MoneyValueFromText(c.pszText, c.bHundredths), c.dExpected, 1e-3) << c.pszText;
    }
}

class LabelScreen : public CXClient {
public:
    LabelScreen() { SetClientRect(0, 0, 200, 100); }
};

TEST_F(FormattingTest, MoneyLabelShowsConvertedWholeAmounts)
{
    LabelScreen screen;
    screen.OnInitDialog();
    auto* pLabel = static_cast<CXStatic*>(screen.AddControlXYWH(XCONTROL_STATIC, 10, 10, 100, 18, 3, nullptr));
    ASSERT_TRUE(pLabel);
    SetCurrency(0);
    SetMoneyText(pLabel, 5200, MONEY_PER_WEEK);
    EXPECT_STREQ(pLabel->Text(), "100");
    // 1234567 x 240 / 1000 = 296296.08, whole without hundredths
    SetCurrency(4);
    SetMoneyText(pLabel, 1234567, MONEY_AS_STORED);
    EXPECT_STREQ(pLabel->Text(), "296.296k");
    SetMoneyText(nullptr, 1, MONEY_AS_STORED);
    screen.OnDestroy();
}

TEST_F(FormattingTest, MoneyResultsStayValidForTenCalls)
{
    SetCurrency(0);
    const char* results[10];
    for (int i = 0; i < 10; ++i)
        results[i] = FormatMoney(i, 0, 0, MONEY_AS_STORED, 0, 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(results[i], std::to_string(i).c_str());
    FormatMoney(77, 0, 0, MONEY_AS_STORED, 0, 1);
    EXPECT_STREQ(results[0], "77");
    EXPECT_STREQ(results[1], "1");
}

TEST_F(FormattingTest, ThousandsFollowTheLanguagesSeparatorLikeMoney)
{
    // The language chooses the currency, and the currency the separators:
    // English groups with ',', French with ' ', German with '.'.
    struct Case {
        int nCurrency;
        int32_t nValue;
        const char* pszExpected;
    };
    const Case cases[] = {
        {0, 0, "0"},           {0, 999, "999"},         {0, 1000, "1,000"},
        {0, -1234, "-1,234"},  {0, 32200, "32,200"},    {0, INT_MAX, "2,147,483,647"},
        {0, INT_MIN, "-2,147,483,648"},
        {2, 0, "0"},           {2, 999, "999"},         {2, -999, "-999"},
        {2, 1000, "1 000"},    {2, -1234, "-1 234"},    {2, 32200, "32 200"},
        {2, 123456, "123 456"}, {2, INT_MIN, "-2 147 483 648"},
        {3, 32200, "32.200"},  {3, INT_MAX, "2.147.483.647"},
    };
    for (const Case& c : cases) {
        SetCurrency(c.nCurrency);
        EXPECT_STREQ(FormatThousands(c.nValue), c.pszExpected) << c.nCurrency << ": " << c.nValue;
        // A count and an amount of money side by side are grouped alike.
        EXPECT_STREQ(FormatThousands(c.nValue), FormatMoney(c.nValue, 0, 0, MONEY_AS_STORED, 0, 0))
            << c.nCurrency << ": " << c.nValue;
    }
    SetCurrency(0);
    const char* a = FormatThousands(1);
    FormatThousands(2);
    FormatThousands(3);
    FormatThousands(4);
    EXPECT_STREQ(a, "1");
    FormatThousands(5);
    EXPECT_STREQ(a, "5");
}

TEST_F(FormattingTest, RatesTakeTheDecimalSeparatorOfTheirMoney)
{
    struct Case {
        int nCurrency;
        double dPercent;
        const char* pszExpected;
    };
    const Case cases[] = {
        {0, 16.95, "16.95%"}, {0, 0.0, "0.00%"},  {0, -2.5, "-2.50%"},  {2, 16.95, "16,95%"},
        {3, 12.5, "12,50%"},  {0, std::nan(""), "0.00%"},
    };
    for (const Case& c : cases) {
        SetCurrency(c.nCurrency);
        EXPECT_STREQ(FormatRate(c.dPercent), c.pszExpected) << c.nCurrency << ": " << c.dPercent;
    }
    SetCurrency(0);
}

// A language's own separators take the place of the currency's: French
// groups with a no-break space (a wrapped line never splits the number) and
// writes a decimal comma, whatever the currency; typed back, a plain blank
// groups as well.
TEST_F(FormattingTest, ALanguagesSeparatorsOutrankTheCurrencys)
{
    SetCurrency(0);
    SetLanguageNumberSeparators(kNoBreakSpace, ',');
    EXPECT_STREQ(FormatMoney(77810000, 0, 0, MONEY_AS_STORED, 0, 1), "77\xA0"
                                                                     "810\xA0"
                                                                     "000");
    EXPECT_STREQ(FormatThousands(-32200), "-32\xA0"
                                          "200");
    EXPECT_STREQ(FormatRate(17.25), "17,25%");
    EXPECT_DOUBLE_EQ(MoneyValueFromText("77 810 000", 0), 77810000.0);
    EXPECT_DOUBLE_EQ(MoneyValueFromText("77\xA0"
                                        "810,5",
                                        0),
                     77810.5);
    SetLanguageNumberSeparators('.', ',');
    EXPECT_STREQ(FormatMoney(77810000, 0, 0, MONEY_AS_STORED, 0, 1), "77.810.000");
    // Without a language's, the currency's come back.
    SetLanguageNumberSeparators(0, '.');
    EXPECT_STREQ(FormatMoney(77810000, 0, 0, MONEY_AS_STORED, 0, 1), "77,810,000");
    EXPECT_STREQ(FormatRate(17.25), "17.25%");
}

TEST_F(FormattingTest, DatesInEveryOrder)
{
    struct Case {
        int nOrder;
        int nDay, nMonth, nYear;
        const char* pszExpected;
    };
    const Case cases[] = {
        {0, 5, 3, 2001, "05/03/01"},   {1, 5, 3, 2001, "03/05/01"},   {2, 5, 3, 2001, "01/03/05"},
        {0, 31, 12, 1999, "31/12/99"}, {1, 31, 12, 1999, "12/31/99"}, {2, 31, 12, 1999, "99/12/31"},
        {0, 1, 1, 2000, "01/01/00"},   {2, 29, 2, 2100, "00/02/29"},
        // An order outside the three reads as day/month/year.
        {7, 5, 3, 2001, "05/03/01"},
    };
    for (const Case& c : cases) {
        m_options.m_nDate = static_cast<uint8_t>(c.nOrder);
        EXPECT_STREQ(FormatDate(c.nDay, c.nMonth, c.nYear), c.pszExpected) << "order " << c.nOrder;
        DATERECORD record;
        record.wYear = static_cast<uint16_t>(c.nYear);
        record.byMonth = static_cast<uint8_t>(c.nMonth);
        record.byDay = static_cast<uint8_t>(c.nDay);
        EXPECT_STREQ(FormatDateRecord(record), c.pszExpected);
        EXPECT_STREQ(FormatDate(CDate(c.nYear, c.nMonth, c.nDay)), c.pszExpected);
    }
}

TEST_F(FormattingTest, DateHelpersKeepTheirOwnBuffers)
{
    const char* pszDate = FormatDate(1, 2, 2003);
    const char* pszRecord = FormatDateRecord(DATERECORD{2004, 5, 6});
    for (int i = 0; i < 3; ++i)
        FormatDate(CDate(2010, 10, 10));
    EXPECT_STREQ(pszDate, "01/02/03");
    EXPECT_STREQ(pszRecord, "06/05/04");
}

// The words of table 114 come from a compiled table, as in the game.
class ScoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("scores_" + std::to_string(::getpid()));
        fs::create_directories(m_folder / "src");
        std::ofstream(m_folder / "src" / "ControlScript.txt") << "1 | x\n";
        std::ofstream(m_folder / "src" / "TextDescriptionScript.txt") << "";
        std::ofstream(m_folder / "src" / "TableTextScript.txt")
            << "114.2 | Win\n114.3 | Draw\n114.4 | Loss\n114.28 | (pens)\n114.29 | (aet)\n"
               "114.30 | (agg)\n114.31 | (away)\n";
        std::string error;
        ASSERT_TRUE(tools::compileLanguage((m_folder / "src").string(), m_folder.string(), "English", error)) << error;
        ASSERT_TRUE(m_table.LoadFile((m_folder / "TableTextScript/English/TableTextScript.ttc").c_str()));
        m_table.Install();
    }
    void TearDown() override
    {
        m_table.Free();
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
    CTableText m_table;
};

TEST_F(ScoreTest, PlainScoreGivesTheFirstSidesWord)
{
    char szScore[16];
    EXPECT_STREQ(FormatScore(szScore, sizeof szScore, 3, 1), "Win");
    EXPECT_STREQ(szScore, "3 - 1");
    EXPECT_STREQ(FormatScore(szScore, sizeof szScore, 2, 2), "Draw");
    EXPECT_STREQ(szScore, "2 - 2");
    EXPECT_STREQ(FormatScore(szScore, sizeof szScore, 0, 12), "Loss");
    EXPECT_STREQ(szScore, "0 - 12");
}

TEST_F(ScoreTest, ResultKindsGiveTheirTextAndWord)
{
    struct Case {
        int nKind;
        int nHome, nAway;
        const char* pszText;
        const char* pszHomeWord;
        const char* pszAwayWord;
    };
    const Case cases[] = {
        {0, 2, 1, "2 - 1", "Win", "Loss"},
        {5, 1, 1, "1 - 1", "Draw", "Draw"},
        {6, 0, 3, "0 - 3", "Loss", "Win"},
        {11, 4, 0, "4 - 0", "Win", "Loss"},
        // Kind 1 is the home side's win whatever the goals; kind 7 the away side's.
        {1, 1, 2, "(pens) 1 - 2", "Win", "Loss"},
        {7, 3, 1, "3 - 1 (pens)", "Loss", "Win"},
        {2, 1, 1, "(agg) 1 - 1", "Draw", "Draw"},
        {3, 2, 2, "(away) 2 - 2", "Draw", "Draw"},
        {4, 1, 0, "(aet) 1 - 0", "Win", "Loss"},
        {8, 2, 1, "2 - 1 (agg)", "Win", "Loss"},
        {9, 0, 1, "0 - 1 (away)", "Loss", "Win"},
        {10, 5, 4, "5 - 4 (aet)", "Win", "Loss"},
        // A tie level after extra time won on penalties, and one ended by a golden goal.
        {MATCHRESULT_AWAY_SHOOT_OUT, 1, 1, "1 - 1 (pens)", "Loss", "Win"},
        {MATCHRESULT_HOME_GOLDEN_GOAL, 2, 1, "(aet) 2 - 1", "Win", "Loss"},
        // Kinds past the table write nothing; the word follows the goals.
        {12, 2, 0, "", "Win", "Loss"},
        {255, 0, 0, "", "Draw", "Draw"},
    };
    for (const Case& c : cases) {
        char szHome[32] = "junk";
        char szAway[32] = "junk";
        const auto cHome = static_cast<int8_t>(c.nHome);
        const auto cAway = static_cast<int8_t>(c.nAway);
        const auto byKind = static_cast<uint8_t>(c.nKind);
        EXPECT_STREQ(FormatFixtureScore(0, szHome, sizeof szHome, cHome, cAway, byKind), c.pszHomeWord) << c.nKind;
        EXPECT_STREQ(FormatFixtureScore(1, szAway, sizeof szAway, cHome, cAway, byKind), c.pszAwayWord) << c.nKind;
        EXPECT_STREQ(szHome, c.pszText) << c.nKind;
        EXPECT_STREQ(szAway, c.pszText) << c.nKind;
    }
}

// The shipped words sit where the result codes look for them: a tie won on
// penalties does not read as one won in extra time.
TEST(ShippedScoreWords, AShootOutAndAGoldenGoalReadAsTheyWereWon)
{
    const fs::path previous = fs::current_path();
    fs::current_path(BRELLOX_GAME_DIR);
    CTableText tables;
    const bool bLoaded = tables.Load("English");
    fs::current_path(previous);
    ASSERT_TRUE(bLoaded);
    tables.Install();
    char szScore[32];
    FormatScoreWithKind(szScore, sizeof szScore, 1, 1, MATCHRESULT_HOME_SHOOT_OUT);
    EXPECT_STREQ(szScore, "(pens) 1 - 1");
    FormatScoreWithKind(szScore, sizeof szScore, 2, 3, MATCHRESULT_AWAY_GOLDEN_GOAL);
    EXPECT_STREQ(szScore, "2 - 3 (a.e.t.)");
    tables.Free();
}

TEST_F(ScoreTest, ScoreTextStopsAtTheEndOfItsBuffer)
{
    char szBuffer[12];
    std::memset(szBuffer, '#', sizeof szBuffer);
    FormatFixtureScore(0, szBuffer, 6, 1, 2, MATCHRESULT_HOME_GOLDEN_GOAL);
    EXPECT_STREQ(szBuffer, "(aet)");
    EXPECT_EQ(szBuffer[6], '#');
    std::memset(szBuffer, '#', sizeof szBuffer);
    FormatScore(szBuffer, 4, 10, 10);
    EXPECT_STREQ(szBuffer, "10 ");
    EXPECT_EQ(szBuffer[4], '#');
}

// A text of the tables is a format only when its conversions are those of
// the literal fallback the values were checked against; a text holding %n,
// a '*' or other conversions would read or write past the values.
TEST(FormatTableText, ATextIsAFormatOnlyWhenItTakesTheValuesOfItsFallback)
{
    const struct {
        const char* pszText;
        const char* pszExpected;
    } cases[] = {
        {"Sack %s for %s?", "Sack Smith for 1,000?"},
        {"%-8s costs %5s", "Smith    costs 1,000"},
        {"100%% sure: %s, %s", "100% sure: Smith, 1,000"},
        {"Sack %s%n for %s?", "Smith (1,000)"},
        {"Sack %s for %d?", "Smith (1,000)"},
        {"Sack %s?", "Smith (1,000)"},
        {"Sack %*s for %s?", "Smith (1,000)"},
        {"Sack %s for %s %s", "Smith (1,000)"},
        {"Sack %1$s", "Smith (1,000)"},
        {nullptr, "Smith (1,000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText ? c.pszText : "(none)");
        EXPECT_EQ(FormatTableText(c.pszText, "%s (%s)", "Smith", "1,000"), c.pszExpected);
    }
    EXPECT_EQ(FormatTableText("Leg %d", "%d", 2), "Leg 2");
    EXPECT_EQ(FormatTableText("Group %c", "%c", 'B'), "Group B");
    EXPECT_EQ(FormatTableText("Group %s", "%c", 'B'), "B");
}

}  // namespace
