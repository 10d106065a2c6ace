// The day advance: the start of a new game's world, one game day with its
// week, month, quarter and season work in their fixed order, the continue
// command and the pre-start run. Work that belongs to records not in the game
// yet (markets, pools, club finance, awards, promotion, human managers) keeps
// its place in the order as a named step that logs and changes nothing.
#include "world/root/CDatabaseHandler.h"
#include "world/days/CGameCalendar.h"
#include "world/days/CFriendlyBook.h"
#include "world/days/CPlayerRecordRelay.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "world/clubs/CClubSeasonSteps.h"
#include "world/countries/CCountrySeasonSteps.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CCupBook.h"
#include "world/days/CWorkingFiles.h"
#include "world/grounds/CGroundBook.h"
#include "world/humans/CHumanSlots.h"
#include "world/markets/CMarketBook.h"
#include "world/matches/CMatchRecordBook.h"
#include "world/people/CPeoplePools.h"

namespace {

constexpr int kNewGameYear = 1999;
constexpr int kNewGameMonth = 7;
constexpr int kNewGameDay = 1;
constexpr int kMonday = 1;
constexpr int kSeasonMonth = 7;

CDate FirstMondayOfJuly(int nYear)
{
    CDate date;
    date.SetNthWeekday(kSeasonMonth, nYear, kMonday, 1);
    return date;
}

}  // namespace

// ---- a new game ----

bool CDatabaseHandler::SetUpNewGameRecords()
{
    if (!IsDatabaseLoaded() || m_lstCountries.IsEmpty()) {
        DebugLog(0, "[CDatabaseHandler::SetUpNewGameRecords] No world is loaded");
        return false;
    }
    const CDate start(kNewGameYear, kNewGameMonth, kNewGameDay);
    SetGameDate(start);
    m_Humans.SetUpForNewGame();

    CCountrySeasonSteps countries(m_lstCountries);
    countries.GenerateMissingReferees();
    m_Grounds.BuildMissingStadiums();
    m_Humans.SetUpTicketTables();
    CClubSeasonSteps(m_lstCountries).GenerateMissingRatings();

    // The pools start full, so that clubs can hire from the first day.
    TopUpManagerPool();
    TopUpStaffPool();
    TopUpYouthPool();

    // Twice the players of the start data, so that the players and youths
    // made later still find room in the weekly history file.
    m_nHistorySlots = 2 * m_Identifiers.GetPlayerCount();
    RebuildClubIDTable();
    if (GetEuropeanCups())
        GetEuropeanCups()->SetSeasonDate(FirstMondayOfJuly(kNewGameYear));
    DeleteTempHistoryFiles();
    if (!m_WorkingFiles.CreatePlayerHistoryFile())
        return false;

    countries.SetSeasonDates(kNewGameYear);
    countries.StartLeagueSeasons([this](const CCountryDatabase& country) { m_Humans.TellOfNewSeason(country); });
    const bool bFiles = countries.StartNewGameSeason();
    m_Cups.InstallNewGameCups();
    // The game starts on the 1st, a month whose clubs' monthly choice of
    // transfer targets would otherwise never run; and their weekly work
    // runs too, so that the transfer and loan lists hold players from the
    // first day rather than from the first Monday.
    m_Markets.DoClubsTransferPlanning(false, true);
    m_Markets.DoClubsTransferPlanning(true, false);
    SaveProjectedFinance();
    return bFiles;
}

void CDatabaseHandler::RebuildClubIDTable()
{
    CClubSeasonSteps(m_lstCountries).EnterInClubTable(m_Identifiers);
}

// ---- one day ----

