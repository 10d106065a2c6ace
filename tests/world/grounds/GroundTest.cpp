// Grounds with their components and building schedules: the file form, the
// refusal of damaged files, and the capacity, price and attendance rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../root/GameTree.h"
#include "../root/RecordBytes.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Random.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/grounds/CGroundBook.h"
#include "world/grounds/StadiumTables.h"

namespace {

// Builds a ground in memory, saves it to bytes, loads those bytes again or damages them, and
// checks what the loaded ground answers. BuildGround supplies one fixed ground, on which the
// sorting, file form, damage and completion tests lean, so a change to its identifiers, seats or
// values shifts expected figures in all of them. The other tests make single stands, items or
// schedules and compare prices, tiers, names and progress with small tables of cases. The last
// test needs the root handler with its tables loaded before the components ask for table figures.
// Refusals are checked twice over, by the returned value and by the captured log line.
auto LoadGround = [](CGroundDatabase& ground, CBinaryReader& reader) { return ground.Load(reader); };

// Value and upkeep follow from the identifier, so expected totals can be read off: stand 4 is
// worth 4000 and costs 400. The caller gets a bare pointer, which the tests either wrap in a
// unique_ptr or hand to a ground.
CComponentDatabase* MakeStand(uint32_t dwID, int nSubType, int nSide, int nSize, int nQuality, int nSeats,
                              int nRoof = 0, int nBoxes = 0)
{
    auto* p = new CComponentDatabase(COMPONENT_STAND, 9);
    p->SetID(dwID);
    p->SetSubType(static_cast<uint8_t>(nSubType));
    p->SetValue(1000 * dwID);
    p->SetMaintenanceCost(100 * dwID);
    // Zeroed first, so that the bytes not named below, the seats among them, have a known value in
    // the saved file.
    uint8_t data[COMPONENT_STAND_DATA] = {};
    data[STAND_QUALITY] = static_cast<uint8_t>(nQuality);
    data[STAND_SIDE] = static_cast<uint8_t>(nSide);
    data[STAND_SIZE] = static_cast<uint8_t>(nSize);
    data[STAND_ROOF] = static_cast<uint8_t>(nRoof);
    data[STAND_PARTS] = static_cast<uint8_t>(nBoxes);
    p->SetSpecificData(data);
    // Comes after SetSpecificData because the seats are part of the stand's data block; the other
    // way round the zero seats of the local block would replace them.
    p->SetStandSeats(nSeats);
    return p;
}

// Serves facilities and pitch items alike with one block of facility length, though a pitch item
// takes only 1 byte of it in the file against 4 for a facility. The value is 10 times the
// identifier, 50 for facility 5, and no maintenance cost is set.
CComponentDatabase* MakeItem(uint32_t dwID, int nMainType, int nSubType)
{
    auto* p = new CComponentDatabase(static_cast<uint8_t>(nMainType), 9);
    p->SetID(dwID);
    p->SetSubType(static_cast<uint8_t>(nSubType));
    p->SetValue(10 * dwID);
    const uint8_t data[COMPONENT_FACILITY_DATA] = {static_cast<uint8_t>(nSubType), 4, 20, 5};
    p->SetSpecificData(data);
    return p;
}

// A ground of three stands (one of them demolished), a facility, a pitch
// item, and one schedule of each kind.
void BuildGround(CGroundDatabase& ground)
{
    ground.SetID(9);
    ground.SetName("Harbour Lane");
    ground.SetStandLayout(0x00000321);
    ground.SetRoofLayout(0x05);
    // The order of adding is the order in the file and is out of side order on purpose: sides 4, 0
    // and 6 here and side 2 last. The sorting test and the byte offsets of the damage test both
    // depend on it.
    ground.AddComponent(MakeStand(4, 0, 4, 0, 0, 3000));
    ground.AddComponent(MakeStand(1, 2, 0, 1, 1, 8000, 1, 2));
    CComponentDatabase* pOld = MakeStand(2, 1, 6, 3, 2, 1500);
    pOld->SetDemolished(true);
    ground.AddComponent(pOld);
    ground.AddComponent(MakeItem(5, COMPONENT_FACILITY, 9));
    ground.AddComponent(MakeItem(6, COMPONENT_PITCH_ITEM, 12));
    // Set by hand as 3000 + 8000, the seats of stands 4 and 1. The demolished stand's 1500 are
    // left out, and stand 7 has none until its schedule completes.
    ground.SetCapacity(11000);

    CComponentDatabase* pNew = MakeStand(7, 3, 2, 2, 1, 0);
    pNew->SetUnderConstruction(true);
    ground.AddComponent(pNew);
    auto* pBuild = new CComponentScheduleDatabase;
    pBuild->SetID(31);
    pBuild->SetKind(SCHEDULE_BUILD);
    pBuild->SetStartDate(CDate(2024, 9, 2));
    pBuild->SetDuration(20);
    pBuild->SetComponent(pNew);
    // The 40000 is read back later as the monthly cost, and the 2500000 becomes the stand's value
    // once the building is completed, in place of the 7000 from MakeStand.
    pBuild->SetScheduleData(COMPONENT_STAND, 3, 900000, 40000, 7000, 2500000);
    // The copy must come before the seat bytes are written, since it brings along the new stand's
    // 0 seats and would wipe them out.
    std::memcpy(pBuild->GetComponentData(), pNew->GetSpecificData(), COMPONENT_STAND_DATA);
    pBuild->GetComponentData()[STAND_SEATS] = 0x10;  // 10000 seats when done
    // The low byte comes first: 0x10 + 0x27 * 256 = 16 + 9984 = 10000.
    pBuild->GetComponentData()[STAND_SEATS + 1] = 0x27;
    ground.AddComponentSchedule(pBuild);

    auto* pImprove = new CComponentScheduleDatabase;
    pImprove->SetID(32);
    pImprove->SetKind(SCHEDULE_IMPROVE);
    pImprove->SetStartDate(CDate(2024, 10, 1));
    pImprove->SetDuration(4);
    // The component is looked up in the ground, so it has to be added before a schedule can point
    // at it.
    pImprove->SetComponent(ground.FindComponent(5));
    pImprove->SetScheduleData(9, 0, 50000, 1000, 800, 90000);
    // The facility's data after the work. Its second byte rises from 4 to 5, which the completion
    // test reads back as the footprint.
    const uint8_t facility[COMPONENT_FACILITY_DATA] = {9, 5, 22, 6};
    std::memcpy(pImprove->GetComponentData(), facility, sizeof facility);
    ground.AddComponentSchedule(pImprove);

    auto* pDemolish = new CComponentScheduleDatabase;
    pDemolish->SetID(33);
    pDemolish->SetKind(SCHEDULE_DEMOLISH);
    pDemolish->SetStartDate(CDate(2024, 11, 4));
    pDemolish->SetDuration(0);
    // A demolition gets no schedule data and no component data, so its file form is the shortest
    // of the three, 20 + 1 bytes.
    pDemolish->SetComponent(ground.FindComponent(6));
    ground.AddComponentSchedule(pDemolish);
}

// For BuildGround's content the sum is 332 bytes: 217 for the record and the components, 115 for
// the schedules. It is written out by hand rather than measured, so it must be changed together
// with BuildGround or with the file form.
size_t GroundFileSize()
{
    // Record; six components of 20 bytes with 10 (stands) or 4/1 bytes of data;
    // schedules of 20 bytes with their blocks.
    return 52 + 4 * (20 + 10) + (20 + 4) + (20 + 1) + (20 + 20 + 10) + (20 + 20 + 4) + (20 + 1);
}

} // namespace

