// The root built from the generated data tree: fixed tables, identifiers,
// names and teardown.
#include "GameTree.h"

#include "world/root/CDatabaseHandler.h"
#include "platform/Random.h"
#include "world/grounds/StadiumTables.h"
#include "world/people/CNameGenerator.h"
#include "world/people/NationalityTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Builds a complete root from the generated data tree for each test and checks what it offers: the
// fixed tables, the identifier tables, names, settings and teardown. World records are replaced by
// plain addresses, since the tables store and return pointers without reading through them. The
// fixed tables belong to the root and outlast DeleteDatabase, while the identifier entries are
// emptied by it once a world is marked as loaded. The random tests set the seed first and compare
// counts with wide margins.
class DatabaseRootTest : public testing::Test {
protected:
    // Members are initialised in the order they are declared, so m_folder comes before the root.
    // The pool paths are relative, and the root loads its tables while it is being constructed.
    DatabaseRootTest() : m_folder(BRELLOX_GAME_DIR), m_pRoot(std::make_unique<CDatabaseHandler>()) {}
    // Must stay declared above m_pRoot; it is then also destroyed after it.
    CurrentFolder m_folder;
    std::unique_ptr<CDatabaseHandler> m_pRoot;

    // Records are never touched by the identifier tables, so any distinct
    // addresses serve as stand-ins.
    template <typename T>
    T* Fake(int n)
    {
        // The result may be compared but never dereferenced, as no such object lives there. The
        // same n gives the same address whatever the type, so tests use a different n for each
        // record they need to tell apart.
        return reinterpret_cast<T*>(&m_fakes[n]);
    }
    // Sixteen slots, so n must lie from 0 to 15.
    int m_fakes[16] = {};
};

TEST_F(DatabaseRootTest, LoadsEveryFixedTableFromTheGeneratedTree)
{
    ASSERT_TRUE(m_pRoot->AreFixedTablesLoaded());
    EXPECT_GT(m_pRoot->Names().GetNameDictionary(NAMEDICTIONARY_FIRST).GetCount(), 100);
    EXPECT_GT(m_pRoot->Names().GetNameDictionary(NAMEDICTIONARY_LAST).GetCount(), 100);
    // Nationalities are numbered from 1, so the loop includes NATIONALITY_COUNT itself.
    for (int n = 1; n <= NATIONALITY_COUNT; ++n) {
        const NATIONALITYROW* pRow = m_pRoot->Names().GetNationalityRow(n);
        ASSERT_NE(pRow, nullptr);
        // The row carries its own number, which shows that the lookup is not shifted by one.
        EXPECT_EQ(pRow->byNationality, n);
        ASSERT_GT(pRow->FirstNames.GetCount(), 0);
        ASSERT_GT(pRow->LastNames.GetCount(), 0);
        // Generation looks every drawn name up in its dictionary.
        uint32_t dwOffset = 0;
        for (int i = 0; i < pRow->FirstNames.GetCount(); ++i)
            EXPECT_TRUE(m_pRoot->Names().FindName(NAMEDICTIONARY_FIRST, pRow->FirstNames.GetName(i), dwOffset));
        for (int i = 0; i < pRow->LastNames.GetCount(); ++i)
            EXPECT_TRUE(m_pRoot->Names().FindName(NAMEDICTIONARY_LAST, pRow->LastNames.GetName(i), dwOffset));
    }
    // Stadium generation asks for quality 0-2 of key 1 with rising bounds, and
    // for the stand, roof and part rows of whatever kind and size it gets.
    for (int q = 0; q < 3; ++q) {
        // Starts again for each quality, because bounds are only expected to rise within one
        // quality.
        uint32_t dwPrevious = 0;
        for (uint32_t dwCapacity : {1000u, 9000u, 17800u, 30000u, 60000u, 90000u}) {
            const STADIUMSIZETABLERECORD* pSize = m_pRoot->GetStadiumSizeTableRecord(1, q, dwCapacity);
            ASSERT_NE(pSize, nullptr);
            // Equal bounds are allowed, since two neighbouring capacities may fall into the same
            // row.
            EXPECT_GE(pSize->dwBound, dwPrevious);
            dwPrevious = pSize->dwBound;
            for (int nPosition = 0; nPosition < 8; ++nPosition) {
                // Kind and size come from the size row just found, so a size row that points to a
                // stand missing from the stand table is caught here.
                const STANDTABLERECORD* pStand = m_pRoot->GetStandTableRecord(nPosition, pSize->byKind, pSize->bySize, q);
                ASSERT_NE(pStand, nullptr);
                EXPECT_GT(pStand->dwCapacity, 0u);
                EXPECT_GT(pStand->dwCost, 0u);
                EXPECT_NE(m_pRoot->GetStandAdjustmentTableRecord(nPosition, pSize->byKind, pSize->bySize, q), nullptr);
                for (int nPart = 0; nPart < 3; ++nPart) {
                    const STANDPARTTABLERECORD* pPart =
                        m_pRoot->GetStandPartTableRecord(nPosition, pSize->byKind, pSize->bySize, nPart);
                    ASSERT_NE(pPart, nullptr);
                    // The two may be equal, which leaves a single possible count.
                    EXPECT_LE(pPart->byMinimumCount, pPart->byMaximumCount);
                }
            }
        }
    }
    // Every facility the ground plan knows has its row, and so does every feature.
    for (int nType = 4; nType <= 11; ++nType)
        for (int nSize = 0; nSize <= 2; ++nSize)
            if (CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(nType, nSize)) {
                // The component table decides which pairs are tested: pairs it does not know are
                // skipped and need no row.
                EXPECT_NE(m_pRoot->GetFacilityTableRecord(nType, nSize), nullptr) << nType << "," << nSize;
            }
    // Types 13 and 14 have two options, the others here only option 0.
    for (auto [nType, nOption] : {std::pair{12, 0}, {13, 0}, {13, 1}, {14, 0}, {14, 1}, {15, 0}, {16, 0}})
        EXPECT_NE(m_pRoot->GetExtraFacilityTableRecord(nType, nOption), nullptr);
    // Type 4 has no row for size 2, and the lookup answers with null instead of a neighbouring
    // row.
    EXPECT_EQ(m_pRoot->GetFacilityTableRecord(4, 2), nullptr);
}

