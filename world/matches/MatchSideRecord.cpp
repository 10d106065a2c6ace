/*
 * Puts a finished match into the careers of those who played it, the man of the match count and
 * the managers' season points. The caller fills two side records, and each function here reads
 * them without changing them; one entry index serves the line-up, the player pointers and the
 * match facts of a side. For the players' part both sides' results are stored first and morale is
 * moved afterwards. The man of the match and the manager's points are separate calls.
 */
#include "world/matches/MatchSideRecord.h"

#include <algorithm>
#include <cstdint>

#include "common/Prefetch.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/PersonOwners.h"

namespace {

void RecordSide(const MATCHSIDERECORD& side, const MATCHSIDERECORD& opponent, uint8_t byCompetition)
{
    // The players' lines a match reads (the skills for their morale, the
    // scan and match lines) and their season's match counts start loading
    // together, each step reading what the one before asked for.
    for (int i = 0; i < side.nEntries; ++i)
        if (side.TookPart(i))
            PrefetchBytes(reinterpret_cast<const char*>(side.apPlayers[i]) + kPlayerSkillsLine,
                          kPlayerMatchLine + kPrefetchLineBytes - kPlayerSkillsLine);
    for (int i = 0; i < side.nEntries; ++i)
        if (side.TookPart(i) && side.apPlayers[i]->m_pCurrentCareer)
            PrefetchBytes(side.apPlayers[i]->m_pCurrentCareer, sizeof(PLAYERCAREERENTRY));
    for (int i = 0; i < side.nEntries; ++i) {
        if (!side.TookPart(i))
            continue;
        PLAYERQUICKMATCH match = side.aPlayed[i];
        // Works on a copy, since the side is read-only here. Someone who came on as a substitute
        // gets no clean sheet, even at 0 goals against.
        match.bCleanSheet = match.bStarted && opponent.nGoals == 0;
        side.apPlayers[i]->UpdateAfterQuickMatch(byCompetition, match);
        // A club's records are set in competitive matches only.
        if (side.pClub && byCompetition != MATCHKIND_FRIENDLY)
            side.pClub->OfferMatchRecords(side.apPlayers[i], match.nRating, match.nGoals);
    }
}

// A human's players take a result harder while their club stands in the
// bottom places of its table.
constexpr int kLowStandingMorale = 10;

// Each player's points are halved as whole numbers and then count 100 each. Example: club value 4
// and a 3-1 win give 6, a rating of 80 adds 3 and one goal 1, so 10 points raise morale by 500.
// One point either way moves nothing, because 1 / 2 is 0.
void MoveMorale(const MATCHSIDERECORD& side, const MATCHSIDERECORD& opponent)
{
    int nBase = (side.pClub ? side.pClub->GetMoraleValue() : 0) + side.nGoals - opponent.nGoals;
    if (side.pClub && side.pClub->GetTableZone() < 0 && IsClubHumanManaged(side.pClub))
        nBase -= kLowStandingMorale;
    for (int i = 0; i < side.nEntries; ++i) {
        if (!side.TookPart(i))
            continue;
        const PLAYERQUICKMATCH& match = side.aPlayed[i];
        int nValue = nBase;
        if (match.nRating < 50)
            nValue -= 2;
        else if (match.nRating > 75)
            nValue += 3;
        nValue += match.nGoals;
        if (match.bSentOff)
            nValue -= 3 + 5;
        nValue -= match.nBookings;
        CPlayerDatabase* pPlayer = side.apPlayers[i];
        const int nMorale = pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_MORALE];
        pPlayer->SetAttribute(PLAYER_ATTRIBUTE_MORALE, static_cast<uint16_t>(std::clamp(nMorale + nValue / 2 * 100,
                                                                                        1000, PLAYER_ATTRIBUTE_MAX)));
    }
}