void CDatabaseHandler::DoNextDay(CDate& date, uint8_t& byNewWeek, uint8_t& byNewMonth, uint8_t& byNewSeason,
                                 uint8_t bySeasonChange)
{
    const CDate previous = m_GameDate;
    const CDate today(previous.GetValue(), 1);
    SetGameDate(today);
    byNewSeason = 0;
    CCountrySeasonSteps countries(m_lstCountries);
    countries.OpenDay(today);

    if (today.GetDayOfWeek() == kMonday) {
        DoNewWeek();
        byNewWeek = 1;
    }
    else
        byNewWeek = 0;

    if (today.GetDay() == 1) {
        DoNewMonth(bySeasonChange);
        byNewMonth = 1;
        if (today.GetMonth() % 3 == 0)
            DoQuarterUpdate(bySeasonChange);
    }

    const CDate seasonStart = m_Calendar.GetSeasonStartDate();
    CDate anniversary = seasonStart;
    anniversary.SetYear(seasonStart.GetYear() + 1);
    if (seasonStart.IsValid() && today.GetMonth() >= kSeasonMonth && previous.GetMonth() <= kSeasonMonth &&
        bySeasonChange && previous < anniversary && today >= anniversary) {
        DoNewSeason();
        RebuildClubIDTable();
        if (GetEuropeanCups())
            GetEuropeanCups()->SetSeasonDate(FirstMondayOfJuly(seasonStart.GetYear() + 1));
        if (GetEuropeanCups())
            GetEuropeanCups()->StartSeason();
        byNewSeason = 1;
    }

    countries.DoSpecialEvents(today);
    date = today;

    DoTransferBuyEventsUpdate(previous);
    DoTransferLoanEventsUpdate(previous);
    CClubSeasonSteps(m_lstCountries).HoldSquadMinimums();
    m_Humans.DoScoutingDay(1);
    m_Humans.DoDailyUpdate();
    UpdateHumanNextFixtures();
}

void CDatabaseHandler::DoDayEnd(CDate& date, uint8_t& byNewWeek, uint8_t& byNewMonth)
{
    CCountrySeasonSteps(m_lstCountries).CloseDayBeforeStart(m_GameDate);
    const CDate tomorrow(m_GameDate.GetValue(), 1);
    byNewWeek = m_GameDate.GetDayOfWeek() == kMonday ? 1 : 0;
    if (tomorrow.GetDay() == 1)
        byNewMonth = 1;
    date = tomorrow;
    UpdateHumanNextFixtures();
}

// ---- the periodic steps ----

void CDatabaseHandler::DoNewWeek()
{
    CCountrySeasonSteps(m_lstCountries).ProcessDivisions(1);
    m_Grounds.ProcessComponentSchedules();
    m_WorkingFiles.WritePlayerHistory();
    m_Markets.DoClubsTransferPlanning(true, false);
}

void CDatabaseHandler::DoWeeklyUpdate()
{
    m_Grounds.ProcessComponentSchedules();
    m_WorkingFiles.WritePlayerHistory();
}

void CDatabaseHandler::DoNewMonth(uint8_t byFlag)
{
    CCountrySeasonSteps(m_lstCountries).ProcessAwards(byFlag);
    // The humans' review runs with the awards run that asks for it.
    if (byFlag)
        m_Humans.DoPeriodicReview();
    m_Pools.LookUpPoolPeople();
    m_Markets.DoClubsTransferPlanning(false, true);
    Pools().ReviewManagers();
    m_Humans.CloseFinanceMonth();
    SaveProjectedFinance();
}

void CDatabaseHandler::DoQuarterUpdate(uint8_t byFlag)
{
    DebugLog(8, "[CDatabaseHandler::DoQuarterUpdate] Quarter of %d/%d (flag %d)", m_GameDate.GetMonth(),
             m_GameDate.GetYear(), byFlag);
    CClubSeasonSteps(m_lstCountries).TakeQuarterlyStep(byFlag != 0);
    m_Humans.DoQuarterlyUpdate(byFlag != 0);
    RetireOldManagers();
    TopUpManagerPool();
    TopUpStaffPool();
    // A quarter's moves, loans and promotions scatter the squads over the
    // player pool, a little more every week: they are laid out again.
    const int nMoved = RelayPlayerRecords();
    DebugLog(2, "[CDatabaseHandler::DoQuarterUpdate] %d player records laid out again", nMoved);
}

