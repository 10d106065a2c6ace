/*
 * Builds the rows of the form table. The base class settles the view date and ranks the division;
 * each ranked club then gets its two form strings, its reputation and two sums over its squad.
 * BuildFormStrings walks the division's fixtures backwards from m_dateView, which RankDivision may
 * move, so the ranking has to come first. Rows are added between the base's StartTable and
 * ShowTable, which clear the list and then sort and show it.
 */
#include "screens/CClientTablesStaticsForm.h"

#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "shell/CGame.h"

namespace {

constexpr int kCaptionSet = 162;
constexpr int kWordsSet = 114;
constexpr int kWinItem = 2, kDrawItem = 3, kLossItem = 4;
constexpr int kLeagueCompetition = 0;

// A form column holds six results' letters apart, "W W W W W W" at widest.
constexpr int kFormWidth = 112;
constexpr int kHomeFormLeft = 188, kAwayFormLeft = kHomeFormLeft + kFormWidth,
              kFiguresLeft = kAwayFormLeft + kFormWidth;
// These seven columns must stay in the order of the tab-separated fields that FillTable passes to
// AddString. The header IDs for form and bookings also decide, in MatchListOfColumn, which matches
// a double click opens.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0,
     .nRight = 36,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_TABLE_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 36, .nRight = kHomeFormLeft, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT},
    {.nLeft = kHomeFormLeft,
     .nRight = kAwayFormLeft,
     .nTextMargin = 4,
     .wHeaderID = TXT_HOME_FORM,
     .bySortType = LISTSORT_TEXT},
    {.nLeft = kAwayFormLeft,
     .nRight = kFiguresLeft,
     .nTextMargin = 4,
     .wHeaderID = TXT_AWAY_FORM,
     .bySortType = LISTSORT_TEXT},
    {.nLeft = kFiguresLeft,
     .nRight = kFiguresLeft + 30,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = kFiguresLeft + 30,
     .nRight = kFiguresLeft + 54,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_BOOKINGS_LEAGUE,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = kFiguresLeft + 54,
     .nRight = kFiguresLeft + 84,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_SUBSTITUTES,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};

// The result's letter: the first letter of its word.
std::string ResultLetter(int nFor, int nAgainst)
{
    const int nItem = nFor > nAgainst ? kWinItem : nFor == nAgainst ? kDrawItem : kLossItem;
    const char* pszWord = GetTableText(kWordsSet, nItem);
    // Null or empty text gives "?", so the result still takes up its place in the string.
    std::string letter = pszWord && *pszWord ? std::string(1, *pszWord) : std::string("?");
    return letter + " ";
}

// Adds up the players now in the club's list, so the figures of a player who has left it no longer
// count; an empty list gives 0.
int SumSquadLeagueField(const CClubDatabase& club, int nField)
{
    int nTotal = 0;
    for (const CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>())
        nTotal += pPlayer->GetMatchInformationField(kLeagueCompetition, nField);
    return nTotal;
}

}  // namespace

// Has the date selector but, unlike the league table, is not held to the day after the season's
// end.
CClientTablesStaticsForm::CClientTablesStaticsForm()
    : CClientTablesStaticsLeague(SCREEN_TABLES_FORM, true, false)
{
}

void CClientTablesStaticsForm::BuildFormStrings(const CDivisionDatabase& division, ID_CLUB idClub, const CDate& date,
                                                bool bBeforeDate, int nCount, std::string& home, std::string& away)
{
    home.clear();
    away.clear();
    LPXLISTNODE pCursor = nullptr;
    // The club's fixtures passed by the date; the walk back counts only his.
    int nLeft = division.AdvanceFixtureCursor(date, idClub, pCursor, bBeforeDate ? 1 : 0, false) + 1;
    // The walk starts just before the cursor, or at the tail of the list when the cursor is null.
    LPXLISTNODE pNode = pCursor ? pCursor->pPrev : division.m_lstFixtures.GetTail();
    int nHome = 0, nAway = 0;
    // Goes on until both strings are full: with six home results but only four away ones, further
    // home games are passed over by the tests on nHome and nAway.
    for (; pNode && nLeft > 0 && (nHome < nCount || nAway < nCount); pNode = pNode->pPrev) {
        const auto* pFixture = static_cast<const CDivisionFixturesDatabase*>(pNode->pData);
        if (!pFixture->IsClubInvolved(idClub))
            continue;
        // An unplayed fixture of the club uses up one of nLeft but adds no letter.
        --nLeft;
        if (!pFixture->IsPlayed())
            continue;
        const int nHomeGoals = pFixture->GetHomeGoals(), nAwayGoals = pFixture->GetAwayGoals();
        if (pFixture->GetHomeClubID() == idClub && nHome < nCount) {
            home += ResultLetter(nHomeGoals, nAwayGoals);
            ++nHome;
        } else if (pFixture->GetAwayClubID() == idClub && nAway < nCount) {
            // The goals are swapped to put the club's own first: a fixture that ended 1-2 is a win
            // for the away club.
            away += ResultLetter(nAwayGoals, nHomeGoals);
            ++nAway;
        }
    }
}

int CClientTablesStaticsForm::CountLeagueBookings(const CClubDatabase& club)
{
    return SumSquadLeagueField(club, MATCH_INFORMATION_BOOKINGS);
}

int CClientTablesStaticsForm::CountLeagueSubstitutions(const CClubDatabase& club)
{
    return SumSquadLeagueField(club, MATCH_INFORMATION_SUBSTITUTE);
}

void CClientTablesStaticsForm::FillTable()
{
    CXListBox* pList = GetTable();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pList || !m_pDivision || !pDatabase)
        return;
    const RANKING ranking = RankDivision();
    // Compared only now because RankDivision may have moved m_dateView. On the current date only
    // earlier fixtures count towards the form; on a past date that day's own count too.
    const bool bToday = m_dateView == pDatabase->GetGameDate();
    const int nClubs = static_cast<int>(ranking.current.size());
    StartTable(*pList, kColumns, nClubs);
    for (int nRank = 0; nRank < nClubs; ++nRank) {
        const STANDING& s = ranking.current[static_cast<size_t>(nRank)];
        std::string home, away;
        BuildFormStrings(*m_pDivision, s.pClub->m_wClubId, m_dateView, bToday, kFormCount, home, away);
        const int nRow = pList->AddString(ClubColour(*s.pClub), "%2d\t%s\t%s\t%s\t%d\t%d\t%d", nRank + 1,
                                          s.name.c_str(), home.c_str(), away.c_str(), s.pClub->m_byReputation,
                                          CountLeagueBookings(*s.pClub), CountLeagueSubstitutions(*s.pClub));
        if (nRow < 0)
            continue;
        pList->SetItemData(nRow, s.pClub->m_wClubId);
        AddMoveArrow(*pList, nRow, MoveOf(ranking, nRank));
    }
    ShowTable(*pList, kCaptionSet);
}
