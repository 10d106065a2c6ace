// The root's match day: its cup and friendly fixtures, then each country's
// league fixtures, then the fee record awards; the play itself and the
// readers of the match history files are the match record book's.
#include "world/root/CDatabaseHandler.h"

#include "world/clubs/CClubDatabase.h"
#include "world/clubs/CClubSeasonSteps.h"
#include "world/countries/CCountrySeasonSteps.h"
#include "world/markets/CClubFeeRecords.h"
#include "world/matches/CMatchRecordBook.h"

// ---- the match day ----

int CDatabaseHandler::DoMatchDay(const CDate& date)
{
    const int nPlayed = PlayCupAndFriendlyFixtures(date) + CCountrySeasonSteps(m_lstCountries).PlayMatchDay(date);
    PostClubPlayerAwards();
    return nPlayed;
}

void CDatabaseHandler::PostClubPlayerAwards()
{
    if (!CClubDatabase::AnyFeeRecordAwardDue())
        return;
    CClubSeasonSteps(m_lstCountries).ForEachClub([](CClubDatabase& club) {
        CClubFeeRecords(club).PostFeeRecordAward();
    });
}

int CDatabaseHandler::PlayCupAndFriendlyFixtures(const CDate& date)
{
    return m_MatchRecords.PlayCupAndFriendlyFixtures(date);
}

void CDatabaseHandler::ProcessMatch(MATCHPARAMETERS* pBlock, ID_GROUND idGround, CBinaryWriter* pHistory)
{
    m_MatchRecords.ProcessMatch(pBlock, idGround, pHistory);
}

bool CDatabaseHandler::FindMatchRecord(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID)
{
    return m_MatchRecords.FindMatchRecord(header, pBody, dwMatchID);
}
