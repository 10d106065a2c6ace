// The division's part of the day advance: posting a match day's league
// results and the match-day history file "TempDivision%d.dhs".
#include "world/countries/CDivisionDatabase.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/root/MatchRecords.h"
#include "world/humans/CHumanSlots.h"

namespace {

constexpr int kHistoryRecordBytes = CDivisionDatabase::HISTORY_RECORD_BYTES;

// The club's place in the identifier-ordered list, which orders the rows of
// the history files; -1 when the club is not in it.
int GetHistorySlot(const CXList& clubsByID, ID_CLUB idClub)
{
    int nSlot = 0;
    for (const CClubDatabase* pClub : clubsByID.Items<CClubDatabase>()) {
        if (pClub->m_wClubId == idClub)
            return nSlot;
        ++nSlot;
    }
    return -1;
}

// Asks for the list nodes of the clubs of the day's next fixture, so that its
// team selection finds them arriving while this match is played.
void PrefetchNextFixtureSquads(const CDatabaseHandler& handler, LPXLISTNODE pNext, const CDate& date)
{
    // Only an unplayed match of the same day is worth fetching for; the list may go on with later
    // dates.
    if (!pNext)
        return;
    const auto* pFixture = static_cast<const CDivisionFixturesDatabase*>(pNext->pData);
    if (pFixture->GetDate() != date || pFixture->IsPlayed())
        return;
    for (const ID_CLUB idClub : {pFixture->GetHomeClubID(), pFixture->GetAwayClubID()})
        if (const CClubDatabase* pClub = handler.GetClubFromID(idClub))
            pClub->PrefetchListNodes();
}

CDate Today()
{
    return CDivisionDatabase::m_pDatabaseHandler ? CDivisionDatabase::m_pDatabaseHandler->GetGameDate() : CDate();
}

}  // namespace

