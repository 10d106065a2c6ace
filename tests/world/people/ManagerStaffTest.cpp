/*
 * Builds byte images of manager and staff records, loads them through a reader and checks the
 * fields, the saved bytes and the handler's tables. The record constructors' last argument steers
 * most tests: with false a loaded record is entered under its identifier, with true it is read but
 * stays out of the tables. Records built without a reader take the next identifier themselves and
 * are then filled by generation. Random results are repeated by seeding plat::srand before each
 * draw, and ranges are checked over many seeds. Handler, pools and identifiers are shared by the
 * records of a test, so several checks look at what a load left behind there.
 */
#include "PeopleTestSupport.h"
#include "world/people/CPeoplePools.h"

namespace people_test {
namespace {

// TEST_F builds a new fixture object for each test. These two empty classes only give manager and
// staff tests their own suite names over the same world.
class ManagerRecordTest : public PeopleWorld {};
class StaffRecordTest : public PeopleWorld {};

TEST_F(ManagerRecordTest, RecordReadsAndWritesTheSameBytesAndJoinsThePool)
{
    const Bytes image = MakeManagerImage(6);
    ByteStream stream(image);
    CManagerDatabase manager(stream.reader(), nullptr, false);
    ASSERT_TRUE(manager.IsLoaded());
    EXPECT_EQ(manager.GetId(), 6);
    EXPECT_STREQ(manager.GetShortName(), "D. Arnfeld");
    EXPECT_EQ(manager.m_Contract.dwWage, 9000u);
    EXPECT_EQ(manager.m_Contract.abyBonus[2], 30);
    EXPECT_EQ(manager.m_byRating, 77);
    EXPECT_EQ(manager.m_byAbility, 66);
    EXPECT_EQ(manager.m_Career.size(), 2u);
    EXPECT_EQ(manager.GetCareerEntry(-1)->wClubId, 5);
    EXPECT_EQ(manager.GetCareerEntry(0)->abyCupSlots[6][1], 0xFF);
    EXPECT_TRUE(manager.HasManagedClub(4));
    EXPECT_FALSE(manager.HasManagedClub(9));
    EXPECT_EQ(m_handler->Identifiers().GetManagerState(6), MANAGERSTATE_POOL);
    EXPECT_EQ(m_handler->GetManagerFromID(6), &manager);
    EXPECT_EQ(m_handler->Pools().GetPoolManagerCount(), 1);
    // Saving twice shows that Save leaves the record as it was: a second pass must still give the
    // image byte for byte.
    EXPECT_EQ(SaveToBytes(manager, &CManagerDatabase::Save), image);
    EXPECT_EQ(SaveToBytes(manager, &CManagerDatabase::Save), image);

    // The same identifier is read again while the first manager is still entered. With true the
    // load succeeds, yet looking up 6 must still find the first object.
    ByteStream again(image);
    CManagerDatabase kept(again.reader(), nullptr, true);
    ASSERT_TRUE(kept.IsLoaded());
    EXPECT_EQ(m_handler->GetManagerFromID(6), &manager);  // not entered
}

TEST_F(ManagerRecordTest, ShortOrDamagedRecordsAreRefusedAndNotEntered)
{
    const Bytes image = MakeManagerImage(7);
    // Runs through every proper prefix, from no bytes to one byte short. The full length is left
    // out because it would load. Looking up 7 after each cut shows that a record failing late in
    // the read leaves no entry behind.
    for (size_t cut = 0; cut < image.size(); ++cut) {
        ByteStream stream(Bytes(image.begin(), image.begin() + static_cast<long>(cut)));
        CManagerDatabase manager(stream.reader(), nullptr, false);
        EXPECT_FALSE(manager.IsLoaded()) << "cut at " << cut;
        EXPECT_EQ(m_handler->Identifiers().GetManagerInformation(7), nullptr) << "cut at " << cut;
    }
    // Offset 0 holds the identifier, two bytes wide, hence Put16 below; zero is no valid
    // identifier. The other rows overwrite a single byte with a value the loader must refuse.
    const struct {
        size_t offset;
        uint32_t value;
    } damage[] = {{0, 0}, {42, 101}, {43, 200}, {47, 3}};
    for (const auto& d : damage) {
        // Each case starts from a good copy, so exactly one value is damaged and a refusal can
        // only come from that value.
        Bytes bad = image;
        if (d.offset == 0)
            Put16(bad, 0, d.value);
        else
            Put8(bad, d.offset, d.value);
        ByteStream stream(bad);
        CManagerDatabase manager(stream.reader(), nullptr, false);
        EXPECT_FALSE(manager.IsLoaded()) << d.offset;
    }
    // The table may be too short to have a slot 7, so its size is tested before the lookup. No
    // slot and an empty slot both mean that the manager was not entered.
    EXPECT_EQ(m_handler->Identifiers().GetManagerTableSize() > 7 ? m_handler->Identifiers().GetManagerInformation(7)
                                                                 : nullptr,
              nullptr);
    // Refused records must not use up numbers: after all these failed loads the next new manager
    // would still get 1.
    EXPECT_EQ(m_handler->Identifiers().GetNextManagerID(), 1);
}

TEST_F(ManagerRecordTest, BirthDatesAndNamesAreRepairedOnLoad)
{
    struct Case {
        int year, month, day;
        bool kept;
    };
    // The parts are checked by range, not against the calendar: 30 February 1960 is kept. The year
    // 1931 passes and 1925 does not. One bad part replaces the whole date, so month 13 of 1960
    // also loses its year and becomes 1 January 1970.
    const Case cases[] = {{1960, 2, 30, true}, {1925, 5, 5, false}, {2040, 1, 1, false},
                          {1960, 13, 1, false}, {1960, 1, 0, false}, {1931, 12, 31, true}};
    for (const Case& c : cases) {
        Bytes image = MakeManagerImage(8);
        PutDate(image, 36, c.year, c.month, c.day);
        ByteStream stream(image);
        // Passing true lets identifier 8 be loaded once per case without an entry from one round
        // meeting the next.
        CManagerDatabase manager(stream.reader(), nullptr, true);
        ASSERT_TRUE(manager.IsLoaded());
        const DATERECORD& dob = manager.m_DateOfBirth;
        if (c.kept) {
            EXPECT_EQ(dob.wYear, c.year);
            EXPECT_EQ(dob.byDay, c.day);
        } else {
            EXPECT_EQ(dob.wYear, 1970) << c.year;
            EXPECT_EQ(dob.byMonth, 1);
            EXPECT_EQ(dob.byDay, 1);
        }
    }
    EXPECT_TRUE(Logged("[CManagerDatabase::Load] Manager Dagny Arnfeld has invalid DOB"));

    // "No name" is an offset with every bit set: an empty name, never text + -1.
    Bytes image = MakeManagerImage(9);
    Put32(image, 4, MANAGER_NO_NAME);
    Put32(image, 8, MANAGER_NO_NAME);
    // A nationality of 150 does not refuse the record as the damaged bytes of the previous test
    // do; it is set to 0 and the load goes on.
    Put8(image, 40, 150);
    ByteStream stream(image);
    CManagerDatabase nobody(stream.reader(), nullptr, true);
    ASSERT_TRUE(nobody.IsLoaded());
    EXPECT_STREQ(nobody.GetFirstName(), "");
    EXPECT_STREQ(nobody.GetLastName(), "");
    EXPECT_STREQ(nobody.GetShortName(), "");
    EXPECT_EQ(nobody.m_byNationality, 0);
    image[8] = 2;  // a last-name offset inside "Arnfeld"
    ByteStream inside(image);
    CManagerDatabase damaged(inside.reader(), nullptr, true);
    EXPECT_STREQ(damaged.GetLastName(), "");

    // With no first name there is no initial to print, so the short name is the last name alone,
    // without a leading dot or space.
    nobody.SetNameOffsets(MANAGER_NO_NAME, OffsetOf(LastNames(), 1));
    EXPECT_STREQ(nobody.GetShortName(), "Brask");
    // This last name is too long for the short name, which is cut at 39 characters plus the
    // terminator.
    nobody.SetNameOffsets(0, OffsetOf(LastNames(), 4));
    const char* first = nobody.GetShortName();
    EXPECT_EQ(std::strlen(first), 39u);
    // Calls two to four must return other pointers and the fifth comes back to the first. A caller
    // may therefore hold four short names at once, for instance in one formatted line, but must
    // copy a name it needs for longer.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(nobody.GetShortName(), first);
    EXPECT_EQ(nobody.GetShortName(), first);  // four buffers
}

TEST_F(ManagerRecordTest, NewManagerTakesTheNextIdentifier)
{
    CManagerDatabase first;
    CManagerDatabase second;
    // No manager has been entered yet, so numbering starts at 1. The constructor enters the record
    // at once, which is why the second one moves on to 2.
    EXPECT_EQ(first.GetId(), 1);
    EXPECT_EQ(second.GetId(), 2);
    EXPECT_EQ(m_handler->Identifiers().GetManagerState(2), MANAGERSTATE_POOL);
    EXPECT_EQ(first.m_DateOfBirth.wYear, 1970);
    EXPECT_EQ(first.m_Contract.EndDate.wYear, 1972);
    EXPECT_EQ(first.m_dwFirstNameOffset, MANAGER_NO_NAME);
}

TEST_F(ManagerRecordTest, GenerationIsReproducibleAndKeepsItsRanges)
{
    CManagerDatabase a;
    CManagerDatabase b;
    // The same seed goes in before each generation, so both records see the same random sequence.
    // Any draw that depended on earlier state would make the bytes differ.
    plat::srand(77);
    a.GenerateRecord();
    plat::srand(77);
    b.GenerateRecord();
    const Bytes bytesA = SaveToBytes(a, &CManagerDatabase::Save);
    const Bytes bytesB = SaveToBytes(b, &CManagerDatabase::Save);
    // The first two bytes are skipped because they hold the identifiers, 1 and 2, which differ by
    // design.
    EXPECT_EQ(Bytes(bytesA.begin() + 2, bytesA.end()), Bytes(bytesB.begin() + 2, bytesB.end()));

    // One record is generated over and over, so each round must also overwrite what the previous
    // one left. The flags, for example, are compared as a whole and not by a single bit.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        plat::srand(seed);
        a.GenerateRecord();
        EXPECT_GE(a.GetAge(), 25);
        EXPECT_LE(a.GetAge(), 65);
        EXPECT_GE(a.m_byRating, 40);
        EXPECT_LE(a.m_byRating, 89);
        EXPECT_EQ(a.m_byAbility, a.m_byRating);
        EXPECT_GE(a.m_byNationality, 1);
        EXPECT_LE(a.m_byNationality, 101);
        EXPECT_EQ(a.m_byStateFlags, MANAGER_FLAG_GENERATED);
        EXPECT_LE(a.m_bySmallValue1, 4);
        EXPECT_LE(a.m_bySmallValue2, 3);
        EXPECT_NE(std::string(a.GetFirstName()), "");
        EXPECT_NE(std::string(a.GetLastName()), "");
    }
}

TEST_F(ManagerRecordTest, ContractRowsByRating)
{
    MANAGERCONTRACTTERMS terms;
    terms.bHasDivision = true;
    terms.nDivisionLevel = 1;
    terms.nSeasonStartYear = 2001;
    terms.nStartMonth = 7;
    terms.nStartSaturday = 2;
    terms.nEndMonth = 5;
    terms.nEndSaturday = 3;
    CManagerDatabase manager;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        plat::srand(seed);
        manager.m_byRating = 90;
        manager.GenerateManagerContract(terms);
        const MANAGERCONTRACT& c = manager.m_Contract;
        // The wage is a whole figure from 1200 to 1499 times 1000, so it runs from 1200000 to
        // 1499000 and has no remainder.
        EXPECT_GE(c.dwWage, 1200u * 1000);
        EXPECT_LT(c.dwWage, 1500u * 1000);
        EXPECT_EQ(c.dwWage % 1000, 0u);
        // Drawn when rand() % 101 is below 100: nearly always.
        EXPECT_TRUE(c.abyBonus[0] == 0 || (c.abyBonus[0] >= 10 && c.abyBonus[0] < 25));
        EXPECT_GE(c.abyBonus[2], 25);
        EXPECT_LT(c.abyBonus[2], 50);
        // The season starts in 2001 and the contract runs for one to three years, which puts its
        // end in 2002 to 2004.
        EXPECT_GE(c.EndDate.wYear, 2002);
        EXPECT_LE(c.EndDate.wYear, 2004);
        const CDate start(c.StartDate.wYear, c.StartDate.byMonth, c.StartDate.byDay);
        const CDate end(c.EndDate.wYear, c.EndDate.byMonth, c.EndDate.byDay);
        EXPECT_EQ(start, CDate(2001, 7, 14));  // the second Saturday of July 2001
        // Day 6 is Saturday. The first Saturday of a month falls on day 1 to 7, so the third, two
        // weeks later, falls on day 15 to 21 whatever the year drawn.
        EXPECT_EQ(end.GetDayOfWeek(), 6);
        EXPECT_EQ(end.GetMonth(), 5);
        EXPECT_GE(end.GetDay(), 15);
        EXPECT_LE(end.GetDay(), 21);

        manager.m_byRating = 20;
        terms.nDivisionLevel = 9;  // levels below the fourth pay 2
        manager.GenerateManagerContract(terms);
        EXPECT_EQ(manager.m_Contract.EndDate.wYear, 2002);  // exactly one year
        EXPECT_GE(manager.m_Contract.dwWage, 200u * 20);
        EXPECT_LT(manager.m_Contract.dwWage, 500u * 20);
        // The terms are shared by all rounds, so the level goes back to 1 before the next seed
        // tests the rating of 90 again.
        terms.nDivisionLevel = 1;
    }
    // A rating of 100 lies in no row: the contract is left as it was.
    manager.m_byRating = 100;
    const MANAGERCONTRACT before = manager.m_Contract;
    manager.GenerateManagerContract(terms);
    EXPECT_EQ(manager.m_Contract.dwWage, before.dwWage);
    EXPECT_EQ(manager.m_Contract.EndDate.wYear, before.EndDate.wYear);
}

