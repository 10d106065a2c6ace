// Playing a fixture: the match day, the root's cup and friendly fixtures, one
// match through the quick result engine with its record in the match history
// file, and the readers of those files.

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/matches/CMatchRecordBook.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CCupRounds.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/matches/MatchHistory.h"
#include "platform/Files.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/matches/CFastMatchEngine.h"
#include "world/matches/MatchSideRecord.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CClubFeeRecords.h"
#include "world/money/CClubBooks.h"
#include "world/money/CMatchdaySales.h"
#include "world/cups/CCupBook.h"
#include "world/humans/CHumanSlots.h"

namespace {

// Event kind that settles and draws a cup round.
constexpr uint8_t kEventCupRound = 41;
constexpr uint8_t kNoGoals = 255;

}  // namespace

// ---- the match day ----

int CDatabaseHandler::DoMatchDay(const CDate& date)
{
    int nPlayed = PlayCupAndFriendlyFixtures(date);
    // Every country of the world is played: the starting database marks none
    // as inactive.
    for (CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        nPlayed += pCountry->ProcessMatchDay(date);
    PostClubPlayerAwards();
    return nPlayed;
}

void CDatabaseHandler::PostClubPlayerAwards()
{
    if (!CClubDatabase::AnyFeeRecordAwardDue())
        return;
    for (CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                CClubFeeRecords(*pClub).PostFeeRecordAward();
}

int CDatabaseHandler::PlayCupAndFriendlyFixtures(const CDate& date)
{
    CBinaryWriter history(m_MatchRecords.GetCupMatchHistory().GetBytes());
    uint32_t dwCupTypesPlayed = 0;
    CUP_NUMBER byLastCup = CUP_NUMBER_NONE;
    const ITEMCUPMATCHRULES* pRoundRules = nullptr;
    int nPlayed = 0;
    bool bHeldBack = false;
    for (CCupFixturesDatabase* pFixture : m_Cups.GetFixtures().Items<CCupFixturesDatabase>()) {
        if (pFixture->GetDate() > date) {
            if (GetEuropeanCups())
                GetEuropeanCups()->LowerEarliestCupDate(pFixture->GetDate());
            break;
        }
        const bool bCup = !pFixture->IsFriendly();
        if (pFixture->GetDate() == date && !pFixture->IsPlayed()) {
            CClubDatabase* pHome = GetClubFromID(pFixture->GetHomeClubID());
            CClubDatabase* pAway = GetClubFromID(pFixture->GetAwayClubID());
            // A human's match waits for the match screen.
            if (m_Humans.IsFixtureHeldForMatchScreen(pHome, pAway)) {
                bHeldBack = true;
                if (bCup)
                    dwCupTypesPlayed |= 1u << (GetCupTypeFromCupNumber(pFixture->GetCupNumber()) & 31);
                continue;
            }
            if (bCup && pFixture->GetCupNumber() != byLastCup) {
                pRoundRules = m_Cups.GetCupRoundRules(GetCupFromCupNumber(pFixture->GetCupNumber()));
                byLastCup = pFixture->GetCupNumber();
            }
            m_MatchRecords.GetCupMatchHistory().Touch();
            if (m_MatchRecords.PlayCupFixture(pFixture, pHome, pAway, pRoundRules, &history))
                ++nPlayed;
        }
        if (bCup && pFixture->GetDate() == date)
            dwCupTypesPlayed |= 1u << (GetCupTypeFromCupNumber(pFixture->GetCupNumber()) & 31);
    }

    // Group match days of the first European cup are settled at once; the
    // other European rounds played today are settled and drawn the next day,
    // so that the next round's draw always comes before its first match.
    for (int nType : {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER}) {
        if (!(dwCupTypesPlayed & (1u << nType)) || !GetEuropeanCups())
            continue;
        const CUP* pCup = GetEuropeanCups()->GetCup(nType);
        if (!pCup || pCup->byRound < 1)
            continue;
        if (nType == CUP_KIND_1 && pCup->byLegs == CUP_LEGS_GROUP) {
            // A group match day waits while a human's match of it is unplayed.
            if (!bHeldBack)
                CCupRounds(*this).SettleRound(static_cast<uint8_t>(nType), nullptr);
        }
        else
            AddEventToAllCountries(kEventCupRound, CDate(date.GetValue(), 1),
                                   EUROPEAN_CUP_EVENT_BASE + static_cast<uint32_t>(nType));
    }
    return nPlayed;
}

// ---- cup ties ----

void CDatabaseHandler::MarkCupTiedPlayers(CUP_NUMBER byCup, const std::vector<CPlayerDatabase*>& tookPart) const
{
    const CUP* pCup = GetCupFromCupNumber(byCup);
    if (!m_Cups.AppliesCupTiedRule(pCup))
        return;
    const uint32_t dwBit = GetCupTiedBit(pCup->byKind, pCup->byCountry);
    for (CPlayerDatabase* pPlayer : tookPart)
        pPlayer->MarkCupTied(dwBit);
}

// ---- one match ----

void CDatabaseHandler::ProcessMatch(MATCHPARAMETERS* pBlock, ID_GROUND idGround, CBinaryWriter* pHistory)
{
    if (!pBlock || !pBlock->pHomeClub || !pBlock->pAwayClub) {
        DebugLog(0, "[CDatabaseHandler::ProcessMatch] : Could not find the clubs from the parameters supplied.  "
                    "Match not processed.");
        return;
    }
    CClubDatabase* pHome = pBlock->pHomeClub;
    CClubDatabase* pAway = pBlock->pAwayClub;
    MATCHHISTORYHEADER header;
    header.dwMatchID = pBlock->dwMatchID;
    header.wRefereeID = pBlock->wRefereeID;
    header.wHomeClub = pHome->m_wClubId;
    header.wAwayClub = pAway->m_wClubId;
    header.byMatchKind = pBlock->byMatchKind;
    CRefereeDatabase* pReferee = pBlock->wRefereeID ? FindReferee(pBlock->wRefereeID) : nullptr;
    CXList homeEvents, awayEvents;
    pBlock->pHeader = &header;
    pBlock->pHomeEvents = &homeEvents;
    pBlock->pAwayEvents = &awayEvents;

    ITEMCUPMATCHRULES divisionRules = CUP_FRIENDLY_MATCH_RULES;
    if (!pBlock->pRules) {
        if (pHome->m_pDivision)
            divisionRules = pHome->m_pDivision->m_MatchRules.AsMatchRules();
        pBlock->pRules = &divisionRules;
    }

    CFastMatchEngine engine;
    engine.ProcessMatch(pReferee, pBlock);
    pBlock->byHomeGoals = header.byHomeGoals;
    pBlock->byAwayGoals = header.byAwayGoals;
    if (engine.GetHomeSide() && engine.GetAwaySide())
        m_MatchRecords.RecordMatch(pBlock, idGround, pHistory, engine.GetSideRecord(0), engine.GetSideRecord(1));
    engine.ReleaseSides();
    FreeMatchEvents(homeEvents);
    FreeMatchEvents(awayEvents);
    pBlock->pHeader = nullptr;
    pBlock->pHomeEvents = pBlock->pAwayEvents = nullptr;
    if (pBlock->pRules == &divisionRules)
        pBlock->pRules = nullptr;
}

void CDatabaseHandler::WriteMatchRecordExtras(CBinaryWriter* pWriter, CClubDatabase* pHome, CClubDatabase* /*pAway*/,
                                              uint32_t dwAttendance, int32_t nValue, const STANDATTENDANCE* pStands,
                                              uint32_t dwItem)
{
    if (!pHome)
        return;
    const int nCrowd = static_cast<int>(std::min<uint32_t>(dwAttendance, INT32_MAX));
    // Only a human home club's parts go into the record (its header says so).
    CBinaryWriter* pParts = GetSaveGameForClub(pHome) ? pWriter : nullptr;
    CMatchdaySales(*pHome).AddMatchdayFacilityIncome(pParts, nCrowd, dwItem);
    CMatchdaySales(*pHome).BookMatchdayCosts(pParts, nCrowd, dwItem);
    if (!pParts)
        return;
    pParts->WriteI32(nValue);
    for (int i = 0; i < STAND_SIDES * STAND_SECTIONS; ++i) {
        const STANDATTENDANCE entry = pStands ? pStands[i] : STANDATTENDANCE();
        pParts->WriteU32(entry.dwIncome);
        pParts->WriteU16(entry.wAttendance);
        pParts->WriteU16(0);
    }
}

static_assert(MATCHDAY_FACILITY_ROWS == CLUB_FACILITY_ROWS && MATCHDAY_COST_ROWS == CLUB_MATCHDAY_COST_ROWS,
              "the record keeps one line a facility and a cost row");

// ---- the readers ----

bool CDatabaseHandler::FindMatchInHistoryFile(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID,
                                              FILE* pFile, long& nPosition)
{
    if (!pFile || std::fseek(pFile, nPosition, SEEK_SET) != 0)
        return false;
    for (;;) {
        const long nStart = std::ftell(pFile);
        MATCHRECORDBODY skipped;
        if (!CMatchRecordBook::ReadNextMatchRecord(pFile, header, pBody ? pBody : &skipped))
            return false;
        if (header.dwMatchID == dwMatchID) {
            nPosition = nStart;
            return true;
        }
    }
}

bool CDatabaseHandler::FindMatchRecord(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID)
{
    for (const std::string& name : m_MatchRecords.FlushMatchHistoryFiles()) {
        FILE* pFile = plat::openFile(name, "rb");
        if (!pFile)
            continue;
        long nPosition = 0;
        const bool bFound = FindMatchInHistoryFile(header, pBody, dwMatchID, pFile, nPosition);
        std::fclose(pFile);
        if (bFound)
            return true;
    }
    return false;
}
