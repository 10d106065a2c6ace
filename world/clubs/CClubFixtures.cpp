// A club's next fixture over its league, its country's cups and the root's
// cup and friendly list, and the rules it will be played under.
#include "world/clubs/CClubFixtures.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CupStructureTable.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/MatchRecords.h"

namespace {

constexpr uint8_t kCompetitionLeague = 255;
constexpr uint8_t kCompetitionFriendly = 200;

}  // namespace

int CClubFixtures::GetNextFixture(const CClubDatabase* pClub, uint8_t* pbyHome, uint8_t* pbyCompetition,
                                  CDate* pDate) const
{
    if (!pClub)
        return -1;
    uint8_t byHome = 0, byCompetition = kCompetitionLeague;
    CDate date;
    // The club's country knows its league fixtures and its cup ties.
    int nOpponent = -1;
    if (pClub->m_pCountry)
        nOpponent = pClub->m_pCountry->GetNextFixtureForClub(pClub->m_pDivision, pClub->m_wClubId, &byHome,
                                                             &byCompetition, &date);
    else if (pClub->m_pDivision)
        nOpponent = pClub->m_pDivision->GetNextLeagueFixture(pClub->m_wClubId, &byHome, &byCompetition, &date);
    for (const CCupFixturesDatabase* p : m_Handler.Cups().GetFixtures().Items<CCupFixturesDatabase>()) {
        if (p->GetDate() < m_Handler.GetGameDate() || !p->IsClubInvolved(pClub->m_wClubId) || p->IsPlayed())
            continue;
        if (nOpponent < 0 || p->GetDate() < date) {
            const bool bHome = p->GetHomeClubID() == pClub->m_wClubId;
            byHome = bHome ? 1 : 0;
            byCompetition = p->IsFriendly()
                                ? kCompetitionFriendly
                                : static_cast<uint8_t>(CDatabaseHandler::GetCupTypeFromCupNumber(p->GetCupNumber()));
            date = p->GetDate();
            nOpponent = bHome ? p->GetAwayClubID() : p->GetHomeClubID();
        }
        break;
    }
    if (nOpponent >= 0) {
        if (pbyHome)
            *pbyHome = byHome;
        if (pbyCompetition)
            *pbyCompetition = byCompetition;
        if (pDate)
            *pDate = date;
    }
    return nOpponent;
}

bool CClubFixtures::GetNextMatchDate(const CClubDatabase* pClub, const CDate& date, CDate& next) const
{
    next = CDate();
    if (!pClub)
        return false;
    if (pClub->m_pDivision)
        pClub->m_pDivision->GetNextFixtureDateForClub(pClub->m_wClubId, date, next);
    // Both cup lists run in date order: the club's first tie in each.
    const auto firstAfter = [&](const CXList& fixtures) {
        for (const CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>())
            if (p->GetDate() > date && p->IsClubInvolved(pClub->m_wClubId)) {
                if (!next.IsValid() || p->GetDate() < next)
                    next = p->GetDate();
                return;
            }
    };
    if (pClub->m_pCountry)
        firstAfter(pClub->m_pCountry->GetCupFixtures());
    firstAfter(m_Handler.Cups().GetFixtures());
    return next.IsValid();
}

bool CClubFixtures::GetNextMatchRules(const CClubDatabase* pClub, ITEMCUPMATCHRULES& rules, int* pnMatchKind) const
{
    rules = CUP_FRIENDLY_MATCH_RULES;
    int nKind = MATCHKIND_LEAGUE;
    uint8_t byCompetition = kCompetitionLeague;
    CDate date;
    const bool bFixture = GetNextFixture(pClub, nullptr, &byCompetition, &date) >= 0;
    if (bFixture && byCompetition == kCompetitionLeague) {
        if (pClub->m_pDivision)
            rules = pClub->m_pDivision->m_MatchRules.AsMatchRules();
    } else if (bFixture && byCompetition == kCompetitionFriendly) {
        nKind = MATCHKIND_FRIENDLY;
    } else if (bFixture) {
        // The cup match is the club's tie of that day, in its country's
        // cups or the European ones.
        if (const CCupFixturesDatabase* p = m_Handler.Cups().FindCupFixtureOnDate(pClub->m_wClubId, date)) {
            nKind = GetCupMatchKind(p->GetCupNumber());
            const CUP* pCup = m_Handler.GetCupFromCupNumber(p->GetCupNumber());
            if (const ITEMCUPMATCHRULES* pRules = m_Handler.Cups().GetCupRoundRules(pCup))
                rules = *pRules;
            // A level tie goes to a replay when the round has them; a
            // replay itself is settled on the day.
            if (!p->IsReplay() && m_Handler.Cups().IsReplayRound(pCup))
                rules.byRules |= CUP_RULE_REPLAY;
        }
    }
    if (pnMatchKind)
        *pnMatchKind = nKind;
    return bFixture;
}