TEST_F(ManagerRecordTest, CompensationAndContractWeeks)
{
    CManagerDatabase manager;
    manager.m_byRating = 95;
    manager.m_Contract.dwWage = 10000;
    CDate(2001, 8, 1 + 0).GetYMD(manager.m_Contract.StartDate);
    CDate end(2001, 8, 1);
    // 52 times 7 is 364 days, so the end is 31 July 2002 and the weeks left come out as exactly
    // 52.
    end.AddDays(52 * 7);
    end.GetYMD(manager.m_Contract.EndDate);
    EXPECT_EQ(manager.GetContractWeeksLeft(), 52);
    EXPECT_TRUE(manager.IsNewInJob());
    int paid = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        plat::srand(seed);
        const int compensation = manager.GetCompensation();
        // Zero is a valid outcome and is skipped. For a paid sum the integer bounds are 130000 /
        // 12 = 10833 at the top and ninety per cent of it, 9749, at the bottom.
        if (compensation == 0)
            continue;
        ++paid;
        // Thirteen months left at a twelfth of the yearly wage, 90-100 % of it.
        EXPECT_GE(compensation, 13 * 10000 / 12 * 90 / 100);
        EXPECT_LT(compensation, 13 * 10000 / 12 + 1);
    }
    // Both outcomes must turn up over the 400 seeds; otherwise the range check above might never
    // have run, or compensation might be paid every time.
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, 400);
}

