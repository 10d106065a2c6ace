// File forms of the fixtures and the small records: each record written and
// read back gives the same bytes, and a short or damaged record is refused.
#include <gtest/gtest.h>

#include "../root/RecordBytes.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CHistoryEntries.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/humans/CShortlistEntry.h"
#include "world/root/MatchRecords.h"

namespace {

// Saves, loads into a fresh record, saves again: the file size and both byte
// images must agree; every cut of the image must be refused.
template <class T, class Loader>
void CheckFileForm(const T& record, size_t nFileSize, Loader load)
{
    // The type needs a default constructor, Save and a Load that fits the loader. The ASSERT lines
    // here leave only this helper, so after a failure the calling test carries on with its next
    // statement.
    const std::vector<uint8_t> bytes = SaveBytes(record);
    ASSERT_EQ(bytes.size(), nFileSize);
    T copy;
    ASSERT_TRUE(LoadBytes(copy, bytes, load));
    // Comparing images catches a load that drops or mixes up fields, but not a field that Save and
    // Load both put in the same wrong place. The tests check chosen byte offsets as well to cover
    // that.
    EXPECT_EQ(SaveBytes(copy), bytes);
    // Starts at 0, so empty input must fail too, and stops one byte short of the full image, which
    // is the only length that may load. Each cut gets its own record, so no state carries over
    // from an earlier try.
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        T cut;
        EXPECT_FALSE(LoadBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + nCut), load))
            << "cut at " << nCut;
    }
}

// A generic lambda, so one loader serves every record whose Load takes just the reader.
auto LoadPlain = [](auto& record, CBinaryReader& reader) { return record.Load(reader); };

CCupFixturesDatabase MakeCupFixture(CUP_NUMBER byCup)
{
    CCupFixturesDatabase fixture;
    // The club pair holds club 34 in the high half and club 12 in the low half: 34 * 65536 + 12 =
    // 2228236. It has to agree with the two club arguments before it.
    fixture.Set(1, CDate(2024, 11, 16), 12, 34, 901, 902, (34u << 16) + 12u, byCup, 7);
    fixture.SetReferee(0x00050003);
    fixture.SetLeg(1);
    return fixture;
}

} // namespace

TEST(SmallRecords, DivisionFixtureFileForm)
{
    CDivisionFixturesDatabase fixture(77, CDate(2024, 8, 17), 3, 9, 0x00010002, 4, 5);
    CheckFileForm(fixture, CDivisionFixturesDatabase::FILE_SIZE, LoadPlain);
    // Unplayed goals stay 255 on file; the reserved bytes are zero.
    const std::vector<uint8_t> bytes = SaveBytes(fixture);
    EXPECT_EQ(bytes[22], 255);
    EXPECT_EQ(bytes[23], 255);
    EXPECT_EQ(bytes[24], 4);
    EXPECT_EQ(bytes[26], 0);
    EXPECT_EQ(bytes[27], 0);

    // The second pass covers a played fixture, so real goals and a full 32-bit result value go
    // through the same size, round-trip and cut checks as the unplayed form.
    fixture.SetGoals(2, 1);
    fixture.SetResultValue(0x12345678);
    CheckFileForm(fixture, CDivisionFixturesDatabase::FILE_SIZE, LoadPlain);
    CDivisionFixturesDatabase copy;
    ASSERT_TRUE(LoadBytes(copy, SaveBytes(fixture), LoadPlain));
    EXPECT_EQ(copy.GetHomeGoals(), 2);
    EXPECT_EQ(copy.GetResultValue(), 0x12345678u);
    // The constructor was given 0x00010002 and the ID is its low 16 bits, hence 2.
    EXPECT_EQ(copy.GetRefereeID(), 2);
    EXPECT_TRUE(copy.IsClubInvolved(9));
    // Club 0 stands for no club, so it must not count as involved.
    EXPECT_FALSE(copy.IsClubInvolved(0));
}

