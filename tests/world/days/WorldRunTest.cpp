// worldtool run: the real program from the generated tree, the same seed
// giving the same world byte for byte and another seed another one.
#include "DayLoopSupport.h"
#include "world/cups/CCupFixturesDatabase.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

using namespace dayloop_test;

namespace {

// The tool's command (run or resave) in the generated tree, with its output.
std::string RunCommand(const std::string& command, const std::string& arguments, int& nStatus)
{
    // The && keeps the tool from starting when the folder cannot be entered, and 2>&1 folds its
    // error stream into the pipe, so refusal messages reach the returned text along with the
    // normal output.
    const std::string line =
        "cd '" + std::string(BRELLOX_GAME_DIR) + "' && " + std::string(WORLDTOOL) + " " + command + " " + arguments + " 2>&1";
    std::string output;
    FILE* pPipe = popen(line.c_str(), "r");
    if (!pPipe) {
        // A pipe that cannot be opened must not look like success, so the status becomes nonzero
        // and the callers' checks for 0 fail.
        nStatus = -1;
        return output;
    }
    std::array<char, 256> buffer{};
    // A line longer than the buffer arrives in pieces and is joined again here. The pipe is read
    // to its end before pclose, so the tool is never cut off in the middle of its output.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pPipe))
        output += buffer.data();
    // This is the wait status, not the bare exit code: on Linux an exit code of 1 arrives as 256.
    // The tests therefore only tell zero from nonzero.
    nStatus = pclose(pPipe);
    return output;
}

std::string RunTool(const std::string& arguments, int& nStatus) { return RunCommand("run", arguments, nStatus); }

class WorldRun : public ::testing::Test {
protected:
    // The out name is taken relative to the work folder. The extra text is appended right after
    // the closing quote of --out, so it must begin with a space and quote its own paths.
    std::string Run(int nDays, unsigned nSeed, const std::string& out, int& nStatus, const std::string& extra = "")
    {
        return RunTool("--data '" + std::string(BRELLOX_GAME_DIR) + "' --days " + std::to_string(nDays) +
                           " --seed " + std::to_string(nSeed) + " --out '" + (m_folder.Path() / out).string() + "'" +
                           extra,
                       nStatus);
    }
    // Bytes are read untranslated. A file that cannot be opened gives an empty string rather than
    // an error, so callers check for existence or size before they trust a comparison.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    WorkFolder m_folder;
};

TEST_F(WorldRun, SameSeedSameBytesOtherSeedOtherResults)
{
    int nStatus = 0;
    const std::string seasons = (m_folder.Path() / "seasons.txt").string();
    const std::string books = (m_folder.Path() / "books.txt").string();
    const std::string ends = (m_folder.Path() / "ends.txt").string();
    // Only this run writes the three reports. The second run, with the same seed and no reports,
    // must still print the same line and save the same bytes, which shows that reporting does not
    // disturb the world.
    const std::string first =
        Run(45, 11, "a.bin", nStatus, " --seasons '" + seasons + "' --books '" + books + "' --ends '" + ends + "'");
    ASSERT_EQ(nStatus, 0) << first;
    const std::string again = Run(45, 11, "b.bin", nStatus);
    ASSERT_EQ(nStatus, 0) << again;
    const std::string other = Run(45, 12, "c.bin", nStatus);
    ASSERT_EQ(nStatus, 0) << other;

    // The pattern must match the whole output, so a stray warning fails the test too. The match
    // points into the text of the first run, which has to stay unchanged while the fixture and
    // player figures are used further down.
    const std::regex line(R"(days 45 fixtures (\d+) goals (\d+) players (\d+)\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first, match, line)) << first;
    EXPECT_GT(std::stoi(match[1]), 100) << "the leagues began on 7 August";
    EXPECT_EQ(first, again);
    const std::string a = Read(m_folder.Path() / "a.bin");
    // Guards the comparisons below against a missing or stunted file.
    ASSERT_GT(a.size(), 1000000u);
    EXPECT_EQ(a, Read(m_folder.Path() / "b.bin"));
    EXPECT_NE(a, Read(m_folder.Path() / "c.bin"));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "temp.phs")) << "working files stay in the tool's own folder";

