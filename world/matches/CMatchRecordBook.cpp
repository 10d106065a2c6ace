// The records a played match leaves: the gate, the record in the match
// history file, the clubs' results; the cup and friendly records gathered for
// "temp.mhs" and the readers of the match history files.
#include "world/money/CClubBooks.h"
#include "world/matches/CMatchRecordBook.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "platform/Files.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/matches/MatchHistory.h"
#include "world/matches/MatchSideRecord.h"
#include "world/cups/CupStructureTable.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CCupRounds.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/humans/CHumanSlots.h"
#include "world/matches/CFastMatchEngine.h"
#include "world/money/CMatchdaySales.h"

namespace {

// FlushCupMatchHistory, DeleteCupMatchHistory and the readers share this one name, so what is
// gathered, deleted and read back stays the same file.
const char kCupHistoryFile[] = "temp.mhs";
// Event kind that settles and draws a cup round.
constexpr uint8_t kEventCupRound = 41;
// Venues of the match rules.
constexpr uint8_t kVenueHomeGround = 0;
// Venues 1 to 3 take the neutral-ground path in RecordMatch. A higher number is only logged, and
// the match is then recorded with a crowd of 0.
constexpr uint8_t kVenueLast = 3;

// A side's figures for its record: the counts the engine kept, but its
// goals and its cards, which its events give.
void FillSideFigures(uint8_t* pFigures, const MATCHSIDERECORD& side, CXList& events)
{
    // The engine's counts and the record's figures are numbered differently, so each table row
    // maps nQuickCount to eStatistic. Rows without bSaved leave their figure as it was.
    for (const MATCHSTATISTICROW& row : kMatchStatistics)
        if (row.bSaved)
            pFigures[row.eStatistic] = MatchRecordByte(side.anStatistics[row.nQuickCount]);
    // Goals and cards are set after the table loop, so they win over a saved row for the same
    // figure.
    pFigures[MATCHSTAT_GOALS] = MatchRecordByte(side.nGoals);
    int nBooked = 0, nSentOff = 0;
    for (const MATCHEVENT* pEvent : events.Items<MATCHEVENT>()) {
        // Each comparison adds 0 or 1, so a list with two bookings, one sending-off and other
        // events gives 2 and 1.
        nBooked += pEvent->byKind == MATCHEVENT_BOOKED;
        nSentOff += pEvent->byKind == MATCHEVENT_SENT_OFF;
    }
    pFigures[MATCHSTAT_BOOKINGS] = MatchRecordByte(nBooked);
    pFigures[MATCHSTAT_SENDINGS_OFF] = MatchRecordByte(nSentOff);
}

// The first nCount events of the list at p, every one of them freed; answers
// the byte after those stored.
uint8_t* StoreEvents(uint8_t* p, CXList& events, int nCount)
{
    // The count is compared before it is raised: with nCount 255 and 300 events, the first 255 are
    // stored and the last 45 are only deleted. The list is empty afterwards, so whatever needs the
    // events must read them first.
    int nStored = 0;
    while (!events.IsEmpty()) {
        auto* pEvent = static_cast<MATCHEVENT*>(events.RemoveHead());
        if (nStored++ < nCount)
            p = pEvent->Store(p);
        delete pEvent;
    }
    return p;
}

}  // namespace

// Turns a cup or friendly fixture into the parameters ProcessMatch plays from. For a second leg
// whose first leg is played, the goals of that first leg go in as well.
void CMatchRecordBook::MakeCupMatchBlock(const CCupFixturesDatabase* pFixture, CClubDatabase* pHome,
                                         CClubDatabase* pAway, const ITEMCUPMATCHRULES* pRoundRules,
                                         MATCHPARAMETERS& block) const
{
    const bool bCup = !pFixture->IsFriendly();
    block.pHomeClub = pHome;
    block.pAwayClub = pAway;
    // A cup match without round rules falls back to the friendly rules. The pointer is therefore
    // never null here, and ProcessMatch does not put the home division's rules in its place.
    block.pRules = bCup && pRoundRules ? pRoundRules : &CUP_FRIENDLY_MATCH_RULES;
    block.dwMatchID = pFixture->GetFixtureID();
    block.wRefereeID = pFixture->GetRefereeID();
    block.byMatchKind = static_cast<uint8_t>(GetCupMatchKind(pFixture->GetCupNumber()));
    // When the fixture holds no link to its other leg, its club pair number is looked up as a
    // match ID; 0 means there is no pair.
    const CCupFixturesDatabase* pFirstLeg = pFixture->GetOtherLeg();
    if (bCup && pFixture->GetClubPair() != 0 && !pFirstLeg)
        pFirstLeg = m_Handler.FindCupFixtureByMatchId(pFixture->GetClubPair());
    // Both legs may find each other, so the dates decide: only the later one becomes a second leg.
    // The earlier leg falls through to MATCHLEG_SINGLE.
    if (pFirstLeg && pFirstLeg != pFixture && pFirstLeg->GetDate() < pFixture->GetDate()) {
        block.byResult = pFirstLeg->IsPlayed() ? MATCHLEG_SECOND_PLAYED : MATCHLEG_SECOND_UNPLAYED;
        if (pFirstLeg->IsPlayed()) {
            // These are copied in the first leg's own home and away order, not turned round for
            // this match. ProcessMatch later overwrites both fields with this match's goals.
            block.byHomeGoals = pFirstLeg->GetHomeGoals();
            block.byAwayGoals = pFirstLeg->GetAwayGoals();
        }
    } else
        block.byResult = bCup ? MATCHLEG_SINGLE : MATCHLEG_FRIENDLY;
}