void CDatabaseHandler::DoNewSeason()
{
    CClubSeasonSteps clubs(m_lstCountries);
    CCountrySeasonSteps countries(m_lstCountries);
    // Each club's records of the season, while the season's tables and
    // figures still stand: the close-out below clears them. The boards give
    // their verdicts in the close-out, once the clubs have finished and moved.
    clubs.CloseSeason();
    const std::vector<std::vector<ID_CLUB>> finishedTables = countries.GetFirstDivisionTables();
    // The new fixtures are out: each human there hears of them, as at the
    // start of a game.
    countries.TurnSeason(GetEuropeanCups(),
                         [this](const CCountryDatabase& country) { m_Humans.TellOfNewSeason(country); });
    // The players marked retiring leave with the old season; a computer club
    // fills the gaps they leave before the new season's first match.
    const int nRetired = clubs.ReleaseRetiredPlayers();
    DebugLog(2, "[CDatabaseHandler::DoNewSeason] players retire from %d clubs", nRetired);
    const int nFreeGone = Pools().StartFreePlayersSeason();
    DebugLog(2, "[CDatabaseHandler::DoNewSeason] %d free players leave the game", nFreeGone);
    clubs.StartNewSeason();
    // The cups start again once every country has its new season's dates.
    m_Cups.StartCupSeason(finishedTables);
    m_Pools.ResetYouthReleaseCounter();
    SaveEuroCupSchedule();
    DeleteTempHistoryFiles();
    m_MatchRecords.DeleteCupMatchHistory();
    TopUpManagerPool();
    TopUpStaffPool();
    m_Grounds.ApplyYearlyCostRise();
    const CHumanSlots::PRICERISES priceRises = CHumanSlots::DrawPriceRises();
    // Each country's season record was made with its season's close, while
    // the finals and the clubs' season fees were still there to read.
    countries.ClearNewspaperStories();
    clubs.TellOfBalanceRaise();
    TopUpYouthPool();
    countries.DeleteRedundantEvents();
    m_Humans.DoNewSeason();
    m_Humans.RaiseMatchdayPrices(priceRises);
}

int CDatabaseHandler::RelayPlayerRecords()
{
    return CPlayerRecordRelay(*this).Relay();
}

// ---- the humans ----

void CDatabaseHandler::UpdateHumanNextFixtures()
{
    m_Humans.UpdateNextFixtures();
}

void CDatabaseHandler::SaveProjectedFinance()
{
    m_Humans.WriteProjectedFinance();
}

// ---- the continue command ----

void CDatabaseHandler::GetContinueDate(CDate& date) const
{
    date = m_Calendar.GetContinueDate();
}

CCupFixturesDatabase* CDatabaseHandler::OrganiseFriendlyFixture(CClubDatabase* pClub1, CClubDatabase* pClub2,
                                                                const CDate& date, bool bSwap)
{
    return m_Friendlies.Organise(pClub1, pClub2, date, bSwap);
}

int CDatabaseHandler::ProcessDay(bool* pbNewSeason, const std::function<void(int, int)>& onDay)
{
    const CDate target = m_Calendar.GetContinueDate();
    const int nTotal = std::max(1, target.DaysBetween(m_GameDate));
    int nDays = 0;
    if (pbNewSeason)
        *pbNewSeason = false;
    auto enterDay = [this, &nDays, pbNewSeason, &onDay, nTotal] {
        CDate date;
        uint8_t byWeek = 0, byMonth = 0, bySeason = 0;
        DoNextDay(date, byWeek, byMonth, bySeason, 1);
        if (bySeason && pbNewSeason)
            *pbNewSeason = true;
        CCountrySeasonSteps(m_lstCountries).UpdateSeasonStarted(m_GameDate);
        ++nDays;
        if (onDay)
            onDay(nDays, nTotal);
    };
    enterDay();
    while (m_GameDate < target) {
        DoMatchDay(m_GameDate);
        enterDay();
    }
    SaveProjectedFinance();
    return nDays;
}

void CDatabaseHandler::ProcessDaysToDate(const CDate& target)
{
    // The run shows its progress week by week (progress message 21).
    constexpr int kPreStartStage = 21;
    // NOLINTNEXTLINE(bugprone-integer-division): whole weeks
    const double dStep = 100.0 / (std::max(0, target.DaysBetween(m_GameDate)) / 7 + 1);
    double dDone = 0.0;
    ProgressCallback(dDone, kPreStartStage, 1, 0);
    uint8_t byNewMonth = 0;
    while (m_GameDate < target) {
        CDate tomorrow;
        uint8_t byNewWeek = 0;
        DoDayEnd(tomorrow, byNewWeek, byNewMonth);
        CCountrySeasonSteps countries(m_lstCountries);
        countries.PlayMatchDay(m_GameDate);
        if (byNewWeek || byNewMonth)
            countries.ProcessWeekBeforeStart();
        if (byNewWeek) {
            DoWeeklyUpdate();
            dDone += dStep;
            ProgressCallback(dDone, kPreStartStage, 1, 0);
        }
        if (byNewMonth)
            SaveProjectedFinance();
        byNewMonth = 0;
        const CDate previous = m_GameDate;
        SetGameDate(tomorrow);
        DoTransferBuyEventsUpdate(previous);
        DoTransferLoanEventsUpdate(previous);
    }
    m_WorkingFiles.WritePlayerHistory();
}

void CDatabaseHandler::SetContinueMode(uint8_t byMode)
{
    m_Calendar.SetContinueMode(byMode);
}