TEST_F(DatabaseRootTest, StandLookupsUseThePositionClass)
{
    const STANDTABLERECORD* pSide = m_pRoot->GetStandTableRecord(0, 1, 2, 1);
    ASSERT_NE(pSide, nullptr);
    EXPECT_EQ(pSide->byPositionKind, 0);
    // Comparing pointers shows that positions 0 and 4 share one row, not merely equal values.
    EXPECT_EQ(m_pRoot->GetStandTableRecord(4, 1, 2, 1), pSide);
    const STANDTABLERECORD* pEnd = m_pRoot->GetStandTableRecord(6, 1, 2, 1);
    const STANDTABLERECORD* pCorner = m_pRoot->GetStandTableRecord(3, 1, 2, 1);
    ASSERT_NE(pEnd, nullptr);
    ASSERT_NE(pCorner, nullptr);
    EXPECT_EQ(pEnd->byPositionKind, 1);
    EXPECT_EQ(pCorner->byPositionKind, 2);
    // Kind, size and quality are the same for all three, so the order side, end, corner comes from
    // the position class alone.
    EXPECT_GT(pSide->dwCapacity, pEnd->dwCapacity);
    EXPECT_GT(pEnd->dwCapacity, pCorner->dwCapacity);
    // Position 8 and, in the next check, quality 3 are each one past the last valid value and must
    // give null.
    EXPECT_EQ(m_pRoot->GetStandTableRecord(8, 1, 2, 1), nullptr);
    EXPECT_EQ(m_pRoot->GetStandTableRecord(0, 1, 2, 3), nullptr);
}