// Must run after ProcessMatch, because before it the block's goals may still be those of the first
// leg. Friendlies and the super cup kind tie no players.
void CMatchRecordBook::RecordCupResult(CCupFixturesDatabase* pFixture, const MATCHPARAMETERS& block) const
{
    pFixture->SetLeg(block.byResult);
    pFixture->SetGoals(block.byHomeGoals, block.byAwayGoals);
    if (!pFixture->IsFriendly() && block.pTookPart &&
        CDatabaseHandler::GetCupTypeFromCupNumber(pFixture->GetCupNumber()) != CUP_KIND_SUPER)
        MarkCupTiedPlayers(pFixture->GetCupNumber(), *block.pTookPart);
}

bool CMatchRecordBook::PlayCupFixture(CCupFixturesDatabase* pFixture, CClubDatabase* pHome, CClubDatabase* pAway,
                                      const ITEMCUPMATCHRULES* pRoundRules, CBinaryWriter* pHistory)
{
    MATCHPARAMETERS block;
    MakeCupMatchBlock(pFixture, pHome, pAway, pRoundRules, block);
    // Who takes part is tied to the cup where its rules say so.
    std::vector<CPlayerDatabase*> tookPart;
    // The block only borrows this list. RecordMatch fills it and RecordCupResult reads it, both
    // before the list goes out of scope.
    block.pTookPart = &tookPart;
    ProcessMatch(&block, pFixture->GetGroundID(), pHistory);
    // ProcessMatch gives up without an answer when a club is missing, so the clubs are tested
    // again here. Otherwise goals that were never played would be stored as the result.
    if (!pHome || !pAway)
        return false;
    RecordCupResult(pFixture, block);
    return true;
}

