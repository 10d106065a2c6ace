#pragma once
// The steps every country of the world takes each day, at the season's turn
// and at a new game's start, in the countries' order. What a later topic does
// for a country on the way (its humans hear of the new fixtures) is handed in.
#include "common/CXList.h"
#include "common/Identifiers.h"

#include <functional>
#include <vector>

class CCountryDatabase;
class CDate;
class CEuropeanCupDatabase;

class CCountrySeasonSteps {
public:
    using CountryStep = std::function<void(const CCountryDatabase&)>;

    explicit CCountrySeasonSteps(const CXList& countries) : m_Countries(countries) {}

    // Each country's first division in finishing order.
    std::vector<std::vector<ID_CLUB>> GetFirstDivisionTables() const;
    // The old season archived and its clubs moved, the dates moved on a
    // year, the new season's tables and fixtures made; then onNewFixtures.
    // The season records name pEuropean's finalists.
    void TurnSeason(const CEuropeanCupDatabase* pEuropean, const CountryStep& onNewFixtures);
    void ClearNewspaperStories();
    void DeleteRedundantEvents();

    // A new game: referees for a country without any, numbered over the
    // whole world so that one number names one referee wherever he is
    // looked up.
    void GenerateMissingReferees();
    void SetSeasonDates(int nYear);
    // The referees' season, onNewFixtures between it and the league
    // fixtures, reporting the progress country by country.
    void StartLeagueSeasons(const CountryStep& onNewFixtures);
    // Each division's history file, the season's end and the level
    // payments; false when a history file could not be made.
    bool StartNewGameSeason();

    // After a load: each country's pointer pass.
    void SetupPointers();

    // ---- each day ----
    // The day's opening: a country whose season ends today closes it; each
    // division writes its history and makes its play-offs on its last day.
    void OpenDay(const CDate& today);
    // Each country's scheduled events of the date.
    void DoSpecialEvents(const CDate& date);
    // Each country's league fixtures of the date; answers those played.
    int PlayMatchDay(const CDate& date);
    // The weekly round of the divisions (as CCountryDatabase::ProcessDivisions).
    void ProcessDivisions(uint8_t byWeekly);
    void ProcessAwards(uint8_t byFlag);
    // The pre-start run's day end: each division's history, then the
    // country's events of the date, country by country.
    void CloseDayBeforeStart(const CDate& date);
    // The pre-start run's week: each country's divisions, then its awards.
    void ProcessWeekBeforeStart();
    // Each division marks whether its season has begun by the date.
    void UpdateSeasonStarted(const CDate& date);

private:
    const CXList& m_Countries;  // CCountryDatabase
};
