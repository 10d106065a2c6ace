/*
 * Turns a shown match and its incident lines into the parameter block, history header, side
 * records and event lists that the match writers take, then runs those writers in order. Record
 * first refuses a match that does not fit its fixture, then has the division or the cup side fill
 * the block. From there the block carries the data between the steps and points at locals of
 * Record. The helpers sort the incident lines by the player's own side and count them into figures
 * and events. The people's records are written first, then the match record, then the fixture's
 * result, and last the humans' next match.
 */
#include "matchday/CShownMatchRecorder.h"

#include <algorithm>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CCupReplays.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/matches/CFastMatchEngine.h"
#include "world/humans/CSaveGame.h"
#include "world/people/CRefereeDatabase.h"
#include "world/cups/CupRecords.h"
#include "world/matches/MatchSideRecord.h"
#include "world/cups/CCupBook.h"
#include "world/matches/CMatchRecordBook.h"

namespace {

// The figures the incident lines count for a side.
bool IsCountedFromIncidents(MATCHSTATISTIC eStatistic)
{
    // MakeSideRecord leaves these four out when it copies the engine's figures, because it counts
    // them up from the lines afterwards; copying them as well would count each card and penalty
    // twice.
    return eStatistic == MATCHSTAT_BOOKINGS || eStatistic == MATCHSTAT_SENDINGS_OFF ||
           eStatistic == MATCHSTAT_PENALTIES || eStatistic == MATCHSTAT_PENALTY_GOALS;
}

// The record's event kind of an incident line; -1 for a line the record
// does not keep (the kicks of a shoot-out).
int EventKindOfIncident(uint8_t byKind)
{
    // Both goal kinds become the same event, so the record does not tell a direct goal from
    // another. MakeEvents drops a line that answers -1.
    switch (byKind) {
    case INCIDENT_BOOKING: return MATCHEVENT_BOOKED;
    case INCIDENT_SENDING_OFF: return MATCHEVENT_SENT_OFF;
    case INCIDENT_GOAL:
    case INCIDENT_DIRECT_GOAL: return MATCHEVENT_GOAL;
    case INCIDENT_OWN_GOAL: return MATCHEVENT_OWN_GOAL;
    case INCIDENT_INJURED: return MATCHEVENT_INJURED;
    case INCIDENT_SUBSTITUTION: return MATCHEVENT_SUBSTITUTED_ON;
    case INCIDENT_GOING_OFF: return MATCHEVENT_SUBSTITUTED_OFF;
    case INCIDENT_PENALTY_SCORED: return MATCHEVENT_PENALTY_SCORED;
    case INCIDENT_PENALTY_MISSED: return MATCHEVENT_PENALTY_MISSED;
    default: return -1;
    }
}

// The line belongs to the block of the player's own side: an own goal is
// shown in the other side's list.
bool IsHomePlayersLine(const ITEMINCIDENTINFORMATION& line)
{
    // The two tests differ for the home player's lines. An own goal with byHomeSide 1 gives true
    // != true, so false: it was put in by an away player. A booking with byHomeSide 1 gives true
    // != false, so it is a home player's.
    return (line.byHomeSide != 0) != (line.byKind == INCIDENT_OWN_GOAL);
}

// A line without a player is still recorded, with person id 0.
void AddEvent(CXList& list, const ITEMINCIDENTINFORMATION& line, int nKind, uint8_t byCompetition)
{
    auto* pEvent = new MATCHEVENT;
    pEvent->idPlayer = line.pPlayer ? line.pPlayer->m_idPerson : 0;
    pEvent->byKind = static_cast<uint8_t>(nKind);
    pEvent->byMinute = line.byMinute;
    pEvent->byCompetition = byCompetition;
    list.AddTail(pEvent);
}

// The events of both sides in the order of the lines; a substitution's
// player going off comes before the one coming on, as the quick engine
// writes them.
void MakeEvents(const std::vector<ITEMINCIDENTINFORMATION>& incidents, uint8_t byCompetition, CXList& home,
                CXList& away)
{
    // The side is chosen line by line, but the order within a side stays that of the incidents,
    // apart from the swapped substitution pairs.
    for (size_t i = 0; i < incidents.size(); ++i) {
        const ITEMINCIDENTINFORMATION& line = incidents[i];
        const int nKind = EventKindOfIncident(line.byKind);
        if (nKind < 0)
            continue;
        CXList& list = IsHomePlayersLine(line) ? home : away;
        if (line.byKind == INCIDENT_SUBSTITUTION && i + 1 < incidents.size() &&
            incidents[i + 1].byKind == INCIDENT_GOING_OFF) {
            AddEvent(list, incidents[i + 1], MATCHEVENT_SUBSTITUTED_OFF, byCompetition);
            AddEvent(list, line, nKind, byCompetition);
            ++i;
            continue;
        }
        AddEvent(list, line, nKind, byCompetition);
    }
}

// Builds one side's record from nothing: squad entries, what the lines say of each player, then
// the side's figures. bHome must match the side handed in, since it picks the lines that count
// towards the figures.
void MakeSideRecord(const SHOWNMATCHSIDE& shown, bool bHome, const std::vector<ITEMINCIDENTINFORMATION>& incidents,
                    MATCHSIDERECORD& side)
{
    side = MATCHSIDERECORD{};
    side.pClub = shown.pClub;
    side.nGoals = shown.byGoals;
    // A squad shorter than the starters still gets that many entries; the loop stops at nSquad, so
    // the surplus ones stay empty.
    side.nEntries = std::clamp(shown.nSquad, QUICKMATCH_STARTERS, QUICKMATCH_MAX_PLAYERS);
    for (int i = 0; i < side.nEntries && i < shown.nSquad; ++i) {
        const SHOWNMATCHPLAYER& player = shown.aPlayers[i];
        // A gap in the squad keeps its index. Closing it up would shift the later players, and the
        // index decides who started.
        if (!player.pPlayer)
            continue;
        side.apPlayers[i] = player.pPlayer;
        side.aEntries[i].idPlayer = player.pPlayer->m_idPerson;
        side.aEntries[i].bySlotCode = player.bySlotCode;
        PLAYERQUICKMATCH& played = side.aPlayed[i];
        played.bStarted = i < QUICKMATCH_STARTERS;
        // Lines are matched by player alone, whichever list they stand in. An own goal falls to
        // the default and does not add to his goals.
        for (const ITEMINCIDENTINFORMATION& line : incidents) {
            if (line.pPlayer != player.pPlayer)
                continue;
            switch (line.byKind) {
            case INCIDENT_BOOKING: ++played.nBookings; break;
            case INCIDENT_SENDING_OFF: played.bSentOff = true; break;
            case INCIDENT_GOAL:
            case INCIDENT_DIRECT_GOAL:
            case INCIDENT_PENALTY_SCORED: ++played.nGoals; break;
            // The substitution line names the player coming on, so a starter is not marked by it.
            case INCIDENT_SUBSTITUTION: played.bCameOn = !played.bStarted; break;
            default: break;
            }
        }
        // Asked only now that bStarted and bCameOn are filled in. A player who took no part keeps
        // the empty record's rating, whatever the engine stored for him.
        if (side.TookPart(i)) {
            played.nRating = player.byRating;
            side.aEntries[i].byRating = player.byRating;
        }
    }
    // The figures as the 3-D match's engine keeps them, but the cards and the
    // penalties, which the incident lines give.
    for (const MATCHSTATISTICROW& row : kMatchStatistics)
        if (row.nQuickCount >= 0 && !IsCountedFromIncidents(row.eStatistic))
            side.anStatistics[row.nQuickCount] = shown.abyFigures[row.eStatistic];
    // A scored penalty counts in two figures and a missed one in one: two scored and one missed
    // give 3 penalties, 2 of them scored. Shoot-out kicks are in neither.
    for (const ITEMINCIDENTINFORMATION& line : incidents) {
        if (IsHomePlayersLine(line) != bHome)
            continue;
        switch (line.byKind) {
        case INCIDENT_BOOKING: ++side.anStatistics[QUICKSTAT_BOOKINGS]; break;
        case INCIDENT_SENDING_OFF: ++side.anStatistics[QUICKSTAT_SENDINGS_OFF]; break;
        case INCIDENT_PENALTY_SCORED:
            ++side.anStatistics[QUICKSTAT_PENALTIES];
            ++side.anStatistics[QUICKSTAT_PENALTIES_SCORED];
            break;
        case INCIDENT_PENALTY_MISSED: ++side.anStatistics[QUICKSTAT_PENALTIES]; break;
        default: break;
        }
    }
}

// Holds a figure at the ends of a byte's range: 300 becomes 255, where a bare cast would give 44,
// and -1 becomes 0.
uint8_t ClampByte(int n)
{
    return static_cast<uint8_t>(std::clamp(n, 0, 255));
}

}  // namespace