// Works in a fixed order: gate, header, file record, then the clubs' updates. It expects
// ProcessMatch to have set the header, both event lists and the rules in the block, and it leaves
// both lists emptied.
void CMatchRecordBook::RecordMatch(MATCHPARAMETERS* pBlock, ID_GROUND idGround, CBinaryWriter* pHistory,
                                   const MATCHSIDERECORD& home, const MATCHSIDERECORD& away)
{
    CClubDatabase* pHome = pBlock->pHomeClub;
    CClubDatabase* pAway = pBlock->pAwayClub;
    MATCHHISTORYHEADER& header = *pBlock->pHeader;
    CXList& homeEvents = *pBlock->pHomeEvents;
    CXList& awayEvents = *pBlock->pAwayEvents;

    // The gate: the home club's own ground counts its crowd and takes the
    // money through the club's finance; a neutral ground counts its own.
    uint32_t dwAttendance = 0;
    uint8_t byPercentage = 0;
    const uint8_t byVenue = pBlock->pRules->byVenue;
    // A human home club's gate is worked out stand by stand; the record
    // keeps what each stand took.
    const bool bHumanHome = byVenue == kVenueHomeGround && m_Handler.GetSaveGameForClub(pHome) != nullptr;
    // All entries start at zero, so a stand that the gate calculation does not fill is recorded
    // with no crowd and no income.
    STANDATTENDANCE aStands[STAND_SIDES * STAND_SECTIONS] = {};
    int32_t nReceipts = 0;
    if (byVenue == kVenueHomeGround) {
        int nAttendance = 0;
        const int nPercentage = pHome->GetMatchAttendanceAsPercentage(pAway, pBlock->byMatchKind, &nReceipts,
                                                                      &nAttendance, bHumanHome ? aStands : nullptr);
        // A negative count is raised to 0 before the cast, since -1 would otherwise turn into
        // 4294967295.
        dwAttendance = static_cast<uint32_t>(std::max(nAttendance, 0));
        // The record keeps one byte, so 260 per cent is stored as 255 and does not wrap round to
        // 4.
        byPercentage = static_cast<uint8_t>(std::clamp(nPercentage, 0, 255));
    } else if (byVenue <= kVenueLast) {
        if (!m_Handler.GetGroundFromID(idGround))
            DebugLog(1, "[CDatabaseHandler::ProcessMatch] Unable to find Ground [%d] Match Type %d", idGround,
                     pBlock->byMatchKind);
        else if (CGroundDatabase* pGround = m_Handler.GetGroundFromID(idGround)) {
            // A neutral ground counts its own crowd; the clubs share the gate.
            const int nAttendance =
                pGround->CalculateAttendance(CClubBooks::Of(*pHome).GetAttendanceFactor(pAway, pBlock->byMatchKind));
            CClubBooks(*pHome).BookNeutralGate(pAway, pBlock->byMatchKind, nAttendance);
            dwAttendance = static_cast<uint32_t>(std::max(nAttendance, 0));
            byPercentage = static_cast<uint8_t>(std::clamp(pGround->GetAttendancePercentage(nAttendance), 0, 255));
        }
    } else
        DebugLog(1, "[CDatabaseHandler::ProcessMatch] Unknown rules venue");
    // Still 0 when the ground was not found or the venue is unknown; the match is recorded all the
    // same.
    pBlock->dwAttendance = dwAttendance;

    // Both line-ups take the home side's entry count, so the header's
    // substitute count is the side's (the quick engine caps a longer bench):
    // the record stays readable whatever the rules asked for.
    const int nEntries = std::clamp(home.nEntries, QUICKMATCH_STARTERS, QUICKMATCH_MAX_PLAYERS);
    header.dwAttendance = dwAttendance;
    header.byAttendancePercentage = byPercentage;
    header.byRulesByte1 = pBlock->pRules->bySubstitutions;
    // Cannot go below zero, since nEntries is at least QUICKMATCH_STARTERS. ReadNextMatchRecord
    // adds the starters back to learn how many entries each line-up holds.
    header.bySubstitutesNamed = static_cast<uint8_t>(nEntries - QUICKMATCH_STARTERS);
    // The count is a single byte, and the same capped value is later passed to StoreEvents, so the
    // number announced equals the number stored.
    header.byHomeEvents = static_cast<uint8_t>(std::min(homeEvents.GetCount(), 255));
    header.byAwayEvents = static_cast<uint8_t>(std::min(awayEvents.GetCount(), 255));
    if (homeEvents.GetCount() > 255 || awayEvents.GetCount() > 255)
        DebugLog(1,
                 "[CDatabaseHandler::ProcessMatch] Match %u has more than 255 events a side: the rest are "
                 "not kept",
                 pBlock->dwMatchID);
    // These bits announce what WriteMatchRecordExtras appends for a human's club. That method
    // tests for the save game by itself, and the two tests must agree or a reader would lose its
    // place in the file.
    header.byOptionalParts =
        bHumanHome
            ? static_cast<uint8_t>(MATCHPART_CLUB_MATCH | MATCHPART_CLUB_SEVEN | MATCHPART_VALUE | MATCHPART_ATTENDANCE)
            : 0;
    // The flag shares a byte with the part bits but announces no data: ReadNextMatchRecord reads
    // nothing for it.
    if (pBlock->pRules->byRules & CUP_RULE_GOLDEN_GOAL)
        header.byOptionalParts |= MATCHFLAG_GOLDEN_GOAL_RULE;
    // Needs the event lists still full, because the cards are counted from them; StoreEvents
    // further down empties them. Index 0 is the home side and 1 the away side.
    FillSideFigures(header.abySideStatistics[0], home, homeEvents);
    FillSideFigures(header.abySideStatistics[1], away, awayEvents);
    const CCountryDatabase* pCountry = pHome->GetCountry();
    // A negative nWeather means that the block sets none. The home club's country then gives it,
    // or 0 stands in when the club has no country.
    header.byWeather = pBlock->nWeather >= 0 ? static_cast<uint8_t>(pBlock->nWeather)
                       : pCountry            ? pCountry->GetWeather()
                                             : 0;
    // The pitch as the match found it: the home club's own, looked after
    // between its home matches; a neutral ground's is not known.
    header.byPitchCondition = byVenue == kVenueHomeGround ? pHome->m_byPitchCondition : 0;

    if (pHistory) {
        CBinaryWriter& writer = *pHistory;
        // The header, both line-ups and the events go out in one write.
        uint8_t abyRecord[MATCH_HEADER_BYTES + 2 * QUICKMATCH_MAX_PLAYERS * MATCH_ENTRY_BYTES +
                          2 * 255 * MATCH_EVENT_BYTES];
        // The buffer cannot overflow: nEntries is clamped to QUICKMATCH_MAX_PLAYERS and each
        // side's events to 255, the same limits that size the array.
        uint8_t* p = header.Store(abyRecord);
        for (const MATCHSIDERECORD* pSide : {&home, &away})
            for (int i = 0; i < nEntries; ++i)
                p = pSide->aEntries[i].Store(p);
        p = StoreEvents(p, homeEvents, header.byHomeEvents);
        p = StoreEvents(p, awayEvents, header.byAwayEvents);
        writer.WriteBytes(abyRecord, static_cast<size_t>(p - abyRecord));
        // A home-ground match reaches WriteMatchRecordExtras once: here when there is a history
        // file, or at the end of the method when there is none. Calling it in both places would
        // book the money twice.
        if (byVenue == kVenueHomeGround)
            WriteMatchRecordExtras(&writer, pHome, pAway, dwAttendance, nReceipts, bHumanHome ? aStands : nullptr,
                                   pBlock->dwMatchID);
        // A failed write is only logged; the clubs' results and the pitch are still updated below.
        if (writer.Failed())
            DebugLog(0, "[CDatabaseHandler::ProcessMatch] Could not write the record of match %u", pBlock->dwMatchID);
    }
    // With a history file StoreEvents has already emptied both lists, so this matters for matches
    // played without one.
    FreeMatchEvents(homeEvents);
    FreeMatchEvents(awayEvents);
    // Each side's own entry count applies here, unlike in the stored line-ups, which share the
    // home side's count.
    if (pBlock->pTookPart)
        for (const MATCHSIDERECORD* pSide : {&home, &away})
            for (int i = 0; i < pSide->nEntries; ++i)
                if (pSide->TookPart(i))
                    pBlock->pTookPart->push_back(pSide->apPlayers[i]);

    // Each club gets the score from its own side. After a 2-1 home win the home club is given 2
    // and 1, the away club 1 and 2.
    pHome->UpdateAfterMatch(pBlock->byMatchKind, pBlock->byHomeGoals, pBlock->byAwayGoals, true, pAway);
    pAway->UpdateAfterMatch(pBlock->byMatchKind, pBlock->byAwayGoals, pBlock->byHomeGoals, false, pHome);
    if (byVenue == kVenueHomeGround)
        pHome->UpdatePitchCondition();
    // Without a history file the money still moves.
    if (byVenue == kVenueHomeGround && !pHistory)
        WriteMatchRecordExtras(nullptr, pHome, pAway, dwAttendance, nReceipts, nullptr, pBlock->dwMatchID);
}

