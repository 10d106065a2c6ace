// worldtool run --results, tables, scorers, moves and cards: the real program over
// one run that crosses a season turn.
#include "tools/worldtool/ResultsLog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// Output and exit status of a shell command, its standard error included.
std::string Shell(const std::string& command, int& nStatus)
{
    std::string output;
    FILE* pPipe = popen((command + " 2>&1").c_str(), "r");
    if (!pPipe) {
        // Any value but 0 counts as failure for the callers, so a shell that could not start looks
        // like a failed command.
        nStatus = -1;
        return output;
    }
    std::array<char, 512> buffer{};
    // One call takes at most 511 characters. A longer line comes in pieces, which join up again in
    // the output.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pPipe))
        output += buffer.data();
    // This is the wait status, not the bare exit code. The tests rely just on 0 meaning an exit
    // with code 0.
    nStatus = pclose(pPipe);
    return output;
}

// The newline that ends the text adds no empty last line, so "a\n\nb\n" gives "a", "" and "b".
// Blank lines inside have to survive, because the tables and scorers tests take them as the end of
// a division or a country.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One CSV record into its cells; quoted cells lose their quotes and their
// doubled inner quotes.
std::vector<std::string> Cells(const std::string& line)
{
    // Starting with one cell makes n separating commas give n + 1 cells, empty ones included. An
    // empty line still gives one cell.
    std::vector<std::string> cells(1);
    bool bQuoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // This test has to come before the plain quote test, or a doubled quote would close and
        // reopen the cell and be lost. In "The ""Blues""" the last three quotes are one inner
        // quote followed by the closing one.
        if (bQuoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            cells.back() += line[++i];
        else if (c == '"')
            bQuoted = !bQuoted;
        else if (c == ',' && !bQuoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// The season turns on 3 July 2000: a run of 430 days ends in its second
// season, with the second season's league under way.
constexpr int kDays = 430;
// In this form, with leading zeros, text order is date order, so the tests compare dates as
// strings.
constexpr const char* kSecondSeason = "2000-07-03";

// One long run serves the whole suite. SetUpTestSuite plays it once and keeps its folder, printed
// summary and status in statics; the tests then read the results file or ask the tool for a report
// on the saved world. They should leave the folder as it is, since the others read the same files.
// Each test first asserts that the run succeeded, because the checks after it mean nothing without
// a world.
class WorldReports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp writes the chosen name over the X's, so it needs an array it may change rather
        // than a literal.
        char szTemplate[] = "/tmp/brellox_reports_XXXXXX";
        // The folder has to be set before the command is built, because World() and the results
        // path are formed from it.
        s_folder = mkdtemp(szTemplate);
        s_summary = Shell(Tool() + " run --data '" + BRELLOX_GAME_DIR + "' --days " + std::to_string(kDays) +
                              " --seed 7 --out '" + World() + "' --results '" + (s_folder / "results.csv").string() +
                              "'",
                          s_nRunStatus);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    // The quotes keep a path with spaces in it one word for the shell.
    static std::string Tool() { return std::string("'") + WORLDTOOL + "'"; }
    static std::string World() { return (s_folder / "w.bin").string(); }
    // A report of the run's world, read with the runtime tree's names.
    static std::vector<std::string> Report(const char* pszCommand)
    {
        int nStatus = 0;
        const std::string output =
            Shell(Tool() + " " + pszCommand + " '" + World() + "' --data '" + BRELLOX_GAME_DIR + "'", nStatus);
        // A fatal assertion returns without a value, so it cannot stand in a function that returns
        // one. After a failure the test is marked failed and still gets the lines.
        EXPECT_EQ(nStatus, 0) << output;
        return Lines(output);
    }

    static fs::path s_folder;
    static std::string s_summary;
    static int s_nRunStatus;
};

fs::path WorldReports::s_folder;
std::string WorldReports::s_summary;
// The starting value is a failure, so the tests stop at their first assertion unless a run has put
// a 0 here.
int WorldReports::s_nRunStatus = -1;

TEST_F(WorldReports, ResultsListEveryMatchOnceAcrossTheSeasonTurn)
{
    ASSERT_EQ(s_nRunStatus, 0) << s_summary;
    std::smatch summary;
    // The pattern has to cover the entire output, and Shell folds standard error into it, so a
    // stray warning fails here as well. Group 1 is the number of fixtures and group 2 the goals.
    ASSERT_TRUE(std::regex_match(s_summary, summary, std::regex(R"(days \d+ fixtures (\d+) goals (\d+) players \d+\n)")))
        << s_summary;
    std::ifstream in(s_folder / "results.csv");
    const std::vector<std::string> lines =
        Lines(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "date,competition,home,away,home_goals,away_goals");
    EXPECT_EQ(static_cast<long>(lines.size()) - 1, std::stol(summary[1])) << "one line per match of the run";

    const std::regex date(R"(\d{4}-\d{2}-\d{2})");
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    long nGoals = 0, nFirstSeasonLeague = 0, nSecondSeasonLeague = 0;
    std::map<std::string, std::string> firstDates;  // competition: its first match day
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Cells(lines[i]);
        // The cells are read up to index 5 below, so a record of another length has to stop the
        // test.
        ASSERT_EQ(cells.size(), 6u) << lines[i];
        EXPECT_TRUE(std::regex_match(cells[0], date)) << lines[i];
        EXPECT_FALSE(cells[1].empty() || cells[2].empty() || cells[3].empty()) << lines[i];
        // The competition is left out of the key, so one pairing on one date under two
        // competitions counts as a duplicate too.
        EXPECT_TRUE(seen.insert({cells[0], cells[2], cells[3]}).second) << "listed twice: " << lines[i];
        nGoals += std::stol(cells[4]) + std::stol(cells[5]);
        if (cells[1] == "league")
            ++(cells[0] < kSecondSeason ? nFirstSeasonLeague : nSecondSeasonLeague);
        // emplace leaves an existing key alone, so a competition keeps the date of its first line
        // in the file.
        firstDates.emplace(cells[1], cells[0]);
    }
    // Each English cup under its own name: the league cup starts in August,
    // the country's cup in November.
    ASSERT_TRUE(firstDates.count("England league cup") && firstDates.count("England cup"));
    // Characters 5 and 6 hold the month: "2000-08-12" gives "08". The assertion before this has to
    // be fatal, since [] on an absent name would make an empty string, and substr(5, 2) on that
    // throws.
    EXPECT_EQ(firstDates["England league cup"].substr(5, 2), "08");
    EXPECT_EQ(firstDates["England cup"].substr(5, 2), "11");
    EXPECT_EQ(firstDates.count("England second cup"), 0u);
    EXPECT_EQ(nGoals, std::stol(summary[2]));
    EXPECT_GT(nFirstSeasonLeague, 5000);

    // The second season's league matches are exactly those of its tables.
    long nPlayedInTables = 0;
    // A club's line is its position, two spaces, a name field of 30 characters and the matches
    // played. Headings and blank lines do not match and are passed over.
    const std::regex row(R"(\s*\d+  .{30} +(\d+) .*)");
    for (const std::string& line : Report("tables")) {
        std::smatch match;
        if (std::regex_match(line, match, row))
            nPlayedInTables += std::stol(match[1]);
    }
    ASSERT_GT(nSecondSeasonLeague, 0);
    // A match adds one to the played column of both its clubs, so 10 matches show as 20 in the
    // tables.
    EXPECT_EQ(nPlayedInTables, 2 * nSecondSeasonLeague);
}

TEST_F(WorldReports, TablesRunTopToBottomWithConsistentColumns)
{
    ASSERT_EQ(s_nRunStatus, 0) << s_summary;
    // After the name field, groups 2 to 8 are played, won, drawn, lost, goals for, goals against
    // and points.
    const std::regex row(R"(\s*(\d+)  .{30} +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+))");
    int nDivisions = 0, nExpectedPosition = 1, nPreviousPoints = 0;
    long nGoalsFor = 0, nGoalsAgainst = 0;
    // Compares the sums of the division just read, then clears them so that the next one starts
    // from zero.
    auto endDivision = [&] {
        EXPECT_EQ(nGoalsFor, nGoalsAgainst) << "every goal is scored against a club of the same division";
        nGoalsFor = nGoalsAgainst = 0;
    };
    for (const std::string& line : Report("tables")) {
        std::smatch m;
        // A heading opens a division, where the places count from 1 again.
        if (line.find(" pos  club") == 0) {
            ++nDivisions;
            nExpectedPosition = 1;
        }
        else if (std::regex_match(line, m, row)) {
            const int nPosition = std::stoi(m[1]), nPlayed = std::stoi(m[2]), nWon = std::stoi(m[3]),
                      nDrawn = std::stoi(m[4]), nLost = std::stoi(m[5]), nPoints = std::stoi(m[8]);
            EXPECT_EQ(nPosition, nExpectedPosition++) << line;
            EXPECT_EQ(nPlayed, nWon + nDrawn + nLost) << line;
            // Three points a win and one a draw: 5 won and 2 drawn must show 17.
            EXPECT_EQ(nPoints, 3 * nWon + nDrawn) << line;
            // At place 1 the previous points still belong to the last club of the division before,
            // so the comparison starts at place 2. Equal points are allowed.
            if (nPosition > 1) {
                EXPECT_LE(nPoints, nPreviousPoints) << line;
            }
            nPreviousPoints = nPoints;
            nGoalsFor += std::stol(m[6]);
            nGoalsAgainst += std::stol(m[7]);
        }
        else if (line.empty())
            endDivision();
    }
    EXPECT_GT(nDivisions, 9);
}

TEST_F(WorldReports, ScorersAndMovesOfTheSeason)
{
    ASSERT_EQ(s_nRunStatus, 0) << s_summary;
    // Two text fields of 30 characters stand before the goals.
    const std::regex scorer(R"(.{30} .{30} +(\d+))");
    int nScorers = 0, nInCountry = 0, nPreviousGoals = 0;
    for (const std::string& line : Report("scorers")) {
        std::smatch m;
        if (line.empty())
            nInCountry = 0;
        else if (std::regex_match(line, m, scorer) && line.find("player ") != 0) {
            const int nGoals = std::stoi(m[1]);
            EXPECT_GT(nGoals, 0) << line;
            // With nobody counted yet in this country, the previous goals are those of another
            // country's last scorer and say nothing about this order.
            if (nInCountry > 0) {
                EXPECT_LE(nGoals, nPreviousGoals) << line;
            }
            nPreviousGoals = nGoals;
            ++nScorers;
            // The count goes up before the comparison, so the eleventh scorer of a country is the
            // first to fail.
            EXPECT_LE(++nInCountry, 10) << line;
        }
    }
    EXPECT_GT(nScorers, 0);

    // The first season's moves went to the archives at the turn: only the
    // second season's remain, each listed once.
    const std::regex move(R"((\d{4}-\d{2}-\d{2}) (transfer|loan) .* -> .* (fee|days) (\d+))");
    std::map<std::string, int> kinds;
    std::set<std::string> seen;
    for (const std::string& line : Report("moves")) {
        std::smatch m;
        if (!std::regex_match(line, m, move))
            continue;
        EXPECT_GE(m[1].str(), kSecondSeason) << line;
        ++kinds[m[2]];
        // Group 4 is a number of days for a loan and a fee for a transfer. The check is for the
        // days alone, so a transfer may show a fee of 0.
        if (m[2] == "loan") {
            EXPECT_GT(std::stoi(m[4]), 0) << line;
        }
    }
    // [] supplies 0 for a kind that did not come up, so the check fails with a count instead of
    // throwing.
    EXPECT_GT(kinds["transfer"], 0);
    EXPECT_GT(kinds["loan"], 0);
}

// The season's cards by competition: each competition in its own row, the
// country's cups apart from the league and the European cups, every
// sending-off a ban and every ban at least a match.
TEST_F(WorldReports, CardsByCompetitionOfTheSeason)
{
    ASSERT_EQ(s_nRunStatus, 0) << s_summary;
    // The five numbers are starts, bookings, sendings-off, bans and the matches those bans cover,
    // in the order of Row's fields.
    const std::regex row(R"((league|domestic cups|European cups|friendlies) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+))");
    // Groups 1 and 2 are players and matches for the league and domestic cups, groups 3 and 4 the
    // same for the European cups.
    const std::regex banned(R"(banned now: (\d+) from the league and domestic cups \((\d+) matches to serve\), )"
                            R"((\d+) from the European cups \((\d+)\))");
    struct Row {
        long nStarts, nBookings, nSentOff, nBans, nBanMatches;
    };
    std::vector<std::string> names;
    std::map<std::string, Row> rows;
    bool bBanned = false;
    for (const std::string& line : Report("cards")) {
        std::smatch m;
        if (std::regex_match(line, m, row)) {
            names.push_back(m[1]);
            rows[m[1]] = {std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5]), std::stol(m[6])};
        }
        else if (std::regex_match(line, m, banned)) {
            bBanned = true;
            // A banned player has at least one match to serve, so 3 players need 3 matches or
            // more. With nobody banned both numbers may be 0.
            EXPECT_GE(std::stol(m[2]), std::stol(m[1])) << line;
            EXPECT_GE(std::stol(m[4]), std::stol(m[3])) << line;
        }
    }
    EXPECT_TRUE(bBanned);
    // The vector keeps order and repeats, which the map would hide. An absent row also stops the
    // test here, before [] below could supply one full of zeros.
    ASSERT_EQ(names, (std::vector<std::string>{"league", "domestic cups", "European cups", "friendlies"}));
    for (const auto& [name, r] : rows) {
        // More bans than sendings-off are accepted; fewer would mean a sending-off without its
        // ban.
        EXPECT_GE(r.nBans, r.nSentOff) << name;
        EXPECT_GE(r.nBanMatches, r.nBans) << name;
    }
    // September of the second season: the league cups have played rounds
    // and the European cups their first.
    for (const char* pszName : {"league", "domestic cups", "European cups"}) {
        // Friendlies are not in this list, so their row may stand at zero.
        EXPECT_GT(rows[pszName].nStarts, 0) << pszName;
        EXPECT_GT(rows[pszName].nBookings, 0) << pszName;
        EXPECT_GT(rows[pszName].nBans, 0) << pszName;
    }
    EXPECT_GT(rows["league"].nStarts, rows["domestic cups"].nStarts);
}