TEST_F(StaffRecordTest, RecordReadsAndWritesTheSameBytesAndJoinsThePool)
{
    const Bytes image = MakeStaffImage(4);
    ByteStream stream(image);
    // A member of the pool belongs to the root, which frees him.
    CStaffDatabase& staff = *new CStaffDatabase(stream.reader(), nullptr, false);
    ASSERT_TRUE(staff.IsLoaded());
    EXPECT_EQ(staff.GetId(), 4);
    EXPECT_STREQ(staff.GetShortName(), "K. Dunmarrow");
    EXPECT_EQ(staff.m_dwWage, 1400u);
    EXPECT_EQ(staff.m_wStoredWord, 0x5A5A);
    EXPECT_EQ(staff.m_wFormerClubId, 9);
    EXPECT_EQ(staff.m_abyAbilities[6], 46);
    EXPECT_EQ(staff.m_byNationality, 12);
    EXPECT_EQ(staff.m_byStateFlags, 0);
    EXPECT_EQ(m_handler->GetStaffFromID(4), &staff);
    EXPECT_EQ(m_handler->Pools().GetStaffPoolCount(), 1);
    EXPECT_EQ(SaveToBytes(staff, &CStaffDatabase::Save), image);

    // A refused record never reaches the pool, so these can live on the stack, and the staff
    // member already entered as 4 is not disturbed.
    for (size_t cut = 0; cut < image.size(); ++cut) {
        ByteStream cutStream(Bytes(image.begin(), image.begin() + static_cast<long>(cut)));
        CStaffDatabase cutStaff(cutStream.reader(), nullptr, false);
        EXPECT_FALSE(cutStaff.IsLoaded());
    }
    // In a staff record the identifier lies at offset 16 and not at the front, so that row is the
    // one written as two bytes.
    const struct {
        size_t offset;
        uint32_t value;
    } damage[] = {{16, 0}, {25, 6}, {27, 101}, {29, 250}, {33, 101}, {37, 102}};
    for (const auto& d : damage) {
        Bytes bad = image;
        if (d.offset == 16)
            Put16(bad, 16, d.value);
        else
            Put8(bad, d.offset, d.value);
        ByteStream badStream(bad);
        CStaffDatabase badStaff(badStream.reader(), nullptr, false);
        EXPECT_FALSE(badStaff.IsLoaded()) << d.offset;
    }
    // The count and the lookup are checked after all the refusals: none of them may have added a
    // member or replaced the one entered under 4.
    EXPECT_EQ(m_handler->Pools().GetStaffPoolCount(), 1);
    EXPECT_EQ(m_handler->GetStaffFromID(4), &staff);
}