TEST_F(DatabaseRootTest, DeleteDatabaseFreesOnceAndKeepsTheFixedTables)
{
    m_pRoot->Identifiers().AddPlayerToIDTable(1, Fake<CPlayerDatabase>(0), false);
    m_pRoot->Identifiers().AddManagerToIDTable(3, Fake<CManagerDatabase>(1), MANAGERSTATE_EMPLOYED);
    m_pRoot->Identifiers().AddStaffToIDTable(2, Fake<CStaffDatabase>(2), STAFFINFO_EMPLOYED);
    // Gives the club table a total of two, so the zero checked later shows that it was cleared.
    m_pRoot->Identifiers().ResetClubTable(2);
    m_pRoot->Identifiers().AddFreeIdentifier(9);

    m_pRoot->DeleteDatabase();  // no world loaded: nothing happens
    EXPECT_NE(m_pRoot->GetPlayerFromID(1), nullptr);

    // The flag alone makes the next call act; the entries are the same as for the call that did
    // nothing.
    m_pRoot->SetDatabaseLoaded(true);
    m_pRoot->DeleteDatabase();
    EXPECT_FALSE(m_pRoot->IsDatabaseLoaded());
    EXPECT_EQ(m_pRoot->Identifiers().GetPlayerTableSize(), 0);
    EXPECT_EQ(m_pRoot->Identifiers().GetManagerTableSize(), 0);
    EXPECT_EQ(m_pRoot->Identifiers().GetStaffTableSize(), 0);
    EXPECT_EQ(m_pRoot->Identifiers().GetClubTotal(), 0);
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifierCount(), 0);
    // The flag was cleared by the call before, so this one must do nothing and free nothing twice.
    m_pRoot->DeleteDatabase();

    uint32_t dwOffset = 0;
    EXPECT_TRUE(m_pRoot->Names().FindName(
        NAMEDICTIONARY_LAST, m_pRoot->Names().GetNameDictionary(NAMEDICTIONARY_LAST).GetName(0), dwOffset));
    // The stand table still answers after the world is gone, so another world can be loaded
    // without reading the fixed tables again.
    EXPECT_NE(m_pRoot->GetStandTableRecord(0, 0, 0, 0), nullptr);
}

// What the destructor frees can only be seen by the leak sanitizer: without
// it the test says so and is skipped.
TEST_F(DatabaseRootTest, TeardownFreesEntriesOfAWorldNeverMarkedLoaded)
{
#ifndef __SANITIZE_ADDRESS__
    // GTEST_SKIP returns from the test body, so nothing below runs in a build without the
    // sanitizer.
    GTEST_SKIP() << "only a build with the leak sanitizer (BRELLOX_SANITIZE=ON) sees entries left behind";
#endif
    m_pRoot->Identifiers().AddPlayerToIDTable(5, Fake<CYouthDatabase>(0));
    // Identifier 5 first belongs to a youth and then to a player, so the entry replaced is of the
    // other kind and has to be freed on replacement.
    m_pRoot->Identifiers().AddPlayerToIDTable(5, Fake<CPlayerDatabase>(1), false);  // replaces the entry
    m_pRoot->Identifiers().AddManagerToIDTable(7, Fake<CManagerDatabase>(2), MANAGERSTATE_EMPLOYED);
    // The same replacement for managers, here with an entry of the same kind and state.
    m_pRoot->Identifiers().AddManagerToIDTable(7, Fake<CManagerDatabase>(3), MANAGERSTATE_EMPLOYED);
    m_pRoot->Identifiers().AddFreeIdentifier(4);
    // The entries are there for the teardown to free.
    ASSERT_EQ(m_pRoot->GetPlayerFromID(5), Fake<CPlayerDatabase>(1));
    ASSERT_EQ(m_pRoot->GetManagerFromID(7), Fake<CManagerDatabase>(3));
    ASSERT_EQ(m_pRoot->Identifiers().GetFreeIdentifierCount(), 1);
    // Destroyed without SetDatabaseLoaded(true), so the destructor cannot rely on DeleteDatabase,
    // which does nothing for a world not marked as loaded.
    m_pRoot.reset();
}

TEST_F(DatabaseRootTest, FreeIdentifiersAreReusedBeforeNewOnes)
{
    // Numbering starts at 1; zero is never a valid identifier, and the lookups answer it with
    // null.
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifier(), 1u);
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifier(), 2u);
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifier(), 3u);
    m_pRoot->Identifiers().AddFreeIdentifier(7);
    m_pRoot->Identifiers().AddFreeIdentifier(2);
    // Freed identifiers come back in the order they were added: 7 before 2, although 2 is smaller.
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifier(), 7u);
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifier(), 2u);
    // With the free list empty, numbering goes on after 3, unaffected by the 7 handed out in
    // between.
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifier(), 4u);
    EXPECT_EQ(m_pRoot->Identifiers().GetFreeIdentifierCount(), 0);
}

