// The season's history files read back, the monthly awards and the
// season-end prize money.
#include "SeasonTurnSupport.h"

#include "world/people/CHistoryEntries.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"

namespace seasonturn_test {
namespace {

class SeasonFiles : public SmallCountry {
protected:
    // Sees only what has reached the disk. The tests call FlushHistoryFiles before measuring the
    // .chs and .dhs files, while the schedule, transfer and cup archives are measured straight
    // after their write.
    static int64_t Size(const std::string& name) { return plat::fileSize(name); }
};

// WriteScheduleHistory takes the season number and how many seasons to keep. Five seasons of two
// fixtures at 28 bytes make 280 bytes, and a sixth must leave that size unchanged by dropping the
// oldest 56.
TEST_F(SeasonFiles, ScheduleArchiveKeepsTheGameLengthInSeasons)
{
    CDivisionDatabase* pDivision = Division(1);
    pDivision->m_lstFixtures.AddTail(new CDivisionFixturesDatabase(41, CDate(2001, 8, 11), 7, 8, 0, 0, 0));
    pDivision->m_lstFixtures.AddTail(new CDivisionFixturesDatabase(42, CDate(2001, 8, 18), 8, 7, 0, 0, 0));
    // Four different places, so that the summary bytes checked at the end show which place is
    // stored where.
    Club(7)->m_byLeaguePosition = 3;
    Club(7)->m_byBestPosition = 1;
    Club(7)->m_byWorstPosition = 6;
    Club(7)->m_byPreviousPosition = 2;
    for (int nSeason = 1; nSeason <= 5; ++nSeason)
        ASSERT_TRUE(pDivision->WriteScheduleHistory(nSeason, 5));
    EXPECT_EQ(Size("TempDivision22.shs"), 5 * 2 * 28);

    // The sixth season pushes out the first; what is left reads back.
    static_cast<CDivisionFixturesDatabase*>(pDivision->m_lstFixtures.GetHead()->pData)->SetGoals(3, 1);
    ASSERT_TRUE(pDivision->WriteScheduleHistory(6, 5));
    EXPECT_EQ(Size("TempDivision22.shs"), 5 * 2 * 28);
    FILE* pFile = plat::openFile("TempDivision22.shs", "rb");
    ASSERT_NE(pFile, nullptr);
    CBinaryReader reader(pFile);
    // Two records for each of the five seasons kept, oldest first: elements 0 and 1 belong to
    // season 2, and element 8 is the first fixture of season 6, the only season archived after the
    // goals were set.
    std::vector<CDivisionFixturesDatabase> fixtures(10);
    for (CDivisionFixturesDatabase& fixture : fixtures)
        EXPECT_TRUE(fixture.Load(reader));
    std::fclose(pFile);
    EXPECT_EQ(fixtures[0].GetFixtureID(), 41u);
    EXPECT_EQ(fixtures[1].GetHomeClubID(), 8);
    EXPECT_FALSE(fixtures[0].IsPlayed());
    EXPECT_EQ(fixtures[8].GetHomeGoals(), 3);

    // Beside it, one 364-byte summary per club and season, in table order.
    EXPECT_EQ(Size("TempClubDivision22.shs"), 5 * 6 * 364);
    std::vector<uint8_t> summaries;
    ASSERT_TRUE(plat::readWholeFile("TempClubDivision22.shs", summaries));
    // The club identifier is stored low byte first at offset 344 of a summary. Adding one summary
    // length of 364 reaches the same field of the next club in the table, club 8.
    EXPECT_EQ(summaries[344] | (summaries[345] << 8), 7);
    EXPECT_EQ(summaries[354], Club(7)->m_byPoints);
    // Final, best, worst and previous place.
    EXPECT_EQ(std::vector<uint8_t>(summaries.begin() + 355, summaries.begin() + 359), (std::vector<uint8_t>{3, 1, 6, 2}));
    EXPECT_EQ(summaries[360], 22);
    EXPECT_EQ(summaries[364 + 344], 8);
}

TEST_F(SeasonFiles, AFinishedSeasonsFixturesReadBackByTheirDates)
{
    CDivisionDatabase* pDivision = Division(1);
    auto* pFirst = new CDivisionFixturesDatabase(41, CDate(2001, 8, 11), 7, 8, 0, 0, 0);
    auto* pSecond = new CDivisionFixturesDatabase(42, CDate(2002, 5, 18), 8, 7, 0, 0, 0);
    pDivision->m_lstFixtures.AddTail(pFirst);
    pDivision->m_lstFixtures.AddTail(pSecond);
    ASSERT_TRUE(pDivision->WriteScheduleHistory(1, 5));
    // The same two objects serve as the second season. Season 1 is already in the file, so new
    // dates and goals here must not alter what is read back for it.
    pFirst->SetDate(CDate(2002, 8, 10));
    pSecond->SetDate(CDate(2003, 5, 17));
    pFirst->SetGoals(2, 2);
    ASSERT_TRUE(pDivision->WriteScheduleHistory(2, 5));

    // Records are picked by date and not by season number, so a window from July to July holds one
    // season: 11 August 2001 and 18 May 2002 fall in this one, the two later fixtures in the next.
    const std::vector<CDivisionFixturesDatabase> first =
        pDivision->ReadScheduleHistory(CDate(2001, 7, 1), CDate(2002, 7, 1));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].GetFixtureID(), 41u);
    EXPECT_FALSE(first[0].IsPlayed());
    const std::vector<CDivisionFixturesDatabase> second =
        pDivision->ReadScheduleHistory(CDate(2002, 7, 1), CDate(2003, 7, 1));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].GetHomeGoals(), 2);
    EXPECT_TRUE(pDivision->ReadScheduleHistory(CDate(2003, 7, 1), CDate(2004, 7, 1)).empty());

    // A file cut inside a record keeps the whole records before the cut.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::readWholeFile("TempDivision22.shs", bytes));
    // Leaves 94 bytes: both fixtures of season 1, the first of season 2 and 10 bytes of the fourth
    // record. Reading season 2 therefore gives one fixture instead of two.
    bytes.resize(3 * 28 + 10);
    FILE* pFile = plat::openFile("TempDivision22.shs", "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), pFile);
    std::fclose(pFile);
    EXPECT_EQ(pDivision->ReadScheduleHistory(CDate(2002, 7, 1), CDate(2003, 7, 1)).size(), 1u);
}

