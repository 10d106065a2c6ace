// The working files of a running game: the match history file read back
// record by record, the weekly player history, the division history grid for
// every meetings rule, and working files that are missing, short or cannot
// be opened.
#include "../days/DayLoopSupport.h"
#include "../days/ResidentBytes.h"

#include "world/cups/CCupFixturesDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/matches/MatchHistory.h"
#include "world/days/CWorkingFiles.h"
#include "world/matches/CMatchRecordBook.h"
#include "world/root/CWorkingFileImage.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

using namespace dayloop_test;

namespace {

// Runs the game forward and compares what the working files hold with the fixtures, players and
// clubs in memory, reading the files either raw by offset or through the game's own readers.
// Writes gather in memory first, so a test calls Flush before it opens a file itself, and Close
// when the next access has to start from the file on disk. The player history is a directory of
// two-byte first weeks, one per slot, followed by 52 week blocks with a ten-byte record per slot;
// its offsets therefore depend on the slot count. One test stands apart and measures the memory of
// the append buffer without any world.
class WorkingFiles : public DayLoopWorld {
protected:
    // Changes the file on disk behind the working files' back; what they already hold in memory is
    // not touched, which is why Close follows where the short file has to be noticed.
    static void Truncate(const std::string& name, uintmax_t nBytes) { fs::resize_file(name, nBytes); }
    // Reads a number stored low byte first by starting at its highest byte: 34 12 (hex) with width
    // 2 gives 0x1234. Widths up to 4 fit the result, and at() throws if the offset runs past the
    // end of the file.
    static uint32_t Get(const std::string& bytes, size_t at, int nWidth)
    {
        uint32_t v = 0;
        for (int i = nWidth - 1; i >= 0; --i)
            v = (v << 8) | static_cast<uint8_t>(bytes.at(at + static_cast<size_t>(i)));
        return v;
    }
};

// An own goal stands in the list of the side that conceded it, so it is taken from the other
// side's events. Two goals and a scored penalty of one's own and one own goal by the opponents
// make 4; an own goal in one's own list adds nothing here.
int GoalsOf(const std::vector<MATCHEVENT>& own, const std::vector<MATCHEVENT>& other)
{
    int nGoals = 0;
    for (const MATCHEVENT& e : own)
        nGoals += e.byKind == MATCHEVENT_GOAL || e.byKind == MATCHEVENT_PENALTY_SCORED;
    for (const MATCHEVENT& e : other)
        nGoals += e.byKind == MATCHEVENT_OWN_GOAL;
    return nGoals;
}

// A file's room for a season of match records is backed only a little ahead
// of what is gathered: most countries gather a fraction of it, and room
// backed and never written is fresh memory for nothing.
TEST(WorkingFileAppends, RoomIsBackedOnlyAheadOfWhatIsGathered)
{
    // Past the size from which glibc maps a block of its own, so that the
    // room starts untouched.
    constexpr size_t kRoom = size_t{48} << 20;
    // 60 days of 20000 bytes gather 1200000 bytes, a small part of the 48 MB room, so backing the
    // whole room would stand out clearly.
    constexpr size_t kDayBytes = 20000;
    constexpr size_t kDays = 60;
    // Past what is gathered when the room is asked for: the lead a day's
    // records need, two pages where it starts and ends inside one.
    constexpr size_t kMostAhead = (size_t{128} << 10) + 2 * 4096;
    CWorkingFileAppends appends(kRoom);
    const uint8_t* pRoom = nullptr;
    // Pages held already when the room is first seen (the allocator may
    // hand back memory an earlier test in this process touched) are not
    // the room's own cost.
    std::vector<bool> heldBefore;
    for (size_t nDay = 0; nDay < kDays; ++nDay) {
        // The room is asked for anew each day, as this is the point at which more of it can be
        // made ready for the records to come.
        std::vector<uint8_t>& bytes = appends.GetBytes();
        ASSERT_GE(bytes.capacity(), kRoom);
        // On the first day only, and before anything is written: pages counted later would include
        // the test's own records in the starting state.
        if (!pRoom) {
            pRoom = bytes.data();
            heldBefore = residency_test::ResidentPages(pRoom, pRoom + kRoom);
        }
        // The first address is used for the measurement at the end, so a reallocation would make
        // that count pages of the wrong block.
        ASSERT_EQ(bytes.data(), pRoom) << "the room is not moved while it holds the records";
        CBinaryWriter writer(bytes);
        for (size_t i = 0; i < kDayBytes; ++i)
            writer.WriteU8(static_cast<uint8_t>(nDay + i));
    }
    const std::vector<uint8_t>& gathered = appends.GetGathered();
    ASSERT_EQ(gathered.size(), kDays * kDayBytes);
    // Offset 100007 is byte 7 of day 5, written as 5 + 7 = 12; it shows that the days follow one
    // another without a gap.
    EXPECT_EQ(gathered[5 * kDayBytes + 7], static_cast<uint8_t>(5 + 7));
    // The limit is 1200000 gathered bytes plus 131072 + 8192 ahead, 1339264 in all, against a room
    // of 50331648.
    EXPECT_LE(residency_test::NewlyResidentBytes(pRoom, pRoom + kRoom, heldBefore), gathered.size() + kMostAhead);
}

TEST_F(WorkingFiles, MatchHistoryReadsBackRecordByRecord)
{
    RunDays(40);
    // The file is opened directly below, so the records still held in memory have to reach the
    // disk first.
    ASSERT_TRUE(H().WorkingFiles().Flush());
    CCountryDatabase* pEngland = H().GetCountryFromID(1);
    // Keyed by fixture identifier, which both finds the fixture for a record and makes the last
    // entry the highest identifier, used for the lookup further down.
    std::map<uint32_t, const CDivisionFixturesDatabase*> played;
    for (const CDivisionDatabase* pDivision : pEngland->GetDivisions().Items<CDivisionDatabase>())
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->IsPlayed())
                played[p->GetFixtureID()] = p;
    ASSERT_GT(played.size(), 24u);

