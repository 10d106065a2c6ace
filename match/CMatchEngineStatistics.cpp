// The running statistics of a 3-D match, read from both clubs.
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "world/people/CRefereeDatabase.h"

#include <algorithm>

namespace {

// Turns both clubs' running counters into the figures shown for a match and the totals added to a
// referee's record. Most getters read one counter per side through ReadBoth, while possession and
// territory become a home percentage through HomeShare. GetStatistic picks among them by enum
// value and derives a few figures itself, and GetRefereeTotals sums both sides. Nothing is cached,
// so a result reflects the clubs at the moment of the call, and a club not built yields neutral
// values.
int HomeShare(int32_t nHome, int32_t nAway)
{
    if (nHome <= 0 && nAway <= 0)
        return 50;
    if (nAway <= 0)
        return 100;
    if (nHome <= 0)
        return 0;
    // Widened to 64 bits so that neither the multiplication nor the sum can overflow. The division
    // rounds down: 1 second against 2 gives 33, leaving 67 for the other side.
    return static_cast<int>(static_cast<int64_t>(nHome) * 100 / (static_cast<int64_t>(nHome) + nAway));
}

uint8_t ClampByte(int n)
{
    // Holds large sums at 255; a plain cast would turn 300 into 44.
    return static_cast<uint8_t>(std::clamp(n, 0, 255));
}

// One counter of each side; a side not built counts nothing.
template <typename F> void ReadBoth(const CMatchClub* pHome, const CMatchClub* pAway, uint8_t& byHome,
                                    uint8_t& byAway, F counter)
{
    // Both results are written even when a club is missing, so callers need not clear them first.
    byHome = pHome ? counter(pHome->GetCounters()) : 0;
    byAway = pAway ? counter(pAway->GetCounters()) : 0;
}

// Counts players, not cards: someone with more than one red card still adds 1. It walks the whole
// squad rather than those on the pitch, since a player sent off is no longer among the latter.
int SentOff(const CMatchClub* pClub)
{
    int n = 0;
    for (int i = 0; pClub && i < pClub->GetSquadCount(); ++i)
        if (const CMatchPlayer* p = pClub->GetPlayerBySquadIndex(i))
            n += p->GetRedCards() ? 1 : 0;
    return n;
}

}  // namespace

void CMatchEngine::GetScore(uint8_t& byHome, uint8_t& byAway) const
{
    // Goals come from the club's own total, not from the counters block the getters below read.
    byHome = m_pHomeClub ? m_pHomeClub->GetGoals() : 0;
    byAway = m_pAwayClub ? m_pAwayClub->GetGoals() : 0;
}

int CMatchEngine::GetPossessionPercent() const
{
    // With either club missing there is nothing to compare, so the share is even, as it is before
    // either side has any time counted.
    if (!m_pHomeClub || !m_pAwayClub)
        return 50;
    return HomeShare(m_pHomeClub->GetPossessionSeconds(), m_pAwayClub->GetPossessionSeconds());
}

int CMatchEngine::GetTerritoryPercent() const
{
    if (!m_pHomeClub || !m_pAwayClub)
        return 50;
    return HomeShare(m_pHomeClub->GetTerritorySeconds(), m_pAwayClub->GetTerritorySeconds());
}

void CMatchEngine::GetCorners(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway, [](const MATCHCLUBCOUNTERS& c) { return c.byCorners; });
}

void CMatchEngine::GetShootoutScore(uint8_t& byHome, uint8_t& byAway) const
{
    // Shoot-out goals have a counter of their own, apart from the score returned by GetScore.
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway,
             [](const MATCHCLUBCOUNTERS& c) { return c.byShootOutGoals; });
}

void CMatchEngine::GetShots(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway, [](const MATCHCLUBCOUNTERS& c) { return c.byShots; });
}

void CMatchEngine::GetShotsOnTarget(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway,
             [](const MATCHCLUBCOUNTERS& c) { return c.byShotsOnTarget; });
}

void CMatchEngine::GetFouls(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway, [](const MATCHCLUBCOUNTERS& c) { return c.byFouls; });
}

void CMatchEngine::GetPenaltiesAwarded(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway,
             [](const MATCHCLUBCOUNTERS& c) { return c.byPenaltiesAwarded; });
}

void CMatchEngine::GetPenaltyGoals(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway,
             [](const MATCHCLUBCOUNTERS& c) { return c.byPenaltyGoals; });
}

void CMatchEngine::GetFreeKicks(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway, [](const MATCHCLUBCOUNTERS& c) {
        // The two kinds of free kick are counted separately and added here: 7 and 3 give 10. The
        // sum of two bytes is an int, hence the cast.
        return static_cast<uint8_t>(c.byFreeKicks + c.byDirectFreeKicks);
    });
}

void CMatchEngine::GetOffsides(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway, [](const MATCHCLUBCOUNTERS& c) { return c.byOffsides; });
}

void CMatchEngine::GetBookings(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway, [](const MATCHCLUBCOUNTERS& c) { return c.byBookings; });
}