TEST_F(DatabaseRootTest, PlayerAndYouthLookups)
{
    m_pRoot->Identifiers().AddPlayerToIDTable(1, Fake<CPlayerDatabase>(0), false);
    m_pRoot->Identifiers().AddPlayerToIDTable(3, Fake<CYouthDatabase>(1));
    // Players and youths share the identifiers but are counted apart.
    EXPECT_EQ(m_pRoot->Identifiers().GetPlayersInTable(), 1);
    EXPECT_EQ(m_pRoot->Identifiers().GetYouthsInTable(), 1);
    EXPECT_EQ(m_pRoot->GetPlayerFromID(1), Fake<CPlayerDatabase>(0));
    EXPECT_EQ(m_pRoot->GetYouthFromID(1), nullptr);
    // The identifier is in use, but by a youth, so asking for a player gives null and not a
    // pointer of the wrong type.
    EXPECT_EQ(m_pRoot->GetPlayerFromID(3), nullptr);
    EXPECT_EQ(m_pRoot->GetYouthFromID(3), Fake<CYouthDatabase>(1));
    EXPECT_EQ(m_pRoot->GetPlayerFromID(0), nullptr);
    EXPECT_EQ(m_pRoot->GetPlayerFromID(2), nullptr);  // a gap in the table
    EXPECT_EQ(m_pRoot->GetPlayerFromID(4), nullptr);  // beyond it
    // The largest identifier must be refused by the range check; adding one to it in 32 bits would
    // wrap to zero.
    EXPECT_EQ(m_pRoot->GetPlayerFromID(0xFFFFFFFF), nullptr);

    // A removed player keeps his entry; the reuse flag gives it to a newcomer.
    m_pRoot->Identifiers().RemovePlayerFromIDTable(false, 1, true);
    EXPECT_EQ(m_pRoot->Identifiers().GetPlayersInTable(), 0);
    // The entry is still found although the player count has dropped to zero; its address is kept
    // to compare with after the reuse.
    LPITEMPLAYERINFORMATION pEntry = m_pRoot->Identifiers().GetPlayerInformation(1);
    ASSERT_NE(pEntry, nullptr);
    m_pRoot->Identifiers().AddPlayerToIDTable(1, Fake<CPlayerDatabase>(2), true);
    // The same address as before: the newcomer was written into the old entry and no second one
    // was made.
    EXPECT_EQ(m_pRoot->Identifiers().GetPlayerInformation(1), pEntry);
    EXPECT_EQ(m_pRoot->GetPlayerFromID(1), Fake<CPlayerDatabase>(2));
    EXPECT_EQ(m_pRoot->Identifiers().GetPlayersInTable(), 1);
    // Reuse of an identifier without an entry makes one.
    m_pRoot->Identifiers().AddPlayerToIDTable(6, Fake<CPlayerDatabase>(3), true);
    EXPECT_EQ(m_pRoot->GetPlayerFromID(6), Fake<CPlayerDatabase>(3));
}