TEST_F(StaffRecordTest, ShortNameIsBoundedAndFallsBackOnTheLastName)
{
    Bytes image = MakeStaffImage(5);
    Put32(image, 0, OffsetOf(LastNames(), 4));
    ByteStream stream(image);
    // True keeps this object out of the pool. The root frees the pool's members, and it must not
    // free one that lives on the stack.
    CStaffDatabase staff(stream.reader(), nullptr, true);
    const char* name = staff.GetShortName();
    EXPECT_EQ(std::strlen(name), 39u);
    // The initial, dot and space take three of the 39 characters, which leaves 36 for the last
    // name.
    EXPECT_EQ(std::string(name, 3), "K. ");
    staff.m_szInitial[0] = '\0';
    staff.SetLastNameOffset(OffsetOf(LastNames(), 1));
    EXPECT_STREQ(staff.GetShortName(), "Brask");
    // An offset counts only where a name begins. Any other gives an empty name, not the tail of a
    // neighbouring one.
    staff.SetLastNameOffset(3);  // inside a name
    EXPECT_STREQ(staff.GetShortName(), "");
}

TEST_F(StaffRecordTest, WageChangesMoveMorale)
{
    struct Case {
        uint32_t oldWage, newWage;
        int morale;
    };
    // Morale moves by 5 either way, or not at all. A rise of 5 per cent, 1000 to 1050, changes
    // nothing, while 10.1 per cent lifts it; a cut of 5.1 per cent, 1000 to 949, already lowers
    // it. An old wage of 0 has no percentage and must count as a rise without a division by it.
    const Case cases[] = {
        {1000, 1200, 55}, {1000, 1050, 50}, {1000, 900, 45}, {1000, 1000, 50},
        {1000, 1101, 55}, {1000, 949, 45},  {0, 500, 55},    {500, 0, 45},
    };
    for (const Case& c : cases) {
        ByteStream stream(MakeStaffImage(6));
        CStaffDatabase staff(stream.reader(), nullptr, true);
        staff.m_byMorale = 50;
        staff.m_dwWage = c.oldWage;
        staff.ChangeWage(c.newWage);
        EXPECT_EQ(staff.m_byMorale, c.morale) << c.oldWage << " -> " << c.newWage;
        EXPECT_EQ(staff.m_dwWage, c.newWage);
    }

    ByteStream stream(MakeStaffImage(6));
    CStaffDatabase staff(stream.reader(), nullptr, true);
    // Morale stays within 0 to 100. Reaction 6 stops at 100 from 98 and reaction 7 stops at 0 from
    // 3, where an unchecked byte would wrap round to a high value.
    staff.m_byMorale = 98;
    staff.ApplyReaction(6);
    EXPECT_EQ(staff.m_byMorale, 100);
    staff.m_byMorale = 3;
    staff.ApplyReaction(7);
    EXPECT_EQ(staff.m_byMorale, 0);
    staff.ApplyReaction(2);
    EXPECT_EQ(staff.m_byMorale, 0);
    // Reaction 5 adds a single point, which shows that morale was resting at exactly 0 after the
    // two reactions before it.
    staff.ApplyReaction(5);
    EXPECT_EQ(staff.m_byMorale, 1);
}

