#pragma once
// A human's checks before a match and the navigation bar's alerts: a team
// sheet naming a player who cannot play, and what waits to be read or done.
// They read the human's record and, for the alerts, set its flags.

class CPlayerDatabase;
class CSaveGame;

class CSaveGameChecks {
public:
    // The first problem of the team sheet for the next match, played as a
    // match of the kind, as the players will stand on its day (1 a player
    // unavailable, 2 suspended, 3 without a squad number, 4 cup-tied, 5 too
    // many who need a permit, 6 without a permit), 0 when there is none or
    // nothing to check. The player it concerns (none for 5) and why he
    // cannot play (PLAYER_UNAVAILABILITY) go to the two out-parameters.
    static int CheckTeamSheet(const CSaveGame& human, int nKind, const CPlayerDatabase** ppPlayer = nullptr,
                              int* pnWhy = nullptr);
    // The same for the club's next match; 0 without one.
    static int CheckNextMatchSheet(const CSaveGame& human, const CPlayerDatabase** ppPlayer = nullptr,
                                   int* pnWhy = nullptr);
    // Raises the alerts of what waits: news, stories, a worried board, an
    // unavailable player and a team-sheet problem.
    static void UpdateNavigationAlerts(CSaveGame& human);
    // Puts out the alerts whose cause has gone: unread news (9) and stories
    // (5), without a club the ground (4) and team-sheet (7) alerts, with one
    // the team-sheet alert once the next match's sheet needs nothing and the
    // transfer alert (0) once no offer involving the club is open.
    static void ClearResolvedNavigationAlerts(CSaveGame& human);
};