TEST_F(DatabaseRootTest, ManagerStaffAndClubLookups)
{
    m_pRoot->Identifiers().AddManagerToIDTable(5, Fake<CManagerDatabase>(0), MANAGERSTATE_EMPLOYED);
    m_pRoot->Identifiers().AddManagerToIDTable(6, Fake<CManagerDatabase>(1), MANAGERSTATE_POOL);
    // State 3 is neither employed nor in the pool, so no manager is returned for it, though the
    // state itself can still be read.
    m_pRoot->Identifiers().AddManagerToIDTable(8, Fake<CManagerDatabase>(2), 3);
    EXPECT_EQ(m_pRoot->GetManagerFromID(5), Fake<CManagerDatabase>(0));
    // Only the low 16 bits of a manager identifier count: 65541 - 65536 = 5, so this finds manager
    // 5.
    EXPECT_EQ(m_pRoot->GetManagerFromID(static_cast<ID_MANAGER>(65541)), Fake<CManagerDatabase>(0));
    EXPECT_EQ(m_pRoot->Identifiers().GetEmployedManager(5), Fake<CManagerDatabase>(0));
    // Each of these lookups answers only for its own state, while GetManagerFromID finds both the
    // employed and the pool manager.
    EXPECT_EQ(m_pRoot->Identifiers().GetPoolManager(5), nullptr);
    EXPECT_EQ(m_pRoot->Identifiers().GetPoolManager(6), Fake<CManagerDatabase>(1));
    EXPECT_EQ(m_pRoot->GetManagerFromID(8), nullptr);
    EXPECT_EQ(m_pRoot->Identifiers().GetManagerState(8), 3);
    // An identifier without an entry reports state 0, so 0 cannot be told apart from a missing
    // manager.
    EXPECT_EQ(m_pRoot->Identifiers().GetManagerState(7), 0);
    EXPECT_EQ(m_pRoot->GetManagerFromID(0), nullptr);

    m_pRoot->Identifiers().AddStaffToIDTable(2, Fake<CStaffDatabase>(3), STAFFINFO_EMPLOYED);
    EXPECT_EQ(m_pRoot->GetStaffFromID(2), Fake<CStaffDatabase>(3));
    EXPECT_EQ(m_pRoot->GetStaffFromID(1), nullptr);
    EXPECT_EQ(m_pRoot->GetStaffFromID(0), nullptr);

    // The table must be sized before clubs are set. Identifiers then run from 1 to the total, here
    // 3, with the last one included.
    m_pRoot->Identifiers().ResetClubTable(3);
    m_pRoot->Identifiers().SetClubInTable(1, Fake<CClubDatabase>(4));
    m_pRoot->Identifiers().SetClubInTable(3, Fake<CClubDatabase>(5));
    m_pRoot->Identifiers().SetClubInTable(4, Fake<CClubDatabase>(6));  // refused: beyond the total
    EXPECT_EQ(m_pRoot->GetClubFromID(0), nullptr);
    EXPECT_EQ(m_pRoot->GetClubFromID(1), Fake<CClubDatabase>(4));
    EXPECT_EQ(m_pRoot->GetClubFromID(3), Fake<CClubDatabase>(5));
    EXPECT_EQ(m_pRoot->GetClubFromID(4), nullptr);
}

TEST_F(DatabaseRootTest, SettingsHumanSlotAndPendingFixture)
{
    m_pRoot->SetDefaultGameSettings();
    EXPECT_EQ(m_pRoot->GetGameSetting(0), 5);
    EXPECT_EQ(m_pRoot->GetGameSetting(1), 0);
    EXPECT_EQ(m_pRoot->GetGameSetting(2), 6);
    EXPECT_EQ(m_pRoot->GetCurrentSaveGame(), nullptr);

    // The pending fixture is only stored and handed back, so an address without an object behind
    // it will do.
    CCupFixturesDatabase* pFixture = Fake<CCupFixturesDatabase>(0);
    m_pRoot->SetPendingCupFixture(pFixture);
    EXPECT_TRUE(m_pRoot->HasPendingCupFixture());
    EXPECT_EQ(m_pRoot->GetPendingCupFixture(), pFixture);
    // Setting null is how the pending fixture is cleared; there is no separate call for it here.
    m_pRoot->SetPendingCupFixture(nullptr);
    EXPECT_FALSE(m_pRoot->HasPendingCupFixture());
    EXPECT_EQ(m_pRoot->GetPendingCupFixture(), nullptr);
}