// Reads one record and leaves the file at the start of the next. The answer is false both at the
// end of the file and for a damaged record, but only the damaged one is logged. Without pBody the
// body is skipped, which suits callers that want headers only.
bool CMatchRecordBook::ReadNextMatchRecord(FILE* pFile, MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody)
{
    if (!pFile)
        return false;
    CBinaryReader reader(pFile);
    if (reader.Remaining() == 0)
        return false;
    if (reader.Remaining() < MATCH_HEADER_BYTES || !header.Read(reader)) {
        DebugLog(1, "[CDatabaseHandler::ReadNextMatchRecord] A match record is cut short in its header");
        return false;
    }
    // Checked before any of the body is read, so a record whose end is missing is refused as a
    // whole and not returned half filled.
    if (static_cast<int64_t>(header.GetBodyBytes()) > reader.Remaining()) {
        DebugLog(1, "[CDatabaseHandler::ReadNextMatchRecord] Match %u is cut short: %u bytes announced, %lld left",
                 header.dwMatchID, header.GetBodyBytes(), static_cast<long long>(reader.Remaining()));
        return false;
    }
    const int nEntries = QUICKMATCH_STARTERS + header.bySubstitutesNamed;
    if (!pBody)
        return reader.Skip(header.GetBodyBytes());
    auto readEntries = [&](std::vector<MATCHPLAYERENTRY>& entries, int nCount) {
        // Callers reuse one body for many records, so the previous record's entries are replaced
        // and not added to.
        entries.assign(static_cast<size_t>(nCount), MATCHPLAYERENTRY());
        for (MATCHPLAYERENTRY& entry : entries)
            entry.Read(reader);
    };
    auto readEvents = [&](std::vector<MATCHEVENT>& events, int nCount) {
        events.assign(static_cast<size_t>(nCount), MATCHEVENT());
        for (MATCHEVENT& event : events)
            event.Read(reader);
    };
    readEntries(pBody->HomeLineUp, nEntries);
    readEntries(pBody->AwayLineUp, nEntries);
    readEvents(pBody->HomeEvents, header.byHomeEvents);
    readEvents(pBody->AwayEvents, header.byAwayEvents);
    // Reset for the same reason: a record without the optional parts must not show the finance of
    // the one before it.
    pBody->Finance = MATCHDAYFINANCE();
    // The optional parts carry no marks of their own. They must be read in the order
    // WriteMatchRecordExtras writes them: facilities, costs, gate, stands.
    if (header.byOptionalParts & MATCHPART_CLUB_MATCH)
        for (int r = 0; r < MATCHDAY_FACILITY_ROWS; ++r) {
            // Buyers, takings less costs, price.
            reader.ReadU32(pBody->Finance.adwFacilityBuyers[r]);
            reader.ReadI32(pBody->Finance.anFacilityProfit[r]);
            // The price is not kept, but its 4 bytes must be passed over to reach the next row; a
            // row takes 12 bytes in all.
            reader.Skip(4);
        }
    if (header.byOptionalParts & MATCHPART_CLUB_SEVEN)
        for (int32_t& nCost : pBody->Finance.anCosts)
            reader.ReadI32(nCost);
    if (header.byOptionalParts & MATCHPART_VALUE)
        reader.ReadI32(pBody->Finance.nGate);
    pBody->AttendanceBlock.clear();
    if (header.byOptionalParts & MATCHPART_ATTENDANCE) {
        // The writer spends 8 bytes a stand (4 income, 2 crowd, 2 zero), so 256 bytes hold 32
        // stands. ReadMatchStands takes the block apart later.
        pBody->AttendanceBlock.resize(256);
        reader.ReadBytes(pBody->AttendanceBlock.data(), pBody->AttendanceBlock.size());
    }
    // The reads above are not tested one by one; the reader's failed state answers for them here.
    return !reader.Failed();
}