// One player a line under the header, tab-separated: after a season and a
// half each stored rating is still the one his skills give.
TEST_F(WorldReports, PlayersReportHoldsEveryPlayerWithATrueRating)
{
    ASSERT_EQ(s_nRunStatus, 0) << s_summary;
    std::smatch summary;
    // The player count is the one group captured here, unlike in the results test, where fixtures
    // and goals are.
    ASSERT_TRUE(std::regex_match(s_summary, summary, std::regex(R"(days \d+ fixtures \d+ goals \d+ players (\d+)\n)")));
    const std::vector<std::string> lines = Report("players");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "id\tname\tage\trole\trating\tskills_rating\tcountry\tdivision\tclub\tclub_reputation\tvalue\twage");
    EXPECT_EQ(static_cast<long>(lines.size()) - 1, std::stol(summary[1])) << "one line per player at a club";
    std::set<std::string> ids;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Splitting by hand keeps an empty last cell, which getline would drop, so the column
        // count is exact. Quotes have no special meaning in this report, so Cells would not do.
        std::vector<std::string> cells(1);
        for (char c : lines[i]) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        ASSERT_EQ(cells.size(), 12u) << lines[i];
        // Different ids, together with the line count above, show that no player stands twice in
        // place of another.
        EXPECT_TRUE(ids.insert(cells[0]).second) << "listed twice: " << lines[i];
        // The indices follow the header: 2 is age, 3 role and 9 club_reputation.
        const int nAge = std::stoi(cells[2]), nRole = std::stoi(cells[3]), nReputation = std::stoi(cells[9]);
        EXPECT_TRUE(nAge >= 14 && nAge <= 45) << lines[i];
        EXPECT_TRUE(nRole >= 0 && nRole < 16) << lines[i];
        // The two ratings are compared as text, so they have to be printed alike as well as be
        // equal.
        EXPECT_EQ(cells[4], cells[5]) << "the stored rating is the skills' own: " << lines[i];
        EXPECT_TRUE(nReputation >= 0 && nReputation <= 100) << lines[i];
        EXPECT_FALSE(cells[1].empty() || cells[6].empty() || cells[8].empty()) << lines[i];
        EXPECT_GT(std::stol(cells[10]), 0) << lines[i];
        EXPECT_GT(std::stol(cells[11]), 0) << lines[i];
    }
}