// The result runs parallel to clubs: entry i belongs to clubs[i]. Matches on 1, 8 and 15 August
// give 3 when asked for 15 August and 2 when asked for 10 August. Tallies for the head of the
// fixture list are kept between calls, so that a normal day walks only the fixtures after it; the
// const method therefore changes the settled members.
std::vector<int> CDivisionDatabase::CountPlayedMatchDays(const CDate& date, const std::vector<ID_CLUB>& clubs) const
{
    // Only played fixtures count: the history is written before the day's
    // own matches, so a club that plays again today has not played yet.
    // A club's days are the changes of date along its played fixtures in
    // list order (a club on both sides of one counts once); a club listed
    // twice has the same days at both places.
    if (clubs.empty())
        return {};
    // Both walks below stop at the first fixture that fails this test instead of skipping it. That
    // needs the list in date order, with the play-offs behind the league rounds.
    const auto counts = [date](const CDivisionFixturesDatabase* p) {
        return p->GetDate() <= date && p->GetRound() != DIVISION_FIXTURE_PLAYOFF;
    };
    // Compares with the last date only, so a club's fixtures must arrive in date order: 1, 8, 8
    // August makes 2 days.
    const auto tally = [](MatchDayTally& t, const CDate& played) {
        if (played != t.last) {
            ++t.nDays;
            t.last = played;
        }
    };
    // Keeps the tallies sorted by club identifier by inserting at the place the search found. Use
    // the returned reference at once, as the next insertion can move the entries.
    const auto settledOf = [this](ID_CLUB wClub) -> MatchDayTally& {
        auto it = std::lower_bound(m_SettledTallies.begin(), m_SettledTallies.end(), wClub,
                                   [](const auto& entry, ID_CLUB w) { return entry.first < w; });
        if (it == m_SettledTallies.end() || it->first != wClub)
            it = m_SettledTallies.emplace(it, wClub, MatchDayTally());
        return it->second;
    };

    // The settled head grows over the played fixtures that follow it; a date
    // before its latest one walks the whole list without it.
    const bool bSettled = !m_pLastSettledFixture || date >= m_SettledLatest;
    LPXLISTNODE pNode = m_lstFixtures.GetHead();
    if (bSettled) {
        pNode = m_pLastSettledFixture ? m_pLastSettledFixture->pNext : m_lstFixtures.GetHead();
        for (; pNode; pNode = pNode->pNext) {
            const auto* p = static_cast<const CDivisionFixturesDatabase*>(pNode->pData);
            // An unplayed fixture ends the settled head, because its result may still come in, as
            // with a human's match held for the match screen. Settling past it would leave that
            // match out of the count for good.
            if (!counts(p) || !p->IsPlayed())
                break;
            for (ID_CLUB wClub : {p->GetHomeClubID(), p->GetAwayClubID()})
                if (wClub != 0)
                    tally(settledOf(wClub), p->GetDate());
            if (p->GetDate() > m_SettledLatest)
                m_SettledLatest = p->GetDate();
            // This node is kept for the next call. Code that removes or reorders fixtures up to it
            // must also reset the settled tallies, or the walk resumes from a wrong or freed node.
            m_pLastSettledFixture = pNode;
        }
    }

    // Each identifier's first place in the list (-1 for none), indexed from
    // the lowest identifier: the walk looks up two clubs for every fixture,
    // too often to search the list each time.
    const auto [itLow, itHigh] = std::minmax_element(clubs.begin(), clubs.end());
    const ID_CLUB wLow = *itLow;
    const ID_CLUB wHigh = *itHigh;
    std::vector<int> anPlaces(static_cast<size_t>(wHigh - wLow) + 1, -1);
    // Runs backwards so that the first place of a repeated club is written last and stays: clubs
    // 7, 9, 7 give the places 0, -1, 1 for the identifiers 7, 8, 9.
    for (size_t i = clubs.size(); i-- > 0;)
        anPlaces[static_cast<size_t>(clubs[i] - wLow)] = static_cast<int>(i);
    const auto placeOf = [&](ID_CLUB wClub) {
        return wClub < wLow || wClub > wHigh ? -1 : anPlaces[static_cast<size_t>(wClub - wLow)];
    };
    std::vector<MatchDayTally> tallies(clubs.size());
    if (bSettled) {
        // The copy brings the last date along with the count, so a further match on that same date
        // in the walk below adds no second day.
        for (const auto& [wClub, settled] : m_SettledTallies) {
            const int nPlace = placeOf(wClub);
            if (nPlace >= 0)
                tallies[static_cast<size_t>(nPlace)] = settled;
        }
    }
    // Carries on where the settled walk stopped, or starts at the head when that was left out.
    // Here an unplayed fixture is passed over, since played ones may follow it.
    for (; pNode; pNode = pNode->pNext) {
        const auto* p = static_cast<const CDivisionFixturesDatabase*>(pNode->pData);
        if (!counts(p))
            break;
        if (!p->IsPlayed())
            continue;
        for (ID_CLUB wClub : {p->GetHomeClubID(), p->GetAwayClubID()}) {
            const int nPlace = placeOf(wClub);
            if (wClub != 0 && nPlace >= 0)
                tally(tallies[static_cast<size_t>(nPlace)], p->GetDate());
        }
    }
    std::vector<int> days(clubs.size(), 0);
    // A repeated club reads the tally at its first place: for 7, 9, 7 the third entry comes from
    // the first tally.
    for (size_t i = 0; i < clubs.size(); ++i)
        days[i] = tallies[static_cast<size_t>(placeOf(clubs[i]))].nDays;
    return days;
}

std::string CDivisionDatabase::GetHistoryFileName() const
{
    return "TempDivision" + std::to_string(m_byDivisionId) + ".dhs";
}