TEST_F(SeasonFiles, TransfersAndLoansAreArchivedInCountedBlocks)
{
    CDivisionDatabase* pDivision = Division(0);
    // Appends to the lists directly, so the two counters have to be set by hand to match: two
    // transfers, of which only the first carries the value, and one loan.
    auto addSeason = [pDivision](uint32_t dwValue) {
        auto* pTransfer = new CTransferHistoryEntry;
        TRANSFERHISTORYVALUES values;
        values.dwValue0 = dwValue;
        pTransfer->Set(values);
        pDivision->m_lstSeasonTransfers.AddTail(pTransfer);
        pDivision->m_lstSeasonTransfers.AddTail(new CTransferHistoryEntry);
        pDivision->m_lstSeasonLoans.AddTail(new CLoanHistoryEntry);
        pDivision->m_nTransferCount = 2;
        pDivision->m_nLoanCount = 1;
    };
    addSeason(1000);
    ASSERT_TRUE(pDivision->ArchiveTransfers(1, 2));
    EXPECT_TRUE(pDivision->m_lstSeasonTransfers.IsEmpty());
    EXPECT_TRUE(pDivision->m_lstSeasonLoans.IsEmpty());
    EXPECT_EQ(pDivision->m_nTransferCount, 0);
    // Nothing was added since the last call, yet the season still gets a block, made of just its
    // 4-byte count of 0. The transfer file is then 4 + 2 x 20 + 4 = 48 bytes long, and the loan
    // file 24.
    pDivision->ArchiveTransfers(2, 2);
    EXPECT_EQ(Size("temp21.ths"), (4 + 2 * 20) + 4);
    EXPECT_EQ(Size("temp21.lhs"), (4 + 16) + 4);

    // The third season drops the first: the empty block comes first now.
    addSeason(2000);
    pDivision->ArchiveTransfers(3, 2);
    FILE* pFile = plat::openFile("temp21.ths", "rb");
    ASSERT_NE(pFile, nullptr);
    CBinaryReader reader(pFile);
    // Both start at values other than those expected, so a read that fails cannot pass for a count
    // of 0 or 2.
    uint32_t dwFirst = 99, dwSecond = 0;
    reader.ReadU32(dwFirst);
    reader.ReadU32(dwSecond);
    CTransferHistoryEntry entry;
    EXPECT_TRUE(entry.Load(reader));
    std::fclose(pFile);
    EXPECT_EQ(dwFirst, 0u);
    EXPECT_EQ(dwSecond, 2u);
    EXPECT_EQ(entry.Get().dwValue0, 2000u);

    // A damaged archive is started again, never read past its end.
    FILE* pDamaged = plat::openFile("temp21.ths", "wb");
    // Read low byte first this is a count of 2,147,483,647 entries with no bytes behind it. The
    // archive must notice this and start afresh, leaving only the empty block of season 4.
    const uint8_t abyHuge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    std::fwrite(abyHuge, 1, sizeof(abyHuge), pDamaged);
    std::fclose(pDamaged);
    pDivision->ArchiveTransfers(4, 2);
    EXPECT_EQ(Size("temp21.ths"), 4);
    EXPECT_TRUE(Logged("temp21.ths is damaged"));
}