    FILE* pFile = std::fopen(pEngland->GetMatchHistoryFileName().c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    MATCHHISTORYHEADER header;
    MATCHRECORDBODY body;
    size_t nRecords = 0;
    size_t nCupRecords = 0;
    std::vector<long> starts;
    for (;;) {
        // Noted before each read, including the one that fails, so starts has one entry more than
        // there are records and starts[nRecords - 1] is where the last whole record begins.
        starts.push_back(std::ftell(pFile));
        if (!CMatchRecordBook::ReadNextMatchRecord(pFile, header, &body))
            break;
        ++nRecords;
        SCOPED_TRACE("match " + std::to_string(header.dwMatchID));
        // The country's cup matches share the file.
        if (const CCupFixturesDatabase* pCup = pEngland->FindCupFixture(header.dwMatchID)) {
            EXPECT_TRUE(pCup->IsPlayed());
            EXPECT_EQ(header.wHomeClub, pCup->GetHomeClubID());
            EXPECT_EQ(header.byHomeGoals, pCup->GetHomeGoals());
            EXPECT_EQ(header.byAwayGoals, pCup->GetAwayGoals());
            ++nCupRecords;
            // Cup matches are not in the map of league fixtures, so they must leave the loop body
            // before the lookup below.
            continue;
        }
        // Asserted before the [] below, which would otherwise add a null fixture for an unknown
        // identifier and then have it dereferenced.
        ASSERT_EQ(played.count(header.dwMatchID), 1u);
        const CDivisionFixturesDatabase* p = played[header.dwMatchID];
        EXPECT_EQ(header.wHomeClub, p->GetHomeClubID());
        EXPECT_EQ(header.wAwayClub, p->GetAwayClubID());
        EXPECT_EQ(header.wRefereeID, p->GetRefereeID());
        EXPECT_EQ(header.byMatchKind, MATCHKIND_LEAGUE);
        EXPECT_EQ(header.byHomeGoals, p->GetHomeGoals());
        EXPECT_EQ(header.byAwayGoals, p->GetAwayGoals());
        EXPECT_EQ(header.bySubstitutesNamed, 5);
        // 16 is the eleven starters and the five substitutes named in the header.
        EXPECT_EQ(body.HomeLineUp.size(), 16u);
        EXPECT_EQ(body.AwayLineUp.size(), 16u);
        EXPECT_EQ(body.HomeEvents.size(), header.byHomeEvents);
        // The score is worked out again from the events and must equal the header's. The two lists
        // change places for the away side because own goals count for the opponents.
        EXPECT_EQ(GoalsOf(body.HomeEvents, body.AwayEvents), header.byHomeGoals);
        EXPECT_EQ(GoalsOf(body.AwayEvents, body.HomeEvents), header.byAwayGoals);
        for (int i = 0; i < 11; ++i) {
            const CPlayerDatabase* pPlayer = H().GetPlayerFromID(body.HomeLineUp[static_cast<size_t>(i)].idPlayer);
            ASSERT_NE(pPlayer, nullptr);
            EXPECT_EQ(pPlayer->m_pClub, H().GetClubFromID(header.wHomeClub));
        }
    }
    std::fclose(pFile);
    size_t nCupPlayed = 0;
    for (const CCupFixturesDatabase* p : pEngland->GetCupFixtures().Items<CCupFixturesDatabase>())
        nCupPlayed += p->IsPlayed();
    // Counted from the fixtures as well, so a played cup match without a record is noticed and not
    // only a wrong record.
    EXPECT_EQ(nCupRecords, nCupPlayed);
    EXPECT_EQ(nRecords, played.size() + nCupRecords) << "one record per played fixture, nothing after the last";

    // Found by match id among the files.
    const CDivisionFixturesDatabase* pLast = played.rbegin()->second;
    ASSERT_TRUE(H().FindMatchRecord(header, &body, pLast->GetFixtureID()));
    EXPECT_EQ(header.byHomeGoals, pLast->GetHomeGoals());
    // An identifier that no match has must give false. The body may be left out when only the
    // header is wanted.
    EXPECT_FALSE(H().FindMatchRecord(header, nullptr, 0xFFFFFFF0u));

    // A file cut inside its last record gives every whole record and then
    // stops with a log line, never reading past its end.
    const std::string bytes = ReadFile(pEngland->GetMatchHistoryFileName());
    // Three cuts, all inside the last record: 30 and 60 bytes after its start and one byte before
    // its end. Each must leave nRecords - 1 whole records.
    for (long nCut : {starts[nRecords - 1] + 30, starts[nRecords - 1] + 60, static_cast<long>(bytes.size()) - 1}) {
        // The stream is a temporary, so it is closed at the end of this statement and the
        // shortened file is complete before fopen reads it.
        std::ofstream("cut.mhs", std::ios::binary | std::ios::trunc) << bytes.substr(0, static_cast<size_t>(nCut));
        // A new capture for each cut, so a log line from an earlier cut cannot satisfy the check
        // for this one.
        LogCapture log;
        FILE* pCut = std::fopen("cut.mhs", "rb");
        ASSERT_NE(pCut, nullptr);
        size_t nWhole = 0;
        while (CMatchRecordBook::ReadNextMatchRecord(pCut, header, &body))
            ++nWhole;
        std::fclose(pCut);
        EXPECT_EQ(nWhole, nRecords - 1) << nCut;
        EXPECT_TRUE(log.Contains("[CDatabaseHandler::ReadNextMatchRecord]"));
    }
}

TEST_F(WorkingFiles, EveryMatchRecordIsVisitedOnceUntilTheVisitStops)
{
    RunDays(40);
    std::map<uint32_t, int> visits;
    // The callback's return value steers the visit: true goes on to the next record, false ends
    // it. Here every record is wanted.
    H().MatchRecords().ForEachMatchRecord([&visits](const MATCHHISTORYHEADER& header, const MATCHRECORDBODY& body) {
        ++visits[header.dwMatchID];
        EXPECT_EQ(body.HomeEvents.size(), header.byHomeEvents);
        return true;
    });
    ASSERT_GT(visits.size(), 24u);
    for (const auto& [dwMatchID, nVisits] : visits) {
        EXPECT_EQ(nVisits, 1) << "match " << dwMatchID;
        MATCHHISTORYHEADER header;
        // Each match met on the visit must also be found by its identifier alone, so the two ways
        // of reading agree.
        EXPECT_TRUE(H().FindMatchRecord(header, nullptr, dwMatchID));
    }
    // The callback answers true at 1 and 2 and false at 3. One call more after the false would
    // make nSeen 4.
    int nSeen = 0;
    H().MatchRecords().ForEachMatchRecord(
        [&nSeen](const MATCHHISTORYHEADER&, const MATCHRECORDBODY&) { return ++nSeen < 3; });
    EXPECT_EQ(nSeen, 3);
}

TEST_F(WorkingFiles, WeeklyPlayerHistoryIsWrittenOnMondays)
{
    const int nSlots = H().GetHistorySlotCount();
    // The game starts on 1 July, so eleven days bring it to the 12th and two weekly records exist,
    // enough for a change between weeks.
    RunDays(11);  // Mondays 5 and 12 July
    ASSERT_EQ(H().GetGameDate(), CDate(1999, 7, 12));
    ASSERT_TRUE(H().WorkingFiles().Flush());
    const std::string file = ReadFile("temp.phs");
    ASSERT_EQ(static_cast<int64_t>(file.size()), CWorkingFiles::GetPlayerHistoryFileBytes(nSlots));
    const int nFirstWeek = CDatabaseHandler::GetWeekNumber(CDate(1999, 7, 5));
    const int nWeek = CDatabaseHandler::GetWeekNumber(H().GetGameDate());
    EXPECT_EQ(nWeek, nFirstWeek + 1);
    int nChecked = 0;
    // Takes every 97th identifier and stops after 50 players, which spreads the sample over the
    // table. Slot 0 means that a person has no place in the history, so he is passed over.
    for (int id = 1; id <= H().Identifiers().GetPlayerTableSize() && nChecked < 50; id += 97) {
        const CPlayerDatabase* pPlayer = H().GetPlayerFromID(static_cast<ID_PLAYER>(id));
        if (!pPlayer || pPlayer->m_nHistorySlot == 0)
            continue;
        ++nChecked;
        // The directory entry is written with the player's first record and must still name that
        // week after the second Monday's write.
        EXPECT_EQ(Get(file, static_cast<size_t>(pPlayer->GetHistoryHeaderOffset()), 2),
                  static_cast<uint32_t>(nFirstWeek))
            << "the first week stays";
        const size_t at = static_cast<size_t>(pPlayer->GetHistoryRecordOffset(nWeek));
        const size_t first = static_cast<size_t>(pPlayer->GetHistoryRecordOffset(nFirstWeek));
        // The record's order differs from the attribute array in one place: byte 6 holds attribute
        // 7 and byte 7 holds attribute 6. Bytes 0 to 5, 8 and 9 match their index.
        const int order[10] = {0, 1, 2, 3, 4, 5, 7, 6, 8, 9};
        int nChange = 0;
        for (int j = 0; j < 10; ++j) {
            // Attributes are kept in hundredths and the record in whole numbers, so 5432 is stored
            // as 54.
            EXPECT_EQ(Get(file, at + static_cast<size_t>(j), 1), pPlayer->m_awAttributes[order[j]] / 100u);
            // Both bytes are made signed before subtracting, since a skill may fall: 54 after 56
            // has to add -2, not a huge unsigned number.
            nChange += static_cast<int>(Get(file, at + static_cast<size_t>(j), 1)) -
                       static_cast<int>(Get(file, first + static_cast<size_t>(j), 1));
        }
        // The skill graphs read the history the game is writing, as the file holds it.
        EXPECT_EQ(H().WorkingFiles().GetSkillChangeBetweenWeeks(*pPlayer, nFirstWeek, nWeek + 1), nChange);
    }
    // Most identifiers could be skipped above without a failure, so this makes sure that enough
    // players were really compared.
    EXPECT_GT(nChecked, 20);
    // Week 53 shares the block of week 1.
    EXPECT_EQ(CDatabaseHandler::GetWeekNumber(CDatabaseHandler::GetDateFromWeekNumber(53)), 53);
    const CPlayerDatabase* pAny = H().GetPlayerFromID(1);
    ASSERT_NE(pAny, nullptr);
    // Only the place in the file folds back after 52 weeks. The week number itself stays 53 on its
    // way through a date, as checked above, so callers must not take equal offsets for equal
    // weeks.
    EXPECT_EQ(pAny->GetHistoryRecordOffset(53), pAny->GetHistoryRecordOffset(1));
}

// A record holds each skill in whole numbers kept to their low byte, over
// the whole 16-bit range: both sides of each hundred, of 256 whole numbers
// and the top.
TEST_F(WorkingFiles, AWeeklyRecordKeepsTheLowByteOfEachWholeSkill)
{
    CPlayerDatabase* pPlayer = nullptr;
    // The first player with a slot will do, as the rule is the same for all; the loop ends as soon
    // as one is found.
    for (int id = 1; id <= H().Identifiers().GetPlayerTableSize() && !pPlayer; ++id)
        if (CPlayerDatabase* p = H().GetPlayerFromID(static_cast<ID_PLAYER>(id)); p && p->m_nHistorySlot > 0)
            pPlayer = p;
    ASSERT_NE(pPlayer, nullptr);
    // 25599 / 100 = 255 is the last whole number that fits a byte. 25600 gives 256 and is stored
    // as 0, and 65535 gives 655, stored as 655 - 512 = 143. The second row is the first one
    // reversed, so each end of the range meets other positions in the record.
    const uint16_t awValues[][10] = {
        {0, 99, 100, 199, 200, 9999, 10000, 25599, 25600, 65535},
        {65535, 25600, 25599, 10000, 9999, 200, 199, 100, 99, 0},
        {32767, 32768, 51199, 51200, 12345, 54321, 777, 60000, 4999, 5000},
    };
    const int order[10] = {0, 1, 2, 3, 4, 5, 7, 6, 8, 9};
    const int nWeek = CDatabaseHandler::GetWeekNumber(H().GetGameDate());
    for (const auto& values : awValues) {
        std::copy(std::begin(values), std::end(values), pPlayer->m_awAttributes);
        // The game date does not move, so every round writes the same week's record over the one
        // before; the flush then lets the file itself be read.
        ASSERT_TRUE(H().WorkingFiles().WritePlayerHistory());
        ASSERT_TRUE(H().WorkingFiles().Flush());
        const std::string file = ReadFile("temp.phs");
        const size_t at = static_cast<size_t>(pPlayer->GetHistoryRecordOffset(nWeek));
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(Get(file, at + static_cast<size_t>(j), 1), (values[order[j]] / 100u) & 0xFFu)
                << "byte " << j << " of " << values[order[j]];
    }
}

// The week's records come from the people in memory, not from every entry
// of the identifier table: a youth promoted into his entry, one released and
// one new to the pool are each written.
TEST_F(WorkingFiles, EveryPersonInMemoryGetsTheWeeksRecord)
{
    RunDays(11);  // Mondays 5 and 12 July
    CClubDatabase* pClub = nullptr;
    // Needs a club with two youths at least, because one is promoted and another is then released
    // from the same list.
    for (int id = 1; id <= H().Identifiers().GetClubTotal() && !pClub; ++id)
        if (CClubDatabase* p = H().GetClubFromID(static_cast<ID_CLUB>(id)); p && p->m_lstYouths.GetCount() >= 2)
            pClub = p;
    ASSERT_NE(pClub, nullptr);
    auto* pPromoted = static_cast<CYouthDatabase*>(pClub->m_lstYouths.GetHead()->pData);
    // Kept before the promotion, because the loop below recognises the promoted man by his
    // identifier and not by the youth object.
    const ID_PLAYER idPromoted = pPromoted->m_idPerson;
    ASSERT_NE(pClub->PromoteYouth(pPromoted), nullptr);
    // The promoted youth has left the list by now, so its head is a different one.
    H().ReleaseYouth(static_cast<CYouthDatabase*>(pClub->m_lstYouths.GetHead()->pData));
    auto* pNew = new CYouthDatabase(nullptr, PLAYER_POSITION_ATTACKER);
    H().AddYouthToPool(pNew);
    // A youth without a slot would be passed over by the loop below, so the new one must have
    // received his on joining the pool.
    ASSERT_GT(pNew->m_nHistorySlot, 0);

    ASSERT_TRUE(H().WorkingFiles().WritePlayerHistory());
    const int nWeek = CDatabaseHandler::GetWeekNumber(H().GetGameDate());
    const int order[10] = {0, 1, 2, 3, 4, 5, 7, 6, 8, 9};
    int nChecked = 0;
    bool bPromotedSeen = false, bNewSeen = false;
    for (int id = 1; id <= H().Identifiers().GetPlayerTableSize(); ++id) {
        const LPITEMPLAYERINFORMATION pEntry = H().Identifiers().GetPlayerInformation(static_cast<ID_PLAYER>(id));
        if (!pEntry || (pEntry->dwFlags & PLAYERINFO_RETIRED))
            continue;
        // An entry holds a player or a youth. The player is tried first, so the promoted man is
        // read as the player he has become.
        const CPersonDatabase* pPerson = pEntry->pPlayer;
        if (!pPerson)
            pPerson = pEntry->pYouth;
        if (!pPerson || pPerson->m_nHistorySlot <= 0)
            continue;
        uint8_t abyRecord[10] = {};
        uint8_t abyHeader[2] = {};
        // Read through the working files, which is why no flush is needed: records still in memory
        // are found as well.
        ASSERT_TRUE(H().WorkingFiles().ReadPlayerHistory(pPerson->GetHistoryRecordOffset(nWeek), abyRecord, 10));
        ASSERT_TRUE(H().WorkingFiles().ReadPlayerHistory(pPerson->GetHistoryHeaderOffset(), abyHeader, 2));
        for (int j = 0; j < 10; ++j)
            ASSERT_EQ(abyRecord[j], (pPerson->m_awAttributes[order[j]] / 100u) & 0xFFu) << "identifier " << id;
        // The two header bytes form the first week, low byte first. 0 would mean that the person
        // was given a record but no starting week.
        ASSERT_NE(abyHeader[0] | abyHeader[1] << 8, 0) << "identifier " << id;
        bPromotedSeen |= static_cast<ID_PLAYER>(id) == idPromoted;
        // The new youth is known by his address, as he is still the object made above.
        bNewSeen |= pPerson == pNew;
        ++nChecked;
    }
    EXPECT_TRUE(bPromotedSeen);
    EXPECT_TRUE(bNewSeen);
    EXPECT_GT(nChecked, 1000);
}

// Youths made in play take slots beyond the history's count: the history is
// laid out again for the larger count, in memory and from the file alike,
// and no player's earlier weeks are lost.
TEST_F(WorkingFiles, MoreHistorySlotsKeepEveryRecord)
{
    RunDays(4);  // Monday 5 July
    const int nWeek = CDatabaseHandler::GetWeekNumber(CDate(1999, 7, 5));
    // Keeps the record's bytes as they were before any growth, next to the player, whose offsets
    // are worked out afresh at each later check.
    struct Kept {
        const CPlayerDatabase* pPlayer;
        uint8_t abyRecord[10];
    };
    std::vector<Kept> kept;
    for (int id = 1; id <= H().Identifiers().GetPlayerTableSize() && kept.size() < 40; id += 53) {
        const CPlayerDatabase* pPlayer = H().GetPlayerFromID(static_cast<ID_PLAYER>(id));
        if (!pPlayer || pPlayer->m_nHistorySlot == 0)
            continue;
        Kept k{pPlayer, {}};
        ASSERT_TRUE(H().WorkingFiles().ReadPlayerHistory(pPlayer->GetHistoryRecordOffset(nWeek), k.abyRecord, 10));
        kept.push_back(k);
    }
    ASSERT_GT(kept.size(), 20u);
    // Asks for the offsets again each time, because a larger slot count moves every week block.
    // The ten bytes and the first week must be the same at the new place.
    auto expectKept = [&](const char* pszWhen) {
        for (const Kept& k : kept) {
            uint8_t abyNow[10] = {};
            ASSERT_TRUE(H().WorkingFiles().ReadPlayerHistory(k.pPlayer->GetHistoryRecordOffset(nWeek), abyNow, 10))
                << pszWhen;
            EXPECT_EQ(std::memcmp(abyNow, k.abyRecord, 10), 0) << pszWhen << ": slot " << k.pPlayer->m_nHistorySlot;
            uint8_t abyHeader[2] = {};
            ASSERT_TRUE(H().WorkingFiles().ReadPlayerHistory(k.pPlayer->GetHistoryHeaderOffset(), abyHeader, 2));
            EXPECT_EQ(abyHeader[0] | abyHeader[1] << 8, nWeek) << pszWhen;
        }
    };
    // Every byte of the smaller history stands where the larger count puts
    // it, and the new slots of the directory and of every week are zero.
    auto expectLaidOut = [](const std::string& before, int nBefore, const std::string& after, int nAfter) {
        constexpr size_t kRecord = 10, kWeeks = 52;
        const size_t nOld = static_cast<size_t>(nBefore), nNew = static_cast<size_t>(nAfter);
        ASSERT_EQ(before.size(), static_cast<size_t>(CWorkingFiles::GetPlayerHistoryFileBytes(nBefore)));
        ASSERT_EQ(after.size(), static_cast<size_t>(CWorkingFiles::GetPlayerHistoryFileBytes(nAfter)));
        EXPECT_EQ(after.compare(0, 2 * nOld, before, 0, 2 * nOld), 0) << "directory";
        // Looks for the first byte that is not zero after the old directory. It may lie only
        // beyond the new directory's end; if there is none at all, npos is the largest size_t and
        // passes as well.
        EXPECT_GE(after.find_first_not_of('\0', 2 * nOld), 2 * nNew) << "new directory slots";
        for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock) {
            // From 1000 to 1007 slots, block 1 moves from 2000 + 10000 = 12000 to 2014 + 10070 =
            // 12084. The shift grows with every block, by 14 bytes for the directory and 70 for
            // each week before.
            const size_t nFrom = 2 * nOld + kRecord * nOld * nBlock, nTo = 2 * nNew + kRecord * nNew * nBlock;
            EXPECT_EQ(after.compare(nTo, kRecord * nOld, before, nFrom, kRecord * nOld), 0) << "week " << nBlock;
            const size_t nGap = nTo + kRecord * nOld, nGapEnd = nTo + kRecord * nNew;
            // The search runs to the end of the file, so a hit in a later block is allowed; only
            // one between nGap and nGapEnd is a new slot that was not cleared.
            const size_t nFirstSet = after.find_first_not_of('\0', nGap);
            EXPECT_TRUE(nFirstSet == std::string::npos || nFirstSet >= nGapEnd) << "new slots of week " << nBlock;
        }
    };
    // Gives the picture of the smaller history to compare with; without it the file would lack
    // what is still in memory.
    ASSERT_TRUE(H().WorkingFiles().Flush());
    std::string before = ReadFile("temp.phs");
    int nBefore = H().GetHistorySlotCount();
    H().RaiseHistorySlotCount(nBefore + 7);
    expectKept("grown in memory");
    ASSERT_TRUE(H().WorkingFiles().Flush());
    std::string after = ReadFile("temp.phs");
    expectLaidOut(before, nBefore, after, H().GetHistorySlotCount());
    // After Close the next growth has to begin from the file on disk, the second of the ways in
    // which a history can be enlarged.
    H().WorkingFiles().Close();
    before = after;
    nBefore = H().GetHistorySlotCount();
    H().RaiseHistorySlotCount(nBefore + 30);
    expectKept("grown from the file");
    ASSERT_TRUE(H().WorkingFiles().Flush());
    after = ReadFile("temp.phs");
    expectLaidOut(before, nBefore, after, H().GetHistorySlotCount());
    // Grown again in the room the last growth left.
    before = after;
    nBefore = H().GetHistorySlotCount();
    H().RaiseHistorySlotCount(nBefore + 3);
    expectKept("grown in place");
    ASSERT_TRUE(H().WorkingFiles().Flush());
    expectLaidOut(before, nBefore, ReadFile("temp.phs"), H().GetHistorySlotCount());
}