TEST(SmallRecords, CupFixtureFileForm)
{
    CheckFileForm(MakeCupFixture(23), CCupFixturesDatabase::FILE_SIZE, LoadPlain);
    const std::vector<uint8_t> bytes = SaveBytes(MakeCupFixture(23));
    EXPECT_EQ(bytes[29], 23);  // cup byte
    EXPECT_EQ(bytes[31], 0);   // reserved

    // A friendly (no cup) loads with no cup and unplayed goals.
    CCupFixturesDatabase friendly;
    ASSERT_TRUE(LoadBytes(friendly, SaveBytes(MakeCupFixture(CUP_NUMBER_NONE)), LoadPlain));
    EXPECT_TRUE(friendly.IsFriendly());
    EXPECT_EQ(friendly.GetCup(), nullptr);
    EXPECT_EQ(friendly.GetOtherLeg(), nullptr);
    EXPECT_FALSE(friendly.IsPlayed());
    EXPECT_EQ(friendly.GetClubPair(), (34u << 16) + 12u);
}

TEST(SmallRecords, DamagedFixturesAreRefused)
{
    struct Case {
        const char* pszWhat;
        size_t nOffset;
        uint32_t dwValue;
    };
    // Cup fixtures: cup numbers of kinds no owner holds, no club, a bad date.
    const Case cupCases[] = {
        {"cup kind 2", 29, 47},    {"cup kind 4", 29, 80},      {"cup kind 12", 29, 254},
        {"no home club", 20, 0},   {"date 31 April", 0, CDate::Pack(2024, 4, 31)},
    };
    // Each case starts from a valid image with cup 3, which the loop further down shows to load,
    // so a refusal can only come from the patched field. The labels agree with whole division by
    // 20: 47 gives 2, 80 gives 4 and 254 gives 12, while the accepted numbers give only 0, 1, 3
    // and 5.
    for (const Case& c : cupCases) {
        std::vector<uint8_t> bytes = SaveBytes(MakeCupFixture(3));
        // The patch must match the field's width: one byte for the cup, two for the club, four for
        // the date. A 32-bit write at offset 29 would also change the bytes after the cup and blur
        // what was refused.
        if (c.nOffset == 29)
            bytes[29] = static_cast<uint8_t>(c.dwValue);
        else if (c.nOffset == 20)
            bytes[20] = bytes[21] = 0;
        else
            PutU32(bytes, c.nOffset, c.dwValue);
        CCupFixturesDatabase fixture;
        EXPECT_FALSE(LoadBytes(fixture, bytes, LoadPlain)) << c.pszWhat;
    }
    // Every kind that owners hold loads, European (country 0) and domestic.
    for (uint8_t byCup : {0, 3, 20, 23, 60, 65, 100, 119}) {
        CCupFixturesDatabase fixture;
        EXPECT_TRUE(LoadBytes(fixture, SaveBytes(MakeCupFixture(byCup)), LoadPlain)) << int(byCup);
    }

    std::vector<uint8_t> league = SaveBytes(CDivisionFixturesDatabase(1, CDate(2024, 8, 17), 3, 9, 1, 1, 5));
    // The club ID takes two bytes, so both are cleared to make it 0.
    league[18] = league[19] = 0;  // away club
    CDivisionFixturesDatabase fixture;
    EXPECT_FALSE(LoadBytes(fixture, league, LoadPlain));
}