TEST_F(SeasonFiles, AnySeasonsTransfersAndLoansReadBack)
{
    CDivisionDatabase* pDivision = Division(0);
    // Each record carries the year as its value, so what is read back tells its own season. The
    // season dates are set before the records are added, and each year gets one transfer but two
    // loans.
    auto playSeason = [&](int nYear) {
        m_pCountry->SetSeasonDates(nYear);
        TRANSFERHISTORYVALUES transfer;
        transfer.dwValue0 = static_cast<uint32_t>(nYear);
        pDivision->AddTransferRecord(transfer);
        LOANHISTORYVALUES loan;
        loan.dwValue = static_cast<uint32_t>(nYear);
        pDivision->AddLoanRecord(loan);
        pDivision->AddLoanRecord(loan);
    };
    auto years = [](const auto& records) {
        std::vector<uint32_t> values;
        for (const auto& record : records) {
            // Transfer records have dwValue0 and loan records dwValue. The test on the type
            // selects the field, and the branch not taken is never compiled for that type, so one
            // lambda serves both.
            if constexpr (requires { record.dwValue0; })
                values.push_back(record.dwValue0);
            else
                values.push_back(record.dwValue);
        }
        return values;
    };
    // Three seasons played with two kept: 1999 is gone, 2000 and 2001 are
    // archived and 2002 runs.
    m_handler->SetGameSetting(0, 2);
    for (int nYear = 1999; nYear <= 2001; ++nYear) {
        playSeason(nYear);
        ASSERT_TRUE(pDivision->ArchiveTransfers(m_pCountry->GetSeasonIndex(), 2));
    }
    // This season is not archived, so its records must come from the running lists, while 2000 and
    // 2001 come from the file.
    playSeason(2002);
    using Values = std::vector<uint32_t>;
    EXPECT_EQ(years(pDivision->GetSeasonTransfers(2002)), Values{2002});
    EXPECT_EQ(years(pDivision->GetSeasonTransfers(2001)), Values{2001});
    EXPECT_EQ(years(pDivision->GetSeasonTransfers(2000)), Values{2000});
    EXPECT_TRUE(pDivision->GetSeasonTransfers(1999).empty());
    EXPECT_EQ(years(pDivision->GetSeasonLoans(2000)), (Values{2000, 2000}));
    EXPECT_TRUE(Division(1)->GetSeasonLoans(2000).empty()) << "a division without an archive";

    // A block cut short ends the reading; the whole blocks before it stay.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::readWholeFile("temp21.ths", bytes));
    // Each of the two blocks is 4 + 20 = 24 bytes, so 43 of 48 remain. The block of 2000 is whole,
    // and that of 2001 lacks its last 5 bytes and must yield nothing.
    bytes.resize(bytes.size() - 5);
    ASSERT_TRUE(plat::writeWholeFile("temp21.ths", bytes.data(), bytes.size()));
    EXPECT_EQ(years(pDivision->GetSeasonTransfers(2000)), Values{2000});
    EXPECT_TRUE(pDivision->GetSeasonTransfers(2001).empty());
    EXPECT_TRUE(Logged("temp21.ths is damaged"));
}

