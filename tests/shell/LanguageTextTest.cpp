// The three language text readers: what the text compiler writes reads back
// item for item, and a damaged or cut file is refused as a whole without a
// read past its end.
#include "LogCapture.h"

#include "common/LanguageFiles.h"

#include "shell/CControlText.h"
#include "shell/CTableText.h"
#include "shell/CTextDescription.h"
#include "tools/textkit/TextCompiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Compiles three small scripts into English language files for each test, then reads them back
// through CControlText, CTableText and CTextDescription. Some tests check the texts item by item,
// some the fall back to English for another language. The others damage the compiled bytes in
// memory and pass them to LoadDamaged, which loads them as a stream and, if the reader accepts
// them, lets Walk follow all it hands out. A damaged file may be accepted after a random flip, but
// its strings and runs must still end.
class LanguageTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("langtext_" + std::to_string(::getpid()));
        fs::create_directories(m_folder / "src");
        // Leaves gaps on purpose: 884 has no tooltip, 1174 has no text, and 1174 is the highest id
        // the readers take. The script's backslash and t become a tab.
        Write("src/ControlScript.txt", "3 | Go\\ton | Next day\n884 | OK\n1174 | | Last\n");
        Write("src/TableTextScript.txt", "0.0 | zero\n95.1 | Quit?\n95.3 | Three\n114.24 | New Training Plan\n"
                                         "230.2 | last\n");
        Write("src/TextDescriptionScript.txt", "2 | center\n2 | 100 | 50 | Top\\tBottom\n2 | left\n2 | 5 | 6 | x\n"
                                               "4 | 1 | 2 | four\n");
        std::string error;
        // Fatal, so that no test body runs without the compiled files.
        ASSERT_TRUE(tools::compileLanguage((m_folder / "src").string(), m_folder.string(), "English", error)) << error;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static const char* ControlFile() { return "ControlsScripts/English/ControlScript.csc"; }
    static const char* TableFile() { return "TableTextScript/English/TableTextScript.ttc"; }
    static const char* DescriptionFile() { return "TextDescriptionScript/English/TextDescriptionScript.tdc"; }

    // Loads bytes with each reader in turn; a reader that accepts them must
    // hand out only whole strings and runs that end.
    template <typename Reader>
    static bool LoadDamaged(std::string bytes)
    {
        // The bytes are the function's own copy and outlive the stream. An empty buffer, as in a
        // cut at 0, can make fmemopen return null, and that counts as refused.
        FILE* pFile = fmemopen(bytes.data(), bytes.size(), "rb");
        if (!pFile)
            return false;
        Reader reader;
        const bool bLoaded = reader.LoadStream(pFile);
        std::fclose(pFile);
        // The reader's type picks the Walk overload. The stream is closed by now, so the texts
        // must not depend on it.
        if (bLoaded)
            Walk(reader);
        return bLoaded;
    }
    static void Walk(const CControlText& text)
    {
        // strlen reads each string up to its null, so a string that ran off its block would be
        // read past the end here.
        for (int id = 0; id < CControlText::kEntryCount; ++id)
            for (const char* psz : {text.GetText(id), text.GetTooltip(id)})
                if (psz)
                    (void)std::strlen(psz);
    }
    static void Walk(const CTableText& text)
    {
        for (int set = 0; set < CTableText::kSetCount; ++set) {
            int nCount = -1;
            const char* const* ppItems = text.GetTableTextSet(set, &nCount);
            ASSERT_TRUE(ppItems);
            ASSERT_GE(nCount, 0);
            // The set must end in a null just after its counted items. A null before that is an
            // item left out, which is why the loop goes by the count.
            EXPECT_EQ(ppItems[nCount], nullptr);
            for (int i = 0; i < nCount; ++i)
                if (ppItems[i])
                    (void)std::strlen(ppItems[i]);
        }
    }
    static void Walk(const CTextDescription& text)
    {
        for (int i = 0; i < text.GetCount(); ++i)
            for (const TEXTDESCRIPTIONRECORD* p = text.GetTextDescription(i); p && p->x != -1; ++p)
                if (p->pszText)
                    (void)std::strlen(p->pszText);
    }

    template <typename Reader>
    void ExpectEveryCutRefused(const char* pszFile)
    {
        const std::string bytes = Read(pszFile);
        ASSERT_FALSE(bytes.empty());
        // The whole file must load first; otherwise the refusals below would prove nothing about
        // the cuts.
        ASSERT_TRUE(LoadDamaged<Reader>(bytes));
        for (size_t nCut = 0; nCut < bytes.size(); ++nCut)
            if (LoadDamaged<Reader>(bytes.substr(0, nCut))) {
                ADD_FAILURE() << pszFile << " accepted when cut at " << nCut;
                // One failure is enough; a reader that misses one cut may miss thousands.
                break;
            }
        // The size must match exactly, so a single spare byte at the end is refused too.
        EXPECT_FALSE(LoadDamaged<Reader>(bytes + '\0')) << "a byte too many";
    }

    template <typename Reader>
    void FlipBytes(const char* pszFile, unsigned nSeed)
    {
        const std::string bytes = Read(pszFile);
        // A fixed seed gives the same damage on each run, so a failure can be repeated.
        std::mt19937 random(nSeed);
        for (int n = 0; n < 3000; ++n) {
            std::string damaged = bytes;
            // One to three bits are flipped: n = 3 flips one, n = 5 flips three.
            for (int k = 0; k < 1 + n % 3; ++k) {
                // The bit is drawn before the place, as `^=` sequences its operands.
                const int nBit = 1 << (random() % 8);
                char& flipped = damaged[random() % damaged.size()];
                flipped = static_cast<char>(flipped ^ nBit);
            }
            // The result is ignored, since a flip inside a text does no harm to the layout. What
            // counts is that neither the load nor the walk goes astray.
            LoadDamaged<Reader>(damaged);
        }
    }

    fs::path m_folder;
};