    // The saved world loads again, with the run's results in it.
    CDatabaseHandler handler;
    FILE* pFile = std::fopen((m_folder.Path() / "a.bin").c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    ASSERT_TRUE(handler.Load(pFile));
    std::fclose(pFile);
    // The new game starts on 1 July: 31 days lead to 1 August and the other 14 to 15 August.
    EXPECT_EQ(handler.GetGameDate(), CDate(1999, 8, 15));
    // Played fixtures lie in three places, the divisions, the countries' cups and the root's own
    // cup list, and the tool's printed figure has to equal the sum of all three.
    int nPlayed = 0;
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                nPlayed += p->IsPlayed();
    // The cups' matches count too.
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            nPlayed += p->IsPlayed();
    for (const CCupFixturesDatabase* p : handler.GetCupFixtures().Items<CCupFixturesDatabase>())
        nPlayed += p->IsPlayed();
    EXPECT_EQ(nPlayed, std::stoi(match[1]));
    int nPlayers = 0;
    // Players are reached through the clubs in the division tables, so people without a club do
    // not enter this count.
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                nPlayers += pClub->m_lstPlayers.GetCount();
    EXPECT_EQ(nPlayers, std::stoi(match[3]));
    // No season turned in 45 days: the head counts file holds the start's
    // line and the end's.
    const std::string counts = Read(seasons);
    ASSERT_EQ(std::count(counts.begin(), counts.end(), '\n'), 2) << counts;
    // The first line keeps its newline, so its size is also where the second line starts.
    const std::string start = counts.substr(0, counts.find('\n') + 1);
    const std::string end = counts.substr(start.size());
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(start.rfind("start date 1999-07-01 players ", 0), 0u) << start;
    EXPECT_EQ(end.rfind("end date 1999-08-15 players " + match[3].str() + " ", 0), 0u) << end;
    // Finds a name with a space on both sides and reads the number after it. For " players 512"
    // the offset is 7 letters plus 2 spaces, which lands on the 5. A missing name gives -1, so a
    // check for 0.0 cannot pass by accident.
    auto figure = [](const std::string& text, const std::string& name) {
        const size_t at = text.find(" " + name + " ");
        return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + name.size() + 2);
    };
    EXPECT_EQ(figure(start, "wages_paid"), 0.0);
    // No season ended either: the ends file holds the starting world alone,
    // a line for each player at a club, and its cards, none yet.
    std::istringstream endLines(Read(ends));
    int nStartPlayers = 0, nOtherLines = 0;
    for (std::string text; std::getline(endLines, text);) {
        // This test has to come before the last branch, which takes any other line that begins
        // with "player" and would count the starting lines as well.
        if (text.rfind("player\t0\t", 0) == 0)
            ++nStartPlayers;
        else if (text.rfind("league ", 0) == 0)
            EXPECT_TRUE(std::regex_match(text, std::regex(R"(league +0 +0 +0 +0 +0)"))) << text;
        else if (text.rfind("champion", 0) == 0 || text.rfind("player", 0) == 0)
            ++nOtherLines;
    }
    EXPECT_EQ(nStartPlayers, static_cast<int>(figure(start, "players")));
    EXPECT_EQ(nOtherLines, 0);
    EXPECT_EQ(figure(start, "transfers"), 0.0);
    // One month's wages were paid, on 1 August.
    EXPECT_NEAR(figure(end, "wages_paid"), figure(end, "wage_bill") / 12, figure(end, "wage_bill") / 12 / 20) << end;
    // The books hold the same wages, split by division, all in the first season.
    std::istringstream bookLines(Read(books));
    // Income and expense may carry a minus sign; the other figures may not.
    const std::regex bookLine(R"(season (\d+) division (\d+) category (\d+) income (-?\d+) expense (-?\d+))");
    std::set<int> divisions;
    double dWages = 0.0;
    int nBookLines = 0;
    for (std::string text; std::getline(bookLines, text); ++nBookLines) {
        std::smatch book;
        ASSERT_TRUE(std::regex_match(text, book, bookLine)) << text;
        EXPECT_EQ(book[1].str(), "0") << text;
        divisions.insert(std::stoi(book[2]));
        // The sum is expense less income for category 9, over all divisions. The figures are whole
        // numbers, which a double adds exactly at this size, so the total can be compared below
        // without a tolerance.
        if (book[3].str() == "9")
            dWages += std::stod(book[5]) - std::stod(book[4]);
    }
    EXPECT_GT(nBookLines, 0);
    EXPECT_EQ(dWages, figure(end, "wages_paid"));
    EXPECT_EQ(divisions.count(1), 1u);
    EXPECT_EQ(divisions.count(2), 1u);
    // Each transfer once, though a move between countries is listed by both.
    const std::string moves = RunCommand("moves", "'" + (m_folder.Path() / "a.bin").string() + "'", nStatus);
    ASSERT_EQ(nStatus, 0) << moves;
    // The whole line is the key, so a move listed twice counts once as long as both lines read the
    // same.
    std::set<std::string> transfers;
    std::istringstream lines(moves);
    for (std::string text; std::getline(lines, text);)
        if (text.find(" transfer ") != std::string::npos)
            transfers.insert(text);
    // Without this, a run with no transfers would pass the next check as 0 against 0.
    EXPECT_GT(transfers.size(), 0u);
    EXPECT_EQ(figure(end, "transfers"), static_cast<double>(transfers.size())) << end;
}