// Components in the file out of side order (stands 4, 0, 6, a facility
// and a pitch item of side 0, a stand of side 2) load sorted by side, those
// of one side in file order; a file in order loads as it is.
TEST(Ground, LoadingSortsComponentsBySideKeepingFileOrderWithinASide)
{
    // Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value, which a
    // lambda returning a vector cannot do.
    const auto loadedIds = [](const std::vector<uint8_t>& bytes, CGroundDatabase& loaded) {
        std::vector<uint32_t> ids;
        EXPECT_TRUE(LoadBytes(loaded, bytes, LoadGround));
        for (const CComponentDatabase* p : loaded.GetComponents().Items<CComponentDatabase>())
            ids.push_back(p->GetID());
        return ids;
    };
    // Stand 1, facility 5 and pitch item 6 share side 0 and keep their file order; then come stand
    // 7 of side 2, stand 4 of side 4 and stand 2 of side 6.
    const std::vector<uint32_t> sorted = {1, 5, 6, 7, 4, 2};
    CGroundDatabase ground;
    BuildGround(ground);
    CGroundDatabase fromUnsorted;
    EXPECT_EQ(loadedIds(SaveBytes(ground), fromUnsorted), sorted);
    CGroundDatabase fromSorted;
    EXPECT_EQ(loadedIds(SaveBytes(fromUnsorted), fromSorted), sorted);
}