// All the refusals stand above the first write, so a false answer leaves the world as it was. A
// new check belongs up there too, because the steps further down are not undone.
bool CShownMatchRecorder::Record(CDatabaseHandler& database, const MATCHDAYFIXTURE& fixture, const SHOWNMATCH& match,
                                 const std::vector<ITEMINCIDENTINFORMATION>& incidents, int nResult)
{
    const SHOWNMATCHSIDE& shownHome = match.aSides[0];
    const SHOWNMATCHSIDE& shownAway = match.aSides[1];
    // The clubs must be known to be there before the next refusal, whose log line reads their ids.
    if (!fixture.pFixture || !shownHome.pClub || !shownAway.pClub) {
        DebugLog(0, "[CShownMatchRecorder::Record] No fixture or no match to record");
        return false;
    }

    // The fixture, its clubs and its parameter block, as the day's own
    // matches make them.
    MATCHPARAMETERS block;
    // Just one of these two is set below, and the rest of the method tells a league fixture from a
    // cup or friendly one by which it is.
    CDivisionFixturesDatabase* pLeagueFixture = nullptr;
    CCupFixturesDatabase* pCupFixture = nullptr;
    ID_CLUB idHome = 0, idAway = 0;
    ID_GROUND idGround = 0;
    // byKind alone says which class pFixture points to, so the casts are right only while 0 stands
    // for a league fixture.
    if (fixture.byKind == 0) {
        pLeagueFixture = static_cast<CDivisionFixturesDatabase*>(fixture.pFixture);
        idHome = pLeagueFixture->GetHomeClubID();
        idAway = pLeagueFixture->GetAwayClubID();
        idGround = pLeagueFixture->GetGroundID();
    } else {
        pCupFixture = static_cast<CCupFixturesDatabase*>(fixture.pFixture);
        idHome = pCupFixture->GetHomeClubID();
        idAway = pCupFixture->GetAwayClubID();
        idGround = pCupFixture->GetGroundID();
    }
    CClubDatabase* pHome = database.GetClubFromID(idHome);
    CClubDatabase* pAway = database.GetClubFromID(idAway);
    // The sides must agree in order as well: the right two clubs with home and away exchanged are
    // refused.
    if (!pHome || !pAway || shownHome.pClub != pHome || shownAway.pClub != pAway) {
        DebugLog(0, "[CShownMatchRecorder::Record] The match of clubs %u and %u is not the fixture's: not recorded",
                 shownHome.pClub->m_wClubId, shownAway.pClub->m_wClubId);
        return false;
    }
    const bool bPlayed = pLeagueFixture ? pLeagueFixture->IsPlayed() : pCupFixture->IsPlayed();
    // Without this a second call would add the same match again to the players', referee's and
    // managers' records.
    if (bPlayed) {
        DebugLog(0, "[CShownMatchRecorder::Record] Fixture of clubs %u and %u is played already: not recorded again",
                 idHome, idAway);
        return false;
    }
    // A friendly comes as a cup fixture but has no cup, so pCup stays null for it, as for a league
    // match; later tests of pCup rely on that.
    const bool bCup = pCupFixture && !pCupFixture->IsFriendly();
    const CUP* pCup = bCup ? database.GetCupFromCupNumber(pCupFixture->GetCupNumber()) : nullptr;
    CDivisionDatabase* pDivision = pHome->m_pDivision;
    const bool bPlayOff = pLeagueFixture && pLeagueFixture->GetRound() == DIVISION_FIXTURE_PLAYOFF;
    // Both league branches below call through pDivision. A cup match or friendly may go on without
    // one.
    if (pLeagueFixture && !pDivision) {
        DebugLog(0, "[CShownMatchRecorder::Record] Club %u plays a league fixture without a division", idHome);
        return false;
    }
    if (pLeagueFixture && bPlayOff)
        pDivision->MakePlayOffMatchBlock(pLeagueFixture, pHome, pAway, block);
    else if (pLeagueFixture) {
        // Done for ordinary league matches only, and before RecordLeagueResult enters the new
        // result.
        pHome->NotePreviousPosition();
        pAway->NotePreviousPosition();
        pDivision->MakeLeagueMatchBlock(pLeagueFixture, pHome, pAway, block);
    } else {
        database.MatchRecords().MakeCupMatchBlock(pCupFixture, pHome, pAway, database.Cups().GetCupRoundRules(pCup),
                                                  block);
    }
    // Declared out here because the block may keep a pointer to it until the last writer has run;
    // inside the if it would be gone too early. It serves when the block was filled without rules:
    // the home division's if there is one, else the friendly rules.
    ITEMCUPMATCHRULES divisionRules = CUP_FRIENDLY_MATCH_RULES;
    if (!block.pRules) {
        if (pHome->m_pDivision)
            divisionRules = pHome->m_pDivision->m_MatchRules.AsMatchRules();
        block.pRules = &divisionRules;
    }

    // The score and its result code.
    const CFastMatchEngine::LEGRULES legs = CFastMatchEngine::ReadLegRules(block);
    const uint8_t byHomeGoals = shownHome.byGoals;
    const uint8_t byAwayGoals = shownAway.byGoals;
    uint8_t byResult = MATCHRESULT_HOME;
    // A code of 0 or more is taken as it stands, even against the score. kScoreDecides, being -1,
    // leaves it to DecideResult, which gets byResult to fill.
    if (nResult >= 0)
        byResult = static_cast<uint8_t>(nResult);
    else
        CFastMatchEngine::DecideResult(legs, byHomeGoals, byAwayGoals, byResult);
    block.byHomeGoals = byHomeGoals;
    block.byAwayGoals = byAwayGoals;
    block.byResult = byResult;
    block.nWeather = match.byWeather;

    MATCHHISTORYHEADER header;
    header.dwMatchID = block.dwMatchID;
    header.wRefereeID = block.wRefereeID;
    header.wHomeClub = pHome->m_wClubId;
    header.wAwayClub = pAway->m_wClubId;
    header.byMatchKind = block.byMatchKind;
    header.byHomeGoals = byHomeGoals;
    header.byAwayGoals = byAwayGoals;
    MATCHRESULTRECORD& result = header.Result;
    result.byResult = byResult;
    result.abyShootOutGoals[0] = match.abyShootOutGoals[0];
    result.abyShootOutGoals[1] = match.abyShootOutGoals[1];
    result.byHomePossession = ClampByte(match.nPossessionPercent);
    result.byWinnerPercentage = ClampByte(match.nTerritoryPercent);
    // Counted over both sides together, unlike the side records. The test on the kind keeps an
    // unknown one from writing past the array.
    int anCounts[INCIDENT_KIND_COUNT] = {};
    for (const ITEMINCIDENTINFORMATION& line : incidents)
        if (line.byKind < INCIDENT_KIND_COUNT)
            ++anCounts[line.byKind];
    // Bookings, sendings-off, fouls and penalties.
    result.abyRefereeStatistics[0] = ClampByte(anCounts[INCIDENT_BOOKING]);
    result.abyRefereeStatistics[1] = ClampByte(anCounts[INCIDENT_SENDING_OFF]);
    result.abyRefereeStatistics[2] = ClampByte(match.nFouls);
    // Kicks of a shoot-out are not among the penalties here.
    result.abyRefereeStatistics[3] =
        ClampByte(anCounts[INCIDENT_PENALTY_SCORED] + anCounts[INCIDENT_PENALTY_MISSED]);
    if (CRefereeDatabase* pReferee = block.wRefereeID ? database.FindReferee(block.wRefereeID) : nullptr)
        pReferee->AddMatchStatistics(block.byMatchKind, result.abyRefereeStatistics);

    // These two are filled once and shared by the player, manager and match record writers below.
    MATCHSIDERECORD home, away;
    MakeSideRecord(shownHome, true, incidents, home);
    MakeSideRecord(shownAway, false, incidents, away);
    RecordPlayersMatch(home, away, block.byMatchKind);
    result.idManOfTheMatch = RecordManOfTheMatch(home, away, block.byMatchKind);
    RecordManagerPoints(home, away, block.byMatchKind, pAway->m_pDivision);
    RecordManagerPoints(away, home, block.byMatchKind, pAway->m_pDivision);

    CXList homeEvents, awayEvents;
    MakeEvents(incidents, block.byMatchKind, homeEvents, awayEvents);
    std::vector<CPlayerDatabase*> tookPart;
    // The block now points at locals, which live until the method returns. The header has to be
    // complete by here, the man of the match included, as RecordMatch is the next to use it.
    block.pHeader = &header;
    block.pHomeEvents = &homeEvents;
    block.pAwayEvents = &awayEvents;
    block.pTookPart = &tookPart;

    // League and domestic cup matches go to the home country's file,
    // European and friendly matches to "temp.mhs".
    const bool bCountryFile = pLeagueFixture || (pCup && pCup->byCountry != 0);
    CCountryDatabase* pCountry = pHome->GetCountry();
    CWorkingFileAppends* pAppends = nullptr;
    if (bCountryFile && pCountry)
        pAppends = &pCountry->GetMatchHistory();
    else if (!bCountryFile)
        pAppends = &database.MatchRecords().GetCupMatchHistory();
    else
        DebugLog(0, "[CShownMatchRecorder::Record] Club %u has no country: the match record is not kept", idHome);
    if (pAppends) {
        pAppends->Touch();
        CBinaryWriter history(pAppends->GetBytes());
        database.MatchRecords().RecordMatch(&block, idGround, &history, home, away);
    } else {
        // Without a file to append to, the call is still made, with no writer, so that the rest of
        // the recording goes ahead.
        database.MatchRecords().RecordMatch(&block, idGround, nullptr, home, away);
    }

    // The fixture's own result is entered only after the match record. A play-off moves to its
    // next round when RecordPlayOffResult answers true.
    if (pLeagueFixture && bPlayOff) {
        if (pDivision->RecordPlayOffResult(pLeagueFixture, pHome, pAway, block))
            pDivision->NextPlayOffRound();
    } else if (pLeagueFixture) {
        pDivision->RecordLeagueResult(pLeagueFixture, pHome, pAway, block);
    } else {
        database.MatchRecords().RecordCupResult(pCupFixture, block);
        // The day's other replays were settled before the screen played this
        // one: its winner goes into the next round now.
        if (pCup && pCupFixture->IsReplay())
            CCupReplays(database).Settle(pCup->byKind,
                                         pCup->byCountry ? database.GetCountryFromID(pCup->byCountry) : nullptr);
    }
    // The humans' next match moves on.
    for (const CClubDatabase* pClub : {pHome, pAway})
        if (CSaveGame* pHuman = database.GetSaveGameForClub(pClub))
            pHuman->UpdateNextFixture();
    // Also the answer when the home club had no country and the history file was left out.
    return true;
}