TEST(SmallRecords, BuyOfferFileForm)
{
    CBuyOfferDatabase offer;
    // A new offer: countdown 0, flags 0, contract from 1970 to 1972.
    EXPECT_EQ(offer.GetCountdown(), 0);
    EXPECT_EQ(offer.GetFlags(), 0);
    EXPECT_EQ(offer.GetContractWord(CBuyOfferDatabase::CONTRACT_START), CDate(1970, 1, 1).GetValue());
    EXPECT_EQ(offer.GetContractWord(CBuyOfferDatabase::CONTRACT_END), CDate(1972, 1, 1).GetValue());

    // The terms get 1000, 2000, 3000 and so on. As no two are equal, a load that swaps terms
    // changes the second image.
    for (int i = 0; i < CBuyOfferDatabase::TERMS; ++i)
        offer.SetTerm(i, 1000u * static_cast<uint32_t>(i + 1));
    offer.SetOfferID(41);
    offer.SetPlayerID(1234);
    offer.SetBiddingClubID(17);
    offer.SetSecondParty(3);
    offer.SetDaysWaited(9);
    offer.SetFlags(0x23);
    offer.SetByte(2, 8);
    offer.SetCountdown(CBuyOfferDatabase::COUNTDOWN_AWAITING_ANSWER);
    // Set before saving so that a stored flag would come back as true and fail the check on the
    // copy below.
    offer.SetFinished(true);
    CheckFileForm(offer, CBuyOfferDatabase::FILE_SIZE, LoadPlain);

    CBuyOfferDatabase copy;
    ASSERT_TRUE(LoadBytes(copy, SaveBytes(offer), LoadPlain));
    EXPECT_EQ(copy.GetCountdown(), CBuyOfferDatabase::COUNTDOWN_AWAITING_ANSWER);
    EXPECT_EQ(copy.GetFlags(), 0x23);
    EXPECT_FALSE(copy.IsFinished());  // not stored: starts clear after a load
    const std::vector<uint8_t> bytes = SaveBytes(offer);
    // Numbers are stored low byte first: 1234 is 0x04D2, so 0xD2 comes first.
    EXPECT_EQ(bytes[104], 0xD2);  // player 1234 at offset 104
    EXPECT_EQ(bytes[131], 127);

    std::vector<uint8_t> noPlayer = bytes;
    // Clears all four bytes of the player ID; an offer without a player must not load.
    PutU32(noPlayer, 104, 0);
    EXPECT_FALSE(LoadBytes(copy, noPlayer, LoadPlain));
}

TEST(SmallRecords, OtherSmallRecordsFileForms)
{
    CLoanOfferDatabase loan;
    loan.SetOfferID(5);
    loan.SetPlayerID(77);
    loan.SetClubID(12);
    loan.SetKind(2);
    loan.SetWord(2, 99);
    loan.SetHalf(1, 7);
    loan.SetByte(2, 4);
    CheckFileForm(loan, CLoanOfferDatabase::FILE_SIZE, LoadPlain);
    const std::vector<uint8_t> loanBytes = SaveBytes(loan);
    EXPECT_EQ(loanBytes[22], 12);  // club
    EXPECT_EQ(loanBytes[28], 2);   // kind
    // With 0 here and 4 in the next byte, the value given to SetByte(2, 4) is shown to lie at
    // offset 32 and not one byte early.
    EXPECT_EQ(loanBytes[31], 0);
    EXPECT_EQ(loanBytes[32], 4);

    CheckFileForm(CListMarketEntry(250000, 88, 3, 1), CListMarketEntry::FILE_SIZE, LoadPlain);
    CheckFileForm(CLoanMarketEntry(88, 6), CLoanMarketEntry::FILE_SIZE, LoadPlain);

    CShortlistEntry shortlist(321);
    shortlist.Set(321, CDate(2025, 2, 3), 1);
    CheckFileForm(shortlist, CShortlistEntry::FILE_SIZE, LoadPlain);

    CTransferHistoryEntry transfer;
    TRANSFERHISTORYVALUES values;
    values.dwValue0 = 500000;
    values.dwValue1 = 44;
    values.wValue0 = 3;
    values.wValue1 = 8;
    values.date = CDate(2024, 7, 30);
    values.byValue = 2;
    transfer.Set(values);
    CheckFileForm(transfer, CTransferHistoryEntry::FILE_SIZE, LoadPlain);

    CLoanHistoryEntry loanHistory;
    LOANHISTORYVALUES loanValues;
    loanValues.dwValue = 61;
    // Elements past the start of each array are set, so a load that shifts or shortens an array
    // shows up in the second image.
    loanValues.awValues[3] = 9;
    loanValues.abyValues[1] = 5;
    loanHistory.Set(loanValues);
    CheckFileForm(loanHistory, CLoanHistoryEntry::FILE_SIZE, LoadPlain);
}