TEST(Ground, FileFormRoundTrip)
{
    CGroundDatabase ground;
    BuildGround(ground);
    // Loading sorts, so the ground is sorted before it is saved. Otherwise the copy would write
    // its components in another order and the byte comparison below would fail.
    ground.SortComponents();
    const std::vector<uint8_t> bytes = SaveBytes(ground);
    ASSERT_EQ(bytes.size(), GroundFileSize());
    // The name starts after three figures of 4 bytes: the capacity at 0, the component count at 4
    // and the schedule count at 8.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[12])), "Harbour Lane");
    // Byte 51 is the last of the 52-byte record; the first component follows directly.
    EXPECT_EQ(bytes[51], 0);

    CGroundDatabase copy;
    ASSERT_TRUE(LoadBytes(copy, bytes, LoadGround));
    // Saving the copy must give the same bytes, which also covers the fields that are not asked
    // for one by one below.
    EXPECT_EQ(SaveBytes(copy), bytes);
    EXPECT_EQ(copy.GetComponentCount(), 6);
    EXPECT_EQ(copy.GetScheduleCount(), 3);
    EXPECT_EQ(copy.GetCapacity(), 11000);
    // Loading sorts by stand side: the stand of side 0 first, the one of side 6 last.
    EXPECT_EQ(static_cast<CComponentDatabase*>(copy.GetComponents().GetHead()->pData)->GetID(), 1u);
    EXPECT_EQ(static_cast<CComponentDatabase*>(copy.GetComponents().GetTail()->pData)->GetID(), 2u);
    // Demolished components stay with their flag.
    ASSERT_NE(copy.FindComponent(2), nullptr);
    EXPECT_TRUE(copy.FindComponent(2)->IsDemolished());
    // Totals count finished components only.
    EXPECT_EQ(copy.GetTotal(COMPONENT_STAND), 1000 + 4000);
    // Facility 5 at 10 * 5. In the stand total above, stand 2 is missing as demolished and stand 7
    // as not yet built.
    EXPECT_EQ(copy.GetTotal(COMPONENT_FACILITY), 50);
    // Schedules find their components in the ground.
    CComponentScheduleDatabase* pBuild = copy.FindComponentSchedule(31);
    ASSERT_NE(pBuild, nullptr);
    // The file holds only the component's identifier. Comparing pointers shows that loading turned
    // it into the copy's own component 7 and not the one in the first ground.
    EXPECT_EQ(pBuild->GetComponent(), copy.FindComponent(7));
    EXPECT_EQ(pBuild->GetComponentMonthlyCost(), 40000u);
    // The demolition was given no type of its own, so the 12 is the sub-type of pitch item 6.
    EXPECT_EQ(copy.FindComponentSchedule(33)->GetComponentSubType(), 12);
}