const char* CMatchRecordBook::GetCupMatchHistoryFileName()
{
    return kCupHistoryFile;
}

bool CMatchRecordBook::FlushCupMatchHistory()
{
    if (m_CupMatchHistory.Flush(kCupHistoryFile))
        return true;
    DebugLog(0, "[CDatabaseHandler::PlayCupAndFriendlyFixtures] Could not open %s: no match records written",
             kCupHistoryFile);
    return false;
}

void CMatchRecordBook::DeleteCupMatchHistory()
{
    // The gathered records are dropped as well as the file, or the next flush would write them out
    // again.
    m_CupMatchHistory.Discard();
    CDatabaseHandler::DeleteMatchingFiles(kCupHistoryFile, nullptr);
}

// Writes out the gathered records before any reading, so that readers also find matches not yet on
// disk. Names are listed even when a flush fails, so callers must expect a file that does not
// open. The cup file comes first, then one file a country.
std::vector<std::string> CMatchRecordBook::FlushMatchHistoryFiles()
{
    FlushCupMatchHistory();
    std::vector<std::string> files{kCupHistoryFile};
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>()) {
        pCountry->FlushMatchHistory();
        files.push_back(pCountry->GetMatchHistoryFileName());
    }
    return files;
}

void CMatchRecordBook::ReadAllMatchHeaders(const std::function<void(const MATCHHISTORYHEADER&)>& visit)
{
    for (const std::string& name : FlushMatchHistoryFiles()) {
        FILE* pFile = plat::openFile(name, "rb");
        if (!pFile)
            continue;
        MATCHHISTORYHEADER header;
        // A damaged record ends the reading of this file only; the next file is still read.
        while (ReadNextMatchRecord(pFile, header, nullptr))
            visit(header);
        std::fclose(pFile);
    }
}

// Stops at the first visit that answers false, across all files and not just the current one. The
// header and body are reused for the next record, so a visitor must copy what it wants to keep.
void CMatchRecordBook::ForEachMatchRecord(
    const std::function<bool(const MATCHHISTORYHEADER&, const MATCHRECORDBODY&)>& visit)
{
    for (const std::string& name : FlushMatchHistoryFiles()) {
        FILE* pFile = plat::openFile(name, "rb");
        if (!pFile)
            continue;
        MATCHHISTORYHEADER header;
        MATCHRECORDBODY body;
        bool bGoOn = true;
        while (bGoOn && ReadNextMatchRecord(pFile, header, &body))
            bGoOn = visit(header, body);
        // Closed before the early return, so that a visitor who stops the search leaves no file
        // open.
        std::fclose(pFile);
        if (!bGoOn)
            return;
    }
}