TEST_F(DatabaseRootTest, FindNameReachesBothEndsAndBoundsItsSearch)
{
    // Both generated dictionaries: every name is found at its own offset in
    // the order the data kit sorted them by.
    for (int nDictionary : {NAMEDICTIONARY_FIRST, NAMEDICTIONARY_LAST}) {
        const CNameDictionary& names = m_pRoot->Names().GetNameDictionary(nDictionary);
        const int n = names.GetCount();
        // A binary search halves the range at each step. For 1000 names log2 is about 9.97,
        // rounded up to 10, and one more step makes the bound 11.
        const int nBound = static_cast<int>(std::ceil(std::log2(n))) + 1;
        // Starts at 99 so that the offset 0 expected for the first name must really have been
        // written by the search.
        uint32_t dwOffset = 99;
        const char* pszFound = nullptr;
        ASSERT_TRUE(names.FindName(names.GetName(0), dwOffset, &pszFound));
        EXPECT_EQ(dwOffset, 0u);
        EXPECT_STREQ(pszFound, names.GetName(0));
        ASSERT_TRUE(names.FindName(names.GetName(n - 1), dwOffset));
        EXPECT_STREQ(names.GetNameAtOffset(dwOffset), names.GetName(n - 1));

        // Stops one short of the end, as the last name was already looked up above.
        for (int i = 0; i + 1 < n; ++i) {
            // Every name is found at its own offset, and one sorting just after it is not.
            ASSERT_TRUE(names.FindName(names.GetName(i), dwOffset)) << names.GetName(i);
            // Compares addresses, not text: the offset must lead to this very name within the
            // dictionary's text.
            EXPECT_EQ(names.GetText() + dwOffset, names.GetName(i));
            EXPECT_LE(names.GetLastSearchSteps(), nBound);
            // Adding the lowest character after the terminator gives a string that sorts right
            // behind the name and before any longer name starting with it: Ann, then Ann with
            // \x01, then Anna.
            const std::string between = std::string(names.GetName(i)) + "\x01";
            EXPECT_FALSE(names.FindName(between.c_str(), dwOffset));
            // A failed search must keep to the same bound as a successful one.
            EXPECT_LE(names.GetLastSearchSteps(), nBound);
        }
        EXPECT_FALSE(names.FindName("", dwOffset));
        EXPECT_FALSE(names.FindName("\xff\xff", dwOffset));
        // Offsets from a file are checked: the middle of a name or past the end is nobody.
        EXPECT_EQ(names.GetNameAtOffset(1), nullptr);
        // The text size is the first offset past the end, so this checks the limit exactly.
        EXPECT_EQ(names.GetNameAtOffset(names.GetTextSize()), nullptr);
        EXPECT_EQ(names.GetNameAtOffset(0xFFFFFFFF), nullptr);
    }
}

TEST_F(DatabaseRootTest, GeneratedNamesComeFromTheNationalityPool)
{
    plat::srand(1234);
    for (int nNationality : {1, 5, 16, 17, 40, 101}) {
        const NATIONALITYROW* pRow = m_pRoot->Names().GetNationalityRow(nNationality);
        ASSERT_NE(pRow, nullptr);
        for (int i = 0; i < 50; ++i) {
            uint32_t dwFirst = 0;
            uint32_t dwLast = 0;
            // Yields offsets into the two dictionaries, not text, which is why both are turned
            // back into names before the comparison.
            ASSERT_TRUE(m_pRoot->Names().GenerateName(*pRow, dwFirst, dwLast));
            const char* pszFirst = m_pRoot->Names().GetFirstNameFromOffset(dwFirst);
            const char* pszLast = m_pRoot->Names().GetLastNameFromOffset(dwLast);
            ASSERT_NE(pszFirst, nullptr);
            ASSERT_NE(pszLast, nullptr);
            // Offsets refer to the dictionary of all last names, so only a comparison by text can
            // show that the name is also in this nationality's pool.
            bool bInPool = false;
            for (int k = 0; k < pRow->LastNames.GetCount(); ++k)
                bInPool = bInPool || std::strcmp(pRow->LastNames.GetName(k), pszLast) == 0;
            EXPECT_TRUE(bInPool) << pszLast << " is not a name of nationality " << nNationality;
        }
    }
    // Nationalities without pools of their own share a neighbour's.
    EXPECT_STREQ(m_pRoot->Names().GetNationalityRow(17)->szLastNamePool, "Data\\Names\\16LN.dat");
    EXPECT_STREQ(m_pRoot->Names().GetNationalityRow(99)->szFirstNamePool, "Data\\Names\\1FN.dat");
    EXPECT_EQ(m_pRoot->Names().GetNationalityRow(0), nullptr);
    // The last row is 101, so 102 is the first number refused at the upper end, as 0 is at the
    // lower.
    EXPECT_EQ(m_pRoot->Names().GetNationalityRow(102), nullptr);
}