TEST_F(StaffRecordTest, WageScaleAndAcceptedWage)
{
    EXPECT_EQ(CStaffDatabase::GetWageScaleEntry(100), 50000);
    EXPECT_NEAR(CStaffDatabase::GetWageScaleEntry(30), 10000, 1);  // the float curve, truncated
    // Indices below 1 are raised to 1, and index 1 reads entry 0 of the attendance curve, so the
    // scale is shifted by one against its table.
    EXPECT_EQ(CStaffDatabase::GetWageScaleEntry(0), CStaffDatabase::GetWageScaleEntry(1));
    EXPECT_EQ(CStaffDatabase::GetWageScaleEntry(1), static_cast<int>(CStadiumTables::GetAttendanceCurveEntry(0)));

    ByteStream stream(MakeStaffImage(7));
    CStaffDatabase staff(stream.reader(), nullptr, true);
    staff.m_byRating = 60;
    staff.m_byMorale = 60;  // index (80 x 5 - 60) / 6 = 56
    // 340 / 6 is 56.67, cut to 56 by integer division.
    const int wanted = CStaffDatabase::GetWageScaleEntry(56);
    EXPECT_EQ(staff.GetAcceptedWage(wanted), wanted);
    // The answer is the wage he settles for, not the offer: a thousand too much still gives the
    // wanted figure, and one too little gives 0, a refusal.
    EXPECT_EQ(staff.GetAcceptedWage(wanted + 1000), wanted);
    EXPECT_EQ(staff.GetAcceptedWage(wanted - 1), 0);
    staff.m_dwWage = static_cast<uint32_t>(wanted);
    // With -1 in place of an offer the answer is still the wanted wage, given that his stored wage
    // now equals it.
    EXPECT_EQ(staff.GetAcceptedWage(-1), wanted);
    staff.m_byRating = 0;
    staff.m_byMorale = 100;  // index 0, outside the curve
    EXPECT_EQ(staff.GetAcceptedWage(100000), CStaffDatabase::GetWageScaleEntry(1));
}