// Answers -1 when no entry has a player; on equal ratings the earlier entry stays.
int BestEntry(const MATCHSIDERECORD& side)
{
    int nBest = -1;
    for (int i = 0; i < side.nEntries; ++i) {
        const MATCHPLAYERENTRY& entry = side.aEntries[i];
        if (entry.idPlayer && (nBest < 0 || entry.byRating > side.aEntries[nBest].byRating))
            nBest = i;
    }
    return nBest;
}

}  // namespace

void RecordPlayersMatch(const MATCHSIDERECORD& home, const MATCHSIDERECORD& away, uint8_t byCompetition)
{
    RecordSide(home, away, byCompetition);
    RecordSide(away, home, byCompetition);
    MoveMorale(home, away);
    MoveMorale(away, home);
}

ID_PLAYER RecordManOfTheMatch(const MATCHSIDERECORD& home, const MATCHSIDERECORD& away, uint8_t byCompetition)
{
    const int nHome = BestEntry(home);
    const int nAway = BestEntry(away);
    const MATCHSIDERECORD* pSide = &home;
    int nBest = nHome;
    if (nAway >= 0 && (nHome < 0 || away.aEntries[nAway].byRating >= home.aEntries[nHome].byRating)) {
        pSide = &away;
        nBest = nAway;
    }
    if (nBest < 0)
        return 0;
    // An entry can hold an identifier without a player object: nothing is counted then, but the
    // identifier is still answered.
    if (CPlayerDatabase* pPlayer = pSide->apPlayers[nBest])
        pPlayer->IncrementMatchInformationField(byCompetition, MATCH_INFORMATION_MAN_OF_THE_MATCH, 1);
    return pSide->aEntries[nBest].idPlayer;
}

void RecordManagerPoints(const MATCHSIDERECORD& side, const MATCHSIDERECORD& opponent, uint8_t byCompetition,
                         const CDivisionDatabase* pLeague)
{
    CClubDatabase* pClub = side.pClub;
    const CClubDatabase* pOpponentClub = opponent.pClub;
    CManagerDatabase* pManager = pClub ? pClub->GetManager() : nullptr;
    if (!pManager || !pOpponentClub)
        return;
    const int32_t* s = side.anStatistics;
    const bool bWon = side.nGoals > opponent.nGoals;
    const auto nScore = static_cast<int16_t>(
        3 * (s[QUICKSTAT_SHOTS_ON_TARGET] - s[QUICKSTAT_BOOKINGS]) +
        2 * (s[QUICKSTAT_FREE_KICKS] - side.nOffsideFreeKicks) -
        5 * (s[QUICKSTAT_SENDINGS_OFF] + opponent.nGoals) - s[QUICKSTAT_OFFSIDES] + s[QUICKSTAT_CORNERS] +
        s[QUICKSTAT_SHOTS] + s[QUICKSTAT_GOALS] + (bWon ? 3 : 0));
    // Equal reputations give 10; a club of 60 facing one of 80 gets 120 / 10 = 12, so a stronger
    // opponent is worth more. Division number 1 then weighs 5 and numbers from 6 on weigh 0, as do
    // friendlies. A score of 20 at factor 12 in a cup adds 20 x 12 x 6 = 1440.
    const int nFactor = (100 + pOpponentClub->m_byReputation - pClub->m_byReputation) / 10;
    int nWeight = 0;
    if (byCompetition == MATCHKIND_LEAGUE)
        nWeight = pLeague ? std::max(0, 6 - pLeague->m_byDivisionNumber) : 0;
    else if (IsCupMatchKind(byCompetition))
        nWeight = 6;
    // The total is unsigned: a poor match takes it down to 0, never round.
    const int64_t nTotal =
        static_cast<int64_t>(pManager->m_dwSeasonValueA) + static_cast<int64_t>(nScore) * nFactor * nWeight;
    pManager->SetSeasonPoints(static_cast<uint32_t>(std::clamp<int64_t>(nTotal, 0, UINT32_MAX)));
}
