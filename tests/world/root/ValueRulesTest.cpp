// Money stepping, the attendance curve and the other small rules of the root.
#include "world/root/CDatabaseHandler.h"
#include "world/grounds/CStadiumTables.h"
#include "world/grounds/StadiumTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ValueRulesTest, RoundMoneyValueSteps)
{
    // Amounts go down to a step that grows with their size: 9999 becomes 9500, 99999 becomes 99000
    // and 999999 becomes 990000. From a million on, the cases fit steps of 250000, so 1249999
    // still gives 1000000. Zero and negative amounts come out as the floor of 500.
    const struct {
        int32_t nAmount;
        int32_t nExpected;
    } cases[] = {
        {-2000, 500},   {0, 500},         {499, 500},         {500, 500},         {999, 500},
        {1001, 1000},   {9999, 9500},     {10000, 10000},     {10999, 10000},     {99999, 99000},
        {100000, 100000}, {999999, 990000}, {1000000, 1000000}, {1249999, 1000000}, {1250000, 1250000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDatabaseHandler::RoundMoneyValue(c.nAmount), c.nExpected) << c.nAmount;
}

TEST(ValueRulesTest, AttendanceCurveRisesFromAboutFiveThousandToFiftyThousand)
{
    // The table has to be filled before an entry is read. The three pinned values fit a geometric
    // curve that grows fivefold over the 70 entries from 29 to 99: 10000 / 5^(29/70) is about
    // 5134, the value at entry 0.
    CStadiumTables::BuildAttendanceCurve();
    EXPECT_FLOAT_EQ(CStadiumTables::GetAttendanceCurveEntry(99), 50000.0f);
    EXPECT_NEAR(CStadiumTables::GetAttendanceCurveEntry(29), 10000.0f, 1.0f);
    EXPECT_NEAR(CStadiumTables::GetAttendanceCurveEntry(0), 5134.0f, 2.0f);
    // The comparison is strict, so two equal neighbours would fail as well as a drop.
    for (int i = 1; i < ATTENDANCE_CURVE_ENTRIES; ++i)
        EXPECT_LT(CStadiumTables::GetAttendanceCurveEntry(i - 1), CStadiumTables::GetAttendanceCurveEntry(i));
    // Out-of-range indexes are clamped to the ends.
    EXPECT_EQ(CStadiumTables::GetAttendanceCurveEntry(-5), CStadiumTables::GetAttendanceCurveEntry(0));
    EXPECT_EQ(CStadiumTables::GetAttendanceCurveEntry(140), CStadiumTables::GetAttendanceCurveEntry(99));
}

TEST(ValueRulesTest, PercentageInRangeBothWaysAndWithoutARange)
{
    // The second argument is the end worth 100 percent and the third the end worth 0, so the range
    // may run either way. For 100 between 90 and 110 the result is (110 - 100) / (110 - 90), or 50
    // percent; values beyond an end are clamped to it.
    EXPECT_FLOAT_EQ(CDatabaseHandler::GetPercentageInRange(90, 90, 110), 100.0f);
    EXPECT_FLOAT_EQ(CDatabaseHandler::GetPercentageInRange(100, 90, 110), 50.0f);
    EXPECT_FLOAT_EQ(CDatabaseHandler::GetPercentageInRange(200, 90, 110), 0.0f);
    EXPECT_FLOAT_EQ(CDatabaseHandler::GetPercentageInRange(10, 90, 110), 100.0f);
    EXPECT_FLOAT_EQ(CDatabaseHandler::GetPercentageInRange(25, 50, 0), 50.0f);
    EXPECT_FLOAT_EQ(CDatabaseHandler::GetPercentageInRange(-3, 50, 0), 0.0f);
    // With both ends equal the span is zero and the division has no meaning; the expected answer
    // is 100.
    EXPECT_FLOAT_EQ(CDatabaseHandler::GetPercentageInRange(70, 70, 70), 100.0f);
}

TEST(ValueRulesTest, MergeClubRecordsKeepsTheBestOfEach)
{
    // The data fields are 1 on the target's side and 2 on the other's, so after the merge they
    // tell which record won.
    CLUBRECORDENTRY target[CLUB_RECORD_ENTRIES] = {};
    CLUBRECORDENTRY other[CLUB_RECORD_ENTRIES] = {};
    target[0] = {1, 1, 10};
    other[0] = {2, 2, 12};  // higher: taken
    target[1] = {1, 1, 10};
    other[1] = {2, 2, 8};  // lower: kept
    target[CLUB_RECORD_YOUNGEST] = {1, 1, 30};
    other[CLUB_RECORD_YOUNGEST] = {2, 2, 20};  // the youngest keeps the lowest
    target[CLUB_RECORD_OLDEST] = {1, 1, 30};
    other[CLUB_RECORD_OLDEST] = {2, 2, 20};  // the oldest the highest
    target[11] = {1, 1, 0};
    other[11] = {0, 0, 0};
    CDatabaseHandler::MergeClubRecords(target, other);
    EXPECT_EQ(target[0].nData1, 2);
    EXPECT_EQ(target[1].nData1, 1);
    EXPECT_EQ(target[CLUB_RECORD_YOUNGEST].nMeasure, 20);
    EXPECT_EQ(target[CLUB_RECORD_OLDEST].nMeasure, 30);

    // An empty youngest record never wipes a real one; an empty target takes any.
    other[CLUB_RECORD_YOUNGEST] = {0, 0, 0};
    CDatabaseHandler::MergeClubRecords(target, other);
    EXPECT_EQ(target[CLUB_RECORD_YOUNGEST].nMeasure, 20);
    // A plain minimum would keep the 0 here, as it is below 40. A measure of 0 has to count as no
    // record on either side of the merge.
    target[CLUB_RECORD_YOUNGEST] = {0, 0, 0};
    other[CLUB_RECORD_YOUNGEST] = {5, 5, 40};
    CDatabaseHandler::MergeClubRecords(target, other);
    EXPECT_EQ(target[CLUB_RECORD_YOUNGEST].nMeasure, 40);
}

TEST(ValueRulesTest, StandRectanglesTouchThePitchAndGrowAway)
{
    for (int nPosition = 0; nPosition < 8; ++nPosition) {
        int nCellX = 0, nCellY = 0;
        ASSERT_TRUE(CStadiumTables::GetStadiumPositionCell(nPosition, nCellX, nCellY));
        for (int nSize = 0; nSize <= 5; ++nSize) {
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(CStadiumTables::GetStadiumComponentGridRect(nSize, nPosition, x, y, w, h));
            // The start cell lies inside the rectangle, the pitch outside it.
            EXPECT_TRUE(nCellX >= x && nCellX < x + w && nCellY >= y && nCellY < y + h) << nPosition << "/" << nSize;
            // The pitch covers columns 26 to 36 and rows 18 to 25. The ends are exclusive, so a
            // rectangle with x + w equal to 26 borders the pitch without overlapping it.
            const bool bOverlapsPitch = x < 26 + 11 && x + w > 26 && y < 18 + 8 && y + h > 18;
            EXPECT_FALSE(bOverlapsPitch);
            // The deepest stand still stays inside the road ring round the pitch.
            EXPECT_GE(x, 20);
            EXPECT_GE(y, 12);
            EXPECT_LE(x + w, 43);
            EXPECT_LE(y + h, 32);
        }
    }
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(CStadiumTables::GetStadiumComponentScreenRect(2, 0, x, y, w, h));
    EXPECT_EQ(x, 268);
    EXPECT_EQ(y, 180);
    EXPECT_EQ(w, 110);
    EXPECT_EQ(h, 30);
    // Positions run from 0 to 7 and sizes from 0 to 5; the first value past either end, or a
    // negative position, is answered with false.
    EXPECT_FALSE(CStadiumTables::GetStadiumComponentGridRect(0, 8, x, y, w, h));
    EXPECT_FALSE(CStadiumTables::GetStadiumComponentGridRect(6, 0, x, y, w, h));
    EXPECT_FALSE(CStadiumTables::GetStadiumPositionCell(-1, x, y));
}

TEST(ValueRulesTest, FacilityComponentTable)
{
    const FACILITYCOMPONENTTABLERECORD* pRow = CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(6, 1);
    // An assertion rather than an expectation, because the next lines dereference the row. A type
    // and size without a row give null, as 10 and 0 do below.
    ASSERT_NE(pRow, nullptr);
    EXPECT_STREQ(pRow->pszBitmap, "TO2.BMP");
    EXPECT_EQ(pRow->byFootprint, 8);
    EXPECT_EQ(CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(10, 0), nullptr);
}

TEST(ValueRulesTest, CupNumbersAndMoneyTiers)
{
    // A cup number is the type times 20 plus the country: 2 * 20 + 5 = 45, which division and
    // remainder by 20 take apart again.
    EXPECT_EQ(CDatabaseHandler::MakeCupNumber(2, 5), 45);
    EXPECT_EQ(CDatabaseHandler::GetCupTypeFromCupNumber(45), 2);
    EXPECT_EQ(CDatabaseHandler::GetCountryFromCupNumber(45), 5);
    EXPECT_EQ(CDatabaseHandler::MakeCupNumber(3, 0), 60);
    // Country 20 must be refused, since 1 * 20 + 20 = 40 is also the number of type 2 with country
    // 0.
    EXPECT_EQ(CDatabaseHandler::MakeCupNumber(1, 20), CUP_NUMBER_NONE);
    EXPECT_EQ(CDatabaseHandler::MakeCupNumber(13, 0), CUP_NUMBER_NONE);

    const int32_t tiers[] = {25000, 50000, 75000, 100000, 162000, 162000};
    for (int nLevel = 0; nLevel < 6; ++nLevel)
        EXPECT_EQ(CDatabaseHandler::GetMoneyTier(nLevel), tiers[nLevel]);
    // Levels outside the table take the nearest end instead of failing.
    EXPECT_EQ(CDatabaseHandler::GetMoneyTier(9), 162000);
    EXPECT_EQ(CDatabaseHandler::GetMoneyTier(-1), 25000);
}

}  // namespace