TEST_F(WorldRun, WritesTheWholeSetThatResaveLoadsAndWritesAgain)
{
    int nStatus = 0;
    const std::string output = Run(60, 42, "a.bin", nStatus);
    ASSERT_EQ(nStatus, 0) << output;
    // These are stems without an extension; each member of a set is the stem plus its own ending.
    const std::string a = (m_folder.Path() / "a").string(), b = (m_folder.Path() / "b").string();
    const std::string resaved = RunCommand("resave", "'" + a + ".bin' '" + b + ".bin'", nStatus);
    ASSERT_EQ(nStatus, 0) << resaved;
    for (const char* pszMember : {".bin", ".sav", ".chs", ".dhs", ".phs", ".mhs", ".fty", ".fhs", ".pfn", ".shs",
                                  ".ths", ".lhs", ".eml", ".rtp", ".rtm", ".rts", ".wmh", ".hhs"}) {
        // Read gives an empty string for a missing file, so a member absent from both sets would
        // otherwise compare as equal.
        ASSERT_TRUE(fs::exists(a + pszMember)) << pszMember;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        EXPECT_TRUE(Read(a + pszMember) == Read(b + pszMember)) << pszMember << " is written again byte for byte";
    }

    // The resave now goes the other way, from b to a, with one member gone from the source. The
    // message must name that member without its folder.
    fs::remove(b + ".rtm");
    const std::string refused = RunCommand("resave", "'" + b + ".bin' '" + a + ".bin'", nStatus);
    EXPECT_NE(nStatus, 0);
    EXPECT_NE(refused.find("lacks b.rtm"), std::string::npos) << refused;
}