TEST_F(LanguageTextTest, ReadsWhatTheCompilerWrote)
{
    CControlText controls;
    ASSERT_TRUE(controls.LoadFile((m_folder / ControlFile()).c_str()));
    EXPECT_STREQ(controls.GetText(3), "Go\ton");
    EXPECT_STREQ(controls.GetTooltip(3), "Next day");
    EXPECT_STREQ(controls.GetText(884), "OK");
    EXPECT_EQ(controls.GetTooltip(884), nullptr);
    EXPECT_EQ(controls.GetText(1174), nullptr);
    EXPECT_STREQ(controls.GetTooltip(1174), "Last");
    EXPECT_EQ(controls.GetText(4), nullptr);
    EXPECT_EQ(controls.GetControlText(1175), nullptr);
    EXPECT_EQ(controls.GetControlText(-1), nullptr);

    CTableText tables;
    ASSERT_TRUE(tables.LoadFile((m_folder / TableFile()).c_str()));
    int nCount = 0;
    const char* const* ppQuit = tables.GetTableTextSet(95, &nCount);
    ASSERT_TRUE(ppQuit);
    // The count is the highest item plus one: items 1 and 3 are given, so 0 and 2 are null within
    // a set of 4.
    EXPECT_EQ(nCount, 4);
    EXPECT_EQ(ppQuit[0], nullptr);  // an item left out
    EXPECT_STREQ(ppQuit[1], "Quit?");
    EXPECT_STREQ(ppQuit[3], "Three");
    EXPECT_EQ(ppQuit[4], nullptr);
    EXPECT_STREQ(tables.GetTableText(0, 0), "zero");
    EXPECT_STREQ(tables.GetTableText(230, 2), "last");
    EXPECT_EQ(tables.GetTableText(95, 4), nullptr);
    EXPECT_EQ(tables.GetTableText(231, 0), nullptr);
    EXPECT_EQ(tables.GetTableText(-1, 0), nullptr);
    // A set without items is still a list, holding only its closing null; it is not a null
    // pointer.
    EXPECT_EQ(tables.GetTableTextSet(7, &nCount)[0], nullptr);
    EXPECT_EQ(nCount, 0);

    // Installed, the global accessors and the shell services read it.
    tables.Install();
    // The default name is item 24 of set 114 in the fixture's script.
    EXPECT_STREQ(GetDefaultPlanName(), "New Training Plan");
    EXPECT_STREQ(GetTableTextSet(95)[1], "Quit?");
    tables.Free();
    // Freeing an installed table also takes it away from the global accessors, which then give
    // null and not a dangling pointer.
    EXPECT_EQ(GetDefaultPlanName(), nullptr);
    EXPECT_EQ(GetTableTextSet(95), nullptr);

    CTextDescription descriptions;
    ASSERT_TRUE(descriptions.LoadFile((m_folder / DescriptionFile()).c_str()));
    descriptions.Install();
    const TEXTDESCRIPTIONRECORD* pRun = GetTextDescription(2);
    ASSERT_TRUE(pRun);
    // An alignment line becomes a record of its own, with a marker in x in place of a position:
    // 9993 for center, 9999 for left. Five records make up this run, the last being the end.
    EXPECT_EQ(pRun[0].x, 9993);
    EXPECT_EQ(pRun[1].x, 100);
    EXPECT_EQ(pRun[1].y, 50);
    EXPECT_STREQ(pRun[1].pszText, "Top\tBottom");
    EXPECT_EQ(pRun[2].x, 9999);
    EXPECT_STREQ(pRun[3].pszText, "x");
    EXPECT_EQ(pRun[4].x, -1);
    EXPECT_EQ(GetTextDescription(3), nullptr);  // no description 3
    EXPECT_STREQ(GetTextDescription(4)->pszText, "four");
    EXPECT_EQ(GetTextDescription(5), nullptr);
    descriptions.Free();
    EXPECT_EQ(GetTextDescription(4), nullptr);
}

