#include "tools/worldtool/WorldRun.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Random.h"
#include "world/days/CGameCalendar.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"
#include "world/people/CRetiredRecords.h"
#include "tools/worldtool/BooksLog.h"
#include "tools/worldtool/ResultsLog.h"
#include "tools/worldtool/SeasonMoney.h"
#include "tools/worldtool/WorkFolder.h"
#include "tools/worldtool/WorldCounts.h"
#include "tools/worldtool/WorldFile.h"
#include "tools/worldtool/WorldReports.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define BRELLOX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELLOX_LEAK_CHECKED 1
#endif
#endif
#ifndef BRELLOX_LEAK_CHECKED
#define BRELLOX_LEAK_CHECKED 0
#endif

namespace tools {

namespace {

// The best and the median mean rating of the unemployed managers (0 for
// an empty pool).
void poolMeans(const CDatabaseHandler& handler, int& nBest, int& nMedian)
{
    std::vector<int> means;
    for (const void* pValue : handler.Pools().GetUnemployedManagers().Items<void>())
        if (const CManagerDatabase* pManager =
                handler.Identifiers().GetPoolManager(static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(pValue))))
            means.push_back(pManager->GetMeanRating());
    std::sort(means.begin(), means.end());
    nBest = means.empty() ? 0 : means.back();
    nMedian = means.empty() ? 0 : means[means.size() / 2];
}

// The day each league club without a manager was first seen so, looked at
// once a day: the longest vacancy, ended or not, since the last reading.
class VacancyWatch {
public:
    void look(const CDatabaseHandler& handler)
    {
        const CDate today = handler.GetGameDate();
        for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
            for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
                for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                    if (pDivision->m_byKind == DIVISION_KIND_LEAGUE && pClub->m_wManagerId == 0) {
                        m_since.emplace(pClub->GetID(), today);
                        continue;
                    }
                    const auto found = m_since.find(pClub->GetID());
                    if (found == m_since.end())
                        continue;
                    m_nLongestEnded = std::max(m_nLongestEnded, today.DaysBetween(found->second));
                    m_since.erase(found);
                }
    }
    int takeLongestDays(const CDatabaseHandler& handler)
    {
        int nLongest = m_nLongestEnded;
        for (const auto& [idClub, since] : m_since)
            nLongest = std::max(nLongest, handler.GetGameDate().DaysBetween(since));
        m_nLongestEnded = 0;
        return nLongest;
    }

private:
    std::map<ID_CLUB, CDate> m_since;
    int m_nLongestEnded = 0;
};

// One line of head counts: players and squads at clubs, the markets, the
// pools and the retired files, for a person watching a long run drift; and
// the league clubs without a manager (with the days the longest vacancy
// since the last line has lasted) and what the manager pool offers, then the
// season's money. The line is marked "start" before the first day, "turn"
// right after a season turn and "end" at the end of the run.
void writeSeasonLine(const CDatabaseHandler& handler, VacancyWatch& vacancies, SeasonMoney& money, FILE* pFile,
                     const char* pszWhen)
{
    long nPlayers = 0, nYouths = 0, nStaff = 0, nCareerEntries = 0, nInjuryEntries = 0;
    int nClubs = 0, nSmallest = 0, nLargest = 0, nNoManager = 0;
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                const int nSquad = pClub->m_lstPlayers.GetCount();
                nSmallest = nClubs == 0 ? nSquad : std::min(nSmallest, nSquad);
                nLargest = std::max(nLargest, nSquad);
                nPlayers += nSquad;
                nYouths += pClub->m_lstYouths.GetCount();
                nStaff += pClub->m_lstStaff.GetCount();
                // What the squads carry from season to season.
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
                    nCareerEntries += pPlayer->m_Career.GetCount();
                    nInjuryEntries += pPlayer->m_InjuryHistory.GetCount();
                }
                ++nClubs;
                nNoManager += pDivision->m_byKind == DIVISION_KIND_LEAGUE && pClub->m_wManagerId == 0;
            }
    int nPoolBest = 0, nPoolMedian = 0;
    poolMeans(handler, nPoolBest, nPoolMedian);
    const CDate date = handler.GetGameDate();
    std::fprintf(pFile,
                 "%s date %04d-%02d-%02d players %ld squad_min %d squad_mean %.1f squad_max %d youths %ld "
                 "listed %d loan_listed %d buy_offers %d loan_offers %d youth_pool %d manager_pool %d "
                 "staff_pool %d retired_players %d retired_managers %d retired_staff %d no_manager %d "
                 "no_manager_days %d manager_pool_best %d manager_pool_median %d",
                 pszWhen, date.GetYear(), date.GetMonth(), date.GetDay(), nPlayers, nSmallest,
                 nClubs ? static_cast<double>(nPlayers) / nClubs : 0.0, nLargest, nYouths,
                 handler.Markets().GetListMarket().GetCount(), handler.Markets().GetLoanMarket().GetCount(),
                 handler.Markets().GetBuyOffers().GetCount(), handler.Markets().GetLoanOffers().GetCount(),
                 handler.GetYouths().GetCount(), handler.Pools().GetPoolManagerCount(),
                 handler.Pools().GetStaffPoolCount(), handler.Retired().GetRetiredPlayerCount(),
                 handler.Retired().GetRetiredManagerCount(), handler.Retired().GetRetiredStaffCount(), nNoManager,
                 vacancies.takeLongestDays(handler), nPoolBest, nPoolMedian);
    std::fprintf(pFile, " staff %ld career_entries %ld injury_entries %ld", nStaff, nCareerEntries, nInjuryEntries);
    money.write(handler, pFile);
    std::fputc('\n', pFile);
}