// A pool file shared by several nationalities is read once, and every row
// holds what that file holds, in text of its own.
TEST_F(DatabaseRootTest, NationalitiesSharingAPoolHoldItsNamesEach)
{
    // Counts are compared before anything else, so the loop never asks the second dictionary for a
    // name it does not have.
    const auto sameNames = [](const CNameDictionary& a, const CNameDictionary& b) {
        if (a.GetCount() != b.GetCount() || a.GetTextSize() != b.GetTextSize() ||
            std::memcmp(a.GetHeader(), b.GetHeader(), 12) != 0)
            return false;
        for (int i = 0; i < a.GetCount(); ++i)
            if (std::strcmp(a.GetName(i), b.GetName(i)) != 0)
                return false;
        return true;
    };
    int nShared = 0;
    for (int n = 1; n <= NATIONALITY_COUNT; ++n) {
        const NATIONALITYROW* pRow = m_pRoot->Names().GetNationalityRow(n);
        ASSERT_NE(pRow, nullptr);
        CNameDictionary first, last;
        // Loaded afresh from the file named in the row, giving a copy that does not depend on how
        // the root shared its reading.
        ASSERT_TRUE(first.Load(pRow->szFirstNamePool, false));
        ASSERT_TRUE(last.Load(pRow->szLastNamePool, false));
        EXPECT_TRUE(sameNames(pRow->FirstNames, first)) << n;
        EXPECT_TRUE(sameNames(pRow->LastNames, last)) << n;
        // Compares each row with those before it only, so every pair is looked at once.
        for (int m = 1; m < n; ++m) {
            const NATIONALITYROW* pOther = m_pRoot->Names().GetNationalityRow(m);
            // Different text addresses mean separate storage, even where both rows name the same
            // pool file.
            EXPECT_NE(pRow->FirstNames.GetText(), pOther->FirstNames.GetText());
            EXPECT_NE(pRow->LastNames.GetText(), pOther->LastNames.GetText());
            nShared += std::strcmp(pRow->szFirstNamePool, pOther->szFirstNamePool) == 0;
        }
    }
    // Without a single shared pool the checks above would pass without having tested sharing at
    // all.
    EXPECT_GT(nShared, 0);
}

TEST_F(DatabaseRootTest, PickNationalityFavoursTheCountry)
{
    plat::srand(99);
    int nSame = 0;
    for (int i = 0; i < 10000; ++i) {
        const NATIONALITYROW* pRow = m_pRoot->Names().PickNationality(5);
        ASSERT_NE(pRow, nullptr);
        nSame += pRow->byNationality == 5;
    }
    // About 98 in 100 picks are expected to be the country itself; the limits leave one in 100 on
    // either side.
    EXPECT_GT(nSame, 9700);
    EXPECT_LT(nSame, 9900);
    int nFive = 0;
    for (int i = 0; i < 10000; ++i)
        nFive += m_pRoot->Names().PickNationality(0)->byNationality == 5;
    // Country 0 favours nobody. An even share among 101 rows would be about 99 of 10000, so
    // staying under 300 shows that nationality 5 is not preferred.
    EXPECT_LT(nFive, 300);
}

TEST_F(DatabaseRootTest, AppearanceFollowsTheNationalityThresholds)
{
    plat::srand(7);
    int nCounts[5] = {};
    for (int i = 0; i < 2000; ++i) {
        // Both start at 9, which no check below accepts, so a draw that left either one unset
        // would fail.
        uint8_t byType = 9;
        uint8_t byVariant = 9;
        m_pRoot->Names().DrawAppearance(2, byType, byVariant);  // 100/0: always type 0
        EXPECT_EQ(byType, 0);
        EXPECT_LT(byVariant, 6);
        m_pRoot->Names().DrawAppearance(56, byType, byVariant);  // 0/60: types 3 and 4 only
        // An ASSERT and not an EXPECT, because byType is used as an index into the five counters
        // just below.
        ASSERT_TRUE(byType == 3 || byType == 4);
        EXPECT_EQ(byVariant, 3);
        ++nCounts[byType];
    }
    // A threshold of 60 gives type 3 in 60 of 100 draws: 1200 of 2000, with a tenth allowed either
    // way.
    EXPECT_NEAR(nCounts[3], 1200, 120);
}

}  // namespace