TEST_F(WorkingFiles, MissingOrShortFilesAreLoggedAndMadeAgain)
{
    const int nSlots = H().GetHistorySlotCount();
    const int64_t nPhs = CWorkingFiles::GetPlayerHistoryFileBytes(nSlots);
    ASSERT_TRUE(H().WorkingFiles().Flush());
    {
        // Missing and short player history, found when the files are read
        // again (as after a saved game's set is unpacked): made again whole,
        // then written.
        for (bool bRemove : {true, false}) {
            if (bRemove)
                fs::remove("temp.phs");
            else
                Truncate("temp.phs", 1000);
            // Without this the working files would go on with the history they hold and not look
            // at the disk.
            H().WorkingFiles().Close();
            LogCapture log;
            EXPECT_TRUE(H().WorkingFiles().WritePlayerHistory());
            EXPECT_TRUE(log.Contains("temp.phs is missing or short: made again"));
            ASSERT_TRUE(H().WorkingFiles().Flush());
            EXPECT_EQ(static_cast<int64_t>(fs::file_size("temp.phs")), nPhs);
        }
        // Given a short file directly, the writer refuses it untouched.
        Truncate("temp.phs", 4000);
        LogCapture log;
        // Opened with r+b, which neither creates nor empties the file, so the 4000 bytes measured
        // afterwards show that the writer left it as it was.
        FILE* pFile = std::fopen("temp.phs", "r+b");
        ASSERT_NE(pFile, nullptr);
        EXPECT_FALSE(H().SavePlayerHistory(pFile));
        std::fclose(pFile);
        EXPECT_TRUE(log.Contains("[CDatabaseHandler::SavePlayerHistory]"));
        EXPECT_EQ(fs::file_size("temp.phs"), 4000u);
        // Makes the file whole again for the next block, which expects its full size.
        ASSERT_TRUE(H().WorkingFiles().CreatePlayerHistoryFile());
    }
    {
        // A player whose slot lies beyond the file is skipped with the log line.
        CPlayerDatabase* pPlayer = H().GetPlayerFromID(1);
        ASSERT_NE(pPlayer, nullptr);
        // Puts one player five slots past the count. The write still succeeds for the others, and
        // the unchanged file size shows that his record did not lengthen the file.
        pPlayer->m_nHistorySlot = nSlots + 5;
        LogCapture log;
        EXPECT_TRUE(H().WorkingFiles().WritePlayerHistory());
        EXPECT_TRUE(log.Contains("has gone over the safety net in the file!"));
        ASSERT_TRUE(H().WorkingFiles().Flush());
        EXPECT_EQ(static_cast<int64_t>(fs::file_size("temp.phs")), nPhs);
    }
    {
        // A short division history file is made again before it is written.
        CDivisionDatabase* pDivision = Divisions().front();
        Truncate(pDivision->GetHistoryFileName(), 100);
        H().WorkingFiles().Close();
        pDivision->m_byTableChanged = 1;
        LogCapture log;
        EXPECT_TRUE(pDivision->WriteDivisionHistory());
        EXPECT_TRUE(log.Contains("is missing or short: made again"));
        ASSERT_TRUE(H().WorkingFiles().Flush());
        EXPECT_EQ(static_cast<int64_t>(fs::file_size(pDivision->GetHistoryFileName())),
                  pDivision->GetHistoryFileBytes());
    }
    {
        // A match history file that cannot be opened keeps the matches, and
        // the records wait for a flush that can write them.
        const std::string name = H().GetCountryFromID(1)->GetMatchHistoryFileName();
        // A directory under the file's own name makes opening it for writing fail, whatever rights
        // the test runs with.
        fs::create_directory(name);
        LogCapture log;
        RunDays(37);  // to Saturday 7 August
        // The failed flush must report false and keep the records; the same ones are expected on
        // disk after the flush below.
        EXPECT_FALSE(H().WorkingFiles().Flush());
        EXPECT_TRUE(log.Contains("Could not open Temp1.mhs: no match records written"));
        // The directory is empty, so remove deletes it and frees the name for the real file.
        fs::remove(name);
        ASSERT_TRUE(H().WorkingFiles().Flush());
        MATCHHISTORYHEADER header;
        FILE* pFile = std::fopen(name.c_str(), "rb");
        ASSERT_NE(pFile, nullptr);
        int nRecords = 0;
        // Only the number of records matters here, so no body is asked for.
        while (CMatchRecordBook::ReadNextMatchRecord(pFile, header, nullptr))
            ++nRecords;
        std::fclose(pFile);
        int nPlayed = 0;
        for (const CDivisionDatabase* pDivision : H().GetCountryFromID(1)->GetDivisions().Items<CDivisionDatabase>())
            for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                nPlayed += p->IsPlayed();
        // Checked while only league matches are counted, so the later comparison cannot pass as 0
        // against 0.
        EXPECT_GT(nPlayed, 0);
        for (const CCupFixturesDatabase* p : H().GetCountryFromID(1)->GetCupFixtures().Items<CCupFixturesDatabase>())
            nPlayed += p->IsPlayed();
        EXPECT_EQ(nRecords, nPlayed) << "every record kept for the flush that could write it";
    }
}