using ReportFile = std::unique_ptr<FILE, int (*)(FILE*)>;

// A report the run writes when one is named. It is opened before the run, so
// that a file that cannot be written is told at once rather than after every
// season has been played; false (told) when it cannot be.
bool openReport(const fs::path& path, const std::string& shownName, ReportFile& file)
{
    if (path.empty())
        return true;
    file.reset(std::fopen(path.c_str(), "w"));
    if (!file)
        std::fprintf(stderr, "worldtool: cannot write %s\n", shownName.c_str());
    return file != nullptr;
}

// Closes an open report; false (told) when what was written did not reach it.
bool closeReport(ReportFile& file, const std::string& shownName)
{
    if (!file || std::fclose(file.release()) == 0)
        return true;
    std::fprintf(stderr, "worldtool: cannot write %s\n", shownName.c_str());
    return false;
}

}  // namespace

bool runWorld(const RunOptions& options, RunResult& result)
{
    std::error_code error;
    const fs::path dataDir = fs::absolute(options.dataDir, error);
    const fs::path out = fs::absolute(options.outFile, error);
    const fs::path resultsFile = options.resultsFile.empty() ? fs::path() : fs::absolute(options.resultsFile, error);
    const fs::path seasonsFile = options.seasonsFile.empty() ? fs::path() : fs::absolute(options.seasonsFile, error);
    const fs::path booksFile = options.booksFile.empty() ? fs::path() : fs::absolute(options.booksFile, error);
    const fs::path endsFile = options.endsFile.empty() ? fs::path() : fs::absolute(options.endsFile, error);
    const fs::path from = options.fromFile.empty() ? fs::path() : fs::absolute(options.fromFile, error);
    if (!fs::is_regular_file(dataDir / "Data" / "Data.bin")) {
        std::fprintf(stderr, "worldtool: %s holds no Data/Data.bin\n", dataDir.c_str());
        return false;
    }
    if (!prepareWorldFolder(out.string()))
        return false;
    WorkFolder work;
    if (!work.enter(dataDir)) {
        std::fprintf(stderr, "worldtool: cannot make a working folder\n");
        return false;
    }

    ResultsLog results;
    if (!options.resultsFile.empty() && !results.open(resultsFile)) {
        std::fprintf(stderr, "worldtool: cannot write %s\n", options.resultsFile.c_str());
        return false;
    }
    std::unique_ptr<CDatabaseHandler> pHandler =
        loadWorld(dataDir.string(), from.empty() ? (dataDir / "Data" / "Data.bin").string() : from.string());
    if (!pHandler)
        return false;
    CDatabaseHandler& handler = *pHandler;

    // One seed for the whole game: every later draw follows from it. A
    // saved game goes on with the seed given, for its generator's state is
    // not part of the world.
    plat::srand(options.seed);
    if (from.empty() && !handler.SetUpNewGameRecords()) {
        std::fprintf(stderr, "worldtool: the new game could not be set up (BRELLOX_LOG=1 shows why)\n");
        return false;
    }
    handler.SetContinueMode(0);
    ReportFile seasonsReport(nullptr, &std::fclose);
    ReportFile booksReport(nullptr, &std::fclose);
    ReportFile endsReport(nullptr, &std::fclose);
    if (!openReport(seasonsFile, options.seasonsFile, seasonsReport) ||
        !openReport(booksFile, options.booksFile, booksReport) || !openReport(endsFile, options.endsFile, endsReport))
        return false;
    FILE* const pSeasons = seasonsReport.get();
    FILE* const pEnds = endsReport.get();
    int nSeasonEnds = 0;
    if (pEnds)
        printSeasonEnd(handler, nSeasonEnds, pEnds);
    std::unique_ptr<BooksLog> pBooks;
    if (booksReport)
        pBooks = std::make_unique<BooksLog>();
    CDate seasonStart = handler.Calendar().GetSeasonStartDate();
    const int firstSeasonYear = seasonStart.GetYear();
    VacancyWatch vacancies;
    // Made after the books, so that it passes their bookings on.
    std::unique_ptr<SeasonMoney> pMoney;
    if (pSeasons) {
        pMoney = std::make_unique<SeasonMoney>();
        pMoney->look(handler);
        writeSeasonLine(handler, vacancies, *pMoney, pSeasons, "start");
    }
    while (result.days < options.days) {
        // The season's end is written once, from the last day before the
        // step that reaches the turn, while those retiring are still at
        // their clubs.
        if (pEnds) {
            CDate anniversary = seasonStart;
            anniversary.SetYear(seasonStart.GetYear() + 1);
            if (seasonStart.IsValid() && handler.Calendar().GetContinueDate() >= anniversary &&
                nSeasonEnds < seasonStart.GetYear() - firstSeasonYear + 1)
                printSeasonEnd(handler, ++nSeasonEnds, pEnds);
        }
        result.days += handler.ProcessDay();
        if (pSeasons)
            vacancies.look(handler);
        // The match-day screens' part: the day's own fixtures.
        handler.DoMatchDay(handler.GetGameDate());
        results.addPlayedUpTo(handler, handler.GetGameDate());
        if (handler.Calendar().GetSeasonStartDate() != seasonStart) {
            seasonStart = handler.Calendar().GetSeasonStartDate();
            if (pSeasons)
                writeSeasonLine(handler, vacancies, *pMoney, pSeasons, "turn");
            if (pBooks)
                pBooks->newSeason();
        }
        if (pMoney)
            pMoney->look(handler);
    }
    if (!closeReport(endsReport, options.endsFile))
        return false;
    if (pSeasons) {
        writeSeasonLine(handler, vacancies, *pMoney, pSeasons, "end");
        pMoney.reset();
        if (!closeReport(seasonsReport, options.seasonsFile))
            return false;
    }
    if (pBooks) {
        pBooks->write(booksReport.get());
        if (!closeReport(booksReport, options.booksFile))
            return false;
        pBooks.reset();
    }
    result.fixtures = results.matches();
    result.goals = results.goals();
    result.players = countPlayersAtClubs(handler);
    if (!saveWorld(handler, out.string()))
        return false;
    if (results.isOpen() && !results.close()) {
        std::fprintf(stderr, "worldtool: cannot write %s\n", options.resultsFile.c_str());
        return false;
    }
#if !BRELLOX_LEAK_CHECKED
    // The tool ends next, and the system takes the world's memory back at
    // once: freeing its records one by one first would cost a walk over every
    // one of them. Under the leak checker the world is freed, so that what it
    // reports left over is the world's own.
    (void)pHandler.release();
#endif
    return true;
}

}  // namespace tools