TEST_F(SeasonFiles, ClubRatingHistoryKeepsAYearOfWeeks)
{
    CDivisionDatabase* pDivision = Division(2);
    Club(13)->m_byReputation = 77;
    // One week more than is kept, so the file must stop at 52 weeks of six clubs with ten bytes
    // each, 3120 in all.
    for (int nWeek = 0; nWeek < 53; ++nWeek)
        ASSERT_TRUE(pDivision->WriteClubHistory());
    ASSERT_TRUE(pDivision->FlushHistoryFiles());
    EXPECT_EQ(Size("TempDivision23.chs"), 52 * 6 * 10);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::readWholeFile("TempDivision23.chs", bytes));
    EXPECT_EQ(bytes[1], 77);

    // Read back for one club: its own record of each week, the signed
    // ratings negative again.
    Club(13)->m_nFanConfidence = -12;
    Club(13)->m_byReputation = 78;
    ASSERT_TRUE(pDivision->WriteClubHistory());
    // Must include the week written just before, although no flush is asked for in between. That
    // was the 54th week, so the first two have dropped out and 52 remain.
    const std::vector<CLUBRATINGS> weeks = pDivision->ReadClubHistory(*Club(13));
    ASSERT_EQ(weeks.size(), 52u);
    EXPECT_EQ(weeks.front().anRating[1], 77);
    EXPECT_EQ(weeks.back().anRating[1], 78);
    // As a single byte -12 is 244, so the reader has to restore the sign for this rating.
    EXPECT_EQ(weeks.back().anRating[9], -12);
    EXPECT_EQ(weeks.back().anRating[9], CDivisionDatabase::GetClubRatings(*Club(13)).anRating[9]);
    EXPECT_TRUE(Division(1)->ReadClubHistory(*Club(13)).empty());
}

TEST_F(SeasonFiles, ClubRatingHistoryWrittenForYearsUnreadKeepsTheNewestYear)
{
    // Two years and more of weeks with no read or flush between them: what
    // is read and written then is the last 52 weeks, oldest first.
    CDivisionDatabase* pDivision = Division(2);
    constexpr int kWeeks = 110;
    for (int nWeek = 0; nWeek < kWeeks; ++nWeek) {
        // The reputation doubles as the week's number, from 0 to 109, which fits a byte and makes
        // every week recognisable.
        Club(13)->m_byReputation = static_cast<uint8_t>(nWeek);
        ASSERT_TRUE(pDivision->WriteClubHistory());
    }
    const std::vector<CLUBRATINGS> weeks = pDivision->ReadClubHistory(*Club(13));
    ASSERT_EQ(weeks.size(), 52u);
    // The newest 52 of 110 weeks are numbers 58 to 109, so element 0 holds 58 and element 51 holds
    // 109.
    for (size_t i = 0; i < weeks.size(); ++i)
        EXPECT_EQ(weeks[i].anRating[1], static_cast<int>(kWeeks - 52 + i)) << i;
    Club(13)->m_byReputation = 7;
    ASSERT_TRUE(pDivision->WriteClubHistory());
    ASSERT_TRUE(pDivision->FlushHistoryFiles());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::readWholeFile("TempDivision23.chs", bytes));
    ASSERT_EQ(bytes.size(), 52u * 6 * 10);
    // One more week moves the window on by one: the oldest is now number 59, and the week with
    // reputation 7 is the last record, at 51 x 60 bytes from the start.
    EXPECT_EQ(bytes[1], kWeeks - 51);
    EXPECT_EQ(bytes[51 * 6 * 10 + 1], 7);
}