// The file is a grid with a row for each club in identifier order and a column for each match day,
// counted from 1. With 38 games per club, slot 2 and match day 5 lead to record 38 * 2 + 5 - 1 =
// 80. An unknown club, a day outside the grid or a file that is too short gives the row as
// constructed.
DIVISIONHISTORYROW CDivisionDatabase::GetClubHistoryRow(ID_CLUB idClub, int nMatchDay)
{
    DIVISIONHISTORYROW row;
    const int nSlot = GetHistorySlot(m_lstClubsByID, idClub);
    if (nSlot < 0 || nMatchDay < 1 || nMatchDay > m_nGamesPerClub)
        return row;
    // A failed open is only logged; the size check below then decides whether there is a record to
    // read.
    if (!m_HistoryFile.Open(GetHistoryFileName(), static_cast<size_t>(GetHistoryFileBytes())))
        DebugLog(1, "[CDivisionDatabase::GetClubHistoryRow] %s is missing or short", GetHistoryFileName().c_str());
    const size_t nOffset =
        (static_cast<size_t>(m_nGamesPerClub) * static_cast<size_t>(nSlot) + static_cast<size_t>(nMatchDay) - 1) *
        kHistoryRecordBytes;
    if (nOffset + kHistoryRecordBytes > m_HistoryFile.GetSize())
        return row;
    const uint8_t* p = m_HistoryFile.GetData() + nOffset;
    // Puts the date together lowest byte first, independent of the machine's byte order and
    // alignment: the bytes 1, 2, 0, 0 give 513.
    row.dwDate = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                 static_cast<uint32_t>(p[3]) << 24;
    // The date and the two result totals lead; the twelve figures follow in
    // home and away pairs.
    const uint8_t* pFigures = p + 8;
    uint8_t* apTargets[6] = {row.abyPlayed, row.abyWon, row.abyDrawn, row.abyLost, row.abyGoalsFor, row.abyGoalsAgainst};
    for (int i = 0; i < 6; ++i) {
        apTargets[i][0] = pFigures[2 * i];
        apTargets[i][1] = pFigures[2 * i + 1];
    }
    // Bytes 20 and 21 of the record. The offsets in this method must change together with the
    // order of writes in WriteDivisionHistory.
    row.byPoints = pFigures[12];
    row.byPosition = pFigures[13];
    return row;
}

// The count is widened before the multiplication, so the product can't overflow an int. It is only
// as current as the last UpdateGameCounts.
int64_t CDivisionDatabase::GetHistoryFileBytes() const
{
    return static_cast<int64_t>(m_nClubAppearances) * kHistoryRecordBytes;
}

bool CDivisionDatabase::CreateDivisionHistory()
{
    // The counts come first, because the size of the new file is worked out from them.
    UpdateGameCounts();
    m_HistoryFile.Reset(GetHistoryFileName(), static_cast<size_t>(GetHistoryFileBytes()));
    return true;
}

bool CDivisionDatabase::FlushHistoryFiles()
{
    bool bFlushed = true;
    DropPushedOutClubHistory();
    // A failure on one file doesn't keep the other from being written; either one makes the result
    // false.
    for (CWorkingFileImage* pFile : {&m_HistoryFile, &m_ClubHistoryFile}) {
        if (!pFile->Flush()) {
            DebugLog(0, "[CDivisionDatabase::FlushHistoryFiles] Could not write %s", pFile->GetName().c_str());
            bFlushed = false;
        }
    }
    return bFlushed;
}

void CDivisionDatabase::CloseHistoryFiles()
{
    m_HistoryFile.Close();
    m_ClubHistoryFile.Close();
    m_nClubHistoryPushedOut = 0;
}

// Returns the raw records of the club's first match days, starting with day 1, or an empty vector
// when the club, the counts or the file don't allow it.
std::vector<uint8_t> CDivisionDatabase::ReadClubHistory(ID_CLUB idClub, int nRecords)
{
    std::vector<uint8_t> records;
    const int nSlot = GetHistorySlot(m_lstClubsByID, idClub);
    if (nSlot < 0 || nRecords <= 0 || m_nGamesPerClub <= 0)
        return records;
    const std::string name = GetHistoryFileName();
    if (!m_HistoryFile.IsOpen() && !m_HistoryFile.Open(name, static_cast<size_t>(GetHistoryFileBytes())))
        return records;
    const size_t nFirst = static_cast<size_t>(m_nGamesPerClub) * static_cast<size_t>(nSlot) * kHistoryRecordBytes;
    // Capped at one club's row: 50 records asked for in a division of 38 games give 38, as the
    // 39th would belong to the next club.
    const size_t nCount = static_cast<size_t>(std::min(nRecords, m_nGamesPerClub));
    if (nFirst + nCount * kHistoryRecordBytes > m_HistoryFile.GetSize())
        return records;
    const uint8_t* pData = m_HistoryFile.GetData() + nFirst;
    records.assign(pData, pData + nCount * kHistoryRecordBytes);
    return records;
}

