/*
 * Connects the shell to the game's screens, popups, 3D engine and match engine.
 * RegisterGameScreens first fills the shell's function pointers, then creates the popups, and then
 * gives the registry one object for each screen ID. Screens come from two sources:
 * RegisterOwnScreen holds the object itself, while the others come from an accessor that other
 * code can call too. The registry is handed plain addresses, so a screen object has to stay in
 * place for as long as its ID can be looked up.
 */
#include "screens/GameScreens.h"

#include "popups/GamePopups.h"
#include "render3d/C3DEngine.h"
#include "shell/CGame.h"
#include "shell/CMatchControls.h"
#include "match/CMatchEngine.h"
#include "screens/CClientTablesStaticsCup.h"
#include "screens/CClientTablesStaticsFixtures.h"
#include "screens/CClientTablesStaticsForm.h"
#include "screens/CClientTablesStaticsLeague.h"
#include "screens/CClientTablesStaticsManagers.h"
#include "screens/CClientTablesStaticsPlayers.h"
#include "screens/CClientTablesStaticsReferees.h"
#include "screens/CClientTeamSelection.h"
#include "screens/CClientPitchTactics.h"
#include "screens/CClientTrainingIndividual.h"
#include "screens/CClientTrainingTeam.h"
#include "screens/CClientNewGame.h"
#include "screens/CClientArchivesEndOfSeason.h"
#include "screens/CClientArchivesMail.h"
#include "screens/CClientArchivesNewspaper.h"
#include "screens/CClientArchivesScrapbook.h"
#include "screens/CClientClubGeneral.h"
#include "screens/CClientEndOfCareer.h"
#include "screens/CClientClubPlayers.h"
#include "screens/CClientClubRatings.h"
#include "screens/CClientClubSchedule.h"
#include "screens/CClientClubRecords.h"
#include "screens/CClientFootballToday.h"
#include "screens/CClientScout.h"
#include "screens/CClientTransferMarket.h"
#include "screens/CClientTransferOffers.h"
#include "screens/CClientTransferHistory.h"
#include "screens/CClientStaffMarket.h"
#include "screens/CClientStaffSelection.h"
#include "screens/CClientFinanceCurrent.h"
#include "screens/CClientFinanceDeposit.h"
#include "screens/CClientFinanceProjected.h"
#include "screens/CClientStaffManagerMarket.h"
#include "screens/CClientFinanceGeneral.h"
#include "screens/CClientTicketPrices.h"
#include "screens/CClientFinanceMerchandiseCatering.h"
#include "screens/CClientGroundDevelopment.h"
#include "screens/CClientGroundView.h"
#include "screens/CClientGroundGeneral.h"
#include "screens/CClientMatch.h"
#include "screens/CClientFinanceSponsorAndAdvert.h"
#include "screens/CClientGroundHoardings.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

namespace {

// A screen no other code reaches: made on first registration and kept.
template <typename Screen>
void RegisterOwnScreen(int nScreenID)
{
    // Each screen type gets its own static, built on the first call and alive until the program
    // ends, so the address given to the registry stays good. A second call with the same type
    // registers the same object again and does not make a new one.
    static Screen s_Screen;
    RegisterScreen(nScreenID, &s_Screen);
}

}  // namespace