TEST(SmallRecords, MarketEntryIgnoresReservedBytes)
{
    std::vector<uint8_t> bytes = SaveBytes(CListMarketEntry(1000, 5, 2, 1));
    // A stray value in a reserved byte is no damage: the entry still loads, and saving it again
    // writes 0 there. Such an image therefore does not come back byte for byte.
    bytes[11] = 0xEE;
    CListMarketEntry entry;
    ASSERT_TRUE(LoadBytes(entry, bytes, LoadPlain));
    EXPECT_EQ(entry.GetPlayerID(), 5u);
    EXPECT_EQ(SaveBytes(entry)[11], 0);
}

// A match record's header: where each side's figures, the possession, the
// weather and the result lie, and what reading it back works out.
TEST(MatchHeader, KeepsTheSidesFiguresAndTheDaysFactsInTheirPlaces)
{
    MATCHHISTORYHEADER header;
    header.dwMatchID = 77;
    header.byHomeGoals = 3;
    header.byAwayGoals = 1;
    // Starts at 1 because the first byte of each side's block on file holds the goals, set
    // separately above. Home figures become 11 to 19 and away figures 1 to 9, so swapped sides
    // would show. Figure i lies at offset 22 + i for home and 32 + i for away.
    for (int i = 1; i < MATCHSTAT_BYTES; ++i) {
        header.abySideStatistics[0][i] = static_cast<uint8_t>(10 + i);
        header.abySideStatistics[1][i] = static_cast<uint8_t>(i);
    }
    header.byHomeEvents = 4;
    header.byAwayEvents = 2;
    header.byWeather = 0x6D;
    header.byPitchCondition = 81;
    header.byOptionalParts = MATCHFLAG_GOLDEN_GOAL_RULE;
    header.Result.byHomePossession = 57;
    header.Result.byWinnerPercentage = 62;
    header.Result.byResult = MATCHRESULT_AWAY_SHOOT_OUT;
    header.Result.abyShootOutGoals[0] = 4;
    header.Result.abyShootOutGoals[1] = 5;
    uint8_t aby[MATCH_HEADER_BYTES] = {};
    // Store returns the position just past its last byte, which must be the end of the header.
    ASSERT_EQ(header.Store(aby), aby + MATCH_HEADER_BYTES);
    // offset: value
    const std::pair<int, int> expected[] = {{4, 77},  {22, 3},  {23, 11}, {31, 19}, {32, 1},  {33, 1},
                                            {41, 9},  {42, 57}, {43, 4},  {44, 2},  {45, 62}, {46, 0x6D},
                                            {47, 81}, {48, MATCHFLAG_GOLDEN_GOAL_RULE}, {49, MATCHRESULT_AWAY_SHOOT_OUT},
                                            {50, 4},  {51, 5}};
    for (const auto& [nOffset, nValue] : expected)
        EXPECT_EQ(aby[nOffset], nValue) << "offset " << nOffset;
    // 22 fixed entries plus 4 home and 2 away events make 28 entries of 8 bytes, 224 in all.
    EXPECT_EQ(header.GetBodyBytes(), 8u * (22 + 4 + 2)) << "the golden-goal flag announces no part";

    CBinaryReader reader(aby, sizeof aby);
    MATCHHISTORYHEADER back;
    ASSERT_TRUE(back.Read(reader));
    uint8_t abyBack[MATCH_HEADER_BYTES] = {};
    back.Store(abyBack);
    EXPECT_TRUE(std::equal(std::begin(aby), std::end(aby), std::begin(abyBack)));
    EXPECT_EQ(back.byHomeGoals, 3);
    EXPECT_EQ(back.byAwayGoals, 1);
    // Bookings 16 + 6, sendings-off 17 + 7, fouls (free kicks 14 + 4 less
    // offsides 13 + 3), penalties 18 + 8.
    const uint8_t* r = back.Result.abyRefereeStatistics;
    // The order is bookings, sendings-off, fouls, penalties. Fouls are the difference of two sums
    // over both sides: 18 free kicks less 16 offsides leaves 2. The test never fills these figures
    // itself; they come from reading the header back.
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{22, 24, 2, 26}));
}