// Works only when a league result has come in since the last call: RecordLeagueResult sets the
// flag, and this method clears it. Play-off results don't set it.
bool CDivisionDatabase::WriteDivisionHistory()
{
    if (!m_byTableChanged)
        return true;
    m_byTableChanged = 0;
    // Sorted before anything reads m_byLeaguePosition, which goes into both the managers' careers
    // and the records below.
    SortLeagueTable(true);
    // The managers' careers show this season's place: the one the table
    // shows from today, not the one before their last match.
    for (const CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        if (CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr)
            pManager->UpdateLeaguePosition(pClub->m_byLeaguePosition);
    UpdateGameCounts();

    // A file that is missing or shorter than its grid is made again, so that
    // no record is ever written outside it.
    const std::string name = GetHistoryFileName();
    if (!m_HistoryFile.Open(name, static_cast<size_t>(GetHistoryFileBytes())))
        DebugLog(1, "[CDivisionDatabase::WriteDivisionHistory] %s is missing or short: made again", name.c_str());
    const CDate today = Today();
    std::vector<uint8_t> record;
    record.reserve(kHistoryRecordBytes);
    std::vector<ID_CLUB> clubs;
    clubs.reserve(static_cast<size_t>(m_lstClubsByID.GetCount()));
    for (const CClubDatabase* pClub : m_lstClubsByID.Items<CClubDatabase>())
        clubs.push_back(pClub->m_wClubId);
    // clubs was filled in the order of the walk below, so one slot number serves for matchDays and
    // for the row in the file.
    const std::vector<int> matchDays = CountPlayedMatchDays(today, clubs);
    int nIndex = 0;
    for (const CClubDatabase* pClub : m_lstClubsByID.Items<CClubDatabase>()) {
        const int nSlot = nIndex++;
        const int nMatchDay = matchDays[static_cast<size_t>(nSlot)];
        // Day 0 has no column: for slot 1 of 38 games the offset would be 38 + 0 - 1 = 37, the
        // last record of the club before.
        if (nMatchDay == 0)
            continue;
        // Day 39 of 38 would in the same way land on the first record of the next club.
        if (nMatchDay > m_nGamesPerClub) {
            DebugLog(1,
                     "[CDivisionDatabase::WriteDivisionHistory] Club %u has played %d match days of %d in %s: not "
                     "written",
                     pClub->m_wClubId, nMatchDay, m_nGamesPerClub, m_szName);
            continue;
        }
        // A club that hasn't played since the last write comes to the same match day again, so its
        // latest record is overwritten with today's date and its present position.
        const size_t nOffset =
            (static_cast<size_t>(m_nGamesPerClub) * static_cast<size_t>(nSlot) + static_cast<size_t>(nMatchDay) - 1) *
            kHistoryRecordBytes;
        // Offsets grow with the slot, so once one club's record falls outside the file, those of
        // the clubs after it do too.
        if (nOffset + kHistoryRecordBytes > m_HistoryFile.GetSize())
            break;
        const CLUBLEAGUEROW& home = pClub->m_HomeRow;
        const CLUBLEAGUEROW& away = pClub->m_AwayRow;
        record.clear();
        CBinaryWriter writer(record);
        // The writes add up to 24 bytes: 4 for the date, 4 for the totals, 12 figures, points,
        // position and 2 zeros. They must fill exactly kHistoryRecordBytes, the step between
        // records.
        writer.WriteU32(today.GetValue());
        writer.WriteU16(pClub->m_awResultTotals[0]);
        writer.WriteU16(pClub->m_awResultTotals[1]);
        const uint8_t abyRow[12] = {home.byPlayed, away.byPlayed,     home.byWon,      away.byWon,
                                    home.byDrawn,  away.byDrawn,      home.byLost,     away.byLost,
                                    home.byGoalsFor, away.byGoalsFor, home.byGoalsAgainst, away.byGoalsAgainst};
        writer.WriteBytes(abyRow, sizeof(abyRow));
        writer.WriteU8(pClub->m_byPoints);
        writer.WriteU8(pClub->m_byLeaguePosition);
        writer.WriteZeros(2);
        std::copy(record.begin(), record.end(), m_HistoryFile.GetData() + nOffset);
        // The record has only been copied into the file's image; FlushHistoryFiles is the step
        // that writes it out.
        m_HistoryFile.MarkChanged();
    }
    return true;
}

// Plays the day's matches that are still open and returns how many it played, play-offs included.
// Gives 0 before the season starts.
int CDivisionDatabase::PostLeagueResults(const CDate& date, CBinaryWriter* pHistory)
{
    if (!m_SeasonStart.IsValid() || date < m_SeasonStart || !m_pDatabaseHandler)
        return 0;
    int nPlayed = 0;
    bool bRoundOver = false;
    // The fixtures before the first one not earlier than the last day walked
    // are all of earlier days: the walk starts there.
    LPXLISTNODE pNode = FirstFixtureNodeFrom(date);
    bool bFirstMet = false;
    for (; pNode; pNode = pNode->pNext) {
        auto* pFixture = static_cast<CDivisionFixturesDatabase*>(pNode->pData);
        if (pFixture->GetDate() < date)
            continue;
        // Remembers the first fixture of this day or later, together with the day, as the starting
        // point for later walks. This happens even when the day itself has no match.
        if (!bFirstMet) {
            bFirstMet = true;
            m_pFirstFixtureNotPosted = pNode;
            m_FirstFixtureNotPostedDate = date;
        }
        // The list is in date order, so the first later fixture is the next match day and nothing
        // after it can belong to today. When the list ends first, m_NextMatchDate keeps its value.
        if (pFixture->GetDate() > date) {
            m_NextMatchDate = pFixture->GetDate();
            break;
        }
        // Makes a second call for the same day harmless to results that already stand.
        if (pFixture->IsPlayed())
            continue;
        CClubDatabase* pHome = m_pDatabaseHandler->GetClubFromID(pFixture->GetHomeClubID());
        CClubDatabase* pAway = m_pDatabaseHandler->GetClubFromID(pFixture->GetAwayClubID());
        if (!pHome || !pAway) {
            DebugLog(0, "[CDivisionDatabase::PostLeagueResults] Fixture %u names a club that does not exist",
                     pFixture->GetFixtureID());
            continue;
        }
        if (pHome->m_pDivision != pAway->m_pDivision)
            DebugLog(1, "This fixture has teams from different divisions when they shouldn't be");
        // A human's match waits for the match screen.
        if (m_pDatabaseHandler->Humans().IsFixtureHeldForMatchScreen(pHome, pAway))
            continue;
        if (pFixture->GetRound() == DIVISION_FIXTURE_PLAYOFF) {
            // The call has to stay on the left of the ||: on the right, it would be skipped once a
            // round is over, and the day's remaining play-offs would count as played without being
            // played.
            bRoundOver = PlayPlayOffFixture(pFixture, pHome, pAway, pHistory) || bRoundOver;
            ++nPlayed;
            continue;
        }
        // Noted before the match, while the positions are still those from before this result.
        pHome->NotePreviousPosition();
        pAway->NotePreviousPosition();

        PrefetchNextFixtureSquads(*m_pDatabaseHandler, pNode->pNext, date);
        MATCHPARAMETERS block;
        MakeLeagueMatchBlock(pFixture, pHome, pAway, block);
        m_pDatabaseHandler->ProcessMatch(&block, pFixture->GetGroundID(), pHistory);
        RecordLeagueResult(pFixture, pHome, pAway, block);
        ++nPlayed;
    }
    // The next round's fixtures join the list only after the walk over it.
    if (bRoundOver)
        NextPlayOffRound();
    return nPlayed;
}

bool CDivisionDatabase::PlayPlayOffFixture(CDivisionFixturesDatabase* pFixture, CClubDatabase* pHome,
                                           CClubDatabase* pAway, CBinaryWriter* pHistory)
{
    MATCHPARAMETERS block;
    MakePlayOffMatchBlock(pFixture, pHome, pAway, block);
    m_pDatabaseHandler->ProcessMatch(&block, pFixture->GetGroundID(), pHistory);
    // True when this result ends the round; the caller holds that back until its walk is done.
    return RecordPlayOffResult(pFixture, pHome, pAway, block);
}

void CDivisionDatabase::MakePlayOffMatchBlock(const CDivisionFixturesDatabase* pFixture, CClubDatabase* pHome,
                                              CClubDatabase* pAway, MATCHPARAMETERS& block) const
{
    block.pHomeClub = pHome;
    block.pAwayClub = pAway;
    block.pRules = GetPlayOffMatchRules();
    block.dwMatchID = pFixture->GetFixtureID();
    block.wRefereeID = pFixture->GetRefereeID();
    block.byMatchKind = MATCHKIND_LEAGUE;
    // The first leg of the tie, when this is its return.
    const CDivisionFixturesDatabase* pFirst = GetReverseFixture(pFixture);
    // The first of two legs is played as a single match too, since its reverse fixture is still to
    // come. With legs on 10 and 17 May, the match on the 10th is single and the one on the 17th is
    // the second leg.
    if (!pFirst || pFirst->GetDate() >= pFixture->GetDate())
        block.byResult = MATCHLEG_SINGLE;
    else if (pFirst->IsPlayed()) {
        block.byResult = MATCHLEG_SECOND_PLAYED;
        // The goals are handed over in the first leg's own home and away order, not turned round
        // for this match.
        block.byHomeGoals = pFirst->GetHomeGoals();
        block.byAwayGoals = pFirst->GetAwayGoals();
    }
    else
        block.byResult = MATCHLEG_SECOND_UNPLAYED;
}

void CDivisionDatabase::MakeLeagueMatchBlock(const CDivisionFixturesDatabase* pFixture, CClubDatabase* pHome,
                                             CClubDatabase* pAway, MATCHPARAMETERS& block) const
{
    block.pHomeClub = pHome;
    block.pAwayClub = pAway;
    block.dwMatchID = pFixture->GetFixtureID();
    block.wRefereeID = pFixture->GetRefereeID();
    block.byMatchKind = MATCHKIND_LEAGUE;
    // byResult goes into ProcessMatch as the kind of leg; the record methods read it back after
    // the match as the result value. Unlike a play-off, a league match names no rules here.
    block.byResult = MATCHLEG_LEAGUE;
}

void CDivisionDatabase::RecordLeagueResult(CDivisionFixturesDatabase* pFixture, CClubDatabase* pHome,
                                           CClubDatabase* pAway, const MATCHPARAMETERS& block)
{
    pFixture->SetGoals(block.byHomeGoals, block.byAwayGoals);
    pFixture->SetResultValue(block.byResult);
    pFixture->SetState(MATCHLEG_LEAGUE);
    // Tells WriteDivisionHistory that the table needs sorting and a new set of records.
    m_byTableChanged = 1;
    UpdateLeagueTableForResult(pHome, pAway, block.byHomeGoals, block.byAwayGoals);
}

// Stores the score as for a league match but leaves the league table and its changed flag alone;
// PlayOffResult decides whether the round is over.
bool CDivisionDatabase::RecordPlayOffResult(CDivisionFixturesDatabase* pFixture, CClubDatabase* pHome,
                                            CClubDatabase* pAway, const MATCHPARAMETERS& block)
{
    pFixture->SetGoals(block.byHomeGoals, block.byAwayGoals);
    pFixture->SetResultValue(block.byResult);
    pFixture->SetState(MATCHLEG_LEAGUE);
    return PlayOffResult(pHome, pAway, pFixture);
}

bool CDivisionDatabase::UpdateSeasonStarted(const CDate& date)
{
    const LPXLISTNODE pHead = m_lstFixtures.GetHead();
    // The season counts as started from the day after the first fixture: with a first match on 14
    // August, the 14th still gives false and the 15th true. Once set, the flag stays set here, and
    // an empty list never sets it.
    if (pHead && !m_bySeasonStarted && date > static_cast<CDivisionFixturesDatabase*>(pHead->pData)->GetDate())
        m_bySeasonStarted = 1;
    return m_bySeasonStarted != 0;
}