void CMatchEngine::GetSubstitutions(uint8_t& byHome, uint8_t& byAway) const
{
    ReadBoth(m_pHomeClub.get(), m_pAwayClub.get(), byHome, byAway,
             [](const MATCHCLUBCOUNTERS& c) { return c.bySubstitutions; });
}

void CMatchEngine::GetStatistic(MATCHSTATISTIC eStatistic, uint8_t& byHome, uint8_t& byAway) const
{
    // The away share is taken from the home one rather than worked out separately, so the pair
    // adds up to 100 despite rounding: 33 leaves 67.
    const auto share = [&](int nHomePercent) {
        byHome = ClampByte(std::min(nHomePercent, 100));
        byAway = static_cast<uint8_t>(100 - byHome);
    };
    switch (eStatistic) {
    case MATCHSTAT_GOALS:
        GetScore(byHome, byAway);
        break;
    case MATCHSTAT_SHOTS:
        GetShots(byHome, byAway);
        break;
    case MATCHSTAT_SHOTS_ON_TARGET:
        GetShotsOnTarget(byHome, byAway);
        break;
    case MATCHSTAT_OFFSIDES:
        GetOffsides(byHome, byAway);
        break;
    // Free kicks won are derived from the opponents' offences, hence the crossed indexes: 9 fouls
    // and 3 offsides by the away side give the home side 12. MATCHSTAT_FREE_KICKS_TAKEN below
    // reads the clubs' own free kick counters instead, so the two can differ.
    case MATCHSTAT_FREE_KICKS: {
        uint8_t abyFouls[2], abyOffsides[2];
        GetFouls(abyFouls[0], abyFouls[1]);
        GetOffsides(abyOffsides[0], abyOffsides[1]);
        byHome = ClampByte(abyFouls[1] + abyOffsides[1]);
        byAway = ClampByte(abyFouls[0] + abyOffsides[0]);
        break;
    }
    case MATCHSTAT_CORNERS:
        GetCorners(byHome, byAway);
        break;
    case MATCHSTAT_BOOKINGS:
        GetBookings(byHome, byAway);
        break;
    case MATCHSTAT_SENDINGS_OFF:
        // Worked out from the players' red cards, as GetRefereeTotals does, so both report the
        // same number.
        byHome = ClampByte(SentOff(m_pHomeClub.get()));
        byAway = ClampByte(SentOff(m_pAwayClub.get()));
        break;
    case MATCHSTAT_PENALTIES:
        GetPenaltiesAwarded(byHome, byAway);
        break;
    case MATCHSTAT_PENALTY_GOALS:
        GetPenaltyGoals(byHome, byAway);
        break;
    case MATCHSTAT_POSSESSION:
        share(GetPossessionPercent());
        break;
    case MATCHSTAT_TERRITORY:
        share(GetTerritoryPercent());
        break;
    case MATCHSTAT_FOULS:
        GetFouls(byHome, byAway);
        break;
    case MATCHSTAT_SUBSTITUTIONS:
        GetSubstitutions(byHome, byAway);
        break;
    case MATCHSTAT_FREE_KICKS_TAKEN:
        GetFreeKicks(byHome, byAway);
        break;
    // The enum's end marker is no statistic, but it still sets both results so that the caller
    // does not read leftovers.
    case MATCHSTAT_COUNT:
        byHome = byAway = 0;
        break;
    }
}

// Fills the four places in a fixed order: bookings, sendings-off, fouls, penalties awarded.
// AddMatchTotalsToReferee passes the array straight on, so the order is part of the contract with
// the referee's record.
void CMatchEngine::GetRefereeTotals(uint8_t abyTotals[4]) const
{
    const CMatchClub* apClubs[2] = {m_pHomeClub.get(), m_pAwayClub.get()};
    // Summed as int and narrowed at the end, so that 140 fouls from each side end as 255 and do
    // not wrap round to 24.
    int anTotals[4] = {};
    for (const CMatchClub* pClub : apClubs) {
        if (!pClub)
            continue;
        const MATCHCLUBCOUNTERS& c = pClub->GetCounters();
        anTotals[0] += c.byBookings;
        // The referee's record keeps sendings-off, not every player who
        // left the pitch, so an ordinary substitution does not count.
        anTotals[1] += SentOff(pClub);
        anTotals[2] += c.byFouls;
        anTotals[3] += c.byPenaltiesAwarded;
    }
    for (int i = 0; i < 4; ++i)
        abyTotals[i] = ClampByte(anTotals[i]);
}

void AddMatchTotalsToReferee(int nCompetition, CRefereeDatabase* pReferee)
{
    // A match without a referee record has nothing to update.
    if (!pReferee)
        return;
    uint8_t abyTotals[4];
    // Reads the global engine's clubs, so it has to run while they still exist; once they are gone
    // the totals would be zeros.
    g_MatchEngine.GetRefereeTotals(abyTotals);
    pReferee->AddMatchStatistics(nCompetition, abyTotals);
}