TEST_F(SeasonFiles, CupArchiveAndNewSeasonFiles)
{
    ASSERT_TRUE(m_pCountry->WriteCupHistory(1, 5));
    ASSERT_TRUE(m_pCountry->WriteCupHistory(2, 5));
    EXPECT_EQ(Size("TempDomCup3.shs"), 8);

    // The new season: a clean table and an empty division history grid.
    Club(7)->m_HomeRow.byPlayed = 9;
    ASSERT_TRUE(Division(1)->StartDivisionSeason());
    EXPECT_EQ(Club(7)->m_HomeRow.byPlayed, 0);
    EXPECT_EQ(Club(7)->m_byPoints, 0);
    ASSERT_TRUE(Division(1)->FlushHistoryFiles());
    // Six clubs, ten columns and 24 bytes for each cell, 1440 bytes in all. Ten is also the number
    // of match days six clubs need to meet each other twice.
    EXPECT_EQ(Size("TempDivision22.dhs"), 6 * 10 * 24);
}

class Awards : public SmallCountry {
protected:
    // The manager's season value is what the quick match engine adds to
    // after each match; it is set here as play would leave it.
    CManagerDatabase* AddManager(ID_CLUB idClub, ID_MANAGER idManager, uint32_t dwValue)
    {
        // The links have to agree in three places: the manager's own club pointer, the handler's
        // identifier table and the club's m_wManagerId. With one missing, the manager could not be
        // followed from club to object and back.
        auto* pManager = new CManagerDatabase;
        pManager->m_idManager = idManager;
        pManager->m_dwSeasonValueA = dwValue;
        pManager->m_pClub = Club(idClub);
        m_handler->Identifiers().AddManagerToIDTable(idManager, pManager, MANAGERSTATE_EMPLOYED);
        Club(idClub)->m_wManagerId = idManager;
        return pManager;
    }
    CPlayerDatabase* AddPlayer(ID_CLUB idClub, ID_PLAYER idPlayer)
    {
        // The player reads itself from the stream inside its constructor, so the stream need not
        // outlive this function. The constructor is given the club, and AddPlayer then enters the
        // player with the club too.
        ByteStream stream(MakePlayerImage(idPlayer));
        auto* pPlayer = new CPlayerDatabase(stream.reader(), m_pCountry, Club(idClub)->m_pDivision, Club(idClub), false);
        Club(idClub)->AddPlayer(pPlayer, false);
        return pPlayer;
    }
};

TEST_F(Awards, ManagerOfTheMonthTiesGoToTheHigherClub)
{
    CDivisionDatabase* pDivision = Division(0);
    // Managers 32 and 33 tie on 50. The one at club 3 is added first, so the order of adding
    // cannot explain a win for 32, and manager 31 at club 1 shows that a high place without value
    // is not enough.
    AddManager(1, 31, 0);
    AddManager(3, 33, 50);
    AddManager(2, 32, 50);

    // Before the league season is under way nobody is chosen.
    pDivision->m_bySeasonStarted = 0;
    pDivision->ProcessAwards(0);
    EXPECT_EQ(pDivision->m_nManagerOfPeriod, 0);

    pDivision->m_bySeasonStarted = 1;
    pDivision->ProcessAwards(0);
    EXPECT_EQ(pDivision->m_nManagerOfPeriod, 32);
}

// Nothing in play fills the clubs' counters of the period's best player, so
// no player and no eleven of the period is chosen yet: the month only clears
// what an older world may hold.
TEST_F(Awards, NoPlayerOrElevenOfThePeriodIsChosenYet)
{
    CDivisionDatabase* pDivision = Division(0);
    AddPlayer(4, 904);
    // Makes sure the handler knows the player, so that the clearing below cannot be put down to an
    // unknown identifier.
    ASSERT_EQ(m_handler->GetPlayerFromID(904)->m_idPerson, 904u);
    pDivision->m_nPlayerOfPeriod = 904;
    pDivision->m_aEleven[0] = {Club(4)->m_wClubId, 904, 10};
    pDivision->m_bySeasonStarted = 1;
    pDivision->ProcessAwards(0);
    EXPECT_EQ(pDivision->m_nPlayerOfPeriod, 0);
    for (const DIVISIONPERIODENTRY& entry : pDivision->m_aEleven) {
        EXPECT_EQ(entry.idPlayer, 0);
        // The cleared mark is -32000 and not 0. Each entry is checked, though only the first was
        // filled beforehand.
        EXPECT_EQ(entry.nPoints, -32000);
    }
}