TEST(Ground, ShortFilesAreRefused)
{
    CGroundDatabase ground;
    BuildGround(ground);
    const std::vector<uint8_t> bytes = SaveBytes(ground);
    // Tries every length from an empty file to one byte short of the whole, so each field and each
    // block is cut at least once. A fresh ground takes each attempt, so nothing is left over from
    // the one before.
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        CGroundDatabase cut;
        EXPECT_FALSE(LoadBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + nCut), LoadGround))
            << "cut at " << nCut;
    }
}

TEST(Ground, DamagedFilesAreRefused)
{
    CGroundDatabase ground;
    BuildGround(ground);
    const std::vector<uint8_t> good = SaveBytes(ground);
    // Offsets: components from 52 in list order (stand 4 first, 30 bytes each
    // for stands), schedules after the six components.
    const size_t nFirstSchedule = 52 + 4 * 30 + 24 + 21;
    // The ground is saved unsorted, so stand 4 lies at 52, stand 1 at 82 and the first schedule at
    // 217. Within a component the identifier is at 0, the main type at 6, the tier code at 7 and
    // the data from 20; within a schedule the kind is at 4, the start date at 5 and the
    // component's identifier at 16. The repeated identifier writes a 4 over stand 1's own. The
    // date 0x041F puts 31 in the day byte and 4 in the month byte.
    struct Case {
        const char* pszWhat;
        size_t nOffset;
        int nWidth;
        uint32_t dwValue;
    } cases[] = {
        {"component count beyond the file", 4, 4, 0xFFFFFFFF},
        {"schedule count beyond the file", 8, 4, 1000},
        {"negative capacity", 0, 4, 0x80000000},
        {"unknown main type", 52 + 6, 1, 3},
        {"stand side 8", 52 + 20 + STAND_SIDE, 1, 8},
        {"stand quality 3", 52 + 20 + STAND_QUALITY, 1, 3},
        {"stand tier code 4", 52 + 7, 1, 4},
        {"repeated component identifier", 52 + 30, 4, 4},
        {"schedule kind 3", nFirstSchedule + 4, 1, 3},
        {"schedule of a missing component", nFirstSchedule + 16, 4, 99},
        {"schedule start 31 April", nFirstSchedule + 5, 2, 0x041F},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // Overwrites nWidth bytes with the low byte first, as the file stores its figures: 1000
        // becomes E8 03 00 00. The rest of the file stays good, so the refusal can come from this
        // one value only.
        for (int i = 0; i < c.nWidth; ++i)
            bytes[c.nOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(c.dwValue >> (8 * i));
        CGroundDatabase damaged;
        // Must exist before the load to catch its line. Being new for each case, it cannot be
        // satisfied by the line of an earlier one.
        LogCapture log;
        EXPECT_FALSE(LoadBytes(damaged, bytes, LoadGround)) << c.pszWhat;
        EXPECT_TRUE(log.Contains("[CGroundDatabase::Load]")) << c.pszWhat;
    }
}

TEST(Ground, StandComputations)
{
    // Ticket prices: base by side class, tier code and quality, times the
    // factor of the club figure's distance from 100.
    struct Price {
        int nSubType, nSide, nQuality, nFigure, nPrice;
    } prices[] = {
        {0, 0, 0, 100, 12}, {3, 4, 2, 109, 25}, {1, 1, 1, 120, 14},  // 16 x 0.9
        {2, 6, 0, 60, 14},                                           // 18 x 0.8
        {0, 2, 0, 5, 3},                                             // distance 10: the last factor, 12 x 0.3
        {3, 7, 2, 250, 6},                                           // 22 x 0.3
    };
    for (const Price& p : prices) {
        // No ground takes this stand over, so the test has to free it itself.
        std::unique_ptr<CComponentDatabase> pStand(MakeStand(1, p.nSubType, p.nSide, 1, p.nQuality, 100));
        EXPECT_EQ(pStand->GetStandardTicketPrice(p.nFigure), p.nPrice)
            << p.nSubType << "/" << p.nSide << "/" << p.nQuality << " figure " << p.nFigure;
    }
    // Composite types and tiers.
    struct Tier {
        int nSubType, nSize, nComposite, nTiers;
    } tiers[] = {{0, 0, 1, 1}, {1, 4, 2, 1}, {1, 5, 3, 1}, {2, 1, 4, 2}, {2, 5, 5, 2},
                 {3, 4, 6, 3}, {3, 2, 7, 3}, {2, 0, 0, 0}, {3, 3, 0, 0}};
    for (const Tier& t : tiers) {
        std::unique_ptr<CComponentDatabase> pStand(MakeStand(1, t.nSubType, 0, t.nSize, 0, 100));
        EXPECT_EQ(pStand->GetStadiumCompositeType(), t.nComposite) << t.nSubType << "/" << t.nSize;
        EXPECT_EQ(pStand->GetNumberOfTiers(), t.nTiers) << t.nSubType << "/" << t.nSize;
    }
    // Not a stand: no composite, no tiers and no seats, with the log lines.
    LogCapture log;
    std::unique_ptr<CComponentDatabase> pFacility(MakeItem(3, COMPONENT_FACILITY, 9));
    EXPECT_EQ(pFacility->GetStadiumCompositeType(), 0);
    EXPECT_EQ(pFacility->GetTierSeats(1), 0);
    EXPECT_EQ(pFacility->GetStandardTicketPrice(100), 0);
    EXPECT_TRUE(log.Contains("[CComponentDatabase::GetStadiumCompositeType] Component is not a stadium!"));
    // The test does not ask the facility for its tiers itself; this line is logged from within one
    // of the calls above.
    EXPECT_TRUE(log.Contains("[CComponentDatabase::GetNumberOfTiers] Component is not a Stadium!"));
}

TEST(Ground, PictureAndMeshNames)
{
    char szStand[32], szRoof[32];
    // Side 3 with a roof and boxes: the picture has a roof name of its own. The plain stand below
    // has no roof, and there both buffers get the same name.
    std::unique_ptr<CComponentDatabase> pStand(MakeStand(1, 2, 3, 4, 1, 100, 2, 1));
    ASSERT_TRUE(pStand->Get2DComponentFilename(szStand, szRoof));
    EXPECT_STREQ(szStand, "DT2SES.BMP");
    EXPECT_STREQ(szRoof, "DT2SER.BMP");
    std::unique_ptr<CComponentDatabase> pPlain(MakeStand(1, 0, 6, 2, 0, 100));
    ASSERT_TRUE(pPlain->Get2DComponentFilename(szStand, szRoof));
    EXPECT_STREQ(szStand, "ST3WW.BMP");
    EXPECT_STREQ(szRoof, "ST3WW.BMP");

    ASSERT_TRUE(pStand->Get3DComponentFilename(szStand, szRoof, true, 100));
    // The picture of this stand carries SE while its mesh carries NE, so the two name forms cannot
    // be swapped. The ending .x comes only when the third argument is true.
    EXPECT_STREQ(szStand, "DT2NEB.x");
    EXPECT_STREQ(szRoof, "DT2NER.x");
    std::unique_ptr<CComponentDatabase> pSouth(MakeStand(1, 3, 4, 1, 0, 100, 1));
    ASSERT_TRUE(pSouth->Get3DComponentFilename(szStand, szRoof, false, 100));
    EXPECT_STREQ(szStand, "TT2SS");
    EXPECT_STREQ(szRoof, "TT2NNR");
    // The roof buffer still holds TT2NNR from the call before, so the empty string below shows
    // that the call clears it. With 30 as the last argument instead of 100 the stand's mesh is
    // another one too.
    ASSERT_TRUE(pSouth->Get3DComponentFilename(szStand, szRoof, false, 30));
    EXPECT_STREQ(szStand, "TT2NNUC");
    EXPECT_STREQ(szRoof, "");
    // The same unfinished stand at 50 takes a further mesh, with a 2 before the ending, so the
    // change lies above 30 and at or below 50.
    ASSERT_TRUE(pSouth->Get3DComponentFilename(szStand, szRoof, true, 50));
    EXPECT_STREQ(szStand, "TT2NNUC2.x");

    LogCapture log;
    std::unique_ptr<CComponentDatabase> pItem(MakeItem(2, COMPONENT_PITCH_ITEM, 13));
    // A pitch item has neither mesh nor picture; both calls answer false, so a caller has to check
    // the result before using the buffers.
    EXPECT_FALSE(pItem->Get3DComponentFilename(szStand, szRoof, true, 100));
    EXPECT_TRUE(log.Contains("[CComponentDatabase::Get3DComponentFilename] Attempting to load a feature"));
    EXPECT_FALSE(pItem->Get2DComponentFilename(szStand, szRoof));
}

TEST(Ground, ScheduleProgress)
{
    CComponentScheduleDatabase schedule;
    schedule.SetKind(SCHEDULE_BUILD);
    schedule.SetStartDate(CDate(2024, 9, 2));
    // Two weeks are 14 days, so the work ends on 16 September. On the 9th 7 of 14 days are over,
    // 50 percent; on the 15th 13 of 14 make 92.8, cut to 92. Dates before the start give 0 and
    // dates past the end stay at 100.
    schedule.SetDuration(2);
    struct Case {
        CDate date;
        int nPercent;
        bool bElapsed;
    } cases[] = {
        {CDate(2024, 8, 30), 0, false}, {CDate(2024, 9, 2), 0, false}, {CDate(2024, 9, 9), 50, false},
        {CDate(2024, 9, 15), 92, false}, {CDate(2024, 9, 16), 100, true}, {CDate(2025, 1, 1), 100, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(schedule.GetPercentComplete(c.date), c.nPercent) << c.date.GetMonth() << "/" << c.date.GetDay();
        EXPECT_EQ(schedule.HasDurationElapsed(c.date), c.bElapsed) << c.date.GetMonth() << "/" << c.date.GetDay();
    }
    // A schedule of 0 weeks is done on its start day (no division by zero),
    // not before.
    schedule.SetDuration(0);
    EXPECT_EQ(schedule.GetPercentComplete(CDate(2024, 9, 2)), 100);
    EXPECT_EQ(schedule.GetPercentComplete(CDate(2024, 9, 1)), 0);
    EXPECT_TRUE(schedule.HasDurationElapsed(CDate(2024, 9, 2)));
    // Elapsed and due differ by a day: the time is up on the end day itself, but the schedule is
    // due only from the day after.
    EXPECT_FALSE(schedule.IsDue(CDate(2024, 9, 2)));
    EXPECT_TRUE(schedule.IsDue(CDate(2024, 9, 3)));

    // A corrupt kind answers the neutral values with its log lines.
    LogCapture log;
    // The setter lets an unknown kind through; it is the getters that answer for it. The specific
    // data is then null, so callers must test the pointer.
    schedule.SetKind(7);
    EXPECT_EQ(schedule.GetComponentMainType(), 255);
    EXPECT_EQ(schedule.GetComponentInitialCost(), 0u);
    EXPECT_EQ(schedule.GetAssociatedComponentSpecificData(), nullptr);
    EXPECT_TRUE(log.Contains("[CComponentScheduleDatabase::GetComponentInitialCost] Schedule type corrupt"));
}

TEST(Ground, CompletingSchedules)
{
    CGroundDatabase ground;
    BuildGround(ground);
    CComponentScheduleDatabase* pBuild = ground.FindComponentSchedule(31);
    CComponentScheduleDatabase* pImprove = ground.FindComponentSchedule(32);
    CComponentScheduleDatabase* pDemolish = ground.FindComponentSchedule(33);

    // Each completion refuses a schedule of another kind.
    LogCapture log;
    // The refusal leaves the demolition as it was, for the same schedule is completed further
    // down.
    EXPECT_FALSE(ground.ProcessBuildComponentSchedule(pDemolish));
    EXPECT_TRUE(log.Contains("The schedule passed is not a build schedule!"));

    // Runs before the completion. After both calls the 10000 seats and the value of 2500000 from
    // the schedule count in the ground, where stand 7 had 0 seats before.
    ground.PrepareScheduledComponent(pBuild);
    ASSERT_TRUE(ground.ProcessBuildComponentSchedule(pBuild));
    EXPECT_EQ(ground.GetCapacity(), 11000 + 10000);
    EXPECT_FALSE(ground.FindComponent(7)->IsUnderConstruction());
    EXPECT_EQ(ground.GetTotal(COMPONENT_STAND), 1000 + 4000 + 2500000);
    EXPECT_EQ(ground.GetStandOnSide(2), ground.FindComponent(7));

    // An improvement is completed without the preparing step. The facility's value goes from 50 to
    // the 90000 of the schedule.
    ASSERT_TRUE(ground.ProcessImproveComponentSchedule(pImprove));
    EXPECT_EQ(ground.FindComponent(5)->GetSpecificData()[FACILITY_FOOTPRINT], 5);
    EXPECT_EQ(ground.GetTotal(COMPONENT_FACILITY), 90000);

    // Has to be asked while pitch item 6 still stands, as the next step demolishes it.
    EXPECT_TRUE(ground.GetPitchConditionComponent(1));
    EXPECT_FALSE(ground.GetPitchConditionComponent(2));
    ASSERT_TRUE(ground.ProcessDemolishComponentSchedule(pDemolish));
    EXPECT_EQ(ground.CountComponentsOfMainType(COMPONENT_PITCH_ITEM), 0);
    // The demolished item stays in the list, which still counts 6, while the count by main type
    // above leaves it out.
    EXPECT_EQ(ground.GetComponentCount(), 6);

    // Demolishing a stand takes its seats off.
    auto* pStandDemolish = new CComponentScheduleDatabase;
    pStandDemolish->SetKind(SCHEDULE_DEMOLISH);
    pStandDemolish->SetStartDate(CDate(2025, 1, 6));
    pStandDemolish->SetComponent(ground.FindComponent(1));
    ground.AddComponentSchedule(pStandDemolish);
    ASSERT_TRUE(ground.ProcessDemolishComponentSchedule(pStandDemolish));
    // The 21000 is the capacity after stand 7 was finished, so this step relies on the building
    // above having been completed.
    EXPECT_EQ(ground.GetCapacity(), 21000 - 8000);
    EXPECT_EQ(ground.GetStandOnSide(0), nullptr);
}

TEST(Ground, RemovingABuildScheduleTakesItsComponent)
{
    CGroundDatabase ground;
    BuildGround(ground);
    // Stand 7 is not finished and exists only for this schedule, so it goes too. Item 6 already
    // stands, and dropping its demolition below merely lets it remain.
    ground.RemoveComponentSchedule(ground.FindComponentSchedule(31));
    EXPECT_EQ(ground.GetScheduleCount(), 2);
    EXPECT_EQ(ground.FindComponent(7), nullptr);
    ground.RemoveComponentSchedule(ground.FindComponentSchedule(33));
    EXPECT_NE(ground.FindComponent(6), nullptr);
}

TEST(Ground, Attendance)
{
    // A fixed seed makes the random spread the same in each run.
    plat::srand(7);
    CGroundDatabase ground;
    ground.SetCapacity(20000);
    for (float f : {0.0f, 0.3f, 0.99f, 1.0f, 1.5f}) {
        for (int i = 0; i < 50; ++i) {
            const int n = ground.CalculateAttendance(f);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 20000);
            // The target is capped before it is compared: 1.5 asks for 30000 and is held to 20000,
            // while 0.3 may give 5800 to 6200.
            EXPECT_NEAR(n, std::min(20000.0f, f * 20000), 200.0f);
        }
    }
    EXPECT_EQ(ground.GetAttendancePercentage(15000), 75);

    // Without seats the ground is taken to hold 10000.
    CGroundDatabase empty;
    LogCapture log;
    for (int i = 0; i < 50; ++i)
        EXPECT_LE(empty.CalculateAttendance(2.0f), CGroundDatabase::DEFAULT_CAPACITY);
    EXPECT_TRUE(log.Contains("[CGroundDatabase::GetMatchAttendance] Has no Seating Capacity assuming 10000"));
    EXPECT_EQ(empty.GetAttendancePercentage(5000), 50);

    // Under 50 seats the random spread is 0; no division by zero.
    CGroundDatabase tiny;
    tiny.SetCapacity(30);
    EXPECT_EQ(tiny.CalculateAttendance(0.5f), 15);
}

TEST(Ground, TableLookupsOfTheRoot)
{
    CurrentFolder folder(BRELLOX_GAME_DIR);
    // Built after the folder is set, so that its tables are found. The components and grounds
    // below are not handed the handler yet use its counter and tables; declared before them, it
    // outlives them.
    CDatabaseHandler handler;
    ASSERT_TRUE(handler.AreFixedTablesLoaded());

    // New components take the root's counter.
    handler.Grounds().SetNextComponentID(40);
    CComponentDatabase first(COMPONENT_FACILITY, 3);
    CComponentDatabase second(COMPONENT_STAND, 3);
    EXPECT_EQ(first.GetID(), 40u);
    EXPECT_EQ(second.GetID(), 41u);
    EXPECT_EQ(handler.Grounds().GetNextComponentID(), 42u);

    // Tier seats: the boxes (part 0) hold their per-unit figure each; the rest
    // is shared between the tiers, the top tier taking what division leaves.
    std::unique_ptr<CComponentDatabase> pStand(MakeStand(1, 3, 0, 4, 1, 10001, 0, 2));
    const STANDPARTTABLERECORD* pPart = handler.GetStandPartTableRecord(0, 3, 4, 0);
    ASSERT_NE(pPart, nullptr);
    const int nBase = 2 * static_cast<int>(pPart->dwCapacityPerUnit);
    const int nShare = (10001 - nBase) / 3;
    EXPECT_EQ(pStand->GetTierSeats(1), nShare);
    EXPECT_EQ(pStand->GetTierSeats(2), nShare);
    EXPECT_EQ(pStand->GetTierSeats(3), 10001 - 2 * nShare - nBase);
    // For this stand of three tiers the number after the top one, 4, answers for the boxes.
    EXPECT_EQ(pStand->GetTierSeats(4), nBase);
    EXPECT_EQ(pStand->GetTierSeats(1) + pStand->GetTierSeats(2) + pStand->GetTierSeats(3) + nBase, 10001);

    // The yearly rise touches finished stands only, by their row's percentage.
    CGroundDatabase ground;
    ground.AddComponent(MakeStand(1, 2, 0, 4, 1, 100));
    CComponentDatabase* pBuilding = MakeStand(2, 2, 4, 4, 1, 100);
    pBuilding->SetUnderConstruction(true);
    ground.AddComponent(pBuilding);
    ground.AddComponent(MakeItem(3, COMPONENT_FACILITY, 9));
    const STANDTABLERECORD* pRow = handler.GetStandTableRecord(0, 2, 4, 1);
    ASSERT_NE(pRow, nullptr);
    ground.ApplyYearlyCostRise();
    // Stand 1 starts at 100. The expected cost is worked out in floating point and then cut to a
    // whole number, so a reordered calculation could come out one lower.
    EXPECT_EQ(ground.FindComponent(1)->GetMaintenanceCost(),
              static_cast<uint32_t>((pRow->byYearlyCostRise * 0.01 + 1.0) * 100));
    EXPECT_EQ(ground.FindComponent(2)->GetMaintenanceCost(), 200u);
    EXPECT_EQ(ground.FindComponent(3)->GetMaintenanceCost(), 0u);
}