TEST_F(LanguageTextTest, LoadsTheShippedEnglishByLanguageName)
{
    const fs::path previous = fs::current_path();
    fs::current_path(BRELLOX_GAME_DIR);
    CControlText controls;
    CTableText tables;
    CTextDescription descriptions;
    const bool bLoaded = controls.Load("English") && tables.Load("English") && descriptions.Load("English");
    // Put back before the fatal check, which could otherwise leave the test with the directory
    // changed.
    fs::current_path(previous);
    ASSERT_TRUE(bLoaded);
    EXPECT_STREQ(controls.GetText(884), "OK");
    EXPECT_STREQ(tables.GetTableText(114, 24), "Own plan");
    // Every nationality a person of the world can have is named.
    for (int nNationality = 1; nNationality <= 101; ++nNationality) {
        const char* pszName = tables.GetTableText(92, nNationality);
        EXPECT_TRUE(pszName && *pszName) << "nationality " << nNationality;
    }
    LogCapture log;
    // Load by itself does not fall back to English; LoadLanguage does.
    EXPECT_FALSE(tables.Load("Klingon"));
    EXPECT_TRUE(log.Contains("TableTextScript\\Klingon\\TableTextScript.ttc"));
}

// Another language lacking texts shows English's in their place, and one
// whose files are missing shows English whole; each gap is logged once.
TEST_F(LanguageTextTest, AnotherLanguageFallsBackToEnglishForWhatItLacks)
{
    const fs::path french = m_folder / "fr";
    fs::create_directories(french);
    std::ofstream(french / "ControlScript.txt") << "3 | Va\\tplus\n";
    std::ofstream(french / "TableTextScript.txt") << "95.1 | Quitter ?\n";
    std::ofstream(french / "TextDescriptionScript.txt") << "4 | 1 | 2 | quatre\n";
    std::string error;
    ASSERT_TRUE(tools::compileLanguage(french.string(), m_folder.string(), "French", error)) << error;
    const fs::path previous = fs::current_path();
    // The loaders are given only a language name and look for its files from the working
    // directory, where both languages were compiled.
    fs::current_path(m_folder);

    LogCapture log;
    CControlText controls;
    CTableText tables;
    CTextDescription descriptions;
    EXPECT_TRUE(controls.LoadLanguage("French"));
    EXPECT_TRUE(tables.LoadLanguage("French"));
    EXPECT_TRUE(descriptions.LoadLanguage("French"));
    EXPECT_STREQ(controls.GetText(3), "Va\tplus");
    EXPECT_STREQ(controls.GetTooltip(3), "Next day");
    EXPECT_STREQ(controls.GetText(884), "OK");
    EXPECT_STREQ(tables.GetTableText(95, 1), "Quitter ?");
    EXPECT_STREQ(tables.GetTableText(95, 3), "Three");
    EXPECT_STREQ(tables.GetTableText(230, 2), "last");
    int nCount = 0;
    const char* const* ppItems = tables.GetTableTextSet(95, &nCount);
    // French alone would end this set after item 1. Filled up from English it has all 4 items, and
    // the closing null moves behind them.
    ASSERT_EQ(nCount, 4);
    EXPECT_EQ(ppItems[nCount], nullptr);
    EXPECT_STREQ(descriptions.GetTextDescription(4)->pszText, "quatre");
    ASSERT_NE(descriptions.GetTextDescription(2), nullptr);
    EXPECT_STREQ(descriptions.GetTextDescription(2)[1].pszText, "Top\tBottom");
    // English has four control texts: text and tooltip of 3, text of 884 and tooltip of 1174.
    // French gives only the text of 3, so three are lacking.
    EXPECT_TRUE(log.Contains("French lacks 3 of the control texts"));
    EXPECT_TRUE(log.Contains("of the table texts"));
    EXPECT_TRUE(log.Contains("of the text descriptions"));

    // No files at all: English whole, logged once however often it is loaded.
    EXPECT_TRUE(tables.LoadLanguage("Klingon"));
    EXPECT_TRUE(tables.LoadLanguage("Klingon"));
    EXPECT_STREQ(tables.GetTableText(95, 1), "Quit?");
    int nLogged = 0;
    // Each matching line adds 1, so the two loads above must have logged the gap once between
    // them.
    for (const std::string& line : log.lines)
        nLogged += line.find("Klingon lacks the table texts") != std::string::npos;
    EXPECT_EQ(nLogged, 1);

    // A game file by language: the language's own, else English's.
    fs::create_directories(m_folder / "Help" / "French");
    fs::create_directories(m_folder / "Help" / "English");
    std::ofstream(m_folder / "Help" / "French" / "001.TXT") << "aide";
    std::ofstream(m_folder / "Help" / "English" / "002.TXT") << "help";
    EXPECT_EQ(LanguageFile("Help", "French", "001.TXT"), "Help\\French\\001.TXT");
    EXPECT_EQ(LanguageFile("Help", "French", "002.TXT"), "Help\\English\\002.TXT");
    // The language's name is matched without regard to case, and the path comes back in the
    // folder's own spelling.
    EXPECT_EQ(LanguageFile("Help", "english", "002.TXT"), "Help\\English\\002.TXT");
    EXPECT_TRUE(log.Contains("French lacks Help\\French\\002.TXT"));
    // Leaves the scratch folder before TearDown removes it.
    fs::current_path(previous);
}