std::vector<HOMEMATCHSTANDS> CMatchRecordBook::GetHomeMatchStands(const CClubDatabase* pClub)
{
    std::vector<HOMEMATCHSTANDS> matches;
    if (!pClub)
        return matches;
    // The fixture lists keep the season's matches from its first day on.
    CDate date(1999, 1, 1);
    CDate next;
    // Runs up to and including the current game date. Moving date on before any continue is what
    // keeps the loop advancing.
    while (m_Handler.GetNextMatchDate(pClub, date, next) && !(m_Handler.GetGameDate() < next)) {
        date = next;
        void* pFixture = nullptr;
        int nKind = 0;
        if (!m_Handler.GetFixtureOpponent(pClub->m_wClubId, next, 0, 0, &pFixture, &nKind) || !pFixture)
            continue;
        ID_CLUB idHome = 0;
        ID_GROUND idGround = 0;
        uint32_t dwMatchID = 0;
        // The fixture comes back as an untyped pointer, and nKind alone tells its class: 0 is a
        // league fixture, anything else a cup or friendly one. A wrong cast here would read the
        // wrong fields.
        if (nKind == 0) {
            const auto* pLeague = static_cast<const CDivisionFixturesDatabase*>(pFixture);
            idHome = pLeague->GetHomeClubID();
            idGround = pLeague->GetGroundID();
            dwMatchID = pLeague->GetFixtureID();
        } else {
            const auto* pCup = static_cast<const CCupFixturesDatabase*>(pFixture);
            idHome = pCup->GetHomeClubID();
            idGround = pCup->GetGroundID();
            dwMatchID = pCup->GetFixtureID();
        }
        // A home match moved to another ground is left out as well, since the stand figures belong
        // to the club's own ground.
        if (idHome != pClub->m_wClubId || idGround != pClub->m_wHomeGroundId)
            continue;
        HOMEMATCHSTANDS match;
        match.dwMatchID = dwMatchID;
        match.dwDate = next.GetValue();
        MATCHHISTORYHEADER header;
        MATCHRECORDBODY body;
        // Each call flushes and searches the history files from the start, so the work grows with
        // both the number of home matches and the length of the files.
        match.bRecordFound = FindMatchRecord(header, &body, dwMatchID);
        if (!match.bRecordFound && next == m_Handler.GetGameDate())
            continue;  // not played yet
        // An earlier match without a record stays in the list with bRecordFound false. A record
        // without the optional parts has an empty stand block, which ReadMatchStands answers with
        // bHasStands false.
        if (match.bRecordFound) {
            match.byMatchKind = header.byMatchKind;
            match.byAttendancePercentage = header.byAttendancePercentage;
            ReadMatchStands(body.AttendanceBlock, match);
            match.bHasSales = (header.byOptionalParts & MATCHPART_CLUB_MATCH) != 0;
            match.Sales = body.Finance;
        }
        matches.push_back(match);
    }
    return matches;
}

// Clears the result first, so a block of the wrong size leaves zeros and not the figures of an
// earlier match.
bool ReadMatchStands(const std::vector<uint8_t>& block, HOMEMATCHSTANDS& match)
{
    match.bHasStands = false;
    std::fill(std::begin(match.adwTakings), std::end(match.adwTakings), 0u);
    std::fill(std::begin(match.awCrowd), std::end(match.awCrowd), static_cast<uint16_t>(0));
    if (block.size() != static_cast<size_t>(MATCH_STAND_ENTRIES) * MATCH_STAND_ENTRY_BYTES)
        return false;
    for (int i = 0; i < MATCH_STAND_ENTRIES; ++i) {
        const uint8_t* p = block.data() + i * MATCH_STAND_ENTRY_BYTES;
        // The lowest byte comes first: 10 27 00 00 in hex is 0x2710, or 10000. The top byte is
        // cast before the shift, because 128 or more shifted by 24 does not fit a signed int.
        // Bytes 6 and 7 are the zero filler and are not read.
        match.adwTakings[i] = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        match.awCrowd[i] = static_cast<uint16_t>(p[4] | p[5] << 8);
    }
    match.bHasStands = true;
    return true;
}

// ---- the match day of the root's cup and friendly fixtures, one quick match ----