TEST_F(WorldRun, GoesOnFromASavedWorldWithItsSet)
{
    int nStatus = 0;
    const std::string first = Run(40, 5, "a.bin", nStatus);
    ASSERT_EQ(nStatus, 0) << first;
    const std::string a = (m_folder.Path() / "a.bin").string();
    const std::string onward = Run(25, 5, "b.bin", nStatus, " --from '" + a + "'");
    ASSERT_EQ(nStatus, 0) << onward;
    // The tool reports the days of this run alone, 25, not the 65 played since the new game.
    const std::regex line(R"(days 25 fixtures (\d+) goals \d+ players \d+\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(onward, match, line)) << onward;
    EXPECT_GT(std::stoi(match[1]), 100) << "the leagues play on from the saved day";
    // The world goes on from its own day, not from a new game's.
    CDatabaseHandler handler;
    FILE* pFile = std::fopen((m_folder.Path() / "b.bin").c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    ASSERT_TRUE(handler.Load(pFile));
    std::fclose(pFile);
    // Forty days from 1 July is 10 August, and 25 more make 4 September. A run that had begun a
    // new game would stand at 26 July instead.
    EXPECT_EQ(handler.GetGameDate(), CDate(CDate(1999, 8, 10).GetValue(), 25));

    // A set that lacks a member is refused, as a resave refuses it.
    fs::remove(m_folder.Path() / "a.rtm");
    // The world file itself is still there, so the refusal comes from the missing member alone.
    const std::string refused = Run(5, 5, "c.bin", nStatus, " --from '" + a + "'");
    EXPECT_NE(nStatus, 0);
    EXPECT_NE(refused.find("lacks a.rtm"), std::string::npos) << refused;
    EXPECT_FALSE(fs::exists(m_folder.Path() / "c.bin"));
}

TEST_F(WorldRun, RefusesBadArgumentsWithAMessage)
{
    int nStatus = 0;
    EXPECT_NE(Run(-1, 1, "x.bin", nStatus).find("--days wants a whole number"), std::string::npos);
    EXPECT_NE(nStatus, 0);
    // Called directly because Run always fills in the real data folder, and here that argument has
    // to be wrong.
    const std::string missing = RunTool("--data /nonexistent --days 1 --seed 1 --out x.bin", nStatus);
    EXPECT_NE(missing.find("holds no Data/Data.bin"), std::string::npos) << missing;
    EXPECT_NE(nStatus, 0);
    EXPECT_NE(RunTool("--days 1", nStatus).find("usage"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_folder.Path() / "x.bin"));
}

// Each report is opened before the first day: one that cannot be written
// stops the tool with its name, and no world is played or saved.
TEST_F(WorldRun, RefusesAReportThatCannotBeWritten)
{
    // The parent folder does not exist, so opening the file fails for every user, even one whom
    // file permissions would not stop.
    const std::string unwritable = (m_folder.Path() / "no-such-folder" / "report.txt").string();
    const std::string writable = (m_folder.Path() / "report.txt").string();
    for (const char* pszOption : {"--seasons", "--books", "--ends"}) {
        SCOPED_TRACE(pszOption);
        int nStatus = 0;
        // Every report before it opens; it alone cannot.
        std::string extra;
        // Gathers the options that stand before the one under test. For --ends these are --seasons
        // and --books with writable paths; for --seasons there are none. Adding 2 skips the
        // dashes, giving names such as report.txt.books.
        for (const char* pszOther : {"--seasons", "--books", "--ends"}) {
            if (std::string(pszOther) == pszOption)
                break;
            extra += std::string(" ") + pszOther + " '" + writable + "." + (pszOther + 2) + "'";
        }
        const std::string refused = Run(1, 1, "x.bin", nStatus, extra + " " + pszOption + " '" + unwritable + "'");
        EXPECT_NE(nStatus, 0);
        EXPECT_NE(refused.find("cannot write " + unwritable), std::string::npos) << refused;
        // The summary line of a finished run holds this word, so its absence shows that the tool
        // stopped earlier.
        EXPECT_EQ(refused.find(" fixtures "), std::string::npos) << "no world was played: " << refused;
        EXPECT_FALSE(fs::exists(m_folder.Path() / "x.bin"));
    }
}

// An --out naming a folder could never take the world file: it is refused
// before the run, with no member of a set left beside it.
TEST_F(WorldRun, RefusesAnOutputThatIsAFolder)
{
    fs::create_directory(m_folder.Path() / "w");
    int nStatus = 0;
    const std::string refused = Run(3, 1, "w", nStatus);
    EXPECT_NE(nStatus, 0);
    EXPECT_NE(refused.find("is a folder"), std::string::npos) << refused;
    // Looks at everything in the work folder rather than at chosen names, so a stray member such
    // as w.sav would be caught.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.Path()))
        if (entry.path().filename() != "Data") {  // the work folder's own link to the data kit
            EXPECT_EQ(entry.path().filename().string(), "w") << "left beside the folder";
        }
}

}  // namespace