TEST_F(StaffRecordTest, QualificationsTextIsBoundedToTheCallersBuffer)
{
    const char* const names[] = {"None", "Alpha", "Beta", "Gamma"};
    ByteStream stream(MakeStaffImage(8));
    CStaffDatabase staff(stream.reader(), nullptr, true);
    char text[64];
    // Bit n stands for entry n + 1, since entry 0 is the text for no qualifications. 0x5 sets bits
    // 0 and 2 and so gives entries 1 and 3.
    staff.m_byQualifications = 0x5;
    staff.GetQualificationsText(names, 4, text, sizeof text);
    EXPECT_STREQ(text, "Alpha, Gamma");
    staff.m_byQualifications = 0;
    staff.GetQualificationsText(names, 4, text, sizeof text);
    EXPECT_STREQ(text, "None");
    staff.m_byQualifications = 0x7;
    // Nine bytes hold eight characters and the terminator. A name that does not fit is dropped
    // whole together with its separator.
    char small[9];
    staff.GetQualificationsText(names, 4, small, sizeof small);
    EXPECT_STREQ(small, "Alpha");  // "Alpha, B" would cut a name
    staff.m_byQualifications = 0x80;  // a bit the table does not name
    // Bit 7 would need entry 8 of a table of four, so it is passed over. The text is empty and not
    // "None", because the mask itself is not zero.
    staff.GetQualificationsText(names, 4, text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(StaffRecordTest, GenerationIsReproducibleAndKeepsItsRanges)
{
    CStaffDatabase& a = *new CStaffDatabase;  // pool members: the root frees them
    CStaffDatabase& b = *new CStaffDatabase;
    EXPECT_EQ(m_handler->GetStaffFromID(b.GetId()), &b);
    plat::srand(99);
    a.GenerateRecord(3);
    plat::srand(99);
    b.GenerateRecord(3);
    Bytes bytesA = SaveToBytes(a, &CStaffDatabase::Save);
    Bytes bytesB = SaveToBytes(b, &CStaffDatabase::Save);
    // The identifiers differ between the two members, so both are blanked before the whole records
    // are compared.
    Put16(bytesA, 16, 0);
    Put16(bytesB, 16, 0);
    EXPECT_EQ(bytesA, bytesB);

    int twoQualifications = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        plat::srand(seed);
        // The remainder walks through the kinds in turn, so the 300 seeds are shared out among all
        // of them.
        const int kind = static_cast<int>(seed % STAFF_KINDS);
        a.GenerateRecord(kind);
        EXPECT_EQ(a.m_byKind, kind);
        EXPECT_GE(a.GetAge(), 30);
        EXPECT_LE(a.GetAge(), 41);
        EXPECT_GE(a.m_byMorale, 50);
        EXPECT_LE(a.m_byMorale, 69);
        EXPECT_LE(a.m_byRating, 100);
        EXPECT_EQ(a.m_byPreviousRating, a.m_byRating);
        EXPECT_EQ(a.m_dwWage, static_cast<uint32_t>(CStaffDatabase::GetWageScaleEntry(a.m_byRating)));
        EXPECT_NE(a.m_szInitial[0], '\0');
        EXPECT_NE(std::string(a.GetLastName()), "");
        EXPECT_GE(a.m_byNationality, 1);
        EXPECT_LE(a.m_byNationality, 9);  // no country: one of the first nine rows
        for (int i = 1; i < STAFF_ABILITIES; ++i) {
            EXPECT_GE(a.m_abyAbilities[i], 30);
            EXPECT_LE(a.m_abyAbilities[i], 100);
        }
        // The number of qualification bits each kind can have. A kind with 4 must stay below 16,
        // while 8 allows any value of the byte.
        const int kindOptions[STAFF_KINDS] = {8, 2, 4, 3, 2, 2};
        EXPECT_LT(a.m_byQualifications, 1 << kindOptions[kind]);
        // Kind 1 has two bits, so having both can only be the value 3. The counter proves that
        // this happens for at least one seed, since a generator that gave one at most would pass
        // the range check too.
        if (kind == 1 && __builtin_popcount(a.m_byQualifications) == 2) {
            EXPECT_EQ(a.m_byQualifications, 3);
            ++twoQualifications;
        }
    }
    EXPECT_GT(twoQualifications, 0);
}

TEST_F(StaffRecordTest, TextConditions)
{
    ByteStream stream(MakeStaffImage(9, 3));
    CStaffDatabase staff(stream.reader(), nullptr, true);
    // The values are set well apart so that neighbouring conditions must answer differently: 407
    // holds where 408 fails, and likewise 432 against 431, 434 against 433 and 438 against 439.
    staff.m_byMorale = 85;
    staff.m_byRating = 40;
    staff.m_abyAbilities[1] = 90;
    staff.m_abyAbilities[6] = 20;
    EXPECT_TRUE(staff.TestTextCondition(407));
    EXPECT_FALSE(staff.TestTextCondition(408));
    EXPECT_TRUE(staff.TestTextCondition(411));
    // Born 24 December 1962: 38 on the game date.
    EXPECT_FALSE(staff.TestTextCondition(412));
    EXPECT_TRUE(staff.TestTextCondition(413));
    EXPECT_TRUE(staff.TestTextCondition(415));
    EXPECT_TRUE(staff.TestTextCondition(432));
    EXPECT_FALSE(staff.TestTextCondition(431));
    EXPECT_TRUE(staff.TestTextCondition(434));
    EXPECT_FALSE(staff.TestTextCondition(433));
    EXPECT_TRUE(staff.TestTextCondition(438));
    EXPECT_FALSE(staff.TestTextCondition(439));
}

}  // namespace
}  // namespace people_test