int CMatchRecordBook::PlayCupAndFriendlyFixtures(const CDate& date)
{
    // Records are added to the bytes held in memory; they reach the file only when
    // FlushCupMatchHistory runs.
    CBinaryWriter history(GetCupMatchHistory().GetBytes());
    uint32_t dwCupTypesPlayed = 0;
    // Round rules are looked up again only when the cup number changes. Friendlies in between
    // leave them alone, and MakeCupMatchBlock ignores them for friendlies.
    CUP_NUMBER byLastCup = CUP_NUMBER_NONE;
    const ITEMCUPMATCHRULES* pRoundRules = nullptr;
    int nPlayed = 0;
    bool bHeldBack = false;
    for (CCupFixturesDatabase* pFixture : m_Handler.Cups().GetFixtures().Items<CCupFixturesDatabase>()) {
        // The loop stops at the first later fixture, so it depends on the list being in date
        // order; a fixture out of place behind it would not be played.
        if (pFixture->GetDate() > date) {
            if (m_Handler.GetEuropeanCups())
                m_Handler.GetEuropeanCups()->LowerEarliestCupDate(pFixture->GetDate());
            break;
        }
        const bool bCup = !pFixture->IsFriendly();
        if (pFixture->GetDate() == date && !pFixture->IsPlayed()) {
            CClubDatabase* pHome = m_Handler.GetClubFromID(pFixture->GetHomeClubID());
            CClubDatabase* pAway = m_Handler.GetClubFromID(pFixture->GetAwayClubID());
            // A human's match waits for the match screen.
            if (m_Handler.Humans().IsFixtureHeldForMatchScreen(pHome, pAway)) {
                // The cup type is noted here too, because the continue skips the line at the end
                // of the loop that does it for the other fixtures.
                bHeldBack = true;
                if (bCup)
                    dwCupTypesPlayed |= 1u
                                        << (CDatabaseHandler::GetCupTypeFromCupNumber(pFixture->GetCupNumber()) & 31);
                continue;
            }
            if (bCup && pFixture->GetCupNumber() != byLastCup) {
                pRoundRules =
                    m_Handler.Cups().GetCupRoundRules(m_Handler.GetCupFromCupNumber(pFixture->GetCupNumber()));
                byLastCup = pFixture->GetCupNumber();
            }
            GetCupMatchHistory().Touch();
            if (PlayCupFixture(pFixture, pHome, pAway, pRoundRules, &history))
                ++nPlayed;
        }
        // Also reached by fixtures of the day that were already played, so their round is still
        // settled. The mask with 31 keeps the shift within the 32 bits of the set.
        if (bCup && pFixture->GetDate() == date)
            dwCupTypesPlayed |= 1u << (CDatabaseHandler::GetCupTypeFromCupNumber(pFixture->GetCupNumber()) & 31);
    }

    // Group match days of the first European cup are settled at once; the
    // other European rounds played today are settled and drawn the next day,
    // so that the next round's draw always comes before its first match.
    for (int nType : {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER}) {
        if (!(dwCupTypesPlayed & (1u << nType)) || !m_Handler.GetEuropeanCups())
            continue;
        const CUP* pCup = m_Handler.GetEuropeanCups()->GetCup(nType);
        // A cup whose round is still below 1 has nothing to settle.
        if (!pCup || pCup->byRound < 1)
            continue;
        if (nType == CUP_KIND_1 && pCup->byLegs == CUP_LEGS_GROUP) {
            // A group match day waits while a human's match of it is unplayed.
            if (!bHeldBack)
                CCupRounds(m_Handler).SettleRound(static_cast<uint8_t>(nType), nullptr);
        } else
            m_Handler.AddEventToAllCountries(kEventCupRound, CDate(date.GetValue(), 1),
                                             CDatabaseHandler::EUROPEAN_CUP_EVENT_BASE + static_cast<uint32_t>(nType));
    }
    return nPlayed;
}

void CMatchRecordBook::MarkCupTiedPlayers(CUP_NUMBER byCup, const std::vector<CPlayerDatabase*>& tookPart) const
{
    const CUP* pCup = m_Handler.GetCupFromCupNumber(byCup);
    if (!m_Handler.Cups().AppliesCupTiedRule(pCup))
        return;
    // Kind and country together choose the bit, so it is worked out once and then set on every
    // player who took part.
    const uint32_t dwBit = GetCupTiedBit(pCup->byKind, pCup->byCountry);
    for (CPlayerDatabase* pPlayer : tookPart)
        pPlayer->MarkCupTied(dwBit);
}