// Pairs the rule byte with the number of times two clubs meet. The byte is a code and not the
// number itself: 3 stands for one meeting, 2 for three, 0 for two and 1 for four.
struct MeetingsCase {
    uint8_t byRule;
    int nMeetings;
};

// Plays a whole season on paper for each rule, writing the history after every match date, and
// then reads the grid as one row per club and game.
TEST_F(WorkingFiles, DivisionHistoryStaysInItsBlockForEveryMeetingsRule)
{
    CDivisionDatabase* pDivision = H().GetDivisionFromID(5);  // ten clubs
    ASSERT_NE(pDivision, nullptr);
    ASSERT_EQ(pDivision->GetClubCount(), 10);
    for (const MeetingsCase& c : {MeetingsCase{3, 1}, MeetingsCase{2, 3}, MeetingsCase{0, 2}, MeetingsCase{1, 4}}) {
        SCOPED_TRACE("rule " + std::to_string(c.byRule));
        // The clubs are shared by all four rounds, so the last round's games and points have to be
        // wiped or they would be added to the next.
        for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            pClub->m_HomeRow = pClub->m_AwayRow = CLUBLEAGUEROW();
        pDivision->m_byMeetingsRule = c.byRule;
        // The round before left the date at the end of its season; the fixtures are to start from
        // 1 July each time.
        H().SetGameDate(CDate(1999, 7, 1));
        pDivision->GenerateLeagueFixtures();
        ASSERT_TRUE(pDivision->CreateDivisionHistory());
        const int nGames = pDivision->m_nGamesPerClub;
        // Ten clubs have nine opponents each, so the four cases give 9, 27, 18 and 36 games per
        // club.
        ASSERT_EQ(nGames, 9 * c.nMeetings);
        std::vector<CDate> dates;
        // Notes a date only when it differs from the one before, so it counts match days correctly
        // as long as the fixtures stand in date order; the assertion below would show it if they
        // did not.
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (dates.empty() || dates.back() != p->GetDate())
                dates.push_back(p->GetDate());
        ASSERT_EQ(static_cast<int>(dates.size()), nGames);
        // Posting comes before writing on each date, so the k-th write finds the k-th game already
        // in the clubs' rows.
        for (const CDate& date : dates) {
            H().SetGameDate(date);
            pDivision->PostLeagueResults(date, nullptr);
            H().SetGameDate(CDate(date.GetValue(), 1));
            ASSERT_TRUE(pDivision->WriteDivisionHistory());
        }
        ASSERT_TRUE(pDivision->FlushHistoryFiles());
        const std::string file = ReadFile(pDivision->GetHistoryFileName());
        ASSERT_EQ(static_cast<int64_t>(file.size()), pDivision->GetHistoryFileBytes());
        // Ten clubs, one row of 24 bytes per game: 36 games make 8640 bytes. A larger file would
        // mean that rows had been written past the block.
        ASSERT_EQ(file.size(), static_cast<size_t>(10 * nGames * 24));
        int nClub = 0;
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
            for (int k = 0; k < nGames; ++k) {
                // Each club has nGames rows in a run, clubs in identifier order. With 18 games,
                // club 2 and game 3, both from zero, start at (36 + 3) x 24 = 936.
                const size_t at = static_cast<size_t>((nGames * nClub + k) * 24);
                EXPECT_NE(Get(file, at, 4), 0u) << "club " << pClub->m_wClubId << " match day " << k + 1;
                // The bytes at 8 and 9 together must give the games played so far, so a row left
                // over from another match day or another club's run shows at once.
                EXPECT_EQ(Get(file, at + 8, 1) + Get(file, at + 9, 1), static_cast<uint32_t>(k + 1));
            }
            // Checks the club's last row, where the points have to be those the club holds at the
            // end of the season.
            EXPECT_EQ(Get(file, static_cast<size_t>((nGames * nClub + nGames - 1) * 24) + 20, 1), pClub->m_byPoints);
            ++nClub;
        }
    }
}

}  // namespace