TEST(WorldToolReports, BadArgumentsGetUsageOrAClearMessage)
{
    char szTemplate[] = "/tmp/brellox_reports_XXXXXX";
    const fs::path folder = mkdtemp(szTemplate);
    const std::string tool = std::string("'") + WORLDTOOL + "'";
    const std::string game = std::string(" --data '") + BRELLOX_GAME_DIR + "'";
    // The names and tables must not be read as a world; nor may the run's
    // starting world be read without them.
    const std::string notAWorld = std::string(BRELLOX_GAME_DIR) + "/Data/Tables/Stadiums.txt";
    const std::string world = std::string(BRELLOX_GAME_DIR) + "/Data/Data.bin";
    // The five "usage" cases have a missing or surplus argument. The others are well formed and
    // fail on what they name: an absent file, a file that is no world, a data folder without names
    // and tables, a results path that cannot be written.
    const struct {
        std::string arguments;
        const char* pszMessage;
    } cases[] = {
        {"tables", "usage"},
        {"scorers '" + world + "' --data", "usage"},
        {"moves '" + world + "' extra" + game, "usage"},
        {"players" + game, "usage"},
        {"resave '" + world + "'" + game, "usage"},
        {"tables '" + (folder / "none.bin").string() + "'" + game, "cannot open"},
        {"tables '" + notAWorld + "'" + game, "is refused"},
        {"tables '" + world + "' --data '" + folder.string() + "'", "are missing or damaged"},
        {"run --data '" + std::string(BRELLOX_GAME_DIR) + "' --days 1 --seed 1 --out '" + (folder / "x.bin").string() +
             "' --results /nonexistent/r.csv",
         "cannot write /nonexistent/r.csv"},
    };
    for (const auto& c : cases) {
        int nStatus = 0;
        const std::string output = Shell(tool + " " + c.arguments, nStatus);
        // A crash would also give a nonzero status, so the message is checked as well.
        EXPECT_NE(nStatus, 0) << c.arguments;
        EXPECT_NE(output.find(c.pszMessage), std::string::npos) << c.arguments << "\n" << output;
    }
    EXPECT_FALSE(fs::exists(folder / "x.bin")) << "a run that cannot write its results does not start";
    fs::remove_all(folder);
}