TEST_F(Awards, RaceStoriesTwoMonthsBeforeTheLeaguesEnd)
{
    struct Case {
        int nEndMonth;
        int nMonth;
        bool bDue;
    };
    // Due means exactly the end month less two: 5 gives March. The subtraction does not wrap round
    // the year, so an end in February is not due in December, nor one in January in November.
    for (const Case& c : {Case{5, 3, true}, Case{5, 4, false}, Case{2, 12, false}, Case{1, 11, false}}) {
        Division(1)->m_byEndMonth = static_cast<uint8_t>(c.nEndMonth);
        m_handler->SetGameDate(CDate(2002, c.nMonth, 1));
        EXPECT_EQ(Division(1)->IsStoryDue(320), c.bDue) << c.nEndMonth << "/" << c.nMonth;
    }
    EXPECT_TRUE(Division(1)->IsStoryDue(0));
    EXPECT_FALSE(Division(1)->IsStoryDue(7));

    // The loop left this division ending in January and the game date in November, so both are put
    // back before the country's own run over its divisions.
    Division(1)->m_byEndMonth = 5;
    m_handler->SetGameDate(CDate(2002, 3, 1));
    m_pCountry->ProcessAwards(0);
    // Division 1 has no promotion race; division 2 (number = division count
    // - 1) no relegation race story; division 3 has no league below.
    std::vector<std::pair<uint16_t, uint32_t>> stories;
    for (const CNewspaperStory* pStory : m_pCountry->GetNewspaperStories()->GetPendingStories().Items<CNewspaperStory>())
        if (pStory->GetParameter() == 320 || pStory->GetParameter() == 321)
            stories.push_back({pStory->GetParameter(), pStory->GetParameterSlot(5)});
    // Slot 5 holds the division's identifier, 21 to 23. The order is part of the check: the
    // stories wait in the order of the divisions.
    EXPECT_EQ(stories, (std::vector<std::pair<uint16_t, uint32_t>>{{321, 21}, {320, 22}, {320, 23}}));
}

TEST_F(Awards, PrizeMoneyFallsByOneUnitDownTheTopDivision)
{
    m_pCountry->SetLevel(65);  // tier 3: units of 100,000
    CManagerDatabase* pManager = AddManager(1, 31, 10);
    // One hundredth of the wage, 200, times the bonus of 15 gives the 3000 expected below.
    pManager->m_Contract.dwWage = 20000;
    pManager->m_Contract.abyBonus[2] = 15;
    m_pCountry->PayLeaguePrizeMoney();
    const int nGroup = CClubDatabase::FindFinanceCategory(55);
    // With six clubs the champion gets 7 units and each place below one less, so second place has
    // 6 and the last still has 2. Club 7 plays in the next division and gets nothing.
    EXPECT_EQ(Club(2)->m_anFinanceAccumulators[nGroup], 600000);
    EXPECT_EQ(Club(6)->m_anFinanceAccumulators[nGroup], 200000);
    EXPECT_EQ(Club(7)->m_anFinanceAccumulators[nGroup], 0);
    // The champion's manager takes his bonus: 200 x 15.
    const int nBonusGroup = CClubDatabase::FindFinanceCategory(69);
    // Prize money and bonus may be booked under the same group. If so, the champion's account
    // shows 700,000 less 3000, which is 697,000; otherwise this group holds the bonus alone.
    const int nExpected = nBonusGroup == nGroup ? 700000 - 3000 : -3000;
    EXPECT_EQ(Club(1)->m_anFinanceAccumulators[nBonusGroup], nExpected);
}

}  // namespace
}  // namespace seasonturn_test