// Plays one match and hands the engine's result to RecordMatch. The block lends out pointers to
// locals of this method while the match runs, and these are taken back before it returns.
void CMatchRecordBook::ProcessMatch(MATCHPARAMETERS* pBlock, ID_GROUND idGround, CBinaryWriter* pHistory)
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
    CRefereeDatabase* pReferee = pBlock->wRefereeID ? m_Handler.FindReferee(pBlock->wRefereeID) : nullptr;
    CXList homeEvents, awayEvents;
    pBlock->pHeader = &header;
    pBlock->pHomeEvents = &homeEvents;
    pBlock->pAwayEvents = &awayEvents;

    // Must live as long as the engine and RecordMatch use pRules. A home club without a division
    // keeps the friendly rules set here.
    ITEMCUPMATCHRULES divisionRules = CUP_FRIENDLY_MATCH_RULES;
    if (!pBlock->pRules) {
        if (pHome->m_pDivision)
            divisionRules = pHome->m_pDivision->m_MatchRules.AsMatchRules();
        pBlock->pRules = &divisionRules;
    }

    CFastMatchEngine engine;
    engine.ProcessMatch(pReferee, pBlock);
    // From here on the block holds this match's goals, replacing any first-leg goals the caller
    // put in.
    pBlock->byHomeGoals = header.byHomeGoals;
    pBlock->byAwayGoals = header.byAwayGoals;
    // Without both sides nothing is recorded: no gate, no history record and no update of the
    // clubs.
    if (engine.GetHomeSide() && engine.GetAwaySide())
        RecordMatch(pBlock, idGround, pHistory, engine.GetSideRecord(0), engine.GetSideRecord(1));
    // Released only after RecordMatch, which reads the line-ups and players from the side records.
    engine.ReleaseSides();
    // Frees the events when RecordMatch did not run; after it the lists are already empty.
    FreeMatchEvents(homeEvents);
    FreeMatchEvents(awayEvents);
    pBlock->pHeader = nullptr;
    pBlock->pHomeEvents = pBlock->pAwayEvents = nullptr;
    // Rules borrowed from the local copy are taken out again, so the caller's block does not keep
    // a pointer to a variable that is gone. Rules the caller supplied stay.
    if (pBlock->pRules == &divisionRules)
        pBlock->pRules = nullptr;
}

// Books the match day's facility income and costs for the home club in every case, and writes the
// figures only for a human's club with a writer. A null pWriter therefore still moves the money.
void CMatchRecordBook::WriteMatchRecordExtras(CBinaryWriter* pWriter, CClubDatabase* pHome, CClubDatabase* /*pAway*/,
                                              uint32_t dwAttendance, int32_t nValue, const STANDATTENDANCE* pStands,
                                              uint32_t dwItem)
{
    if (!pHome)
        return;
    // Limited to INT32_MAX before the cast, so a huge count cannot turn negative.
    const int nCrowd = static_cast<int>(std::min<uint32_t>(dwAttendance, INT32_MAX));
    // Only a human home club's parts go into the record (its header says so).
    CBinaryWriter* pParts = m_Handler.GetSaveGameForClub(pHome) ? pWriter : nullptr;
    // Facilities, costs, gate value, stands: ReadNextMatchRecord expects this order, so a change
    // here needs the same change there.
    CMatchdaySales(*pHome).AddMatchdayFacilityIncome(pParts, nCrowd, dwItem);
    CMatchdaySales(*pHome).BookMatchdayCosts(pParts, nCrowd, dwItem);
    if (!pParts)
        return;
    pParts->WriteI32(nValue);
    for (int i = 0; i < STAND_SIDES * STAND_SECTIONS; ++i) {
        // Without stand figures, empty entries are written, so the block keeps its full size as
        // the header announces.
        const STANDATTENDANCE entry = pStands ? pStands[i] : STANDATTENDANCE();
        pParts->WriteU32(entry.dwIncome);
        pParts->WriteU16(entry.wAttendance);
        pParts->WriteU16(0);
    }
}

static_assert(MATCHDAY_FACILITY_ROWS == CLUB_FACILITY_ROWS && MATCHDAY_COST_ROWS == CLUB_MATCHDAY_COST_ROWS,
              "the record keeps one line a facility and a cost row");

// nPosition is where the search starts and, when the match is found, where its record begins;
// otherwise it stays unchanged. The header is overwritten by each record on the way, so it means
// nothing after false.
bool CMatchRecordBook::FindMatchInHistoryFile(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID,
                                              FILE* pFile, long& nPosition)
{
    if (!pFile || std::fseek(pFile, nPosition, SEEK_SET) != 0)
        return false;
    for (;;) {
        // Noted before the read, because afterwards the file already stands at the next record.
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

// Searches the cup file first, then the countries' files, and stops at the first record with this
// ID. On false, the header and body may hold some other match.
bool CMatchRecordBook::FindMatchRecord(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID)
{
    for (const std::string& name : FlushMatchHistoryFiles()) {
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