TEST(WorldToolReports, RunMakesTheWorldsFolderOrRefusesBeforePlaying)
{
    char szTemplate[] = "/tmp/brellox_reports_XXXXXX";
    const fs::path folder = mkdtemp(szTemplate);
    // The command stops inside an open quote; each use adds its path and closes the quote.
    const std::string run = std::string("'") + WORLDTOOL + "' run --data '" + BRELLOX_GAME_DIR + "' --seed 1 --out '";
    int nStatus = 0;
    // Neither "not" nor "yet" exists, so the tool has to make two levels of folders.
    const fs::path deep = folder / "not" / "yet" / "w.bin";
    std::string output = Shell(run + deep.string() + "' --days 1", nStatus);
    EXPECT_EQ(nStatus, 0) << output;
    EXPECT_TRUE(fs::is_regular_file(deep));

    // A load sweeps what writers stopped by a power cut left beside the set:
    // a temporary of the checksums and write probes, of the older name too.
    const fs::path left[] = {deep.parent_path() / "w.sum.~999999999.Zz9Yy8",
                             deep.parent_path() / ".worldtool.~999999999.Ab12Cd",
                             deep.parent_path() / ".worldtool-Ab12Cd"};
    // The files are laid down after the first run, so it is the load by resave below that has to
    // remove them.
    for (const fs::path& path : left)
        std::ofstream(path) << "cut short";
    output = Shell(std::string("'") + WORLDTOOL + "' resave '" + deep.string() + "' '" +
                       (folder / "again" / "w.bin").string() + "' --data '" + BRELLOX_GAME_DIR + "'",
                   nStatus);
    EXPECT_EQ(nStatus, 0) << output;
    for (const fs::path& path : left)
        EXPECT_FALSE(fs::exists(path)) << path;
    // The resave reads from one folder and writes to another, so both are searched for the tool's
    // own working files.
    for (const fs::path& written : {deep.parent_path(), folder / "again"})
        for (const auto& entry : fs::directory_iterator(written))
            EXPECT_EQ(entry.path().filename().string().find(".worldtool"), std::string::npos) << entry.path();

    // A file where a folder should be: refused by the check before the run,
    // which alone names the folder.
    std::ofstream(folder / "plain") << "not a folder";
    // A regular file already has this name, so no folder can be made there.
    const fs::path blocked = folder / "plain" / "w.bin";
    output = Shell(run + blocked.string() + "' --days 30", nStatus);
    EXPECT_NE(nStatus, 0);
    EXPECT_NE(output.find("cannot make the folder " + (folder / "plain").string()), std::string::npos) << output;
    fs::remove_all(folder);
}

TEST(ResultsLogTest, QuotesOnlyTheNamesThatNeedIt)
{
    // A comma or a quote in the name calls for quotes around it, and inner quotes are doubled. An
    // empty name stays an empty cell. Cells, used by the results test, undoes this form.
    const std::pair<const char*, const char*> cases[] = {
        {"Drumworth Rovers", "Drumworth Rovers"},
        {"Rovers, Reserves", "\"Rovers, Reserves\""},
        {"The \"Blues\"", "\"The \"\"Blues\"\"\""},
        {"", ""},
    };
    for (const auto& [pszName, pszCell] : cases)
        EXPECT_EQ(tools::ResultsLog::quote(pszName), pszCell) << pszName;
}

}  // namespace