void RegisterGameScreens()
{
    // The lambdas capture nothing, which is what lets them convert to plain function pointers;
    // anything they need must be global or made inside them.
    CGame::s_pfnCan3D = [] {
        // The 3D check is made against a throwaway 16-bit surface of the ground view's size, which
        // lives only for the call. The size is read from CClientGroundView, so the check follows
        // if that view is resized.
        plat::Surface probe(CClientGroundView::kWidth, CClientGroundView::kHeight, plat::PixelFormat::Rgb565);
        return C3DEngine::CanSetupStatics(&probe, C3DEngine::DEVICE_ZBUFFER);
    };
    // A separate question from the one above: this reports the engine's present state, without
    // trying a surface.
    CGame::s_pfnIs3DActive = [] { return C3DEngine::Is3DAvailable(); };
    g_pfnEndRunningMatch = [] {
        // Whether a match is built is asked first, so the state is read only when there is one. A
        // match that has not started, or is already over, is left as it is.
        if (g_MatchEngine.IsMatchBuilt() && g_MatchEngine.GetMatchState() == MATCHSTATE_STARTED)
            g_MatchEngine.SetMatchState(MATCHSTATE_ENDED);
    };
    // The popups are created before the calls below construct the first screen held by
    // RegisterOwnScreen.
    CreateGamePopups();
    RegisterOwnScreen<CClientTeamSelection>(SCREEN_TEAM_SELECTION);
    // An accessor's screen must be registered through that accessor. RegisterOwnScreen would make
    // a second object, and code calling the accessor would then work on a different one from the
    // screen the registry shows.
    RegisterScreen(SCREEN_PITCH_TACTICS, &GetPitchTacticsScreen());
    RegisterOwnScreen<CClientTablesStaticsLeague>(SCREEN_TABLES_LEAGUE);
    RegisterOwnScreen<CClientTablesStaticsHomeAndAway>(SCREEN_TABLES_HOME_AND_AWAY);
    RegisterOwnScreen<CClientTablesStaticsForm>(SCREEN_TABLES_FORM);
    RegisterOwnScreen<CClientTablesStaticsManagers>(SCREEN_TABLES_MANAGERS);
    RegisterOwnScreen<CClientTablesStaticsPlayers>(SCREEN_TABLES_PLAYERS);
    RegisterOwnScreen<CClientTablesStaticsReferees>(SCREEN_TABLES_REFEREES);
    RegisterOwnScreen<CClientTablesStaticsFixtures>(SCREEN_TABLES_FIXTURES);
    RegisterOwnScreen<CClientTablesStaticsCup>(SCREEN_TABLES_CUP);
    RegisterScreen(SCREEN_NEW_GAME, &NewGameScreen());
    RegisterScreen(SCREEN_FOOTBALL_TODAY, &GetFootballTodayScreen());
    RegisterScreen(SCREEN_MATCH, &GetMatchScreen());
    RegisterScreen(SCREEN_ARCHIVES_MAIL, &GetArchivesMailScreen());
    RegisterScreen(SCREEN_ARCHIVES_NEWSPAPER, &GetArchivesNewspaperScreen());
    RegisterScreen(SCREEN_ARCHIVES_SCRAPBOOK, &GetArchivesScrapbookScreen());
    // The end of season screen has no ID named after it; it is registered under SCREEN_LAST_MAIN.
    RegisterScreen(SCREEN_LAST_MAIN, &GetArchivesEndOfSeasonScreen());
    RegisterScreen(SCREEN_END_OF_CAREER, &GetEndOfCareerScreen());
    RegisterOwnScreen<CClientTransferMarket>(SCREEN_TRANSFER_MARKET);
    RegisterOwnScreen<CClientTransferOffers>(SCREEN_TRANSFER_OFFERS);
    RegisterOwnScreen<CClientTransferHistory>(SCREEN_TRANSFER_HISTORY);
    RegisterOwnScreen<CClientScout>(SCREEN_TRANSFER_SCOUT);
    RegisterScreen(SCREEN_STAFF_MARKET, &GetStaffMarketScreen());
    RegisterScreen(SCREEN_STAFF_SELECTION, &GetStaffSelectionScreen());
    RegisterScreen(SCREEN_CLUB_PLAYERS, &GetClubPlayersScreen());
    RegisterScreen(SCREEN_CLUB_RATINGS, &GetClubRatingsScreen());
    RegisterScreen(SCREEN_CLUB_GENERAL, &GetClubGeneralScreen());
    // The schedule screen brings its ID as a constant of its own class, unlike its neighbours.
    RegisterScreen(CClientClubSchedule::kScreenID, &GetClubScheduleScreen());
    RegisterScreen(SCREEN_CLUB_RECORDS, &GetClubRecordsScreen());
    RegisterScreen(SCREEN_TRAINING_INDIVIDUAL, &GetTrainingIndividualScreen());
    RegisterScreen(SCREEN_TRAINING_TEAM, &GetTrainingTeamScreen());
    RegisterScreen(SCREEN_FINANCE_GENERAL, &GetFinanceGeneralScreen());
    RegisterScreen(SCREEN_FINANCE_CURRENT, &GetFinanceCurrentScreen());
    RegisterScreen(SCREEN_FINANCE_DEPOSIT, &GetFinanceDepositScreen());
    RegisterScreen(SCREEN_FINANCE_PROJECTED, &GetFinanceProjectedScreen());
    RegisterScreen(SCREEN_STAFF_MANAGER_MARKET, &GetStaffManagerMarketScreen());
    RegisterScreen(SCREEN_TICKET_PRICES, &GetTicketPricesScreen());
    RegisterScreen(SCREEN_FINANCE_MERCHANDISE, &GetFinanceMerchandiseCateringScreen());
    RegisterScreen(SCREEN_GROUND_GENERAL, &GetGroundGeneralScreen());
    RegisterScreen(SCREEN_GROUND_DEVELOPMENT, &GetGroundDevelopmentScreen());
    RegisterScreen(SCREEN_FINANCE_SPONSORS, &GetFinanceSponsorAndAdvertScreen());
    RegisterScreen(SCREEN_GROUND_HOARDINGS, &GetGroundHoardingsScreen());
}