TEST_F(LanguageTextTest, RefusesEveryCut)
{
    ExpectEveryCutRefused<CControlText>(ControlFile());
    ExpectEveryCutRefused<CTableText>(TableFile());
    ExpectEveryCutRefused<CTextDescription>(DescriptionFile());
}

TEST_F(LanguageTextTest, SurvivesRandomByteFlips)
{
    FlipBytes<CControlText>(ControlFile(), 1);
    FlipBytes<CTableText>(TableFile(), 2);
    FlipBytes<CTextDescription>(DescriptionFile(), 3);
}

// Damages that a loader must see, each placed at the field it breaks.
TEST_F(LanguageTextTest, RefusesFieldsThatPointOutside)
{
    // Works on a copy and writes the low byte first: 0x7FFFFFFF becomes FF FF FF 7F.
    auto put32 = [](std::string bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const std::string controls = Read(ControlFile());
    // Eight bytes of header come first, then eight for each id, so the entry of 884 is at 8 + 7072
    // = 7080.
    EXPECT_FALSE(LoadDamaged<CControlText>(put32(controls, 8 + 884 * 8, 0x7FFFFFFF))) << "text offset past the block";
    // The count is in the upper half of the first four bytes. Ids 0 to 1174 need 1175 entries, so
    // 1174 is one too few.
    EXPECT_FALSE(LoadDamaged<CControlText>(put32(controls, 0, 1174u << 16))) << "count 1174";
    std::string unended = controls;
    // The file's last byte is the null that ends its last string.
    unended.back() = 'x';
    EXPECT_FALSE(LoadDamaged<CControlText>(unended)) << "the last string runs off the block";

    const std::string tables = Read(TableFile());
    // Puts the size together from its two low bytes. The casts matter where char is signed: a byte
    // of 0x80 or more would spread ones over the upper bits.
    const uint32_t dwItemSize = static_cast<uint8_t>(tables[12]) | static_cast<uint8_t>(tables[13]) << 8;
    EXPECT_FALSE(LoadDamaged<CTableText>(put32(tables, 4, 230))) << "230 sets";
    // The set starts follow a header of 20 bytes, four bytes each, so set 95's is at 400. A start
    // equal to the item size is the first one outside.
    EXPECT_FALSE(LoadDamaged<CTableText>(put32(tables, 20 + 95 * 4, dwItemSize))) << "a set starts past the items";
    EXPECT_FALSE(LoadDamaged<CTableText>(put32(tables, 20 + 95 * 4, 2))) << "a set starts inside an item";
    // The set table's last null removed: set 230 no longer ends.
    EXPECT_FALSE(LoadDamaged<CTableText>(put32(tables, 20 + 924 + dwItemSize - 4, 1))) << "an unended set";

    const std::string descriptions = Read(DescriptionFile());
    EXPECT_FALSE(LoadDamaged<CTextDescription>(put32(descriptions, 16, 4))) << "capacity below the count";
    EXPECT_FALSE(LoadDamaged<CTextDescription>(put32(descriptions, 20 + 4 * 4, 4 * 7))) << "a run past the records";
    // Description 4's end record made a text record: its run no longer ends.
    const size_t nLastRecord = 20 + 5 * 4 + 6 * 8;
    EXPECT_FALSE(LoadDamaged<CTextDescription>(put32(descriptions, nLastRecord, 0x00010001))) << "an unended run";
}

}  // namespace
